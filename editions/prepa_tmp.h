#pragma once
// The print preparation of a manufacturing order: the work tables of BDLOC.MDB that the
// order sheet templates (prefix "IMPOF") read. TMP_IMPOFT holds one header row per order:
// the order, its job, job line and customer, its article, the titles and print flags of
// the parameters, its instructions. TMP_IMPOF holds its lines: zone 0 "Composition :",
// one per component line whose quantity is not 0, and zone 1 "Opérations :", one per
// routing operation of its article (every routing index; one empty line when it has no
// routing). Every line repeats the order's own fields, so that each prints alone. Values
// are copied as stored: the templates format them.

#include "platform/database.h"
#include "shell/vue_etat.h"

#include <QString>
#include <memory>

namespace editions {

// The data bases the preparation reads (planning, stock, common) and writes (the work
// data base). The common one is not open when the family has none: the job, job-line and
// customer fields then stay empty.
struct Bases_Edition {
    db::Database plan;
    db::Database stock;
    db::Database commune;
    db::Database locale;
};
// The data bases of the run's view; the common one only when it is configured.
Bases_Edition Bases_Edition_Vue(const shell::VueEtat &etat);

// Empties both work tables: each print run does so before its first order. Throws
// db::Error.
void Vide_Tables_OF(const db::Database &locale);

// What the orders of a run read alike, each read once for the run: the general
// parameters (TPAR), the stock parameters (TPARA; none without a stock data base), and
// the sections, jobs, job lines, customers, articles and routings as the orders meet
// them; and what the run prints by the parameters copied at start-up (parametres).
// While it lives, the family's files are read under one lock (taken here when the work
// data base has a connection of its own, else held by the run's unit of work): the run
// prints one state of them, and nothing may be asked of the user meanwhile.
class Lectures_Edition {
public:
    Lectures_Edition(const Bases_Edition &bases, const shell::EtatParametres &parametres); // throws db::Error
    ~Lectures_Edition();
    Lectures_Edition(const Lectures_Edition &) = delete;
    Lectures_Edition &operator=(const Lectures_Edition &) = delete;

    struct Impl;
    Impl &impl() { return *d; }

private:
    std::unique_ptr<Impl> d;
};

// Adds the order to the work tables, its header row numbered numLig, beside the orders
// already there: one implementation for the order window (one order) and the edition in
// series (each order of its run, in the run's transaction). All of it or nothing: on a
// failure (an engine error, the order gone, an order already in the run) the message
// "Prepa_TMP: " and what happened is shown, the tables stay as they were and false is
// returned.
bool Prepa_TMP(const Bases_Edition &bases, const shell::EtatParametres &parametres, const QString &numOF,
               qint32 numLig);
// The same within a run, with what it has read so far, inside the run's unit of work: a
// failure throws db::Error and shows nothing, so that the run tells it once it has rolled
// back (no message waits while the unit is open).
void Prepa_TMP(const Bases_Edition &bases, Lectures_Edition &lectures, const QString &numOF, qint32 numLig);

// The order window's print: both tables emptied, then the one order, numbered numLig;
// all of it or nothing, as Prepa_TMP.
bool Prepa_TMP_Seul(const Bases_Edition &bases, const shell::EtatParametres &parametres, const QString &numOF,
                    qint32 numLig);

} // namespace editions
