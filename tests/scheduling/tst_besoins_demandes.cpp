// The needs of the plan already requested: kept in the planning data base, each once,
// whatever becomes of the load; a file made before them is read as holding none and gains
// their table at its first request only.

#include "scheduling/besoins_demandes.h"
#include "scheduling/charge_planifiee.h"
#include "scheduling/efface_planif.h"
#include "platform/dbschema.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

class tst_besoins_demandes : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;

    qint64 lignes() const { return m_plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA_DA")).toLong(); }
    static QSet<QString> cles(const db::Database &plan)
    {
        QSet<QString> out;
        for (const Besoin_Demande &b : Besoins_Demandes(plan))
            out.insert(Cle_Besoin(b));
        return out;
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
    }
    void cleanup()
    {
        m_plan = {};
        m_famille.reset();
    }

    void fichierSansDemandes()
    {
        QVERIFY(Besoins_Demandes(m_plan).isEmpty());
        Oublie_Besoins_Demandes(m_plan);
        Vide_Charge(m_plan);
        Marque_Besoins_Demandes(m_plan, {});
        QVERIFY(!m_plan.hasTable(QStringLiteral("TPLA_DA"))); // nothing requested: the file is left as it was
    }

    // A mark is its article, need date, job and plan line; codes and jobs compare without case.
    void unBesoinUneFois_data()
    {
        QTest::addColumn<QString>("codArt");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("numAff");
        QTest::addColumn<qint64>("ligne");
        QTest::addColumn<bool>("deja");
        const QDate jour(2026, 5, 4);
        QTest::newRow("the same") << "MP1" << jour << "STOCK" << qint64(7) << true;
        QTest::newRow("other case") << "mp1" << jour << "stock" << qint64(7) << true;
        QTest::newRow("other date") << "MP1" << jour.addDays(1) << "STOCK" << qint64(7) << false;
        QTest::newRow("other job") << "MP1" << jour << "A0001" << qint64(7) << false;
        QTest::newRow("other article") << "MP2" << jour << "STOCK" << qint64(7) << false;
        QTest::newRow("other plan line") << "MP1" << jour << "STOCK" << qint64(8) << false;
        QTest::newRow("no plan line known") << "MP1" << jour << "STOCK" << qint64(0) << false;
    }
    void unBesoinUneFois()
    {
        QFETCH(QString, codArt);
        QFETCH(QDate, date);
        QFETCH(QString, numAff);
        QFETCH(qint64, ligne);
        QFETCH(bool, deja);
        const Besoin_Demande premier{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK"), 7};
        Marque_Besoins_Demandes(m_plan, {premier, premier});
        QCOMPARE(lignes(), 1);
        const Besoin_Demande autre{codArt, date, numAff, ligne};
        QCOMPARE(cles(m_plan).contains(Cle_Besoin(autre)), deja);
        Marque_Besoins_Demandes(m_plan, {autre});
        QCOMPARE(lignes(), deja ? 1 : 2);
        // Another station reads them from the file.
        const db::Database ailleurs = m_famille->open(m_famille->family().planPath);
        QCOMPARE(Besoins_Demandes(ailleurs).size(), deja ? 1 : 2);
    }

    // Marked in the caller's unit of work: undone with it.
    void marqueAnnuleeAvecSonUnite()
    {
        {
            db::Transaction unite(m_plan);
            Marque_Besoins_Demandes(m_plan, {{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK")}});
        }
        QVERIFY(Besoins_Demandes(m_plan).isEmpty());
    }

    // The requests outlive the load: a need scheduled again, or left unscheduled, is still
    // requested, and is not requested a second time.
    void gardesAvecLaCharge_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("load emptied") << "vide";
        QTest::newRow("schedule cleared") << "efface";
        QTest::newRow("dependent lines cleared") << "induits";
    }
    void gardesAvecLaCharge()
    {
        QFETCH(QString, commande);
        const Besoin_Demande besoin{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK")};
        Marque_Besoins_Demandes(m_plan, {besoin});
        if (commande == QLatin1String("vide"))
            Vide_Charge(m_plan);
        else if (commande == QLatin1String("efface"))
            QCOMPARE(Annule_Simu(m_plan), QString());
        else
            QCOMPARE(Efface_Induits(m_plan, true), QString());
        QVERIFY(cles(m_plan).contains(Cle_Besoin(besoin)));
        QCOMPARE(lignes(), 1);
    }

    // Which mark stands for which need of the shortages. Needs and marks as
    // "article|day of May|job|plan line"; the lines still in the plan.
    void rapproche_data()
    {
        QTest::addColumn<QStringList>("besoins");
        QTest::addColumn<QStringList>("marques");
        QTest::addColumn<QList<qint64>>("presentes");
        QTest::addColumn<QList<qsizetype>>("attendu");
        QTest::newRow("its line moved") << QStringList{"C|10|A|7"} << QStringList{"C|5|A|7"} << QList<qint64>{7}
                                        << QList<qsizetype>{0};
        QTest::newRow("other case") << QStringList{"c|10|a|7"} << QStringList{"C|5|A|7"} << QList<qint64>{7}
                                    << QList<qsizetype>{0};
        QTest::newRow("another job") << QStringList{"C|5|B|7"} << QStringList{"C|5|A|7"} << QList<qint64>{7}
                                     << QList<qsizetype>{-1};
        QTest::newRow("another line, the same date") << QStringList{"C|5|A|8"} << QStringList{"C|5|A|7"}
                                                     << QList<qint64>{7, 8} << QList<qsizetype>{-1};
        QTest::newRow("its line gone, the same date") << QStringList{"C|5|A|8"} << QStringList{"C|5|A|7"}
                                                      << QList<qint64>{8} << QList<qsizetype>{0};
        QTest::newRow("its line gone, another date") << QStringList{"C|10|A|8"} << QStringList{"C|5|A|7"}
                                                     << QList<qint64>{8} << QList<qsizetype>{-1};
        QTest::newRow("a mark of no line") << QStringList{"C|5|A|8"} << QStringList{"C|5|A|0"} << QList<qint64>{8}
                                           << QList<qsizetype>{0};
        QTest::newRow("a mark of no line, every line of its date")
            << QStringList{"C|5|A|8", "C|5|A|9", "C|6|A|10"} << QStringList{"C|5|A|0"} << QList<qint64>{8, 9, 10}
            << QList<qsizetype>{0, 0, -1};
        QTest::newRow("a need of no line") << QStringList{"C|5|A|0"} << QStringList{"C|5|A|7"} << QList<qint64>{7}
                                           << QList<qsizetype>{0};
        QTest::newRow("one mark for one need") << QStringList{"C|5|A|8", "C|5|A|9"} << QStringList{"C|5|A|7"}
                                               << QList<qint64>{8, 9} << QList<qsizetype>{0, -1};
        QTest::newRow("its own line first") << QStringList{"C|5|A|8", "C|10|A|7"} << QStringList{"C|5|A|7"}
                                            << QList<qint64>{7, 8} << QList<qsizetype>{-1, 0};
        QTest::newRow("two marks") << QStringList{"C|12|A|9", "C|10|A|7"} << QStringList{"C|5|A|7", "C|6|A|9"}
                                   << QList<qint64>{7, 9} << QList<qsizetype>{1, 0};
    }
    void rapproche()
    {
        QFETCH(QStringList, besoins);
        QFETCH(QStringList, marques);
        QFETCH(QList<qint64>, presentes);
        const auto lus = [](const QStringList &textes) {
            QList<Besoin_Demande> out;
            for (const QString &t : textes) {
                const QStringList c = t.split(u'|');
                out.append({c[0], QDate(2026, 5, c[1].toInt()), c[2], c[3].toLongLong()});
            }
            return out;
        };
        QList<qint64> demandees;
        const QList<qsizetype> r = Rapproche_Besoins(lus(besoins), lus(marques), [&](qint64 ligne) {
            demandees.append(ligne);
            return presentes.contains(ligne);
        });
        QTEST(r, "attendu");
        QVERIFY(!demandees.contains(0)); // no plan line is 0
    }

    // The marks whose requests no longer stand are forgotten, the others kept; a mark is
    // moved to the line that now carries its need.
    void oublieEtRattache()
    {
        const Besoin_Demande a{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK"), 7};
        const Besoin_Demande b{QStringLiteral("MP1"), QDate(2026, 5, 9), QStringLiteral("STOCK"), 8};
        Marque_Besoins_Demandes(m_plan, {a, b});
        db::Transaction unite(m_plan);
        Oublie_Besoins_Demandes(m_plan, {a});
        Rattache_Besoin_Demande(m_plan, b, 9);
        unite.commit();
        QCOMPARE(Besoins_Demandes(m_plan), (QList<Besoin_Demande>{{b.codArt, b.date, b.numAff, 9}}));
    }

    // A file marked before the plan line was kept: its marks know none, and it gains the
    // field at its next request.
    void tableDAvant()
    {
        m_plan.createTable({QStringLiteral("TPLA_DA"),
                            {db::text(QStringLiteral("TPLA_DA_CODART"), 20), db::date(QStringLiteral("TPLA_DA_DATE")),
                             db::text(QStringLiteral("TPLA_DA_NUMAFF"), 5)},
                            {}});
        m_plan.execute(QStringLiteral("INSERT INTO TPLA_DA VALUES ('MP1', ?, 'STOCK')"), {QDate(2026, 5, 4)});
        const Besoin_Demande ancien{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK"), 0};
        QCOMPARE(Besoins_Demandes(m_plan), QList<Besoin_Demande>{ancien});
        const Besoin_Demande nouveau{QStringLiteral("MP2"), QDate(2026, 5, 4), QStringLiteral("STOCK"), 7};
        Marque_Besoins_Demandes(m_plan, {nouveau});
        QCOMPARE(Besoins_Demandes(m_plan), (QList<Besoin_Demande>{ancien, nouveau}));
    }
};

QTEST_MAIN(tst_besoins_demandes)
#include "tst_besoins_demandes.moc"
