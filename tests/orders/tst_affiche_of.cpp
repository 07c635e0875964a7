// The display of an order: its component lines re-synced with the order's exits in the
// stock (one unit of work, no stock moved), and the state label and controls by state and
// rights.

#include "explosionfixture.h"
#include "orders/affiche_of.h"
#include "support/basesof.h"

#include <QTest>

// Lines and exits are described as text, stored, re-synced and read back in the same notation, so
// the lists before and after can be compared directly. A new family of data bases is made for each
// data row. The controls test stores nothing, since Controles_Affiche_OF() gets all it needs as
// arguments.
class tst_affiche_of : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;

    // Valid only between init() and cleanup(), which create and destroy the family.
    fixture::ExplosionSession &f() const { return *m_family; }

    // "ART|POSTE|QTE|RES|OUT|CONS" of order 000001, POSTE "-" for Null.
    void lignes(const QStringList &descriptions) const
    {
        // Rows are stored in the order given and lues() reads them by rowid, so expected lists
        // follow that order, with added lines at the end. Null and empty positions are kept apart
        // because the re-sync looks for them in turn.
        QList<fixture::Champs> rangs;
        for (const QString &d : descriptions) {
            const QStringList v = d.split(u'|');
            rangs.append({{"TOFA_MAT_NUMOF", "000001"},
                          {"TOFA_MAT_CODART", v.at(0)},
                          {"TOFA_MAT_POSTE", v.at(1) == u"-" ? db::Value() : db::Value(v.at(1))},
                          {"TOFA_MAT_QTE", v.at(2).toDouble()},
                          {"TOFA_MAT_QTERES", v.at(3).toDouble()},
                          {"TOFA_MAT_QTEOUT", v.at(4).toDouble()},
                          {"TOFA_MAT_QTECONS", v.at(5).toDouble()}});
        }
        if (!rangs.isEmpty())
            m_family->insert(m_family->family().planPath, QStringLiteral("TOFA_MAT"), rangs);
    }

    // "ART|IMP1|QTE", an "S" movement unless "|E" follows.
    void mouvements(const QStringList &descriptions) const
    {
        QList<fixture::Champs> rangs;
        for (const QString &d : descriptions) {
            const QStringList v = d.split(u'|');
            // The fourth field is optional: "A|000001|5" is an exit, "A|000001|5|E" an entry that
            // the re-sync must pass over.
            rangs.append({{"TMVTS_CODART", v.at(0)},
                          {"TMVTS_CODMVT", v.value(3, QStringLiteral("S"))},
                          {"TMVTS_IMP1", v.at(1)},
                          {"TMVTS_IMP2", "STOCK"},
                          {"TMVTS_QTE", v.at(2).toDouble()},
                          {"TMVTS_DATE", QDate(2024, 6, 10)},
                          {"TMVTS_PU", 1.0},
                          {"TMVTS_LOT", 0}});
        }
        if (!rangs.isEmpty())
            m_family->insert(m_family->stockPath(), QStringLiteral("TMVTS"), rangs);
    }

    QStringList lues() const
    {
        QStringList out;
        db::Query q = f().open(f().family().planPath)
                          .query(QStringLiteral("SELECT TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, TOFA_MAT_QTERES, "
                                                "TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS FROM TOFA_MAT ORDER BY rowid"));
        while (q.next()) {
            QStringList v;
            // Null is written "-" and an empty position "", which keeps two lines apart that would
            // otherwise read the same.
            for (int i = 0; i < 6; ++i)
                v << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << v.join(u'|');
        }
        return out;
    }

    // "-" stands for Null and "" for an empty text; both are tried because an order not yet closed
    // may carry either.
    static db::Value etat(const QString &texte) { return texte == u"-" ? db::Value() : db::Value(texte); }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        QVERIFY(f().ouvre());
        shell::Parametres.Par_ReservManu = false;
    }
    void cleanup()
    {
        m_family.reset();
        // Puts all the parameters back to their defaults, as the cases change Par_ReservManu,
        // which is shared by the whole process.
        shell::Parametres = shell::EtatParametres();
    }

    void resync_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<bool>("reservManu");
        QTest::addColumn<QStringList>("apres");

        // The usual starting line: 10 needed, 10 reserved, nothing issued, with an empty position.
        const QStringList vide{"A||10|10|0|0"};
        // The stored figures do not add up (10 needed, 10 reserved, 1 issued) and still stay as
        // they are: without exits no line is recalculated.
        QTest::newRow("no exit: lines as stored")
            << QStringList{"A||10|10|1|0", "B|010|5|5|2|1"} << QStringList{} << "-" << false
            << QStringList{"A||10|10|1|0", "B|010|5|5|2|1"};
        // The two exits add up to 4 + 3 = 7 issued, which leaves 10 - 7 = 3 reserved.
        QTest::newRow("number alone: the line without position")
            << vide << QStringList{"A|000001|4", "A|000001|3"} << "-" << false << QStringList{"A||10|3|7|0"};
        QTest::newRow("number alone: a Null position found next")
            << QStringList{"A|-|10|10|0|0"} << QStringList{"A|000001|4"} << "" << false << QStringList{"A|-|10|6|4|0"};
        // The Null line is stored first, yet the exit goes to the line with an empty position: 8 -
        // 4 = 4 stays reserved there and the other line is untouched.
        QTest::newRow("\"\" sought before Null")
            << QStringList{"A|-|10|10|0|0", "A||8|8|0|0"} << QStringList{"A|000001|4"} << "-" << false
            << QStringList{"A|-|10|10|0|0", "A||8|4|4|0"};
        QTest::newRow("number and position")
            << QStringList{"A|010|10|10|0|0", "A|020|10|10|0|0"} << QStringList{"A|000001-010|4", "A|000001-020|6"}
            << "-" << false << QStringList{"A|010|10|6|4|0", "A|020|10|4|6|0"};
        // Position 0105 must not be cut to 010, which exists as well and would wrongly take the 4
        // issued.
        QTest::newRow("positions kept whole")
            << QStringList{"A|010|10|10|0|0", "A|0105|10|10|0|0", "A|POSTE-LONG-13|3|3|0|0"}
            << QStringList{"A|000001-0105|4", "A|000001-POSTE-LONG-13|1"} << "-" << false
            << QStringList{"A|010|10|10|0|0", "A|0105|10|6|4|0", "A|POSTE-LONG-13|3|2|1|0"};
        QTest::newRow("returns count negative")
            << QStringList{"A|010|10|10|0|0"} << QStringList{"A|000001-010|10", "A|000001-010|-3"} << "-" << false
            << QStringList{"A|010|10|3|7|0"};
        // "000001" and "000001-" are different references but both mean an empty position, so
        // their 4 and 2 must add up to 6 and not overwrite each other.
        QTest::newRow("two groups reaching one line add up")
            << vide << QStringList{"A|000001|4", "A|000001-|2"} << "-" << false << QStringList{"A||10|4|6|0"};
        QTest::newRow("article and position ignoring case")
            << QStringList{"a|ab|10|10|0|0"} << QStringList{"A|000001-AB|4"} << "-" << false
            << QStringList{"a|ab|10|6|4|0"};
        // An exit without a matching line creates one that needs 0. For B the rest would be 0 - 5,
        // but the reserved quantity stops at 0. A has no exit and keeps its values.
        QTest::newRow("missing lines added")
            << vide << QStringList{"B|000001-030|5", "C|000001|2"} << "-" << false
            << QStringList{"A||10|10|0|0", "B|030|0|0|5|0", "C||0|0|2|0"};
        // References that only resemble the order's number: longer, shorter, or followed by a
        // letter or a blank instead of the dash. The last movement has the right number but is an
        // entry.
        QTest::newRow("other orders and entries not taken")
            << vide
            << QStringList{"A|0000010|1", "A|000001A|1", "A|000001 5|1", "A|0000011-010|1", "A|000010|1",
                           "A|000002|1", "A|00000|1", "A|000001|5|E"}
            << "-" << false << vide;
        // 10 - 12 would give -2; the reserved quantity does not go below 0.
        QTest::newRow("issued beyond planned: nothing reserved")
            << vide << QStringList{"A|000001|12"} << "-" << false << QStringList{"A||10|0|12|0"};
        QTest::newRow("partly closed: what remains reserved")
            << vide << QStringList{"A|000001|4"} << "P" << false << QStringList{"A||10|6|4|0"};
        // The blanks around the T are ignored, and a total closing drops the 6 that would
        // otherwise stay reserved.
        QTest::newRow("totally closed: nothing reserved")
            << vide << QStringList{"A|000001|4"} << " T " << false << QStringList{"A||10|0|4|0"};
        // The issued quantity is still updated to 4; only the 9 reserved by hand is kept, where
        // the calculation would give 6.
        QTest::newRow("reservations by hand left alone")
            << QStringList{"A||10|9|0|0"} << QStringList{"A|000001|4"} << "-" << true << QStringList{"A||10|9|4|0"};
        // A total closing goes before reservations by hand: the 9 becomes 0.
        QTest::newRow("totally closed with reservations by hand: nothing reserved")
            << QStringList{"A||10|9|0|0"} << QStringList{"A|000001|4"} << "T" << true << QStringList{"A||10|0|4|0"};
    }
    void resync()
    {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, sorties);
        QFETCH(QString, etat);
        QFETCH(bool, reservManu);
        QFETCH(QStringList, apres);
        lignes(avant);
        mouvements(sorties);
        shell::Parametres.Par_ReservManu = reservManu;
        // Taken before the call and compared afterwards, to show that the re-sync reads the stock
        // without moving it.
        const QStringList stock = f().toutLeStock();
        // The fetched variable etat hides the helper of the same name, hence the qualified call.
        QVERIFY(orders::Resync_Matiere_OF(fixture::Bases_OF_Run(), "000001", tst_affiche_of::etat(etat)));
        QCOMPARE(lues(), apres);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().prompts->texts(), QStringList{});
    }

    // The issued quantity a line is given is the decimal value of its exits' sum, not the
    // binary one (0.1 + 0.2 is 0.30000000000000004 in binary): summed by the engine within
    // a group, and here across the groups reaching one line; so is what it still reserves.
    void resyncDecimalSum_data()
    {
        QTest::addColumn<double>("besoin");
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<double>("sortie");
        QTest::addColumn<double>("reserve");
        QTest::newRow("one group") << 10.0 << QStringList{"A|000001|0.1", "A|000001|0.2"} << 0.3 << 9.7;
        QTest::newRow("two groups") << 10.0 << QStringList{"A|000001|0.1", "A|000001-|0.2"} << 0.3 << 9.7;
        // The article codes "a" and "A" form separate groups that reach one line: 1.1 + 2.2 + 0.1
        // must give exactly 3.4, and 10 - 3.4 exactly 6.6.
        QTest::newRow("three groups") << 10.0 << QStringList{"A|000001|1.1", "A|000001-|2.2", "a|000001|0.1"} << 3.4
                                      << 6.6;
        // Here it is the subtraction that matters: 0.3 - 0.1 in binary gives 0.19999999999999998,
        // not 0.2.
        QTest::newRow("0.3 needed, 0.1 issued") << 0.3 << QStringList{"A|000001|0.1"} << 0.1 << 0.2;
    }
    void resyncDecimalSum()
    {
        QFETCH(double, besoin);
        QFETCH(QStringList, sorties);
        QFETCH(double, sortie);
        QFETCH(double, reserve);
        // The same number fills both the needed and the reserved quantity, so the line starts
        // fully reserved.
        lignes({QStringLiteral("A||%1|%1|0|0").arg(besoin)});
        mouvements(sorties);
        QVERIFY(orders::Resync_Matiere_OF(fixture::Bases_OF_Run(), "000001", etat("-")));
        db::Query q = f().open(f().family().planPath)
                          .query(QStringLiteral("SELECT TOFA_MAT_QTEOUT, TOFA_MAT_QTERES FROM TOFA_MAT"));
        QVERIFY(q.next());
        // Compared exactly: a binary tail is not the decimal value.
        QVERIFY2(q.value(0).toDouble() == sortie, qPrintable(QString::number(q.value(0).toDouble(), 'g', 17)));
        // Seventeen significant digits are enough to show the binary tail when the comparison
        // fails.
        QVERIFY2(q.value(1).toDouble() == reserve, qPrintable(QString::number(q.value(1).toDouble(), 'g', 17)));
    }

    // A failure of the engine half-way: the lines rewritten before it are undone.
    void echec_data()
    {
        QTest::addColumn<QString>("declencheur");
        // C is the third line, so A and B can already have been rewritten when the trigger fires.
        // D has no line, so its exit calls for an insertion, which the other case makes fail.
        QTest::newRow("a rewrite fails") << "BEFORE UPDATE ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'C'";
        QTest::newRow("an addition fails") << "BEFORE INSERT ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'D'";
    }
    void echec()
    {
        QFETCH(QString, declencheur);
        const QStringList avant{"A||10|10|0|0", "B|010|5|5|0|0", "C||3|3|0|0"};
        lignes(avant);
        mouvements({"A|000001|4", "B|000001-010|1", "C|000001|1", "D|000001|1"});
        // Each data row supplies the event and condition of the trigger; RAISE(ABORT) then makes
        // that one statement fail inside the re-sync.
        f().execute(f().family().planPath,
                    QStringLiteral("CREATE TRIGGER panne %1 BEGIN SELECT RAISE(ABORT, 'panne'); END").arg(declencheur));
        QVERIFY(!orders::Resync_Matiere_OF(fixture::Bases_OF_Run(), "000001", db::Value()));
        // Without the rollback A would read 6 reserved and 4 issued, and B 4 and 1.
        QCOMPARE(lues(), avant);
        const QStringList textes = f().prompts->texts();
        QCOMPARE(textes.size(), 1);
        // The text goes on after the line break, so only its fixed beginning is compared.
        QVERIFY2(textes.first().startsWith("Les quantités sorties et réservées des composants de l'OF 000001 n'ont pas "
                                           "été mises à jour d'après le stock ; elles restent telles qu'avant.\r\n"),
                 qPrintable(textes.first()));
    }

    void controles_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<int>("droits");
        // label | quantity editable | its colour | issue and add | delete | entry and print
        // | planned column editable; "~" left as it is.
        QTest::addColumn<QString>("controles");
        // Rights 0 and 1 must give the same result: the label follows the state, and the controls
        // are left as they are apart from the planned column, which is not editable.
        for (int droits : {0, 1}) {
            const QByteArray d = " rights " + QByteArray::number(droits);
            QTest::newRow("Null" + d) << true << "-" << droits << "NON CLOTURE|~|~|~|~|~|0";
            QTest::newRow("empty" + d) << true << "" << droits << "NON CLOTURE|~|~|~|~|~|0";
            QTest::newRow("P" + d) << true << "P" << droits << "CLOTURE PARTIELLE|~|~|~|~|~|0";
            QTest::newRow("T" + d) << true << "T" << droits << "CLOTURE TOTALE|~|~|~|~|~|0";
            QTest::newRow("other" + d) << true << "X" << droits << "~|~|~|~|~|~|0";
            QTest::newRow("no order" + d) << false << "-" << droits << "~|~|~|~|~|~|0";
        }
        QTest::newRow("Null rights 2") << true << "-" << 2 << "NON CLOTURE|1|238|1|1|1|1";
        QTest::newRow("empty rights 2") << true << "  " << 2 << "NON CLOTURE|1|238|1|1|1|1";
        // A partial closing differs from an open order in one control only: deleting is switched
        // off.
        QTest::newRow("P rights 2") << true << "P" << 2 << "CLOTURE PARTIELLE|1|238|1|0|1|1";
        // A total closing also locks the quantity, changes its background from 238 to 229 and
        // stops issuing and adding; entry and printing stay available.
        QTest::newRow("T rights 2") << true << "T" << 2 << "CLOTURE TOTALE|0|229|0|0|1|0";
        QTest::newRow("T with blanks rights 2") << true << " T" << 2 << "CLOTURE TOTALE|0|229|0|0|1|0";
        // The state is compared with its case, so "t" counts as unknown: no label and an untouched
        // quantity, but deleting is off and the planned column is not editable.
        QTest::newRow("lower case t rights 2") << true << "t" << 2 << "~|~|~|~|0|1|0";
        QTest::newRow("other rights 2") << true << "X" << 2 << "~|~|~|~|0|1|0";
        // Without an order the state is ignored, even a T: no label is given and deleting is left
        // alone, unlike with an unknown state.
        QTest::newRow("no order rights 2") << false << "T" << 2 << "~|~|~|~|~|1|0";
    }
    void controles()
    {
        QFETCH(bool, present);
        QFETCH(QString, etat);
        QFETCH(int, droits);
        QFETCH(QString, controles);
        const orders::Controles_OF c = orders::Controles_Affiche_OF(present, tst_affiche_of::etat(etat), droits);
        // An optional without a value means that the control is not to be touched, which must not
        // be confused with 0, switched off.
        const auto oui = [](const std::optional<bool> &b) { return b ? QString::number(*b) : QStringLiteral("~"); };
        // All the settings go into one string, so a failure shows the full set at once. The
        // background is represented by its red part, which is compared with the blue part below.
        const QString lu = QStringList{c.libelleEtat.value_or(QStringLiteral("~")),
                                       oui(c.qteModifiable),
                                       c.fondQte ? QString::number(c.fondQte->red()) : QStringLiteral("~"),
                                       oui(c.destockerAjoutActifs),
                                       oui(c.supprimerActif),
                                       oui(c.saisieImpressionActifs),
                                       QString::number(c.colonnePrevueModifiable)}
                               .join(u'|');
        QCOMPARE(lu, controles);
        if (c.fondQte)
            QCOMPARE(c.fondQte->red(), c.fondQte->blue());
    }
};

// Nothing here creates a widget, the controls being returned as plain values, so no graphical
// application is needed.
QTEST_GUILESS_MAIN(tst_affiche_of)
#include "tst_affiche_of.moc"
