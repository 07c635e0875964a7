#pragma once
// Administration of the profiles, without the window: creating and deleting profiles,
// their passwords, their rights on the menu entries and their field rights per window.
// Every write is one transaction, so a failure leaves the tables as they were; names,
// codes and rights always reach the data base as bound values. suffixe is the profile
// tables' suffix for the application code (users/connexion.h, Suffixe_Profils).

#include "platform/database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace users {

// The messages of the administration, translated where they are shown.
namespace msgprofil {
inline const QString Nom = QStringLiteral("Nom du profil");
inline const QString Creation = QStringLiteral("Création d'un profil: "); // + the error, untranslated
inline const QString Existe = QStringLiteral("Ce profil existe déjà !");
inline const QString TropLong = QStringLiteral("8 caractères au plus pour le nom du profil !");
inline const QString Reserve = QStringLiteral("Ce nom de profil est réservé !");
inline const QString Acces = QStringLiteral("Erreur d'accès aux profils");
inline const QString Suppression = QStringLiteral("Confirmez-vous la suppression du profil "); // + the name
inline const QString QuatreLettres = QStringLiteral("4 lettres majuscules pour le mot de passe !");
inline const QString DernierMdp = QStringLiteral("Il doit rester au moins 1 mot de passe pour ce profil !");
inline const QString Niveaux = QStringLiteral("0 : invisible,  1 : lecture seule,  2 : lecture/écriture");
} // namespace msgprofil

// The log-in window takes 8 characters of a profile name: a longer one could never log in.
inline constexpr int Longueur_Max_Profil = 8;
// The password a new profile gets.
inline const QString Mdp_Defaut = QStringLiteral("RUVO");

// ---- Profiles -----------------------------------------------------------------------------

// The profiles, one per name (letter case aside), in name order.
QStringList Liste_Profils(const db::Database &base, const QString &suffixe = {});
// Whether a profile of that name exists, letter case aside.
bool Profil_Existe(const db::Database &base, const QString &profil, const QString &suffixe = {});

// Why a name cannot be given to a new profile: the message (untranslated), or empty when
// it can. Checked before anything is written.
QString Refus_Nom_Profil(const db::Database &base, const QString &profil, const QString &suffixe = {});

// The menu entries that a profile has a right on: every entry but the separators, top-level
// menus included, in the menu's order.
QStringList Entrees_Avec_Droits();

// Creates the profile whole or not at all: the default password (code of RUVO, note of one
// blank) and a right of 2 on every entry of Entrees_Avec_Droits(), in place of any menu or
// field rights left over under that name. Throws db::Error, with nothing written, when the
// name is refused or a write fails.
void Creer_Profil(const db::Database &base, const QString &profil, const QString &suffixe = {});

// The new-profile button: asks the name; a refused one is told with its message and asked
// again, the box holding the text as typed. Creates the profile, and reports a failure with
// "Création d'un profil: " and the error. Returns the profile created, or empty when
// nothing was created (also on Cancel or an empty answer).
QString Nouveau_Profil(const db::Database &base, const QString &suffixe = {});

// Deletes the profile's passwords, menu rights and field rights, in one transaction.
void Supprimer_Profil(const db::Database &base, const QString &profil, const QString &suffixe = {});
// Asks "Confirmez-vous la suppression du profil " and the name; on Yes deletes it. Returns
// whether it was deleted; a failure is shown with its description.
bool Demande_Suppression_Profil(const db::Database &base, const QString &profil, const QString &suffixe = {});

// ---- Passwords ----------------------------------------------------------------------------

struct MotDePasse {
    QString clair; // Decode_MDP of the code
    qint64 code = 0;
    QString note;
};

// The profile's passwords, by code.
QList<MotDePasse> Lire_Mots_De_Passe(const db::Database &base, const QString &profil, const QString &suffixe = {});

// The code of a password as typed: the first four characters of its capitals; -1 when they
// are not four letters A to Z.
qint32 Code_Saisi(const QString &saisie);

// Writes a password of the profile: a new row when ancienCode is negative, else the row of
// ancienCode takes the new code and note. Throws db::Error (a password the profile already
// has is refused by the key) with nothing written.
void Ecrire_Mot_De_Passe(const db::Database &base, const QString &profil, qint64 ancienCode, qint64 code,
                         const QString &note, const QString &suffixe = {});

// Deletes one password of the profile, unless it is the last: then shows "Il doit rester au
// moins 1 mot de passe pour ce profil !" and returns false. Throws db::Error.
bool Supprimer_Mot_De_Passe(const db::Database &base, const QString &profil, qint64 code,
                            const QString &suffixe = {});

// ---- Menu rights --------------------------------------------------------------------------

struct DroitMenu {
    QString nom;       // TZMN_NOM
    QString libelle;   // the entry's caption, indented by 4 blanks per depth; empty when unknown
    int profondeur = 0; // 0 top-level menu, 1 its entries; 5 for a name no entry has
    int acces = 2;     // as stored
    int affiche = 2;   // as shown: 0 under a hidden entry
    bool grise = false; // under a hidden entry: greyed and not editable
};

// The depth of an entry in the menu: 0 for a top-level entry, 1 for the entries of a menu,
// 5 for a name that no entry bears.
int Profondeur_Entree(const QString &nom);

// The profile's menu rights in the menu's order (on which the indentation and the greying
// under a hidden entry rely), names that no entry bears last, with their captions translated.
QList<DroitMenu> Lire_Droits_Menu(const db::Database &base, const QString &profil, const QString &suffixe = {});

// Whether a typed access is one of "0", "1", "2".
bool Acces_Valide(const QString &saisie);

// The rows that a change of row `ligne` carries to: itself and the rows after it that lie
// deeper, down to the next entry of the same or a higher level.
QList<int> Lignes_Portee(const QList<DroitMenu> &droits, int ligne);

// Sets the access of an entry and of its sub-entries, in one transaction. Throws db::Error.
void Changer_Droit_Menu(const db::Database &base, const QString &profil, const QString &entree, int acces,
                        const QString &suffixe = {});

// ---- Field rights -------------------------------------------------------------------------

struct DroitChamp {
    QString tag;    // TZCH_CHPTAG: the control's display text
    int acces = 1;  // 0 invisible, 1 read-only
    QString nom;    // TZCH_CHPNOM
};

// The field rights of a profile on a window, by display text.
QList<DroitChamp> Lire_Droits_Champs_Fenetre(const db::Database &base, const QString &profil,
                                             const QString &fenetre, const QString &suffixe = {});

// Adds a read-only right on a control; nothing when the window already has a right with that
// display text or on that control. Returns whether a row was added. Throws db::Error.
bool Ajouter_Droit_Champ(const db::Database &base, const QString &profil, const QString &fenetre,
                         const DroitChamp &champ, const QString &suffixe = {});

// Sets the access of a control: 0 or 1 are stored, 2 (full access, which needs no row)
// deletes its row. Any other value is refused with a beep and "0 : invisible,  1 : lecture
// seule,  2 : lecture/écriture", and false is returned. Throws db::Error.
bool Changer_Droit_Champ(const db::Database &base, const QString &profil, const QString &fenetre,
                         const QString &controle, const QString &saisie, const QString &suffixe = {});

} // namespace users
