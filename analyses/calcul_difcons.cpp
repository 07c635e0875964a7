/*
 * Builds the planned and consumed figures of the selected orders in memory, then replaces the
 * content of the work table with them. Calcul_DifCons reads the orders first, then runs
 * Calcule_Ordre on each; that appends the planned rows before it reads movements and hours,
 * because actual figures are added to the planned row of the same type and code when there is one.
 * One References object serves all the orders as a cache, while a Lignes_Ordre index is made
 * afresh for each order over the shared row list.
 */
#include "analyses/calcul_difcons.h"

#include "orders/ligne_matiere.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/lien.h"
#include "stock/mouvements_of.h"
#include "techdata/heures_of.h"
#include "techdata/section.h"

#include <QHash>
#include <optional>

namespace analyses {

using shell::Arrondi;

namespace {

// The article as the computation values it; only bought articles ("A") count.
struct Article_Valorise {
    QString libelle;
    double pmp = 0;
    double coefFRG = 0; // percent of overheads on the cost
    bool achete = false;
};

// The articles, sections and operators looked up once per computation: each code is
// sought once, whatever the number of orders naming it.
class References {
public:
    References(const Bases_DifCons &bases) : m_bases(bases) {}

    // Gives null both for an unknown article and for one that is not bought, so the callers skip
    // the two alike. An unknown code is stored too, as an empty optional, and is not sought again.
    // The pointer leads into the hash: use it before the next call, whose insertion may move the
    // entries.
    const Article_Valorise *article(const QString &code)
    {
        const QString cle = code.toUpper();
        auto it = m_articles.find(cle);
        if (it == m_articles.end()) {
            std::optional<Article_Valorise> a;
            if (const auto champs = stock::Champs_Article(m_bases.stock, code))
                a = Article_Valorise{champs->value(QStringLiteral("TARTI_LIBART")).toString(),
                                     champs->value(QStringLiteral("TARTI_PMP")).toDouble(),
                                     champs->value(QStringLiteral("TARTI_COEFFRG")).toDouble(),
                                     champs->value(QStringLiteral("TARTI_TYPE")).toString() == QLatin1String("A")};
            it = m_articles.insert(cle, a);
        }
        return *it && (*it)->achete ? &**it : nullptr;
    }
    // An unknown section gives null and is remembered as such. The pointer holds until the next
    // call that inserts a section; operateur() fills another hash and leaves it valid.
    const techdata::Section *section(const QString &code)
    {
        const QString cle = code.toUpper();
        auto it = m_sections.find(cle);
        if (it == m_sections.end())
            it = m_sections.insert(cle, techdata::Cherche_Section(m_bases.plan, code));
        return *it ? &**it : nullptr;
    }
    std::optional<double> operateur(const QString &code)
    {
        const QString cle = code.toUpper();
        auto it = m_operateurs.find(cle);
        if (it == m_operateurs.end())
            it = m_operateurs.insert(cle, techdata::Cout_Horaire_Operateur(m_bases.plan, code));
        return *it;
    }

private:
    const Bases_DifCons &m_bases;
    QHash<QString, std::optional<Article_Valorise>> m_articles;
    QHash<QString, std::optional<techdata::Section>> m_sections;
    QHash<QString, std::optional<double>> m_operateurs;
};

// One row of TMP_DIFCONS; a Null amount or label is written empty.
struct Ligne_DifCons {
    QString numOF;
    db::Value numAFS;
    QString codArt;
    db::Value libArt;
    QString type;
    db::Value qtePrev, prPrev, qteCons, prCons;
};

// Lets a Null amount enter a sum as 0: Null plus a first exit of 5 gives 5.
double Nombre(const db::Value &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The rows of one order, and the first row of each type and code, letter case aside as
// the data base compares them: where several share them, that one takes what follows.
class Lignes_Ordre {
public:
    Lignes_Ordre(QList<Ligne_DifCons> &lignes) : m_lignes(lignes) {}
    // Null when the order has no such row yet. The pointer leads into the shared list and may
    // dangle after the next ajoute(), since an append can reallocate it.
    Ligne_DifCons *premiere(const QString &type, const QString &code)
    {
        const auto it = m_premieres.constFind(type + u'\x1f' + code.toUpper());
        return it == m_premieres.cend() ? nullptr : &m_lignes[*it];
    }
    Ligne_DifCons &ajoute(const Ligne_DifCons &ligne)
    {
        // The separator keeps type and code from running together, and the key must be built as in
        // premiere(). The position is taken before the append, so it is the index the new row will
        // have.
        const QString cle = ligne.type + u'\x1f' + ligne.codArt.toUpper();
        if (!m_premieres.contains(cle)) // the first one stays the one found
            m_premieres.insert(cle, int(m_lignes.size()));
        m_lignes.append(ligne);
        return m_lignes.last();
    }

private:
    QList<Ligne_DifCons> &m_lignes;
    QHash<QString, int> m_premieres;
};

// The fields of an order that the computation reads.
struct Ordre {
    QString numOF;
    QString produit;
    db::Value imputation;
    QDate reference; // last closing, else the day of the computation
    double produite = 0; // R
    double commandee = 0; // Q
};

// With a produced quantity R of 0, the planned quantities of the bill of materials and of the
// routing are those of a single piece.
void Calcule_Ordre(const Bases_DifCons &bases, const Options_DifCons &o, const Ordre &of, References &refs,
                   QList<Ligne_DifCons> &toutes)
{
    const short nd = o.nbrDec;
    const double R = of.produite;
    const double Q = of.commandee;
    Lignes_Ordre lignes(toutes);
    auto nouvelle = [&](const QString &code, const QString &type) {
        return Ligne_DifCons{of.numOF, of.imputation, code, db::Value(), type, 0.0, 0.0, 0.0, 0.0};
    };

    // Planned materials.
    if (o.matiere == Mode_Matiere::Nomenclature) {
        for (const stock::Lien &lien : stock::Liens_Nomenclature(bases.stock, of.produit, QStringLiteral("00"))) {
            if (!stock::Lien_Valide(lien, of.reference))
                continue;
            const Article_Valorise *a = refs.article(lien.fils);
            if (!a)
                continue;
            // Unit cost with overheads, rounded to two decimals before anything is multiplied: a
            // pmp of 10 with 15 percent gives 11.5.
            const double u = Arrondi(a->pmp * (1 + a->coefFRG / 100), 2);
            Ligne_DifCons l = nouvelle(lien.fils, QStringLiteral("A"));
            l.libArt = a->libelle;
            l.qtePrev = R != 0 ? lien.qteUni * R : lien.qteUni;
            // The inner rounding weighs on the result: 0.333 per piece at 1.50 is 0.4995, kept as
            // 0.50, so 100 pieces come to 50 and not 49.95.
            l.prPrev = R != 0 ? Arrondi(Arrondi(lien.qteUni * u, 2) * R, nd) : 0.0;
            lignes.ajoute(l);
        }
    } else {
        for (const orders::Ligne_Matiere &m : orders::Lignes_Matiere_OF(bases.plan, of.numOF)) {
            const Article_Valorise *a = refs.article(m.codArt);
            if (!a)
                continue;
            const double u = Arrondi(a->pmp * (1 + a->coefFRG / 100), 2);
            Ligne_DifCons l = nouvelle(m.codArt, QStringLiteral("A"));
            l.libArt = a->libelle;
            // Prorated from the ordered to the produced quantity; nothing to prorate from 0.
            if (Q != 0) {
                // For a line of 10 with 5 pieces ordered and 4 produced, this gives 8. With
                // nothing produced it gives the need of one piece, 2, while the value below comes
                // to 0.
                l.qtePrev = Arrondi(R != 0 ? m.qte * R / Q : m.qte / Q, nd);
                l.prPrev = Arrondi(Arrondi(m.qte * u, 2) * R / Q, nd);
            }
            lignes.ajoute(l);
        }
    }

    // Planned hours of the routing, per section and index.
    if (o.heures == Mode_Heures::Gamme) {
        for (const techdata::Temps_Section &t : techdata::Temps_Gamme_Par_Section(bases.plan, of.produit)) {
            Ligne_DifCons l = nouvelle(t.codSec, QStringLiteral("H"));
            // Preparation counts once and the piece time for each piece: 0.5 and 0.1 for 20 pieces
            // make 2.5 hours.
            const double heures = R != 0 ? t.tmpPrep + t.tmpPie * R : t.tmpPrep + t.tmpPie;
            l.qtePrev = heures;
            // Null rather than 0 when the section is unknown: the hours are then written without a
            // value.
            l.prPrev = db::Value();
            if (const techdata::Section *s = refs.section(t.codSec)) {
                l.libArt = s->libelle;
                l.prPrev = Arrondi(heures * Nombre(s->coutHRevient), nd);
            }
            lignes.ajoute(l);
        }
    }

    // Actual materials: the exits booked under the order number, valued at today's cost.
    const bool sansBorne = o.nonClotures || o.ignoreDateCloture;
    for (const stock::Mouvement_OF &mv :
         stock::Mouvements_OF(bases.stock, of.numOF, sansBorne ? std::nullopt : std::optional(of.reference))) {
        if (mv.codArt == of.produit)
            continue;
        const Article_Valorise *a = refs.article(mv.codArt);
        if (!a)
            continue;
        Ligne_DifCons *l = lignes.premiere(QStringLiteral("A"), mv.codArt);
        if (!l) {
            Ligne_DifCons n = nouvelle(mv.codArt, QStringLiteral("A"));
            // An article consumed but not planned has planned amounts of 0; its consumed amounts
            // stay Null as long as no "S" movement is met.
            n.qteCons = n.prCons = db::Value();
            l = &lignes.ajoute(n);
        }
        l->libArt = a->libelle;
        if (mv.codMvt == QLatin1String("S")) {
            // The unit cost is not rounded first, unlike in the planned value: at a pmp of 1.234
            // without overheads, 100 units cost 123.4 here, against 123 at the rounded cost of
            // 1.23.
            l->prCons = Nombre(l->prCons) + Arrondi(mv.qte * a->pmp * (1 + a->coefFRG / 100), nd);
            l->qteCons = Nombre(l->qteCons) + mv.qte;
        }
    }

    // Hours: planned at the launch (planned mode) and worked, at the operator's rate or,
    // without one, the section's.
    for (const techdata::Heure_OF &h : techdata::Heures_OF(bases.plan, of.numOF,
                                                            o.nonClotures ? std::nullopt : std::optional(of.reference))) {
        Ligne_DifCons *l = lignes.premiere(QStringLiteral("H"), h.codSec);
        double qp = l ? Nombre(l->qtePrev) : 0, pp = l ? Nombre(l->prPrev) : 0;
        double qc = l ? Nombre(l->qteCons) : 0, pc = l ? Nombre(l->prCons) : 0;
        double taux = refs.operateur(h.codOpe).value_or(0);
        const techdata::Section *s = refs.section(h.codSec);
        // An operator's rate of 0 is treated like a missing one. If the section is unknown too,
        // the hours are counted at a value of 0.
        if (s && taux == 0)
            taux = Nombre(s->coutHRevient);
        if (o.heures == Mode_Heures::Planifie && h.planifiees != 0) {
            // Brought down to what was produced: 10 hours planned for 5 pieces, with 4 produced,
            // give 8. An ordered quantity of 0 adds nothing.
            const double hp = Q != 0 ? Arrondi(h.planifiees / Q * R, nd) : 0;
            qp += hp;
            pp += Arrondi(hp * taux, nd);
        }
        if (h.realisees != 0) {
            pc += Arrondi(h.realisees * taux, nd);
            qc += h.realisees;
        }
        // Tested before a row is created, so an entry that brings no hours to a section without a
        // row adds none.
        if (qp == 0 && qc == 0)
            continue;
        if (!l) {
            Ligne_DifCons n = nouvelle(h.codSec, QStringLiteral("H"));
            n.libArt = s ? s->libelle : QStringLiteral("");
            l = &lignes.ajoute(n);
        }
        // Writes the running totals back for the next entry of the same section. A planned value
        // that was Null, for want of a known section, becomes a number here.
        l->qtePrev = qp;
        l->prPrev = pp;
        l->qteCons = qc;
        l->prCons = pc;
    }
}

} // namespace

int Calcul_DifCons(const Bases_DifCons &bases, const Selection_OF &selection, const Options_DifCons &options,
                   const QDate &aujourdhui)
{
    QList<Ordre> ordres;
    QList<Ligne_DifCons> lignes;
    {
        // Every order is read from one state of the files, under one lock of each instead of
        // one per statement.
        const db::ReadTransaction lecturePlan(bases.plan);
        const db::ReadTransaction lectureStock(bases.stock);
        db::Query q = bases.plan.query(selection.sql, selection.valeurs);
        while (q.next()) {
            const QDate cloture = q.value(QStringLiteral("TOFA_Cloture")).toDate();
            ordres.append({q.value(QStringLiteral("TOFA_NumOF")).toString(),
                           q.value(QStringLiteral("TOFA_CodArt")).toString(), q.value(QStringLiteral("TOFA_IMPUT")),
                           cloture.isValid() ? cloture : aujourdhui, q.value(QStringLiteral("TOFA_QteReel")).toDouble(),
                           q.value(QStringLiteral("TOFA_Qte")).toDouble()});
        }
        References refs(bases);
        for (const Ordre &of : std::as_const(ordres))
            Calcule_Ordre(bases, options, of, refs, lignes);
    }

    QList<db::Values> rangees;
    rangees.reserve(lignes.size());
    // The values follow the order of the column names given to insertRows below; the two lists
    // must change together.
    for (const Ligne_DifCons &l : std::as_const(lignes))
        rangees.append({l.numOF, l.numAFS, l.codArt, l.libArt, l.type, l.qtePrev, l.prPrev, l.qteCons, l.prCons});
    db::Transaction travail(bases.locale);
    // Deletion and insertion share the transaction, so an exception before commit() leaves the
    // former rows in place.
    bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_DIFCONS")));
    bases.locale.insertRows(QStringLiteral("TMP_DIFCONS"),
                            {QStringLiteral("TMP_DIFCONS_NumOF"), QStringLiteral("TMP_DIFCONS_NumAFS"),
                             QStringLiteral("TMP_DIFCONS_CodArt"), QStringLiteral("TMP_DIFCONS_LibArt"),
                             QStringLiteral("TMP_DIFCONS_Type"), QStringLiteral("TMP_DIFCONS_QtePrev"),
                             QStringLiteral("TMP_DIFCONS_PRPrev"), QStringLiteral("TMP_DIFCONS_QteCons"),
                             QStringLiteral("TMP_DIFCONS_PRcons")},
                            rangees);
    travail.commit();
    // Counts orders, not rows: an order that produced no row is counted too.
    return int(ordres.size());
}

} // namespace analyses
