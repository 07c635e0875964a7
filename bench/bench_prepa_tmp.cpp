// The order sheet preparation of a print run of 1,000 orders, as the edition in series runs
// it (the work tables emptied, then each order added, in one transaction on the work data
// base), against raw prepared SQLite statements doing the same reads (order, destination
// section, job, job line, customer, parameters, article, component lines and their
// articles, routing) and inserts (header and lines) in one transaction.
// Usage: bench_prepa_tmp [orders]   (default 1000)

#include "bench/rawsqlite.h"
#include "editions/prepa_tmp.h"
#include "median.h"
#include "ordres_impression.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::numero;

double nous(const demo::Family &f, const db::Database &locale, int ordres)
{
    const db::Database plan = db::Database::open(f.planPath);
    const editions::Bases_Edition bases{plan, plan.attachedFile(f.stockPath, QStringLiteral("stock")),
                                        plan.attachedFile(f.communePath, QStringLiteral("commune")), locale};
    QElapsedTimer t;
    t.start();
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
    return double(t.nsecsElapsed());
}

struct Brut : bench::RawConnection {
    sqlite3_stmt *vide1, *vide2, *of, *sec, *aff, *lig, *cli, *par, *art, *para, *mat, *gam, *entete, *ligne;
    explicit Brut(const demo::Family &f, const QString &locale) : RawConnection(locale)
    {
        attach(f.planPath, QStringLiteral("pl"));
        attach(f.stockPath, QStringLiteral("st"));
        attach(f.communePath, QStringLiteral("co"));
        vide1 = prepare("DELETE FROM TMP_IMPOFT");
        vide2 = prepare("DELETE FROM TMP_IMPOF");
        of = prepare("SELECT * FROM pl.TOFA WHERE TOFA_NumOF = ?");
        sec = prepare("SELECT * FROM pl.TSEC WHERE TSEC_CodSec = ?");
        aff = prepare("SELECT * FROM co.TAFS WHERE TAFS_Numaff = ?");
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
    void texte(sqlite3_stmt *s, int i, const QByteArray &t)
    {
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    void cherche(sqlite3_stmt *s, const QByteArray &cle)
    {
        texte(s, 1, cle);
        lit(s);
        sqlite3_reset(s);
    }
    // One order: its header and its lines, the order's fields copied into each line.
    void ordre(const QByteArray &num, int rang)
    {
        texte(of, 1, num);
        lit(of);
        const QByteArray art0 = reinterpret_cast<const char *>(sqlite3_column_text(of, 2));
        const QByteArray imput = reinterpret_cast<const char *>(sqlite3_column_text(of, 7));
        cherche(sec, "S1");
        cherche(aff, imput.left(5));
        texte(lig, 1, imput.left(5));
        sqlite3_bind_int(lig, 2, 1);
        lit(lig);
        sqlite3_reset(lig);
        cherche(cli, "C1");
        lit(par);
        sqlite3_reset(par);
        cherche(art, art0);
        lit(para);
        sqlite3_reset(para);
        for (int c = 1; c <= 24; ++c)
            texte(entete, c, c == 1 ? num : QByteArray("v"));
        sqlite3_bind_int(entete, 2, rang);
        run(entete, "entete");
        auto ajoute = [&](int zone) {
            for (int c = 1; c <= 30; ++c)
                texte(ligne, c, c == 1 ? num : QByteArray("v"));
            sqlite3_bind_int(ligne, 13, zone);
            run(ligne, "ligne");
        };
        texte(mat, 1, num);
        while (sqlite3_step(mat) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(mat); ++c)
                sqlite3_column_text(mat, c);
            cherche(art, QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(mat, 3))));
            ajoute(0);
        }
        sqlite3_reset(mat);
        texte(gam, 1, art0);
        while (lit(gam))
            ajoute(1);
        sqlite3_reset(gam);
        sqlite3_reset(of);
    }
};

double brut(const demo::Family &f, const QString &locale, int ordres)
{
    Brut b(f, locale);
    QElapsedTimer t;
    t.start();
    b.run(b.begin, "begin");
    b.run(b.vide1, "vide");
    b.run(b.vide2, "vide");
    for (int i = 0; i < ordres; ++i)
        b.ordre(numero(i).toUtf8(), i);
    b.run(b.commit, "commit");
    return double(t.nsecsElapsed());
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
