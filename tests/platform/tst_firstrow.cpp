// The first row of a settings table read at once: the first added whatever the keys say,
// its values typed by their fields and named in capitals; none for an empty table; the
// file's own table when another file on the connection holds one of that name.

#include "platform/firstrow.h"
#include "support/tempfolder.h"

#include <QTest>

using namespace db;
using fixture::errorOf;

Q_DECLARE_METATYPE(QList<db::Values>)

namespace {

TableDef params()
{
    return {"TPAR", {text("TPAR_CODE", 10), boolean("TPAR_FLAG"), dbl("TPAR_TAUX")}, {primaryKey({"TPAR_CODE"})}};
}

} // namespace

class tst_firstrow : public QObject {
    Q_OBJECT

    fixture::TempFolder m_folder;

private slots:
    void init() { QVERIFY(m_folder.renew()); }

    void firstAdded_data()
    {
        QTest::addColumn<QList<Values>>("rows");
        QTest::addColumn<QString>("code"); // "-": no row
        QTest::newRow("empty") << QList<Values>{} << "-";
        QTest::newRow("one") << QList<Values>{{"A", true, 1.5}} << "A";
        QTest::newRow("first added, not first by key") << QList<Values>{{"Z", false, 2.0}, {"A", true, 1.0}} << "Z";
    }
    void firstAdded()
    {
        QFETCH(QList<Values>, rows);
        QFETCH(QString, code);
        const Database base = m_folder.create("plan.db", params(), rows);
        const auto row = firstRow(base, "tpar");
        QCOMPARE(row.has_value(), code != "-");
        if (!row)
            return;
        QCOMPARE(row->size(), 3);
        QCOMPARE(row->value("TPAR_CODE").toString(), code);
        QCOMPARE(row->value("TPAR_FLAG").toBool(), rows.first().at(1).toBool());
        QCOMPARE(row->value("TPAR_TAUX").toDouble(), rows.first().at(2).toDouble());
    }

    void attachedFileReadsItsOwnTable()
    {
        const Database plan = m_folder.create("plan.db", params(), {{"PLAN", true, 1.0}});
        m_folder.create("achat.db", {"TPAR", {text("TPAR_IMPUTFOU", 15)}, {}}, {{"401000"}}).close();
        const Database achat =
            plan.attachedFile(m_folder.path("achat.db"), "ACHAT", Naming::Qualified, Durability::Durable);
        const auto row = firstRow(achat, "TPAR");
        QVERIFY(row.has_value());
        QCOMPARE(row->keys(), QList<QString>{"TPAR_IMPUTFOU"});
        QCOMPARE(row->value("TPAR_IMPUTFOU").toString(), QString("401000"));
    }

    void missingTable()
    {
        const Database base = m_folder.create("plan.db", params());
        QCOMPARE(errorOf([&] { firstRow(base, "TPARA"); }), err::NoSuchTable);
    }
};

QTEST_GUILESS_MAIN(tst_firstrow)
#include "tst_firstrow.moc"
