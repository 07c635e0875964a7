/*
 * Brings the program up in one fixed sequence and puts the shared state back at the end. Demarrage
 * fills the globals step by step, runs the caller's own steps from Etapes_Demarrage between them,
 * and returns false when a step refuses or fails. The order matters: the work tables are indexed
 * and the parameters read only after Ouverture_Bases has succeeded. Demarrage itself undoes
 * nothing when it stops halfway; Fin_Execution resets data bases, cursors and settings.
 */
#include "shell/startup.h"

#include "platform/prompts.h"
#include "shell/arret.h"
#include "shell/inifile.h"
#include "shell/opening.h"
#include "shell/params.h"
#include "shell/patch.h"
#include "shell/paths.h"
#include "shell/schema_local.h"
#include "shell/startstate.h"
#include "shell/translation.h"
#include "shell/version.h"

#include <algorithm>

namespace shell {

namespace {

void showProcedureError(const QString &procedure, const db::Error &e)
{
    ui::msg(QStringLiteral("Procedure ") + procedure + QStringLiteral("  Err. ") + QString::number(e.number())
            + QStringLiteral(" : ") + e.description());
}

} // namespace

// Accepts at once, whatever data base is handed in. It takes the argument and gives the kind of
// answer that Demarrage expects from its controleMdp step.
bool Connexion_Par_Defaut(const db::Database &)
{
    Profil_Courant = QStringLiteral("*");
    Connexion_OK = true;
    return true;
}

QString Titre_Menu(const QString &caption, int major, int minor, int revision, const QString &dossier)
{
    // Pads to two digits, then keeps the last two: 7 gives "07", 12 goes through "012" to "12",
    // and 123 would show as "23".
    const QString twoDigits = (QStringLiteral("0") + QString::number(revision)).right(2);
    return caption + QStringLiteral("   V") + QString::number(major) + u'.' + QString::number(minor) + u'.' + twoDigits
           + QString(26, u' ') + dossier;
}

QString Titre_Menu(const QString &caption)
{
    return Titre_Menu(caption, Version_Majeure, Version_Mineure, Version_Revision, Nom_Dossier);
}

void Index_Tables_Travail()
{
    // In this order; the index of TMP_TRAD is the translation's business.
    const QStringList order = {QStringLiteral("TMP_CAL"), QStringLiteral("TMP_CHA"), QStringLiteral("TMP_IMPOFT"),
                               QStringLiteral("TMP_KIT")};
    QList<schema::WorkIndex> indexes;
    for (const schema::WorkIndex &w : schema::workTableIndexes())
        if (order.contains(w.table))
            indexes << w;
    // Sorts by the table's place in the list above. The sort is stable, so several indexes of one
    // table keep the order in which workTableIndexes gives them.
    std::stable_sort(indexes.begin(), indexes.end(), [&](const schema::WorkIndex &a, const schema::WorkIndex &b) {
        return order.indexOf(a.table) < order.indexOf(b.table);
    });

    // One write for all of them. A work table that cannot be indexed only slows the
    // window that seeks it: say so and go on with the others.
    db::Transaction work(Base_Locale);
    for (const schema::WorkIndex &w : indexes) {
        // Caught inside the loop, a failure costs one index and the commit is still reached. An
        // error of the transaction itself passes through to the last handler of Demarrage.
        try {
            Base_Locale.createIndex(w.table, w.index);
        } catch (const db::Error &e) {
            showProcedureError(QStringLiteral("Index_Tables_Travail (") + w.table + QStringLiteral(")"), e);
        }
    }
    work.commit();
}

bool Demarrage(const Etapes_Demarrage &etapes)
{
    try {
        Init_Params_Locaux();
        if (etapes.geometrie)
            etapes.geometrie();

        Code_Appli = 3;
        Liste_Applis = {3, 1, 2, 5};

        Init_Path();
        // Modules given by the caller replace the installed ones; Modules_Installes is asked only
        // when none are given.
        if (!Ouverture_Bases(etapes.modules ? *etapes.modules : Modules_Installes()))
            return false;

        // A stock row with an empty folder keeps its file name but is no stock data base
        // either: without one the program cannot work.
        if (Chemin_Stock.isEmpty() || Fichier_Stock.isEmpty()) {
            ui::msg(TRAD("VESTRAMO ne peut pas fonctionner sans BRUNELDA"));
            return false;
        }
        if (etapes.ouvreStock)
            etapes.ouvreStock();

        Index_Tables_Travail();

        // Unlike the other steps handed in, this one is required: without a controleMdp the start
        // is refused, just as when it answers false.
        if (!etapes.controleMdp || !etapes.controleMdp(Base_Plan))
            return false;

        try {
            Init_Params_TPAR();
        } catch (const db::Error &e) {
            // The version could not be checked: going on could damage the data.
            showProcedureError(QStringLiteral("Init_Params_TPAR"), e);
            return false;
        }

        if (etapes.traduireMenu)
            etapes.traduireMenu();
        if (etapes.titre)
            etapes.titre();
        if (etapes.accueil)
            etapes.accueil();

        try {
            // A true result ends the start with no message from here, whereas an error is shown
            // and the start goes on.
            if (Patch_Structure())
                return false;
        } catch (const db::Error &e) {
            // The template stays as it is; only the time history misses the columns.
            showProcedureError(QStringLiteral("Patch_Structure"), e);
        }
        return true;
    } catch (const ArretProgramme &) {
        return false;
    } catch (const db::Error &e) {
        showProcedureError(QStringLiteral("Demarrage"), e); // a failure no step expected: stop
        return false;
    }
}

void Fin_Execution()
{
    // Cursors are replaced before the data bases, so that none is left on a data base already
    // dropped.
    for (db::TableCursor *cursor : {&Table_TARTI, &Table_TFAM, &Table_TFAM_DETAIL, &Table_TMVTS, &Table_TARTIS})
        *cursor = db::TableCursor();
    for (db::Database *base : {&Base_Plan, &Base_Stock, &Base_Commune, &Base_Achat})
        *base = db::Database();
    // Called while Base_Locale still holds its data base; the handle is emptied only afterwards.
    Liberer_Base_Locale();
    Base_Locale = db::Database();

    Code_Appli = 0;
    Liste_Applis.clear();
    for (QString *text : {&Chemin_Plan, &Fichier_Plan, &Chemin_Stock, &Fichier_Stock, &Chemin_Commune,
                          &Fichier_Commune, &Chemin_Achat, &Fichier_Achat, &Chemin_Trad, &Fichier_Trad,
                          &Nom_Dossier, &Mire_Plan, &Police, &Profil_Courant, &Par_TitreSoc, &Par_LibUser1,
                          &Par_LibUser2, &Par_LibUser3, &Par_LabArt1, &Par_LabArt2, &Par_ImputFou, &Par_LabImp1,
                          &Par_LabImp2})
        text->clear();
    for (bool *flag : {&Connexion_OK, &Par_ReservManu, &Par_SortieManu, &Par_EntreeAuPDR, &Par_ImprLibOpeAfs,
                       &Par_ImprDetailOpeAfs, &Par_ImprInstrOF, &Par_ImprPieces, &Par_StkIn, &Par_GestLots,
                       &Multi_Site, &Multi_Empl})
        *flag = false;
    // Not everything goes back to false or zero: this flag returns to true, and Par_NbrDec below
    // to 3, the value it is declared with.
    Mire_Active = true;
    Langue = 0;
    Charset = 0;
    Top_Fenetres = 0;
    Hauteur_Ref = 0;
    Par_NbrDec = 3;
}

} // namespace shell
