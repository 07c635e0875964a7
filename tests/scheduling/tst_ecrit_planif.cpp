// The writing of a run: the scheduled load replaced as a whole and the lines' dates, in
// one transaction; a failure half-way leaves the earlier schedule as it was. On a plan of
// a few hundred lines, both schedulers in both modes write the rows and dates they wrote
// when every row was first gathered in memory and then written (digests taken then). The
// plan's lines carry component delays of their own, which a scheduling run would compute
// again: the walks are run and written here as the run does it, on the inputs read.

#include "scheduling/calcul_tard.h"
#include "scheduling/calcul_tot.h"
#include "scheduling/ecrit_planif.h"
#include "platform/prompts.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"
#include "techdata/calendrier.h"

#include <QCryptographicHash>
#include <QTest>

using namespace scheduling;

class tst_ecrit_planif : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    db::Database m_plan;
    qint64 m_a = 0;
    qint64 m_b = 0;

    struct Rang {
        QString sec;
        int jour = 1; // of June 2026
        double duree = 0;
    };
    // A walk that gives the result its dates and messages, then hands rows of one line
    // (article A, job J0001, variants 00 and 01), each from 0 to 0.5 of its day.
    static Marche_Planif marche(qint64 numLig, const QList<Rang> &rangs, const Planification &resultat)
    {
        return [=](Sortie_Charge &charge, Planification &p) {
            p = resultat;
            Ligne_Plan l;
            l.compteur = numLig;
            l.codArt = "A";
            l.numaff = "J0001";
            l.varNom = "00";
            l.varGam = "01";
            charge.ligne(l);
            for (const Rang &r : rangs)
                charge.ajoute(r.sec, QDate(2026, 6, r.jour), r.duree, 0, 0.5);
        };
    }
    // Lines, rows and the two lines' dates, as text.
    QStringList etat() const
    {
        QStringList t;
        db::Query r = m_plan.query("SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODART, TPLA_DETAIL_NUMAFF, "
                                   "TPLA_DETAIL_VARNOM, TPLA_DETAIL_VARGAM, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                                   "TPLA_DETAIL_DUREE, TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN FROM TPLA_DETAIL "
                                   "ORDER BY rowid");
        while (r.next()) {
            QStringList c;
            for (int i = 0; i < 10; ++i)
                c.append(r.value(i).toString());
            t.append(c.join(u' '));
        }
        db::Query l = m_plan.query("SELECT TPLA_COMPTEUR, TPLA_DebPrev, TPLA_FinPrev FROM TPLA ORDER BY TPLA_COMPTEUR");
        while (l.next())
            t.append(QStringLiteral("%1:%2:%3").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString()));
        return t;
    }

    // A plan that meets every rule of the walks: closed, half and missing days, a section
    // without capacity, one that saturates, one above 100 %, a section named in another
    // case, cycles with and without days, weekday rules, a subcontracted cycle, an
    // operation numbered 10000, committed hours open and closed, three levels per
    // priority, quantities 0, fixed starts and component delays.
    void planDeReference() const
    {
        m_plan.execute("DELETE FROM TPLA");
        m_plan.execute("DELETE FROM TPLA_DETAIL");
        QList<techdata::JourCalendrier> jours;
        for (QDate d(2026, 3, 2); d <= QDate(2027, 3, 31); d = d.addDays(1)) {
            const int j = d.dayOfWeek();
            if (d != QDate(2026, 8, 14))
                jours.append({d, QString(), j == 7 ? 0.0 : j == 6 ? (d.weekNumber() % 2 ? 0.5 : 0.0) : 1.0});
        }
        techdata::Ajoute_Jours(m_plan, jours);
        m_plan.insertRows("TSEC", {"TSEC_CodSec", "TSEC_capa", "TSEC_pcmax"},
                          {{"S1", 8.0, 100}, {"S2", 8.0, 120}, {"S3", 16.0, 80}, {"S4", 6.0, 100}, {"S0", 0.0, 100}});
        const QStringList secs = {"S1", "s2", "S3", "S4", "S1", "S3"};
        QList<db::Values> ops;
        for (int a = 0; a < 30; ++a) {
            const QString art = QStringLiteral("A%1").arg(a, 2, 10, QLatin1Char('0'));
            for (int o = 0; o < 2 + a % 3; ++o) {
                db::Value cycle, jours, fourn;
                QString sec = secs.at((a + o) % secs.size());
                if (o == 1 && a % 5 == 0) {
                    cycle = 1.5;
                    jours = "246";
                } else if (o == 1 && a % 7 == 0) {
                    cycle = 0.01;
                    jours = "2";
                } else if (o == 2 && a % 11 == 0) {
                    cycle = 2.0;
                    fourn = "F1";
                } else if (o == 0 && a % 9 == 4) {
                    sec = "S0";
                }
                ops.append({art, "00", a % 13 == 3 && o == 1 ? 10000 : (o + 1) * 10, sec, 0.5 + a % 4,
                            0.25 * (o + 1), cycle, jours, fourn});
            }
        }
        m_plan.insertRows("TGAM",
                          {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_TmpPrep", "TGAM_TmpPie",
                           "TGAM_DureeCycle", "TGAM_JoursCycle", "TGAM_CodFourn"},
                          ops);
        QList<db::Values> heures;
        for (int j = 0; j < 40; ++j)
            heures.append({QDate(2026, 6, 3).addDays(j), "****", QStringLiteral("%1").arg(j, 6, 10, QLatin1Char('0')),
                           j % 2 ? "S4" : "S1", 1.5 + j % 3, j % 5 == 0});
        m_plan.insertRows("THEU", {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan",
                                   "THEU_Cloture"},
                          heures);
        QList<Ligne_Plan> lignes;
        for (int i = 0; i < 300; ++i) {
            Ligne_Plan l;
            l.codArt = QStringLiteral("A%1").arg(i * 7 % 31, 2, 10, QLatin1Char('0')); // A30: no routing
            l.numaff = QStringLiteral("J%1").arg(i / 3, 4, 10, QLatin1Char('0'));
            l.affNumlig = i;
            l.prior = i / 3 + 1;
            l.niv = i % 3;
            l.qte = i % 17 == 5 ? 0 : 1 + i % 6;
            l.delaiComp = i % 4 == 1 ? 1.5 : i % 4 == 2 ? 2.4 : 0;
            l.datLivr = QDate(2026, 7, 1).addDays(i % 70);
            if (i % 23 == 7)
                l.debPrev = QDate(2026, 6, 10).addDays(i % 9);
            l.orig = Orig_Importee;
            lignes.append(l);
        }
        Ajoute_Lignes(m_plan, lignes);
    }
    // A walk on the plan as it stands, written; its warnings and stop shown after it.
    void echelonne(bool avant, const QString &capa) const
    {
        const Mode_Capa mode = capa == u"F" ? Mode_Capa::Finie : Mode_Capa::Infinie;
        Donnees_Planif d = Lit_Donnees_Planif(m_plan, avant ? Sens_Planif::Avant : Sens_Planif::Arriere, mode);
        Planification p;
        Ecrit_Planification(
            m_plan,
            [&](Sortie_Charge &charge, Planification &r) {
                avant ? Calcul_Tot(d, mode, QDate(2026, 6, 3), charge, r)
                      : Calcul_Tard(d, mode, charge, r);
            },
            p);
        for (const QString &avertissement : p.avertissements)
            ui::msg(avertissement);
        if (!p.arret.isEmpty())
            ui::msg(p.arret);
    }
    // The digest of the rows in the order written, the lines' dates and the messages shown.
    QByteArray empreinte() const
    {
        QCryptographicHash h(QCryptographicHash::Sha1);
        db::Query r = m_plan.query("SELECT * FROM TPLA_DETAIL ORDER BY rowid");
        while (r.next())
            for (int i = 0; i < r.columnCount(); ++i)
                h.addData(r.value(i).toString().toUtf8() + '|');
        db::Query l = m_plan.query("SELECT TPLA_COMPTEUR, TPLA_DebPrev, TPLA_FinPrev FROM TPLA ORDER BY TPLA_COMPTEUR");
        while (l.next())
            h.addData((l.value(0).toString() + l.value(1).toString() + l.value(2).toString()).toUtf8() + '|');
        for (const QString &t : m_prompts->prompts->texts())
            h.addData(t.toUtf8() + '|');
        return h.result().toHex();
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_plan = m_famille->open(m_famille->family().planPath);
        Ligne_Plan l;
        l.codArt = QStringLiteral("A");
        l.debPrev = QDate(2026, 5, 1);
        l.finPrev = QDate(2026, 5, 2);
        m_a = Ajoute_Ligne(m_plan, l);
        m_b = Ajoute_Ligne(m_plan, l);
        m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DUREE) VALUES (?, 1)", {m_a});
    }
    void cleanup()
    {
        m_plan = {};
        m_prompts.reset();
        m_famille.reset();
    }

    void remplace_tout()
    {
        Planification p, ecrite;
        p.dates = {{m_a, QDate(2026, 6, 1), QDate(2026, 6, 2)}};
        Ecrit_Planification(m_plan, marche(m_a, {{"S1", 1, 2.5}, {"S2", 2, 0}}, p), ecrite);
        QCOMPARE(etat(), QStringList({QStringLiteral("%1 A J0001 00 01 S1 2026-06-01 2.5 0 0.5").arg(m_a),
                                      QStringLiteral("%1 A J0001 00 01 S2 2026-06-02 0 0 0.5").arg(m_a),
                                      QStringLiteral("%1:2026-06-01:2026-06-02").arg(m_a),
                                      QStringLiteral("%1:2026-05-01:2026-05-02").arg(m_b)}));
    }

    // A row that cannot be stored (a section wider than its field), after others that
    // could: nothing of the run is written.
    void echec_rien_ecrit()
    {
        const QStringList avant = etat();
        Planification p, ecrite;
        p.dates = {{m_a, QDate(2026, 6, 1), QDate(2026, 6, 2)}};
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 Ecrit_Planification(m_plan, marche(m_a, {{"S1", 1, 2.5}, {"S1234", 2, 1}}, p), ecrite));
        QCOMPARE(etat(), avant);
    }

    void charge_comme_avant_data()
    {
        QTest::addColumn<bool>("avant");
        QTest::addColumn<QString>("capa");
        QTest::addColumn<qint64>("rangs");
        QTest::addColumn<QByteArray>("attendue");
        QTest::newRow("au plus tôt, finie")
            << true << "F" << 8120LL << QByteArray("a169c29f2accb9dd4f33c864c7b26b6c177c3723");
        QTest::newRow("au plus tôt, infinie")
            << true << "I" << 1115LL << QByteArray("91f921cd58b426f56a57e7895b639dc41f6c8189");
        QTest::newRow("au plus tard, finie")
            << false << "F" << 1077LL << QByteArray("b539b8e66c4f167152c3d93ad38fa34331be0595");
        QTest::newRow("au plus tard, infinie")
            << false << "I" << 952LL << QByteArray("cf512278d72c99d360bab1118a7d863c9a85a59b");
    }
    void charge_comme_avant()
    {
        QFETCH(bool, avant);
        QFETCH(QString, capa);
        QFETCH(qint64, rangs);
        QFETCH(QByteArray, attendue);
        planDeReference();
        echelonne(avant, capa);
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPLA_DETAIL").toLong(), rangs);
        QCOMPARE(empreinte(), attendue);
    }
};

QTEST_GUILESS_MAIN(tst_ecrit_planif)
#include "tst_ecrit_planif.moc"
