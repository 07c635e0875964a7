/*
 * Reads and writes the plan lines in TPLA and the availabilities in TPLA_DISP. Most readings of
 * lines combine a caller's clause with a fixed sort order and pass each row through ligneLue,
 * while the reading for the scheduler has its own column list and also notes which fields were
 * Null. Inserts and full updates share the field list Champs_Ecrits, matched by position with
 * valeursEcrites; narrower updates name their few fields themselves. TPLA_COMPTEUR ties a line in
 * memory to its row, and updates of single lines depend on it.
 */
#include "scheduling/plan_lignes.h"

#include "platform/sqlspelling.h"

#include <array>
#include <optional>

namespace scheduling {
namespace {

// The fields written, in the order of the values of valeursEcrites().
const QString Champs_Ecrits = QStringLiteral(
    "TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, TPLA_AffNumlig, TPLA_Qte, TPLA_QteEco, TPLA_DelaiComp, "
    "TPLA_DebPrev, TPLA_FinPrev, TPLA_DatLivr, TPLA_Niv, TPLA_PRIOR, TPLA_ORIG, TPLA_IDPROD, TPLA_Sec_Destin");

// The counter is left out: an insert does not supply it, and Modifie_Ligne appends it for its
// WHERE. A new field must take the same place here and in Champs_Ecrits, and needs one more
// question mark in Ajoute_Ligne, where the sixteen are written out.
db::Values valeursEcrites(const Ligne_Plan &l)
{
    return {l.codArt,
            l.varNom,
            l.varGam,
            l.numaff,
            l.affNumlig,
            l.qte,
            l.qteEco,
            l.delaiComp,
            l.debPrev,
            l.finPrev,
            l.datLivr,
            l.niv,
            l.prior,
            l.orig,
            l.idProd,
            db::textOrNull(l.secDestin)};
}

// The fields of a plan line read, in the order of Colonnes_Ligne's positions.
const std::array<QString, 17> Champs_Lus{
    QStringLiteral("TPLA_COMPTEUR"), QStringLiteral("TPLA_CodArt"),    QStringLiteral("TPLA_VarNom"),
    QStringLiteral("TPLA_VarGam"),   QStringLiteral("TPLA_Numaff"),    QStringLiteral("TPLA_AffNumlig"),
    QStringLiteral("TPLA_Qte"),      QStringLiteral("TPLA_QteEco"),    QStringLiteral("TPLA_DelaiComp"),
    QStringLiteral("TPLA_DebPrev"),  QStringLiteral("TPLA_FinPrev"),   QStringLiteral("TPLA_DatLivr"),
    QStringLiteral("TPLA_Niv"),      QStringLiteral("TPLA_PRIOR"),     QStringLiteral("TPLA_ORIG"),
    QStringLiteral("TPLA_IDPROD"),   QStringLiteral("TPLA_Sec_Destin")};

// Where a query's rows hold those fields, found once for all its rows rather than by
// name for every value; -1 for a field the query lacks (read by name then, which says so).
// Made without a query, every field is read by name: for a single row, finding them all
// would cost more.
class Colonnes_Ligne {
public:
    Colonnes_Ligne() { m_positions.fill(-1); }
    explicit Colonnes_Ligne(const db::Query &q)
    {
        m_positions.fill(-1);
        // Names are matched without regard to case. If a query returns the same name twice, the
        // first column is kept, because a position already found is not replaced.
        for (int c = 0; c < q.columnCount(); ++c) {
            const QString nom = q.columnName(c);
            for (size_t i = 0; i < Champs_Lus.size(); ++i)
                if (m_positions[i] < 0 && nom.compare(Champs_Lus[i], Qt::CaseInsensitive) == 0)
                    m_positions[i] = c;
        }
    }
    db::Value valeur(const db::Query &q, size_t champ) const
    {
        return m_positions[champ] >= 0 ? q.value(m_positions[champ]) : q.value(Champs_Lus[champ]);
    }

private:
    std::array<int, Champs_Lus.size()> m_positions;
};

// Converts the row on which q stands. The numbers are indexes into Champs_Lus, not columns of the
// query, so a field inserted in the middle of that array shifts the numbers after it.
Ligne_Plan ligneLue(const db::Query &q, const Colonnes_Ligne &c)
{
    Ligne_Plan l;
    l.compteur = c.valeur(q, 0).toLong();
    l.codArt = c.valeur(q, 1).toString();
    l.varNom = c.valeur(q, 2).toString();
    l.varGam = c.valeur(q, 3).toString();
    l.numaff = c.valeur(q, 4).toString();
    l.affNumlig = c.valeur(q, 5).toLong();
    l.qte = c.valeur(q, 6).toDouble();
    l.qteEco = c.valeur(q, 7).toDouble();
    l.delaiComp = c.valeur(q, 8).toDouble();
    l.debPrev = c.valeur(q, 9).toDate();
    l.finPrev = c.valeur(q, 10).toDate();
    l.datLivr = c.valeur(q, 11).toDate();
    l.niv = int(c.valeur(q, 12).toLong());
    l.prior = int(c.valeur(q, 13).toLong());
    l.orig = c.valeur(q, 14).toString();
    l.idProd = c.valeur(q, 15).toString();
    // Assigned only when a value is stored: for Null the member stays as a new Ligne_Plan has it.
    const db::Value sec = c.valeur(q, 16);
    if (!sec.isNull())
        l.secDestin = sec.toString();
    return l;
}

// Each order ends on the counter, which settles ties between lines that are otherwise equal. For
// Lancement, the lines of one job line come with the highest TPLA_NIV first, so level 2 precedes 1
// and 0.
QString triPlan(Ordre_Plan ordre)
{
    switch (ordre) {
    case Ordre_Plan::Chargement:
        return QStringLiteral(" ORDER BY TPLA_PRIOR, TPLA_COMPTEUR DESC");
    case Ordre_Plan::Grille:
        return QStringLiteral(" ORDER BY TPLA_PRIOR, TPLA_NUMAFF, TPLA_AFFNUMLIG, TPLA_COMPTEUR DESC");
    case Ordre_Plan::Lancement:
        return QStringLiteral(" ORDER BY TPLA_PRIOR, TPLA_NUMAFF, TPLA_AFFNUMLIG, TPLA_NIV DESC, TPLA_COMPTEUR");
    }
    // Reached when no case matches; the rows then come in whatever order the data base gives.
    return QString();
}

// The clause followed by one more condition.
QString clauseEtPuis(const Clause_Select &clause, const QString &condition)
{
    // A clause that is not empty brings its own WHERE, so the condition is joined with AND;
    // otherwise the WHERE is added here. The condition must hold no placeholder of its own if the
    // caller passes only clause.valeurs, as Lit_Etat_Lignes does.
    return clause.where.isEmpty() ? QStringLiteral(" WHERE ") + condition
                                  : QLatin1Char(' ') + clause.where + QStringLiteral(" AND (") + condition + u')';
}

QString selectPlan(const QString &champs, const Clause_Select &clause, Ordre_Plan ordre)
{
    // The clause is appended after arg() has run, so a percent sign in its text is not taken for a
    // marker.
    QString sql = QStringLiteral("SELECT %1 FROM TPLA").arg(champs);
    if (!clause.where.isEmpty())
        sql += QLatin1Char(' ') + clause.where;
    return sql + triPlan(ordre);
}

} // namespace

Requete_Plan Requete_Lignes(const Clause_Select &clause, Ordre_Plan ordre)
{
    return {selectPlan(QStringLiteral("*"), clause, ordre), clause.valeurs};
}

QList<Ligne_Plan> Lit_Lignes(const db::Database &plan, const Clause_Select &clause, Ordre_Plan ordre)
{
    const Requete_Plan r = Requete_Lignes(clause, ordre);
    QList<Ligne_Plan> lignes;
    db::Query q = plan.query(r.sql, r.valeurs);
    // Filled at the first row, so an empty result does not pay for the search of the columns.
    std::optional<Colonnes_Ligne> colonnes;
    while (q.next()) {
        if (!colonnes)
            colonnes.emplace(q);
        lignes.append(ligneLue(q, *colonnes));
    }
    return lignes;
}

// Given the same clause and order, the counters follow the sequence of Lit_Lignes, since both
// build their query with selectPlan; the two lists match by index as long as the table has not
// changed in between.
QList<qint64> Compteurs_Lignes(const db::Database &plan, const Clause_Select &clause, Ordre_Plan ordre)
{
    QList<qint64> compteurs;
    db::Query q = plan.query(selectPlan(QStringLiteral("TPLA_COMPTEUR"), clause, ordre), clause.valeurs);
    while (q.next())
        compteurs.append(q.value(0).toLong());
    return compteurs;
}

std::optional<Ligne_Plan> Lit_Ligne(const db::Database &plan, qint64 compteur)
{
    db::Query q = plan.query(QStringLiteral("SELECT * FROM TPLA WHERE TPLA_COMPTEUR = ?"), {compteur});
    if (!q.next())
        return std::nullopt;
    return ligneLue(q, Colonnes_Ligne());
}

qint64 Compte_Lignes(const db::Database &plan)
{
    return plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA")).toLong();
}

qint64 Compte_Lignes(const db::Database &plan, const Clause_Select &clause)
{
    // An empty clause leaves only a trailing space, and the whole table is counted.
    return plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA ") + clause.where, clause.valeurs).toLong();
}

Etat_Lignes Lit_Etat_Lignes(const db::Database &plan, const Clause_Select &clause, Ordre_Plan ordre)
{
    Etat_Lignes etat;
    etat.lignesDuPlan = Compte_Lignes(plan);
    // An empty plan saves the second count. With no line in view the function returns early and
    // both flags keep their initial values.
    etat.lignesVues = etat.lignesDuPlan == 0 ? 0 : Compte_Lignes(plan, clause);
    if (etat.lignesVues == 0)
        return etat;
    const QString premiere = selectPlan(QStringLiteral("TPLA_FinPrev"), clause, ordre);
    // Only the first line in the given order is tested, so another order can give another answer
    // for the same lines. LIMIT has to follow the ORDER BY that selectPlan puts last.
    etat.premiereLignePlanifiee = !plan.scalar(premiere + QStringLiteral(" LIMIT 1"), clause.valeurs).isNull();
    const QString induite = QStringLiteral("SELECT EXISTS (SELECT 1 FROM TPLA%1)")
                                .arg(clauseEtPuis(clause, QStringLiteral("TPLA_NIV <> 0")));
    // EXISTS lets the data base stop at the first line whose level is not 0.
    etat.ligneInduite = plan.scalar(induite, clause.valeurs).toBool();
    return etat;
}

QList<Ligne_Plan> Lignes_Directes(const db::Database &plan)
{
    QList<Ligne_Plan> lignes;
    db::Query q = plan.query(QStringLiteral("SELECT * FROM TPLA WHERE TPLA_NIV = 0 ORDER BY TPLA_PRIOR, TPLA_COMPTEUR"));
    std::optional<Colonnes_Ligne> colonnes;
    while (q.next()) {
        if (!colonnes)
            colonnes.emplace(q);
        lignes.append(ligneLue(q, *colonnes));
    }
    return lignes;
}

void Ajoute_Lignes(const db::Database &plan, const QList<Ligne_Plan> &lignes)
{
    QList<db::Values> rangs;
    rangs.reserve(lignes.size());
    for (const Ligne_Plan &l : lignes)
        rangs.append(valeursEcrites(l));
    // The names come from cutting Champs_Ecrits at a comma and one space. Any other spacing in
    // that literal would leave two names joined or a stray blank in one.
    plan.insertRows(QStringLiteral("TPLA"), Champs_Ecrits.split(QStringLiteral(", ")), rangs);
}

qint64 Ajoute_Ligne(const db::Database &plan, const Ligne_Plan &ligne)
{
    db::Transaction ecriture(plan);
    plan.execute(QStringLiteral("INSERT INTO TPLA (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(Champs_Ecrits),
                 valeursEcrites(ligne));
    // Read straight after the insert and before the commit, so that no other insert made here can
    // come between the row and its counter.
    const qint64 compteur = db::sql::lastInsertedRow(plan);
    ecriture.commit();
    return compteur;
}

bool Modifie_Debut_Ligne(const db::Database &plan, qint64 compteur, double delaiComp, const QDate &debPrev)
{
    // Those two fields alone: the line's indexes, none of which holds them, stay untouched.
    return plan.execute(QStringLiteral("UPDATE TPLA SET TPLA_DelaiComp = ?, TPLA_DebPrev = ? WHERE TPLA_COMPTEUR = ?"),
                        {delaiComp, debPrev, compteur})
           > 0;
}

// Rewrites all the fields of Champs_Ecrits, so the line must be complete: a member left at its
// default replaces the stored value. False means that no row has this counter.
bool Modifie_Ligne(const db::Database &plan, const Ligne_Plan &ligne)
{
    QStringList affectations;
    for (const QString &champ : Champs_Ecrits.split(QStringLiteral(", ")))
        affectations.append(champ + QStringLiteral(" = ?"));
    db::Values valeurs = valeursEcrites(ligne);
    // The counter goes last because the WHERE placeholder follows those of the sixteen fields.
    valeurs.append(ligne.compteur);
    const QString sql = QStringLiteral("UPDATE TPLA SET %1 WHERE TPLA_COMPTEUR = ?")
                            .arg(affectations.join(QStringLiteral(", ")));
    return plan.execute(sql, valeurs) > 0;
}

void Ecrit_Quantites_Priorites(const db::Database &plan, const QList<Ligne_Plan> &lignes)
{
    QList<db::Values> valeurs;
    valeurs.reserve(lignes.size());
    for (const Ligne_Plan &l : lignes)
        valeurs.append({l.qte, l.prior, l.compteur});
    plan.executeRows(QStringLiteral("UPDATE TPLA SET TPLA_Qte = ?, TPLA_PRIOR = ? WHERE TPLA_COMPTEUR = ?"), valeurs);
}

int Supprime_Lignes(const db::Database &plan, const Clause_Select &filtre)
{
    // With an empty filter the statement has no WHERE and deletes every line of the plan.
    return plan.execute(QStringLiteral("DELETE FROM TPLA ") + filtre.where, filtre.valeurs);
}

int Supprime_Induits(const db::Database &plan)
{
    // In SQL a Null level is neither equal to 0 nor different from it, so such a line is not
    // deleted here and is not returned by Lignes_Directes either.
    return plan.execute(QStringLiteral("DELETE FROM TPLA WHERE TPLA_NIV <> 0"));
}

void Efface_Dates_Prevues(const db::Database &plan)
{
    // Applies to the whole plan. Afterwards Lit_Etat_Lignes reports the first line as not planned
    // until dates are written again.
    plan.execute(QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = NULL, TPLA_FinPrev = NULL"));
}

bool Supprime_Ligne(const db::Database &plan, qint64 compteur)
{
    return plan.execute(QStringLiteral("DELETE FROM TPLA WHERE TPLA_COMPTEUR = ?"), {compteur}) > 0;
}

void Remplace_Disponibilites(const db::Database &plan, const QList<Disponibilite> &lignes)
{
    // Deletion and insertion share one transaction, so the old list is not given up without the
    // new one in its place.
    db::Transaction ecriture(plan);
    plan.execute(QStringLiteral("DELETE FROM TPLA_DISP"));
    QList<db::Values> rangs;
    for (const Disponibilite &d : lignes)
        rangs.append({d.codArt, d.qte, d.init});
    plan.insertRows(QStringLiteral("TPLA_DISP"),
                    {QStringLiteral("TDISP_CODART"), QStringLiteral("TDISP_QTE"), QStringLiteral("TDISP_INIT")}, rangs);
    ecriture.commit();
}

QList<Disponibilite> Lit_Disponibilites(const db::Database &plan)
{
    QList<Disponibilite> lignes;
    db::Query q = plan.query(QStringLiteral("SELECT TDISP_CODART, TDISP_QTE, TDISP_INIT FROM TPLA_DISP ORDER BY TDISP_CODART"));
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toBool()});
    return lignes;
}

QList<Ligne_A_Planifier> Lit_Lignes_A_Planifier(const db::Database &plan, bool niveauDecroissant,
                                                db::RowVersion *lues)
{
    // Read by position: a look-up by name costs more than the whole row.
    static const QStringList lus = {QStringLiteral("TPLA_CodArt"),    QStringLiteral("TPLA_VarNom"),
                                    QStringLiteral("TPLA_VarGam"),    QStringLiteral("TPLA_Numaff"),
                                    QStringLiteral("TPLA_Qte"),       QStringLiteral("TPLA_DatLivr"),
                                    QStringLiteral("TPLA_DelaiComp"), QStringLiteral("TPLA_Niv")};
    // The names of lus take positions 0 to 7 and the five fields written out take 8 to 12. A name
    // added to lus shifts those five, and the size of v and both loop bounds must follow.
    const QString sql = QStringLiteral("SELECT %1, TPLA_COMPTEUR, TPLA_AffNumlig, TPLA_DebPrev, TPLA_FinPrev, TPLA_PRIOR "
                                       "FROM TPLA ORDER BY TPLA_PRIOR, TPLA_Niv%2, TPLA_COMPTEUR")
                            .arg(lus.join(QStringLiteral(", ")), niveauDecroissant ? QStringLiteral(" DESC") : QString());
    QList<Ligne_A_Planifier> lignes;
    // Sized from the count: a large plan's list is not moved at every doubling.
    lignes.reserve(Compte_Lignes(plan));
    // The versioned query is used only when the caller passes lues; the version is handed over
    // once the rows have been read.
    db::Query q = lues ? plan.versionedQuery(sql) : plan.query(sql);
    db::Value v[8]; // the columns of lus, in its order
    while (q.next()) {
        // The fields that may be Null, each converted once.
        for (int c = 0; c < 8; ++c)
            v[c] = q.value(c);
        Ligne_A_Planifier &l = lignes.emplace_back();
        Ligne_Plan &p = l.ligne;
        p.codArt = v[0].toString();
        p.varNom = v[1].toString();
        p.varGam = v[2].toString();
        p.numaff = v[3].toString();
        p.qte = v[4].toDouble();
        p.datLivr = v[5].toDate();
        p.delaiComp = v[6].toDouble();
        p.niv = int(v[7].toLong());
        p.compteur = q.value(8).toLong();
        p.affNumlig = q.value(9).toLong();
        p.debPrev = q.value(10).toDate();
        p.finPrev = q.value(11).toDate();
        p.prior = int(q.value(12).toLong());
        // The converted members cannot all show that a field was Null, so the names are kept
        // beside the line. A row with Null TPLA_Qte and TPLA_DatLivr gets those two names, in the
        // order of lus; the five fields read from position 8 on are not checked.
        for (int c = 0; c < 8; ++c)
            if (v[c].isNull())
                l.champsNuls.append(lus.at(c));
    }
    if (lues)
        *lues = q.version();
    return lignes;
}

void Ecrit_Dates_Prevues(const db::Database &plan, const QList<Dates_Prevues> &dates)
{
    QList<db::Values> valeurs;
    valeurs.reserve(dates.size());
    // The values follow the placeholders: start, end, then the counter that selects the row.
    for (const Dates_Prevues &d : dates)
        valeurs.append({d.debPrev, d.finPrev, d.compteur});
    plan.executeRows(QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = ?, TPLA_FinPrev = ? WHERE TPLA_COMPTEUR = ?"),
                     valeurs);
}

void Ecrit_Delais_Composants(const db::Database &plan, const QHash<qint64, double> &delais)
{
    db::Transaction ecriture(plan);
    // Sets every line to 0 first, so a line absent from delais does not keep an earlier delay.
    // With 12 at 1.5, 13 at 0 and 14 absent, only 12 gets a second update. The transaction keeps
    // the reset and the new values together.
    plan.execute(QStringLiteral("UPDATE TPLA SET TPLA_DelaiComp = 0"));
    QList<db::Values> valeurs;
    valeurs.reserve(delais.size());
    for (auto it = delais.cbegin(); it != delais.cend(); ++it)
        if (it.value() != 0)
            valeurs.append({it.value(), it.key()});
    plan.executeRows(QStringLiteral("UPDATE TPLA SET TPLA_DelaiComp = ? WHERE TPLA_COMPTEUR = ?"), valeurs);
    ecriture.commit();
}

} // namespace scheduling
