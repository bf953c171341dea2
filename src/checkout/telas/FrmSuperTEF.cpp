/*
 * Takes one payment from the choice of terminal to a final status, holding its caller until the
 * outcome has been on screen. ExecutarTransacao drives the sequence: Preparar resets the window,
 * EscolherPOS settles the device (through TfrmSelecaoPOS when there are several), the module
 * creates the payment, a loop polls it and Finalizar shows the result. Finalizar only starts the
 * animation; the timer then calls AoTique, which leaves the current scale in FAnim for
 * PintarDesfecho to draw. The close reaches this through TSuperTEFNaTela, which builds a new
 * window for each transaction and passes the other calls to the module.
 */
#include "checkout/telas/FrmSuperTEF.h"

#include "checkout/SuperTEF.h"
#include "core/data/Dados.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kArea = QStringLiteral("Fechamento");
const QString kFonteIcones = QStringLiteral("Segoe MDL2 Assets");
constexpr quint32 kAzul = 0x2C5AA0, kTexto = 0x212529, kBorda = 0xDEE5E6, kSucesso = 0x198754, kFalha = 0xDC3545;

// Colours are kept as 0xRRGGBB numbers so Clarear can compute on them; 0x2C5AA0 becomes red 44,
// green 90, blue 160.
QColor Cor(quint32 c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The colour lightened by `pct` percent toward white.
quint32 Clarear(quint32 c, int pct) {
    // Whole-number arithmetic that drops the fraction: 25 at 84 percent gives 25 + 230 * 84 / 100
    // = 218. The clamp on pct keeps each channel within 255, so none spills into its neighbour
    // when they are shifted together.
    auto canal = [pct](quint32 v) { return v + (255 - v) * static_cast<quint32>(qBound(0, pct, 100)) / 100; };
    return canal((c >> 16) & 0xFF) << 16 | canal((c >> 8) & 0xFF) << 8 | canal(c & 0xFF);
}

QString Reais(const Decimal& v) {
    return QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2);
}

// The returned text is more than a label: Preparar searches it for the payment form's name to
// choose the icon, so a changed wording here can change the icon there.
QString NomeForma(int codigo) {
    switch (codigo) {
    case 1: return QString::fromUtf8("Débito");
    case 2: return QString::fromUtf8("Crédito");
    case 3: return QStringLiteral("PIX");
    default: return QString::fromUtf8("Não Definido");
    }
}

// Sizes are in pixels, to fit a window of fixed pixel size. The style sheet sets colour and
// background only, which leaves the font to setFont; AoTique and Finalizar rely on this to change
// the two separately.
QLabel* Rotulo(QWidget* pai, const char* nome, int px, bool negrito, quint32 cor) {
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(negrito);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Cor(cor).name()));
    return l;
}

TPainelBS* Cartao(QWidget* pai, const char* nome) {
    auto* c = new TPainelBS(pai);
    c->setObjectName(QLatin1String(nome));
    c->ComoCartao(0xF4F6F9);
    c->SetCorBorda(kBorda);
    return c;
}
}  // namespace

// Builds the widgets once and leaves them without a payment; Preparar fills them in. The module is
// held by reference, so it must outlive the window.
TfrmSuperTEF::TfrmSuperTEF(TDMSuperTEF& modulo, QWidget* dono) : QWidget(dono, Qt::Window | Qt::FramelessWindowHint), m_modulo(modulo) {
    setObjectName(QStringLiteral("frmSuperTEF"));
    setWindowTitle(QStringLiteral("Pagamento TEF"));
    setWindowModality(Qt::ApplicationModal);  // nothing else is pressed while the POS decides
    setFixedSize(766, 539);
    // The selector names the window itself, so the background does not pass down to the cards. A
    // QWidget subclass that does no painting of its own needs WA_StyledBackground for the rule to
    // take effect.
    setStyleSheet(QStringLiteral("#frmSuperTEF { background: #F4F6F9; }"));
    setAttribute(Qt::WA_StyledBackground);
    m_temFonteIcones = QFontDatabase::families().contains(kFonteIcones);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    pnlNavbar = new TPainelBS(this);
    pnlNavbar->setObjectName(QStringLiteral("pnlNavbar"));
    pnlNavbar->SetCorFundo(kAzul);
    pnlNavbar->setFixedHeight(64);
    auto* barra = new QHBoxLayout(pnlNavbar);
    barra->setContentsMargins(16, 0, 16, 0);
    rotGlifoForma = Rotulo(pnlNavbar, "rotGlifoForma", 28, false, 0xFFFFFF);
    // QFont takes points here, so the 28-pixel text font gives way to a 20-point icon font. Where
    // that font is not installed, Preparar leaves the label empty instead of showing a stray
    // character.
    if (m_temFonteIcones) rotGlifoForma->setFont(QFont(kFonteIcones, 20));
    rotTituloTela = Rotulo(pnlNavbar, "rotTituloTela", 22, true, 0xFFFFFF);
    rotTituloTela->setText(QStringLiteral("PAGAMENTO TEF"));
    pnlPilulaForma = new TPainelBS(pnlNavbar);
    pnlPilulaForma->setObjectName(QStringLiteral("pnlPilulaForma"));
    pnlPilulaForma->SetCorFundo(0xFFFFFF);
    pnlPilulaForma->SetRaio(16);
    pnlPilulaForma->setFixedHeight(32);
    rotFormaPagto = Rotulo(pnlPilulaForma, "rotFormaPagto", 15, true, kAzul);
    rotFormaPagto->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(pnlPilulaForma))->addWidget(rotFormaPagto);
    pnlPilulaForma->layout()->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(rotGlifoForma);
    barra->addWidget(rotTituloTela, 1);
    barra->addWidget(pnlPilulaForma);
    caixa->addWidget(pnlNavbar);

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("pnlCorpo"));
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(16, 16, 16, 8);
    pnlCartaoValor = Cartao(corpo, "pnlCartaoValor");
    auto* cv = new QVBoxLayout(pnlCartaoValor);
    rotValorTitulo = Rotulo(pnlCartaoValor, "rotValorTitulo", 14, true, kTexto);
    rotValor = Rotulo(pnlCartaoValor, "rotValor", 58, true, kTexto);
    rotValorTitulo->setAlignment(Qt::AlignCenter);
    rotValor->setAlignment(Qt::AlignCenter);
    cv->addWidget(rotValorTitulo);
    cv->addWidget(rotValor);
    grade->addWidget(pnlCartaoValor, 0, 0, 1, 2);
    pnlCartaoOperador = Cartao(corpo, "pnlCartaoOperador");
    pnlCartaoCliente = Cartao(corpo, "pnlCartaoCliente");
    rotMsgOperador = Rotulo(pnlCartaoOperador, "rotMsgOperador", 26, true, kTexto);
    rotMsgCliente = Rotulo(pnlCartaoCliente, "rotMsgCliente", 26, true, kTexto);
    // Both cards get the same layout: a small title on top, and the message below taking all the
    // remaining height.
    for (auto [c, r, t] : {std::tuple{pnlCartaoOperador, rotMsgOperador, "OPERADOR"}, std::tuple{pnlCartaoCliente, rotMsgCliente, "CLIENTE"}}) {
        auto* l = new QVBoxLayout(c);
        auto* titulo = Rotulo(c, "", 13, true, 0x6C757D);
        titulo->setText(QLatin1String(t));
        r->setWordWrap(true);
        r->setAlignment(Qt::AlignCenter);
        l->addWidget(titulo);
        l->addWidget(r, 1);
    }
    grade->addWidget(pnlCartaoOperador, 1, 0);
    grade->addWidget(pnlCartaoCliente, 1, 1);
    pnlCartaoDesfecho = Cartao(corpo, "pnlCartaoDesfecho");
    rotMsgDesfecho = Rotulo(pnlCartaoDesfecho, "rotMsgDesfecho", 36, true, kTexto);
    rotMsgDesfecho->setWordWrap(true);
    rotMsgDesfecho->setAlignment(Qt::AlignCenter);
    auto* cd = new QVBoxLayout(pnlCartaoDesfecho);
    // Keeps the text below the circle PintarDesfecho draws: centred at 82 with a resting halo
    // radius of 52 + 15, it reaches down to 149.
    cd->addSpacing(150);
    cd->addWidget(rotMsgDesfecho, 1);
    // Occupies the same grid cells as the operator and customer cards. Preparar and Finalizar must
    // therefore hide one side whenever they show the other, or the cards overlap.
    grade->addWidget(pnlCartaoDesfecho, 1, 0, 1, 2);
    pnlCartaoDesfecho->hide();
    connect(pnlCartaoDesfecho, &TPainelBS::OnPintar, this, [this](TPainelBS*, QPainter& p) { PintarDesfecho(p); });
    grade->setRowStretch(1, 1);
    caixa->addWidget(corpo, 1);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setRange(0, 100);
    pbProgresso->setTextVisible(false);
    pbProgresso->setFixedHeight(10);
    caixa->addWidget(pbProgresso);
    tmrDesfecho = new QTimer(this);
    // Runs only during the outcome animation: Finalizar starts it and AoTique stops it, after
    // about 22 ticks for the 340 ms of FDuracaoMs.
    tmrDesfecho->setInterval(15);
    connect(tmrDesfecho, &QTimer::timeout, this, [this] { AoTique(); });
    InstalarFocoSublinhado(this);
}

// Undoes everything Finalizar changes that would show in a new payment: the timer, the visible
// cards, the border colours, the title over the amount and the progress bar. A change added to
// Finalizar needs its reset here.
void TfrmSuperTEF::Preparar(const Decimal& valor, const QString& forma) {
    rotValor->setText(Reais(valor));
    QString glifo;
    // PIX is matched in exact capitals, the card forms in any case. A form that matches none, such
    // as "Não Definido", gets the last glyph.
    if (forma.contains(QLatin1String("PIX"))) glifo = QChar(0xED14);
    else if (forma.contains(QString::fromUtf8("Crédito"), Qt::CaseInsensitive) || forma.contains(QString::fromUtf8("Débito"), Qt::CaseInsensitive))
        glifo = QChar(0xE8C7);
    else glifo = QChar(0xE719);
    rotGlifoForma->setText(m_temFonteIcones ? glifo : QString());
    rotGlifoForma->setProperty("glifo", glifo);
    rotFormaPagto->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(forma));
    // 20 pixels of room on each side of the text, but never narrower than 110: a text of 60 gives
    // 110, one of 90 gives 130.
    pnlPilulaForma->setFixedWidth(qMax(110, QFontMetrics(rotFormaPagto->font()).horizontalAdvance(rotFormaPagto->text()) + 40));
    // Stopped before the borders are reset, since a late tick would paint the previous outcome's
    // colour over them.
    tmrDesfecho->stop();
    FAnim = 0;
    pnlCartaoDesfecho->hide();
    pnlCartaoOperador->show();
    pnlCartaoCliente->show();
    pnlCartaoValor->SetCorBorda(kBorda);
    pnlCartaoDesfecho->SetCorBorda(kBorda);
    rotValorTitulo->setText(QStringLiteral("VALOR A PAGAR"));
    rotMsgOperador->setText(QString::fromUtf8("Aguardando Cartão..."));
    rotMsgCliente->setText(QString::fromUtf8("INSIRA OU APROXIME SEU CARTÃO"));
    pbProgresso->setProperty("erro", false);
    pbProgresso->setValue(0);
    pnlCartaoValor->update();
}

// A negative progress leaves the bar where it is.
void TfrmSuperTEF::AtualizarStatus(const QString& operador, const QString& cliente, int progresso) {
    rotMsgOperador->setText(operador);
    rotMsgCliente->setText(cliente);
    if (pnlCartaoDesfecho->isVisible()) rotMsgDesfecho->setText(cliente);
    // QProgressBar ignores a value outside its range, so the clamp is what lets a step from 98 to
    // 103 still fill the bar.
    if (progresso >= 0) pbProgresso->setValue(qBound(0, progresso, 100));
    // Paints at once instead of queuing: ExecutarTransacao goes straight on to calls that hold the
    // thread, and the text would otherwise appear too late.
    repaint();
}

// Shows the outcome and returns without waiting. The caller has to follow it with Esperar, or the
// window may go away before anyone reads the message.
void TfrmSuperTEF::Finalizar(bool sucesso, const QString& mensagem) {
    FCorDesfecho = sucesso ? kSucesso : kFalha;
    FGlifoDesfecho = QChar(sucesso ? 0xE930 : 0xE711);
    rotMsgOperador->setText(mensagem);
    rotMsgCliente->setText(mensagem);
    rotMsgDesfecho->setText(mensagem);
    rotValorTitulo->setText(sucesso ? QStringLiteral("VALOR PAGO") : QStringLiteral("VALOR A PAGAR"));
    QFont f = rotMsgDesfecho->font();
    // The label sits in a card that is still hidden and may not have been laid out, so its size is
    // taken as at least 600 by 120.
    const int altura = qMax(rotMsgDesfecho->height(), 120);
    // Tries 36, 34 and so on down to 18 pixels and stops at the first size whose wrapped text,
    // plus half a line to spare, fits the height. At 18 it stops whether the text fits or not.
    for (int px = 36; px >= 18; px -= 2) {
        f.setPixelSize(px);
        const QFontMetrics m(f);
        const QRect r = m.boundingRect(QRect(0, 0, qMax(rotMsgDesfecho->width(), 600), 10000), Qt::TextWordWrap, mensagem);
        if (r.height() + m.height() / 2 <= altura || px == 18) break;
    }
    rotMsgDesfecho->setFont(f);
    pnlCartaoOperador->hide();
    pnlCartaoCliente->hide();
    pnlCartaoDesfecho->show();
    pnlCartaoDesfecho->raise();
    pbProgresso->setProperty("erro", !sucesso);
    pbProgresso->setValue(100);
    FAnim = 0;
    FAnimInicio = Relogio::Ticks();
    tmrDesfecho->start();
    // The first frame is computed now, so the card does not keep the earlier colours until the
    // timer first fires.
    AoTique();
}

// Progress comes from the clock and not from a count of ticks, so late or lost ticks shorten the
// number of frames but not the duration. The last tick sets t to exactly 1, which leaves the full
// size and the plain colour.
void TfrmSuperTEF::AoTique() {
    double t = static_cast<double>(Relogio::Ticks() - FAnimInicio) / FDuracaoMs;
    if (t >= 1) {
        t = 1;
        tmrDesfecho->stop();
    }
    const double u = t - 1;
    // A curve that overshoots: 0 at the start, 1.025 halfway, a peak near 1.05 at about 64 percent
    // of the time, then back to exactly 1. The circle seems to pop out and settle.
    FAnim = 1 + 2.2 * u * u * u + 1.2 * u * u;
    // The lightening fades faster at first: 88 percent at the start, 22 halfway, 0 at the end.
    const int h = static_cast<int>(std::lround((1 - t) * (1 - t) * 88));
    const quint32 cor = Clarear(FCorDesfecho, h);
    rotMsgDesfecho->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Cor(cor).name()));
    pnlCartaoDesfecho->SetCorBorda(cor);
    pnlCartaoValor->SetCorBorda(cor);
    pnlCartaoDesfecho->update();
    pnlCartaoValor->update();
}

// Draws over the outcome card each time it repaints, reading only what AoTique and Finalizar
// stored; it changes no state, so a repaint at any moment is harmless.
void TfrmSuperTEF::PintarDesfecho(QPainter& p) {
    // At the first frame the scale is about 0, and nothing is drawn until the circle has a radius
    // of at least 2.
    if (FAnim <= 0.02) return;
    const int r = static_cast<int>(std::lround(FAnim * 52));
    if (r < 2) return;
    const QPoint centro(pnlCartaoDesfecho->width() / 2, 82);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The pale halo goes first because the solid circle is painted over its middle.
    p.setBrush(Cor(Clarear(FCorDesfecho, 84)));
    p.drawEllipse(centro, r + 15, r + 15);
    p.setBrush(Cor(FCorDesfecho));
    p.drawEllipse(centro, r, r);
    // Without the icon font the circle alone, by its colour, tells success from failure.
    if (FGlifoDesfecho.isEmpty() || !m_temFonteIcones) return;
    QFont f(kFonteIcones);
    f.setPixelSize(qMax(1, static_cast<int>(std::lround(FAnim * 59.8))));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(centro.x() - r, centro.y() - r, 2 * r, 2 * r), Qt::AlignCenter | Qt::TextDontClip, FGlifoDesfecho);
}

void TfrmSuperTEF::Esperar(int ms) { Desktop().Esperar(ms); }

// Used only for the progress text. Other codes, the one for a payment not found included, fall to
// the default; ExecutarTransacao words that outcome itself.
QString TfrmSuperTEF::NomeStatus(int status) const {
    switch (status) {
    case 1: return QStringLiteral("Solicitado");
    case 4: return QStringLiteral("Pago");
    case 5: return QStringLiteral("Cancelado ou com Erro");
    default: return QStringLiteral("Status Desconhecido");
    }
}

// The terminal: the only one unasked, otherwise the operator's choice. 0 when
// chosen, else the status that ends the transaction.
int TfrmSuperTEF::EscolherPOS(const TTransacaoSuperTEF& t, const QString& forma, TPosDispositivo& pos) {
    if (t.Cliente.POS.isEmpty()) {
        Finalizar(false, QString::fromUtf8("NENHUM POS DISPONÍVEL"));
        Esperar(3000);
        return StatusSuperTEF::Cancelado;
    }
    if (t.Cliente.POS.size() == 1) {
        pos = t.Cliente.POS.first();
        return 0;
    }
    // This window is application-modal and would stay on screen beside the picker, so it steps
    // aside until the choice is made.
    hide();
    const bool escolheu = TfrmSelecaoPOS::Execute(t.Cliente, t.LinhaCliente, t.Valor, forma, pos);
    show();
    if (escolheu) return 0;
    Finalizar(false, QString::fromUtf8("OPERAÇÃO CANCELADA"));
    Esperar(2000);
    return StatusSuperTEF::Cancelado;
}

// Returns with id at -1 when no terminal was settled or the service created nothing. From AoCriar
// on, id holds the created payment whatever the final status, so the caller can still refer to it
// after a refusal or a timeout.
int TfrmSuperTEF::ExecutarTransacao(const TTransacaoSuperTEF& t, int& id) {
    id = -1;
    show();
    repaint();
    QCoreApplication::processEvents();
    const QString forma = NomeForma(t.Codigo);
    Preparar(t.Valor, forma);
    TPosDispositivo pos;
    // Any non-zero result has already been shown to the operator, so it is returned as it is.
    if (const int fim = EscolherPOS(t, forma, pos)) return fim;
    AtualizarStatus(QString::fromUtf8("Enviando solicitação..."), QStringLiteral("AGUARDE UM MOMENTO"), 10);
    // Called only once a terminal is settled, so giving up in the picker never triggers it. Both
    // callbacks are optional.
    if (t.AntesDeCriar) t.AntesDeCriar();
    id = m_modulo.AddPagamento_RetornaID(pos.Id, t.Codigo, t.TipoParcela, t.Parcelas, t.Valor, t.Pedido, t.Descricao, true);
    if (id == -1) {
        LogErro(kArea, QStringLiteral("SuperTEF nao criou o pagamento"),
                QString::asprintf("valor %.2f | POS ", t.Valor.ParaDouble()) + pos.Nome);
        Finalizar(false, QStringLiteral("ERRO AO CRIAR PAGAMENTO"));
        Esperar(3000);
        return StatusSuperTEF::Cancelado;
    }
    // The id goes with the line before any polling: whatever happens next,
    // the next conclusion asks the service about this payment first.
    if (t.AoCriar) t.AoCriar(id);
    AtualizarStatus(QStringLiteral("Pagamento enviado (ID: %1)").arg(id), QStringLiteral("VERIFICANDO STATUS..."), 20);
    LogPasso(kArea, QStringLiteral("SuperTEF aguardando o POS"),
             QStringLiteral("pagamento %1 | POS %2 | valor %3 | teto %4s").arg(id).arg(pos.Nome).arg(t.Valor.ParaDouble(), 0, 'f', 2).arg(t.TetoSegundos));
    const qint64 inicio = Relogio::Ticks();
    QString desfecho = QStringLiteral("PAGAMENTO NAO FINALIZADO");
    int consultas = 0, status = StatusSuperTEF::Solicitado;
    while (status == StatusSuperTEF::Solicitado) {
        QCoreApplication::processEvents();
        // Whole seconds are compared, so a limit of 120 ends the wait when 121 seconds have
        // passed. The check runs between queries, and a query or pause under way is allowed to
        // finish first.
        if ((Relogio::Ticks() - inicio) / 1000 > t.TetoSegundos) {
            const bool aceito = m_modulo.CancelarPagamentoSolicitado(id);
            LogAviso(kArea, QStringLiteral("SuperTEF tempo esgotado"),
                     QStringLiteral("pagamento %1 | %2 consultas | cancelamento no servidor: %3")
                         .arg(id)
                         .arg(consultas)
                         .arg(aceito ? QStringLiteral("aceito") : QStringLiteral("recusado")));
            status = StatusSuperTEF::Cancelado;
            desfecho = QStringLiteral("TEMPO ESGOTADO");
            break;
        }
        // A query that failed also comes back as Solicitado, so a passing network fault just leads
        // to another round.
        status = m_modulo.GetPaymentStatus(id);
        ++consultas;
        // Starts from 20 and gains 5 per query, so the bar is full after 16 queries and then stays
        // there; it shows activity, not the time left.
        AtualizarStatus(QStringLiteral("Consultando..."), QStringLiteral("Status: ") + NomeStatus(status), pbProgresso->value() + 5);
        // Pauses only while undecided, so a decision is shown without a further 4 seconds.
        if (status == StatusSuperTEF::Solicitado) Esperar(4000);
    }
    // A timeout and a refusal share the status Cancelado; only the text already set in the loop
    // tells them apart, which is why it is compared here.
    if (status == StatusSuperTEF::Pago) desfecho = QStringLiteral("PAGAMENTO APROVADO");
    else if (status == StatusSuperTEF::Cancelado && desfecho != QLatin1String("TEMPO ESGOTADO"))
        desfecho = QStringLiteral("PAGAMENTO CANCELADO OU RECUSADO");
    else if (status == StatusSuperTEF::NaoEncontrado) desfecho = QStringLiteral("PAGAMENTO NAO ENCONTRADO");
    else if (status != StatusSuperTEF::Cancelado) desfecho = QStringLiteral("STATUS DESCONHECIDO");
    LogInfo(kArea, QStringLiteral("SuperTEF desfecho"),
            QStringLiteral("pagamento %1 | %2 | %3 consultas | %4 ms").arg(id).arg(desfecho).arg(consultas).arg(Relogio::Ticks() - inicio));
    Finalizar(status == StatusSuperTEF::Pago, desfecho);
    Esperar(3000);
    return status;
}

// Starts with nothing chosen and Confirmar disabled. Execute fills in the sale and the terminals
// afterwards.
TfrmSelecaoPOS::TfrmSelecaoPOS(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmSelecaoPOS"));
    setWindowTitle(QStringLiteral("Selecione o Terminal (POS)"));
    resize(862, 465);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Selecione o Terminal (POS)"),
                                    QString::fromUtf8("Escolha o terminal de cartão e confirme. Duplo clique na linha também confirma.")));
    auto* info = new TPainelBS(this);
    info->setObjectName(QStringLiteral("pnInfo"));
    auto* campos = new QFormLayout(info);
    campos->setContentsMargins(24, 12, 24, 12);
    lblCliente = new QLabel(info);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->setAlignment(Qt::AlignCenter);
    QFont negrito = lblCliente->font();
    negrito.setBold(true);
    lblCliente->setFont(negrito);
    LblClienteVenda = new QLabel(info);
    LblClienteVenda->setObjectName(QStringLiteral("LblClienteVenda"));
    lblValor = new QLabel(info);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    lblTipo = new QLabel(info);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    campos->addRow(lblCliente);
    campos->addRow(QStringLiteral("Cliente:"), LblClienteVenda);
    campos->addRow(QStringLiteral("Valor:"), lblValor);
    campos->addRow(QStringLiteral("Tipo Pagamento:"), lblTipo);
    caixa->addWidget(info);
    lvPOS = new QListWidget(this);
    lvPOS->setObjectName(QStringLiteral("lvPOS"));
    lvPOS->setIconSize(QSize(64, 64));
    lvPOS->setSelectionBehavior(QAbstractItemView::SelectRows);
    caixa->addWidget(lvPOS, 1);
    auto* rodape = CriarRodape(this);
    rodape->setObjectName(QStringLiteral("pnRodape"));
    rodape->setFixedHeight(64);
    btnConfirmar = CriarBotao(rodape, QStringLiteral("Confirmar"), QStringLiteral("Usa o terminal escolhido"), [this] { Confirmar(); },
                              tmCheio, ebSucesso);
    btnCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("Cancelar"), QStringLiteral("Não cobra"), [this] { reject(); }, fnSair);
    // With the button hidden the dialog can still be left with Esc, which QDialog treats as a
    // rejection; Execute then returns false.
    btnCancelar->hide();
    btnConfirmar->setEnabled(false);
    caixa->addWidget(rodape);
    // The row number is used directly as an index into FListaPOS, so the rows must stay in that
    // list's order; sorting the view would select another terminal. Losing the current row gives
    // -1, which clears the choice and disables the button again.
    connect(lvPOS, &QListWidget::currentRowChanged, this, [this](int i) {
        FIndiceSelecionado = i >= 0 && i < FListaPOS.size() ? i : -1;
        btnConfirmar->setEnabled(FIndiceSelecionado >= 0);
        FPosSelecionado = FIndiceSelecionado >= 0 ? FListaPOS.at(i) : TPosDispositivo{};
    });
    connect(lvPOS, &QListWidget::itemDoubleClicked, this, [this] { Confirmar(); });
    InstalarFocoSublinhado(this);
}

// The button and the double click both end here, so the dialog cannot be accepted without a chosen
// terminal.
void TfrmSelecaoPOS::Confirmar() {
    if (FIndiceSelecionado < 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Por favor, selecione um terminal (POS)."));
        return;
    }
    accept();
}

bool TfrmSelecaoPOS::Execute(const TClienteTEF& cliente, const QString& linhaCliente, const Decimal& valor, const QString& tipo,
                             TPosDispositivo& escolhido) {
    TfrmSelecaoPOS j(QApplication::activeWindow());
    // Copied before any row exists, so the row handler never meets a row that the list does not
    // have yet.
    j.FListaPOS = cliente.POS;
    j.LblClienteVenda->setText(linhaCliente);
    j.lblCliente->setText(QStringLiteral("[ ") + cliente.NomeEmpresa + QStringLiteral(" ]"));
    j.lblValor->setText(Reais(valor));
    j.lblTipo->setText(tipo);
    const QIcon icone = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    for (const TPosDispositivo& p : cliente.POS) {
        auto* item = new QListWidgetItem(p.Nome, j.lvPOS);
        // The icon marks terminals whose Status is 1; the others are listed without it and can
        // still be chosen.
        if (p.Status == 1) item->setIcon(icone);
    }
    // Through the view, not the row: a list with no current index set this way
    // makes its first row current when it takes the focus, and the cashier
    // would confirm a terminal nobody chose.
    j.lvPOS->setCurrentIndex(QModelIndex());
    const bool ok = j.exec() == QDialog::Accepted;
    // On a rejection the output is cleared, so a terminal highlighted before leaving does not
    // reach the caller.
    escolhido = ok ? j.FPosSelecionado : TPosDispositivo{};
    return ok;
}

namespace {
// The card service's charges at the close, through the payment window.
class TSuperTEFNaTela : public ISuperTEFNoFechamento {
public:
    QString MotivoFalhaConfig(TDados& d) override { return DMSuperTEF(d).MotivoFalhaConfig(); }
    // Whatever the module does not fill keeps its default. An empty terminal list is not reported
    // here; EscolherPOS meets it later and ends the transaction.
    TClienteTEF LoadClientTEF(TDados& d) override {
        TClienteTEF c;
        DMSuperTEF(d).LoadClientTEF(c);
        return c;
    }
    // The window lives only for this call, which is why ExecutarTransacao waits after showing an
    // outcome.
    int ExecutarTransacao(TDados& d, const TTransacaoSuperTEF& t, int& id) override {
        TfrmSuperTEF janela(DMSuperTEF(d));
        return janela.ExecutarTransacao(t, id);
    }
    // An exception becomes false, with the payment, sale and line in the log so the charge can be
    // matched by hand.
    bool SalvarDadosTEF(TDados& d, int id, int venda, int linha) override {
        try {
            return DMSuperTEF(d).SalvarDadosTEF(id, venda, linha);
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("SuperTEF nao salvou o pagamento"),
                    QStringLiteral("pagamento %1 | venda %2 | linha %3 | %4").arg(id).arg(venda).arg(linha).arg(MensagemDaExcecao(e)));
            return false;
        }
    }
    int ConsultarStatus(TDados& d, int id) override {
        TDMSuperTEF& m = DMSuperTEF(d);
        // The query must come first, because UltimaFalhaConsulta is read as the result of this
        // very call.
        const int status = m.GetPaymentStatus(id);
        // A query that failed reads as "requested": it is no answer here.
        return status == StatusSuperTEF::Solicitado && !m.UltimaFalhaConsulta().isEmpty() ? StatusSuperTEF::SemResposta : status;
    }
    int PagamentoDoPedido(TDados& d, const QString& pedido, const Decimal& valor, int& status, const QSet<int>& jaUsados) override {
        return DMSuperTEF(d).PagamentoDoPedido(pedido, valor, status, jaUsados);
    }
    // An exception counts as "not cancelled", the same answer as a refusal.
    bool CancelarPagamentoSolicitado(TDados& d, int id) override {
        try {
            return DMSuperTEF(d).CancelarPagamentoSolicitado(id);
        } catch (const std::exception&) {
            return false;
        }
    }
};
}  // namespace

// The adapter holds no data of its own and receives the TDados with each call, so one shared
// instance serves every close.
void InstalarSuperTEFNoFechamento() { DefinirSuperTEFNoFechamento(std::make_shared<TSuperTEFNaTela>()); }
