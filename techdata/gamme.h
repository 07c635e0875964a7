#pragma once
// Routings (TGAM of the planning data base): one row per operation of an article's
// routing under a routing index. Reading, checking and writing a whole routing, and
// blanking it. A routing is always written as one transaction: it is stored complete
// or not at all.

#include "platform/database.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace techdata {

// Operation numbers are 16-bit; the routing's own numbers start at 1.
inline constexpr int NumOpe_Min = 1;
inline constexpr int NumOpe_Max = 32767;

struct OperationGamme {
    int numOpe = 0;
    QString codSec;
    QString libOpe;
    double tmpPrep = 0;
    double tmpPie = 0;
    QString note;
    std::optional<double> dureeCycle; // none or 0: no cycle
    QString joursCycle;
    QString codFourn; // empty: done in house
    bool operator==(const OperationGamme &) const = default;
};
using Gamme = QList<OperationGamme>;

// The data bases a routing is checked against: the planning base (TGAM, TSEC), the stock
// base (TARTI) and the purchasing base (TFOU; not open when purchasing is not configured).
struct BasesGamme {
    db::Database plan;
    db::Database stock;
    db::Database achat;
};
// The family's data bases opened at start.
BasesGamme Bases_Courantes();

// The routing in ascending operation number. Throws db::Error.
Gamme Charge_Gamme(const db::Database &plan, const QString &article, const QString &indice);

// The number typed in an operation-number cell read as the routing reads it: "." as
// decimal separator, 0 when empty or not a number, rounded to a whole number.
double Valeur_Cellule(const QString &texte);

// Whether the whole number fits an operation number; otherwise the message shown.
bool NumOpe_Valide(double numero);
QString Message_NumOpe_Hors_Limites();

// Checks made before a routing is written; shows the first refusal and returns false.
//  - article and index filled;
//  - with two operations or more, the article exists and is not a flat rate ("FOR");
//  - every number within 1..32767 and used once;
//  - every section known in TSEC, times not negative, subcontractors known in TFOU
//    (when purchasing is configured).
bool Controle_Gamme(const BasesGamme &bases, const QString &article, const QString &indice, const Gamme &gamme);

// Checks, then replaces the stored routing of the article and index by these operations
// in one transaction, in ascending number. A data base failure is shown and leaves the
// stored routing as it was. Returns whether the routing was written.
bool Enregistre_Gamme(const BasesGamme &bases, const QString &article, const QString &indice,
                      const Gamme &gamme);

// Removes the routing of the article and index; the article's other indexes stay.
// Returns the rows removed. Throws db::Error.
int Efface_Gamme(const db::Database &plan, const QString &article, const QString &indice);

// The articles that have a routing under any index, their codes in capitals. Throws
// db::Error.
QSet<QString> Articles_Avec_Gamme(const db::Database &plan);

} // namespace techdata
