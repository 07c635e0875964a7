// The progress of one article's open orders from its clockings: 250 orders and 25,000
// clockings (with the operators' pause markers) against 50 orders and 5,000 in the same
// run. Every clocking is measured through its operator's own rows and every order's
// clockings are found by their code, so five times the rows should cost about five
// times the time, not more. Processor time, the syncs counted and not made
// (compteur_syncs.h).
// Then the larger run with TZ unset, where every local moment made costs a reading of the
// zone file, against TZ=UTC: the stored moments are read without the zone, so the two
// should cost about the same.
#include "analyses/calcul_avancement.h"
#include "bench/chrono.h"
#include "bench/compteur_syncs.h"
#include "bench/median.h"
#include "platform/prompts.h"
#include "platform/scriptedprompts.h"
#include "shell/schema_locale.h"
#include "shell/schema_plan.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Pointages_Par_OF = 100;
constexpr int Operateurs = 20;
constexpr int Repeats = 5;
const QStringList Sections = {"DEB", "TOU", "FRA", "SOU", "PEI", "CTL"};

db::Value heure(int minutes)
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(minutes * 60));
}

// A family of one article with that many open orders, each with its clockings, in a
// folder; the planning data base and the work data base.
analyses::Bases_Avancement famille(const QString &dossier, int ordres)
{
    const db::Database plan = db::Database::create(dossier + QStringLiteral("/PLAN.MDB"));
    for (const db::TableDef &t : schema::planTables())
        plan.createTable(t);
    db::Transaction ecriture(plan);
    QList<db::Values> gamme;
    for (int k = 0; k < Sections.size(); ++k)
        gamme.append({QStringLiteral("P"), QStringLiteral("00"), 10 * (k + 1), Sections[k], QStringLiteral("Opération")});
    plan.insertRows(QStringLiteral("TGAM"), {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_LibOpe"},
                    gamme);
    QList<db::Values> sections, tofa, lignes;
    for (const QString &s : Sections)
        sections.append({s, QStringLiteral("Section ") + s});
    plan.insertRows(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_LibSec"}, sections);
    const QDate debut(2026, 1, 5);
    for (int i = 0; i < ordres; ++i) {
        const QString numOF = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        tofa.append({numOF, QStringLiteral("P"), QString(), 10.0, debut, debut.addDays(30), QStringLiteral("A0001")});
        for (int j = 0; j < Pointages_Par_OF; ++j) {
            // Each operator works eight fifty-minute slots a day, one after the other.
            const int g = i * Pointages_Par_OF + j;
            const QString ope = QStringLiteral("O%1").arg(g % Operateurs, 3, 10, QLatin1Char('0'));
            const int creneau = g / Operateurs;
            const QDate jour = debut.addDays(creneau / 8);
            const int minute = 8 * 60 + (creneau % 8) * 60;
            lignes.append({j % 2 ? numOF + QStringLiteral("  ") : numOF, jour, heure(minute), jour, heure(minute + 50),
                           Sections[(j / 10) % Sections.size()], ope, 1.0});
            if (j % 10 == 0) {
                lignes.append({QStringLiteral("/S/"), jour, heure(minute + 10), db::Value(), db::Value(), QString(), ope, 0.0});
                lignes.append({QStringLiteral("/E/"), jour, heure(minute + 20), db::Value(), db::Value(), QString(), ope, 0.0});
            }
        }
    }
    plan.insertRows(QStringLiteral("TOFA"),
                    {"TOFA_NumOF", "TOFA_CodArt", "TOFA_EtatCloture", "TOFA_Qte", "TOFA_DebPrev", "TOFA_FinPrev",
                     "TOFA_IMPUT"},
                    tofa);
    plan.insertRows(QStringLiteral("TSAIHEU"),
                    {"AFFOF", "datdeb", "heudeb", "DATFIN", "HEUFIN", "CODSEC", "CODOPE", "Qte"}, lignes);
    ecriture.commit();
    const db::Database locale = db::Database::create(dossier + QStringLiteral("/BDLOC.MDB"), db::Durability::Scratch);
    plan.copyTablesTo({QStringLiteral("TMP_CAL")}, locale);
    for (const schema::IndexTravail &w : schema::workTableIndexes())
        if (w.table == u"TMP_CAL")
            locale.createIndex(w.table, w.index);
    return {plan, locale};
}

double temps(const analyses::Bases_Avancement &bases)
{
    const bench::Chrono chrono;
    if (analyses::Calcul_Avancement(bases, QStringLiteral("P"), 0, [](int) {}) != analyses::Fin_Avancement::Sortie)
        std::exit(1);
    return chrono.ecoule().cpu / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    bench::compteSyncs(false); // before any data base opens
    QCoreApplication app(argc, argv);
    auto prompts = std::make_shared<ui::ScriptedPrompts>(); // "Confirmation" answered Yes
    ui::setPrompts(prompts);
    QTemporaryDir petit, grand;
    const analyses::Bases_Avancement p = famille(petit.path(), 50);
    const analyses::Bases_Avancement g = famille(grand.path(), 250);
    temps(p); // the statements are prepared once, before the runs
    temps(g);
    QList<double> tp, tg;
    for (int k = 0; k < Repeats; ++k) {
        tp << temps(p);
        tg << temps(g);
    }
    if (prompts->texts().size() != 2 * (Repeats + 1))
        return 1; // a message other than the confirmation: the runs did not all compute
    const double a = bench::median(tp), b = bench::median(tg);
    const qint64 lignes = g.locale.scalar(QStringLiteral("SELECT COUNT(*) FROM TMP_CAL")).toLong();
    std::printf("progress of one article: 50 orders, 5,000 clockings %.1f ms; 250 orders, 25,000 clockings %.1f ms "
                "(%lld rows of TMP_CAL; medians of %d)\n",
                a, b, lignes, Repeats);
    std::printf("RATIO avancement_growth_5x %.2f target<=5.5\n", b / a);

    const auto medianeSous = [&](const char *zone) {
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
        QList<double> t;
        for (int k = 0; k < Repeats; ++k)
            t << temps(g);
        return bench::median(t);
    };
    // The process ends here: the zone it was given needs no setting back.
    const double sansTZ = medianeSous(nullptr), utc = medianeSous("UTC");
    std::printf("250 orders: TZ unset %.1f ms, TZ=UTC %.1f ms\n", sansTZ, utc);
    std::printf("RATIO avancement_zone_lookup %.2f target<=1.3\n", sansTZ / utc);
    ui::setPrompts(nullptr);
    return 0;
}
