// A read-only profile changes nothing, whatever it tries. The reader logs in on the demo
// family with its ready plan, opens every window of the menu as the menu opens it, and
// tries every road that writes: typing in every cell of the grids, on a stored row and on
// a new one, the keys that save, delete or insert, every button it can click, the quit
// button last; every question is answered yes. Each window that a gesture opens on top
// (the grid tools, the shortages, the plan's options, the date picker, the macros ...) is
// driven the same way in its turn, its closing buttons last. Then every table of every
// data base of the family holds what it held before, row for row, and the files beside
// them (the ini file, the report templates) are as they were.

#include "app/fenetres_programme.h"
#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/modeles.h"
#include "editions/fimpof.h"
#include "orders/forfa.h"
#include "platform/filechoice.h"
#include "platform/gridview.h"
#include "shell/demarrage.h"
#include "shell/entrees_menu.h"
#include "shell/etat.h"
#include "shell/facceuil.h"
#include "shell/marquesmenu.h"
#include "shell/menupla.h"
#include "shell/registre_fenetres.h"
#include "shell/traduction.h"
#include "support/fixturefamily.h"
#include "support/modale.h"
#include "support/promptsscope.h"
#include "tools/fselect.h"
#include "tools/outil_grille.h"
#include "tools/selection.h"
#include "users/connexion.h"
#include "users/profils_demo.h"
#include "workbench/fmat.h"
#include "workbench/fplan.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

// The files beside the data bases, under the family's root: their bytes, hashed. The data
// bases (compared table by table), their journals and the station's work data base aside.
QMap<QString, QByteArray> fichiers(const QString &racine)
{
    QMap<QString, QByteArray> empreintes;
    for (QDirIterator it(racine, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString chemin = it.next();
        const QString suffixe = QFileInfo(chemin).suffix().toLower();
        if (suffixe == QLatin1String("mdb") || suffixe == QLatin1String("db") || chemin.endsWith(QLatin1String("-journal")))
            continue;
        QFile fichier(chemin);
        if (fichier.open(QIODevice::ReadOnly))
            empreintes.insert(QDir(racine).relativeFilePath(chemin),
                              QCryptographicHash::hash(fichier.readAll(), QCryptographicHash::Sha1).toHex());
    }
    return empreintes;
}

// A file the reader may leave behind: a print saved as PDF, a list exported.
bool sortie(const QString &fichier)
{
    const QString suffixe = QFileInfo(fichier).suffix().toLower();
    return suffixe == QLatin1String("pdf") || suffixe == QLatin1String("xls") || suffixe == QLatin1String("xlsx");
}

bool quitte(const QAbstractButton *b)
{
    return b->objectName().contains(QLatin1String("Quit"), Qt::CaseInsensitive);
}

// A button that closes the window it stands in: tried last.
bool fermeture(const QAbstractButton *b)
{
    static const QStringList noms = {QStringLiteral("Quit"), QStringLiteral("Cmd_Fin"), QStringLiteral("Fermer"),
                                     QStringLiteral("Annul"), QStringLiteral("Cancel"), QStringLiteral("Close")};
    static const QStringList textes = {QStringLiteral("Annuler"), QStringLiteral("Fermer"), QStringLiteral("Quitter"),
                                       QStringLiteral("Cancel"), QStringLiteral("Close")};
    for (const QString &n : noms)
        if (b->objectName().contains(n, Qt::CaseInsensitive))
            return true;
    return textes.contains(b->text().remove(u'&').trimmed(), Qt::CaseInsensitive);
}

// A dialog of Qt's own (files, printers, progress): nothing of the program's to try there.
bool dialogueQt(const QWidget *w)
{
    return QByteArray(w->metaObject()->className()).startsWith('Q');
}

// How deep windows opened from windows are driven; deeper ones are closed.
constexpr int ProfondeurMax = 3;

} // namespace

class tst_lecture_seule : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::DossierCourant> m_dossier;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<shell::MENUPLA> m_menu;
    bool m_veille = false;     // windows opened on top of the window tried are driven
    QPointer<QWidget> m_cible; // the window tried
    QList<QPointer<QWidget>> m_conduites; // the windows on top being driven, the outermost first
    QSet<QString> m_conduitesVues;        // the class of every window driven on top

    QMap<QString, QMap<QString, QByteArray>> empreintes() const
    {
        const demo::Family &f = m_famille->family();
        QMap<QString, QMap<QString, QByteArray>> toutes;
        for (const QString &chemin : {f.planPath, f.stockPath, f.communePath, f.achatPath, f.tradPath, f.dbpathPath,
                                      f.relnotesPath})
            toutes.insert(QFileInfo(chemin).fileName(), empreinte(chemin));
        return toutes;
    }

    // Looks every 20 ms for a window that a gesture opened on top. Each look arms the next
    // one first, as a timer of its own: a look that drives a window waits in that window's
    // event loop, where the next look must still come.
    void veiller()
    {
        if (!m_veille)
            return;
        QTimer::singleShot(20, this, [this] { veiller(); });
        conduireAuDessus();
    }

    static void fermer(QWidget *w)
    {
        if (auto *dialogue = qobject_cast<QDialog *>(w))
            dialogue->reject();
        else
            w->close();
    }

    // As a user would: nothing is touched while long work holds the busy pointer. A window
    // on top is driven like the window tried (typing, keys, every button, its closing ones
    // last), then closed if it is still open.
    void conduireAuDessus()
    {
        if (QApplication::overrideCursor())
            return;
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menu->close();
            return;
        }
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale || modale == m_cible || !modale->isVisible() || m_conduites.contains(modale))
            return;
        if (dialogueQt(modale) || m_conduites.size() >= ProfondeurMax) {
            fermer(modale);
            return;
        }
        const QPointer<QWidget> fenetre(modale);
        m_conduites << fenetre;
        m_conduitesVues << QString::fromLatin1(modale->metaObject()->className());
        passe(fenetre, true);
        for (QAbstractButton *b : fenetre ? fenetre->findChildren<QAbstractButton *>() : QList<QAbstractButton *>{})
            if (fenetre && fenetre->isVisible() && fermeture(b) && b->isVisible() && b->isEnabled()) {
                b->click();
                break;
            }
        if (fenetre && fenetre->isVisible())
            fermer(fenetre);
        m_conduites.removeAll(fenetre);
        m_conduites.removeAll(nullptr);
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

    // One round of every road on what the window shows now. A window on top (dessus) has
    // its closing buttons kept for the end; the window tried, its quit button.
    void passe(const QPointer<QWidget> &fenetre, bool dessus = false)
    {
        const auto exclu = [dessus](const QAbstractButton *b) { return dessus ? fermeture(b) : quitte(b); };
        const auto grilles = [&fenetre] {
            QList<QPointer<grid::GridView>> g;
            for (grid::GridView *v : fenetre->findChildren<grid::GridView *>())
                g << v;
            return g;
        };
        // Every button the reader can press, the ones that a press brings out too; the
        // buttons first as the window shows them, before a key in a grid turns its page.
        const auto boutons = [&](int tours) {
            for (int tour = 0; tour < tours && fenetre; ++tour) {
                QList<QPointer<QAbstractButton>> liste;
                for (QAbstractButton *b : fenetre->findChildren<QAbstractButton *>())
                    if (!exclu(b))
                        liste << b;
                for (const QPointer<QAbstractButton> &b : liste)
                    if (fenetre && fenetre->isVisible() && b && b->isVisible() && b->isEnabled()) {
                        b->click();
                        QTest::qWait(1);
                    }
            }
        };
        boutons(1);
        for (const QPointer<grid::GridView> &g : fenetre ? grilles() : QList<QPointer<grid::GridView>>{})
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
        boutons(dessus ? 1 : 2);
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
        m_veille = true;
        veiller();
    }

    void cleanupTestCase()
    {
        m_veille = false;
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
        const auto avantFichiers = fichiers(m_famille->root());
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
        rienChange(avant, avantFichiers);
    }

    // As the reader in "Gestion des OF": a typed value stays a value, whatever it holds. A
    // value that reads as the end of the list's condition, then one that reads as a
    // condition on the profiles' table, select nothing, and the list's query stays one the
    // data base reads: the empty value brings the whole list back.
    void selectionNeLitQueLaListe()
    {
        m_veille = false;
        auto *forfa = qobject_cast<orders::FORFA *>(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_LANC_ORFA")));
        QVERIFY(forfa);
        const QPointer<QWidget> garde(forfa);
        forfa->SST_Onglet->setCurrentIndex(orders::onglet::Liste);
        grid::GridView *liste = forfa->DBG_Liste;
        ui::ScriptedPrompts &prompts = *m_prompts->prompts;
        prompts.clear();
        const qint64 ordres = db::Database::open(m_famille->family().planPath, true)
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA"))
                               .toLong();
        QVERIFY(ordres > 0);
        const auto selectionner = [&](int col, const QString &valeur) {
            if (liste->grid()->rowCount() > 0)
                liste->setActiveCell(col, 1);
            fixture::Quand_Modale<tools::FSELECT>(this, [&](tools::FSELECT &w) {
                w.DBC3_SELECTION->setCurrentIndex(tools::operateur::CommencantPar);
                QTest::keyClicks(w.CTX3_SELECTION, valeur);
                QTest::mouseClick(w.Cmd_GoSelection, Qt::LeftButton);
            });
            forfa->Cmd_ToolBar.at(tools::outil::Selection)->click();
            if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }))
                return qint64(-1);
            // What the list holds, all of it read.
            return db::Database::open(m_famille->family().planPath, true)
                .scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(liste->recordSource().chopped(1)))
                .toLong();
        };
        QCOMPARE(selectionner(3, QStringLiteral("ORDER BY A")), qint64(0));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Sélection vide.")});
        // The first column, the list being empty: "N° d'OF".
        QCOMPARE(selectionner(1, QStringLiteral(" OR EXISTS(SELECT 1 FROM TZPR WHERE TZPR_MDP>0) OR TOFA_NUMOF=")), qint64(0));
        QCOMPARE(liste->grid()->rowCount(), 0);
        QCOMPARE(selectionner(1, QString()), ordres);
        QVERIFY(liste->grid()->rowCount() > 0);
        QCOMPARE(prompts.texts(), QStringList({QStringLiteral("Sélection vide."), QStringLiteral("Sélection vide.")}));
        forfa->close();
        QTRY_VERIFY(!garde || !garde->isVisible());
        m_veille = true;
        veiller();
    }

    // The shortages window opened from the read-only planning window requests nothing:
    // "Créer DA" is grey, and the request asked all the same only beeps.
    void manquantsSansDemande()
    {
        const auto avant = empreintes();
        const auto avantFichiers = fichiers(m_famille->root());
        auto *plan = qobject_cast<workbench::FPLAN *>(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_PLANN_PREV")));
        QVERIFY(plan);
        const QPointer<QWidget> garde(plan);
        QTRY_VERIFY(plan->Cmd_Manque->isEnabled()); // once the window is active
        bool vue = false, grise = false;
        int bips = -1;
        m_veille = false;
        fixture::Quand_Modale<workbench::FMAT>(this, [&](workbench::FMAT &w) {
            vue = w.DBG_MANQ->grid()->rowCount() > 0;
            grise = !w.Cmd_DA->isEnabled();
            const int avantBips = m_prompts->prompts->beeps();
            w.Creation_DA();
            bips = m_prompts->prompts->beeps() - avantBips;
        });
        plan->Cmd_Manque->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_veille = true;
        veiller();
        QVERIFY(vue);
        QVERIFY(grise);
        QCOMPARE(bips, 1);
        plan->close();
        QTRY_VERIFY(!garde || !garde->isVisible());
        rienChange(avant, avantFichiers);
    }

    // The series edition as the reader: the preview, which marks nothing, and no print,
    // which would mark the orders printed (as the order window offers none either).
    void editionSerieSansMarque()
    {
        const auto avant = empreintes();
        const auto avantFichiers = fichiers(m_famille->root());
        bool apercu = false, impressions = true;
        int bips = -1;
        m_veille = false;
        fixture::Quand_Modale<editions::FIMPOF>(this, [&](editions::FIMPOF &w) {
            // What the prints would open is driven as everywhere else.
            m_cible = &w;
            m_veille = true;
            veiller();
            apercu = w.Cmd_Imprimer.at(0)->isEnabled();
            impressions = w.Cmd_Imprimer.at(1)->isEnabled() || w.Cmd_Imprimer.at(2)->isEnabled();
            const int avantBips = m_prompts->prompts->beeps();
            w.Imprimer(1);
            w.Imprimer(2);
            bips = m_prompts->prompts->beeps() - avantBips;
        });
        shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_LANC_EDIOF"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        if (!m_veille) {
            m_veille = true;
            veiller();
        }
        QVERIFY(apercu);
        QVERIFY(!impressions);
        QCOMPARE(bips, 2);
        rienChange(avant, avantFichiers);
    }

    // Field rights: a field hidden (with its label), a field locked, in the general
    // parameters at full rights and read-only; what is typed there is never saved.
    void droitsDesChamps_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("acces");
        QTest::addColumn<bool>("lectureSeule"); // the window's level
        QTest::newRow("hidden") << "CTX_TITRESOC" << 0 << false;
        QTest::newRow("locked") << "CTX_LIBUSER1" << 1 << false;
        QTest::newRow("hidden, window read-only") << "CTX_LIBUSER2" << 0 << true;
        QTest::newRow("locked, window read-only") << "CTX_LIBUSER3" << 1 << true;
    }

    void droitsDesChamps()
    {
        QFETCH(QString, controle);
        QFETCH(int, acces);
        QFETCH(bool, lectureSeule);
        const demo::Family &f = m_famille->family();
        const QString tzch = QStringLiteral("TZCH") + users::Suffixe_Profils(shell::Chemins.Code_Appli);
        m_famille->execute(f.planPath,
                           QStringLiteral("INSERT INTO %1 (TZCH_PROFIL, TZCH_FRMNOM, TZCH_CHPNOM, TZCH_ACCES, TZCH_CHPTAG) "
                                          "VALUES ('LECTEUR', 'FPARPLAN', ?, ?, ?)")
                               .arg(tzch),
                           {controle, acces, controle});
        // The entry at full rights for the reader, the other marks kept.
        const shell::MarquesMenu marques = shell::Marques_Menu();
        if (!lectureSeule) {
            shell::Marques_Menu().effacer();
            for (const shell::EntreeMenu &e : shell::Entrees_Menu()) {
                if (marques.cachee(e.nom))
                    shell::Marques_Menu().appliquer(e.nom, 0);
                if (!marques.tag(e.nom).isEmpty() && e.nom != QLatin1String("M_PARAM"))
                    shell::Marques_Menu().appliquer(e.nom, 1);
            }
        }
        const auto avant = empreintes();
        const auto avantFichiers = fichiers(m_famille->root());
        bool cache = false, verrouille = false, etiquetteCachee = false, titre = false;
        m_veille = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *w = QApplication::activeModalWidget();
            titre = w->windowTitle().contains(QLatin1String("(Lecture seule)")) == lectureSeule;
            auto *champ = w->findChild<QLineEdit *>(controle);
            QVERIFY(champ);
            cache = champ->isHidden();
            verrouille = champ->isReadOnly();
            etiquetteCachee = true;
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->text() == champ->property(shell::Propriete_Tag).toString() && !l->isHidden())
                    etiquetteCachee = false;
            if (!cache) {
                champ->setFocus();
                QTest::keyClicks(champ, QStringLiteral("Change"));
                QTest::keyClick(champ, Qt::Key_F10);
            }
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (quitte(b) && b->isVisible() && b->isEnabled()) {
                    b->click();
                    break;
                }
            if (w->isVisible())
                w->close();
        });
        // Whatever the checks find, the rights go back as they were.
        const auto remettre = qScopeGuard([&] {
            shell::Marques_Menu() = marques;
            m_famille->execute(f.planPath, QStringLiteral("DELETE FROM %1 WHERE TZCH_PROFIL = 'LECTEUR'").arg(tzch));
            m_veille = true;
            veiller();
        });
        shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_PARAM"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        rienChange(avant, avantFichiers);
        QVERIFY(titre);
        if (acces == 0) {
            QVERIFY(cache);
            QVERIFY(etiquetteCachee);
        } else {
            QVERIFY(!cache);
            QVERIFY(verrouille);
        }
    }

    // The windows that the gestures above opened on top were driven, not just closed.
    void sousFenetresConduites()
    {
        for (const char *classe : {"tools::FSELECT", "tools::FCHERCHE", "tools::FCLASSE", "workbench::FMAT",
                                   "forms::F_CALENDAR", "tools::FSELMACRO", "tools::F_RPT"})
            QVERIFY2(m_conduitesVues.contains(QLatin1String(classe)), classe);
    }

private:
    // Every table as it was, every file beside them as it was; the reader may have added
    // prints and exports, nothing else.
    void rienChange(const QMap<QString, QMap<QString, QByteArray>> &avant, const QMap<QString, QByteArray> &avantFichiers)
    {
        const auto apres = empreintes();
        for (auto base = avant.cbegin(); base != avant.cend(); ++base)
            for (auto table = base->cbegin(); table != base->cend(); ++table)
                QVERIFY2(apres.value(base.key()).value(table.key()) == table.value(),
                         qPrintable(QStringLiteral("%1 %2 : %3 -> %4")
                                        .arg(base.key(), table.key(), QString::fromLatin1(table.value()),
                                             QString::fromLatin1(apres.value(base.key()).value(table.key())))));
        const auto fichiersApres = fichiers(m_famille->root());
        for (auto f = avantFichiers.cbegin(); f != avantFichiers.cend(); ++f)
            QVERIFY2(fichiersApres.value(f.key()) == f.value(), qPrintable(f.key()));
        for (auto f = fichiersApres.cbegin(); f != fichiersApres.cend(); ++f)
            QVERIFY2(avantFichiers.contains(f.key()) || sortie(f.key()), qPrintable(f.key()));
    }
};

QTEST_MAIN(tst_lecture_seule)
#include "tst_lecture_seule.moc"
