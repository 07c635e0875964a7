// Recorded hours against the routing, per section and per order, on a small family whose
// figures are worked out by hand below.

#include "support/fixturefamily.h"
#include "shell/valeurs.h"
#include "techdata/analysegamme.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <memory>

using namespace techdata;
using fixture::Champs;

namespace {

// Both bounds belong to the period. 000103, dated 31 March, shows it for the end, as its PEI hours
// appear in the results; 000107, dated 1 January, has zero hours and appears nowhere.
const PeriodeAnalyse Trimestre{QDate(2026, 1, 1), QDate(2026, 3, 31)};

// The family, by hand:
//   ART1 routing 00: 10 MON 0.25 | 20 SOU 0.1 | 30 MON 0.5 | 40 CTL 0 | 50 EMB 0.2
//   closed ART1 orders of the quarter: 000101 (10), 000102 (5), 000103 (0, on the last
//   day), 000107 (2, on the first day, only zero hours), 000108 (no quantity);
//   left out: 000104 open, 000105 before the quarter, 000106 another article.
//   MON  000101 1.5 + 1.0, 000102 1.25          -> 3.75 h / 15 = 0.25, gap 0
//   SOU  000101 1.2, 000102 0.6                 -> 1.8 h / 15 = 0.12, gap +20 %
//   CTL  000101 0.3                             -> 0.03, routing time 0: no gap
//   PEI  000103 0.7, 000108 0.5 (not routed)    -> quantity 0: no time per piece
//   ZZZ  000101 0.4 (unknown section)           -> 0.04
class Famille {
public:
    Famille()
    {
        const QString plan = f.family().planPath;
        // ZZZ is missing here on purpose of the table above: hours on it must still be reported,
        // with the unknown-section label.
        f.insert(plan, QStringLiteral("TSEC"),
                 QList<Champs>{sec("MON", "Montage"), sec("SOU", "Soudure"), sec("CTL", "Contrôle"),
                               sec("EMB", "Emballage"), sec("PEI", "Peinture")});
        f.insert(plan, QStringLiteral("TGAM"),
                 QList<Champs>{ope(10, "MON", 0.25), ope(20, "SOU", 0.1), ope(30, "MON", 0.5), ope(40, "CTL", 0),
                               ope(50, "EMB", 0.2)});
        // The closing date lies after the quarter, yet the orders count: the period is compared
        // with the order's own date, and the closing date only has to be present.
        const QDate clos(2026, 4, 2);
        // 000104 gets a null closing date and so stays open; 000108 gets a null quantity, which
        // the results read as 0.
        f.insert(plan, QStringLiteral("TOFA"),
                 QList<Champs>{ordre("000101", "ART1", QDate(2026, 1, 10), 10, clos),
                               ordre("000102", "ART1", QDate(2026, 2, 5), 5, clos),
                               ordre("000103", "ART1", QDate(2026, 3, 31), 0, clos),
                               ordre("000104", "ART1", QDate(2026, 2, 1), 20, {}),
                               ordre("000105", "ART1", QDate(2025, 12, 31), 8, clos),
                               ordre("000106", "ART2", QDate(2026, 2, 1), 4, clos),
                               ordre("000107", "ART1", QDate(2026, 1, 1), 2, clos),
                               ordre("000108", "ART1", QDate(2026, 3, 1), db::Value(), clos)});
        // The three rows of 9 hours belong to orders that must be left out; a single one let
        // through would raise the MON total from 3.75 to 12.75. The zero and null hours at the end
        // of the orders must add nothing.
        f.insert(plan, QStringLiteral("THEU"),
                 QList<Champs>{heu(1, "000101", "MON", 1.5), heu(2, "000101", "MON", 1.0),
                               heu(3, "000102", "MON", 1.25), heu(4, "000102", "MON", 0),
                               heu(1, "000101", "SOU", 1.2), heu(2, "000102", "SOU", 0.6),
                               heu(3, "000101", "CTL", 0.3), heu(4, "000103", "PEI", 0.7),
                               heu(5, "000108", "PEI", 0.5), heu(5, "000101", "ZZZ", 0.4),
                               heu(6, "000104", "MON", 9), heu(6, "000105", "MON", 9),
                               heu(6, "000106", "MON", 9), heu(7, "000107", "MON", 0),
                               heu(8, "000101", "MON", db::Value())});
        base = f.open(plan);
    }

    // Declared before the connection, so the files exist first and the connection is destroyed
    // before them.
    fixture::FixtureFamily f;
    db::Database base;

private:
    static Champs sec(const char *code, const QString &libelle)
    {
        return {{"TSEC_CodSec", code}, {"TSEC_LibSec", libelle}};
    }
    // The preparation time is 0.5 for each operation and does not enter the comparison: MON
    // recorded at 0.25 against a time per piece of 0.25 gives a gap of 0.
    static Champs ope(int num, const char *section, double tmpPie)
    {
        return {{"TGAM_CodArt", "ART1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", num},
                {"TGAM_CodSec", section}, {"TGAM_TmpPrep", 0.5}, {"TGAM_TmpPie", tmpPie}};
    }
    // The quantity is a db::Value and not a number so that a row can have none; a null closing
    // date makes an open order.
    static Champs ordre(const char *num, const char *article, const QDate &date, const db::Value &qte,
                        const QDate &cloture)
    {
        return {{"TOFA_NumOF", num}, {"TOFA_CodArt", article}, {"TOFA_Date", date},
                {"TOFA_Qte", qte},   {"TOFA_Cloture", cloture}};
    }
    // The day is always in January, whatever the date of the order. 000102 is dated 5 February but
    // has hours on 3 January and still counts, so the date of the hours does not decide.
    static Champs heu(int jour, const char *num, const char *section, const db::Value &heures)
    {
        return {{"THEU_Date", QDate(2026, 1, jour)}, {"THEU_CodOpe", "OP1"}, {"THEU_NumAff", num},
                {"THEU_CodSec", section},             {"THEU_NbrHRea", heures}};
    }
};

// "000101:10:2.5" per order, ";" between orders.
QString decrit(const HeuresSection &s)
{
    // The number formatting drops trailing zeros, so a quantity of 10 reads "10" and 2.5 hours
    // "2.5", as in the expected texts.
    QStringList l;
    for (const HeuresOrdre &o : s.ordres)
        l << QStringLiteral("%1:%2:%3").arg(o.numOF).arg(o.qte).arg(o.heures);
    return l.join(QLatin1Char(';'));
}

// Returns a pointer into the list given, or null when the section is absent. The list must outlive
// the pointer, so callers keep it in a local variable.
const HeuresSection *trouve(const QList<HeuresSection> &liste, const QString &code)
{
    for (const HeuresSection &s : liste)
        if (s.codSec == code)
            return &s;
    return nullptr;
}

constexpr double Aucun = -99999; // stands for "empty cell" in the tables below

// Turns an empty result into a number so that one column of doubles can hold both cases. Two empty
// values differ by 0 and pass the tolerance; an empty one against a real figure differs by about
// 99999 and fails.
double ou(const std::optional<double> &v)
{
    return v ? *v : Aucun;
}

} // namespace

class tst_analysegamme : public QObject {
    Q_OBJECT

private slots:
    // Built once, since the tests only read from the family.
    void initTestCase() { m_famille = std::make_unique<Famille>(); }
    // One test changes the default locale, which is global to the program; resetting it here also
    // works when that test stops at a failed check.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void periode_data();
    void periode();
    void tempsParPiece_data();
    void tempsParPiece();
    void heuresParSection_data();
    void heuresParSection();
    void sectionsEnOrdre();
    void lignesComparees_data();
    void lignesComparees();
    void periodeSansOrdreClos_data();
    void periodeSansOrdreClos();
    void articleSansGamme();
    void totauxDetail_data();
    void totauxDetail();

private:
    std::unique_ptr<Famille> m_famille;
};

void tst_analysegamme::periode_data()
{
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("texteDebut");
    QTest::addColumn<QString>("texteFin");
    QTest::addColumn<QDate>("jourDebut");
    QTest::addColumn<QDate>("jourFin");
    QTest::addColumn<bool>("ok");

    // The current day is passed in as a fixed date, so the expected periods do not change with the
    // day the test runs.
    const QDate today(2026, 12, 12);
    QTest::newRow("both empty: everything to today") << "" << "" << "" << "" << QDate(1900, 1, 1) << today << true;
    // The default start is used when only an end is given, and it is also written back to the
    // field. With both fields empty the texts stay empty and the period starts in 1900 instead.
    QTest::newRow("end only: start from the default")
        << "" << "31/03/2026" << "01/01/2000" << "31/03/2026" << QDate(2000, 1, 1) << QDate(2026, 3, 31) << true;
    QTest::newRow("start only: up to today")
        << "01/01/2026" << "" << "01/01/2026" << "12/12/2026" << QDate(2026, 1, 1) << today << true;
    // Day first, with a two-digit year read as 2026, or year first with dashes; the text comes
    // back as typed and is not rewritten.
    QTest::newRow("both typed") << "5/2/26" << "2026-03-31" << "5/2/26" << "2026-03-31" << QDate(2026, 2, 5)
                                << QDate(2026, 3, 31) << true;
    // A start that cannot be read leaves the 1900 default in place and the typed text untouched;
    // the end is still read, but the result is marked as not ok.
    QTest::newRow("start not a date") << "31/02/2026" << "31/03/2026" << "31/02/2026" << "31/03/2026"
                                      << QDate(1900, 1, 1) << QDate(2026, 3, 31) << false;
    // The second character is a letter l, not a digit 1, so the end falls back to the current day.
    QTest::newRow("end not a date, default kept") << "01/01/2026" << "3l/03/2026" << "01/01/2026" << "3l/03/2026"
                                                  << QDate(2026, 1, 1) << today << false;
    QTest::newRow("blanks count as empty") << "  " << "31/03/2026" << "01/01/2000" << "31/03/2026"
                                           << QDate(2000, 1, 1) << QDate(2026, 3, 31) << true;
}

void tst_analysegamme::periode()
{
    QFETCH(QString, debut);
    QFETCH(QString, fin);
    // The third argument is the current day, used when the end is empty or unreadable; the fourth
    // is the start used when only an end is typed.
    const LecturePeriode l = Lit_Periode(debut, fin, QDate(2026, 12, 12), QDate(2000, 1, 1));
    QTEST(l.texteDebut, "texteDebut");
    QTEST(l.texteFin, "texteFin");
    QTEST(l.periode.debut, "jourDebut");
    QTEST(l.periode.fin, "jourFin");
    QTEST(l.ok, "ok");
}

void tst_analysegamme::tempsParPiece_data()
{
    QTest::addColumn<double>("heures");
    QTest::addColumn<double>("qte");
    QTest::addColumn<double>("attendu");
    QTest::newRow("2.5 h for 10") << 2.5 << 10.0 << 0.25;
    QTest::newRow("1 h for 3") << 1.0 << 3.0 << 1.0 / 3;
    // A quantity of 0 gives an empty result and not an infinite or undefined number, whether or
    // not there are hours.
    QTest::newRow("zero quantity: empty") << 0.7 << 0.0 << Aucun;
    QTest::newRow("nothing at all: empty") << 0.0 << 0.0 << Aucun;
}

void tst_analysegamme::tempsParPiece()
{
    QFETCH(double, heures);
    QFETCH(double, qte);
    QFETCH(double, attendu);
    QCOMPARE(ou(Temps_Par_Piece(heures, qte)), attendu);
}

void tst_analysegamme::heuresParSection_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("ordres");
    QTest::addColumn<double>("heures");
    QTest::addColumn<double>("qte");
    // 000107 recorded only zero hours and counts nowhere; the open, early and foreign
    // orders are left out; a row with no hours is no hours.
    QTest::newRow("MON: several days of one order make one") << "MON" << "000101:10:2.5;000102:5:1.25" << 3.75
                                                             << 15.0;
    // The quantity is 10 + 5 = 15 here as it is for MON: an order counts in full in each section
    // that has hours on it.
    QTest::newRow("SOU: each order's quantity once per section") << "SOU" << "000101:10:1.2;000102:5:0.6" << 1.8
                                                                 << 15.0;
    QTest::newRow("CTL") << "CTL" << "000101:10:0.3" << 0.3 << 10.0;
    // The hours still add up, 0.7 + 0.5 = 1.2, while the zero and the missing quantity both count
    // as 0.
    QTest::newRow("PEI: zero and missing quantities") << "PEI" << "000103:0:0.7;000108:0:0.5" << 1.2 << 0.0;
    QTest::newRow("ZZZ: section unknown anywhere") << "ZZZ" << "000101:10:0.4" << 0.4 << 10.0;
}

void tst_analysegamme::heuresParSection()
{
    QFETCH(QString, section);
    const QList<HeuresSection> h = Heures_Relevees(m_famille->base, QStringLiteral("ART1"), Trimestre);
    const HeuresSection *s = trouve(h, section);
    // The pointer is dereferenced next, so a section that was not found must end the test here.
    QVERIFY(s);
    QTEST(decrit(*s), "ordres");
    QFETCH(double, heures);
    // The sum of decimal hours can carry a rounding error, hence the tolerance.
    QVERIFY(std::abs(s->heures() - heures) < 1e-9);
    QTEST(s->qte(), "qte");
}

void tst_analysegamme::sectionsEnOrdre()
{
    const QList<HeuresSection> h = Heures_Relevees(m_famille->base, QStringLiteral("art1"), Trimestre);
    // The sections come sorted by code and not in the order of the routing, where MON comes before
    // CTL.
    QStringList codes;
    for (const HeuresSection &s : h)
        codes << s.codSec;
    // The article is compared as the data base compares text: letter case aside.
    QCOMPARE(codes, QStringList({"CTL", "MON", "PEI", "SOU", "ZZZ"}));
}

void tst_analysegamme::lignesComparees_data()
{
    // The rank counts from 0: ranks 0 to 4 follow the five routing operations, and 5 and 6 are the
    // sections with hours but no operation.
    QTest::addColumn<int>("rang");
    QTest::addColumn<bool>("dansGamme");
    QTest::addColumn<QString>("codSec");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<double>("tempsMoyen");
    QTest::addColumn<double>("ecart");

    // 3.75 h / 15 = 0.25 is compared with operation 10 alone, not with the 0.25 + 0.5 of both MON
    // operations.
    QTest::newRow("op 10 MON on time") << 0 << true << "MON" << "Montage" << 0.25 << 0.0;
    QTest::newRow("op 20 SOU 20 % over") << 1 << true << "SOU" << "Soudure" << 0.12 << 20.0;
    // A section's hours are shown once, beside its first operation; the repeat keeps its row empty
    // so that the following rows stay level with the routing.
    QTest::newRow("op 30 MON again: left empty") << 2 << false << "" << "" << Aucun << Aucun;
    // 0.3 h / 10 = 0.03 is shown, but a gap in percent would divide by the routing time of 0, so
    // it stays empty.
    QTest::newRow("op 40 CTL routed at 0: no gap") << 3 << true << "CTL" << "Contrôle" << 0.03 << Aucun;
    QTest::newRow("op 50 EMB without hours") << 4 << false << "" << "" << Aucun << Aucun;
    QTest::newRow("PEI appended, zero quantity") << 5 << false << "PEI" << "Peinture" << Aucun << Aucun;
    // 0.4 h / 10 = 0.04 can be computed without the section being known; with no routing time to
    // compare, there is no gap.
    QTest::newRow("ZZZ appended, unknown") << 6 << false << "ZZZ" << "Section inconnue !!" << 0.04 << Aucun;
}

void tst_analysegamme::lignesComparees()
{
    const AnalyseGamme a = Analyse_Gamme(m_famille->base, QStringLiteral("ART1"), Trimestre);
    QCOMPARE(a.gamme.size(), 5);
    // Five operations plus the two appended sections. Checking the size first keeps the access by
    // rank below within the list.
    QCOMPARE(a.lignes.size(), 7);
    QFETCH(int, rang);
    const LigneReleve &l = a.lignes.at(rang);
    QTEST(l.dansGamme, "dansGamme");
    QTEST(l.codSec, "codSec");
    QTEST(l.libelle, "libelle");
    QFETCH(double, tempsMoyen);
    QFETCH(double, ecart);
    QVERIFY2(std::abs(ou(l.tempsMoyen) - tempsMoyen) < 1e-9, qPrintable(QString::number(ou(l.tempsMoyen))));
    QVERIFY2(std::abs(ou(l.ecart) - ecart) < 1e-9, qPrintable(QString::number(ou(l.ecart))));
}

void tst_analysegamme::periodeSansOrdreClos_data()
{
    QTest::addColumn<QDate>("debut");
    QTest::addColumn<QDate>("fin");
    QTest::newRow("no closed order in the period") << QDate(2026, 6, 1) << QDate(2026, 6, 30);
    // A reversed period is not an error: it matches no order and gives the same result as an empty
    // one.
    QTest::newRow("end before start") << QDate(2026, 3, 31) << QDate(2026, 1, 1);
}

void tst_analysegamme::periodeSansOrdreClos()
{
    QFETCH(QDate, debut);
    QFETCH(QDate, fin);
    const AnalyseGamme a = Analyse_Gamme(m_famille->base, QStringLiteral("ART1"), {debut, fin});
    QVERIFY(a.heures.isEmpty());
    // The routing still shows, the recorded-hours grid has its empty rows only.
    QCOMPARE(a.lignes.size(), a.gamme.size());
    // Each routing operation keeps a row without section, time or gap, so both grids have the same
    // height.
    for (const LigneReleve &l : a.lignes)
        QVERIFY(l.codSec.isEmpty() && !l.tempsMoyen && !l.ecart);
}

void tst_analysegamme::articleSansGamme()
{
    // ART2 recorded hours on a closed order of the quarter but has no routing.
    QCOMPARE(Heures_Relevees(m_famille->base, QStringLiteral("ART2"), Trimestre).size(), 1);
    // The hours found just above are not appended here: without a routing the analysis has no
    // rows, unlike ART1, whose unrouted sections are added after its operations.
    const AnalyseGamme a = Analyse_Gamme(m_famille->base, QStringLiteral("ART2"), Trimestre);
    QVERIFY(a.gamme.isEmpty());
    QVERIFY(a.lignes.isEmpty());
    // An empty article code gives an empty analysis too.
    QVERIFY(Analyse_Gamme(m_famille->base, QString(), Trimestre).lignes.isEmpty());
}

void tst_analysegamme::totauxDetail_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("qte");
    QTest::addColumn<QString>("temps");
    QTest::newRow("MON") << "MON" << "C" << "15" << "3.75";
    QTest::newRow("MON, comma decimals") << "MON" << "fr_FR" << "15" << "3,75";
    // 0.7 + 0.5 hours are totalled even though the quantity is 0, because the totals need no
    // division.
    QTest::newRow("PEI, nothing per piece") << "PEI" << "C" << "0" << "1.2";
}

void tst_analysegamme::totauxDetail()
{
    QFETCH(QString, section);
    QFETCH(QString, langue);
    // The number formatting receives no locale of its own, so the default must be set before the
    // texts are made; "fr_FR" turns 3.75 into "3,75".
    QLocale::setDefault(QLocale(langue));
    const QList<HeuresSection> h = Heures_Relevees(m_famille->base, QStringLiteral("ART1"), Trimestre);
    // The result of the search is dereferenced at once, so a new row in the table must name a
    // section that has hours in the quarter.
    const TotauxDetail t = Totaux_Detail(*trouve(h, section));
    QTEST(shell::Texte_Nombre(t.qte), "qte");
    QTEST(shell::Texte_Nombre(t.heures), "temps");
}

// No widget is used here, so the test runs without a graphical application.
QTEST_GUILESS_MAIN(tst_analysegamme)
#include "tst_analysegamme.moc"
