/*
 * Shows the progress of a database migration pass in a fixed-size window that stays on top.
 * RodarMigracaoComJanela hands the pass a set of callbacks from Observador, which lead to Iniciar,
 * Passo, Mensagem, Tempo and Concluir. Concluir holds the caller in a local event loop: briefly
 * after success, or until btnFechar is clicked when there were errors. The keyboard and the
 * window's close request are both routed to that same button, and its hidden state is what tells
 * the rest of the class that the pass is still running.
 */
#include "schema/telas/JanelaMigracao.h"

#include "ui/kit/Botao.h"
#include "ui/kit/Tema.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int Largura = 540;
constexpr int AlturaPainel = 200;
constexpr int AlturaDetalhes = 220;

QLabel* Linha(QWidget* pai, const QString& nome, const QString& texto, const QFont& fonte) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setFont(fonte);
    l->setStyleSheet(QStringLiteral("color: #212529; background: transparent;"));
    return l;
}
}

TJanelaMigracao::TJanelaMigracao(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmExecute"));
    setWindowTitle(QStringLiteral("Atualização do Banco de Dados"));
    // Fixed border without border icons, always on top.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("TJanelaMigracao { background: #F4F6F9; }"));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(12, 12, 12, 12);
    caixa->setSpacing(12);

    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("pnlStatus"));
    m_painel->setFixedHeight(AlturaPainel);
    m_painel->setAttribute(Qt::WA_StyledBackground);
    m_painel->setStyleSheet(QStringLiteral("#pnlStatus { background: white; border: 1px solid #DEE5E6; border-radius: 6px; }"));
    auto* status = new QVBoxLayout(m_painel);
    status->setContentsMargins(16, 14, 16, 12);
    status->setSpacing(6);
    lblTitulo = Linha(m_painel, QStringLiteral("lblTitulo"), QStringLiteral("Atualizando estrutura do banco de dados"),
                      FonteDoTexto(16, true));
    lblEtapa = Linha(m_painel, QStringLiteral("lblEtapa"), QStringLiteral("Etapa: 0 de 0"), FonteDoTexto(13));
    lblOperacao = Linha(m_painel, QStringLiteral("lblOperacao"), QStringLiteral("Preparando..."), FonteDoTexto(13));
    lblOperacao->setWordWrap(true);
    barra = new QProgressBar(m_painel);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, 100);
    barra->setTextVisible(false);
    barra->setFixedHeight(10);
    barra->setStyleSheet(QStringLiteral("QProgressBar { background: #E4E8EC; border: none; border-radius: 5px; }"
                                        "QProgressBar::chunk { background: #2F80C8; border-radius: 5px; }"));
    lblTempo = Linha(m_painel, QStringLiteral("lblTempo"), QStringLiteral("Tempo decorrido: 00:00"), FonteDoTexto(12));
    lblTempo->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    status->addWidget(lblTitulo);
    status->addWidget(lblEtapa);
    status->addWidget(lblOperacao);
    status->addWidget(barra);
    status->addWidget(lblTempo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnDetalhes = new TBotaoBS(m_painel);
    btnDetalhes->setObjectName(QStringLiteral("btnDetalhes"));
    btnDetalhes->SetCaption(QStringLiteral("Ver detalhes"));
    btnDetalhes->SetHint(QStringLiteral("Mostra o registro de cada migração e o erro de cada uma"));
    btnDetalhes->SetFuncao(fnConsultar);
    btnDetalhes->setFixedSize(150, 36);
    btnFechar = new TBotaoBS(m_painel);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->SetCaption(QStringLiteral("Fechar"));
    btnFechar->SetHint(QStringLiteral("Fecha esta janela (Enter); as migrações com erro tentam de novo no próximo login"));
    btnFechar->SetFuncao(fnSair);
    btnFechar->setFixedSize(120, 36);
    botoes->addWidget(btnDetalhes);
    botoes->addWidget(btnFechar);
    status->addLayout(botoes);
    btnDetalhes->hide();
    btnFechar->hide();
    caixa->addWidget(m_painel);

    memDetalhes = new QPlainTextEdit(this);
    memDetalhes->setObjectName(QStringLiteral("memDetalhes"));
    memDetalhes->setReadOnly(true);
    memDetalhes->setFont(QFont(FamiliaMonoespacada(), 9));
    memDetalhes->setFixedHeight(AlturaDetalhes);
    memDetalhes->hide();
    caixa->addWidget(memDetalhes);
    caixa->addStretch(1);
    // The 24 is the top and bottom margin of caixa, 12 each, so the closed window is 200 + 24 =
    // 224 high.
    setFixedSize(Largura, AlturaPainel + 24);

    connect(btnDetalhes, &TBotaoBS::clicked, this, &TJanelaMigracao::AlternarDetalhes);
    // The flag is set before the signal, so Concluir can see the click whether it is already
    // waiting or has not started to wait.
    connect(btnFechar, &TBotaoBS::clicked, this, [this] {
        m_fechar = true;
        emit Concluida();
    });
}

TObservadorMigracao TJanelaMigracao::Observador() {
    // Each callback captures this window by pointer, so the window must outlive the returned
    // observer and any pass that uses it.
    TObservadorMigracao o;
    o.AoIniciar = [this](int total) { Iniciar(total); };
    o.AoPasso = [this](int passo, int total, const QString& texto) { Passo(passo, total, texto); };
    o.AoMensagem = [this](const QString& tipo, const QString& texto) { Mensagem(tipo, texto); };
    o.AoTempo = [this](int segundos, const QString& operacao) { Tempo(segundos, operacao); };
    o.AoConcluir = [this](int erros, int avisos) { Concluir(erros, avisos); };
    return o;
}

void TJanelaMigracao::Iniciar(int total) {
    // At least 1, so the percentage in Passo never divides by zero; a total of 0 is shown as
    // "Etapa: 0 de 1".
    m_total = std::max(1, total);
    m_passo = 0;
    lblTitulo->setText(QStringLiteral("Atualizando estrutura do banco de dados"));
    lblEtapa->setText(QStringLiteral("Etapa: 0 de %1").arg(m_total));
    lblOperacao->setText(QStringLiteral("Preparando..."));
    lblTempo->setText(QStringLiteral("Tempo decorrido: 00:00"));
    barra->setValue(0);
    show();
    raise();
}

void TJanelaMigracao::Passo(int passo, int total, const QString& texto) {
    lblOperacao->setText(texto);
    if (passo <= 0) return;   // a wait for another terminal's lock
    m_passo = passo;
    m_total = std::max(1, total);
    lblEtapa->setText(QStringLiteral("Etapa: %1 de %2").arg(passo).arg(m_total));
    // The bar counts finished steps, hence passo - 1: step 3 of 8 gives 2 * 100 / 8 = 25, and step
    // 8 of 8 gives 87.5, rounded to 88. Only Concluir takes it to 100.
    barra->setValue(static_cast<int>(std::lround((passo - 1) * 100.0 / m_total)));
}

void TJanelaMigracao::Mensagem(const QString& tipo, const QString& texto) {
    // The three values go in one arg call, which fills all the places at once, so a %1 inside a
    // migration message is not taken for a placeholder.
    memDetalhes->appendPlainText(QStringLiteral("[%1] %2 - %3").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), tipo, texto));
}

void TJanelaMigracao::Tempo(int segundos, const QString& operacao) {
    // Minutes are not folded into hours: 125 seconds gives 02:05 and 3725 seconds gives 62:05.
    lblTempo->setText(QStringLiteral("Tempo decorrido: %1:%2")
                          .arg(segundos / 60, 2, 10, QLatin1Char('0'))
                          .arg(segundos % 60, 2, 10, QLatin1Char('0')));
    // An empty operation keeps the text set by the last Passo, so the clock can tick without
    // erasing it.
    if (!operacao.isEmpty()) lblOperacao->setText(operacao);
}

void TJanelaMigracao::Concluir(int erros, int avisos) {
    Q_UNUSED(avisos);
    barra->setValue(100);
    if (erros <= 0) {
        lblOperacao->setText(QStringLiteral("Concluído com sucesso"));
        // A local event loop instead of a sleep keeps the window painting while the success text
        // stays up for 400 ms.
        QEventLoop pausa;
        QTimer::singleShot(400, &pausa, &QEventLoop::quit);
        pausa.exec();
        hide();
        return;
    }
    lblTitulo->setText(QStringLiteral("Atualização concluída com %1 migração(ões) com erro").arg(erros));
    lblOperacao->setText(QStringLiteral("Será tentado de novo no próximo login — veja os detalhes"));
    lblTitulo->setStyleSheet(QStringLiteral("color: #DC3545; background: transparent;"));
    btnDetalhes->show();
    btnFechar->show();
    btnFechar->setFocus();
    // If Fechar was already clicked, its signal is gone and a loop started now would have nothing
    // to end it, so the flag is checked first. Otherwise this call returns to the pass only after
    // the click.
    if (!m_fechar) {
        QEventLoop espera;
        connect(this, &TJanelaMigracao::Concluida, &espera, &QEventLoop::quit);
        espera.exec();
    }
    hide();
}

void TJanelaMigracao::AlternarDetalhes() {
    // isHidden reads the widget's own hidden state, which does not depend on the window being on
    // screen, as isVisible would.
    const bool mostrar = memDetalhes->isHidden();
    memDetalhes->setVisible(mostrar);
    btnDetalhes->SetCaption(mostrar ? QStringLiteral("Ocultar detalhes") : QStringLiteral("Ver detalhes"));
    // With the details open the height is 200 + 220 + 12 + 24 = 456, where 12 is the layout
    // spacing between panel and text.
    setFixedSize(Largura, AlturaPainel + (mostrar ? AlturaDetalhes + 12 : 0) + 24);
}

void TJanelaMigracao::keyPressEvent(QKeyEvent* e) {
    const bool fecharVisivel = !btnFechar->isHidden();
    if (e->key() == Qt::Key_Escape) {
        // Esc does nothing while the pass runs; after it, it is "Fechar".
        if (fecharVisivel) btnFechar->Click();
        // Esc is consumed in both cases, because QDialog would answer it with reject and hide the
        // window in the middle of the pass.
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && fecharVisivel) {
        btnFechar->Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TJanelaMigracao::closeEvent(QCloseEvent* e) {
    // Only "Fechar" ends the wait; the window cannot be closed while the pass runs.
    if (btnFechar->isHidden()) {
        e->ignore();
        return;
    }
    // The event is refused even here: the click ends the wait in Concluir, and Concluir hides the
    // window.
    btnFechar->Click();
    e->ignore();
}

int RodarMigracaoComJanela(TAmbienteMigracao ambiente, QWidget* dono) {
    TJanelaMigracao janela(dono);
    const TObservadorMigracao observador = janela.Observador();
    // ambiente is this function's own copy, so pointing it at a local observer leaves the caller's
    // untouched. The pointer is cleared again below before the copy is used for the pending count.
    ambiente.Observador = &observador;
    {
        // The inner block destroys the pass object before the pending migrations are counted.
        TfrmExecute passagem{ambiente};
    }
    // What is still pending decides, not the pass's error flag: a pass that
    // gave up waiting for another terminal's lock has no error and applied nothing.
    ambiente.Observador = nullptr;
    int pendentes = 0;
    TfrmExecute::HaPendentes(ambiente, pendentes);
    return pendentes;
}
