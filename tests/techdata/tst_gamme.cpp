// Reading, checking, writing and blanking routings: a refused routing writes nothing and a
// written one replaces the stored routing of its article and index only.

#include "gammefixture.h"
#include "platform/scriptedprompts.h"
#include "techdata/gamme.h"

#include <QTest>

#include <cmath>
#include <tuple>

using namespace techdata;
using fixture::GammeFamily;

class tst_gamme : public QObject {
    Q_OBJECT

    std::unique_ptr<GammeFamily> m_family;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

private slots:
    void init()
    {
        m_family = std::make_unique<GammeFamily>();
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup()
    {
        ui::setPrompts(nullptr);
        m_family.reset();
    }

    void saveReplacesInNumberOrder()
    {
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(30), GammeFamily::ope(10), GammeFamily::ope(20, "b")}));
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 20, 30}));
        // The section is stored as typed, trimmed; the next save replaces the whole routing.
        QCOMPARE(Charge_Gamme(b.plan, "ART1", "00").at(1).codSec, QString("b"));
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(5)}));
        QCOMPARE(m_family->numeros("ART1"), QList<int>{5});
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void fieldsRoundTrip()
    {
        OperationGamme o = GammeFamily::ope(10, "B");
        o.note = "Ebavurer";
        o.dureeCycle = 0.01;
        o.joursCycle = "26";
        o.codFourn = "TRAITEUR";
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "01", {o}));
        QCOMPARE(Charge_Gamme(m_family->bases.plan, "ART1", "01"), Gamme{o});
        QVERIFY(Charge_Gamme(m_family->bases.plan, "ART1", "00").isEmpty());
    }

    // The operations that name a supplier are those of the routing with one, in number
    // order; a supplier empty or absent names none. Only the routing of that index.
    void operationsSousTraitees()
    {
        const auto &b = m_family->bases;
        QList<OperationGamme> ops{GammeFamily::ope(10), GammeFamily::ope(20), GammeFamily::ope(30), GammeFamily::ope(40)};
        ops[0].codFourn = "TRAITEUR";
        ops[2].codFourn = "TRAITEUR";
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", ops));
        QVERIFY(Enregistre_Gamme(b, "ART1", "01", {ops.at(0)}));
        b.plan.execute("UPDATE TGAM SET TGAM_CodFourn = NULL WHERE TGAM_NumOpe = 40");
        const Gamme toutes = Charge_Gamme(b.plan, "ART1", "00");
        Gamme attendues;
        for (const OperationGamme &o : toutes)
            if (!o.codFourn.trimmed().isEmpty())
                attendues.append(o);
        QCOMPARE(attendues.size(), 2);
        QCOMPARE(Operations_Sous_Traitees(b.plan, "ART1", "00"), attendues);
        QVERIFY(Operations_Sous_Traitees(b.plan, "ART2", "00").isEmpty());
    }

    // A routing under one index is one under that index only; an article without any has
    // none. As Charge_Gamme finds operations.
    void aLaGamme_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("son indice") << "ART1" << "01" << true;
        QTest::newRow("autre indice") << "ART1" << "00" << false;
        QTest::newRow("autre article") << "ART2" << "01" << false;
    }
    void aLaGamme()
    {
        QFETCH(QString, article);
        QFETCH(QString, indice);
        QFETCH(bool, attendu);
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "01", {GammeFamily::ope(10)}));
        QCOMPARE(A_La_Gamme(m_family->bases.plan, article, indice), attendu);
        QCOMPARE(A_La_Gamme(m_family->bases.plan, article, indice),
                 !Charge_Gamme(m_family->bases.plan, article, indice).isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<Gamme>("gamme");
        QTest::addColumn<QString>("message");
        const Gamme deux{GammeFamily::ope(10), GammeFamily::ope(20)};
        OperationGamme negatif = GammeFamily::ope(10);
        negatif.tmpPie = -1;
        OperationGamme fourn = GammeFamily::ope(10);
        fourn.codFourn = "INCONNU";
        QTest::newRow("no article") << "" << "00" << deux << "Saisir le code article";
        QTest::newRow("no index") << "ART1" << "" << deux << "Saisir l'indice variante";
        QTest::newRow("blank index") << "ART1" << " " << deux << "Saisir l'indice variante";
        QTest::newRow("unknown article") << "NEANT" << "00" << deux << "L'article NEANT vient d'être supprimé !!!";
        QTest::newRow("unknown article, one row")
            << "NEANT" << "00" << Gamme{GammeFamily::ope(10)} << "L'article NEANT vient d'être supprimé !!!";
        QTest::newRow("flat rate, two rows")
            << "FORF" << "00" << deux << "Un forfait ne peut comporter q'une seule ligne de main d'oeuvre";
        QTest::newRow("duplicate number") << "ART1" << "00" << Gamme{GammeFamily::ope(10), GammeFamily::ope(10)}
                                          << "Attention !! Ce n° d'opération est déjà utilisé. (10)";
        QTest::newRow("number beyond range") << "ART1" << "00" << Gamme{GammeFamily::ope(32768)}
                                             << "Le n° d'opération doit être compris entre 1 et 32767. (32768)";
        QTest::newRow("number zero") << "ART1" << "00" << Gamme{GammeFamily::ope(0)}
                                     << "Le n° d'opération doit être compris entre 1 et 32767. (0)";
        QTest::newRow("negative number") << "ART1" << "00" << Gamme{GammeFamily::ope(-10)}
                                         << "Le n° d'opération doit être compris entre 1 et 32767. (-10)";
        QTest::newRow("unknown section") << "ART1" << "00" << Gamme{GammeFamily::ope(10, "ZZ")}
                                         << "Erreur interne : La section ZZ n'existe plus !";
        QTest::newRow("negative time") << "ART1" << "00" << Gamme{negatif}
                                       << "Les temps ne peuvent pas être négatifs : opération 10";
        // Beyond what the grid's cells hold: hours and days of cycle.
        for (const auto &[nom, champ, valeur] :
             {std::tuple{"time per piece 1e308", &OperationGamme::tmpPie, 1e308},
              std::tuple{"set-up time past the cells", &OperationGamme::tmpPrep, Temps_Max + 1},
              std::tuple{"time not a number", &OperationGamme::tmpPie, std::nan("")}}) {
            OperationGamme o = GammeFamily::ope(10);
            o.*champ = valeur;
            QTest::newRow(nom) << "ART1" << "00" << Gamme{o} << "Saisie incorrecte. (10)";
        }
        OperationGamme cycle = GammeFamily::ope(10);
        cycle.dureeCycle = 100000000;
        QTest::newRow("cycle past the cells") << "ART1" << "00" << Gamme{cycle} << "Saisie incorrecte. (10)";
        QTest::newRow("unknown subcontractor") << "ART1" << "00" << Gamme{fourn}
                                               << "Sous traitant inconnu au fichier fournisseurs : INCONNU";
    }
    void refusals()
    {
        QFETCH(QString, article);
        QFETCH(QString, indice);
        QFETCH(Gamme, gamme);
        QFETCH(QString, message);
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(1)}));
        QVERIFY(!Enregistre_Gamme(b, article, indice, gamme));
        QCOMPARE(m_prompts->texts(), QStringList{message});
        QCOMPARE(m_family->numeros("ART1"), QList<int>{1}); // nothing written
    }

    void flatRateTakesOneRow()
    {
        QVERIFY(Enregistre_Gamme(m_family->bases, "FORF", "00", {GammeFamily::ope(10)}));
        QCOMPARE(m_family->numeros("FORF"), QList<int>{10});
    }

    void limitsOfTheCellsPass()
    {
        OperationGamme o = GammeFamily::ope(10);
        o.tmpPrep = Temps_Max;
        o.tmpPie = Temps_Max;
        o.dureeCycle = Cycle_Max;
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {o}));
        QCOMPARE(Charge_Gamme(m_family->bases.plan, "ART1", "00"), Gamme{o});
    }

    void rowsWithoutSectionAreSaved()
    {
        // Such rows cost nothing and print as they are; a routing that holds them saves.
        const auto &b = m_family->bases;
        const Gamme gamme{GammeFamily::ope(10), GammeFamily::ope(20, ""), GammeFamily::ope(30, " ")};
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", gamme));
        const Gamme lue = Charge_Gamme(b.plan, "ART1", "00");
        QCOMPARE(lue.size(), 3);
        QCOMPARE(lue.at(1).codSec, QString());
        QCOMPARE(lue.at(2).codSec, QString());
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", lue));
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void secondStationIsToldAndOverwritesNothing_data()
    {
        // What the other station did after both read the routing of ART1, index 00.
        QTest::addColumn<QString>("autre");
        QTest::addColumn<bool>("recharger"); // the user's answer
        QTest::newRow("label changed, reload") << "label" << true;
        QTest::newRow("label changed, keep the edits") << "label" << false;
        QTest::newRow("operation added") << "added" << true;
        QTest::newRow("routing blanked") << "blanked" << true;
    }
    void secondStationIsToldAndOverwritesNothing()
    {
        QFETCH(QString, autre);
        QFETCH(bool, recharger);
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(10), GammeFamily::ope(20)}));
        // Two stations on one family: each its own connection to the planning data base.
        BasesGamme poste2 = b;
        poste2.plan = db::Database::open(m_family->family().planPath);
        LectureGamme lecture1, lecture2;
        Gamme gamme1 = Charge_Gamme(b.plan, "ART1", "00", &lecture1);
        Gamme gamme2 = Charge_Gamme(poste2.plan, "ART1", "00", &lecture2);

        if (autre == "label")
            gamme2[0].libOpe = "Poste 2";
        else if (autre == "added")
            gamme2.append(GammeFamily::ope(30));
        if (autre == "blanked")
            Efface_Gamme(poste2.plan, "ART1", "00");
        else
            QVERIFY(Enregistre_Gamme(poste2, "ART1", "00", gamme2, &lecture2));
        const Gamme stockee = Charge_Gamme(b.plan, "ART1", "00");

        gamme1[1].libOpe = "Poste 1";
        m_prompts->answer(recharger ? ui::Answer::Yes : ui::Answer::No);
        QVERIFY(!Enregistre_Gamme(b, "ART1", "00", gamme1, &lecture1));
        QCOMPARE(m_prompts->texts(),
                 QStringList{"La gamme de l'article ART1, indice 00 a été modifiée par un autre poste depuis que vous "
                             "l'avez lue : votre saisie n'a pas été enregistrée.\rRecharger la gamme enregistrée "
                             "(votre saisie sera perdue) ?"});
        QCOMPARE(m_prompts->shown().first().buttons, ui::Buttons::YesNo);
        QCOMPARE(lecture1.recharger, recharger);
        QCOMPARE(Charge_Gamme(b.plan, "ART1", "00"), stockee);

        // Read again, the first station's edit is written.
        m_prompts->clear();
        gamme1 = Charge_Gamme(b.plan, "ART1", "00", &lecture1);
        QVERIFY(!lecture1.recharger);
        gamme1.append(GammeFamily::ope(40));
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", gamme1, &lecture1));
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void ownSavesAreNoConflict()
    {
        // The version written is the one the next save of the same station compares with;
        // the other station, which read before, is the one told.
        const auto &b = m_family->bases;
        db::Database poste2 = db::Database::open(m_family->family().planPath);
        LectureGamme lecture, lecture2;
        Charge_Gamme(poste2, "ART1", "00", &lecture2);
        Charge_Gamme(b.plan, "ART1", "00", &lecture);
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(10)}, &lecture));
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(10), GammeFamily::ope(20)}, &lecture));
        QVERIFY(m_prompts->texts().isEmpty());
        BasesGamme bases2 = b;
        bases2.plan = poste2;
        QVERIFY(!Enregistre_Gamme(bases2, "ART1", "00", {GammeFamily::ope(5)}, &lecture2));
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 20}));
    }

    void subcontractorNotCheckedWithoutPurchasing()
    {
        BasesGamme b = m_family->bases;
        b.achat = {};
        OperationGamme o = GammeFamily::ope(10);
        o.codFourn = "INCONNU";
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {o}));
    }

    void emptySaveRemovesStoredRows()
    {
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(10)}));
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {}));
        QVERIFY(m_family->numeros("ART1").isEmpty());
    }

    void failureLeavesStoredRouting()
    {
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(10), GammeFamily::ope(20)}));
        // A trigger refuses the second row written: the first must not stay behind.
        b.plan.execute("CREATE TRIGGER refus BEFORE INSERT ON TGAM WHEN NEW.TGAM_NumOpe = 40 "
                       "BEGIN SELECT RAISE(ABORT, 'refus'); END");
        QVERIFY(!Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(30), GammeFamily::ope(40)}));
        QCOMPARE(m_prompts->texts().size(), 1);
        QVERIFY(m_prompts->texts().first().startsWith("La gamme n'a pas été enregistrée : "));
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 20}));
    }

    void codesAreBound()
    {
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "FORF", "00", {GammeFamily::ope(10)}));
        const QString article = "X' OR '1'='1";
        m_family->insert(m_family->family().stockPath, "TARTI", {{"TARTI_CODART", article}, {"TARTI_TYPE", "F"}});
        QVERIFY(Enregistre_Gamme(b, article, "0'", {GammeFamily::ope(10)}));
        QCOMPARE(m_family->numeros(article, "0'"), QList<int>{10});
        QCOMPARE(Efface_Gamme(b.plan, article, "0'"), 1);
        QCOMPARE(m_family->numeros("FORF"), QList<int>{10});
    }

    void blankingKeepsOtherIndexes()
    {
        const auto &b = m_family->bases;
        QVERIFY(Enregistre_Gamme(b, "ART1", "00", {GammeFamily::ope(10)}));
        QVERIFY(Enregistre_Gamme(b, "ART1", "01", {GammeFamily::ope(10), GammeFamily::ope(20)}));
        QCOMPARE(Efface_Gamme(b.plan, "ART1", "01"), 2);
        QCOMPARE(m_family->numeros("ART1", "01"), QList<int>{});
        QCOMPARE(m_family->numeros("ART1", "00"), QList<int>{10});
    }

    void cellValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("whole") << "40" << 40.0;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("comma ends") << "2,5" << 2.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("blank first") << " 12" << 12.0;
    }
    void cellValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Valeur_Cellule(text), value);
    }
};

QTEST_GUILESS_MAIN(tst_gamme)
#include "tst_gamme.moc"
