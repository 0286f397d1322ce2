#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace Ocr {

/// One text line found by the layout analysis, in reading order.
struct STextLine
{
    QRect box;
    /// Lines of one paragraph share the number.
    int nParagraph = 0;
    /// Lines of one layout block share the number.
    int nBlock = 0;
};

/// A piece of a page that can be read on its own: whole lines that no other piece's lines
/// reach into, so reading the pieces one after the other gives the page's reading order.
struct SBand
{
    /// Where the band's lines are, with a margin that stops short of the other bands.
    QRect rect;
    /// The band's first line goes on the paragraph that the band before it ended with.
    bool bContinuesParagraph = false;
    /// The band is the rest of the line that the band before it began: its text goes on
    /// the same line.
    bool bContinuesLine = false;
    int nLines = 0;
    /// The layout block of the band's first line on the whole page.
    int nBlock = 0;
};

/// Splits lines (in reading order) into about wantedBands bands: each cut falls where the
/// lines before it and the lines after it have boxes apart (one above the other, or side
/// by side), nearest the middle, at a paragraph's end where one is close. Lines that cannot
/// be parted stay in one band; fewer than minLines lines are never split.
QList<SBand> SplitIntoBands(const QList<STextLine>& lines, QRect page, int wantedBands,
                            int minLines = 4);

/// Where a line of the prepared picture (dark on light, its corner ground) can be cut in
/// two: the middle of the blank gap between words nearest the line's middle, in its middle
/// half; -1 when there is none (one long word, a line of letters set close).
int WordGapNearMiddle(const QImage& grey, const QRect& line);

/// Bands for instances that each take the next band left: one-line bands are cut in two
/// at a word gap while that lets the instances finish sooner, so that a few lines (five
/// on two instances) do not leave one instance waiting for the other's last line.
QList<SBand> BalanceBands(const QList<SBand>& bands, const QList<STextLine>& lines,
                          const QImage& grey, int instances);

} // namespace Ocr
