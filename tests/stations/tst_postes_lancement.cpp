// Two stations at once on the plan: the same plan launched twice, the job lines imported
// while the plan is launched, the plan scheduled while it is launched. Every interleaving
// ends with each plan line launched once, every order with its material lines, and the
// family whole; the other station refused in French or finding nothing left to launch;
// an import that brings back no launched line and keeps its own; and a launched order
// that carries the schedule its plan line held, whichever station scheduled it; no order
// of an article marked made without an order meanwhile, nor of one whose routing was
// deleted after the routing check.

#include "harnais.h"

namespace {

using postes::Rangees;

// The orders made of the planned job line.
QStringList OF_Lances(const demo::Family &f)
{
    return Rangees(f.planPath, "SELECT TOFA_NumOF FROM TOFA WHERE TOFA_IDPROD = 'ID-P'");
}

// The schedule the planned job line holds, in the plan or in its order: its planned dates,
// then its hours by day and section; empty when it is not there.
QString Echelonnement(const demo::Family &f, bool lance)
{
    const QStringList dates =
        lance ? Rangees(f.planPath, "SELECT TOFA_DebPrev, TOFA_FinPrev FROM TOFA WHERE TOFA_IDPROD = 'ID-P'")
              : Rangees(f.planPath, "SELECT TPLA_DebPrev, TPLA_FinPrev FROM TPLA WHERE TPLA_IDPROD = 'ID-P'");
    if (dates.isEmpty())
        return {};
    const QStringList heures =
        lance ? Rangees(f.planPath, "SELECT THEU_Date, THEU_CodSec, THEU_NbrHPlan FROM THEU JOIN TOFA "
                                    "ON THEU_NumAff = TOFA_NumOF WHERE TOFA_IDPROD = 'ID-P' ORDER BY 1, 2")
              : Rangees(f.planPath, "SELECT TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC, SUM(TPLA_DETAIL_DUREE) FROM TPLA_DETAIL "
                                    "JOIN TPLA ON TPLA_DETAIL_NUMLIG = TPLA_COMPTEUR WHERE TPLA_IDPROD = 'ID-P' "
                                    "GROUP BY 1, 2 ORDER BY 1, 2");
    return dates.join(u',') + " : " + heures.join(u',');
}

// The schedule of the family, and the one a run from the launch's day makes of the line:
// 2 hours (1 to set up, 0.5 a piece) in one day.
const QString Echelonnement_Famille = "2026-06-08|2026-06-12 : 2026-06-10|S1|2";
const QString Echelonnement_Calcule = "2026-06-08|2026-06-08 : 2026-06-08|S1|2";

bool Fait(const fixture::Entrelacement &e, int poste)
{
    return e.postes[poste].issue == u"fait";
}

} // namespace

class tst_postes_lancement : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase()
    {
        m_modele = postes::Famille_Modele();
        postes::Remplit_Calendrier(*m_modele);
    }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        postes::Colonnes_Paires();
        QTest::newRow("lancement / lancement")
            << "lancement" << "lancement" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   const QStringList lances = OF_Lances(f);
                   return lances.size() == (postes::Faits(e) > 0 ? 1 : 0)
                              ? QStringList()
                              : QStringList{"OF lancés : " + lances.join(u',')};
               })
            << 2;
        // The import takes an empty plan only: it is refused while the launch's line is
        // there, and once the launch has taken it, brings in the job line not launched.
        QTest::newRow("import / lancement")
            << "import" << "lancement" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   QStringList fautes;
                   const QStringList lances = OF_Lances(f);
                   if (lances.size() != (Fait(e, 1) ? 1 : 0))
                       fautes << "OF lancés : " + lances.join(u',');
                   const QStringList marquees = Rangees(
                       f.communePath, "SELECT TAFS_DETAIL_NUMLIG FROM TAFS_DETAIL WHERE TAFS_DETAIL_LANCE ORDER BY 1");
                   if (marquees != (Fait(e, 1) ? QStringList{"1"} : QStringList()))
                       fautes << "lignes d'affaire lancées : " + marquees.join(u',');
                   const QStringList plan = Rangees(f.planPath, "SELECT TPLA_Numaff, TPLA_AffNumlig, TPLA_IDPROD FROM TPLA "
                                                                "ORDER BY TPLA_COMPTEUR");
                   const QStringList attendu = Fait(e, 0) ? QStringList{"AF1|2|ID-Q"}
                                               : Fait(e, 1) ? QStringList()
                                                            : QStringList{"AF1|1|ID-P"};
                   if (plan != attendu)
                       fautes << "planning : " + plan.join(u',') + " au lieu de " + attendu.join(u',');
                   return fautes;
               })
            << -1;
        // A schedule written while the launch runs is either the one the launch's order
        // carries, or the launch stops before the line it changed; a schedule of a line
        // that is gone is never written.
        QTest::newRow("planification / lancement")
            << "planification" << "lancement"
            << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   QStringList fautes;
                   const QStringList lances = OF_Lances(f);
                   if (lances.size() != (Fait(e, 1) ? 1 : 0))
                       fautes << "OF lancés : " + lances.join(u',');
                   const QString attendu = Fait(e, 0) ? Echelonnement_Calcule : Echelonnement_Famille;
                   const QString ordre = Echelonnement(f, true);
                   const QString ligne = Echelonnement(f, false);
                   if (Fait(e, 1) ? ordre != attendu || !ligne.isEmpty() : !ordre.isEmpty() || ligne != attendu)
                       fautes << "échelonnement de l'OF « " + ordre + " », de la ligne « " + ligne + " » au lieu de « "
                                     + attendu + " »";
                   return fautes;
               })
            << -1;
        // An article marked made without an order while the launch runs: its order is made
        // before the mark, or none (the line deleted when the mark came before the plan was
        // read, else left in the plan with the launch stopped, the change told).
        QTest::newRow("article sans OF / lancement")
            << "article-sans-of" << "lancement"
            << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   QStringList fautes;
                   const QStringList besoins = Rangees(f.planPath, "SELECT TOFA_MAT_QTE FROM TOFA_MAT JOIN TOFA ON "
                                                                   "TOFA_MAT_NUMOF = TOFA_NumOF WHERE TOFA_IDPROD = 'ID-P'");
                   if (besoins.contains(QString::number(2 * postes::Lien_Qte_Revise)))
                       fautes << "OF créé pour P marqué sans OF : besoins " + besoins.join(u',');
                   const QStringList plan = Rangees(f.planPath, "SELECT TPLA_IDPROD FROM TPLA");
                   if (!Fait(e, 1)) {
                       if (plan != QStringList{"ID-P"})
                           fautes << "planning après l'arrêt : " + plan.join(u',');
                       if (e.postes[1].messages.isEmpty()
                           || !e.postes[1].messages.last().contains("L'article P est désormais fabriqué sans OF."))
                           fautes << "arrêt sans dire ce qui a changé : " + e.postes[1].messages.join(u'|');
                   } else if (!plan.isEmpty()) {
                       fautes << "planning après le lancement : " + plan.join(u',');
                   }
                   return fautes;
               })
            << -1;
        // The routing of P deleted while the launch runs, after its routing check: an order
        // of P only when the deletion began after the launch's first unit, else the launch
        // stops at the line, left in the plan, telling the routing gone.
        QTest::newRow("gamme supprimée / lancement")
            << "gamme-supprimee" << "lancement"
            << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   QStringList fautes;
                   const QStringList lances = OF_Lances(f);
                   const QStringList plan = Rangees(f.planPath, "SELECT TPLA_IDPROD FROM TPLA");
                   const qsizetype suppression = e.pas.indexOf("1 lectures faites");
                   const qsizetype lancement = e.pas.indexOf("2 lectures faites");
                   const bool avant = Fait(e, 0) && suppression >= 0 && (lancement < 0 || suppression < lancement);
                   if (avant && !lances.isEmpty())
                       fautes << "OF créé pour P sans gamme : " + lances.join(u',');
                   if (Fait(e, 1) ? lances.size() != 1 || !plan.isEmpty() : !lances.isEmpty() || plan != QStringList{"ID-P"})
                       fautes << "OF lancés : " + lances.join(u',') + ", planning : " + plan.join(u',');
                   if (!Fait(e, 1)
                       && (e.postes[1].messages.isEmpty() || !e.postes[1].messages.last().contains("n'a plus de gamme.")
                           || !e.postes[1].messages.last().contains("relancez le lancement")))
                       fautes << "arrêt sans dire ce qui a changé : " + e.postes[1].messages.join(u'|');
                   return fautes;
               })
            << -1;
    }
    void paires() { postes::Verifie_Ligne(m_modele->family()); }
};

QTEST_GUILESS_MAIN(tst_postes_lancement)
#include "tst_postes_lancement.moc"
