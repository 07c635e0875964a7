// What the demo family gives the purchasing side of the planning: a known supplier for
// every subcontracted operation, so that the ready plan's subcontract orders can all be
// written; open purchase lines of the plan's components, with and without delivery
// schedules; a bought kit whose components a planned product takes; the year's counter.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "platform/database.h"
#include "purchase/commandes_achat.h"
#include "requirements/commandes_soustraitance.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class tst_demodata_achats : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    requirements::Bases_Commandes_ST m_bases;
    db::Database m_stock;

    QList<QStringList> lignes(const db::Database &base, const QString &sql, const db::Values &valeurs = {}) const
    {
        QList<QStringList> r;
        db::Query q = base.query(sql, valeurs);
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.columnCount(); ++i)
                l << q.value(i).toString();
            r << l;
        }
        return r;
    }
    // The bought components of the plan's articles, in capitals.
    QSet<QString> composantsDuPlan() const
    {
        QSet<QString> r;
        for (const QStringList &l : lignes(m_bases.plan, "SELECT DISTINCT TLIEN_FILS FROM TPLA JOIN TLIEN ON "
                                                         "TLIEN_PERE = TPLA_CodArt JOIN TARTI ON TARTI_CODART = "
                                                         "TLIEN_FILS WHERE TARTI_TYPE = 'A'"))
            r.insert(l.at(0).toUpper());
        return r;
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
        m_bases.plan = db::Database::open(m_famille.planPath);
        m_stock = m_bases.plan.attachedFile(m_famille.stockPath, QStringLiteral("stock"));
        m_bases.commune = m_bases.plan.attachedFile(m_famille.communePath, QStringLiteral("commune"));
        m_bases.achat = m_bases.plan.attachedFile(m_famille.achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                                  db::Durability::Durable);
    }
    void cleanupTestCase()
    {
        m_bases = {};
        m_stock = {};
    }

    void sousTraitantsConnus()
    {
        const auto operations = lignes(m_bases.plan, "SELECT DISTINCT TGAM_CodFourn, TGAM_CodSec FROM TGAM WHERE "
                                                     "trim(COALESCE(TGAM_CodFourn, '')) <> ''");
        QVERIFY(!operations.isEmpty());
        for (const QStringList &o : operations) {
            QVERIFY2(m_bases.achat.scalar("SELECT COUNT(*) FROM " + m_bases.achat.table("TFOU") +
                                              " WHERE TFOU_CodFourn = ?",
                                          {o.at(0)})
                             .toLong() == 1,
                     qPrintable(o.at(0)));
            QVERIFY2(m_bases.plan.scalar("SELECT TSEC_CoutHVente FROM TSEC WHERE TSEC_CodSec = ?", {o.at(1)})
                             .toDouble() > 0,
                     qPrintable(o.at(1)));
        }
    }

    // Every line of the ready plan gets its subcontract orders, numbered in turn from the
    // counter of the demo's year.
    void commandesDuPlan()
    {
        const int annee = demo::dateBascule().year();
        const qint64 premier = *purchase::Lit_Compteur(m_bases.achat, annee);
        db::Transaction lancement(m_bases.plan); // never committed: the family stays as written
        int creees = 0;
        for (const QStringList &l :
             lignes(m_bases.plan, "SELECT TPLA_CodArt, TPLA_VarGam, TPLA_Numaff, TPLA_Qte FROM TPLA ORDER BY "
                                  "TPLA_COMPTEUR")) {
            scheduling::Ligne_Plan ligne;
            ligne.codArt = l.at(0);
            ligne.varGam = l.at(1);
            ligne.numaff = l.at(2);
            ligne.qte = l.at(3).toDouble();
            const requirements::Resultat_Commandes_ST r =
                requirements::Cree_Commandes_ST(m_bases, ligne, {}, demo::dateBascule());
            QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
            creees += r.creees;
        }
        QVERIFY(creees > 0);
        QCOMPARE(*purchase::Lit_Compteur(m_bases.achat, annee), premier + creees);
    }

    // Some components of the plan are on order, with and without delivery schedules.
    void lignesOuvertesDesComposants()
    {
        const QSet<QString> composants = composantsDuPlan();
        int avecEcheances = 0, sansEcheances = 0;
        const auto ouvertes = purchase::Lit_Lignes_Ouvertes(m_bases.achat);
        for (auto it = ouvertes.cbegin(); it != ouvertes.cend(); ++it)
            if (composants.contains(it.key()))
                for (const purchase::Ligne_Achat_Ouverte &l : it.value()) {
                    QVERIFY(l.attendue());
                    ++(l.echeances.isEmpty() ? sansEcheances : avecEcheances);
                }
        QVERIFY2(avecEcheances > 0 && sansEcheances > 0,
                 qPrintable(QStringLiteral("%1 avec, %2 sans").arg(avecEcheances).arg(sansEcheances)));
    }

    // A bought kit whose components, of its sub-type and without stock, are in the bill of
    // a planned article; its tariff has three quantity bands.
    void kitAchete()
    {
        const auto liens = lignes(m_bases.plan,
                                  "SELECT TLIEN_PERE, TLIEN_FILS, TLIEN_QteUni FROM TLIEN JOIN TARTI p ON "
                                  "p.TARTI_CODART = TLIEN_PERE JOIN TARTI f ON f.TARTI_CODART = TLIEN_FILS WHERE "
                                  "p.TARTI_SOUS_TYPE = 'KIT' AND p.TARTI_TYPE = 'A' AND f.TARTI_SOUS_TYPE = 'KIT' AND "
                                  "f.TARTI_TYPE = 'A' AND f.TARTI_QTEDISP = 0 ORDER BY TLIEN_FILS");
        QCOMPARE(liens.size(), 2);
        const QSet<QString> composants = composantsDuPlan();
        for (const QStringList &l : liens)
            QVERIFY2(composants.contains(l.at(1).toUpper()), qPrintable(l.at(1)));
        const auto tarif = lignes(m_bases.achat,
                                  "SELECT TTRF_PUNIT, TTRF_maxtranche1, TTRF_PUnit2, TTRF_maxtranche2, TTRF_PUnit3 FROM " +
                                      m_bases.achat.table("TTRF") + " WHERE TTRF_CODART = ?",
                                  {liens.at(0).at(0)});
        QCOMPARE(tarif.size(), 1);
        const QStringList &t = tarif.at(0);
        QVERIFY(t.at(1).toDouble() > 0 && t.at(3).toDouble() > t.at(1).toDouble());
        QVERIFY(t.at(0).toDouble() > t.at(2).toDouble() && t.at(2).toDouble() > t.at(4).toDouble());
    }

    void compteurDeLAnnee()
    {
        QVERIFY(purchase::Lit_Compteur(m_bases.achat, demo::dateBascule().year()).has_value());
    }
};

QTEST_GUILESS_MAIN(tst_demodata_achats)
#include "tst_demodata_achats.moc"
