/*
 * Reads the first row of up to three parameter tables and copies their fields into the shared
 * Parametres. The planning table comes first because its version decides whether the start goes
 * on; the stock and purchasing tables are read only when their path is set. Each table goes
 * through a LigneParametre, which notes the missing fields while it is read and reports them on
 * close.
 */
#include "shell/init_params_tpar.h"

#include "platform/prompts.h"
#include "platform/firstrow.h"
#include "shell/arret.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "shell/version.h"

namespace shell {

namespace {

// The first record of a parameter table, read at once. An empty table or a missing field
// gives the default and is told once, when the reading is over.
class LigneParametre {
public:
    // The row is fetched here, once; the later calls only look fields up in memory.
    LigneParametre(const db::Database &base, const QString &table, const QString &file)
        : m_row(db::firstRow(base, table)), m_table(table), m_file(file)
    {
    }

    db::Value value(const QString &field)
    {
        // With no row, nothing is added to m_missing: close reports the empty table instead of
        // listing its fields.
        if (!m_row)
            return {};
        // The lookup is in capitals, so "TPAR_LibUser1" and "TPAR_LIBUSER1" name the same field.
        const auto it = m_row->constFind(field.toUpper());
        if (it == m_row->constEnd()) {
            m_missing << field;
            return {};
        }
        return *it;
    }
    QString text(const QString &field) { return value(field).toString(); }
    bool flag(const QString &field) { return value(field).toBool(); }

    // Must be called after the last field is read: a field asked for later would be missing from
    // the message.
    void close()
    {
        if (!m_row)
            ui::msg(TRAD("La table ") + m_table + TRAD(" de la base ") + m_file
                    + TRAD(" est vide : les paramètres par défaut sont utilisés."));
        else if (!m_missing.isEmpty())
            ui::msg(TRAD("Champs absents de la table ") + m_table + TRAD(" de la base ") + m_file + QStringLiteral(" : ")
                    + m_missing.join(QStringLiteral(", ")) + u'.' + QStringLiteral("\r\n")
                    + TRAD("Les paramètres par défaut sont utilisés."));
    }

private:
    std::optional<QHash<QString, db::Value>> m_row;
    QString m_table;
    QString m_file;
    QStringList m_missing;
};

} // namespace

void Init_Params_TPAR()
{
    LigneParametre tpar(Bases.Base_Plan, QStringLiteral("TPAR"), Chemins.Fichier_Plan);
    const db::Value version = tpar.value(QStringLiteral("TPAR_Ver"));
    // The texts must be equal, so an older and a newer data base are both refused. A null version,
    // from an empty table or an absent field, passes and the defaults apply.
    if (!version.isNull() && version.toString() != Version_Texte()) {
        ui::msg(TRAD("Ce programme est en version ") + Version_Texte() + TRAD(" et la base de données en version ")
                + version.toString());
        // This throws, so the shared parameters below keep their earlier values and tpar.close is
        // not reached.
        Arreter_Programme();
    }

    Parametres.Par_TitreSoc = tpar.text(QStringLiteral("TPAR_TITRESOC"));
    Parametres.Par_LibUser1 = tpar.text(QStringLiteral("TPAR_LibUser1"));
    Parametres.Par_LibUser2 = tpar.text(QStringLiteral("TPAR_LibUser2"));
    Parametres.Par_LibUser3 = tpar.text(QStringLiteral("TPAR_LibUser3"));
    Parametres.Par_ReservManu = tpar.flag(QStringLiteral("TPAR_ReservManu"));
    Parametres.Par_SortieManu = tpar.flag(QStringLiteral("TPAR_SortieManu"));
    Parametres.Par_EntreeAuPDR = tpar.flag(QStringLiteral("TPAR_EntreeAuPDR"));
    Parametres.Par_ImprLibOpeAfs = tpar.flag(QStringLiteral("TPAR_IMPRLIBOPEAFS"));
    Parametres.Par_ImprDetailOpeAfs = tpar.flag(QStringLiteral("TPAR_IMPRDETAILOPEAFS"));
    Parametres.Par_ImprInstrOF = tpar.flag(QStringLiteral("TPAR_IMPRINSTROF"));
    Parametres.Par_ImprPieces = tpar.flag(QStringLiteral("TPAR_IMPRPIECES"));
    Parametres.Par_StkIn = tpar.flag(QStringLiteral("TPAR_STKIN"));
    tpar.close();

    // Cleared before the path is tested, so that a start without a stock data base does not keep
    // labels from an earlier one.
    Parametres.Par_LabArt1.clear();
    Parametres.Par_LabArt2.clear();
    if (!Chemins.Chemin_Stock.isEmpty()) {
        LigneParametre tpara(Bases.Base_Stock, QStringLiteral("TPARA"), Chemins.Fichier_Stock);
        Parametres.Par_LabArt1 = tpara.text(QStringLiteral("TPARA_LABART1"));
        Parametres.Par_LabArt2 = tpara.text(QStringLiteral("TPARA_LABART2"));
        tpara.close();
    }

    Parametres.Par_ImputFou.clear();
    // This return ends the whole function: parameters that do not depend on purchasing must be
    // loaded above it.
    if (Chemins.Chemin_Achat.isEmpty())
        return;
    LigneParametre tparAchat(Bases.Base_Achat, QStringLiteral("TPAR"), Chemins.Fichier_Achat);
    Parametres.Par_ImputFou = tparAchat.text(QStringLiteral("TPAR_IMPUTFOU"));
    tparAchat.close();
}

} // namespace shell
