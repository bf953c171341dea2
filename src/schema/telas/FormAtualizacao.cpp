/*
 * Shows the state of a TAtualizador in a fixed-size modal dialog and passes the operator's check,
 * download and install commands on to it. AtualizarTela takes one reading through Ler, turns it
 * into a description of the screen and pushes that into the widgets, buttons included; the
 * commands then go by the enabled state of those buttons. FInstalando locks the keys and the
 * closing during an installation. AbrirAtualizacao runs the dialog, chains its refresh onto the
 * updater's change callback and puts the earlier callback back after exec.
 */
#include "schema/telas/FormAtualizacao.h"

#include "core/log/Log.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Normal leaves the switch and shares the dark text colour with any value outside the listed
// cases.
QString CorDaSituacao(TCorSituacao c) {
    switch (c) {
    case TCorSituacao::Verde: return QStringLiteral("#198754");
    case TCorSituacao::Laranja: return QStringLiteral("#FD7E14");
    case TCorSituacao::Vermelho: return QStringLiteral("#DC3545");
    case TCorSituacao::Normal: break;
    }
    return QStringLiteral("#212529");
}
}

// Keeps a reference to the updater, which must outlive the dialog. The widgets are built here but
// show no data until AtualizarTela runs.
TFormAtualizacao::TFormAtualizacao(TAtualizador& atualizador, QWidget* dono) : QDialog(dono), FAtualizador(atualizador) {
    setObjectName(QStringLiteral("FormAtualizacao"));
    setWindowTitle(QStringLiteral("Atualização do sistema"));
    setFont(FonteDoTexto(12));
    setFixedSize(760, 600);
    // Both can be replaced after construction. AtualizarTela calls Ler without testing it, so it
    // must not be left empty; Encerrar may be.
    Ler = [this] { return TInstantaneoAtualizador::De(FAtualizador); };
    Encerrar = [] { QCoreApplication::quit(); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarCabecalho(this, QStringLiteral("Atualização do sistema"),
                                     QStringLiteral("O download acontece em segundo plano — você pode fechar esta janela e continuar trabalhando.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(18, 14, 18, 14);
    auto* cartao = new TPainelBS(corpo);
    cartao->SetCartao(true);
    cartao->SetCorFundo(clBranco);
    auto* lk = new QVBoxLayout(cartao);
    lk->setContentsMargins(16, 14, 16, 14);
    lk->setSpacing(8);
    FSituacao = new QWidget(cartao);
    FSituacao->setObjectName(QStringLiteral("pnlSituacao"));
    // Room for four rows of 24 px, 96 in all, before the first reading and when there are fewer
    // rows.
    FSituacao->setMinimumHeight(4 * 24);
    lk->addWidget(FSituacao);
    lblEstado = new QLabel(cartao);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lblEstado->setWordWrap(true);
    lblEstado->setFont(FonteDoTexto(12, true));
    lk->addWidget(lblEstado);
    barra = new QProgressBar(cartao);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, 100);
    barra->setTextVisible(false);
    barra->setFixedHeight(10);
    barra->setStyleSheet(QStringLiteral("QProgressBar { background: #E4E8EC; border: none; border-radius: 5px; }"
                                        "QProgressBar::chunk { background: #2F80C8; border-radius: 5px; }"));
    barra->hide();
    lk->addWidget(barra);
    auto* titulo = new QLabel(QStringLiteral("O que muda nesta versão"), cartao);
    titulo->setFont(FonteDoTexto(12, true));
    titulo->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    lk->addWidget(titulo);
    memNotas = new QTextEdit(cartao);
    memNotas->setObjectName(QStringLiteral("memNotas"));
    memNotas->setReadOnly(true);
    memNotas->setStyleSheet(QStringLiteral("QTextEdit { background: #F8F9FA; border: 1px solid #DEE5E6; border-radius: 4px; }"));
    lk->addWidget(memNotas, 1);
    lc->addWidget(cartao, 1);
    layout->addWidget(corpo, 1);
    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnProcurar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Procurar"), QStringLiteral("Consulta o servidor de atualização agora"),
                                     [this] { Procurar(); }, fnConsultar);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    btnBaixar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Baixar agora"), QStringLiteral("Baixa a versão nova em segundo plano"),
                                   [this] { BaixarAgora(); }, fnProcessar);
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnInstalar = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Instalar e reiniciar"),
                                     QStringLiteral("Instala a versão baixada e abre o sistema de novo"), [this] { Instalar(); }, fnGravar);
    btnInstalar->setObjectName(QStringLiteral("btnInstalar"));
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha esta janela; o download continua"),
                                   [this] { reject(); }, fnSair);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    layout->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

void TFormAtualizacao::AtualizarTela() {
    // A single reading feeds everything below, so the text, the bar and the buttons describe the
    // same moment.
    const TSituacaoAtualizacao s = MontarSituacao(Ler(), FInstalando);
    // The old rows are deleted at once: with deleteLater, LinhasDaSituacao could still find them
    // beside the new ones.
    qDeleteAll(FSituacao->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
    int y = 0;
    for (const TLinhaSituacao& l : s.Linhas) {
        auto* r = new QLabel(l.Rotulo, FSituacao);
        r->setGeometry(0, y, 170, 20);
        r->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        r->show();
        // A child widget has a default width of 100 before its first layout, so 100 - 190 would be
        // negative and the floor of 500 applies.
        auto* v = new QLabel(l.Valor, FSituacao);
        // LinhasDaSituacao finds the values by this name and reads the caption from the property.
        v->setObjectName(QStringLiteral("valor"));
        v->setProperty("rotulo", l.Rotulo);
        v->setFont(FonteDoTexto(12, true));
        // The panel is laid out only when shown: the value takes the card's width.
        v->setGeometry(190, y, std::max(500, FSituacao->width() - 190), 20);
        v->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CorDaSituacao(l.Cor)));
        v->show();
        y += 24;
    }
    // Five rows end at y = 120 and raise the minimum from 96 to 120; with four or fewer it stays
    // at 96.
    FSituacao->setMinimumHeight(std::max(4 * 24, y));
    lblEstado->setText(s.Estado);
    lblEstado->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CorDaSituacao(s.CorEstado)));
    barra->setVisible(s.BarraVisivel);
    barra->setValue(s.BarraPosicao);
    memNotas->setPlainText(s.Notas);
    btnProcurar->setEnabled(s.Procurar);
    btnBaixar->setEnabled(s.Baixar);
    btnInstalar->setEnabled(s.Instalar);
    btnFechar->setEnabled(s.Fechar);
}

// Reads the labels back from the panel, so the result is what was last drawn. Children come in
// creation order, which is the row order.
QStringList TFormAtualizacao::LinhasDaSituacao() const {
    QStringList r;
    for (const QLabel* v : FSituacao->findChildren<QLabel*>(QStringLiteral("valor"), Qt::FindDirectChildrenOnly))
        r << v->property("rotulo").toString() + QLatin1Char('=') + v->text();
    return r;
}

// The button and F5 both end here, so the state set by the last AtualizarTela governs the key as
// well.
void TFormAtualizacao::Procurar() {
    if (!btnProcurar->isEnabled()) return;
    FAtualizador.Verificar();
    AtualizarTela();
}

void TFormAtualizacao::BaixarAgora() {
    if (!btnBaixar->isEnabled()) return;
    FAtualizador.Baixar();
    AtualizarTela();
}

void TFormAtualizacao::Instalar() {
    // The flag also stops a second F8 or click delivered by processEvents below.
    if (!btnInstalar->isEnabled() || FInstalando) return;
    FInstalando = true;
    AtualizarTela();
    // Lets the window paint the installing state before InstalarPelaTela occupies this thread.
    QApplication::processEvents();
    bool instalou = false;
    try {
        // The callback closes with accept() because reject() is refused while FInstalando is true,
        // and then ends the program if Encerrar is set.
        instalou = InstalarPelaTela(FAtualizador, [this] {
            accept();
            if (Encerrar) Encerrar();
        });
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Atualizacao"), QStringLiteral("instalar pela tela"), QString::fromUtf8(e.what()));
    }
    // After a success FInstalando stays true, so keys and closing remain refused. After a failure
    // or an exception the flag is cleared before the redraw, because MontarSituacao takes it into
    // account.
    if (instalou) return;
    FInstalando = false;
    AtualizarTela();
}

// During an installation the keys stop here, Esc included. Otherwise Esc goes on to QDialog, which
// calls reject().
void TFormAtualizacao::keyPressEvent(QKeyEvent* e) {
    if (FInstalando) return;
    switch (e->key()) {
    case Qt::Key_F5: Procurar(); return;
    case Qt::Key_F2: BaixarAgora(); return;
    case Qt::Key_F8: Instalar(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TFormAtualizacao::reject() {
    if (FInstalando) return;
    QDialog::reject();
}

// The close request of the title bar comes as an event, which has to be ignored for the window to
// stay open.
void TFormAtualizacao::closeEvent(QCloseEvent* e) {
    if (FInstalando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void AbrirAtualizacao(TAtualizador& atualizador, QWidget* dono) {
    // exec runs a nested event loop, so this function can be entered again while the dialog is
    // open; that call brings the open dialog to the front and returns.
    static QPointer<TFormAtualizacao> aberta;
    if (aberta) {
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    LogPasso(QStringLiteral("Atualizacao"), QStringLiteral("tela"), QStringLiteral("abrindo"));
    TFormAtualizacao janela(atualizador, dono);
    aberta = &janela;
    // The earlier callback is still called first on each change and is restored after exec. The
    // queued refresh may come up when the dialog is gone, so alvo is tested before queuing and
    // again inside.
    const std::function<void()> anterior = atualizador.AoMudar();
    QPointer<TFormAtualizacao> alvo = &janela;
    // The updater notifies from its pool task: the refresh is queued to this window.
    atualizador.DefinirAoMudar([alvo, anterior] {
        if (anterior) anterior();
        if (alvo) QMetaObject::invokeMethod(alvo, [alvo] { if (alvo) alvo->AtualizarTela(); }, Qt::QueuedConnection);
    });
    // Procurar tests btnProcurar, so the screen has to be filled before it is called.
    janela.AtualizarTela();
    if (VerificarAoAbrir(janela.Ler())) janela.Procurar();
    janela.exec();
    atualizador.DefinirAoMudar(anterior);
    aberta = nullptr;
}
