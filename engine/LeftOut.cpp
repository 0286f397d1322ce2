#include "engine/LeftOut.h"

#include "engine/Blobs.h"
#include "engine/Ink.h"

#include <algorithm>

namespace Ocr {

namespace {

/// The ink of the picture outside every word box, each box widened by margin.
std::vector<uchar> InkOutside(const QImage& grey, const QList<QRect>& boxes, int margin)
{
    const int w = grey.width(), h = grey.height();
    std::vector<uchar> mask(size_t(w) * size_t(h), 0);
    const SInk ink(grey);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[size_t(y) * size_t(w) + size_t(x)] = ink.At(x, y) ? 1 : 0;
    for (const QRect& box : boxes) {
        const QRect covered = box.adjusted(-margin, -margin, margin, margin) & grey.rect();
        for (int y = covered.top(); y <= covered.bottom(); ++y)
            std::fill_n(mask.begin() + qsizetype(y) * w + covered.left(), covered.width(), 0);
    }
    return mask;
}

/// Whether pieces, sorted from the left, joined into runs along a line where the gaps
/// between them are narrower than half a line (as between the letters of a word), make a
/// run that looks like a word of letters height high.
bool FormsWord(const std::vector<SBlob>& pieces, int height)
{
    std::vector<bool> taken(pieces.size(), false);
    for (size_t first = 0; first < pieces.size(); ++first) {
        if (taken[first])
            continue;
        SBlob run = pieces.at(first);
        for (size_t next = first + 1; next < pieces.size(); ++next) {
            const SBlob& piece = pieces.at(next);
            if (piece.nLeft - run.nRight > height / 2)
                break;
            const int overlap =
                std::min(piece.nBottom, run.nBottom) - std::max(piece.nTop, run.nTop) + 1;
            if (taken[next] || overlap * 2 < std::min(piece.Height(), run.Height()))
                continue;
            taken[next] = true;
            run.nRight = std::max(run.nRight, piece.nRight);
            run.nTop = std::min(run.nTop, piece.nTop);
            run.nBottom = std::max(run.nBottom, piece.nBottom);
            run.nPixels += piece.nPixels;
        }
        // A word: as tall as the words read, as wide as a few letters, and strokes with
        // ground between them rather than a filled icon or a thin rule.
        const qint64 area = qint64(run.Width()) * run.Height();
        if (run.Height() * 10 >= height * 4 && run.Height() * 10 <= height * 13 &&
            run.Width() * 2 >= height * 3 && run.nPixels * 10 >= area &&
            run.nPixels * 10 <= area * 6)
            return true;
    }
    return false;
}

} // namespace

bool LeavesOutLetters(const QList<SReadLine>& lines, const QImage& grey)
{
    QList<QRect> boxes;
    std::vector<int> heights;
    for (const SReadLine& line : lines) {
        for (const SReadWord& word : line.words) {
            boxes.append(word.box);
            heights.push_back(word.box.height());
        }
    }
    if (heights.empty() || grey.isNull())
        return false;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const int height = std::max(4, heights.at(heights.size() / 2));

    // The ink outside every word, each word widened by a third of a line so that what
    // Tesseract trimmed off a word's edge (a dot, an accent) stays covered.
    const std::vector<uchar> mask = InkOutside(grey, boxes, std::max(2, height / 3));
    // Pieces no taller than a line.
    const CBlobs blobs(mask, grey.width(), grey.height());
    std::vector<SBlob> pieces;
    for (const SBlob& blob : blobs.Blobs())
        if (blob.Height() * 10 <= height * 13)
            pieces.push_back(blob);
    std::sort(pieces.begin(), pieces.end(),
              [](const SBlob& a, const SBlob& b) { return a.nLeft < b.nLeft; });
    return FormsWord(pieces, height);
}

} // namespace Ocr
