// The hand-over of the lines made without an order: delays and starts passed on to the
// line they are made for, deepest level first, and written by counter.

#include "lancementfixture.h"
#include "requirements/traite_pasdof.h"

#include <QTest>

using namespace requirements;

Q_DECLARE_METATYPE(QList<Ligne_PasdOF>)
Q_DECLARE_METATYPE(QList<Reprise_PasdOF>)

namespace {

// "NIVEAU[p] DELAI JOUR": a line of that level (p: made without an order), delay in days,
// start on that day of June 2026 (0: none); counters 1, 2, ... in the grid's order.
QList<Ligne_PasdOF> Lignes(const QStringList &descriptions)
{
    QList<Ligne_PasdOF> lignes;
    for (const QString &d : descriptions) {
        const QStringList p = d.split(u' ');
        const int jour = p.at(2).toInt();
        lignes.append({lignes.size() + 1, p.at(0).left(1).toInt(), p.at(0).endsWith(u'p'), p.at(1).toDouble(),
                       jour ? QDate(2026, 6, jour) : QDate()});
    }
    return lignes;
}

} // namespace

class tst_traite_pasdof : public QObject {
    Q_OBJECT

private slots:
    void calcul_data()
    {
        QTest::addColumn<QList<Ligne_PasdOF>>("lignes");
        QTest::addColumn<QList<Reprise_PasdOF>>("reprises");
        QTest::addColumn<QList<qint64>>("transmis"); // counter -> counter, pairs
        const QDate j4(2026, 6, 4), j6(2026, 6, 6), j9(2026, 6, 9);
        QTest::newRow("aucune ligne sans OF") << Lignes({"1 5 4", "0 2 9"}) << QList<Reprise_PasdOF>{}
                                              << QList<qint64>{};
        QTest::newRow("niveau 1 au-dessus de son besoin direct")
            << Lignes({"1p 3.7 4", "0 2 9"}) << QList<Reprise_PasdOF>{{2, 3, j4}} << QList<qint64>{1, 2};
        QTest::newRow("chaîne 2, 1, 0") << Lignes({"2p 6 4", "1p 3 6", "0 5 9"})
                                        << QList<Reprise_PasdOF>{{2, 6, j4}, {3, 6, j4}} << QList<qint64>{1, 2, 2, 3};
        QTest::newRow("délai plus grand, début plus tard")
            << Lignes({"1p 8 9", "0 2 4"}) << QList<Reprise_PasdOF>{{2, 8, j9}} << QList<qint64>{1, 2};
        QTest::newRow("délai plus petit: gardé") << Lignes({"1p 1 6", "0 2.5 9"})
                                                 << QList<Reprise_PasdOF>{{2, 2.5, j6}} << QList<qint64>{1, 2};
        QTest::newRow("suivie de niveaux égaux ou plus profonds")
            << Lignes({"1p 3 4", "1 2 9", "2 2 9"}) << QList<Reprise_PasdOF>{} << QList<qint64>{};
        QTest::newRow("dernière ligne") << Lignes({"0 2 9", "1p 3 4"}) << QList<Reprise_PasdOF>{} << QList<qint64>{};
        QTest::newRow("niveau 0 jamais transmis") << Lignes({"0p 3 4", "0 1 9"}) << QList<Reprise_PasdOF>{}
                                                  << QList<qint64>{};
        QTest::newRow("début vide: ligne passée, les autres faites")
            << Lignes({"1p 3 0", "0 1 9", "1p 4 6", "0 1 9"}) << QList<Reprise_PasdOF>{{4, 4, j6}}
            << QList<qint64>{3, 4};
    }
    void calcul()
    {
        QFETCH(QList<Ligne_PasdOF>, lignes);
        QFETCH(QList<Reprise_PasdOF>, reprises);
        QFETCH(QList<qint64>, transmis);
        const Resultat_PasdOF r = Calcul_PasdOF(lignes);
        QCOMPARE(r.reprises, reprises);
        QHash<qint64, qint64> attendu;
        for (qsizetype i = 0; i + 1 < transmis.size(); i += 2)
            attendu.insert(transmis.at(i), transmis.at(i + 1));
        QCOMPARE(r.transmis, attendu);
    }

    // On the plan: the grid's order (dependent lines above their direct need), the line
    // taking the values written, the others unchanged, and so are its other fields, even
    // those left empty.
    void ecritParCompteur()
    {
        fixture::LancementSession f;
        f.fabrique("A");
        f.fabrique("P", {}, "p");
        const qint64 a = f.ligne("A", "J0001", 1, 0, 5, "I", 1, 2, QDate(2026, 6, 8));
        f.ligne("P", "J0001", 1, 1, 5, "C", 1, 3.7, QDate(2026, 6, 4));
        const qint64 b = f.ligne("A", "J0002", 1, 0, 1, "I", 2, 1, QDate(2026, 6, 9));
        f.bases().plan.execute("UPDATE TPLA SET TPLA_QteEco = NULL, TPLA_IDPROD = NULL WHERE TPLA_COMPTEUR = ?", {a});
        const Resultat_PasdOF r =
            Traite_PasdOF(f.bases().plan, f.bases().stock, scheduling::Clause_Select(), scheduling::Ordre_Plan::Grille);
        QCOMPARE(r.transmis.value(a + 1), a);
        QCOMPARE(f.plan("SELECT TPLA_COMPTEUR, TPLA_DelaiComp, TPLA_DebPrev FROM TPLA ORDER BY TPLA_COMPTEUR"),
                 (QStringList{QStringLiteral("%1|3|2026-06-04").arg(a), QStringLiteral("%1|3.7|2026-06-04").arg(a + 1),
                              QStringLiteral("%1|1|2026-06-09").arg(b)}));
        QCOMPARE(f.plan("SELECT COUNT(*) FROM TPLA WHERE TPLA_QteEco IS NULL AND TPLA_IDPROD IS NULL"), QStringList{"1"});
    }
};

QTEST_MAIN(tst_traite_pasdof)
#include "tst_traite_pasdof.moc"
