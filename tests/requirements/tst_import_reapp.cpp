// The replenishment import: the quantity of each article below its minimum, net of the
// orders made for stock, and the lines it writes.

#include "importfixture.h"
#include "requirements/import_reapp.h"

#include <QTest>

using namespace requirements;

// Checks the replenishment import at two levels. The quantity rule runs alone on an article and
// open orders built in memory, with no file involved. The other tests run the whole import on a
// fixture family, then read the plan table and the returned messages together, since a refusal
// must both explain itself and leave the plan as it was. The family is rebuilt for every test and
// data row, so no test depends on another.
class tst_import_reapp : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ImportFamily> m_f;

private slots:
    void init() { m_f = std::make_unique<fixture::ImportFamily>(); }
    // Dropped here rather than by the next init, where make_unique would build the new family
    // while the old one still existed.
    void cleanup() { m_f.reset(); }

    // Minimum 100, free 40; orders "imputation remainder".
    void quantite_data()
    {
        // Text before the first space is the imputation, the rest the quantity still open.
        QTest::addColumn<QStringList>("ordres");
        QTest::addColumn<double>("qteEco");
        QTest::addColumn<short>("decimales");
        QTest::addColumn<double>("attendu"); // -1: no line
        QTest::newRow("sans ordre") << QStringList{} << 0.0 << short(3) << 60.0;
        // Need 100 - 40 = 60; STOCK takes off 25, leaving 35. Counting the job's 50 as well would
        // leave no need.
        QTest::newRow("ordre d'affaire sans effet") << QStringList{"STOCK 25", "A1234 50"} << 0.0 << short(3) << 35.0;
        // The need of 35 is raised to the economic quantity, 50.
        QTest::newRow("quantité économique") << QStringList{"STOCK 25", "A1234 50"} << 50.0 << short(3) << 50.0;
        // The economic quantity is a floor, not a lot size: 60 stays 60 and is not rounded up to
        // 100.
        QTest::newRow("besoin au-dessus") << QStringList{} << 50.0 << short(3) << 60.0;
        // A covered need gives no line at all; the economic quantity must not revive it.
        QTest::newRow("besoin couvert") << QStringList{"STOCK 60"} << 50.0 << short(3) << -1.0;
        // A12 counts as an order for stock, unlike A1234 above, so its 60 covers the need.
        QTest::newRow("imputation courte") << QStringList{"A12 60"} << 0.0 << short(3) << -1.0;
        // 60 - 0.3333 = 59.6667, rounded to two decimals.
        QTest::newRow("arrondi") << QStringList{"STOCK 0.3333"} << 0.0 << short(2) << 59.67;
    }
    void quantite()
    {
        QFETCH(QStringList, ordres);
        QFETCH(double, qteEco);
        QFETCH(short, decimales);
        QFETCH(double, attendu);
        stock::Article_Besoin a;
        a.code = "A";
        a.stkMin = 100;
        a.qteDisp = 40;
        a.qteEco = qteEco;
        QList<orders::Reste_Ordre> restes;
        for (const QString &o : ordres)
            restes.append({"000001", "00", o.section(u' ', 0, 0), o.section(u' ', 1).toDouble()});
        const std::optional<double> qte = Quantite_Reappro(a, restes, decimales);
        // No value means no line; -1 stands for it because no row expects a negative quantity.
        QCOMPARE(qte.value_or(-1), attendu);
    }

    // Only A may produce a line. B's need of 5 is met by its order, PLEIN is above its minimum,
    // SANSMIN has a minimum of 0 despite its negative stock, and STT and ACHAT differ by subtype
    // or type.
    void import()
    {
        m_f->article("A", "FAB", 40, {{"TARTI_STKMIN", 100.0}, {"TARTI_QTEECO", 50.0}, {"TARTI_DL", 12.0}});
        m_f->article("B", "FAB", 5, {{"TARTI_STKMIN", 10.0}});
        m_f->article("PLEIN", "FAB", 20, {{"TARTI_STKMIN", 10.0}});
        m_f->article("SANSMIN", "FAB", -5, {{"TARTI_STKMIN", 0.0}});
        m_f->article("STT", "STT", 0, {{"TARTI_STKMIN", 10.0}});
        m_f->article("ACHAT", "FAB", 0, {{"TARTI_STKMIN", 10.0}, {"TARTI_TYPE", "A"}});
        m_f->ordre("000001", "A", 30, 5);
        // Imputed to a job: if its 50 counted with order 000001, A would be covered and the plan
        // empty.
        m_f->ordre("000002", "A", 50, 0, {}, "A1234");
        // Marked T, so left out; its 99 alone would cover the need of 60.
        m_f->ordre("000003", "A", 99, 0, "T");
        m_f->ordre("000004", "B", 5, 0);
        const Resultat_Import r = Import_Reapp(m_f->plan, m_f->stock, 3, QDate(2026, 6, 1));
        QVERIFY(r.ecrit);
        QCOMPARE(r.messages, QList<Message_Import>{});
        const QList<scheduling::Ligne_Plan> lignes = scheduling::Lit_Lignes(
            m_f->plan, scheduling::Clause_Select{}, scheduling::Ordre_Plan::Chargement);
        QCOMPARE(lignes.size(), 1);
        // The store keeps an empty destination section as an empty value.
        const scheduling::Ligne_Plan attendue = Ligne_Reappro({"A", "F", "FAB", 40, 50, 100, 12.0}, 50, QDate(2026, 6, 1));
        const scheduling::Ligne_Plan &lue = lignes[0];
        QCOMPARE(QStringList({lue.codArt, lue.numaff, lue.orig, lue.varNom, lue.varGam, lue.secDestin.value_or("")}),
                 QStringList({attendue.codArt, attendue.numaff, attendue.orig, attendue.varNom, attendue.varGam, ""}));
        QCOMPARE(QList<double>({lue.qte, lue.qteEco, lue.delaiComp, double(lue.niv), double(lue.prior), double(lue.affNumlig)}),
                 QList<double>({50, 50, 0, 0, 999, 0}));
        QCOMPARE(lue.datLivr, attendue.datLivr);
        // 1 June plus the 12 days of TARTI_DL. A literal date is needed, as the line before
        // compares two results of the program's own code.
        QCOMPARE(attendue.datLivr, QDate(2026, 6, 13));
        QCOMPARE(attendue.prior, 999);
        QCOMPARE(attendue.numaff, "STOCK");
        QCOMPARE(attendue.secDestin, std::optional<QString>(""));
        // Stored as an empty text, not Null: Null marks the imported and typed lines.
        QCOMPARE(m_f->plan.scalar("SELECT TPLA_Sec_Destin IS NULL FROM TPLA").toLong(), 0);
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_Sec_Destin = ''"), 1);
    }

    void rienAFaire()
    {
        m_f->article("PLEIN", "FAB", 20, {{"TARTI_STKMIN", 10.0}});
        const Resultat_Import r = Import_Reapp(m_f->plan, m_f->stock, 3);
        QVERIFY(!r.ecrit);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(r.messages, (QList<Message_Import>{
                                 {Message_Import::Genre::Information, "Aucun réapprovisionnemnt à faire pour le stock"}}));
    }

    void planNonVide()
    {
        // A is short by 10, so the refusal can only come from the line already in the plan.
        m_f->article("A", "FAB", 0, {{"TARTI_STKMIN", 10.0}});
        scheduling::Ligne_Plan l;
        l.codArt = "A";
        scheduling::Ajoute_Ligne(m_f->plan, l);
        const Resultat_Import r = Import_Reapp(m_f->plan, m_f->stock, 3);
        QVERIFY(!r.ecrit);
        QCOMPARE(r.messages[0].texte, "Le planning n'est pas vide : l'import est refusé.");
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA"), 1);
    }

    // A full disk is told in French, the engine's words only as the detail, and nothing is kept.
    void disquePlein()
    {
        m_f->article("A", "FAB", 0, {{"TARTI_STKMIN", 10.0}});
        m_f->plan.execute(QStringLiteral("CREATE TABLE T_REMPLI (x BLOB)"));
        m_f->plan.execute(QStringLiteral("CREATE TRIGGER remplit AFTER INSERT ON TPLA "
                                         "BEGIN INSERT INTO T_REMPLI VALUES (zeroblob(262144)); END"));
        // Set after the table and trigger, which need pages themselves. Two more pages hold at
        // most 131072 bytes at SQLite's largest page size, less than the 262144 of the blob. The
        // limit belongs to the connection, so it is set on the one the import uses.
        m_f->plan.execute(QStringLiteral("PRAGMA max_page_count = %1")
                              .arg(m_f->plan.scalar(QStringLiteral("PRAGMA page_count")).toLong() + 2));
        const Resultat_Import r = Import_Reapp(m_f->plan, m_f->stock, 3, QDate(2026, 6, 1));
        QVERIFY(!r.ecrit);
        QCOMPARE(r.messages.size(), 1);
        QVERIFY2(r.messages[0].texte.startsWith("FPLAN Proc. Import_Reapp : Disque plein : rien n'a été enregistré"),
                 qPrintable(r.messages[0].texte));
        QVERIFY2(r.messages[0].texte.contains("\n(Détail : "), qPrintable(r.messages[0].texte));
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA"), 0);
    }
};

QTEST_GUILESS_MAIN(tst_import_reapp)
#include "tst_import_reapp.moc"
