// The orders of a plan line's subcontracted operations: what each order and line carry,
// the numbers they take, and the stops that leave nothing of the line written.

#include "purchase/commandes_achat.h"
#include "requirements/commandes_soustraitance.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace requirements;
using fixture::Champs;
using purchase::Commande_Achat;
using purchase::Ligne_Commande_Achat;

namespace {
// A fixed day keeps the expected dates constant, and its year selects the 2026 counter that init()
// seeds at 9.
const QDate Aujourdhui(2026, 6, 1);
}

// Each test writes a small routing with operation(), calls Cree_Commandes_ST for one plan line,
// then reads the purchasing base back to check orders, lines and counter. init() rebuilds the
// files and the handles before every data row, so numbering restarts at 9 each time and no test
// depends on another.
class tst_commandes_soustraitance : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_f;
    // The commune and achat handles are obtained from plan through attachedFile, so plan has to be
    // opened first. Tests that need a base missing alter a copy and keep this one whole for their
    // checks.
    Bases_Commandes_ST m_bases;

    // The defaults give a round price with the default quantity of ligne(): 1.5 h + 20 × 0.1 h =
    // 3.5 h, at 40 an hour for section TT. The cycle is a db::Value so that a test can also write
    // a null one.
    void operation(const QString &article, int numOpe, const QString &fournisseur, const db::Value &cycle = 2.4,
                   const QString &section = QStringLiteral("TT"), double prep = 1.5, double piece = 0.1) const
    {
        m_f->insert(m_f->family().planPath, QStringLiteral("TGAM"),
                    Champs{{"TGAM_CodArt", article}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", numOpe},
                           {"TGAM_LibOpe", QStringLiteral("Ope %1").arg(numOpe)}, {"TGAM_CodSec", section},
                           {"TGAM_TmpPrep", prep}, {"TGAM_TmpPie", piece}, {"TGAM_DureeCycle", cycle},
                           {"TGAM_CodFourn", fournisseur}});
    }
    // The value stored is the next number to hand out, not the last one used: with 9 the next
    // order ends in 0009 and the counter then reads 10.
    void compteur(int annee, qint64 suivant) const
    {
        m_f->insert(m_f->family().achatPath, QStringLiteral("TSEQ"),
                    Champs{{"TSEQ_Annee", QString::number(annee)}, {"TSEQ_NumCourCmde", suivant}});
    }
    // Sets just the article, the job and the quantity; the other fields, the routing variant among
    // them, keep the defaults of Ligne_Plan, while operation() writes its rows under variant 00.
    static scheduling::Ligne_Plan ligne(const QString &article, const QString &numaff, double qte = 20)
    {
        scheduling::Ligne_Plan l;
        l.codArt = article;
        l.numaff = numaff;
        l.qte = qte;
        return l;
    }
    // Counts through m_bases, not through the copy a test may have altered, so it still works when
    // the call under test was given no purchasing base.
    qint64 nombre(const QString &table) const
    {
        return m_bases.achat.scalar("SELECT COUNT(*) FROM " + m_bases.achat.table(table)).toLong();
    }

private slots:
    void init()
    {
        m_f = std::make_unique<fixture::FixtureFamily>();
        // The two hourly rates differ, so a price worked out with the wrong section shows: 3.5 h
        // cost 140 in TT but 87.5 in CH.
        m_f->insert(m_f->family().planPath, QStringLiteral("TSEC"),
                    QList<Champs>{{{"TSEC_CodSec", "TT"}, {"TSEC_CoutHVente", 40.0}},
                                  {{"TSEC_CodSec", "CH"}, {"TSEC_CoutHVente", 25.0}}});
        // Each supplier has its own payment terms, which the order must copy. The quote in O'CHROM
        // checks that a supplier code goes through the queries intact.
        m_f->insert(m_f->family().achatPath, QStringLiteral("TFOU"),
                    QList<Champs>{{{"TFOU_CodFourn", "TRAIT"}, {"TFOU_CONDREGL", "30 jours"}, {"TFOU_MODREGL", "LCR"}},
                                  {{"TFOU_CodFourn", "O'CHROM"}, {"TFOU_CONDREGL", "45 jours"},
                                   {"TFOU_MODREGL", "Virement"}}});
        // A0001 is the one job with a header; the customer tests count on A0002 and STOCK having
        // none.
        m_f->insert(m_f->family().communePath, QStringLiteral("TAFS"),
                    QList<Champs>{{{"TAFS_Numaff", "A0001"}, {"TAFS_CODCLI", "CLIENT1"}}});
        compteur(2026, 9);
        // The 2025 counter is a decoy: an order numbered 0070 would mean the wrong year was read.
        // No row exists for 2027, which stops() relies on.
        compteur(2025, 70);
        m_bases.plan = db::Database::open(m_f->family().planPath);
        m_bases.commune = m_bases.plan.attachedFile(m_f->family().communePath, QStringLiteral("commune"));
        m_bases.achat = m_bases.plan.attachedFile(m_f->family().achatPath, QStringLiteral("achat"),
                                                  db::Naming::Qualified, db::Durability::Durable);
    }
    void cleanup()
    {
        // The handles are released before the family whose files they were opened on.
        m_bases = {};
        m_f.reset();
    }

    // Set-up 1.5 h, 0.1 h a piece, 20 pieces at 40 an hour: one order at 140 for one.
    void orderOfOneOperation()
    {
        operation("PIECE", 10, "TRAIT");
        const Resultat_Commandes_ST r = Cree_Commandes_ST(m_bases, ligne("PIECE", "A0001"), "SITE1", Aujourdhui);
        QCOMPARE(r.creees, 1);
        QCOMPARE(r.erreur, QString());
        Commande_Achat attendue;
        // The number is the job, a hyphen and the counter padded to four digits, so 9 becomes
        // 0009.
        attendue.numCmde = "A0001-0009";
        attendue.datCmde = Aujourdhui;
        attendue.numAff = "A0001";
        attendue.codFourn = "TRAIT";
        attendue.datLivrSouh = Aujourdhui.addDays(2);
        attendue.codCli = "CLIENT1";
        attendue.condPaie = "30 jours";
        attendue.modRegl = "LCR";
        attendue.site = "SITE1";
        QCOMPARE(purchase::Lit_Commande(m_bases.achat, "A0001-0009"), attendue);
        Ligne_Commande_Achat detail;
        // The line names the article in the supplier reference and takes its label from the
        // operation, so an order tells which step of the routing is bought.
        detail.refFourn = "PIECE";
        detail.libArt = "Ope 10";
        // The price covers the whole batch, (1.5 + 0.1 × 20) × 40, and is not a price per piece.
        // Fields left unset here must come back with the defaults of the structure, since the
        // comparison below is on whole lines.
        detail.prixUnit = 140;
        detail.datCre = Aujourdhui;
        QCOMPARE(purchase::Lit_Lignes_Commande(m_bases.achat, "A0001-0009"), QList<Ligne_Commande_Achat>{detail});
        QCOMPARE(*purchase::Lit_Compteur(m_bases.achat, 2026), qint64(10));
    }

    // The wished date: today plus the cycle rounded to whole days; none without a cycle.
    void wishedDate_data()
    {
        QTest::addColumn<double>("cycle"); // -1: none
        QTest::addColumn<QDate>("wished");
        QTest::newRow("2.4 days") << 2.4 << Aujourdhui.addDays(2);
        QTest::newRow("2.5 days") << 2.5 << Aujourdhui.addDays(3);
        // 0.01 day rounds to zero days and gives today, which must stay distinct from a missing
        // cycle, whose date is null.
        QTest::newRow("zero-day cycle") << 0.01 << Aujourdhui;
        QTest::newRow("no cycle") << -1.0 << QDate();
    }
    void wishedDate()
    {
        QFETCH(double, cycle);
        // The -1 of the data table becomes a null in TGAM; a negative cycle itself is not written.
        operation("PIECE", 10, "TRAIT", cycle < 0 ? db::Value() : db::Value(cycle));
        QCOMPARE(Cree_Commandes_ST(m_bases, ligne("PIECE", "A0001"), {}, Aujourdhui).creees, 1);
        QTEST(purchase::Lit_Commande(m_bases.achat, "A0001-0009")->datLivrSouh, "wished");
    }

    // Two subcontracted operations, one in house, one with a blank subcontractor: two
    // orders with consecutive numbers, in operation order, each with its one line. A
    // replenishment line's orders are the "STOCK" job's, for the customer "STOCK".
    void severalOperations()
    {
        // Operation 30 is inserted before operation 10, so numbers given in insertion order would
        // fail: 10 must take 0009 and 30 must take 0010.
        operation("PIECE", 30, "O'CHROM", 1.0, "CH", 2, 0.5);
        operation("PIECE", 10, "TRAIT");
        // A null supplier code and, below, one made of spaces both mean the operation is done in
        // house: neither gives an order nor uses up a number.
        operation("PIECE", 20, QString());
        operation("PIECE", 25, "   ");
        const Resultat_Commandes_ST r = Cree_Commandes_ST(m_bases, ligne("PIECE", "STOCK", 4), {}, Aujourdhui);
        QCOMPARE(r.creees, 2);
        const auto premiere = purchase::Lit_Commande(m_bases.achat, "STOCK-0009");
        const auto seconde = purchase::Lit_Commande(m_bases.achat, "STOCK-0010");
        // Both orders are checked for presence first, because the lines below dereference the
        // optionals.
        QVERIFY(premiere && seconde);
        QCOMPARE(premiere->codFourn, QStringLiteral("TRAIT"));
        QCOMPARE(seconde->codFourn, QStringLiteral("O'CHROM"));
        QCOMPARE(seconde->codCli, QStringLiteral("STOCK"));
        QCOMPARE(seconde->condPaie, QStringLiteral("45 jours"));
        // 25 × (2 + 0.5 × 4) = 100, with the rate of section CH and the line's quantity of 4.
        // value(0) returns a default line on an empty list, so a missing line fails the comparison
        // without an out-of-range access.
        QCOMPARE(purchase::Lit_Lignes_Commande(m_bases.achat, "STOCK-0010").value(0).prixUnit, 25 * (2 + 0.5 * 4));
        QCOMPARE(nombre("TCMD_DETAIL"), qint64(2));
        QCOMPARE(*purchase::Lit_Compteur(m_bases.achat, 2026), qint64(11));
    }

    // The order's customer: the job's, "STOCK" for a job without header or without the
    // common data base; a replenishment line takes the customer of a job "STOCK" when the
    // job headers hold one.
    void customer_data()
    {
        QTest::addColumn<QString>("numaff");
        QTest::addColumn<bool>("jobStock");
        QTest::addColumn<bool>("commune");
        QTest::addColumn<QString>("client");
        QTest::newRow("the job's") << "A0001" << false << true << "CLIENT1";
        QTest::newRow("job without header") << "A0002" << false << true << "STOCK";
        QTest::newRow("replenishment") << "STOCK" << false << true << "STOCK";
        // The customer differs from the job's name here, which shows that the header is really
        // looked up and that "STOCK" is just the fallback.
        QTest::newRow("replenishment, a job STOCK") << "STOCK" << true << true << "MAGASIN";
        QTest::newRow("no common data base") << "A0001" << false << false << "STOCK";
    }
    void customer()
    {
        QFETCH(QString, numaff);
        QFETCH(bool, jobStock);
        QFETCH(bool, commune);
        operation("PIECE", 10, "TRAIT");
        if (jobStock)
            m_f->insert(m_f->family().communePath, QStringLiteral("TAFS"),
                        Champs{{"TAFS_Numaff", "STOCK"}, {"TAFS_CODCLI", "MAGASIN"}});
        // The base is removed from a copy, so the created order can still be read back through
        // m_bases.
        Bases_Commandes_ST bases = m_bases;
        if (!commune)
            bases.commune = {};
        QCOMPARE(Cree_Commandes_ST(bases, ligne("PIECE", numaff), {}, Aujourdhui).creees, 1);
        const auto commande = purchase::Lit_Commande(m_bases.achat, numaff + "-0009");
        QVERIFY(commande);
        QTEST(commande->codCli, "client");
        QCOMPARE(commande->numAff, numaff);
    }

    // Two ways to have no order without it being an error: a routing with no operation for the
    // article, and an empty purchasing handle. In both the count is 0, the message is empty and
    // the counter stays at 9.
    void nothingToOrder_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<bool>("purchasing");
        QTest::newRow("no routing") << "AUTRE" << true;
        QTest::newRow("purchasing not configured") << "PIECE" << false;
    }
    void nothingToOrder()
    {
        QFETCH(QString, article);
        QFETCH(bool, purchasing);
        operation("PIECE", 10, "TRAIT");
        Bases_Commandes_ST bases = m_bases;
        if (!purchasing)
            bases.achat = {};
        const Resultat_Commandes_ST r = Cree_Commandes_ST(bases, ligne(article, "A0001"), {}, Aujourdhui);
        QCOMPARE(r.creees, 0);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(nombre("TCMD"), qint64(0));
        QCOMPARE(*purchase::Lit_Compteur(m_bases.achat, 2026), qint64(9));
        QCOMPARE(Texte_Commandes_ST_Creees(r.creees), QStringLiteral("0 Commandes de sous traitance créées"));
    }

    // A stop at the second operation: its message, and nothing of the line kept (neither
    // the first order nor the numbers taken).
    void stops_data()
    {
        QTest::addColumn<QString>("fournisseur");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("annee");
        QTest::addColumn<QString>("message");
        QTest::newRow("supplier") << "DISPARU" << "TT" << 2026 << "Le fournisseur DISPARU n'existe plus !!!";
        QTest::newRow("supplier with a quote") << "L'ANCIEN" << "TT" << 2026
                                               << "Le fournisseur L'ANCIEN n'existe plus !!!";
        QTest::newRow("section") << "TRAIT" << "XX" << 2026 << "La section XX n'existe plus !!!";
        // Supplier and section are both valid in this row; the year alone causes the stop, since
        // the counters seeded are those of 2025 and 2026.
        QTest::newRow("no counter") << "TRAIT" << "TT" << 2027 << "N° de séquence non défini pour l'année 2027";
    }
    void stops()
    {
        QFETCH(QString, fournisseur);
        QFETCH(QString, section);
        QFETCH(int, annee);
        // The first operation is valid in itself, so in the supplier and section rows an order
        // could already have been written when the second one fails.
        operation("PIECE", 10, "TRAIT");
        operation("PIECE", 20, fournisseur, 1.0, section);
        {
            // The call runs inside the caller's transaction, which is then committed.
            // Cree_Commandes_ST therefore has to undo its own writes on failure: if it counted on
            // the caller to roll back, the first order and its number would survive the commit.
            // The block ends before the counts, so they read the settled state.
            db::Transaction lancement(m_bases.plan);
            const Resultat_Commandes_ST r =
                Cree_Commandes_ST(m_bases, ligne("PIECE", "A0001"), {}, QDate(annee, 3, 2));
            QCOMPARE(r.creees, 0);
            QTEST(r.erreur, "message");
            lancement.commit(); // what the launch wrote before stays its own business
        }
        QCOMPARE(nombre("TCMD"), qint64(0));
        QCOMPARE(nombre("TCMD_DETAIL"), qint64(0));
        QCOMPARE(*purchase::Lit_Compteur(m_bases.achat, 2026), qint64(9));
        // The failed call must not have created a counter row for the missing year either.
        QCOMPARE(purchase::Lit_Compteur(m_bases.achat, 2027), std::nullopt);
    }

    // The counter has come round to a number an order still holds: refused, that order
    // as it was.
    void existingNumber()
    {
        operation("PIECE", 10, "TRAIT");
        Commande_Achat ancienne;
        ancienne.numCmde = "A0001-0009";
        ancienne.datCmde = QDate(2016, 1, 4);
        ancienne.codFourn = "O'CHROM";
        // The old order takes the very number the counter is about to give, 9 for job A0001. The
        // one TCMD_DETAIL row counted at the end belongs to it.
        purchase::Ajoute_Commande(m_bases.achat, ancienne, {});
        const Resultat_Commandes_ST r = Cree_Commandes_ST(m_bases, ligne("PIECE", "A0001"), {}, Aujourdhui);
        QCOMPARE(r.creees, 0);
        QCOMPARE(r.erreur, QStringLiteral("La commande A0001-0009 existe déjà : le compteur de l'année 2026 est à "
                                          "corriger dans les achats avant de relancer."));
        // The new order would have gone to TRAIT, so finding O'CHROM proves the old header was not
        // overwritten.
        QCOMPARE(purchase::Lit_Commande(m_bases.achat, "A0001-0009")->codFourn, QStringLiteral("O'CHROM"));
        QCOMPARE(nombre("TCMD_DETAIL"), qint64(1));
        // The refused number is not consumed: the counter still points at 9, and a new attempt
        // meets the same refusal until the counter is changed.
        QCOMPARE(*purchase::Lit_Compteur(m_bases.achat, 2026), qint64(9));
    }
};

// The guiless main creates a QCoreApplication, which is enough here; a test that opened a widget
// would need QTEST_MAIN.
QTEST_GUILESS_MAIN(tst_commandes_soustraitance)
#include "tst_commandes_soustraitance.moc"
