// The till's order printouts: Ctrl+S prints the sale's order by the page
// (the table's conference receipt and its bar and kitchen orders, or the
// delivery order), Ctrl+E the current line as a kitchen ticket; on the
// tables page each line posted prints its ticket by itself.
#include "pos/telas/FrmPDV.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "pos/PedidosPDV.h"
#include "pos/VendaPDV.h"
#include "pos/telas/FrmPDVApoio.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

using namespace ApoioPDV;

void TFrmPDV::btnImprimirPedidosClick() {
    if (FAba == TAbaPDV::Caixa || m_venda->Codigo() <= 0 || m_venda->Linhas() == 0) return;
    if (!Confirmar(QStringLiteral(" Confirmação "), QStringLiteral("Deseja Imprimir Pedido?"), {}, {}, QStringLiteral("Sim"),
                   QString::fromUtf8("Não")))
        return;
    TPedidosPDV pedidos(d);
    if (FAba == TAbaPDV::Delivery) {
        try {
            pedidos.ImprimirPedidoDelivery(m_venda->Codigo());
        } catch (const std::exception& e) {
            MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        }
        return;
    }
    // Every printout is tried: a bar printer that fails never keeps the kitchen from its order.
    const QList<TFalhaImpressao> falhas = pedidos.ImprimirPedidoMesa(m_venda->Codigo());
    if (!falhas.isEmpty()) MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao imprimir!\n") + TextoDasFalhas(falhas));
}

void TFrmPDV::btnImprimeItemClick() {
    const int r = LinhaAtual(0);
    if (r < 0 || m_venda->Codigo() <= 0) return;
    if (!Confirmar(QStringLiteral(" Confirmação "), QStringLiteral("Deseja Imprimir Item"), {}, {}, QStringLiteral("Sim"),
                   QString::fromUtf8("Não")))
        return;
    const int linha = FItens->Valor(r, FItens->Campos().indexOf(QStringLiteral("CODIGO"))).toInt();
    try {
        TPedidosPDV(d).ImprimirItemMesa(m_venda->Codigo(), linha);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
}

void TFrmPDV::ImprimirTicketDaLinha(int linha) {
    if (FAba != TAbaPDV::Mesas || linha <= 0 || m_venda->Codigo() <= 0) return;
    try {
        TPedidosPDV(d).ImprimirItemMesa(m_venda->Codigo(), linha);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
}
