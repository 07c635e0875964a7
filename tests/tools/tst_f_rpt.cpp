// The report window and the record it applies: emptying of the record, translation of
// the template's texts and formula literals, table locations and formulas by name and by
// position, selection and sort fields, the question, the output by mode, and the errors
// that close the window with a message.
#include "platform/database.h"
#include "platform/filechoice.h"
#include "platform/printtarget.h"
#include "platform/progress.h"
#include "platform/reportengine.h"
#include "platform/reportviewer.h"
#include "platform/scriptedprompts.h"
#include "shell/arret.h"
#include "shell/ouverture_bases.h"
#include "shell/chemins.h"
#include "shell/etat.h"
#include "shell/demarrage.h"
#include "support/fixturefamily.h"
#include "support/pendanttravail.h"
#include "tools/choix_rpt.h"
#include "tools/param_edition.h"
#include "tools/f_rpt.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QTest>

using namespace tools;

namespace {

// French text, language 1, language 2. Language 2 is stored as the Central-European
// bytes read one character per byte, so the stored and the converted forms differ.
const QList<QStringList> Traductions = {
    {"Bonjour", "Hello", "Dzie\u00F1 dobry"},
    {"Fichier", "File", "Plik"},
    {"Fermer", "Close", "Zamkni\u00EA"},
    {"Article", "Item", "Artyku\u00B3"},
    {"Liste des ordres", "Order list", "Lista zlece\u00F1"},
    {"Contrôle des ordres", "Order check", "Kontrola zlece\u00F1"},
    {"Confirmation", "Confirm", "Potwierdzenie"},
};

// One line per thing the record may change: "table NAME=location", "formula {@NAME}=text",
// "selection=text", "sort=fields".
QStringList etat(const rpt::Template &t)
{
    QStringList lines;
    for (const rpt::Table &table : t.tables)
        lines << QStringLiteral("table %1=%2").arg(table.name, table.location);
    for (const rpt::FormulaField &f : t.formulas)
        lines << QStringLiteral("formula %1=%2").arg(f.fullName(), f.text);
    lines << QStringLiteral("selection=") + t.selection;
    QStringList sort;
    for (const rpt::SortField &s : t.sortFields)
        sort << s.field + (s.ascending ? QString() : QStringLiteral(" desc"));
    lines << QStringLiteral("sort=") + sort.join(u',');
    return lines;
}

// The lines of base, those named in changes (by what stands before "=") replaced.
QStringList avec(QStringList base, const QStringList &changes)
{
    for (const QString &change : changes) {
        const QString key = change.section(u'=', 0, 0) + u'=';
        for (QString &line : base)
            if (line.startsWith(key))
                line = change;
    }
    return base;
}

// Fills the record from lines "Field(index)=value" or "Field=value".
void remplit(Bloc_Edition &b, const QStringList &entries)
{
    static const QRegularExpression re(QStringLiteral("^(\\w+)(?:\\((\\d+)\\))?=(.*)$"));
    for (const QString &entry : entries) {
        const auto m = re.match(entry);
        QVERIFY2(m.hasMatch(), qPrintable(entry));
        const QString field = m.captured(1);
        const int j = m.captured(2).toInt();
        const QString value = m.captured(3);
        if (field == u"NomRpt")
            b.NomRpt = value;
        else if (field == u"LocTable")
            b.LocTable[j] = value;
        else if (field == u"NomTable")
            b.NomTable[j] = value;
        else if (field == u"Formule_Selection")
            b.Formule_Selection = value;
        else if (field == u"Champs_Tri")
            b.Champs_Tri[j] = value;
        else if (field == u"ValFormule")
            b.ValFormule[j] = value;
        else if (field == u"NomFormule")
            b.NomFormule[j] = value;
        else if (field == u"ModeImpression")
            b.ModeImpression = short(value.toInt());
        else
            QFAIL(qPrintable(entry));
    }
}

bool estVide(const Bloc_Edition &b)
{
    auto vides = [](const auto &texts) {
        return std::all_of(texts.begin(), texts.end(), [](const QString &t) { return t.isEmpty(); });
    };
    return b.NomRpt.isEmpty() && b.Formule_Selection.isEmpty() && vides(b.LocTable) && vides(b.NomTable)
           && vides(b.Champs_Tri) && vides(b.ValFormule) && vides(b.NomFormule);
}

QString pdfText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
}

} // namespace

class tst_f_rpt : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    std::unique_ptr<fixture::DossierCourant> m_here;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    QString m_lignes;   // the order lines' data base
    QString m_articles; // the article labels' data base
    Bloc_Edition m_edition; // the record a printing window hands to the report window

    // What the print of modes 1 and 2 received, once printed; the report goes to a PDF file.
    struct Sortie {
        int appels = 0;
        bool prompt = false;
        QWidget *parent = nullptr;
        std::optional<rpt::Template> report;
        QString pdf;
    } m_sortie;

    QString dossier() const { return m_family->programDir(); }

    // The start up to the translations, with this language (fonts as the ini file says).
    void demarre(short langue, const QString &police = {}, short charset = 0)
    {
        shell::Fin_Execution();
        m_family->writeIni({QStringLiteral("LANGUE=%1").arg(langue), "FONT=" + police,
                            QStringLiteral("CHARSET=%1").arg(charset)});
        shell::Chemins.Code_Appli = 3;
        shell::Chemins.Liste_Applis = {3, 1, 2, 5};
        try {
            shell::Init_Path();
            QVERIFY(shell::Ouverture_Bases({}));
        } catch (const shell::ArretProgramme &) {
            QFAIL("the start stopped");
        }
        QCOMPARE(shell::Reglages.Langue, langue);
    }

    rpt::Template essai() const { return rpt::Template::load(dossier() + "ESSAI.rpt"); }

    // The sample template printed whole: the order lines by position, the articles by name.
    void remplitEssai(short mode, const QString &name = QStringLiteral("ESSAI.rpt"))
    {
        remplit(m_edition, {"NomRpt=" + name, "LocTable(1)=" + m_lignes, "NomTable(2)=TARTI",
                                "LocTable(2)=" + m_articles, QStringLiteral("ModeImpression=%1").arg(mode)});
    }

    // Shows the window modal as a printing window does; returns once it has closed.
    void montre(F_RPT &w)
    {
        QTimer::singleShot(20000, &w, [&w] {
            if (w.isVisible()) { // must not hang the run
                qWarning("the report window stayed open");
                w.reject();
            }
        });
        w.exec();
    }

private slots:
    void initTestCase()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        QList<fixture::Champs> rows;
        for (const QStringList &r : Traductions)
            rows.append({{"T_VALEUR", r[0]}, {"T_TRAD1", r[1]}, {"T_TRAD2", r[2]}});
        m_family->insert(m_family->family().tradPath, "TTRAD", rows);

        QVERIFY(QFile::copy(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/tests/platform/data/report/ESSAI.rpt",
                            dossier() + "ESSAI.rpt"));
        m_lignes = dossier() + "LIGNES.MDB";
        m_articles = dossier() + "ARTICLES.MDB";
        db::Database lignes = db::Database::create(m_lignes);
        lignes.createTable({"R_ESSAI", {db::text("NumOF", 10), db::text("CodArt", 20), db::dbl("Qte"), db::date("DebPrev")}, {}});
        const QList<db::Values> data = {{"OF2", "VIS", 4.0, QDate(2026, 3, 20)},
                                        {"OF1", "ECROU", 2.5, QDate(2026, 3, 15)},
                                        {"OF1", "AXE", 1.0, QDate(2026, 2, 10)}};
        for (const db::Values &row : data)
            lignes.execute("INSERT INTO R_ESSAI (NumOF, CodArt, Qte, DebPrev) VALUES (?, ?, ?, ?)", row);
        db::Database articles = db::Database::create(m_articles);
        articles.createTable({"TARTI", {db::text("CodArt", 20), db::text("Libelle", 50)}, {}});
        articles.execute("INSERT INTO TARTI VALUES ('VIS', 'Vis M6'), ('ECROU', 'Écrou M6'), ('AXE', 'Axe long')");

        QFile damaged(dossier() + "DEFAUT.rpt");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("VESTRAMO-RPT 1\nsection kind=nowhere height=x\n");
    }
    void init()
    {
        m_here = std::make_unique<fixture::DossierCourant>(dossier());
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        m_sortie = {};
        m_sortie.pdf = dossier() + "SORTIE.pdf";
        QFile::remove(m_sortie.pdf);
        Definir_Impression([this](const rpt::Template &report, bool prompt, QWidget *parent) {
            rpt::exportPdf(report, m_sortie.pdf); // throws as a print would
            ++m_sortie.appels;
            m_sortie.prompt = prompt;
            m_sortie.parent = parent;
            m_sortie.report = report;
            return true;
        });
    }
    void cleanup()
    {
        Definir_Impression({});
        Vide_Edition(m_edition);
        shell::Fin_Execution();
        shell::Reglages.Police.clear();
        shell::Reglages.Charset = 0;
        ui::setPrompts(nullptr);
        m_here.reset();
    }
    void cleanupTestCase() { m_family.reset(); }

    // ---------------------------------------------------------------- the record

    void videEdition()
    {
        Bloc_Edition b;
        for (int j = 0; j <= NbTables; ++j)
            b.LocTable[j] = b.NomTable[j] = "x";
        for (int j = 0; j <= NbTris; ++j)
            b.Champs_Tri[j] = "x";
        for (int j = 0; j <= NbFormules; ++j)
            b.ValFormule[j] = b.NomFormule[j] = "x";
        b.NomRpt = b.Formule_Selection = "x";
        b.ModeImpression = 2;
        Vide_Edition(b);
        QVERIFY(estVide(b));
        QCOMPARE(b.ModeImpression, short(2)); // every caller sets it
    }

    // ---------------------------------------------------------------- translation

    void traduitLitteraux_data()
    {
        QTest::addColumn<int>("langue");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no double quote") << 1 << "{T.F} & 'Bonjour'" << "{T.F} & 'Bonjour'";
        QTest::newRow("one literal") << 1 << "\"Bonjour\"" << "\"Hello\"";
        QTest::newRow("two literals") << 1 << "\"Fichier\" & \" - \" & \"Fermer\"" << "\"File\" & \" - \" & \"Close\"";
        QTest::newRow("every occurrence, quoted or not") << 1 << "\"Article\" & {R.Article} & 'Article'"
                                                         << "\"Item\" & {R.Item} & 'Item'";
        QTest::newRow("blanks after the opening quote stay") << 1 << "\"  Bonjour\"" << "\"  Hello\"";
        QTest::newRow("blanks before the closing quote belong") << 1 << "\"Bonjour  \" & \"x\"" << "\"Hello  \" & \"x\"";
        QTest::newRow("no translation") << 1 << "\"Inconnu\"" << "\"Inconnu\"";
        QTest::newRow("empty literal") << 1 << "\"\" & \"Bonjour\"" << "\"\" & \"Hello\"";
        QTest::newRow("unclosed quote ends the scan") << 1 << "\"Bonjour\" & \"Fichier" << "\"Hello\" & \"Fichier";
        QTest::newRow("converted code page") << 2 << "\"Fermer\"" << QString::fromUtf8("\"Zamknię\"");
        QTest::newRow("no language") << 0 << "\"Bonjour\"" << "\"Bonjour\"";
    }
    void traduitLitteraux()
    {
        QFETCH(int, langue);
        QFETCH(QString, formula);
        demarre(short(langue));
        QTEST(Traduit_Litteraux(formula), "expected");
    }

    void traduitTextes_data()
    {
        QTest::addColumn<int>("langue");
        QTest::addColumn<QString>("police");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QStringList>("texts");
        const QStringList french{"Contrôle des ordres", "Article", "Désignation", "Quantité", "Début", "Fin de la liste"};
        QTest::newRow("no language: fonts all the same") << 0 << "Courier New" << 238 << french;
        QTest::newRow("language 1") << 1 << "Tahoma" << 0
                                    << QStringList{"Order check", "Item", "Désignation", "Quantité", "Début", "Fin de la liste"};
        QTest::newRow("language 2, as stored") << 2 << "Tahoma" << 238
                                               << QStringList{"Kontrola zlece\u00F1", "Artyku\u00B3", "Désignation",
                                                              "Quantité", "Début", "Fin de la liste"};
    }
    void traduitTextes()
    {
        QFETCH(int, langue);
        QFETCH(QString, police);
        QFETCH(int, charset);
        demarre(short(langue), police, short(charset));
        if (langue == 0) { // no language leaves the fonts unset; the template's are replaced still
            shell::Reglages.Police = police;
            shell::Reglages.Charset = short(charset);
        }
        rpt::Template t = essai();
        Traduit_Textes(t, shell::Reglages);
        QStringList texts;
        for (const rpt::Section &s : t.sections)
            for (const rpt::ReportObject &o : s.objects) {
                if (o.kind == rpt::ObjectKind::Text) {
                    texts << o.text;
                    QCOMPARE(o.font.name, police);
                    QCOMPARE(o.font.charset, charset);
                } else {
                    QVERIFY(o.kind != rpt::ObjectKind::Field || o.font.name == "Arial");
                }
            }
        QTEST(texts, "texts");
    }

    // ---------------------------------------------------------------- applying the record

    void appliqueEdition_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("changes"); // lines of etat() that change
        QTest::addColumn<int>("error");
        QTest::newRow("location by position") << QStringList{"LocTable(1)=/a.mdb"} << QStringList{"table R_ESSAI=/a.mdb"} << 0;
        QTest::newRow("location by name") << QStringList{"NomTable(1)=TARTI", "LocTable(1)=/b.mdb"}
                                          << QStringList{"table TARTI=/b.mdb"} << 0;
        QTest::newRow("table name with case") << QStringList{"NomTable(1)=tarti", "LocTable(1)=/b.mdb"} << QStringList{} << 0;
        QTest::newRow("table name unknown") << QStringList{"NomTable(1)=TNONE", "LocTable(1)=/b.mdb"} << QStringList{} << 0;
        QTest::newRow("table position beyond") << QStringList{"LocTable(3)=/c.mdb"} << QStringList{} << 0;
        QTest::newRow("table name without location") << QStringList{"NomTable(2)=TARTI"} << QStringList{} << 0;
        QTest::newRow("formula by name") << QStringList{"NomFormule(1)={@TITRE}", "ValFormule(1)=\"Titre\""}
                                         << QStringList{"formula {@TITRE}=\"Titre\""} << 0;
        QTest::newRow("formula by position") << QStringList{"ValFormule(3)=0"} << QStringList{"formula {@NBDEC}=0"} << 0;
        QTest::newRow("formulas by name and by position")
            << QStringList{"NomFormule(1)={@NBDEC}", "ValFormule(1)=1", "ValFormule(2)='Titre'"}
            << QStringList{"formula {@NBDEC}=1", "formula {@TITRE}='Titre'"} << 0;
        QTest::newRow("formula name with case") << QStringList{"NomFormule(1)={@titre}", "ValFormule(1)=1"} << QStringList{} << 0;
        QTest::newRow("formula name without value") << QStringList{"NomFormule(1)={@TITRE}"} << QStringList{} << 0;
        QTest::newRow("formula position beyond") << QStringList{"ValFormule(4)=1"} << QStringList{} << rpt::err::NoSuchFormula;
        QTest::newRow("selection") << QStringList{"Formule_Selection={R_ESSAI.Qte} > 1"}
                                   << QStringList{"selection={R_ESSAI.Qte} > 1"} << 0;
        QTest::newRow("sort fields, case aside, in order")
            << QStringList{"Champs_Tri(2)={tarti.LIBELLE}", "Champs_Tri(1)={r_essai.qte}", "Champs_Tri(0)={R_ESSAI.NumOF}"}
            << QStringList{"sort={R_ESSAI.CodArt},{R_ESSAI.Qte},{TARTI.Libelle}"} << 0;
        QTest::newRow("sort field unknown") << QStringList{"Champs_Tri(1)={R_ESSAI.Rien}"} << QStringList{} << 0;
    }
    void appliqueEdition()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, changes);
        QFETCH(int, error);
        Bloc_Edition b;
        remplit(b, entries);
        rpt::Template t = essai();
        const QStringList before = etat(t);
        try {
            Applique_Edition(t, b);
            QCOMPARE(error, 0);
            QCOMPARE(etat(t), avec(before, changes));
        } catch (const rpt::Error &e) {
            QCOMPARE(e.number(), error);
        }
    }

    // ---------------------------------------------------------------- the window

    void nothingToPrint()
    {
        remplit(m_edition, {"LocTable(1)=" + m_lignes, "ValFormule(1)=1", "ModeImpression=1"});
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QVERIFY(m_prompts->shown().isEmpty()); // not even the question
        QCOMPARE(m_sortie.appels, 0);
        QVERIFY(estVide(m_edition));
    }

    void answeredNo()
    {
        remplitEssai(1);
        m_prompts->answer(ui::Answer::No);
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmation"});
        QCOMPARE(m_prompts->shown().first().buttons, ui::Buttons::YesNo);
        QCOMPARE(m_prompts->shown().first().icon, ui::Icon::None);
        QCOMPARE(m_sortie.appels, 0);
        QVERIFY(!w.impressionFaite());
        QVERIFY(estVide(m_edition));
        QCOMPARE(m_edition.ModeImpression, short(1));
    }

    void prints_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name"); // empty: as Choix_Rpt gives it
        QTest::newRow("mode 1, default printer") << 1 << "ESSAI.rpt";
        QTest::newRow("mode 2, printer dialog") << 2 << "ESSAI.rpt";
        QTest::newRow("name in other letters") << 1 << "essai.RPT";
        QTest::newRow("name from Choix_Rpt") << 1 << "";
    }
    void prints()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        if (name.isEmpty())
            name = Choix_Rpt(shell::Vue_Etat(), Dossier_Programme(), "essai");
        QCOMPARE(name.toUpper(), QString("ESSAI.RPT"));
        remplitEssai(short(mode), name);
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmation"});
        QCOMPARE(m_sortie.appels, 1);
        QCOMPARE(m_sortie.prompt, mode == 2);
        QCOMPARE(m_sortie.parent, &w); // the dialog's parent
        QVERIFY(w.impressionFaite());
        QVERIFY(!w.isVisible());
        QVERIFY(estVide(m_edition));
        QVERIFY(!w.report());

        const QString text = pdfText(m_sortie.pdf);
        QVERIFY2(text.contains("Contrôle des ordres"), qPrintable(text));
        QVERIFY(text.contains("Liste des ordres - Toutes les lignes"));
        QVERIFY(text.contains("Vis M6"));   // the table located by name
        QVERIFY(text.contains("Ordre OF2")); // the table located by position
    }

    // The printer dialog cancelled (or the print stopped): the window says nothing was printed.
    void printCancelled()
    {
        remplitEssai(2);
        Definir_Impression([](const rpt::Template &, bool, QWidget *) { return false; });
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmation"});
        QVERIFY(!w.impressionFaite());
        QVERIFY(estVide(m_edition));
    }

    // Names are emptied with the rest when the window closes: a print that names its
    // formulas, then one that gives a value by position only.
    void formulasByNameThenByPosition()
    {
        remplitEssai(1);
        remplit(m_edition, {"NomFormule(1)={@SELECTION}", "ValFormule(1)='Choisies'", "NomFormule(2)={@TITRE}",
                                "ValFormule(2)=\"Ordres\""});
        {
            F_RPT w(shell::Vue_Etat(), m_edition);
            montre(w);
        }
        QVERIFY(pdfText(m_sortie.pdf).contains("Ordres - Choisies"));

        remplitEssai(1);
        remplit(m_edition, {"ValFormule(3)=0"});
        {
            F_RPT w(shell::Vue_Etat(), m_edition);
            montre(w);
        }
        QCOMPARE(m_sortie.appels, 2);
        QCOMPARE(etat(*m_sortie.report), avec(etat(essai()), {"table R_ESSAI=" + m_lignes, "table TARTI=" + m_articles,
                                                               "formula {@NBDEC}=0"}));
        const QString text = pdfText(m_sortie.pdf);
        QVERIFY(text.contains("Liste des ordres - Toutes les lignes"));
        QVERIFY2(text.contains("ECROU Écrou M6 3 15/03/2026"), qPrintable(text)); // 2.5 without decimals
    }

    void selectionAndSort()
    {
        remplitEssai(1);
        remplit(m_edition, {"Formule_Selection={R_ESSAI.NumOF} = 'OF1'", "Champs_Tri(1)={R_ESSAI.QTE}"});
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QCOMPARE(m_sortie.report->selection, QString("{R_ESSAI.NumOF} = 'OF1'"));
        QCOMPARE(m_sortie.report->sortFields.last().field, QString("{R_ESSAI.Qte}"));
        const QString text = pdfText(m_sortie.pdf);
        QVERIFY(text.contains("Ordre OF1"));
        QVERIFY(!text.contains("Ordre OF2"));
    }

    void translated()
    {
        demarre(1, "DejaVu Sans", 0);
        remplitEssai(1);
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QCOMPARE(m_prompts->texts(), QStringList{"Confirm"});
        const QString text = pdfText(m_sortie.pdf);
        QVERIFY2(text.contains("Order check"), qPrintable(text)); // a text object
        QVERIFY(text.contains("Item"));
        QVERIFY(text.contains("Order list - Toutes les lignes")); // a formula literal
    }

    // Maximised where a window manager does it; where none does, the window still opens
    // over most of the screen's room, not at the viewer's small size.
    void opensOverMostOfTheScreen()
    {
        F_RPT w(shell::Vue_Etat(), m_edition);
        const QRect room = w.screen()->availableGeometry();
        const QRect normal = w.normalGeometry();
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(room.contains(normal));
        QVERIFY(normal.width() >= room.width() * 0.85);
        QVERIFY(normal.height() >= room.height() * 0.85);
    }

    void preview()
    {
        remplitEssai(0);
        F_RPT w(shell::Vue_Etat(), m_edition);
        w.show(); // modal or not, the activation runs when the window shows
        QTRY_VERIFY(w.CRViewer91->pageCount() > 0);
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmation"});
        QCOMPARE(m_sortie.appels, 0);
        QVERIFY(w.isVisible()); // the preview stays until the user closes it
        QVERIFY(w.report());
        QCOMPARE(w.CRViewer91->geometry(), QRect(QPoint(0, 0), w.size()));
        QCOMPARE(m_edition.NomRpt, QString("ESSAI.rpt"));
        w.close();
        QVERIFY(!w.impressionFaite()); // a preview prints nothing by itself
        QVERIFY(estVide(m_edition));
        QVERIFY(!w.report());
    }

    // Whatever closes the window, or the window that started the print, while the report is
    // rendering leaves the report whole under the rendering. A close asked by a gesture or
    // by the program is refused as long as the work runs; done() (reject, accept) is carried
    // out once the rendering is over. The printing window stays.
    void closedWhileRendering_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("geste");
        QTest::addColumn<bool>("fermee"); // the window closed once the rendering was over
        for (const int mode : {0, 1}) {
            const QString m = mode == 0 ? QStringLiteral("preview, ") : QStringLiteral("print, ");
            // A print closes its window anyway once printed.
            QTest::newRow(qPrintable(m + "reject()")) << mode << "reject" << true;
            QTest::newRow(qPrintable(m + "close()")) << mode << "close" << (mode != 0);
            QTest::newRow(qPrintable(m + "Escape")) << mode << "echap" << (mode != 0);
            QTest::newRow(qPrintable(m + "close button")) << mode << "case" << (mode != 0);
            QTest::newRow(qPrintable(m + "printing window closed")) << mode << "parent" << (mode != 0);
        }
    }
    void closedWhileRendering()
    {
        QFETCH(int, mode);
        QFETCH(QString, geste);
        QFETCH(bool, fermee);
        remplitEssai(short(mode));
        const auto delai = qScopeGuard([d = ui::Progress::delay()] { ui::Progress::setDelay(d); });
        ui::Progress::setDelay(0); // the progress window too
        QPointer<QWidget> imprimante = new QWidget;
        imprimante->setAttribute(Qt::WA_DeleteOnClose);
        imprimante->show();
        bool gardee = false; // the window and its report still there just after the gesture
        bool restee = false;
        int pages = 0;
        {
            F_RPT w(shell::Vue_Etat(), m_edition, imprimante);
            fixture::PendantTravail pendant(
                [&] {
                    if (geste == u"reject") {
                        w.reject();
                    } else if (geste == u"close") {
                        w.close();
                    } else if (geste == u"echap") {
                        QTest::keyClick(&w, Qt::Key_Escape);
                    } else if (geste == u"case") { // as the window manager's close button sends it
                        QCloseEvent fermeture;
                        QCoreApplication::sendEvent(w.windowHandle(), &fermeture);
                    } else {
                        imprimante->close();
                    }
                    gardee = w.isVisible() && w.report();
                },
                [&] {
                    restee = w.isVisible();
                    pages = w.CRViewer91->pageCount();
                    w.reject();
                });
            montre(w);
            QVERIFY(pendant.fait());
        }
        QVERIFY(gardee);
        QVERIFY(imprimante); // never pulled from under its report window
        QVERIFY(imprimante->isVisible());
        delete imprimante;
        QCOMPARE(!restee, fermee);
        if (mode == 0) {
            QVERIFY(pages > 0 || fermee);
        } else {
            QCOMPARE(m_sortie.appels, 1);
            QVERIFY(pdfText(m_sortie.pdf).contains("Liste des ordres - Toutes les lignes"));
        }
        QVERIFY(estVide(m_edition));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("error");
        QTest::newRow("missing template") << QStringList{"NomRpt=ABSENT.rpt"} << 1 << rpt::err::TemplateNotFound;
        QTest::newRow("damaged template") << QStringList{"NomRpt=DEFAUT.rpt"} << 1 << rpt::err::TemplateDamaged;
        QTest::newRow("formula rejected") << QStringList{"NomFormule(1)={@TITRE}", "ValFormule(1)=Inconnue(1)"} << 1
                                          << rpt::err::FormulaSyntax;
        QTest::newRow("formula rejected in preview") << QStringList{"ValFormule(2)=\"a\" +* 2"} << 0 << rpt::err::FormulaSyntax;
        QTest::newRow("formula position beyond") << QStringList{"ValFormule(9)=1"} << 1 << rpt::err::NoSuchFormula;
        QTest::newRow("location of a missing file") << QStringList{"LocTable(1)=/nowhere/ABSENT.MDB"} << 1
                                                    << rpt::err::NoLocation;
        QTest::newRow("missing file in preview") << QStringList{"NomTable(1)=TARTI", "LocTable(1)=/nowhere/A.MDB"} << 0
                                                 << rpt::err::NoLocation;
    }
    void failures()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, mode);
        QFETCH(int, error);
        remplitEssai(short(mode));
        remplit(m_edition, entries);
        const QString name = m_edition.NomRpt;
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        QCOMPARE(m_prompts->shown().size(), 2);
        const auto &shown = m_prompts->shown().at(1);
        const QString expected = QStringLiteral("Impression impossible du modèle %1\nErr. n° %2 : ").arg(name).arg(error);
        QVERIFY2(shown.text.startsWith(expected), qPrintable(shown.text));
        QVERIFY(shown.text.size() > expected.size()); // the engine's description follows
        QCOMPARE(shown.icon, ui::Icon::Critical);
        QVERIFY(!w.impressionFaite());
        QVERIFY(!w.isVisible());
        QCOMPARE(m_sortie.appels, 0);
        QVERIFY(estVide(m_edition));
        QVERIFY(!w.report());
    }

    // ---------------------------------------------------------------- no printer

    // Modes 1 and 2 on a machine without a printer: the user names a PDF file (the
    // template's name proposed) and the report goes there; no error. Cancelling the
    // name prints nothing and says nothing.
    void noPrinterGivesAPdf_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("named"); // false: the user cancels the file's name
        QTest::newRow("mode 1") << 1 << true;
        QTest::newRow("mode 2") << 2 << true;
        QTest::newRow("mode 1, cancelled") << 1 << false;
    }
    void noPrinterGivesAPdf()
    {
        QFETCH(int, mode);
        QFETCH(bool, named);
        if (ui::hasPrinter())
            QSKIP("a printer is installed here");
        Definir_Impression({}); // the engine's own print
        const QString pdf = dossier() + "choisi.pdf";
        QFile::remove(pdf);
        QString proposed;
        ui::setSaveFileChooser([&](const QString &, const QString &path, const QString &) -> std::optional<QString> {
            proposed = path;
            return named ? std::optional<QString>(pdf) : std::nullopt;
        });
        remplitEssai(short(mode));
        F_RPT w(shell::Vue_Etat(), m_edition);
        montre(w);
        ui::setSaveFileChooser({});
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmation"}); // no error
        QCOMPARE(QFileInfo(proposed).fileName(), QString("ESSAI.pdf"));
        QVERIFY(!w.isVisible());
        QVERIFY(estVide(m_edition));
        QCOMPARE(QFile::exists(pdf), named);
        QCOMPARE(w.impressionFaite(), named); // the PDF file stands for the printed sheet
        if (named)
            QVERIFY(pdfText(pdf).contains("Contrôle des ordres"));
    }

    // The preview's own buttons: print (a PDF file here, without a printer) and save as PDF.
    void previewPrintsAndSavesAsPdf_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save as PDF") << "EnregistrerPdf";
        QTest::newRow("print") << "Imprimer";
    }
    void previewPrintsAndSavesAsPdf()
    {
        QFETCH(QString, button);
        if (button == u"Imprimer" && ui::hasPrinter())
            QSKIP("a printer is installed here");
        const QString pdf = dossier() + "apercu.pdf";
        QFile::remove(pdf);
        QString proposed;
        ui::setSaveFileChooser([&](const QString &, const QString &path, const QString &) {
            proposed = path;
            return std::optional<QString>(pdf);
        });
        remplitEssai(0);
        F_RPT w(shell::Vue_Etat(), m_edition);
        w.show();
        QTRY_VERIFY(w.CRViewer91->pageCount() > 0);
        auto *action = w.CRViewer91->findChild<QAction *>(button);
        QVERIFY(action);
        action->trigger();
        ui::setSaveFileChooser({});
        QCOMPARE(QFileInfo(proposed).fileName(), QString("ESSAI.pdf"));
        QVERIFY(pdfText(pdf).contains("Liste des ordres - Toutes les lignes"));
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmation"});
        QCOMPARE(m_sortie.appels, 0);
        QVERIFY(w.isVisible()); // the preview stays
        w.close();
    }
};


QTEST_MAIN(tst_f_rpt)
#include "tst_f_rpt.moc"
