#include "platform/Desktop.h"

#include "platform/DesktopQt.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Platform {

IDesktop& Desktop()
{
    static const std::unique_ptr<IDesktop> desktop = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == u"xcb")
            return CreateX11Desktop();
        if (platform == u"wayland")
            return CreateWaylandDesktop();
        return std::unique_ptr<IDesktop>(std::make_unique<CDesktopQt>());
    }();
    return *desktop;
}

QImage GrabWithQt(QScreen& screen, const QRect& area)
{
    if (area.isEmpty())
        return {};
    // The desktop grab takes its position relative to the screen and in logical pixels;
    // Qt scales it and adds the screen's physical origin itself.
    const QPoint origin = screen.geometry().topLeft();
    const QPixmap pixmap = screen.grabWindow(0, area.x() - origin.x(), area.y() - origin.y(),
                                             area.width(), area.height());
    if (pixmap.isNull())
        return {};
    QImage snapshot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    snapshot.setDevicePixelRatio(screen.devicePixelRatio());
    return snapshot;
}

QRect CDesktopQt::CaptureArea(const QWidget&, const QRect& workArea) const
{
    return workArea;
}

QImage CDesktopQt::GrabScreen(QScreen& screen, const QRect& area, SGrabError*)
{
    return GrabWithQt(screen, area);
}

SForeground CDesktopQt::ForegroundWindow(const QWidget&)
{
    return {};
}

void CDesktopQt::BringToFront(QWidget& window, const QByteArray&)
{
    if (window.isMinimized())
        window.showNormal();
    QWidget* target =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    target->raise();
    target->activateWindow();
}

void CDesktopQt::ShowCovering(QWidget& window, const QRect& area)
{
    window.setGeometry(area);
    window.show();
}

QStringList CDesktopQt::ClipboardKeeperCommand() const
{
    return {};
}

QImage CDesktopQt::ClipboardImage()
{
    return QGuiApplication::clipboard()->image();
}

bool CDesktopQt::SetClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace Platform
