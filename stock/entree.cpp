#include "stock/entree.h"

#include "platform/database.h"
#include "platform/runerror.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/entree_emplacements.h"
#include "stock/lots.h"
#include "stock/mouvement.h"
#include "stock/quantites.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

#include <optional>

namespace stock {

using num::Fixed4;
using shell::TRAD;

namespace {

// The article's free quantity as the entry read it, for the record of a failed entry.
std::optional<double> libreAvantEntree;

constexpr int EssaisEntree = 2; // the article update is redone once after a conflict

QString messageMajArticle(const db::Error &e)
{
    return Message_Err(QStringLiteral("ST_MAJIN_TARTI"), e, TRAD(" lors de la mise à jour de l'article"));
}
QString messageEntreeLots(const db::Error &e)
{
    return Message_Err(QStringLiteral("ST_IN0"), e, QStringLiteral(" lors de l'actualisation des lots"));
}
QString messageEntreeSimple(const db::Error &e)
{
    return Message_Err(QStringLiteral("ST_IN0_SIMPLE"), e, QStringLiteral(" lors de l'enregistrement du mouvement"));
}


// A rate in percent; Null counts as 0.
double taux(const db::TableCursor &cursor, const QString &champ)
{
    return cursor.field(champ).toDouble();
}

// `lu`: the article row is current, read inside this call's transaction just before.
void majArticle(const Contexte &c, Bloc_Stock &p, bool lu = false)
{
    db::TableCursor &art = p.Rs_Articles;
    if (!lu)
        art.seek(QStringLiteral("="), {p.CodArt});
    if (art.noMatch()) {
        // Found on the first try, gone on the next: another station deleted it meanwhile.
        if (Essai_Stock() > 1)
            throw Refus_Stock(QStringLiteral("ST_MAJIN_TARTI, ") + TRAD("L'article vient d'être supprimé par un autre utilisateur"));
        throw Refus_Stock(TRAD("L'article ") + p.CodArt + TRAD(" n'existe plus"));
    }
    art.edit();
    p.QteDisp = Nombre_Exige(art, QStringLiteral("TARTI_QTEDISP"));
    libreAvantEntree = p.QteDisp;
    const Fixed4 ancienCout = Fixed4::fromDouble(Nombre_Exige(art, QStringLiteral("TARTI_PMP")));
    const double reserve = Nombre_Exige(art, QStringLiteral("TARTI_QTERES"));
    const double physiqueAvant = Qte_Nette(p.QteDisp + reserve);
    const double physiqueApres = Qte_Nette(physiqueAvant + p.Qte);
    const double libre = Arrondi_Qte(p.QteDisp + p.Qte, c.Parametres.Par_NbrDec);

    const db::Value stockNegatif = art.field(QStringLiteral("TARTI_stkneg"));
    if (!stockNegatif.isNull() && !stockNegatif.toBool() && Qte_Nette(libre + reserve) < 0) {
        art.cancelUpdate();
        throw Refus_Stock(TRAD("Stock physique négatif non autorisé pour l'article ") + p.CodArt);
    }

    // The weighted cost is one quotient, made a currency value once: products rounded to
    // four decimals on their own would lose the price of small quantities.
    Fixed4 cout;
    if (physiqueAvant <= 0)
        cout = p.PU;
    else if (physiqueApres <= 0)
        cout = ancienCout;
    else
        cout = Fixed4::fromDouble(
            Qte_Nette((ancienCout.toDouble() * physiqueAvant + p.PU.toDouble() * p.Qte) / physiqueApres));
    cout = Arrondi_PMP(cout, ParametresStock::Dec_Prix);
    art.setField(QStringLiteral("TARTI_PMP"), db::Value::currency(cout.toDouble()));
    art.setField(QStringLiteral("TARTI_QTEDISP"), libre);

    if (cout != Fixed4()) {
        const double frais = 1 + taux(art, QStringLiteral("TARTI_CoefFRG")) / 100;
        for (const auto &[marge, prix] : {std::pair{QStringLiteral("TARTI_COEFU1"), QStringLiteral("TARTI_PVU1")},
                                          {QStringLiteral("TARTI_COEFU2"), QStringLiteral("TARTI_PVU2")}})
            if (const double t = taux(art, marge); t != 0)
                art.setField(prix, Arrondi_Montant(cout.toDouble() * (1 + t / 100) * frais, 2));
    }
    art.update();
    p.PU = cout;
    p.QteDisp = libre;
}

bool appelEntree(const Contexte &c, Bloc_Stock &p, const Message_Erreur &message, const std::function<void()> &travail,
                 Ecritures ecritures = Ecritures::Plusieurs);

// ---- entry by lots

double qteLot(const db::TableCursor &lots)
{
    return lots.field(QStringLiteral("TARTIS_QTE")).toDouble();
}


// Adds a lot and makes it current.
void nouveauLot(db::TableCursor &lots, const QString &codArt, qint16 numero, double qte)
{
    Ajoute_Lot(lots, codArt, numero, qte);
    lots.seek(QStringLiteral("="), {codArt, int(numero)});
}


void entreeParLots(const Contexte &c, Bloc_Stock &p)
{
    const Fixed4 prix = p.PU; // the movements carry the entry's price, not the new cost
    const bool articleLu = Article_Lu_Par_L_Appelant(p);
    db::TableCursor &lots = p.Rs_Lots;
    Exige_Curseur(lots);
    const std::optional<qint16> anterieur = Lot_Entree_Anterieure(c.Base_Stock, p.CodArt, p.IMP1, p.IMP2);
    bool trouve = false;
    if (anterieur) {
        lots.seek(QStringLiteral("="), {p.CodArt, int(*anterieur)});
        trouve = !lots.noMatch();
    }
    // ST_MAJIN_TARTI, on the row the caller read when it may be taken.
    appelEntree(c, p, messageMajArticle, [&] { majArticle(c, p, articleLu); });

    const auto mouvement = [&](double qte, qint16 lot) {
        CREA_MVT(c, p.Rs_Mvts, p.CodArt, QStringLiteral("E"), qte, prix, p.DateMvt, p.IMP1, p.IMP2, lot, p.Nature);
    };
    bool purge = false;
    qint16 lotEntree = 0;
    if (p.Qte > 0) {
        if (!trouve && anterieur) {
            // The lot of the same references was purged: it comes back under its number.
            nouveauLot(lots, p.CodArt, *anterieur, 0);
        } else if (!trouve) {
            const qint16 dernier = Dernier_Lot(p.CodArt, lots);
            if (dernier == -1)
                throw Refus_Stock(TRAD("Erreur interne dans l'affectation des n° de lot"));
            if (dernier == 0) {
                nouveauLot(lots, p.CodArt, 1, 0);
            } else if (qteLot(lots) >= 0) { // a negative last lot takes the entry
                purge = qteLot(lots) == 0;
                nouveauLot(lots, p.CodArt, Lot_Suivant(dernier), 0);
            }
        }
        lotEntree = Numero_Lot(lots.field(QStringLiteral("TARTIS_LOT")));
        Ecrit_Qte_Lot(lots, Qte_Nette(qteLot(lots) + p.Qte));
        mouvement(p.Qte, lotEntree);
    } else {
        double reste = -p.Qte;
        if (trouve) {
            lotEntree = *anterieur;
            if (const double q = qteLot(lots); q > 0) {
                purge = q <= reste;
                const double pris = std::min(q, reste);
                mouvement(0.0 - pris, lotEntree);
                Ecrit_Qte_Lot(lots, Qte_Nette(q - pris));
                reste = Qte_Nette(reste - pris);
            }
        }
        if (reste > 0) {
            const qint16 dernier = Dernier_Lot(p.CodArt, lots);
            if (dernier == -1)
                throw Refus_Stock(QString()); // Dernier_Lot has said it
            if (dernier == 0) {
                lotEntree = 1;
                nouveauLot(lots, p.CodArt, lotEntree, -reste);
            } else if (const double q = qteLot(lots); q < 0) {
                lotEntree = dernier;
                Ecrit_Qte_Lot(lots, Qte_Nette(q - reste));
            } else {
                purge = purge || q == 0;
                lotEntree = Lot_Suivant(dernier);
                nouveauLot(lots, p.CodArt, lotEntree, -reste);
            }
            mouvement(-reste, lotEntree);
        }
    }
    if (purge)
        DELETE_LOT0(c, p.CodArt);
    if (c.Parametres.Multi_Empl || c.Parametres.Multi_Site)
        Emplacements_Entree_Lots(c, p, lotEntree);
}

// ---- entry without lots

void entreeSimple(const Contexte &c, Bloc_Stock &p)
{
    const Fixed4 prix = p.PU;
    // The article is checked and updated first; its place and stock before the entry
    // are read for the places.
    Place_Avant_Entree avant;
    db::TableCursor &art = p.Rs_Articles;
    if (!Article_Lu_Par_L_Appelant(p))
        art.seek(QStringLiteral("="), {p.CodArt});
    if (!art.noMatch()) {
        avant.physique = Qte_Nette(art.field(QStringLiteral("TARTI_QTEDISP")).toDouble()
                                   + art.field(QStringLiteral("TARTI_QTERES")).toDouble());
        avant.site = art.field(QStringLiteral("TARTI_Site")).toString();
        avant.allee = art.field(QStringLiteral("TARTI_Allee")).toString();
        avant.poste = art.field(QStringLiteral("TARTI_Poste")).toString();
    }
    if (art.noMatch())
        ST_MAJIN_TARTI(c, p);
    else
        appelEntree(c, p, messageMajArticle, [&] { majArticle(c, p, true); }); // ST_MAJIN_TARTI on the row just read
    if (c.Parametres.Multi_Empl || c.Parametres.Multi_Site)
        Emplacements_Entree_Simple(c, p, avant);
    Ecrit_Mouvement(p.Rs_Mvts, {p.CodArt, QStringLiteral("E"), p.Qte, prix, p.DateMvt, p.IMP1, p.IMP2, 0, p.Nature,
                                p.Site, Code_Site_Mag(p.Allee, p.Poste), std::nullopt, std::nullopt});
}

void dateInventaire(Bloc_Stock &p)
{
    db::TableCursor &art = p.Rs_Articles;
    art.seek(QStringLiteral("="), {p.CodArt});
    if (art.noMatch())
        return;
    art.edit();
    art.setField(QStringLiteral("TARTI_DatDernInv"), p.DateMvt);
    art.update();
}

// One entry call: each try starts from the caller's price; after a failure the record
// holds that price again and the free quantity before the entry.
bool appelEntree(const Contexte &c, Bloc_Stock &p, const Message_Erreur &message, const std::function<void()> &travail,
                 Ecritures ecritures)
{
    const Fixed4 prix = p.PU;
    libreAvantEntree.reset();
    bool fait = false;
    const auto remise = qScopeGuard([&] {
        if (fait)
            return;
        p.PU = prix;
        if (libreAvantEntree)
            p.QteDisp = *libreAvantEntree;
    });
    fait = Appel_Stock(c, EssaisEntree, message, [&] {
        if (const std::optional<QString> refus = Refus_Saisie(p))
            throw Refus_Stock(*refus);
        p.PU = prix;
        for (const db::TableCursor *curseur : {&p.Rs_Articles, &p.Rs_Mvts})
            Exige_Curseur(*curseur);
        travail();
    }, ecritures);
    return fait;
}

bool entree(const Contexte &c, Bloc_Stock &p, Ecritures ecritures)
{
    if (c.Parametres.Par_GestLots && !p.Rs_Lots.isOpen()) {
        const QString texte = TRAD("La gestion par lots doit être initialisée !");
        // No box may wait inside the caller's unit of work: the caller tells the user.
        if (db::Transaction::heldOnSharedBase())
            throw Echec_Stock(db::err::General, texte);
        Avis_Stock(texte);
        return false;
    }
    Exige_Curseur(p.Rs_Articles);
    const bool parLots = c.Parametres.Par_GestLots && p.Rs_Articles.field(QStringLiteral("TARTI_GESTLOTS")).toBool();
    return appelEntree(
        c, p, parLots ? messageEntreeLots : messageEntreeSimple,
        [&] {
            if (parLots)
                ST_IN0(c, p);
            else
                ST_IN0_SIMPLE(c, p);
            if (p.Inventaire)
                dateInventaire(p);
        },
        ecritures);
}

} // namespace

Fixed4 Arrondi_PMP(Fixed4 cout, short decPrix)
{
    if (decPrix == 2)
        return (cout * Fixed4(100) + Fixed4::fromUnits(Fixed4::Scale / 2)).floor() / Fixed4(100);
    return cout.rounded(decPrix, num::Rounding::HalfUp);
}

bool ST_MAJIN_TARTI(const Contexte &c, Bloc_Stock &p)
{
    return appelEntree(c, p, messageMajArticle, [&] { majArticle(c, p); });
}

bool ST_IN0(const Contexte &c, Bloc_Stock &p)
{
    return appelEntree(c, p, messageEntreeLots, [&] { entreeParLots(c, p); });
}

bool ST_IN0_SIMPLE(const Contexte &c, Bloc_Stock &p)
{
    return appelEntree(c, p, messageEntreeSimple, [&] { entreeSimple(c, p); });
}

bool ST_IN(const Contexte &c, Bloc_Stock &p)
{
    return entree(c, p, Ecritures::Plusieurs);
}

bool ST_IN_Sans_Point(const Contexte &c, Bloc_Stock &p)
{
    // The caller's rollback takes back whatever the entry wrote before its refusal.
    return entree(c, p, Ecritures::Par_Le_Travail);
}

} // namespace stock
