// Sections, operators, working calendar and general parameters of the planning data base.

#include "demo/demodata_modele.h"

#include "shell/version.h"

namespace demo::donnees {

namespace {

// One row of the operator table below. The texts are plain C strings that ecrireTech turns into
// QString when it writes them: nom and prenom are read as UTF-8, so accents are allowed there,
// while code and tel are read as Latin-1 and must stay plain ASCII.
struct Operateur {
    const char *code, *nom, *prenom, *tel;
    // Hourly cost. The sale rate is not kept here: ecrireTech derives it as 1.35 times this
    // figure, so a cost of 40 gives 54 and a cost of 0 gives 0.
    double coutRevient;
    // False keeps the operator's row in TOPE, with a note that he has left, but takes him out of
    // codesOperateurs, so no clocking is drawn for him.
    bool actif;
};

// The order matters: construirePointages deals the clockings out in turn over the active codes, so
// moving, adding or removing a row changes who gets which clocking.
const Operateur operateurs[] = {
    {"MDUR", "DURAND", "Michel", "04 76 21 10 01", 38, true},
    {"SMAR", "MARTIN", "Sophie", "04 76 21 10 02", 36, true},
    {"LBER", "BERNARD", "Luc", "04 76 21 10 03", 34, true},
    {"NPET", "PETIT", "Nathalie", "04 76 21 10 04", 33, true},
    {"JROB", "ROBERT", "Jean", "04 76 21 10 05", 40, true},
    {"IRIC", "RICHARD", "Isabelle", "04 76 21 10 06", 35, true},
    {"PMOR", "MOREAU", "Pascal", "04 76 21 10 07", 37, true},
    {"CSIM", "SIMON", "Claire", "04 76 21 10 08", 32, true},
    {"OLAU", "LAURENT", "Olivier", "04 76 21 10 09", 39, true},
    {"SLEF", "LEFEBVRE", "Sandrine", "04 76 21 10 10", 33, true},
    {"TMIC", "MICHEL", "Thierry", "04 76 21 10 11", 36, true},
    {"AGAR", "GARCIA", "Antoine", "04 76 21 10 12", 31, true},
    {"CDAV", "DAVID", "Céline", "04 76 21 10 13", 34, true},
    {"JBER", "BERTRAND", "Julien", "04 76 21 10 14", 0, true}, // apprentice: his hours cost the section's rate
    {"PROU", "ROUX", "Patrick", "04 76 21 10 15", 41, false}, // retired: kept for the history of hours
};

// Weekday rates, Sunday first as the weekday numbers go: a short Friday, no weekend.
const double tauxJour[7] = {0, 1, 1, 1, 1, 0.75, 0};
// Same index as tauxJour, Sunday at 0. The two arrays must keep the same order, since
// ecrireCalendrier reads both with one weekday number.
const char *const nomsJours[7] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};

// Easter Sunday of a Gregorian year, in integer arithmetic alone: first the full moon that rules
// Easter, then the Sunday after it. The lines below are traced for 2024, which gives a = 10, b =
// 20, c = 24, d = 5, e = 0.
QDate paques(int annee)
{
    // Gregorian computus (Meeus/Jones/Butcher).
    const int a = annee % 19, b = annee / 100, c = annee % 100, d = b / 4, e = b % 4;
    // h is the number of days from 21 March to the full moon, 0 to 29. For 2024, f = 1 and g = 6,
    // so h = 214 % 30 = 4: 25 March.
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    // l leads on to the Sunday. Since h is at most 29 and k at most 3, the 32 keeps the dividend
    // from going below 0, where % would give a negative remainder. m is 1 only when l is 6 and h
    // is 28 or 29, and then takes a week off. For 2024, l = 40 % 7 = 5 and m = 0.
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    // 114 is 3 * 31 + 21, so h + l = 0 falls on 22 March, the earliest Easter. For 2024 the sum is
    // 123: month 123 / 31 = 3, day 123 % 31 + 1 = 31, hence 31 March.
    const int mois = (h + l - 7 * m + 114) / 31, jour = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(annee, mois, jour);
}

// Writes one TCAL row per working day. A day off is shown by having no row at all, not by a row
// with a zero rate.
void ecrireCalendrier(Ecrivain &plan)
{
    const QDate debut = dateReference();
    // The last day is included in the loop below, hence the - 1: 728 days are looked at, which is
    // 104 full weeks.
    const QDate fin = debut.addDays(7 * 104 - 1); // whole weeks: it ends on a Sunday
    QList<QDate> feries;
    // The span touches more than one calendar year, and joursFeries answers for a single one, so
    // the lists of all the years it meets are joined first.
    for (int annee = debut.year(); annee <= fin.year(); ++annee)
        feries += joursFeries(annee);
    for (QDate jour = debut; jour <= fin; jour = jour.addDays(1)) {
        const int semaine = jour.dayOfWeek() % 7; // 0 = Sunday
        // The weekend is recognised by its zero rate, so giving Saturday a rate in tauxJour is
        // enough to open it. A holiday drops out whatever its weekday.
        if (tauxJour[semaine] == 0 || feries.contains(jour))
            continue;
        // The label is cut after decoding, so the three are characters and not bytes: "Lun",
        // "Mar", "Ven". A Friday is written with 0.75.
        plan.ligne(QStringLiteral("TCAL"), {"TCAL_DATE", "TCAL_LIB", "TCAL_TxACTIV"},
                   {jour, QString::fromUtf8(nomsJours[semaine]).left(3), tauxJour[semaine]});
    }
}

// Writes the single row of general parameters. echelonnerPlan later updates TPAR_Typeplan and
// TPAR_capa in place, which has an effect only if this row is already there.
void ecrireParametres(Ecrivain &plan, EntreeProduits entree)
{
    // Names and values are paired by position alone, 39 of each: a column added or moved in one
    // list must be added or moved at the same place in the other. The last seven take tauxJour
    // from Sunday to Saturday, so these rates agree with those of the TCAL rows.
    plan.parametres(QStringLiteral("TPAR"),
                    {"TPAR_Ver", "TPAR_TITRESOC", "TPAR_LibUser1", "TPAR_LibUser2", "TPAR_LibUser3",
                     "TPAR_ImprUser1OF", "TPAR_ImprUser2OF", "TPAR_ImprUser3OF", "TPAR_ImprInstrOF",
                     "TPAR_ImprPieces", "TPAR_ImprUser1Arti", "TPAR_ImprUser2Arti", "TPAR_ImprUser3Arti",
                     "TPAR_ImprUser4Arti", "TPAR_ImprDescrArti", "TPAR_ImprLibopeAfs", "TPAR_ImprDetailopeAfs",
                     "TPAR_STKIN", "TPAR_EntreeAuPDR", "TPAR_ReservManu", "TPAR_SortieManu", "TPAR_ImportDef",
                     "TPAR_RegroupDef", "TPAR_PlanPrev", "TPAR_TypeplanDef", "TPAR_CapaDef", "TPAR_SansGamDef",
                     "TPAR_Typeplan", "TPAR_capa", "TPAR_Graph_Maxjours", "TPAR_Graph_NbrFrac",
                     "TPAR_Graph_LargFrac", "TPAR_TxActiv_DIM", "TPAR_TxActiv_LUN", "TPAR_TxActiv_MAR",
                     "TPAR_TxActiv_MER", "TPAR_TxActiv_JEU", "TPAR_TxActiv_VEN", "TPAR_TxActiv_SAM"},
                    {shell::Version_Texte(), QStringLiteral("Ateliers Mécaniques de la Bourne"),
                     QStringLiteral("Plan client"), QStringLiteral("Lot matière"), QStringLiteral("Traitement"),
                     true, true, false, true, true, true, true, false, false, true, true, false, true,
                     entree == EntreeProduits::AuPrixDeRevient, false, false, QStringLiteral("A"), QStringLiteral("A"), true, QStringLiteral("O"),
                     // Kits are made on their parent's line, without a routing of their own:
                     // by default the launch asks none of the lines below the direct needs.
                     QStringLiteral("F"), true, QStringLiteral("O"), QStringLiteral("F"), 60, 4, 240.0,
                     tauxJour[0], tauxJour[1], tauxJour[2], tauxJour[3], tauxJour[4], tauxJour[5], tauxJour[6]});
}

} // namespace

// The sections of the shop, shared by ecrireTech, which writes them, and by valoriser, which takes
// their hourly cost to price the made articles. Changing a cost here therefore also moves the
// articles' costs and sale prices.
const QList<Section> &sections()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for callers.
    static const QList<Section> liste = {
        {"DEB", "Débit scie", "Scie à ruban automatique", 42, 55, 8, 100},
        {"TOU", "Tournage CN", "2 tours CN, 2 équipes", 58, 78, 30, 100},
        {"FRA", "Fraisage CN", "Centre d'usinage 4 axes", 62, 85, 15, 120},
        {"PER", "Perçage taraudage", "Perceuse radiale", 40, 52, 8, 100},
        {"RCT", "Rectification", "Rectifieuse cylindrique", 60, 80, 7.5, 100},
        {"SOU", "Soudure", "2 postes MIG/TIG", 45, 60, 16, 100},
        {"PLI", "Pliage tôlerie", "Presse plieuse 100 t", 48, 62, 8, 100},
        {"ASS", "Montage", "Atelier de montage", 38, 50, 24, 150},
        {"PEI", "Peinture", "Cabine de peinture", 40, 55, 8, 100},
        {"CTL", "Contrôle qualité", "Métrologie et essais", 45, 60, 8, 100},
        // No capacity of ours: its operations are cycles, bought at the hourly sale rate.
        {"STT", "Sous-traitance", "Opérations confiées à l'extérieur", 50, 50, 0, 100},
    };
    return liste;
}

// Codes of the active operators, in table order. At least one must remain active:
// construirePointages takes a remainder by the size of this list, which would divide by zero if it
// were empty.
QStringList codesOperateurs()
{
    QStringList codes;
    for (const Operateur &o : operateurs)
        if (o.actif)
            codes.append(QString::fromLatin1(o.code));
    return codes;
}

// The eleven French public holidays of a year: eight at fixed dates and three counted from Easter.
// Two can fall on the same day, as when Ascension meets 1 May; the repeated date does no harm to a
// caller that only asks whether the list contains a day.
QList<QDate> joursFeries(int annee)
{
    const QDate p = paques(annee);
    // From Easter Sunday, 1 day leads to Easter Monday, 39 to Ascension Thursday and 50 to Whit
    // Monday. For 2024, with Easter on 31 March, these are 1 April, 9 May and 20 May.
    return {QDate(annee, 1, 1),  p.addDays(1),         QDate(annee, 5, 1),  QDate(annee, 5, 8),
            p.addDays(39),       p.addDays(50),        QDate(annee, 7, 14), QDate(annee, 8, 15),
            QDate(annee, 11, 1), QDate(annee, 11, 11), QDate(annee, 12, 25)};
}

// Writes the technical tables of the plan from the fixed lists above; the model gives only the
// scale, which multiplies the section capacities, and the way products enter stock, which sets
// TPAR_EntreeAuPDR. At scale 3 a section of 30 hours is written with 90, while one of 0 stays at
// 0.
void ecrireTech(Ecrivain &plan, const Modele &m)
{
    // A shop N times the size has N times the hours a day: the ready plan, scheduled
    // backward in finite capacity, then fits the same calendar at any scale.
    for (const Section &s : sections())
        plan.ligne(QStringLiteral("TSEC"),
                   {"TSEC_CodSec", "TSEC_LibSec", "TSEC_CoutHRevient", "TSEC_CoutHVente", "TSEC_capa",
                    "TSEC_pcmax", "TSEC_Note"},
                   {s.code, s.libelle, s.coutRevient, s.coutVente, s.capa * m.echelle, s.pcmax, s.note});
    // Goes through the whole table, inactive operators included, unlike codesOperateurs.
    for (const Operateur &o : operateurs)
        plan.ligne(QStringLiteral("TOPE"),
                   {"TOPE_CodOpe", "TOPE_NomOpe", "TOPE_Prenom", "TOPE_Tel", "TOPE_Notes", "TOPE_Actif",
                    "TOPE_CoutHRevient", "TOPE_CoutHVente"},
                   {QString::fromLatin1(o.code), QString::fromUtf8(o.nom), QString::fromUtf8(o.prenom),
                    QString::fromLatin1(o.tel), o.actif ? QString() : QStringLiteral("Parti en retraite"), o.actif,
                    o.coutRevient, o.coutRevient * 1.35});
    // The two rows the windows protect: the section "*" and the operator "****" under which
    // the launch of the plan books its planned hours.
    plan.ligne(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_LibSec", "TSEC_CoutHRevient", "TSEC_CoutHVente", "TSEC_capa",
                                        "TSEC_pcmax", "TSEC_Note"},
               {QStringLiteral("*"), QStringLiteral("Toutes sections"), 0.0, 0.0, 0.0, 100, QString()});
    // This code is absent from the operateurs array, so codesOperateurs does not return it and no
    // shop floor clocking is made in its name. First name, telephone and rates are left out of the
    // column list, so this row gives them no value.
    plan.ligne(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_NomOpe", "TOPE_Notes", "TOPE_Actif"},
               {QStringLiteral("****"), QStringLiteral("PLANNING"), QStringLiteral("Heures prévues du lancement"), true});
    // The literals become QString implicitly, which reads them as UTF-8; the accented labels rely
    // on the source being kept in that encoding.
    const QList<QPair<QString, QString>> evenements = {
        {"CP", "Congés payés"}, {"RTT", "Réduction du temps de travail"}, {"MAL", "Maladie"},
        {"FOR", "Formation"},   {"DEL", "Délégation"}};
    for (const auto &[code, libelle] : evenements)
        plan.ligne(QStringLiteral("TEVP"), {"TEVP_CODE", "TEVP_LIBELLE"}, {code, libelle});
    ecrireCalendrier(plan);
    ecrireParametres(plan, m.entree);
}

} // namespace demo::donnees
