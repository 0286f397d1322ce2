#pragma once

namespace Platform {

/// True when a clipboard manager runs that takes over the clipboard when its owner exits
/// (an owner of the CLIPBOARD_MANAGER selection). False without X11.
bool HasClipboardManager();

} // namespace Platform
