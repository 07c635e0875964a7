// The production review's cases, written beside the shop's history: for one finished
// product, orders closed in full and in part, open, of no state, on an article since
// deleted and of quantity 0; their component lines; hours planned under the launch's
// operator and worked (one after the closing, one under a blank-padded number, one by an
// operator of no rate); exits, a return, a component's entry, the product's entry and an
// exit under the number and a position; a second routing index sharing a section, a dated
// bill-of-materials link and a second bill index; an article never printed in series.
// Numbered from 900000, away from the shop's own orders; the scale repeats the orders.

#include "demo/demodata_modele.h"

namespace demo::donnees {

namespace {

// The first finished product with a routing and two bought components of its bill.
struct Cas_Bilan {
    QString produit;
    QStringList composants; // bought
    QString section;        // of its first operation
    QString fabrique;       // a made component of the shop, not in its bill
};

Cas_Bilan Choix_Cas_Bilan(const Modele &m)
{
    for (const Article &a : m.articles) {
        if (a.genre != Genre::ProduitFini)
            continue;
        Cas_Bilan c{a.code, {}, {}, {}};
        for (const Operation &o : m.operations)
            if (o.article == a.code && c.section.isEmpty())
                c.section = o.section;
        for (const Lien &l : m.liens)
            if (l.pere == a.code && l.varPere == u"00" && m.indexArticles.contains(l.fils)
                && m.articles.at(m.indexArticles.value(l.fils)).type == u"A" && !c.composants.contains(l.fils))
                c.composants << l.fils;
        for (const Article &f : m.articles)
            if (f.type == u"F" && f.code != a.code && c.fabrique.isEmpty())
                c.fabrique = f.code;
        if (!c.section.isEmpty() && c.composants.size() >= 2)
            return c;
    }
    return {};
}

QString Numero_Bilan(int k, int i)
{
    return QString::number(900000 + k * 10 + i);
}

QDate Cloture_Bilan()
{
    return dateBascule().addDays(-15);
}

} // namespace

void ecrireBilanPlan(Ecrivain &plan, const Modele &m)
{
    const Cas_Bilan c = Choix_Cas_Bilan(m);
    if (c.produit.isEmpty())
        return;
    plan.ligne(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_NomOpe", "TOPE_Actif", "TOPE_CoutHRevient"},
               {QStringLiteral("B0"), QStringLiteral("Sans taux"), true, 0.0});
    plan.ligne(QStringLiteral("TGAM"),
               {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_LibOpe", "TGAM_TmpPrep",
                "TGAM_TmpPie"},
               {c.produit, "01", 10, c.section, QStringLiteral("Variante"), 0.5, 0.1});
    struct Of {
        int i;
        QString article;
        db::Value etat;
        double qte, qteReel;
        bool edite;
    };
    const QList<Of> ordres = {{1, c.produit, QStringLiteral("T"), 10, 10, true},
                              {2, c.produit, QStringLiteral("P"), 10, 4, false},
                              {3, c.produit, QStringLiteral(""), 5, 0, false},
                              {4, c.produit, db::Value(), 5, 0, false},
                              {5, QStringLiteral("ZZSUPPRIME"), QStringLiteral("T"), 3, 3, true},
                              {6, c.produit, QStringLiteral("T"), 0, 2, false}};
    for (int k = 0; k < m.echelle; ++k) {
        for (const Of &o : ordres) {
            const QString n = Numero_Bilan(k, o.i);
            const bool clos = !o.etat.isNull() && !o.etat.toString().isEmpty();
            plan.ligne(QStringLiteral("TOFA"),
                       {"TOFA_NumOF", "TOFA_Date", "TOFA_CodArt", "TOFA_VarGam", "TOFA_Varnom", "TOFA_IMPUT",
                        "TOFA_Qte", "TOFA_QteReel", "TOFA_Cloture", "TOFA_EtatCloture", "TOFA_EDITE", "TOFA_NIV"},
                       {n, Cloture_Bilan().addDays(-30), o.article, "00", "00", QStringLiteral("B%1").arg(k, 4, 10, QChar(u'0')),
                        o.qte, o.qteReel, clos ? db::Value(Cloture_Bilan().addDays(-o.i)) : db::Value(), o.etat, o.edite, 0});
            for (int j = 0; j < 2; ++j)
                plan.ligne(QStringLiteral("TOFA_MAT"),
                           {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES"},
                           {n, c.composants.at(j), QStringLiteral("%1").arg(10 * (j + 1)), o.qte * (j + 1), 0.0});
            const QString s = c.section;
            auto heure = [&](int jours, const QString &ope, const QString &numAff, double plan_, double rea) {
                plan.ligne(QStringLiteral("THEU"),
                           {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan", "THEU_NbrHRea"},
                           {Cloture_Bilan().addDays(jours), ope, numAff, s, plan_, rea});
            };
            heure(-25, QStringLiteral("****"), n, 8, 0);
            heure(-20, codesOperateurs().first(), n, 0, 3.5);
            heure(-19, QStringLiteral("B0"), u' ' + n + u' ', 0, 1.25); // padded by another writer
            heure(+5, codesOperateurs().first(), n, 0, 2);               // after the closing
        }
    }
}

void ecrireBilanStock(Ecrivain &stock, const Modele &m)
{
    const Cas_Bilan c = Choix_Cas_Bilan(m);
    if (c.produit.isEmpty())
        return;
    // A link valid until before the closings, and a second bill index the review never reads.
    stock.ligne(QStringLiteral("TLIEN"),
                {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_QteUni", "TLIEN_Poste", "TLIEN_DebApplic",
                 "TLIEN_finApplic"},
                {c.produit, "00", c.composants.at(0), 3.0, QStringLiteral("99"), dateReference(),
                 Cloture_Bilan().addDays(-60)});
    stock.ligne(QStringLiteral("TLIEN"), {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_QteUni", "TLIEN_Poste"},
                {c.produit, "01", c.composants.at(1), 7.0, QStringLiteral("10")});
    stock.base().execute(QStringLiteral("UPDATE TARTI SET TARTI_NonEditOF = 1 WHERE TARTI_CODART = ?"), {c.fabrique});
    for (int k = 0; k < m.echelle; ++k) {
        const QString n = Numero_Bilan(k, 1);
        auto mvt = [&](const QString &article, const char *code, double qte, int jours, const QString &imp1) {
            stock.ligne(QStringLiteral("TMVTS"),
                        {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_QTE", "TMVTS_PU", "TMVTS_DATE", "TMVTS_IMP1",
                         "TMVTS_IMP2", "TMVTS_LOT", "TMVTS_Nature"},
                        {article, QString::fromLatin1(code), qte, 1.0, Cloture_Bilan().addDays(jours), imp1,
                         QStringLiteral("B%1").arg(k, 4, 10, QChar(u'0')), 0, QString()});
        };
        mvt(c.composants.at(0), "S", 6, -28, n);
        mvt(c.composants.at(0), "S", 6, -27, n);
        mvt(c.composants.at(0), "S", -1, -26, n); // a return
        mvt(c.composants.at(1), "E", 2, -26, n);  // a component's entry only
        mvt(c.composants.at(1), "S", 4, -25, n + QStringLiteral("-1")); // under a position: another booking
        mvt(c.produit, "E", 10, -2, n);           // the product's entry
        mvt(c.composants.at(1), "S", 3, +4, n);   // after the closing
    }
}

} // namespace demo::donnees
