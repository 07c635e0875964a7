/*
 * Decides whether a date box may be left, testing in turn for an empty text, a readable date, an
 * open picker and finally the refusal.
 */
#include "forms/champdate.h"

#include "forms/date_saisie.h"
#include "forms/f_calendar.h"

#include <QLineEdit>

namespace forms {

bool Date_Quittee(QLineEdit *champ, const Regle_Date &regle)
{
    const QString texte = champ->text();
    // With refuseBlancs set, two spaces go on to the date reading and fail there, while a text of
    // no characters still passes.
    if (texte.isEmpty() || (!regle.refuseBlancs && texte.trimmed().isEmpty()))
        return true;
    if (const std::optional<QDate> jour = Date_Saisie(texte)) {
        champ->setText(Ecrire_Date(*jour));
        return true;
    }
    if (Calendrier_Est_Ouvert())
        return regle.sousCalendrier;
    if (regle.bip)
        ui::prompts().beep();
    if (regle.focusAvant)
        champ->setFocus();
    ui::prompts().message(regle.message, ui::Buttons::Ok, regle.icone);
    if (!regle.focusAvant)
        champ->setFocus();
    if (regle.vider)
        champ->clear();
    return false;
}

} // namespace forms
