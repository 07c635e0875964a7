#include "analyses/pointages.h"

namespace analyses {

namespace {

const QString Colonnes = QStringLiteral("SELECT AFFOF, datdeb, heudeb, DATFIN, HEUFIN, CODSEC, CODOPE, Qte FROM TSAIHEU ");

// The width of AFFOF: an order number stored with blanks after it takes no more.
constexpr int Largeur_AFFOF = 10;

QList<Pointage> Lit_Pointages(db::Query &q)
{
    QList<Pointage> lignes;
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5).toString(),
                       q.value(6).toString(), q.value(7)});
    return lignes;
}

} // namespace

bool Pointages_Vides(const db::Database &plan)
{
    return plan.scalar(QStringLiteral("SELECT 1 FROM TSAIHEU LIMIT 1")).isNull();
}

QList<Pointage> Pointages_OF(const db::Database &plan, const QString &numOF)
{
    // The number as the other product may have stored it, padded or not: each form is
    // an equality the index on AFFOF answers.
    const QString numero = numOF.trimmed();
    db::Values formes;
    QStringList marques;
    for (int blancs = 0; numero.size() + blancs <= Largeur_AFFOF; ++blancs) {
        formes << db::Value(numero + QString(blancs, u' '));
        marques << QStringLiteral("?");
    }
    if (formes.isEmpty())
        return {};
    db::Query q = plan.query(Colonnes + QStringLiteral("WHERE AFFOF IN (%1) ORDER BY DATFIN, HEUFIN, datdeb, heudeb")
                                           .arg(marques.join(u',')),
                             formes);
    return Lit_Pointages(q);
}

QList<Pointage> Pointages_Operateur(const db::Database &plan, const QString &codope, const QDate &du, const QDate &au)
{
    db::Query q = plan.query(
        Colonnes + QStringLiteral("WHERE CODOPE = ? AND datdeb >= ? AND datdeb < ? ORDER BY datdeb, heudeb"),
        {codope, du, au.addDays(1)});
    return Lit_Pointages(q);
}

} // namespace analyses
