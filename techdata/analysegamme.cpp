/*
 * Sets the hours recorded on an article's closed orders against the time per piece of its routing.
 * Analyse_Gamme leads: it loads the routing, stops there when it has no operation, then gathers
 * the hours by section and order and lines them up with the operations. Section codes link the two
 * steps and are compared exactly, while order numbers are matched whatever their case. Lit_Periode
 * turns two typed texts into the period that bounds the orders.
 */
#include "techdata/analysegamme.h"

#include "platform/gridformat.h"
#include "shell/valeurs.h"
#include "techdata/section.h"

#include <QHash>
#include <algorithm>

namespace techdata {

namespace {

// The earliest date that counts when no period is typed.
const QDate DebutAbsolu(1900, 1, 1);

// Text order of section codes as the data base sorts them: letter case aside first.
bool avantSection(const QString &a, const QString &b)
{
    // Codes that differ only in case compare as equal; the plain comparison then sets their order,
    // "AB" before "Ab", so that the sort does not depend on the hash they come from.
    const int c = db::Database::compareText(a, b);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

QString Texte_Date(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

LecturePeriode Lit_Periode(const QString &debut, const QString &fin, const QDate &aujourdhui,
                           const QDate &debutParDefaut)
{
    LecturePeriode l{debut, fin, {DebutAbsolu, aujourdhui}, true};
    if (debut.trimmed().isEmpty() && fin.trimmed().isEmpty())
        return l;
    if (fin.trimmed().isEmpty())
        l.texteFin = Texte_Date(aujourdhui);
    if (debut.trimmed().isEmpty())
        l.texteDebut = Texte_Date(debutParDefaut);
    const QDate d = grid::parseDate(l.texteDebut);
    const QDate f = grid::parseDate(l.texteFin);
    // A bound changes only when its own text is a date. A start after the end is let through with
    // ok true, and Heures_Relevees then keeps no order.
    if (d.isValid())
        l.periode.debut = d;
    if (f.isValid())
        l.periode.fin = f;
    l.ok = d.isValid() && f.isValid();
    return l;
}

double HeuresSection::heures() const
{
    double total = 0;
    for (const HeuresOrdre &o : ordres)
        total += o.heures;
    return total;
}

double HeuresSection::qte() const
{
    double total = 0;
    for (const HeuresOrdre &o : ordres)
        total += o.qte;
    return total;
}

QList<HeuresSection> Heures_Relevees(const db::Database &plan, const QString &article,
                                     const PeriodeAnalyse &periode)
{
    // The article's closed orders, through the index that leads with the article.
    struct Ordre {
        QString numOF;
        QDate date;
        double qte;
    };
    QList<Ordre> ordres;
    QHash<QString, int> parNumero; // order number as THEU compares it (case aside)
    {
        db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF, TOFA_Date, TOFA_Qte FROM TOFA "
                                                "WHERE TOFA_CodArt = ? AND TOFA_Cloture IS NOT NULL"),
                                 {article});
        while (q.next()) {
            const QDate jour = q.value(1).toDate();
            if (!jour.isValid() || jour < periode.debut || jour > periode.fin)
                continue;
            const QString num = q.value(0).toString();
            // Taken before the append, the size is the index this order is about to get in the
            // list.
            parNumero.insert(num.toUpper(), int(ordres.size()));
            ordres.append({num, jour, q.value(2).toDouble()});
        }
    }
    // Without orders no hour can match, so the pass over THEU is spared.
    if (ordres.isEmpty())
        return {};

    // One pass over the recorded hours: per section, per order index, the summed hours.
    QHash<QString, QHash<int, double>> parSection;
    db::Query q = plan.query(QStringLiteral("SELECT THEU_NumAff, THEU_CodSec, THEU_NbrHRea FROM THEU "
                                            "WHERE THEU_NbrHRea <> 0"));
    while (q.next()) {
        const auto it = parNumero.constFind(q.value(0).toString().toUpper());
        if (it == parNumero.constEnd())
            continue;
        // Rows of one order on one section add up under a single index: 1.5 and 2 hours give one
        // entry of 3.5, which is why the order's quantity is counted once.
        parSection[q.value(1).toString()][it.value()] += q.value(2).toDouble();
    }

    QList<HeuresSection> resultat;
    resultat.reserve(parSection.size());
    for (auto s = parSection.constBegin(); s != parSection.constEnd(); ++s) {
        HeuresSection section{s.key(), {}};
        section.ordres.reserve(s.value().size());
        for (auto o = s.value().constBegin(); o != s.value().constEnd(); ++o) {
            const Ordre &ordre = ordres.at(o.key());
            section.ordres.append({ordre.numOF, ordre.date, ordre.qte, o.value()});
        }
        std::sort(section.ordres.begin(), section.ordres.end(),
                  [](const HeuresOrdre &a, const HeuresOrdre &b) { return a.numOF < b.numOF; });
        resultat.append(std::move(section));
    }
    std::sort(resultat.begin(), resultat.end(),
              [](const HeuresSection &a, const HeuresSection &b) { return avantSection(a.codSec, b.codSec); });
    return resultat;
}

std::optional<double> Temps_Par_Piece(double heures, double qte)
{
    if (qte == 0)
        return std::nullopt;
    return heures / qte;
}

QList<LigneReleve> Compare_Gamme(const db::Database &plan, const Gamme &gamme,
                                 const QList<HeuresSection> &heures)
{
    // One blank row per operation comes first, so rang is also the row's index; sections outside
    // the routing are appended after them and shift nothing. An operation without hours keeps its
    // blank row.
    QList<LigneReleve> lignes(gamme.size());
    for (const HeuresSection &s : heures) {
        // The first operation of the routing on this section, compared exactly.
        int rang = -1;
        for (int i = 0; i < gamme.size(); ++i) {
            if (gamme.at(i).codSec == s.codSec) {
                rang = i;
                break;
            }
        }
        LigneReleve l;
        l.dansGamme = rang >= 0;
        l.codSec = s.codSec;
        const std::optional<Section> section = Cherche_Section(plan, s.codSec);
        l.libelle = section ? section->libelle : QStringLiteral("Section inconnue !!");
        // Both times are compared as the 4-decimal cells show them.
        if (const auto r = Temps_Par_Piece(s.heures(), s.qte()))
            l.tempsMoyen = shell::Arrondi(*r, 4);
        if (l.dansGamme && l.tempsMoyen) {
            // Against 0.125 recorded, a routing time of 0.1 gives a gap of 25 percent. The test
            // for 0 comes after the rounding: 0.00004 becomes 0 and leaves the gap empty.
            const double t = shell::Arrondi(gamme.at(rang).tmpPie, 4);
            if (t != 0)
                l.ecart = 100 * (*l.tempsMoyen - t) / t;
        }
        if (l.dansGamme)
            lignes[rang] = l;
        else
            lignes.append(l);
    }
    return lignes;
}

AnalyseGamme Analyse_Gamme(const db::Database &plan, const QString &article, const PeriodeAnalyse &periode)
{
    AnalyseGamme a;
    if (article.isEmpty())
        return a;
    a.gamme = Charge_Gamme(plan, article, Indice_Analyse, &a.lecture);
    if (a.gamme.isEmpty())
        return a;
    a.heures = Heures_Relevees(plan, article, periode);
    a.lignes = Compare_Gamme(plan, a.gamme, a.heures);
    return a;
}

TotauxDetail Totaux_Detail(const HeuresSection &section)
{
    return {section.qte(), shell::Arrondi(section.heures(), 2)};
}

} // namespace techdata
