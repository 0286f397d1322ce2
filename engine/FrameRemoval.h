#pragma once

#include <QImage>

#include <vector>

namespace Ocr {

/// Drawn lines around and between text that Tesseract would read as letters: the frames of
/// input fields, buttons, group boxes and focus rectangles ("|", "[", "(" beside the text),
/// the dividers and arrows of spin and combo boxes, check boxes and checked radio buttons
/// ("[v]", "©", "®", "@"), table grids, icons beside labels. They are found by shape among the
/// connected blobs of an ink map and turned to ground. Letters are never closed thin rectangles,
/// and no text character other than a box glyph is, so bars, brackets and underscores stay.
class CFrameRemoval
{
public:
    /// stroke: as for CInkMap, the side of a flat square that no letter's stroke fills (5 px
    /// at 96 dpi); every size the removal judges by grows with it.
    explicit CFrameRemoval(int stroke) : m_dUnit(stroke / 5.0) {}

    /// grey: an 8-bit ink map, dark ink on white, cleaned in place. colours: the picture it
    /// was made from, RGB32 of the same size (an icon differs in colour from its label).
    /// lines: one flag per pixel, row by row, set where the map already turned a long thin
    /// line into ground; they join the short sides of a frame to its long ones. May be empty.
    void Apply(QImage& grey, const QImage& colours, const std::vector<uchar>& lines) const;

private:
    double m_dUnit;
};

} // namespace Ocr
