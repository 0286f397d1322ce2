#pragma once

#include <QRect>

#include <climits>
#include <vector>

namespace Ocr {

/// One connected blob of a mask: its box and its size.
struct SBlob
{
    int nLeft = INT_MAX, nTop = INT_MAX, nRight = -1, nBottom = -1;
    int nPixels = 0;

    int Width() const { return nRight - nLeft + 1; }
    int Height() const { return nBottom - nTop + 1; }
    QRect Box() const { return QRect(nLeft, nTop, Width(), Height()); }
};

/// The connected blobs of a mask (pixels touching at an edge or a corner): a label for each
/// pixel and each blob's box.
class CBlobs
{
public:
    CBlobs(const std::vector<uchar>& mask, int width, int height);

    /// The blob at a pixel inside the picture, -1 for none.
    int At(int x, int y) const { return m_labels[size_t(y) * size_t(m_nWidth) + size_t(x)]; }
    const std::vector<SBlob>& Blobs() const { return m_blobs; }
    /// The blobs whose boxes lie inside box, other than the one given.
    std::vector<int> Inside(const QRect& box, int except) const;

private:
    int m_nWidth;
    std::vector<int> m_labels;
    std::vector<SBlob> m_blobs;
};

} // namespace Ocr
