/*
 * Puts a closing outcome to the operator and tells the caller by a bool whether to go on, logging
 * each refusal and the receipt's destination under one shared label.
 */
#include "checkout/DesfechosVenda.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/ConsultasPDV.h"

namespace {
const QString kFechamento = QStringLiteral("Fechamento");
}

bool ConfirmarDesfecho(int venda, const QString& pergunta) {
    if (Confirmar(QStringLiteral("Confirmação"), pergunta)) return true;
    LogInfo(kFechamento, QStringLiteral("desfecho recusado na confirmacao"), QStringLiteral("venda %1 | %2").arg(venda).arg(pergunta));
    return false;
}

bool PerguntarDestinoCupom(TDados& dados, int venda, const QString& titulo, const QString& pergunta,
                           TDestinoDocumento& destino) {
    // Set before any return, so destino reads as ddImprimir even after a false result; callers
    // must test the result first.
    destino = TDestinoDocumento::ddImprimir;
    if (!LerTerminalPDV(dados).Imprime) {
        LogInfo(kFechamento, QStringLiteral("cupom sai na impressora sem perguntar"),
                QStringLiteral("venda %1 | %2 | terminal nao pergunta").arg(venda).arg(titulo));
        return true;
    }
    const int botao = Escolher(titulo, pergunta,
                               {QStringLiteral("Imprimir"), QStringLiteral("WhatsApp"), QStringLiteral("Sem imprimir")}, {},
                               QStringLiteral("Imprimir sai na impressora do caixa; WhatsApp manda o PDF pelo Falador; "
                                              "Sem imprimir finaliza sem papel. Esc volta sem finalizar."));
    // Indexes follow the order of the labels; anything outside 0 to 2 means the question was left.
    if (botao < 0 || botao > 2) {
        LogInfo(kFechamento, QStringLiteral("desfecho recusado na pergunta do cupom"),
                QStringLiteral("venda %1 | %2").arg(venda).arg(titulo));
        return false;
    }
    // The cast holds only while labels and enum share one order: botao 1 is ddWhatsApp. "Sem
    // imprimir", 2, becomes ddCancelar and still returns true.
    destino = static_cast<TDestinoDocumento>(botao);
    LogInfo(kFechamento, QStringLiteral("destino do cupom escolhido"),
            QStringLiteral("venda %1 | %2 | %3").arg(venda).arg(titulo).arg(botao));
    return true;
}
