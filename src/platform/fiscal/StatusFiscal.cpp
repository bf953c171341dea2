#include "platform/fiscal/StatusFiscal.h"

#include <mutex>

namespace StatusFiscal {
namespace {
std::mutex g_trava;
TAoMudar& AoMudar() {
    static TAoMudar f;
    return f;
}
}  // namespace

void DefinirAoMudar(TAoMudar aoMudar) {
    std::lock_guard l(g_trava);
    AoMudar() = std::move(aoMudar);
}

void Mudar(const QString& texto) {
    TAoMudar f;
    {
        std::lock_guard l(g_trava);
        f = AoMudar();
    }
    // A window that fails to paint must not stop a note on its way.
    if (f) {
        try {
            f(texto);
        } catch (...) {
        }
    }
}
}  // namespace StatusFiscal
