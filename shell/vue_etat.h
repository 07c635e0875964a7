#pragma once
// What the run's state holds, and the read-only view of it that every window is handed
// when it is built: the paths, the open data bases, the settings of this post, the
// profile logged in and the general parameters. Only the start-up writes the state
// (shell/etat.h); the others read what they are handed.

#include "platform/database.h"

#include <QList>
#include <QString>

namespace shell {

// Application codes, and the folders and files of the family's data bases (TPATH).
// A folder is kept as this system reaches it (ending with "/"), so that a folder followed
// by a file name is always a usable path; empty means the product is absent.
struct EtatChemins {
    // This program's own application code: the key of its row in TPATH.
    short Code_Appli = 0;
    // The codes whose data bases are looked up and opened, in this order: the program,
    // the stock product, the common data base product, the purchasing product.
    QList<short> Liste_Applis;

    QString Chemin_Plan;
    QString Fichier_Plan;
    QString Chemin_Stock;
    QString Fichier_Stock;
    QString Chemin_Commune;
    QString Fichier_Commune;
    QString Chemin_Achat;
    QString Fichier_Achat;
    QString Chemin_Trad;
    QString Fichier_Trad;
    // Last folder name of the program's own data folder, appended to window captions.
    QString Nom_Dossier;
};

// The data bases held open for the run.
struct EtatBases {
    db::Database Base_Plan;
    db::Database Base_Stock;
    db::Database Base_Commune;
    db::Database Base_Achat;
    db::Database Base_Locale;
};

// The settings of this post: family ini file, translation, window placement.
struct EtatReglages {
    bool Mire_Active = true; // the welcome window shows a picture
    QString Mire_Plan;       // picture file of the welcome window; empty: built-in

    short Langue = 0;  // 0: no translation
    short Charset = 0; // character set given to translated windows; 0: not configured
    QString Police;    // font name given to translated windows; empty: not configured

    int Top_Fenetres = 0; // twips: top edge of the windows under the menu bar
    int Hauteur_Ref = 0;  // twips: reference height by which windows centre themselves
};

// The log-in.
struct EtatSession {
    QString Profil_Courant;
    bool Connexion_OK = false;
};

// The general parameters, copied at start (TPAR, TPARA, purchasing TPAR).
struct EtatParametres {
    QString Par_TitreSoc;
    QString Par_LibUser1;
    QString Par_LibUser2;
    QString Par_LibUser3;
    bool Par_ReservManu = false;
    bool Par_SortieManu = false;
    bool Par_EntreeAuPDR = false;
    bool Par_ImprLibOpeAfs = false;
    bool Par_ImprDetailOpeAfs = false;
    bool Par_ImprInstrOF = false;
    bool Par_ImprPieces = false;
    bool Par_StkIn = false;
    QString Par_LabArt1;
    QString Par_LabArt2;
    QString Par_ImputFou;
};

// The run's state as its readers see it. It refers to the state itself, so that it stays
// current when the start-up completes it (the log-in, the parameters read after it).
struct VueEtat {
    const EtatChemins &Chemins;
    const EtatBases &Bases;
    const EtatReglages &Reglages;
    const EtatSession &Session;
    const EtatParametres &Parametres;
};

} // namespace shell
