#include "core/data/Tef.h"

#include "platform/base/Excecao.h"

#include <QCoreApplication>

void TTefSimulado::ConfigurarTEF(const TConfiguracaoTef& config) {
    m_config = config;
    ++m_configuracoes;
}

QString TTefSimulado::NomeDaAplicacao() const {
    const QString nome = QCoreApplication::applicationName();
    return nome.isEmpty() ? QStringLiteral("quintavera") : nome;
}

QString TTefSimulado::VersaoDaAplicacao() const {
    const QString versao = QCoreApplication::applicationVersion();
    return versao.isEmpty() ? QStringLiteral("1.0.0") : versao;
}

void TTefSimulado::AtivarTEF(int FTipo) {
    if (!FalhaAoAtivar.isEmpty()) throw Excecao(FalhaAoAtivar);
    m_tipo = FTipo;
    m_iniciado = true;
}
