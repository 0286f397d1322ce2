#include "platform/GlobalShortcut.h"

#include <QGuiApplication>

namespace Platform {

namespace {

/// Where the desktop has no way for a program to bind a key.
class CNoGlobalShortcut final : public CGlobalShortcut
{
public:
    void Bind(const QKeySequence& keys) override
    {
        if (keys.isEmpty()) {
            m_keys = QKeySequence();
            emit BindDone(EBind::Bound);
            return;
        }
        emit BindDone(EBind::NotOffered);
    }
    bool Offered() const override { return false; }
};

} // namespace

std::unique_ptr<CGlobalShortcut> CreateGlobalShortcut()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb")
        return CreateX11GlobalShortcut();
    if (platform == u"wayland")
        return CreatePortalGlobalShortcut();
    return std::make_unique<CNoGlobalShortcut>();
}

} // namespace Platform
