/*
 * Carries out the payment screen's order outcome: asks where the sale's order should go, then
 * sends it by WhatsApp, to the receipt printer as text, or to a page as a PDF. Imprimir is the way
 * in and picks the route from the answer and the terminal's printer type. Print failures caught
 * here are logged and do not change its result; false means only that the destination question
 * itself returned false. InstalarPedidoNoFechamento must run before the payment screen can reach
 * any of this.
 */
#include "checkout/telas/PedidoDoPrograma.h"

#include "checkout/DesfechosVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "pos/ConsultasPDV.h"
#include "pos/ReimpressaoPDV.h"

namespace {
const QString kFechamento = QStringLiteral("Fechamento");

// One copy of the DAV on the receipt printer; false (the operator told) when it did not print.
bool ImprimirDAV(TDados& d, int venda) {
    const QStringList linhas = TextoDoPedido(d, venda, ColunasDaReimpressao(d), Relogio::Agora());
    if (linhas.isEmpty()) return false;
    // Kept before printing, so caixa.txt holds the order even when the printer fails.
    GuardarTextoImpresso(QStringLiteral("caixa.txt"), linhas);
    try {
        ImpressaoNFe::ImprimirTextoNaBobina(ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d)), linhas);
    } catch (const std::exception& e) {
        LogErro(kFechamento, QStringLiteral("pedido nao impresso"), QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao imprimir!"));
        return false;
    }
    LogInfo(kFechamento, QStringLiteral("pedido impresso"), QStringLiteral("venda %1 | %2 linhas").arg(venda).arg(linhas.size()));
    return true;
}

// The product tickets of the sale, each kept as "ticket.txt" as it prints.
void ImprimirTickets(TDados& d, int venda) {
    const QList<QStringList> tickets = TicketsDaVenda(d, venda, ColunasDaReimpressao(d), Relogio::Agora());
    if (tickets.isEmpty()) return;
    // Read once for all the tickets, and not at all when the sale has none.
    const TTerminalImpressao terminal = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d));
    for (const QStringList& t : tickets) {
        GuardarTextoImpresso(QStringLiteral("ticket.txt"), t);
        try {
            ImpressaoNFe::ImprimirTextoNaBobina(terminal, t);
        } catch (const std::exception& e) {
            LogErro(kFechamento, QStringLiteral("ticket nao impresso"), QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
            // The first failure ends the run: if the second of three fails, the third is not tried
            // and ticket.txt keeps the second. The operator sees no message for it, only the log
            // has it.
            return;
        }
    }
    LogInfo(kFechamento, QStringLiteral("tickets impressos"), QStringLiteral("venda %1 | %2 tickets").arg(venda).arg(tickets.size()));
}

// Copies first, tickets last. A copy that fails in the loop stops everything, so the operator is
// not told of the same printer again for each copy. With zero copies the loop is skipped, but the
// second copy may still be offered and the tickets still print.
void ImprimirNaBobina(TDados& d, int venda) {
    const TViasDoPedido v = ViasDoPedido(d);
    for (int i = 0; i < v.Vias; ++i)
        if (!ImprimirDAV(d, venda)) return;
    if (v.OferecerSegunda && Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Imprimir Segunda Via NFC-e?")))
        ImprimirDAV(d, venda);
    ImprimirTickets(d, venda);
}

// The order as a page: the A4 sheet, or the 80 mm graphic roll.
void ImprimirPedidoEmPagina(TDados& d, int venda, bool bobina) {
    GravarFormasDePagamento(d, venda);
    // A local copy of the settings, so forcing the preview below holds for this order only.
    TTerminalImpressao terminal = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d));
    // The A4 order always opens in the viewer, where the operator prints or
    // exports it; the graphic roll only when the terminal previews.
    if (!bobina) terminal.preview = true;
    const QString pdf = GerarPDFDoPedido(d, venda, bobina);
    if (pdf.isEmpty()) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao imprimir!"));
        return;
    }
    // A roll that is neither previewed nor given a system printer has nowhere to go; a name of
    // spaces counts as none. The A4 page never stops here, as its preview was forced on.
    if (bobina && !terminal.preview && terminal.impressoraSistema.trimmed().isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Nenhuma impressora configurada. Verifique as configurações do terminal."));
        return;
    }
    try {
        ImpressaoNFe::MostrarOuImprimirPdf(terminal, pdf, true);
    } catch (const std::exception& e) {
        LogErro(kFechamento, QStringLiteral("pedido nao impresso"), QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao imprimir!"));
    }
}

}  // namespace

bool TPedidoDoPrograma::Disponivel(TDados&) { return true; }

// True lets the sale end, so a printer error must not turn it into false. A destination that is
// neither WhatsApp nor printing falls through both branches and just ends the sale.
bool TPedidoDoPrograma::Imprimir(TDados& d, int venda) {
    TDestinoDocumento destino = TDestinoDocumento::ddImprimir;
    if (!PerguntarDestinoCupom(d, venda, QStringLiteral("Pedido"),
                               QStringLiteral("Finalizar esta venda sem nota fiscal. O que fazer com o pedido?"), destino))
        return false;
    if (destino == TDestinoDocumento::ddWhatsApp) EnviarPedidoPorWhatsApp(d, venda);
    else if (destino == TDestinoDocumento::ddImprimir) {
        const QString tipo = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d)).tipoImpressora.trimmed();
        // Type "1" gives the A4 page and "3" the roll page; anything else, an empty type included,
        // goes as text to the receipt printer.
        if (tipo == QLatin1String("1") || tipo == QLatin1String("3")) ImprimirPedidoEmPagina(d, venda, tipo == QLatin1String("3"));
        else ImprimirNaBobina(d, venda);
    }
    // The sale is finished whatever became of the paper.
    return true;
}

void InstalarPedidoNoFechamento() {
    DefinirPedidoNoFechamento(std::make_shared<TPedidoDoPrograma>());
    // The WhatsApp sender is registered along with the order, so one call at start-up sets up
    // both.
    InstalarWhatsAppDaVenda();
}
