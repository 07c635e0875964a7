#pragma once
// The pick list: the components still reserved of manufacturing orders, with their
// storage aisle and location, copied into TMP_IMPOF of the work data base and printed by
// the report "IMPSERV", grouped by the work station that needs them. Which orders: one
// finished product's order with the deeper-level orders just before it, one order, or the
// open orders for a station (optionally planned to start before a day).

#include "orders/listes_ordres.h"
#include "platform/database.h"
#include "tools/param_edition.h"

#include <QDate>
#include <QList>
#include <QString>

namespace editions {

enum class Choix_Servir { Aucun, Produit_Fini, OF, Poste };

// What keeps a component line: its article's aisle starting with alleeSel and not with
// alleeExcl, its code starting with codartSel; each used trimmed, empty asks nothing.
struct Filtres_Servir {
    QString alleeSel;
    QString alleeExcl;
    QString codartSel;
};

struct Demande_Servir {
    Choix_Servir choix = Choix_Servir::Aucun;
    QString numOF;     // the chosen order (finished product, order)
    int niveau = 0;    // the finished product's line level
    QString poste;     // station; empty: every station
    QDate avant;       // planned start strictly before; invalid: no limit
    Filtres_Servir filtres;
};

// The orders of a finished product, in print order: the chosen one, then the run of
// orders just before it in number order whose level is deeper than the reference level;
// nothing when the chosen order is not in the list.
QStringList Ordres_Produit_Fini(const QList<orders::Ordre_Ouvert> &parNumero, const QString &numOF, int niveau);

// The data bases: the planning connection with the stock file and the work file attached.
struct Bases_Servir {
    db::Database plan;
    db::Database locale;
};

// Empties TMP_IMPOF and adds the lines asked for, in one unit of work: all of them or, on
// a failure, the table as it was. The station option reads every open order's lines at
// once; the articles of all the lines are read together. Returns the lines added. Throws
// db::Error.
int Prepare_Liste_Servir(const Bases_Servir &bases, const Demande_Servir &demande);

// The title printed above the list: the choice's own text, then a piece for each filter
// as typed. articleChoisi is the finished product's article (empty when its order was not
// found), dateTexte the date as typed.
QString Titre_Servir(const Demande_Servir &demande, const QString &articleChoisi, const QString &dateTexte);

// The report record: the work file as table 1 and the title as "{@SELECTION}".
void Remplit_Edition_Servir(tools::Bloc_Edition &bloc, const QString &nomRpt, const QString &baseLocale,
                            const QString &titre, short mode);

} // namespace editions
