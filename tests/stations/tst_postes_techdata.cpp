// Two stations at once on the technical data: the calendar extended on both, the same
// routing saved on both, a section deleted or given another code on one while the other
// saves a routing on it. Every interleaving ends with the calendar holding each worked day
// once, or with one routing kept and the other station told in French, no routing on a
// section gone, and the family whole.

#include "harnais.h"

namespace {

// Either the section's work is done and the routing refused, or the routing is saved and
// the section stays as it was: never a routing on a section gone.
QStringList Aucune_Gamme_Orpheline(const demo::Family &f, const fixture::Entrelacement &e)
{
    const QStringList orphelines =
        postes::Rangees(f.planPath, "SELECT TGAM_CodArt, TGAM_NumOpe, TGAM_CodSec FROM TGAM WHERE TGAM_CodSec <> '' "
                                    "AND TGAM_CodSec NOT IN (SELECT TSEC_CodSec FROM TSEC)");
    QStringList fautes;
    if (!orphelines.isEmpty())
        fautes << "gamme sur une section disparue : " + orphelines.join(u',');
    if (postes::Faits(e) != 1)
        fautes << QStringLiteral("%1 postes ont fait leur travail").arg(postes::Faits(e));
    return fautes;
}

} // namespace

class tst_postes_techdata : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase()
    {
        m_modele = postes::Famille_Modele();
        postes::Ajoute_Section_Libre(*m_modele);
    }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        postes::Colonnes_Paires();
        QTest::newRow("extension du calendrier / extension du calendrier")
            << "calendrier" << "calendrier" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   int ecrits = 0;
                   for (const fixture::Fin_Poste &p : e.postes)
                       ecrits += p.issue == u"fait" ? p.detail.toInt() : 0;
                   const QStringList jours = postes::Rangees(
                       f.planPath, "SELECT COUNT(*), COUNT(DISTINCT TCAL_DATE), MIN(TCAL_DATE), MAX(TCAL_DATE) FROM TCAL");
                   const QString attendu = QStringLiteral("%1|%1|2026-01-01|2026-12-31").arg(ecrits);
                   return ecrits > 0 && jours == QStringList{attendu}
                              ? QStringList()
                              : QStringList{"calendrier " + jours.join(u',') + " pour " + QString::number(ecrits)
                                            + " jours écrits"};
               })
            << -1;
        QTest::newRow("gamme / gamme")
            << "gamme" << "gamme" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   QStringList gagnants;
                   for (int i = 0; i < 2; ++i)
                       if (e.postes[i].issue == u"fait")
                           gagnants << QStringLiteral("10|,20|POSTE%1").arg(i + 1);
                   const QStringList gamme = postes::Rangees(
                       f.planPath, "SELECT TGAM_NumOpe, TGAM_LibOpe FROM TGAM WHERE TGAM_CodArt = 'P' ORDER BY 1");
                   return gagnants == QStringList{gamme.join(u',')}
                              ? QStringList()
                              : QStringList{"gamme " + gamme.join(u',') + " pour " + gagnants.join(u" et ")};
               })
            << -1;
        QTest::newRow("suppression de section / gamme sur la section")
            << "suppression-section" << "gamme-section" << postes::Effets(Aucune_Gamme_Orpheline) << -1;
        QTest::newRow("changement de code de section / gamme sur la section")
            << "code-section" << "gamme-section" << postes::Effets(Aucune_Gamme_Orpheline) << -1;
    }
    void paires() { postes::Verifie_Ligne(m_modele->family()); }
};

QTEST_GUILESS_MAIN(tst_postes_techdata)
#include "tst_postes_techdata.moc"
