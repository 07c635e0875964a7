#include "techdata/heures.h"

#include "platform/sqlspelling.h"

#include <QHash>

#include <algorithm>

namespace techdata {

namespace {

// The order's rows through the index on (THEU_NumAff, THEU_Date): the number padded on
// the right lies between the number and the number followed by the first character after
// the blank; a number padded on the left starts with a blank. Each range keeps only the
// rows whose trimmed number is the order's.
const QString Rangee_Numero = QStringLiteral("THEU_NumAff >= ?1 AND THEU_NumAff < ?2");
const QString Rangee_Blancs = QStringLiteral("THEU_NumAff >= ' ' AND THEU_NumAff < '!'");
const QString Numero_Sans_Blancs = QStringLiteral(" AND trim(THEU_NumAff) = ?1");
const QString Rangees_OF =
    QStringLiteral("((%1) OR (%2))").arg(Rangee_Numero, Rangee_Blancs) + Numero_Sans_Blancs;

QString Jour(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

double Cout_Main_Oeuvre(const db::Database &plan, const QString &numOF, const QDate &apres, const QDate &jusquA)
{
    // Days as ISO text from the day after: a row stored with a time of day stays on its day.
    // The dates are kept off the key's index, so that the order's index is the one read.
    const db::Value total = plan.scalar(
        QStringLiteral("SELECT COALESCE(SUM(THEU_NbrHRea * CASE WHEN COALESCE(TOPE_CoutHRevient, 0) <> 0 "
                       "THEN TOPE_CoutHRevient ELSE TSEC_CoutHRevient END), 0) "
                       "FROM THEU LEFT JOIN TSEC ON TSEC_CodSec = THEU_CodSec "
                       "LEFT JOIN TOPE ON TOPE_CodOpe = THEU_CodOpe WHERE ")
            + Rangees_OF
            + QStringLiteral(" AND %1 >= ?3 AND %1 < ?4").arg(db::sql::offIndex(QStringLiteral("THEU_Date"))),
        {numOF, numOF + u'!', Jour(apres.addDays(1)), Jour(jusquA.addDays(1))});
    return total.toDouble();
}

namespace {

// One range at a time: an update through both (OR) gathers their rows in a scratch table
// before writing them; a trimmed number is never in both ranges.
const QString Cloture_Par_Rangee = QStringLiteral("UPDATE THEU SET THEU_Cloture = 1 WHERE %1") + Numero_Sans_Blancs;

void Cloture_Rangee_Numero(const db::Database &plan, const QString &numOF)
{
    static const QString numero = Cloture_Par_Rangee.arg(Rangee_Numero);
    plan.execute(numero, {numOF, numOF + u'!'});
}

void Cloture_Rangee_Blancs(const db::Database &plan, const QString &numOF)
{
    static const QString blancs = Cloture_Par_Rangee.arg(Rangee_Blancs);
    if (!numOF.isEmpty()) // an empty number's range holds the blanks' already
        plan.execute(blancs, {numOF});
}

} // namespace

void Cloture_Heures(const db::Database &plan, const QString &numOF)
{
    Cloture_Rangee_Numero(plan, numOF);
    Cloture_Rangee_Blancs(plan, numOF);
}

void Cloture_Heures(const db::Database &plan, const QString &numOF, Blancs_Lus &blancs)
{
    const quint64 transaction = plan.writeTransaction();
    if (transaction == 0)
        return Cloture_Heures(plan, numOF);
    if (blancs.transaction != transaction) {
        blancs = {transaction, {}};
        db::Query q = plan.query(QStringLiteral("SELECT DISTINCT trim(THEU_NumAff) FROM THEU WHERE ") + Rangee_Blancs);
        while (q.next())
            blancs.numeros.insert(q.value(0).toString());
    }
    Cloture_Rangee_Numero(plan, numOF);
    if (blancs.numeros.contains(numOF))
        Cloture_Rangee_Blancs(plan, numOF);
}

void Supprime_Heures(const db::Database &plan, const QString &numOF)
{
    plan.execute(QStringLiteral("DELETE FROM THEU WHERE ") + Rangees_OF, {numOF, numOF + u'!'});
}

QList<Heures_Section> Heures_Reelles_Par_Section(const db::Database &plan, const QString &numOF)
{
    QList<Heures_Section> sections;
    db::Query q = plan.query(QStringLiteral("SELECT THEU_CodSec, sum(THEU_NbrHRea) FROM THEU WHERE ") + Rangees_OF
                                 + QStringLiteral(" AND THEU_NbrHRea <> 0 GROUP BY THEU_CodSec ORDER BY THEU_CodSec"),
                             {numOF, numOF + u'!'});
    while (q.next())
        sections.append({q.value(0).toString(), q.value(1).toDouble()});
    return sections;
}

QList<Heures_Prevues> Heures_Prevues_Ouvertes(const db::Database &plan)
{
    QList<Heures_Prevues> heures;
    db::Query q = plan.query(QStringLiteral("SELECT THEU_CodSec, THEU_Date, THEU_NbrHPlan FROM THEU "
                                            "WHERE COALESCE(THEU_Cloture, 0) = 0 AND THEU_NbrHPlan <> 0 "
                                            "ORDER BY THEU_CodSec, THEU_Date"));
    while (q.next())
        heures.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toDouble()});
    return heures;
}

// --- Load analysis

QList<Heures_Prevues> Heures_Prevues_Section(const db::Database &plan, const QString &codSec, const QDate &debut,
                                             const QDate &fin)
{
    QList<Heures_Prevues> heures;
    db::Query q = plan.query(QStringLiteral("SELECT substr(THEU_Date, 1, 10) AS jour, COALESCE(SUM(THEU_NbrHPlan), 0) "
                                            "FROM THEU "
                                            "WHERE THEU_CodSec = ?1 AND THEU_Date >= ?2 AND THEU_Date < ?3 "
                                            "AND COALESCE(THEU_Cloture, 0) = 0 AND THEU_NbrHPlan <> 0 "
                                            "GROUP BY jour ORDER BY jour"),
                             {codSec, Jour(debut), Jour(fin.addDays(1))});
    while (q.next())
        heures.append({codSec, QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toDouble()});
    return heures;
}

void Ajoute_Heures_Planifiees(const db::Database &plan, const QString &numOF, const QString &codSec,
                              const QDate &date, double heures)
{
    const db::Values cle{date, Operateur_Planifie, numOF, codSec};
    if (plan.execute(QStringLiteral("UPDATE THEU SET THEU_NbrHPlan = COALESCE(THEU_NbrHPlan, 0) + ? WHERE THEU_Date = ? "
                                    "AND THEU_CodOpe = ? AND THEU_NumAff = ? AND THEU_CodSec = ?"),
                     db::Values{heures} + cle)
        > 0)
        return;
    plan.execute(QStringLiteral("INSERT INTO THEU (THEU_Date, THEU_CodOpe, THEU_NumAff, THEU_CodSec, THEU_NbrHPlan) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 cle + db::Values{heures});
}

namespace {

bool Ascii(const QString &texte)
{
    for (const QChar c : texte)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

void Ajoute_Heures_Planifiees_OF(const db::Database &plan, const QString &numOF, const QList<Heures_Prevues> &heures)
{
    if (heures.isEmpty())
        return;
    // Sections in ASCII are told apart by their capitals exactly as the data base tells
    // them apart, letter case aside: their rows are summed here. Another order's rows, or
    // a section in other letters, go through the look-up of each row.
    const bool ascii = std::all_of(heures.cbegin(), heures.cend(), [](const Heures_Prevues &h) { return Ascii(h.codSec); });
    if (!ascii || !plan.scalar(QStringLiteral("SELECT 1 FROM THEU WHERE THEU_NumAff = ? LIMIT 1"), {numOF}).isNull()) {
        for (const Heures_Prevues &h : heures)
            Ajoute_Heures_Planifiees(plan, numOF, h.codSec, h.date, h.heures);
        return;
    }
    QList<Heures_Prevues> lignes;
    QHash<std::pair<QDate, QString>, qsizetype> rangs;
    for (const Heures_Prevues &h : heures) {
        const std::pair<QDate, QString> cle{h.date, h.codSec.toUpper()};
        if (const auto rang = rangs.constFind(cle); rang != rangs.cend()) {
            lignes[*rang].heures += h.heures;
            continue;
        }
        rangs.insert(cle, lignes.size());
        lignes.append(h);
    }
    // One insert per row, in the caller's unit as Ajoute_Heures_Planifiees writes them: a
    // batch insertion would open a save point of its own for a handful of rows.
    for (const Heures_Prevues &h : std::as_const(lignes))
        plan.execute(QStringLiteral("INSERT INTO THEU (THEU_Date, THEU_CodOpe, THEU_NumAff, THEU_CodSec, THEU_NbrHPlan) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {h.date, Operateur_Planifie, numOF, h.codSec, h.heures});
}

// --- Time history

QList<db::Values> Heures_Historique(const db::Database &plan, const Filtre_Heures &f)
{
    QStringList conditions;
    db::Values valeurs;
    const auto ajoute = [&](const QString &condition, const db::Value &valeur) {
        conditions << condition;
        valeurs << valeur;
    };
    if (f.debut.isValid())
        ajoute(QStringLiteral("THEU.THEU_Date >= ?"), f.debut);
    if (f.fin.isValid())
        ajoute(QStringLiteral("THEU.THEU_Date < ?"), f.fin.addDays(1));
    if (!f.codOpe.isEmpty())
        ajoute(QStringLiteral("THEU.THEU_CodOpe = ?"), f.codOpe);
    if (!f.codSec.isEmpty())
        ajoute(QStringLiteral("THEU.THEU_CodSec = ?"), f.codSec);
    if (!f.numOF.isEmpty())
        ajoute(QStringLiteral("trim(THEU.THEU_NumAff) = ?"), f.numOF);
    QStringList colonnes;
    for (const QString &champ : Champs_Heure_Historique)
        colonnes << (champ.startsWith(QLatin1String("TOPE_")) ? QStringLiteral("TOPE.") : QStringLiteral("THEU.")) + champ;
    db::Query q = plan.query(QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", "))
                                 + QStringLiteral(" FROM THEU LEFT JOIN TOPE ON THEU.THEU_CodOpe = TOPE.TOPE_CodOpe")
                                 + (conditions.isEmpty() ? QString()
                                                         : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))),
                             valeurs);
    QList<db::Values> heures;
    const int numAff = int(Champs_Heure_Historique.indexOf(QStringLiteral("THEU_NumAff")));
    while (q.next()) {
        if (f.ordres && !f.ordres->contains(Cle_Ordre_Heures(q.value(numAff).toString())))
            continue;
        db::Values ligne;
        ligne.reserve(Champs_Heure_Historique.size());
        for (int i = 0; i < Champs_Heure_Historique.size(); ++i)
            ligne << q.value(i);
        heures << ligne;
    }
    return heures;
}

} // namespace techdata
