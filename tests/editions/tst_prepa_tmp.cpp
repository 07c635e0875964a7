// The order print preparation: the header row and the lines of one order written into the
// work data base, with the job, job line and customer only when the common data base is
// there, the print options applied, Null fields as the sheet needs them, all of it or
// nothing; and the shipped template printing those tables.

#include "editions/prepa_tmp.h"
#include "platform/reportengine.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"
#include "tools/role_tables.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <QTest>

using namespace editions;

namespace {

// The order that init() creates with every detail the sheet needs; most tests prepare this one.
const QString OF = QStringLiteral("000001");

// A value as the comparisons write it: Null as "-".
QString Vu(const db::Value &v)
{
    // The dash keeps Null apart from an empty text. The tests depend on the difference: TAFS_User2
    // is expected as "" when the job row holds Null, but as "-" when there is no common data base
    // to read it from.
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

} // namespace

// Each test starts from one complete order in a fresh fixture, changes what it needs and calls
// Prepa_TMP, which writes one row to TMP_IMPOFT and the lines to TMP_IMPOF. entete(), lignes() and
// zones() read these tables back, and messages() gives what the user was told. The print
// parameters are the global shell::Parametres, set by init() and put back by cleanup(). The last
// tests carry the filled tables on through the shipped template to a PDF.
class tst_prepa_tmp : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Collects the messages shown during a test; a successful preparation is expected to leave it
    // empty.
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    Bases_Edition m_bases;

    fixture::FixtureFamily &f() { return *m_famille; }
    QString plan() const { return m_famille->family().planPath; }
    QString stock() const { return m_famille->family().stockPath; }
    QString commune() const { return m_famille->family().communePath; }

    // The header row's field, Null as "-"; "absent" when there is no row.
    QString entete(const QString &champ) const
    {
        // Reads the first row without choosing an order, so it suits a table that holds a single
        // header. The test that prepares a run of orders queries the table itself.
        db::Query q = m_bases.locale.query(QStringLiteral("SELECT * FROM TMP_IMPOFT"));
        return q.next() ? Vu(q.value(champ)) : QStringLiteral("absent");
    }
    // The lines, zone by zone: zone|CodFils|QteFils|LibartFils|UNSTFils|AlleeFils|PosteFils|
    // NumOpe|LibOpe|CodSec|TmpPrep|TmpPie|Note|Poste|NumAff|AffNumlig|NumOF|Qte|USER1.
    QStringList lignes() const
    {
        // The columns are joined by position, so a change in the SELECT has to be followed in the
        // list above and in each expected line.
        QStringList out;
        // Components are in zone 0 and operations in zone 1. Components have no operation number,
        // so they sort by code among themselves.
        db::Query q = m_bases.locale.query(
            QStringLiteral("SELECT NumZone, CodFils, QteFils, LibartFils, UNSTFils, AlleeFils, PosteFils, NumOpe, "
                           "LibOpe, CodSec, TmpPrep, TmpPie, Note, Poste, NumAff, AffNumlig, NumOF, Qte, USER1 "
                           "FROM TMP_IMPOF ORDER BY NumZone, NumOpe, CodFils"));
        while (q.next()) {
            QStringList v;
            for (int c = 0; c < q.columnCount(); ++c)
                v << Vu(q.value(c));
            out << v.join(u'|');
        }
        return out;
    }
    int zones(int zone) const
    {
        return int(m_bases.locale.scalar(QStringLiteral("SELECT count(*) FROM TMP_IMPOF WHERE NumZone = ?"), {zone})
                       .toLong());
    }
    QStringList messages() const { return m_prompts->prompts->texts(); }

private slots:
    // Builds one order that touches every source of the sheet: sections, stock, routing, job, job
    // line and customer. Some fields are left Null and some texts made too long on purpose, so the
    // expected values below depend on the gaps as much as on the data.
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        f().insert(plan(), "TSEC", QList<fixture::Champs>{{{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}},
                                                          {{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}}});
        // The description has 300 characters against the 255 expected in the header. User3 is
        // never given and must come out as an empty text. SEUL has a code and nothing else, for an
        // article that is known but bare.
        f().insert(stock(), "TARTI",
                   QList<fixture::Champs>{{{"TARTI_CODART", "PROD"}, {"TARTI_LIBART", "Produit fini"},
                                           {"TARTI_UNST_LIB", "PCE"}, {"TARTI_User1", "u1"}, {"TARTI_User2", "u2"},
                                           {"TARTI_User4", "u4"}, {"TARTI_Allee", "A1"}, {"TARTI_Poste", "P2"},
                                           {"TARTI_DESCR", QString(300, u'd')}, {"TARTI_NumPlan", "PL-7"}},
                                          {{"TARTI_CODART", "VIS"}, {"TARTI_LIBART", "Vis M6"}, {"TARTI_UNST_LIB", "U"},
                                           {"TARTI_Allee", "B"}, {"TARTI_Poste", "3"}},
                                          {{"TARTI_CODART", "SEUL"}}});
        // The imputation AF001-X leads to job AF001, and line number 2 picks the second of the job
        // lines inserted below.
        f().insert(plan(), "TOFA",
                   fixture::Champs{{"TOFA_NumOF", OF},
                                   {"TOFA_Date", QDate(2024, 3, 1)},
                                   {"TOFA_CodArt", "PROD"},
                                   {"TOFA_VarGam", "01"},
                                   {"TOFA_Varnom", "00"},
                                   {"TOFA_IMPUT", "AF001-X"},
                                   {"TOFA_Qte", 5.0},
                                   {"TOFA_DatDispoMat", QDate(2024, 3, 4)},
                                   {"TOFA_DebPrev", QDate(2024, 3, 5)},
                                   {"TOFA_Sec_Destin", "MON"},
                                   {"TOFA_Instr", "Attention au sens"},
                                   {"TOFA_USER1", "x1"},
                                   {"TOFA_AFFNUMLIG", 2}});
        // Only VIS and INCONNU can reach the sheet of the first order. ZERO has quantity 0 and NUL
        // has none. The last line belongs to 000002, an order that some tests add later.
        f().insert(plan(), "TOFA_MAT",
                   QList<fixture::Champs>{
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "VIS"}, {"TOFA_MAT_POSTE", "10"}, {"TOFA_MAT_QTE", 10.0}},
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "INCONNU"}, {"TOFA_MAT_QTE", 1.5}},
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "ZERO"}, {"TOFA_MAT_QTE", 0.0}},
                       {{"TOFA_MAT_NUMOF", OF}, {"TOFA_MAT_CODART", "NUL"}},
                       {{"TOFA_MAT_NUMOF", "000002"}, {"TOFA_MAT_CODART", "VIS"}, {"TOFA_MAT_QTE", 7.0}}});
        // Two routing indexes of the article: both listed, by operation number.
        f().insert(plan(), "TGAM",
                   QList<fixture::Champs>{{{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", 20},
                                           {"TGAM_CodSec", "USI"}, {"TGAM_LibOpe", "Tournage"}, {"TGAM_TmpPrep", 1.5},
                                           {"TGAM_TmpPie", 0.25}, {"TGAM_Note", "n"}},
                                          {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "02"}, {"TGAM_NumOpe", 10},
                                           {"TGAM_CodSec", "MON"}, {"TGAM_LibOpe", "Assemblage"}}});
        f().insert(commune(), "TAFS",
                   fixture::Champs{{"TAFS_Numaff", "AF001"},
                                   {"TAFS_CODCLI", "C1"},
                                   {"TAFS_LibOpe", "Bâti"},
                                   {"TAFS_detailOpe", QString(300, u'w')},
                                   {"TAFS_User1", "a1"}});
        f().insert(commune(), "TAFS_DETAIL",
                   QList<fixture::Champs>{{{"TAFS_DETAIL_NUMAFF", "AF001"}, {"TAFS_DETAIL_NUMLIG", 1},
                                           {"TAFS_DETAIL_NUMCMDE", "AUTRE"}},
                                          {{"TAFS_DETAIL_NUMAFF", "AF001"}, {"TAFS_DETAIL_NUMLIG", 2},
                                           {"TAFS_DETAIL_NUMCMDE", "CMD9"}, {"TAFS_DETAIL_DatCmde", QDate(2024, 2, 1)}}});
        f().insert(commune(), "TCLI", fixture::Champs{{"TCLI_CODCLI", "C1"}, {"TCLI_RS", "Client SA"}, {"TCLI_User1", "c1"}});
        // One user label is set and the other Null, one print flag is on and the other off, so
        // that both outcomes can be read in the header.
        f().execute(plan(), "UPDATE TPAR SET TPAR_TITRESOC = 'Soc', TPAR_LibUser1 = 'Repère', TPAR_LibUser2 = NULL, "
                            "TPAR_ImprUser1OF = 1, TPAR_ImprUser2Arti = 0, TPAR_ImprDescrArti = 1");
        // Two decimals here are what makes the printed quantities read 5.00 and 10.00 in the run
        // of sheets.
        f().execute(stock(), "UPDATE TPARA SET TPARA_LABART1 = 'Teinte', TPARA_LabArt4 = NULL, TPARA_NBRDEC = 2");

        // The handles are given in the order planning, stock, common, work base. The work base
        // holds the two TMP tables that are read back.
        m_bases = {db::Database::open(plan()), db::Database::open(stock()), db::Database::open(commune()),
                   fixture::Base_Travail_Impression(f().family())};
        // These switches live in a global object outside the fixture, which is why cleanup() has
        // to put the defaults back before the next test.
        shell::EtatParametres &p = shell::Parametres;
        p.Par_ImprPieces = p.Par_ImprInstrOF = p.Par_ImprLibOpeAfs = p.Par_ImprDetailOpeAfs = true;
    }
    // The handles are released before the family whose files they refer to.
    void cleanup()
    {
        shell::Parametres = shell::EtatParametres();
        m_bases = {};
        m_prompts.reset();
        m_famille.reset();
    }

    // One row per header field, named after it, so a failure names the field at once.
    void entete_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("attendu");
        // Long texts are cut at 255 characters: 300 go in for the job's detail and the article's
        // description. Null user fields and labels come out as empty texts, dates in ISO form and
        // flags as True or False.
        const QList<std::pair<const char *, QString>> cas = {
            {"NumOF", OF},
            {"NumLig", "7"},
            {"LibSecDestin", "Montage"},
            {"DatDispoMat", "2024-03-04"},
            {"TAFS_Numaff", "AF001"},
            {"TAFS_CODCLI", "C1"},
            {"TAFS_LibOpe", "Bâti"},
            {"TAFS_detailOpe", QString(255, u'w')},
            {"TAFS_User1", "a1"},
            {"TAFS_User2", ""}, // Null written as text
            {"TAFS_DETAIL_NumCmde", "CMD9"},
            {"TAFS_DETAIL_DatCmde", "2024-02-01"},
            {"TCLI_RS", "Client SA"},
            {"TCLI_User2", ""},
            {"TARTI_LIBART", "Produit fini"},
            {"TARTI_Unst_Lib", "PCE"},
            {"TARTI_User3", ""},
            {"TARTI_User4", "u4"},
            {"Allee", "A1"},
            {"Poste", "P2"},
            {"TARTI_DESCR", QString(255, u'd')},
            {"TARTI_NumPlan", "PL-7"},
            {"TPAR_LibUser1", "Repère"},
            {"TPAR_LibUser2", ""},
            {"TPAR_ImprUser1OF", "True"},
            {"TPAR_ImprUser2Arti", "False"},
            {"TPAR_TITRESOC", "Soc"},
            {"TPARA_LABART1", "Teinte"},
            {"TPARA_LabArt4", ""},
            {"TPARA_NBRDEC", "2"},
            {"TOFA_Instr", "Attention au sens"},
        };
        for (const auto &[champ, attendu] : cas)
            QTest::newRow(champ) << QString::fromLatin1(champ) << attendu;
    }
    void entete()
    {
        QFETCH(QString, champ);
        QFETCH(QString, attendu);
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 7));
        QCOMPARE(entete(champ), attendu);
        // Success is silent; any text here would mean that a failure was reported.
        QVERIFY(messages().isEmpty());
    }

    // Both operations are listed although the order itself names routing index 01. Operation 10
    // has no times and gets 0 for both, while its missing note stays Null. INCONNU keeps its
    // quantity 1.5 with the stock columns Null. In the station column a component has its own
    // value and an operation three blanks. Job, job line, order, quantity and user field repeat on
    // each line.
    void lignesCompositionEtOperations()
    {
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 1));
        // Components of quantity neither 0 nor Null, one missing from the stock; then every
        // operation of both routing indexes, by number, with its own columns only. Texts
        // are copied as stored: a station or a note never given stays Null.
        QCOMPARE(lignes(), (QStringList{
                               "0|INCONNU|1.5|-|-|-|-|-|-|-|-|-|-|-|AF001|2|000001|5|x1",
                               "0|VIS|10|Vis M6|U|B|3|-|-|-|-|-|-|10|AF001|2|000001|5|x1",
                               "1|-|-|-|-|-|-|10|Assemblage|MON|0|0|-|   |AF001|2|000001|5|x1",
                               "1|-|-|-|-|-|-|20|Tournage|USI|1.5|0.25|n|   |AF001|2|000001|5|x1",
                           }));
        // The caption of the zone is stored on each of its lines, so its count equals the number
        // of lines in that zone.
        QCOMPARE(m_bases.locale.scalar("SELECT count(*) FROM TMP_IMPOF WHERE NomZone = 'Composition :'").toLong(), 2);
        QCOMPARE(m_bases.locale.scalar("SELECT count(*) FROM TMP_IMPOF WHERE NomZone = 'Opérations :'").toLong(), 2);
    }

    // Each row after the first changes one setting, so the expected columns that differ from the
    // first row show exactly what that setting decides.
    void options_data()
    {
        QTest::addColumn<bool>("pieces");
        QTest::addColumn<bool>("instructions");
        QTest::addColumn<bool>("affaire");
        QTest::addColumn<bool>("description");
        QTest::addColumn<QString>("texteInstr");
        QTest::addColumn<int>("composition");
        QTest::addColumn<QString>("instr");      // TOFA_Instr of the header
        QTest::addColumn<QString>("libOpe");     // TAFS_LibOpe
        QTest::addColumn<QString>("detailOpe");  // TAFS_detailOpe, its length
        QTest::addColumn<QString>("descr");      // TARTI_DESCR, its length
        QTest::newRow("tout") << true << true << true << true << "Attention" << 2 << "Attention" << "Bâti" << "255"
                              << "255";
        QTest::newRow("sans pièces") << false << true << true << true << "Attention" << 0 << "Attention" << "Bâti"
                                     << "255" << "255";
        // Switched off, the instructions become an empty text; blank instructions, in the next
        // row, become Null.
        QTest::newRow("instructions non imprimées") << true << false << true << true << "Attention" << 2 << "" << "Bâti"
                                                    << "255" << "255";
        QTest::newRow("instructions blanches") << true << true << true << true << "   " << 2 << "-" << "Bâti" << "255"
                                               << "255";
        QTest::newRow("affaire non imprimée") << true << true << false << true << "Attention" << 2 << "Attention" << ""
                                              << "0" << "255";
        QTest::newRow("description non imprimée") << true << true << true << false << "Attention" << 2 << "Attention"
                                                  << "Bâti" << "255" << "0";
    }
    void options()
    {
        QFETCH(bool, pieces);
        QFETCH(bool, instructions);
        QFETCH(bool, affaire);
        QFETCH(bool, description);
        QFETCH(QString, texteInstr);
        shell::EtatParametres &p = shell::Parametres;
        p.Par_ImprPieces = pieces;
        p.Par_ImprInstrOF = instructions;
        // The label and the detail of the job have a flag each; they are moved together here, so
        // one row covers both.
        p.Par_ImprLibOpeAfs = p.Par_ImprDetailOpeAfs = affaire;
        // The description flag is a column of TPAR in the planning base, unlike the three switches
        // above, which are passed in from memory.
        f().execute(plan(), "UPDATE TPAR SET TPAR_ImprDescrArti = ?", {description});
        f().execute(plan(), "UPDATE TOFA SET TOFA_Instr = ?", {texteInstr});
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 1));
        QTEST(zones(0), "composition");
        QTEST(entete("TOFA_Instr"), "instr");
        QTEST(entete("TAFS_LibOpe"), "libOpe");
        // The size tells the cases apart: 255 is a cut text and 0 an empty one, while a Null, read
        // as "-", would give 1.
        QTEST(QString::number(entete("TAFS_detailOpe").size()), "detailOpe");
        QTEST(QString::number(entete("TARTI_DESCR").size()), "descr");
    }

    void sansBaseCommune()
    {
        // A default handle stands for a common data base that is not there. The preparation must
        // still succeed, without a message.
        m_bases.commune = db::Database();
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 1));
        // The job number survives because it comes from the order's own imputation; the fields
        // read from the common base are Null.
        QCOMPARE(entete("TAFS_Numaff"), QStringLiteral("AF001"));
        for (const char *champ : {"TAFS_CODCLI", "TAFS_LibOpe", "TAFS_User1", "TAFS_DETAIL_NumCmde", "TCLI_RS"})
            QCOMPARE(entete(QString::fromLatin1(champ)), QStringLiteral("-"));
        QCOMPARE(entete("TARTI_LIBART"), QStringLiteral("Produit fini"));
        QVERIFY(messages().isEmpty());
    }

    // An order whose every optional field is Null, whose article the stock does not know
    // and has no routing: empty texts where the sheet writes texts, and one operation line.
    void champsNuls()
    {
        // The order has only a number and an article code, and the stock has no article SANS. The
        // quantity, job and date are all missing.
        f().insert(plan(), "TOFA", fixture::Champs{{"TOFA_NumOF", "000002"}, {"TOFA_CodArt", "SANS"}});
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, "000002", 1));
        // Two kinds of gap are checked: the job number and the section label are written as empty
        // texts, while the date and whatever comes from a row that was not found stay Null.
        QCOMPARE(entete("TAFS_Numaff"), QString());
        QCOMPARE(entete("LibSecDestin"), QString());
        QCOMPARE(entete("DatDispoMat"), QStringLiteral("-"));
        QCOMPARE(entete("TAFS_CODCLI"), QStringLiteral("-"));
        QCOMPARE(entete("TARTI_LIBART"), QStringLiteral("-"));
        QCOMPARE(entete("Allee"), QStringLiteral("-"));
        QCOMPARE(entete("TPAR_TITRESOC"), QStringLiteral("Soc"));
        // The VIS line is the one init() inserted for 000002, with quantity 7 and no station. With
        // no routing there is still one line in zone 1, empty but for the three blanks and the
        // order number.
        QCOMPARE(lignes(), (QStringList{"0|VIS|7|Vis M6|U|B|3|-|-|-|-|-|-|-|-|-|000002|-|-",
                                        "1|-|-|-|-|-|-|-|-|-|-|-|-|   |-|-|000002|-|-"}));
    }

    void sectionDestinationInconnue()
    {
        // No WHERE is needed, as the fixture holds a single order. With no section ZZ in TSEC, the
        // code itself stands in for the label.
        f().execute(plan(), "UPDATE TOFA SET TOFA_Sec_Destin = 'ZZ'");
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 1));
        QCOMPARE(entete("LibSecDestin"), QStringLiteral("ZZ"));
    }

    // A run adds its orders side by side; a second header of one order is refused whole.
    void serieDOrdres()
    {
        f().insert(plan(), "TOFA", fixture::Champs{{"TOFA_NumOF", "000002"}, {"TOFA_CodArt", "SEUL"}});
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 0));
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, "000002", 1));
        // Each header keeps the line number given in its call, so 0 and 1 must both be there; the
        // second call has not replaced the first.
        QCOMPARE(m_bases.locale.scalar("SELECT group_concat(NumOF || ':' || NumLig) FROM TMP_IMPOFT").toString(),
                 QStringLiteral("000001:0,000002:1"));
        QCOMPARE(m_bases.locale.scalar("SELECT count(DISTINCT NumOF) FROM TMP_IMPOF").toLong(), 2);
        // Counted before the refused call, so that the comparison at the end also catches lines
        // written before or after the failing header.
        const qint64 lignes = m_bases.locale.scalar("SELECT count(*) FROM TMP_IMPOF").toLong();
        // Order 000001 already has its header, so a third call for it must fail even though its
        // number in the run is a new one.
        QVERIFY(!Prepa_TMP(m_bases, shell::Parametres, OF, 2));
        QVERIFY(messages().first().startsWith(QStringLiteral("Prepa_TMP: ")));
        QCOMPARE(m_bases.locale.scalar("SELECT count(*) FROM TMP_IMPOF").toLong(), lignes);
    }

    // The order window's print empties the tables first and holds its one order.
    void ordreSeul()
    {
        // Article SEUL has no routing, so this second order is small, but it is enough to show
        // whether rows of the first one remain.
        f().insert(plan(), "TOFA", fixture::Champs{{"TOFA_NumOF", "000002"}, {"TOFA_CodArt", "SEUL"}});
        QVERIFY(Prepa_TMP_Seul(m_bases, shell::Parametres, OF, 1));
        QVERIFY(Prepa_TMP_Seul(m_bases, shell::Parametres, "000002", 3));
        QCOMPARE(m_bases.locale.scalar("SELECT count(*) FROM TMP_IMPOFT").toLong(), 1);
        QCOMPARE(entete("NumOF"), QStringLiteral("000002"));
        QCOMPARE(entete("NumLig"), QStringLiteral("3"));
        // The lines are replaced along with the header: only one order number may be left among
        // them.
        QCOMPARE(m_bases.locale.scalar("SELECT count(DISTINCT NumOF) FROM TMP_IMPOF").toLong(), 1);
        // A failure keeps the last sheet whole.
        QVERIFY(!Prepa_TMP_Seul(m_bases, shell::Parametres, "999999", 4));
        QCOMPARE(entete("NumOF"), QStringLiteral("000002"));
    }

    // Order 000100 through the rules of the sheet, one change of the fixture per row: the
    // header field or line count it decides.
    void ordre000100_data()
    {
        // The change is applied after the order has been renumbered and before the preparation.
        // Its UPDATE statements need no WHERE, since the planning base holds one order. A field
        // name starting with # asks for the number of lines of that zone instead of a header
        // field.
        QTest::addColumn<QString>("changement"); // statement on the planning data base; "" none
        QTest::addColumn<QString>("champ");      // header field, or "#zone" for the lines of a zone
        QTest::addColumn<QString>("attendu");
        QTest::newRow("numéro") << "" << "NumOF" << "000100";
        QTest::newRow("section de destination") << "" << "LibSecDestin" << "Montage";
        QTest::newRow("section inconnue") << "UPDATE TOFA SET TOFA_Sec_Destin = 'ZZ'" << "LibSecDestin" << "ZZ";
        QTest::newRow("sans section") << "UPDATE TOFA SET TOFA_Sec_Destin = NULL" << "LibSecDestin" << "";
        QTest::newRow("affaire de l'imputation") << "" << "TAFS_Numaff" << "AF001";
        // The job number shown is the order's own even when no such job exists; the customer,
        // reached through the job, is then Null, as the next row checks.
        QTest::newRow("affaire inconnue") << "UPDATE TOFA SET TOFA_IMPUT = 'ZZ999'" << "TAFS_Numaff" << "ZZ999";
        QTest::newRow("affaire inconnue, client") << "UPDATE TOFA SET TOFA_IMPUT = 'ZZ999'" << "TCLI_RS" << "-";
        QTest::newRow("ligne d'affaire") << "" << "TAFS_DETAIL_NumCmde" << "CMD9";
        QTest::newRow("ligne Null lue 0") << "UPDATE TOFA SET TOFA_AFFNUMLIG = NULL" << "TAFS_DETAIL_NumCmde" << "ZERO";
        QTest::newRow("autre ligne") << "UPDATE TOFA SET TOFA_AFFNUMLIG = 5" << "TAFS_DETAIL_NumCmde" << "-";
        QTest::newRow("client") << "" << "TCLI_RS" << "Client SA";
        QTest::newRow("instructions") << "" << "TOFA_Instr" << "Attention au sens";
        QTest::newRow("instructions blanches") << "UPDATE TOFA SET TOFA_Instr = '  '" << "TOFA_Instr" << "-";
        QTest::newRow("composition") << "" << "#0" << "2";
        QTest::newRow("opérations des deux indices") << "" << "#1" << "2";
        // An article without routing still gets one line in zone 1, so the count is 1 and not 0.
        QTest::newRow("sans gamme") << "UPDATE TOFA SET TOFA_CodArt = 'SEUL'" << "#1" << "1";
        // SEUL is in the stock but has no label, and that label stays Null; the next row reaches
        // the same result through an article the stock does not have.
        QTest::newRow("article sans gamme, libellé") << "UPDATE TOFA SET TOFA_CodArt = 'SEUL'" << "TARTI_LIBART" << "-";
        QTest::newRow("article inconnu") << "UPDATE TOFA SET TOFA_CodArt = 'NULLEPART'" << "Allee" << "-";
    }
    void ordre000100()
    {
        QFETCH(QString, changement);
        QFETCH(QString, champ);
        QFETCH(QString, attendu);
        f().insert(commune(), "TAFS_DETAIL",
                   fixture::Champs{{"TAFS_DETAIL_NUMAFF", "AF001"}, {"TAFS_DETAIL_NUMLIG", 0}, {"TAFS_DETAIL_NUMCMDE", "ZERO"}});
        // The component lines must be renumbered along with the order, otherwise zone 0 would be
        // empty.
        f().execute(plan(), "UPDATE TOFA SET TOFA_NumOF = '000100'");
        f().execute(plan(), "UPDATE TOFA_MAT SET TOFA_MAT_NUMOF = '000100' WHERE TOFA_MAT_NUMOF = ?", {OF});
        if (!changement.isEmpty())
            f().execute(plan(), changement);
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, QStringLiteral("000100"), 1));
        QVERIFY(messages().isEmpty());
        // For "#1", the part after the sign is 1 and zones(1) gives the count.
        if (champ.startsWith(u'#'))
            QCOMPARE(QString::number(zones(champ.mid(1).toInt())), attendu);
        else
            QCOMPARE(entete(champ), attendu);
    }

    // A failure says so and leaves the tables as they were: no report opens on them.
    void echec_data()
    {
        QTest::addColumn<QString>("numOF");
        QTest::addColumn<QString>("table"); // removed from the work data base first; none: ""
        QTest::addColumn<QString>("message");
        // The full message is expected because its text is fixed; in the other row only the prefix
        // is, as the rest depends on the failure.
        QTest::newRow("OF disparu") << "999999" << "" << "Prepa_TMP: L'OF n° 999999 n'existe plus !!!";
        QTest::newRow("table de travail absente") << OF << "TMP_IMPOF" << "Prepa_TMP: ";
    }
    void echec()
    {
        QFETCH(QString, numOF);
        QFETCH(QString, table);
        QFETCH(QString, message);
        // A good sheet with line number 4 is prepared first, so there is something for the failing
        // call to spoil.
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 4));
        const QStringList avant = lignes();
        // TMP_IMPOF is put back with a single column, Autre, so the table exists but can no longer
        // take the sheet's lines.
        if (!table.isEmpty()) {
            m_bases.locale.dropTable(table);
            m_bases.locale.createTable({table, {db::text("Autre", 5)}, {}});
        }
        QVERIFY(!Prepa_TMP(m_bases, shell::Parametres, numOF, 5));
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith(message), qPrintable(messages().first()));
        // The header still shows 4 and not the 5 of the failed call.
        QCOMPARE(entete("NumLig"), QStringLiteral("4"));
        // The lines can be compared only where the table was left alone: lignes() selects columns
        // that its replacement does not have.
        if (table.isEmpty())
            QCOMPARE(lignes(), avant);
    }

    // A run of two orders prints one sheet each, the template's tables found by their role
    // in the running family, every field of the header and of the lines shown.
    void uneFeuilleParOrdre()
    {
        f().insert(plan(), "TOFA", fixture::Champs{{"TOFA_NumOF", "000002"}, {"TOFA_CodArt", "SEUL"}});
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 0));
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, "000002", 1));
        // These globals describe the running family to Vue_Etat(), so they have to be set before
        // the tables are located. The folder ends with a slash because the file name is kept apart
        // from it.
        shell::Bases.Base_Locale = m_bases.locale;
        shell::Chemins.Chemin_Plan = QFileInfo(plan()).absolutePath() + u'/';
        shell::Chemins.Fichier_Plan = QFileInfo(plan()).fileName();
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPOF.rpt");
        tools::Localise_Par_Role(t, shell::Vue_Etat());
        const QString pdf = f().programDir() + "IMPOF2.pdf";
        // Two orders were prepared, and the export returns 2.
        QCOMPARE(rpt::exportPdf(t, pdf), 2);
        // cleanup() resets only shell::Parametres, so the other two globals are put back here.
        shell::Bases = shell::EtatBases();
        shell::Chemins = shell::EtatChemins();
        QProcess outil;
        // The pdftotext tool has to be installed. The -layout option keeps words of one printed
        // row on one text line, so that pairs such as "5.00 PCE" or "AF001 / 2" can be found as
        // one text.
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QString texte = QString::fromUtf8(outil.readAllStandardOutput());
        // Several of these texts join two fields: "01 / 00" is the routing and bill index of the
        // order, "A1 P2" the aisle and station of the article, "Repère : x1" the label from TPAR
        // with the order's value. Quantities follow the stock's two decimals, while the times
        // print with their own, 1.50 and 0.2500.
        for (const char *attendu :
             {"Soc", "Ordre de fabrication n° 000001", "Produit fini", "5.00 PCE", "01 / 00", "Montage", "PL-7",
              "A1 P2", "AF001-X", "AF001 / 2", "CMD9", "Client SA", "Bâti", "Repère : x1",
              "Attention au sens", "Composition :", "Vis M6", "10.00 U", "Emplacement", "Opérations :", "Tournage",
              "USI Usinage", "1.50 h", "0.2500 h", "Ordre de fabrication n° 000002"})
            QVERIFY2(texte.contains(QString::fromUtf8(attendu)), qPrintable(QString::fromUtf8(attendu) + u'\n' + texte));
        QVERIFY(!texte.contains(QStringLiteral("Teinte"))); // its print flag is off
    }

    // The shipped template reads the tables as filled, its sections named from TSEC.
    void leModeleImprimeLaFiche()
    {
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 1));
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPOF.rpt");
        // TSEC is read from the planning base, where the sections are; the other tables of the
        // template are the ones just filled in the work base.
        for (rpt::Table &table : t.tables)
            table.location = table.name == QLatin1String("TSEC") ? plan() : m_bases.locale.path();
        rpt::check(t);
        const QString pdf = f().programDir() + "IMPOF.pdf";
        // One prepared order gives one page.
        QCOMPARE(rpt::exportPdf(t, pdf), 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // Instructions on several lines print as one block: every line starts where the first
    // one does, right of their caption, not at the page's margin.
    void instructionsAlignees_data()
    {
        // Both line endings must give the same layout, so the checks below are shared by the two
        // rows.
        QTest::addColumn<QString>("saut");
        QTest::newRow("line feed") << "\n";
        QTest::newRow("carriage return, line feed") << "\r\n";
    }
    void instructionsAlignees()
    {
        QFETCH(QString, saut);
        // Percer and Souder open the two lines, and the position of these two words is what the
        // test measures.
        f().execute(plan(), "UPDATE TOFA SET TOFA_Instr = ?", {QStringLiteral("Percer avant montage") + saut +
                                                               QStringLiteral("Souder côté intérieur")});
        QVERIFY(Prepa_TMP(m_bases, shell::Parametres, OF, 1));
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPOF.rpt");
        for (rpt::Table &table : t.tables)
            table.location = table.name == QLatin1String("TSEC") ? plan() : m_bases.locale.path();
        const QString pdf = f().programDir() + "IMPOF.pdf";
        QCOMPARE(rpt::exportPdf(t, pdf), 1);
        QProcess outil;
        // With -bbox the tool writes one element per word with its coordinates, instead of running
        // text.
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        // The left edge and top of each word, by its text.
        QHash<QString, QPointF> mots;
        // The captures are the left edge, the top and the word itself. A word that occurs twice
        // keeps only its last position in the hash, so the three words looked up must each be on
        // the page once.
        const QRegularExpression mot(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (const QRegularExpressionMatch &m : mot.globalMatch(QString::fromUtf8(outil.readAllStandardOutput())))
            mots.insert(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        // value() would give the point (0, 0) for a missing word, so their presence is checked
        // before the positions are compared.
        for (const char *attendu : {"Instructions", "Percer", "Souder"})
            QVERIFY2(mots.contains(QString::fromUtf8(attendu)), attendu);
        const QPointF legende = mots.value(QStringLiteral("Instructions"));
        const QPointF premiere = mots.value(QStringLiteral("Percer"));
        const QPointF seconde = mots.value(QStringLiteral("Souder"));
        // Positions are in points and y grows downwards. The first line must start more than 20
        // points right of the caption and at the same height within 1 point; the second must lie
        // lower.
        QVERIFY(premiere.x() > legende.x() + 20);
        QVERIFY(qAbs(premiere.y() - legende.y()) < 1);
        QVERIFY(seconde.y() > premiere.y() + 1);
        // Half a point of tolerance absorbs rounding, while a second line falling back to the
        // margin would be off by far more than that.
        QVERIFY2(qAbs(seconde.x() - premiere.x()) < 0.5,
                 qPrintable(QStringLiteral("%1 / %2").arg(seconde.x()).arg(premiere.x())));
    }
};

QTEST_MAIN(tst_prepa_tmp)
#include "tst_prepa_tmp.moc"
