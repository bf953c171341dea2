#include "checkout/PedidoNoFechamento.h"

#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"

namespace {
std::shared_ptr<IPedidoNoFechamento>& Instalado() {
    static std::shared_ptr<IPedidoNoFechamento> pedido;
    return pedido;
}
}

void DefinirPedidoNoFechamento(std::shared_ptr<IPedidoNoFechamento> pedido) { Instalado() = std::move(pedido); }
IPedidoNoFechamento* PedidoNoFechamento() { return Instalado().get(); }

bool PedidoPodeIrAoPagamento(TDados& dados, int venda) {
    if (!checanfce(dados, venda)) return true;
    LogAviso(QStringLiteral("Fechamento"), QStringLiteral("pedido com nota fiscal recusado"), QStringLiteral("venda %1").arg(venda));
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Pedido com nota fiscal"));
    return false;
}
