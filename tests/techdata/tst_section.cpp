// The sections of TSEC: the look-up of one section, the sections grid source and the
// section pick list, and the code change that a routing forbids.

#include "gammefixture.h"
#include "techdata/section.h"

#include <QTest>

using namespace techdata;
using fixture::GammeFamily;

class tst_section : public QObject {
    Q_OBJECT

    std::unique_ptr<GammeFamily> m_family;

    QStringList codes(const QString &sql) const
    {
        QStringList out;
        db::Query q = m_family->bases.plan.query(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private slots:
    void init() { m_family = std::make_unique<GammeFamily>(); }
    void cleanup() { m_family.reset(); }

    void lookUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariant>("cost");
        QTest::newRow("known") << "A" << true << "A" << "Tournage" << QVariant(30.0);
        QTest::newRow("letter case aside, code as stored") << "b" << true << "B" << "Fraisage" << QVariant(40.0);
        QTest::newRow("no cost") << "C" << true << "C" << "Contrôle" << QVariant();
        QTest::newRow("unknown") << "ZZ" << false << "" << "" << QVariant();
        QTest::newRow("empty") << "" << false << "" << "" << QVariant();
        QTest::newRow("bound") << "A' OR '1'='1" << false << "" << "" << QVariant();
    }
    void lookUp()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QVariant, cost);
        const std::optional<Section> s = Cherche_Section(m_family->bases.plan, code);
        QCOMPARE(s.has_value(), found);
        if (!s)
            return;
        QTEST(s->code, "stored");
        QTEST(s->libelle, "label");
        QCOMPARE(s->coutHRevient.isNull(), cost.isNull());
        if (!cost.isNull())
            QCOMPARE(s->coutHRevient.toDouble(), cost.toDouble());
    }

    void gridAndListInCodeOrder()
    {
        m_family->bases.plan.execute("INSERT INTO TSEC (TSEC_CodSec, TSEC_LibSec) VALUES ('AA', 'Alésage')");
        const QStringList ordre{"A", "AA", "B", "C"};
        QCOMPARE(codes(Requete_TSEC), ordre);
        QCOMPARE(codes(Requete_Liste_Sections), ordre);
        db::Query q = m_family->bases.plan.query(Requete_Liste_Sections);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QString("Tournage"));
    }

    // A section that a routing names keeps its code; another spelling of that code, a
    // section no routing names, or a row gone, refuse nothing. The stored code judged from
    // is given back, for the cell of a refused change.
    void codeChangeRefusedWhileARoutingNamesIt_data()
    {
        QTest::addColumn<QString>("section"); // whose row is given the code; empty: a row gone
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        QTest::newRow("named by a routing")
            << "A" << "X"
            << "La section A est utilisée par la gamme de l'article PU1, indice 00 : son code ne peut pas être changé."
            << "A";
        QTest::newRow("same code, other case") << "A" << "a" << "" << "A";
        QTest::newRow("named by none") << "B" << "X" << "" << "B";
        QTest::newRow("row gone") << "" << "X" << "" << "";
    }
    void codeChangeRefusedWhileARoutingNamesIt()
    {
        QFETCH(QString, section);
        QFETCH(QString, code);
        const db::Database &plan = m_family->bases.plan;
        plan.execute("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) VALUES ('PU1', '00', 10, 'a')");
        const qint64 rowid =
            section.isEmpty() ? 999999 : plan.scalar("SELECT rowid FROM TSEC WHERE TSEC_CodSec = ?", {section}).toLong();
        QTEST(Refus_Changement_Code_Section(plan, rowid, code), "refusal");
        QString stocke = QStringLiteral("?");
        QTEST(Refus_Changement_Code_Section(plan, rowid, code, &stocke), "refusal");
        QTEST(stocke, "stored");
    }
};

QTEST_GUILESS_MAIN(tst_section)
#include "tst_section.moc"
