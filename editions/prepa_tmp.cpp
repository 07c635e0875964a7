#include "editions/prepa_tmp.h"

#include "editions/affaire.h"
#include "orders/ligne_matiere.h"
#include "orders/ordre.h"
#include "platform/prompts.h"
#include "platform/texthash.h"
#include "requirements/lignes_affaire.h"
#include "shell/traduction.h"
#include "stock/article_edition.h"
#include "stock/ouvre_stock.h"
#include "techdata/gamme.h"
#include "techdata/parametres.h"
#include "techdata/section.h"

#include <optional>

namespace editions {

using shell::TRAD;

struct Lectures_Edition::Impl {
    Bases_Edition bases;
    shell::EtatParametres parametres;
    Champs tpar;
    Champs tpara;
    QHash<QString, QString> sections; // code -> label; the code itself when unknown
    QHash<QString, std::optional<Champs>> affaires, lignes, clients, articles;
    QHash<QString, techdata::Gamme> gammes;
    QString insertionEntete, insertionLigne; // the statements writing the work tables
    // The family's files read under one lock for the run, when the work data base is
    // written through a connection of its own (see the constructor).
    std::optional<db::ReadTransaction> lecture;

    // The row of that key, read on its first use.
    template <typename Lire>
    static const std::optional<Champs> &lu(QHash<QString, std::optional<Champs>> &deja, const QString &cle, Lire lire)
    {
        auto it = deja.find(cle);
        if (it == deja.end())
            it = deja.insert(cle, lire());
        return *it;
    }
    QString libelleSection(const QString &code)
    {
        const QString cle = code.toUpper();
        auto it = sections.find(cle);
        if (it == sections.end()) {
            const std::optional<techdata::Section> s = techdata::Cherche_Section(bases.plan, code);
            it = sections.insert(cle, s ? s->libelle : code);
        }
        return *it;
    }
    const std::optional<Champs> &affaire(const QString &numAff)
    {
        return lu(affaires, numAff.toUpper(), [&] { return requirements::Lit_Affaire(bases.commune, numAff); });
    }
    const std::optional<Champs> &ligne(const QString &numAff, qint64 numLig)
    {
        return lu(lignes, numAff.toUpper() + u'\x1f' + QString::number(numLig),
                  [&] { return requirements::Lit_Ligne_Affaire(bases.commune, numAff, numLig); });
    }
    const std::optional<Champs> &client(const QString &code)
    {
        return lu(clients, code.toUpper(), [&] { return Lit_Client(bases.commune, code); });
    }
    const std::optional<Champs> &article(const QString &code)
    {
        return lu(articles, code.toUpper(), [&] { return stock::Champs_Article_Edition(bases.stock, code); });
    }
    const techdata::Gamme &gamme(const QString &code)
    {
        const QString cle = code.toUpper();
        auto it = gammes.find(cle);
        if (it == gammes.end())
            it = gammes.insert(cle, techdata::Operations_Article(bases.plan, code));
        return *it;
    }
};

namespace {

// A long text as the sheet prints it: its first 255 characters.
constexpr int Longueur_Imprimee = 255;

// A text written as text: an empty one stays empty, never Null.
QString Vide_Si_Nul(const QString &texte)
{
    return texte.isNull() ? QStringLiteral("") : texte;
}

// A text read from a line copied as stored: Null stays Null.
db::Value Tel_Quel(const QString &texte)
{
    return texte.isNull() ? db::Value() : db::Value(texte);
}

// The field's name as the rows read hold it, in capitals. The names given here are ASCII,
// which a loop puts in capitals for much less than QString::toUpper.
QString Nom_Lu(const QString &champ)
{
    QString nom(champ.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < champ.size(); ++i) {
        const char16_t c = champ.at(i).unicode();
        if (c > 0x7f)
            return champ.toUpper();
        nom[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c);
    }
    return nom;
}

db::Value Stocke(const Champs &champs, const QString &champ)
{
    return champs.value(Nom_Lu(champ));
}

// Null read as "".
db::Value Texte(const Champs &champs, const QString &champ)
{
    return Vide_Si_Nul(Stocke(champs, champ).toString());
}

// The position of each field of a list, by name: looked up for every field of every row.
using Positions_Champs = rt::TextMap<int>;

Positions_Champs Positions(const QStringList &colonnes)
{
    Positions_Champs p;
    for (int i = 0; i < colonnes.size(); ++i)
        p.emplace(colonnes.at(i), i);
    return p;
}

// The values of one row to write, in the order of the table's fields, set by name; Null
// for a field the row does not set.
class Ligne {
public:
    // positions: of the table's fields, by name.
    explicit Ligne(const Positions_Champs &positions) : m_positions(&positions), m_valeurs(qsizetype(positions.size()))
    {
    }
    void pose(const QString &champ, const db::Value &valeur) { m_valeurs[m_positions->at(champ)] = valeur; }
    void copie(const Champs &source, const QStringList &champs, bool texte)
    {
        for (const QString &c : champs)
            pose(c, texte ? Texte(source, c) : Stocke(source, c));
    }
    const db::Values &valeurs() const { return m_valeurs; }

private:
    const Positions_Champs *m_positions;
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

// Every field of the header row, in the order it is filled; a field the order leaves unset
// is written Null.
const QStringList &Colonnes_Entete()
{
    static const QStringList colonnes = {
        "NumOF", "NumLig", "LibSecDestin", "DatDispoMat", "TAFS_Numaff", "TAFS_CODCLI", "TAFS_LibOpe",
        "TAFS_detailOpe", "TAFS_User1", "TAFS_User2", "TAFS_DETAIL_NumCmde", "TAFS_DETAIL_DatCmde", "TCLI_RS",
        "TCLI_User1", "TCLI_User2", "TARTI_LIBART", "TARTI_Unst_Lib", "TARTI_User1", "TARTI_User2", "TARTI_User3",
        "TARTI_User4", "Allee", "Poste", "TARTI_DESCR", "TARTI_NumPlan", "TPAR_LibUser1", "TPAR_LibUser2",
        "TPAR_LibUser3", "TPAR_ImprUser1Arti", "TPAR_ImprUser2Arti", "TPAR_ImprUser3Arti", "TPAR_ImprUser4Arti",
        "TPAR_ImprUser1OF", "TPAR_ImprUser2OF", "TPAR_ImprUser3OF", "TPAR_TITRESOC", "TPARA_LABART1",
        "TPARA_LABART2", "TPARA_LabArt3", "TPARA_LabArt4", "TPARA_NBRDEC", "TOFA_Instr"};
    return colonnes;
}

const Positions_Champs &Positions_Lignes()
{
    static const Positions_Champs positions = Positions(Colonnes_Lignes());
    return positions;
}

const Positions_Champs &Positions_Entete()
{
    static const Positions_Champs positions = Positions(Colonnes_Entete());
    return positions;
}

// The statement that adds one row of the table with those fields: the same text for every
// order, so that it is prepared once for the run.
QString Insertion(const QString &table, const QStringList &colonnes)
{
    QStringList champs, marques;
    for (const QString &c : colonnes) {
        champs << u'[' + c + u']';
        marques << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + champs.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + marques.join(QStringLiteral(", ")) + u')';
}

struct Preparation {
    Ligne entete{Positions_Entete()};
    QList<db::Values> lignes;
};

// What the order's own fields give every line.
Ligne Debut_Ligne(const Champs &of, const db::Value &affaire)
{
    // Each line field with the order's field it copies, named as the row read holds it.
    static const QList<std::pair<QString, QString>> propres = [] {
        QList<std::pair<QString, QString>> p;
        for (const char *c : {"NumOF", "VarGam", "Date", "IMPUT", "CodArt", "Varnom", "Qte", "DebPrev", "FinPrev",
                              "USER1", "USER2", "USER3"})
            p.append({QString::fromLatin1(c), (QStringLiteral("TOFA_") + QString::fromLatin1(c)).toUpper()});
        p.append({QStringLiteral("SecDestin"), QStringLiteral("TOFA_SEC_DESTIN")});
        return p;
    }();
    Ligne l(Positions_Lignes());
    for (const auto &[champ, source] : propres)
        l.pose(champ, of.value(source));
    l.pose(QStringLiteral("NumAff"), affaire);
    l.pose(QStringLiteral("AffNumlig"), of.value(QStringLiteral("TOFA_AFFNUMLIG")));
    return l;
}

void Ajoute_Affaire(Lectures_Edition::Impl &lectures, const QString &numAff, qint64 numLig, Ligne &entete)
{
    const std::optional<Champs> &affaire = lectures.affaire(numAff);
    if (!affaire)
        return;
    const shell::EtatParametres &p = lectures.parametres;
    entete.pose(QStringLiteral("TAFS_CODCLI"), Texte(*affaire, QStringLiteral("TAFS_CODCLI")));
    entete.pose(QStringLiteral("TAFS_LibOpe"),
                p.Par_ImprLibOpeAfs ? Texte(*affaire, QStringLiteral("TAFS_LibOpe")) : db::Value(Vide_Si_Nul({})));
    entete.pose(QStringLiteral("TAFS_detailOpe"),
                p.Par_ImprDetailOpeAfs
                    ? db::Value(Texte(*affaire, QStringLiteral("TAFS_detailOpe")).toString().left(Longueur_Imprimee))
                    : db::Value(Vide_Si_Nul({})));
    entete.copie(*affaire, {QStringLiteral("TAFS_User1"), QStringLiteral("TAFS_User2")}, true);

    if (const std::optional<Champs> &ligne = lectures.ligne(numAff, numLig)) {
        entete.pose(QStringLiteral("TAFS_DETAIL_NumCmde"), Texte(*ligne, QStringLiteral("TAFS_DETAIL_NumCmde")));
        entete.pose(QStringLiteral("TAFS_DETAIL_DatCmde"), Stocke(*ligne, QStringLiteral("TAFS_DETAIL_DatCmde")));
    }
    const QString client = Texte(*affaire, QStringLiteral("TAFS_CODCLI")).toString();
    if (const std::optional<Champs> &c = lectures.client(client))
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
                imprDescr && !descr.trimmed().isEmpty() ? descr.left(Longueur_Imprimee) : Vide_Si_Nul({}));
    entete.pose(QStringLiteral("TARTI_NumPlan"), Texte(article, QStringLiteral("TARTI_NumPlan")));
}

Preparation Prepare(const Bases_Edition &bases, Lectures_Edition::Impl &lectures, const QString &numOF, qint32 numLig)
{
    const std::optional<Champs> of = orders::Champs_OF(bases.plan, numOF);
    if (!of)
        throw db::Error(db::err::NoCurrentRecord,
                        TRAD(QStringLiteral("L'OF n° ")) + numOF + TRAD(QStringLiteral(" n'existe plus !!!")));
    const QString codArt = Texte(*of, QStringLiteral("TOFA_CodArt")).toString();
    const db::Value imput = Stocke(*of, QStringLiteral("TOFA_IMPUT"));
    const db::Value affaire = imput.isNull() ? db::Value() : db::Value(imput.toString().left(5));
    const QString numAff = Vide_Si_Nul(affaire.toString());

    Preparation p;
    Ligne &e = p.entete;
    e.pose(QStringLiteral("NumOF"), numOF);
    e.pose(QStringLiteral("NumLig"), qint64(numLig));
    const QString destin = Texte(*of, QStringLiteral("TOFA_Sec_Destin")).toString();
    QString libDestin = Vide_Si_Nul({});
    if (!destin.isEmpty()) {
        libDestin = lectures.libelleSection(destin);
    }
    e.pose(QStringLiteral("LibSecDestin"), libDestin);
    e.pose(QStringLiteral("DatDispoMat"), Stocke(*of, QStringLiteral("TOFA_DatDispoMat")));
    e.pose(QStringLiteral("TAFS_Numaff"), numAff);
    if (bases.commune.isOpen())
        Ajoute_Affaire(lectures, numAff, Stocke(*of, QStringLiteral("TOFA_AFFNUMLIG")).toLong(), e);

    const Champs &tpar = lectures.tpar;
    if (const std::optional<Champs> &article = lectures.article(codArt))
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
        const Champs &tpara = lectures.tpara;
        e.copie(tpara,
                {QStringLiteral("TPARA_LABART1"), QStringLiteral("TPARA_LABART2"), QStringLiteral("TPARA_LabArt3"),
                 QStringLiteral("TPARA_LabArt4")},
                true);
        e.pose(QStringLiteral("TPARA_NBRDEC"), Stocke(tpara, QStringLiteral("TPARA_NBRDEC")));
    }
    // Printed instructions: the text when there is one; none (the field left unset) when
    // they are blank; "" when the parameters do not print them.
    const QString instr = Texte(*of, QStringLiteral("TOFA_Instr")).toString();
    if (!lectures.parametres.Par_ImprInstrOF)
        e.pose(QStringLiteral("TOFA_Instr"), Vide_Si_Nul({}));
    else if (!instr.trimmed().isEmpty())
        e.pose(QStringLiteral("TOFA_Instr"), instr);

    const Ligne debut = Debut_Ligne(*of, affaire); // the same for every line of the order
    if (lectures.parametres.Par_ImprPieces) {
        for (const orders::Ligne_Matiere &m : orders::Lignes_Matiere_OF(bases.plan, numOF)) {
            if (m.qte == 0)
                continue;
            Ligne l = debut;
            l.pose(QStringLiteral("NumZone"), 0);
            l.pose(QStringLiteral("NomZone"), QStringLiteral("Composition :"));
            l.pose(QStringLiteral("CodFils"), m.codArt);
            l.pose(QStringLiteral("QteFils"), m.qte);
            const Champs composant = lectures.article(m.codArt).value_or(Champs());
            l.pose(QStringLiteral("LibartFils"), Stocke(composant, QStringLiteral("TARTI_LIBART")));
            l.pose(QStringLiteral("UNSTFils"), Stocke(composant, QStringLiteral("TARTI_UNST_LIB")));
            l.pose(QStringLiteral("AlleeFils"), Stocke(composant, QStringLiteral("TARTI_ALLEE")));
            l.pose(QStringLiteral("PosteFils"), Stocke(composant, QStringLiteral("TARTI_POSTE")));
            l.pose(QStringLiteral("Poste"), Tel_Quel(m.poste));
            p.lignes << l.valeurs();
        }
    }
    const techdata::Gamme &gamme = lectures.gamme(codArt);
    const bool sansGamme = gamme.isEmpty();
    for (const techdata::OperationGamme &o : gamme) {
        Ligne l = debut;
        l.pose(QStringLiteral("NumZone"), 1);
        l.pose(QStringLiteral("NomZone"), QStringLiteral("Opérations :"));
        l.pose(QStringLiteral("NumOpe"), o.numOpe);
        l.pose(QStringLiteral("LibOpe"), Tel_Quel(o.libOpe));
        l.pose(QStringLiteral("CodSec"), Tel_Quel(o.codSec));
        l.pose(QStringLiteral("TmpPrep"), o.tmpPrep);
        l.pose(QStringLiteral("TmpPie"), o.tmpPie);
        l.pose(QStringLiteral("Note"), Tel_Quel(o.note));
        l.pose(QStringLiteral("Poste"), QStringLiteral("   "));
        p.lignes << l.valeurs();
    }
    if (sansGamme) { // the order's fields still print under the zone
        Ligne l = debut;
        l.pose(QStringLiteral("NumZone"), 1);
        l.pose(QStringLiteral("NomZone"), QStringLiteral("Opérations :"));
        l.pose(QStringLiteral("Poste"), QStringLiteral("   "));
        p.lignes << l.valeurs();
    }
    return p;
}

} // namespace

Bases_Edition Bases_Edition_Vue(const shell::VueEtat &etat)
{
    const shell::EtatBases &b = etat.Bases;
    return {b.Base_Plan, b.Base_Stock, etat.Chemins.Chemin_Commune.isEmpty() ? db::Database() : b.Base_Commune,
            b.Base_Locale};
}

void Vide_Tables_OF(const db::Database &locale)
{
    db::Transaction travail(locale);
    locale.execute(QStringLiteral("DELETE FROM ") + locale.table(QStringLiteral("TMP_IMPOFT")));
    locale.execute(QStringLiteral("DELETE FROM ") + locale.table(QStringLiteral("TMP_IMPOF")));
    travail.commit();
}

Lectures_Edition::Lectures_Edition(const Bases_Edition &bases, const shell::EtatParametres &parametres)
    : d(new Impl{bases, parametres, techdata::Lire_Parametres(bases.plan),
                 bases.stock.isOpen() ? stock::Lire_Parametres_Stock(bases.stock) : Champs(), {}, {}, {}, {}, {}, {},
                 Insertion(bases.locale.table(QStringLiteral("TMP_IMPOFT")), Colonnes_Entete()),
                 Insertion(bases.locale.table(QStringLiteral("TMP_IMPOF")), Colonnes_Lignes()), {}})
{
    // Locked once for the run rather than once per order. On the planning connection the
    // run's unit of work holds these locks already, and a read transaction begun there
    // would keep the unit's own writes from beginning.
    if (!bases.locale.sharesConnection(bases.plan))
        d->lecture.emplace(bases.plan);
}

Lectures_Edition::~Lectures_Edition() = default;

namespace {

// Adds the order's rows; throws db::Error and writes nothing of the order on a failure.
void Ajoute_OF(const Bases_Edition &bases, Lectures_Edition &lectures, const QString &numOF, qint32 numLig)
{
    // Everything read first, each file locked once for the order's reads: the work data
    // base is then written in one short transaction, a save point of the run's own when
    // the caller holds one.
    const Preparation p = [&] {
        db::ReadTransaction lecture(bases.plan);
        return Prepare(bases, lectures.impl(), numOF, numLig);
    }();
    db::Transaction travail(bases.locale);
    const Lectures_Edition::Impl &l = lectures.impl();
    bases.locale.execute(l.insertionEntete, p.entete.valeurs());
    bases.locale.executeRows(l.insertionLigne, p.lignes);
    travail.commit();
}

bool Echec_Prepa_TMP(const db::Error &e)
{
    ui::msg(QStringLiteral("Prepa_TMP: ") + e.userMessage());
    return false;
}

} // namespace

bool Prepa_TMP(const Bases_Edition &bases, const shell::EtatParametres &parametres, const QString &numOF,
               qint32 numLig)
{
    try {
        Lectures_Edition lectures(bases, parametres);
        Ajoute_OF(bases, lectures, numOF, numLig);
        return true;
    } catch (const db::Error &e) {
        return Echec_Prepa_TMP(e);
    }
}

void Prepa_TMP(const Bases_Edition &bases, Lectures_Edition &lectures, const QString &numOF, qint32 numLig)
{
    Ajoute_OF(bases, lectures, numOF, numLig);
}

bool Prepa_TMP_Seul(const Bases_Edition &bases, const shell::EtatParametres &parametres, const QString &numOF,
                    qint32 numLig)
{
    std::optional<db::Error> echec;
    try {
        db::Transaction travail(bases.locale);
        Vide_Tables_OF(bases.locale);
        Lectures_Edition lectures(bases, parametres);
        Ajoute_OF(bases, lectures, numOF, numLig);
        travail.commit();
        return true;
    } catch (const db::Error &e) {
        echec = e;
    }
    return Echec_Prepa_TMP(*echec); // told once the unit is rolled back
}

} // namespace editions
