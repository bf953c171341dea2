#pragma once
// The card-terminal (TEF) window as the data module sees it, and what stands
// in for it on a computer with no card terminal.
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

// The program's default: this computer has no card terminal. Activation
// fails with a plain explanation, so nothing reports a device that is not there.
class TSemTerminalDeCartao : public ITef {
public:
    bool Iniciado() const override { return false; }
    void ConfigurarTEF(const TConfiguracaoTef&) override {}
    QString NomeDaAplicacao() const override;
    QString VersaoDaAplicacao() const override;
    QString DiretorioPGWeb() const override { return {}; }
    void AtivarTEF(int FTipo) override;
};

// The name and version the application gives the card network.
QString NomeDaAplicacaoTef();
QString VersaoDaAplicacaoTef();
