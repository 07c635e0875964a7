// The stock exit without lots nor places: the checks and their messages in order, the
// exit cost and price, the free quantity, the buffer, the return price, the inventory
// date; nothing written by a refusal.

#include "support/articlelaisse.h"
#include "support/saisiesstock.h"
#include "support/stocksession.h"
#include "stock/appel_stock.h"
#include "stock/reservation.h"
#include "stock/sortie.h"

#include <QTest>

using namespace stock;
using fixture::Champs;
using num::Fixed4;

Q_DECLARE_METATYPE(db::Value)

namespace {

const QString Insuffisant = QStringLiteral("Quantité insuffisante pour l'article P");
const QString Negatif = QStringLiteral("Stock physique negatif non autorisé pour l'article P");

} // namespace

class tst_sortie : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

    Bloc_Stock &bloc(double qte, const QString &code = "P")
    {
        return m_family->bloc(code, qte, "OF7-10", "AFF1");
    }
    QStringList mouvements() const { return m_family->mouvementsDuBloc(); }
    void sortieAnterieure(const QString &imp2, double qte, double pu, const QDate &date) const
    {
        m_family->insert(m_family->stockPath(), "TMVTS",
                         Champs{{"TMVTS_CODART", "P"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", qte}, {"TMVTS_PU", pu},
                                {"TMVTS_IMP1", "OF7-10"}, {"TMVTS_IMP2", imp2}, {"TMVTS_DATE", date}, {"TMVTS_LOT", 0}});
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    // A quantity beyond the stock's range, an issue or a return, or a date that is no
    // date: refused with its message before anything is read, nothing written.
    void typedValues_data()
    {
        fixture::saisiesStock_data();
    }
    void typedValues()
    {
        QFETCH(double, qte);
        QVERIFY(m_family->ouvre());
        m_family->article("P", 20, 0, 2.0, {{"TARTI_stkneg", true}, {"TARTI_STKTAMP", 0.0}});
        fixture::saisieStock(*m_family, bloc(qte), [this](Bloc_Stock &p) { return ST_OUTO(m_family->contexte(), p); });
    }

    void exit_data()
    {
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<double>("pmp");
        QTest::addColumn<db::Value>("coefFRG");
        QTest::addColumn<db::Value>("stkneg");
        QTest::addColumn<double>("tampon");
        QTest::addColumn<double>("qte");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("prix");        // empty: refused
        QTest::addColumn<double>("libreApres");
        QTest::addColumn<double>("tamponApres");
        const db::Value null, non(false), oui(true), dix(10.0);
        const QStringList aucun;
        QTest::newRow("cost 1.2346 + 10 %") << 3 << 20.0 << 0.0 << 1.2346 << dix << null << 0.0 << 1.0 << aucun << "1.3581" << 19.0 << 0.0;
        QTest::newRow("Null rate reads as 0") << 3 << 20.0 << 0.0 << 2.0 << null << null << 0.0 << 1.0 << aucun << "2" << 19.0 << 0.0;
        QTest::newRow("negative allowed") << 3 << 2.0 << 0.0 << 2.0 << null << oui << 0.0 << 5.0 << aucun << "2" << -3.0 << 0.0;
        QTest::newRow("Null flag allows") << 3 << 2.0 << 0.0 << 2.0 << null << null << 0.0 << 5.0 << aucun << "2" << -3.0 << 0.0;
        QTest::newRow("negative refused") << 3 << 2.0 << 0.0 << 2.0 << null << non << 0.0 << 5.0
                                          << QStringList{Insuffisant, Negatif} << "" << 2.0 << 0.0;
        QTest::newRow("reserved counts in the stock") << 3 << 2.0 << 3.0 << 2.0 << null << non << 0.0 << 5.0 << aucun << "2" << -3.0 << 0.0;
        QTest::newRow("9.9996 less 10 rounds to 0") << 3 << 9.9996 << 0.0 << 2.0 << null << non << 0.0 << 10.0
                                                   << QStringList{Insuffisant} << "2" << 0.0 << 0.0;
        QTest::newRow("return that stays negative") << 3 << -5.0 << 0.0 << 2.0 << null << non << 4.0 << -2.0
                                                   << QStringList{Insuffisant, Negatif} << "" << -5.0 << 4.0;
        QTest::newRow("0 decimals: 7.5 gives 8") << 0 << 10.0 << 0.0 << 2.0 << null << null << 0.0 << 2.5 << aucun << "2" << 8.0 << 0.0;
        QTest::newRow("buffer 3, issue 5") << 3 << 20.0 << 0.0 << 2.0 << null << null << 3.0 << 5.0 << aucun << "2" << 15.0 << 0.0;
        QTest::newRow("buffer 10, issue 4") << 3 << 20.0 << 0.0 << 2.0 << null << null << 10.0 << 4.0 << aucun << "2" << 16.0 << 6.0;
        QTest::newRow("a return leaves the buffer") << 3 << 20.0 << 0.0 << 2.0 << null << null << 3.0 << -2.0 << aucun << "2" << 22.0 << 3.0;
    }
    void exit()
    {
        QFETCH(int, nbrDec);
        QFETCH(double, libre);
        QFETCH(double, reserve);
        QFETCH(double, pmp);
        QFETCH(db::Value, coefFRG);
        QFETCH(db::Value, stkneg);
        QFETCH(double, tampon);
        QFETCH(double, qte);
        QFETCH(QString, prix);
        QFETCH(double, libreApres);
        QFETCH(double, tamponApres);
        QVERIFY(m_family->ouvre(nbrDec));
        m_family->article("P", libre, reserve, pmp,
                          {{"TARTI_CoefFRG", coefFRG}, {"TARTI_stkneg", stkneg}, {"TARTI_STKTAMP", tampon}});
        const QStringList avant = m_family->toutLeStock();
        Bloc_Stock &p = bloc(qte);
        const bool booked = ST_OUTO(m_family->contexte(), p);
        QTEST(m_family->prompts->texts(), "messages");
        QCOMPARE(booked, !prix.isEmpty());
        if (!booked) {
            QCOMPARE(m_family->toutLeStock(), avant);
            return;
        }
        QCOMPARE(p.PU.toString(), prix);
        QCOMPARE(p.QteDisp, libreApres);
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP, TARTI_QTERES, TARTI_STKTAMP, TARTI_DatDernInv FROM TARTI"),
                 QStringList{db::Value(libreApres).toString() + '|' + db::Value(reserve).toString() + '|'
                             + db::Value(tamponApres).toString() + "|-"});
        // One movement: the price to four decimals, the exit's site and store key, lot 0.
        QCOMPARE(mouvements(), QStringList{"S|0|" + db::Value(qte).toString() + '|' + prix + "|OF7-10|AFF1|S1|A  2  "});
    }

    // A return is priced as the latest issue of the same two references, else at cost.
    void returnPrice_data()
    {
        QTest::addColumn<bool>("issues");
        QTest::addColumn<QString>("prix");
        QTest::newRow("latest issue of both references") << true << "3.5";
        QTest::newRow("no issue: the exit cost") << false << "2.2";
    }
    void returnPrice()
    {
        QFETCH(bool, issues);
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2.0, {{"TARTI_CoefFRG", 10.0}, {"TARTI_STKTAMP", 0.0}});
        if (issues) {
            sortieAnterieure("AFF1", 2, 3.2, QDate(2024, 5, 1));
            sortieAnterieure("AFF1", 2, 3.5, QDate(2024, 5, 20));
            sortieAnterieure("AFF1", -1, 9.0, QDate(2024, 5, 25)); // a return
            sortieAnterieure("AFF2", 2, 4.0, QDate(2024, 5, 30)); // another imputation
        }
        Bloc_Stock &p = bloc(-2);
        QVERIFY(ST_OUTO(m_family->contexte(), p));
        QTEST(p.PU.toString(), "prix");
        QCOMPARE(mouvements().value(0).section('|', 3, 3), p.PU.toString());
    }

    void inventoryDate()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2.0, {{"TARTI_STKTAMP", 0.0}});
        Bloc_Stock &p = bloc(1);
        p.Inventaire = true;
        QVERIFY(ST_OUTO(m_family->contexte(), p));
        QCOMPARE(m_family->lignes("SELECT TARTI_DatDernInv FROM TARTI"), QStringList{"2024-06-10"});
    }

    // Refusals before anything is asked or written, with their messages (none for an
    // unknown article).
    void badInput_data()
    {
        QTest::addColumn<bool>("lots");
        QTest::addColumn<int>("sites");
        QTest::addColumn<bool>("sansCurseur");
        QTest::addColumn<bool>("articleLots");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("unknown article") << false << 0 << false << false << "X" << "S1" << QStringList();
        QTest::newRow("lots without cursor") << true << 0 << true << false << "P" << "S1"
                                             << QStringList{"La gestion par lots doit être initialisée !"};
        QTest::newRow("lot article without lot") << true << 0 << false << true << "P" << "S1"
                                                 << QStringList{"Aucun lot trouvé pour l'article P !, déstockage impossible"};
        QTest::newRow("several sites, no site") << false << 2 << false << false << "P" << ""
                                                << QStringList{"En multiSites, le site de sortie est obligatoire"};
    }
    void badInput()
    {
        QFETCH(bool, lots);
        QFETCH(int, sites);
        QFETCH(bool, sansCurseur);
        QFETCH(bool, articleLots);
        QFETCH(QString, code);
        QFETCH(QString, site);
        QVERIFY(m_family->ouvre(3, lots, false, sites));
        m_family->article("P", 10, 0, 2.0, {{"TARTI_GESTLOTS", articleLots}, {"TARTI_STKTAMP", 0.0}});
        m_family->lot("Q", 1, 5); // another article's lot
        const QStringList avant = m_family->toutLeStock();
        Bloc_Stock &p = bloc(1, code);
        p.Site = site;
        if (sansCurseur)
            p.Rs_Lots = db::TableCursor();
        p.PU = Fixed4::fromDouble(7);
        p.QteDisp = 7;
        QVERIFY(!ST_OUTO(m_family->contexte(), p));
        QTEST(m_family->prompts->texts(), "messages");
        QCOMPARE(m_family->toutLeStock(), avant);
        // Ended before the article was edited: the record keeps the caller's values.
        QCOMPARE(p.PU, Fixed4::fromDouble(7));
        QCOMPARE(p.QteDisp, 7.0);
    }

    // Inside a caller's unit of work no box is shown: the warning of an exit booked there
    // waits for the caller, who shows it once the unit has ended.
    void warningInsideAUnitWaitsForTheCaller()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 9.9996, 0, 2.0, {{"TARTI_stkneg", false}, {"TARTI_STKTAMP", 0.0}});
        {
            db::Transaction unite(shell::Bases.Base_Stock);
            QVERIFY(ST_OUTO(m_family->contexte(), bloc(10)));
            unite.commit();
        }
        QVERIFY(m_family->prompts->texts().isEmpty());
        QCOMPARE(Avis_Unite(), QStringList{Insuffisant});
        QVERIFY(Avis_Unite().isEmpty());
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"), QStringList{"0"});
    }

    // The article row a caller says it left current is taken only when the cursor is on
    // the exit's article and a transaction still holds what was read; else it is read
    // again. Here the row read says the exit may go, the article's own row refuses it.
    void articleLeftByTheCaller_data() { fixture::articleLaisse_data(); }
    void articleLeftByTheCaller()
    {
        QFETCH(bool, ailleurs);
        QFETCH(bool, dansUnite);
        QVERIFY(m_family->ouvre());
        m_family->article("P", ailleurs ? 5 : 30, 0, 2.0, {{"TARTI_stkneg", false}, {"TARTI_STKTAMP", 0.0}});
        m_family->article("Q", 30, 0, 2.0, {{"TARTI_stkneg", false}, {"TARTI_STKTAMP", 0.0}});
        Bloc_Stock &p = bloc(8);
        if (ailleurs)
            p.Rs_Articles.seek(QStringLiteral("="), {QStringLiteral("Q")});
        else
            m_family->execute(m_family->stockPath(), "UPDATE TARTI SET TARTI_QTEDISP = 5 WHERE TARTI_CODART = 'P'");
        const QStringList avant = m_family->toutLeStock();
        p.ArticleLu = true;
        QStringList textes;
        if (dansUnite) {
            db::Transaction unite(shell::Bases.Base_Stock);
            try {
                ST_OUTO(m_family->contexte(), p);
            } catch (const Echec_Stock &e) {
                textes = e.description().split(QStringLiteral("\r\n"));
            }
        } else {
            QVERIFY(!ST_OUTO(m_family->contexte(), p));
            textes = m_family->prompts->texts();
        }
        QCOMPARE(textes, (QStringList{Insuffisant, Negatif}));
        QCOMPARE(m_family->toutLeStock(), avant);
        QVERIFY(!p.ArticleLu);
    }

    // An exit with its line's reservation written on the article once leaves what the exit
    // then the reservation leave, from the row as it stands when the exit writes, even when
    // another station changed it after the caller read it. On an article whose reserved
    // quantity is Null, or when the exit is refused, the reservation is not made with it.
    void exitWithReservation_data()
    {
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<double>("qte");
        QTest::addColumn<double>("quantite"); // the reservation
        QTest::addColumn<QString>("ailleurs"); // another station's change after the caller's read
        QTest::addColumn<bool>("faite");
        QTest::addColumn<QString>("apres");    // free|reserved of the article after
        QTest::newRow("reserve after the issue") << 3 << 20.0 << 4.0 << 5.0 << 2.0 << "" << true << "13|6";
        QTest::newRow("release beyond the reserved") << 3 << 20.0 << 4.0 << 5.0 << -6.0 << "" << true << "19|0";
        QTest::newRow("negative reserved put back to 0") << 3 << 20.0 << -2.0 << 5.0 << 0.0 << "" << true << "13|0";
        QTest::newRow("rounded to the stock's decimals") << 0 << 10.0 << 0.0 << 2.5 << 1.5 << "" << true << "6|2";
        QTest::newRow("a return, then the reservation") << 3 << 20.0 << 4.0 << -3.0 << 3.0 << "" << true << "20|7";
        QTest::newRow("changed by another station")
            << 3 << 20.0 << 4.0 << 5.0 << 2.0 << "UPDATE TARTI SET TARTI_QTEDISP = 30, TARTI_QTERES = 1" << true
            << "23|3";
        QTest::newRow("Null reserved: not made with the exit")
            << 3 << 20.0 << 4.0 << 5.0 << 2.0 << "UPDATE TARTI SET TARTI_QTERES = NULL" << false << "15|-";
        QTest::newRow("exit refused: nothing made")
            << 3 << 2.0 << 0.0 << 5.0 << 2.0 << "UPDATE TARTI SET TARTI_stkneg = 0" << false << "2|0";
    }
    void exitWithReservation()
    {
        QFETCH(int, nbrDec);
        QFETCH(double, libre);
        QFETCH(double, reserve);
        QFETCH(double, qte);
        QFETCH(double, quantite);
        QFETCH(QString, ailleurs);
        QVERIFY(m_family->ouvre(nbrDec));
        m_family->article("P", libre, reserve, 2.0, {{"TARTI_STKTAMP", 0.0}});
        m_family->article("Q", libre, reserve, 2.0, {{"TARTI_STKTAMP", 0.0}});
        Bloc_Stock &p = bloc(qte);
        p.Rs_Articles.seek(QStringLiteral("="), {QStringLiteral("P")});
        p.ArticleLu = true;
        if (!ailleurs.isEmpty())
            m_family->execute(m_family->stockPath(), ailleurs);
        Reservation_Jointe r{quantite};
        const bool fait = ST_OUTO_Reserve(m_family->contexte(), p, nullptr, r);
        QTEST(r.faite, "faite");
        QCOMPARE(fait, r.faite || ailleurs.contains("NULL"));
        const QString champs = "SELECT TARTI_QTEDISP, TARTI_QTERES, TARTI_STKTAMP FROM TARTI WHERE TARTI_CODART = ?";
        QTEST(m_family->lignes(champs, {"P"}).value(0).section('|', 0, 1), "apres");
        if (!r.faite)
            return;
        // The same as the exit, then the reservation, on the twin article.
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(qte, "Q")));
        db::Value q(quantite);
        double l = 0, res = 0;
        QVERIFY(ST_res0(m_family->contexte(), "Q", q, l, res));
        QCOMPARE(m_family->lignes(champs, {"P"}), m_family->lignes(champs, {"Q"}));
    }

    void zeroBooksNothing()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2.0, {{"TARTI_STKTAMP", 0.0}});
        const QStringList avant = m_family->toutLeStock();
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(0)));
        QCOMPARE(m_family->toutLeStock(), avant);
        QVERIFY(m_family->prompts->texts().isEmpty());
    }

    // A numeric field left empty that the exit reads: the handler's message, nothing written.
    void emptyBufferIsAnError()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2.0);
        const QStringList avant = m_family->toutLeStock();
        QVERIFY(!ST_OUTO(m_family->contexte(), bloc(1)));
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("ST_OUTO, Err. 94 "), qPrintable(texts[0]));
        QCOMPARE(m_family->toutLeStock(), avant);
    }
};

QTEST_GUILESS_MAIN(tst_sortie)
#include "tst_sortie.moc"
