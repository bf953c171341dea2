#pragma once
// The order outcome (F5 "Pedido") of the payment screen: the order printout
// module installs its printing at start-up; without one the outcome is not
// applied by itself and the button says "Disponível em breve".
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TDados;

class IPedidoNoFechamento {
public:
    virtual ~IPedidoNoFechamento() = default;
    // Whether this computer can print orders at all.
    virtual bool Disponivel(TDados& dados) = 0;
    // Prints (or sends) the sale's order, asking where it goes; false when
    // the operator gave up: the sale is then not finished.
    virtual bool Imprimir(TDados& dados, int venda) = 0;
};

void DefinirPedidoNoFechamento(std::shared_ptr<IPedidoNoFechamento> pedido);
// The installed order printout, or null.
IPedidoNoFechamento* PedidoNoFechamento();

// Whether the back-office order may go to the payment screen: an order that
// already has its NFC-e is refused with "Pedido com nota fiscal".
bool PedidoPodeIrAoPagamento(TDados& dados, int venda);

// How many copies of the order the terminal prints (NVIAS, none when 0 or
// less) and whether a single copy offers a second (EMPRESA.SEGUNDA_VIA_NFCE).
struct TViasDoPedido {
    int Vias = 1;
    bool OferecerSegunda = false;
};
TViasDoPedido ViasDoPedido(TDados& dados);

// Who the sale's WhatsApp goes to: the customer's name and mobile (the
// phone when there is no mobile), and the company's trade name.
struct TContatoDaVenda {
    QString Nome, Fone, Empresa;
};
TContatoDaVenda ContatoDaVenda(TDados& dados, int venda);
// "Sua compra foi registrada com o número 0042." with the total, the
// discount when there is one, and the thanks.
QString TextoDaVendaParaWhatsApp(TDados& dados, int venda);

// "|" then, for each payment line above zero, its method, ":", the value and
// "|": the payment summary the A4 and graphic-roll orders print.
QString TextoDasFormasDePagamento(TDados& dados, int venda);
// The sale's FORMA_PAGAMENTO takes the summary, cut to its 250 characters.
void GravarFormasDePagamento(TDados& dados, int venda);
// The product tickets of the sale: one per unit of each item whose product
// prints tickets (a fraction of a unit counts as one), numbered with the item
// row's code.
QList<QStringList> TicketsDaVenda(TDados& dados, int venda, int colunas, const QDateTime& agora);
// The last receipt text kept beside the program ("caixa.txt", "ticket.txt").
void GuardarTextoImpresso(const QString& arquivo, const QStringList& linhas);

// The sale's documents by WhatsApp (the order, the NFC-e's receipt): the
// screens install the hand-off to Falador's queue, which asks for the number;
// without it nothing is queued.
class IWhatsAppDaVenda {
public:
    virtual ~IWhatsAppDaVenda() = default;
    // `palavra` names the document ("pedido", "cupom fiscal", "cupom em
    // contingencia"); an empty `anexo` says it could not be attached.
    virtual void Enviar(TDados& dados, int venda, const QString& anexo, const QString& palavra) = 0;
};
void DefinirWhatsAppDaVenda(std::shared_ptr<IWhatsAppDaVenda> envio);
IWhatsAppDaVenda* WhatsAppDaVenda();
// The message: the sale's text and "Segue o <palavra> em anexo." or, without
// an attachment, "(nao foi possivel anexar o <palavra>)".
QString MensagemDaVendaParaWhatsApp(TDados& dados, int venda, const QString& anexo, const QString& palavra);
// The A4 receipt of the sale's NFC-e as a PDF; empty without a key or on any failure.
QString GerarPDFDaNFCe(TDados& dados, int venda);
