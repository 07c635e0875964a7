// The closing of one order: its cost price, the product's entries, the order's fields,
// the component lines, the lots and the hours, written all together or not at all.

#include "cloturefixture.h"
#include "orders/cloture_of.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"
#include "support/invariants.h"

#include <QTest>

using orders::Issue_Cloture;
using orders::Lot_Fini;
using orders::Saisie_Cloture;
using orders::Type_Cloture;

// QtTest hands data columns around through the metatype system, so the enum is declared to it
// here, at global scope and ahead of the class, for the "champ" column that refusals_data adds and
// refusals compares.
Q_DECLARE_METATYPE(orders::Champ_Cloture)

class tst_cloture_of : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ClotureSession> m_family;
    // Valid only between init() and cleanup(), which build and drop the session around each data
    // row. ouvreParLots() replaces the object too, so a reference taken before that call dangles
    // after it.
    fixture::ClotureSession &f() { return *m_family; }

    // By convention in these tests P is the date of the previous closing and D, ten days later,
    // the date typed for the new one. Rows that count hours or compare stored dates depend on P
    // being before D.
    static inline const QDate P{2024, 5, 31};
    static inline const QDate D{2024, 6, 10};

    // The closing of q on 10/06/2024 with the stored lines and one noted value per line.
    Saisie_Cloture saisie(double q, const QList<double> &releves, const QList<double> &theoriques = {},
                          Type_Cloture type = Type_Cloture::Partielle) const
    {
        // Builds what the closing panel would hand over, read from the stored order as it stands
        // now. Call it after the order and its lines are set up, and again before a second
        // closing, since the lines and the order's state it carries are those of the moment of the
        // call.
        Saisie_Cloture s;
        s.numOF = "000001";
        // For an order that isn't stored, lu keeps its default value instead of stopping the
        // helper. The "order gone" row takes the other path: it reads the order here and deletes
        // it afterwards.
        if (const std::optional<orders::Ordre_Cloture> o = orders::Lit_Ordre_Cloture(shell::Bases.Base_Plan, "000001"))
            s.lu = o->lu();
        s.date = D;
        s.q = q;
        s.type = type;
        // releves and theoriques are matched to these lines by index, so a test must list its
        // values in the order in which the lines are read back, and give one value per line.
        s.lignes = orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, "000001");
        s.releves = releves;
        // Without a separate list, column 7 takes the same values as column 8. costPrice passes
        // both because a line issued by hand is priced from column 7 while its column 8 is 0.
        s.theoriques = theoriques.isEmpty() ? releves : theoriques;
        // One flag per line, all unlocked. Tests with a line issued by hand replace the whole
        // list, as components does with {false, true}.
        for (int i = 0; i < s.lignes.size(); ++i)
            s.verrouillees << false;
        return s;
    }

private slots:
    // QtTest calls this before each test function and before each data row, so no row sees the
    // stock or the order left by another.
    void init()
    {
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre());
        f().section("S1", 30);
        // Three operators for the labour rate: O1 has his own cost, 40, while O0 at zero and ON at
        // Null both fall back on the 30 of section S1. The costPrice rows for O0 and ON expect the
        // same 21.60.
        f().operateur("O1", 40.0);
        f().operateur("O0", 0.0);
        f().operateur("ON", db::Value());
    }
    void cleanup()
    {
        // The lot choice is installed globally, outside the session, so it has to be removed here
        // or the scripted one would still answer in the next test.
        stock::Installer_Choix_Lots(nullptr);
        m_family.reset();
    }

    // The family again, its stock managed by lots, the lot choices scripted.
    void ouvreParLots(const std::shared_ptr<fixture::ChoixLotsScripte> &choix)
    {
        // The old session is destroyed before the new one is built. A plain assignment from
        // make_unique would construct the second while the first still existed. The section and
        // operators added by init() go with the old family, so tests that call this helper and
        // need hours must add them again.
        m_family.reset();
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre(3, true));
        stock::Installer_Choix_Lots(choix);
    }

    // The checks of the reservations that fail on article A or order 000001.
    QStringList reservationsFausses() const
    {
        // QtTest runs as tests the private slots that return void and take no argument, so this
        // helper and ouvreParLots() can sit among them without being run.
        QStringList fautes;
        // Keeps the failures that speak of a reservation and name article A or order 000001. The
        // space after "article=A" stops a code that merely begins with A from matching.
        for (const QString &faute : fixture::Invariants_Famille(m_family->family()))
            if (faute.contains(QLatin1String("réservé")) && (faute.contains("article=A ") || faute.contains("numof=000001")))
                fautes << faute;
        return fautes;
    }

    // The unit cost of the entry: materials and labour over Q.
    void costPrice_data()
    {
        QTest::addColumn<bool>("predstk");
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("coef"); // -1: Null
        QTest::addColumn<bool>("manuel");
        QTest::addColumn<QString>("operateur");
        QTest::addColumn<double>("heures");
        QTest::addColumn<QStringList>("sorties"); // "qte*pu@imp1"
        QTest::addColumn<double>("pu");

        // The line needs 40 for 20 pieces and the closing notes 20 of them for 10 pieces.
        // Materials make 20 x 3 = 60, raised by the 10 % coefficient to 66. Labour makes 5 x 40 =
        // 200, and 266 / 10 gives 26.60.
        QTest::newRow("not pre-issued: 20 x 3 x 1.1 + 5 h x 40") << false << 20.0 << 10.0 << 10.0 << false << "O1"
                                                               << 5.0 << QStringList{} << 26.60;
        // For a pre-issued order the materials come from the exits already recorded, in proportion
        // to the part being closed: 100 x 4 = 400, of which 25/100 is 100. With 11 x 40 = 440 of
        // labour, 540 / 25 gives 21.60. The article's price of 3 and its coefficient play no part.
        QTest::newRow("pre-issued: 400 x 25/100 + 11 h x 40") << true << 100.0 << 25.0 << 10.0 << false << "O1"
                                                              << 11.0 << QStringList{"100*4@000001"} << 21.60;
        // The two exits of 50 add up to the same 400 as the row above. The numbers 0000011 and
        // 000002 must stay out: the first begins with 000001 but has no dash after it, so a bare
        // prefix match would wrongly add 81.
        QTest::newRow("pre-issued: exits under N-pos count too") << true << 100.0 << 25.0 << 10.0 << false << "O1"
                                                                 << 11.0
                                                                 << QStringList{"50*4@000001", "50*4@000001-10",
                                                                                "9*9@0000011", "9*9@000002"}
                                                                 << 21.60;
        // The return is stored as a negative exit: 120 x 4 - 20 x 4 = 400, which leaves the cost
        // at 21.60.
        QTest::newRow("pre-issued: a return lowers M") << true << 100.0 << 25.0 << 10.0 << false << "O1" << 11.0
                                                       << QStringList{"120*4@000001", "-20*4@000001-10"} << 21.60;
        // Both sources add up here: the exits give 400 x 10/100 = 40, the line issued by hand
        // gives 20 x 3 x 1.1 = 66 from column 7, and labour gives 200. The sum of 306 over 10
        // makes 30.60.
        QTest::newRow("pre-issued, by hand: column 7") << true << 100.0 << 10.0 << 10.0 << true << "O1" << 5.0
                                                       << QStringList{"100*4@000001"} << 30.60;
        // With no coefficient the materials stay at 20 x 3 = 60, and 260 / 10 gives 26.
        QTest::newRow("Null coefficient reads 0") << false << 20.0 << 10.0 << -1.0 << false << "O1" << 5.0
                                                  << QStringList{} << 26.0;
        // At the section's 30 the labour is 5 x 30 = 150 instead of 200, so (66 + 150) / 10 gives
        // 21.60.
        QTest::newRow("operator at 0: section cost") << false << 20.0 << 10.0 << 10.0 << false << "O0" << 5.0
                                                     << QStringList{} << 21.60;
        QTest::newRow("operator without cost: section cost") << false << 20.0 << 10.0 << 10.0 << false << "ON"
                                                             << 5.0 << QStringList{} << 21.60;
    }
    void costPrice()
    {
        QFETCH(bool, predstk);
        QFETCH(double, n);
        QFETCH(double, q);
        QFETCH(double, coef);
        QFETCH(bool, manuel);
        QFETCH(QString, operateur);
        QFETCH(double, heures);
        QFETCH(QStringList, sorties);
        // The sixth argument marks the order as closed once at P, so the hours noted on D fall
        // after that closing and count in full.
        f().ordreCloture("000001", "P", n, 0, P, "P", predstk);
        f().piece("P", 0, 1);
        f().piece("A", 100, 3, coef, {{"TARTI_DestockManu", manuel}});
        // The need is twice N, but no expected cost comes from it: the price uses the quantities
        // noted in the panel or the recorded exits.
        f().ligne("A", "10", 2 * n, 0, 0, 0);
        f().heure("000001", D, operateur, "S1", heures);
        for (const QString &s : sorties) {
            // "50*4@000001-10" splits into 50, 4 and 000001-10, that is quantity, unit price and
            // the order reference of the exit.
            const QStringList p = s.split(QRegularExpression("[*@]"));
            f().sortie("A", p[0].toDouble(), p[1].toDouble(), p[2]);
        }
        // Column 8 holds 20 (0 when issued by hand), column 7 holds 20 too.
        Saisie_Cloture s = saisie(q, {manuel ? 0.0 : 20.0}, {20.0});
        // The line's lock follows the article's issue-by-hand flag, replacing the false that
        // saisie() set.
        s.verrouillees = {manuel};
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), s).issue, Issue_Cloture::Faite);
        QFETCH(double, pu);
        // Each entry reads article|quantity|unit price|order|lot. With no lot entered, the closing
        // makes one single entry under AFF for the whole Q.
        const QStringList e = f().entrees();
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].section('|', 2, 2).toDouble(), pu);
        QCOMPARE(e[0].section('|', 1, 1).toDouble(), q);
        QCOMPARE(e[0].section('|', 3, 4), QString("000001|AFF"));
    }

    // Hours after the previous closing up to the closing date, whatever their mark.
    void labourWindow_data()
    {
        QTest::addColumn<QDate>("precedente");
        QTest::addColumn<double>("pu");
        // 1 h each at 40 on P, P + 1, D, D + 1, and 2 h at the section's 30 under a padded
        // number on D, over Q = 10.
        QTest::newRow("(P, D]") << P << 14.0;
        // A null date for the previous closing opens the window at the start. The hour on P joins
        // the 14.0 case: (3 x 40 + 2 x 30) / 10 = 18, against (2 x 40 + 2 x 30) / 10 = 14.
        QTest::newRow("never closed: everything up to D") << QDate() << 18.0;
    }
    void labourWindow()
    {
        QFETCH(QDate, precedente);
        // The quantity produced and the type go with the date: an order without a previous closing
        // has 0 produced and an empty type.
        f().ordreCloture("000001", "P", 10, precedente.isValid() ? 1 : 0, precedente, precedente.isValid() ? "P" : "");
        f().piece("P", 0, 1);
        // The bounds are tested on both sides. P is already covered by the previous closing and is
        // left out, D is included, and D + 1 is left for a later closing.
        for (const QDate &d : {P, P.addDays(1), D, D.addDays(1)})
            f().heure("000001", d, "O1", "S1", 1);
        // The spaces around the number must not hide these hours: without them the row closed at P
        // would give 80 / 10 = 8 instead of 14.
        f().heure(" 000001  ", D, "O0", "S1", 2); // section cost 30
        // Another order's hours. Its 50 hours at 40 would add 200 to the unit cost if the order
        // number were not checked.
        f().heure("000002", D, "O1", "S1", 50);
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(10, {})).issue, Issue_Cloture::Faite);
        QTEST(f().entrees()[0].section('|', 2, 2).toDouble(), "pu");
    }

    // The lines, the order and the hours after a closing, by type and parameters.
    void components_data()
    {
        QTest::addColumn<bool>("sortieManu");
        QTest::addColumn<bool>("reservManu");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("ligneA"); // code|position|needed|reserved|issued|consumed
        QTest::addColumn<QString>("ligneM"); // issued by hand
        QTest::addColumn<QString>("ordre");
        QTest::addColumn<int>("heures");
        QTest::addColumn<QStringList>("sorties");

        const QString d = D.toString(Qt::ISODate);
        // Line A starts at 8 reserved, 2 issued and 2 consumed. The closing issues 4, so the
        // reservation falls to 4 while issued and consumed both rise to 6. M, issued by hand with
        // 0 noted, does not move. The order goes from 2 produced to 6.
        QTest::newRow("partial") << false << false << int(Type_Cloture::Partielle) << 4.0 << "A|10|10|4|6|6"
                                 << "M|20|5|0|0|0" << "6|" + d + "|P" << 0 << QStringList{"A|4|000001-10|AFF|" + d};
        // The same exit of 4, but nothing may stay reserved on a finished order: the 4 left on A
        // and the 5 of M are both released, although M issued nothing. The three hours are marked
        // closed.
        QTest::newRow("total: reservations lifted, hours closed")
            << false << false << int(Type_Cloture::Totale) << 4.0 << "A|10|10|0|6|6" << "M|20|5|0|0|0"
            << "6|" + d + "|T" << 3 << QStringList{"A|4|000001-10|AFF|" + d};
        // With exits left to the user, the closing records the consumption, 2 + 4 = 6, and makes
        // no stock movement, so issued stays at 2 and reserved at 8.
        QTest::newRow("exits by hand: consumption only") << true << false << int(Type_Cloture::Partielle) << 4.0
                                                         << "A|10|10|8|2|6" << "M|20|5|0|0|0" << "6|" + d + "|P" << 0
                                                         << QStringList{};
        // The 4 pieces leave the stock and issued rises to 6, but the reservation stays at 8
        // because the user looks after it in this setting.
        QTest::newRow("reservations by hand: kept") << false << true << int(Type_Cloture::Partielle) << 4.0
                                                    << "A|10|10|8|6|6" << "M|20|5|5|0|0" << "6|" + d + "|P" << 0
                                                    << QStringList{"A|4|000001-10|AFF|" + d};
        // The total closing takes precedence over the setting that leaves reservations to the
        // user: both lines end at 0.
        QTest::newRow("total, reservations by hand: none left on the order")
            << false << true << int(Type_Cloture::Totale) << 4.0 << "A|10|10|0|6|6" << "M|20|5|0|0|0"
            << "6|" + d + "|T" << 3 << QStringList{"A|4|000001-10|AFF|" + d};
        // The 2 already produced minus 2 leaves 0, so the order loses its closing date and type
        // although a total closing was asked. As it is open again, A keeps its remaining 4
        // reserved and no hour is marked. The exit carries today's date, not D.
        QTest::newRow("back to 0 produced: open again") << false << false << int(Type_Cloture::Totale) << -2.0
                                                        << "A|10|10|4|6|6" << "M|20|5|0|0|0" << "0||" << 0
                                                        << QStringList{"A|4|000001-10|AFF|" + QDate::currentDate().toString(Qt::ISODate)};
    }
    void components()
    {
        QFETCH(bool, sortieManu);
        QFETCH(bool, reservManu);
        QFETCH(int, type);
        QFETCH(double, q);
        // The two parameters are shared by the whole program, so they are set here, before the
        // closing reads them.
        shell::Parametres.Par_SortieManu = sortieManu;
        shell::Parametres.Par_ReservManu = reservManu;
        f().ordreCloture("000001", "P", 10, 2, P, "P");
        f().piece("P", 0, 1);
        // The reserved totals of the articles, 8 and 5, match the reservations of the lines below.
        // The last check of the test relies on this equal start.
        f().piece("A", 100, 3, 0, {{"TARTI_QTERES", 8.0}});
        f().piece("M", 100, 3, 0, {{"TARTI_DestockManu", true}, {"TARTI_QTERES", 5.0}});
        f().ligne("A", "10", 10, 8, 2, 2);
        f().ligne("M", "20", 5, 5, 0, 0);
        // One hour on each of P - 1, P and P + 1. A total closing marks all three, even those
        // dated on or before the previous closing.
        for (int i = 0; i < 3; ++i)
            f().heure("000001", P.addDays(i - 1), "O1", "S1", 1);
        Saisie_Cloture s = saisie(q, {4, 0});
        s.verrouillees = {false, true};
        s.type = Type_Cloture(type);
        const orders::Resultat_Cloture r = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s);
        QCOMPARE(r.issue, Issue_Cloture::Faite);
        QFETCH(QString, ligneA);
        QFETCH(QString, ligneM);
        QCOMPARE(f().lignesOF(), (QStringList{ligneA, ligneM}));
        QTEST(f().etatOF(), "ordre");
        QTEST(f().heuresCloses(), "heures");
        QTEST(f().sorties(), "sorties");
        // Whatever the closing did with a line's reservation, its article's total moved with it.
        QCOMPARE(f().lignes(QStringLiteral("SELECT TARTI_CODART || '|' || printf('%g', TARTI_QTERES) FROM TARTI "
                                           "WHERE TARTI_CODART IN ('A', 'M') ORDER BY 1")),
                 (QStringList{"A|" + ligneA.section(u'|', 3, 3), "M|" + ligneM.section(u'|', 3, 3)}));
        // The confirmation is the first text shown, which is why other tests skip it with mid(1)
        // or look at the text after it.
        QCOMPARE(f().prompts->texts().first(), QString("Confirmez la clôture de cet OF !"));
    }

    // New lots each enter under their number, at the product's place; a negative closing
    // takes back from lots.
    void lots()
    {
        f().ordreCloture("000001", "P", 10);
        f().piece("P", 0, 1, 0, {{"TARTI_Allee", QStringLiteral("A1")}, {"TARTI_Poste", QStringLiteral("P2")}});
        Saisie_Cloture s = saisie(10, {}, {}, Type_Cloture::Totale);
        // The lots add up to 9 for a closing of 10, which is accepted: only going over the total
        // is refused. The blank last row, with no number and no quantity, must create neither a
        // lot nor an entry.
        s.lots = {{0, "L1", 4, 0, false}, {0, "L2", 5, 0, false}, {0, "", 0, 0, false}};
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), s).issue, Issue_Cloture::Faite);
        QCOMPARE(f().lotsOF(), (QStringList{"L1|4", "L2|5"}));
        QCOMPARE(f().entrees(), (QStringList{"P|4|0|000001|L1", "P|5|0|000001|L2"}));
        QCOMPARE(f().lignes("SELECT TMVTS_MAG1 FROM TMVTS WHERE TMVTS_CODMVT = 'E' ORDER BY rowid"),
                 (QStringList{"A1 P2 ", "A1 P2 "}));
        // The order counts the whole Q of 10, not the 9 that entered under lots.
        QCOMPARE(f().etatOF(), "10|" + D.toString(Qt::ISODate) + "|T");

        // The entry form is built again because the first closing changed the order and created
        // its lots. The old one would describe a state that is no longer stored.
        s = saisie(-3, {});
        s.lots = orders::Lots_Finis_OF(shell::Bases.Base_Plan, "000001");
        // The take-back is given as positive quantities, 2 + 1 = 3 for a closing of -3. Each one
        // lowers its lot, L1 from 4 to 2 and L2 from 5 to 4, and enters the stock as a negative
        // movement.
        s.lots[0].aRessortir = 2;
        s.lots[1].aRessortir = 1;
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), s).issue, Issue_Cloture::Faite);
        QCOMPARE(f().lotsOF(), (QStringList{"L1|2", "L2|4"}));
        QCOMPARE(f().entrees().mid(2), (QStringList{"P|-2|0|000001|L1", "P|-1|0|000001|L2"}));
        QCOMPARE(f().etatOF().section('|', 0, 0), QString("7"));
    }

    // Refused before any write: each leaves the order, its lines and the stock as they were.
    void refusals_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("message");
        QTest::addColumn<orders::Champ_Cloture>("champ"); // where the window puts the focus
        QTest::addColumn<int>("bips");
        using C = orders::Champ_Cloture;
        QTest::newRow("cancelled") << "cancel" << "" << C::Aucun << 0;
        QTest::newRow("Q + R < 0") << "negative" << "Quantité saisie incorrecte..." << C::Quantite << 0;
        QTest::newRow("no date") << "date" << "Date incorrecte..." << C::Date << 0;
        // Both date rows pass a null date. The dateVide flag alone tells an empty field, which
        // only beeps, from an unreadable one, which gets the message.
        QTest::newRow("empty date: a beep only") << "vide" << "" << C::Date << 1;
        QTest::newRow("N = 0") << "n0"
                               << "La quantité prévue de l'OF est nulle : la quantité fabriquée ne peut être clôturée."
                               << C::Aucun << 0;
        QTest::newRow("product gone") << "produit" << "Erreur interne : l'article P n'existe plus !" << C::Aucun << 0;
        QTest::newRow("lots over the total") << "lots" << "Le cumul des qtés des lots dépasse la qté fabriquées."
                                             << C::Aucun << 0;
        QTest::newRow("order gone") << "ordre" << "L'OF n° 000001 n'existe plus !!!" << C::Aucun << 0;
        QTest::newRow("only lots of earlier closings")
            << "lot ancien"
            << "Aucun lot n'est saisi pour cette clôture : la quantité fabriquée n'entrerait pas en stock." << C::Aucun
            << 0;
        QTest::newRow("Q beyond what the stock takes")
            << "grande"
            << "La quantité fabriquée est trop grande : elle doit rester inférieure à un milliard en valeur absolue."
            << C::Quantite << 0;
        QTest::newRow("Q with more decimals than the stock keeps")
            << "decimales" << "La quantité fabriquée a trop de décimales : le stock n'en garde que 3." << C::Quantite
            << 0;
        QTest::newRow("nothing taken back from the lots")
            << "reprise nulle"
            << "Aucune quantité à ressortir des lots n'est saisie : la quantité reprise resterait en stock."
            << C::Aucun << 0;
    }
    void refusals()
    {
        QFETCH(QString, cas);
        QFETCH(QString, message);
        // One piece is already produced, which sets the limit for negative closings: -2 would
        // bring the order to -1 and is refused, while -1 brings it to 0 and gets as far as the
        // check of the lots.
        f().ordreCloture("000001", "P", cas == "n0" ? 0 : 10, 1, P, "P");
        if (cas != "produit")
            f().piece("P", 0, 1);
        f().piece("A", 100, 3);
        f().ligne("A", "10", 10, 0, 0, 0);
        const double q = cas == "negative"        ? -2
                         : cas == "reprise nulle" ? -1
                         : cas == "grande"        ? 99999999999
                         : cas == "decimales"     ? 1.23456789
                                                  : 4;
        Saisie_Cloture s = saisie(q, {q});
        if (cas == "date" || cas == "vide")
            s.date = QDate();
        s.dateVide = cas == "vide";
        // One lot of 6 for a closing of 4.
        if (cas == "lots")
            s.lots = {{0, "L1", 6, 0, false}};
        // The only lot with a quantity comes from an earlier closing and the new row is blank, so
        // nothing would carry the 4 pieces into stock.
        if (cas == "lot ancien")
            s.lots = {{1, "L1", 1, 0, true}, {0, "", 0, 0, false}};
        // The closing takes back 1 piece but the stored lot has 0 to take back, so the order and
        // the stock would no longer agree.
        if (cas == "reprise nulle")
            s.lots = {{1, "L1", 1, 0, true}};
        // The order is deleted after saisie() has read it, as if it had disappeared while the
        // panel was open.
        if (cas == "ordre")
            f().execute(f().family().planPath, "DELETE FROM TOFA");
        if (cas == "cancel")
            f().prompts->answer(ui::Answer::Cancel);
        // The snapshots come after the preparation of the case, so the deletion made by the "order
        // gone" row is part of the expected state.
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        const QString ordre = f().etatOF();
        const orders::Resultat_Cloture r = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s);
        QCOMPARE(r.issue, cas == "cancel" ? Issue_Cloture::Annulee : Issue_Cloture::Refusee);
        // The confirmation is dropped from the list. What remains must be the single message of
        // the row, or nothing for a cancelled closing and for an empty date.
        QCOMPARE(f().prompts->texts().mid(1), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(r.champ, "champ");
        QTEST(f().prompts->beeps(), "bips");
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().etatOF(), ordre);
    }

    // The quantity produced is the stored one plus the closing's, written as a decimal:
    // no binary tail of the sum reaches the order.
    void quantityProducedKeepsItsDecimals_data()
    {
        QTest::addColumn<double>("produit");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("etat");
        // In binary 0.1 + 0.2 gives 0.30000000000000004 and 0.7 + 0.1 gives 0.7999999999999999, so
        // the rows cover a tail on either side of the exact decimal.
        QTest::newRow("0.1 + 0.2") << 0.1 << 0.2 << "0.3|" + D.toString(Qt::ISODate) + "|P";
        QTest::newRow("0.7 + 0.1") << 0.7 << 0.1 << "0.8|" + D.toString(Qt::ISODate) + "|P";
        QTest::newRow("1.1 + 2.2") << 1.1 << 2.2 << "3.3|" + D.toString(Qt::ISODate) + "|P";
    }
    void quantityProducedKeepsItsDecimals()
    {
        QFETCH(double, produit);
        QFETCH(double, q);
        f().ordreCloture("000001", "P", 10, produit, P, "P");
        f().piece("P", 0, 1);
        f().piece("A", 100, 3);
        f().ligne("A", "10", 10, 0, 0, 0);
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(q, {q})).issue, Issue_Cloture::Faite);
        QTEST(f().etatOF(), "etat");
    }

    // A lot against the closing's sign, partial, total or negative: refused with the
    // quantity's message before anything is written.
    void lotContreLeSens_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("q");
        QTest::addColumn<QList<double>>("nouveaux"); // new lots' quantities
        QTest::addColumn<double>("reprise");         // taken back from the stored lot of 4
        QTest::addColumn<bool>("refuse");
        const int t = int(Type_Cloture::Totale), p = int(Type_Cloture::Partielle);
        QTest::newRow("total 2, lot -5") << t << 2.0 << QList<double>{-5} << 0.0 << true;
        QTest::newRow("partial 2, lot -5") << p << 2.0 << QList<double>{-5} << 0.0 << true;
        // The lots add up to exactly 2, the quantity closed, so a check of the sum would let them
        // through. Each lot has to be compared with the sign of the closing by itself.
        QTest::newRow("partial 2, lots 3 and -1") << p << 2.0 << QList<double>{3, -1} << 0.0 << true;
        QTest::newRow("closing of 0, lot -1") << p << 0.0 << QList<double>{-1} << 0.0 << true;
        // A take-back is entered as a positive number even on a negative closing, so -1 goes the
        // wrong way here and 2, in the last row, is right.
        QTest::newRow("negative -2, take-back -1") << p << -2.0 << QList<double>{} << -1.0 << true;
        QTest::newRow("partial 2, lot 2") << p << 2.0 << QList<double>{2} << 0.0 << false;
        QTest::newRow("negative -2, take-back 2") << p << -2.0 << QList<double>{} << 2.0 << false;
    }
    void lotContreLeSens()
    {
        QFETCH(int, type);
        QFETCH(double, q);
        QFETCH(QList<double>, nouveaux);
        QFETCH(double, reprise);
        QFETCH(bool, refuse);
        f().ordreCloture("000001", "P", 10, 4, P, "P");
        f().piece("P", 4, 1);
        // The stored lot matches the 4 already produced on the order and the 4 of the product in
        // stock, so a take-back of 2 is possible.
        orders::Ecrit_Lot_Fini(shell::Bases.Base_Plan, "000001", {0, "L0", 4, 0, false});
        Saisie_Cloture s = saisie(q, {}, {}, Type_Cloture(type));
        s.lots = orders::Lots_Finis_OF(shell::Bases.Base_Plan, "000001");
        s.lots[0].aRessortir = reprise;
        for (int i = 0; i < nouveaux.size(); ++i)
            s.lots.append({0, QStringLiteral("L%1").arg(i + 1), nouveaux.at(i), 0, false});
        const QStringList stock = f().toutLeStock();
        const QStringList lots = f().lotsOF();
        const QString ordre = f().etatOF();
        const orders::Resultat_Cloture r = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s);
        QCOMPARE(r.issue, refuse ? Issue_Cloture::Refusee : Issue_Cloture::Faite);
        // The accepted rows show that the check does not refuse a correct sign. The comparisons
        // that follow hold for a refusal alone, since a closing that went through has changed the
        // stock and the order.
        if (!refuse)
            return;
        QCOMPARE(f().prompts->texts().mid(1), QStringList{"Quantité saisie incorrecte..."});
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lotsOF(), lots);
        QCOMPARE(f().etatOF(), ordre);
    }

    // A take-back refused by the stock on the 2nd of 3 lots undoes the 1st: nothing written.
    void refusedEntryUndoesEverything()
    {
        f().ordreCloture("000001", "P", 12, 12, P, "T");
        // With 1.5 in stock and no negative stock allowed, the first take-back of 1 leaves 0.5 and
        // the second would reach -0.5. The refusal therefore comes once an entry has already been
        // written.
        f().piece("P", 1.5, 1, 0, {{"TARTI_stkneg", false}});
        f().piece("A", 100, 3);
        f().ligne("A", "10", 10, 0, 10, 10);
        for (const char *lot : {"L1", "L2", "L3"})
            orders::Ecrit_Lot_Fini(shell::Bases.Base_Plan, "000001", {0, lot, 4, 0, false});
        f().heure("000001", D, "O1", "S1", 1);
        Saisie_Cloture s = saisie(-3, {-2.5});
        s.lots = orders::Lots_Finis_OF(shell::Bases.Base_Plan, "000001");
        for (Lot_Fini &l : s.lots)
            l.aRessortir = 1;
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        const QStringList lots = f().lotsOF();
        const QString ordre = f().etatOF();
        // Echec, not Refusee: the closing had begun to write and was rolled back, where a refusal
        // stops before any write.
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), s).issue, Issue_Cloture::Echec);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().lotsOF(), lots);
        QCOMPARE(f().etatOF(), ordre);
        QCOMPARE(f().heuresCloses(), 0);
        const QStringList textes = f().prompts->texts();
        // Two texts in all, the confirmation and one message that joins the stock's reason to the
        // closing's own conclusion, so the user doesn't get a box for each.
        QCOMPARE(textes.size(), 2);
        QVERIFY2(textes[1].contains("Stock physique négatif non autorisé pour l'article P"), qPrintable(textes[1]));
        QVERIFY(textes[1].endsWith("La clôture de l'OF n° 000001 n'a pas été faite : rien n'a été enregistré."));
        // A transaction left open on the shared base would catch the writes of whatever runs next,
        // so a failed closing has to end its own.
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // The second entry's movement refused by the engine after its article was written: the
    // closing gives up its whole unit, the first entry and that article's write with it.
    void entryFailingAfterWritingUndoesEverything()
    {
        f().ordreCloture("000001", "P", 10);
        f().piece("P", 0, 1);
        f().piece("A", 100, 3);
        f().ligne("A", "10", 10, 0, 10, 10);
        f().heure("000001", D, "O1", "S1", 1);
        // The trigger lets the movement of L1 through and stops the one of L2. In SQLite,
        // RAISE(ABORT) undoes the failing statement but leaves the transaction open with its
        // earlier writes, so the first entry disappears only if the closing rolls back the whole
        // unit.
        f().execute(f().stockPath(), "CREATE TRIGGER panne BEFORE INSERT ON TMVTS WHEN NEW.TMVTS_IMP2 = 'L2' "
                                     "BEGIN SELECT RAISE(ABORT, 'panne'); END");
        Saisie_Cloture s = saisie(10, {10}, {}, Type_Cloture::Totale);
        s.lots = {{0, "L1", 4, 0, false}, {0, "L2", 6, 0, false}};
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        const QString ordre = f().etatOF();
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), s).issue, Issue_Cloture::Echec);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().lotsOF(), QStringList());
        QCOMPARE(f().etatOF(), ordre);
        QCOMPARE(f().heuresCloses(), 0);
        const QStringList textes = f().prompts->texts();
        QVERIFY(!textes.isEmpty());
        // The engine's own text has to reach the user inside the message, ahead of the sentence
        // saying that nothing was recorded.
        QVERIFY2(textes.last().contains("panne"), qPrintable(textes.last()));
        QVERIFY(textes.last().endsWith("La clôture de l'OF n° 000001 n'a pas été faite : rien n'a été enregistré."));
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // Order of 4, A needing 13 per unit and 9 in stock, none allowed below 0: the partial
    // closing of 1 issues the 9 and keeps the 4 it could not reserved; the total closing of
    // the 3 left cannot issue anything, says so, and leaves nothing reserved on the order,
    // the article's reserved total moved with the line each time.
    void closingThatCannotIssueLeavesNoReservation()
    {
        f().ordreCloture("000001", "P", 4, 0, P, "");
        f().piece("P", 0, 1);
        // Available is what is in stock minus what is reserved: 9 - 52 = -43. Only the stock
        // itself is barred from going below 0, so a negative available quantity is a normal start.
        f().piece("A", -43, 3, 0, {{"TARTI_QTERES", 52.0}, {"TARTI_stkneg", false}});
        // Gives the 9 in stock a movement behind them, since the invariants are checked on this
        // family before the first closing.
        f().execute(f().stockPath(), "INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_QTE, TMVTS_DATE) "
                                     "VALUES ('A', 'E', 9, '2024-03-01')");
        f().ligne("A", "10", 52, 52, 0, 0);
        QCOMPARE(reservationsFausses(), QStringList());
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(1, {13})).issue, Issue_Cloture::Faite);
        // Of the 13 asked, 9 are issued. The reservation falls by those 9, 52 - 9 = 43, and not by
        // 13. Consumed follows what was issued, 9, not the quantity noted.
        QCOMPARE(f().lignesOF(), QStringList{"A|10|52|43|9|9"});
        QCOMPARE(reservationsFausses(), QStringList());
        // Three pieces need 3 x 13 = 39 and the stock is empty. The closing is still Faite: a
        // component that can't be issued gives a warning and doesn't stop the order from being
        // finished.
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(3, {39}, {}, Type_Cloture::Totale)).issue,
                 Issue_Cloture::Faite);
        QVERIFY(f().prompts->texts().contains("Le déstockage n'a pas pu être actualisé pour l'article A."));
        QCOMPARE(f().etatOF(), "4|" + D.toString(Qt::ISODate) + "|T");
        QCOMPARE(f().lignesOF(), QStringList{"A|10|52|0|9|9"});
        // With the 43 released, available goes from -43 to 0, which equals the empty stock.
        QCOMPARE(f().lignes("SELECT TARTI_QTEDISP, TARTI_QTERES FROM TARTI WHERE TARTI_CODART = 'A'"),
                 QStringList{"0|0"});
        QCOMPARE(reservationsFausses(), QStringList());
    }

    // On that order, 9 issued from lot 3: a closing of -1 returns those 9 into lot 3, not
    // the 13 that -1 x 52 / 4 would make, and the line issues 0 again.
    void takeBackReturnsWhatWasIssued()
    {
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        f().ordreCloture("000001", "P", 4, 0, P, "");
        f().piece("P", 0, 1);
        f().piece("A", -43, 3, 0, {{"TARTI_QTERES", 52.0}, {"TARTI_stkneg", false}, {"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 9);
        f().ligne("A", "10", 52, 52, 0, 0);
        // Asks 13 and issues the 9 of lot 3, the state from which the take-back starts.
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(1, {13})).issue, Issue_Cloture::Faite);
        QCOMPARE(f().lignesOF(), QStringList{"A|10|52|43|9|9"});
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(-1, {-13})).issue, Issue_Cloture::Faite);
        QCOMPARE(f().lignesOF(), QStringList{"A|10|52|52|0|0"});
        QCOMPARE(f().lignes("SELECT TMVTS_LOT, TMVTS_QTE FROM TMVTS WHERE TMVTS_CODART = 'A' ORDER BY rowid"),
                 (QStringList{"3|9", "3|-9"}));
        // The lot is back at its 9 pieces, and the article below at its starting -43 available and
        // 52 reserved, so the two closings cancel each other out.
        QCOMPARE(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'A'"), QStringList{"3|9"});
        QCOMPARE(f().lignes("SELECT TARTI_QTEDISP, TARTI_QTERES FROM TARTI WHERE TARTI_CODART = 'A'"),
                 QStringList{"-43|52"});
        // No question for the exit, as a single lot holds stock, and none for the return, which
        // goes back to the lot it came from.
        QCOMPARE(choix->demandes(), 0);
    }

    // "Annuler" in the lot choice cancels the closing as "Annuler" at its confirmation
    // does: nothing written, nothing more said.
    void cancelledLotChoiceCancelsTheClosing()
    {
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        choix->annule();
        ouvreParLots(choix);
        f().ordreCloture("000001", "P", 4, 0, P, "");
        f().piece("P", 0, 1);
        // Ten pieces in two lots of 5 and 8 to issue: with more than one lot to draw from, the
        // closing has to ask, which gives the script its chance to cancel.
        f().piece("A", 2, 3, 0, {{"TARTI_QTERES", 8.0}, {"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 5);
        f().lot("A", 7, 5);
        f().ligne("A", "10", 8, 8, 0, 0);
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        const QString ordre = f().etatOF();
        const orders::Resultat_Cloture r =
            orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(4, {8}, {}, Type_Cloture::Totale));
        QCOMPARE(r.issue, Issue_Cloture::Annulee);
        QCOMPARE(choix->demandes(), 1);
        // The confirmation is the only text. The user gave up by himself, so the closing adds no
        // failure message as it does after an Echec.
        QCOMPARE(f().prompts->texts(), QStringList{"Confirmez la clôture de cet OF !"});
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().etatOF(), ordre);
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // Another station changes the order's lines or lots after the panel read them, before
    // the closing is confirmed or while its lot choice is asked: the unit reads them again,
    // writes nothing and says what changed; the window keeps its panel (Refusee).
    void anotherStationChangesLinesOrLots_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("pendantChoix");
        QTest::addColumn<QString>("raison");
        const QString ligne = "La ligne du composant %1 a été modifiée par un autre poste depuis sa lecture.";
        const QString lots = "Les lots fabriqués de l'OF ont été modifiés par un autre poste depuis leur lecture.";
        const QString ajout = "INSERT INTO TOFA_MAT (TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_QTE, TOFA_MAT_QTERES, "
                              "TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS) VALUES ('000001', 'C', 3, 0, 0, 0)";
        const QString lot = "INSERT INTO TOFA_FINI (TOFA_FINI_NUMOF, TOFA_FINI_NUMLOT, TOFA_FINI_QTE) "
                            "VALUES ('000001', 'L9', 2)";
        // Each change is played at both moments with the same expected reason, so the comparison
        // with what the panel read has to come after the last question put to the user.
        for (const bool pendant : {false, true}) {
            const char *quand = pendant ? ", during the lot choice" : ", before the confirmation";
            QTest::addRow("line added%s", quand) << ajout << pendant << ligne.arg("C");
            QTest::addRow("line issued%s", quand)
                << "UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = 5 WHERE TOFA_MAT_CODART = 'B'" << pendant << ligne.arg("B");
            QTest::addRow("first line removed%s", quand)
                << "DELETE FROM TOFA_MAT WHERE TOFA_MAT_CODART = 'A'" << pendant << ligne.arg("A");
            QTest::addRow("lot added%s", quand) << lot << pendant << lots;
            QTest::addRow("lot lowered%s", quand)
                << "UPDATE TOFA_FINI SET TOFA_FINI_QTE = 1" << pendant << lots;
        }
    }
    void anotherStationChangesLinesOrLots()
    {
        QFETCH(QString, sql);
        QFETCH(bool, pendantChoix);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        f().ordreCloture("000001", "P", 10, 4, P, "P");
        f().piece("P", 4, 1);
        f().piece("A", 0, 3, 0, {{"TARTI_QTERES", 12.0}, {"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 10);
        f().lot("A", 7, 10);
        f().piece("B", 100, 3, 0, {{"TARTI_QTERES", 6.0}});
        f().ligne("A", "10", 20, 12, 8, 8);
        f().ligne("B", "20", 10, 6, 4, 4);
        orders::Ecrit_Lot_Fini(shell::Bases.Base_Plan, "000001", {0, "L0", 4, 0, false});
        // The noted values follow from the needs for 6 pieces out of 10: 20 x 6/10 = 12 for A and
        // 10 x 6/10 = 6 for B. Without the other station's change this entry would match the
        // stored lines and lots.
        Saisie_Cloture s = saisie(6, {12, 6}, {}, Type_Cloture::Totale);
        s.lots = orders::Lots_Finis_OF(shell::Bases.Base_Plan, "000001");
        s.lots.append({0, "L1", 6, 0, false});
        const QStringList stock = f().toutLeStock();
        const QString ordre = f().etatOF();
        QStringList lignes, lots; // as the other station leaves them
        // Writes through the plan's file path, as another station would, then records the lines
        // and lots it leaves. Both lists are captured by reference because, in the rows played
        // during the lot choice, this runs inside CMD_OKCloture.
        const auto ailleurs = [&] {
            f().execute(f().family().planPath, sql);
            lignes = f().lignesOF();
            lots = f().lotsOF();
        };
        // The scripted answer takes 10 from one lot and 2 from the other, the 12 asked for A, so
        // the choice is complete and the refusal can come only from the change.
        choix->tape({"10", "2"});
        if (pendantChoix)
            choix->puis(ailleurs);
        else
            ailleurs();
        const orders::Resultat_Cloture r = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s);
        // The choice is asked once, even when the change came before the confirmation: the
        // difference is found after the question, not ahead of it.
        QCOMPARE(choix->demandes(), 1);
        QCOMPARE(r.issue, Issue_Cloture::Refusee);
        QFETCH(QString, raison);
        QCOMPARE(f().prompts->texts(),
                 (QStringList{"Confirmez la clôture de cet OF !",
                              raison + "\r\nLa clôture de l'OF n° 000001 n'a pas été faite : rien n'a été enregistré."}));
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().etatOF(), ordre);
        // The lines and lots must be those left by the other station: refusing the closing must
        // not undo that station's work.
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().lotsOF(), lots);
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // A component gone from the article file adds nothing to the cost, with its warning.
    void componentGone()
    {
        f().ordreCloture("000001", "P", 10);
        f().piece("P", 0, 1);
        f().piece("A", 100, 3);
        // X has a line on the order but no article. Its 10 pieces add 0, so the cost is that of A
        // alone, 10 x 3 / 10 = 3, and the closing still goes through.
        f().ligne("X", "10", 10, 0, 0, 0);
        f().ligne("A", "20", 10, 0, 0, 0);
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(10, {10, 10})).issue, Issue_Cloture::Faite);
        QCOMPARE(f().entrees(), QStringList{"P|10|3|000001|AFF"});
        QVERIFY(f().prompts->texts().contains("ATTENTION : Le composant X n'existe plus ! \rLe prix de revient du "
                                              "produit fabriqué ne sera pas correct"));
        QCOMPARE(f().etatOF(), "10|" + D.toString(Qt::ISODate) + "|P");
    }

    // A negative closing whose cost would be negative enters at the average cost.
    void negativeCostTakesTheAverage()
    {
        f().ordreCloture("000001", "P", 10, 5, P, "P");
        f().piece("P", 10, 7.5);
        f().piece("A", 100, 3);
        f().ligne("A", "10", 10, 0, 5, 5);
        // Makes the cost 40 / -2 = -20, as no material is noted. The entry takes the product's
        // average of 7.5 instead.
        f().heure("000001", D, "O1", "S1", 1); // 40 over -2
        QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(-2, {0})).issue, Issue_Cloture::Faite);
        QCOMPARE(f().entrees(), QStringList{"P|-2|7.5|000001|AFF"});
        // Taking out 2 pieces at the average leaves it as it was: (10 x 7.5 - 2 x 7.5) / 8 = 7.5.
        // An entry at -20 would have shifted it.
        QCOMPARE(f().lignes("SELECT TARTI_PMP FROM TARTI WHERE TARTI_CODART = 'P'"), QStringList{"7.5"});
    }
};

// Runs the tests on a QCoreApplication, without a window system. The closing's questions and
// messages are answered and recorded by the fixture's prompts.
QTEST_GUILESS_MAIN(tst_cloture_of)
#include "tst_cloture_of.moc"
