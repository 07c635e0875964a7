#pragma once
// Shared state set by the start-up and held for the whole run: data base handles, the
// folders and files of the family's data bases, the translation settings, the copies of
// the general parameters, the stock parameters and the shared stock cursors.

#include "platform/database.h"
#include "platform/tablecursor.h"
#include "shell/state.h"

#include <QList>
#include <QString>

namespace shell {

// ---- Application codes ---------------------------------------------------------------

// This program's own application code: the key of its row in TPATH.
inline short Code_Appli = 0;
// The codes whose data bases are looked up and opened, in this order: the program, the
// stock product, the common data base product, the purchasing product.
inline QList<short> Liste_Applis;

// ---- Folders and files (TPATH) ---------------------------------------------------------
// A folder is kept as this system reaches it (ending with "/"), so that a folder followed
// by a file name is always a usable path; empty means the product is absent.

inline QString Chemin_Plan;
inline QString Fichier_Plan;
inline QString Chemin_Stock;
inline QString Fichier_Stock;
inline QString Chemin_Commune;
inline QString Fichier_Commune;
inline QString Chemin_Achat;
inline QString Fichier_Achat;
inline QString Chemin_Trad;
inline QString Fichier_Trad;
// Last folder name of the program's own data folder, appended to window captions.
inline QString Nom_Dossier;

// ---- Data bases, held open for the run ----------------------------------------------

inline db::Database Base_Plan;
inline db::Database Base_Stock;
inline db::Database Base_Commune;
inline db::Database Base_Achat;
inline db::Database Base_Locale;

// ---- Family ini file ------------------------------------------------------------------

inline bool Mire_Active = true;  // the welcome window shows a picture
inline QString Mire_Plan;        // picture file of the welcome window; empty: built-in

// ---- Translation ------------------------------------------------------------------------

inline short Langue = 0;   // 0: no translation
inline short Charset = 0;  // character set given to translated windows; 0: not configured
inline QString Police;     // font name given to translated windows; empty: not configured

// ---- Window placement (twips) ---------------------------------------------------------

inline int Top_Fenetres = 0; // top edge of the windows under the menu bar
inline int Hauteur_Ref = 0;  // reference height by which windows centre themselves

// ---- Log-in -----------------------------------------------------------------------------

inline QString Profil_Courant;
inline bool Connexion_OK = false;

// ---- General parameters, copied at start (TPAR, TPARA, purchasing TPAR) -------------

inline QString Par_TitreSoc;
inline QString Par_LibUser1;
inline QString Par_LibUser2;
inline QString Par_LibUser3;
inline bool Par_ReservManu = false;
inline bool Par_SortieManu = false;
inline bool Par_EntreeAuPDR = false;
inline bool Par_ImprLibOpeAfs = false;
inline bool Par_ImprDetailOpeAfs = false;
inline bool Par_ImprInstrOF = false;
inline bool Par_ImprPieces = false;
inline bool Par_StkIn = false;
inline QString Par_LabArt1;
inline QString Par_LabArt2;
inline QString Par_ImputFou;

// ---- Stock parameters and shared stock cursors (opened by Ouvre_Stock) -------------
// Par_NbrDec is in shell/state.h.

inline bool Par_GestLots = false;
inline QString Par_LabImp1;
inline QString Par_LabImp2;
inline bool Multi_Site = false;
inline bool Multi_Empl = false;

inline db::TableCursor Table_TARTI;
inline db::TableCursor Table_TFAM;
inline db::TableCursor Table_TFAM_DETAIL;
inline db::TableCursor Table_TMVTS;
inline db::TableCursor Table_TARTIS; // open only when lots are managed

} // namespace shell
