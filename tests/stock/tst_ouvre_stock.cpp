// The opening of the stock data base for the run: the stock parameters and the shared
// cursors, once, with the messages of every table that cannot be opened.

#include "support/startsession.h"
#include "platform/database.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "shell/demarrage.h"
#include "shell/schema_stock.h"
#include "stock/ouvre_stock.h"

#include <QTest>

using namespace shell;
using stock::Stock;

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
    // Texts shown; an engine's own error box ("description   err.: n") is given as "err".
    QStringList texts() const
    {
        QStringList out;
        for (const QString &t : m_family->prompts->texts())
            out << (t.contains("   err.: ") ? QString("err") : t);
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
        QVERIFY(!stock::Ouvre_Stock());
        QCOMPARE(texts(), QStringList{"Cette fonction ne peut pas fonctionner sans BRUNELDA"});
        QVERIFY(!Stock.Table_TARTI.isOpen());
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
        Stock.Par_NbrDec = 7;

        QVERIFY(stock::Ouvre_Stock());
        QCOMPARE(texts(), QStringList());
        QCOMPARE(int(Stock.Par_NbrDec), nbrDec);
        QCOMPARE(Stock.Par_LabImp1, labImp1);
        QCOMPARE(Stock.Par_LabImp2, QString(setup == "set" ? "Affaire" : ""));
        QCOMPARE(Stock.Par_GestLots, lots);
        QCOMPARE(Stock.Multi_Empl, locations);
        QCOMPARE(Stock.Multi_Site, sites);
        QVERIFY(Bases.Base_Stock.isOpen());
        for (db::TableCursor *c : {&Stock.Table_TARTI, &Stock.Table_TFAM, &Stock.Table_TFAM_DETAIL})
            QCOMPARE(c->index(), QString("PrimaryKey"));
        QVERIFY(Stock.Table_TMVTS.isOpen());
        QCOMPARE(Stock.Table_TARTIS.isOpen(), lots);
        if (lots)
            QCOMPARE(Stock.Table_TARTIS.index(), QString("PrimaryKey"));
    }

    // Opened by itself while the planning data base is open, the stock joins its connection,
    // so that a unit of work over the planning base holds the stock writes too.
    void joinsThePlanningConnection()
    {
        Bases.Base_Plan = db::Database::open(m_family->family().planPath);
        useStock();
        QVERIFY(stock::Ouvre_Stock());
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
        QVERIFY(stock::Ouvre_Stock());
        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?", {5});
        Chemins.Chemin_Stock = m_family->root() + "AILLEURS/"; // not even looked at
        QVERIFY(stock::Ouvre_Stock());
        QCOMPARE(Stock.Par_NbrDec, short(3));
        QCOMPARE(texts(), QStringList());
    }

    void tableThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("lots");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("open"); // cursors left open
        QTest::newRow("articles") << "TARTI" << false << false
                                  << QStringList{"err", "L'ouverture du fichier ARTICLES n'a pu se faire normalement"}
                                  << QStringList();
        QTest::newRow("families")
            << "TFAM" << false << false
            << QStringList{"err", "L'ouverture du fichier des familles d'articles n'a pu se faire normalement"}
            << QStringList{"TARTI"};
        QTest::newRow("code layouts")
            << "TFAM_DETAIL" << false << false
            << QStringList{"err", "L'ouverture du fichier des familles d'articles n'a pu se faire normalement"}
            << QStringList{"TARTI", "TFAM"};
        QTest::newRow("movements")
            << "TMVTS" << false << false
            << QStringList{"err", "L'ouverture du fichier des mouvements de stock n'a pu se faire normalement"}
            << QStringList{"TARTI", "TFAM", "TFAM_DETAIL"};
        QTest::newRow("lots") << "TARTIS" << true << false << QStringList{"err", Lots}
                              << QStringList{"TARTI", "TFAM", "TFAM_DETAIL", "TMVTS"};
        QTest::newRow("lots not managed") << "TARTIS" << false << true << QStringList()
                                          << QStringList{"TARTI", "TFAM", "TFAM_DETAIL", "TMVTS"};
        QTest::newRow("sites") << "TSITE" << false << true << QStringList{"err"}
                               << QStringList{"TARTI", "TFAM", "TFAM_DETAIL", "TMVTS"};
        QTest::newRow("parameters") << "TPARA" << false << true << QStringList{"err"}
                                    << QStringList{"TARTI", "TFAM", "TFAM_DETAIL", "TMVTS"};
    }
    void tableThatCannotBeOpened()
    {
        QFETCH(QString, dropped);
        QFETCH(bool, lots);
        QFETCH(bool, result);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, open);
        if (lots)
            m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_GestLots = ?", {true});
        m_family->open(stockPath()).dropTable(dropped);
        useStock();
        QCOMPARE(stock::Ouvre_Stock(), result);
        QCOMPARE(texts(), messages);
        QStringList opened;
        for (const auto &[name, cursor] : QList<QPair<QString, db::TableCursor *>>{
                 {"TARTI", &Stock.Table_TARTI}, {"TFAM", &Stock.Table_TFAM}, {"TFAM_DETAIL", &Stock.Table_TFAM_DETAIL},
                 {"TMVTS", &Stock.Table_TMVTS}, {"TARTIS", &Stock.Table_TARTIS}})
            if (cursor->isOpen())
                opened << name;
        QCOMPARE(opened, open);
        if (dropped == "TPARA" || dropped == "TSITE") {
            QCOMPARE(Stock.Par_NbrDec, short(3));
            QVERIFY(!Stock.Multi_Site);
        }
        // An opening that failed is not taken for a complete one: the next call opens
        // again what is still missing, with the same messages.
        m_family->prompts->clear();
        QCOMPARE(stock::Ouvre_Stock(), result);
        QCOMPARE(texts(), result ? QStringList() : messages);
    }

    // Once the missing table is there, the next call opens it and the stock is ready.
    void missingPieceOpenedLater()
    {
        const db::TableDef movements = schema::stockTables().at(1);
        QCOMPARE(movements.name, QString("TMVTS"));
        m_family->open(stockPath()).dropTable("TMVTS");
        useStock();
        QVERIFY(!stock::Ouvre_Stock());
        m_family->open(stockPath()).createTable(movements);
        m_family->prompts->clear();
        QVERIFY(stock::Ouvre_Stock());
        QCOMPARE(texts(), QStringList());
        QVERIFY(Stock.Table_TMVTS.isOpen() && Stock.Table_TARTI.isOpen());
        QVERIFY(Stock.Ouverture_Complete);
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
        QVERIFY(stock::Ouvre_Stock());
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
        QVERIFY(stock::Ouvre_Stock());
        QVERIFY(Stock.Table_TARTIS.isOpen());
        Fin_Execution();
        QVERIFY(!Stock.Table_TARTI.isOpen() && !Stock.Table_TARTIS.isOpen());
        QCOMPARE(Stock.Par_NbrDec, short(3));
        QVERIFY(!Stock.Par_GestLots);

        m_family->execute(stockPath(), "UPDATE TPARA SET TPARA_NBRDEC = ?", {1});
        useStock();
        QVERIFY(stock::Ouvre_Stock());
        QCOMPARE(Stock.Par_NbrDec, short(1));
    }

    void stockFileMissing()
    {
        m_family->open(stockPath()).close();
        QVERIFY(QFile::remove(stockPath()));
        useStock();
        Bases.Base_Stock = {};
        QVERIFY(!stock::Ouvre_Stock());
        QCOMPARE(texts(), (QStringList{"err", "L'ouverture de la base BRUNELDA n'a pu se faire normalement"}));
        QVERIFY(!Stock.Ouverture_Complete);
    }

    void stockFileThatIsNoDataBase()
    {
        QFile f(stockPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("pas une base\n");
        f.close();
        useStock();
        QVERIFY(!stock::Ouvre_Stock());
        QCOMPARE(texts(), (QStringList{"err", "L'ouverture de la base BRUNELDA n'a pu se faire normalement"}));
    }
};

QTEST_GUILESS_MAIN(tst_ouvre_stock)
#include "tst_ouvre_stock.moc"
