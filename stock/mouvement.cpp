/*
 * Writes, takes back and reads back the rows of TMVTS. Writing goes through a cursor the caller
 * owns: CREA_MVT runs Ecrit_Mouvement inside Appel_Stock, and Reprend_Mouvement finds its row by
 * the cursor's last modification, so it must run before the same cursor writes anything else. The
 * searches use SQL on the data base instead, and the lot search passes its references through
 * Texte_Ecrit, as the writing does, so that both sides compare alike.
 */
#include "stock/mouvement.h"
#include "stock/quantites.h"

#include "platform/sqlspelling.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/lots.h"

#include <algorithm>

namespace stock {

void Ecrit_Mouvement(db::TableCursor &mvts, const Mouvement &mvt)
{
    mvts.addNew();
    mvts.setField(QStringLiteral("TMVTS_CODART"), mvt.CodArt);
    mvts.setField(QStringLiteral("TMVTS_CODMVT"), mvt.CodMvt);
    mvts.setField(QStringLiteral("TMVTS_PU"), mvt.PU.toDouble());
    mvts.setField(QStringLiteral("TMVTS_DATE"), mvt.Date);
    mvts.setField(QStringLiteral("TMVTS_QTE"), Qte_Nette(mvt.Qte));
    mvts.setField(QStringLiteral("TMVTS_IMP1"), Texte_Ecrit(mvt.IMP1));
    mvts.setField(QStringLiteral("TMVTS_IMP2"), Texte_Ecrit(mvt.IMP2));
    mvts.setField(QStringLiteral("TMVTS_LOT"), int(mvt.Lot));
    mvts.setField(QStringLiteral("TMVTS_Nature"), Texte_Ecrit(mvt.Nature));
    // The test is on presence, not on content: a blank key that is present still goes through
    // Texte_Ecrit.
    for (const auto &[champ, valeur] : {std::pair{QStringLiteral("TMVTS_site1"), &mvt.Site1},
                                        {QStringLiteral("TMVTS_MAG1"), &mvt.Mag1},
                                        {QStringLiteral("TMVTS_Site2"), &mvt.Site2},
                                        {QStringLiteral("TMVTS_MAG2"), &mvt.Mag2}})
        if (*valeur)
            mvts.setField(champ, Texte_Ecrit(**valeur));
    mvts.update();
}

void Reprend_Mouvement(db::TableCursor &mvts)
{
    try {
        // remove() acts on the current row, so the cursor is first put on the one it added.
        mvts.setBookmark(mvts.lastModified());
        mvts.remove();
    } catch (const db::Error &e) {
        // A number up to General could pass for a rule's refusal, so it is replaced by
        // NotUpdatable; higher ones go on unchanged.
        if (e.number() > db::err::General)
            throw;
        throw db::Error(db::err::NotUpdatable,
                        shell::TRAD("Le mouvement de stock n'a pu être repris : ") + e.userMessage());
    }
}

void CREA_MVT(const Contexte &c, db::TableCursor &mvts, const QString &codArt, const QString &codMvt, double qte, num::Fixed4 pu,
              const QDate &date, const QString &imp1, const QString &imp2, qint16 lot, const QString &nature)
{
    const auto message = [](const db::Error &e) {
        return Message_Err(QStringLiteral("CREA_MVT"), e, shell::TRAD(" lors de la création du mouvement"))
             + QStringLiteral("\r\n") + shell::TRAD("Vous devrez refaire ce mouvement manuellement");
    };
    Appel_Stock(c, 1, message, [&] {
        // Checked inside the call, so that an unusable cursor fails it like a failed write.
        Exige_Curseur(mvts);
        // Filled by position: the order must stay that of Mouvement's fields, the four empty ones
        // being the sites and stores.
        Ecrit_Mouvement(mvts, {codArt, codMvt, qte, pu, date, imp1, imp2, lot, nature, {}, {}, {}, {}});
    });
}

QString Code_Site_Mag(const QString &allee, const QString &poste)
{
    // Made in place: one allocation per movement, not five.
    QString cle(6, QLatin1Char(' '));
    // "A" and "12" give "A  12 "; "ABCD" is cut to "ABC".
    std::copy_n(allee.cbegin(), std::min<qsizetype>(allee.size(), 3), cle.begin());
    std::copy_n(poste.cbegin(), std::min<qsizetype>(poste.size(), 3), cle.begin() + 3);
    return cle;
}

void Decode_Site_Mag(const QString &cle, QString &allee, QString &poste)
{
    // Counts on a key of six characters: in a shorter one the two halves would overlap.
    allee = cle.left(3).trimmed();
    poste = cle.right(3).trimmed();
}

std::optional<qint16> Lot_Entree_Anterieure(const db::Database &stock, const QString &codArt, const QString &imp1,
                                            const QString &imp2)
{
    // The first such entry in the order of addition.
    static const QString texte =
        QStringLiteral("SELECT TMVTS_LOT FROM TMVTS WHERE TMVTS_CODART = ? AND TMVTS_CODMVT = 'E' AND TMVTS_QTE > 0 "
                       "AND trim(coalesce(TMVTS_IMP1, '') || coalesce(TMVTS_IMP2, '')) <> '' "
                       "AND TMVTS_IMP1 = ? AND TMVTS_IMP2 = ? ORDER BY %1 LIMIT 1")
            .arg(db::sql::rowId());
    db::Query q = stock.query(texte, {codArt, Texte_Ecrit(imp1), Texte_Ecrit(imp2)});
    if (!q.next())
        return std::nullopt;
    // A row found with a Null lot throws here; it does not count as no entry.
    return Numero_Lot(q.value(0));
}

// For "1200" the bounds are "1200", "1200." and "1200-": "1200-3" is counted, "12001" is not. An
// exit of 5 at 2.00 and a return of -1 at 2.00 give 8; no movement gives 0.
double Valeur_Sorties_OF(const db::Database &stock, const QString &numOF)
{
    // One range of the references' index: the number alone, and the number and "-"
    // followed by anything; what lies between (a blank after the number ...) is left out.
    return stock
        .scalar(QStringLiteral("SELECT COALESCE(SUM(TMVTS_QTE * TMVTS_PU), 0) FROM TMVTS "
                               "WHERE TMVTS_IMP1 >= ?1 AND TMVTS_IMP1 < ?2 "
                               "AND (TMVTS_IMP1 = ?1 OR TMVTS_IMP1 >= ?3) AND %1 = 'S'")
                    .arg(db::sql::offIndex(QStringLiteral("TMVTS_CODMVT"))),
                {numOF, numOF + u'.', numOF + u'-'})
        .toDouble();
}

} // namespace stock
