/*
 * Keeps the SQL of the planning views as data and creates them in list order through the data base
 * handle it is given.
 */
#include "shell/schema_vues.h"

namespace schema {

QList<VueDef> planViews()
{
    // TSEC is joined twice, for the step's section and for the order's destination, hence the two
    // aliases. ON 1 = 1 attaches TPAR without a key: the row count holds only while TPAR has at
    // most one row.
    return {{QStringLiteral("R_IMPSUIV"),
             QStringLiteral("SELECT TOFA.TOFA_NumOF AS TOFA_NumOF, TOFA.TOFA_CodArt AS TOFA_CodArt, "
                            "TOFA.TOFA_VarGam AS TOFA_VarGam, TOFA.TOFA_IMPUT AS TOFA_IMPUT, TOFA.TOFA_Qte AS TOFA_Qte, "
                            "TOFA.TOFA_DebPrev AS TOFA_DebPrev, TOFA.TOFA_FinPrev AS TOFA_FinPrev, "
                            "TOFA.TOFA_Sec_Destin AS TOFA_Sec_Destin, DEST.TSEC_LibSec AS LibSecDestin, "
                            "TOFA.TOFA_Instr AS TOFA_Instr, TGAM.TGAM_NumOpe AS TGAM_NumOpe, "
                            "TGAM.TGAM_LibOpe AS TGAM_LibOpe, TGAM.TGAM_CodSec AS TGAM_CodSec, "
                            "SEC.TSEC_LibSec AS TSEC_LibSec, TGAM.TGAM_TmpPrep AS TGAM_TmpPrep, "
                            "TGAM.TGAM_TmpPie AS TGAM_TmpPie, TGAM.TGAM_Note AS TGAM_Note, TPAR.TPAR_TITRESOC AS TPAR_TITRESOC "
                            "FROM TOFA "
                            "LEFT JOIN TGAM ON TGAM.TGAM_CodArt = TOFA.TOFA_CodArt AND TGAM.TGAM_VarGam = TOFA.TOFA_VarGam "
                            "LEFT JOIN TSEC AS SEC ON SEC.TSEC_CodSec = TGAM.TGAM_CodSec "
                            "LEFT JOIN TSEC AS DEST ON DEST.TSEC_CodSec = TOFA.TOFA_Sec_Destin "
                            "LEFT JOIN TPAR ON 1 = 1")}};
}

void createViews(const db::Database &base, const QList<VueDef> &vues)
{
    // An exception from createView ends the loop, so the views after it are not created.
    for (const VueDef &v : vues)
        base.createView(v.name, v.select);
}

} // namespace schema
