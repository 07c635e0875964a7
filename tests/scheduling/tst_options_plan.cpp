// The initial states of the planning options from the general parameters, Null, empty
// and unknown values included, and the two grouping boxes that exclude each other.

#include "scheduling/options_plan.h"

#include <QTest>

using namespace scheduling;

// Checks how the planning options are derived from a set of named parameters plus a flag for the
// common data base, and how the two grouping boxes react to a click. These declarations let the
// parameter map and the options struct travel as test data columns. Each row of initiales_data()
// starts from a copy of the default options and changes only what its parameters should change, so
// the expected value shows the effect directly. regroupement() works on an options struct alone.
Q_DECLARE_METATYPE(techdata::ValeursParametres)
Q_DECLARE_METATYPE(scheduling::Options_Plan)

namespace {

techdata::ValeursParametres tpar(std::initializer_list<std::pair<const char *, db::Value>> champs)
{
    techdata::ValeursParametres v;
    // Names are stored in upper case, so the rows below can spell them in mixed case.
    for (const auto &[nom, valeur] : champs)
        v.insert(QString::fromLatin1(nom).toUpper(), valeur);
    return v;
}

} // namespace

class tst_options_plan : public QObject {
    Q_OBJECT

private slots:
    // The expected width "37,5" has a decimal comma, so the default locale is fixed here instead
    // of depending on the machine. Qt Test runs this slot once, before the others.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void initiales_data()
    {
        QTest::addColumn<techdata::ValeursParametres>("parametres");
        QTest::addColumn<bool>("commune");
        QTest::addColumn<Options_Plan>("options");

        const Options_Plan vide; // backward, infinite, launch everything, nothing else
        QTest::newRow("empty row, no common data base") << techdata::ValeursParametres() << false << vide;
        Options_Plan affaires = vide;
        // Without a stored import choice, the common data base alone selects the job import.
        affaires.import = Import_Plan::Affaires;
        QTest::newRow("empty row, common data base: job import") << techdata::ValeursParametres() << true << affaires;

        Options_Plan complet;
        complet.ordo = {Type_Plan::AuPlusTot, Capacite::Finie};
        complet.typeplanDef = "O";
        complet.capaDef = "F";
        complet.sansGamme = true;
        // The stored "S" wins over the job import, although this row also has the common data
        // base.
        complet.import = Import_Plan::Stock;
        complet.regrAffaire = true;
        // The chart settings are held as text, so the numbers 90, 4 and 37.5 are expected as
        // strings.
        complet.graphMaxJours = "90";
        complet.graphNbrFrac = "4";
        complet.graphLargFrac = "37,5";
        QTest::newRow("every value") << tpar({{"TPAR_Typeplan", "O"},
                                              {"TPAR_capa", "F"},
                                              {"TPAR_TypeplanDef", "O"},
                                              {"TPAR_CapaDef", "F"},
                                              {"TPAR_SansGamDef", true},
                                              {"TPAR_ImportDef", "S"},
                                              {"TPAR_RegroupDef", "A"},
                                              {"TPAR_Graph_Maxjours", 90},
                                              {"TPAR_Graph_NbrFrac", 4},
                                              {"TPAR_Graph_LargFrac", 37.5}})
                                     << true << complet;

        Options_Plan priorite = vide;
        priorite.regrPriorite = true;
        // Only the default code is stored, so ordo keeps its initial value: the scheduling
        // direction in force comes from TPAR_Typeplan, not from TPAR_TypeplanDef.
        priorite.typeplanDef = "T";
        QTest::newRow("by priority, stored type kept as typed")
            << tpar({{"TPAR_RegroupDef", "P"}, {"TPAR_TypeplanDef", "T"}}) << false << priorite;

        Options_Plan inconnues = vide;
        // Codes are case-sensitive, so "o", "f" and "s" all fall back to the initial choices. The
        // default capacity code is still kept as stored, "f" included.
        inconnues.capaDef = "f";
        QTest::newRow("unknown or lower-case codes")
            << tpar({{"TPAR_Typeplan", "o"}, {"TPAR_capa", "f"}, {"TPAR_CapaDef", "f"}, {"TPAR_RegroupDef", "X"},
                     {"TPAR_ImportDef", "s"}})
            << false << inconnues;
        QTest::newRow("grouping empty: no box") << tpar({{"TPAR_RegroupDef", ""}}) << false << vide;
        QTest::newRow("grouping blank: no box") << tpar({{"TPAR_RegroupDef", " "}}) << false << vide;

        // Null behaves like a missing parameter: the import still follows the common data base,
        // and the two Null chart values stay as in an empty row. Only the 12 comes through.
        Options_Plan nuls = affaires;
        nuls.graphNbrFrac = "12";
        QTest::newRow("Null values")
            << tpar({{"TPAR_Typeplan", db::Value()}, {"TPAR_SansGamDef", db::Value()}, {"TPAR_ImportDef", db::Value()},
                     {"TPAR_Graph_Maxjours", db::Value()}, {"TPAR_Graph_NbrFrac", 12},
                     {"TPAR_Graph_LargFrac", db::Value()}})
            << true << nuls;
    }
    void initiales()
    {
        QFETCH(techdata::ValeursParametres, parametres);
        QFETCH(bool, commune);
        QFETCH(Options_Plan, options);
        const Options_Plan obtenues = Options_Initiales(parametres, commune);
        // Comparing some fields singly makes a failure name the field; the whole-struct comparison
        // further down then covers the others, such as the default codes.
        QCOMPARE(obtenues.ordo, options.ordo);
        QCOMPARE(obtenues.import, options.import);
        QCOMPARE(obtenues.regrAffaire, options.regrAffaire);
        QCOMPARE(obtenues.regrPriorite, options.regrPriorite);
        QCOMPARE(obtenues.graphLargFrac, options.graphLargFrac);
        QVERIFY(obtenues == options);
        // The invariant behind the two boxes: no set of parameters may start with both checked.
        QVERIFY(!(obtenues.regrAffaire && obtenues.regrPriorite));
    }

    void regroupement_data()
    {
        QTest::addColumn<bool>("affaire");
        QTest::addColumn<bool>("priorite");
        QTest::addColumn<bool>("clicAffaire");
        QTest::addColumn<bool>("affaireApres");
        QTest::addColumn<bool>("prioriteApres");
        // The inputs are the state just after the click, with the clicked box already changed.
        // Both are therefore true here, and the box clicked last wins.
        QTest::newRow("job checked while priority is") << true << true << true << true << false;
        QTest::newRow("priority checked while job is") << true << true << false << false << true;
        QTest::newRow("job checked alone") << true << false << true << true << false;
        // Unchecking one box does not check the other, so having no grouping is a valid state.
        QTest::newRow("priority unchecked") << false << false << false << false << false;
    }
    void regroupement()
    {
        QFETCH(bool, affaire);
        QFETCH(bool, priorite);
        QFETCH(bool, clicAffaire);
        QFETCH(bool, affaireApres);
        QFETCH(bool, prioriteApres);
        Options_Plan o;
        o.regrAffaire = affaire;
        o.regrPriorite = priorite;
        Clic_Regroupement(o, clicAffaire);
        QCOMPARE(o.regrAffaire, affaireApres);
        QCOMPARE(o.regrPriorite, prioriteApres);
    }
};

QTEST_GUILESS_MAIN(tst_options_plan)
#include "tst_options_plan.moc"
