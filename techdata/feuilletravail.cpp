/*
 * Turns the rows of a routing into fixed-width text lines and prints them. Lignes_Feuille_Travail
 * does the layout and looks up the section labels, without touching a printer.
 * Imprime_Feuille_Travail chooses the target and hands the finished lines to Imprime_Lignes, which
 * draws them page by page. Columns line up only through character counts, so the widths in the
 * headings and rows and the fixed-pitch font depend on each other.
 */
#include "techdata/feuilletravail.h"

#include "platform/printtarget.h"
#include "techdata/gamme.h"
#include "techdata/section.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace techdata {

namespace {

// Right-aligned in the width; a longer text keeps its last characters.
QString aDroite(const QString &texte, int largeur)
{
    return texte.size() > largeur ? texte.right(largeur) : texte.rightJustified(largeur, QLatin1Char(' '));
}

// Padded with blanks or cut to the width.
QString aGauche(const QString &texte, int largeur)
{
    return texte.leftJustified(largeur, QLatin1Char(' '), true);
}

// At least one digit before the system's decimal separator, exactly the decimals given.
QString decimal(const QString &cellule, int decimales)
{
    const double v = Valeur_Cellule(cellule);
    // The number is formatted with a dot and no thousands separator, then the dot is swapped: 1.5
    // with four decimals gives "1,5000" on a French system.
    return QString::number(v, 'f', decimales).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString numero(const QString &cellule)
{
    const double v = Valeur_Cellule(cellule);
    // Whole values print without decimals, 10 as "10" and 10.5 as "10,5". The bound keeps the
    // conversion to qint64 within range.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

QList<LigneFeuille> Lignes_Feuille_Travail(const db::Database &plan, const QString &article,
                                           const QString &libelle, const QString &indice,
                                           const QList<LigneOperation> &lignes, const QDate &date)
{
    QList<LigneFeuille> feuille;
    // The French short date, as every date of the program shows, whatever the locale.
    feuille << LigneFeuille{QStringLiteral("  Date ") + date.toString(QStringLiteral("dd/MM/yyyy"))}
            << LigneFeuille{} << LigneFeuille{}
            << LigneFeuille{QStringLiteral("LISTE DES ELEMENTS DE GAMME"), true, true} << LigneFeuille{}
            << LigneFeuille{} << LigneFeuille{QStringLiteral("ARTICLE : ") + article + QStringLiteral(" - ") + libelle, true}
            << LigneFeuille{QStringLiteral("INDICE  : ") + indice, true} << LigneFeuille{};
    // The widths match those of the rows: the seven characters of the first title plus the joining
    // blank cover the six digits and two blanks that start a row.
    const QStringList titres = {QStringLiteral("N° opé."), aGauche(QStringLiteral("Section"), 27),
                                aGauche(QStringLiteral("Libellé opération"), 30),
                                aDroite(QStringLiteral("Tmps prépa."), 15), aDroite(QStringLiteral("Tmps unit."), 15),
                                QStringLiteral("Cycle"), QStringLiteral("Commentaires ")};
    feuille << LigneFeuille{titres.join(QLatin1Char(' ')), true, true} << LigneFeuille{QStringLiteral(" ")};

    for (const LigneOperation &l : lignes) {
        if (l.numOpe.trimmed().isEmpty())
            break;
        const QString code = l.codSec.trimmed();
        const std::optional<Section> s = Cherche_Section(plan, code);
        // An unknown section still gets its line. Its replacement text is 20 characters long like
        // a label, so a three-character code gives 3 + 1 + 20 = 24, padded to 27.
        const QString section = code + QLatin1Char('-') +
                                (s ? aGauche(s->libelle, 20) : QStringLiteral("?? section inconnue "));
        // The note comes last because it is neither cut nor padded.
        feuille << LigneFeuille{aDroite(numero(l.numOpe), 6) + QStringLiteral("  ") + aGauche(section, 27) +
                                QLatin1Char(' ') + aGauche(l.libOpe.trimmed(), 30) + QLatin1Char(' ') +
                                aDroite(decimal(l.tmpPrep, 4), 15) + QLatin1Char(' ') +
                                aDroite(decimal(l.tmpPie, 4), 15) + QLatin1Char(' ') +
                                aDroite(decimal(l.dureeCycle, 2), 6) + QLatin1Char(' ') + l.note};
    }
    return feuille;
}

void Imprime_Lignes(const QList<LigneFeuille> &lignes, QPrinter &printer)
{
    // Set before painting begins, so that the first page and the page size read below are already
    // landscape.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("Impression impossible : l'imprimante ne répond pas.");
    QFont police(QStringLiteral("Courier New"), 10);
    // If the named font is not installed, the hint steers the choice to another typewriter font,
    // which the columns need.
    police.setStyleHint(QFont::TypeWriter);
    police.setFixedPitch(true);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = 0;
    for (const LigneFeuille &l : lignes) {
        QFont f = police;
        f.setBold(l.gras);
        f.setUnderline(l.souligne);
        p.setFont(f);
        // Measured for the printer and not the screen, so that heights are in the same pixels as
        // the page.
        const QFontMetrics m(f, &printer);
        // With a page of 1000 and lines of 60, sixteen lines end at 960; the seventeenth would
        // reach 1020 and opens a new page.
        if (y + m.height() > page.height()) {
            if (!printer.newPage())
                throw std::runtime_error("Impression impossible : la page suivante n'a pu être commencée.");
            y = 0;
        }
        // drawText takes the baseline, hence the ascent added to the top of the line.
        p.drawText(0, y + m.ascent(), l.texte);
        y += m.height();
    }
    // Ended explicitly because the painter's destructor could not report a failure.
    if (!p.end())
        throw std::runtime_error("Impression impossible : le document n'a pu être terminé.");
}

QString Imprime_Feuille_Travail(const QList<LigneFeuille> &lignes, const QString &article)
{
    QString nom = QStringLiteral("FICHE_TRAVAUX");
    // Characters unfit for the name become underscores: article "AB/12 3" proposes
    // FICHE_TRAVAUX_AB_12_3.pdf.
    if (!article.trimmed().isEmpty())
        nom += u'_' + QString(article.trimmed()).replace(QRegularExpression(QStringLiteral("[^\\w-]")), QStringLiteral("_"));
    QPrinter printer(QPrinter::HighResolution);
    const ui::PrintTarget cible = ui::choosePrinter(printer, false, nom + QStringLiteral(".pdf"));
    if (cible == ui::PrintTarget::Cancelled)
        return {};
    if (cible == ui::PrintTarget::Printer) {
        Imprime_Lignes(lignes, printer);
        return {};
    }
    const QString fichier = printer.outputFileName();
    try {
        Imprime_Lignes(lignes, printer);
    } catch (...) {
        // The painter inside Imprime_Lignes is already destroyed at this point, so the file is no
        // longer being written when it is removed.
        QFile::remove(fichier);
        throw;
    }
    return fichier;
}

} // namespace techdata
