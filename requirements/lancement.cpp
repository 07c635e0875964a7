#include "requirements/lancement.h"

#include "orders/matiere_of.h"
#include "orders/ordre.h"
#include "platform/prompts.h"
#include "platform/unitgroup.h"
#include "requirements/calc_manq.h"
#include "requirements/commandes_soustraitance.h"
#include "requirements/lignes_affaire.h"
#include "requirements/traite_pasdof.h"
#include "scheduling/charge_lancement.h"
#include "scheduling/efface_planif.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/reservation.h"
#include "techdata/gamme.h"
#include "techdata/heures.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace requirements {

using scheduling::Ligne_Plan;
using shell::TRAD;

namespace {

// One plan line launched, or deleted without an order, with the lines made without an
// order that handed it their dates and go with it.
struct Unite_Lancement {
    Ligne_Plan ligne;
    bool avecOF = false;
    QList<Ligne_Plan> suiveuses;
};

// A step of a line's unit of work that failed: its name and the message.
struct Echec_Etape {
    QString etape;
    QString message;
};

// An engine's error as the stop of the launch tells it: what happened and what to do;
// what was saved is told apart, since the lines launched before the stop stay.
QString Message_Erreur(const db::Error &e)
{
    return e.userMessage(db::Error::Saved::ToldApart);
}

// Runs one step; any failure becomes the step's.
template <typename Travail>
auto Etape_Lancement(const QString &etape, Travail travail)
{
    try {
        return travail();
    } catch (const db::Error &e) {
        throw Echec_Etape{etape, Message_Erreur(e)};
    }
}

// Why the launch stopped: at a line, whose step failed, or before a group could begin
// (a lock held beyond the wait), with no line of its own.
struct Arret_Lancement {
    std::optional<Ligne_Plan> ligne;
    Echec_Etape echec;
    bool verrou = false; // another station holds a file: any later write would wait as long
};

// The stop, the step's message and what the files hold, each on lines of their own: a
// message box breaks lines at line feeds only. Told once every group has ended, so that
// the lines counted are those written.
QString Message_Arret(const Arret_Lancement &a, qsizetype lignes, int ordres)
{
    QString texte;
    if (const std::optional<Ligne_Plan> &l = a.ligne)
        texte = TRAD(QStringLiteral("Lancement arrêté à la ligne de l'article ")) + l->codArt
                + TRAD(QStringLiteral(", affaire ")) + l->numaff + TRAD(QStringLiteral(", ligne d'affaire "))
                + QString::number(l->affNumlig) + TRAD(QStringLiteral(", étape : ")) + a.echec.etape;
    else
        texte = TRAD(QStringLiteral("Lancement arrêté."));
    texte += u'\n' + a.echec.message + u'\n';
    if (lignes == 0)
        texte += TRAD(QStringLiteral("Lignes lancées avant l'arrêt : aucune."));
    else
        texte += TRAD(QStringLiteral("Lignes lancées avant l'arrêt : ")) + QString::number(lignes)
                 + TRAD(QStringLiteral(" (OF créés : ")) + QString::number(ordres) + u')'
                 + TRAD(QStringLiteral(", elles sont enregistrées."));
    return texte + u'\n'
           + (a.ligne ? TRAD(QStringLiteral("Cette ligne et les suivantes restent au planning, sans OF."))
                      : TRAD(QStringLiteral("Les lignes suivantes restent au planning, sans OF.")));
}

// The line's job line, when it is a direct need of a job and the common data base is there.
void Marque_Affaire(const Bases_Lancement &bases, const Ligne_Plan &l)
{
    if (!bases.commune.isOpen() || l.niv != 0 || l.numaff == scheduling::Affaire_Stock)
        return;
    Marque_Ligne_Lancee(bases.commune, l.numaff, l.affNumlig);
}

// How the claim of a unit's line ended.
enum class Prise {
    Faite,   // the line and those that go with it are out of the plan
    Partie,  // another station took it: nothing is to be written
    Changee, // another station changed it, or its load, since it was read: it stays
};

// Whether the planning file is still as the launch read its lines and their load: no
// other station has committed to it since. The engine's version of the file, read with
// the lines, changes with every commit of another connection and never with this one's;
// it is asked once per transaction (the group's), during which no other station commits.
class Plan_Lu {
public:
    // Inside the read transaction of the lines and their load.
    explicit Plan_Lu(const db::Database &plan) : m_version(version(plan)) {}

    bool intact(const db::Database &plan)
    {
        const quint64 transaction = plan.writeTransaction();
        if (transaction == 0)
            return false;
        if (transaction != m_transaction) {
            m_transaction = transaction;
            m_intact = version(plan) == m_version;
        }
        return m_intact;
    }

private:
    static qint64 version(const db::Database &plan)
    {
        return plan.commitsByOthers();
    }

    qint64 m_version = 0;
    quint64 m_transaction = 0;
    bool m_intact = false;
};

// What the user is told of an article whose flag "made without an order" changed.
QString Drapeau_Change(const QString &code, bool sansOF)
{
    return TRAD(QStringLiteral("L'article ")) + code
           + (sansOF ? TRAD(QStringLiteral(" est désormais fabriqué sans OF."))
                     : TRAD(QStringLiteral(" n'est plus fabriqué sans OF.")));
}

// The flags "made without an order" of the articles of the plan lines read, as the launch
// decided from them (the units, the hand-over of dates). Another station's commit to the
// stock may change them: a unit then reads them again, once per transaction, and tells
// what changed of those articles; nothing when the stock was not written by others.
class Drapeaux_Lus {
public:
    Drapeaux_Lus() = default;
    // From the flags read at the stock's version `version`, read before them: a commit of
    // another station after that version is seen, whether the flags read saw it or not.
    Drapeaux_Lus(qint64 version, const QSet<QString> &sansOF, const QList<Ligne_Plan> &grille,
                 const QList<Ligne_Plan> &lancement)
        : m_version(version)
    {
        for (const QList<Ligne_Plan> *lignes : {&grille, &lancement})
            for (const Ligne_Plan &l : *lignes) {
                const QString code = l.codArt.toUpper();
                m_lus.insert(code, sansOF.contains(code));
            }
    }

    // The articles whose flag differs from the one read, as the user is told of them;
    // empty when none does.
    QStringList changes(const db::Database &plan, const db::Database &stock)
    {
        const quint64 transaction = plan.writeTransaction();
        if (transaction != 0 && transaction == m_transaction)
            return m_changes;
        m_transaction = transaction;
        const qint64 version = stock.commitsByOthers();
        if (version == m_version)
            return m_changes = {};
        const QSet<QString> sansOF = stock::Articles_Sans_OF(stock);
        m_changes.clear();
        for (auto l = m_lus.cbegin(); l != m_lus.cend(); ++l) {
            const bool maintenant = sansOF.contains(l.key());
            if (maintenant != l.value())
                m_changes.append(Drapeau_Change(l.key(), maintenant));
        }
        if (m_changes.isEmpty())
            m_version = version; // the flags read still hold at this version
        return m_changes;
    }

private:
    QMap<QString, bool> m_lus; // by code in capitals, in code order for the message
    qint64 m_version = 0;
    quint64 m_transaction = 0;
    QStringList m_changes;
};

// What of the unit's lines another station changed since the routing check read it: the
// flag of their articles, or a routing it found gone; as the user is told of them, empty
// when nothing did. Read again only when another station has committed to the stock or
// the plan since the check.
QStringList Changes_Controle(const Bases_Lancement &bases, const Controle_Lu &c, const Unite_Lancement &u)
{
    if (c.versionStock < 0
        || (bases.stock.commitsByOthers() == c.versionStock && bases.plan.commitsByOthers() == c.versionPlan))
        return {};
    QStringList changes;
    const auto revoit = [&](const Ligne_Plan &l) {
        const QString code = l.codArt.toUpper();
        if (const auto lu = c.sansOF.constFind(code); lu != c.sansOF.cend()) {
            const std::optional<stock::Regles_Article> article = stock::Cherche_Regles_Article(bases.stock, l.codArt);
            if (article && article->pasdOF != *lu)
                changes.append(Drapeau_Change(code, article->pasdOF));
        }
        if (c.gammes.contains(code + u'\n' + l.varGam.toUpper()) && !techdata::A_La_Gamme(bases.plan, l.codArt, l.varGam))
            changes.append(TRAD(QStringLiteral("L'article ")) + code + TRAD(QStringLiteral(" variante ")) + l.varGam
                           + TRAD(QStringLiteral(" n'a plus de gamme.")));
    };
    revoit(u.ligne);
    for (const Ligne_Plan &s : u.suiveuses)
        revoit(s);
    changes.removeDuplicates();
    return changes;
}

// Claims the unit's line: it must still be in the plan, since the unit of work of another
// station launching the same plan deletes it; the lines without order that go with it
// are taken with it. The line and its load must be as read: an order made of a line that
// another station scheduled or changed since would carry what the plan no longer says.
// Read again unless nobody else has written the plan since: this station's own units only
// delete their lines, which the deletion's count tells.
Prise Prend_Lignes(const Bases_Lancement &bases, const Unite_Lancement &u,
                   const QList<scheduling::Charge_Ligne_Jour> &heures, Plan_Lu &lu)
{
    if (lu.intact(bases.plan)) {
        if (!scheduling::Supprime_Ligne(bases.plan, u.ligne.compteur))
            return Prise::Partie;
    } else {
        const std::optional<Ligne_Plan> actuelle = scheduling::Lit_Ligne(bases.plan, u.ligne.compteur);
        if (!actuelle)
            return Prise::Partie;
        if (*actuelle != u.ligne || scheduling::Charge_De_Ligne(bases.plan, u.ligne.compteur) != heures)
            return Prise::Changee;
        scheduling::Supprime_Ligne(bases.plan, u.ligne.compteur);
    }
    for (const Ligne_Plan &s : u.suiveuses)
        scheduling::Supprime_Ligne(bases.plan, s.compteur);
    return Prise::Faite;
}

// What goes with a line taken out of the plan: its job line marked, its load deleted.
void Retire_Ligne(const Bases_Lancement &bases, const Ligne_Plan &l)
{
    Marque_Affaire(bases, l);
    scheduling::Supprime_Charge_Ligne(bases.plan, l.compteur);
}

// What the units of a launch hand on to the next: the last order number, what the
// explosions read, the quantities the reservations wrote.
struct Suite_Unites {
    orders::Dernier_OF_Lu dernier;
    orders::Lectures_Nomenclature lectures;
    stock::Quantites_Reservees reservees;
};

// The order of the unit's line, with its lines, reservations, hours and subcontract
// orders; the count of these.
int Cree_OF(const Bases_Lancement &bases, const stock::Contexte &contexte, const Options_Lancement &options,
            const Ligne_Plan &l, const QList<scheduling::Charge_Ligne_Jour> &heures, Suite_Unites &suite,
            QStringList &avis)
{
    orders::Lectures_Nomenclature &lectures = suite.lectures;
    lectures.suit(bases.plan, bases.stock);
    const std::optional<stock::Regles_Article> article = Etape_Lancement(
        TRAD(QStringLiteral("lecture de l'article")), [&] { return lectures.regles(bases.stock, l.codArt); });
    if (!article)
        throw Echec_Etape{TRAD(QStringLiteral("lecture de l'article")),
                          TRAD(QStringLiteral("L'article ")) + l.codArt + TRAD(QStringLiteral(" n'existe plus !"))};
    if (l.orig == scheduling::Orig_Saisie_Affaire)
        Etape_Lancement(TRAD(QStringLiteral("réservation du produit")), [&] {
            db::Value quantite(l.qte);
            double libre = 0, reserve = 0;
            stock::ST_res0(contexte, l.codArt, quantite, libre, reserve, &suite.reservees);
        });
    orders::OF_Lance of;
    of.date = options.aujourdhui;
    of.datDispoMat = options.aujourdhui.addDays(qint64(l.delaiComp));
    of.codArt = l.codArt;
    of.imput = l.numaff;
    of.varnom = l.varNom;
    of.varGam = l.varGam;
    of.qte = l.qte;
    of.debPrev = l.debPrev;
    of.finPrev = l.finPrev;
    of.secDestin = l.secDestin;
    of.affNumlig = l.affNumlig;
    of.idProd = l.idProd;
    of.niv = l.niv;
    of.site = options.site;
    // The number shown is the one the order gets: the counter is read in the group's transaction.
    const auto annonce = [&options](const QString &numero) {
        if (options.progression)
            options.progression->tell(4, TRAD(QStringLiteral("Création de l'OF ")) + numero
                                             + TRAD(QStringLiteral(" en cours")));
    };
    const QString numero = Etape_Lancement(TRAD(QStringLiteral("création de l'OF")),
                                           [&] { return orders::Ajoute_OF_Lance(bases.plan, of, suite.dernier, annonce); });
    const orders::Matiere_Ecrite matiere = Etape_Lancement(TRAD(QStringLiteral("lignes de matière")), [&] {
        return orders::Matiere_OF_Unite(bases.plan, bases.stock, contexte,
                                        {numero, l.codArt, l.varNom, l.qte, l.debPrev}, &lectures, &suite.reservees);
    });
    avis.append(matiere.avis);
    if (!matiere.arret.isEmpty())
        throw Echec_Etape{TRAD(QStringLiteral("lignes de matière")), matiere.arret};
    Etape_Lancement(TRAD(QStringLiteral("heures planifiées")), [&] {
        QList<techdata::Heures_Prevues> prevues;
        prevues.reserve(heures.size());
        for (const scheduling::Charge_Ligne_Jour &h : heures)
            prevues.append({h.codSec, h.date, h.heures});
        techdata::Ajoute_Heures_Planifiees_OF(bases.plan, numero, prevues);
    });
    const QString etapeST = TRAD(QStringLiteral("commandes de sous-traitance"));
    const Resultat_Commandes_ST st = Etape_Lancement(etapeST, [&] {
        if (!bases.achat.isOpen())
            return Resultat_Commandes_ST{};
        return Cree_Commandes_ST({bases.plan, bases.commune, bases.achat}, l, options.site, options.aujourdhui,
                                 &lectures.sousTraitees(bases.plan, l.codArt, l.varGam));
    });
    if (!st.erreur.isEmpty())
        throw Echec_Etape{etapeST, st.erreur};
    return st.creees;
}

// What the units of the open group did, counted once it has committed.
struct Groupe_Lance {
    std::optional<Ligne_Plan> premiere; // the group's first line, named when the group is lost
    std::optional<Echec_Etape> echec;     // the failure of its last unit
    int ordres = 0;
    int commandesST = 0;
    int demandes = 0;
    QSet<qint64> lancees;
};

// The unit of work of one line, a save point of the group, which claims the line first;
// the notices are told once it has ended (which commits the group first). A line that
// another station had taken is counted, and nothing is written for it.
void Lance_Unite(const Bases_Lancement &bases, const stock::Contexte &contexte, const Options_Lancement &options,
                 const Unite_Lancement &u, const QList<scheduling::Charge_Ligne_Jour> &heures,
                 Plan_Lu &lu, Drapeaux_Lus &drapeaux, Suite_Unites &suite, Groupe_Lance &g,
                 Resultat_Lancement &r, std::optional<Arret_Lancement> &arret)
{
    QStringList avis;
    int commandesST = 0;
    const QString etapeRetrait = TRAD(QStringLiteral("retrait de la ligne du planning"));
    try {
        db::Transaction unite(bases.plan);
        const Prise prise = Etape_Lancement(etapeRetrait, [&] { return Prend_Lignes(bases, u, heures, lu); });
        if (prise == Prise::Partie) {
            r.dejaLancees += 1 + int(u.suiveuses.size());
            return;
        }
        // Whether the line gets an order, and the dates handed on to it, come from the
        // flags of the articles read with the plan, and the launch went on because the
        // routing check found the routings and flags it read: they must still be those.
        const QString etapeArticles = TRAD(QStringLiteral("lecture des articles"));
        const QStringList changes = Etape_Lancement(etapeArticles, [&] {
            QStringList toutes = Changes_Controle(bases, options.controle, u);
            for (const QString &c : drapeaux.changes(bases.plan, bases.stock))
                if (!toutes.contains(c))
                    toutes.append(c);
            return toutes;
        });
        if (!changes.isEmpty())
            throw Echec_Etape{etapeArticles,
                              changes.join(u'\n') + u'\n'
                                  + TRAD(QStringLiteral("Un autre poste a modifié ces articles depuis la lecture du "
                                                        "planning : relancez le lancement."))};
        if (prise == Prise::Changee)
            throw Echec_Etape{etapeRetrait, TRAD(QStringLiteral("La ligne ou son échelonnement ont été modifiés par un "
                                                                "autre poste depuis leur lecture : relancez le lancement."))};
        if (u.avecOF)
            commandesST = Cree_OF(bases, contexte, options, u.ligne, heures, suite, avis);
        Etape_Lancement(etapeRetrait, [&] {
            Retire_Ligne(bases, u.ligne);
            for (const Ligne_Plan &s : u.suiveuses)
                Retire_Ligne(bases, s);
        });
        Etape_Lancement(TRAD(QStringLiteral("enregistrement")), [&] { unite.commit(); });
    } catch (const Echec_Etape &e) {
        stock::Avis_Unite(); // what the calls undone would have told
        suite.dernier = {};  // its order number, if any, is free again
        if (!g.premiere)
            g.premiere = u.ligne;
        g.echec = e;
        arret = Arret_Lancement{u.ligne, e};
        return;
    }
    if (!g.premiere)
        g.premiere = u.ligne;
    if (u.avecOF)
        ++g.ordres;
    g.commandesST += commandesST;
    g.lancees.insert(u.ligne.compteur);
    for (const Ligne_Plan &s : u.suiveuses)
        g.lancees.insert(s.compteur);
    for (const QString &texte : avis + stock::Avis_Unite())
        ui::msg(texte);
}

// The group committed: its units count, its lines are launched. Lost: none of them is,
// and the launch stops at its first line, with the failure of its last unit when there
// was one (the cause of the loss), else that of the commit.
void Groupe_Regle(Groupe_Lance &g, const db::Error *echec, Resultat_Lancement &r, QSet<qint64> &lancees,
                  std::optional<Arret_Lancement> &arret)
{
    if (!echec) {
        r.ordres += g.ordres;
        r.commandesST += g.commandesST;
        r.demandes += g.demandes;
        lancees.unite(g.lancees);
    } else if (g.premiere) {
        arret = Arret_Lancement{*g.premiere,
                                g.echec.value_or(Echec_Etape{TRAD(QStringLiteral("enregistrement")), Message_Erreur(*echec)}),
                                echec->number() == db::err::RecordLocked};
    }
    g = {};
}

// The units in the order of the launch (the lines in scope given in it): by priority,
// job, job line, deepest level first.
QList<Unite_Lancement> Unites_Lancement(const QSet<QString> &sansOF, const QList<Ligne_Plan> &lignes,
                                        const Resultat_PasdOF &pasdOF,
                                        const QHash<qint64, QList<scheduling::Charge_Ligne_Jour>> &charges,
                                        Resultat_Lancement &r)
{
    QHash<qint64, qint64> porteur; // line without order -> the line of an order it goes with
    QSet<qint64> enPortee;
    for (const Ligne_Plan &l : lignes)
        enPortee.insert(l.compteur);
    const auto estSansOF = [&](const Ligne_Plan &l) { return sansOF.contains(l.codArt.toUpper()); };
    QHash<qint64, bool> compteursSansOF;
    for (const Ligne_Plan &l : lignes)
        compteursSansOF.insert(l.compteur, estSansOF(l));
    for (const Ligne_Plan &l : lignes) {
        if (!compteursSansOF.value(l.compteur))
            continue;
        qint64 vers = pasdOF.transmis.value(l.compteur);
        while (compteursSansOF.value(vers) && pasdOF.transmis.contains(vers))
            vers = pasdOF.transmis.value(vers);
        if (enPortee.contains(vers) && !compteursSansOF.value(vers))
            porteur.insert(l.compteur, vers);
    }
    QList<Unite_Lancement> unites;
    QHash<qint64, int> rangs;
    for (const Ligne_Plan &l : lignes) {
        if (porteur.contains(l.compteur))
            continue;
        const bool avecOF = l.qte != 0 && !compteursSansOF.value(l.compteur);
        if (avecOF && !charges.contains(l.compteur)) {
            ++r.lignesSansHeures; // no hours: no order, and the line stays
            continue;
        }
        rangs.insert(l.compteur, int(unites.size()));
        unites.append({l, avecOF, {}});
    }
    for (const Ligne_Plan &l : lignes)
        if (const auto p = porteur.constFind(l.compteur); p != porteur.cend() && rangs.contains(*p))
            unites[rangs.value(*p)].suiveuses.append(l);
    return unites;
}

// The plan as the launch reads it: the lines of the selection in the grid's order (those
// that hand their dates on), the lines in scope in the launch's order, their load, and
// the articles made without an order.
struct Plan_Lance {
    QSet<QString> sansOF;
    QList<Ligne_Plan> grille;
    QList<Ligne_Plan> lancement;
    QHash<qint64, QList<scheduling::Charge_Ligne_Jour>> charges;
    Drapeaux_Lus drapeaux;
};

// One state of the plan, read in the transaction open, with its version in lu.
Plan_Lance Lit_Plan_Lance(const Bases_Lancement &bases, const Options_Lancement &options, std::optional<Plan_Lu> &lu)
{
    Plan_Lance p;
    lu.emplace(bases.plan);
    const qint64 versionStock = bases.stock.commitsByOthers();
    p.sansOF = stock::Articles_Sans_OF(bases.stock);
    p.grille = scheduling::Lit_Lignes(bases.plan, options.selection, options.ordreGrille);
    // The lines in scope are most often those of the selection: only their order is read then.
    if (options.portee.where == options.selection.where && options.portee.valeurs == options.selection.valeurs) {
        QHash<qint64, qsizetype> rangs;
        rangs.reserve(p.grille.size());
        for (qsizetype i = 0; i < p.grille.size(); ++i)
            rangs.insert(p.grille.at(i).compteur, i);
        const QList<qint64> compteurs =
            scheduling::Compteurs_Lignes(bases.plan, options.portee, scheduling::Ordre_Plan::Lancement);
        p.lancement.reserve(compteurs.size());
        for (const qint64 compteur : compteurs)
            p.lancement.append(p.grille.at(rangs.value(compteur)));
    } else {
        p.lancement = scheduling::Lit_Lignes(bases.plan, options.portee, scheduling::Ordre_Plan::Lancement);
    }
    p.charges = scheduling::Charges_Par_Ligne(bases.plan);
    p.drapeaux = Drapeaux_Lus(versionStock, p.sansOF, p.grille, p.lancement);
    return p;
}

// The lines made without an order hand their dates on, then the units are made of the
// lines in scope with the load read, all as one state of the plan, whose version lu keeps.
// The hand-over is written from the lines read when nobody else has written the plan, nor
// changed the flags of their articles, since; else they are read again under the lock of
// its writing.
QList<Unite_Lancement> Prepare_Unites(const Bases_Lancement &bases, const Options_Lancement &options,
                                      QHash<qint64, QList<scheduling::Charge_Ligne_Jour>> &charges,
                                      std::optional<Plan_Lu> &lu, Drapeaux_Lus &drapeaux, Resultat_Lancement &r)
{
    Plan_Lance p;
    {
        const db::ReadTransaction lecture(bases.plan);
        p = Lit_Plan_Lance(bases, options, lu);
    }
    Resultat_PasdOF pasdOF = Calcul_PasdOF(p.grille, p.sansOF);
    if (!pasdOF.reprises.isEmpty()) {
        db::Transaction ecriture(bases.plan);
        if (!lu->intact(bases.plan) || !p.drapeaux.changes(bases.plan, bases.stock).isEmpty()) {
            p = Lit_Plan_Lance(bases, options, lu);
            pasdOF = Calcul_PasdOF(p.grille, p.sansOF);
        }
        Ecrit_PasdOF(bases.plan, pasdOF.reprises);
        ecriture.commit();
        Applique_PasdOF(p.lancement, pasdOF.reprises);
    }
    charges = std::move(p.charges);
    drapeaux = std::move(p.drapeaux);
    return Unites_Lancement(p.sansOF, p.lancement, pasdOF, charges, r);
}

// Clears the schedule once every line in scope is done, unless another station made a new
// one meanwhile: the load of the lines left is then no longer the one read, and it is that
// station's work, made on the plan without the lines launched (read again unless nobody
// else has written the plan since the load was read). False when kept.
bool Efface_Echelonnement_Lu(const db::Database &plan, const QHash<qint64, QList<scheduling::Charge_Ligne_Jour>> &lues,
                             const QList<Unite_Lancement> &unites, Plan_Lu &lu)
{
    QSet<qint64> parties; // the lines of the units, out of the plan whoever took them
    for (const Unite_Lancement &u : unites) {
        parties.insert(u.ligne.compteur);
        for (const Ligne_Plan &s : u.suiveuses)
            parties.insert(s.compteur);
    }
    const auto restantes = [&](QHash<qint64, QList<scheduling::Charge_Ligne_Jour>> charges) {
        charges.removeIf([&](const auto &c) { return parties.contains(c.key()); });
        return charges;
    };
    db::Transaction effacement(plan);
    if (!lu.intact(plan) && restantes(scheduling::Charges_Par_Ligne(plan)) != restantes(lues))
        return false;
    scheduling::Efface_planif(plan);
    effacement.commit();
    return true;
}

// The shortages of the selection, on the stock found before the orders are made.
Resultat_Manq Manques_Stock(const Bases_Lancement &bases, const Options_Lancement &options)
{
    if (options.reservManu)
        return {};
    const Resultat_Manq manques =
        Calc_Manq({bases.plan, bases.stock, bases.achat, bases.locale}, options.selection, options.demandes.nbrDec);
    Annonce_Manq(manques);
    return manques;
}

// Whether the shortages found become purchase requests. A failed computation leaves the
// shortages of an earlier one: no request from them.
bool Demandes_A_Faire(const Bases_Lancement &bases, const Options_Lancement &options, const Resultat_Manq &manques)
{
    return !options.reservManu && manques.erreur.isEmpty() && !manques.vide && bases.achat.isOpen();
}

// The purchase requests made of the shortages of the lines this run launched, written in
// the caller's transaction; told by Annonce_DA once it has ended. A line that another
// station took is requested by that station.
Resultat_DA Demandes_Stock(const Bases_Lancement &bases, const Options_Lancement &options, const Resultat_Manq &manques,
                           const QSet<qint64> &lancees)
{
    if (!Demandes_A_Faire(bases, options, manques))
        return {};
    QList<Manque> prises;
    for (const Manque &m : manques.manques)
        if (lancees.contains(m.compteur))
            prises.append(m);
    try {
        Ecrit_Manques(bases.locale, prises);
    } catch (const db::Error &e) {
        return {0, 0, 0, e.userMessage()};
    }
    return Genere_DA({bases.stock, bases.achat, bases.locale, bases.plan}, options.demandes);
}

// The first row whose article has no routing, as Controle_Gammes tells it; the messages
// of the articles no longer in the stock met before it are added to absents, what it
// decided from to lu. Each article, and each article and index, is read once for all the
// rows that show it. The flags of the rows not checked are read too: whether their lines
// get an order, with or without a routing, comes from them.
Resultat_Controle Premiere_Sans_Gamme(const Bases_Lancement &bases, const QList<Ligne_Controlee> &lignes, bool sansGamme,
                                      QStringList &absents, Controle_Lu &lu)
{
    QHash<QString, std::optional<stock::Regles_Article>> regles; // by code as shown
    QHash<QString, bool> avecGamme;                               // by code and index as shown
    for (int i = 0; i < lignes.size(); ++i) {
        const Ligne_Controlee &l = lignes.at(i);
        auto regle = regles.find(l.codArt);
        if (regle == regles.end()) {
            regle = regles.insert(l.codArt, stock::Cherche_Regles_Article(bases.stock, l.codArt));
            if (const std::optional<stock::Regles_Article> &a = *regle)
                lu.sansOF.insert(l.codArt.toUpper(), a->pasdOF);
        }
        if (sansGamme && l.niv != 0)
            continue;
        const std::optional<stock::Regles_Article> &article = *regle;
        if (!article) {
            absents.append(TRAD(QStringLiteral("L'article ")) + l.codArt + TRAD(QStringLiteral(" n'existe plus !")));
            continue;
        }
        const QString cle = l.codArt + u'\n' + l.varGam;
        auto gamme = avecGamme.find(cle);
        if (!article->pasdOF && gamme == avecGamme.end()) {
            gamme = avecGamme.insert(cle, techdata::A_La_Gamme(bases.plan, l.codArt, l.varGam));
            if (*gamme)
                lu.gammes.insert(cle.toUpper());
        }
        if (!article->pasdOF && *gamme)
            continue;
        if (l.niv == 0)
            return {i, TRAD(QStringLiteral("L'article ")) + l.codArt
                           + TRAD(QStringLiteral(" est un besoin direct, il doit avoir une gamme !")), {}};
        return {i, TRAD(QStringLiteral("Pas de gamme pour l'article ")) + l.codArt + TRAD(QStringLiteral(" variante "))
                       + l.varGam, {}};
    }
    return {};
}

} // namespace

Resultat_Controle Controle_Gammes(const Bases_Lancement &bases, const QList<Ligne_Controlee> &lignes, bool sansGamme)
{
    // The rows are read under one lock of each file rather than one per look-up; the
    // articles missing are told once it is let go.
    QStringList absents;
    const auto annonce = [&absents] {
        for (const QString &texte : std::as_const(absents))
            ui::msg(texte);
    };
    Resultat_Controle r;
    try {
        const db::ReadTransaction lecturePlan(bases.plan);
        const db::ReadTransaction lectureStock(bases.stock);
        Controle_Lu lu;
        lu.versionStock = bases.stock.commitsByOthers();
        lu.versionPlan = bases.plan.commitsByOthers();
        r = Premiere_Sans_Gamme(bases, lignes, sansGamme, absents, lu);
        r.lu = std::move(lu);
    } catch (const db::Error &) {
        annonce();
        throw;
    }
    annonce();
    return r;
}

Resultat_Lancement Lance_Plan(const Bases_Lancement &bases, const stock::Contexte &contexte,
                              const Options_Lancement &options)
{
    const auto affiche = [&options](int ligne, const QString &texte) {
        if (options.progression)
            options.progression->tell(ligne, texte);
    };
    Resultat_Lancement r;
    // Each line tells its step while that step runs, and its count once done. The shortages
    // are read with the preparation; the subcontract orders are written with the order of
    // each line launched and the purchase requests after the orders: until then their lines
    // stay empty rather than say a work in hand that is not.
    affiche(4, TRAD(QStringLiteral("Préparation des OF")));
    const Resultat_Manq manques = Manques_Stock(bases, options);
    QSet<qint64> lancees; // the lines this run took out of the plan, once their group committed
    bool echelonnementGarde = false; // another station's new schedule, kept
    Groupe_Lance g;
    Resultat_DA demandes;
    std::optional<Arret_Lancement> arret;
    db::UnitGroup groupe(bases.plan, [&](const db::Error *echec) {
        if (echec) // requests lost with their group: told as such when they were all it held
            demandes = g.premiere ? Resultat_DA{} : Resultat_DA{0, 0, 0, echec->userMessage()};
        Groupe_Regle(g, echec, r, lancees, arret);
    });
    Suite_Unites suite;
    QHash<qint64, QList<scheduling::Charge_Ligne_Jour>> charges;
    QList<Unite_Lancement> unites;
    std::optional<Plan_Lu> lu;
    Drapeaux_Lus drapeaux;
    try {
        unites = Prepare_Unites(bases, options, charges, lu, drapeaux, r);
        for (qsizetype faites = 0; faites < unites.size() && !arret; ++faites) {
            const Unite_Lancement &u = unites.at(faites);
            // Where another station may come in between: no group is open there.
            if (groupe.full() || options.avantUnite)
                groupe.commit();
            if (arret)
                break; // the group was lost
            if (!groupe.isOpen()) {
                // Between two groups: the display may let the event loop run.
                if (options.progression)
                    options.progression->advance(faites);
                if (options.avantUnite)
                    options.avantUnite();
            }
            groupe.beginUnit();
            Lance_Unite(bases, contexte, options, u, charges.value(u.ligne.compteur), *lu, drapeaux, suite, g, r, arret);
        }
    } catch (const db::Error &e) {
        arret = Arret_Lancement{std::nullopt, {QString(), Message_Erreur(e)}, e.number() == db::err::RecordLocked};
    }
    // The requests go with the last group, after a stop too, for the lines it and the
    // others took; not after a lock held beyond the wait, which they would wait for again.
    if (!arret || !arret->verrou) {
        affiche(3, TRAD(QStringLiteral("Création des DA pour le stock en cours")));
        try {
            groupe.begin();
            demandes = Demandes_Stock(bases, options, manques, lancees + g.lancees);
            g.demandes = demandes.nombre;
        } catch (const db::Error &e) {
            demandes = {0, 0, 0, e.userMessage()};
        }
    }
    groupe.commit();
    if (arret) {
        r.echec = Message_Arret(*arret, lancees.size(), r.ordres);
        if (arret->verrou && !lancees.isEmpty() && Demandes_A_Faire(bases, options, manques))
            r.echec += u'\n' + TRAD(QStringLiteral("Les demandes d'achat des lignes lancées n'ont pas été créées."));
    }
    // Every line is launched by then: a failure of the clearing leaves the schedule of the
    // lines left as it was, and the launch done.
    try {
        if (!arret)
            echelonnementGarde = !Efface_Echelonnement_Lu(bases.plan, charges, unites, *lu);
    } catch (const db::Error &e) {
        ui::msg(TRAD(QStringLiteral("Les lignes sont lancées, mais l'échelonnement des lignes restées au planning n'a "
                                    "pas été effacé.\n"))
                + Message_Erreur(e));
    }
    // The subcontract orders were made with the orders of their lines, the requests with
    // the last of them, for the lines taken only.
    affiche(2, Texte_Commandes_ST_Creees(r.commandesST));
    Annonce_DA(demandes);
    r.dejaDemandees = demandes.dejaDemandees;
    QString texteDA = QString::number(r.demandes) + TRAD(QStringLiteral(" DA pour le stock créées"));
    if (r.dejaDemandees > 0)
        texteDA += QStringLiteral(", ") + QString::number(r.dejaDemandees)
                   + TRAD(QStringLiteral(" DA déjà créées depuis la fenêtre des manquants"));
    affiche(3, texteDA);
    affiche(4, QString::number(r.ordres) + TRAD(QStringLiteral(" OF créés")));
    if (r.dejaLancees > 0)
        ui::msg(QString::number(r.dejaLancees)
                + TRAD(QStringLiteral(" ligne(s) du planning avaient déjà été lancées par un autre poste.")));
    if (echelonnementGarde)
        ui::msg(TRAD(QStringLiteral("Un autre poste a refait l'échelonnement pendant le lancement : il est conservé.")));
    return r;
}

} // namespace requirements
