/*
 * Reads, checks, numbers, saves, closes and deletes the rows of TOFA. One list of fields drives
 * both directions of the record: a row becomes texts for the window, and the texts become
 * parameters of an insert or an update. A new order gets its number, its row and its component
 * lines in one transaction, while an existing one is written only if its version still stands as
 * it was read. Closing and deletion skip the record and put their conditions in the SQL itself.
 * Messages met inside a unit are kept and shown after it has ended.
 */
#include "orders/ordre.h"
#include "forms/date_saisie.h"

#include "orders/grille_matiere.h"
#include "orders/matiere_of.h"
#include "platform/gridformat.h"
#include "platform/prompts.h"
#include "platform/runerror.h"
#include "platform/tablecursor.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/quantites.h"

#include <QLocale>

namespace orders {

using shell::TRAD;

namespace {

// Picks the conversion in Texte and in Valeur, which must stay each other's inverse: a kind added
// here needs its case in both.
enum class Genre { Texte, Date, Nombre, OuiNon };

// The name serves both as the column in the SQL and as the key of the text in the record.
struct ChampOF {
    QString nom;
    Genre genre;
};

// The fields of the record tab, in table order, with what their texts hold.
const QList<ChampOF> &Champs()
{
    // Built once and kept for the whole run, so the reference returned stays valid. Its order is
    // also the order of the columns and parameters in the insert and the update.
    static const QList<ChampOF> champs = {
        {QStringLiteral("TOFA_Date"), Genre::Date},         {QStringLiteral("TOFA_CodArt"), Genre::Texte},
        {QStringLiteral("TOFA_VarGam"), Genre::Texte},      {QStringLiteral("TOFA_Varnom"), Genre::Texte},
        {QStringLiteral("TOFA_IMPUT"), Genre::Texte},       {QStringLiteral("TOFA_Qte"), Genre::Nombre},
        {QStringLiteral("TOFA_DatDispoMat"), Genre::Date},  {QStringLiteral("TOFA_DebPrev"), Genre::Date},
        {QStringLiteral("TOFA_FinPrev"), Genre::Date},      {QStringLiteral("TOFA_Sec_Destin"), Genre::Texte},
        {QStringLiteral("TOFA_Instr"), Genre::Texte},       {QStringLiteral("TOFA_USER1"), Genre::Texte},
        {QStringLiteral("TOFA_USER2"), Genre::Texte},       {QStringLiteral("TOFA_USER3"), Genre::Texte},
        {QStringLiteral("TOFA_Site"), Genre::Texte},        {QStringLiteral("TOFA_EDITE"), Genre::OuiNon},
        {QStringLiteral("TOFA_PREDSTK"), Genre::OuiNon},    {QStringLiteral("TOFA_QteReel"), Genre::Nombre},
        {QStringLiteral("TOFA_Cloture"), Genre::Date},      {QStringLiteral("TOFA_EtatCloture"), Genre::Texte},
    };
    return champs;
}

// Fields the window shows but never writes: the closings, the issue preparation and
// the launch keep them.
bool Ecrit_Par_La_Fenetre(const QString &champ)
{
    // TOFA_EDITE is not in this list: each save writes it back from the record's text, which is
    // why Marque_OF_Edite refreshes that text as well as the row.
    static const QStringList lus = {QStringLiteral("TOFA_PREDSTK"), QStringLiteral("TOFA_QteReel"),
                                    QStringLiteral("TOFA_Cloture"), QStringLiteral("TOFA_EtatCloture")};
    return !lus.contains(champ, Qt::CaseInsensitive);
}

// Shared by Lit_OF and Marque_OF_Edite, so that the version taken again after the edit mark comes
// from the same query as the one taken at the first reading.
const QString Lecture = QStringLiteral("SELECT * FROM TOFA WHERE TOFA_NumOF = ?");

QString Texte(const db::Value &v, Genre genre)
{
    // Null becomes an empty text, which Valeur turns back into null for dates, numbers and texts;
    // a null yes/no comes back as false.
    if (v.isNull())
        return {};
    switch (genre) {
    case Genre::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case Genre::Nombre:
        // The locale is fixed, so the text does not vary with the regional settings of the
        // station.
        return shell::Texte_Nombre(v.toDouble(), QLocale(QLocale::French));
    case Genre::OuiNon:
        return v.toBool() ? QStringLiteral("1") : QString();
    case Genre::Texte:
        break;
    }
    return v.toString();
}

// The value written for a field's text; the checks have refused texts that are no date.
db::Value Valeur(const QString &texte, Genre genre)
{
    switch (genre) {
    case Genre::Date:
        // The date fields the window writes are the ones Controle_OF tests, so the fallback to an
        // empty QDate is met only by a caller that did not run that check.
        return texte.trimmed().isEmpty() ? db::Value() : db::Value(forms::Date_Saisie(texte).value_or(QDate()));
    case Genre::Nombre:
        return texte.trimmed().isEmpty() ? db::Value() : db::Value(shell::Val_Num(texte));
    case Genre::OuiNon:
        // Never null: an empty text or "0" is written as false, and whatever else as true.
        return db::Value(!texte.isEmpty() && texte != QLatin1String("0"));
    case Genre::Texte:
        break;
    }
    // Not trimmed, unlike dates and numbers: a text made of spaces is written as it stands.
    return texte.isEmpty() ? db::Value() : db::Value(texte);
}

// Tries before a new order gives up on numbers taken meanwhile.
constexpr int Essais_Numero = 50;

// Told when Insere returns false because the numbering has reached its ceiling. Running out of
// tries is another case: Insere throws it, and Echec words it.
QString Numero_Epuise()
{
    return TRAD(QStringLiteral("Plus aucun numéro d'OF n'est libre : le numéro ")) + QString::number(Numero_OF_Max)
           + TRAD(QStringLiteral(" est atteint. L'OF n'a pas été enregistré."));
}

QString Echec(const db::Error &e)
{
    return TRAD(QStringLiteral("L'OF n'a pas été enregistré : ")) + e.userMessage();
}

// Inserts the new order under the next free number, then runs `ensuite` on it in the same
// transaction; false when no number is left.
bool Insere(const db::Database &plan, FicheOF &fiche, const QStringList &champs, const db::Values &valeurs,
            const std::function<void(const QString &numero)> &ensuite)
{
    // The last number refused as taken; empty until a first refusal.
    QString dernier;
    for (int essai = 0; essai < Essais_Numero; ++essai) {
        // Each try has its own transaction: `continue` leaves the refused one uncommitted, and the
        // next try reads the last number afresh.
        db::Transaction ecriture(plan);
        // The last number read now counts the orders other stations saved meanwhile; one
        // that is taken all the same (numbers out of order) is passed over.
        std::optional<QString> numero = Numero_Apres(Dernier_Numero_OF(plan));
        // Without this the loop could propose the same taken number at each try. If the last key
        // begins with a letter, Numero_Apres starts again at 000001; should that be refused, the
        // next try gets 000001 once more, sees it is not above `dernier`, and moves on to 000002.
        if (numero && !dernier.isEmpty() && *numero <= dernier) // six digits each: text order is number order
            numero = Numero_Apres(dernier);
        if (!numero)
            return false;
        // One mark more than the fields, for the number put in front: the 16 fields the window
        // writes give 17 marks.
        QStringList marques(champs.size() + 1, QStringLiteral("?"));
        db::Values tout = valeurs;
        tout.prepend(*numero);
        try {
            plan.execute(QStringLiteral("INSERT INTO TOFA (TOFA_NumOF, %1) VALUES (%2)")
                             .arg(champs.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                         tout);
        } catch (const db::Error &e) {
            // Only a number already taken is worth another try; other failures go up to the
            // caller.
            if (e.number() != db::err::DuplicateKey)
                throw;
            dernier = *numero;
            continue;
        }
        // Called outside the try above, so that a duplicate key met while the component lines are
        // written ends the save instead of passing for a taken number.
        ensuite(*numero);
        ecriture.commit();
        // Set only after the commit: a save that fails leaves the record's number as it was.
        fiche.numOF = *numero;
        return true;
    }
    throw db::Error(db::err::DuplicateKey, TRAD(QStringLiteral("Aucun numéro d'OF libre n'a été trouvé.")));
}

// What the explosion of a new order tells once its unit is committed.
void Dit_Matiere(const Matiere_Ecrite &matiere)
{
    for (const QString &texte : matiere.avis)
        ui::msg(texte);
    // A stop does not undo the order. Matiere_OF_Unite returns it instead of throwing, so the unit
    // commits the order without component lines, and the user learns here why they are absent.
    if (!matiere.arret.isEmpty()) {
        if (matiere.bip)
            ui::prompts().beep();
        ui::msg(matiere.arret);
    }
    for (const QString &texte : stock::Avis_Unite())
        ui::msg(texte);
}

} // namespace

// Fills a text for each field of the list, including those the window only shows, and keeps the
// row's version for the check made at the next save. Nothing is returned when the order does not
// exist.
std::optional<FicheOF> Lit_OF(const db::Database &plan, const QString &numOF)
{
    db::Query q = plan.versionedQuery(Lecture, {numOF});
    if (!q.next())
        return std::nullopt;
    FicheOF fiche;
    fiche.numOF = q.value(QStringLiteral("TOFA_NumOF")).toString();
    for (const ChampOF &c : Champs())
        fiche.textes.insert(c.nom, Texte(q.value(c.nom), c.genre));
    // The number is the key: this call ends the rows, and with them comes their version.
    q.next();
    fiche.version = q.version();
    return fiche;
}

// Gives the row's values as the table holds them, not turned into texts; a save uses it to feed
// the explosion with the order it has just inserted.
std::optional<QHash<QString, db::Value>> Champs_OF(const db::Database &plan, const QString &numOF)
{
    db::Query q = plan.query(Lecture, {numOF});
    if (!q.next())
        return std::nullopt;
    return q.fieldsByName();
}

// Leaves number and version unset: Insere gives the number, and the reading back after the save
// gives the version. The date takes the form that Texte produces, so it goes through the same
// checks as a date that was read.
FicheOF Nouvelle_Fiche_OF(const QDate &aujourdhui)
{
    FicheOF f;
    f.textes.insert(QStringLiteral("TOFA_Date"), aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
    f.textes.insert(QStringLiteral("TOFA_VarGam"), QStringLiteral("00"));
    return f;
}

// Adds one to the digits that lead the text and stops at the first other character: "000123A"
// gives 123, then "000124". A text that is empty or starts with a letter counts as 0 and gives
// "000001". Nothing is returned once the ceiling is passed.
std::optional<QString> Numero_Apres(const QString &dernier)
{
    qint64 n = 0;
    for (const QChar c : dernier) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        // Tested at each digit, so that a long row of digits is refused before it can overflow the
        // 64-bit count.
        if (n > Numero_OF_Max)
            return std::nullopt;
    }
    // The ceiling itself can still be given; only the number after it is refused.
    if (++n > Numero_OF_Max)
        return std::nullopt;
    // Padded to six digits, since Insere compares numbers as texts and the key is ordered as text.
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The last number in key order, which need not be that of the order entered last.
QString Dernier_Numero_OF(const db::Database &plan)
{
    db::TableCursor ordres(plan, QStringLiteral("TOFA"), true);
    ordres.setIndex(QStringLiteral("PrimaryKey"));
    // An empty table has no last row to move to; the empty text returned makes Numero_Apres begin
    // at 000001.
    if (ordres.recordCount() == 0)
        return {};
    ordres.moveLast();
    return ordres.field(QStringLiteral("TOFA_NumOF")).toString();
}

bool Qte_OF_Admise(double qte)
{
    // A component's rule, and never below 0.
    return Qte_Composant_Admise(qte) && stock::Qte_Nette(qte) >= 0;
}

// One test for the window's check and for the save itself. A blank text, a text that is no number
// and a quantity outside the rule all come back as nothing, so the callers cannot tell them apart
// and show one message.
std::optional<double> Qte_OF_Saisie(const QString &texte)
{
    if (texte.trimmed().isEmpty())
        return std::nullopt;
    double qte = 0;
    try {
        qte = shell::Val_Num(texte);
    } catch (const rt::Error &) {
        return std::nullopt; // not a number
    }
    if (!Qte_OF_Admise(qte))
        return std::nullopt;
    return qte;
}

// Stops at the first refusal and names the field it concerns, so the order of the tests decides
// what the user is told first. It only reads the record.
std::optional<Refus> Controle_OF(const FicheOF &fiche, const ContexteSaisie &contexte)
{
    if (contexte.multiSite && fiche.texte(QStringLiteral("TOFA_Site")).trimmed().isEmpty())
        return Refus{ChampRefuse::Site, TRAD(QStringLiteral("Vous devez choisir un site"))};
    // The one refusal without a message: the caller has only the field value to go by.
    if (contexte.listeVide && !contexte.enCreation)
        return Refus{ChampRefuse::Ajout, {}};
    const QString date = fiche.texte(QStringLiteral("TOFA_Date"));
    if (date.trimmed().isEmpty())
        return Refus{ChampRefuse::Date, TRAD(QStringLiteral("Date obligatoire"))};
    if (fiche.texte(QStringLiteral("TOFA_CodArt")).trimmed().isEmpty())
        return Refus{ChampRefuse::CodArt, TRAD(QStringLiteral("Code article obligatoire"))};
    // The components are reserved for this quantity: one typing slip would spoil the free
    // stock of each of them.
    if (!Qte_OF_Saisie(fiche.texte(QStringLiteral("TOFA_Qte"))))
        return Refus{ChampRefuse::Qte, TRAD(QStringLiteral("Saisie incorrecte."))};
    // A text that is no date would reach the table as nothing, or be refused by it.
    const QList<std::pair<QString, ChampRefuse>> dates = {{QStringLiteral("TOFA_Date"), ChampRefuse::Date},
                                                          {QStringLiteral("TOFA_DatDispoMat"), ChampRefuse::DatDispoMat},
                                                          {QStringLiteral("TOFA_DebPrev"), ChampRefuse::DebPrev},
                                                          {QStringLiteral("TOFA_FinPrev"), ChampRefuse::FinPrev}};
    // A blank date passes here, as only TOFA_Date is mandatory and its absence was refused above.
    for (const auto &[champ, refus] : dates) {
        const QString t = fiche.texte(champ);
        if (!t.trimmed().isEmpty() && !forms::Date_Saisie(t))
            return Refus{refus, TRAD(QStringLiteral("Date incorrecte."))};
    }
    // The load and the shortages are placed between the two: an order cannot end before it starts.
    const std::optional<QDate> debut = forms::Date_Saisie(fiche.texte(QStringLiteral("TOFA_DebPrev")));
    const std::optional<QDate> fin = forms::Date_Saisie(fiche.texte(QStringLiteral("TOFA_FinPrev")));
    // The same day for both is accepted, and nothing is compared unless both texts give a date.
    if (debut && fin && *fin < *debut)
        return Refus{ChampRefuse::FinPrev, TRAD(QStringLiteral("La fin prévue est antérieure au début prévu."))};
    return std::nullopt;
}

// The code found must equal the one asked for to the letter, capitals included: were the lookup to
// find "ab1" for "AB1", nothing would be returned. A closed stock also gives nothing, so an empty
// answer does not prove that the article is missing.
std::optional<QString> Article_OF(const db::Database &stock, const QString &code)
{
    if (code.isEmpty() || !stock.isOpen())
        return std::nullopt;
    const std::optional<stock::Article> a = stock::Cherche_Article_Stock(stock, code);
    if (!a || a->code != code)
        return std::nullopt;
    return a->libelle;
}

// On false nothing was written and the message says why. On true the order is committed, and a
// message then means only that it could not be read back. The record leaves with its number and,
// if the reading back worked, its new version.
ResultatEnregistrement Enregistre_OF(const Bases_OF &bases, FicheOF &fiche)
{
    const db::Database &plan = bases.plan;
    QStringList champs;
    db::Values valeurs;
    for (const ChampOF &c : Champs()) {
        if (!Ecrit_Par_La_Fenetre(c.nom))
            continue;
        // Both lists grow together: the value at one place belongs to the field at the same place,
        // on which the insert and the update rely.
        champs << c.nom;
        valeurs << Valeur(fiche.texte(c.nom), c.genre);
    }
    // Whoever calls, no order is written with a quantity the save's check refuses.
    if (!Qte_OF_Saisie(fiche.texte(QStringLiteral("TOFA_Qte"))))
        return {false, TRAD(QStringLiteral("Saisie incorrecte."))};
    // Kept from before the insert, which gives the record its number; the steps after it still
    // need to know which case this was.
    const bool nouvelle = fiche.nouvelle();
    // The explosion reads the bill in the stock: opened before the unit, which no box may interrupt.
    if (nouvelle && !bases.Ouvre_Stock())
        return {false, TRAD(QStringLiteral("L'OF n'a pas été enregistré."))};
    // Declared outside the try, so that what the explosion has to tell outlives the transaction
    // and can be shown after the commit.
    Matiere_Ecrite matiere;
    try {
        if (nouvelle) {
            // The order and its component lines are one unit: an order never stays without them
            // because their writing failed.
            const auto explose = [&](const QString &numero) {
                // Reads the row back inside the same transaction, which is why it is used without
                // a test, and so that the explosion works on the stored values. The names below
                // are looked up in capitals, unlike in the field list: a QHash minds case, and a
                // key not found gives an empty value without an error.
                const std::optional<QHash<QString, db::Value>> ordre = Champs_OF(plan, numero);
                matiere = Matiere_OF_Unite(plan, bases.stock, bases.contexte,
                                           {numero, ordre->value(QStringLiteral("TOFA_CODART")).toString(),
                                            ordre->value(QStringLiteral("TOFA_VARNOM")).toString(),
                                            ordre->value(QStringLiteral("TOFA_QTE")),
                                            ordre->value(QStringLiteral("TOFA_DEBPREV")).toDate()});
            };
            if (!Insere(plan, fiche, champs, valeurs, explose))
                return {false, Numero_Epuise()};
        } else {
            // The version check and the update share this transaction, so that the row verified is
            // the row written over.
            db::Transaction ecriture(plan);
            // Written over only as it was read: another station's save is never lost.
            fiche.version.check(plan);
            QStringList affectations;
            for (const QString &c : champs)
                affectations << c + QStringLiteral(" = ?");
            // The parameters follow the assignments, with the number last for the WHERE.
            db::Values tout = valeurs;
            tout << fiche.numOF;
            plan.execute(QStringLiteral("UPDATE TOFA SET %1 WHERE TOFA_NumOF = ?").arg(affectations.join(u',')), tout);
            ecriture.commit();
        }
    } catch (const db::Error &e) {
        stock::Avis_Unite(); // the notices of reservations undone with the rest
        // Only the version check of an existing order calls for this message; a new order was
        // never read, so its failures are told by Echec.
        if (!nouvelle && e.number() == db::err::RecordChanged)
            return {false, TRAD(QStringLiteral("L'OF ")) + fiche.numOF
                               + TRAD(QStringLiteral(" a été modifié ou supprimé par un autre poste depuis que vous "
                                                     "l'avez lu : vos modifications n'ont pas été enregistrées. "
                                                     "Annulez pour le relire."))};
        return {false, Echec(e)};
    }
    // Shown after the commit, as a message box waiting for its answer must not keep the
    // transaction open.
    if (nouvelle)
        Dit_Matiere(matiere);
    // Takes the version of the row just written; with the old one, the next save from the same
    // window would be refused because of this very write.
    try {
        if (const std::optional<FicheOF> relue = Lit_OF(plan, fiche.numOF))
            fiche.version = relue->version;
    } catch (const db::Error &e) {
        // The order is written; only its reading back failed.
        return {true, e.userMessage()};
    }
    return {true, {}};
}

// The columns are taken by position: the SELECT and the members of Ordre_Cloture must keep the
// same order.
std::optional<Ordre_Cloture> Lit_Ordre_Cloture(const db::Database &plan, const QString &numOF)
{
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF, TOFA_CodArt, TOFA_IMPUT, TOFA_Qte, TOFA_QteReel, "
                                            "TOFA_Cloture, TOFA_EtatCloture, TOFA_PREDSTK FROM TOFA WHERE TOFA_NumOF = ?"),
                             {numOF});
    if (!q.next())
        return std::nullopt;
    return Ordre_Cloture{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                         q.value(4).toDouble(), q.value(5).toDate(),   q.value(6).toString(), q.value(7).toBool()};
}

// The state and quantities read earlier stand in the WHERE, so the comparison and the writing are
// one statement. If the order was read with 40 made and another station has since brought it to
// 50, no row matches and nothing is written. The row is then looked up again only to tell a
// deleted order from a changed one.
void Ecrit_Cloture_Ordre(const db::Database &plan, const QString &numOF, const Ordre_Lu &lu, double qteReel,
                         const QDate &cloture, const QString &etat)
{
    // Null reads as "" and 0, as Lit_Ordre_Cloture reads them.
    if (plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_QteReel = ?, TOFA_Cloture = ?, TOFA_EtatCloture = ? "
                                    "WHERE TOFA_NumOF = ? AND COALESCE(TOFA_EtatCloture, '') = COALESCE(?, '') "
                                    "AND COALESCE(TOFA_Qte, 0) = ? AND COALESCE(TOFA_QteReel, 0) = ?"),
                     {qteReel, db::Value(cloture), etat, numOF, lu.etat, lu.qte, lu.qteReel})
        == 1)
        return;
    if (!Lit_Ordre_Cloture(plan, numOF))
        throw db::Error(db::err::RecordChanged,
                        TRAD("L'OF n° ") + numOF + TRAD(" a été supprimé par un autre poste."));
    throw db::Error(db::err::RecordChanged, OF_Change_Depuis_Lecture(numOF));
}

QString OF_Change_Depuis_Lecture(const QString &numOF)
{
    return TRAD("L'OF n° ") + numOF
           + TRAD(" a été modifié ou clôturé par un autre poste depuis sa lecture : relisez-le avant de le clôturer.");
}

// The condition on the state is part of the DELETE, so an order closed in the meantime stays. A
// null state, an empty one or one made of spaces counts as not closed. Only the row of TOFA is
// removed here.
void Supprime_Ordre(const db::Database &plan, const QString &numOF)
{
    if (plan.execute(QStringLiteral("DELETE FROM TOFA WHERE TOFA_NumOF = ? AND trim(ifnull(TOFA_EtatCloture, '')) = ''"),
                     {numOF})
        == 1)
        return;
    // Read after the failed deletion, only to choose the message: a row still there was held back
    // by its state.
    const bool existe = Lit_Ordre_Cloture(plan, numOF).has_value();
    throw db::Error(db::err::RecordChanged,
                    TRAD("L'OF n° ") + numOF
                        + (existe ? TRAD(" a été clôturé par un autre poste.") : TRAD(" a été supprimé par un autre poste.")));
}

QStringList OF_Non_Clotures(const db::Database &plan)
{
    QStringList numeros;
    db::Query q = plan.query(Requete_OF_Non_Clotures);
    while (q.next())
        numeros << q.value(QStringLiteral("TOFA_NumOF")).toString();
    return numeros;
}

// Compares the first five characters of TOFA_IMPUT with the whole argument: "12345" finds
// "12345-02", while an argument longer than five characters finds nothing.
QStringList OF_Affaire(const db::Database &plan, const QString &affaire)
{
    QStringList numeros;
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF FROM TOFA WHERE substr(TOFA_IMPUT, 1, 5) = ?"), {affaire});
    while (q.next())
        numeros << q.value(0).toString();
    return numeros;
}

// Without `tous`, orders in state 'T' are left out, and a null state counts as open. The state is
// returned as a raw value, so null and an empty text stay distinct.
QList<Etat_Ordre> OF_A_Actualiser(const db::Database &plan, bool tous)
{
    QList<Etat_Ordre> ordres;
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF, TOFA_EtatCloture FROM TOFA %1ORDER BY TOFA_NumOF")
                                 .arg(tous ? QString() : QStringLiteral("WHERE COALESCE(TOFA_EtatCloture, '') <> 'T' ")));
    while (q.next())
        ordres.append({q.value(0).toString(), q.value(1)});
    return ordres;
}

// The window's save leaves this column out, so saving the record later does not clear the mark.
void Marque_Pre_Destockage(const db::Database &plan, const QString &numOF)
{
    plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_PREDSTK = ? WHERE TOFA_NumOF = ?"), {true, numOF});
}

// Sets the mark even if another station has changed the order since it was read, but renews the
// record's version only if it was still current. Renewing it regardless would let the next save
// write over the other station's changes unnoticed.
void Marque_OF_Edite(const db::Database &plan, FicheOF &fiche)
{
    db::Transaction ecriture(plan);
    bool suivie = !fiche.version.isNull();
    try {
        fiche.version.check(plan);
    } catch (const db::Error &e) {
        if (e.number() != db::err::RecordChanged)
            throw;
        suivie = false;
    }
    // No row updated means that the order has been deleted; the throw leaves before the commit.
    if (plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_EDITE = ? WHERE TOFA_NumOF = ?"), {true, fiche.numOF}) == 0)
        throw db::Error(db::err::NoCurrentRecord, TRAD(QStringLiteral("L'OF n° ")) + fiche.numOF
                                                      + TRAD(QStringLiteral(" n'existe plus !!!")));
    // Taken before the commit, so that no other station's change can slip in between the mark and
    // the version.
    if (suivie)
        fiche.version = db::RowVersion::of(plan, Lecture, {fiche.numOF});
    ecriture.commit();
    // Keeps the text in step with the row; otherwise the next save would write the old value back.
    fiche.textes.insert(QStringLiteral("TOFA_EDITE"), QStringLiteral("1"));
}

// What remains is the planned quantity less the quantity made, null counting as 0. It is not held
// at zero: 100 planned and 120 made give -20.
QList<Reste_Ordre> Restes_Ordres_Ouverts(const db::Database &plan, const QString &codArt)
{
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF, TOFA_VARNOM, TOFA_IMPUT, "
                                            "COALESCE(TOFA_QTE, 0) - COALESCE(TOFA_QteReel, 0) FROM TOFA "
                                            "WHERE TOFA_CODART = ? AND COALESCE(TOFA_EtatCloture, '') <> 'T' "
                                            "ORDER BY TOFA_NumOF"),
                             {codArt});
    QList<Reste_Ordre> restes;
    while (q.next())
        restes.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    return restes;
}

// A null index and an empty one fall into the same group. An order made beyond its plan lowers the
// total of its group: -20 on one and 50 on another give 30. The rows come in no set order.
QList<Reste_Article> Restes_Par_Article(const db::Database &plan)
{
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_CODART, COALESCE(TOFA_VARNOM, ''), "
                                            "SUM(COALESCE(TOFA_QTE, 0) - COALESCE(TOFA_QteReel, 0)) FROM TOFA "
                                            "WHERE COALESCE(TOFA_EtatCloture, '') <> 'T' "
                                            "GROUP BY TOFA_CODART, COALESCE(TOFA_VARNOM, '')"));
    QList<Reste_Article> restes;
    while (q.next())
        restes.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return restes;
}

} // namespace orders
