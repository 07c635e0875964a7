// The selection of the plan grid: the clause of each combination of fields, with bound
// values; fields that cannot be read refuse the clause; typed values are only values
// (quotes, "%" and "_" included).

#include "scheduling/calcul_select.h"
#include "scheduling/plan_lignes.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

// Makes the struct known to the meta-type system, so that whole selections can be stored in a
// QTest data column and fetched back with QFETCH.
Q_DECLARE_METATYPE(scheduling::Selection_Plan)

namespace {

// A selection as its default members leave it; the rows built on it expect the conditions to be
// kept as they are, while those built on cacher() expect them inside "Not (...)".
Selection_Plan voir() { return {}; }
Selection_Plan cacher()
{
    Selection_Plan s;
    s.mode = Mode_Selection::Cacher;
    return s;
}

} // namespace

// The clause is checked twice: clause() and refus() compare its text, bound values and message
// without a data base, then filtre() and filtre_affaire() run it on five plan lines. A wrong
// operator or collation can pass the first pair and fail the second.
class tst_calcul_select : public QObject {
    Q_OBJECT

    void lignes(const fixture::FixtureFamily &f, const QStringList &codes) const
    {
        const db::Database plan = f.open(f.family().planPath);
        int n = 0;
        for (const QString &code : codes) {
            // The job number is the code cut to five characters. The codes used here have five at
            // most, so each line's job equals its article, which lets the job filters name a line
            // directly.
            Ligne_Plan l;
            l.codArt = code;
            l.numaff = code.size() <= 5 ? code : code.left(5);
            l.niv = n % 3;
            l.qte = n;
            // The counter moves on here, after the level and the quantity have used it, so this
            // assignment must stay last. The third line thus gets level 2, quantity 2 and delivery
            // on 31/03/2009.
            l.datLivr = QDate(2009, 3, 29).addDays(n++);
            Ajoute_Ligne(plan, l);
        }
    }

    // The clause is dereferenced unchecked, so the selection passed must be one that Calcul_Select
    // accepts.
    QStringList vues(const fixture::FixtureFamily &f, const Selection_Plan &s) const
    {
        const Resultat_Select r = Calcul_Select(s);
        QStringList codes;
        for (const Ligne_Plan &l : Lit_Lignes(f.open(f.family().planPath), *r.clause, Ordre_Plan::Grille))
            codes << l.codArt;
        // Sorting makes the result independent of the grid order. QString compares by character
        // code, capitals first, so expected lists must be written as "A1", "A1_X", "a100".
        codes.sort();
        return codes;
    }

private slots:
    void clause_data()
    {
        QTest::addColumn<Selection_Plan>("selection");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("valeurs");

        // One variable serves several rows: each row stores a copy when it is streamed, so later
        // changes to s leave earlier rows alone. Fields not reset by voir() or cacher() carry over
        // to the next row.
        Selection_Plan s = voir();
        s.articleDe = "A100";
        s.articleA = "A199";
        s.affaire = "B0012";
        QTest::newRow("show: articles and job")
            << s << "Where TPLA_CODART >= ? AND TPLA_CODART <= ? AND TPLA_NUMAFF = ?"
            << QVariantList{"A100", "A199z", "B0012"};

        s = cacher();
        s.niveauDe = "1";
        s.niveauA = "2";
        s.masquerQteZero = true;
        // The quantity condition stays outside the "Not": inside it, hiding levels 1 to 2 would
        // bring zero-quantity lines back instead of dropping them.
        QTest::newRow("hide: levels, zero quantities")
            << s << "Where Not (TPLA_NIV >= ? AND TPLA_NIV <= ?) AND TPLA_QTE <> 0" << QVariantList{1.0, 2.0};

        s = voir();
        s.masquerQteZero = true;
        // The keyword is in capitals when the quantity condition stands alone and "Where"
        // otherwise; the comparison is exact, so both spellings are part of the expected result.
        QTest::newRow("zero quantities alone") << s << "WHERE TPLA_QTE <> 0" << QVariantList{};
        s.mode = Mode_Selection::Cacher;
        QTest::newRow("zero quantities alone, hiding") << s << "WHERE TPLA_QTE <> 0" << QVariantList{};

        s = voir();
        s.datLivr = "31/03/2009";
        QTest::newRow("delivery limit") << s << "Where TPLA_DATLIVR < ?"
                                        << QVariantList{"2009-03-31"}; // dates are bound as ISO text

        QTest::newRow("nothing, showing") << voir() << "" << QVariantList{};
        QTest::newRow("nothing, hiding") << cacher() << "" << QVariantList{};
        s = voir();
        s.articleDe = "   ";
        s.affaire = " ";
        QTest::newRow("blanks only") << s << "" << QVariantList{};

        // An upper article alone still produces both bounds, whereas a lower article alone, or an
        // upper level alone, produces a single condition.
        s = voir();
        s.articleA = "B";
        QTest::newRow("upper article only")
            << s << "Where TPLA_CODART >= ? AND TPLA_CODART <= ?" << QVariantList{"", "Bz"};
        s = voir();
        s.articleDe = "B";
        QTest::newRow("lower article only") << s << "Where TPLA_CODART >= ?" << QVariantList{"B"};
        s = voir();
        s.niveauA = "3";
        QTest::newRow("upper level only") << s << "Where TPLA_NIV <= ?" << QVariantList{3.0};

        s = cacher();
        s.affaire = "C0001";
        QTest::newRow("hide a job") << s << "Where Not (TPLA_NUMAFF = ?)" << QVariantList{"C0001"};

        s = voir();
        s.mode = Mode_Selection::Aucun;
        s.affaire = "C0001";
        s.niveauDe = "x"; // not read: no start, no condition
        QTest::newRow("neither option") << s << "" << QVariantList{};
        // The quantity option does not depend on the mode: it applies even when neither show nor
        // hide is chosen and the other fields are ignored.
        s.masquerQteZero = true;
        QTest::newRow("neither option, zero quantities") << s << "WHERE TPLA_QTE <> 0" << QVariantList{};

        s = voir();
        s.niveauDe = " 1,5 ";
        QTest::newRow("level with a decimal comma") << s << "Where TPLA_NIV >= ?" << QVariantList{1.5};

        s = voir();
        s.affaire = "O'B%_";
        QTest::newRow("quote, percent, underscore") << s << "Where TPLA_NUMAFF = ?" << QVariantList{"O'B%_"};
    }
    void clause()
    {
        QFETCH(Selection_Plan, selection);
        QFETCH(QString, where);
        QFETCH(QVariantList, valeurs);
        const Resultat_Select r = Calcul_Select(selection);
        // Checked first because the lines below dereference the clause; QVERIFY leaves the
        // function when it fails.
        QVERIFY(r.clause);
        QCOMPARE(r.message, QString());
        QCOMPARE(r.clause->where, where);
        QCOMPARE(db::toVariants(r.clause->valeurs), valeurs);
        QCOMPARE(r.clause->Sans_Selection(), where.isEmpty());
    }

    void refus_data()
    {
        QTest::addColumn<Selection_Plan>("selection");
        QTest::addColumn<QString>("message");
        Selection_Plan s = voir();
        s.niveauDe = "un";
        QTest::newRow("lower level not a number") << s << "Proc. Calcul_Select : Niveau non numérique : un";
        s = cacher();
        s.niveauA = "2-";
        QTest::newRow("upper level not a number") << s << "Proc. Calcul_Select : Niveau non numérique : 2-";
        s = voir();
        s.datLivr = "31/02/2009";
        QTest::newRow("no such day") << s << "Proc. Calcul_Select : Date incorrecte : 31/02/2009";
        // A valid quantity option beside the bad date does not save the clause: one unreadable
        // field refuses the whole selection.
        s.datLivr = "bientôt";
        s.masquerQteZero = true;
        QTest::newRow("not a date") << s << "Proc. Calcul_Select : Date incorrecte : bientôt";
    }
    void refus()
    {
        QFETCH(Selection_Plan, selection);
        QFETCH(QString, message);
        const Resultat_Select r = Calcul_Select(selection);
        QVERIFY(!r.clause);
        QCOMPARE(r.message, message);
    }

    // The clause run on the plan: values are compared as typed, the upper bound takes
    // the codes that begin with it whatever their case, reversed levels show nothing.
    void filtre_data()
    {
        QTest::addColumn<Selection_Plan>("selection");
        QTest::addColumn<QStringList>("codes");
        Selection_Plan s = voir();
        // The bounds become "a1" and "A1z" compared without case. "a100" is inside because "0"
        // sorts before "z"; "B2" and "O'B%_" lie beyond.
        s.articleDe = "a1";
        s.articleA = "A1";
        QTest::newRow("upper bound takes its prefix, any case") << s << QStringList{"A1", "A1_X", "a100"};
        s = voir();
        s.affaire = "O'B%_";
        QTest::newRow("quote, percent and underscore are characters") << s << QStringList{"O'B%_"};
        s.affaire = "O'B%";
        QTest::newRow("no wildcard") << s << QStringList{};
        s = voir();
        s.niveauDe = "2";
        s.niveauA = "1";
        QTest::newRow("reversed levels") << s << QStringList{};
        s = cacher();
        // Levels 1 and 2 go, leaving A1 and A1_X at level 0. A1 has quantity 0 and goes too, so
        // A1_X with quantity 3 is the one left.
        s.niveauDe = "1";
        s.masquerQteZero = true;
        QTest::newRow("hide levels from 1 and zero quantities") << s << QStringList{"A1_X"};
        s = voir();
        // The limit is strict: B2, delivered on 31/03/2009 itself, is left out.
        s.datLivr = "31/03/2009";
        QTest::newRow("to deliver before") << s << QStringList{"A1", "a100"};
    }
    void filtre()
    {
        QFETCH(Selection_Plan, selection);
        QFETCH(QStringList, codes);
        fixture::FixtureFamily f;
        // Levels 0, 1, 2, 0, 1; quantities 0 to 4; delivery from 29/03/2009 on.
        lignes(f, {"A1", "a100", "B2", "A1_X", "O'B%_"});
        QCOMPARE(vues(f, selection), codes);
    }

    // The job filter keeps one job's lines under the selection, the job compared exactly.
    void filtre_affaire_data()
    {
        QTest::addColumn<Selection_Plan>("selection");
        QTest::addColumn<QString>("affaire");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("no selection") << voir() << "A1" << QStringList{"A1"};
        QTest::newRow("another case is another job") << voir() << "a1" << QStringList{};
        QTest::newRow("quote is a character") << voir() << "O'B%_" << QStringList{"O'B%_"};
        Selection_Plan s = cacher();
        // a100 is at level 1 and A1 at level 0, so hiding from level 1 removes the first job's
        // line and keeps the second's.
        s.niveauDe = "1";
        QTest::newRow("under a selection hiding it") << s << "a100" << QStringList{};
        QTest::newRow("under a selection keeping it") << s << "A1" << QStringList{"A1"};
    }
    void filtre_affaire()
    {
        QFETCH(Selection_Plan, selection);
        QFETCH(QString, affaire);
        QFETCH(QStringList, codes);
        fixture::FixtureFamily f;
        lignes(f, {"A1", "a100", "B2", "A1_X", "O'B%_"});
        QStringList vus;
        const Clause_Select clause = Clause_Affaire(*Calcul_Select(selection).clause, affaire);
        for (const Ligne_Plan &l : Lit_Lignes(f.open(f.family().planPath), clause, Ordre_Plan::Grille))
            vus << l.codArt;
        // No sort is needed here, since each expected list holds one code at most.
        QCOMPARE(vus, codes);
    }
};

QTEST_GUILESS_MAIN(tst_calcul_select)
#include "tst_calcul_select.moc"
