#pragma once
// Fills a family folder written by createFamily with the data of a small machine shop:
// sections, operators, a two-year working calendar, articles with their families, bills
// of materials and routings, customers and jobs, manufacturing orders, stock with lots,
// places and the movements behind them, suppliers with tariffs and the translations of
// the menu and common messages.
// The same scale always gives the same rows: the generator draws from a fixed seed and
// dates from a fixed reference day, never from the clock.

#include "demo/familybuilder.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace demo {

// First day of the working calendar (a Monday), which runs 104 weeks from it.
inline QDate dateReference() { return QDate(2026, 1, 5); }
// The day the demo's history ends: orders were closed and hours recorded before it; the
// jobs are taken on and the open orders issued from it on.
inline QDate dateBascule() { return QDate(2026, 12, 1); }

// Most families keep their stock on one site (TSITE empty); a few on several.
enum class Sites { Un, Plusieurs };

// The closings enter the products at their average cost (TPAR_EntreeAuPDR off), or at the
// cost price they compute.
enum class EntreeProduits { AuPMP, AuPrixDeRevient };

// The plan (TPLA) is left empty, where the planner's road starts, or holds a ready plan
// (direct needs of the open job lines and of the made articles below their minimum
// stock, with their dependent lines down the bills of materials) for benchmarks and tests.
enum class Plan { Vide, Pret };

struct DemoResume {
    QMap<QString, int> lignes; // rows written per table, keyed "BASE.TABLE"
    int total() const;
    QString texte() const;     // a one-line summary
};

// Writes the demo rows into the family's data bases, one transaction per data base, so a
// failure leaves that data base as createFamily wrote it. scale (>= 1) multiplies the
// articles, bills of materials, routings, jobs, orders and stock, and the sections'
// capacities with them (the calendar keeps its length). Sites::Plusieurs adds two
// active sites and a closed one, and spreads the stock over the active ones. Throws db::Error.
DemoResume remplirFamille(const Family &family, int scale = 1, Sites sites = Sites::Un,
                          EntreeProduits entree = EntreeProduits::AuPMP, Plan plan = Plan::Vide);

} // namespace demo
