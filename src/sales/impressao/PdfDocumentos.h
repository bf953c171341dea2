#pragma once
// The PDF files of a quote and of a sales order that go by e-mail or
// WhatsApp, drawn by the program's own layouts of the templates
// "RelOrcamento.fr3", "RelPedidoVenda.fr3" and "RelPedidoVendaEntrega.fr3"
// (the last with the customer's address for delivery).
#include <QString>

class TDados;

namespace PdfDocumentos {
inline const QString kRelOrcamento = QStringLiteral("RelOrcamento.fr3");
inline const QString kRelPedidoVenda = QStringLiteral("RelPedidoVenda.fr3");
inline const QString kRelPedidoVendaEntrega = QStringLiteral("RelPedidoVendaEntrega.fr3");

// Writes the quote's PDF to `arquivo`; raises when the layout is missing or the file cannot be written.
void PdfOrcamento(TDados& dados, int orcamento, const QString& arquivo);
// Writes the order's PDF ("Entrega" layout when `comEndereco`) to `arquivo`.
void PdfPedido(TDados& dados, int venda, bool comEndereco, const QString& arquivo);
// The report variables of the order: "FPG" (" TOTAL:" and the total) and
// "FFPG" (the payments, then " Parc:" and the instalments).
QString VariavelFPG(TDados& dados, int venda);
QString VariavelFFPG(TDados& dados, int venda);

// Who a document goes to and from: the company's FANTASIA, RAZAO and e-mail,
// the customer's name and e-mail, and the phone suggested for WhatsApp (the
// mobile, else the fixed phone).
struct TContato {
    QString Fantasia, RazaoEmpresa, EmailEmpresa, Cliente, EmailCliente, Fone;
};
TContato ContatoDoOrcamento(TDados& dados, int orcamento);
TContato ContatoDoPedido(TDados& dados, int venda);
}  // namespace PdfDocumentos
