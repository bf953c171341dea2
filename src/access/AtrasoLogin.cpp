#include "access/AtrasoLogin.h"

#include "platform/base/Relogio.h"

#include <algorithm>

int64_t TAtrasoLogin::EsperaDepoisDe(int falhas) {
    if (falhas < FalhasLivres) return 0;
    const int expoente = std::min(falhas - FalhasLivres, 20);
    return std::min<int64_t>(int64_t(1000) << expoente, EsperaMaximaMs);
}

int64_t TAtrasoLogin::EsperaRestanteMs(const QString& login) const {
    const auto it = m_estados.constFind(Chave(login));
    if (it == m_estados.constEnd()) return 0;
    return std::max<int64_t>(0, it->liberaEm - Relogio::Ticks());
}

void TAtrasoLogin::RegistrarFalha(const QString& login) {
    TEstado& e = m_estados[Chave(login)];
    ++e.falhas;
    e.liberaEm = Relogio::Ticks() + EsperaDepoisDe(e.falhas);
}

void TAtrasoLogin::RegistrarSucesso(const QString& login) { m_estados.remove(Chave(login)); }

int TAtrasoLogin::Falhas(const QString& login) const { return m_estados.value(Chave(login)).falhas; }

TAtrasoLogin& TAtrasoLogin::DoProcesso() {
    static TAtrasoLogin atraso;
    return atraso;
}
