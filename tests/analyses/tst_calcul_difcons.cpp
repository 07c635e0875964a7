// The profitability computation: one closed order of a small family through the four
// modes, with a product made of nothing yet (R = 0), an ordered quantity of 0, the date
// bounds of the closing, returns and foreign references; the work table written whole or
// left as it was.

#include "analyses/calcul_difcons.h"
#include "support/fixturefamily.h"

#include <QRegularExpression>
#include <QTest>

using namespace analyses;

namespace {

// The order computed by nearly all the tests. The fixture also writes this number padded with
// blanks, which must match, and with a position behind it, which must not.
const QString OF = QStringLiteral("000001");

QString Vu(const db::Value &v)
{
    // A dash keeps Null apart from 0: RONDELLE, never taken out, has a Null consumption, while a
    // planned row that receives none holds 0.
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

} // namespace

// init() builds one closed order with its materials, routing, hours and movements, and each test
// changes a detail, runs Calcul_DifCons on it and compares lignes() with rows worked out by hand.
// The figures expected depend on one another through that shared data: a new row in init() can
// change the results of several tests, so a special case is better inserted in the test that needs
// it.
class tst_calcul_difcons : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    Bases_DifCons m_bases;

    fixture::FixtureFamily &f() { return *m_famille; }
    QString plan() const { return m_famille->family().planPath; }
    QString stock() const { return m_famille->family().stockPath; }

    Selection_OF tous() const
    {
        return {QStringLiteral("SELECT * FROM TOFA ORDER BY TOFA_NumOF"), {}, {}};
    }
    // type|code|label|planned|planned value|consumed|consumed value, in the order written.
    QStringList lignes() const
    {
        QStringList out;
        db::Query q = m_bases.locale.query(QStringLiteral(
            "SELECT TMP_DIFCONS_NumOF, TMP_DIFCONS_NumAFS, TMP_DIFCONS_Type, TMP_DIFCONS_CodArt, TMP_DIFCONS_LibArt, "
            "TMP_DIFCONS_QtePrev, TMP_DIFCONS_PRPrev, TMP_DIFCONS_QteCons, TMP_DIFCONS_PRcons FROM TMP_DIFCONS "
            "ORDER BY rowid"));
        while (q.next()) {
            QStringList v;
            // Skips the order number and TMP_DIFCONS_NumAFS, which modes() checks with a count
            // instead.
            for (int c = 2; c < q.columnCount(); ++c)
                v << Vu(q.value(c));
            out << v.join(u'|');
        }
        return out;
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        // VIS costs 10 plus the 10 % of TARTI_CoefFRG, so 11 a piece, and ECROU costs 2. SOUS is
        // of type F like the product: it is planned and taken out, yet modes() expects no row for
        // it.
        f().insert(stock(), "TARTI",
                   QList<fixture::Champs>{
                       {{"TARTI_CODART", "PROD"}, {"TARTI_LIBART", "Produit"}, {"TARTI_TYPE", "F"}, {"TARTI_PMP", 100.0}},
                       {{"TARTI_CODART", "VIS"}, {"TARTI_LIBART", "Vis"}, {"TARTI_TYPE", "A"}, {"TARTI_PMP", 10.0},
                        {"TARTI_CoefFRG", 10.0}},
                       {{"TARTI_CODART", "ECROU"}, {"TARTI_LIBART", "Ecrou"}, {"TARTI_TYPE", "A"}, {"TARTI_PMP", 2.0}},
                       {{"TARTI_CODART", "RONDELLE"}, {"TARTI_LIBART", "Rondelle"}, {"TARTI_TYPE", "A"},
                        {"TARTI_PMP", 1.0}},
                       {{"TARTI_CODART", "SOUS"}, {"TARTI_LIBART", "Sous-ensemble"}, {"TARTI_TYPE", "F"}}});
        // Index "00" only; a link ended before the closing; a made component.
        f().insert(stock(), "TLIEN",
                   QList<fixture::Champs>{
                       {{"TLIEN_PERE", "PROD"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "VIS"}, {"TLIEN_QteUni", 2.0},
                        {"TLIEN_DebApplic", QDate(2024, 1, 1)}},
                       {{"TLIEN_PERE", "PROD"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "ECROU"}, {"TLIEN_QteUni", 0.5},
                        {"TLIEN_finApplic", QDate(2024, 3, 9)}},
                       {{"TLIEN_PERE", "PROD"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "SOUS"}, {"TLIEN_QteUni", 1.0}},
                       {{"TLIEN_PERE", "PROD"}, {"TLIEN_VARPERE", "01"}, {"TLIEN_FILS", "VIS"}, {"TLIEN_QteUni", 9.0}}});
        // 5 made out of 10 ordered: order lines and planned hours are scaled by 5 / 10, whereas
        // bill and routing are multiplied by 5. The closing on 10 March falls one day after the
        // end of ECROU's link.
        f().insert(plan(), "TOFA",
                   fixture::Champs{{"TOFA_NumOF", OF},
                                   {"TOFA_CodArt", "PROD"},
                                   {"TOFA_IMPUT", "AF001"},
                                   {"TOFA_Qte", 10.0},
                                   {"TOFA_QteReel", 5.0},
                                   {"TOFA_Cloture", QDate(2024, 3, 10)},
                                   {"TOFA_EtatCloture", "T"}});
        // Quantities for the whole order of 10: VIS 20 x 5 / 10 gives 10, and ECROU 5 x 5 / 10
        // gives 2.5.
        f().insert(plan(), "TOFA_MAT",
                   QList<fixture::Champs>{
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "VIS"}, {"TOFA_MAT_QTE", 20.0}},
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "ECROU"}, {"TOFA_MAT_QTE", 5.0}},
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "SOUS"}, {"TOFA_MAT_QTE", 10.0}}});
        f().insert(plan(), "TSEC",
                   QList<fixture::Champs>{
                       {{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}, {"TSEC_CoutHRevient", 50.0}},
                       {{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}, {"TSEC_CoutHRevient", 40.0}}});
        // An operator's rate goes before the section's: 3 hours of O1 on USI cost 180, not 150.
        // The rate 0 of O0 counts as none, so an hour on MON costs the section's 40.
        f().insert(plan(), "TOPE",
                   QList<fixture::Champs>{{{"TOPE_CodOpe", "O1"}, {"TOPE_CoutHRevient", 60.0}},
                                          {{"TOPE_CodOpe", "O0"}, {"TOPE_CoutHRevient", 0.0}}});
        // Two routing indexes sharing USI.
        f().insert(plan(), "TGAM",
                   QList<fixture::Champs>{
                       {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10}, {"TGAM_CodSec", "USI"},
                        {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.5}},
                       {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20}, {"TGAM_CodSec", "MON"},
                        {"TGAM_TmpPie", 0.2}},
                       {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", 10}, {"TGAM_CodSec", "USI"},
                        {"TGAM_TmpPrep", 2.0}, {"TGAM_TmpPie", 0.25}}});
        // Planned ("****") and worked hours, the number padded; one after the closing.
        f().insert(plan(), "THEU",
                   QList<fixture::Champs>{
                       {{"THEU_NumAff", "000001    "}, {"THEU_Date", QDate(2024, 3, 1)}, {"THEU_CodSec", "USI"},
                        {"THEU_CodOpe", "O1"}, {"THEU_NbrHPlan", 5.0}, {"THEU_NbrHRea", 3.0}},
                       {{"THEU_NumAff", " 000001"}, {"THEU_Date", QDate(2024, 3, 2)}, {"THEU_CodSec", "MON"},
                        {"THEU_CodOpe", "O0"}, {"THEU_NbrHPlan", 2.0}, {"THEU_NbrHRea", 1.0}},
                       {{"THEU_NumAff", OF}, {"THEU_Date", QDate(2024, 3, 3)}, {"THEU_CodSec", "USI"},
                        {"THEU_CodOpe", "****"}, {"THEU_NbrHPlan", 4.0}, {"THEU_NbrHRea", 0.0}},
                       {{"THEU_NumAff", OF}, {"THEU_Date", QDate(2024, 3, 15)}, {"THEU_CodSec", "USI"},
                        {"THEU_CodOpe", "O1"}, {"THEU_NbrHRea", 10.0}},
                       {{"THEU_NumAff", "000002"}, {"THEU_Date", QDate(2024, 3, 1)}, {"THEU_CodSec", "USI"},
                        {"THEU_CodOpe", "O1"}, {"THEU_NbrHRea", 7.0}}});
        // Two exits of 2 (4 / 44), an exit and a return, an entry alone, the product, a
        // reference with a position, an exit after the closing.
        auto mvt = [&](const char *art, const char *code, double qte, const QDate &jour, const char *imp1) {
            // Exits and returns both carry the code S; a negative quantity makes the return.
            return fixture::Champs{{"TMVTS_CODART", art}, {"TMVTS_CODMVT", code}, {"TMVTS_QTE", qte},
                                   {"TMVTS_DATE", jour}, {"TMVTS_IMP1", imp1}};
        };
        const QDate j(2024, 3, 5);
        // VIS has 2 + 2 taken out by the closing; the 5 under 000001-1 are not counted. ECROU has
        // 3 - 1 = 2, worth 4. RONDELLE has an entry only, yet gets a row.
        f().insert(stock(), "TMVTS",
                   QList<fixture::Champs>{mvt("VIS", "S", 2, j, "000001"), mvt("VIS", "S", 2, j, "000001"),
                                          mvt("ECROU", "S", 3, j, "000001"), mvt("ECROU", "S", -1, j, "000001"),
                                          mvt("RONDELLE", "E", 7, j, "000001"), mvt("PROD", "E", 5, j, "000001"),
                                          mvt("VIS", "S", 5, j, "000001-1"), mvt("SOUS", "S", 1, j, "000001"),
                                          mvt("VIS", "S", 1, QDate(2024, 3, 20), "000001")});
        // The work table lives in a file of its own, so echecSansDemiTable() can drop and rebuild
        // it without touching the planning data.
        db::Database locale = db::Database::create(f().programDir() + "BDLOC.MDB", db::Durability::Scratch);
        db::Database::open(plan(), true).copyTablesTo({QStringLiteral("TMP_DIFCONS")}, locale);
        m_bases = {db::Database::open(plan()), db::Database::open(stock()), locale};
    }
    void cleanup()
    {
        // The handles are released before the family whose files they have open.
        m_bases = {};
        m_famille.reset();
    }

    void modes_data()
    {
        QTest::addColumn<int>("matiere");
        QTest::addColumn<int>("heures");
        QTest::addColumn<double>("produite");
        QTest::addColumn<double>("commandee");
        QTest::addColumn<QStringList>("attendu");
        // Kept as int to suit the columns of the test data; modes() turns them back into the enum
        // types.
        const int nom = int(Mode_Matiere::Nomenclature), lig = int(Mode_Matiere::LignesOF);
        const int gam = int(Mode_Heures::Gamme), pla = int(Mode_Heures::Planifie);
        // Exits 2 + 2 of VIS at 10 + 10 % give 4 and 44; ECROU 3 then a return of 1.
        const QStringList conso = {"A|ECROU|Ecrou|0|0|2|4", "A|RONDELLE|Rondelle|0|0|-|-"};
        // The bill gives 2 x 5 = 10 VIS at 11. The routing gives preparation plus 5 times the time
        // per piece: 1 + 0.5 x 5 = 3.5 hours on USI in index 00, and 2 + 0.25 x 5 = 3.25 in index
        // 01. Both USI rows stay, and the hours worked all go to the first. ECROU's link is over
        // by the closing day, so it shows up as consumed only.
        QTest::newRow("nomenclature et gamme")
            << nom << gam << 5.0 << 10.0
            << QStringList{"A|VIS|Vis|10|110|4|44", "H|MON|Montage|1|40|1|40", "H|USI|Usinage|3.5|175|3|180",
                           "H|USI|Usinage|3.25|162.5|0|0"} + conso;
        // Planned on USI are 5 hours of O1 at 60 and 4 of **** at the section's 50: 9 hours worth
        // 500, halved for 5 pieces out of 10 to 4.5 and 250. ECROU is planned here because the
        // order's own lines name it.
        QTest::newRow("lignes d'OF et planifié")
            << lig << pla << 5.0 << 10.0
            << QStringList{"A|VIS|Vis|10|110|4|44", "A|ECROU|Ecrou|2.5|5|2|4", "A|RONDELLE|Rondelle|0|0|-|-",
                           "H|USI|Usinage|4.5|250|3|180", "H|MON|Montage|1|40|1|40"};
        // In planned mode the hours come after all the materials. In routing mode they come before
        // the materials that were consumed without being planned.
        QTest::newRow("nomenclature et planifié")
            << nom << pla << 5.0 << 10.0
            << QStringList{"A|VIS|Vis|10|110|4|44"} + conso
                   + QStringList{"H|USI|Usinage|4.5|250|3|180", "H|MON|Montage|1|40|1|40"};
        QTest::newRow("lignes d'OF et gamme")
            << lig << gam << 5.0 << 10.0
            << QStringList{"A|VIS|Vis|10|110|4|44", "A|ECROU|Ecrou|2.5|5|2|4", "H|MON|Montage|1|40|1|40",
                           "H|USI|Usinage|3.5|175|3|180", "H|USI|Usinage|3.25|162.5|0|0",
                           "A|RONDELLE|Rondelle|0|0|-|-"};
        // Nothing produced: the quantity planned for one unit, valued 0; routing hours for
        // one piece; no planned hours at all.
        QTest::newRow("R = 0, nomenclature et gamme")
            << nom << gam << 0.0 << 10.0
            << QStringList{"A|VIS|Vis|2|0|4|44", "H|MON|Montage|0.2|8|1|40", "H|USI|Usinage|1.5|75|3|180",
                           "H|USI|Usinage|2.25|112.5|0|0"} + conso;
        // For one unit, 20 / 10 gives 2 VIS and 5 / 10 gives half an ECROU. Consumption does not
        // depend on the quantity produced and keeps its full value.
        QTest::newRow("R = 0, lignes d'OF et planifié")
            << lig << pla << 0.0 << 10.0
            << QStringList{"A|VIS|Vis|2|0|4|44", "A|ECROU|Ecrou|0.5|0|2|4", "A|RONDELLE|Rondelle|0|0|-|-",
                           "H|USI|Usinage|0|0|3|180", "H|MON|Montage|0|0|1|40"};
        // Nothing ordered: nothing to prorate from, the run goes on.
        QTest::newRow("Q = 0, lignes d'OF et planifié")
            << lig << pla << 5.0 << 0.0
            << QStringList{"A|VIS|Vis|0|0|4|44", "A|ECROU|Ecrou|0|0|2|4", "A|RONDELLE|Rondelle|0|0|-|-",
                           "H|USI|Usinage|0|0|3|180", "H|MON|Montage|0|0|1|40"};
    }
    void modes()
    {
        QFETCH(int, matiere);
        QFETCH(int, heures);
        QFETCH(double, produite);
        QFETCH(double, commandee);
        // Only the quantities of the order change from one row to the next, so the consumed
        // figures must stay the same and the planned ones alone may move.
        f().execute(plan(), "UPDATE TOFA SET TOFA_QteReel = ?, TOFA_Qte = ?", {produite, commandee});
        Options_DifCons o;
        o.matiere = Mode_Matiere(matiere);
        o.heures = Mode_Heures(heures);
        o.nbrDec = 2;
        // The result is the number of orders computed; selectionVide() expects 0.
        QCOMPARE(Calcul_DifCons(m_bases, tous(), o), 1);
        QTEST(lignes(), "attendu");
        // Equal counts mean that every row written carries the order's number and the AF001 of its
        // TOFA_IMPUT.
        QCOMPARE(m_bases.locale.scalar("SELECT count(*) FROM TMP_DIFCONS WHERE TMP_DIFCONS_NumOF = '000001' "
                                       "AND TMP_DIFCONS_NumAFS = 'AF001'").toLong(),
                 qint64(lignes().size()));
    }

    // A component planned twice has two rows; all its consumption goes to the first.
    void planifieDeuxFois_data()
    {
        QTest::addColumn<int>("matiere");
        QTest::addColumn<QStringList>("attendu");
        // The second link plans 1 x 5 = 5 VIS, worth 55. Among the order's lines the added 6
        // become 6 x 5 / 10 = 3, worth 33. The two plans are not merged into one row.
        QTest::newRow("nomenclature") << int(Mode_Matiere::Nomenclature)
                                      << QStringList{"A|VIS|Vis|10|110|4|44", "A|VIS|Vis|5|55|0|0"};
        QTest::newRow("lignes d'OF") << int(Mode_Matiere::LignesOF)
                                     << QStringList{"A|VIS|Vis|10|110|4|44", "A|VIS|Vis|3|33|0|0"};
    }
    void planifieDeuxFois()
    {
        QFETCH(int, matiere);
        // Same product, index and component as the link made by init(); TLIEN_Poste tells the two
        // apart.
        f().insert(stock(), "TLIEN",
                   fixture::Champs{{"TLIEN_PERE", "PROD"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "VIS"},
                                   {"TLIEN_Poste", "2"}, {"TLIEN_QteUni", 1.0}});
        f().insert(plan(), "TOFA_MAT",
                   fixture::Champs{{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "VIS"}, {"TOFA_MAT_QTE", 6.0}});
        Options_DifCons o;
        o.matiere = Mode_Matiere(matiere);
        o.nbrDec = 2;
        QCOMPARE(Calcul_DifCons(m_bases, tous(), o), 1);
        // The mode of hours is left at its default, as the filter keeps the VIS rows only.
        QTEST(lignes().filter(QRegularExpression(QStringLiteral("^A\\|VIS\\|"))), "attendu");
    }

    // An hours row adds nothing, and writes no row of its own, when it has no hours to
    // add: planned hours are only taken in planned mode.
    void heuresSansRien_data()
    {
        QTest::addColumn<int>("heures");
        QTest::addColumn<QStringList>("attendu");
        // PEI has 3 planned hours, which routing mode does not take, and none worked; PEX has
        // neither, so no row is expected for them.
        QTest::newRow("gamme") << int(Mode_Heures::Gamme) << QStringList{};
        // 3 x 5 / 10 = 1.5 hours at the 60 of O1 make 90. The label is empty because TSEC has no
        // PEI. PEX, with 0 hours planned and worked, still gets no row.
        QTest::newRow("planifié") << int(Mode_Heures::Planifie) << QStringList{"H|PEI||1.5|90|0|0"};
    }
    void heuresSansRien()
    {
        QFETCH(int, heures);
        auto heure = [](const char *section, double planifiees) {
            // 4 March is before the closing, so a row that fails to appear cannot be put down to
            // the date.
            return fixture::Champs{{"THEU_NumAff", OF},          {"THEU_Date", QDate(2024, 3, 4)},
                                   {"THEU_CodSec", section},     {"THEU_CodOpe", "O1"},
                                   {"THEU_NbrHPlan", planifiees}, {"THEU_NbrHRea", 0.0}};
        };
        f().insert(plan(), "THEU", QList<fixture::Champs>{heure("PEI", 3.0), heure("PEX", 0.0)});
        Options_DifCons o;
        o.heures = Mode_Heures(heures);
        o.nbrDec = 2;
        QCOMPARE(Calcul_DifCons(m_bases, tous(), o), 1);
        // The pattern takes in both PEI and PEX, so an unwanted row for either would be seen.
        QTEST(lignes().filter(QRegularExpression(QStringLiteral("^H\\|PE"))), "attendu");
    }

    // The closing day bounds the movements unless told otherwise, and the hours unless
    // the orders are open ones.
    void bornes_data()
    {
        QTest::addColumn<bool>("nonClotures");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("vis");
        QTest::addColumn<QString>("usi");
        QTest::newRow("clôturés") << false << false << "A|VIS|Vis|10|110|4|44" << "H|USI|Usinage|4.5|250|3|180";
        // The exit of 20 March now counts, 2 + 2 + 1 = 5 at 11 = 55. The 10 hours of 15 March stay
        // out, since this option frees the movements alone.
        QTest::newRow("date de clôture ignorée") << false << true << "A|VIS|Vis|10|110|5|55"
                                                 << "H|USI|Usinage|4.5|250|3|180";
        // Both bounds fall: the hours become 3 + 10 = 13 at 60 = 780. The planned side stays at
        // 4.5 because the late row has no planned hours.
        QTest::newRow("non clôturés") << true << false << "A|VIS|Vis|10|110|5|55" << "H|USI|Usinage|4.5|250|13|780";
    }
    void bornes()
    {
        QFETCH(bool, nonClotures);
        QFETCH(bool, ignore);
        Options_DifCons o;
        o.nbrDec = 2;
        o.nonClotures = nonClotures;
        o.ignoreDateCloture = ignore;
        QFETCH(QString, vis);
        QFETCH(QString, usi);
        QCOMPARE(Calcul_DifCons(m_bases, tous(), o), 1);
        // VIS is the first material planned and so the first row. The USI row comes after a
        // varying number of materials, so it is searched for instead.
        QCOMPARE(lignes().first(), vis);
        QVERIFY2(lignes().contains(usi), qPrintable(lignes().join(u'\n')));
    }

    // An open order's reference day is today: the bill of materials valid today; its
    // movements are not bounded.
    void ordreOuvert()
    {
        // Closing day and state become Null, but TOFA_QteReel stays at 5, so the planned
        // quantities are still those of 5 pieces.
        f().execute(plan(), "UPDATE TOFA SET TOFA_Cloture = NULL, TOFA_EtatCloture = NULL");
        Options_DifCons o;
        o.nonClotures = true;
        o.matiere = Mode_Matiere::Nomenclature;
        o.heures = Mode_Heures::Gamme;
        o.nbrDec = 2;
        // The last argument stands for today, which keeps the result the same whatever day the
        // test is run.
        QCOMPARE(Calcul_DifCons(m_bases, tous(), o, QDate(2023, 12, 1)), 1);
        // The link of VIS starts on 1 January 2024, after that day, so nothing is planned, while
        // the exit of 20 March is counted with the others: 5 worth 55.
        QVERIFY(lignes().contains(QStringLiteral("A|VIS|Vis|0|0|5|55")));
        // ECROU's link has no start and ends in March 2024, so it is valid on that day: 0.5 x 5 =
        // 2.5 pieces at 2.
        QVERIFY(lignes().contains(QStringLiteral("A|ECROU|Ecrou|2.5|5|2|4")));
    }

    // A missing section gives an empty label and, without an operator rate, no cost.
    void sectionInconnue()
    {
        // XXX is not in TSEC and NUL is not in TOPE, so no rate can be found: the 2 hours are kept
        // with a value of 0 and not dropped.
        f().insert(plan(), "THEU", fixture::Champs{{"THEU_NumAff", OF}, {"THEU_Date", QDate(2024, 3, 4)},
                                                   {"THEU_CodSec", "XXX"}, {"THEU_CodOpe", "NUL"},
                                                   {"THEU_NbrHRea", 2.0}});
        Options_DifCons o;
        o.nbrDec = 2;
        Calcul_DifCons(m_bases, tous(), o);
        QVERIFY2(lignes().contains(QStringLiteral("H|XXX||0|0|2|0")), qPrintable(lignes().join(u'\n')));
    }

    void selectionVide()
    {
        // A row from an earlier run has to go even when no order is selected, or the report would
        // show old results for an empty selection.
        m_bases.locale.execute("INSERT INTO TMP_DIFCONS (TMP_DIFCONS_NumOF) VALUES ('ANCIEN')");
        QCOMPARE(Calcul_DifCons(m_bases, {QStringLiteral("SELECT * FROM TOFA WHERE TOFA_NumOF = ?"), {"999999"}, {}}, {}),
                 0);
        QVERIFY(lignes().isEmpty());
    }

    // A failure leaves the table as it was.
    void echecSansDemiTable()
    {
        // The table is rebuilt with an article code of 3 characters. VIS fits and ECROU does not,
        // so the failure can come after the writing has begun.
        m_bases.locale.dropTable(QStringLiteral("TMP_DIFCONS"));
        m_bases.locale.createTable({QStringLiteral("TMP_DIFCONS"),
                                    {db::text("TMP_DIFCONS_NumOF", 6), db::text("TMP_DIFCONS_NumAFS", 15),
                                     db::text("TMP_DIFCONS_CodArt", 3), db::text("TMP_DIFCONS_LibArt", 50),
                                     db::text("TMP_DIFCONS_Type", 1), db::dbl("TMP_DIFCONS_QtePrev"),
                                     db::dbl("TMP_DIFCONS_PRPrev"), db::dbl("TMP_DIFCONS_QteCons"),
                                     db::dbl("TMP_DIFCONS_PRcons")},
                                    {}});
        m_bases.locale.execute("INSERT INTO TMP_DIFCONS (TMP_DIFCONS_NumOF) VALUES ('ANCIEN')");
        // The default options are enough, as ECROU gets a row in both material modes.
        QVERIFY_THROWS_EXCEPTION(db::Error, Calcul_DifCons(m_bases, tous(), {}));
        // ANCIEN alone shows two things at once: the old row was not lost, and no new row was left
        // beside it.
        QCOMPARE(m_bases.locale.scalar("SELECT group_concat(TMP_DIFCONS_NumOF) FROM TMP_DIFCONS").toString(),
                 QStringLiteral("ANCIEN"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its .moc has to be included after it for
// the meta-object to be compiled.
QTEST_MAIN(tst_calcul_difcons)
#include "tst_calcul_difcons.moc"
