#pragma once
// The card-terminal (TEF) window as the data module sees it, and a simulated
// device that stands in for the card network's library in tests and the demo.
#include <QString>

// Settings handed to the TEF component before it is activated.
struct TConfiguracaoTef {
    QString FLog;
    bool FAutoAtendimento = false;
    bool FImprimirViaReduzida = false;
    bool FConfirmarAutomaticamente = false;
    bool FSuportaDesconto = false;
    bool FSuportaSaque = false;
    QString FSwhRazaoSocial, FSwhCNPJ;
    QString FAplicacaoNome, FAplicacaoVersao;
    QString FEstRazaoSocial, FEstCNPJ;
    QString FTermCodEmpresa, FTermCodFilial, FTermCodTerminal;
    QString FTermPortaPinPad, FTermServidor;
    int FQRCodeItemIndex = 1;
    int FImprimeViaItemIndex = 0;
    int FTratamentoPendenteItemIndex = 0;
    int FTratamentoInicializacaoItemIndex = 1;
};

class ITef {
public:
    virtual ~ITef() = default;
    // True once TEF was activated successfully in this run.
    virtual bool Iniciado() const = 0;
    virtual void ConfigurarTEF(const TConfiguracaoTef& config) = 0;
    virtual QString NomeDaAplicacao() const = 0;
    virtual QString VersaoDaAplicacao() const = 0;
    // Folder of the card network's library (empty: its default).
    virtual QString DiretorioPGWeb() const = 0;
    // Activates TEF with the manager kind; raises on failure.
    virtual void AtivarTEF(int FTipo) = 0;
};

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
