#pragma once
// A simulated card terminal for tests: it records what it was given and its
// activation succeeds unless told to fail.
#include "core/data/Tef.h"

class TTefSimulado : public ITef {
public:
    bool Iniciado() const override { return m_iniciado; }
    void ConfigurarTEF(const TConfiguracaoTef& config) override;
    QString NomeDaAplicacao() const override;
    QString VersaoDaAplicacao() const override;
    QString DiretorioPGWeb() const override { return {}; }
    void AtivarTEF(int FTipo) override;

    // What the device was given (for tests and the demo's status).
    const TConfiguracaoTef& Configuracao() const { return m_config; }
    int Tipo() const { return m_tipo; }
    int Configuracoes() const { return m_configuracoes; }
    // Makes the next activations fail with this text (empty: they succeed).
    QString FalhaAoAtivar;

private:
    TConfiguracaoTef m_config;
    int m_tipo = -1;
    int m_configuracoes = 0;
    bool m_iniciado = false;
};
