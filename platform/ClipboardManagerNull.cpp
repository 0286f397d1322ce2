/*
 * Reports no clipboard manager, without asking any display server.
 */
#include "platform/ClipboardManager.h"

namespace Platform {

bool HasClipboardManager()
{
    return false;
}

} // namespace Platform
