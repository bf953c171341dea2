/*
 * Supplies the order side of the reprint window: its texts and columns, the query for sales in the
 * period and the printing of one order as lines of text. Unlike a query failure, a print failure
 * is logged and shown here and does not reach the caller.
 */
#include "pos/telas/frmReimprimirPedido.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "pos/ConsultasPDV.h"
#include "pos/ReimpressaoPDV.h"

namespace {
const QString kReimpressao = QStringLiteral("Reimpressao");
}

// The five field names and the five titles pair up by position: SITUACAO is shown under "Sit.",
// and so on.
TfrmReimprimirPedido::TfrmReimprimirPedido(TDados& dados, QWidget* dono)
    : TJanelaReimpressao(dados,
                         {QStringLiteral("frmReimprimirPedido"), QStringLiteral("Reimprimir Pedido (DAV)"),
                          QString::fromUtf8("As vendas do período sem documento fiscal: escolha o pedido e reimprima."),
                          QString::fromUtf8("F2 · Pesquisar Vendas"), QString::fromUtf8("F3 · Imprimir Pedido"),
                          {QStringLiteral("CODIGO"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("CLIENTE"),
                           QStringLiteral("SITUACAO"), QStringLiteral("TOTAL")},
                          {QStringLiteral("Venda"), QString::fromUtf8("Emissão"), QStringLiteral("Cliente"),
                           QStringLiteral("Sit."), QStringLiteral("Total")}},
                         dono) {}

void TfrmReimprimirPedido::PrepararLista(const QDate& de, const QDate& ate, TConsulta& consulta) {
    PrepararVendasParaReimprimir(d, de, ate, consulta);
}

// The receipt goes to this terminal's receipt printer, its logo first; a
// printer that is not configured or does not take the bytes is the
// operator's "Erro ao imprimir!".
void TfrmReimprimirPedido::ImprimirCodigo(int codigo) {
    // The text is laid out for this number of columns, so it must be known before the lines are
    // built. Both calls sit outside the try, and their exceptions go to the caller.
    const int colunas = ColunasDaReimpressao(d);
    const QStringList linhas = TextoReimpressaoPedido(d, codigo, colunas, Relogio::Agora());
    // With no lines there is nothing to print, and the method ends without a message or a log
    // entry.
    if (linhas.isEmpty()) return;
    // Reading the terminal's settings is inside the try as well, so a failure there gives the
    // operator the same message as a failed print.
    try {
        ImpressaoNFe::ImprimirTextoNaBobina(ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d)), linhas);
    } catch (const std::exception& e) {
        LogErro(kReimpressao, QStringLiteral("pedido nao reimpresso"), QStringLiteral("venda %1 | %2").arg(codigo).arg(MensagemDaExcecao(e)));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao imprimir!"));
        return;
    }
    LogInfo(kReimpressao, QStringLiteral("pedido reimpresso"), QStringLiteral("venda %1 | %2 linhas").arg(codigo).arg(linhas.size()));
}
