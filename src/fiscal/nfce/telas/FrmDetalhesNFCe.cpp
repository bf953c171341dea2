// The technical details of an NFC-e: its standing with the tax authority, its
// whole history, the retransmission queue's switch and a sweep forced now.
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfce/FilaNFCeDoPrograma.h"
#include "fiscal/nfce/PainelNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "fiscal/nfce/telas/FrmNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace PainelNFCe;

namespace {
// The names under which this dialog writes to the log. The queue switch is the exception: it logs
// under its own event name, so turning the queue on or off can be found apart from the rest.
const QString kFiscal = QStringLiteral("Fiscal");
const QString kEvento = QString::fromUtf8("detalhes técnicos");

// Builds one card of the day as an empty label. The situation letter and the caption are stored as
// dynamic properties, because PintarCartaoDia reads them back each time it repaints. A label made
// elsewhere would lack both, and the card shows no text until the first painting.
QLabel* CartaoDoDia(QWidget* pai, const QString& letra, const QString& legenda, const QString& dica, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setFixedSize(92, 42);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(dica);
    l->setProperty("letra", letra);
    l->setProperty("legenda", legenda);
    return l;
}

// Repaints a card with a new count. The colour comes as text such as "#28A745": mid(1) drops the
// "#" and the rest is read in base 16. A highlighted card is filled with the full colour and gets
// a contrasting text, while a quiet one has a toned fill and keeps the full colour for its text.
void PintarCartaoDia(QLabel* l, int numero, bool realcado) {
    const QString cor = CorDaSituacaoNFCe(l->property("letra").toString());
    const TCor c = static_cast<TCor>(cor.mid(1).toUInt(nullptr, 16));
    // Six digits with leading zeros are needed for a valid style colour: 0x00A745 must become
    // "#00a745", not "#a745".
    auto hex = [](TCor x) { return QStringLiteral("#%1").arg(x, 6, 16, QLatin1Char('0')); };
    const QString fundo = realcado ? cor : hex(AjustarTomDaCor(c, -80));
    const QString borda = realcado ? cor : hex(AjustarTomDaCor(c, -55));
    const QString texto = realcado ? hex(CorDeTextoSobre(c)) : cor;
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 6px; color: %3; font-weight: bold; }")
                         .arg(fundo, borda, texto));
    l->setText(QString::number(numero) + QLatin1Char('\n') + l->property("legenda").toString());
}
}  // namespace

void ExibirDetalhesTecnicosNFCe(TDados& dados, int nota, bool podeEditar, QWidget* dono) {
    // The note and its text are read before the window is built, so an exception here leaves the
    // function with no dialog shown. The text goes into the memo once; the periodic refresh below
    // touches only the cards and the sweep times.
    const TNotaDetalhe n = LerNotaDetalhe(dados.Conexao, nota);
    const QString texto = TextoDetalhesTecnicos(dados.Conexao, n);
    // A setting that can't be read is only logged, and the box then opens ticked. The details of
    // the note stay available either way.
    bool ligada = true;
    try {
        ligada = FilaLigada(dados.Conexao);
    } catch (const std::exception& e) {
        LogAviso(kFiscal, kEvento, QStringLiteral("AUTO_RETRY_NFCE ilegivel: ") + MensagemDaExcecao(e));
    }
    LogPasso(kFiscal, kEvento, QStringLiteral("chave ") + n.chave);

    // The dialog lives on the stack and exec() holds this function until it closes. That is what
    // lets the lambdas below capture locals and parameters by reference.
    QDialog janela(dono);
    janela.setObjectName(QStringLiteral("frmDetalhesNFCe"));
    janela.setWindowTitle(QString::fromUtf8("Detalhes técnicos  ·  Chave ") + n.chave.left(20) + QStringLiteral("..."));
    janela.setStyleSheet(QStringLiteral("QDialog#frmDetalhesNFCe { background: #F4F6F9; }"));
    janela.setMinimumSize(780, 520);
    janela.resize(900, 680);
    auto* caixa = new QVBoxLayout(&janela);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(&janela, QString::fromUtf8("Detalhes técnicos"),
                                    QString::fromUtf8("Retorno da Sefaz, fila de retransmissão e histórico completo desta nota")));
    auto* faixa = new QHBoxLayout;
    faixa->setContentsMargins(16, 8, 16, 8);
    auto* fila = new QVBoxLayout;
    fila->addWidget(new QLabel(QString::fromUtf8("Fila de retransmissão automática"), &janela));
    auto* chk = new QCheckBox(QString::fromUtf8("Habilitar retransmissão em segundo plano"), &janela);
    chk->setObjectName(QStringLiteral("chkAutoRetry"));
    chk->setChecked(ligada);
    // The switch stops the queue on every computer: only who may edit on the panel.
    chk->setEnabled(podeEditar);
    if (!podeEditar) chk->setToolTip(QString::fromUtf8("Só quem pode alterar na tela de NFC-e liga ou desliga a fila."));
    fila->addWidget(chk);
    fila->addWidget(new QLabel(QStringLiteral("O sistema confere a fila a cada 5 minutos."), &janela));
    auto* lbUlt = new QLabel(&janela);
    lbUlt->setObjectName(QStringLiteral("lbUltimaVarredura"));
    auto* lbProx = new QLabel(&janela);
    lbProx->setObjectName(QStringLiteral("lbProximaVarredura"));
    fila->addWidget(lbUlt);
    fila->addWidget(lbProx);
    faixa->addLayout(fila, 1);
    auto* dia = new QVBoxLayout;
    dia->addWidget(new QLabel(QStringLiteral("Movimento de hoje"), &janela));
    auto* cartoes = new QHBoxLayout;
    QLabel* c0 = CartaoDoDia(&janela, QStringLiteral("T"), QStringLiteral("AUTORIZADAS"), QStringLiteral("Autorizadas pela Sefaz hoje"), "cdAutorizadas");
    QLabel* c1 = CartaoDoDia(&janela, QStringLiteral("O"), QString::fromUtf8("CONTINGÊNCIA"),
                             QString::fromUtf8("Emitidas off-line hoje, esperando retransmissão"), "cdContingencia");
    QLabel* c2 = CartaoDoDia(&janela, QStringLiteral("R"), QStringLiteral("REJEITADAS"), QString::fromUtf8("Recusadas pela Sefaz hoje: exigem ação"),
                             "cdRejeitadas");
    for (QLabel* c : {c0, c1, c2}) cartoes->addWidget(c);
    dia->addLayout(cartoes);
    faixa->addLayout(dia);
    caixa->addLayout(faixa);
    auto* memo = new QPlainTextEdit(&janela);
    memo->setObjectName(QStringLiteral("memoHistorico"));
    memo->setReadOnly(true);
    // Long lines are not wrapped; they scroll sideways.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFont(QStringLiteral("Consolas"), 10));
    memo->setPlainText(texto);
    caixa->addWidget(memo, 1);

    // Refreshes the cards and the sweep times. Each half has its own try, so a failed count
    // doesn't stop the times from being updated. Failures go only to the log, since this runs on a
    // timer and a message box would come back at each tick.
    auto atualizar = [&] {
        try {
            int pend = 0, cont = 0, rej = 0, aut = 0;
            // Four int outputs filled by position: pending, contingency, rejected, authorised.
            // Swapping two of them would still compile and put the numbers on the wrong cards. The
            // pending count has no card here.
            TServiceNFCe(dados.Conexao, nullptr, dados.idUsuario).ContarResumo(pend, cont, rej, aut);
            PintarCartaoDia(c0, aut, false);
            // These two cards light up only when there is something to act on: 0 stays quiet, 1 or
            // more is highlighted. The authorised card above is never highlighted.
            PintarCartaoDia(c1, cont, cont > 0);
            PintarCartaoDia(c2, rej, rej > 0);
        } catch (const std::exception& e) {
            LogErro(kFiscal, kEvento, QStringLiteral("contagem do dia: ") + MensagemDaExcecao(e));
        }
        try {
            const QDateTime ultima = UltimaVarredura(dados.Conexao);
            // An invalid date means that no sweep is recorded yet. The same value, valid or not,
            // goes to the text of the next sweep.
            lbUlt->setText(QString::fromUtf8("Última varredura: ") +
                           (ultima.isValid() ? ultima.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QStringLiteral("nunca rodou ainda")));
            lbProx->setText(QString::fromUtf8("Próxima varredura: ") + TextoProximaVarredura(ultima, Relogio::Agora()));
        } catch (const std::exception& e) {
            LogErro(kFiscal, kEvento, QString::fromUtf8("última varredura: ") + MensagemDaExcecao(e));
        }
    };
    // Uses clicked and not toggled, so only the operator's action writes the option; a setChecked
    // made by code doesn't get here.
    QObject::connect(chk, &QCheckBox::clicked, &janela, [&](bool marcado) {
        if (!podeEditar) return;
        try {
            GravarFilaLigada(dados.Conexao, marcado);
            LogInfo(kFiscal, QString::fromUtf8("fila de retransmissão"), marcado ? QStringLiteral("LIGADA") : QStringLiteral("DESLIGADA"));
        } catch (const std::exception& e) {
            LogErro(kFiscal, QString::fromUtf8("fila de retransmissão"), MensagemDaExcecao(e));
            MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível gravar a opção da fila. Tente de novo; persistindo, "
                                                                   "avise o suporte.\r\n\r\n") + MensagemDaExcecao(e));
        }
    });
    TPainelBS* rodape = CriarRodape(&janela);
    rodape->setFixedHeight(64);
    auto* btForcar = CriarBotao(rodape, QStringLiteral("Forçar varredura agora"),
                                QStringLiteral("Roda a varredura da fila agora, sem esperar os 5 minutos"), {}, tmCheio, ebPrimario);
    btForcar->setObjectName(QStringLiteral("btForcarVarredura"));
    QObject::connect(btForcar, &TBotaoBS::clicked, &janela, [&] {
        // This test comes before the wait cursor and the disabled button, so returning here leaves
        // nothing to restore.
        if (dados.NaCopia()) {
            Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("A fila de retransmissão não roda na cópia local: ela roda no "
                                                                  "servidor, nos computadores do back office."));
            return;
        }
        // Override cursors are stacked, so this one must be matched by the restore below. The
        // exception of the sweep is caught in between so that the restore and the enabling of the
        // button are still reached.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        btForcar->setEnabled(false);
        LogPasso(kFiscal, kEvento, QStringLiteral("varredura forçada pelo operador"));
        try {
            FilaNFCeDoPrograma::Varrer(dados);
        } catch (const std::exception& e) {
            LogErro(kFiscal, kEvento, MensagemDaExcecao(e));
        }
        // Refreshes at once, so the cards already hold the new numbers when the message that
        // points to them appears.
        atualizar();
        btForcar->setEnabled(true);
        QApplication::restoreOverrideCursor();
        InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Varredura concluída. O resultado está nos cartões de Movimento de hoje."));
    });
    auto* btFechar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha os detalhes técnicos"),
                                        [&] { janela.reject(); }, fnSair);
    btFechar->setObjectName(QStringLiteral("btFecharDetalhes"));
    caixa->addWidget(rodape);
    // First filling of the cards and times; without it they would stay blank until the first tick,
    // 15 seconds later.
    atualizar();
    // Declared after the dialog, so it is destroyed first and leaves the dialog's list of
    // children. In the opposite order the dialog would try to delete a timer that lives on the
    // stack.
    QTimer relogio(&janela);
    relogio.setInterval(15000);
    QObject::connect(&relogio, &QTimer::timeout, &janela, atualizar);
    relogio.start();
    janela.exec();
}
