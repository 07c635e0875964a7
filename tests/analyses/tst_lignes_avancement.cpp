// The progress grid's lines from TMP_CAL: one heading per order on grey, a blank line
// between orders, the operation columns on the first line of each section block, and
// durations shown to the nearest minute.

#include "analyses/lignes_avancement.h"

#include <QTest>

using analyses::LigneCal;
// The "cal" column below holds a QList<LigneCal>, and QtTest stores column values through the
// metatype system; declaring the element makes its list known as well. The macro must stand
// outside any namespace, hence its place before the anonymous one.
Q_DECLARE_METATYPE(analyses::LigneCal)

namespace {

// Builds one row of TMP_CAL with the order's dates and quantity held constant, so a test row
// states only what changes from line to line.
LigneCal ligne(const QString &of, qint64 seq, const QString &sec, int ope, const QString &lib, const QString &codope,
               double duree, const QDate &date = {}, double qte = 0)
{
    LigneCal l;
    l.affof = of;
    l.numseq = seq;
    l.codsec = sec;
    l.numope = ope;
    l.libope = lib;
    l.codope = codope;
    l.duree = duree;
    l.date = date;
    // A row without duration carries a null quantity, not 0, as for an operation on which no time
    // was clocked.
    l.qte = duree != 0 ? db::Value(qte) : db::Value();
    l.ofQte = 12.5;
    l.debPrev = QDate(2024, 3, 1);
    l.finPrev = QDate(2024, 3, 15);
    // Only 000200 has a job, so the headings are checked both with one and with an empty first
    // column.
    l.imput = of == u"000200" ? QStringLiteral("A0042") : QString();
    return l;
}

// Columns 1 to 9 joined, a heading marked by "#".
QStringList texte(const QList<analyses::LigneAvancement> &lignes)
{
    QStringList out;
    // Column 0 is left out of the comparison. Nine columns give eight bars, so a blank line reads
    // "||||||||".
    for (const analyses::LigneAvancement &l : lignes)
        out << (l.entete ? QStringLiteral("#") : QString()) + QStringList(l.colonnes.begin() + 1, l.colonnes.end()).join(u'|');
    return out;
}

} // namespace

// Checks how durations are written and how rows of TMP_CAL become lines of the grid. The grid is
// compared as a list of joined strings made by texte(), so that a missing, extra or misplaced line
// shows as plainly as a wrong cell. Both tests work on values in memory and need no database.
class tst_lignes_avancement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Numbers show as the program shows them, with the decimal comma.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void duree_data()
    {
        QTest::addColumn<double>("heures");
        QTest::addColumn<QString>("texte");
        // The stored hours are cut to four decimals: 0.3333 x 60 = 19.998 minutes, which
        // truncation would show as 0h19.
        QTest::newRow("twenty minutes, stored short") << 0.3333 << "0h20";
        QTest::newRow("seventy minutes, stored short") << 1.1666 << "1h10";
        QTest::newRow("half an hour") << 0.5 << "0h30";
        QTest::newRow("three quarters") << 3.75 << "3h45";
        QTest::newRow("whole hours") << 2.0 << "2h00";
        QTest::newRow("a minute") << 0.0166 << "0h01";
        // The rounding must come before the split into hours and minutes: 10.9999 x 60 = 659.994,
        // rounded to 660, gives 11h00 and not 10h60.
        QTest::newRow("rounds up to the hour") << 10.9999 << "11h00";
        // The sign is written once in front, even when the hour part is 0.
        QTest::newRow("negative") << -0.5 << "-0h30";
    }
    void duree()
    {
        QFETCH(double, heures);
        QFETCH(QString, texte);
        QCOMPARE(analyses::Texte_Duree(heures), texte);
    }

    void grille_data()
    {
        QTest::addColumn<QList<LigneCal>>("cal");
        QTest::addColumn<QStringList>("lignes");
        const QDate j(2024, 3, 4);
        QTest::newRow("no row") << QList<LigneCal>{} << QStringList{};
        // A sequence of 0 with no section yields no operation line, only the heading and the blank
        // line that closes the order. That blank line also follows the last order.
        QTest::newRow("order without clockings: its heading only")
            << QList<LigneCal>{ligne("000201", 0, "", 0, "***************", "*", 0)}
            << QStringList{"#||Début le 01/03/2024|Fin le 15/03/2024|OF : 000201||||12,5", "||||||||"};
        // The two rows of sequence 2 form one block: the second shows only its date, operator code
        // and duration. Operation 0 is written " - ", a quantity of 0 is left empty, and the PEI
        // row, without duration, shows neither date nor its "*" code.
        QTest::newRow("two orders, one blank line between")
            << QList<LigneCal>{ligne("000200", 1, "XYZ", 0, "************", "OP3", 0.5, j),
                               ligne("000200", 2, "SOU", 20, "Souder", "OP1", 2, j, 4),
                               ligne("000200", 2, "SOU", 20, "Souder", "OP1", 0.3333, j.addDays(1), 0),
                               ligne("000200", 3, "PEI", 40, "Peindre", "*", 0),
                               ligne("000201", 0, "", 0, "***************", "*", 0)}
            << QStringList{"#A0042||Début le 01/03/2024|Fin le 15/03/2024|OF : 000200||||12,5",
                           "| - |************||XYZ|04/03/2024|OP3|0h30|",
                           "|20|Souder||SOU|04/03/2024|OP1|2h00|4",
                           "|||||05/03/2024|OP1|0h20|",
                           "|40|Peindre||PEI||||",
                           "||||||||",
                           "#||Début le 01/03/2024|Fin le 15/03/2024|OF : 000201||||12,5",
                           "||||||||"};
    }
    void grille()
    {
        QFETCH(QList<LigneCal>, cal);
        QFETCH(QStringList, lignes);
        QCOMPARE(texte(analyses::Lignes_Avancement(cal)), lignes);
    }
};

// The lines are compared as text and no window is created, so a core application is enough.
QTEST_GUILESS_MAIN(tst_lignes_avancement)
#include "tst_lignes_avancement.moc"
