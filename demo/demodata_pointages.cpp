// The shop floor's bar-code clockings (TSAIHEU) on the open orders of a few articles,
// from the changeover day on: finished ones, one still running, one overnight, the
// interruption markers of the operator and of another one inside a clocking, a section
// that TSEC does not know, codes padded with blanks as the clocking terminal writes
// them. An order of the first articles is left without clockings, a closed order has
// some all the same, and one more article, which no plan holds, keeps its open orders but
// loses its routing.

#include "demo/demodata_modele.h"

#include <QMultiHash>
#include <QSet>
#include <cmath>

namespace demo::donnees {

namespace {

// A section the clocking terminal knows and TSEC does not.
const QString Section_Hors_TSEC = QStringLiteral("USI");

class Planning {
public:
    explicit Planning(Modele &m) : m_m(m) {}

    // A finished clocking of the operator lasting minutes, from his next free moment
    // unless told when; returns its start.
    QDateTime pointe(const QString &affof, const QString &section, const QString &ope, int minutes, double qte = 0,
                     const std::optional<QDateTime> &quand = {})
    {
        const QDateTime debut = quand.value_or(libre(ope));
        m_libre[ope] = debut.addSecs(minutes * 60 + 10 * 60);
        return ajoute({affof, section, ope, debut, debut.addSecs(minutes * 60), qte}).debut;
    }
    // The last clocking still runs.
    void enCours() { m_m.pointages.last().fin.reset(); }
    // A marker of the operator at that moment.
    void marque(const QString &marque, const QString &ope, const QDateTime &quand)
    {
        ajoute({marque, QString(), ope, quand, std::nullopt, 0});
    }
    // The operator's next free moment: working days, 07:30 to 17:00.
    QDateTime libre(const QString &ope)
    {
        QDateTime t = m_libre.value(ope, QDateTime(dateBascule(), QTime(7, 30)));
        if (t.time() > QTime(16, 0) || t.date().dayOfWeek() > 5) {
            QDate jour = t.date().addDays(1);
            while (jour.dayOfWeek() > 5)
                jour = jour.addDays(1);
            t = QDateTime(jour, QTime(7, 30));
        }
        return t;
    }
private:
    // Two rows of one operator never start at the same minute: that is the table's key.
    Pointage &ajoute(Pointage p)
    {
        while (m_cles.contains(cle(p)))
            p.debut = p.debut.addSecs(60);
        m_cles.insert(cle(p));
        m_m.pointages.append(p);
        return m_m.pointages.last();
    }
    static QString cle(const Pointage &p) { return p.debut.toString(Qt::ISODate) + u'|' + p.operateur; }

    Modele &m_m;
    QMap<QString, QDateTime> m_libre;
    QSet<QString> m_cles;
};

// The articles a plan may hold: those of the job lines and those kept above a minimum
// stock, with everything their bills hold. The launch wants a routing for each of them.
QSet<QString> planifiables(const Modele &m)
{
    QStringList aVoir;
    for (const Affaire &a : m.affaires)
        for (const LigneAffaire &l : a.lignes)
            aVoir.append(l.article);
    for (const Article &a : m.articles)
        if (a.stkMin > 0)
            aVoir.append(a.code);
    QMultiHash<QString, QString> composants;
    for (const Lien &l : m.liens)
        composants.insert(l.pere, l.fils);
    QSet<QString> vus;
    while (!aVoir.isEmpty()) {
        const QString code = aVoir.takeLast();
        if (!vus.contains(code)) {
            vus.insert(code);
            aVoir += composants.values(code);
        }
    }
    return vus;
}

} // namespace

void construirePointages(Modele &m)
{
    QMap<QString, QList<Operation>> gammes;
    for (const Operation &op : std::as_const(m.operations))
        if (op.section != u"STT")
            gammes[op.article].append(op);
    QMap<QString, QList<int>> ouverts, clotures; // article -> its orders' positions
    for (int i = 0; i < m.ordres.size(); ++i)
        (m.ordres[i].etat == u"T" ? clotures : ouverts)[m.ordres[i].article].append(i);

    // About ten open orders per scale, of articles with several open orders first.
    QStringList suivis;
    qsizetype ordresSuivis = 0;
    for (int minimum : {2, 1})
        for (auto it = ouverts.cbegin(); it != ouverts.cend(); ++it)
            if (ordresSuivis < 10 * m.echelle && gammes.contains(it.key()) && it.value().size() >= minimum
                && !suivis.contains(it.key())) {
                suivis.append(it.key());
                ordresSuivis += it.value().size();
            }
    // The article losing its routing is one no plan holds: the launch would stop on it.
    const QSet<QString> auPlan = planifiables(m);
    QString sansGamme;
    for (auto it = ouverts.cbegin(); it != ouverts.cend() && sansGamme.isEmpty(); ++it)
        if (gammes.contains(it.key()) && !suivis.contains(it.key()) && !clotures.contains(it.key())
            && !auPlan.contains(it.key()))
            sansGamme = it.key();
    // The order window writes an open order's state as an empty text: the orders clocked
    // on are such orders (an order whose state is Null is passed over by the progress).
    QStringList ouvertsVides = suivis;
    if (!sansGamme.isEmpty())
        ouvertsVides.append(sansGamme);
    for (const QString &article : std::as_const(ouvertsVides))
        for (int i : ouverts.value(article))
            if (m.ordres[i].etat.isEmpty())
                m.ordres[i].etat = QStringLiteral("");
    if (!sansGamme.isEmpty())
        m.operations.removeIf([&](const Operation &op) { return op.article == sansGamme; });

    const QStringList operateurs = codesOperateurs();
    Planning planning(m);
    int tour = 0;
    const auto operateur = [&] { return operateurs.at(tour++ % operateurs.size()); };
    for (int a = 0; a < suivis.size(); ++a) {
        const QList<Operation> gamme = gammes.value(suivis[a]);
        const QList<int> ordres = ouverts.value(suivis[a]);
        for (int n = 0; n < ordres.size(); ++n) {
            const Ordre &o = m.ordres[ordres[n]];
            if (a < m.echelle && n == ordres.size() - 1 && n > 0)
                continue; // an order not started
            // The terminal pads some codes with blanks.
            const QString affof = n % 2 ? o.numOF + QStringLiteral("  ") : o.numOF;
            // The first operations are done or under way; at least one step is left.
            const int faites = qMax(1, int(gamme.size()) - 1 - n % 2);
            for (int k = 0; k < faites; ++k) {
                const Operation &op = gamme[k];
                const QString ope = operateur();
                planning.pointe(affof, op.section, ope, 45 + 25 * ((k + n) % 5), std::round(o.qte / (k + 1)));
                if ((k + n) % 3 == 0)
                    planning.pointe(affof, op.section, operateur(), 20); // twenty minutes, shown 0h20
            }
            if (a >= m.echelle || n != 0)
                continue;
            // The first order of the first articles shows every case at once.
            const QString ope = operateur(), autre = operateur();
            // Four hours less the operator's pause of half an hour.
            const QDateTime d = planning.pointe(affof, gamme.first().section, ope, 240);
            planning.marque(QStringLiteral("/S/"), ope, d.addSecs(2 * 3600));
            planning.marque(QStringLiteral("/E/"), ope, d.addSecs(2 * 3600 + 30 * 60));
            // Another operator's pause inside it takes nothing off.
            planning.marque(QStringLiteral("/S/"), autre, d.addSecs(3600 + 7 * 60));
            planning.marque(QStringLiteral("/E/"), autre, d.addSecs(3600 + 52 * 60));
            // In a section TSEC does not know.
            planning.pointe(affof, Section_Hors_TSEC, ope, 35);
            // Overnight, from 22:00 to 05:30.
            const QString nuit = operateur();
            planning.pointe(affof, gamme.last().section, nuit, 7 * 60 + 30, 0,
                            QDateTime(planning.libre(nuit).date(), QTime(22, 0)));
            // Still running.
            planning.pointe(affof, gamme.last().section, operateur(), 60);
            planning.enCours();
        }
        // A closed order's clockings: the progress passes the order over.
        for (int i : clotures.value(suivis[a]).mid(0, 1))
            planning.pointe(m.ordres[i].numOF, gamme.first().section, operateur(), 90);
    }
}

void ecrirePointages(Ecrivain &plan, const Modele &m)
{
    const QDate zero(1899, 12, 30);
    for (const Pointage &p : m.pointages)
        plan.ligne(QStringLiteral("TSAIHEU"),
                   {"AFFOF", "datdeb", "heudeb", "DATFIN", "HEUFIN", "CODSEC", "CODOPE", "Qte"},
                   {p.affof, p.debut.date(), QDateTime(zero, p.debut.time()),
                    p.fin ? db::Value(p.fin->date()) : db::Value(), p.fin ? db::Value(QDateTime(zero, p.fin->time())) : db::Value(),
                    p.section, p.operateur, p.qte});
}

} // namespace demo::donnees
