#include "shell/demarrage.h"

#include "platform/prompts.h"
#include "shell/arret.h"
#include "shell/fichier_ini.h"
#include "shell/ouverture_bases.h"
#include "shell/init_params_tpar.h"
#include "shell/index_plan.h"
#include "shell/patch_structure.h"
#include "shell/patch_vues.h"
#include "shell/chemins.h"
#include "shell/schema_locale.h"
#include "shell/schema_plan.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "shell/version.h"

namespace shell {

namespace {

void showProcedureError(const QString &procedure, const db::Error &e)
{
    ui::msg(QStringLiteral("Procedure ") + procedure + QStringLiteral("  Err. ") + QString::number(e.number())
            + QStringLiteral(" : ") + e.userMessage());
}

// What the subsystems above hand in to be put back at the end of a run.
QList<void (*)()> &remisesFin()
{
    static QList<void (*)()> remises;
    return remises;
}

} // namespace

bool Connexion_Par_Defaut(const db::Database &)
{
    Session.Profil_Courant = QStringLiteral("*");
    Session.Connexion_OK = true;
    return true;
}

QString Titre_Menu(const QString &caption, int major, int minor, int revision, const QString &dossier)
{
    const QString twoDigits = (QStringLiteral("0") + QString::number(revision)).right(2);
    return caption + QStringLiteral("   V") + QString::number(major) + u'.' + QString::number(minor) + u'.' + twoDigits
           + QString(26, u' ') + dossier;
}

QString Titre_Menu(const QString &caption)
{
    return Titre_Menu(caption, Version_Majeure, Version_Mineure, Version_Revision, Chemins.Nom_Dossier);
}

void Index_Tables_Travail()
{
    // A work base copied from its model has them already.
    const QHash<QString, QStringList> presents = Bases.Base_Locale.indexNames();
    QList<schema::IndexTravail> indexes;
    for (const schema::IndexTravail &w : schema::workTableIndexesAtStart())
        if (!presents.value(w.table.toUpper()).contains(w.index.name, Qt::CaseInsensitive))
            indexes << w;
    if (indexes.isEmpty())
        return;

    // One write for all of them. A work table that cannot be indexed only slows the
    // window that seeks it: say so once the write is over, and go on with the others.
    QList<std::pair<QString, db::Error>> echecs;
    {
        db::Transaction work(Bases.Base_Locale);
        for (const schema::IndexTravail &w : indexes) {
            try {
                Bases.Base_Locale.createIndex(w.table, w.index);
            } catch (const db::Error &e) {
                echecs.append({w.table, e});
            }
        }
        work.commit();
    }
    for (const auto &[table, e] : std::as_const(echecs))
        showProcedureError(QStringLiteral("Index_Tables_Travail (") + table + QStringLiteral(")"), e);
}

bool Demarrage(const Etapes_Demarrage &etapes)
{
    try {
        Init_Params_Locaux();
        if (etapes.geometrie)
            Reglages.Top_Fenetres = etapes.geometrie();

        Chemins.Code_Appli = 3;
        Chemins.Liste_Applis = {3, 1, 2, 5};

        Init_Path();
        if (!Ouverture_Bases(etapes.modules ? *etapes.modules : Modules_Installes()))
            return false;

        // A stock row with an empty folder keeps its file name but is no stock data base
        // either: without one the program cannot work.
        if (Chemins.Chemin_Stock.isEmpty() || Chemins.Fichier_Stock.isEmpty()) {
            ui::msg(TRAD("VESTRAMO ne peut pas fonctionner sans BRUNELDA"));
            return false;
        }
        if (etapes.ouvreStock)
            etapes.ouvreStock();

        Index_Tables_Travail();

        if (!etapes.controleMdp || !etapes.controleMdp(Bases.Base_Plan))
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
            if (const std::optional<int> hauteur = etapes.accueil())
                Reglages.Hauteur_Ref = *hauteur;

        // Built once for the patches that compare the file with them.
        const QList<db::TableDef> declarees = schema::planTables();
        QList<db::FieldInfo> htmps; // the template's fields, read once for two patches
        try {
            htmps = Patch_Largeurs(Bases.Base_Plan, Bases.Base_Locale, declarees);
        } catch (const db::Error &e) {
            // The positions stay as narrow as they were: a longer one is refused when written.
            showProcedureError(QStringLiteral("Patch_Largeurs"), e);
        }

        try {
            Patch_Types(Bases.Base_Plan);
        } catch (const db::Error &e) {
            // The component delays stay whole days until the next start.
            showProcedureError(QStringLiteral("Patch_Types"), e);
        }

        // saved queries of the prints
        try {
            Patch_Vues(Bases.Base_Plan);
        } catch (const db::Error &e) {
            // The travellers cannot print until the next start creates their query.
            showProcedureError(QStringLiteral("Patch_Vues"), e);
        }

        try {
            Index_Plan(Bases.Base_Plan, declarees);
        } catch (const db::Error &e) {
            // Without them the closings read the lots and hours more slowly, nothing more.
            showProcedureError(QStringLiteral("Index_Plan"), e);
        }

        try {
            if (Patch_Structure(Bases.Base_Plan, htmps))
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
    for (void (*remise)() : remisesFin())
        remise();
    Liberer_Base_Locale();
    Ferme_Trad();
    Bases = EtatBases();
    Chemins = EtatChemins();
    Reglages = EtatReglages();
    Session = EtatSession();
    Parametres = EtatParametres();
}

void Inscrire_Fin_Execution(void (*remise)())
{
    if (!remisesFin().contains(remise))
        remisesFin().append(remise);
}

} // namespace shell
