// The three profitability templates print the work table as the window fills the report
// record: the tables the record does not locate found by their role, the title from the
// selection and the modes, values only when the report is valued. Each PDF is read back.

#include "analyses/calcul_difcons.h"
#include "analyses/difconsfixture.h"
#include "analyses/selection_difcons.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/fixturefamily.h"
#include "tools/param_edition.h"
#include "tools/role_tables.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace analyses;

// Runs the profitability computation on a small set of fixture tables, prints the result through
// the report templates and checks the text read back from the PDF. Before each data row init()
// builds a new family of databases and computes one order; the test then calls texte(), which
// turns a template prefix into the printed text, and cleanup() drops the databases and the shell's
// shared state. The expected figures follow by hand from the rows inserted in init(), so a change
// to one of those values must be carried into the data tables below.
class tst_impdifcons : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Built from the files of m_famille, so it must not outlive it: declared after it, it is also
    // destroyed before it.
    Bases_DifCons m_bases;

    // Returns the printed text of one report, read from the computation already done. The title is
    // fixed and holds no order number, so a number found in the text comes from the rows printed.
    // A failed export, or a pdftotext that does not run, gives an empty string, on which the first
    // expected text fails.
    QString texte(const QString &prefixe, bool valorise)
    {
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/" + prefixe + ".rpt");
        tools::Bloc_Edition bloc;
        // Only the work table gets a path, that of the local base; the two empty strings are the
        // locations of TCLI and TOFA, left for the search by role. The 0 is the print mode.
        Remplit_Edition_DifCons(bloc, {prefixe + ".rpt", "Selection des OF pour affaire standard n°L'1", valorise,
                                       Mode_Matiere::Nomenclature, Mode_Heures::Gamme, 0, m_bases.locale.path(), {},
                                       {}});
        // The record goes in first, so that the search by role has only the tables it left without
        // a location to find.
        tools::Applique_Edition(t, bloc);
        tools::Localise_Par_Role(t, shell::Vue_Etat());
        rpt::check(t);
        const QString pdf = m_famille->programDir() + prefixe + ".pdf";
        if (rpt::exportPdf(t, pdf) < 1)
            return {};
        QProcess outil;
        // With -layout the cells of a printed row stay on one line, which the search for a whole
        // row in memesOrdres() depends on; the last "-" sends the text to standard output instead
        // of a file.
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        outil.waitForFinished();
        return QString::fromUtf8(outil.readAllStandardOutput());
    }

private slots:
    // QtTest calls this before each data row, so the orders added by memesOrdres() do not reach
    // the next one. If the comparison at the end fails, the test function itself is not run.
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const demo::Family &fam = m_famille->family();
        // One VIS costs 11.00 in the expected values: 10.0 raised by 10 percent.
        m_famille->insert(fam.stockPath, "TARTI",
                          QList<fixture::Champs>{{{"TARTI_CODART", "PROD"}, {"TARTI_TYPE", "F"}},
                                                 {{"TARTI_CODART", "VIS"}, {"TARTI_LIBART", "Vis M6"}, {"TARTI_TYPE", "A"},
                                                  {"TARTI_PMP", 10.0}, {"TARTI_CoefFRG", 10.0}}});
        m_famille->insert(fam.stockPath, "TLIEN",
                          fixture::Champs{{"TLIEN_PERE", "PROD"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "VIS"},
                                          {"TLIEN_QteUni", 2.0}});
        // The two quantities differ on purpose of the sums: the planned figures use TOFA_QteReel.
        // Materials give 2.0 x 5 = 10.00 VIS, and hours give 1.0 + 0.5 x 5 = 3.50, where TOFA_Qte
        // would have given 20.00 and 6.00.
        m_famille->insert(fam.planPath, "TOFA",
                          fixture::Champs{{"TOFA_NumOF", "000100"}, {"TOFA_CodArt", "PROD"}, {"TOFA_IMPUT", "L'1"},
                                          {"TOFA_Qte", 10.0}, {"TOFA_QteReel", 5.0},
                                          {"TOFA_Cloture", QDate(2024, 3, 10)}, {"TOFA_EtatCloture", "T"}});
        m_famille->insert(fam.planPath, "TSEC",
                          fixture::Champs{{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}, {"TSEC_CoutHRevient", 50.0}});
        m_famille->insert(fam.planPath, "TGAM",
                          fixture::Champs{{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                          {"TGAM_CodSec", "USI"}, {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.5}});
        // The 4.0 hours spent against 3.50 planned, at 50.0 an hour, give the 200.00 and 175.00 of
        // the synthesis and of the sections.
        m_famille->insert(fam.planPath, "THEU",
                          fixture::Champs{{"THEU_NumAff", "000100"}, {"THEU_Date", QDate(2024, 3, 1)},
                                          {"THEU_CodSec", "USI"}, {"THEU_CodOpe", "O1"}, {"THEU_NbrHRea", 4.0}});
        // The 12.0 VIS taken out for the order stand against 10.00 planned: 132.00 against 110.00,
        // a difference of 22.00.
        m_famille->insert(fam.stockPath, "TMVTS",
                          fixture::Champs{{"TMVTS_CODART", "VIS"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 12.0},
                                          {"TMVTS_DATE", QDate(2024, 3, 2)}, {"TMVTS_IMP1", "000100"}});
        m_bases = fixture::Bases_DifCons_Famille(fam);
        Options_DifCons o;
        o.matiere = Mode_Matiere::Nomenclature;
        o.heures = Mode_Heures::Gamme;
        o.nbrDec = 2;
        // Empty criteria select the closed orders, and 000100 is the only order at this point,
        // hence 1.
        QCOMPARE(Calcul_DifCons(m_bases, Selection_DifCons({}), o), 1);
    }
    void cleanup()
    {
        // The shell's bases and paths are globals that outlive a test; they go back to their
        // default state so that the next row does not start from paths of this family.
        shell::Bases = shell::EtatBases();
        shell::Chemins = shell::EtatChemins();
        // The bases are let go before the family they were opened from.
        m_bases = {};
        m_famille.reset();
    }

    // The detailed report and the synthesis print the orders of one computation alike:
    // those holding rows. A range keeps its closed orders unless "OF non cloturés" is
    // ticked; an open order, nothing produced yet, is then valued at 0 for its materials.
    // An order without materials or hours has no row and prints in neither.
    void memesOrdres_data()
    {
        QTest::addColumn<bool>("nonClotures");
        QTest::addColumn<QStringList>("ordres");
        QTest::addColumn<QString>("ligneOuverte");
        QTest::newRow("clôturés") << false << QStringList{"000100"} << QString();
        // The open order shows 4.00 ordered, then 0.00 and 0.00 for materials, 75.00 and 0.00 for
        // hours. The 75.00 equals 1.5 hours at 50.0, that is TGAM_TmpPrep 1.0 plus TGAM_TmpPie 0.5
        // taken once, although nothing has been produced.
        QTest::newRow("non clôturés aussi") << true << QStringList{"000100", "000101"}
                                            << QStringLiteral("000101 PROD 4.00 0.00 0.00 75.00 0.00");
    }
    void memesOrdres()
    {
        QFETCH(bool, nonClotures);
        QFETCH(QStringList, ordres);
        QFETCH(QString, ligneOuverte);
        const demo::Family &fam = m_famille->family();
        // 000101 has no closing state, so only the ticked option brings it in. 000102 is closed,
        // but RIEN has neither components nor operations and nothing was booked on it: it is the
        // order without a row.
        m_famille->insert(fam.planPath, "TOFA",
                          QList<fixture::Champs>{{{"TOFA_NumOF", "000101"}, {"TOFA_CodArt", "PROD"}, {"TOFA_Qte", 4.0},
                                                  {"TOFA_QteReel", 0.0}},
                                                 {{"TOFA_NumOF", "000102"}, {"TOFA_CodArt", "RIEN"}, {"TOFA_Qte", 1.0},
                                                  {"TOFA_QteReel", 1.0}, {"TOFA_Cloture", QDate(2024, 3, 10)},
                                                  {"TOFA_EtatCloture", "P"}}});
        Criteres_DifCons c;
        c.ofDebut = QStringLiteral("000100");
        c.ofFin = QStringLiteral("000102");
        // The option is given twice: here it lifts the closing condition from the selected range,
        // and below it goes to the computation. Both must hold the same value.
        c.nonClotures = nonClotures;
        Options_DifCons o;
        o.matiere = Mode_Matiere::Nomenclature;
        o.heures = Mode_Heures::Gamme;
        o.nonClotures = nonClotures;
        o.nbrDec = 2;
        // The count is of orders selected, not of orders printed: 000102 is counted in both cases,
        // though it is missing from the expected lists.
        QCOMPARE(Calcul_DifCons(m_bases, Selection_DifCons(c), o), nonClotures ? 3 : 2);
        // Matches 000100 to 000199 as whole words, so amounts such as 110.00 are not taken for
        // orders. Being static, it is usable in the lambda without a capture.
        static const QRegularExpression numero(QStringLiteral("\\b0001\\d\\d\\b"));
        // Keeps the first appearance of each number, since the detailed report repeats it in its
        // total line; the order of printing is therefore compared too.
        const auto numeros = [](const QString &texte) {
            QStringList n;
            for (const QRegularExpressionMatch &m : numero.globalMatch(texte))
                if (!n.contains(m.captured()))
                    n << m.captured();
            return n;
        };
        const QString detail = texte(QStringLiteral("ImpDifConsDet"), true);
        const QString synthese = texte(QStringLiteral("ImpDifConsSyn"), true);
        QCOMPARE(numeros(detail), ordres);
        QCOMPARE(numeros(synthese), ordres);
        if (!ligneOuverte.isEmpty())
            QVERIFY2(synthese.simplified().contains(ligneOuverte), qPrintable(synthese));
    }

    void modeles_data()
    {
        QTest::addColumn<QString>("prefixe");
        QTest::addColumn<bool>("valorise");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<QStringList>("absents");
        // The apostrophe is doubled inside the report formula and must come out single on the
        // page.
        const QString titre = QStringLiteral("Selection des OF pour affaire standard n°L'1");
        // The text read back from the PDF gives one blank where the modes hold two.
        const QString modes = QStringLiteral("Matières prévues par la nomenclature ; Temps prévus par la gamme");
        QTest::newRow("détail") << "ImpDifConsDet" << false
                                << QStringList{titre, modes, "OF n° 000100", "Article : PROD", "Quantité : 10.00",
                                               "Vis M6", "Usinage", "Matières", "Heures", "10.00", "12.00"}
                                << QStringList{"Valeur prévue", "110.00"};
        // Same quantities as above, now with money: 10.00 x 11.00 = 110.00 planned, 12.00 x 11.00
        // = 132.00 used, 22.00 between them.
        QTest::newRow("détail valorisé") << "ImpDifConsDet" << true
                                         << QStringList{titre, "Valeur prévue", "110.00", "132.00", "22.00",
                                                        "Total OF n° 000100"}
                                         << QStringList{};
        QTest::newRow("synthèse") << "ImpDifConsSyn" << true
                                  << QStringList{titre, "000100", "PROD", "110.00", "132.00", "175.00", "200.00",
                                                 "Total de la sélection"}
                                  << QStringList{};
        // The hour values are expected here although the report is not asked for as valued;
        // materials have no place in it, hence the absent "Vis M6".
        QTest::newRow("sections") << "ImpDifConsSec" << false
                                  << QStringList{titre, "USI", "Usinage", "3.50", "4.00", "175.00", "200.00"}
                                  << QStringList{"Vis M6"};
    }
    // On a failure the message gives the text looked for, then the whole page as read, so the
    // cause can be seen without opening the PDF.
    void modeles()
    {
        QFETCH(QString, prefixe);
        QFETCH(bool, valorise);
        QFETCH(QStringList, attendus);
        QFETCH(QStringList, absents);
        const QString lu = texte(prefixe, valorise);
        for (const QString &a : attendus)
            QVERIFY2(lu.contains(a), qPrintable(a + u'\n' + lu));
        for (const QString &a : absents)
            QVERIFY2(!lu.contains(a), qPrintable(a + u'\n' + lu));
    }
};

QTEST_MAIN(tst_impdifcons)
#include "tst_impdifcons.moc"
