#pragma once
// Makes a gesture from inside long work, as a user or another piece of the program could:
// once, the first time the work's progress display lets events through while the busy
// pointer shows. Then, once the work is over, a second gesture (to look at what stayed
// and close it) if one is given.

#include <QApplication>
#include <QTimer>

#include <functional>

namespace fixture {

class PendantTravail {
public:
    explicit PendantTravail(std::function<void()> geste, std::function<void()> apres = {})
        : m_geste(std::move(geste)), m_apres(std::move(apres))
    {
        m_minuterie.setInterval(0);
        QObject::connect(&m_minuterie, &QTimer::timeout, &m_minuterie, [this] { tour(); });
        m_minuterie.start();
    }
    PendantTravail(const PendantTravail &) = delete;
    PendantTravail &operator=(const PendantTravail &) = delete;

    // Whether the gesture was made while the work ran.
    bool fait() const { return m_fait; }

private:
    void tour()
    {
        const bool occupe = QApplication::overrideCursor() != nullptr;
        if (!m_fait && occupe) {
            m_fait = true;
            m_geste();
        } else if (m_fait && !occupe) {
            m_minuterie.stop();
            if (m_apres)
                m_apres();
        }
    }

    std::function<void()> m_geste;
    std::function<void()> m_apres;
    QTimer m_minuterie;
    bool m_fait = false;
};

} // namespace fixture
