/*
 * Keeps the row of shortcut buttons as plain numbers and tells listeners when it changes. The load
 * and unload procedures at the end go through one shared row, and both turn a false return into a
 * message. A button's place is computed when it is shown, from the rightmost visible one, and
 * later shifted as buttons to its left are hidden.
 */
#include "shell/barreraccourcis.h"

#include "platform/prompts.h"
#include "shell/entrees_menu.h"
#include "shell/traduction.h"

namespace shell {

BarreRaccourcis::BarreRaccourcis()
{
    for (const BoutonRaccourci &b : Boutons_Raccourci())
        m_boutons.append({b.nom, 0, Largeur, false});
}

int BarreRaccourcis::indexOf(const QString &nom) const
{
    const QString upper = nom.toUpper();
    // Only the argument is upper-cased, so a stored name must already be in capitals to be found.
    for (int i = 0; i < m_boutons.size(); ++i)
        if (m_boutons[i].nom == upper)
            return i;
    return -1;
}

const BarreRaccourcis::Bouton *BarreRaccourcis::bouton(const QString &nom) const
{
    const int i = indexOf(nom);
    return i < 0 ? nullptr : &m_boutons[i];
}

bool BarreRaccourcis::allumer(const QString &nom)
{
    const int i = indexOf(nom);
    if (i < 0)
        return false;
    if (m_boutons[i].visible)
        return true;
    // Visible buttons start at 45 or more, so 0 is below them all. With one button at 45, the next
    // goes to 45 + 375 + 45 = 465.
    double rightmostLeft = 0;
    double rightmostWidth = 0;
    bool found = false;
    for (const Bouton &b : std::as_const(m_boutons)) {
        if (b.visible && b.left > rightmostLeft) {
            rightmostLeft = b.left;
            rightmostWidth = b.width;
            found = true;
        }
    }
    m_boutons[i].left = found ? rightmostLeft + rightmostWidth + Ecart : Ecart;
    m_boutons[i].visible = true;
    emit changee();
    return true;
}

bool BarreRaccourcis::eteindre(const QString &nom)
{
    const int i = indexOf(nom);
    if (i < 0)
        return false;
    if (!m_boutons[i].visible)
        return true;
    const double left = m_boutons[i].left;
    const double width = m_boutons[i].width;
    m_boutons[i].visible = false;
    // With buttons at 45, 465 and 885, hiding the second brings the third back by 420 to 465.
    for (Bouton &b : m_boutons)
        if (b.visible && b.left > left)
            b.left -= width + Ecart;
    emit changee();
    return true;
}

BarreRaccourcis &Barre_Raccourcis()
{
    static BarreRaccourcis barre;
    return barre;
}

void Allumer_Menu(const QString &nom)
{
    if (!Barre_Raccourcis().allumer(nom))
        ui::prompts().message(TRAD(QStringLiteral("Procédure Allumer_Menu : Nom de contrôle inconnu ")) + nom);
}

void Eteindre_Menu(const QString &nom)
{
    if (!Barre_Raccourcis().eteindre(nom))
        ui::prompts().message(TRAD(QStringLiteral("Procédure Eteindre_Menu : Nom de contrôle inconnu ")) + nom);
}

} // namespace shell
