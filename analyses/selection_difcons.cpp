/*
 * Builds the order query of the consumption report with its bound values and a description, then
 * the texts and the record the report is opened with. Three kinds of criteria compete, and the
 * later one tested replaces the earlier: order range, closing dates, job. The formula literals
 * made here also serve the time history.
 */
#include "analyses/selection_difcons.h"

#include "shell/traduction.h"

namespace analyses {

using shell::TRAD;

namespace {

// The parentheses keep the OR together when this is joined to other conditions with AND.
const QString Clotures = QStringLiteral("(TOFA_EtatCloture = 'T' OR TOFA_EtatCloture = 'P')");

// Year first, so that comparing the texts gives the same order as comparing the days.
QString Jour(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Affiche(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Conditions, bound values and description are replaced together, so the question marks in the SQL
// match the values in number and order. With both a range and a date given, only the date counts;
// a job number overrides both.
Selection_OF Selection_DifCons(const Criteres_DifCons &c)
{
    QStringList conditions;
    Selection_OF s;
    const bool debut = !c.ofDebut.isEmpty(), fin = !c.ofFin.isEmpty();
    const bool dDebut = c.dateDebut.isValid(), dFin = c.dateFin.isValid();
    if (debut || fin) {
        QStringList bornes;
        if (debut) {
            bornes << QStringLiteral("TOFA_NumOF >= ?");
            s.valeurs << c.ofDebut;
        }
        if (fin) {
            bornes << QStringLiteral("TOFA_NumOF <= ?");
            s.valeurs << c.ofFin;
        }
        conditions << u'(' + bornes.join(QStringLiteral(" AND ")) + u')';
        // The only place where nonClotures matters: a range alone can take in orders in other
        // states.
        if (!c.nonClotures)
            conditions << Clotures;
        s.description = debut && fin ? TRAD(QStringLiteral("Selection OF n°")) + c.ofDebut + TRAD(QStringLiteral(" à ")) + c.ofFin
                        : debut      ? TRAD(QStringLiteral("Selection des OF à partir du n°")) + c.ofDebut
                                     : TRAD(QStringLiteral("Selection des OF antérieurs au n° ")) + c.ofFin;
    }
    if (dDebut || dFin) { // whatever the state of the order
        conditions.clear();
        s.valeurs.clear();
        if (dDebut) {
            conditions << QStringLiteral("TOFA_Cloture >= ?");
            s.valeurs << Jour(c.dateDebut);
        }
        if (dFin) { // a closing stored with a time of day stays on its day
            // The bound is the following day, excluded: for an end on the 31st the limit is the
            // 1st, so a closing at 17:20 on the 31st is kept.
            conditions << QStringLiteral("TOFA_Cloture < ?");
            s.valeurs << Jour(c.dateFin.addDays(1));
        }
        const QString texte = TRAD(QStringLiteral("Selection des OF cloturés (partiellement ou totalement) "));
        s.description = dDebut && dFin ? texte + TRAD(QStringLiteral("entre le ")) + Affiche(c.dateDebut)
                                             + TRAD(QStringLiteral(" et le ")) + Affiche(c.dateFin)
                        : dDebut ? texte + TRAD(QStringLiteral("à partir du ")) + Affiche(c.dateDebut)
                                 : texte + TRAD(QStringLiteral("avant le ")) + Affiche(c.dateFin);
    }
    if (!c.affaire.isEmpty()) {
        // Assigned rather than appended, which drops whatever the range or the dates had put
        // there; the state condition applies here whatever nonClotures says.
        conditions = {QStringLiteral("TOFA_IMPUT = ?"), Clotures};
        s.valeurs = {c.affaire};
        s.description = TRAD(QStringLiteral("Selection des OF pour affaire standard n°")) + c.affaire;
    }
    if (!debut && !fin && !dDebut && !dFin && c.affaire.isEmpty()) {
        conditions = {Clotures};
        s.description = TRAD(QStringLiteral("Selection sur tous les OF"));
    }
    // Each path above leaves at least one condition, so the WHERE is not left empty.
    s.sql = QStringLiteral("SELECT * FROM TOFA WHERE ") + conditions.join(QStringLiteral(" AND "))
            + QStringLiteral(" ORDER BY TOFA_NumOF");
    return s;
}

// The synthetic layout needs values without detail; a report without values takes the detailed
// prefix whatever the second flag says.
QString Prefixe_DifCons(bool valorise, bool detaille)
{
    return valorise && !detaille ? QStringLiteral("ImpDifConsSyn") : QStringLiteral("ImpDifConsDet");
}

// Doubles the apostrophes so that one inside the text does not end the literal: l'OF becomes
// 'l''OF', and an empty text becomes ''.
QString Litteral_Formule(const QString &texte)
{
    QString t = texte;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString Texte_Modes(Mode_Matiere matiere, Mode_Heures heures)
{
    return (matiere == Mode_Matiere::Nomenclature ? QStringLiteral("Matières prévues par la nomenclature ; ")
                                                  : QStringLiteral("Matières prévues par les OF ; "))
           + (heures == Mode_Heures::Gamme ? QStringLiteral(" Temps prévus par la gamme")
                                           : QStringLiteral("Temps prévus par les OF"));
}

// Entries go in pairs under one index: a table with the file that holds it, a formula with its
// value. The valuation flag is passed as the quoted text 'True' or 'False', not as a bare boolean.
void Remplit_Edition_DifCons(tools::Bloc_Edition &bloc, const Edition_DifCons &e)
{
    bloc.NomRpt = e.nomRpt;
    bloc.NomTable[1] = QStringLiteral("TMP_DIFCONS");
    bloc.LocTable[1] = e.baseLocale;
    bloc.NomTable[2] = QStringLiteral("TCLI");
    bloc.LocTable[2] = e.baseCommune;
    bloc.NomTable[3] = QStringLiteral("TOFA");
    bloc.LocTable[3] = e.basePlan;
    bloc.NomFormule[1] = QStringLiteral("{@SELECTION}");
    bloc.ValFormule[1] = Litteral_Formule(e.description);
    bloc.NomFormule[2] = QStringLiteral("{@VALORISE}");
    bloc.ValFormule[2] = Litteral_Formule(e.valorise ? QStringLiteral("True") : QStringLiteral("False"));
    bloc.NomFormule[3] = QStringLiteral("{@MODEPREV}");
    bloc.ValFormule[3] = Litteral_Formule(Texte_Modes(e.matiere, e.heures));
    bloc.ModeImpression = e.mode;
}

} // namespace analyses
