#include "orders/cloture_multiple.h"

#include "orders/ecriture_cloture.h"
#include "orders/ordre.h"
#include "orders/prix_revient_of.h"
#include "platform/prompts.h"
#include "platform/unitgroup.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/mouvement.h"
#include "stock/ouvre_stock.h"

namespace orders {

using shell::TRAD;

QString Prepare_Cloture_OF(const QString &numOF, const QString &site, const QDate &aujourdhui, QStringList &avis,
                           Ecritures_Cloture &e)
{
    try {
        if (!stock::Stock.Ouverture_Complete && !stock::Ouvre_Stock())
            return TRAD("le stock n'a pu être ouvert");
        const std::optional<Ordre_Cloture> o = Lit_Ordre_Cloture(shell::Bases.Base_Plan, numOF);
        if (!o)
            return TRAD("il n'existe plus");
        if (o->etat == u"T")
            return TRAD("il est déjà clôturé en totalité");
        const double r = o->qte - o->qteReel;
        const QList<Ligne_Matiere> stockees = Lignes_Matiere_OF(shell::Bases.Base_Plan, numOF);

        e = Ecritures_Cloture();
        e.ordre = {numOF, aujourdhui, o->imputation, site};
        e.lu = o->lu();
        e.codArt = o->codArt;
        e.dateEntree = aujourdhui;
        e.qteReel = o->qteReel + r;
        e.cloture = aujourdhui;
        e.etat = QStringLiteral("T");
        e.clotureHeures = true;
        if (r != 0) {
            const std::optional<stock::Cout_Article> produit =
                stock::Cherche_Cout_Article(shell::Bases.Base_Stock, o->codArt);
            if (!produit)
                return TRAD("Erreur interne : l'article ") + o->codArt + TRAD(" n'existe plus !");
            e.pu = produit->pmp;
            e.allee = produit->allee;
            e.poste = produit->poste;
            if (shell::Parametres.Par_EntreeAuPDR && r > 0) {
                double m = stock::Valeur_Sorties_OF(shell::Bases.Base_Stock, numOF);
                for (const Ligne_Matiere &l : stockees) {
                    const std::optional<stock::Cout_Article> a =
                        stock::Cherche_Cout_Article(shell::Bases.Base_Stock, l.codArt);
                    if (a)
                        m += Valeur_Composant(*a, l.qte - l.qteOut);
                    else
                        avis << Avis_Composant_Disparu(l.codArt);
                }
                e.pu = Cout_Unitaire(m, Main_Oeuvre_OF(numOF, o->cloture, aujourdhui), r, produit->pmp);
            }
            e.entrees.append({o->imputation, r});
        }
        for (Ligne_Matiere l : stockees) {
            l.qteCons = l.qte;
            l.qteOut = l.qte;
            l.qteRes = 0;
            e.lignes.append(l);
        }
        return {};
    } catch (const db::Error &err) {
        return err.userMessage();
    }
}

QString Cloture_OF(const QString &numOF, const QString &site, const QDate &aujourdhui, QStringList &avis)
{
    Ecritures_Cloture e;
    if (const QString raison = Prepare_Cloture_OF(numOF, site, aujourdhui, avis, e); !raison.isEmpty())
        return raison;
    const Cloture_Ecrite c = Ecrit_Cloture(e);
    if (!c.faite)
        return c.messages.join(QStringLiteral(" "));
    avis << c.messages;
    return {};
}

Bilan_Cloture_Multiple Cloture_Multiple(const QStringList &coches, const QString &site, const QDate &aujourdhui,
                                        const std::function<void(int rang)> &avancement)
{
    Bilan_Cloture_Multiple b;
    if (coches.isEmpty()) {
        ui::msg(QStringLiteral("Aucun élément sélectionné ..."));
        return b;
    }
    if (ui::prompts().message(QStringLiteral("Clôturer les OFs sélectionnés ?"), ui::Buttons::OkCancel)
        != ui::Answer::Ok)
        return b;
    b.demandee = true;
    QStringList avis;
    QStringList enAttente; // closed in the open group, counted once it commits
    db::UnitGroup groupe(shell::Bases.Base_Plan, [&](const db::Error *echec) {
        if (!echec)
            b.closes << enAttente;
        for (const QString &numOF : std::as_const(enAttente))
            if (echec)
                b.ecartes.append({numOF, Cloture_Non_Faite(numOF, echec->userMessage())});
        enAttente.clear();
    });
    // Opened before the group: the opening attaches its files, which no transaction allows.
    if (!stock::Stock.Ouverture_Complete)
        stock::Ouvre_Stock();
    for (int rang = 0; rang < coches.size(); ++rang) {
        const QString &numOF = coches.at(rang);
        if (avancement)
            avancement(rang);
        if (groupe.full())
            groupe.commit();
        try {
            groupe.beginUnit();
        } catch (const db::Error &e) {
            // Another station held the files beyond the wait: the rest would wait as long.
            for (const QString &reste : coches.mid(rang))
                b.ecartes.append({reste, e.userMessage()});
            break;
        }
        // Read in the group, after the orders closed before it. A lot choice or a message
        // commits the group first: the order's unit is then a transaction of its own,
        // committed once it ends.
        const QString raison = Cloture_OF(numOF, site, aujourdhui, avis);
        if (raison.isEmpty())
            (groupe.isOpen() ? enAttente : b.closes) << numOF;
        else
            b.ecartes.append({numOF, raison});
    }
    groupe.commit();
    if (avancement)
        avancement(int(coches.size()));
    for (const QString &texte : std::as_const(avis))
        ui::msg(texte);
    // The usual words, then which orders were closed and why the others were not.
    QString fin = QStringLiteral("Les Ofs sélectionnés ont été clôturés ...");
    if (!b.closes.isEmpty())
        fin += QStringLiteral("\r\n") + TRAD("OF clôturés : ") + b.closes.join(QStringLiteral(", "));
    for (const OF_Ecarte &x : std::as_const(b.ecartes))
        fin += QStringLiteral("\r\n") + TRAD("OF n° ") + x.numOF + TRAD(" non clôturé : ") + x.raison;
    ui::msg(fin);
    return b;
}

} // namespace orders
