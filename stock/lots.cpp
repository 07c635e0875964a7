#include "stock/lots.h"

#include "platform/database.h"
#include "platform/runerror.h"
#include "platform/sqlspelling.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/quantites.h"

#include <limits>

namespace stock {

namespace {

bool lotDeLArticle(const db::TableCursor &lots, const QString &codArt)
{
    return db::Database::compareText(lots.field(QStringLiteral("TARTIS_CODART")).toString(), codArt) == 0;
}

} // namespace

qint16 Numero_Lot(const db::Value &valeur)
{
    if (valeur.isNull())
        rt::invalidUseOfNull();
    const qint64 numero = valeur.toLong();
    if (numero > std::numeric_limits<qint16>::max() || numero < std::numeric_limits<qint16>::min())
        rt::overflow();
    return qint16(numero);
}

qint16 Dernier_Lot(const QString &codArt, db::TableCursor &lots)
{
    Exige_Curseur(lots);
    // The row before the article's ceiling, in one look-up: the article's last lot when it
    // has one below it. Nothing before it: an empty table, or its first row.
    lots.seek(QStringLiteral("<"), {codArt, int(Lot_Plafond)});
    if (lots.noMatch()) {
        lots.moveFirst();
        if (lots.eof())
            return 0;
    }
    if (lotDeLArticle(lots, codArt))
        return Numero_Lot(lots.field(QStringLiteral("TARTIS_LOT")));
    Avis_Stock(shell::TRAD("ERREUR INTERNE : L'article ") + codArt + shell::TRAD(" n'a pas de lot"));
    return -1;
}

void DELETE_LOT0(const Contexte &c, const QString &codArt)
{
    const auto message = [&](const db::Error &e) {
        return QStringLiteral("Procedure DELETE_LOT0    Err. ") + QString::number(e.number()) + QStringLiteral("   ")
             + e.userMessage() + u'\r' + shell::TRAD("Vous devrez contrôler votre stock sur l'article ") + codArt;
    };
    // One statement: the lots of the article up to the ceiling, in the order of the key,
    // the last of them kept whatever it holds, the others deleted when they hold 0 (not
    // Null). A statement that fails deletes nothing. Most calls find no lot holding 0: a
    // read of the article's lots tells so first, far cheaper than the write.
    static const QString vide = QStringLiteral("SELECT 1 FROM TARTIS WHERE TARTIS_CODART = ? AND TARTIS_QTE = 0 LIMIT 1");
    static const QString purge =
        QStringLiteral("DELETE FROM TARTIS WHERE TARTIS_CODART = ?1 AND TARTIS_QTE = 0 AND %1 <> "
                       "(SELECT %1 FROM TARTIS WHERE TARTIS_CODART = ?1 AND (TARTIS_LOT IS NULL OR TARTIS_LOT <= ?2) "
                       "ORDER BY TARTIS_LOT DESC, %1 DESC LIMIT 1) AND (TARTIS_LOT IS NULL OR TARTIS_LOT <= ?2)")
            .arg(db::sql::rowId());
    Appel_Stock(
        c, 1, message,
        [&] {
            Exige_Curseur(Curseurs_Contexte(c).Lots);
            if (c.Base_Stock.query(vide, {codArt}).next())
                c.Base_Stock.execute(purge, {codArt, int(Lot_Plafond)});
        },
        Ecritures::Une_Derniere);
}

qint16 Lot_Suivant(qint16 lot)
{
    if (lot == std::numeric_limits<qint16>::max())
        rt::overflow();
    return qint16(lot + 1);
}

void Ajoute_Lot(db::TableCursor &lots, const QString &codArt, qint16 lot, double qte)
{
    lots.addNew();
    lots.setField(QStringLiteral("TARTIS_CODART"), codArt);
    lots.setField(QStringLiteral("TARTIS_LOT"), int(lot));
    lots.setField(QStringLiteral("TARTIS_QTE"), qte);
    lots.update();
}

std::optional<double> Qte_Lot(db::TableCursor &lots, const QString &codArt, qint16 lot)
{
    Exige_Curseur(lots);
    lots.seek(QStringLiteral("="), {codArt, int(lot)});
    if (lots.noMatch())
        return std::nullopt;
    return Nombre_Exige(lots, QStringLiteral("TARTIS_QTE"));
}

void Ecrit_Qte_Lot(db::TableCursor &lots, double qte)
{
    lots.edit();
    lots.setField(QStringLiteral("TARTIS_QTE"), qte);
    lots.update();
}

} // namespace stock
