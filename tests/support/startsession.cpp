#include "startsession.h"

#include "shell/startup.h"

namespace fixture {

StartSession::~StartSession()
{
    shell::Fin_Execution();
}

} // namespace fixture
