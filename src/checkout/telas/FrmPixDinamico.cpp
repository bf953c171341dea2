/*
 * Takes a PIX payment at the till: creates a charge with the bank's provider, shows its QR code
 * and asks for its status until it is paid, removed or expired. The caller sets the amount, sale
 * and bank before the window is shown, because Abrir reads them on the first show. A charge moves
 * from GerarCobranca, or from a pending one handed in, to MostrarCobranca, which starts the
 * one-second timer; AoTique counts down and calls Consultar. The total may be paid in several
 * charges, one at a time, with FValorRestante holding what is left. ResetarCobranca wipes the
 * current charge, so whatever still needs its txid, amount or table code has to run before it.
 */
#include "checkout/telas/FrmPixDinamico.h"

#include "checkout/DmPix.h"
#include "checkout/LeituraNFCeVenda.h"
#include "checkout/RegistroPix.h"
#include "checkout/telas/FrmFechaVendaApoio.h"
#include "checkout/telas/ImpressaoQrPix.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kInicial = QStringLiteral("Informe o valor e gere o QR Code (F2).");

QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + ApoioFechaVenda::Moeda(v); }

// "1,30" and "1.30" are the same amount; two separators, or anything but
// digits, are not an amount.
std::optional<Decimal> LerValor(const QString& texto) {
    // After the comma becomes a point, "1.234,56" reads "1.234.56" and is refused, so thousands
    // separators are not accepted. "5," and ",50" do pass; an empty text does not.
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^\\d+(\\.\\d*)?$|^\\.\\d+$"));
    if (!numero.match(t).hasMatch()) return std::nullopt;
    return Decimal::Ler(t);
}

QLabel* Rotulo(QWidget* pai, const char* nome, int pontos, bool negrito) {
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    l->setFont(f);
    return l;
}
}  // namespace

TfrmPixDinamico::TfrmPixDinamico(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmPixDinamico"));
    setWindowTitle(QStringLiteral("Pagamento PIX"));
    resize(760, 700);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Pagamento PIX"),
                                    QString::fromUtf8("Gere o QR Code do valor; o pagamento é confirmado pelo banco.")));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(20, 10, 20, 10);
    lblTotal = Rotulo(corpo, "lblTotal", 14, true);
    lblRestante = Rotulo(corpo, "lblRestante", 14, true);
    lblPSP = Rotulo(corpo, "lblPSP", 10, false);
    edtValor = new QLineEdit(corpo);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // Limits which characters can be typed and nothing more: "1,2,3" gets through here and is
    // refused later by LerValor.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edtValor));
    connect(edtValor, &QLineEdit::returnPressed, this, [this] { GerarCobranca(); });
    btnGerar = CriarBotaoDaFuncao(corpo, QStringLiteral("Gerar QR Code (F2)"), QString::fromUtf8("Cria a cobrança do valor no banco"),
                                  [this] { GerarCobranca(); }, fnProcessar);
    g->addWidget(new QLabel(QStringLiteral("Total PIX:"), corpo), 0, 0);
    g->addWidget(lblTotal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Restante:"), corpo), 0, 2);
    g->addWidget(lblRestante, 0, 3);
    g->addWidget(lblPSP, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Valor:"), corpo), 2, 0);
    g->addWidget(EnvolverEmCaixa(edtValor), 2, 1, 1, 2);
    g->addWidget(btnGerar, 2, 3);
    imgQR = new QLabel(corpo);
    imgQR->setObjectName(QStringLiteral("imgQR"));
    imgQR->setFixedSize(300, 300);
    imgQR->setAlignment(Qt::AlignCenter);
    g->addWidget(imgQR, 3, 0, 1, 4, Qt::AlignHCenter);
    lblStatus = Rotulo(corpo, "lblStatus", 11, true);
    lblStatus->setAlignment(Qt::AlignCenter);
    g->addWidget(lblStatus, 4, 0, 1, 4);
    pbExpiracao = new QProgressBar(corpo);
    pbExpiracao->setObjectName(QStringLiteral("pbExpiracao"));
    pbExpiracao->setTextVisible(false);
    pbExpiracao->setFixedHeight(8);
    g->addWidget(pbExpiracao, 5, 0, 1, 4);
    memCopiaCola = new QPlainTextEdit(corpo);
    memCopiaCola->setObjectName(QStringLiteral("memCopiaCola"));
    memCopiaCola->setReadOnly(true);
    memCopiaCola->setFixedHeight(64);
    g->addWidget(memCopiaCola, 6, 0, 1, 4);
    caixa->addWidget(corpo, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btnCopiar = CriarBotaoDaFuncao(rodape, QStringLiteral("Copiar (F4)"), QStringLiteral("Copia o PIX Copia e Cola"), [this] { Copiar(); },
                                   fnNeutro);
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("Imprimir QR (F3)"), QStringLiteral("Imprime o QR Code"),
                                     [this] { ImprimirQR(); }, fnImprimir);
    btnCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("Cancelar (ESC)"), QString::fromUtf8("Fecha sem o PIX"), [this] { reject(); },
                                     fnCancelar);
    caixa->addWidget(rodape);
    btnImprimir->setEnabled(false);
    lblStatus->setText(kInicial);
    tmrPoll = new QTimer(this);
    // AoTique takes one second off the countdown per tick, so this interval and that step have to
    // change together.
    tmrPoll->setInterval(1000);
    connect(tmrPoll, &QTimer::timeout, this, [this] { AoTique(); });
    FDirQrCodePNG = PastaDoPrograma::Arquivo(QStringLiteral("img")) + QStringLiteral("/QrCode.png");
    InstalarFocoSublinhado(this);
}

void TfrmPixDinamico::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can receive several show events; opening again would reset the remaining amount and
    // the field in the middle of a payment.
    if (m_aberta) return;
    m_aberta = true;
    // Queued so that the window closes after the show has finished and exec has its event loop
    // running, not from inside the show event.
    if (!Abrir()) QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

bool TfrmPixDinamico::Abrir() {
    TDmPix& pix = DmPix(m_dados);
    lblPSP->setText(TDmPix::NomePSP(iBanco));
    try {
        // Has to succeed before any charge is created or queried; on failure the message is shown
        // and false makes showEvent close the window.
        pix.ConfigurarPSP(iBanco);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("PIX"), QStringLiteral("Falha na configuracao do PIX:\n") + MensagemDaExcecao(e));
        return false;
    }
    FValorRestante = rValorTotalPix.ComEscala(2);
    MostrarTotais();
    edtValor->setText(FValorRestante.ParaTexto());
    edtValor->setFocus();
    // Resumes an earlier charge with the seconds it has left instead of creating a second one. If
    // one second or less remains, the first tick expires it.
    if (Pendente.Existe())
        MostrarCobranca(Pendente.TxId, Pendente.BRCode, Pendente.Valor, Pendente.CodigoPix, Pendente.SegRestantes);
    return true;
}

void TfrmPixDinamico::MostrarTotais() {
    lblTotal->setText(Reais(rValorTotalPix));
    lblRestante->setText(Reais(FValorRestante));
}

void TfrmPixDinamico::GerarCobranca() {
    // A charge already on screen (or one on its way) is the only one: a
    // second key press while it waits never creates another.
    if (CobrancaPendente() || FGerando) {
        // Warns just when a QR code is waiting; a repeated key press during creation is ignored in
        // silence.
        if (CobrancaPendente()) Avisar(kAtencao, QStringLiteral("Ja existe um QR Code aguardando pagamento."));
        return;
    }
    const std::optional<Decimal> valor = LerValor(edtValor->text());
    QString recusa;
    if (!valor) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Valor invalido. Digite um numero como 1,30."));
        edtValor->setFocus();
        return;
    }
    // The ceiling is what is left, not the total: after 60.00 of 100.00 has been paid, 40.01 is
    // refused.
    if (*valor <= Decimal()) recusa = QStringLiteral("Valor nao pode ser zero ou negativo.");
    else if (*valor > FValorRestante) recusa = QStringLiteral("Valor nao pode ser maior que o restante do PIX.");
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        edtValor->setFocus();
        return;
    }
    FGerando = true;
    btnGerar->setEnabled(false);
    lblStatus->setText(QStringLiteral("Gerando cobranca PIX..."));
    // Paints at once, because the call below holds this thread and the new status text would
    // otherwise not appear until it returned.
    repaint();
    QString txid, brcode, erro;
    const bool criada = DmPix(m_dados).CriarCobranca(valor->ComEscala(2), sDescricao, sNome, sDoc, txid, brcode, erro);
    btnGerar->setEnabled(true);
    FGerando = false;
    if (!criada) {
        lblStatus->setText(QStringLiteral("Falha ao gerar a cobranca."));
        GravarLogPix(QStringLiteral("CriarCobranca: ") + erro);
        MostrarErro(QStringLiteral("Falha ao gerar PIX"), erro);
        return;
    }
    // From here on the charge exists at the provider, so a failure to record it is logged and the
    // QR code is shown all the same. The code then stays 0, which makes the later updates of the
    // PIX table skip this charge.
    int codigo = 0;
    try {
        // For a service order the sale number is recorded as 0, so that the order's number is not
        // taken for a sale's.
        codigo = RegistroPix::RegistrarCobrancaGerada(m_dados, bModoOS ? 0 : iCodVenda, txid, TDmPix::NomePSP(iBanco), *valor);
    } catch (const std::exception& e) {
        GravarLogPix(QStringLiteral("RegistrarCobrancaGerada: ") + MensagemDaExcecao(e));
        LogErro(QStringLiteral("Fechamento"), QStringLiteral("cobranca PIX nao registrada na tabela PIX"),
                QStringLiteral("txid ") + txid + QStringLiteral(" | ") + ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
    // Hands the recorded charge to whoever opened the window, if a callback was set. An exception
    // from it is logged and does not stop the payment.
    if (codigo > 0 && AoRegistrarCobranca) {
        try {
            AoRegistrarCobranca(codigo, valor->ComEscala(2));
        } catch (const std::exception& e) {
            LogErro(QStringLiteral("Fechamento"), QStringLiteral("cobranca PIX nao guardada pelo chamador"),
                    QStringLiteral("txid ") + txid + QStringLiteral(" | ") + MensagemDaExcecao(e));
        }
    }
    MostrarCobranca(txid, brcode, valor->ComEscala(2), codigo, DmPix(m_dados).ExpiracaoSeg());
}

void TfrmPixDinamico::MostrarCobranca(const QString& txid, const QString& brcode, const Decimal& valor, int codigoPix, int segundos) {
    // Serves new and resumed charges alike. The charge's data is stored before the timer starts,
    // since the first tick already depends on it.
    FTxId = txid;
    FBRCode = brcode;
    FValorAtual = valor;
    FCodigoPixTab = codigoPix;
    edtValor->setText(valor.ComEscala(2).ParaTexto());
    const QImage qr = QrCodeNFCe::Imagem(brcode, 1);
    // Enlarges by a whole factor without smoothing, which keeps the modules square and sharp. An
    // image 57 pixels wide gets 300 / 57 = 5 and is shown at 285; the file saved below uses 512 /
    // 57 = 8, giving 456. The inner max avoids dividing by zero on an empty image, and the outer
    // one keeps a wide image from shrinking to nothing.
    const int modulo = std::max(1, 300 / std::max(1, qr.width()));
    imgQR->setPixmap(QPixmap::fromImage(qr.scaled(qr.width() * modulo, qr.height() * modulo, Qt::KeepAspectRatio, Qt::FastTransformation)));
    QDir().mkpath(QFileInfo(FDirQrCodePNG).path());
    const int fator = std::max(1, 512 / std::max(1, qr.width()));
    // The file is not needed for the payment, so a failure to save it is logged and the charge
    // goes on.
    if (!qr.scaled(qr.width() * fator, qr.height() * fator, Qt::KeepAspectRatio, Qt::FastTransformation).save(FDirQrCodePNG, "PNG"))
        GravarLogPix(QStringLiteral("Salvar QrCode.png: nao gravou ") + FDirQrCodePNG);
    memCopiaCola->setPlainText(brcode);
    FSegRestantes = segundos;
    // A maximum of 0 would turn the bar into Qt's endless busy indicator.
    pbExpiracao->setMaximum(std::max(1, segundos));
    pbExpiracao->setValue(segundos);
    FTickConsulta = 0;
    lblStatus->setText(QStringLiteral("Aguardando pagamento... (ATIVA)"));
    btnImprimir->setEnabled(true);
    tmrPoll->start();
}

void TfrmPixDinamico::AoTique() {
    if (!CobrancaPendente()) return tmrPoll->stop();
    // Expiry comes before the query, so the tick that reaches zero no longer asks the provider.
    // The status is written before the reset, which clears the table code it needs.
    if (--FSegRestantes <= 0) {
        AtualizarStatusPixTab(QStringLiteral("EXPIRADA"));
        return ResetarCobranca(QStringLiteral("TEMPO EXPIRADO. Gere um novo QR Code (F2)."));
    }
    pbExpiracao->setValue(FSegRestantes);
    // The provider is asked on every third tick, about every three seconds. While a query is still
    // running the counter is not set back, so the next free tick asks at once.
    if (++FTickConsulta < 3 || FConsultando) return;
    FTickConsulta = 0;
    FConsultando = true;
    try {
        Consultar();
    } catch (...) {
        // Without this, one exception would leave the flag set and no later tick would query
        // again.
        FConsultando = false;
        throw;
    }
    FConsultando = false;
}

void TfrmPixDinamico::Consultar() {
    QString status, e2eid, erro;
    // A failed query decides nothing about the payment: the timer keeps running and a later tick
    // asks again.
    if (!DmPix(m_dados).ConsultarCobranca(FTxId, status, e2eid, erro)) {
        lblStatus->setText(QStringLiteral("Aguardando pagamento... (consulta falhou)"));
        GravarLogPix(QStringLiteral("ConsultarCobranca: ") + erro);
        return;
    }
    if (status == QLatin1String("CONCLUIDA")) {
        // Stopped first because the message below runs an event loop, in which further ticks could
        // query or expire a charge that is already paid.
        tmrPoll->stop();
        RegistrarPagamento(e2eid);
        // With a total of 100.00 and a charge of 60.00, 40.00 is left and the window stays open
        // for another charge; paying those 40.00 brings it to zero, which approves and closes.
        FValorRestante -= FValorAtual;
        MostrarTotais();
        ImprimirComprovante(e2eid);
        // The receipt and this message still read the charge's amount, so both come before
        // ResetarCobranca in either branch.
        Avisar(kAtencao, QStringLiteral("PAGAMENTO PIX DE ") + Reais(FValorAtual) + QStringLiteral(" CONFIRMADO!"));
        if (FValorRestante <= Decimal()) {
            bAprovado = true;
            ResetarCobranca();
            accept();
            return;
        }
        ResetarCobranca(QStringLiteral("Pagamento parcial confirmado. Gere o restante (F2)."));
        // The reset leaves the amount field alone, so the remainder is put there as the next
        // charge's suggested value.
        edtValor->setText(FValorRestante.ComEscala(2).ParaTexto());
        edtValor->setFocus();
        return;
    }
    // Compared by prefix, so a longer status that begins with REMOVIDA also ends the charge, and
    // its full text is what gets stored.
    if (status.startsWith(QLatin1String("REMOVIDA"))) {
        AtualizarStatusPixTab(status);
        return ResetarCobranca(QStringLiteral("Cobranca removida pelo PSP/recebedor. Gere um novo QR Code (F2)."));
    }
    lblStatus->setText(QStringLiteral("Aguardando pagamento... (") + status + QLatin1Char(')'));
}

void TfrmPixDinamico::RegistrarPagamento(const QString& e2eid) {
    // Falls back to the txid when the provider sends no end-to-end identifier, so the payment has
    // a reference either way.
    sRefPagamento = e2eid.trimmed().isEmpty() ? FTxId : e2eid.trimmed();
    // Added before the database is touched: the money has been received, so the payment stays in
    // this list even if recording it fails below, which is just logged.
    Concluidos << TPixConcluido{FCodigoPixTab, sRefPagamento, FValorAtual};
    try {
        if (FCodigoPixTab > 0) RegistroPix::RegistrarPagamento(m_dados, FCodigoPixTab, bModoOS ? 0 : iCodVenda, e2eid, FTxId);
    } catch (const std::exception& e) {
        GravarLogPix(QStringLiteral("RegistrarPagamento: ") + MensagemDaExcecao(e));
    }
}

void TfrmPixDinamico::ImprimirComprovante(const QString& e2eid) {
    // The payment is already confirmed at this point, so a missing printer or an exception goes to
    // the log and does not hold up the conclusion.
    try {
        const LeituraNFCeVenda::TEmpresa emp = LeituraNFCeVenda::LerEmpresa(m_dados.Conexao, m_dados.idEmpresa);
        QStringList l{QStringLiteral("<n>") + emp.fantasia + QStringLiteral("</n>"), QStringLiteral("</linha_simples>"),
                      QStringLiteral("<n><ce>COMPROVANTE PIX</ce></n>"),
                      Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                      (bModoOS ? QStringLiteral("OS: ") : QStringLiteral("Venda: ")) + QString::number(iCodVenda) + QStringLiteral("<ad><n>") +
                          Reais(FValorAtual) + QStringLiteral("</n></ad>"),
                      QStringLiteral("PSP: ") + TDmPix::NomePSP(iBanco), QStringLiteral("TXID: ") + FTxId};
        if (!e2eid.trimmed().isEmpty()) l << QStringLiteral("E2E: ") + e2eid.trimmed();
        l << QStringLiteral("<ce>TRANSACAO AUTORIZADA POR APLICATIVO</ce>") << QStringLiteral("</linha_simples>")
          << emp.razao << QStringLiteral("CNPJ: ") + emp.cnpj << QStringLiteral("</corte>");
        if (!ImprimirNaBobina(m_dados, l)) GravarLogPix(QStringLiteral("ImprimirComprovante: terminal sem impressora de cupom"));
    } catch (const std::exception& e) {
        GravarLogPix(QStringLiteral("ImprimirComprovante: ") + MensagemDaExcecao(e));
    }
}

void TfrmPixDinamico::ResetarCobranca(const QString& status) {
    tmrPoll->stop();
    FTxId.clear();
    FBRCode.clear();
    FValorAtual = Decimal();
    FCodigoPixTab = 0;
    memCopiaCola->clear();
    btnImprimir->setEnabled(false);
    pbExpiracao->setValue(0);
    imgQR->clear();
    // Removes the image so that the QR code of a finished charge is not left behind for a later
    // use.
    QFile::remove(FDirQrCodePNG);
    lblStatus->setText(status.isEmpty() ? kInicial : status);
}

void TfrmPixDinamico::AtualizarStatusPixTab(const QString& status) {
    // Zero means the charge was not recorded in the PIX table, so there is no row to update.
    if (FCodigoPixTab <= 0) return;
    try {
        RegistroPix::AtualizarStatus(m_dados, FCodigoPixTab, status);
    } catch (const std::exception& e) {
        GravarLogPix(QStringLiteral("AtualizarStatusPixTab: ") + MensagemDaExcecao(e));
    }
}

void TfrmPixDinamico::Copiar() {
    if (memCopiaCola->toPlainText().isEmpty()) return;
    QGuiApplication::clipboard()->setText(memCopiaCola->toPlainText());
    Avisar(kAtencao, QStringLiteral("Chave copiada para a area de transferencia."));
}

void TfrmPixDinamico::ImprimirQR() {
    if (FBRCode.isEmpty()) return;
    btnImprimir->setEnabled(false);
    try {
        const LeituraNFCeVenda::TEmpresa emp = LeituraNFCeVenda::LerEmpresa(m_dados.Conexao, m_dados.idEmpresa);
        ImprimirQrPix(m_dados, {emp.fantasia, emp.cnpj, QStringLiteral("TXID: ") + FTxId, Reais(FValorAtual), FBRCode});
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Fechamento"), QStringLiteral("impressao do QR PIX"), MensagemDaExcecao(e));
        MostrarErro(QString::fromUtf8("Impressão"), MensagemDaExcecao(e));
    }
    // Tests the code again instead of simply enabling: while the error message is open the timer
    // keeps ticking, and the charge may have expired and been cleared.
    btnImprimir->setEnabled(!FBRCode.isEmpty());
}

void TfrmPixDinamico::keyPressEvent(QKeyEvent* e) {
    // Enter is swallowed because QDialog would otherwise press its default button. Esc goes to the
    // default branch, where QDialog calls reject and so asks the question there.
    switch (e->key()) {
    case Qt::Key_F2: return GerarCobranca();
    case Qt::Key_F3: return ImprimirQR();
    case Qt::Key_F4: return Copiar();
    case Qt::Key_Return:
    case Qt::Key_Enter: return;  // only the amount field's Enter generates
    default: QDialog::keyPressEvent(e);
    }
}

// A pending charge stays 'ATIVA' for the reconciliation (and the next
// conclusion) when the cashier leaves anyway.
void TfrmPixDinamico::reject() {
    // Esc, the Cancel button and the window's close button all come through here. The close after
    // a failed opening calls done directly and asks nothing.
    if (CobrancaPendente() && !bAprovado &&
        !Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Existe um QR Code aguardando pagamento.\nCancelar mesmo assim?")))
        return;
    QDialog::reject();
}

void TfrmPixDinamico::done(int r) {
    // QDialog's accept and reject both end in done, so the timer and the image file are cleaned up
    // here once for every way out.
    tmrPoll->stop();
    QFile::remove(FDirQrCodePNG);
    QDialog::done(r);
}

bool ReceberPixDinamicoNaTela(TDados& dados, const TPedidoPixDinamico& p) {
    TfrmPixDinamico janela(dados, QApplication::activeWindow());
    // The window reads these values on its first show, so all of them have to be set before exec.
    janela.rValorTotalPix = p.Valor;
    janela.iCodVenda = p.Venda;
    janela.iBanco = p.Banco;
    janela.sDescricao = p.Descricao;
    janela.sNome = p.Nome;
    janela.sDoc = p.Doc;
    janela.Pendente = p.Pendente;
    janela.exec();
    // True just when the whole amount was confirmed; a partial payment followed by a cancel
    // returns false.
    return janela.bAprovado;
}
