// The progress window: opened once from its menu entry with its shortcut button shown
// while it lives, the article typed or picked in the list of manufactured articles, the
// grid of an article's open orders with grey headings, its empty-result message, and the
// report "IMPAVANC" printed from it and read back from its PDF.

#include "analyses/favanc.h"
#include "analyses/fenetres_avancement.h"
#include "forms/fenetre.h"
#include "shell/ajuste_ecran.h"
#include "forms/listechoix.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/reportengine.h"
#include "shell/barreraccourcis.h"
#include "shell/etat.h"
#include "shell/registre_fenetres.h"
#include "support/basetravail.h"
#include "support/fenetre.h"
#include "support/fixturefamily.h"
#include "support/planimpression.h"
#include "support/promptsscope.h"
#include "support/runstate.h"
#include "tools/boutons_filtre.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using analyses::Favanc;

namespace {

// The day every clocking starts and ends on; the expected grid rows show it as 04/03/2024.
const QDate Jour(2024, 3, 4);

// A time of day as the database keeps it, on 30 December 1899, day zero of OLE automation dates,
// so that "08:20" is stored as 1899-12-30 08:20.
db::Value heure(const QString &hhmm)
{
    return QDateTime(QDate(1899, 12, 30), QTime::fromString(hhmm, QStringLiteral("HH:mm")));
}

} // namespace

// Drives the window through its own widgets against a family of database files rebuilt for each
// test function and each data row. init() fills the files and replaces the printing with a PDF
// export, the tests add clockings and orders before computing, and cleanup() takes everything down
// in the opposite order.
class tst_favanc : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    std::unique_ptr<fixture::RunState> m_etat;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    // Becomes null by itself when the window is destroyed, which lets a test wait for the closing
    // and cleanup() delete a window that has already gone.
    QPointer<Favanc> w;
    QString m_pdf;
    // The text of the report's formula at index 2, caught by the print handler before the export;
    // it carries the article code as a quoted literal.
    QString m_formule3;

    QString plan() const { return m_family->family().planPath; }
    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }
    // Books a clocking on an order. The number is inserted as given, trailing blanks included, and
    // a quantity left at 0 comes out as an empty cell in the grid.
    void pointe(const QString &affof, const QString &ope, const QString &debut, const QString &fin,
                const QString &codsec, double qte = 0)
    {
        m_family->insert(plan(), QStringLiteral("TSAIHEU"),
                         fixture::Champs{{"AFFOF", affof}, {"CODOPE", ope}, {"datdeb", Jour}, {"heudeb", heure(debut)},
                                         {"DATFIN", Jour}, {"HEUFIN", heure(fin)}, {"CODSEC", codsec}, {"Qte", qte}});
    }
    // Adds an order of 12 pieces of P200. The closing state decides whether the grid shows it: an
    // empty state and "P" are shown, "T" is left out.
    void ordre(const QString &num, const QString &etat)
    {
        m_family->insert(plan(), QStringLiteral("TOFA"),
                         fixture::Champs{{"TOFA_NumOF", num}, {"TOFA_CodArt", "P200"}, {"TOFA_EtatCloture", etat},
                                         {"TOFA_Qte", 12.0}, {"TOFA_DebPrev", QDate(2024, 3, 1)},
                                         {"TOFA_FinPrev", QDate(2024, 3, 15)}, {"TOFA_IMPUT", "A0042"}});
    }
    // Opens the window by its menu entry's name through the window register, so init() must have
    // registered it first. Rows inserted before or after this call are both seen, provided they
    // precede the computation.
    void ouvre()
    {
        w = qobject_cast<Favanc *>(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_LANC_AVANC")));
        QVERIFY(w);
        QVERIFY(fixture::montre(w));
    }
    // Turns the grid into one text per row, its nine cells joined by bars, so a whole grid can be
    // compared at once. Rows and columns count from 1.
    QStringList grille() const
    {
        QStringList out;
        for (int r = 1; r <= w->DBG_EnCours->maxRows(); ++r) {
            QStringList cellules;
            for (int c = 1; c <= 9; ++c)
                cellules << w->DBG_EnCours->text(c, r);
            // The first cell's colour stands for the whole row; a grey heading gets a "#" in
            // front.
            const bool gris = w->DBG_EnCours->grid()->backColor(1, r) == QColor(0xEE, 0xEE, 0xEE);
            out << (gris ? QStringLiteral("#") : QString()) + cellules.join(u'|');
        }
        return out;
    }
    // Replaces the box's whole content in one go, then presses Enter, which is what looks the code
    // up. For the effect of leaving the box, libelleApresSaisie() sends the keys one by one
    // instead.
    void tape(const QString &code)
    {
        w->CTX_CODART->setFocus();
        w->CTX_CODART->setText(code);
        QTest::keyClick(w->CTX_CODART, Qt::Key_Return);
    }

private slots:
    void init()
    {
        // Set before the window is created, since the default locale applies to QLocale objects
        // built afterwards.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The family comes first because the state, the databases and the paths below are all
        // built from it.
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_etat = std::make_unique<fixture::RunState>(*m_family);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        const demo::Family &f = m_family->family();
        fixture::Ouvre_Plan_Famille(f);
        // The program's planning path is made of two joined parts. It must name the very file the
        // helpers insert into, or the window would compute on other data than the test's.
        QCOMPARE(shell::Chemins.Chemin_Plan + shell::Chemins.Fichier_Plan, f.planPath);
        shell::Bases.Base_Stock = db::Database::open(f.stockPath);
        // The work file attached to the planning connection as the program has it: its TMP_
        // tables share their names with the planning file's templates.
        db::Database locale = fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f, {QStringLiteral("TMP_CAL")});
        fixture::Indexe_Travail(locale, {QStringLiteral("TMP_CAL")});
        shell::Bases.Base_Locale = locale;
        QVERIFY(fixture::Copie_Modele(f, "IMPAVANC"));
        m_ici = std::make_unique<fixture::DossierCourant>(f.programDir);

        // Five articles of type "F" and one of type "A". The codes leave gaps the entry tests rely
        // on: P250 falls between P200 and P300, ZZ lies beyond X500, and V900 exists but is kept
        // out of the list by its type.
        QList<fixture::Champs> articles;
        for (const auto &[code, type] : QList<QPair<QString, QString>>{
                 {"A100", "F"}, {"P200", "F"}, {"P300", "F"}, {"Q100", "F"}, {"V900", "A"}, {"X500", "F"}})
            articles.append({{"TARTI_CODART", code}, {"TARTI_LIBART", "Article " + code}, {"TARTI_TYPE", type}});
        m_family->insert(f.stockPath, QStringLiteral("TARTI"), articles);
        m_family->insert(plan(), QStringLiteral("TSEC"),
                         QList<fixture::Champs>{{{"TSEC_CodSec", "SOU"}, {"TSEC_LibSec", "Soudage"}},
                                                {{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}}});
        // P200's routing has two operations. The tests clock on section SOU alone, so operation 20
        // on MON shows how an operation without clockings is laid out.
        m_family->insert(plan(), QStringLiteral("TGAM"),
                         QList<fixture::Champs>{{{"TGAM_CodArt", "P200"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                                 {"TGAM_CodSec", "SOU"}, {"TGAM_LibOpe", "Souder"}},
                                                {{"TGAM_CodArt", "P200"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20},
                                                 {"TGAM_CodSec", "MON"}, {"TGAM_LibOpe", "Monter"}}});
        analyses::Enregistrer_Fenetre_Avancement();
        m_pdf = f.programDir + QStringLiteral("AVANCEMENT.pdf");
        m_formule3.clear();
        // Stands in for the real printing: keeps the formula's text, writes the PDF, and reports
        // success when at least one page came out. The handler holds this test object and reads
        // m_pdf when called, so cleanup() removes it.
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *) {
            m_formule3 = report.formulas.value(2).text;
            return rpt::exportPdf(report, m_pdf) > 0;
        });
    }
    // The window goes first, while the databases and prompts it uses still exist; the helpers then
    // go in the reverse order of their creation, the family last.
    void cleanup()
    {
        delete w;
        tools::Definir_Impression({});
        m_ici.reset();
        m_prompts.reset();
        m_etat.reset();
        m_family.reset();
    }

    void uneInstanceEtSonRaccourci()
    {
        // Reads the button's state anew at each call, so the same check serves before, during and
        // after the window's life.
        const auto allume = [] { return shell::Barre_Raccourcis().bouton(QStringLiteral("CMD_M_LANC_AVANC"))->visible; };
        QVERIFY(!allume());
        ouvre();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Etat d'avancement d'un produit")));
        QVERIFY(allume());
        // A second opening must give back the same window, not another one.
        QCOMPARE(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_LANC_AVANC")), w.data());
        QTest::mouseClick(w->Cmd_Quitter, Qt::LeftButton);
        // The destruction may wait for the event loop, so the pointer is polled until it turns
        // null; the shortcut's state is checked after that.
        QTRY_VERIFY(!w);
        QVERIFY(!allume());
    }

    // When the code is no listed article, the list opens on the first code not below it, or on the
    // last one: P250 gives P300, ZZ gives X500. The box keeps what was typed and the label stays
    // empty.
    void entreeCode_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("liste");
        QTest::addColumn<QString>("ligne");   // the list's code, when it opens
        QTest::addColumn<QString>("code");    // the box afterwards
        QTest::addColumn<QString>("libelle");
        QTest::newRow("empty") << "" << false << "" << "" << "";
        QTest::newRow("an article") << "P200" << false << "" << "P200" << "Article P200";
        QTest::newRow("its beginning") << "P3" << true << "P300" << "P3" << "";
        QTest::newRow("between two codes") << "P250" << true << "P300" << "P250" << "";
        QTest::newRow("beyond the last") << "ZZ" << true << "X500" << "ZZ" << "";
        // The apostrophe sorts before the digits, so P200 is the first code after P'2. The row
        // also shows that a quote in the code does not break the search.
        QTest::newRow("an apostrophe") << "P'2" << true << "P200" << "P'2" << "";
        // V900 has type "A", so the list goes on to the next manufactured code, X500.
        QTest::newRow("a bought article is not listed") << "V900" << true << "X500" << "V900" << "";
    }
    void entreeCode()
    {
        QFETCH(QString, tape);
        QFETCH(bool, liste);
        QFETCH(QString, ligne);
        QFETCH(QString, code);
        QFETCH(QString, libelle);
        ouvre();
        // The fetched variable hides the method of the same name, hence the explicit this.
        this->tape(tape);
        QCOMPARE(w->Frm_listearti->isVisible(), liste);
        QCOMPARE(w->CTX_CODART->text(), code);
        QCOMPARE(w->CTX_LIBART->text(), libelle);
        if (liste) {
            QCOMPARE(w->Frm_listearti->codeCourant(), ligne);
            // The keyboard must be inside the list, so that the next key moves in it and not in
            // the box.
            QVERIFY(w->Frm_listearti->isAncestorOf(QApplication::focusWidget()));
        } else if (!code.isEmpty()) {
            // A code that is found sends the focus on to the calculation button; the empty row
            // skips this check.
            QCOMPARE(QApplication::focusWidget(), w->Cmd_Ok);
        }
        QVERIFY(prompts().texts().isEmpty());
    }

    // A code typed and left (Tab, or a click on "Calculer") shows its article's label, as
    // Enter does; a code that names no manufactured article none.
    void libelleApresSaisie_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("an article") << "P200" << "Article P200";
        QTest::newRow("small letters") << "p300" << "Article P300";
        QTest::newRow("its beginning") << "P2" << "";
        QTest::newRow("a bought article") << "V900" << "";
    }
    void libelleApresSaisie()
    {
        QFETCH(QString, code);
        ouvre();
        w->CTX_CODART->setFocus();
        QTest::keyClicks(w->CTX_CODART, code);
        QTest::keyClick(w->CTX_CODART, Qt::Key_Tab);
        // QTEST compares with the data column of that name directly, which is why libelle is not
        // fetched above.
        QTEST(w->CTX_LIBART->text(), "libelle");
        // The lookup ignores case but leaves the entry alone: "p300" finds Article P300 and stays
        // "p300" in the box.
        QCOMPARE(w->CTX_CODART->text(), code);
        QVERIFY(prompts().texts().isEmpty());
    }

    // The calculation without a code asks for it, and nothing else.
    void calculSansCode()
    {
        ouvre();
        prompts().answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
        // Comparing the whole list also proves that no confirmation followed the message.
        QCOMPARE(prompts().texts(), QStringList{"Code article obligatoire"});
        QTRY_COMPARE(QApplication::focusWidget(), w->CTX_CODART);
    }

    // Stretched under the menu bar, the window's texts have the size of the other large
    // windows' (the order window's, 1000 pixels wide at design).
    void policeDesAutresFenetres()
    {
        QWidget menu;
        menu.resize(1280, 29);
        QWidget *ancien = shell::Fenetre_Menu();
        shell::Definir_Fenetre_Menu(&menu);
        QWidget autre;
        autre.resize(1000, 680);
        auto *etiquette = new QLabel(QStringLiteral("Code article"), &autre);
        forms::Placer_Fenetre_Sous_Menu(&autre, shell::Etat_Placement);
        ouvre();
        const qreal taille = w->Label1->font().pointSizeF();
        // Put back before the comparisons: a failing check leaves the function at once, and the
        // program would keep a pointer to the local menu widget.
        shell::Definir_Fenetre_Menu(ancien);
        // Proves that the stretching really enlarged the text; without it, two windows left at
        // their design size would pass the comparison below.
        QVERIFY(etiquette->font().pointSizeF() > QApplication::font().pointSizeF());
        QCOMPARE(taille, etiquette->font().pointSizeF());
    }

    void listeSautEtChoix()
    {
        ouvre();
        QTest::keyClick(w->CTX_CODART, Qt::Key_F4);
        QVERIFY(w->Frm_listearti->isVisible());
        grid::GridView *liste = w->Frm_listearti->grille();
        QCOMPARE(liste->maxRows(), 5); // the five manufactured articles
        // A letter typed in the list jumps to the first code beginning with it.
        QTest::keyClick(liste, Qt::Key_Q);
        QCOMPARE(w->Frm_listearti->codeCourant(), QStringLiteral("Q100"));
        QTest::keyClick(liste, Qt::Key_Return);
        QVERIFY(!w->Frm_listearti->isVisible());
        QCOMPARE(w->CTX_CODART->text(), QStringLiteral("Q100"));
        QCOMPARE(QApplication::focusWidget(), w->CTX_CODART);
        QVERIFY(w->CTX_LIBART->text().isEmpty()); // until Enter in the box
        QTest::keyClick(w->CTX_CODART, Qt::Key_Return);
        QCOMPARE(w->CTX_LIBART->text(), QStringLiteral("Article Q100"));
        // Another code typed: the label no longer names it.
        QTest::keyClick(w->CTX_CODART, Qt::Key_Backspace);
        QVERIFY(w->CTX_LIBART->text().isEmpty());
    }
    void listeFiltree()
    {
        ouvre();
        w->Cmd_Lst_Codart->click();
        auto *boutons = w->Frm_listearti->findChild<tools::BoutonsFiltre *>();
        QVERIFY(boutons);
        // The answer must be ready before the click, because click() runs the button's handler at
        // once and the handler asks for the filter text.
        prompts().type(QStringLiteral("P"));
        boutons->Cmd_Op_ListeArti[0]->click();
        grid::GridView *liste = w->Frm_listearti->grille();
        QCOMPARE(liste->maxRows(), 2);
        QCOMPARE(liste->text(1, 1), QStringLiteral("P200"));
        // This button lifts the filter: the two codes in P become the five manufactured articles
        // again.
        boutons->Cmd_Op_ListeArti[3]->click();
        QCOMPARE(liste->maxRows(), 5);
        // Escape closes the list without choosing and gives the focus back to the box.
        QTest::keyClick(liste, Qt::Key_Escape);
        QVERIFY(!w->Frm_listearti->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->CTX_CODART);
    }

    void grilleDesOrdres()
    {
        pointe("000200", "OP1", "08:00", "08:20", "SOU", 3);
        // The same order number padded with two blanks: its clocking must still fall under order
        // 000200.
        pointe("000200  ", "OP2", "09:00", "10:10", "SOU");
        ordre("000200", "");
        ordre("000201", "P");
        ouvre();
        tape("P200");
        QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
        QCOMPARE(prompts().texts(), QStringList{"Confirmation"});
        // Each order gives a grey heading, its lines and an empty row. 08:00 to 08:20 shows as
        // 0h20 and 09:00 to 10:10 as 1h10; the second clocking of operation 10 does not repeat the
        // operation's cells. Order 000201 has no clocking at all, so its heading stands alone,
        // without the routing's operations.
        const QStringList attendu = {
            "#A0042||Début le 01/03/2024|Fin le 15/03/2024|OF : 000200||||12",
            "|10|Souder||SOU|04/03/2024|OP1|0h20|3",
            "|||||04/03/2024|OP2|1h10|",
            "|20|Monter||MON||||",
            "||||||||",
            "#A0042||Début le 01/03/2024|Fin le 15/03/2024|OF : 000201||||12",
            "||||||||",
        };
        QCOMPARE(grille(), attendu);
        QCOMPARE(QApplication::focusWidget(), w->CTX_CODART);
    }
    void grilleVide()
    {
        pointe("000200", "OP1", "08:00", "08:20", "SOU");
        // The order has a clocking, but its state "T" excludes it, so the message comes after the
        // confirmation and the grid stays empty.
        ordre("000200", "T");
        ouvre();
        tape("P200");
        QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
        QCOMPARE(prompts().texts(),
                 (QStringList{"Confirmation", "Aucun OF lancé n'a été commencé pour cet article"}));
        QCOMPARE(w->DBG_EnCours->maxRows(), 0);
    }

    void impression()
    {
        pointe("000200", "OP1", "08:00", "08:20", "SOU", 3);
        pointe("000200", "OP2", "09:00", "10:10", "SOU");
        ordre("000200", "");
        ordre("000201", "");
        ouvre();
        tape("P200");
        // Printing is asked for without "Calculer" first: the button runs the computation itself.
        QTest::mouseClick(w->Cmd_Imprimer, Qt::LeftButton);
        // The computation's confirmation, then the report window's.
        QCOMPARE(prompts().texts(), (QStringList{"Confirmation", "Confirmation"}));
        QCOMPARE(m_formule3, QStringLiteral("'P200'"));
        QProcess outil;
        // The final dash sends the text to standard output; -layout keeps the cells of a printed
        // line together.
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QString texte = QString::fromUtf8(outil.readAllStandardOutput());
        for (const QString &attendu :
             {QStringLiteral("Etat d'avancement de l'article P200"), QStringLiteral("OF : 000200"),
              QStringLiteral("OF : 000201"), QStringLiteral("Affaire : A0042"), QStringLiteral("Début le 01/03/2024"),
              QStringLiteral("Souder"), QStringLiteral("Monter"), QStringLiteral("0h20"), QStringLiteral("1h10"),
              QStringLiteral("OP2")})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u'\n' + texte));
        // The window is no longer the active one once the report window closes.
        QCOMPARE(w->focusWidget(), w->CTX_CODART);
    }
    // An operation without clockings prints on its own line with no empty line under it:
    // the next order's heading comes right after that order's closing rule.
    void impressionSansLigneVide()
    {
        pointe("000200", "OP1", "08:00", "08:20", "SOU", 3);
        ordre("000200", "");
        ordre("000201", "");
        ouvre();
        tape("P200");
        QTest::mouseClick(w->Cmd_Imprimer, Qt::LeftButton);
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QString boites = QString::fromUtf8(outil.readAllStandardOutput());
        // The top of a word, in millimetres from the top of the page.
        const auto haut = [&boites](const QString &mot) {
            // Finds the first word that matches entirely, since the pattern runs from the end of
            // the tag to the next "<", and takes the yMin of its box.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(mot) + u'<')
                    .match(boites);
            // PDF coordinates are in points, 72 to the inch of 25.4 mm. A word not found gives -1,
            // which the check on monter below rejects.
            return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72 : -1.0;
        };
        const double monter = haut(QStringLiteral("Monter")), suivant = haut(QStringLiteral("000201"));
        // The order matters as much as the presence: a heading found above the operation would
        // give a negative gap and pass the limit of 12 mm, which lies between the expected 10 mm
        // and the 15 mm an empty line would make.
        QVERIFY2(monter > 0 && suivant > monter, qPrintable(boites));
        // The operation's line (5 mm), the order's closing rule (4 mm), the heading's margin
        // (1 mm); an empty line would add 5 mm more.
        QVERIFY2(suivant - monter < 12, qPrintable(QString::number(suivant - monter)));
    }
    void impressionCodeAvecApostrophe()
    {
        // P'1 gets a routing but no order, so the computation has nothing in progress to show for
        // it.
        m_family->insert(plan(), QStringLiteral("TGAM"),
                         fixture::Champs{{"TGAM_CodArt", "P'1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                         {"TGAM_CodSec", "SOU"}, {"TGAM_LibOpe", "Souder"}});
        pointe("000200", "OP1", "08:00", "08:20", "SOU");
        ouvre();
        w->CTX_CODART->setText(QStringLiteral("P'1"));
        QTest::mouseClick(w->Cmd_Imprimer, Qt::LeftButton);
        // The message about the missing orders does not stop the printing: the report window's
        // confirmation still follows.
        QCOMPARE(prompts().texts(),
                 (QStringList{"Confirmation", "Pas d'OF en cours pour cet article", "Confirmation"}));
        // The quote inside the code is doubled within the quoted literal, so P'1 becomes 'P''1'.
        QCOMPARE(m_formule3, QStringLiteral("'P''1'"));
        QVERIFY(QFile::exists(m_pdf));
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(tst_favanc)
#include "tst_favanc.moc"
