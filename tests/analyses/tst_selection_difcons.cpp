// The profitability window's selection: the order range, the closing dates and the job
// exclude each other, each replacing the one before; the values are bound, never pasted
// into the statement; the description and the modes reach the report as formula
// literals with their apostrophes doubled.

#include "analyses/selection_difcons.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace analyses;

// Checks the path from the window's criteria to the report record: the statement with its bound
// values and description, the choice of the template, then the formulas and table locations. Most
// of it compares strings built in memory; selectionExecutee() alone runs the statements on a
// fixture database, to show that they select the orders the strings promise. The job wins over the
// dates and the dates over the order range, whatever else is filled in. The option for open orders
// acts on the range only.
class tst_selection_difcons : public QObject {
    Q_OBJECT

private slots:
    void selection_data()
    {
        QTest::addColumn<QString>("f");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QDate>("d1");
        QTest::addColumn<QDate>("d2");
        QTest::addColumn<QString>("a");
        QTest::addColumn<bool>("nonClotures");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("valeurs");
        QTest::addColumn<QString>("description");
        // The closing condition shared by the expected statements. Date selections go without it,
        // since they already test the closing date.
        const QString clos = QStringLiteral("(TOFA_EtatCloture = 'T' OR TOFA_EtatCloture = 'P')");
        // x stays a null date and stands for an empty field.
        const QDate x, j1(2024, 3, 1), j2(2024, 3, 31);
        QTest::newRow("deux OF") << "000010" << "000020" << x << x << "" << false
                                 << "(TOFA_NumOF >= ? AND TOFA_NumOF <= ?) AND " + clos
                                 << QStringList{"000010", "000020"} << "Selection OF n°000010 à 000020";
        // With a range, ticking the option removes the closing condition; bounds and description
        // do not change.
        QTest::newRow("deux OF, non clôturés") << "000010" << "000020" << x << x << "" << true
                                               << "(TOFA_NumOF >= ? AND TOFA_NumOF <= ?)"
                                               << QStringList{"000010", "000020"} << "Selection OF n°000010 à 000020";
        QTest::newRow("premier OF") << "000010" << "" << x << x << "" << false << "(TOFA_NumOF >= ?) AND " + clos
                                    << QStringList{"000010"} << "Selection des OF à partir du n°000010";
        QTest::newRow("premier OF, non clôturés") << "000010" << "" << x << x << "" << true << "(TOFA_NumOF >= ?)"
                                                  << QStringList{"000010"} << "Selection des OF à partir du n°000010";
        QTest::newRow("dernier OF") << "" << "000020" << x << x << "" << false << "(TOFA_NumOF <= ?) AND " + clos
                                    << QStringList{"000020"} << "Selection des OF antérieurs au n° 000020";
        QTest::newRow("dernier OF, non clôturés") << "" << "000020" << x << x << "" << true << "(TOFA_NumOF <= ?)"
                                                  << QStringList{"000020"} << "Selection des OF antérieurs au n° 000020";
        // The upper bound is the day after, compared with a strict "<": 31/03/2024 is bound as
        // 2024-04-01, so a closing at any time on the 31st is kept. The description still shows
        // the day that was entered.
        QTest::newRow("deux dates") << "" << "" << j1 << j2 << "" << true
                                    << "TOFA_Cloture >= ? AND TOFA_Cloture < ?" << QStringList{"2024-03-01", "2024-04-01"}
                                    << "Selection des OF cloturés (partiellement ou totalement) entre le 01/03/2024 "
                                       "et le 31/03/2024";
        QTest::newRow("première date") << "" << "" << j1 << x << "" << false << "TOFA_Cloture >= ?"
                                       << QStringList{"2024-03-01"}
                                       << "Selection des OF cloturés (partiellement ou totalement) à partir du 01/03/2024";
        QTest::newRow("dernière date") << "" << "" << x << j2 << "" << false << "TOFA_Cloture < ?"
                                       << QStringList{"2024-04-01"}
                                       << "Selection des OF cloturés (partiellement ou totalement) avant le 31/03/2024";
        // The order number is still filled in, but neither the statement nor the values may keep a
        // trace of it: a value left over would no longer match the number of "?".
        QTest::newRow("dates après un OF") << "000010" << "" << j1 << x << "" << false << "TOFA_Cloture >= ?"
                                           << QStringList{"2024-03-01"}
                                           << "Selection des OF cloturés (partiellement ou totalement) à partir du "
                                              "01/03/2024";
        // The option is ticked and the closing condition stays: a job is limited to its closed
        // orders in either case.
        QTest::newRow("affaire") << "" << "" << x << x << "A0001" << true << "TOFA_IMPUT = ? AND " + clos
                                 << QStringList{"A0001"} << "Selection des OF pour affaire standard n°A0001";
        QTest::newRow("affaire après OF et dates") << "000010" << "000020" << j1 << j2 << "A0001" << true
                                                   << "TOFA_IMPUT = ? AND " + clos << QStringList{"A0001"}
                                                   << "Selection des OF pour affaire standard n°A0001";
        // The apostrophes stay single in the value and in the description. Doubling belongs to the
        // report formulas and is done later, in Remplit_Edition_DifCons(); doing it here as well
        // would print them twice.
        QTest::newRow("affaire à apostrophe") << "" << "" << x << x << "L'1'" << false << "TOFA_IMPUT = ? AND " + clos
                                              << QStringList{"L'1'"} << "Selection des OF pour affaire standard n°L'1'";
        QTest::newRow("rien") << "" << "" << x << x << "" << false << clos << QStringList{} << "Selection sur tous les OF";
        // Without criteria the option has no effect either, although the description speaks of all
        // orders.
        QTest::newRow("rien, non clôturés") << "" << "" << x << x << "" << true << clos << QStringList{}
                                            << "Selection sur tous les OF";
    }
    void selection()
    {
        QFETCH(QString, f);
        QFETCH(QString, t);
        QFETCH(QDate, d1);
        QFETCH(QDate, d2);
        QFETCH(QString, a);
        QFETCH(bool, nonClotures);
        QFETCH(QString, condition);
        QFETCH(QStringList, valeurs);
        // The criteria are filled by position: first order, last order, first date, last date,
        // job, open orders. Neighbouring fields share a type, so swapping two of them in the
        // structure would still compile and would mix up the bounds.
        const Selection_OF s = Selection_DifCons({f, t, d1, d2, a, nonClotures});
        QCOMPARE(s.sql, "SELECT * FROM TOFA WHERE " + condition + " ORDER BY TOFA_NumOF");
        QStringList lues;
        // Each bound value is read as text, in the order of the "?" marks; a date then takes its
        // ISO form, as in 2024-03-01.
        for (const db::Value &v : s.valeurs)
            lues << v.toString();
        QCOMPARE(lues, valeurs);
        // QTEST fetches the named column by itself, so description has no QFETCH above.
        QTEST(s.description, "description");
    }

    // The statements run: an apostrophe in a job is a value like any other.
    void selectionExecutee()
    {
        fixture::FixtureFamily famille;
        const QString plan = famille.family().planPath;
        // Three orders chosen to part the conditions: 000001 closed on the last day of the range
        // tested, 000002 of the same job but open, 000003 partly closed one day after that range
        // and without a job.
        famille.insert(plan, "TOFA",
                       QList<fixture::Champs>{{{"TOFA_NumOF", "000001"}, {"TOFA_IMPUT", "L'1"}, {"TOFA_EtatCloture", "T"},
                                               {"TOFA_Cloture", QDate(2024, 3, 31)}},
                                              {{"TOFA_NumOF", "000002"}, {"TOFA_IMPUT", "L'1"}},
                                              {{"TOFA_NumOF", "000003"}, {"TOFA_EtatCloture", "P"},
                                               {"TOFA_Cloture", QDate(2024, 4, 1)}}});
        // Opened once the rows are in place, and declared after famille so that it is closed
        // before the family goes.
        const db::Database base = db::Database::open(plan, true);
        // Joins the order numbers in the sequence returned, so ORDER BY is checked along with the
        // content.
        auto numeros = [&](const Criteres_DifCons &c) {
            const Selection_OF s = Selection_DifCons(c);
            QStringList n;
            db::Query q = base.query(s.sql, s.valeurs);
            while (q.next())
                n << q.value(QStringLiteral("TOFA_NumOF")).toString();
            return n.join(u',');
        };
        // Both 000001 and 000002 carry L'1; the closing condition removes the second.
        QCOMPARE(numeros({{}, {}, {}, {}, QStringLiteral("L'1"), false}), QStringLiteral("000001"));
        // The one call where the open order 000002 is expected: a range with the option ticked.
        QCOMPARE(numeros({QStringLiteral("000001"), QStringLiteral("000003"), {}, {}, {}, true}),
                 QStringLiteral("000001,000002,000003"));
        // 000001, closed on 31/03, is inside and 000003, closed on 01/04, is outside: the strict
        // bound falls exactly between them.
        QCOMPARE(numeros({{}, {}, QDate(2024, 3, 1), QDate(2024, 3, 31), {}, false}), QStringLiteral("000001"));
        // Empty criteria keep states T and P; 000002, whose state was not filled, matches neither.
        QCOMPARE(numeros({}), QStringLiteral("000001,000003"));
    }

    void prefixe_data()
    {
        QTest::addColumn<bool>("valorise");
        QTest::addColumn<bool>("detaille");
        QTest::addColumn<QString>("prefixe");
        // The choice between detail and synthesis counts only for a valued report; without values
        // the detailed template is taken in both cases.
        QTest::newRow("non valorisé, synthétique") << false << false << "ImpDifConsDet";
        QTest::newRow("non valorisé, détaillé") << false << true << "ImpDifConsDet";
        QTest::newRow("valorisé, synthétique") << true << false << "ImpDifConsSyn";
        QTest::newRow("valorisé, détaillé") << true << true << "ImpDifConsDet";
    }
    void prefixe()
    {
        QFETCH(bool, valorise);
        QFETCH(bool, detaille);
        QTEST(Prefixe_DifCons(valorise, detaille), "prefixe");
    }

    void edition_data()
    {
        QTest::addColumn<bool>("valorise");
        // The modes travel through the table as integers and are cast back to their enumerations
        // in edition().
        QTest::addColumn<int>("matiere");
        QTest::addColumn<int>("heures");
        QTest::addColumn<QString>("valorisation");
        QTest::addColumn<QString>("modes");
        // The expected values include their quotes, since the report receives formula texts:
        // 'True' is a string literal there, not a boolean. The two blanks after the semicolon
        // belong to the text for the gamme; the text for the orders below has one.
        QTest::newRow("nomenclature, gamme") << true << int(Mode_Matiere::Nomenclature) << int(Mode_Heures::Gamme)
                                             << "'True'"
                                             << "'Matières prévues par la nomenclature ;  Temps prévus par la gamme'";
        QTest::newRow("OF, planifié") << false << int(Mode_Matiere::LignesOF) << int(Mode_Heures::Planifie)
                                      << "'False'" << "'Matières prévues par les OF ; Temps prévus par les OF'";
    }
    void edition()
    {
        QFETCH(bool, valorise);
        QFETCH(int, matiere);
        QFETCH(int, heures);
        tools::Bloc_Edition bloc;
        // The quantity of apostrophes matters here: one goes in with L'1 and two must come out in
        // the formula. The three paths at the end are those of the work table, of TCLI and of
        // TOFA, in that order.
        Remplit_Edition_DifCons(bloc, {"ImpDifConsDet.rpt", "Selection des OF pour affaire standard n°L'1", valorise,
                                       Mode_Matiere(matiere), Mode_Heures(heures), 2, "/l/BDLOC.MDB", "", "/p/plan"});
        QCOMPARE(bloc.NomRpt, QStringLiteral("ImpDifConsDet.rpt"));
        // The slots are read from index 1, and a name must share its index with its location or
        // its value.
        QCOMPARE(bloc.NomTable[1] + u'=' + bloc.LocTable[1], QStringLiteral("TMP_DIFCONS=/l/BDLOC.MDB"));
        // An empty path leaves the table named but without a location, the case that
        // tst_impdifcons.cpp completes by searching for the table by its role.
        QCOMPARE(bloc.NomTable[2] + u'=' + bloc.LocTable[2], QStringLiteral("TCLI="));
        QCOMPARE(bloc.NomTable[3] + u'=' + bloc.LocTable[3], QStringLiteral("TOFA=/p/plan"));
        QCOMPARE(bloc.NomFormule[1], QStringLiteral("{@SELECTION}"));
        // The outer quotes delimit the literal and the inner apostrophe is doubled; left single,
        // it would end the literal right after the L.
        QCOMPARE(bloc.ValFormule[1], QStringLiteral("'Selection des OF pour affaire standard n°L''1'"));
        QCOMPARE(bloc.NomFormule[2], QStringLiteral("{@VALORISE}"));
        QTEST(bloc.ValFormule[2], "valorisation");
        QCOMPARE(bloc.NomFormule[3], QStringLiteral("{@MODEPREV}"));
        QTEST(bloc.ValFormule[3], "modes");
        // The print mode goes through unchanged; the record holds it as a short, hence the cast
        // for the comparison.
        QCOMPARE(bloc.ModeImpression, short(2));
    }
};

QTEST_MAIN(tst_selection_difcons)
#include "tst_selection_difcons.moc"
