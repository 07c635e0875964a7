#pragma once
// A family for the closings: an order with its component lines (order 000001 by default),
// the product and components in stock, hour rows with their sections and operators, and
// the rows the closings write read back as text.

#include "composantsfixture.h"
#include "shell/etat.h"

namespace fixture {

class ClotureSession : public ComposantsSession {
public:
    ClotureSession()
    {
        shell::Parametres.Par_StkIn = true;
        shell::Parametres.Par_EntreeAuPDR = true;
    }
    ~ClotureSession()
    {
        shell::Parametres.Par_StkIn = false;
        shell::Parametres.Par_EntreeAuPDR = false;
        shell::Parametres.Par_SortieManu = false;
        shell::Parametres.Par_ReservManu = false;
    }

    // An order of planned n that produced r, last closed on `cloture` (none: Null).
    void ordreCloture(const QString &numOF, const QString &produit, double n, double r = 0, const QDate &cloture = {},
                      const QString &etat = {}, bool predstk = false) const
    {
        insert(family().planPath, QStringLiteral("TOFA"),
               Champs{{"TOFA_NumOF", numOF},       {"TOFA_CodArt", produit},  {"TOFA_Varnom", "00"},
                      {"TOFA_Qte", n},             {"TOFA_QteReel", r},       {"TOFA_Cloture", db::Value(cloture)},
                      {"TOFA_EtatCloture", etat},  {"TOFA_PREDSTK", predstk}, {"TOFA_IMPUT", "AFF"}});
    }
    // A component or product: free quantity, average cost, cost coefficient (Null: -1).
    void piece(const QString &code, double libre, double pmp, double coef = 0, const Champs &autres = {}) const
    {
        article(code, libre, 0, pmp,
                Champs{{"TARTI_CoefFRG", coef < 0 ? db::Value() : db::Value(coef)}, {"TARTI_STKTAMP", 0.0}} + autres);
    }
    void section(const QString &code, double cout) const
    {
        insert(family().planPath, QStringLiteral("TSEC"), Champs{{"TSEC_CodSec", code}, {"TSEC_CoutHRevient", cout}});
    }
    void operateur(const QString &code, const db::Value &cout) const
    {
        insert(family().planPath, QStringLiteral("TOPE"), Champs{{"TOPE_CodOpe", code}, {"TOPE_CoutHRevient", cout}});
    }
    void heure(const QString &numAff, const QDate &jour, const QString &ope, const QString &sec, double h) const
    {
        insert(family().planPath, QStringLiteral("THEU"),
               Champs{{"THEU_NumAff", numAff}, {"THEU_Date", jour}, {"THEU_CodOpe", ope}, {"THEU_CodSec", sec},
                      {"THEU_NbrHRea", h}, {"THEU_Cloture", false}});
    }
    // An exit of the order: quantity at the price, under that first reference.
    void sortie(const QString &code, double qte, double pu, const QString &imp1) const
    {
        insert(stockPath(), QStringLiteral("TMVTS"),
               Champs{{"TMVTS_CODART", code}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", qte}, {"TMVTS_IMP1", imp1},
                      {"TMVTS_IMP2", "AFF"}, {"TMVTS_DATE", QDate(2024, 3, 1)}, {"TMVTS_PU", pu}});
    }

    // produced|last closing|state of the order.
    QString etatOF(const QString &numOF = QStringLiteral("000001")) const
    {
        db::Query q = open(family().planPath)
                          .query(QStringLiteral("SELECT TOFA_QteReel, TOFA_Cloture, TOFA_EtatCloture FROM TOFA "
                                                "WHERE TOFA_NumOF = ?"),
                                 {numOF});
        if (!q.next())
            return {};
        return q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    }
    // The entries: code|quantity|unit price|first reference|second reference.
    QStringList entrees() const
    {
        return lignes(QStringLiteral("SELECT TMVTS_CODART, TMVTS_QTE, TMVTS_PU, TMVTS_IMP1, TMVTS_IMP2 FROM TMVTS "
                                     "WHERE TMVTS_CODMVT = 'E' ORDER BY rowid"));
    }
    // number|quantity of the order's lots.
    QStringList lotsOF(const QString &numOF = QStringLiteral("000001")) const
    {
        QStringList out;
        db::Query q = open(family().planPath)
                          .query(QStringLiteral("SELECT TOFA_FINI_NUMLOT, TOFA_FINI_QTE FROM TOFA_FINI "
                                                "WHERE TOFA_FINI_NUMOF = ? ORDER BY rowid"),
                                 {numOF});
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    }
    // How many of the order's hour rows are closed.
    int heuresCloses(const QString &numOF = QStringLiteral("000001")) const
    {
        return int(open(family().planPath)
                       .scalar(QStringLiteral("SELECT count(*) FROM THEU WHERE trim(THEU_NumAff) = ? AND THEU_Cloture"),
                               {numOF})
                       .toLong());
    }
};

} // namespace fixture
