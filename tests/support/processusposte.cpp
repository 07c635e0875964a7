/*
 * Turns a station's output lines into state: lit() takes in whatever full lines have come, and
 * Attend() polls each station in turn until one lit() reports a change. MESSAGE lines are gathered
 * without counting as a change.
 */
#include "processusposte.h"

#include <QElapsedTimer>

namespace fixture {

bool Poste_Processus::lit()
{
    bool change = false;
    while (processus->canReadLine()) {
        const QString ligne = QString::fromUtf8(processus->readLine()).chopped(1);
        if (ligne.startsWith(QLatin1String("POINT "))) {
            etat = Etat::AuPoint;
            point = ligne.mid(6);
            change = true;
        } else if (ligne.startsWith(QLatin1String("MESSAGE "))) {
            fin.messages << ligne.mid(8);
        } else if (ligne.startsWith(QLatin1String("FIN "))) {
            fin.issue = ligne.mid(4).section(u' ', 0, 0);
            // "FIN ok deux mots" gives the issue "ok" and the detail "deux mots".
            fin.detail = ligne.mid(4).section(u' ', 1);
            etat = Etat::Fini;
            change = true;
        }
    }
    // Ended without a FIN line. Lines that came in after the loop are left for the next call,
    // before the end is declared.
    if (etat != Etat::Fini && processus->state() == QProcess::NotRunning && !processus->canReadLine()) {
        fin.issue = QStringLiteral("arret");
        fin.detail = QString::fromUtf8(processus->readAllStandardError()).right(600);
        etat = Etat::Fini;
        change = true;
    }
    return change;
}

bool Attend(const QList<Poste_Processus *> &courants, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (Poste_Processus *p : courants) {
            p->processus->waitForReadyRead(5);
            // Called whatever the wait returned, since lines may already be buffered or the
            // process gone.
            if (p->lit())
                return true;
        }
    }
    return false;
}

} // namespace fixture
