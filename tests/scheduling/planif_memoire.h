#pragma once
// Scheduling inputs written as short texts, for table-driven tests of the walks, and the
// result written back the same way. All days are in 2026, written "MM-dd".
//
//  calendar  "ouvres" (every weekday from 05-25 to 07-31 at rate 1), then tokens
//            "MM-dd:r" (one day) or "MM-dd..MM-dd:r" (every day of the range, weekends
//            included), later tokens overriding; "-MM-dd" removes a day.
//  sections  S1 8 h at 100 %, S2 8 h at 120 %, S0 no capacity, SP 8 h at 0 %.
//  routings  "ART=num:sec:prep:pie[:cycle[:days[:subcontractor]]] ...|ART2=...", operations
//            in the order given.
//  lines     "counter:article:priority:level:qty[:component delay[:planned start]]", in
//            the order the walk takes them; job "J0001", job line = counter.
//  load      "sec:MM-dd:hours ..." planned hours already committed.
//  rows      "counter sec MM-dd hours start end", numbers to at most four decimals.

#include "scheduling/charge_planifiee.h"
#include "scheduling/donnees_planif.h"

#include <QMap>
#include <QStringList>

namespace planif_test {

inline QDate jour(const QString &mmdd)
{
    return QDate(2026, mmdd.left(2).toInt(), mmdd.mid(3, 2).toInt());
}

inline QString nombre(double v)
{
    QString t = QString::number(v, 'f', 4);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

inline QList<techdata::JourCalendrier> calendrier(const QString &spec)
{
    QMap<QDate, double> jours;
    for (const QString &t : spec.split(u' ', Qt::SkipEmptyParts)) {
        if (t == QLatin1String("ouvres")) {
            for (QDate d(2026, 5, 25); d <= QDate(2026, 7, 31); d = d.addDays(1))
                if (d.dayOfWeek() <= 5)
                    jours[d] = 1;
        } else if (t.startsWith(u'-')) {
            jours.remove(jour(t.mid(1)));
        } else {
            const QString plage = t.section(u':', 0, 0);
            const double taux = t.section(u':', 1, 1).toDouble();
            const QDate debut = jour(plage.left(5));
            const QDate fin = plage.contains(QLatin1String("..")) ? jour(plage.mid(7, 5)) : debut;
            for (QDate d = debut; d <= fin; d = d.addDays(1))
                jours[d] = taux;
        }
    }
    QList<techdata::JourCalendrier> liste;
    for (auto it = jours.cbegin(); it != jours.cend(); ++it)
        liste.append({it.key(), QString(), it.value()});
    return liste;
}

inline scheduling::Donnees_Planif donnees(const QString &cal, const QString &gammes, const QString &lignes,
                                          const QString &charge = {})
{
    using namespace scheduling;
    Donnees_Planif d;
    d.calendrier = Index_Calendrier(calendrier(cal));
    d.ajouteSection({"S1", 8, 100});
    d.ajouteSection({"S2", 8, 120});
    d.ajouteSection({"S0", 0, 100});
    d.ajouteSection({"SP", 8, 0});
    for (const QString &g : gammes.split(u'|', Qt::SkipEmptyParts)) {
        QList<Operation_Planif> ops;
        for (const QString &o : g.section(u'=', 1).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList c = o.split(u':');
            Operation_Planif op;
            op.numOpe = c.value(0).toInt();
            op.codSec = c.value(1);
            op.tmpPrep = c.value(2).toDouble();
            op.tmpPie = c.value(3).toDouble();
            op.dureeCycle = c.value(4).toDouble();
            op.joursCycle = c.value(5);
            op.codFourn = c.value(6);
            ops.append(op);
        }
        d.ajouteGamme(g.section(u'=', 0, 0), QStringLiteral("00"), ops);
    }
    for (const QString &l : lignes.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList c = l.split(u':');
        Ligne_Plan ligne;
        ligne.compteur = c.value(0).toLongLong();
        ligne.codArt = c.value(1);
        ligne.prior = c.value(2).toInt();
        ligne.niv = c.value(3).toInt();
        ligne.qte = c.value(4).toDouble();
        ligne.delaiComp = c.value(5).toDouble();
        if (!c.value(6).isEmpty())
            ligne.debPrev = jour(c.value(6));
        ligne.numaff = QStringLiteral("J0001");
        ligne.affNumlig = ligne.compteur;
        d.lignes.append(ligne);
    }
    for (const QString &h : charge.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList c = h.split(u':');
        d.charge.ajoute(c.value(0), jour(c.value(1)), c.value(2).toDouble());
    }
    return d;
}

// One row of load as a walk hands it.
struct Ligne_Detail {
    qint64 numLig = 0;
    QString codSec;
    QDate date;
    double duree = 0;
    double fracDeb = 0;
    double fracFin = 1;
};

// The rows of a walk, kept in the order handed.
class Charge_Memoire : public scheduling::Sortie_Charge {
public:
    void ligne(const scheduling::Ligne_Plan &ligne) override { m_numLig = ligne.compteur; }
    void ajoute(const QString &codSec, const QDate &jour, double duree, double fracDeb, double fracFin) override
    {
        details.append({m_numLig, codSec, jour, duree, fracDeb, fracFin});
    }
    QList<Ligne_Detail> details;

private:
    qint64 m_numLig = 0;
};

inline QStringList lignes(const QList<Ligne_Detail> &details)
{
    QStringList t;
    for (const Ligne_Detail &l : details)
        t.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(l.numLig)
                     .arg(l.codSec, l.date.toString(QStringLiteral("MM-dd")), nombre(l.duree), nombre(l.fracDeb),
                          nombre(l.fracFin)));
    return t;
}

inline QStringList dates(const QList<scheduling::Dates_Prevues> &dates)
{
    QStringList t;
    for (const scheduling::Dates_Prevues &d : dates)
        t.append(QStringLiteral("%1:%2:%3")
                     .arg(d.compteur)
                     .arg(d.debPrev.toString(QStringLiteral("MM-dd")), d.finPrev.toString(QStringLiteral("MM-dd"))));
    return t;
}

inline QStringList liste(const QString &texte, QChar separateur)
{
    return texte.split(separateur, Qt::SkipEmptyParts);
}

} // namespace planif_test
