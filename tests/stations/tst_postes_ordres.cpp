// Two stations at once on the order window: two new orders saved, the same order changed
// on both. Every interleaving ends with both new orders saved under their own numbers,
// each with its material lines, or with one change kept and the other refused in French,
// and the family whole.

#include "harnais.h"

class tst_postes_ordres : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase() { m_modele = postes::Famille_Modele(); }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        postes::Colonnes_Paires();
        QTest::newRow("nouvel OF / nouvel OF")
            << "ordre-creation" << "ordre-creation"
            << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   const QStringList nouveaux = postes::Rangees(f.planPath, "SELECT TOFA_NumOF FROM TOFA WHERE TOFA_NumOF > '000002'");
                   return nouveaux.size() == postes::Faits(e) ? QStringList()
                                                              : QStringList{"OF créés : " + nouveaux.join(u',')};
               })
            << -1;
        QTest::newRow("OF modifié / OF modifié")
            << "ordre-modification" << "ordre-modification"
            << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   const QStringList instr = postes::Rangees(f.planPath, "SELECT TOFA_Instr FROM TOFA WHERE TOFA_NumOF = '000001'");
                   QStringList gagnants;
                   for (int i = 0; i < 2; ++i)
                       if (e.postes[i].issue == u"fait")
                           gagnants << QStringLiteral("POSTE%1").arg(i + 1);
                   return gagnants.size() == 1 && instr == gagnants
                              ? QStringList()
                              : QStringList{"instructions " + instr.join(u',') + " écrites par " + gagnants.join(u',')};
               })
            << -1;
    }
    void paires() { postes::Verifie_Ligne(m_modele->family()); }
};

QTEST_GUILESS_MAIN(tst_postes_ordres)
#include "tst_postes_ordres.moc"
