/*
 * Works out what a profile may do in a window and with each of its controls. The window's level
 * comes from the menu marks left by the log-in, so it is meaningful only after that.
 * Lire_Droits_Champs reads the finer rights, Niveau_Controle combines one with the window's level,
 * and Mesure_Controle turns the result into an action.
 */
#include "users/droits.h"

#include "platform/prompts.h"
#include "shell/marquesmenu.h"

namespace users {

QString Entree_Des_Droits(const QString &cle, const QString &fenetre)
{
    static const QHash<QString, QString> alias = {
        {QStringLiteral("M_TECHN_SEC"), QStringLiteral("M_SECTION")},
        {QStringLiteral("M_TECHN_CAL"), QStringLiteral("M_CAL")},
        {QStringLiteral("M_TECHN_GAMM"), QStringLiteral("M_GAMME")},
    };
    const QString upper = cle.toUpper();
    // Must precede the alias lookup, which would send this key to M_GAMME whatever the window.
    if (upper == QLatin1String("M_TECHN_GAMM") && fenetre.compare(QLatin1String("FANAGAMM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("M_ANAGAMMES");
    return alias.value(upper, upper);
}

short Niveau_Fenetre(const QString &profil, const QString &cle, const QString &fenetre)
{
    // This profile has every right, so the marks are not consulted.
    if (profil == QLatin1String("*"))
        return Niveau_Complet;
    return shell::Marques_Menu().lectureSeule(Entree_Des_Droits(cle, fenetre)) ? Niveau_Lecture : Niveau_Complet;
}

QHash<QString, qint64> Lire_Droits_Champs(const db::Database &base, const QString &profil,
                                          const QString &fenetre, const QString &suffixe)
{
    QHash<QString, qint64> droits;
    db::Query q = base.query(QStringLiteral("SELECT TZCH_CHPNOM, TZCH_ACCES FROM TZCH%1 "
                                            "WHERE TZCH_PROFIL = ? AND TZCH_FRMNOM = ?")
                                 .arg(suffixe),
                             {profil, fenetre});
    while (q.next()) {
        const QString nom = q.value(0).toString().toUpper();
        // The first row read wins when names differ only in case. Keys are in capitals, and
        // lookups must be too.
        if (!droits.contains(nom))
            droits.insert(nom, q.value(1).toLong());
    }
    return droits;
}

short Niveau_Controle(short niveauFenetre, const qint64 *droit)
{
    if (!droit)
        return niveauFenetre;
    if (*droit < 0)
        return -1;
    // A control never gets more than its window: a right of 5 in a window of level 1 gives 1. The
    // minimum also keeps the result within a short.
    return short(qMin<qint64>(*droit, niveauFenetre));
}

Mesure Mesure_Controle(GenreDroit genre, short niveau, bool tagVide)
{
    // An empty tag exempts a control from hiding, and buttons and grids from the read-only
    // measures as well.
    if (niveau == Niveau_Invisible)
        return tagVide ? Mesure::Aucune : Mesure::Cacher;
    if (niveau != Niveau_Lecture)
        return Mesure::Aucune;
    switch (genre) {
    case GenreDroit::Texte:
        return Mesure::Verrouiller;
    case GenreDroit::Choix:
        return Mesure::Desactiver;
    case GenreDroit::Bouton:
        return tagVide ? Mesure::Aucune : Mesure::Desactiver;
    case GenreDroit::Grille:
        return tagVide ? Mesure::Aucune : Mesure::Verrouiller;
    case GenreDroit::Autre:
        break;
    }
    return Mesure::Aucune;
}

bool Ecriture_Permise(short niveau)
{
    return niveau >= Niveau_Complet;
}

bool Controle_Ecriture(short niveau)
{
    if (Ecriture_Permise(niveau))
        return true;
    ui::prompts().beep();
    return false;
}

} // namespace users
