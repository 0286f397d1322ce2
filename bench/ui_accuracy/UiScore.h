#pragma once

#include "support/TextFixture.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

/// Scores of one reading of a user-interface picture.
namespace Bench {

/// Character errors of a reading, the order of its words left aside: words read exactly
/// cost nothing wherever they stand; every other expected word is paired with the closest
/// unpaired word read (its edit distance is the cost) or, when none is closer than its own
/// length, counts as missing; words read that pair with nothing are noise and cost their
/// length. Per expected character, blanks not counted.
inline double BagErrorRate(const QString& expected, const QString& actual)
{
    QStringList want =
        expected.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList got = actual.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    qsizetype total = 0;
    for (const QString& word : want)
        total += word.size();
    if (total == 0)
        return got.isEmpty() ? 0.0 : 1.0;

    for (qsizetype i = want.size() - 1; i >= 0; --i) {
        const qsizetype j = got.indexOf(want.at(i));
        if (j >= 0) {
            got.removeAt(j);
            want.removeAt(i);
        }
    }
    // Long words first: they are the surest pairs.
    std::sort(want.begin(), want.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    qsizetype errors = 0;
    for (const QString& word : want) {
        qsizetype best = -1;
        int bestDistance = int(word.size());
        for (qsizetype j = 0; j < got.size(); ++j) {
            const int distance = Test::EditDistance(word, got.at(j));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = j;
            }
        }
        errors += bestDistance;
        if (best >= 0)
            got.removeAt(best);
    }
    for (const QString& word : got)
        errors += word.size();
    return double(errors) / double(total);
}

/// Characters read beyond what the picture shows, each as often as it is read more often
/// than shown, whatever word holds it: the "|" of a frame run into "|Search", the "[" of a
/// check box, the "_" of an underline. A misread letter adds one too ("Ctri" for "Ctrl").
inline QString SurplusCharacters(const QString& expected, const QString& actual)
{
    std::map<QChar, int> balance;
    for (const QChar c : actual)
        if (!c.isSpace())
            ++balance[c];
    for (const QChar c : expected)
        if (!c.isSpace())
            --balance[c];
    QString surplus;
    for (const auto& [c, count] : balance)
        if (count > 0)
            surplus += QString(count, c);
    return surplus;
}

} // namespace Bench
