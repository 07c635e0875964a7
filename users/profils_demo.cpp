/*
 * Seeds a data base with two profiles, each with one password and a right per menu entry, the
 * reader's being worked out from how the entry opens. One transaction covers the passwords and the
 * rights, so neither profile can be left half written.
 */
#include "users/profils_demo.h"

#include "shell/entrees_menu.h"
#include "users/mot_de_passe.h"

namespace users {

namespace {

void ajouterProfil(const db::Database &base, const QString &profil, const QString &motDePasse)
{
    base.execute(QStringLiteral("INSERT INTO TZPR (TZPR_PROFIL, TZPR_MDP, TZPR_NOTE) VALUES (?, ?, ?)"),
                 {profil, Code_MDP(motDePasse), QStringLiteral(" ")});
}

// The reader's right on an entry: nothing that writes outside a window's own read-only mode.
int accesLecteur(const shell::EntreeMenu &entree)
{
    // The names are tested before the kind of opening: an entry listed here gets 0 even when it
    // opens a window that would otherwise earn 1.
    static const QStringList cachees = {QStringLiteral("M_UTIL"), QStringLiteral("M_SECUR"),
                                        QStringLiteral("M_MACROS"), QStringLiteral("M_ACTMAT")};
    if (cachees.contains(entree.nom))
        return 0;
    if (entree.ouverture == shell::Ouverture::Modale || entree.ouverture == shell::Ouverture::NonModale)
        return 1;
    return 2;
}

} // namespace

// Only inserts: rows already stored under these two names are not cleared first.
void Ecrire_Profils_Demo(const db::Database &base)
{
    db::Transaction transaction(base);
    ajouterProfil(base, QStringLiteral("ADMIN"), QStringLiteral("ADMI"));
    ajouterProfil(base, QStringLiteral("LECTEUR"), QStringLiteral("LIRE"));
    const QString insertion =
        QStringLiteral("INSERT INTO TZMN (TZMN_PROFIL, TZMN_NOM, TZMN_ACCES) VALUES (?, ?, ?)");
    for (const shell::EntreeMenu &entree : shell::Entrees_Menu()) {
        if (entree.ouverture == shell::Ouverture::Separateur)
            continue;
        base.execute(insertion, {QStringLiteral("ADMIN"), entree.nom, 2});
        base.execute(insertion, {QStringLiteral("LECTEUR"), entree.nom, accesLecteur(entree)});
    }
    transaction.commit();
}

} // namespace users
