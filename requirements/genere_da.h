#pragma once
// The purchase requests: the missing materials of the last shortage computation become
// requests of the purchasing data base, one per article, need date and job, except that
// a component bought through its kit is requested as the kit, once per kit and job.
// Each request carries its supplier, price by quantity band, lead time and order date,
// imputation account and quantity in purchase units. All the requests of a run are
// written in one transaction: a failure leaves none of them.

#include "platform/database.h"
#include "purchase/tarifs.h"
#include "stock/contexte.h"

#include <QDate>
#include <QString>
#include <optional>

namespace shell {
struct EtatParametres;
}

namespace requirements {

// The data bases of a run: the work file with TMP_MAT and TMP_KIT, the stock file with
// the articles and bills of materials, the purchasing file with the suppliers, tariffs,
// imputation accounts and requests. A purchasing file that is not open means no
// purchasing: no request is written.
struct Bases_DA {
    db::Database stock;
    db::Database achat;
    db::Database locale;
    // The planning data base, on the purchasing file's connection: the needs it marks as
    // requested are left out, and those requested now are marked with the requests
    // (scheduling/besoins_demandes.h). Not open: every need is requested.
    db::Database plan;
};

struct Parametres_DA {
    short nbrDec = 3;   // decimals of quantities (Par_NbrDec)
    QString imputFou;   // default imputation account (Par_ImputFou)
    QDate aujourdhui = QDate::currentDate();
};

// The parameters as the program holds them for the run: the stock's decimals, the
// general parameters' default account, today's date.
Parametres_DA Parametres_DA_Programme(const shell::EtatParametres &parametres, const stock::ParametresStock &parStock);

struct Resultat_DA {
    int nombre = 0;  // requests written
    int retards = 0; // requests whose order date is already past
    int kits = 0;    // needs of kit components turned into kit requests
    QString erreur;  // the failure that rolled the run back (nombre is then 0); empty when none
    int dejaDemandees = 0; // requests the needs left out made: requested before and still standing
};

// The run. Tells nothing: see Annonce_DA. One request per need at most: a need of a plan
// line that the plan marks as requested is left out, whatever its date now, and the
// requests it made are counted in dejaDemandees instead; the marks whose requests no
// longer stand are forgotten.
Resultat_DA Genere_DA(const Bases_DA &bases, const Parametres_DA &parametres);

// Tells the planner, through the prompts, the late-delivery warning or the failure.
void Annonce_DA(const Resultat_DA &resultat);

// The stock units of one purchase unit for a request: the stored coefficient (0
// included) when both label and coefficient are given and the purchase unit differs from
// the stock unit, else 1.
double Coef_Achat_DA(const QString &libAchat, const db::Value &coefAchat, const QString &libStock);

// A quantity in stock units in purchase units: divided by the coefficient, rounded to
// nbrDec decimals; with a coefficient of 0, the quantity itself (never divided by 0).
// The price band is chosen on it.
double Quantite_Achat_DA(double qteStock, double coef, short nbrDec);
// The quantity asked of an article counted in whole units: the nearest whole number,
// halves up; of any other article, the quantity itself.
double Unites_Entieres_DA(double qte, bool entiers);

// A supplier's reference and unit price for a quantity.
struct Prix_DA {
    QString reference;
    double prix = 0;
    bool operator==(const Prix_DA &) const = default;
};
// From the tariff of the article and supplier, its band for the quantity (a quantity
// equal to a band's limit keeps the lower band); without a tariff, the article's weighted
// average price and no reference.
Prix_DA P_Control_Tarif(const std::optional<purchase::Tarif> &tarif, double qte, double pmp);

} // namespace requirements
