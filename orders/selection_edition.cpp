/*
 * Builds the statement that picks the orders to print, runs it, and marks orders as printed.
 * Selection_Edition_OF turns the filled fields into criteria gathered in a Condition, which keeps
 * the bound texts in the order of their placeholders; Lit_Selection_Edition runs that pair and
 * reads the columns by position. The selection takes its fields as they come: it calls neither
 * Numero_OF_Saisi nor Fin_Plage_Articles itself.
 */
#include "orders/selection_edition.h"
#include "forms/date_saisie.h"

#include "orders/ordre.h"

#include <QDate>

namespace orders {

namespace {

// A date written as the selection's literal: "m/d/yyyy", or "mm/dd/yyyy" for one day.
QString Litteral_Date(const QDate &jour, bool unJour)
{
    // The month comes first: 5 March 2024 gives #3/5/2024#, or #03/05/2024# when unJour is set.
    return u'#' + jour.toString(unJour ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("M/d/yyyy")) + u'#';
}

QDate Jour_Saisi(const QString &texte)
{
    // An empty text and one that is no date both end as a null QDate, which the selection drops
    // through isValid().
    return texte.isEmpty() ? QDate() : forms::Date_Saisie(texte).value_or(QDate());
}

// The criteria of one group, each followed by a blank, joined by "and ".
class Condition {
public:
    void ajoute(const QString &critere) { m_criteres << critere + u' '; }
    void ajoute(const QString &critere, const QString &valeur)
    {
        ajoute(critere);
        m_valeurs << valeur;
    }
    // Each criterion already ends with a blank, so two give "a and b " and "order by" can follow
    // directly; none gives an empty text.
    QString texte() const { return m_criteres.join(QStringLiteral("and ")); }
    const db::Values &valeurs() const { return m_valeurs; }

private:
    QStringList m_criteres;
    db::Values m_valeurs;
};

QString Tri(Classement_Edition c)
{
    switch (c) {
    case Classement_Edition::DebutFab:
        return QStringLiteral("TOFA.TOFA_DebPrev, TOFA.TOFA_NumOF");
    case Classement_Edition::Article:
        return QStringLiteral("TOFA.TOFA_Codart, TOFA.TOFA_NumOF");
    case Classement_Edition::PosteDestinataire:
        return QStringLiteral("TOFA.TOFA_Sec_Destin, TOFA.TOFA_NumOF");
    case Classement_Edition::NumeroOF:
        break;
    }
    // Also reached by a value outside the enumeration. The other sorts end with the number too, to
    // settle ties.
    return QStringLiteral("TOFA.TOFA_NumOF");
}

} // namespace

Requete_Edition_OF Selection_Edition_OF(const Criteres_Edition_OF &c)
{
    Condition w;
    if (!c.ofDebut.isEmpty() && !c.ofFin.isEmpty() && c.ofDebut == c.ofFin) {
        w.ajoute(QStringLiteral("TOFA_NumOF=?"), c.ofDebut);
    } else {
        if (!c.ofDebut.isEmpty())
            w.ajoute(QStringLiteral("TOFA_NumOF>=?"), c.ofDebut);
        if (!c.ofFin.isEmpty())
            w.ajoute(QStringLiteral("TOFA_NumOF<=?"), c.ofFin);
    }
    if (!c.codArt.isEmpty()) {
        w.ajoute(QStringLiteral("TOFA_Codart=?"), c.codArt);
    } else if (!c.artDebut.isEmpty() && !c.artFin.isEmpty()) {
        w.ajoute(QStringLiteral("TOFA_codart>=?"), c.artDebut);
        w.ajoute(QStringLiteral("TOFA_codart<=?"), c.artFin);
    } else if (!c.artDebut.isEmpty()) {
        w.ajoute(QStringLiteral("TOFA_Codart>=?"), c.artDebut);
    } else if (!c.artFin.isEmpty()) {
        w.ajoute(QStringLiteral("TOFA_Codart<=?"), c.artFin);
    }
    if (!c.poste.isEmpty())
        w.ajoute(QStringLiteral("TOFA_sec_destin=?"), c.poste);
    // The dates go into the statement's text and add no bound value, so the values still match the
    // question marks one for one.
    const QDate debut = Jour_Saisi(c.dateDebut), fin = Jour_Saisi(c.dateFin);
    if (debut.isValid() && fin.isValid() && c.dateDebut == c.dateFin) {
        w.ajoute(QStringLiteral("TOFA_debprev=") + Litteral_Date(debut, true));
    } else {
        if (debut.isValid())
            w.ajoute(QStringLiteral("TOFA_debprev>=") + Litteral_Date(debut, false));
        if (fin.isValid())
            w.ajoute(QStringLiteral("TOFA_debprev<=") + Litteral_Date(fin, false));
    }
    const QString condition = w.texte();
    return {QStringLiteral("select TOFA_NumOF, TOFA_Codart, TOFA_Edite from TOFA ")
                + (condition.isEmpty() ? QString() : QStringLiteral("where ") + condition)
                + QStringLiteral("order by ") + Tri(c.classement),
            w.valeurs()};
}

QString Numero_OF_Saisi(const QString &texte)
{
    if (texte.isEmpty())
        return texte;
    // "12" gives "000012" and "1234567" gives "234567"; blanks alone are not empty and give
    // "000000".
    return (QStringLiteral("000000") + texte.trimmed()).right(6);
}

QString Fin_Plage_Articles(const QString &debut, const QString &fin)
{
    if (debut.isEmpty() || debut != fin)
        return fin;
    // "AB" as both bounds gives "AB" followed by eighteen "z".
    return (fin + QString(20, u'z')).left(20);
}

QList<OF_Selectionne> Lit_Selection_Edition(const db::Database &plan, const Requete_Edition_OF &requete)
{
    QList<OF_Selectionne> ordres;
    db::Query q = plan.query(requete.sql, requete.valeurs);
    while (q.next())
        ordres.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool()});
    return ordres;
}

int Marque_OF_Edites(const db::Database &plan, const QString &tableTravail)
{
    // A table name cannot be a bound value, so it is joined into the text; only the mark is bound.
    return plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_Edite = ? WHERE TOFA_NumOF IN (SELECT NumOF FROM ")
                            + tableTravail + u')',
                        {true});
}

} // namespace orders
