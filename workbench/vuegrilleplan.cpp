#include "workbench/vuegrilleplan.h"

#include "orders/ordre.h"
#include "platform/griddelegate.h"
#include "platform/gridview.h"
#include "shell/traduction.h"
#include "stock/article.h"

#include <QEvent>
#include <QPainter>

namespace workbench {

namespace {

using namespace col_pla;

// Paints each cell with the colours its row computes and refuses the priority of a
// dependent row, which follows its direct need. A row's looks are computed once for all
// its cells within one painting.
class DelegueGrillePlan : public grid::GridDelegate {
public:
    DelegueGrillePlan(grid::GridView *grille, const VueGrillePlan *vue) : grid::GridDelegate(grille), m_grille(grille), m_vue(vue)
    {
        grille->viewport()->installEventFilter(this);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column() + 1, row = index.row() + 1;
        if (row != m_ligne) {
            m_aspect = m_vue->aspectLigne(row);
            m_ligne = row;
        }
        const Aspect_Ligne &aspect = m_aspect;
        QStyleOptionViewItem opt = option;
        const QColor fond = Fond_Cellule(aspect, col, m_grille->text(Col_Numaff, row), m_vue->surlignage());
        if (fond.isValid() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, fond);
        const QColor texte = col == Col_Detail ? aspect.texteDetail : col == Col_DatLivr ? aspect.texteDatLivr : QColor();
        if (texte.isValid())
            opt.palette.setColor(QPalette::Text, texte);
        grid::GridDelegate::paint(painter, opt, index);
        // The marker is not a cell of the list: it stays on its row whatever rows the
        // grid reads again.
        if (col == Col_Detail && row == m_vue->ligneDetail()) {
            painter->save();
            painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                                  : opt.palette.color(QPalette::Text));
            painter->drawText(option.rect, Qt::AlignCenter, QStringLiteral("<"));
            painter->restore();
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() + 1 == Col_Prior && m_vue->aspectLigne(index.row() + 1).prioriteVerrouillee)
            return nullptr;
        return grid::GridDelegate::createEditor(parent, option, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_grille->viewport()) {
            if (event->type() == QEvent::Paint)
                m_ligne = 0; // the cells may have changed since the last painting
            return false;
        }
        return grid::GridDelegate::eventFilter(object, event);
    }

private:
    grid::GridView *m_grille;
    const VueGrillePlan *m_vue;
    mutable int m_ligne = 0;
    mutable Aspect_Ligne m_aspect;
};

} // namespace

QString Refus_Qte_Plan(int decimales)
{
    const int d = qBound(0, decimales, 4);
    return shell::TRAD(QStringLiteral("Quantité incorrecte : 0 ou plus, moins de 100 000 000, "))
           + (d == 0 ? shell::TRAD(QStringLiteral("sans décimale."))
                     : QString::number(d) + shell::TRAD(d == 1 ? QStringLiteral(" décimale au plus.")
                                                               : QStringLiteral(" décimales au plus.")));
}

VueGrillePlan::VueGrillePlan(grid::GridView *grille, const db::Database &stock, int decimales)
    : m_grille(grille), m_stock(stock), m_aujourdhui(QDate::currentDate())
{
    grid::Column qte = grid::floatColumn(QStringLiteral("Quantité"), QStringLiteral("TPLA_Qte"), decimales, 9);
    qte.min = -99999999;
    qte.max = 99999999;
    // A quantity with more decimals than shown (the line would hold a quantity other than
    // the one read), or one that no order may hold, is refused as typed: the cursor waits
    // in the cell until it is corrected or given up. Taken, the last would stop the launch
    // at its line, the lines before it launched and those after it not.
    qte.exactDecimals = true;
    qte.admits = orders::Qte_OF_Admise;
    grid::Column qteEco = grid::floatColumn(QStringLiteral("Qté éco."), QStringLiteral("TPLA_QteEco"), decimales, 8);
    // The delay is shown whole; the cell keeps the stored days so that writing the row
    // back does not round them.
    grid::Column delai = grid::floatColumn(QStringLiteral("Délai mat"), QStringLiteral("TPLA_DelaiComp"), 0, 6);
    grid::Column prior = grid::integerColumn(QStringLiteral("Pr."), QStringLiteral("TPLA_PRIOR"), 5);
    prior.min = -99999999;
    grid::Column compteur = grid::integerColumn({}, QStringLiteral("TPLA_COMPTEUR"));
    grid::Column affNumlig = grid::integerColumn(QStringLiteral("P"), QStringLiteral("TPLA_AffNumlig"));
    grid::Column orig = grid::textColumn({}, QStringLiteral("TPLA_ORIG"), 1);
    for (grid::Column *c : {&affNumlig, &compteur, &orig})
        c->hidden = true;
    grille->setColumns({grid::textColumn(QStringLiteral("Article (F4)"), QStringLiteral("TPLA_CodArt"), 20, 16),
                        grid::textColumn(QStringLiteral("V.Nom."), QStringLiteral("TPLA_VarNom"), 2, 5),
                        grid::textColumn(QStringLiteral("V.Gam."), QStringLiteral("TPLA_VarGam"), 2, 5),
                        grid::textColumn(QStringLiteral("Affaire"), QStringLiteral("TPLA_Numaff"), 5, 7),
                        qte, qteEco, delai,
                        grid::dateColumn(QStringLiteral("Déb. fab."), QStringLiteral("TPLA_DebPrev")),
                        grid::dateColumn(QStringLiteral("Fin fab."), QStringLiteral("TPLA_FinPrev")),
                        grid::dateColumn(QStringLiteral("A livrer le"), QStringLiteral("TPLA_DatLivr")),
                        grid::integerColumn(QStringLiteral("Ni"), QStringLiteral("TPLA_Niv"), 3),
                        prior,
                        grid::textColumn(QStringLiteral("?"), {}, 1, 2),
                        affNumlig, compteur, orig});
    grille->setProtect(true);
    for (int col : {Col_QteEco, Col_DelaiComp, Col_Niv})
        grille->setLock(col, -1, true);
    grille->setItemDelegate(new DelegueGrillePlan(grille, this));
}

void VueGrillePlan::setSurlignage(const Surlignage &surlignage)
{
    if (surlignage == m_surlignage)
        return;
    m_surlignage = surlignage;
    m_grille->viewport()->update();
}

void VueGrillePlan::setLigneDetail(int row)
{
    if (row == m_ligneDetail)
        return;
    m_ligneDetail = row;
    m_grille->viewport()->update();
}

void VueGrillePlan::oublie()
{
    m_ligneDetail = 0;
    m_sansOF.reset();
    m_surlignage.reset();
    m_aujourdhui = QDate::currentDate();
}

bool VueGrillePlan::articleSansOF(const QString &code) const
{
    if (code.isEmpty())
        return false;
    if (!m_sansOF) {
        try {
            m_sansOF = stock::Articles_Sans_OF(m_stock);
        } catch (const db::Error &) {
            m_sansOF = QSet<QString>(); // unreadable articles are drawn as ordinary ones
        }
    }
    return m_sansOF->contains(code.toUpper());
}

Aspect_Ligne VueGrillePlan::aspectLigne(int row) const
{
    const grid::GridModel *m = m_grille->grid();
    Etat_Ligne l;
    l.niv = m->cell(Col_Niv, row).toInt();
    l.dates.datLivr = m->cell(Col_DatLivr, row).toDate();
    l.dates.debPrev = m->cell(Col_DebPrev, row).toDate();
    l.dates.finPrev = m->cell(Col_FinPrev, row).toDate();
    l.dates.delaiComp = m->cell(Col_DelaiComp, row).toDouble();
    l.dates.qte = m->cell(Col_Qte, row).toDouble();
    l.pasdOF = articleSansOF(m->text(Col_CodArt, row).trimmed());
    return Aspect_Ligne_Plan(l, m_aujourdhui);
}

} // namespace workbench
