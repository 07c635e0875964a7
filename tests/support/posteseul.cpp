/*
 * Steps one child process: Suivant() writes a newline to release it, then waits through Attend()
 * for its next change of state, while Tue() ends it early; both leave the state and outcome in
 * m_poste. Separately, Empreinte_Famille() reduces the data bases to a map of digests, which
 * Ecarts() compares key by key.
 */
#include "posteseul.h"

#include "platform/database.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QThread>

namespace fixture {

namespace {

// A station alone waits for no one: a point not reached by then will never be.
constexpr int Attente_Point_ms = 20000;

} // namespace

Poste_Seul::Poste_Seul(const QString &programme, const QString &racine, const QString &poste, const QString &route)
{
    m_poste.processus->setProgram(programme);
    m_poste.processus->setArguments({racine, poste, route});
    m_poste.processus->start();
}

Poste_Seul::~Poste_Seul()
{
    if (m_poste.processus->state() != QProcess::NotRunning) {
        m_poste.processus->kill();
        m_poste.processus->waitForFinished(5000);
    }
}

bool Poste_Seul::Suivant()
{
    if (m_poste.etat == Poste_Processus::Etat::Fini)
        return false;
    // On the first call the state is Court, so nothing is written: the station is still on its way
    // to its first point.
    if (m_poste.etat == Poste_Processus::Etat::AuPoint) {
        m_poste.etat = Poste_Processus::Etat::Court;
        m_poste.processus->write("\n");
    }
    // Attend() also returns true when the station ends, so the state returned below tells a point
    // from an end.
    if (!Attend({&m_poste}, Attente_Point_ms)) {
        Tue();
        // Set after Tue(), which would otherwise leave "tué" as the detail instead of the last
        // point reached.
        m_poste.fin = {QStringLiteral("arret"), QStringLiteral("aucun point atteint après ") + m_poste.point, {}};
        m_poste.etat = Poste_Processus::Etat::Fini;
    }
    return m_poste.etat == Poste_Processus::Etat::AuPoint;
}

bool Poste_Seul::Sortie_Propre()
{
    m_poste.processus->waitForFinished(10000);
    // waitForFinished() also returns false for a process already gone, so the state is read
    // instead.
    return m_poste.processus->state() == QProcess::NotRunning && m_poste.processus->exitStatus() == QProcess::NormalExit;
}

void Poste_Seul::Tue(int apresMs)
{
    if (apresMs >= 0 && m_poste.etat == Poste_Processus::Etat::AuPoint) {
        m_poste.processus->write("\n");
        // The sleep blocks the event loop, so the newline must be sent first or the station would
        // stay at its point.
        m_poste.processus->waitForBytesWritten(1000);
        QThread::msleep(ulong(apresMs));
    }
    m_poste.processus->kill();
    m_poste.processus->waitForFinished(5000);
    m_poste.etat = Poste_Processus::Etat::Fini;
    m_poste.fin.issue = QStringLiteral("arret");
    m_poste.fin.detail = QStringLiteral("tué");
}

Empreinte Empreinte_Famille(const demo::Family &famille)
{
    Empreinte empreinte;
    for (const QString &chemin : {famille.planPath, famille.stockPath, famille.communePath, famille.achatPath,
                                  famille.tradPath, famille.dbpathPath, famille.relnotesPath}) {
        if (chemin.isEmpty() || !QFileInfo::exists(chemin))
            continue;
        db::Database base = db::Database::open(chemin, true);
        for (const QString &table : base.tableNames()) {
            QStringList rangees;
            {
                db::Query q = base.query(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
                while (q.next()) {
                    QStringList valeurs;
                    // Null gets its own sign, so it does not read like an empty text.
                    for (int i = 0; i < q.columnCount(); ++i)
                        valeurs << (q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString());
                    // The separator keeps "ab", "c" apart from "a", "bc".
                    rangees << valeurs.join(u'\x1f');
                }
            }
            // The SELECT asks for no order, so sorting makes equal contents give equal digests;
            // duplicate rows still count.
            rangees.sort();
            const QByteArray digest =
                QCryptographicHash::hash(rangees.join(u'\x1e').toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
            empreinte.insert(QFileInfo(chemin).fileName() + u'/' + table,
                             QStringLiteral("%1 rangées %2").arg(rangees.size()).arg(QString::fromLatin1(digest)));
        }
        base.close();
    }
    return empreinte;
}

QStringList Ecarts(const Empreinte &attendue, const Empreinte &trouvee)
{
    QStringList ecarts;
    // The union of both key sets, so a table found on one side only is reported too, as "absente".
    Empreinte toutes = attendue;
    toutes.insert(trouvee);
    for (auto t = toutes.cbegin(); t != toutes.cend(); ++t) {
        const QString a = attendue.value(t.key(), QStringLiteral("absente"));
        const QString b = trouvee.value(t.key(), QStringLiteral("absente"));
        if (a != b)
            ecarts << QStringLiteral("%1 : %2 au lieu de %3").arg(t.key(), b, a);
    }
    return ecarts;
}

} // namespace fixture
