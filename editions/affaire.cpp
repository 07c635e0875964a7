/*
 * Looks up one customer by code, bound as a parameter, and returns the whole row by field name.
 */
#include "editions/affaire.h"

namespace editions {

std::optional<Champs> Lit_Client(const db::Database &commune, const QString &codCli)
{
    db::Query q = commune.query(QStringLiteral("SELECT * FROM TCLI WHERE TCLI_CODCLI = ?"), {codCli});
    if (!q.next())
        return std::nullopt;
    return q.fieldsByName();
}

} // namespace editions
