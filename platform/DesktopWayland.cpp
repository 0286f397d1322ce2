#include "platform/DesktopQt.h"
#include "platform/Screens.h"
#include "platform/ScreenshotPortal.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace Platform {

namespace {

// A picture of the screen takes the desktop well under a second; longer means it waits for
// something, usually the user's permission.
constexpr int kGrabTimeoutMs = 15000;
// The desktop's own picker waits for the user.
constexpr int kPickTimeoutMs = 120000;

constexpr int kHelperTimeoutMs = 3000;

/// What wl-paste prints for the arguments; empty when it fails (an empty clipboard too).
// How often, and how far apart, a clipboard offer of our own is looked for from outside.
constexpr int kOfferChecks = 3;
constexpr int kOfferCheckMs = 50;

QByteArray RunClipboardTool(const QStringList& arguments)
{
    QProcess tool;
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("wl-paste"), arguments, QIODevice::ReadOnly);
    if (!tool.waitForFinished(kHelperTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(kHelperTimeoutMs);
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return tool.readAllStandardOutput();
}

SGrabError ErrorOf(const CScreenshotPortal::SResult& result)
{
    SGrabError error;
    error.detail = result.detail;
    switch (result.status) {
    case CScreenshotPortal::Status::Ok:
        break;
    case CScreenshotPortal::Status::NoPortal:
        error.kind = SGrabError::Kind::NoPortal;
        break;
    case CScreenshotPortal::Status::Cancelled:
    case CScreenshotPortal::Status::Failed:
        error.kind = SGrabError::Kind::Refused;
        break;
    case CScreenshotPortal::Status::TimedOut:
        error.kind = SGrabError::Kind::TimedOut;
        break;
    }
    return error;
}

/// The picture of the whole desktop from the portal; null with error on failure.
QImage DesktopPicture(bool interactive, int timeoutMs, SGrabError* error)
{
    CScreenshotPortal portal;
    const CScreenshotPortal::SResult result = portal.Take(interactive, timeoutMs);
    if (result.status != CScreenshotPortal::Status::Ok) {
        if (error)
            *error = ErrorOf(result);
        return {};
    }
    QString reason;
    QImage picture = TakePortalPicture(result.path, &reason);
    if (picture.isNull() && error) {
        error->kind = SGrabError::Kind::Unreadable;
        error->detail = reason;
    }
    return picture;
}

/// Wayland: clients neither see nor place other windows. The picture of the screen comes
/// from the desktop's Screenshot portal, the foreground window from the desktop's own
/// picker, and the overlay covers its screen as a full-screen window.
class CDesktopWayland final : public CDesktopQt
{
public:
    QRect CaptureArea(const QWidget& dialog, const QRect& workArea) const override
    {
        // Qt knows which output the dialog is on, never where on it: the whole screen it is.
        if (QScreen* screen = dialog.screen())
            return screen->geometry();
        return workArea;
    }

    QImage GrabScreen(QScreen& screen, const QRect& area, SGrabError* error) override
    {
        const QImage desktop = DesktopPicture(false, kGrabTimeoutMs, error);
        if (desktop.isNull())
            return {};
        QImage cut = CropScreen(desktop, screen.virtualGeometry(), area, screen.devicePixelRatio());
        if (cut.isNull() && error)
            error->kind = SGrabError::Kind::None;
        return cut;
    }

    SForeground ForegroundWindow(const QWidget&) override
    {
        SForeground result;
        result.picture = DesktopPicture(true, kPickTimeoutMs, &result.error);
        if (!result.picture.isNull()) {
            // The desktop draws at the largest scale of its outputs.
            qreal ratio = 1.0;
            for (QScreen* screen : QGuiApplication::screens())
                ratio = std::max(ratio, screen->devicePixelRatio());
            result.picture = result.picture.convertToFormat(QImage::Format_RGB32);
            result.picture.setDevicePixelRatio(ratio);
        }
        return result;
    }

    void BringToFront(QWidget& window, const QByteArray& activationToken) override
    {
        if (window.isMinimized())
            window.showNormal();
        QWidget* target =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
        target->raise();
        if (!activationToken.isEmpty()) {
            // Qt's Wayland plugin hands this token to the compositor with the next activation.
            qputenv("XDG_ACTIVATION_TOKEN", activationToken);
            if (QWindow* handle = target->windowHandle())
                handle->requestActivate();
            return;
        }
        // Without a token the compositor would refuse; the window asks for attention.
        QApplication::alert(target);
    }

    void ShowCovering(QWidget& window, const QRect& area) override
    {
        // A position alone does not choose the output: the screen must be set as well.
        window.setGeometry(area);
        if (QScreen* screen = ScreenNearest(area))
            window.setScreen(screen);
        window.showFullScreen();
    }

    SClipboardPicture ClipboardPicture() override
    {
        // A client sees the clipboard only while it has the keyboard focus, which a
        // source started from a shortcut never has: wl-paste reads it without.
        const QStringList types =
            QString::fromLatin1(RunClipboardTool({QStringLiteral("--list-types")}))
                .split(u'\n', Qt::SkipEmptyParts);
        return PictureOfTypes(types, [](const QString& type) {
            return RunClipboardTool(
                {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
        });
    }

    bool SetClipboardText(const QString& text) override
    {
        // The compositor takes the clipboard only from a client that has just had input
        // (a drag on the overlay), never from one started by a shortcut: wl-copy takes it
        // without, and serves it on after our exit as well.
        QProcess helper;
        helper.setStandardOutputFile(QProcess::nullDevice());
        helper.setStandardErrorFile(QProcess::nullDevice());
        helper.start(QStringLiteral("wl-copy"), {}, QIODevice::WriteOnly);
        if (!helper.waitForStarted(kHelperTimeoutMs))
            return false;
        helper.write(text.toUtf8());
        helper.closeWriteChannel();
        if (!helper.waitForFinished(kHelperTimeoutMs)) {
            helper.kill();
            helper.waitForFinished(kHelperTimeoutMs);
            return false;
        }
        return helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    }

    bool SetClipboardTextAndHtml(const QString& text, const QString& html) override
    {
        // wl-copy serves one content under every type it offers: a table's HTML would reach
        // an editor as markup. Only our own data device can offer both forms, and the
        // compositor lets it only just after input of ours (a drag on the overlay).
        if (html.isEmpty())
            return SetClipboardText(text);
        auto* mime = new QMimeData;
        mime->setText(text);
        mime->setHtml(html);
        QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
        // The offer goes out with the next rounds of the event loop; another client then
        // tells whether the compositor took it.
        for (int attempt = 0; attempt < kOfferChecks; ++attempt) {
            QThread::msleep(kOfferCheckMs);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kOfferCheckMs);
            const QList<QByteArray> types =
                RunClipboardTool({QStringLiteral("--list-types")}).split('\n');
            if (types.contains(QByteArrayLiteral("text/html")))
                return true;
        }
        return SetClipboardText(text);
    }

    QStringList ClipboardKeeperCommand() const override
    {
        // The Wayland clipboard dies with its owner; wl-copy serves it on after us.
        return {QStringLiteral("wl-copy")};
    }
};

} // namespace

std::unique_ptr<IDesktop> CreateWaylandDesktop()
{
    return std::make_unique<CDesktopWayland>();
}

} // namespace Platform
