// The edition of 1,000 orders in series to PDF, as the order edition window runs it: the
// selection read, each order prepared into the work tables in one unit of work, then the
// shipped order sheet template rendered to a PDF file; against the plainest program
// printing the same sheets: raw prepared SQLite statements reading the rows those sheets
// print (the order, its article, its component lines with their articles, its routing),
// the same rows written raw into the work tables that the sheet template reads (emptied,
// then inserted by prepared statements in one transaction, with the work file's settings),
// and a bare QPainter drawing on a QPdfWriter the pages the renderer drew (the same texts,
// fonts, lines and pages, caught once beforehand: pages_enregistrees.h). Processor time;
// the reading alone is printed for the record.
// Usage: bench_fimpof_series [orders]   (default 1000)

#include "bench/chrono.h"
#include "bench/pages_enregistrees.h"
#include "bench/rawsqlite.h"
#include "demo/modeles.h"
#include "editions/edition_serie.h"
#include "median.h"
#include "ordres_impression.h"
#include "platform/reportengine.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Serie {
    double ns = 0;
    double preparation = 0; // of which the preparation
    int pages = 0;
};

Serie nous(const demo::Family &f, const db::Database &plan, const db::Database &locale)
{
    const editions::Bases_Edition bases{plan, plan.attachedFile(f.stockPath, QStringLiteral("stock")),
                                        plan.attachedFile(f.communePath, QStringLiteral("commune")), locale};
    rpt::Template modele = rpt::Template::load(f.programDir + QStringLiteral("IMPOF.rpt"));
    for (rpt::Table &table : modele.tables)
        table.location = table.name == QLatin1String("TSEC") ? f.planPath : locale.path();
    const bench::Chrono t;
    if (editions::Prepare_Serie_OF(bases, shell::Parametres, orders::Selection_Edition_OF({}), 0) != editions::Fin_Serie::Preparee) {
        std::fprintf(stderr, "la série n'a pas été préparée\n");
        std::exit(1);
    }
    Serie s;
    s.preparation = t.ecoule().cpu;
    s.pages = rpt::exportPdf(modele, f.programDir + QStringLiteral("SERIE.pdf"));
    s.ns = t.ecoule().cpu;
    return s;
}

// The pages of the series as the renderer draws them, caught without writing them (the
// work tables as the series last prepared them).
struct Dessin {
    std::vector<bench::Page> pages;
    QPageLayout mise;
};
Dessin pagesDessinees(const demo::Family &f, const db::Database &locale)
{
    rpt::Template modele = rpt::Template::load(f.programDir + QStringLiteral("IMPOF.rpt"));
    for (rpt::Table &table : modele.tables)
        table.location = table.name == QLatin1String("TSEC") ? f.planPath : locale.path();
    bench::Enregistreur enregistreur(f.programDir + QStringLiteral("NOTE.pdf"));
    enregistreur.setResolution(300);
    rpt::render(modele, enregistreur);
    return {std::move(enregistreur.pages), enregistreur.pageLayout()};
}

// The rows of a work table as the series last wrote them, each field as the engine holds it.
struct Table_Travail {
    QByteArray vidage, insertion;
    std::vector<std::vector<std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>>> lignes;
};

std::vector<Table_Travail> lignesEcrites(const QString &chemin)
{
    bench::RawConnection c(chemin);
    std::vector<Table_Travail> tables;
    for (const char *nom : {"TMP_IMPOFT", "TMP_IMPOF"}) {
        Table_Travail t;
        t.vidage = QByteArray("DELETE FROM ") + nom;
        sqlite3_stmt *s = c.prepare((QByteArray("SELECT * FROM ") + nom).constData());
        const int n = sqlite3_column_count(s);
        t.insertion = QByteArray("INSERT INTO ") + nom + " VALUES (?" + QByteArray(", ?").repeated(n - 1) + ')';
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto &ligne = t.lignes.emplace_back();
            for (int i = 0; i < n; ++i)
                ligne.emplace_back(sqlite3_value_dup(sqlite3_column_value(s, i)), &sqlite3_value_free);
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

// Those rows written again by raw prepared statements, in one transaction with the work
// file's own settings.
double ecritureBrute(const QString &chemin, const std::vector<Table_Travail> &tables)
{
    bench::RawConnection c(chemin);
    for (const QString &pragma : db::sqlite::scratchPragmas())
        bench::check(sqlite3_exec(c.db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), c.db, "pragmas");
    std::vector<std::pair<sqlite3_stmt *, sqlite3_stmt *>> instructions;
    for (const Table_Travail &t : tables)
        instructions.emplace_back(c.prepare(t.vidage.constData()), c.prepare(t.insertion.constData()));
    const bench::Chrono chrono;
    c.run(c.begin, "begin");
    for (const auto &[vidage, insertion] : instructions)
        c.run(vidage, "delete");
    for (size_t k = 0; k < tables.size(); ++k) {
        sqlite3_stmt *insertion = instructions[k].second;
        for (const auto &ligne : tables[k].lignes) {
            for (size_t i = 0; i < ligne.size(); ++i)
                sqlite3_bind_value(insertion, int(i) + 1, ligne[i].get());
            c.run(insertion, "insert");
        }
    }
    c.run(c.commit, "commit");
    return chrono.ecoule().cpu;
}

struct Lecture : bench::RawConnection {
    sqlite3_stmt *of, *art, *mat, *gam;
    explicit Lecture(const demo::Family &f) : RawConnection(f.planPath)
    {
        attach(f.stockPath, QStringLiteral("st"));
        of = prepare("SELECT TOFA_NumOF, TOFA_CodArt, * FROM TOFA ORDER BY TOFA_NumOF");
        art = prepare("SELECT * FROM st.TARTI WHERE TARTI_CODART = ?");
        mat = prepare("SELECT TOFA_MAT_CODART, * FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?");
        gam = prepare("SELECT * FROM TGAM WHERE TGAM_CodArt = ? ORDER BY TGAM_NumOpe");
    }
    // Every column of every row of the statement, then reset.
    void lit(sqlite3_stmt *s)
    {
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
        sqlite3_reset(s);
    }
    void cherche(sqlite3_stmt *s, const QByteArray &cle)
    {
        sqlite3_bind_text(s, 1, cle.constData(), int(cle.size()), SQLITE_TRANSIENT);
        lit(s);
    }
};

double brut(const demo::Family &f)
{
    Lecture l(f);
    const bench::Chrono t;
    while (sqlite3_step(l.of) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(l.of); ++c)
            sqlite3_column_text(l.of, c);
        const QByteArray num = reinterpret_cast<const char *>(sqlite3_column_text(l.of, 0));
        const QByteArray art = reinterpret_cast<const char *>(sqlite3_column_text(l.of, 1));
        l.cherche(l.art, art);
        l.cherche(l.gam, art);
        sqlite3_bind_text(l.mat, 1, num.constData(), int(num.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(l.mat) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(l.mat); ++c)
                sqlite3_column_text(l.mat, c);
            l.cherche(l.art, QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(l.mat, 0))));
        }
        sqlite3_reset(l.mat);
    }
    sqlite3_reset(l.of);
    return t.ecoule().cpu;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int ordres = argc > 1 ? std::atoi(argv[1]) : 1000;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    QTemporaryDir dossier;
    const demo::Family famille = demo::createFamily(dossier.path());
    demo::Ecrire_Modeles(famille.programDir);
    bench::remplit(famille, ordres);
    bench::travail(famille, QStringLiteral("BDLOC.MDB")).close();
    const db::Database plan = db::Database::open(famille.planPath);
    const db::Database locale = plan.attachedFile(famille.programDir + QStringLiteral("BDLOC.MDB"),
                                                  QStringLiteral("locale"), db::Naming::Qualified,
                                                  db::Durability::Scratch);
    shell::Parametres.Par_ImprPieces = shell::Parametres.Par_ImprInstrOF = true;
    shell::Parametres.Par_ImprLibOpeAfs = shell::Parametres.Par_ImprDetailOpeAfs = true;
    const QString cheminTravail = famille.programDir + QStringLiteral("BDLOC.MDB");
    QList<double> n, p, b, e, d;
    int pages = 0;
    Dessin dessinees;
    std::vector<Table_Travail> ecrites;
    for (int tour = 0; tour < 3; ++tour) {
        const Serie s = nous(famille, plan, locale);
        n << s.ns;
        p << s.preparation;
        pages = s.pages;
        if (dessinees.pages.empty()) {
            dessinees = pagesDessinees(famille, locale);
            ecrites = lignesEcrites(cheminTravail);
        }
        b << brut(famille);
        e << ecritureBrute(cheminTravail, ecrites);
        const bench::Chrono t;
        if (!bench::Dessine_Pages(dessinees.pages, famille.programDir + QStringLiteral("BRUT.pdf"), dessinees.mise, 300))
            return 1;
        d << t.ecoule().cpu;
    }
    if (qsizetype(pages) != qsizetype(dessinees.pages.size())) {
        std::fprintf(stderr, "%d pages rendues, %lld notées\n", pages, qint64(dessinees.pages.size()));
        return 1;
    }
    const double brutTout = bench::median(b) + bench::median(e) + bench::median(d);
    std::printf("fimpof_series: %d ordres, %d pages, processeur : nous %.1f ms (préparation %.1f ms), brut %.1f ms "
                "(lecture %.1f ms, tables de travail %.1f ms, dessin %.1f ms)\n",
                ordres, pages, bench::median(n) / 1e6, bench::median(p) / 1e6, brutTout / 1e6, bench::median(b) / 1e6,
                bench::median(e) / 1e6, bench::median(d) / 1e6);
    std::printf("RATIO fimpof_series_1000_vs_read %.1f the rows' reading alone, not held\n",
                bench::median(n) / bench::median(b));
    std::printf("RATIO fimpof_series_1000 %.2f target<=1.5\n", bench::median(n) / brutTout);
    return 0;
}
