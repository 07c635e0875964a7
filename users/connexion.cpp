#include "users/connexion.h"

#include "platform/dberror.h"
#include "platform/prompts.h"
#include "shell/marquesmenu.h"
#include "shell/traduction.h"
#include "users/mot_de_passe.h"
#include "users/profils.h"

#include <QList>
#include <QPair>

namespace users {

using shell::TRAD;

QString Suffixe_Profils(short codeAppli)
{
    return codeAppli == 6 ? QStringLiteral("2") : QString();
}

Connexion::Connexion(const db::Database &base, shell::EtatSession &session, const QString &suffixe)
    : m_base(base), m_session(session), m_suffixe(suffixe)
{
}

// Profile names compare as the profile administration compares them: by the text
// order of the data base (its NOCASE columns), so that a name the administration calls
// new or existing is the same one here.
std::optional<bool> Connexion::profilExiste(const QString &profil) const
{
    try {
        return Profil_Existe(m_base, profil, m_suffixe);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return std::nullopt;
    }
}

bool Connexion::motDePasseTrouve(const QString &profil, qint32 code) const
{
    return m_base.scalar(QStringLiteral("SELECT COUNT(*) FROM TZPR%1 WHERE TZPR_PROFIL = ? AND TZPR_MDP = ?")
                             .arg(m_suffixe),
                         {profil, code})
               .toLong()
        > 0;
}

// Reads the profile's restricted entries, then marks the menu: nothing is marked when the
// rights cannot all be read (db::Error thrown).
void Connexion::appliquerDroitsMenu(const QString &profil) const
{
    QList<QPair<QString, qint64>> droits;
    db::Query q = m_base.query(QStringLiteral("SELECT TZMN_NOM, TZMN_ACCES FROM TZMN%1 "
                                              "WHERE TZMN_PROFIL = ? AND TZMN_ACCES < 2")
                                   .arg(m_suffixe),
                               {profil});
    while (q.next())
        droits.append({q.value(0).toString(), q.value(1).toLong()});
    shell::MarquesMenu &marques = shell::Marques_Menu();
    marques.effacer();
    for (const auto &[nom, acces] : droits)
        marques.appliquer(nom, int(acces));
}

Connexion::Resultat Connexion::essayer(const QString &profil, const QString &motDePasse)
{
    if (profil.trimmed().isEmpty())
        return Resultat::ProfilVide;
    if (motDePasse.trimmed().isEmpty())
        return Resultat::MotDePasseVide;
    const qint32 code = Code_MDP(motDePasse.toUpper());
    if (code == -1) {
        ui::prompts().message(TRAD(QStringLiteral("4 lettres majuscules pour le mot de passe !")));
        return Resultat::PasQuatreLettres;
    }
    try {
        if (motDePasseTrouve(profil, code)) {
            appliquerDroitsMenu(profil);
            m_session.Profil_Courant = profil;
            m_session.Connexion_OK = true;
            m_acceptee = true;
            return Resultat::Accepte;
        }
    } catch (const db::Error &e) {
        // Told as it is: a busy or damaged table says nothing of the password typed.
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return Resultat::DonneesIllisibles;
    }
    if (m_essai > 2) {
        ui::prompts().message(TRAD(QStringLiteral("Accès refusé")));
        return Resultat::Refuse;
    }
    ui::prompts().message(TRAD(QStringLiteral("Identification incorrecte")));
    ++m_essai;
    return Resultat::Incorrect;
}

QString Connexion::libelleEssai() const
{
    if (m_essai < 2)
        return {};
    return QStringLiteral(" %1ème essai").arg(m_essai);
}

bool Controle_MDP(const db::Database &base, shell::EtatSession &session, short codeAppli,
                  const FenetreConnexion &fenetre)
{
    session.Connexion_OK = false;
    const QString impossible =
        QStringLiteral("Controle du mot de passe impossible : Base de données inaccessible");
    if (!base.isOpen()) {
        ui::prompts().message(TRAD(impossible));
        return false;
    }
    if (!session.Profil_Courant.isEmpty())
        return session.Connexion_OK;

    const QString suffixe = Suffixe_Profils(codeAppli);
    qint64 profils = 0;
    try {
        profils = base.scalar(QStringLiteral("SELECT COUNT(*) FROM TZPR%1").arg(suffixe)).toLong();
    } catch (const db::Error &) {
        // Without a readable profile table nobody can be told to have every right.
        ui::prompts().message(TRAD(impossible));
        return false;
    }
    if (profils > 0) {
        Connexion connexion(base, session, suffixe);
        if (fenetre)
            fenetre(connexion);
    } else {
        shell::Marques_Menu().effacer();
        session.Profil_Courant = QStringLiteral("*");
        session.Connexion_OK = true;
    }
    return session.Connexion_OK;
}

} // namespace users
