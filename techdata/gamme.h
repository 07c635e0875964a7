#pragma once
// Routings (TGAM of the planning data base): one row per operation of an article's
// routing under a routing index. Reading, checking and writing a whole routing, and
// blanking it. A routing is always written as one transaction: it is stored complete
// or not at all.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace grid {
class GridModel;
}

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
// The family's data bases opened at start; the purchasing base only when purchasing is
// configured.
BasesGamme Bases_Courantes();

// A routing as a window read it, for its save: the save writes only over the rows read.
// When another station has changed them since, nothing is written, the user is told
// and asked whether to reload the stored routing.
struct LectureGamme {
    db::RowVersion version; // the stored rows when read, or when this station last wrote them
    bool recharger = false; // a save found them changed and the user chose to reload them
};

// The routing in ascending operation number, and the version of its rows read with them
// when lecture is given. Throws db::Error.
Gamme Charge_Gamme(const db::Database &plan, const QString &article, const QString &indice,
                   LectureGamme *lecture = nullptr);

// The number typed in an operation-number cell read as the routing reads it: "." as
// decimal separator, 0 when empty or not a number, rounded to a whole number.
double Valeur_Cellule(const QString &texte);

// Whether the whole number fits an operation number; otherwise the message shown.
bool NumOpe_Valide(double numero);
QString Message_NumOpe_Hors_Limites();

// The greatest times that the grid's cells take: hours, and days of cycle.
inline constexpr double Temps_Max = 99999999;
inline constexpr double Cycle_Max = 99999999.99;

// Checks made before a routing is written; shows the first refusal and returns false.
//  - article filled, index not blank;
//  - with one operation or more, the article exists; with two or more, it is not a flat
//    rate ("FOR");
//  - every number within 1..32767 and used once;
//  - every section given known in TSEC (an operation may have none: it costs nothing),
//    times neither negative nor beyond the cells' range, subcontractors known in TFOU
//    (when purchasing is configured).
bool Controle_Gamme(const BasesGamme &bases, const QString &article, const QString &indice, const Gamme &gamme);

// Checks, then replaces the stored routing of the article and index by these operations
// in one transaction, in ascending number. With lecture, the stored rows must still be
// those it read: else nothing is written, the user is told that another station changed
// the routing and asked whether to reload it (lecture->recharger); once written, lecture
// holds the version of the rows written. A data base failure is shown and leaves the
// stored routing as it was. Returns whether the routing was written.
bool Enregistre_Gamme(const BasesGamme &bases, const QString &article, const QString &indice,
                      const Gamme &gamme, LectureGamme *lecture = nullptr);

// Columns of a routing grid, the same in the routing editor and the routing analysis.
namespace col {
constexpr int NumOpe = 1, CodSec = 2, LibOpe = 3, TmpPrep = 4, TmpPie = 5, Note = 6, DureeCycle = 7,
              JoursCycle = 8, CodFourn = 9, CodArt = 10, VarGam = 11;
}

// The operations of a routing grid as the save writes them: empty rows left out.
Gamme Gamme_Grille(const grid::GridModel &grille);

// The save of a routing grid: a last row without operation number (the row offered for
// entry) leaves the grid, the others are checked and written as the routing of the
// article and index (Enregistre_Gamme, over the rows of lecture when given), and once
// written the grid holds no unsaved change. Returns whether the routing was written.
bool Enregistre_Grille(const BasesGamme &bases, grid::GridModel &grille, const QString &article,
                       const QString &indice, LectureGamme *lecture = nullptr);

// Removes the routing of the article and index; the article's other indexes stay.
// Returns the rows removed. Throws db::Error.
int Efface_Gamme(const db::Database &plan, const QString &article, const QString &indice);

// The section's label and hourly cost; nothing when the section is unknown.
struct Section {
    QString code; // as stored
    QString libelle;
    db::Value coutHRevient;
};
std::optional<Section> Cherche_Section(const db::Database &plan, const QString &code);

// The article's label and sub-type; nothing when unknown.
struct Article {
    QString code;
    QString libelle;
    QString sousType;
};
std::optional<Article> Cherche_Article_Stock(const db::Database &stock, const QString &code);

// Whether the supplier exists in TFOU.
bool Fournisseur_Connu(const db::Database &achat, const QString &code);

} // namespace techdata
