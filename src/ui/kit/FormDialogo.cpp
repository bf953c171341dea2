/*
 * Builds and runs the program's frameless message and entry dialogs from a TPedidoDialogo. The
 * constructor stacks the parts from top to bottom, each Montar method taking a y and returning the
 * next free one, and only then fixes the height and places the buttons. Keys of all the controls
 * pass through one event filter to TratarTecla, and answers meet in Responder, which may refuse
 * them. ApresentarNaJanela wraps this with the veil and returns the button index and the typed
 * text. Frames, header and footer are painted by the dialog, so the coordinates in paintEvent must
 * match those used when building.
 */
#include "ui/kit/FormDialogo.h"
#include "ui/kit/Aplicacao.h"

#include "ui/kit/Botao.h"
#include "ui/kit/Veu.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

TAparenciaDoTipo AparenciaDoTipo(TTipoDialogo tipo) {
    switch (tipo) {
    case TTipoDialogo::tdAviso: return {0xB98900, 0xFFF3CD, QString(QChar(0xE7BA)), QStringLiteral("!"), ebPrimario};
    case TTipoDialogo::tdPergunta:
        return {0x0D6EFD, 0xCFE2FF, QString(QChar(0xE9CE)), QStringLiteral("?"), ebPrimario};
    case TTipoDialogo::tdErro: return {0xDC3545, 0xF8D7DA, QString(QChar(0xEA39)), QStringLiteral("X"), ebPerigo};
    case TTipoDialogo::tdSucesso: return {0x198754, 0xD1E7DD, QString(QChar(0xE930)), QStringLiteral("v"), ebSucesso};
    // Leaves the switch for the last return, which also serves a value outside the listed ones.
    case TTipoDialogo::tdInfo: break;
    }
    return {0x0B7CA8, 0xCFF4FC, QString(QChar(0xE946)), QStringLiteral("i"), ebPrimario};
}

namespace MedidasDialogo {
int Largura(bool temDetalhes, int larguraMaiorLinha) {
    // The 76 is the 48 of side margins plus the 28 that MontarCorpo sets aside inside the box. Up
    // to the maximum width, the longest line therefore fits without a horizontal bar.
    return temDetalhes ? std::clamp(larguraMaiorLinha + 76, LarguraPadrao, LarguraMaxima) : LarguraPadrao;
}

int AlturaDosDetalhes(int alturaDaLinha, int linhas, bool barraHorizontal) {
    // The 10 is the inset of the text box in its frame and the 18 makes room for the horizontal
    // bar. Five lines of height 15 give 95; thirty would give 520 and stop at 360, where the box
    // scrolls.
    return std::clamp((alturaDaLinha + 2) * linhas + 10 + (barraHorizontal ? 18 : 0), 90, 360);
}

// A caption 50 wide still gets 118, and one 100 wide gets 140.
int VagaDoBotao(int larguraDaLegenda) { return std::max(larguraDaLegenda + 40, 118); }

QString Legenda(const QString& titulo) {
    // A title that is a path or a program name is cut down to the bare file name:
    // C:\\Apps\\Loja.exe becomes Loja. A dot in first place does not count as the start of an
    // extension.
    if (titulo.contains('\\') || titulo.toLower().endsWith(QLatin1String(".exe"))) {
        QString nome = titulo.section('\\', -1).section('/', -1);
        const int ponto = nome.lastIndexOf('.');
        return ponto > 0 ? nome.left(ponto) : nome;
    }
    return titulo;
}
}

namespace {
// Dialog texts are sized in points.
QFont Fonte(double pontos, bool negrito = false, bool italico = false) {
    QFont f = FonteDoTextoEmPontos(pontos, negrito);
    f.setItalic(italico);
    return f;
}

// Labels take their colours from WindowText and Window, edit boxes from Text and Base; setting
// both pairs lets one function serve either kind. With clNenhuma the background stays as it was.
void Colorir(QWidget* w, TCor texto, TCor fundo = clNenhuma) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QCor(texto));
    p.setColor(QPalette::Text, QCor(texto));
    if (fundo != clNenhuma) {
        p.setColor(QPalette::Base, QCor(fundo));
        p.setColor(QPalette::Window, QCor(fundo));
    }
    w->setPalette(p);
}

QLabel* Rotulo(QWidget* pai, const QString& texto, const QFont& f, TCor cor, bool quebra) {
    auto* l = new QLabel(texto, pai);
    l->setFont(f);
    l->setWordWrap(quebra);
    // Keeps messages that contain < or & from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Colorir(l, cor);
    return l;
}

int AlturaQuebrada(const QFont& f, const QString& t, int largura) {
    // The height of 100000 is just room enough for the wrapped text; only the width limits it.
    return QFontMetrics(f).boundingRect(QRect(0, 0, largura, 100000), Qt::TextWordWrap, t).height();
}

const TCor CorDoInvalido = 0xDC3545;
}

TFormDialogo::TFormDialogo(const TPedidoDialogo& pedido, QWidget* dono)
    : QDialog(dono, Qt::Dialog | Qt::FramelessWindowHint), m_pedido(pedido), m_tipo(pedido.tipo) {
    setWindowTitle(MedidasDialogo::Legenda(TituloDaAplicacao()));
    setFont(Fonte(9));
    Colorir(this, Neutro::TextoEscuro, clBranco);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    m_glifo = GlifoOuAlternativa(AparenciaDoTipo(m_tipo).glifo, AparenciaDoTipo(m_tipo).alternativa);
    if (pedido.forma == TPedidoDialogo::Forma::Valor) m_glifo = GlifoOuAlternativa(QString(QChar(0xE8EF)), "?");

    int largura = MedidasDialogo::LarguraPadrao;
    // Details are shown only by the standard form, so only there can they widen the dialog.
    if (pedido.forma == TPedidoDialogo::Forma::Padrao && !pedido.detalhes.isEmpty()) {
        const QFontMetrics fm(QFont(FamiliaMonoespacada(), 9));
        int maior = 0;
        for (const QString& l : pedido.detalhes) maior = std::max(maior, fm.horizontalAdvance(l));
        largura = MedidasDialogo::Largura(true, maior);
    }
    resize(largura, 200);
    // The width is fixed before anything is built, because the Montar methods place their controls
    // by width().
    setFixedWidth(largura);
    MontarCabecalho();
    int y = pedido.forma == TPedidoDialogo::Forma::Padrao ? MontarCorpo(92) : MontarEntrada(92);
    y = MontarNota(y);
    // The painted footer is 72 high and y already includes a gap of 14 after the last part, so 64
    // leaves 6 pixels between that part and the footer.
    const int altura = y + 64;
    setFixedHeight(altura);
    MontarBotoes(altura);
    // m_tagPadrao is the answer Enter gives when no answer button has the focus, and -1 means
    // none. A text form with a validator gets its value from Validar just below.
    if (m_pedido.forma == TPedidoDialogo::Forma::Padrao)
        m_tagPadrao = pedido.padrao >= 0 && pedido.padrao < pedido.botoes.size() ? pedido.padrao : -1;
    else if (m_pedido.forma == TPedidoDialogo::Forma::Valor || !m_pedido.validar)
        m_tagPadrao = 1;
    // Has to follow MontarBotoes, which sets the m_botaoOk that Validar enables or disables.
    if (m_pedido.validar) Validar();
    installEventFilter(this);
    // Only controls that exist by now are covered, so this stays after all the building steps.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QString TFormDialogo::TextoDoCampo() const { return m_campo ? m_campo->text() : QString(); }

int TFormDialogo::MontarCabecalho() {
    const int w = width();
    auto* titulo = Rotulo(this, QString(), Fonte(12, true), Neutro::TextoEscuro, false);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setGeometry(86, 4, w - 144, 68);
    titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Cut to the label's own width, so a long title does not run under the close button.
    titulo->setText(QFontMetrics(titulo->font()).elidedText(m_pedido.titulo, Qt::ElideRight, w - 144));
    auto* fechar = new TBotaoIcone(this);
    fechar->setObjectName(QStringLiteral("fechar"));
    fechar->setGeometry(w - 54, 23, 30, 30);
    fechar->setToolTip(QStringLiteral("Fechar (Esc)"));
    fechar->SetCorFundo(clBranco);
    // Closing by the icon gives the same answer as Esc, -1.
    connect(fechar, &TBotaoIcone::clicked, this, [this] { Responder(-1); });
    return 72;
}

int TFormDialogo::MontarCorpo(int y) {
    const int corpo = width() - 48;
    const QFont fMsg = Fonte(10);
    const int alturaMsg = AlturaQuebrada(fMsg, m_pedido.mensagem, corpo) + 6;
    // A message that is too tall goes into a scrolling box of fixed height, so that the dialog
    // cannot outgrow the screen because of it; a shorter one is a plain label.
    if (alturaMsg > MedidasDialogo::AlturaMaximaDaMensagem) {
        auto* caixa = new QPlainTextEdit(m_pedido.mensagem, this);
        caixa->setReadOnly(true);
        caixa->setFrameShape(QFrame::NoFrame);
        caixa->setFont(fMsg);
        caixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Colorir(caixa, Neutro::TextoEscuro, clBranco);
        caixa->setGeometry(24, y, corpo, MedidasDialogo::AlturaMaximaDaMensagem);
        caixa->moveCursor(QTextCursor::Start);
        m_caixaMensagem = caixa;
        y += MedidasDialogo::AlturaMaximaDaMensagem + 14;
    } else {
        auto* msg = Rotulo(this, m_pedido.mensagem, fMsg, Neutro::TextoEscuro, true);
        msg->setObjectName(QStringLiteral("mensagem"));
        msg->setGeometry(24, y, corpo, alturaMsg);
        m_caixaMensagem = msg;
        y += alturaMsg + 14;
    }
    if (!m_pedido.detalhes.isEmpty()) {
        const QFont fMono(FamiliaMonoespacada(), 9);
        const QFontMetrics fm(fMono);
        int maior = 0;
        for (const QString& l : m_pedido.detalhes) maior = std::max(maior, fm.horizontalAdvance(l));
        // Decides the bar before the height is computed, since the bar takes its room from the
        // lines.
        const bool barraH = maior > corpo - 28;
        const int quadro = MedidasDialogo::AlturaDosDetalhes(fm.height(), m_pedido.detalhes.size(), barraH);
        auto* caixa = new QPlainTextEdit(m_pedido.detalhes.join('\n'), this);
        caixa->setObjectName(QStringLiteral("detalhes"));
        caixa->setReadOnly(true);
        caixa->setFrameShape(QFrame::NoFrame);
        caixa->setFont(fMono);
        caixa->setLineWrapMode(QPlainTextEdit::NoWrap);
        caixa->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        caixa->setHorizontalScrollBarPolicy(barraH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        Colorir(caixa, Neutro::TextoEscuro, Neutro::Rodape);
        caixa->setGeometry(30, y + 5, corpo - 12, quadro - 10);
        m_caixaDetalhes = caixa;
        // Kept for paintEvent, which draws the rounded frame around the box; the box itself is
        // frameless and lies 5 pixels inside in height.
        m_topoDetalhe = y;
        m_altDetalhe = quadro;
        y += quadro + 14;
    }
    return y;
}

// Builds the optional guide line, the question and the field. The value form adds a unit and a
// place for errors; the text form adds either the validator's message or a length notice, both
// through m_estado.
int TFormDialogo::MontarEntrada(int y) {
    const bool valor = m_pedido.forma == TPedidoDialogo::Forma::Valor;
    if (!m_pedido.linhaGuia.trimmed().isEmpty()) {
        const QFont f = Fonte(10, true);
        const int h = AlturaQuebrada(f, m_pedido.linhaGuia, 572) + 4;
        auto* guia = Rotulo(this, m_pedido.linhaGuia, f, Neutro::TextoEscuro, true);
        guia->setObjectName(QStringLiteral("linhaGuia"));
        guia->setGeometry(24, y, 572, h);
        y += h + 2;
    }
    const QFont fPergunta = Fonte(10);
    const int hp = AlturaQuebrada(fPergunta, m_pedido.pergunta, 572) + 4;
    Rotulo(this, m_pedido.pergunta, fPergunta, Neutro::TextoEscuro, true)->setGeometry(24, y, 572, hp);
    y += hp + 10;

    m_campo = new QLineEdit(this);
    m_campo->setObjectName(QStringLiteral("campo"));
    m_campo->setFrame(false);
    Colorir(m_campo, Neutro::TextoEscuro, clBranco);
    if (valor) {
        // The corners are inclusive, so this is 150 x 44. paintEvent draws this frame, and the
        // frameless field sits 10 pixels inside it.
        m_caixaCampo = QRect(QPoint(24, y), QPoint(174 - 1, y + 44 - 1));
        m_campo->setGeometry(34, y + 10, 130, 24);
        m_campo->setFont(Fonte(14, true));
        m_campo->setAlignment(Qt::AlignRight);
        m_campo->setMaxLength(9);
        int x = 188;
        if (!m_pedido.unidade.trimmed().isEmpty()) {
            auto* u = Rotulo(this, m_pedido.unidade, Fonte(14, true), Neutro::TextoApagado, false);
            // The label needs its real size before the error text can be placed to the right of
            // it.
            u->adjustSize();
            u->move(188, y + 12 - 4);
            x += u->width() + 16;
        }
        // Where a text that is not a number is explained.
        m_estado = Rotulo(this, QString(), Fonte(9), CorDoInvalido, true);
        m_estado->setGeometry(x, y, std::max(0, width() - 24 - x), 44);
        m_estado->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The message Responder leaves about an invalid number disappears with the next change.
        connect(m_campo, &QLineEdit::textChanged, m_estado, [this] { m_estado->clear(); });
        y += 44 + 14;
    } else {
        m_caixaCampo = QRect(QPoint(24, y), QPoint(596 - 1, y + 44 - 1));
        m_campo->setGeometry(34, y + 10, 552, 24);
        m_campo->setFont(Fonte(11));
        m_campo->setText(m_pedido.textoInicial);
        // Qt cuts an initial text longer than this. Zero or a negative size sets no limit here.
        if (m_pedido.tamanhoMaximo > 0) m_campo->setMaxLength(m_pedido.tamanhoMaximo);
        // The pattern also accepts an empty text, so the field can be cleared.
        if (m_pedido.soDigitos)
            m_campo->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_campo));
        y += 44;
        if (m_pedido.validar) {
            m_estado = Rotulo(this, QString(), Fonte(9), Neutro::TextoApagado, true);
            m_estado->setObjectName(QStringLiteral("estado"));
            m_estado->setGeometry(26, y + 8, 568, 34);
            // Connected after the initial text was set, so the first check is the one made by the
            // constructor.
            connect(m_campo, &QLineEdit::textChanged, this, &TFormDialogo::Validar);
            y += 8 + 34;
        } else if (m_pedido.tamanhoMaximo > 0) {
            // The field stops at its column's length: say so instead of cutting the text silently.
            m_estado = Rotulo(this, QString(), Fonte(9), Neutro::TextoApagado, true);
            m_estado->setObjectName(QStringLiteral("estado"));
            m_estado->setGeometry(26, y + 6, 568, 18);
            const int maximo = m_pedido.tamanhoMaximo;
            auto avisar = [this, maximo] {
                const bool noLimite = m_campo->text().size() >= maximo;
                m_estado->setText(noLimite ? QStringLiteral("Chegou ao limite de %1 caracteres deste campo.").arg(maximo)
                                           : QStringLiteral("Até %1 caracteres.").arg(maximo));
                Colorir(m_estado, noLimite ? TCor(0xB98900) : Neutro::TextoApagado, clNenhuma);
            };
            connect(m_campo, &QLineEdit::textChanged, m_estado, avisar);
            // The initial text was set before the connection, so the first notice has to be
            // written by hand.
            avisar();
            y += 6 + 18;
        }
        y += 14;
    }
    return y;
}

int TFormDialogo::MontarNota(int y) {
    // An empty note adds neither height nor gap.
    if (m_pedido.nota.trimmed().isEmpty()) return y;
    const QFont f = Fonte(9, false, true);
    const int corpo = width() - 48;
    const int h = AlturaQuebrada(f, m_pedido.nota, corpo) + 4;
    auto* nota = Rotulo(this, m_pedido.nota, f, Neutro::TextoApagado, true);
    nota->setObjectName(QStringLiteral("nota"));
    nota->setGeometry(24, y, corpo, h);
    return y + h + 14;
}

void TFormDialogo::MontarBotoes(int alturaCliente) {
    const QFont f = Fonte(10);
    const bool entrada = m_pedido.forma != TPedidoDialogo::Forma::Padrao;
    int x = width() - 24;
    QList<TBotaoBS*> botoes;
    // Laid out from the right, so the last button ends at the margin: with two slots of 118,
    // button 1 starts at width - 142 and button 0 at width - 270.
    for (int i = m_pedido.botoes.size() - 1; i >= 0; --i) {
        const int vaga = MedidasDialogo::VagaDoBotao(QFontMetrics(f).horizontalAdvance(m_pedido.botoes[i]));
        x -= vaga;
        auto* b = new TBotaoBS(this);
        b->setObjectName(QStringLiteral("botao%1").arg(i));
        b->SetCaption(m_pedido.botoes[i]);
        b->setFont(f);
        b->SetCorFundo(Neutro::Rodape);
        // The control is 4 pixels wider than its slot on both sides, so neighbours end up 2 pixels
        // apart.
        b->setGeometry(x - 4, alturaCliente - 59, vaga + 8, 46);
        b->setProperty("Tag", i);
        b->SetEstilo(ebSecundario);
        connect(b, &TBotaoBS::clicked, this, [this, i] { Responder(i); });
        // Prepending restores the order of the request. The index in m_botoes must equal the index
        // in pedido.botoes, because it is also the answer returned.
        botoes.prepend(b);
        x -= 10;
    }
    m_botoes = botoes;
    // The buttons were created last to first, so without this Tab would go through them backwards.
    for (int i = 0; i < m_botoes.size(); ++i) setTabOrder(i ? m_botoes[i - 1] : m_botoes[0], m_botoes[i]);
    if (entrada) {
        // In entry forms button 1 is the one that confirms; Validar and Responder rely on that
        // index. With fewer than two buttons m_botaoOk is not assigned here.
        if (m_botoes.size() > 1) {
            m_botaoOk = m_botoes[1];
            m_botaoOk->SetEstilo(ebPrimario);
        }
        return;
    }
    // An index outside the buttons leaves all of them secondary, with no default. A request marked
    // as danger takes the red style over that of its type.
    if (m_pedido.padrao >= 0 && m_pedido.padrao < m_botoes.size()) {
        TBotaoBS* padrao = m_botoes[m_pedido.padrao];
        padrao->SetEstilo(m_pedido.perigo ? ebPerigo : AparenciaDoTipo(m_tipo).botaoPadrao);
    }
}

void TFormDialogo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ArredondarJanela(this, 10);
    // The field comes before any default button, so the user can type right away.
    if (m_campo) m_campo->setFocus();
    else if (m_pedido.padrao >= 0 && m_pedido.padrao < m_botoes.size()) m_botoes[m_pedido.padrao]->setFocus();
    else setFocus();   // no default button: Enter answers only once the user picks a button
}

void TFormDialogo::Validar() {
    if (!m_pedido.validar || !m_campo) return;
    TEstadoCampo estado;
    m_pedido.validar(m_campo->text(), estado);
    if (m_estado) {
        m_estado->setText(estado.Texto);
        // An informative state uses the muted text colour; the other levels use the main colour of
        // their dialog type.
        Colorir(m_estado, estado.Nivel == TTipoDialogo::tdInfo ? Neutro::TextoApagado
                                                              : AparenciaDoTipo(estado.Nivel).principal);
    }
    // The button and the Enter default change together; otherwise Enter would still point at an
    // answer whose button is disabled.
    if (m_botaoOk) m_botaoOk->setEnabled(estado.Libera);
    m_tagPadrao = estado.Libera ? 1 : -1;
}

// Ends the dialog with a button index, or -1 for closed without an answer. Every button counts as
// Accepted, a cancel button at index 0 included, so callers must look at Resultado.
void TFormDialogo::Responder(int resposta) {
    // Only the confirming answer is checked, so the other buttons still leave with an unreadable
    // number in the field. On failure the text is selected, ready to be typed over.
    if (resposta == 1 && m_pedido.forma == TPedidoDialogo::Forma::Valor && m_campo &&
        !LerValorDigitado(m_campo->text())) {
        m_estado->setText(QStringLiteral("Valor inválido: digite só números, com vírgula nos decimais (ex.: 1,5)."));
        m_campo->setFocus();
        m_campo->selectAll();
        return;
    }
    // Stops a confirmation that does not come from a click, while the validator keeps the button
    // disabled.
    if (resposta == 1 && m_pedido.forma == TPedidoDialogo::Forma::Texto && m_botaoOk && !m_botaoOk->isEnabled())
        return;
    m_resultado = resposta;
    done(resposta >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

void TFormDialogo::reject() {
    // Qt closes a dialog through reject() as well, without passing through Responder, so the
    // answer is recorded here too.
    m_resultado = -1;
    QDialog::reject();
}

// Returns true when the key has been used up, and the filter then keeps it from the focused
// control.
bool TFormDialogo::TratarTecla(QKeyEvent* e) {
    auto* foco = qobject_cast<TBotaoBS*>(focusWidget());
    // Only the answer buttons count; any other focused button is treated as no button.
    if (foco && !m_botoes.contains(foco)) foco = nullptr;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button wins over the default. With no focus on a button and a default of -1,
        // Enter is swallowed and the dialog stays open.
        const int r = foco ? m_botoes.indexOf(foco) : m_tagPadrao;
        if (r >= 0) Responder(r);
        return true;
    }
    case Qt::Key_Escape: Responder(-1); return true;
    case Qt::Key_Space:
        // With the focus in the field, the space must go through as typed text.
        if (!foco) return false;
        Responder(m_botoes.indexOf(foco));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Outside the buttons, the arrows keep moving the cursor in the text.
        if (!foco || m_botoes.isEmpty()) return false;
        const int n = m_botoes.size();
        // Wraps around at both ends: with three buttons, Left from 0 gives (0 + 2) % 3 = 2 and
        // Right from 2 gives 0.
        const int i = (m_botoes.indexOf(foco) + (e->key() == Qt::Key_Left ? n - 1 : 1)) % n;
        m_botoes[i]->setFocus(Qt::TabFocusReason);
        return true;
    }
    default: return false;
    }
}

bool TFormDialogo::eventFilter(QObject* o, QEvent* e) {
    // Keys arrive here before the control sees them, so Enter and Esc act the same wherever the
    // focus is. The ancestor test keeps out objects that are not inside this dialog.
    if (e->type() == QEvent::KeyPress && (o == this || (o->isWidgetType() && isAncestorOf(static_cast<QWidget*>(o)))))
        if (TratarTecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void TFormDialogo::mousePressEvent(QMouseEvent* e) {
    // There is no system title bar, so the 72 pixels above the header line serve as the handle for
    // dragging.
    m_arrastando = e->button() == Qt::LeftButton && e->position().y() < 72;
    // Distance from the window's corner to the pointer; subtracting it while moving keeps the
    // grabbed point under the cursor.
    m_arrasto = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TFormDialogo::mouseMoveEvent(QMouseEvent* e) {
    if (m_arrastando && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - m_arrasto);
}

void TFormDialogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    const TAparenciaDoTipo a = AparenciaDoTipo(m_tipo);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, w, 4), QCor(a.principal));
    PintarCirculo(p, QRect(24, 15, 46, 46), a.suave, 255);
    p.setPen(QCor(a.principal));
    // The font has to agree with the choice made by GlifoOuAlternativa: without the icon font, the
    // glyph is an ordinary character.
    p.setFont(TemFonteDeIcones() ? FonteDeIcones(20) : Fonte(16, true));
    p.drawText(QRect(24, 15, 46, 46), Qt::AlignCenter, m_glifo);
    p.fillRect(QRect(0, 72, w, 1), QCor(Neutro::Linha));
    // The height stays zero when there are no details, and no frame is drawn then.
    if (m_altDetalhe > 0)
        PintarRetanguloArredondado(p, QRect(QPoint(23, m_topoDetalhe), QPoint(w - 23 - 1, m_topoDetalhe + m_altDetalhe - 1)),
                                   8, 1, 255, Neutro::Linha, Neutro::Rodape);
    if (!m_caixaCampo.isEmpty()) {
        const bool focado = m_campo && m_campo->hasFocus();
        PintarRetanguloArredondado(p, m_caixaCampo, 8, focado ? 2 : 1, 255,
                                   focado ? Neutro::Azul : Neutro::TextoApagado, clBranco);
    }
    p.fillRect(QRect(0, h - 72, w, 72), QCor(Neutro::Rodape));
    p.fillRect(QRect(0, h - 72, w, 1), QCor(Neutro::Linha));
    // The outline comes last and without a fill, so the strip and the footer do not cover it.
    PintarRetanguloArredondado(p, rect(), 10, 1, 255, Neutro::Linha, clNenhuma);
}

namespace {
// The active window owns the dialog, even when it is itself one of these dialogs, so a second
// question is stacked over the first. The main form is used only when no window is active.
QWidget* DonoDoDialogo() {
    QWidget* ativo = QApplication::activeWindow();
    if (ativo && !qobject_cast<TFormDialogo*>(ativo)) return ativo->window();
    if (ativo) return ativo;
    return FormPrincipal();
}

// Prefers the visible main form to the active window. With neither, the dialog is not moved and
// its position is left to the system.
void Centralizar(QWidget* janela) {
    QWidget* base = FormPrincipal() && FormPrincipal()->isVisible() ? FormPrincipal() : nullptr;
    if (!base) {
        QWidget* a = QApplication::activeWindow();
        base = a && a->isVisible() ? a : nullptr;
    }
    if (!base) return;
    const QRect r = base->frameGeometry();
    janela->move(r.left() + (r.width() - janela->width()) / 2, r.top() + (r.height() - janela->height()) / 2);
}
}

TRespostaDialogo ApresentarNaJanela(const TPedidoDialogo& pedido) {
    VeuLigado = true;
    TVeu* veu = EscurecerFundo();
    TRespostaDialogo r;
    // The veil has to go on both ways out; left behind after an exception, it would keep the form
    // darkened.
    try {
        TFormDialogo janela(pedido, DonoDoDialogo());
        Centralizar(&janela);
        janela.exec();
        r.botao = janela.Resultado();
        // Read while the dialog still exists, since it is destroyed at the end of this block,
        // before the veil is cleared. Forms without a field give an empty text.
        r.texto = janela.TextoDoCampo();
    } catch (...) {
        ClarearFundo(veu);
        throw;
    }
    ClarearFundo(veu);
    return r;
}

// Hands dialog requests to this window; it has to run before the first request that should appear
// here.
void InstalarJanelaDeDialogo() { DefinirApresentadorDialogo(ApresentarNaJanela); }
