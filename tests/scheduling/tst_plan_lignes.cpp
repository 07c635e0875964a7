// The plan lines: a line written comes back as written; the counter grows with every
// insertion and is never given again, deletions included; counts and the toolbar's view
// state under a selection; updates by counter, whole or of the quantity and priority
// alone; deletions under a selection.

#include "scheduling/plan_lignes.h"
#include "support/fixturefamily.h"

#include <QTest>
#include <functional>

using namespace scheduling;

// Lets a Selection_Plan travel in a test data column: etat_data stores one in each row and etat
// fetches it back, both through Qt's meta-type system. The macro has to stand at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(scheduling::Selection_Plan)

namespace {

// The level decides the origin: 0 gives Orig_Importee, anything else Orig_Calculee. The counter is
// not set here, so a test that compares whole lines must first store what Ajoute_Ligne returns.
// The lines share job A0001, which leaves the job key tied in the sort orders tested below.
Ligne_Plan ligne(const QString &code, int niv, int prior, double qte = 1)
{
    Ligne_Plan l;
    l.codArt = code;
    l.numaff = QStringLiteral("A0001");
    l.niv = niv;
    l.prior = prior;
    l.qte = qte;
    l.orig = niv == 0 ? Orig_Importee : Orig_Calculee;
    l.datLivr = QDate(2026, 6, 1);
    return l;
}

// The clause is dereferenced unchecked, so pass only selections for which Calcul_Select yields
// one.
Clause_Select clause(const Selection_Plan &s) { return *Calcul_Select(s).clause; }

// A selection with a few fields set.
Selection_Plan selon(const std::function<void(Selection_Plan &)> &remplir)
{
    Selection_Plan s;
    remplir(s);
    return s;
}

} // namespace

// Every test runs on its own plan: init builds a new fixture family and cleanup drops it, so
// counts and counters do not depend on the tests run before.
class tst_plan_lignes : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
    }
    void cleanup()
    {
        // The connection is let go before the family whose plan it opened, the reverse of the
        // order in init.
        m_plan = {};
        m_famille.reset();
    }

    void aller_retour()
    {
        Ligne_Plan l = ligne("ART-1", 2, 7, 12.5);
        l.varNom = "01";
        l.varGam = "02";
        l.affNumlig = 3;
        l.qteEco = 50;
        l.delaiComp = 2.5; // fractional days stay so
        l.debPrev = QDate(2026, 5, 20);
        l.finPrev = QDate(2026, 5, 28);
        l.idProd = "CDE-9";
        l.secDestin = QString("***");
        // The counter is stored before the comparison because that compares whole lines, and the
        // line read back carries its counter.
        l.compteur = Ajoute_Ligne(m_plan, l);
        QCOMPARE(Lit_Ligne(m_plan, l.compteur), l);
        // secDestin is left unset here and must come back as no value at all, whereas the "***"
        // above must come back as that text.
        Ligne_Plan sansSection = ligne("ART-2", 0, 1);
        sansSection.compteur = Ajoute_Ligne(m_plan, sansSection);
        QCOMPARE(Lit_Ligne(m_plan, sansSection.compteur)->secDestin, std::nullopt);
        QCOMPARE(Lit_Ligne(m_plan, 999), std::nullopt);
    }

    // A line inserted without a level is a direct need.
    void niveauParDefaut()
    {
        // Plain SQL instead of Ajoute_Ligne, so that the level column can be left out of the
        // insert altogether. The selection up to level 0 must then still find the line.
        m_plan.execute("INSERT INTO TPLA (TPLA_CodArt, TPLA_PRIOR) VALUES ('X', 1)");
        const QList<Ligne_Plan> directes =
            Lit_Lignes(m_plan, clause(selon([](auto &s) { s.niveauA = "0"; })), Ordre_Plan::Chargement);
        QCOMPARE(directes.size(), 1);
        QCOMPARE(directes.first().niv, 0);
    }

    void compteurs_data()
    {
        QTest::addColumn<QString>("supprimees"); // article range deleted between insertions
        QTest::newRow("the last line") << "C";
        QTest::newRow("every line") << "";
        QTest::newRow("the first lines") << "A";
    }
    void compteurs()
    {
        QFETCH(QString, supprimees);
        const qint64 a = Ajoute_Ligne(m_plan, ligne("A", 0, 1));
        const qint64 b = Ajoute_Ligne(m_plan, ligne("B", 0, 2));
        const qint64 c = Ajoute_Ligne(m_plan, ligne("C", 0, 3));
        QVERIFY(a < b && b < c);
        // The same article is both ends of the range, so a named row deletes exactly one line.
        const Selection_Plan filtre = selon([&](auto &s) { s.articleDe = s.articleA = supprimees; });
        // An empty article name does not go through a range: it passes the empty clause, which
        // takes the whole plan.
        Supprime_Lignes(m_plan, supprimees.isEmpty() ? Clause_Select() : clause(filtre));
        const qint64 d = Ajoute_Ligne(m_plan, ligne("D", 0, 4));
        // Numbering on from the highest counter left would fail here. With counters 1, 2 and 3 and
        // C deleted, highest plus one would hand out 3 a second time.
        QVERIFY(d > c);
        // The lines kept keep their counters.
        for (const Ligne_Plan &l : Lit_Lignes(m_plan, {}, Ordre_Plan::Chargement))
            QCOMPARE(l.compteur, (QHash<QString, qint64>{{"A", a}, {"B", b}, {"C", c}, {"D", d}}.value(l.codArt)));
    }

    void ordres_data()
    {
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("load: priority, newest first") << int(Ordre_Plan::Chargement)
                                                      << QStringList{"D1", "N1", "P1", "P2"};
        // The expected list equals the one for the load order, because the lines share their job
        // and none sets a job line. Those two keys tie, and within a priority the newest line
        // still leads.
        QTest::newRow("grid: priority, job, job line, newest first") << int(Ordre_Plan::Grille)
                                                                     << QStringList{"D1", "N1", "P1", "P2"};
        // By level the lines run 2, 1, 0, 0. P1 and P2 tie at level 0 and follow their priorities
        // 1 and 2.
        QTest::newRow("launch: dependent lines first, deepest first") << int(Ordre_Plan::Lancement)
                                                                      << QStringList{"N1", "D1", "P1", "P2"};
    }
    void ordres()
    {
        QFETCH(int, ordre);
        QFETCH(QStringList, codes);
        // The insertion order P1, P2, N1, D1 matches none of the expected lists, so lines handed
        // back in the order they were written fail every row.
        Ajoute_Ligne(m_plan, ligne("P1", 0, 1));
        Ajoute_Ligne(m_plan, ligne("P2", 0, 2));
        Ajoute_Ligne(m_plan, ligne("N1", 2, 1));
        Ajoute_Ligne(m_plan, ligne("D1", 1, 1));
        QStringList lus;
        for (const Ligne_Plan &l : Lit_Lignes(m_plan, {}, Ordre_Plan(ordre)))
            lus << l.codArt;
        QCOMPARE(lus, codes);
    }

    void comptes()
    {
        Ajoute_Ligne(m_plan, ligne("A", 0, 1));
        Ajoute_Ligne(m_plan, ligne("B", 1, 1));
        // The last argument makes the quantity 0, so this is the line that masquerQteZero takes
        // out: 3 becomes 2.
        Ajoute_Ligne(m_plan, ligne("C", 0, 2, 0));
        QCOMPARE(Compte_Lignes(m_plan), 3);
        QCOMPARE(Compte_Lignes(m_plan, clause(selon([](auto &s) { s.masquerQteZero = true; }))), 2);
        QCOMPARE(Compte_Lignes(m_plan, clause(selon([](auto &s) { s.affaire = "Z9999"; }))), 0);
        QCOMPARE(Compte_Lignes(m_plan), 3); // a selection does not empty the plan
    }

    void etat_data()
    {
        QTest::addColumn<Selection_Plan>("selection");
        QTest::addColumn<qint64>("vues");
        QTest::addColumn<bool>("planifiee");
        QTest::addColumn<bool>("induite");
        // The expected values rest on the three lines etat inserts, which the grid shows as A, B,
        // C. B is scheduled, but A comes first and has no planned end, so the flag is false.
        QTest::newRow("everything: first line (priority 1, newest) unscheduled") << Selection_Plan() << qint64(3)
                                                                                  << false << true;
        const Selection_Plan deBaC = selon([](auto &s) {
            s.articleDe = "B";
            s.articleA = "C";
        });
        // With A outside the range, B leads and has its planned end. The induced flag turns false
        // although A is still in the plan: it is judged on the lines in view.
        QTest::newRow("the scheduled line first") << deBaC << qint64(2) << true << false;
        QTest::newRow("nothing in view") << selon([](auto &s) { s.affaire = "Z9999"; }) << qint64(0) << false << false;
        // Cacher turns the selection round: the lines up to level 0, B and C, are hidden and only
        // A at level 1 stays in view.
        const Selection_Plan directesCachees = selon([](auto &s) {
            s.mode = Mode_Selection::Cacher;
            s.niveauA = "0";
        });
        QTest::newRow("hide the direct needs") << directesCachees << qint64(1) << false << true;
    }
    void etat()
    {
        QFETCH(Selection_Plan, selection);
        QFETCH(qint64, vues);
        QFETCH(bool, planifiee);
        QFETCH(bool, induite);
        Ligne_Plan b = ligne("B", 0, 1);
        b.finPrev = QDate(2026, 5, 30);
        Ajoute_Ligne(m_plan, b);
        Ajoute_Ligne(m_plan, ligne("C", 0, 2));
        Ajoute_Ligne(m_plan, ligne("A", 1, 1)); // newest of priority 1: first in the grid
        const Etat_Lignes e = Lit_Etat_Lignes(m_plan, clause(selection));
        // The size of the plan ignores the selection, so it is 3 in every row, even with nothing
        // in view.
        QCOMPARE(e.lignesDuPlan, 3);
        QCOMPARE(e.lignesVues, vues);
        QCOMPARE(e.premiereLignePlanifiee, planifiee);
        QCOMPARE(e.ligneInduite, induite);
    }

    void modification()
    {
        Ligne_Plan l = ligne("A", 0, 1);
        l.compteur = Ajoute_Ligne(m_plan, l);
        l.qte = 42;
        l.prior = 5;
        l.finPrev = QDate(2026, 7, 1);
        QVERIFY(Modifie_Ligne(m_plan, l));
        QCOMPARE(Lit_Ligne(m_plan, l.compteur), l);
        // No line carries the next counter. The update must report false and must not insert the
        // line instead, hence the count of 1 afterwards.
        l.compteur += 1;
        QVERIFY(!Modifie_Ligne(m_plan, l));
        QCOMPARE(Compte_Lignes(m_plan), 1);
    }

    void quantitesPriorites()
    {
        Ligne_Plan a = ligne("A", 0, 0, 10);
        a.compteur = Ajoute_Ligne(m_plan, a);
        Ligne_Plan b = ligne("B", 0, 0, 20);
        b.compteur = Ajoute_Ligne(m_plan, b);
        const Ligne_Plan lue = *Lit_Ligne(m_plan, b.compteur);
        // Other fields changed in memory are not written.
        Ligne_Plan ecrite = b;
        ecrite.qte = 7;
        ecrite.prior = 2;
        ecrite.codArt = QStringLiteral("Z");
        ecrite.finPrev = QDate(2026, 7, 1);
        Ecrit_Quantites_Priorites(m_plan, {ecrite});
        // The expected line starts from the one read before the write, so the comparison also
        // catches any other field that changed, such as the article or the planned end.
        Ligne_Plan attendue = lue;
        attendue.qte = 7;
        attendue.prior = 2;
        QCOMPARE(Lit_Ligne(m_plan, b.compteur), attendue);
        // A line not given keeps its own.
        QCOMPARE(Lit_Ligne(m_plan, a.compteur)->qte, 10.0);
    }

    void suppressions()
    {
        Ajoute_Ligne(m_plan, ligne("A", 0, 1));
        Ajoute_Ligne(m_plan, ligne("B", 1, 1));
        Ajoute_Ligne(m_plan, ligne("C", 3, 1));
        Ajoute_Ligne(m_plan, ligne("D", 0, 2));
        // A range with only its lower end set is open upwards. D is the last article, so one line
        // goes.
        QCOMPARE(Supprime_Lignes(m_plan, clause(selon([](auto &s) { s.articleDe = "D"; }))), 1);
        // Without a clause this takes the lines above level 0 whatever their depth: B at level 1
        // and C at level 3.
        QCOMPARE(Supprime_Induits(m_plan), 2);
        QStringList restent;
        for (const Ligne_Plan &l : Lit_Lignes(m_plan, {}, Ordre_Plan::Grille))
            restent << l.codArt;
        QCOMPARE(restent, QStringList{"A"});
    }

    void datesEffacees()
    {
        Ligne_Plan l = ligne("A", 0, 1);
        l.debPrev = QDate(2026, 5, 1);
        l.finPrev = QDate(2026, 5, 2);
        l.compteur = Ajoute_Ligne(m_plan, l);
        Efface_Dates_Prevues(m_plan);
        const Ligne_Plan lue = *Lit_Ligne(m_plan, l.compteur);
        QVERIFY(lue.debPrev.isNull() && lue.finPrev.isNull());
        // Only the planned start and end are cleared; the delivery date that ligne sets must
        // survive.
        QCOMPARE(lue.datLivr, l.datLivr);
    }
};

// No test here needs a window, so a core application is enough and no display is required.
QTEST_GUILESS_MAIN(tst_plan_lignes)
#include "tst_plan_lignes.moc"
