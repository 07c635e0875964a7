// A file written beside its name and put in place by one rename: the old file is replaced
// only once the new one is whole, and no temporary file is left behind.

#include "platform/partfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_partfile : public QObject {
    Q_OBJECT

    static QByteArray contenu(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    static void ecrit(const QString &file, const QByteArray &texte)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }

private slots:
    void remplacement_data()
    {
        QTest::addColumn<QByteArray>("ancien"); // empty: no file before
        QTest::addColumn<bool>("valide");
        QTest::addColumn<QByteArray>("apres");
        QTest::newRow("new file") << QByteArray() << true << QByteArray("nouveau");
        QTest::newRow("old file replaced") << QByteArray("ancien") << true << QByteArray("nouveau");
        QTest::newRow("stopped: old file kept") << QByteArray("ancien") << false << QByteArray("ancien");
        QTest::newRow("stopped: no file") << QByteArray() << false << QByteArray("(none)");
    }
    void remplacement()
    {
        QFETCH(QByteArray, ancien);
        QFETCH(bool, valide);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("liste.xlsx"));
        if (!ancien.isEmpty())
            ecrit(file, ancien);
        ecrit(dir.filePath(QStringLiteral(".liste.xlsx.part")), "reste d'une écriture arrêtée");
        {
            ui::PartFile part(file);
            QCOMPARE(part.path(), dir.filePath(QStringLiteral(".liste.xlsx.part")));
            QVERIFY(!QFile::exists(part.path()));
            ecrit(part.path(), "nouveau");
            QCOMPARE(contenu(file), ancien.isEmpty() ? QByteArray("(none)") : ancien);
            if (valide)
                QVERIFY(part.commit());
        }
        QTEST(contenu(file), "apres");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QDir(dir.path()).entryList(QDir::Files));
    }

    // A rename that cannot replace the target (a folder of that name): false, and the
    // temporary file is removed.
    void renommageRefuse()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapport.pdf"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("rapport.pdf")));
        QVERIFY(QDir(file).mkdir(QStringLiteral("dedans")));
        QString temporaire;
        {
            ui::PartFile part(file);
            temporaire = part.path();
            ecrit(part.path(), "nouveau");
            QVERIFY(!part.commit());
        }
        QVERIFY(!QFile::exists(temporaire));
    }
};

QTEST_GUILESS_MAIN(tst_partfile)
#include "tst_partfile.moc"
