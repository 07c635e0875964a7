// The order window's materials grid driven as a user would: a component added with F4,
// an unknown code, a duplicate line, the reserved quantity that follows the planned one,
// the save with its stock bookings, the re-evaluation through the order's quantity, the
// column tools, the issue preparation and the read-only rights.

#include "composantsfixture.h"
#include "forms/listechoix.h"
#include "orders/forfa.h"
#include "platform/gridview.h"
#include "shell/marquesmenu.h"
#include "stock/choix_lots.h"
#include "stock/liste_articles.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"
#include "support/fenetre.h"
#include "support/gridinput.h"
#include "support/runstate.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orders;

class tst_forfa_matieres : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ComposantsSession> m_family;
    std::optional<fixture::RunState> m_etat;
    FORFA *w = nullptr;

    fixture::ComposantsSession &f() { return *m_family; }
    QStringList messages() const { return m_family->prompts->texts(); }
    grid::GridView *g() const { return w->DBG_MATS; }

    // The family with order 000001 of P for 10, its lines given as in the fixture.
    void famille(bool lots = false, int decimales = 3)
    {
        m_family = std::make_unique<fixture::ComposantsSession>();
        m_etat.emplace(*m_family);
        QVERIFY(f().ouvre(decimales, lots));
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 10.0);
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_Date = '2024-03-01'"));
    }
    void ouvre()
    {
        w = new FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
        QVERIFY(fixture::montre(w));
        w->Ouvre_Fiche(1);
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000001"));
    }
    // The cell's text typed, then the cursor moved to another cell as Tab or a click would.
    void tape(int col, int row, const QString &texte, int versCol, int versRow)
    {
        fixture::taper(g(), col, row, texte);
        g()->commitEditor();
        g()->setActiveCell(versCol, versRow);
    }
    QString cellule(int col, int row) const { return g()->text(col, row); }
    double nombre(int col, int row) const { return g()->grid()->cell(col, row).toDouble(); }

    // The window open on lines of A (10 needed, 4 reserved) and B, both in stock, the grid
    // given the focus.
    void ouvreDeuxLignes()
    {
        f().stocke("A", 100, 4, false);
        f().stocke("B", 100, 0, false);
        f().ligne("A", "-", 10, 4, 0, 0);
        f().ligne("B", "-", 1, 0, 0, 0);
        ouvre();
        g()->setFocus();
    }

private slots:
    void cleanup()
    {
        delete w;
        w = nullptr;
        shell::Parametres.Par_ReservManu = false;
        stock::Installer_Choix_Lots(nullptr);
        shell::Marques_Menu().effacer();
        m_etat.reset();
        m_family.reset();
    }

    // Nine columns, two of them working columns hidden; the stored line's component and
    // position stay locked, its planned quantity open.
    void colonnes()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "10", 10, 10, 0, 0);
        ouvre();
        QCOMPARE(g()->maxCols(), 9);
        QStringList entetes;
        for (int c = 1; c <= 9; ++c)
            entetes << g()->column(c).header;
        QCOMPARE(entetes, (QStringList{"", "Composants (F4)", "QtéThéo.", "Réservé", "Qté relevée", "Déstocké",
                                       "Qté Théo.", "", "Poste"}));
        for (int c : {1, 7, 8})
            QVERIFY(g()->column(c).hidden);
        QCOMPARE(g()->column(3).decimals, 3);
        QCOMPARE(g()->column(3).max, 99999999.99);
        QVERIFY(g()->grid()->isLocked(col_mat::CodArt, 1));
        QVERIFY(g()->grid()->isLocked(col_mat::Poste, 1));
        QVERIFY(!g()->grid()->isLocked(col_mat::Qte, 1));
        QVERIFY(w->Cmd_AjoutComp->isEnabled());
        QVERIFY(w->Cmd_Destocker->isEnabled());
        QVERIFY(!w->Cmd_RAZReleve->isVisible());
    }

    // Add, F4, pick in the article list: the line takes the order number and quantities 0;
    // the save books its reservation.
    void ajoutParF4()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().stocke("B", 100, 0, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        w->Ajoute_Composant();
        QCOMPARE(g()->grid()->rowCount(), 2);
        QCOMPARE(g()->activeRow(), 2);
        QCOMPARE(g()->activeCol(), col_mat::CodArt);
        QVERIFY(!g()->grid()->isLocked(col_mat::Poste, 2)); // a grid that had lines
        // A second add while the new line has no component adds nothing.
        w->Ajoute_Composant();
        QCOMPARE(g()->grid()->rowCount(), 2);
        g()->setFocus();
        QTest::keyClick(g(), Qt::Key_F4);
        QVERIFY(w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->Origine_ListeArti, QStringLiteral("DBG"));
        w->FRM1_ListeArti->positionner(QStringLiteral("B"));
        QTest::keyClick(w->FRM1_ListeArti->grille(), Qt::Key_Return);
        QVERIFY(!w->FRM1_ListeArti->isVisible());
        QCOMPARE(cellule(col_mat::CodArt, 2), QStringLiteral("B"));
        QVERIFY(g()->setActiveCell(col_mat::Qte, 2));
        QCOMPARE(cellule(col_mat::NumOF, 2), QStringLiteral("000001"));
        QCOMPARE(nombre(col_mat::QteRes, 2), 0.0);
        QCOMPARE(w->CTL_LibartComp->text(), QStringLiteral("B"));
        tape(col_mat::Qte, 2, QStringLiteral("4"), col_mat::CodArt, 1);
        QCOMPARE(nombre(col_mat::QteRes, 2), 4.0);
        const bool ecrit = w->Enregistrer();
        QCOMPARE(messages().join(u'|'), QString());
        QVERIFY(ecrit);
        QCOMPARE(f().lignesOF(), (QStringList{"A||10|10|0|0", "B||4|4|0|0"}));
        QCOMPARE(f().articlesStock(), (QStringList{"A|100|10", "B|96|4", "P|1000|0"}));
        QCOMPARE(messages(), QStringList{});
        QVERIFY(!g()->changeMade());
        // Stored now: its component is locked.
        QVERIFY(g()->grid()->isLocked(col_mat::CodArt, 2));
    }

    // A code the stock does not hold (a quote in it too): the cell empties, the list
    // opens, the cursor stays.
    void codeInconnu_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown") << "ZZ";
        QTest::newRow("quote") << "A'B";
        QTest::newRow("letter case") << "a";
    }
    void codeInconnu()
    {
        QFETCH(QString, code);
        famille();
        f().stocke("A", 100, 0, false);
        ouvre();
        w->Ajoute_Composant();
        QCOMPARE(g()->grid()->rowCount(), 1);
        QVERIFY(g()->grid()->isLocked(col_mat::Poste, 1)); // the only line of an empty grid
        fixture::taper(g(), col_mat::CodArt, 1, code);
        g()->commitEditor();
        QVERIFY(!g()->setActiveCell(col_mat::Qte, 1));
        QCOMPARE(cellule(col_mat::CodArt, 1), QString());
        QCOMPARE(g()->activeCol(), col_mat::CodArt);
        QVERIFY(w->FRM1_ListeArti->isVisible());
        QCOMPARE(f().prompts->beeps(), 1);
        QCOMPARE(messages(), QStringList{});
    }

    // The article and position of another line: the message once, the added line emptied
    // and gone, the cursor on the other line's planned quantity.
    void doublon()
    {
        famille();
        f().stocke("A", 100, 0, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        w->Ajoute_Composant();
        tape(col_mat::CodArt, 2, QStringLiteral("A"), col_mat::Qte, 2);
        QCOMPARE(cellule(col_mat::NumOF, 2), QStringLiteral("000001"));
        QVERIFY(!g()->setActiveCell(col_mat::Qte, 1));
        QCOMPARE(messages(), QStringList{"Article A déjà existant pour ce poste!"});
        QTRY_COMPARE(g()->activeRow(), 1);
        QCOMPARE(g()->activeCol(), col_mat::Qte);
        QCOMPARE(g()->grid()->rowCount(), 1);
        QVERIFY(w->Doublon_Signale);
    }

    // Planned 10 with 4 reserved: to 15, reserved 9; then to 2, reserved 0. Manual
    // reservations: the reserved cell stays.
    void reserveSuit_data()
    {
        QTest::addColumn<bool>("manu");
        QTest::addColumn<QList<double>>("reserves");
        QTest::newRow("follows") << false << QList<double>{9, 0};
        QTest::newRow("manual") << true << QList<double>{4, 4};
    }
    void reserveSuit()
    {
        QFETCH(bool, manu);
        QFETCH(QList<double>, reserves);
        famille();
        shell::Parametres.Par_ReservManu = manu;
        ouvreDeuxLignes();
        tape(col_mat::Qte, 1, QStringLiteral("15"), col_mat::Qte, 2);
        QCOMPARE(nombre(col_mat::QteRes, 1), reserves.at(0));
        tape(col_mat::Qte, 1, QStringLiteral("2"), col_mat::Qte, 2);
        QCOMPARE(nombre(col_mat::QteRes, 1), reserves.at(1));
        QVERIFY(g()->changeMade());
        QVERIFY(w->Enregistrer());
        QCOMPARE(f().lignesOF().first(), QStringLiteral("A||2|%1|0|0").arg(reserves.at(1)));
        QCOMPARE(f().articlesStock().first(), QStringLiteral("A|%1|%2").arg(104 - reserves.at(1)).arg(reserves.at(1)));
    }

    // A needed quantity with more decimals than a line may hold, in a stock that keeps six,
    // is refused as typed: its message once, the
    // cell kept for correction, the reservation not recalculated; once corrected, the
    // reservation follows from the last quantity accepted.
    void qteComposantHorsLimites_data()
    {
        QTest::addColumn<int>("decimales"); // the stock's, which the grid's cells show
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("valeur");
        QTest::newRow("five decimals") << 6 << "12,12345" << 12.12345;
        QTest::newRow("six decimals") << 6 << "12,123456" << 12.123456;
    }
    void qteComposantHorsLimites()
    {
        QFETCH(QString, texte);
        QFETCH(int, decimales);
        famille(false, decimales);
        ouvreDeuxLignes();
        tape(col_mat::Qte, 1, texte, col_mat::Qte, 2);
        const QString refus = "Quantité théorique incorrecte : de -99999999,99 à 99999999,99, quatre décimales au plus.";
        QCOMPARE(messages(), QStringList{refus});
        QCOMPARE(g()->activeRow(), 1);
        QCOMPARE(g()->activeCol(), col_mat::Qte);
        QTEST(nombre(col_mat::Qte, 1), "valeur");
        QCOMPARE(nombre(col_mat::QteRes, 1), 4.0);
        g()->setActiveCell(col_mat::Qte, 2); // leaving again without correcting: told again
        QCOMPARE(messages(), (QStringList{refus, refus}));
        QCOMPARE(g()->activeRow(), 1);
        // Saved with the cursor still there: refused again, nothing written.
        QVERIFY(!w->Enregistrer());
        QCOMPARE(messages(), (QStringList{refus, refus, refus}));
        QCOMPARE(f().lignesOF().first(), QStringLiteral("A||10|4|0|0"));
        tape(col_mat::Qte, 1, QStringLiteral("15"), col_mat::Qte, 2);
        QCOMPARE(messages().size(), 3);
        QCOMPARE(g()->activeRow(), 2);
        QCOMPARE(nombre(col_mat::QteRes, 1), 9.0);
        QVERIFY(w->Enregistrer());
        QCOMPARE(f().lignesOF().first(), QStringLiteral("A||15|9|0|0"));
    }

    // A needed quantity typed with more decimals than the stock keeps (3 here), or beyond
    // its cell, is refused as the other quantities of the order window's grids are:
    // nothing taken, the reservation not recalculated, the cursor waiting in the cell until
    // it is corrected; the correction is then taken and saved.
    void qteComposantAuDelaDeSaCellule_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("refusee");
        QTest::addColumn<double>("valeur"); // the cell's value after
        QTest::addColumn<double>("reserve");
        QTest::addColumn<QString>("message"); // of the refusal
        const QString decimales = "Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.";
        const QString limites = "Quantité théorique incorrecte : de -99999999,99 à 99999999,99, quatre décimales au plus.";
        QTest::newRow("four decimals") << "12,1234" << true << 10.0 << 4.0 << decimales;
        QTest::newRow("five decimals, point") << "12.00001" << true << 10.0 << 4.0 << decimales;
        QTest::newRow("a billion") << "1000000000" << true << 10.0 << 4.0 << limites;
        QTest::newRow("beyond the cell") << "123456789" << true << 10.0 << 4.0 << limites;
        QTest::newRow("below the cell") << "-100000000" << true << 10.0 << 4.0 << limites;
        QTest::newRow("beyond the cell, four decimals") << "123456789,1234" << true << 10.0 << 4.0 << decimales;
        QTest::newRow("three decimals") << "12,123" << false << 12.123 << 6.123 << QString();
        QTest::newRow("trailing zeros") << "12,5000" << false << 12.5 << 6.5 << QString();
        QTest::newRow("the cell's largest") << "99999999,99" << false << 99999999.99 << 99999993.99 << QString();
    }
    void qteComposantAuDelaDeSaCellule()
    {
        QFETCH(QString, texte);
        QFETCH(bool, refusee);
        QFETCH(double, reserve);
        QFETCH(QString, message);
        famille();
        ouvreDeuxLignes();
        fixture::taper(g(), col_mat::Qte, 1, texte);
        QCOMPARE(g()->setActiveCell(col_mat::Qte, 2), !refusee);
        const QStringList refus{message};
        QCOMPARE(messages(), refusee ? refus : QStringList{});
        QTEST(nombre(col_mat::Qte, 1), "valeur");
        QCOMPARE(nombre(col_mat::QteRes, 1), reserve);
        if (!refusee)
            return;
        QCOMPARE(g()->activeRow(), 1);
        QCOMPARE(g()->activeCol(), col_mat::Qte);
        tape(col_mat::Qte, 1, QStringLiteral("15"), col_mat::Qte, 2);
        QCOMPARE(messages(), refus);
        QCOMPARE(g()->activeRow(), 2);
        QCOMPARE(nombre(col_mat::QteRes, 1), 9.0);
        QVERIFY(w->Enregistrer());
        QCOMPARE(f().lignesOF().first(), QStringLiteral("A||15|9|0|0"));
    }

    // A save the data base refuses: nothing of the lines, the stock or the order written;
    // the lines stay marked and a second save writes them.
    void echecGarde()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        f().execute(f().family().planPath, QStringLiteral("CREATE TRIGGER panne BEFORE UPDATE ON TOFA_MAT "
                                                           "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
        ouvre();
        g()->setFocus();
        tape(col_mat::Qte, 1, QStringLiteral("12"), col_mat::CodArt, 1);
        w->CTX_OFA_IMPUT->setText(QStringLiteral("AFF"));
        QVERIFY(!w->Enregistrer());
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().startsWith(QStringLiteral("Les composants de l'OF 000001 n'ont pas été enregistrés : ")));
        QCOMPARE(f().articlesStock().first(), QStringLiteral("A|100|10"));
        QCOMPARE(f().lignesOF(), QStringList{"A||10|10|0|0"});
        QVERIFY(f().open(f().family().planPath).scalar(QStringLiteral("SELECT TOFA_IMPUT FROM TOFA")).isNull());
        QVERIFY(g()->grid()->rowChanged(1));
        QCOMPARE(nombre(col_mat::QteRes, 1), 12.0);
        f().execute(f().family().planPath, QStringLiteral("DROP TRIGGER panne"));
        QVERIFY(w->Enregistrer());
        QCOMPARE(f().lignesOF(), QStringList{"A||12|12|0|0"});
        QCOMPARE(f().articlesStock().first(), QStringLiteral("A|98|12"));
    }

    // Lines saved after another station deleted or changed the order: refused with the
    // order's own write, so that no line is left without its order (and its reservation
    // with it) and lines and order still agree.
    void ligneDUnOrdreChange_data()
    {
        QTest::addColumn<QString>("autrePoste");
        QTest::addColumn<QString>("qte");
        QTest::newRow("deleted") << "DELETE FROM TOFA" << "";
        QTest::newRow("changed") << "UPDATE TOFA SET TOFA_IMPUT = 'XX'" << "10";
    }
    void ligneDUnOrdreChange()
    {
        QFETCH(QString, autrePoste);
        famille();
        f().stocke("A", 100, 0, false);
        f().stocke("B", 100, 10, false);
        f().ligne("B", "-", 10, 10, 0, 0);
        ouvre();
        f().execute(f().family().planPath, autrePoste);
        f().prompts->answer(ui::Answer::Yes);
        w->CTX_OFA_Qte->setFocus();
        w->CTX_OFA_Qte->setText(QStringLiteral("20"));
        w->Ajoute_Composant();
        tape(col_mat::CodArt, 2, QStringLiteral("A"), col_mat::Qte, 2);
        tape(col_mat::Qte, 2, QStringLiteral("5"), col_mat::CodArt, 1);
        QCOMPARE(nombre(col_mat::Qte, 1), 20.0);
        QVERIFY(!w->Enregistrer());
        QCOMPARE(f().lignesOF(), QStringList{"B||10|10|0|0"});
        QCOMPARE(f().articlesStock().mid(0, 2), (QStringList{"A|100|0", "B|100|10"}));
        QTEST(f().open(f().family().planPath).scalar(QStringLiteral("SELECT TOFA_Qte FROM TOFA")).toString(), "qte");
        QCOMPARE(messages().mid(1), QStringList{"Les composants de l'OF 000001 n'ont pas été enregistrés : Les données "
                                                "ont été modifiées par un autre poste depuis leur lecture : rien n'a "
                                                "été enregistré. Relisez-les, puis refaites votre modification.\n"
                                                "(Détail : L'OF n° 000001 a été modifié ou supprimé par un autre "
                                                "poste.)"});
    }

    // The order's planned quantity left: the lines re-evaluated in proportion, then saved
    // with their reservations; bad input refused.
    void reevaluation_data()
    {
        QTest::addColumn<QString>("qte");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QStringList>("messages");
        const QString question = "ATTENTION : les quantités matière vont être réévaluées, mais pas le planning ! \r\n"
                                 "Confirmez vous la modification de quantité ?";
        QTest::newRow("doubled") << "20" << QStringList{"A||20|20|0|0", "B||5|3|2|2"} << "20" << QStringList{question};
        QTest::newRow("not a number") << "abc" << QStringList{"A||10|10|0|0", "B||2.5|0.5|2|2"} << "0"
                                      << QStringList{"Saisie incorrecte."};
        QTest::newRow("below made")
            << "1" << QStringList{"A||10|10|0|0", "B||2.5|0.5|2|2"} << "10"
            << QStringList{"ATTENTION : la quantité prévue ne peut être inférieure à la quantité déjà fabriquée ! "};
        // One that no order may hold is refused as typed and kept to be corrected: nothing
        // asked, no line recalculated, the reference kept.
        const QString horsLimites = "Quantité prévue incorrecte : 0 ou plus, moins d'un milliard, quatre décimales au plus.";
        QTest::newRow("a milliard") << "1000000000" << QStringList{"A||10|10|0|0", "B||2.5|0.5|2|2"} << "1000000000"
                                    << QStringList{horsLimites};
        QTest::newRow("six decimals") << "10,123456" << QStringList{"A||10|10|0|0", "B||2.5|0.5|2|2"} << "10,123456"
                                      << QStringList{horsLimites};
    }
    void reevaluation()
    {
        QFETCH(QString, qte);
        famille();
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_QteReel = 4"));
        f().stocke("A", 100, 10, false);
        f().stocke("B", 100, 0.5, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        f().ligne("B", "-", 2.5, 0.5, 2, 2);
        ouvre();
        f().prompts->answer(ui::Answer::Yes);
        // Set as a paste would: the field's key filter keeps letters out of typing.
        w->CTX_OFA_Qte->setFocus();
        w->CTX_OFA_Qte->setText(qte);
        w->CTX_OFA_IMPUT->setFocus();
        QTEST(w->CTX_OFA_Qte->text(), "champ");
        QTEST(messages(), "messages");
        if (messages().value(0).startsWith(u"Quantité prévue incorrecte")) {
            QTRY_VERIFY(w->CTX_OFA_Qte->hasFocus());
            QCOMPARE(w->Qte_Reference, 10.0);
            QCOMPARE(nombre(col_mat::Qte, 1), 10.0);
            QCOMPARE(nombre(col_mat::QteRes, 1), 10.0);
            QVERIFY(!g()->grid()->rowChanged(1));
            QVERIFY(!g()->changeMade());
        }
        if (qte == u"20") {
            QCOMPARE(nombre(col_mat::Qte, 2), 5.0);
            QVERIFY(g()->grid()->rowChanged(1));
            QCOMPARE(w->Qte_Reference, 20.0);
            QVERIFY(w->Enregistrer());
            QCOMPARE(f().articlesStock().mid(0, 2), (QStringList{"A|90|20", "B|97.5|3"}));
        }
        QTEST(f().lignesOF(), "lignes");
    }

    // The planned quantity typed and saved at once, the cursor still in its field (F10 or the
    // save button): the lines follow it as when the field is left; not confirmed, neither
    // the order nor its lines change.
    void reevaluationALEnregistrement_data()
    {
        QTest::addColumn<bool>("confirme");
        QTest::addColumn<QString>("qte");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("stock");
        QTest::newRow("confirmed") << true << "20" << QStringList{"A||20|20|0|0"} << "A|90|20";
        QTest::newRow("not confirmed") << false << "10" << QStringList{"A||10|10|0|0"} << "A|100|10";
    }
    void reevaluationALEnregistrement()
    {
        QFETCH(bool, confirme);
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        f().prompts->answer(confirme ? ui::Answer::Yes : ui::Answer::No);
        w->CTX_OFA_Qte->setFocus();
        w->CTX_OFA_Qte->setText(QStringLiteral("20"));
        w->Touche_F10();
        QCOMPARE(f().prompts->texts().size(), 1);
        QTEST(f().open(f().family().planPath).scalar(QStringLiteral("SELECT TOFA_Qte FROM TOFA")).toString(), "qte");
        QTEST(f().lignesOF(), "lignes");
        QTEST(f().articlesStock().first(), "stock");
        QTEST(w->CTX_OFA_Qte->text(), "qte");
    }

    // A planned quantity no order may hold, typed and saved at once: refused with its one
    // message, the field keeping it with the focus; neither the order nor its lines change.
    void quantiteHorsLimitesALEnregistrement()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        f().prompts->answer(ui::Answer::Yes);
        w->CTX_OFA_Qte->setFocus();
        w->CTX_OFA_Qte->setText(QStringLiteral("10,123456"));
        w->Touche_F10();
        QCOMPARE(messages(), QStringList{"Quantité prévue incorrecte : 0 ou plus, moins d'un milliard, quatre "
                                         "décimales au plus."});
        QTRY_VERIFY(w->CTX_OFA_Qte->hasFocus());
        QCOMPARE(w->CTX_OFA_Qte->text(), QStringLiteral("10,123456"));
        QCOMPARE(w->Qte_Reference, 10.0);
        QCOMPARE(nombre(col_mat::Qte, 1), 10.0);
        QCOMPARE(f().open(f().family().planPath).scalar(QStringLiteral("SELECT TOFA_Qte FROM TOFA")).toString(),
                 QStringLiteral("10"));
        QCOMPARE(f().lignesOF(), QStringList{"A||10|10|0|0"});
        QCOMPARE(f().articlesStock().first(), QStringLiteral("A|100|10"));
    }

    // The tools on the grid's query: select on a column, sort on another, restore; nothing
    // before a click or on a working column.
    void outils()
    {
        famille();
        f().ligne("AB1", "20", 1, 0, 0, 0);
        f().ligne("C", "30", 2, 0, 0, 0);
        f().ligne("ab2", "10", 3, 0, 0, 0);
        ouvre();
        const QString base = g()->recordSource();
        w->Op_Mat(0);
        QCOMPARE(g()->recordSource(), base);
        QCOMPARE(messages(), QStringList{});
        w->Colonne_Mat = col_mat::Releve;
        w->Op_Mat(0);
        QCOMPARE(messages(), QStringList{});

        w->Colonne_Mat = col_mat::CodArt;
        f().prompts->type(QStringLiteral("Ab"));
        w->Op_Mat(0);
        QCOMPARE(messages(), QStringList{"Critère de sélection (Composants (F4)) : "});
        QCOMPARE(g()->grid()->rowCount(), 2);
        QVERIFY(g()->headerItalic(col_mat::CodArt));
        w->Colonne_Mat = col_mat::Poste;
        w->Op_Mat(2);
        QCOMPARE(cellule(col_mat::CodArt, 1), QStringLiteral("ab2"));
        QCOMPARE(cellule(col_mat::CodArt, 2), QStringLiteral("AB1"));
        // The planned quantities stay open after the lines are read again.
        QVERIFY(!g()->grid()->isLocked(col_mat::Qte, 1));
        f().prompts->type(QStringLiteral("1"));
        w->Colonne_Mat = col_mat::CodArt;
        w->Op_Mat(1);
        QCOMPARE(g()->activeRow(), 2);
        QCOMPARE(g()->activeCol(), col_mat::Qte);
        w->Op_Mat(3);
        QCOMPARE(g()->recordSource(), base);
        QCOMPARE(g()->grid()->rowCount(), 3);
        QCOMPARE(cellule(col_mat::CodArt, 1), QStringLiteral("AB1"));
    }

    // The issue preparation of a lot article: proposals, the lot choice, the exits under
    // the order's number, the lines, the stock and the order's mark.
    void preparationDestockage()
    {
        famille(true);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        choix->tape({"4", "6"});
        f().stocke("L", 10, 10, true, {{"TARTI_GESTLOTS", true}});
        f().lot("L", 3, 5);
        f().lot("L", 7, 15);
        f().stocke("M", 100, 0, false, {{"TARTI_DestockManu", true}});
        f().ligne("L", "-", 10, 10, 0, 0);
        f().ligne("M", "-", 3, 0, 0, 0);
        ouvre();
        w->Destocker();
        QVERIFY(w->modeDestockage());
        for (int c : {col_mat::QteRes, col_mat::QteCons, col_mat::QteOut})
            QVERIFY(g()->column(c).hidden);
        QVERIFY(!g()->column(col_mat::Releve).hidden);
        QCOMPARE(g()->column(col_mat::Releve).header, QStringLiteral("A déstocker"));
        QCOMPARE(nombre(col_mat::Releve, 1), 10.0);
        QCOMPARE(nombre(col_mat::Releve, 2), 0.0);
        QVERIFY(g()->grid()->isLocked(col_mat::Releve, 2));
        QVERIFY(g()->grid()->isLocked(col_mat::Qte, 1));
        QCOMPARE(nombre(col_mat::QteTheo, 1), 10.0);
        QCOMPARE(w->FRM_MAT->palette().color(QPalette::Window), QColor(0, 128, 128));
        QVERIFY(!w->Cmd_Update->isEnabled());
        QVERIFY(w->Cmd_OKDestock->isVisible() && w->Cmd_AnnuleDestock->isVisible());
        QVERIFY(!w->Cmd_Destocker->isVisible() && !w->Cmd_AjoutComp->isVisible());
        QVERIFY(w->Cmd_RAZReleve->isVisible());
        QCOMPARE(w->Cmd_RAZReleve->text(), QStringLiteral("Remettre à 0 toutes les quantités relevées"));
        QCOMPARE(g()->activeCol(), col_mat::Releve);

        // Not confirmed: the mode stays, nothing written.
        f().prompts->answer(ui::Answer::Cancel);
        w->OK_Destock();
        QVERIFY(w->modeDestockage());
        QCOMPARE(f().sorties(), QStringList{});

        f().prompts->answer(ui::Answer::Ok);
        w->OK_Destock();
        QVERIFY(!w->modeDestockage());
        QCOMPARE(choix->demandes(), 1);
        // Every line's reservation is what it still needs, also the one issued by hand.
        QCOMPARE(f().lignesOF(), (QStringList{"L||10|0|10|10", "M||3|3|0|0"}));
        const QString jour = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(f().sorties(), (QStringList{"L|4|000001||" + jour, "L|6|000001||" + jour}));
        QCOMPARE(f().articlesStock().first(), QStringLiteral("L|10|0"));
        QCOMPARE(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY 1"), (QStringList{"3|1", "7|9"}));
        QVERIFY(w->CHK_OFA_PREDSTK->isChecked());
        QCOMPARE(messages(), (QStringList{"Confirmer la sortie des composants.", "Confirmer la sortie des composants."}));
        QVERIFY(w->Cmd_Update->isEnabled() && w->Cmd_Destocker->isVisible());
        QVERIFY(g()->column(col_mat::Releve).hidden && !g()->column(col_mat::QteOut).hidden);
        QCOMPARE(w->FRM_MAT->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(nombre(col_mat::QteOut, 1), 10.0);
    }

    // The order's fields typed and not saved: the issue preparation, which shows the order
    // again as stored, waits for their save or cancel.
    void destockageApresSaisie()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        w->CTX_OFA_IMPUT->setFocus();
        QTest::keyClicks(w->CTX_OFA_IMPUT, QStringLiteral("STOCK"));
        w->Destocker();
        QVERIFY(!w->modeDestockage());
        QCOMPARE(messages(), QStringList{"Enregistrez ou Annulez d'abord vos modifications."});
        QCOMPARE(w->CTX_OFA_IMPUT->text(), QStringLiteral("STOCK"));
        QVERIFY(w->Enregistrer());
        w->Destocker();
        QVERIFY(w->modeDestockage());
        QCOMPARE(messages().size(), 1);
    }

    // A quantity to issue refused as its editor lost the focus to the confirm button
    // holds the issue back: nothing asked, nothing written, the mode kept.
    void destockageRetenuParUneSaisieRefusee()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        w->Destocker();
        const QStringList lignes = f().lignesOF();
        g()->setFocus();
        fixture::taper(g(), col_mat::Releve, 1, QStringLiteral("1,2345"));
        f().prompts->answer(ui::Answer::Cancel);
        QTest::mouseClick(w->Cmd_OKDestock, Qt::LeftButton);
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.")});
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().sorties().size(), 0);
        QVERIFY(w->modeDestockage());
        QCOMPARE(nombre(col_mat::Releve, 1), 10.0);
        QVERIFY(g()->hasFocus() || g()->isAncestorOf(QApplication::focusWidget()));
    }

    // Stock short on an article that may not go below zero: issued what there is, the
    // rest still reserved, the order not marked.
    void destockageCoupe()
    {
        famille();
        f().stocke("A", -4, 6, false);
        f().ligne("A", "10", 10, 6, 4, 4);
        f().insert(f().stockPath(), QStringLiteral("TMVTS"),
                   fixture::Champs{{"TMVTS_CODART", "A"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 4.0},
                                   {"TMVTS_IMP1", "000001-10"}, {"TMVTS_DATE", QDate(2024, 3, 2)}});
        ouvre();
        w->Destocker();
        QCOMPARE(nombre(col_mat::Releve, 1), 6.0);
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Destock();
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|4|6|6"});
        QCOMPARE(f().sorties().size(), 2);
        QVERIFY(f().sorties().last().startsWith(QStringLiteral("A|2|000001-10|")));
        QCOMPARE(messages().last(), QStringLiteral("Composants non déstockés ou déstockés en partie, le pré déstockage "
                                                   "n'est pas marqué effectué :\r\nA (poste 10) : déstocké 2 sur 6"));
        QVERIFY(!w->CHK_OFA_PREDSTK->isChecked());
        QVERIFY(!w->modeDestockage());
    }

    // A return typed straight in: the caret left after the proposal by a click in the
    // cell, "-2" gives -2, as the lot grid takes it.
    void retourTapeDirectement()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 5, 5);
        ouvre();
        w->Destocker();
        QVERIFY(g()->setActiveCell(col_mat::Releve, 1));
        QTRY_VERIFY(g()->editMode());
        auto *editeur = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editeur);
        editeur->deselect();
        editeur->end(false);
        QTest::keyClicks(editeur, QStringLiteral("-2"));
        g()->commitEditor();
        QCOMPARE(nombre(col_mat::Releve, 1), -2.0);
        QCOMPARE(f().prompts->beeps(), 0);
    }

    // The tools that read the lines again (select, sort, restore) during the issue
    // preparation: each line keeps its quantity to issue, typed or proposed, and the
    // preparation its cells (the quantity to issue open, the planned one locked); the
    // confirmation issues each line what it shows.
    void outilsPendantDestockage_data()
    {
        QTest::addColumn<QList<int>>("outils"); // Op_Mat indexes, on the column given before each
        QTest::addColumn<QList<int>>("colonnes");
        QTest::addColumn<QStringList>("ordre"); // the components shown at the end, in order
        QTest::newRow("sort on the position") << QList<int>{2} << QList<int>{col_mat::Poste} << QStringList{"B", "A"};
        QTest::newRow("select, then restore")
            << QList<int>{0, 3} << QList<int>{col_mat::CodArt, col_mat::CodArt} << QStringList{"A", "B"};
        QTest::newRow("sort, then restore")
            << QList<int>{2, 3} << QList<int>{col_mat::Poste, col_mat::Poste} << QStringList{"A", "B"};
    }
    void outilsPendantDestockage()
    {
        QFETCH(QList<int>, outils);
        QFETCH(QList<int>, colonnes);
        QFETCH(QStringList, ordre);
        famille();
        f().stocke("A", 100, 5, false);
        f().stocke("B", 100, 2, false);
        f().ligne("A", "20", 5, 5, 0, 0);
        f().ligne("B", "10", 2, 2, 0, 0);
        ouvre();
        w->Destocker();
        QCOMPARE(cellule(col_mat::CodArt, 1), QStringLiteral("A"));
        tape(col_mat::Releve, 1, QStringLiteral("1"), col_mat::Releve, 2);
        for (int i = 0; i < outils.size(); ++i) {
            w->Colonne_Mat = colonnes.at(i);
            f().prompts->type(QStringLiteral("A"));
            w->Op_Mat(outils.at(i));
        }
        QVERIFY(w->modeDestockage());
        QStringList montres;
        for (int r = 1; r <= g()->grid()->rowCount(); ++r) {
            montres << cellule(col_mat::CodArt, r);
            QCOMPARE(nombre(col_mat::Releve, r), cellule(col_mat::CodArt, r) == QLatin1String("A") ? 1.0 : 2.0);
            QCOMPARE(nombre(col_mat::QteTheo, r), nombre(col_mat::Qte, r));
            QVERIFY(!g()->grid()->isLocked(col_mat::Releve, r));
            QVERIFY(g()->grid()->isLocked(col_mat::Qte, r));
        }
        QCOMPARE(montres, ordre);
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Destock();
        QStringList sorties = f().sorties();
        for (QString &s : sorties)
            s = s.section(u'|', 0, 1);
        sorties.sort();
        QCOMPARE(sorties, (QStringList{"A|1", "B|2"}));
        QCOMPARE(f().lignesOF(), (QStringList{"A|20|5|4|1|1", "B|10|2|0|2|2"}));
    }

    // A quantity to issue refused as typed (more decimals than the stock keeps), the
    // issue then asked at once: the refusal, and nothing more. Nothing is booked; the
    // preparation and the typed text wait for the correction.
    void saisieRefuseeArreteDestockage()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        w->Destocker();
        fixture::taper(g(), col_mat::Releve, 1, QStringLiteral("1,23456"));
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Destock();
        QCOMPARE(messages(),
                 QStringList{"Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu."});
        QVERIFY(w->modeDestockage());
        QCOMPARE(f().sorties(), QStringList{});
        QCOMPARE(f().lignesOF(), QStringList{"A||10|10|0|0"});
        QVERIFY(!w->CHK_OFA_PREDSTK->isChecked());
        QCOMPARE(g()->activeCol(), int(col_mat::Releve));
    }

    // Left without booking: nothing written, the grid as before.
    void annulationDestockage()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        ouvre();
        w->Destocker();
        tape(col_mat::Releve, 1, QStringLiteral("3"), col_mat::Releve, 1);
        w->RAZ_Releve();
        QCOMPARE(nombre(col_mat::Releve, 1), 0.0);
        w->Annule_Destock();
        QVERIFY(!w->modeDestockage());
        QVERIFY(!g()->changeMade());
        QVERIFY(!g()->grid()->isLocked(col_mat::Qte, 1));
        QCOMPARE(f().sorties(), QStringList{});
        QCOMPARE(messages(), QStringList{});
    }

    // A read-only user sees the lines and changes none.
    void lectureSeule()
    {
        famille();
        f().stocke("A", 100, 10, false);
        f().ligne("A", "-", 10, 10, 0, 0);
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_LANC_ORFA"), 1));
        ouvre();
        QVERIFY(!w->Cmd_AjoutComp->isEnabled());
        QVERIFY(!w->Cmd_Destocker->isEnabled());
        for (int c = 1; c <= 9; ++c)
            QVERIFY(g()->grid()->isLocked(c, 1));
        // Nor does the order's planned quantity re-evaluate its lines.
        w->CTX_OFA_Qte->setFocus();
        w->CTX_OFA_Qte->setText(QStringLiteral("20"));
        w->CTX_OFA_IMPUT->setFocus();
        QCOMPARE(nombre(col_mat::Qte, 1), 10.0);
        QVERIFY(!g()->changeMade());
        QVERIFY(!w->Enregistrer());
        QCOMPARE(f().lignesOF(), QStringList{"A||10|10|0|0"});
        QCOMPARE(messages(), QStringList{});
    }
};

QTEST_MAIN(tst_forfa_matieres)
#include "tst_forfa_matieres.moc"
