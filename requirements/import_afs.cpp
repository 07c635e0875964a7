/*
 * Fills an empty plan from the job lines of the common data base and nets them against stock and
 * open orders, in one transaction. Import_AFS inserts the lines, drops those whose job no longer
 * exists, fits the calendar to the delivery dates, then reads the surviving lines back and nets
 * them by article and date. The net quantities, priorities and availabilities are written last,
 * and the load is emptied with them. An early return or an exception skips the commit, and the
 * reason goes to the planner as a message in the result.
 */
#include "requirements/import_afs.h"

#include "forms/date_saisie.h"
#include "orders/ordre.h"
#include "requirements/lignes_affaire.h"
#include "scheduling/charge_planifiee.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "techdata/calendrier.h"

#include <QHash>
#include <algorithm>

namespace requirements {

using scheduling::Ligne_Plan;
using Genre = Message_Import::Genre;

namespace {

// Article codes, jobs and indexes compare as the data base compares them: ignoring case.
QString cle(const QString &texte)
{
    return texte.toCaseFolded();
}

// The netting order: article, delivery date, job, then compteur. The order decides which line is
// covered first and which priority it gets, so compteur settles the ties that std::sort, not being
// stable, could leave in a different order from one run to the next.
bool avant(const Ligne_Plan &a, const Ligne_Plan &b)
{
    if (const int c = db::Database::compareText(a.codArt, b.codArt))
        return c < 0;
    // A line without a date comes first, as the data base sorts an empty value.
    if (a.datLivr != b.datLivr)
        return !a.datLivr.isValid() || (b.datLivr.isValid() && a.datLivr < b.datLivr);
    if (const int c = db::Database::compareText(a.numaff, b.numaff))
        return c < 0;
    return a.compteur < b.compteur;
}

// The whole plan as a list in memory, so the controls can delete lines while they go through it.
QList<Ligne_Plan> lignesDuPlan(const db::Database &plan)
{
    return scheduling::Lit_Lignes(plan, scheduling::Clause_Select{}, scheduling::Ordre_Plan::Chargement);
}

// The job lines of planned manufactured articles, as new plan lines. Returns how many.
int insereLignesAffaire(const db::Database &plan, const db::Database &commune, const db::Database &stock)
{
    // Articles already looked up, by folded code. One that was not found is kept as an empty
    // optional, so it is not searched again for each of its job lines.
    QHash<QString, std::optional<stock::Article_Besoin>> articles;
    QList<Ligne_Plan> lignes;
    for (const Ligne_Affaire &a : Lignes_Affaire_A_Planifier(commune)) {
        auto it = articles.find(cle(a.codArt));
        if (it == articles.end())
            it = articles.insert(cle(a.codArt), stock::Cherche_Article_Besoin(stock, a.codArt));
        const std::optional<stock::Article_Besoin> &article = *it;
        // Job lines of unknown articles, of a type other than F or of an unplanned sub-type are
        // passed over without a message.
        if (!article || article->type != QLatin1String("F") || !Sous_Type_Planifie(article->sousType))
            continue;
        Ligne_Plan l;
        l.codArt = a.codArt;
        l.varNom = a.varNom;
        l.varGam = a.varGam;
        l.numaff = a.numaff;
        l.affNumlig = a.numlig;
        l.qte = a.qte;
        l.qteEco = article->qteEco;
        l.datLivr = a.datLivr;
        l.orig = scheduling::Orig_Importee;
        l.idProd = a.numCmde;
        lignes.append(l);
    }
    // One statement prepared once for all of them, in the import's transaction.
    scheduling::Ajoute_Lignes(plan, lignes);
    return int(lignes.size());
}

// The weekday rates for an extension of the calendar. One of them empty stops the import
// with what to do about it, rather than the engine's word for an empty value.
techdata::TauxJours tauxJours(const db::Database &plan)
{
    try {
        return techdata::Lire_Taux_Jours(plan);
    } catch (const rt::Error &e) {
        // An empty rate surfaces as an invalid use of null, which becomes the planner's message
        // below; any other error goes on unchanged.
        if (e.number() != rt::err::InvalidUseOfNull)
            throw;
        throw Taux_Jours_Manquants(
            e.number(),
            shell::TRAD(QStringLiteral("Le calendrier doit être complété, mais les taux d'activité des jours de la "
                                       "semaine ne sont pas tous renseignés : saisissez-les dans la gestion du "
                                       "calendrier, puis recommencez l'import."))
                + u' ' + shell::TRAD(QStringLiteral("Rien n'a été importé.")));
    }
}

} // namespace

bool Sous_Type_Planifie(const QString &sousType)
{
    static const QStringList exclus = {QStringLiteral("FOR"), QStringLiteral("KIT"), QStringLiteral("STT")};
    // An article without a sub-type is not planned either, although the list does not name it.
    return !sousType.isEmpty() && !exclus.contains(sousType, Qt::CaseInsensitive);
}

// The lines made for stock are left out here: they get no priority and keep their quantity in the
// plan, though Nette_Besoins still counts that quantity in the article's availability.
QList<Ligne_Plan> Lignes_A_Netter(const QList<Ligne_Plan> &lignes)
{
    QList<Ligne_Plan> aNetter;
    for (const Ligne_Plan &l : lignes)
        if (cle(l.numaff) != cle(scheduling::Affaire_Stock))
            aNetter.append(l);
    std::sort(aNetter.begin(), aNetter.end(), avant);
    return aNetter;
}

// Covers each job line from a running availability per article: the quantities of all its plan
// lines, plus free stock and open order remainders. For lines of 10 then 5, a free stock of -8 and
// no orders, it starts at 15 - 8 = 7; the first line takes all 7 and keeps 3 to make, the second
// keeps its 5.
Resultat_Netting Nette_Besoins(const QList<Ligne_Plan> &plan, const Sources_Dispo &sources)
{
    QHash<QString, scheduling::Disponibilite> dispo;
    for (const Ligne_Plan &l : plan) {
        scheduling::Disponibilite &d = dispo[cle(l.codArt)];
        if (d.codArt.isEmpty())
            d.codArt = l.codArt;
        d.qte += l.qte;
    }
    Resultat_Netting r;
    int priorite = 0;
    // Taken by copy, since the quantity and priority are changed before the line joins the result;
    // the plan passed in stays as it was.
    for (Ligne_Plan l : Lignes_A_Netter(plan)) {
        scheduling::Disponibilite &d = dispo[cle(l.codArt)];
        // Stock and orders are added once per article, on its first line in netting order; adding
        // them again would cover several needs with the same pieces.
        if (!d.init) {
            const std::optional<double> libre = sources.stockLibre(l.codArt);
            if (!libre) {
                // An unknown article ends the netting at once: the lines found so far stay in the
                // result but the availabilities are not filled, so the caller must test
                // articleInconnu before using either.
                r.articleInconnu = l.codArt;
                return r;
            }
            d.qte += *libre + sources.restesOrdres(l.codArt, l.varNom);
            d.init = true;
        }
        // A zero or negative availability covers nothing; without this test a negative one would
        // increase the need.
        if (d.qte > 0) {
            const double couvert = std::min(d.qte, l.qte);
            l.qte -= couvert;
            d.qte -= couvert;
        }
        // Priorities run from 1 without gaps across all articles, and a fully covered line still
        // takes one, with a quantity of 0.
        l.prior = ++priorite;
        r.lignes.append(l);
    }
    // A hash gives its values in no fixed order, so they are sorted by code to make the result
    // repeatable.
    r.disponibilites = dispo.values();
    std::sort(r.disponibilites.begin(), r.disponibilites.end(), [](const auto &a, const auto &b) {
        return db::Database::compareText(a.codArt, b.codArt) < 0;
    });
    return r;
}

QString Rapport_Calendrier(const QDate &premier, const QDate &dernier, const QList<Ligne_Ignoree> &ignorees)
{
    QString liste;
    for (const Ligne_Ignoree &l : ignorees)
        liste += QStringLiteral(" << ") + l.numaff + QStringLiteral(" à livrer le ") + forms::Ecrire_Date(l.datLivr)
                 + u'\n';
    return QStringLiteral("Date de livraison affaire inférieure à la borne mini du calendrier (")
           + forms::Ecrire_Date(premier) + QStringLiteral(" au ") + forms::Ecrire_Date(dernier)
           + QStringLiteral(")\n\n") + liste + u'\n'
           + QStringLiteral("Ces affaires ne peuvent être traitées et ont été ignorées ...\n");
}

// Deletes the plan lines whose job is no longer in the common data base. A data base error is
// turned into a message and false instead of being thrown, which lets Import_AFS warn and carry
// on.
bool Controle_TPLA(const db::Database &plan, const db::Database &commune, QList<Message_Import> &messages)
{
    try {
        db::Transaction controle(plan);
        // A job has several lines: asked once each.
        QHash<QString, bool> existe;
        for (const Ligne_Plan &l : lignesDuPlan(plan)) {
            auto it = existe.constFind(cle(l.numaff));
            if (it == existe.cend())
                it = existe.insert(cle(l.numaff), Affaire_Existe(commune, l.numaff));
            if (!*it)
                scheduling::Supprime_Ligne(plan, l.compteur);
        }
        controle.commit();
        return true;
    } catch (const db::Error &e) {
        // The import goes on and keeps its lines: the message does not say nothing was saved.
        messages.append({Genre::Critique, QStringLiteral("Controle TPLA:") + e.userMessage(db::Error::Saved::ToldApart)});
        return false;
    }
}

// Makes the calendar reach every dated line it can, and returns the lines it had to delete. Unlike
// Controle_TPLA it catches nothing, so a failure here ends the import.
QList<Ligne_Ignoree> Controle_TCAL(const db::Database &plan, const QDate &aujourdhui)
{
    db::Transaction controle(plan);
    // Read before any extension, because it gives the start day for a calendar that is still
    // empty.
    const QDate debutSiVide = techdata::Debut_Extension(plan, aujourdhui);
    // The weekday rates serve only to make or extend the calendar: a calendar that already
    // covers the plan does without them, empty or not.
    std::optional<techdata::TauxJours> taux;
    const auto etend = [&](const std::optional<QDate> &fin) {
        if (!taux)
            taux = tauxJours(plan);
        techdata::Etend_Calendrier(plan, fin, *taux, debutSiVide);
    };
    if (!techdata::Dernier_Jour(plan).isValid())
        etend(std::nullopt);
    // Read after a missing calendar has been created and not refreshed in the loop: each line
    // later than this last day asks for an extension to its own date.
    const QDate premier = techdata::Premier_Jour(plan);
    const QDate dernier = techdata::Dernier_Jour(plan);
    QList<Ligne_Ignoree> ignorees;
    for (const Ligne_Plan &l : lignesDuPlan(plan)) {
        // A line without a date has nothing to compare with the bounds and stays in the plan.
        if (!l.datLivr.isValid())
            continue;
        // The calendar is extended for late dates only, so a line due before its first day is
        // deleted and reported. One due on the first day itself is kept.
        if (premier.isValid() && l.datLivr < premier) {
            ignorees.append({l.numaff, l.datLivr});
            scheduling::Supprime_Ligne(plan, l.compteur);
        } else if (!dernier.isValid() || l.datLivr > dernier) {
            etend(l.datLivr);
        }
    }
    controle.commit();
    return ignorees;
}

Resultat_Import Import_AFS(const db::Database &plan, const db::Database &commune, const db::Database &stock,
                           const QDate &aujourdhui)
{
    using shell::TRAD;
    Resultat_Import r;
    if (!commune.isOpen()) {
        r.messages.append({Genre::Critique, TRAD(QStringLiteral(
                                                "Les lignes d'affaires ne peuvent être importées sans base commune."))});
        return r;
    }
    // The step under way, put before the text of a data base error; it must be changed before each
    // step that can fail.
    QString etape = QStringLiteral("FPLAN Proc. Import_AFS: ");
    try {
        db::Transaction import(plan);
        // Counted inside the transaction that inserts the lines. The import only adds, so running
        // it on a filled plan would mix new lines with old ones.
        if (scheduling::Compte_Lignes(plan) > 0) {
            r.messages.append({Genre::Critique,
                               TRAD(QStringLiteral("Le planning n'est pas vide : l'import est refusé."))});
            return r;
        }
        insereLignesAffaire(plan, commune, stock);
        if (!Controle_TPLA(plan, commune, r.messages))
            r.messages.append(
                {Genre::Critique, QStringLiteral("ATTENTION : Anomalie constatée dans les données affaires ...")});
        etape = QStringLiteral("Controle TCAL:");
        if (const QList<Ligne_Ignoree> ignorees = Controle_TCAL(plan, aujourdhui); !ignorees.isEmpty())
            r.messages.append({Genre::Avertissement, Rapport_Calendrier(techdata::Premier_Jour(plan),
                                                                        techdata::Dernier_Jour(plan), ignorees)});
        etape = QStringLiteral("FPLAN Proc. Import_AFS: ");
        // Read back from the data base, since both controls may have deleted some of the lines
        // inserted above.
        const QList<Ligne_Plan> lignes = lignesDuPlan(plan);
        if (lignes.isEmpty()) {
            // With no line left, the old availabilities are still cleared and the transaction is
            // committed, so the import counts as written.
            scheduling::Remplace_Disponibilites(plan, {});
            r.messages.append({Genre::Information, TRAD(QStringLiteral("Plus aucune ligne d'affaire à traiter"))});
        } else {
            const Sources_Dispo sources{
                [&](const QString &codArt) -> std::optional<double> {
                    if (const auto article = stock::Cherche_Article_Besoin(stock, codArt))
                        return article->qteDisp;
                    return std::nullopt;
                },
                [&](const QString &codArt, const QString &varNom) {
                    // Only remainders under the same varNom count, compared without case; an
                    // article with no such order gives 0.
                    double reste = 0;
                    for (const orders::Reste_Ordre &o : orders::Restes_Ordres_Ouverts(plan, codArt))
                        if (db::Database::compareText(o.varNom, varNom) == 0)
                            reste += o.reste;
                    return reste;
                }};
            const Resultat_Netting net = Nette_Besoins(lignes, sources);
            if (net.articleInconnu) {
                r.messages.append({Genre::Critique, TRAD(QStringLiteral("L'article ")) + *net.articleInconnu
                                                        + TRAD(QStringLiteral(" n'existe plus !"))});
                // Leaves before the commit, which gives up the inserted lines and the calendar
                // extension along with the netting.
                return r;
            }
            // The netting changes only these two fields of the lines just stored.
            scheduling::Ecrit_Quantites_Priorites(plan, net.lignes);
            scheduling::Remplace_Disponibilites(plan, net.disponibilites);
        }
        // No schedule outlives an import: emptied with it, in the same unit.
        scheduling::Vide_Charge(plan);
        import.commit();
        // Set after the commit, so a commit that throws leaves it false.
        r.ecrit = true;
    } catch (const Taux_Jours_Manquants &e) {
        // Shown as it is, without the step or an error number, because the text already tells the
        // planner what to do.
        r.messages.append({Genre::Critique, e.description()});
    } catch (const db::Error &e) {
        QString texte = etape + e.userMessage(); // the engine's text only as its detail
        // The error number is added for the general steps only; a calendar failure shows its own
        // prefix and the message.
        if (etape.startsWith(QLatin1String("FPLAN")))
            texte += QStringLiteral(" (") + QString::number(e.number()) + u')';
        r.messages.append({Genre::Critique, texte});
    }
    return r;
}

} // namespace requirements
