#include "analyses/calcul_avancement.h"

#include "platform/prompts.h"
#include "platform/runerror.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "techdata/section.h"

#include <QHash>

#include <algorithm>

namespace analyses {

using shell::TRAD;

namespace {

const QString Libelle_Section_Inconnue = QString(12, u'*');
const QString Libelle_Sans_Pointage = QString(15, u'*');
const QString Sans_Operateur = QStringLiteral("*");

// Where a row starts or a clocking ends: the day as stored, then the time of day.
struct Instant {
    double jour = 0;
    int ms = 0;
    auto operator<=>(const Instant &) const = default;
};

Instant instant(const db::Value &jour, const db::Value &heure)
{
    return {jour.toDouble(), heure.toTime().msecsSinceStartOfDay()};
}

double heures(const db::Value &jour1, const db::Value &heure1, const db::Value &jour2, const db::Value &heure2)
{
    return shell::Duree_Heures(jour1, heure1, jour2, heure2).toDouble();
}

bool memeSection(const QString &a, const QString &b)
{
    return db::Database::compareText(a, b) == 0;
}

} // namespace

double Duree_Nette(const Pointage &pointage, const QList<Pointage> &lignesOperateur, bool *trouve)
{
    double d = heures(pointage.datdeb, pointage.heudeb, pointage.datfin, pointage.heufin);
    const Instant debut = instant(pointage.datdeb, pointage.heudeb);
    const Instant fin = instant(pointage.datfin, pointage.heufin);
    // The clocking's own row: the first that starts when it does, sought by halves in rows
    // ordered by their start (an operator's day may hold dozens of clockings).
    qsizetype i = std::partition_point(lignesOperateur.cbegin(), lignesOperateur.cend(),
                                       [&](const Pointage &l) { return instant(l.datdeb, l.heudeb) < debut; })
                  - lignesOperateur.cbegin();
    if (i < lignesOperateur.size() && instant(lignesOperateur[i].datdeb, lignesOperateur[i].heudeb) != debut)
        i = lignesOperateur.size();
    *trouve = i < lignesOperateur.size();
    // The reference from which an "/E/" marker measures: the start, then each "/S/".
    db::Value refJour = pointage.datdeb, refHeure = pointage.heudeb;
    for (; i < lignesOperateur.size(); ++i) {
        const Pointage &l = lignesOperateur[i];
        if (!(instant(l.datdeb, l.heudeb) < fin))
            break;
        if (l.codope != pointage.codope)
            continue;
        if (l.affof == Marque_Reprise) {
            d -= heures(refJour, refHeure, l.datdeb, l.heudeb);
        } else if (l.affof == Marque_Suspension) {
            refJour = l.datdeb;
            refHeure = l.heudeb;
        }
    }
    return d;
}

QList<Pointage> Journees_Operateurs::lignes(const QString &codope, const QDate &du, const QDate &au)
{
    QList<Pointage> lignes;
    for (QDate jour = du; jour <= au; jour = jour.addDays(1)) {
        const QPair<QString, QDate> cle(codope.toUpper(), jour);
        auto it = m_jours.find(cle);
        if (it == m_jours.end()) {
            QList<Pointage> rangees = Pointages_Operateur(m_plan, codope, jour, jour);
            // Sought by their start: the data base orders them by their stored texts,
            // which tell the same order unless a writer stored a moment in another form.
            const auto avant = [](const Pointage &a, const Pointage &b) {
                return instant(a.datdeb, a.heudeb) < instant(b.datdeb, b.heudeb);
            };
            if (!std::is_sorted(rangees.cbegin(), rangees.cend(), avant))
                std::stable_sort(rangees.begin(), rangees.end(), avant);
            it = m_jours.insert(cle, std::move(rangees));
        }
        // One day, the most common, is shared rather than copied for each clocking.
        if (du == au)
            return *it;
        lignes += *it;
    }
    return lignes;
}

double Calcul_Duree_Operation(Journees_Operateurs &journees, const Pointage &pointage)
{
    if (pointage.datdeb.isNull() || pointage.datfin.isNull())
        rt::invalidUseOfNull();
    const QList<Pointage> lignes =
        journees.lignes(pointage.codope, pointage.datdeb.toDate(), pointage.datfin.toDate());
    bool trouve = false;
    const double d = Duree_Nette(pointage, lignes, &trouve);
    if (!trouve)
        ui::msg(TRAD(QStringLiteral("Erreur interne d'accès au pointage")));
    return d;
}

QList<LigneCal> Lignes_Ordre(const orders::Ordre_Article &ordre, const QList<Pointage> &pointages,
                             const techdata::Gamme &gamme, const std::function<double(const Pointage &)> &duree,
                             const std::function<std::optional<QString>(const QString &)> &libelleSection)
{
    LigneCal modele;
    modele.affof = ordre.numOF.trimmed();
    modele.ofQte = ordre.qte;
    modele.debPrev = ordre.debPrev;
    modele.finPrev = ordre.finPrev;
    modele.imput = ordre.imputation;
    modele.codope = Sans_Operateur;

    if (pointages.isEmpty()) {
        LigneCal l = modele;
        l.libope = Libelle_Sans_Pointage;
        return {l};
    }

    QList<LigneCal> lignes;
    qint64 compteur = 0;
    const auto rangSection = [&](const QString &codsec) -> std::optional<qint64> {
        for (const LigneCal &l : std::as_const(lignes))
            if (memeSection(l.codsec, codsec))
                return l.numseq;
        return std::nullopt;
    };
    // Running clockings count for having clockings, not as rows.
    for (const Pointage &p : pointages) {
        if (p.datfin.isNull())
            continue;
        LigneCal l = modele;
        l.duree = duree(p);
        l.numseq = rangSection(p.codsec).value_or(compteur + 1);
        compteur = qMax(compteur, l.numseq);
        l.codsec = p.codsec;
        l.libope = libelleSection(p.codsec.left(3).trimmed()).value_or(Libelle_Section_Inconnue);
        l.codope = p.codope;
        l.date = p.datfin;
        l.heure = p.heufin;
        l.qte = p.qte;
        lignes.append(l);
    }
    // Then the routing: a section clocked takes the operation's number and label (the
    // last operation of the routing in that section wins); a section not clocked adds a
    // step, which a later operation in the same section edits in turn.
    for (const techdata::OperationGamme &op : gamme) {
        bool vu = false;
        for (LigneCal &l : lignes) {
            if (memeSection(l.codsec, op.codSec)) {
                l.numope = op.numOpe;
                l.libope = op.libOpe;
                vu = true;
            }
        }
        if (!vu) {
            LigneCal l = modele;
            l.numseq = ++compteur;
            l.codsec = op.codSec;
            l.numope = op.numOpe;
            l.libope = op.libOpe;
            lignes.append(l);
        }
    }
    return lignes;
}

Fin_Avancement Calcul_Avancement(const Bases_Avancement &bases, const QString &codeArticle, int mode,
                                 const Sortie_Avancement &sortie)
{
    if (codeArticle.trimmed().isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Code article obligatoire")));
        return Fin_Avancement::Sans_Article;
    }
    if (!ui::askYesNo(TRAD(QStringLiteral("Confirmation"))))
        return Fin_Avancement::Non_Confirme;
    QList<LigneCal> lignes;
    bool aEcrire = false; // TMP_CAL is to be replaced by the rows computed so far
    try {
        if (Pointages_Vides(bases.plan)) {
            ui::msg(TRAD(QStringLiteral("Cette fonction opère sur les temps saisis par code barre")));
            return Fin_Avancement::Sans_Pointages;
        }
        const techdata::Gamme gamme = techdata::Operations_Par_Indice(bases.plan, codeArticle);
        if (gamme.isEmpty()) {
            ui::msg(TRAD(QStringLiteral("Cet article n'a pas de gamme !")));
            return Fin_Avancement::Sans_Gamme;
        }
        aEcrire = true;
        const QList<orders::Ordre_Article> ordres = orders::Ordres_Article(bases.plan, codeArticle);
        if (ordres.isEmpty()) {
            Vide_TMP_CAL(bases.locale);
            aEcrire = false;
            ui::msg(TRAD(QStringLiteral("Pas d'OF en cours pour cet article")));
        }
        QHash<QString, std::optional<QString>> libelles;
        const auto libelleSection = [&](const QString &code) {
            const QString cle = code.toUpper();
            if (!libelles.contains(cle)) {
                const std::optional<techdata::Section> s = techdata::Cherche_Section(bases.plan, code);
                libelles.insert(cle, s ? std::optional<QString>(s->libelle) : std::nullopt);
            }
            return libelles.value(cle);
        };
        Journees_Operateurs journees(bases.plan);
        const auto duree = [&](const Pointage &p) { return Calcul_Duree_Operation(journees, p); };
        for (const orders::Ordre_Article &o : ordres) {
            // A Null state is neither open nor closed: the order is passed over.
            if (o.etatCloture.isNull() || o.etatCloture.toString() == u"T")
                continue;
            lignes += Lignes_Ordre(o, Pointages_OF(bases.plan, o.numOF), gamme, duree, libelleSection);
        }
        if (aEcrire) {
            Ecrit_TMP_CAL(bases.locale, lignes);
            aEcrire = false;
        }
        sortie(mode);
        return Fin_Avancement::Sortie;
    } catch (const db::Error &e) {
        if (aEcrire) {
            try {
                Ecrit_TMP_CAL(bases.locale, lignes);
            } catch (const db::Error &) {
                // The work table keeps what it held; the first failure is the one told.
            }
        }
        ui::msg(QStringLiteral("(Avancement article): ") + e.userMessage());
        return Fin_Avancement::Erreur;
    }
}

} // namespace analyses
