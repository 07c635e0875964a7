// The opening of the stock data base: the stock parameters and the tables the stock
// procedures use, with the messages of every table that cannot be opened; for the run, once.

#include "app/stock_run.h"
#include "support/startsession.h"
#include "platform/database.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "shell/demarrage.h"
#include "shell/schema_stock.h"
#include "stock/ouvre_stock.h"
#include "stock/st_param.h"

#include <QTest>

using namespace shell;

namespace {

const stock::ParametresStock &Par()
{
    return app::Stock_Run().Parametres;
}

} // namespace

namespace {

const QString Lots = "La gestion du stock par lots est demandée,\rmais la table des lots est inaccessible !";

} // namespace

class tst_ouvre_stock : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixture::StartSession> m_family;

    QString stockPath() const { return m_family->family().stockPath; }
    void useStock()
    {
        Chemins.Chemin_Stock = m_family->root() + "DONNEES/";
        Chemins.Fichier_Stock = "BRUNELDA.MDB";
    }
    // Texts shown; an engine's own error box ("message   err.: n") is given as "err" when
    // it is told in French, the engine's words only as the detail.
    QStringList texts() const
    {
        QStringList out;
        for (const QString &t : m_family->prompts->texts()) {
            const qsizetype detail = t.indexOf("\n(Détail : ");
            const bool francais = detail > 0 && !t.left(detail).contains("no such");
            out << (t.contains("   err.: ") && francais ? QString("err") : t);
        }
        return out;
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StartSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    void withoutStockFolder()
    {
        Chemins.Fichier_Stock = "BRUNELDA.MDB";
        QVERIFY(!app::Ouvre_Stock());
        QCOMPARE(texts(), QStringList{"Cette fonction ne peut pas fonctionner sans BRUNELDA"});
        QVERIFY(!app::Stock_Ouvert());
        QVERIFY(!app::Stock_Run().Base_Stock.isOpen());
    }

    void parameters_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<QString>("labImp1");
        QTest::addColumn<bool>("lots");
        QTest::addColumn<bool>("locations");
        QTest::addColumn<bool>("sites");
        QTest::newRow("family's parameters") << "" << 3 << "" << false << false << false;
        QTest::newRow("set") << "set" << 2 << "OF" << true << true << false;
        QTest::newRow("decimals without value") << "null" << 3 << "" << false << false << false;
        QTest::newRow("empty TPARA") << "empty" << 3 << "" << false << false << false;
        QTest::newRow("one site") << "site" << 3 << "" << false << false << true;
    }
    void parameters()
    {
        QFETCH(QString, setup);
        QFETCH(int, nbrDec);
        QFETCH(QString, labImp1);
        QFETCH(bool, lots);
        QFETCH(bool, locations);
        QFETCH(bool, sites);
        if (setup == "set")
            m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?, TPARA_LABIMP1 = ?, TPARA_LABIMP2 = ?, "
                                           "TPARA_GestLots = ?, TPARA_MultiEmpl = ?",
                              {2, "OF", "Affaire", true, true});
        else if (setup == "null")
            m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = NULL");
        else if (setup == "empty")
            m_family->execute(stockPath(), "DELETE FROM TPARA");
        else if (setup == "site")
            m_family->insert(stockPath(), "TSITE", fixture::Champs{{"TSITE_Code", "S1"}, {"TSITE_LIBELLE", "Usine"}});
        useStock();

        QVERIFY(app::Ouvre_Stock());
        QCOMPARE(texts(), QStringList());
        QCOMPARE(int(Par().Par_NbrDec), nbrDec);
        QCOMPARE(Par().Par_LabImp1, labImp1);
        QCOMPARE(Par().Par_LabImp2, QString(setup == "set" ? "Affaire" : ""));
        QCOMPARE(Par().Par_GestLots, lots);
        QCOMPARE(Par().Multi_Empl, locations);
        QCOMPARE(Par().Multi_Site, sites);
        QVERIFY(Bases.Base_Stock.isOpen());
        QVERIFY(app::Stock_Run().Base_Stock.sharesConnection(Bases.Base_Stock));
        // A stock call's record opens its cursors on the stock.
        const stock::Bloc_Stock p(app::Stock_Run());
        QCOMPARE(p.Rs_Articles.index(), QString("PrimaryKey"));
        QVERIFY(p.Rs_Mvts.isOpen());
        QCOMPARE(p.Rs_Lots.isOpen(), lots);
        if (lots)
            QCOMPARE(p.Rs_Lots.index(), QString("PrimaryKey"));
    }

    // Opened with its folder, file and data base handle given, the stock is a context of
    // its own: the run's opening is left as it is.
    void contextGiven()
    {
        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?, TPARA_GestLots = ?", {1, true});
        db::Database base;
        const std::optional<stock::Contexte> c =
            stock::Ouvre_Stock(m_family->root() + "DONNEES/", "BRUNELDA.MDB", base);
        QVERIFY(c);
        QVERIFY(base.isOpen());
        QVERIFY(c->Base_Stock.sharesConnection(base));
        QCOMPARE(c->Parametres.Par_NbrDec, short(1));
        QVERIFY(c->Parametres.Par_GestLots);
        QVERIFY(!app::Stock_Ouvert());
        QCOMPARE(texts(), QStringList());

        db::Database aucune;
        QVERIFY(!stock::Ouvre_Stock(QString(), "BRUNELDA.MDB", aucune));
        QCOMPARE(texts(), QStringList{"Cette fonction ne peut pas fonctionner sans BRUNELDA"});
    }

    // Opened by itself while the planning data base is open, the stock joins its connection,
    // so that a unit of work over the planning base holds the stock writes too.
    void joinsThePlanningConnection()
    {
        Bases.Base_Plan = db::Database::open(m_family->family().planPath);
        useStock();
        QVERIFY(app::Ouvre_Stock());
        {
            db::Transaction unite(Bases.Base_Plan);
            db::Transaction appel(Bases.Base_Stock);
            QVERIFY(appel.nested());
            Bases.Base_Stock.execute("UPDATE TPARA SET TPARA_NBRDEC = ?", {5});
            appel.commit();
        } // the unit is not committed: the stock write goes with it
        QCOMPARE(m_family->open(stockPath()).scalar("SELECT TPARA_NBRDEC FROM TPARA").toLong(), 3L);
    }

    void secondCallDoesNothing()
    {
        useStock();
        QVERIFY(app::Ouvre_Stock());
        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?", {5});
        Chemins.Chemin_Stock = m_family->root() + "AILLEURS/"; // not even looked at
        QVERIFY(app::Ouvre_Stock());
        QCOMPARE(Par().Par_NbrDec, short(3));
        QCOMPARE(texts(), QStringList());
    }

    void tableThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("lots");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("articles") << "TARTI" << false << false
                                  << QStringList{"err", "L'ouverture du fichier ARTICLES n'a pu se faire normalement"};
        QTest::newRow("families")
            << "TFAM" << false << false
            << QStringList{"err", "L'ouverture du fichier des familles d'articles n'a pu se faire normalement"};
        QTest::newRow("code layouts")
            << "TFAM_DETAIL" << false << false
            << QStringList{"err", "L'ouverture du fichier des familles d'articles n'a pu se faire normalement"};
        QTest::newRow("movements")
            << "TMVTS" << false << false
            << QStringList{"err", "L'ouverture du fichier des mouvements de stock n'a pu se faire normalement"};
        QTest::newRow("lots") << "TARTIS" << true << false << QStringList{"err", Lots};
        QTest::newRow("lots not managed") << "TARTIS" << false << true << QStringList();
        QTest::newRow("sites") << "TSITE" << false << true << QStringList{"err"};
        QTest::newRow("parameters") << "TPARA" << false << true << QStringList{"err"};
    }
    void tableThatCannotBeOpened()
    {
        QFETCH(QString, dropped);
        QFETCH(bool, lots);
        QFETCH(bool, result);
        QFETCH(QStringList, messages);
        if (lots)
            m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_GestLots = ?", {true});
        m_family->open(stockPath()).dropTable(dropped);
        useStock();
        QCOMPARE(app::Ouvre_Stock(), result);
        QCOMPARE(texts(), messages);
        QCOMPARE(app::Stock_Ouvert(), result);
        if (dropped == "TPARA" || dropped == "TSITE") {
            QCOMPARE(Par().Par_NbrDec, short(3));
            QVERIFY(!Par().Multi_Site);
        }
        // An opening that failed is not taken for a complete one: the next call opens
        // again what is still missing, with the same messages.
        m_family->prompts->clear();
        QCOMPARE(app::Ouvre_Stock(), result);
        QCOMPARE(texts(), result ? QStringList() : messages);
    }

    // A table that is there yet does not open as a cursor on it would, and a parameter
    // field that is missing, are told as the cursor tells them, when the opening reaches them.
    void tableThatOpensBadly_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("articles without their key") << "key" << "TARTI" << true << QStringList{"err"};
        QTest::newRow("code layouts without their key") << "key" << "TFAM_DETAIL" << true << QStringList{"err"};
        QTest::newRow("lots without their key") << "key" << "TARTIS" << true << QStringList{"err"};
        QTest::newRow("damaged articles")
            << "page" << "TARTI" << false
            << QStringList{"err", "L'ouverture du fichier ARTICLES n'a pu se faire normalement"};
        QTest::newRow("damaged movements")
            << "page" << "TMVTS" << false
            << QStringList{"err", "L'ouverture du fichier des mouvements de stock n'a pu se faire normalement"};
        QTest::newRow("damaged sites") << "page" << "TSITE" << true << QStringList{"err"};
        QTest::newRow("parameter without its field") << "field" << "TPARA" << true << QStringList{"err"};
    }
    void tableThatOpensBadly()
    {
        QFETCH(QString, damage);
        QFETCH(QString, table);
        QFETCH(bool, result);
        QFETCH(QStringList, messages);
        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?, TPARA_GestLots = ?", {2, true});
        if (damage == "key") {
            m_family->execute(stockPath(), QString("DROP INDEX %1__PrimaryKey").arg(table));
        } else if (damage == "field") {
            m_family->execute(stockPath(), "ALTER TABLE TPARA DROP COLUMN TPARA_LABIMP2");
        } else {
            // The table's first page spoilt; the description of the tables stays whole.
            qint64 page = 0, size = 0;
            {
                const db::Database stock = m_family->open(stockPath());
                page = stock.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {table}).toLong();
                size = stock.scalar("PRAGMA page_size").toLong();
            }
            QFile f(stockPath());
            QVERIFY(page > 1 && f.open(QIODevice::ReadWrite) && f.seek((page - 1) * size));
            f.write(QByteArray(int(size), '\xff'));
        }
        useStock();
        QCOMPARE(app::Ouvre_Stock(), result);
        QCOMPARE(texts(), messages);
        QCOMPARE(int(Par().Par_NbrDec), 2);
        QVERIFY(Par().Par_GestLots);
        m_family->prompts->clear();
        QCOMPARE(app::Ouvre_Stock(), result);
        QCOMPARE(texts(), result ? QStringList() : messages);
    }

    // Whether calls can work on a context: one opened on its own is complete, the run's
    // left closed is opened then (with its messages), and once complete it is not looked
    // at again.
    void ready()
    {
        db::Database base;
        const std::optional<stock::Contexte> propre =
            stock::Ouvre_Stock(m_family->root() + "DONNEES/", "BRUNELDA.MDB", base);
        QVERIFY(propre && stock::Stock_Pret(*propre));
        QVERIFY(!app::Stock_Ouvert());
        QCOMPARE(texts(), QStringList());

        const stock::Contexte &run = app::Stock_Run();
        QVERIFY(!stock::Stock_Pret(run));
        QCOMPARE(texts(), QStringList{"Cette fonction ne peut pas fonctionner sans BRUNELDA"});
        m_family->prompts->clear();
        useStock();
        QVERIFY(stock::Stock_Pret(run));
        QVERIFY(app::Stock_Ouvert() && run.Base_Stock.isOpen());
        Chemins.Chemin_Stock.clear();
        QVERIFY(stock::Stock_Pret(run));
        QCOMPARE(texts(), QStringList());
    }

    // Once the missing table is there, the next call opens it and the stock is ready.
    void missingPieceOpenedLater()
    {
        const db::TableDef movements = schema::stockTables().at(1);
        QCOMPARE(movements.name, QString("TMVTS"));
        m_family->open(stockPath()).dropTable("TMVTS");
        useStock();
        QVERIFY(!app::Ouvre_Stock());
        m_family->open(stockPath()).createTable(movements);
        m_family->prompts->clear();
        QVERIFY(app::Ouvre_Stock());
        QCOMPARE(texts(), QStringList());
        const stock::Bloc_Stock p(app::Stock_Run());
        QVERIFY(p.Rs_Mvts.isOpen() && p.Rs_Articles.isOpen());
        QVERIFY(app::Stock_Ouvert());
    }

    // A stock file made before an index for reading was declared gets it, and the stock
    // calls' look-up by article reads through it instead of scanning the table.
    void missingIndexAdded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("lookUp");
        QTest::newRow("mouvements d'un article") << "TMVTS" << "NTX_CODART_CODMVT"
                                                << "SELECT * FROM TMVTS WHERE TMVTS_CODART = ? AND TMVTS_CODMVT = 'E'";
        QTest::newRow("emplacements d'un article") << "TARTI_LOC" << "NTX_CODART"
                                                   << "SELECT * FROM TARTI_LOC WHERE TARTI_LOC_CODART = ? ORDER BY rowid";
    }
    void missingIndexAdded()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, lookUp);
        m_family->execute(stockPath(), QString("DROP INDEX IF EXISTS %1__%2").arg(table, index));
        QVERIFY(!m_family->open(stockPath()).readPlan(lookUp, {"A1"}).contains(table + '.' + index));
        useStock();
        QVERIFY(app::Ouvre_Stock());
        QStringList names;
        for (const db::IndexDef &i : Bases.Base_Stock.indexes(table))
            names << i.name;
        QVERIFY2(names.contains(index), qPrintable(names.join(',')));
        QCOMPARE(Bases.Base_Stock.readPlan(lookUp, {"A1"}), QStringList{table + '.' + index});
        QCOMPARE(texts(), QStringList());
    }

    // The end of the run closes the stock with the rest: the next opening reads the
    // parameters again.
    void endOfRunClosesTheStock()
    {
        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?, TPARA_GestLots = ?", {2, true});
        useStock();
        QVERIFY(app::Ouvre_Stock());
        QVERIFY(Par().Par_GestLots);
        Fin_Execution();
        QVERIFY(!app::Stock_Ouvert() && !app::Stock_Run().Base_Stock.isOpen());
        QCOMPARE(Par().Par_NbrDec, short(3));
        QVERIFY(!Par().Par_GestLots);

        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?", {1});
        useStock();
        QVERIFY(app::Ouvre_Stock());
        QCOMPARE(Par().Par_NbrDec, short(1));
    }

    void stockFileMissing()
    {
        m_family->open(stockPath()).close();
        QVERIFY(QFile::remove(stockPath()));
        useStock();
        Bases.Base_Stock = {};
        QVERIFY(!app::Ouvre_Stock());
        QCOMPARE(texts(), (QStringList{"err", "L'ouverture de la base BRUNELDA n'a pu se faire normalement"}));
        QVERIFY(!app::Stock_Ouvert());
    }

    void stockFileThatIsNoDataBase()
    {
        QFile f(stockPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("pas une base\n");
        f.close();
        useStock();
        QVERIFY(!app::Ouvre_Stock());
        QCOMPARE(texts(), (QStringList{"err", "L'ouverture de la base BRUNELDA n'a pu se faire normalement"}));
    }
};

QTEST_GUILESS_MAIN(tst_ouvre_stock)
#include "tst_ouvre_stock.moc"
