/*
 * Checks that Ocr::ReadCodes finds QR codes, bar codes and other symbols in screen-like pictures,
 * and finds nothing where there is none to report. The codes come from the qrencode program, from
 * zxing's writer or from an EAN-13 drawing built here module by module. They are set on a light or
 * dark ground, often beside rendered text, and the finished picture goes to the reader. Its answer
 * is compared with the text encoded and, in several tests, with the place where the code was
 * drawn. Without qrencode, tests that need a QR code are skipped or lose those rows.
 */
#include "engine/CodeReader.h"
#include "support/TextFixture.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <ctime>

using Ocr::SCode;
using Test::STextStyle;

namespace {

// Screen and Themed share these colours, so a recoloured code's quiet zone merges with a page of
// the same theme without a visible edge.
const QColor kLightInk(0x20, 0x20, 0x20);
const QColor kLightGround = Qt::white;
const QColor kDarkInk(0xd4, 0xd4, 0xd4);
const QColor kDarkGround(0x1e, 0x1e, 0x1e);

const QString kUrl = QStringLiteral("https://example.org/x?y=1");
// The last line has rows of upright strokes, the nearest that text comes to bars, and the others
// hold long numbers. A reader that took either for a code would fail the tests that expect exactly
// one code or none.
const QString kParagraph =
    QStringLiteral("Scan the code to open the order page on your phone. Order 4711\n"
                   "ships on 12.03.2025; total 149,90 EUR incl. 19% VAT. Questions?\n"
                   "Call 0800 123 456 78 or write to orders@example.org.\n"
                   "Item      Qty   Price\n"
                   "IIIII |||  11   l1l1l\n");

bool HasQrencode()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qrencode")).isEmpty();
}

/// A QR code drawn by qrencode, dark on white with its quiet zone; null without qrencode.
QImage QrCode(const QByteArray& content, int moduleSize, const QStringList& options = {})
{
    QProcess qrencode;
    // "-s" is the module size in pixels and "-o -" sends the PNG to standard output. The content
    // goes in through standard input, so line breaks and zero bytes arrive as they are.
    qrencode.start(QStringLiteral("qrencode"),
                   QStringList{QStringLiteral("-s"), QString::number(moduleSize),
                               QStringLiteral("-o"), QStringLiteral("-")} +
                       options);
    qrencode.write(content);
    // qrencode reads its input to the end. With the channel left open it would wait for more, and
    // waitForFinished would run into its time limit.
    qrencode.closeWriteChannel();
    if (!qrencode.waitForFinished() || qrencode.exitCode() != 0)
        return {};
    QImage code;
    code.loadFromData(qrencode.readAllStandardOutput(), "PNG");
    // RGB32 lets callers paint on the code in colour, whatever depth the PNG had. If the PNG could
    // not be loaded, the result is still a null image.
    return code.convertToFormat(QImage::Format_RGB32);
}

/// A symbol drawn by zxing's own writer, moduleSize pixels a module; linear ones 40 px tall.
QImage Symbol(ZXing::BarcodeFormat format, const QString& content, int moduleSize)
{
    // With a width and height of 0 the writer picks the smallest size, one bit a module, and the
    // drawing below does the scaling. The margin of 10 asks for a quiet zone in modules.
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(format).setMargin(10).encode(content.toStdWString(), 0, 0);
    const bool bLinear = (ZXing::BarcodeFormats(format) & ZXing::BarcodeFormat::LinearCodes) !=
                         ZXing::BarcodeFormat::None;
    // The rows of a linear symbol are all alike, so the first is enough and is stretched to the
    // full bar height.
    const int rows = bLinear ? 1 : bits.height();
    const int rowHeight = bLinear ? 40 : moduleSize;
    // A linear symbol gets 10 white pixels above and below its bars, making 60 in all; other
    // symbols rely on the writer's margin alone.
    QImage symbol(bits.width() * moduleSize, rows * rowHeight + (bLinear ? 20 : 0),
                  QImage::Format_RGB32);
    symbol.fill(Qt::white);
    QPainter painter(&symbol);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (bits.get(x, y))
                painter.fillRect(x * moduleSize, (bLinear ? 10 : 0) + y * rowHeight, moduleSize,
                                 rowHeight, Qt::black);
        }
    }
    return symbol;
}

/// The thirteen digits of an EAN-13 code: twelve and their check digit.
QString WithCheckDigit(const QString& twelveDigits)
{
    // Digits are weighted 1 and 3 in turn from the left. For 400638133393 the sum is 89, the next
    // multiple of ten is 90, and the check digit is 1.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The outer remainder turns a 10 into 0 when the sum is already a multiple of ten:
    // 978316148410 sums to 100 and gets a 0.
    return twelveDigits + QChar(u'0' + (10 - sum % 10) % 10);
}

/// The modules of an EAN-13 code, '1' a bar, from the left guard to the right guard.
QString Ean13Modules(const QString& digits)
{
    // The left half's odd-parity set; the right half's set is its complement, the left
    // half's even-parity set that read backwards. The first digit picks the parities.
    static const char* const kOdd[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                       "0110001", "0101111", "0111011", "0110111", "0001011"};
    // Indexed by the first digit, which has no bars of its own. A code starting with 4 uses
    // "OEOOEE", so its second digit comes from the odd set and its third from the even set.
    static const char* const kParities[] = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                                            "OEEOOE", "OEEEOE", "OEOEOE", "OEOEEO", "OEEOEO"};
    // Swaps bars and spaces: 0 is "0001101" in the odd set and becomes "1110010" here.
    const auto right = [](int digit) {
        QString modules = QString::fromLatin1(kOdd[digit]);
        for (QChar& module : modules)
            module = module == u'1' ? u'0' : u'1';
        return modules;
    };
    // Expects thirteen decimal digits, since each one is used as a table index unchecked. The
    // result has 95 modules: 3 for the left guard, 42 for six digits, 5 for the middle guard, 42
    // for six more digits and 3 for the right guard.
    QString modules = QStringLiteral("101");
    const char* parities = kParities[digits.at(0).digitValue()];
    for (int i = 1; i <= 6; ++i) {
        const int digit = digits.at(i).digitValue();
        if (parities[i - 1] == 'O') {
            modules += QString::fromLatin1(kOdd[digit]);
        } else {
            QString even = right(digit);
            // Turns the right-half pattern into the even one: for 0, "1110010" read backwards is
            // "0100111".
            std::reverse(even.begin(), even.end());
            modules += even;
        }
    }
    modules += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        modules += right(digits.at(i).digitValue());
    return modules + QStringLiteral("101");
}

/// An EAN-13 code of the twelve digits and their check digit, dark on white, with the
/// quiet zones the standard asks for.
QImage Ean13(const QString& twelveDigits, int moduleWidth, int height)
{
    const QString modules = Ean13Modules(WithCheckDigit(twelveDigits));
    // Eleven modules are left white on each side. At 2 px a module the picture is 95 * 2 + 2 * 22
    // = 234 px wide, and the 20 px added to the height leave 10 above and 10 below the bars.
    const int quiet = 11 * moduleWidth;
    QImage code(int(modules.size()) * moduleWidth + 2 * quiet, height + 20, QImage::Format_RGB32);
    code.fill(Qt::white);
    QPainter painter(&code);
    for (qsizetype i = 0; i < modules.size(); ++i) {
        if (modules.at(i) == u'1')
            painter.fillRect(quiet + int(i) * moduleWidth, 10, moduleWidth, height, Qt::black);
    }
    return code;
}

/// A code picture (dark on white) in the colours of a theme: a dark theme shows it light on
/// dark, as a dark-mode page or app shows its codes.
QImage Themed(const QImage& code, bool bDark)
{
    // The conversion guarantees four bytes a pixel, which the cast of the scan line to QRgb below
    // depends on.
    QImage themed = code.convertToFormat(QImage::Format_RGB32);
    const QRgb ink = (bDark ? kDarkInk : kLightInk).rgb();
    const QRgb ground = (bDark ? kDarkGround : kLightGround).rgb();
    // Each pixel becomes exactly ink or ground, split at mid-grey, so no shade of the source
    // survives.
    for (int y = 0; y < themed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(themed.scanLine(y));
        for (int x = 0; x < themed.width(); ++x)
            line[x] = qGray(line[x]) < 128 ? ink : ground;
    }
    return themed;
}

/// Twelve digits stand for an EAN-13 code, anything else for a QR code.
bool IsEan13(const QString& content)
{
    // The anchors make the whole string count: "987654321098" becomes an EAN-13 code, while longer
    // text that merely contains twelve digits becomes a QR code. A QR code of just twelve digits
    // cannot be had through CodeFor.
    static const QRegularExpression twelveDigits(QStringLiteral("^\\d{12}$"));
    return twelveDigits.match(content).hasMatch();
}

/// The code for the content; null for a QR code without qrencode.
QImage CodeFor(const QString& content, int moduleSize)
{
    // Only the QR branch can give a null image, so a caller that checks for null still runs its
    // EAN-13 rows without qrencode.
    return IsEan13(content) ? Ean13(content, moduleSize, 60) : QrCode(content.toUtf8(), moduleSize);
}

/// What the code for the content reads as.
QString ReadableFor(const QString& content)
{
    // Must choose by the same rule as CodeFor, or the expected text would belong to another kind
    // of code.
    return IsEan13(content) ? WithCheckDigit(content) : content;
}

struct SPart
{
    // Drawn at its own size and in its own colours; Screen does not recolour a part to suit the
    // theme.
    QImage picture;
    QPoint at;
};

/// A screen-like picture: the parts on the ground of a light or a dark theme.
QImage Screen(QSize size, bool bDark, const QList<SPart>& parts)
{
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(bDark ? kDarkGround : kLightGround);
    QPainter painter(&screen);
    // Parts are drawn in list order, so a later one covers an earlier one where they overlap.
    for (const SPart& part : parts)
        painter.drawImage(part.at, part.picture);
    return screen;
}

// Tests also call this for its size alone, to place a code clear of the text.
QImage Paragraph(bool bDark)
{
    const QString sans = QStringLiteral("DejaVu Sans");
    return Test::RenderText(kParagraph,
                            bDark ? STextStyle::Dark(sans, 13) : STextStyle::Light(sans, 13));
}

/// A picture of the paragraph with the code beside it, at `at`.
QImage CodeBesideText(const QImage& code, bool bDark, QPoint at)
{
    const QImage text = Paragraph(bDark);
    // The text starts at 10, so at least 30 px of ground remain to its right and below it, and at
    // least 40 px beyond the code.
    const QSize size(std::max(at.x() + code.width(), text.width()) + 40,
                     std::max(at.y() + code.height(), text.height()) + 40);
    return Screen(size, bDark, {{text, QPoint(10, 10)}, {Themed(code, bDark), at}});
}

// Text for a failed check, so the log shows what was read and where. An empty list gives just
// "read: ".
QString Describe(const QList<SCode>& codes)
{
    QStringList parts;
    for (const SCode& code : codes)
        parts += QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                     .arg(code.format, code.text)
                     .arg(code.box.x())
                     .arg(code.box.y())
                     .arg(code.box.width())
                     .arg(code.box.height());
    return QStringLiteral("read: ") + parts.join(QStringLiteral("; "));
}

// On POSIX systems this counts the time of all threads of the process together, so work spread
// over threads does not look shorter. Only the difference between two calls has a meaning.
double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

// Qt Test calls a slot's "_data" partner first and then runs the slot once a row. QFETCH finds a
// column by its name and needs the very type given to addColumn, so the two must be changed
// together.
class CCodeReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsQrCodeBesideText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<bool>("dark");
        // Three module sizes in two themes make six rows of the same address.
        for (const int size : {2, 3, 6}) {
            for (const bool bDark : {false, true}) {
                QTest::addRow("address, %d px modules, %s", size, bDark ? "dark" : "light")
                    << kUrl << size << bDark;
            }
        }
        // The string must come back just as it was encoded, with its field names and semicolons,
        // not taken apart.
        const QString wifi = QStringLiteral("WIFI:S:Home;T:WPA;P:secret;;");
        QTest::newRow("Wi-Fi, light") << wifi << 3 << false;
        QTest::newRow("Wi-Fi, dark") << wifi << 2 << true;
        // These letters and the Euro sign take several bytes each in UTF-8, so the row passes only
        // if the reader decodes the bytes as UTF-8.
        const QString umlauts = QStringLiteral("Größe Straße, Übergrößen für 5 €");
        QTest::newRow("umlauts, light") << umlauts << 3 << false;
        QTest::newRow("umlauts, dark") << umlauts << 2 << true;
    }
    void readsQrCodeBesideText()
    {
        QFETCH(QString, content);
        QFETCH(int, moduleSize);
        QFETCH(bool, dark);
        // QSKIP returns from the test, so the code below does not have to deal with a null
        // picture.
        if (!HasQrencode())
            QSKIP("qrencode is not installed");
        const QImage code = QrCode(content.toUtf8(), moduleSize);
        // The text is drawn at 10, so an offset of its width plus 30 leaves a gap of 20 px between
        // text and code.
        const QPoint at(Paragraph(dark).width() + 30, 20);
        const QImage picture = CodeBesideText(code, dark, at);

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        // The count is checked first because a failed check returns, and first() must not be
        // called on an empty list.
        QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        QCOMPARE(codes.first().format, QStringLiteral("QRCode"));
        QCOMPARE(codes.first().text, content);
        // The code picture includes the quiet zone, so a box drawn tightly around the modules
        // passes, while one that reaches into the text fails.
        QVERIFY2(QRect(at, code.size()).contains(codes.first().box), qPrintable(Describe(codes)));
    }

    void readsDarkCardOnLightPage()
    {
        if (!HasQrencode())
            QSKIP("qrencode is not installed");
        // A light page showing a code light on dark, as on a dark banner.
        const QImage card = Themed(QrCode(kUrl.toUtf8(), 3), true);
        const QImage text = Paragraph(false);
        const QPoint at(text.width() + 30, 20);
        // The card is already recoloured and goes straight to Screen, because CodeBesideText would
        // give it the colours of the page. Its quiet zone is dark here and ends at a visible edge
        // on the white page.
        const QImage picture = Screen(QSize(at.x() + card.width() + 20, 300), false,
                                      {{text, QPoint(10, 10)}, {card, at}});

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        QCOMPARE(codes.first().text, kUrl);
    }

    void readsBarCodeBesideText_data()
    {
        QTest::addColumn<QString>("twelveDigits");
        QTest::addColumn<int>("moduleWidth");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("EAN-13, 1 px modules")
            << QStringLiteral("400638133393") << 1 << false << QStringLiteral("EAN-13")
            << QStringLiteral("4006381333931");
        QTest::newRow("EAN-13, 2 px modules")
            << QStringLiteral("978316148410") << 2 << false << QStringLiteral("EAN-13")
            << QStringLiteral("9783161484100");
        QTest::newRow("EAN-13, 3 px modules, dark")
            << QStringLiteral("590123412345") << 3 << true << QStringLiteral("EAN-13")
            << QStringLiteral("5901234123457");
        // A leading 0 makes it a UPC-A code, which is read as its own 12 digits.
        QTest::newRow("UPC-A") << QStringLiteral("003600029145") << 2 << false
                               << QStringLiteral("UPC-A") << QStringLiteral("036000291452");
    }
    void readsBarCodeBesideText()
    {
        QFETCH(QString, twelveDigits);
        QFETCH(int, moduleWidth);
        QFETCH(bool, dark);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const QImage code = Ean13(twelveDigits, moduleWidth, 50);
        // Placed below the paragraph this time, with the same gap of 20 px.
        const QPoint at(20, Paragraph(dark).height() + 30);
        const QImage picture = CodeBesideText(code, dark, at);

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        QCOMPARE(codes.first().format, format);
        // The expected texts are written out in the rows, so they check WithCheckDigit as well.
        // For 003600029145 the sum is 58 and the check digit 2; without its leading 0 the code
        // reads 036000291452.
        QCOMPARE(codes.first().text, text);
        // An overlap is enough here, unlike the containment asked for QR codes, so a box that
        // reaches past the bar code's picture still passes.
        QVERIFY2(QRect(at, code.size()).intersects(codes.first().box), qPrintable(Describe(codes)));
    }

    void readsEverySymbology_data()
    {
        // The format passes through the table as a plain int and is cast back in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<QString>("name");
        // zxing's own name for the format serves both as the row's label and as the name the
        // reader must report.
        const auto row = [](ZXing::BarcodeFormat format, const char* content, int moduleSize) {
            const QString name = QString::fromLatin1(ZXing::ToString(format));
            QTest::addRow("%s, %d px modules", qPrintable(name), moduleSize)
                << int(format) << QString::fromLatin1(content) << moduleSize << name;
        };
        // The three two-dimensional kinds are tried down to one pixel a module; the linear ones
        // below only at 2 px.
        for (const int size : {1, 2, 4}) {
            row(ZXing::BarcodeFormat::DataMatrix, "https://example.org/dm", size);
            row(ZXing::BarcodeFormat::Aztec, "Aztec 123 abc", size);
            row(ZXing::BarcodeFormat::PDF417, "PDF417 boarding pass", size);
        }
        row(ZXing::BarcodeFormat::Code128, "ABC-abc-1234", 2);
        row(ZXing::BarcodeFormat::Code39, "CODE39 TEST", 2);
        // Fourteen digits, the last a valid check digit: the first thirteen, weighted 3 and 1 in
        // turn, sum to 109, which asks for a 1.
        row(ZXing::BarcodeFormat::ITF, "12345678901231", 2);
        // Seven digits are given and eight are read: weighted 3 and 1 in turn they sum to 86, so a
        // 4 is added and the text is 96385074.
        row(ZXing::BarcodeFormat::EAN8, "9638507", 2);
    }
    void readsEverySymbology()
    {
        QFETCH(int, format);
        QFETCH(QString, content);
        QFETCH(int, moduleSize);
        QFETCH(QString, name);
        const QImage symbol = Symbol(ZXing::BarcodeFormat(format), content, moduleSize);
        const QPoint at(20, Paragraph(false).height() + 30);

        // Both themes run within one row, so a failure on the light page ends the row before the
        // dark one is tried.
        for (const bool bDark : {false, true}) {
            const QList<SCode> codes = Ocr::ReadCodes(CodeBesideText(symbol, bDark, at));

            QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
            QCOMPARE(codes.first().format, name);
            // EAN-8 gains its check digit.
            QVERIFY2(codes.first().text.startsWith(content), qPrintable(Describe(codes)));
            QVERIFY2(QRect(at, symbol.size()).contains(codes.first().box),
                     qPrintable(Describe(codes)));
        }
    }

    void textIsTidiedForTheClipboard_data()
    {
        QTest::addColumn<QImage>("code");
        QTest::addColumn<QString>("text");
        // zxing's Code 128 writer takes 'ñ' for FNC1, which makes a GS1 code.
        QTest::newRow("GS1 fields apart")
            << Symbol(ZXing::BarcodeFormat::Code128, QStringLiteral("ñ0104012345678901ñ10ABC"), 2)
            << QStringLiteral("0104012345678901 10ABC");
        // The row is left out without qrencode, as its null picture could never give the expected
        // text. The GS1 row needs only zxing and always runs.
        if (HasQrencode()) {
            // Each CR LF has to become a single LF, and the break after the last line has to go.
            QTest::newRow("CR LF lines")
                << QrCode("BEGIN:VCARD\r\nFN:Erika Mustermann\r\nEND:VCARD\r\n", 3)
                << QStringLiteral("BEGIN:VCARD\nFN:Erika Mustermann\nEND:VCARD");
        }
    }
    void textIsTidiedForTheClipboard()
    {
        QFETCH(QImage, code);
        QFETCH(QString, text);

        // The screen is 40 px larger than the code each way and the code sits at 20, so it has 20
        // px of ground all round.
        const QList<SCode> codes =
            Ocr::ReadCodes(Screen(code.size() + QSize(40, 40), false, {{code, QPoint(20, 20)}}));

        QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        QCOMPARE(codes.first().text, text);
    }

    void readsCodesInReadingOrder_data()
    {
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<QList<QPoint>>("places");
        // Holds indices into contents, in the order in which the codes must be read.
        QTest::addColumn<QList<int>>("order");
        const QStringList two = {QStringLiteral("first"), QStringLiteral("second")};
        // The right code starts 10 px higher, but even the smallest QR code is 63 px tall at this
        // module size, so the two still share a row and the left one comes first.
        QTest::newRow("side by side, the right one a little higher")
            << two << QList<QPoint>{{20, 40}, {200, 30}} << QList<int>{0, 1};
        // Here the vertical place must win over the horizontal one: sorting by x alone would put
        // the lower code first.
        QTest::newRow("stacked, the lower one further left")
            << two << QList<QPoint>{{200, 20}, {20, 200}} << QList<int>{0, 1};
        QTest::newRow("stacked, listed bottom first")
            << two << QList<QPoint>{{20, 200}, {200, 20}} << QList<int>{1, 0};
        // The places belong to the bar code, the right and the left QR code in that order, so
        // reading goes 2, 1, 0: along the top row, then down to the bar code.
        QTest::newRow("a bar code under two QR codes")
            << QStringList{QStringLiteral("987654321098"), QStringLiteral("right"),
                           QStringLiteral("left")}
            << QList<QPoint>{{20, 200}, {200, 20}, {20, 20}} << QList<int>{2, 1, 0};
    }
    void readsCodesInReadingOrder()
    {
        QFETCH(QStringList, contents);
        QFETCH(QList<QPoint>, places);
        QFETCH(QList<int>, order);
        if (!HasQrencode())
            QSKIP("qrencode is not installed");
        QList<SPart> parts;
        for (qsizetype i = 0; i < contents.size(); ++i)
            parts.append({CodeFor(contents.at(i), 3), places.at(i)});
        // Has room for the widest part: a bar code at 3 px a module is 95 * 3 + 66 = 351 px wide
        // and 80 tall, so from (20, 200) it ends at 371 and 280.
        const QImage picture = Screen(QSize(420, 340), false, parts);

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        QStringList read;
        for (const SCode& code : codes)
            read += code.text;
        QStringList expected;
        for (const int i : order)
            expected += ReadableFor(contents.at(i));
        // Comparing whole lists also catches a code that is missing or read twice, not just a
        // wrong order.
        QCOMPARE(read, expected);
    }

    void damagedCodeGivesItsTextOrNothing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QRectF>("damage");
        QTest::addColumn<QColor>("paint");
        // False leaves the reader free to find nothing, but a text it does give must still be the
        // right one.
        QTest::addColumn<bool>("mustRead");
        // The damage is given in parts of the code picture, quiet zone included. A QR code
        // from qrencode corrects about 7% of its data.
        QTest::newRow("QR code, a small blot in the data")
            << kUrl << QRectF(0.55, 0.55, 0.08, 0.08) << QColor(Qt::black) << true;
        QTest::newRow("QR code, a finder pattern painted over")
            << kUrl << QRectF(0.1, 0.1, 0.25, 0.25) << QColor(Qt::white) << false;
        QTest::newRow("QR code, a band across the middle")
            << kUrl << QRectF(0, 0.4, 1, 0.15) << QColor(Qt::black) << false;
        QTest::newRow("QR code, the right half painted over")
            << kUrl << QRectF(0.5, 0, 0.5, 1) << QColor(Qt::gray) << false;
        // The picture is 80 px tall with bars from 10 to 70, and the band covers 32 to 48. Whole
        // bars remain above and below it, so this code must be read.
        QTest::newRow("EAN-13, a band across the bars")
            << QStringLiteral("400638133393") << QRectF(0, 0.4, 1, 0.2) << QColor(Qt::white)
            << true;
        // The picture is 468 px wide at 4 px a module, so the stripe covers about 37 px, or nine
        // modules, over the full height. That is more than the seven modules of one digit, and no
        // row of pixels escapes it.
        QTest::newRow("EAN-13, some bars painted over")
            << QStringLiteral("400638133393") << QRectF(0.3, 0, 0.08, 1) << QColor(Qt::black)
            << false;
        QTest::newRow("EAN-13, some bars wiped out")
            << QStringLiteral("400638133393") << QRectF(0.6, 0, 0.05, 1) << QColor(Qt::white)
            << false;
    }
    void damagedCodeGivesItsTextOrNothing()
    {
        QFETCH(QString, content);
        QFETCH(QRectF, damage);
        QFETCH(QColor, paint);
        QFETCH(bool, mustRead);
        QImage code = CodeFor(content, 4);
        // Checked before the painter is created, since nothing can be painted on a null image.
        if (code.isNull())
            QSKIP("qrencode is not installed");
        QPainter painter(&code);
        painter.fillRect(QRectF(damage.x() * code.width(), damage.y() * code.height(),
                                damage.width() * code.width(), damage.height() * code.height()),
                         paint);
        // The painting must be finished before the picture is handed on to Screen.
        painter.end();

        const QList<SCode> codes =
            Ocr::ReadCodes(Screen(code.size() + QSize(40, 40), false, {{code, QPoint(20, 20)}}));

        // A second result is a failure in every row, even where reading nothing is accepted, since
        // the parts of a broken code must not pass as codes of their own.
        QVERIFY2(codes.size() <= 1, qPrintable(Describe(codes)));
        if (mustRead)
            QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        if (!codes.isEmpty())
            QCOMPARE(codes.first().text, ReadableFor(content));
    }

    void readsAnyImageFormat_data()
    {
        QTest::addColumn<QImage>("picture");
        // The bar code is drawn without qrencode, so these rows run on every machine.
        const QImage code = Ean13(QStringLiteral("400638133393"), 2, 50);
        const QImage screen = Screen(code.size() + QSize(40, 40), false, {{code, QPoint(20, 20)}});
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
              QImage::Format_RGB888, QImage::Format_RGBA8888, QImage::Format_RGB16,
              QImage::Format_Grayscale8, QImage::Format_Grayscale16, QImage::Format_Indexed8,
              QImage::Format_Mono}) {
            QTest::addRow("format %d", int(format)) << screen.convertToFormat(format);
        }
        // Pictures from the clipboard can be bars on a transparent ground, which is paper.
        for (const QImage::Format format :
             {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage transparent(screen.size(), format);
            // Qt::transparent is black with zero alpha. A reader that ignored the alpha would see
            // black bars on a black ground and find nothing.
            transparent.fill(Qt::transparent);
            for (int y = 0; y < code.height(); ++y) {
                for (int x = 0; x < code.width(); ++x) {
                    // Only the dark pixels are copied, moved by the same 20 px as in the opaque
                    // picture, so the quiet zone is made of transparent pixels.
                    if (qGray(code.pixel(x, y)) < 128)
                        transparent.setPixelColor(x + 20, y + 20, Qt::black);
                }
            }
            QTest::addRow("black on transparent, format %d", int(format)) << transparent;
        }
    }
    void readsAnyImageFormat()
    {
        QFETCH(QImage, picture);

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        QCOMPARE(codes.first().text, QStringLiteral("4006381333931"));
    }

    void readsHiDpiPictureInDevicePixels()
    {
        if (!HasQrencode())
            QSKIP("qrencode is not installed");
        const QImage code = QrCode(kUrl.toUtf8(), 3);
        QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter is created, so that drawing is scaled: the 400 by 300 pixels
        // become an area of 200 by 150 logical ones.
        picture.setDevicePixelRatio(2);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(QPoint(30, 20), code); // logical pixels: twice the size on the device
        painter.end();

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        QVERIFY2(codes.size() == 1, qPrintable(Describe(codes)));
        QCOMPARE(codes.first().text, kUrl);
        // The logical position (30, 20) becomes (60, 40) on the device, and both sides of the code
        // double.
        const QRect device(QPoint(60, 40), code.size() * 2);
        QVERIFY2(device.contains(codes.first().box), qPrintable(Describe(codes)));
        // A box given in logical pixels could be no wider than the code before scaling, so this
        // check tells the two units apart.
        QVERIFY2(codes.first().box.width() > code.width(), qPrintable(Describe(codes)));
    }

    void findsNothingWhereThereIsNoCode_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("null") << QImage();
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        QTest::newRow("one black pixel") << pixel;
        // Qt gives a null image for a width of 0, so the reader gets a picture without any pixels
        // here too.
        QTest::newRow("empty grey") << QImage(0, 5, QImage::Format_Grayscale8);
        QImage thin(1, 4000, QImage::Format_Grayscale8);
        // Black all the way down, so there is ink but no change from dark to light to read.
        thin.fill(0);
        QTest::newRow("one pixel wide") << thin;
        // Wider than zxing takes.
        QImage wide(70000, 3, QImage::Format_Grayscale8);
        wide.fill(255);
        QTest::newRow("70000 pixels wide") << wide;
        for (const bool bDark : {false, true}) {
            const char* theme = bDark ? "dark" : "light";
            QTest::addRow("blank screen, %s", theme) << Screen(QSize(1920, 1080), bDark, {});
            QTest::addRow("paragraph, %s", theme)
                << Screen(QSize(700, 200), bDark, {{Paragraph(bDark), QPoint(20, 20)}});
        }
        // Neither has a check digit, and zxing reads parts of one that is partly covered as
        // other numbers: Codabar is not read at all, ITF only as ITF-14 with its check digit.
        const QImage codabar = Symbol(ZXing::BarcodeFormat::Codabar, QStringLiteral("A123456B"), 2);
        QTest::newRow("Codabar") << Screen(codabar.size() + QSize(40, 40), false,
                                           {{codabar, QPoint(20, 20)}});
        // The last digit is right, as the first eleven, weighted 3 and 1 in turn, sum to 98 and
        // ask for a 2. It is therefore the length that must rule this code out, not a wrong check
        // digit.
        const QImage itf12 = Symbol(ZXing::BarcodeFormat::ITF, QStringLiteral("123456789012"), 2);
        QTest::newRow("ITF of 12 digits, check digit right")
            << Screen(itf12.size() + QSize(40, 40), false, {{itf12, QPoint(20, 20)}});
        // The byte count of 7 is given because a zero byte in the middle would otherwise end the
        // data early. The bytes fe and ff never occur in UTF-8, so the content cannot be decoded
        // as such text.
        if (HasQrencode()) {
            // Binary content is no text to paste.
            QTest::newRow("QR code of binary data") << Screen(
                QSize(200, 200), false,
                {{QrCode(QByteArray("\x01\x02\xfe\xff\x00\x10\x80", 7), 3, {QStringLiteral("-8")}),
                  QPoint(20, 20)}});
        }
    }
    void findsNothingWhereThereIsNoCode()
    {
        QFETCH(QImage, picture);

        const QList<SCode> codes = Ocr::ReadCodes(picture);

        QVERIFY2(codes.isEmpty(), qPrintable(Describe(codes)));
    }

    void hugePictureIsReadQuickly_data()
    {
        QTest::addColumn<bool>("withCode");
        QTest::newRow("blank") << false;
        QTest::newRow("with a large QR code") << true;
    }
    void hugePictureIsReadQuickly()
    {
        QFETCH(bool, withCode);
        // Only the row with a code needs qrencode; the blank one is timed in any case.
        if (withCode && !HasQrencode())
            QSKIP("qrencode is not installed");
        // 48 million pixels at four bytes each, about 192 MB for this picture alone.
        QImage picture(8000, 6000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QImage code = withCode ? QrCode(kUrl.toUtf8(), 16) : QImage();
        // Far from the top left corner, so a reader that looked only at the start of the picture
        // would miss the code.
        const QPoint at(6100, 4700);
        if (withCode) {
            // The painter lives only in this block, so painting has ended before the clock starts
            // and the picture is read.
            QPainter painter(&picture);
            painter.drawImage(at, code);
        }

        // Processor time, so a machine busy with other work does not fail the test.
        const double start = CpuSeconds();
        const QList<SCode> codes = Ocr::ReadCodes(picture);
        const double seconds = CpuSeconds() - start;

        // Logged before the limit is checked, so the time shows in the output of passing and
        // failing runs alike.
        qInfo("%.3f s", seconds);
        // The limit covers the call to ReadCodes alone; building the picture and running qrencode
        // are done before the clock starts.
        QVERIFY2(seconds < 0.75, qPrintable(QString::number(seconds)));
        QCOMPARE(codes.size(), withCode ? 1 : 0);
        if (withCode) {
            QCOMPARE(codes.first().text, kUrl);
            QVERIFY2(QRect(at, code.size()).contains(codes.first().box),
                     qPrintable(Describe(codes)));
        }
    }
};

// The class with Q_OBJECT is declared in a source file, so the code moc generates for it has to be
// included below, after the declaration.
QTEST_MAIN(CCodeReaderTest)
#include "tst_CodeReader.moc"
