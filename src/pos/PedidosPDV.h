#pragma once
// The till's order printouts: the kitchen, bar and single orders of a table,
// the table's conference receipt with prices, the delivery order with the
// customer's address and the one-line kitchen ticket. Each is text in the
// receipt printer's tags, saved to its file beside the program and printed
// on this terminal's receipt printer at the bar's or the kitchen's port when
// the terminal names one (a device, "tcp:host:port" or a CUPS "raw:queue").
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TDados;

// Columns: pad-right cuts longer texts to n; pad-left puts the blanks in
// front; centre puts (n - length) div 2 characters c in front and pads the
// rest with c (cut to n when longer).
QString PadDireita(const QString& texto, int n);
QString PadEsquerda(const QString& texto, int n);
QString CentralizarCom(const QString& texto, int n, QChar c);

struct TEmpresaPedido {
    QString Fantasia, Endereco, Numero, Bairro, Cidade, UF, Fone;
};
struct TLinhaPedido {
    int Produto = 0;
    QString Descricao, Qtd, Observacao;
    Decimal Preco, ValorItem;
    QString ImpBar, ImpCoz;  // the product's IMPBAR and IMPCOZ
    bool VaiAoBar() const { return ImpBar.trimmed().toUpper() == QLatin1String("S"); }
    bool VaiACozinha() const { return ImpCoz.trimmed().toUpper() != QLatin1String("N"); }
};
struct TVendaPedido {
    int Codigo = 0, Mesa = 0;
    QDate Emissao;
    Decimal Subtotal, Desconto, Total;
    QString Observacoes;
    // The delivery customer.
    QString Cliente, Endereco, Numero, Complemento, Bairro, Celular;
    QList<TLinhaPedido> Linhas;
};

// The text of each printout (`agora` is the moment of printing).
QStringList TextoTicketDoItem(const TEmpresaPedido& e, const TVendaPedido& v, const TLinhaPedido& l, const QDateTime& agora);
// The kitchen, bar or single order: the lines given (none: nothing).
QStringList TextoPedidoCozinha(const TEmpresaPedido& e, const TVendaPedido& v, const QList<TLinhaPedido>& linhas, int colunas,
                               const QDateTime& agora);
QStringList TextoConferenciaMesa(const TEmpresaPedido& e, const TVendaPedido& v, int colunas, bool terminalCaixa,
                                 const QDateTime& agora);
QStringList TextoPedidoDelivery(const TEmpresaPedido& e, const TVendaPedido& v, int colunas, const QDateTime& agora);

// Money as the conference receipt writes it: "###,##00.00" (5.50 -> "05,50",
// 1234.5 -> "1.234,50") and "##00.00" for the discount.
QString MoedaConferencia(const Decimal& v, bool milhar = true);

TEmpresaPedido LerEmpresaPedido(TDados& dados);
TVendaPedido LerVendaPedido(TDados& dados, int venda);

// This terminal's printing of orders: the width and the bar and kitchen ports.
struct TTerminalPedidos {
    int Colunas = 48;
    QString CaminhoBar, CaminhoCozinha;
};
TTerminalPedidos LerTerminalPedidos(TDados& dados);

// A printout that did not reach its printer: which one and why.
struct TFalhaImpressao {
    QString Impresso, Motivo;
};

class TPedidosPDV {
public:
    explicit TPedidosPDV(TDados& dados);
    // Saves the text to `arquivo` beside the program, then prints it at
    // `porta` (empty: the terminal's own) with the logo first. Raises
    // "Erro ao imprimir!" with the reason when the printer does not take it.
    void Imprimir(const QStringList& linhas, const QString& arquivo, const QString& porta);

    // The table's order: the conference receipt, then the bar and kitchen
    // orders (or one order with every line when both are on one port). Each
    // printout is tried even when an earlier one failed; the failures.
    QList<TFalhaImpressao> ImprimirPedidoMesa(int venda);
    // The delivery order ("delivery.txt"); raises on failure.
    void ImprimirPedidoDelivery(int venda);
    // One line as a kitchen ticket ("Restaurante.txt"); raises on failure.
    void ImprimirItemMesa(int venda, int linha);

    // The moment printed (tests set it).
    QDateTime Agora;

private:
    QDateTime Momento() const;
    TDados& d;
};

// The failures as one message for the operator.
QString TextoDasFalhas(const QList<TFalhaImpressao>& falhas);
