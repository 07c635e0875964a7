/*
 * Reads, checks, replaces and deletes the operations that TGAM stores for an article and index,
 * and answers look-ups on that table. The loaders share one row reader, which depends on the
 * column order of their statements. A save passes Controle_Gamme first, then deletes the old rows
 * and inserts the new ones in a single transaction. The version that Charge_Gamme puts in a
 * LectureGamme is handed back to Enregistre_Gamme or Efface_Gamme, which test it before touching a
 * row. The loaders and Efface_Gamme let db::Error through, while Enregistre_Gamme turns it into a
 * message and false.
 */
#include "techdata/gamme.h"

#include "platform/prompts.h"
#include "purchase/fournisseur.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "techdata/section.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace techdata {

using shell::TRAD;

BasesGamme Bases_Courantes(const shell::VueEtat &etat)
{
    const shell::EtatBases &b = etat.Bases;
    // Without a purchasing path the third base is a default one, not open, and Controle_Gamme then
    // skips the supplier check.
    return {b.Base_Plan, b.Base_Stock, etat.Chemins.Chemin_Achat.isEmpty() ? db::Database() : b.Base_Achat};
}

namespace {

// operationLue reads these columns by position, 0 to 8: a column added or moved here must be moved
// there and in Toutes_Operations too.
const QString ColonnesTGAM = QStringLiteral("SELECT TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, TGAM_TmpPrep, TGAM_TmpPie, "
                                            "TGAM_Note, TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn FROM TGAM ");
// Serves both the load and the version taken after a save, so that the two versions describe the
// same columns in the same order. It is built from ColonnesTGAM and must stay below it.
const QString LectureTGAM =
    ColonnesTGAM + QStringLiteral("WHERE TGAM_CodArt = ? AND TGAM_VarGam = ? ORDER BY TGAM_NumOpe");

// The operation of the current row of a statement made on ColonnesTGAM.
OperationGamme operationLue(const db::Query &q)
{
    OperationGamme o;
    o.numOpe = int(q.value(0).toLong());
    o.codSec = q.value(1).toString();
    o.libOpe = q.value(2).toString();
    o.tmpPrep = q.value(3).toDouble();
    o.tmpPie = q.value(4).toDouble();
    o.note = q.value(5).toString();
    // A null duration stays "none" instead of becoming 0, and the save writes it back as null.
    if (!q.value(6).isNull())
        o.dureeCycle = q.value(6).toDouble();
    o.joursCycle = q.value(7).toString();
    o.codFourn = q.value(8).toString();
    return o;
}

// The operations of the rows of a statement made on ColonnesTGAM.
Gamme Lit_Operations(db::Query &q)
{
    Gamme gamme;
    while (q.next())
        gamme.append(operationLue(q));
    return gamme;
}

} // namespace

Gamme Charge_Gamme(const db::Database &plan, const QString &article, const QString &indice, LectureGamme *lecture)
{
    db::Query q = lecture ? plan.versionedQuery(LectureTGAM, {article, indice})
                          : plan.query(LectureTGAM, {article, indice});
    // The rows are read to the end before the version is asked of the query.
    Gamme gamme = Lit_Operations(q);
    if (lecture)
        *lecture = {q.version(), false};
    return gamme;
}

Gamme Operations_Sous_Traitees(const db::Database &plan, const QString &article, const QString &indice)
{
    // A null supplier is left out as well as an empty one, since in SQL a comparison with null is
    // not true.
    db::Query q = plan.query(ColonnesTGAM + QStringLiteral("WHERE TGAM_CodArt = ? AND TGAM_VarGam = ? AND TGAM_CodFourn <> '' "
                                                           "ORDER BY TGAM_NumOpe"),
                             {article, indice});
    return Lit_Operations(q);
}

Gamme Operations_Article(const db::Database &plan, const QString &article)
{
    // Indexes mixed; within one number, in index order so that the list is stable.
    db::Query q = plan.query(ColonnesTGAM + QStringLiteral("WHERE TGAM_CodArt = ? ORDER BY TGAM_NumOpe, TGAM_VarGam"),
                             {article});
    return Lit_Operations(q);
}

Gamme Operations_Par_Indice(const db::Database &plan, const QString &article)
{
    db::Query q = plan.query(ColonnesTGAM + QStringLiteral("WHERE TGAM_CodArt = ? ORDER BY TGAM_VarGam, TGAM_NumOpe"),
                             {article});
    return Lit_Operations(q);
}

double Valeur_Cellule(const QString &texte)
{
    // Anchored at the start only, so the leading number counts and the rest is ignored: "12abc"
    // gives 12, "1,5" gives 1, "2e3" gives 2000 and "abc" gives 0.
    static const QRegularExpression nombre(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = nombre.match(texte);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(0).trimmed().toDouble();
    // An exponent too large for a double, as in "1e999", would give infinity; it counts as 0.
    return std::isfinite(v) ? v : 0;
}

bool NumOpe_Valide(double numero)
{
    // Rounded before the test: 0.6 becomes 1 and passes, 32767.6 becomes 32768 and fails. NaN
    // fails both comparisons and is refused.
    const double n = std::nearbyint(numero);
    return n >= NumOpe_Min && n <= NumOpe_Max;
}

QString Message_NumOpe_Hors_Limites()
{
    return TRAD(QStringLiteral("Le n° d'opération doit être compris entre 1 et 32767."));
}

namespace {

bool refus(const QString &message)
{
    // Gives back false so that a check can show its message and leave in one statement.
    ui::msg(message);
    return false;
}

QString Message_Section_Absente(const QString &section)
{
    return TRAD(QStringLiteral("Erreur interne : La section ")) + section + TRAD(QStringLiteral(" n'existe plus !"));
}

// The first section named by an operation that TSEC does not hold; empty when all are there.
QString Section_Absente(const db::Database &plan, const Gamme &gamme)
{
    // Kept in capitals, so "ab" and "AB" cost one look-up. A code enters the set only once it was
    // found.
    QSet<QString> vues;
    for (const OperationGamme &o : gamme) {
        const QString section = o.codSec.trimmed();
        if (section.isEmpty() || vues.contains(section.toUpper()))
            continue;
        if (!Cherche_Section(plan, section))
            return section;
        vues.insert(section.toUpper());
    }
    return {};
}

} // namespace

bool Controle_Gamme(const BasesGamme &bases, const QString &article, const QString &indice, const Gamme &gamme)
{
    // The tests run from the cheapest to those that read a base, and the first refusal ends them.
    // A db::Error from a look-up is not caught here; Enregistre_Gamme calls this inside its try.
    if (article.isEmpty())
        return refus(TRAD(QStringLiteral("Saisir le code article")));
    // A blank index is none: the editor proposes "00" for it.
    if (indice.trimmed().isEmpty())
        return refus(TRAD(QStringLiteral("Saisir l'indice variante")));
    // A routing without operations needs only its article code and index: the article itself may
    // already be gone from the stock base.
    if (!gamme.isEmpty()) {
        const std::optional<stock::Article> a = stock::Cherche_Article_Stock(bases.stock, article);
        if (!a)
            return refus(TRAD(QStringLiteral("L'article ")) + article + TRAD(QStringLiteral(" vient d'être supprimé !!!")));
        if (gamme.size() > 1 && a->sousType == QLatin1String("FOR"))
            return refus(TRAD(QStringLiteral("Un forfait ne peut comporter q'une seule ligne de main d'oeuvre")));
    }
    QSet<int> numeros;
    QSet<QString> sections; // each section sought once: a routing repeats few of them
    for (const OperationGamme &o : gamme) {
        const QString n = QString::number(o.numOpe);
        // Tested before the duplicate check, so number 0 given twice is reported as out of range,
        // not as already used.
        if (!NumOpe_Valide(o.numOpe))
            return refus(Message_NumOpe_Hors_Limites() + QStringLiteral(" (") + n + QLatin1Char(')'));
        if (numeros.contains(o.numOpe))
            return refus(TRAD(QStringLiteral("Attention !! Ce n° d'opération est déjà utilisé.")) + QStringLiteral(" (") +
                         n + QLatin1Char(')'));
        numeros.insert(o.numOpe);
        // An operation without section is kept as it is: it costs nothing and prints as such.
        const QString section = o.codSec.trimmed();
        if (!section.isEmpty() && !sections.contains(section.toUpper()) && !Cherche_Section(bases.plan, section))
            return refus(Message_Section_Absente(section));
        sections.insert(section.toUpper());
        // No cycle counts as 0 here. NaN is not below 0 and gets past this test; the next one
        // stops it.
        if (o.tmpPrep < 0 || o.tmpPie < 0 || o.dureeCycle.value_or(0) < 0)
            return refus(TRAD(QStringLiteral("Les temps ne peuvent pas être négatifs : opération ")) + n);
        // NaN fails every comparison: only values within the cells' range pass.
        if (!(o.tmpPrep <= Temps_Max && o.tmpPie <= Temps_Max && o.dureeCycle.value_or(0) <= Cycle_Max))
            return refus(TRAD(QStringLiteral("Saisie incorrecte.")) + QStringLiteral(" (") + n + QLatin1Char(')'));
        // A supplier made of spaces is not empty, so it is looked up like any other code.
        if (!o.codFourn.isEmpty() && bases.achat.isOpen() && !purchase::Fournisseur_Connu(bases.achat, o.codFourn))
            return refus(TRAD(QStringLiteral("Sous traitant inconnu au fichier fournisseurs")) + QStringLiteral(" : ") +
                         o.codFourn);
    }
    return true;
}

bool Enregistre_Gamme(const BasesGamme &bases, const QString &article, const QString &indice, const Gamme &gamme,
                      LectureGamme *lecture)
{
    try {
        if (!Controle_Gamme(bases, article, indice, gamme))
            return false;
        // The caller's list keeps its order; the copy is sorted, 30, 10, 20 becoming 10, 20, 30.
        // The check has already refused duplicates, so no two operations compare equal.
        Gamme triee = gamme;
        std::sort(triee.begin(), triee.end(),
                  [](const OperationGamme &a, const OperationGamme &b) { return a.numOpe < b.numOpe; });
        // Declared outside the transaction's block because both are used after it has ended: one
        // for the message, the other for the caller's version.
        QString manquante;
        db::RowVersion ecrite;
        {
            db::Transaction t(bases.plan);
            // Comes before the delete: when the stored rows differ from those read, RecordChanged
            // is thrown and handled in the catch below, with nothing replaced.
            if (lecture)
                lecture->version.check(bases.plan);
            // The sections checked above, read again under the transaction: one that another
            // station deleted since would be named by the routing written.
            manquante = Section_Absente(bases.plan, triee);
            if (manquante.isEmpty()) {
                // The whole routing goes, not just the numbers given, so an operation the user
                // removed disappears from the table too.
                bases.plan.execute(QStringLiteral("DELETE FROM TGAM WHERE TGAM_CodArt = ? AND TGAM_VarGam = ?"),
                                   {article, indice});
                QList<db::Values> lignes;
                // The values follow the order of the column names passed to insertRows below; the
                // two lists must change together.
                for (const OperationGamme &o : triee)
                    lignes.append({article, indice, o.numOpe, o.codSec.trimmed(), o.libOpe, o.tmpPrep, o.tmpPie,
                                   o.note, o.dureeCycle ? db::Value(*o.dureeCycle) : db::Value(), o.joursCycle,
                                   o.codFourn});
                bases.plan.insertRows(QStringLiteral("TGAM"),
                                      {QStringLiteral("TGAM_CodArt"), QStringLiteral("TGAM_VarGam"),
                                       QStringLiteral("TGAM_NumOpe"), QStringLiteral("TGAM_CodSec"),
                                       QStringLiteral("TGAM_LibOpe"), QStringLiteral("TGAM_TmpPrep"),
                                       QStringLiteral("TGAM_TmpPie"), QStringLiteral("TGAM_Note"),
                                       QStringLiteral("TGAM_DureeCycle"), QStringLiteral("TGAM_JoursCycle"),
                                       QStringLiteral("TGAM_CodFourn")},
                                      lignes);
                // Taken after the insert and before the commit, so it describes the rows just
                // written. It lets the same window save again without being told that its own
                // write was another station's.
                if (lecture)
                    ecrite = db::RowVersion::of(bases.plan, LectureTGAM, {article, indice});
                t.commit();
            }
        }
        // Told once the transaction has ended: the question holds no other station's writes.
        if (!manquante.isEmpty())
            return refus(Message_Section_Absente(manquante));
        // Reached only after the commit: if that throws, the caller keeps the version it had read.
        if (lecture)
            *lecture = {ecrite, false};
        return true;
    } catch (const db::Error &e) {
        // The transaction has ended here: the question holds no other station's writes.
        if (lecture && e.number() == db::err::RecordChanged) {
            // The answer is only noted. The save returns false either way, and the caller must
            // look at this flag to load the routing again.
            lecture->recharger =
                ui::askYesNo(TRAD(QStringLiteral("La gamme de l'article ")) + article + TRAD(QStringLiteral(", indice ")) +
                             indice + TRAD(QStringLiteral(" a été modifiée par un autre poste depuis que vous l'avez "
                                                          "lue : votre saisie n'a pas été enregistrée.")) +
                             QLatin1Char('\r') +
                             TRAD(QStringLiteral("Recharger la gamme enregistrée (votre saisie sera perdue) ?")));
            return false;
        }
        // A failure without lecture, or with another error number, ends here with the data base's
        // own message.
        return refus(TRAD(QStringLiteral("La gamme n'a pas été enregistrée : ")) + e.userMessage());
    }
}

int Efface_Gamme(const db::Database &plan, const QString &article, const QString &indice,
                 const LectureGamme *lecture)
{
    // The version is tested in the same transaction as the delete, so the rows removed are the
    // rows checked. An error leaves through the caller, before the commit.
    db::Transaction t(plan);
    if (lecture)
        lecture->version.check(plan);
    // A routing of three operations gives 3; one that does not exist gives 0 and is no error.
    const int n = plan.execute(QStringLiteral("DELETE FROM TGAM WHERE TGAM_CodArt = ? AND TGAM_VarGam = ?"),
                               {article, indice});
    t.commit();
    return n;
}

QSet<QString> Articles_Avec_Gamme(const db::Database &plan)
{
    // Codes that differ only by case merge into one entry. A caller must put its own code in
    // capitals before searching the set.
    QSet<QString> articles;
    db::Query q = plan.query(QStringLiteral("SELECT DISTINCT TGAM_CodArt FROM TGAM"));
    while (q.next())
        articles.insert(q.value(0).toString().toUpper());
    return articles;
}

std::optional<Gamme_Cle> Gamme_De_Section(const db::Database &plan, const QString &section)
{
    // The sort makes the answer stable: with A1/01, A1/00 and B2/00 naming the section, A1/00 is
    // given.
    db::Query q = plan.query(QStringLiteral("SELECT TGAM_CodArt, TGAM_VarGam FROM TGAM WHERE TGAM_CodSec = ? "
                                            "ORDER BY TGAM_CodArt, TGAM_VarGam LIMIT 1"),
                             {section});
    if (!q.next())
        return std::nullopt;
    return Gamme_Cle{q.value(0).toString(), q.value(1).toString()};
}

bool A_Une_Gamme(const db::Database &plan, const QString &article)
{
    // The statement selects a constant, so a null result can only mean that no row matched.
    return !plan.scalar(QStringLiteral("SELECT 1 FROM TGAM WHERE TGAM_CodArt = ? LIMIT 1"), {article}).isNull();
}

bool A_La_Gamme(const db::Database &plan, const QString &article, const QString &indice)
{
    return !plan.scalar(QStringLiteral("SELECT 1 FROM TGAM WHERE TGAM_CodArt = ? AND TGAM_VarGam = ? LIMIT 1"),
                        {article, indice})
                .isNull();
}

QList<Operation_Routage> Toutes_Operations(const db::Database &plan)
{
    // The first nine columns repeat the order of ColonnesTGAM for operationLue; the article and
    // index come after them, at 9 and 10, so that its positions hold.
    const QString sql = QStringLiteral("SELECT TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, TGAM_TmpPrep, TGAM_TmpPie, "
                                       "TGAM_Note, TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn, TGAM_CodArt, "
                                       "TGAM_VarGam FROM TGAM ORDER BY TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe");
    QList<Operation_Routage> operations;
    db::Query q = plan.query(sql);
    while (q.next())
        operations.append({q.value(9).toString(), q.value(10).toString(), operationLue(q)});
    return operations;
}

} // namespace techdata
