#pragma once
// Records the texts of line edits and labels as they were painted, in order, each once
// when it changed: what the user saw while long work ran, not what was set and painted
// over before any repaint. A text first painted without the busy pointer (after the work,
// when it was never painted during it) is marked so.

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace fixture {

class TextesPeints : public QObject {
public:
    // suivi: whether the texts of a widget are wanted.
    explicit TextesPeints(std::function<bool(const QWidget *)> suivi) : m_suivi(std::move(suivi))
    {
        qApp->installEventFilter(this);
    }
    ~TextesPeints() override { qApp->removeEventFilter(this); }
    TextesPeints(const TextesPeints &) = delete;
    TextesPeints &operator=(const TextesPeints &) = delete;

    static inline const QString SansSablier = QStringLiteral("(sans sablier) ");

    // The texts in the order painted; empty texts are left out.
    QStringList textes() const { return m_textes; }

    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const auto *widget = qobject_cast<const QWidget *>(objet);
        if (!widget || !m_suivi(widget))
            return false;
        QString texte;
        if (const auto *champ = qobject_cast<const QLineEdit *>(widget))
            texte = champ->text();
        else if (const auto *etiquette = qobject_cast<const QLabel *>(widget))
            texte = etiquette->text();
        else
            return false;
        if (m_derniers.value(widget) == texte)
            return false;
        m_derniers.insert(widget, texte);
        if (texte.isEmpty())
            return false;
        const QCursor *pointeur = QApplication::overrideCursor();
        const bool sablier = pointeur && pointeur->shape() == Qt::WaitCursor;
        m_textes.append(sablier ? texte : SansSablier + texte);
        return false;
    }

private:
    std::function<bool(const QWidget *)> m_suivi;
    QHash<const QWidget *, QString> m_derniers;
    QStringList m_textes;
};

} // namespace fixture
