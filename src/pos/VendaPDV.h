#pragma once
// The till's open sale: one 'X' sale per cash register and screen kind (per
// table on the tables tab), opened before the first item, found again when the
// till is shown, put on hold under a name, closed as a pre-sale, and replaced
// by a fresh one once the payment screen finished it.
#include "platform/base/Decimal.h"

#include <QString>
#include <functional>

class TDados;

enum class TAbaPDV { Caixa, Mesas, Delivery };
// "PDV", "RESTAURANTE" or "DELIVERY".
QString TelaDaAba(TAbaPDV aba);

// The entry fields of the active tab, as text (what the screen shows).
struct TCamposEntradaPDV {
    QString Produto;
    QString Qtd = QStringLiteral("1");
    QString Preco = QStringLiteral("0,00");
    QString Total = QStringLiteral("0,00");
    QString Observacao;
    void Limpar();
};

// The pre-sale stamp of a sale (SITUACAO 'G', today's dates, the open
// register and its lot), inside the caller's write; no commit.
void GravarPreVenda(TDados& d, int venda);

class TVendaPDV {
public:
    TVendaPDV(TDados& dados, TAbaPDV aba);

    TDados& Dados() const { return d; }
    TAbaPDV Aba() const { return m_aba; }
    // The till switched pages (counter, tables, delivery).
    void TrocarAba(TAbaPDV aba) { m_aba = aba; }
    QString Tela() const { return TelaDaAba(m_aba); }
    // The sale on screen; 0 when none.
    int Codigo() const { return m_codigo; }

    // The table selected on the tables tab (0 none) and the customer the
    // delivery phone search found (0 none).
    int Mesa = 0;
    int ClienteDelivery = 0;
    TCamposEntradaPDV Campos;
    // Runs after every sale this till opens (the till connects its scale
    // again there, as a scale switched off between sales is the common case).
    std::function<void()> AoAbrirVenda;

    int inserevenda();
    void VendaExiste();
    int BuscaVendaAberta();
    void FecharRuvudaro();
    void ColocarEmEspera(const QString& AIdentificacao);
    // The name the hold box offers: the earlier hold name, the sale's name, or
    // "CLIENTE BALCAO".
    QString IdentificacaoSugerida();
    void ConcluirEAbrirProximaVenda();
    // Brings a held sale of this register back to the screen as its open
    // sale (the hold mark leaves its notes). The sale on screen must have no
    // lines; a sale another terminal resumed first is refused.
    void RetomarVendaEmEspera(int codigo);
    // The sale on screen is for this customer: its name goes to the sale and
    // its price table re-prices the lines; the cashier is told how many lines
    // changed price. The caller recomputes the totals. The lines re-priced.
    int VincularCliente(int cliente, const QString& nome);
    // The sale's salesperson and delivery person, written and committed at
    // once (the salesperson's change is logged); the code now on the sale.
    void GravarVendedor(int vendedor);
    void GravarEntregador(int entregador);
    int VendedorDaVenda();
    int EntregadorDaVenda();
    // The sale's customer (ID_CLIENTE) whose price table prices its items: 0
    // when there is none or the company uses no price tables. Read once per
    // sale shown.
    int ClienteDaTabela();
    // Read it again at the next question (another screen may have changed it).
    void EsquecerCliente() { m_clienteDe = -1; }
    // Whether the customer above is known for the sale on screen, and what
    // another read brought for it (the sale's ID_CLIENTE, EMPRESA.TABELA_PRECO):
    // then ClienteDaTabela reads nothing more for the sale.
    bool ClienteConhecido() const { return m_codigo > 0 && m_clienteDe == m_codigo; }
    void LembrarClienteDaTabela(int venda, int cliente, const QString& tabelaPreco);
    // Shows a sale (0: none).
    void AbrirVendaNaTela(int codigo);

    Decimal TotalDaVenda();
    int Linhas();
    // The company's default customer (CONFIG.CLIENTE_PADRAO), 0 when none.
    int ClientePadrao();

private:
    int VendedorDoOperador();
    void GravarNaVenda(const QString& coluna, int codigo);
    int CodigoNaVenda(const QString& coluna);
    void Reestampar(int codigo, bool comCaixa);
    TDados& d;
    TAbaPDV m_aba;
    int m_codigo = 0;
    int m_cliente = 0;
    int m_clienteDe = -1;  // the sale m_cliente was read for
};

// The notes without the hold mark: every line holding "ESPERA PDV" (any case)
// is cut before it, and dropped when nothing is left.
QString TirarMarcaDeEspera(const QString& texto);
// The name after the last "ESPERA PDV:" (any case), to the end of its line.
QString IdentificacaoDaEspera(const QString& texto);
