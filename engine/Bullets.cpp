#include "engine/Bullets.h"

#include <QString>

#include <algorithm>

namespace Ocr {

namespace {

// What Tesseract makes of a round or square bullet.
const QString kBulletReadings = QStringLiteral("eoO0°*+«»•·®©▪■●");
// A solid disc fills pi/4 of its box, a square all of it; "e", "o" and "*" less than 0.6.
constexpr double kMinDotFill = 0.68;
constexpr double kMinSquareFill = 0.92;
// A dot is about as wide as high.
constexpr double kMaxSideRatio = 1.35;
// ... and not much taller than the small letters beside it (a capital O is).
constexpr double kMaxHeightOfLine = 0.6;
// Dots of fewer pixels are too small to tell from a letter's dot.
constexpr int kMinSide = 3;

/// The ink's box within rect (pixels darker than the middle between ink and ground).
QRect InkBox(const QImage& grey, const QRect& rect, int split)
{
    int left = rect.right() + 1, right = rect.left() - 1, top = rect.bottom() + 1,
        bottom = rect.top() - 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (row[x] < split) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

double InkShare(const QImage& grey, const QRect& rect, int split)
{
    qint64 ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += row[x] < split;
    }
    return double(ink) / double(qint64(rect.width()) * rect.height());
}

/// The bullet the first word of the line stands for, or a null character.
QChar BulletOf(const SReadLine& line, const QImage& grey)
{
    if (line.words.size() < 2)
        return {};
    const SReadWord& first = line.words.constFirst();
    if (first.strText.size() != 1 || !kBulletReadings.contains(first.strText.at(0)))
        return {};
    const QRect area = first.box & grey.rect();
    if (area.isEmpty())
        return {};
    // The ground is the lightest of the box, the ink the darkest: the middle parts them.
    uchar darkest = 255, lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            darkest = std::min(darkest, row[x]);
            lightest = std::max(lightest, row[x]);
        }
    }
    if (lightest - darkest < 64)
        return {};
    const int split = (int(darkest) + int(lightest) + 1) / 2;
    const QRect ink = InkBox(grey, area, split);
    if (ink.isEmpty() || std::min(ink.width(), ink.height()) < kMinSide)
        return {};
    const double ratio =
        double(std::max(ink.width(), ink.height())) / double(std::min(ink.width(), ink.height()));
    // The line's small letters: the median height of its other words' boxes stands for its
    // capitals and ascenders, more than the dot may have.
    QList<int> heights;
    for (qsizetype i = 1; i < line.words.size(); ++i)
        heights.append(line.words.at(i).box.height());
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const int lineHeight = heights.at(heights.size() / 2);
    if (ratio > kMaxSideRatio || ink.height() > kMaxHeightOfLine * lineHeight)
        return {};
    const double fill = InkShare(grey, ink, split);
    if (fill >= kMinSquareFill)
        return QChar(u'\u25AA');
    if (fill >= kMinDotFill)
        return QChar(u'\u2022');
    return {};
}

} // namespace

bool RestoreBullets(QList<SReadLine>& lines, const QImage& grey)
{
    if (grey.format() != QImage::Format_Grayscale8)
        return false;
    bool changed = false;
    for (SReadLine& line : lines) {
        const QChar bullet = BulletOf(line, grey);
        if (bullet.isNull() || line.words.constFirst().strText == QString(bullet))
            continue;
        line.words.first().strText = QString(bullet);
        changed = true;
    }
    return changed;
}

} // namespace Ocr
