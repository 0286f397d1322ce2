/*
 * Takes the key with passive grabs on the root window and turns the key presses they deliver into
 * Activated. Bind looks the key up in the server's keyboard map, adds the new grabs and gives up
 * the old ones only when all the new ones succeeded. Qt passes native events to nativeEventFilter,
 * which compares them with the stored key code, modifiers and root window. A key code of 0 means
 * that nothing is bound. Ungrab reads these fields to name the grabs, so it has to run before they
 * change.
 */
#include "platform/GlobalShortcut.h"
#include "platform/ShortcutKeys.h"
#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform {

namespace {

// xcb allocates replies and errors with malloc and leaves them to the caller, hence free and not
// delete.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

constexpr std::uint32_t kNumLockKeysym = 0xff7f;
// Mod2 is NumLock on every common keyboard map; the map is asked first all the same.
constexpr std::uint16_t kDefaultNumLockMask = XCB_MOD_MASK_2;
// The low eight bits of an event's state are Shift to Mod5; the bits above them tell pressed mouse
// buttons, which must not spoil the match.
constexpr std::uint16_t kModifierMask = 0x00ff;

/// The first key code whose unshifted or shifted symbol is the keysym; 0 for none.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends are included: key codes 8 to 255 give 248. X11 key codes start at 8, so the count
    // fits the request's single byte.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!reply)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKey = reply->keysyms_per_keycode;
    // The whole unshifted column is searched before the shifted one, so a key that gives the
    // symbol without Shift wins. The table has one row per key code: with 7 symbols per key, i = 2
    // and column 1 read symbols[15], for key code min_keycode + 2.
    const int columns = std::min(perKey, 2);
    for (int column = 0; column < columns; ++column) {
        for (int i = 0; i < count; ++i) {
            if (symbols[i * perKey + column] == keysym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
    }
    return 0;
}

std::uint16_t NumLockMask(xcb_connection_t* connection)
{
    const xcb_keycode_t numLock = KeycodeOf(connection, kNumLockKeysym);
    if (numLock == 0)
        return kDefaultNumLockMask;
    const Reply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply)
        return kDefaultNumLockMask;
    // Eight rows of perModifier key codes, in the order of the modifier bits. A match in row 4
    // gives 1 << 4 = 16, which is Mod2.
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (codes[modifier * perModifier + i] == numLock)
                return static_cast<std::uint16_t>(1u << modifier);
        }
    }
    return kDefaultNumLockMask;
}

/// X11: a passive grab of the key on the root window, once for each state of Caps Lock and
/// NumLock, since a grab matches the modifier state exactly.
class CGlobalShortcutX11 final : public CGlobalShortcut, public QAbstractNativeEventFilter
{
public:
    // The application object must exist before this one is made.
    CGlobalShortcutX11() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~CGlobalShortcutX11() override
    {
        // The application may already be gone when this object is destroyed late.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        Ungrab();
    }

    bool Offered() const override { return X11Connection() != nullptr; }
    bool NeedsKeyboardGrab() const override { return true; }

    void Bind(const QKeySequence& keys) override
    {
        xcb_connection_t* connection = X11Connection();
        if (!connection) {
            emit BindDone(EBind::NotOffered);
            return;
        }
        if (keys.isEmpty()) {
            Ungrab();
            m_keys = QKeySequence();
            emit BindDone(EBind::Bound);
            return;
        }
        // One test covers both failures: keys with no X11 form, and a symbol that no key of the
        // current map produces.
        const std::optional<SX11Key> key = X11KeyOf(keys);
        const xcb_keycode_t keycode = key ? KeycodeOf(connection, key->keysym) : 0;
        if (keycode == 0) {
            emit BindDone(EBind::Invalid);
            return;
        }
        // The grabs are already in place. Going on would grab the same combinations again, and the
        // Ungrab below would then release them.
        if (keycode == m_keycode && key->modifiers == m_modifiers) {
            m_keys = keys;
            emit BindDone(EBind::Bound);
            return;
        }
        const xcb_window_t root = X11RootWindow(connection);
        const std::uint16_t numLock = NumLockMask(connection);
        // With NumLock on Mod2 these are 0, 2, 16 and 18; for Ctrl (4) the grabs are made with 4,
        // 6, 20 and 22.
        const std::array<std::uint16_t, 4> locks{0, XCB_MOD_MASK_LOCK, numLock,
                                                 std::uint16_t(XCB_MOD_MASK_LOCK | numLock)};
        std::vector<std::uint16_t> grabbed;
        bool taken = false;
        for (std::uint16_t lock : locks) {
            const std::uint16_t modifiers = key->modifiers | lock;
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                connection, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Waits for the server's verdict on each grab. It refuses a combination another client
            // has grabbed; any error counts as taken.
            if (const Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
                error) {
                taken = true;
                break;
            }
            grabbed.push_back(modifiers);
        }
        if (taken) {
            // A key half ours would fire with some lock states only: none of it is kept.
            for (std::uint16_t modifiers : grabbed)
                xcb_ungrab_key(connection, keycode, root, modifiers);
            // Ungrab requests are only queued, so they are pushed out before the outcome is told.
            xcb_flush(connection);
            emit BindDone(EBind::Taken);
            return;
        }
        // The old key is given up only now, so the failures above leave it working. Ungrab also
        // zeroes the fields, so it must come before the assignments.
        Ungrab();
        m_keycode = keycode;
        m_modifiers = key->modifiers;
        m_lockMask = XCB_MOD_MASK_LOCK | numLock;
        m_grabbed = std::move(grabbed);
        m_root = root;
        m_keys = keys;
        emit BindDone(EBind::Bound);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_keycode == 0 || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client with SendEvent; it is masked off to get
        // the bare type.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        // The lock bits are taken out before comparing: Ctrl with NumLock on arrives as 20, and 20
        // & ~18 = 4, the stored modifiers.
        if (press->detail != m_keycode || press->event != m_root ||
            (press->state & kModifierMask & ~m_lockMask) != m_modifiers)
            return false;
        // After the filter: what the key starts may open windows and run event loops.
        QMetaObject::invokeMethod(
            this, [this] { emit Activated(); }, Qt::QueuedConnection);
        // Stops Qt from handling the press as ordinary input too.
        return true;
    }

private:
    void Ungrab()
    {
        // Without a connection no request is sent, but the fields are still reset.
        xcb_connection_t* connection = X11Connection();
        if (connection && m_keycode != 0) {
            for (std::uint16_t modifiers : m_grabbed)
                xcb_ungrab_key(connection, m_keycode, m_root, modifiers);
            xcb_flush(connection);
        }
        m_keycode = 0;
        m_modifiers = 0;
        m_grabbed.clear();
    }

    xcb_keycode_t m_keycode = 0;
    std::uint16_t m_modifiers = 0;
    std::uint16_t m_lockMask = XCB_MOD_MASK_LOCK;
    // The full modifier masks as grabbed, lock bits included: a grab is released only by the mask
    // it was made with.
    std::vector<std::uint16_t> m_grabbed;
    xcb_window_t m_root = 0;
};

} // namespace

std::unique_ptr<CGlobalShortcut> CreateX11GlobalShortcut()
{
    return std::make_unique<CGlobalShortcutX11>();
}

} // namespace Platform
