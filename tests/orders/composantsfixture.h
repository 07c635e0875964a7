#pragma once
// A family whose planning data base carries the stock file attached, with shorthands for
// an order's component lines, the articles they take from stock and the exits booked.

#include "explosionfixture.h"
#include "orders/ligne_matiere.h"

namespace fixture {

class ComposantsSession : public ExplosionSession {
public:
    // A stored line of an order (000001 unless told); its id. A position "-" is stored Null.
    qint64 ligne(const QString &codArt, const QString &poste, double qte, double res, double out, double cons,
                 const QString &numOF = QStringLiteral("000001")) const
    {
        insert(family().planPath, QStringLiteral("TOFA_MAT"),
               Champs{{"TOFA_MAT_NUMOF", numOF},
                      {"TOFA_MAT_CODART", codArt},
                      {"TOFA_MAT_POSTE", poste == u"-" ? db::Value() : db::Value(poste)},
                      {"TOFA_MAT_QTE", qte},
                      {"TOFA_MAT_QTERES", res},
                      {"TOFA_MAT_QTEOUT", out},
                      {"TOFA_MAT_QTECONS", cons}});
        return open(family().planPath).scalar(QStringLiteral("SELECT MAX(rowid) FROM TOFA_MAT")).toLong();
    }

    // An article with its free and reserved quantities; stkneg Null when not given.
    void stocke(const QString &code, double libre, double reserve, const db::Value &stkneg = {},
                const Champs &autres = {}) const
    {
        Champs champs{{"TARTI_stkneg", stkneg}, {"TARTI_STKTAMP", 0.0}, {"TARTI_CoefFRG", 0.0}};
        article(code, libre, reserve, 2.0, champs + autres);
    }

    // code|free|reserved of every article.
    QStringList articlesStock() const
    {
        return lignes(QStringLiteral("SELECT TARTI_CODART, TARTI_QTEDISP, TARTI_QTERES FROM TARTI ORDER BY TARTI_CODART"));
    }

    // The exits: code|quantity|first reference|second reference|date.
    QStringList sorties() const
    {
        return lignes(QStringLiteral("SELECT TMVTS_CODART, TMVTS_QTE, TMVTS_IMP1, TMVTS_IMP2, TMVTS_DATE FROM TMVTS "
                                     "WHERE TMVTS_CODMVT = 'S' ORDER BY rowid"));
    }

    // Null positions read as "-".
    QStringList postes() const
    {
        QStringList out;
        db::Query q = open(family().planPath).query(QStringLiteral("SELECT TOFA_MAT_POSTE FROM TOFA_MAT ORDER BY rowid"));
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
        return out;
    }
};

} // namespace fixture
