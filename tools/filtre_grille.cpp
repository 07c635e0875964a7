/*
 * Selects, searches, sorts or restores a bound list from its active column. Filtre_Grille keeps
 * the first query in the list's tag, splits the query in force into its parts, and has one of the
 * Source_ functions build the next one, which recharge gives to the list. Because it starts from
 * the query in force, a sort keeps an earlier selection, whereas a new selection replaces it. The
 * active column is put back at the end.
 */
#include "tools/filtre_grille.h"

#include "platform/dberror.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "tools/decoupe_sql.h"
#include "tools/fenetre_outil.h"
#include "tools/recherche.h"

namespace tools {

namespace {

// Draws the list once: off while its rows are emptied and read again, on once the active
// cell is back, also when the data base refused the query.
class SansDessin {
public:
    explicit SansDessin(grid::GridView *liste) : m_liste(liste) { m_liste->setRedraw(false); }
    ~SansDessin() { m_liste->setRedraw(true); }
    // Not copyable: the end of a copy would turn drawing on too early.
    SansDessin(const SansDessin &) = delete;
    SansDessin &operator=(const SansDessin &) = delete;

private:
    grid::GridView *m_liste;
};

// A query the data base refuses leaves the list with its own, drawn while the user is told.
void recharge(grid::GridView *liste, const QString &source)
{
    const ui::BusyPointer sablier;
    try {
        liste->setRecordSource(source);
    } catch (const db::Error &e) {
        // The caller's SansDessin still holds drawing off here, and the message would otherwise
        // stand over an undrawn list.
        liste->setRedraw(true);
        ui::msg(e.userMessage(), ui::Icon::Warning);
    }
}

// The caller's text ends with an open bracket closed here, as in "Critère de sélection (Nom) : ".
// A cancelled prompt gives the same empty text as an empty answer.
QString demande(const QString &debut, const QString &titre)
{
    return ui::prompts().input(shell::TRAD(debut) + titre + QStringLiteral(") : ")).value_or(QString());
}

void cherche(grid::GridView *liste, const QString &champ, int col, const QString &texte)
{
    CritereRecherche critere;
    critere.mode = ModeRecherche::NImporteOu;
    critere.texte = texte;
    const grid::RecordSource *source = liste->grid()->source();
    if (!source)
        return;
    const ui::BusyPointer sablier;
    try {
        // A result of 0 means no row was found, and the active cell does not move.
        if (const qint64 ligne = Cherche_Ligne(*source, champ, critere, 0))
            Montre_Ligne(liste, col, ligne);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Warning);
    }
}

} // namespace

QString Tag_Bouton_Filtre(int action)
{
    switch (action) {
    case 0:
        return QStringLiteral("Sélection de lignes de la liste");
    case 1:
        return QStringLiteral("Recherche dans la liste");
    case 2:
        return QStringLiteral("Classement de la liste");
    case 3:
        return QStringLiteral("Restauration de la liste initiale");
    default:
        return {};
    }
}

QString Source_Selection_Filtre(const QString &select, const QString &champ, const QString &valeur,
                                const QString &orderBy)
{
    // The length is taken before the apostrophes are doubled, since the data base compares the
    // real text: "L'A" gives Left(champ, 3) = 'L''A'.
    const QString condition = QStringLiteral("Left(") + champ + QStringLiteral(", ") + QString::number(valeur.size())
                              + QStringLiteral(") = '") + shell::Quote_SQL(valeur) + QLatin1Char('\'');
    return select + QStringLiteral(" Where ") + condition + QStringLiteral(" Order by ") + orderBy;
}

QString Source_Classement_Filtre(const QString &select, const QString &where, const QString &champ)
{
    return select + (where.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" Where ") + where)
           + QStringLiteral(" Order by ") + champ;
}

void Filtre_Grille(grid::GridView *liste, int action)
{
    const QString courante = liste->recordSource();
    // Written while the tag is empty, so later filters do not overwrite the first query.
    if (liste->property(shell::Propriete_Tag).toString().isEmpty())
        liste->setProperty(shell::Propriete_Tag, courante);
    const QString tag = liste->property(shell::Propriete_Tag).toString();

    // With no active column the first one serves.
    const int col = qMax(liste->activeCol(), 1);
    const QString champ = liste->column(col).field;
    const QString titre = liste->column(col).header;
    if (champ.isEmpty()) {
        // A column of the program's own, with no field to select or sort on.
        ui::prompts().beep();
        ui::msg(shell::TRAD(QStringLiteral("Opération impossible sur cette colonne.")));
        return;
    }
    QString select, where, orderBy;
    Decoupe_SQL(courante, select, where, orderBy);

    // Filled after the prompt, so the list is still drawn while the user types, and released on
    // return, once the active cell is back.
    std::optional<SansDessin> sansDessin;
    switch (action) {
    case 0: {
        const QString valeur = demande(QStringLiteral("Critère de sélection ("), titre).trimmed();
        sansDessin.emplace(liste);
        recharge(liste, Source_Selection_Filtre(select, champ, valeur, orderBy));
        break;
    }
    case 1:
        cherche(liste, champ, col, demande(QStringLiteral("Expression à rechercher ("), titre));
        break;
    case 2:
        sansDessin.emplace(liste);
        recharge(liste, Source_Classement_Filtre(select, where, champ));
        break;
    case 3:
        // A list already on its first query is not read again.
        if (tag != courante) {
            sansDessin.emplace(liste);
            recharge(liste, tag);
        }
        break;
    default:
        break;
    }
    // Read after the action, so a row found by the search stays active; an empty list gets no
    // active cell.
    const int ligne = liste->activeRow();
    if (liste->grid()->rowCount() > 0)
        liste->setActiveCell(col, qMax(ligne, 1));
}

} // namespace tools
