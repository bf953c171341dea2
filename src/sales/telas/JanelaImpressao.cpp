#include "sales/telas/JanelaImpressao.h"

#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/kit/Veu.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
constexpr TCor kBordaCartao = 0xDEE5E6, kBordaRealce = 0x0D6EFD, kFundoRealce = 0xF8F9F9, kFundoIcone = 0xCFE2FF,
               kAzul = 0x0D6EFD, kTitulo = 0x212529, kDescricao = 0x6C757D;
constexpr int kLargura = 560;

QFont Fonte(int pixels, bool negrito = false) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}
}  // namespace

TCartaoImpressao::TCartaoImpressao(int opcao, const QString& titulo, const QString& descricao, QWidget* pai)
    : QWidget(pai), m_opcao(opcao), m_titulo(titulo), m_descricao(descricao) {
    setObjectName(QStringLiteral("cartaoImpressao%1").arg(opcao));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(descricao);
}

void TCartaoImpressao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PintarRetanguloArredondado(p, rect().adjusted(0, 0, -1, -1), 5, 1, 255, m_realce ? kBordaRealce : kBordaCartao,
                               m_realce ? kFundoRealce : clBranco);
    const QRect icone(14, (height() - 44) / 2, 44, 44);
    PintarRetanguloArredondado(p, icone, 5, 0, 255, clNenhuma, kFundoIcone);
    DesenharIcone(p, icone);
    p.setPen(QCor(kTitulo));
    p.setFont(Fonte(15, true));
    p.drawText(QRect(72, 13, width() - 120, 22), Qt::AlignLeft | Qt::AlignVCenter, m_titulo);
    p.setPen(QCor(kDescricao));
    p.setFont(Fonte(11));
    p.drawText(QRect(72, 38, width() - 120, 18), Qt::AlignLeft | Qt::AlignVCenter, m_descricao);
    if (TemFonteDeIcones()) {
        p.setFont(FonteDeIcones(12));
        EscreverCentralizado(p, QString(QChar(0xE76C)), QRect(width() - 36, 0, 22, height()));
    }
}

// The bundled icon font has no page nor printer glyph: both are drawn here,
// in the icon's blue, centred in the tinted square.
void TCartaoImpressao::DesenharIcone(QPainter& p, const QRect& quadro) {
    p.save();
    QPen caneta(QCor(kAzul), 2);
    caneta.setJoinStyle(Qt::RoundJoin);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    const QPointF c = QRectF(quadro).center();
    if (m_opcao == 1) {
        // A sheet with its corner folded.
        const QRectF folha(c.x() - 8, c.y() - 11, 16, 22);
        const QPointF pontos[] = {folha.topLeft(), {folha.right() - 5, folha.top()}, {folha.right(), folha.top() + 5},
                                  folha.bottomRight(), folha.bottomLeft()};
        p.drawPolygon(pontos, 5);
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(folha.left() + 4, folha.top() + 9 + i * 4), QPointF(folha.right() - 4, folha.top() + 9 + i * 4));
    } else {
        // A receipt printer: its body, the paper going in and the ticket coming out.
        p.drawRect(QRectF(c.x() - 6, c.y() - 12, 12, 6));
        p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 6, 22, 11), 2, 2);
        p.drawRect(QRectF(c.x() - 6, c.y() + 2, 12, 9));
    }
    p.restore();
}

void TCartaoImpressao::enterEvent(QEnterEvent*) {
    m_realce = true;
    update();
}

void TCartaoImpressao::leaveEvent(QEvent*) {
    m_realce = false;
    update();
}

void TCartaoImpressao::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Escolhido(m_opcao);
}

TJanelaImpressao* TJanelaImpressao::CriarCom(const QString& aSubtitulo, QWidget* dono) {
    return new TJanelaImpressao(aSubtitulo, false, false, dono);
}

TJanelaImpressao* TJanelaImpressao::CriarCom(const QString& aSubtitulo, bool aEndereco, QWidget* dono) {
    return new TJanelaImpressao(aSubtitulo, true, aEndereco, dono);
}

TJanelaImpressao::TJanelaImpressao(const QString& subtitulo, bool pedido, bool endereco, QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("JanelaImpressao"));
    const QString titulo = pedido ? QStringLiteral("Imprimir o pedido") : QString::fromUtf8("Imprimir o orçamento");
    setWindowTitle(titulo);
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TJanelaImpressao { background: white; }"));
    setFont(Fonte(12));
    auto* cabecalho = CriarCabecalho(this, titulo, subtitulo);
    const int alturaCabecalho = cabecalho->sizeHint().height();
    cabecalho->setGeometry(0, 0, kLargura, alturaCabecalho);
    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("corpo"));
    corpo->setAutoFillBackground(true);
    corpo->setStyleSheet(QStringLiteral("#corpo { background: white; }"));
    const QString sobre = pedido ? QStringLiteral("pedido") : QString::fromUtf8("orçamento");
    m_a4 = new TCartaoImpressao(1, QStringLiteral("Folha A4"),
                                QString::fromUtf8("Abre o %1 na tela, para conferir antes de imprimir.").arg(sobre), corpo);
    m_bobina = new TCartaoImpressao(2, QStringLiteral("Bobina"),
                                    QString::fromUtf8("Vai direto para a impressora térmica do caixa."), corpo);
    m_a4->setGeometry(18, 14, 524, 68);
    m_bobina->setGeometry(18, 92, 524, 68);
    for (TCartaoImpressao* c : {m_a4, m_bobina}) connect(c, &TCartaoImpressao::Escolhido, this, &TJanelaImpressao::Escolher);
    if (pedido) {
        FChk = new QCheckBox(QString::fromUtf8("Imprime o endereço do cliente"), corpo);
        FChk->setObjectName(QStringLiteral("FChk"));
        FChk->setFont(Fonte(12));
        FChk->setStyleSheet(QStringLiteral("color: #212529;"));
        FChk->setGeometry(20, 172, 520, 20);
        FChk->setChecked(endereco);
    }
    const int altura = alturaCabecalho + (pedido ? 270 : 238);
    auto* rodape = CriarRodape(this);
    const int alturaRodape = 64;
    auto* fechar = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha esta escolha (Esc)"),
                                      [this] {
                                          FEscolha = eNenhuma;
                                          reject();
                                      },
                                      fnSair);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    corpo->setGeometry(0, alturaCabecalho, kLargura, altura - alturaCabecalho - alturaRodape);
    rodape->setGeometry(0, altura - alturaRodape, kLargura, alturaRodape);
    setFixedSize(kLargura, altura);
    ArredondarJanela(this, 10);
    if (QWidget* principal = FormPrincipal()) move(principal->geometry().center() - rect().center());
}

bool TJanelaImpressao::ComEndereco() const { return FChk && FChk->isChecked(); }

void TJanelaImpressao::Escolher(int opcao) {
    FEscolha = opcao;
    accept();
}

void TJanelaImpressao::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        FEscolha = eNenhuma;
        e->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

int EscolherImpressao(const QString& subtitulo, bool* endereco, QWidget* dono) {
    TJanelaImpressao* janela =
        endereco ? TJanelaImpressao::CriarCom(subtitulo, *endereco, dono) : TJanelaImpressao::CriarCom(subtitulo, dono);
    TVeu* veu = EscurecerFundo();
    janela->exec();
    ClarearFundo(veu);
    const int escolha = janela->FEscolha;
    if (endereco) *endereco = janela->ComEndereco();
    delete janela;
    return escolha;
}
