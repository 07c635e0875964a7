// The calendar window driven as a user would: extending the calendar up to a date,
// adding one day, deleting selected days or the whole calendar, the weekday rates
// written on quitting; bad dates and rates are refused with their message before any
// day is written, and a read-only entry writes nothing.
#include "support/gridinput.h"
#include "support/plansession.h"

#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "techdata/fcal.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using techdata::FCAL;

// Drives the calendar window FCAL with real key and mouse events against a throwaway plan, then
// compares two traces: the texts the scripted prompts recorded and the rows left in TCAL or the
// rates left in TPAR. Answers are queued in the prompts before the click that needs them, because
// the click runs the window's code to its end before returning. The fixture starts with one stored
// day, so the expected row counts are mostly written as 1 plus the days added. In the rate boxes
// and in the rates read back, index 6 is Friday and 7 is Saturday.
class tst_fcal : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Optional so that each run can build and drop its own session. Declared after the family it
    // is built from, so it is also destroyed first if cleanup has not run.
    std::optional<fixture::PlanSession> m_session;

    // Counts stored rows, not calendar days: a gap between two stored days adds nothing to it.
    qint64 jours() const { return m_session->base().scalar(QStringLiteral("SELECT COUNT(*) FROM TCAL")).toLong(); }
    // Types the text key by key, so the box can refuse characters as it would for a user; setText
    // would put the whole string in unchecked. The box is emptied first, otherwise the keys would
    // be added to the rate or date already shown.
    static void saisir(QLineEdit *champ, const QString &texte)
    {
        champ->clear();
        QTest::keyClicks(champ, texte);
    }

private slots:
    // Qt Test runs this before every test function and again for every data row, so no row sees
    // the days or rates written by the one before it.
    void init()
    {
        // The default locale belongs to the whole process, and rateTypedWithEitherSeparator may
        // leave it French. Without this reset, later tests expecting "0.5" with a point would
        // depend on the order of the tests.
        QLocale::setDefault(QLocale::c());
        m_famille = std::make_unique<fixture::FixtureFamily>();
        // Friday at one half and the weekend at 0 make the three cases distinct: a period stores
        // Friday with 0.5 and skips days whose rate is 0, while the other weekdays are stored with
        // 1.
        m_famille->execute(m_famille->family().planPath,
                           QStringLiteral("UPDATE TPAR SET TPAR_TxActiv_DIM = 0, TPAR_TxActiv_LUN = 1, TPAR_TxActiv_MAR = 1, "
                                          "TPAR_TxActiv_MER = 1, TPAR_TxActiv_JEU = 1, TPAR_TxActiv_VEN = 0.5, "
                                          "TPAR_TxActiv_SAM = 0"));
        // The last stored day is a Thursday, so a period added to it starts on Friday 30 January.
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TCAL"),
                          {{QStringLiteral("TCAL_DATE"), QDate(2026, 1, 29)},
                           {QStringLiteral("TCAL_LIB"), QStringLiteral("Jeu")},
                           {QStringLiteral("TCAL_TxACTIV"), 1.0}});
        // Opened last, once the rates and the first day are in the plan file.
        m_session.emplace(*m_famille);
    }
    void cleanup()
    {
        // The session goes before the family it was built from.
        m_session.reset();
        m_famille.reset();
    }

    // Checks the normal path of a period: the question, the days written, their labels and rates,
    // and the grid showing the new rows.
    void extendsAfterTheLastDay()
    {
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The box shows the stored Friday rate, which confirms that index 6 is Friday.
        QCOMPARE(w.CTX_JOUR[6]->text(), QStringLiteral("0.5"));
        saisir(w.CTX_DATFIN, QStringLiteral("08/02/2026"));
        m_session->prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
        QCOMPARE(m_session->prompts->texts(), QStringList{QStringLiteral("Confirmez-vous l'ajout au calendrier")});
        // 30/01 (Friday, half) to 08/02: two Fridays, one full week Monday to Thursday.
        QCOMPARE(jours(), 1 + 6);
        // 6 February is the second Friday of the period; it takes the rate of its weekday box.
        QCOMPARE(m_session->base()
                     .scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL WHERE TCAL_DATE = '2026-02-06'"))
                     .toDouble(),
                 0.5);
        QCOMPARE(m_session->base().scalar(QStringLiteral("SELECT TCAL_LIB FROM TCAL WHERE TCAL_DATE = '2026-02-02'"))
                     .toString(),
                 QStringLiteral("Lun"));
        // The grid was refreshed by the addition: the stored day and the six new ones, without
        // reopening the window.
        QCOMPARE(w.DBG_CAL->maxRows(), 7);
    }

    // A rate typed with either separator is read as typed, on either system: 0,5 on a
    // point system is a half, not 5.
    void rateTypedWithEitherSeparator_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("typed");
        QTest::newRow("point system, comma") << false << QStringLiteral("0,5");
        QTest::newRow("point system, point") << false << QStringLiteral("0.5");
        QTest::newRow("comma system, point") << true << QStringLiteral("0.5");
        QTest::newRow("comma system, comma") << true << QStringLiteral("0,5");
    }
    void rateTypedWithEitherSeparator()
    {
        QFETCH(bool, comma);
        QFETCH(QString, typed);
        // Set before the window is built, so the rate boxes are filled and read under the system
        // being tested.
        QLocale::setDefault(comma ? QLocale(QLocale::French, QLocale::France) : QLocale::c());
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Saturday's stored rate is 0, which would keep 7 February out of the calendar. Its row
        // therefore exists only if the typed rate was understood as more than 0, and equals 0.5
        // only if the separator was read properly.
        saisir(w.CTX_JOUR[7], typed); // Saturday
        // A refused key would beep, so zero beeps means both separators were let through.
        QCOMPARE(m_session->prompts->beeps(), 0);
        saisir(w.CTX_DATFIN, QStringLiteral("08/02/2026"));
        m_session->prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
        QCOMPARE(m_session->base()
                     .scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL WHERE TCAL_DATE = '2026-02-07'"))
                     .toDouble(),
                 0.5);
        // The same text is read a second time, for the weekday rates; both readings must give 0.5.
        QVERIFY(w.Quitter());
        QCOMPARE(m_session->base().scalar(QStringLiteral("SELECT TPAR_TxActiv_SAM FROM TPAR")).toDouble(), 0.5);
    }

    // Every column of the days shows without scrolling sideways.
    void everyColumnShows()
    {
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The measured overflow is also the failure message, so a failing run tells how far the
        // columns stick out.
        QVERIFY2(fixture::colonnesDebordent(w.DBG_CAL) <= 0, qPrintable(QString::number(fixture::colonnesDebordent(w.DBG_CAL))));
    }

    // With no last day to continue from, the window has to ask where the calendar begins.
    void emptyCalendarAsksItsFirstDay()
    {
        m_session->base().execute(QStringLiteral("DELETE FROM TCAL"));
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        saisir(w.CTX_DATFIN, QStringLiteral("09/01/2026"));
        // Queued in the order the window asks: the confirmation first, then the first day.
        m_session->prompts->answer(ui::Answer::Yes).type(QStringLiteral("05/01/2026"));
        QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
        QCOMPARE(m_session->prompts->texts(), (QStringList{QStringLiteral("Confirmez-vous l'ajout au calendrier"),
                                                  QStringLiteral("Date de début de calendrier")}));
        // Monday 5 to Friday 9 January, both ends included: the day typed as the start is itself
        // stored, whereas an existing last day is not written again.
        QCOMPARE(jours(), 5);
    }

    // Each row breaks one thing in an otherwise good period. The confirmation heads every list of
    // messages because the window asks it before checking the dates and rates.
    void badPeriodWritesNothing_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("tauxVendredi");
        QTest::addColumn<bool>("vide");   // the calendar is empty: the first day is asked
        QTest::addColumn<QString>("debut"); // the answer to the first day's question
        QTest::addColumn<QStringList>("messages");
        const QString confirme = QStringLiteral("Confirmez-vous l'ajout au calendrier");
        const QString debut = QStringLiteral("Date de début de calendrier");
        // The next day to write would be 30 January, so 15 January leaves an empty period: nothing
        // is written and no message follows the confirmation.
        QTest::newRow("end before the first day") << QStringLiteral("15/01/2026") << QStringLiteral("0.5") << false
                                                  << QString() << QStringList{confirme};
        QTest::newRow("end date typed wrongly") << QStringLiteral("32/01/2026") << QStringLiteral("0.5") << false
                                                << QString() << QStringList{confirme, QStringLiteral("Date incorrecte")};
        QTest::newRow("first day typed wrongly")
            << QStringLiteral("20/02/2026") << QStringLiteral("0.5") << true << QStringLiteral("lundi")
            << QStringList{confirme, debut, QStringLiteral("Date incorrecte")};
        QTest::newRow("first day not given") << QStringLiteral("20/02/2026") << QStringLiteral("0.5") << true
                                             << QString() << QStringList{confirme, debut, QStringLiteral("Date incorrecte")};
        // The rate rows run to 20 February, a period with four Fridays, so the bad Friday rate is
        // one the addition would need.
        QTest::newRow("empty rate") << QStringLiteral("20/02/2026") << QString() << false << QString()
                                    << QStringList{confirme, QStringLiteral("Type incompatible")};
        QTest::newRow("rate above one") << QStringLiteral("20/02/2026") << QStringLiteral("2") << false << QString()
                                        << QStringList{confirme, QStringLiteral("Le taux d'activité doit être compris entre 0 et 1.")};
        // Out of range and unreadable are told apart: "-1" and "2" are numbers and get the range
        // message, while "1/2" and an empty box get "Type incompatible".
        QTest::newRow("negative rate") << QStringLiteral("20/02/2026") << QStringLiteral("-1") << false << QString()
                                       << QStringList{confirme, QStringLiteral("Le taux d'activité doit être compris entre 0 et 1.")};
        QTest::newRow("rate not a number") << QStringLiteral("20/02/2026") << QStringLiteral("1/2") << false
                                           << QString() << QStringList{confirme, QStringLiteral("Type incompatible")};
    }
    void badPeriodWritesNothing()
    {
        QFETCH(QString, fin);
        QFETCH(QString, tauxVendredi);
        QFETCH(bool, vide);
        QFETCH(QString, debut);
        QFETCH(QStringList, messages);
        if (vide)
            m_session->base().execute(QStringLiteral("DELETE FROM TCAL"));
        // Either 0 or 1, depending on whether the row starts from an empty calendar.
        const qint64 avant = jours();
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // setText on purpose: typed keys are filtered by the box, and this puts in texts such as
        // "1/2" whole, to reach the check made when the rates are read.
        w.CTX_JOUR[6]->setText(tauxVendredi);
        saisir(w.CTX_DATFIN, fin);
        m_session->prompts->answer(ui::Answer::Yes);
        // An empty debut stands for no reply at all, passed as nullopt; it must end in the same
        // message as an unreadable date.
        if (vide)
            m_session->prompts->type(debut.isEmpty() ? std::nullopt : std::optional(debut));
        QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
        QCOMPARE(m_session->prompts->texts(), messages);
        QCOMPARE(jours(), avant);
    }

    // The column taux is compared only where a row is written, so its value in the two refused
    // rows plays no part.
    void oneDay_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("ecrits");
        QTest::addColumn<double>("taux");
        const QString confirme = QStringLiteral("Confirmez-vous l'ajout au calendrier");
        // Unlike a period, which skips days of rate 0, a day asked for by name is stored even
        // then.
        QTest::newRow("a Saturday, rate 0, is written with 0")
            << QStringLiteral("07/02/2026") << QStringList{confirme} << qint64(1) << 0.0;
        // A short form of 2 January 2026, a Friday, hence 0.5. It lies before the stored 29
        // January: a single day need not follow the last one.
        QTest::newRow("a day before the calendar")
            << QStringLiteral("2/1/26") << QStringList{confirme} << qint64(1) << 0.5;
        // The duplicate is noticed before the confirmation, so the only text is the refusal and
        // the queued Yes stays unused.
        QTest::newRow("a day already stored")
            << QStringLiteral("29/01/2026")
            << QStringList{QStringLiteral("Cette journée existe déjà dans le calendrier.")} << qint64(0) << 1.0;
        QTest::newRow("a date typed wrongly")
            << QStringLiteral("30/13/2026") << QStringList{QStringLiteral("Date incorrecte")} << qint64(0) << 0.0;
    }
    void oneDay()
    {
        QFETCH(QString, saisie);
        QFETCH(QStringList, messages);
        QFETCH(qint64, ecrits);
        QFETCH(double, taux);
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        saisir(w.CTX_JOURNEE, saisie);
        m_session->prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_AjouterJour, Qt::LeftButton);
        QCOMPARE(m_session->prompts->texts(), messages);
        QCOMPARE(jours(), 1 + ecrits);
        // Only the duplicate empties the date box. The test stops here because there is no new row
        // whose rate could be read.
        if (messages.first().startsWith(QLatin1String("Cette journée"))) {
            QVERIFY(w.CTX_JOURNEE->text().isEmpty());
            return;
        }
        if (ecrits) {
            // The box still holds the text as typed, perhaps "2/1/26", so it is turned into a date
            // before being bound to the query.
            const QDate d = techdata::Lire_Date(w.CTX_JOURNEE->text());
            QCOMPARE(m_session->base().scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL WHERE TCAL_DATE = ?"), {d})
                         .toDouble(),
                     taux);
        }
    }

    // Guards the rule that a period continues from the latest stored date, even when that day was
    // added alone and leaves a gap behind it.
    void aDayAfterTheLastBecomesTheLast()
    {
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        saisir(w.CTX_JOURNEE, QStringLiteral("16/02/2026"));
        // One Yes for each of the two clicks below, taken in order.
        m_session->prompts->answer(ui::Answer::Yes).answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_AjouterJour, Qt::LeftButton);
        saisir(w.CTX_DATFIN, QStringLiteral("18/02/2026"));
        QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
        // 17 and 18 February follow; the days between 29 January and 16 February stay without rows.
        QCOMPARE(jours(), 4);
        // Continuing from 29 January would have filled the gap and given 15 rows instead of 4.
        QCOMPARE(techdata::Dernier_Jour(m_session->base()), QDate(2026, 2, 18));
    }

    void deletesSelectedDaysAndWholeCalendar()
    {
        // Added before the window is built so that the grid opens with two days; the new one is
        // the second row.
        techdata::Ajoute_Jours(m_session->base(), {{QDate(2026, 1, 30), QStringLiteral("Ven"), 0.5}});
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView *h = w.DBG_CAL->verticalHeader();
        // A click on the row header selects the whole row, which the Delete key needs here.
        // Section 1 is the second row, as sections count from 0.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->width() / 2, h->sectionViewportPosition(1) + h->sectionSize(1) / 2));
        QVERIFY(w.DBG_CAL->isBlockSelected());
        m_session->prompts->answer(ui::Answer::Cancel);
        // Sent to whichever widget holds the focus, as a real key would be, rather than to the
        // grid by name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(jours(), 2);
        // Selected afresh, so the second attempt does not depend on the selection surviving the
        // cancelled one.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->width() / 2, h->sectionViewportPosition(1) + h->sectionSize(1) / 2));
        m_session->prompts->answer(ui::Answer::Ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(m_session->prompts->texts(), (QStringList{QStringLiteral("Confirmez la suppression"),
                                                  QStringLiteral("Confirmez la suppression")}));
        QCOMPARE(jours(), 1);
        // The count alone would not tell which day went; this shows it was the selected one.
        QVERIFY(!techdata::Jour_Existe(m_session->base(), QDate(2026, 1, 30)));

        // Forgets the two deletion questions, so the texts read below come from the Cmd_DEL clicks
        // only.
        m_session->prompts->clear();
        m_session->prompts->answer(ui::Answer::No);
        QTest::mouseClick(w.Cmd_DEL, Qt::LeftButton);
        QCOMPARE(jours(), 1);
        m_session->prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_DEL, Qt::LeftButton);
        QCOMPARE(m_session->prompts->texts().last(), QStringLiteral("Confirmez-vous la destruction du calendrier"));
        QCOMPARE(jours(), 0);
        // The grid is emptied along with the table.
        QCOMPARE(w.DBG_CAL->maxRows(), 0);
    }

    // A rate typed in the grid outside 0 to 1, or with more decimals than the two it shows,
    // is refused with its message; the day keeps its rate. One inside it is written.
    void gridRateFromZeroToOne_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<double>("stocke");
        QTest::addColumn<QStringList>("messages");
        const QStringList refus{
            QStringLiteral("Le taux d'activité doit être compris entre 0 et 1, avec deux décimales au plus.")};
        QTest::newRow("7") << QStringLiteral("7") << 1.0 << refus;
        QTest::newRow("-1") << QStringLiteral("-1") << 1.0 << refus;
        QTest::newRow("1.5") << QStringLiteral("1.5") << 1.0 << refus;
        // Inside 0 to 1, as is 0.0001 below: these two are refused for their decimals alone.
        QTest::newRow("0,555") << QStringLiteral("0,555") << 1.0 << refus;
        QTest::newRow("0.0001") << QStringLiteral("0.0001") << 1.0 << refus;
        QTest::newRow("0.5") << QStringLiteral("0.5") << 0.5 << QStringList{};
        QTest::newRow("0,25") << QStringLiteral("0,25") << 0.25 << QStringList{};
        // The value counts, not the number of digits typed: 0,750 is 0.75 and fits in two
        // decimals.
        QTest::newRow("0,750 (a zero more)") << QStringLiteral("0,750") << 0.75 << QStringList{};
    }
    void gridRateFromZeroToOne()
    {
        QFETCH(QString, saisie);
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // The editor is found below through the application's focus widget, which exists only
        // while one of its windows is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.DBG_CAL->setFocus();
        // The grid opens its editor on demand (no permanent edit mode).
        QVERIFY(w.DBG_CAL->setActiveCell(3, 1));
        w.DBG_CAL->setEditMode(true);
        QTRY_VERIFY(w.DBG_CAL->editMode());
        auto *editeur = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editeur);
        // The editor opens on the stored rate; selecting it makes the first key replace it instead
        // of adding to it.
        editeur->selectAll();
        QTest::keyClicks(editeur, saisie);
        // Expected true for the refused rates as well: a refusal shows in the message and the
        // unchanged row, not in this result.
        QVERIFY(w.DBG_CAL->writeChanges());
        QTEST(m_session->prompts->texts(), "messages");
        // No WHERE is needed, since the fixture's day is the only row.
        QTEST(m_session->base().scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL")).toDouble(), "stocke");
        // Nothing else written on quitting.
        QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
        QTEST(m_session->base().scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL")).toDouble(), "stocke");
    }

    // A weekday rate typed with more decimals than a day shows is refused wherever it would
    // be used, with the grid's message: no day written, the rates not written on quitting
    // and the window left open for a correction, which is then taken.
    void weekdayRateBeyondTwoDecimals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("messages");
        const QString refus =
            QStringLiteral("Le taux d'activité doit être compris entre 0 et 1, avec deux décimales au plus.");
        const QString confirme = QStringLiteral("Confirmez-vous l'ajout au calendrier");
        QTest::newRow("a period") << QStringLiteral("period") << QStringList{confirme, refus};
        QTest::newRow("one day") << QStringLiteral("day") << QStringList{confirme, refus};
        QTest::newRow("quitting") << QStringLiteral("quit") << QStringList{refus};
    }
    void weekdayRateBeyondTwoDecimals()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, messages);
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        saisir(w.CTX_JOUR[6], QStringLiteral("0,555")); // Friday
        // Run twice, first with the refused rate and then with the corrected one, so both attempts
        // follow exactly the same steps.
        const auto agit = [&] {
            if (action == QStringLiteral("period")) {
                saisir(w.CTX_DATFIN, QStringLiteral("20/02/2026"));
                m_session->prompts->answer(ui::Answer::Yes);
                QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
            } else if (action == QStringLiteral("day")) {
                saisir(w.CTX_JOURNEE, QStringLiteral("06/02/2026")); // a Friday
                m_session->prompts->answer(ui::Answer::Yes);
                QTest::mouseClick(w.Cmd_AjouterJour, Qt::LeftButton);
            } else {
                QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
            }
        };
        agit();
        QCOMPARE(m_session->prompts->texts(), messages);
        QCOMPARE(jours(), 1);
        // Read back from the plan, not from the box, which still shows 0,555.
        QCOMPARE(techdata::Lire_Taux_Jours(m_session->base())[6], 0.5);
        QVERIFY(w.isVisible());
        // Three digits again, but the last is a zero, so the rate is 0.55 and passes.
        saisir(w.CTX_JOUR[6], QStringLiteral("0,550"));
        agit();
        // The second attempt adds its confirmation for a period or a day; quitting asks nothing
        // when the rates are good, so the number of texts stays the same.
        QCOMPARE(m_session->prompts->texts().size(), messages.size() + (action == QStringLiteral("quit") ? 0 : 1));
        if (action == QStringLiteral("quit")) {
            QVERIFY(!w.isVisible());
            QCOMPARE(techdata::Lire_Taux_Jours(m_session->base())[6], 0.55);
        } else {
            QVERIFY(jours() > 1);
            // 6 February is a Friday reached by both actions, so one query serves the period and
            // the single day.
            QCOMPARE(m_session->base()
                         .scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL WHERE TCAL_DATE = '2026-02-06'"))
                         .toDouble(),
                     0.55);
        }
    }

    // A weekday rate an older file holds with three decimals, shown as read and left so:
    // the period, the day and the quitting go on with it; the Saturday's rate changed is
    // written on quitting beside it.
    void storedRateBeyondTwoDecimalsKept_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a period") << QStringLiteral("period");
        QTest::newRow("one day") << QStringLiteral("day");
        QTest::newRow("quitting") << QStringLiteral("quit");
    }
    void storedRateBeyondTwoDecimalsKept()
    {
        QFETCH(QString, action);
        // Written before the window is built, so the box is filled from the stored value and never
        // typed in. That is the difference from weekdayRateBeyondTwoDecimals, where the same 0.555
        // is typed and refused.
        m_famille->execute(m_famille->family().planPath, QStringLiteral("UPDATE TPAR SET TPAR_TxActiv_VEN = 0.555"));
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.CTX_JOUR[6]->text(), QStringLiteral("0.555"));
        const auto vendredi = [&] {
            return m_session->base()
                .scalar(QStringLiteral("SELECT TCAL_TxACTIV FROM TCAL WHERE TCAL_DATE = '2026-02-06'"))
                .toDouble();
        };
        if (action == QStringLiteral("period")) {
            saisir(w.CTX_DATFIN, QStringLiteral("08/02/2026"));
            m_session->prompts->answer(ui::Answer::Yes);
            QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
            // The same period as in extendsAfterTheLastDay, so the same six days; the Friday now
            // carries all three decimals.
            QCOMPARE(jours(), 1 + 6);
            QCOMPARE(vendredi(), 0.555);
        } else if (action == QStringLiteral("day")) {
            saisir(w.CTX_JOURNEE, QStringLiteral("06/02/2026"));
            m_session->prompts->answer(ui::Answer::Yes);
            QTest::mouseClick(w.Cmd_AjouterJour, Qt::LeftButton);
            QCOMPARE(jours(), 2);
            QCOMPARE(vendredi(), 0.555);
        } else {
            // Changing one rate forces a real write on quitting, which must not round or refuse
            // the Friday beside it.
            saisir(w.CTX_JOUR[7], QStringLiteral("0.25"));
            QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
            QVERIFY(!w.isVisible());
            QCOMPARE(techdata::Lire_Taux_Jours(m_session->base())[6], 0.555);
            QCOMPARE(techdata::Lire_Taux_Jours(m_session->base())[7], 0.25);
        }
        // Both refusals about rates contain "taux" and the confirmation does not, so this one
        // filter serves the three actions.
        QCOMPARE(m_session->prompts->texts().filter(QStringLiteral("taux")), QStringList{});
    }

    void ratesWrittenOnQuit()
    {
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Letters never reach a rate box.
        saisir(w.CTX_JOUR[7], QStringLiteral("0x.25"));
        QCOMPARE(w.CTX_JOUR[7]->text(), QStringLiteral("0.25"));
        w.CTX_JOUR[1]->clear();
        // Called directly to see its result: false means the window refused to close.
        QVERIFY(!w.Quitter());
        QCOMPARE(m_session->prompts->texts(), QStringList{QStringLiteral("Type incompatible")});
        QVERIFY(w.isVisible());
        // One unreadable rate holds back all of them: Saturday's good 0.25 is not stored either.
        QCOMPARE(techdata::Lire_Taux_Jours(m_session->base())[7], 0.0);
        saisir(w.CTX_JOUR[1], QStringLiteral("0"));
        QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(techdata::Lire_Taux_Jours(m_session->base())[7], 0.25);
    }

    void readOnlyEntryWritesNothing()
    {
        m_session->setProfile(QStringLiteral("LECTEUR"));
        // Applied before the window is built; the level 1 given here is the one the window reports
        // in Niveau_Acces.
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_CAL"), 1));
        FCAL w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Niveau_Acces, short(1));
        QVERIFY(w.windowTitle().contains(QStringLiteral(" (Lecture seule)")));
        saisir(w.CTX_DATFIN, QStringLiteral("28/02/2026"));
        saisir(w.CTX_JOURNEE, QStringLiteral("02/02/2026"));
        // One Yes for each of the three buttons. Should a button still ask, it would be told to go
        // ahead, and the question and the changed calendar would both show below.
        m_session->prompts->answer(ui::Answer::Yes).answer(ui::Answer::Yes).answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_Ajouter, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_AjouterJour, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_DEL, Qt::LeftButton);
        QVERIFY(w.CTX_JOUR[2]->isReadOnly());
        QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
        // Not even a question or a refusal appears, on quitting included.
        QCOMPARE(m_session->prompts->shown().size(), 0);
        QCOMPARE(jours(), 1);
    }
};

QTEST_MAIN(tst_fcal)
#include "tst_fcal.moc"
