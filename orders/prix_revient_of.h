#pragma once
// The cost price of a closing's product: the value of the materials and of the labour
// shared over the quantity closed.

#include "platform/database.h"
#include "stock/article.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace orders {

// q of the component at its average cost raised by its cost coefficient (Null: 0).
double Valeur_Composant(const stock::Cout_Article &article, double q);
// The warning of a component gone from the article file, which adds nothing.
QString Avis_Composant_Disparu(const QString &codArt);

// The labour of the order's hours dated after `precedente` (none: every earlier hour)
// up to `jusquA` included. Throws db::Error.
double Main_Oeuvre_OF(const db::Database &plan, const QString &numOF, const QDate &precedente, const QDate &jusquA);

// Arrondi((L + M) / q, 2); never negative: below 0 the product's average cost `pmp`,
// which leaves that cost as it was.
double Cout_Unitaire(double materiaux, double mainOeuvre, double q, double pmp);

} // namespace orders
