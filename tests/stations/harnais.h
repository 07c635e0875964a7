#pragma once
// What every two-station test checks after each interleaving of two roads: one station's
// work done and the other refused with a French message, or both done; no words of the
// data engine in the messages; the family's invariants; and what the pair itself must
// show of the work done (nothing lost, nothing done twice). The outcomes are gathered by
// class (who did it, what the other was told) for the test's log.

#include "famillepostes.h"
#include "support/deuxpostes.h"
#include "support/invariants.h"

#include <QMap>
#include <QTest>

namespace postes {

// What the pair must find in the family after an interleaving; one line per fault.
using Effets = std::function<QStringList(const demo::Family &, const fixture::Entrelacement &)>;

} // namespace postes

Q_DECLARE_METATYPE(postes::Effets)

namespace postes {

// The rows of a statement on one of the family's files, each as "a|b|c".
inline QStringList Rangees(const QString &fichier, const QString &sql)
{
    QStringList out;
    db::Database base = db::Database::open(fichier, true);
    {
        db::Query q = base.query(sql);
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << v.join(u'|');
        }
    }
    base.close();
    return out;
}

// The family every interleaving starts from, built once per test program.
inline std::unique_ptr<fixture::FixtureFamily> Famille_Modele()
{
    auto f = std::make_unique<fixture::FixtureFamily>();
    Remplit_Famille_Postes(*f);
    return f;
}

// The model family with `n` more replenishment lines of the product in the plan, each with
// its hours: a launch of several lines in one group of units.
inline std::unique_ptr<fixture::FixtureFamily> Famille_Lignes(int n)
{
    std::unique_ptr<fixture::FixtureFamily> f = Famille_Modele();
    const QString planPath = f->family().planPath;
    const db::Database plan = f->open(planPath);
    for (int i = 0; i < n; ++i) {
        plan.execute(QStringLiteral("INSERT INTO TPLA (TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, "
                                    "TPLA_AffNumlig, TPLA_Qte, TPLA_DelaiComp, TPLA_DebPrev, TPLA_FinPrev, TPLA_Niv, "
                                    "TPLA_PRIOR, TPLA_ORIG, TPLA_IDPROD) "
                                    "VALUES (?, '00', '00', 'STOCK', 0, 1, 0, ?, ?, 0, 2, 'I', '')"),
                     {Produit, QDate(2026, 6, 8), QDate(2026, 6, 12)});
        f->insert(planPath, QStringLiteral("TPLA_DETAIL"),
                  fixture::Champs{{"TPLA_DETAIL_NUMLIG", plan.scalar(QStringLiteral("SELECT MAX(TPLA_COMPTEUR) FROM TPLA"))},
                                  {"TPLA_DETAIL_CODART", Produit},
                                  {"TPLA_DETAIL_NUMAFF", QStringLiteral("STOCK")},
                                  {"TPLA_DETAIL_CODSEC", "S1"},
                                  {"TPLA_DETAIL_DATE", QDate(2026, 6, 11)},
                                  {"TPLA_DETAIL_DUREE", 1.0}});
    }
    return f;
}

inline int Faits(const fixture::Entrelacement &e)
{
    return int(e.postes[0].issue == u"fait") + int(e.postes[1].issue == u"fait");
}

inline QString Classe(const fixture::Entrelacement &e)
{
    QStringList parts;
    for (int i = 0; i < 2; ++i) {
        const fixture::Fin_Poste &p = e.postes[i];
        QString s = QStringLiteral("poste %1 %2").arg(i + 1).arg(p.issue);
        if (p.issue != u"fait" && !p.messages.isEmpty())
            s += QStringLiteral(" « ") + p.messages.last() + QStringLiteral(" »");
        else if (p.issue != u"fait" && p.issue != u"refuse")
            s += QStringLiteral(" (") + p.detail + u')';
        parts << s;
    }
    return parts.join(QStringLiteral(" ; "));
}

// Each station's exit done is there once, and no other.
inline Effets Sorties_Faites(const QString &article, const QString &imp1, double qte)
{
    return [=](const demo::Family &f, const fixture::Entrelacement &e) {
        QStringList attendu;
        for (int i = 0; i < Faits(e); ++i)
            attendu << imp1 + u'|' + QString::number(qte);
        const QStringList faites = Rangees(f.stockPath, QStringLiteral("SELECT TMVTS_IMP1, TMVTS_QTE FROM TMVTS WHERE "
                                                                       "TMVTS_CODMVT = 'S' AND TMVTS_CODART = '%1' "
                                                                       "ORDER BY rowid")
                                                            .arg(article));
        return faites == attendu ? QStringList()
                                 : QStringList{QStringLiteral("sorties de %1 : %2 au lieu de %3")
                                                   .arg(article, faites.join(u','), attendu.join(u','))};
    };
}

// The closing's entry of the product for the order: once when a closing was done.
inline QStringList Entree_Une_Fois(const demo::Family &f, const QString &numOF, bool faite)
{
    const QStringList entrees = Rangees(
        f.stockPath, QStringLiteral("SELECT TMVTS_QTE FROM TMVTS WHERE TMVTS_CODMVT = 'E' AND TMVTS_IMP1 = '%1'").arg(numOF));
    if (entrees.size() == (faite ? 1 : 0))
        return {};
    return {QStringLiteral("entrées du produit pour %1 : %2").arg(numOF, entrees.join(u','))};
}

// The faults of one interleaving.
inline QStringList Fautes(const demo::Family &famille, const fixture::Entrelacement &e, const Effets &effets)
{
    QStringList fautes;
    if (e.bloques)
        fautes << QStringLiteral("les deux postes restent bloqués");
    for (int i = 0; i < 2; ++i) {
        const fixture::Fin_Poste &p = e.postes[i];
        if (p.issue != u"fait" && p.issue != u"refuse")
            fautes << QStringLiteral("poste %1 : %2 %3").arg(i + 1).arg(p.issue, p.detail);
        else if (p.issue == u"refuse" && p.messages.isEmpty())
            fautes << QStringLiteral("poste %1 refusé sans message").arg(i + 1);
        for (const QString &m : fixture::Texte_Moteur(p.messages))
            fautes << QStringLiteral("poste %1 montre le texte du moteur : %2").arg(i + 1).arg(m);
    }
    if (Faits(e) == 0)
        fautes << QStringLiteral("aucun des deux postes n'a fait son travail");
    fautes << fixture::Invariants_Famille(famille);
    if (effets)
        fautes << effets(famille, e);
    return fautes;
}

// Runs every interleaving of the two roads and fails the test with every fault found,
// each under the steps that led to it; logs the classes of outcome met.
inline void Verifie_Paire(const demo::Family &modele, const QString &route1, const QString &route2,
                          const Effets &effets, int bascules = -1)
{
    const fixture::Deux_Postes paire(QStringLiteral(VESTRAMO_POSTE_PROGRAMME), modele, route1, route2, bascules);
    QMap<QString, int> fautes; // each fault, the same in several interleavings counted once
    QMap<QString, QString> tracesFautes;
    QMap<QString, int> classes;
    QMap<QString, QString> exemples;
    const int n = paire.Parcourt([&](const demo::Family &famille, const fixture::Entrelacement &e) {
        const QString classe = Classe(e);
        if (qEnvironmentVariableIsSet("VESTRAMO_POSTES_TRACE"))
            qInfo().noquote() << e.trace() << "\n    " << classe;
        ++classes[classe];
        exemples.insert(classe, e.trace());
        for (const QString &f : Fautes(famille, e, effets)) {
            ++fautes[f];
            tracesFautes.insert(f, e.trace());
        }
    });
    qInfo().noquote() << route1 + QStringLiteral(" / ") + route2 + QStringLiteral(" : %1 entrelacements").arg(n);
    for (auto c = classes.cbegin(); c != classes.cend(); ++c)
        qInfo().noquote() << QStringLiteral("  %1 × %2\n      ex. %3").arg(c.value()).arg(c.key(), exemples.value(c.key()));
    QStringList texte;
    for (auto f = fautes.cbegin(); f != fautes.cend() && texte.size() < 12; ++f)
        texte << QStringLiteral("%1 × %2\n      ex. %3").arg(f.value()).arg(f.key(), tracesFautes.value(f.key()));
    QVERIFY2(fautes.isEmpty(), texte.join(QStringLiteral("\n  ")).toUtf8().constData());
}

// The columns of a test's table of pairs: the two roads, what the pair must show, and the
// bound of switches between the stations for roads of many units (-1: every interleaving).
inline void Colonnes_Paires()
{
    QTest::addColumn<QString>("route1");
    QTest::addColumn<QString>("route2");
    QTest::addColumn<Effets>("effets");
    QTest::addColumn<int>("bascules");
}

// The test of a row of that table.
inline void Verifie_Ligne(const demo::Family &modele)
{
    QFETCH(QString, route1);
    QFETCH(QString, route2);
    QFETCH(Effets, effets);
    QFETCH(int, bascules);
    Verifie_Paire(modele, route1, route2, effets, bascules);
}

} // namespace postes
