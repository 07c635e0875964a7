// What remains to deliver of an article's purchase lines, for the plan grid's open-orders
// view: every line with more ordered than delivered, closed or not, with its order's date
// and the confirmed delivery date, else the order's wished one; on the purchasing file
// alone and attached to the planning connection.

#include "purchase/commandes_achat.h"
#include "support/baseachat.h"

#include <QTest>

using namespace purchase;

class tst_commandes_achat_restes : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;

    void commande(const QString &num, const QDate &date, const QDate &souhait) const
    {
        m_famille->insert(m_famille->family().achatPath, QStringLiteral("TCMD"),
                          fixture::Champs{{"TCMD_NumCmde", num}, {"TCMD_DatCmde", date}, {"TCMD_DatLivrSouh", souhait}});
    }
    void ligne(const QString &num, const QString &art, double qte, double livre, const QDate &confirme, bool solde) const
    {
        m_famille->insert(m_famille->family().achatPath, QStringLiteral("TCMD_DETAIL"),
                          fixture::Champs{{"TCMD_DETAIL_NumCmde", num},
                                          {"TCMD_DETAIL_CodArt", art},
                                          {"TCMD_DETAIL_Qte", qte},
                                          {"TCMD_DETAIL_QteLivr", livre},
                                          {"TCMD_DETAIL_DatConfirm", confirme},
                                          {"TCMD_DETAIL_Solde", solde}});
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        commande("J0001-0001", QDate(2026, 5, 2), QDate(2026, 6, 20));
        commande("J0001-0002", QDate(2026, 5, 3), QDate(2026, 6, 21));
        ligne("J0001-0001", "A", 10, 4, {}, false);
        ligne("J0001-0002", "A", 5, 0, QDate(2026, 6, 15), true); // closed, still to deliver
        ligne("J0001-0002", "A", 3, 3, {}, false);                // all delivered
        ligne("J0009-0001", "A", 2, 0, {}, false);                // no order header
        ligne("J0001-0001", "B", 1, 0, {}, false);
    }
    void cleanup()
    {
        shell::Bases = shell::EtatBases();
        m_famille.reset();
    }

    void restes_data()
    {
        QTest::addColumn<bool>("attachee");
        QTest::newRow("alone") << false;
        QTest::newRow("attached to the planning connection") << true;
    }
    void restes()
    {
        QFETCH(bool, attachee);
        const db::Database achat = fixture::baseAchat(*m_famille, attachee);
        QCOMPARE(Lit_Restes_A_Livrer(achat, "A"),
                 (QList<Reste_A_Livrer>{{"J0001-0001", QDate(2026, 5, 2), 6, QDate(2026, 6, 20)},
                                        {"J0001-0002", QDate(2026, 5, 3), 5, QDate(2026, 6, 15)},
                                        {"J0009-0001", QDate(), 2, QDate()}}));
        QVERIFY(Lit_Restes_A_Livrer(achat, "Z").isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_commandes_achat_restes)
#include "tst_commandes_achat_restes.moc"
