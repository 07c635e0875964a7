// The sections window driven as a user would: rows typed and left are written to TSEC,
// the protected row "*" keeps its code and survives Delete, bad input is refused with
// the window's message and nothing written, and a read-only entry leaves the table as it is.
#include "support/gridinput.h"
#include "support/plansession.h"

#include "platform/database.h"
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "shell/twips.h"
#include "techdata/fsec.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>

using grid::GridView;
using techdata::FSEC;

using fixture::cliquerEnTete;
using fixture::taper;

namespace {

// Appends a row below the last one with the Down key, as a user would.
void nouvelleLigne(GridView *g)
{
    QVERIFY(g->setActiveCell(1, g->maxRows()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
}

} // namespace

class tst_fsec : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::optional<fixture::PlanSession> m_session;

    qint64 nombre(const QString &sql, const db::Values &p = {}) const
    {
        return m_session->base().scalar(sql, p).toLong();
    }
    QString libelle(const QString &section) const
    {
        return m_session->base()
            .scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec = ?"), {section})
            .toString();
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const auto sec = [](const char *code, const char *lib, double capa) {
            return fixture::Champs{{QStringLiteral("TSEC_CodSec"), QString::fromLatin1(code)},
                                   {QStringLiteral("TSEC_LibSec"), QString::fromUtf8(lib)},
                                   {QStringLiteral("TSEC_CoutHRevient"), 50.0},
                                   {QStringLiteral("TSEC_CoutHVente"), 60.0},
                                   {QStringLiteral("TSEC_capa"), capa},
                                   {QStringLiteral("TSEC_pcmax"), 100}};
        };
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TSEC"),
                          QList<fixture::Champs>{sec("TOU", "Tournage", 16), sec("*", "Divers", 0),
                                                 sec("FRA", "Fraisage", 8)});
        m_session.emplace(*m_famille);
    }
    void cleanup()
    {
        m_session.reset();
        m_famille.reset();
    }

    void rowsInCodeOrderAndProtectedRow()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        QCOMPARE(w.Niveau_Acces, short(2));
        QCOMPARE(g->maxRows(), 3);
        QCOMPARE(g->text(1, 1), QStringLiteral("*"));
        QCOMPARE(g->text(1, 2), QStringLiteral("FRA"));
        QCOMPARE(g->text(1, 3), QStringLiteral("TOU"));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Table des sections")));
        QTRY_VERIFY(g->grid()->isLocked(1, 1));
        QVERIFY(!g->grid()->isLocked(2, 1));

        // Delete on the row "*", even selected: no question, nothing deleted.
        cliquerEnTete(g, 1);
        QVERIFY(g->isBlockSelected());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(m_session->prompts->shown().size(), 0);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = '*'")), 1);
    }

    void newSectionStartsWithZeros()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        nouvelleLigne(g);
        QCOMPARE(g->maxRows(), 4);
        taper(g, 1, 4, QStringLiteral("PEI"));
        taper(g, 2, 4, QStringLiteral("Peinture"));
        QVERIFY(g->grid()->cell(5, 4).isValid());
        QCOMPARE(g->grid()->cell(5, 4).toDouble(), 0.0);
        QVERIFY(g->setActiveCell(1, 1));
        QCOMPARE(m_session->prompts->shown().size(), 0);
        db::Query q = m_session->base().query(
            QStringLiteral("SELECT TSEC_LibSec, TSEC_CoutHRevient, TSEC_CoutHVente, TSEC_capa, TSEC_pcmax FROM TSEC "
                           "WHERE TSEC_CodSec = 'PEI'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Peinture"));
        for (int c = 1; c <= 4; ++c) {
            QVERIFY(!q.value(c).isNull());
            QCOMPARE(q.value(c).toDouble(), 0.0);
        }
    }

    void deleteAsksAndDeletesOnlyOnYes()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        QVERIFY(g->setActiveCell(2, 2));
        m_session->prompts->answer(ui::Answer::No);
        cliquerEnTete(g, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(m_session->prompts->texts(), QStringList{QStringLiteral("Confirmez-vous la suppression?")});
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC")), 3);
        m_session->prompts->answer(ui::Answer::Yes);
        cliquerEnTete(g, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'FRA'")), 0);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC")), 2);
    }

    // A section that a routing's operation names stays: deleting it would leave that
    // routing with an operation no save accepts any more. An unused one still goes.
    void sectionOfARoutingIsNotDeleted_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("reste");
        QTest::addColumn<bool>("supprimee"); // the row left the grid
        QTest::newRow("used by a routing")
            << 2 << QStringLiteral("FRA")
            << QStringList{QStringLiteral("Cette fiche ne peut pas être supprimée\rLa section FRA est utilisée par la "
                                          "gamme de l'article PU1, indice 00.")}
            << qint64(1) << false;
        QTest::newRow("used by none") << 3 << QStringLiteral("TOU")
                                      << QStringList{QStringLiteral("Confirmez-vous la suppression?")} << qint64(0)
                                      << true;
        // Typed on a new row and not stored yet: it goes, and nothing is stored.
        QTest::newRow("new row, not stored") << 4 << QStringLiteral("NEW")
                                             << QStringList{QStringLiteral("Confirmez-vous la suppression?")}
                                             << qint64(0) << true;
    }
    void sectionOfARoutingIsNotDeleted()
    {
        QFETCH(int, ligne);
        QFETCH(QString, section);
        QFETCH(QStringList, messages);
        QFETCH(qint64, reste);
        QFETCH(bool, supprimee);
        m_session->base().execute(QStringLiteral("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                                                 "VALUES ('PU1', '00', 10, 'fra'), ('PU1', '00', 20, 'NEW')"));
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        if (ligne > g->maxRows()) {
            nouvelleLigne(g);
            taper(g, 1, ligne, section);
            g->commitEditor();
        }
        QCOMPARE(g->text(1, ligne), section);
        m_session->prompts->answer(ui::Answer::Yes);
        const int lignes = g->maxRows() - (supprimee ? 1 : 0);
        cliquerEnTete(g, ligne);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(m_session->prompts->texts(), messages);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = ?"), {section}), reste);
        QCOMPARE(g->maxRows(), lignes);
    }

    // Nor does it change its code: the routing would name a section gone. Another
    // spelling of the same code, or the code of a section no routing names, is written.
    void codeOfARoutingSectionIsKept_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("code"); // stored afterwards, the label "Fraisage" or "Tournage" with it
        QTest::newRow("used by a routing")
            << 2 << QStringLiteral("FRX")
            << QStringList{QStringLiteral("La section FRA est utilisée par la gamme de l'article PU1, indice 00 : son "
                                          "code ne peut pas être changé.")}
            << QStringLiteral("FRA");
        QTest::newRow("same code, other case") << 2 << QStringLiteral("fra") << QStringList{} << QStringLiteral("fra");
        QTest::newRow("used by none") << 3 << QStringLiteral("TOX") << QStringList{} << QStringLiteral("TOX");
    }
    void codeOfARoutingSectionIsKept()
    {
        QFETCH(int, ligne);
        QFETCH(QString, saisie);
        QFETCH(QStringList, messages);
        QFETCH(QString, code);
        m_session->base().execute(QStringLiteral("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                                                 "VALUES ('PU1', '00', 10, 'fra')"));
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        const QString lib = g->text(2, ligne);
        taper(g, 1, ligne, saisie);
        QVERIFY(g->setActiveCell(1, 1));
        QCOMPARE(m_session->prompts->texts(), messages);
        QCOMPARE(g->text(1, ligne), code);
        QCOMPARE(m_session->base()
                     .scalar(QStringLiteral("SELECT TSEC_CodSec FROM TSEC WHERE TSEC_LibSec = ?"), {lib})
                     .toString(),
                 code);
    }

    // Leaving the window with a row typed and not yet left writes it, as leaving the row
    // would, whichever way the window is closed: its quit button, the window frame's close
    // box or a close asked by the program. A row the table refuses keeps the window open on it.
    void quitWritesTheRowBeingTyped_data()
    {
        QTest::addColumn<QString>("fermeture"); // bouton, case, programme
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("ouverte");
        QTest::addColumn<QString>("stocke"); // TSEC_CodSec || TSEC_LibSec of every section afterwards
        const QStringList refus{QStringLiteral("(104): Erreur de saisie, les données n'ont pas été enregistrées.")};
        for (const QString &fermeture :
             {QStringLiteral("bouton"), QStringLiteral("case"), QStringLiteral("programme")}) {
            const QByteArray n = fermeture.toLatin1() + ": ";
            QTest::newRow(n + "label") << fermeture << 2 << 3 << QStringLiteral("Tour neuf") << QStringList{} << false
                                       << QStringLiteral("*Divers,FRAFraisage,TOUTour neuf");
            QTest::newRow(n + "duplicate code") << fermeture << 1 << 4 << QStringLiteral("FRA") << refus << true
                                                << QStringLiteral("*Divers,FRAFraisage,TOUTournage");
            QTest::newRow(n + "code of a routing section")
                << fermeture << 1 << 2 << QStringLiteral("FRX")
                << QStringList{QStringLiteral("La section FRA est utilisée par la gamme de l'article PU1, indice 00 : "
                                              "son code ne peut pas être changé.")}
                << false << QStringLiteral("*Divers,FRAFraisage,TOUTournage");
        }
    }
    void quitWritesTheRowBeingTyped()
    {
        QFETCH(QString, fermeture);
        QFETCH(int, col);
        QFETCH(int, ligne);
        QFETCH(QString, saisie);
        QFETCH(QStringList, messages);
        QFETCH(bool, ouverte);
        QFETCH(QString, stocke);
        m_session->base().execute(QStringLiteral("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                                                 "VALUES ('PU1', '00', 10, 'FRA')"));
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        if (ligne > g->maxRows())
            nouvelleLigne(g);
        taper(g, col, ligne, saisie);
        if (fermeture == u"bouton")
            QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
        else if (fermeture == u"case")
            w.windowHandle()->close(); // the window system's close, as from the frame
        else
            QCOMPARE(w.close(), !ouverte);
        QCOMPARE(m_session->prompts->texts(), messages);
        QCOMPARE(w.isVisible(), ouverte);
        QStringList sections;
        db::Query q = m_session->base().query(
            QStringLiteral("SELECT TSEC_CodSec || TSEC_LibSec FROM TSEC ORDER BY TSEC_CodSec"));
        while (q.next())
            sections << q.value(0).toString();
        QCOMPARE(sections.join(QLatin1Char(',')), stocke);
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("saisie"); // typed in col
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("lib"); // TSEC_LibSec of TOU afterwards
        const QString refus = QStringLiteral("(104): Erreur de saisie, les données n'ont pas été enregistrées.");
        QTest::newRow("duplicate code") << 2 << QStringLiteral("TOU") << QStringLiteral("Autre") << QStringList{refus}
                                        << QStringLiteral("Tournage");
        QTest::newRow("duplicate code, other case") << 2 << QStringLiteral("tou") << QStringLiteral("Autre")
                                                    << QStringList{refus} << QStringLiteral("Tournage");
        QTest::newRow("empty code: the row is dropped") << 2 << QString() << QStringLiteral("Sans code")
                                                        << QStringList{} << QStringLiteral("Tournage");
        QTest::newRow("letters in the capacity") << 5 << QStringLiteral("NEW") << QStringLiteral("abc")
                                                 << QStringList{} << QStringLiteral("Tournage");
    }
    void badInputIsRefused()
    {
        QFETCH(int, col);
        QFETCH(QString, code);
        QFETCH(QString, saisie);
        QFETCH(QStringList, messages);
        QFETCH(QString, lib);
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        nouvelleLigne(g);
        if (!code.isEmpty())
            taper(g, 1, 4, code);
        taper(g, col, 4, saisie);
        g->setActiveCell(1, 1);
        QCOMPARE(m_session->prompts->texts(), messages);
        if (!messages.isEmpty()) { // the cursor waits in the code of the refused row
            QCOMPARE(g->activeRow(), 4);
            QCOMPARE(g->activeCol(), 1);
        }
        const qint64 attendu = messages.isEmpty() && !code.isEmpty() ? 4 : 3;
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC")), attendu);
        QCOMPARE(libelle(QStringLiteral("TOU")), lib);
        if (attendu == 4) // letters never reach a number cell: the capacity stays 0
            QCOMPARE(m_session->base()
                         .scalar(QStringLiteral("SELECT TSEC_capa FROM TSEC WHERE TSEC_CodSec = 'NEW'"))
                         .toDouble(),
                     0.0);
    }

    // A rate, a capacity or a share typed beyond what its cell takes (more decimals than it
    // shows, or beyond its range) is refused with a message: the cursor stays in the cell
    // for a correction and nothing is written; the corrected value is.
    void numberBeyondItsCellIsRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("champ");
        QTest::addColumn<double>("stocke"); // the field of TOU afterwards
        const QString nombre = QStringLiteral("Saisie incorrecte : un nombre de -99 999 999,99 à 99 999 999,99 avec "
                                              "deux décimales au plus est attendu.");
        const QString entier =
            QStringLiteral("Saisie incorrecte : un nombre entier de -99 999 999 à 99 999 999 est attendu.");
        QTest::newRow("capacity with three decimals") << 5 << QStringLiteral("1,555") << nombre
                                                      << QStringLiteral("TSEC_capa") << 16.0;
        QTest::newRow("capacity too large") << 5 << QStringLiteral("123456789012") << nombre
                                            << QStringLiteral("TSEC_capa") << 16.0;
        QTest::newRow("cost too large") << 3 << QStringLiteral("123456789012") << nombre
                                        << QStringLiteral("TSEC_CoutHRevient") << 50.0;
        QTest::newRow("share too large") << 6 << QStringLiteral("123456789012") << entier
                                         << QStringLiteral("TSEC_pcmax") << 100.0;
        QTest::newRow("capacity with two decimals") << 5 << QStringLiteral("1,55") << QString()
                                                    << QStringLiteral("TSEC_capa") << 1.55;
    }
    void numberBeyondItsCellIsRefused()
    {
        QFETCH(int, col);
        QFETCH(QString, saisie);
        QFETCH(QString, message);
        QFETCH(QString, champ);
        QFETCH(double, stocke);
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        const auto valeur = [&] {
            return m_session->base()
                .scalar(QStringLiteral("SELECT %1 FROM TSEC WHERE TSEC_CodSec = 'TOU'").arg(champ))
                .toDouble();
        };
        taper(g, col, 3, saisie);
        QCOMPARE(g->setActiveCell(1, 1), message.isEmpty());
        QCOMPARE(m_session->prompts->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(valeur(), stocke);
        // What the cell holds is what the table keeps.
        QCOMPARE(g->grid()->cell(col, 3).toDouble(), stocke);
        if (message.isEmpty())
            return;
        QCOMPARE(g->activeRow(), 3);
        QCOMPARE(g->activeCol(), col);
        taper(g, col, 3, QStringLiteral("2"));
        QVERIFY(g->setActiveCell(1, 1));
        QCOMPARE(m_session->prompts->texts().size(), 1);
        QCOMPARE(valeur(), 2.0);
    }

    // A number refused as the cell's editor lost the focus, then given up with Escape back
    // in the cell: the next move leaves the cell, with no second message.
    void escapeGivesUpARefusedNumber()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        taper(g, 5, 2, QStringLiteral("1,555"));
        QLineEdit autre(&w);
        autre.show();
        autre.setFocus();
        QTRY_VERIFY(!g->editMode());
        QCOMPARE(m_session->prompts->texts().size(), 1);
        g->setFocus(); // back in the cell
        g->setEditMode(true);
        QTRY_VERIFY(g->editMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(g->activeRow(), 3);
        QCOMPARE(g->activeCol(), 5);
        QCOMPARE(m_session->prompts->texts().size(), 1);
    }

    // A row that another station deleted is not written again when this station changes
    // it: the user is told, and the row leaves the grid, which shows the table as it is.
    void rowDeletedByAnotherStationLeavesTheGrid()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        db::Database autre = db::Database::open(m_famille->family().planPath);
        autre.execute(QStringLiteral("DELETE FROM TSEC WHERE TSEC_CodSec = 'TOU'"));
        taper(g, 2, 3, QStringLiteral("Tour neuf"));
        QVERIFY(!g->setActiveCell(2, 1));
        QCOMPARE(m_session->prompts->texts(),
                 QStringList{QStringLiteral("(107): Erreur de saisie, les données n'ont pas été enregistrées.\rLa fiche "
                                            "a été supprimée par un autre poste depuis sa lecture : la saisie n'a pas "
                                            "été enregistrée et la ligne est retirée de la liste.")});
        QCOMPARE(g->maxRows(), 2);
        QCOMPARE(g->text(1, 1) + g->text(1, 2), QStringLiteral("*FRA"));
        // Another change, and leaving the window, write nothing of the section deleted.
        taper(g, 2, 2, QStringLiteral("Fraisage 2"));
        QVERIFY(g->setActiveCell(2, 1));
        QVERIFY(w.close());
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'TOU'")), 0);
        QCOMPARE(libelle(QStringLiteral("FRA")), QStringLiteral("Fraisage 2"));
        QCOMPARE(m_session->prompts->texts().size(), 1);
    }

    // The routings are read again inside the delete's transaction: a routing that another
    // station saves after the question, before the delete, keeps its section.
    void deleteRechecksTheRoutingsInItsTransaction()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        db::Database autre = db::Database::open(m_famille->family().planPath);
        cliquerEnTete(g, 3);
        bool gammeEnregistree = false;
        db::setUnitObserver([&](db::UnitPoint point) {
            // The other station's routing, saved as this station's delete is about to begin.
            if (point == db::UnitPoint::ReadsDone && !gammeEnregistree) {
                gammeEnregistree = true;
                autre.execute(QStringLiteral("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                                             "VALUES ('PU2', '00', 10, 'TOU')"));
            }
        });
        m_session->prompts->answer(ui::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        db::setUnitObserver(nullptr);
        QVERIFY(gammeEnregistree);
        QCOMPARE(m_session->prompts->texts(),
                 (QStringList{QStringLiteral("Confirmez-vous la suppression?"),
                              QStringLiteral("Cette fiche ne peut pas être supprimée\rLa section TOU est utilisée par "
                                             "la gamme de l'article PU2, indice 00.")}));
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'TOU'")), 1);
        QCOMPARE(g->maxRows(), 3);
        QCOMPARE(g->text(1, 3), QStringLiteral("TOU"));
    }

    // So is a new code, inside the row's write: a routing that another station saves on
    // the section after its code cell was left keeps its section, whether the row is then
    // left or written as the window closes. The user is told why; leaving the code cell
    // again puts the stored code back, as when the routing was there before.
    void codeChangeRechecksTheRoutingsInItsWrite_data()
    {
        QTest::addColumn<bool>("fermeture"); // the row written as the window closes, else as it is left
        QTest::newRow("row left") << false;
        QTest::newRow("window closed") << true;
    }
    void codeChangeRechecksTheRoutingsInItsWrite()
    {
        QFETCH(bool, fermeture);
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        taper(g, 1, 3, QStringLiteral("TOX"));
        QVERIFY(g->setActiveCell(2, 3)); // the code cell left: no routing names TOU yet
        db::Database autre = db::Database::open(m_famille->family().planPath);
        autre.execute(QStringLiteral("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                                     "VALUES ('PU2', '00', 10, 'TOU')"));
        const QString utilisee = QStringLiteral("La section TOU est utilisée par la gamme de l'article PU2, indice 00 : "
                                                "son code ne peut pas être changé.");
        if (fermeture)
            QVERIFY(!w.close());
        else
            QVERIFY(!g->setActiveCell(2, 1));
        QCOMPARE(m_session->prompts->texts(),
                 QStringList{QStringLiteral("(108): Erreur de saisie, les données n'ont pas été enregistrées.\r")
                             + utilisee});
        QVERIFY(w.isVisible());
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'TOU'")), 1);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'TOX'")), 0);
        QCOMPARE(g->activeRow(), 3);
        QCOMPARE(g->activeCol(), 1);
        QCOMPARE(g->text(1, 3), QStringLiteral("TOX")); // kept for a correction
        QVERIFY(g->setActiveCell(2, 1));
        QCOMPARE(m_session->prompts->texts().last(), utilisee);
        QCOMPARE(g->text(1, 3), QStringLiteral("TOU"));
        QVERIFY(w.close());
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'TOU'")), 1);
    }

    // At the window's own size every column shows without scrolling sideways.
    void everyColumnShows()
    {
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(shell::Twips_Vers_Pixels(w.description().largeur),
                                 shell::Twips_Vers_Pixels(w.description().hauteur)));
        QVERIFY2(fixture::colonnesDebordent(w.grille) <= 0, qPrintable(QString::number(fixture::colonnesDebordent(w.grille))));
    }

    void readOnlyEntryLeavesTheTable()
    {
        m_session->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_SECTION"), 1));
        FSEC w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        QCOMPARE(w.Niveau_Acces, short(1));
        QVERIFY(w.windowTitle().contains(QStringLiteral(" (Lecture seule)")));
        QVERIFY(!g->editModePermanent());
        QVERIFY(g->grid()->isLocked(2, 3));
        QVERIFY(g->setActiveCell(2, 3));
        QTest::keyClicks(g, QStringLiteral("X"));
        cliquerEnTete(g, 3);
        QTest::keyClick(g, Qt::Key_Delete);
        QTest::keyClick(g, Qt::Key_Down);
        g->setActiveCell(1, 1);
        QCOMPARE(m_session->prompts->shown().size(), 0);
        QCOMPARE(g->maxRows(), 3);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TSEC")), 3);
        QCOMPARE(libelle(QStringLiteral("TOU")), QStringLiteral("Tournage"));
    }
};

QTEST_MAIN(tst_fsec)
#include "tst_fsec.moc"
