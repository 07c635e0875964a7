#include "editions/affaire.h"

namespace editions {

namespace {

std::optional<Champs> Premiere_Ligne(db::Query q)
{
    if (!q.next())
        return std::nullopt;
    return q.fieldsByName();
}

} // namespace

std::optional<Champs> Lit_Affaire(const db::Database &commune, const QString &numAff)
{
    return Premiere_Ligne(commune.query(QStringLiteral("SELECT * FROM TAFS WHERE TAFS_Numaff = ?"), {numAff}));
}

std::optional<Champs> Lit_Ligne_Affaire(const db::Database &commune, const QString &numAff, qint64 numLig)
{
    return Premiere_Ligne(commune.query(
        QStringLiteral("SELECT * FROM TAFS_DETAIL WHERE TAFS_DETAIL_NUMAFF = ? AND TAFS_DETAIL_NUMLIG = ?"),
        {numAff, numLig}));
}

std::optional<Champs> Lit_Client(const db::Database &commune, const QString &codCli)
{
    return Premiere_Ligne(commune.query(QStringLiteral("SELECT * FROM TCLI WHERE TCLI_CODCLI = ?"), {codCli}));
}

} // namespace editions
