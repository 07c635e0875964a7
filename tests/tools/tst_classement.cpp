// The sort query of the grid tools.

#include "tools/classement.h"

#include <QTest>

using namespace tools;

class tst_classement : public QObject {
    Q_OBJECT

private slots:
    void requete_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<bool>("decroissant");
        QTest::addColumn<bool>("affiner");
        QTest::addColumn<QString>("requete");
        QTest::addColumn<bool>("change");
        // The order list "select * from TOFA order by TOFA_NUMOF DESC" as split.
        const QString o = "TOFA_NUMOF DESC";
        QTest::newRow("ascending") << "" << o << "TOFA_Qte" << false << false
                                   << "SELECT * FROM TOFA Order by TOFA_Qte;" << true;
        QTest::newRow("descending") << "" << o << "TOFA_Qte" << true << false
                                    << "SELECT * FROM TOFA Order by TOFA_Qte DESC;" << true;
        QTest::newRow("refined") << "" << o << "TOFA_Qte" << false << true
                                 << "SELECT * FROM TOFA Order by TOFA_NUMOF DESC, TOFA_Qte;" << true;
        QTest::newRow("condition kept") << "TOFA_CODART= 'ABC'" << o << "TOFA_Qte" << false << false
                                        << "SELECT * FROM TOFA Where TOFA_CODART= 'ABC'  Order by TOFA_Qte;" << true;
        QTest::newRow("refined with no order") << "" << "" << "TOFA_Qte" << false << true
                                               << "SELECT * FROM TOFA Order by TOFA_Qte;" << true;
        // The same column refined twice: the split gave it back in capitals.
        QTest::newRow("same column refined") << "" << "TOFA_QTE" << "TOFA_Qte" << false << true
                                             << "SELECT * FROM TOFA Order by TOFA_QTE, TOFA_Qte;" << true;
        // The order in force is the new key, letter case and all: nothing changes.
        QTest::newRow("no change") << "" << o << "TOFA_NUMOF" << true << false
                                   << "SELECT * FROM TOFA Order by TOFA_NUMOF DESC;" << false;
        QTest::newRow("no change, refined") << "" << o << "TOFA_NUMOF" << true << true
                                            << "SELECT * FROM TOFA Order by TOFA_NUMOF DESC, TOFA_NUMOF DESC;" << false;
        QTest::newRow("case counts") << "" << o << "TOFA_NumOF" << true << false
                                     << "SELECT * FROM TOFA Order by TOFA_NumOF DESC;" << true;
    }
    void requete()
    {
        QFETCH(QString, where);
        QFETCH(QString, orderBy);
        QFETCH(QString, champ);
        QFETCH(bool, decroissant);
        QFETCH(bool, affiner);
        QFETCH(QString, requete);
        QFETCH(bool, change);
        const Classement c = Requete_Classement("SELECT * FROM TOFA", where, orderBy, champ, decroissant, affiner);
        QCOMPARE(c.requete, requete);
        QCOMPARE(c.change, change);
        QCOMPARE(c.orderBy, decroissant ? champ + " DESC" : champ);
    }
};

QTEST_GUILESS_MAIN(tst_classement)
#include "tst_classement.moc"
