/*
 * Narrows each range from both ends past dropped characters, then translates the two end
 * characters that remain, keeping the ranges' order.
 */
#include "recognition/TextRanges.h"

#include <algorithm>

QList<Ocr::SRange> MapRanges(const QList<Ocr::SRange>& ranges, const QList<qsizetype>& newOffsets)
{
    QList<Ocr::SRange> mapped;
    for (const Ocr::SRange& range : ranges) {
        // Characters beyond the map were not in the old text: nothing to follow there.
        const qsizetype start = std::max<qsizetype>(range.nStart, 0);
        const qsizetype end = std::min(range.nEnd, newOffsets.size());
        qsizetype first = start;
        while (first < end && newOffsets.at(first) < 0)
            ++first;
        qsizetype last = end - 1;
        while (last >= first && newOffsets.at(last) < 0)
            --last;
        // Also catches empty and inverted ranges, where last starts below first.
        if (first > last)
            continue;
        // nEnd is exclusive, hence the + 1: with offsets {0, -1, 1, 2}, range 1 to 3 becomes 1 to
        // 2.
        mapped.append({newOffsets.at(first), newOffsets.at(last) + 1});
    }
    return mapped;
}
