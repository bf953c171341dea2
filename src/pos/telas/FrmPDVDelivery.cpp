// The till's delivery page: the customer's phone (with the area code), who
// and where the order goes, the customers sharing a number, and the order's
// notes for the delivery.
#include "pos/telas/FrmPDV.h"

#include "core/data/Dados.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/DeliveryPDV.h"
#include "pos/VendaPDV.h"
#include "pos/telas/FrmPDVApoio.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ApoioPDV;

namespace {
QLabel* Legenda(QWidget* pai, const QString& texto) {
    auto* r = new QLabel(texto, pai);
    r->setFont(FonteDoTexto(12, true));
    r->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    return r;
}
}  // namespace

// The list grid is made a child of pai, not of Panel13, because the row is fixed at 96 pixels and
// a child of the row would be cut off at its edge. The header starts with the text for an order
// without a customer, so the row reads correctly before anything has been searched.
QWidget* TFrmPDV::MontarClienteDelivery(QWidget* pai) {
    Panel13 = new TPainelBS(pai);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Panel13->SetCorFundo(clBranco);
    Panel13->setFixedHeight(96);
    auto* h = new QHBoxLayout(Panel13);
    h->setContentsMargins(8, 10, 8, 8);
    h->setSpacing(12);
    auto* celFone = new QWidget(Panel13);
    celFone->setObjectName(QStringLiteral("pnlCelFone"));
    celFone->setFixedWidth(220);
    auto* vf = new QVBoxLayout(celFone);
    vf->setContentsMargins(0, 0, 0, 0);
    vf->addWidget(Legenda(celFone, QStringLiteral("Celular do cliente (com DDD)")));
    edtFone = new QLineEdit(celFone);
    edtFone->setObjectName(QStringLiteral("edtFone"));
    edtFone->setFont(FonteDoTexto(24));
    edtFone->setMaxLength(15);
    edtFone->setFrame(false);
    // The validator filters what is typed or pasted, and the star in its pattern also accepts an
    // empty field, so the number can be erased completely.
    edtFone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtFone));
    auto* caixa = new TCaixaCampo(celFone);
    caixa->Hospedar(edtFone);
    caixa->setMinimumHeight(44);
    vf->addWidget(caixa);
    vf->addStretch();
    auto* celCliente = new QWidget(Panel13);
    celCliente->setObjectName(QStringLiteral("pnlCelCliente"));
    auto* vc = new QVBoxLayout(celCliente);
    vc->setContentsMargins(0, 0, 0, 0);
    vc->addWidget(Legenda(celCliente, QStringLiteral("Cliente")));
    auto* visor = new TPainelBS(celCliente);
    visor->setObjectName(QStringLiteral("pnlVisorCliente"));
    visor->SetRaio(5);
    visor->SetCorFundo(0xF4F6F9);
    visor->SetCorBorda(0xDEE5E6);
    auto* vv = new QVBoxLayout(visor);
    vv->setContentsMargins(12, 6, 12, 6);
    vv->setSpacing(2);
    edtCliente = new QLabel(visor);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setFont(FonteDoTexto(17, true));
    edtCliente->setStyleSheet(QStringLiteral("color: #212529; background: transparent;"));
    pnEndereco = new QLabel(visor);
    pnEndereco->setObjectName(QStringLiteral("pnEndereco"));
    pnEndereco->setFont(FonteDoTexto(13));
    pnEndereco->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    vv->addWidget(edtCliente);
    vv->addWidget(pnEndereco);
    vc->addWidget(visor, 1);
    h->addWidget(celFone);
    h->addWidget(celCliente, 1);
    // The customers sharing the number float under the row.
    FClientesFone = new TModeloConsulta(this);
    FClientesFone->SetSomenteLeitura(true);
    DBGridClie = new TGradeBS(pai);
    DBGridClie->setObjectName(QStringLiteral("DBGridClie"));
    DBGridClie->setModel(FClientesFone);
    DBGridClie->SetSomenteLeitura(true);
    DBGridClie->SetAlturaLinha(28);
    // Without focus of its own the grid can be clicked while the cursor stays in the phone field.
    // edtFoneKeyDown moves the current row in its place.
    DBGridClie->setFocusPolicy(Qt::NoFocus);
    DBGridClie->hide();
    connect(DBGridClie, &QAbstractItemView::doubleClicked, this, [this] { RodarComando([this] { EscolherClienteDaLista(); }); });
    FTimerFone = new QTimer(this);
    FTimerFone->setObjectName(QStringLiteral("timerBuscaFone"));
    FTimerFone->setSingleShot(true);
    // Each edit restarts the 300 ms wait, so a number typed at one digit every 150 ms is searched
    // once, after the last digit. The timer hangs on textEdited, which Qt emits for user edits
    // only, so filling or clearing the field from code starts no search.
    FTimerFone->setInterval(300);
    connect(FTimerFone, &QTimer::timeout, this, [this] { RodarComando([this] { BuscarPeloFone(); }); });
    connect(edtFone, &QLineEdit::textEdited, this, [this] { FTimerFone->start(); });
    edtFone->installEventFilter(this);
    Panel13->setVisible(FAba == TAbaPDV::Delivery);
    const TCabecalhoDelivery c = CabecalhoSemCliente();
    edtCliente->setText(c.Cliente);
    pnEndereco->setText(c.Endereco);
    return Panel13;
}

// Builds the notes box only. Its text comes from AtualizarCabecalhoDelivery and goes back to the
// order through GravarObservacoesDoPedidoDaTela.
QWidget* TFrmPDV::MontarObservacoesDelivery(QWidget* pai) {
    Panel14 = new QWidget(pai);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    Panel14->setFixedHeight(80);
    auto* v = new QVBoxLayout(Panel14);
    v->setContentsMargins(8, 4, 8, 8);
    v->setSpacing(2);
    v->addWidget(Legenda(Panel14, QString::fromUtf8("Observações do pedido  ·  entrega, troco, ponto de referência")));
    DBMemo1 = new QPlainTextEdit(Panel14);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setFont(FonteDoTexto(14));
    DBMemo1->installEventFilter(this);
    v->addWidget(DBMemo1, 1);
    Panel14->setVisible(FAba == TAbaPDV::Delivery);
    return Panel14;
}

// The grid belongs to no layout here, so its place is worked out again each time it is shown,
// following the row if the window was resized in between.
void TFrmPDV::MostrarListaClientes(bool visivel) {
    DBGridClie->setVisible(visivel);
    if (!visivel) return;
    QWidget* pai = DBGridClie->parentWidget();
    // mapTo needs pai to be an ancestor of Panel13, so the two widgets must stay under the same
    // parent. With the row at (0, 60) and 1000 wide, the list lands at x 8, y 156, 984 wide and
    // 170 high.
    const QPoint topo = Panel13->mapTo(pai, QPoint(0, Panel13->height()));
    DBGridClie->setGeometry(topo.x() + 8, topo.y(), Panel13->width() - 16, 170);
    DBGridClie->raise();
}

void TFrmPDV::BuscarPeloFone() {
    // edtFoneExit also calls this directly, and stopping the timer keeps a pending run from
    // repeating the search.
    FTimerFone->stop();
    const QString digitos = TelefoneSemDDD(edtFone->text());
    // The length is measured without the area code, so typing the area code alone does not open
    // the list. The search itself receives the whole text.
    if (digitos.size() <= 3) {
        MostrarListaClientes(false);
        return;
    }
    const QList<TClienteFone> achados = BuscarClientePorTelefone(d, edtFone->text());
    std::vector<QVariantList> linhas;
    // The values must keep the order of the names and types given to Definir, and the code must
    // stay in column 0, where EscolherClienteDaLista reads it.
    for (const TClienteFone& c : achados) linhas.push_back({c.Codigo, c.Fantasia, c.Razao, c.Celular});
    FClientesFone->Definir({QStringLiteral("CODIGO"), QStringLiteral("FANTASIA"), QStringLiteral("RAZAO"), QStringLiteral("CELULAR1")},
                           {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Texto}, std::move(linhas));
    const QStringList titulos = {QString::fromUtf8("Código"), QStringLiteral("Fantasia"), QString::fromUtf8("Razão social"),
                                 QStringLiteral("Celular")};
    for (int i = 0; i < DBGridClie->QtdColunas() && i < titulos.size(); ++i) DBGridClie->Coluna(i)->SetTitulo(titulos[i]);
    // The first row becomes current at once, so Enter can pick it without an arrow key.
    if (FClientesFone->rowCount() > 0) DBGridClie->setCurrentIndex(FClientesFone->index(0, 1));
    MostrarListaClientes(FClientesFone->rowCount() > 0);
}

// Settles the typed number: several customers open the list, one opens the order, and none leads
// to the quick registration when the number is long enough and the server is there.
void TFrmPDV::edtFoneExit() {
    // EscolherClienteDaLista raises this flag before it moves the focus away. Without it that exit
    // would search again and, for a shared number, reopen the list just answered. The flag serves
    // one exit only.
    if (FClienteEscolhido) {
        FClienteEscolhido = false;
        return;
    }
    MostrarListaClientes(false);
    FTimerFone->stop();
    if (!TelefoneBuscavel(edtFone->text())) return;
    const QList<TClienteFone> achados = BuscarClientePorTelefone(d, edtFone->text());
    if (achados.size() > 1) {
        BuscarPeloFone();
        // AtualizarCabecalhoDelivery compares the label with this exact text to keep the warning
        // on screen, so both literals must change together.
        edtCliente->setText(QStringLiteral("Mais de um cliente com este número"));
        pnEndereco->setText(QStringLiteral("Escolha na lista (duplo clique) antes de lançar"));
        return;
    }
    if (achados.size() == 1) {
        AbrirPedidoDoCliente(*m_venda, achados.first().Codigo);
        AtualizarVenda();
        return;
    }
    edtCliente->clear();
    pnEndereco->clear();
    // Nine digits are a mobile number without its area code, so registration stops here. Eleven
    // digits, two of area code and nine of number, go on.
    if (SoDigitosDoTexto(edtFone->text()).size() <= 9) {
        edtCliente->setText(QString::fromUtf8("Cliente não encontrado"));
        pnEndereco->setText(QStringLiteral("Complete o celular com DDD para cadastrar"));
        return;
    }
    // This test comes after the search, so a customer already known is still found while the till
    // works on the copy. Only registering a new one is refused.
    if (d.NaCopia()) {
        LogAviso(kPDV, QStringLiteral("cadastro de cliente recusado"), QStringLiteral("o caixa esta sem o servidor"));
        edtCliente->setText(QString::fromUtf8("Cliente não encontrado"));
        pnEndereco->setText(QString::fromUtf8("Sem o servidor não dá para cadastrar: siga sem cliente ou com o CPF na nota"));
        return;
    }
    // No result is read from this call, so it can stop the registration only by throwing.
    ValidarCelularDelivery(edtFone->text());
    // Code 0 asks for a new customer. A result of zero or less leaves the order as it was, with
    // the header already blank.
    const int novo = ServicosVizinhos().CadastroRapidoDeCliente(0, SoDigitosDoTexto(edtFone->text()));
    if (novo > 0) {
        AbrirPedidoDoCliente(*m_venda, novo);
        AtualizarVenda();
    }
}

// Returns true when the key has been dealt with here and false when the field should handle it.
// Up, Down and Escape are taken only while the list is open with rows.
bool TFrmPDV::edtFoneKeyDown(QKeyEvent* e) {
    const int k = e->key();
    const bool lista = DBGridClie->isVisible() && FClientesFone->rowCount() > 0;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (lista) {
            RodarComando([this] { EscolherClienteDaLista(); });
        } else {
            FocarProduto();
        }
        return true;
    }
    if (lista && (k == Qt::Key_Down || k == Qt::Key_Up)) {
        const int atual = DBGridClie->currentIndex().isValid() ? DBGridClie->currentIndex().row() : 0;
        const int n = FClientesFone->rowCount();
        // The row is held inside the list: with three rows, Down on row 2 gives 3 and is brought
        // back to 2, and Up on row 0 stays at 0.
        DBGridClie->setCurrentIndex(FClientesFone->index(qBound(0, atual + (k == Qt::Key_Up ? -1 : 1), n - 1), 1));
        return true;
    }
    if (lista && k == Qt::Key_Escape) {
        MostrarListaClientes(false);
        return true;
    }
    return false;
}

void TFrmPDV::EscolherClienteDaLista() {
    const QModelIndex i = DBGridClie->currentIndex();
    if (!i.isValid()) return;
    const int cliente = FClientesFone->Valor(i.row(), 0).toInt();
    // Must be set before FocarProduto takes the focus from the phone field, since edtFoneExit
    // looks at it.
    FClienteEscolhido = true;
    MostrarListaClientes(false);
    AbrirPedidoDoCliente(*m_venda, cliente);
    AtualizarVenda();
    FocarProduto();
}

void TFrmPDV::LimparClienteDelivery() {
    if (FAba != TAbaPDV::Delivery) return;
    // A choice left over from the previous order would make the next exit from the phone field
    // skip its search.
    FClienteEscolhido = false;
    MostrarListaClientes(false);
    const QSignalBlocker bloqueio(edtFone);
    edtFone->clear();
    const TCabecalhoDelivery c = CabecalhoSemCliente();
    edtCliente->setText(c.Cliente);
    pnEndereco->setText(c.Endereco);
}

void TFrmPDV::AtualizarCabecalhoDelivery() {
    if (FAba != TAbaPDV::Delivery) return;
    const TCabecalhoDelivery c = CabecalhoDelivery(d, m_venda->Codigo());
    // The warning about a shared number survives refreshes until the order has a customer. Any
    // other text is replaced by what the order says.
    if (edtCliente->text() != QStringLiteral("Mais de um cliente com este número") || !c.SemCliente) {
        edtCliente->setText(c.Cliente);
        pnEndereco->setText(c.Endereco);
    }
    // The number is wiped only when nobody is typing it and no list is waiting for an answer. The
    // comparison below also keeps it while the shared-number warning is showing.
    if (c.SemCliente && !edtFone->hasFocus() && !DBGridClie->isVisible()) {
        const QSignalBlocker bloqueio(edtFone);
        if (edtCliente->text() == c.Cliente) edtFone->clear();
    }
    const QString notas = ObservacoesDoPedido(d, m_venda->Codigo());
    // Text being typed is not overwritten, and equal text is not set again because setPlainText
    // would reset the cursor and the undo history.
    if (!DBMemo1->hasFocus() && DBMemo1->toPlainText() != notas) DBMemo1->setPlainText(notas);
}

void TFrmPDV::GravarObservacoesDoPedidoDaTela() {
    if (FAba != TAbaPDV::Delivery || m_venda->Codigo() <= 0) return;
    // The comparison ignores spaces at both ends, so adding only those writes nothing. When
    // something else changed, the text is stored untrimmed.
    if (DBMemo1->toPlainText().trimmed() == ObservacoesDoPedido(d, m_venda->Codigo()).trimmed()) return;
    GravarObservacoesDoPedido(d, m_venda->Codigo(), DBMemo1->toPlainText());
}

void TFrmPDV::CadastrarClienteDoDelivery() {
    if (LimparTelefone(edtFone->text()).size() <= 8) {
        Avisar(QStringLiteral("Cliente do delivery"),
               QString::fromUtf8("Digite o celular do cliente (nove dígitos, sem DDD) antes de abrir o cadastro."));
        if (Panel13->isEnabled()) edtFone->setFocus();
        return;
    }
    ValidarCelularDelivery(edtFone->text());
    const QList<TClienteFone> achados = BuscarClientePorTelefone(d, edtFone->text());
    // A known number opens that customer's record instead of a new one. When several share the
    // number, the first one found is used.
    const int codigo = achados.isEmpty() ? 0 : achados.first().Codigo;
    const int salvo = ServicosVizinhos().CadastroRapidoDeCliente(codigo, SoDigitosDoTexto(edtFone->text()));
    if (salvo > 0) {
        AbrirPedidoDoCliente(*m_venda, salvo);
        AtualizarVenda();
    }
    edtFone->setFocus();
}
