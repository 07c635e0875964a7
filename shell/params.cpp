/*
 * Loads the program's settings from the first record of the parameter tables of the planning,
 * stock and purchasing bases into shared variables. The planning table is read first, because a
 * version mismatch there stops the start before any setting is stored. Each table goes through a
 * short-lived reader that turns an empty table or an absent field into a default, and reports them
 * in a single message when it is closed.
 */
#include "shell/params.h"

#include "platform/prompts.h"
#include "platform/tablecursor.h"
#include "shell/arret.h"
#include "shell/startstate.h"
#include "shell/translation.h"
#include "shell/version.h"

namespace shell {

namespace {

// The first record of a parameter table, read field by field. An empty table or a
// missing field gives the default and is told once, when the reading is over.
class ParamRow {
public:
    ParamRow(const db::Database &base, const QString &table, const QString &file)
        : m_cursor(base, table, true), m_table(table), m_file(file)
    {
        // An empty table has no first record to move to, so the move is skipped and m_empty makes
        // every later read return a null value.
        m_empty = m_cursor.recordCount() == 0;
        if (!m_empty)
            m_cursor.moveFirst();
    }

    db::Value value(const QString &field)
    {
        if (m_empty)
            return {};
        try {
            return m_cursor.field(field);
        } catch (const db::Error &e) {
            // Only an absent field becomes a default; any other data base error goes on to the
            // caller.
            if (e.number() != db::err::NoSuchField)
                throw;
            m_missing << field;
            return {};
        }
    }
    QString text(const QString &field) { return value(field).toString(); }
    bool flag(const QString &field) { return value(field).toBool(); }

    // Must be called once the last field is read: nothing else reports the defaults, and a reader
    // dropped without it says nothing.
    void close()
    {
        m_cursor.close();
        if (m_empty)
            ui::msg(TRAD("La table ") + m_table + TRAD(" de la base ") + m_file
                    + TRAD(" est vide : les paramètres par défaut sont utilisés."));
        else if (!m_missing.isEmpty())
            ui::msg(TRAD("Champs absents de la table ") + m_table + TRAD(" de la base ") + m_file + QStringLiteral(" : ")
                    + m_missing.join(QStringLiteral(", ")) + u'.' + QStringLiteral("\r\n")
                    + TRAD("Les paramètres par défaut sont utilisés."));
    }

private:
    db::TableCursor m_cursor;
    QString m_table;
    QString m_file;
    bool m_empty = false;
    QStringList m_missing;
};

} // namespace

void Init_Params_TPAR()
{
    ParamRow tpar(Base_Plan, QStringLiteral("TPAR"), Fichier_Plan);
    const db::Value version = tpar.value(QStringLiteral("TPAR_Ver"));
    // The versions are compared as text, so "2.1" and "2.1.0" differ. A null version, from an
    // empty table or an absent TPAR_Ver, passes the check.
    if (!version.isNull() && version.toString() != Version_Texte()) {
        ui::msg(TRAD("Ce programme est en version ") + Version_Texte() + TRAD(" et la base de données en version ")
                + version.toString());
        Arreter_Programme();
    }

    Par_TitreSoc = tpar.text(QStringLiteral("TPAR_TITRESOC"));
    Par_LibUser1 = tpar.text(QStringLiteral("TPAR_LibUser1"));
    Par_LibUser2 = tpar.text(QStringLiteral("TPAR_LibUser2"));
    Par_LibUser3 = tpar.text(QStringLiteral("TPAR_LibUser3"));
    Par_ReservManu = tpar.flag(QStringLiteral("TPAR_ReservManu"));
    Par_SortieManu = tpar.flag(QStringLiteral("TPAR_SortieManu"));
    Par_EntreeAuPDR = tpar.flag(QStringLiteral("TPAR_EntreeAuPDR"));
    Par_ImprLibOpeAfs = tpar.flag(QStringLiteral("TPAR_IMPRLIBOPEAFS"));
    Par_ImprDetailOpeAfs = tpar.flag(QStringLiteral("TPAR_IMPRDETAILOPEAFS"));
    Par_ImprInstrOF = tpar.flag(QStringLiteral("TPAR_IMPRINSTROF"));
    Par_ImprPieces = tpar.flag(QStringLiteral("TPAR_IMPRPIECES"));
    Par_StkIn = tpar.flag(QStringLiteral("TPAR_STKIN"));
    tpar.close();

    // Cleared before the path test, so that without a stock base no label from an earlier call
    // remains.
    Par_LabArt1.clear();
    Par_LabArt2.clear();
    if (!Chemin_Stock.isEmpty()) {
        ParamRow tpara(Base_Stock, QStringLiteral("TPARA"), Fichier_Stock);
        Par_LabArt1 = tpara.text(QStringLiteral("TPARA_LABART1"));
        Par_LabArt2 = tpara.text(QStringLiteral("TPARA_LABART2"));
        tpara.close();
    }

    Par_ImputFou.clear();
    // Leaves the whole function: a setting read further down would be skipped when there is no
    // purchasing path.
    if (Chemin_Achat.isEmpty())
        return;
    ParamRow tparAchat(Base_Achat, QStringLiteral("TPAR"), Fichier_Achat);
    Par_ImputFou = tparAchat.text(QStringLiteral("TPAR_IMPUTFOU"));
    tparAchat.close();
}

} // namespace shell
