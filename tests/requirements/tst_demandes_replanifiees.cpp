// The requests of the shortages once the plan has changed: a need whose line a new
// schedule moved is still requested once, at the date first asked; a new line of the same
// article and job is a need of its own, requested; a need gone leaves its request to the
// buyer; a request deleted since is made again, and its mark forgotten.

#include "requirements/calc_manq.h"
#include "requirements/genere_da.h"
#include "platform/dbschema.h"
#include "scheduling/besoins_demandes.h"
#include "scheduling/efface_planif.h"
#include "scheduling/plan_lignes.h"
#include "support/manqfixture.h"
#include "support/promptsscope.h"

#include <QTest>

using namespace requirements;

namespace {

// The dates derive from this day, and the expected texts spell them out: J20 is 21/06, J30 is
// 01/07 and J40 is 11/07. Changing it means changing those texts too.
const QDate Aujourdhui(2026, 6, 1);
const QDate J20 = Aujourdhui.addDays(20);
const QDate J30 = Aujourdhui.addDays(30);
const QDate J40 = Aujourdhui.addDays(40);

} // namespace

// Each test writes plan lines, runs creerDA() once to create the requests and their marks in
// TPLA_DA, changes the plan, then runs it again. What is checked is the second run's counts, the
// full list of requests in TDEM and the number of marks left.
class tst_demandes_replanifiees : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ManqFamily> m_f;
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    // Valid between init() and cleanup() only, as it dereferences m_f unchecked.
    fixture::ManqFamily &f() { return *m_f; }
    // The planning window's shortages on every line, then "Créer DA".
    Resultat_DA creerDA()
    {
        // The shortages are worked out afresh before each generation, so Genere_DA sees the plan
        // as it stands now. An error here is handed back with zero counts, and callers must look
        // at erreur before they trust the numbers.
        const Resultat_Manq m = Calc_Manq({f().plan, f().stock, f().achat, f().locale}, {}, 3);
        if (!m.erreur.isEmpty())
            return {0, 0, 0, m.erreur};
        return Genere_DA({f().stock, f().achat, f().locale, f().plan}, {3, QStringLiteral("601000"), Aujourdhui});
    }
    // The requests as "article|qty|wished|job", dates as dd/mm.
    QStringList demandes() const
    {
        QStringList out;
        // The sort on job, article, date and then quantity fixes the order of the expected lists:
        // on the same day "C|3|21/06|A0001" comes before "C|5|21/06|A0001". Every request is
        // listed, so a duplicate fails the comparison as well.
        db::Query q = m_f->achat.query(QStringLiteral("SELECT TDEM_Codart, TDEM_Qte, TDEM_DatLivrSouh, TDEM_Emploi FROM %1 "
                                                      "ORDER BY TDEM_Emploi, TDEM_Codart, TDEM_DatLivrSouh, TDEM_Qte")
                                           .arg(m_f->achat.table(QStringLiteral("TDEM"))));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.value(0).toString(), QString::number(q.value(1).toDouble()),
                            q.value(2).toDate().toString(QStringLiteral("dd/MM")), q.value(3).toString());
        return out;
    }
    // Gives the line just added, as long as it is called right after the insertion: it reads the
    // highest counter of the plan, whatever the article or job.
    qint64 derniereLigne() const { return m_f->plan.scalar(QStringLiteral("SELECT MAX(TPLA_COMPTEUR) FROM TPLA")).toLong(); }

private slots:
    void init()
    {
        m_f = std::make_unique<fixture::ManqFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        // With no stock of C and one C per P, the shortage equals the quantity of the plan line: 5
        // P lack 5 C.
        f().article(QStringLiteral("C"), 0);
        f().lien(QStringLiteral("P"), QStringLiteral("C"), 1);
    }
    void cleanup()
    {
        m_prompts.reset();
        m_f.reset();
    }

    // The plan first holds one line of 5 P for A0001 starting on J20, whose 5 C are
    // requested; then it changes, and the requests are asked again.
    void apresChangement_data()
    {
        // cas selects the branch that changes the plan. nombre and deja are the counts of the last
        // run alone, new requests and needs already requested; marques is the number of rows in
        // TPLA_DA at the end.
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<int>("nombre");
        QTest::addColumn<int>("deja");
        QTest::addColumn<int>("marques");
        const QString premiere = QStringLiteral("C|5|21/06|A0001");
        QTest::newRow("its line moved by a schedule") << "deplacee" << QStringList{premiere} << 0 << 1 << 1;
        QTest::newRow("moved twice") << "deux fois" << QStringList{premiere} << 0 << 1 << 1;
        // The request made again takes the line's present date, 11/07, because the one holding the
        // first date is gone. One mark remains: the stale one is replaced, not added to.
        QTest::newRow("moved, its request deleted meanwhile")
            << "supprimee" << QStringList{"C|5|11/07|A0001"} << 1 << 0 << 1;
        // The line grows from 5 to 8 but its request stays at 5: a need already requested is
        // neither topped up nor requested for the difference.
        QTest::newRow("its quantity grown") << "quantite" << QStringList{premiere} << 0 << 1 << 1;
        QTest::newRow("another line, another date")
            << "autre date" << QStringList{premiere, "C|3|11/07|A0001"} << 1 << 1 << 2;
        QTest::newRow("another line, the same date")
            << "meme date" << QStringList{"C|3|21/06|A0001", premiere} << 1 << 1 << 2;
        // This case separates matching by line from matching by date: the new line stands exactly
        // where the old mark was made, yet it has to get its own request for 3, while the moved
        // line keeps its own.
        QTest::newRow("moved, another line at its former date")
            << "remplacee" << QStringList{"C|3|21/06|A0001", premiere} << 1 << 1 << 2;
        QTest::newRow("plan built again, the same date") << "refait" << QStringList{premiere} << 0 << 1 << 1;
        // Two rebuilt lines share the article, job and date of a single earlier request. One of
        // them takes it over and the other is requested, so the old mark may serve just once.
        QTest::newRow("plan built again, a second line that date")
            << "refait plus" << QStringList{"C|3|21/06|A0001", premiere} << 1 << 1 << 2;
        QTest::newRow("plan built again, then moved") << "refait deplace" << QStringList{premiere} << 0 << 1 << 1;
        QTest::newRow("its line moved, the work table of an older template")
            << "ancien modele" << QStringList{premiere} << 0 << 1 << 1;
        // The mark of the vanished need is kept along with its request, hence two marks for a plan
        // of one line.
        QTest::newRow("its need gone, another job's come")
            << "disparue" << QStringList{premiere, "C|3|21/06|A0002"} << 1 << 0 << 2;
    }
    void apresChangement()
    {
        QFETCH(QString, cas);
        if (cas == QLatin1String("ancien modele")) {
            // The template copied at the start of a file made before the plan line was kept.
            f().locale.dropTable(QStringLiteral("TMP_MAT"));
            // This work table has no column for the plan line. It is put in place before the first
            // run, so both runs have to cope with it and end as the plain moved case does.
            f().locale.createTable({QStringLiteral("TMP_MAT"),
                                    {db::text(QStringLiteral("TMAT_CODART"), 20), db::date(QStringLiteral("TMAT_DATE")),
                                     db::text(QStringLiteral("TMAT_NUMAFF"), 5), db::dbl(QStringLiteral("TMAT_QTE")),
                                     db::withDefault(db::boolean(QStringLiteral("TMAT_DispoDepasse")), false)},
                                    {}});
        }
        f().lignePlan(QStringLiteral("P"), 5, J20);
        // Taken while the plan holds a single line: once another is added, derniereLigne() would
        // return that one.
        const qint64 l1 = derniereLigne();
        const Resultat_DA premiere = creerDA();
        QVERIFY2(premiere.erreur.isEmpty(), qPrintable(premiere.erreur));
        QCOMPARE(premiere.nombre, 1);

        // Moves a line as a schedule would, by rewriting its planned dates; the line keeps its
        // counter, which is what lets its request be found again.
        const auto deplace = [&](qint64 ligne, const QDate &debut) {
            scheduling::Ecrit_Dates_Prevues(f().plan, {{ligne, debut, debut.addDays(2)}});
        };
        if (cas == QLatin1String("deplacee") || cas == QLatin1String("ancien modele")) {
            deplace(l1, J40);
        } else if (cas == QLatin1String("deux fois")) {
            deplace(l1, J40);
            // A run between the two moves checks that the link to the request outlives a run made
            // at the changed date, not just a single move.
            QCOMPARE(creerDA().nombre, 0);
            deplace(l1, J30);
        } else if (cas == QLatin1String("supprimee")) {
            // The requests are wiped on the purchasing side only, so the plan still carries a mark
            // that points to nothing when the next run starts.
            f().achat.execute(QStringLiteral("DELETE FROM %1").arg(f().achat.table(QStringLiteral("TDEM"))));
            deplace(l1, J40);
        } else if (cas == QLatin1String("quantite")) {
            f().plan.execute(QStringLiteral("UPDATE TPLA SET TPLA_Qte = 8"));
        } else if (cas == QLatin1String("autre date")) {
            f().lignePlan(QStringLiteral("P"), 3, J40);
        } else if (cas == QLatin1String("meme date")) {
            f().lignePlan(QStringLiteral("P"), 3, J20);
        } else if (cas == QLatin1String("remplacee")) {
            deplace(l1, J40);
            f().lignePlan(QStringLiteral("P"), 3, J20);
        } else if (cas.startsWith(QLatin1String("refait"))) {
            // The three rebuilt cases share this branch. Vide_Plan returns an empty text on
            // success, and the lines written afterwards are new ones, to be matched by article,
            // job and date with the earlier request.
            QCOMPARE(scheduling::Vide_Plan(f().plan), QString());
            f().lignePlan(QStringLiteral("P"), 5, J20);
            if (cas == QLatin1String("refait plus"))
                f().lignePlan(QStringLiteral("P"), 3, J20);
            if (cas == QLatin1String("refait deplace")) {
                // This run has to recognise the rebuilt line while it is still at its first date.
                // The move then applies to derniereLigne(), since l1 went with the emptied plan.
                QCOMPARE(creerDA().nombre, 0);
                deplace(derniereLigne(), J40);
            }
        } else if (cas == QLatin1String("disparue")) {
            f().plan.execute(QStringLiteral("DELETE FROM TPLA"));
            f().lignePlan(QStringLiteral("P"), 3, J20, QStringLiteral("A0002"));
        }

        const Resultat_DA r = creerDA();
        QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
        QTEST(demandes(), "attendu");
        QTEST(r.nombre, "nombre");
        QTEST(r.dejaDemandees, "deja");
        QFETCH(int, marques);
        QCOMPARE(f().compte(f().plan, QStringLiteral("TPLA_DA")), qint64(marques));
    }

    // A file marked by the older program: its mark knows no line and stood for every line
    // of its article, job and date. Neither line is requested again, nor after one of
    // them moved.
    void marqueDAvant()
    {
        f().lignePlan(QStringLiteral("P"), 5, J20);
        // Both lines have the same article, job and date, so a single request covers them, 5 + 3 =
        // 8, though each line gets a mark of its own.
        const qint64 l2 = [&] {
            f().lignePlan(QStringLiteral("P"), 3, J20);
            return derniereLigne();
        }();
        QCOMPARE(creerDA().nombre, 1);
        QCOMPARE(demandes(), QStringList{"C|8|21/06|A0001"});
        const QList<scheduling::Besoin_Demande> marques = scheduling::Besoins_Demandes(f().plan);
        // Also guards the calls to first() below, which need a list that is not empty.
        QCOMPARE(marques.size(), 2);
        // The marks were read before the table is dropped. It comes back without a line column and
        // with one row, which has to stand for both lines.
        f().plan.dropTable(QStringLiteral("TPLA_DA"));
        f().plan.createTable({QStringLiteral("TPLA_DA"),
                              {db::text(QStringLiteral("TPLA_DA_CODART"), 20), db::date(QStringLiteral("TPLA_DA_DATE")),
                               db::text(QStringLiteral("TPLA_DA_NUMAFF"), 5)},
                              {}});
        f().plan.execute(QStringLiteral("INSERT INTO TPLA_DA VALUES (?, ?, ?)"),
                         db::Values{marques.first().codArt, marques.first().date, marques.first().numAff});

        // Run 0 meets the old table, run 1 repeats with nothing changed, and run 2 comes after the
        // second line moved to J40. Each must create nothing and leave the request of 8 at its
        // first date.
        for (int run = 0; run < 3; ++run) {
            if (run == 2)
                scheduling::Ecrit_Dates_Prevues(f().plan, {{l2, J40, J40.addDays(2)}});
            const Resultat_DA r = creerDA();
            QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
            QCOMPARE(r.nombre, 0);
            QCOMPARE(r.dejaDemandees, 1);
            QCOMPARE(demandes(), QStringList{"C|8|21/06|A0001"});
        }
        // From the single old row the runs end with two marks, one for each line of the plan.
        QCOMPARE(f().compte(f().plan, QStringLiteral("TPLA_DA")), qint64(2));
    }
};

QTEST_MAIN(tst_demandes_replanifiees)
#include "tst_demandes_replanifiees.moc"
