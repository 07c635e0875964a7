// The save of an order's component lines: each line's issue and reservation booked in
// stock against the line as stored, the line written with what was booked, all the lines
// of one save as one unit of work.

#include "composantsfixture.h"
#include "orders/enregistre_matiere.h"
#include "stock/choix_lots.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"

#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(db::Value)

using orders::Etat_Ligne;
using orders::Ligne_Matiere;

class tst_enregistre_matiere : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ComposantsSession> m_family;

    fixture::ComposantsSession &f() { return *m_family; }

    static orders::Ordre_Affiche ordre(const QDate &cloture = QDate(2024, 6, 10))
    {
        return {QStringLiteral("000001"), cloture, QStringLiteral("AFF"), QStringLiteral("S1")};
    }
    static Ligne_Matiere saisie(qint64 id, const QString &codArt, const QString &poste, double res, double out,
                                  double cons, double qte = 10)
    {
        return {id, QStringLiteral("000001"), codArt, poste, qte, res, out, cons, std::nullopt};
    }
    static QString date(const QDate &d) { return d.toString(Qt::ISODate); }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre());
    }
    void cleanup()
    {
        shell::Parametres.Par_ReservManu = false;
        stock::Installer_Choix_Lots(nullptr);
        m_family.reset();
    }

    // One line against its article: what is issued, reserved and written.
    void booking_data()
    {
        QTest::addColumn<bool>("connu");          // the article is in the stock
        QTest::addColumn<db::Value>("stkneg");
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<QString>("stockee");     // "res|out|cons" of the stored line; empty: a new line
        QTest::addColumn<QString>("poste");
        QTest::addColumn<QString>("nouvelle");    // "res|out|cons" saved
        QTest::addColumn<bool>("manu");           // reservations by hand
        QTest::addColumn<QDate>("cloture");
        QTest::addColumn<QString>("ligne");       // code|position|needed|reserved|issued|consumed
        QTest::addColumn<QStringList>("articles");
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<QStringList>("messages");

        const QDate jour(2024, 6, 10);
        const QString d = date(jour);
        const QString pasSorti = "Le déstockage n'a pas pu être actualisé pour l'article A.";
        QTest::newRow("issue cut to the physical stock")
            << true << db::Value(false) << 5.0 << 0.0 << "0|0|0" << "10" << "0|8|8" << false << jour
            << "A|10|10|3|5|5" << QStringList{"A|-3|3"} << QStringList{"A|5|000001-10|AFF|" + d} << QStringList{};
        QTest::newRow("no physical stock: nothing issued")
            << true << db::Value(false) << 0.0 << 0.0 << "0|0|0" << "10" << "0|8|8" << false << jour
            << "A|10|10|8|0|0" << QStringList{"A|-8|8"} << QStringList{} << QStringList{pasSorti};
        QTest::newRow("physical stock below zero")
            << true << db::Value(false) << -2.0 << 0.0 << "0|0|0" << "10" << "0|8|8" << false << jour
            << "A|10|10|8|0|0" << QStringList{"A|-10|8"} << QStringList{} << QStringList{pasSorti};
        QTest::newRow("reserved stock is physical")
            << true << db::Value(false) << -4.0 << 6.0 << "6|4|4" << "10" << "0|10|10" << false << jour
            << "A|10|10|4|6|6" << QStringList{"A|-4|4"} << QStringList{"A|2|000001-10|AFF|" + d} << QStringList{};
        QTest::newRow("negative stock allowed: the whole issue")
            << true << db::Value(true) << 2.0 << 0.0 << "0|0|0" << "10" << "0|8|8" << false << jour
            << "A|10|10|0|8|8" << QStringList{"A|-6|0"} << QStringList{"A|8|000001-10|AFF|" + d} << QStringList{};
        QTest::newRow("empty flag allows negative stock")
            << true << db::Value() << 2.0 << 0.0 << "0|0|0" << "10" << "0|8|8" << false << jour
            << "A|10|10|0|8|8" << QStringList{"A|-6|0"} << QStringList{"A|8|000001-10|AFF|" + d} << QStringList{};
        QTest::newRow("a return is never cut")
            << true << db::Value(false) << 0.0 << 2.0 << "2|8|8" << "10" << "2|5|5" << false << jour
            << "A|10|10|2|5|5" << QStringList{"A|3|2"} << QStringList{"A|-3|000001-10|AFF|" + d} << QStringList{};
        QTest::newRow("only the reserved quantity changes")
            << true << db::Value(false) << 0.0 << 10.0 << "10|0|0" << "10" << "4|0|0" << false << jour
            << "A|10|10|4|0|0" << QStringList{"A|6|4"} << QStringList{} << QStringList{};
        // A release is cut to what the article holds reserved: a line below zero would
        // part from its article.
        QTest::newRow("a reservation below zero is none")
            << true << db::Value(false) << 10.0 << 0.0 << "0|0|0" << "10" << "-2.5|0|0" << false << jour
            << "A|10|10|0|0|0" << QStringList{"A|10|0"} << QStringList{} << QStringList{};
        QTest::newRow("a release below zero stops at zero")
            << true << db::Value(false) << 7.0 << 3.0 << "3|0|0" << "10" << "-2|0|0" << false << jour
            << "A|10|10|0|0|0" << QStringList{"A|10|0"} << QStringList{} << QStringList{};
        QTest::newRow("new line without position")
            << true << db::Value(false) << 10.0 << 0.0 << "" << "" << "5|2|2" << false << jour
            << "A||10|5|2|2" << QStringList{"A|3|5"} << QStringList{"A|2|000001|AFF|" + d} << QStringList{};
        QTest::newRow("manual reservations: the row's reserved written as given")
            << true << db::Value(false) << 5.0 << 0.0 << "0|0|0" << "10" << "1|8|8" << true << jour
            << "A|10|10|1|5|5" << QStringList{"A|0|0"} << QStringList{"A|5|000001-10|AFF|" + d} << QStringList{};
        QTest::newRow("no closing date: today")
            << true << db::Value(true) << 5.0 << 0.0 << "0|0|0" << "10" << "0|1|1" << false << QDate()
            << "A|10|10|0|1|1" << QStringList{"A|4|0"}
            << QStringList{"A|1|000001-10|AFF|" + date(QDate::currentDate())} << QStringList{};
        QTest::newRow("component gone from the stock")
            << false << db::Value() << 0.0 << 0.0 << "0|0|0" << "10" << "5|3|3" << false << jour
            << "A|10|10|0|0|0" << QStringList{} << QStringList{}
            << QStringList{"Erreur interne, l'article A n'existe plus\r\nson déstockage ne peut s'effectuer", pasSorti,
                           "Article A inconnu !"};
        QTest::newRow("component gone, manual reservations")
            << false << db::Value() << 0.0 << 0.0 << "0|0|0" << "10" << "5|3|3" << true << jour
            << "A|10|10|5|0|0" << QStringList{} << QStringList{}
            << QStringList{"Erreur interne, l'article A n'existe plus\r\nson déstockage ne peut s'effectuer", pasSorti};
    }
    void booking()
    {
        QFETCH(bool, connu);
        QFETCH(db::Value, stkneg);
        QFETCH(double, libre);
        QFETCH(double, reserve);
        QFETCH(QString, stockee);
        QFETCH(QString, poste);
        QFETCH(QString, nouvelle);
        QFETCH(bool, manu);
        QFETCH(QDate, cloture);
        QFETCH(QString, ligne);
        shell::Parametres.Par_ReservManu = manu;
        if (connu)
            f().stocke("A", libre, reserve, stkneg);
        qint64 id = 0;
        if (!stockee.isEmpty()) {
            const QStringList s = stockee.split('|');
            id = f().ligne("A", poste, 10, s[0].toDouble(), s[1].toDouble(), s[2].toDouble());
        }
        const QStringList n = nouvelle.split('|');
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(cloture),
            {saisie(id, "A", poste, n[0].toDouble(), n[1].toDouble(), n[2].toDouble())});
        QVERIFY(r.fait);
        QCOMPARE(r.lignes.size(), 1);
        QCOMPARE(r.lignes[0].etat, Etat_Ligne::Enregistree);
        QVERIFY(r.lignes[0].ligne.id != 0);
        QCOMPARE(f().lignesOF(), QStringList{ligne});
        QTEST(f().articlesStock(), "articles");
        QTEST(f().sorties(), "sorties");
        QTEST(f().prompts->texts(), "messages");
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // Saved twice with the same values, a line books nothing the second time.
    void savedTwice()
    {
        f().stocke("A", 10, 0, false);
        const qint64 id = f().ligne("A", "10", 10, 0, 0, 0);
        const Ligne_Matiere l = saisie(id, "A", "10", 4, 3, 3);
        QVERIFY(orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {l}).fait);
        const QStringList stock = f().toutLeStock();
        QVERIFY(orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {l}).fait);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|4|3|3"});
    }

    // A line read, then booked by another station before this one saves it: the save is
    // refused whole, nothing is booked over the other station's issue. The line a save
    // gives back can be saved again.
    void changedElsewhere()
    {
        f().stocke("A", 10, 0, false);
        f().ligne("A", "10", 10, 0, 0, 0);
        Ligne_Matiere l = orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, QStringLiteral("000001")).value(0);
        l.qteOut = 2;
        l.qteCons = 2;
        const orders::Enregistrement premier = orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {l});
        QVERIFY(premier.fait);
        Ligne_Matiere suivante = premier.lignes.value(0).ligne;
        suivante.qteOut = 3;
        suivante.qteCons = 3;
        QVERIFY(orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {suivante}).fait);
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|0|3|3"});

        f().execute(f().family().planPath, "UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = 5"); // the other station
        const QStringList stock = f().toutLeStock();
        l.qteOut = 4;
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {l});
        QVERIFY(!r.fait);
        QCOMPARE(r.lignes.value(0).etat, Etat_Ligne::Echec);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|0|5|3"});
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // A stored line whose position is Null is written back with "", one whose order,
    // component or position differ in case from the saved ones with the saved ones.
    void storedKeyWrittenAsSaved_data()
    {
        QTest::addColumn<QString>("numOF");  // stored
        QTest::addColumn<QString>("codArt"); // stored; saved as "A"
        QTest::addColumn<QString>("poste");  // stored; "-": Null
        QTest::addColumn<QString>("saisi");  // the position saved
        QTest::addColumn<QString>("ligne");  // order|code|position after
        QTest::newRow("Null position") << "000001" << "A" << "-" << "" << "000001|A|";
        QTest::newRow("the same key") << "000001" << "A" << "10" << "10" << "000001|A|10";
        QTest::newRow("component in another case") << "000001" << "a" << "10" << "10" << "000001|A|10";
        QTest::newRow("position in another case") << "000001" << "A" << "p1" << "P1" << "000001|A|P1";
    }
    void storedKeyWrittenAsSaved()
    {
        QFETCH(QString, numOF);
        QFETCH(QString, codArt);
        QFETCH(QString, poste);
        QFETCH(QString, saisi);
        f().stocke("A", 10, 0, false);
        const qint64 id = f().ligne(codArt, poste, 10, 0, 0, 0, numOF);
        QVERIFY(
            orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {saisie(id, "A", saisi, 0, 1, 1)}).fait);
        QTEST(f().lignesDe(f().family().planPath,
                           "SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE FROM TOFA_MAT")
                  .value(0),
              "ligne");
        QCOMPARE(f().lignesOF().value(0).section('|', 3), "0|1|1");
        QCOMPARE(f().sorties(), QStringList{"A|1|000001" + QString(saisi.isEmpty() ? "" : "-" + saisi) + "|AFF|2024-06-10"});
        QCOMPARE(f().prompts->texts(), QStringList{});
    }

    // A stored line keeps its component and position; a new line cannot take a stored
    // line's. Such a line is left out with its message, the others are saved.
    void keyRefused_data()
    {
        QTest::addColumn<QString>("codArt");
        QTest::addColumn<QString>("poste");
        QTest::addColumn<bool>("stockee");
        QTest::addColumn<QString>("message");
        QTest::newRow("component changed") << "B" << "10" << true << "Le code article ne peut être modifié";
        QTest::newRow("position changed") << "A" << "20" << true << "Le code article ne peut être modifié";
        QTest::newRow("position emptied") << "A" << "" << true << "Le code article ne peut être modifié";
        QTest::newRow("new line on a stored one") << "a" << "10" << false << "Article a déjà existant pour ce poste!";
    }
    void keyRefused()
    {
        QFETCH(QString, codArt);
        QFETCH(QString, poste);
        QFETCH(bool, stockee);
        f().stocke("A", 10, 5, false);
        f().stocke("B", 10, 0, false);
        f().stocke("C", 10, 0, false);
        const qint64 id = f().ligne("A", "10", 10, 5, 0, 0);
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(),
            {saisie(stockee ? id : 0, codArt, poste, 0, 4, 4), saisie(0, "C", "30", 2, 0, 0)});
        QVERIFY(r.fait);
        QCOMPARE(r.lignes[0].etat, Etat_Ligne::Refusee);
        QCOMPARE(r.lignes[1].etat, Etat_Ligne::Enregistree);
        QTEST(f().prompts->texts().join('\n'), "message");
        QCOMPARE(f().lignesOF(), (QStringList{"A|10|10|5|0|0", "C|30|10|2|0|0"}));
        QCOMPARE(f().articlesStock(), (QStringList{"A|10|5", "B|10|0", "C|8|2"}));
        QCOMPARE(f().sorties(), QStringList{});
    }

    // An engine failure on either side, once the first line was booked: neither the lines
    // nor the stock keep anything, the failure is reported, and every line is to retry.
    void failureUndoesAll_data()
    {
        QTest::addColumn<bool>("cotePlan");
        QTest::newRow("writing the second line") << true;
        QTest::newRow("booking the second exit") << false;
    }
    void failureUndoesAll()
    {
        QFETCH(bool, cotePlan);
        f().stocke("A", 10, 0, false);
        f().stocke("B", 10, 0, false);
        const qint64 a = f().ligne("A", "10", 10, 0, 0, 0);
        const qint64 b = f().ligne("B", "20", 10, 0, 0, 0);
        if (cotePlan)
            f().execute(f().family().planPath,
                        "CREATE TRIGGER panne BEFORE UPDATE ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'B' "
                        "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TOFA_MAT.TOFA_MAT_QTE'); END");
        else
            f().execute(f().stockPath(),
                        "CREATE TRIGGER panne BEFORE INSERT ON TMVTS WHEN NEW.TMVTS_CODART = 'B' "
                        "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TMVTS.TMVTS_QTE'); END");
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(), {saisie(a, "A", "10", 2, 3, 3), saisie(b, "B", "20", 2, 3, 3)});
        QVERIFY(!r.fait);
        QCOMPARE(r.lignes.size(), 2);
        for (const orders::Ligne_Enregistree &l : r.lignes)
            QCOMPARE(l.etat, Etat_Ligne::Echec);
        QCOMPARE(r.lignes[1].ligne.qteOut, 3.0); // as given, for the retry
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        const QStringList textes = f().prompts->texts();
        QCOMPARE(textes.size(), 1);
        QVERIFY2(textes[0].startsWith("Les composants de l'OF 000001 n'ont pas été enregistrés : "), qPrintable(textes[0]));
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }

    // With several sites the exit leaves from the site the window chose; without one the
    // stock refuses it, and the line keeps what it had issued.
    void siteOfTheWindow_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("site chosen") << "S2" << QStringList{"A|2|S2"} << "A|10|10|0|2|2" << QStringList{};
        QTest::newRow("no site") << "" << QStringList{} << "A|10|10|2|0|0"
                                 << QStringList{"En multiSites, le site de sortie est obligatoire",
                                                "Le déstockage n'a pas pu être actualisé pour l'article A."};
    }
    void siteOfTheWindow()
    {
        QFETCH(QString, site);
        QFETCH(QString, ligne);
        m_family.reset();
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre(3, false, false, 2));
        f().stocke("A", 10, 0, true);
        const qint64 id = f().ligne("A", "10", 10, 0, 0, 0);
        orders::Ordre_Affiche o = ordre();
        o.site = site;
        QVERIFY(orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), o, {saisie(id, "A", "10", 0, 2, 2)}).fait);
        QTEST(f().lignes("SELECT TMVTS_CODART, TMVTS_QTE, TMVTS_site1 FROM TMVTS ORDER BY rowid"), "sorties");
        QCOMPARE(f().lignesOF(), QStringList{ligne});
        QTEST(f().prompts->texts(), "messages");
    }

    // A lot article: the lot choice is asked before the unit opens; cancelled, the line
    // keeps its issued quantity and reserves what was not issued.
    void lotChoice_data()
    {
        QTest::addColumn<double>("out");       // the issue typed
        QTest::addColumn<QStringList>("tape"); // empty: cancel
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("chosen") << 3.0 << QStringList{"1", "2"} << "P|10|10|0|3|3" << QStringList{"3|1", "7|2"}
                                << QStringList{};
        QTest::newRow("cancelled") << 3.0 << QStringList{} << "P|10|10|3|0|0" << QStringList{"3|2", "7|4"}
                                   << QStringList{"Le déstockage n'a pas pu être actualisé pour l'article P."};
        // Chosen and booked at the stock's decimals.
        QTest::newRow("2.9996 chosen as 3") << 2.9996 << QStringList{"1", "2"} << "P|10|10|0|3|3"
                                            << QStringList{"3|1", "7|2"} << QStringList{};
    }
    void lotChoice()
    {
        QFETCH(double, out);
        QFETCH(QStringList, tape);
        m_family.reset();
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre(3, true));
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        if (tape.isEmpty())
            choix->annule();
        else
            choix->tape(tape);
        f().stocke("P", 6, 0, true, {{"TARTI_GESTLOTS", true}});
        f().lot("P", 3, 2);
        f().lot("P", 7, 4);
        const qint64 id = f().ligne("P", "10", 10, 0, 0, 0);
        const orders::Enregistrement r =
            orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {saisie(id, "P", "10", 0, out, out)});
        QVERIFY(r.fait);
        QCOMPARE(choix->demandes(), 1);
        QCOMPARE(choix->sorties().first().Qte, 3.0);
        QFETCH(QString, ligne);
        QCOMPARE(f().lignesOF(), QStringList{ligne});
        QTEST(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY 1"), "lots");
        QTEST(f().prompts->texts(), "messages");
    }

    // Quantities beyond the stock's range, typed or given by the booking (the whole change
    // of issue left to reserve): the line is refused before anything is booked.
    // Two lines of one lot article in one save: the second is listed less what the first
    // takes, and both are booked.
    void twoLinesOfOneLotArticle()
    {
        m_family.reset();
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre(3, true));
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        choix->tape({"2", "1"}).tape({"0", "3"});
        f().stocke("P", 6, 0, false, {{"TARTI_GESTLOTS", true}});
        f().lot("P", 3, 2);
        f().lot("P", 7, 4);
        const qint64 dix = f().ligne("P", "10", 10, 0, 0, 0);
        const qint64 vingt = f().ligne("P", "20", 10, 0, 0, 0);
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(), {saisie(dix, "P", "10", 0, 3, 3), saisie(vingt, "P", "20", 0, 3, 3)});
        QVERIFY(r.fait);
        QCOMPARE(choix->demandes(), 2);
        QCOMPARE(choix->lignes().last().value(0).stock, 0.0);
        QCOMPARE(choix->lignes().last().value(1).stock, 3.0);
        QCOMPARE(f().lignesOF(), (QStringList{"P|10|10|0|3|3", "P|20|10|0|3|3"}));
        QCOMPARE(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY 1"), QStringList{"7|0"}); // the last lot stays
        QCOMPARE(f().prompts->texts(), QStringList{});
    }

    void typedValues_data()
    {
        QTest::addColumn<double>("sortieStockee");
        QTest::addColumn<double>("qte");
        QTest::addColumn<double>("res");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("cons");
        QTest::addColumn<bool>("admise");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infini = std::numeric_limits<double>::infinity();
        QTest::newRow("an issue of 1e308") << 0.0 << 10.0 << 0.0 << 1e308 << 1e308 << false;
        QTest::newRow("a return of -1e308") << 0.0 << 10.0 << 0.0 << -1e308 << 0.0 << false;
        QTest::newRow("reserved not a number") << 0.0 << 10.0 << nan << 0.0 << 0.0 << false;
        QTest::newRow("needed infinite") << 0.0 << infini << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("consumed -1e9") << 0.0 << 10.0 << 0.0 << 0.0 << -1e9 << false;
        QTest::newRow("a change of issue of 1.8e9") << -9e8 << 10.0 << 0.0 << 9e8 << 0.0 << false;
        QTest::newRow("an issue just below 1e9") << 0.0 << 10.0 << 0.0 << 999999999.0 << 999999999.0 << true;
        // A return never goes beyond what the line issued: the line issued that much first.
        QTest::newRow("a return just above -1e9") << 999999999.0 << 10.0 << 0.0 << 0.0 << 0.0 << true;
    }
    void typedValues()
    {
        QFETCH(double, sortieStockee);
        QFETCH(double, qte);
        QFETCH(double, res);
        QFETCH(double, out);
        QFETCH(double, cons);
        QFETCH(bool, admise);
        f().stocke("A", 10, 0, true);
        const qint64 id = f().ligne("A", "10", 10, 0, sortieStockee, 0);
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(), {saisie(id, "A", "10", res, out, cons, qte)});
        QVERIFY(r.fait);
        QCOMPARE(r.lignes.value(0).etat, admise ? Etat_Ligne::Enregistree : Etat_Ligne::Refusee);
        QCOMPARE(f().prompts->texts(), admise ? QStringList() : QStringList{"Saisie incorrecte. (A)"});
        if (admise) {
            QCOMPARE(f().sorties().size(), 1);
        } else {
            QCOMPARE(f().toutLeStock(), stock);
            QCOMPARE(f().lignesOF(), lignes);
        }
    }

    // An issue changed by a quantity with more decimals than the stock keeps (3 here) is
    // booked at the stock's decimals, and the line says so: the movement, the article and
    // the line agree. A line whose stored issue has more is judged by its change.
    void issueBeyondTheStocksDecimals_data()
    {
        QTest::addColumn<double>("sortieStockee");
        QTest::addColumn<double>("out");
        QTest::addColumn<QStringList>("sorties");  // movement quantities
        QTest::addColumn<QString>("libre");        // the article's free quantity after
        QTest::addColumn<QString>("ligne");        // the line after: article|position|need|reserved|issued|consumed
        QTest::newRow("an issue of 1.0005") << 0.0 << 1.0005 << QStringList{"1.001"} << "8.999" << "A|10|10|0|1.001|1.001";
        QTest::newRow("an issue of 2.3331") << 0.0 << 2.3331 << QStringList{"2.333"} << "7.667" << "A|10|10|0|2.333|2.333";
        QTest::newRow("a return of 0.0001") << 2.0 << 1.9999 << QStringList() << "10" << "A|10|10|0|2|2";
        QTest::newRow("a stored 1.0005 issued to 2.0005") << 1.0005 << 2.0005 << QStringList{"1"} << "9" << "A|10|10|0|2.0005|2.0005";
    }
    void issueBeyondTheStocksDecimals()
    {
        QFETCH(double, sortieStockee);
        QFETCH(double, out);
        f().stocke("A", 10, 0, true);
        const qint64 id = f().ligne("A", "10", 10, 0, sortieStockee, 0);
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(), {saisie(id, "A", "10", 0, out, out, 10)});
        QVERIFY(r.fait);
        QCOMPARE(r.lignes.value(0).etat, Etat_Ligne::Enregistree);
        QCOMPARE(f().prompts->texts(), QStringList());
        QTEST(f().lignes("SELECT round(TMVTS_QTE, 9) FROM TMVTS WHERE TMVTS_CODMVT = 'S' ORDER BY rowid"), "sorties");
        QTEST(f().lignes("SELECT TARTI_QTEDISP FROM TARTI").value(0), "libre");
        QTEST(f().lignesOF().value(0), "ligne");
    }

    // A reservation with more decimals than the stock keeps (3 here) is booked at the
    // stock's decimals, and the line says the figure its article took: with or without an
    // issue in the same save, and from a stored reservation the article took rounded.
    void reservationAtTheStocksDecimals_data()
    {
        QTest::addColumn<double>("reserveStockee"); // the stored line's reserved quantity
        QTest::addColumn<double>("reserveArticle"); // what the article holds reserved for it
        QTest::addColumn<double>("res");            // reserved, as saved
        QTest::addColumn<double>("out");            // issued, as saved
        QTest::addColumn<QString>("article");       // code|free|reserved after
        QTest::addColumn<QString>("ligne");         // article|position|need|reserved|issued|consumed after
        QTest::newRow("10.0005 reserved") << 0.0 << 0.0 << 10.0005 << 0.0 << "A|89.999|10.001" << "A|10|20|10.001|0|0";
        QTest::newRow("10.0004 reserved") << 0.0 << 0.0 << 10.0004 << 0.0 << "A|90|10" << "A|10|20|10|0|0";
        QTest::newRow("with an issue") << 0.0 << 0.0 << 8.0005 << 2.0 << "A|89.999|8.001" << "A|10|20|8.001|2|2";
        QTest::newRow("a stored 10.0005 kept") << 10.0005 << 10.001 << 10.0005 << 0.0 << "A|89.999|10.001"
                                               << "A|10|20|10.001|0|0";
        QTest::newRow("a stored 10.0005 lowered to 5") << 10.0005 << 10.001 << 5.0 << 0.0 << "A|95|5"
                                                       << "A|10|20|5|0|0";
    }
    void reservationAtTheStocksDecimals()
    {
        QFETCH(double, reserveStockee);
        QFETCH(double, reserveArticle);
        QFETCH(double, res);
        QFETCH(double, out);
        f().stocke("A", 100 - reserveArticle, reserveArticle, true);
        const qint64 id = f().ligne("A", "10", 20, reserveStockee, 0, 0);
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(), {saisie(id, "A", "10", res, out, out, 20)});
        QVERIFY(r.fait);
        QCOMPARE(f().prompts->texts(), QStringList());
        QTEST(f().articlesStock().value(0), "article");
        QTEST(f().lignesOF().value(0), "ligne");
        QCOMPARE(r.lignes.value(0).ligne.qteRes,
                 f().open(f().family().planPath).scalar(QStringLiteral("SELECT TOFA_MAT_QTERES FROM TOFA_MAT")).toDouble());
    }

    // Quantities summed by the caller in binary (an issue added to what was issued) are
    // stored as their decimal values: the movement with the change of issue, the line with
    // its quantities, read back exactly.
    void decimalValuesStored_data()
    {
        QTest::addColumn<double>("sortieStockee");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("cons");
        QTest::addColumn<double>("mouvement");
        QTest::addColumn<double>("sortie");        // the line's issued quantity after
        QTest::addColumn<double>("consommee");     // the line's consumed quantity after
        QTest::newRow("1.0005 issued to 2.0005") << 1.0005 << 2.0005 << 2.0005 << 1.0 << 2.0005 << 2.0005;
        QTest::newRow("0.1 + 0.2 issued") << 0.1 << 0.1 + 0.2 << 0.1 + 0.2 << 0.2 << 0.3 << 0.3;
        QTest::newRow("1.1 + 2.2 issued") << 1.1 << 1.1 + 2.2 << 1.1 + 2.2 << 2.2 << 3.3 << 3.3;
        QTest::newRow("a return of 0.1 from 0.3") << 0.3 << 0.1 + 0.1 << 0.1 + 0.1 << -0.1 << 0.2 << 0.2;
    }
    void decimalValuesStored()
    {
        QFETCH(double, sortieStockee);
        QFETCH(double, out);
        QFETCH(double, cons);
        f().stocke("A", 10, 0, true);
        const qint64 id = f().ligne("A", "10", 10, 0, sortieStockee, sortieStockee);
        const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(
            fixture::Bases_OF_Run(), ordre(), {saisie(id, "A", "10", 0, out, cons, 10)});
        QVERIFY(r.fait);
        QCOMPARE(f().prompts->texts(), QStringList());
        const db::Database stock = f().open(f().family().stockPath);
        const QList<db::Value> mouvements = [&] {
            QList<db::Value> v;
            db::Query q = stock.query(QStringLiteral("SELECT TMVTS_QTE FROM TMVTS WHERE TMVTS_CODMVT = 'S'"));
            while (q.next())
                v << q.value(0);
            return v;
        }();
        QCOMPARE(mouvements.size(), 1);
        // Compared exactly: a binary tail (1.0000000000000002) is not the decimal value.
        QFETCH(double, mouvement);
        QVERIFY2(mouvements.at(0).toDouble() == mouvement, qPrintable(QString::number(mouvements.at(0).toDouble(), 'g', 17)));
        const db::Database plan = f().open(f().family().planPath);
        db::Query q = plan.query(QStringLiteral("SELECT TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS FROM TOFA_MAT"));
        QVERIFY(q.next());
        QFETCH(double, sortie);
        QFETCH(double, consommee);
        QVERIFY2(q.value(0).toDouble() == sortie, qPrintable(QString::number(q.value(0).toDouble(), 'g', 17)));
        QVERIFY2(q.value(1).toDouble() == consommee, qPrintable(QString::number(q.value(1).toDouble(), 'g', 17)));
        QCOMPARE(r.lignes.value(0).sortieDemandee, mouvement);
    }

    // Another station issues from a lot chosen here, after the choice and before the
    // save's unit: the whole save is refused, nothing booked nor written, every line
    // left to save again (its lots are then chosen anew). The first lot checked is the
    // one the exit's controls read inside the unit, the other one is read by the check.
    void lotChangedSinceTheChoice_data()
    {
        QTest::addColumn<int>("lot");
        QTest::newRow("the second lot") << 7;
        QTest::newRow("the first lot") << 3;
    }
    void lotChangedSinceTheChoice()
    {
        QFETCH(int, lot);
        m_family.reset();
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre(3, true));
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        f().stocke("P", 6, 0, true, {{"TARTI_GESTLOTS", true}});
        f().lot("P", 3, 2);
        f().lot("P", 7, 4);
        const qint64 id = f().ligne("P", "10", 10, 0, 0, 0);
        QStringList stock;
        choix->tape({"1", "2"}).puis([&] {
            db::Database autre = db::Database::open(f().stockPath());
            autre.execute("UPDATE TARTIS SET TARTIS_QTE = 1 WHERE TARTIS_LOT = ?", {lot});
            stock = f().toutLeStock();
        });
        const QStringList lignes = f().lignesOF();
        const orders::Enregistrement r =
            orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre(), {saisie(id, "P", "10", 0, 3, 3)});
        QVERIFY(!r.fait);
        QCOMPARE(r.lignes.value(0).etat, Etat_Ligne::Echec);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().prompts->texts(),
                 QStringList{"Les composants de l'OF 000001 n'ont pas été enregistrés : Les données ont été modifiées "
                             "par un autre poste depuis leur lecture : rien n'a été enregistré. Relisez-les, puis "
                             "refaites votre modification.\n(Détail : Le lot "
                             + QString::number(lot)
                             + " de l'article P a été modifié par un autre poste depuis le choix des lots : la "
                               "sortie n'a pas été faite, rien n'a été enregistré.)"});
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }
};

QTEST_GUILESS_MAIN(tst_enregistre_matiere)
#include "tst_enregistre_matiere.moc"
