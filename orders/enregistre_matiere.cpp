#include "orders/enregistre_matiere.h"

#include "platform/prompts.h"
#include "platform/sqlspelling.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/quantites.h"
#include "stock/reservation.h"
#include "stock/sortie.h"
#include "stock/st_param.h"

#include <algorithm>

namespace orders {

namespace {

using shell::TRAD;

// The issue a line asks for and what the stock lets go of it.
struct Sortie_Prevue {
    double difference = 0; // new issued - stored issued
    double quantite = 0;   // to issue now: the difference, cut to the physical stock
    bool articleConnu = true;
};

// The line as stored that the new values replace; nothing for a new line. A line that may
// not be written gets its message in `refus`.
std::optional<Ligne_Matiere> Ligne_Stockee(const Bases_OF &bases, const Ligne_Matiere &l, QString &refus)
{
    const db::Database &plan = bases.plan;
    if (l.id == 0) {
        std::optional<Ligne_Matiere> existante = Cherche_Ligne_Matiere(plan, l.numOF, l.codArt, l.poste);
        if (existante)
            refus = TRAD("Article ") + l.codArt + TRAD(" déjà existant pour ce poste") + QStringLiteral("!");
        return existante;
    }
    std::optional<Ligne_Matiere> stockee = Lit_Ligne_Matiere(plan, l.id);
    if (!stockee)
        throw db::Error(db::err::RecordChanged,
                        TRAD("La ligne du composant ") + l.codArt + TRAD(" a été supprimée par un autre poste."));
    // Its issue and reservation were booked under the stored component and position.
    if (db::Database::compareText(stockee->codArt, l.codArt) != 0 || db::Database::compareText(stockee->poste, l.poste) != 0
        || stockee->numOF != l.numOF)
        refus = TRAD("Le code article ne peut être modifié");
    return stockee;
}

// A stored line as it was read: its stored quantities are those read.
Ligne_Matiere Telle_Que_Lue(Ligne_Matiere l)
{
    l.qte = (*l.lu)[0];
    l.qteRes = (*l.lu)[1];
    l.qteOut = (*l.lu)[2];
    l.qteCons = (*l.lu)[3];
    return l;
}

// The line's quantities and those its booking may give it (the whole change of issue
// left to reserve and to consume) within the stock's range: beyond it a value is a typing
// error, refused before anything is booked.
bool Quantites_Admises(const Ligne_Matiere &l, double ancienneSortie)
{
    const double difference = l.qteOut - ancienneSortie;
    for (const double q : {l.qte, l.qteRes, l.qteOut, l.qteCons, difference, l.qteRes + difference, l.qteCons - difference})
        if (!stock::Qte_Admise(q))
            return false;
    return true;
}

// The line's quantities as decimal values, whatever sums its caller made them of (an issue
// added to what was issued): the line is stored so, and its change of issue, which the
// movement is written with, is judged so.
void Quantites_Nettes(Ligne_Matiere &l)
{
    for (double *q : {&l.qte, &l.qteRes, &l.qteOut, &l.qteCons})
        *q = stock::Qte_Nette(*q);
}

// The line's change of issue at the stock's decimals: the stock takes it so, and the
// movement and the line must say what the stock took (a need exploded from the bill of
// materials, typed or proposed, may carry more). What the rounding leaves out stays to
// consume, as what the stock does not let go.
void Sortie_Aux_Decimales(Ligne_Matiere &l, double ancienneSortie, short nbrDec)
{
    const double difference = stock::Qte_Nette(l.qteOut - ancienneSortie);
    const double arrondie = stock::Arrondi_Qte(difference, nbrDec);
    if (arrondie == difference)
        return;
    l.qteOut = stock::Qte_Nette(ancienneSortie + arrondie);
    l.qteCons = stock::Qte_Nette(l.qteCons - (difference - arrondie));
}

// A return that would take the line's issued quantity below what it issued (below 0, or
// below its need for a line that gives stock back): stock would come from nothing.
bool Retour_Au_Dela(const Ligne_Matiere &l, double ancienneSortie)
{
    return l.qteOut < ancienneSortie && stock::Qte_Nette(l.qteOut - std::min({0.0, l.qte, ancienneSortie})) < 0;
}

// The article read on the stock's article cursor, left on its row for the exit.
std::optional<stock::Stock_Article> Stock_Sur_Curseur(const stock::Contexte &stock, const QString &codArt)
{
    db::TableCursor art = stock::Curseurs_Contexte(stock).Articles; // shares the context's position
    art.seek(QStringLiteral("="), {codArt});
    if (art.noMatch())
        return std::nullopt;
    const db::Value stkneg = art.field(QStringLiteral("TARTI_stkneg"));
    return stock::Stock_Article{art.field(QStringLiteral("TARTI_QTEDISP")), art.field(QStringLiteral("TARTI_QTERES")),
                                !stkneg.isNull() && !stkneg.toBool(), art.field(QStringLiteral("TARTI_DestockManu")).toBool()};
}

// `pris`: what issues settled before it and not written yet take of the article, read by
// the caller (none: unknown).
Sortie_Prevue Sortie_Prevue_Article(const Ligne_Matiere &l, double ancienneSortie, double pris,
                                    const std::optional<stock::Stock_Article> &article)
{
    Sortie_Prevue s;
    // The decimal change: the movement is written with it.
    s.difference = stock::Qte_Nette(l.qteOut - ancienneSortie);
    s.quantite = s.difference;
    if (s.difference == 0)
        return s;
    if (!article) {
        s.articleConnu = false;
        s.quantite = 0;
    } else if (s.difference > 0 && article->negatifInterdit) {
        const double physique =
            stock::Qte_Nette(stock::Nombre_Exige(article->libre) + stock::Nombre_Exige(article->reserve) - pris);
        s.quantite = std::min(s.difference, std::max(physique, 0.0));
    }
    return s;
}

// Inside the unit (`surCurseur`) the article is read on the stock's cursor, where the exit takes
// it as it stands rather than reading it again.
Sortie_Prevue Sortie_Prevue_Ligne(const Bases_OF &bases, const Ligne_Matiere &l, double ancienneSortie, double pris = 0,
                                  bool surCurseur = false)
{
    if (stock::Qte_Nette(l.qteOut - ancienneSortie) == 0)
        return {};
    return Sortie_Prevue_Article(l, ancienneSortie, pris,
                                 surCurseur ? Stock_Sur_Curseur(bases.contexte, l.codArt)
                                            : stock::Cherche_Stock_Article(bases.stock, l.codArt));
}

// The stock call record of the line's exit.
stock::Bloc_Stock Bloc_Ligne(const stock::Contexte &stock, const Ordre_Affiche &o, const Ligne_Matiere &l,
                             double quantite)
{
    stock::Bloc_Stock p(stock);
    p.CodArt = l.codArt;
    p.Qte = quantite;
    p.DateMvt = o.cloture.isValid() ? o.cloture : QDate::currentDate();
    p.IMP1 = l.poste.isEmpty() ? o.numOF : o.numOF + u'-' + l.poste;
    p.IMP2 = o.imputation;
    p.Nature = QStringLiteral("");
    p.Site = stock.Parametres.Multi_Site ? o.site : QStringLiteral("");
    p.Allee = QStringLiteral("");
    p.Poste = QStringLiteral("");
    return p;
}

// Runs one stock call inside the unit: a refusal by the stock's rules is the line's
// (its messages kept for after the unit), an engine failure ends the whole unit.
bool Appel_Dans_Unite(QStringList &messages, const std::function<bool()> &appel)
{
    bool fait = false;
    try {
        fait = appel();
    } catch (const stock::Echec_Stock &e) {
        if (!stock::Refus_Regle(e))
            throw;
        messages << stock::Avis_Unite() << e.description();
        return false;
    }
    messages << stock::Avis_Unite();
    return fait;
}

// The article cursor stands on the line's article, read inside the unit just before.
// `reservation`, when given, is booked with the exit (ST_OUTO_Reserve).
bool Sort_Ligne(const Bases_OF &bases, const Ordre_Affiche &o, const Ligne_Matiere &l, double quantite,
                const Choix_Lots_Ligne *choix, QStringList &messages, stock::Reservation_Jointe *reservation)
{
    const stock::Contexte &stock = bases.contexte;
    stock::Bloc_Stock p = Bloc_Ligne(stock, o, l, quantite);
    p.ArticleLu = true;
    if (choix && choix->dansUnite) {
        // Listed now, after the entries of the units before it: nobody may be asked here.
        if (!stock::Sortie_Sans_Question(stock, p))
            throw db::Error(db::err::RecordChanged,
                            TRAD("Le stock de l'article ") + l.codArt
                                + TRAD(" a été modifié par un autre poste depuis sa lecture : le choix de ses lots ne "
                                       "peut se faire pendant un enregistrement."));
        choix = nullptr;
    }
    const auto sort = [&](const stock::Tab_Lots *lignes) {
        return Appel_Dans_Unite(messages, [&] {
            if (reservation)
                return stock::ST_OUTO_Reserve(stock, p, lignes, *reservation);
            return lignes ? stock::ST_OUTO_Lignes(stock, *lignes, p) : stock::ST_OUTO(stock, p);
        });
    };
    if (!choix)
        return sort(nullptr);
    // Lines chosen for another quantity: the stock or the line changed since the choice.
    if (choix->quantite != quantite)
        throw db::Error(db::err::RecordChanged,
                        TRAD("Le stock de l'article ") + l.codArt + TRAD(" a changé depuis le choix de ses lots."));
    if (!choix->lignes.lignes)
        return false; // the choice was cancelled
    return sort(&*choix->lignes.lignes);
}

bool Reserve_Ligne(const stock::Contexte &stock, const QString &codArt, double quantite, QStringList &messages)
{
    return Appel_Dans_Unite(messages, [&] {
        db::Value q(quantite);
        double libre = 0, reserve = 0;
        return stock::ST_res0(stock, codArt, q, libre, reserve);
    });
}

// Writes the booked line (Ecrit_Ligne_Matiere). A stored line whose order, component and
// position are the stored ones to the letter gets its quantities only: the entry of its
// key in the index is then not rewritten. Any other is written whole, at once when its
// position was read Null (a launched order's lines), which no text matches.
qint64 Ecrit_Ligne(const db::Database &plan, const Ligne_Matiere &l)
{
    if (l.id != 0 && !l.poste.isNull()) {
        static const QString quantites =
            QStringLiteral("UPDATE TOFA_MAT SET TOFA_MAT_QTE = ?, TOFA_MAT_QTERES = ?, TOFA_MAT_QTEOUT = ?, "
                           "TOFA_MAT_QTECONS = ? WHERE %1 = ? AND TOFA_MAT_NUMOF = ? COLLATE BINARY "
                           "AND TOFA_MAT_CODART = ? COLLATE BINARY AND TOFA_MAT_POSTE = ? COLLATE BINARY")
                .arg(db::sql::rowId());
        if (plan.execute(quantites, {l.qte, l.qteRes, l.qteOut, l.qteCons, l.id, l.numOF, l.codArt, l.poste}) > 0)
            return l.id;
    }
    return Ecrit_Ligne_Matiere(plan, l);
}

// What the line reserves once an issue of `s.quantite` is booked, and the reservation that
// moves the article there; nothing when reservations are kept by hand and the order stays
// open: the line keeps the reserved quantity given.
struct Reservation_Ligne {
    double reserve = 0;
    double quantite = 0;
};
std::optional<Reservation_Ligne> Reservation_Apres(const Bases_OF &bases, const Ordre_Affiche &o,
                                                   const Ligne_Matiere &l, const Sortie_Prevue &s,
                                                   double ancienneReserve)
{
    // The stock books reservations at its decimals: the line says what the article holds
    // for it, and its stored reservation counts as the article took it.
    const short nbrDec = bases.contexte.Parametres.Par_NbrDec;
    const double reserveStock = stock::Arrondi_Qte(ancienneReserve, nbrDec);
    // A line reserves nothing below zero: the stock would release less than the line asks.
    double reserve = std::max(l.qteRes, 0.0);
    // What was not issued stays to consume, and reserved.
    if (s.quantite != s.difference && !o.soldee)
        reserve = std::max(s.difference - s.quantite + reserve, 0.0);
    reserve = stock::Arrondi_Qte(reserve, nbrDec);
    if (!bases.parametres.Par_ReservManu)
        return Reservation_Ligne{reserve, stock::Qte_Nette(reserve - reserveStock)};
    // Reservations kept by hand book nothing on their own, but an order closed in full holds
    // none: what its line still reserves goes back to the article, so that its total keeps
    // agreeing with the open lines.
    if (o.soldee)
        return Reservation_Ligne{0, -reserveStock};
    return std::nullopt;
}

Ligne_Enregistree Booke_Et_Ecrit(const Bases_OF &bases, const Ordre_Affiche &o, Ligne_Matiere l,
                                 const Choix_Lots_Ligne *choix, QStringList &messages, bool lueDansUnite)
{
    QString refus;
    const std::optional<Ligne_Matiere> ancienne =
        lueDansUnite && l.id != 0 && l.lu ? Telle_Que_Lue(l) : Ligne_Stockee(bases, l, refus);
    if (!refus.isEmpty()) {
        messages << refus;
        return {l, Etat_Ligne::Refusee};
    }
    if (ancienne && l.lu && ancienne->lu != l.lu)
        throw db::Error(db::err::RecordChanged, TRAD("La ligne du composant ") + l.codArt
                                                     + TRAD(" a été modifiée par un autre poste depuis sa lecture."));
    const double ancienneSortie = ancienne ? ancienne->qteOut : 0.0;
    const double ancienneReserve = ancienne ? ancienne->qteRes : 0.0;
    if (!Quantites_Admises(l, ancienneSortie)) {
        messages << TRAD("Saisie incorrecte.") + QStringLiteral(" (") + l.codArt + u')';
        return {l, Etat_Ligne::Refusee};
    }
    Quantites_Nettes(l);
    Sortie_Aux_Decimales(l, ancienneSortie, bases.contexte.Parametres.Par_NbrDec);

    if (Retour_Au_Dela(l, ancienneSortie)) {
        messages << TRAD("Retour refusé pour l'article ") + l.codArt + TRAD(" : l'OF n'en a sorti que ")
                        + shell::Texte_Nombre(std::max(ancienneSortie, 0.0)) + QStringLiteral(".");
        return {l, Etat_Ligne::Refusee, stock::Qte_Nette(l.qteOut - ancienneSortie), 0};
    }

    Sortie_Prevue s = Sortie_Prevue_Ligne(bases, l, ancienneSortie, 0, true);
    if (!s.articleConnu)
        messages << TRAD("Erreur interne, l'article ") + l.codArt + TRAD(" n'existe plus") + QStringLiteral("\r\n")
                        + TRAD("son déstockage ne peut s'effectuer");
    // The reservation the line books once issued goes with the exit's write of the article.
    const std::optional<Reservation_Ligne> jointe =
        s.quantite != 0 ? Reservation_Apres(bases, o, l, s, ancienneReserve) : std::nullopt;
    stock::Reservation_Jointe reservation{jointe ? jointe->quantite : 0};
    const bool sortie =
        s.quantite != 0 && Sort_Ligne(bases, o, l, s.quantite, choix, messages, jointe ? &reservation : nullptr);
    if (s.difference != 0 && !sortie) {
        messages << TRAD("Le déstockage n'a pas pu être actualisé pour l'article ") + l.codArt + QStringLiteral(".");
        s.quantite = 0;
    }
    if (s.quantite != s.difference) {
        // What was not issued stays to consume.
        l.qteOut = stock::Qte_Nette(ancienneSortie + s.quantite);
        l.qteCons = stock::Qte_Nette(l.qteCons - (s.difference - s.quantite));
    }
    if (sortie && reservation.faite)
        l.qteRes = jointe->reserve;
    else if (const std::optional<Reservation_Ligne> r = Reservation_Apres(bases, o, l, s, ancienneReserve))
        l.qteRes = Reserve_Ligne(bases.contexte, l.codArt, r->quantite, messages) ? r->reserve : ancienneReserve;

    l.id = Ecrit_Ligne(bases.plan, l);
    l.lu = {l.qte, l.qteRes, l.qteOut, l.qteCons}; // as stored now, for the next save
    return {l, Etat_Ligne::Enregistree, s.difference, s.quantite};
}

// The issue of the line as its save will ask it, `pris` taken already by issues settled
// before it; nothing for a line the save refuses. A line just read (`commeLue`) is not
// read again. With `lu`, the article is read there by the narrow read its lot choice
// takes too, when the issue changes.
std::optional<Sortie_Prevue> Sortie_A_Preparer(const Bases_OF &bases, const Ordre_Affiche &o, Ligne_Matiere &l,
                                               double pris, bool commeLue,
                                               std::optional<stock::Article_Etroit> *lu = nullptr,
                                               stock::Lectures_Stock *lectures = nullptr)
{
    l.numOF = o.numOF;
    QString refus;
    const std::optional<Ligne_Matiere> ancienne =
        commeLue && l.id != 0 && l.lu ? Telle_Que_Lue(l) : Ligne_Stockee(bases, l, refus);
    const double ancienneSortie = ancienne ? ancienne->qteOut : 0.0;
    if (!refus.isEmpty() || !Quantites_Admises(l, ancienneSortie))
        return std::nullopt;
    Quantites_Nettes(l);
    Sortie_Aux_Decimales(l, ancienneSortie, bases.contexte.Parametres.Par_NbrDec);
    if (!lu || stock::Qte_Nette(l.qteOut - ancienneSortie) == 0)
        return Sortie_Prevue_Ligne(bases, l, ancienneSortie, pris);
    *lu = stock::Lit_Article_Etroit(bases.stock, l.codArt, lectures);
    std::optional<stock::Stock_Article> article;
    if (*lu) {
        const stock::Article_Etroit &a = **lu;
        article = stock::Stock_Article{a.libre, a.reserve, !a.stkneg.isNull() && !a.stkneg.toBool(), a.destockManu};
    }
    return Sortie_Prevue_Article(l, ancienneSortie, pris, article);
}

// The line's entry, without lines yet.
Choix_Lots_Ligne &Entree_Choix(Choix_Lots_Lignes &choix, int i)
{
    return *choix.insert(i, Choix_Lots_Ligne());
}

bool Sorties_Par_Lignes(const stock::ParametresStock &par)
{
    return par.Par_GestLots || par.Multi_Site || par.Multi_Empl;
}

} // namespace

// The lot choices of the issues that need them, asked while no unit holds the stock.
Choix_Lots_Lignes Prepare_Lignes_Matiere(const Bases_OF &bases, const Ordre_Affiche &o,
                                         const QList<Ligne_Matiere> &lignes, stock::Prises_Lots *prises,
                                         const QSet<QString> &entres, bool annulable, stock::Lectures_Stock *lectures,
                                         std::optional<db::ReadTransaction> *lectureAppelant)
{
    Choix_Lots_Lignes choix;
    const stock::Contexte &stock = bases.contexte;
    if (!Sorties_Par_Lignes(stock.Parametres))
        return choix;
    // Lines of one article are listed less what the lines before them take, as they will
    // read once those are written.
    stock::Prises_Lots locales;
    if (!prises)
        prises = &locales;
    // The lines' reads under one lock of the files, not one per statement, taken again
    // after a lot choice or a message has let it go; none when it cannot begin. The
    // caller's is the one taken again: one of the lines' own would end with them, and the
    // caller's next reads would take the files once more.
    std::optional<db::ReadTransaction> propre;
    std::optional<db::ReadTransaction> &lecture = lectureAppelant ? *lectureAppelant : propre;
    for (int i = 0; i < lignes.size(); ++i) {
        try {
            if (!(lecture && lecture->holds())) {
                lecture.reset();
                lecture.emplace(bases.stock);
            }
        } catch (const db::Error &) {
        }
        Ligne_Matiere l = lignes.at(i);
        std::optional<stock::Article_Etroit> article;
        const std::optional<Sortie_Prevue> s =
            Sortie_A_Preparer(bases, o, l, prises ? prises->article(l.codArt) : 0.0, annulable, &article, lectures);
        if (!s)
            continue;
        if (!entres.isEmpty() && entres.contains(l.codArt.toCaseFolded())) {
            if (s->difference > 0 && s->articleConnu)
                Entree_Choix(choix, i).dansUnite = true;
            continue;
        }
        if (s->quantite <= 0)
            continue;
        stock::Bloc_Stock p = Bloc_Ligne(stock, o, l, s->quantite);
        // Listed into the line's entry, where the table is kept; the entry goes again when
        // the issue takes no lines.
        Choix_Lots_Ligne &c = Entree_Choix(choix, i);
        stock::Choisit_Lignes_Sortie_Dans(c.lignes, stock, p, prises, &article, lectures);
        if (prises && c.lignes.lignes)
            prises->note(l.codArt, *c.lignes.lignes);
        const bool annulee = c.lignes.annulee;
        if (c.lignes.requises)
            c.quantite = s->quantite;
        else
            choix.remove(i);
        if (annulee && annulable)
            break;
    }
    return choix;
}

QString Choix_Annule(const Choix_Lots_Lignes &choix, const QList<Ligne_Matiere> &lignes)
{
    for (auto c = choix.cbegin(); c != choix.cend(); ++c)
        if (c->lignes.annulee)
            return lignes.value(c.key()).codArt;
    return {};
}

bool Choix_Apres_Entrees(const Bases_OF &bases, const Ordre_Affiche &o, const QList<Ligne_Matiere> &lignes,
                         const QSet<QString> &entres)
{
    const stock::Contexte &stock = bases.contexte;
    if (!Sorties_Par_Lignes(stock.Parametres) || entres.isEmpty())
        return false;
    try {
        for (Ligne_Matiere l : lignes) {
            if (!entres.contains(l.codArt.toCaseFolded()))
                continue;
            const std::optional<Sortie_Prevue> s = Sortie_A_Preparer(bases, o, l, 0, true);
            if (!s || s->difference <= 0 || !s->articleConnu)
                continue;
            stock::Bloc_Stock p = Bloc_Ligne(stock, o, l, s->difference);
            if (!stock::Sortie_Sans_Question(stock, p, true))
                return true;
        }
    } catch (const db::Error &) {
        return true; // read again once the batch before it is written
    }
    return false;
}

QList<Ligne_Enregistree> Booke_Lignes_Matiere(const Bases_OF &bases, const Ordre_Affiche &ordre,
                                              const QList<Ligne_Matiere> &lignes, const Choix_Lots_Lignes &choix,
                                              QStringList &messages, bool luesDansUnite)
{
    QList<Ligne_Enregistree> faites;
    for (int i = 0; i < lignes.size(); ++i) {
        Ligne_Matiere l = lignes.at(i);
        l.numOF = ordre.numOF;
        const auto c = choix.constFind(i);
        faites.append(Booke_Et_Ecrit(bases, ordre, l, c == choix.cend() ? nullptr : &*c, messages, luesDansUnite));
    }
    return faites;
}

Enregistrement Enregistre_Lignes_Matiere(const Bases_OF &bases, const Ordre_Affiche &ordre,
                                         const QList<Ligne_Matiere> &lignesDonnees, const QString &enteteEchec)
{
    Enregistrement r;
    QList<Ligne_Matiere> lignes = lignesDonnees;
    for (Ligne_Matiere &l : lignes) {
        l.numOF = ordre.numOF;
        r.lignes.append({l, Etat_Ligne::Echec});
    }
    if (!bases.Ouvre_Stock())
        return r; // its message said why
    QStringList messages;
    try {
        const Choix_Lots_Lignes choix = Prepare_Lignes_Matiere(bases, ordre, lignes);
        db::Transaction unite(bases.plan);
        try {
            ordre.ordreLu.check(bases.plan);
        } catch (const db::Error &e) {
            if (e.number() != db::err::RecordChanged)
                throw;
            throw db::Error(db::err::RecordChanged, TRAD("L'OF n° ") + ordre.numOF
                                                        + TRAD(" a été modifié ou supprimé par un autre poste."));
        }
        const QList<Ligne_Enregistree> faites = Booke_Lignes_Matiere(bases, ordre, lignes, choix, messages);
        unite.commit();
        r.lignes = faites;
        r.fait = true;
    } catch (const db::Error &e) {
        stock::Avis_Unite(); // notices of bookings undone with the rest
        messages = {enteteEchec.isEmpty() ? TRAD("Les composants de l'OF ") + ordre.numOF
                                                + TRAD(" n'ont pas été enregistrés : ") + e.userMessage()
                                          : enteteEchec + e.userMessage()};
    }
    for (const QString &texte : messages)
        ui::msg(texte);
    return r;
}

} // namespace orders
