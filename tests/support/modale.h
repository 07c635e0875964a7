#pragma once
// For a test that opens a modal window with exec(): runs the test's gestures on that
// window once it is shown, then closes it if the gestures left it open, so that a failed
// gesture never leaves the test waiting.

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace fixture {

template <class Fenetre, class Gestes>
void Quand_Modale(QObject *contexte, Gestes gestes)
{
    auto *minuterie = new QTimer(contexte);
    minuterie->setInterval(5);
    QObject::connect(minuterie, &QTimer::timeout, contexte, [minuterie, gestes]() mutable {
        auto *fenetre = qobject_cast<Fenetre *>(QApplication::activeModalWidget());
        if (!fenetre || !fenetre->isVisible())
            return;
        minuterie->stop();
        minuterie->deleteLater();
        gestes(*fenetre);
        if (fenetre->isVisible())
            fenetre->reject();
    });
    minuterie->start();
}

} // namespace fixture
