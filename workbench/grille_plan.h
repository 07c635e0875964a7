#pragma once
// The rules of the plan grid that do not need its widget: the columns, the colours of a
// row and its lateness marker, the checks made when the cursor leaves a typed row, the
// dependent rows that follow a direct need's priority and delivery date. The grid calls
// them for the rows it draws; nothing here is stored per cell.

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace workbench {

// Columns of the plan grid, by which the window's procedures address its cells.
namespace col_pla {
constexpr int Col_CodArt = 1;
constexpr int Col_VarNom = 2;
constexpr int Col_VarGam = 3;
constexpr int Col_Numaff = 4;
constexpr int Col_Qte = 5;
constexpr int Col_QteEco = 6;
constexpr int Col_DelaiComp = 7;
constexpr int Col_DebPrev = 8;
constexpr int Col_FinPrev = 9;
constexpr int Col_DatLivr = 10;
constexpr int Col_Niv = 11;
constexpr int Col_Prior = 12;
constexpr int Col_Detail = 13;
constexpr int Col_AffNumlig = 14;
constexpr int Col_Compteur = 15;
constexpr int Col_Orig = 16;
} // namespace col_pla

namespace couleur_pla {
inline const QColor Jaune_Clair(253, 253, 225); // direct needs
inline const QColor Blanc(255, 255, 255);
inline const QColor Jaune(255, 255, 0);          // the rows of the highlighted job
inline const QColor Bleu(0, 0, 255);
inline const QColor Rouge(255, 0, 0);
inline const QColor Magenta(255, 0, 255);
inline const QColor Gris_Clair(224, 224, 224);   // articles made without an order
} // namespace couleur_pla

// Whether a scheduled line is late: the line itself when it starts before today or ends
// on or after its delivery date, its components when today plus their delay (calendar
// days, rounded) falls after its start. A line with quantity 0, or not scheduled, or
// without a delivery date, is never late.
enum class Retard { Aucun, Ligne, Composants, Les_Deux };
struct Dates_Ligne {
    QDate datLivr, debPrev, finPrev;
    double delaiComp = 0;
    double qte = 0;
};
Retard Calcul_Retard(const Dates_Ligne &ligne, const QDate &aujourdhui);

// What the colours of a row depend on.
struct Etat_Ligne {
    int niv = 0;
    Dates_Ligne dates;
    bool pasdOF = false; // the article is made without an order of its own
};
// How a row looks; an invalid colour leaves the grid's own.
struct Aspect_Ligne {
    QColor fond;          // every cell of the row
    QColor fondDetail;    // the detail cell: its lateness marker
    QColor texteDetail;
    QColor texteDatLivr;
    bool prioriteVerrouillee = false; // a dependent row takes its direct need's priority
};
Aspect_Ligne Aspect_Ligne_Plan(const Etat_Ligne &ligne, const QDate &aujourdhui);

// The highlighted job: none until the cursor first moves in the grid; then empty (the
// identification cells white on every row) or the job whose rows are yellow there.
using Surlignage = std::optional<QString>;
// The background of one cell of a row whose job is numaff.
QColor Fond_Cellule(const Aspect_Ligne &aspect, int col, const QString &numaff, const Surlignage &surlignage);
// The highlighting after the cursor moved into column nc (-1: out of the grid, which
// keeps it as it was) of a row whose job is numaff.
Surlignage Surlignage_Apres(const Surlignage &avant, int nc, const QString &numaff);

// The cells of a row as the leave-row checks read them.
struct Saisie_Ligne {
    QString codArt, numaff, qte, datLivr, prior;
    int niv = 0;
};
// The first check a row with an article fails: its column and message; column 0 when
// the row may be left.
struct Controle_Ligne {
    int col = 0;
    QString message;
};
Controle_Ligne Controle_Ligne_Plan(const Saisie_Ligne &saisie);

// The dependent rows directly above row r, nearest first: the rows walking upwards while
// their level (niveau of the row) is not 0.
QList<int> Lignes_Dependantes(int r, const std::function<int(int row)> &niveau);

// A priority typed as a number, rounded to a whole number, halves to the even one.
int Priorite_Saisie(double valeur);

} // namespace workbench
