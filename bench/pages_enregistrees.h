#pragma once
// The pages a renderer draws, caught as it draws them: a PDF writer whose painting is
// noted instead of written (each text with its font and place, each line, rectangle and
// outline with its pen and brush, page after page), then drawn again by a bare QPainter
// on a QPdfWriter of the same page and resolution. What the bare loop draws is what the
// plainest program printing the same pages would draw: same texts, fonts, lines, pages.

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <memory>
#include <variant>
#include <vector>

namespace bench {

struct Trace {
    struct Texte {
        QPointF place;
        QString texte;
        QFont police;
    };
    struct Lignes {
        std::vector<QLineF> lignes;
    };
    struct Rectangles {
        std::vector<QRectF> rectangles;
    };
    struct Contour {
        QPainterPath chemin;
    };
    std::variant<Texte, Lignes, Rectangles, Contour> dessin;
    QPen stylo;
    QBrush brosse;
    QTransform repere;
};
using Page = std::vector<Trace>;

namespace pages_detail {

class Moteur : public QPaintEngine {
public:
    explicit Moteur(std::vector<Page> &pages) : QPaintEngine(AllFeatures), m_pages(pages) {}
    bool begin(QPaintDevice *) override
    {
        if (m_pages.empty())
            m_pages.emplace_back();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &etat) override
    {
        const QPaintEngine::DirtyFlags d = etat.state();
        if (d & DirtyPen)
            m_stylo = etat.pen();
        if (d & DirtyBrush)
            m_brosse = etat.brush();
        if (d & DirtyTransform)
            m_repere = etat.transform();
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        note(Trace::Texte{p, item.text(), item.font()});
    }
    void drawLines(const QLineF *l, int n) override { note(Trace::Lignes{{l, l + n}}); }
    void drawRects(const QRectF *r, int n) override { note(Trace::Rectangles{{r, r + n}}); }
    void drawPath(const QPainterPath &chemin) override { note(Trace::Contour{chemin}); }
    void drawPolygon(const QPointF *p, int n, PolygonDrawMode) override
    {
        QPainterPath chemin;
        chemin.addPolygon(QPolygonF(QList<QPointF>(p, p + n)));
        note(Trace::Contour{chemin});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

private:
    template <typename Dessin>
    void note(Dessin &&d)
    {
        m_pages.back().push_back({std::forward<Dessin>(d), m_stylo, m_brosse, m_repere});
    }
    std::vector<Page> &m_pages;
    QPen m_stylo;
    QBrush m_brosse;
    QTransform m_repere;
};

} // namespace pages_detail

// A PDF writer that writes nothing: its pages are noted in `pages`.
class Enregistreur : public QPdfWriter {
public:
    explicit Enregistreur(const QString &fichier) : QPdfWriter(fichier), m_moteur(std::make_unique<pages_detail::Moteur>(pages)) {}
    QPaintEngine *paintEngine() const override { return m_moteur.get(); }
    bool newPage() override
    {
        pages.emplace_back();
        return true;
    }
    std::vector<Page> pages;

private:
    std::unique_ptr<pages_detail::Moteur> m_moteur;
};

// The pages drawn again by a bare QPainter on a PDF writer like the renderer's; false
// when the file could not be written.
inline bool Dessine_Pages(const std::vector<Page> &pages, const QString &fichier, const QPageLayout &mise, int resolution)
{
    QPdfWriter pdf(fichier);
    pdf.setPageLayout(mise);
    pdf.setResolution(resolution);
    QPainter p(&pdf);
    bool premiere = true;
    for (const Page &page : pages) {
        if (!premiere && !pdf.newPage())
            return false;
        premiere = false;
        // Each setting given when it changes, as a loop drawing the pages would.
        for (const Trace &t : page) {
            if (p.transform() != t.repere)
                p.setTransform(t.repere);
            if (p.pen() != t.stylo)
                p.setPen(t.stylo);
            if (p.brush() != t.brosse)
                p.setBrush(t.brosse);
            if (const auto *texte = std::get_if<Trace::Texte>(&t.dessin)) {
                if (p.font() != texte->police)
                    p.setFont(texte->police);
                p.drawText(texte->place, texte->texte);
            } else if (const auto *lignes = std::get_if<Trace::Lignes>(&t.dessin)) {
                p.drawLines(lignes->lignes.data(), int(lignes->lignes.size()));
            } else if (const auto *rectangles = std::get_if<Trace::Rectangles>(&t.dessin)) {
                p.drawRects(rectangles->rectangles.data(), int(rectangles->rectangles.size()));
            } else {
                p.drawPath(std::get<Trace::Contour>(t.dessin).chemin);
            }
        }
    }
    return p.end();
}

} // namespace bench
