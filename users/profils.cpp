/*
 * Stores the profiles, their passwords and their menu and field rights in the tables TZPR, TZMN
 * and TZCH, whose names end with the suffix the caller gives. A profile exists as long as TZPR has
 * a row for it, one row for each password, and its name ties the three tables together. Each
 * change runs in its own transaction, and its checks against stored rows are made inside that
 * transaction. Menu rights are read back in the menu's order, because the greying and the changes
 * to a whole group work on neighbouring rows.
 */
#include "users/profils.h"

#include "platform/dberror.h"
#include "platform/prompts.h"
#include "shell/entrees_menu.h"
#include "shell/traduction.h"
#include "users/mot_de_passe.h"

#include <algorithm>

namespace users {

using shell::TRAD;

namespace {

// The profile tables' text columns compare without regard to case, so "= ?" finds a
// profile however its name was typed.
QString sql(const char *text, const QString &suffixe)
{
    // The suffix is written into the table name because a bound parameter can only stand for a
    // value; the values themselves go through the "?" marks.
    return QString::fromUtf8(text).arg(suffixe);
}

} // namespace

// ---- Profiles ---------------------------------------------------------------------------------

QStringList Liste_Profils(const db::Database &base, const QString &suffixe)
{
    QStringList profils;
    // A profile with several passwords has several rows: the grouping gives its name once, and MIN
    // picks one spelling when the rows differ in case.
    db::Query q = base.query(sql("SELECT MIN(TZPR_PROFIL) FROM TZPR%1 GROUP BY TZPR_PROFIL "
                                 "ORDER BY TZPR_PROFIL",
                                 suffixe));
    while (q.next())
        profils.append(q.value(0).toString());
    return profils;
}

bool Profil_Existe(const db::Database &base, const QString &profil, const QString &suffixe)
{
    return base.scalar(sql("SELECT COUNT(*) FROM TZPR%1 WHERE TZPR_PROFIL = ?", suffixe), {profil}).toLong() > 0;
}

// An empty text means the name is accepted. The refusal comes back untranslated, so that
// Creer_Profil can compare it with msgprofil::Existe; Nouveau_Profil translates it on display. The
// database is asked last, once the name itself is acceptable.
QString Refus_Nom_Profil(const db::Database &base, const QString &profil, const QString &suffixe)
{
    if (profil.trimmed().isEmpty())
        return msgprofil::Nom;
    // "*" is the name the program runs under when no profile exists, with every right.
    if (profil.trimmed() == QLatin1String("*"))
        return msgprofil::Reserve;
    if (profil.size() > Longueur_Max_Profil)
        return msgprofil::TropLong;
    if (Profil_Existe(base, profil, suffixe))
        return msgprofil::Existe;
    return {};
}

// Used twice: Creer_Profil writes one right for each of these names, and Lire_Droits_Menu takes
// their order as the menu's order.
QStringList Entrees_Avec_Droits()
{
    QStringList noms;
    for (const shell::EntreeMenu &entree : shell::Entrees_Menu())
        if (entree.ouverture != shell::Ouverture::Separateur && entree.nom.startsWith(QLatin1String("M_")))
            noms.append(entree.nom);
    return noms;
}

void Creer_Profil(const db::Database &base, const QString &profil, const QString &suffixe)
{
    db::Transaction transaction(base);
    // Checked again inside the transaction: another workstation may have created it since.
    const QString refus = Refus_Nom_Profil(base, profil, suffixe);
    // Leaves before the commit. A name already taken gets its own error code, so that a caller can
    // tell it from the other refusals.
    if (!refus.isEmpty())
        throw db::Error(refus == msgprofil::Existe ? db::err::DuplicateKey : db::err::General, refus);
    // Rights left over under a name that has no password any more belong to no profile;
    // kept, they would refuse the new profile's rights for ever.
    base.execute(sql("DELETE FROM TZMN%1 WHERE TZMN_PROFIL = ?", suffixe), {profil});
    base.execute(sql("DELETE FROM TZCH%1 WHERE TZCH_PROFIL = ?", suffixe), {profil});
    base.execute(sql("INSERT INTO TZPR%1 (TZPR_PROFIL, TZPR_MDP, TZPR_NOTE) VALUES (?, ?, ?)", suffixe),
                 {profil, Code_MDP(Mdp_Defaut), QStringLiteral(" ")});
    // A new profile starts with access 2, full rights, on each entry; rights are then taken away
    // one by one.
    const QString insertion = sql("INSERT INTO TZMN%1 (TZMN_PROFIL, TZMN_NOM, TZMN_ACCES) VALUES (?, ?, 2)", suffixe);
    for (const QString &entree : Entrees_Avec_Droits())
        base.execute(insertion, {profil, entree});
    transaction.commit();
}

// Asks again until a name is accepted. The result is empty when the user cancels, leaves only
// blanks, or the database fails; otherwise the profile has already been created when its name is
// returned.
QString Nouveau_Profil(const db::Database &base, const QString &suffixe)
{
    QString saisie;
    for (;;) {
        // A refused name comes back as typed, to be corrected rather than typed again.
        const std::optional<QString> reponse = ui::prompts().input(TRAD(msgprofil::Nom), {}, saisie);
        if (!reponse)
            return {};
        saisie = *reponse;
        // Blanks around a name could never be typed back in the log-in window.
        const QString profil = saisie.trimmed();
        if (profil.isEmpty())
            return {};
        QString refus;
        try {
            // Checked here so that an ordinary refusal leads back to the question. If the name is
            // taken between this check and the creation, Creer_Profil throws instead, and the
            // catch below ends the dialogue.
            refus = Refus_Nom_Profil(base, profil, suffixe);
            if (refus.isEmpty()) {
                Creer_Profil(base, profil, suffixe);
                return profil;
            }
        } catch (const db::Error &e) {
            ui::msg(msgprofil::Creation + e.userMessage(), ui::Icon::Critical);
            return {};
        }
        ui::msg(TRAD(refus), ui::Icon::Warning);
    }
}

// The three deletions stand or fall together: a profile without its password rows would no longer
// be listed, while its rights would stay behind.
void Supprimer_Profil(const db::Database &base, const QString &profil, const QString &suffixe)
{
    db::Transaction transaction(base);
    base.execute(sql("DELETE FROM TZPR%1 WHERE TZPR_PROFIL = ?", suffixe), {profil});
    base.execute(sql("DELETE FROM TZMN%1 WHERE TZMN_PROFIL = ?", suffixe), {profil});
    base.execute(sql("DELETE FROM TZCH%1 WHERE TZCH_PROFIL = ?", suffixe), {profil});
    transaction.commit();
}

// False covers both a "no" to the question and a failed deletion, the latter after its message; in
// either case the caller should keep the profile in its list.
bool Demande_Suppression_Profil(const db::Database &base, const QString &profil, const QString &suffixe)
{
    if (!ui::askYesNo(TRAD(msgprofil::Suppression) + profil))
        return false;
    try {
        Supprimer_Profil(base, profil, suffixe);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return false;
    }
    return true;
}

// ---- Passwords --------------------------------------------------------------------------------

QList<MotDePasse> Lire_Mots_De_Passe(const db::Database &base, const QString &profil, const QString &suffixe)
{
    QList<MotDePasse> mots;
    db::Query q = base.query(sql("SELECT TZPR_MDP, TZPR_NOTE FROM TZPR%1 WHERE TZPR_PROFIL = ? ORDER BY TZPR_MDP",
                                 suffixe),
                             {profil});
    while (q.next()) {
        const qint64 code = q.value(0).toLong();
        // A code that gives no password is listed with an empty text, but with its number kept, so
        // the row can still be replaced or deleted by that number.
        mots.append({Decode_MDP(code), code, q.value(1).toString()});
    }
    return mots;
}

// Capitals first, then the first four characters: "abcdz" becomes "ABCD", code 293054. Fewer than
// four characters, or one that is not a letter A to Z, gives -1.
qint32 Code_Saisi(const QString &saisie)
{
    return Code_MDP(saisie.toUpper().left(4));
}

// A negative ancienCode adds a row; otherwise the row is found by its old code. The new code is
// stored as given, so the caller must first stop the -1 that Code_Saisi returns for a bad entry.
void Ecrire_Mot_De_Passe(const db::Database &base, const QString &profil, qint64 ancienCode, qint64 code,
                         const QString &note, const QString &suffixe)
{
    db::Transaction transaction(base);
    if (ancienCode < 0) {
        base.execute(sql("INSERT INTO TZPR%1 (TZPR_PROFIL, TZPR_MDP, TZPR_NOTE) VALUES (?, ?, ?)", suffixe),
                     {profil, code, note});
    } else if (base.execute(sql("UPDATE TZPR%1 SET TZPR_MDP = ?, TZPR_NOTE = ? WHERE TZPR_PROFIL = ? AND TZPR_MDP = ?",
                                suffixe),
                            {code, note, profil, ancienCode})
               != 1) {
        // Any count but one means that the row was changed or removed since it was read, or that
        // two rows bear the same code: nothing is committed.
        throw db::Error(db::err::RecordChanged, TRAD(msgprofil::Acces));
    }
    transaction.commit();
}

bool Supprimer_Mot_De_Passe(const db::Database &base, const QString &profil, qint64 code, const QString &suffixe)
{
    {
        db::Transaction transaction(base);
        // The last row is never deleted, since the profile would cease to exist with it. Counting
        // inside the transaction keeps the count and the deletion together.
        if (base.scalar(sql("SELECT COUNT(*) FROM TZPR%1 WHERE TZPR_PROFIL = ?", suffixe), {profil}).toLong() > 1) {
            base.execute(sql("DELETE FROM TZPR%1 WHERE TZPR_PROFIL = ? AND TZPR_MDP = ?", suffixe), {profil, code});
            transaction.commit();
            return true;
        }
    }
    // Told once the transaction has ended, so that the box holds no other station's writes.
    ui::msg(TRAD(msgprofil::DernierMdp), ui::Icon::Warning);
    return false;
}

// ---- Menu rights ------------------------------------------------------------------------------

// From the menu's tree rather than from the entries' numbers: the unnumbered entries have
// none, and "Liste à servir" (2350) would read as a sub-entry of the entry before it.
int Profondeur_Entree(const QString &nom)
{
    // 0 for an entry of the top level, 1 for one that has a parent, and 5, deeper than both, for a
    // name the menu does not know.
    const shell::EntreeMenu *entree = shell::Entree_Menu(nom);
    if (!entree)
        return 5;
    return entree->parent.isEmpty() ? 0 : 1;
}

namespace {

// "&Stock" at depth 1 gives four blanks and "Stock": the first "&", which marks the shortcut key,
// is dropped. An unknown name has an empty label.
QString libelleDe(const QString &nom, int profondeur)
{
    const shell::EntreeMenu *entree = shell::Entree_Menu(nom);
    if (!entree)
        return {};
    QString texte = TRAD(entree->legende).trimmed();
    const qsizetype esperluette = texte.indexOf(QLatin1Char('&'));
    if (esperluette >= 0)
        texte.remove(esperluette, 1);
    return (QString(4 * profondeur, QLatin1Char(' ')) + texte).left(60);
}

} // namespace

QList<DroitMenu> Lire_Droits_Menu(const db::Database &base, const QString &profil, const QString &suffixe)
{
    QList<DroitMenu> droits;
    db::Query q = base.query(sql("SELECT TZMN_NOM, TZMN_ACCES FROM TZMN%1 WHERE TZMN_PROFIL = ? ORDER BY TZMN_NOM",
                                 suffixe),
                             {profil});
    while (q.next()) {
        DroitMenu d;
        d.nom = q.value(0).toString();
        d.acces = int(q.value(1).toLong());
        // acces stays the stored right; affiche is what is shown, and the last loop may lower it
        // without touching the stored one.
        d.affiche = d.acces;
        d.profondeur = Profondeur_Entree(d.nom);
        d.libelle = libelleDe(d.nom, d.profondeur);
        droits.append(d);
    }
    // In the menu's order, on which the indentation and the greying rely, whatever order the
    // rows were written in; names that no entry bears come last.
    const QStringList ordre = Entrees_Avec_Droits();
    const auto rang = [&ordre](const DroitMenu &d) {
        const qsizetype i = ordre.indexOf(d.nom);
        return i < 0 ? ordre.size() : i;
    };
    // Unknown names share the same last rank; the stable sort leaves them in the name order of the
    // query.
    std::stable_sort(droits.begin(), droits.end(),
                     [&rang](const DroitMenu &a, const DroitMenu &b) { return rang(a) < rang(b); });

    // The last entry not lying under a hidden one: the entries after it and deeper are
    // shown hidden when it is.
    int profondeurRetenue = 0;
    // With -1, a deeper row that comes before any top entry keeps its own access. Depths 0, 1, 1,
    // 0 with accesses 0, 2, 1, 2: the first row is hidden, the next two are shown as 0 and greyed,
    // and the fourth starts afresh with 2. A hidden sub-entry does not grey its neighbours, being
    // deeper than the depth retained.
    int accesRetenu = -1;
    for (DroitMenu &d : droits) {
        if (profondeurRetenue >= d.profondeur) {
            profondeurRetenue = d.profondeur;
            accesRetenu = d.acces;
        } else if (accesRetenu == 0) {
            d.affiche = 0;
            d.grise = true;
        }
    }
    return droits;
}

// The text must match exactly, blanks included: " 1" is refused, so Changer_Droit_Champ trims it
// first.
bool Acces_Valide(const QString &saisie)
{
    return saisie == QLatin1String("0") || saisie == QLatin1String("1") || saisie == QLatin1String("2");
}

// The row and those directly after it that are deeper. With depths 0, 1, 1, 0, row 0 gives 0, 1, 2
// and row 1 gives 1 alone. The list must be in the order of Lire_Droits_Menu; a row out of range
// gives an empty list.
QList<int> Lignes_Portee(const QList<DroitMenu> &droits, int ligne)
{
    QList<int> lignes;
    if (ligne < 0 || ligne >= droits.size())
        return lignes;
    lignes.append(ligne);
    for (int i = ligne + 1; i < droits.size() && droits.at(i).profondeur > droits.at(ligne).profondeur; ++i)
        lignes.append(i);
    return lignes;
}

// Writes the access to the entry and to the rows under it, replacing what these had: hiding a
// group and then opening it again with 2 gives 2 to all its sub-entries. The access is not checked
// here, so it must already be 0, 1 or 2.
void Changer_Droit_Menu(const db::Database &base, const QString &profil, const QString &entree, int acces,
                        const QString &suffixe)
{
    db::Transaction transaction(base);
    // Read again inside the transaction, so that the group is worked out from the stored rows and
    // not from a list on screen that may have aged.
    const QList<DroitMenu> droits = Lire_Droits_Menu(base, profil, suffixe);
    int ligne = -1;
    for (int i = 0; i < droits.size() && ligne < 0; ++i)
        if (droits.at(i).nom.compare(entree, Qt::CaseInsensitive) == 0)
            ligne = i;
    if (ligne < 0)
        throw db::Error(db::err::NoCurrentRecord, TRAD(msgprofil::Acces));
    const QString maj = sql("UPDATE TZMN%1 SET TZMN_ACCES = ? WHERE TZMN_PROFIL = ? AND TZMN_NOM = ?", suffixe);
    for (int i : Lignes_Portee(droits, ligne))
        base.execute(maj, {acces, profil, droits.at(i).nom});
    transaction.commit();
}

// ---- Field rights -----------------------------------------------------------------------------

QList<DroitChamp> Lire_Droits_Champs_Fenetre(const db::Database &base, const QString &profil,
                                             const QString &fenetre, const QString &suffixe)
{
    QList<DroitChamp> droits;
    db::Query q = base.query(sql("SELECT TZCH_CHPTAG, TZCH_ACCES, TZCH_CHPNOM FROM TZCH%1 "
                                 "WHERE TZCH_PROFIL = ? AND TZCH_FRMNOM = ? ORDER BY TZCH_CHPTAG",
                                 suffixe),
                             {profil, fenetre});
    while (q.next())
        droits.append({q.value(0).toString(), int(q.value(1).toLong()), q.value(2).toString()});
    return droits;
}

bool Ajouter_Droit_Champ(const db::Database &base, const QString &profil, const QString &fenetre,
                         const DroitChamp &champ, const QString &suffixe)
{
    db::Transaction transaction(base);
    // Cut before the search, so that the comparison is made with the same text that is stored.
    const QString tag = champ.tag.left(30);
    // The same tag or the same control name is enough to refuse: of two controls with one tag,
    // only the first added gets a row.
    if (base.scalar(sql("SELECT COUNT(*) FROM TZCH%1 WHERE TZCH_PROFIL = ? AND TZCH_FRMNOM = ? "
                        "AND (TZCH_CHPTAG = ? OR TZCH_CHPNOM = ?)",
                        suffixe),
                    {profil, fenetre, tag, champ.nom})
            .toLong()
        > 0)
        return false;
    // The access is 1, read-only, whatever champ.acces holds.
    base.execute(sql("INSERT INTO TZCH%1 (TZCH_PROFIL, TZCH_FRMNOM, TZCH_CHPNOM, TZCH_ACCES, TZCH_CHPTAG) "
                     "VALUES (?, ?, ?, 1, ?)",
                     suffixe),
                 {profil, fenetre, champ.nom, tag});
    transaction.commit();
    return true;
}

bool Changer_Droit_Champ(const db::Database &base, const QString &profil, const QString &fenetre,
                         const QString &controle, const QString &saisie, const QString &suffixe)
{
    // Only 0, 1 and 2 mean something when the rights are applied: anything else is refused
    // rather than stored.
    if (!Acces_Valide(saisie.trimmed())) {
        // Refused before the transaction opens, so that none is held while the message waits for
        // an answer.
        ui::prompts().beep();
        ui::msg(TRAD(msgprofil::Niveaux), ui::Icon::Warning);
        return false;
    }
    const int acces = saisie.trimmed().toInt();
    db::Transaction transaction(base);
    // Full access is the absence of a row: 2 deletes the right, while 0 and 1 are stored.
    if (acces == 2)
        base.execute(sql("DELETE FROM TZCH%1 WHERE TZCH_PROFIL = ? AND TZCH_FRMNOM = ? AND TZCH_CHPNOM = ?", suffixe),
                     {profil, fenetre, controle});
    else
        base.execute(sql("UPDATE TZCH%1 SET TZCH_ACCES = ? WHERE TZCH_PROFIL = ? AND TZCH_FRMNOM = ? "
                         "AND TZCH_CHPNOM = ?",
                         suffixe),
                     {acces, profil, fenetre, controle});
    transaction.commit();
    return true;
}

} // namespace users
