// The progress of an article's open orders: net durations of clockings less the
// operator's interruptions, the rows of TMP_CAL ranked by section block then routing
// step, and the messages of each refusal.

#include "analyses/calcul_avancement.h"
#include "shell/schema_locale.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"

#include <QTest>

using analyses::Fin_Avancement;

namespace {

// The day clockings start on unless a test shifts them; it gives the 04/03 that ends the expected
// rows.
const QDate Jour(2024, 3, 4);

// A time of day is stored as a moment of 30/12/1899, day zero of OLE dates; the day of the
// clocking is in a column of its own.
db::Value heure(const QString &hhmm)
{
    return QDateTime(QDate(1899, 12, 30), QTime::fromString(hhmm, QStringLiteral("HH:mm")));
}

// order|rank|section|operation|label|operator|hours|end day
QString texte(const analyses::LigneCal &l)
{
    // QString::number keeps six significant digits and drops trailing zeros: 2.0 reads 2 and
    // 1.3333 stays as it is. A Null end day leaves the last field empty, as on the rows that come
    // from the routing alone.
    return QStringList{l.affof, QString::number(l.numseq), l.codsec, QString::number(l.numope), l.libope, l.codope,
                       QString::number(l.duree), l.date.toDate().toString(QStringLiteral("dd/MM"))}
        .join(u'|');
}

// A row left by an earlier computation.
analyses::LigneCal ligneAnterieure()
{
    // No test creates order 999999, so finding this row afterwards shows that the run left TMP_CAL
    // alone.
    analyses::LigneCal l;
    l.affof = QStringLiteral("999999");
    return l;
}

} // namespace

// Each test works on its own family of files. init() builds it with the routing of P200, the test
// adds clockings through pointe() and orders through ordre(), calcule() runs the computation and
// tmpCal() reads back what it wrote. The duration tests call Calcul_Duree_Operation directly
// instead. Messages and exits are recorded in m_prompts and m_sorties, so that a refusal can be
// checked as strictly as a result.
class tst_calcul_avancement : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    // Records the texts shown and gives the reply set with answer(). Tests that set none still
    // expect to get past the confirmation.
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    analyses::Bases_Avancement m_bases;
    // The mode handed to the exit callback, once for a run that ends in Sortie; a refusal or an
    // error must leave the list empty.
    QList<int> m_sorties;

    QString plan() const { return m_family->family().planPath; }
    // A clocking or marker: the day as an offset from Jour, times as hh:mm; no end: running.
    void pointe(const QString &affof, const QString &ope, const QString &debut, const QString &fin = {},
                const QString &codsec = "SOU", int jourFin = 0, double qte = 0, int jourDebut = 0)
    {
        // Day and time go to separate columns. Without `fin`, DATFIN and HEUFIN are left out of
        // the insert, which is how both a running clocking and an /S/ or /E/ marker are entered.
        fixture::Champs c{{"AFFOF", affof},  {"CODOPE", ope},      {"datdeb", Jour.addDays(jourDebut)},
                          {"heudeb", heure(debut)}, {"CODSEC", codsec}, {"Qte", qte}};
        if (!fin.isEmpty())
            c << qMakePair(QStringLiteral("DATFIN"), db::Value(Jour.addDays(jourFin)))
              << qMakePair(QStringLiteral("HEUFIN"), heure(fin));
        m_family->insert(plan(), QStringLiteral("TSAIHEU"), c);
    }
    void ordre(const QString &num, const QString &article, const db::Value &etat)
    {
        // `etat` decides whether the computation sees the order: in classement() an empty state or
        // P gives rows, while T or Null gives none. An empty text and db::Value() are therefore
        // not interchangeable here.
        m_family->insert(plan(), QStringLiteral("TOFA"),
                         fixture::Champs{{"TOFA_NumOF", num}, {"TOFA_CodArt", article}, {"TOFA_EtatCloture", etat},
                                         {"TOFA_Qte", 12.0}, {"TOFA_DebPrev", QDate(2024, 3, 1)},
                                         {"TOFA_FinPrev", QDate(2024, 3, 15)}, {"TOFA_IMPUT", "A0042"}});
    }
    analyses::Pointage pointage(const QString &ope, const QString &debut, const QString &fin, int jourFin = 0)
    {
        // Only a value to pass to Calcul_Duree_Operation. Nothing is inserted, so a test must also
        // call pointe() with matching values if the clocking is to be found.
        return {QStringLiteral("000200"), Jour, heure(debut), Jour.addDays(jourFin), heure(fin), "SOU", ope, 0.0};
    }
    Fin_Avancement calcule(const QString &code, int mode = 0)
    {
        return analyses::Calcul_Avancement(m_bases, code, mode, [this](int m) { m_sorties << m; });
    }
    QStringList tmpCal() const
    {
        QStringList out;
        for (const analyses::LigneCal &l : analyses::Lit_TMP_CAL(m_bases.locale))
            out << texte(l);
        return out;
    }
    // The article P200: sections MON, SOU, PEI, CTL, EMB in TSEC, two routing indexes.
    void gamme()
    {
        // XYZ and SOU-2, which other tests clock on, are absent from TSEC on purpose: they show
        // what a section without a record of its own gives.
        QList<fixture::Champs> sections;
        for (const auto &[code, libelle] : QList<QPair<QString, QString>>{
                 {"MON", "Montage"}, {"SOU", "Soudage"}, {"PEI", "Peinture"}, {"CTL", "Contrôle"}, {"EMB", "Emballage"}})
            sections.append({{"TSEC_CodSec", code}, {"TSEC_LibSec", libelle}});
        m_family->insert(plan(), QStringLiteral("TSEC"), sections);
        QList<fixture::Champs> operations;
        // Steps are inserted out of order, so the ranks cannot come from the insertion. By index
        // then number they run MON, SOU, MON, PEI, CTL in 00, then EMB, PEI in 01. For an order
        // with no ended clocking, each section gives one row, placed where it first appears and
        // named after its last step: MON comes first but shows 30 Finir, and PEI shows 20
        // Retoucher from index 01.
        const QList<std::tuple<QString, int, QString, QString>> ops = {
            {"01", 10, "EMB", "Emballer"}, {"00", 30, "MON", "Finir"},   {"00", 10, "MON", "Monter"},
            {"00", 20, "SOU", "Souder"},   {"00", 40, "PEI", "Peindre"}, {"00", 50, "CTL", "Contrôler"},
            {"01", 20, "PEI", "Retoucher"}};
        for (const auto &[indice, num, section, libelle] : ops)
            operations.append({{"TGAM_CodArt", "P200"}, {"TGAM_VarGam", indice}, {"TGAM_NumOpe", num},
                               {"TGAM_CodSec", section}, {"TGAM_LibOpe", libelle}});
        m_family->insert(plan(), QStringLiteral("TGAM"), operations);
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        const db::Database locale = db::Database::create(m_family->programDir() + QStringLiteral("BDLOC.MDB"),
                                                         db::Durability::Scratch);
        db::Database::open(plan(), true).copyTablesTo({QStringLiteral("TMP_CAL")}, locale);
        // Only TMP_CAL was copied, so the indexes of other work tables are passed over: this file
        // does not have their tables.
        for (const schema::IndexTravail &w : schema::workTableIndexes())
            if (w.table == u"TMP_CAL")
                locale.createIndex(w.table, w.index);
        m_bases = {db::Database::open(plan()), locale};
        m_sorties.clear();
        gamme();
    }
    void cleanup()
    {
        // The data base handles go first, then the family whose files they have open.
        m_bases = {};
        m_prompts.reset();
        m_family.reset();
    }

    void dureeNette_data()
    {
        // marker|operator|start, another day as +1; |moment: its time stored as the moment
        // of that day, which the data base orders after the day's other rows
        QTest::addColumn<QStringList>("marques");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("jourFin");
        QTest::addColumn<double>("heures");
        // The clocking starts at 08:00 in every row of this table, so an end at 12:00 gives 4
        // hours gross.
        QTest::newRow("no marker") << QStringList{} << "12:00" << 0 << 4.0;
        QTest::newRow("/S/ 10:00, /E/ 10:30") << QStringList{"/S/|OP1|10:00", "/E/|OP1|10:30"} << "12:00" << 0 << 3.5;
        // With no /S/ before it, an /E/ counts from the clocking's start: 08:00 to 08:15 takes off
        // 0.25.
        QTest::newRow("/E/ alone at 08:15") << QStringList{"/E/|OP1|08:15"} << "12:00" << 0 << 3.75;
        // The /E/ at the clocking's end is not counted, and an /S/ left without its /E/ takes
        // nothing off, so the 4 hours remain.
        QTest::newRow("marker at the very end") << QStringList{"/S/|OP1|11:00", "/E/|OP1|12:00"} << "12:00" << 0 << 4.0;
        // The first /E/ does not move the reference: both are measured from 08:00, 0.25 + 0.5 =
        // 0.75 off, hence 3.25.
        QTest::newRow("two /E/, one reference") << QStringList{"/E/|OP1|08:15", "/E/|OP1|08:30"} << "12:00" << 0 << 3.25;
        QTest::newRow("another operator's markers") << QStringList{"/S/|OP2|10:00", "/E/|OP2|10:30"} << "12:00" << 0
                                                    << 4.0;
        // Only the hour from 08:00 to 09:00 is taken off, not the two hours since 07:00.
        QTest::newRow("/S/ before the start is not seen") << QStringList{"/S/|OP1|07:00", "/E/|OP1|09:00"} << "12:00"
                                                          << 0 << 3.0;
        // A row of another order is no marker, even when it starts inside the clocking.
        QTest::newRow("another order's clocking inside") << QStringList{"000999|OP1|09:00"} << "12:00" << 0 << 4.0;
        // 22 hours from 08:00 to 06:00 the next day, less the hour from 23:30 to 00:30.
        QTest::newRow("overnight, interrupted across midnight")
            << QStringList{"/S/|OP1|23:30", "/E/|OP1|+00:30"} << "06:00" << 1 << 21.0;
        // Hours are rounded to four decimals: 20 / 60 gives 0.3333, and QCOMPARE would not take an
        // unrounded third for it.
        QTest::newRow("twenty minutes") << QStringList{} << "08:20" << 0 << 0.3333;
        // In the data base's order the /E/ would come first and count from 08:00, leaving 2.0. The
        // markers have to be put in order of time before they are paired to give 3.0.
        QTest::newRow("/S/ stored out of the data base's order")
            << QStringList{"/S/|OP1|09:00|moment", "/E/|OP1|10:00"} << "12:00" << 0 << 3.0;
        QTest::newRow("/S/ at the clocking's own start")
            << QStringList{"/S/|OP1|08:00|moment", "/E/|OP1|08:30"} << "12:00" << 0 << 3.5;
    }
    void dureeNette()
    {
        QFETCH(QStringList, marques);
        QFETCH(QString, fin);
        QFETCH(int, jourFin);
        QFETCH(double, heures);
        pointe("000200", "OP1", "08:00", fin, "SOU", jourFin);
        for (const QString &m : marques) {
            const QStringList p = m.split(u'|');
            // A leading + puts the marker on the next day and is cut off before the time is
            // parsed.
            const bool lendemain = p[2].startsWith(u'+');
            // value(3) gives an empty text for marks of three fields, where p[3] would be out of
            // range.
            if (p.value(3) == u"moment")
                m_family->insert(plan(), QStringLiteral("TSAIHEU"),
                                 fixture::Champs{{"AFFOF", p[0]},
                                                 {"CODOPE", p[1]},
                                                 {"datdeb", Jour},
                                                 {"heudeb", QDateTime(Jour, QTime::fromString(p[2], "HH:mm"))},
                                                 {"CODSEC", "SOU"}});
            else
                pointe(p[0], p[1], p[2].mid(lendemain ? 1 : 0), {}, "SOU", 0, 0, lendemain ? 1 : 0);
        }
        analyses::Journees_Operateurs journees(m_bases.plan);
        QCOMPARE(analyses::Calcul_Duree_Operation(journees, pointage("OP1", "08:00", fin, jourFin)), heures);
        // A message here would mean that the clocking was not found and that the hours were
        // measured gross.
        QVERIFY(m_prompts->prompts->texts().isEmpty());
    }
    void dureePointageIntrouvable()
    {
        // Gone meanwhile: told, and measured gross.
        analyses::Journees_Operateurs journees(m_bases.plan);
        // pointe() was not called, so the result is simply 08:00 to 09:30.
        QCOMPARE(analyses::Calcul_Duree_Operation(journees, pointage("OP1", "08:00", "09:30")), 1.5);
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Erreur interne d'accès au pointage"});
    }
    void lignesOperateurParIndex()
    {
        bool index = false;
        // The index is recognised by its fields and their order, not by its name. With the
        // operator first, then day and time, one operator's rows can be read in order of start.
        for (const db::IndexDef &i : m_bases.plan.indexes(QStringLiteral("TSAIHEU")))
            index |= i.fields == QStringList{"CODOPE", "datdeb", "heudeb"};
        QVERIFY(index);
    }

    void classement()
    {
        // Ended first, first ranked; padded codes are the same order; running clockings
        // give no row.
        pointe("000200", "OP3", "09:00", "09:30", "XYZ");
        pointe("000200  ", "OP1", "08:00", "10:00", "SOU");
        pointe("000200", "OP2", "08:00", "11:00", "MON");
        pointe("000200 ", "OP1", "13:00", "14:20", "SOU", 0, 5);
        pointe("000200", "OP2", "14:00");
        pointe("000204", "OP2", "15:00");
        // 000202 and 000203 have ended clockings, so only their state can keep them out of the
        // result; 000209 belongs to another article.
        pointe("000202", "OP1", "06:00", "07:00");
        pointe("000203", "OP1", "06:30", "06:45");
        pointe("000209", "OP1", "05:00", "05:45");
        ordre("000200", "P200", "");
        ordre("000201", "P200", "P");
        ordre("000202", "P200", "T");
        ordre("000203", "P200", db::Value());
        ordre("000204", "P200", "");
        ordre("000209", "AUTRE", "");
        QCOMPARE(calcule("P200", 1), Fin_Avancement::Sortie);
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Confirmation"});
        QCOMPARE(m_sorties, QList<int>{1});
        // Clocked sections of 000200 are ranked by their first end: XYZ at 09:30, SOU at 10:00,
        // MON at 11:00; the second SOU clocking, ended at 14:20, shares rank 2. Routing sections
        // not clocked follow, with * as operator and 0 hours. XYZ is in neither TSEC nor the
        // routing, hence operation 0 and a label of asterisks. 000201 has no clocking and gets a
        // single row of rank 0, while 000204, whose only clocking is still running, gets its whole
        // routing.
        const QStringList attendu = {
            "000200|1|XYZ|0|************|OP3|0.5|04/03",
            "000200|2|SOU|20|Souder|OP1|2|04/03",
            "000200|2|SOU|20|Souder|OP1|1.3333|04/03",
            "000200|3|MON|30|Finir|OP2|3|04/03",
            "000200|4|PEI|20|Retoucher|*|0|",
            "000200|5|CTL|50|Contrôler|*|0|",
            "000200|6|EMB|10|Emballer|*|0|",
            "000201|0||0|***************|*|0|",
            "000204|1|MON|30|Finir|*|0|",
            "000204|2|SOU|20|Souder|*|0|",
            "000204|3|PEI|20|Retoucher|*|0|",
            "000204|4|CTL|50|Contrôler|*|0|",
            "000204|5|EMB|10|Emballer|*|0|",
        };
        QCOMPARE(tmpCal(), attendu);
        // The order's own values on every row; the quantity on clockings only.
        const QList<analyses::LigneCal> lignes = analyses::Lit_TMP_CAL(m_bases.locale);
        // Row 2 is the 13:00 clocking, entered with a quantity of 5; row 4 is PEI, which nobody
        // clocked.
        QCOMPARE(lignes[2].qte.toDouble(), 5.0);
        QVERIFY(lignes[4].qte.isNull());
        for (const analyses::LigneCal &l : lignes) {
            QCOMPARE(l.imput, QStringLiteral("A0042"));
            QCOMPARE(l.ofQte, 12.0);
            QCOMPARE(l.finPrev.toDate(), QDate(2024, 3, 15));
        }
    }
    void sectionLueSurTroisCaracteres()
    {
        // A longer section code finds its label by its first three characters, but is
        // matched with the routing on its whole value.
        pointe("000200", "OP1", "08:00", "09:00", "SOU-2");
        ordre("000200", "P200", "");
        QCOMPARE(calcule("P200"), Fin_Avancement::Sortie);
        // SOU gives the label Soudage, but SOU-2 is no step of the routing, so the operation stays
        // 0.
        QCOMPARE(tmpCal().first(), QStringLiteral("000200|1|SOU-2|0|Soudage|OP1|1|04/03"));
        // The step on SOU therefore still counts as not clocked; it comes third, after SOU-2 and
        // MON.
        QCOMPARE(tmpCal()[2], QStringLiteral("000200|3|SOU|20|Souder|*|0|"));
    }

    // `messages` lists the texts in order, so each row also shows how far the run went: the code
    // is checked before the question is asked, the clockings and the routing after it. Of these
    // cases only "no order" gets as far as emptying TMP_CAL.
    void refus_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("confirme");
        QTest::addColumn<bool>("pointages");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("fin");
        QTest::addColumn<bool>("tmpCalVide");
        const QString conf = QStringLiteral("Confirmation");
        const QString sansGamme = QStringLiteral("Cet article n'a pas de gamme !");
        QTest::newRow("No to the confirmation") << "P200" << false << true << QStringList{conf}
                                                << int(Fin_Avancement::Non_Confirme) << false;
        QTest::newRow("empty TSAIHEU") << "P200" << true << false
                                       << QStringList{conf, "Cette fonction opère sur les temps saisis par code barre"}
                                       << int(Fin_Avancement::Sans_Pointages) << false;
        // Without a code nothing is asked but the code.
        QTest::newRow("empty code") << "" << true << true << QStringList{"Code article obligatoire"}
                                    << int(Fin_Avancement::Sans_Article) << false;
        QTest::newRow("blanks only") << "   " << true << true << QStringList{"Code article obligatoire"}
                                     << int(Fin_Avancement::Sans_Article) << false;
        QTest::newRow("unknown code") << "INCONNU" << true << true << QStringList{conf, sansGamme}
                                      << int(Fin_Avancement::Sans_Gamme) << false;
        // SANSGAM has the open order 000300 but no row in TGAM: having an order does not make up
        // for the missing routing.
        QTest::newRow("open orders, no routing") << "SANSGAM" << true << true << QStringList{conf, sansGamme}
                                                 << int(Fin_Avancement::Sans_Gamme) << false;
        // P200 has its routing but no order. The user is told, yet the run ends as a normal exit
        // with the table emptied.
        QTest::newRow("no order") << "P200" << true << true
                                  << QStringList{conf, "Pas d'OF en cours pour cet article"}
                                  << int(Fin_Avancement::Sortie) << true;
    }
    void refus()
    {
        QFETCH(QString, code);
        QFETCH(bool, confirme);
        QFETCH(bool, pointages);
        QFETCH(QStringList, messages);
        QFETCH(int, fin);
        QFETCH(bool, tmpCalVide);
        // Without this clocking TSAIHEU has no row at all, which is the case of "empty TSAIHEU".
        if (pointages)
            pointe("000300", "OP1", "08:00", "09:00");
        ordre("000300", "SANSGAM", "");
        // With an earlier row in place, a table that was emptied can be told from one that was not
        // touched.
        analyses::Ecrit_TMP_CAL(m_bases.locale, {ligneAnterieure()});
        m_prompts->prompts->answer(confirme ? ui::Answer::Yes : ui::Answer::No);
        QCOMPARE(int(calcule(code)), fin);
        QCOMPARE(m_prompts->prompts->texts(), messages);
        QCOMPARE(tmpCal().isEmpty(), tmpCalVide);
        QCOMPARE(m_sorties.size(), fin == int(Fin_Avancement::Sortie) ? 1 : 0);
    }
    void ordresTousClotures()
    {
        pointe("000200", "OP1", "08:00", "09:00");
        ordre("000200", "P200", "T");
        analyses::Ecrit_TMP_CAL(m_bases.locale, {ligneAnterieure()});
        QCOMPARE(calcule("P200"), Fin_Avancement::Sortie);
        // An article whose orders are all closed is not one without orders: unlike "no order" in
        // refus_data(), no message follows the confirmation, though the table ends up empty too.
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Confirmation"});
        QVERIFY(tmpCal().isEmpty());
    }
    void codeAvecApostrophe()
    {
        // The apostrophe would end a quoted text if the code were pasted into the SQL, so the
        // queries on routing and orders both have to cope with it.
        m_family->insert(plan(), QStringLiteral("TGAM"),
                         fixture::Champs{{"TGAM_CodArt", "P'1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                         {"TGAM_CodSec", "MON"}, {"TGAM_LibOpe", "Monter"}});
        pointe("000200", "OP1", "08:00", "09:00", "MON");
        ordre("000200", "P'1", "");
        QCOMPARE(calcule("P'1"), Fin_Avancement::Sortie);
        QCOMPARE(tmpCal(), QStringList{"000200|1|MON|10|Monter|OP1|1|04/03"});
    }
    void erreurGardeLesLignes()
    {
        // The first order's rows are written; the second's clocking has no start time.
        pointe("000200", "OP1", "08:00", "09:00", "MON");
        // heudeb is left out, so the duration cannot be worked out and the run stops at this
        // second order.
        m_family->insert(plan(), QStringLiteral("TSAIHEU"),
                         fixture::Champs{{"AFFOF", "000201"}, {"CODOPE", "OP1"}, {"datdeb", Jour},
                                         {"DATFIN", Jour}, {"HEUFIN", heure("10:00")}, {"CODSEC", "MON"}});
        ordre("000200", "P200", "");
        ordre("000201", "P200", "");
        QCOMPARE(calcule("P200"), Fin_Avancement::Erreur);
        const QStringList textes = m_prompts->prompts->texts();
        QCOMPARE(textes.size(), 2);
        // Only the prefix is compared; the rest of the text comes from the error itself.
        QVERIFY2(textes[1].startsWith("(Avancement article): "), qPrintable(textes[1]));
        // The run is not undone as a whole: what was written for 000200 outlives the failure on
        // 000201.
        QCOMPARE(tmpCal().first(), QStringLiteral("000200|1|MON|30|Finir|OP1|1|04/03"));
        QVERIFY(m_sorties.isEmpty());
    }
};

// Runs on QCoreApplication, without a GUI, so no test here may create a widget.
QTEST_GUILESS_MAIN(tst_calcul_avancement)
#include "tst_calcul_avancement.moc"
