#include "app/stock_run.h"
#include "routes_poste.h"

#include "famillepostes.h"
#include "orders/cloture_multiple.h"
#include "orders/cloture_of.h"
#include "orders/enregistre_matiere.h"
#include "orders/ordre.h"
#include "orders/suppression_of.h"
#include "platform/gridmodel.h"
#include "platform/prompts.h"
#include "requirements/import_afs.h"
#include "requirements/lancement.h"
#include "requirements/simulation.h"
#include "shell/etat.h"
#include "stock/sortie.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"
#include "techdata/calendrier.h"
#include "techdata/gamme.h"
#include "techdata/section.h"

#include <QMap>

#include <functional>

namespace postes {

namespace {

const db::Database &Plan()
{
    return shell::Bases.Base_Plan;
}

// An exit of 4 as the stock window books it, the lot chosen when there are several.
// Writes made by hand in one save, as another program of the station would: an engine
// error told and the road refused.
Issue_Route En_Une_Unite(const db::Database &base, const std::function<void()> &ecrit)
{
    try {
        db::Transaction t(base);
        ecrit();
        t.commit();
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return {false, {}};
    }
    return {true, {}};
}

Issue_Route Sortie(const QString &article, const QStringList &choix)
{
    const auto choixLots = std::make_shared<fixture::ChoixLotsScripte>();
    choixLots->tape(choix);
    stock::Installer_Choix_Lots(choixLots);
    const stock::Contexte &stock = app::Stock_Run();
    stock::Bloc_Stock p(stock);
    p.Rs_Articles.seek(QStringLiteral("="), {article});
    p.CodArt = article;
    p.Qte = Qte_Sortie_Lot;
    p.DateMvt = Jour_Cloture;
    p.IMP1 = OF1;
    p.IMP2 = Imputation;
    const bool faite = stock::ST_OUTO(stock, p);
    stock::Installer_Choix_Lots(nullptr);
    return {faite, {}};
}

// L: its one lot takes the whole exit.
Issue_Route Sortie_Lot(const QString &)
{
    return Sortie(Article_Lots, {});
}

// M: the 4 are taken from lot 1, of the two shown.
Issue_Route Sortie_Lot_Choisi(const QString &)
{
    return Sortie(Article_Deux_Lots, {QString::number(Qte_Sortie_Lot), QStringLiteral("0")});
}

// The total closing of 000001 as its panel confirms it: every line consumed as needed.
Issue_Route Cloture(const QString &)
{
    orders::Saisie_Cloture s;
    s.numOF = OF1;
    if (const std::optional<orders::Ordre_Cloture> o = orders::Lit_Ordre_Cloture(Plan(), OF1))
        s.lu = o->lu(); // as the panel read it when it opened
    s.date = Jour_Cloture;
    s.q = Qte_OF1;
    s.type = orders::Type_Cloture::Totale;
    s.lignes = orders::Lignes_Matiere_OF(Plan(), OF1);
    for (const orders::Ligne_Matiere &l : s.lignes) {
        s.theoriques << l.qte;
        s.releves << l.qte;
        s.verrouillees << false;
    }
    const orders::Resultat_Cloture r = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s);
    return {r.issue == orders::Issue_Cloture::Faite, {}};
}

Issue_Route Cloture_Multiple(const QString &)
{
    const orders::Bilan_Cloture_Multiple b =
        orders::Cloture_Multiple(fixture::Bases_OF_Run(), {OF1, OF2}, {}, Jour_Cloture);
    QString detail = QStringLiteral("clos: ") + b.closes.join(u',');
    for (const orders::OF_Ecarte &e : b.ecartes)
        detail += QStringLiteral("; écarté ") + e.numOF + QStringLiteral(": ") + e.raison;
    return {!b.closes.isEmpty(), detail};
}

// An issue of 4 A on the line of 000001, typed in the grid and saved.
Issue_Route Enregistre(const QString &)
{
    QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(Plan(), OF1);
    for (orders::Ligne_Matiere &l : lignes) {
        l.qteOut += Qte_Sortie_Ligne;
        l.qteCons += Qte_Sortie_Ligne;
        l.qteRes = std::max(0.0, l.qteRes - Qte_Sortie_Ligne);
    }
    const orders::Enregistrement e =
        orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), {OF1, Jour_Cloture, Imputation, {}}, lignes);
    bool toutes = e.fait;
    QStringList sorties;
    for (const orders::Ligne_Enregistree &l : e.lignes) {
        toutes = toutes && l.etat == orders::Etat_Ligne::Enregistree;
        sorties << QStringLiteral("sorti %1 sur %2").arg(l.sortieFaite).arg(l.sortieDemandee);
    }
    return {toutes, sorties.join(QStringLiteral(", "))};
}

// The routings of the lines checked, then the launch, as the planning window runs them.
Issue_Route Lancement(const QString &)
{
    const shell::EtatBases &b = shell::Bases;
    const requirements::Bases_Lancement bases{b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale};
    QList<requirements::Ligne_Controlee> rangees;
    for (const scheduling::Ligne_Plan &l :
         scheduling::Lit_Lignes(b.Base_Plan, scheduling::Clause_Select(), scheduling::Ordre_Plan::Grille))
        rangees.append({l.codArt, l.varGam, l.niv});
    requirements::Resultat_Controle controle;
    try {
        controle = requirements::Controle_Gammes(bases, rangees, false);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return {false, {}};
    }
    if (controle.rang >= 0) {
        ui::msg(controle.message);
        return {false, {}};
    }
    requirements::Options_Lancement o;
    o.aujourdhui = Jour_Lancement;
    o.demandes.aujourdhui = Jour_Lancement;
    o.controle = std::move(controle.lu);
    const requirements::Resultat_Lancement r = requirements::Lance_Plan(bases, app::Stock_Run(), o);
    if (!r.echec.isEmpty())
        ui::msg(r.echec);
    return {r.echec.isEmpty(), QStringLiteral("%1 OF, %2 DA").arg(r.ordres).arg(r.demandes)};
}

// P marked made without an order of its own, its bill revised to 3 A in the same save: an
// order of P that shows the new bill was made once P was so marked.
Issue_Route Article_Sans_OF(const QString &)
{
    const db::Database &stock = shell::Bases.Base_Stock;
    return En_Une_Unite(stock, [&] {
        stock.execute(QStringLiteral("UPDATE TARTI SET TARTI_PasdOF = 1 WHERE TARTI_CODART = ?"), {Produit});
        stock.execute(QStringLiteral("UPDATE TLIEN SET TLIEN_QteUni = ? WHERE TLIEN_PERE = ?"), {Lien_Qte_Revise, Produit});
    });
}

// The routing of P deleted, all its operations in one save.
Issue_Route Gamme_Supprimee(const QString &)
{
    return En_Une_Unite(Plan(), [] {
        Plan().execute(QStringLiteral("DELETE FROM TGAM WHERE TGAM_CodArt = ?"), {Produit});
    });
}

// The job lines imported into the plan, as the planning window imports them.
Issue_Route Import(const QString &)
{
    const shell::EtatBases &b = shell::Bases;
    const requirements::Resultat_Import r =
        requirements::Import_AFS(b.Base_Plan, b.Base_Commune, b.Base_Stock, Jour_Lancement);
    for (const requirements::Message_Import &m : r.messages)
        ui::msg(m.texte);
    return {r.ecrit, {}};
}

// The scheduling run, at the earliest in infinite capacity from the launch's day, confirmed.
Issue_Route Planification(const QString &)
{
    const shell::EtatBases &b = shell::Bases;
    const requirements::Fin_Simulation fin = requirements::Cmd_Simu(
        {b.Base_Plan, b.Base_Stock, b.Base_Achat}, {scheduling::Type_Plan::AuPlusTot, scheduling::Capacite::Infinie},
        Jour_Lancement);
    return {fin == requirements::Fin_Simulation::Confirmee, {}};
}

// A new order for 2 P, exploded on its save.
Issue_Route Ordre_Creation(const QString &)
{
    orders::FicheOF fiche = orders::Nouvelle_Fiche_OF(Jour_Cloture);
    fiche.textes.insert(QStringLiteral("TOFA_CodArt"), Produit);
    fiche.textes.insert(QStringLiteral("TOFA_Varnom"), QStringLiteral("00"));
    fiche.textes.insert(QStringLiteral("TOFA_Qte"), QStringLiteral("2"));
    fiche.textes.insert(QStringLiteral("TOFA_DebPrev"), QStringLiteral("15/03/2024"));
    const orders::ResultatEnregistrement r = orders::Enregistre_OF(fixture::Bases_OF_Run(), fiche);
    if (!r.message.isEmpty())
        ui::msg(r.message);
    return {r.ecrit, fiche.numOF};
}

// 000001 read, its instructions changed to the station's name, saved.
Issue_Route Ordre_Modification(const QString &poste)
{
    std::optional<orders::FicheOF> fiche = orders::Lit_OF(Plan(), OF1);
    if (!fiche)
        return {false, QStringLiteral("OF absent")};
    fiche->textes.insert(QStringLiteral("TOFA_Instr"), poste);
    const orders::ResultatEnregistrement r = orders::Enregistre_OF(fixture::Bases_OF_Run(), *fiche);
    if (!r.message.isEmpty())
        ui::msg(r.message);
    return {r.ecrit, {}};
}

Issue_Route Suppression(const QString &)
{
    const orders::Suppression_OF s = orders::Supprime_OF(fixture::Bases_OF_Run(), {OF1, {}, Imputation, {}});
    for (const QString &m : s.messages)
        ui::msg(m);
    return {s.supprime, {}};
}

// The calendar extended up to the end of the calendar period, from the stored rates.
Issue_Route Calendrier(const QString &)
{
    try {
        const int jours = techdata::Etend_Calendrier(Plan(), Fin_Calendrier, techdata::Lire_Taux_Jours(Plan()),
                                                     Debut_Calendrier);
        return {true, QString::number(jours)};
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return {false, {}};
    }
}

// The routing of P read, an operation 20 in that section named after the station added, saved.
Issue_Route Gamme_Sur(const QString &poste, const QString &section)
{
    techdata::LectureGamme lecture;
    techdata::Gamme gamme = techdata::Charge_Gamme(Plan(), Produit, QStringLiteral("00"), &lecture);
    techdata::OperationGamme op;
    op.numOpe = 20;
    op.codSec = section;
    op.libOpe = poste;
    gamme << op;
    return {techdata::Enregistre_Gamme(techdata::Bases_Courantes(shell::Vue_Etat()), Produit, QStringLiteral("00"), gamme, &lecture), {}};
}

Issue_Route Gamme(const QString &poste)
{
    return Gamme_Sur(poste, QStringLiteral("S1"));
}

// The routing of P given an operation on the section that no routing named.
Issue_Route Gamme_Section_Libre(const QString &poste)
{
    return Gamme_Sur(poste, Section_Libre);
}

// That section deleted as the sections window deletes its row: refused before the question
// when a routing names it, else the grid's delete, whose check reads the routings again
// inside its transaction.
Issue_Route Suppression_Section(const QString &)
{
    const qint64 rowid =
        Plan().scalar(QStringLiteral("SELECT rowid FROM TSEC WHERE TSEC_CodSec = ?"), {Section_Libre}).toLong();
    if (const QString refus = techdata::Refus_Suppression_Section(Plan(), rowid); !refus.isEmpty()) {
        ui::msg(refus);
        return {false, {}};
    }
    grid::GridModel grille;
    grille.bind(std::make_shared<grid::RecordSource>(Plan(), techdata::Requete_TSEC));
    grille.setDeleteCheck([](qint64 ligne) { return techdata::Refus_Suppression_Section(Plan(), ligne); });
    int ligne = 1;
    while (ligne <= grille.maxRows() && grille.rowId(ligne) != rowid)
        ++ligne;
    try {
        grille.deleteRow(ligne, true);
    } catch (const grid::DeleteRefused &e) {
        ui::msg(e.description());
        return {false, {}};
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return {false, {}};
    }
    return {true, {}};
}

// That section given another code in the sections grid, as the window writes it: refused
// when its code cell is left if a routing names it, else the row's write, whose check reads
// the routings again inside its transaction.
Issue_Route Code_Section(const QString &)
{
    const qint64 rowid =
        Plan().scalar(QStringLiteral("SELECT rowid FROM TSEC WHERE TSEC_CodSec = ?"), {Section_Libre}).toLong();
    if (const QString refus = techdata::Refus_Changement_Code_Section(Plan(), rowid, Code_Nouveau); !refus.isEmpty()) {
        ui::msg(refus);
        return {false, {}};
    }
    grid::GridModel grille;
    grille.bind(std::make_shared<grid::RecordSource>(Plan(), techdata::Requete_TSEC));
    grille.setUpdateCheck(techdata::Controle_Ecriture_Section(Plan(), grille));
    int ligne = 1;
    while (ligne <= grille.maxRows() && grille.rowId(ligne) != rowid)
        ++ligne;
    try {
        grille.editText(1, ligne, Code_Nouveau);
        grille.writeRow(ligne);
    } catch (const grid::UpdateRefused &e) {
        ui::msg(e.description());
        return {false, {}};
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return {false, {}};
    }
    return {true, {}};
}

const QMap<QString, Route> &Routes()
{
    static const QMap<QString, Route> routes = {
        {QStringLiteral("sortie-lot"), Sortie_Lot},
        {QStringLiteral("sortie-lot-choisi"), Sortie_Lot_Choisi},
        {QStringLiteral("cloture"), Cloture},
        {QStringLiteral("cloture-multiple"), Cloture_Multiple},
        {QStringLiteral("enregistre"), Enregistre},
        {QStringLiteral("lancement"), Lancement},
        {QStringLiteral("import"), Import},
        {QStringLiteral("article-sans-of"), Article_Sans_OF},
        {QStringLiteral("gamme-supprimee"), Gamme_Supprimee},
        {QStringLiteral("planification"), Planification},
        {QStringLiteral("ordre-creation"), Ordre_Creation},
        {QStringLiteral("ordre-modification"), Ordre_Modification},
        {QStringLiteral("suppression"), Suppression},
        {QStringLiteral("calendrier"), Calendrier},
        {QStringLiteral("gamme"), Gamme},
        {QStringLiteral("gamme-section"), Gamme_Section_Libre},
        {QStringLiteral("suppression-section"), Suppression_Section},
        {QStringLiteral("code-section"), Code_Section},
    };
    return routes;
}

} // namespace

std::optional<Route> Route_Nommee(const QString &nom)
{
    const auto r = Routes().constFind(nom);
    if (r == Routes().cend())
        return std::nullopt;
    return *r;
}

QStringList Noms_Routes()
{
    return Routes().keys();
}

} // namespace postes
