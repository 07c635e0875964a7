// The consumption update window: its caption, explanation and unchecked options, the
// confirmation, the run with each option (its progress shown), the messages of the end,
// of no order and of a failure half-way; read-only rights run nothing; translated texts.

#include "explosionfixture.h"
#include "support/basesof.h"
#include "support/modale.h"
#include "support/progressstop.h"

#include "orders/factmat.h"
#include "shell/arret.h"
#include "shell/chemins.h"
#include "shell/marquesmenu.h"
#include "shell/ouverture_bases.h"
#include "shell/registre_fenetres.h"
#include "shell/demarrage.h"
#include "shell/etat.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using orders::FACTMAT;

namespace {

// Accented text goes through QStringLiteral as UTF-16, so the comparison with the recorded prompt
// does not depend on a narrow encoding.
const QString Termine = QStringLiteral("Traitement terminé.");

} // namespace

// Each test starts from a fresh session built by init(). The helpers write rows straight into the
// plan and stock bases, the test then builds a FACTMAT on the stack and either clicks its button
// or calls Executer(). The outcome is read back twice: from the prompts the session recorded and,
// where rows matter, from TOFA_MAT through lues(). Answers to the confirmation must be given
// before the run starts, as the run asks for them itself.
class tst_factmat : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;

    // Dereferences m_family unchecked, so it is valid only between init() and the reset. It hands
    // out a non-const reference from a const method, which lets the const helpers below write
    // rows. traduction() drops the session and must therefore not use it.
    fixture::ExplosionSession &f() const { return *m_family; }

    // The state decides whether the run takes the order without the "closed orders" box: a null
    // value or "P" is taken, "T" is left out.
    void ordre(const QString &numOF, const db::Value &etat) const
    {
        f().insert(f().family().planPath, QStringLiteral("TOFA"),
                   fixture::Champs{{"TOFA_NumOF", numOF}, {"TOFA_CodArt", "P"}, {"TOFA_EtatCloture", etat}});
    }
    // The line's work centre is left empty, so the exits that belong to it carry the bare order
    // number in TMVTS_IMP1, as sortie() writes it. With a work centre the key would be longer,
    // like "000001-10" in the order window's tests.
    void ligne(const QString &numOF, const QString &codArt, double qte, double res, double out) const
    {
        f().insert(f().family().planPath, QStringLiteral("TOFA_MAT"),
                   fixture::Champs{{"TOFA_MAT_NUMOF", numOF},
                                   {"TOFA_MAT_CODART", codArt},
                                   {"TOFA_MAT_POSTE", ""},
                                   {"TOFA_MAT_QTE", qte},
                                   {"TOFA_MAT_QTERES", res},
                                   {"TOFA_MAT_QTEOUT", out},
                                   {"TOFA_MAT_QTECONS", 0.0}});
    }
    // An exit is tied to a line by its article and by the order number given in imp1. Both must
    // match what ligne() stored, otherwise the update finds no exit for that line.
    void sortie(const QString &codArt, const QString &imp1, double qte) const
    {
        f().insert(f().stockPath(), QStringLiteral("TMVTS"),
                   fixture::Champs{{"TMVTS_CODART", codArt},
                                   {"TMVTS_CODMVT", "S"},
                                   {"TMVTS_IMP1", imp1},
                                   {"TMVTS_IMP2", "STOCK"},
                                   {"TMVTS_QTE", qte},
                                   {"TMVTS_DATE", QDate(2024, 6, 10)},
                                   {"TMVTS_PU", 1.0},
                                   {"TMVTS_LOT", 0}});
    }
    // order|article|reserved|issued of every line.
    QStringList lues() const
    {
        // Sorting by rowid gives the rows in the order they were inserted, so the expected lists
        // can be written in the order of the ligne() calls. Whole quantities come out without
        // decimals: 5.0 reads as "5".
        QStringList out;
        db::Query q = f().open(f().family().planPath)
                          .query(QStringLiteral("SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_QTERES, "
                                                "TOFA_MAT_QTEOUT FROM TOFA_MAT ORDER BY rowid"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(u'|');
        return out;
    }

    // An open order whose line has exits, one without exits, a closed one with exits.
    void troisOrdres() const
    {
        // The three states side by side: null is open, "P" is still treated as in progress, "T" is
        // closed.
        ordre(QStringLiteral("000001"), db::Value());
        ordre(QStringLiteral("000002"), QStringLiteral("P"));
        ordre(QStringLiteral("000003"), QStringLiteral("T"));
        ligne(QStringLiteral("000001"), QStringLiteral("A"), 8, 8, 0);
        // This line starts with 2 reserved and 6 issued although no exit backs the 6. It is the
        // one that shows whether the "force to 0" option ran: untouched it reads 2|6, forced it
        // reads 8|0.
        ligne(QStringLiteral("000002"), QStringLiteral("A"), 8, 2, 6);
        ligne(QStringLiteral("000003"), QStringLiteral("A"), 8, 8, 0);
        // Against the line's 8 needed, 3 issued leaves 8 - 3 = 5 reserved, hence the expected
        // "000001|A|5|3".
        sortie(QStringLiteral("A"), QStringLiteral("000001"), 3);
        // Five issued on the closed order. Once treated it reads 0|5 and not 3|5, because a closed
        // order keeps nothing reserved.
        sortie(QStringLiteral("A"), QStringLiteral("000003"), 5);
    }

private slots:
    // The profile, the folder name and the parameters are globals shared by the tests, so they are
    // set again before each one. That also undoes the "LECTEUR" profile that lecture_seule()
    // leaves behind.
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        QVERIFY(f().ouvre());
        shell::Session.Profil_Courant = QStringLiteral("*");
        shell::Chemins.Nom_Dossier = QStringLiteral("DEMO");
        shell::Parametres.Par_ReservManu = false;
    }
    // The parameters go back to their default-constructed state. The reset of m_family does
    // nothing when traduction() has already released it.
    void cleanup()
    {
        m_family.reset();
        shell::Parametres = shell::EtatParametres();
    }

    void chargement()
    {
        FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        // The caption is the title, twenty spaces, then the folder name that init() put into the
        // global paths.
        QCOMPARE(w.windowTitle(), QStringLiteral("Actualisation des consommations") + QString(20, u' ') + "DEMO");
        QVERIFY(w.isModal());
        QVERIFY(!w.CHK_FORCER_ZERO->isChecked());
        QVERIFY(!w.CHK_TOUSOF->isChecked());
        QCOMPARE(w.CHK_FORCER_ZERO->text(),
                 QStringLiteral("&Forcer à 0 les consommations sur les OF sans aucun mouvement de sortie dans BRUNELDA"));
        QCOMPARE(w.CHK_TOUSOF->text(), QStringLiteral("&Traiter également les OF clôturés"));
        QCOMPARE(w.Cmd_OK->property("Tag").toString(), QStringLiteral("Exécuter le calcul"));
        QVERIFY(w.Cmd_OK->isEnabled());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The widget returns its text with plain line feeds while the source text uses CR LF. That
        // is why the ten lines are split on '\n' here and the source is checked below for nine
        // "\r\n" separators.
        const QStringList lignes = w.CTX_TEXTE->toPlainText().split(u'\n');
        QCOMPARE(lignes.size(), 10);
        QCOMPARE(lignes.at(0), QStringLiteral("Cette fonction actualise les quantités effectivement déstockées de "
                                              "composants sur les OF"));
        QCOMPARE(lignes.at(2), QStringLiteral(" (ou tous les OF si la case correspondante est cochée)"));
        QCOMPARE(lignes.at(3), QString());
        QCOMPARE(lignes.at(9), QStringLiteral("Si vous n'avez pas fait d'archivage dans BRUNELDA, cochez cette case, "
                                              "le résultat sera plus fiable."));
        QVERIFY(w.CTX_TEXTE->isReadOnly());
        QCOMPARE(FACTMAT::Texte_Explication().count(QStringLiteral("\r\n")), 9);
    }

    // The menu entry opens the window modal and waits for it.
    void ouverture_par_le_menu()
    {
        orders::Enregistrer_Fenetre_Consommations(fixture::Stock_OF_Run());
        QVERIFY(shell::Fenetre_Disponible(QStringLiteral("M_ACTMAT")));
        bool vue = false;
        // The handler has to be registered before the window is opened, because opening it blocks
        // until the window closes. A failed QVERIFY inside the lambda leaves the lambda only, so
        // what must be proved to the test itself goes through the flag.
        fixture::Quand_Modale<FACTMAT>(this, [&](FACTMAT &w) {
            vue = w.CTX_TEXTE->toPlainText().startsWith(QStringLiteral("Cette fonction"));
            QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        });
        // The window is already closed when the call returns, so there is no pointer to give back
        // and null is the normal result.
        QCOMPARE(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_ACTMAT")), nullptr);
        // Without this check the test would pass even if the window had never appeared and the
        // handler had never run.
        QVERIFY(vue);
        QCOMPARE(f().prompts->texts(), QStringList{});
    }

    // The rows follow from troisOrdres(). Order 000001 becomes 5|3 in all of them. Order 000002
    // changes only when forcing is on, since it has no exits, and 000003 only when closed orders
    // are included.
    void execution_data()
    {
        QTest::addColumn<bool>("tousOF");
        QTest::addColumn<bool>("forcerZero");
        QTest::addColumn<QStringList>("apres");
        QTest::newRow("open orders")
            << false << false << QStringList{"000001|A|5|3", "000002|A|2|6", "000003|A|8|0"};
        QTest::newRow("open orders, forced to 0")
            << false << true << QStringList{"000001|A|5|3", "000002|A|8|0", "000003|A|8|0"};
        QTest::newRow("all orders") << true << false << QStringList{"000001|A|5|3", "000002|A|2|6", "000003|A|0|5"};
    }
    void execution()
    {
        QFETCH(bool, tousOF);
        QFETCH(bool, forcerZero);
        troisOrdres();
        FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CHK_TOUSOF->setChecked(tousOF);
        w.CHK_FORCER_ZERO->setChecked(forcerZero);
        // The answer is queued before the click: the confirmation is raised inside the click, and
        // mouseClick returns only after the handler has finished.
        f().prompts->answer(ui::Answer::Yes);
        QString progres;
        {
            // The watcher must exist before the click and be read before it goes out of scope, so
            // the caption is copied into a string declared outside the block.
            fixture::ProgressStop arret;
            QTest::mouseClick(w.Cmd_OK, Qt::LeftButton);
            progres = arret.shown();
        }
        QCOMPARE(f().prompts->texts(), (QStringList{QStringLiteral("Confirmation"), Termine}));
        QCOMPARE(f().prompts->shown().first().buttons, ui::Buttons::YesNo);
        QVERIFY2(progres.startsWith(QStringLiteral("Actualisation des consommations : OF ")), qPrintable(progres));
        QTEST(lues(), "apres");
        QVERIFY(w.isVisible()); // it may run again
        // A null override cursor shows that no wait cursor is left on the application after the
        // run.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void refus_de_la_confirmation()
    {
        troisOrdres();
        const QStringList avant = lues();
        FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        // Forcing is switched on so that an unwanted run would alter two of the three lines,
        // 000001 and 000002, and could not go unnoticed.
        w.CHK_FORCER_ZERO->setChecked(true);
        f().prompts->answer(ui::Answer::No);
        w.Executer();
        QCOMPARE(f().prompts->texts(), QStringList{QStringLiteral("Confirmation")});
        QCOMPARE(lues(), avant);
    }

    void aucun_ordre_en_cours()
    {
        // The single order is closed and the box is unchecked, so the selection is empty. The
        // emptiness is found after the confirmation, which is why both messages are expected.
        ordre(QStringLiteral("000001"), QStringLiteral("T"));
        FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        f().prompts->answer(ui::Answer::Yes);
        w.Executer();
        QCOMPARE(f().prompts->texts(), (QStringList{QStringLiteral("Confirmation"), QStringLiteral("Aucun OF en-cours")}));
        QCOMPARE(f().prompts->beeps(), 1);
    }

    // A failure at the second order: the engine's message, then where the update stopped;
    // never the end-of-run message.
    void arret_a_un_ordre()
    {
        troisOrdres();
        // The trigger makes the database itself reject the update of the second order, after the
        // first has been written. Forcing must be on, as order 000002 has no exits and would
        // otherwise have nothing to update, so the trigger would not fire.
        f().execute(f().family().planPath,
                    QStringLiteral("CREATE TRIGGER panne BEFORE UPDATE ON TOFA_MAT WHEN NEW.TOFA_MAT_NUMOF = '000002' "
                                   "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
        FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w.CHK_FORCER_ZERO->setChecked(true);
        f().prompts->answer(ui::Answer::Yes);
        w.Executer();
        const QStringList textes = f().prompts->texts();
        QCOMPARE(textes.size(), 3);
        QVERIFY2(textes.at(1).startsWith(QStringLiteral("Cmd_Ok : ")) && textes.at(1).contains(QStringLiteral("panne")),
                 qPrintable(textes.at(1)));
        QCOMPARE(textes.at(2), QStringLiteral("Actualisation interrompue à l'OF 000002 : les OF précédents sont à jour, "
                                              "celui-ci et les suivants n'ont pas été modifiés."));
        // The first order keeps its new figures while the second is unchanged, so a failure does
        // not undo the orders finished before it. Order 000003 is closed and was outside the
        // selection anyway.
        QCOMPARE(lues(), (QStringList{"000001|A|5|3", "000002|A|2|6", "000003|A|8|0"}));
    }

    void lecture_seule()
    {
        troisOrdres();
        const QStringList avant = lues();
        // The profile is set before the mark is applied and both come before the window, which
        // shows its access level as soon as it is built.
        shell::Session.Profil_Courant = QStringLiteral("LECTEUR");
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_ACTMAT"), 1));
        FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        QCOMPARE(w.Niveau_Acces, short(1));
        QVERIFY(w.windowTitle().contains(QStringLiteral(" (Lecture seule)")));
        QVERIFY(!w.Cmd_OK->isEnabled());
        // A "Yes" is ready so that an unwanted run would not be held back by the confirmation.
        // Executer() is called directly because the greyed button blocks clicks, and it has to
        // refuse by itself with one beep.
        f().prompts->answer(ui::Answer::Yes);
        w.Executer();
        QCOMPARE(f().prompts->texts(), QStringList{});
        QCOMPARE(f().prompts->beeps(), 1);
        QCOMPARE(lues(), avant);
    }

    void traduction()
    {
        // The usual session is released before the start session is created, so that two sets of
        // bases are not in use together. From here on f() must not be called.
        m_family.reset();
        fixture::StartSession session;
        QList<fixture::Champs> rangs;
        // Each pair is a source text and its translation in the first language column, which
        // LANGUE=1 selects below. They cover a caption, a check box, one line of the explanation
        // and two prompts.
        for (const auto &[fr, en] :
             {std::pair{"Actualisation des consommations", "Consumption update"},
              std::pair{"&Traiter également les OF clôturés", "&Closed orders too"},
              std::pair{"en-cours.", "in progress."},
              std::pair{"Confirmation", "Please confirm"},
              std::pair{"Aucun OF en-cours", "No order in progress"}})
            rangs.append({{"T_VALEUR", QString::fromUtf8(fr)}, {"T_TRAD1", QString::fromUtf8(en)}});
        session.insert(session.family().tradPath, QStringLiteral("TTRAD"), rangs);
        fixture::DossierCourant ici(session.programDir());
        session.writeIni({QStringLiteral("LANGUE=1")});
        shell::Chemins.Code_Appli = 3;
        shell::Chemins.Liste_Applis = {3, 1, 2, 5};
        // Start-up reports a stop by throwing. Caught here, it becomes a test failure instead of
        // an exception leaving the test function.
        try {
            shell::Init_Path();
            QVERIFY(shell::Ouverture_Bases({}));
        } catch (const shell::ArretProgramme &) {
            QFAIL("the start stopped");
        }
        shell::Session.Profil_Courant = QStringLiteral("*");
        {
            FACTMAT w(shell::Vue_Etat(), fixture::Stock_OF_Run());
            QCOMPARE(w.windowTitle(), QStringLiteral("Consumption update") + QString(20, u' ') + shell::Chemins.Nom_Dossier);
            QCOMPARE(w.CHK_TOUSOF->text(), QStringLiteral("&Closed orders too"));
            QCOMPARE(FACTMAT::Texte_Explication().split(QStringLiteral("\r\n")).at(1), QStringLiteral("in progress."));
            // The new bases hold no order, so confirming leads directly to the "no order" message
            // and both prompts can be checked in one run.
            session.prompts->answer(ui::Answer::Yes);
            w.Executer();
        }
        QCOMPARE(session.prompts->texts(),
                 (QStringList{QStringLiteral("Please confirm"), QStringLiteral("No order in progress")}));
    }
};

// The macro supplies main() with the application object that widgets need. As the Q_OBJECT class
// is defined in this source file, its moc code has to be included after it.
QTEST_MAIN(tst_factmat)
#include "tst_factmat.moc"
