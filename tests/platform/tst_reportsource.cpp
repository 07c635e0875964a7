// The report's rows: a table or a saved query (view) as a source, and the record
// selection pushed into the query when it is comparisons of fields with dates or texts
// joined by "and" (never dropping a row that the formula keeps); any other formula reads
// every row.

#include "platform/reportsource.h"

#include <QTemporaryDir>
#include <QTest>

// initTestCase writes one database, and the tests after it only read it, so they can run alone or
// in another order. The temporary folder is removed with this object, which is why the path is
// kept in a member and built once.
class tst_reportsource : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Stays empty until initTestCase has run; modele and valeursSuccessives copy it into the
    // templates they build.
    QString m_base;

    // Builds a template with a single table whose columns are NumOF, Debut and Imput, in that
    // order, so row().at(0) is NumOF in the tests. It suits R_OF and V_OF alike because the view
    // exposes the same three columns.
    rpt::Template modele(const QString &table, const QString &selection) const
    {
        rpt::Template t;
        t.tables = {{table, m_base, {QStringLiteral("NumOF"), QStringLiteral("Debut"), QStringLiteral("Imput")}, {}}};
        t.selection = selection;
        return t;
    }

private slots:
    void initTestCase()
    {
        m_base = m_dossier.filePath(QStringLiteral("source.db"));
        const db::Database base = db::Database::create(m_base);
        base.createTable({QStringLiteral("R_OF"),
                          {db::text(QStringLiteral("NumOF"), 6), db::date(QStringLiteral("Debut")),
                           db::text(QStringLiteral("Imput"), 10)},
                          {}});
        // The values are picked for the edges: 000002 repeats the Imput of 000001 in small
        // letters, 000003 falls at 10:00 on the last day of the tested period, its Imput holds an
        // apostrophe, and 000004 has a Null date.
        base.insertRows(QStringLiteral("R_OF"), {"NumOF", "Debut", "Imput"},
                        {{"000001", QDate(2024, 3, 1), "A0001"},
                         {"000002", QDate(2024, 3, 4), "a0001"},
                         {"000003", QDateTime(QDate(2024, 3, 8), QTime(10, 0)), "L'A"},
                         {"000004", db::Value(), "A0002"}});
        base.createTable({QStringLiteral("R_SUITE"),
                          {db::integer(QStringLiteral("Rang")), db::text(QStringLiteral("Texte"), 10),
                           db::dbl(QStringLiteral("Nombre"))},
                          {}});
        // The order of the rows matters: from rank 1 to 2 the text repeats while the number
        // becomes Null, from 4 to 5 an empty text becomes Null while 2 repeats, and rank 8 returns
        // to a text seen earlier.
        base.insertRows(QStringLiteral("R_SUITE"), {"Rang", "Texte", "Nombre"},
                        {{1, "A", 1.5},
                         {2, "A", db::Value()},
                         {3, db::Value(), db::Value()},
                         {4, "", 2.0},
                         {5, db::Value(), 2.0},
                         {6, "", db::Value()},
                         {7, "B", 2.0},
                         {8, "A", 2.0}});
        // Both tables have the same column, but only R_PARAM receives a row below; R_PARAM_VIDE
        // stays empty for the second case of tableSansLien.
        for (const char *parametres : {"R_PARAM", "R_PARAM_VIDE"})
            base.createTable({QString::fromLatin1(parametres), {db::integer(QStringLiteral("NbrDec"))}, {}});
        base.insertRows(QStringLiteral("R_PARAM"), {"NbrDec"}, {{3}});
        base.createView(QStringLiteral("V_OF"), QStringLiteral("SELECT NumOF, Debut, Imput FROM R_OF"));
        // A view is found whatever the case of its name, and a table is not taken for a view.
        QVERIFY(base.hasView(QStringLiteral("v_of")));
        QVERIFY(!base.hasView(QStringLiteral("R_OF")));
    }

    void prefiltre_data()
    {
        QTest::addColumn<QString>("selection");
        // An empty condition stands for "nothing pushed": prefiltre then expects no prefilter at
        // all.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("valeurs");
        // The last day is pushed as "before the next day": <= 8 March becomes < 2024-03-09,
        // otherwise a row dated 8 March at 10:00 would be lost.
        QTest::newRow("période") << "{V_OF.Debut} >= Date (2024,03,04) and {V_OF.Debut} <= Date (2024,03,08)"
                                 << "t1.\"Debut\" >= ? AND t1.\"Debut\" < ?" << QStringList{"2024-03-04", "2024-03-09"};
        // Equality with a day becomes a range of one day, from 4 March included to 5 March
        // excluded, so moments within the day still match.
        QTest::newRow("un jour") << "{V_OF.Debut} = Date (2024,3,4)" << "t1.\"Debut\" >= ? AND t1.\"Debut\" < ?"
                                 << QStringList{"2024-03-04", "2024-03-05"};
        // The doubled apostrophe of the formula is bound as a single one, L'A. The strict > is
        // widened to >=, since a moment later on 1 January 1900 is after that date and must still
        // be read.
        QTest::newRow("texte") << "{V_OF.Imput}='L''A' AND {V_OF.Debut} > Date (1900,01,01)"
                               << "t1.\"Imput\" = ? AND t1.\"Debut\" >= ?" << QStringList{"L'A", "1900-01-01"};
        // From here on nothing may be pushed. A single part that cannot be translated gives no
        // condition, and the source reads the rows without one.
        QTest::newRow("ou") << "{V_OF.Imput}='A' or {V_OF.Imput}='B'" << "" << QStringList();
        QTest::newRow("différent") << "{V_OF.Imput} <> 'A'" << "" << QStringList();
        QTest::newRow("texte ordonné") << "{V_OF.Imput} >= 'A'" << "" << QStringList();
        // The column's type counts, not just the form of the comparison: Imput is a text, so a
        // date bound is refused.
        QTest::newRow("date sur un texte") << "{V_OF.Imput} >= Date (2024,1,1)" << "" << QStringList();
        // 30 February does not exist, so there is no day to bind.
        QTest::newRow("date impossible") << "{V_OF.Debut} >= Date (2024,2,30)" << "" << QStringList();
        QTest::newRow("champ inconnu") << "{V_OF.Autre} = 'A'" << "" << QStringList();
        QTest::newRow("apostrophe ouverte") << "{V_OF.Imput} = 'A" << "" << QStringList();
        QTest::newRow("vide") << "" << "" << QStringList();
    }
    void prefiltre()
    {
        QFETCH(QString, selection);
        QFETCH(QString, where);
        QFETCH(QStringList, valeurs);
        const rpt::Template t = modele(QStringLiteral("V_OF"), selection);
        const rpt::RowSource source(t);
        const std::optional<rpt::RowSource::Prefilter> p = source.prefilter(t, selection);
        // Checks both directions: a condition that should be pushed is there, and one that should
        // not is absent.
        QCOMPARE(p.has_value(), !where.isEmpty());
        if (!p)
            return;
        QCOMPARE(p->where, where);
        // The bound values are compared as texts and in order, since their positions must match
        // the question marks of the condition.
        QStringList lues;
        for (const db::Value &v : p->values)
            lues << v.toString();
        QCOMPARE(lues, valeurs);
    }

    // The rows read: those of the condition, a time of day kept within its day, case aside.
    void lignes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("attendu");
        // 000001 is before the period and 000004 has no date, so both are left out; 000003 stays
        // although its time is 10:00 on the last day.
        QTest::newRow("vue, période") << "V_OF" << "{V_OF.Debut} >= Date (2024,03,04) and {V_OF.Debut} <= Date (2024,03,08)"
                                      << QStringList{"000002", "000003"};
        QTest::newRow("table, imputation") << "R_OF" << "{R_OF.Imput}='A0001'" << QStringList{"000001", "000002"};
        // The source does not apply a formula it could not push: 000001 comes back although the
        // formula rejects it. Whoever uses the rows still has to evaluate the selection.
        QTest::newRow("formule non poussée") << "R_OF" << "{R_OF.Imput} <> 'A0001'"
                                             << QStringList{"000001", "000002", "000003", "000004"};
    }
    void lignes()
    {
        QFETCH(QString, table);
        QFETCH(QString, selection);
        QFETCH(QStringList, attendu);
        rpt::RowSource source(modele(table, selection));
        QStringList lues;
        // next() comes before the first row() and returns false once the rows are exhausted.
        while (source.next())
            lues << source.row().at(0).string();
        // The template has no sort field, so the test sorts the keys itself rather than rely on
        // the order of reading.
        lues.sort();
        QCOMPARE(lues, attendu);
    }

    // A parameter table linked to nothing gives its row to every row; an empty one leaves
    // the rows, its field Null.
    void tableSansLien_data()
    {
        QTest::addColumn<QString>("parametres");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("une ligne") << "R_PARAM" << QStringList{"000001 3", "000002 3", "000003 3", "000004 3"};
        QTest::newRow("vide") << "R_PARAM_VIDE" << QStringList{"000001 nul", "000002 nul", "000003 nul", "000004 nul"};
    }
    void tableSansLien()
    {
        QFETCH(QString, parametres);
        QFETCH(QStringList, attendu);
        rpt::Template t = modele(QStringLiteral("R_OF"), QString());
        // The new table's column comes after the three of R_OF, so NbrDec is read at index 3. The
        // last member stays empty, and no link is added to the template.
        t.tables.append({parametres, m_base, {QStringLiteral("NbrDec")}, {}});
        // Sorting by NumOF fixes the order, which lets the list be compared as it was read.
        t.sortFields = {{QStringLiteral("{R_OF.NumOF}"), true}};
        rpt::RowSource source(t);
        QStringList lues;
        while (source.next())
            lues << source.row().at(0).string() + u' '
                        + (source.row().at(3).isNull() ? QStringLiteral("nul") : QString::number(source.row().at(3).number()));
        QCOMPARE(lues, attendu);
    }

    // Each row shows its own values, whether the one before held the same, another or Null.
    void valeursSuccessives()
    {
        // modele cannot serve here because its three columns are those of R_OF.
        rpt::Template t;
        t.tables = {{QStringLiteral("R_SUITE"), m_base,
                     {QStringLiteral("Rang"), QStringLiteral("Texte"), QStringLiteral("Nombre")}, {}}};
        // The test is about what one row leaves for the next, so the rows must arrive by rank.
        t.sortFields = {{QStringLiteral("{R_SUITE.Rang}"), true}};
        rpt::RowSource source(t);
        // Quotes around texts keep an empty text, shown as '', apart from Null, shown as nul;
        // without them a mix-up of the two could go unseen.
        const auto montre = [](const rpt::Value &v) {
            if (v.isNull())
                return QStringLiteral("nul");
            if (v.kind() == rpt::Value::Kind::String)
                return QStringLiteral("'%1'").arg(v.string());
            return QString::number(v.number());
        };
        QStringList lues;
        while (source.next())
            lues << montre(source.row().at(1)) + u' ' + montre(source.row().at(2));
        QCOMPARE(lues, (QStringList{"'A' 1.5", "'A' nul", "nul nul", "'' 2", "nul 2", "'' nul", "'B' 2", "'A' 2"}));
    }
};

QTEST_GUILESS_MAIN(tst_reportsource)
#include "tst_reportsource.moc"
