// The text as the user gets it: line breaks rewritten, codes first, the doubtful words'
// ranges moved with them.
#include "recognition/ShapedText.h"

#include <QTest>

// Qt's meta-type system has to know the range type, so that lists of it can be columns of the test
// table.
Q_DECLARE_METATYPE(Ocr::SRange)

namespace {

// Cuts at blanks and drops empty parts, so an empty text gives an empty list and a code with a
// blank inside can't be written this way.
QStringList Words(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

class TestShapedText : public QObject
{
    Q_OBJECT
private slots:
    void shapedText_data();
    void shapedText();
};

void TestShapedText::shapedText_data()
{
    using Ranges = QList<Ocr::SRange>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("doubtful");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shaped");
    QTest::addColumn<Ranges>("shapedDoubtful");

    // Start and end offset, the end one past the last character: "uncle" fills 3 to 7 in "an
    // uncle".
    const Ranges word{{3, 8}};
    // "X1\nY22\n" puts 2 + 1 + 3 + 1 = 7 characters in front, so {3, 8} becomes {10, 15}.
    QTest::newRow("codes first, the doubtful word moves with its text")
        << QStringLiteral("an uncle") << word << Words("X1 Y22") << int(ELineBreaks::Keep)
        << QStringLiteral("X1\nY22\nan uncle") << Ranges{{10, 15}};
    QTest::newRow("a code alone: no line after it")
        << QString() << Ranges{} << Words("X1") << int(ELineBreaks::Keep) << QStringLiteral("X1")
        << Ranges{};
    // The line feed turns into one blank, so the text keeps its length and the range its numbers.
    QTest::newRow("the line breaks rewritten, the word's range follows")
        << QStringLiteral("one\ntwo uncle") << Ranges{{8, 13}} << QStringList{}
        << int(ELineBreaks::Single) << QStringLiteral("one two uncle") << Ranges{{8, 13}};
}

void TestShapedText::shapedText()
{
    using Ranges = QList<Ocr::SRange>;
    QFETCH(QString, text);
    QFETCH(Ranges, doubtful);
    QFETCH(QStringList, codes);
    QFETCH(int, mode);
    QFETCH(QString, shaped);
    QFETCH(Ranges, shapedDoubtful);

    // The table carries the mode as an int, which becomes the enumeration again here.
    const SShapedText result = ShapeText(text, doubtful, codes, ELineBreaks(mode), {});
    QCOMPARE(result.text, shaped);
    QCOMPARE(result.doubtful, shapedDoubtful);
}

QTEST_MAIN(TestShapedText)
#include "tst_ShapedText.moc"
