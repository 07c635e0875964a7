#include "orders/matiere_of.h"

#include "orders/ligne_matiere.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/lien.h"
#include "stock/reservation.h"
#include "techdata/gamme.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace orders {

namespace {

struct LignePrevue {
    QString codArt, poste;
    double qte = 0;
    bool reserver = false;
};

// The lines of one explosion, met depth first; a component met again at the same
// position adds to its line.
class Lignes {
public:
    void ajoute(const QString &codArt, const QString &poste, double qte, bool reserver)
    {
        const QString cle = codArt.toUpper() + u'\n' + poste.toUpper();
        if (const auto rang = m_rangs.constFind(cle); rang != m_rangs.cend()) {
            m_lignes[*rang].qte += qte;
            return;
        }
        m_rangs.insert(cle, int(m_lignes.size()));
        m_lignes.append({codArt, poste, qte, reserver});
    }
    const QList<LignePrevue> &liste() const { return m_lignes; }

private:
    QList<LignePrevue> m_lignes;
    QHash<QString, int> m_rangs;
};

// Ends the reading: nothing is to be written. Its message is told after the notices met
// before it; a loop is told with a beep.
struct Arret {
    QString message;
    bool bip = false;
};

// The reading of one bill of materials. Each parent's links, each article's rules and
// routing are read once per explosion, however often the bill meets them (once per
// transaction with the reads of the caller).
class Lecture {
public:
    Lecture(const db::Database &plan, const db::Database &stock, const Ordre_Matiere &ordre, QStringList &avis,
            Lectures_Nomenclature *lectures)
        : m_plan(plan), m_stock(stock), m_ordre(ordre), m_avis(avis),
          m_propres(lectures ? nullptr : std::make_unique<Lectures_Nomenclature>()),
          m_lectures(lectures ? lectures : m_propres.get())
    {
        m_lectures->suit(plan, stock);
    }

    QList<stock::Lien> liens(const QString &pere) { return m_lectures->liens(m_stock, pere, m_ordre.varnom); }

    // Level 1 reads the links of the order's article, which has no entry in the chain.
    void parcourt(const QString &pere, int niveau, double qtePere)
    {
        for (const stock::Lien &lien : liens(pere)) {
            if (!stock::Lien_Valide(lien, m_ordre.debPrev))
                continue;
            const double qte = lien.qteUni * qtePere;
            const std::optional<stock::Regles_Article> regles = reglesDe(lien.fils);
            if (!regles) {
                m_avis.append(shell::TRAD(QStringLiteral("ATTENTION : Le composant ") + lien.fils
                                          + QStringLiteral(" n'existe plus !!!")));
                m_lignes.ajoute(lien.fils, lien.poste, qte, false);
                continue;
            }
            if (passeAuTravers(lien.fils, *regles)) {
                verifieBoucle(lien.fils, niveau);
                if (niveau >= Niveau_Max_Nomenclature) {
                    throw Arret{shell::TRAD("La nomenclature de ") + m_ordre.codArt + shell::TRAD(" dépasse ")
                                + QString::number(Niveau_Max_Nomenclature) + shell::TRAD(" niveaux : aucun composant de l'OF ")
                                + m_ordre.numOF + shell::TRAD(" n'a été écrit.")};
                }
                m_chaine.append(lien.fils);
                parcourt(lien.fils, niveau + 1, qte);
                m_chaine.removeLast();
                continue;
            }
            m_lignes.ajoute(lien.fils, lien.poste, qte, !regles->destockManu);
        }
    }

    const Lignes &lignes() const { return m_lignes; }

private:
    std::optional<stock::Regles_Article> reglesDe(const QString &code) { return m_lectures->regles(m_stock, code); }

    bool aUneGamme(const QString &code) { return m_lectures->aUneGamme(m_plan, code); }

    // A made article without an order of its own whose bill exists under the order's
    // index; every other one is a line, bought or not, with or without links.
    bool passeAuTravers(const QString &code, const stock::Regles_Article &regles)
    {
        if (regles.type != u"F") // bought, or of a type of its own: a line
            return false;
        if (!regles.pasdOF && aUneGamme(code))
            return false;
        return !liens(code).isEmpty();
    }

    // The chain holds the articles read at levels 2 and deeper; level 1 stands empty.
    void verifieBoucle(const QString &code, int niveau)
    {
        for (int k = 0; k < niveau; ++k) {
            if (m_chaine.at(k).compare(code, Qt::CaseInsensitive) != 0)
                continue;
            throw Arret{shell::TRAD("Attention, nomenclature bouclante entre ") + m_chaine.at(k) + shell::TRAD(" et ")
                             + (niveau >= 2 ? m_chaine.at(niveau - 2) : QString()),
                         true};
        }
    }

    const db::Database &m_plan;
    const db::Database &m_stock;
    const Ordre_Matiere &m_ordre;
    QStringList &m_avis; // the notices met, in order
    QStringList m_chaine{QString()};
    Lignes m_lignes;
    std::unique_ptr<Lectures_Nomenclature> m_propres; // when the caller gives none
    Lectures_Nomenclature *m_lectures;
};

// An order that lacks what the explosion needs: the message, else nothing.
QString Manque(const Ordre_Matiere &ordre)
{
    QString manque;
    if (!ordre.debPrev.isValid())
        manque = shell::TRAD(" n'a pas de date de début prévue");
    else if (ordre.varnom.trimmed().isEmpty())
        manque = shell::TRAD(" n'a pas d'indice de nomenclature");
    else if (ordre.qte.isNull())
        manque = shell::TRAD(" n'a pas de quantité prévue");
    else
        return {};
    return shell::TRAD("L'OF ") + ordre.numOF + manque + shell::TRAD(" : ses composants n'ont pas été calculés.");
}

bool Ascii(const QString &texte)
{
    return std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

double Reserve(const stock::Contexte &stock, const LignePrevue &ligne, QStringList &refus,
               stock::Quantites_Reservees *reservees)
{
    db::Value quantite(ligne.qte);
    double libre = 0, reserve = 0;
    try {
        if (stock::ST_res0(stock, ligne.codArt, quantite, libre, reserve, reservees))
            return quantite.toDouble();
    } catch (const stock::Echec_Stock &e) {
        // Refused by a rule: the line stays unreserved; an engine failure undoes the explosion.
        if (!stock::Refus_Regle(e))
            throw;
        refus.append(e.description());
    }
    return 0;
}

// The lines and their reservations in the open transaction; the refusals of a rule are
// returned, an engine failure is thrown.
QStringList Ecrit_Lignes(const db::Database &plan, const stock::Contexte &stock, const Ordre_Matiere &ordre,
                         const QList<LignePrevue> &lignes, stock::Quantites_Reservees *reservees = nullptr)
{
    QStringList refus;
    // The lines of an explosion are one per component and position as the capitals of
    // their codes tell them apart, which for codes in ASCII is how the data base tells
    // them apart: an order without lines has them added at once. Codes in other letters
    // (and those after them) look for a line to add to, as lines of an order that has some.
    bool neuves = !lignes.isEmpty() && !A_Lignes_Matiere(plan, ordre.numOF);
    for (const LignePrevue &ligne : lignes) {
        const double reserve = ligne.reserver ? Reserve(stock, ligne, refus, reservees) : 0.0;
        neuves = neuves && Ascii(ligne.codArt) && Ascii(ligne.poste);
        if (neuves)
            Insere_Ligne_Matiere(plan, ordre.numOF, ligne.codArt, ligne.poste, ligne.qte, reserve);
        else
            Ajoute_Ligne_Matiere(plan, ordre.numOF, ligne.codArt, ligne.poste, ligne.qte, reserve);
    }
    return refus;
}

// The lines and their reservations, all of them or none.
void Ecrit(const Bases_OF &bases, const Ordre_Matiere &ordre, const QList<LignePrevue> &lignes)
{
    QStringList refus;
    try {
        db::Transaction unite(bases.plan);
        refus = Ecrit_Lignes(bases.plan, bases.contexte, ordre, lignes);
        unite.commit();
    } catch (const db::Error &e) {
        stock::Avis_Unite(); // notices of reservations undone with the rest
        ui::msg(QStringLiteral("Proc. P_matiere_OF : ") + e.userMessage() + QStringLiteral("\r\n")
                + shell::TRAD("Aucun composant de l'OF ") + ordre.numOF + shell::TRAD(" n'a été écrit."));
        return;
    }
    for (const QString &texte : refus + stock::Avis_Unite())
        ui::msg(texte);
}

// The explosion read, or nothing when the order has no bill (its notice told in avis).
// The caller has checked that the order lacks nothing (Manque).
std::optional<Lecture> Lit_Nomenclature(const db::Database &plan, const db::Database &stock, const Ordre_Matiere &o,
                                        QStringList &avis, Lectures_Nomenclature *lectures = nullptr)
{
    std::optional<Lecture> lecture(std::in_place, plan, stock, o, avis, lectures);
    if (lecture->liens(o.codArt).isEmpty()) {
        avis.append(o.codArt + shell::TRAD(" sans décomposition!"));
        return std::nullopt;
    }
    lecture->parcourt(o.codArt, 1, o.qte.toDouble());
    return lecture;
}

} // namespace

QList<stock::Lien> Lectures_Nomenclature::liens(const db::Database &stock, const QString &pere, const QString &varPere)
{
    // A copy (shared, not duplicated): reading another parent may move the entries.
    const QString cle = pere.toUpper() + u'\n' + varPere;
    auto it = m_liens.find(cle);
    if (it == m_liens.end())
        it = m_liens.insert(cle, stock::Liens_Nomenclature(stock, pere, varPere));
    return *it;
}

std::optional<stock::Regles_Article> Lectures_Nomenclature::regles(const db::Database &stock, const QString &code)
{
    const QString cle = code.toUpper();
    auto it = m_regles.find(cle);
    if (it == m_regles.end())
        it = m_regles.insert(cle, stock::Cherche_Regles_Article(stock, code));
    return *it;
}

bool Lectures_Nomenclature::aUneGamme(const db::Database &plan, const QString &code)
{
    const QString cle = code.toUpper();
    auto it = m_gammes.find(cle);
    if (it == m_gammes.end())
        it = m_gammes.insert(cle, techdata::A_Une_Gamme(plan, code));
    return *it;
}

const techdata::Gamme &Lectures_Nomenclature::sousTraitees(const db::Database &plan, const QString &code,
                                                            const QString &indice)
{
    const QString cle = code + u'\n' + indice;
    auto it = m_operations.find(cle);
    if (it == m_operations.end())
        it = m_operations.insert(cle, techdata::Operations_Sous_Traitees(plan, code, indice));
    return *it;
}

void Lectures_Nomenclature::suit(const db::Database &plan, const db::Database &stock)
{
    const quint64 transaction = plan.writeTransaction();
    if (transaction != 0 && transaction == m_transaction)
        return;
    // Read in a transaction during which nobody else could write, then in this one: what was
    // read holds as long as nobody else has committed to either file in between.
    const bool suivies = transaction != 0 && m_transaction != 0;
    m_transaction = transaction;
    if (transaction == 0) {
        m_versions = {-1, -1};
    } else {
        const std::pair<qint64, qint64> versions{plan.commitsByOthers(), stock.commitsByOthers()};
        if (suivies && versions == m_versions)
            return;
        m_versions = versions;
    }
    m_liens.clear();
    m_regles.clear();
    m_gammes.clear();
    m_operations.clear();
}

void P_matiere_OF(const Bases_OF &bases, const db::TableCursor &ordre)
{
    QStringList avis;
    const auto dit = [&avis] {
        for (const QString &texte : std::exchange(avis, {}))
            ui::msg(texte);
    };
    try {
        Ordre_Matiere o;
        o.numOF = ordre.field(QStringLiteral("TOFA_NumOF")).toString();
        o.codArt = ordre.field(QStringLiteral("TOFA_CodArt")).toString();
        o.varnom = ordre.field(QStringLiteral("TOFA_Varnom")).toString();
        o.debPrev = ordre.field(QStringLiteral("TOFA_DebPrev")).toDate();
        o.qte = ordre.field(QStringLiteral("TOFA_Qte"));
        if (const QString manque = Manque(o); !manque.isEmpty())
            throw Arret{manque};
        if (!bases.Ouvre_Stock())
            return; // its message said why
        const std::optional<Lecture> lecture = Lit_Nomenclature(bases.plan, bases.stock, o, avis);
        dit();
        if (!lecture || lecture->lignes().liste().isEmpty())
            return;
        Ecrit(bases, o, lecture->lignes().liste());
    } catch (const Arret &arret) {
        // Nothing was written.
        dit();
        if (arret.bip)
            ui::prompts().beep();
        ui::msg(arret.message);
    } catch (const db::Error &e) {
        dit();
        ui::msg(QStringLiteral("Proc. P_matiere_OF : ") + e.userMessage());
    }
}

Matiere_Ecrite Matiere_OF_Unite(const db::Database &plan, const db::Database &stock, const stock::Contexte &contexte,
                                const Ordre_Matiere &ordre, Lectures_Nomenclature *lectures,
                                stock::Quantites_Reservees *reservees)
{
    Matiere_Ecrite r;
    try {
        if (const QString manque = Manque(ordre); !manque.isEmpty())
            throw Arret{manque};
        const std::optional<Lecture> lecture = Lit_Nomenclature(plan, stock, ordre, r.avis, lectures);
        if (!lecture)
            return r;
        r.avis.append(Ecrit_Lignes(plan, contexte, ordre, lecture->lignes().liste(), reservees));
    } catch (const Arret &arret) {
        r.arret = arret.message;
        r.bip = arret.bip;
    }
    return r;
}

} // namespace orders
