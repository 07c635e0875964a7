/*
 * Looks up one routing time, leaving it to ORDER BY and LIMIT 1 to pick the step.
 */
#include "techdata/temps_section.h"

namespace techdata {

std::optional<double> Temps_Piece_Section(const db::Database &plan, const QString &article, const QString &section)
{
    db::Query q = plan.query(QStringLiteral("SELECT TGAM_TmpPie FROM TGAM WHERE TGAM_CodArt = ? AND TGAM_CodSec = ? "
                                            "ORDER BY TGAM_VarGam, TGAM_NumOpe LIMIT 1"),
                             {article, section});
    if (!q.next())
        return std::nullopt;
    // A step without a time gives 0; nullopt is kept for no step.
    return q.value(0).toDouble();
}

} // namespace techdata
