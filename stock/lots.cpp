#include "stock/lots.h"

#include "platform/database.h"
#include "platform/runerror.h"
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
    lots.moveFirst();
    if (lots.eof())
        return 0;
    lots.seek(QStringLiteral(">="), {codArt, int(Lot_Plafond)});
    if (lots.noMatch()) {
        lots.moveLast();
    } else {
        lots.movePrevious();
        if (lots.bof())
            lots.moveFirst();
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
    Appel_Stock(c, 1, message, [&] {
        db::TableCursor lots = Curseurs_Contexte(c).Lots;
        Exige_Curseur(lots);
        // On the article's last lot, which stays whatever it holds.
        lots.seek(QStringLiteral(">"), {codArt, int(Lot_Plafond)});
        if (lots.noMatch())
            lots.moveLast();
        else
            lots.movePrevious();
        if (lots.bof() || lots.eof())
            return;
        lots.movePrevious();
        if (lots.bof() || !lotDeLArticle(lots, codArt))
            return;
        while (!lots.bof()) {
            if (!lotDeLArticle(lots, codArt))
                return;
            const db::Value qte = lots.field(QStringLiteral("TARTIS_QTE"));
            if (!qte.isNull() && qte.toDouble() == 0)
                lots.remove();
            lots.movePrevious();
        }
    });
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
