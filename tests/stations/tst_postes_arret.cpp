// A station killed in the middle of a road that writes shared files, at each named point
// of its units of work in turn and a few milliseconds after leaving it, as a power cut or
// a killed program stops it. After each kill the family opens again as the program opens
// it (the engine undoes the unit cut short), says nothing in the engine's words, keeps
// its invariants and holds each unit whole or not at all: killed at a point, it holds what
// it held before that point's unit; killed between points, what it held before one of
// the units or at the end. The road then runs again to its end on that family: done, or
// refused in French with nothing written; done exactly as the first run when no unit was.

#include "ecritures.h"
#include "harnais.h"
#include "shell/demarrage.h"
#include "support/posteseul.h"
#include "support/promptsscope.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using ecritures::Poste;
using ecritures::Programme;
const QString Lectures_Faites = QStringLiteral("lectures faites");

// A run alone to its end: its points in order, the print of the family at each "lectures
// faites" (before that unit's transaction begins: everything before it committed) and at
// its end.
struct Course {
    QStringList points;
    QList<fixture::Empreinte> avantUnite; // by point: the print before the unit it belongs to
    fixture::Empreinte fin;
    fixture::Fin_Poste issue;
};

using ecritures::Copie;

Course Course_Seule(const demo::Family &famille, const QString &route)
{
    Course c;
    fixture::Poste_Seul poste(Programme, famille.root, Poste, route);
    fixture::Empreinte avant;
    while (poste.Suivant()) {
        if (poste.point() == Lectures_Faites)
            avant = fixture::Empreinte_Famille(famille);
        c.points << poste.point();
        c.avantUnite << avant;
    }
    c.issue = poste.fin();
    c.fin = fixture::Empreinte_Famille(famille);
    return c;
}

// What a kill left and what became of it: the faults, and its class for the test's log.
struct Constat {
    QStringList fautes;
    QString classe;
};

// The journals that the killed station left beside the family's files, for the opening to undo.
int Journaux(const demo::Family &famille)
{
    int n = 0;
    QDirIterator it(famille.root, {QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        n += !it.next().contains(u'/' + Poste + u'/');
    return n;
}

// The road run again to its end on a family a kill left as `laissee`, `validees` of its
// units done: done, or refused in French with nothing written; done as the first run when
// nothing was.
void Reprise(const demo::Family &famille, const QString &route, const Course &solo, const fixture::Empreinte &laissee,
             qsizetype validees, Constat &constat)
{
    const Course c = Course_Seule(famille, route);
    const fixture::Fin_Poste &f = c.issue;
    QStringList &fautes = constat.fautes;
    if (f.issue != u"fait" && f.issue != u"refuse")
        fautes << QStringLiteral("reprise : %1 %2").arg(f.issue, f.detail);
    if (f.issue == u"refuse" && f.messages.isEmpty())
        fautes << QStringLiteral("reprise refusée sans message");
    for (const QString &m : fixture::Texte_Moteur(f.messages))
        fautes << QStringLiteral("reprise : texte du moteur : ") + m;
    if (validees == 0 && (f.issue != u"fait" || c.fin != solo.fin))
        fautes << QStringLiteral("reprise d'une famille intacte : %1 %2 %3")
                      .arg(f.issue, f.messages.join(u" / "), fixture::Ecarts(solo.fin, c.fin).join(u"; "));
    if (f.issue == u"refuse" && c.fin != laissee)
        fautes << QStringLiteral("reprise refusée qui écrit : ") + fixture::Ecarts(laissee, c.fin).join(u"; ");
    fautes << fixture::Invariants_Famille(famille);
    constat.classe += QStringLiteral(" ; reprise %1 %2").arg(f.issue, f.detail).trimmed();
    if (!f.messages.isEmpty())
        constat.classe += QStringLiteral(" « ") + f.messages.last() + QStringLiteral(" »");
}

// The family a kill left: it opens, each unit is there whole or not at all (its print one
// of `attendues`, the first of them the likeliest), the invariants hold, and the road runs
// again. `bornes`: the prints of the solo run before each unit and at its end.
Constat Apres_Arret(const demo::Family &famille, const QString &route, const Course &solo,
                    const QList<fixture::Empreinte> &attendues, const QList<fixture::Empreinte> &bornes)
{
    Constat constat;
    const int journaux = Journaux(famille);
    constat.fautes = ecritures::Reouvre(famille);
    if (!constat.fautes.isEmpty())
        return constat;
    const fixture::Empreinte laissee = fixture::Empreinte_Famille(famille);
    const qsizetype validees = bornes.indexOf(laissee);
    if (!attendues.contains(laissee))
        constat.fautes << QStringLiteral("unité à moitié écrite : ")
                              + fixture::Ecarts(attendues.first(), laissee).join(u"; ");
    constat.fautes << fixture::Invariants_Famille(famille);
    constat.classe = QStringLiteral("%1 unité(s) validée(s)%2")
                         .arg(validees)
                         .arg(journaux > 0 ? QStringLiteral(", journal défait") : QString());
    Reprise(famille, route, solo, laissee, validees, constat);
    return constat;
}

} // namespace

class tst_postes_arret : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;
    std::unique_ptr<fixture::FixtureFamily> m_troisLignes; // the launch of three lines in one group

private slots:
    void initTestCase()
    {
        m_modele = postes::Famille_Modele();
        m_troisLignes = postes::Famille_Lignes(2);
    }
    void cleanupTestCase()
    {
        m_modele.reset();
        m_troisLignes.reset();
    }

    void arret_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("troisLignes");
        for (const char *route : {"sortie-lot", "sortie-lot-choisi", "enregistre", "suppression", "cloture",
                                  "cloture-multiple", "lancement", "ordre-creation", "ordre-modification",
                                  "calendrier", "gamme"})
            QTest::newRow(route) << QString::fromLatin1(route) << false;
        // Killed in the middle of the group, after one or two of its lines: none is launched.
        QTest::newRow("lancement de trois lignes") << QStringLiteral("lancement") << true;
    }

    // Killed at each point of the road, then 0 to 4 ms and 5 to 14 ms after leaving it: in
    // the middle of its writes, of its commit, or of what follows.
    void arret()
    {
        QFETCH(QString, route);
        QFETCH(bool, troisLignes);
        const demo::Family &modele = (troisLignes ? m_troisLignes : m_modele)->family();
        const Course solo = [&] {
            const Copie c(modele);
            return Course_Seule(c.famille, route);
        }();
        QVERIFY2(solo.issue.issue == u"fait", qPrintable(solo.issue.issue + u' ' + solo.issue.detail + u' '
                                                          + solo.issue.messages.join(u" / ")));
        QVERIFY2(!solo.points.isEmpty(), "aucun point");
        QList<fixture::Empreinte> bornes; // before each unit, then at the end
        for (qsizetype k = 0; k < solo.points.size(); ++k)
            if (solo.points.at(k) == Lectures_Faites)
                bornes << solo.avantUnite.at(k);
        bornes << solo.fin;
        QRandomGenerator hasard(uint(qHash(route)));
        QMap<QString, QString> fautes; // each fault once, with the first kill that showed it
        QMap<QString, int> classes;
        int unite = 0;
        for (qsizetype k = 0; k < solo.points.size(); ++k) {
            unite += solo.points.at(k) == Lectures_Faites;
            const QString ou = QStringLiteral("unité %1, %2").arg(unite).arg(solo.points.at(k));
            for (const int delai : {-1, int(hasard.bounded(0, 5)), int(hasard.bounded(5, 15))}) {
                const Copie c(modele);
                {
                    fixture::Poste_Seul poste(Programme, c.famille.root, Poste, route);
                    for (qsizetype i = 0; i <= k; ++i)
                        QVERIFY2(poste.Suivant() && poste.point() == solo.points.at(i),
                                 qPrintable(QStringLiteral("le poste ne refait pas les mêmes points : ") + ou));
                    poste.Tue(delai);
                }
                const QString quand = delai < 0 ? QStringLiteral("tué à ") + ou
                                                 : QStringLiteral("tué %1 ms après ").arg(delai) + ou;
                // At a point, nothing of the unit is written; after it, any unit whole.
                QList<fixture::Empreinte> attendues{solo.avantUnite.at(k)};
                if (delai >= 0)
                    attendues << bornes;
                const Constat constat = Apres_Arret(c.famille, route, solo, attendues, bornes);
                ++classes[constat.classe];
                for (const QString &f : constat.fautes)
                    if (!fautes.contains(f))
                        fautes.insert(f, quand);
            }
        }
        qInfo().noquote() << QStringLiteral("%1 : %2 points, %3 unités").arg(route).arg(solo.points.size()).arg(unite);
        for (qsizetype u = 0; u + 1 < bornes.size(); ++u) {
            QStringList tables;
            for (const QString &e : fixture::Ecarts(bornes.at(u), bornes.at(u + 1)))
                tables << e.section(QStringLiteral(" : "), 0, 0);
            qInfo().noquote() << QStringLiteral("  unité %1 écrit %2").arg(u + 1).arg(tables.join(u' '));
        }
        for (auto c = classes.cbegin(); c != classes.cend(); ++c)
            qInfo().noquote() << QStringLiteral("  %1 × %2").arg(c.value()).arg(c.key());
        QStringList texte;
        for (auto f = fautes.cbegin(); f != fautes.cend(); ++f)
            texte << f.value() + QStringLiteral(" : ") + f.key();
        QVERIFY2(fautes.isEmpty(), qPrintable(texte.join(QStringLiteral("\n  "))));
    }
};

QTEST_GUILESS_MAIN(tst_postes_arret)
#include "tst_postes_arret.moc"
