// The job-line import: which lines come in, the checks against the jobs and the calendar,
// the netting against stock and open orders, the priorities, and the whole import kept or
// undone as one.

#include "importfixture.h"
#include "requirements/import_afs.h"

#include <QTest>

using namespace requirements;
using scheduling::Ligne_Plan;

namespace {

using Quantites = QHash<QString, double>; // by article

// A line "ARTICLE JOB day quantity", due that day of June 2026.
Ligne_Plan ligne(const QString &description, qint64 compteur)
{
    // The description must have its four parts, separated by single spaces: they are read by
    // position without a check.
    const QStringList p = description.split(u' ');
    Ligne_Plan l;
    l.compteur = compteur;
    l.codArt = p[0];
    l.numaff = p[1];
    l.datLivr = QDate(2026, 6, p[2].toInt());
    l.qte = p[3].toDouble();
    // A STOCK line carries the replenishment priority, which the netting case shows as 999. A job
    // line starts at 0 and receives its number from the netting.
    l.prior = p[1] == QLatin1String("STOCK") ? scheduling::Priorite_Reappro : 0;
    return l;
}

// "quantity/priority" for each line, in the order given.
QStringList resultats(const QList<Ligne_Plan> &plan, const QList<Ligne_Plan> &nettes)
{
    // Lines are paired by compteur, not by position. One that nettes does not hold is shown with
    // its plan values, so the expected lists cover the lines that the netting leaves alone as
    // well.
    QStringList r;
    for (const Ligne_Plan &l : plan) {
        Ligne_Plan vue = l;
        for (const Ligne_Plan &n : nettes)
            if (n.compteur == l.compteur)
                vue = n;
        r << QStringLiteral("%1/%2").arg(vue.qte).arg(vue.prior);
    }
    return r;
}

} // namespace

// The sub-type filter, the netting and the calendar report are tested on plain values. The other
// tests run Import_AFS on the fixture's plan, common and stock databases, then look at its
// messages and at what remains in TPLA and TCAL.
class tst_import_afs : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ImportFamily> m_f;

    // Gives each line as "article job/line quantity pPriority origin product". Sorting by priority
    // makes the list show the numbering as well as the content.
    QStringList plan() const
    {
        QStringList r;
        db::Query q = m_f->plan.query("SELECT TPLA_CodArt, TPLA_Numaff, TPLA_AffNumlig, TPLA_Qte, TPLA_PRIOR, "
                                      "TPLA_ORIG, TPLA_IDPROD FROM TPLA ORDER BY TPLA_PRIOR");
        while (q.next())
            r << QStringLiteral("%1 %2/%3 %4 p%5 %6 %7")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
        return r;
    }

private slots:
    void init()
    {
        // The calendar made here runs from 01/06/2026 to 31/07/2026. The tests below choose due
        // dates before, inside or after these bounds.
        m_f = std::make_unique<fixture::ImportFamily>();
        m_f->calendrier();
    }
    void cleanup() { m_f.reset(); }

    void sousTypes_data()
    {
        QTest::addColumn<QString>("sousType");
        QTest::addColumn<bool>("planifie");
        QTest::newRow("fabriqué") << "FAB" << true;
        // An empty sub-type is not planned either, and the comparison ignores case: stt is refused
        // like STT.
        QTest::newRow("vide") << "" << false;
        QTest::newRow("FOR") << "FOR" << false;
        QTest::newRow("KIT") << "KIT" << false;
        QTest::newRow("sous-traité") << "STT" << false;
        QTest::newRow("casse") << "stt" << false;
    }
    void sousTypes()
    {
        QFETCH(QString, sousType);
        QTEST(Sous_Type_Planifie(sousType), "planifie");
    }

    // Lines "ARTICLE JOB day quantity"; free stock and open-order remainders by article.
    void netting_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<Quantites>("stock");
        QTest::addColumn<Quantites>("ordres");
        QTest::addColumn<QStringList>("attendu"); // quantity/priority of each line
        QTest::addColumn<QString>("disponible");  // what is left, "ARTICLE=qte" in code order

        // The two needs make 15. The stock figure already has the needs taken off, so the netting
        // adds them back: available = stock + open orders + needs. With a stock of 12 that is 27;
        // both lines fall to 0 and 12 are left.
        const QStringList deux = {"A A0001 5 10", "A A0001 9 5"};
        QTest::newRow("couvertes par le stock") << deux << Quantites{{"A", 12}}
                                                << Quantites{} << QStringList{"0/1", "0/2"} << "A=12";
        // -8 + 15 leaves 7 available. The earlier line takes them all, 10 - 7 = 3, and the later
        // one keeps its 5.
        QTest::newRow("stock négatif") << deux << Quantites{{"A", -8}} << Quantites{}
                                       << QStringList{"3/1", "5/2"} << "A=0";
        // -15 + 15 gives exactly 0, so there is nothing to take off and both lines keep their
        // quantities.
        QTest::newRow("disponible nul") << deux << Quantites{{"A", -15}} << Quantites{}
                                        << QStringList{"10/1", "5/2"} << "A=0";
        // -40 + 15 gives -25. A negative availability does not increase the needs; it is handed
        // back as it is.
        QTest::newRow("disponible négatif") << deux << Quantites{{"A", -40}} << Quantites{}
                                            << QStringList{"10/1", "5/2"} << "A=-25";
        // -30 + 18 + 15 leaves 3, so the first line goes from 10 to 7.
        QTest::newRow("ordres ouverts") << deux << Quantites{{"A", -30}} << Quantites{{"A", 18}}
                                        << QStringList{"7/1", "5/2"} << "A=0";
        // Priorities follow the article code before the date: A is due on the 20th yet gets 1,
        // ahead of B, due on the 1st. The numbers run on from one article to the next instead of
        // starting again. Each article has -8 + 4 = -4 available, so no quantity changes.
        QTest::newRow("priorités par article") << QStringList{"B A0001 1 4", "A A0002 20 4", "C A0003 2 4"}
                                               << Quantites{{"A", -8}, {"B", -8}, {"C", -8}}
                                               << Quantites{} << QStringList{"4/2", "4/1", "4/3"}
                                               << "A=-4 B=-4 C=-4";
        // Within an article the date decides first, so C0001, due on the 3rd, gets 1. The two
        // lines of the 9th are then ordered by job, A0002 before B0001. -3 + 3 gives 0 available,
        // and the quantities stay.
        QTest::newRow("date puis affaire") << QStringList{"A B0001 9 1", "A A0002 9 1", "A C0001 3 1"}
                                           << Quantites{{"A", -3}} << Quantites{}
                                           << QStringList{"1/3", "1/2", "1/1"} << "A=0";
        // The 20 of the stock line are added back with the 10 of the job: -25 + 30 = 5. Those 5
        // all go to the job line, 10 - 5 = 5, although the stock line is due a day earlier. The
        // stock line keeps its quantity and its priority.
        QTest::newRow("ligne de stock comptée, non nettée")
            << QStringList{"A STOCK 1 20", "A A0001 2 10"} << Quantites{{"A", -25}}
            << Quantites{} << QStringList{"20/999", "5/1"} << "A=0";
    }
    void netting()
    {
        QFETCH(QStringList, lignes);
        QFETCH(Quantites, stock);
        QFETCH(Quantites, ordres);
        QList<Ligne_Plan> plan;
        for (const QString &d : lignes)
            plan << ligne(d, plan.size() + 1);
        // QHash::value gives 0 for an article that is not listed, so a case can leave out a stock
        // or an order. The stock is always a known number here; an unknown article is tested in
        // nettingArticleDisparu().
        const Sources_Dispo sources{[&](const QString &a) -> std::optional<double> { return stock.value(a); },
                                    [&](const QString &a, const QString &) { return ordres.value(a); }};
        const Resultat_Netting r = Nette_Besoins(plan, sources);
        QVERIFY(!r.articleInconnu);
        QTEST(resultats(plan, r.lignes), "attendu");
        QStringList disponible;
        for (const scheduling::Disponibilite &d : r.disponibilites) {
            QVERIFY(d.init);
            disponible << QStringLiteral("%1=%2").arg(d.codArt).arg(d.qte);
        }
        QTEST(disponible.join(u' '), "disponible");
    }

    void nettingArticleDisparu()
    {
        // An empty optional for the stock means that the article does not exist, which is
        // different from a stock of 0. The result then carries its code, and a caller must look at
        // articleInconnu before using the lines.
        const QList<Ligne_Plan> plan = {ligne("A A0001 1 3", 1), ligne("Z A0001 1 3", 2)};
        const Sources_Dispo sources{[](const QString &a) -> std::optional<double> {
                                        return a == "Z" ? std::nullopt : std::optional<double>(0);
                                    },
                                    [](const QString &, const QString &) { return 0.0; }};
        QCOMPARE(Nette_Besoins(plan, sources).articleInconnu, std::optional<QString>("Z"));
    }

    void rapportCalendrier()
    {
        // The first two dates are the calendar's bounds, quoted in the heading. The jobs follow in
        // the order given, each with its due date.
        QCOMPARE(Rapport_Calendrier(QDate(2026, 6, 1), QDate(2026, 7, 31),
                                    {{"A0001", QDate(2026, 5, 4)}, {"B0002", QDate(2026, 5, 29)}}),
                 QStringLiteral("Date de livraison affaire inférieure à la borne mini du calendrier (01/06/2026 au "
                                "31/07/2026)\n\n << A0001 à livrer le 04/05/2026\n << B0002 à livrer le 29/05/2026\n\n"
                                "Ces affaires ne peuvent être traitées et ont été ignorées ...\n"));
    }

    // Which job lines come in: open ones of planned manufactured articles, of a known job.
    void filtres()
    {
        m_f->article("A", "FAB", -100); // nothing covers the lines: they keep their quantities
        // The sub-type is a planned one, but the type A is enough to keep this article's line out.
        m_f->article("ACH", "FAB", 0, {{"TARTI_TYPE", "A"}});
        m_f->article("FOR", "FOR", 0);
        m_f->article("KIT", "KIT", 0);
        m_f->article("STT", "STT", 0);
        m_f->article("VIDE", "", 0);
        for (const QString &a : QStringList{"A0001", "B0001"})
            m_f->affaire(a);
        const QDate j(2026, 6, 10);
        m_f->ligneAffaire("A0001", 1, "A", 4, j);
        // Each of the two optional flags closes a line to the import: the quantities 5 and 6 must
        // not appear in the plan.
        m_f->ligneAffaire("A0001", 2, "A", 5, j, true);
        m_f->ligneAffaire("A0001", 3, "A", 6, j, false, true);
        int n = 3;
        // INCONNU has no article row at all. The line numbers go on from 4, so these lines do not
        // clash with the three above.
        for (const QString &a : QStringList{"ACH", "FOR", "KIT", "STT", "VIDE", "INCONNU"})
            m_f->ligneAffaire("A0001", ++n, a, 1, j);
        m_f->ligneAffaire("B0001", 1, "A", 7, j.addDays(1));
        m_f->ligneAffaire("C0001", 1, "A", 8, j); // no job header
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock);
        QVERIFY(r.ecrit);
        // Lines removed by these filters, and the one whose job has no header, are dropped without
        // a message. This differs from lines due before the calendar, which are listed in a
        // warning.
        QCOMPARE(r.messages, QList<Message_Import>{});
        QCOMPARE(plan(), (QStringList{"A A0001/1 4 p1 I CDE-A0001", "A B0001/1 7 p2 I CDE-B0001"}));
    }

    // Stock and the open orders of the line's index count, orders closed in full never.
    void ordresOuverts_data()
    {
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("varNom");
        QTest::addColumn<double>("qte");
        QTest::newRow("ouvert") << "" << "00" << 2.0; // 10 - 10 + (12 - 4) available
        QTest::newRow("soldé en partie") << "P" << "00" << 2.0;
        QTest::newRow("soldé") << "T" << "00" << 10.0;
        QTest::newRow("autre index") << "" << "01" << 10.0;
    }
    void ordresOuverts()
    {
        QFETCH(QString, etat);
        QFETCH(QString, varNom);
        // The stock of -10 and the need of 10 cancel out, so the quantity depends on the order
        // alone: 10 - 8 = 2 if its remainder counts, 10 if it does not. An order closed in part
        // (P) still counts; one closed in full (T) or of another index does not.
        m_f->article("A", "FAB", -10);
        m_f->affaire("A0001");
        m_f->ligneAffaire("A0001", 1, "A", 10, QDate(2026, 6, 10));
        m_f->ordre("000001", "A", 12, 4, etat, "STOCK", varNom);
        QVERIFY(Import_AFS(m_f->plan, m_f->commune, m_f->stock).ecrit);
        QTEST(m_f->plan.scalar("SELECT TPLA_Qte FROM TPLA").toDouble(), "qte");
        // The availability found by the netting is also stored, in TPLA_DISP, with its initialised
        // flag set.
        QCOMPARE(m_f->plan.scalar("SELECT TDISP_INIT FROM TPLA_DISP WHERE TDISP_CODART = 'A'").toBool(), true);
    }

    // Lines due before the calendar are dropped and listed; later ones extend it.
    void calendrier()
    {
        m_f->article("A", "FAB", -100);
        m_f->affaire("A0001");
        m_f->affaire("B0001");
        // 29/05 is before the first day of the calendar, 01/06, so this line is dropped. The next
        // one, due on 04/09, is past the last day, 31/07, and makes the calendar grow.
        m_f->ligneAffaire("A0001", 1, "A", 1, QDate(2026, 5, 29));
        m_f->ligneAffaire("B0001", 1, "A", 2, QDate(2026, 9, 4));
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock);
        QVERIFY(r.ecrit);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.messages[0].genre, Message_Import::Genre::Avertissement);
        // The report quotes the calendar as it stands after the extension, with 04/09 as its last
        // day and not 31/07.
        QCOMPARE(r.messages[0].texte,
                 Rapport_Calendrier(QDate(2026, 6, 1), QDate(2026, 9, 4), {{"A0001", QDate(2026, 5, 29)}}));
        QCOMPARE(plan(), QStringList{"A B0001/1 2 p1 I CDE-B0001"});
        QCOMPARE(m_f->plan.scalar("SELECT MAX(TCAL_DATE) FROM TCAL").toDate(), QDate(2026, 9, 4));
    }

    // An empty calendar is made first, from two years back.
    void calendrierVide()
    {
        m_f->plan.execute("DELETE FROM TCAL");
        m_f->article("A", "FAB", 0);
        m_f->affaire("A0001");
        m_f->ligneAffaire("A0001", 1, "A", 1, QDate(2026, 6, 10));
        // The last argument plays the part of today. 01/06/2026 gives a calendar that starts on 1
        // January two years earlier, 01/01/2024.
        QVERIFY(Import_AFS(m_f->plan, m_f->commune, m_f->stock, QDate(2026, 6, 1)).ecrit);
        QCOMPARE(m_f->plan.scalar("SELECT MIN(TCAL_DATE) FROM TCAL").toDate(), QDate(2024, 1, 1));
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA"), 1);
    }

    // The weekday rates are read only when the calendar must be made or extended: a calendar
    // that covers the plan takes the lines whatever the rates; one that must grow without
    // them stops the import, nothing kept, and says what to do.
    void calendrierEtTaux_data()
    {
        QTest::addColumn<QString>("calendrier"); // couvre, court (ends before the line), vide
        QTest::addColumn<bool>("tauxVides");
        QTest::addColumn<bool>("ecrit");
        QTest::addColumn<QDate>("dernier"); // the calendar's last day after the import

        // fin is the last day of the fixture's calendar and livraison a due date beyond it, up to
        // which the calendar is extended. genere is where a calendar made from nothing in June
        // 2026 ends: the last day of the next year.
        const QDate fin(2026, 7, 31), livraison(2026, 9, 4), genere(2027, 12, 31);
        QTest::newRow("couvre, taux renseignés") << "couvre" << false << true << fin;
        QTest::newRow("couvre, taux vides") << "couvre" << true << true << fin;
        QTest::newRow("court, taux renseignés") << "court" << false << true << livraison;
        QTest::newRow("court, taux vides") << "court" << true << false << fin;
        QTest::newRow("vide, taux renseignés") << "vide" << false << true << genere;
        // MAX over an empty table is NULL, which reads as an invalid date and so equals QDate().
        QTest::newRow("vide, taux vides") << "vide" << true << false << QDate();
    }
    void calendrierEtTaux()
    {
        QFETCH(QString, calendrier);
        QFETCH(bool, tauxVides);
        QFETCH(bool, ecrit);
        QFETCH(QDate, dernier);
        if (calendrier == u"vide")
            m_f->plan.execute("DELETE FROM TCAL");
        if (tauxVides) // as an empty family leaves them
            m_f->plan.execute("UPDATE TPAR SET TPAR_TxActiv_DIM = NULL, TPAR_TxActiv_LUN = NULL, "
                              "TPAR_TxActiv_MAR = NULL, TPAR_TxActiv_MER = NULL, TPAR_TxActiv_JEU = NULL, "
                              "TPAR_TxActiv_VEN = NULL, TPAR_TxActiv_SAM = NULL");
        m_f->article("A", "FAB", 0);
        m_f->affaire("A0001");
        // 04/09 lies beyond the calendar and forces an extension. 10/07 lies inside it, so with a
        // calendar in place the rates are not needed.
        m_f->ligneAffaire("A0001", 1, "A", 1, calendrier == u"court" ? QDate(2026, 9, 4) : QDate(2026, 7, 10));
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock, QDate(2026, 6, 1));
        QCOMPARE(r.ecrit, ecrit);
        const QList<Message_Import> attendus =
            ecrit ? QList<Message_Import>{}
                  : QList<Message_Import>{
                        {Message_Import::Genre::Critique,
                         "Le calendrier doit être complété, mais les taux d'activité des jours de la semaine ne "
                         "sont pas tous renseignés : saisissez-les dans la gestion du calendrier, puis recommencez "
                         "l'import. Rien n'a été importé."}};
        QCOMPARE(r.messages, attendus);
        // The stock of 0 plus the need of 1 covers the line entirely. It is kept with quantity 0,
        // not removed, and still gets a priority.
        QCOMPARE(plan(), ecrit ? QStringList{"A A0001/1 0 p1 I CDE-A0001"} : QStringList{});
        QCOMPARE(m_f->plan.scalar("SELECT MAX(TCAL_DATE) FROM TCAL").toDate(), dernier);
    }

    // Any other failure of the calendar's extension stops the import too, nothing kept,
    // told after the check's name.
    void calendrierEnEchec()
    {
        // The weekday rates are filled in here, so the extension really starts and is refused by
        // the database. That is why the message differs from the one about missing rates.
        m_f->plan.execute("CREATE TRIGGER refus BEFORE INSERT ON TCAL BEGIN SELECT RAISE(ABORT, 'refus'); END");
        m_f->article("A", "FAB", 0);
        m_f->affaire("A0001");
        m_f->ligneAffaire("A0001", 1, "A", 1, QDate(2026, 9, 4));
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock, QDate(2026, 6, 1));
        QVERIFY(!r.ecrit);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.messages[0].genre, Message_Import::Genre::Critique);
        QVERIFY2(r.messages[0].texte.startsWith("Controle TCAL:"), qPrintable(r.messages[0].texte));
        QCOMPARE(plan(), QStringList{});
        // The calendar still ends where the fixture left it, so no day of the failed extension
        // remains.
        QCOMPARE(m_f->plan.scalar("SELECT MAX(TCAL_DATE) FROM TCAL").toDate(), QDate(2026, 7, 31));
    }

    // A full disk stops the import with nothing kept, told in French after the step's
    // name, the engine's words only as the detail.
    void disquePlein()
    {
        m_f->article("A", "FAB", 0);
        m_f->affaire("A0001");
        m_f->ligneAffaire("A0001", 1, "A", 1, QDate(2026, 6, 10));
        m_f->plan.execute(QStringLiteral("CREATE TABLE T_REMPLI (x BLOB)"));
        // Each line added to TPLA brings a 256 KiB blob with it. An SQLite page holds at most 64
        // KiB, so the blob needs at least four pages whatever the page size, and the limit set
        // below allows two.
        m_f->plan.execute(QStringLiteral("CREATE TRIGGER remplit AFTER INSERT ON TPLA "
                                         "BEGIN INSERT INTO T_REMPLI VALUES (zeroblob(262144)); END"));
        // The pages are counted after the table and the trigger exist, so creating them does not
        // use up the margin. SQLite keeps this limit for the connection and not in the file, so it
        // has to be set through the database handed to the import.
        m_f->plan.execute(QStringLiteral("PRAGMA max_page_count = %1")
                              .arg(m_f->plan.scalar(QStringLiteral("PRAGMA page_count")).toLong() + 2));
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock, QDate(2026, 6, 1));
        QVERIFY(!r.ecrit);
        QCOMPARE(r.messages.size(), 1);
        QVERIFY2(r.messages[0].texte.startsWith("FPLAN Proc. Import_AFS: Disque plein : rien n'a été enregistré"),
                 qPrintable(r.messages[0].texte));
        QVERIFY2(r.messages[0].texte.contains("\n(Détail : "), qPrintable(r.messages[0].texte));
        QCOMPARE(plan(), QStringList{});
    }

    // A job check that fails is told in French, with the anomaly warning, and the import goes on:
    // the lines are netted, numbered and kept, those of vanished jobs with them.
    void controleAffairesEnEchec()
    {
        m_f->article("A", "FAB", -100);
        m_f->affaire("A0001");
        m_f->ligneAffaire("A0001", 1, "A", 4, QDate(2026, 6, 10));
        m_f->ligneAffaire("C0001", 1, "A", 8, QDate(2026, 6, 11)); // no job header
        // Takes away the table that the job check reads. The job lines can still be read, so the
        // import gets past the check and has lines to net.
        m_f->execute(m_f->family().communePath, "ALTER TABLE TAFS RENAME TO TAFS_ILLISIBLE");
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock);
        QVERIFY(r.ecrit);
        QCOMPARE(r.messages.size(), 2);
        QCOMPARE(r.messages[0].genre, Message_Import::Genre::Critique);
        QVERIFY2(r.messages[0].texte.startsWith("Controle TPLA:"), qPrintable(r.messages[0].texte));
        // In French, the engine's words only as the detail.
        QVERIFY2(r.messages[0].texte.contains("n'a pas la structure attendue")
                     && r.messages[0].texte.contains("\n(Détail : "),
                 qPrintable(r.messages[0].texte));
        QCOMPARE(r.messages[1], (Message_Import{Message_Import::Genre::Critique,
                                                "ATTENTION : Anomalie constatée dans les données affaires ..."}));
        // C0001 has no header and would be dropped, as in filtres(). It stays because the check
        // that removes such lines could not do its work. The priorities follow the dates, 10/06
        // then 11/06.
        QCOMPARE(plan(), (QStringList{"A A0001/1 4 p1 I CDE-A0001", "A C0001/1 8 p2 I CDE-C0001"}));
    }

    void sansBaseCommune()
    {
        m_f->article("A", "FAB", 0);
        // A default-constructed database stands for the absent common base. The refusal comes back
        // as a message in the result, with ecrit false.
        const Resultat_Import r = Import_AFS(m_f->plan, db::Database(), m_f->stock);
        QVERIFY(!r.ecrit);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.messages[0].texte, "Les lignes d'affaires ne peuvent être importées sans base commune.");
    }

    void planNonVide()
    {
        m_f->article("A", "FAB", 0);
        m_f->affaire("A0001");
        m_f->ligneAffaire("A0001", 1, "A", 1, QDate(2026, 6, 10));
        // ligne() leaves a job line at priority 0, so a number is given by hand before the line is
        // stored. The quantity, 3, differs from the job line's 1.
        Ligne_Plan l = ligne("A A0001 10 3", 0);
        l.prior = 1;
        scheduling::Ajoute_Ligne(m_f->plan, l);
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock);
        QVERIFY(!r.ecrit);
        QCOMPARE(r.messages[0].texte, "Le planning n'est pas vide : l'import est refusé.");
        // The line already there remains alone: the refused import neither replaces it nor adds
        // its own.
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA"), 1);
    }

    void plusAucuneLigne()
    {
        // The fixture holds no job line at this point. Having nothing to import is told as
        // information, not as a warning or a critical message, and the plan stays empty.
        const Resultat_Import r = Import_AFS(m_f->plan, m_f->commune, m_f->stock);
        QCOMPARE(r.messages, (QList<Message_Import>{
                                 {Message_Import::Genre::Information, "Plus aucune ligne d'affaire à traiter"}}));
        QCOMPARE(m_f->compte("SELECT COUNT(*) FROM TPLA"), 0);
    }
};

// Runs the tests on a QCoreApplication, without a graphical interface. The import returns its
// messages in its result, so the tests need no window to read them.
QTEST_GUILESS_MAIN(tst_import_afs)
#include "tst_import_afs.moc"
