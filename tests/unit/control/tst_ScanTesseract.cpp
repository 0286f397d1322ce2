/*
 * Draws an English sentence, lets the dialog read it with the real Tesseract engine and expects
 * exactly that sentence on the clipboard. Where the engine, its data or the font is missing, the
 * test is skipped and does not fail.
 */
#include "support/DialogFixture.h"

#include "engine/Ref.h"
#include "engine/TesseractEngine.h"

#include <QClipboard>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QTest>

using Test::CDialogFixture;
using Test::ScanSettings;

class TestScanTesseract : public QObject
{
    Q_OBJECT
private slots:
    void englishTextReachesTheClipboard();
};

void TestScanTesseract::englishTextReachesTheClipboard()
{
    Ocr::CTesseractEngine engine(QStringLiteral("eng"));
    {
        Ocr::Ref<Ocr::IDocument> probe;
        if (Ocr::Failed(engine.CreateDocument(probe.Out())) || !probe)
            QSKIP("the Tesseract engine or its English data is not available");
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    // Qt quietly substitutes another font for a missing one; QFontInfo names the font really used.
    if (!QFontInfo(font).family().startsWith(QStringLiteral("DejaVu Sans")))
        QSKIP("DejaVu Sans is not installed");
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    QImage picture(420, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The braces end the painting before the picture is handed on.
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(picture.rect().adjusted(10, 0, 0, 0), Qt::AlignVCenter, text);
    }

    CDialogFixture fixture(ScanSettings(false));

    fixture.Create(&engine);
    // Text left from before could otherwise pass for the result.
    QGuiApplication::clipboard()->clear();
    fixture.Dialog().ScanBitmap(picture);
    QVERIFY(fixture.WaitForScan());

    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(fixture.Leftovers(), QStringList());
}

QTEST_MAIN(TestScanTesseract)
#include "tst_ScanTesseract.moc"
