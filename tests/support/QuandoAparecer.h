#pragma once
// Screen tests answer a window the program opens by itself (a modal dialog,
// the payment screen). The answer waits for the window to show, looking every
// few milliseconds, instead of looking once after a fixed delay: on a busy
// machine the window may come late, or the program may pump events before it
// opens, and a modal window nobody answers holds the test until its time-out.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Runs `passos` once on the first visible top-level window of class `T` that
// `casa` accepts (any, when empty). Gives up after `esperaMs`; `naoApareceu`
// (when given) runs then. The watch it returns may be stopped by the caller
// once the window can no longer come (its steps often hold references to the
// caller's locals).
template <class T>
QPointer<QTimer> QuandoAparecer(std::function<void(T*)> passos, std::function<bool(T*)> casa = {},
                    std::function<void()> naoApareceu = {}, int esperaMs = 120000) {
    auto* timer = new QTimer;
    auto voltas = std::make_shared<int>(0);
    const int limite = esperaMs / 10;
    QObject::connect(timer, &QTimer::timeout, [timer, passos, casa, naoApareceu, voltas, limite] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<T*>(w); j && j->isVisible() && (!casa || casa(j))) {
                timer->stop();
                timer->deleteLater();
                passos(j);
                return;
            }
        if (++*voltas > limite) {
            timer->stop();
            timer->deleteLater();
            if (naoApareceu) naoApareceu();
        }
    });
    timer->start(10);
    return timer;
}

// Stops a watch that is still looking.
inline void PararDeEsperar(const QPointer<QTimer>& vigia) {
    if (!vigia) return;
    vigia->stop();
    vigia->deleteLater();
}
