#include "stock/entree.h"

#include "platform/runerror.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/emplacement.h"
#include "stock/lots.h"
#include "stock/mouvement.h"
#include "stock/ouvre_stock.h"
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

// A number field that must hold a value.
double nombre(const db::TableCursor &cursor, const QString &champ)
{
    const db::Value v = cursor.field(champ);
    if (v.isNull())
        rt::invalidUseOfNull();
    return v.toDouble();
}

// A rate in percent; Null counts as 0.
double taux(const db::TableCursor &cursor, const QString &champ)
{
    return cursor.field(champ).toDouble();
}

void majArticle(Bloc_Stock &p)
{
    db::TableCursor &art = p.Rs_Articles;
    art.seek(QStringLiteral("="), {p.CodArt});
    if (art.noMatch()) {
        // Found on the first try, gone on the next: another station deleted it meanwhile.
        if (Essai_Stock() > 1)
            throw Refus_Stock(QStringLiteral("ST_MAJIN_TARTI, ") + TRAD("L'article vient d'être supprimé par un autre utilisateur"));
        throw Refus_Stock(TRAD("L'article ") + p.CodArt + TRAD(" n'existe plus"));
    }
    art.edit();
    p.QteDisp = nombre(art, QStringLiteral("TARTI_QTEDISP"));
    libreAvantEntree = p.QteDisp;
    const Fixed4 ancienCout = Fixed4::fromDouble(nombre(art, QStringLiteral("TARTI_PMP")));
    const double reserve = nombre(art, QStringLiteral("TARTI_QTERES"));
    const double physiqueAvant = Qte_Nette(p.QteDisp + reserve);
    const double physiqueApres = Qte_Nette(physiqueAvant + p.Qte);
    const double libre = Arrondi_Qte(p.QteDisp + p.Qte, Stock.Par_NbrDec);

    const db::Value stockNegatif = art.field(QStringLiteral("TARTI_stkneg"));
    if (!stockNegatif.isNull() && !stockNegatif.toBool() && Qte_Nette(libre + reserve) < 0) {
        art.cancelUpdate();
        throw Refus_Stock(TRAD("Stock physique négatif non autorisé pour l'article ") + p.CodArt);
    }

    Fixed4 cout;
    if (physiqueAvant <= 0)
        cout = p.PU;
    else if (physiqueApres <= 0)
        cout = ancienCout;
    else
        cout = (ancienCout * Fixed4::fromDouble(physiqueAvant) + p.PU * Fixed4::fromDouble(p.Qte))
             / Fixed4::fromDouble(physiqueApres);
    cout = Arrondi_PMP(cout, Stock.Dec_Prix);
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

// ---- entry by lots

double qteLot(const db::TableCursor &lots)
{
    return lots.field(QStringLiteral("TARTIS_QTE")).toDouble();
}

void ecritQteLot(db::TableCursor &lots, double qte)
{
    lots.edit();
    lots.setField(QStringLiteral("TARTIS_QTE"), Qte_Nette(qte));
    lots.update();
}

// Adds a lot and makes it current.
void nouveauLot(db::TableCursor &lots, const QString &codArt, qint16 numero, double qte)
{
    lots.addNew();
    lots.setField(QStringLiteral("TARTIS_CODART"), codArt);
    lots.setField(QStringLiteral("TARTIS_LOT"), int(numero));
    lots.setField(QStringLiteral("TARTIS_QTE"), qte);
    lots.update();
    lots.seek(QStringLiteral("="), {codArt, int(numero)});
}

qint16 lotApres(qint16 dernier)
{
    if (dernier == std::numeric_limits<qint16>::max())
        rt::overflow();
    return qint16(dernier + 1);
}

// The places of an entry by lots.
void emplacementsParLots(Bloc_Stock &p, qint16 lotEntree)
{
    const db::Database &base = shell::Bases.Base_Stock;
    const db::Value dateInventaire = p.Inventaire ? db::Value(p.DateMvt) : db::Value();
    const auto ajoute = [&](qint16 lot, double qte, const QString &site, const QString &allee, const QString &poste,
                            const db::Value &date) {
        Ligne_Emplacement ligne{0, p.CodArt, site, allee, poste, lot, qte, date};
        Ajoute_Emplacement(base, ligne);
    };
    const QList<Ligne_Emplacement> lignes = Emplacements_Article(base, p.CodArt, false);
    if (!lignes.isEmpty()) {
        if (p.Qte > 0) {
            // Always a row of its own, even beside a row of the same place and lot.
            ajoute(lotEntree, p.Qte, p.Site, p.Allee, p.Poste, dateInventaire);
            return;
        }
        for (Ligne_Emplacement ligne : lignes)
            if (ligne.Lot == lotEntree && Meme_Place(ligne, p.Site, p.Allee, p.Poste)) {
                ligne.Qte = Qte_Nette(ligne.Qte + p.Qte);
                if (ligne.Qte == 0)
                    Supprime_Emplacement(base, ligne.id);
                else
                    Ecrit_Emplacement(base, ligne);
                return;
            }
        ajoute(lotEntree, p.Qte, p.Site, p.Allee, p.Poste, dateInventaire);
        return;
    }
    // No place yet: every lot of the article gets one, the entry's at the entry's place,
    // the others at the article's usual place.
    db::TableCursor &art = p.Rs_Articles;
    art.seek(QStringLiteral("="), {p.CodArt});
    if (Qte_Nette(nombre(art, QStringLiteral("TARTI_QTEDISP")) + nombre(art, QStringLiteral("TARTI_QTERES"))) == 0)
        return;
    const QString site = art.field(QStringLiteral("TARTI_Site")).toString();
    const QString allee = art.field(QStringLiteral("TARTI_Allee")).toString();
    const QString poste = art.field(QStringLiteral("TARTI_Poste")).toString();
    db::TableCursor &lots = p.Rs_Lots;
    for (lots.seek(QStringLiteral(">="), {p.CodArt});
         !lots.noMatch() && !lots.eof()
         && db::Database::compareText(lots.field(QStringLiteral("TARTIS_CODART")).toString(), p.CodArt) == 0;
         lots.moveNext()) {
        const qint16 lot = Numero_Lot(lots.field(QStringLiteral("TARTIS_LOT")));
        if (lot == lotEntree)
            ajoute(lot, qteLot(lots), p.Site, p.Allee, p.Poste, dateInventaire);
        else
            ajoute(lot, qteLot(lots), site, allee, poste, {});
    }
}

void entreeParLots(Bloc_Stock &p)
{
    const Fixed4 prix = p.PU; // the movements carry the entry's price, not the new cost
    db::TableCursor &lots = p.Rs_Lots;
    Exige_Curseur(lots);
    const std::optional<qint16> anterieur = Lot_Entree_Anterieure(shell::Bases.Base_Stock, p.CodArt, p.IMP1, p.IMP2);
    bool trouve = false;
    if (anterieur) {
        lots.seek(QStringLiteral("="), {p.CodArt, int(*anterieur)});
        trouve = !lots.noMatch();
    }
    ST_MAJIN_TARTI(p);

    const auto mouvement = [&](double qte, qint16 lot) {
        CREA_MVT(p.Rs_Mvts, p.CodArt, QStringLiteral("E"), qte, prix, p.DateMvt, p.IMP1, p.IMP2, lot, p.Nature);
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
                nouveauLot(lots, p.CodArt, lotApres(dernier), 0);
            }
        }
        lotEntree = Numero_Lot(lots.field(QStringLiteral("TARTIS_LOT")));
        ecritQteLot(lots, qteLot(lots) + p.Qte);
        mouvement(p.Qte, lotEntree);
    } else {
        double reste = -p.Qte;
        if (trouve) {
            lotEntree = *anterieur;
            if (const double q = qteLot(lots); q > 0) {
                purge = q <= reste;
                const double pris = std::min(q, reste);
                mouvement(0.0 - pris, lotEntree);
                ecritQteLot(lots, q - pris);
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
                ecritQteLot(lots, q - reste);
            } else {
                purge = purge || q == 0;
                lotEntree = lotApres(dernier);
                nouveauLot(lots, p.CodArt, lotEntree, -reste);
            }
            mouvement(-reste, lotEntree);
        }
    }
    if (purge)
        DELETE_LOT0(p.CodArt);
    if (Stock.Multi_Empl || Stock.Multi_Site)
        emplacementsParLots(p, lotEntree);
}

// ---- entry without lots

struct PlaceArticle {
    double physique = 0; // before the entry
    QString site;
    QString allee;
    QString poste;
};

void emplacementsSimples(const Bloc_Stock &p, const PlaceArticle &avant)
{
    const db::Database &base = shell::Bases.Base_Stock;
    const auto nouvelle = [&](double qte, const QString &site, const QString &allee, const QString &poste,
                              const db::Value &date) {
        Ligne_Emplacement ligne{0, p.CodArt, site, allee, poste, 0, qte, date};
        Ajoute_Emplacement(base, ligne);
    };
    const db::Value dateInventaire = p.Inventaire ? db::Value(p.DateMvt) : db::Value();
    const auto ligneEntree = [&] { nouvelle(p.Qte, p.Site, p.Allee, p.Poste, dateInventaire); };
    const auto recoit = [&](Ligne_Emplacement ligne) {
        ligne.Qte = Qte_Nette(ligne.Qte + p.Qte);
        if (ligne.Allee.isEmpty() && ligne.Poste.isEmpty()) {
            ligne.Allee = p.Allee;
            ligne.Poste = p.Poste;
        }
        if (p.Inventaire)
            ligne.DatDernInv = p.DateMvt;
        Ecrit_Emplacement(base, ligne);
    };

    const QList<Ligne_Emplacement> lignes = Emplacements_Article(base, p.CodArt, true);
    if (lignes.isEmpty()) {
        if (Meme_Place({0, {}, avant.site, avant.allee, avant.poste, 0, 0, {}}, p.Site, p.Allee, p.Poste))
            return;
        if (avant.physique != 0)
            nouvelle(avant.physique, avant.site, avant.allee, avant.poste, {});
        ligneEntree();
        return;
    }
    QList<Ligne_Emplacement> duSite;
    for (const Ligne_Emplacement &ligne : lignes)
        if (db::Database::compareText(ligne.Site, p.Site) == 0)
            duSite.append(ligne);
    if (duSite.isEmpty())
        return ligneEntree();
    if (!Stock.Multi_Empl)
        return recoit(duSite.first());
    const Ligne_Emplacement &premiere = duSite.first();
    if (duSite.size() == 1 && premiere.Allee.isEmpty() && premiere.Poste.isEmpty() && premiere.Qte == 0)
        return recoit(premiere);
    // The last row of the site at the entry's aisle and post, the first row included.
    for (qsizetype i = duSite.size() - 1; i >= 0; --i)
        if (Meme_Place(duSite[i], p.Site, p.Allee, p.Poste))
            return recoit(duSite[i]);
    ligneEntree();
}

void entreeSimple(Bloc_Stock &p)
{
    const Fixed4 prix = p.PU;
    // The article is checked and updated first; its place and stock before the entry
    // are read for the places.
    PlaceArticle avant;
    db::TableCursor &art = p.Rs_Articles;
    art.seek(QStringLiteral("="), {p.CodArt});
    if (!art.noMatch()) {
        avant.physique = Qte_Nette(art.field(QStringLiteral("TARTI_QTEDISP")).toDouble()
                                   + art.field(QStringLiteral("TARTI_QTERES")).toDouble());
        avant.site = art.field(QStringLiteral("TARTI_Site")).toString();
        avant.allee = art.field(QStringLiteral("TARTI_Allee")).toString();
        avant.poste = art.field(QStringLiteral("TARTI_Poste")).toString();
    }
    ST_MAJIN_TARTI(p);
    if (Stock.Multi_Empl || Stock.Multi_Site)
        emplacementsSimples(p, avant);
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
bool appelEntree(Bloc_Stock &p, const Message_Erreur &message, const std::function<void()> &travail)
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
    fait = Appel_Stock(EssaisEntree, message, [&] {
        p.PU = prix;
        for (const db::TableCursor *curseur : {&p.Rs_Articles, &p.Rs_Mvts})
            Exige_Curseur(*curseur);
        travail();
    });
    return fait;
}

} // namespace

Fixed4 Arrondi_PMP(Fixed4 cout, short decPrix)
{
    if (decPrix == 2)
        return (cout * Fixed4(100) + Fixed4::fromUnits(Fixed4::Scale / 2)).floor() / Fixed4(100);
    return cout.rounded(decPrix, num::Rounding::HalfUp);
}

bool ST_MAJIN_TARTI(Bloc_Stock &p)
{
    return appelEntree(p, messageMajArticle, [&] { majArticle(p); });
}

bool ST_IN0(Bloc_Stock &p)
{
    return appelEntree(p, messageEntreeLots, [&] { entreeParLots(p); });
}

bool ST_IN0_SIMPLE(Bloc_Stock &p)
{
    return appelEntree(p, messageEntreeSimple, [&] { entreeSimple(p); });
}

bool ST_IN(Bloc_Stock &p)
{
    if (Stock.Par_GestLots && !p.Rs_Lots.isOpen()) {
        Avis_Stock(TRAD("La gestion par lots doit être initialisée !"));
        return false;
    }
    Exige_Curseur(p.Rs_Articles);
    const bool parLots = Stock.Par_GestLots && p.Rs_Articles.field(QStringLiteral("TARTI_GESTLOTS")).toBool();
    return appelEntree(p, parLots ? messageEntreeLots : messageEntreeSimple, [&] {
        if (parLots)
            ST_IN0(p);
        else
            ST_IN0_SIMPLE(p);
        if (p.Inventaire)
            dateInventaire(p);
    });
}

} // namespace stock
