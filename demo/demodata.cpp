/*
 * Fills a family's data bases with demo rows. A Modele is first built in memory, its random values
 * drawn from one generator with a fixed seed, and is then written out one data base after another.
 * Each data base gets its own Ecrivain, which runs the inserts and counts them in the DemoResume
 * they all share and the caller receives. A ready plan gets its dependent lines and its schedule
 * last, once those writes are committed.
 */
#include "demo/demodata.h"

#include "demo/demodata_modele.h"
#include "demo/demodata_planif.h"

#include <cmath>

namespace demo {

namespace donnees {

double Tirage::reel(double min, double max, int decimales)
{
    // With 4 decimals the factor is 10000, so 1.23456 becomes 12346 and then 1.2346. Rounding can
    // bring the result up to max itself.
    const double facteur = std::pow(10.0, decimales);
    const double brut = min + (max - min) * m_gen.generateDouble();
    return std::round(brut * facteur) / facteur;
}

Ecrivain::Ecrivain(const db::Database &base, const QString &nomBase, DemoResume &resume)
    : m_base(base), m_nomBase(nomBase), m_resume(resume)
{
}

void Ecrivain::ligne(const QString &table, const QStringList &champs, const db::Values &valeurs)
{
    // The SQL text is built once per table and column list, then reused; valeurs must follow the
    // order of champs.
    const QString cle = table + u'|' + champs.join(u',');
    auto requete = m_requetes.find(cle);
    if (requete == m_requetes.end()) {
        QStringList marques;
        marques.fill(QStringLiteral("?"), champs.size());
        requete = m_requetes.insert(cle, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                                             + champs.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                             + marques.join(QStringLiteral(", ")) + u')');
    }
    m_base.execute(*requete, valeurs);
    // Counted after the insert, so a row whose insert throws is not counted.
    ++m_resume.lignes[m_nomBase + u'.' + table];
}

void Ecrivain::parametres(const QString &table, const QStringList &champs, const db::Values &valeurs)
{
    // An empty table gets its row through ligne; otherwise the UPDATE has no WHERE and sets these
    // columns in every row.
    const qint64 lignes = m_base.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLong();
    if (lignes == 0) {
        ligne(table, champs, valeurs);
        return;
    }
    QStringList affectations;
    for (const QString &champ : champs)
        affectations.append(champ + QStringLiteral(" = ?"));
    m_base.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + affectations.join(QStringLiteral(", ")),
                   valeurs);
    // Assigned, not added: a second call on the same rows does not count them twice.
    m_resume.lignes[m_nomBase + u'.' + table] = int(lignes);
}

} // namespace donnees

int DemoResume::total() const
{
    int somme = 0;
    for (int n : lignes)
        somme += n;
    return somme;
}

QString DemoResume::texte() const
{
    // A table that received no row shows as 0.
    auto compte = [this](const char *cle) { return QString::number(lignes.value(QString::fromLatin1(cle))); };
    return QStringLiteral("%1 lignes : %2 articles, %3 liens de nomenclature, %4 opérations de gamme, "
                          "%5 affaires, %6 OF, %7 jours de calendrier, %8 traductions, %9 lots, "
                          "%10 mouvements de stock")
        .arg(total())
        .arg(compte("STOCK.TARTI"), compte("STOCK.TLIEN"), compte("PLAN.TGAM"), compte("COMMUNE.TAFS"),
             compte("PLAN.TOFA"), compte("PLAN.TCAL"), compte("TRAD.TTRAD"), compte("STOCK.TARTIS"))
        .arg(compte("STOCK.TMVTS"));
}

DemoResume remplirFamille(const Family &family, int scale, Sites sites, EntreeProduits entree, Plan plan)
{
    using namespace donnees;
    Modele modele;
    modele.echelle = qMax(1, scale);
    modele.sites = sites;
    modele.entree = entree;
    // The steps below share this generator, so adding, removing or moving a draw changes the
    // values drawn after it.
    Tirage tirage(20270104u);
    construireArticles(modele, tirage);
    construireAchats(modele, tirage);
    construireAffaires(modele, tirage);
    ajouterLignesOuvertes(modele);
    construireStock(modele, tirage);
    construireMouvements(modele, tirage);
    ajouterLivraisonsAnticipees(modele);
    ajouterBoucle(modele);
    ajouterKitAchete(modele);
    if (plan == Plan::Pret)
        construirePlan(modele);
    construirePointages(modele);
    ajouterCasDesEditions(modele);

    DemoResume resume;
    auto remplir = [&resume](const QString &chemin, const QString &nom, auto &&ecrire) {
        const db::Database base = db::Database::open(chemin);
        Ecrivain ecrivain(base, nom, resume);
        // Declared after base, so it ends before the connection it works on. An exception skips
        // the commit, while data bases filled earlier keep their rows.
        db::Transaction transaction(base);
        ecrire(ecrivain);
        transaction.commit();
    };
    remplir(family.planPath, QStringLiteral("PLAN"), [&modele](Ecrivain &e) {
        ecrireTech(e, modele);
        ecrireGammes(e, modele);
        ecrireOrdres(e, modele);
        ecrirePlan(e, modele);
        ecrirePointages(e, modele);
        ecrireOutils(e, modele);
    });
    remplir(family.stockPath, QStringLiteral("STOCK"), [&modele](Ecrivain &e) {
        ecrireArticles(e, modele);
        ecrireStock(e, modele);
    });
    remplir(family.communePath, QStringLiteral("COMMUNE"), [&modele](Ecrivain &e) {
        ecrireCommune(e, modele);
        ecrireSurMesure(e, modele);
    });
    remplir(family.achatPath, QStringLiteral("ACHAT"), [&modele](Ecrivain &e) { ecrireAchats(e, modele); });
    remplir(family.tradPath, QStringLiteral("TRAD"), [](Ecrivain &e) { ecrireTraductions(e); });
    remplir(family.relnotesPath, QStringLiteral("NOTES"), [](Ecrivain &e) { ecrireNotes(e); });
    if (plan == Plan::Pret) {
        // Takes the whole family, so it waits until the transactions above have ended.
        ecrireInduits(family, resume);
        // The ready plan opens scheduled, its dependent lines included.
        echelonnerPlan(family.planPath);
    }
    return resume;
}

} // namespace demo
