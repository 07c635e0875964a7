// The shortage computation: the gross needs of the plan lines in view, one level down
// their bills of materials valid at the planned start, netted article by article in date
// order against free stock and open purchase lines; the work table replaced.

#include "requirements/calc_manq.h"
#include "support/promptsscope.h"
#include "support/manqfixture.h"

#include <QTest>

using namespace requirements;

namespace {

// Three Mondays a week apart; a need's date is the planned start of its plan line.
const QDate J1(2026, 6, 8);
const QDate J2(2026, 6, 15);
const QDate J3(2026, 6, 22);

// Rows as "article|date|job|quantity|flag", dates as dd/mm.
QStringList texte(const QList<Manque> &manques)
{
    // QString::number keeps six significant digits, so 0.3333 - 0.1 reads 0.2333 without a binary
    // tail.
    QStringList out;
    for (const Manque &m : manques)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(m.codArt, m.date.toString(QStringLiteral("dd/MM")), m.numAff, QString::number(m.qte),
                        m.dispoDepasse ? QStringLiteral("X") : QString());
    return out;
}

Manque brut(const QString &codArt, const QDate &date, double qte, const QString &numAff = QStringLiteral("A0001"))
{
    // The flag starts false because it is for the netting to set.
    return {codArt, date, numAff, qte, false};
}

scheduling::Clause_Select article(const QString &code)
{
    // The code travels as a bound value, so a quote as in L'ART needs no escaping.
    return {QStringLiteral("WHERE TPLA_CodArt = ?"), {code}};
}

} // namespace

using Dispos = QHash<QString, Dispo_Manque>;

// Checks the computation from the inside out: first the netting, the purchase coefficient and the
// contribution of a purchase line as plain functions, then Calc_Manq through the data bases, with
// the work table read back by tmpMat(). The last tests cover what is kept and told when lines have
// no start, when nothing is selected or when a query fails, and the grouped reading.
class tst_calc_manq : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ManqFamily> m_f;
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    fixture::ManqFamily &f() { return *m_f; }
    // Without purchasing an empty Database is passed, as when that product is not configured.
    Bases_Manque bases(bool achat = true) const { return {m_f->plan, m_f->stock, achat ? m_f->achat : db::Database(), m_f->locale}; }
    QStringList tmpMat() const
    {
        QList<Manque> lignes;
        // The sort makes the result independent of the order in which rows were written.
        db::Query q = m_f->locale.query(
            QStringLiteral("SELECT TMAT_CODART, TMAT_DATE, TMAT_NUMAFF, TMAT_QTE, TMAT_DispoDepasse FROM %1 "
                           "ORDER BY TMAT_CODART, TMAT_DATE, TMAT_NUMAFF, TMAT_QTE")
                .arg(m_f->locale.table(QStringLiteral("TMP_MAT"))));
        while (q.next())
            lignes.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toDouble(),
                           q.value(4).toBool()});
        return texte(lignes);
    }

private slots:
    void init()
    {
        // A fresh family and message capture for each test and data row; cleanup lets them go in
        // the reverse order.
        m_f = std::make_unique<fixture::ManqFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_f.reset();
    }

    void nette_data()
    {
        QTest::addColumn<QList<Manque>>("bruts");
        QTest::addColumn<Dispos>("dispos");
        QTest::addColumn<QStringList>("attendu");
        // The needs come in out of date order and must be sorted. The 8 takes free stock and
        // leaves 2 + 10 = 12, the 15 is short by 3, and nothing is left for the 7.
        QTest::newRow("worked example: 10 free, 5 to come at 2 units each")
            << QList<Manque>{brut("P", J3, 7), brut("P", J1, 8), brut("P", J2, 15)} << Dispos{{"P", {10, 10}}}
            << QStringList{"P|08/06|A0001|0|", "P|15/06|A0001|3|", "P|22/06|A0001|7|"};
        // 6 - 5 leaves 1, so the second need lacks 7. It carries no flag: the flag is about an
        // article's first need.
        QTest::newRow("free stock covering the first need: no flag, later shortages")
            << QList<Manque>{brut("P", J1, 5), brut("P", J2, 8)} << Dispos{{"P", {6, 0}}}
            << QStringList{"P|08/06|A0001|0|", "P|15/06|A0001|7|"};
        // 2 + 10 covers the 5, hence quantity 0, but free stock alone does not, hence the X.
        QTest::newRow("free stock short of the first need: flagged though the orders cover it")
            << QList<Manque>{brut("P", J1, 5)} << Dispos{{"P", {2, 10}}} << QStringList{"P|08/06|A0001|0|X"};
        // Negative stock counts as none and is not added to the need: 5, not 8.
        QTest::newRow("negative stock, no orders: gross needs, first flagged")
            << QList<Manque>{brut("P", J1, 5), brut("P", J2, 1)} << Dispos{{"P", {-3, 0}}}
            << QStringList{"P|08/06|A0001|5|X", "P|15/06|A0001|1|"};
        // An article without an entry differs from one with stock 0, whose first need is flagged.
        QTest::newRow("article not in the master: gross needs, no flag")
            << QList<Manque>{brut("Q", J1, 4)} << Dispos{} << QStringList{"Q|08/06|A0001|4|"};
        // "b" and "B" share one stock of 5 in spite of the case: 4 leaves 1, then 4 - 1 = 3 is
        // short. A's need of 3 is met exactly, without a flag.
        QTest::newRow("articles apart, codes as the data base compares them")
            << QList<Manque>{brut("b", J1, 4), brut("A", J2, 3), brut("B", J2, 4)} << Dispos{{"A", {3, 0}}, {"B", {5, 0}}}
            << QStringList{"A|15/06|A0001|0|", "b|08/06|A0001|0|", "B|15/06|A0001|3|"};
        // Shortages keep their decimals, whereas the contribution of a purchase line is rounded.
        QTest::newRow("needs not rounded")
            << QList<Manque>{brut("P", J1, 0.3333)} << Dispos{{"P", {0.1, 0}}} << QStringList{"P|08/06|A0001|0.2333|X"};
    }
    void nette()
    {
        QFETCH(QList<Manque>, bruts);
        QFETCH(Dispos, dispos);
        QTEST(texte(Nette_Manques(bruts, dispos)), "attendu");
    }

    void coefficient_data()
    {
        // The coefficient counts when a purchase unit is given and differs from the stock unit;
        // otherwise one purchased unit is one stock unit.
        QTest::addColumn<QString>("libAchat");
        QTest::addColumn<db::Value>("coef");
        QTest::addColumn<QString>("libStock");
        QTest::addColumn<double>("attendu");
        QTest::newRow("another unit") << "BTE" << db::Value(12.0) << "U" << 12.0;
        QTest::newRow("the stock unit") << "U" << db::Value(12.0) << "U" << 1.0;
        // A stored 0 is kept, so such a line brings nothing, while a Null coefficient gives 1.
        QTest::newRow("0 taken as stored") << "BTE" << db::Value(0.0) << "U" << 0.0;
        QTest::newRow("no coefficient") << "BTE" << db::Value() << "U" << 1.0;
        QTest::newRow("no purchase unit") << "" << db::Value(12.0) << "U" << 1.0;
    }
    void coefficient()
    {
        QFETCH(QString, libAchat);
        QFETCH(db::Value, coef);
        QFETCH(QString, libStock);
        QTEST(Coef_Achat_Manque(libAchat, coef, libStock), "attendu");
    }

    void apport_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<double>("livre");
        QTest::addColumn<double>("coef");
        QTest::addColumn<double>("attendu");
        QTest::newRow("what is still to come") << 5.0 << 0.0 << 2.0 << 10.0;
        QTest::newRow("partly delivered") << 5.0 << 2.0 << 1.0 << 3.0;
        QTest::newRow("delivered in full") << 5.0 << 5.0 << 2.0 << 0.0;
        // (5 - 7) x 2 would be -4; the contribution stops at 0 so that it never eats into the free
        // stock.
        QTest::newRow("delivered beyond") << 5.0 << 7.0 << 2.0 << 0.0;
        // The test passes 3 decimals, so 0.33333 becomes 0.333.
        QTest::newRow("rounded to the decimals") << 1.0 << 0.0 << 0.33333 << 0.333;
    }
    void apport()
    {
        QFETCH(double, qte);
        QFETCH(double, livre);
        QFETCH(double, coef);
        QTEST(Apport_Ligne_Achat(qte, livre, coef, 3), "attendu");
    }

    // The gross needs read from the plan: one row per line and link valid on the planned
    // start, for the components bought or subcontracted.
    void besoins_data()
    {
        QTest::addColumn<QString>("pere");
        QTest::addColumn<QStringList>("attendu");
        // No free stock: each first row is flagged.
        QTest::newRow("validity bounds include the day") << "BORNES"
                                                         << QStringList{"C-DEB|15/06|A0001|2|X", "C-FIN|15/06|A0001|2|X"};
        // 2 x 3 = 6 for each component kept; the made "FAB" article and the one of type "X" give
        // no row.
        QTest::newRow("purchased and subcontracted only") << "TYPES"
                                                          << QStringList{"C-ACH|15/06|A0001|6|X", "C-STT|15/06|A0001|6|X"};
        QTest::newRow("quantity 0: no row") << "ZERO" << QStringList{};
        QTest::newRow("quote in a code") << "L'ART" << QStringList{"C'Q|15/06|A0001|3|X"};
        QTest::newRow("another bill index") << "INDICE" << QStringList{"C-IND|15/06|A0001|1|X"};
    }
    void besoins()
    {
        QFETCH(QString, pere);
        // All components have stock 0, so a need of any size flags its first row.
        for (const char *c : {"C-DEB", "C-FIN", "C-AVANT", "C-APRES", "C-ACH", "C-IND", "C'Q"})
            f().article(c, 0);
        f().article("C-STT", 0, {{"TARTI_TYPE", "F"}, {"TARTI_SOUS_TYPE", "STT"}});
        f().article("C-FAB", 0, {{"TARTI_TYPE", "F"}, {"TARTI_SOUS_TYPE", "FAB"}});
        f().article("C-AUTRE", 0, {{"TARTI_TYPE", "X"}});
        // The planned start is J2. C-DEB begins and C-FIN ends on that very day and both count;
        // C-AVANT ends the day before and C-APRES begins the day after, and both are left out.
        f().lien("BORNES", "C-DEB", 1, J2, J3);
        f().lien("BORNES", "C-FIN", 1, J1, J2);
        f().lien("BORNES", "C-AVANT", 1, J1, J2.addDays(-1));
        f().lien("BORNES", "C-APRES", 1, J2.addDays(1), {});
        f().lignePlan("BORNES", 2, J2);
        for (const char *c : {"C-ACH", "C-STT", "C-FAB", "C-AUTRE"})
            f().lien("TYPES", c, 3);
        f().lignePlan("TYPES", 2, J2);
        f().lien("ZERO", "C-ACH", 1);
        f().lignePlan("ZERO", 0, J2);
        f().lien("L'ART", "C'Q", 1.5);
        f().lignePlan("L'ART", 2, J2);
        f().lien("INDICE", "C-ACH", 1);
        // The plan line carries index "01", so this link is followed and the one to C-ACH, under
        // the default index, is not.
        f().lien("INDICE", "C-IND", 1, {}, {}, "01");
        f().lignePlan("INDICE", 1, J2, "A0001", "01");

        // Plan lines of all five parents are in the table; the selection must keep the other four
        // out of the result.
        const Resultat_Manq r = Calc_Manq(bases(), article(pere), 3);
        QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
        QFETCH(QStringList, attendu);
        QCOMPARE(tmpMat(), attendu);
        // The rows handed back and those stored in the work table must agree.
        QCOMPARE(texte(r.manques), attendu);
    }

    // The worked example through the data bases: 10 free, rows of 8, 15 and 7, purchase
    // lines in boxes of 2.
    void netting_data()
    {
        QTest::addColumn<bool>("achat");
        QTest::addColumn<QList<fixture::Champs>>("lignes");
        QTest::addColumn<QStringList>("attendu");
        const auto ligne = [](const QString &num, double qte, double livre, const db::Value &solde) {
            // The lower-case "p" must still find article "P".
            return fixture::Champs{{"TCMD_DETAIL_NumCmde", num},  {"TCMD_DETAIL_CodArt", "p"},
                                   {"TCMD_DETAIL_Qte", qte},      {"TCMD_DETAIL_QteLivr", livre},
                                   {"TCMD_DETAIL_Solde", solde}};
        };
        // Free stock alone: 10 - 8 leaves 2, 15 - 2 = 13 is short, then the whole 7.
        const QStringList libreSeul{"P|08/06|A0001|0|", "P|15/06|A0001|13|", "P|22/06|A0001|7|"};
        // 7 ordered less 2 delivered is 5 boxes, or 10 units: 2 + 10 = 12 against 15 leaves 3.
        QTest::newRow("5 boxes to come") << true << QList<fixture::Champs>{ligne("C1", 7, 2, false)}
                                         << QStringList{"P|08/06|A0001|0|", "P|15/06|A0001|3|", "P|22/06|A0001|7|"};
        QTest::newRow("without purchasing") << false << QList<fixture::Champs>{ligne("C1", 7, 2, false)} << libreSeul;
        QTest::newRow("closed line") << true << QList<fixture::Champs>{ligne("C1", 7, 2, true)} << libreSeul;
        QTest::newRow("delivered in full") << true << QList<fixture::Champs>{ligne("C1", 7, 9, false)} << libreSeul;
        // 32 boxes make 64 units; with the 10 free that is 74 for needs of 30.
        QTest::newRow("two lines open")
            << true << QList<fixture::Champs>{ligne("C1", 2, 0, false), ligne("C2", 30, 0, false)}
            << QStringList{"P|08/06|A0001|0|", "P|15/06|A0001|0|", "P|22/06|A0001|0|"};
        // The line with a Null flag is passed over, so C1 alone brings 2 x 2 = 4: 10 + 4 - 8
        // leaves 6, and 15 - 6 = 9.
        QTest::newRow("closed flag never set: not counted")
            << true << QList<fixture::Champs>{ligne("C1", 2, 0, false), ligne("C2", 30, 0, db::Value())}
            << QStringList{"P|08/06|A0001|0|", "P|15/06|A0001|9|", "P|22/06|A0001|7|"};
    }
    void netting()
    {
        QFETCH(bool, achat);
        QFETCH(QList<fixture::Champs>, lignes);
        // The purchase lines count boxes; the article holds the 2 that turns them into stock
        // units.
        f().article("P", 10, {{"TARTI_UNACH_LIB", "BTE"}, {"TARTI_UNACH_COEF", 2.0}});
        f().insert(f().family().achatPath, QStringLiteral("TCMD_DETAIL"), lignes);
        f().lien("M", "P", 1);
        f().lignePlan("M", 8, J1);
        f().lignePlan("M", 15, J2);
        f().lignePlan("M", 7, J3);
        QVERIFY(Calc_Manq(bases(achat), {}, 3).erreur.isEmpty());
        QTEST(tmpMat(), "attendu");
    }

    // The lines without a planned start are left out, and their count is told.
    void sansDebut()
    {
        f().article("C", 0);
        f().lien("M", "C", 1);
        f().lignePlan("M", 4, J1);
        f().lignePlan("M", 5, {});
        // A line of quantity 0 is no need, so it is not counted among those without a start: the
        // count is 1, not 2.
        f().lignePlan("M", 0, {});
        const Resultat_Manq r = Calc_Manq(bases(), {}, 3);
        QCOMPARE(r.sansDebut, 1);
        QCOMPARE(tmpMat(), QStringList{"C|08/06|A0001|4|X"});
        Annonce_Manq(r);
        QCOMPARE(m_prompts->prompts->texts(),
                 QStringList{"Lignes du planning sans début prévu, non comptées dans les manquants : 1"});
    }

    // An empty selection keeps the previous result and says so.
    void vide()
    {
        // An old row in the work table, which would vanish if the table were cleared before the
        // selection is known to hold something.
        f().manque("ANCIEN", J1, "A0001", 2);
        f().lignePlan("M", 4, J1);
        // The plan does hold a line, for M; it is the selection that matches nothing.
        const Resultat_Manq r = Calc_Manq(bases(), article("AUTRE"), 3);
        QVERIFY(r.vide);
        QCOMPARE(tmpMat(), QStringList{"ANCIEN|08/06|A0001|2|"});
        Annonce_Manq(r);
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Le planning est vide !"});
    }

    // A failure leaves the previous result and is told with its procedure.
    void echec()
    {
        f().manque("ANCIEN", J1, "A0001", 2);
        f().lignePlan("M", 4, J1);
        // Without the link table the reading of needs fails, which must happen before the old rows
        // are lost.
        f().stock.dropTable(QStringLiteral("TLIEN"));
        const Resultat_Manq r = Calc_Manq(bases(), {}, 3);
        QVERIFY(!r.erreur.isEmpty());
        QCOMPARE(tmpMat(), QStringList{"ANCIEN|08/06|A0001|2|"});
        Annonce_Manq(r);
        // value(0) gives an empty string when no message was shown, so the check fails without
        // reading past the list.
        QVERIFY(m_prompts->prompts->texts().value(0).startsWith("Proc. Calc_Manq : "));
    }

    // What the shortage window and the requests read: sums by article, date and job.
    void groupes()
    {
        f().manque("B", J1, "A0001", 2);
        f().manque("A", J2, "A0001", 1);
        f().manque("A", J2, "A0001", 2);
        // This need is fully covered; its group adds up to 0 and is left out of the result.
        f().manque("A", J1, "A0002", 0);
        f().manque("A", J1, "A0001", 4);
        const QList<Manque_Groupe> g = Manques_Groupes(f().locale);
        // The two rows of A on J2 add up to 3, and the groups come sorted by article and then
        // date, unlike the rows put in.
        QCOMPARE(g, (QList<Manque_Groupe>{{"A", J1, "A0001", 4}, {"A", J2, "A0001", 3}, {"B", J1, "A0001", 2}}));
    }
};

QTEST_GUILESS_MAIN(tst_calc_manq)
#include "tst_calc_manq.moc"
