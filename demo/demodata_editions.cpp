// What the order sheet and the profitability analysis meet beside the common rows: sheets
// printed or not whatever the state, an article whose orders are left out of the prints in
// series, a second routing index that shares sections with the first, the planned hours of
// the launched orders under the planning's operator "****", a late booking whose order
// number the clocking terminal padded with blanks, and an order whose article was deleted. Nothing here draws from the generator:
// the rows built before keep their values.

#include "demo/demodata_modele.h"

#include <QHash>
#include <QSet>

namespace demo::donnees {

namespace {

// The operator under whom the launch books its planned hours.
const QString Operateur_Planning = QStringLiteral("****");

// The reinforced model of the first product (its bill index "01") is made on a routing
// of its own: its sections are those of the standard routing, welding added.
void secondeGamme(Modele &m)
{
    QString premier;
    for (const Lien &l : std::as_const(m.liens))
        if (l.varPere == u"01") {
            premier = l.pere;
            break;
        }
    if (premier.isEmpty())
        return;
    const struct {
        int numOpe;
        const char *section, *libelle;
        double prep, piece;
    } operations[] = {{10, "ASS", "Montage renforcé", 1.5, 3.5},
                      {20, "SOU", "Soudure des renforts", 0.5, 1.2},
                      {30, "CTL", "Essais et contrôle", 0.5, 0.6}};
    for (const auto &o : operations) {
        Operation op;
        op.article = premier;
        op.varGam = QStringLiteral("01");
        op.numOpe = o.numOpe;
        op.section = QString::fromLatin1(o.section);
        op.libelle = QString::fromUtf8(o.libelle);
        op.tmpPrep = o.prep;
        op.tmpPie = o.piece;
        m.operations.append(op);
    }
}

} // namespace

void ajouterCasDesEditions(Modele &m)
{
    // A closed or partly closed order was printed before it was made; an open one has its
    // sheet printed on every other number.
    for (Ordre &o : m.ordres)
        o.edite = o.etat == u"T" || o.etat == u"P" || o.numOF.right(1).toInt() % 2 == 0;

    // The article of the first open order made for stock has its sheets printed one by one.
    for (const Ordre &o : std::as_const(m.ordres))
        if (o.imput == u"STOCK" && o.etat.isEmpty()) {
            m.article(o.article).nonEditOF = true;
            break;
        }

    secondeGamme(m);

    // The last order was opened for a product since deleted from the article file: the
    // order stays, its sheet not yet printed, and a print meets an article that is no more.
    if (!m.ordres.isEmpty()) {
        Ordre retire = m.ordres.constLast();
        retire.numOF = QString::number(retire.numOF.toInt() + 1).rightJustified(6, u'0');
        retire.article = QStringLiteral("PF99999");
        retire.imput = QStringLiteral("STOCK");
        retire.etat.clear();
        retire.idProd.clear();
        retire.affNumLig = 0;
        retire.qteReel = 0;
        retire.cloture = {};
        retire.edite = false;
        m.ordres.append(retire);
    }

    // The orders launched from a job line: their planned hours are the launch's.
    QSet<QString> lances;
    for (const Ordre &o : std::as_const(m.ordres))
        if (!o.idProd.isEmpty() && o.etat != u"T")
            lances.insert(o.numOF);
    for (Heures &h : m.heures)
        if (lances.contains(h.numOF) && h.realisees == 0)
            h.operateur = Operateur_Planning;

    // The first booking after a closing, per scale, was keyed in on the terminal.
    QHash<QString, QDate> clotures;
    for (const Ordre &o : std::as_const(m.ordres))
        if (o.etat == u"T")
            clotures.insert(o.numOF, o.cloture);
    int completes = 0;
    for (Heures &h : m.heures) {
        const auto cloture = clotures.constFind(h.numOF);
        if (completes < m.echelle && cloture != clotures.cend() && h.date > *cloture) {
            h.numOF += QStringLiteral("  ");
            ++completes;
        }
    }
}

} // namespace demo::donnees
