#pragma once
// Money services of the data module shared by the point of sale, the sale
// closing, the receivables screens and the boleto module: undoing a cancelled
// sale's money and stock, removing empty reserved sales, cash-book entries and
// the counter-entry of a transfer, the register summary, payment methods and
// instalments, late days and interest, and boleto numbering.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDados;
class TConsulta;
class TConsultasDados;

// The most any amount typed at the till or the payment screen may be (a
// payment, a surcharge, a register's change fund): more is a typing slip, and
// would reach past what the sale's and the register's sums can hold.
Decimal TetoDoValorEmReais();
QString TextoDoTetoEmReais();

// qryCaixa: today's date on new rows and the transfer counter-entry after a post.
void InstalarRegrasDoCaixa(TConsultasDados& consultas);

bool VendaTemDevolucaoAtiva(TDados& dados, int venda);
bool checanfce(TDados& dados, int venda);
// The NFC-e that locks the sale: the latest numbered one not in 'G', 'O' or 'R'.
bool NFCeQueTravaVenda(TDados& dados, int venda, int& numero, QString& serie, QString& situacao);
QString DescricaoSituacaoNFCe(const QString& situacao);

// Undoes the sale's money: cash book, receivables, customer ledger, drawer
// movements and used customer credit, in one write. Raises when the boleto
// module refuses (nothing undone then).
void EstornaFinanceiro(TDados& dados, int venda);
// Whether the sale has any of the money EstornaFinanceiro undoes, in one read:
// a sale without any has nothing to refuse, audit or delete.
bool VendaTemFinanceiro(TDados& dados, int venda);
// Its condition over the sale `venda` (a parameter or a column of the
// caller's statement), for a statement that asks it along with its own work.
QString CondicaoVendaTemFinanceiro(const QString& venda);
// The parts of it, for a caller that undoes the money inside its own write:
// the refusal (raised before anything is written), the undo itself with its
// audit (no commit of its own when a write is open; the remittance files to
// delete once that write committed), and the deletion of those files.
void ConfirmarEstornoFinanceiro(TDados& dados, int venda);
QStringList DesfazerFinanceiroDaVenda(TDados& dados, int venda);
void ApagarArquivosDeRemessa(const QStringList& arquivos);
void EstornaEstoque(TDados& dados, int produto, const Decimal& QtdAtual, const Decimal& QtdFiscal, int op);
void LimpaReservadasVazias(TDados& dados, int caixa, int vendaCorrente);
void LimpaTEF(TDados& dados, const QString& nsu);
void LimpaCaixa(TDados& dados, int receber);
void DeletaRemessa(TDados& dados, const QString& arquivo, const QString& idRemessa);

struct TLancamentoCaixa {
    int Empresa = 0;
    int IDCR = 0;
    int FKPLANO = 0;
    int FKCONTA = 0;
    int ID_USUARIO = 0;
    QString TIPO_MOVIMENTO, FPG, DOC, HISTORICO, TRANSFERENCIA, ECARTAO;
    Decimal ENTRADA;
};
// Inserts one cash-book entry; the caller commits.
void InsereCaixa(TDados& dados, const TLancamentoCaixa& l);

// Register summary of a batch and user: kind 0 the summary lines, kind 1 the
// products sold. False with a message when there is nothing or it failed.
bool PrepararConsultaResumoCaixa(TDados& dados, int tipo, int lote, int usuario, TConsulta& consulta,
                                 QString& mensagem);

// Whether the sale has a line paid with a card-terminal method; `flag` is "S"
// when this terminal or the company uses card payments at all.
bool VendaPagaComTEF(TDados& dados, int venda, int forma, const QString& flag);

Decimal BuscaValor(TDados& dados, int venda, const QString& tipo);
int buscafpg(TDados& dados, const QString& tipo);
int BuscaIntervalo(TDados& dados, const QString& tipo);
Decimal BuscaTaxaCartao(TDados& dados, int forma);
int GetIdFormaForAtalho(TDados& dados, const QString& atalho);
// " dd/MM/yyyy 0,00" per receivable of the sale (begins with a blank).
QString GetParcelas(TDados& dados, int venda);

bool VinculacaoPagObrigatoriaCE(TDados& dados);
QDate DataVigenciaGrupoVincPag(const QString& grupo, const QDate& dataInformada);

// Whole days from the due date when the current date is past the grace days; 0 otherwise.
Decimal DiasAtraso(const QDate& vencimento, const QDate& atual, int carencia);
// Days late of the current qryCR row times the company's daily interest.
Decimal CalculaJuros(TDados& dados);

void limpaFlagCR(TDados& dados, int cliente);
void limpaFlagCP(TDados& dados, int fornecedor);

int RetornoNumeroBoleto(TDados& dados);
void UpdateTipoBoleto(TDados& dados, int receber);

// A value as "0,00" (two decimals, comma).
QString DoisDecimais(const Decimal& valor);
