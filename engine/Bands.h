#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace Ocr {

/// A "line" taller than this many of a page's usual lines is no line of text: a column of
/// line numbers that the layout took for one. Read as a line it gives letters.
constexpr int kMaxLineHeights = 2;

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
    int nLines = 0;
    /// The band is one line of text, to be read as such. A column of line numbers that the
    /// layout took for one tall line is not: read as a line, it gives one of its digits.
    bool bSingleLine = false;
    /// The layout block of the band's first line on the whole page.
    int nBlock = 0;
};

/// Splits lines (in reading order) into about wantedBands bands: each cut falls where the
/// lines before it and the lines after it have boxes apart (one above the other, or side
/// by side), nearest the middle, at a paragraph's end where one is close. Lines that cannot
/// be parted stay in one band; fewer than minLines lines are never split.
QList<SBand> SplitIntoBands(const QList<STextLine>& lines, QRect page, int wantedBands,
                            int minLines = 4);

/// Moves the edge between two bands one above the other to the middle of the widest run of
/// blank rows between their lines, where there is one: the layout's line boxes can take the
/// dots of an "Ö" for the line above, and a band cut at the boxes would leave them there.
void AlignCutsWithGaps(QList<SBand>& bands, const QList<STextLine>& lines, const QImage& grey);

} // namespace Ocr
