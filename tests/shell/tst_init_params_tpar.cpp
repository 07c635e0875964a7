// The start-up parameters: the version check of the planning data base and the copies
// of TPAR, TPARA and the purchasing TPAR.

#include "support/startsession.h"
#include "platform/scriptedprompts.h"
#include "shell/arret.h"
#include "shell/init_params_tpar.h"
#include "shell/ouverture_bases.h"
#include "shell/etat.h"
#include "shell/demarrage.h"

#include <QTest>

using namespace shell;

// Makes the type known to Qt's meta-type system, so that db::Value can be a column of the version
// table and be read by QFETCH.
Q_DECLARE_METATYPE(db::Value)

class tst_init_params_tpar : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixture::StartSession> m_family;

    // The data bases open as the start leaves them.
    void openBases(bool withPurchasing = true)
    {
        const demo::Family &f = m_family->family();
        Bases.Base_Plan = db::Database::open(f.planPath);
        // The file names set in this method reappear in the messages about empty tables, so they
        // must agree with the texts in emptyTablesGiveDefaultsAndSaySo_data.
        Chemins.Fichier_Plan = "VESTRAMO.MDB";
        Bases.Base_Stock = Ouvre_Base_Produit(1, f.stockPath);
        Chemins.Chemin_Stock = f.root + "DONNEES/";
        Chemins.Fichier_Stock = "BRUNELDA.MDB";
        // When this is skipped, the session looks like one without the purchasing product:
        // Base_Achat is not opened and its path and file name are not filled in.
        if (withPurchasing) {
            Bases.Base_Achat = Ouvre_Base_Produit(5, f.achatPath); // its TPAR beside the planning one
            Chemins.Chemin_Achat = Chemins.Chemin_Stock;
            Chemins.Fichier_Achat = "SYLDANTE.MDB";
        }
    }
    // A null db::Value is bound like any other parameter and stores NULL, which the row without a
    // version relies on.
    void setVersion(const db::Value &version)
    {
        m_family->execute(m_family->family().planPath, "UPDATE TPAR SET TPAR_Ver = ?", {version});
    }

private slots:
    // Each data row gets its own session, because the tests overwrite columns and even empty whole
    // tables without putting anything back.
    void init()
    {
        m_family = std::make_unique<fixture::StartSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    void versionCheck_data()
    {
        QTest::addColumn<db::Value>("version");
        QTest::addColumn<QString>("message"); // empty: the start goes on
        QTest::newRow("same") << db::Value("9.5") << "";
        QTest::newRow("no value passes") << db::Value() << "";
        QTest::newRow("older") << db::Value("9.4")
                               << "Ce programme est en version 9.5 et la base de données en version 9.4";
        // The versions are compared as text: 9.50 equals 9.5 as a number and still stops the
        // start.
        QTest::newRow("same number, other text") << db::Value("9.50")
                                                 << "Ce programme est en version 9.5 et la base de données en version 9.50";
        QTest::newRow("newer major") << db::Value("10.0")
                                     << "Ce programme est en version 9.5 et la base de données en version 10.0";
    }
    void versionCheck()
    {
        QFETCH(db::Value, version);
        QFETCH(QString, message);
        setVersion(version);
        m_family->execute(m_family->family().planPath, "UPDATE TPAR SET TPAR_TITRESOC = ?", {"SOCIETE"});
        openBases();
        // A marker put in beforehand. After a stop it must still be there; after a passed check
        // the SOCIETE written to the file must have replaced it.
        Parametres.Par_TitreSoc = "avant";
        bool stopped = false;
        // The stop arrives as an exception. It is caught here so that the message and the
        // parameters can still be examined afterwards.
        try {
            Init_Params_TPAR();
        } catch (const ArretProgramme &) {
            stopped = true;
        }
        // An empty message column also means that no stop is expected, so a row cannot ask for a
        // message and a start that goes on.
        QCOMPARE(stopped, !message.isEmpty());
        QCOMPARE(m_family->prompts->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(Parametres.Par_TitreSoc, stopped ? QString("avant") : QString("SOCIETE")); // nothing loaded on a stop
    }

    void valuesAreCopied()
    {
        const demo::Family &f = m_family->family();
        // Twelve placeholders take twelve values by position, so a column added here needs its
        // value at the same place. The first seven flags alternate between true and false, so that
        // two neighbours swapped in the copy show up in the list compared below.
        m_family->execute(f.planPath,
                          "UPDATE TPAR SET TPAR_TITRESOC = ?, TPAR_LibUser1 = ?, TPAR_LibUser2 = ?, TPAR_LibUser3 = ?, "
                          "TPAR_ReservManu = ?, TPAR_SortieManu = ?, TPAR_EntreeAuPDR = ?, TPAR_ImprLibopeAfs = ?, "
                          "TPAR_ImprDetailopeAfs = ?, TPAR_ImprInstrOF = ?, TPAR_ImprPieces = ?, TPAR_STKIN = ?",
                          {"ACME", "Client", "Plan", "", true, false, true, false, true, false, true, true});
        m_family->execute(f.stockPath, "UPDATE TPARA SET TPARA_LABART1 = ?, TPARA_LABART2 = ?", {"Couleur", "Taille"});
        // This TPAR lies in the purchasing file and supplies the imputation; the planning file has
        // a table of the same name, filled above.
        m_family->execute(f.achatPath, "UPDATE TPAR SET TPAR_IMPUTFOU = ?", {"401000"});
        openBases();
        Init_Params_TPAR();
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(Parametres.Par_TitreSoc, QString("ACME"));
        QCOMPARE(Parametres.Par_LibUser1, QString("Client"));
        QCOMPARE(Parametres.Par_LibUser2, QString("Plan"));
        QCOMPARE(Parametres.Par_LibUser3, QString());
        const EtatParametres &p = Parametres;
        QCOMPARE((QList<bool>{p.Par_ReservManu, p.Par_SortieManu, p.Par_EntreeAuPDR, p.Par_ImprLibOpeAfs,
                              p.Par_ImprDetailOpeAfs, p.Par_ImprInstrOF, p.Par_ImprPieces, p.Par_StkIn}),
                 (QList<bool>{true, false, true, false, true, false, true, true}));
        QCOMPARE(Parametres.Par_LabArt1, QString("Couleur"));
        QCOMPARE(Parametres.Par_LabArt2, QString("Taille"));
        QCOMPARE(Parametres.Par_ImputFou, QString("401000"));
    }

    void noPurchasingProductLeavesImputationEmpty()
    {
        // The file does hold an account, so an empty result shows that it was not read. The marker
        // set below shows that the parameter is cleared and not merely left alone.
        m_family->execute(m_family->family().achatPath, "UPDATE TPAR SET TPAR_IMPUTFOU = ?", {"401000"});
        openBases(false); // Base_Achat not open: touching it would fail
        Parametres.Par_ImputFou = "avant";
        Init_Params_TPAR();
        QCOMPARE(Parametres.Par_ImputFou, QString());
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    void emptyTablesGiveDefaultsAndSaySo_data()
    {
        QTest::addColumn<QString>("which"); // plan, stock or achat
        QTest::addColumn<QString>("message");
        QTest::newRow("TPAR") << "plan"
                              << "La table TPAR de la base VESTRAMO.MDB est vide : les paramètres par défaut sont utilisés.";
        QTest::newRow("TPARA") << "stock"
                               << "La table TPARA de la base BRUNELDA.MDB est vide : les paramètres par défaut sont utilisés.";
        QTest::newRow("purchasing TPAR")
            << "achat" << "La table TPAR de la base SYLDANTE.MDB est vide : les paramètres par défaut sont utilisés.";
    }
    void emptyTablesGiveDefaultsAndSaySo()
    {
        QFETCH(QString, which);
        QFETCH(QString, message);
        const demo::Family &f = m_family->family();
        const QString path = which == "plan" ? f.planPath : which == "stock" ? f.stockPath : f.achatPath;
        // TPARA belongs to the stock file. The plan and achat rows both empty a table called TPAR
        // and differ only in the path.
        m_family->execute(path, which == "stock" ? "DELETE FROM TPARA" : "DELETE FROM TPAR");
        openBases();
        Parametres.Par_TitreSoc = "avant";
        Parametres.Par_LabArt1 = "avant";
        Init_Params_TPAR(); // no stop: the version cannot be told, the start goes on
        QCOMPARE(m_family->prompts->texts(), QStringList{message});
        // The achat row has no parameter check here; its message alone tells that the empty table
        // was noticed.
        if (which == "plan")
            QCOMPARE(Parametres.Par_TitreSoc, QString());
        if (which == "stock")
            QCOMPARE(Parametres.Par_LabArt1, QString());
    }
};

QTEST_GUILESS_MAIN(tst_init_params_tpar)
#include "tst_init_params_tpar.moc"
