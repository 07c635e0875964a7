// The scheduling run: the component delays walked over stock and open purchase lines,
// the needs of the plan lines for their components, and the whole run on a small family
// (its checks, its question, what it writes when confirmed, cancelled or stopped).

#include "importfixture.h"
#include "requirements/simulation.h"
#include "support/progressionnotee.h"
#include "support/promptsscope.h"

#include <QTest>

using namespace requirements;
using scheduling::Capacite;
using scheduling::Type_Plan;

Q_DECLARE_METATYPE(stock::Article_Appro)
Q_DECLARE_METATYPE(QList<purchase::Ligne_Achat_Ouverte>)
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<Besoin_Composant>)
Q_DECLARE_METATYPE(Type_Plan)
Q_DECLARE_METATYPE(Capacite)

namespace {

// Day 0 of the walks: a Monday.
const QDate Jour0(2026, 6, 1);

stock::Article_Appro achete(double libre, double delai, double coef = 1, const QString &type = QStringLiteral("A"),
                            const QString &sousType = {})
{
    return {QStringLiteral("C"), type, sousType, libre, delai, coef};
}

// A need of a line already in walk order.
Besoin_Composant besoin(const QString &composant, double qte, qint64 compteur)
{
    Besoin_Composant b;
    b.composant = composant;
    b.qte = qte;
    b.compteur = compteur;
    return b;
}

using Achat = purchase::Ligne_Achat_Ouverte;
using Achats = QList<Achat>;

// A line without delivery schedules: its remainder confirmed for day n (none: -1), its
// order placed on day commande (none: -1), or its header missing.
Achat ligne(double reste, int n, int commande = -1, bool entete = true)
{
    Achat a;
    a.qte = reste;
    a.datConfirm = n < 0 ? QDate() : Jour0.addDays(n);
    a.datCmde = commande < 0 ? QDate() : Jour0.addDays(commande);
    a.enTete = entete;
    return a;
}

// A line with delivery schedules: (day, what is left) pairs.
Achat echeances(const QList<QPair<int, double>> &e)
{
    Achat a = ligne(0, -1);
    for (const auto &[jour, reste] : e)
        a.echeances.append({Jour0.addDays(jour), reste, 0});
    return a;
}

} // namespace

class tst_simulation : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ImportFamily> m_f;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    db::Database m_achat;

    // A family whose plan holds one line of P (2 pieces, one hour's work on S1) due on
    // 26 June, scheduled by an earlier run; P takes one bought C (no stock, 4 days' lead
    // time) and, when asked, one Z'9 that the articles do not know. The options stored
    // are backward in infinite capacity.
    void famille(bool inconnu = false)
    {
        m_f = std::make_unique<fixture::ImportFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_achat = m_f->plan.attachedFile(m_f->family().achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                         db::Durability::Durable);
        m_f->calendrier();
        const QString plan = m_f->family().planPath;
        m_f->insert(plan, "TSEC", fixture::Champs{{"TSEC_CodSec", "S1"}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 100}});
        m_f->insert(plan, "TGAM",
                    fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                    {"TGAM_CodSec", "S1"}, {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.0}});
        m_f->article("P", "", 0);
        m_f->article("C", "", 0, {{"TARTI_TYPE", "A"}, {"TARTI_DL", 4.0}});
        for (const char *fils : {"C", "Z'9"})
            if (inconnu || QLatin1String(fils) == QLatin1String("C"))
                m_f->insert(m_f->family().stockPath, "TLIEN",
                            fixture::Champs{{"TLIEN_PERE", "P"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", fils},
                                            {"TLIEN_VARFILS", "00"}, {"TLIEN_QteUni", 1.0}, {"TLIEN_Poste", fils}});
        scheduling::Ligne_Plan l;
        l.codArt = QStringLiteral("P");
        l.numaff = QStringLiteral("J0001");
        l.affNumlig = 1;
        l.qte = 2;
        l.prior = 1;
        l.datLivr = QDate(2026, 6, 26);
        l.debPrev = QDate(2026, 6, 10);
        l.finPrev = QDate(2026, 6, 11);
        l.delaiComp = 30;
        l.orig = scheduling::Orig_Importee;
        scheduling::Ajoute_Ligne(m_f->plan, l);
        m_f->insert(plan, "TPLA_DETAIL",
                    fixture::Champs{{"TPLA_DETAIL_NUMLIG", 1}, {"TPLA_DETAIL_CODSEC", "S1"}, {"TPLA_DETAIL_DUREE", 2.0}});
        m_f->execute(plan, "UPDATE TPAR SET TPAR_Typeplan = 'A', TPAR_capa = 'I'");
    }
    Fin_Simulation lance(std::optional<Type_Plan> type, std::optional<Capacite> capa, bool achats = true,
                         ui::ProgressReport *suivi = nullptr)
    {
        return Cmd_Simu({m_f->plan, m_f->stock, achats ? m_achat : db::Database()}, {type, capa}, Jour0, suivi);
    }
    // The plan as the run left it: "delay start end", the load rows and the options stored.
    QString etat() const
    {
        db::Query q = m_f->plan.query("SELECT TPLA_DelaiComp, TPLA_DebPrev, TPLA_FinPrev FROM TPLA");
        QStringList lignes;
        while (q.next())
            lignes << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toDate().toString("dd/MM"),
                                                     q.value(2).toDate().toString("dd/MM"));
        return QStringLiteral("%1 | %2 rows | %3%4")
            .arg(lignes.join(", "))
            .arg(m_f->compte("SELECT COUNT(*) FROM TPLA_DETAIL"))
            .arg(m_f->plan.scalar("SELECT TPAR_Typeplan FROM TPAR").toString(),
                 m_f->plan.scalar("SELECT TPAR_capa FROM TPAR").toString());
    }
    QStringList messages() const { return m_prompts->prompts->texts(); }

private slots:
    void cleanup()
    {
        m_prompts.reset();
        m_achat = {};
        m_f.reset();
    }

    // What each choice and answer leaves: nothing at all without a choice; the delays
    // found, an emptied load under the earlier dates and the options after a cancel;
    // the whole run when confirmed (forward, the earlier start stays as a fixed one).
    void run_data()
    {
        QTest::addColumn<int>("type"); // element chosen, -1: none
        QTest::addColumn<int>("capa");
        QTest::addColumn<bool>("confirme");
        QTest::addColumn<int>("fin");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("attendu");

        const QString avant = QStringLiteral("30 10/06 11/06 | 1 rows | AI");
        QTest::newRow("no type") << -1 << 0 << true << int(Fin_Simulation::Arretee)
                                 << QStringList{"Choisissez d'abord un type de plannification"} << avant;
        QTest::newRow("no capacity") << 1 << -1 << true << int(Fin_Simulation::Arretee)
                                     << QStringList{"Choisissez d'abord le mode d'utilisation de la capacité"} << avant;
        QTest::newRow("cancelled") << 0 << 0 << false << int(Fin_Simulation::Annulee)
                                   << QStringList{"Simulation de planification\ren capacité finie au plus tôt"}
                                   << QStringLiteral("4 10/06 11/06 | 0 rows | OF");
        QTest::newRow("forward finite") << 0 << 0 << true << int(Fin_Simulation::Confirmee)
                                        << QStringList{"Simulation de planification\ren capacité finie au plus tôt"}
                                        << QStringLiteral("4 10/06 10/06 | 1 rows | OF");
        QTest::newRow("backward infinite") << 1 << 1 << true << int(Fin_Simulation::Confirmee)
                                           << QStringList{"Simulation de planification\ren capacité infinie au plus tard"}
                                           << QStringLiteral("4 25/06 25/06 | 1 rows | AI");
    }
    void run()
    {
        QFETCH(int, type);
        QFETCH(int, capa);
        QFETCH(bool, confirme);
        QFETCH(int, fin);
        QFETCH(QStringList, textes);
        QFETCH(QString, attendu);

        famille();
        m_prompts->prompts->answer(confirme ? ui::Answer::Ok : ui::Answer::Cancel);
        const auto choix = [](int i, auto o0, auto o1) {
            return i < 0 ? std::nullopt : std::optional(i == 0 ? o0 : o1);
        };
        QCOMPARE(int(lance(choix(type, Type_Plan::AuPlusTot, Type_Plan::AuPlusTard),
                           choix(capa, Capacite::Finie, Capacite::Infinie))),
                 fin);
        QCOMPARE(messages(), textes);
        QCOMPARE(etat(), attendu);
    }

    // The phases told as the run goes, the delays with the count of components and one
    // step per component; the display paused before each box.
    void progression_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<int>("avances");
        const QString lecture = QStringLiteral("1: Lecture du planning");
        const QString delais = QStringLiteral("1: Calcul des délais des composants : %1 sur %2 /");
        const QString enregistrement = QStringLiteral("1: Enregistrement de l'échelonnement");
        QTest::newRow("confirmé") << "confirmé"
                                  << QStringList{lecture, delais + u'1', "(pause)", "1: Echelonnement en cours",
                                                 "(pause)"}
                                  << 1;
        QTest::newRow("annulé") << "annulé" << QStringList{lecture, delais + u'1', "(pause)", enregistrement} << 1;
        QTest::newRow("composant inconnu")
            << "inconnu" << QStringList{lecture, delais + u'2', enregistrement, "(pause)"} << 2;
        QTest::newRow("sans choix") << "sans choix" << QStringList{} << 0;
    }
    void progression()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, textes);
        QFETCH(int, avances);
        famille(cas == "inconnu");
        m_prompts->prompts->answer(cas == "annulé" ? ui::Answer::Cancel : ui::Answer::Ok);
        fixture::ProgressionNotee suivi;
        lance(cas == "sans choix" ? std::nullopt : std::optional(Type_Plan::AuPlusTot), Capacite::Finie, true, &suivi);
        QCOMPARE(suivi.textes, textes);
        QCOMPARE(suivi.avances, avances);
        QCOMPARE(suivi.dansUneUnite, QStringList()); // the window lets the event loop run
    }

    // A component missing from the articles: the delays found before it are written and
    // the load emptied (the lines keep their dates); nothing is asked, scheduled or saved.
    void composantInconnu()
    {
        famille(true);
        QCOMPARE(lance(Type_Plan::AuPlusTot, Capacite::Finie), Fin_Simulation::Inconnu);
        QCOMPARE(messages(), QStringList{"Article Z'9 inconnu - Traitement non effectué"});
        QCOMPARE(etat(), QStringLiteral("4 10/06 11/06 | 0 rows | AI"));
    }

    // Without a fixed start the line starts forward once its component is there: the
    // delay found reaches the scheduler in the same run.
    void delaiJusquAuPlanificateur()
    {
        famille();
        m_f->execute(m_f->family().planPath, "UPDATE TPLA SET TPLA_DebPrev = NULL, TPLA_FinPrev = NULL");
        QCOMPARE(lance(Type_Plan::AuPlusTot, Capacite::Infinie), Fin_Simulation::Confirmee);
        QCOMPARE(etat(), QStringLiteral("4 05/06 05/06 | 1 rows | OI"));
    }

    // The open purchase lines of the purchasing data base, instalments included, when it
    // is configured; without it the stock alone counts and the lead time applies.
    void achats_data()
    {
        QTest::addColumn<bool>("configure");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("purchasing") << true << QStringLiteral("6 08/06 08/06 | 1 rows | OI");
        QTest::newRow("no purchasing") << false << QStringLiteral("4 05/06 05/06 | 1 rows | OI");
    }
    void achats()
    {
        QFETCH(bool, configure);
        QFETCH(QString, attendu);

        famille();
        m_f->execute(m_f->family().planPath, "UPDATE TPLA SET TPLA_DebPrev = NULL, TPLA_FinPrev = NULL");
        const QString achat = m_f->family().achatPath;
        m_f->insert(achat, "TCMD",
                    QList<fixture::Champs>{{{"TCMD_NumCmde", "CA1"}, {"TCMD_DatCmde", Jour0}},
                                           {{"TCMD_NumCmde", "CA2"}, {"TCMD_DatCmde", Jour0},
                                            {"TCMD_DatLivrSouh", Jour0.addDays(1)}}});
        // CA2's line is closed: never counted, however early.
        m_f->insert(achat, "TCMD_DETAIL",
                    QList<fixture::Champs>{{{"TCMD_DETAIL_NumCmde", "CA1"}, {"TCMD_DETAIL_CodArt", "C"},
                                            {"TCMD_DETAIL_RefFourn", "R1"}, {"TCMD_DETAIL_Qte", 6.0},
                                            {"TCMD_DETAIL_QteLivr", 0.0}, {"TCMD_DETAIL_Solde", false}},
                                           {{"TCMD_DETAIL_NumCmde", "CA2"}, {"TCMD_DETAIL_CodArt", "C"},
                                            {"TCMD_DETAIL_RefFourn", "R2"}, {"TCMD_DETAIL_Qte", 9.0},
                                            {"TCMD_DETAIL_QteLivr", 0.0}, {"TCMD_DETAIL_Solde", true}}});
        // Needs 2: 1 comes on day 3, the second instalment covers the rest on day 6.
        m_f->insert(achat, "TCMD_DETAIL_ECH",
                    QList<fixture::Champs>{{{"TCMD_DETAIL_ECH_NUMCMDE", "CA1"}, {"TCMD_DETAIL_ECH_REFFOURN", "R1"},
                                            {"TCMD_DETAIL_ECH_CODART", "C"}, {"TCMD_DETAIL_ECH_DATECH", Jour0.addDays(3)},
                                            {"TCMD_DETAIL_ECH_QTECMDE", 1.0}, {"TCMD_DETAIL_ECH_QTELIVR", 0.0}},
                                           {{"TCMD_DETAIL_ECH_NUMCMDE", "CA1"}, {"TCMD_DETAIL_ECH_REFFOURN", "R1"},
                                            {"TCMD_DETAIL_ECH_CODART", "C"}, {"TCMD_DETAIL_ECH_DATECH", Jour0.addDays(6)},
                                            {"TCMD_DETAIL_ECH_QTECMDE", 5.0}, {"TCMD_DETAIL_ECH_QTELIVR", 0.0}}});
        QCOMPARE(lance(Type_Plan::AuPlusTot, Capacite::Infinie, configure), Fin_Simulation::Confirmee);
        QCOMPARE(etat(), attendu);
    }

    // A data base failure is told with its description and nothing is written.
    void erreurBase()
    {
        famille();
        m_f->execute(m_f->family().stockPath, "DROP TABLE TLIEN");
        QCOMPARE(lance(Type_Plan::AuPlusTot, Capacite::Finie), Fin_Simulation::Arretee);
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().constFirst().startsWith(QStringLiteral("(Simu.): ")), qPrintable(messages().constFirst()));
        QCOMPARE(etat(), QStringLiteral("30 10/06 11/06 | 1 rows | AI"));
    }

    // Another station, on a connection of its own, launches the line, changes it or adds
    // one while the run works on the lines it read: when the run comes to write, whether
    // confirmed or cancelled, it writes nothing (no load for a line that is gone, no dates
    // or delays over what the other station wrote) and says why.
    void planModifieParUnAutrePoste_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::addColumn<bool>("confirme");
        QTest::addColumn<QString>("attendu");
        const QString lancee = "DELETE FROM TPLA; DELETE FROM TPLA_DETAIL";
        QTest::newRow("ligne lancée") << lancee << true << QStringLiteral(" | 0 rows | AI");
        QTest::newRow("ligne lancée, annulé") << lancee << false << QStringLiteral(" | 0 rows | AI");
        QTest::newRow("ligne changée") << "UPDATE TPLA SET TPLA_Qte = 3" << true
                                       << QStringLiteral("30 10/06 11/06 | 1 rows | AI");
        QTest::newRow("ligne ajoutée") << "INSERT INTO TPLA (TPLA_CodArt, TPLA_Numaff, TPLA_Qte, TPLA_PRIOR, "
                                          "TPLA_DelaiComp) VALUES ('P', 'J0002', 1, 2, 0)"
                                       << true << QStringLiteral("30 10/06 11/06, 0   | 1 rows | AI");
    }
    void planModifieParUnAutrePoste()
    {
        QFETCH(QString, changement);
        QFETCH(bool, confirme);
        QFETCH(QString, attendu);
        famille();
        m_prompts->prompts->answer(confirme ? ui::Answer::Ok : ui::Answer::Cancel);
        db::setUnitObserver([&](db::UnitPoint p) {
            if (p == db::UnitPoint::ReadsDone)
                for (const QString &sql : changement.split(QStringLiteral("; ")))
                    m_f->execute(m_f->family().planPath, sql);
        });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        QCOMPARE(lance(Type_Plan::AuPlusTot, Capacite::Finie), Fin_Simulation::Arretee);
        QCOMPARE(messages(), (QStringList{"Simulation de planification\ren capacité finie au plus tôt",
                                          "Le planning a été modifié par un autre poste pendant l'échelonnement : "
                                          "rien n'a été enregistré. Relancez l'échelonnement."}));
        QCOMPARE(etat(), attendu);
    }

    // The end of a confirmed run: its warnings, then what stopped it. A failure of the
    // scheduler, reading its routings or writing its load, writes nothing and is told under
    // its name after the warnings met.
    void fin_de_calcul_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("fin");
        QTest::addColumn<QStringList>("textes"); // after the confirmation; "…": any description
        QTest::addColumn<QString>("attendu");
        const QString z1 = QStringLiteral("La section Z1 a une capacité à 0, ce qui peut empêcher la création des OF");
        const QString z2 = QStringLiteral("La section Z2 a une capacité à 0, ce qui peut empêcher la création des OF");
        const QString avant = QStringLiteral("30 10/06 11/06 | 1 rows | AI");
        QTest::newRow("jusqu'au bout") << "" << int(Fin_Simulation::Confirmee) << QStringList{z2, z1}
                                       << QStringLiteral("4 25/06 25/06 | 1 rows | AI");
        QTest::newRow("arrêt") << "arrêt" << int(Fin_Simulation::Confirmee)
                               << QStringList{z2, z1, "Calendrier incomplet"}
                               << QStringLiteral("4 25/06 25/06, 4 01/01 02/01 | 1 rows | AI");
        QTest::newRow("échec de l'écriture") << "écriture" << int(Fin_Simulation::Arretee)
                                             << QStringList{z2, z1, "Proc. Calcul_tard : …"} << avant;
        QTest::newRow("échec de la lecture") << "lecture" << int(Fin_Simulation::Arretee)
                                             << QStringList{"Proc. Calcul_tard : …"} << avant;
    }
    void fin_de_calcul()
    {
        QFETCH(QString, cas);
        QFETCH(int, fin);
        QFETCH(QStringList, textes);
        QFETCH(QString, attendu);
        famille();
        const QString plan = m_f->family().planPath;
        for (const char *sec : {"Z1", "Z2"}) {
            m_f->insert(plan, "TSEC", fixture::Champs{{"TSEC_CodSec", sec}, {"TSEC_capa", 0.0}, {"TSEC_pcmax", 100}});
            m_f->insert(plan, "TGAM",
                        fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"},
                                        {"TGAM_NumOpe", QLatin1String(sec) == QLatin1String("Z1") ? 20 : 30},
                                        {"TGAM_CodSec", sec}, {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.0}});
        }
        if (cas == "arrêt") { // a second need, delivered before the calendar
            scheduling::Ligne_Plan l;
            l.codArt = QStringLiteral("P");
            l.numaff = QStringLiteral("J0002");
            l.qte = 1;
            l.prior = 2;
            l.datLivr = QDate(2026, 5, 1);
            l.debPrev = QDate(2026, 1, 1);
            l.finPrev = QDate(2026, 1, 2);
            l.orig = scheduling::Orig_Importee;
            scheduling::Ajoute_Ligne(m_f->plan, l);
        } else if (cas == "écriture")
            m_f->execute(plan, "CREATE TRIGGER refus BEFORE INSERT ON TPLA_DETAIL "
                               "BEGIN SELECT RAISE(ABORT, 'refus'); END");
        else if (cas == "lecture")
            m_f->execute(plan, "DROP TABLE TGAM");
        m_prompts->prompts->answer(ui::Answer::Ok);
        QCOMPARE(int(lance(Type_Plan::AuPlusTard, Capacite::Infinie)), fin);
        QStringList montres = messages();
        QCOMPARE(montres.takeFirst(), QStringLiteral("Simulation de planification\ren capacité infinie au plus tard"));
        if (textes.constLast().endsWith(u'…')) {
            QVERIFY2(montres.constLast().startsWith(textes.constLast().chopped(1)), qPrintable(montres.constLast()));
            montres.last() = textes.constLast();
        }
        QCOMPARE(montres, textes);
        QCOMPARE(etat(), attendu);
    }

    void planVide()
    {
        famille();
        m_f->execute(m_f->family().planPath, "DELETE FROM TPLA");
        QCOMPARE(lance(Type_Plan::AuPlusTot, Capacite::Finie), Fin_Simulation::Arretee);
        QCOMPARE(messages(), QStringList{"Le planning est vide !"});
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA_DETAIL"), 1);
    }

    // One component, needs in walk order (counters 1, 2 ...), and the delay of each line.
    void delais_data()
    {
        QTest::addColumn<stock::Article_Appro>("article");
        QTest::addColumn<Achats>("achats");
        QTest::addColumn<QList<double>>("besoins");
        QTest::addColumn<QList<double>>("attendus");
        QTest::addColumn<int>("lectures"); // times the purchase lines were asked

        // Stock 10, lead time 5, 2 stock units per purchase unit; L1 3 units on day 4; L2
        // 2 units on day 9 and 4 on day 20.
        QTest::newRow("worked example")
            << achete(10, 5, 2) << Achats{ligne(3, 4), echeances({{9, 2}, {20, 4}})}
            << QList<double>{8, 6, 9, 10} << QList<double>{0, 4, 20, 5} << 1;
        QTest::newRow("covered by stock: lines not read")
            << achete(20, 5) << Achats{ligne(3, 4)} << QList<double>{8, 12} << QList<double>{0, 0} << 0;
        QTest::newRow("made in house: never delays")
            << achete(0, 5, 1, QStringLiteral("F")) << Achats{ligne(3, 4)} << QList<double>{8}
            << QList<double>{} << 0;
        QTest::newRow("made by a subcontractor: followed")
            << achete(0, 7, 1, QStringLiteral("F"), QStringLiteral("STT")) << Achats{ligne(8, 3)}
            << QList<double>{8, 1} << QList<double>{3, 7} << 1;
        QTest::newRow("short after every line: lead time")
            << achete(1, 6) << Achats{ligne(2, 3)} << QList<double>{5} << QList<double>{6} << 1;
        QTest::newRow("delivered instalments passed over")
            << achete(0, 6) << Achats{echeances({{2, 0}, {5, -1}, {8, 3}, {12, 3}})} << QList<double>{3}
            << QList<double>{8} << 1;
        QTest::newRow("no date: order date plus lead time")
            << achete(0, 3) << Achats{ligne(5, -1, 1)} << QList<double>{5} << QList<double>{4} << 1;
        QTest::newRow("no date and no lead time: date stays")
            << achete(0, 0) << Achats{ligne(1, 6), ligne(5, -1, 1)} << QList<double>{4}
            << QList<double>{6} << 1;
        QTest::newRow("date in the past: no delay")
            << achete(0, 9) << Achats{ligne(5, -10)} << QList<double>{5} << QList<double>{0} << 1;
        QTest::newRow("header missing, confirmed date")
            << achete(0, 9) << Achats{ligne(5, 3, -1, false)} << QList<double>{5} << QList<double>{3} << 1;
        QTest::newRow("header missing, no date: not coming")
            << achete(0, 9) << Achats{ligne(5, -1, -1, false), ligne(5, 2)} << QList<double>{5, 5}
            << QList<double>{2, 9} << 1;
        QTest::newRow("coefficient 0 read as 1")
            << achete(0, 9, 0) << Achats{ligne(5, 2)} << QList<double>{5} << QList<double>{2} << 1;
        QTest::newRow("remainder below 0 added as it is")
            << achete(10, 9) << Achats{ligne(-3, 2), ligne(5, 6)} << QList<double>{12}
            << QList<double>{6} << 1;
        QTest::newRow("instalments left over not offered again")
            << achete(0, 10) << Achats{echeances({{3, 5}, {7, 5}})} << QList<double>{4, 4, 4}
            << QList<double>{3, 10, 10} << 1;
        Achat nonDatee = echeances({{5, 3}});
        nonDatee.echeances.prepend({QDate(), 4, 0});
        QTest::newRow("undated instalment never met")
            << achete(0, 9) << Achats{nonDatee} << QList<double>{3} << QList<double>{5} << 1;
        Achat ancienne = ligne(6, 4);
        ancienne.echeances.append({QDate(1899, 12, 31), 6, 0});
        QTest::newRow("instalments before 1900 alone: the line as a whole")
            << achete(0, 9) << Achats{ancienne} << QList<double>{6} << QList<double>{4} << 1;
        QTest::newRow("quantity taken past the need goes on")
            << achete(0, 10) << Achats{ligne(10, 4), ligne(10, 8)} << QList<double>{4, 6, 1}
            << QList<double>{4, 4, 8} << 1;
    }
    void delais()
    {
        QFETCH(stock::Article_Appro, article);
        QFETCH(Achats, achats);
        QFETCH(QList<double>, besoins);
        QFETCH(QList<double>, attendus);
        QFETCH(int, lectures);

        QList<Besoin_Composant> lignes;
        for (int i = 0; i < besoins.size(); ++i)
            lignes.append(besoin(QStringLiteral("C"), besoins.at(i), i + 1));
        int lues = 0;
        const Delais_Composants r = Calcul_Delais(
            lignes, [&](const QString &code) { return code == QLatin1String("C") ? std::optional(article) : std::nullopt; },
            [&](const QString &) {
                ++lues;
                return achats;
            },
            Jour0);
        QCOMPARE(r.inconnu, QString());
        QList<double> trouves;
        for (int i = 0; i < attendus.size(); ++i)
            trouves << r.delais.value(i + 1, -1);
        QCOMPARE(trouves, attendus);
        if (attendus.isEmpty())
            QVERIFY(r.delais.isEmpty());
        QCOMPARE(lues, lectures);
    }

    // A line takes the largest delay of its components; a component unknown to the
    // articles stops the walk, the delays of the components before it found.
    void plusieursComposants_data()
    {
        QTest::addColumn<QStringList>("composants"); // "CODE counter need", in walk order
        QTest::addColumn<QString>("inconnu");
        QTest::addColumn<QList<double>>("attendus"); // lines 1 and 2; -1: none found

        QTest::newRow("largest delay") << QStringList{"C4 1 5", "C4 2 5", "C7 1 5"} << QString()
                                       << QList<double>{7, 4};
        QTest::newRow("unknown stops") << QStringList{"C4 1 5", "XX 2 1", "C7 2 5"} << QStringLiteral("XX")
                                       << QList<double>{4, -1};
        QTest::newRow("codes ignoring case") << QStringList{"C4 1 5", "c4 2 5"} << QString() << QList<double>{4, 4};
    }
    void plusieursComposants()
    {
        QFETCH(QStringList, composants);
        QFETCH(QString, inconnu);
        QFETCH(QList<double>, attendus);

        QList<Besoin_Composant> besoins;
        for (const QString &c : composants) {
            const QStringList p = c.split(u' ');
            besoins.append(besoin(p.at(0), p.at(2).toDouble(), p.at(1).toLongLong()));
        }
        // Cn: no stock, lead time n days, no purchase line.
        const auto article = [](const QString &code) -> std::optional<stock::Article_Appro> {
            if (!code.startsWith(u'C', Qt::CaseInsensitive))
                return std::nullopt;
            return stock::Article_Appro{code, QStringLiteral("A"), {}, 0, code.mid(1).toDouble(), 1};
        };
        const Delais_Composants r =
            Calcul_Delais(besoins, article, [](const QString &) { return Achats(); }, Jour0);
        QCOMPARE(r.inconnu, inconnu);
        QCOMPARE((QList<double>{r.delais.value(1, -1), r.delais.value(2, -1)}), attendus);
    }

    // Lines (article, index, quantity, priority, job, job line, level) and the links of
    // article P under index 00: the needs in walk order, "COMPONENT counter quantity".
    void besoins_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("liens"); // "COMPONENT qty from to" (days from day 0, "-" open)
        QTest::addColumn<QStringList>("attendus");

        QTest::newRow("quantities multiplied")
            << QStringList{"P 00 3 1 J1 1 0"} << QStringList{"A 2 - -", "B 0.5 - -"}
            << QStringList{"A 1 6", "B 1 1.5"};
        QTest::newRow("bounds included")
            << QStringList{"P 00 1 1 J1 1 0"} << QStringList{"A 1 0 0", "B 1 1 -", "C 1 - -1", "D 1 -5 5"}
            << QStringList{"A 1 1", "D 1 1"};
        QTest::newRow("quantity 0, other index, other article")
            << QStringList{"P 00 0 1 J1 1 0", "P 01 4 1 J1 1 0", "Q 00 4 1 J1 1 0", "p 00 2 1 J1 1 0"}
            << QStringList{"A 1 - -"} << QStringList{"A 4 2"};
        QTest::newRow("priority, job, job line, deeper level first")
            << QStringList{"P 00 1 2 J1 1 0", "P 00 1 1 J2 1 0", "P 00 1 1 J1 2 0", "P 00 1 1 J1 1 0",
                           "P 00 1 1 J1 1 2", "P 00 1 1 j1 1 1"}
            << QStringList{"A 1 - -"}
            << QStringList{"A 5 1", "A 6 1", "A 4 1", "A 3 1", "A 2 1", "A 1 1"};
    }
    void besoins()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, liens);
        QFETCH(QStringList, attendus);

        QList<scheduling::Ligne_A_Planifier> plan;
        for (const QString &l : lignes) {
            const QStringList p = l.split(u' ');
            scheduling::Ligne_Plan lp;
            lp.compteur = plan.size() + 1;
            lp.codArt = p.at(0);
            lp.varNom = p.at(1);
            lp.qte = p.at(2).toDouble();
            lp.prior = p.at(3).toInt();
            lp.numaff = p.at(4);
            lp.affNumlig = p.at(5).toLongLong();
            lp.niv = p.at(6).toInt();
            plan.append({lp, {}});
        }
        const auto jour = [](const QString &n) { return n == QLatin1String("-") ? QDate() : Jour0.addDays(n.toInt()); };
        QList<stock::Lien> nomenclature;
        for (const QString &l : liens) {
            const QStringList p = l.split(u' ');
            nomenclature.append({p.at(0), p.at(1).toDouble(), {}, jour(p.at(2)), jour(p.at(3)), QStringLiteral("00")});
        }
        const QHash<QString, QList<stock::Lien>> nomenclatures{{Cle_Nomenclature("P", "00"), nomenclature}};
        QStringList trouves;
        for (const Besoin_Composant &b : Besoins_Composants(plan, nomenclatures, Jour0))
            trouves << QStringLiteral("%1 %2 %3").arg(b.composant).arg(b.compteur).arg(b.qte);
        QCOMPARE(trouves, attendus);
    }

    void confirmation_data()
    {
        QTest::addColumn<Type_Plan>("type");
        QTest::addColumn<Capacite>("capa");
        QTest::addColumn<QString>("texte");
        QTest::newRow("finite backward") << Type_Plan::AuPlusTard << Capacite::Finie
                                         << QStringLiteral("Simulation de planification\ren capacité finie au plus tard");
        QTest::newRow("infinite forward") << Type_Plan::AuPlusTot << Capacite::Infinie
                                          << QStringLiteral("Simulation de planification\ren capacité infinie au plus tôt");
    }
    void confirmation()
    {
        QFETCH(Type_Plan, type);
        QFETCH(Capacite, capa);
        QFETCH(QString, texte);
        QCOMPARE(Texte_Confirmation(type, capa), texte);
    }
};

QTEST_GUILESS_MAIN(tst_simulation)
#include "tst_simulation.moc"
