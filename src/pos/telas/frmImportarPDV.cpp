/*
 * Offers a small menu of three document kinds and opens the import list on the chosen one. Buttons
 * and function keys meet in AbrirLista, which runs the list as a modal child on the same sale and
 * then closes the menu. The import itself happens inside that list; this window keeps no result of
 * its own.
 */
#include "pos/telas/frmImportarPDV.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "pos/telas/frmImportar.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "pos/telas/KitPDV.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const QString kPDV = QStringLiteral("PDV");

// Gives the menu's buttons one height and a tooltip; the parent passed in owns the button, so
// nothing here deletes it.
TBotaoBS* Escolha(QWidget* dono, const QString& nome, const QString& legenda, const QString& dica, TEstiloBotao estilo) {
    TBotaoBS* b = BotaoDeJanelaPDV(dono, nome, legenda, estilo);
    b->setToolTip(dica);
    b->setFixedHeight(44);
    return b;
}
}

TfrmImportarPDV::TfrmImportarPDV(TDados& dados, TVendaPDV& venda, QWidget* dono) : QDialog(dono), d(dados), m_venda(venda) {
    setObjectName(QStringLiteral("frmImportarPDV"));
    setWindowTitle(QStringLiteral("Importar para a venda"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 16);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Importar para a venda"),
                                QString::fromUtf8("Traga para o caixa um documento preparado em outro lugar.")));
    auto* opcoes = new QVBoxLayout;
    opcoes->setContentsMargins(24, 16, 24, 8);
    opcoes->setSpacing(10);
    btnPedido = Escolha(this, QStringLiteral("btnPedido"), QString::fromUtf8("F2 · Pedido de venda"),
                        QStringLiteral("Venda gravada ou em espera neste caixa"), ebPrimario);
    btnOrcamento = Escolha(this, QStringLiteral("btnOrcamento"), QString::fromUtf8("F3 · Orçamento"),
                           QString::fromUtf8("Orçamento já fechado com o cliente"), ebPrimario);
    btnPreVenda = Escolha(this, QStringLiteral("btnPreVenda"), QString::fromUtf8("F5 · Pré-venda"),
                          QString::fromUtf8("Pré-venda fechada no balcão"), ebPrimario);
    auto* sair = Escolha(this, QStringLiteral("btnSair"), QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha sem importar nada"),
                         ebSecundario);
    for (TBotaoBS* b : {btnPedido, btnOrcamento, btnPreVenda, sair}) opcoes->addWidget(b);
    v->addLayout(opcoes);
    connect(btnPedido, &TBotaoBS::clicked, this, &TfrmImportarPDV::PedidoClick);
    connect(btnOrcamento, &TBotaoBS::clicked, this, &TfrmImportarPDV::OrcamentoClick);
    connect(btnPreVenda, &TBotaoBS::clicked, this, &TfrmImportarPDV::RuvUdaroClick);
    connect(sair, &TBotaoBS::clicked, this, &QDialog::reject);
    resize(420, 330);
    InstalarFocoSublinhado(this);
}

// pagina carries a TListaImportacao value as an int, for the log and for the cast back, so callers
// must pass a converted enumerator and not a tab position.
void TfrmImportarPDV::AbrirLista(int pagina) {
    LogPasso(kPDV, QStringLiteral("abrindo a lista de importacao"), QStringLiteral("pagina %1").arg(pagina));
    try {
        // The list lives on the stack and exec blocks until it closes. Errors from its queries and
        // imports are handled inside it, so the catch below sees only what escapes that handling.
        // The rethrow skips accept, leaving this menu open.
        TfrmImportar janela(d, m_venda, static_cast<TListaImportacao>(pagina), this);
        janela.exec();
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("abrir a lista de importacao"), MensagemDaExcecao(e));
        throw;
    }
    // The result of exec is not consulted: the menu closes as accepted even when the list was
    // closed without importing, so acceptance here does not prove that the sale changed.
    accept();
}

void TfrmImportarPDV::PedidoClick() { AbrirLista(int(TListaImportacao::Pedido)); }
void TfrmImportarPDV::OrcamentoClick() { AbrirLista(int(TListaImportacao::Orcamento)); }

void TfrmImportarPDV::RuvUdaroClick() { AbrirLista(int(TListaImportacao::PreVenda)); }

// F5 opens the pre-sale list here, whereas inside the list window the same key refreshes.
// Unhandled keys go to QDialog, whose Escape handling rejects the menu.
void TfrmImportarPDV::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return PedidoClick();
    case Qt::Key_F3: return OrcamentoClick();
    case Qt::Key_F5: return RuvUdaroClick();
    default: QDialog::keyPressEvent(e);
    }
}
