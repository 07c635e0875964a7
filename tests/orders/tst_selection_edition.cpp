// The selection of the edition of orders in series: the statement for each filled group of
// fields, in its order, with the typed texts bound and the dates written by the program;
// the four sorts; and the texts the order-number and article-range fields leave.

#include "orders/selection_edition.h"

#include <QTest>

using namespace orders;

// Compares, as exact text, the statement and bound values that Selection_Edition_OF builds from a
// set of criteria, without opening a data base. Test methods come in pairs: the one ending in
// _data fills a table of named rows, and its partner runs once per row and fetches the columns by
// name. Criteres turns short field lists into the criteria, and the expected statement is put
// together from Debut, the condition of the row and an ordering. Two further pairs check
// Numero_OF_Saisi and Fin_Plage_Articles on their own. The declaration here lets the criteria
// travel through a QTest column.
Q_DECLARE_METATYPE(orders::Criteres_Edition_OF)

namespace {

// Ends with a space because the condition, or the ordering when there is none, is appended
// directly.
const QString Debut = QStringLiteral("select TOFA_NumOF, TOFA_Codart, TOFA_Edite from TOFA ");
// The ordering expected when classement keeps its default value.
const QString ParNumero = QStringLiteral("order by TOFA.TOFA_NumOF");

// Fields not listed stay as the structure initialises them. A name that matches no branch ends in
// dateFin, so a new field needs its own branch here.
Criteres_Edition_OF Criteres(std::initializer_list<std::pair<const char *, QString>> champs)
{
    Criteres_Edition_OF c;
    for (const auto &[nom, valeur] : champs) {
        // Wrapped so that == compares the characters and not the addresses of the two literals.
        const QByteArray n(nom);
        QString *cible = n == "ofDebut"    ? &c.ofDebut
                         : n == "ofFin"    ? &c.ofFin
                         : n == "codArt"   ? &c.codArt
                         : n == "artDebut" ? &c.artDebut
                         : n == "artFin"   ? &c.artFin
                         : n == "poste"    ? &c.poste
                         : n == "dateDebut" ? &c.dateDebut
                                            : &c.dateFin;
        *cible = valeur;
    }
    return c;
}

} // namespace

class tst_selection_edition : public QObject {
    Q_OBJECT

private slots:
    void requete_data()
    {
        QTest::addColumn<Criteres_Edition_OF>("criteres");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("valeurs");
        // Without criteria the where clause disappears altogether and nothing is bound.
        QTest::newRow("rien") << Criteres({}) << QString() << QStringList();
        QTest::newRow("premier OF") << Criteres({{"ofDebut", "000012"}}) << "where TOFA_NumOF>=? " << QStringList{"000012"};
        QTest::newRow("dernier OF") << Criteres({{"ofFin", "000012"}}) << "where TOFA_NumOF<=? " << QStringList{"000012"};
        QTest::newRow("plage d'OF") << Criteres({{"ofDebut", "000012"}, {"ofFin", "000020"}})
                                    << "where TOFA_NumOF>=? and TOFA_NumOF<=? " << QStringList{"000012", "000020"};
        // Two equal bounds become one equality, with the number bound once instead of twice.
        QTest::newRow("un OF") << Criteres({{"ofDebut", "000012"}, {"ofFin", "000012"}}) << "where TOFA_NumOF=? "
                               << QStringList{"000012"};
        // Bounds in the wrong order are neither swapped nor refused: 000020 and 000012 are bound
        // as typed.
        QTest::newRow("plage inversée") << Criteres({{"ofDebut", "000020"}, {"ofFin", "000012"}})
                                        << "where TOFA_NumOF>=? and TOFA_NumOF<=? " << QStringList{"000020", "000012"};
        // The apostrophe reaches the bound value unchanged, since it is not written into the
        // statement.
        QTest::newRow("article") << Criteres({{"codArt", "L'AXE"}}) << "where TOFA_Codart=? " << QStringList{"L'AXE"};
        // An exact article wins over the range: A and B appear neither in the condition nor among
        // the values.
        QTest::newRow("article et plage") << Criteres({{"codArt", "AXE"}, {"artDebut", "A"}, {"artFin", "B"}})
                                          << "where TOFA_Codart=? " << QStringList{"AXE"};
        QTest::newRow("premier article") << Criteres({{"artDebut", "ab"}}) << "where TOFA_Codart>=? "
                                         << QStringList{"ab"};
        QTest::newRow("dernier article") << Criteres({{"artFin", "AB"}}) << "where TOFA_Codart<=? " << QStringList{"AB"};
        // With both bounds the column is expected as TOFA_codart, with one bound as TOFA_Codart;
        // the comparison is exact, so the letter case counts.
        QTest::newRow("plage d'articles")
            << Criteres({{"artDebut", "AB"}, {"artFin", "ABzzzzzzzzzzzzzzzzzz"}})
            << "where TOFA_codart>=? and TOFA_codart<=? " << QStringList{"AB", "ABzzzzzzzzzzzzzzzzzz"};
        QTest::newRow("poste") << Criteres({{"poste", "m'on"}}) << "where TOFA_sec_destin=? " << QStringList{"m'on"};
        // Typed day first, written month first without leading zeros: 05/03/2024 gives #3/5/2024#.
        // The date sits in the statement, so the list of values stays empty.
        QTest::newRow("dernière date") << Criteres({{"dateFin", "05/03/2024"}}) << "where TOFA_debprev<=#3/5/2024# "
                                       << QStringList();
        QTest::newRow("première date") << Criteres({{"dateDebut", "01/12/2024"}})
                                       << "where TOFA_debprev>=#12/1/2024# " << QStringList();
        QTest::newRow("deux dates") << Criteres({{"dateDebut", "01/03/2024"}, {"dateFin", "15/03/2024"}})
                                    << "where TOFA_debprev>=#3/1/2024# and TOFA_debprev<=#3/15/2024# " << QStringList();
        // The equality keeps the leading zeros, #03/01/2024#, unlike the dates of a range.
        QTest::newRow("un jour") << Criteres({{"dateDebut", "01/03/2024"}, {"dateFin", "01/03/2024"}})
                                 << "where TOFA_debprev=#03/01/2024# " << QStringList();
        // The two texts are compared, not the days they mean: 01/03/2024 and 1/3/2024 are the same
        // day but still give a range.
        QTest::newRow("même jour, textes différents")
            << Criteres({{"dateDebut", "01/03/2024"}, {"dateFin", "1/3/2024"}})
            << "where TOFA_debprev>=#3/1/2024# and TOFA_debprev<=#3/1/2024# " << QStringList();
        // Fixes the order of the groups: number, article, section, date. The four values follow
        // the order of the question marks.
        QTest::newRow("tous les groupes")
            << Criteres({{"ofDebut", "000001"}, {"ofFin", "000009"}, {"artDebut", "A"}, {"poste", "MON"},
                         {"dateDebut", "02/01/2024"}})
            << "where TOFA_NumOF>=? and TOFA_NumOF<=? and TOFA_Codart>=? and TOFA_sec_destin=? "
               "and TOFA_debprev>=#1/2/2024# "
            << QStringList{"000001", "000009", "A", "MON"};
    }
    void requete()
    {
        QFETCH(Criteres_Edition_OF, criteres);
        QFETCH(QString, condition);
        QFETCH(QStringList, valeurs);
        const Requete_Edition_OF r = Selection_Edition_OF(criteres);
        QCOMPARE(r.sql, Debut + condition + ParNumero);
        // The bound values are read back as text so that they can be compared with the string list
        // of the row.
        QStringList lues;
        for (const db::Value &v : r.valeurs)
            lues << v.toString();
        QCOMPARE(lues, valeurs);
    }

    // Options 1 to 3 put their own column first and keep the order number as the second key.
    void classement_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("tri");
        QTest::newRow("0") << 0 << "TOFA.TOFA_NumOF";
        QTest::newRow("1") << 1 << "TOFA.TOFA_DebPrev, TOFA.TOFA_NumOF";
        QTest::newRow("2") << 2 << "TOFA.TOFA_Codart, TOFA.TOFA_NumOF";
        QTest::newRow("3") << 3 << "TOFA.TOFA_Sec_Destin, TOFA.TOFA_NumOF";
    }
    void classement()
    {
        QFETCH(int, option);
        QFETCH(QString, tri);
        Criteres_Edition_OF c = Criteres({{"ofDebut", "000001"}});
        c.classement = Classement_Edition(option);
        QCOMPARE(Selection_Edition_OF(c).sql, Debut + "where TOFA_NumOF>=? order by " + tri);
    }

    // The text is trimmed, an empty one stays empty, a short one is filled with zeros on the left
    // up to six characters, and a longer one keeps its last six: 1234567 gives 234567.
    void numero_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("vide") << "" << "";
        QTest::newRow("court") << "12" << "000012";
        QTest::newRow("blancs") << " 12 " << "000012";
        QTest::newRow("six") << "123456" << "123456";
        QTest::newRow("sept") << "1234567" << "234567";
    }
    void numero()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(Numero_OF_Saisi(texte), attendu);
    }

    void plage_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("attendu");
        // Equal bounds extend the end with z up to 20 characters, here 2 + 18, so that the range
        // takes in the articles beginning with AB.
        QTest::newRow("mêmes") << "AB" << "AB" << "AB" + QString(18, u'z');
        QTest::newRow("différents") << "AB" << "AC" << "AC";
        // Bounds that differ in letter case count as different, so the end is left alone.
        QTest::newRow("casse") << "ab" << "AB" << "AB";
        QTest::newRow("début seul") << "AB" << "" << "";
        QTest::newRow("fin seule") << "" << "AB" << "AB";
        // Already 20 characters long, so there is no room for a z.
        QTest::newRow("vingt") << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKLMNOPQRST";
    }
    void plage()
    {
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QString, attendu);
        QCOMPARE(Fin_Plage_Articles(debut, fin), attendu);
    }
};

QTEST_GUILESS_MAIN(tst_selection_edition)
#include "tst_selection_edition.moc"
