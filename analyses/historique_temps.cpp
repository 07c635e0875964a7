#include "analyses/historique_temps.h"

#include "analyses/selection_difcons.h"
#include "orders/ordre.h"
#include "techdata/temps_section.h"

#include <QHash>
#include <optional>

namespace analyses {

namespace {

struct Ordre_Lu {
    QString codArt;
    double qte = 0;
    QString imput;
};

} // namespace

Condition_Historique Condition_Historique_Temps(const Selection_Historique &s)
{
    Condition_Historique c;
    QStringList parties;
    const auto ajoute = [&](const QString &partie, const db::Value &valeur) {
        parties << partie;
        c.valeurs << valeur;
    };
    if (s.debut.isValid())
        ajoute(QStringLiteral("THEU.THEU_Date >= ? "), s.debut);
    if (s.fin.isValid()) // bookings of the whole end day, whatever their time of day
        ajoute(QStringLiteral("THEU.THEU_Date < ? "), s.fin.addDays(1));
    if (!s.operateur.trimmed().isEmpty()) {
        ajoute(QStringLiteral("THEU.THEU_CodOpe = ? "), s.operateur);
        c.description += QStringLiteral("       Opérateur: ") + s.operateurTexte;
    }
    if (!s.section.isEmpty()) {
        ajoute(QStringLiteral("THEU.THEU_CodSec = ? "), s.section);
        c.description += QStringLiteral("       Section: ") + s.sectionTexte;
    }
    if (!s.ident.isEmpty() && s.portee == Portee_Historique::Affaire) {
        ajoute(QStringLiteral("substr(TOFA.TOFA_IMPUT, 1, 5) = ? "), s.ident.left(5));
        c.jointureOF = true;
        c.description += QStringLiteral("       Affaire: ") + s.ident.left(5);
    } else if (!s.ident.isEmpty() && s.portee == Portee_Historique::OF) {
        ajoute(QStringLiteral("trim(THEU.THEU_NumAff) = ? "), s.ident.left(6));
        c.description += QStringLiteral("       OF n° ") + s.ident.left(6);
    }
    c.sql = parties.join(QStringLiteral("and "));
    return c;
}

int Copie_Historique(const Bases_Historique &bases, const Condition_Historique &condition)
{
    const QString table = bases.locale.table(QStringLiteral("TMP_HTMPS"));
    QString sql = QStringLiteral("INSERT INTO ") + table
                  + QStringLiteral(" (THEU_Date, THEU_NumAff, THEU_CodSec, THEU_NbrHPlan, THEU_NbrHRea, THEU_EvenPaye, "
                                   "THEU_Notes, THEU_CodOpe, TOPE_NomOpe, TOPE_Prenom");
    if (bases.commune)
        sql += QStringLiteral(", TAFF_TypTrav, TAFF_CM, TAFF_Cal, TAFF_CODCLI");
    sql += QStringLiteral(") SELECT THEU.THEU_Date, THEU.THEU_NumAff, THEU.THEU_CodSec, THEU.THEU_NbrHPlan, "
                          "THEU.THEU_NbrHRea, THEU.THEU_EvenPaye, THEU.THEU_Notes, THEU.THEU_CodOpe, TOPE.TOPE_NomOpe, "
                          "TOPE.TOPE_Prenom");
    if (bases.commune)
        sql += QStringLiteral(", TAFF.TAFF_TypTrav, TAFF.TAFF_CM, TAFF.TAFF_Cal, TAFF.TAFF_CODCLI");
    sql += QStringLiteral(" FROM THEU LEFT JOIN TOPE ON THEU.THEU_CodOpe = TOPE.TOPE_CodOpe ");
    if (bases.commune)
        sql += QStringLiteral("LEFT JOIN TAFF ON trim(THEU.THEU_NumAff) = TAFF.TAFF_NUMAFF ");
    if (condition.jointureOF)
        sql += QStringLiteral("LEFT JOIN TOFA ON trim(THEU.THEU_NumAff) = TOFA.TOFA_NumOF ");
    if (!condition.sql.isEmpty())
        sql += QStringLiteral("WHERE ") + condition.sql;

    db::Transaction t(bases.locale);
    bases.locale.execute(QStringLiteral("DELETE FROM ") + table);
    const int copiees = bases.locale.execute(sql, condition.valeurs);
    t.commit();
    return copiees;
}

int Maj_Temps_Gamme(const Bases_Historique &bases, const Etape_Historique &etape)
{
    const QString table = bases.locale.table(QStringLiteral("TMP_HTMPS"));
    struct Ligne {
        qint64 rowid;
        QString numAff;
        QString codSec;
    };
    QList<Ligne> lignes;
    {
        db::Query q = bases.locale.query(QStringLiteral("SELECT rowid, THEU_NumAff, THEU_CodSec FROM ") + table
                                         + QStringLiteral(" ORDER BY THEU_NumAff, THEU_CodSec"));
        while (q.next())
            lignes << Ligne{q.value(0).toLong(), q.value(1).toString().trimmed(), q.value(2).toString()};
    }

    QHash<QString, std::optional<Ordre_Lu>> ordres;
    QHash<QString, std::optional<double>> temps;
    QList<db::Values> ecritures;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const Ligne &l = lignes.at(i);
        if (etape)
            etape(i, lignes.size());
        auto o = ordres.find(l.numAff);
        if (o == ordres.end()) {
            std::optional<Ordre_Lu> lu;
            if (const auto champs = orders::Champs_OF(bases.plan, l.numAff))
                lu = Ordre_Lu{champs->value(QStringLiteral("TOFA_CODART")).toString(),
                              champs->value(QStringLiteral("TOFA_QTE")).toDouble(),
                              champs->value(QStringLiteral("TOFA_IMPUT")).toString()};
            o = ordres.insert(l.numAff, lu);
        }
        if (!*o)
            continue;
        const QString cle = (*o)->codArt.toUpper() + u'\x1f' + l.codSec.toUpper();
        auto tp = temps.find(cle);
        if (tp == temps.end())
            tp = temps.insert(cle, techdata::Temps_Piece_Section(bases.plan, (*o)->codArt, l.codSec));
        if (!*tp)
            continue;
        ecritures << db::Values{(*o)->codArt, (*o)->qte, **tp * (*o)->qte, (*o)->imput, l.rowid};
    }
    if (etape)
        etape(lignes.size(), lignes.size());
    if (ecritures.isEmpty())
        return 0;
    db::Transaction t(bases.locale);
    bases.locale.executeRows(QStringLiteral("UPDATE ") + table
                                 + QStringLiteral(" SET TMP_CODART = ?, TMP_QTEOF = ?, TMP_NBRHGAMME = ?, "
                                                  "TMP_NumAffOF = ? WHERE rowid = ?"),
                             ecritures);
    t.commit();
    return int(ecritures.size());
}

void Remplit_Edition_Historique(tools::Bloc_Edition &bloc, const Edition_Historique &e)
{
    bloc.NomRpt = e.nomRpt;
    bloc.LocTable[1] = e.baseLocale;
    bloc.LocTable[2] = e.basePlan;
    bloc.ValFormule[3] = Litteral_Formule(e.description);
    QString titre = e.titreSociete;
    titre.replace(u'"', QStringLiteral("\"\""));
    bloc.ValFormule[5] = u'"' + titre + u'"';
    bloc.ValFormule[6] = Litteral_Formule(e.debut);
    bloc.ValFormule[7] = Litteral_Formule(e.fin);
    bloc.ModeImpression = e.mode;
}

} // namespace analyses
