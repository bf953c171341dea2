#pragma once
// The SAT device (or MF-e validator) as the program talks to it: one object
// per device, each call answered by the device's "|"-separated text. The
// device library of the maker is loaded from the terminal's setting; the
// simulated device used by the tests and the demo is such a library too.
#include <QString>
#include <memory>


class IDispositivoSAT {
public:
    virtual ~IDispositivoSAT() = default;
    // Status of the device ("08000" in operation).
    virtual QString ConsultarSAT(int sessao) = 0;
    // Issues a coupon from the data-entry XML ("06000" issued).
    virtual QString EnviarDadosVenda(int sessao, const QString& codigoDeAtivacao, const QByteArray& dadosVenda) = 0;
    // Cancels the last coupon ("07000" cancelled).
    virtual QString CancelarUltimaVenda(int sessao, const QString& codigoDeAtivacao, const QString& chave,
                                        const QByteArray& dadosCancelamento) = 0;
    // The device's own log, base64 in the answer.
    virtual QString ExtrairLogs(int sessao, const QString& codigoDeAtivacao) = 0;
};

// The maker's library at `caminho` (the calling conventions of the terminal
// setting are the same on this platform). Raises Excecao (Portuguese) when
// the file cannot be loaded or lacks a function of the device interface.
std::unique_ptr<IDispositivoSAT> AbrirBibliotecaSAT(const QString& caminho);

// A fresh session number for one call (6 digits).
int NovaSessaoSAT();
