/*
 * Checks how RecognizeFile drives an engine and how SaveBitmapAsTiff writes the bitmap such an
 * engine is later given. Most tests script a CFakeEngine first (its text, word ranges or a failing
 * step), then run RecognizeFile, and last read the engine's log of calls and of objects acquired
 * and released. That log is why the order of setup, call and check matters: the fake only tells
 * what happened after the call. The TIFF tests work on real files, on a full device and under a
 * file size limit, and read back the image or the exception's message. The last test joins both
 * halves by handing the result of a skipped save to the real Tesseract engine.
 */
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"
#include "support/FakeEngine.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

using Test::CFakeEngine;
using Test::EFakeStep;

// Registered as meta-types so that test columns can store these values and QFETCH can take them
// out again by type.
Q_DECLARE_METATYPE(EFakeStep)
Q_DECLARE_METATYPE(Ocr::SRange)

namespace {

// Differs from the named codes used below, so a row can tell a code passed through unchanged from
// one translated to E_FAIL.
constexpr Ocr::HRESULT kEngineSpecific = static_cast<Ocr::HRESULT>(0x89ED0005u);

/// The code RecognizeFile threw, or S_OK when it returned.
Ocr::HRESULT ThrownCode(CFakeEngine& engine, QString* text = nullptr)
{
    // Only CEngineException is turned into a code; another exception, such as std::bad_alloc,
    // leaves this helper and fails the test that called it. On a throw the caller's text keeps its
    // old value, because the assignment comes after RecognizeFile has returned.
    try {
        const QString result = RecognizeFile(engine, QStringLiteral("/tmp/page"));
        if (text)
            *text = result;
    } catch (const CEngineException& e) {
        return e.Code();
    }
    return Ocr::S_OK;
}

// Builds the same type that Calls() and Acquired() are compared as, so QCOMPARE can report the
// first entry that differs.
QStringList Objects(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QLatin1String(name));
    return list;
}

} // namespace

// QtTest calls a slot once per row of the slot with the same name plus "_data", and once where
// there is none. Each call makes its own engine, so no log or failure setting carries over from
// one row to the next.
class CAdapterTest : public QObject
{
    Q_OBJECT

private slots:
    // The plain successful run. It pins the full list of calls, because an additional or missing
    // request would show here even when the text came out right.
    void recognizeRunsTheCallSequenceAndReleasesInReverse()
    {
        CFakeEngine engine(QStringLiteral("Hello\nWorld"));
        QString text;
        QCOMPARE(ThrownCode(engine, &text), Ocr::S_OK);

        QCOMPARE(text, QStringLiteral("Hello\nWorld"));
        // get_NumChars comes before get_Text: the count decides whether the text is asked for at
        // all. No doubtful words are requested, since ThrownCode passes no list for them.
        QCOMPARE(engine.Calls(), Objects({"CreateDocument", "Create", "get_Images", "get_Item",
                                          "OCR", "get_Layout", "get_NumChars", "get_Text"}));
        QCOMPARE(engine.CreatePath(), QStringLiteral("/tmp/page"));
        QCOMPARE(engine.OcrLanguage(), Ocr::kLanguageSystemDefault);
        // The reference log is the failure message, so a wrong order can be read from the test
        // output.
        QVERIFY2(engine.ReleasedInReverseOrder(), qPrintable(engine.RefLog().join(u',')));
    }

    // Each row fails one step and lists the objects held by then. The failing step adds nothing to
    // that list: when get_Item fails, Document and Images are held but no Image.
    void failingStepReachesCallerAfterReleases_data()
    {
        QTest::addColumn<EFakeStep>("step");
        QTest::addColumn<Ocr::HRESULT>("hr");
        QTest::addColumn<Ocr::HRESULT>("expected");
        QTest::addColumn<QStringList>("acquired");

        QTest::newRow("create document") << EFakeStep::CreateDocument << Ocr::E_OUTOFMEMORY
                                         << Ocr::E_OUTOFMEMORY << QStringList();
        // The document object exists before the file is opened, so a failed open still has one
        // object to release.
        QTest::newRow("open file") << EFakeStep::Create << Ocr::E_FILE_NOT_FOUND
                                   << Ocr::E_FILE_NOT_FOUND << Objects({"Document"});
        QTest::newRow("images") << EFakeStep::GetImages << kEngineSpecific << kEngineSpecific
                                << Objects({"Document"});
        QTest::newRow("first image") << EFakeStep::GetItem << Ocr::E_BOUNDS << Ocr::E_BOUNDS
                                     << Objects({"Document", "Images"});
        // Recognition is the one step whose code is replaced: both an engine code and
        // E_OUTOFMEMORY reach the caller as E_FAIL. The other steps hand on the code they got.
        QTest::newRow("recognition, engine code")
            << EFakeStep::OCR << kEngineSpecific << Ocr::E_FAIL
            << Objects({"Document", "Images", "Image"});
        QTest::newRow("recognition, memory") << EFakeStep::OCR << Ocr::E_OUTOFMEMORY << Ocr::E_FAIL
                                             << Objects({"Document", "Images", "Image"});
        QTest::newRow("layout") << EFakeStep::GetLayout << Ocr::E_POINTER << Ocr::E_POINTER
                                << Objects({"Document", "Images", "Image"});
        // From here on the layout is held too. The count and the text are plain values, so failing
        // at either leaves the same four objects to release.
        QTest::newRow("count") << EFakeStep::GetNumChars << kEngineSpecific << kEngineSpecific
                               << Objects({"Document", "Images", "Image", "Layout"});
        QTest::newRow("text") << EFakeStep::GetText << Ocr::E_OUTOFMEMORY << Ocr::E_OUTOFMEMORY
                              << Objects({"Document", "Images", "Image", "Layout"});
    }
    void failingStepReachesCallerAfterReleases()
    {
        QFETCH(EFakeStep, step);
        QFETCH(Ocr::HRESULT, hr);
        QFETCH(Ocr::HRESULT, expected);
        QFETCH(QStringList, acquired);
        CFakeEngine engine(QStringLiteral("text"));
        engine.FailAt(step, hr);

        // The code is checked before the releases, but both belong together: by the time the
        // exception reaches the caller, the objects taken so far must have been given back.
        QCOMPARE(ThrownCode(engine), expected);

        QCOMPARE(engine.Acquired(), acquired);
        QVERIFY2(engine.ReleasedInReverseOrder(), qPrintable(engine.RefLog().join(u',')));
    }

    // An engine may also throw instead of returning a code. The releases therefore have to happen
    // during stack unwinding, not only on the path that checks return codes.
    void exceptionInsideEngineStillReleases()
    {
        CFakeEngine engine(QStringLiteral("text"));
        engine.ThrowBadAllocAt(EFakeStep::GetText);

        // std::bad_alloc must arrive as itself and not be turned into a CEngineException, so
        // RecognizeFile is called directly here.
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                                 RecognizeFile(engine, QStringLiteral("/tmp/page")));

        // Document, Images, Image and Layout, as in the "text" row of the failing steps.
        QCOMPARE(engine.Acquired().size(), 4);
        QVERIFY(engine.ReleasedInReverseOrder());
    }

    // A count of zero ends the work early. The fake holds a text all the same, so a needless
    // get_Text would be seen both in the result and in TextRequested().
    void zeroCharactersGiveEmptyTextWithoutAskingForIt()
    {
        CFakeEngine engine(QStringLiteral("never read"));
        engine.SetNumChars(0);
        // Starts filled, so that an empty string at the end proves the call assigned it.
        QString text = QStringLiteral("stale");

        QCOMPARE(ThrownCode(engine, &text), Ocr::S_OK);

        QVERIFY(text.isEmpty());
        QVERIFY(!engine.TextRequested());
        QVERIFY(engine.ReleasedInReverseOrder());
    }

    // The text is cut at the first NUL, not at the length the engine reports: "abc", NUL, "def"
    // has seven characters and gives "abc".
    void textEndsBeforeFirstNul_data()
    {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("expected");
        // The NUL is added as a QChar, which keeps it an ordinary character of the string with
        // more text after it.
        QTest::newRow("middle") << QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def")
                                << QStringLiteral("abc");
        // A NUL in first place leaves nothing. QString() compares equal to an empty string that is
        // not null, so the row accepts either.
        QTest::newRow("first") << QString(QChar(u'\0')) + QStringLiteral("x") << QString();
        QTest::newRow("none") << QStringLiteral("Größe Straße") << QStringLiteral("Größe Straße");
    }
    void textEndsBeforeFirstNul()
    {
        QFETCH(QString, engineText);
        QFETCH(QString, expected);
        CFakeEngine engine(engineText);
        QString text;

        QCOMPARE(ThrownCode(engine, &text), Ocr::S_OK);

        QCOMPARE(text, expected);
    }

    /// The words' boxes follow the repaired text: an address read in two pieces is one word
    /// with both boxes, the words after it keep theirs.
    void wordsFollowTheRepairs()
    {
        CFakeEngine engine(QStringLiteral("Visit www. example.org today"));
        engine.SetWords({{{0, 5}, QRect(0, 0, 50, 10), 0, 0, 96.f},
                         {{6, 10}, QRect(60, 0, 40, 10), 0, 0, 80.f},
                         {{11, 22}, QRect(105, 0, 110, 10), 0, 0, 90.f},
                         {{23, 28}, QRect(225, 0, 50, 10), 0, 0, 95.f}});
        QList<Ocr::SLayoutWord> words;

        const QString text =
            RecognizeFile(engine, QStringLiteral("/tmp/page"), nullptr, ETokenRule::All, &words);

        QCOMPARE(text, QStringLiteral("Visit www.example.org today"));
        // Four words went in; the two pieces of the address come back as one.
        QCOMPARE(words.size(), 3);
        // With the blank gone the address covers 6 to 21 and "today" moves from 23 to 22. Cutting
        // the words out of the returned text checks the shifted ranges without writing the numbers
        // down.
        QCOMPARE(
            text.mid(words.at(1).range.nStart, words.at(1).range.nEnd - words.at(1).range.nStart),
            QStringLiteral("www.example.org"));
        // The union of both boxes: from x 60 to 105 + 110 = 215, so 155 wide, with the gap between
        // the pieces included.
        QCOMPARE(words.at(1).box, QRect(60, 0, 155, 10));
        // The pieces had 80 and 90; the joined word does not claim more than the weaker one.
        QCOMPARE(words.at(1).fConfidence, 80.f);
        QCOMPARE(
            text.mid(words.at(2).range.nStart, words.at(2).range.nEnd - words.at(2).range.nStart),
            QStringLiteral("today"));
        QCOMPARE(words.at(2).box, QRect(225, 0, 50, 10));
    }

    /// An engine that cannot tell the words' boxes leaves the list empty, and the text whole.
    void noWordsWhereTheEngineCannotTell()
    {
        CFakeEngine engine(QStringLiteral("plain text"));
        // The entry already in the list must be gone afterwards, so a caller can reuse a list
        // without mixing in words of an earlier page.
        QList<Ocr::SLayoutWord> words{{{0, 1}, QRect(), 0, 0, 0.f}};
        const QString text =
            RecognizeFile(engine, QStringLiteral("/tmp/page"), nullptr, ETokenRule::All, &words);
        QCOMPARE(text, QStringLiteral("plain text"));
        QVERIFY(words.isEmpty());
    }

    // Asking for doubtful words adds one call after get_Text and changes nothing else. The stale
    // range given in must be replaced, not appended to.
    void doubtfulWordsComeWithTheText()
    {
        CFakeEngine engine(QStringLiteral("ID 4711-AB"));
        // Characters 3 up to but not including 10, which is "4711-AB".
        engine.SetDoubtful({{3, 10}});
        QList<Ocr::SRange> doubtful{{0, 1}};

        const QString text = RecognizeFile(engine, QStringLiteral("/tmp/page"), &doubtful);

        QCOMPARE(text, QStringLiteral("ID 4711-AB"));
        QCOMPARE(doubtful, (QList<Ocr::SRange>{{3, 10}}));
        QCOMPARE(engine.Calls(),
                 Objects({"CreateDocument", "Create", "get_Images", "get_Item", "OCR", "get_Layout",
                          "get_NumChars", "get_Text", "get_DoubtfulWords"}));
        QVERIFY2(engine.ReleasedInReverseOrder(), qPrintable(engine.RefLog().join(u',')));
    }

    // Ranges are fitted to the text that is returned, so a caller can use them as positions
    // without checking them again.
    void doubtfulWordsEndWithTheText_data()
    {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QList<Ocr::SRange>>("ranges");
        QTest::addColumn<QList<Ocr::SRange>>("expected");
        const QString cut = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def");
        // The text ends at 3, where the NUL is. {0, 2} fits, {2, 5} is cut to {2, 3}, and {4, 7}
        // starts behind the end and is dropped.
        QTest::newRow("before the NUL kept, across it cut, after it dropped")
            << cut << QList<Ocr::SRange>{{0, 2}, {2, 5}, {4, 7}}
            << QList<Ocr::SRange>{{0, 2}, {2, 3}};
        // With four characters, {-2, 1} becomes {0, 1} and {3, 9} becomes {3, 4}. {5, 6} starts
        // beyond the end and {2, 1} runs backwards, so neither leaves anything to mark.
        QTest::newRow("beyond the text and reversed dropped, negative start cut")
            << QStringLiteral("abcd") << QList<Ocr::SRange>{{-2, 1}, {3, 9}, {5, 6}, {2, 1}}
            << QList<Ocr::SRange>{{0, 1}, {3, 4}};
    }
    void doubtfulWordsEndWithTheText()
    {
        QFETCH(QString, engineText);
        QFETCH(QList<Ocr::SRange>, ranges);
        QFETCH(QList<Ocr::SRange>, expected);
        CFakeEngine engine(engineText);
        engine.SetDoubtful(ranges);
        QList<Ocr::SRange> doubtful;

        RecognizeFile(engine, QStringLiteral("/tmp/page"), &doubtful);

        QCOMPARE(doubtful, expected);
    }

    // Doubtful words are an extra: a failure here costs the marks but not the text. This differs
    // from the steps before it, where the same codes end in an exception.
    void failingDoubtfulWordsStillGiveTheText_data()
    {
        QTest::addColumn<Ocr::HRESULT>("hr");
        QTest::newRow("memory") << Ocr::E_OUTOFMEMORY;
        QTest::newRow("engine code") << kEngineSpecific;
    }
    void failingDoubtfulWordsStillGiveTheText()
    {
        QFETCH(Ocr::HRESULT, hr);
        CFakeEngine engine(QStringLiteral("text"));
        engine.SetDoubtful({{0, 4}});
        engine.FailAt(EFakeStep::GetDoubtfulWords, hr);
        // Must come back empty after the failure, as the old range would otherwise mark letters of
        // a different text.
        QList<Ocr::SRange> doubtful{{0, 1}};

        const QString text = RecognizeFile(engine, QStringLiteral("/tmp/page"), &doubtful);

        QCOMPARE(text, QStringLiteral("text"));
        QVERIFY(doubtful.isEmpty());
        QVERIFY(engine.ReleasedInReverseOrder());
    }

    // With no characters the engine is not asked for doubtful words either, although it has some
    // to give, and the caller's list is still cleared.
    void noTextMeansNoDoubtfulWords()
    {
        CFakeEngine engine(QStringLiteral("never read"));
        engine.SetNumChars(0);
        engine.SetDoubtful({{0, 5}});
        QList<Ocr::SRange> doubtful{{0, 1}};

        QVERIFY(RecognizeFile(engine, QStringLiteral("/tmp/page"), &doubtful).isEmpty());

        QVERIFY(doubtful.isEmpty());
        QVERIFY(!engine.Calls().contains(QStringLiteral("get_DoubtfulWords")));
    }

    // The index is the position in the given list, or -1. The near misses matter: a different
    // letter case, a trailing blank, a shorter or a longer name do not count as a match.
    void tiffWriterFoundByExactMimeType_data()
    {
        QTest::addColumn<QList<QByteArray>>("mimeTypes");
        QTest::addColumn<int>("index");
        using L = QList<QByteArray>;
        QTest::newRow("none") << L{} << -1;
        QTest::newRow("second") << L{"image/png", "image/tiff", "image/x-tiff"} << 1;
        // With duplicates the first one wins.
        QTest::newRow("first of two") << L{"image/tiff", "image/tiff"} << 0;
        QTest::newRow("letter case") << L{"image/png", "image/TIFF"} << -1;
        QTest::newRow("trailing blank") << L{"image/tiff "} << -1;
        QTest::newRow("prefix only") << L{"image/tif", "image/tiff-fx"} << -1;
    }
    void tiffWriterFoundByExactMimeType()
    {
        QFETCH(QList<QByteArray>, mimeTypes);
        QFETCH(int, index);
        // A failed search must leave the caller's value alone, which only shows when it is not
        // empty beforehand.
        QByteArray mimeType("untouched");

        QCOMPARE(FindTiffWriter(&mimeType, mimeTypes), index);

        QCOMPARE(mimeType, index < 0 ? QByteArray("untouched") : QByteArray("image/tiff"));
    }

    // A pixel ratio of 1 stands for 96 dots per inch, and the ratio scales that: 1.5 gives 144 and
    // 2 gives 192. The pixel size stays 31 by 17 in all rows.
    void savedTiffKeepsPixelsAndCarriesPixelRatioAsResolution_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("throughDescriptor");
        QTest::newRow("1x") << 1.0 << 96 << false;
        QTest::newRow("2x") << 2.0 << 192 << false;
        QTest::newRow("1.5x") << 1.5 << 144 << false;
        QTest::newRow("2x, through the descriptor") << 2.0 << 192 << true;
    }
    void savedTiffKeepsPixelsAndCarriesPixelRatioAsResolution()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, dpi);
        QFETCH(bool, throughDescriptor);
        QTemporaryDir dir;
        // Without a file extension, the reader has to recognise the format from the content.
        const QString path = dir.filePath(QStringLiteral("scan"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QImage bitmap(31, 17, QImage::Format_RGB32);
        bitmap.fill(QColor(10, 200, 30));
        // One odd pixel away from the edges, in an image that is wider than high, shows up rows
        // and columns that were shifted or swapped.
        bitmap.setPixelColor(3, 4, Qt::white);
        bitmap.setDevicePixelRatio(ratio);

        if (throughDescriptor)
            SaveBitmapAsTiff(bitmap, file.handle(), path);
        else
            SaveBitmapAsTiff(bitmap, path);
        // Closed only after the save, because the descriptor handed over belongs to this QFile and
        // has to be open while it is written to.
        file.close();

        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("tiff"));
        const QImage read = reader.read();
        QCOMPARE(read.size(), QSize(31, 17));
        QCOMPARE(read.pixelColor(3, 4), QColor(Qt::white));
        QCOMPARE(read.pixelColor(0, 0), QColor(10, 200, 30));
        // Resolution is kept in dots per metre and an inch is 0.0254 m. Rounding is needed: 96
        // dots per inch are about 3780 per metre, which gives 96.012 on the way back.
        QCOMPARE(int(std::lround(read.dotsPerMeterX() * 0.0254)), dpi);
    }

    void aFullDiskIsReportedWithFolderAndReason_data()
    {
        QTest::addColumn<bool>("throughDescriptor");
        QTest::newRow("file opened by name") << false;
        QTest::newRow("descriptor of the temporary file") << true;
    }
    void aFullDiskIsReportedWithFolderAndReason()
    {
        QFETCH(bool, throughDescriptor);
        // /dev/full takes the open and refuses every write, as a full disk does.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        QImage bitmap(400, 300, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        const QString path = QStringLiteral("/dev/full");
        QFile full(path);
        // Opened here only for the descriptor case; in the other case SaveBitmapAsTiff opens the
        // path itself.
        if (throughDescriptor)
            QVERIFY(full.open(QIODevice::WriteOnly));
        try {
            if (throughDescriptor)
                SaveBitmapAsTiff(bitmap, full.handle(), path);
            else
                SaveBitmapAsTiff(bitmap, path);
            QFAIL("a write to a full device passed as done");
        } catch (const CPlatformException& e) {
            // The user needs to know where the room ran out and why, so the message has to carry
            // both the folder and the system's own text for a full disk.
            QVERIFY2(e.Message().contains(QStringLiteral("/dev")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(qt_error_string(ENOSPC)), qPrintable(e.Message()));
        }
    }

    void aDiskThatFillsDuringTheWriteIsReported_data()
    {
        QTest::addColumn<double>("share");
        // Where the room ends: in the header, among the rows, just before the directory at
        // the end.
        QTest::newRow("after 100 bytes") << 0.0;
        QTest::newRow("half way") << 0.5;
        QTest::newRow("the last bytes") << 0.999;
    }
    void aDiskThatFillsDuringTheWriteIsReported()
    {
        QFETCH(double, share);
        QImage bitmap(700, 500, QImage::Format_RGB32);
        // Varying pixels keep the file from shrinking to almost nothing if the writer compresses,
        // as a single colour could.
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x)
                bitmap.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
        QTemporaryDir dir;
        const QString whole = dir.filePath(QStringLiteral("whole"));
        // Written in full before the limit is set, to learn the size the shares refer to.
        SaveBitmapAsTiff(bitmap, whole);
        const qint64 size = QFileInfo(whole).size();
        // Keeps the rows meaningful: 100 bytes lie well inside the file, and even the last share
        // stops short of the end, as 1001 * 0.999 is cut down to 999.
        QVERIFY(size > 1000);
        // A file size limit stops the write where a full disk would (the signal for it
        // held off).
        const qint64 room = share == 0.0 ? 100 : qint64(double(size) * share);
        struct rlimit previous = {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &previous) == 0);
        // By default this signal ends the process. Ignored, it lets the write fail with EFBIG,
        // which the code under test can then report.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again.
        const struct rlimit limited = {rlim_t(room), previous.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const QString path = dir.filePath(QStringLiteral("SCpart"));
        QFile file(path);
        // Stays empty unless the exception comes, so emptiness stands for a save that claimed
        // success.
        QString message;
        QVERIFY(file.open(QIODevice::WriteOnly));
        try {
            SaveBitmapAsTiff(bitmap, file.handle(), path);
        } catch (const CPlatformException& e) {
            message = e.Message();
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        // Put back after the limit, so that no write can meet the low limit while the signal would
        // end the process again. Both apply to the whole process and would reach later tests.
        std::signal(SIGXFSZ, previousSignal);
        QVERIFY2(!message.isEmpty(), "a write cut short passed as done");
        QVERIFY2(message.contains(dir.path()), qPrintable(message));
        // A write cut short without an error is a full disk's.
        QVERIFY2(message.contains(qt_error_string(EFBIG)) ||
                     message.contains(qt_error_string(ENOSPC)),
                 qPrintable(message));
    }

    // Without an exact "image/tiff" in the list the save writes nothing and throws nothing. The
    // failure surfaces one step later, when the engine is given a file without content.
    void withoutTiffWriterFileStaysEmptyAndOpenFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QImage bitmap(20, 20, QImage::Format_RGB32);
        bitmap.fill(Qt::white);

        // The list offers only near misses, the same kinds that FindTiffWriter answers with -1.
        SaveBitmapAsTiff(bitmap, path, {"image/png", "image/TIFF", "image/tiff "});

        QCOMPARE(QFileInfo(path).size(), 0);
        // A real engine instead of the fake, since the point is how an empty file is received.
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        try {
            RecognizeFile(engine, path);
            QFAIL("an empty file was read");
        } catch (const CEngineException& e) {
            QCOMPARE(e.Code(), Ocr::E_FAIL);
        }
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// below, after the class is complete.
QTEST_MAIN(CAdapterTest)
#include "tst_Adapter.moc"
