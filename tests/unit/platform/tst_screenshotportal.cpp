// The desktop's Screenshot portal as Wayland hands out pictures of the screen: its answers,
// a desktop that never answers, the file it leaves behind, and the crop per screen.
#include "PrivateBus.h"
#include "platform/PortalRequest.h"
#include "platform/ScreenshotPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>
#include <sys/stat.h>

using Platform::CScreenshotPortal;
using Status = CScreenshotPortal::Status;

namespace {

/// Stands in for xdg-desktop-portal on a private bus: answers Screenshot as told.
class CFakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    CFakePortal(QDBusConnection bus, QString pictureFolder)
        : m_bus(std::move(bus)), m_strFolder(std::move(pictureFolder))
    {
    }

    // With 0 a picture is written and its uri sent; any other code from 1 up is sent with empty
    // results and leaves no file.
    int m_nResponse = 0; // -1: never answer
    bool m_bWithUri = true;
    // Kept for each call, also one that is never answered, so the test can check what the client
    // asked for.
    QVariantMap m_lastOptions;
    // Stays empty until a picture has been written; the test compares it with the path the client
    // reports.
    QString m_strWritten;

public slots:
    // The reply with the request path and the answer are two separate things. With -1 the caller
    // still gets its path and then waits for a Response that does not come.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        m_lastOptions = options;
        // Uses the same function as the code under test, so an error in it would not show here.
        // requestPathFollowsTheSender holds it against a fixed text for that reason.
        const QString path = Platform::Portal::RequestPath(
            call.service(), options.value(QStringLiteral("handle_token")).toString());
        if (m_nResponse >= 0) {
            QVariantMap results;
            if (m_nResponse == 0 && m_bWithUri) {
                m_strWritten = m_strFolder + QStringLiteral("/Screenshot.png");
                // 40 by 20 is the size theAnswerOfTheDesktop expects when it reads the file back.
                QImage picture(40, 20, QImage::Format_RGB32);
                picture.fill(Qt::green);
                picture.save(m_strWritten, "PNG");
                results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(m_strWritten).toString());
            }
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            // The cast matters: Response carries an unsigned code, and a plain int would go out
            // with another D-Bus type.
            signal << uint(m_nResponse) << results;
            // After the reply, as a real portal answers once the user or desktop has acted.
            QMetaObject::invokeMethod(
                this, [this, signal] { m_bus.send(signal); }, Qt::QueuedConnection);
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
    QString m_strFolder;
};

// Paints a desktop of four vertical bands: red, green, blue, yellow. At 6400 wide each is 1600, so
// red covers 0 to 1599, green 1600 to 3199, blue 3200 to 4799 and yellow 4800 to 6399.
QImage Desktop(const QSize& size)
{
    // Each quarter of the width in its own colour, so a crop tells where it came from.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // The widths in use here divide by four. Another width would leave columns at the right
    // unpainted, and a new image has no defined content there.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(i * size.width() / 4, 0, size.width() / 4, size.height()),
                         colours[i]);
    return image;
}

} // namespace

// The bus is shared by all tests, but the portal's name is not: a test that needs the portal
// registers it and gives it up again, so that noPortalOnTheBus finds the name free.
class TestScreenshotPortal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void responses_data();
    void responses();
    void requestPathFollowsTheSender();
    void theAnswerOfTheDesktop_data();
    void theAnswerOfTheDesktop();
    void noPortalOnTheBus();
    void pictureIsReadAndRemoved();
    void unusablePictureFiles_data();
    void unusablePictureFiles();
    void cropPerScreen_data();
    void cropPerScreen();

private:
    // Removed with its content when the test object goes, so pictures left by a failed test do not
    // pile up.
    QTemporaryDir m_folder;
    CPrivateBus m_bus;
    CFakePortal* m_pPortal = nullptr;
};

void TestScreenshotPortal::initTestCase()
{
    const CPrivateBus::EStart started = m_bus.Start();
    // Skipping in initTestCase skips the whole class, also the tests that use no bus.
    if (started == CPrivateBus::EStart::NoDaemon)
        QSKIP("dbus-daemon is not installed");
    QVERIFY(started == CPrivateBus::EStart::Started);
}

void TestScreenshotPortal::responses_data()
{
    QTest::addColumn<uint>("response");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("path");

    QTest::newRow("success with a file") << 0u << QStringLiteral("file:///tmp/out.png")
                                         << int(Status::Ok) << QStringLiteral("/tmp/out.png");
    // The path is decoded: %20 in the uri becomes a space in the file name.
    QTest::newRow("success with an escaped name")
        << 0u << QStringLiteral("file:///home/u/Bild%20A.png") << int(Status::Ok)
        << QStringLiteral("/home/u/Bild A.png");
    QTest::newRow("success without a uri") << 0u << QString() << int(Status::Failed) << QString();
    // Only a local file is taken; a uri with another scheme is a failure even under code 0.
    QTest::newRow("success with a remote uri")
        << 0u << QStringLiteral("https://example.org/a.png") << int(Status::Failed) << QString();
    QTest::newRow("cancelled") << 1u << QString() << int(Status::Cancelled) << QString();
    // The code goes before the uri: a usable file uri does not turn code 2 into a success.
    QTest::newRow("other") << 2u << QStringLiteral("file:///tmp/out.png") << int(Status::Failed)
                           << QString();
    QTest::newRow("unknown code") << 7u << QString() << int(Status::Failed) << QString();
}

void TestScreenshotPortal::responses()
{
    QFETCH(uint, response);
    QFETCH(QString, uri);
    QFETCH(int, status);
    QFETCH(QString, path);
    QVariantMap results;
    // A null string stands for a missing entry. Inserting it would test an empty uri, which is
    // another case than no uri at all.
    if (!uri.isNull())
        results.insert(QStringLiteral("uri"), uri);
    const auto result = CScreenshotPortal::InterpretResponse(response, results);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.path, path);
}

void TestScreenshotPortal::requestPathFollowsTheSender()
{
    // Fixes the rule in plain text: the colon goes and the dot becomes an underscore, so ":1.42"
    // turns into "1_42".
    QCOMPARE(Platform::Portal::RequestPath(QStringLiteral(":1.42"), QStringLiteral("quillion7")),
             QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/quillion7"));
}

void TestScreenshotPortal::theAnswerOfTheDesktop_data()
{
    QTest::addColumn<int>("response");
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<int>("status");

    QTest::newRow("picture") << 0 << false << int(Status::Ok);
    QTest::newRow("picture from the picker") << 0 << true << int(Status::Ok);
    QTest::newRow("cancelled") << 1 << true << int(Status::Cancelled);
    QTest::newRow("other") << 2 << false << int(Status::Failed);
    // The client has to end this one itself, by the time limit passed to Take().
    QTest::newRow("never answers") << -1 << false << int(Status::TimedOut);
}

void TestScreenshotPortal::theAnswerOfTheDesktop()
{
    QFETCH(int, response);
    QFETCH(bool, interactive);
    QFETCH(int, status);

    // The portal lives on the thread that calls Take(), so its slot and its queued answer run only
    // if Take() lets events through while it waits.
    CFakePortal portal(m_bus.Portal(), m_folder.path());
    portal.m_nResponse = response;
    QVERIFY(m_bus.Portal().registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                          &portal, QDBusConnection::ExportAllSlots));
    QVERIFY(m_bus.Portal().registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    QElapsedTimer clock;
    clock.start();
    CScreenshotPortal client;
    // The clock is read right after the call, so taking down the service does not count.
    const auto result = client.Take(interactive, 1500);
    const qint64 elapsed = clock.elapsed();

    // Done before the first check, because a failed QCOMPARE leaves the function at once. The name
    // would then stay claimed for the next row and for noPortalOnTheBus.
    m_bus.Portal().unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    m_bus.Portal().unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));

    QCOMPARE(int(result.status), status);
    // Checked in each row, so the flag must reach the portal also when the user cancels or no
    // answer comes.
    QCOMPARE(portal.m_lastOptions.value(QStringLiteral("interactive")).toBool(), interactive);
    // The limit is 1500 ms. The 100 ms below it allow for coarse timers, and the upper bound
    // leaves room for a slow machine. The other rows must end before 1400, which shows that the
    // answer ended the wait and not the limit.
    if (status == int(Status::TimedOut))
        QVERIFY2(elapsed >= 1400 && elapsed < 5000, QByteArray::number(elapsed));
    else
        QVERIFY2(elapsed < 1400, QByteArray::number(elapsed));
    if (status == int(Status::Ok)) {
        // The path must survive the trip as a uri and back. The picture is then read through
        // TakePortalPicture, which also removes the file before the next row writes one of the
        // same name.
        QCOMPARE(result.path, portal.m_strWritten);
        QString error;
        QCOMPARE(Platform::TakePortalPicture(result.path, &error).size(), QSize(40, 20));
    }
}

void TestScreenshotPortal::noPortalOnTheBus()
{
    QElapsedTimer clock;
    clock.start();
    CScreenshotPortal client;
    // The limit of 5000 ms lies well above the 3000 allowed below, so running into it cannot pass
    // as a quick answer.
    const auto result = client.Take(false, 5000);
    QCOMPARE(int(result.status), int(Status::NoPortal));
    QVERIFY2(clock.elapsed() < 3000,
             "a missing portal must be told at once, not after the time limit");
}

void TestScreenshotPortal::pictureIsReadAndRemoved()
{
    const QString path = m_folder.filePath(QStringLiteral("out.png"));
    QVERIFY(Desktop(QSize(64, 16)).save(path, "PNG"));
    QString error;
    const QImage picture = Platform::TakePortalPicture(path, &error);
    // The file is gone by now, so the picture has to be held in memory and not read from disk
    // later.
    QCOMPARE(picture.size(), QSize(64, 16));
    QVERIFY(error.isEmpty());
    QVERIFY2(!QFile::exists(path), "a picture of the whole screen must not stay behind");
}

void TestScreenshotPortal::unusablePictureFiles_data()
{
    // What lies at the path, and whether something still lies there after the refusal. A plain
    // file is removed even if it is no picture; a symlink or a folder is left alone.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("stays");
    QTest::newRow("missing") << QStringLiteral("missing") << false;
    QTest::newRow("not a picture") << QStringLiteral("text") << false;
    QTest::newRow("a symlink is not followed") << QStringLiteral("symlink") << true;
    QTest::newRow("a folder") << QStringLiteral("folder") << true;
}

void TestScreenshotPortal::unusablePictureFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, stays);
    // A folder for each row, so what one kind leaves behind cannot be found by the next.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.png"));
    const QString target = folder.filePath(QStringLiteral("target.png"));
    if (kind == u"text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, which puts the text on disk before the path
        // is read.
        file.write("not a png");
    } else if (kind == u"symlink") {
        QVERIFY(Desktop(QSize(8, 8)).save(target, "PNG"));
        // The link leads to a valid picture. If it were followed, a picture would come back, so
        // the null result below shows that it was not.
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    }
    QString error;
    QVERIFY(Platform::TakePortalPicture(path, &error).isNull());
    QVERIFY(error.contains(path));
    // Removing the link's target would be as wrong as reading it.
    if (kind == u"symlink")
        QVERIFY(QFile::exists(target));
    // exists() follows links and says no for one whose target is gone, so the link itself is asked
    // for as well.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), stays);
}

void TestScreenshotPortal::cropPerScreen_data()
{
    // The picture's size is in pixels, the two rectangles are in logical units, and the expected
    // size is in pixels again: the area's size times the ratio.
    QTest::addColumn<QSize>("desktopSize");
    QTest::addColumn<QRect>("virtualGeometry");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("left");  // colour at the crop's left edge
    QTest::addColumn<QColor>("right"); // at its right edge

    // One screen at scale 1: the picture is the screen.
    QTest::newRow("one screen") << QSize(800, 600) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600)
                                << 1.0 << QSize(800, 600) << QColor(Qt::red) << QColor(Qt::yellow);
    // 1920x1080@1 beside 2560x1440@2 (logical 1280x720): the desktop draws all at 2.
    const QRect layout(0, 0, 3200, 1080);
    // 6400 pixels for 3200 units makes 2 per unit. The area covers pixels 0 to 3839 and is halved
    // to 1920, so its right edge falls into blue, which starts at 3200.
    QTest::newRow("scale-1 screen in a scale-2 picture")
        << QSize(6400, 2160) << layout << QRect(0, 0, 1920, 1080) << 1.0 << QSize(1920, 1080)
        << QColor(Qt::red) << QColor(Qt::blue);
    // Logical 1920 is pixel 3840, and 1280 units are 2560 pixels, so nothing is scaled. The crop
    // runs from 3840, in blue, to 6399, in yellow.
    QTest::newRow("scale-2 screen keeps its pixels")
        << QSize(6400, 2160) << layout << QRect(1920, 0, 1280, 720) << 2.0 << QSize(2560, 1440)
        << QColor(Qt::blue) << QColor(Qt::yellow);
    // A layout that does not start at 0, 0.
    QTest::newRow("shifted layout")
        << QSize(400, 100) << QRect(-200, 0, 400, 100) << QRect(0, 0, 200, 100) << 1.0
        << QSize(200, 100) << QColor(Qt::blue) << QColor(Qt::yellow);
}

void TestScreenshotPortal::cropPerScreen()
{
    QFETCH(QSize, desktopSize);
    QFETCH(QRect, virtualGeometry);
    QFETCH(QRect, area);
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QFETCH(QColor, left);
    QFETCH(QColor, right);

    // The area counts from the layout's own corner. In the shifted layout, which starts at -200,
    // an area at 0 begins 200 pixels into the 400, where blue starts; without the offset it would
    // begin in red.
    const QImage cut = Platform::CropScreen(Desktop(desktopSize), virtualGeometry, area, ratio);
    QCOMPARE(cut.size(), size);
    // The ratio has to travel with the picture: 2560 pixels at ratio 2 are again the 1280 units of
    // the screen.
    QCOMPARE(cut.devicePixelRatio(), ratio);
    // Sampled two pixels in from either edge, at half the height, so that smoothing at the border
    // of a scaled crop does not change the colour.
    QCOMPARE(cut.pixelColor(2, size.height() / 2), left);
    QCOMPARE(cut.pixelColor(size.width() - 3, size.height() / 2), right);
}

// No GUI application is created; painting on a QImage and saving it as PNG work without one.
QTEST_GUILESS_MAIN(TestScreenshotPortal)
#include "tst_screenshotportal.moc"
