#include "shell/schema_achat.h"

using namespace db;

namespace schema {
namespace {

// Purchasing parameters: one row; not the planning data base's TPAR.
TableDef tparAchats()
{
    return {"TPAR", {text("TPAR_IMPUTFOU", 15)}, {}}; // chosen
}

TableDef tfou()
{
    return {"TFOU",
            {
                text("TFOU_CodFourn", 12),
                text("TFOU_RSFourn", 50), // chosen
                text("TFOU_CmdeVille", 30), // chosen
                text("TFOU_CorrTel1", 20), // chosen
                text("TFOU_CorrFAX1", 20), // chosen
                text("TFOU_CONDREGL", 30), // chosen
                text("TFOU_MODREGL", 30), // chosen
            },
            {primaryKey({"TFOU_CodFourn"})}};
}

// Supplier tariffs with up to three quantity bands.
TableDef ttrf()
{
    return {"TTRF",
            {
                text("TTRF_CODART", 20),
                text("TTRF_CODFOURN", 12),
                text("TTRF_Reffourn", 20), // chosen
                dbl("TTRF_PUNIT"),
                integer("TTRF_DELAI"), // type chosen
                dbl("TTRF_maxtranche1"),
                dbl("TTRF_PUnit2"),
                dbl("TTRF_maxtranche2"),
                dbl("TTRF_PUnit3"),
            },
            // Third key chosen: a text, so that the empty text seeks the first row of an
            // article and supplier.
            {primaryKey({"TTRF_CODART", "TTRF_CODFOURN", "TTRF_Reffourn"})}};
}

// Imputation accounts by article-code prefix.
TableDef tartiImput()
{
    return {"TARTI_IMPUT",
            {text("TARTI_IMPUT_CODART", 20), text("TARTI_IMPUT_COMPTE", 15)}, // widths chosen
            {primaryKey({"TARTI_IMPUT_CODART"})}};
}

// Purchase requests.
TableDef tdem()
{
    return {"TDEM",
            {
                text("TDEM_Codart", 20),
                dbl("TDEM_Qte"),
                date("TDEM_DatLivrSouh"),
                text("TDEM_CodFour", 12),
                text("TDEM_InitOper", 5), // chosen
                text("TDEM_Ref", 20), // chosen
                dbl("TDEM_Pun"),
                integer("TDEM_PCRem"),
                text("TDEM_Imput", 15), // chosen
                text("TDEM_Site", 10), // chosen
                text("TDEM_Emploi", 15), // chosen
                text("TDEM_Ori", 1),
                date("TDEM_DatDem"),
                date("TDEM_DatCmde"),
            },
            // Article, origin and the use of the need. The order deletion looks for the
            // requests of the order's job (its imputation) among the article's of an origin.
            {db::index("NDX_ARTAFF", {"TDEM_Codart", "TDEM_Ori", "TDEM_Emploi"})}};
}

// Purchase-order headers.
TableDef tcmd()
{
    return {"TCMD",
            {
                text("TCMD_NumCmde", 15), // chosen: job, "-" and yearly number
                date("TCMD_DatCmde"),
                text("TCMD_TYPCMDE", 1),
                text("TCMD_NUMAFF", 5),
                text("TCMD_CodFourn", 12),
                date("TCMD_DatLivrSouh"),
                text("TCMD_CODCLI", 10), // chosen
                text("TCMD_CONDPAIE", 30), // chosen
                text("TCMD_MODREGL", 30), // chosen
                text("TCMD_Site", 10), // chosen
            },
            {primaryKey({"TCMD_NumCmde"})}};
}

// Purchase-order lines.
TableDef tcmdDetail()
{
    return {"TCMD_DETAIL",
            {
                text("TCMD_DETAIL_NumCmde", 15), // chosen, as TCMD_NumCmde
                text("TCMD_DETAIL_CodArt", 20),
                text("TCMD_DETAIL_RefFourn", 20), // chosen
                text("TCMD_DETAIL_LibArt", 50), // chosen
                dbl("TCMD_DETAIL_Qte"),
                dbl("TCMD_DETAIL_QteLivr"),
                dbl("TCMD_DETAIL_PRIXUNIT"),
                date("TCMD_DETAIL_DATCRE"),
                date("TCMD_DETAIL_DatConfirm"),
                boolean("TCMD_DETAIL_Solde"),
            },
            {db::index("NTX_CODART", {"TCMD_DETAIL_CodArt"})}};
}

// Delivery schedules of purchase-order lines.
TableDef tcmdDetailEch()
{
    return {"TCMD_DETAIL_ECH",
            {
                text("TCMD_DETAIL_ECH_NUMCMDE", 15), // chosen, as TCMD_NumCmde
                text("TCMD_DETAIL_ECH_REFFOURN", 20), // chosen
                text("TCMD_DETAIL_ECH_CODART", 20),
                date("TCMD_DETAIL_ECH_DATECH"),
                dbl("TCMD_DETAIL_ECH_QTECMDE"),
                dbl("TCMD_DETAIL_ECH_QTELIVR"),
            },
            {primaryKey({"TCMD_DETAIL_ECH_NUMCMDE", "TCMD_DETAIL_ECH_REFFOURN",
                         "TCMD_DETAIL_ECH_CODART", "TCMD_DETAIL_ECH_DATECH"})}};
}

// Yearly purchase-order counters, found by the year as four digits.
TableDef tseq()
{
    return {"TSEQ",
            {text("TSEQ_Annee", 4), longField("TSEQ_NumCourCmde")}, // year field's name chosen
            {primaryKey({"TSEQ_Annee"})}};
}

} // namespace

QList<TableDef> purchaseTables()
{
    return {tparAchats(), tfou(), ttrf(), tartiImput(), tdem(), tcmd(), tcmdDetail(), tcmdDetailEch(), tseq()};
}

} // namespace schema
