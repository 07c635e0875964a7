#include "platform/griddelegate.h"

#include "platform/gridformat.h"
#include "platform/gridview.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace grid {

GridDelegate::GridDelegate(GridView *view) : QStyledItemDelegate(view), m_view(view) {}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Column &c = m_view->grid()->column(index.column() + 1);
    QWidget *editor = nullptr;
    if (c.type == CellType::ComboBox) {
        auto *combo = new QComboBox(parent);
        combo->addItems(c.items);
        editor = combo;
    } else if (c.type == CellType::CheckBox || c.type == CellType::Button) {
        return nullptr;
    } else {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        if (c.type == CellType::Edit && c.maxLength > 0)
            line->setMaxLength(c.maxLength);
        if (c.type == CellType::Date)
            line->setMaxLength(10);
        editor = line;
    }
    Q_UNUSED(option);
    editor->installEventFilter(const_cast<GridDelegate *>(this));
    m_view->m_editor = editor;
    m_view->m_refused = QPersistentModelIndex(); // a new editor shows the cell's own value again
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->findText(text) < 0 && !text.isEmpty())
            combo->addItem(text);
        combo->setCurrentText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
        line->selectAll();
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        text = combo->currentText();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        text = line->text();
    else
        return;
    // A text the cell refuses (a date that does not exist, a number out of range) is
    // not taken: the cell keeps its value, EditError tells the window (code 1), and the
    // move that committed it (or the next one, when the editor lost the focus) stays.
    if (model->setData(index, text, Qt::EditRole)) {
        m_view->m_refused = QPersistentModelIndex();
    } else if (!m_view->grid()->isLocked(index.column() + 1, index.row() + 1)) {
        m_view->m_refused = index; // the move under way stops in this cell
        ui::prompts().beep();
        emit m_view->editError(index.column() + 1, index.row() + 1, editerr::InvalidValue);
    }
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Column &c = m_view->grid()->column(index.column() + 1);
    if (c.type == CellType::CheckBox) {
        paintCheckCell(painter, option, index);
        return;
    }
    if (c.type != CellType::Button) {
        // Text cells are drawn directly: a long list redraws many of them at each scroll,
        // and the style's full item drawing costs several times more for the same look.
        const bool selected = option.state & QStyle::State_Selected;
        const QVariant back = index.data(Qt::BackgroundRole);
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        else if (back.isValid())
            painter->fillRect(option.rect, back.value<QBrush>());
        const QVariant fore = index.data(Qt::ForegroundRole);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : fore.isValid() ? fore.value<QBrush>().color() : option.palette.color(QPalette::Text));
        const QString text = index.data().toString();
        if (!text.isEmpty()) {
            const QVariant font = index.data(Qt::FontRole);
            painter->save();
            if (font.isValid())
                painter->setFont(font.value<QFont>());
            // One line drawn from its base line, cut at the cell's edge as a spreadsheet
            // does: no text layout and no elision, which cost more than the drawing itself.
            const QRect area = option.rect.adjusted(cellTextInset, 0, -cellTextInset, 0);
            painter->setClipRect(area, Qt::IntersectClip);
            const QFontMetrics metrics = painter->fontMetrics();
            const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            int x = area.left();
            if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
                // A value wider than its cell keeps its start in view.
                const int width = metrics.horizontalAdvance(text);
                if (width < area.width())
                    x = align & Qt::AlignRight ? area.right() + 1 - width : area.left() + (area.width() - width) / 2;
            }
            painter->drawText(QPoint(x, area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent()), text);
            painter->restore();
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        return;
    }
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = index.data(Qt::DisplayRole).toString();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QWidget *w = m_view->viewport();
    w->style()->drawControl(QStyle::CE_PushButton, &button, painter, w);
}

// A check cell as the style draws it, drawn once per look and then copied: a screen of
// rows holds a few looks (checked or not, selected, with the focus) for many cells, and
// the style's drawing of a check box costs many times the copy.
void GridDelegate::paintCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant back = index.data(Qt::BackgroundRole);
    const QWidget *w = option.widget;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("%1x%2@%3 %4 %5 %6 %7 %8 %9 %10")
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(ratio)
                            .arg(int(option.direction))
                            .arg(int(option.state))
                            .arg(index.data(Qt::CheckStateRole).toInt())
                            .arg(back.isValid() ? back.value<QBrush>().color().rgba() : 0)
                            .arg(option.palette.cacheKey())
                            .arg(quintptr(w ? w->style() : nullptr))
                            .arg(w && w->isEnabled());
    auto found = m_checkLooks.constFind(key);
    if (found == m_checkLooks.cend()) {
        if (m_checkLooks.size() > 64)
            m_checkLooks.clear(); // looks of a former style, palette or size
        QImage look(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        look.setDevicePixelRatio(ratio);
        look.fill(Qt::transparent);
        QPainter p(&look);
        QStyleOptionViewItem opt = option;
        opt.rect = QRect(QPoint(0, 0), option.rect.size());
        QStyledItemDelegate::paint(&p, opt, index);
        p.end();
        found = m_checkLooks.insert(key, look);
    }
    painter->drawImage(option.rect.topLeft(), *found);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
        return QStyledItemDelegate::eventFilter(object, event);
    if (m_view->handleKey(GridView::keyCodeOf(key->key(), key->text()), key->modifiers()))
        return true;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (qobject_cast<QComboBox *>(object))
            return false; // the pick list moves in its items
        m_view->forwardKey(key);
        return true;
    default:
        break;
    }
    auto *line = qobject_cast<QLineEdit *>(object);
    const QString typed = key->text();
    if (line && typed.size() == 1 && typed.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
        const QModelIndex index = m_view->currentIndex();
        const Column &c = m_view->grid()->column(index.column() + 1);
        const int caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        if (!acceptsKey(c, typed.at(0), line->text(), caret, int(line->selectedText().size()))) {
            // A sign typed before anything else (the caret left in the cell's value by a
            // click) starts the value, as a digit would start it after the cell's text.
            const bool nombre = c.type == CellType::Number || c.type == CellType::Float || c.type == CellType::Integer;
            const bool signe = typed.at(0) == QLatin1Char('-') || typed.at(0) == QLatin1Char('+');
            if (nombre && signe && !line->isModified()) {
                line->selectAll();
                line->insert(typed);
                return true;
            }
            ui::prompts().beep(); // a refused key is swallowed with a beep
            return true;
        }
        if ((c.type == CellType::Number || c.type == CellType::Float) && isDecimalKey(typed.at(0))) {
            line->insert(QString(c.decimalChar)); // the text keeps the column's own separator
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace grid
