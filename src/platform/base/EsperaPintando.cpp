#include "platform/base/EsperaPintando.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <algorithm>

void EsperarPintando(int ms) {
    if (ms <= 0) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    const QDeadlineTimer fim(ms);
    while (!fim.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(15, std::max<qint64>(1, fim.remainingTime()))));
    }
}
