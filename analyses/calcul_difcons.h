#pragma once
// The profitability computation: for each manufacturing order of a selection, what it
// was planned to consume against what it consumed, materials ("A" rows, per component)
// and labour hours ("H" rows, per section), as quantities and values, written into the
// work table TMP_DIFCONS of the work data base, which the profitability reports read.

#include "platform/database.h"

#include <QDate>

namespace analyses {

// A complete SELECT on TOFA with its bound values; its description names it for the user.
struct Selection_OF {
    QString sql;
    db::Values valeurs;
    QString description;
};

// Where the planned materials come from: the product's bill of materials (index "00",
// links valid on the reference day) or the order's own component lines.
enum class Mode_Matiere { Nomenclature, LignesOF };
// Where the planned hours come from: the product's routing (every index) or the hours
// planned on the order at its launch.
enum class Mode_Heures { Gamme, Planifie };

struct Options_DifCons {
    Mode_Matiere matiere = Mode_Matiere::LignesOF;
    Mode_Heures heures = Mode_Heures::Planifie;
    bool nonClotures = false;       // "OF non cloturés": movements and hours without a date bound
    bool ignoreDateCloture = false; // the movements without a date bound
    short nbrDec = 3;               // decimals of quantities and values (Par_NbrDec)
};

struct Bases_DifCons {
    db::Database plan;
    db::Database stock;
    db::Database locale;
};

// Empties TMP_DIFCONS and fills it for the orders of the selection; returns how many
// orders it holds (0: none, the table then stays empty). The reference day of an order
// is its last closing, or `aujourdhui` while it has none. An order of quantity 0 has its
// prorated planned quantities and values at 0. All of it or nothing: the table is
// written in one transaction, and a failure leaves it as it was. Throws db::Error.
int Calcul_DifCons(const Bases_DifCons &bases, const Selection_OF &selection, const Options_DifCons &options,
                   const QDate &aujourdhui = QDate::currentDate());

} // namespace analyses
