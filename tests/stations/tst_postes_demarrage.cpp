// A station whose start is refused (its stock data base missing) says so and ends as a
// program ends, whatever it opened before the refusal: no crash once its last line is
// written, which a driver would read as a station that died.

#include "harnais.h"
#include "support/posteseul.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString Programme = QStringLiteral(VESTRAMO_POSTE_PROGRAMME);

} // namespace

class tst_postes_demarrage : public QObject {
    Q_OBJECT

private slots:
    void refusedStartEndsCleanly()
    {
        const std::unique_ptr<fixture::FixtureFamily> modele = postes::Famille_Modele();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid() && fixture::Copie_Famille(modele->family(), dossier.path()));
        const demo::Family famille = fixture::Famille_Sous(modele->family(), dossier.path());
        QVERIFY(QFile::remove(famille.stockPath));
        fixture::Poste_Seul poste(Programme, famille.root, QStringLiteral("POSTE1"), QStringLiteral("cloture"));
        QVERIFY(!poste.Suivant());
        QCOMPARE(poste.fin().issue, QString("demarrage"));
        QVERIFY(!poste.fin().messages.isEmpty());
        QVERIFY(poste.Sortie_Propre());
    }
};

QTEST_GUILESS_MAIN(tst_postes_demarrage)
#include "tst_postes_demarrage.moc"
