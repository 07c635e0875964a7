#include "scheduling/besoins_demandes.h"

#include "platform/dbschema.h"

namespace scheduling {

namespace {

const QString Table = QStringLiteral("TPLA_DA");

db::TableDef Definition()
{
    return {Table,
            {db::text(QStringLiteral("TPLA_DA_CODART"), 20), db::date(QStringLiteral("TPLA_DA_DATE")),
             db::text(QStringLiteral("TPLA_DA_NUMAFF"), 5)},
            {}};
}

} // namespace

QString Cle_Besoin(const Besoin_Demande &besoin)
{
    return besoin.codArt.toUpper() + QChar(0) + besoin.date.toString(Qt::ISODate) + QChar(0) + besoin.numAff.toUpper();
}

QSet<QString> Besoins_Demandes(const db::Database &plan)
{
    QSet<QString> cles;
    if (!plan.hasTable(Table))
        return cles;
    db::Query q = plan.query(QStringLiteral("SELECT TPLA_DA_CODART, TPLA_DA_DATE, TPLA_DA_NUMAFF FROM TPLA_DA"));
    while (q.next())
        cles.insert(Cle_Besoin({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString()}));
    return cles;
}

void Marque_Besoins_Demandes(const db::Database &plan, const QList<Besoin_Demande> &besoins)
{
    if (besoins.isEmpty())
        return;
    db::Transaction ecriture(plan);
    if (!plan.hasTable(Table))
        plan.createTable(Definition());
    QSet<QString> marques = Besoins_Demandes(plan);
    QList<db::Values> lignes;
    for (const Besoin_Demande &b : besoins)
        if (const QString cle = Cle_Besoin(b); !marques.contains(cle)) {
            marques.insert(cle);
            lignes.append({b.codArt, b.date, b.numAff});
        }
    plan.insertRows(Table, {QStringLiteral("TPLA_DA_CODART"), QStringLiteral("TPLA_DA_DATE"), QStringLiteral("TPLA_DA_NUMAFF")},
                    lignes);
    ecriture.commit();
}

void Oublie_Besoins_Demandes(const db::Database &plan)
{
    if (plan.hasTable(Table))
        plan.execute(QStringLiteral("DELETE FROM TPLA_DA"));
}

} // namespace scheduling
