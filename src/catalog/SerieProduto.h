#pragma once
// Serial numbers of products (PRODUTO_SERIAL). The database keeps them in step
// with sale items (triggers on VENDAS_DETALHE take, free and retake a serial),
// so two tills can never sell one serial; these routines register, look up,
// delete, release and return serials and turn the database's refusals into the
// operator's words.
#include "platform/base/Decimal.h"

#include <QString>
#include <memory>

class TConsulta;
class TDados;

enum class TSituacaoSerie { ssNaoCadastrada, ssDisponivel, ssVendida, ssGarantia };

struct TInfoSerie {
    int Codigo = 0;
    int Produto = 0;
    QString Numero;
    TSituacaoSerie Situacao = TSituacaoSerie::ssNaoCadastrada;
    QString DocSaida;
    int Venda = 0;
};

namespace TSerieProduto {
constexpr int kTamanhoMaximo = 60;

QString NormalizarSerie(const QString& numero);
// Empty when valid, otherwise the message to show.
QString ValidarSerie(const QString& numero);
QString SituacaoSerieTexto(TSituacaoSerie situacao);
bool ProdutoControlaSerie(TDados& dados, int produto);
TInfoSerie ConsultarSerie(TDados& dados, int produto, const QString& numero);
TInfoSerie ConsultarSeriePorCodigo(TDados& dados, int codigo);
int SeriesDisponiveis(TDados& dados, int produto);
QString SerieDoItemVenda(TDados& dados, int itemVenda);
QString SerieDoItemNFCe(TDados& dados, int itemNFCe);
int CodigoSerieDoItemVenda(TDados& dados, int itemVenda);
// Registers an available serial; returns its key. Raises with the operator's text.
int CadastrarSerie(TDados& dados, int produto, const QString& numero, int compra);
void ExcluirSerie(TDados& dados, int codigo);
void LiberarSerieDaGarantia(TDados& dados, int codigo);
// A cancellation that keeps the sale: the item's serial back to available.
void LiberarDoItem(TDados& dados, int itemVenda);
// A return, in the caller's transaction: damaged or warranty ("G") or back to sale ("D").
void DevolverSerieDoItem(TDados& dados, int itemVenda, bool avariada);
void DesfazerDevolucaoSerie(TDados& dados, int itemVenda);
// True for the serial rules of sale items (the triggers' exceptions).
bool ErroDeSerieNaVenda(const std::exception& erro);
QString MensagemErroSerie(const std::exception& erro);

// For the serials window: the product's serials, available first, then those
// out for damage or warranty, then the rest, each group by number. Fields:
// CODIGO, NUMERO_SERIE, SITUACAO ("Disponível", "Vendida", "Garantia ou
// avaria"), VENDA (the sale holding it; null for none), DATA_ENTRADA, DATA_BAIXA.
std::unique_ptr<TConsulta> ListaDeSeries(TDados& dados, int produto);
struct TContagemSeries {
    QString Descricao;  // the product's, trimmed
    int Disponiveis = 0;
    Decimal Estoque;    // QTD_ATUAL
    int DaCompra = 0;   // serials of this product that came with the purchase
};
TContagemSeries ContarSeries(TDados& dados, int produto, int compra);
}  // namespace TSerieProduto
