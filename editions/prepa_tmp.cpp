#include "editions/prepa_tmp.h"

#include "editions/affaire.h"
#include "orders/ligne_matiere.h"
#include "orders/ordre.h"
#include "platform/prompts.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"
#include "techdata/gamme.h"
#include "techdata/parametres.h"
#include "techdata/section.h"

namespace editions {

using shell::TRAD;

namespace {

// A long text as the sheet prints it: its first 255 characters.
constexpr int Longueur_Imprimee = 255;

db::Value Stocke(const Champs &champs, const QString &champ)
{
    return champs.value(champ.toUpper());
}

// Null read as "".
db::Value Texte(const Champs &champs, const QString &champ)
{
    return Stocke(champs, champ).toString();
}

// The fields of one row to write, by name.
class Ligne {
public:
    void pose(const QString &champ, const db::Value &valeur)
    {
        m_champs << champ;
        m_valeurs << valeur;
    }
    void copie(const Champs &source, const QStringList &champs, bool texte)
    {
        for (const QString &c : champs)
            pose(c, texte ? Texte(source, c) : Stocke(source, c));
    }
    const QStringList &champs() const { return m_champs; }
    const db::Values &valeurs() const { return m_valeurs; }
    // The values in the order of those fields; Null for a field this row has not set.
    db::Values dans(const QStringList &champs) const
    {
        db::Values v;
        for (const QString &c : champs) {
            const qsizetype i = m_champs.indexOf(c);
            v << (i < 0 ? db::Value() : m_valeurs.at(i));
        }
        return v;
    }

private:
    QStringList m_champs;
    db::Values m_valeurs;
};

const QStringList &Colonnes_Lignes()
{
    static const QStringList colonnes = {
        "NumOF",      "VarGam",    "Date",     "IMPUT",    "CodArt",    "Varnom",  "Qte",       "DebPrev",
        "FinPrev",    "USER1",     "USER2",    "USER3",    "NumZone",   "NomZone", "CodFils",   "QteFils",
        "LibartFils", "UNSTFils",  "AlleeFils", "PosteFils", "NumOpe",  "LibOpe",  "CodSec",    "TmpPrep",
        "TmpPie",     "Note",      "SecDestin", "NumAff",   "AffNumlig", "Poste"};
    return colonnes;
}

struct Preparation {
    Ligne entete;
    QList<db::Values> lignes;
};

// What the order's own fields give every line.
Ligne Debut_Ligne(const Champs &of, const db::Value &affaire)
{
    Ligne l;
    const QStringList propres = {"NumOF", "VarGam", "Date", "IMPUT", "CodArt", "Varnom", "Qte",
                                 "DebPrev", "FinPrev", "USER1", "USER2", "USER3"};
    for (const QString &c : propres)
        l.pose(c, Stocke(of, QStringLiteral("TOFA_") + c));
    l.pose(QStringLiteral("SecDestin"), Stocke(of, QStringLiteral("TOFA_Sec_Destin")));
    l.pose(QStringLiteral("NumAff"), affaire);
    l.pose(QStringLiteral("AffNumlig"), Stocke(of, QStringLiteral("TOFA_AFFNUMLIG")));
    return l;
}

void Ajoute_Affaire(const db::Database &commune, const QString &numAff, qint64 numLig, Ligne &entete)
{
    const std::optional<Champs> affaire = Lit_Affaire(commune, numAff);
    if (!affaire)
        return;
    const shell::EtatParametres &p = shell::Parametres;
    entete.pose(QStringLiteral("TAFS_CODCLI"), Texte(*affaire, QStringLiteral("TAFS_CODCLI")));
    entete.pose(QStringLiteral("TAFS_LibOpe"),
                p.Par_ImprLibOpeAfs ? Texte(*affaire, QStringLiteral("TAFS_LibOpe")) : db::Value(QString()));
    entete.pose(QStringLiteral("TAFS_detailOpe"),
                p.Par_ImprDetailOpeAfs
                    ? db::Value(Texte(*affaire, QStringLiteral("TAFS_detailOpe")).toString().left(Longueur_Imprimee))
                    : db::Value(QString()));
    entete.copie(*affaire, {QStringLiteral("TAFS_User1"), QStringLiteral("TAFS_User2")}, true);

    if (const std::optional<Champs> ligne = Lit_Ligne_Affaire(commune, numAff, numLig)) {
        entete.pose(QStringLiteral("TAFS_DETAIL_NumCmde"), Texte(*ligne, QStringLiteral("TAFS_DETAIL_NumCmde")));
        entete.pose(QStringLiteral("TAFS_DETAIL_DatCmde"), Stocke(*ligne, QStringLiteral("TAFS_DETAIL_DatCmde")));
    }
    const QString client = Texte(*affaire, QStringLiteral("TAFS_CODCLI")).toString();
    if (const std::optional<Champs> c = Lit_Client(commune, client))
        entete.copie(*c, {QStringLiteral("TCLI_RS"), QStringLiteral("TCLI_User1"), QStringLiteral("TCLI_User2")}, true);
}

void Ajoute_Article(const Champs &article, bool imprDescr, Ligne &entete)
{
    entete.copie(article, {QStringLiteral("TARTI_LIBART"), QStringLiteral("TARTI_Unst_Lib")}, false);
    entete.copie(article, {QStringLiteral("TARTI_User1"), QStringLiteral("TARTI_User2"), QStringLiteral("TARTI_User3")},
                 true);
    entete.pose(QStringLiteral("TARTI_User4"), Stocke(article, QStringLiteral("TARTI_User4")));
    entete.pose(QStringLiteral("Allee"), Texte(article, QStringLiteral("TARTI_Allee")));
    entete.pose(QStringLiteral("Poste"), Texte(article, QStringLiteral("TARTI_Poste")));
    const QString descr = Texte(article, QStringLiteral("TARTI_DESCR")).toString();
    entete.pose(QStringLiteral("TARTI_DESCR"),
                imprDescr && !descr.trimmed().isEmpty() ? descr.left(Longueur_Imprimee) : QString());
    entete.pose(QStringLiteral("TARTI_NumPlan"), Texte(article, QStringLiteral("TARTI_NumPlan")));
}

Preparation Prepare(const Bases_Edition &bases, const QString &numOF, qint32 numLig)
{
    const std::optional<Champs> of = orders::Champs_OF(bases.plan, numOF);
    if (!of)
        throw db::Error(db::err::NoCurrentRecord,
                        TRAD(QStringLiteral("L'OF n° ")) + numOF + TRAD(QStringLiteral(" n'existe plus !!!")));
    const QString codArt = Texte(*of, QStringLiteral("TOFA_CodArt")).toString();
    const db::Value imput = Stocke(*of, QStringLiteral("TOFA_IMPUT"));
    const db::Value affaire = imput.isNull() ? db::Value() : db::Value(imput.toString().left(5));
    const QString numAff = affaire.toString();

    Preparation p;
    Ligne &e = p.entete;
    e.pose(QStringLiteral("NumOF"), numOF);
    e.pose(QStringLiteral("NumLig"), qint64(numLig));
    const QString destin = Texte(*of, QStringLiteral("TOFA_Sec_Destin")).toString();
    QString libDestin;
    if (!destin.isEmpty()) {
        const std::optional<techdata::Section> s = techdata::Cherche_Section(bases.plan, destin);
        libDestin = s ? s->libelle : destin;
    }
    e.pose(QStringLiteral("LibSecDestin"), libDestin);
    e.pose(QStringLiteral("DatDispoMat"), Stocke(*of, QStringLiteral("TOFA_DatDispoMat")));
    e.pose(QStringLiteral("TAFS_Numaff"), numAff);
    if (bases.commune.isOpen())
        Ajoute_Affaire(bases.commune, numAff, Stocke(*of, QStringLiteral("TOFA_AFFNUMLIG")).toLong(), e);

    const techdata::ValeursParametres tpar = techdata::Lire_Parametres(bases.plan);
    if (const std::optional<Champs> article = stock::Champs_Article(bases.stock, codArt))
        Ajoute_Article(*article, Stocke(tpar, QStringLiteral("TPAR_ImprDescrArti")).toBool(), e);
    e.copie(tpar, {QStringLiteral("TPAR_LibUser1"), QStringLiteral("TPAR_LibUser2"), QStringLiteral("TPAR_LibUser3")},
            true);
    e.copie(tpar,
            {QStringLiteral("TPAR_ImprUser1Arti"), QStringLiteral("TPAR_ImprUser2Arti"),
             QStringLiteral("TPAR_ImprUser3Arti"), QStringLiteral("TPAR_ImprUser4Arti"),
             QStringLiteral("TPAR_ImprUser1OF"), QStringLiteral("TPAR_ImprUser2OF"), QStringLiteral("TPAR_ImprUser3OF")},
            false);
    e.pose(QStringLiteral("TPAR_TITRESOC"), Texte(tpar, QStringLiteral("TPAR_TITRESOC")));
    if (bases.stock.isOpen()) {
        const Champs tpara = stock::Lire_Parametres_Stock(bases.stock);
        e.copie(tpara,
                {QStringLiteral("TPARA_LABART1"), QStringLiteral("TPARA_LABART2"), QStringLiteral("TPARA_LabArt3"),
                 QStringLiteral("TPARA_LabArt4")},
                true);
        e.pose(QStringLiteral("TPARA_NBRDEC"), Stocke(tpara, QStringLiteral("TPARA_NBRDEC")));
    }
    // Printed instructions: the text when there is one; none (the field left unset) when
    // they are blank; "" when the parameters do not print them.
    const QString instr = Texte(*of, QStringLiteral("TOFA_Instr")).toString();
    if (!shell::Parametres.Par_ImprInstrOF)
        e.pose(QStringLiteral("TOFA_Instr"), QString());
    else if (!instr.trimmed().isEmpty())
        e.pose(QStringLiteral("TOFA_Instr"), instr);

    const QStringList &colonnes = Colonnes_Lignes();
    if (shell::Parametres.Par_ImprPieces) {
        for (const orders::Ligne_Matiere &m : orders::Lignes_Matiere_OF(bases.plan, numOF)) {
            if (m.qte == 0)
                continue;
            Ligne l = Debut_Ligne(*of, affaire);
            l.pose(QStringLiteral("NumZone"), 0);
            l.pose(QStringLiteral("NomZone"), QStringLiteral("Composition :"));
            l.pose(QStringLiteral("CodFils"), m.codArt);
            l.pose(QStringLiteral("QteFils"), m.qte);
            const Champs composant = stock::Champs_Article(bases.stock, m.codArt).value_or(Champs());
            l.pose(QStringLiteral("LibartFils"), Stocke(composant, QStringLiteral("TARTI_LIBART")));
            l.pose(QStringLiteral("UNSTFils"), Stocke(composant, QStringLiteral("TARTI_UNST_LIB")));
            l.pose(QStringLiteral("AlleeFils"), Stocke(composant, QStringLiteral("TARTI_ALLEE")));
            l.pose(QStringLiteral("PosteFils"), Stocke(composant, QStringLiteral("TARTI_POSTE")));
            l.pose(QStringLiteral("Poste"), m.poste);
            p.lignes << l.dans(colonnes);
        }
    }
    techdata::Gamme gamme = techdata::Operations_Article(bases.plan, codArt);
    const bool sansGamme = gamme.isEmpty();
    for (const techdata::OperationGamme &o : gamme) {
        Ligne l = Debut_Ligne(*of, affaire);
        l.pose(QStringLiteral("NumZone"), 1);
        l.pose(QStringLiteral("NomZone"), QStringLiteral("Opérations :"));
        l.pose(QStringLiteral("NumOpe"), o.numOpe);
        l.pose(QStringLiteral("LibOpe"), o.libOpe);
        l.pose(QStringLiteral("CodSec"), o.codSec);
        l.pose(QStringLiteral("TmpPrep"), o.tmpPrep);
        l.pose(QStringLiteral("TmpPie"), o.tmpPie);
        l.pose(QStringLiteral("Note"), o.note);
        l.pose(QStringLiteral("Poste"), QStringLiteral("   "));
        p.lignes << l.dans(colonnes);
    }
    if (sansGamme) { // the order's fields still print under the zone
        Ligne l = Debut_Ligne(*of, affaire);
        l.pose(QStringLiteral("NumZone"), 1);
        l.pose(QStringLiteral("NomZone"), QStringLiteral("Opérations :"));
        l.pose(QStringLiteral("Poste"), QStringLiteral("   "));
        p.lignes << l.dans(colonnes);
    }
    return p;
}

} // namespace

Bases_Edition Bases_Courantes()
{
    const shell::EtatBases &b = shell::Bases;
    return {b.Base_Plan, b.Base_Stock, shell::Chemins.Chemin_Commune.isEmpty() ? db::Database() : b.Base_Commune,
            b.Base_Locale};
}

void Vide_Tables_OF(const db::Database &locale)
{
    db::Transaction travail(locale);
    locale.execute(QStringLiteral("DELETE FROM TMP_IMPOFT"));
    locale.execute(QStringLiteral("DELETE FROM TMP_IMPOF"));
    travail.commit();
}

bool Prepa_TMP(const Bases_Edition &bases, const QString &numOF, qint32 numLig)
{
    try {
        // Everything read first: the work data base is written in one short transaction,
        // a save point of the run's own when the caller holds one.
        const Preparation p = Prepare(bases, numOF, numLig);
        db::Transaction travail(bases.locale);
        bases.locale.insertRows(QStringLiteral("TMP_IMPOFT"), p.entete.champs(), {p.entete.valeurs()});
        bases.locale.insertRows(QStringLiteral("TMP_IMPOF"), Colonnes_Lignes(), p.lignes);
        travail.commit();
        return true;
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Prepa_TMP: ") + e.userMessage());
        return false;
    }
}

bool Prepa_TMP_Seul(const Bases_Edition &bases, const QString &numOF, qint32 numLig)
{
    try {
        db::Transaction travail(bases.locale);
        Vide_Tables_OF(bases.locale);
        if (!Prepa_TMP(bases, numOF, numLig))
            return false;
        travail.commit();
        return true;
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Prepa_TMP: ") + e.userMessage());
        return false;
    }
}

} // namespace editions
