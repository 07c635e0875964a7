/*
 * Holds the main menu as fixed data: one flat list of entries, tied together by name, and the
 * shortcut buttons that point into it. Three small helpers each fill an EntreeMenu for one kind of
 * row, and construireEntrees lines the rows up in display order. The public functions build their
 * list on first use and then hand out the same one for the rest of the process, so callers may
 * keep references and pointers to it.
 */
#include "shell/entrees_menu.h"

namespace shell {

namespace {

// A top-level menu has no parent and opens no window, so both stay empty; its own entries name it
// as their parent.
EntreeMenu menu(const char *nom, int index, const QString &legende)
{
    return {QString::fromLatin1(nom), legende, index, {}, {}, Ouverture::SousMenu, false};
}

// Separators carry names of their own, so Entree_Menu finds them too. Their index stays 0, as
// nothing is opened through them.
EntreeMenu separateur(const char *nom, const char *parent)
{
    return {QString::fromLatin1(nom), QStringLiteral("-"), 0, QString::fromLatin1(parent), {},
            Ouverture::Separateur, false};
}

EntreeMenu fenetre(const char *nom, int index, const QString &legende, const char *parent,
                   const char *fenetre, Ouverture ouverture, bool sablier = false)
{
    // The names go through fromLatin1 and must stay plain ASCII; the captions come in as QString
    // because they hold accented letters.
    return {QString::fromLatin1(nom), legende, index, QString::fromLatin1(parent),
            QString::fromLatin1(fenetre), ouverture, sablier};
}

QList<EntreeMenu> construireEntrees()
{
    const Ouverture modale = Ouverture::Modale;
    const Ouverture nonModale = Ouverture::NonModale;
    // The order of the rows is the order on screen, and the parent must match a menu's name
    // exactly. The index does not tell the place: M_PARAM has 3200 but sits under M_TABLES, and
    // several entries share 0, so only the name identifies an entry.
    return {
        menu("M_PLANN", 1000, QStringLiteral("&Planification          ")),
        separateur("M_SEPAR2", "M_PLANN"),
        fenetre("M_PLANN_PREV", 1100, QStringLiteral("&Simulation / lancement (standard)"), "M_PLANN", "FPLAN", nonModale),
        separateur("M_SEP9", "M_PLANN"),
        fenetre("M_PLANN_CHAR", 1200, QStringLiteral("Analyse des &charges"), "M_PLANN", "FCHAR", modale),

        menu("M_SUIVI", 2000, QStringLiteral("&Suivi de production     ")),
        separateur("M_SEPAR3", "M_SUIVI"),
        fenetre("M_LANC_ORFA", 2100, QStringLiteral("Gestion des &OF (standard)"), "M_SUIVI", "FORFA", nonModale, true),
        fenetre("M_LANC_EDIOF", 2200, QStringLiteral("&Edition en série des OF (standard)"), "M_SUIVI", "FIMPOF", modale),
        fenetre("M_LANC_EDISUIV", 2300, QStringLiteral("Edition des fiches &suiveuses (standard)"), "M_SUIVI", "FIMPSUIV", modale),
        fenetre("M_LANC_EDISERV", 2350, QStringLiteral("Liste à servir"), "M_SUIVI", "FIMPServ", modale),
        separateur("M_SEPAR8", "M_SUIVI"),
        fenetre("M_LANC_DIFCONS", 2400, QStringLiteral("&Bilan de production"), "M_SUIVI", "FDIFCONS", modale),
        fenetre("M_LANC_AVANC", 2500, QStringLiteral("Situation par &article"), "M_SUIVI", "Favanc", nonModale),
        separateur("M_SEPAR10", "M_SUIVI"),
        fenetre("M_ANAGAMMES", 0, QStringLiteral("Analyse des Gammes"), "M_SUIVI", "FANAGAMM", nonModale),
        fenetre("M_HISTO", 0, QStringLiteral("Historique des temps OF"), "M_SUIVI", "FIMPHTPS", nonModale),
        separateur("M_SEP20", "M_SUIVI"),
        fenetre("M_ACTMAT", 2600, QStringLiteral("Ac&tualisation des consommations"), "M_SUIVI", "FACTMAT", modale),
        fenetre("M_LANC_RECHMAT", 2700, QStringLiteral("Edition des en-&cours"), "M_SUIVI", "FRECHMAT", modale),

        menu("M_TABLES", 0, QStringLiteral("      &Tables")),
        fenetre("M_SECTION", 0, QStringLiteral("Tables des &Sections"), "M_TABLES", "FSEC", nonModale),
        fenetre("M_OPER", 0, QStringLiteral("Table des &Opérateurs"), "M_TABLES", "FOPE", nonModale),
        fenetre("M_CAL", 0, QStringLiteral("&Calendrier"), "M_TABLES", "FCAL", modale),
        separateur("M_SEPTAB0", "M_TABLES"),
        fenetre("M_GAMME", 0, QStringLiteral("Processus Opératoires (&Gammes)"), "M_TABLES", "FGAMM", nonModale),
        separateur("M_SEPAR5", "M_TABLES"),
        fenetre("M_PARAM", 3200, QStringLiteral("Gestion des &paramètres généraux"), "M_TABLES", "FPARPLAN", modale),

        menu("M_UTIL", 3000, QStringLiteral("      &Utilitaires")),
        separateur("M_SEPAR6", "M_UTIL"),
        fenetre("M_SECUR", 3100, QStringLiteral("&Sécurité"), "M_UTIL", "F_INIMDP", nonModale),
        fenetre("M_MACROS", 3300, QStringLiteral("&Créateur de macros"), "M_UTIL", "FMACRO", modale),
        separateur("M_SEPAR7", "M_UTIL"),

        fenetre("M_INFOS", 0, QStringLiteral("      I&nformations"), "", "F_EVOLUTION", modale),
        {QStringLiteral("M_QUIT"), QStringLiteral("           &Quitter"), 4000, {}, {}, Ouverture::Quitter, false},
    };
}

} // namespace

const QList<EntreeMenu> &Entrees_Menu()
{
    static const QList<EntreeMenu> entrees = construireEntrees();
    return entrees;
}

// Scans the list for an exact, case-sensitive match. The pointer aims into the static list, so the
// caller must not delete it.
const EntreeMenu *Entree_Menu(const QString &nom)
{
    for (const EntreeMenu &entree : Entrees_Menu())
        if (entree.nom == nom)
            return &entree;
    return nullptr;
}

const QList<BoutonRaccourci> &Boutons_Raccourci()
{
    // Each third value must be the name of an entry above. The index is held apart from that
    // entry's own number and cannot be derived from it: CMD_M_PLANN passes 1000 while M_PLANN_PREV
    // has 1100; the other two agree.
    static const QList<BoutonRaccourci> boutons = {
        {QStringLiteral("CMD_M_PLANN"), QStringLiteral("Plannification / lancement"),
         QStringLiteral("M_PLANN_PREV"), 1000},
        {QStringLiteral("CMD_M_LANC_ORFA"), QStringLiteral("Gestion des ordres de fabricatio"),
         QStringLiteral("M_LANC_ORFA"), 2100},
        {QStringLiteral("CMD_M_LANC_AVANC"), QStringLiteral("Avancement de la production par article"),
         QStringLiteral("M_LANC_AVANC"), 2500},
    };
    return boutons;
}

} // namespace shell
