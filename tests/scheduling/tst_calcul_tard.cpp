// The backward scheduler on small fixture families, run as the planning window runs it: a
// calendar, sections, routings, planned hours and plan lines in, the scheduled load and
// the lines' planned dates out, with the messages the planner is shown after confirming.
//
// Fixture notation. Calendar: one character per day from Monday 1 June 2026 ("1" a full
// day, "h" a half day, "0" a closed day, "-" no row; blanks ignored). Sections
// "code|capacity|max %". Routings "article|index|operation|section|set-up|per piece
// [|cycle days|weekdays|subcontractor]". Planned hours "section|day|hours|closed". Lines
// "article|index|quantity|delivery|level|priority" (counters 1, 2 ... in that order,
// "null" for a Null). Rows "line|section|day|hours|start|end", in the order written; dates
// "line|start|end". Days are "dd.mm" of 2026.

#include "echelonnement.h"

#include <QTest>

using namespace scheduling;

namespace {

// Day zero of the calendar notation and also the start date handed to the run. It has to be a
// Monday, because the seven-character groups below are read as weeks from it.
const QDate Lundi = QDate(2026, 6, 1);
// Weekends have no row at all here, so the last day on the calendar is Friday 26 June.
const QString Semaines = QStringLiteral("11111-- 11111-- 11111-- 11111--");
// Saturdays are worked and Sundays have a row at rate 0. A closed day that exists is not treated
// like a missing one: it can be a line's end day, as the Monday delivery row shows.
const QString Tous_Jours = QStringLiteral("1111110 1111110 1111110 1111110");
const QStringList Sections = {QStringLiteral("S1|8|100"), QStringLiteral("S2|8|100")};
const QString Incomplet = QStringLiteral("Calendrier incomplet");

// The year is fixed, so fixtures cannot leave 2026. Text that is not a day gives an invalid QDate
// rather than an error.
QDate jour(const QString &texte)
{
    return QDate::fromString(texte + QStringLiteral(".2026"), QStringLiteral("dd.MM.yyyy"));
}
QString texteJour(const db::Value &v)
{
    return v.isNull() ? QStringLiteral("-") : v.toDate().toString(QStringLiteral("dd.MM"));
}
// Four fixed decimals turn doubles into stable text, so hours and day fractions can be compared as
// strings without a tolerance.
QString nombre(const db::Value &v) { return QString::number(v.toDouble(), 'f', 4); }
db::Value valeur(const QString &texte) { return texte == u"null" ? db::Value() : db::Value(texte.toDouble()); }

} // namespace

// Each test writes its fixture through the insert helpers, calls echelonne(), then reads the
// results back as text with charge() and dates(). The helpers share m_plan and the open
// transaction, so fixture rows must be written before the first run, which commits them. init()
// and cleanup() give every test and every data row its own fixture family.
class tst_calcul_tard : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Collects the message boxes of the run, whose texts echelonne() returns for comparison.
    std::unique_ptr<fixture::PromptsScope> m_boites;
    db::Database m_plan;
    // The fixture's rows are written in one transaction, committed when the run starts.
    std::unique_ptr<db::Transaction> m_fixture;

    // Runs the backward scheduling; the texts of the boxes it showed.
    QStringList echelonne(const QString &capa)
    {
        // The fixture is committed once, before the first run. A second call in the same test
        // finds no transaction and goes straight to the scheduler.
        if (m_fixture) {
            m_fixture->commit();
            m_fixture.reset();
        }
        // The capacity argument is "F" for finite, where hours already on a section's day reduce
        // what is left, or "I" for infinite, where each line sees the full capacity.
        return planif_test::Echelonne(*m_famille, m_plan, *m_boites, Type_Plan::AuPlusTard, capa, Lundi).textes;
    }

    void calendrier(const QString &jours) const
    {
        QDate d = Lundi;
        for (const QChar c : jours) {
            // Blanks separate the weeks for the reader and must not use up a day.
            if (c == u' ')
                continue;
            // A "-" writes no row but still moves the date on below, which is how a gap in the
            // calendar is made. A "0" does write a row, with an activity rate of 0.
            if (c != u'-')
                m_plan.execute("INSERT INTO TCAL (TCAL_DATE, TCAL_LIB, TCAL_TxACTIV) VALUES (?, 'jou', ?)",
                               {d, c == u'h' ? 0.5 : double(c.digitValue())});
            d = d.addDays(1);
        }
    }
    void sections(const QStringList &lignes) const
    {
        for (const QString &l : lignes) {
            const QStringList c = l.split(u'|');
            // The code also serves as the label. The maximum is a percentage: capacity 8 at 120
            // gives 9.6 hours.
            m_plan.execute("INSERT INTO TSEC (TSEC_CodSec, TSEC_LibSec, TSEC_capa, TSEC_pcmax) VALUES (?, ?, ?, ?)",
                           {c[0], c[0], c[1].toDouble(), c[2].toInt()});
        }
    }
    void gammes(const QStringList &lignes) const
    {
        for (const QString &l : lignes) {
            QStringList c = l.split(u'|');
            // Pads short routings to nine fields, so that the optional cycle, weekday and
            // subcontractor fields can be read by index. An empty cycle or subcontractor is then
            // stored as Null.
            while (c.size() < 9)
                c.append(QString());
            m_plan.execute("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, "
                           "TGAM_TmpPrep, TGAM_TmpPie, TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn) "
                           "VALUES (?, ?, ?, ?, 'op', ?, ?, ?, ?, ?)",
                           {c[0], c[1], c[2].toInt(), c[3], c[4].toDouble(), c[5].toDouble(),
                            c[6].isEmpty() ? db::Value() : db::Value(c[6].toDouble()), c[7],
                            c[8].isEmpty() ? db::Value() : db::Value(c[8])});
        }
    }
    void heures(const QStringList &lignes) const
    {
        int n = 0;
        for (const QString &l : lignes) {
            const QStringList c = l.split(u'|');
            // The counter gives each row its own six-digit job number, "000001" onwards, so two
            // rows for the same section and day stay distinct.
            m_plan.execute("INSERT INTO THEU (THEU_Date, THEU_CodOpe, THEU_NumAff, THEU_CodSec, THEU_NbrHPlan, "
                           "THEU_Cloture) VALUES (?, '****', ?, ?, ?, ?)",
                           {jour(c[1]), QStringLiteral("%1").arg(++n, 6, 10, QChar(u'0')), c[0], c[2].toDouble(),
                            c[3] == u"1"});
        }
    }
    // Every line starts with the dates of an earlier run, so that a line the run does not
    // reach shows them still.
    void lignes(const QStringList &lignes) const
    {
        for (const QString &l : lignes) {
            const QStringList c = l.split(u'|');
            // The last field is written twice, as the priority and as the line number within the
            // job. That is why the messages of ligne_incomplete() can speak of "ligne 2". Article
            // variant '00' and job 'A0001' are the same for all lines.
            m_plan.execute("INSERT INTO TPLA (TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, TPLA_AffNumlig, "
                           "TPLA_Qte, TPLA_DelaiComp, TPLA_DebPrev, TPLA_FinPrev, TPLA_DatLivr, TPLA_Niv, TPLA_PRIOR, "
                           "TPLA_ORIG) VALUES (?, '00', ?, 'A0001', ?, ?, 0, ?, ?, ?, ?, ?, 'I')",
                           {c[0], c[1], c[5].toInt(), valeur(c[2]), jour("01.01"), jour("02.01"),
                            c[3] == u"null" ? db::Value() : db::Value(jour(c[3])),
                            c[4] == u"null" ? db::Value() : db::Value(c[4].toInt()), c[5].toInt()});
        }
    }
    // A row left by an earlier run.
    void ancienneCharge() const
    {
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                       "TPLA_DETAIL_DUREE, TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN) VALUES (9, 'S9', ?, 1, 0, 1)",
                       {jour("01.01")});
    }

    QStringList charge() const
    {
        QStringList out;
        // Ordering by rowid returns the rows in the order they were written. The expected lists
        // therefore check the order of placement as well as the content.
        db::Query q = m_plan.query("SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, TPLA_DETAIL_DUREE, "
                                   "TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN FROM TPLA_DETAIL ORDER BY rowid");
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), texteJour(q.value(2)),
                               nombre(q.value(3)), nombre(q.value(4)), nombre(q.value(5))}
                       .join(u'|');
        return out;
    }
    QStringList dates() const
    {
        QStringList out;
        // The order is the line counter, which follows the order of insertion, not the order in
        // which the scheduler took the lines.
        db::Query q = m_plan.query("SELECT TPLA_COMPTEUR, TPLA_DebPrev, TPLA_FinPrev FROM TPLA ORDER BY TPLA_COMPTEUR");
        while (q.next())
            out << QStringList{q.value(0).toString(), texteJour(q.value(1)), texteJour(q.value(2))}.join(u'|');
        return out;
    }
    // The copy of the line's own fields written on each of its rows.
    QStringList copiesLigne() const
    {
        QStringList out;
        // DISTINCT folds all the rows of one line into one when their copies agree; a row with a
        // differing copy would appear as an extra entry.
        db::Query q = m_plan.query("SELECT DISTINCT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODART, TPLA_DETAIL_NUMAFF, "
                                   "TPLA_DETAIL_VARNOM, TPLA_DETAIL_VARGAM FROM TPLA_DETAIL ORDER BY 1");
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join(u'|');
        return out;
    }

private slots:
    void init()
    {
        // The family comes first because the plan is opened from it, and the transaction last
        // because it needs the open plan.
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
        m_boites = std::make_unique<fixture::PromptsScope>();
        m_fixture = std::make_unique<db::Transaction>(m_plan);
    }
    void cleanup()
    {
        // Members are released in the reverse order of init(): the transaction before its
        // connection, and the connection before the family it was opened from.
        m_fixture.reset();
        m_boites.reset();
        m_plan = {};
        m_famille.reset();
    }

    void echelonnement_data()
    {
        // Each row is a full scenario. Start and end are fractions of the working day, 0 at its
        // beginning and 1 at its end, and days are filled from the end backwards. An operation
        // lasts set-up plus quantity times the time per piece, and operations are taken from the
        // highest number down.
        QTest::addColumn<QString>("jours");
        QTest::addColumn<QStringList>("secs");
        QTest::addColumn<QStringList>("gams");
        QTest::addColumn<QStringList>("heu");
        QTest::addColumn<QStringList>("plan");
        QTest::addColumn<QString>("capa");
        QTest::addColumn<QStringList>("lignesCharge");
        QTest::addColumn<QStringList>("datesPrevues");
        QTest::addColumn<QStringList>("messages");

        const QStringList rien;
        // The smallest useful routing, two hours of set-up and nothing per piece: on an 8-hour day
        // it fills 0.75 to 1.
        const QStringList gamA = {"A|00|10|S1|2|0"};

        // Placement on the days before delivery.
        QTest::newRow("one operation inside the day before delivery, filled from its end")
            << Semaines << Sections << QStringList{"A|00|10|S1|1|0.5"} << rien << QStringList{"A|00|10|12.06|0|1"}
            << "F" << QStringList{"1|S1|11.06|6.0000|0.2500|1.0000"} << QStringList{"1|11.06|11.06"} << rien;
        // The day holds 8 x 1.2 = 9.6 hours. The remaining 0.4 takes 0.4 / 9.6 = 0.0417 of the day
        // before, hence a start at 0.9583.
        QTest::newRow("capacity 8 at 120 %, infinite: 9.6 hours then 0.4 on the day before")
            << Semaines << QStringList{"S1|8|120"} << QStringList{"A|00|10|S1|10|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "I"
            << QStringList{"1|S1|11.06|9.6000|0.0000|1.0000", "1|S1|10.06|0.4000|0.9583|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        // Finite capacity stops at 8 hours, not 9.6, yet the fraction is still taken on 9.6: 2 /
        // 9.6 = 0.2083, hence 0.7917. The full first day is written from 0.
        QTest::newRow("capacity 8 at 120 %, finite: 8 hours then 2")
            << Semaines << QStringList{"S1|8|120"} << QStringList{"A|00|10|S1|10|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|8.0000|0.0000|1.0000", "1|S1|10.06|2.0000|0.7917|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        // Operation 30 takes 6 hours down to 0.25 and operation 20 the remaining 2, down to
        // exactly 0. Operation 10 must then open a new day instead of leaving an empty row on the
        // 11th.
        QTest::newRow("hours that fit exactly finish the day: the next operation goes on the day before")
            << Semaines << Sections << QStringList{"A|00|30|S1|6|0", "A|00|20|S1|2|0", "A|00|10|S1|1|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|6.0000|0.2500|1.0000", "1|S1|11.06|2.0000|0.0000|0.2500",
                           "1|S1|10.06|1.0000|0.8750|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        // The end day is Sunday 14 June, which has a calendar row at rate 0. It receives no hours
        // but is kept as the planned end, so a line can end on a day where it has no load.
        QTest::newRow("delivery on a Monday, Sunday closed: nothing on the Sunday, which stays the end")
            << Tous_Jours << Sections << QStringList{"A|00|10|S1|10|0"} << rien
            << QStringList{"A|00|1|15.06|0|1"} << "F"
            << QStringList{"1|S1|13.06|8.0000|0.0000|1.0000", "1|S1|12.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|12.06|14.06"} << rien;
        // Sunday 7 June has no calendar row, so the end day itself moves back to Friday 5 June,
        // and the planned end moves with it.
        QTest::newRow("the day before delivery off the calendar: the working day before it")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0"} << rien << QStringList{"A|00|1|08.06|0|1"}
            << "F" << QStringList{"1|S1|05.06|6.0000|0.2500|1.0000"} << QStringList{"1|05.06|05.06"} << rien;
        // Wednesday 10 June is closed: after 8 hours on Thursday, the other 4 land on Tuesday.
        QTest::newRow("a closed day inside the walk gets nothing")
            << QStringLiteral("11111-- 11011--") << Sections << QStringList{"A|00|10|S1|12|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "I"
            << QStringList{"1|S1|11.06|8.0000|0.0000|1.0000", "1|S1|09.06|4.0000|0.5000|1.0000"}
            << QStringList{"1|09.06|11.06"} << rien;
        // Thursday 11 June is worth 4 hours and is filled whole. The last 2 hours are then
        // measured on Wednesday's full 8, giving 0.75 to 1.
        QTest::newRow("a half day has half the capacity")
            << QStringLiteral("11111-- 111h1--") << Sections << QStringList{"A|00|10|S1|6|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "I"
            << QStringList{"1|S1|11.06|4.0000|0.0000|1.0000", "1|S1|10.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        // Only the stored hours are cut, 1.23456 to 1.2345. The start comes from the uncut value:
        // 1 - 1.23456 / 8 = 0.8457.
        QTest::newRow("hours cut, not rounded, to four decimals")
            << Semaines << Sections << QStringList{"A|00|10|S1|1.23456|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F" << QStringList{"1|S1|11.06|1.2345|0.8457|1.0000"}
            << QStringList{"1|11.06|11.06"} << rien;
        QTest::newRow("quantity 0, no routing, another routing index: no row, both dates the end day")
            << Semaines << Sections << QStringList{"A|00|10|S1|2|0"} << rien
            << QStringList{"A|00|0|12.06|0|1", "B|00|5|12.06|0|2", "A|01|5|05.06|0|3"} << "F" << rien
            << QStringList{"1|11.06|11.06", "2|11.06|11.06", "3|04.06|04.06"} << rien;
        QTest::newRow("operations numbered 10000 and above are not scheduled")
            << Semaines << Sections << QStringList{"A|00|10|S1|2|0", "A|00|10000|S1|5|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F" << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|11.06|11.06"} << rien;
        // A quote in either key must reach the routing lookup as an ordinary character; it would
        // break a statement built by pasting the text in.
        QTest::newRow("a quote in the article and the routing index")
            << Semaines << Sections << QStringList{"A'B|0'|10|S1|2|0"} << rien << QStringList{"A'B|0'|1|12.06|0|1"}
            << "F" << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000"} << QStringList{"1|11.06|11.06"} << rien;

        // Level chaining.
        QTest::newRow("a level-1 line ends where its parent starts, before the part the parent uses")
            << Semaines << Sections << QStringList{"P|00|10|S1|2|0", "C|00|10|S2|4|0"} << rien
            << QStringList{"P|00|1|12.06|0|1", "C|00|1|12.06|1|1"} << "I"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "2|S2|11.06|4.0000|0.2500|0.7500"}
            << QStringList{"1|11.06|11.06", "2|11.06|11.06"} << rien;
        // C starts on the 11th at 0.375, but E needs 10 hours: 7 fit under the parent's start at
        // 0.875, and 3 go to the 10th, down to 0.625. That earlier day wins, so D ends on the 10th
        // at 0.625 and takes one hour, to 0.5.
        QTest::newRow("level 2 ends at the earliest start of level 1")
            << Semaines << Sections
            << QStringList{"P|00|10|S1|1|0", "C|00|10|S1|4|0", "E|00|10|S1|10|0", "D|00|10|S2|1|0"} << rien
            << QStringList{"P|00|1|12.06|0|1", "C|00|1|12.06|1|1", "E|00|1|12.06|1|1", "D|00|1|12.06|2|1"} << "I"
            << QStringList{"1|S1|11.06|1.0000|0.8750|1.0000", "2|S1|11.06|4.0000|0.3750|0.8750",
                           "3|S1|11.06|7.0000|0.0000|0.8750", "3|S1|10.06|3.0000|0.6250|1.0000",
                           "4|S2|10.06|1.0000|0.5000|0.6250"}
            << QStringList{"1|11.06|11.06", "2|11.06|11.06", "3|10.06|11.06", "4|10.06|10.06"} << rien;
        // C has used 0.625 of the 11th and E 0.375. On equal days the smaller used part is kept,
        // so D ends at 0.625, where E starts, and overlaps C.
        QTest::newRow("level-1 starts on the same day: the smaller used part")
            << Semaines << Sections
            << QStringList{"P|00|10|S1|1|0", "C|00|10|S1|4|0", "E|00|10|S1|2|0", "D|00|10|S2|1|0"} << rien
            << QStringList{"P|00|1|12.06|0|1", "C|00|1|12.06|1|1", "E|00|1|12.06|1|1", "D|00|1|12.06|2|1"} << "I"
            << QStringList{"1|S1|11.06|1.0000|0.8750|1.0000", "2|S1|11.06|4.0000|0.3750|0.8750",
                           "3|S1|11.06|2.0000|0.6250|0.8750", "4|S2|11.06|1.0000|0.5000|0.6250"}
            << QStringList{"1|11.06|11.06", "2|11.06|11.06", "3|11.06|11.06", "4|11.06|11.06"} << rien;
        QTest::newRow("several level-0 lines in a priority: level 1 ends at the last one's start")
            << Semaines << Sections << QStringList{"P|00|10|S1|2|0", "C|00|10|S2|1|0"} << rien
            << QStringList{"P|00|1|12.06|0|1", "P|00|1|05.06|0|1", "C|00|1|12.06|1|1"} << "I"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "2|S1|04.06|2.0000|0.7500|1.0000",
                           "3|S2|04.06|1.0000|0.6250|0.7500"}
            << QStringList{"1|11.06|11.06", "2|04.06|04.06", "3|04.06|04.06"} << rien;
        QTest::newRow("a priority that begins with a dependent line ends on the lines of the one before")
            << Semaines << Sections << QStringList{"P|00|10|S1|2|0", "C|00|10|S2|4|0", "D|00|10|S1|1|0"} << rien
            << QStringList{"P|00|1|12.06|0|1", "C|00|1|12.06|1|1", "C|00|1|12.06|1|2", "D|00|1|12.06|2|3"} << "I"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "2|S2|11.06|4.0000|0.2500|0.7500",
                           "3|S2|11.06|4.0000|0.2500|0.7500", "4|S1|11.06|1.0000|0.1250|0.2500"}
            << QStringList{"1|11.06|11.06", "2|11.06|11.06", "3|11.06|11.06", "4|11.06|11.06"} << rien;

        // Cycles and the weekday rule.
        QTest::newRow("cycle of 3 days with 0.4 of the day used, then the working day before its first day")
            << Semaines << Sections << QStringList{"A|00|20|S1|3.2|0", "A|00|10|S1|6|0|3", "A|00|5|S1|1|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|3.2000|0.6000|1.0000", "1|S1|10.06|2.0000|0.0000|1.0000",
                           "1|S1|09.06|2.0000|0.0000|1.0000", "1|S1|08.06|2.0000|0.0000|1.0000",
                           "1|S1|05.06|1.0000|0.8750|1.0000"}
            << QStringList{"1|05.06|11.06"} << rien;
        // The 6 hours are spread at 6 / 2.5 = 2.4 a day. The rows agree with 2.5 less the used
        // 0.4, that is 2.1, taken up to 3 whole days. The daily share is not adjusted, so 7.2
        // hours are written in all.
        QTest::newRow("cycle of 2.5 days with 0.4 of the day used: 3 days")
            << Semaines << Sections << QStringList{"A|00|20|S1|3.2|0", "A|00|10|S1|1|0.5|2.5"} << rien
            << QStringList{"A|00|10|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|3.2000|0.6000|1.0000", "1|S1|10.06|2.4000|0.0000|1.0000",
                           "1|S1|09.06|2.4000|0.0000|1.0000", "1|S1|08.06|2.4000|0.0000|1.0000"}
            << QStringList{"1|08.06|11.06"} << rien;
        // With half the day used, 2.5 - 0.5 is exactly 2, so no third day is taken, and 4.8 hours
        // are written for an operation of 6.
        QTest::newRow("cycle of 2.5 days with 0.5 of the day used: 2 days")
            << Semaines << Sections << QStringList{"A|00|20|S1|4|0", "A|00|10|S1|1|0.5|2.5"} << rien
            << QStringList{"A|00|10|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|4.0000|0.5000|1.0000", "1|S1|10.06|2.4000|0.0000|1.0000",
                           "1|S1|09.06|2.4000|0.0000|1.0000"}
            << QStringList{"1|09.06|11.06"} << rien;
        // Monday 8 June is a half day. The 3 hours after the cycle are measured on 4, not on the 8
        // of the cycle days: 1 - 3 / 4 = 0.25.
        QTest::newRow("after a cycle: the day before its first day, at that day's own rate")
            << QStringLiteral("11111-- h1111--") << Sections
            << QStringList{"A|00|30|S1|4|0", "A|00|20|S1|2|0|2", "A|00|10|S1|3|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|4.0000|0.5000|1.0000", "1|S1|10.06|1.0000|0.0000|1.0000",
                           "1|S1|09.06|1.0000|0.0000|1.0000", "1|S1|08.06|3.0000|0.2500|1.0000"}
            << QStringList{"1|08.06|11.06"} << rien;
        // A cycle of 0.01 day is shorter than the quarter already used, so it takes no day. It
        // still resets the used part: the next operation is written from the end of the same day
        // and overlaps the first.
        QTest::newRow("zero-day cycle: no row, the used part back to 0")
            << Semaines << Sections << QStringList{"A|00|20|S1|2|0", "A|00|15|S1|0|0|0.01", "A|00|10|S1|2|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "I"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "1|S1|11.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|11.06|11.06"} << rien;
        // Weekday digits count from Sunday as 1, so "2" is Monday. The cycle takes no day but
        // moves the walk from Thursday to Monday 8 June, a half day, where 2 hours of 4 start at
        // 0.5.
        QTest::newRow("zero-day cycle on Mondays from a Thursday: the next placement on Monday, at its rate")
            << QStringLiteral("11111-- h1111--") << Sections
            << QStringList{"A|00|20|S1|2|0", "A|00|15|S1|0|0|0.01|2", "A|00|10|S1|2|0"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "1|S1|08.06|2.0000|0.5000|1.0000"}
            << QStringList{"1|08.06|11.06"} << rien;
        // The rule leads to Sunday 7 June, which has no calendar row, so the next hours go to
        // Friday 5 June instead of stopping the run.
        QTest::newRow("zero-day cycle on Sundays, not in the calendar: nothing there, the walk goes on before")
            << Semaines << Sections << QStringList{"A|00|20|S1|2|0", "A|00|15|S1|0|0|0.01|1", "A|00|10|S1|2|0"}
            << rien << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "1|S1|05.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|05.06|11.06"} << rien;
        // The digits 2, 4 and 6 are Monday, Wednesday and Friday. From Thursday the walk goes back
        // to Wednesday 10 June, and the one cycle day is the day before it, the 9th.
        QTest::newRow("weekday rule 246 from a Thursday: the cycle day before the Wednesday")
            << Semaines << Sections << QStringList{"A|00|20|S1|2|0", "A|00|10|S1|1|0|1|246", "A|00|5|S1|2|0"}
            << rien << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "1|S1|09.06|1.0000|0.0000|1.0000",
                           "1|S1|08.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|08.06|11.06"} << rien;
        // Same rule with every day open: from Sunday 14 June the nearest listed day is Friday the
        // 12th, and the cycle day is Thursday the 11th.
        QTest::newRow("weekday rule 246 from a Sunday: the Friday before")
            << QStringLiteral("1111111 1111111 1111111") << Sections
            << QStringList{"A|00|20|S1|2|0", "A|00|10|S1|1|0|1|246"} << rien << QStringList{"A|00|1|15.06|0|1"}
            << "F" << QStringList{"1|S1|14.06|2.0000|0.7500|1.0000", "1|S1|11.06|1.0000|0.0000|1.0000"}
            << QStringList{"1|11.06|14.06"} << rien;
        // The 10th and the 9th are taken by the subcontractor without loading section S1, so the
        // next operation lands on the 8th.
        QTest::newRow("subcontracted cycle: its days pass without a row")
            << Semaines << Sections << QStringList{"A|00|20|S1|2|0", "A|00|15|S1|2|0|2||F1", "A|00|10|S1|2|0"}
            << rien << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "1|S1|08.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|08.06|11.06"} << rien;
        // Cycle hours are spread over days without looking at capacity, so rows are written even
        // at capacity 0. Plain hours on such a section get none, as the S0 rows further down show.
        QTest::newRow("cycle on a section without capacity: warned, its days still taken")
            << Semaines << QStringList{"S0|0|100"} << QStringList{"A|00|10|S0|2|0|2"} << rien
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S0|10.06|1.0000|0.0000|1.0000", "1|S0|09.06|1.0000|0.0000|1.0000"}
            << QStringList{"1|09.06|11.06"}
            << QStringList{"La section S0 a une capacité à 0, ce qui peut empêcher la création des OF"};

        // Capacity.
        QTest::newRow("infinite: two lines on one day each get the whole day")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0", "B|00|10|S1|6|0"} << rien
            << QStringList{"A|00|1|12.06|0|1", "B|00|1|12.06|0|2"} << "I"
            << QStringList{"1|S1|11.06|6.0000|0.2500|1.0000", "2|S1|11.06|6.0000|0.2500|1.0000"}
            << QStringList{"1|11.06|11.06", "2|11.06|11.06"} << rien;
        // The first line leaves 2 hours on the 11th. Taking them finishes the day, so the row runs
        // from 0 to 1 although it holds a quarter of the capacity; the other 4 hours go to the
        // 10th.
        QTest::newRow("finite: the second line gets what the first left")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0", "B|00|10|S1|6|0"} << rien
            << QStringList{"A|00|1|12.06|0|1", "B|00|1|12.06|0|2"} << "F"
            << QStringList{"1|S1|11.06|6.0000|0.2500|1.0000", "2|S1|11.06|2.0000|0.0000|1.0000",
                           "2|S1|10.06|4.0000|0.5000|1.0000"}
            << QStringList{"1|11.06|11.06", "2|10.06|11.06"} << rien;
        // Of the planned hours, only the 3 open ones on S1 count for the 11th, which leaves 5.
        // Counting the 5 closed hours too would fill the day.
        QTest::newRow("finite: open planned hours load the day, closed ones and other sections do not")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0"}
            << QStringList{"S1|11.06|3|0", "S1|11.06|5|1", "S2|11.06|8|0", "S1|10.06|2|1"}
            << QStringList{"A|00|1|12.06|0|1"} << "F"
            << QStringList{"1|S1|11.06|5.0000|0.0000|1.0000", "1|S1|10.06|1.0000|0.8750|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        // The full day gets no row but remains the planned end, while the start follows the hours
        // actually placed on the 10th.
        QTest::newRow("finite: a full day gets nothing")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0"} << QStringList{"S1|11.06|8|0"}
            << QStringList{"A|00|1|12.06|0|1"} << "F" << QStringList{"1|S1|10.06|6.0000|0.2500|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        // The room left is 8 - 7.99995 = 0.00005, which cuts to 0.0000 and would give an empty
        // row. It is still deducted from the 6 hours, and the remaining 5.99995 cuts to 5.9999.
        QTest::newRow("finite: a day short of full by less than the last decimal is finished without a row")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0"} << QStringList{"S1|11.06|7.99995|0"}
            << QStringList{"A|00|1|12.06|0|1"} << "F" << QStringList{"1|S1|10.06|5.9999|0.2500|1.0000"}
            << QStringList{"1|10.06|11.06"} << rien;
        QTest::newRow("infinite: the same full day takes the whole capacity")
            << Semaines << Sections << QStringList{"A|00|10|S1|6|0"} << QStringList{"S1|11.06|8|0"}
            << QStringList{"A|00|1|12.06|0|1"} << "I" << QStringList{"1|S1|11.06|6.0000|0.2500|1.0000"}
            << QStringList{"1|11.06|11.06"} << rien;
        // The first line's cycle puts 8 hours on the 10th. The second line, whose end day that is,
        // finds it full and moves to the 9th, so load written earlier in the same run counts like
        // planned hours.
        QTest::newRow("finite: cycle rows of this run load their days")
            << Semaines << Sections << QStringList{"A|00|10|S1|8|0|1", "B|00|10|S1|2|0"} << rien
            << QStringList{"A|00|1|12.06|0|1", "B|00|1|11.06|0|2"} << "F"
            << QStringList{"1|S1|10.06|8.0000|0.0000|1.0000", "2|S1|09.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|10.06|11.06", "2|09.06|10.06"} << rien;
        // The operation without capacity is skipped and leaves the used part alone: the next one
        // still starts from the end of the 11th.
        QTest::newRow("a section without capacity is warned about and gets nothing, the run goes on")
            << Semaines << QStringList{"S0|0|100", "S1|8|100"} << QStringList{"A|00|20|S0|3|0", "A|00|10|S1|2|0"}
            << rien << QStringList{"A|00|1|12.06|0|1"} << "F" << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|11.06|11.06"}
            << QStringList{"La section S0 a une capacité à 0, ce qui peut empêcher la création des OF"};
        // Four meetings with S0, two in each line, give a single message, so the warning is
        // remembered for the whole run and not per line.
        QTest::newRow("a section without capacity met by two operations of two lines is warned about once")
            << Semaines << QStringList{"S0|0|100", "S1|8|100"}
            << QStringList{"A|00|30|S0|1|0", "A|00|20|S1|2|0", "A|00|10|S0|3|0"} << rien
            << QStringList{"A|00|1|12.06|0|1", "A|00|1|12.06|0|2"} << "I"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "2|S1|11.06|2.0000|0.7500|1.0000"}
            << QStringList{"1|11.06|11.06", "2|11.06|11.06"}
            << QStringList{"La section S0 a une capacité à 0, ce qui peut empêcher la création des OF"};

        // Stops: what is written before stays, the line being placed keeps its dates.
        QTest::newRow("maximum 0 % with a capacity: the walk runs off the calendar")
            << Semaines << QStringList{"S1|8|0"} << gamA << rien << QStringList{"A|00|1|12.06|0|1"} << "F" << rien
            << QStringList{"1|01.01|02.01"} << QStringList{Incomplet};
        QTest::newRow("a deleted section stops the run; rows placed so far stay")
            << Semaines << Sections << QStringList{"A|00|10|S1|2|0", "B|00|20|S1|3|0", "B|00|10|ZZ|1|0"} << rien
            << QStringList{"A|00|1|12.06|0|1", "B|00|1|12.06|0|2", "A|00|1|05.06|0|3"} << "I"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000", "2|S1|11.06|3.0000|0.6250|1.0000"}
            << QStringList{"1|11.06|11.06", "2|01.01|02.01", "3|01.01|02.01"}
            << QStringList{"Erreur interne: La section ZZ n'existe plus !!!"};
        QTest::newRow("a plan that begins with a dependent line")
            << Semaines << Sections << gamA << rien << QStringList{"A|00|1|12.06|1|1", "A|00|1|12.06|0|2"} << "F"
            << rien << QStringList{"1|01.01|02.01", "2|01.01|02.01"} << QStringList{Incomplet};
        QTest::newRow("calendar too short at the end")
            << Semaines << Sections << gamA << rien << QStringList{"A|00|1|12.06|0|1", "A|00|1|28.06|0|2"} << "F"
            << QStringList{"1|S1|11.06|2.0000|0.7500|1.0000"} << QStringList{"1|11.06|11.06", "2|01.01|02.01"}
            << QStringList{Incomplet};
        // The counterpart of the row above: delivery one day earlier makes 26 June the end day,
        // which is on the calendar, and the line is placed.
        QTest::newRow("the day before delivery is the last calendar day")
            << Semaines << Sections << gamA << rien << QStringList{"A|00|1|27.06|0|1"} << "F"
            << QStringList{"1|S1|26.06|2.0000|0.7500|1.0000"} << QStringList{"1|26.06|26.06"} << rien;
        // The end day would be 31 May, before the first calendar row, so nothing is placed.
        QTest::newRow("delivery before the calendar")
            << Semaines << Sections << gamA << rien << QStringList{"A|00|1|01.06|0|1"} << "F" << rien
            << QStringList{"1|01.01|02.01"} << QStringList{Incomplet};
        // Of 20 hours, 16 fill the 2nd and the 1st, and 4 find no day left.
        QTest::newRow("calendar too short at the start: the line's rows so far stay")
            << Semaines << Sections << QStringList{"A|00|10|S1|20|0"} << rien << QStringList{"A|00|1|03.06|0|1"}
            << "F" << QStringList{"1|S1|02.06|8.0000|0.0000|1.0000", "1|S1|01.06|8.0000|0.0000|1.0000"}
            << QStringList{"1|01.01|02.01"} << QStringList{Incomplet};
        // The routing is given in ascending order on purpose: operation 20, the cycle, is still
        // taken first and uses 1 June. Operation 10 then needs an earlier day, and none exists.
        QTest::newRow("a cycle on the first calendar day, then hours: no day before it")
            << Semaines << Sections << QStringList{"A|00|10|S1|1|0", "A|00|20|S1|1|0|1"} << rien
            << QStringList{"A|00|1|03.06|0|1"} << "F" << QStringList{"1|S1|01.06|1.0000|0.0000|1.0000"}
            << QStringList{"1|01.01|02.01"} << QStringList{Incomplet};
        // Same position, but nothing follows the cycle, so reaching the first calendar day is not
        // an error in itself. The end stays on 2 June, the day before delivery.
        QTest::newRow("a cycle on the first calendar day ending the routing: the line starts on it")
            << Semaines << Sections << QStringList{"A|00|10|S1|1|0|1"} << rien << QStringList{"A|00|1|03.06|0|1"}
            << "F" << QStringList{"1|S1|01.06|1.0000|0.0000|1.0000"} << QStringList{"1|01.06|02.06"} << rien;
        // One hour a day for three days, with only 1 June available: the first cycle day is
        // written before the second one is found missing.
        QTest::newRow("a cycle running past the calendar start")
            << Semaines << Sections << QStringList{"A|00|10|S1|3|0|3"} << rien << QStringList{"A|00|1|03.06|0|1"}
            << "F" << QStringList{"1|S1|01.06|1.0000|0.0000|1.0000"} << QStringList{"1|01.01|02.01"}
            << QStringList{Incomplet};
    }
    void echelonnement()
    {
        QFETCH(QString, jours);
        QFETCH(QStringList, secs);
        QFETCH(QStringList, gams);
        QFETCH(QStringList, heu);
        QFETCH(QStringList, plan);
        QFETCH(QString, capa);
        QFETCH(QStringList, lignesCharge);
        QFETCH(QStringList, datesPrevues);
        QFETCH(QStringList, messages);
        calendrier(jours);
        sections(secs);
        gammes(gams);
        heures(heu);
        lignes(plan);
        // Added to every scenario, so each expected load also proves that the run emptied the old
        // one, even where it stops early.
        ancienneCharge();

        // The run happens here, inside the comparison; the two lines below read what it wrote and
        // must come after it.
        QCOMPARE(echelonne(capa), messages);
        QCOMPARE(charge(), lignesCharge);
        QCOMPARE(dates(), datesPrevues);
    }

    // Each row carries its line's article, job and both variants.
    void copie_de_la_ligne()
    {
        calendrier(Semaines);
        sections(Sections);
        // Two operations on two sections give two load rows for the one line, so the copy is
        // checked on more than a single row.
        gammes({"A|01|10|S1|2|0", "A|01|20|S2|2|0"});
        lignes({"A|01|1|12.06|0|1"});
        // lignes() writes '00' as the article variant. Changing it to '07', against '01' for the
        // routing index, makes a swap of the two columns visible.
        m_plan.execute("UPDATE TPLA SET TPLA_VarNom = '07'");
        QCOMPARE(echelonne("F"), QStringList());
        QCOMPARE(copiesLigne(), QStringList{"1|A|A0001|07|01"});
    }

    // A line that lacks a value the walk needs is named before the scheduler writes
    // anything: the run has emptied the load, the lines keep their dates.
    void ligne_incomplete_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("message");
        // The placeholder receives the name of the first column found empty; the rest identifies
        // the line by article, job and line number.
        const QString ligne2 =
            QStringLiteral("Proc. Calcul_tard : Ligne du plan incomplète : article B, affaire A0001, ligne 2 "
                           "(valeur absente : %1)");
        QTest::newRow("quantity") << "B|00|null|12.06|0|2" << ligne2.arg("TPLA_Qte");
        // This line is at level 1 and would end on its parent's start, yet its delivery date is
        // still required.
        QTest::newRow("delivery date of a dependent line") << "B|00|1|null|1|2" << ligne2.arg("TPLA_DatLivr");
        QTest::newRow("level") << "B|00|1|12.06|null|2" << ligne2.arg("TPLA_Niv");
    }
    void ligne_incomplete()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, message);
        calendrier(Semaines);
        sections(Sections);
        gammes({"A|00|10|S1|2|0", "B|00|10|S1|2|0"});
        lignes({"A|00|1|12.06|0|1", ligne});
        ancienneCharge();
        QCOMPARE(echelonne("F"), QStringList{message});
        QCOMPARE(charge(), QStringList());
        QCOMPARE(dates(), (QStringList{"1|01.01|02.01", "2|01.01|02.01"}));
    }

    // The component delay is the forward walk's: the backward one does not need it.
    void delai_composants_absent()
    {
        calendrier(Semaines);
        sections(Sections);
        gammes({"A|00|10|S1|2|0"});
        lignes({"A|00|1|12.06|0|1"});
        // lignes() writes 0 for this delay, so the Null has to be set afterwards.
        m_plan.execute("UPDATE TPLA SET TPLA_DelaiComp = NULL");
        QCOMPARE(echelonne("F"), QStringList());
        QCOMPARE(dates(), QStringList{"1|11.06|11.06"});
    }

    void plan_vide()
    {
        calendrier(Semaines);
        ancienneCharge();
        QCOMPARE(echelonne("F"), QStringList{"Le planning est vide !"});
        // An empty plan is noticed before the earlier load is cleared, unlike an incomplete line,
        // so the old row is still there.
        QCOMPARE(charge(), QStringList{"9|S9|01.01|1.0000|0.0000|1.0000"});
    }

    // A data base failure while writing takes the whole run back: the earlier schedule stays.
    void echec_de_la_base()
    {
        calendrier(Semaines);
        sections(Sections);
        gammes({"A|00|10|S1|2|0"});
        lignes({"A|00|1|12.06|0|1", "A|00|1|05.06|0|2"});
        ancienneCharge();
        m_plan.execute("CREATE TRIGGER refus BEFORE UPDATE OF TPLA_DebPrev ON TPLA WHEN NEW.TPLA_COMPTEUR = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'refus du test'); END");
        const QStringList messages = echelonne("F");
        QCOMPARE(messages.size(), 1);
        // Only the prefix is compared, because the rest of the message comes from the data base
        // layer.
        QVERIFY2(messages.first().startsWith(QStringLiteral("Proc. Calcul_tard : ")), qPrintable(messages.first()));
        QCOMPARE(charge(), QStringList{"9|S9|01.01|1.0000|0.0000|1.0000"});
        QCOMPARE(dates(), (QStringList{"1|01.01|02.01", "2|01.01|02.01"}));
    }

    // A second run gives the same schedule: the first one's rows are gone.
    void deux_echelonnements()
    {
        calendrier(Semaines);
        sections(Sections);
        gammes({"A|00|10|S1|6|0"});
        // Both lines want 6 hours of the same 8-hour day, so under finite capacity the result
        // depends on the load already present. First-run rows left in place would push the second
        // run to earlier days.
        lignes({"A|00|1|12.06|0|1", "A|00|1|12.06|0|2"});
        QCOMPARE(echelonne("F"), QStringList());
        const QStringList premier = charge();
        QCOMPARE(echelonne("F"), QStringList());
        QCOMPARE(charge(), premier);
        QCOMPARE(premier.size(), 3);
    }
};

// The tests run under a core application without windows; the boxes are read as text through
// PromptsScope.
QTEST_GUILESS_MAIN(tst_calcul_tard)
#include "tst_calcul_tard.moc"
