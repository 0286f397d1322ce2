/*
 * Drives the engine through its document interfaces on pictures drawn at run time, then compares
 * text, counts, error codes and word boxes with what was drawn. Pictures go through a temporary
 * TIFF file, because documents are opened by path. The calls have a fixed order: create a
 * document, load the file, take its images, take one image, recognize it, then ask for its layout.
 * Read() makes that whole walk for the tests that look at the result; the others make it step by
 * step, to stop early or to hold one object longer than the rest.
 */
#include "engine/Ref.h"
#include "engine/TesseractEngine.h"
#include "support/TextFixture.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using Test::STextStyle;

// Lets a style travel through QVariant, which the data tables use to store a column and QFETCH to
// take it back. The macro specializes a Qt template, so it stands outside the unnamed namespace
// and before the first use.
Q_DECLARE_METATYPE(STextStyle)

namespace {

// Returns the written file's path, or an empty string when writing fails. The name is fixed and
// has no extension, so the format is given to the writer outright, and a second call with the same
// folder replaces the first picture.
QString WriteTiff(const QTemporaryDir& dir, const QImage& image)
{
    QImage copy = image;
    // Stores 96 dots per inch, scaled by the picture's pixel ratio, in the dots per metre that
    // QImage uses: ratio 1 gives 3779.5, rounded to 3780, and ratio 2 gives 7559.
    const int dotsPerMeter = int(std::lround(96.0 * image.devicePixelRatio() / 0.0254));
    copy.setDotsPerMeterX(dotsPerMeter);
    copy.setDotsPerMeterY(dotsPerMeter);
    const QString path = dir.filePath(QStringLiteral("page"));
    QImageWriter writer(path, "tiff");
    return writer.write(copy) ? path : QString();
}

/// A one-word page, for the tests that need any readable file.
QString WriteHello(const QTemporaryDir& dir)
{
    return WriteTiff(dir, Test::RenderText(QStringLiteral("Hello"),
                                           STextStyle::Light(QStringLiteral("DejaVu Sans"), 13)));
}

/// Reads the first page of the file as the adapter does; the failing call's code otherwise.
Ocr::HRESULT Read(Ocr::IEngine& engine, const QString& path, QString* text, std::int32_t* count,
                  std::int32_t language = Ocr::kLanguageSystemDefault)
{
    // Each step needs the object from the step before, and the first failure ends the walk. text
    // and count are handed over in the last two calls alone, so after an earlier failure they
    // still hold the caller's values.
    Ocr::Ref<Ocr::IDocument> document;
    Ocr::HRESULT hr = engine.CreateDocument(document.Out());
    // The second half assigns hr before testing it, so the one return serves both calls: it gives
    // CreateDocument's code if that failed, otherwise Create's.
    if (Ocr::Failed(hr) || Ocr::Failed(hr = document->Create(path)))
        return hr;
    Ocr::Ref<Ocr::IImages> images;
    if (Ocr::Failed(hr = document->get_Images(images.Out())))
        return hr;
    Ocr::Ref<Ocr::IImage> image;
    if (Ocr::Failed(hr = images->get_Item(0, image.Out())))
        return hr;
    // Has to come before get_Layout, which answers OCR_E_NOT_RECOGNIZED for an image that has not
    // been recognized.
    if (Ocr::Failed(hr = image->OCR(language)))
        return hr;
    Ocr::Ref<Ocr::ILayout> layout;
    if (Ocr::Failed(hr = image->get_Layout(layout.Out())) ||
        Ocr::Failed(hr = layout->get_NumChars(count)))
        return hr;
    return layout->get_Text(text);
}

} // namespace

class CTesseractEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void readsScreenText_data()
    {
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<STextStyle>("style");
        // The highest character error rate a row may reach. It has to be weighed against the
        // text's length, since one wrong letter costs more in a short text.
        QTest::addColumn<double>("maxCer");

        const QString sans = QStringLiteral("DejaVu Sans");
        QTest::newRow("English 13px light")
            << QStringLiteral("eng")
            << QStringLiteral("The quick brown fox jumps over the lazy dog.\n"
                              "Open the settings, then choose Save as PDF (Ctrl+S).")
            << STextStyle::Light(sans, 13) << 0.01;
        // With 54 characters, a single wrong one is a rate of about 0.019, so the limit of 0.01
        // leaves no room for even one lost umlaut.
        QTest::newRow("German umlauts and sharp s")
            << QStringLiteral("deu+eng")
            << QStringLiteral("Größe Straße: Änderungen für Übersetzungen gespeichert")
            << STextStyle::Light(QStringLiteral("Liberation Sans"), 14) << 0.01;
        // Also 54 characters counting the line break, but the limit of 0.02 lets one error of
        // about 0.019 pass.
        QTest::newRow("light on dark")
            << QStringLiteral("eng")
            << QStringLiteral("Connection closed by remote host\nRetrying in 5 seconds")
            << STextStyle::Dark(QStringLiteral("DejaVu Sans Mono"), 13) << 0.02;
        STextStyle tight = STextStyle::Light(sans, 12);
        // Takes away the margin around the word; the row's limit of 0.0 then asks for an exact
        // reading.
        tight.nMargin = 0;
        QTest::newRow("one tightly cropped word")
            << QStringLiteral("eng") << QStringLiteral("Properties") << tight << 0.0;
        STextStyle hiDpi = STextStyle::Light(QStringLiteral("Liberation Serif"), 12);
        hiDpi.dDevicePixelRatio = 2.0;
        QTest::newRow("HiDPI 2x") << QStringLiteral("eng")
                                  << QStringLiteral("Printing finished without errors.") << hiDpi
                                  << 0.01;
    }
    void readsScreenText()
    {
        QFETCH(QString, languages);
        QFETCH(QString, text);
        QFETCH(STextStyle, style);
        QFETCH(double, maxCer);
        QTemporaryDir dir;
        const QString path = WriteTiff(dir, Test::RenderText(text, style));
        // Stops here if the picture could not be written, so that a disk or format problem does
        // not show up as an engine error.
        QVERIFY(!path.isEmpty());
        Ocr::CTesseractEngine engine(languages);

        QString read;
        std::int32_t count = -1;
        QCOMPARE(Read(engine, path, &read, &count), Ocr::S_OK);

        const double cer = Test::CharacterErrorRate(text, read);
        QVERIFY2(cer <= maxCer, qPrintable(QStringLiteral("CER %1 for \"%2\"").arg(cer).arg(read)));
        // The engine's count is in whole code points, while QString's size is in UTF-16 units. A
        // character beyond the basic plane would be two units but one in toUcs4(), so read.size()
        // would be the wrong measure.
        QCOMPARE(count, std::int32_t(read.toUcs4().size()));
        QVERIFY(!read.endsWith(u'\n') && !read.endsWith(u' '));
    }

    void newLanguagesTakeEffectForTheNextDocument()
    {
        // German letters that English models cannot give.
        const QString text = QStringLiteral("Größere Straßen für Übergänge");
        QTemporaryDir dir;
        const QString path = WriteTiff(
            dir, Test::RenderText(text, STextStyle::Light(QStringLiteral("DejaVu Sans"), 16)));
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        QString before;
        std::int32_t count = -1;
        QCOMPARE(Read(engine, path, &before, &count), Ocr::S_OK);
        // Shows that English really fails on this text; otherwise the good reading further down
        // would prove nothing about the switch. Six of the 29 characters are umlauts or sharp s,
        // and one error alone is about 0.034, already above 0.02.
        QVERIFY2(Test::CharacterErrorRate(text, before) > 0.02, qPrintable(before));

        // The engine object stays the same, and Read() creates a fresh document afterwards, which
        // is the point from which the new languages must count.
        engine.SetSystemLanguages(QStringLiteral("deu"));
        QCOMPARE(engine.SystemLanguages(), QStringLiteral("deu"));
        // Loading goes on beside us; the next document waits for it when it must.
        QString after;
        QCOMPARE(Read(engine, path, &after, &count), Ocr::S_OK);
        QVERIFY2(Test::CharacterErrorRate(text, after) <= 0.01, qPrintable(after));
        // Polls while events are processed, because loading may end a little after the reading has
        // come back. A plain QVERIFY would depend on timing.
        QTRY_VERIFY(!engine.IsLoading());
    }

    void blankPictureGivesNoCharacters()
    {
        QTemporaryDir dir;
        QImage blank(200, 40, QImage::Format_RGB32);
        blank.fill(QColor(0xf0, 0xf0, 0xf0));
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        // Neither this text nor the count of -1 is a right answer for a blank page, so the checks
        // below pass only if the engine overwrites both.
        QString read = QStringLiteral("stale");
        std::int32_t count = -1;

        QCOMPARE(Read(engine, WriteTiff(dir, blank), &read, &count), Ocr::S_OK);

        QCOMPARE(count, 0);
        QVERIFY(read.isEmpty());
    }

    void fileThatCannotBeOpened_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<Ocr::HRESULT>("expected");
        QTest::newRow("missing") << QByteArray() << false << Ocr::E_FILE_NOT_FOUND;
        QTest::newRow("empty") << QByteArray() << true << Ocr::E_FAIL;
        // The length is spelled out because the data holds a zero byte: 4 bytes up to and
        // including it, then 17 of text, make 21. Without it QByteArray would stop after three
        // characters. The start is that of a little-endian TIFF, so the file looks right until its
        // structure is read.
        QTest::newRow("garbage") << QByteArray("II*\0not really a tiff", 21) << true << Ocr::E_FAIL;
    }
    void fileThatCannotBeOpened()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(Ocr::HRESULT, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan"));
        // The block closes the file, and so flushes it, before the engine opens it. For the
        // missing file nothing is created and the path leads nowhere.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        Ocr::Ref<Ocr::IDocument> document;
        QCOMPARE(engine.CreateDocument(document.Out()), Ocr::S_OK);

        // Creating the document has already succeeded, so a bad file has to be reported by this
        // call, with a missing file told apart from an unreadable one.
        QCOMPARE(document->Create(path), expected);
    }

    void missingLanguageDataFailsTheProbe()
    {
        QTemporaryDir empty;
        // The folder without models is given in two ways: here as a constructor argument, further
        // down through the environment. In both cases the constructor reports nothing and
        // CreateDocument returns the failure.
        Ocr::CTesseractEngine explicitPath(QStringLiteral("eng"), empty.path());
        Ocr::Ref<Ocr::IDocument> document;
        QCOMPARE(explicitPath.CreateDocument(document.Out()), Ocr::E_FAIL);
        QVERIFY(!document.Get());

        const QByteArray saved = qgetenv("TESSDATA_PREFIX");
        qputenv("TESSDATA_PREFIX", empty.path().toLocal8Bit());
        Ocr::CTesseractEngine fromEnvironment(QStringLiteral("eng"));
        const Ocr::HRESULT hr = fromEnvironment.CreateDocument(document.Out());
        // The variable is put back before the result is compared, since a failing QCOMPARE returns
        // at once and would leave the empty folder set for the tests after it. A null value means
        // it was not set at all, which differs from set but empty.
        if (saved.isNull())
            qunsetenv("TESSDATA_PREFIX");
        else
            qputenv("TESSDATA_PREFIX", saved);
        QCOMPARE(hr, Ocr::E_FAIL);
    }

    void recognitionFailureIsTheEnginesOwnCode_data()
    {
        QTest::addColumn<std::int32_t>("language");
        QTest::newRow("unknown language id") << std::int32_t(1234);
        // A language id the engine knows, but whose model is not in the folder below. It must end
        // in the same code as the id it does not know.
        QTest::newRow("language without data") << Ocr::kLanguageGerman;
    }
    void recognitionFailureIsTheEnginesOwnCode()
    {
        QFETCH(std::int32_t, language);
        // A data folder with the English model only.
        QTemporaryDir data;
        QVERIFY(QFile::link(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata"),
                            data.filePath(QStringLiteral("eng.traineddata"))));
        QTemporaryDir dir;
        const QString path = WriteHello(dir);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"), data.path());
        QString read;
        std::int32_t count = 0;

        const Ocr::HRESULT hr = Read(engine, path, &read, &count, language);

        // Read() passes a failing call's code on unchanged, so this compares the engine's own
        // value and not merely the fact of failure.
        QCOMPARE(hr, Ocr::OCR_E_LANGUAGE);
    }

    void layoutBeforeRecognitionFails()
    {
        QTemporaryDir dir;
        const QString path = WriteHello(dir);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        Ocr::Ref<Ocr::IDocument> document;
        QCOMPARE(engine.CreateDocument(document.Out()), Ocr::S_OK);
        QCOMPARE(document->Create(path), Ocr::S_OK);
        Ocr::Ref<Ocr::IImages> images;
        QCOMPARE(document->get_Images(images.Out()), Ocr::S_OK);
        std::int32_t pages = 0;
        QCOMPARE(images->get_Count(&pages), Ocr::S_OK);
        QCOMPARE(pages, 1);
        Ocr::Ref<Ocr::IImage> outside;
        // Items count from 0, so with one page index 1 is the first one out of range.
        QCOMPARE(images->get_Item(1, outside.Out()), Ocr::E_BOUNDS);
        Ocr::Ref<Ocr::IImage> image;
        QCOMPARE(images->get_Item(0, image.Out()), Ocr::S_OK);

        Ocr::Ref<Ocr::ILayout> layout;
        QCOMPARE(image->get_Layout(layout.Out()), Ocr::OCR_E_NOT_RECOGNIZED);
        QVERIFY(!layout.Get());
    }

    void documentsOutliveTheirEngine()
    {
        QTemporaryDir dir;
        const QString path = WriteHello(dir);
        Ocr::Ref<Ocr::IDocument> document;
        {
            // The inner block destroys the engine while the document lives on. Loading and
            // recognition then have to work with what the document itself keeps alive.
            Ocr::CTesseractEngine engine(QStringLiteral("eng"));
            QCOMPARE(engine.CreateDocument(document.Out()), Ocr::S_OK);
        }
        QCOMPARE(document->Create(path), Ocr::S_OK);
        Ocr::Ref<Ocr::IImages> images;
        QCOMPARE(document->get_Images(images.Out()), Ocr::S_OK);
        Ocr::Ref<Ocr::IImage> image;
        QCOMPARE(images->get_Item(0, image.Out()), Ocr::S_OK);
        QCOMPARE(image->OCR(Ocr::kLanguageSystemDefault), Ocr::S_OK);
    }

    /// Each word's box lies on that word's ink in the picture's own pixels, however the
    /// picture was prepared: magnified for small text, left as it is for large text, read
    /// pane by pane, or drawn at twice the pixels.
    void wordBoxesLieOnTheirInk_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("words");
        // Where a pane of another ground starts; the picture's width for none.
        QTest::addColumn<int>("split");

        const QString sans = QStringLiteral("DejaVu Sans");
        const QString text = QStringLiteral("Boxes follow words\nacross two lines");
        const QImage small = Test::RenderText(text, STextStyle::Light(sans, 12));
        // A split equal to the width puts each column left of it, so the ground is taken from the
        // left corner throughout.
        QTest::newRow("small text, magnified") << small << 6 << small.width();
        const QImage large = Test::RenderText(text, STextStyle::Light(sans, 40));
        QTest::newRow("large text") << large << 6 << large.width();
        STextStyle hidpi = STextStyle::Light(sans, 13);
        hidpi.dDevicePixelRatio = 2.0;
        const QImage twice = Test::RenderText(text, hidpi);
        QTest::newRow("HiDPI") << twice << 6 << twice.width();
        // A dark pane beside a light one: read one after the other, the right one's boxes
        // start where it starts.
        const QImage left =
            Test::RenderText(QStringLiteral("Light pane here"), STextStyle::Light(sans, 14));
        const QImage right =
            Test::RenderText(QStringLiteral("Dark pane there"), STextStyle::Dark(sans, 14));
        // Across, the extra 40 pixels are 10 on both sides of each text picture; down, they are 20
        // above and 20 below the taller one. The dark pane therefore starts at left.width() + 20,
        // the value the row passes as split.
        QImage panes(left.width() + right.width() + 40,
                     std::max(left.height(), right.height()) + 40, QImage::Format_RGB32);
        panes.fill(Qt::white);
        {
            QPainter painter(&panes);
            // Uses the right picture's own corner colour, so that picture blends into its pane
            // without a visible edge that might be read as a line.
            painter.fillRect(left.width() + 20, 0, right.width() + 20, panes.height(),
                             right.pixelColor(0, 0));
            painter.drawImage(10, 20, left);
            painter.drawImage(left.width() + 30, 20, right);
        }
        QTest::newRow("two panes") << panes << 6 << left.width() + 20;
    }
    void wordBoxesLieOnTheirInk()
    {
        QFETCH(QImage, picture);
        QFETCH(int, words);
        QFETCH(int, split);
        QTemporaryDir dir;
        const QString path = WriteTiff(dir, picture);
        QVERIFY(!path.isEmpty());
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        QString text;
        // Declared outside the block so that it outlives the document, images and image; the words
        // are asked for after those references are gone.
        Ocr::Ref<Ocr::ILayout> layout;
        {
            Ocr::Ref<Ocr::IDocument> document;
            QVERIFY(Ocr::Succeeded(engine.CreateDocument(document.Out())));
            QVERIFY(Ocr::Succeeded(document->Create(path)));
            Ocr::Ref<Ocr::IImages> images;
            QVERIFY(Ocr::Succeeded(document->get_Images(images.Out())));
            Ocr::Ref<Ocr::IImage> image;
            QVERIFY(Ocr::Succeeded(images->get_Item(0, image.Out())));
            QVERIFY(Ocr::Succeeded(image->OCR(Ocr::kLanguageSystemDefault)));
            QVERIFY(Ocr::Succeeded(image->get_Layout(layout.Out())));
            QVERIFY(Ocr::Succeeded(layout->get_Text(&text)));
        }
        QList<Ocr::SLayoutWord> found;
        QVERIFY(Ocr::Succeeded(layout->get_Words(&found)));
        QCOMPARE(found.size(), words);

        // Ink: a pixel far from the colour of the ground right around it (the picture's
        // corner, or the dark pane's own corner).
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        // Grey values must differ by more than 96 of 255: on white, a pixel counts as ink below
        // 159. The pale fringes of smoothed letters are thus left out, and both dark on light and
        // light on dark work.
        const auto isInk = [&rgb, split](int x, int y) {
            const QRgb ground = rgb.pixel(x < split ? 0 : rgb.width() - 1, 0);
            return std::abs(qGray(rgb.pixel(x, y)) - qGray(ground)) > 96;
        };
        qint64 ink = 0, covered = 0;
        for (int y = 0; y < rgb.height(); ++y) {
            for (int x = 0; x < rgb.width(); ++x) {
                if (!isInk(x, y))
                    continue;
                ++ink;
                // Adds one at most for each ink pixel, even where boxes overlap, so covered cannot
                // exceed ink.
                covered += std::any_of(found.cbegin(), found.cend(), [x, y](const auto& word) {
                    return word.box.contains(x, y);
                });
            }
        }
        // Without ink the coverage check would compare 0 with 0 and pass.
        QVERIFY(ink > 0);
        QVERIFY2(covered >= ink * 97 / 100,
                 qPrintable(QStringLiteral("%1 of %2 ink pixels covered").arg(covered).arg(ink)));
        // Tight: a box reaches no further than a few pixels past its word's ink.
        const int slack = 3 * int(std::ceil(picture.devicePixelRatio()));
        for (const Ocr::SLayoutWord& word : std::as_const(found)) {
            QRect inkBox;
            // QRect's right and bottom are the last pixels inside it, hence <= in both loops.
            // inkBox starts null, and uniting a null rectangle with a pixel gives just that pixel.
            for (int y = word.box.top(); y <= word.box.bottom(); ++y) {
                for (int x = word.box.left(); x <= word.box.right(); ++x) {
                    if (isInk(x, y))
                        inkBox |= QRect(x, y, 1, 1);
                }
            }
            // The range is half open and counts in the layout's text: "follow" in the first sample
            // runs from 6 to 12. The word names the culprit when a check fails.
            const QString name = text.mid(word.range.nStart, word.range.nEnd - word.range.nStart);
            QVERIFY2(!inkBox.isEmpty(), qPrintable(name));
            // inkBox is gathered inside the word's box, so no difference is negative. This catches
            // boxes that are too large, while the coverage check above catches those too small or
            // misplaced.
            QVERIFY2(inkBox.left() - word.box.left() <= slack &&
                         word.box.right() - inkBox.right() <= slack &&
                         inkBox.top() - word.box.top() <= slack &&
                         word.box.bottom() - inkBox.bottom() <= slack,
                     qPrintable(name));
        }
    }
};

// Supplies main() with the application object that drawing text and the polling check rely on. The
// moc output is included after it because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(CTesseractEngineTest)
#include "tst_TesseractEngine.moc"
