// The forward scheduler: the walk on small inputs (calendar, sections, routings, plan
// lines -> rows of load and planned dates) in both capacity modes, and the run on a
// family as the planning window runs it: what it writes, in one transaction, and the
// messages it shows once the planner has confirmed.

#include "echelonnement.h"
#include "planif_memoire.h"
#include "scheduling/calcul_tot.h"
#include "scheduling/efface_planif.h"

#include <QTest>

using namespace scheduling;
using namespace planif_test;
using requirements::Fin_Simulation;

// Tests the forward scheduler at two depths. The table-driven walk test builds its input from
// short strings, calls Calcul_Tot directly and compares the load, dates, warnings and stop reason
// as text, without touching m_plan. The other tests fill a plan data base, launch the whole run
// through lance, then read back TPLA and TPLA_DETAIL along with the run's end and messages. A new
// family, prompts object and connection are made for each test and each data row, so nothing
// carries over. The metatype declared here lets a test data column hold the run's end.
Q_DECLARE_METATYPE(Fin_Simulation)

namespace {

// The expected dates of the walk table are worked out from this day: the first weekend is 6 and 7
// June, and several rows depend on reaching or crossing it. Moving the date means recomputing
// them.
const QDate Aujourdhui(2026, 6, 1); // a Monday
// Compared character for character, accents included, both in the walk table and in the messages
// of a whole run.
const QString Capa0 = QStringLiteral("La section S0 a une capacité à 0, ce qui peut empêcher la création des OF");

} // namespace

class tst_calcul_tot : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    db::Database m_plan;

    // Writes through the family by file path, while the calendar days and plan lines go in through
    // m_plan. Both reach the same plan, since m_plan was opened from that path.
    void insert(const QString &table, const fixture::Champs &champs) const
    {
        m_famille->insert(m_famille->family().planPath, table, champs);
    }

    // Every day of June 2026, sections S1 (8 h) and S0 (none).
    void familleDeBase() const
    {
        // Weekends are open here, so the data base tests meet no closed day. The calendar stops on
        // 30 June, which arret_garde_ce_qui_est_fait relies on to run out of days.
        techdata::Ajoute_Jours(m_plan, calendrier(QStringLiteral("06-01..06-30:1")));
        insert("TSEC", {{"TSEC_CodSec", "S1"}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 100}});
        insert("TSEC", {{"TSEC_CodSec", "S0"}, {"TSEC_capa", 0.0}, {"TSEC_pcmax", 100}});
    }
    // With pie left at 0 the hours are the preparation time alone, whatever the quantity of the
    // line.
    void operation(const QString &art, const QString &gam, int num, const QString &sec, double prep,
                   double pie = 0) const
    {
        insert("TGAM", {{"TGAM_CodArt", art},
                        {"TGAM_VarGam", gam},
                        {"TGAM_NumOpe", num},
                        {"TGAM_CodSec", sec},
                        {"TGAM_TmpPrep", prep},
                        {"TGAM_TmpPie", pie}});
    }
    qint64 ligne(const QString &art, const QString &gam, int niv, double qte, int prior = 1) const
    {
        Ligne_Plan l;
        l.codArt = art;
        l.varGam = gam;
        l.numaff = QStringLiteral("J0001");
        l.affNumlig = 3;
        l.niv = niv;
        l.prior = prior;
        l.qte = qte;
        l.datLivr = QDate(2026, 7, 1);
        return Ajoute_Ligne(m_plan, l);
    }
    // Rebuilds the walk's own structures from the table so that both kinds of test share one text
    // form. Reading in rowid order makes the comparison cover the order in which the run wrote its
    // rows, not just their content.
    QStringList lignesEcrites() const
    {
        QList<Ligne_Detail> details;
        db::Query q = m_plan.query("SELECT * FROM TPLA_DETAIL ORDER BY rowid");
        while (q.next()) {
            Ligne_Detail l;
            l.numLig = q.value("TPLA_DETAIL_NUMLIG").toLong();
            l.codSec = q.value("TPLA_DETAIL_CODSEC").toString();
            l.date = q.value("TPLA_DETAIL_DATE").toDate();
            l.duree = q.value("TPLA_DETAIL_DUREE").toDouble();
            l.fracDeb = q.value("TPLA_DETAIL_FRACDEB").toDouble();
            l.fracFin = q.value("TPLA_DETAIL_FRACFIN").toDouble();
            details.append(l);
        }
        return lignes(details);
    }
    // A NULL date becomes an invalid QDate and shows as nothing between the colons, as in
    // "%1::05-01" for a line that has an end but no start.
    QStringList datesEcrites() const
    {
        QList<Dates_Prevues> d;
        db::Query q = m_plan.query("SELECT TPLA_COMPTEUR, TPLA_DebPrev, TPLA_FinPrev FROM TPLA ORDER BY TPLA_COMPTEUR");
        while (q.next())
            d.append({q.value(0).toLong(), q.value(1).toDate(), q.value(2).toDate()});
        return dates(d);
    }
    // The forward scheduling on that day.
    Echelonnement lance(const QString &capa, const QDate &jour) const
    {
        return Echelonne(*m_famille, m_plan, *m_prompts, Type_Plan::AuPlusTot, capa, jour);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so every row of
    // a table starts from a new plan.
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_plan = m_famille->open(m_famille->family().planPath);
    }
    void cleanup()
    {
        // The connection is let go before the family whose file it has open; members would
        // otherwise outlive what they depend on until the next init.
        m_plan = {};
        m_prompts.reset();
        m_famille.reset();
    }

    // An operation reads number:section:preparation:time per piece, then optionally cycle days,
    // end-of-cycle days and subcontractor; "|" separates articles. A plan line reads
    // number:article:priority:level:quantity, then optionally component delay and fixed start. An
    // expected row reads line, section, date, hours, and the shares of the day where it begins and
    // ends. The values after each newRow must follow the order of the columns.
    void parcours_data()
    {
        QTest::addColumn<QString>("cal");
        QTest::addColumn<QString>("gammes");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("capa");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("rows");  // ";" between rows
        QTest::addColumn<QString>("dates"); // " " between lines
        QTest::addColumn<QStringList>("avertissements");
        // Empty when the walk reached the end of the plan.
        QTest::addColumn<QString>("arret");

        const QString ouvres = QStringLiteral("ouvres");
        const QStringList aucun;
        // Preparation 2 h plus 1 piece at 1 h makes 3 h, and 3 / 8 = 0.375 of the day.
        QTest::newRow("une opération dans un jour")
            << ouvres << "A=10:S1:2:1" << "1:A:1:0:1" << "I" << "" << "1 S1 06-01 3 0 0.375" << "1:06-01:06-01"
            << aucun << "";
        QTest::newRow("sur deux jours") << ouvres << "A=10:S1:0:1" << "1:A:1:0:10" << "I" << ""
                                        << "1 S1 06-01 8 0 1;1 S1 06-02 2 0 0.25" << "1:06-01:06-02" << aucun << "";
        // Exactly 8 h fill the day, so the position moves to the start of 2 June. The planned end
        // follows the position, although no load row exists for that day.
        QTest::newRow("le dernier jour rempli : fin le jour suivant")
            << ouvres << "A=10:S1:0:1" << "1:A:1:0:8" << "I" << "" << "1 S1 06-01 8 0 1" << "1:06-01:06-02" << aucun
            << "";
        // S2 can go up to 9.6 h, 120 % of 8. Of the 10 h, 0.4 are left for the second day, and 0.4
        // / 9.6 = 0.0417.
        QTest::newRow("120 %, infinie : le maximum")
            << ouvres << "A=10:S2:0:1" << "1:A:1:0:10" << "I" << "" << "1 S2 06-01 9.6 0 1;1 S2 06-02 0.4 0 0.0417"
            << "1:06-01:06-02" << aucun << "";
        // Finite mode places 8 h a day at most, yet shares are still measured against the 9.6 h
        // maximum: 2 / 9.6 = 0.2083. A day filled to the nominal still ends at 1.
        QTest::newRow("120 %, finie : le nominal")
            << ouvres << "A=10:S2:0:1" << "1:A:1:0:10" << "F" << "" << "1 S2 06-01 8 0 1;1 S2 06-02 2 0 0.2083"
            << "1:06-01:06-02" << aucun << "";
        // Hours are cut, not rounded: rounding 1.23456 would give 1.2346.
        QTest::newRow("heures coupées à quatre décimales")
            << ouvres << "A=10:S1:1.23456:0" << "1:A:1:0:1" << "I" << "" << "1 S1 06-01 1.2345 0 0.1543"
            << "1:06-01:06-01" << aucun << "";
        // The weekend is in the calendar at rate 0, so each of its days gets a row of 0 h covering
        // the whole day. Of the 20 h, 8 and 8 go before it and 4 after. In the "ouvres" calendar
        // the walk passes from one week to the next without such rows.
        QTest::newRow("week-end fermé : lignes de 0 heure")
            << "05-25..07-31:1 06-06:0 06-07:0" << "A=10:S1:0:1" << "1:A:1:0:20:3" << "I" << ""
            << "1 S1 06-04 8 0 1;1 S1 06-05 8 0 1;1 S1 06-06 0 0 1;1 S1 06-07 0 0 1;1 S1 06-08 4 0 0.5"
            << "1:06-04:06-08" << aucun << "";
        // Half a day's rate gives 4 h on 2 June. These complete the 12 h and fill that day, hence
        // an end on 3 June.
        QTest::newRow("chaque placement au taux de son jour")
            << "ouvres 06-02:0.5" << "A=10:S1:0:1" << "1:A:1:0:12" << "I" << ""
            << "1 S1 06-01 8 0 1;1 S1 06-02 4 0 1" << "1:06-01:06-03" << aucun << "";
        // The delay is rounded to whole days with halves going up: 2.5 leads to 4 June, while 2.4
        // in the next row leads to 3 June.
        QTest::newRow("délai 2.5 : trois jours") << ouvres << "A=10:S1:1:0" << "1:A:1:0:1:2.5" << "I" << ""
                                                  << "1 S1 06-04 1 0 0.125" << "1:06-04:06-04" << aucun << "";
        QTest::newRow("délai 2.4 : deux jours") << ouvres << "A=10:S1:1:0" << "1:A:1:0:1:2.4" << "I" << ""
                                                 << "1 S1 06-03 1 0 0.125" << "1:06-03:06-03" << aucun << "";
        // Five days after Monday 1 June is Saturday 6 June, so the start slides to Monday 8 June.
        QTest::newRow("début sur le jour suivant du calendrier")
            << ouvres << "A=10:S1:1:0" << "1:A:1:0:1:5" << "I" << "" << "1 S1 06-08 1 0 0.125" << "1:06-08:06-08"
            << aucun << "";
        // What passes between operations is a share of the day, not hours: S1 leaves 4 / 8 = 0.5,
        // then S2 adds 2 / 9.6 = 0.2083 and ends at 0.7083.
        QTest::newRow("la part utilisée suit la ligne d'une section à l'autre")
            << ouvres << "A=10:S1:4:0 20:S2:2:0" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 4 0 0.5;1 S2 06-01 2 0.5 0.7083" << "1:06-01:06-01" << aucun << "";
        // A cycle starts on the day after the current position. Its hours are divided by its days,
        // 6 / 2 = 3, and that figure goes on each day from 2 to 4 June, both ends included, so
        // three rows carry 9 h in all. The next operation starts at the beginning of the last
        // cycle day.
        QTest::newRow("cycle de 2 jours")
            << ouvres << "A=10:S1:4:0 20:S1:6:0:2 30:S1:2:0" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 4 0 0.5;1 S1 06-02 3 0 1;1 S1 06-03 3 0 1;1 S1 06-04 3 0 1;1 S1 06-04 2 0 0.25"
            << "1:06-01:06-04" << aucun << "";
        // Each row carries 6 / 2.5 = 2.4 h. The half day of the cycle becomes the starting share
        // of the next operation, 0.5 on 4 June, where the 2-day cycle above left 0.
        QTest::newRow("cycle de 2.5 jours")
            << ouvres << "A=10:S1:4:0 20:S1:6:0:2.5 30:S1:2:0" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 4 0 0.5;1 S1 06-02 2.4 0 1;1 S1 06-03 2.4 0 1;1 S1 06-04 2.4 0 1;1 S1 06-04 2 0.5 0.75"
            << "1:06-01:06-04" << aucun << "";
        // The first operation fills 1 June and leaves the position at the start of 2 June. The
        // cycle begins on the day after that position, so 2 June carries no row.
        QTest::newRow("cycle après une opération qui a fini son jour")
            << ouvres << "A=10:S1:8:0 20:S1:2:0:1" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 8 0 1;1 S1 06-03 2 0 1;1 S1 06-04 2 0 1" << "1:06-01:06-04" << aucun << "";
        // A cycle of 0.01 day with no hours leaves no row and keeps the share of 0.25. The value 2
        // then holds the next operation until Monday 8 June; in the row below, 6 holds it until
        // Friday 5 June.
        QTest::newRow("cycle de zéro jour, lundi seul")
            << ouvres << "A=10:S1:2:0 20:S1:0:0:0.01:2 30:S1:2:0" << "1:A:1:0:1:3" << "I" << ""
            << "1 S1 06-04 2 0 0.25;1 S1 06-08 2 0.25 0.5" << "1:06-04:06-08" << aucun << "";
        QTest::newRow("jours de fin de cycle après le cycle")
            << ouvres << "A=10:S1:2:0 20:S1:1:0:1:6 30:S1:2:0" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 2 0 0.25;1 S1 06-02 1 0 1;1 S1 06-03 1 0 1;1 S1 06-05 2 0 0.25" << "1:06-01:06-05"
            << aucun << "";
        // The same cycle as "cycle de 2 jours" with a subcontractor: the next operation still
        // starts on 4 June, but no load goes to S1 for the cycle.
        QTest::newRow("cycle sous-traité : ses jours passent sans ligne")
            << ouvres << "A=10:S1:4:0 20:S1:6:0:2::F1 30:S1:2:0" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 4 0 0.5;1 S1 06-04 2 0 0.25" << "1:06-01:06-04" << aucun << "";
        // The operation on S0 takes no time, so the next one starts at the beginning of the day.
        QTest::newRow("section sans capacité : avertie, rien placé")
            << ouvres << "A=10:S0:2:0 20:S1:2:0" << "1:A:1:0:1" << "I" << "" << "1 S1 06-01 2 0 0.25"
            << "1:06-01:06-01" << QStringList{Capa0} << "";
        // Cycle hours come from the operation and its days, 2 / 1 = 2, not from the section's
        // capacity, so they are placed even on S0, with the warning. The planned start is 1 June,
        // although the first row is on 2 June.
        QTest::newRow("cycle sur une section sans capacité")
            << ouvres << "A=10:S0:2:0:1" << "1:A:1:0:1" << "I" << "" << "1 S0 06-02 2 0 1;1 S0 06-03 2 0 1"
            << "1:06-01:06-03" << QStringList{Capa0} << "";
        // The warning is kept once per section for the whole walk, not once per operation or line.
        QTest::newRow("section sans capacité sur deux opérations de deux lignes : avertie une fois")
            << ouvres << "A=10:S0:2:0 20:S1:2:0 30:S0:1:0" << "1:A:1:0:1 2:A:2:0:1" << "I" << ""
            << "1 S1 06-01 2 0 0.25;2 S1 06-01 2 0 0.25" << "1:06-01:06-01 2:06-01:06-01" << QStringList{Capa0} << "";
        // Unlike a section without capacity, a section that does not exist gives no warning.
        QTest::newRow("section supprimée : opération sautée")
            << ouvres << "A=10:SX:2:0 20:S1:2:0" << "1:A:1:0:1" << "I" << "" << "1 S1 06-01 2 0 0.25"
            << "1:06-01:06-01" << aucun << "";
        // A zero quantity drops the preparation time too: no row for its 2 h, but the line still
        // receives its dates.
        QTest::newRow("quantité 0") << ouvres << "A=10:S1:2:0" << "1:A:1:0:0" << "I" << "" << ""
                                    << "1:06-01:06-01" << aucun << "";
        QTest::newRow("sans gamme") << ouvres << "A=10:S1:2:0" << "1:B:1:0:1" << "I" << "" << ""
                                    << "1:06-01:06-01" << aucun << "";
        QTest::newRow("opération de 0 heure") << ouvres << "A=10:S1:0:0 20:S1:2:0" << "1:A:1:0:1" << "I" << ""
                                              << "1 S1 06-01 2 0 0.25" << "1:06-01:06-01" << aucun << "";
        // Components come before the parent, which starts where they end. C ends at 2 / 8 = 0.25,
        // B at 0.75, then A takes the last 2 h of the day and puts 3 h on the next, 3 / 8 = 0.375.
        QTest::newRow("chaîne de trois niveaux")
            << ouvres << "A=10:S1:5:0|B=10:S1:4:0|C=10:S1:2:0" << "3:C:1:2:1 2:B:1:1:1 1:A:1:0:1" << "I" << ""
            << "3 S1 06-01 2 0 0.25;2 S1 06-01 4 0.25 0.75;1 S1 06-01 2 0.75 1;1 S1 06-02 3 0 0.375"
            << "3:06-01:06-01 2:06-01:06-01 1:06-01:06-02" << aucun << "";
        QTest::newRow("chaîne de trois niveaux, finie")
            << ouvres << "A=10:S1:5:0|B=10:S1:4:0|C=10:S1:2:0" << "3:C:1:2:1 2:B:1:1:1 1:A:1:0:1" << "F" << ""
            << "3 S1 06-01 2 0 0.25;2 S1 06-01 4 0.25 0.75;1 S1 06-01 2 0.75 1;1 S1 06-02 3 0 0.375"
            << "3:06-01:06-01 2:06-01:06-01 1:06-01:06-02" << aucun << "";
        QTest::newRow("deux besoins, infinie : chacun tout le jour")
            << ouvres << "A=10:S1:6:0" << "1:A:1:0:1 2:A:2:0:1" << "I" << ""
            << "1 S1 06-01 6 0 0.75;2 S1 06-01 6 0 0.75" << "1:06-01:06-01 2:06-01:06-01" << aucun << "";
        // The first line used 6 of the 8 h, so the second gets 2 h on 1 June and 4 h on 2 June.
        // Its first row covers the whole day from 0 to 1, because the hours left in a section are
        // counted apart from the line's own share of the day.
        QTest::newRow("deux besoins, finie : le second prend le reste")
            << ouvres << "A=10:S1:6:0" << "1:A:1:0:1 2:A:2:0:1" << "F" << ""
            << "1 S1 06-01 6 0 0.75;2 S1 06-01 2 0 1;2 S1 06-02 4 0 0.5" << "1:06-01:06-01 2:06-01:06-02" << aucun
            << "";
        // Hours already planned reduce each day: 8 leave 0 h on 1 June, still written as a row, 5
        // leave 3 h on 2 June, and the last 3 h go on 3 June. The same load changes nothing in the
        // infinite row that follows.
        QTest::newRow("heures prévues, finie")
            << ouvres << "A=10:S1:6:0" << "1:A:1:0:1" << "F" << "S1:06-01:8 S1:06-02:5"
            << "1 S1 06-01 0 0 1;1 S1 06-02 3 0 1;1 S1 06-03 3 0 0.375" << "1:06-01:06-03" << aucun << "";
        QTest::newRow("heures prévues, infinie") << ouvres << "A=10:S1:6:0" << "1:A:1:0:1" << "I"
                                                 << "S1:06-01:8 S1:06-02:5" << "1 S1 06-01 6 0 0.75"
                                                 << "1:06-01:06-01" << aucun << "";
        QTest::newRow("plusieurs besoins dans une priorité")
            << ouvres << "A=10:S1:2:0|B=10:S1:4:0" << "2:B:1:1:1 1:A:1:0:1 3:A:1:0:1" << "I" << ""
            << "2 S1 06-01 4 0 0.5;1 S1 06-01 2 0.5 0.75;3 S1 06-01 2 0 0.25"
            << "2:06-01:06-01 1:06-01:06-01 3:06-01:06-01" << aucun << "";
        // The parent waits for C, which ends on 2 June at 0.0417, and not for B, which ended the
        // day before. It ends at 0.0417 + 2 / 8 = 0.2917.
        QTest::newRow("deux composants : la fin la plus tardive")
            << ouvres << "A=10:S1:2:0|B=10:S1:5:0|C=10:S2:10:0" << "2:B:1:1:1 3:C:1:1:1 1:A:1:0:1" << "I" << ""
            << "2 S1 06-01 5 0 0.625;3 S2 06-01 9.6 0 1;3 S2 06-02 0.4 0 0.0417;1 S1 06-02 2 0.0417 0.2917"
            << "2:06-01:06-01 3:06-01:06-02 1:06-02:06-02" << aucun << "";
        QTest::newRow("deux composants le même jour : la plus grande part")
            << ouvres << "A=10:S1:2:0|B=10:S1:5:0|C=10:S1:2:0" << "2:B:1:1:1 3:C:1:1:1 1:A:1:0:1" << "I" << ""
            << "2 S1 06-01 5 0 0.625;3 S1 06-01 2 0 0.25;1 S1 06-01 2 0.625 0.875"
            << "2:06-01:06-01 3:06-01:06-01 1:06-01:06-01" << aucun << "";
        // At the head of a chain a fixed start is taken as it is, even before the day of the run.
        QTest::newRow("début fixé en tête de chaîne, dans le passé")
            << ouvres << "A=10:S1:2:0" << "1:A:1:0:1:0:05-27" << "I" << "" << "1 S1 05-27 2 0 0.25"
            << "1:05-27:05-27" << aucun << "";
        // Inside a chain, a fixed start of 27 May does not bring the line forward: the component
        // ends on 1 June, and the delay of 2 days gives 3 June.
        QTest::newRow("début fixé dans une chaîne, avant le délai")
            << ouvres << "A=10:S1:2:0|B=10:S1:2:0" << "2:B:1:2:1 1:A:1:1:1:2:05-27" << "I" << ""
            << "2 S1 06-01 2 0 0.25;1 S1 06-03 2 0 0.25" << "2:06-01:06-01 1:06-03:06-03" << aucun << "";
        QTest::newRow("début avant le calendrier : son premier jour")
            << "06-03..06-30:1" << "A=10:S1:2:0" << "1:A:1:0:1" << "I" << "" << "1 S1 06-03 2 0 0.25"
            << "1:06-03:06-03" << aucun << "";
        QTest::newRow("plan commençant par une ligne induite : une chaîne")
            << ouvres << "A=10:S1:2:0|B=10:S1:2:0" << "2:B:1:1:1 1:A:1:0:1" << "I" << ""
            << "2 S1 06-01 2 0 0.25;1 S1 06-01 2 0.25 0.5" << "2:06-01:06-01 1:06-01:06-01" << aucun << "";
        QTest::newRow("calendrier incomplet : début après le dernier jour")
            << ouvres << "A=10:S1:2:0" << "1:A:1:0:1 2:A:2:0:1:100" << "I" << "" << "1 S1 06-01 2 0 0.25"
            << "1:06-01:06-01" << aucun << "Calendrier incomplet";
        // Only the first day's row is expected: filling the last day needs a following day, and
        // the walk stops there before that row is kept. The line gets no dates.
        QTest::newRow("calendrier incomplet : le dernier jour rempli")
            << "06-01..06-02:1" << "A=10:S1:20:0" << "1:A:1:0:1" << "I" << "" << "1 S1 06-01 8 0 1" << "" << aucun
            << "Calendrier incomplet";
        // Here the row of the last calendar day is kept, since each cycle day is placed whole, but
        // the stop still leaves the line without dates.
        QTest::newRow("calendrier incomplet : un cycle")
            << "06-01..06-03:1" << "A=10:S1:2:0 20:S1:6:0:2" << "1:A:1:0:1" << "I" << ""
            << "1 S1 06-01 2 0 0.25;1 S1 06-02 3 0 1;1 S1 06-03 3 0 1" << "" << aucun << "Calendrier incomplet";
        // With no hours available on any day the work never shrinks. The end of the calendar is
        // what stops the walk, after rows of 0 h.
        QTest::newRow("pcmax 0 : jusqu'au bout du calendrier")
            << "06-01..06-03:1" << "A=10:SP:2:0" << "1:A:1:0:1" << "F" << ""
            << "1 SP 06-01 0 0 1;1 SP 06-02 0 0 1" << "" << aucun << "Calendrier incomplet";
    }
    void parcours()
    {
        QFETCH(QString, cal);
        QFETCH(QString, gammes);
        QFETCH(QString, plan);
        QFETCH(QString, capa);
        QFETCH(QString, charge);
        QFETCH(QString, rows);
        QFETCH(QString, dates);
        QFETCH(QStringList, avertissements);
        QFETCH(QString, arret);

        Donnees_Planif d = donnees(cal, gammes, plan, charge);
        Charge_Memoire placees;
        Planification p;
        // Any value other than "F" means infinite mode.
        Calcul_Tot(d, capa == u"F" ? Mode_Capa::Finie : Mode_Capa::Infinie, Aujourdhui, placees, p);
        QCOMPARE(lignes(placees.details), liste(rows, u';'));
        // The qualified name is needed: the local variable dates made by QFETCH hides the
        // function. QCOMPARE leaves the test at the first mismatch, so a wrong load hides later
        // differences in dates, warnings or stop reason.
        QCOMPARE(planif_test::dates(p.dates), liste(dates, u' '));
        QCOMPARE(p.avertissements, avertissements);
        QCOMPARE(p.arret, arret);
    }

    // The routing is taken in operation-number order, whatever order its rows were
    // stored in; article and index reach the data base bound, quotes included.
    void ecrit_en_ordre_des_operations()
    {
        familleDeBase();
        operation("A'1", "0'", 20, "S1", 2);
        operation("A'1", "0'", 10, "S1", 4);
        const qint64 n = ligne("A'1", "0'", 0, 1);
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (99, 1)");
        const Echelonnement e = lance("I", Aujourdhui);
        QCOMPARE(e.fin, Fin_Simulation::Confirmee);
        QCOMPARE(lignesEcrites(), QStringList({QStringLiteral("%1 S1 06-01 4 0 0.5").arg(n),
                                               QStringLiteral("%1 S1 06-01 2 0.5 0.75").arg(n)}));
        QCOMPARE(datesEcrites(), QStringList{QStringLiteral("%1:06-01:06-01").arg(n)});
        // Both rows belong to the same line, so either may be the one read. In SQLite a NULL
        // operand makes the whole concatenation NULL, so this also checks that all four columns
        // are filled.
        QCOMPARE(m_plan.scalar("SELECT TPLA_DETAIL_CODART || '/' || TPLA_DETAIL_NUMAFF || '/' || TPLA_DETAIL_VARNOM "
                               "|| '/' || TPLA_DETAIL_VARGAM FROM TPLA_DETAIL LIMIT 1")
                     .toString(),
                 QStringLiteral("A'1/J0001/00/0'"));
        QCOMPARE(e.textes, QStringList());
    }

    // A planned start left by an earlier run is a fixed start until the schedule is
    // cleared.
    void debut_laisse_par_un_calcul_precedent()
    {
        familleDeBase();
        operation("A", "00", 10, "S1", 2);
        const qint64 n = ligne("A", "00", 0, 1);
        QCOMPARE(lance("I", Aujourdhui).fin, Fin_Simulation::Confirmee);
        // Launched two days later, the run still gives 1 June, because it reads the start stored
        // by the first run as a fixed one.
        QCOMPARE(lance("I", QDate(2026, 6, 3)).fin, Fin_Simulation::Confirmee);
        QCOMPARE(datesEcrites(), QStringList{QStringLiteral("%1:06-01:06-01").arg(n)});
        Efface_planif(m_plan);
        QCOMPARE(lance("I", QDate(2026, 6, 3)).fin, Fin_Simulation::Confirmee);
        QCOMPARE(datesEcrites(), QStringList{QStringLiteral("%1:06-03:06-03").arg(n)});
    }

    // A stop keeps the rows placed so far and the finished lines' new dates; the other
    // lines keep their earlier dates. The warnings come first. The run is written.
    void arret_garde_ce_qui_est_fait()
    {
        familleDeBase();
        operation("A", "00", 10, "S0", 1);
        operation("A", "00", 20, "S1", 2);
        operation("B", "00", 10, "S1", 20);
        const qint64 a = ligne("A", "00", 0, 1, 1);
        const qint64 b = ligne("B", "00", 0, 1, 2);
        // Only the end is set: a planned start would be read as a fixed start and move the lines.
        m_plan.execute("UPDATE TPLA SET TPLA_FinPrev = ?", {QDate(2026, 5, 1)});
        const Echelonnement e = lance("F", QDate(2026, 6, 29));
        QCOMPARE(e.fin, Fin_Simulation::Confirmee);
        QCOMPARE(e.textes, QStringList({Capa0, QStringLiteral("Calendrier incomplet")}));
        // A leaves 6 of the 8 h on 29 June, which B takes. Of B's other 14 h, 8 would fill 30
        // June, the last day of the calendar, so the walk stops and no row is kept for that day.
        QCOMPARE(lignesEcrites(), QStringList({QStringLiteral("%1 S1 06-29 2 0 0.25").arg(a),
                                               QStringLiteral("%1 S1 06-29 6 0 1").arg(b)}));
        QCOMPARE(datesEcrites(), QStringList({QStringLiteral("%1:06-29:06-29").arg(a), QStringLiteral("%1::05-01").arg(b)}));
    }

    // The run's checks before the walk. An empty plan is refused before anything is
    // written; a line that lacks a value the walk reads is named once the run has emptied
    // the load; the component delay missing is the run's to find, the delivery date is not
    // read forward: the run goes to its end.
    void refus_avant_le_calcul_data()
    {
        // An empty column name stands for a plan without lines, and an empty message for a run
        // that shows none.
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Fin_Simulation>("fin");
        QTest::addColumn<bool>("chargeGardee"); // the earlier load stays
        QTest::newRow("plan vide") << "" << "Le planning est vide !" << Fin_Simulation::Arretee << true;
        // The run ends as confirmed in spite of the message, since emptying the earlier load is
        // itself written.
        QTest::newRow("quantité") << "TPLA_Qte"
                                  << "Proc. Calcul_tot : Ligne du plan incomplète : article A, affaire J0001, ligne 3 "
                                     "(valeur absente : TPLA_Qte)"
                                  << Fin_Simulation::Confirmee << false;
        QTest::newRow("délai des composants : trouvé par le calcul")
            << "TPLA_DelaiComp" << "" << Fin_Simulation::Confirmee << false;
        QTest::newRow("livraison : pas lue en avant") << "TPLA_DatLivr" << "" << Fin_Simulation::Confirmee << false;
    }
    void refus_avant_le_calcul()
    {
        QFETCH(QString, champ);
        QFETCH(QString, message);
        QFETCH(Fin_Simulation, fin);
        QFETCH(bool, chargeGardee);
        familleDeBase();
        operation("A", "00", 10, "S1", 2);
        if (!champ.isEmpty()) {
            ligne("A", "00", 0, 1);
            // The column name is put into the text because SQL binds values, not identifiers.
            m_plan.execute(QStringLiteral("UPDATE TPLA SET %1 = NULL").arg(champ));
        }
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (99, 1)");
        const Echelonnement e = lance("I", Aujourdhui);
        QCOMPARE(e.fin, fin);
        QCOMPARE(e.textes, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPLA_DETAIL WHERE TPLA_DETAIL_NUMLIG = 99").toLong(),
                 chargeGardee ? 1 : 0);
    }

    // A data base failure while reading: the run does not begin.
    void echec_de_lecture()
    {
        familleDeBase();
        ligne("A", "00", 0, 1);
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (99, 1)");
        // Without the routing table the run fails while it is still reading, so the row added
        // above must remain.
        m_plan.execute("DROP TABLE TGAM");
        const Echelonnement e = lance("I", Aujourdhui);
        QCOMPARE(e.fin, Fin_Simulation::Arretee);
        QCOMPARE(e.textes.size(), 1);
        // Only the start is checked, as the rest of the message depends on the data base error.
        QVERIFY2(e.textes.first().startsWith("Proc. Calcul_tot : "), qPrintable(e.textes.first()));
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPLA_DETAIL").toLong(), 1);
    }

    // Another station, on a connection of its own, launches a line, changes it or adds one
    // once the run has read the plan: when the run comes to write, it writes nothing (no
    // load for a line that is gone, none made of a quantity the plan no longer holds) and
    // says why.
    void plan_modifie_par_un_autre_poste_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::newRow("ligne lancée") << "DELETE FROM TPLA";
        QTest::newRow("ligne changée") << "UPDATE TPLA SET TPLA_Qte = 3";
        QTest::newRow("ligne ajoutée") << "INSERT INTO TPLA (TPLA_CodArt, TPLA_Numaff, TPLA_Qte, TPLA_PRIOR, TPLA_Niv, "
                                          "TPLA_DelaiComp) VALUES ('A', 'J0002', 1, 2, 0, 0)";
    }
    void plan_modifie_par_un_autre_poste()
    {
        QFETCH(QString, changement);
        familleDeBase();
        operation("A", "00", 10, "S1", 2);
        ligne("A", "00", 0, 1);
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (99, 1)");
        const QString plan = m_famille->family().planPath;
        // The change is made from inside the run, once its reads are done and before it writes, so
        // the conflict happens at the same point each time without threads or timing.
        db::setUnitObserver([&](db::UnitPoint p) {
            if (p == db::UnitPoint::ReadsDone)
                m_famille->execute(plan, changement);
        });
        // The observer refers to local variables, so it must be removed on every way out,
        // including the early return of a failed QCOMPARE; otherwise the next run would call it
        // with dangling references.
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const Echelonnement e = lance("I", Aujourdhui);
        QCOMPARE(e.fin, Fin_Simulation::Arretee);
        QCOMPARE(e.textes, QStringList{"Le planning a été modifié par un autre poste pendant l'échelonnement : rien "
                                         "n'a été enregistré. Relancez l'échelonnement."});
        // The exact text "99" checks two things at once: the earlier load is still there and no
        // row of this run has joined it.
        QCOMPARE(m_plan.scalar("SELECT GROUP_CONCAT(TPLA_DETAIL_NUMLIG) FROM TPLA_DETAIL").toString(), "99");
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NOT NULL").toLong(), 0);
    }

    // A data base failure while the scheduler writes: nothing of the run is written, its
    // message says which procedure failed.
    void echec_de_la_base()
    {
        familleDeBase();
        operation("A", "00", 10, "S1", 2);
        ligne("A", "00", 0, 1);
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (99, 1)");
        // The trigger lets the run read and compute, then fails it when it stores a planned start.
        // RAISE(ABORT) undoes just the failing statement, so dropping the rest of the run's writes
        // is left to its transaction.
        m_plan.execute(
            "CREATE TRIGGER refus BEFORE UPDATE OF TPLA_DebPrev ON TPLA BEGIN SELECT RAISE(ABORT, 'refus'); END");
        const Echelonnement e = lance("I", Aujourdhui);
        QCOMPARE(e.fin, Fin_Simulation::Arretee);
        QCOMPARE(e.textes.size(), 1);
        QVERIFY2(e.textes.first().startsWith("Proc. Calcul_tot : "), qPrintable(e.textes.first()));
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPLA_DETAIL").toLong(), 1);
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NOT NULL").toLong(), 0);
    }
};

// Runs on a core application without a GUI, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_calcul_tot)
#include "tst_calcul_tot.moc"
