// Lines that are only a photograph's streaks read as letters, the dots of a capital umlaut
// read as a mark on the line above, and what stays.

#include "engine/LinePasses.h"
#include "engine/Pipeline.h"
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

/// A line of words with the boxes given, in block 1.
SReadLine Placed(const QList<std::pair<QString, QRect>>& words)
{
    SReadLine line;
    line.nBlock = 1;
    for (const auto& [text, box] : words) {
        line.words.append({text, box, 90, 0, {}});
        line.box |= box;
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

        const SReadLine caption = Line(1, {{QStringLiteral("Get"), 93},
                                           {QStringLiteral("inside,"), 91},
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
        // A table's cell of one short word can read far from sure, and is no streak.
        QTest::newRow("an unsure word the dictionary knows")
            << QList<SReadLine>{caption, Line(2, {{QStringLiteral("May"), 10}}),
                                Line(3, {{QStringLiteral("Se"), 29}})}
            << QStringList{QStringLiteral("Get inside, now!"), QStringLiteral("May")};
        // Nothing on the page is sure: what is read is all there is.
        QTest::newRow("no sure line on the page")
            << QList<SReadLine>{Line(0, {{QStringLiteral("Se"), 29}}),
                                Line(1, {{QStringLiteral("tlme"), 45}})}
            << QStringList{QStringLiteral("Se"), QStringLiteral("tlme")};
    }
    /// Lines 28 px high: the short first line ends over the "Ü" of the second.
    void dropsUmlautDots_data()
    {
        QTest::addColumn<QList<SReadLine>>("lines");
        QTest::addColumn<QStringList>("kept");

        const auto first = [](const QString& mark, const QRect& box) {
            return Placed({{QStringLiteral("Gr\u00F6\u00DFe"), QRect(0, 0, 50, 28)},
                           {QStringLiteral("Stra\u00DFe"), QRect(60, 0, 60, 28)},
                           {mark, box}});
        };
        const SReadLine second =
            Placed({{QStringLiteral("\u00C4nderungen"), QRect(0, 34, 150, 28)},
                    {QStringLiteral("\u00DCbersetzungen"), QRect(240, 34, 190, 28)}});
        const QString under = QStringLiteral("Gr\u00F6\u00DFe Stra\u00DFe");
        const QString next = QStringLiteral("\u00C4nderungen \u00DCbersetzungen");
        QTest::newRow("dots read as an underscore")
            << QList<SReadLine>{first(QStringLiteral("_"), QRect(246, 26, 8, 3)), second}
            << QStringList{under, next};
        QTest::newRow("dots read as two stops")
            << QList<SReadLine>{first(QStringLiteral(".."), QRect(244, 25, 12, 3)), second}
            << QStringList{under, next};
        // A stop on the line's own baseline ends a line's spacing above the next word.
        QTest::newRow("a stop of its own line")
            << QList<SReadLine>{first(QStringLiteral("."), QRect(246, 18, 3, 3)), second}
            << QStringList{under + QStringLiteral(" ."), next};
        QTest::newRow("an underscore far from the next line's words")
            << QList<SReadLine>{first(QStringLiteral("_"), QRect(180, 26, 8, 3)), second}
            << QStringList{under + QStringLiteral(" _"), next};
        QTest::newRow("a word with letters")
            << QList<SReadLine>{first(QStringLiteral("a_"), QRect(246, 26, 8, 3)), second}
            << QStringList{under + QStringLiteral(" a_"), next};
        SReadLine otherBlock = second;
        otherBlock.nBlock = 2;
        QTest::newRow("the next line in another block")
            << QList<SReadLine>{first(QStringLiteral("_"), QRect(246, 26, 8, 3)), otherBlock}
            << QStringList{under + QStringLiteral(" _"), next};
        // A closing quote high on a line whose box reaches down over the next one (a tall
        // word ends it): close enough above the "\u00DC" to be its dots, but a mark of its
        // own line.
        const SReadLine tall = Placed({{QStringLiteral("Gr\u00F6\u00DFe"), QRect(0, 0, 50, 28)},
                                       {QStringLiteral("Stra\u00DFe"), QRect(60, 0, 60, 60)},
                                       {QStringLiteral("\""), QRect(246, 22, 8, 6)}});
        QTest::newRow("a quote in the upper half of its line")
            << QList<SReadLine>{tall, second} << QStringList{under + QStringLiteral(" \""), next};
    }
    void dropsUmlautDots()
    {
        QFETCH(QList<SReadLine>, lines);
        QFETCH(QStringList, kept);
        const QStringList before = Texts(lines);
        QCOMPARE(Ocr::DropUmlautDots(lines), before != kept);
        QCOMPARE(Texts(lines), kept);
    }

    /// The reading's passes over its lines drop the dots unless that step is off.
    void readingDropsUmlautDots_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("first");

        QTest::newRow("step on") << true << QStringLiteral("Gr\u00F6\u00DFe Stra\u00DFe");
        QTest::newRow("step off") << false << QStringLiteral("Gr\u00F6\u00DFe Stra\u00DFe _");
    }
    void readingDropsUmlautDots()
    {
        QFETCH(bool, on);
        QFETCH(QString, first);
        QList<SReadLine> lines{
            Placed({{QStringLiteral("Gr\u00F6\u00DFe"), QRect(0, 0, 50, 28)},
                    {QStringLiteral("Stra\u00DFe"), QRect(60, 0, 60, 28)},
                    {QStringLiteral("_"), QRect(246, 26, 8, 3)}}),
            Placed({{QStringLiteral("\u00C4nderungen"), QRect(0, 34, 150, 28)},
                    {QStringLiteral("\u00DCbersetzungen"), QRect(240, 34, 190, 28)}})};
        // A blank page: no pass that looks at the ink finds anything.
        QImage grey(440, 70, QImage::Format_Grayscale8);
        grey.fill(255);
        Ocr::CPipeline::SetOn(Ocr::EStep::UmlautDots, on);
        const bool changed = Ocr::RunLinePasses(lines, grey, {});
        Ocr::CPipeline::Reset();
        if (on)
            QVERIFY(changed);
        QCOMPARE(Texts(lines),
                 (QStringList{first, QStringLiteral("\u00C4nderungen \u00DCbersetzungen")}));
    }

    void dropsStreaks()
    {
        QFETCH(QList<SReadLine>, lines);
        QFETCH(QStringList, kept);
        const qsizetype before = lines.size();
        // A small dictionary: the words of the rows, not the streaks.
        const auto known = [](const QString& word) {
            return QStringList{QStringLiteral("May"), QStringLiteral("Get"), QStringLiteral("now")}
                .contains(word);
        };
        QCOMPARE(Ocr::DropPictureSpecks(lines, known), kept.size() != before);
        QCOMPARE(Texts(lines), kept);
    }
};

QTEST_MAIN(CSpecksTest)
#include "tst_Specks.moc"
