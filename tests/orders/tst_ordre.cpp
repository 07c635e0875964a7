// The orders as the order window keeps them: numbering, the checks of a save,
// the article of an order, and the save of new and existing orders, also from two
// stations at once; the list, and what the closings and the issue preparation read and
// write of an order.

#include "explosionfixture.h"
#include "orders/ordre.h"
#include "support/basesof.h"

#include <QTest>

using namespace orders;

// Works on the orders through two views: the fiche, whose fields are texts as typed, and the rows
// of TOFA, read directly by numeros and ordres. Most tests fill a fiche, save it with
// Enregistre_OF, then compare both views.
class tst_ordre : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;

    fixture::ExplosionSession &f() { return *m_family; }

    // For numeros and ordres, which are const; a const unique_ptr still gives access to a session
    // that can be changed.
    fixture::ExplosionSession &f() const { return *m_family; }

    // Sorted by number, so the expected lists do not depend on the order in which the orders were
    // written.
    QStringList numeros() const
    {
        QStringList out;
        db::Query q = f().open(f().family().planPath).query(QStringLiteral("SELECT TOFA_NumOF FROM TOFA ORDER BY 1"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The orders as stored, each row's values joined by "|".
    QStringList ordres() const
    {
        // All columns are read, whatever their number, so that comparing two calls reveals a
        // change in any field of any order.
        QStringList out;
        db::Query q = f().open(f().family().planPath).query(QStringLiteral("SELECT * FROM TOFA ORDER BY rowid"));
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << q.value(i).toString();
            out << v.join(u'|');
        }
        return out;
    }

    // An order that passes the checks as it stands; tests then overwrite the field they are about.
    // Values are texts in the form a user types them: decimal comma, day before month.
    static FicheOF fiche(const QString &article, const QString &debut = QStringLiteral("15/03/2024"))
    {
        // The date given here becomes the creation date: nouvelOrdreEcritEtExplose reads it back
        // as 01/03/2024.
        FicheOF o = Nouvelle_Fiche_OF(QDate(2024, 3, 1));
        o.textes.insert(QStringLiteral("TOFA_CodArt"), article);
        o.textes.insert(QStringLiteral("TOFA_Varnom"), QStringLiteral("00"));
        o.textes.insert(QStringLiteral("TOFA_Qte"), QStringLiteral("2,5"));
        o.textes.insert(QStringLiteral("TOFA_DebPrev"), debut);
        return o;
    }

private slots:
    // A new session for each row, with no order in the table; this is why a first save can be
    // expected to give 000001.
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        QVERIFY(f().ouvre());
    }
    void cleanup() { m_family.reset(); }

    // The next number is the last one plus 1, padded to six digits. Only the leading digits count:
    // "12AB" gives 000013, and "ABC", which has none, counts as 0 and gives 000001.
    void numeroApres_data()
    {
        QTest::addColumn<QString>("dernier");
        QTest::addColumn<QString>("suivant"); // empty: none left
        QTest::newRow("empty table") << "" << "000001";
        QTest::newRow("41") << "000041" << "000042";
        QTest::newRow("short number") << "41" << "000042";
        QTest::newRow("carry") << "000999" << "001000";
        QTest::newRow("last one") << "999998" << "999999";
        // Six digits are the limit: past 999999 there is no next number, and a last number already
        // longer, such as 1000000, gives none either.
        QTest::newRow("beyond six digits") << "999999" << "";
        QTest::newRow("letters after digits") << "12AB" << "000013";
        QTest::newRow("no digits") << "ABC" << "000001";
        QTest::newRow("seven digits") << "1000000" << "";
    }
    void numeroApres()
    {
        QFETCH(QString, dernier);
        QFETCH(QString, suivant);
        // No number is turned into an empty text so that one column can express both outcomes.
        QCOMPARE(Numero_Apres(dernier).value_or(QString()), suivant);
    }

    // The rows fix the order of the checks as well as their results: several have more than one
    // fault, and only the first one checked may be reported.
    void controle_data()
    {
        QTest::addColumn<bool>("multiSite");
        QTest::addColumn<bool>("listeVide");
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QStringList>("champs"); // field=text pairs over a complete order
        QTest::addColumn<int>("refus");          // ChampRefuse, Aucun when accepted
        QTest::addColumn<QString>("message");
        const int aucun = int(ChampRefuse::Aucun);
        QTest::newRow("complete") << false << false << true << QStringList{} << aucun << "";
        // Date and article are empty too, yet the site is reported: with several sites, its choice
        // is checked first.
        QTest::newRow("no site chosen, before all")
            << true << false << true << QStringList{"TOFA_Date=", "TOFA_CodArt="} << int(ChampRefuse::Site)
            << "Vous devez choisir un site";
        QTest::newRow("site chosen") << true << false << true << QStringList{"TOFA_Site=S1"} << aucun << "";
        // An empty list with no order being added leaves nothing to save. The refusal has its own
        // field and no text, and it comes before the missing date.
        QTest::newRow("empty list, no add: a beep") << false << true << false << QStringList{"TOFA_Date="}
                                                    << int(ChampRefuse::Ajout) << "";
        // The same empty list is accepted once an order is being added.
        QTest::newRow("first order of an empty list") << false << true << true << QStringList{} << aucun << "";
        // A date made of a space counts as missing, and it is reported before the article, which
        // is missing as well.
        QTest::newRow("date missing") << false << false << false << QStringList{"TOFA_Date= ", "TOFA_CodArt="}
                                      << int(ChampRefuse::Date) << "Date obligatoire";
        QTest::newRow("article missing") << false << false << true << QStringList{"TOFA_CodArt="}
                                         << int(ChampRefuse::CodArt) << "Code article obligatoire";
        // A day that does not exist is refused on the same field as a missing date, but with
        // another message.
        QTest::newRow("creation date no date") << false << false << true << QStringList{"TOFA_Date=31/02/2024"}
                                               << int(ChampRefuse::Date) << "Date incorrecte.";
        QTest::newRow("planned start 31/02") << false << false << true << QStringList{"TOFA_DebPrev=31/02/2024"}
                                             << int(ChampRefuse::DebPrev) << "Date incorrecte.";
        // A month and a year without a day do not make a date.
        QTest::newRow("materials date") << false << false << true << QStringList{"TOFA_DatDispoMat=12/2024"}
                                        << int(ChampRefuse::DatDispoMat) << "Date incorrecte.";
        QTest::newRow("planned end") << false << false << true << QStringList{"TOFA_FinPrev=x"}
                                     << int(ChampRefuse::FinPrev) << "Date incorrecte.";
        // The two planned dates are compared with each other only here, each being valid on its
        // own.
        QTest::newRow("end before start") << false << false << false
                                          << QStringList{"TOFA_DebPrev=15/03/2024", "TOFA_FinPrev=14/03/2024"}
                                          << int(ChampRefuse::FinPrev)
                                          << "La fin prévue est antérieure au début prévu.";
        // The end may equal the start; only an earlier end is refused.
        QTest::newRow("ends the day it starts") << false << false << false
                                                << QStringList{"TOFA_DebPrev=15/03/2024", "TOFA_FinPrev=15/03/2024"}
                                                << aucun << "";
        // Without a start there is nothing to compare the end with, so even an old date passes.
        QTest::newRow("end without start") << false << false << false
                                           << QStringList{"TOFA_DebPrev=", "TOFA_FinPrev=01/01/2020"} << aucun << "";
        // The planned quantity: what the stock takes for the reservations, not below 0,
        // checked before the dates that follow it on the record.
        const int qte = int(ChampRefuse::Qte);
        const QString incorrecte = QStringLiteral("Saisie incorrecte.");
        // Blank, unreadable, non-finite, negative and oversized quantities, and those with more
        // than four decimals, all get the same message. The upper bound is excluded: 1000000000 is
        // refused, while 999999999,9999 is accepted below.
        const QList<std::pair<const char *, QString>> refusees = {
            {"quantity empty", ""},
            {"quantity blank", "   "},
            {"quantity not a number", "abc"},
            {"quantity both separators", "1.234,5"},
            {"quantity nan", "nan"},
            {"quantity inf", "inf"},
            {"quantity 1e999", "1e999"},
            {"quantity 999999999999999", "999999999999999"},
            {"quantity 1e9", "1000000000"},
            {"quantity five decimals", "1,00001"},
            {"quantity negative", "-5"},
            {"quantity negative, below -1e9", "-99999999999"},
        };
        // The planned end is wrong as well: if the quantity were let through or checked later, the
        // refusal would name FinPrev instead of Qte.
        for (const auto &[nom, texte] : refusees)
            QTest::newRow(nom) << false << false << true
                               << QStringList{"TOFA_Qte=" + texte, "TOFA_FinPrev=x"} << qte << incorrecte;
        // The edges that must pass: zero, four decimals, the largest value under the bound, and a
        // point in place of the comma.
        const QList<std::pair<const char *, QString>> admises = {
            {"quantity 0", "0"},
            {"quantity four decimals", "1,0001"},
            {"quantity just below 1e9", "999999999,9999"},
            {"quantity with a point", "12.5"},
        };
        for (const auto &[nom, texte] : admises)
            QTest::newRow(nom) << false << false << false << QStringList{"TOFA_Qte=" + texte} << aucun << "";
    }
    void controle()
    {
        QFETCH(bool, multiSite);
        QFETCH(bool, listeVide);
        QFETCH(bool, creation);
        QFETCH(QStringList, champs);
        QFETCH(int, refus);
        QFETCH(QString, message);
        FicheOF o = fiche(QStringLiteral("P"));
        // Splits at the first "=": the field name before it, all the rest as its text.
        // "TOFA_Date=" therefore empties the date of the complete order.
        for (const QString &c : champs)
            o.textes.insert(c.section(u'=', 0, 0), c.section(u'=', 1));
        const std::optional<Refus> r = Controle_OF(o, {multiSite, listeVide, creation});
        // No refusal is compared as Aucun with an empty message, so accepted and refused rows
        // share the same two checks.
        QCOMPARE(int(r ? r->champ : ChampRefuse::Aucun), refus);
        QCOMPARE(r ? r->message : QString(), message);
    }

    void articleOF_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("libelle"); // empty: not an article of the stock
        QTest::newRow("as stored") << "P-1" << "P-1";
        // The code must match in case as well: p-1 does not find P-1.
        QTest::newRow("lower case") << "p-1" << "";
        QTest::newRow("quoted") << "O'BRIEN" << "O'BRIEN";
        // The whole text has to be compared as one code. Pasted into the SQL, its condition would
        // be true for any row and an article would be found.
        QTest::newRow("quote injected") << "x' OR '1'='1" << "";
        QTest::newRow("unknown") << "ZZ" << "";
        QTest::newRow("empty") << "" << "";
    }
    void articleOF()
    {
        QFETCH(QString, code);
        QFETCH(QString, libelle);
        // The fixture's label equals the code, hence the same text in both columns of the rows
        // that are found.
        f().articles({"P-1:F", "O'BRIEN:A"});
        QCOMPARE(Article_OF(shell::Bases.Base_Stock, code).value_or(QString()), libelle);
    }

    // A new order takes the number after the last one in key order, passing over one taken.
    void numeroNouveau_data()
    {
        QTest::addColumn<QStringList>("existants");
        QTest::addColumn<QString>("numero"); // empty: refused
        QTest::newRow("empty table") << QStringList{} << "000001";
        // The last number is found by key, not by order of entry: 000040 was written last, but
        // 000041 is the highest.
        QTest::newRow("highest is 41") << QStringList{"000041", "000003", "000040"} << "000042";
        // Keys are texts, so "12" sorts after "000013" and is the last. The number after it,
        // 000013, is taken, and the search goes on to 000014.
        QTest::newRow("short number last in key order, next taken") << QStringList{"000013", "12"} << "000014";
        QTest::newRow("beyond 999999") << QStringList{"999999"} << "";
    }
    void numeroNouveau()
    {
        QFETCH(QStringList, existants);
        QFETCH(QString, numero);
        f().articles({"P:F", "A:A"});
        for (const QString &n : existants)
            f().ordre(n, QStringLiteral("P"), 1.0);
        FicheOF o = fiche(QStringLiteral("P"));
        const ResultatEnregistrement r = Enregistre_OF(fixture::Bases_OF_Run(), o);
        // The result and the fiche must agree: a save that succeeds puts the number in the fiche,
        // a refused one leaves it empty.
        QCOMPARE(r.ecrit, !numero.isEmpty());
        QCOMPARE(o.numOF, numero);
        if (numero.isEmpty()) {
            QCOMPARE(r.message, QStringLiteral("Plus aucun numéro d'OF n'est libre : le numéro 999999 est atteint. "
                                               "L'OF n'a pas été enregistré."));
            // A refusal adds no order, and the existing ones stay.
            QCOMPARE(numeros(), existants);
            QCOMPARE(o.texte(QStringLiteral("TOFA_CodArt")), QStringLiteral("P")); // the entry stays
        } else {
            QVERIFY(numeros().contains(numero));
        }
    }

    // The values typed reach the table bound and converted; the order is exploded.
    void nouvelOrdreEcritEtExplose()
    {
        f().articles({"P:F", "A:A", "B:A"});
        f().liens({"P>A*2@10", "P>B*3"});
        FicheOF o = fiche(QStringLiteral("P"));
        // A quote and a semicolon in a free text must come back exactly as typed, which holds only
        // if the value is bound and not written into the statement.
        o.textes.insert(QStringLiteral("TOFA_IMPUT"), QStringLiteral("A1'; DROP TOFA"));
        o.textes.insert(QStringLiteral("TOFA_EDITE"), QStringLiteral("1"));
        const ResultatEnregistrement r = Enregistre_OF(fixture::Bases_OF_Run(), o);
        QVERIFY2(r.ecrit, qPrintable(r.message));
        QCOMPARE(o.numOF, QStringLiteral("000001"));
        // After the save the fiche stands for an existing order: saving it again would update the
        // row, not create another one.
        QVERIFY(!o.nouvelle());
        // Read back from the table, so the checks below bear on what was stored and converted, not
        // on the texts still in o.
        const std::optional<FicheOF> lue = Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000001"));
        QVERIFY(lue);
        QCOMPARE(lue->texte(QStringLiteral("TOFA_CodArt")), QStringLiteral("P"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_IMPUT")), QStringLiteral("A1'; DROP TOFA"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_Date")), QStringLiteral("01/03/2024"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_DebPrev")), QStringLiteral("15/03/2024"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_Qte")), QStringLiteral("2,5"));
        // Not filled in by this test or by fiche(): the routing index of a new order is 00.
        QCOMPARE(lue->texte(QStringLiteral("TOFA_VarGam")), QStringLiteral("00"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_EDITE")), QStringLiteral("1"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_EtatCloture")), QString());
        // The typed 2,5 is used as a number: 2.5 x 2 = 5 A and 2.5 x 3 = 7.5 B. The stock then
        // keeps 995 and 992.5 out of 1000.
        QCOMPARE(f().lignesOF(), (QStringList{"A|10|5|5|0|0", "B||7.5|7.5|0|0"}));
        QCOMPARE(f().reserves(), (QStringList{"A|5|995", "B|7.5|992.5"}));
    }

    // The explosion of a new order fails on the engine (writing a line, booking a
    // reservation): the order is not written either, nothing is kept, the entry stays for
    // another save, which writes both.
    void nouvelOrdreEtLignesEnUneUnite_data()
    {
        // Tells which database gets the trigger: the plan, where the lines are written, or the
        // stock, where the reservations are booked.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("panne");
        QTest::newRow("writing a line") << "plan"
                                        << "CREATE TRIGGER panne BEFORE INSERT ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'B' "
                                           "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TOFA_MAT.TOFA_MAT_QTE'); END";
        QTest::newRow("booking a reservation")
            << "stock"
            << "CREATE TRIGGER panne BEFORE UPDATE ON TARTI WHEN NEW.TARTI_CODART = 'B' "
               "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TARTI.TARTI_QTERES'); END";
    }
    void nouvelOrdreEtLignesEnUneUnite()
    {
        QFETCH(QString, base);
        QFETCH(QString, panne);
        f().articles({"P:F", "A:A", "B:A"});
        // A is handled before B, so its line and its reservation have gone through when the
        // trigger stops B; they must disappear together with the order.
        f().liens({"P>A*2@10", "P>B*3"});
        const QString chemin = base == "plan" ? f().family().planPath : f().stockPath();
        f().execute(chemin, panne);
        FicheOF o = fiche(QStringLiteral("P"));
        ResultatEnregistrement r = Enregistre_OF(fixture::Bases_OF_Run(), o);
        QVERIFY(!r.ecrit);
        // The failure comes back in the result; nothing is shown through the prompts, as checked
        // below.
        QVERIFY2(r.message.startsWith("L'OF n'a pas été enregistré : "), qPrintable(r.message));
        QCOMPARE(numeros(), QStringList{});
        QCOMPARE(f().lignesOF(), QStringList{});
        QCOMPARE(f().reserves(), QStringList{});
        QCOMPARE(f().prompts->texts(), QStringList{});
        // The fiche has to remain new and without number, or the next save would look for a row
        // that was never kept.
        QVERIFY(o.nouvelle());
        QCOMPARE(o.numOF, QString());
        QVERIFY(!db::Transaction::heldOnSharedBase());

        // With the cause removed, the same fiche is saved again without being filled in anew. It
        // gets 000001, so the failed attempt used up no number.
        f().execute(chemin, QStringLiteral("DROP TRIGGER panne"));
        r = Enregistre_OF(fixture::Bases_OF_Run(), o);
        QVERIFY2(r.ecrit, qPrintable(r.message));
        QCOMPARE(numeros(), QStringList{"000001"});
        QCOMPARE(f().lignesOF(), (QStringList{"A|10|5|5|0|0", "B||7.5|7.5|0|0"}));
    }

    // An article without bill: the order is written, its explosion says why it has no line.
    void nouvelOrdreSansNomenclature()
    {
        f().articles({"P:F"});
        FicheOF o = fiche(QStringLiteral("P"));
        QVERIFY(Enregistre_OF(fixture::Bases_OF_Run(), o).ecrit);
        QCOMPARE(numeros(), QStringList{"000001"});
        // The missing bill is only reported: the save has already succeeded and the order stays,
        // without lines.
        QCOMPARE(f().prompts->texts(), QStringList{"P sans décomposition!"});
    }

    // Two stations enter a new order each and save them at the same moment: both are
    // kept, under two numbers.
    void deuxPostes()
    {
        f().articles({"P:F"});
        // A second connection to the same plan database plays the other station.
        const db::Database autre = db::Database::open(f().family().planPath);
        f().ordre(QStringLiteral("000007"), QStringLiteral("P"), 1.0);
        // Both fiches are filled in before either save, and neither holds a number yet. Numbers
        // are given at the save: after 000007 the first one saved gets 000008, and the next one
        // has to see that row to get 000009.
        FicheOF ici = fiche(QStringLiteral("P"));
        FicheOF labas = fiche(QStringLiteral("P"));
        labas.textes.insert(QStringLiteral("TOFA_IMPUT"), QStringLiteral("LABAS"));
        // The other station differs only by its plan connection; the rest of the run is shared.
        const orders::Bases_OF run = fixture::Bases_OF_Run();
        QVERIFY(Enregistre_OF({autre, run.stock, run.achat, run.contexte, run.ouvertureStock, run.parametres}, labas)
                    .ecrit);
        QVERIFY(Enregistre_OF(fixture::Bases_OF_Run(), ici).ecrit);
        QCOMPARE(labas.numOF, QStringLiteral("000008"));
        QCOMPARE(ici.numOF, QStringLiteral("000009"));
        QCOMPARE(numeros(), (QStringList{"000007", "000008", "000009"}));
    }

    void ordreExistantEcrit()
    {
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        std::optional<FicheOF> o = Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000001"));
        QVERIFY(o);
        // Typed with a point and a short date, read back in the usual form: "12.5" as "12,5" and
        // "2/4/24" as "02/04/2024".
        o->textes.insert(QStringLiteral("TOFA_Qte"), QStringLiteral("12.5"));
        o->textes.insert(QStringLiteral("TOFA_FinPrev"), QStringLiteral("2/4/24"));
        // This save changes the row, so it must also renew the version o is compared with;
        // otherwise the second save below would be refused as another station's change.
        QVERIFY(Enregistre_OF(fixture::Bases_OF_Run(), *o).ecrit);
        const std::optional<FicheOF> lue = Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000001"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_Qte")), QStringLiteral("12,5"));
        QCOMPARE(lue->texte(QStringLiteral("TOFA_FinPrev")), QStringLiteral("02/04/2024"));
        QCOMPARE(f().lignesOF(), QStringList{}); // an existing order is not exploded again
        // Saved again from what it now holds: no change elsewhere, written.
        QVERIFY(Enregistre_OF(fixture::Bases_OF_Run(), *o).ecrit);
    }

    // Another station changed (or removed) the order since it was read: nothing is written
    // over its save, and the entry stays.
    void ordreChangeAilleurs_data()
    {
        QTest::addColumn<QString>("ailleurs");
        QTest::newRow("changed") << "UPDATE TOFA SET TOFA_IMPUT = 'AILLEURS'";
        // A closing counts as a change like any other, even though the user did not touch that
        // field.
        QTest::newRow("closed") << "UPDATE TOFA SET TOFA_EtatCloture = 'T'";
        QTest::newRow("deleted") << "DELETE FROM TOFA";
    }
    void ordreChangeAilleurs()
    {
        QFETCH(QString, ailleurs);
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        std::optional<FicheOF> o = Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000001"));
        // Runs between the reading and the save, over a separate connection, so the fiche knows
        // nothing of it.
        db::Database::open(f().family().planPath).execute(ailleurs);
        // Taken after the other station's change: it is that state, not the one first read, that
        // the refused save must leave untouched.
        const QStringList avant = ordres();
        o->textes.insert(QStringLiteral("TOFA_IMPUT"), QStringLiteral("ICI"));
        const ResultatEnregistrement r = Enregistre_OF(fixture::Bases_OF_Run(), *o);
        QVERIFY(!r.ecrit);
        QCOMPARE(r.message, QStringLiteral("L'OF 000001 a été modifié ou supprimé par un autre poste depuis que vous "
                                           "l'avez lu : vos modifications n'ont pas été enregistrées. Annulez pour le "
                                           "relire."));
        // The typed text is still in the fiche after the refusal, so the user can see what was not
        // saved.
        QCOMPARE(o->texte(QStringLiteral("TOFA_IMPUT")), QStringLiteral("ICI"));
        QCOMPARE(ordres(), avant);
    }

    // The printed mark: the fiche takes the row's new version only when the row was still
    // the one it was read from, so that a save afterwards is refused only for another
    // station's change; a removed order refuses the mark.
    void marqueEdite_data()
    {
        QTest::addColumn<QString>("ailleurs"); // run by another station after the reading
        // Whether a save of the same fiche is accepted after the mark.
        QTest::addColumn<bool>("sauvable");
        QTest::newRow("unchanged") << "" << true;
        QTest::newRow("changed elsewhere") << "UPDATE TOFA SET TOFA_IMPUT = 'AILLEURS'" << false;
    }
    void marqueEdite()
    {
        QFETCH(QString, ailleurs);
        QFETCH(bool, sauvable);
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_Date = '2024-03-01'"));
        std::optional<FicheOF> o = Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000001"));
        if (!ailleurs.isEmpty())
            db::Database::open(f().family().planPath).execute(ailleurs);
        // The mark is written in both rows of the table, even over another station's change, since
        // it touches one field and not the rest of the entry.
        Marque_OF_Edite(shell::Bases.Base_Plan, *o);
        QCOMPARE(o->texte(QStringLiteral("TOFA_EDITE")), QStringLiteral("1"));
        QCOMPARE(Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000001"))->texte(QStringLiteral("TOFA_EDITE")),
                 QStringLiteral("1"));
        // Unchanged elsewhere, the fiche follows the version made by the mark and can be saved.
        // Changed elsewhere, it keeps its old version, so the save is refused and the other
        // station's text is not overwritten.
        QCOMPARE(Enregistre_OF(fixture::Bases_OF_Run(), *o).ecrit, sauvable);

        // The row is gone while the fiche still stands for it: the mark must raise an error, not
        // pass silently over zero rows.
        shell::Bases.Base_Plan.execute(QStringLiteral("DELETE FROM TOFA"));
        try {
            Marque_OF_Edite(shell::Bases.Base_Plan, *o);
            // Reached only if no error was raised; without it the test would pass in that case.
            QFAIL("no error");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), db::err::NoCurrentRecord);
        }
    }

    // The list shows the highest number first; an unknown number reads as none.
    void listeEtLecture()
    {
        f().articles({"P:F"});
        // Written out of order, so the descending list can come only from the query itself.
        for (const char *n : {"000002", "000010", "000001"})
            f().ordre(QString::fromLatin1(n), QStringLiteral("P"), 1.0);
        QStringList liste;
        db::Query q = shell::Bases.Base_Plan.query(Requete_Liste);
        while (q.next())
            liste << q.value(QStringLiteral("TOFA_NumOF")).toString();
        QCOMPARE(liste, (QStringList{"000010", "000002", "000001"}));
        // Both readers answer an unknown number with an empty optional, not with an error.
        QVERIFY(!Lit_OF(shell::Bases.Base_Plan, QStringLiteral("000003")));
        QVERIFY(!Lit_Ordre_Cloture(shell::Bases.Base_Plan, QStringLiteral("000003")));
    }

    // The closing's fields and the issue mark are written and read back; the orders closed
    // in full leave the candidates; a removed order refuses the closing's write.
    void clotureEtMarque()
    {
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 4.0);
        f().ordre(QStringLiteral("000002"), QStringLiteral("P"), 2.0);
        const db::Database &plan = shell::Bases.Base_Plan;
        // The third argument is what the closing had read of the order, given by lu() further
        // down; here it carries the ordered 4.0. With 1.5 made out of 4, the order is closed in
        // part, state P.
        Ecrit_Cloture_Ordre(plan, QStringLiteral("000001"), {{}, 4.0, 0}, 1.5, QDate(2024, 6, 10), QStringLiteral("P"));
        // Made in full, 2 out of 2, with state T: this is the order that must leave the
        // candidates.
        Ecrit_Cloture_Ordre(plan, QStringLiteral("000002"), {{}, 2.0, 0}, 2.0, QDate(2024, 6, 11), QStringLiteral("T"));
        Marque_Pre_Destockage(plan, QStringLiteral("000001"));
        const std::optional<Ordre_Cloture> o = Lit_Ordre_Cloture(plan, QStringLiteral("000001"));
        QVERIFY(o);
        QCOMPARE(o->codArt, QStringLiteral("P"));
        QCOMPARE(o->qte, 4.0);
        QCOMPARE(o->qteReel, 1.5);
        QCOMPARE(o->cloture, QDate(2024, 6, 10));
        QCOMPARE(o->etat, QStringLiteral("P"));
        QVERIFY(o->preDestocke);
        // The issue mark was set on 000001 only and must not reach the other order.
        QVERIFY(!Lit_Ordre_Cloture(plan, QStringLiteral("000002"))->preDestocke);
        // A closing date is not enough to leave the list: 000001 has one, but its state P keeps it
        // there.
        QCOMPARE(OF_Non_Clotures(plan), QStringList{"000001"});
        plan.execute(QStringLiteral("DELETE FROM TOFA WHERE TOFA_NumOF = '000001'"));
        try {
            // lu() returns the values as they were before the deletion. The write finds no row
            // that matches them and raises RecordChanged, whereas the printed mark on a removed
            // order raises NoCurrentRecord.
            Ecrit_Cloture_Ordre(plan, QStringLiteral("000001"), o->lu(), 2.0, QDate(2024, 6, 12), QStringLiteral("T"));
            QFAIL("no error");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), db::err::RecordChanged);
        }
    }
};

// No display is needed here either: the tests check results, stored rows and the messages
// collected by the fixture.
QTEST_GUILESS_MAIN(tst_ordre)
#include "tst_ordre.moc"
