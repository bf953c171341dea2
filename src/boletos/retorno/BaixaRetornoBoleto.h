#pragma once
// The settlement of one occurrence of a bank's return file: which receivable
// it names (by the boleto number), what the title still owes, the decision
// (settle, or leave for manual settlement with the reason) and, to settle,
// the receipt, its cash-book row ('RE') and the title's totals raised by
// relative updates, all inside the file's transaction.
#include "platform/base/Decimal.h"
#include "platform/fiscal/boleto/Cnab.h"

#include <QDate>
#include <QString>

class TDados;

struct TConfigBaixaRetorno {
    int Empresa = 0, Usuario = 0, Conta = 0, Plano = 0, FormaPgto = 0;
};

struct TPagamentoRetorno {
    Decimal Pago, Juros, Desconto;
    QDate Data;
};

enum class TDesfechoRetorno {
    drNaoLocalizado,
    drMaisDeUmTitulo,
    drSemLiquidacao,
    drJaQuitado,
    drValorDiferente,
    drSemValorPago,
    drPagoAcimaDoSaldo,
    drBaixar,
    drAbatidoPorDevolucao,
    // The same payment was already posted from an earlier reading.
    drJaBaixadoPeloRetorno,
};
bool DesfechoParaBaixaManual(TDesfechoRetorno desfecho);

struct TResultadoRetorno {
    TDesfechoRetorno Desfecho = TDesfechoRetorno::drNaoLocalizado;
    bool Localizado = false, JaLiquidado = false;
    int NBoleto = 0, Titulo = 0, Identificado = 0, Recibo = 0;
    QString Situacao;
    TPagamentoRetorno Pagamento;
    QString Historico;
};

// The boleto number of a document number: 1..18 ASCII digits worth
// 1..2147483647, else 0.
int NumeroDoBoleto(const QString& numeroDocumento);
// The first active payment method of type 'B' (then any 'B'), else 1.
int FormaDePagamentoDoBoleto(TDados& dados);

namespace baixa_retorno {
// Settles one occurrence inside the caller's open transaction (raises
// without one).
TResultadoRetorno Processar(TDados& dados, const boleto::TOcorrenciaRetorno& titulo, const TConfigBaixaRetorno& config,
                            int idRetorno, const QDate& dataPadrao);
}
