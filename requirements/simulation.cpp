#include "requirements/simulation.h"

#include "platform/prompts.h"
#include "scheduling/calcul_tard.h"
#include "scheduling/calcul_tot.h"
#include "scheduling/donnees_planif.h"
#include "scheduling/ecrit_planif.h"
#include "scheduling/charge_planifiee.h"
#include "shell/traduction.h"
#include "techdata/parametres.h"

#include <QSet>

#include <algorithm>
#include <tuple>
#include <cmath>

namespace requirements {

using scheduling::Capacite;
using scheduling::Type_Plan;
using shell::TRAD;

namespace {

// A component whose availability the walk follows: bought, or made by a subcontractor.
bool Composant_Suivi(const stock::Article_Appro &a)
{
    return a.type == QLatin1String("A") || (a.type == QLatin1String("F") && a.sousType == QLatin1String("STT"));
}

// The availability of one component as its needs are served in turn: the free stock
// first, then its open purchase lines, each line serving one pass only.
class Disponibilite_Composant {
public:
    Disponibilite_Composant(const stock::Article_Appro &article, const QDate &aujourdhui, const Lignes_Achat &achats)
        : m_code(article.code), m_dispo(article.qteDisp), m_date(aujourdhui), m_delai(article.delai),
          m_coef(article.coefAchat == 0 ? 1 : article.coefAchat), m_aujourdhui(aujourdhui), m_achats(achats)
    {
    }

    // Serves one need and gives the delay it meets.
    double sert(double qte)
    {
        if (m_dispo < qte)
            prendAchats(qte);
        const double delai = m_dispo < qte ? m_delai : std::max<qint64>(0, m_aujourdhui.daysTo(m_date));
        // What is left, possibly below 0, goes on to the next need, with its date.
        m_dispo -= qte;
        return delai;
    }

private:
    void prendAchats(double qte)
    {
        if (!m_lues) {
            m_lues = true;
            m_lignes = m_achats(m_code);
        }
        while (m_prochaine < m_lignes.size() && m_dispo < qte)
            prend(m_lignes.at(m_prochaine++), qte);
    }

    void prend(const purchase::Ligne_Achat_Ouverte &a, double qte)
    {
        // Instalments count from 1 January 1900 on: an undated or older one is never met,
        // and a line that has no other is taken as a whole.
        const auto datee = std::find_if(a.echeances.cbegin(), a.echeances.cend(), [](const purchase::Echeance_Achat &e) {
            return e.date.isValid() && e.date >= QDate(1900, 1, 1);
        });
        if (datee != a.echeances.cend()) {
            // Instalments left over once the need is covered are not offered again.
            for (auto e = datee; e != a.echeances.cend() && m_dispo < qte; ++e)
                if (e->reste() > 0) {
                    m_dispo += e->reste() * m_coef;
                    m_date = e->date;
                }
            return;
        }
        if (!a.attendue())
            return;
        m_dispo += a.reste() * m_coef;
        if (const QDate prevue = a.datePrevue(); prevue.isValid())
            m_date = prevue;
        else if (m_delai != 0 && a.datCmde.isValid())
            m_date = a.datCmde.addDays(qint64(std::floor(m_delai)));
    }

    const QString m_code;
    double m_dispo;
    QDate m_date;
    const double m_delai;
    const double m_coef;
    const QDate m_aujourdhui;
    const Lignes_Achat &m_achats;
    bool m_lues = false;
    QList<purchase::Ligne_Achat_Ouverte> m_lignes;
    qsizetype m_prochaine = 0;
};

// The progress of the run when one is followed: each phase on the display's one line.
class Suivi_Simulation {
public:
    explicit Suivi_Simulation(ui::ProgressReport *suivi) : m_suivi(suivi) {}
    void phase(const QString &texte, qint64 total = 0) const
    {
        if (m_suivi)
            m_suivi->tell(1, texte, total);
    }
    void avance(qint64 fait) const
    {
        if (m_suivi)
            m_suivi->advance(fait);
    }
    // Before a box: the display steps aside.
    void pause() const
    {
        if (m_suivi)
            m_suivi->pause();
    }
private:
    ui::ProgressReport *m_suivi;
};

// Every delay of the plan from the lines read, the bills of their articles and the
// components' articles and purchase lines; the components counted as they are walked.
Delais_Composants Delais_Du_Plan(const Bases_Simulation &bases, const QList<scheduling::Ligne_A_Planifier> &lignes,
                                 const QDate &aujourdhui, const Suivi_Simulation &suivi)
{
    QStringList peres;
    QSet<QString> vus;
    for (const scheduling::Ligne_A_Planifier &a : lignes)
        if (const scheduling::Ligne_Plan &l = a.ligne; l.qte != 0 && !vus.contains(l.codArt.toUpper())) {
            vus.insert(l.codArt.toUpper());
            peres.append(l.codArt);
        }
    QHash<QString, QList<stock::Lien>> nomenclatures;
    for (const stock::Nomenclature &n : stock::Nomenclatures_Des_Articles(bases.stock, peres))
        nomenclatures.insert(Cle_Nomenclature(n.pere, n.varPere), n.liens);
    const QList<Besoin_Composant> besoins = Besoins_Composants(lignes, nomenclatures, aujourdhui);
    QStringList composants;
    for (const Besoin_Composant &b : besoins)
        if (composants.isEmpty() || db::Database::compareText(composants.constLast(), b.composant) != 0)
            composants.append(b.composant);
    const QHash<QString, stock::Article_Appro> articles = stock::Articles_Appro(bases.stock, composants);
    suivi.phase(TRAD(QStringLiteral("Calcul des délais des composants : %1 sur %2")), composants.size());
    qint64 parcourus = 0;
    // The open purchase lines of every article, read in one go the first time a need is
    // not covered by stock: one reading instead of one per component.
    std::optional<QHash<QString, QList<purchase::Ligne_Achat_Ouverte>>> achats;
    return Calcul_Delais(
        besoins,
        [&](const QString &code) -> std::optional<stock::Article_Appro> {
            suivi.avance(++parcourus); // once per component
            const auto it = articles.constFind(code.toUpper());
            return it == articles.cend() ? std::nullopt : std::optional(*it);
        },
        [&](const QString &code) {
            if (!bases.achat.isOpen())
                return QList<purchase::Ligne_Achat_Ouverte>();
            if (!achats)
                achats = purchase::Lit_Lignes_Ouvertes(bases.achat);
            return achats->value(code.toUpper());
        },
        aujourdhui);
}

// A data base failure of the scheduler, reading its inputs or writing its load: told
// under the scheduler's name, as it tells its own stops.
struct Echec_Echelonnement {
    db::Error erreur;
};

// The end of a walk told: its warnings in the order met, then what stopped it, if anything.
void Montre_Fin(const scheduling::Planification &planif, const QString &arret)
{
    for (const QString &avertissement : planif.avertissements)
        ui::msg(avertissement);
    if (!arret.isEmpty())
        ui::msg(arret);
}

// Writes the run's outcome in one transaction: the delays when they are kept, the schedule
// walked (each row written as it is placed; without a walk the load is emptied and the
// lines keep their earlier dates: the launch waits for a load) and the options chosen when
// they are saved. The lines must be as the run read them (lues), checked before anything
// is written: a schedule of lines another station launched or changed since would leave
// load for lines that are gone. Throws db::Error RecordChanged otherwise, nothing written;
// Echec_Echelonnement when the walk's writing fails, nothing written.
void Ecrit_Simulation(const db::Database &plan, const db::RowVersion &lues, const QHash<qint64, double> *delais,
                      const scheduling::Marche_Planif &marche, scheduling::Planification &planif,
                      const Choix_Simulation *options)
{
    db::Transaction ecriture(plan);
    lues.check(plan);
    if (delais)
        scheduling::Ecrit_Delais_Composants(plan, *delais);
    if (marche) {
        try {
            scheduling::Ecrit_Planification(plan, marche, planif);
        } catch (const db::Error &e) {
            throw Echec_Echelonnement{e};
        }
    } else
        scheduling::Vide_Charge(plan);
    if (options)
        techdata::Ecrire_Parametres(
            plan, {{QStringLiteral("TPAR_Typeplan"),
                    *options->typePlan == Type_Plan::AuPlusTot ? QStringLiteral("O") : QStringLiteral("A")},
                   {QStringLiteral("TPAR_capa"),
                    *options->capa == Capacite::Finie ? QStringLiteral("F") : QStringLiteral("I")}});
    ecriture.commit();
}

} // namespace

QString Cle_Nomenclature(const QString &pere, const QString &varPere)
{
    return pere.toCaseFolded() + QChar(0x1f) + varPere.toCaseFolded();
}

QList<Besoin_Composant> Besoins_Composants(const QList<scheduling::Ligne_A_Planifier> &lignes,
                                           const QHash<QString, QList<stock::Lien>> &nomenclatures,
                                           const QDate &jour)
{
    // Each line's bill found once, the list sized from them before it is filled.
    QList<const QList<stock::Lien> *> liens(lignes.size(), nullptr);
    qsizetype taille = 0;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const scheduling::Ligne_Plan &l = lignes.at(i).ligne;
        if (l.qte == 0)
            continue;
        const auto it = nomenclatures.constFind(Cle_Nomenclature(l.codArt, l.varNom));
        if (it != nomenclatures.cend()) {
            liens[i] = &*it;
            taille += it->size();
        }
    }
    QList<Besoin_Composant> besoins;
    besoins.reserve(taille);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (!liens.at(i))
            continue;
        const scheduling::Ligne_Plan &l = lignes.at(i).ligne;
        for (const stock::Lien &lien : *liens.at(i))
            if (stock::Lien_Valide(lien, jour))
                besoins.append({lien.fils, l.qte * lien.qteUni, l.compteur, l.prior, l.numaff, l.affNumlig, l.niv});
    }
    // The data base's text order for the codes and jobs, weighed once per text; the
    // counter settles lines alike.
    const auto rangs = [&](auto champ) {
        QStringList textes;
        QSet<QString> vus;
        for (const Besoin_Composant &b : besoins)
            if (!vus.contains(b.*champ)) {
                vus.insert(b.*champ);
                textes.append(b.*champ);
            }
        std::sort(textes.begin(), textes.end(),
                  [](const QString &a, const QString &b) { return db::Database::compareText(a, b) < 0; });
        QHash<QString, int> rang;
        for (qsizetype i = 0, r = 0; i < textes.size(); ++i) {
            if (i > 0 && db::Database::compareText(textes.at(i - 1), textes.at(i)) != 0)
                ++r;
            rang.insert(textes.at(i), int(r));
        }
        return rang;
    };
    const QHash<QString, int> rangComposant = rangs(&Besoin_Composant::composant);
    const QHash<QString, int> rangAffaire = rangs(&Besoin_Composant::numaff);
    const auto cle = [&](const Besoin_Composant &b) {
        return std::tuple(rangComposant.value(b.composant), b.prior, rangAffaire.value(b.numaff), b.affNumlig, -b.niv,
                          b.compteur);
    };
    QList<std::pair<decltype(cle(Besoin_Composant())), qsizetype>> ordre;
    ordre.reserve(besoins.size());
    for (qsizetype i = 0; i < besoins.size(); ++i)
        ordre.append({cle(besoins.at(i)), i});
    std::sort(ordre.begin(), ordre.end());
    QList<Besoin_Composant> tries;
    tries.reserve(besoins.size());
    for (const auto &o : ordre)
        tries.append(std::move(besoins[o.second]));
    return tries;
}

Delais_Composants Calcul_Delais(const QList<Besoin_Composant> &besoins,
                                const std::function<std::optional<stock::Article_Appro>(const QString &)> &article,
                                const Lignes_Achat &achats, const QDate &aujourdhui)
{
    Delais_Composants resultat;
    for (qsizetype debut = 0, fin = 0; debut < besoins.size(); debut = fin) {
        const QString &code = besoins.at(debut).composant;
        fin = debut + 1;
        while (fin < besoins.size() && db::Database::compareText(besoins.at(fin).composant, code) == 0)
            ++fin;
        const std::optional<stock::Article_Appro> a = article(code);
        if (!a) {
            resultat.inconnu = code;
            return resultat;
        }
        if (!Composant_Suivi(*a))
            continue;
        Disponibilite_Composant dispo(*a, aujourdhui, achats);
        for (qsizetype i = debut; i < fin; ++i) {
            const Besoin_Composant &b = besoins.at(i);
            const double delai = dispo.sert(b.qte);
            double &retenu = resultat.delais[b.compteur];
            retenu = std::max(retenu, delai);
        }
    }
    return resultat;
}

QString Texte_Confirmation(Type_Plan typePlan, Capacite capa)
{
    return TRAD(QStringLiteral("Simulation de planification")) + u'\r'
           + (capa == Capacite::Finie ? TRAD(QStringLiteral("en capacité finie "))
                                      : TRAD(QStringLiteral("en capacité infinie ")))
           + (typePlan == Type_Plan::AuPlusTot ? TRAD(QStringLiteral("au plus tôt"))
                                               : TRAD(QStringLiteral("au plus tard")));
}

Fin_Simulation Cmd_Simu(const Bases_Simulation &bases, const Choix_Simulation &choix, const QDate &aujourdhui,
                        ui::ProgressReport *progression)
{
    if (!choix.typePlan) {
        ui::msg(TRAD(QStringLiteral("Choisissez d'abord un type de plannification")));
        return Fin_Simulation::Arretee;
    }
    if (!choix.capa) {
        ui::msg(TRAD(QStringLiteral("Choisissez d'abord le mode d'utilisation de la capacité")));
        return Fin_Simulation::Arretee;
    }
    const Suivi_Simulation suivi(progression);
    const bool avant = *choix.typePlan == Type_Plan::AuPlusTot;
    const scheduling::Sens_Planif sens = avant ? scheduling::Sens_Planif::Avant : scheduling::Sens_Planif::Arriere;
    const scheduling::Mode_Capa mode =
        *choix.capa == Capacite::Finie ? scheduling::Mode_Capa::Finie : scheduling::Mode_Capa::Infinie;
    const QString enregistrement = TRAD(QStringLiteral("Enregistrement de l'échelonnement"));
    const QString prefixe = avant ? QStringLiteral("Proc. Calcul_tot : ") : QStringLiteral("Proc. Calcul_tard : ");
    scheduling::Planification planif;
    try {
        // The lines are read once, in the scheduler's order: the delays are found on them
        // and they go on to the scheduler as they are.
        suivi.phase(TRAD(QStringLiteral("Lecture du planning")));
        db::RowVersion lues;
        QList<scheduling::Ligne_A_Planifier> lignes = scheduling::Lit_Lignes_A_Planifier(bases.plan, avant, &lues);
        if (lignes.isEmpty()) {
            suivi.pause();
            ui::msg(TRAD(QStringLiteral("Le planning est vide !")));
            return Fin_Simulation::Arretee;
        }
        const Delais_Composants delais = Delais_Du_Plan(bases, lignes, aujourdhui, suivi);
        if (!delais.inconnu.isEmpty()) {
            suivi.phase(enregistrement);
            Ecrit_Simulation(bases.plan, lues, &delais.delais, {}, planif, nullptr);
            suivi.pause();
            ui::msg(TRAD(QStringLiteral("Article ")) + delais.inconnu
                    + TRAD(QStringLiteral(" inconnu - Traitement non effectué")));
            return Fin_Simulation::Inconnu;
        }
        suivi.pause();
        if (ui::prompts().message(Texte_Confirmation(*choix.typePlan, *choix.capa), ui::Buttons::OkCancel,
                                  ui::Icon::Question)
            != ui::Answer::Ok) {
            // The delays are the plan's whatever the answer: they stay for the next run
            // and for the planner to read, over an empty schedule.
            suivi.phase(enregistrement);
            Ecrit_Simulation(bases.plan, lues, &delais.delais, {}, planif, &choix);
            return Fin_Simulation::Annulee;
        }

        // The walk writes each row as it places it, in the unit of work that saves the run:
        // one phase, told before it begins.
        suivi.phase(TRAD(QStringLiteral("Echelonnement en cours")));
        for (scheduling::Ligne_A_Planifier &l : lignes) {
            l.ligne.delaiComp = delais.delais.value(l.ligne.compteur, 0);
            l.champsNuls.removeAll(QStringLiteral("TPLA_DelaiComp"));
        }
        scheduling::Donnees_Planif donnees;
        try {
            donnees = scheduling::Donnees_Des_Lignes(bases.plan, std::move(lignes), sens, mode);
        } catch (const db::Error &e) {
            throw Echec_Echelonnement{e};
        }
        scheduling::Marche_Planif marche;
        if (donnees.erreur.isEmpty())
            marche = [&](scheduling::Sortie_Charge &charge, scheduling::Planification &p) {
                avant ? scheduling::Calcul_Tot(donnees, mode, aujourdhui, charge, p)
                      : scheduling::Calcul_Tard(donnees, mode, charge, p);
            };
        Ecrit_Simulation(bases.plan, lues, &delais.delais, marche, planif, &choix);
        // Told once everything is written: nobody waits on the plan meanwhile.
        suivi.pause();
        if (!marche)
            ui::msg(prefixe + donnees.erreur);
        else
            Montre_Fin(planif, planif.arret);
        return Fin_Simulation::Confirmee;
    } catch (const Echec_Echelonnement &e) {
        suivi.pause();
        Montre_Fin(planif, prefixe + e.erreur.userMessage());
        return Fin_Simulation::Arretee;
    } catch (const db::Error &e) {
        suivi.pause();
        ui::msg(e.number() == db::err::RecordChanged ? scheduling::Texte_Planning_Modifie()
                                                     : QStringLiteral("(Simu.): ") + e.userMessage());
        return Fin_Simulation::Arretee;
    }
}

} // namespace requirements
