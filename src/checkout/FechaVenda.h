#pragma once
// The payment screen's rules for one sale, without a screen: what it shows
// (the sale, its payment lines, the banner, the notes), what opening it
// corrects and writes, the discount and surcharge entries, posting and taking
// out payments, and leaving without finishing. The window binds to this.
#include "checkout/ConferenciasVenda.h"
#include "checkout/LancamentoFinanceiro.h"
#include "checkout/PagamentosVenda.h"
#include "checkout/SangriaSuprimento.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TConsulta;
class TDados;

// What this terminal's row says about the outcome page.
struct TTerminalDesfecho {
    bool Cadastrado = false;
    bool EhCaixa = false;
    QString Flag;  // "", "N" NFC-e, "P" order, "F" finish
    bool ExibeF3 = false, ExibeF4 = false, ExibeF5 = false, ExibeF6 = false, ExibeF7 = true;
    bool UsaTef = false, UsaPos = false, Imprime = false;
};
TTerminalDesfecho LerTerminalDesfecho(TDados& dados);

// The company's settings the conclusion needs, read once for it.
struct TEmpresaNaConclusao {
    QString Uf;
    bool TransmiteCartao = false;
    bool SuperTef = false;
    TEmpresaLancamento Lancamento;  // what the posting and its check follow
    // The customer checks' settings: PRAZO_MAXIMO trimmed (empty when null), CHECA_LIMITE.
    QString PrazoMaximo;
    bool ChecaLimite = false;
};

enum class TConclusao {
    Recusada,    // a check refused: the screen stays on the payment lines
    Desfecho,    // the outcome page is shown
    Finalizada,  // an automatic outcome already finished the sale
};

// The outcome buttons the page offers.
struct TBotoesDesfecho {
    bool Transmitir = false, Pedido = false, Finalizar = false, NFe = false;
};

// The drawer lines of a change: "%d x  R$ %s", largest note first, at most six.
QStringList LinhasDaGaveta(const Decimal& troco);

struct TVendaFPG {
    int Codigo = 0;
    int Cliente = 0;
    QString NomeCliente;  // VIRTUAL_CLIENTE
    QString CnpjCliente;  // VIRTUAL_CNPJ
    QString Nome;         // NOME
    QString Vendedor;     // VIRTUAL_VENDEDOR
    QString CpfNota;
    QString Observacoes;
    QString Situacao;
    Decimal Subtotal, Desconto, Percentual, Acrescimo, PercentualAcrescimo, Total, Troco;
    int FkOS = 0, FkOrcamento = 0;
    int FkVendedor = 0;
    // VENDAS_PARAMETROS.CLIENTE_PADRAO of the sale's own company, 0 without one.
    int ClientePadraoDaEmpresa = 0;
    // A sale brought from a quote or a service order keeps that document's discount.
    bool DeDocumento() const { return FkOS > 0 || FkOrcamento > 0; }
};

struct TLinhaFPG {
    int Codigo = 0;
    int Forma = 0;
    QString Nome;   // the method's name, or "FORMA <code>"
    QString Tipo;
    QChar Tecla;    // key letter; null when the card has none
    Decimal Valor;
    bool FezTEF = false;
    bool SugereCedulas = true;  // FORMA_PAGAMENTO.SUGERE_CEDULAS: the note bar shows over its card
    // Of value 0 and not through the card terminal: LimparLinhasZeradas deletes it.
    bool Zerada = false;
    // What the conclusion's checks weigh the line as (above 0 only): 1 cheque
    // or invoice ('Q', 'F'), 2 account ('N'), 4 a receivable of the credit
    // limit (cards and vouchers apart), 8 paid with the customer's store credit.
    int Classes = 0;
    // The line as the posting takes it (when above 0), and whether its TIPO is null.
    TLinhaLancamento Lancamento;
    bool TipoNulo = false;
};

// The company's switches the screen follows.
struct TConfigFechamento {
    bool HabilitaDesconto = false;
    bool HabilitaAcrescimo = false;
    bool MostraRateio = true;
    bool PagamentoDinheiro = false;
    bool LojaRoupa = false;
    Decimal DescontoMaximo, AcrescimoMaximo;
    int ClientePadrao = 0;  // VENDAS_PARAMETROS.CLIENTE_PADRAO, 0 without one
    // What the conclusion follows of the company, read with the rest.
    TEmpresaNaConclusao Empresa;
};

// The service order a clothing shop's sale was brought from: zeros when the
// shop is not a clothing shop or the sale carries no order.
struct TOSDaVenda {
    int Codigo = 0;
    QDate DataTermino;
    Decimal TotalGeral, TotalProdutos;
};
TConfigFechamento LerConfigFechamento(TDados& dados);

// The customer search of the payment screen: customers or partners (not
// final consumers of the fiscal register) whose name starts with the text
// (contains it with PESQUISA_POR_PARTE) or whose document starts with its
// first 14 characters, by name.
struct TClienteBusca {
    int Codigo = 0;
    QString Razao, Cnpj, Municipio;
};
QList<TClienteBusca> BuscarClientesDoFechamento(TDados& dados, const QString& texto);

// The letter of a method's ATALHO when it is A-Z and not taken yet (then taken).
QChar TeclaDoAtalho(const QString& atalho, QString& tomadas);

class TFechaVenda {
public:
    TFechaVenda(TDados& dados, int venda);

    // The opening steps: log, null columns to 0, the subtotal aligned with
    // the items, the items' discount as the sale's, the missing payment lines
    // written, the values reset.
    void Abrir();
    void Reler();

    TDados& Dados() { return m_dados; }
    const TVendaFPG& Venda() const { return m_venda; }
    const TConfigFechamento& Config() const { return m_config; }
    const QList<TLinhaFPG>& Linhas() const { return m_linhas; }
    TSomaPagamentos Soma() const { return m_soma; }
    Decimal Falta() const { return ValorQueFalta(m_soma.Total, m_soma.Recebido); }
    TFaixaValor Faixa() const { return VestirCampoValor(m_soma); }
    // The notes suggested over the cash line: the base is what is due, the
    // total when nothing is due but something was received.
    QList<Decimal> Cedulas() const;
    int IndiceDaTecla(QChar letra) const;
    int IndiceDaForma(int forma) const;
    int IndiceDoDinheiro() const;
    // The card Esc takes out: the current one when it holds a value, else the last that holds one; -1.
    int CartaoParaDesfazer(int corrente) const;

    // A clothing shop reads the sale's service order again; any other shop
    // keeps the zeros.
    void AbrirOSDaVenda();
    const TOSDaVenda& OS() const { return m_os; }

    // RefazerPagamentos: the lines that did not go through the card terminal
    // start again (the first takes the whole total with PAGAMENTO_DINHEIRO,
    // a clothing shop's the products of its service order).
    // `abrindo`: the screen is opening on payments left from before (the
    // screen closed, the program restarted), not on a total that changed.
    void RefazerPagamentos(bool abrindo = false);
    // False, after telling the cashier, when a card was approved on the TEF.
    bool PodeMudarTotal();
    bool VendaTemCartaoAprovado();

    // The four exits of the discount and surcharge fields with the typed
    // value; false when refused (a card approved on the TEF, a discount out
    // of 0–100 % of the subtotal, a negative surcharge): the old values stay.
    bool SairPercentualDesconto(const Decimal& percentual);
    bool SairValorDesconto(const Decimal& valor);
    bool SairPercentualAcrescimo(const Decimal& percentual);
    bool SairValorAcrescimo(const Decimal& valor);
    void GravarCpfNota(const QString& cpf);
    void GravarObservacoes(const QString& texto);
    // The customer: the sale takes him, with his document on the note.
    void EscolherCliente(int cliente);
    // The customer line's caption: the customer's store credit when he has
    // some ("Cliente possui CRÉDITO de R$12,50 — use a forma CRÉDITO CLIENTE"),
    // else "F2 · Cliente"; `credito` tells which.
    QString LegendaDoCliente(bool* credito = nullptr);
    // The customer's price table on the sale; with `reprecificar`, the items
    // re-priced by it, the total and the payments redone and the operator told.
    void AplicarTabelaDoCliente(bool reprecificar);
    // A CPF typed for the note binds the default customer's sale to the one
    // registered person of that CPF (unless VINCULA_CLIENTE_CPF is 'N').
    bool VincularClienteDoCpf();

    TResultadoLancamento Lancar(int forma, const Decimal& valor);
    // Takes the line's payment out; an approved card asks "Tirar"/"Manter".
    bool TirarPagamento(int forma);
    // Deletes the lines of value 0 that did not go through the card terminal.
    void LimparLinhasZeradas();

    // Leaving without finishing: the money posted for the sale is undone.
    void DesfazerFinanceiro();

    // btnConcluirClick: the ordered checks, then the money posted from
    // scratch, then the automatic outcome. A press while a conclusion runs
    // (a second key press reaching a window it opened) is ignored.
    TConclusao Concluir(const TAutorizarSupervisor& autorizar = {});
    bool Concluindo() const { return m_concluindo; }
    const TBotoesDesfecho& Botoes() const { return m_botoes; }
    // The simulated receipt of the outcome page, 40 columns.
    QStringList CupomSimulado();

    // The outcomes. F6: confirmed, closes the sale without a fiscal document.
    bool Finalizar();
    void FinalizarSemDocumento();
    // F4: the NFC-e through the fiscal module; "Disponível em breve" without it.
    bool EmitirNFCe();
    // F7: the sale's NF-e written (or its open one reopened) and reviewed in
    // the editor; true when the note left it transmitted or in contingency
    // and the sale was marked and closed.
    bool EmitirNFe();
    // F5: the order printed through the order module, then the sale closed
    // without a fiscal document; "Disponível em breve" without the module.
    bool Pedido();
    // The pop-up's "Imprimir Pedido": the order, then "Deseja Finalizar
    // Pedido?" and, when confirmed, the plain finish.
    bool ImprimirPedidoEFinalizar();
    // The terminal's automatic outcome after the conclusion.
    void EscolherDesfecho();
    // The progress band of the window (text, percentage).
    std::function<void(const QString&, int)> Progresso;
    // The wait window while the conclusion's writes run (a frozen server
    // holds them until the watch frees the connection): a text shows it, an
    // empty text closes it.
    std::function<void(const QString&)> Espera;

    bool vFinalizou = false;
    // "S" when the back-office order opened the screen (its order outcome
    // then runs by itself); "N" from the till (an empty one becomes "N").
    QString vTelaPEDIDO;
    bool ClicouPedido = false;
    Decimal FValorDescontoInicial, FPercentualInicial;

private:
    void LerLinhas();
    void LinhasLidas(TConsulta& q);
    TConclusao ConcluirNoCaixa(const TTerminalDesfecho& terminal, const TEmpresaNaConclusao& empresa,
                               const TAutorizarSupervisor& autorizar);
    bool LimitesAutorizados(const TAutorizarSupervisor& autorizar);
    void GravarRateiosETroco();
    // `pagamento` carries the company's settings of the checks; the customer
    // and the lines' sums come from the conclusion's first reading.
    bool PagamentoConferido(const QString& uf, TPagamentoAConferir pagamento, const TAutorizarSupervisor& autorizar);
    // True when the posting knows every line's records are written (see LancarFinanceiro).
    bool LancarOFinanceiro(const TEmpresaLancamento& empresa);
    void RegravarRateiosETroco();
    void EscolherDesfecho(const TTerminalDesfecho& t, bool linhasComoLidas = false);
    void LimparLinhasZeradas(bool reler);
    // With `dinheiro`, the sale's DINHEIRO and TROCO go in the same write.
    void GravarVenda(const TDinheiroETroco* dinheiro = nullptr);
    void RecalcularTotal(const TDinheiroETroco* dinheiro = nullptr);
    void RatearNosItens();
    void LimparAcrescimo();
    void LimparDesconto();
    bool DescontoAceito(const Decimal& percentual, const Decimal& valor);
    bool AcrescimoAceito(const Decimal& percentual, const Decimal& valor);
    void AvisarPagamentosDesfeitos(const Decimal& antes, bool abrindo);
    int ClientePadrao();

    TDados& m_dados;
    int m_codigo;
    TVendaFPG m_venda;
    TConfigFechamento m_config;
    TOSDaVenda m_os;
    QList<TLinhaFPG> m_linhas;
    TSomaPagamentos m_soma;
    // The lines' sums against the total as the last read found them in the
    // database (m_soma's total follows the screen's).
    TSomaPagamentos m_somaLida;
    TBotoesDesfecho m_botoes;
    bool m_concluindo = false;
    // Whether the sale had money posted, as the conclusion's own update of
    // the sale told (its row held since); unset when it did not tell.
    std::optional<bool> m_temFinanceiro;
};
