#pragma once
// The log-in: profiles with four-letter passwords in TZPR, three tries, then the profile's
// menu rights from TZMN left as marks on the main menu's entries. Without any profile the
// program runs with the profile "*", which has every right.

#include "platform/database.h"
#include "shell/vue_etat.h"

#include <QString>
#include <functional>
#include <optional>

namespace users {

// The suffix of the profile tables (TZPR, TZMN, TZCH) for an application code: "2" for the
// sibling product that shares the planning data base (code 6), none for this program.
QString Suffixe_Profils(short codeAppli);

// The checks of the log-in window, without the window: one object per log-in.
class Connexion {
public:
    enum class Resultat {
        ProfilVide,       // nothing done: the focus goes to the profile
        MotDePasseVide,   // nothing done: the focus goes to the password
        PasQuatreLettres, // "4 lettres majuscules pour le mot de passe !", not a try
        Accepte,          // logged in: the session's profile, menu marks and Connexion_OK are set
        Incorrect,        // "Identification incorrecte", the next try begins
        Refuse,           // "Accès refusé" after the third wrong try: the log-in has failed
        DonneesIllisibles, // the data error shown; not a try: the same Enter may be tried again
    };

    // The session is the run's log-in, which an accepted try fills.
    Connexion(const db::Database &base, shell::EtatSession &session, const QString &suffixe = {});

    // Whether a profile of that name exists, letter case aside; nothing when the profiles
    // cannot be read, after the data error has been shown.
    std::optional<bool> profilExiste(const QString &profil) const;

    // One try with the profile and the password as typed (the password is upper-cased
    // here). Shows the messages of the result through the prompts. The log-in is granted
    // only when the password was found and the profile's menu rights were read; a profile
    // table that cannot be read is no wrong password: its data error is shown and the try
    // is not counted.
    Resultat essayer(const QString &profil, const QString &motDePasse);

    int essai() const { return m_essai; }  // the current try, 1 to 3
    // The try label after a failure: a blank, the new try number and "ème essai".
    QString libelleEssai() const;
    bool acceptee() const { return m_acceptee; }

private:
    bool motDePasseTrouve(const QString &profil, qint32 code) const; // throws db::Error
    void appliquerDroitsMenu(const QString &profil) const;           // throws db::Error

    db::Database m_base;
    shell::EtatSession &m_session;
    QString m_suffixe;
    int m_essai = 1;
    bool m_acceptee = false;
};

// Shows the log-in window modally for that log-in and returns when it is closed.
using FenetreConnexion = std::function<void(Connexion &)>;

// Whether the user may use the program. Called once by the start-up with the planning data
// base and the run's session, while no profile is current; codeAppli chooses the profile
// tables (Suffixe_Profils). With at least one profile the log-in window is shown; with
// none, the profile is "*". A data base that is not open, or profile table that cannot be
// read, shows "Controle du mot de passe impossible : Base de données inaccessible" and
// refuses.
bool Controle_MDP(const db::Database &base, shell::EtatSession &session, short codeAppli,
                  const FenetreConnexion &fenetre);

} // namespace users
