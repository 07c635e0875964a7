/*
 * Explodes the direct needs of the plan through their bills of materials and produces a plan line
 * for each manufactured component that stock and running orders do not cover.
 * Lit_Donnees_Explosion first loads everything into memory, and explose_net then works on that
 * data alone. The walk goes depth first and passes the net quantity of a parent, not its gross
 * one, down to its components. Availability is shared by the whole run, so needs treated earlier
 * are served first. Messages are collected on the way and shown by Annonce_Messages.
 */
#include "requirements/explose_net.h"

#include "orders/ordre.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "scheduling/modele_capacite.h"
#include "techdata/gamme.h"

#include <algorithm>
#include <cmath>

namespace requirements {

using scheduling::Ligne_Plan;
using shell::TRAD;

namespace {

// Where the walk goes after a link.
enum class Suite {
    Continue,  // the next link
    FinBesoin, // this direct need is done: a loop
    Arret,     // the whole explosion stops
};

// The cycle days as a whole number, halves to the even one (2.5 gives 2, 3.5 gives 4):
// the rounding of the current mode, which is to the nearest.
qint64 arrondiPair(double jours)
{
    return qint64(std::nearbyint(jours));
}

// Anything this refuses gets a net need of 0 in descend, so it has neither a line nor a descent
// into its own bill.
bool fabriqueAPlanifier(const stock::Article_Explosion &a)
{
    return a.type == QLatin1String("F") && !a.sousType.isEmpty() && a.sousType != QLatin1String("STT");
}

// Serves for one run: availability and results build up in its members. It keeps a reference to
// the data, which must outlive it.
class Explosion {
public:
    explicit Explosion(const Donnees_Explosion &donnees) : m_d(donnees) {}

    Resultat_Explosion resultat()
    {
        // A stop ends the loop but keeps the lines and messages gathered so far.
        for (const Ligne_Plan &directe : m_d.directes)
            if (explose(directe) == Suite::Arret)
                break;
        QList<scheduling::Disponibilite> dispos = m_dispo.values();
        std::sort(dispos.begin(), dispos.end(), [](const auto &a, const auto &b) {
            return db::Database::compareText(a.codArt, b.codArt) < 0;
        });
        m_r.disponibilites = dispos;
        return m_r;
    }

private:
    void dit(const QString &texte, bool bip = false) { m_r.messages.append({texte, bip}); }
    void calendrierIncomplet() { dit(TRAD(QStringLiteral("Calendrier incomplet"))); }

    // The date at which the links of a direct need are chosen: its planned start when the
    // plan was scheduled, else its delivery date brought back by the cycle days of its
    // routing, counted in calendar days. Nothing: the explosion stops.
    std::optional<QDate> dateBesoin(const Ligne_Plan &l)
    {
        if (l.debPrev.isValid())
            return l.debPrev;
        // A missing routing is only reported, and the delivery date is used as it is. A routing of
        // 0 days gives the same date without a message and without looking at the calendar.
        const auto gamme = m_d.cyclesGammes.constFind(Cle_Explosion(l.codArt, l.varGam));
        if (gamme == m_d.cyclesGammes.cend()) {
            dit(TRAD(QStringLiteral("L'article ")) + l.codArt + TRAD(QStringLiteral(" n'a pas de gamme")));
            return l.datLivr;
        }
        QDate f = l.datLivr;
        if (*gamme == 0)
            return f;
        const scheduling::Index_Calendrier &calendrier = m_d.calendrier;
        const int livraison = l.datLivr.isValid() ? calendrier.premierDepuis(l.datLivr) : calendrier.taille();
        if (!calendrier.valide(livraison)) {
            calendrierIncomplet();
            return std::nullopt;
        }
        // Counting starts at the rank before the delivery. With the delivery at rank 10 and a
        // cycle of 2.5 days, rounded to 2, ranks 9 and 8 are visited and the date of rank 8 is
        // returned. A cycle rounded to 0 leaves the delivery date.
        int rang = livraison - 1;
        for (qint64 n = arrondiPair(*gamme); n > 0; --n, --rang) {
            if (!calendrier.valide(rang)) {
                calendrierIncomplet();
                return std::nullopt;
            }
            f = calendrier.date(rang);
        }
        return f;
    }

    Suite explose(const Ligne_Plan &directe)
    {
        // The date comes before the quantity test, so even a need of zero quantity can report a
        // missing routing or stop the explosion.
        const std::optional<QDate> f = dateBesoin(directe);
        if (!f)
            return Suite::Arret;
        if (directe.qte == 0)
            return Suite::Continue;
        const auto liens = m_d.liens.constFind(Cle_Explosion(directe.codArt, directe.varNom));
        if (liens == m_d.liens.cend()) {
            dit(directe.codArt + TRAD(QStringLiteral(" sans décomposition!")));
            return Suite::Continue;
        }
        m_directe = &directe;
        m_f = *f;
        // The direct need's own article heads the chain: a bill that comes back to it
        // stops at once.
        m_chaine = {Cle_Explosion(directe.codArt)};
        m_peres = {directe.codArt};
        const Suite suite = descend(*liens, 1, directe.qte);
        // A loop ends this direct need only, and the next one is still exploded.
        return suite == Suite::Arret ? Suite::Arret : Suite::Continue;
    }

    // The links of one parent at depth d, for qtePere of it.
    Suite descend(const QList<stock::Lien> &liens, int d, double qtePere)
    {
        for (const stock::Lien &lien : liens) {
            // The date is that of the direct need at every depth; it is not moved back for lower
            // levels.
            if (!Lien_Valide_Besoin(lien, m_f))
                continue;
            const double brut = lien.qteUni * qtePere;
            const auto article = m_d.articles.constFind(Cle_Explosion(lien.fils));
            // An unknown article stops everything, whereas a missing bill merely ends the branch.
            if (article == m_d.articles.cend()) {
                dit(TRAD(QStringLiteral("Article ")) + lien.fils + TRAD(QStringLiteral(" inconnu")));
                return Suite::Arret;
            }
            double net = 0;
            // An article with pasdOF takes its gross need whole and leaves availability alone. For
            // the others Calc_Besn also draws on the shared availability, so it must run once per
            // link.
            if (fabriqueAPlanifier(*article) && brut != 0)
                net = article->pasdOF ? brut : Calc_Besn(m_dispo, *article, brut, lien.varFils, m_d.restesOrdres);
            if (net > 0)
                m_r.lignes.append(ligneInduite(lien, *article, net, d));
            // A covered need requires nothing from the levels below.
            if (net == 0)
                continue;
            const auto sousLiens = m_d.liens.constFind(Cle_Explosion(lien.fils, lien.varFils));
            if (sousLiens == m_d.liens.cend())
                continue;
            const QString cleFils = Cle_Explosion(lien.fils);
            // The check follows the append above, so the article that closes the loop still has
            // its line. The chain holds codes without their index: the same article under another
            // index counts as a loop too.
            if (m_chaine.contains(cleFils)) {
                dit(TRAD(QStringLiteral("Attention, nomenclature bouclante entre ")) + lien.fils
                        + TRAD(QStringLiteral(" et ")) + m_peres.constLast(),
                    true);
                return Suite::FinBesoin;
            }
            // Only an article with a bill of its own gets here; one without may stand at the
            // deepest level.
            if (d == Niveau_Max_Explosion) {
                dit(QStringLiteral("FPLAN Proc. explose_net : ")
                    + QStringLiteral("la nomenclature de %1 a plus de %2 niveaux (%3)")
                          .arg(m_directe->codArt)
                          .arg(Niveau_Max_Explosion)
                          .arg(lien.fils));
                return Suite::Arret;
            }
            m_chaine.append(cleFils);
            m_peres.append(lien.fils);
            const Suite suite = descend(*sousLiens, d + 1, net);
            // Undone before the result is looked at, so the chain again describes the current
            // parent for the next link.
            m_chaine.removeLast();
            m_peres.removeLast();
            if (suite != Suite::Continue)
                return suite;
        }
        return Suite::Continue;
    }

    // Job, priority, delivery date and order line come from the direct need at the top, not from
    // the immediate parent.
    Ligne_Plan ligneInduite(const stock::Lien &lien, const stock::Article_Explosion &article, double net, int d) const
    {
        Ligne_Plan l;
        l.codArt = lien.fils;
        l.qte = net;
        l.varNom = lien.varFils;
        l.qteEco = article.qteEco;
        l.varGam = QStringLiteral("00");
        l.numaff = m_directe->numaff;
        l.prior = m_directe->prior;
        l.niv = d;
        l.datLivr = m_directe->datLivr;
        l.orig = scheduling::Orig_Calculee;
        l.affNumlig = m_directe->affNumlig;
        // An article with a storage place goes to stock; any other to the section that
        // consumes it.
        l.secDestin = (article.allee + article.poste).isEmpty() ? lien.poste : QStringLiteral("***");
        return l;
    }

    const Donnees_Explosion &m_d;
    Disponibilites m_dispo;
    Resultat_Explosion m_r;
    const Ligne_Plan *m_directe = nullptr;
    QDate m_f;
    QStringList m_chaine; // keys of the articles descended into, the direct need's first
    QStringList m_peres;  // the same, as written
};

} // namespace

QString Cle_Explosion(const QString &code)
{
    return code.toCaseFolded();
}

QString Cle_Explosion(const QString &code, const QString &indice)
{
    // The separator keeps the pair A and BC from giving the same key as AB and C.
    return code.toCaseFolded() + u'\x1f' + indice.toCaseFolded();
}

Donnees_Explosion Lit_Donnees_Explosion(const db::Database &plan, const db::Database &stock)
{
    Donnees_Explosion d;
    d.directes = scheduling::Lignes_Directes(plan);
    for (stock::Nomenclature &n : stock::Toutes_Nomenclatures(stock))
        d.liens.insert(Cle_Explosion(n.pere, n.varPere), std::move(n.liens));
    for (const stock::Article_Explosion &a : stock::Articles_Explosion(stock))
        d.articles.insert(Cle_Explosion(a.code), a);
    // Added up, since several entries may fold to the same key.
    for (const orders::Reste_Article &r : orders::Restes_Par_Article(plan))
        d.restesOrdres[Cle_Explosion(r.codArt, r.varNom)] += r.reste;
    // A routing without cycle operation has 0 days; a cycle of exactly 0.01 is one of no day.
    for (const techdata::Operation_Routage &o : techdata::Toutes_Operations(plan)) {
        // Creates the entry at 0 even if no cycle is then added, which lets dateBesoin tell a
        // routing without duration from no routing at all.
        double &jours = d.cyclesGammes[Cle_Explosion(o.codArt, o.varGam)];
        const double cycle = o.operation.dureeCycle.value_or(0);
        if (cycle != scheduling::Cycle_Zero_Jour)
            jours += cycle;
    }
    d.calendrier = scheduling::Index_Calendrier::Lit(plan);
    return d;
}

// Both bounds are excluded: a link that starts on 10 May does not serve a need of that day, but
// does serve one of 11 May. An absent bound is open.
bool Lien_Valide_Besoin(const stock::Lien &lien, const QDate &dateBesoin)
{
    return (!lien.debApplic.isValid() || lien.debApplic < dateBesoin)
           && (!lien.finApplic.isValid() || lien.finApplic > dateBesoin);
}

double Calc_Besn(Disponibilites &dispo, const stock::Article_Explosion &article, double q, const QString &x,
                 const QHash<QString, double> &restesOrdres)
{
    const QString cle = Cle_Explosion(article.code);
    auto ligne = dispo.find(cle);
    if (ligne == dispo.end()) {
        // Computed at the first need of an article only, with the running orders of the index
        // asked for then; later calls share what is left, whatever their index. A negative start
        // counts as 0.
        const double depart = article.qteDisp + restesOrdres.value(Cle_Explosion(article.code, x));
        ligne = dispo.insert(cle, {article.code, std::max(depart, 0.0), false});
    }
    const double a = ligne->qte;
    // With 4 in stock and 3 on order, a need of 5 returns 0 and leaves 2; a following need of 6
    // returns 4 and leaves 0.
    if (a >= q) {
        ligne->qte = a - q;
        return 0;
    }
    ligne->qte = 0;
    return q - a;
}

Resultat_Explosion explose_net(const Donnees_Explosion &donnees)
{
    return Explosion(donnees).resultat();
}

void Annonce_Messages(const QList<Message_Explosion> &messages)
{
    for (const Message_Explosion &m : messages) {
        // The beep comes first, so it sounds before the message is put up.
        if (m.bip)
            ui::prompts().beep();
        ui::msg(m.texte);
    }
}

} // namespace requirements
