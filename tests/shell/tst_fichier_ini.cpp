// The family ini file: its line format and the welcome-picture keys.

#include "platform/scriptedprompts.h"
#include "shell/fichier_ini.h"
#include "shell/etat.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace shell;

// Each test runs from a VESTRAMO folder inside a temporary root, with the ini file, if any, one
// level up in the root. Init_Params_Locaux takes no argument: it finds the file through the
// current folder and leaves its results in the global Reglages, which the tests read back.
class tst_fichier_ini : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run, so cleanup must remove the ini file or it would leak into
    // the next row.
    QTemporaryDir m_root;
    QString m_previous;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    QString iniPath() const { return m_root.path() + "/kalmorin.ini"; }
    // Opened without the Text flag, so the line ends and 8-bit bytes reach the disk exactly as
    // given. The file is closed when f goes out of scope, before the reading starts.
    void write(const QByteArray &bytes)
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    // Runs before every test and every data row.
    void init()
    {
        QVERIFY(m_root.isValid());
        QDir(m_root.path()).mkpath("VESTRAMO");
        m_previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_root.path() + "/VESTRAMO"));
        // A new recorder each time, so texts() holds the messages of the current row alone.
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup()
    {
        QDir::setCurrent(m_previous);
        QFile::remove(iniPath());
        // The path is a plain file in most tests but a folder in the last one; QFile::remove does
        // not delete a folder, so both calls are needed.
        QDir(iniPath()).removeRecursively();
        ui::setPrompts(nullptr);
        Reglages.Mire_Active = true;
        Reglages.Mire_Plan.clear();
    }

    void fileIsInTheParentFolder()
    {
        // Both paths are made absolute first, so a relative one is resolved against the VESTRAMO
        // folder.
        QCOMPARE(QFileInfo(Fichier_Ini()).absoluteFilePath(), QFileInfo(iniPath()).absoluteFilePath());
    }

    void ligneCle_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("sets");
        QTest::newRow("capitals") << "MIRE=OFF" << true;
        QTest::newRow("small letters") << "mire=off" << true;
        QTest::newRow("one blank") << "MIRE = OFF" << true;
        // One blank at most is accepted between the key and the equals sign.
        QTest::newRow("two blanks") << "MIRE  = OFF" << false;
        // The key must be whole: MIRE is also the start of this longer name.
        QTest::newRow("another key") << "MIREVESTRAMO=\"x\"" << false;
        QTest::newRow("no equals") << "MIRE OFF" << false;
    }
    void ligneCle()
    {
        QFETCH(QString, line);
        QFETCH(bool, sets);
        QCOMPARE(Ligne_Cle(line, "MIRE"), sets);
    }

    void quoted_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("value");
        QTest::newRow("path") << "MIREVESTRAMO=\"C:\\IMG\\mire.bmp\"" << true << "C:\\IMG\\mire.bmp";
        QTest::newRow("empty") << "MIREVESTRAMO=\"\"" << true << "";
        QTest::newRow("no closing quote") << "MIREVESTRAMO=\"C:\\IMG\\mire.bmp" << false << "";
        QTest::newRow("only a final quote") << "MIREVESTRAMO=mire.bmp\"" << false << "";
        // The value runs from the first quote to the last, so the inner quote is kept: a"b.
        QTest::newRow("quotes inside") << "MIREVESTRAMO=\"a\"b\"" << true << "a\"b";
    }
    void quoted()
    {
        QFETCH(QString, line);
        QFETCH(bool, hasValue);
        QFETCH(QString, value);
        const auto v = Valeur_Entre_Guillemets(line);
        // An empty value and no value differ: "" between quotes gives an empty string, a missing
        // quote gives nothing.
        QCOMPARE(v.has_value(), hasValue);
        if (hasValue)
            QCOMPARE(*v, value);
    }

    void initParamsLocaux_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("picture");
        QTest::newRow("no file") << QByteArray() << true << "";
        QTest::newRow("off") << QByteArray("MIRE=OFF\r\n") << false << "";
        // Blanks around the whole line are ignored here, unlike a second blank before the equals
        // sign.
        QTest::newRow("off in small letters, blanks around") << QByteArray("   mire = off   \r\n") << false << "";
        QTest::newRow("two blanks before equals") << QByteArray("MIRE  = OFF\r\n") << true << "";
        // A later ON does not undo an OFF.
        QTest::newRow("off then on stays off") << QByteArray("MIRE=OFF\r\nMIRE=ON\r\n") << false << "";
        QTest::newRow("empty first line hides all") << QByteArray("\r\nMIRE=OFF\r\nMIREVESTRAMO=\"a.png\"\r\n")
                                                    << true << "";
        // A line of blanks counts as empty and stops the reading, so the OFF after it is never
        // seen.
        QTest::newRow("empty line ends the reading") << QByteArray("LANGUE=1\r\n   \r\nMIRE=OFF\r\n") << true << "";
        QTest::newRow("picture") << QByteArray("MIREVESTRAMO=\"/img/mire.png\"\r\n") << true << "/img/mire.png";
        QTest::newRow("picture, one blank") << QByteArray("MIREVESTRAMO = \"/img/mire.png\"\n") << true
                                            << "/img/mire.png";
        QTest::newRow("picture without closing quote") << QByteArray("MIREVESTRAMO=\"/img/mire.png\r\n") << true
                                                       << "";
        QTest::newRow("empty picture") << QByteArray("MIREVESTRAMO=\"\"\r\n") << true << "";
        QTest::newRow("last value wins") << QByteArray("MIREVESTRAMO=\"a.png\"\r\nMIREVESTRAMO=\"b.png\"\r\n")
                                         << true << "b.png";
        // The second line lacks its opening quote and yields no value, so a.png stays.
        QTest::newRow("a later line without value keeps the earlier")
            << QByteArray("MIREVESTRAMO=\"a.png\"\r\nMIREVESTRAMO=b.png\r\n") << true << "a.png";
        QTest::newRow("other products' keys") << QByteArray("MIREBRUNELDA=\"x.png\"\r\nDEVCAL=1\r\nSITE=A\r\n")
                                              << true << "";
        // Byte E9 is é in Latin-1 but is not valid UTF-8 by itself, so this row fails if the file
        // is decoded as UTF-8.
        QTest::newRow("Western 8-bit text") << QByteArray("MIREVESTRAMO=\"/img/D\xe9mo.png\"\r\n") << true
                                            << QString::fromUtf8("/img/Démo.png");
    }
    void initParamsLocaux()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, active);
        QFETCH(QString, picture);
        if (!content.isEmpty())
            write(content);
        // Starting from the opposite values proves that the procedure writes both settings even
        // when there is no file.
        Reglages.Mire_Active = !active; // the procedure sets both from scratch
        Reglages.Mire_Plan = "before";
        Init_Params_Locaux();
        QCOMPARE(Reglages.Mire_Active, active);
        QCOMPARE(Reglages.Mire_Plan, picture);
        // No row may raise a message, not even the one without a file.
        QCOMPARE(m_prompts->texts(), QStringList());
    }

    void unreadableFileIsReportedAndTheStartGoesOn()
    {
        QVERIFY(QDir().mkpath(iniPath())); // a folder where the file should be
        Init_Params_Locaux();
        QCOMPARE(m_prompts->texts().size(), 1);
        // Just the start is compared; the rest of the message is left open, and shown if the check
        // fails.
        QVERIFY2(m_prompts->texts().first().startsWith("Procedure Init_Params_Locaux : "),
                 qPrintable(m_prompts->texts().first()));
        QVERIFY(Reglages.Mire_Active);
    }
};

// No widget is used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_fichier_ini)
#include "tst_fichier_ini.moc"
