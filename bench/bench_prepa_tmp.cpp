// The order sheet preparation of a print run of 1,000 orders, as the edition in series runs
// it (the work tables emptied, then each order added, in one transaction on the work data
// base), against raw prepared SQLite statements doing the same reads (order, destination
// section, job, job line, customer, article, component lines and their articles, routing,
// each kept for the run as the program keeps it; the parameters once) and inserts (header
// and lines) in one transaction, on a work file with the work file's own settings. Both
// sides in processor time.
// Usage: bench_prepa_tmp [orders]   (default 1000)

#include "bench/chrono.h"
#include "bench/rawsqlite.h"
#include "editions/prepa_tmp.h"
#include "median.h"
#include "ordres_impression.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using bench::numero;

double nous(const demo::Family &f, const db::Database &locale, int ordres)
{
    const db::Database plan = db::Database::open(f.planPath);
    const editions::Bases_Edition bases{plan, plan.attachedFile(f.stockPath, QStringLiteral("stock")),
                                        plan.attachedFile(f.communePath, QStringLiteral("commune")), locale};
    const bench::Chrono t;
    db::Transaction run(locale);
    editions::Vide_Tables_OF(locale);
    editions::Lectures_Edition lectures(bases, shell::Parametres);
    try {
        for (int i = 0; i < ordres; ++i)
            editions::Prepa_TMP(bases, lectures, numero(i), i);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "Prepa_TMP a échoué : %s\n", qPrintable(e.userMessage()));
        std::exit(1);
    }
    run.commit();
    return t.ecoule().cpu;
}

// The raw run, on a connection opened (the work file with the work file's settings, the
// family's files attached) before the clock; its statements are prepared inside it, as the
// program's connection to the family prepares its own on each run.
struct Brut : bench::RawConnection {
    sqlite3_stmt *vide1 = nullptr, *vide2 = nullptr, *of = nullptr, *sec = nullptr, *aff = nullptr, *lig = nullptr,
                 *cli = nullptr, *par = nullptr, *art = nullptr, *para = nullptr, *mat = nullptr, *gam = nullptr,
                 *entete = nullptr, *ligne = nullptr;
    // What the run reads once per key, as the program keeps it for the run: the jobs (with
    // their customer), the sections, job lines, customers and articles read, the number of
    // steps of each routing.
    std::unordered_map<std::string, std::string> affaires;
    std::unordered_set<std::string> sections, lignes, clients, articles;
    std::unordered_map<std::string, int> gammes;

    explicit Brut(const demo::Family &f, const QString &locale) : RawConnection(locale)
    {
        for (const QString &pragma : db::sqlite::scratchPragmas())
            bench::check(sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), db, "pragmas");
        attach(f.planPath, QStringLiteral("pl"));
        attach(f.stockPath, QStringLiteral("st"));
        attach(f.communePath, QStringLiteral("co"));
    }
    void prepare_tout()
    {
        vide1 = prepare("DELETE FROM TMP_IMPOFT");
        vide2 = prepare("DELETE FROM TMP_IMPOF");
        of = prepare("SELECT * FROM pl.TOFA WHERE TOFA_NumOF = ?");
        sec = prepare("SELECT * FROM pl.TSEC WHERE TSEC_CodSec = ?");
        aff = prepare("SELECT TAFS_CODCLI, * FROM co.TAFS WHERE TAFS_Numaff = ?");
        lig = prepare("SELECT * FROM co.TAFS_DETAIL WHERE TAFS_DETAIL_NUMAFF = ? AND TAFS_DETAIL_NUMLIG = ?");
        cli = prepare("SELECT * FROM co.TCLI WHERE TCLI_CODCLI = ?");
        par = prepare("SELECT * FROM pl.TPAR");
        art = prepare("SELECT TARTI_LIBART, TARTI_UNST_LIB, TARTI_USER1, TARTI_USER2, TARTI_USER3, TARTI_USER4, "
                      "TARTI_ALLEE, TARTI_POSTE, TARTI_DESCR, TARTI_NUMPLAN FROM st.TARTI WHERE TARTI_CODART = ?");
        para = prepare("SELECT * FROM st.TPARA");
        mat = prepare("SELECT rowid, * FROM pl.TOFA_MAT WHERE TOFA_MAT_NUMOF = ? ORDER BY rowid");
        gam = prepare("SELECT * FROM pl.TGAM WHERE TGAM_CodArt = ? ORDER BY TGAM_NumOpe");
        entete = prepare("INSERT INTO TMP_IMPOFT (NumOF, NumLig, LibSecDestin, DatDispoMat, TAFS_Numaff, TAFS_CODCLI, "
                         "TAFS_LibOpe, TAFS_detailOpe, TAFS_User1, TAFS_User2, TAFS_DETAIL_NumCmde, TCLI_RS, "
                         "TARTI_LIBART, TARTI_Unst_Lib, TARTI_User1, Allee, Poste, TARTI_DESCR, TARTI_NumPlan, "
                         "TPAR_LibUser1, TPAR_TITRESOC, TPARA_LABART1, TPARA_NBRDEC, TOFA_Instr) VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ligne = prepare("INSERT INTO TMP_IMPOF (NumOF, VarGam, Date, IMPUT, CodArt, Varnom, Qte, DebPrev, FinPrev, "
                        "USER1, USER2, USER3, NumZone, NomZone, CodFils, QteFils, LibartFils, UNSTFils, AlleeFils, "
                        "PosteFils, NumOpe, LibOpe, CodSec, TmpPrep, TmpPie, Note, SecDestin, NumAff, AffNumlig, Poste) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }
    // Steps to the first row and reads every column of it.
    bool lit(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        bench::check(rc, db, "lecture");
        if (rc != SQLITE_ROW)
            return false;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sqlite3_column_text(s, c);
        return true;
    }
    // The text stays with the caller until the statement is stepped; bound as ended by its
    // nul, so that the work tables' length checks read it in place rather than copy it.
    static void texte(sqlite3_stmt *s, int i, const std::string &t)
    {
        sqlite3_bind_text(s, i, t.c_str(), -1, SQLITE_STATIC);
    }
    static void valeur(sqlite3_stmt *s, int i) { sqlite3_bind_text(s, i, "v", -1, SQLITE_STATIC); }
    // Reads the row of that key on its first use only.
    void cherche(std::unordered_set<std::string> &deja, sqlite3_stmt *s, const std::string &cle)
    {
        if (!deja.insert(cle).second)
            return;
        texte(s, 1, cle);
        lit(s);
        sqlite3_reset(s);
    }
    static std::string colonne(sqlite3_stmt *s, int i)
    {
        return {reinterpret_cast<const char *>(sqlite3_column_text(s, i)), size_t(sqlite3_column_bytes(s, i))};
    }
    // One order: its header and its lines, the order's fields copied into each line.
    void ordre(const std::string &num, int rang)
    {
        texte(of, 1, num);
        lit(of);
        const std::string art0 = colonne(of, 2);
        const std::string affaire = colonne(of, 7).substr(0, 5);
        sqlite3_reset(of);
        cherche(sections, sec, "S1");
        auto a = affaires.find(affaire);
        if (a == affaires.end()) {
            texte(aff, 1, affaire);
            lit(aff);
            a = affaires.emplace(affaire, colonne(aff, 0)).first;
            sqlite3_reset(aff);
        }
        if (lignes.insert(affaire).second) {
            texte(lig, 1, affaire);
            sqlite3_bind_int(lig, 2, 1);
            lit(lig);
            sqlite3_reset(lig);
        }
        cherche(clients, cli, a->second);
        cherche(articles, art, art0);
        for (int c = 1; c <= 24; ++c)
            valeur(entete, c);
        texte(entete, 1, num);
        sqlite3_bind_int(entete, 2, rang);
        run(entete, "entete");
        auto ajoute = [&](int zone) {
            for (int c = 1; c <= 30; ++c)
                valeur(ligne, c);
            texte(ligne, 1, num);
            sqlite3_bind_int(ligne, 13, zone);
            run(ligne, "ligne");
        };
        texte(mat, 1, num);
        while (sqlite3_step(mat) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(mat); ++c)
                sqlite3_column_text(mat, c);
            cherche(articles, art, colonne(mat, 3));
            ajoute(0);
        }
        sqlite3_reset(mat);
        auto g = gammes.find(art0);
        if (g == gammes.end()) {
            int etapes = 0;
            texte(gam, 1, art0);
            while (lit(gam))
                ++etapes;
            sqlite3_reset(gam);
            g = gammes.emplace(art0, etapes).first;
        }
        for (int e = 0; e < g->second; ++e)
            ajoute(1);
    }
};

double brut(const demo::Family &f, const QString &locale, int ordres)
{
    Brut b(f, locale);
    std::vector<std::string> numeros;
    for (int i = 0; i < ordres; ++i)
        numeros.push_back(numero(i).toStdString());
    const bench::Chrono t;
    b.prepare_tout();
    b.run(b.begin, "begin");
    b.run(b.vide1, "vide");
    b.run(b.vide2, "vide");
    // The parameters, read once for the run.
    b.lit(b.par);
    sqlite3_reset(b.par);
    b.lit(b.para);
    sqlite3_reset(b.para);
    for (int i = 0; i < ordres; ++i)
        b.ordre(numeros[size_t(i)], i);
    b.run(b.commit, "commit");
    return t.ecoule().cpu;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int ordres = argc > 1 ? std::atoi(argv[1]) : 1000;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    QTemporaryDir dossier;
    const demo::Family famille = demo::createFamily(dossier.path());
    bench::remplit(famille, ordres);
    const db::Database locale = bench::travail(famille, QStringLiteral("BDLOC.MDB"));
    bench::travail(famille, QStringLiteral("BRUT.MDB"));
    shell::Parametres.Par_ImprPieces = shell::Parametres.Par_ImprInstrOF = true;
    shell::Parametres.Par_ImprLibOpeAfs = shell::Parametres.Par_ImprDetailOpeAfs = true;
    QList<double> n, b;
    for (int tour = 0; tour < 5; ++tour) {
        n << nous(famille, locale, ordres);
        b << brut(famille, famille.programDir + QStringLiteral("BRUT.MDB"), ordres);
    }
    const qint64 lignes = locale.scalar(QStringLiteral("SELECT count(*) FROM TMP_IMPOF")).toLong();
    std::printf("prepa_tmp: %d ordres, %lld lignes, nous %.1f ms, brut %.1f ms\n", ordres, lignes,
                bench::median(n) / 1e6, bench::median(b) / 1e6);
    std::printf("RATIO prepa_tmp_1000 %.2f target<=3\n", bench::median(n) / bench::median(b));
    return 0;
}
