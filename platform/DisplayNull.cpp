/*
 * Reports success without opening anything and leaves the caller's name untouched.
 */
#include "platform/Display.h"

namespace Platform {

bool CanOpenDisplay(QByteArray*)
{
    return true;
}

} // namespace Platform
