#pragma once
// The import of the open job lines into an empty plan: the lines of manufactured articles
// that are planned, checked against the jobs and the working calendar, netted against
// stock and open orders, and numbered by priority. All of it in one transaction: on a
// failure the plan stays as it was.

#include "platform/database.h"
#include "platform/runerror.h"
#include "scheduling/plan_lignes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace requirements {

// What the planner is told, in the order it happened.
struct Message_Import {
    enum class Genre { Information, Avertissement, Critique };
    Genre genre = Genre::Information;
    QString texte;
    bool operator==(const Message_Import &) const = default;
};
struct Resultat_Import {
    bool ecrit = false; // the import's writes are committed
    QList<Message_Import> messages;
};

// Whether an article of that sub-type is planned: a sub-type is given, and it is neither
// "FOR", "KIT" nor subcontracted ("STT").
bool Sous_Type_Planifie(const QString &sousType);

// The lines that the netting takes, in its order: article, delivery date, job (then the
// order of insertion); replenishment lines are left out.
QList<scheduling::Ligne_Plan> Lignes_A_Netter(const QList<scheduling::Ligne_Plan> &lignes);

// Where the availability of an article comes from besides its plan lines: its free
// stock (nothing: the article is unknown) and what its open orders of one bill-of-
// materials index still have to make.
struct Sources_Dispo {
    std::function<std::optional<double>(const QString &codArt)> stockLibre;
    std::function<double(const QString &codArt, const QString &varNom)> restesOrdres;
};
struct Resultat_Netting {
    QList<scheduling::Ligne_Plan> lignes; // the lines netted, with their net quantity and priority
    QList<scheduling::Disponibilite> disponibilites; // what is left of each article, in code order
    std::optional<QString> articleInconnu;           // the netting stopped on this article
};
// Nets every line but the replenishment ones. An article's availability starts at the
// sum of all its plan lines' quantities; its stock and open orders (of the index of its
// first line netted) join it when its first line is netted. Each line takes what it can
// of it, in the order of Lignes_A_Netter, and the priorities follow that order: 1, 2, 3...
Resultat_Netting Nette_Besoins(const QList<scheduling::Ligne_Plan> &plan, const Sources_Dispo &sources);

// A line of the plan left out because it is due before the calendar.
struct Ligne_Ignoree {
    QString numaff;
    QDate datLivr;
};
// The warning that lists them, with the calendar's first and last day.
QString Rapport_Calendrier(const QDate &premier, const QDate &dernier, const QList<Ligne_Ignoree> &ignorees);

// The calendar must be made or extended and a weekday rate is empty; the description says
// what to do and is shown alone.
class Taux_Jours_Manquants : public rt::Error {
public:
    using rt::Error::Error;
};

// Deletes the lines whose job has no header. False, with its message added, on a failure.
bool Controle_TPLA(const db::Database &plan, const db::Database &commune, QList<Message_Import> &messages);
// Deletes the lines due before the calendar and returns them; extends the calendar up to
// the latest delivery date (it is made first when empty). The weekday rates are read only
// for an extension: Taux_Jours_Manquants when one is empty then. Throws db::Error.
QList<Ligne_Ignoree> Controle_TCAL(const db::Database &plan, const QDate &aujourdhui);

// The job-line import. The common data base may be missing (not open): nothing is done
// then but say why; so it is on a plan that holds lines.
Resultat_Import Import_AFS(const db::Database &plan, const db::Database &commune, const db::Database &stock,
                           const QDate &aujourdhui = QDate::currentDate());

} // namespace requirements
