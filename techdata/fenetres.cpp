#include "techdata/fenetres.h"

#include "platform/prompts.h"
#include "shell/registre_fenetres.h"
#include "techdata/fcal.h"
#include "techdata/fope.h"
#include "techdata/fparplan.h"
#include "techdata/fsec.h"

namespace techdata {

namespace {

// A window whose load fails (its table or the field rights unreadable) is not opened;
// the failure is shown instead.
template <typename Fenetre>
shell::FabriqueFenetre fabrique()
{
    return []() -> QWidget * {
        try {
            return new Fenetre;
        } catch (const db::Error &e) {
            ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
            return nullptr;
        }
    };
}

} // namespace

void Enregistrer_Fenetres()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_SECTION"), fabrique<FSEC>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_OPER"), fabrique<FOPE>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_CAL"), fabrique<FCAL>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_PARAM"), fabrique<FPARPLAN>());
}

} // namespace techdata
