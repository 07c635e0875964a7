// The planning window's launch driven as a planner does: the refusals before anything is
// written, the routing check that points at its row, and a launch that shows its progress
// in a modal frame and leaves the plan emptied of the lines launched, and the view left by a
// launch under a selection.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "shell/etat.h"
#include "shell/marquesmenu.h"
#include "support/pendanttravail.h"
#include "support/textespeints.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace workbench;

class tst_fplan_lance : public fixture::TestFPLAN {
    Q_OBJECT

    // A scheduled direct need of P, with a routing unless said otherwise.
    void planifie(bool gamme = true)
    {
        f().fabriques({"P"});
        f().ligne("P", "A0001", 0, 3, QDate(2026, 6, 12), 1);
        if (gamme)
            f().insert(f().family().planPath, QStringLiteral("TGAM"),
                       fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                       {"TGAM_CodSec", "S1"}});
        f().insert(f().family().planPath, QStringLiteral("TPLA_DETAIL"),
                   fixture::Champs{{"TPLA_DETAIL_NUMLIG", 1}, {"TPLA_DETAIL_CODART", "P"}, {"TPLA_DETAIL_CODSEC", "S1"},
                                   {"TPLA_DETAIL_DATE", QDate(2026, 6, 10)}, {"TPLA_DETAIL_DUREE", 2.0}});
    }
    QStringList progression() const
    {
        return {w->Frm_CREOF->CTX_CREOF1->text(), w->Frm_CREOF->CTX_CREOF2->text(), w->Frm_CREOF->CTX_CREOF3->text(),
                w->Frm_CREOF->CTX_CreOF4->text()};
    }

    // The lines in the grid; the blank row that the grid offers for typing is none.
    QStringList articlesVus() const
    {
        QStringList codes;
        const int n = w->DBG_PLA->maxRows();
        for (int r = 1; r <= n; ++r)
            if (r < n || !w->DBG_PLA->grid()->isNewRow(r) || !w->DBG_PLA->grid()->rowIsEmpty(r))
                codes << w->DBG_PLA->text(col_pla::Col_CodArt, r);
        return codes;
    }
    // The plan's commands that are enabled, by their names.
    QStringList actives() const
    {
        QStringList noms;
        const QList<QWidget *> commandes = {w->Cmd_Import, w->Cmd_Vider, w->Cmd_AddInduit, w->Cmd_Efface_Induits,
                                            w->Cmd_Simu, w->Cmd_AnnulSimu, w->Cmd_OF, w->Cmd_Charges, w->Cmd_Manque,
                                            w->Cmd_Reaffich, w->CHK_REGR_AFS, w->CHK_REGR_PRIOR};
        for (QWidget *b : commandes)
            if (b->isEnabled())
                noms << b->objectName();
        return noms;
    }

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
        // The shortages have their own tests; here the launch goes straight to the orders.
        shell::Parametres.Par_ReservManu = true;
    }
    void cleanup()
    {
        termine();
        shell::Marques_Menu().effacer();
    }

    // What a launch may write, line by line.
    QStringList ecrits()
    {
        QStringList e;
        for (const char *sql : {"SELECT COUNT(*) FROM TOFA", "SELECT COUNT(*) FROM TOFA_MAT", "SELECT COUNT(*) FROM THEU",
                                "SELECT COUNT(*) FROM TPLA", "SELECT COUNT(*) FROM TPLA WHERE TPLA_FinPrev IS NOT NULL",
                                "SELECT COUNT(*) FROM TPLA_DETAIL"})
            e.append(QString::number(f().compte(QString::fromLatin1(sql))));
        return e;
    }

    // A launch refused, declined or stopped by its check writes nothing, leaves no frame
    // and leaves the window ready for the next one.
    void refus_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("sans échelonnement")
            << "sans charge"
            << QStringList{"Le planning n'est pas échelonné : aucun OF ne peut être créé. Echelonnez-le avant de le lancer."};
        QTest::newRow("confirmation non") << "non" << QStringList{"Confirmation de lancement du planning simulé"};
        QTest::newRow("sélection, visibles seulement")
            << "sélection" << QStringList{"Confirmation de lancement du planning simulé\r (lignes visibles seulement) "};
        QTest::newRow("sélection, tout lancer, confirmation non")
            << "sélection tout"
            << QStringList{"Confirmation de lancement du planning simulé\rATTENTION : Même les lignes cachées vont être lancées"};
        QTest::newRow("sélection sans ligne, visibles seulement")
            << "sélection vide" << QStringList{"Aucune ligne visible à l'écran : rien n'est lancé."};
        QTest::newRow("gamme manquante")
            << "sans gamme"
            << QStringList{"Confirmation de lancement du planning simulé",
                           "L'article P est un besoin direct, il doit avoir une gamme !"};
    }
    void refus()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, attendus);
        planifie(cas != "sans gamme");
        if (cas == "sans charge")
            f().execute(f().family().planPath, QStringLiteral("DELETE FROM TPLA_DETAIL"));
        ouvre();
        if (cas.startsWith("sélection")) {
            w->CTX_SEL_DEBART->setText(cas == "sélection vide" ? QStringLiteral("Z") : QStringLiteral("P"));
            w->Reaffich();
            w->BXO_LANCVIS.at(cas == "sélection tout" ? 1 : 0)->setChecked(true);
        }
        const QStringList avant = ecrits();
        f().prompts->answer(cas == "sans gamme" ? ui::Answer::Yes : ui::Answer::No);
        w->Lance_OF();
        QCOMPARE(messages(), attendus);
        QVERIFY(w->Frm_CREOF->isHidden());
        QVERIFY(!w->Frm_CREOF->enCours());
        QCOMPARE(ecrits(), avant);
        QCOMPARE(avant.at(3), QStringLiteral("1"));
    }

    void siteExige()
    {
        termine();
        m_family = std::make_unique<fixture::PlanFixture>();
        m_etat.emplace(*m_family);
        QVERIFY(f().ouvre(3, false, false, 2));
        shell::Parametres.Par_ReservManu = true;
        planifie();
        ouvre();
        w->Lance_OF();
        QCOMPARE(messages(), QStringList{"Vous devez choisir un site"});
        w->DBC_SITE->setCurrentIndex(1);
        w->Lance_OF();
        QTRY_VERIFY(w->Frm_CREOF->Cmd_creOF->isEnabled());
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TOFA WHERE TOFA_Site = 'S2'"), 1);
    }

    // A direct need without routing: told, its article cell red and the row active.
    void gammeManquante()
    {
        planifie(false);
        ouvre();
        w->Lance_OF();
        QCOMPARE(messages(), (QStringList{"Confirmation de lancement du planning simulé",
                                          "L'article P est un besoin direct, il doit avoir une gamme !"}));
        QVERIFY(w->Frm_CREOF->isHidden());
        QCOMPARE(w->DBG_PLA->activeRow(), 1);
        QCOMPARE(w->DBG_PLA->grid()->backColor(col_pla::Col_CodArt, 1), QColor(255, 0, 0));
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TOFA"), 0);
    }

    // The job filter hides the rows of the other jobs, which the launch takes all the same:
    // their routings are checked too, and a direct need without one is shown again, red
    // and active, with nothing launched, even beyond the rows the grid reads first.
    void gammeManquanteCachee_data()
    {
        QTest::addColumn<int>("lignesP"); // lines of the job kept by the filter
        QTest::newRow("une ligne") << 1;
        QTest::newRow("au-delà des premières lues") << 70;
    }
    void gammeManquanteCachee()
    {
        QFETCH(int, lignesP);
        planifie();
        for (int i = 1; i < lignesP; ++i)
            f().ligne("P", "A0001", 0, 3, QDate(2026, 6, 12), 1);
        f().fabriques({"Q"});
        f().ligne("Q", "A0002", 0, 4, QDate(2026, 6, 12), 2);
        f().insert(f().family().planPath, QStringLiteral("TPLA_DETAIL"),
                   fixture::Champs{{"TPLA_DETAIL_NUMLIG", lignesP + 1}, {"TPLA_DETAIL_CODART", "Q"},
                                   {"TPLA_DETAIL_CODSEC", "S1"}, {"TPLA_DETAIL_DATE", QDate(2026, 6, 10)},
                                   {"TPLA_DETAIL_DUREE", 2.0}});
        ouvre();
        w->Reaffich();
        QVERIFY(w->DBG_PLA->setActiveCell(col_pla::Col_Numaff, 1));
        QVERIFY(w->DBG_PLA->setActiveCell(col_pla::Col_Qte, 1));
        w->CHK_Filtre->click();
        QCOMPARE(w->affaireFiltree(), QStringLiteral("A0001"));
        QCOMPARE(articlesVus(), QStringList(lignesP, QStringLiteral("P")));
        w->Lance_OF();
        QCOMPARE(messages(), (QStringList{"Confirmation de lancement du planning simulé",
                                          "L'article Q est un besoin direct, il doit avoir une gamme !"}));
        QVERIFY(w->Frm_CREOF->isHidden());
        // Before anything reads the rest of the grid.
        QCOMPARE(w->DBG_PLA->activeRow(), lignesP + 1);
        QCOMPARE(w->DBG_PLA->grid()->backColor(col_pla::Col_CodArt, lignesP + 1), QColor(255, 0, 0));
        QCOMPARE(articlesVus(), QStringList(lignesP, QStringLiteral("P")) << QStringLiteral("Q"));
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TOFA"), 0);
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TPLA"), lignesP + 1);
        // The filter lifted, its box says so.
        QCOMPARE(w->affaireFiltree(), QString());
        QVERIFY(!w->CHK_Filtre->isChecked());
        QCOMPARE(w->CHK_Filtre->text(), QStringLiteral(">> Filtrer"));
    }


    // A launch of the visible lines only leaves the selection in force over a view emptied
    // of them. Closing the selection frame and the job filter keep that view; the redisplay
    // is still offered, survives an activation, and lifting the selection shows the lines
    // left from the first, with the toolbar of an unscheduled plan.
    void lancementSelection()
    {
        f().fabriques({"P", "Q"});
        f().ligne("P", "A0001", 0, 3, QDate(2026, 6, 12), 1);
        f().ligne("Q", "A0002", 0, 4, QDate(2026, 6, 12), 2);
        for (const char *article : {"P", "Q"})
            f().insert(f().family().planPath, QStringLiteral("TGAM"),
                       fixture::Champs{{"TGAM_CodArt", article}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                       {"TGAM_CodSec", "S1"}});
        for (int ligne : {1, 2})
            f().insert(f().family().planPath, QStringLiteral("TPLA_DETAIL"),
                       fixture::Champs{{"TPLA_DETAIL_NUMLIG", ligne}, {"TPLA_DETAIL_CODART", ligne == 1 ? "P" : "Q"},
                                       {"TPLA_DETAIL_CODSEC", "S1"}, {"TPLA_DETAIL_DATE", QDate(2026, 6, 10)},
                                       {"TPLA_DETAIL_DUREE", 2.0}});
        ouvre();
        QTest::mouseClick(w->Cmd_Select, Qt::LeftButton);
        w->CTX_SEL_DEBART->setText(QStringLiteral("P"));
        w->CTX_SEL_NUMAFF->setText(QStringLiteral("A0001"));
        QTest::mouseClick(w->Cmd_Reaffich, Qt::LeftButton);
        QCOMPARE(articlesVus(), QStringList{"P"});
        w->BXO_LANCVIS.at(0)->setChecked(true);
        f().prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_OF, Qt::LeftButton);
        QCOMPARE(progression().at(3), QStringLiteral("1 OF créés"));
        QTest::mouseClick(w->Frm_CREOF->Cmd_creOF, Qt::LeftButton);
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'Q' AND TPLA_FinPrev IS NULL"), 1);
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TPLA"), 1);

        const QStringList restent{"Cmd_Vider", "Cmd_Reaffich"};
        QCOMPARE(articlesVus(), QStringList{});
        QVERIFY(!w->Sans_Selection);
        QCOMPARE(actives(), restent);
        QTest::mouseClick(w->Cmd_Select, Qt::LeftButton);
        QTest::mouseClick(w->Cmd_AnnulSelect, Qt::LeftButton);
        QVERIFY(w->Frm_Select->isHidden());
        QCOMPARE(w->CTX_SEL_DEBART->text(), QStringLiteral("P"));
        for (const QString &legende : {QStringLiteral("Raz Filtre"), QStringLiteral(">> Filtrer")}) {
            QTest::mouseClick(w->CHK_Filtre, Qt::LeftButton);
            QCOMPARE(w->CHK_Filtre->text(), legende);
            QCOMPARE(articlesVus(), QStringList{});
        }
        w->Activation();
        QCOMPARE(actives(), restent);

        QTest::mouseClick(w->Cmd_Select, Qt::LeftButton);
        w->CTX_SEL_DEBART->clear();
        w->CTX_SEL_NUMAFF->clear();
        QTest::mouseClick(w->Cmd_Reaffich, Qt::LeftButton);
        QCOMPARE(articlesVus(), QStringList{"Q"});
        QVERIFY(w->Sans_Selection);
        QCOMPARE(w->DBG_PLA->rowAt(0), 0);
        QCOMPARE(actives(), (QStringList{"Cmd_Vider", "Cmd_AddInduit", "Cmd_Simu", "Cmd_Reaffich", "CHK_REGR_AFS",
                                         "CHK_REGR_PRIOR"}));
        QCOMPARE(messages(), (QStringList{"Confirmation de lancement du planning simulé\r (lignes visibles seulement) ",
                                          "P sans décomposition!"}));
    }

    // A quantity refused as typed holds the launch back: nothing is asked, nothing written,
    // the grid has the focus back on the cell, which shows its own quantity again.
    void quantiteRefuseeRetientLeLancement()
    {
        planifie();
        ouvre();
        const QStringList avant = ecrits();
        w->DBG_PLA->setFocus(); // the grid offers its blank row on arrival
        QVERIFY(w->DBG_PLA->setActiveCell(col_pla::Col_Qte, 1));
        w->DBG_PLA->setEditMode(true);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        qobject_cast<QLineEdit *>(QApplication::focusWidget())->setText(QStringLiteral("1,2345"));
        f().prompts->answer(ui::Answer::No);
        QTest::mouseClick(w->Cmd_OF, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Quantité incorrecte : 0 ou plus, moins de 100 000 000, 3 décimales au plus."});
        QCOMPARE(ecrits(), avant);
        QCOMPARE(w->DBG_PLA->activeRow(), 1);
        QCOMPARE(w->DBG_PLA->activeCol(), int(col_pla::Col_Qte));
        QCOMPARE(w->DBG_PLA->grid()->cell(col_pla::Col_Qte, 1).toDouble(), 3.0);
        QVERIFY(w->DBG_PLA->hasFocus() || w->DBG_PLA->isAncestorOf(QApplication::focusWidget()));
    }

    void lancement()
    {
        planifie();
        ouvre();
        QVERIFY(w->Cmd_OF->isEnabled());
        QTest::mouseClick(w->Cmd_OF, Qt::LeftButton);
        QVERIFY(w->Frm_CREOF->isVisible());
        QCOMPARE(w->Frm_CREOF->windowModality(), Qt::ApplicationModal);
        QCOMPARE(progression(), (QStringList{"Contrôle des gammes terminé", "0 Commandes de sous traitance créées",
                                             "0 DA pour le stock créées", "1 OF créés"}));
        // Each line shows its text from its first character to its last.
        for (QLineEdit *l : {w->Frm_CREOF->CTX_CREOF1, w->Frm_CREOF->CTX_CREOF2, w->Frm_CREOF->CTX_CREOF3,
                             w->Frm_CREOF->CTX_CreOF4}) {
            const int y = l->height() / 2;
            QCOMPARE(l->cursorPositionAt(QPoint(4, y)), 0);
            QCOMPARE(l->cursorPositionAt(QPoint(l->width() - 4, y)), int(l->text().size()));
        }
        QVERIFY(w->Frm_CREOF->Cmd_creOF->isEnabled());
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TOFA WHERE TOFA_NumOF = '000001' AND TOFA_CodArt = 'P'"), 1);
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TPLA"), 0);
        QCOMPARE(w->DBG_PLA->maxRows(), 0);
        QVERIFY(!w->Cmd_OF->isEnabled());
        QTest::mouseClick(w->Frm_CREOF->Cmd_creOF, Qt::LeftButton);
        QVERIFY(w->Frm_CREOF->isHidden());
        // P has no bill of materials: told once its unit of work is over.
        QCOMPARE(messages(), (QStringList{"Confirmation de lancement du planning simulé", "P sans décomposition!"}));
    }

    // The texts of the progress frame as the planner sees them during the launch, each
    // painted at once in the order of the work, under the busy pointer; the pointer comes
    // back at the end, whichever way the launch ends. The frame paints the number of each
    // order from inside the order's unit of work without letting the event loop run: no
    // timer, and so no box that one could raise, runs while a unit of work is open.
    void progressionPeinte_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("textes");
        const QStringList debut{"Contrôle des gammes en cours", "Contrôle des gammes terminé", "Préparation des OF"};
        const QString da = QStringLiteral("Création des DA pour le stock en cours");
        QTest::newRow("lancé") << "lancé"
                               << debut + QStringList{"Création de l'OF 000001 en cours", da,
                                                      "0 Commandes de sous traitance créées",
                                                      "0 DA pour le stock créées", "1 OF créés"};
        QTest::newRow("gamme manquante") << "sans gamme" << QStringList{"Contrôle des gammes en cours"};
        QTest::newRow("article disparu, arrêt")
            << "sans article"
            << debut + QStringList{da, "0 Commandes de sous traitance créées", "0 DA pour le stock créées",
                                   "0 OF créés"};
    }
    void progressionPeinte()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, textes);
        planifie(cas != "sans gamme");
        ouvre();
        if (cas == "sans article")
            f().execute(f().stockPath(), QStringLiteral("DELETE FROM TARTI WHERE TARTI_CODART = 'P'"));
        f().prompts->answer(ui::Answer::Yes);
        const fixture::TextesPeints peints(
            [this](const QWidget *x) { return w && x->parentWidget() == w->Frm_CREOF; });
        QTimer sonde;
        int tours = 0, toursDansUnite = 0;
        connect(&sonde, &QTimer::timeout, [&] {
            ++tours;
            toursDansUnite += shell::Bases.Base_Plan.inTransaction();
        });
        sonde.start(0);
        QTest::mouseClick(w->Cmd_OF, Qt::LeftButton);
        QCOMPARE(peints.textes(), textes);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(tours > 0);
        QCOMPARE(toursDansUnite, 0);
    }

    // The planning window closed by the program while the launch runs (from its repaint
    // of the progress): refused; the launch goes to its end under the window.
    void fermeePendantLeLancement()
    {
        planifie();
        ouvre();
        f().prompts->answer(ui::Answer::Yes);
        bool refusee = false;
        fixture::PendantTravail pendant([&] { refusee = !w->close(); });
        QTest::mouseClick(w->Cmd_OF, Qt::LeftButton);
        QVERIFY(pendant.fait());
        QVERIFY(refusee);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(progression().at(3), QStringLiteral("1 OF créés"));
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TOFA WHERE TOFA_NumOF = '000001' AND TOFA_CodArt = 'P'"), 1);
        QCOMPARE(f().compte("SELECT COUNT(*) FROM TPLA"), 0);
        QTest::mouseClick(w->Frm_CREOF->Cmd_creOF, Qt::LeftButton);
        QVERIFY(w->Frm_CREOF->isHidden());
    }

    // While the launch runs, neither Escape nor the close box hide the frame.
    void cadreModal()
    {
        planifie();
        ouvre();
        w->Frm_CREOF->Debut();
        w->Frm_CREOF->reject();
        QVERIFY(w->Frm_CREOF->isVisible());
        QVERIFY(!w->Frm_CREOF->Cmd_creOF->isEnabled());
        w->Frm_CREOF->Fin();
        w->Frm_CREOF->reject();
        QVERIFY(w->Frm_CREOF->isHidden());
    }
};

QTEST_MAIN(tst_fplan_lance)
#include "tst_fplan_lance.moc"
