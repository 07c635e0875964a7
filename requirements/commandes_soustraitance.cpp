#include "requirements/commandes_soustraitance.h"

#include "purchase/commandes_achat.h"
#include "purchase/fournisseur.h"
#include "purchase/numero_commande.h"
#include "requirements/lignes_affaire.h"
#include "shell/traduction.h"
#include "techdata/gamme.h"
#include "techdata/section.h"

#include <algorithm>
#include <cmath>

namespace requirements {

namespace {

using shell::TRAD;

// The customer of the job; "STOCK" when the common data base is not open or the job has
// no header.
QString clientAffaire(const db::Database &commune, const QString &numaff)
{
    if (commune.isOpen())
        if (const std::optional<Champs_Affaire> affaire = Lit_Affaire(commune, numaff))
            return affaire->value(QStringLiteral("TAFS_CODCLI")).toString();
    return scheduling::Affaire_Stock;
}

// Today plus the cycle duration rounded to whole days; none without a duration.
QDate livraisonSouhaitee(const QDate &aujourdhui, const std::optional<double> &dureeCycle)
{
    if (!dureeCycle)
        return {};
    return aujourdhui.addDays(qint64(std::floor(*dureeCycle + 0.5)));
}

} // namespace

QString Texte_Commandes_ST_Creees(int nombre)
{
    return QString::number(nombre) + shell::TRAD(QStringLiteral(" Commandes de sous traitance créées"));
}

Resultat_Commandes_ST Cree_Commandes_ST(const Bases_Commandes_ST &bases, const scheduling::Ligne_Plan &ligne,
                                        const QString &site, const QDate &aujourdhui, const techdata::Gamme *gamme)
{
    if (!bases.achat.isOpen())
        return {};
    // A routing read in the caller's transaction without a subcontracted operation writes
    // nothing: no save point for it.
    const auto sousTraitee = [](const techdata::OperationGamme &op) { return !op.codFourn.trimmed().isEmpty(); };
    if (gamme && std::none_of(gamme->cbegin(), gamme->cend(), sousTraitee))
        return {};
    // Nested in the caller's transaction: a stop takes back this line's orders and numbers.
    db::Transaction travail(bases.achat);
    Resultat_Commandes_ST resultat;
    const techdata::Gamme lue = gamme ? techdata::Gamme() : techdata::Charge_Gamme(bases.plan, ligne.codArt, ligne.varGam);
    for (const techdata::OperationGamme &op : gamme ? *gamme : lue) {
        const QString codFourn = op.codFourn.trimmed();
        if (codFourn.isEmpty())
            continue;
        const purchase::Numero_Commande numero = purchase::Calcul_NumCmde(bases.achat, aujourdhui);
        if (numero.numero.isEmpty())
            return {0, numero.message};
        const std::optional<purchase::Conditions_Fournisseur> fournisseur =
            purchase::Lit_Conditions_Fournisseur(bases.achat, codFourn);
        if (!fournisseur)
            return {0, TRAD(QStringLiteral("Le fournisseur ")) + codFourn + TRAD(QStringLiteral(" n'existe plus !!!"))};
        const QString client = clientAffaire(bases.commune, ligne.numaff);
        const std::optional<techdata::Section> section = techdata::Cherche_Section(bases.plan, op.codSec);
        if (!section)
            return {0, TRAD(QStringLiteral("La section ")) + op.codSec + TRAD(QStringLiteral(" n'existe plus !!!"))};

        purchase::Commande_Achat commande;
        commande.numCmde = ligne.numaff + QLatin1Char('-') + numero.numero;
        // The counter comes round after 9999: an order of an earlier round may hold the number.
        if (purchase::Commande_Existe(bases.achat, commande.numCmde))
            return {0, TRAD(QStringLiteral("La commande ")) + commande.numCmde +
                           TRAD(QStringLiteral(" existe déjà : le compteur de l'année ")) +
                           QString::number(aujourdhui.year()) +
                           TRAD(QStringLiteral(" est à corriger dans les achats avant de relancer."))};
        commande.datCmde = aujourdhui;
        commande.numAff = ligne.numaff;
        commande.codFourn = codFourn;
        commande.datLivrSouh = livraisonSouhaitee(aujourdhui, op.dureeCycle);
        commande.codCli = client;
        commande.condPaie = fournisseur->condRegl;
        commande.modRegl = fournisseur->modRegl;
        commande.site = site;

        purchase::Ligne_Commande_Achat detail;
        detail.refFourn = ligne.codArt;
        detail.libArt = op.libOpe;
        detail.prixUnit = section->coutHVente.toDouble() * (op.tmpPrep + op.tmpPie * ligne.qte);
        detail.datCre = aujourdhui;
        purchase::Ajoute_Commande(bases.achat, commande, detail);
        ++resultat.creees;
    }
    travail.commit();
    return resultat;
}

} // namespace requirements
