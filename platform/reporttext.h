#pragma once
// A report object's text laid out once and drawn again wherever it repeats: a print run
// shows the same captions, headings and many of the same values on every page, and
// shaping a text costs about as much as writing it into a PDF file.

#include "platform/texthash.h"

#include <QFont>
#include <QTextLayout>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace rpt {

// A text drawn as QPainter::drawText (rect, flags, text) draws it: the same lines at the
// same places, what overflows the rectangle clipped the same way.
class LaidText {
public:
    // Laid out in the painter's font and direction, which the painter holds when it draws.
    LaidText(const QString &text, const QPainter &painter, const QSizeF &size, int flags);
    // Laid out in that font (resolved for the painter's device), which it draws in.
    LaidText(const QString &text, const QFont &font, const QPainter &painter, const QSizeF &size, int flags);
    void draw(QPainter &painter, const QPointF &topLeft) const;
    // From the top of the first line to the bottom of the last one drawn: of every line
    // when the size leaves room for them all.
    qreal height() const { return m_height; }
    // Whether the box shows the whole text: no line wider than the box, none left out or
    // cut by its bottom (but a single line, which a box lower than a line still shows).
    bool fits() const { return m_fits; }

private:
    // The lines, placed from the top left of the text; none: the painter draws the text
    // itself. Drawn by the layout straight from its glyphs.
    std::unique_ptr<QTextLayout> m_layout;
    std::vector<qreal> m_advances; // of each line
    QString m_text;
    QFont m_font;
    QSizeF m_size;
    int m_flags;
    qreal m_width = 0; // of the widest line
    qreal m_height = 0;
    bool m_fits = true;
};

// The text laid out in the painter's font when the box shows all of it; else in the
// largest smaller size that does, down to three fifths of it; else, at that size, cut
// short with an ellipsis where the box ends: a word is never lost without a mark.
std::unique_ptr<LaidText> fitText(const QString &text, const QPainter &painter, const QSizeF &size, int flags);

// The texts one object has shown, by text; forgotten all at once past a few dozen, so that
// an object whose values never repeat costs no memory.
class TextCache {
public:
    // The text laid out to fit the box, by the painter when it is new.
    const LaidText &get(const QString &text, const QSizeF &size, int flags, const QPainter &painter)
    {
        const auto found = m_texts.find(text);
        if (found != m_texts.end())
            return *found->second;
        if (m_texts.size() >= 64)
            m_texts.clear();
        return *m_texts.emplace(text, fitText(text, painter, size, flags)).first->second;
    }

private:
    rt::TextMap<std::unique_ptr<LaidText>> m_texts;
};

} // namespace rpt
