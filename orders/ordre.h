#pragma once
// The manufacturing orders (TOFA of the planning data base): the order window's list, one
// order read as the texts its fields show, the checks of its save, the number of a new
// order, and the save itself; what the closings and the issue preparation read and write
// of an order. The window moves texts between its fields and these procedures; every rule
// is here, without widgets.

#include "orders/bases_of.h"
#include "platform/database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orders {

// The order window's list: every order, highest number first.
inline const QString Requete_Liste = QStringLiteral("select * from TOFA order by TOFA_NUMOF DESC");

// One order as its fields show it: dates as dd/mm/yyyy, numbers with the decimal comma,
// yes/no fields as "1" or "", Null as "". A new order has no number until it is saved.
struct FicheOF {
    QString numOF;
    QHash<QString, QString> textes; // by field name as TOFA spells it
    db::RowVersion version;         // what the stored row held when read; null for a new order

    QString texte(const QString &champ) const { return textes.value(champ); }
    bool nouvelle() const { return version.isNull(); }
};

// The order of that number, with its version; nothing when no order has it. Throws db::Error.
std::optional<FicheOF> Lit_OF(const db::Database &plan, const QString &numOF);

// Every field of the order as stored, keyed by field name in capitals (what an order sheet
// prints of it); nothing when no order has that number. Throws db::Error.
std::optional<QHash<QString, db::Value>> Champs_OF(const db::Database &plan, const QString &numOF);

// A new order's fields as the add sets them: the date of the day and routing index "00".
FicheOF Nouvelle_Fiche_OF(const QDate &aujourdhui);

// The largest order number: six digits.
inline constexpr int Numero_OF_Max = 999999;
// The number that follows an order number: its leading digits plus one, six digits with
// leading zeros; "000001" after none (""). Nothing beyond 999999.
std::optional<QString> Numero_Apres(const QString &dernier);
// The number held by the last order in key order; "" for an empty table. Throws db::Error.
QString Dernier_Numero_OF(const db::Database &plan);

// A new order as the launch makes it from a scheduled plan line (ordre_lancement.cpp).
struct OF_Lance {
    QDate date;        // of the order
    QDate datDispoMat; // components available
    QString codArt, varnom, varGam;
    QString imput; // the job, or "STOCK"
    qint64 affNumlig = 0;
    double qte = 0;
    QDate debPrev, finPrev;
    std::optional<QString> secDestin;
    QString idProd;
    int niv = 0;
    QString site; // empty with a single site
};
// The last order number as a run of launches knows it: read in the write transaction
// in force and kept for it, since no other station adds an order until it ends and the
// run's own orders move it along; kept on into the next one while nobody else has
// committed to the planning file since, read again otherwise: other stations may have
// taken numbers.
struct Dernier_OF_Lu {
    quint64 transaction = 0; // db::Database::writeTransaction() when read or last kept; 0: not read
    QString numero;
    qint64 version = 0; // db::Database::commitsByOthers() then
    QString fin;        // the last number in key order: none after it is taken
};
// Writes the order under the number after the last one in key order, passing over a
// number already taken (a last number that is no number gives "000001"), in the
// caller's transaction; returns the number, kept in `dernier`. annonce, when given, is
// told the number before the order is written (the launch's progress line). Throws
// db::Error: DuplicateKey with its message once the numbers are used up to 999999;
// General, nothing written, for a quantity Qte_OF_Admise refuses. The quantity is
// written at its decimal value.
QString Ajoute_OF_Lance(const db::Database &plan, const OF_Lance &of, Dernier_OF_Lu &dernier,
                        const std::function<void(const QString &numero)> &annonce = {});

// What the checks of a save need to know besides the fields.
struct ContexteSaisie {
    bool multiSite = false;  // the stock has sites: one must be chosen
    bool listeVide = false;  // the order list holds no order
    bool enCreation = false; // a new order is being entered
};
// The field a refused check sends the user back to.
enum class ChampRefuse { Aucun, Site, Ajout, Date, CodArt, Qte, DatDispoMat, DebPrev, FinPrev };
struct Refus {
    ChampRefuse champ = ChampRefuse::Aucun;
    QString message; // empty: a beep only
};
// A planned quantity an order may hold: what the stock takes for the reservations of its
// components (finite, below 1e9 in size, four decimals at most once brought back to its
// decimal value, stock::Qte_Nette), and not below 0: an
// order makes its product, a negative one would hand other orders' components back to
// the free stock.
bool Qte_OF_Admise(double qte);
// The planned quantity typed, when it is one the order may hold; nothing for an empty
// text, one that is no number, or a quantity refused above.
std::optional<double> Qte_OF_Saisie(const QString &texte);

// The checks of the save, in their order; nothing when the order may be written. The site,
// the creation date, the article and the planned quantity are required ("Saisie
// incorrecte." for a quantity Qte_OF_Saisie refuses); every date given must be a date, and
// the planned end may not come before the planned start.
std::optional<Refus> Controle_OF(const FicheOF &fiche, const ContexteSaisie &contexte);

// The article of an order: its label when the stock holds that very code (letter case
// included); nothing otherwise. Throws db::Error.
std::optional<QString> Article_OF(const db::Database &stock, const QString &code);

// Writes the order. A new order takes the next number (read inside the write, so that
// the orders saved meanwhile by other stations count; a number taken meanwhile all the
// same is passed over) and is written with its component lines exploded from its bill of
// materials and their reservations, as one unit of work on the planning data base with
// the stock attached: a failure of either writes neither. What the explosion
// tells (a bill it could not explode, a refused reservation) is shown once the unit is
// committed. An existing order is written over only while its stored row is still the
// one read. On success the fiche holds the number and the new version. On refusal the
// message says why and the fiche is kept as typed. Data-base failures are refusals too.
struct ResultatEnregistrement {
    bool ecrit = false;
    QString message;
};
ResultatEnregistrement Enregistre_OF(const Bases_OF &bases, FicheOF &fiche);

// What a closing decides from: the order's state and quantities as it read them. Its
// write claims the order only while the order still holds them.
struct Ordre_Lu {
    QString etat;
    double qte = 0;
    double qteReel = 0;
};

// What the closings read and write of an order.
struct Ordre_Cloture {
    QString numOF;
    QString codArt;
    QString imputation;
    double qte = 0;     // planned, N (Null reads as 0)
    double qteReel = 0; // produced by the closings so far, R
    QDate cloture;      // the last closing's date; none when not closed
    QString etat;       // "" open, "P" closed in part, "T" closed in full
    bool preDestocke = false; // its components were issued by the issue preparation

    Ordre_Lu lu() const { return {etat, qte, qteReel}; }
};

// The order of that number; nothing when no order has it. Throws db::Error.
std::optional<Ordre_Cloture> Lit_Ordre_Cloture(const db::Database &plan, const QString &numOF);

// Writes the closing's total produced, date (none: Null) and state over the order, only
// while it still holds the state and quantities `lu` the closing decided from. Throws
// db::Error RecordChanged when another station removed, closed or changed it meanwhile,
// with a French message saying which; other db::Error on failure.
void Ecrit_Cloture_Ordre(const db::Database &plan, const QString &numOF, const Ordre_Lu &lu, double qteReel,
                         const QDate &cloture, const QString &etat);
// Why a closing is refused when the order no longer holds what it was read with.
QString OF_Change_Depuis_Lecture(const QString &numOF);

// Removes the order's row when it was never closed; its lines, lots and hours are the
// caller's. Throws db::Error, also when another station removed or closed it meanwhile.
void Supprime_Ordre(const db::Database &plan, const QString &numOF);

// The orders not closed in full, highest number first: the candidates of the multiple
// closing.
inline const QString Requete_OF_Non_Clotures = QStringLiteral(
    "SELECT * FROM TOFA WHERE COALESCE(TOFA_EtatCloture, '') <> 'T' ORDER BY TOFA_NumOF DESC");
// Their numbers, in that order. Throws db::Error.
QStringList OF_Non_Clotures(const db::Database &plan);

// The numbers of the orders of a job: those whose imputation's first five characters are
// the job's. Throws db::Error.
QStringList OF_Affaire(const db::Database &plan, const QString &affaire);

// An order's number and closing state (TOFA_EtatCloture as stored).
struct Etat_Ordre {
    QString numOF;
    db::Value etatCloture;
};
// The orders not closed in full, or all of them, lowest number first: those whose
// consumptions are brought up to date. Throws db::Error.
QList<Etat_Ordre> OF_A_Actualiser(const db::Database &plan, bool tous);

// Sets the order's mark of a confirmed issue preparation (TOFA_PREDSTK), which the closing
// reads to take the material cost from the exits. Throws db::Error.
void Marque_Pre_Destockage(const db::Database &plan, const QString &numOF);

// Marks the order printed (TOFA_EDITE) and the fiche with it. When the stored row was
// still the one the fiche was read from, the fiche takes the row's new version, so that
// its next save is not refused for this mark alone; otherwise the version stays, and that
// save still finds the other station's change. Throws db::Error, also when the order was
// removed meanwhile.
void Marque_OF_Edite(const db::Database &plan, FicheOF &fiche);

// What the needs of a plan read of the open orders: each order of an article not
// closed in full (an empty state is open), with what is still to make.
struct Reste_Ordre {
    QString numOF;
    QString varNom;
    QString imputation;
    double reste = 0; // quantity ordered less quantity made, Null read as 0
};
// In order number order. Throws db::Error.
QList<Reste_Ordre> Restes_Ordres_Ouverts(const db::Database &plan, const QString &codArt);

// What the open orders of every article still have to make, summed by article and
// bill-of-materials index (a Null index reads as ""), read at once. Throws db::Error.
struct Reste_Article {
    QString codArt;
    QString varNom;
    double reste = 0;
};
QList<Reste_Article> Restes_Par_Article(const db::Database &plan);

} // namespace orders
