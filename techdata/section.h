#pragma once
// The sections (work centres) of the table TSEC of the planning data base: the look-up of
// one section, the source of the sections grid, the query of the section pick list and
// the rules of the grid's rows.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace techdata {

// The section's label, hourly cost and hourly sale rate; nothing when the section is
// unknown. Throws db::Error.
struct Section {
    QString code; // as stored
    QString libelle;
    db::Value coutHRevient;
    db::Value coutHVente;
};
std::optional<Section> Cherche_Section(const db::Database &plan, const QString &code);

// The code stored in the row of TSEC that the sections grid read under that rowid; empty
// when the row is gone. Throws db::Error.
QString Code_Section_Ligne(const db::Database &plan, qint64 rowid);

// "La section X est utilisée par la gamme de l'article A, indice I", translated, when a
// routing names the section (codes compared regardless of case); empty when none does.
// Throws db::Error.
QString Section_Utilisee(const db::Database &plan, const QString &code);

// Why the section stored under that rowid may not be deleted: a routing names it (the
// text of Section_Utilisee and a full stop); empty when it may go, or is gone already.
// The sections grid runs it inside the transaction of its delete, so that a routing saved
// meanwhile by another station cannot name the section deleted. Throws db::Error.
QString Refus_Suppression_Section(const db::Database &plan, qint64 rowid);

// Why the section stored under that rowid may not take that code: a routing names its
// stored code (the text of Section_Utilisee and " : son code ne peut pas être changé.");
// empty when the code is the stored one (regardless of case), when no routing names it,
// or when the row is gone. The sections grid runs it before the row is written and again
// inside the write's transaction, so that a routing saved meanwhile by another station
// cannot name a code gone. `stocke`, when given, receives the stored code judged from (empty
// when the row is gone): the code a refused change goes back to. Throws db::Error.
QString Refus_Changement_Code_Section(const db::Database &plan, qint64 rowid, const QString &code,
                                      QString *stocke = nullptr);

// The update check of a sections grid (bound to Requete_TSEC, its code in column 1): a
// row whose code cell was changed is written only when Refus_Changement_Code_Section lets
// it, asked inside the write's transaction. The grid must outlive the check.
template <class Grille>
auto Controle_Ecriture_Section(const db::Database &plan, const Grille &grille)
{
    return [plan, &grille](int row, qint64 rowid) {
        return grille.cellChanged(1, row) ? Refus_Changement_Code_Section(plan, rowid, grille.value(1, row)) : QString();
    };
}

// Every field of every section, in code order: the sections grid.
inline const QString Requete_TSEC = QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec");

// Code and label in code order: the section pick list.
inline const QString Requete_Liste_Sections =
    QStringLiteral("SELECT TSEC_CodSec, TSEC_LibSec FROM TSEC ORDER BY TSEC_CodSec");

// The section that the Delete key never removes and whose code cannot be changed.
inline const QString Section_Protegee = QStringLiteral("*");

// The columns of the sections grid that a new code fills with "0" when they are empty:
// cost and sale rates, capacity, largest share per order.
inline const QList<int> Colonnes_Zero_TSEC = {3, 4, 5, 6};

// Every section's day capacity and maximum load in percent, in code order; Null reads as
// 0. With its label, for the lists of overloads. Throws db::Error.
struct Capacite_Section {
    QString code;
    double capa = 0;
    double pcmax = 0;
    QString libelle;
};
QList<Capacite_Section> Capacites_Sections(const db::Database &plan);

} // namespace techdata
