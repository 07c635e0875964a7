// The shop's tools and follow-up data: two keystroke macros (one for the order window,
// one for every window), custom jobs of the common data base with hours booked on them,
// and the levels of the open orders, deeper for the assemblies and parts a finished
// product's order needs.

#include "demo/demodata_modele.h"

namespace demo::donnees {

namespace {

int Niveau_Genre(Genre g)
{
    switch (g) {
    case Genre::ProduitFini:
        return 0;
    case Genre::EnsembleHaut:
        return 1;
    case Genre::EnsembleBas:
        return 2;
    default:
        return 3;
    }
}

QString Numero_Sur_Mesure(int i)
{
    return QStringLiteral("S%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

int Nombre_Sur_Mesure(const Modele &m)
{
    return 4 * m.echelle;
}

} // namespace

void ecrireOutils(Ecrivain &plan, const Modele &m)
{
    plan.ligne(QStringLiteral("TMACRO"), {"TMACRO_NomMacro", "TMACRO_Form", "TMACRO_Detail"},
               {QStringLiteral("Fiche et impression"), QStringLiteral("FORFA"), QStringLiteral("^{TAB}[ImpEcran]")});
    plan.ligne(QStringLiteral("TMACRO"), {"TMACRO_NomMacro", "TMACRO_Form", "TMACRO_Detail"},
               {QStringLiteral("Impression de la fenêtre"), QStringLiteral("*"), QStringLiteral("[ImpEcran]")});

    // Hours on the custom jobs, before the switch-over day, on several operators and sections.
    const QStringList operateurs = codesOperateurs();
    const QList<Section> &secs = sections();
    for (int i = 0; i < Nombre_Sur_Mesure(m); ++i)
        for (int j = 0; j < 3; ++j) {
            const QDate jour = dateBascule().addDays(-7 * (i % 40 + 1) - 2 * j); // within the last year
            plan.ligne(QStringLiteral("THEU"),
                       {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan", "THEU_NbrHRea",
                        "THEU_Cloture", "THEU_EvenPaye", "THEU_Notes"},
                       {jour, operateurs.at((i + j) % operateurs.size()), Numero_Sur_Mesure(i),
                        secs.at((i * 3 + j) % secs.size()).code, 0.0, 1.5 + j, false, QString(),
                        QStringLiteral("Intervention sur mesure")});
        }

    // The open orders' levels, from the kind of article they make. The deeper-level orders
    // were opened in the order window, which writes their state as an empty text: the pick
    // list, which passes over a Null state, takes them with the finished product after them.
    for (const Ordre &o : m.ordres) {
        if (o.etat == u"T" || !m.indexArticles.contains(o.article))
            continue;
        const int niveau = Niveau_Genre(m.articles.at(m.indexArticles.value(o.article)).genre);
        if (niveau > 0)
            plan.base().execute(QStringLiteral("UPDATE TOFA SET TOFA_NIV = ?, TOFA_EtatCloture = "
                                               "coalesce(TOFA_EtatCloture, '') WHERE TOFA_NumOF = ?"),
                                {niveau, o.numOF});
    }
}

void ecrireSurMesure(Ecrivain &commune, const Modele &m)
{
    const QStringList travaux = {QStringLiteral("REP"), QStringLiteral("ENT"), QStringLiteral("MOD")};
    for (int i = 0; i < Nombre_Sur_Mesure(m); ++i)
        commune.ligne(QStringLiteral("TAFF"), {"TAFF_NUMAFF", "TAFF_TypTrav", "TAFF_CM", "TAFF_Cal", "TAFF_CODCLI"},
                      {Numero_Sur_Mesure(i), travaux.at(i % travaux.size()), QStringLiteral("CM%1").arg(i + 1),
                       QStringLiteral("Cal. %1").arg(i + 1),
                       m.clients.isEmpty() ? QString() : m.clients.at(i % m.clients.size()).code});
}

} // namespace demo::donnees
