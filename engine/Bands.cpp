#include "engine/Bands.h"

#include "engine/Ink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Ocr {

namespace {

bool Apart(const QRect& a, const QRect& b)
{
    return a.bottom() < b.top() || b.bottom() < a.top() || a.right() < b.left() ||
           b.right() < a.left();
}

struct SSplitter
{
    const QList<STextLine>& lines;
    int nMaxLines;
    QList<QRect> boxes; // the lines' boxes of each band, in order

    /// The cut in [from, to) nearest the middle whose two sides lie apart; 0 when none.
    qsizetype BestCut(qsizetype from, qsizetype to) const
    {
        const qsizetype count = to - from;
        QList<QRect> tail(count + 1);
        for (qsizetype i = to - 1; i >= from; --i)
            tail[i - from] = lines.at(i).box | tail.at(i - from + 1);
        QRect head;
        qsizetype best = 0;
        double bestScore = 0;
        for (qsizetype cut = from + 1; cut < to; ++cut) {
            head |= lines.at(cut - 1).box;
            if (!Apart(head, tail.at(cut - from)))
                continue;
            // A cut inside a paragraph is as good as one a quarter of the lines further off.
            const bool inParagraph = lines.at(cut - 1).nParagraph == lines.at(cut).nParagraph;
            const double score =
                std::abs(double(cut - from) - count / 2.0) + (inParagraph ? count / 4.0 : 0.0);
            if (best == 0 || score < bestScore) {
                best = cut;
                bestScore = score;
            }
        }
        return best;
    }

    void Split(qsizetype from, qsizetype to, QList<std::pair<qsizetype, qsizetype>>* parts)
    {
        if (to - from > nMaxLines) {
            if (const qsizetype cut = BestCut(from, to)) {
                Split(from, cut, parts);
                Split(cut, to, parts);
                return;
            }
        }
        parts->append({from, to});
    }
};

/// The band's box grown by margin on every side, but never so far that it takes in a piece
/// of another band's letters: half the way to a band beside it, and between two bands one
/// above the other, three quarters of the gap to the lower one (a line's box leaves out
/// the dots and accents above its capitals; the box of the line above holds its descenders).
QRect GrownBox(const QList<QRect>& boxes, qsizetype index, int margin, const QRect& page)
{
    const QRect box = boxes.at(index);
    int left = box.left() - margin, top = box.top() - margin;
    int right = box.right() + margin, bottom = box.bottom() + margin;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (i == index)
            continue;
        const QRect& other = boxes.at(i);
        const bool overlapX = other.left() <= right && left <= other.right();
        const bool overlapY = other.top() <= bottom && top <= other.bottom();
        if (!overlapX || !overlapY)
            continue;
        if (box.bottom() < other.top())
            bottom = std::min(bottom, box.bottom() + (other.top() - box.bottom()) / 4);
        else if (other.bottom() < box.top())
            top = std::max(top, other.bottom() + (box.top() - other.bottom()) / 4 + 1);
        else if (box.right() < other.left())
            right = std::min(right, (box.right() + other.left()) / 2);
        else if (other.right() < box.left())
            left = std::max(left, (other.right() + box.left() + 1) / 2);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(page);
}

} // namespace

void AlignCutsWithGaps(QList<SBand>& bands, const QList<STextLine>& lines, const QImage& grey)
{
    if (grey.format() != QImage::Format_Grayscale8 || grey.isNull())
        return;
    const SInk ink(grey);
    qsizetype first = 0;
    for (qsizetype b = 0; b + 1 < bands.size(); ++b) {
        SBand& upper = bands[b];
        SBand& lower = bands[b + 1];
        const qsizetype last = first + upper.nLines - 1; // the upper band's last line
        first += upper.nLines;
        if (last < 0 || first >= lines.size())
            break;
        const QRect above = lines.at(last).box, below = lines.at(first).box;
        // Only where the lower band goes on right under the upper one.
        const int left = std::max(upper.rect.left(), lower.rect.left());
        const int right = std::min(upper.rect.right(), lower.rect.right());
        if (left > right || lower.rect.top() != upper.rect.bottom() + 1 ||
            above.center().y() >= below.center().y())
            continue;
        const auto blank = [&](int row) { return ink.Blank(left, right, row, row); };
        int bestTop = -1, bestRows = 0;
        for (int y = above.center().y(); y <= below.center().y();) {
            if (!blank(y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (y <= below.center().y() && blank(y))
                ++y;
            // Ink under a gap inside the upper line's box stays with that line when it is a
            // stroke along the line (an underscore), not a dot or an accent.
            int stroke = 0;
            for (int row = y; row <= above.bottom(); ++row)
                stroke = std::max(stroke, ink.Run(left, right, row));
            if (stroke > std::max(2, above.height() / 3))
                continue;
            if (y - top > bestRows) {
                bestTop = top;
                bestRows = y - top;
            }
        }
        if (bestRows == 0)
            continue;
        const int cut = bestTop + bestRows / 2;
        upper.rect.setBottom(cut - 1);
        lower.rect.setTop(cut);
    }
}

QList<SBand> SplitIntoBands(const QList<STextLine>& lines, QRect page, int wantedBands,
                            int minLines)
{
    QList<std::pair<qsizetype, qsizetype>> parts;
    const qsizetype count = lines.size();
    if (count >= std::max(2, minLines) && wantedBands > 1) {
        const int maxLines = int(std::ceil(double(count) / wantedBands));
        SSplitter splitter{lines, std::max(1, maxLines), {}};
        splitter.Split(0, count, &parts);
    } else if (count > 0) {
        parts.append({0, count});
    }

    QList<QRect> boxes;
    QList<int> heights;
    for (const auto& [from, to] : parts) {
        QRect box;
        for (qsizetype i = from; i < to; ++i) {
            box |= lines.at(i).box;
            heights.append(lines.at(i).box.height());
        }
        boxes.append(box);
    }
    // Half a line of room: the layout's boxes can miss an accent or a descender's tip.
    int lineHeight = 0;
    if (!heights.isEmpty()) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        lineHeight = heights.at(heights.size() / 2);
    }
    const int margin = std::max(2, lineHeight / 2);

    QList<SBand> bands;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto [from, to] = parts.at(i);
        SBand band;
        band.rect = GrownBox(boxes, i, margin, page);
        band.nLines = int(to - from);
        band.bSingleLine = band.nLines == 1 && boxes.at(i).height() <= kMaxLineHeights * lineHeight;
        band.nBlock = lines.at(from).nBlock;
        band.bContinuesParagraph =
            from > 0 && lines.at(from - 1).nParagraph == lines.at(from).nParagraph;
        bands.append(band);
    }
    return bands;
}

} // namespace Ocr
