#pragma once
// Charging a sale's card lines when its payment is concluded: each pending
// line through the classic card terminal or the card-payment service
// (SuperTEF), as its payment method says, after the financing type and the
// installments were chosen. An approved line is never charged again; a
// service payment left undecided is settled with the service before any new
// charge of its line.
#include "checkout/CobrancasNoFechamento.h"
#include "platform/base/Decimal.h"

#include <QString>

class TDados;

// The sale's lines of card types whose method uses either terminal.
Decimal TotalPagavelNoTEF(TDados& dados, int venda);
// The sale's lines already approved (FEZ_TEF 'S').
Decimal TotalPagoNoTEF(TDados& dados, int venda);
// The lines ProcessarTEF would still charge.
int LinhasDeCartaoPendentes(TDados& dados, int venda);
// The classic terminal holds unconfirmed transactions of this sale.
bool TEFClassicoEmPagamento(TDados& dados, int venda);

// 1 "A VISTA", 2 "Parcelado Emissor", 3 "Parcelado Estabelecimento"; 0 when
// the dialog is closed.
int EscolherTipoFinanciamento();
// 1 to `maximo`; 0 when closed.
int EscolherQuantidadeParcelas(int maximo);
// The financing name of a type (0 to 5), empty for others.
QString NomeTipoFinanciamento(int tipo);

// The service's transaction code of a line type ("E" 1, "C" 2, "I" 3,
// "O"/"P"/"R" 4, others 0) and its installment type of a financing type.
int CodigoTransacaoSuperTEF(const QString& tipo);
int TipoParcelaSuperTEF(int financiamento);
// The classic terminal's payment index of a line type; empty when it takes none.
QString IndicePagamentoTEF(const QString& tipo);

class TCobrancaCartoes : public ICartoesNoFechamento {
public:
    bool ProcessarTEF(TDados& dados, int venda, const std::function<bool()>& emitirNFCe) override;
    void CancelarVenda(TDados& dados, int venda) override;
    void AcertarPagamentosDeOutraExecucao(TDados& dados, int venda) override;
};
