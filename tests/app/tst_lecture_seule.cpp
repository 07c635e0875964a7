// A read-only profile changes nothing, whatever it tries. The reader logs in on the demo
// family with its ready plan, opens every window of the menu as the menu opens it, and
// tries every road that writes: typing in every cell of the grids, on a stored row and on
// a new one, the keys that save, delete or insert, every button it can click, the quit
// button last; every question is answered yes. Then every table of every data base of the
// family holds what it held before, row for row.

#include "app/fenetres_programme.h"
#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/modeles.h"
#include "platform/filechoice.h"
#include "platform/gridview.h"
#include "shell/demarrage.h"
#include "shell/entrees_menu.h"
#include "shell/etat.h"
#include "shell/facceuil.h"
#include "shell/marquesmenu.h"
#include "shell/menupla.h"
#include "shell/registre_fenetres.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"
#include "users/connexion.h"
#include "users/profils_demo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Every table of one data base file: its rows in order, hashed.
QMap<QString, QByteArray> empreinte(const QString &chemin)
{
    QMap<QString, QByteArray> tables;
    const db::Database base = db::Database::open(chemin, true);
    QStringList noms;
    for (db::Query q = base.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
         q.next();)
        noms << q.value(0).toString();
    for (const QString &nom : std::as_const(noms)) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qint64 lignes = 0;
        for (db::Query q = base.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(nom)); q.next();) {
            ++lignes;
            for (int c = 0; c < q.columnCount(); ++c)
                hash.addData((q.value(c).toString() + QChar(u'\x1f')).toUtf8());
            hash.addData("\n");
        }
        tables.insert(nom, QByteArray::number(lignes) + ' ' + hash.result().toHex());
    }
    return tables;
}

bool quitte(const QAbstractButton *b)
{
    return b->objectName().contains(QLatin1String("Quit"), Qt::CaseInsensitive);
}

} // namespace

class tst_lecture_seule : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::DossierCourant> m_dossier;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<shell::MENUPLA> m_menu;
    QTimer m_gardien;          // closes what a gesture opened on top of the window tried
    QPointer<QWidget> m_cible; // the window tried

    QMap<QString, QMap<QString, QByteArray>> empreintes() const
    {
        const demo::Family &f = m_famille->family();
        QMap<QString, QMap<QString, QByteArray>> toutes;
        for (const QString &chemin : {f.planPath, f.stockPath, f.communePath, f.achatPath, f.tradPath, f.dbpathPath,
                                      f.relnotesPath})
            toutes.insert(QFileInfo(chemin).fileName(), empreinte(chemin));
        return toutes;
    }

    // As a user would: nothing is closed while long work holds the busy pointer.
    void fermerAuDessus()
    {
        if (QApplication::overrideCursor())
            return;
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale || modale == m_cible || !modale->isVisible())
            return;
        if (auto *dialogue = qobject_cast<QDialog *>(modale))
            dialogue->reject();
        else
            modale->close();
    }

    static void taperGrille(grid::GridView *g, int row)
    {
        for (int col = 1; col <= g->maxCols() && g->isVisible(); ++col) {
            if (g->isColumnHidden(col - 1) || !g->setActiveCell(col, row))
                continue;
            g->setFocus();
            g->setEditMode(true);
            QWidget *editeur = QApplication::focusWidget();
            QTest::keyClicks(editeur && g->isAncestorOf(editeur) ? editeur : g, QStringLiteral("1"));
            const QModelIndex i = g->grid()->index(row - 1, col - 1);
            if (i.isValid())
                g->grid()->setData(i, Qt::Checked, Qt::CheckStateRole);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_Tab);
        }
    }

    // Types in every cell of the first row and of a new row, leaves them, and tries the
    // keys that save, delete and insert, on a cell and on a selected row.
    void essayerGrille(grid::GridView *g)
    {
        if (!g->isVisible() || !g->isEnabled())
            return;
        g->setFocus();
        QTest::qWait(5);
        if (g->grid()->rowCount() > 0)
            taperGrille(g, 1);
        const int nouvelle = g->grid()->rowCount() + 1;
        g->setMaxRows(nouvelle);
        taperGrille(g, nouvelle);
        if (g->grid()->rowCount() > 1)
            g->setActiveCell(1, 1);
        for (const auto &[touche, modif] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                 {Qt::Key_Return, {}}, {Qt::Key_F10, {}}, {Qt::Key_Delete, {}},
                 {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Insert, {}}})
            if (g->isVisible())
                QTest::keyClick(g, touche, modif);
        if (g->isVisible() && g->grid()->rowCount() > 0) {
            g->selectBlock(1, 1, g->maxCols(), 1);
            QTest::keyClick(g, Qt::Key_Delete);
            g->selectBlock(1, 1, g->maxCols(), 1);
            QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        }
        if (g->isVisible())
            g->writeChanges();
    }

    // One round of every road on what the window shows now.
    void passe(const QPointer<QWidget> &fenetre)
    {
        const auto grilles = [&fenetre] {
            QList<QPointer<grid::GridView>> g;
            for (grid::GridView *v : fenetre->findChildren<grid::GridView *>())
                g << v;
            return g;
        };
        for (const QPointer<grid::GridView> &g : grilles())
            if (g && fenetre)
                essayerGrille(g);
        for (QLineEdit *e : fenetre ? fenetre->findChildren<QLineEdit *>() : QList<QLineEdit *>{})
            if (fenetre && e->isVisible() && e->isEnabled() && !e->isReadOnly()
                && !qobject_cast<grid::GridView *>(e->parentWidget()->parentWidget())) {
                e->setFocus();
                QTest::keyClicks(e, QStringLiteral("1"));
            }
        for (const auto &[touche, modif] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                 {Qt::Key_F10, {}}, {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_F10, Qt::ShiftModifier}})
            if (fenetre && fenetre->isVisible())
                QTest::keyClick(fenetre->focusWidget() ? fenetre->focusWidget() : fenetre.data(), touche, modif);
        // Every button the reader can press, the ones that a press brings out too.
        for (int tour = 0; tour < 2 && fenetre; ++tour) {
            QList<QPointer<QAbstractButton>> boutons;
            for (QAbstractButton *b : fenetre->findChildren<QAbstractButton *>())
                if (!quitte(b))
                    boutons << b;
            for (const QPointer<QAbstractButton> &b : boutons)
                if (fenetre && fenetre->isVisible() && b && b->isVisible() && b->isEnabled()) {
                    b->click();
                    QTest::qWait(1);
                }
        }
        for (const QPointer<grid::GridView> &g : fenetre ? grilles() : QList<QPointer<grid::GridView>>{})
            if (g && fenetre)
                essayerGrille(g);
    }

    // The window shows a record first (the text typed in the field and the field left),
    // then every road is tried on each of its tabs, and the window is quit.
    void essayerFenetre(QWidget *w, const QString &champ, const QString &texte)
    {
        QPointer<QWidget> fenetre(w);
        QTest::qWait(50);
        if (auto *e = fenetre->findChild<QLineEdit *>(champ); e && !champ.isEmpty()) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, texte);
            QTest::keyClick(e, Qt::Key_Tab);
            QTest::qWait(20);
        }
        passe(fenetre);
        for (QTabWidget *onglets : fenetre ? fenetre->findChildren<QTabWidget *>() : QList<QTabWidget *>{})
            for (int i = 0; fenetre && fenetre->isVisible() && i < onglets->count(); ++i) {
                onglets->setCurrentIndex(i);
                passe(fenetre);
            }
        if (!fenetre || !fenetre->isVisible())
            return;
        for (QAbstractButton *b : fenetre->findChildren<QAbstractButton *>())
            if (quitte(b) && b->isVisible() && b->isEnabled()) {
                b->click();
                break;
            }
        if (fenetre && fenetre->isVisible())
            fenetre->close();
    }

private slots:
    void initTestCase()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const demo::Family &f = m_famille->family();
        demo::remplirFamille(f, 1, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
        users::Ecrire_Profils_Demo(db::Database::open(f.planPath));
        demo::Ecrire_Modeles(f.programDir);
        m_dossier = std::make_unique<fixture::DossierCourant>(f.programDir);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        ui::setSaveFileChooser([this](const QString &, const QString &proposed, const QString &) {
            return std::optional<QString>(m_famille->programDir() + QFileInfo(proposed).fileName());
        });

        app::Enregistrer_Fenetres_Programme();

        m_menu = std::make_unique<shell::MENUPLA>(shell::Vue_Etat());
        shell::Etapes_Demarrage etapes;
        etapes.modules = QList<shell::ModuleAcces>{};
        etapes.ouvreStock = [] { return app::Ouvre_Stock(); };
        etapes.controleMdp = [](const db::Database &base) {
            return users::Controle_MDP(base, shell::Session, shell::Chemins.Code_Appli, [](users::Connexion &c) {
                c.essayer(QStringLiteral("LECTEUR"), QStringLiteral("LIRE"));
            });
        };
        QVERIFY(m_menu->Form_Load(etapes));
        if (QWidget *accueil = shell::Fenetre_Accueil())
            accueil->close();
        m_menu->show();
        // The entries hidden from the reader are tried read-only as well.
        for (const shell::EntreeMenu &e : shell::Entrees_Menu())
            if (!e.fenetre.isEmpty() && shell::Marques_Menu().cachee(e.nom))
                QVERIFY(shell::Marques_Menu().appliquer(e.nom, 1));
        m_gardien.setInterval(20);
        connect(&m_gardien, &QTimer::timeout, this, [this] { fermerAuDessus(); });
        m_gardien.start();
    }

    void cleanupTestCase()
    {
        m_gardien.stop();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_menu.get() && w->isVisible())
                w->close();
        m_menu.reset();
        shell::Fin_Execution();
        ui::setSaveFileChooser({});
        m_prompts.reset();
        m_dossier.reset();
        m_famille.reset();
    }

    void rienEcrit_data()
    {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QString>("champ");   // the field that brings a record in view
        QTest::addColumn<QString>("requete"); // what is typed there, read from the plan
        const QString gamme = QStringLiteral("SELECT TGAM_CodArt FROM TGAM ORDER BY TGAM_CodArt LIMIT 1");
        const QHash<QString, std::pair<QString, QString>> fiches = {
            {QStringLiteral("M_GAMME"), {QStringLiteral("CTX_CODART_PERE"), gamme}},
            {QStringLiteral("M_ANAGAMMES"), {QStringLiteral("CTX_CODART_PERE"), gamme}},
        };
        for (const shell::EntreeMenu &e : shell::Entrees_Menu())
            if (!e.fenetre.isEmpty())
                QTest::newRow(qPrintable(e.fenetre)) << e.nom << fiches.value(e.nom).first << fiches.value(e.nom).second;
    }

    void rienEcrit()
    {
        QFETCH(QString, entree);
        QFETCH(QString, champ);
        QFETCH(QString, requete);
        const QString texte = requete.isEmpty() ? QString()
                                                : db::Database::open(m_famille->family().planPath, true)
                                                      .scalar(requete)
                                                      .toString();
        const auto avant = empreintes();
        const shell::EntreeMenu *e = shell::Entree_Menu(entree);
        bool essayee = false;
        if (e->ouverture == shell::Ouverture::Modale) {
            QTimer::singleShot(0, this, [this, &essayee, &champ, &texte] {
                QTRY_VERIFY(QApplication::activeModalWidget());
                m_cible = QApplication::activeModalWidget();
                essayee = true;
                essayerFenetre(m_cible, champ, texte);
            });
            shell::Ouvrir_Fenetre(shell::Vue_Etat(), entree);
        } else {
            m_cible = shell::Ouvrir_Fenetre(shell::Vue_Etat(), entree);
            QVERIFY(m_cible);
            essayee = true;
            essayerFenetre(m_cible, champ, texte);
        }
        QVERIFY(essayee);
        QTRY_VERIFY(!m_cible || !m_cible->isVisible());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_menu.get() && w->isVisible() && !qobject_cast<QMenu *>(w))
                w->close();
        QTest::qWait(20);
        const auto apres = empreintes();
        for (auto base = avant.cbegin(); base != avant.cend(); ++base)
            for (auto table = base->cbegin(); table != base->cend(); ++table)
                QVERIFY2(apres.value(base.key()).value(table.key()) == table.value(),
                         qPrintable(QStringLiteral("%1 %2 : %3 -> %4")
                                        .arg(base.key(), table.key(), QString::fromLatin1(table.value()),
                                             QString::fromLatin1(apres.value(base.key()).value(table.key())))));
    }
};

QTEST_MAIN(tst_lecture_seule)
#include "tst_lecture_seule.moc"
