#pragma once
// The SAT module of this computer: the device (SAT or MF-e) and the coupon's
// receipt, configured again before every CF-e operation from the company's
// document settings and this computer's terminal row, so a changed setting
// applies at the next operation. Used by the payment screen's F4 and by the
// SAT console.
#include "platform/fiscal/CFe.h"
#include "platform/fiscal/DispositivoSAT.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDados;
class TConexao;

// What ConfiguraSAT read and decided.
struct TConfiguracaoSAT {
    QString modelo;             // "satNenhum", "satDinamico_cdecl", "satDinamico_stdcall", "mfe_Integrador_XML"
    QString caminhoBiblioteca;
    QString tipoAplicativo;     // "S" SAT, "M" MF-e, "N" NFC-e
    int numeroCaixa = 0;
    QString ideCNPJ, emitCNPJ, emitIE, emitIM;
    QString versao = QStringLiteral("0.07");
    bool homologacao = true;
    bool emulador = false;      // the emulator's test identifiers are in use
    TRegTribSAT regime = TRegTribSAT::SimplesNacional;
    QString pastaSchema, pastaVenda, pastaCancelamento, pastaEnvio;
    QString pastaLog;           // "CFe/Log" under the program folder
    // MF-e integrator exchange folders.
    QString pastaEntradaMFe = QStringLiteral("C:\\Integrador\\Input\\");
    QString pastaSaidaMFe = QStringLiteral("C:\\Integrador\\Output\\");
    // Receipt: the software house's name printed as the system, the
    // company's site and e-mail.
    QString sistema, site, email;
};

class TDMSat {
public:
    explicit TDMSat(TDados& dados);

    // Reads the settings of this computer and company. Raises "Módulo DF-e
    // ainda não foi configurado, impossível continuar!" without the company's
    // document row, and refuses the emulator's test identifiers outside
    // homologation.
    const TConfiguracaoSAT& ConfiguraSAT();
    const TConfiguracaoSAT& Configuracao() const { return m_cfg; }

    // The device of the configured model (the maker's library, or the
    // installed one). Raises when there is none.
    IDispositivoSAT& Dispositivo();
    // The device's status: raises with its second answer unless it is in
    // operation ("8000").
    void ConferirEmOperacao();
    // The component's requests: the company's activation code (a secret, never
    // logged) and the application's signature.
    QString CodigoDeAtivacao();
    QString SignAC();

    // The error text of an MF-e answer ("Valor" of an answer with "Erro" and
    // "Valor"; the answer itself otherwise).
    static QString GetErroMFe(const QString& aXML);

    // The coupon's receipt (extract) on this computer's printer; raises the
    // printer's error.
    void ImprimirExtrato(const QByteArray& xmlCFe);
    // The receipt's lines in the printer's tag language.
    QStringList LinhasDoExtrato(const QByteArray& xmlCFe) const;

private:
    TDados& d;
    TConfiguracaoSAT m_cfg;
    std::unique_ptr<IDispositivoSAT> m_dispositivo;
    QString m_caminhoAberto;
};

// The layout version from the setting's text ("0,08" or "0.08"); 0.09 when unreadable.
QString VersaoLayoutCFe(const QString& texto);
