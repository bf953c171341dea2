/*
 * Edits one sales order in a modal dialog and lists the sales of a period, from which an order can
 * be opened, cancelled, printed or sent as a PDF. The dialog holds the order in m_pedido and its
 * lines in m_itens; header changes are made on a copy, written through PedidoVenda and read back
 * by Reler, so the fields show what was stored. The list gathers its filters into one TFiltro,
 * from which CarregarLista fills the grid and the counters, while the item and payment pages
 * follow the current row. The list hands its own TDados to the dialog and reloads once the dialog
 * closes.
 */
#include "sales/telas/TelasPedido.h"
#include "sales/telas/ListaDeClientes.h"

#include "sales/telas/BuscaPorColuna.h"
#include "sales/telas/CartoesDeSituacao.h"
#include "sales/telas/PecasDasTelasVendas.h"
#include "registers/telas/CadastrosDosEditores.h"

#include "access/FrmSupervisor.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "core/data/Dados.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Abas.h"
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/telas/FrmAbreCaixa.h"
#include "checkout/telas/PedidoDoTitulo.h"
#include "sales/impressao/BobinaPedido.h"
#include "sales/impressao/TextoDaBobina.h"
#include "sales/telas/JanelaImpressao.h"
#include "sales/impressao/PdfDocumentos.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/base/PastaDoPrograma.h"
#include "ui/reports/WhatsApp.h"
#include "sales/pedido/ListaVendas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

using namespace PecasVendas;

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

// Text that LerValorDigitado cannot read gives padrao instead of an error, so each caller decides
// what a blank field means. Quantities fall back to Decimal(1, 0), while prices, discounts and
// surcharges fall back to Decimal().
Decimal LerNumero(const QString& texto, const Decimal& padrao) {
    const auto v = LerValorDigitado(texto);
    return v ? *v : padrao;
}

}  // namespace

// ------------------------------------------------------------ the order

TfrmCadvenda::TfrmCadvenda(TDados& dados, int venda, QWidget* dono)
    : QDialog(dono), d(dados), m_cadastros(new TCadastrosDoEditor(dados, this, PedidoVenda::kArea, false)) {
    setObjectName(QStringLiteral("frmCadvenda"));
    setWindowTitle(QStringLiteral("Pedido de Venda"));
    // The widgets must exist before anything else here runs: the next lines set the price field's
    // read-only state, and Reler writes to nearly every field Montar creates.
    Montar();
    // Starts as true, so the price is locked only when PrecoEditavel is read and answers false.
    bool precoLivre = true;
    Tentar([&] { precoLivre = PedidoVenda::PrecoEditavel(d, d.idEmpresa); });
    edtPrecoP->setReadOnly(!precoLivre);
    d.tela = PedidoVenda::kTela;
    LogPasso(PedidoVenda::kArea, QStringLiteral("Abrindo a tela de pedido de venda"));
    if (!PedidoVenda::ConferirTerminal(d)) Avisar(kAtencao, QString::fromUtf8("Terminal não cadastrado!"));
    if (!PedidoVenda::ConferirCaixaAberto(d)) {
        if (!Confirmar(QStringLiteral("Caixa fechado"), QString::fromUtf8("O caixa desta estação está fechado. Deseja abrir agora?"),
                       {}, {}, QStringLiteral("Abrir o caixa"), QString::fromUtf8("Agora não"))) {
            // The dialog is not running yet inside its constructor, so a direct reject would be
            // undone by the exec that follows. The zero timer fires once exec has its event loop
            // going. QDialog::reject is called by its full name to skip this class's own reject,
            // which would ask for confirmation and close an order that was never loaded.
            QTimer::singleShot(0, this, [this] { QDialog::reject(); });
            return;
        }
        TfrmAbreCaixa abertura(d, this);
        abertura.exec();
        // The cash opening screen works on the same TDados, so d.tela is set to this screen again
        // before the checks go on.
        d.tela = PedidoVenda::kTela;
        PedidoVenda::ConferirCaixaAberto(d);
    }
    // A positive venda opens that order, as Alterar does with the selected row. Novo passes 0, and
    // then VendaExiste supplies the number to load for the current company. If the load throws,
    // m_pedido keeps its initial value, and the methods that write the header test Codigo before
    // they act.
    Tentar([&] { m_pedido = PedidoVenda::LerPedido(d, venda > 0 ? venda : PedidoVenda::VendaExiste(d, d.idEmpresa)); });
    Reler();
    EdtProdutoP->setFocus();
}

// The helper is held by a plain pointer and belongs to this dialog. Deleting it here ends it while
// the child widgets still exist, since QDialog destroys those only after this body has run.
TfrmCadvenda::~TfrmCadvenda() { delete m_cadastros; }

// Builds the widgets from top to bottom and then connects them. The connections come last because
// their slots reach across the dialog: leaving a total, for instance, ends in Reler, which touches
// the grid, the memo, the customer list and the labels.
void TfrmCadvenda::Montar() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Pedido de Venda"),
                                QString::fromUtf8("Escolha o cliente, lance os itens pelo código, código de barras ou "
                                                  "descrição, e feche a venda no F3.")));
    auto* g = new QGridLayout;
    g->setContentsMargins(24, 8, 24, 4);
    edtCliente = Campo(this, "edtCliente", 100);
    EdtProdutoP = Campo(this, "EdtProdutoP");
    edtQtdP = Campo(this, "edtQtdP", 12);
    edtPrecoP = Campo(this, "edtPrecoP", 14);
    // One unit at 0,00 is the resting state of the entry row; Lancar puts the same two texts back
    // after an item goes in.
    edtQtdP->setText(QStringLiteral("1"));
    edtPrecoP->setText(QStringLiteral("0,00"));
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    g->addWidget(Caixa(edtCliente), 0, 1);
    cbVendedor = new QComboBox(this);
    cbVendedor->setObjectName(QStringLiteral("cbVendedor"));
    g->addWidget(new QLabel(QStringLiteral("Vendedor"), this), 0, 2);
    g->addWidget(cbVendedor, 0, 3);
    g->addWidget(new QLabel(QString::fromUtf8("F12 · Código, código de barras, descrição ou referência"), this), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Qtd"), this), 1, 2);
    g->addWidget(new QLabel(QString::fromUtf8("Preço"), this), 1, 3);
    g->addWidget(Caixa(EdtProdutoP), 2, 0, 1, 2);
    g->addWidget(Caixa(edtQtdP), 2, 2);
    g->addWidget(Caixa(edtPrecoP), 2, 3);
    v->addLayout(g);
    m_modelo = new TModeloConsulta(this);
    DBGridP = new TGradeBS(this);
    DBGridP->setObjectName(QStringLiteral("DBGridP"));
    DBGridP->SetSomenteLeitura(true);
    DBGridP->SetTextoVazio(QStringLiteral("Tecla DEL exclui o item selecionado"));
    DBGridP->setModel(m_modelo);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 4);
    const TPaginasDoEditor paginas = CriarPaginasDoEditor(this, DBGridP, "abasPedido", "memoObservacoes", [this] { GuardarObservacoes(); });
    abasPedido = paginas.abas;
    paginasPedido = paginas.paginas;
    memoObservacoes = paginas.memo;
    // The memo is not a QLineEdit, so the loop further down that installs the filter on the edit
    // fields does not reach it. Without this line eventFilter would not see the memo lose focus
    // and the notes would not be stored at that moment.
    memoObservacoes->installEventFilter(this);
    meio->addWidget(abasPedido);
    meio->addWidget(paginasPedido, 1);
    v->addLayout(meio, 1);
    edtDescPerc = Campo(this, "edtDescPerc", 8);
    edtDescValor = Campo(this, "edtDescValor", 14);
    edtAcrPerc = Campo(this, "edtAcrPerc", 8);
    edtAcrValor = Campo(this, "edtAcrValor", 14);
    lblSubtotal = new QLabel(this);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QGridLayout* t = CriarCartaoDeTotais({QStringLiteral("Subtotal dos itens"), QStringLiteral("Desconto %"), QStringLiteral("Desconto R$"),
                                          QString::fromUtf8("Acréscimo %"), QString::fromUtf8("Acréscimo R$"), QStringLiteral("TOTAL DO PEDIDO")},
                                         {lblSubtotal, Caixa(edtDescPerc), Caixa(edtDescValor), Caixa(edtAcrPerc), Caixa(edtAcrValor), lblTotal},
                                         this);
    v->addLayout(t);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava o pedido e fecha a tela"), [this] { Gravar(); }, fnGravar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Finalizar"), QStringLiteral("Fecha a venda deste pedido e segue para o pagamento"),
                       [this] { Finalizar(); }, fnProcessar)
        ->setObjectName(QStringLiteral("btnFinalizar"));
    m_cadastros->CriarBotoes(barra, QString::fromUtf8("Abre o cadastro de produto para incluir um que ainda não existe"),
                             QString::fromUtf8("Abre o cadastro de cliente para incluir um que ainda não existe"));
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    // findChildren returns only the fields that exist at this point, so a new edit field has to be
    // created above this loop for Delete to act on the items from inside it.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    // Enter drives the entry row as a chain: product runs the search and moves to the quantity,
    // quantity moves to the price, and price launches the item and returns to the product. A whole
    // item can therefore be entered without the mouse.
    connect(EdtProdutoP, &QLineEdit::returnPressed, this, &TfrmCadvenda::Pesquisar);
    connect(edtQtdP, &QLineEdit::returnPressed, this, [this] { edtPrecoP->setFocus(); edtPrecoP->selectAll(); });
    connect(edtPrecoP, &QLineEdit::returnPressed, this, &TfrmCadvenda::Lancar);
    connect(edtCliente, &QLineEdit::editingFinished, this, &TfrmCadvenda::AplicarCliente);
    MontarListaDeClientes();
    try {
        // The seller's code travels as the item's data beside the visible name. The slot below
        // reads it with currentData and Reler finds the row with findData, so both work with the
        // code and not with the position in the list.
        for (const auto& [codigo, nome] : PedidoVenda::Vendedores(d)) cbVendedor->addItem(nome, codigo);
    } catch (const std::exception& e) {
        // The order goes on without the list.
        LogErro(PedidoVenda::kArea, QStringLiteral("Lista de vendedores"), MensagemDaExcecao(e));
    }
    connect(cbVendedor, &QComboBox::activated, this, [this] {
        GuardarCabecalho([this](PedidoVenda::TPedido& p) { p.Vendedor = cbVendedor->currentData().toInt(); });
    });
    // Each of the four fields is tied to its own rule and to the order member it fills. The three
    // must be changed together: a field paired with another's member would write the typed number
    // in the wrong place before the rule runs.
    connect(edtDescPerc, &QLineEdit::editingFinished, this,
            [this] { SairDoTotal(PedidoVenda::SairDescontoPercentual, edtDescPerc, &PedidoVenda::TPedido::Percentual); });
    connect(edtDescValor, &QLineEdit::editingFinished, this,
            [this] { SairDoTotal(PedidoVenda::SairDescontoValor, edtDescValor, &PedidoVenda::TPedido::Desconto); });
    connect(edtAcrPerc, &QLineEdit::editingFinished, this,
            [this] { SairDoTotal(PedidoVenda::SairAcrescimoPercentual, edtAcrPerc, &PedidoVenda::TPedido::PercentualAcrescimo); });
    connect(edtAcrValor, &QLineEdit::editingFinished, this,
            [this] { SairDoTotal(PedidoVenda::SairAcrescimoValor, edtAcrValor, &PedidoVenda::TPedido::Acrescimo); });
    InstalarFocoSublinhado(this);
    resize(1100, 680);
}

// Discards the copy in memory and shows the stored order. It runs after a refused or failed change
// as well as after a good one, which is how a rejected number disappears from its field. With
// Codigo at 0 or below nothing is read and the item grid is emptied. The product, quantity and
// price fields are left alone, so a half-entered item survives the refresh.
void TfrmCadvenda::Reler() {
    if (m_pedido.Codigo > 0) m_pedido = PedidoVenda::LerPedido(d, m_pedido.Codigo);
    m_itens = m_pedido.Codigo > 0 ? PedidoVenda::ItensDoPedido(d, m_pedido.Codigo) : std::vector<PedidoVenda::TLinhaPedido>{};
    std::vector<QVariantList> linhas;
    // Grid rows are built in the order of m_itens, one for one. ExcluirItem depends on this, since
    // it uses the row number as the index into m_itens; sorting or filtering only one of the two
    // would delete the wrong item.
    for (const auto& l : m_itens)
        linhas.push_back({l.Item, l.Produto, l.Descricao, QVariant::fromValue(l.Qtd), l.Unidade, QVariant::fromValue(l.Preco),
                          QVariant::fromValue(l.Total)});
    MostrarLinhas(DBGridP, m_modelo,
                  {{"ITEM", TTipoCampo::Inteiro, "Item", 50},
                   {"ID_PRODUTO", TTipoCampo::Inteiro, "Código", 80},
                   {"DESCRICAO_SL", TTipoCampo::Texto, "Descrição", 480},
                   {"QTD", TTipoCampo::Decimal, "Qtd", 80},
                   {"UNIDADE", TTipoCampo::Texto, "Und.", 50},
                   {"PRECO", TTipoCampo::Decimal, "Preço R$", 100},
                   {"TOTAL", TTipoCampo::Decimal, "Total R$", 100}},
                  std::move(linhas));
    if (m_modelo->rowCount() > 0) DBGridP->selectRow(0);
    edtCliente->setText(m_pedido.Nome);
    lstClientes->SetConhecido(m_pedido.Nome);
    {
        const QSignalBlocker semGravar(cbVendedor);
        // A seller who is not in the combo makes findData return -1, which leaves it with no
        // selection instead of showing somebody else's name.
        cbVendedor->setCurrentIndex(cbVendedor->findData(m_pedido.Vendedor));
    }
    // While the user is typing, the memo holds text that has not been stored yet, and writing the
    // stored notes over it would lose that text. It is stored when focus leaves the memo.
    if (!memoObservacoes->hasFocus()) memoObservacoes->setPlainText(m_pedido.Observacoes);
    edtDescPerc->setText(Dinheiro(m_pedido.Percentual));
    edtDescValor->setText(Dinheiro(m_pedido.Desconto));
    edtAcrPerc->setText(Dinheiro(m_pedido.PercentualAcrescimo));
    edtAcrValor->setText(Dinheiro(m_pedido.Acrescimo));
    lblSubtotal->setText(Dinheiro(m_pedido.Subtotal));
    lblTotal->setText(Dinheiro(m_pedido.Total));
    setWindowTitle(QStringLiteral("Pedido de Venda nº %1").arg(m_pedido.Codigo));
}

// Shared by the four discount and surcharge fields; alvo is a pointer to the member that receives
// the typed number. Typing 10 in edtDescPerc puts 10 in p.Percentual, then SairDescontoPercentual
// works on p, and the totals are checked before anything is saved. Because p is a copy, a refusal
// leaves m_pedido as it was and Reler restores the old figures on screen.
void TfrmCadvenda::SairDoTotal(void (*regra)(PedidoVenda::TPedido&), QLineEdit* campo, Decimal PedidoVenda::TPedido::*alvo) {
    if (m_pedido.Codigo <= 0) return;
    PedidoVenda::TPedido p = m_pedido;
    p.*alvo = LerNumero(campo->text(), Decimal());
    regra(p);
    const QString recusa = PedidoVenda::ConferirTotaisDigitados(p);
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        Reler();
        return;
    }
    Tentar([&] { PedidoVenda::GravarCabecalho(d, p); });
    Reler();
}

// Applies one change to a copy of the header, saves the copy and reads the order back. The
// caller's function only has to set its own member; the rest of the header is written as it was
// last read. Without a loaded order nothing happens.
void TfrmCadvenda::GuardarCabecalho(const std::function<void(PedidoVenda::TPedido&)>& mudar) {
    if (m_pedido.Codigo <= 0) return;
    PedidoVenda::TPedido p = m_pedido;
    mudar(p);
    Tentar([&] { PedidoVenda::GravarCabecalho(d, p); });
    Reler();
}

void TfrmCadvenda::GuardarObservacoes() {
    // The comparison spares a write and a full refresh each time the memo is left with its text
    // untouched.
    if (memoObservacoes->toPlainText() != m_pedido.Observacoes)
        GuardarCabecalho([this](PedidoVenda::TPedido& p) { p.Observacoes = memoObservacoes->toPlainText(); });
}

// Page 0 holds the item grid. Searching from the notes page is refused with a message, while
// Lancar makes the same page test silently.
bool TfrmCadvenda::NaPaginaDeItens() {
    if (paginasPedido->currentIndex() == 0) return true;
    Avisar(kAtencao, QString::fromUtf8("Click em Itens pra iniciar a inclusão!!!"));
    return false;
}

void TfrmCadvenda::MontarListaDeClientes() {
    lstClientes = new TListaDeClientes(d, edtCliente, this);
    // Saves the chosen customer first and moves on afterwards. Moving the focus makes edtCliente
    // report the end of editing, which calls AplicarCliente again; by then the field normally
    // matches the stored name and that second call ends early.
    connect(lstClientes, &TListaDeClientes::Escolheu, this, [this] {
        AplicarCliente();
        EdtProdutoP->setFocus();
    });
}

// Enter goes on to the product only with a customer chosen.
bool TfrmCadvenda::TeclaNoCliente(int tecla) {
    // The list gets the key first, so keys it uses for itself do not reach the edit field. Enter
    // is always swallowed here, even when AceitarEnter refuses it and the focus stays, which also
    // keeps it from pressing a default button of the dialog. When it is accepted, the focus change
    // is what triggers editingFinished and so AplicarCliente.
    if (lstClientes->Tecla(tecla)) return true;
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    if (lstClientes->AceitarEnter()) EdtProdutoP->setFocus();
    return true;
}

void TfrmCadvenda::AplicarCliente() {
    const QString nome = edtCliente->text().trimmed().toUpper();
    // Leaving the field empty or with the name already stored is no change, so only the list is
    // closed. The typed text is trimmed and upper-cased before it is compared.
    if (m_pedido.Codigo <= 0 || nome.isEmpty() || nome == m_pedido.Nome) return lstClientes->Fechar();
    // The choice is copied out before the list closes, so the code below does not depend on what
    // closing does to it. A customer picked from the list is used as it stands; only typed text
    // goes through AcharCliente.
    const std::optional<PedidoVenda::TClienteAchado> escolhido = lstClientes->Escolhido();
    lstClientes->Fechar();
    Tentar([&] {
        const PedidoVenda::TClienteAchado c = escolhido ? *escolhido : PedidoVenda::AcharCliente(d, nome);
        PedidoVenda::TPedido p = m_pedido;
        p.Cliente = c.Codigo;
        p.Nome = c.Razao;
        PedidoVenda::GravarCabecalho(d, p);
    });
    Reler();
}

// Finds a product from the text in EdtProdutoP and prepares the quantity and price, but adds
// nothing to the order; that is left to Lancar. When several products match, the first one is
// taken.
void TfrmCadvenda::Pesquisar() {
    if (!NaPaginaDeItens()) return;
    const QString texto = EdtProdutoP->text();
    if (texto.trimmed().isEmpty()) {
        // m_produto is kept after an item is launched, so Enter on the empty field then means the
        // customer has finished and goes to payment. Before any product has been found, the same
        // key does nothing.
        if (m_produto.CODIGO > 0) Finalizar();
        return;
    }
    // Text beginning with an asterisk has no quantity before it, so it is left in the field
    // without a search or a message.
    if (texto.trimmed().startsWith('*')) return;
    const TTextoLancamento t = LerTextoLancamento(texto);
    const TConfigLancamentoNFe cfg = LerConfigLancamentoNFe(d, d.idEmpresa);
    std::vector<TProdutoBuscaNFe> achados;
    Tentar([&] {
        // A term that TermoNumerico accepts is searched by code and any other by description. The
        // choice looks at t.Termo, the part LerTextoLancamento separates from the quantity, not at
        // the whole field.
        achados = TermoNumerico(t.Termo) ? PesquisarPorCodigo(d, d.idEmpresa, cfg, t.Termo)
                                         : PesquisarPorDescricao(d, d.idEmpresa, cfg, t.Termo);
    });
    if (achados.empty()) {
        Avisar(kAtencao, QString::fromUtf8("O código do produto informado não está cadastrado no sistema."));
        EdtProdutoP->clear();
        // Forgets the product found earlier, so that Enter in the price field cannot launch it
        // under a search that found nothing.
        m_produto = {};
        return;
    }
    m_produto = achados.front();
    // A quantity typed with the product wins over the one in edtQtdP. It is settled before the
    // price, because PrecoParaQuantidade takes it, along with the customer, to work out the price.
    m_qtd = t.ComQuantidade ? t.Quantidade : LerNumero(edtQtdP->text(), Decimal(1, 0));
    edtQtdP->setText(FormatarValorDigitado(m_qtd));
    edtPrecoP->setText(Dinheiro(PrecoParaQuantidade(d, m_produto, m_pedido.Cliente, m_qtd)));
    // Keeps the typed prefix up to and including the asterisk and swaps the rest for the
    // description. With 3*789 indexOf gives 1, left(2) keeps 3* and the description follows.
    // Without an asterisk indexOf gives -1, left(0) is empty and only the description remains.
    EdtProdutoP->setText(texto.left(texto.indexOf('*') + 1) + m_produto.DESCRICAO);
    edtQtdP->setFocus();
    edtQtdP->selectAll();
}

void TfrmCadvenda::Lancar() {
    if (m_produto.CODIGO <= 0 || m_pedido.Codigo <= 0 || paginasPedido->currentIndex() != 0) return;
    // Quantity and price are read from the fields again, not from what Pesquisar worked out, so
    // whatever the user changed on the way is what goes into the order.
    const Decimal qtd = LerNumero(edtQtdP->text(), Decimal(1, 0));
    const Decimal preco = LerNumero(edtPrecoP->text(), Decimal());
    Tentar([&] {
        const TConferenciaLancamento c = PedidoVenda::LancarItem(d, m_pedido.Codigo, m_produto, qtd, preco);
        if (!c.Aceito) {
            if (c.Erro) MostrarErro(c.Titulo, c.Texto);
            else Avisar(c.Titulo, c.Texto);
            // This return leaves only the lambda. The typed values stay for correction when Limpar
            // is not set, but Reler and the move back to the product field still run.
            if (!c.Limpar) return;
        }
        EdtProdutoP->clear();
        edtQtdP->setText(QStringLiteral("1"));
        edtPrecoP->setText(QStringLiteral("0,00"));
    });
    Reler();
    EdtProdutoP->setFocus();
}

void TfrmCadvenda::ExcluirItem() {
    const int linha = DBGridP->currentIndex().row();
    // An empty grid has no current index and gives row -1. The upper limit guards the access to
    // m_itens, which is indexed by the grid row.
    if (linha < 0 || linha >= static_cast<int>(m_itens.size())) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Excluir Produto?"))) return;
    Tentar([&] { PedidoVenda::ExcluirItem(d, m_pedido.Codigo, m_itens[linha].Codigo); });
    Reler();
}

void TfrmCadvenda::Gravar() {
    // ConferirGravacao answers with the reason for refusing; an empty text means the order may be
    // saved.
    const QString recusa = PedidoVenda::ConferirGravacao(d, m_pedido.Codigo);
    if (!recusa.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), recusa);
        EdtProdutoP->setFocus();
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Gravar a Venda?"))) return;
    bool gravou = false;
    Tentar([&] {
        PedidoVenda::GravarPedido(d, m_pedido.Codigo);
        // Reached only if GravarPedido did not throw. Without the flag, a failed save would go on
        // to the success message and close the screen.
        gravou = true;
    });
    if (!gravou) return;
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Venda Gravada com Sucesso!!"));
    // Closes through this class's reject, so the exit question is asked here too and FecharPedido
    // runs on the saved order. Answering no keeps the screen open.
    reject();
}

void TfrmCadvenda::Finalizar() {
    const PedidoVenda::TRecusaPedido r = PedidoVenda::ConferirFinalizacao(d, m_pedido.Codigo);
    if (!r.Vazia()) {
        if (r.Erro) {
            // On an error the screen is moved to the order VendaExiste returns before the message
            // appears, so the user reads it over the order now in use. A plain warning leaves the
            // current order in place.
            Tentar([&] { m_pedido = PedidoVenda::LerPedido(d, PedidoVenda::VendaExiste(d, d.idEmpresa)); });
            Reler();
            MostrarErro(r.Titulo, r.Texto);
        } else {
            Avisar(r.Titulo, r.Texto);
        }
        return;
    }
    Tentar([&] {
        const bool pago = PagarPedido(d, m_pedido.Codigo);
        d.tela = PedidoVenda::kTela;
        // Leaves only the lambda: an unpaid order stays in m_pedido, and the Reler at the end
        // shows it again with whatever the payment screen stored.
        if (!pago) return;
        // On a station where TerminalCaixa is not set, the paid order is also saved here by
        // GravarPedido and the user is told so.
        if (!d.TerminalCaixa) {
            PedidoVenda::GravarPedido(d, m_pedido.Codigo);
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Venda Gravada com Sucesso!!"));
        }
        // The paid order's number is still in m_pedido.Codigo and is what the next one is derived
        // from, so it must not be reset earlier. The dialog stays open, ready for the following
        // sale.
        m_pedido = PedidoVenda::LerPedido(d, PedidoVenda::ProximoPedidoAposPagamento(d, m_pedido.Codigo, d.idEmpresa));
    });
    // Set again outside the lambda because an exception in PagarPedido would skip the assignment
    // inside it.
    d.tela = PedidoVenda::kTela;
    Reler();
}

// Esc, the window's close button and the footer button all arrive here, since QDialog turns each
// way of closing into reject. Refusing the question returns without calling the base method, and
// that is what keeps the dialog open.
void TfrmCadvenda::reject() {
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Deseja Sair da Tela?"))) return;
    Tentar([&] { PedidoVenda::FecharPedido(d, m_pedido.Codigo, false); });
    QDialog::reject();
}

bool TfrmCadvenda::eventFilter(QObject* o, QEvent* e) {
    if (o == edtCliente && e->type() == QEvent::KeyPress && TeclaNoCliente(static_cast<QKeyEvent*>(e)->key())) return true;
    // The notes are stored when the memo is left.
    if (o == memoObservacoes) {
        // Every memo event returns inside this block and the event itself is passed on, so Delete
        // keeps its normal editing use in the notes.
        if (e->type() == QEvent::FocusOut) GuardarObservacoes();
        return QDialog::eventFilter(o, e);
    }
    // In the single-line fields Delete removes the selected order item, after confirmation,
    // instead of a character. Returning true stops the field from also editing its text; Backspace
    // is not affected.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
        qobject_cast<QLineEdit*>(o)) {
        ExcluirItem();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmCadvenda::keyPressEvent(QKeyEvent* e) {
    // The registration helper sees the key before this screen's own shortcuts, so a key it accepts
    // goes no further. Esc is not in the switch: QDialog::keyPressEvent turns it into a call to
    // reject.
    if (m_cadastros->Tecla(e)) return;
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    case Qt::Key_F3: Finalizar(); return;
    case Qt::Key_Delete: ExcluirItem(); return;
    case Qt::Key_F11:
    case Qt::Key_F12: EdtProdutoP->setFocus(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// ------------------------------------------------------------ the list

TfrmPedidoVenda::TfrmPedidoVenda(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), d(dados), m_chave(chave) {
    setObjectName(QStringLiteral("frmPedidoVenda"));
    // The editing right is read once, when the screen is built. It hides the cancel button and
    // also disables F4 in keyPressEvent; both places have to agree, since hiding a button does not
    // stop its key.
    m_editar = DireitosDaTela(d, m_chave, QStringLiteral("frmPedidoVenda")).Editar;
    setWindowTitle(QStringLiteral("Pedido de Vendas"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Lista de Vendas"),
                                QString::fromUtf8("Tudo que foi vendido no período: pedido, cupom e nota. Os cartões contam e "
                                                  "filtram.")));
    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(24, 4, 24, 4);
    // The position of a card is the situation number used everywhere else. Clicking ABERTAS gives
    // 1, which becomes f.Situacao and then picks Quantidade[1] and Total[1] for the footer.
    // Reordering or adding cards therefore means changing the counters and the loop of five in
    // CarregarLista as well.
    cartoes = new TCartoesDeSituacao(this, cards,
                                     {{"TODAS", QString::fromUtf8("Todas as vendas do período"), 0x6C757D},
                                      {"ABERTAS", QString::fromUtf8("Abertas: comecaram e ainda não foram gravadas"), 0x0D6EFD},
                                      {"GRAVADAS", QString::fromUtf8("Gravadas: têm itens e ainda não fecharam"), 0xB98900},
                                      {"FECHADAS", QString::fromUtf8("Fechadas: a venda foi concluída"), 0x198754},
                                      {"CANCELADAS", QStringLiteral("Canceladas"), 0x6C757D}},
                                     [this](int i) {
                                         m_situacao = i;
                                         LogPasso(ListaVendas::kArea, QStringLiteral("lista de vendas"),
                                                  QString::fromUtf8("situação ") + cartoes->FRotSit[i]->text());
                                         CarregarLista();
                                     });
    FNumSit = cartoes->FNumSit;
    v->addLayout(cards);
    auto* filtro = new QHBoxLayout;
    filtro->setContentsMargins(24, 4, 24, 4);
    edtLoc = Campo(this, "edtLoc", 35);
    edtLoc->setPlaceholderText(QStringLiteral("Localizar por Número"));
    cpDataInicial = new TCampoData(this);
    cpDataFinal = new TCampoData(this);
    const QDate hoje = Relogio::Agora().date();
    // The period opens on the first day of the current month and ends today: on the 17th it covers
    // days 1 to 17, and on the 1st both dates are the same.
    cpDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    cpDataFinal->SetData(hoje);
    filtro->addWidget(Caixa(edtLoc), 1);
    edtLoc->parentWidget()->setMinimumWidth(320);
    filtro->addWidget(CriarLupa(this, edtLoc));
    filtro->addWidget(new QLabel(QString::fromUtf8("Período"), this));
    filtro->addWidget(cpDataInicial);
    filtro->addWidget(new QLabel(QString::fromUtf8("até"), this));
    filtro->addWidget(cpDataFinal);
    cbDocumento = new QComboBox(this);
    cbDocumento->setObjectName(QStringLiteral("cbDocumento"));
    cbDocumento->addItems({QStringLiteral("Todos"), QStringLiteral("Sem nota"), QStringLiteral("Com nota")});
    cbDocumento->setToolTip(QString::fromUtf8("Sem nota: a venda ainda não virou DAV em documento fiscal. Com nota: já tem NFC-e ou "
                                              "NF-e autorizada."));
    filtro->addWidget(cbDocumento);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), this);
    filtrar->setToolTip(QStringLiteral("Aplica o período digitado"));
    filtro->addWidget(filtrar);
    connect(filtrar, &QPushButton::clicked, this, [this] {
        CarregarLista();
        edtLoc->setFocus();
    });
    // Connected after addItems on purpose. Filling an empty combo moves its index from -1 to 0 and
    // emits this signal, which would load the list before the grid and the column search exist.
    connect(cbDocumento, &QComboBox::currentIndexChanged, this, [this](int i) {
        LogPasso(ListaVendas::kArea, QStringLiteral("lista de vendas"), QStringLiteral("documento ") + cbDocumento->itemText(i));
        CarregarLista();
    });
    chkEntrega = new QCheckBox(QString::fromUtf8("Imprime o endereço do cliente"), this);
    chkEntrega->setObjectName(QStringLiteral("chkEntrega"));
    filtro->addWidget(chkEntrega);
    v->addLayout(filtro);
    // The model is returned through the reference, so each member pointer is set before setModel
    // needs it. The event filter lets the function keys work while a grid has the focus.
    auto novaGrade = [this](const char* nome, const QString& vazio, TModeloConsulta*& modelo) {
        modelo = new TModeloConsulta(this);
        auto* g = new TGradeBS(this);
        g->setObjectName(QLatin1String(nome));
        g->SetSomenteLeitura(true);
        g->SetTextoVazio(vazio);
        g->setModel(modelo);
        g->installEventFilter(this);
        return g;
    };
    grade = novaGrade("grdVendas", QString::fromUtf8("Nenhuma venda no período"), m_modelo);
    gradeItens = novaGrade("grdItens", QStringLiteral("A venda selecionada não tem itens"), m_modeloItens);
    gradePagamentos = novaGrade("grdPagamentos", QStringLiteral("A venda selecionada não tem pagamentos"), m_modeloPagamentos);
    paginas = new QStackedWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    // Pages go in the same order as the tab captions further down, because the tab's index is used
    // directly as the page index.
    for (TGradeBS* g : {grade, gradeItens, gradePagamentos}) paginas->addWidget(g);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 4);
    meio->addWidget(paginas, 1);
    auto* rodapeLista = new QHBoxLayout;
    abasPaginas = new TAbasBS(this);
    abasPaginas->setObjectName(QStringLiteral("abasPaginas"));
    abasPaginas->SetItens({QStringLiteral("Vendas"), QStringLiteral("Itens"), QStringLiteral("Forma de Pagamento")});
    abasPaginas->setMinimumWidth(abasPaginas->LarguraTotal());
    rodapeLista->addWidget(abasPaginas);
    connect(abasPaginas, &TAbasBS::OnTrocar, this, [this] { paginas->setCurrentIndex(abasPaginas->Indice()); });
    lbContagem = new QLabel(this);
    lbContagem->setObjectName(QStringLiteral("lbContagem"));
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    rodapeLista->addWidget(lbContagem, 1);
    rodapeLista->addWidget(new QLabel(QStringLiteral("TOTAL |"), this));
    rodapeLista->addWidget(lbTotal);
    meio->addLayout(rodapeLista);
    v->addLayout(meio, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Nova"), QStringLiteral("Abre uma venda nova"), [this] { Novo(); }, fnNovo);
    CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Alterar"), QString::fromUtf8("Abre a venda selecionada para edição"),
                       [this] { Alterar(); }, fnEditar);
    btnCancelar = CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Cancelar"),
                                     QStringLiteral("Cancela a venda selecionada e estorna estoque e financeiro"),
                                     [this] { Cancelar(); }, fnExcluir);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setVisible(m_editar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F6 · Imprimir"), QString::fromUtf8("Abre o quadro de impressão do pedido"),
                       [this] { Imprimir(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QStringLiteral("F7 · WhatsApp"), QStringLiteral("Manda o pedido em PDF ao cliente pelo Falador"),
                       [this] { WhatsApp(); }, fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F9 · E-mail"), QStringLiteral("Manda o pedido em PDF por e-mail"), [this] { Email(); },
                       fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Atualizar"), QStringLiteral("F5 · Atualizar -- recarrega a lista"), [this] { CarregarLista(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    v->addWidget(barra);
    // Connected only now that the grid exists, and each change of the text reloads the list, so
    // the search narrows as the user types.
    connect(edtLoc, &QLineEdit::textChanged, this, &TfrmPedidoVenda::CarregarLista);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmPedidoVenda::Alterar);
    // The situation cell as a tag in the situation's colour.
    connect(grade, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        // Column 1 holds the visible text and column 9 the hidden situation code that chooses the
        // colour. The white fill covers what the grid already painted and stops one pixel short of
        // the bottom edge, leaving that row of pixels as it was.
        const QString texto = m_modelo->Valor(i.row(), 1).toString().trimmed();
        if (i.column() != 1 || texto.isEmpty()) return;
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        DesenharEtiquetaNaCelula(*p, r, texto, ListaVendas::CorDaSituacao(m_modelo->Valor(i.row(), 9).toString().trimmed()));
    });
    const QString porData = QString::fromUtf8("A busca por Data é pelo período ao lado");
    auto por = [](const char* titulo) { return QStringLiteral("Localizar por ") + QString::fromUtf8(titulo); };
    // The search columns are listed in the same order as the visible grid columns, so the column
    // number of a clicked title selects the matching entry. The hidden SITUACAO column comes last
    // and has no entry.
    busca = new TBuscaPorColuna(grade, edtLoc, cpDataInicial,
                                {{"CODIGO", por("Número"), TBuscaPorColuna::Numero},
                                 {"VIRTUAL_SITUACAO", por("Situação")},
                                 {"DATA_EMISSAO", porData, TBuscaPorColuna::Texto, true},
                                 {"RAZAO", por("Cliente")},
                                 {"VIRTUAL_VENDEDOR", por("Vendedor")},
                                 {"TOTAL", por("Total"), TBuscaPorColuna::Valor},
                                 {"VIRTUAL_TIPO", por("Tipo")},
                                 {"HORA", por("Hora")},
                                 {"OBS", por("Local")}},
                                [this] { CarregarLista(); }, this);
    // The list starts on the number ascending, so that its opening click turns it newest first.
    busca->PartirDe(0);
    // setModel gives a view a new selection model, so this connection has to be made after
    // novaGrade has set it; one made on an earlier selection model would not fire.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostrarDetalhes(); });
    InstalarFocoSublinhado(this);
}

void TfrmPedidoVenda::TituloClicado(int coluna) { busca->Clicar(coluna); }

// Fills the item and payment pages for the current sale. With no sale selected both lists stay
// empty and are still shown, which clears the rows of the previous one. The grids are filled only
// after both queries have been read, so a failed read does not leave one page on the new sale and
// the other on the old.
void TfrmPedidoVenda::MostrarDetalhes() {
    const int venda = VendaAtual();
    Tentar([&] {
        std::vector<QVariantList> itens, pagamentos;
        if (venda > 0) {
            const auto i = ListaVendas::AbrirItens(d, venda);
            for (; !i->Eof(); i->Proximo())
                itens.push_back({i->Campo("ITEM").Valor(), i->Campo("ID_PRODUTO").Valor(), i->Campo("DESCRICAO_SL").Valor(),
                                 i->Campo("QTD").Valor(), i->Campo("PRECO").Valor(), i->Campo("VALOR_ITEM").Valor(),
                                 i->Campo("VDESCONTO").Valor(), i->Campo("TOTAL").Valor()});
            const auto p = ListaVendas::AbrirPagamentos(d, venda);
            for (; !p->Eof(); p->Proximo())
                pagamentos.push_back({p->Campo("CODIGO").Valor(), p->Campo("VIRTUAL_FORMA").Valor(), p->Campo("VALOR").Valor()});
        }
        MostrarLinhas(gradeItens, m_modeloItens,
                      {{"ITEM", TTipoCampo::Inteiro, "Item", 36},
                       {"ID_PRODUTO", TTipoCampo::Inteiro, "Código", 70},
                       {"DESCRICAO_SL", TTipoCampo::Texto, "Produto", 524},
                       {"QTD", TTipoCampo::Decimal, "Qtd", 44},
                       {"PRECO", TTipoCampo::Decimal, "Preço", 86},
                       {"VALOR_ITEM", TTipoCampo::Decimal, "Valor Item", 83},
                       {"VDESCONTO", TTipoCampo::Decimal, "Desconto", 62},
                       {"TOTAL", TTipoCampo::Decimal, "Total", 76}},
                      std::move(itens));
        MostrarLinhas(gradePagamentos, m_modeloPagamentos,
                      {{"CODIGO", TTipoCampo::Inteiro, "Código", 70},
                       {"VIRTUAL_FORMA", TTipoCampo::Texto, "Forma de pagamento", 400},
                       {"VALOR", TTipoCampo::Decimal, "Valor", 100}},
                      std::move(pagamentos));
    });
}

bool TfrmPedidoVenda::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o != edtLoc) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Takes the keys before the grid does, since an item view has its own use for F2, which
        // starts editing. F1 lies outside the range. Keys within it that have no action here, such
        // as F8, are swallowed too.
        if (k->key() >= Qt::Key_F2 && k->key() <= Qt::Key_F12) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Called after a resize, on show and after each load, because each of these can change the room
// available or the columns themselves.
void TfrmPedidoVenda::AjustarColunas() {
    AjustarColunasElasticas(grade, QStringLiteral("RAZAO=50;VIRTUAL_VENDEDOR=35;OBS=15"));
    grade->AlinharTitulosNumericos();
}

void TfrmPedidoVenda::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AjustarColunas();
}

void TfrmPedidoVenda::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    AjustarColunas();
    // A widget is shown again after being hidden. Only the first time may act as a click on the
    // number's title, because a later one would turn the order round. That click also brings the
    // first load, as nothing else here calls CarregarLista.
    if (m_abriu) return;
    m_abriu = true;
    LogPasso(ListaVendas::kArea, QStringLiteral("lista de vendas"), QStringLiteral("tela aberta"));
    // As a click on the number's title: with the starting order, newest first.
    TituloClicado(0);
    edtLoc->setFocus();
}

// Reads the filters afresh on each call, so cards, combo, button, search and title clicks only
// need to change their own control and call this. The grid and the counters use the same TFiltro
// and so describe the same period and search text.
void TfrmPedidoVenda::CarregarLista() {
    ListaVendas::TFiltro f;
    f.Empresa = d.idEmpresa;
    f.Inicio = cpDataInicial->Data();
    f.Fim = cpDataFinal->Data();
    f.Situacao = m_situacao;
    f.Documento = cbDocumento->currentIndex();
    f.Texto = edtLoc->text();
    f.Campo = busca->Campo();
    f.Descendente = busca->Descendente();
    // Taken before the rows are replaced, as the current row is lost with them. Row 0 is selected
    // first as the fallback, then PosicionarNaGrade looks for this number in column 0 so that the
    // user stays on the same sale if it is still listed.
    const int atual = VendaAtual();
    Tentar([&] {
        auto q = ListaVendas::AbrirLista(d, f);
        std::vector<QVariantList> linhas;
        // The values must follow the order of the column list below. Other methods read by
        // position: VendaAtual takes column 0, the cell painting takes columns 1 and 9, and
        // SituacaoAtual takes column 9.
        for (q->Primeiro(); !q->Eof(); q->Proximo())
            linhas.push_back({q->Campo("CODIGO").Valor(), q->Campo("VIRTUAL_SITUACAO").Valor(), q->Campo("DATA_EMISSAO").Valor(),
                              q->Campo("RAZAO").Valor(), q->Campo("VIRTUAL_VENDEDOR").Valor(), q->Campo("TOTAL").Valor(),
                              q->Campo("VIRTUAL_TIPO").Valor(), q->Campo("HORA").Valor(), q->Campo("OBS").Valor(),
                              q->Campo("SITUACAO").Valor()});
        MostrarLinhas(grade, m_modelo,
                      {{"CODIGO", TTipoCampo::Inteiro, "Número", 79},
                       {"VIRTUAL_SITUACAO", TTipoCampo::Texto, "Situação", 104},
                       {"DATA_EMISSAO", TTipoCampo::Data, "Data", 80},
                       {"RAZAO", TTipoCampo::Texto, "Cliente", 349},
                       {"VIRTUAL_VENDEDOR", TTipoCampo::Texto, "Vendedor", 244},
                       {"TOTAL", TTipoCampo::Decimal, "Total", 82},
                       {"VIRTUAL_TIPO", TTipoCampo::Texto, "Tipo", 101},
                       {"HORA", TTipoCampo::Hora, "Hora", 70},
                       {"OBS", TTipoCampo::Texto, "Local", 105},
                       {"SITUACAO", TTipoCampo::Texto, "", 0}},
                      std::move(linhas));
        if (auto* c = grade->ColunaDoCampo(QStringLiteral("SITUACAO"))) c->SetVisivel(false);
        AjustarColunas();
        if (m_modelo->rowCount() > 0) grade->selectRow(0);
        PosicionarNaGrade(grade, m_modelo, 0, atual);
    });
    busca->MarcarOrdem();
    // Called directly as well as through the row change signal, so the detail pages are also
    // cleared when the reload ends with no current row.
    MostrarDetalhes();
    const ListaVendas::TContadores c = ListaVendas::Contar(d, f);
    for (int i = 0; i < 5; ++i) FNumSit[i]->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.Quantidade[i]));
    lbContagem->setText(ListaVendas::TextoDaContagem(m_situacao, c.Quantidade[m_situacao]));
    lbTotal->setText(QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.Total[m_situacao], 'f', 2));
}

// Returns 0 when no row is current, and the callers treat 0 or less as nothing selected.
int TfrmPedidoVenda::VendaAtual() const {
    const int linha = grade->currentIndex().row();
    return linha < 0 ? 0 : m_modelo->Valor(linha, 0).toInt();
}

QString TfrmPedidoVenda::SituacaoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha < 0 ? QString() : m_modelo->Valor(linha, 9).toString().trimmed();
}

void TfrmPedidoVenda::Novo() {
    // The dialog lives on the stack inside the lambda, so an exception from its constructor is
    // covered too and it is destroyed before the list reloads. Its result is not used: orders may
    // have been stored even when it ends in reject.
    Tentar([&] {
        TfrmCadvenda tela(d, 0, this);
        tela.exec();
    });
    CarregarLista();
}

void TfrmPedidoVenda::Alterar() {
    const int venda = VendaAtual();
    if (venda <= 0) return;
    const QString recusa = ListaVendas::RecusaDaAlteracao(SituacaoAtual());
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    // vAutorizar is shared through TDados and may still hold an earlier refusal, so it starts as
    // true here. A user who is not a supervisor then has it replaced by the supervisor's answer.
    d.vAutorizar = true;
    if (!d.eSupervisor) d.vAutorizar = TFrmSupervisor::Autorizar(QString::fromUtf8("Alterar um pedido de venda já finalizado."));
    if (!d.vAutorizar) return;
    Tentar([&] {
        TfrmCadvenda tela(d, venda, this);
        tela.exec();
    });
    CarregarLista();
}

void TfrmPedidoVenda::Cancelar() {
    const int venda = VendaAtual();
    if (venda <= 0) return;
    const QString recusa = ListaVendas::RecusaDoCancelamento(d, venda);
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    d.vAutorizar = true;
    // Here the need for a supervisor depends on the sale, unlike Alterar, where it depends on the
    // user. The refusal comes first and the confirmation last, so nobody is asked to authorise a
    // sale that cannot be cancelled.
    if (ListaVendas::CancelamentoPedeSupervisor(d, venda))
        d.vAutorizar = TFrmSupervisor::Autorizar(QString::fromUtf8("Cancelar um pedido de venda já finalizado."));
    if (!d.vAutorizar) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que CANCELAR PEDIDO?"))) return;
    bool feito = false;
    Tentar([&] {
        ListaVendas::CancelarVenda(d, venda);
        // Set only when CancelarVenda returned without throwing, so a failure shows no success
        // message. The list is reloaded in both cases.
        feito = true;
    });
    if (feito) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Pedido de Venda Cancelado Com Sucesso!"));
    CarregarLista();
}

void TfrmPedidoVenda::Imprimir() {
    const int venda = VendaAtual();
    if (venda <= 0) return;
    LogPasso(ListaVendas::kArea, QStringLiteral("lista de vendas"), QString::fromUtf8("quadro de impressão"));
    bool endereco = chkEntrega->isChecked();
    const int escolha =
        EscolherImpressao(QString::fromUtf8("Escolha o formato do pedido nº %1.").arg(venda, 4, 10, QLatin1Char('0')), &endereco, this);
    chkEntrega->setChecked(endereco);
    if (escolha == TJanelaImpressao::eFolhaA4) Tentar([&] { ImprimirPedidoA4(d, venda, endereco); });
    if (escolha != TJanelaImpressao::eBobina) return;
    Tentar([&] {
        TextoDaBobina::GravarEImprimir(d, QStringLiteral("caixa.txt"), BobinaPedido::Texto(d, venda, endereco));
        LogInfo(ListaVendas::kArea, QStringLiteral("lista de vendas"), QStringLiteral("venda %1 na bobina").arg(venda));
    });
}

void TfrmPedidoVenda::Email() {
    const int venda = VendaAtual();
    if (venda <= 0) return;
    Tentar([&] {
        QDir().mkpath(PastaDoPrograma::Arquivo(QStringLiteral("Temp")));
        // One fixed name is used for every sale, so each e-mail replaces the previous PDF. The
        // file is made before the window opens; if that fails, the rest of the lambda is skipped
        // and no window appears without its attachment.
        const QString pdf = PastaDoPrograma::Arquivo(QStringLiteral("Temp/PDV.PDF"));
        PdfDocumentos::PdfPedido(d, venda, false, pdf);
        const PdfDocumentos::TContato c = PdfDocumentos::ContatoDoPedido(d, venda);
        TFrmEmail janela(d.Conexao, d.idEmpresa, this);
        janela.vNome = c.Fantasia;
        janela.vTipo = QStringLiteral("PDV");
        janela.vTituloAnexo = QStringLiteral("PDV N.%1").arg(venda);
        janela.AnexaArquivo = true;
        janela.edtEmail->setText(c.EmailEmpresa);
        janela.EdtAssunto->setText(QStringLiteral("PEDIDO DE VENDA N.%1").arg(venda));
        janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO PEDIDO DE VENDA N.%1").arg(venda));
        janela.AdicionarAnexo(pdf);
        janela.exec();
    });
}

void TfrmPedidoVenda::WhatsApp() {
    const int venda = VendaAtual();
    if (venda <= 0) {
        Informar(QStringLiteral("Enviar por WhatsApp"), QStringLiteral("Selecione um pedido na lista."));
        return;
    }
    Tentar([&] {
        QDir().mkpath(PastaDoPrograma::Arquivo(QStringLiteral("PDF")));
        const QString pdf = PastaDoPrograma::Arquivo(QStringLiteral("PDF/Pedido %1.pdf").arg(venda, 4, 10, QLatin1Char('0')));
        QString anexo = pdf, mensagem = QStringLiteral("Segue o pedido número %1.").arg(venda, 4, 10, QLatin1Char('0'));
        try {
            // The inner try treats a failed PDF as a smaller problem than a failed message: the
            // attachment is cleared, the text says it could not be attached, and the sending still
            // goes on. The file name carries the sale number, such as Pedido 0037.pdf, so
            // different sales do not overwrite each other.
            PdfDocumentos::PdfPedido(d, venda, chkEntrega->isChecked(), pdf);
        } catch (const std::exception&) {
            anexo.clear();
            mensagem += QStringLiteral("\r\n\r\n(nao foi possivel anexar o arquivo)");
        }
        const PdfDocumentos::TContato c = PdfDocumentos::ContatoDoPedido(d, venda);
        TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar pedido por WhatsApp"), c.Fone, mensagem, anexo, QStringLiteral("PEDIDO"),
                                    c.Cliente, c.RazaoEmpresa);
    });
}

// Receives keys that the focused control did not use, plus the function keys eventFilter forwards
// from the grids. F4 returns even without the editing right, so it is consumed and does nothing.
void TfrmPedidoVenda::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F4:
        if (m_editar) Cancelar();
        return;
    case Qt::Key_F5: CarregarLista(); return;
    case Qt::Key_F6: Imprimir(); return;
    case Qt::Key_F7: WhatsApp(); return;
    case Qt::Key_F9: Email(); return;
    case Qt::Key_F12: cpDataInicial->setFocus(); return;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}
