// The sub-assembly needs on a small family: what is read from the data bases, what is
// cleared and written, merged or not, and the command kept or undone as one.

#include "importfixture.h"
#include "requirements/besoins_induits.h"
#include "requirements/regroupe_induits.h"

#include <QTest>

using namespace requirements;
using scheduling::Ligne_Plan;

// Each test builds a small bill of materials in a fresh family, runs Calcul_Induits on the plan
// and stock handles, then compares the plan table read back as text. Level 0 marks the direct
// needs the test puts in; the other levels are the lines the computation writes.
class tst_besoins_induits : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ImportFamily> m_f;

    void lien(const QString &pere, const QString &fils, double qte, const QString &poste = QStringLiteral("P1"),
              const QDate &du = {}, const QDate &au = {}) const
    {
        // An invalid date is stored as Null, which leaves the link open on that side. Both
        // variants are "00", the index the orders and routings here also use.
        m_f->insert(m_f->family().stockPath, QStringLiteral("TLIEN"),
                    fixture::Champs{{"TLIEN_PERE", pere}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", fils},
                                    {"TLIEN_VARFILS", "00"}, {"TLIEN_QteUni", qte}, {"TLIEN_Poste", poste},
                                    {"TLIEN_DebApplic", du.isValid() ? db::Value(du) : db::Value()},
                                    {"TLIEN_finApplic", au.isValid() ? db::Value(au) : db::Value()}});
    }
    void operation(const QString &article, int numOpe, double cycle) const
    {
        m_f->insert(m_f->family().planPath, QStringLiteral("TGAM"),
                    fixture::Champs{{"TGAM_CodArt", article}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", numOpe},
                                    {"TGAM_CodSec", "S1"}, {"TGAM_DureeCycle", cycle}});
    }
    // A direct need of the job, due that day of June 2026.
    qint64 directe(const QString &article, double qte, int prior, int jour, const QString &numaff = "J0001") const
    {
        Ligne_Plan l;
        l.codArt = article;
        l.numaff = numaff;
        // The priority doubles as the job line number, so two needs of one job stay apart as long
        // as their priorities differ.
        l.affNumlig = prior;
        l.qte = qte;
        l.prior = prior;
        l.datLivr = QDate(2026, 6, jour);
        l.orig = scheduling::Orig_Importee;
        return scheduling::Ajoute_Ligne(m_f->plan, l);
    }
    // The dependent lines: "ARTICLE job nLEVEL QTY SECTION", by priority, job and level.
    QStringList induits() const
    {
        QStringList r;
        // The counter comes last in the sort, so lines equal in priority, job and level come out
        // in the order they were inserted. The text ends with the origin, "C" on the computed
        // lines.
        db::Query q = m_f->plan.query("SELECT TPLA_CodArt, TPLA_Numaff, TPLA_Niv, TPLA_Qte, TPLA_Sec_Destin, TPLA_ORIG "
                                      "FROM TPLA WHERE TPLA_NIV <> 0 ORDER BY TPLA_PRIOR, TPLA_Numaff, TPLA_Niv, "
                                      "TPLA_COMPTEUR");
        while (q.next())
            r << QStringLiteral("%1 %2 n%3 %4 %5 %6")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString());
        return r;
    }
    QStringList disponibles() const
    {
        // What the run left in the availability table, after the needs have drawn on it.
        QStringList r;
        for (const scheduling::Disponibilite &d : scheduling::Lit_Disponibilites(m_f->plan))
            r << QStringLiteral("%1 %2").arg(d.codArt).arg(d.qte);
        return r;
    }
    QStringList messages(const Resultat_Induits &r) const
    {
        QStringList t;
        for (const Message_Explosion &m : r.messages)
            t << m.texte;
        return t;
    }

    // A: 10 due Wednesday 17 June; A -> B (2, stock 5, an open order of 3 still to make),
    // B -> C (1, bought). A's routing has cycles of 0.01 and 2.5 days: its need date is
    // Monday 15 June, when the link A -> B2 is valid and A -> B3 is not.
    void familleSimple() const
    {
        m_f->article("A", "FAB", 0);
        // B needs 2 x 10 = 20; the free 5 and the 3 left on order 000001 bring it down to 12.
        m_f->article("B", "FAB", 5);
        m_f->article("B2", "FAB", 0, {{"TARTI_Allee", "R1"}});
        m_f->article("B3", "FAB", 0);
        // C is bought, and the expected results hold no dependent line for it although B calls for
        // it.
        m_f->article("C", "", 0, {{"TARTI_TYPE", "A"}});
        m_f->ordre("000001", "B", 10, 7);
        // This order has state "T" and its 50 must not count: with them B would need nothing at
        // all.
        m_f->ordre("000002", "B", 50, 0, "T");
        lien("A", "B", 2);
        // The need date falls inside these bounds, so B2 is expected for 1 x 10 = 10. Having a
        // TARTI_Allee, it comes out with section *** and not P2.
        lien("A", "B2", 1, "P2", QDate(2026, 6, 14), QDate(2026, 6, 16));
        // The link begins on 15 June itself, and the expected results hold no line for B3.
        lien("A", "B3", 1, "P3", QDate(2026, 6, 15));
        lien("B", "C", 1);
        operation("A", 10, 0.01);
        operation("A", 20, 2.5);
        operation("A", 30, 0);
        directe("A", 10, 1, 17);
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row, so no row sees what
        // another wrote. The calendar must be there before a run, as need dates are counted back
        // over worked days.
        m_f = std::make_unique<fixture::ImportFamily>();
        m_f->calendrier();
    }
    void cleanup() { m_f.reset(); }

    void explosionEcrite()
    {
        familleSimple();
        // std::nullopt asks for no merging.
        const Resultat_Induits r = Calcul_Induits(m_f->plan, m_f->stock, std::nullopt);
        QVERIFY2(r.ecrit, qPrintable(r.erreur));
        QCOMPARE(messages(r), QStringList());
        QCOMPARE(induits(), (QStringList{"B J0001 n1 12 P1 C", "B2 J0001 n1 10 *** C"}));
        // B's 5 + 3 are used up by its need of 20; B2 had nothing to begin with.
        QCOMPARE(disponibles(), (QStringList{"B 0", "B2 0"}));
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV = 0"), 1);
    }

    // A second run starts afresh: the dependent lines, the availability and the schedule
    // of the first are gone.
    void secondPassage()
    {
        familleSimple();
        QVERIFY(Calcul_Induits(m_f->plan, m_f->stock, std::nullopt).ecrit);
        // Without a WHERE the dates go on the direct line too, so the last check also proves that
        // the direct needs lose their schedule.
        m_f->plan.execute("UPDATE TPLA SET TPLA_DebPrev = '2026-06-01', TPLA_FinPrev = '2026-06-12'");
        m_f->insert(m_f->family().planPath, "TPLA_DETAIL",
                    fixture::Champs{{"TPLA_DETAIL_NUMLIG", 1}, {"TPLA_DETAIL_CODSEC", "S1"},
                                    {"TPLA_DETAIL_DATE", QDate(2026, 6, 2)}, {"TPLA_DETAIL_DUREE", 1.0}});
        const Resultat_Induits r = Calcul_Induits(m_f->plan, m_f->stock, std::nullopt);
        QVERIFY(r.ecrit);
        // The same 12 shows that availability is read anew: drawing on the 0 left by the first run
        // would give 20, and keeping the old lines would list B twice.
        QCOMPARE(induits(), (QStringList{"B J0001 n1 12 P1 C", "B2 J0001 n1 10 *** C"}));
        QCOMPARE(disponibles(), (QStringList{"B 0", "B2 0"}));
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA_DETAIL"), 0);
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NOT NULL OR TPLA_FinPrev IS NOT NULL"), 0);
    }

    void quoteDansLesCodes()
    {
        m_f->article("A'1", "FAB", 0);
        m_f->article("B'2", "FAB", 1);
        m_f->ordre("000001", "B'2", 2, 0);
        lien("A'1", "B'2", 3);
        operation("A'1", 10, 1);
        directe("A'1", 2, 1, 17);
        const Resultat_Induits r = Calcul_Induits(m_f->plan, m_f->stock, std::nullopt);
        QVERIFY(r.ecrit);
        QCOMPARE(messages(r), QStringList());
        // 3 x 2 = 6, less 1 free and 2 on order, leaves 3. The quote has to pass through the
        // article, link, routing and order lookups for this to come out.
        QCOMPARE(induits(), QStringList{"B'2 J0001 n1 3 P1 C"});
    }

    // A stop keeps what was found before it, and its message is told.
    void arretGardeLesLignes()
    {
        familleSimple();
        m_f->article("X", "FAB", 0);
        m_f->article("Y", "FAB", 0);
        lien("X", "Y", 1);
        // Z is never created as an article, so the explosion stops here, after Y has been found.
        lien("X", "Z", 1);
        directe("X", 4, 2, 18);
        operation("X", 10, 0);
        // Priority 3 comes after the stop at priority 2, so this need gives no line; otherwise a
        // further B of 2 and B2 of 1 would appear.
        directe("A", 1, 3, 19);
        const Resultat_Induits r = Calcul_Induits(m_f->plan, m_f->stock, std::nullopt);
        // A stop is not a failure: the lines found so far are written and ecrit stays true.
        QVERIFY(r.ecrit);
        QCOMPARE(messages(r), QStringList{"Article Z inconnu"});
        QCOMPARE(induits(), (QStringList{"B J0001 n1 12 P1 C", "B2 J0001 n1 10 *** C", "Y J0001 n1 4 P1 C"}));
    }

    // A data base failure while the lines are written undoes the whole command: the
    // dependent lines, availability and schedule of before are still there.
    void echecAnnuleTout()
    {
        familleSimple();
        QVERIFY(Calcul_Induits(m_f->plan, m_f->stock, std::nullopt).ecrit);
        // All three lines, A, B and B2, get an end date, which the last check counts again.
        m_f->plan.execute("UPDATE TPLA SET TPLA_FinPrev = '2026-06-12'");
        const QStringList avant = induits();
        // The trigger is made after the first run, which has to succeed. It refuses B2, inserted
        // after B, so the failure comes when the new B is already in and the undo has real work to
        // do.
        m_f->plan.execute("CREATE TRIGGER refus BEFORE INSERT ON TPLA WHEN NEW.TPLA_CodArt = 'B2' "
                          "BEGIN SELECT RAISE(ABORT, 'ligne refusée'); END");
        const Resultat_Induits r = Calcul_Induits(m_f->plan, m_f->stock, std::nullopt);
        QVERIFY(!r.ecrit);
        QVERIFY2(r.erreur.startsWith("FPLAN Proc. explose_net : "), qPrintable(r.erreur));
        QVERIFY2(r.erreur.contains("ligne refusée"), qPrintable(r.erreur));
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(induits(), avant);
        QCOMPARE(disponibles(), (QStringList{"B 0", "B2 0"}));
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_FinPrev IS NOT NULL"), 3);
    }

    void regroupement_data()
    {
        QTest::addColumn<bool>("parAffaire");
        QTest::addColumn<bool>("parPriorite");
        QTest::addColumn<QStringList>("attendu");
        // Needs of 2, 3 and 1 at 2 per unit give 4, 6 and 2, listed by priority and then by job.
        const QStringList separees{"B J0001 n1 4 P1 C", "B J0002 n1 6 P1 C", "B J0001 n1 2 P1 C"};
        QTest::newRow("aucun") << false << false << separees;
        // J0001 joins its priorities 1 and 3: 4 + 2 = 6.
        QTest::newRow("par affaire") << true << false
                                     << QStringList{"B J0001 n1 6 P1 C", "B J0002 n1 6 P1 C"};
        // Priority 1 joins both jobs, 4 + 6 = 10, under J0001; priority 3 stays alone with 2.
        QTest::newRow("par priorité") << false << true
                                      << QStringList{"B J0001 n1 10 P1 C", "B J0001 n1 2 P1 C"};
        // With both set the job wins. Grouping by job and priority together would leave the three
        // lines apart.
        QTest::newRow("les deux: par affaire") << true << true
                                               << QStringList{"B J0001 n1 6 P1 C", "B J0002 n1 6 P1 C"};
    }
    void regroupement()
    {
        QFETCH(bool, parAffaire);
        QFETCH(bool, parPriorite);
        QFETCH(QStringList, attendu);
        m_f->article("A", "FAB", 0);
        m_f->article("B", "FAB", 0);
        lien("A", "B", 2);
        operation("A", 10, 0);
        directe("A", 2, 1, 17);
        directe("A", 3, 1, 17, "J0002");
        directe("A", 1, 3, 18);
        const Resultat_Induits r =
            Calcul_Induits(m_f->plan, m_f->stock, Regroupement_Choisi(parAffaire, parPriorite));
        QVERIFY(r.ecrit);
        QCOMPARE(induits(), attendu);
        // The direct needs are never merged nor changed.
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV = 0"), 3);
        // 2 + 3 + 1 as put in, so merging has not touched the direct quantities.
        QCOMPARE(m_f->compte("SELECT SUM(TPLA_Qte) FROM TPLA WHERE TPLA_NIV = 0"), 6);
    }
};

// Q_OBJECT stands in a .cpp file, so its moc file has to be included below the class.
QTEST_GUILESS_MAIN(tst_besoins_induits)
#include "tst_besoins_induits.moc"
