#include "scheduling/plan_lignes.h"
#include "scheduling/charge_planifiee.h"

#include "platform/sqlspelling.h"

namespace scheduling {
namespace {

// The fields written, in the order of the values of valeursEcrites().
const QString Champs_Ecrits = QStringLiteral(
    "TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, TPLA_AffNumlig, TPLA_Qte, TPLA_QteEco, TPLA_DelaiComp, "
    "TPLA_DebPrev, TPLA_FinPrev, TPLA_DatLivr, TPLA_Niv, TPLA_PRIOR, TPLA_ORIG, TPLA_IDPROD, TPLA_Sec_Destin");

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

Ligne_Plan ligneLue(const db::Query &q)
{
    Ligne_Plan l;
    l.compteur = q.value(QStringLiteral("TPLA_COMPTEUR")).toLong();
    l.codArt = q.value(QStringLiteral("TPLA_CodArt")).toString();
    l.varNom = q.value(QStringLiteral("TPLA_VarNom")).toString();
    l.varGam = q.value(QStringLiteral("TPLA_VarGam")).toString();
    l.numaff = q.value(QStringLiteral("TPLA_Numaff")).toString();
    l.affNumlig = q.value(QStringLiteral("TPLA_AffNumlig")).toLong();
    l.qte = q.value(QStringLiteral("TPLA_Qte")).toDouble();
    l.qteEco = q.value(QStringLiteral("TPLA_QteEco")).toDouble();
    l.delaiComp = q.value(QStringLiteral("TPLA_DelaiComp")).toDouble();
    l.debPrev = q.value(QStringLiteral("TPLA_DebPrev")).toDate();
    l.finPrev = q.value(QStringLiteral("TPLA_FinPrev")).toDate();
    l.datLivr = q.value(QStringLiteral("TPLA_DatLivr")).toDate();
    l.niv = int(q.value(QStringLiteral("TPLA_Niv")).toLong());
    l.prior = int(q.value(QStringLiteral("TPLA_PRIOR")).toLong());
    l.orig = q.value(QStringLiteral("TPLA_ORIG")).toString();
    l.idProd = q.value(QStringLiteral("TPLA_IDPROD")).toString();
    const db::Value sec = q.value(QStringLiteral("TPLA_Sec_Destin"));
    if (!sec.isNull())
        l.secDestin = sec.toString();
    return l;
}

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
    return QString();
}

// The clause followed by one more condition.
QString clauseEtPuis(const Clause_Select &clause, const QString &condition)
{
    return clause.where.isEmpty() ? QStringLiteral(" WHERE ") + condition
                                  : QLatin1Char(' ') + clause.where + QStringLiteral(" AND (") + condition + u')';
}

QString selectPlan(const QString &champs, const Clause_Select &clause, Ordre_Plan ordre)
{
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
    while (q.next())
        lignes.append(ligneLue(q));
    return lignes;
}

std::optional<Ligne_Plan> Lit_Ligne(const db::Database &plan, qint64 compteur)
{
    db::Query q = plan.query(QStringLiteral("SELECT * FROM TPLA WHERE TPLA_COMPTEUR = ?"), {compteur});
    if (!q.next())
        return std::nullopt;
    return ligneLue(q);
}

qint64 Compte_Lignes(const db::Database &plan)
{
    return plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA")).toLong();
}

qint64 Compte_Lignes(const db::Database &plan, const Clause_Select &clause)
{
    return plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA ") + clause.where, clause.valeurs).toLong();
}

Etat_Lignes Lit_Etat_Lignes(const db::Database &plan, const Clause_Select &clause, Ordre_Plan ordre)
{
    Etat_Lignes etat;
    etat.lignesDuPlan = Compte_Lignes(plan);
    etat.lignesVues = etat.lignesDuPlan == 0 ? 0 : Compte_Lignes(plan, clause);
    etat.chargePlanifiee = etat.lignesDuPlan != 0 && Charge_Presente(plan);
    if (etat.lignesVues == 0)
        return etat;
    const QString premiere = selectPlan(QStringLiteral("TPLA_FinPrev"), clause, ordre);
    etat.premiereLignePlanifiee = !plan.scalar(premiere + QStringLiteral(" LIMIT 1"), clause.valeurs).isNull();
    const QString induite = QStringLiteral("SELECT EXISTS (SELECT 1 FROM TPLA%1)")
                                .arg(clauseEtPuis(clause, QStringLiteral("TPLA_NIV <> 0")));
    etat.ligneInduite = plan.scalar(induite, clause.valeurs).toBool();
    return etat;
}

QList<Ligne_Plan> Lignes_Directes(const db::Database &plan)
{
    QList<Ligne_Plan> lignes;
    db::Query q = plan.query(QStringLiteral("SELECT * FROM TPLA WHERE TPLA_NIV = 0 ORDER BY TPLA_PRIOR, TPLA_COMPTEUR"));
    while (q.next())
        lignes.append(ligneLue(q));
    return lignes;
}

void Ajoute_Lignes(const db::Database &plan, const QList<Ligne_Plan> &lignes)
{
    QList<db::Values> rangs;
    rangs.reserve(lignes.size());
    for (const Ligne_Plan &l : lignes)
        rangs.append(valeursEcrites(l));
    plan.insertRows(QStringLiteral("TPLA"), Champs_Ecrits.split(QStringLiteral(", ")), rangs);
}

qint64 Ajoute_Ligne(const db::Database &plan, const Ligne_Plan &ligne)
{
    db::Transaction ecriture(plan);
    plan.execute(QStringLiteral("INSERT INTO TPLA (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(Champs_Ecrits),
                 valeursEcrites(ligne));
    const qint64 compteur = db::sql::lastInsertedRow(plan);
    ecriture.commit();
    return compteur;
}

bool Modifie_Ligne(const db::Database &plan, const Ligne_Plan &ligne)
{
    QStringList affectations;
    for (const QString &champ : Champs_Ecrits.split(QStringLiteral(", ")))
        affectations.append(champ + QStringLiteral(" = ?"));
    db::Values valeurs = valeursEcrites(ligne);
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
    return plan.execute(QStringLiteral("DELETE FROM TPLA ") + filtre.where, filtre.valeurs);
}

int Supprime_Induits(const db::Database &plan)
{
    return plan.execute(QStringLiteral("DELETE FROM TPLA WHERE TPLA_NIV <> 0"));
}

void Efface_Dates_Prevues(const db::Database &plan)
{
    plan.execute(QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = NULL, TPLA_FinPrev = NULL"));
}

bool Supprime_Ligne(const db::Database &plan, qint64 compteur)
{
    return plan.execute(QStringLiteral("DELETE FROM TPLA WHERE TPLA_COMPTEUR = ?"), {compteur}) > 0;
}

void Remplace_Disponibilites(const db::Database &plan, const QList<Disponibilite> &lignes)
{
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
    const QString sql = QStringLiteral("SELECT %1, TPLA_COMPTEUR, TPLA_AffNumlig, TPLA_DebPrev, TPLA_FinPrev, TPLA_PRIOR "
                                       "FROM TPLA ORDER BY TPLA_PRIOR, TPLA_Niv%2, TPLA_COMPTEUR")
                            .arg(lus.join(QStringLiteral(", ")), niveauDecroissant ? QStringLiteral(" DESC") : QString());
    QList<Ligne_A_Planifier> lignes;
    // Sized from the count: a large plan's list is not moved at every doubling.
    lignes.reserve(Compte_Lignes(plan));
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
    for (const Dates_Prevues &d : dates)
        valeurs.append({d.debPrev, d.finPrev, d.compteur});
    plan.executeRows(QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = ?, TPLA_FinPrev = ? WHERE TPLA_COMPTEUR = ?"),
                     valeurs);
}

void Ecrit_Delais_Composants(const db::Database &plan, const QHash<qint64, double> &delais)
{
    db::Transaction ecriture(plan);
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
