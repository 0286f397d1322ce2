#include "engine/Bands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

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

/// The band's box grown by margin on every side, but never past half the way to another
/// band's lines, so no band takes in a piece of another's letters.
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
            bottom = std::min(bottom, (box.bottom() + other.top()) / 2);
        else if (other.bottom() < box.top())
            top = std::max(top, (other.bottom() + box.top() + 1) / 2);
        else if (box.right() < other.left())
            right = std::min(right, (box.right() + other.left()) / 2);
        else if (other.right() < box.left())
            left = std::max(left, (other.right() + box.left() + 1) / 2);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(page);
}

// What reading a band costs besides its lines, in the units of a line's cost (its width in
// line heights: Tesseract scales each line to one height before it reads along it).
constexpr double kBandOverhead = 2.0;
// A cut must gain at least this share of the time, or the band stays whole.
constexpr double kMinGain = 0.03;

double LineCost(const QRect& box)
{
    return double(box.width()) / std::max(1, box.height());
}

/// When the last of the instances is done, each taking the next band as it gets free.
double Makespan(const std::vector<double>& costs, int instances)
{
    std::vector<double> busy(size_t(std::max(1, instances)), 0.0);
    for (const double cost : costs)
        *std::min_element(busy.begin(), busy.end()) += cost;
    return *std::max_element(busy.begin(), busy.end());
}

} // namespace

int WordGapNearMiddle(const QImage& grey, const QRect& line)
{
    const QRect box = line.intersected(grey.rect());
    if (box.width() < 4 || box.height() < 1 || grey.format() != QImage::Format_Grayscale8)
        return -1;
    const int ground = grey.constScanLine(0)[0];
    // Each column's highest and lowest ink; a column without ink is blank.
    const int width = box.width();
    std::vector<int> top(size_t(width), INT_MAX), bottom(size_t(width), INT_MIN);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y) + box.left();
        for (int x = 0; x < width; ++x) {
            if (row[x] + 64 < ground) {
                top[size_t(x)] = std::min(top[size_t(x)], y);
                bottom[size_t(x)] = std::max(bottom[size_t(x)], y);
            }
        }
    }
    int inkTop = INT_MAX, inkBottom = INT_MIN;
    for (int x = 0; x < width; ++x) {
        inkTop = std::min(inkTop, top[size_t(x)]);
        inkBottom = std::max(inkBottom, bottom[size_t(x)]);
    }
    if (inkTop == INT_MAX)
        return -1; // no ink at all
    // A word gap is a third of the letters' height or more; the letters of a word stand
    // closer, even in a monospace font.
    const int minGap = std::max(3, (inkBottom - inkTop + 1) / 3);
    const double middle = width / 2.0;
    int best = -1;
    for (int x = 0; x < width;) {
        if (top[size_t(x)] != INT_MAX) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && top[size_t(x)] == INT_MAX)
            ++x;
        // Blank columns at the line's ends are its margins, not a gap.
        if (start == 0 || x == width || x - start < minGap)
            continue;
        const int centre = (start + x) / 2;
        if (centre < width / 4 || centre > width * 3 / 4)
            continue;
        if (best < 0 || std::abs(centre - middle) < std::abs(best - middle))
            best = centre;
    }
    return best < 0 ? -1 : box.left() + best;
}

QList<SBand> BalanceBands(const QList<SBand>& bands, const QList<STextLine>& lines,
                          const QImage& grey, int instances)
{
    struct SPiece
    {
        SBand band;
        double dCost = 0;
        int nCut = -1; // where a one-line band can be cut, -1 for never
        QRect line;
    };
    QList<SPiece> pieces;
    qsizetype first = 0;
    for (const SBand& band : bands) {
        SPiece piece{band, kBandOverhead, -1, {}};
        for (qsizetype i = first; i < first + band.nLines && i < lines.size(); ++i)
            piece.dCost += LineCost(lines.at(i).box);
        if (band.nLines == 1 && first < lines.size()) {
            piece.line = lines.at(first).box;
            piece.nCut = WordGapNearMiddle(grey, piece.line);
        }
        first += band.nLines;
        pieces.append(piece);
    }
    const auto costs = [&pieces] {
        std::vector<double> all;
        for (const SPiece& piece : pieces)
            all.push_back(piece.dCost);
        return all;
    };
    const auto halves = [&grey](const SPiece& piece) {
        SPiece left = piece, right = piece;
        left.band.rect.setRight(piece.nCut - 1);
        right.band.rect.setLeft(piece.nCut);
        right.band.bContinuesLine = true;
        right.band.bContinuesParagraph = true;
        const QRect leftLine = piece.line.intersected(left.band.rect);
        const QRect rightLine = piece.line.intersected(right.band.rect);
        left.dCost = kBandOverhead + LineCost(leftLine);
        right.dCost = kBandOverhead + LineCost(rightLine);
        // Each half may be cut once more, so that a line or two keep four instances busy.
        left.line = leftLine;
        right.line = rightLine;
        left.nCut = WordGapNearMiddle(grey, leftLine);
        right.nCut = WordGapNearMiddle(grey, rightLine);
        return std::pair{left, right};
    };
    // Cuts the piece whose cut shortens the reading most, until no cut gains.
    for (;;) {
        const double now = Makespan(costs(), instances);
        qsizetype best = -1;
        double bestSpan = now * (1.0 - kMinGain);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces.at(i).nCut < 0)
                continue;
            const auto [left, right] = halves(pieces.at(i));
            std::vector<double> trial = costs();
            trial[size_t(i)] = left.dCost;
            trial.insert(trial.begin() + i + 1, right.dCost);
            if (const double span = Makespan(trial, instances); span < bestSpan) {
                best = i;
                bestSpan = span;
            }
        }
        if (best < 0)
            break;
        const auto [left, right] = halves(pieces.at(best));
        pieces[best] = left;
        pieces.insert(best + 1, right);
    }
    QList<SBand> result;
    for (const SPiece& piece : pieces)
        result.append(piece.band);
    return result;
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
    int margin = 0;
    if (!heights.isEmpty()) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        margin = std::max(2, heights.at(heights.size() / 2) / 2);
    }

    QList<SBand> bands;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto [from, to] = parts.at(i);
        SBand band;
        band.rect = GrownBox(boxes, i, margin, page);
        band.nLines = int(to - from);
        band.nBlock = lines.at(from).nBlock;
        band.bContinuesParagraph =
            from > 0 && lines.at(from - 1).nParagraph == lines.at(from).nParagraph;
        bands.append(band);
    }
    return bands;
}

} // namespace Ocr
