// The launch's progress frame: each text it is told shows whole on its line, its count
// first, while the launch runs and at its end, whatever the faces measure.

#include "workbench/frm_creof.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using workbench::Frm_CREOF;

class tst_frm_creof : public QObject {
    Q_OBJECT

    // The character shown at the left edge of the line and the one after the last shown at
    // its right edge, as positions in its text.
    static QPair<int, int> bords(QLineEdit *ligne)
    {
        const int y = ligne->height() / 2;
        return {ligne->cursorPositionAt(QPoint(4, y)), ligne->cursorPositionAt(QPoint(ligne->width() - 4, y))};
    }

private slots:
    // The texts of the launch at their longest: the shortages' requests told beside those
    // the shortages window made, and large counts.
    void texteEntier_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("texte");
        QTest::newRow("gammes") << 1 << QStringLiteral("Contrôle des gammes terminé");
        QTest::newRow("sous-traitance en cours") << 2 << QStringLiteral("Création des commandes de sous traitance en cours");
        QTest::newRow("sous-traitance") << 2 << QStringLiteral("12345 Commandes de sous traitance créées");
        QTest::newRow("DA en cours") << 3 << QStringLiteral("Création des DA pour le stock en cours");
        QTest::newRow("DA") << 3 << QStringLiteral("12345 DA pour le stock créées");
        QTest::newRow("DA et DA déjà créées")
            << 3 << QStringLiteral("12345 DA pour le stock créées, 678 DA déjà créées depuis la fenêtre des manquants");
        QTest::newRow("OF en cours") << 4 << QStringLiteral("Création de l'OF 123456 en cours");
        QTest::newRow("OF") << 4 << QStringLiteral("12345 OF créés");
    }
    void texteEntier()
    {
        QFETCH(int, ligne);
        QFETCH(QString, texte);
        QWidget fenetre;
        fenetre.show();
        Frm_CREOF cadre(&fenetre);
        cadre.Debut();
        QVERIFY(cadre.isVisible());
        cadre.tell(ligne, texte);
        QLineEdit *const lignes[] = {cadre.CTX_CREOF1, cadre.CTX_CREOF2, cadre.CTX_CREOF3, cadre.CTX_CreOF4};
        QLineEdit *l = lignes[ligne - 1];
        QCOMPARE(l->text(), texte);
        QCOMPARE(bords(l), qMakePair(0, int(texte.size())));
        QVERIFY(cadre.screen()->availableGeometry().width() >= cadre.width());
        // At the end too, with "OK" given the focus.
        cadre.Fin();
        QVERIFY(cadre.Cmd_creOF->isEnabled());
        QCOMPARE(bords(l), qMakePair(0, int(texte.size())));
    }

    // A text wider than the screen shows its start, where the count is.
    void texteTropLong()
    {
        QWidget fenetre;
        fenetre.show();
        Frm_CREOF cadre(&fenetre);
        cadre.Debut();
        const QString texte = QStringLiteral("12345 DA pour le stock créées") + QString(400, u'.');
        cadre.tell(3, texte);
        QCOMPARE(bords(cadre.CTX_CREOF3).first, 0);
        QVERIFY(bords(cadre.CTX_CREOF3).second < texte.size());
        QVERIFY(cadre.screen()->availableGeometry().width() >= cadre.width());
    }
};

QTEST_MAIN(tst_frm_creof)
#include "tst_frm_creof.moc"
