// The time history: the condition built from the window's selection, the scope lists'
// lines, the copy of the bookings with the operators and custom jobs, its completion
// from the orders and routings, the report record, and the printed report read back.

#include "analyses/historique_temps.h"
#include "orders/listes_ordres.h"
#include "platform/reportengine.h"
#include "support/fixturefamily.h"
#include "support/pdfpage.h"
#include "tools/param_edition.h"

#include <QTest>

using namespace analyses;

// Tests the functions behind the time-history report without any window. A selection is turned
// into a filter, a job and a printed description; the filter drives the copy of the bookings into
// TMP_HTMPS; a second pass completes the copied rows from orders and routings; the report then
// prints that table. The steps have to run in this order, since each one reads what the one before
// left. bases() opens the connections on the family's files, and the common file's handle lives in
// a member until it is replaced or cleanup drops it.
class tst_historique_temps : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    mutable db::Database m_commune; // the common file stays attached while its handle lives

    // Opens the planning file and attaches the work file to the same connection, so one connection
    // reaches both. The record returned carries only a flag for the common data base, which is why
    // its handle must be kept elsewhere.
    Bases_Historique bases(bool commune) const
    {
        const demo::Family &f = m_famille->family();
        const QString local = f.programDir + "BDLOC.MDB";
        // The work file is made once per test: a second call finds it in place and keeps its rows.
        if (!QFile::exists(local)) {
            db::Database::create(local, db::Durability::Scratch).close();
            // The empty work table comes from the TMP_HTMPS template held in the planning file, so
            // its columns follow that definition.
            db::Database::open(f.planPath, true).copyTablesTo({QStringLiteral("TMP_HTMPS")}, local);
        }
        db::Database plan = db::Database::open(f.planPath);
        Bases_Historique b{plan, plan.attachedFile(local, "locale", db::Naming::Qualified, db::Durability::Scratch),
                           commune};
        // Without the common data base the member receives an empty handle, which also lets go of
        // a file attached by an earlier call.
        m_commune = commune ? plan.attachedFile(f.communePath, "commune") : db::Database();
        return b;
    }
    // Each copied row as "order|section|operator name|custom job type|article|quantity|routing hours|imputation".
    static QStringList lignes(const Bases_Historique &b)
    {
        QStringList l;
        // Sorting by date, order and section makes the result independent of the order of
        // insertion, so whole lists can be compared.
        db::Query q = b.locale.query("SELECT THEU_NumAff, THEU_CodSec, TOPE_NomOpe, TAFF_TypTrav, TMP_CODART, TMP_QTEOF, "
                                     "TMP_NBRHGAMME, TMP_NumAffOF FROM "
                                     + b.locale.table("TMP_HTMPS") + " ORDER BY THEU_Date, THEU_NumAff, THEU_CodSec");
        while (q.next()) {
            QStringList c;
            // Null values turn into empty strings, so a booking without an order ends in a run of
            // bars, as in "000999|USI||||||".
            for (int i = 0; i < 8; ++i)
                c << q.value(i).toString();
            l << c.join(u'|');
        }
        return l;
    }

    // The time history printed as the window fills its record, read back as text ("" when
    // the PDF was not written).
    QString imprime(const Bases_Historique &b, const QString &description, const QString &debut, const QString &fin)
    {
        // The template is read from the source tree, so VESTRAMO_SOURCE_DIR has to be set in the
        // environment of the test.
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPHTMPS.rpt");
        tools::Bloc_Edition bloc;
        // The values go by position: template, work file, planning file, description, company
        // name, the two dates as text and the print mode. Swapping two texts would still compile.
        Remplit_Edition_Historique(bloc, {"IMPHTMPS.rpt", b.locale.path(), m_famille->family().planPath, description,
                                          "Ateliers d'Orne", debut, fin, 0});
        tools::Applique_Edition(t, bloc);
        rpt::check(t);
        const QString pdf = m_famille->programDir() + "IMPHTMPS.pdf";
        // An export of less than one page counts as a failure. Callers must check for an empty
        // text before looking for the absence of a word.
        if (rpt::exportPdf(t, pdf) < 1)
            return {};
        return fixture::pdfText(pdf);
    }

    // The bookings of operator O1, with their routing hours, printed for the period given.
    QString imprimeO1(const QString &debut, const QString &fin)
    {
        // The two dates only reach the heading of the report; the selection has no period, so all
        // the bookings of O1 are copied whatever dates are given.
        const Bases_Historique b = bases(true);
        Selection_Historique s;
        s.operateur = "O1";
        s.operateurTexte = "O1";
        const Condition_Historique c = Condition_Historique_Temps(s);
        Copie_Historique(b, c);
        // Has to come after the copy and before the print: it fills the quantities and routing
        // hours of the rows just copied.
        Maj_Temps_Gamme(b);
        return imprime(b, c.description, debut, fin);
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const demo::Family &f = m_famille->family();
        m_famille->insert(f.planPath, "TOPE",
                          QList<fixture::Champs>{{{"TOPE_CodOpe", "O1"}, {"TOPE_NomOpe", "O'Neil"}},
                                                 {{"TOPE_CodOpe", "O2"}, {"TOPE_NomOpe", "Martin"}}});
        m_famille->insert(f.planPath, "TSEC",
                          QList<fixture::Champs>{{{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}},
                                                 {{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}}});
        // The first job name has fifteen characters and starts with A0001, the whole name of the
        // third order's job. It serves to test both the cutting of long names in the lists and the
        // search for the orders of a job.
        m_famille->insert(f.planPath, "TOFA",
                          QList<fixture::Champs>{{{"TOFA_NumOF", "000100"}, {"TOFA_CodArt", "PROD"},
                                                  {"TOFA_IMPUT", "A0001-LONGUE-15"}, {"TOFA_Qte", 10.0},
                                                  {"TOFA_Date", QDate(2024, 2, 1)}},
                                                 {{"TOFA_NumOF", "000101"}, {"TOFA_CodArt", "AUTRE"},
                                                  {"TOFA_IMPUT", "A0002"}, {"TOFA_Qte", 4.0},
                                                  {"TOFA_Date", QDate(2024, 2, 2)}},
                                                 {{"TOFA_NumOF", "000102"}, {"TOFA_CodArt", "PROD"},
                                                  {"TOFA_IMPUT", "A0001"}, {"TOFA_Qte", 2.0},
                                                  {"TOFA_Date", QDate(2024, 2, 3)}}});
        // Two steps of PROD on USI: the first by routing index then operation is taken.
        m_famille->insert(f.planPath, "TGAM",
                          QList<fixture::Champs>{{{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", 5},
                                                  {"TGAM_CodSec", "USI"}, {"TGAM_TmpPrep", 3.0}, {"TGAM_TmpPie", 0.7}},
                                                 {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20},
                                                  {"TGAM_CodSec", "USI"}, {"TGAM_TmpPrep", 3.0}, {"TGAM_TmpPie", 0.5}},
                                                 {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 30},
                                                  {"TGAM_CodSec", "USI"}, {"TGAM_TmpPie", 0.9}}});
        m_famille->insert(f.communePath, "TAFF",
                          fixture::Champs{{"TAFF_NUMAFF", "J001"}, {"TAFF_TypTrav", "REP"}, {"TAFF_CODCLI", "C1"}});
        // Each booking has one planned hour, so the planned total of a report equals its number of
        // bookings.
        const auto heure = [](const QDate &d, const QString &of, const QString &sec, const QString &ope, double rea) {
            return fixture::Champs{{"THEU_Date", d},   {"THEU_NumAff", of},   {"THEU_CodSec", sec},
                                   {"THEU_CodOpe", ope}, {"THEU_NbrHRea", rea}, {"THEU_NbrHPlan", 1.0}};
        };
        // One booking for each case: an order number with a trailing blank, a section the routing
        // lacks, a custom job, an order and operator that do not exist, an article without
        // routing, and a second order of PROD.
        m_famille->insert(f.planPath, "THEU",
                          QList<fixture::Champs>{heure(QDate(2024, 3, 1), "000100 ", "USI", "O1", 2.0),
                                                 heure(QDate(2024, 3, 2), "000100", "MON", "O2", 3.0),
                                                 heure(QDate(2024, 3, 3), "J001", "USI", "O1", 1.5),
                                                 heure(QDate(2024, 3, 4), "000999", "USI", "O9", 1.0),
                                                 heure(QDate(2024, 3, 5), "000101", "USI", "O2", 4.0),
                                                 heure(QDate(2024, 3, 6), "000102", "USI", "O1", 0.5)});
    }
    void cleanup()
    {
        // The attached common file is let go before the family that owns it is destroyed.
        m_commune = {};
        m_famille.reset();
    }

    void condition_data()
    {
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("operateur");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("portee");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QStringList>("filtre"); // operator, section, order, job
        QTest::addColumn<QString>("description");
        const QDate d1(2024, 3, 1), d2(2024, 3, 31);
        // The four texts stand for an empty filter, in the order operator, section, order, job.
        const QStringList rien{"", "", "", ""};
        QTest::newRow("nothing") << QDate() << QDate() << "" << "" << 0 << "" << rien << "";
        // Dates travel in the filter alone. The description stays empty because the report has its
        // own line for the period.
        QTest::newRow("end date only") << QDate() << d2 << "" << "" << 0 << "" << rien << "";
        // The filter takes the codes O1 and USI while the description takes the display texts, O'1
        // and U'SI, which differ here so that a mix-up shows.
        QTest::newRow("dates, operator, section")
            << d1 << d2 << "O1" << "USI" << 0 << "" << QStringList{"O1", "USI", "", ""}
            << "       Opérateur: O'1       Section: U'SI";
        // Blanks are trimmed before the test for an empty code; otherwise the filter would look
        // for an operator named with two spaces.
        QTest::newRow("blank operator asks nothing") << QDate() << QDate() << "  " << "" << 0 << "" << rien << "";
        // The scope receives the whole line of the list and keeps only its first part, so "000100
        // A0001  PROD" gives the order 000100.
        QTest::newRow("one order") << QDate() << QDate() << "" << "" << 1 << "000100    A0001  PROD"
                                   << QStringList{"", "", "000100", ""} << "       OF n° 000100";
        QTest::newRow("a job") << d1 << QDate() << "" << "" << 2 << "A0001 C1           Pompe"
                               << QStringList{"", "", "", "A0001"} << "       Affaire: A0001";
        // The scope decides, not the text: with scope 0 an order number left in the list must not
        // narrow the selection.
        QTest::newRow("no scope: the list's text is ignored") << QDate() << QDate() << "" << "" << 0 << "000100"
                                                              << rien << "";
    }
    void condition()
    {
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QString, operateur);
        QFETCH(QString, section);
        QFETCH(int, portee);
        QFETCH(QString, ident);
        // The display texts are the same for every row, so they must stay out of the description
        // when the matching code is empty.
        Selection_Historique s{debut, fin, operateur, "O'1", section, "U'SI", Portee_Historique(portee), ident};
        const Condition_Historique c = Condition_Historique_Temps(s);
        QCOMPARE(c.filtre.debut, debut);
        QCOMPARE(c.filtre.fin, fin);
        QTEST((QStringList{c.filtre.codOpe, c.filtre.codSec, c.filtre.numOF, c.affaire}), "filtre");
        // A job is only noted by name at this stage; the list of its orders is still unset in the
        // filter.
        QVERIFY(!c.filtre.ordres);
        QTEST(c.description, "description");
    }

    void idents_data()
    {
        QTest::addColumn<int>("liste"); // 0 orders, 1 jobs without common, 2 jobs with common
        QTest::addColumn<QStringList>("attendues");
        // The latest order comes first. The job has seven columns, so A0001-LONGUE-15 is cut to
        // A0001-L and runs straight into the article.
        QTest::newRow("orders") << 0
                                << QStringList{"000102    A0001  PROD", "000101    A0002  AUTRE",
                                               "000100    A0001-LPROD"};
        // Each job keeps its full name here, in seventeen columns, and the jobs follow the latest
        // order first: 000102, 000101, then 000100.
        QTest::newRow("jobs, no common data base")
            << 1 << QStringList{"A0001            PROD", "A0002            AUTRE", "A0001-LONGUE-15  PROD"};
        // A job found in TAFS shows its customer and label. The two others have no row there, so
        // the date and article of their order take that place.
        QTest::newRow("jobs with customers") << 2
                                             << QStringList{"A0001 C1           Pompe d'O'Neil",
                                                            "A0002              02/02/2024   AUTRE",
                                                            "A0001-LONGUE-15    01/02/2024   PROD"};
    }
    void idents()
    {
        QFETCH(int, liste);
        // The job is inserted for every row, so the case without the common data base also proves
        // that an existing customer is left unread when the flag is off.
        m_famille->insert(m_famille->family().communePath, "TAFS",
                          fixture::Champs{{"TAFS_NUMAFF", "A0001"}, {"TAFS_CODCLI", "C1"},
                                          {"TAFS_LibOpe", "Pompe d'O'Neil"}});
        const Bases_Historique b = bases(liste == 2);
        const QStringList lues = liste == 0 ? orders::Idents_OF(b.plan) : orders::Idents_Affaires(b.plan, liste == 2);
        QTEST(lues, "attendues");
    }

    // The copy and the completion, with and without the common data base.
    void copie_data()
    {
        QTest::addColumn<bool>("commune");
        QTest::addColumn<int>("portee");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QStringList>("attendues");
        // Routing hours are 10 pieces x 0.5 = 5. The step of operation 20 in routing 00 wins over
        // operation 30 (0.9) and routing 01 (0.7), and its 3 hours of preparation are not added.
        // The booking keeps its trailing blank, yet still finds its order.
        const QString usi = "000100 |USI|O'Neil||PROD|10|5|A0001-LONGUE-15";
        const QString mon = "000100|MON|Martin|||||"; // no step of PROD on MON
        const QString job = "J001|USI|O'Neil|REP||||"; // a custom job: no order
        const QString inconnu = "000999|USI||||||";      // no order, no operator
        const QString autre = "000101|USI|Martin|||||";  // AUTRE has no routing
        // The same routing step gives 2 x 0.5 = 1 hour for this smaller order.
        const QString petit = "000102|USI|O'Neil||PROD|2|1|A0001";
        QTest::newRow("every booking") << true << 0 << "" << QStringList{usi, mon, job, inconnu, autre, petit};
        // Losing the common data base costs the custom job its type, REP, but not its row.
        QTest::newRow("no common data base")
            << false << 0 << "" << QStringList{usi, mon, "J001|USI|O'Neil|||||", inconnu, autre, petit};
        // Both spellings are found, "000100 " and "000100", so the comparison ignores trailing
        // blanks in the booking.
        QTest::newRow("one order, trimmed") << true << 1 << "000100    A0001-LPROD" << QStringList{usi, mon};
        // The job A0001 also brings the bookings of 000100, whose job A0001-LONGUE-15 begins with
        // the same letters. J001 and 000999 belong to no order and drop out.
        QTest::newRow("a job's orders") << true << 2 << "A0001 C1" << QStringList{usi, mon, petit};
    }
    void copie()
    {
        QFETCH(bool, commune);
        QFETCH(int, portee);
        QFETCH(QString, ident);
        const Bases_Historique b = bases(commune);
        Selection_Historique s;
        s.portee = Portee_Historique(portee);
        s.ident = ident;
        const Condition_Historique c = Condition_Historique_Temps(s);
        QFETCH(QStringList, attendues);
        // The copy returns the number of rows it wrote, and the progress total below is checked
        // against the same figure.
        QCOMPARE(Copie_Historique(b, c), attendues.size());
        // Minus one cannot be a real progress value, so a callback that is never called fails the
        // comparison after the loop.
        qint64 derniere = -1;
        Maj_Temps_Gamme(b, [&](qint64 faites, qint64 total) {
            QCOMPARE(total, attendues.size());
            derniere = faites;
        });
        // The last call must report every row as done, or a progress display would stop short of
        // the end.
        QCOMPARE(derniere, attendues.size());
        QCOMPARE(lignes(b), attendues);
        // A second print starts from an empty table.
        QCOMPARE(Copie_Historique(b, c), attendues.size());
        QCOMPARE(lignes(b).size(), attendues.size());
    }

    // Inclusive bounds: the bookings of the first and the last day are copied.
    void periode()
    {
        const Bases_Historique b = bases(true);
        Selection_Historique s;
        s.debut = QDate(2024, 3, 2);
        s.fin = QDate(2024, 3, 4);
        // The bookings of 2, 3 and 4 March match. Those of the 2nd and the 4th sit on the bounds
        // themselves and would be lost with strict comparisons.
        QCOMPARE(Copie_Historique(b, Condition_Historique_Temps(s)), 3);
        s.operateur = "o1"; // letter case aside, as codes compare
        // Only J001 on 3 March belongs to O1 inside the period.
        QCOMPARE(Copie_Historique(b, Condition_Historique_Temps(s)), 1);
        s.operateur = "ZZ";
        // An unknown operator gives zero rows and not an error; the filter is applied as given and
        // is not dropped for want of a match.
        QCOMPARE(Copie_Historique(b, Condition_Historique_Temps(s)), 0);
    }

    void edition()
    {
        tools::Bloc_Edition bloc;
        // Both kinds of quote are put in the texts because the values end up as string literals in
        // report formulas, where a bare quote would end the literal early.
        Remplit_Edition_Historique(bloc, {"IMPHTMPS.rpt", "L.MDB", "P.MDB", "       Opérateur: O'Neil",
                                          "Les \"Ateliers\" d'Orne", "01/03/2024", "", 2});
        QCOMPARE(bloc.NomRpt, "IMPHTMPS.rpt");
        QCOMPARE(bloc.LocTable[1], "L.MDB");
        QCOMPARE(bloc.LocTable[2], "P.MDB");
        // Written between single quotes, so the apostrophe is doubled: O'Neil becomes O''Neil.
        QCOMPARE(bloc.ValFormule[3], "'       Opérateur: O''Neil'");
        // The company name goes between double quotes instead. Its inner double quotes are doubled
        // and its apostrophe stays as it is.
        QCOMPARE(bloc.ValFormule[5], "\"Les \"\"Ateliers\"\" d'Orne\"");
        QCOMPARE(bloc.ValFormule[6], "'01/03/2024'");
        // A missing bound is still a valid literal, an empty string between quotes; leaving the
        // slot itself empty would not be the same value.
        QCOMPARE(bloc.ValFormule[7], "''");
        QCOMPARE(bloc.ModeImpression, short(2));
        // The entries for table and formula names are left alone: the values are matched by their
        // index, not by a name.
        QVERIFY(bloc.NomTable[1].isEmpty() && bloc.NomFormule[3].isEmpty());
    }

    // The template prints the work table as the window fills the record; read back.
    void rapport()
    {
        // O1 has three bookings: 2.0 + 1.5 + 0.5 gives the 4.00 hours worked, and 5 + 0 + 1 the
        // 6.00 routing hours, as J001 has no routing.
        const QString lu = imprimeO1("01/03/2024", "31/03/2024");
        QVERIFY(!lu.isEmpty());
        for (const QString &a : QStringList{"Ateliers d'Orne", "Historique des temps sur OFs", "Période du 01/03/2024 au 31/03/2024",
                                 "Opérateur: O1", "01/03/2024", "000100", "A0001-LONGUE-15", "PROD", "Usinage",
                                 "O'Neil", "5.00", "J001", "06/03/2024", "Total de la sélection", "4.00", "6.00"})
            QVERIFY2(lu.contains(a), qPrintable(a + u'\n' + lu));
        QVERIFY2(!lu.contains("Martin"), qPrintable(lu));
    }

    // The routing hours belong to an order's section, not to each booking: two bookings of
    // the same order on the same section count them once in the total.
    void totalGamme()
    {
        // The new booking has the number without the blank that the first one carries, so the two
        // must also be recognised as the same order despite that difference.
        m_famille->insert(m_famille->family().planPath, "THEU",
                          fixture::Champs{{"THEU_Date", QDate(2024, 3, 7)}, {"THEU_NumAff", "000100"},
                                          {"THEU_CodSec", "USI"}, {"THEU_CodOpe", "O1"}, {"THEU_NbrHRea", 1.0},
                                          {"THEU_NbrHPlan", 1.0}});
        const QString texte = imprimeO1({}, {});
        QVERIFY(!texte.isEmpty());
        const QStringList lu = texte.split(u'\n');
        // Planned 4 x 1.00; worked 2.00 + 1.00 + 1.50 + 0.50; routing 5.00 for 000100 on USI,
        // none for the custom job, 1.00 for 000102.
        const auto total = std::find_if(lu.cbegin(), lu.cend(), [](const QString &l) {
            return l.contains("Total de la sélection");
        });
        QVERIFY2(total != lu.cend(), qPrintable(lu.join(u'\n')));
        // Splitting on blanks and keeping the last three pieces reads the totals in the order
        // planned, worked, routing, whatever the spacing of the page.
        const QStringList totaux = total->split(u' ', Qt::SkipEmptyParts);
        // Counting the hours of 000100 twice would turn the last figure into 11.00.
        QCOMPARE(totaux.mid(totaux.size() - 3), (QStringList{"4.00", "5.00", "6.00"}));
        // The order's routing hours show on its first booking of the section only.
        QStringList gamme;
        // The comparison respects letter case, so USI picks the booking lines by their section
        // code and the label Usinage does not match.
        for (const QString &l : lu)
            if (l.contains("000100") && l.contains("USI"))
                gamme << l.split(u' ', Qt::SkipEmptyParts).last();
        QCOMPARE(gamme.size(), 2); // the other line ends with its worked hours
        // Both bookings are listed, but 5.00 ends only one of the lines; the figure is shown once
        // so that the column agrees with its total.
        QCOMPARE(gamme.count("5.00"), 1);
    }

    // The period line names the bounds given; an open period prints none.
    void lignePeriode_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("bornée") << "01/03/2024" << "31/03/2024" << "Période du 01/03/2024 au 31/03/2024";
        QTest::newRow("début seul") << "01/03/2024" << "" << "Période à partir du 01/03/2024";
        QTest::newRow("fin seule") << "" << "31/03/2024" << "Période jusqu'au 31/03/2024";
        // With no bound at all the line must be absent, which the empty text stands for.
        QTest::newRow("ouverte") << "" << "" << "";
    }
    void lignePeriode()
    {
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QString, ligne);
        const Bases_Historique b = bases(true);
        // A default selection copies every booking. The routing pass is left out because only the
        // heading is examined here.
        Copie_Historique(b, Condition_Historique_Temps({}));
        const QString lu = imprime(b, {}, debut, fin);
        // The title is looked for first: an export that failed gives an empty text, which would
        // otherwise pass as a report without a period line.
        QVERIFY2(lu.contains("Historique des temps sur OFs"), qPrintable(lu));
        // This is the check that matters for the open period, since every text contains the empty
        // string and the search that follows would succeed regardless.
        QVERIFY2(lu.contains("Période") == !ligne.isEmpty(), qPrintable(lu));
        QVERIFY2(lu.contains(ligne), qPrintable(lu));
    }
};

QTEST_MAIN(tst_historique_temps)
#include "tst_historique_temps.moc"
