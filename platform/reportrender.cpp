// Laying a compiled template out page by page onto a printer or a PDF writer.

#include "platform/reportcompiled.h"
#include "platform/reportengine.h"
#include "platform/reporttext.h"
#include "platform/progress.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <numeric>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rpt {

namespace {

// Device units that no box reaches: the height of a growing object's box while it is laid out.
constexpr qreal unbounded = 1 << 24;

int textFlags(const ReportObject &o)
{
    return int(o.align) | Qt::AlignTop | Qt::TextWordWrap;
}

// A section whose objects grow, as the current row fills it: each object's text, how far
// it moves down and how much taller it is than drawn in the template.
struct Placed {
    std::vector<QString> texts;
    std::vector<double> down; // mm
    std::vector<double> taller;
    std::vector<size_t> byTop; // objects from the top of the section down
    double height = 0;
};

class Renderer {
public:
    Renderer(const Template &report, QPagedPaintDevice &device, ui::Progress *progress)
        : m_report(report), m_compiled(report), m_source(report), m_context(m_compiled, m_source), m_device(device),
          m_progress(progress)
    {
        m_device.setPageLayout(QPageLayout(QPageSize(report.page.size), report.page.orientation,
                                           QMarginsF(report.page.margin, report.page.margin, report.page.margin,
                                                     report.page.margin),
                                           QPageLayout::Millimeter));
        m_dotsPerMm = m_device.logicalDpiY() / 25.4;
        m_bodyBottom = m_device.pageLayout().paintRect(QPageLayout::Millimeter).height()
                     - height(SectionKind::PageFooter, 0);
        for (const QString &group : report.groups)
            m_groupColumns.push_back(m_source.column(group));
    }

    int run()
    {
        if (!m_painter.begin(&m_device))
            throw Error(err::OutputFailed, QStringLiteral("Impossible de commencer l'impression"));
        // The first row is read before the report header, which may show it.
        bool more = nextSelected();
        startPage(true);
        std::vector<Value> previous;
        bool first = true;
        for (; more; more = nextSelected()) {
            if (m_progress && !m_progress->step(m_context.page))
                throw Error(err::Cancelled, QStringLiteral("Impression interrompue"));
            const std::vector<Value> &row = m_source.row();
            // The outermost group whose value changed: its footers close, its headers open.
            int changed = first ? 1 : int(m_groupColumns.size()) + 1;
            for (size_t g = 0; !first && g < m_groupColumns.size(); ++g) {
                if (!sameGroup(previous[size_t(m_groupColumns[g])], row[size_t(m_groupColumns[g])])) {
                    changed = int(g) + 1;
                    break;
                }
            }
            if (!first) {
                closeGroups(previous, changed, row);
                RowContext::restart(m_compiled.totals, changed);
            }
            keepHeadingsWithLine(changed);
            for (int level = changed; level <= int(m_groupColumns.size()); ++level)
                printAll(SectionKind::GroupHeader, level);
            m_context.accumulate(m_compiled.totals);
            printAll(SectionKind::Details, 0);
            previous = row;
            first = false;
        }
        if (!first)
            closeGroups(previous, 1, previous);
        m_context.row = first ? nullptr : &previous;
        printAll(SectionKind::ReportFooter, 0);
        finishPage();
        m_painter.end();
        return m_context.page;
    }

private:
    // Texts letter case and trailing blanks aside: a code padded to its field's width is
    // the same group. Most rows repeat their group's text as it stands.
    static bool sameGroup(const Value &a, const Value &b)
    {
        if (a.kind() == Value::Kind::String && b.kind() == Value::Kind::String)
            return a.string() == b.string()
                || sansBlancsFinaux(a.string()).compare(sansBlancsFinaux(b.string()), Qt::CaseInsensitive) == 0;
        return a == b;
    }
    static QStringView sansBlancsFinaux(const QString &texte)
    {
        qsizetype n = texte.size();
        while (n > 0 && texte.at(n - 1) == u' ')
            --n;
        return QStringView(texte).left(n);
    }

    // Group footers print with the last row of their group, innermost first.
    void closeGroups(const std::vector<Value> &previous, int downTo, const std::vector<Value> &current)
    {
        m_context.row = &previous;
        for (int level = int(m_groupColumns.size()); level >= downTo; --level)
            printAll(SectionKind::GroupFooter, level);
        m_context.row = &current;
    }

    double height(SectionKind kind, int group) const
    {
        double total = 0;
        for (const Section &s : m_report.sections)
            if (s.kind == kind && s.group == group)
                total += s.height;
        return total;
    }

    // Reads up to the next row that the selection formula keeps; false at the end.
    bool nextSelected()
    {
        while (m_source.next()) {
            m_context.row = &m_source.row();
            if (m_compiled.selection.isEmpty())
                return true;
            const Value keep = evaluate(QStringLiteral("Formule de sélection"), m_compiled.selection);
            if (keep.kind() != Value::Kind::Boolean && !keep.isNull())
                throw Error(err::FormulaEval, QStringLiteral("La formule de sélection doit être vraie ou fausse"));
            if (keep.boolean())
                return true;
        }
        m_context.row = nullptr;
        return false;
    }

    Value evaluate(const QString &where, const Formula &formula) const
    {
        try {
            return formula.evaluate(m_context);
        } catch (const Error &e) {
            formulaError(where, e);
        }
    }

    // The report header opens the first page, above its page header.
    void startPage(bool first = false)
    {
        if (!first && !m_device.newPage())
            throw Error(err::OutputFailed, QStringLiteral("Impossible de commencer une nouvelle page"));
        ++m_context.page;
        m_y = 0;
        m_font = nullptr; // set again on every page, whatever the device keeps between pages
        for (const CompiledSection &cs : m_compiled.sections)
            if (first && cs.source->kind == SectionKind::ReportHeader)
                paint(cs);
        for (const CompiledSection &cs : m_compiled.sections)
            if (cs.source->kind == SectionKind::PageHeader)
                paint(cs);
        m_pageTop = m_y;
    }

    void finishPage()
    {
        m_y = m_bodyBottom;
        for (const CompiledSection &cs : m_compiled.sections)
            if (cs.source->kind == SectionKind::PageFooter)
                paint(cs);
    }

    void printAll(SectionKind kind, int group)
    {
        for (const CompiledSection &cs : m_compiled.sections) {
            if (cs.source->kind != kind || cs.source->group != group)
                continue;
            // A section that does not fit goes to the next page, unless the page is empty;
            // so does one that asks for a page of its own.
            const Placed *placed = cs.grows ? &place(cs) : nullptr;
            if ((cs.source->newPage || m_y + (placed ? placed->height : cs.source->height) > m_bodyBottom)
                && m_y > m_pageTop) {
                finishPage();
                startPage();
                if (placed)
                    placed = &place(cs); // the new page may have changed its texts, and the page's sections its place
            }
            paint(cs, placed);
        }
    }

    double heightNow(const CompiledSection &cs) { return cs.grows ? place(cs).height : cs.source->height; }

    // The headings of the groups that open from fromLevel go to the next page when the
    // first detail line would not fit under them: a heading is never left alone at the
    // foot of a page. A heading that asks for a page of its own needs nothing more.
    void keepHeadingsWithLine(int fromLevel)
    {
        double block = 0;
        for (const CompiledSection &cs : m_compiled.sections) {
            if (cs.source->kind != SectionKind::GroupHeader || cs.source->group < fromLevel)
                continue;
            if (cs.source->newPage)
                return;
            block += heightNow(cs);
        }
        if (block <= 0)
            return;
        for (const CompiledSection &cs : m_compiled.sections)
            if (cs.source->kind == SectionKind::Details)
                block += heightNow(cs);
        if (m_y + block > m_bodyBottom && m_y > m_pageTop) {
            finishPage();
            startPage();
        }
    }

    void useFont(const CompiledObject &co)
    {
        // Setting a font resolves it again: most objects share the previous one.
        if (&co.font != m_font && (!m_font || co.font != *m_font)) {
            m_painter.setFont(co.font);
            m_font = &co.font;
        }
    }

    // The text as the object shows it, laid out once: a growing object's box is as tall as
    // it needs, so that the layout that measures it is the one that draws it.
    const LaidText &laid(const CompiledObject &co, const QString &text, const QRectF &rect)
    {
        useFont(co);
        const QSizeF size = co.source->canGrow ? QSizeF(rect.width(), unbounded) : rect.size();
        return m_texts[co.source].get(text, size, textFlags(*co.source), m_painter);
    }

    // Millimetres that the object needs to show the whole text at its width.
    double textHeight(const CompiledObject &co, const QString &text)
    {
        // A little more than the text needs, so that rounding never clips its last line.
        return laid(co, text, toDevice(co.source->rect)).height() / m_dotsPerMm + 0.01;
    }

    // Evaluates the section's texts for the current row and makes each growing object as
    // tall as its text; an object lower than the bottom of a growing one moves down with
    // it, and so does the bottom of the section.
    const Placed &place(const CompiledSection &cs)
    {
        Placed &p = m_placed;
        const size_t n = cs.objects.size();
        p.texts.assign(n, QString());
        p.down.assign(n, 0);
        p.taller.assign(n, 0);
        p.byTop.resize(n);
        std::iota(p.byTop.begin(), p.byTop.end(), size_t(0));
        std::stable_sort(p.byTop.begin(), p.byTop.end(), [&](size_t a, size_t b) {
            return cs.objects[a].source->rect.top() < cs.objects[b].source->rect.top();
        });
        constexpr double touching = 1e-6; // mm: an object that starts where another ends is under it
        double growth = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t i = p.byTop[k];
            const CompiledObject &co = cs.objects[i];
            const ReportObject &o = *co.source;
            for (size_t above = 0; above < k; ++above) {
                const size_t j = p.byTop[above];
                if (p.taller[j] > 0 && cs.objects[j].source->rect.bottom() <= o.rect.top() + touching)
                    p.down[i] = std::max(p.down[i], p.down[j] + p.taller[j]);
            }
            if (o.kind == ObjectKind::Line)
                continue;
            p.texts[i] = o.kind == ObjectKind::Text ? o.text : fieldText(co);
            if (o.canGrow && !p.texts[i].isEmpty()) {
                p.taller[i] = std::max(0.0, textHeight(co, p.texts[i]) - o.rect.height());
                growth = std::max(growth, p.down[i] + p.taller[i]);
            }
        }
        p.height = cs.source->height + growth;
        return p;
    }

    // A field's text; the field is named only when its formula fails.
    QString fieldText(const CompiledObject &co) const
    {
        try {
            return co.formula.evaluate(m_context).toText(co.source->decimals);
        } catch (const Error &e) {
            formulaError(QStringLiteral("Champ %1").arg(co.source->name), e);
        }
    }

    QRectF toDevice(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_dotsPerMm, (mm.y() + m_y) * m_dotsPerMm, mm.width() * m_dotsPerMm,
                      mm.height() * m_dotsPerMm);
    }

    void paint(const CompiledSection &cs) { paint(cs, cs.grows ? &place(cs) : nullptr); }

    // Paints the section where the page stands; placed: as place() laid it out, for a
    // section that grows.
    void paint(const CompiledSection &cs, const Placed *placed)
    {
        for (size_t i = 0; i < cs.objects.size(); ++i) {
            const CompiledObject &co = cs.objects[i];
            const ReportObject &o = *co.source;
            QRectF mm = o.rect;
            if (placed) {
                mm.translate(0, placed->down[i]);
                mm.setHeight(mm.height() + placed->taller[i]);
            }
            const QRectF rect = toDevice(mm);
            if (o.kind == ObjectKind::Line) {
                m_painter.drawLine(rect.topLeft(), rect.bottomRight());
                continue;
            }
            const QString text = placed ? placed->texts[i] : o.kind == ObjectKind::Text ? o.text : fieldText(co);
            if (text.isEmpty())
                continue;
            laid(co, text, rect).draw(m_painter, rect.topLeft());
        }
        m_y += placed ? placed->height : cs.source->height;
    }

    const Template &m_report;
    Compiled m_compiled;
    RowSource m_source;
    RowContext m_context;
    QPagedPaintDevice &m_device;
    ui::Progress *m_progress;
    QPainter m_painter;
    const QFont *m_font = nullptr; // the painter's font, as the last object gave it
    std::unordered_map<const ReportObject *, TextCache> m_texts; // an object's width never changes, nor its height but by growing
    Placed m_placed; // the section last placed, its buffers kept for the next
    std::vector<int> m_groupColumns;
    double m_dotsPerMm = 1;
    double m_bodyBottom = 0; // mm from the top of the printable area
    double m_pageTop = 0;
    double m_y = 0;
};

} // namespace

void check(const Template &report)
{
    Compiled{report};
}

int render(const Template &report, QPagedPaintDevice &device, ui::Progress *progress)
{
#ifdef __GLIBC__
    // The PDF writer builds each page in large buffers that it frees once the page is
    // written: without a pad kept at the top of the heap, the memory goes back to the
    // system and is mapped again at every page, which costs more than drawing the page.
    static const bool padded = mallopt(M_TOP_PAD, 64 * 1024 * 1024) != 0;
    Q_UNUSED(padded);
#endif
    return Renderer(report, device, progress).run();
}

} // namespace rpt
