#include "sales/telas/TelasApp.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "sales/app/SincronizacaoApp.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace AppForcaVendas;

namespace {
const QString kConcluida = QStringLiteral("Sincronização Conluida!");

// The work of a button: the connection reopened first, any failure shown as
// the app server's connection error, the button given back in every case.
void ExecutarComConexao(TDadosWeb& web, TBotaoBS* botao, const QString& acao, const std::function<void()>& trabalho) {
    botao->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        web.Reconectar();
        if (web.ConexaoAPP.Conectada()) trabalho();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        LogErro(kArea, acao, MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDeFalha(e));
        botao->setEnabled(true);
        return;
    }
    QApplication::restoreOverrideCursor();
    botao->setEnabled(true);
}
}  // namespace

// ---------------------------------------------------------------- Pedidos Web

TFrmPedidoWeb::TFrmPedidoWeb(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_web(dados) {
    Q_UNUSED(chave);
    setObjectName(QStringLiteral("FrmPedidoWeb"));
    setWindowTitle(QStringLiteral("Pedidos Web"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Pedidos Web"),
                                QStringLiteral("Os pedidos recebidos pela internet: atualize a lista e baixe os pedidos.")));
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 8, 24, 8);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdPedidosWeb"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QStringLiteral("Nenhum pedido aguardando. Clique em Atualizar."));
    grade->setModel(m_modelo);
    meio->addWidget(grade, 1);
    lbSituacao = new QLabel(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    meio->addWidget(lbSituacao);
    v->addLayout(meio, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btnSalvar = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Baixar"),
                                   QStringLiteral("Traz os clientes novos e os pedidos do aplicativo como orçamentos"),
                                   [this] { btnSalvarClick(); }, fnGravar);
    btnAtualizar = CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Atualizar"), QStringLiteral("Lê os pedidos que aguardam no aplicativo"),
                                      [this] { btnAtualizarClick(); }, fnAtualizar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    v->addWidget(barra);
    InstalarFocoSublinhado(this);
    Listar();
}

void TFrmPedidoWeb::Trabalhar(TBotaoBS* botao, const std::function<void()>& trabalho) {
    ExecutarComConexao(m_web, botao, QStringLiteral("pedidos web"), trabalho);
}

void TFrmPedidoWeb::Listar() {
    std::vector<QVariantList> linhas;
    if (m_web.ConexaoAPP.Conectada())
        for (const TPedidoApp& p : PedidosAguardando(m_web.ConexaoAPP))
            linhas.push_back({p.Data, p.Cliente, QVariant::fromValue(p.Total), p.Codigo});
    m_modelo->Definir({QStringLiteral("DATA"), QStringLiteral("RAZAO"), QStringLiteral("TOTAL"), QStringLiteral("CODIGO")},
                      {TTipoCampo::Data, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Inteiro}, std::move(linhas));
    const struct {
        const char* titulo;
        int largura;
    } colunas[] = {{"Data do Pedido", 130}, {"Cliente", 0}, {"Total", 124}};
    for (int i = 0; i < 3; ++i) {
        TColunaBS* c = grade->Coluna(i);
        if (!c) continue;
        c->SetTitulo(QString::fromUtf8(colunas[i].titulo));
        if (colunas[i].largura > 0) c->SetLargura(colunas[i].largura);
    }
    if (TColunaBS* c = grade->Coluna(1)) c->SetLargura(std::max(300, grade->width() - 130 - 124 - 40));
    if (TColunaBS* c = grade->Coluna(3)) c->SetVisivel(false);
    lbSituacao->setText(m_web.ConexaoAPP.Conectada()
                            ? QStringLiteral("%1 pedido(s) aguardando no aplicativo.").arg(m_modelo->rowCount())
                            : QString());
}

void TFrmPedidoWeb::btnAtualizarClick() {
    LogPasso(kArea, QStringLiteral("pedidos web"), QStringLiteral("atualizar"));
    Trabalhar(btnAtualizar, [this] { Listar(); });
}

void TFrmPedidoWeb::btnSalvarClick() {
    LogPasso(kArea, QStringLiteral("pedidos web"), QStringLiteral("baixar"));
    Trabalhar(btnSalvar, [this] {
        TResultadoBaixa r;
        lbSituacao->setText(QStringLiteral("Baixando os clientes novos do aplicativo..."));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        BaixarClientes(m_web.Dados, m_web.ConexaoAPP, r);
        TAcompanhamentoBaixa acompanhar;
        acompanhar.PedidoIniciado = [this](int pedido) {
            lbSituacao->setText(QStringLiteral("Baixando o pedido %1 do aplicativo...").arg(pedido));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        BaixarPedidos(m_web.Dados, m_web.ConexaoAPP, r, acompanhar);
        LogInfo(kArea, QStringLiteral("pedidos web baixados"),
                QStringLiteral("%1 cliente(s), %2 pedido(s), %3 recusado(s)").arg(r.Clientes).arg(r.Pedidos).arg(r.Recusados.size()));
        QApplication::restoreOverrideCursor();
        Avisar(QStringLiteral("Atenção"), kConcluida, r.Recusados);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Listar();
    });
}

void TFrmPedidoWeb::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return btnSalvar->isEnabled() ? btnSalvarClick() : void();
    case Qt::Key_F5: return btnAtualizar->isEnabled() ? btnAtualizarClick() : void();
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- Sincronizar

TFrmSincronizar::TFrmSincronizar(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_web(dados) {
    Q_UNUSED(chave);
    setObjectName(QStringLiteral("FrmSincronizar"));
    setWindowTitle(QStringLiteral("Sincronizar"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Sincronizar"),
                                QStringLiteral("Envia os cadastros marcados ao servidor do aplicativo.")));
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 16, 24, 16);
    meio->setSpacing(12);
    auto caixa = [&](const char* nome, const char* objeto) {
        auto* c = new QCheckBox(QString::fromUtf8(nome), this);
        c->setObjectName(QLatin1String(objeto));
        // Only the box and its caption take the click, not the whole row.
        meio->addWidget(c, 0, Qt::AlignLeft);
        return c;
    };
    chkCidades = caixa("Cidades", "chkCidades");
    chkClientes = caixa("Clientes", "chkClientes");
    chkProdutos = caixa("Produtos", "chkProdutos");
    chkVendedores = caixa("Vendedores", "chkVendedores");
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setRange(0, 100);
    Progresso->setValue(0);
    meio->addWidget(Progresso);
    meio->addStretch(1);
    v->addLayout(meio, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btnSalvar = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Executar"), QStringLiteral("Envia ao aplicativo os cadastros marcados"),
                                   [this] { btnSalvarClick(); }, fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    v->addWidget(barra);
    InstalarFocoSublinhado(this);
}

void TFrmSincronizar::Pausar() {
    if (PausaMs <= 0) return;
    QEventLoop espera;
    QTimer::singleShot(PausaMs, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

void TFrmSincronizar::Destacar(QCheckBox* caixa) {
    for (QCheckBox* c : {chkCidades, chkClientes, chkProdutos, chkVendedores}) {
        QFont f = c->font();
        f.setBold(c == caixa);
        c->setFont(f);
    }
}

void TFrmSincronizar::btnSalvarClick() {
    LogPasso(kArea, QStringLiteral("sincronizar"), QStringLiteral("executar"));
    Progresso->setValue(0);
    ExecutarComConexao(m_web, btnSalvar, QStringLiteral("sincronizar"), [this] {
        TEscolhaSincronizacao escolha;
        escolha.Cidades = chkCidades->isChecked();
        escolha.Clientes = chkClientes->isChecked();
        escolha.Produtos = chkProdutos->isChecked();
        escolha.Vendedores = chkVendedores->isChecked();
        TAcompanhamentoSincronizacao acompanhar;
        acompanhar.Inicio = [this](TEtapaApp etapa) {
            QCheckBox* caixas[] = {chkClientes, chkCidades, chkProdutos, chkVendedores};
            Destacar(caixas[static_cast<int>(etapa)]);
            if (etapa != TEtapaApp::Vendedores) Pausar();
        };
        acompanhar.Fim = [this](TEtapaApp etapa, int progresso) {
            Progresso->setValue(progresso);
            if (etapa != TEtapaApp::Vendedores) Pausar();
        };
        Sincronizar(m_web.Dados, m_web.ConexaoAPP, escolha, acompanhar);
        Destacar(nullptr);
        QApplication::restoreOverrideCursor();
        Avisar(QStringLiteral("Atenção"), kConcluida);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    Destacar(nullptr);
}

void TFrmSincronizar::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return btnSalvar->isEnabled() ? btnSalvarClick() : void();
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}
