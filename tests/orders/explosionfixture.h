/*
 * Turns short text descriptions into rows of the planning and stock files, runs the explosion of
 * an order over them, and reads the result back as text joined by "|". A test first stores its
 * articles, links and order, then calls explose(), then reads lignesOF() or reserves(). The
 * explosion works through the shared handles in shell::Bases, which the constructor fills, while
 * the helpers that store and read rows name the files by path.
 */
#pragma once
// A family whose planning data base carries the stock file attached, as the program opens
// them, with shorthands for bills of materials: articles, links, routings and an order.

#include "orders/matiere_of.h"
#include "shell/etat.h"
#include "support/basesof.h"
#include "support/stocksession.h"

#include <QRegularExpression>

namespace fixture {

class ExplosionSession : public StockSession {
public:
    ExplosionSession()
    {
        // The planning base has to be opened first, because the stock handle is obtained from it
        // as the attached file "stock". Both assignments replace what the shared shell::Bases held
        // before.
        shell::Bases.Base_Plan = db::Database::open(family().planPath);
        shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(family().stockPath, QStringLiteral("stock"));
    }

    // "CODE:TYPE[:flags]", flags p (no order of its own), d (issued by hand), g (a routing),
    // n (free quantity Null); free 1000, nothing reserved.
    void articles(const QStringList &descriptions) const
    {
        for (const QString &d : descriptions) {
            const QStringList parts = d.split(u':');
            // value(2) gives an empty string when the third field is left out, so "A:F" simply has
            // no flags, whereas the code and type are required.
            const QString flags = parts.value(2);
            article(parts.at(0), flags.contains(u'n') ? -1 : 1000, 0, 1,
                    {{"TARTI_TYPE", parts.at(1)},
                     {"TARTI_PasdOF", flags.contains(u'p')},
                     {"TARTI_DestockManu", flags.contains(u'd')}});
            // The update makes the free quantity Null whatever article() stored for the -1 it was
            // given.
            if (flags.contains(u'n'))
                execute(stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = NULL WHERE TARTI_CODART = ?"),
                        {parts.at(0)});
            if (flags.contains(u'g'))
                insert(family().planPath, QStringLiteral("TGAM"),
                       Champs{{"TGAM_CodArt", parts.at(0)}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", 10}});
        }
    }

    // "PERE>FILS*QTE[@POSTE][#INDEX][{DEBUT,FIN}]", dates ISO, empty for none; index "00".
    void liens(const QStringList &descriptions) const
    {
        // "A>B*2.5@10#01{2024-01-01,}" reads as parent A, component B, 2.5 per unit, position 10,
        // parent index 01, valid from 1 January 2024 with no end.
        static const QRegularExpression forme(
            QStringLiteral(R"(^(\w+)>(\w+)\*([\d.]+)(?:@(\w*))?(?:#(\w+))?(?:\{([\d-]*),([\d-]*)\})?$)"));
        QList<Champs> lignes;
        for (const QString &d : descriptions) {
            const auto m = forme.match(d);
            Q_ASSERT_X(m.hasMatch(), "liens", qPrintable(d));
            // An empty bound is stored as Null, not as an invalid date.
            const auto jour = [](const QString &iso) {
                return iso.isEmpty() ? db::Value() : db::Value(QDate::fromString(iso, Qt::ISODate));
            };
            lignes.append({{"TLIEN_PERE", m.captured(1)},
                           {"TLIEN_FILS", m.captured(2)},
                           {"TLIEN_QteUni", m.captured(3).toDouble()},
                           {"TLIEN_Poste", m.captured(4)},
                           {"TLIEN_VARPERE", m.captured(5).isEmpty() ? QStringLiteral("00") : m.captured(5)},
                           {"TLIEN_VARFILS", "00"},
                           {"TLIEN_DebApplic", jour(m.captured(6))},
                           {"TLIEN_finApplic", jour(m.captured(7))}});
        }
        if (!lignes.isEmpty())
            insert(stockPath(), QStringLiteral("TLIEN"), lignes);
    }

    void ordre(const QString &numOF, const QString &article, const db::Value &qte,
               const db::Value &debut = QDate(2024, 3, 15), const QString &varnom = QStringLiteral("00")) const
    {
        // Quantity and start date come in as db::Value so that a test can store Null for either.
        insert(family().planPath, QStringLiteral("TOFA"),
               Champs{{"TOFA_NumOF", numOF}, {"TOFA_CodArt", article}, {"TOFA_Varnom", varnom}, {"TOFA_Qte", qte},
                      {"TOFA_DebPrev", debut}});
    }

    // Explodes the order as its entry does: from a cursor standing on its row.
    void explose(const QString &numOF) const
    {
        // The cursor is opened on the shared planning handle. The index must be chosen before
        // seek(), which searches by it, and the order must already be stored for the cursor to
        // stand on its row.
        db::TableCursor ordres(shell::Bases.Base_Plan, QStringLiteral("TOFA"));
        ordres.setIndex(QStringLiteral("PrimaryKey"));
        ordres.seek(QStringLiteral("="), {numOF});
        orders::P_matiere_OF(fixture::Bases_OF_Run(), ordres);
    }

    // The order's lines: component|position|needed|reserved|issued|consumed.
    QStringList lignesOF(const QString &numOF = QStringLiteral("000001")) const
    {
        QStringList out;
        db::Query q = open(family().planPath)
                          .query(QStringLiteral("SELECT TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, TOFA_MAT_QTERES, "
                                                "TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ? "
                                                "ORDER BY rowid"),
                                 {numOF});
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < 6; ++i)
                v << q.value(i).toString();
            out << v.join(u'|');
        }
        return out;
    }

    // The articles holding a reservation: code|reserved|free.
    QStringList reserves() const
    {
        // In SQL a Null quantity fails the test "<> 0" too, so articles with Null or zero reserved
        // are both left out.
        return lignes(QStringLiteral("SELECT TARTI_CODART, TARTI_QTERES, TARTI_QTEDISP FROM TARTI "
                                     "WHERE TARTI_QTERES <> 0 ORDER BY TARTI_CODART"));
    }
};

} // namespace fixture
