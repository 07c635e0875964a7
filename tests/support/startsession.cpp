/*
 * The destructor's body runs before its base classes are destroyed.
 */
#include "startsession.h"

#include "shell/demarrage.h"

namespace fixture {

StartSession::~StartSession()
{
    shell::Fin_Execution();
}

} // namespace fixture
