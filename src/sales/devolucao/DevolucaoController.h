#pragma once
// The returns controller: every effect of a sale return (goods back from a
// customer) and of a purchase return (goods back to a supplier) on stock,
// money and fiscal documents goes through it; the screens only edit the draft
// rows. This holds its core: the result record, the reads other subsystems
// ask of it (a sale's fiscal document, a purchase's key, the customer's credit
// and what returns abated from titles), the spending of customer credit, and
// the stock and look-up steps the finalising and cancelling operations share.
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDados;
class TConexao;

// The financial destination of a sale return, in the order the editor offers it.
enum class TDestinoFinanceiroDevolucao { dfTrocaMercadoria, dfDevolveDinheiro, dfEstornaParcela, dfGeraCredito, dfReembolsoCPagar };
// DEVOLUCAO_MASTER.TIPO_DEVOLUCAO of a destination ("TROCA MERCADORIA", …).
QString TextoDoDestino(TDestinoFinanceiroDevolucao destino);

struct TResultadoDevolucao {
    int CodigoNFe = 0;
    int NumeroNFe = 0;
    QString SerieNFe;
    Decimal ValorDevolucao, ValorAbatidoParcelas, ValorCredito, ValorReembolso, ValorCaixa;
    bool SaiuNoCaixaGeral = false;
    int BoletosBaixados = 0;
    int BoletosReemitir = 0;
    QString AvisoBoleto;  // each warning begins with a line break
    QString Resumo;       // each line begins with a line break
    void Clear();
};

// One controller per user action, on the data module's connection; never
// shared by two actions at once.
class TDevolucaoController {
public:
    explicit TDevolucaoController(TDados& dados);

    // The authorised NF-e of the sale ("NF-e 55") or else its newest authorised
    // NFC-e ("NFC-e 65"), with a 44-character key; false with both empty.
    bool VendaTemDocFiscal(int venda, QString& modelo, QString& chave);
    bool CompraTemChave(int compra, QString& chave);
    // 'G' entries minus every other entry of the customer's credit ledger.
    Decimal SaldoCreditoCliente(int cliente);
    // What finalised returns abated from a receivable ('V') or a payable ('C')
    // title, read on `conexao` (the data module's when null); 0 and a log
    // line when it cannot be read.
    Decimal AbatimentoDeDevolucaoVenda(int titulo, TConexao* conexao = nullptr);
    Decimal AbatimentoDeDevolucaoCompra(int titulo, TConexao* conexao = nullptr);
    // Records `valor` of the customer's credit spent in sale `venda`: the
    // customer locked while the balance is checked. Inside the caller's write
    // the row waits for the caller's commit; otherwise it is committed at
    // once. The new CLIENTE_CREDITO key. Raises "Valor de credito invalido."
    // or "Saldo de credito do cliente insuficiente." (nothing written then).
    int UtilizarCreditoCliente(int cliente, int venda, const Decimal& valor, int empresa);

    // ---- steps shared by the finalising and cancelling operations; each runs
    // inside the operation's write and changes stock by relative updates.
    bool ProdutoEhComposicao(int produto);
    void SomarEstoque(int produto, const Decimal& qtd);
    void BaixarEstoque(int produto, const Decimal& qtd);
    // `qtd` negative takes damaged stock away.
    void SomarEstoqueAvariado(int produto, const Decimal& qtd);
    void AjustarGrade(int grade, const Decimal& qtd);
    void SomarLote(int lote, const Decimal& qtd);
    // One ACERTA_ESTOQUE row dated today; `es` is 'E' or 'S'.
    void RegistrarAcertoEstoque(int produto, const QString& es, const QString& motivo, const QString& transacao,
                                const Decimal& qtd);
    QString UFDaPessoa(int pessoa);
    bool CFOPCadastrado(const QString& cfop);
    // QTD_DEVOLVIDA of every sale item (purchase item) that the lines of
    // return `devolucao` point to, set in one statement to the sum over the
    // lines of returns in 'A' or 'F'; items of other returns are untouched.
    void RecalcularQtdDevolvidaVenda(int devolucao);
    void RecalcularQtdDevolvidaCompra(int devolucao);

    // ---- sale returns: applied ('A' → 'F') and undone (→ 'C'), each in one
    // write of its own; refusals and failures raise the user's message.
    TResultadoDevolucao FinalizarDevolucaoVenda(int devolucao, TDestinoFinanceiroDevolucao destino, bool emitirNFe);
    QString CancelarDevolucaoVenda(int devolucao);
    // ---- purchase returns.
    TResultadoDevolucao FinalizarDevolucaoCompra(int devolucao, bool abaterCPagar, bool emitirNFe);
    QString CancelarDevolucaoCompra(int devolucao);

    // ---- NF-e of return: an open draft built in the NF-e tables.
    // The NF-e of a finalised sale return that has none.
    TResultadoDevolucao EmitirNFeDevolucaoVenda(int devolucao);
    int InserirItensNFeDevolucaoCompra(int nfe, int devolucao, int compra, int fornecedor, const QString& chave);
    // The return CFOP of a sale line: prefix 1 in the state, 2 outside; the
    // product's own return CFOP when it is an entry code.
    QString CFOPDevolucaoVenda(const QString& cfopVenda, bool mesmoEstado, int produto);

    // ---- boletos of the parcels a sale return abates (the boleto module's hooks).
    // New boletos for the balances left on abated parcels whose boleto was
    // written off: how many, 0 when none was needed, -1 with `msg` on failure;
    // `oTitulos` the titles sent to the bank.
    int ReemitirBoletosDaDevolucao(int devolucao, QString& msg, QList<int>* oTitulos = nullptr);

    bool FSaiuNoCaixaGeral = false;

    // Steps of the finalisation, public for the tests that play another
    // terminal between the plan and the write.
    // The receivables of the sale the abatement will touch, last due first:
    // "title=amount;" per title, read only.
    QString PlanejarAbatimentoVenda(int venda, const Decimal& valor);

private:
    // sale returns
    void RetornarEstoqueVenda(int devolucao);
    void DesfazerEstoqueVenda(int devolucao);
    Decimal AbaterParcelasVenda(int venda, int devolucao, const Decimal& valor, QString& lista);
    int GerarCreditoCliente(int cliente, int empresa, const Decimal& valor, int devolucao);
    int GerarReembolsoCPagar(int cliente, int empresa, const Decimal& valor, int devolucao);
    bool CaixaAbertoDoUsuario(int& conta, int& lote);
    void LancarSaidaCaixa(int devolucao, int empresa, int venda, const Decimal& valor);
    Decimal ReverterAbatimentosVenda(int devolucao);
    // purchase returns
    void BaixarEstoqueCompra(int devolucao);
    Decimal AbaterParcelasCompra(int compra, int devolucao, const Decimal& valor);
    int GerarRessarcimentoCReceber(int fornecedor, int empresa, const Decimal& valor, int devolucao);
    Decimal ReverterAbatimentosCompra(int devolucao);
    // Where an abatement lands: the receivables of a sale or the payables of a purchase.
    struct TTitulosAbatidos {
        const char* tabela;
        // The origin's (:O) open titles, last due first, locked: written out
        // whole so that the statement checks see the table it reads.
        const char* abertosDaOrigem;
        const char* pago;
        const char* origem;  // DEVOLUCAO_ABATIMENTO.ORIGEM
        QString marca;       // appended to each title's history
    };
    Decimal ReverterTitulos(const TTitulosAbatidos& titulos, int devolucao);
    Decimal AbaterTitulos(const TTitulosAbatidos& titulos, int origem, int devolucao, const Decimal& valor, QString* lista);
    // NF-e. `numero` and `serie` come in as a redone attempt left them (0 the first time).
    int CriarNFeDevolucao(int empresa, int pessoa, int vendedor, const QString& movimento, const QString& observacao,
                          const QString& chave, int& numero, QString& serie);
    // Whether an NF-e of the company already carries that number of the series.
    bool NumeroComNota(int empresa, const QString& serie, int numero);
    void ReferenciarChave(int nfe, const QString& chave);
    int MontarNFeDevolucaoVenda(int devolucao, int venda, int cliente, int empresa, int vendedor, int& numero, QString& serie);
    int MontarNFeDevolucaoCompra(int devolucao, int compra, int fornecedor, int empresa, int& numero, QString& serie);
    void DevolverNumeroNFe(int numero, const QString& serie, int empresa, QString& aviso);
    void EncerrarRascunhoNFe(int codigo, int empresa, int numero, const QString& serie, const QDateTime& emissao,
                             QString& texto);
    // The NF-e of a cancelled return: closed after the commit when still open,
    // kept for the audit otherwise.
    struct TNFeDaDevolucao {
        bool existe = false;
        QString situacao, serie;
        int numero = 0, empresa = 0;
        QDateTime emissao;
    };
    TNFeDaDevolucao LerNFe(int codigo);
    QString TextoDaNFeNoEstorno(int codigo, const TNFeDaDevolucao& nfe);
    // boletos
    void BaixarBoletosAbatidos(int devolucao, const QString& lista, TResultadoDevolucao& resultado);
    void BaixarBoletosAntesDoEstorno(int devolucao, QString& avisos, QString& titulos);
    void AvisosParcelasReabertas(const QString& titulos, QString& avisos);
    // The operation's own write: refused while another is open on the connection.
    void ExigirConexaoLivre(const QString& mensagem);
    int EmpresaAtual(int daDevolucao) const;

    void SomarNaColuna(const char* sql, int chave, const Decimal& qtd);
    Decimal Abatimento(const QString& origem, int titulo, TConexao* conexao, const QString& evento, const QString& texto);
    TDados& m_dados;
    // Labels of the parcels whose boleto the running finalisation wrote off.
    QStringList m_boletosBaixados;
};

// True only when the installed boleto module answers that online
// registration is on (the default module never does).
bool RegistroOnlineDisponivel();

// The receivables' recomputation and settlement read the sale returns'
// abatement through this controller from start-up on.
void InstalarAbatimentoDeDevolucaoVenda();
// The till's quick return finishes through this controller from start-up on.
void InstalarControladorDevolucaoPDV(TDados& dados);
