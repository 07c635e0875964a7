// The launch of a scheduled plan: the orders with their lines, reservations and hours,
// the job lines marked, the plan lines gone; numbering, scope and the lines without an
// order; a failure at each write of a line leaves that line untouched and the earlier
// ones launched.

#include "app/stock_run.h"
#include "lancementfixture.h"
#include "requirements/import_reapp.h"
#include "shell/valeurs.h"
#include "stock/reservation.h"
#include "support/progressionnotee.h"
#include "support/verrouposte.h"

#include <QFileInfo>

#include <QTest>

using namespace requirements;

class tst_lancement : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::LancementSession> m_f;

    Resultat_Lancement lance(const Options_Lancement &options = fixture::LancementSession::options()) const
    {
        return Lance_Plan(m_f->bases(), app::Stock_Run(), options);
    }

    // A of job J0001 line 1 (component CA), B of J0002 line 2 (CB), D of J0003 line 3 (CD).
    void troisLignes(const QString &origB = QStringLiteral("I")) const
    {
        m_f->fabrique("A", {"CA*2"});
        m_f->fabrique("B", {"CB*3"});
        m_f->fabrique("D", {"CD*1"});
        m_f->charge(m_f->ligne("A", "J0001", 1, 0, 5, "I", 1), "A", {"S1@8=1.5", "S1@8=2.5", "S1@9=4"});
        m_f->charge(m_f->ligne("B", "J0002", 2, 0, 4, origB, 2), "B", {"S2@10=3"});
        m_f->charge(m_f->ligne("D", "J0003", 3, 0, 1, "I", 3), "D", {"S3@11=1"});
        for (const auto &[aff, n, art] : {std::tuple{"J0001", 1, "A"}, {"J0002", 2, "B"}, {"J0003", 3, "D"}})
            m_f->ligneAffaire(aff, n, art);
    }

private slots:
    void init() { m_f = std::make_unique<fixture::LancementSession>(); }
    void cleanup() { m_f.reset(); }

    void lancementComplet()
    {
        troisLignes("A");
        fixture::ProgressionNotee textes;
        Options_Lancement o = fixture::LancementSession::options();
        o.site = "S1";
        o.progression = &textes;
        const Resultat_Lancement r = lance(o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.ordres, 3);
        QCOMPARE(r.lignesSansHeures, 0);
        QCOMPARE(m_f->ordres(), (QStringList{"000001|A|J0001|1|5", "000002|B|J0002|2|4", "000003|D|J0003|3|1"}));
        QCOMPARE(m_f->plan("SELECT TOFA_Date, TOFA_DatDispoMat, TOFA_Varnom, TOFA_VarGam, TOFA_DebPrev, TOFA_FinPrev, "
                           "TOFA_Sec_Destin, TOFA_IDPROD, TOFA_NIV, TOFA_Site FROM TOFA WHERE TOFA_NumOF = '000001'"),
                 QStringList{"2026-06-01|2026-06-01|00|00|2026-06-08|2026-06-12|S9|ID-A|0|S1"});
        QCOMPARE(m_f->lignesOF("000001"), QStringList{"CA||10|10|0|0"});
        // Hours summed per order, section and day, under the planning operator.
        QCOMPARE(m_f->plan("SELECT THEU_NumAff, THEU_CodOpe, THEU_CodSec, THEU_Date, THEU_NbrHPlan FROM THEU "
                           "ORDER BY THEU_NumAff, THEU_Date"),
                 (QStringList{"000001|****|S1|2026-06-08|4", "000001|****|S1|2026-06-09|4",
                              "000002|****|S2|2026-06-10|3", "000003|****|S3|2026-06-11|1"}));
        // Origin "A": the product itself is reserved as well as the components.
        QCOMPARE(m_f->reserves(), (QStringList{"B|4|996", "CA|10|990", "CB|12|988", "CD|1|999"}));
        QCOMPARE(m_f->lancees(), (QStringList{"J0001|1", "J0002|2", "J0003|3"}));
        QCOMPARE(m_f->restantes(), QStringList());
        QCOMPARE(m_f->plan("SELECT COUNT(*) FROM TPLA_DETAIL"), QStringList{"0"});
        QVERIFY(textes.textes.contains(QStringLiteral("4: Création de l'OF 000002 en cours")));
        QCOMPARE(textes.textes.last(), QStringLiteral("4: 3 OF créés"));
        QCOMPARE(m_f->prompts->texts(), QStringList());
    }

    void numerotation_data()
    {
        QTest::addColumn<QStringList>("existants");
        QTest::addColumn<QString>("attendu"); // empty: the launch stops
        QTest::newRow("aucun OF") << QStringList{} << "000001";
        QTest::newRow("après 000041") << QStringList{"000007", "000041"} << "000042";
        QTest::newRow("dernier non numérique") << QStringList{"000001", "ABC"} << "000002";
        QTest::newRow("numéro suivant déjà pris") << QStringList{"000001", "000002", "00001"} << "000003";
        QTest::newRow("999999 atteint") << QStringList{"999999"} << "";
    }
    void numerotation()
    {
        QFETCH(QStringList, existants);
        QFETCH(QString, attendu);
        for (const QString &n : existants)
            m_f->ordre(n, "X", 1.0);
        m_f->fabrique("A");
        m_f->charge(m_f->ligne("A", "STOCK", 0, 0, 2), "A", {"S1@8=1"});
        fixture::ProgressionNotee progression;
        Options_Lancement o = fixture::LancementSession::options();
        o.progression = &progression;
        const Resultat_Lancement r = lance(o);
        const QStringList annonces = progression.textes.filter(QStringLiteral("4: Création de l'OF "));
        const QStringList nouveaux =
            m_f->plan("SELECT TOFA_NumOF FROM TOFA WHERE TOFA_CodArt = 'A'");
        if (attendu.isEmpty()) {
            QVERIFY(r.echec.contains("999999"));
            QVERIFY(r.echec.contains(QStringLiteral("création de l'OF")));
            QCOMPARE(nouveaux, QStringList());
            QCOMPARE(m_f->restantes().size(), 1);
        } else {
            QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
            QCOMPARE(nouveaux, QStringList{attendu});
        }
        // The progress line names the number the order gets, numbers already taken passed over.
        QCOMPARE(annonces, attendu.isEmpty()
                               ? QStringList()
                               : QStringList{QStringLiteral("4: Création de l'OF %1 en cours").arg(attendu)});
    }

    // Numbers taken out of order after the first free one: each order of the run passes over
    // those, however far the last number in key order lies.
    void numerotationDeuxOrdres_data()
    {
        QTest::addColumn<QStringList>("existants");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("suivant pris") << QStringList{"000003", "00001"} << QStringList{"000002", "000004"};
        QTest::newRow("à la suite") << QStringList{"000041"} << QStringList{"000042", "000043"};
    }
    void numerotationDeuxOrdres()
    {
        QFETCH(QStringList, existants);
        QFETCH(QStringList, attendus);
        for (const QString &n : existants)
            m_f->ordre(n, "X", 1.0);
        m_f->fabrique("A");
        m_f->charge(m_f->ligne("A", "STOCK", 0, 0, 2), "A", {"S1@8=1"});
        m_f->charge(m_f->ligne("A", "STOCK", 0, 0, 3), "A", {"S1@9=1"});
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(m_f->plan("SELECT TOFA_NumOF FROM TOFA WHERE TOFA_CodArt = 'A' ORDER BY 1"), attendus);
    }

    // Two stations launch the same plan: the second one's whole launch comes between the
    // first one's reading of the lines and one of its units of work. Each line becomes one
    // order with its lines, reservations, hours and subcontract order, whichever station
    // takes it; the shortages are requested once; the first station tells how many lines
    // the other had launched.
    void deuxPostes_data()
    {
        QTest::addColumn<int>("avant"); // the first station's unit the second one's launch precedes
        QTest::newRow("avant la première ligne") << 0;
        QTest::newRow("avant la deuxième ligne") << 1;
        QTest::newRow("avant la dernière ligne") << 2;
    }
    void deuxPostes()
    {
        QFETCH(int, avant);
        troisLignes("A");
        m_f->sousTraitance("A", "F1");
        m_f->execute(m_f->stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 2 WHERE TARTI_CODART = 'CB'"));
        Resultat_Lancement second;
        int rang = 0;
        Options_Lancement o = fixture::LancementSession::options();
        o.avantUnite = [&] {
            if (rang++ == avant)
                second = lance();
        };
        const Resultat_Lancement premier = lance(o);
        QVERIFY2(premier.echec.isEmpty(), qPrintable(premier.echec));
        QVERIFY2(second.echec.isEmpty(), qPrintable(second.echec));
        QCOMPARE(premier.ordres, avant);
        QCOMPARE(premier.dejaLancees, 3 - avant);
        QCOMPARE(second.ordres, 3 - avant);
        QCOMPARE(second.dejaLancees, 0);
        QCOMPARE(m_f->ordres(), (QStringList{"000001|A|J0001|1|5", "000002|B|J0002|2|4", "000003|D|J0003|3|1"}));
        QCOMPARE(m_f->plan("SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_QTERES FROM TOFA_MAT ORDER BY 1"),
                 (QStringList{"000001|CA|10", "000002|CB|12", "000003|CD|1"}));
        QCOMPARE(m_f->reserves(), (QStringList{"B|4|996", "CA|10|990", "CB|12|-10", "CD|1|999"}));
        QCOMPARE(m_f->plan("SELECT THEU_NumAff, THEU_CodSec, THEU_Date, THEU_NbrHPlan FROM THEU "
                           "ORDER BY THEU_NumAff, THEU_Date"),
                 (QStringList{"000001|S1|2026-06-08|4", "000001|S1|2026-06-09|4", "000002|S2|2026-06-10|3",
                              "000003|S3|2026-06-11|1"}));
        QCOMPARE(m_f->achat("SELECT TCMD_NumCmde, TCMD_DETAIL_RefFourn FROM TCMD JOIN TCMD_DETAIL "
                            "ON TCMD_DETAIL_NumCmde = TCMD_NumCmde"),
                 QStringList{"J0001-0007|A"});
        QCOMPARE(m_f->achat("SELECT TDEM_Codart, TDEM_Qte, TDEM_Emploi FROM TDEM"), QStringList{"CB|10|J0002"});
        QCOMPARE(premier.demandes + second.demandes, 1);
        QCOMPARE(m_f->lancees(), (QStringList{"J0001|1", "J0002|2", "J0003|3"}));
        QCOMPARE(m_f->restantes(), QStringList());
        QCOMPARE(m_f->prompts->texts(),
                 QStringList{QStringLiteral("%1 ligne(s) du planning avaient déjà été lancées par un autre poste.")
                                 .arg(3 - avant)});
    }

    // Another station, on a connection of its own, takes the second line out of the plan
    // once this one has read it: this one writes nothing for it (no order, reservation,
    // hours, subcontract order, request or job line), launches the others and says so.
    void lignePriseParUnAutrePoste()
    {
        troisLignes("A");
        m_f->sousTraitance("B", "F1");
        m_f->execute(m_f->stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 2 WHERE TARTI_CODART = 'CB'"));
        int rang = 0;
        Options_Lancement o = fixture::LancementSession::options();
        o.avantUnite = [&] {
            if (rang++ == 1)
                m_f->execute(m_f->family().planPath, QStringLiteral("DELETE FROM TPLA WHERE TPLA_CodArt = 'B'"));
        };
        const Resultat_Lancement r = lance(o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.ordres, 2);
        QCOMPARE(r.dejaLancees, 1);
        QCOMPARE(m_f->ordres(), (QStringList{"000001|A|J0001|1|5", "000002|D|J0003|3|1"}));
        QCOMPARE(m_f->reserves(), (QStringList{"CA|10|990", "CD|1|999"}));
        QCOMPARE(m_f->plan("SELECT DISTINCT THEU_NumAff FROM THEU ORDER BY 1"), (QStringList{"000001", "000002"}));
        QCOMPARE(m_f->achat("SELECT COUNT(*) FROM TCMD"), QStringList{"0"});
        QCOMPARE(m_f->achat("SELECT COUNT(*) FROM TDEM"), QStringList{"0"});
        QCOMPARE(m_f->lancees(), (QStringList{"J0001|1", "J0003|3"}));
        QCOMPARE(m_f->prompts->texts(),
                 QStringList{"1 ligne(s) du planning avaient déjà été lancées par un autre poste."});
    }

    // Another station, on a connection of its own, changes the second line or its load
    // once this one has read them (a scheduling run, a line typed in the grid): no order
    // is made of what the plan no longer says. The launch stops there as on a failure:
    // the first line launched, the changed one and the next left in the plan with their
    // schedule as the other station wrote it.
    void ligneChangeeParUnAutrePoste_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::addColumn<QStringList>("restantes");
        QTest::addColumn<QStringList>("charge");
        const QStringList restantes{"B|J0002|2026-06-08", "D|J0003|2026-06-08"};
        const QStringList charge{"B|S2|2026-06-10|3", "D|S3|2026-06-11|1"};
        QTest::newRow("dates") << "UPDATE TPLA SET TPLA_DebPrev = '2026-06-12' WHERE TPLA_CodArt = 'B'"
                               << QStringList{"B|J0002|2026-06-12", restantes.at(1)} << charge;
        QTest::newRow("quantité") << "UPDATE TPLA SET TPLA_Qte = 7 WHERE TPLA_CodArt = 'B'" << restantes << charge;
        QTest::newRow("charge") << "UPDATE TPLA_DETAIL SET TPLA_DETAIL_DUREE = 5 WHERE TPLA_DETAIL_CODART = 'B'"
                                << restantes << QStringList{"B|S2|2026-06-10|5", charge.at(1)};
        QTest::newRow("charge déplacée")
            << "UPDATE TPLA_DETAIL SET TPLA_DETAIL_DATE = '2026-06-11' WHERE TPLA_DETAIL_CODART = 'B'" << restantes
            << QStringList{"B|S2|2026-06-11|3", charge.at(1)};
    }
    void ligneChangeeParUnAutrePoste()
    {
        QFETCH(QString, changement);
        QFETCH(QStringList, restantes);
        QFETCH(QStringList, charge);
        troisLignes();
        int rang = 0;
        Options_Lancement o = fixture::LancementSession::options();
        o.avantUnite = [&] {
            if (rang++ == 1)
                m_f->execute(m_f->family().planPath, changement);
        };
        const Resultat_Lancement r = lance(o);
        QCOMPARE(r.echec, QStringLiteral("Lancement arrêté à la ligne de l'article B, affaire J0002, ligne d'affaire 2, "
                                         "étape : retrait de la ligne du planning\n"
                                         "La ligne ou son échelonnement ont été modifiés par un autre poste depuis leur "
                                         "lecture : relancez le lancement.\n"
                                         "Lignes lancées avant l'arrêt : 1 (OF créés : 1), elles sont enregistrées.\n"
                                         "Cette ligne et les suivantes restent au planning, sans OF."));
        QCOMPARE(r.ordres, 1);
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|J0001|1|5"});
        QCOMPARE(m_f->plan("SELECT DISTINCT THEU_NumAff FROM THEU"), QStringList{"000001"});
        QCOMPARE(m_f->lancees(), QStringList{"J0001|1"});
        QCOMPARE(m_f->restantes(), restantes);
        QCOMPARE(m_f->plan("SELECT TPLA_DETAIL_CODART, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, SUM(TPLA_DETAIL_DUREE) "
                           "FROM TPLA_DETAIL GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"),
                 charge);
    }

    // Another station writes the planning file once this one has launched its first line:
    // every later unit reads its line and load again, so that a change of a line further
    // on stops the launch when its unit comes, and a write elsewhere in the file stops
    // nothing.
    void ecritureAutrePosteApresLecture_data()
    {
        QTest::addColumn<QString>("ecriture");
        QTest::addColumn<int>("ordres");
        QTest::addColumn<QStringList>("restantes");
        QTest::newRow("ailleurs dans le fichier")
            << "INSERT INTO TPLA_DISP (TDISP_CODART, TDISP_QTE, TDISP_INIT) VALUES ('Z', 1, 0)" << 3 << QStringList();
        QTest::newRow("dernière ligne") << "UPDATE TPLA SET TPLA_Qte = 7 WHERE TPLA_CodArt = 'D'" << 2
                                        << QStringList{"D|J0003|2026-06-08"};
        QTest::newRow("charge de la dernière ligne")
            << "UPDATE TPLA_DETAIL SET TPLA_DETAIL_DUREE = 5 WHERE TPLA_DETAIL_CODART = 'D'" << 2
            << QStringList{"D|J0003|2026-06-08"};
    }
    void ecritureAutrePosteApresLecture()
    {
        QFETCH(QString, ecriture);
        QFETCH(int, ordres);
        QFETCH(QStringList, restantes);
        troisLignes();
        int rang = 0;
        Options_Lancement o = fixture::LancementSession::options();
        o.avantUnite = [&] {
            if (rang++ == 1)
                m_f->execute(m_f->family().planPath, ecriture);
        };
        const Resultat_Lancement r = lance(o);
        QCOMPARE(r.ordres, ordres);
        QCOMPARE(m_f->restantes(), restantes);
        if (restantes.isEmpty())
            QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        else
            QVERIFY2(r.echec.startsWith(QStringLiteral("Lancement arrêté à la ligne de l'article D, affaire J0003, ligne "
                                                       "d'affaire 3, étape : retrait de la ligne du planning\n")),
                     qPrintable(r.echec));
    }

    // Another station writes between two units, in separate groups: what the first unit
    // read or wrote and the second one uses (the last order number, the bill, the rules and
    // the quantities of a component) is read again, so that the second order is made of the
    // files as they then are. Without a write, both orders are as usual.
    void ecritureAutrePosteEntreDeuxUnites_data()
    {
        QTest::addColumn<bool>("stock"); // the file written: stock, else planning
        QTest::addColumn<QString>("ecriture");
        QTest::addColumn<QStringList>("numeros");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("reserves");
        const QStringList numeros{"000001", "000002"};
        QTest::newRow("aucune") << true << QString() << numeros << QStringList{"000001|10|10", "000002|8|8"}
                                << QStringList{"CA|18|982"};
        QTest::newRow("numéro pris") << false
                                     << "INSERT INTO TOFA (TOFA_NumOF, TOFA_CodArt, TOFA_Qte) VALUES ('000500', 'X', 1)"
                                     << QStringList{"000001", "000501"} << QStringList{"000001|10|10", "000501|8|8"}
                                     << QStringList{"CA|18|982"};
        QTest::newRow("nomenclature") << true << "UPDATE TLIEN SET TLIEN_QteUni = 3 WHERE TLIEN_PERE = 'A'" << numeros
                                      << QStringList{"000001|10|10", "000002|12|12"} << QStringList{"CA|22|978"};
        QTest::newRow("sortie manuelle") << true
                                         << "UPDATE TARTI SET TARTI_DestockManu = 1 WHERE TARTI_CODART = 'CA'"
                                         << numeros << QStringList{"000001|10|10", "000002|8|0"}
                                         << QStringList{"CA|10|990"};
        QTest::newRow("quantités") << true << "UPDATE TARTI SET TARTI_QTEDISP = 100 WHERE TARTI_CODART = 'CA'"
                                   << numeros << QStringList{"000001|10|10", "000002|8|8"} << QStringList{"CA|18|92"};
    }
    void ecritureAutrePosteEntreDeuxUnites()
    {
        QFETCH(bool, stock);
        QFETCH(QString, ecriture);
        QFETCH(QStringList, numeros);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, reserves);
        m_f->fabrique("A", {"CA*2"});
        m_f->charge(m_f->ligne("A", "J0001", 1, 0, 5, "I", 1), "A", {"S1@8=1"});
        m_f->charge(m_f->ligne("A", "J0002", 2, 0, 4, "I", 2), "A", {"S1@9=1"});
        m_f->ligneAffaire("J0001", 1, "A");
        m_f->ligneAffaire("J0002", 2, "A");
        int rang = 0;
        Options_Lancement o = fixture::LancementSession::options();
        o.avantUnite = [&] {
            if (rang++ == 1 && !ecriture.isEmpty())
                m_f->execute(stock ? m_f->stockPath() : m_f->family().planPath, ecriture);
        };
        const Resultat_Lancement r = lance(o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.ordres, 2);
        QCOMPARE(m_f->plan("SELECT TOFA_NumOF FROM TOFA WHERE TOFA_CodArt = 'A' ORDER BY 1"), numeros);
        QCOMPARE(m_f->plan("SELECT TOFA_MAT_NUMOF, TOFA_MAT_QTE, TOFA_MAT_QTERES FROM TOFA_MAT ORDER BY 1"), lignes);
        QCOMPARE(m_f->reserves(), reserves);
    }

    // Another station schedules the plan again once this one has launched every line it
    // could, before it clears the schedule of the lines left: that new schedule is the
    // other station's work, made on the plan without the launched lines. It is kept, and
    // this station says so; without it the schedule is cleared as usual.
    void echelonnementRefaitPendantLancement_data()
    {
        QTest::addColumn<bool>("refait");
        QTest::newRow("refait par un autre poste") << true;
        QTest::newRow("inchangé") << false;
    }
    void echelonnementRefaitPendantLancement()
    {
        QFETCH(bool, refait);
        m_f->fabrique("A", {"CA*2"});
        m_f->fabrique("B", {"CB*3"});
        m_f->charge(m_f->ligne("A", "J0001", 1, 0, 5, "I", 1), "A", {"S1@8=4"});
        const qint64 b = m_f->ligne("B", "J0002", 2, 0, 4, "I", 2); // no hours: it stays in the plan
        bool fait = false;
        db::setUnitObserver([&](db::UnitPoint p) {
            if (!refait || fait || p != db::UnitPoint::ReadsDone || m_f->ordres().isEmpty())
                return;
            fait = true;
            const QString plan = m_f->family().planPath;
            m_f->execute(plan, QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = '2026-06-09', TPLA_FinPrev = '2026-06-09'"));
            m_f->charge(b, "B", {"S2@9=3"});
        });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|J0001|1|5"});
        QCOMPARE(m_f->restantes(), QStringList{refait ? "B|J0002|2026-06-09" : "B|J0002|-"});
        QCOMPARE(m_f->plan("SELECT TPLA_DETAIL_CODART, TPLA_DETAIL_DATE, TPLA_DETAIL_DUREE FROM TPLA_DETAIL"),
                 refait ? QStringList{"B|2026-06-09|3"} : QStringList());
        QCOMPARE(m_f->prompts->texts(),
                 refait ? QStringList{"Un autre poste a refait l'échelonnement pendant le lancement : il est conservé."}
                        : QStringList());
    }

    // Replenishment lines: imputed "STOCK", no job line marked; no reservation of the
    // product unless the line was typed on a job.
    void ligneStock()
    {
        m_f->fabrique("A");
        m_f->ligneAffaire("STOCK", 0, "A");
        m_f->charge(m_f->ligne("A", "STOCK", 0, 0, 2), "A", {"S1@8=1"});
        QVERIFY(lance().echec.isEmpty());
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|STOCK|0|2"});
        QCOMPARE(m_f->lancees(), QStringList());
        QCOMPARE(m_f->reserves(), QStringList());
    }

    // A replenishment line keeps its empty destination section into its order: an empty
    // text, as the import wrote it, where the lines of jobs carry theirs or Null.
    void sectionDestinationReappro()
    {
        m_f->fabrique("A");
        m_f->execute(m_f->family().stockPath,
                     "UPDATE TARTI SET TARTI_SOUS_TYPE = 'FAB', TARTI_STKMIN = 10, TARTI_QTEDISP = 4 "
                     "WHERE TARTI_CODART = 'A'");
        const auto &b = shell::Bases;
        QVERIFY(Import_Reapp(b.Base_Plan, b.Base_Stock, 3, QDate(2026, 6, 1)).ecrit);
        QCOMPARE(m_f->plan("SELECT TPLA_Numaff, TPLA_Sec_Destin FROM TPLA"), QStringList{"STOCK|"});
        m_f->execute(m_f->family().planPath, "UPDATE TPLA SET TPLA_DebPrev = '2026-06-08', TPLA_FinPrev = '2026-06-12'");
        m_f->charge(m_f->plan("SELECT TPLA_COMPTEUR FROM TPLA").first().toLongLong(), "A", {"S1@8=1"});
        QVERIFY(lance().echec.isEmpty());
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|STOCK|0|6"});
        QCOMPARE(m_f->plan("SELECT TOFA_Sec_Destin FROM TOFA"), QStringList{""});
    }

    // "Ne lancer que les lignes visibles": only the lines of the selection; the others
    // stay, with their schedule cleared.
    void lignesVisibles_data()
    {
        QTest::addColumn<bool>("visibles");
        QTest::addColumn<QStringList>("ordres");
        QTest::addColumn<QStringList>("restantes");
        QTest::newRow("visibles seulement") << true << QStringList{"000001|B|J0002|2|4"}
                                            << QStringList{"A|J0001|-", "D|J0003|-"};
        QTest::newRow("tout lancer") << false
                                     << QStringList{"000001|A|J0001|1|5", "000002|B|J0002|2|4", "000003|D|J0003|3|1"}
                                     << QStringList{};
    }
    void lignesVisibles()
    {
        QFETCH(bool, visibles);
        QFETCH(QStringList, ordres);
        QFETCH(QStringList, restantes);
        troisLignes();
        Options_Lancement o = fixture::LancementSession::options();
        o.selection = {QStringLiteral("WHERE TPLA_CodArt = ?"), {QStringLiteral("B")}};
        if (visibles)
            o.portee = o.selection;
        QVERIFY(lance(o).echec.isEmpty());
        QCOMPARE(m_f->ordres(), ordres);
        QCOMPARE(m_f->restantes(), restantes);
        QCOMPARE(m_f->plan("SELECT COUNT(*) FROM TPLA_DETAIL"), QStringList{"0"});
    }

    // Quantity 0: deleted and its job line marked, without an order. No hours: no order,
    // the line stays and is counted. Made without an order: goes with the line it hands
    // its dates to.
    void lignesSansOF()
    {
        m_f->fabrique("A");
        m_f->fabrique("P", {}, "p");
        m_f->fabrique("Z");
        m_f->fabrique("H");
        m_f->ligneAffaire("J0001", 1, "A");
        m_f->ligneAffaire("J0002", 1, "Z");
        m_f->ligneAffaire("J0003", 1, "H");
        const qint64 a = m_f->ligne("A", "J0001", 1, 0, 5, "I", 1, 2, QDate(2026, 6, 8));
        m_f->ligne("P", "J0001", 1, 1, 5, "C", 1, 3.7, QDate(2026, 6, 4));
        m_f->charge(a, "A", {"S1@8=1"});
        m_f->ligne("Z", "J0002", 1, 0, 0, "I", 2);
        m_f->ligne("H", "J0003", 1, 0, 3, "I", 3);
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.ordres, 1);
        QCOMPARE(r.lignesSansHeures, 1);
        // A takes P's start and the larger delay, in whole days.
        QCOMPARE(m_f->plan("SELECT TOFA_CodArt, TOFA_DebPrev, TOFA_DatDispoMat FROM TOFA"),
                 QStringList{"A|2026-06-04|2026-06-04"});
        QCOMPARE(m_f->restantes(), QStringList{"H|J0003|-"});
        QCOMPARE(m_f->lancees(), (QStringList{"J0001|1", "J0002|1"}));
    }

    // Another station changes a line after this one has read the plan, just before the
    // hand-over of the lines without order is written: the plan is read again under the
    // writing's lock, so that the hand-over neither writes the line back as it was read nor
    // launches it so.
    void ligneChangeeAvantTransmission()
    {
        m_f->fabrique("A");
        m_f->fabrique("P", {}, "p");
        m_f->ligneAffaire("J0001", 1, "A");
        const qint64 a = m_f->ligne("A", "J0001", 1, 0, 5, "I", 1, 2, QDate(2026, 6, 8));
        m_f->ligne("P", "J0001", 1, 1, 5, "C", 1, 3.7, QDate(2026, 6, 4));
        m_f->charge(a, "A", {"S1@8=1"});
        bool fait = false;
        db::setUnitObserver([&](db::UnitPoint p) {
            if (fait || p != db::UnitPoint::ReadsDone)
                return;
            fait = true;
            m_f->execute(m_f->family().planPath, QStringLiteral("UPDATE TPLA SET TPLA_Qte = 7 WHERE TPLA_CodArt = 'A'"));
        });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QVERIFY(fait);
        QCOMPARE(m_f->plan("SELECT TOFA_CodArt, TOFA_Qte, TOFA_DebPrev, TOFA_DatDispoMat FROM TOFA"),
                 QStringList{"A|7|2026-06-04|2026-06-04"});
        QCOMPARE(m_f->restantes(), QStringList());
    }

    void sansBaseCommune()
    {
        troisLignes();
        QVERIFY(Lance_Plan(m_f->bases(false), app::Stock_Run(), fixture::LancementSession::options()).echec.isEmpty());
        QCOMPARE(m_f->ordres().size(), 3);
        QCOMPARE(m_f->lancees(), QStringList());
    }

    // Subcontract orders only for the lines launched, in their unit of work; without
    // purchasing, none.
    void commandesSousTraitance_data()
    {
        QTest::addColumn<bool>("achat");
        QTest::addColumn<QStringList>("commandes");
        QTest::newRow("achats configurés") << true << QStringList{"J0001-0007|F1|J0001-0007|*|A|1|80"};
        QTest::newRow("sans achats") << false << QStringList{};
    }
    void commandesSousTraitance()
    {
        QFETCH(bool, achat);
        QFETCH(QStringList, commandes);
        troisLignes();
        m_f->sousTraitance("A", "F1");
        m_f->sousTraitance("H", "F2");
        m_f->fabrique("H");
        m_f->ligne("H", "J0009", 1, 0, 3, "I", 9); // no hours: stays, and gets no order
        Options_Lancement o = fixture::LancementSession::options();
        o.selection = {QStringLiteral("WHERE TPLA_CodArt <> ?"), {QStringLiteral("D")}};
        o.portee = o.selection;
        const Resultat_Lancement r = Lance_Plan(m_f->bases(true, achat), app::Stock_Run(), o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.commandesST, int(commandes.size()));
        QCOMPARE(m_f->achat("SELECT TCMD_NumCmde, TCMD_CodFourn, TCMD_DETAIL_NumCmde, TCMD_DETAIL_CodArt, "
                            "TCMD_TYPCMDE, TCMD_DETAIL_Qte, TCMD_DETAIL_PRIXUNIT FROM TCMD JOIN TCMD_DETAIL "
                            "ON TCMD_DETAIL_NumCmde = TCMD_NumCmde ORDER BY 1"),
                 commandes);
    }

    // A supplier, a section or the year's counter missing: the line stops with its order
    // and subcontract orders undone. An article deleted meanwhile stops it too.
    void arretSurLigne_data()
    {
        QTest::addColumn<QString>("manque");
        QTest::addColumn<QString>("message");
        QTest::newRow("fournisseur") << "fournisseur"
                                     << "commandes de sous-traitance\nLe fournisseur F9 n'existe plus !!!";
        QTest::newRow("section") << "section" << "commandes de sous-traitance\nLa section ST n'existe plus !!!";
        QTest::newRow("compteur") << "compteur"
                                  << "commandes de sous-traitance\nN° de séquence non défini pour l'année 2026";
        QTest::newRow("article") << "article" << "lecture de l'article\nL'article B n'existe plus !";
    }
    void arretSurLigne()
    {
        QFETCH(QString, manque);
        QFETCH(QString, message);
        troisLignes();
        m_f->sousTraitance("B", "F9", manque != "fournisseur");
        const demo::Family &f = m_f->family();
        if (manque == "section")
            m_f->execute(f.planPath, QStringLiteral("DELETE FROM TSEC WHERE TSEC_CodSec = 'ST'"));
        if (manque == "compteur")
            m_f->execute(f.achatPath, QStringLiteral("DELETE FROM TSEQ"));
        if (manque == "article")
            m_f->execute(f.stockPath, QStringLiteral("DELETE FROM TARTI WHERE TARTI_CODART = 'B'"));
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.contains(QStringLiteral("étape : ") + message), qPrintable(r.echec));
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|J0001|1|5"});
        QCOMPARE(m_f->achat("SELECT COUNT(*) FROM TCMD"), QStringList{"0"});
        QCOMPARE(m_f->restantes().size(), 2);
    }

    // A line whose quantity no order may hold stops the launch there, as a failure does:
    // no order of it, nothing reserved for it, the line left in the plan.
    void quantiteRefusee_data()
    {
        QTest::addColumn<double>("qte");
        QTest::newRow("negative") << -5.0;
        QTest::newRow("a typing slip") << 999999999999999.0;
        QTest::newRow("five decimals") << 1.00001;
    }
    void quantiteRefusee()
    {
        QFETCH(double, qte);
        const QString texte = shell::Texte_Nombre(qte);
        troisLignes();
        m_f->execute(m_f->family().planPath, QStringLiteral("UPDATE TPLA SET TPLA_Qte = ? WHERE TPLA_CodArt = 'B'"),
                     {qte});
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.contains(QStringLiteral("étape : création de l'OF\nQuantité incorrecte pour un OF : ") + texte
                                  + QStringLiteral(" (0 ou plus, moins d'un milliard, quatre décimales au plus).")),
                 qPrintable(r.echec));
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|J0001|1|5"});
        QCOMPARE(m_f->reserves(), QStringList{"CA|10|990"});
        QCOMPARE(m_f->restantes().size(), 2);
    }

    // A quantity computed in binary (an explosion's link of 0.1 for 3 parents, a sum of
    // grouped lines) carries a trace beyond its decimals: it is the decimal quantity, and
    // its order holds that one.
    void quantiteCalculee_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<double>("attendue");
        QTest::newRow("0.1 * 3") << 0.1 * 3 << 0.3;
        QTest::newRow("0.7 * 3") << 0.7 * 3 << 2.1;
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3;
        QTest::newRow("1.15 * 3") << 1.15 * 3 << 3.45;
        QTest::newRow("0.0001 * 3") << 0.0001 * 3 << 0.0003;
    }
    void quantiteCalculee()
    {
        QFETCH(double, qte);
        QFETCH(double, attendue);
        QVERIFY(qte != attendue);
        troisLignes();
        m_f->execute(m_f->family().planPath, QStringLiteral("UPDATE TPLA SET TPLA_Qte = ? WHERE TPLA_CodArt = 'B'"),
                     {qte});
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.ordres, 3);
        QCOMPARE(m_f->lignesDe(m_f->family().planPath,
                               QStringLiteral("SELECT COUNT(*) FROM TOFA WHERE TOFA_CodArt = 'B' AND TOFA_Qte = ?"),
                               {attendue}),
                 QStringList{"1"});
        QCOMPARE(m_f->restantes(), QStringList{});
    }

    // The shortages of the selection become purchase requests before the orders, unless
    // reservations are made by hand.
    void demandesStock_data()
    {
        QTest::addColumn<bool>("reservManu");
        QTest::addColumn<int>("demandes");
        QTest::newRow("réservations automatiques") << false << 1;
        QTest::newRow("réservations manuelles") << true << 0;
    }
    void demandesStock()
    {
        QFETCH(bool, reservManu);
        QFETCH(int, demandes);
        troisLignes();
        m_f->execute(m_f->stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 2 WHERE TARTI_CODART = 'CB'"));
        Options_Lancement o = fixture::LancementSession::options();
        o.reservManu = reservManu;
        const Resultat_Lancement r = lance(o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.demandes, demandes);
        QCOMPARE(m_f->achat("SELECT COUNT(*) FROM TDEM"), QStringList{QString::number(demandes)});
        QCOMPARE(r.ordres, 3);
    }

    // The texts of the progress frame in the order of the work: the preparation, each
    // order's number, the requests under way, then the counts of subcontract orders (made
    // with the orders), of purchase requests (written with the last group of orders, for
    // the lines taken only: all are written once the counts are told) and of orders. A stop
    // on a line counts what was made before it.
    void progression_data()
    {
        QTest::addColumn<bool>("arret");
        QTest::addColumn<QStringList>("textes");
        // Only the step under way says "en cours": the subcontract orders and the requests
        // are not told before the orders are made.
        const QStringList debut{"4: Préparation des OF | 0", "4: Création de l'OF 000001 en cours | 0"};
        const QString da = QStringLiteral("3: Création des DA pour le stock en cours | 0");
        QTest::newRow("lancement complet")
            << false
            << debut + QStringList{"4: Création de l'OF 000002 en cours | 0", "4: Création de l'OF 000003 en cours | 0",
                                   da, "2: 1 Commandes de sous traitance créées | 1",
                                   "3: 1 DA pour le stock créées | 1", "4: 3 OF créés | 1"};
        QTest::newRow("arrêt à la deuxième ligne")
            << true
            << debut + QStringList{da, "2: 1 Commandes de sous traitance créées | 0",
                                   "3: 0 DA pour le stock créées | 0", "4: 1 OF créés | 0"};
    }
    void progression()
    {
        const QString da = QStringLiteral("3: Création des DA pour le stock en cours | 0");
        QFETCH(bool, arret);
        QFETCH(QStringList, textes);
        troisLignes();
        m_f->sousTraitance("A", "F1");
        m_f->execute(m_f->stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 2 WHERE TARTI_CODART = 'CB'"));
        if (arret)
            m_f->execute(m_f->stockPath(), QStringLiteral("DELETE FROM TARTI WHERE TARTI_CODART = 'B'"));
        fixture::ProgressionNotee progression([this] { return m_f->achat("SELECT COUNT(*) FROM TDEM").join(u','); });
        Options_Lancement o = fixture::LancementSession::options();
        o.progression = &progression;
        const Resultat_Lancement r = lance(o);
        QCOMPARE(r.echec.isEmpty(), !arret);
        QCOMPARE(progression.textes, textes);
        // Inside a unit of work only an order's number and the requests, which go with the
        // last group: texts that the frame paints without letting the event loop run.
        QCOMPARE(progression.dansUneUnite,
                 progression.textes.filter(QStringLiteral("4: Création de l'OF ")) + QStringList{da});
    }

    // A failure at any write of the second line: the first is launched, the second is
    // untouched, the third not reached; the message names the line and the step.
    void echecInjecte_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("declencheur");
        QTest::addColumn<QString>("etape");
        const QString avant = QStringLiteral("CREATE TRIGGER panne BEFORE ");
        // Worded as a failure of the engine (a key taken), not as a refusal by a rule of the
        // stock, which leaves a component unreserved and the launch going on.
        const QString fin = QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'panne injectée : UNIQUE'); END");
        QTest::newRow("réservation du produit")
            << "stock" << avant + "UPDATE ON TARTI WHEN NEW.TARTI_CODART = 'B'" + fin << "réservation du produit";
        QTest::newRow("OF") << "plan" << avant + "INSERT ON TOFA WHEN NEW.TOFA_CodArt = 'B'" + fin << "création de l'OF";
        QTest::newRow("ligne de matière")
            << "plan" << avant + "INSERT ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'CB'" + fin << "lignes de matière";
        QTest::newRow("réservation d'un composant")
            << "stock" << avant + "UPDATE ON TARTI WHEN NEW.TARTI_CODART = 'CB'" + fin << "lignes de matière";
        QTest::newRow("heures") << "plan" << avant + "INSERT ON THEU WHEN NEW.THEU_CodSec = 'S2'" + fin
                                << "heures planifiées";
        QTest::newRow("ligne d'affaire")
            << "commune" << avant + "UPDATE ON TAFS_DETAIL WHEN NEW.TAFS_DETAIL_NUMAFF = 'J0002'" + fin
            << "retrait de la ligne du planning";
        QTest::newRow("charge") << "plan" << avant + "DELETE ON TPLA_DETAIL WHEN OLD.TPLA_DETAIL_CODART = 'B'" + fin
                                << "retrait de la ligne du planning";
        QTest::newRow("ligne du plan") << "plan" << avant + "DELETE ON TPLA WHEN OLD.TPLA_CodArt = 'B'" + fin
                                       << "retrait de la ligne du planning";
    }
    void echecInjecte()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, declencheur);
        QFETCH(QString, etape);
        troisLignes("A");
        const demo::Family &f = m_f->family();
        m_f->execute(fichier == "stock" ? f.stockPath : fichier == "commune" ? f.communePath : f.planPath, declencheur);
        const Resultat_Lancement r = lance();
        QVERIFY(r.echec.contains("panne injectée"));
        QVERIFY2(r.echec.contains(QStringLiteral("étape : ") + etape), qPrintable(r.echec));
        QVERIFY(r.echec.contains(QStringLiteral("l'article B, affaire J0002, ligne d'affaire 2")));
        QCOMPARE(r.ordres, 1);
        QCOMPARE(m_f->ordres(), QStringList{"000001|A|J0001|1|5"});
        QCOMPARE(m_f->plan("SELECT COUNT(*) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF <> '000001'"), QStringList{"0"});
        QCOMPARE(m_f->plan("SELECT DISTINCT THEU_NumAff FROM THEU"), QStringList{"000001"});
        QCOMPARE(m_f->reserves(), QStringList{"CA|10|990"});
        QCOMPARE(m_f->lancees(), QStringList{"J0001|1"});
        // The failing line and the next keep their lines and schedule.
        QCOMPARE(m_f->restantes(), (QStringList{"B|J0002|2026-06-08", "D|J0003|2026-06-08"}));
        QCOMPARE(m_f->plan("SELECT TPLA_DETAIL_CODART, COUNT(*) FROM TPLA_DETAIL GROUP BY 1 ORDER BY 1"),
                 (QStringList{"B|1", "D|1"}));
        QCOMPARE(m_f->prompts->texts(), QStringList());
    }

    // A launch of many lines costs a few commits of the shared files, each a dozen syncs,
    // not one per line: its lines run in groups, each line a save point of its group.
    void commitsParLigne()
    {
        constexpr int Lignes = 40;
        m_f->fabrique("A", {"CA*1"});
        for (int n = 1; n <= Lignes; ++n) {
            m_f->charge(m_f->ligne("A", "J0001", n, 0, 1, "I", n), "A", {"S1@8=1"});
            m_f->ligneAffaire("J0001", n, "A");
        }
        int commits = 0;
        db::setUnitObserver([&](db::UnitPoint p) { commits += p == db::UnitPoint::BeforeCommit; });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QCOMPARE(r.ordres, Lignes);
        QCOMPARE(m_f->restantes(), QStringList());
        QVERIFY2(commits * 5 <= Lignes, qPrintable(QStringLiteral("%1 commits pour %2 lignes").arg(commits).arg(Lignes)));
    }

    // A need of four decimals is reserved at the stock's three, once: the material line
    // holds what the article took, free and reserved still add up to the stock, and the
    // release of the line gives back exactly what was reserved.
    void reservationArrondie_data()
    {
        QTest::addColumn<double>("qteUni"); // of the component, for 5 of the article
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<QString>("libre");
        QTest::newRow("0,1235") << 0.0247 << "0.124" << "999.876";
        QTest::newRow("0,0005") << 0.0001 << "0.001" << "999.999";
        QTest::newRow("62,8815") << 12.5763 << "62.882" << "937.118";
        QTest::newRow("62,8816") << 12.57632 << "62.882" << "937.118";
        QTest::newRow("0,0004") << 0.00008 << "-" << "1000";
    }
    void reservationArrondie()
    {
        QFETCH(double, qteUni);
        QFETCH(QString, reserve);
        QFETCH(QString, libre);
        m_f->fabrique("A", {QStringLiteral("CA*%1").arg(qteUni, 0, 'f', 5)});
        m_f->charge(m_f->ligne("A", "J0001", 1, 0, 5), "A", {"S1@8=1"});
        QVERIFY(lance().echec.isEmpty());
        const QString article = QStringLiteral("SELECT TARTI_QTERES, TARTI_QTEDISP FROM TARTI WHERE TARTI_CODART = 'CA'");
        QCOMPARE(m_f->rangees(m_f->stockPath(), article),
                 QStringList{(reserve == "-" ? QStringLiteral("0") : reserve) + u'|' + libre});
        const QStringList ligne = m_f->plan("SELECT TOFA_MAT_QTERES FROM TOFA_MAT");
        QCOMPARE(ligne, QStringList{reserve == "-" ? QStringLiteral("0") : reserve});
        db::Value rendue(-ligne.first().toDouble());
        double l = 0, r = 0;
        QVERIFY(stock::ST_res0(app::Stock_Run(), "CA", rendue, l, r));
        QCOMPARE(m_f->rangees(m_f->stockPath(), article), QStringList{"0|1000"});
    }

    // A full disk stops the line at its order: the engine's message stands on lines of its
    // own between the line's and those telling what the files hold: the lines launched
    // before it, written, counted; this one and the next left in the plan. The file full
    // is named, and "nothing was saved" is said only when nothing was.
    void disquePlein_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QStringList>("ordres");
        QTest::newRow("première ligne") << "A" << "Lignes lancées avant l'arrêt : aucune." << QStringList();
        QTest::newRow("deuxième ligne") << "B" << "Lignes lancées avant l'arrêt : 1 (OF créés : 1), elles sont enregistrées."
                                        << QStringList{"000001|A|J0001|1|5"};
    }
    void disquePlein()
    {
        QFETCH(QString, article);
        QFETCH(QString, avant);
        QFETCH(QStringList, ordres);
        troisLignes();
        const QString planPath = m_f->family().planPath;
        m_f->execute(planPath, QStringLiteral("CREATE TABLE T_REMPLI (x BLOB)"));
        m_f->execute(planPath, QStringLiteral("CREATE TRIGGER remplit AFTER INSERT ON TOFA WHEN NEW.TOFA_CodArt = '%1' "
                                              "BEGIN INSERT INTO T_REMPLI VALUES (zeroblob(262144)); END")
                                   .arg(article));
        const db::Database &plan = shell::Bases.Base_Plan;
        plan.execute(QStringLiteral("PRAGMA max_page_count = %1")
                         .arg(plan.scalar(QStringLiteral("PRAGMA page_count")).toLong() + 2));
        const Resultat_Lancement r = lance();
        const QStringList lignes = r.echec.split(u'\n');
        QCOMPARE(lignes.size(), 5);
        QCOMPARE(lignes.first(), QStringLiteral("Lancement arrêté à la ligne de l'article %1, affaire J000%2, "
                                                "ligne d'affaire %2, étape : création de l'OF")
                                     .arg(article)
                                     .arg(article == "A" ? 1 : 2));
        QCOMPARE(lignes.at(1), QStringLiteral("Le disque de la base de données %1 est plein. Libérez de la place sur "
                                              "le disque, puis recommencez.")
                                   .arg(QFileInfo(planPath).absoluteFilePath()));
        QVERIFY2(lignes.at(2).startsWith(QStringLiteral("(Détail : ")), qPrintable(lignes.at(2)));
        QCOMPARE(lignes.at(3), avant);
        QCOMPARE(lignes.last(), QStringLiteral("Cette ligne et les suivantes restent au planning, sans OF."));
        QCOMPARE(r.ordres, int(ordres.size()));
        QCOMPARE(m_f->ordres(), ordres);
        QCOMPARE(m_f->restantes().size(), 3 - ordres.size());
    }

    // Another station holds a file of the family beyond the wait: the launch stops at the
    // first group refused, with one message naming that file and telling the lines
    // launched before; it does not wait again for the purchase requests, which it says
    // are not made. The planning file or the stock one, held for writing before the first
    // line or after it.
    void fichierOccupe_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("apres"); // lines launched before the lock is taken
        QTest::newRow("stock après une ligne") << "stock" << 1;
        QTest::newRow("planning d'emblée") << "plan" << 0;
    }
    void fichierOccupe()
    {
        QFETCH(QString, fichier);
        QFETCH(int, apres);
        troisLignes();
        m_f->execute(m_f->stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 2 WHERE TARTI_CODART = 'CA'"));
        const QString chemin = QFileInfo(fichier == "stock" ? m_f->stockPath() : m_f->family().planPath).absoluteFilePath();
        std::unique_ptr<fixture::Verrou_Poste> verrou;
        int unites = 0;
        Options_Lancement o = fixture::LancementSession::options();
        o.avantUnite = [&] {
            if (unites++ == apres)
                verrou = std::make_unique<fixture::Verrou_Poste>(chemin, fixture::Verrou_Poste::Sorte::Ecriture);
        };
        const Resultat_Lancement r = lance(o);
        QVERIFY(verrou && verrou->tenu());
        verrou.reset();
        const QStringList lignes = r.echec.split(u'\n');
        QVERIFY2(lignes.size() >= 4, qPrintable(r.echec));
        QCOMPARE(lignes.first(), QStringLiteral("Lancement arrêté."));
        QCOMPARE(lignes.at(1), QStringLiteral("La base de données %1 est occupée par un autre poste. Réessayez dans un "
                                              "instant.")
                                   .arg(chemin));
        QVERIFY2(lignes.at(2).startsWith(QStringLiteral("(Détail : ")), qPrintable(lignes.at(2)));
        const QStringList attendues = apres == 0
                                          ? QStringList{"Lignes lancées avant l'arrêt : aucune.",
                                                        "Les lignes suivantes restent au planning, sans OF."}
                                          : QStringList{"Lignes lancées avant l'arrêt : 1 (OF créés : 1), elles "
                                                        "sont enregistrées.",
                                                        "Les lignes suivantes restent au planning, sans OF.",
                                                        "Les demandes d'achat des lignes lancées n'ont pas été "
                                                        "créées."};
        QCOMPARE(lignes.mid(3), attendues);
        QCOMPARE(r.ordres, apres);
        QCOMPARE(m_f->ordres().size(), apres);
        QCOMPARE(m_f->restantes().size(), 3 - apres);
        QCOMPARE(m_f->achat("SELECT COUNT(*) FROM TDEM"), QStringList{"0"});
        // The stop is the one message: no other box, no second wait for the requests.
        QCOMPARE(m_f->prompts->texts(), QStringList());
    }

    // A bill that loops stops the line's material step with its own message.
    void nomenclatureBouclante()
    {
        m_f->fabrique("A");
        m_f->articles({"K:F:p", "K2:F:p"});
        m_f->liens({"A>K*1", "K>K2*1", "K2>K*1"});
        m_f->charge(m_f->ligne("A", "J0001", 1, 0, 1), "A", {"S1@8=1"});
        const Resultat_Lancement r = lance();
        QVERIFY2(r.echec.contains("Attention, nomenclature bouclante entre "), qPrintable(r.echec));
        QVERIFY(r.echec.contains(QStringLiteral("étape : lignes de matière")));
        QCOMPARE(m_f->ordres(), QStringList());
    }
    // Another station changes, after the routing check and before the launch reads the
    // plan, what the check decided from: the routing of a line checked deleted, or the
    // flag "made without an order" of an article whose line the check let through
    // without a routing taken off. No order is made without a routing: the launch stops
    // at that line, left in the plan, the change told.
    void controleChangeParUnAutrePoste_data()
    {
        QTest::addColumn<bool>("sansOF"); // P made without an order, at level 1 under A
        QTest::addColumn<QString>("changement");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("ordres");
        QTest::newRow("gamme supprimée")
            << false << "DELETE FROM TGAM WHERE TGAM_CodArt = 'B'" << "plan"
            << "Lancement arrêté à la ligne de l'article B, affaire J0002, ligne d'affaire 2, étape : lecture des "
               "articles\nL'article B variante 00 n'a plus de gamme.\n"
            << QStringList{"000001|A|J0001|1|5"};
        QTest::newRow("n'est plus sans OF")
            << true << "UPDATE TARTI SET TARTI_PasdOF = 0 WHERE TARTI_CODART = 'P'" << "stock"
            << "Lancement arrêté à la ligne de l'article P, affaire J0001, ligne d'affaire 1, étape : lecture des "
               "articles\nL'article P n'est plus fabriqué sans OF.\n"
            << QStringList{};
    }
    void controleChangeParUnAutrePoste()
    {
        QFETCH(bool, sansOF);
        QFETCH(QString, changement);
        QFETCH(QString, fichier);
        QFETCH(QString, message);
        QFETCH(QStringList, ordres);
        troisLignes();
        QList<Ligne_Controlee> lignes{{"A", "00", 0}, {"B", "00", 0}, {"D", "00", 0}};
        if (sansOF) {
            m_f->articles({"P:F:p"});
            m_f->charge(m_f->ligne("P", "J0001", 1, 1, 5), "P", {"S1@8=1"});
            lignes.append({"P", "00", 1});
        }
        Resultat_Controle c = Controle_Gammes(m_f->bases(), lignes, sansOF);
        QCOMPARE(c.rang, -1);
        m_f->execute(fichier == u"plan" ? m_f->family().planPath : m_f->stockPath(), changement);
        Options_Lancement o = fixture::LancementSession::options();
        o.controle = std::move(c.lu);
        const Resultat_Lancement r = lance(o);
        QVERIFY2(r.echec.startsWith(message), qPrintable(r.echec));
        QVERIFY2(r.echec.contains("relancez le lancement."), qPrintable(r.echec));
        QCOMPARE(m_f->ordres(), ordres);
        QCOMPARE(m_f->restantes().size(), 3 + int(sansOF) - int(ordres.size()));
    }

    void controleGammes_data()
    {
        QTest::addColumn<bool>("sansGamme");
        QTest::addColumn<int>("rang");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("contrôlées") << false << 2
                                    << QStringList{"L'article GONE n'existe plus !",
                                                   "Pas de gamme pour l'article N variante 00"};
        QTest::newRow("sans gamme acceptés") << true << 3
                                             << QStringList{"L'article R est un besoin direct, il doit avoir une gamme !"};
    }
    void controleGammes()
    {
        QFETCH(bool, sansGamme);
        QFETCH(int, rang);
        QFETCH(QStringList, messages);
        m_f->fabrique("A");
        m_f->articles({"N:F", "R:F", "P:F:p"});
        const QList<Ligne_Controlee> lignes{{"A", "00", 0}, {"GONE", "00", 1}, {"N", "00", 1}, {"R", "00", 0},
                                            {"P", "00", 1}};
        const Resultat_Controle r = Controle_Gammes(m_f->bases(), lignes, sansGamme);
        QCOMPARE(r.rang, rang);
        QCOMPARE(m_f->prompts->texts() << r.message, messages);
    }
};

QTEST_MAIN(tst_lancement)
#include "tst_lancement.moc"
