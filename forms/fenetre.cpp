/*
 * Plain functions behind the window template: the caption is built here, and the others each hand
 * the window over to one routine of the shell or users modules.
 */
#include "forms/fenetre.h"

#include "shell/ajuste_ecran.h"
#include "shell/procs_fenetres.h"
#include "users/init_acces_controles.h"

namespace forms {

QString Legende_Dossier(const QString &legende, const QString &nomDossier)
{
    return legende + QString(20, QLatin1Char(' ')) + nomDossier;
}

void Traduire_Fenetre(QWidget *fenetre, const shell::VueEtat &etat)
{
    // Folder and file name are joined with nothing between them, so the separator has to come with
    // one of the two settings.
    shell::Init_Form(fenetre, etat.Chemins.Chemin_Plan + etat.Chemins.Fichier_Plan);
}

short Droits_Fenetre(QWidget *fenetre, const shell::VueEtat &etat, const db::Database &base, const QString &cle)
{
    return users::Init_Acces_Controles(etat, base, fenetre, cle);
}

short Placer_Fenetre_Sous_Menu(QWidget *fenetre, short etatEcran)
{
    return shell::Ajuste_Ecran(fenetre, etatEcran);
}

void Centrer_Fenetre_Sous_Menu(QWidget *fenetre, const shell::EtatReglages &reglages, double diviseur)
{
    shell::Place_Sous_Menu(fenetre, reglages, diviseur);
}

void Centrer_Fenetre_Ecran(QWidget *fenetre, const QSize &taille)
{
    shell::Centre_Ecran(fenetre, taille);
}

} // namespace forms
