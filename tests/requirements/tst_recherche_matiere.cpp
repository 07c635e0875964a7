// The material search on orders: the allocation of the physical stock to the orders in
// order of planned start and of each supply to the orders starting on or after its date
// (the worked example and its edges), then the work table of a small family: closed
// orders, lines issued beyond their need, unknown articles, the critical option and the
// typed code.

#include "requirements/recherche_matiere.h"
#include "purchase/commandes_achat.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace requirements;

namespace {

// Day n of the compact notations is this date plus n - 1, so "5" means 5 March.
const QDate Mars(2024, 3, 1);

// "start:remaining" per row ("-" for no start), supplies "day:quantity".
QList<Ligne_Rechof> Rangees(const QStringList &rangees, double stock)
{
    // "-:4" gives a Null start with 4 remaining, and "5:6" a start on 5 March with 6 remaining.
    // Each row carries the article's full stock, not a share of it, because the sharing out is
    // what the tests exercise.
    QList<Ligne_Rechof> lignes;
    for (const QString &r : rangees) {
        Ligne_Rechof l;
        const QString debut = r.section(u':', 0, 0);
        l.debPrev = debut == u"-" ? db::Value() : db::Value(Mars.addDays(debut.toInt() - 1));
        l.reste = r.section(u':', 1, 1).toDouble();
        l.qtePhys = stock;
        lignes << l;
    }
    return lignes;
}

QList<Appro_Rechof> Appros(const QStringList &appros)
{
    QList<Appro_Rechof> out;
    for (const QString &a : appros) {
        const QString jour = a.section(u':', 0, 0);
        // A missing date becomes an invalid QDate here, whereas a missing start in Rangees is a
        // Null value.
        out.append({jour == u"-" ? QDate() : Mars.addDays(jour.toInt() - 1), a.section(u':', 1, 1).toDouble()});
    }
    return out;
}

} // namespace

// Two kinds of test live here. The first feed hand-built rows straight to the allocation, unit
// coefficient and supply functions; the others run Prepa_TMP on real files. Qt Test calls init and
// cleanup around each test function and each data row, so every case starts from a new family and
// an empty set of handles, and avecAchats can add purchases without touching the other cases.
class tst_recherche_matiere : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // init fills the plan, stock and work handles; the purchase handle stays default except in
    // avecAchats, which is why the other searches expect 0 on order.
    Bases_Rechof m_bases;

    QString plan() const { return m_famille->family().planPath; }
    // Only the number, planned start and closing state vary, since those decide whether an order
    // is kept and where it ranks.
    void ordre(const QString &num, const db::Value &debut, const QString &etat)
    {
        m_famille->insert(plan(), QStringLiteral("TOFA"),
                          fixture::Champs{{"TOFA_NumOF", num}, {"TOFA_Date", Mars}, {"TOFA_DebPrev", debut},
                                          {"TOFA_IMPUT", "A0042-1"}, {"TOFA_EtatCloture", etat},
                                          {"TOFA_CodArt", "P100"}});
    }
    // Several calls may name the same order and article under different posts; the search is
    // expected to add them up into one row.
    void matiere(const QString &num, const QString &article, const QString &poste, double qte, double sortie)
    {
        m_famille->insert(plan(), QStringLiteral("TOFA_MAT"),
                          fixture::Champs{{"TOFA_MAT_NUMOF", num}, {"TOFA_MAT_CODART", article},
                                          {"TOFA_MAT_POSTE", poste}, {"TOFA_MAT_QTE", qte},
                                          {"TOFA_MAT_QTEOUT", sortie}});
    }
    // article|order|start|needed|issued|remaining|shortage|net|on order|value needed|value issued
    static QStringList vues(const QList<Ligne_Rechof> &lignes)
    {
        QStringList out;
        for (const Ligne_Rechof &l : lignes)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                       .arg(l.codArt, l.numOF,
                            l.debPrev.isNull() ? QStringLiteral("-") : l.debPrev.toDate().toString(QStringLiteral("dd")))
                       .arg(l.qteTheo)
                       .arg(l.qteOut)
                       .arg(l.reste)
                       .arg(l.manque)
                       .arg(l.manqueNet)
                       .arg(l.encCde)
                       .arg(l.valTheo)
                       .arg(l.valQOut);
        return out;
    }

private slots:
    void repartition_data()
    {
        QTest::addColumn<QStringList>("rangees");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QStringList>("appros");
        QTest::addColumn<double>("coef");
        QTest::addColumn<QString>("attendu"); // shortage/net per row, then the open quantity
        const QStringList exemple = {"-:4", "5:6", "12:8"};
        // The stock of 10 covers 4, then 6, and leaves nothing for the 8. The supply of 5 due on
        // day 10 comes before the start on day 12, so the net shortage is 8 - 5 = 3.
        QTest::newRow("the worked example") << exemple << 10.0 << QStringList{"10:5"} << 1.0 << "0/0 0/0 8/3 | 5";
        QTest::newRow("no supply") << exemple << 10.0 << QStringList{} << 1.0 << "0/0 0/0 8/8 | 0";
        // A supply that comes too late still counts in the open quantity, here 5, though it lowers
        // no net shortage.
        QTest::newRow("a supply due after every start") << exemple << 10.0 << QStringList{"13:5"} << 1.0
                                                        << "0/0 0/0 8/8 | 5";
        QTest::newRow("a supply without date serves no order") << exemple << 10.0 << QStringList{"-:5"} << 1.0
                                                               << "0/0 0/0 8/8 | 5";
        // The row without a start gets nothing from the supply and stays at 4/4. The 2 units go to
        // the start on day 5, giving 6 - 2 = 4, and none is left for day 12.
        QTest::newRow("a supply on the start day serves it") << exemple << 0.0 << QStringList{"5:2"} << 1.0
                                                             << "4/4 6/4 8/8 | 2";
        // Only 8 of the 20 are used, yet the open quantity stays at 20: it is the total on order,
        // not what is left after allocation.
        QTest::newRow("more than every shortage") << exemple << 10.0 << QStringList{"1:20"} << 1.0 << "0/0 0/0 8/0 | 20";
        // The 3 due on day 1 bring the second row from 6 to 3. The 7 due on day 6 are too late for
        // it and bring the third from 8 to 1.
        QTest::newRow("two supplies in date order") << exemple << 0.0 << QStringList{"1:3", "6:7"} << 1.0
                                                    << "4/4 6/3 8/1 | 10";
        // Supplies are in purchase units: 3 times the coefficient 2 makes 6 stock units, so the
        // net shortage is 8 - 6 = 2 and the open quantity reads 6.
        QTest::newRow("purchase units") << exemple << 10.0 << QStringList{"10:3"} << 2.0 << "0/0 0/0 8/2 | 6";
        // A partly covered row takes all that is left: 8 - 5 = 3 short, then the next row lacks
        // its whole 5.
        QTest::newRow("stock short of the first") << QStringList{"2:8", "3:5"} << 5.0 << QStringList{} << 1.0
                                                  << "3/3 5/5 | 0";
        // A stock below zero counts as zero. The first shortage is 8, not 12, so no row is ever
        // short by more than it needs.
        QTest::newRow("negative stock") << QStringList{"2:8", "3:5"} << -4.0 << QStringList{} << 1.0 << "8/8 5/5 | 0";
    }
    void repartition()
    {
        QFETCH(QStringList, rangees);
        QFETCH(double, stock);
        QFETCH(QStringList, appros);
        QFETCH(double, coef);
        QFETCH(QString, attendu);
        QList<Ligne_Rechof> lignes = Rangees(rangees, stock);
        // The rows are changed in place, so the same list is read back below.
        Repartit_Article(lignes, Appros(appros), coef, 3);
        QStringList vu;
        for (const Ligne_Rechof &l : std::as_const(lignes)) {
            vu << QStringLiteral("%1/%2").arg(l.manque).arg(l.manqueNet);
            // The open quantity belongs to the article and has to be repeated identically on each
            // of its rows.
            QCOMPARE(l.encCde, lignes.first().encCde);
            QVERIFY(l.manqueNet <= l.manque);
        }
        QCOMPARE(vu.join(u' ') + QStringLiteral(" | ") + QString::number(lignes.first().encCde), attendu);
    }

    void arrondi()
    {
        // Shows that the need is rounded before the stock is taken off: 1.23456 becomes 1.235, and
        // 1.235 - 1.0001 rounds to 0.235. Subtracting first would give 0.23446, hence 0.234.
        QList<Ligne_Rechof> lignes = Rangees({"2:1.23456"}, 1.0001);
        Repartit_Article(lignes, {}, 1.0, 3);
        QCOMPARE(lignes.first().reste, 1.235);
        QCOMPARE(lignes.first().manque, 0.235);
    }

    void coefficient_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("achat");
        QTest::addColumn<db::Value>("coef");
        QTest::addColumn<double>("attendu");
        QTest::newRow("another unit") << "U" << "BTE" << db::Value(12.0) << 12.0;
        QTest::newRow("the same unit") << "U" << "U" << db::Value(12.0) << 1.0;
        QTest::newRow("no purchase unit") << "U" << "" << db::Value(12.0) << 1.0;
        QTest::newRow("no coefficient") << "U" << "BTE" << db::Value() << 1.0;
        // A stored 0 is kept as it is; only a Null falls back to 1.
        QTest::newRow("a coefficient of 0") << "U" << "BTE" << db::Value(0.0) << 0.0;
    }
    void coefficient()
    {
        QFETCH(QString, stock);
        QFETCH(QString, achat);
        QFETCH(db::Value, coef);
        QFETCH(double, attendu);
        QCOMPARE(Coef_Rechof(stock, achat, coef).toDouble(), attendu);
    }

    void appros_data()
    {
        QTest::addColumn<QList<purchase::Ligne_Achat_Ouverte>>("lignes");
        QTest::addColumn<QStringList>("attendu"); // day:quantity in date order, "-" for no date
        using purchase::Ligne_Achat_Ouverte;
        const QDate d8 = Mars.addDays(7), d10 = Mars.addDays(9), d12 = Mars.addDays(11);
        // 10 ordered less 5 delivered leaves 5, placed on the confirmed day 10 although day 8 was
        // wished.
        Ligne_Achat_Ouverte confirmee{"C1", "R", "M1", 10, 5, d10, true, Mars, d8, {}};
        // Without a confirmed date the wished one, day 8, is used.
        Ligne_Achat_Ouverte souhaitee{"C2", "R", "M1", 4, 0, {}, true, Mars, d8, {}};
        Ligne_Achat_Ouverte livree{"C3", "R", "M1", 4, 4, d10, true, Mars, d8, {}};
        // Instalments replace the line's own remainder of 9 - 3 = 6. The first is fully delivered
        // and drops out; the second leaves 4 - 1 = 3 on day 12.
        Ligne_Achat_Ouverte echeances{"C4", "R", "M1", 9, 3, {}, true, Mars, d8,
                                      {{Mars.addDays(10), 2, 2}, {d12, 4, 1}}};
        Ligne_Achat_Ouverte sansDate{"C5", "R", "M1", 1, 0, {}, false, {}, {}, {}};
        QTest::newRow("confirmed") << QList<Ligne_Achat_Ouverte>{confirmee} << QStringList{"10:5"};
        QTest::newRow("wished") << QList<Ligne_Achat_Ouverte>{souhaitee} << QStringList{"08:4"};
        QTest::newRow("delivered") << QList<Ligne_Achat_Ouverte>{livree} << QStringList{};
        QTest::newRow("instalments") << QList<Ligne_Achat_Ouverte>{echeances} << QStringList{"12:3"};
        // The input is deliberately out of order, so the sort has to come from Appros_Rechof
        // itself.
        QTest::newRow("in date order, undated first")
            << QList<Ligne_Achat_Ouverte>{echeances, confirmee, sansDate, souhaitee}
            << QStringList{"-:1", "08:4", "10:5", "12:3"};
    }
    void appros()
    {
        QFETCH(QList<purchase::Ligne_Achat_Ouverte>, lignes);
        QFETCH(QStringList, attendu);
        QStringList vu;
        for (const Appro_Rechof &a : Appros_Rechof(lignes))
            vu << (a.date.isValid() ? a.date.toString(QStringLiteral("dd")) : QStringLiteral("-")) + u':'
                      + QString::number(a.qte);
        QCOMPARE(vu, attendu);
    }

    // Adds one purchase order to the base family. Its first line, typed "m1", must count for M1;
    // its second is settled and must not. The open quantity is therefore 5, not 12, and order
    // 000003, starting after 10 March, sees its net shortage fall from 8 to 3.
    void avecAchats()
    {
        const QString achat = m_famille->family().achatPath;
        m_famille->insert(achat, QStringLiteral("TCMD"),
                          fixture::Champs{{"TCMD_NumCmde", "C1"}, {"TCMD_DatCmde", Mars},
                                          {"TCMD_DatLivrSouh", QDate(2024, 3, 30)}});
        m_famille->insert(achat, QStringLiteral("TCMD_DETAIL"),
                          QList<fixture::Champs>{{{"TCMD_DETAIL_NumCmde", "C1"}, {"TCMD_DETAIL_CodArt", "m1"},
                                                  {"TCMD_DETAIL_Qte", 5.0}, {"TCMD_DETAIL_QteLivr", 0.0},
                                                  {"TCMD_DETAIL_DatConfirm", QDate(2024, 3, 10)},
                                                  {"TCMD_DETAIL_Solde", false}},
                                                 {{"TCMD_DETAIL_NumCmde", "C1"}, {"TCMD_DETAIL_CodArt", "M1"},
                                                  {"TCMD_DETAIL_Qte", 7.0}, {"TCMD_DETAIL_QteLivr", 0.0},
                                                  {"TCMD_DETAIL_Solde", true}}});
        m_bases.achat = m_bases.plan.attachedFile(achat, QStringLiteral("achat"), db::Naming::Qualified,
                                                  db::Durability::Durable);
        // The second search reuses the work table that the first one filled, and must give the
        // same rows. With an empty code M3 also comes back, after M1, and mid(0, 4) leaves it out.
        for (const QString &code : {QString(), QStringLiteral("M1")}) {
            const Resultat_Rechof r = Prepa_TMP(m_bases, code, false, 3);
            QCOMPARE(r.erreur, QString());
            QCOMPARE(vues(r.lignes).mid(0, 4),
                     (QStringList{"M1|000001|-|4|0|4|0|0|5|12|0", "M1|000002|05|6|0|6|0|0|5|18|0",
                                  "M1|000003|12|10|2|8|8|3|5|30|6", "M1|000005|20|1|3|0|0|0|5|3|9"}));
        }
    }

    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const demo::Family &f = m_famille->family();
        // M1 has a physical stock of 6 + 4 = 10. Its expected values come to 3 per unit, the price
        // of 2 raised by 50 percent, so a need of 4 is worth 12. M3 has no such surcharge and
        // stays at 1 per unit.
        m_famille->insert(f.stockPath, QStringLiteral("TARTI"),
                          QList<fixture::Champs>{{{"TARTI_CODART", "M1"}, {"TARTI_LIBART", "Tôle"}, {"TARTI_QTEDISP", 6.0},
                                                  {"TARTI_QTERES", 4.0}, {"TARTI_PMP", 2.0}, {"TARTI_CoefFRG", 50.0},
                                                  {"TARTI_UNST_LIB", "KG"}},
                                                 {{"TARTI_CODART", "M3"}, {"TARTI_LIBART", "Vis"}, {"TARTI_QTEDISP", 0.0},
                                                  {"TARTI_PMP", 1.0}, {"TARTI_UNST_LIB", "U"}}});
        ordre("000001", db::Value(), "");
        ordre("000002", QDate(2024, 3, 5), "");
        // State P leaves the order in the search, whereas T on the next order takes it out.
        ordre("000003", QDate(2024, 3, 12), "P");
        ordre("000004", QDate(2024, 3, 1), "T");
        ordre("000005", QDate(2024, 3, 20), "");
        matiere("000001", "M1", "", 4, 0);
        matiere("000002", "M1", "10", 4, 0);
        // With the previous line this makes a single row for order 000002, needing 4 + 2 = 6.
        matiere("000002", "M1", "20", 2, 0);
        matiere("000003", "M1", "", 10, 2);
        matiere("000004", "M1", "", 5, 0); // a closed order
        // The remainder is held at 0 rather than -2, and the row is still listed, with an issued
        // value of 3 x 3 = 9.
        matiere("000005", "M1", "", 1, 3); // issued beyond its need
        matiere("000005", "M2", "", 7, 0); // an article the stock does not know
        matiere("000005", "M3", "", 2, 0);
        matiere("000009", "M3", "", 9, 0); // an order that no longer exists

        m_bases.plan = db::Database::open(plan());
        m_bases.stock = m_bases.plan.attachedFile(f.stockPath, QStringLiteral("stock"));
        // The work base is created and closed at once, so that it is next opened only as an
        // attachment of the plan.
        db::Database::create(f.programDir + QStringLiteral("BDLOC.MDB"), db::Durability::Scratch).close();
        m_bases.locale = m_bases.plan.attachedFile(f.programDir + QStringLiteral("BDLOC.MDB"), QStringLiteral("locale"),
                                                   db::Naming::Qualified, db::Durability::Scratch);
        m_bases.plan.copyTablesTo({QStringLiteral("TMP_RECHOF")}, m_bases.locale);
    }
    void cleanup()
    {
        // The handles point at the family's files, so they are dropped before the family itself.
        m_bases = {};
        m_famille.reset();
    }

    void table_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("critiques");
        QTest::addColumn<QStringList>("attendu");
        // Rows come by article, then by start with the undated order first. The physical 10 covers
        // orders 000001 and 000002 entirely, which leaves 000003 short of its whole remaining 8.
        const QStringList m1 = {"M1|000001|-|4|0|4|0|0|0|12|0", "M1|000002|05|6|0|6|0|0|0|18|0",
                                "M1|000003|12|10|2|8|8|8|0|30|6", "M1|000005|20|1|3|0|0|0|0|3|9"};
        const QStringList m3 = {"M3|000005|20|2|0|2|2|2|0|2|0"};
        QTest::newRow("every article") << "" << false << m1 + m3;
        QTest::newRow("one article") << "M1" << false << m1;
        QTest::newRow("another letter case") << "m3" << false << m3;
        // Only the rows with a shortage remain: order 000003 for M1 and order 000005 for M3.
        QTest::newRow("critical only") << "" << true << QStringList{m1.at(2), m3.first()};
        QTest::newRow("an unknown article") << "M2" << false << QStringList{};
        // The quote must be treated as part of the code: no row and no error, rather than a broken
        // query.
        QTest::newRow("a quote") << "M1'" << false << QStringList{};
    }
    void table()
    {
        QFETCH(QString, code);
        QFETCH(bool, critiques);
        QFETCH(QStringList, attendu);
        const Resultat_Rechof r = Prepa_TMP(m_bases, code, critiques, 3);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(vues(r.lignes), attendu);
        // Reading the work table back must give the same rows in the same order as the returned
        // list, so the two cannot drift apart.
        QCOMPARE(vues(Lit_TMP_RECHOF(m_bases.locale)), attendu);
    }
};

QTEST_GUILESS_MAIN(tst_recherche_matiere)
#include "tst_recherche_matiere.moc"
