#pragma once
// The selection of the plan grid: the fields of the selection frame, and the condition on
// the plan lines that they make. The condition is built with bound values, so that a
// quote, "%" or "_" typed in a code is only a character of that code.

#include "platform/dbvalue.h"

#include <QString>
#include <optional>

namespace scheduling {

// Whether the conditions show the matching lines or hide them; Aucun when neither option
// of the pair is set (no condition then, only the zero-quantity mask).
enum class Mode_Selection { Aucun, NeVoirQue, Cacher };

// The fields of the selection frame, as typed. A field counts when its text, trimmed, is
// not empty; the value used is the text as typed.
struct Selection_Plan {
    Mode_Selection mode = Mode_Selection::NeVoirQue;
    QString articleDe;
    QString articleA; // the bound takes the codes that begin with it (a "z" is appended)
    QString niveauDe; // a number, either decimal separator
    QString niveauA;
    QString affaire;
    QString datLivr; // a date: only the lines to deliver before it
    bool masquerQteZero = false; // stays outside the negation of Cacher
};

// A condition on TPLA to put after "select * from TPLA ": empty, or "WHERE ..." with one
// "?" per value, in order.
struct Clause_Select {
    QString where;
    db::Values valeurs;

    // No condition in force: Sans_Selection of the planning window.
    bool Sans_Selection() const { return where.isEmpty(); }
};

// The clause, or why it cannot be made (a level that is no number, a date limit that is
// no date): then the message to show, "Proc. Calcul_Select : " and the reason, and the
// clause in force stays as it was.
struct Resultat_Select {
    std::optional<Clause_Select> clause;
    QString message;
};

Resultat_Select Calcul_Select(const Selection_Plan &selection);

// Job filter of the plan grid: the clause keeping, among its lines, those of one job,
// compared exactly.
Clause_Select Clause_Affaire(const Clause_Select &clause, const QString &affaire);

} // namespace scheduling
