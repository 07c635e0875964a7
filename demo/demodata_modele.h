#pragma once
// The demo shop held in memory before it is written: every data base draws on the same
// articles, so the whole model is built first (in a fixed order, from one seeded
// generator) and each data base is then written from it in one transaction.

#include "demo/demodata.h"
#include "platform/database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace demo::donnees {

// The stock's opening inventory, the last one taken: the year's movements follow it.
inline QDate dateInventaire() { return dateReference().addDays(-4); }

// Draws from a fixed seed: the same calls give the same values on every machine.
class Tirage {
public:
    explicit Tirage(quint32 graine) : m_gen(graine) {}
    int entre(int min, int max) { return min + int(m_gen.bounded(quint32(max - min + 1))); } // both included
    double reel(double min, double max, int decimales = 2);
    bool chance(int pourcent) { return entre(1, 100) <= pourcent; }
    template <typename T>
    const T &choix(const QList<T> &liste) { return liste.at(entre(0, int(liste.size()) - 1)); }

private:
    QRandomGenerator m_gen;
};

// The kinds of articles, from the finished product down to what is bought.
enum class Genre { ProduitFini, EnsembleHaut, EnsembleBas, PieceUsinee, SousTraite, Matiere, Composant };

struct Article {
    QString code;
    QString libelle;
    QString description;
    Genre genre = Genre::Composant;
    QString type;      // "F" made, "A" bought
    QString sousType;  // never empty: an empty sub-type keeps an article out of the planning
    QString unite;
    QString uniteAchat;
    double coefAchat = 1;
    double pmp = 0;
    double qteEco = 0;
    double stkMin = 0;
    bool lots = false;
    bool lotsNonDit = false;        // TARTI_GESTLOTS left Null: read as no lots
    std::optional<bool> stkneg;     // negative physical stock allowed; Null counts as allowed
    bool destockManu = false;
    bool nonEditOF = false;         // its orders are left out of the orders printed in series
    bool pasdOF = false;            // never made through an order: bought, or made outside
    bool kit = false;               // made on the line of its parent: its bill is taken in its place
    std::optional<int> coefFRG, coefU1, coefU2; // rates in whole percent
    double pvu1 = 0, pvu2 = 0;
    QString site;                   // usual site, empty when the family keeps one site
    QString allee, poste, numPlan;
    QString user1, user2; // material and treatment, shown under the TPARA captions
    QString fournisseur;  // usual supplier, from the first tariff
    int delai = 0;        // supply lead time in days
    double stock = 0;     // physical quantity
    double reserve = 0;   // reserved by the open orders' component lines
};

struct Lien {
    QString pere, fils, poste;
    double qteUni = 1;
    QString varPere = QStringLiteral("00");
    QDate debut{}, fin{}; // validity, open when invalid
};

struct Operation {
    QString article;
    QString varGam = QStringLiteral("00");
    int numOpe = 0;
    QString section, libelle, note, joursCycle, fournisseur;
    double tmpPrep = 0, tmpPie = 0, dureeCycle = 0;
};

struct Section {
    QString code, libelle, note;
    double coutRevient = 0, coutVente = 0, capa = 0;
    int pcmax = 100;
};

struct Fournisseur {
    QString code, raisonSociale, ville, tel, fax, condRegl, modRegl;
};

struct Tarif {
    QString article, fournisseur, reference;
    double pu1 = 0, max1 = 0, pu2 = 0, max2 = 0, pu3 = 0;
    int delai = 0;
};

struct LigneAchat {
    QString article, refFourn, libelle;
    double qte = 0, qteLivr = 0, prix = 0; // in purchase units
    QDate confirmee;
    QList<QPair<QDate, double>> echeances; // delivery schedule, when the line is split
};

struct CommandeAchat {
    QString numero, fournisseur;
    QDate date, livraisonSouhaitee;
    QList<LigneAchat> lignes;
};

struct Client {
    QString code, raisonSociale, contact, tel;
};

struct LigneAffaire {
    int numLig = 0;
    QString article;
    double qte = 0;
    QDate livraison, datCmde;
    QString numCmde;
    bool lance = false, attente = false;
};

struct Affaire {
    QString numero, client, libelle, detail, user1, user2;
    QDate datCmde;
    QList<LigneAffaire> lignes;
};

// A plan line of the ready plan (TPLA): a direct need (level 0) or a dependent one.
struct LignePlan {
    QString article, numaff, idProd;
    int affNumLig = 0, niveau = 0, priorite = 0;
    double qte = 0, qteEco = 0;
    QDate livraison;
    std::optional<QString> secDestin; // Null on the lines of the job lines
};

struct Ordre {
    QString numOF, article, imput, secDestin, etat, idProd;
    QString varnom = QStringLiteral("00");
    QDate date, dispoMat, debPrev, finPrev, cloture;
    double qte = 0, qteReel = 0;
    int affNumLig = 0;
    bool edite = false; // its sheet has been printed

    // The finished lot its output went into, and the second reference of its entry.
    QString lotFini() const { return u'L' + numOF; }
};

struct LigneMatiere {
    QString numOF, article, poste;
    double qte = 0, qteRes = 0, qteOut = 0, qteCons = 0;
};

struct Heures {
    QDate date;
    QString operateur, numOF, section; // numOF as booked: the clocking terminal may pad it
    double planifiees = 0, realisees = 0;
    bool cloture = false;
};

// A bar-code clocking of TSAIHEU, or an operator's interruption marker ("/S/", "/E/").
struct Pointage {
    QString affof, section, operateur;
    QDateTime debut;
    std::optional<QDateTime> fin; // none while it runs
    double qte = 0;
};

struct Lot {
    QString article;
    int numero = 0;
    double qte = 0;
};

struct Site {
    QString code, libelle;
    bool inactif = false;
};

// Stock by place: a site, an aisle and a post, per lot (0 without lots).
struct Emplacement {
    QString article, site, allee, poste;
    int lot = 0;
    double qte = 0;
};

struct Mouvement {
    QString article, code; // "E" entry, "S" exit
    double pu = 0;
    QDate date;
    double qte = 0;
    QString imp1, imp2;
    int lot = 0;
    QString nature;
    db::Value site1, mag1; // Null on the entries by lot, as the entry leaves them
};

struct Modele {
    int echelle = 1;
    Sites sites = Sites::Un;
    EntreeProduits entree = EntreeProduits::AuPMP;
    QList<Article> articles;
    QMap<QString, int> indexArticles; // code -> position in articles
    QList<Lien> liens;
    QList<Operation> operations;
    QList<Fournisseur> fournisseurs;
    QList<Tarif> tarifs;
    QList<CommandeAchat> commandes;
    QMap<int, int> numerosCommande; // last purchase-order number given per year
    QList<Client> clients;
    QList<Affaire> affaires;
    QList<Ordre> ordres;
    QList<LigneMatiere> lignesMatiere;
    QList<Heures> heures;
    QList<Lot> lots;
    QList<Site> sitesStock;  // TSITE: empty when the family keeps one site
    QList<Emplacement> emplacements;
    QList<Mouvement> mouvements;
    QList<LignePlan> plan; // empty unless a ready plan is asked for
    QList<Pointage> pointages;

    Article &article(const QString &code) { return articles[indexArticles.value(code)]; }
};

// Fixed tables of the shop (demodata_tech.cpp).
const QList<Section> &sections();
QStringList codesOperateurs();

// Builders, called in this order by remplirFamille.
void construireArticles(Modele &m, Tirage &t); // articles, bills of materials, routings
void construireAchats(Modele &m, Tirage &t);   // suppliers, tariffs, usual supplier, purchase orders
void construireAffaires(Modele &m, Tirage &t); // customers, jobs, orders, their components and hours
void construireStock(Modele &m, Tirage &t);    // stock rules and prices, physical stock, reservations
void construireMouvements(Modele &m, Tirage &t); // lots, places and the movements that led to them
void ajouterBoucle(Modele &m);                   // a looping bill under an article no order uses
void ajouterLivraisonsAnticipees(Modele &m);     // finished products delivered below zero ahead of their orders
void ajouterLignesOuvertes(Modele &m);           // more open job lines, none launched, some on hold
void ajouterKitAchete(Modele &m);                // a bought kit whose components a product on order takes
void construirePlan(Modele &m);                  // the ready plan: direct and replenishment lines
void ecrireInduits(const Family &famille, DemoResume &resume); // their dependent lines, once the family is written
void construirePointages(Modele &m);             // clockings on the open orders of a few articles
void ajouterCasDesEditions(Modele &m);           // what the order sheet and the profitability meet

// Appends rows to the tables of one data base and counts them in the summary.
class Ecrivain {
public:
    Ecrivain(const db::Database &base, const QString &nomBase, DemoResume &resume);
    void ligne(const QString &table, const QStringList &champs, const db::Values &valeurs);
    // Sets fields of a one-row parameter table: its row when there is one, else a new row.
    void parametres(const QString &table, const QStringList &champs, const db::Values &valeurs);
    const db::Database &base() const { return m_base; }

private:
    db::Database m_base;
    QString m_nomBase;
    DemoResume &m_resume;
    QMap<QString, QString> m_requetes; // "table|fields" -> insert statement
};

// Writers, one group per subject.
void ecrireTech(Ecrivain &plan, const Modele &m);       // TSEC TOPE TCAL TPAR TEVP
void ecrireGammes(Ecrivain &plan, const Modele &m);     // TGAM
void ecrireArticles(Ecrivain &stock, const Modele &m);  // TFAM TFAM_DETAIL TARTI TLIEN TPARA
void ecrireOrdres(Ecrivain &plan, const Modele &m);     // TOFA TOFA_MAT TOFA_FINI THEU
void ecrireCommune(Ecrivain &commune, const Modele &m); // TCLI TAFS TAFS_DETAIL
void ecrireStock(Ecrivain &stock, const Modele &m);     // TARTIS TARTI_LOC TMVTS TSITE
void ecrireAchats(Ecrivain &achat, const Modele &m);    // TPAR TFOU TTRF TARTI_IMPUT TCMD* TSEQ
void ecrireTraductions(Ecrivain &trad);                 // TTRAD
void ecrirePlan(Ecrivain &plan, const Modele &m);       // TPLA
void ecrirePointages(Ecrivain &plan, const Modele &m);  // TSAIHEU
void ecrireNotes(Ecrivain &notes);                      // TNUMAPPLI TEVOLUTION
// Keystroke macros, custom jobs and the hours booked on them, the open orders' levels.
void ecrireOutils(Ecrivain &plan, const Modele &m);     // TMACRO THEU TOFA_NIV
void ecrireSurMesure(Ecrivain &commune, const Modele &m); // TAFF

// French public holidays of a year: the calendar leaves them out.
QList<QDate> joursFeries(int annee);

} // namespace demo::donnees
