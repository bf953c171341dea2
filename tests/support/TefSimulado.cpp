#include "support/TefSimulado.h"

#include "platform/base/Excecao.h"

void TTefSimulado::ConfigurarTEF(const TConfiguracaoTef& config) {
    m_config = config;
    ++m_configuracoes;
}

QString TTefSimulado::NomeDaAplicacao() const { return NomeDaAplicacaoTef(); }
QString TTefSimulado::VersaoDaAplicacao() const { return VersaoDaAplicacaoTef(); }

void TTefSimulado::AtivarTEF(int FTipo) {
    if (!FalhaAoAtivar.isEmpty()) throw Excecao(FalhaAoAtivar);
    m_tipo = FTipo;
    m_iniciado = true;
}
