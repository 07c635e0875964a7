// A seeded random walk over the stock and the orders: order saves, bookings of component
// lines, issue preparations, stock exits by lots and places, every closing road, deletions,
// the consumption update and the launch, in random order on a small family; after every
// step the figures must still agree, and a refused step must have written nothing.
//
// Each seed picks its parameters (places managed, issues and reservations by hand) and
// plays the same steps every time. VESTRAMO_MARCHE_GRAINE (one seed or several, comma
// separated) and VESTRAMO_MARCHE_PAS (steps per seed) replay or lengthen a walk;
// VESTRAMO_MARCHE_TRACE tells each step as it is played (a long walk also needs Qt Test's
// QTEST_FUNCTION_TIMEOUT raised). A failure names the seed, the step and every step
// played before it.

#include "orders/cloture_multiple.h"
#include "orders/cloture_of.h"
#include "orders/consommations.h"
#include "orders/destockage.h"
#include "orders/enregistre_matiere.h"
#include "orders/explosionfixture.h"
#include "orders/grille_matiere.h"
#include "orders/lots_finis.h"
#include "orders/ordre.h"
#include "orders/proposition_cloture.h"
#include "orders/suppression_of.h"
#include "requirements/lancement.h"
#include "stock/choix_lots.h"
#include "stock/entree.h"
#include "stock/sortie.h"
#include "support/basesof.h"
#include "support/basetravail.h"
#include "support/invariants.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <random>

namespace {

const QDate Aujourdhui{2026, 6, 1};

// The family of the walk: the planning data base with the stock, common, purchasing and
// work data bases attached as the program attaches them, the stock opened by lots, by
// places or not, as the seed says.
class MarcheSession : public fixture::ExplosionSession {
public:
    MarcheSession()
    {
        shell::EtatBases &b = shell::Bases;
        b.Base_Commune = b.Base_Plan.attachedFile(family().communePath, QStringLiteral("commune"));
        b.Base_Achat = b.Base_Plan.attachedFile(family().achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                                db::Durability::Durable);
        const QStringList tables = {QStringLiteral("TMP_MAT"), QStringLiteral("TMP_KIT")};
        b.Base_Locale = fixture::Base_Travail_Attachee(b.Base_Plan, family(), tables);
        fixture::Indexe_Travail(b.Base_Locale, tables);
    }
    ~MarcheSession()
    {
        shell::Bases.Base_Locale = {};
        shell::Bases.Base_Achat = {};
        shell::Bases.Base_Commune = {};
    }
    requirements::Bases_Lancement basesLancement() const
    {
        const shell::EtatBases &b = shell::Bases;
        return {b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale};
    }
    QStringList plan(const QString &sql, const db::Values &params = {}) const
    {
        return lignesDe(family().planPath, sql, params);
    }
};

// The lot choice of the walk: cancelled, typed with a sum that does not make the total
// (then cancelled, as the user does after the message), or spread over the listed lines
// in a random order, each step drawn from the walk's generator.
class ChoixLotsAleatoire : public stock::ChoixLots {
public:
    explicit ChoixLotsAleatoire(std::function<int(int)> de) : m_de(std::move(de)) {}

    void choisir(stock::Tab_Lots &lots, const stock::Sortie_A_Repartir &sortie) override
    {
        ++demandes;
        stock::SaisieLots saisie(lots, sortie.Qte, sortie.Parametres.Par_NbrDec);
        const int tirage = m_de(10);
        if (tirage < 2) {
            saisie.annuler();
            return;
        }
        QList<int> ordre;
        for (int i = 1; i <= saisie.lignes(); ++i)
            ordre.insert(m_de(int(ordre.size()) + 1), i);
        QStringList saisis(saisie.lignes(), QStringLiteral("0"));
        double reste = tirage == 2 ? sortie.Qte / 2 : sortie.Qte;
        for (int i : ordre) {
            const double prise = std::min(reste, std::max(saisie.stock(i), 0.0));
            if (prise <= 0)
                continue;
            const QString texte = QString::number(prise, 'f', 3);
            if (saisie.accepte(i, texte)) {
                saisis[i - 1] = texte;
                reste -= prise;
            }
        }
        if (!saisie.terminer(saisis))
            saisie.annuler();
    }

    int demandes = 0;

private:
    std::function<int(int)> m_de;
};

enum class Pas {
    NouvelOF,
    QuantiteOF,
    Reservation,
    Destockage,
    MouvementStock,
    ClotureSeule,
    CloturePanneau,
    ClotureMultiple,
    Suppression,
    Consommations,
    Lancement,
};
constexpr int Nombre_Pas = int(Pas::Lancement) + 1;

const char *Nom_Pas(Pas p)
{
    static const char *noms[] = {"nouvel OF",        "quantité de l'OF", "réservation/sortie de ligne", "déstockage",
                                 "mouvement de stock",  "clôture seule",    "clôture du panneau",
                                 "clôture multiple", "suppression",      "actualisation des consommations",
                                 "lancement"};
    return noms[int(p)];
}

// What the parameters of one walk are.
struct Reglages {
    bool emplacements = false; // the stock holds places (two aisles)
    bool sortieManu = false;
    bool reservManu = false;
};
Reglages Reglages_Graine(quint64 graine)
{
    return {bool(graine & 1), bool(graine & 2), bool(graine & 4)};
}

// The figures every step must leave agreeing, beyond the family's own invariants: each a
// query whose rows break it.
struct Controle {
    const char *nom;
    const char *sql;
    bool emplacementsSeulement;
};
const Controle Controles[] = {
    {"pas de ligne sortie en dessous de 0",
     "SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTEOUT FROM TOFA_MAT "
     "WHERE COALESCE(TOFA_MAT_QTEOUT, 0) < -0.0005",
     false},
    // Places hold what the article holds (its stock equals its movements, checked with the
    // family's invariants), and each lot's places what the lot holds.
    {"stock des emplacements d'un article = son stock",
     "SELECT a.TARTI_CODART, COALESCE(a.TARTI_QTEDISP, 0) + COALESCE(a.TARTI_QTERES, 0) AS stock, l.somme AS emplacements "
     "FROM TARTI a JOIN (SELECT TARTI_LOC_Codart AS code, SUM(TARTI_LOC_QTE) AS somme FROM TARTI_LOC GROUP BY 1) l "
     "ON l.code = a.TARTI_CODART WHERE abs(COALESCE(a.TARTI_QTEDISP, 0) + COALESCE(a.TARTI_QTERES, 0) - l.somme) > 0.0005",
     true},
    {"stock des emplacements d'un lot = stock du lot",
     "SELECT k.code, k.lot, COALESCE(s.TARTIS_QTE, 0) AS stock, COALESCE(l.somme, 0) AS emplacements FROM "
     "(SELECT TARTIS_CODART AS code, TARTIS_LOT AS lot FROM TARTIS UNION "
     " SELECT TARTI_LOC_Codart, TARTI_LOC_lot FROM TARTI_LOC) k "
     "JOIN TARTI a ON a.TARTI_CODART = k.code AND a.TARTI_GESTLOTS "
     "LEFT JOIN TARTIS s ON s.TARTIS_CODART = k.code AND s.TARTIS_LOT = k.lot "
     "LEFT JOIN (SELECT TARTI_LOC_Codart AS code, TARTI_LOC_lot AS lot, SUM(TARTI_LOC_QTE) AS somme FROM TARTI_LOC "
     "  GROUP BY 1, 2) l ON l.code = k.code AND l.lot = k.lot "
     "WHERE EXISTS (SELECT 1 FROM TARTI_LOC WHERE TARTI_LOC_Codart = k.code) "
     "AND abs(COALESCE(s.TARTIS_QTE, 0) - COALESCE(l.somme, 0)) > 0.0005",
     true},
    // Every component is held at real places: an issue or a return never takes a place
    // that is none (the products, entered by the closings at the site as a whole, may).
    {"pas de sortie ni de retour sur un emplacement vide",
     "SELECT rowid, TMVTS_CODART, TMVTS_QTE, TMVTS_IMP1, TMVTS_site1, TMVTS_MAG1 FROM TMVTS "
     "WHERE TMVTS_CODMVT = 'S' AND trim(COALESCE(TMVTS_MAG1, '')) = ''",
     true},
    {"pas de composant sur un emplacement vide",
     "SELECT TARTI_LOC_Codart, TARTI_LOC_Site, TARTI_LOC_lot, TARTI_LOC_QTE FROM TARTI_LOC "
     "WHERE TARTI_LOC_Codart NOT IN ('P', 'Q') "
     "AND trim(COALESCE(TARTI_LOC_Allee, '')) = '' AND trim(COALESCE(TARTI_LOC_Poste, '')) = ''",
     true},
};

// Words of an engine's or a programmer's text that no French message of the program holds
// outside its "(Détail : …)".
const QRegularExpression Mots_Anglais(
    QStringLiteral(R"(\b(error|failed|failure|cannot|database|constraint|locked|unable|the|not|exception)\b)"),
    QRegularExpression::CaseInsensitiveOption);

QString Sans_Detail(const QString &texte)
{
    static const QRegularExpression detail(QStringLiteral(R"(\(Détail : .*\)?)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    return QString(texte).remove(detail);
}

// Per article: its reserved total less what the lines of the orders not closed in full reserve.
const QString Requete_Ecarts = QStringLiteral(
    "SELECT a.TARTI_CODART, COALESCE(a.TARTI_QTERES, 0), COALESCE(a.TARTI_QTERES, 0) - COALESCE((SELECT SUM(m.TOFA_MAT_QTERES) FROM TOFA_MAT m "
    "JOIN TOFA o ON o.TOFA_NumOF = m.TOFA_MAT_NUMOF WHERE m.TOFA_MAT_CODART = a.TARTI_CODART "
    "AND COALESCE(o.TOFA_EtatCloture, '') <> 'T'), 0) FROM stock.TARTI a");

class Marche {
public:
    Marche(quint64 graine, MarcheSession &f)
        : m_graine(graine), m_reglages(Reglages_Graine(graine)), m_f(f), m_alea(graine)
    {
        m_choix = std::make_shared<ChoixLotsAleatoire>([this](int n) { return de(n); });
        stock::Installer_Choix_Lots(m_choix);
    }
    ~Marche() { stock::Installer_Choix_Lots(nullptr); }

    // Empty when every step held; otherwise the seed, the step and what broke.
    QString joue(int pas)
    {
        for (m_pas = 1; m_pas <= pas; ++m_pas) {
            const Pas p = Pas(de(Nombre_Pas));
            m_f.prompts->clear();
            m_avant = photo();
            m_refus = false;
            m_detail.clear();
            try {
                joue(p);
            } catch (const db::Error &e) {
                m_echec = QStringLiteral("erreur non rattrapée : ") + e.userMessage();
            }
            m_journal << QStringLiteral("%1. %2%3").arg(m_pas).arg(QLatin1String(Nom_Pas(p)), m_detail);
            if (m_echec.isEmpty())
                verifie();
            if (m_trace)
                qInfo().noquote() << m_journal.last() << m_f.prompts->texts().join(QStringLiteral(" / "));
            if (!m_echec.isEmpty())
                return QStringLiteral("graine %1, pas %2 (%3%4) : %5\nmessages : %6\npas joués :\n%7")
                    .arg(m_graine)
                    .arg(m_pas)
                    .arg(QLatin1String(Nom_Pas(p)), m_detail, m_echec,
                         m_f.prompts->texts().join(QStringLiteral(" / ")), m_journal.join(u'\n'));
        }
        return {};
    }

    const QMap<QString, int> &compte() const { return m_compte; }
    int choix() const { return m_choix->demandes; }

    void prepare()
    {
        shell::Parametres.Par_StkIn = true;
        shell::Parametres.Par_EntreeAuPDR = true;
        shell::Parametres.Par_SortieManu = m_reglages.sortieManu;
        shell::Parametres.Par_ReservManu = m_reglages.reservManu;
        if (!m_f.ouvre(3, true, m_reglages.emplacements, 1))
            throw db::Error(db::err::CannotOpen, QStringLiteral("stock non ouvert"));
        // P and Q are made; A may go below zero, B may not, L is by lots, M is issued by
        // hand, N may not go below zero either.
        m_f.articles({"P:F:g", "Q:F:g", "A:A", "B:A", "L:A", "M:A:d", "N:A"});
        m_f.execute(m_f.stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 0, TARTI_QTERES = 0, TARTI_STKTAMP = 0, TARTI_CoefFRG = 0, "
                                                    "TARTI_stkneg = (TARTI_CODART IN ('A', 'M', 'P', 'Q')), "
                                                    "TARTI_GESTLOTS = (TARTI_CODART = 'L')"));
        m_f.liens({"P>A*2", "P>B*3", "P>L*1", "P>M*1.5", "P>N*2", "Q>A*1", "Q>L*2", "Q>N*1"});
        m_f.insert(m_f.family().planPath, QStringLiteral("TSEC"),
                   fixture::Champs{{"TSEC_CodSec", "S1"}, {"TSEC_CoutHRevient", 30.0}});
        m_f.execute(m_f.family().planPath, QStringLiteral("UPDATE TGAM SET TGAM_VarGam = '00', TGAM_CodSec = 'S1'"));
        entre("A", 100, "INIT", "A", "1");
        entre("B", 60, "INIT", "A", "1");
        entre("B", 30, "INIT2", "B", "2");
        entre("L", 30, "LOT1", "A", "1");
        entre("L", 25, "LOT2", "B", "2");
        entre("M", 50, "INIT", "A", "1");
        entre("N", 20, "INIT", "A", "1");
        entre("N", 15, "INIT2", "B", "2");
        for (int i = 0; i < 3; ++i)
            nouvelOF();
    }

private:
    int de(int n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_alea)); }

    const orders::Bases_OF bases() const { return fixture::Bases_OF_Run(); }
    const db::Database &planBase() const { return shell::Bases.Base_Plan; }
    QString site() const { return QStringLiteral("S1"); }

    void entre(const QString &code, double qte, const QString &imp1, const QString &allee, const QString &poste)
    {
        stock::Bloc_Stock &p = m_f.bloc(code, qte, imp1, QString(), site(), allee, poste);
        p.PU = num::Fixed4::fromDouble(2);
        if (!stock::ST_IN(m_f.contexte(), p))
            throw db::Error(db::err::CannotOpen, QStringLiteral("entrée refusée : ") + code);
    }

    // The numbers of the orders, those not closed in full, or all of them.
    QStringList ordres(bool ouvertsSeulement) const
    {
        return ouvertsSeulement ? orders::OF_Non_Clotures(planBase())
                                : m_f.plan(QStringLiteral("SELECT TOFA_NumOF FROM TOFA ORDER BY TOFA_NumOF"));
    }
    QString unOrdre(bool ouvertsSeulement)
    {
        const QStringList o = ordres(ouvertsSeulement);
        return o.isEmpty() ? QString() : o.at(de(int(o.size())));
    }
    orders::Ordre_Affiche affiche(const QString &numOF) const
    {
        const std::optional<orders::Ordre_Cloture> o = orders::Lit_Ordre_Cloture(planBase(), numOF);
        return {numOF, {}, o ? o->imputation : QString(), site()};
    }
    static QString nombre(double v) { return QString::number(v, 'g', 10).replace(u'.', u','); }

    // Every row a step may write, to compare a refused step's files with what they held.
    QStringList photo() const
    {
        QStringList out;
        for (const char *table : {"TOFA", "TOFA_MAT", "TOFA_FINI", "THEU", "TPLA", "TPLA_DETAIL"})
            out << QLatin1String(table) << m_f.plan(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        for (const char *table : {"TARTI", "TARTIS", "TARTI_LOC", "TMVTS"})
            out << QLatin1String(table)
                << m_f.lignes(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        return out;
    }

    void refuse()
    {
        m_refus = true;
        ++refus;
    }

public:
    int refus = 0; // steps refused, their files compared with what they held

private:

    // Per article, its reserved total less what the open lines reserve.
    // Per article, its reserved total less what the open lines reserve, and its reserved total.
    QHash<QString, std::pair<double, double>> ecartsReserves() const
    {
        QHash<QString, std::pair<double, double>> ecarts;
        db::Query q = planBase().query(Requete_Ecarts);
        while (q.next())
            ecarts.insert(q.value(0).toString(), {q.value(2).toDouble(), q.value(1).toDouble()});
        return ecarts;
    }

    void verifie()
    {
        QStringList echecs;
        // The reserved totals are checked against the gaps the consumption updates left.
        for (const QString &e : fixture::Invariants_Famille(m_f.family()))
            if (!e.startsWith(QStringLiteral("réservé d'un article")))
                echecs << e;
        // A gap below zero only closes, by a release the stock cuts once the article
        // reserves nothing more.
        const QHash<QString, std::pair<double, double>> ecarts = ecartsReserves();
        for (auto e = ecarts.cbegin(); e != ecarts.cend(); ++e) {
            const double avant = m_ecarts.value(e.key());
            const double ecart = e.value().first;
            if (std::abs(ecart - avant) <= 0.0005)
                continue;
            if (avant < 0 && ecart > avant && ecart <= 0.0005 && std::abs(e.value().second) <= 0.0005) {
                m_ecarts[e.key()] = ecart;
                continue;
            }
            echecs << QStringLiteral("réservé de l'article %1 = réservé de ses lignes ouvertes %2 %3")
                          .arg(e.key(), ecart > avant ? QStringLiteral("+") : QStringLiteral("-"))
                          .arg(std::abs(ecart - avant));
        }
        for (const Controle &c : Controles) {
            if (c.emplacementsSeulement && !m_reglages.emplacements)
                continue;
            // The checks of places read the stock alone, the others the planning data base.
            const QStringList rangees = c.emplacementsSeulement ? m_f.lignes(QString::fromUtf8(c.sql))
                                                                : m_f.plan(QString::fromUtf8(c.sql));
            if (!rangees.isEmpty())
                echecs << QString::fromUtf8(c.nom) + QStringLiteral(" : ") + rangees.join(QStringLiteral(" ; "));
        }
        for (const QString &texte : m_f.prompts->texts())
            if (Sans_Detail(texte).contains(Mots_Anglais) || texte.trimmed().isEmpty())
                echecs << QStringLiteral("message qui n'est pas en français : ") + texte;
        if (m_refus) {
            if (photo() != m_avant)
                echecs << QStringLiteral("un refus a écrit quelque chose");
        }
        if (!echecs.isEmpty())
            m_echec = echecs.join(u'\n');
    }

    void joue(Pas p)
    {
        ++m_compte[QLatin1String(Nom_Pas(p))];
        switch (p) {
        case Pas::NouvelOF: return nouvelOF();
        case Pas::QuantiteOF: return quantiteOF();
        case Pas::Reservation: return reservation();
        case Pas::Destockage: return destockage();
        case Pas::MouvementStock: return mouvementStock();
        case Pas::ClotureSeule: return clotureSeule();
        case Pas::CloturePanneau: return cloturePanneau();
        case Pas::ClotureMultiple: return clotureMultiple();
        case Pas::Suppression: return suppression();
        case Pas::Consommations: return consommations();
        case Pas::Lancement: return lancement();
        }
    }

    void nouvelOF()
    {
        orders::FicheOF fiche = orders::Nouvelle_Fiche_OF(Aujourdhui);
        const QString article = de(3) ? QStringLiteral("P") : QStringLiteral("Q");
        const int qte = 1 + de(6);
        fiche.textes.insert(QStringLiteral("TOFA_CodArt"), article);
        fiche.textes.insert(QStringLiteral("TOFA_Varnom"), QStringLiteral("00"));
        fiche.textes.insert(QStringLiteral("TOFA_Qte"), QString::number(qte));
        fiche.textes.insert(QStringLiteral("TOFA_DebPrev"), QStringLiteral("15/06/2026"));
        fiche.textes.insert(QStringLiteral("TOFA_IMPUT"), QStringLiteral("AFF"));
        fiche.textes.insert(QStringLiteral("TOFA_Site"), site());
        m_detail = QStringLiteral(" %1 x %2").arg(article).arg(qte);
        if (orders::Controle_OF(fiche, {false, ordres(false).isEmpty(), true}))
            throw db::Error(db::err::CannotOpen, QStringLiteral("nouvel OF refusé par ses contrôles"));
        const orders::ResultatEnregistrement r = orders::Enregistre_OF(bases(), fiche);
        if (!r.ecrit)
            refuse();
        m_detail += QStringLiteral(" -> ") + fiche.numOF;
    }

    // The planned quantity changed: the grid's rows re-evaluated, the order then its lines saved.
    void quantiteOF()
    {
        const QString numOF = unOrdre(true);
        if (numOF.isEmpty())
            return;
        std::optional<orders::FicheOF> fiche = orders::Lit_OF(planBase(), numOF);
        QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(planBase(), numOF);
        QList<orders::Ligne_Grille_Matiere> grille;
        for (const orders::Ligne_Matiere &l : lignes)
            grille << orders::Ligne_Grille_Matiere{l.codArt, l.qte, l.qteRes, false};
        const double avant = fiche->texte(QStringLiteral("TOFA_Qte")).replace(u',', u'.').toDouble();
        const int apres = 1 + de(8);
        m_detail = QStringLiteral(" %1 : %2 -> %3").arg(numOF, nombre(avant)).arg(apres);
        double reference = avant;
        bool grilleModifiee = false;
        m_f.prompts->answer(ui::Answer::Yes);
        const orders::Reevaluation r = orders::Reevalue_Quantites(
            3, m_reglages.reservManu,
            {QString::number(apres), true, fiche->texte(QStringLiteral("TOFA_QteReel"))}, reference, grille,
            grilleModifiee);
        if (r.issue != orders::Issue_Reevaluation::Faite)
            return;
        fiche->textes.insert(QStringLiteral("TOFA_Qte"), QString::number(apres));
        const orders::ResultatEnregistrement e = orders::Enregistre_OF(bases(), *fiche);
        if (!e.ecrit) {
            refuse();
            return;
        }
        QList<orders::Ligne_Matiere> changees;
        for (int i = 0; i < lignes.size() && i < grille.size(); ++i) {
            if (!grille[i].modifiee)
                continue;
            orders::Ligne_Matiere l = lignes[i];
            l.qte = grille[i].qte;
            l.qteRes = grille[i].qteRes;
            changees << l;
        }
        if (!changees.isEmpty())
            enregistre(numOF, changees);
    }

    // Saves the lines; a save refused as a whole, or all of whose lines were refused,
    // has written nothing.
    void enregistre(const QString &numOF, const QList<orders::Ligne_Matiere> &lignes)
    {
        const QStringList avant = photo();
        const orders::Enregistrement e = orders::Enregistre_Lignes_Matiere(bases(), affiche(numOF), lignes);
        bool toutesRefusees = true;
        for (const orders::Ligne_Enregistree &l : e.lignes)
            toutesRefusees = toutesRefusees && l.etat != orders::Etat_Ligne::Enregistree;
        if ((!e.fait || toutesRefusees) && photo() != avant)
            m_echec = QStringLiteral("un enregistrement de lignes refusé a écrit quelque chose");
    }

    // A line of an order booked by hand: its reservation, its issue or a return changed,
    // or a new line.
    void reservation()
    {
        const QString numOF = unOrdre(true);
        if (numOF.isEmpty())
            return;
        QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(planBase(), numOF);
        if (lignes.isEmpty() || de(6) == 0) {
            static const QStringList composants = {"A", "B", "L", "M", "N"};
            orders::Ligne_Matiere l;
            l.numOF = numOF;
            l.codArt = composants.at(de(int(composants.size())));
            l.poste = QStringLiteral("9%1").arg(de(3));
            if (orders::Cherche_Ligne_Matiere(planBase(), numOF, l.codArt, l.poste))
                return;
            l.qte = 1 + de(5);
            l.qteRes = de(2) && !m_reglages.reservManu ? l.qte : 0;
            m_detail = QStringLiteral(" %1 : nouvelle ligne %2@%3 x %4 réservé %5")
                           .arg(numOF, l.codArt, l.poste, nombre(l.qte), nombre(l.qteRes));
            return enregistre(numOF, {l});
        }
        orders::Ligne_Matiere l = lignes.at(de(int(lignes.size())));
        const double sortie = de(3) == 0 ? 0 : double(de(9) - 3);
        // Reservations kept by hand are the user's own: typed, they move no stock figure.
        const double res = de(3) == 0 || m_reglages.reservManu ? l.qteRes : double(de(int(l.qte) + 3));
        m_detail = QStringLiteral(" %1 : %2@%3 sortie %4%5, réservé %6 -> %7")
                       .arg(numOF, l.codArt, l.poste, nombre(l.qteOut), sortie < 0 ? QString::number(sortie)
                                                                                     : u'+' + QString::number(sortie),
                            nombre(l.qteRes), nombre(res));
        l.qteOut += sortie;
        l.qteCons += sortie;
        l.qteRes = res;
        enregistre(numOF, {l});
    }

    // The issue preparation: the proposals, some changed (less, more, a return), confirmed
    // or not.
    void destockage()
    {
        const QString numOF = unOrdre(true);
        if (numOF.isEmpty())
            return;
        const QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(planBase(), numOF);
        const QList<orders::Proposition_Destockage> propositions = orders::Propose_Destockage(shell::Bases.Base_Stock, lignes);
        QList<double> aDestocker;
        QStringList vus;
        for (int i = 0; i < lignes.size(); ++i) {
            double q = propositions.value(i).aDestocker;
            if (!propositions.value(i).verrouillee) {
                switch (de(5)) {
                case 0: q = 0; break;
                case 1: q = std::floor(q / 2); break;
                case 2: q = -double(1 + de(4)); break; // a return, sometimes above what was issued
                default: break;
                }
            }
            aDestocker << q;
            vus << lignes[i].codArt + u'=' + nombre(q);
        }
        const bool confirme = de(8) != 0;
        m_f.prompts->answer(confirme ? ui::Answer::Ok : ui::Answer::Cancel);
        m_detail = QStringLiteral(" %1 : %2%3").arg(numOF, vus.join(u' '), confirme ? QString() : QStringLiteral(" (annulé)"));
        const orders::Destockage d = orders::Effectue_Destockage(bases(), affiche(numOF), lignes, aDestocker);
        if (d.issue == orders::Issue_Destockage::Annulee || d.issue == orders::Issue_Destockage::Echec)
            refuse();
    }

    // An exit or a return straight in the stock, for no order: by lots, by places.
    // What the stock product books beside the orders, on the same stock: receipts, exits
    // for no order, returns of what those issued.
    void mouvementStock()
    {
        static const QStringList codes = {"L", "N", "B", "A"};
        const QString code = codes.at(de(int(codes.size())));
        if (de(2) == 0) {
            const double qte = double(20 + de(41));
            const bool aisleB = de(2);
            m_detail = QStringLiteral(" entrée %1 x %2").arg(code, nombre(qte));
            stock::Bloc_Stock &p = m_f.bloc(code, qte, QStringLiteral("REC%1").arg(m_pas), QString(), site(),
                                            aisleB ? QStringLiteral("B") : QStringLiteral("A"),
                                            aisleB ? QStringLiteral("2") : QStringLiteral("1"));
            p.DateMvt = Aujourdhui;
            p.PU = num::Fixed4::fromDouble(2);
            if (!stock::ST_IN(m_f.contexte(), p))
                refuse();
            return;
        }
        // The stock product's exits for no order, and its returns of what they issued.
        const double sorti = m_f.lignes(QStringLiteral("SELECT COALESCE(SUM(TMVTS_QTE), 0) FROM TMVTS WHERE TMVTS_CODART = ? "
                                                       "AND TMVTS_CODMVT = 'S' AND TMVTS_IMP1 = 'DIVERS'"),
                                        {code})
                                 .value(0)
                                 .toDouble();
        const double qte = de(4) == 0 && sorti > 0 ? -std::min(sorti, double(1 + de(3))) : double(1 + de(8));
        const bool aisleB = de(2);
        stock::Bloc_Stock &p = m_f.bloc(code, qte, QStringLiteral("DIVERS"), QString(), site(),
                                        aisleB ? QStringLiteral("B") : QStringLiteral("A"),
                                        aisleB ? QStringLiteral("2") : QStringLiteral("1"));
        p.DateMvt = Aujourdhui;
        m_detail = QStringLiteral(" sortie %1 x %2").arg(code, nombre(qte));
        if (!stock::ST_OUTO(m_f.contexte(), p))
            refuse();
    }

    void clotureSeule()
    {
        const QString numOF = unOrdre(true);
        if (numOF.isEmpty())
            return;
        m_detail = u' ' + numOF;
        QStringList avis;
        const QString raison = orders::Cloture_OF(bases(), numOF, site(), Aujourdhui, avis);
        if (!raison.isEmpty()) {
            refuse();
            m_detail += QStringLiteral(" refusée : ") + raison;
            if (Sans_Detail(raison).contains(Mots_Anglais))
                m_echec = QStringLiteral("raison qui n'est pas en français : ") + raison;
        }
    }

    // The closing panel: a partial, total or negative quantity, its proposal, confirmed.
    void cloturePanneau()
    {
        const QString numOF = unOrdre(de(10) != 0);
        if (numOF.isEmpty())
            return;
        const std::optional<orders::Ordre_Cloture> o = orders::Lit_Ordre_Cloture(planBase(), numOF);
        const double n = o->qte;
        const double r = o->qteReel;
        double q = 0;
        switch (de(4)) {
        case 0: q = std::max(1.0, std::floor((n - r) / 2)); break;    // partial
        case 1: q = std::max(n - r, 1.0); break;                      // total
        case 2: q = -double(1 + de(int(std::max(r, 1.0)) + 1)); break; // a take-back, sometimes beyond R
        default: q = double(1 + de(3)); break;
        }
        const QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(planBase(), numOF);
        const QList<orders::Composant_Cloture> composants = orders::Composants_Cloture(shell::Bases.Base_Stock, lignes);
        const orders::Proposition_Cloture prop =
            orders::Init_Cloture(n, r, q, composants, orders::Lots_Finis_OF(planBase(), numOF), 3);
        m_detail = QStringLiteral(" %1 : N %2, R %3, Q %4").arg(numOF, nombre(n), nombre(r), nombre(q));
        if (prop.refusee) {
            m_detail += QStringLiteral(" (proposition refusée)");
            return refuse();
        }
        orders::Saisie_Cloture s;
        s.numOF = numOF;
        s.lu = o->lu();
        s.date = Aujourdhui;
        s.q = q;
        s.type = de(6) == 0 ? (prop.type == orders::Type_Cloture::Totale ? orders::Type_Cloture::Partielle
                                                                         : orders::Type_Cloture::Totale)
                            : prop.type;
        s.lignes = lignes;
        const QList<orders::Proposition_Ligne> releves =
            s.type == prop.type ? prop.lignes : orders::Repropose_Releves(n, r, q, composants, 3);
        for (int i = 0; i < lignes.size(); ++i) {
            const orders::Proposition_Ligne l = releves.value(i);
            s.theoriques << l.theorique;
            s.releves << (l.releveGarde ? 0.0 : l.releve);
            s.verrouillees << l.verrouillee;
        }
        s.lots = prop.lots.lots;
        s.site = site();
        m_detail += s.type == orders::Type_Cloture::Totale ? QStringLiteral(" totale") : QStringLiteral(" partielle");
        const bool confirme = de(8) != 0;
        if (o->etat == u"T")
            m_f.prompts->answer(ui::Answer::Ok);
        m_f.prompts->answer(confirme ? ui::Answer::Ok : ui::Answer::Cancel);
        const orders::Resultat_Cloture res = orders::CMD_OKCloture(bases(), s);
        if (res.issue != orders::Issue_Cloture::Faite)
            refuse();
        if (res.issue != orders::Issue_Cloture::Faite)
            m_detail += QStringLiteral(" (non faite)");
    }

    void clotureMultiple()
    {
        QStringList coches;
        for (const QString &numOF : ordres(true))
            if (de(3) == 0)
                coches << numOF;
        m_detail = u' ' + coches.join(u',');
        m_f.prompts->answer(de(10) ? ui::Answer::Ok : ui::Answer::Cancel);
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(bases(), coches, site(), Aujourdhui);
        if (b.closes.isEmpty())
            refuse();
        for (const orders::OF_Ecarte &e : b.ecartes)
            m_detail += QStringLiteral(" [%1 écarté : %2]").arg(e.numOF, e.raison);
    }

    void suppression()
    {
        const QString numOF = unOrdre(false);
        if (numOF.isEmpty())
            return;
        m_detail = u' ' + numOF;
        const orders::Suppression_OF s = orders::Supprime_OF(bases(), affiche(numOF));
        if (!s.supprime)
            refuse();
        for (const QString &m : s.messages)
            if (Sans_Detail(m).contains(Mots_Anglais))
                m_echec = QStringLiteral("message qui n'est pas en français : ") + m;
    }

    void consommations()
    {
        const orders::Options_Consommations o{de(2) == 0, de(4) == 0, m_reglages.reservManu};
        m_detail = QStringLiteral(" tous %1, forcer %2").arg(o.tousOF).arg(o.forcerZero);
        const orders::Resultat_Consommations r =
            orders::Actualise_Consommations(planBase(), shell::Bases.Base_Stock, o);
        // It rewrites the lines' reservations from the exits and leaves the stock alone:
        // what it moves apart is the gap the later steps must keep.
        m_ecarts.clear();
        const QHash<QString, std::pair<double, double>> ecarts = ecartsReserves();
        for (auto e = ecarts.cbegin(); e != ecarts.cend(); ++e)
            m_ecarts.insert(e.key(), e.value().first);
        if (r.issue == orders::Issue_Consommations::Arretee)
            m_echec = QStringLiteral("actualisation arrêtée : ") + r.erreur;
    }

    // A plan line of P or Q scheduled, then launched.
    void lancement()
    {
        const QString article = de(2) ? QStringLiteral("P") : QStringLiteral("Q");
        const int qte = 1 + de(5);
        const db::Database plan = m_f.open(m_f.family().planPath);
        plan.execute(QStringLiteral("INSERT INTO TPLA (TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, "
                                    "TPLA_AffNumlig, TPLA_Qte, TPLA_DelaiComp, TPLA_DebPrev, TPLA_FinPrev, TPLA_DatLivr, "
                                    "TPLA_Niv, TPLA_PRIOR, TPLA_ORIG, TPLA_IDPROD, TPLA_Sec_Destin) "
                                    "VALUES (?, '00', '00', 'J0001', ?, ?, 0, ?, ?, ?, 0, 1, 'I', ?, 'S9')"),
                     {article, m_pas, qte, QDate(2026, 6, 8), QDate(2026, 6, 12), QDate(2026, 6, 15),
                      QStringLiteral("ID-%1-%2").arg(article).arg(m_pas)});
        const qint64 compteur = plan.scalar(QStringLiteral("SELECT MAX(TPLA_COMPTEUR) FROM TPLA")).toLong();
        m_f.insert(m_f.family().planPath, QStringLiteral("TPLA_DETAIL"),
                   fixture::Champs{{"TPLA_DETAIL_NUMLIG", compteur},
                                   {"TPLA_DETAIL_CODART", article},
                                   {"TPLA_DETAIL_CODSEC", "S1"},
                                   {"TPLA_DETAIL_DATE", QDate(2026, 6, 8)},
                                   {"TPLA_DETAIL_DUREE", 2.0}});
        requirements::Options_Lancement o;
        o.aujourdhui = Aujourdhui;
        o.demandes.aujourdhui = Aujourdhui;
        o.site = site();
        o.reservManu = m_reglages.reservManu;
        m_detail = QStringLiteral(" %1 x %2").arg(article).arg(qte);
        const requirements::Resultat_Lancement r = requirements::Lance_Plan(m_f.basesLancement(), m_f.contexte(), o);
        if (!r.echec.isEmpty())
            m_echec = QStringLiteral("lancement arrêté : ") + r.echec;
    }

    quint64 m_graine;
    Reglages m_reglages;
    const bool m_trace = qEnvironmentVariableIsSet("VESTRAMO_MARCHE_TRACE"); // each step told as played
    MarcheSession &m_f;
    std::mt19937_64 m_alea;
    std::shared_ptr<ChoixLotsAleatoire> m_choix;
    int m_pas = 0;
    QStringList m_avant;
    bool m_refus = false;
    QString m_detail;
    QString m_echec;
    QStringList m_journal;
    QMap<QString, int> m_compte;
    // Per article, the gap between its reserved total and its open lines' that the last
    // consumption update left (0 before any).
    QHash<QString, double> m_ecarts;
};

} // namespace

class tst_marche_aleatoire : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        shell::Parametres.Par_StkIn = false;
        shell::Parametres.Par_EntreeAuPDR = false;
        shell::Parametres.Par_SortieManu = false;
        shell::Parametres.Par_ReservManu = false;
    }

    // Each seed, its own parameters (seeds 1 to 8 cover the eight of them), a walk of so
    // many steps; both from the environment when it gives them.
    void marche_data()
    {
        QTest::addColumn<quint64>("graine");
        QTest::addColumn<int>("pas");
        const int pas = qEnvironmentVariableIsSet("VESTRAMO_MARCHE_PAS") ? qEnvironmentVariableIntValue("VESTRAMO_MARCHE_PAS")
                                                                          : 150;
        QList<quint64> graines;
        for (const QString &g : qEnvironmentVariable("VESTRAMO_MARCHE_GRAINE").split(u',', Qt::SkipEmptyParts))
            graines << g.trimmed().toULongLong();
        if (graines.isEmpty())
            graines = {1, 2, 3, 4, 5, 6, 7, 8};
        for (quint64 g : graines) {
            const Reglages r = Reglages_Graine(g);
            QTest::addRow("graine %llu%s%s%s", g, r.emplacements ? ", emplacements" : "",
                          r.sortieManu ? ", sorties manuelles" : "", r.reservManu ? ", réservations manuelles" : "")
                << g << pas;
        }
    }
    void marche()
    {
        QFETCH(quint64, graine);
        QFETCH(int, pas);
        MarcheSession famille;
        Marche marche(graine, famille);
        marche.prepare();
        const QString echec = marche.joue(pas);
        QVERIFY2(echec.isEmpty(), qPrintable(echec));
        // Every kind of step was played.
        QCOMPARE(marche.compte().size(), Nombre_Pas);
        qInfo("%d pas dont %d refusés, %d choix de lots", pas, marche.refus, marche.choix());
    }
};

QTEST_GUILESS_MAIN(tst_marche_aleatoire)
#include "tst_marche_aleatoire.moc"
