#include "requirements/genere_da.h"

#include "platform/prompts.h"
#include "purchase/demande_achat.h"
#include "purchase/fournisseur.h"
#include "requirements/calc_manq.h"
#include "scheduling/besoins_demandes.h"
#include "scheduling/plan_lignes.h"
#include "shell/vue_etat.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/lien.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace requirements {

namespace {

const QString Sous_Type_Kit = QStringLiteral("KIT");

// What a request reads of its article.
struct Article_DA {
    QString sousType;
    QString fourn;
    QString initOper;
    QString site;
    double coef = 1;
    int delai = 0; // its own lead time, when no tariff gives one
    bool entiers = false;
    double pmp = 0;
};

Article_DA articleDA(const stock::Achat_Article &lu)
{
    Article_DA a;
    a.sousType = lu.sousType;
    a.fourn = lu.fourn;
    a.initOper = lu.initOper;
    a.site = lu.site;
    a.coef = Coef_Achat_DA(lu.unachLib, lu.unachCoef, lu.unstLib);
    a.delai = int(lu.delai);
    a.entiers = lu.entiers;
    a.pmp = lu.pmp;
    return a;
}

// The fields of TMP_KIT, in the order the rows are written.
const QStringList Champs_Kit = {QStringLiteral("TMAT_CODFILS"), QStringLiteral("TMAT_NUMAFF"),
                                QStringLiteral("TMAT_CODART"), QStringLiteral("TMAT_Date"), QStringLiteral("TMAT_QTE")};

// One run: the requests it makes and its counters. It reads as it goes and writes only
// the kit table; the requests are appended by the caller in the same unit of work.
class Run_DA {
public:
    Run_DA(const Bases_DA &bases, const Parametres_DA &parametres)
        : m_b(bases), m_p(parametres), m_imputations(purchase::Imputations(bases.achat)),
          m_liensKits(stock::Liens_Kits(bases.stock))
    {
    }

    // A grouped need of the first pass: a kit component is set aside for its kit.
    void besoin(const Manque_Groupe &g)
    {
        const Article_DA *a = article(g.codArt);
        if (!a)
            return;
        if (const stock::Lien_Kit *lien = kitDe(g, *a)) {
            ++kits;
            metDeCote(g, lien->kit, g.qteTot / lien->qteUni);
            return;
        }
        demande(g, *a);
    }

    // How many requests these needs make, as the run would: one each, the components of a
    // kit one per kit and job. Nothing is written.
    int nombreDemandes(const QList<Manque_Groupe> &groupes)
    {
        int n = 0;
        QSet<QString> kitsAffaire;
        for (const Manque_Groupe &g : groupes) {
            const Article_DA *a = article(g.codArt);
            if (!a)
                continue;
            if (const stock::Lien_Kit *lien = kitDe(g, *a))
                kitsAffaire.insert(lien->kit.toUpper() + QChar(0) + g.numAff.toUpper());
            else
                ++n;
        }
        return n + int(kitsAffaire.size());
    }

    // Whether the need's request still stands: a kit component's is its kit's for the job,
    // made at the earliest date of its components.
    bool demandeEnCours(const Manque_Groupe &g)
    {
        const Article_DA *a = article(g.codArt);
        if (!a)
            return true; // requested as nothing either way
        if (const stock::Lien_Kit *lien = kitDe(g, *a))
            return purchase::Demande_Planning_Existe(m_b.achat, lien->kit, g.numAff, std::nullopt);
        return purchase::Demande_Planning_Existe(m_b.achat, g.codArt, g.numAff, g.datLivr);
    }

    // The kit pass: one request per job and kit, for the most kits that any of its
    // components needs, at the earliest need date of its components.
    void passeKits()
    {
        if (m_composants.isEmpty())
            return;
        const QString table = m_b.locale.table(QStringLiteral("TMP_KIT"));
        m_b.locale.insertRows(QStringLiteral("TMP_KIT"), Champs_Kit, m_composants);
        QList<Manque_Groupe> kitsAffaire;
        db::Query q = m_b.locale.query(
            QStringLiteral("SELECT TMAT_CODART, MIN(TMAT_Date), TMAT_NUMAFF, MAX(TMAT_QTE) FROM %1 "
                           "GROUP BY TMAT_NUMAFF, TMAT_CODART ORDER BY TMAT_NUMAFF, TMAT_CODART, MIN(TMAT_Date)")
                .arg(table));
        while (q.next())
            kitsAffaire.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toDouble()});
        for (const Manque_Groupe &k : std::as_const(kitsAffaire))
            if (const Article_DA *a = article(k.codArt))
                demande(k, *a);
    }

    QList<purchase::Demande_Achat> demandes;
    int retards = 0;
    int kits = 0;

private:
    // The kit a component is requested through; none when it is requested itself (a kit
    // that holds none of it cannot cover it).
    const stock::Lien_Kit *kitDe(const Manque_Groupe &g, const Article_DA &a) const
    {
        if (a.sousType != Sous_Type_Kit)
            return nullptr;
        const auto lien = m_liensKits.constFind(g.codArt.toUpper());
        return lien != m_liensKits.cend() && lien->qteUni != 0 ? &*lien : nullptr;
    }

    const Article_DA *article(const QString &code)
    {
        const QString cle = code.toUpper();
        auto a = m_articles.find(cle);
        if (a == m_articles.end()) {
            const auto lu = stock::Cherche_Achat_Article(m_b.stock, code);
            a = m_articles.insert(cle, lu ? std::optional(articleDA(*lu)) : std::nullopt);
        }
        return *a ? &**a : nullptr;
    }

    // The first tariff of the article from the supplier: the needs of an article on several
    // days or jobs share it, read once in the run's transaction, which nobody else writes.
    const std::optional<purchase::Tarif> &tarifDe(const QString &codArt, const QString &fourn)
    {
        const QString cle = codArt + QChar(0) + fourn;
        auto t = m_tarifs.find(cle);
        if (t == m_tarifs.end())
            t = m_tarifs.insert(cle, purchase::Premier_Tarif(m_b.achat, codArt, fourn));
        return *t;
    }

    // The component's need for the job joins its row of the kit table: the earliest
    // date, the kits summed.
    void metDeCote(const Manque_Groupe &g, const QString &kit, double nbKits)
    {
        const QString cle = g.codArt.toUpper() + QChar(0) + g.numAff.toUpper();
        const auto i = m_indexKits.constFind(cle);
        if (i == m_indexKits.cend()) {
            m_indexKits.insert(cle, m_composants.size());
            m_composants.append({g.codArt, g.numAff, kit, g.datLivr, nbKits});
            return;
        }
        db::Values &ligne = m_composants[*i];
        if (g.datLivr < ligne[3].toDate())
            ligne[3] = g.datLivr;
        ligne[4] = ligne[4].toDouble() + nbKits;
    }

    void demande(const Manque_Groupe &g, const Article_DA &a)
    {
        QString fourn = a.fourn;
        const std::optional<purchase::Tarif> tarif = tarifDe(g.codArt, fourn);
        int delai = 0;
        if (tarif)
            delai = tarif->delai.value_or(0);
        else {
            if (!purchase::Fournisseur_Connu(m_b.achat, fourn))
                fourn.clear();
            delai = a.delai;
        }
        const double qteAchat = Quantite_Achat_DA(g.qteTot, a.coef, m_p.nbrDec);
        // The tariff found gives the price; with a supplier, the price is that of the
        // quantity's band, or the average price without a tariff.
        Prix_DA prix = tarif ? Prix_DA{tarif->reference, tarif->pUnit} : Prix_DA{};
        if (!fourn.isEmpty())
            prix = P_Control_Tarif(tarif, qteAchat, a.pmp);
        purchase::Demande_Achat d;
        d.codArt = g.codArt;
        d.qte = Unites_Entieres_DA(qteAchat, a.entiers);
        d.datLivrSouh = g.datLivr;
        d.codFour = fourn;
        d.initOper = a.initOper;
        d.ref = prix.reference;
        d.pun = prix.prix;
        d.imput = purchase::Imputation_Article(m_imputations, g.codArt, m_p.imputFou);
        d.site = a.site;
        d.emploi = g.numAff;
        d.datDem = m_p.aujourdhui;
        d.datCmde = g.datLivr.addDays(-delai);
        if (d.datCmde < m_p.aujourdhui)
            ++retards;
        demandes.append(d);
    }

    const Bases_DA &m_b;
    const Parametres_DA &m_p;
    const QList<purchase::Imputation> m_imputations;
    const QHash<QString, stock::Lien_Kit> m_liensKits;
    QHash<QString, std::optional<Article_DA>> m_articles; // by code in capitals
    QHash<QString, std::optional<purchase::Tarif>> m_tarifs; // by code and supplier as asked
    QList<db::Values> m_composants;                      // the rows of TMP_KIT, as written
    QHash<QString, qsizetype> m_indexKits;               // component and job -> its row
};

} // namespace

Parametres_DA Parametres_DA_Programme(const shell::EtatParametres &parametres, const stock::ParametresStock &parStock)
{
    return {parStock.Par_NbrDec, parametres.Par_ImputFou, QDate::currentDate()};
}

namespace {

// The needs of the shortages: the rows of one article, job and plan line (of one date
// too when the line is not known), those left to buy only.
struct Besoins_Manques {
    QList<scheduling::Besoin_Demande> besoins;
    QList<qsizetype> besoinDe; // for each row, its need; -1 for a row left to buy nothing
};

Besoins_Manques besoinsManques(const QList<Manque> &manques)
{
    Besoins_Manques b;
    QHash<QString, qsizetype> index;
    for (const Manque &m : manques) {
        if (m.qte == 0) {
            b.besoinDe.append(-1);
            continue;
        }
        const QDate jour = m.compteur != 0 ? QDate() : m.date; // a line's needs share its start
        const QString cle = scheduling::Cle_Besoin({m.codArt, jour, m.numAff, m.compteur});
        auto i = index.constFind(cle);
        if (i == index.cend()) {
            i = index.insert(cle, b.besoins.size());
            b.besoins.append({m.codArt, m.date, m.numAff, m.compteur});
        }
        b.besoinDe.append(*i);
    }
    return b;
}

// What the marks leave to request: the rows of the needs not requested yet, and those
// needs, to mark with their requests.
struct A_Demander {
    QList<Manque> manques;
    QList<scheduling::Besoin_Demande> nouveaux;
    int deja = 0; // the requests standing for the other needs
};

// Read and written in the run's unit. A need counts as requested while its request
// stands: one deleted since, or turned into an order (which the shortages then net),
// leaves it to request, and its mark is forgotten. A mark follows its need to the new
// line that now carries it; one of no line, to the first line of its date, the others
// gaining a mark of their own at that date.
A_Demander aDemander(const db::Database &plan, Run_DA &run, const QList<Manque> &manques)
{
    QList<scheduling::Besoin_Demande> marques = scheduling::Besoins_Demandes(plan);
    QList<scheduling::Besoin_Demande> tombees;
    marques.removeIf([&](const scheduling::Besoin_Demande &m) {
        const bool tombee = !run.demandeEnCours({m.codArt, m.date, m.numAff});
        if (tombee)
            tombees.append(m);
        return tombee;
    });
    scheduling::Oublie_Besoins_Demandes(plan, tombees);
    const Besoins_Manques b = besoinsManques(manques);
    const QList<qsizetype> marqueDe = scheduling::Rapproche_Besoins(
        b.besoins, marques, [&](qint64 compteur) { return scheduling::Lit_Ligne(plan, compteur).has_value(); });
    A_Demander r;
    QList<Manque_Groupe> deja; // a request for each article, date and job marked
    QSet<QString> dejaVues;
    QSet<qsizetype> rattachees;                  // the marks moved to a line
    QList<scheduling::Besoin_Demande> partagees; // the other lines of a mark of no line
    for (qsizetype i = 0; i < b.besoins.size(); ++i) {
        const scheduling::Besoin_Demande &besoin = b.besoins.at(i);
        if (marqueDe.at(i) < 0) {
            r.nouveaux.append(besoin);
            continue;
        }
        const qsizetype m = marqueDe.at(i);
        const scheduling::Besoin_Demande &marque = marques.at(m);
        if (besoin.compteur != 0 && marque.compteur != besoin.compteur) {
            if (!rattachees.contains(m))
                scheduling::Rattache_Besoin_Demande(plan, marque, besoin.compteur);
            else // a mark of no line: the other lines its request was made for, at its date
                partagees.append({marque.codArt, marque.date, marque.numAff, besoin.compteur});
            rattachees.insert(m);
        }
        if (const QString cle = scheduling::Cle_Besoin({marque.codArt, marque.date, marque.numAff});
            !dejaVues.contains(cle)) {
            dejaVues.insert(cle);
            deja.append({marque.codArt, marque.date, marque.numAff, 0});
        }
    }
    scheduling::Marque_Besoins_Demandes(plan, partagees);
    r.deja = run.nombreDemandes(deja);
    for (qsizetype i = 0; i < manques.size(); ++i)
        if (const qsizetype besoin = b.besoinDe.at(i); besoin < 0 || marqueDe.at(besoin) < 0)
            r.manques.append(manques.at(i));
    return r;
}

} // namespace

Resultat_DA Genere_DA(const Bases_DA &bases, const Parametres_DA &parametres)
{
    Resultat_DA r;
    if (!bases.achat.isOpen())
        return r;
    try {
        // The requests and the kit table are one unit of work, begun on the shared file.
        db::Transaction travail(bases.achat);
        bases.locale.execute(QStringLiteral("DELETE FROM %1").arg(bases.locale.table(QStringLiteral("TMP_KIT"))));
        A_Demander demander{Manques_Ecrits(bases.locale), {}, 0};
        if (Groupe_Manques(demander.manques).isEmpty()) {
            travail.commit();
            return r;
        }
        Run_DA run(bases, parametres);
        // Read inside the unit: a request another station made meanwhile is not made again.
        if (bases.plan.isOpen())
            demander = aDemander(bases.plan, run, demander.manques);
        r.dejaDemandees = demander.deja;
        for (const Manque_Groupe &g : Groupe_Manques(demander.manques))
            run.besoin(g);
        run.passeKits();
        purchase::Ecrit_Demandes_Achat(bases.achat, run.demandes);
        if (bases.plan.isOpen())
            scheduling::Marque_Besoins_Demandes(bases.plan, demander.nouveaux);
        travail.commit();
        r.nombre = int(run.demandes.size());
        r.retards = run.retards;
        r.kits = run.kits;
    } catch (const db::Error &e) {
        r = {};
        r.erreur = e.userMessage();
    }
    return r;
}

void Annonce_DA(const Resultat_DA &resultat)
{
    using shell::TRAD;
    if (!resultat.erreur.isEmpty())
        ui::msg(TRAD(QStringLiteral("(Création des demandes d'achat): ")) + resultat.erreur);
    else if (resultat.retards != 0)
        ui::msg(TRAD(QStringLiteral("ATTENTION : ")) + QString::number(resultat.retards)
                + TRAD(QStringLiteral(" articles posent des problèmes de délai d'approvisionnement (voir D.A.)")));
}

double Coef_Achat_DA(const QString &libAchat, const db::Value &coefAchat, const QString &libStock)
{
    if (libAchat.isEmpty() || coefAchat.isNull() || libAchat == libStock)
        return 1;
    return coefAchat.toDouble();
}

double Quantite_Achat_DA(double qteStock, double coef, short nbrDec)
{
    // A coefficient of 0 says nothing of the purchase unit: the quantity is asked as it is.
    if (coef == 0)
        return qteStock;
    return shell::Arrondi(qteStock / coef, nbrDec);
}

double Unites_Entieres_DA(double qte, bool entiers)
{
    return entiers && qte != std::trunc(qte) ? std::floor(qte + 0.5) : qte;
}

Prix_DA P_Control_Tarif(const std::optional<purchase::Tarif> &tarif, double qte, double pmp)
{
    if (!tarif)
        return {QString(), pmp};
    return {tarif->reference, purchase::Prix_Tranche(*tarif, qte)};
}

} // namespace requirements
