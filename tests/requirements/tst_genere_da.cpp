// The purchase requests made of the shortages: supplier, price band, lead time and order
// date, imputation, purchase units and whole units, kits asked whole once per job, the
// late count, and a run written whole or not at all.

#include "requirements/genere_da.h"
#include "shell/vue_etat.h"
#include "stock/ouvre_stock.h"
#include "support/promptsscope.h"
#include "support/manqfixture.h"

#include <QTest>

using namespace requirements;

namespace {

// A fixed day keeps the expected dates constant: J20 is 21/06 and J40 is 11/07. Genere_DA receives
// it as the date of the run, through lance().
const QDate Aujourdhui(2026, 6, 1);
const QDate J20 = Aujourdhui.addDays(20);
const QDate J40 = Aujourdhui.addDays(40);

using Lignes = QList<fixture::Champs>;

// Builds a tariff whose unit price is 10 in the first band, 8 in the second and 6 in the third.
// The parameters are the upper limits of the first two bands; 0 stands for a limit that is not
// set.
purchase::Tarif tarif(double max1, double max2)
{
    purchase::Tarif t;
    t.reference = QStringLiteral("REF");
    t.pUnit = 10;
    t.maxTranche1 = max1;
    t.pUnit2 = 8;
    t.maxTranche2 = max2;
    t.pUnit3 = 6;
    return t;
}

} // namespace

// Price bands and purchase units are tested by direct calls on plain values. The other tests fill
// the fixture's databases, run Genere_DA and read the result back with SQL.
class tst_genere_da : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ManqFamily> m_f;
    // Records the texts that Annonce_DA shows, so that the tests can compare them.
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    fixture::ManqFamily &f() { return *m_f; }
    QString achat() const { return m_f->family().achatPath; }
    // Runs Genere_DA with 3 quantity decimals, 601000 as the account of articles that no
    // TARTI_IMPUT row matches, and Aujourdhui as the request date. With avecAchat false the
    // purchasing database is a default-constructed one, the case rien() checks.
    Resultat_DA lance(bool avecAchat = true)
    {
        return Genere_DA({m_f->stock, avecAchat ? m_f->achat : db::Database(), m_f->locale, db::Database()},
                         {3, QStringLiteral("601000"), Aujourdhui});
    }
    // The requests as "article|qty|wished|supplier|ref|price|account|job|order date|ori",
    // dates as dd/mm.
    QStringList demandes() const
    {
        QStringList out;
        // The expected lists are compared as a whole, so they must follow this order: job, then
        // article, then wished date.
        db::Query q = m_f->achat.query(
            QStringLiteral("SELECT TDEM_Codart, TDEM_Qte, TDEM_DatLivrSouh, TDEM_CodFour, TDEM_Ref, TDEM_Pun, "
                           "TDEM_Imput, TDEM_Emploi, TDEM_DatCmde, TDEM_Ori, TDEM_DatDem, TDEM_PCRem FROM %1 "
                           "ORDER BY TDEM_Emploi, TDEM_Codart, TDEM_DatLivrSouh")
                .arg(m_f->achat.table(QStringLiteral("TDEM"))));
        while (q.next()) {
            // The request date and the discount are expected to be the same in each request, so
            // they are not part of the text. A wrong value adds an entry of its own, which makes
            // the comparison fail and says why.
            if (q.value(10).toDate() != Aujourdhui || q.value(11).toLong() != 0)
                out << QStringLiteral("not asked today, or with a discount:");
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                       .arg(q.value(0).toString(), QString::number(q.value(1).toDouble()),
                            q.value(2).toDate().toString(QStringLiteral("dd/MM")), q.value(3).toString(),
                            q.value(4).toString(), QString::number(q.value(5).toDouble()), q.value(6).toString(),
                            q.value(7).toString(), q.value(8).toDate().toString(QStringLiteral("dd/MM")),
                            q.value(9).toString());
        }
        return out;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no request or shortage
    // passes from one case to the next.
    void init()
    {
        m_f = std::make_unique<fixture::ManqFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        // F1 and F2 are the known suppliers. F9, which the article VIS2 names in run(), is absent
        // on purpose.
        f().insert(achat(), QStringLiteral("TFOU"),
                   Lignes{{{"TFOU_CodFourn", "F1"}}, {{"TFOU_CodFourn", "F2"}}});
        // These codes match the beginning of an article code: ART takes X from A, and VIS takes Z
        // from V. AB123 begins with both A and AB1, and the case "purchase units, whole" expects
        // X, so the longer code does not win. KIT1, KA, NUE and L'A match none and get the default
        // account.
        f().insert(achat(), QStringLiteral("TARTI_IMPUT"),
                   Lignes{{{"TARTI_IMPUT_CODART", "A"}, {"TARTI_IMPUT_COMPTE", "X"}},
                          {{"TARTI_IMPUT_CODART", "AB1"}, {"TARTI_IMPUT_COMPTE", "Y"}},
                          {{"TARTI_IMPUT_CODART", "V"}, {"TARTI_IMPUT_COMPTE", "Z"}}});
    }
    void cleanup()
    {
        m_prompts.reset();
        m_f.reset();
    }

    void bandes_data()
    {
        QTest::addColumn<double>("max1");
        QTest::addColumn<double>("max2");
        QTest::addColumn<double>("qte");
        QTest::addColumn<double>("prix");
        // The limits are inclusive: 100 still costs 10 and 101 costs 8, then 500 costs 8 and 501
        // costs 6.
        QTest::newRow("at the first limit") << 100.0 << 500.0 << 100.0 << 10.0;
        QTest::newRow("above the first") << 100.0 << 500.0 << 101.0 << 8.0;
        QTest::newRow("at the second limit") << 100.0 << 500.0 << 500.0 << 8.0;
        QTest::newRow("above the second") << 100.0 << 500.0 << 501.0 << 6.0;
        // A limit of 0 means that there is no break, not a band that ends at 0, so 101 keeps the
        // first price. With the second limit alone, 501 still reaches the third price.
        QTest::newRow("no first break") << 0.0 << 0.0 << 101.0 << 10.0;
        QTest::newRow("a second break alone") << 0.0 << 500.0 << 501.0 << 6.0;
    }
    void bandes()
    {
        QFETCH(double, max1);
        QFETCH(double, max2);
        QFETCH(double, qte);
        QFETCH(double, prix);
        // The last argument is the price to fall back on. It differs from the three prices of the
        // tariff, so a result of 3.5 would show that the tariff was passed over.
        QCOMPARE(P_Control_Tarif(tarif(max1, max2), qte, 3.5), (Prix_DA{QStringLiteral("REF"), prix}));
    }
    void sansTarif()
    {
        // Without a tariff the fallback price is kept and the reference stays empty.
        QCOMPARE(P_Control_Tarif(std::nullopt, 7, 3.5), (Prix_DA{QString(), 3.5}));
    }

    void unites_data()
    {
        QTest::addColumn<QString>("libAchat");
        QTest::addColumn<db::Value>("coef");
        QTest::addColumn<double>("qteStock");
        QTest::addColumn<bool>("entiers");
        QTest::addColumn<double>("attendu");
        // 10 stock units in boxes of 4 make 2.5 boxes. Whole units go to the nearest number with
        // halves up: 2.5 gives 3, 2.4 gives 2 and 0.3 gives 0.
        QTest::newRow("boxes of 4") << "BTE" << db::Value(4.0) << 10.0 << false << 2.5;
        QTest::newRow("whole: halves up") << "BTE" << db::Value(4.0) << 10.0 << true << 3.0;
        QTest::newRow("whole: down") << "U" << db::Value() << 2.4 << true << 2.0;
        QTest::newRow("whole: to nothing") << "U" << db::Value() << 0.3 << true << 0.0;
        // A coefficient of 0 prevents the division and also skips the rounding to the decimals, so
        // 1.23456 comes back unchanged. When the purchase unit is the stock unit, the coefficient
        // 4 is ignored but the rounding still applies: 1.23456 becomes 1.235.
        QTest::newRow("coefficient 0: not divided") << "BTE" << db::Value(0.0) << 7.0 << false << 7.0;
        QTest::newRow("coefficient 0: not rounded either") << "BTE" << db::Value(0.0) << 1.23456 << false << 1.23456;
        QTest::newRow("the stock unit: rounded all the same") << "U" << db::Value(4.0) << 1.23456 << false << 1.235;
        QTest::newRow("no coefficient") << "BTE" << db::Value() << 7.0 << false << 7.0;
        QTest::newRow("the stock unit") << "U" << db::Value(4.0) << 7.0 << false << 7.0;
        QTest::newRow("rounded to the decimals") << "BTE" << db::Value(3.0) << 1.0 << false << 0.333;
    }
    void unites()
    {
        QFETCH(QString, libAchat);
        QFETCH(db::Value, coef);
        QFETCH(double, qteStock);
        QFETCH(bool, entiers);
        // Three steps in order: the divisor is chosen from the purchase unit, its coefficient and
        // the stock unit U; the quantity is divided and rounded to 3 decimals; the result is then
        // made whole if asked.
        const double c = Coef_Achat_DA(libAchat, coef, QStringLiteral("U"));
        QTEST(Unites_Entieres_DA(Quantite_Achat_DA(qteStock, c, 3), entiers), "attendu");
    }

    // A run over shortage rows: the requests written and the counters.
    void run_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<int>("retards");
        QTest::addColumn<int>("kits");
        // Shortages of one article, date and job are summed: 1 + 2 gives the 3 of 21/06, while the
        // 4 of 11/07 stay apart. The order date is the wished date less the tariff's 10 days:
        // 21/06 gives 11/06, and 11/07 gives 01/07.
        QTest::newRow("two dates, one job") << "dates"
            << QStringList{"ART|3|21/06|F1|R1|10|X|A0001|11/06|P", "ART|4|11/07|F1|R1|10|X|A0001|01/07|P"} << 0 << 0;
        QTest::newRow("one date, two jobs") << "jobs"
            << QStringList{"ART|3|21/06|F1|R1|10|X|A0001|11/06|P", "ART|2|21/06|F1|R1|10|X|A0002|11/06|P"} << 0 << 0;
        QTest::newRow("a group summing to 0") << "zero" << QStringList{} << 0 << 0;
        QTest::newRow("price band of the quantity") << "bande"
            << QStringList{"ART|150|21/06|F1|R1|8|X|A0001|11/06|P"} << 0 << 0;
        // 21/06 less the article's own 30 days is 22/05, before the run date of 01/06. The request
        // counts as late but is still written, with that past order date.
        QTest::newRow("no tariff: own lead time, average price; late") << "sans tarif"
            << QStringList{"VIS|5|21/06|F2||2.5|Z|A0001|22/05|P"} << 1 << 0;
        // F9 is not in TFOU, so the request has no supplier and its price is 0 instead of the
        // average price 2.5. The article's lead time of 5 days still applies: 21/06 gives 16/06.
        QTest::newRow("supplier unknown: none, price 0") << "inconnu"
            << QStringList{"VIS2|5|21/06|||0|Z|A0001|16/06|P"} << 0 << 0;
        QTest::newRow("unknown article: no request") << "absent" << QStringList{} << 0 << 0;
        // The tariff with an empty supplier code gives the reference R0 and a lead time of 5 days,
        // not the article's 30. The price expected is the first one, 7, although 200 is above the
        // first limit of 100.
        QTest::newRow("no supplier, a tariff without one: its price and lead time") << "sans fournisseur"
            << QStringList{"NUE|200|21/06||R0|7|601000|A0001|16/06|P"} << 0 << 0;
        QTest::newRow("purchase units, whole") << "unites"
            << QStringList{"AB123|3|21/06|||0|X|A0001|21/06|P"} << 0 << 0;
        // The 4 KA make 4 / 2 = 2 kits and the 3 KB make 3 / 3 = 1. One request serves both
        // components, so it takes the larger number, 2, and not their sum, with the earlier date.
        // The kit counter is 2 because two component shortages were turned into kits.
        QTest::newRow("kit: its components asked as kits") << "kit"
            << QStringList{"KIT1|2|21/06|F1||4|601000|A0001|21/06|P"} << 0 << 2;
        // KA is not of sub-type KIT here and keeps its own request for 4. KB alone then asks for 3
        // / 3 = 1 kit, at its own date, 11/07.
        QTest::newRow("kit: a component of another kind asked itself") << "kit partiel"
            << QStringList{"KA|4|21/06|||0|601000|A0001|21/06|P", "KIT1|1|11/07|F1||4|601000|A0001|11/07|P"} << 0 << 1;
        // The kits of one component add up over its dates: 4 / 2 + 2 / 2 = 3. KB needs 1, and the
        // larger number, 3, is asked at the earliest date.
        QTest::newRow("kit: one component on two dates") << "kit dates"
            << QStringList{"KIT1|3|21/06|F1||4|601000|A0001|21/06|P"} << 0 << 3;
        QTest::newRow("kit: one request per job") << "kit jobs"
            << QStringList{"KIT1|2|21/06|F1||4|601000|A0001|21/06|P", "KIT1|1|21/06|F1||4|601000|A0002|21/06|P"} << 0 << 2;
        // An apostrophe pasted unescaped into an SQL string would end it early and break the
        // query.
        QTest::newRow("quote in a code") << "quote" << QStringList{"L'A|1|21/06|||0|601000|A0001|21/06|P"} << 0 << 0;
    }
    void run()
    {
        QFETCH(QString, cas);
        // The articles, tariffs and links are the same in each case, apart from KA's sub-type; the
        // shortages below make the difference. The 99 days here would show up in the order dates
        // if the tariff's 10 days did not take precedence.
        f().article("ART", 0, {{"TARTI_FOURN", "F1"}, {"TARTI_DL", 99}});
        f().insert(achat(), QStringLiteral("TTRF"),
                   fixture::Champs{{"TTRF_CODART", "ART"}, {"TTRF_CODFOURN", "F1"}, {"TTRF_Reffourn", "R1"},
                                   {"TTRF_PUNIT", 10.0}, {"TTRF_DELAI", 10}, {"TTRF_maxtranche1", 100.0},
                                   {"TTRF_PUnit2", 8.0}, {"TTRF_maxtranche2", 500.0}, {"TTRF_PUnit3", 6.0}});
        f().article("VIS", 0, {{"TARTI_FOURN", "F2"}, {"TARTI_DL", 30}, {"TARTI_PMP", 2.5}});
        f().article("VIS2", 0, {{"TARTI_FOURN", "F9"}, {"TARTI_DL", 5}, {"TARTI_PMP", 2.5}});
        f().article("AB123", 0, {{"TARTI_UNACH_LIB", "BTE"}, {"TARTI_UNACH_COEF", 4.0}, {"TARTI_QteENT", true}});
        f().article("L'A", 0);
        f().article("NUE", 0, {{"TARTI_DL", 30}, {"TARTI_PMP", 2.5}});
        f().insert(achat(), QStringLiteral("TTRF"),
                   fixture::Champs{{"TTRF_CODART", "NUE"}, {"TTRF_CODFOURN", ""}, {"TTRF_Reffourn", "R0"},
                                   {"TTRF_PUNIT", 7.0}, {"TTRF_DELAI", 5}, {"TTRF_maxtranche1", 100.0},
                                   {"TTRF_PUnit2", 6.0}});
        // A kit of 2 KA and 3 KB.
        f().article("KIT1", 0, {{"TARTI_SOUS_TYPE", "KIT"}, {"TARTI_FOURN", "F1"}, {"TARTI_PMP", 4.0}});
        f().article("KA", 0, {{"TARTI_SOUS_TYPE", cas == "kit partiel" ? "STD" : "KIT"}});
        f().article("KB", 0, {{"TARTI_SOUS_TYPE", "KIT"}});
        // The last argument is the quantity in one kit. It is the divisor that turns a component
        // shortage into kits.
        f().lien("KIT1", "KA", 2);
        f().lien("KIT1", "KB", 3);

        if (cas == "dates") {
            f().manque("ART", J20, "A0001", 1);
            f().manque("ART", J20, "A0001", 2);
            f().manque("ART", J40, "A0001", 4);
        } else if (cas == "jobs") {
            f().manque("ART", J20, "A0001", 3);
            f().manque("ART", J20, "A0002", 2);
        } else if (cas == "zero") {
            f().manque("ART", J20, "A0001", 0);
        } else if (cas == "bande") {
            f().manque("ART", J20, "A0001", 150);
        } else if (cas == "sans tarif") {
            f().manque("VIS", J20, "A0001", 5);
        } else if (cas == "inconnu") {
            f().manque("VIS2", J20, "A0001", 5);
        } else if (cas == "sans fournisseur") {
            f().manque("NUE", J20, "A0001", 200);
        } else if (cas == "absent") {
            f().manque("NULLE", J20, "A0001", 5);
        } else if (cas == "unites") {
            f().manque("AB123", J20, "A0001", 10);
        } else if (cas == "kit" || cas == "kit partiel") {
            f().manque("KA", J20, "A0001", 4);
            f().manque("KB", J40, "A0001", 3);
        } else if (cas == "kit dates") {
            // The later date is inserted first, so keeping the first date met would give 11/07
            // instead of 21/06.
            f().manque("KA", J40, "A0001", 4);
            f().manque("KA", J20, "A0001", 2);
            f().manque("KB", J40, "A0001", 3);
        } else if (cas == "kit jobs") {
            f().manque("KA", J20, "A0001", 4);
            f().manque("KB", J20, "A0002", 3);
        } else if (cas == "quote") {
            f().manque("L'A", J20, "A0001", 1);
        }

        const Resultat_DA r = lance();
        QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
        QFETCH(QStringList, attendu);
        QCOMPARE(demandes(), attendu);
        QCOMPARE(r.nombre, attendu.size());
        QTEST(r.retards, "retards");
        QTEST(r.kits, "kits");
    }

    // The kit table keeps one row per component and job: the kits summed, the earliest date.
    void tableKits()
    {
        f().article("KIT1", 0, {{"TARTI_SOUS_TYPE", "KIT"}});
        f().article("KA", 0, {{"TARTI_SOUS_TYPE", "KIT"}});
        f().lien("KIT1", "KA", 2);
        // 4 / 2 + 2 / 2 gives 3. The row must hold that number of kits, not the 6 components
        // missing, and the date J20 although J40 comes first.
        f().manque("KA", J40, "A0001", 4);
        f().manque("KA", J20, "A0001", 2);
        QCOMPARE(lance().nombre, 1);
        db::Query q = f().locale.query(QStringLiteral("SELECT TMAT_CODFILS, TMAT_NUMAFF, TMAT_CODART, TMAT_Date, TMAT_QTE FROM %1")
                                           .arg(f().locale.table(QStringLiteral("TMP_KIT"))));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("KA"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("KIT1"));
        QCOMPARE(q.value(3).toDate(), J20);
        QCOMPARE(q.value(4).toDouble(), 3.0);
        QVERIFY(!q.next());
    }

    // The warning names the late requests.
    void retard()
    {
        // With 30 days of lead time, the need of 21/06 had to be ordered on 22/05 and is late. The
        // need of 11/07 can wait until 11/06 and is not.
        f().article("VIS", 0, {{"TARTI_DL", 30}});
        f().manque("VIS", J20, "A0001", 5);
        f().manque("VIS", J40, "A0001", 5);
        const Resultat_DA r = lance();
        QCOMPARE(r.retards, 1);
        Annonce_DA(r);
        QCOMPARE(m_prompts->prompts->texts(),
                 QStringList{"ATTENTION : 1 articles posent des problèmes de délai d'approvisionnement (voir D.A.)"});
    }

    // The parameters as the program holds them: its quantity decimals and default account.
    void programme()
    {
        shell::EtatParametres parametres;
        parametres.Par_ImputFou = QStringLiteral("607");
        stock::ParametresStock parStock;
        // With no decimals, 10 / 3 = 3.333 is rounded to 3, even though the article is not marked
        // as bought whole.
        parStock.Par_NbrDec = 0;
        f().article("BTE", 0, {{"TARTI_UNACH_LIB", "BTE"}, {"TARTI_UNACH_COEF", 3.0}});
        f().manque("BTE", J20, "A0001", 10);
        // The account shows as 607 because BTE begins with none of the TARTI_IMPUT codes. The
        // request date is the real current day, unlike in lance(), so whether the request is late
        // depends on when the test runs; that count is not checked.
        const Resultat_DA r = Genere_DA({f().stock, f().achat, f().locale, db::Database()}, Parametres_DA_Programme(parametres, parStock));
        QCOMPARE(r.nombre, 1);
        db::Query q = f().achat.query(QStringLiteral("SELECT TDEM_Qte, TDEM_Imput, TDEM_DatDem FROM %1")
                                          .arg(f().achat.table(QStringLiteral("TDEM"))));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 3.0);
        QCOMPARE(q.value(1).toString(), QStringLiteral("607"));
        QCOMPARE(q.value(2).toDate(), QDate::currentDate());
    }

    // Without purchasing, or without shortages, nothing is written and nothing told.
    void rien_data()
    {
        QTest::addColumn<bool>("avecAchat");
        QTest::addColumn<bool>("manques");
        QTest::newRow("no purchasing file") << false << true;
        QTest::newRow("no shortage") << true << false;
    }
    void rien()
    {
        QFETCH(bool, avecAchat);
        QFETCH(bool, manques);
        f().article("ART", 0);
        if (manques)
            f().manque("ART", J20, "A0001", 1);
        const Resultat_DA r = lance(avecAchat);
        QCOMPARE(r.nombre, 0);
        QVERIFY(r.erreur.isEmpty());
        // Counted in the fixture's own purchasing database, which exists even when the run was not
        // given it.
        QCOMPARE(f().compte(f().achat, QStringLiteral("TDEM")), 0);
        Annonce_DA(r);
        QVERIFY(m_prompts->prompts->texts().isEmpty());
    }

    // A request that cannot be written undoes the run: none written, none counted, told.
    void echec()
    {
        f().article("ART", 0);
        f().article("BAD", 0);
        f().article("KIT1", 0, {{"TARTI_SOUS_TYPE", "KIT"}});
        f().article("KA", 0, {{"TARTI_SOUS_TYPE", "KIT"}});
        f().lien("KIT1", "KA", 1);
        // A row left by an earlier run. KA makes this run use the kit table too, so finding OLD
        // again shows that the local database is restored along with the purchasing one.
        f().locale.execute(QStringLiteral("INSERT INTO %1 (TMAT_CODFILS, TMAT_NUMAFF) VALUES ('OLD', 'A0009')")
                               .arg(f().locale.table(QStringLiteral("TMP_KIT"))));
        // RAISE(ABORT) undoes the refused INSERT but leaves the transaction open. A request for
        // ART written before it disappears only if the run itself rolls back.
        f().execute(achat(), QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON TDEM WHEN NEW.TDEM_Codart = 'BAD' "
                                            "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
        f().manque("ART", J20, "A0001", 1);
        f().manque("BAD", J20, "A0001", 1);
        f().manque("KA", J20, "A0001", 1);
        const Resultat_DA r = lance();
        QCOMPARE(r.nombre, 0);
        QVERIFY(!r.erreur.isEmpty());
        QCOMPARE(f().compte(f().achat, QStringLiteral("TDEM")), 0);
        QCOMPARE(f().locale.scalar(QStringLiteral("SELECT TMAT_CODFILS FROM %1").arg(f().locale.table(QStringLiteral("TMP_KIT")))).toString(),
                 QStringLiteral("OLD"));
        Annonce_DA(r);
        // value(0) gives an empty string when nothing was shown, so a missing message fails the
        // check instead of reading past the end of the list.
        QVERIFY(m_prompts->prompts->texts().value(0).startsWith("(Création des demandes d'achat): "));
    }
};

// The test runs on a QCoreApplication, without a graphical interface, so the messages must go
// through the recorded prompts and not through real windows.
QTEST_GUILESS_MAIN(tst_genere_da)
#include "tst_genere_da.moc"
