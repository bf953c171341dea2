#pragma once
// The header of one SPED run (table SPED: one row per company and period) and
// the run's hold on it. A run updates its header in a transaction of its own
// that stays open until the run ends: a second computer that starts the same
// company and period meets that row held and is told so at once, while other
// companies (other headers) generate side by side. The work rows of a run
// are emptied and staged by header, never for the whole database.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>
#include <stdexcept>

class TDados;
class TTransacao;

enum class TArquivoSped { Fiscal, Contribuicoes };

struct TPedidoCabecalhoSped {
    TArquivoSped Arquivo = TArquivoSped::Fiscal;
    int Empresa = 0;
    QDate Inicio, Fim;
    int Contador = 0;
    int Usuario = 0;
    bool Substituto = false;
    bool SemMovimento = false;
    QString Recibo;   // EFD-Contribuições substitute only
};

// The same company and period is being generated elsewhere.
class ESpedEmUso : public std::runtime_error {
public:
    ESpedEmUso() : std::runtime_error("sped em uso") {}
    static QString Mensagem()
    {
        return QStringLiteral("O SPED desta empresa e período está sendo gerado em outro computador. "
                              "Aguarde o fim daquela geração e tente de novo.");
    }
};

class TCabecalhoSped {
public:
    // The header of company and period, 0 when none.
    static int Localizar(TDados& dados, int empresa, const QDate& inicio, const QDate& fim);
    // Creates the header (generator key) or updates the one found, and holds
    // it until Encerrar. Throws ESpedEmUso when another run holds it; refuses
    // a bad period with a Portuguese message (std::invalid_argument).
    TCabecalhoSped(TDados& dados, const TPedidoCabecalhoSped& pedido);
    ~TCabecalhoSped();
    TCabecalhoSped(const TCabecalhoSped&) = delete;
    TCabecalhoSped& operator=(const TCabecalhoSped&) = delete;

    int Codigo() const { return codigo_; }
    bool JaExistia() const { return jaExistia_; }
    // Stores the credit balance the month carries forward (read by the next
    // month's assessment) and releases the header.
    void Encerrar(const Decimal& saldoCredorTransportar);
    // Releases the header without storing anything more.
    void Abandonar();

    // Empties the work rows of this header only (1601 only when generated).
    void ApagaRegistro(bool apaga1601);

    // The credit balance carried by the company's previous month.
    static Decimal ObterSaldoCredorAnterior(TDados& dados, int empresa, const QDate& inicio);

    static QString ConferirPeriodo(const QDate& inicio, const QDate& fim);

private:
    TDados& dados_;
    TPedidoCabecalhoSped pedido_;
    std::unique_ptr<TTransacao> trava_;
    int codigo_ = 0;
    bool jaExistia_ = false;
};
