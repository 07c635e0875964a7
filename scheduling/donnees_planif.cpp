/*
 * Gathers what a scheduling walk needs into one structure and answers its lookups from memory.
 * Donnees_Des_Lignes first moves the lines in and stops, with the reason in erreur, if there are
 * none or one lacks a field the direction reads; it then loads the calendar, the sections, the
 * routings and, in finite mode, the committed load. Routings and sections are stored under
 * case-folded keys, so storing and looking up must fold alike. Etapes_Planif joins the two once
 * per routing and keeps pointers into them.
 */
#include "scheduling/donnees_planif.h"

#include "shell/traduction.h"
#include "techdata/gamme.h"
#include "techdata/section.h"

namespace scheduling {
namespace {

// Article and routing index as the data base matches them: ignoring case.
QString cleGamme(const QString &article, const QString &indice)
{
    // The separator keeps the two parts apart: without it, "AB" with "C" and "A" with "BC" would
    // share one key.
    return article.toCaseFolded() + QChar(0x1f) + indice.toCaseFolded();
}

// The line named as the planner knows it, and the fields missing.
QString ligneIncomplete(const Ligne_A_Planifier &l, const QStringList &manquants)
{
    return shell::TRAD(QStringLiteral("Ligne du plan incomplète : article ")) + l.ligne.codArt +
           shell::TRAD(QStringLiteral(", affaire ")) + l.ligne.numaff + shell::TRAD(QStringLiteral(", ligne ")) +
           QString::number(l.ligne.affNumlig) + shell::TRAD(QStringLiteral(" (valeur absente : ")) +
           manquants.join(QStringLiteral(", ")) + u')';
}

} // namespace

const QList<Operation_Planif> &Donnees_Planif::gamme(const QString &article, const QString &indice) const
{
    // Static because the method returns a reference, which must outlive the call when no routing
    // matches.
    static const QList<Operation_Planif> aucune;
    const auto it = m_gammes.constFind(cleGamme(article, indice));
    return it == m_gammes.cend() ? aucune : *it;
}

const Section_Planif *Donnees_Planif::section(const QString &code) const
{
    const auto it = m_sections.constFind(code.toCaseFolded());
    return it == m_sections.cend() ? nullptr : &*it;
}

void Donnees_Planif::ajouteGamme(const QString &article, const QString &indice, const QList<Operation_Planif> &ops)
{
    m_gammes[cleGamme(article, indice)].append(ops);
}

void Donnees_Planif::ajouteSection(const Section_Planif &sec)
{
    m_sections.insert(sec.codSec.toCaseFolded(), sec);
}

Etapes_Planif::Etapes_Planif(Donnees_Planif &donnees, Mode_Capa mode)
    : m_d(donnees), m_finie(mode == Mode_Capa::Finie)
{
}

const QList<Etape_Planif> &Etapes_Planif::de(const Ligne_Plan &ligne)
{
    // Two spellings of one routing give two entries here, but both point at the same operations,
    // since gamme() folds the case.
    const std::pair<QString, QString> cle(ligne.codArt, ligne.varGam);
    if (const auto it = m_etapes.constFind(cle); it != m_etapes.cend())
        return *it;
    QList<Etape_Planif> etapes;
    for (const Operation_Planif &op : m_d.gamme(ligne.codArt, ligne.varGam)) {
        const Section_Planif *sec = m_d.section(op.codSec);
        etapes.append({&op, sec, sec && m_finie ? m_d.charge.section(sec->codSec) : -1});
    }
    // The reference is into the cache, so it is to be used before the next call, whose insertion
    // may move the entries.
    return *m_etapes.insert(cle, etapes);
}

Donnees_Planif Lit_Donnees_Planif(const db::Database &plan, Sens_Planif sens, Mode_Capa mode)
{
    return Donnees_Des_Lignes(plan, Lit_Lignes_A_Planifier(plan, sens == Sens_Planif::Avant), sens, mode);
}

Donnees_Planif Donnees_Des_Lignes(const db::Database &plan, QList<Ligne_A_Planifier> lignes, Sens_Planif sens,
                                  Mode_Capa mode)
{
    Donnees_Planif d;
    // The fields each walk reads into its line; the other one's date may be missing.
    const QString inutile = sens == Sens_Planif::Arriere ? QStringLiteral("TPLA_DelaiComp")
                                                         : QStringLiteral("TPLA_DatLivr");
    d.lignes.reserve(lignes.size());
    for (Ligne_A_Planifier &l : lignes) {
        QStringList manquants = l.champsNuls;
        // A backward run ignores a missing TPLA_DelaiComp, while a forward run stops on it; for
        // TPLA_DatLivr it is the reverse.
        manquants.removeAll(inutile);
        if (!manquants.isEmpty() && d.erreur.isEmpty())
            d.erreur = ligneIncomplete(l, manquants);
        d.lignes.append(std::move(l.ligne));
    }
    // Handed back before the routings are read: a large plan's walk reuses that room.
    lignes = {};
    if (d.lignes.isEmpty())
        d.erreur = shell::TRAD(QStringLiteral("Aucune ligne dans le plan."));
    if (!d.erreur.isEmpty())
        return d;

    d.calendrier = Index_Calendrier::Lit(plan);
    for (const techdata::Capacite_Section &s : techdata::Capacites_Sections(plan))
        d.ajouteSection({s.code, s.capa, s.pcmax});
    QString article, indice;
    QList<Operation_Planif> ops;
    const auto fermeGamme = [&] {
        if (!ops.isEmpty())
            d.ajouteGamme(article, indice, ops);
        ops.clear();
    };
    for (const techdata::Operation_Routage &o : techdata::Toutes_Operations(plan)) {
        // Only consecutive rows are grouped; a routing met again later, or under another letter
        // case, is added to the same key by ajouteGamme.
        if (o.codArt != article || o.varGam != indice) {
            fermeGamme();
            article = o.codArt;
            indice = o.varGam;
        }
        const techdata::OperationGamme &g = o.operation;
        ops.append({g.numOpe, g.codSec, g.tmpPrep, g.tmpPie, g.dureeCycle.value_or(0), g.joursCycle, g.codFourn});
    }
    // The last routing has no following row to close it.
    fermeGamme();
    if (mode == Mode_Capa::Finie)
        d.charge = Carte_Charge::Lit(plan);
    return d;
}

} // namespace scheduling
