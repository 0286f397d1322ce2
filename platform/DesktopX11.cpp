#include "platform/ClipboardManager.h"
#include "platform/DesktopQt.h"
#include "platform/DesktopWindows.h"

#include <QWidget>

namespace Platform {

namespace {

/// X11: Qt grabs the root window; the window manager tells the active window and its
/// frame, and activates on a pager's request.
class CDesktopX11 final : public CDesktopQt
{
public:
    SForeground ForegroundWindow(const QWidget& ownWindow) override
    {
        SForeground result;
        const WindowId window = ActiveWindow();
        if (window == 0 || window == static_cast<WindowId>(ownWindow.winId()))
            return result;
        result.frame = WindowFrameRect(window);
        return result;
    }

    void BringToFront(QWidget& window, const QByteArray& activationToken) override
    {
        // Asked of the window manager as a pager would ask: a program's own request to take
        // the focus is refused by focus-stealing prevention. A modal window of ours then gets
        // the focus from the window manager, as its transient.
        if (!ActivateWindow(static_cast<WindowId>(window.winId())))
            CDesktopQt::BringToFront(window, activationToken);
    }

    QStringList ClipboardKeeperCommand() const override
    {
        // X11 forgets a selection with its owner, unless a clipboard manager takes it over.
        if (HasClipboardManager())
            return {};
        return {QStringLiteral("xclip"), QStringLiteral("-selection"), QStringLiteral("clipboard")};
    }
};

} // namespace

std::unique_ptr<IDesktop> CreateX11Desktop()
{
    return std::make_unique<CDesktopX11>();
}

} // namespace Platform
