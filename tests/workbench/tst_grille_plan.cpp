// The plan grid's rules without its widget: the lateness of a scheduled line at its
// edges, the colours of a row, the job highlighting, the leave-row checks in their order,
// the dependent rows above a direct need, the rounding of a typed priority.

#include "workbench/grille_plan.h"

#include <QTest>

using namespace workbench;
using namespace workbench::col_pla;

// Calls the plan grid's rules as plain functions: dates, quantities, levels and typed texts go in,
// and a lateness, colours, a message, row numbers or a priority come out, to be compared with the
// expected values. Today's date is passed as an argument, so the results do not hang on the day of
// the run. The aspect found for a row goes on to Fond_Cellule, which lays the job highlighting
// over it.
Q_DECLARE_METATYPE(workbench::Retard)

namespace {
const QDate aujourdhui(2026, 3, 10);
// A date counted in days from the fixed today: j(20) is 30 March 2026, j(-1) the day before today.
QDate j(int jours) { return aujourdhui.addDays(jours); }
} // namespace

class tst_grille_plan : public QObject {
    Q_OBJECT

private slots:
    // The line is late when its end reaches the delivery day, the components when today plus their
    // delay passes the start. A zero quantity, a missing delivery or an unscheduled line gives no
    // lateness at all.
    void retard_data()
    {
        QTest::addColumn<QDate>("livr");
        QTest::addColumn<QDate>("deb");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<double>("delai");
        QTest::addColumn<double>("qte");
        QTest::addColumn<Retard>("attendu");
        QTest::newRow("à l'heure") << j(20) << j(2) << j(10) << 1.0 << 5.0 << Retard::Aucun;
        QTest::newRow("fin le jour de livraison") << j(10) << j(2) << j(10) << 1.0 << 5.0 << Retard::Ligne;
        QTest::newRow("fin après livraison") << j(9) << j(2) << j(10) << 1.0 << 5.0 << Retard::Ligne;
        // A start already past leaves the components late too, whatever their delay.
        QTest::newRow("début passé") << j(20) << j(-1) << j(10) << 0.0 << 5.0 << Retard::Les_Deux;
        QTest::newRow("début aujourd'hui") << j(20) << j(0) << j(10) << 0.0 << 5.0 << Retard::Aucun;
        QTest::newRow("composants après début") << j(20) << j(2) << j(10) << 3.0 << 5.0 << Retard::Composants;
        QTest::newRow("composants le jour du début") << j(20) << j(2) << j(10) << 2.0 << 5.0 << Retard::Aucun;
        // 2.6 counts as 3 days, past the start on day 2; cut down to 2 it would be in time.
        QTest::newRow("délai arrondi") << j(20) << j(2) << j(10) << 2.6 << 5.0 << Retard::Composants;
        QTest::newRow("les deux") << j(10) << j(2) << j(10) << 5.0 << 5.0 << Retard::Les_Deux;
        QTest::newRow("quantité nulle") << j(10) << j(-5) << j(10) << 9.0 << 0.0 << Retard::Aucun;
        // An invalid QDate sorts before any real date, so without a test of its own the missing
        // start would pass for one already past.
        QTest::newRow("non planifiée") << j(10) << QDate() << QDate() << 9.0 << 5.0 << Retard::Aucun;
        QTest::newRow("sans livraison") << QDate() << j(-5) << j(10) << 9.0 << 5.0 << Retard::Aucun;
    }
    void retard()
    {
        QFETCH(QDate, livr);
        QFETCH(QDate, deb);
        QFETCH(QDate, fin);
        QFETCH(double, delai);
        QFETCH(double, qte);
        QFETCH(Retard, attendu);
        // The values go in by position: delivery, start, end, delay, quantity. The three dates
        // share a type, so the compiler would not notice two of them swapped.
        QCOMPARE(Calcul_Retard({livr, deb, fin, delai, qte}, aujourdhui), attendu);
    }

    void aspect_data()
    {
        // Level 0 is a direct need; above it the row is induced: no yellow background, the
        // delivery date in blue and the priority locked. An invalid QColor() stands for no colour
        // set.
        QTest::addColumn<int>("niv");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<double>("qte");
        QTest::addColumn<bool>("pasdOF");
        QTest::addColumn<QColor>("fond");
        QTest::addColumn<QColor>("fondDetail");
        QTest::addColumn<QColor>("texteDetail");
        QTest::addColumn<QColor>("texteDatLivr");
        QTest::addColumn<bool>("verrou");
        using namespace couleur_pla;
        // Delivery on day 10, start on day 2, components in time.
        QTest::newRow("besoin direct non planifié") << 0 << QDate() << 5.0 << false << Jaune_Clair << Blanc << QColor() << QColor() << false;
        QTest::newRow("besoin direct à l'heure") << 0 << j(5) << 5.0 << false << Jaune_Clair << Blanc << Bleu << QColor() << false;
        QTest::newRow("besoin direct en retard") << 0 << j(10) << 5.0 << false << Jaune_Clair << Magenta << Bleu << QColor() << false;
        QTest::newRow("quantité nulle jamais marquée") << 0 << j(10) << 0.0 << false << Jaune_Clair << Blanc << Bleu << QColor() << false;
        QTest::newRow("induit") << 2 << QDate() << 5.0 << false << QColor() << QColor() << QColor() << Bleu << true;
        QTest::newRow("induit en retard") << 1 << j(12) << 5.0 << false << QColor() << Magenta << Bleu << Bleu << true;
        // The end on day 10 would call for magenta, but grey covers it; the blue text stays, as
        // the row is scheduled.
        QTest::newRow("sans OF gris sur tout") << 0 << j(10) << 5.0 << true << Gris_Clair << Gris_Clair << Bleu << QColor() << false;
        QTest::newRow("induit sans OF") << 1 << QDate() << 5.0 << true << Gris_Clair << Gris_Clair << QColor() << Bleu << true;
    }
    void aspect()
    {
        QFETCH(int, niv);
        QFETCH(QDate, fin);
        QFETCH(double, qte);
        QFETCH(bool, pasdOF);
        const Etat_Ligne l{niv, {j(10), fin.isValid() ? j(2) : QDate(), fin, 0, qte}, pasdOF};
        const Aspect_Ligne a = Aspect_Ligne_Plan(l, aujourdhui);
        QTEST(a.fond, "fond");
        QTEST(a.fondDetail, "fondDetail");
        QTEST(a.texteDetail, "texteDetail");
        QTEST(a.texteDatLivr, "texteDatLivr");
        QTEST(a.prioriteVerrouillee, "verrou");
    }

    void marqueurs()
    {
        // Both late: red; only the components: blue.
        const Etat_Ligne deux{0, {j(10), j(2), j(10), 5, 1}, false};
        QCOMPARE(Aspect_Ligne_Plan(deux, aujourdhui).fondDetail, couleur_pla::Rouge);
        // Delivery moved from day 10 to day 20 clears the line; the components, due on day 5,
        // still miss the start on day 2.
        const Etat_Ligne composants{0, {j(20), j(2), j(10), 5, 1}, false};
        QCOMPARE(Aspect_Ligne_Plan(composants, aujourdhui).fondDetail, couleur_pla::Bleu);
    }

    void surlignage_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("numaff");
        QTest::addColumn<bool>("actif");
        QTest::addColumn<QString>("affaire");
        QTest::addColumn<QColor>("attendu");
        using namespace couleur_pla;
        QTest::newRow("avant tout déplacement") << Col_Numaff << "A0001" << false << "" << Jaune_Clair;
        QTest::newRow("même affaire") << Col_CodArt << "A0001" << true << "A0001" << Jaune;
        QTest::newRow("autre affaire") << Col_VarGam << "A0002" << true << "A0001" << Blanc;
        // An empty job is still a highlight: it does not match the row's job, so the
        // identification column turns white.
        QTest::newRow("blanc partout") << Col_VarNom << "A0001" << true << "" << Blanc;
        QTest::newRow("hors identification") << Col_Qte << "A0001" << true << "A0001" << Jaune_Clair;
        // The marker column keeps its own colour, white on this unscheduled row, though the job
        // matches.
        QTest::newRow("marqueur") << Col_Detail << "A0001" << true << "A0001" << Blanc;
    }
    void surlignage()
    {
        QFETCH(int, col);
        QFETCH(QString, numaff);
        QFETCH(bool, actif);
        QFETCH(QString, affaire);
        const Aspect_Ligne a = Aspect_Ligne_Plan({0, {}, false}, aujourdhui);
        QTEST(Fond_Cellule(a, col, numaff, actif ? Surlignage(affaire) : std::nullopt), "attendu");
    }

    // Column -1 leaves the highlight as it was, Col_Numaff takes the job of the row, and another
    // column, here Col_Qte, replaces it by an empty job.
    void surlignageApresDeplacement()
    {
        QCOMPARE(Surlignage_Apres(std::nullopt, -1, "A0001"), Surlignage());
        QCOMPARE(Surlignage_Apres(QString("A0002"), -1, "A0001"), Surlignage("A0002"));
        QCOMPARE(Surlignage_Apres(std::nullopt, Col_Numaff, "A0001"), Surlignage("A0001"));
        QCOMPARE(Surlignage_Apres(QString("A0002"), Col_Qte, "A0001"), Surlignage(""));
    }

    // The checks go article, job, quantity, delivery, priority, and the first to fail gives its
    // message and column; column 0 with an empty message means the row passes.
    void controles_data()
    {
        QTest::addColumn<QString>("codArt");
        QTest::addColumn<QString>("numaff");
        QTest::addColumn<QString>("qte");
        QTest::addColumn<QString>("datLivr");
        QTest::addColumn<QString>("prior");
        QTest::addColumn<int>("niv");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("message");
        QTest::newRow("complète") << "ART" << "A0001" << "5" << "01/06/2026" << "3" << 0 << 0 << "";
        // Without an article the other fields are not held against the row, not even the priority
        // 0.
        QTest::newRow("sans article") << "" << "" << "" << "" << "0" << 0 << 0 << "";
        QTest::newRow("sans affaire") << "ART" << "" << "" << "" << "0" << 0 << Col_Numaff << "Identification obligatoire";
        QTest::newRow("sans quantité") << "ART" << "*****" << "" << "" << "0" << 0 << Col_Qte << "Quantité obligatoire";
        // A typed "0" passes as a quantity; an empty text does not.
        QTest::newRow("sans date") << "ART" << "STOCK" << "0" << "" << "0" << 0 << Col_DatLivr << "Date de livraison obligatoire";
        QTest::newRow("priorité 0") << "ART" << "A0001" << "5" << "01/06/2026" << "0" << 0 << Col_Prior << "Priorité invalide";
        QTest::newRow("priorité 0 induite") << "ART" << "A0001" << "5" << "01/06/2026" << "0" << 2 << 0 << "";
        QTest::newRow("priorité vide") << "ART" << "A0001" << "5" << "01/06/2026" << "" << 0 << 0 << "";
    }
    void controles()
    {
        QFETCH(QString, codArt);
        QFETCH(QString, numaff);
        QFETCH(QString, qte);
        QFETCH(QString, datLivr);
        QFETCH(QString, prior);
        QFETCH(int, niv);
        const Controle_Ligne c = Controle_Ligne_Plan({codArt, numaff, qte, datLivr, prior, niv});
        QTEST(c.col, "col");
        QTEST(c.message, "message");
    }

    // The rows are gathered upwards, nearest first, until a level 0 or the top of the grid. In the
    // first case row 4 gives 3 and 2, and row 1, at level 0, stops the climb.
    void dependantes_data()
    {
        QTest::addColumn<QList<int>>("niveaux"); // rows 1, 2, ...
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QList<int>>("attendu");
        QTest::newRow("jusqu'au besoin direct") << QList<int>{0, 2, 1, 0} << 4 << QList<int>{3, 2};
        QTest::newRow("jusqu'en haut") << QList<int>{3, 2, 1, 0} << 4 << QList<int>{3, 2, 1};
        QTest::newRow("aucune") << QList<int>{0, 0} << 2 << QList<int>{};
        QTest::newRow("première ligne") << QList<int>{0} << 1 << QList<int>{};
    }
    void dependantes()
    {
        QFETCH(QList<int>, niveaux);
        QFETCH(int, ligne);
        // Rows count from 1 and the list from 0. Asking for row 0 would read at(-1), out of range,
        // so the walk has to stop at row 1.
        QTEST(Lignes_Dependantes(ligne, [&](int row) { return niveaux.at(row - 1); }), "attendu");
    }

    void priorite_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<int>("attendu");
        QTest::newRow("entier") << 3.0 << 3;
        // A half goes to the even neighbour: 2.5 gives 2, where rounding halves up would give 3,
        // and 3.5 gives 4.
        QTest::newRow("demi vers pair bas") << 2.5 << 2;
        QTest::newRow("demi vers pair haut") << 3.5 << 4;
        QTest::newRow("arrondi") << 4.4 << 4;
    }
    void priorite()
    {
        QFETCH(double, valeur);
        QTEST(Priorite_Saisie(valeur), "attendu");
    }
};

QTEST_GUILESS_MAIN(tst_grille_plan)
#include "tst_grille_plan.moc"
