#include "editions/edition_serie.h"

#include "platform/prompts.h"
#include "shell/traduction.h"
#include "stock/article_edition.h"

#include <optional>

namespace editions {

using shell::TRAD;

namespace {

// What the unit of work leaves to tell once it has ended.
struct Bilan_Serie {
    bool vide = false;
    QStringList disparus; // articles no longer in the stock, an entry per order
    QString etape;        // the prefix of a failure's message, by the step that runs
};

void Serie_Dans_Unite(const Bases_Edition &bases, const shell::EtatParametres &parametres,
                      const orders::Requete_Edition_OF &requete, short mode, Bilan_Serie &bilan)
{
    db::Transaction travail(bases.locale);
    Vide_Tables_OF(bases.locale);
    const QList<orders::OF_Selectionne> ordres = orders::Lit_Selection_Edition(bases.plan, requete);
    bilan.vide = ordres.isEmpty();
    Lectures_Edition lectures(bases, parametres);
    qint32 rang = 0;
    for (const orders::OF_Selectionne &of : ordres) {
        if (mode != 0 && of.edite)
            continue; // printed already: no number used
        const std::optional<bool> nonEdite = stock::Article_Non_Edit_OF(bases.stock, of.codArt);
        if (!nonEdite) {
            bilan.disparus << of.codArt;
        } else if (!*nonEdite) {
            bilan.etape = QStringLiteral("Prepa_TMP: ");
            Prepa_TMP(bases, lectures, of.numOF, rang);
            bilan.etape.clear();
        }
        ++rang;
    }
    travail.commit();
}

} // namespace

Fin_Serie Prepare_Serie_OF(const Bases_Edition &bases, const shell::EtatParametres &parametres,
                           const orders::Requete_Edition_OF &requete, short mode)
{
    Bilan_Serie bilan;
    std::optional<QString> echec;
    try {
        Serie_Dans_Unite(bases, parametres, requete, mode, bilan);
    } catch (const db::Error &e) {
        echec = bilan.etape + e.userMessage();
    }
    // Told once the unit of work has ended.
    if (echec) {
        ui::msg(*echec);
        return Fin_Serie::Echec;
    }
    if (bilan.vide) {
        ui::prompts().message(TRAD(QStringLiteral("Sélection vide...")), ui::Buttons::Ok);
        return Fin_Serie::Vide;
    }
    for (const QString &code : std::as_const(bilan.disparus))
        ui::prompts().message(TRAD(QStringLiteral("L'article ")) + code + TRAD(QStringLiteral(" n'existe plus !")),
                              ui::Buttons::Ok);
    return Fin_Serie::Preparee;
}

bool Marque_Serie_OF(const Bases_Edition &bases)
{
    try {
        orders::Marque_OF_Edites(bases.plan, bases.locale.table(QStringLiteral("TMP_IMPOFT")));
        return true;
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return false;
    }
}

} // namespace editions
