// Apart from the outcome's unit: the WhatsApp kit has its own document
// destinations, which the closing's rules name the same way.
#include "checkout/PedidoNoFechamento.h"
#include "checkout/telas/PedidoDoPrograma.h"
#include "ui/reports/WhatsApp.h"

void EnviarPedidoPorWhatsApp(TDados& d, int venda) {
    const TContatoDaVenda c = ContatoDaVenda(d, venda);
    const QString mensagem = TextoDaVendaParaWhatsApp(d, venda) + QStringLiteral("\r\n\r\n(nao foi possivel anexar o pedido)");
    TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar pedido por WhatsApp"), c.Fone, mensagem, QString(), QStringLiteral("VENDA"),
                                c.Nome, c.Empresa);
}
