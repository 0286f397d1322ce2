#pragma once

#include "platform/Desktop.h"

#include <memory>

namespace Platform {

/// What Qt alone can do: its own screen grab, no foreground window, activation by Qt.
/// The platforms without a layer of their own (offscreen) use it as it is.
class CDesktopQt : public IDesktop
{
public:
    QRect CaptureArea(const QWidget& dialog, const QRect& workArea) const override;
    QImage GrabScreen(QScreen& screen, const QRect& area, SGrabError* error) override;
    SForeground ForegroundWindow(const QWidget& ownWindow) override;
    void BringToFront(QWidget& window, const QByteArray& activationToken) override;
    void ShowCovering(QWidget& window, const QRect& area) override;
    QStringList ClipboardKeeperCommand() const override;
    SClipboardPicture ClipboardPicture() override;
    bool SetClipboardText(const QString& text) override;
    bool SetClipboardTextAndHtml(const QString& text, const QString& html) override;
};

std::unique_ptr<IDesktop> CreateX11Desktop();
std::unique_ptr<IDesktop> CreateWaylandDesktop();

} // namespace Platform
