/*
 * Merges two sources into one list of labour rows: the routing's operations come first, then the
 * hours booked per section are laid over them. The order matters, since the second pass searches
 * the rows the first one made.
 */
#include "orders/visu_mo.h"

#include "shell/valeurs.h"
#include "techdata/gamme.h"
#include "techdata/heures.h"
#include "techdata/section.h"

#include <QHash>

#include <algorithm>

namespace orders {

QList<Ligne_VisuMO> Detail_Main_Oeuvre(const db::Database &plan, const QString &numOF, const QString &codArt,
                                       const QString &varGam, const QString &qteAffichee)
{
    const double qte = shell::Val_Num(qteAffichee);
    QHash<QString, QString> libelles; // by code as the rows spell it: each section read once
    const auto libelle = [&](const QString &codSec) {
        auto it = libelles.constFind(codSec);
        if (it == libelles.cend()) {
            const std::optional<techdata::Section> s = techdata::Cherche_Section(plan, codSec);
            // An unknown section is kept as an empty label, so it is not looked up again.
            it = libelles.insert(codSec, s ? s->libelle : QString());
        }
        return *it;
    };
    QList<Ligne_VisuMO> lignes;
    // For 10 pieces at 0.5 per piece and a set-up of 1, the row shows 6.
    for (const techdata::OperationGamme &op : techdata::Charge_Gamme(plan, codArt, varGam))
        lignes.append({libelle(op.codSec), qte * op.tmpPie + op.tmpPrep, std::nullopt, op.codSec});
    for (const techdata::Heures_Section &h : techdata::Heures_Reelles_Par_Section(plan, numOF)) {
        const auto ligne = std::find_if(lignes.begin(), lignes.end(), [&](const Ligne_VisuMO &l) {
            return db::Database::compareText(l.codSec, h.codSec) == 0;
        });
        // Only the first matching row gets the hours, so a section with several operations does
        // not show them twice.
        if (ligne != lignes.end())
            ligne->tempsReleve = h.heures;
        else
            lignes.append({libelle(h.codSec), std::nullopt, h.heures, h.codSec});
    }
    return lignes;
}

} // namespace orders
