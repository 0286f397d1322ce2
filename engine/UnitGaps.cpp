#include "engine/UnitGaps.h"

#include "engine/Ink.h"

#include <QRegularExpression>

#include <algorithm>

namespace Ocr {

namespace {

// The gap at the unit is a blank when it is at least this share of the word's height (a
// blank is about a third of the letters' height, a letter gap a tenth)...
constexpr double kBlankPerHeight = 0.28;
// ...and this much wider than the widest other gap between the word's characters.
constexpr double kWiderThanLetterGaps = 1.6;

/// Runs of blank columns within the word's box, as [first, last] columns.
QList<std::pair<int, int>> BlankColumns(const QRect& box, const SInk& ink)
{
    QList<std::pair<int, int>> runs;
    int start = -1;
    for (int x = box.left(); x <= box.right() + 1; ++x) {
        bool blank = x <= box.right();
        for (int y = box.top(); blank && y <= box.bottom(); ++y)
            blank = !ink.At(x, y);
        if (blank && start < 0)
            start = x;
        else if (!blank && start >= 0) {
            runs.append({start, x - 1});
            start = -1;
        }
    }
    return runs;
}

/// Where the word parts into number and unit, or -1.
qsizetype UnitStart(const SReadWord& word, const SInk& ink)
{
    qsizetype unit = 0;
    while (unit < word.strText.size() && !word.strText.at(unit).isLetter())
        ++unit;
    if (unit == 0 || unit >= word.strText.size() || word.symbols.size() != word.strText.size())
        return -1;
    // The blank, if any, lies between the middles of the last digit and the first letter.
    const QRect digit = word.symbols.at(unit - 1), letter = word.symbols.at(unit);
    const int from = digit.center().x(), to = letter.center().x();
    if (to <= from)
        return -1;
    int atUnit = 0, others = 0;
    for (const auto& [first, last] : BlankColumns(word.box, ink)) {
        // Runs touching the box's edges are margins, not gaps.
        if (first == word.box.left() || last == word.box.right())
            continue;
        const int width = last - first + 1;
        if (first <= to && last >= from)
            atUnit = std::max(atUnit, width);
        else
            others = std::max(others, width);
    }
    const int height = word.box.height();
    if (atUnit < kBlankPerHeight * height || atUnit < kWiderThanLetterGaps * std::max(1, others))
        return -1;
    return unit;
}

} // namespace

bool IsNumberWithUnit(const QString& word)
{
    // No sign: "-O2" and "-j2" are a command's options. A unit of O, o, l, I alone is a
    // digit misread ("-0O" for "-o").
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]+(?:[.,][0-9]+)?([A-Za-z]{1,3})$"));
    static const QRegularExpression lookalikes(QStringLiteral("^[OolI]+$"));
    const QRegularExpressionMatch match = pattern.match(word);
    return match.hasMatch() && !lookalikes.match(match.capturedView(1)).hasMatch();
}

bool SplitNumbersFromUnits(QList<SReadLine>& lines, const QImage& grey)
{
    const SInk ink(grey);
    bool split = false;
    for (SReadLine& line : lines) {
        for (qsizetype w = 0; w < line.words.size(); ++w) {
            SReadWord& word = line.words[w];
            const qsizetype unit = word.symbols.isEmpty() ? -1 : UnitStart(word, ink);
            if (unit < 0)
                continue;
            SReadWord after = word;
            after.strText = word.strText.mid(unit);
            after.symbols = word.symbols.mid(unit);
            after.nTabsBefore = 0;
            after.box = QRect(QPoint(after.symbols.constFirst().left(), word.box.top()),
                              word.box.bottomRight());
            word.strText.truncate(unit);
            word.symbols.resize(unit);
            word.box.setRight(word.symbols.constLast().right());
            line.words.insert(w + 1, after);
            ++w;
            split = true;
        }
    }
    return split;
}

} // namespace Ocr
