// The pick list: the walk back over the deeper-level orders of a finished product, the
// component lines kept (reserved, purchased or stored, not issued by hand, station and
// filters), the station option over the open orders, the title, the record, and the
// printed list read back.

#include "editions/liste_servir.h"
#include "platform/reportengine.h"
#include "support/fixturefamily.h"
#include "support/pdfpage.h"
#include "tools/param_edition.h"

#include <QTest>

using namespace editions;

// QTest runs init() and cleanup() around each test function and each data row, so a test may drop
// tables or change rows freely. The usual path is bases(), then Prepare_Liste_Servir filling
// TMP_IMPOF, then lignes() reading it back. The print tests go on through Remplit_Edition_Servir
// and imprime(), which returns the text of the PDF. The walk and title tests need no data base:
// they hand their input straight to the function.
class tst_liste_servir : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Mutable because bases() is const and still has to store the handle. Bases_Servir carries
    // only the planning and local handles, so nothing else would keep the stock attached.
    mutable db::Database m_stock; // the stock file stays attached while its handle lives

    // Gives the two handles the list works on. The stock and the local file are both attached to
    // the planning connection, so one statement can join orders, articles and the work table.
    Bases_Servir bases() const
    {
        const demo::Family &f = m_famille->family();
        const QString local = f.programDir + "BDLOC.MDB";
        // The local file is made once per fixture. A second call in the same test finds it and
        // keeps the rows already in TMP_IMPOF.
        if (!QFile::exists(local)) {
            db::Database::create(local, db::Durability::Scratch).close();
            db::Database::open(f.planPath, true).copyTablesTo({QStringLiteral("TMP_IMPOF")}, local);
        }
        db::Database plan = db::Database::open(f.planPath);
        m_stock = plan.attachedFile(f.stockPath, "stock");
        // The local base is attached with qualified naming, so statements take the table's name
        // from locale.table() instead of writing TMP_IMPOF bare.
        return {plan, plan.attachedFile(local, "locale", db::Naming::Qualified, db::Durability::Scratch)};
    }
    // "order:component" per line, in the table's order.
    static QStringList lignes(const Bases_Servir &b)
    {
        QStringList l;
        // The rowid gives the order in which the rows were written. Comparing in that order checks
        // the sort of the list as well as its content.
        db::Query q = b.locale.query("SELECT NumOF, CodFils FROM " + b.locale.table("TMP_IMPOF") + " ORDER BY rowid");
        while (q.next())
            l << q.value(0).toString() + u':' + q.value(1).toString();
        return l;
    }

    // The article code is PF plus the last two digits of the order: 000013 makes PF13. The state
    // is a db::Value so that a row can hold Null, which the lists treat differently from an empty
    // text.
    static fixture::Champs ordre(const QString &num, int niv, const db::Value &etat, const QDate &debut)
    {
        return fixture::Champs{{"TOFA_NumOF", num},       {"TOFA_CodArt", "PF" + num.right(2)},
                               {"TOFA_IMPUT", "A0001"},    {"TOFA_NIV", niv},
                               {"TOFA_EtatCloture", etat}, {"TOFA_DebPrev", debut},
                               {"TOFA_Date", QDate(2024, 1, 1)}};
    }
    // The required quantity is 10 everywhere and only the reserved quantity varies, so a printed
    // quantity shows which of the two columns was read.
    static fixture::Champs ligne(const QString &of, const QString &comp, double res, const QString &poste)
    {
        return fixture::Champs{{"TOFA_MAT_NUMOF", of}, {"TOFA_MAT_CODART", comp}, {"TOFA_MAT_QTE", 10.0},
                               {"TOFA_MAT_QTERES", res}, {"TOFA_MAT_POSTE", poste}};
    }

    // The list printed from the record, read back as text; the stock tables are found in
    // the stock data base, as the report window finds them by their role.
    QString imprime(const tools::Bloc_Edition &bloc) const
    {
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPSERV.rpt");
        // The stock location is assigned after Applique_Edition, so whatever the block did to the
        // tables, the fixture's own stock file has the last word.
        tools::Applique_Edition(t, bloc);
        for (rpt::Table &table : t.tables)
            if (table.role == "stock")
                table.location = m_famille->family().stockPath;
        rpt::check(t);
        const QString pdf = m_famille->programDir() + "IMPSERV.pdf";
        // An export of less than one page gives an empty text, and the caller then fails on the
        // first words it looks for.
        if (rpt::exportPdf(t, pdf) < 1)
            return {};
        return fixture::pdfText(pdf);
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const demo::Family &f = m_famille->family();
        // The label is the code with a prefix, so a printed line can be found by a text that no
        // other column holds.
        const auto article = [](const QString &code, const QString &type, const db::Value &allee,
                                const QString &poste, bool manu) {
            return fixture::Champs{{"TARTI_CODART", code}, {"TARTI_LIBART", "Libellé " + code},
                                   {"TARTI_TYPE", type},   {"TARTI_Allee", allee},
                                   {"TARTI_Poste", poste}, {"TARTI_DestockManu", manu},
                                   {"TARTI_UNST_LIB", "pce"}};
        };
        // Each article stands for one case of the filter. VIS and ECROU are of type A; BARRE is of
        // type F but has an aisle, so it stays. TOLE is of type F without an aisle and drops out,
        // as does PEINT, issued by hand. JOINT would pass as an article but nothing of it is
        // reserved. ABSENT, used by the lines further down, has no article row at all.
        m_famille->insert(f.stockPath, "TARTI",
                          QList<fixture::Champs>{article("VIS", "A", "A1", "P1", false),
                                                 article("ECROU", "A", "AB2", "", false),
                                                 article("TOLE", "F", "", "", false),
                                                 article("BARRE", "F", "B1", "P3", false),
                                                 article("PEINT", "A", "A1", "P2", true),
                                                 article("JOINT", "A", db::Value(), "", false)});
        // Orders 000011 to 000013 go from level 2 up to level 0, the shape of a finished product
        // preceded by its parts. The state P of 000012 still counts as open; T in 000014 is closed
        // and 000015 is Null.
        m_famille->insert(f.planPath, "TOFA",
                          QList<fixture::Champs>{ordre("000011", 2, "", QDate(2024, 5, 1)),
                                                 ordre("000012", 1, "P", QDate(2024, 5, 10)),
                                                 ordre("000013", 0, "", QDate(2024, 5, 20)),
                                                 ordre("000014", 0, "T", QDate(2024, 5, 1)),
                                                 ordre("000015", 0, db::Value(), QDate(2024, 5, 1))});
        // Order 000013 has seven lines, of which VIS, ECROU and BARRE are kept. The lines of
        // 000014 and 000015 would pass every article test, so only the state of their orders keeps
        // them off the station lists.
        m_famille->insert(f.planPath, "TOFA_MAT",
                          QList<fixture::Champs>{ligne("000013", "VIS", 5, "S1"), ligne("000013", "ECROU", 3, "S2"),
                                                 ligne("000013", "TOLE", 2, "S1"), ligne("000013", "BARRE", 1, "S1"),
                                                 ligne("000013", "PEINT", 4, "S1"), ligne("000013", "JOINT", 0, "S1"),
                                                 ligne("000013", "ABSENT", 2, "S1"), ligne("000012", "VIS", 1, "S2"),
                                                 ligne("000011", "ECROU", 2, "S1"), ligne("000014", "VIS", 9, "S1"),
                                                 ligne("000015", "VIS", 9, "S1")});
    }
    // The stock handle goes first, since it refers to a file of the family destroyed on the next
    // line.
    void cleanup()
    {
        m_stock = {};
        m_famille.reset();
    }

    // The walk starts at the given order and goes back through the list while the orders are
    // deeper. From 13 at level 0 it takes 12 (level 1) and 11 (level 2), and 10 at level 0 ends
    // it. From 14 at level 1 the order before it is 13 at level 0, so it ends at once. An unknown
    // number gives an empty list.
    void produit_fini_data()
    {
        QTest::addColumn<QString>("numOF");
        QTest::addColumn<int>("niveau");
        QTest::addColumn<QStringList>("ordres");
        QTest::newRow("level 0 after levels 1 and 2") << "13" << 0 << QStringList{"13", "12", "11"};
        QTest::newRow("level 1 after a level 2") << "12" << 1 << QStringList{"12", "11"};
        QTest::newRow("deepest level") << "11" << 2 << QStringList{"11"};
        QTest::newRow("start of the list") << "10" << 0 << QStringList{"10"};
        QTest::newRow("shallower order before") << "14" << 1 << QStringList{"14"};
        QTest::newRow("deeper still before the deepest") << "16" << 3 << QStringList{"16", "15"};
        QTest::newRow("not in the list") << "99" << 0 << QStringList{};
    }
    void produit_fini()
    {
        QFETCH(QString, numOF);
        QFETCH(int, niveau);
        QList<orders::Ordre_Ouvert> liste;
        const QList<std::pair<QString, int>> niveaux = {{"10", 0}, {"11", 2}, {"12", 1}, {"13", 0},
                                                        {"14", 1}, {"15", 4}, {"16", 3}};
        // Only the number and the level are filled: the expected results rest on these two and on
        // the position in the list.
        for (const auto &[num, niv] : niveaux) {
            orders::Ordre_Ouvert o;
            o.numOF = num;
            o.niv = niv;
            liste << o;
        }
        QTEST(Ordres_Produit_Fini(liste, numOF, niveau), "ordres");
    }

    // The column choix is cast to Choix_Servir: 1 walks back from a finished product, 2 takes one
    // order, 3 takes the open orders by station, 0 selects nothing. The three filters are, in
    // turn, the aisle's start, the aisle start to leave out and the article's start. An empty text
    // or a null date sets no limit.
    void composants_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<QString>("numOF");
        QTest::addColumn<int>("niveau");
        QTest::addColumn<QString>("poste");
        QTest::addColumn<QDate>("avant");
        QTest::addColumn<QStringList>("filtres");
        QTest::addColumn<QStringList>("attendues");
        const QStringList aucun{"", "", ""};
        // VIS (S1, aisle A1) comes before BARRE (S1, aisle B1), and ECROU comes last because its
        // station is S2, although its aisle AB2 sorts before B1.
        QTest::newRow("one order: kept lines by station, aisle, location")
            << 2 << "000013" << 0 << "" << QDate() << aucun
            << QStringList{"000013:VIS", "000013:BARRE", "000013:ECROU"};
        // The filter is trimmed and its case ignored: " a " matches A1 and AB2 but not B1.
        QTest::newRow("aisle starts with A, blanks around") << 2 << "000013" << 0 << "" << QDate()
                                                            << QStringList{" a ", "", ""}
                                                            << QStringList{"000013:VIS", "000013:ECROU"};
        QTest::newRow("A but not AB") << 2 << "000013" << 0 << "" << QDate() << QStringList{"A", "AB", ""}
                                      << QStringList{"000013:VIS"};
        QTest::newRow("article starts with") << 2 << "000013" << 0 << "" << QDate() << QStringList{"", "", "ba"}
                                             << QStringList{"000013:BARRE"};
        // The apostrophe has to reach the statement as plain text. No aisle starts with A', so the
        // list is empty; a quote that broke the SQL would raise an error instead.
        QTest::newRow("apostrophe in a filter") << 2 << "000013" << 0 << "" << QDate() << QStringList{"A'", "", ""}
                                                << QStringList{};
        QTest::newRow("apostrophe in the order") << 2 << "0'13" << 0 << "" << QDate() << aucun << QStringList{};
        // The orders keep the sequence of the walk, 13 then 12 then 11, and the sort by station
        // applies inside each one. So 000012:VIS at S2 comes before 000011:ECROU at S1.
        QTest::newRow("finished product") << 1 << "000013" << 0 << "" << QDate() << aucun
                                          << QStringList{"000013:VIS", "000013:BARRE", "000013:ECROU",
                                                         "000012:VIS", "000011:ECROU"};
        // Station S1 leaves out 000012:VIS and 000013:ECROU, both at S2.
        QTest::newRow("station, every open order") << 3 << "" << 0 << "S1" << QDate() << aucun
                                                   << QStringList{"000011:ECROU", "000013:VIS", "000013:BARRE"};
        QTest::newRow("every station") << 3 << "" << 0 << "" << QDate() << aucun
                                       << QStringList{"000011:ECROU", "000012:VIS", "000013:VIS", "000013:BARRE",
                                                      "000013:ECROU"};
        // Order 000013 starts on 20 May itself and is left out; 000011 and 000012 start earlier
        // and stay.
        QTest::newRow("started strictly before") << 3 << "" << 0 << "" << QDate(2024, 5, 20) << aucun
                                                 << QStringList{"000011:ECROU", "000012:VIS"};
        // Even without an option the table is emptied: the row put in before the call has to be
        // gone.
        QTest::newRow("no option") << 0 << "" << 0 << "" << QDate() << aucun << QStringList{};
    }
    void composants()
    {
        QFETCH(int, choix);
        QFETCH(QString, numOF);
        QFETCH(int, niveau);
        QFETCH(QString, poste);
        QFETCH(QDate, avant);
        QFETCH(QStringList, filtres);
        QFETCH(QStringList, attendues);
        const Bases_Servir b = bases();
        // What a previous print left is emptied first.
        b.locale.execute("INSERT INTO " + b.locale.table("TMP_IMPOF") + " (NumOF, CodFils) VALUES ('999999', 'VIEUX')");
        Demande_Servir d{Choix_Servir(choix), numOF, niveau, poste, avant, {filtres[0], filtres[1], filtres[2]}};
        // The returned value is the number of lines written, 0 for an empty list.
        QCOMPARE(Prepare_Liste_Servir(b, d), attendues.size());
        QCOMPARE(lignes(b), attendues);
    }

    // An order whose state is Null (launched, never saved from the order window) is no
    // open order for the lists and the station option: the finished product's walk passes
    // over it without stopping, the station leaves it out. Typed by number under "OF" it
    // is printed, as a closed order is: that option asks nothing of the state.
    void etat_nul_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<QString>("numOF");
        QTest::addColumn<QStringList>("attendues");
        // From 000018 at level 0 the walk meets 000016 at level 1 next, because 000017 is not
        // among the open orders. It ends at 000013, again level 0.
        QTest::newRow("finished product, Null order passed over")
            << 1 << "000018" << QStringList{"000018:VIS", "000016:ECROU"};
        QTest::newRow("Null order typed") << 2 << "000017" << QStringList{"000017:VIS"};
        QTest::newRow("closed order typed") << 2 << "000014" << QStringList{"000014:VIS"};
        QTest::newRow("station, Null orders left out")
            << 3 << "" << QStringList{"000011:ECROU", "000012:VIS",   "000013:VIS",  "000013:BARRE",
                                      "000013:ECROU", "000016:ECROU", "000018:VIS"};
    }
    void etat_nul()
    {
        QFETCH(int, choix);
        QFETCH(QString, numOF);
        QFETCH(QStringList, attendues);
        const demo::Family &f = m_famille->family();
        m_famille->insert(f.planPath, "TOFA",
                          QList<fixture::Champs>{ordre("000016", 1, "", QDate(2024, 6, 1)),
                                                 ordre("000017", 2, db::Value(), QDate(2024, 6, 1)),
                                                 ordre("000018", 0, "", QDate(2024, 6, 1))});
        m_famille->insert(f.planPath, "TOFA_MAT",
                          QList<fixture::Champs>{ligne("000016", "ECROU", 2, "S2"), ligne("000017", "VIS", 1, "S1"),
                                                 ligne("000018", "VIS", 1, "S1")});
        const Bases_Servir b = bases();
        QStringList ouverts;
        // The open list is checked first, so that a wrong list below can be told from a wrong
        // choice of orders: 000014, 000015 and 000017 must be missing here already.
        for (const orders::Ordre_Ouvert &o : orders::Ordres_Ouverts(b.plan, false))
            ouverts << o.numOF;
        QCOMPARE(ouverts, (QStringList{"000011", "000012", "000013", "000016", "000018"}));
        QCOMPARE(Prepare_Liste_Servir(b, {Choix_Servir(choix), numOF, 0, {}, {}, {}}), attendues.size());
        QCOMPARE(lignes(b), attendues);
    }

    // A failing statement leaves the table as it was.
    void echec()
    {
        const Bases_Servir b = bases();
        b.locale.execute("INSERT INTO " + b.locale.table("TMP_IMPOF") + " (NumOF, CodFils) VALUES ('999999', 'VIEUX')");
        // Without the component table the list cannot be read. The old row is still there
        // afterwards only if emptying and filling succeed or fail together.
        b.plan.execute("DROP TABLE TOFA_MAT");
        QVERIFY_THROWS_EXCEPTION(db::Error, Prepare_Liste_Servir(b, {Choix_Servir::OF, "000013", 0, {}, {}, {}}));
        QCOMPARE(lignes(b), QStringList{"999999:VIEUX"});
    }

    void titre_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<QString>("article");
        QTest::addColumn<QDate>("avant");
        QTest::addColumn<QStringList>("filtres");
        QTest::addColumn<QString>("titre");
        QTest::newRow("finished product") << 1 << "PF13" << QDate() << QStringList{"", "", ""}
                                          << "Article fabriqué : PF13";
        QTest::newRow("finished product not found") << 1 << "" << QDate() << QStringList{"", "", ""} << "";
        QTest::newRow("order") << 2 << "" << QDate() << QStringList{"", "", ""} << "OF n° : 000013";
        QTest::newRow("station and date") << 3 << "" << QDate(2024, 5, 20) << QStringList{"", "", ""}
                                          << "Fabrications prévues au poste S1 avant le : 20/05/2024";
        QTest::newRow("station without date") << 3 << "" << QDate() << QStringList{"", "", ""} << "";
        // Without an option the title is made of the filters alone, each with its leading blanks,
        // and the apostrophe of V' stays single here.
        QTest::newRow("no option, the filters")
            << 0 << "" << QDate() << QStringList{"A", "AB", "V'"}
            << "       Allées commençant par A      sauf allées commençant par AB       Articles dont le code "
               "commence par V'";
    }
    // The date comes in twice: the QDate decides whether the station has a title, the text is what
    // gets printed. The row without a date passes the same text and still expects an empty title.
    void titre()
    {
        QFETCH(int, choix);
        QFETCH(QString, article);
        QFETCH(QDate, avant);
        QFETCH(QStringList, filtres);
        const Demande_Servir d{Choix_Servir(choix), "000013", 0, "S1", avant, {filtres[0], filtres[1], filtres[2]}};
        QTEST(Titre_Servir(d, article, "20/05/2024"), "titre");
    }

    void rapport()
    {
        const Bases_Servir b = bases();
        const Demande_Servir d{Choix_Servir::Produit_Fini, "000013", 0, {}, {}, {"", "", ""}};
        Prepare_Liste_Servir(b, d);
        tools::Bloc_Edition bloc;
        Remplit_Edition_Servir(bloc, "IMPSERV.rpt", b.locale.path(), "Article fabriqué : L'axe", 1);
        // The title becomes a quoted text literal of the report's formula, so its apostrophe is
        // doubled. The printed page read back below shows it single again.
        QCOMPARE(bloc.ValFormule[1], "'Article fabriqué : L''axe'");
        QCOMPARE(bloc.NomFormule[1], "{@SELECTION}");
        QCOMPARE(bloc.ModeImpression, short(1));
        const QString lu = imprime(bloc);
        // The 5.000 is the reserved quantity of VIS in 000013, not the required 10. Finding 000011
        // shows that the walk reached the deepest order.
        for (const QString &a : QStringList{"Liste à servir", "Article fabriqué : L'axe", "Poste : S1", "Poste : S2", "VIS",
                                 "Libellé BARRE", "5.000", "pce", "A1", "P3", "000011", "A0001", "PF13", "20/05/2024"})
            QVERIFY2(lu.contains(a), qPrintable(a + u'\n' + lu));
        for (const QString &a : QStringList{"TOLE", "PEINT", "JOINT", "ABSENT"})
            QVERIFY2(!lu.contains(a), qPrintable(a + u'\n' + lu));
    }

    // Quantities print at the stock's decimals, as on the order sheet; without stock
    // parameters the list still prints, at three decimals.
    void quantites_data()
    {
        QTest::addColumn<QVariant>("decimales"); // invalid: no stock parameters row
        QTest::addColumn<QString>("attendu");
        QTest::newRow("trois") << QVariant(3) << "0.125";
        QTest::newRow("quatre") << QVariant(4) << "0.1250";
        // Rounded to no decimals, 0.125 prints as 0. The blank after the digit keeps this row from
        // matching a printed 0.125.
        QTest::newRow("aucune") << QVariant(0) << "0 ";
        QTest::newRow("sans paramètres") << QVariant() << "0.125";
    }
    void quantites()
    {
        QFETCH(QVariant, decimales);
        QFETCH(QString, attendu);
        const QString stock = m_famille->family().stockPath;
        // An invalid variant means that the parameters row itself is missing, which is not the
        // same as a row asking for zero decimals.
        if (decimales.isValid())
            m_famille->execute(stock, "UPDATE TPARA SET TPARA_NBRDEC = ?", {decimales.toInt()});
        else
            m_famille->execute(stock, "DELETE FROM TPARA");
        // 0.125 is still above zero, so the line stays in the list, and its three decimals show
        // both rounding and padding. The update has to come before the list is prepared from these
        // lines.
        m_famille->execute(m_famille->family().planPath,
                           "UPDATE TOFA_MAT SET TOFA_MAT_QTERES = 0.125 WHERE TOFA_MAT_NUMOF = '000013' AND "
                           "TOFA_MAT_CODART = 'VIS'");
        const Bases_Servir b = bases();
        Prepare_Liste_Servir(b, {Choix_Servir::OF, "000013", 0, {}, {}, {"", "", ""}});
        tools::Bloc_Edition bloc;
        Remplit_Edition_Servir(bloc, "IMPSERV.rpt", b.locale.path(), "OF n° : 000013", 0);
        const QString lu = imprime(bloc);
        const QStringList lignes = lu.split(u'\n');
        const auto vis = std::find_if(lignes.cbegin(), lignes.cend(), [](const QString &l) { return l.contains("Libellé VIS"); });
        // This check must precede the next one, which dereferences the iterator; on failure it
        // leaves the test and shows the whole text.
        QVERIFY2(vis != lignes.cend(), qPrintable(lu));
        // The blank in front marks the start of the number, so a longer one such as 10.125 does
        // not pass for 0.125.
        QVERIFY2(vis->contains(" " + attendu), qPrintable(*vis));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc file has to be included here for its
// meta-object to be built.
QTEST_MAIN(tst_liste_servir)
#include "tst_liste_servir.moc"
