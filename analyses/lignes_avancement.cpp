/*
 * Lays out the rows of TMP_CAL as grid lines in a single forward walk: an outer loop per order, an
 * inner one per section block, both moving the same index. The last line of the grid is the one
 * being filled, and a new blank one is appended as soon as it is done. Rows of one order, and of
 * one section within it, must therefore follow each other in the input.
 */
#include "analyses/lignes_avancement.h"

#include "shell/valeurs.h"

#include <cmath>

namespace analyses {

namespace {

QString texteDate(const db::Value &jour)
{
    return jour.isNull() ? QString() : jour.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString Texte_Duree(double heures)
{
    // Rounded, not cut: 20 minutes are stored as 0.3333 h, which a cut shows as 0h19.
    const qint64 minutes = std::llround(std::abs(heures) * 60);
    // The sign depends on the rounded minutes: -1.5 gives "-1h30", but -0.001 rounds to zero and
    // gives "0h00" without a minus.
    const QString signe = heures < 0 && minutes > 0 ? QStringLiteral("-") : QString();
    return signe + QString::number(minutes / 60) + u'h' + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<LigneAvancement> Lignes_Avancement(const QList<LigneCal> &lignes)
{
    if (lignes.isEmpty())
        return {};
    QList<LigneAvancement> grille(1);
    qsizetype i = 0;
    while (i < lignes.size()) {
        const LigneCal &tete = lignes[i];
        // The previous order left a blank line at the end; this second one takes the heading, so
        // the first stays as the separator.
        if (grille.size() > 1)
            grille.append(LigneAvancement{});
        LigneAvancement &entete = grille.last();
        entete.entete = true;
        entete.colonnes[1] = tete.imput;
        entete.colonnes[3] = QStringLiteral("Début le ") + texteDate(tete.debPrev);
        entete.colonnes[4] = QStringLiteral("Fin le ") + texteDate(tete.finPrev);
        entete.colonnes[5] = QStringLiteral("OF : ") + tete.affof;
        entete.colonnes[9] = shell::Texte_Nombre(tete.ofQte);
        grille.append(LigneAvancement{});
        const auto memeOrdre = [&](qsizetype j) { return j < lignes.size() && lignes[j].affof == tete.affof; };
        while (memeOrdre(i)) {
            // A row of sequence 0 found where a block would start gets no line of its own, though
            // as the order's first row it still supplies the heading.
            if (lignes[i].numseq == 0) {
                ++i;
                continue;
            }
            const LigneCal &bloc = lignes[i];
            LigneAvancement &premiere = grille.last();
            premiere.colonnes[2] = bloc.numope == 0 ? QStringLiteral(" - ") : QString::number(bloc.numope);
            premiere.colonnes[3] = bloc.libope;
            premiere.colonnes[5] = bloc.codsec;
            do {
                const LigneCal &l = lignes[i];
                if (l.duree != 0) {
                    // Taken again for each row, since appending may move the lines and leave an
                    // older reference dangling. A row without duration keeps its line, with
                    // columns 6 to 9 blank.
                    LigneAvancement &courante = grille.last();
                    courante.colonnes[6] = texteDate(l.date);
                    courante.colonnes[7] = l.codope;
                    courante.colonnes[8] = Texte_Duree(l.duree);
                    if (l.qte.toDouble() != 0)
                        courante.colonnes[9] = shell::Texte_Nombre(l.qte.toDouble());
                }
                grille.append(LigneAvancement{});
                ++i;
            } while (memeOrdre(i) && db::Database::compareText(lignes[i].codsec, bloc.codsec) == 0);
        }
    }
    return grille;
}

} // namespace analyses
