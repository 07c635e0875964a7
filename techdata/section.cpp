/*
 * Reads the table TSEC and decides whether a section may be deleted or given another code. Both
 * refusal functions follow one path: the rowid becomes the stored code, then Section_Utilisee asks
 * Gamme_De_Section for a routing that names it and words the answer. An empty string means "no
 * objection" all along, so callers test for emptiness. Nothing is kept between calls; each one
 * queries the data base again.
 */
#include "techdata/section.h"

#include "platform/sqlspelling.h"
#include "shell/traduction.h"
#include "techdata/gamme.h"

namespace techdata {

std::optional<Section> Cherche_Section(const db::Database &plan, const QString &code)
{
    db::Query q = plan.query(
        QStringLiteral("SELECT TSEC_CodSec, TSEC_LibSec, TSEC_CoutHRevient, TSEC_CoutHVente FROM TSEC WHERE TSEC_CodSec = ?"),
        {code});
    if (!q.next())
        return std::nullopt;
    // The two rates stay db::Value, so a Null rate is still distinct from 0.
    return Section{q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3)};
}

QString Code_Section_Ligne(const db::Database &plan, qint64 rowid)
{
    // A column name cannot be bound, so rowId() is spliced in; the rowid itself is bound.
    return plan.scalar(QStringLiteral("SELECT TSEC_CodSec FROM TSEC WHERE %1 = ?").arg(db::sql::rowId()), {rowid})
        .toString();
}

QString Section_Utilisee(const db::Database &plan, const QString &code)
{
    const std::optional<Gamme_Cle> g = Gamme_De_Section(plan, code);
    if (!g)
        return {};
    return shell::TRAD(QStringLiteral("La section ")) + code
         + shell::TRAD(QStringLiteral(" est utilisée par la gamme de l'article ")) + g->article
         + shell::TRAD(QStringLiteral(", indice ")) + g->indice;
}

QString Refus_Suppression_Section(const db::Database &plan, qint64 rowid)
{
    const QString code = Code_Section_Ligne(plan, rowid);
    if (code.isEmpty())
        return {};
    const QString utilisee = Section_Utilisee(plan, code);
    return utilisee.isEmpty() ? QString() : utilisee + QLatin1Char('.');
}

QString Refus_Changement_Code_Section(const db::Database &plan, qint64 rowid, const QString &code, QString *stocke)
{
    const QString lu = Code_Section_Ligne(plan, rowid);
    // Filled before any return, so the caller has the stored code even when the change is allowed.
    if (stocke)
        *stocke = lu;
    if (lu.isEmpty() || db::Database::compareText(code, lu) == 0)
        return {};
    // Routings still name the stored code, so that one is looked up and not the new one.
    const QString utilisee = Section_Utilisee(plan, lu);
    return utilisee.isEmpty() ? QString() : utilisee + shell::TRAD(QStringLiteral(" : son code ne peut pas être changé."));
}

QList<Capacite_Section> Capacites_Sections(const db::Database &plan)
{
    QList<Capacite_Section> sections;
    db::Query q = plan.query(QStringLiteral("SELECT TSEC_CodSec, TSEC_capa, TSEC_pcmax, TSEC_LibSec FROM TSEC "
                                            "ORDER BY TSEC_CodSec"));
    while (q.next())
        sections.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toString()});
    return sections;
}

} // namespace techdata
