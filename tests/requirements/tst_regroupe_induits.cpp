// The merging of dependent lines: the one pass over the lines in their merge order, and
// the merge by job and by priority of an explosion's lines.

#include "requirements/regroupe_induits.h"

#include <QTest>

using namespace requirements;
using scheduling::Ligne_Plan;

namespace {

// "counter key article quantity", "-" standing for Null.
QList<Induit_A_Regrouper> lignes(const QStringList &textes)
{
    // Fields are split on single spaces, so no key or article in the test data may contain one.
    QList<Induit_A_Regrouper> r;
    for (const QString &t : textes) {
        const QStringList m = t.split(u' ');
        auto valeur = [](const QString &v) { return v == u"-" ? std::nullopt : std::optional<QString>(v); };
        r.append({m.at(0).toLongLong(), valeur(m.at(1)), valeur(m.at(2)), m.at(3).toDouble()});
    }
    return r;
}

// "counter=total" for each survivor, then "-counter" for each line merged away.
QStringList fusion(const Fusion_Induits &f)
{
    // A line that is neither a survivor with a new total nor merged away does not appear, so an
    // empty result means that nothing has to be written.
    QStringList r;
    for (const auto &[compteur, qte] : f.quantites)
        r << QStringLiteral("%1=%2").arg(compteur).arg(qte);
    for (qint64 compteur : f.supprimees)
        r << QStringLiteral("-%1").arg(compteur);
    return r;
}

} // namespace

// Checks the merge at three levels: Calcule_Regroupement, which only reports new totals and lines
// to remove; Regroupement_Choisi, which turns two options into at most one key; and
// Regroupe_Lignes, which returns the merged plan lines. No database is needed, as the lines are
// built in memory.
class tst_regroupe_induits : public QObject {
    Q_OBJECT

private slots:
    void passe_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("vide") << QStringList{} << QStringList{};
        // A group of one keeps its quantity, so it is not reported at all.
        QTest::newRow("seule") << QStringList{"1 J1 X 4"} << QStringList{};
        QTest::newRow("deux") << QStringList{"2 J1 X 4", "1 J1 X 6"} << QStringList{"2=10", "-1"};
        // The last group has no following line to close it, so its total of 1 + 2 + 3 = 6 must
        // still be reported when the list ends.
        QTest::newRow("trois et plus, en fin") << QStringList{"1 J1 W 1", "5 J1 X 1", "3 J1 X 2", "4 J1 X 3"}
                                               << QStringList{"5=6", "-3", "-4"};
        QTest::newRow("autre clé, autre article") << QStringList{"1 J1 X 1", "2 J2 X 2", "3 J2 Y 3"} << QStringList{};
        QTest::newRow("casse ignorée") << QStringList{"1 j1 x 1", "2 J1 X 2"} << QStringList{"1=3", "-2"};
        QTest::newRow("clé nulle en tête: seule") << QStringList{"1 - X 1", "2 - X 2", "3 J1 X 4", "4 J1 X 5"}
                                                  << QStringList{"3=9", "-4"};
        QTest::newRow("article nul: seul") << QStringList{"1 J1 - 1", "2 J1 - 2", "3 J1 X 4"} << QStringList{};
        QTest::newRow("nulle au milieu") << QStringList{"1 J1 X 1", "2 J1 - 2", "3 J1 X 4"} << QStringList{};
    }
    void passe()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, attendu);
        // The scope operator is needed because the fetched variable, and the test slot of the same
        // name, hide the helper function.
        QCOMPARE(fusion(Calcule_Regroupement(::lignes(lignes))), attendu);
    }

    void choix_data()
    {
        QTest::addColumn<bool>("parAffaire");
        QTest::addColumn<bool>("parPriorite");
        QTest::addColumn<int>("attendu"); // -1 none
        QTest::newRow("aucun") << false << false << -1;
        QTest::newRow("affaire") << true << false << int(Cle_Regroupement::Affaire);
        QTest::newRow("priorité") << false << true << int(Cle_Regroupement::Priorite);
        // When both options are set, the job wins over the priority.
        QTest::newRow("les deux") << true << true << int(Cle_Regroupement::Affaire);
    }
    void choix()
    {
        QFETCH(bool, parAffaire);
        QFETCH(bool, parPriorite);
        QFETCH(int, attendu);
        const auto choisi = Regroupement_Choisi(parAffaire, parPriorite);
        // An empty choice is mapped to -1, a value the data rows use for no merge.
        QCOMPARE(choisi ? int(*choisi) : -1, attendu);
    }

    // The survivor is the deepest line of its group and keeps its own fields; the lines
    // come back in their order.
    void lignes_data()
    {
        QTest::addColumn<int>("cle");
        QTest::addColumn<QStringList>("attendu");
        // X of J1 adds up 3 + 4 + 2 = 9 across both priorities, and V2 survives as the level 2
        // line. The two lines without a job stay separate.
        QTest::newRow("par affaire") << int(Cle_Regroupement::Affaire)
                                     << QStringList{"X J1 n2 p1 9 V2", "Y J1 n1 p1 1 V3", "X J2 n1 p1 3 V4",
                                                    "X - n1 p2 8 V6", "X - n1 p2 9 V7"};
        // The job no longer matters, even when Null: X at priority 1 makes 3 + 4 + 3 = 10, and at
        // priority 2 makes 2 + 8 + 9 = 19. Those last three share level 1, so the first of them,
        // V5, survives.
        QTest::newRow("par priorité") << int(Cle_Regroupement::Priorite)
                                      << QStringList{"X J1 n2 p1 10 V2", "Y J1 n1 p1 1 V3", "X J1 n1 p2 19 V5"};
    }
    void lignes()
    {
        QFETCH(int, cle);
        QFETCH(QStringList, attendu);
        QList<Ligne_Plan> induits;
        auto ligne = [&](const QString &art, const QString &numaff, int niv, int prior, double qte) {
            Ligne_Plan l;
            l.codArt = art;
            l.numaff = numaff;
            l.niv = niv;
            l.prior = prior;
            l.qte = qte;
            // The list's size before the append numbers the lines V1, V2 and so on, which lets the
            // result show which line survived.
            l.varGam = QStringLiteral("V%1").arg(induits.size() + 1);
            induits.append(l);
        };
        ligne("X", "J1", 1, 1, 3);
        ligne("X", "J1", 2, 1, 4);
        ligne("Y", "J1", 1, 1, 1);
        ligne("X", "J2", 1, 1, 3);
        ligne("X", "J1", 1, 2, 2);
        ligne("X", QString(), 1, 2, 8);
        ligne("X", QString(), 1, 2, 9);
        QStringList vu;
        for (const Ligne_Plan &l : Regroupe_Lignes(induits, Cle_Regroupement(cle)))
            vu << QStringLiteral("%1 %2 n%3 p%4 %5 %6")
                      .arg(l.codArt, l.numaff.isNull() ? QStringLiteral("-") : l.numaff)
                      .arg(l.niv)
                      .arg(l.prior)
                      .arg(l.qte)
                      .arg(l.varGam);
        QCOMPARE(vu, attendu);
    }
};

QTEST_GUILESS_MAIN(tst_regroupe_induits)
#include "tst_regroupe_induits.moc"
