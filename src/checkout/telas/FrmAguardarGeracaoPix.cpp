/*
 * Runs a modal PIX charge that ends on the cashier's word. ReceberPixEstaticoNaTela fills in the
 * amount and the sale and then runs the dialog, whose show event calls GerarCodigo, so those
 * fields must be set before showing. One code string feeds the log file, the text box, the picture
 * on screen, the PNG and the print-out. m_gerado turns true at the end of that work, and
 * confirming and printing do nothing until then. The answer leaves through bAprovado, not through
 * the dialog's result code.
 */
#include "checkout/telas/FrmAguardarGeracaoPix.h"

#include "checkout/telas/FrmFechaVendaApoio.h"
#include "checkout/telas/ImpressaoQrPix.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("Fechamento");

// Centred, wrapping text with its size in points. The object name is set only when one is given,
// so the fixed instruction text stays unnamed.
QLabel* Rotulo(QWidget* pai, const QString& texto, int tamanho, bool negrito, const char* nome = nullptr) {
    auto* l = new QLabel(texto, pai);
    if (nome) l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setPointSize(tamanho);
    f.setBold(negrito);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// The code as the only line of logs/pixgerado.txt (the last code shown).
void GuardarCodigoGerado(const QString& codigo) {
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("logs"));
    QDir().mkpath(pasta);
    QFile f(pasta + QStringLiteral("/pixgerado.txt"));
    // Truncating drops the code of the previous charge. If the file can't be opened the charge
    // goes on without it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(codigo.toUtf8() + '\n');
}

}  // namespace

TfrmAguardarGeracaoPix::TfrmAguardarGeracaoPix(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmAguardarGeracaoPix"));
    setWindowTitle(QStringLiteral("Pagamento PIX - Estático"));
    resize(820, 720);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Pagamento PIX - Estático"),
                                    QString::fromUtf8("O cliente lê o QR Code ou usa o PIX Copia e Cola; confira o comprovante "
                                                      "antes de confirmar.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(20, 10, 20, 10);
    lblValor = Rotulo(corpo, QString(), 20, true, "lblValor");
    lblVenda = Rotulo(corpo, QString(), 11, false, "lblVenda");
    imgQrCode = new QLabel(corpo);
    imgQrCode->setObjectName(QStringLiteral("imgQrCode"));
    imgQrCode->setFixedSize(300, 300);
    imgQrCode->setAlignment(Qt::AlignCenter);
    lc->addWidget(lblValor);
    lc->addWidget(lblVenda);
    lc->addWidget(imgQrCode, 0, Qt::AlignHCenter);
    lc->addWidget(Rotulo(corpo, QString::fromUtf8("O cliente lê o QR Code ou usa o PIX Copia e Cola abaixo.\n"
                                                  "Confira o comprovante no celular do cliente ANTES de confirmar."),
                         10, false));
    mmoCopiaCola = new QPlainTextEdit(corpo);
    mmoCopiaCola->setObjectName(QStringLiteral("mmoCopiaCola"));
    mmoCopiaCola->setReadOnly(true);
    mmoCopiaCola->setFixedHeight(70);
    // Lets eventFilter see the text box's key presses before the box itself does.
    mmoCopiaCola->installEventFilter(this);
    lc->addWidget(mmoCopiaCola);
    caixa->addWidget(corpo, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    // The four buttons call the same methods as the keys in keyPressEvent, so the checks belong in
    // those methods and not in the buttons.
    btnRecebido = CriarBotaoDaFuncao(rodape, QStringLiteral("PIX RECEBIDO (ENTER)"), QStringLiteral("O dinheiro entrou na conta"),
                                     [this] { Confirmar(); }, fnGravar);
    btnCopiar = CriarBotaoDaFuncao(rodape, QStringLiteral("Copiar (F4)"), QStringLiteral("Copia o PIX Copia e Cola"),
                                   [this] { Copiar(); }, fnNeutro);
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("Imprimir QR (Ctrl+P)"), QStringLiteral("Imprime o QR Code"),
                                     [this] { Imprimir(); }, fnImprimir);
    btnNaoRecebido = CriarBotaoDaFuncao(rodape, QString::fromUtf8("Não recebido (ESC)"), QStringLiteral("O PIX não chegou"),
                                        [this] { reject(); }, fnCancelar);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

// Reads the receiver first and fills the labels even when it then fails, so the amount and the
// sale are already on screen behind the error message.
bool TfrmAguardarGeracaoPix::GerarCodigo() {
    m_recebedor = LerRecebedorPix(m_dados);
    lblValor->setText(QStringLiteral("R$ ") + ApoioFechaVenda::Moeda(rValorTotalPix));
    lblVenda->setText(nVenda);
    // Leaves before any file is written, with m_gerado still false and sDirQrCodePNG still empty;
    // the caller then has no picture to delete.
    if (m_recebedor.Vazio()) {
        LogErro(kArea, QStringLiteral("PIX estatico sem chave"), QStringLiteral("empresa %1").arg(m_dados.idEmpresa));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Erro na configuração do pix!"));
        return false;
    }
    vCHAVECC = MontarBRCodeEstatico(m_recebedor, rValorTotalPix.ComEscala(4), iCodVenda, nVenda);
    GuardarCodigoGerado(vCHAVECC);
    mmoCopiaCola->setPlainText(vCHAVECC);
    const QImage qr = QrCodeNFCe::Imagem(vCHAVECC, 1);
    // Whole pixels per module keep the code sharp for the payer's camera.
    const int modulo = std::max(1, 300 / std::max(1, qr.width()));
    // The factor is a whole-number division: an image 53 wide gives 300 / 53 = 5 and is drawn at
    // 265 inside the 300 label. The inner limit of 1 avoids a division by zero on an empty image,
    // the outer one keeps an image wider than 300 from shrinking to nothing. The fast
    // transformation repeats pixels instead of blending them, so module edges stay hard.
    imgQrCode->setPixmap(QPixmap::fromImage(qr.scaled(qr.width() * modulo, qr.height() * modulo, Qt::KeepAspectRatio,
                                                      Qt::FastTransformation)));
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("img"));
    QDir().mkpath(pasta);
    sDirQrCodePNG = pasta + QStringLiteral("/QrCode.png");
    // The same rule with a larger target for the file: a width of 53 gives a factor of 9 and a
    // picture of 477 pixels.
    const int fator = std::max(1, 512 / std::max(1, qr.width()));
    qr.scaled(qr.width() * fator, qr.height() * fator, Qt::KeepAspectRatio, Qt::FastTransformation).save(sDirQrCodePNG, "PNG");
    // Set last, since it opens the way to Confirmar and Imprimir and stops showEvent from building
    // the code again.
    m_gerado = true;
    return true;
}

void TfrmAguardarGeracaoPix::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can get more than one show event; a code that is already built is kept.
    if (m_gerado) return;
    // The show event comes before exec has started its own event loop, so a direct reject would
    // have no loop to end. Queued, it runs once that loop is turning and closes the window.
    if (!GerarCodigo()) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    btnRecebido->setFocus();
}

// Confirmation is the cashier's word that money arrived: it is logged with
// who said it and how much.
void TfrmAguardarGeracaoPix::Confirmar() {
    if (!m_gerado) return;
    // Set before accept, because the caller reads this flag when exec returns. Leaving by ESC or
    // by the button for a payment not received keeps it false.
    bAprovado = true;
    LogInfo(kArea, QStringLiteral("PIX estatico confirmado"),
            QStringLiteral("%1 | %2 | operador %3").arg(nVenda, rValorTotalPix.ComEscala(2).ParaTexto(), m_dados.vUsuario));
    accept();
}

void TfrmAguardarGeracaoPix::Copiar() {
    QGuiApplication::clipboard()->setText(mmoCopiaCola->toPlainText());
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Chave copiada para a area de transferencia."));
}

void TfrmAguardarGeracaoPix::Imprimir() {
    if (!m_gerado) return;
    // Off while the print runs. The exception is caught below, so the button comes back on after a
    // failure too and the cashier can try again.
    btnImprimir->setEnabled(false);
    try {
        ImprimirQrPix(m_dados, {m_recebedor.Nome, m_recebedor.Cnpj, QStringLiteral("Chave PIX: ") + m_recebedor.Chave,
                                QStringLiteral("R$ ") + ApoioFechaVenda::Moeda(rValorTotalPix), vCHAVECC});
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("impressao do QR PIX"), MensagemDaExcecao(e));
        MostrarErro(QString::fromUtf8("Impressão"), MensagemDaExcecao(e));
    }
    btnImprimir->setEnabled(true);
}

// A scanner or a stray Enter in the copy-and-paste text must not confirm a
// PIX the cashier has not seen: there Enter does nothing.
bool TfrmAguardarGeracaoPix::eventFilter(QObject* o, QEvent* e) {
    if (o == mmoCopiaCola && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmAguardarGeracaoPix::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // Enter anywhere but in the text box counts as confirmation. The focus test backs up
    // eventFilter, which already swallows Enter there.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !mmoCopiaCola->hasFocus()) Confirmar();
    else if (k == Qt::Key_Escape) reject();
    else if (k == Qt::Key_F4) Copiar();
    else if (k == Qt::Key_P && (e->modifiers() & Qt::ControlModifier)) Imprimir();
    else QDialog::keyPressEvent(e);
}

bool ReceberPixEstaticoNaTela(TDados& dados, const QString& codVenda, const QString& nVenda, const Decimal& valor) {
    TfrmAguardarGeracaoPix janela(dados, QApplication::activeWindow());
    janela.rValorTotalPix = valor;
    janela.iCodVenda = codVenda;
    janela.nVenda = nVenda;
    // Blocks until the cashier confirms or gives up. The window lives on the stack, so its results
    // are read before this function returns.
    janela.exec();
    // The path is filled in only by a successful GerarCodigo; after that the picture goes away
    // whether or not the payment was confirmed.
    if (!janela.sDirQrCodePNG.isEmpty()) QFile::remove(janela.sDirQrCodePNG);
    return janela.bAprovado;
}
