// Lines that are only a photograph's streaks read as letters, and the lines that stay.

#include "engine/Specks.h"

#include <QTest>

using Ocr::SReadLine;

Q_DECLARE_METATYPE(QList<SReadLine>)

namespace {

/// A line of the words given as (text, confidence), one under the other by row.
SReadLine Line(int row, const QList<std::pair<QString, float>>& words)
{
    SReadLine line;
    int left = 0;
    for (const auto& [text, confidence] : words) {
        const QRect box(left, row * 30, int(text.size()) * 10, 20);
        line.words.append({text, box, confidence, 0, {}});
        line.box |= box;
        left = box.right() + 11;
    }
    return line;
}

QStringList Texts(const QList<SReadLine>& lines)
{
    QStringList texts;
    for (const SReadLine& line : lines) {
        QStringList words;
        for (const Ocr::SReadWord& word : line.words)
            words.append(word.strText);
        texts.append(words.join(u' '));
    }
    return texts;
}

} // namespace

class CSpecksTest : public QObject
{
    Q_OBJECT

private slots:
    void dropsStreaks_data()
    {
        QTest::addColumn<QList<SReadLine>>("lines");
        QTest::addColumn<QStringList>("kept");

        const SReadLine caption =
            Line(1, {{QStringLiteral("Get"), 93}, {QStringLiteral("inside,"), 91},
                     {QStringLiteral("now!"), 90}});
        QTest::newRow("streaks above and below a caption")
            << QList<SReadLine>{Line(0, {{QStringLiteral("\"SS\""), 18}}), caption,
                                Line(2, {{QStringLiteral("Se"), 29}, {QStringLiteral("~"), 12}})}
            << QStringList{QStringLiteral("Get inside, now!")};
        QTest::newRow("a short line it is sure of")
            << QList<SReadLine>{caption, Line(2, {{QStringLiteral("OK"), 95}})}
            << QStringList{QStringLiteral("Get inside, now!"), QStringLiteral("OK")};
        QTest::newRow("an unsure word of its own length")
            << QList<SReadLine>{caption, Line(2, {{QStringLiteral("Gusts."), 30}})}
            << QStringList{QStringLiteral("Get inside, now!"), QStringLiteral("Gusts.")};
        QTest::newRow("an unsure mark beside a sure word")
            << QList<SReadLine>{caption,
                                Line(2, {{QStringLiteral("|"), 20}, {QStringLiteral("Yes"), 90}})}
            << QStringList{QStringLiteral("Get inside, now!"), QStringLiteral("| Yes")};
        // Nothing on the page is sure: what is read is all there is.
        QTest::newRow("no sure line on the page")
            << QList<SReadLine>{Line(0, {{QStringLiteral("Se"), 29}}),
                                Line(1, {{QStringLiteral("tlme"), 45}})}
            << QStringList{QStringLiteral("Se"), QStringLiteral("tlme")};
    }
    void dropsStreaks()
    {
        QFETCH(QList<SReadLine>, lines);
        QFETCH(QStringList, kept);
        const qsizetype before = lines.size();
        QCOMPARE(Ocr::DropPictureSpecks(lines), kept.size() != before);
        QCOMPARE(Texts(lines), kept);
    }
};

QTEST_MAIN(CSpecksTest)
#include "tst_Specks.moc"
