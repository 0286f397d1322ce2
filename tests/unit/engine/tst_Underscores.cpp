// Two words of a line with an underscore between them that Tesseract read as a blank are
// one word again; a blank, a gap between cells and an underline stay as they are.

#include "engine/Underscores.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using Ocr::SReadLine;

namespace {

// The line's letters are 20 px high; their bodies end 15 px down.
constexpr int kHeight = 20;
constexpr int kWordWidth = 60;

} // namespace

class CUnderscoresTest : public QObject
{
    Q_OBJECT

private slots:
    /// Two words of solid letters, gap px apart; the stroke, when drawn, runs from strokeFrom
    /// to strokeTo (counted from the gap's start) two rows below the letters' bodies.
    void joinsUnderscoredWords_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("strokeFrom");
        QTest::addColumn<int>("strokeTo");
        QTest::addColumn<QStringList>("words");

        const QStringList apart{QStringLiteral("file"), QStringLiteral("name")};
        QTest::newRow("an underscore between the words")
            << 12 << 0 << 11 << QStringList{QStringLiteral("file_name")};
        QTest::newRow("a blank") << 12 << 0 << -1 << apart;
        // Wider than two of the line's heights: two cells of a table.
        QTest::newRow("a stroke across a gap between cells") << 50 << 0 << 49 << apart;
        QTest::newRow("an underline under both words")
            << 12 << -kWordWidth << 11 + kWordWidth << apart;
    }
    void joinsUnderscoredWords()
    {
        QFETCH(int, gap);
        QFETCH(int, strokeFrom);
        QFETCH(int, strokeTo);
        QFETCH(QStringList, words);

        QImage grey(2 * kWordWidth + gap + 20, 3 * kHeight, QImage::Format_Grayscale8);
        grey.fill(255);
        const QRect before(0, 0, kWordWidth, kHeight);
        const QRect after(kWordWidth + gap, 0, kWordWidth, kHeight);
        QPainter painter(&grey);
        for (const QRect& word : {before, after})
            painter.fillRect(word.adjusted(0, 2, 0, -5), Qt::black);
        if (strokeTo >= strokeFrom)
            painter.fillRect(
                QRect(QPoint(kWordWidth + strokeFrom, 17), QPoint(kWordWidth + strokeTo, 18)),
                Qt::black);
        painter.end();

        SReadLine line;
        line.words = {{QStringLiteral("file"), before, 90, 0, {}},
                      {QStringLiteral("name"), after, 90, 0, {}}};
        line.box = before | after;
        QList<SReadLine> lines{line};
        QCOMPARE(Ocr::JoinUnderscoredWords(lines, grey), words.size() == 1);
        QStringList read;
        for (const Ocr::SReadWord& word : lines.constFirst().words)
            read.append(word.strText);
        QCOMPARE(read, words);
    }
};

QTEST_MAIN(CUnderscoresTest)
#include "tst_Underscores.moc"
