#pragma once
// What every test of failing writes runs: a road of the station program on a fresh copy
// of the family, under a file system that fails the k-th write or sync of the family's
// data folder as a full disk (once, the space then back; or for good) or a failing
// device, k sampled over the road's writes; then the family opened again as the program
// opens it, and checked: every file passes the engine's integrity check; the family is
// as it was before one of the road's units or at its end (each unit whole or absent);
// the invariants hold; the messages are French, the engine's text only after "(Détail :
// …)", and none calls a sound file damaged; a road that says it is done left the family
// as done, and one that says it was refused told the user so.

#include "app/stock_run.h"
#include "harnais.h"
#include "shell/demarrage.h"
#include "support/posteseul.h"
#include "support/promptsscope.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace ecritures {

inline const QString Programme = QStringLiteral(VESTRAMO_POSTE_PROGRAMME);
inline const QString Poste = QStringLiteral("POSTE1");

// A fresh copy of the model family.
struct Copie {
    QTemporaryDir dossier;
    demo::Family famille;
    explicit Copie(const demo::Family &modele)
    {
        if (!dossier.isValid() || !fixture::Copie_Famille(modele, dossier.path()))
            qFatal("famille non copiée");
        famille = fixture::Famille_Sous(modele, dossier.path());
    }
};

// The road run alone to its end, stepped: the print of the family before each unit of
// work and at its end.
struct Reference {
    fixture::Fin_Poste issue;
    QList<fixture::Empreinte> bornes;
};

inline Reference Course_Reference(const demo::Family &famille, const QString &route)
{
    Reference r;
    fixture::Poste_Seul poste(Programme, famille.root, Poste, route);
    while (poste.Suivant())
        if (poste.point() == u"lectures faites")
            r.bornes << fixture::Empreinte_Famille(famille);
    r.issue = poste.fin();
    r.bornes << fixture::Empreinte_Famille(famille);
    return r;
}

// A run straight through under the failing file system: "compte", or "write:k:once" ...
struct Course_Panne {
    fixture::Fin_Poste fin;
    QList<int> validations; // the writes made before each commit of a unit
    int ecritures = 0;
    int syncs = 0;
    int echecs = 0;
};

inline Course_Panne Course_Sous_Panne(const demo::Family &famille, const QString &route, const QString &panne)
{
    Course_Panne c;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VESTRAMO_PANNE"), panne);
    env.insert(QStringLiteral("VESTRAMO_PANNE_DOSSIER"), QFileInfo(famille.planPath).absolutePath());
    p.setProcessEnvironment(env);
    p.start(Programme, {famille.root, Poste, route});
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    c.fin.issue = QStringLiteral("arret");
    for (const QString &ligne : lignes) {
        if (ligne.startsWith(QLatin1String("MESSAGE "))) {
            c.fin.messages << ligne.mid(8);
        } else if (ligne.startsWith(QLatin1String("VALIDATION "))) {
            c.validations << ligne.mid(11).toInt();
        } else if (ligne.startsWith(QLatin1String("ECRITURES "))) {
            const QStringList n = ligne.mid(10).split(u' ');
            c.ecritures = n.value(0).toInt();
            c.syncs = n.value(1).toInt();
            c.echecs = n.value(2).toInt();
        } else if (ligne.startsWith(QLatin1String("FIN "))) {
            c.fin.issue = ligne.mid(4).section(u' ', 0, 0);
            c.fin.detail = ligne.mid(4).section(u' ', 1);
        }
    }
    if (c.fin.issue == u"arret")
        c.fin.detail = QString::fromUtf8(p.readAllStandardError()).right(600);
    return c;
}

// The k to fail among a road's n writes: the first three, the last, the first and last
// writes of each commit of a unit (those up to the next commit's or the end: the
// journal's flush, its sync, the files' pages, the journal's end), and `autres` more
// spread over the rest.
inline QList<int> Ecritures_Choisies(const Course_Panne &compte, int autres)
{
    const int n = compte.ecritures;
    QSet<int> k{1, 2, 3, n};
    for (qsizetype i = 0; i < compte.validations.size(); ++i) {
        const int debut = compte.validations.at(i) + 1;
        const int fin = i + 1 < compte.validations.size() ? compte.validations.at(i + 1) : n;
        k << debut << debut + 1 << fin;
    }
    for (int i = 1; i <= autres; ++i)
        k << 1 + int(qint64(n - 1) * i / (autres + 1));
    QList<int> choisies;
    for (const int x : std::as_const(k))
        if (x >= 1 && x <= n)
            choisies << x;
    std::sort(choisies.begin(), choisies.end());
    return choisies;
}

// Each file of the family through the engine's integrity check; one line per fault.
inline QStringList Integrite(const demo::Family &famille)
{
    QStringList fautes;
    for (const QString &chemin : {famille.planPath, famille.stockPath, famille.communePath, famille.achatPath,
                                  famille.tradPath, famille.dbpathPath, famille.relnotesPath}) {
        if (chemin.isEmpty() || !QFileInfo::exists(chemin))
            continue;
        db::Database base = db::Database::open(chemin, true);
        QStringList lignes;
        {
            db::Query q = base.query(QStringLiteral("PRAGMA integrity_check"));
            while (q.next())
                lignes << q.value(0).toString();
        }
        base.close();
        if (lignes != QStringList{QStringLiteral("ok")})
            fautes << QFileInfo(chemin).fileName() + QStringLiteral(" endommagé : ") + lignes.join(u"; ");
    }
    return fautes;
}

// The family opened as the program opens it at its start (a journal left is undone
// there); a start refused, or a message in the engine's words, is a fault.
inline QStringList Reouvre(const demo::Family &famille)
{
    const fixture::PromptsScope messages;
    const fixture::DossierCourant ici(QDir(famille.root).filePath(Poste));
    shell::Etapes_Demarrage etapes;
    etapes.ouvreStock = [] { return app::Ouvre_Stock(); };
    etapes.modules = QList<shell::ModuleAcces>{};
    const bool ouverte = shell::Demarrage(etapes);
    shell::Fin_Execution();
    QStringList fautes;
    if (!ouverte)
        fautes << QStringLiteral("la famille ne s'ouvre plus : ") + messages.prompts->texts().join(QStringLiteral(" / "));
    for (const QString &m : fixture::Texte_Moteur(messages.prompts->texts()))
        fautes << QStringLiteral("texte du moteur à l'ouverture : ") + m;
    return fautes;
}

// The rows of a table in a print ("FILE.MDB/TABLE").
inline int Rangees(const fixture::Empreinte &e, const QString &table)
{
    return e.value(table).section(u' ', 0, 0).toInt();
}

// The launch says what it made ("N OF, M DA"): the orders and the purchase requests that
// the files hold beyond those they held before it. Its shortages, computed on a scratch
// file before any order, may fail and be told while the orders go on: the state it then
// leaves, orders without requests, is none of the solo run's.
inline QStringList Compte_Lancement(const Reference &ref, const fixture::Empreinte &laissee, const QString &detail)
{
    static const QRegularExpression compte(QStringLiteral("^(\\d+) OF, (\\d+) DA$"));
    const QRegularExpressionMatch m = compte.match(detail);
    const int ordres = Rangees(laissee, QStringLiteral("VESTRAMO.MDB/TOFA")) - Rangees(ref.bornes.first(), QStringLiteral("VESTRAMO.MDB/TOFA"));
    const int demandes = Rangees(laissee, QStringLiteral("SYLDANTE.MDB/TDEM")) - Rangees(ref.bornes.first(), QStringLiteral("SYLDANTE.MDB/TDEM"));
    if (!m.hasMatch() || m.captured(1).toInt() != ordres || m.captured(2).toInt() != demandes)
        return {QStringLiteral("le lancement dit « %1 », les fichiers tiennent %2 OF et %3 DA de plus").arg(detail).arg(ordres).arg(demandes)};
    return {};
}

// The faults of one run under a failing write or sync.
inline QStringList Constate(const demo::Family &famille, const QString &route, const Reference &ref,
                            const Course_Panne &c)
{
    QStringList fautes;
    const fixture::Fin_Poste &f = c.fin;
    if (f.issue != u"fait" && f.issue != u"refuse")
        return {QStringLiteral("le poste finit « %1 » : %2").arg(f.issue, f.detail)};
    for (const QString &m : fixture::Texte_Moteur(f.messages))
        fautes << QStringLiteral("texte du moteur : ") + m;
    fautes << Reouvre(famille);
    if (!fautes.isEmpty())
        return fautes;
    fautes << Integrite(famille);
    if (!fautes.isEmpty())
        return fautes;
    // Told to replace a sound file by its backup, a planner would lose a day's work.
    for (const QString &m : f.messages)
        if (m.contains(QStringLiteral("endommagé")))
            fautes << QStringLiteral("fichier sain dit endommagé : ") + QString(m).replace(famille.root, QStringLiteral("…"));
    const fixture::Empreinte laissee = fixture::Empreinte_Famille(famille);
    const QString dernier = f.messages.isEmpty() ? QString() : f.messages.last();
    if (route == u"lancement") {
        if (f.issue == u"fait")
            fautes << Compte_Lancement(ref, laissee, f.detail);
    } else if (!ref.bornes.contains(laissee)) {
        fautes << QStringLiteral("unité à moitié écrite : ") + fixture::Ecarts(ref.bornes.first(), laissee).join(u"; ");
    } else if (f.issue == u"fait" && laissee != ref.bornes.last())
        fautes << QStringLiteral("dit fait (%1), fichiers autres : ").arg(f.detail)
                      + fixture::Ecarts(ref.bornes.last(), laissee).join(u"; ");
    if (f.issue == u"refuse" && f.messages.isEmpty())
        fautes << QStringLiteral("refusé sans message (%1)").arg(f.detail);
    if (f.issue == u"refuse" && laissee == ref.bornes.last() && ref.bornes.first() != laissee)
        fautes << QStringLiteral("dit refusé (%1), tout écrit : « %2 »").arg(f.detail, dernier);
    fautes << fixture::Invariants_Famille(famille);
    return fautes;
}

// Runs the road under every fault chosen: writes (`autres` spread beyond those always
// taken), then syncs (the first, the last, one between), each once and for good, as a
// full disk; and, as a failing device, every write from the first of each commit on. The
// faults found, each with the first run that showed it; the runs counted in `courses`.
inline QMap<QString, QString> Parcourt(const demo::Family &modele, const QString &route, int autres, int &courses,
                                        QString &journal)
{
    QMap<QString, QString> fautes;
    const Reference ref = [&] {
        const Copie c(modele);
        return Course_Reference(c.famille, route);
    }();
    if (ref.issue.issue != u"fait") {
        fautes.insert(QStringLiteral("la route seule n'aboutit pas : %1 %2 %3")
                          .arg(ref.issue.issue, ref.issue.detail, ref.issue.messages.join(u" / ")),
                      QStringLiteral("sans panne"));
        return fautes;
    }
    const Course_Panne compte = [&] {
        const Copie c(modele);
        return Course_Sous_Panne(c.famille, route, QStringLiteral("compte"));
    }();
    if (compte.fin.issue != u"fait" || compte.ecritures == 0) {
        fautes.insert(QStringLiteral("compte : %1 %2, %3 écritures").arg(compte.fin.issue, compte.fin.detail).arg(compte.ecritures),
                      QStringLiteral("sans panne"));
        return fautes;
    }
    QList<QString> pannes;
    for (const int k : Ecritures_Choisies(compte, autres))
        for (const char *duree : {"once", "lasting"})
            pannes << QStringLiteral("write:%1:%2").arg(k).arg(QLatin1String(duree));
    // A device that fails from the first write of each commit on.
    for (const int v : std::as_const(compte.validations))
        pannes << QStringLiteral("write:%1:lasting:io").arg(v + 1);
    for (const int k : QSet<int>{1, (compte.syncs + 1) / 2, compte.syncs})
        if (k >= 1)
            for (const char *duree : {"once", "lasting"})
                pannes << QStringLiteral("sync:%1:%2").arg(k).arg(QLatin1String(duree));
    QMap<QString, int> issues;
    for (const QString &panne : std::as_const(pannes)) {
        const Copie c(modele);
        const Course_Panne course = Course_Sous_Panne(c.famille, route, panne);
        ++courses;
        const QString dernier = course.fin.messages.isEmpty() ? QString() : course.fin.messages.last();
        ++issues[course.fin.issue + QStringLiteral(" « ") + QString(dernier).replace(c.famille.root, QStringLiteral("…"))
                 + QStringLiteral(" »")];
        for (const QString &f : Constate(c.famille, route, ref, course))
            if (!fautes.contains(f))
                fautes.insert(f, panne);
    }
    journal = QStringLiteral("%1 : %2 écritures, %3 syncs, %4 validations, %5 pannes")
                  .arg(route)
                  .arg(compte.ecritures)
                  .arg(compte.syncs)
                  .arg(compte.validations.size())
                  .arg(pannes.size());
    for (auto i = issues.cbegin(); i != issues.cend(); ++i)
        journal += QStringLiteral("\n  %1 × %2").arg(i.value()).arg(i.key());
    return fautes;
}

} // namespace ecritures

namespace ecritures {

// The test of one road: every fault found is told with the run that showed it.
inline void Verifie_Route(const demo::Family &modele, const QString &route, int autres)
{
    int courses = 0;
    QString journal;
    const QMap<QString, QString> fautes = Parcourt(modele, route, autres, courses, journal);
    qInfo().noquote() << journal;
    QStringList texte;
    for (auto f = fautes.cbegin(); f != fautes.cend(); ++f)
        texte << f.value() + QStringLiteral(" : ") + f.key();
    QVERIFY2(fautes.isEmpty(), qPrintable(texte.join(QStringLiteral("\n  "))));
}

} // namespace ecritures
