#include "platform/base/Relogio.h"

#include <QElapsedTimer>
#include <atomic>
#include <mutex>

namespace {
std::mutex g_trava;
bool g_congelado = false;
QDateTime g_agora;
int64_t g_ticks = 0;
}

namespace Relogio {

QDateTime Agora() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_congelado ? g_agora : QDateTime::currentDateTime();
}

int64_t Ticks() {
    {
        std::lock_guard<std::mutex> t(g_trava);
        if (g_congelado) return g_ticks;
    }
    static QElapsedTimer inicio = [] { QElapsedTimer e; e.start(); return e; }();
    return inicio.elapsed() + 1'000'000;
}

void Congelar(const QDateTime& agora, int64_t ticks) {
    std::lock_guard<std::mutex> t(g_trava);
    g_congelado = true;
    g_agora = agora;
    g_ticks = ticks;
}

void Avancar(int64_t ms) {
    std::lock_guard<std::mutex> t(g_trava);
    g_agora = g_agora.addMSecs(ms);
    g_ticks += ms;
}

void Soltar() {
    std::lock_guard<std::mutex> t(g_trava);
    g_congelado = false;
}

bool Congelado() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_congelado;
}
}
