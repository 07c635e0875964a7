/*
 * Passes the key notation to keys::sendKeys and returns its result.
 */
#include "shell/envoi_touches.h"

#include "platform/keystrokes.h"

namespace shell {

bool Envoi_Touches(const QString &touches, bool)
{
    return keys::sendKeys(touches);
}

} // namespace shell
