#include "scheduling/options_plan.h"

#include "shell/valeurs.h"

namespace scheduling {
namespace {

// A field of the row, by name in capitals; Null when the row lacks it.
db::Value champTpar(const techdata::ValeursParametres &tpar, const char *nom)
{
    return tpar.value(QString::fromLatin1(nom).toUpper());
}

QString texteTpar(const techdata::ValeursParametres &tpar, const char *nom) { return champTpar(tpar, nom).toString(); }

// A chart value as its field shows it: empty for Null.
QString nombreTpar(const techdata::ValeursParametres &tpar, const char *nom)
{
    const db::Value v = champTpar(tpar, nom);
    return v.isNull() ? QString() : shell::Texte_Nombre(v.toDouble());
}

} // namespace

Ordo_Plan Ordo_Defaut(const QString &typeplanDef, const QString &capaDef)
{
    return {typeplanDef == QLatin1String("O") ? Type_Plan::AuPlusTot : Type_Plan::AuPlusTard,
            capaDef == QLatin1String("F") ? Capacite::Finie : Capacite::Infinie};
}

Options_Plan Options_Initiales(const techdata::ValeursParametres &tpar, bool communeConfiguree)
{
    Options_Plan o;
    o.ordo = Ordo_Defaut(texteTpar(tpar, "TPAR_Typeplan"), texteTpar(tpar, "TPAR_capa"));
    o.typeplanDef = texteTpar(tpar, "TPAR_TypeplanDef");
    o.capaDef = texteTpar(tpar, "TPAR_CapaDef");
    // A Null flag reads as false, as the stored 0 does.
    o.sansGamme = champTpar(tpar, "TPAR_SansGamDef").toBool();
    if (texteTpar(tpar, "TPAR_ImportDef") == QLatin1String("S"))
        o.import = Import_Plan::Stock;
    else if (communeConfiguree)
        o.import = Import_Plan::Affaires;
    // One letter: at most one of the two boxes.
    const QString regroupement = texteTpar(tpar, "TPAR_RegroupDef");
    o.regrAffaire = regroupement == QLatin1String("A");
    o.regrPriorite = regroupement == QLatin1String("P");
    o.graphMaxJours = nombreTpar(tpar, "TPAR_Graph_Maxjours");
    o.graphNbrFrac = nombreTpar(tpar, "TPAR_Graph_NbrFrac");
    o.graphLargFrac = nombreTpar(tpar, "TPAR_Graph_LargFrac");
    return o;
}

void Clic_Regroupement(Options_Plan &options, bool parAffaire)
{
    if (options.regrAffaire && options.regrPriorite) {
        if (parAffaire)
            options.regrPriorite = false;
        else
            options.regrAffaire = false;
    }
}

} // namespace scheduling
