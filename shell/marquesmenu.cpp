/*
 * Holds the access marks in two hashes keyed by entry name. The log-in's rights enter through
 * appliquer, and the questions about an entry combine the marks with the order and parents given
 * by Entrees_Menu.
 */
#include "shell/marquesmenu.h"

#include "shell/entrees_menu.h"

namespace shell {

bool MarquesMenu::appliquer(const QString &nom, int acces)
{
    if (!Entree_Menu(nom))
        return false;
    // A right of 2 or more leaves no mark, yet the result is true. Marks only add up: a later,
    // wider right does not lift an earlier one, only effacer does.
    if (acces == 0)
        m_cachees.insert(nom, true);
    else if (acces < 2)
        m_tags.insert(nom, Marque_LectureSeule);
    return true;
}

bool MarquesMenu::cachee(const QString &nom) const
{
    return m_cachees.value(nom, false);
}

bool MarquesMenu::visible(const QString &nom) const
{
    const EntreeMenu *entree = Entree_Menu(nom);
    if (!entree || cachee(nom))
        return false;
    return entree->parent.isEmpty() || !cachee(entree->parent);
}

bool MarquesMenu::ligneSansGroupe(const QString &nom) const
{
    const QList<EntreeMenu> &entrees = Entrees_Menu();
    qsizetype i = 0;
    while (i < entrees.size() && entrees.at(i).nom != nom)
        ++i;
    if (i == entrees.size() || entrees.at(i).ouverture != Ouverture::Separateur)
        return false;
    const QString &menu = entrees.at(i).parent;
    bool groupe = false;
    // A line followed by two hidden entries and another line gives true; one visible entry gives
    // false, and so does a line directly followed by another, as groupe stays false.
    for (++i; i < entrees.size(); ++i) {
        const EntreeMenu &e = entrees.at(i);
        if (e.parent != menu)
            continue;
        if (e.ouverture == Ouverture::Separateur)
            break;
        if (!cachee(e.nom))
            return false;
        groupe = true;
    }
    return groupe;
}

QString MarquesMenu::tag(const QString &nom) const
{
    return m_tags.value(nom);
}

bool MarquesMenu::lectureSeule(const QString &cle) const
{
    // The hash keys are case-sensitive, so the table's own spelling is found first.
    const QString upper = cle.toUpper();
    for (const EntreeMenu &entree : Entrees_Menu())
        if (entree.nom.toUpper() == upper)
            return tag(entree.nom) == Marque_LectureSeule;
    return false;
}

void MarquesMenu::effacer()
{
    m_cachees.clear();
    m_tags.clear();
}

MarquesMenu &Marques_Menu()
{
    static MarquesMenu marques;
    return marques;
}

} // namespace shell
