// The pieces of condition of the selection window, by column type, operator and value,
// and their joining to the conditions in force.
#include "tools/selection.h"

#include <QtTest>

using namespace tools;
using Issue = PieceSelection::Issue;

// Needed for the Issue column of piece_data() and for the comparison QTEST makes with it.
Q_DECLARE_METATYPE(Issue)

class tst_selection : public QObject {
    Q_OBJECT

private slots:
    // The texts are compared to the letter and in order, including the blank that ends the first
    // one.
    void operators()
    {
        QCOMPARE(Textes_Operateurs(), QStringList({"Commençant par ", "Egal à", "Différent de", "Supérieur à",
                                                  "Inférieur à", "Contient"}));
    }

    // Each row gives the field, column type, operator and typed value, then the outcome and the
    // exact SQL text. The blanks around a piece are part of what is checked, because
    // Joint_Condition relies on the leading one. A refused value comes with an empty piece.
    void piece_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<short>("type");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<Issue>("issue");
        QTest::addColumn<QString>("piece");

        // These are short, not int, because QTest requires a streamed cell to have exactly the
        // type named in addColumn.
        const short edit = 1, date = 0, flt = 2, integer = 3, number = 13, check = 10, combo = 8;
        using namespace operateur;
        // Text columns.
        QTest::newRow("text equal") << "TOFA_CodArt" << edit << EgalA << "ABC" << Issue::Piece << " TOFA_CodArt= 'ABC' ";
        // The length given to left() is that of the typed value: three characters for VIS.
        QTest::newRow("text begins") << "TOFA_CodArt" << edit << CommencantPar << "VIS" << Issue::Piece
                                     << " left(TOFA_CodArt,3) = 'VIS' ";
        // The length is counted before the apostrophe is doubled. O'B has three characters,
        // although its SQL literal is written with four; counting afterwards would compare four
        // characters of the field with three.
        QTest::newRow("apostrophe begins") << "F" << edit << CommencantPar << "O'B" << Issue::Piece
                                           << " left(F,3) = 'O''B' ";
        QTest::newRow("apostrophe equal") << "F" << edit << EgalA << "O'Brien" << Issue::Piece << " F= 'O''Brien' ";
        // InStr counts positions from 1 and gives 0 when the text is absent, hence the test
        // against 0.
        QTest::newRow("text contains") << "F" << edit << Contient << "O'B" << Issue::Piece
                                       << " InStr(1, F, 'O''B') <> 0 ";
        QTest::newRow("text differs") << "F" << edit << DifferentDe << "x" << Issue::Piece << " F<> 'x' ";
        QTest::newRow("text above") << "F" << edit << SuperieurA << "M" << Issue::Piece << " F> 'M' ";
        QTest::newRow("text below") << "F" << edit << InferieurA << "M" << Issue::Piece << " F< 'M' ";
        // A combo column is compared as a whole: "begins with" gives the same piece as "equal to".
        QTest::newRow("combo begins is equal") << "F" << combo << CommencantPar << "A" << Issue::Piece << " F= 'A' ";
        // The words NULL and VIDE stand for an empty field only in date columns; in a text column
        // they are ordinary text and are quoted.
        QTest::newRow("NULL on text is text") << "F" << edit << EgalA << "NULL" << Issue::Piece << " F= 'NULL' ";
        QTest::newRow("blanks kept") << "F" << edit << EgalA << " a " << Issue::Piece << " F= ' a ' ";
        // Dates.
        QTest::newRow("date equal") << "TOFA_Date" << date << EgalA << "03/02/2024" << Issue::Piece
                                    << " TOFA_Date= #02/03/2024# ";
        QTest::newRow("date begins is equal") << "D" << date << CommencantPar << "3/2/24" << Issue::Piece
                                              << " D= #02/03/2024# ";
        // A two-digit year can fall in either century: 99 gives 1999 here, while 24 gives 2024 in
        // the row above.
        QTest::newRow("two-digit year") << "D" << date << SuperieurA << "31/12/99" << Issue::Piece
                                        << " D> #12/31/1999# ";
        QTest::newRow("31/02/2024") << "D" << date << EgalA << "31/02/2024" << Issue::DateAttendue << "";
        QTest::newRow("abc date") << "D" << date << EgalA << "abc" << Issue::DateAttendue << "";
        // Contient has no meaning for a date, a number or a check box, and each of them answers
        // ModeImpossible.
        QTest::newRow("date contains") << "D" << date << Contient << "2024" << Issue::ModeImpossible << "";
        // SQL finds no row with "= Null", so the word turns into Is Null, in any case of letters.
        // "Begins with" follows "equal to", and "differs" gives Is Not Null.
        QTest::newRow("NULL equal") << "TOFA_Date" << date << EgalA << "null" << Issue::Piece << " TOFA_Date Is Null ";
        QTest::newRow("VIDE begins") << "D" << date << CommencantPar << "Vide" << Issue::Piece << " D Is Null ";
        QTest::newRow("VIDE differs") << "D" << date << DifferentDe << "VIDE" << Issue::Piece << " D Is Not Null ";
        // Nothing is above or below an empty date, so with these operators the word is read as a
        // date and refused.
        QTest::newRow("NULL above") << "D" << date << SuperieurA << "NULL" << Issue::DateAttendue << "";
        // Numbers.
        QTest::newRow("number above") << "TOFA_Qte" << flt << SuperieurA << "10" << Issue::Piece << " TOFA_Qte>10 ";
        // The decimal comma becomes a point, since a comma in SQL would separate two values.
        // Numbers are written without quotes and without blanks around the operator.
        QTest::newRow("comma") << "Q" << flt << EgalA << "1,5" << Issue::Piece << " Q=1.5 ";
        QTest::newRow("point") << "Q" << number << InferieurA << "1.5" << Issue::Piece << " Q<1.5 ";
        QTest::newRow("integer begins is equal") << "N" << integer << CommencantPar << "7" << Issue::Piece << " N=7 ";
        QTest::newRow("abc number") << "Q" << flt << EgalA << "abc" << Issue::NombreAttendu << "";
        QTest::newRow("VIDE number") << "Q" << integer << EgalA << "VIDE" << Issue::NombreAttendu << "";
        // Read as numbers, but none: refused as a number beyond the range is.
        QTest::newRow("nan") << "Q" << flt << EgalA << "nan" << Issue::NombreAttendu << "";
        QTest::newRow("inf") << "Q" << integer << SuperieurA << "inf" << Issue::NombreAttendu << "";
        QTest::newRow("-inf") << "Q" << number << InferieurA << "-inf" << Issue::NombreAttendu << "";
        // A double ends near 1.8e308, so this text has no finite value.
        QTest::newRow("1e999") << "Q" << flt << EgalA << "1e999" << Issue::NombreAttendu << "";
        QTest::newRow("number contains") << "Q" << number << Contient << "1" << Issue::ModeImpossible << "";
        // Check boxes: the operator plays no part.
        QTest::newRow("oui") << "E" << check << DifferentDe << "oui" << Issue::Piece << " E";
        QTest::newRow("VRAI") << "E" << check << EgalA << "VRAI" << Issue::Piece << " E";
        QTest::newRow("true") << "E" << check << EgalA << "true" << Issue::Piece << " E";
        // Unchecked is written by negating the field itself. Unlike the other pieces, those of
        // check boxes end without a blank.
        QTest::newRow("non") << "E" << check << EgalA << "non" << Issue::Piece << " not E";
        QTest::newRow("FAUX") << "E" << check << EgalA << "FAUX" << Issue::Piece << " not E";
        QTest::newRow("false") << "E" << check << EgalA << "False" << Issue::Piece << " not E";
        // An unknown word gives Rien, an outcome of its own, distinct from the refusals of dates
        // and numbers.
        QTest::newRow("other word") << "E" << check << EgalA << "peut-être" << Issue::Rien << "";
        // Contient is the exception to the rule above: it is refused even with a valid word.
        QTest::newRow("check contains") << "E" << check << Contient << "oui" << Issue::ModeImpossible << "";
    }

    void piece()
    {
        QFETCH(QString, field);
        QFETCH(short, type);
        QFETCH(int, op);
        QFETCH(QString, value);
        const PieceSelection p = Piece_Selection(field, type, op, value);
        QTEST(p.issue, "issue");
        QTEST(p.piece, "piece");
        // The capitals apply even to a word that gives no piece, such as "peut-être". With
        // Contient the value comes back as typed.
        if (type == 10 && op != operateur::Contient)
            QCOMPARE(p.valeur, value.toUpper()); // the box shows the value in capitals
        else
            QCOMPARE(p.valeur, value);
    }

    void join()
    {
        // With no condition in force the piece is returned unchanged, outer blanks included, and
        // no "and" is added.
        QString w = Joint_Condition(QString(), QStringLiteral(" TOFA_CodArt= 'ABC' "));
        QCOMPARE(w, QStringLiteral(" TOFA_CodArt= 'ABC' "));
        // Split again by the next tool call, the first condition comes back in capitals.
        w = Joint_Condition(QStringLiteral("TOFA_CODART= 'ABC'"), QStringLiteral(" TOFA_Qte>10 "));
        QCOMPARE(w, QStringLiteral("TOFA_CODART= 'ABC' and TOFA_Qte>10 "));
        // The condition in force loses its outer blanks, so exactly one blank stands on each side
        // of "and".
        QCOMPARE(Joint_Condition(QStringLiteral(" A "), QStringLiteral(" not E")), QStringLiteral("A and not E"));
    }

    void restore()
    {
        // "***" stands for no condition and must not come back as SQL text; any real condition is
        // restored as it was.
        QCOMPARE(Condition_Restauree(QStringLiteral("***")), QString());
        QCOMPARE(Condition_Restauree(QStringLiteral("TOFA_QTE > 5")), QStringLiteral("TOFA_QTE > 5"));
    }
};

QTEST_GUILESS_MAIN(tst_selection)
#include "tst_selection.moc"
