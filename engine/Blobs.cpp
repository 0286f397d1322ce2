/*
 * Numbers the connected groups of non-zero mask pixels in two passes. The first gives provisional
 * labels and unites those that touch; the second renumbers the sets from 0 without gaps and
 * gathers each one's box and pixel count. The final labels index m_blobs, which Inside relies on.
 */
#include "engine/Blobs.h"

#include "engine/UnionFind.h"

#include <algorithm>

namespace Ocr {

CBlobs::CBlobs(const std::vector<uchar>& mask, int width, int height)
    : m_nWidth(width), m_labels(mask.size(), -1)
{
    CUnionFind sets;
    // Only neighbours the row-by-row scan has already passed; the other four look back at this
    // pixel in their turn.
    const int before[4][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (!mask[i])
                continue;
            int label = -1;
            for (const auto& [dx, dy] : before) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= width || ny < 0 || At(nx, ny) < 0)
                    continue;
                const int other = sets.Find(At(nx, ny));
                if (label >= 0)
                    sets.Unite(label, other);
                // Either label will do, since both are now in one set and the second pass looks up
                // its representative.
                label = label < 0 ? other : std::min(label, other);
            }
            if (label < 0)
                label = sets.Add();
            m_labels[i] = label;
        }
    }
    std::vector<int> compact(sets.Size(), -1);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i] < 0)
            continue;
        // A reference, so the number given at a set's first pixel serves its later ones: remaining
        // sets 0 and 2 become blobs 0 and 1.
        int& id = compact[size_t(sets.Find(m_labels[i]))];
        if (id < 0) {
            id = int(m_blobs.size());
            m_blobs.emplace_back();
        }
        m_labels[i] = id;
        SBlob& blob = m_blobs[size_t(id)];
        const int x = int(i % size_t(width)), y = int(i / size_t(width));
        blob.nLeft = std::min(blob.nLeft, x);
        blob.nRight = std::max(blob.nRight, x);
        blob.nTop = std::min(blob.nTop, y);
        blob.nBottom = std::max(blob.nBottom, y);
        ++blob.nPixels;
    }
}

std::vector<int> CBlobs::Inside(const QRect& box, int except) const
{
    std::vector<int> inside;
    // The box must lie within the picture, as At checks no bounds.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const int id = At(x, y);
            if (id < 0 || id == except ||
                std::find(inside.begin(), inside.end(), id) != inside.end())
                continue;
            if (box.contains(m_blobs[size_t(id)].Box()))
                inside.push_back(id);
        }
    }
    return inside;
}

} // namespace Ocr
