/*
 * Turns termination signals into an ordinary event-loop callback. The signals are blocked, one
 * thread collects them with sigwait, and a byte through a socket pair wakes a notifier that runs
 * the handler. BloquearSinaisDeTermino must come first: without its socket pair
 * InstalarTerminoPorSinal does nothing.
 */
#include "platform/os/SinaisDeTermino.h"

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
int g_par[2] = {-1, -1};
std::atomic<bool> g_pedido{false};

sigset_t SinaisDeTermino() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGHUP);
    return s;
}
}

void BloquearSinaisDeTermino() {
    // A second call, or a failed socketpair, returns before any signal is blocked.
    if (g_par[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0) return;
    const sigset_t sinais = SinaisDeTermino();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);  // inherited by every thread made later
    std::thread([sinais] {
        for (;;) {
            int recebido = 0;
            if (sigwait(&sinais, &recebido) != 0) continue;
            // Set before the byte is written, so the handler it wakes already finds
            // TerminoPedido() true.
            g_pedido = true;
            const char c = static_cast<char>(recebido);
            [[maybe_unused]] ssize_t n = ::write(g_par[0], &c, 1);
        }
    }).detach();
}

void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoReceber) {
    if (g_par[1] < 0) return;
    auto* aviso = new QSocketNotifier(g_par[1], QSocketNotifier::Read, dono);
    QObject::connect(aviso, &QSocketNotifier::activated, dono, [aviso, aoReceber = std::move(aoReceber)] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(g_par[1], &c, 1);
        aviso->setEnabled(false);  // one orderly end is enough
        aoReceber();
    });
}

bool TerminoPedido() { return g_pedido; }
