#pragma once
// The payment lines of a sale (VENDAS_FPG) at the payment screen: one line per
// payment method written once, the typed value posted on a method with its
// refusals, what is still due, the change, the value field's banner and the
// suggested cash notes.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>

class TDados;

// Writes a line of value 0 for every active method offered at the sale close
// (USAVD not 'N') that the sale has no line of yet, in one write; the number
// of lines written (0 when none was missing, nothing logged then). Raises on
// database errors (nothing written then).
int CadastraFPG(TDados& dados, int venda);

// TOTAL minus what was received, never below 0.
Decimal ValorQueFalta(const Decimal& total, const Decimal& recebido);
// What the lines exceed the total by, when the sale has cash; 0 otherwise.
Decimal TrocoDaVenda(const Decimal& total, const Decimal& soma, const Decimal& dinheiro);

struct TSomaPagamentos {
    Decimal Total;     // the sale's TOTAL
    Decimal Recebido;  // sum of the lines' VALOR
    Decimal Dinheiro;  // sum of the cash lines ('D')
};
TSomaPagamentos SomaPagamentos(TDados& dados, int venda);

// The value field's banner.
enum class TCorFaixa { Vermelha, Azul, AzulCheia, Verde };
struct TFaixaValor {
    QString Legenda;
    TCorFaixa Cor = TCorFaixa::Azul;
    Decimal Valor;
    bool SomenteLeitura = false;
};
TFaixaValor VestirCampoValor(const TSomaPagamentos& soma);

// Up to five note amounts above `base` (the amount due; the sale's total when
// nothing is due), ascending; empty when the base is not above 0.
QList<Decimal> SugerirCedulas(const Decimal& base);
// A note's caption: "57", "1.000", "55,50".
QString TextoDaCedula(const Decimal& valor);

enum class TLancamentoForma { Lancado, AcimaDoQueFalta, CartaoAprovadoNoTEF, SemLinha, ValorInvalido };
struct TResultadoLancamento {
    TLancamentoForma Desfecho = TLancamentoForma::Lancado;
    Decimal Cabe;  // AcimaDoQueFalta: the most this method may take
};
// Posts `valor` on the sale's line of `forma`. A method other than cash ('D')
// never takes more than is due plus what it already holds; a line approved on
// the card terminal keeps its value; no line takes a negative value nor one
// above the ceiling.
// Refusals are told to the cashier, with nothing written.
TResultadoLancamento LancarValorDaForma(TDados& dados, int venda, int forma, const Decimal& valor);
