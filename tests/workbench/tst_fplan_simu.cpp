// The planning window's scheduling run driven as a planner does: the button reads the
// options frame, asks, and the grid and toolbar show the plan as the run left it; a
// cancelled run leaves an empty load, the delays it found and the earlier dates, and the
// launch offered, which then says there is nothing scheduled to launch.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "shell/marquesmenu.h"
#include "support/textespeints.h"
#include "workbench/fplan.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>

using namespace workbench;
using ui::Answer;

class tst_fplan_simu : public fixture::TestFPLAN {
    Q_OBJECT

    // "delay start end" of each row of the grid.
    QStringList lignesVues() const
    {
        QStringList lignes;
        for (int row = 1; row <= w->DBG_PLA->maxRows(); ++row)
            lignes << QStringList{w->DBG_PLA->text(col_pla::Col_DelaiComp, row),
                                  w->DBG_PLA->text(col_pla::Col_DebPrev, row),
                                  w->DBG_PLA->text(col_pla::Col_FinPrev, row)}
                          .join(u' ')
                          .trimmed();
        return lignes;
    }

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
        // P takes one bought C, of which nothing is in stock and nothing is ordered: its
        // lead time, 3 days, delays P's line. One hour of S1 makes P. The line was
        // scheduled by an earlier run.
        f().fabriques({"P"});
        f().article(QStringLiteral("C"), 0, 0, 1, {{"TARTI_TYPE", "A"}, {"TARTI_DL", 3.0}});
        f().insert(f().stockPath(), QStringLiteral("TLIEN"),
                   fixture::Champs{{"TLIEN_PERE", "P"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "C"},
                                   {"TLIEN_VARFILS", "00"}, {"TLIEN_QteUni", 1.0}, {"TLIEN_Poste", "P1"}});
        const QString plan = f().family().planPath;
        f().insert(plan, QStringLiteral("TSEC"),
                   fixture::Champs{{"TSEC_CodSec", "S1"}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 100}});
        f().insert(plan, QStringLiteral("TGAM"),
                   fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                   {"TGAM_CodSec", "S1"}, {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.0}});
        QList<fixture::Champs> jours;
        for (QDate d(2024, 1, 1); d <= QDate::currentDate().addDays(60); d = d.addDays(1))
            jours.append({{"TCAL_DATE", d}, {"TCAL_LIB", "Xxx"}, {"TCAL_TxACTIV", 1.0}});
        f().insert(plan, QStringLiteral("TCAL"), jours);
        f().ligne(QStringLiteral("P"), QStringLiteral("B0012"), 0, 2, QDate(2024, 5, 20));
        f().charge();
        f().execute(plan, QStringLiteral("UPDATE TPAR SET TPAR_Typeplan = 'O', TPAR_capa = 'F'"));
    }
    void cleanup()
    {
        termine();
        shell::Marques_Menu().effacer();
    }

    // Backward in infinite capacity: confirmed, the line ends on the last working day
    // before its delivery (1 June 2024); cancelled, the load is emptied under the earlier
    // dates (none on a line never scheduled), and the line has the delay found (3), not the
    // earlier run's (7). Whatever the answer the launch is offered; over an empty load it
    // tells so and writes nothing.
    void echelonnement_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("dejaPlanifie");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<qint64>("charge");
        QTest::newRow("confirmé") << int(Answer::Ok) << true << QStringList{"3 31/05/2024 31/05/2024"} << qint64(1);
        QTest::newRow("annulé") << int(Answer::Cancel) << true << QStringList{"3 18/05/2024 20/05/2024"} << qint64(0);
        QTest::newRow("annulé, jamais échelonné") << int(Answer::Cancel) << false << QStringList{"3"} << qint64(0);
    }
    void echelonnement()
    {
        QFETCH(int, reponse);
        QFETCH(bool, dejaPlanifie);
        QFETCH(QStringList, lignes);
        QFETCH(qint64, charge);
        f().execute(f().family().planPath, QStringLiteral("UPDATE TPLA SET TPLA_DelaiComp = 7"));
        if (!dejaPlanifie) {
            f().execute(f().family().planPath, QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = NULL, TPLA_FinPrev = NULL"));
            f().execute(f().family().planPath, QStringLiteral("DELETE FROM TPLA_DETAIL"));
        }
        ouvre();
        QVERIFY(w->Cmd_OF->isEnabled() == dejaPlanifie);
        QVERIFY(w->Cmd_Simu->isEnabled());
        w->BXO_typeplan.at(1)->setChecked(true);
        w->BXO_capa.at(1)->setChecked(true);
        f().prompts->answer(Answer(reponse));
        w->Cmd_Simu->click();
        QCOMPARE(messages(), QStringList{"Simulation de planification\ren capacité infinie au plus tard"});
        QCOMPARE(lignesVues(), lignes);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")), charge);
        QCOMPARE(w->Cmd_AnnulSimu->isEnabled(), dejaPlanifie || charge > 0);
        QVERIFY(w->Cmd_OF->isEnabled());
        QVERIFY(w->Cmd_Simu->isEnabled());
        // The options chosen are kept for the next opening, whatever the answer.
        db::Query q = f().open(f().family().planPath).query(QStringLiteral("SELECT TPAR_Typeplan, TPAR_capa FROM TPAR"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + q.value(1).toString(), QStringLiteral("AI"));
        if (charge > 0)
            return;
        f().prompts->clear();
        w->Cmd_OF->click();
        QCOMPARE(messages(), QStringList{"Le planning n'est pas échelonné : aucun OF ne peut être créé. "
                                         "Echelonnez-le avant de le lancer."});
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), qint64(1));
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TOFA")), qint64(0));
    }

    // The phases of the run as the planner sees them in the progress window, each painted
    // under the busy pointer (the counts as "N": how many show depends on the machine's
    // speed); the pointer comes back at the end, whichever way the run ends.
    void progression_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("phases");
        const QString lecture = QStringLiteral("Lecture du planning");
        const QString delais = QStringLiteral("Calcul des délais des composants : N sur N");
        const QString enregistrement = QStringLiteral("Enregistrement de l'échelonnement");
        const QString affichage = QStringLiteral("Affichage du planning");
        const QString echelonnement = QStringLiteral("Echelonnement en cours");
        QTest::newRow("confirmé") << "confirmé" << QStringList{lecture, delais, echelonnement, affichage};
        QTest::newRow("annulé") << "annulé" << QStringList{lecture, delais, enregistrement, affichage};
        QTest::newRow("composant inconnu") << "inconnu" << QStringList{lecture, delais, enregistrement, affichage};
        QTest::newRow("erreur de la base") << "erreur"
                                           << QStringList{lecture, delais, echelonnement};
    }
    void progression()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, phases);
        if (cas == "inconnu")
            f().execute(f().stockPath(), QStringLiteral("DELETE FROM TARTI WHERE TARTI_CODART = 'C'"));
        ouvre();
        if (cas == "erreur") // the routings are read once the planner has confirmed
            f().execute(f().family().planPath, QStringLiteral("ALTER TABLE TGAM RENAME TO TGAM_X"));
        w->BXO_typeplan.at(1)->setChecked(true);
        w->BXO_capa.at(1)->setChecked(true);
        f().prompts->answer(cas == "annulé" ? Answer::Cancel : Answer::Ok);
        const int delai = ui::Progress::delay();
        ui::Progress::setDelay(0);
        const fixture::TextesPeints peints([](const QWidget *x) {
            return qobject_cast<const QProgressDialog *>(x->window()) != nullptr;
        });
        w->Cmd_Simu->click();
        ui::Progress::setDelay(delai);
        QStringList vues;
        for (QString texte : peints.textes()) {
            texte.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("N"));
            if (vues.isEmpty() || vues.constLast() != texte)
                vues.append(texte);
        }
        QCOMPARE(vues, phases);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The routings are the backward scheduler's to read: its failure is told under its name.
        QCOMPARE(messages().filter(QStringLiteral("Proc. Calcul_tard : ")).size(), int(cas == "erreur"));
    }

    // A reader is offered no scheduling; called all the same, it beeps and writes nothing.
    void lectureSeule()
    {
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_PLANN_PREV"), 1));
        ouvre();
        QVERIFY(!w->Cmd_Simu->isEnabled());
        w->Simu();
        QCOMPARE(f().prompts->beeps(), 1);
        QCOMPARE(messages(), QStringList{});
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")), qint64(1));
    }
};

QTEST_MAIN(tst_fplan_simu)
#include "tst_fplan_simu.moc"
