#pragma once
// Rights of the current profile on a window: its level, from the read-only mark that the
// log-in left on its menu entry, and the field rights of TZCH on its controls. The rules
// are here without widgets; users/init_acces_controles.h applies them to a window.

#include "platform/database.h"

#include <QHash>
#include <QString>

namespace users {

enum : short {
    Niveau_Invisible = 0,
    Niveau_Lecture = 1, // read-only
    Niveau_Complet = 2, // read and write
};

// The menu entry whose mark gives a window's level, for a rights key and the window's name.
// The sections, calendar and routing windows pass keys of their own that name no entry;
// they follow the entries that open them, so that a read-only profile cannot change them
// either. The routing editor and the routing analysis share one key: each follows its own
// entry.
QString Entree_Des_Droits(const QString &cle, const QString &fenetre = {});

// The window's level for the profile logged in: 1 when the key's entry (compared in
// capitals) is marked read-only, else 2, also for a key that names no entry. Always 2 for
// the profile "*".
short Niveau_Fenetre(const QString &profil, const QString &cle, const QString &fenetre = {});

// The field rights of a profile on a window: TZCH_ACCES by control name in capitals; the
// first row of a name counts. Throws db::Error when the table cannot be read.
QHash<QString, qint64> Lire_Droits_Champs(const db::Database &base, const QString &profil,
                                          const QString &fenetre, const QString &suffixe = {});

// The level of one control: the window's, or its field right lowered to the window's level
// (a right above 2 acts as 2). A negative right gives -1: the control is left unchanged.
short Niveau_Controle(short niveauFenetre, const qint64 *droit);

// What a level does to a control, by kind.
enum class GenreDroit { Texte, Choix, Bouton, Grille, Autre }; // Choix: combo, check, option
enum class Mesure { Aucune, Cacher, Verrouiller, Desactiver };
Mesure Mesure_Controle(GenreDroit genre, short niveau, bool tagVide);

// Whether a window at that level may write. The windows' writing procedures ask it
// whatever reached them (button, key or macro): at read-only they beep and write nothing.
bool Ecriture_Permise(short niveau);
bool Controle_Ecriture(short niveau);

} // namespace users
