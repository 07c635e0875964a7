// The writing of a run: the scheduled load replaced as a whole and the lines' dates, in
// one transaction; a failure half-way leaves the earlier schedule as it was.

#include "scheduling/ecrit_planif.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"

#include <QTest>

using namespace scheduling;

class tst_ecrit_planif : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    db::Database m_plan;
    qint64 m_a = 0;
    qint64 m_b = 0;

    static Ligne_Detail detail(qint64 numLig, const QString &sec, int jour, double duree)
    {
        return {numLig, "A", "J0001", "00", "01", sec, QDate(2026, 6, jour), duree, 0, 0.5};
    }
    // Lines, rows and the two lines' dates, as text.
    QStringList etat() const
    {
        QStringList t;
        db::Query r = m_plan.query("SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODART, TPLA_DETAIL_NUMAFF, "
                                   "TPLA_DETAIL_VARNOM, TPLA_DETAIL_VARGAM, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                                   "TPLA_DETAIL_DUREE, TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN FROM TPLA_DETAIL "
                                   "ORDER BY rowid");
        while (r.next()) {
            QStringList c;
            for (int i = 0; i < 10; ++i)
                c.append(r.value(i).toString());
            t.append(c.join(u' '));
        }
        db::Query l = m_plan.query("SELECT TPLA_COMPTEUR, TPLA_DebPrev, TPLA_FinPrev FROM TPLA ORDER BY TPLA_COMPTEUR");
        while (l.next())
            t.append(QStringLiteral("%1:%2:%3").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString()));
        return t;
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_plan = m_famille->open(m_famille->family().planPath);
        Ligne_Plan l;
        l.codArt = QStringLiteral("A");
        l.debPrev = QDate(2026, 5, 1);
        l.finPrev = QDate(2026, 5, 2);
        m_a = Ajoute_Ligne(m_plan, l);
        m_b = Ajoute_Ligne(m_plan, l);
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (?, 1)", {m_a});
    }
    void cleanup()
    {
        m_plan = {};
        m_prompts.reset();
        m_famille.reset();
    }

    void remplace_tout()
    {
        Planification p;
        p.details = {detail(m_a, "S1", 1, 2.5), detail(m_a, "S2", 2, 0)};
        p.dates = {{m_a, QDate(2026, 6, 1), QDate(2026, 6, 2)}};
        Ecrit_Planification(m_plan, p);
        QCOMPARE(etat(), QStringList({QStringLiteral("%1 A J0001 00 01 S1 2026-06-01 2.5 0 0.5").arg(m_a),
                                      QStringLiteral("%1 A J0001 00 01 S2 2026-06-02 0 0 0.5").arg(m_a),
                                      QStringLiteral("%1:2026-06-01:2026-06-02").arg(m_a),
                                      QStringLiteral("%1:2026-05-01:2026-05-02").arg(m_b)}));
    }

    // A row that cannot be stored (a section wider than its field), after others that
    // could: nothing of the run is written.
    void echec_rien_ecrit()
    {
        const QStringList avant = etat();
        Planification p;
        p.details = {detail(m_a, "S1", 1, 2.5), detail(m_a, "S1234", 2, 1)};
        p.dates = {{m_a, QDate(2026, 6, 1), QDate(2026, 6, 2)}};
        QVERIFY_THROWS_EXCEPTION(db::Error, Ecrit_Planification(m_plan, p));
        QCOMPARE(etat(), avant);
    }

    void fin_de_calcul_data()
    {
        QTest::addColumn<QString>("arret");
        QTest::addColumn<bool>("echec");
        QTest::addColumn<bool>("termine");
        QTest::newRow("jusqu'au bout") << "" << false << true;
        QTest::newRow("arrêt") << "Calendrier incomplet" << false << false;
        QTest::newRow("échec") << "Calendrier incomplet" << true << false;
    }
    // The warnings, then the writing, then the stop; a failure writes nothing and says so.
    void fin_de_calcul()
    {
        QFETCH(QString, arret);
        QFETCH(bool, echec);
        QFETCH(bool, termine);
        const QStringList avant = etat();
        Planification p;
        p.details = {detail(m_b, echec ? "S1234" : "S1", 3, 1)};
        p.avertissements = {"un", "deux"};
        p.arret = arret;
        QCOMPARE(Termine_Planification(m_plan, p, "Proc. Calcul_tot : "), termine);
        const QStringList montres = m_prompts->prompts->texts();
        QCOMPARE(montres.mid(0, 2), QStringList({"un", "deux"}));
        QCOMPARE(montres.size(), arret.isEmpty() ? 2 : 3);
        if (echec) {
            QVERIFY(montres.last().startsWith("Proc. Calcul_tot : "));
            QCOMPARE(etat(), avant);
        } else {
            if (!arret.isEmpty())
                QCOMPARE(montres.last(), arret);
            QCOMPARE(etat().first(), QStringLiteral("%1 A J0001 00 01 S1 2026-06-03 1 0 0.5").arg(m_b));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ecrit_planif)
#include "tst_ecrit_planif.moc"
