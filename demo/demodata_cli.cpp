/*
 * Turns the command-line arguments into settings, then builds a demo family with them. Parsing
 * comes first and stops at the first bad argument, before the disk is looked at. The target folder
 * is then checked for an existing family, and the new one is written under the path
 * miseEnPlace.dossier() gives. placer() runs last, once the databases, profiles and models are
 * written.
 */
#include "demo/demodata_cli.h"

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "demo/mise_en_place.h"
#include "demo/modeles.h"
#include "platform/dberror.h"
#include "users/profils_demo.h"

#include <QDir>
#include <QElapsedTimer>

namespace demo {

namespace {

const char usage[] = "Usage : vestramo-demo DOSSIER [--scale N] [--sites] [--prix-de-revient] [--plan]";

} // namespace

int executerDemo(const QStringList &arguments, QTextStream &sortie, QTextStream &erreurs)
{
    QString dossier;
    int echelle = 1;
    Sites sites = Sites::Un;
    EntreeProduits entree = EntreeProduits::AuPMP;
    Plan plan = Plan::Vide;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--scale") {
            bool nombre = false;
            // The ++i consumes the value, so the loop does not read it again as a folder. With
            // "--scale" last, nombre stays false and the error below follows; "--scale 0" parses
            // but fails the lower bound.
            echelle = i + 1 < arguments.size() ? arguments.at(++i).toInt(&nombre) : 0;
            if (!nombre || echelle < 1) {
                erreurs << "vestramo-demo : --scale attend un nombre entier supérieur ou égal à 1\n" << usage << '\n';
                return 2;
            }
        } else if (argument == u"--sites") {
            sites = Sites::Plusieurs;
        } else if (argument == u"--prix-de-revient") {
            entree = EntreeProduits::AuPrixDeRevient;
        } else if (argument == u"--plan") {
            // Only the first argument without a leading dash becomes the folder; a second one, or
            // an unknown option, ends in the refusal below.
            plan = Plan::Pret;
        } else if (dossier.isEmpty() && !argument.startsWith(u'-')) {
            dossier = argument;
        } else {
            erreurs << "vestramo-demo : argument inattendu « " << argument << " »\n" << usage << '\n';
            return 2;
        }
    }
    if (dossier.isEmpty()) {
        erreurs << usage << '\n';
        return 2;
    }
    dossier = QDir(dossier).absolutePath();
    if (const QString marque = Marque_Famille(dossier); !marque.isEmpty()) {
        erreurs << "vestramo-demo : le dossier " << dossier << " contient déjà une famille (" << marque
                << "). Choisissez un dossier vide ou nouveau.\n";
        return 1;
    }
    QElapsedTimer chrono;
    chrono.start();
    try {
        MiseEnPlace miseEnPlace(dossier);
        const Family famille = createFamily(miseEnPlace.dossier());
        const DemoResume resume = remplirFamille(famille, echelle, sites, entree, plan);
        users::Ecrire_Profils_Demo(db::Database::open(famille.planPath));
        Ecrire_Modeles(famille.programDir);
        // Must stay after every write: an exception from an earlier step skips it.
        miseEnPlace.placer();
        sortie << "Famille de démonstration écrite dans " << dossier << " (échelle " << echelle << ") en "
               << QString::number(chrono.elapsed() / 1000.0, 'f', 1) << " s : " << resume.texte() << '\n';
        return 0;
    } catch (const db::Error &e) {
        // miseEnPlace is local to the try block, so its destructor has already run here.
        erreurs << "vestramo-demo : la famille n'a pu être écrite dans " << dossier << " : Err. " << e.number()
                << " " << e.description() << "\nLe dossier est resté tel qu'il était.\n";
        return 1;
    }
}

} // namespace demo
