// Closing a register that works on the local copy all the time: the closing
// belongs to the server, so the till waits for the copy's uploads, restarts
// the program on the server only to close the shift, and goes back to the
// copy once the copy has the register closed. When the uploads cannot reach
// the server, the register closes here and the server finishes it later.
#include "pos/telas/FrmPDV.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "pos/VendaPDV.h"
#include "schema/localcopy/GanchosModoLocal.h"
#include "schema/localcopy/ModoLocal.h"

namespace {
const QString kPDV = QStringLiteral("PDV");
const QString kPeloServidor = QStringLiteral("fechamento pelo servidor");
// This fragment is glued after "e o " and after "Fechado aqui, o ", so a new wording must still
// begin in lower case with a masculine singular noun.
const QString kDefinitivo = QString::fromUtf8("fechamento definitivo (o resumo do turno inteiro e o lançamento no caixa geral) sai "
                                              "sozinho na próxima vez que o caixa abrir pelo servidor.");
}

// CaixaAFechar gives the number of the lot to close, not a flag: FecharCaixaPedidoPelaCopia
// compares it with d.Lote. Anything below 1 counts as no request.
bool TFrmPDV::CaixaAbertoSoParaFechar() { return TModoLocal::CaixaAFechar() >= 1 && !d.vQuintavera; }

// A failed return is not tried again here: the message tells the operator to close and open the
// system by hand.
void TFrmPDV::VoltarParaACopia() {
    if (!TModoLocal::VoltarACopia())
        MostrarErro(QStringLiteral("Fechar caixa"),
                    QString::fromUtf8("O caixa não conseguiu abrir de novo neste computador. Feche e abra o sistema."));
}

// First half of the closing, run while the till works on the copy. It ends in one of three ways: a
// restart on the server, which leaves the closing to FecharCaixaPedidoPelaCopia; a closing on this
// computer; or nothing closed because the operator gave up.
void TFrmPDV::FecharCaixaPeloServidor() {
    // Checked before the question, the wait and the restart, so a sale with lines on the screen is
    // never carried into any of them.
    if (m_venda->Linhas() > 0) {
        Avisar(QStringLiteral("Fechar caixa"), QStringLiteral("Finalize ou cancele a venda da tela antes de fechar o caixa."));
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("Tem certeza de que deseja Fechar Caixa?\r\n\r\nO fechamento é feito pelo servidor: o caixa "
                                     "abre por ele só para isso (mais lento) e volta a este computador na próxima abertura.")))
        return;
    LogPasso(kPDV, QStringLiteral("fechar o caixa pelo servidor"), QStringLiteral("caixa %1 | lote %2").arg(d.idCaixa).arg(d.Lote));
    // Without a separate connection to the copy, the session's own one is used. The pointer is
    // tested before it is dereferenced, because the result is bound to a reference.
    TConexao& copia = TModoLocal::ConexaoDaCopia() ? *TModoLocal::ConexaoDaCopia() : d.Conexao;
    // Another turn happens just when the operator picks "Esperar mais"; the other outcomes return
    // or break.
    for (;;) {
        QString mensagem;
        int r = 0;
        {
            // The inner block destroys the progress window before the result is handled, so no
            // message, choice or restart happens with it still open. A new turn creates a new
            // window and starts the wait again with its full limit.
            TProgressoComJanela janela;
            r = TModoLocal::EsperarFilaParaFechar(copia, 30000, janela.Aviso(), mensagem);
        }
        // Zero is the one result that allows the restart. The method returns whether or not the
        // restart worked, so FecharCaixa at the end is not run on the copy after the server was
        // asked for.
        if (r == 0) {
            LogInfo(kPDV, QStringLiteral("fechar o caixa pelo servidor"), QStringLiteral("nada por subir: reabrindo pelo servidor para fechar"));
            if (!TModoLocal::ReabrirParaFecharCaixa(d.Lote))
                MostrarErro(QStringLiteral("Fechar caixa"), QString::fromUtf8("O caixa não conseguiu abrir pelo servidor. Feche e abra o sistema."));
            return;
        }
        // Of the remaining results, 3 alone lets the operator choose. The others show the message
        // and go straight to closing on this computer.
        if (r != 3) {
            LogAviso(kPDV, QStringLiteral("fechar o caixa pelo servidor"),
                     mensagem + QStringLiteral(" | fica o fechamento guardado neste computador"));
            Avisar(QStringLiteral("Fechar caixa"), mensagem + QStringLiteral("\r\n\r\nO caixa fecha neste computador, e o ") + kDefinitivo);
            break;
        }
        LogAviso(kPDV, QStringLiteral("fechar o caixa pelo servidor"), mensagem);
        const int escolha = Escolher(QStringLiteral("Fechar caixa"),
                                     mensagem + QString::fromUtf8("\r\n\r\nEsperar mais um pouco, ou fechar agora neste computador? "
                                                                  "Fechado aqui, o ") + kDefinitivo,
                                     {QStringLiteral("Esperar mais"), QStringLiteral("Fechar aqui")});
        if (escolha == 0) {
            LogInfo(kPDV, QStringLiteral("fechar o caixa pelo servidor"), QStringLiteral("o operador escolheu esperar mais"));
            continue;
        }
        // The choice is the position in the button list: 0 waits, 1 closes here. Any other value
        // means the operator left the question, and the register stays as it was. Changing the
        // order of the buttons means changing these tests too.
        if (escolha != 1) {
            LogInfo(kPDV, QStringLiteral("fechar o caixa pelo servidor"), QStringLiteral("o operador desistiu de fechar"));
            return;
        }
        LogInfo(kPDV, QStringLiteral("fechar o caixa pelo servidor"),
                QStringLiteral("o operador escolheu fechar aqui: fica o fechamento guardado neste computador"));
        break;
    }
    // Reached through the two breaks alone: the uploads could not be waited for, or the operator
    // chose to close here.
    FecharCaixa(true);
}

// Second half of the closing, for the session opened on the server. The lot asked for must be the
// one open here; otherwise nothing is closed and the till goes back to the copy.
void TFrmPDV::FecharCaixaPedidoPelaCopia() {
    // Read once, before the try, so the log, the comparison and the message all speak of the same
    // lot.
    const int pedido = TModoLocal::CaixaAFechar();
    try {
        LogPasso(kPDV, kPeloServidor,
                 QStringLiteral("lote pedido %1 | caixa %2 | lote %3 | aberto %4")
                     .arg(pedido)
                     .arg(d.idCaixa)
                     .arg(d.Lote)
                     .arg(CaixaAberto ? QStringLiteral("True") : QStringLiteral("False")));
        // Both tests are needed: a register may be open and still belong to another shift. With
        // lot 57 asked for and d.Lote at 58, the code skips the closing, tells the operator and
        // returns to the copy.
        if (CaixaAberto && pedido == d.Lote) {
            FecharCaixa(true);
            // After FecharCaixa, a false vPodeFecharCaixa is read as the operator having left the
            // summary. Nothing was closed then, so the till returns to the copy at once. When it
            // is true, this method has nothing more to do.
            if (!d.vPodeFecharCaixa) {
                LogAviso(kPDV, kPeloServidor, QStringLiteral("o operador saiu do resumo: volta a copia sem fechar"));
                VoltarParaACopia();
            }
            return;
        }
        LogAviso(kPDV, kPeloServidor, QStringLiteral("o caixa do lote pedido nao esta aberto para este usuario no servidor: volta a copia"));
        Informar(QStringLiteral("Fechar caixa"),
                 QString::fromUtf8("O caixa que este computador pediu para fechar (lote %1) não está aberto para este usuário no "
                                   "servidor.\r\n\r\nO sistema volta a trabalhar neste computador.")
                     .arg(pedido));
        VoltarParaACopia();
    } catch (const std::exception& e) {
        // An Excecao brings its own class name to the log; any other standard exception is logged
        // as "Exception". This path does not go back to the copy: the session stays where it is
        // and the operator is told to try again with F2.
        const auto* x = dynamic_cast<const Excecao*>(&e);
        LogErro(kPDV, kPeloServidor, (x ? x->Classe() : QStringLiteral("Exception")) + QStringLiteral(" | ") + MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Fechar caixa"), QString::fromUtf8("O fechamento pelo servidor não terminou. Confira o caixa e tente "
                                                                      "de novo pelo F2.\r\n\r\n") +
                                                        MensagemDaExcecao(e));
    }
}

void TFrmPDV::EsperarCopiaComOCaixaFechado() {
    LogPasso(kPDV, kPeloServidor, QStringLiteral("esperando a copia receber o caixa fechado"));
    TProgressoComJanela janela;
    // The limit is 45000 ms. The 45 in the warning below is a separate literal, so both must
    // change together.
    if (TModoLocal::EsperarFechamentoNaCopia(d.idCaixa, 45000, janela.Aviso())) {
        LogInfo(kPDV, kPeloServidor, QStringLiteral("a copia ja tem o caixa fechado: a proxima abertura volta a ela"));
        QString motivo;
        // The marks are checked after the copy is known to have the register closed, not before.
        // The reason returned in motivo is not shown or logged here.
        TModoLocal::ConferirMarcasDeFechamento(d.idUsuario, janela.Aviso(), motivo);
        return;
    }
    // Running out of time does not undo the closing, which is already on the server. The warning
    // tells the operator that this computer is still waiting to receive it.
    LogAviso(kPDV, kPeloServidor, QStringLiteral("a copia nao recebeu o caixa fechado em %1 s: a marca fica para a proxima abertura").arg(45));
    Avisar(QStringLiteral("Fechar caixa"),
           QString::fromUtf8("O caixa foi fechado no servidor, mas este computador ainda não recebeu o fechamento.\r\n\r\nEle chega "
                             "sozinho pelo Sincronizador (o ícone ao lado do relógio), com o servidor no ar. Até chegar, este "
                             "caixa não volta a abrir aqui: na próxima abertura o sistema espera o fechamento e avisa se ele ainda "
                             "não tiver chegado."));
}
