// The tables of a template that the print does not locate: each found by its role in the
// running family, a location given by the print kept, a role without a data base left
// for the engine to name.

#include "platform/reporttemplate.h"
#include "shell/etat.h"
#include "tools/role_tables.h"

#include <QTemporaryDir>
#include <QTest>

class tst_role_tables : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dossier;

private slots:
    void init()
    {
        m_dossier.emplace();
        shell::Bases.Base_Locale = db::Database::create(m_dossier->filePath(QStringLiteral("BDLOC.MDB")),
                                                        db::Durability::Scratch);
        shell::EtatChemins &c = shell::Chemins;
        c.Chemin_Plan = QStringLiteral("/f/DONNEES/");
        c.Fichier_Plan = QStringLiteral("VESTRAMO.MDB");
        c.Chemin_Stock = QStringLiteral("/f/STOCK/");
        c.Fichier_Stock = QStringLiteral("BRUNELDA.MDB");
    }
    void cleanup()
    {
        shell::Bases = shell::EtatBases();
        shell::Chemins = shell::EtatChemins();
        m_dossier.reset();
    }

    void roles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("location"); // given by the print; "" none
        QTest::addColumn<QString>("attendu");  // "#locale": the work data base
        QTest::newRow("travail") << "work" << "" << "#locale";
        QTest::newRow("planification") << "planning" << "" << "/f/DONNEES/VESTRAMO.MDB";
        QTest::newRow("stock, casse ignorée") << "Stock" << "" << "/f/STOCK/BRUNELDA.MDB";
        QTest::newRow("commune absente") << "common" << "" << "";
        QTest::newRow("sans rôle") << "" << "" << "";
        QTest::newRow("rôle inconnu") << "achats" << "" << "";
        QTest::newRow("emplacement donné") << "work" << "/x/AUTRE.MDB" << "/x/AUTRE.MDB";
    }
    void roles()
    {
        QFETCH(QString, role);
        QFETCH(QString, location);
        QFETCH(QString, attendu);
        rpt::Template t = rpt::Template::parse(
            QStringLiteral("VESTRAMO-RPT 1\ntable name=T location=\"%1\" role=\"%2\"\n  column name=A\n")
                .arg(location, role));
        QCOMPARE(t.tables.first().role, role);
        tools::Localise_Par_Role(t, shell::Vue_Etat());
        QCOMPARE(t.tables.first().location, attendu == "#locale" ? shell::Bases.Base_Locale.path() : attendu);
        // Written back as read.
        QCOMPARE(rpt::Template::parse(t.toText()).tables.first().role, role);
    }
};

QTEST_MAIN(tst_role_tables)
#include "tst_role_tables.moc"
