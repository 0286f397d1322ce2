// Used where the program is built without X11: every answer is "nothing".
#include "platform/DesktopWindows.h"

namespace Platform {

bool HasX11()
{
    return false;
}
WindowId ActiveWindow()
{
    return 0;
}
std::optional<QRect> WindowFrameRect(WindowId)
{
    return std::nullopt;
}
bool ActivateWindow(WindowId)
{
    return false;
}

} // namespace Platform
