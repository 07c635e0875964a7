#pragma once
// The articles of the stock data base (TARTI): the look-up of one article and the query
// of the article pick list.

#include "platform/database.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace stock {

// The article's label, sub-type and stock unit; nothing when unknown or when the stock data base is
// not open. Throws db::Error.
struct Article {
    QString code; // as stored
    QString libelle;
    QString sousType;
    QString unite; // stock unit
};
std::optional<Article> Cherche_Article_Stock(const db::Database &stock, const QString &code);

// The free and reserved quantities of an article (each may be Null); nothing when the
// article is unknown. Throws db::Error.
struct Quantites_Article {
    db::Value libre;
    db::Value reserve;
};
std::optional<Quantites_Article> Lit_Quantites_Article(const db::Database &stock, const QString &code);
// Writes them back to the article of that code. Throws db::Error.
void Ecrit_Quantites_Article(const db::Database &stock, const QString &code, double libre, double reserve);
// Writes them back only while the article still holds `libreAvant` and `reserveAvant`:
// false, nothing written, when it holds others or is gone. Throws db::Error.
bool Ecrit_Quantites_Inchangees(const db::Database &stock, const QString &code, double libre, double reserve,
                                double libreAvant, double reserveAvant);

// What an issue for an order reads of the article: its free and reserved quantities (each
// may be Null; their sum is the physical stock), whether the physical stock may go below
// zero (an empty flag allows it) and whether it is issued by hand. Nothing when unknown.
// Throws db::Error.
struct Stock_Article {
    db::Value libre;
    db::Value reserve;
    bool negatifInterdit = false;
    bool destockManu = false;
};
std::optional<Stock_Article> Cherche_Stock_Article(const db::Database &stock, const QString &code);

// What decides how an order's bill of materials treats the article. Throws db::Error.
struct Regles_Article {
    QString type;             // "A" bought, "F" made
    bool pasdOF = false;      // no order of its own: its components are taken in its place
    bool destockManu = false; // issued by hand: never reserved for an order
};
std::optional<Regles_Article> Cherche_Regles_Article(const db::Database &stock, const QString &code);

// Where an entry of the article goes: whether it is managed by lots (TARTI_GESTLOTS) and
// its own site, aisle and post ("" when Null). Nothing when unknown. Throws db::Error.
struct Place_Article {
    bool gestLots = false;
    QString site;
    QString allee;
    QString poste;
};
std::optional<Place_Article> Cherche_Place_Article(const db::Database &stock, const QString &code);

// What a closing reads of an article: its average cost, its cost coefficient in percent
// (Null reads as 0, as does a Null cost), whether it is issued by hand, and its aisle
// and post ("" when Null). Nothing when unknown. Throws db::Error.
struct Cout_Article {
    double pmp = 0;
    double coefFRG = 0;
    bool destockManu = false;
    QString allee;
    QString poste;
};
std::optional<Cout_Article> Cherche_Cout_Article(const db::Database &stock, const QString &code);

// Both, by one read of the article's row: what a closing reads of its product before its
// entries. Nothing when unknown. Throws db::Error.
struct Cout_Place_Article {
    Cout_Article cout;
    Place_Article place;
};
std::optional<Cout_Place_Article> Cherche_Cout_Place_Article(const db::Database &stock, const QString &code);

// What a purchase request reads of an article: its sub-type, supplier, buyer and site,
// its purchase and stock units with their coefficient (Null when none), its lead time,
// whether it is bought in whole units and its average cost ("", 0 or false when Null).
// Nothing when unknown or when the stock data base is not open. Throws db::Error.
struct Achat_Article {
    QString sousType;
    QString fourn;
    QString initOper;
    QString site;
    QString unachLib;
    db::Value unachCoef;
    QString unstLib;
    qint64 delai = 0;
    bool entiers = false;
    double pmp = 0;
};
std::optional<Achat_Article> Cherche_Achat_Article(const db::Database &stock, const QString &code);

// Every field of the article as stored, keyed by field name in capitals (what an order
// sheet prints of it); nothing when unknown or when the stock data base is not open.
// Throws db::Error.
std::optional<QHash<QString, db::Value>> Champs_Article(const db::Database &stock, const QString &code);

// The articles of type F in code order, for a pick list: code, label, average price,
// first sale price, available quantity, unit, type and sub-type.
inline const QString Requete_Liste_Articles =
    QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_PMP, TARTI_PVU1, TARTI_QTEDISP, TARTI_UNST_LIB, "
                   "TARTI_TYPE, TARTI_SOUS_TYPE FROM TARTI WHERE TARTI_TYPE = 'F' ORDER BY TARTI_CODART");

// The manufactured articles in code order, code and label: the progress window's list.
inline const QString Requete_Articles_Fabriques =
    QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART FROM TARTI WHERE TARTI_TYPE = 'F' ORDER BY TARTI_CODART");

// Every article in code order, for the order window's article list: code, label, type,
// sub-type, available quantity, unit, supplier, lead time and the two user fields.
inline const QString Requete_Articles_OF =
    QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_TYPE, TARTI_SOUS_TYPE, TARTI_QTEDISP, TARTI_UNST_LIB, "
                   "TARTI_FOURN, TARTI_DL, TARTI_USER1, TARTI_USER2 FROM TARTI ORDER BY TARTI_CODART");

// The manufactured articles that a plan can make, in code order: type F, sub-type
// neither subcontracted (STT) nor FOR. The planning window's article list: code, label,
// type, sub-type, drawing number, available quantity, unit and economic quantity.
inline const QString Requete_Articles_Plan =
    QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_TYPE, TARTI_SOUS_TYPE, TARTI_NumPlan, TARTI_QTEDISP, "
                   "TARTI_UNST_LIB, TARTI_QTEECO FROM TARTI WHERE TARTI_TYPE = 'F' "
                   "AND COALESCE(TARTI_SOUS_TYPE, '') NOT IN ('STT', 'FOR') ORDER BY TARTI_CODART");
// How many articles that list holds, whatever filter a window put on it. Throws db::Error.
qint64 Compte_Articles_Plan(const db::Database &stock);

// What the needs of a plan read of an article: its kind, free stock, economic quantity,
// minimum stock and supply lead time (Null quantities read as 0, a Null lead time as none).
struct Article_Besoin {
    QString code;
    QString type;
    QString sousType;
    double qteDisp = 0;
    double qteEco = 0;
    double stkMin = 0;
    std::optional<double> delai; // days
};
// Nothing when unknown. Throws db::Error.
std::optional<Article_Besoin> Cherche_Article_Besoin(const db::Database &stock, const QString &code);
// The manufactured articles whose free stock is below a minimum that is set, in code
// order. Throws db::Error.
QList<Article_Besoin> Articles_Sous_Minimum(const db::Database &stock);

// What a new plan line takes of an article of that list: its code as stored, label and
// economic quantity. The first article of the list whose code, cut to the length of
// debut, is not below it (case ignored); nothing past the end. Throws db::Error.
struct Article_Plan {
    QString code;
    QString libelle;
    double qteEco = 0;
};
std::optional<Article_Plan> Premier_Article_Plan(const db::Database &stock, const QString &debut);

// The codes of the articles made without an order of their own (TARTI_PasdOF), in
// capitals, as codes are compared letter case aside. Throws db::Error.
QSet<QString> Articles_Sans_OF(const db::Database &stock);

// What the bill-of-materials explosion reads of an article: its kind, whether it is made
// without an order of its own (Null: no), its free stock and economic quantity (Null: 0)
// and its storage place (aisle then post, "" when Null).
struct Article_Explosion {
    QString code;
    QString type;
    QString sousType;
    bool pasdOF = false;
    double qteDisp = 0;
    double qteEco = 0;
    QString allee;
    QString poste;
};
// Every article, read at once, in code order. Throws db::Error.
QList<Article_Explosion> Articles_Explosion(const db::Database &stock);

// --- Material search on orders

// What the material search reads of an article: its label, stock unit, physical stock
// (free plus reserved), valuation price (average price raised by its cost coefficient in
// percent) and purchase unit with its coefficient. Null numbers read as 0, the
// coefficient stays as stored. Nothing when unknown. Throws db::Error.
struct Article_Recherche {
    QString code; // as stored
    QString libelle;
    QString unite;
    double qtePhys = 0;
    double pmp = 0;
    QString uniteAchat;
    db::Value coefAchat;
};
std::optional<Article_Recherche> Cherche_Article_Recherche(const db::Database &stock, const QString &code);

// --- Shortage window

// What the shortage window shows of an article: its label, usual supplier ("" when
// empty) and supply lead time in days (Null when none is given). Nothing when unknown.
// Throws db::Error.
struct Article_Manque {
    QString libelle;
    QString fournisseur;
    db::Value delai;
};
std::optional<Article_Manque> Cherche_Article_Manque(const db::Database &stock, const QString &code);
// What the component delays of a plan read of an article: its kind, free stock (Null: 0),
// supply lead time in days (Null: 0) and stock units per purchase unit (as stored, Null: 0).
struct Article_Appro {
    QString code;
    QString type;
    QString sousType;
    double qteDisp = 0;
    double delai = 0;
    double coefAchat = 0;
};
// Those of the codes given that the table knows (ignoring case), read at once, keyed by
// the code in capitals. Throws db::Error.
QHash<QString, Article_Appro> Articles_Appro(const db::Database &stock, const QStringList &codes);

// --- Pick list

// What the pick list shows of an article (as stored: label, stock unit, aisle, location)
// and what decides whether its lines are listed: its type, and whether it is issued by
// hand (Null: no).
struct Article_Servir {
    QString code; // as stored
    QString type;
    bool destockManu = false;
    db::Value libelle, unite, allee, poste;
};
// Those of the codes given that the table knows (ignoring case), read at once, keyed by
// the code case-folded. Throws db::Error.
QHash<QString, Article_Servir> Articles_Servir(const db::Database &stock, const QStringList &codes);

} // namespace stock

