// The routing editor on the demo family: every demo routing passes the save's checks,
// its messages have their English in the demo translation base, and a routing is
// loaded, renumbered, priced, printed, blanked and created again through the window.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "support/fixturefamily.h"
#include "support/runstate.h"
#include "techdata/fgamm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace techdata;

class tst_gammedemo : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    techdata::BasesGamme m_bases;
    std::optional<fixture::RunState> m_etat;

private slots:
    void initTestCase()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        demo::remplirFamille(m_family->family());
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        const demo::Family &f = m_family->family();
        m_bases = {m_family->open(f.planPath), m_family->open(f.stockPath), m_family->open(f.achatPath)};
        m_etat.emplace(*m_family);
        QVERIFY(app::Ouvre_Stock());
    }
    void cleanupTestCase()
    {
        m_etat.reset();
        ui::setPrompts(nullptr);
    }

    void demoRoutingsPassChecks()
    {
        db::Query q = m_bases.plan.query("SELECT DISTINCT TGAM_CodArt, TGAM_VarGam FROM TGAM");
        int n = 0;
        while (q.next()) {
            const QString art = q.value(0).toString(), idx = q.value(1).toString();
            QVERIFY2(Controle_Gamme(m_bases, art, idx, Charge_Gamme(m_bases.plan, art, idx)),
                     qPrintable(art + " " + m_prompts->texts().join('|')));
            ++n;
        }
        QVERIFY(n > 10);
    }

    void messagesTranslated_data()
    {
        // The pieces as the editor passes them to TRAD, outer blanks included.
        QTest::addColumn<QString>("texte");
        for (const char *t : {"Saisir le code article", "Saisir l'indice variante", "L'article ",
                              " vient d'être supprimé !!!",
                              "Un forfait ne peut comporter q'une seule ligne de main d'oeuvre",
                              "Confirmez la remise à blanc de la gamme", "Annulez ou enregistrez d'abord votre saisie",
                              "Attention !! Ce n° d'opération est déjà utilisé.",
                              "Le n° d'opération doit être compris entre 1 et 32767.",
                              "Sous traitant inconnu au fichier fournisseurs", "Confirmez-vous la suppression?",
                              "Saisir la section de l'opération ", "Erreur interne : La section ", " n'existe plus !",
                              "Les temps ne peuvent pas être négatifs : opération ",
                              "La gamme n'a pas été enregistrée : ", "La gamme affichée est celle de l'article ",
                              ", indice ", " : enregistrez-la ou annulez votre saisie avant de changer d'article.",
                              "La gamme de l'article ",
                              " a été modifiée par un autre poste depuis que vous l'avez lue : votre saisie n'a pas "
                              "été enregistrée.",
                              "Recharger la gamme enregistrée (votre saisie sera perdue) ?",
                              "Saisie incorrecte.", "Renumérotation impossible : les n° d'opération dépasseraient 32767.",
                              "Confirmez la renumérotation des n° d'opération.",
                              "Le nombre de n° d'opération disponible est insuffisant pour contenir ",
                              "les éléments de gamme de l'article <", " ligne(s)).", "Vous allez incorporer ",
                              " d'opérations devant la ligne courante.", " n'a pas de gamme.",
                              "Aucune imprimante : la fiche de travaux est dans le fichier ",
                              "La valeur entrée n'est pas numérique ", "Pour une quantité fabriquée de  ",
                              "Procédure calcul coût de revient main d'oeuvre : "})
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void messagesTranslated()
    {
        // Matched as TRAD matches: the whole text without its outer blanks, case aside.
        QFETCH(QString, texte);
        const db::Database trad = m_family->open(m_family->family().tradPath);
        const QString anglais =
            trad.scalar("SELECT T_TRAD1 FROM TTRAD WHERE upper(T_VALEUR) = upper(?)", {texte.trimmed()}).toString();
        QVERIFY2(!anglais.isEmpty(), qPrintable(texte));
    }

    void editThroughWindow()
    {
        const QString art = m_bases.plan.scalar("SELECT min(TGAM_CodArt) FROM TGAM").toString();
        const Gamme avant = Charge_Gamme(m_bases.plan, art, "00");
        QVERIFY(avant.size() >= 2);
        QTemporaryDir dir;
        fixture::DossierCourant courant(dir.path());
        FGAMM w(m_etat->vue(), m_bases, app::Stock_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.CTX_CODART_PERE->setFocus();
        w.CTX_CODART_PERE->setText(art);
        QTest::keyClick(w.CTX_CODART_PERE, Qt::Key_Return);
        QVERIFY(!w.CTX_LIBART->text().isEmpty());
        w.DBG_SaisieGam->setFocus();
        QCOMPARE(w.DBG_SaisieGam->grid()->fetchedRows(), avant.size());

        w.CTX_Pas->setText("5");
        m_prompts->answer(ui::Answer::Ok);
        w.Cmd_Renumeroter->click();
        const Gamme apres = Charge_Gamme(m_bases.plan, art, "00");
        QCOMPARE(apres.size(), avant.size());
        for (int i = 0; i < apres.size(); ++i)
            QCOMPARE(apres[i].numOpe, 5 * (i + 1));

        m_prompts->type(QString("10"));
        w.Cmd_Calcul_PDR->click();
        QVERIFY(!w.CTX_VALMO->text().isEmpty());

        m_prompts->clear();
        w.Cmd_Imprimer->click();
        QVERIFY(m_prompts->texts().size() == 1);
        if (!w.dernierPdf().isEmpty())
            QVERIFY(QFileInfo(w.dernierPdf()).size() > 0);

        m_prompts->answer(ui::Answer::Yes);
        w.Cmd_Delete->setFocus(); // as a mouse click on the button does
        w.Cmd_Delete->click();
        QVERIFY(Charge_Gamme(m_bases.plan, art, "00").isEmpty());

        // Created again from the grid, under the same header.
        w.DBG_SaisieGam->setFocus();
        auto *g = w.DBG_SaisieGam->grid();
        QVERIFY(g->editText(col::NumOpe, 1, "10"));
        QVERIFY(g->editText(col::CodSec, 1, avant.first().codSec));
        QTest::keyClick(w.DBG_SaisieGam, Qt::Key_F10);
        QCOMPARE(Charge_Gamme(m_bases.plan, art, "00").size(), 1);
        QVERIFY(!w.DBG_SaisieGam->changeMade());
    }
};

QTEST_MAIN(tst_gammedemo)
#include "tst_gammedemo.moc"
