// The translation data base: the menu captions and the common messages in English
// (language 1), so that LANGUE=1 in the ini file shows the program in English.

#include "demo/demodata_modele.h"

#include "shell/schema_trad.h"

namespace demo::donnees {

namespace {

// French text as the program writes it, without its outer blanks, and its English.
const char *const traductions[][2] = {
    // Main menu.
    {"&Planification", "&Planning"},
    {"&Simulation / lancement (standard)", "&Simulation / launch (standard)"},
    {"Analyse des &charges", "&Load analysis"},
    {"&Suivi de production", "Production &follow-up"},
    {"Gestion des &OF (standard)", "Manufacturing &orders (standard)"},
    {"&Edition en série des OF (standard)", "&Batch printing of orders (standard)"},
    {"Edition des fiches &suiveuses (standard)", "&Route cards printing (standard)"},
    {"Liste à servir", "Picking list"},
    {"&Bilan de production", "Production &balance"},
    {"Situation par &article", "Status by &article"},
    {"Analyse des Gammes", "Routing analysis"},
    {"Historique des temps OF", "Order time history"},
    {"Ac&tualisation des consommations", "Consumption up&date"},
    {"Edition des en-&cours", "&Work in progress report"},
    {"&Tables", "&Tables"},
    {"Tables des &Sections", "&Sections"},
    {"Table des &Opérateurs", "&Operators"},
    {"&Calendrier", "&Calendar"},
    {"Processus Opératoires (&Gammes)", "Operating processes (&routings)"},
    {"Gestion des &paramètres généraux", "General &parameters"},
    {"&Utilitaires", "&Utilities"},
    {"&Sécurité", "&Security"},
    {"&Créateur de macros", "&Macro builder"},
    {"I&nformations", "I&nformation"},
    {"&Quitter", "&Quit"},
    // Log-in window.
    {"Profil utilisateur", "User profile"},
    {"Mot de passe", "Password"},
    {"Abandon", "Cancel"},
    {"Profil inconnu !!", "Unknown profile !!"},
    {"Accès refusé", "Access denied"},
    {"Identification incorrecte", "Wrong identification"},
    {"4 lettres majuscules pour le mot de passe !", "4 capital letters for the password !"},
    {"Lecture seule", "Read only"},
    // Common messages.
    {"Cette application est déjà ouverte !", "This application is already open !"},
    {"Enregistrez ou Annulez d'abord votre saisie.", "Save or cancel your entry first."},
    {"Base de données", "Database"},
    {"introuvable.", "not found."},
    {"La table", "The table"},
    {"de la base", "of the database"},
    {"est vide : les paramètres par défaut sont utilisés.", "is empty: the default parameters are used."},
    {"Champs absents de la table", "Fields missing from the table"},
    {"Les paramètres par défaut sont utilisés.", "The default parameters are used."},
    {"Ce programme est en version", "This program is version"},
    {"et la base de données en version", "and the database version"},
    {"Le module d'accès aux données", "The data access module"},
    {"n'a pas la bonne version", "does not have the right version"},
    {"Version attendue", "Expected version"},
    {"Version rencontrée", "Version found"},
    {"Le programme ne peut continuer sous peine d'endommager gravement vos données",
     "The program cannot go on without a serious risk of damaging your data"},
    {"La table TPATH est vide. Chemins d'accès non définis", "The table TPATH is empty. Access paths not defined"},
    {"Erreur interne. Description de l'application non reconnue (voir DBPATH.MDB).",
     "Internal error. Application description not recognised (see DBPATH.MDB)."},
    {"L'ouverture de la base BRUNELDA n'a pu se faire normalement", "The BRUNELDA database could not be opened"},
    {"La gestion du stock par lots est demandée,", "Stock management by lots is requested,"},
    {"mais la table des lots est inaccessible !", "but the lots table cannot be reached !"},
    // Routing editor.
    {"Saisir le code article", "Enter the article code"},
    {"Saisir l'indice variante", "Enter the routing index"},
    {"L'article", "The article"},
    {"vient d'être supprimé !!!", "has just been deleted !!!"},
    {"Un forfait ne peut comporter q'une seule ligne de main d'oeuvre", "A flat rate can hold only one labour line"},
    {"Confirmez la remise à blanc de la gamme", "Confirm the blanking of the routing"},
    {"Annulez ou enregistrez d'abord votre saisie", "Cancel or save your entry first"},
    {"Attention !! Ce n° d'opération est déjà utilisé.", "Warning !! This operation number is already used."},
    {"Le n° d'opération doit être compris entre 1 et 32767.", "The operation number must be between 1 and 32767."},
    {"Sous traitant inconnu au fichier fournisseurs", "Subcontractor not found in the supplier file"},
    {"Confirmez-vous la suppression?", "Do you confirm the deletion?"},
    {"Saisir la section de l'opération", "Enter the section of operation"},
    {"Erreur interne : La section", "Internal error: The section"},
    {"n'existe plus !", "no longer exists !"},
    {"Les temps ne peuvent pas être négatifs : opération", "Times cannot be negative: operation"},
    {"La gamme n'a pas été enregistrée :", "The routing was not saved:"},
    {"La gamme affichée est celle de l'article", "The routing shown is the one of article"},
    {", indice", ", index"},
    {": enregistrez-la ou annulez votre saisie avant de changer d'article.",
     ": save it or cancel your entry before changing the article."},
    {"La gamme de l'article", "The routing of article"},
    {"a été modifiée par un autre poste depuis que vous l'avez lue : votre saisie n'a pas été enregistrée.",
     "was changed by another workstation since you read it: your entry was not saved."},
    {"Recharger la gamme enregistrée (votre saisie sera perdue) ?", "Reload the stored routing (your entry will be lost) ?"},
    {"Saisie incorrecte.", "Incorrect entry."},
    {"Renumérotation impossible : les n° d'opération dépasseraient 32767.",
     "Renumbering impossible: the operation numbers would exceed 32767."},
    {"Confirmez la renumérotation des n° d'opération.", "Confirm the renumbering of the operation numbers."},
    {"Le nombre de n° d'opération disponible est insuffisant pour contenir",
     "There are not enough free operation numbers to hold"},
    {"les éléments de gamme de l'article <", "the routing lines of article <"},
    {"ligne(s)).", "line(s))."},
    {"Vous allez incorporer", "You are about to insert"},
    {"d'opérations devant la ligne courante.", "operations before the current line."},
    {"n'a pas de gamme.", "has no routing."},
    {"Aucune imprimante : la fiche de travaux est dans le fichier", "No printer: the work sheet is in the file"},
    {"La valeur entrée n'est pas numérique", "The value entered is not a number"},
    {"Pour une quantité fabriquée de", "For a manufactured quantity of"},
    {"Procédure calcul coût de revient main d'oeuvre :", "Labour cost price procedure:"},
    // Words of many windows.
    {"Oui", "Yes"},
    {"Non", "No"},
    {"Annuler", "Cancel"},
    {"Valider", "Confirm"},
    {"Enregistrer", "Save"},
    {"Supprimer", "Delete"},
    {"Imprimer", "Print"},
    {"Quitter", "Quit"},
    {"Fermer la fenêtre", "Close the window"},
    {"Gestion du calendrier", "Calendar management"},
    {"Liste des articles", "Article list"},
    {"Code article", "Article code"},
    {"Libellé", "Label"},
    {"Quantité", "Quantity"},
    {"Date", "Date"},
    {"Section", "Section"},
    {"Opérateur", "Operator"},
    {"Article", "Article"},
    {"Affaire", "Job"},
    {"Fournisseur", "Supplier"},
};

} // namespace

// Writes one TTRAD row per pair: the French text in T_VALEUR, the English in the column that
// schema::tradColumn names for language 1. Nothing here checks for repeats, so a French text
// entered twice in the array would give two rows; the same English may serve several, as "Cancel"
// does for "Abandon" and "Annuler". Several entries are pieces of a sentence completed at run
// time, such as "La gamme affichée est celle de l'article", ", indice" and ": enregistrez-la ou
// annulez votre saisie avant de changer d'article.": each is translated alone, so the English
// pieces must still read well in the French order.
void ecrireTraductions(Ecrivain &trad)
{
    // The loop takes its bounds from the array, so a new pair needs no other change. Both texts
    // are decoded as UTF-8 because of the accents. The ampersand marking a menu's shortcut letter
    // is part of the stored text: "&Quitter" gives "&Quit" and "Quitter" gives "Quit", in two
    // separate rows. Words that are the same in both languages, such as "Date" or "Section", get
    // their row like the others. The 1 must stay the language number that the ini file selects
    // with LANGUE=1, or the English would land in another language's column.
    for (const auto &[francais, anglais] : traductions)
        trad.ligne(QStringLiteral("TTRAD"), {"T_VALEUR", schema::tradColumn(1)},
                   {QString::fromUtf8(francais), QString::fromUtf8(anglais)});
}

} // namespace demo::donnees
