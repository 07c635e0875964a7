// The order window's sheet print, with the preparation hooked in as the program hooks it:
// a preview never marks the order, a print marks it once the report window says it
// printed, an order already printed asks first, no template says so, and the print is
// refused on a new order, in the issue mode, with the closing panel open or when the
// preparation fails.

#include "editions/editions.h"
#include "explosionfixture.h"
#include "orders/forfa.h"
#include "orders/impression_of.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/reportengine.h"
#include "shell/marquesmenu.h"
#include "support/basesof.h"
#include "support/basetravail.h"
#include "support/modale.h"
#include "support/pendanttravail.h"
#include "support/runstate.h"
#include "techdata/codecompose.h"
#include "tools/f_rpt.h"
#include "tools/fchxrpt.h"
#include "tools/param_edition.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

using namespace orders;

namespace {

// The single order each test works on: init creates it, ouvre checks that the record tab shows it,
// and edite reads its mark.
const QString OF = QStringLiteral("000001");
// Compared whole with what the prompts recorded, so it has to match the window's question
// character for character.
const QString Deja = QStringLiteral("Cet OF a déjà été imprimé - souhaitez vous continuer ?");
const QString Confirmation = QStringLiteral("Confirmation");

} // namespace

// Each test gets its own family of data bases from init and drives a real order window on it.
// Button 0 previews, 1 prints straight away and 2 prints through the printer dialog. A click
// returns only once the modal windows it opened are done, so answers and window hooks have to be
// set before it. Results are then read in three places: the stored mark through edite, the
// prepared rows through entetes, and the printer calls in m_imprimante.
class tst_forfa_impression : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;
    std::optional<fixture::RunState> m_etat;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    // Owned by the test and deleted in cleanup, before the session its data comes from.
    FORFA *w = nullptr;

    // What the printer received: the report printed to a PDF file, its pages counted.
    struct Imprimante {
        bool reussit = true; // false: the user cancels the printer dialog
        // Counts cancelled attempts too, as the callback adds one before it looks at reussit.
        int appels = 0;
        bool dialogue = false;
        // Stays 0 when the print is cancelled, because nothing is exported then.
        int pages = 0;
    } m_imprimante;

    fixture::ExplosionSession &f() { return *m_family; }
    ui::ScriptedPrompts &prompts() { return *m_family->prompts; }
    // The template init copies there. sansModele removes it, and plusieursModeles puts a second
    // one beside it.
    QString modele() const { return m_family->programDir() + QStringLiteral("IMPOF.rpt"); }
    // The order's printed mark: "oui", or "non" (Null included).
    QString edite()
    {
        // Read from the plan data base and not from the window, so that the check box can be
        // compared with what was really stored.
        const db::Value v = f().open(f().family().planPath)
                                .scalar(QStringLiteral("SELECT TOFA_EDITE FROM TOFA WHERE TOFA_NumOF = ?"), {OF});
        return v.toBool() ? QStringLiteral("oui") : QStringLiteral("non");
    }
    // Tells whether the preparation ran: one header row after it, none when the print was refused
    // before it.
    qint64 entetes() const
    {
        return shell::Bases.Base_Locale.scalar(QStringLiteral("SELECT count(*) FROM TMP_IMPOFT")).toLong();
    }

    // The window is stored in w before the first check, so cleanup deletes it even when one of the
    // checks fails.
    void ouvre()
    {
        w = new FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The family holds one order, so changing the tab is enough to show it.
        w->SST_Onglet->setCurrentIndex(onglet::Fiche);
        QCOMPARE(w->CTX_OFA_NumOF->text(), OF);
    }
    void clique(int i)
    {
        // A click on a disabled button does nothing; checked here, the failure shows at its cause
        // and not in a later comparison.
        QVERIFY(w->Cmd_Imprimer.at(i)->isEnabled());
        QTest::mouseClick(w->Cmd_Imprimer.at(i), Qt::LeftButton);
    }
    // True only when all the buttons are enabled, so its negation means that at least one is off.
    // lectureSeule, which needs them all off, uses none_of instead.
    bool actifs() const
    {
        return std::all_of(w->Cmd_Imprimer.cbegin(), w->Cmd_Imprimer.cend(), [](QPushButton *b) { return b->isEnabled(); });
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        m_etat.emplace(*m_family);
        QVERIFY(f().ouvre());
        f().articles({"P:F:g", "C:A"});
        f().liens({"P>C*2"});
        f().ordre(OF, QStringLiteral("P"), 3.0);
        f().explose(OF);
        // No WHERE is needed, here or in the updates of TOFA_EDITE, as the family has just one
        // order.
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_Date = ?"), {QDate(2024, 3, 1)});
        shell::Chemins.Chemin_Plan = f().root() + QStringLiteral("DONNEES/");
        shell::Chemins.Fichier_Plan = QStringLiteral("VESTRAMO.MDB");
        // edite reads through planPath, so the program's path, joined from its two parts, has to
        // name the same file.
        QCOMPARE(shell::Chemins.Chemin_Plan + shell::Chemins.Fichier_Plan, f().family().planPath);
        // Renewed for each test: the checks on entetes count on a table that starts without rows.
        shell::Bases.Base_Locale = fixture::Base_Travail_Impression(f().family());
        // The template comes from the source tree named by VESTRAMO_SOURCE_DIR. If the variable is
        // not set, the copy fails and so does init.
        QVERIFY(QFile::copy(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + QStringLiteral("/reports/IMPOF.rpt"), modele()));
        m_ici = std::make_unique<fixture::DossierCourant>(f().programDir());
        editions::Enregistrer_Editions(shell::Vue_Etat());
        // Also puts reussit back to true, its default, after a test that cancelled the dialog.
        m_imprimante = {};
        // Stands in for the printer and holds a pointer to this object. Returning false is what a
        // cancelled dialog looks like to the caller, which must then leave the order unmarked.
        tools::Definir_Impression([this](const rpt::Template &report, bool dialogue, QWidget *) {
            ++m_imprimante.appels;
            m_imprimante.dialogue = dialogue;
            if (!m_imprimante.reussit)
                return false;
            m_imprimante.pages = rpt::exportPdf(report, f().programDir() + QStringLiteral("FICHE.pdf"));
            return true;
        });
    }
    // Takes things down in the reverse order: first the window, then the global hooks, then the
    // state built on the family, and the family last.
    void cleanup()
    {
        delete w;
        w = nullptr;
        tools::Definir_Impression({});
        orders::Definir_Preparation_OF({});
        shell::Marques_Menu().effacer();
        techdata::Oublie_Code_Compose();
        m_ici.reset();
        m_etat.reset();
        m_family.reset();
    }

    // Both starting states are needed, since a preview may neither set the mark nor clear one that
    // is there.
    void apercuNeMarquePas_data()
    {
        QTest::addColumn<bool>("dejaImprime");
        QTest::newRow("jamais imprimé") << false;
        QTest::newRow("déjà imprimé") << true;
    }
    void apercuNeMarquePas()
    {
        QFETCH(bool, dejaImprime);
        if (dejaImprime)
            f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_EDITE = 1"));
        ouvre();
        const QString avant = edite();
        bool montre = false;
        // Armed before the click, which does not return while the report window is open. The
        // report may arrive after the window does, hence the wait for it.
        fixture::Quand_Modale<tools::F_RPT>(this, [&montre](tools::F_RPT &rpt) {
            QTRY_VERIFY(rpt.report() != nullptr);
            montre = true;
        });
        prompts().answer(ui::Answer::Yes);
        clique(0);
        QVERIFY(montre);
        QCOMPARE(prompts().texts(), QStringList{Confirmation}); // no question for a preview
        QCOMPARE(m_imprimante.appels, 0);
        QCOMPARE(edite(), avant);
        QCOMPARE(w->CHK_OFA_Edite->isChecked(), dejaImprime);
        // The preview ran the same preparation as a print: one header row for the one order.
        QCOMPARE(entetes(), 1);
    }

    void impression_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<bool>("dejaImprime");
        QTest::addColumn<bool>("continuer");   // the answer to the question, when asked
        QTest::addColumn<bool>("reussit");     // the printer (dialog) prints
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<int>("appels");
        QTest::addColumn<QString>("marque");
        QTest::newRow("imprimante par défaut") << 1 << false << true << true << QStringList{Confirmation} << 1 << "oui";
        QTest::newRow("avec choix") << 2 << false << true << true << QStringList{Confirmation} << 1 << "oui";
        // The printer is called once but returns false, so the order stays unmarked.
        QTest::newRow("choix annulé") << 2 << false << true << false << QStringList{Confirmation} << 1 << "non";
        QTest::newRow("déjà imprimé, on continue")
            << 1 << true << true << true << QStringList{Deja, Confirmation} << 1 << "oui";
        // Answering no ends it at the first question: no confirmation, no printer call, and the
        // "oui" found at the end is the one set beforehand.
        QTest::newRow("déjà imprimé, on s'arrête") << 2 << true << false << true << QStringList{Deja} << 0 << "oui";
    }
    void impression()
    {
        QFETCH(int, bouton);
        QFETCH(bool, dejaImprime);
        QFETCH(bool, continuer);
        QFETCH(bool, reussit);
        if (dejaImprime)
            f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_EDITE = 1"));
        m_imprimante.reussit = reussit;
        ouvre();
        // Answers are used in the order they are queued, so the one for the question on an order
        // already printed has to come before the one for the confirmation.
        if (dejaImprime)
            prompts().answer(continuer ? ui::Answer::Yes : ui::Answer::No);
        prompts().answer(ui::Answer::Yes);
        const QString listeAvant = w->DBG_Liste->text(8, 1); // "Ed"
        clique(bouton);
        QTEST(prompts().texts(), "textes");
        // The list cell has to change exactly when this print sets the mark. On an order already
        // printed the mark is "oui" before and after, so the cell must stay the same; on a
        // cancelled print it stays too.
        QCOMPARE(w->DBG_Liste->text(8, 1) != listeAvant, !dejaImprime && edite() == QLatin1String("oui"));
        QTEST(m_imprimante.appels, "appels");
        QTEST(edite(), "marque");
        QCOMPARE(w->CHK_OFA_Edite->isChecked(), edite() == QLatin1String("oui"));
        // With no call, dialogue and pages only hold their defaults and would prove nothing.
        if (m_imprimante.appels == 1) {
            QCOMPARE(m_imprimante.dialogue, bouton == 2);
            QCOMPARE(m_imprimante.pages, reussit ? 1 : 0);
        }
        // The mark costs the order nothing: it is saved afterwards as read, the mark kept.
        QVERIFY(w->Enregistrer());
        // Read again after the save: a window still holding the order as it was before the print
        // could have written the old mark back.
        QTEST(edite(), "marque");
        QVERIFY(w->edition().NomRpt.isEmpty());
    }

    // The order window closed, or the report window, while the sheet renders (from inside
    // the work, as a program's gesture would be): the order window stays, the sheet is
    // rendered whole and a print marks the order.
    void fermeePendantLeRendu_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<bool>("fenetreOF"); // the order window closed; else the report window rejected
        QTest::addColumn<QString>("marque");
        QTest::newRow("aperçu, fenêtre de l'OF fermée") << 0 << true << "non";
        QTest::newRow("impression, fenêtre de l'OF fermée") << 1 << true << "oui";
        QTest::newRow("aperçu, fenêtre d'état fermée") << 0 << false << "non";
        QTest::newRow("impression, fenêtre d'état fermée") << 1 << false << "oui";
    }
    void fermeePendantLeRendu()
    {
        QFETCH(int, bouton);
        QFETCH(bool, fenetreOF);
        ouvre();
        // Becomes null if the window is destroyed, so the check after the click can tell a
        // surviving window from a dangling pointer.
        const QPointer<FORFA> fenetre(w);
        // Keeps the present delay and puts it back on leaving, also when a failed check returns
        // early; the setting is shared by the whole program.
        const auto delai = qScopeGuard([d = ui::Progress::delay()] { ui::Progress::setDelay(d); });
        ui::Progress::setDelay(0);
        prompts().answer(ui::Answer::Yes);
        bool gardee = false; // the report window and its report there just after the gesture
        fixture::PendantTravail pendant(
            [&] {
                const QPointer<tools::F_RPT> rpt = fenetre->findChild<tools::F_RPT *>();
                if (fenetreOF)
                    fenetre->close();
                else
                    rpt->reject();
                // Read straight after the gesture, while the work is still going on: the close or
                // the reject must have had no effect, with the report window still visible and
                // still holding its report.
                gardee = rpt && rpt->isVisible() && rpt->report();
            },
            [&] { // the preview stays until closed
                // Without this the preview would stay open and the click would never return. After
                // a print the report window may already be gone, hence the tests on both pointers.
                if (auto *rpt = fenetre ? fenetre->findChild<tools::F_RPT *>() : nullptr; rpt && rpt->isVisible())
                    rpt->reject();
            });
        clique(bouton);
        // If the gesture had never run, the checks that follow would pass without testing
        // anything.
        QVERIFY(pendant.fait());
        QVERIFY(gardee);
        QVERIFY(fenetre);
        QVERIFY(fenetre->isVisible());
        QCOMPARE(m_imprimante.pages, bouton == 0 ? 0 : 1);
        QTEST(edite(), "marque");
        QCOMPARE(w->CHK_OFA_Edite->isChecked(), edite() == QLatin1String("oui"));
    }

    void sansModele()
    {
        QVERIFY(QFile::remove(modele()));
        ouvre();
        clique(1);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Aucun modèle d'impression trouvé")});
        QCOMPARE(m_imprimante.appels, 0);
        QCOMPARE(edite(), QStringLiteral("non"));
        QVERIFY(w->edition().LocTable[1].isEmpty());
    }

    // Several templates: the user picks one in the chooser; cancelling it prints nothing.
    void plusieursModeles_data()
    {
        QTest::addColumn<QString>("choisi"); // "" : the chooser is cancelled
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("marque");
        QTest::newRow("variante choisie") << "IMPOFB.rpt" << QStringList{Confirmation} << "oui";
        QTest::newRow("choix annulé") << "" << QStringList{} << "non";
    }
    void plusieursModeles()
    {
        QFETCH(QString, choisi);
        // The second template is what brings up the chooser; with IMPOF.rpt alone, as in the other
        // tests, none is expected.
        QVERIFY(QFile::copy(modele(), f().programDir() + QStringLiteral("IMPOFB.rpt")));
        ouvre();
        bool choix = false;
        // Plays the user: fills in the name, then hides the chooser to end its modal loop. An
        // empty name counts as cancelling.
        fixture::Quand_Modale<tools::FCHXRPT>(this, [&](tools::FCHXRPT &c) {
            choix = true;
            c.CTX_NOMRPT->setText(choisi);
            c.hide();
        });
        prompts().answer(ui::Answer::Yes);
        clique(1);
        QVERIFY(choix);
        QTEST(prompts().texts(), "textes");
        QCOMPARE(m_imprimante.appels, choisi.isEmpty() ? 0 : 1);
        QTEST(edite(), "marque");
        // Has to be empty on both ways out, after a print as after a cancelled choice.
        QVERIFY(w->edition().LocTable[1].isEmpty());
    }

    // A failed preparation opens nothing on the tables.
    void preparationEchouee()
    {
        ouvre();
        // Dropped once the window is open, so that only the preparation meets the missing table.
        shell::Bases.Base_Locale.dropTable(QStringLiteral("TMP_IMPOF"));
        clique(1);
        // One message in all: the failure is told and no confirmation follows it. Only its
        // beginning is compared below, as the rest depends on the error.
        QCOMPARE(prompts().texts().size(), 1);
        QVERIFY(prompts().texts().first().startsWith(QStringLiteral("Prepa_TMP: ")));
        QCOMPARE(m_imprimante.appels, 0);
        QCOMPARE(edite(), QStringLiteral("non"));
    }

    void refusSurNouvelOrdre()
    {
        ouvre();
        QVERIFY(actifs());
        w->Ajouter();
        QVERIFY(!actifs());
        // Called directly because the disabled button would swallow a click; the method has to
        // refuse by itself, with a beep and no message.
        w->Imprimer(1);
        QCOMPARE(prompts().beeps(), 1);
        QVERIFY(prompts().texts().isEmpty());
        QCOMPARE(entetes(), 0);
        w->Annuler();
        QVERIFY(actifs());
    }

    // A read-only profile neither prints nor previews: the print marks the order.
    void lectureSeule()
    {
        // The profile and its menu rights are set before the window is built, which then shows
        // level 1.
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_LANC_ORFA"), 1));
        ouvre();
        QCOMPARE(w->Niveau_Droits, short(1));
        QVERIFY(std::none_of(w->Cmd_Imprimer.cbegin(), w->Cmd_Imprimer.cend(),
                             [](QPushButton *b) { return b->isEnabled(); }));
        w->Imprimer(1);
        QCOMPARE(prompts().beeps(), 1);
        QCOMPARE(entetes(), 0);
        QCOMPARE(edite(), QStringLiteral("non"));
    }

    // The buttons go off with the issue mode and come back when it is cancelled, with nothing
    // issued in between.
    void eteintsEnModeDestockage()
    {
        ouvre();
        w->Destocker();
        QVERIFY(w->modeDestockage());
        QVERIFY(!actifs());
        w->Annule_Destock();
        QVERIFY(actifs());
    }

    void panneauClotureOuvert()
    {
        ouvre();
        QLineEdit quantite(w);
        quantite.show();
        // The window asks this hook for the input field of an open closing panel. Getting one, it
        // must refuse the print and send the focus there.
        w->Saisie_Cloture_Ouverte = [&quantite]() -> QWidget * { return &quantite; };
        w->activateWindow();
        // A widget has the focus only in the active window, so the focus check below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->Imprimer(0);
        QVERIFY(quantite.hasFocus());
        QCOMPARE(entetes(), 0);
        QVERIFY(prompts().texts().isEmpty());
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(tst_forfa_impression)
#include "tst_forfa_impression.moc"
