// The working calendar without its window: extension from the weekday rates of TPAR,
// days of a period, all-or-nothing writes, and the reading of typed dates and rates.
#include "support/fixturefamily.h"

#include "forms/date_saisie.h"
#include "platform/runerror.h"
#include "platform/scriptedprompts.h"
#include "techdata/calendrier.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace techdata;

namespace {

using Taux = QList<double>; // Sunday first

// Shifts a Sunday-first list by one place into the 1-based rates before storing them: taux.at(0)
// goes to t[1] for Sunday, taux.at(6) to t[7] for Saturday. The list must hold seven values.
void ecrireTaux(const db::Database &plan, const Taux &taux)
{
    // Slot 0 belongs to no weekday and stays 0, which is why the TauxJours written out in the
    // tests below have eight values.
    TauxJours t{};
    for (int w = 1; w <= 7; ++w)
        t[w] = taux.at(w - 1);
    Ecrire_Taux_Jours(plan, t);
}

// Monday to Friday at 1, the weekend at 0. A day whose rate is 0 gets no row in TCAL, so the
// counts expected with these rates are counts of weekdays.
const Taux Semaine = {0, 1, 1, 1, 1, 1, 0};

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so every case starts from
// a new fixture with an empty TCAL and no prompt recorded. Tests pass the current day as an
// argument, mostly 15/06/2026, so the expected dates do not move with the clock. Errors come back
// in two ways: Genere_Calendrier shows a message and returns 0, while the functions it is tested
// beside throw.
class tst_calendrier : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;
    // Shared with the ui layer through setPrompts, so the tests can read afterwards which messages
    // the code under test showed.
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    qint64 lignes() const { return m_plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TCAL")).toLong(); }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup()
    {
        // The scripted prompts are withdrawn and the connection closed before the fixture that
        // opened it is destroyed.
        ui::setPrompts(nullptr);
        m_plan.close();
        m_famille.reset();
    }

    // With a current day of 15/06/2026, the first row runs from Monday 01/01/2024 to Friday
    // 31/12/2027: 1461 days, or 208 weeks and 5 weekdays, give 208 * 5 + 5 = 1045. The second
    // covers 1462 days from a Wednesday: 1040 plus the 4 weekdays among the last 6 days make 1044.
    void genere_data()
    {
        QTest::addColumn<QDate>("dernier"); // last stored day; invalid: empty calendar
        QTest::addColumn<QDate>("fin");     // invalid: no end date given
        QTest::addColumn<Taux>("taux");
        QTest::addColumn<int>("ecrits");
        QTest::addColumn<QDate>("premier");
        QTest::addColumn<QDate>("ultime");

        QTest::newRow("empty calendar, no end: two years back to four years on")
            << QDate() << QDate() << Semaine << 1045 << QDate(2024, 1, 1) << QDate(2027, 12, 31);
        QTest::newRow("after the last day, no end: four years on, both included")
            << QDate(2026, 3, 31) << QDate() << Semaine << 1044 << QDate(2026, 4, 1) << QDate(2030, 4, 1);
        QTest::newRow("end on the last day: nothing")
            << QDate(2026, 3, 31) << QDate(2026, 3, 31) << Semaine << 0 << QDate() << QDate();
        QTest::newRow("end before the last day: nothing")
            << QDate(2026, 3, 31) << QDate(2026, 1, 5) << Semaine << 0 << QDate() << QDate();
        QTest::newRow("every rate 0: nothing")
            << QDate() << QDate() << Taux{0, 0, 0, 0, 0, 0, 0} << 0 << QDate() << QDate();
        // From 01/04 to 30/06/2026 there are 91 days, exactly 13 weeks, with six days kept in
        // each: 78. A half rate still counts as one stored day.
        QTest::newRow("Saturday at half rate")
            << QDate(2026, 3, 31) << QDate(2026, 6, 30) << Taux{0, 1, 1, 1, 1, 1, 0.5} << 78 << QDate(2026, 4, 1)
            << QDate(2026, 6, 30);
    }
    void genere()
    {
        QFETCH(QDate, dernier);
        QFETCH(QDate, fin);
        QFETCH(Taux, taux);
        QFETCH(int, ecrits);
        QFETCH(QDate, premier);
        QFETCH(QDate, ultime);
        ecrireTaux(m_plan, taux);
        if (dernier.isValid())
            QCOMPARE(Ajoute_Jours(m_plan, {{dernier, QStringLiteral("Mar"), 1}}), 1);
        // Taken after the seeded day is stored, so that day is not counted among the generated
        // ones.
        const qint64 avant = lignes();

        // An invalid QDate in the table stands for no end date, which the function takes as
        // nullopt.
        const std::optional<QDate> jusqua = fin.isValid() ? std::optional(fin) : std::nullopt;
        QCOMPARE(Genere_Calendrier(m_plan, jusqua, QDate(2026, 6, 15)), ecrits);

        QCOMPARE(lignes() - avant, ecrits);
        QCOMPARE(m_prompts->shown().size(), 0);
        // With nothing written there is no first or last new day to compare.
        if (ecrits == 0)
            return;
        // Lower bound that keeps the seeded day out of the checks below; for an empty calendar it
        // sorts before any real ISO date, so all rows are read.
        const QString apres = dernier.isValid() ? dernier.toString(Qt::ISODate) : QStringLiteral("0000-00-00");
        QCOMPARE(m_plan.scalar(QStringLiteral("SELECT MIN(TCAL_DATE) FROM TCAL WHERE TCAL_DATE > ?"), {apres}).toDate(),
                 premier);
        QCOMPARE(Dernier_Jour(m_plan), ultime);
        // Labels: the first three letters of the French weekday names.
        db::Query q = m_plan.query(QStringLiteral("SELECT TCAL_DATE, TCAL_LIB, TCAL_TxACTIV FROM TCAL WHERE TCAL_DATE > ?"),
                                   {apres});
        while (q.next()) {
            const QDate d = q.value(0).toDate();
            // Qt numbers Monday 1 to Sunday 7, the rates Sunday 1 to Saturday 7. Sunday gives 7 %
            // 7 + 1 = 1, Monday 2 and Saturday 7.
            const int w = d.dayOfWeek() % 7 + 1;
            QCOMPARE(q.value(1).toString(), Noms_Jours()[w].left(3));
            QCOMPARE(q.value(2).toDouble(), taux.at(w - 1));
        }
    }

    void genereSansTauxNeEcritRien()
    {
        // The fixture's TPAR row has no weekday rates: stopped while the rates are read.
        QCOMPARE(Genere_Calendrier(m_plan, std::nullopt, QDate(2026, 6, 15)), 0);
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Utilisation incorrecte de Null")});
        QCOMPARE(m_prompts->shown().first().buttons, ui::Buttons::Ok);
        QCOMPARE(lignes(), 0);
    }

    // The clash is on Wednesday 14, the third of the five days, so Monday and Tuesday would remain
    // if the days were kept one by one.
    void ajoutToutOuRien()
    {
        // A day already stored in the middle of a period: no day of the period stays.
        QCOMPARE(Ajoute_Jours(m_plan, {{QDate(2026, 1, 14), QStringLiteral("Mer"), 1}}), 1);
        const QList<JourCalendrier> periode = Jours_Periode(QDate(2026, 1, 12), QDate(2026, 1, 16), TauxJours{0, 0, 1, 1, 1, 1, 1, 0});
        QCOMPARE(periode.size(), 5);
        try {
            Ajoute_Jours(m_plan, periode);
            QFAIL("the stored day was written twice");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), db::err::DuplicateKey);
        }
        // The row left is the one stored before the period was tried.
        QCOMPARE(lignes(), 1);
    }

    // A rate outside 0 to 1 (a negative or swollen day capacity) is refused by every
    // writer, with its message, nothing written.
    void tauxHorsDeZeroAUn_data()
    {
        QTest::addColumn<double>("taux");
        QTest::newRow("2") << 2.0;
        QTest::newRow("7") << 7.0;
        QTest::newRow("-1") << -1.0;
    }
    void tauxHorsDeZeroAUn()
    {
        QFETCH(double, taux);
        ecrireTaux(m_plan, Semaine);
        const QString message = QStringLiteral("Le taux d'activité doit être compris entre 0 et 1.");
        try {
            // The first day is valid and only the second is out of range, so the count of 0 below
            // also proves that the valid one was not kept.
            Ajoute_Jours(m_plan, {{QDate(2026, 1, 14), QStringLiteral("Mer"), 1}, {QDate(2026, 1, 17), QStringLiteral("Sam"), taux}});
            QFAIL("a day written at that rate");
        } catch (const rt::Error &e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(lignes(), 0);
        TauxJours t = Lire_Taux_Jours(m_plan);
        // Slot 7 is Saturday, stored at 0 by Semaine; line by line the writers must leave that 0
        // in place.
        t[7] = taux;
        QVERIFY_THROWS_EXCEPTION(rt::Error, Ecrire_Taux_Jours(m_plan, t));
        QVERIFY_THROWS_EXCEPTION(rt::Error, Etend_Calendrier(m_plan, QDate(2026, 2, 28), t, QDate(2026, 1, 1)));
        QCOMPARE(lignes(), 0);
        QCOMPARE(Lire_Taux_Jours(m_plan)[7], 0.0);
        // A rate stored outside the range by an older version: the extension says so.
        m_plan.execute(QStringLiteral("UPDATE TPAR SET TPAR_TxActiv_SAM = ?"), {taux});
        QCOMPARE(Genere_Calendrier(m_plan, QDate(2026, 2, 28), QDate(2026, 6, 15)), 0);
        // A single message is expected, because the errors thrown earlier reached the test without
        // being shown.
        QCOMPARE(m_prompts->texts(), QStringList{message});
        QCOMPARE(lignes(), 0);
    }

    void periodeInversee()
    {
        // An end before the start gives an empty list, not an error. With equal dates the one day
        // counts, as both ends are included.
        QVERIFY(Jours_Periode(QDate(2026, 2, 1), QDate(2026, 1, 31), TauxJours{0, 1, 1, 1, 1, 1, 1, 1}).isEmpty());
        QCOMPARE(Jours_Periode(QDate(2026, 2, 1), QDate(2026, 2, 1), TauxJours{0, 1, 1, 1, 1, 1, 1, 1}).size(), 1);
    }

    void suppressionEtEffacement()
    {
        ecrireTaux(m_plan, Semaine);
        // January 2024 starts on a Monday: four weeks give 20 weekdays and the 29th to the 31st
        // three more. 1 January is among them, since only the weekday rates decide.
        QCOMPARE(Genere_Calendrier(m_plan, QDate(2024, 1, 31), QDate(2026, 6, 15)), 23);
        Supprime_Jours(m_plan, {QDate(2024, 1, 2), QDate(2024, 1, 3)});
        QCOMPARE(lignes(), 21);
        QVERIFY(!Jour_Existe(m_plan, QDate(2024, 1, 2)));
        Efface_Calendrier(m_plan);
        QCOMPARE(lignes(), 0);
        // An emptied calendar starts again two years back.
        QCOMPARE(Debut_Extension(m_plan, QDate(2026, 6, 15)), QDate(2024, 1, 1));
    }

    void extensionsAtOnceFollowEachOther()
    {
        // Two stations extend the calendar at the same time: the other one has begun
        // writing up to 30/06/2026 and commits a moment later. This one goes on after it,
        // without a refused day nor a day lost.
        ecrireTaux(m_plan, Semaine);
        const TauxJours taux = Lire_Taux_Jours(m_plan);
        QCOMPARE(Genere_Calendrier(m_plan, QDate(2025, 12, 31), QDate(2026, 6, 15)),
                 int(Jours_Periode(QDate(2024, 1, 1), QDate(2025, 12, 31), taux).size()));
        const QString chemin = m_famille->family().planPath;
        // Released once the other station has written its rows but not committed, so the extension
        // below starts while that transaction is still open.
        QSemaphore ecrit;
        int autres = 0;
        std::unique_ptr<QThread> poste2(QThread::create([&] {
            // The thread opens its own connection from the path, as a second station would,
            // instead of sharing m_plan.
            db::Database autre = db::Database::open(chemin);
            db::Transaction travail(autre);
            // The calendar already has days, so the first day is not used and an invalid date can
            // be passed.
            autres = Etend_Calendrier(autre, QDate(2026, 6, 30), taux, QDate());
            ecrit.release();
            QThread::msleep(300);
            travail.commit();
        }));
        poste2->start();
        ecrit.acquire();
        // Its first day must be worked out after the other commit: starting from 01/01/2026 would
        // meet the days just written, while the right start is 01/07/2026.
        const int ecrits = Genere_Calendrier(m_plan, QDate(2026, 12, 31), QDate(2026, 6, 15));
        // The thread uses locals by reference, so it must end before autres is read and before any
        // check can leave the function.
        poste2->wait();
        QVERIFY2(m_prompts->texts().isEmpty(), qPrintable(m_prompts->texts().join('|')));
        QCOMPARE(autres, int(Jours_Periode(QDate(2026, 1, 1), QDate(2026, 6, 30), taux).size()));
        QCOMPARE(ecrits, int(Jours_Periode(QDate(2026, 7, 1), QDate(2026, 12, 31), taux).size()));
        QCOMPARE(lignes(), qint64(Jours_Periode(QDate(2024, 1, 1), QDate(2026, 12, 31), taux).size()));
    }

    void extensionOfAnEmptyCalendar()
    {
        // The first day asked for an empty calendar serves only while it is empty.
        const TauxJours taux{0, 1, 1, 1, 1, 1, 1, 1};
        QCOMPARE(Etend_Calendrier(m_plan, QDate(2026, 1, 10), taux, QDate(2026, 1, 1)), 10);
        // The calendar now ends on 10/01, so this adds the 11th to the 20th; the 2025 date is
        // ignored, as the minimum below confirms.
        QCOMPARE(Etend_Calendrier(m_plan, QDate(2026, 1, 20), taux, QDate(2025, 1, 1)), 10);
        QCOMPARE(m_plan.scalar(QStringLiteral("SELECT MIN(TCAL_DATE) FROM TCAL")).toDate(), QDate(2026, 1, 1));
        QCOMPARE(lignes(), qint64(20));
    }

    void lireDate_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("date"); // invalid: "Date incorrecte"
        QTest::newRow("dd/mm/yyyy") << QStringLiteral("31/12/2026") << QDate(2026, 12, 31);
        // A two-digit year is read in the 2000s, and the day comes before the month.
        QTest::newRow("d/m/yy") << QStringLiteral("1/2/27") << QDate(2027, 2, 1);
        QTest::newRow("blanks around") << QStringLiteral(" 05/03/2026 ") << QDate(2026, 3, 5);
        QTest::newRow("31 February") << QStringLiteral("31/02/2026") << QDate();
        QTest::newRow("letters") << QStringLiteral("demain") << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void lireDate()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, date);
        if (date.isValid()) {
            QCOMPARE(Lire_Date(texte), date);
            // What Ecrire_Date writes must be read back as the same day.
            QCOMPARE(Lire_Date(forms::Ecrire_Date(date)), date);
            return;
        }
        try {
            Lire_Date(texte);
            QFAIL("no error");
        } catch (const rt::Error &e) {
            QCOMPARE(e.description(), QStringLiteral("Date incorrecte"));
        }
    }

    void lireTaux_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<double>("taux");
        QTest::newRow("point") << QStringLiteral("0.5") << true << 0.5;
        QTest::newRow("comma") << QStringLiteral("0,75") << true << 0.75;
        QTest::newRow("zero") << QStringLiteral("0") << true << 0.0;
        QTest::newRow("one") << QStringLiteral("1") << true << 1.0;
        QTest::newRow("negative") << QStringLiteral("-1") << false << 0.0;
        QTest::newRow("above one") << QStringLiteral("2") << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("un") << false << 0.0;
        // More than two significant decimals are refused, not rounded: 0.001 is within 0 to 1 yet
        // fails, while 0,550 passes because its last zero adds nothing.
        QTest::newRow("three decimals") << QStringLiteral("0,555") << false << 0.0;
        QTest::newRow("a thousandth") << QStringLiteral("0.001") << false << 0.0;
        QTest::newRow("a zero after the second") << QStringLiteral("0,550") << true << 0.55;
    }
    void lireTaux()
    {
        QFETCH(QString, texte);
        QFETCH(bool, valide);
        QFETCH(double, taux);
        // Fixes the locale whatever the machine's settings; the comma must be accepted even though
        // the C locale writes a point.
        QLocale::setDefault(QLocale::c());
        if (valide)
            QCOMPARE(Lire_Taux(texte), taux);
        else
            QVERIFY_THROWS_EXCEPTION(rt::Error, Lire_Taux(texte));
    }
};

// No GUI application is created, which is enough because messages go to the scripted prompts.
QTEST_GUILESS_MAIN(tst_calendrier)
#include "tst_calendrier.moc"
