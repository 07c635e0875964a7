#include "deuxpostes.h"

#include "processusposte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace fixture {

namespace {

// How long a station stepped may take to reach its next point before it is deemed to
// wait for the other's lock; and how long both may stay silent before the run is stopped
// (beyond the engine's busy timeout, after which a waiting station gives up by itself).
constexpr int Attente_Pas_ms = 1500;
constexpr int Attente_Blocage_ms = 30000;

const char Point_Lectures[] = "lectures faites"; // before its unit begins: it holds no lock

} // namespace

demo::Family Famille_Sous(const demo::Family &modele, const QString &racine)
{
    const auto sous = [&](const QString &chemin) {
        return chemin.isEmpty() ? chemin : QDir(racine).filePath(QDir(modele.root).relativeFilePath(chemin));
    };
    demo::Family f = modele;
    f.root = racine;
    for (QString *chemin : {&f.programDir, &f.planPath, &f.stockPath, &f.communePath, &f.achatPath, &f.tradPath,
                            &f.dbpathPath, &f.iniPath, &f.relnotesPath})
        *chemin = sous(*chemin);
    if (modele.programDir.endsWith(u'/'))
        f.programDir += u'/';
    if (modele.root.endsWith(u'/'))
        f.root += u'/';
    return f;
}

bool Copie_Famille(const demo::Family &modele, const QString &racine)
{
    const QDir source(modele.root);
    QDirIterator it(modele.root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString cible = QDir(racine).filePath(source.relativeFilePath(chemin));
        if (!QDir().mkpath(QFileInfo(cible).absolutePath()) || !QFile::copy(chemin, cible))
            return false;
    }
    return true;
}

QStringList Texte_Moteur(const QStringList &messages)
{
    static const QRegularExpression detail(QStringLiteral(R"(\(Détail : [^)]*\))"));
    static const QRegularExpression moteur(
        QStringLiteral("database is locked|database table is locked|no such table|no such column|constraint failed|"
                       "UNIQUE|SQL logic error|disk I/O|unable to open|readonly database|cannot start a transaction|"
                       "cannot commit|cannot rollback|syntax error|Parameter count|Driver not loaded|not an error|"
                       "out of memory|is too small to accept|disk is full|disk image is malformed"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList trouves;
    for (const QString &m : messages) {
        const QString sansDetail = QString(m).remove(detail);
        if (moteur.match(sansDetail).hasMatch())
            trouves << m;
    }
    return trouves;
}

Deux_Postes::Deux_Postes(QString programme, demo::Family modele, QString route1, QString route2, int bascules)
    : m_programme(std::move(programme)), m_modele(std::move(modele)), m_routes{std::move(route1), std::move(route2)},
      m_bascules(bascules)
{
}

Entrelacement Deux_Postes::Execute(const QString &racine, const QList<int> &prefixe,
                                   QList<std::pair<int, int>> &choix) const
{
    Entrelacement e;
    Poste_Processus postes[2];
    for (int i = 0; i < 2; ++i) {
        postes[i].processus->setProgram(m_programme);
        postes[i].processus->setArguments({racine, QStringLiteral("POSTE%1").arg(i + 1), m_routes[i]});
        postes[i].processus->start();
    }
    int dernier = -1; // the station stepped last
    int bascules = 0; // the times a choice stepped the other one
    for (;;) {
        QList<Poste_Processus *> courants;
        QList<int> prets;
        for (int i = 0; i < 2; ++i) {
            if (postes[i].etat == Poste_Processus::Etat::Court)
                courants << &postes[i];
            else if (postes[i].etat == Poste_Processus::Etat::AuPoint)
                prets << i;
        }
        if (prets.isEmpty()) {
            if (courants.isEmpty())
                break;
            if (!Attend(courants, Attente_Blocage_ms)) {
                e.bloques = true;
                break;
            }
            continue;
        }
        int pas = prets.first();
        if (!courants.isEmpty()) {
            // The running one may be about to stop at its point; if it does not, it waits
            // for the lock the waiting one holds, which must go on. One that left its
            // reads to begin its unit while the other's unit is begun waits for sure.
            const bool verrou = postes[pas].point != QLatin1String(Point_Lectures);
            if (!(verrou && courants.first()->point == QLatin1String(Point_Lectures))
                && Attend(courants, Attente_Pas_ms))
                continue;
        } else if (prets.size() == 2) {
            // Choice 0 steps the station stepped last again, 1 the other one: a switch,
            // allowed while the run has made fewer than the bound.
            const int options = m_bascules < 0 || dernier < 0 || bascules < m_bascules ? 2 : 1;
            const int c = choix.size() < prefixe.size() ? std::min(prefixe.at(choix.size()), options - 1) : 0;
            choix.append({options, c});
            pas = dernier < 0 ? c : c == 0 ? dernier : 1 - dernier;
            if (dernier >= 0 && pas != dernier)
                ++bascules;
        }
        dernier = pas;
        Poste_Processus &p = postes[pas];
        e.pas << QStringLiteral("%1 %2").arg(pas + 1).arg(p.point);
        p.etat = Poste_Processus::Etat::Court;
        p.processus->write("\n");
    }
    for (int i = 0; i < 2; ++i) {
        if (postes[i].etat != Poste_Processus::Etat::Fini) {
            postes[i].processus->kill();
            postes[i].fin.issue = QStringLiteral("arret");
            postes[i].fin.detail = QStringLiteral("arrêté par le pilote : bloqué");
        }
        postes[i].processus->waitForFinished(5000);
        e.postes[i] = postes[i].fin;
    }
    return e;
}

int Deux_Postes::Parcourt(const std::function<void(const demo::Family &, const Entrelacement &)> &verifie,
                          int maximum) const
{
    QList<int> prefixe;
    int n = 0;
    while (n < maximum) {
        QTemporaryDir dossier;
        if (!dossier.isValid() || !Copie_Famille(m_modele, dossier.path()))
            qFatal("famille non copiée");
        const demo::Family famille = Famille_Sous(m_modele, dossier.path());
        QList<std::pair<int, int>> choix;
        const Entrelacement e = Execute(famille.root, prefixe, choix);
        ++n;
        verifie(famille, e);
        // Depth first over the choices made: the last one with a station not yet tried.
        while (!choix.isEmpty() && choix.last().second + 1 >= choix.last().first)
            choix.removeLast();
        if (choix.isEmpty())
            break;
        prefixe.clear();
        for (qsizetype i = 0; i + 1 < choix.size(); ++i)
            prefixe << choix.at(i).second;
        prefixe << choix.last().second + 1;
    }
    return n;
}

} // namespace fixture
