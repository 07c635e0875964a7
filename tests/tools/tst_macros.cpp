// Keystroke macros: the split of a key text at the print marker, unknown key names, the
// insertion of a notation at the caret, the rows of TMACRO, the player's keys and prints
// in order, the runner's choice, and the editor's saves, refusals and deletion.

#include "platform/filechoice.h"
#include "platform/printtarget.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "support/fixturefamily.h"
#include "support/fulldisk.h"
#include "support/modale.h"
#include "support/promptsscope.h"
#include "tools/fmacro.h"
#include "tools/fselmacro.h"
#include "tools/impression_fenetre.h"
#include "tools/macros.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace tools;

// Checks keystroke macros from their key text up to the windows that play, choose and edit them.
// Each test row gets its own fixture family, scripted prompts and plan database; the same database
// is published in shell::Bases, which the windows and the runner read. Pure functions are compared
// value by value, while playing and launching need a visible, active window, because the keys go
// to the focused field. Messages to the user are read back from the scripted prompts, and PDF
// output is read back with pdfinfo. Tests that open a modal window or a file chooser must install
// their handler before the call that triggers it.
class tst_macros : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Present between init() and cleanup(); tests read the messages shown and queue the answers to
    // questions through it.
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    db::Database m_base;

    // Inserts the row through the fixture and not through Enregistre_Macro, so a test can set up
    // TMACRO without depending on the save code or on its refusals.
    void ajoute(const QString &nom, const QString &form, const QString &detail)
    {
        m_famille->insert(m_famille->family().planPath, "TMACRO",
                          fixture::Champs{{"TMACRO_NomMacro", nom}, {"TMACRO_Form", form}, {"TMACRO_Detail", detail}});
    }
    // Flattens each stored macro to "name|window|keys", so one comparison covers both the content
    // and the order in which Lit_Macros returns the rows.
    QStringList noms() const
    {
        QStringList n;
        for (const Macro &m : Lit_Macros(m_base))
            n << m.nom + u'|' + m.form + u'|' + m.detail;
        return n;
    }

private slots:
    // Qt Test calls this before every data row, so a row starts with none of the macros that an
    // earlier row inserted.
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_base = db::Database::open(m_famille->family().planPath);
        // The editor is built from shell::Vue_Etat() and the runner is handed Base_Plan, so both
        // have to reach the database that ajoute() fills.
        shell::Bases.Base_Plan = m_base;
    }
    void cleanup()
    {
        // The order matters: the global state and the test's own database object are emptied
        // first, and the family that supplied the plan path goes last. A global left filled would
        // carry over into the next row.
        shell::Bases = shell::EtatBases();
        m_base = {};
        m_prompts.reset();
        m_famille.reset();
    }

    // N markers give N + 1 pieces, empty ones included: "A[ImpEcran][ImpEcran]B" gives "A", "" and
    // "B". The player relies on this, since each boundary between two pieces stands for one print.
    // The marker is matched with its exact case, so "[impecran]" stays inside its piece.
    void decoupe_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("morceaux");
        QTest::newRow("no marker") << "abc{TAB}" << QStringList{"abc{TAB}"};
        QTest::newRow("A marker B") << "A[ImpEcran]B" << QStringList{"A", "B"};
        QTest::newRow("marker first") << "[ImpEcran]B" << QStringList{"", "B"};
        QTest::newRow("marker last") << "A[ImpEcran]" << QStringList{"A", ""};
        QTest::newRow("two in a row") << "A[ImpEcran][ImpEcran]B" << QStringList{"A", "", "B"};
        QTest::newRow("small letters are keys") << "A[impecran]B" << QStringList{"A[impecran]B"};
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void decoupe()
    {
        QFETCH(QString, detail);
        QFETCH(QStringList, morceaux);
        QCOMPARE(Decoupe_Macro(detail), morceaux);
    }

    // An empty result means that every key is known. Otherwise the first unknown notation comes
    // back with its braces, even when it stands after a print marker. A brace that is not closed
    // has no name to report, so the whole text "ab{TAB" is returned.
    void touche_inconnue_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("inconnue");
        QTest::newRow("known") << "ab{TAB}{F4}%a[ImpEcran]{ENTER}" << "";
        QTest::newRow("unknown name") << "ab{TAB}{XYZ}{F4}" << "{XYZ}";
        QTest::newRow("after the marker") << "ab[ImpEcran]{FOO}" << "{FOO}";
        QTest::newRow("unclosed brace") << "ab{TAB" << "ab{TAB";
        QTest::newRow("small marker is sent as keys") << "[impecran]" << "";
    }
    void touche_inconnue()
    {
        QFETCH(QString, detail);
        QFETCH(QString, inconnue);
        QCOMPARE(Touche_Inconnue(detail), inconnue);
    }

    void insere_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("curseur");
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QString>("resultat");
        QTest::addColumn<int>("apres");
        // The caret ends just after the inserted notation: position 2 plus the five characters of
        // "{TAB}" gives 7.
        QTest::newRow("middle") << "abcd" << 2 << "{TAB}" << "ab{TAB}cd" << 7;
        QTest::newRow("start") << "abcd" << 0 << "%" << "%abcd" << 1;
        QTest::newRow("end") << "ab" << 2 << "[ImpEcran]" << "ab[ImpEcran]" << 12;
        // The limit of 255 characters is inclusive: 250 + 5 = 255 is accepted, while 251 + 5 = 256
        // in the next row is refused as a whole and not cut short.
        QTest::newRow("up to 255") << QString(250, u'a') << 250 << "{TAB}" << QString(250, u'a') + "{TAB}" << 255;
        // An expected caret of -1 stands for "no result"; the test turns it into the has_value()
        // check.
        QTest::newRow("past 255") << QString(251, u'a') << 0 << "{TAB}" << "" << -1;
    }
    void insere()
    {
        QFETCH(QString, texte);
        QFETCH(int, curseur);
        QFETCH(QString, notation);
        QFETCH(QString, resultat);
        QFETCH(int, apres);
        const auto r = Insere_Notation(texte, curseur, notation);
        QCOMPARE(r.has_value(), apres >= 0);
        if (r) {
            QCOMPARE(r->first, resultat);
            QCOMPARE(r->second, apres);
        }
    }

    // Pins the positions as well as the texts, because the editor picks a help entry by its index:
    // editeur() inserts entry 26 and expects "[ImpEcran]".
    void aide()
    {
        const auto &a = Aide_Touches();
        QCOMPARE(a.size(), 27);
        QCOMPARE(a.first(), (std::pair<QString, QString>{"%", "Alt."}));
        QCOMPARE(a.at(15), (std::pair<QString, QString>{"{F2}", "  F2"}));
        // "{F4}" directly follows "{F2}", so the list has no F3 entry. F4 to F12 then fill the
        // nine positions 16 to 24.
        QCOMPARE(a.at(16), (std::pair<QString, QString>{"{F4}", "  F4"}));
        QCOMPARE(a.at(24), (std::pair<QString, QString>{"{F12}", "  F12"}));
        QCOMPARE(a.at(25), (std::pair<QString, QString>{"{PRTSC}", "Imp. Ecran"}));
        QCOMPARE(a.at(26), (std::pair<QString, QString>{"[ImpEcran]", "Imp. Form"}));
    }

    void valides_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QStringList>("attendues");
        QTest::newRow("order window") << "FORFA" << QStringList{"M1", "M2"};
        QTest::newRow("other window") << "FPLAN" << QStringList{"M2"};
        // The quote checks that a window name cannot break the database lookup. "F'X" must find
        // its own macro M3 beside M2, whose "*" matches every window.
        QTest::newRow("quote in the name") << "F'X" << QStringList{"M2", "M3"};
    }
    void valides()
    {
        QFETCH(QString, fenetre);
        QFETCH(QStringList, attendues);
        ajoute("M1", "FORFA", "a");
        ajoute("M2", "*", "b");
        ajoute("M3", "F'X", "c");
        QStringList lues;
        for (const Macro &m : Macros_Valides(m_base, fenetre))
            lues << m.nom;
        QCOMPARE(lues, attendues);
    }

    // A refusal must leave the table as it was, so the refused rows expect the starting macro
    // alone. An empty expected refusal means that the save goes ahead.
    void enregistre_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("refus");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("empty window is every window") << "Nouvelle" << "" << "" << QStringList{"A|FORFA|x", "Nouvelle|*|k"};
        QTest::newRow("quote in the name") << "L'autre" << "FORFA" << "" << QStringList{"A|FORFA|x", "L'autre|FORFA|k"};
        // A name made of spaces counts as empty.
        QTest::newRow("empty name") << "  " << "*" << "Donnez un nom à la macro." << QStringList{"A|FORFA|x"};
        // Names are compared without regard to case: "a" collides with the stored "A".
        QTest::newRow("duplicate name") << "a" << "*" << "Une autre macro porte déjà ce nom."
                                        << QStringList{"A|FORFA|x"};
    }
    void enregistre()
    {
        QFETCH(QString, nom);
        QFETCH(QString, form);
        QFETCH(QString, refus);
        QFETCH(QStringList, lignes);
        ajoute("A", "FORFA", "x");
        // The leading 0 goes with a macro that has not been read from the table. The last check of
        // this test passes a macro that was read from it, and there the same name is not a
        // duplicate.
        const Macro m{0, nom, form, "k"};
        QCOMPARE(Refus_Macro(m_base, m), refus);
        // Refus_Macro only gives the reason; the caller has to hold back the save when that reason
        // is not empty.
        if (refus.isEmpty())
            Enregistre_Macro(m_base, m);
        QCOMPARE(noms(), lignes);
        // The stored macro itself keeps its name.
        QCOMPARE(Refus_Macro(m_base, Lit_Macros(m_base).first()), QString());
    }

    // The keys of each piece reach the focused field before the print that follows it.
    void joue_data()
    {
        // "vus" holds the field's text at each print and "final" the text once everything is
        // played. For "a[ImpEcran][ImpEcran]b" both prints see "a", since the piece between the
        // markers is empty, and "b" arrives after them.
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("vus");
        QTest::addColumn<QString>("final");
        QTest::newRow("no marker") << "abc" << QStringList{} << "abc";
        QTest::newRow("A marker B") << "ab[ImpEcran]cd" << QStringList{"ab"} << "abcd";
        QTest::newRow("marker first") << "[ImpEcran]cd" << QStringList{""} << "cd";
        QTest::newRow("two markers") << "a[ImpEcran][ImpEcran]b" << QStringList{"a", "a"} << "ab";
        QTest::newRow("small marker typed") << "[impecran]" << QStringList{} << "[impecran]";
        // The key text is checked in full before anything is played. The valid "ab" in front of
        // the marker is not typed and no print is made.
        QTest::newRow("unknown key: nothing sent") << "ab[ImpEcran]{XYZ}" << QStringList{} << "";
    }
    void joue()
    {
        QFETCH(QString, detail);
        QFETCH(QStringList, vus);
        QFETCH(QString, final);
        QLineEdit champ;
        champ.show();
        champ.activateWindow();
        champ.setFocus();
        // The keys go to whichever widget has the focus, so the field's window must be active
        // before the macro starts.
        QVERIFY(QTest::qWaitForWindowActive(&champ));
        QStringList imprimes;
        // The print is a callback, so the test replaces it with a snapshot of the field. This
        // shows which keys had been handled by the time of each print.
        Joue_Macro(detail, [&] { imprimes << champ.text(); });
        // Waits for the text, as the last keys may still need the event loop after Joue_Macro has
        // returned.
        QTRY_COMPARE(champ.text(), final);
        QCOMPARE(imprimes, vus);
        if (detail.contains("XYZ"))
            QCOMPARE(m_prompts->prompts->texts(), QStringList{"Touche inconnue dans la macro : {XYZ}"});
    }

    // The window's image goes to the printer in landscape; the printer's orientation
    // comes back.
    void impression()
    {
        QLineEdit champ("Fenêtre imprimée");
        champ.resize(300, 40);
        champ.show();
        QPrinter imprimante;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_famille->programDir() + "fenetre.pdf";
        imprimante.setOutputFileName(pdf);
        // Set to portrait on purpose: the landscape print has to change the orientation, so the
        // check after it really shows that the old value was put back.
        imprimante.setPageOrientation(QPageLayout::Portrait);
        QVERIFY(Imprime_Fenetre(&champ, imprimante));
        QCOMPARE(imprimante.pageLayout().orientation(), QPageLayout::Portrait);
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished();
        const QString lu = QString::fromUtf8(info.readAllStandardOutput());
        // A landscape A4 page is wider than high.
        QVERIFY2(lu.contains(QRegularExpression("Page size: +84[12][.0-9]* x 59[45]")), qPrintable(lu));
    }

    // Without a printer the active window goes to the PDF file the user names; a file that
    // cannot be written there is told, in French, and leaves nothing behind.
    void impressionPdf_data()
    {
        // "ecrit" tells whether the file must exist at the end, and "plein" whether the disk is
        // made to look full during the print. The failing rows cover a missing folder, a plain
        // file where a folder is needed, and a write that fails on a path that is otherwise good.
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<bool>("ecrit");
        QTest::addColumn<bool>("plein");
        QTest::newRow("written") << "fenetre.pdf" << true << false;
        QTest::newRow("no such folder") << "absent/fenetre.pdf" << false << false;
        QTest::newRow("a file in the folder's place") << "plan/fenetre.pdf" << false << false;
        QTest::newRow("full disk") << "fenetre.pdf" << false << true;
    }
    void impressionPdf()
    {
        QFETCH(QString, fichier);
        QFETCH(bool, ecrit);
        QFETCH(bool, plein);
        // With a printer installed the window would not take the PDF route, so there would be
        // nothing to check here.
        if (ui::hasPrinter())
            QSKIP("a printer is installed here");
        const QString dossier = m_famille->programDir() + "sortie/";
        QVERIFY(QDir().mkpath(dossier));
        // A plain file named "plan" makes "plan/fenetre.pdf" impossible to create. It is also the
        // one entry expected in the folder after a failure.
        QFile occupe(dossier + "plan");
        QVERIFY(occupe.open(QIODevice::WriteOnly));
        occupe.close();
        const QString pdf = dossier + fichier;
        // The chooser answers at once with the path under test. It captures the local path by
        // reference, so it is removed right after the print.
        ui::setSaveFileChooser([&](const QString &, const QString &, const QString &) { return std::optional(pdf); });
        QLineEdit champ("Fenêtre imprimée");
        champ.resize(600, 400); // an image that takes more than a few kilobytes
        champ.show();
        champ.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&champ));
        {
            // The inner block ends the simulated full disk before the results are read; the
            // optional stays empty in the other rows.
            std::optional<fixture::FullDisk> disque;
            if (plein)
                disque.emplace();
            Imprime_Fenetre_Active();
        }
        ui::setSaveFileChooser({});
        QCOMPARE(QFileInfo::exists(pdf), ecrit);
        const QStringList dits = m_prompts->prompts->texts();
        if (ecrit) {
            QCOMPARE(dits, QStringList());
            QProcess info;
            info.start("pdfinfo", {pdf});
            info.waitForFinished();
            const QString lu = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(lu.contains(QRegularExpression("Page size: +84[12][.0-9]* x 59[45]")), qPrintable(lu));
        } else {
            QCOMPARE(dits.size(), 1);
            QVERIFY2(dits.first().startsWith("Impression impossible\nImpossible d'écrire " + QDir::toNativeSeparators(pdf)),
                     qPrintable(dits.first()));
            // Hidden files are listed too, so a partial file left under a dotted name would also
            // fail the test.
            QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"plan"});
        }
    }

    // The runner: nothing without a macro, the single one at once, the chooser otherwise.
    void lance_data()
    {
        // Each entry is "name|form|keys", split on the bar when the rows are inserted, so none of
        // the three parts may contain a bar.
        QTest::addColumn<QStringList>("macros"); // name|form|keys
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<QString>("final");
        QTest::newRow("none") << QStringList{"A|FGAMM|zz"} << "FORFA" << false << "";
        QTest::newRow("own") << QStringList{"A|FORFA|ab"} << "FORFA" << false << "ab";
        QTest::newRow("every window") << QStringList{"A|*|cd", "B|FGAMM|zz"} << "FORFA" << false << "cd";
        QTest::newRow("two: the chooser") << QStringList{"A|FORFA|ab", "B|*|cd"} << "FORFA" << true << "cd";
        // With "FPLAN" the macro A, kept for FORFA, drops out. B is the only candidate left and is
        // played without the chooser.
        QTest::newRow("other window: the star one") << QStringList{"A|FORFA|ab", "B|*|cd"} << "FPLAN" << false << "cd";
    }
    void lance()
    {
        QFETCH(QStringList, macros);
        QFETCH(QString, fenetre);
        QFETCH(bool, chooser);
        QFETCH(QString, final);
        for (const QString &m : macros) {
            const QStringList p = m.split(u'|');
            ajoute(p.at(0), p.at(1), p.at(2));
        }
        QWidget w;
        // The runner is given no window name apart from the widget, so the object name is what the
        // macros' window column is matched against.
        w.setObjectName(fenetre);
        auto *champ = new QLineEdit(&w);
        w.show();
        w.activateWindow();
        champ->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bool vu = false;
        // Registered before Lance_Macro because the chooser is modal and the call does not return
        // while it is open. In the other rows nothing is registered, and "vu" must stay false.
        if (chooser)
            fixture::Quand_Modale<FSELMACRO>(this, [&](FSELMACRO &f) {
                vu = true;
                QCOMPARE(f.DBG_LSTMAC->rowCount(), 2);
                QCOMPARE(f.DBG_LSTMAC->item(1, 0)->text(), "B");
                // Picks the second row, so the expected "cd" shows that the chosen macro is played
                // and not simply the first one.
                f.DBG_LSTMAC->setCurrentCell(1, 0);
                QTest::keyClick(f.DBG_LSTMAC, Qt::Key_Return);
            });
        Lance_Macro(shell::Bases.Base_Plan, &w);
        QCOMPARE(vu, chooser);
        // The chooser may have taken the activation, so the window and its field get it back
        // before the typed text is awaited.
        w.activateWindow();
        champ->setFocus();
        QTRY_COMPARE(champ->text(), final);
        QCOMPARE(m_prompts->prompts->texts(), QStringList{});
    }

    // A macro's name shows from its start, whole when it is a few words long.
    void nomVisible_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("a few words") << "Fiche et impression";
        QTest::newRow("longer than the box") << QString("Impression de la fiche et de la liste à servir");
    }
    void nomVisible()
    {
        QFETCH(QString, nom);
        ajoute(nom, "FORFA", "x");
        // A second macro is needed so that the test can leave the row under test and come back to
        // it.
        ajoute("Autre", "*", "y");
        FMACRO f(shell::Vue_Etat());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const int ligne = f.DBG_LSTMAC->findItems(nom, Qt::MatchExactly).value(0)->row();
        // With two rows, 1 - ligne is the other one. Going there first makes the next call a real
        // change of row, which fills the name box again.
        f.DBG_LSTMAC->setCurrentCell(1 - ligne, 0);
        f.DBG_LSTMAC->setCurrentCell(ligne, 0);
        QCOMPARE(f.CTX_NOMMACRO->text(), nom);
        // A caret at position 0 keeps the start of a long name in view; a caret at the end would
        // scroll the box to the last words.
        QCOMPARE(f.CTX_NOMMACRO->cursorPosition(), 0);
        // Both data rows measure the same short name: the box must hold a few words whole, while
        // the longer name only has to show from its start.
        const int largeur = f.CTX_NOMMACRO->fontMetrics().horizontalAdvance(QStringLiteral("Fiche et impression"));
        QVERIFY2(f.CTX_NOMMACRO->width() > largeur, qPrintable(QString::number(f.CTX_NOMMACRO->width())));
    }

    // The editor: a new macro typed and saved, the help inserted at the caret, a refused
    // save keeping the input, closing refused while unsaved, then the deletion.
    void editeur()
    {
        ajoute("Existante", "FORFA", "x");
        FMACRO f(shell::Vue_Etat());
        f.show();
        QCOMPARE(f.DBG_LSTMAC->rowCount(), 1);
        QVERIFY(f.CTX_NOMMACRO->isEnabled());
        f.Ajouter();
        QVERIFY(f.CTX_NOMMACRO->text().isEmpty());
        // Differs from the stored "Existante" by case alone, so the first save is refused as a
        // duplicate.
        f.CTX_NOMMACRO->setText("existante");
        f.CTX_DETMACRO->setPlainText("abcd");
        QTextCursor c = f.CTX_DETMACRO->textCursor();
        c.setPosition(2);
        f.CTX_DETMACRO->setTextCursor(c);
        // Entry 26 is "[ImpEcran]", ten characters long: inserted at position 2, it leaves the
        // caret at 12.
        f.Insere_Aide(26);
        QCOMPARE(f.CTX_DETMACRO->toPlainText(), "ab[ImpEcran]cd");
        QCOMPARE(f.CTX_DETMACRO->textCursor().position(), 12);
        f.Enregistrer();
        QCOMPARE(m_prompts->prompts->texts().last(), "Une autre macro porte déjà ce nom.");
        QCOMPARE(f.CTX_DETMACRO->toPlainText(), "ab[ImpEcran]cd");
        // The refused save leaves the input unsaved, so closing must be refused as well, with a
        // message and one beep.
        f.Quitter();
        QVERIFY(f.isVisible());
        QCOMPARE(m_prompts->prompts->texts().last(), "Veuillez d'abord enregistrer ou annuler vos modifications");
        QCOMPARE(m_prompts->prompts->beeps(), 1);
        f.CTX_NOMMACRO->setText("Impression");
        QTest::keyClick(&f, Qt::Key_F10);
        // No window was chosen for the new macro, so it is stored with "*".
        QCOMPARE(noms(), (QStringList{"Existante|FORFA|x", "Impression|*|ab[ImpEcran]cd"}));
        QCOMPARE(f.DBG_LSTMAC->currentRow(), 1);
        QVERIFY(!f.Saisie_Modifiee());
        // Deleting both: No keeps it, Yes deletes; the last one gone locks the fields.
        m_prompts->prompts->answer(ui::Answer::No).answer(ui::Answer::Yes);
        QTest::keyClick(f.DBG_LSTMAC, Qt::Key_Delete);
        QCOMPARE(noms().size(), 2);
        QTest::keyClick(f.DBG_LSTMAC, Qt::Key_Delete);
        QCOMPARE(noms(), QStringList{"Existante|FORFA|x"});
        m_prompts->prompts->answer(ui::Answer::Yes);
        QTest::keyClick(f.DBG_LSTMAC, Qt::Key_Delete);
        QCOMPARE(noms(), QStringList{});
        QVERIFY(!f.CTX_NOMMACRO->isEnabled());
        QCOMPARE(m_prompts->prompts->texts().last(), "Etes-vous sur de vouloir supprimer cette macro ?");
        // Nothing is left unsaved after the deletions, so this time the window closes.
        f.Quitter();
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(tst_macros)
#include "tst_macros.moc"
