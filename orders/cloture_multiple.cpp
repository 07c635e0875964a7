#include "orders/cloture_multiple.h"

#include "orders/ecriture_cloture.h"
#include "orders/enregistre_matiere.h"
#include "orders/ordre.h"
#include "orders/prix_revient_of.h"
#include "platform/prompts.h"
#include "platform/unitgroup.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/mouvement.h"
#include "stock/prises_lots.h"
#include "stock/quantites.h"
#include "stock/sortie.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace orders {

using shell::TRAD;

namespace {

// The article's cost, read or taken from `lectures` where read already.
std::optional<stock::Cout_Article> Cout_Lu(const Bases_OF &bases, const QString &codArt, stock::Lectures_Stock *lectures)
{
    if (!lectures || !lectures->actives())
        return stock::Cherche_Cout_Article(bases.stock, codArt);
    const auto lu = lectures->couts.constFind(codArt);
    if (lu != lectures->couts.cend())
        return *lu;
    // Its place, which a product's entries read next (stock::Ligne_Entree), comes with its
    // cost: one read of its row.
    const std::optional<stock::Cout_Place_Article> article = stock::Cherche_Cout_Place_Article(bases.stock, codArt);
    lectures->placesArticles.insert(codArt, article ? std::optional(article->place) : std::nullopt);
    return lectures->couts[codArt] = article ? std::optional(article->cout) : std::nullopt;
}

// The product's cost and place in stock, read for its entries; nothing when it is gone.
std::optional<stock::Cout_Article> Cout_Produit(const Bases_OF &bases, Ecritures_Cloture &e,
                                               stock::Lectures_Stock *lectures = nullptr)
{
    std::optional<stock::Cout_Article> produit = Cout_Lu(bases, e.codArt, lectures);
    if (produit) {
        e.pu = produit->pmp;
        e.allee = produit->allee;
        e.poste = produit->poste;
    }
    return produit;
}

// The product's cost and place read again inside the unit on the stock's article cursor,
// left on its row for its first entry, which writes it: the row is read once.
bool Produit_Sur_Curseur(const Bases_OF &bases, Ecritures_Cloture &e)
{
    db::TableCursor art = stock::Curseurs_Contexte(bases.contexte).Articles; // shares the context's position
    art.seek(QStringLiteral("="), {e.codArt});
    if (art.noMatch())
        return false;
    e.pu = art.field(QStringLiteral("TARTI_PMP")).toDouble();
    e.allee = art.field(QStringLiteral("TARTI_Allee")).toString();
    e.poste = art.field(QStringLiteral("TARTI_Poste")).toString();
    e.produitLu = true;
    return true;
}

QString Produit_Disparu(const Ecritures_Cloture &e)
{
    return TRAD("Erreur interne : l'article ") + e.codArt + TRAD(" n'existe plus !");
}

} // namespace

QString Prepare_Cloture_OF(const Bases_OF &bases, const QString &numOF, const QString &site, const QDate &aujourdhui,
                           QStringList &avis, Ecritures_Cloture &e, stock::Lectures_Stock *lectures)
{
    try {
        if (!bases.Ouvre_Stock())
            return TRAD("le stock n'a pu être ouvert");
        const std::optional<Ordre_Cloture> o = Lit_Ordre_Cloture(bases.plan, numOF);
        if (!o)
            return TRAD("il n'existe plus");
        if (o->etat == u"T")
            return TRAD("il est déjà clôturé en totalité");
        // Sums and differences of stored quantities come back to their decimals: no binary
        // tail reaches the file, nor a residue of one makes an entry.
        const double r = stock::Qte_Nette(o->qte - o->qteReel);
        const QList<Ligne_Matiere> stockees = Lignes_Matiere_OF(bases.plan, numOF);

        e = Ecritures_Cloture();
        e.ordre = {numOF, aujourdhui, o->imputation, site};
        e.lu = o->lu();
        e.codArt = o->codArt;
        e.dateEntree = aujourdhui;
        e.qteReel = stock::Qte_Nette(o->qteReel + r);
        e.cloture = aujourdhui;
        e.etat = QStringLiteral("T");
        e.clotureHeures = true;
        if (r != 0) {
            const std::optional<stock::Cout_Article> produit = Cout_Produit(bases, e, lectures);
            if (!produit)
                return Produit_Disparu(e);
            if (bases.parametres.Par_EntreeAuPDR && r > 0) {
                double m = stock::Valeur_Sorties_OF(bases.stock, numOF);
                for (const Ligne_Matiere &l : stockees) {
                    const std::optional<stock::Cout_Article> a = Cout_Lu(bases, l.codArt, lectures);
                    if (a)
                        m += Valeur_Composant(*a, l.qte - l.qteOut);
                    else
                        avis << Avis_Composant_Disparu(l.codArt);
                }
                e.pu = Cout_Unitaire(m, Main_Oeuvre_OF(bases.plan, numOF, o->cloture, aujourdhui), r, produit->pmp);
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

QString Cloture_OF(const Bases_OF &bases, const QString &numOF, const QString &site, const QDate &aujourdhui,
                   QStringList &avis)
{
    Ecritures_Cloture e;
    if (const QString raison = Prepare_Cloture_OF(bases, numOF, site, aujourdhui, avis, e); !raison.isEmpty())
        return raison;
    const Cloture_Ecrite c = Ecrit_Cloture(bases, e);
    if (!c.faite)
        return c.messages.join(QStringLiteral(" "));
    avis << c.messages;
    return {};
}

namespace {

// The engine's count of the commits that other connections made to the plan's file:
// unchanged, nobody else wrote the order and its lines since it was read.
qint64 Version_Plan(const Bases_OF &bases)
{
    return bases.plan.commitsByOthers();
}

// An order of the batch as its lot choices were settled, before its group opened.
struct OF_Prepare {
    QString numOF;
    QString raison; // why it is not to be closed, read then; empty otherwise
    QList<Ligne_Matiere> lignes; // its component lines, as the choices were made for them
    Choix_Lots_Lignes choix;
    stock::Prises_Lots prises; // what its choices take
    // Its writes as prepared, taken by its unit while the plan is as it was read then
    // (`version`, read before the order); none: its unit reads it again.
    std::optional<Ecritures_Cloture> ecritures;
    qint64 version = -1;
};

// The closing's product entries, for the issues of the batch after it: noted in the
// ledgers when the stock tells where the issues will find them; otherwise the product is
// one of `entres`, which no listing before them can show. The product's place is taken
// from `lectures` when read there already.
void Note_Entrees(const stock::Contexte &stock, const Ecritures_Cloture &e, stock::Prises_Lots &prises,
                  stock::Prises_Lots &siennes, QSet<QString> &entres, stock::Lectures_Stock *lectures)
{
    for (const Entree_Produit &entree : e.entrees) {
        stock::Bloc_Stock p(stock);
        p.CodArt = e.codArt;
        p.Qte = entree.qte;
        p.Site = stock.Parametres.Multi_Site ? e.ordre.site : QStringLiteral("");
        p.Allee = e.allee;
        p.Poste = e.poste;
        const std::optional<qint64> ligne = stock::Ligne_Entree(stock, p, lectures);
        if (!ligne) {
            entres << e.codArt.toCaseFolded();
            continue;
        }
        prises.entre(e.codArt, *ligne, entree.qte);
        siennes.entre(e.codArt, *ligne, entree.qte);
    }
}

// The components whose stock the closing puts back.
QSet<QString> Articles_Rendus(const Ecritures_Cloture &e)
{
    QSet<QString> articles;
    for (const Ligne_Matiere &l : e.lignes)
        if (l.lu && l.qteOut < (*l.lu)[2])
            articles << l.codArt.toCaseFolded();
    return articles;
}

bool Prend_Dans(const Ecritures_Cloture &e, const QSet<QString> &articles)
{
    // Mostly none: no code is folded then.
    return !articles.isEmpty()
        && std::any_of(e.lignes.cbegin(), e.lignes.cend(),
                       [&](const Ligne_Matiere &l) { return articles.contains(l.codArt.toCaseFolded()); });
}

// The next orders read, and every lot choice of theirs asked, while no group is open: each
// choice lists the lots less what the orders before it in the batch chose, and with what
// they enter where the stock can tell the line. A component that an order before it
// enters in a line of its own (a lot, a place row) is listed inside the unit, after that
// entry, when the listing will ask nothing then; otherwise, or when an order before it
// gives the component back, the batch ends before it, and its choice waits for the stock
// written.
QList<OF_Prepare> Prepare_Suivants(const Bases_OF &bases, const QStringList &numeros, const QString &site,
                                   const QDate &aujourdhui)
{
    QList<OF_Prepare> prets;
    stock::Prises_Lots prises;
    QSet<QString> entres, rendus, vus;
    // The stock rows the orders' lines are listed from, read once for the batch: nothing
    // here writes the stock, and another station's commit is looked for at each order.
    stock::Lectures_Stock lectures;
    // The batch's reads, its lot listings included, under one lock of the files instead of
    // one per statement: a lot choice or a message lets it go before the user is asked
    // (ReadTransaction), and the reads after it take it again (the order's next lines, or
    // the next order). Taken once the stock is open, as its opening attaches files, which
    // no transaction allows. A read transaction that cannot begin leaves the reads to lock
    // one by one.
    std::optional<db::ReadTransaction> lecture;
    for (const QString &numOF : numeros) {
        bool stockOuvert = false;
        try {
            stockOuvert = bases.Ouvre_Stock();
            if (stockOuvert && !(lecture && lecture->holds())) {
                lecture.reset();
                lecture.emplace(bases.plan);
            }
        } catch (const db::Error &) {
        }
        if (stockOuvert)
            lectures.Valide(bases.stock);
        OF_Prepare o;
        o.numOF = numOF;
        QStringList avis; // told by the unit, which reads the order again
        Ecritures_Cloture e;
        // Read first: a station writing after it changes it, whether the order's reads saw
        // its write or not.
        std::optional<qint64> version;
        try {
            version = Version_Plan(bases);
        } catch (const db::Error &) {
        }
        o.raison = Prepare_Cloture_OF(bases, numOF, site, aujourdhui, avis, e, stockOuvert ? &lectures : nullptr);
        if (o.raison.isEmpty() && !prets.isEmpty()
            && (Prend_Dans(e, rendus) || Choix_Apres_Entrees(bases, e.ordre, e.lignes, entres)))
            break;
        if (o.raison.isEmpty()) {
            QSet<QString> siens;
            // Noted as an attempt of the ledger, kept only when the whole order is prepared:
            // an order left out halfway must not leave takings to the orders after it.
            prises.essai();
            try {
                // Its unit enters its product before issuing its components.
                Note_Entrees(bases.contexte, e, prises, o.prises, siens, stockOuvert ? &lectures : nullptr);
                // The batch's read transaction, held on after the lines while no question
                // follows them; none while the stock is not open, whose opening it would bar.
                o.choix = Prepare_Lignes_Matiere(bases, e.ordre, e.lignes, &prises, entres, true,
                                                 stockOuvert ? &lectures : nullptr, stockOuvert ? &lecture : nullptr);
                // A lot choice cancelled leaves the order out, as if it were not ticked.
                if (const QString codArt = Choix_Annule(o.choix, e.lignes); !codArt.isEmpty()) {
                    prises.oublie();
                    o.raison = Choix_Lots_Abandonne(numOF, codArt);
                    o.prises = {};
                    o.choix.clear();
                    prets.append(std::move(o));
                    continue;
                }
                prises.garde();
                entres += siens;
            } catch (const db::Error &err) {
                prises.oublie();
                o.raison = err.userMessage();
                o.prises = {};
            }
            rendus += Articles_Rendus(e);
            o.lignes = e.lignes;
            // Taken as prepared by its unit when nobody else wrote the plan since: not an
            // order ticked twice, which its first unit changes, nor a cost price, which the
            // units before it change by their exits.
            const QString cle = numOF.toCaseFolded();
            if (version && o.raison.isEmpty() && !vus.contains(cle) && !bases.parametres.Par_EntreeAuPDR) {
                o.ecritures = std::move(e);
                o.version = *version;
            }
            vus << cle;
            for (auto c = o.choix.cbegin(); c != o.choix.cend(); ++c)
                if (c->lignes.lignes)
                    o.prises.note(o.lignes.at(c.key()).codArt, *c->lignes.lignes);
        }
        prets.append(std::move(o));
    }
    return prets;
}

// The order of rank k is not written after all: the orders after it, whose choices
// counted its takings, expect its lots as they stand without them.
void Rend_Prises(QList<OF_Prepare> &prets, qsizetype k)
{
    // An order that took nothing leaves the others' lines as they are (their readings are
    // rounded already).
    if (prets.at(k).prises.vide())
        return;
    for (qsizetype j = k + 1; j < prets.size(); ++j)
        for (auto c = prets[j].choix.begin(); c != prets[j].choix.end(); ++c)
            if (c->lignes.lignes)
                prets.at(k).prises.rend(prets.at(j).lignes.at(c.key()).codArt, *c->lignes.lignes);
}

// The order and its lines as the preparation read them when the plan is still as it was
// then (read inside the unit, its version holds until the unit ends: another station's
// write waits for it, or makes the unit's writes fail), else read again; the product's
// cost read again, as the units before it may have changed it.
QString Relit_Cloture(const Bases_OF &bases, const OF_Prepare &o, const QString &site, const QDate &aujourdhui,
                      QStringList &avis, Ecritures_Cloture &e)
{
    try {
        if (!o.ecritures || Version_Plan(bases) != o.version)
            return Prepare_Cloture_OF(bases, o.numOF, site, aujourdhui, avis, e);
        e = *o.ecritures;
        if (!e.entrees.isEmpty() && !Produit_Sur_Curseur(bases, e))
            return Produit_Disparu(e);
        return {};
    } catch (const db::Error &err) {
        return err.userMessage();
    }
}

// Closes the order in its unit with the lot choices settled for it, read again inside the
// group, after the orders closed before it; the reason when it is not closed.
QString Cloture_Preparee(const Bases_OF &bases, const OF_Prepare &o, const QString &site, const QDate &aujourdhui,
                         QStringList &avis, techdata::Blancs_Lus &blancs)
{
    if (!o.raison.isEmpty())
        return o.raison;
    Ecritures_Cloture e;
    if (const QString raison = Relit_Cloture(bases, o, site, aujourdhui, avis, e); !raison.isEmpty())
        return raison;
    e.lignesDansUnite = true;
    if (!o.choix.isEmpty())
        if (const QString codArt = Composant_Change(o.lignes, e.lignes); !codArt.isEmpty())
            return Ligne_Changee(o.numOF, codArt);
    const Cloture_Ecrite c = Ecrit_Cloture(bases, e, &o.choix, &blancs);
    if (!c.faite)
        return c.messages.join(QStringLiteral(" "));
    avis << c.messages;
    return {};
}

} // namespace

Bilan_Cloture_Multiple Cloture_Multiple(const Bases_OF &bases, const QStringList &coches, const QString &site,
                                        const QDate &aujourdhui, const std::function<void(int rang)> &avancement)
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
    QList<OF_Prepare> prets;
    QList<qsizetype> enAttente; // ranks in `prets` closed in the open group, counted once it commits
    techdata::Blancs_Lus blancs; // the hours padded on the left, read once per group
    // Why the batch stops: another station held the files beyond the wait, or the disk
    // refused a group's writes, or a group could not begin; every later group would wait or
    // fail as long, so the orders left are told with that reason, once.
    std::optional<db::Error> arret;
    db::UnitGroup groupe(bases.plan, [&](const db::Error *echec) {
        if (echec
            && (echec->number() == db::err::RecordLocked || echec->number() == db::err::DiskFull
                || echec->number() == db::err::DiskIo))
            arret = *echec;
        for (const qsizetype k : std::as_const(enAttente)) {
            if (!echec) {
                b.closes << prets.at(k).numOF;
                continue;
            }
            b.ecartes.append({prets.at(k).numOF, echec->userMessage()});
            Rend_Prises(prets, k);
        }
        enAttente.clear();
    });
    // Opened before the group: the opening attaches its files, which no transaction allows.
    bases.Ouvre_Stock();
    int suivant = 0; // the rank of the first order not reached
    for (int debut = 0; debut < coches.size() && !arret; debut += int(prets.size())) {
        // Every question of a group is asked before it opens: a question between two of its
        // units would commit it.
        prets = Prepare_Suivants(bases, coches.mid(debut, db::UnitGroup::MaxUnits), site, aujourdhui);
        for (qsizetype k = 0; k < prets.size(); ++k) {
            const int rang = debut + int(k);
            if (avancement)
                avancement(rang);
            if (groupe.full())
                groupe.commit();
            if (!arret) {
                try {
                    groupe.beginUnit();
                } catch (const db::Error &e) {
                    arret = e;
                }
            }
            if (arret)
                break;
            suivant = rang + 1;
            const QString raison = Cloture_Preparee(bases, prets.at(k), site, aujourdhui, avis, blancs);
            if (!raison.isEmpty()) {
                b.ecartes.append({prets.at(k).numOF, raison});
                Rend_Prises(prets, k);
            } else if (groupe.isOpen()) {
                enAttente << k;
            } else {
                b.closes << prets.at(k).numOF;
            }
        }
        groupe.commit();
    }
    if (arret)
        for (const QString &reste : coches.mid(suivant))
            b.ecartes.append({reste, arret->userMessage()});
    if (avancement)
        avancement(int(coches.size()));
    for (const QString &texte : std::as_const(avis))
        ui::msg(texte);
    // The usual words, then which orders were closed and why the others were not.
    QString fin = QStringLiteral("Les Ofs sélectionnés ont été clôturés ...");
    if (!b.closes.isEmpty())
        fin += QStringLiteral("\r\n") + TRAD("OF clôturés : ") + b.closes.join(QStringLiteral(", "));
    // Orders left out for one same reason (a group lost, the batch stopped) share one line.
    for (qsizetype i = 0; i < b.ecartes.size();) {
        QStringList numeros{b.ecartes.at(i).numOF};
        const QString &raison = b.ecartes.at(i).raison;
        while (++i < b.ecartes.size() && b.ecartes.at(i).raison == raison)
            numeros << b.ecartes.at(i).numOF;
        fin += QStringLiteral("\r\n") + TRAD("OF n° ") + numeros.join(QStringLiteral(", "))
               + (numeros.size() == 1 ? TRAD(" non clôturé : ") : TRAD(" non clôturés : ")) + raison;
    }
    ui::msg(fin);
    return b;
}

} // namespace orders
