// The rules of the materials grid without its widget: the component's label, the reserved
// quantity following a row's planned quantity, and the re-evaluation of the rows when the
// order's planned quantity changes.

#include "app/stock_run.h"
#include "composantsfixture.h"
#include "orders/grille_matiere.h"

#include <QTest>

#include <limits>

using orders::Issue_Reevaluation;
using orders::Ligne_Grille_Matiere;

// Runs the calculations behind the materials grid on plain lists of rows, with no window. Rows are
// written as short texts, turned into grid rows by lignes and back into texts by vues, so a data
// row can show the grid before and after. The session supplies the stock base, the number of
// decimals and the prepared answers to prompts. The enum is registered as a metatype because a
// data column of reevaluation carries it.
Q_DECLARE_METATYPE(orders::Issue_Reevaluation)

class tst_grille_matiere : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ComposantsSession> m_family;

    // Valid from init to cleanup only, as it dereferences the session pointer.
    fixture::ComposantsSession &f() { return *m_family; }

    // "CODE:needed:reserved" per row.
    static QList<Ligne_Grille_Matiere> lignes(const QStringList &descriptions)
    {
        // Rows start as not modified, so a star in vues can only come from the function under
        // test.
        QList<Ligne_Grille_Matiere> out;
        for (const QString &d : descriptions) {
            // An empty first part is kept: ":5:0" gives a row without component, needing 5.
            const QStringList p = d.split(':');
            out.append({p[0], p[1].toDouble(), p[2].toDouble(), false});
        }
        return out;
    }
    // Writes rows in the form lignes reads, with a star after those marked as modified:
    // "A:30:30*".
    static QStringList vues(const QList<Ligne_Grille_Matiere> &lignes)
    {
        QStringList out;
        for (const Ligne_Grille_Matiere &l : lignes)
            out << QStringLiteral("%1:%2:%3%4").arg(l.codArt).arg(l.qte).arg(l.qteRes).arg(l.modifiee ? "*" : "");
        return out;
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ComposantsSession>();
        // Goes with the three decimals expected in reevaluation, such as 1.333.
        QVERIFY(f().ouvre(3));
    }
    void cleanup()
    {
        // This setting is global and outlives the session, so it is put back to false for the next
        // test.
        shell::Parametres.Par_ReservManu = false;
        m_family.reset();
    }

    // A needed quantity a component line may hold: below a milliard in size, four decimals
    // at most once brought back to its decimal value.
    void qteComposantAdmise_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<bool>("admise");
        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("negative") << -2.5 << true;
        QTest::newRow("four decimals") << 12.1234 << true;
        // In binary this product is 0.30000000000000004; it counts as 0.3 and must not be refused
        // for its tail.
        QTest::newRow("0.1 x 3") << 0.1 * 3 << true;
        // The limit itself is excluded, on both sides of zero: 999999999.9999 passes, 1000000000
        // does not.
        QTest::newRow("just below a milliard") << 999999999.9999 << true;
        QTest::newRow("a milliard") << 1e9 << false;
        QTest::newRow("minus a milliard") << -1e9 << false;
        QTest::newRow("five decimals") << 12.12345 << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        // Every ordered comparison with NaN is false, so a size test that only looks for values
        // too large would let it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void qteComposantAdmise()
    {
        QFETCH(double, qte);
        QTEST(orders::Qte_Composant_Admise(qte), "admise");
    }

    void libelle_data()
    {
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("libelle");
        // Ranks count from 1 over the four rows built in libelle, so 0, -1 and 5 all fall outside
        // the grid and give an empty label.
        QTest::newRow("row 0") << 0 << "";
        QTest::newRow("below 0") << -1 << "";
        QTest::newRow("known article") << 1 << "Vis M6";
        QTest::newRow("case ignored") << 2 << "Vis M6";
        QTest::newRow("not in the stock") << 3 << "";
        // The quote would end a text literal if the code were pasted into the SQL; the look-up
        // must simply find nothing.
        QTest::newRow("quote in the code") << 4 << "";
        QTest::newRow("beyond the grid") << 5 << "";
    }
    void libelle()
    {
        QFETCH(int, rang);
        f().article("VIS", 0, 0, 1, {{"TARTI_LIBART", "Vis M6"}});
        const QList<Ligne_Grille_Matiere> grille = lignes({"VIS:1:0", "vis:1:0", "ZZZ:1:0", "V'S:1:0"});
        QTEST(orders::Libelle_composant(shell::Bases.Base_Stock, grille, rang), "libelle");
        // An unknown article or a rank outside the grid gives an empty label silently, without a
        // prompt.
        QCOMPARE(f().prompts->texts(), QStringList{});
    }

    void ajusteReserve_data()
    {
        QTest::addColumn<bool>("manu");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<double>("avant");
        QTest::addColumn<double>("apres");
        QTest::addColumn<double>("attendu");
        // The reservation moves by the same amount as the need: 4 + (15 - 10) = 9.
        QTest::newRow("10 to 15 with 4 reserved") << false << 4.0 << 10.0 << 15.0 << 9.0;
        // 9 + (2 - 15) = -4, brought up to 0.
        QTest::newRow("then 15 to 2: never below 0") << false << 9.0 << 15.0 << 2.0 << 0.0;
        // 9 + (12 - 15) = 6, still above 0, so the floor plays no part.
        QTest::newRow("down within the reservation") << false << 9.0 << 15.0 << 12.0 << 6.0;
        // With manual reservations the change of need is ignored and the 4 stays.
        QTest::newRow("manual reservations") << true << 4.0 << 10.0 << 15.0 << 4.0;
    }
    void ajusteReserve()
    {
        QFETCH(bool, manu);
        QFETCH(double, reserve);
        QFETCH(double, avant);
        QFETCH(double, apres);
        QTEST(orders::Ajuste_Reserve(manu, reserve, avant, apres), "attendu");
    }

    void reevaluation_data()
    {
        // The first four columns, with avant, manu and oui, are what goes in; issue and the
        // columns after it are what must come out.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("modifiee");
        QTest::addColumn<QString>("fabrique");
        QTest::addColumn<double>("reference");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<bool>("manu");
        QTest::addColumn<bool>("oui");
        QTest::addColumn<Issue_Reevaluation>("issue");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<double>("referenceApres");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<QStringList>("messages");

        // Both texts are compared exactly, line break and trailing space included.
        const QString question = "ATTENTION : les quantités matière vont être réévaluées, mais pas le planning ! \r\n"
                                 "Confirmez vous la modification de quantité ?";
        const QString inferieure = "ATTENTION : la quantité prévue ne peut être inférieure à la quantité déjà fabriquée ! ";
        // Needs follow the ratio 150 / 100: A goes from 20 to 30 and B from 5 to 7.5. Each
        // reservation gains the same difference, 10 for A and 2.5 for B.
        QTest::newRow("100 to 150")
            << "150" << true << "" << 100.0 << QStringList{"A:20:20", "B:5:0"} << false << true
            << Issue_Reevaluation::Faite << "150" << 150.0 << QStringList{"A:30:30*", "B:7.5:2.5*"}
            << QStringList{question};
        // C would have become 15, but the row without component above it ends the pass, so C keeps
        // 10 and gets no star.
        QTest::newRow("stops at the first row without component")
            << "150" << true << "" << 100.0 << QStringList{"A:20:20", ":5:0", "C:10:0"} << false << true
            << Issue_Reevaluation::Faite << "150" << 150.0 << QStringList{"A:30:30*", ":5:0", "C:10:0"}
            << QStringList{question};
        // 1 x 4 / 3 is 1.3333..., kept as 1.333, and the reservation gains the rounded difference,
        // 0.333.
        QTest::newRow("rounded to the stock's decimals")
            << "4" << true << "" << 3.0 << QStringList{"A:1:0"} << false << true << Issue_Reevaluation::Faite << "4"
            << 4.0 << QStringList{"A:1.333:0.333*"} << QStringList{question};
        // The comma is read as the decimal sign, 4 x 2.5 / 2 = 5, and the field keeps the text as
        // typed.
        QTest::newRow("decimal comma typed")
            << "2,5" << true << "" << 2.0 << QStringList{"A:4:4"} << false << true << Issue_Reevaluation::Faite << "2,5"
            << 2.5 << QStringList{"A:5:5*"} << QStringList{question};
        // The need still follows the ratio, 20 to 30; only the reservation stays at 20.
        QTest::newRow("manual reservations: reserved left alone")
            << "150" << true << "" << 100.0 << QStringList{"A:20:20"} << true << true << Issue_Reevaluation::Faite
            << "150" << 150.0 << QStringList{"A:30:20*"} << QStringList{question};
        // A No puts the reference back in the field, so the 150 typed becomes 100 again and no row
        // is touched.
        QTest::newRow("not confirmed")
            << "150" << true << "" << 100.0 << QStringList{"A:20:20"} << false << false << Issue_Reevaluation::Refusee
            << "100" << 100.0 << QStringList{"A:20:20"} << QStringList{question};
        // The field's modified mark decides, not its text: 150 differs from the reference and yet
        // nothing is asked.
        QTest::newRow("field not changed")
            << "150" << false << "" << 100.0 << QStringList{"A:20:20"} << false << true << Issue_Reevaluation::Aucune
            << "150" << 100.0 << QStringList{"A:20:20"} << QStringList{};
        QTest::newRow("same quantity retyped")
            << "100" << true << "" << 100.0 << QStringList{"A:20:20"} << false << true << Issue_Reevaluation::Aucune
            << "100" << 100.0 << QStringList{"A:20:20"} << QStringList{};
        // 40 is below the 50 already made, so it is refused before the question and the field
        // returns to 100.
        QTest::newRow("below the quantity made")
            << "40" << true << "50" << 100.0 << QStringList{"A:20:20"} << false << true << Issue_Reevaluation::Refusee
            << "100" << 100.0 << QStringList{"A:20:20"} << QStringList{inferieure};
        // The middle character is the letter O, so the text cannot be read as a number and the
        // field is set to 0.
        QTest::newRow("not a number")
            << "1O0" << true << "" << 100.0 << QStringList{"A:20:20"} << false << true << Issue_Reevaluation::Incorrecte
            << "0" << 100.0 << QStringList{"A:20:20"} << QStringList{"Saisie incorrecte."};
        // The ratio 10 / 0 does not exist. The question has already been asked by then, hence two
        // messages, and the reference stays at 0.
        QTest::newRow("reference 0 with a row")
            << "10" << true << "" << 0.0 << QStringList{"A:20:20"} << false << true << Issue_Reevaluation::Incorrecte
            << "0" << 0.0 << QStringList{"A:20:20"} << QStringList{question, "Saisie incorrecte."};
        // A quantity the order may not hold is refused as typed, kept in the field to be
        // corrected: nothing asked, no row recalculated, the reference unchanged.
        const QString horsLimites = "Quantité prévue incorrecte : 0 ou plus, moins d'un milliard, quatre décimales au plus.";
        QTest::newRow("a milliard")
            << "1000000000" << true << "" << 100.0 << QStringList{"A:20:20"} << false << true
            << Issue_Reevaluation::Incorrecte << "1000000000" << 100.0 << QStringList{"A:20:20"} << QStringList{horsLimites};
        QTest::newRow("six decimals")
            << "10,123456" << true << "" << 100.0 << QStringList{"A:20:20"} << false << true
            << Issue_Reevaluation::Incorrecte << "10,123456" << 100.0 << QStringList{"A:20:20"} << QStringList{horsLimites};
        // 20 x 10.1234 / 10 = 20.2468, rounded to 20.247: the order's quantity may have four
        // decimals while the rows keep three.
        QTest::newRow("four decimals")
            << "10,1234" << true << "" << 10.0 << QStringList{"A:20:20"} << false << true << Issue_Reevaluation::Faite
            << "10,1234" << 10.1234 << QStringList{"A:20.247:20.247*"} << QStringList{question};
        // With no row there is nothing to divide, so a reference of 0 is accepted and becomes 10.
        QTest::newRow("reference 0 without rows")
            << "10" << true << "" << 0.0 << QStringList{} << false << true << Issue_Reevaluation::Faite << "10" << 10.0
            << QStringList{} << QStringList{question};
    }
    void reevaluation()
    {
        QFETCH(QString, texte);
        QFETCH(bool, modifiee);
        QFETCH(QString, fabrique);
        QFETCH(double, reference);
        QFETCH(QStringList, avant);
        QFETCH(bool, manu);
        QFETCH(bool, oui);
        QFETCH(Issue_Reevaluation, issue);
        // Prepared even where no question is expected; the list of messages then proves it was not
        // used.
        f().prompts->answer(oui ? ui::Answer::Yes : ui::Answer::No);
        QList<Ligne_Grille_Matiere> grille = lignes(avant);
        bool grilleModifiee = false;
        // The reference, the rows and the grid's modified flag are changed in place; the outcome,
        // the field's text and the focus request come back in the result.
        const orders::Reevaluation r =
            orders::Reevalue_Quantites(app::Stock_Run().Parametres.Par_NbrDec, manu, {texte, modifiee, fabrique},
                                       reference, grille, grilleModifiee);
        // Held as a QByteArray so that == below compares the text of the tag and not two pointers.
        const QByteArray cas = QTest::currentDataTag();
        QCOMPARE(r.issue, issue);
        QTEST(r.texteChamp, "champ");
        // The focus goes back to the field when the entry has to be corrected. A refusal by the
        // user's No does not ask for it, unlike a quantity below the one made.
        QCOMPARE(r.focusChamp, issue == Issue_Reevaluation::Incorrecte || cas == "below the quantity made");
        QTEST(reference, "referenceApres");
        QTEST(vues(grille), "apres");
        // The flag is also expected with reference 0 and a row, although that row comes out
        // unchanged and without a star.
        QCOMPARE(grilleModifiee, issue == Issue_Reevaluation::Faite || cas == "reference 0 with a row");
        QTEST(f().prompts->texts(), "messages");
    }
};

// No widget is used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_grille_matiere)
#include "tst_grille_matiere.moc"
