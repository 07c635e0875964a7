// The labour detail of an order: the routing's time of each operation for the quantity
// shown, and the order's worked hours per section beside it.

#include "orders/visu_mo.h"
#include "support/fixturefamily.h"

#include <QTest>

// Checks the grid that orders::Detail_Main_Oeuvre builds from the sections, the routing and the
// worked hours stored in the planning base. init fills those three tables before each row, so
// every expected figure comes from the data written there. texte flattens the returned lines into
// strings, which lets a whole grid be compared at once. The other tests cover an order with
// nothing to show and a quantity that is not a number.
class tst_visu_mo : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    // The connection handed to the code under test, while the rows are written through the family;
    // cleanup drops it before the family is destroyed.
    db::Database m_plan;

    // The planned hours are fixed at 8, so a grid that took them for worked hours would not match
    // the expected figures.
    void heures(const QString &numAff, const QString &section, double heures, int jour, const QString &ope = "OP1")
    {
        m_family->insert(m_family->family().planPath, QStringLiteral("THEU"),
                         fixture::Champs{{"THEU_Date", QDate(2024, 3, jour)}, {"THEU_CodOpe", ope},
                                         {"THEU_NumAff", numAff}, {"THEU_CodSec", section},
                                         {"THEU_NbrHRea", heures}, {"THEU_NbrHPlan", 8.0}});
    }
    // label|routing time|hours|section, a time not given as "-".
    static QStringList texte(const QList<orders::Ligne_VisuMO> &lignes)
    {
        // Keeps a time that is absent, "-", apart from a time of zero, "0.00".
        const auto nombre = [](const std::optional<double> &v) {
            return v ? QString::number(*v, 'f', 2) : QStringLiteral("-");
        };
        QStringList out;
        for (const orders::Ligne_VisuMO &l : lignes)
            out << QStringList{l.libelle, nombre(l.tempsGamme), nombre(l.tempsReleve), l.codSec}.join(u'|');
        return out;
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        const QString plan = m_family->family().planPath;
        m_plan = db::Database::open(plan);
        QList<fixture::Champs> sections;
        for (const auto &[code, libelle] : QList<QPair<QString, QString>>{
                 {"MON", "Montage"}, {"SOU", "Soudure"}, {"PEI", "Peinture"}})
            sections.append({{"TSEC_CodSec", code}, {"TSEC_LibSec", libelle}});
        m_family->insert(plan, QStringLiteral("TSEC"), sections);
        QList<fixture::Champs> operations;
        // Operation number, section, set-up time, time per piece. Section MON comes twice, and XXX
        // has no row in the section table, so its label is expected empty.
        const QList<std::tuple<int, QString, double, double>> gamme = {
            {10, "MON", 1.0, 0.5}, {20, "SOU", 0.5, 0.2}, {30, "MON", 0.0, 0.1}, {40, "XXX", 2.0, 0.0}};
        for (const auto &[num, section, prep, piece] : gamme)
            operations.append({{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", num},
                               {"TGAM_CodSec", section}, {"TGAM_TmpPrep", prep}, {"TGAM_TmpPie", piece}});
        // Another index of the same article is not read.
        operations.append({{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "02"}, {"TGAM_NumOpe", 10},
                           {"TGAM_CodSec", "PEI"}, {"TGAM_TmpPrep", 9.0}, {"TGAM_TmpPie", 9.0}});
        m_family->insert(plan, QStringLiteral("TGAM"), operations);
        // The hours of MON for this order add up to 3 + 1.5 + 0.5 + 0 = 5, the padded row
        // included.
        heures("000001", "MON", 3, 4);
        heures("000001", "MON", 1.5, 5);
        heures("  000001", "MON", 0.5, 6); // padded by another writer
        heures("000001", "SOU", 0, 4);     // planned, never worked
        heures("000001", "PEI", 2, 7);     // outside the routing
        heures("000001", "MON", 0, 8);
        heures("000002", "MON", 7, 4);     // another order
        heures("0000012", "MON", 7, 4);
    }
    void cleanup()
    {
        m_plan = db::Database();
        m_family.reset();
    }

    void grille_data()
    {
        QTest::addColumn<QString>("qte");
        QTest::addColumn<QStringList>("lignes");
        // Time is set-up plus quantity times piece time: 1 + 12.5 × 0.5 = 7.25, then 0.5 + 12.5 ×
        // 0.2 = 3. The 5 hours of MON stand on its first operation only, the zero hours of SOU
        // show as absent, and PEI, worked but not in the routing, comes last without a routing
        // time.
        const QStringList douzeEtDemi{"Montage|7.25|5.00|MON", "Soudure|3.00|-|SOU", "Montage|1.25|-|MON", "|2.00|-|XXX",
                                      "Peinture|-|2.00|PEI"};
        QTest::newRow("decimal comma typed") << "12,5" << douzeEtDemi;
        QTest::newRow("decimal point typed") << "12.5" << douzeEtDemi;
        // An empty quantity counts as 0, which leaves the set-up times; the worked hours don't
        // depend on it.
        QTest::newRow("no quantity: the set-ups")
            << "" << QStringList{"Montage|1.00|5.00|MON", "Soudure|0.50|-|SOU", "Montage|0.00|-|MON", "|2.00|-|XXX",
                                 "Peinture|-|2.00|PEI"};
    }
    void grille()
    {
        QFETCH(QString, qte);
        QTEST(texte(orders::Detail_Main_Oeuvre(m_plan, "000001", "P", "01", qte)), "lignes");
    }

    void sansGammeNiHeures()
    {
        QCOMPARE(texte(orders::Detail_Main_Oeuvre(m_plan, "000009", "Q", "01", "3")), QStringList{});
        // Apostrophes in the article and the index must neither break the query nor match
        // anything.
        QCOMPARE(texte(orders::Detail_Main_Oeuvre(m_plan, "000009", "P'", "0'", "3")), QStringList{});
    }

    void quantiteIllisible()
    {
        // Text that is not a number raises db::Error and is not taken as 0, unlike the empty
        // quantity.
        QVERIFY_THROWS_EXCEPTION(db::Error, orders::Detail_Main_Oeuvre(m_plan, "000001", "P", "01", "douze"));
    }
};

QTEST_GUILESS_MAIN(tst_visu_mo)
#include "tst_visu_mo.moc"
