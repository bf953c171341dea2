/*
 * Two quote screens: a dialog that edits one quote and a list that opens it, prints it, sends it
 * and changes its situation. In the editor, a committed change goes to the database through the
 * Orcamento functions, and Reler then rebuilds the grid and totals from what was stored. Three
 * members hold this together: m_linhas mirrors the stored rows, m_nova marks the one row not
 * stored yet, and m_preenchendo silences the model's signals while code fills it. The list rereads
 * itself from its filters in CarregarLista, and its actions work on the number and situation
 * letter of the current row.
 */
#include "sales/telas/TelasOrcamento.h"

#include <QTimer>

#include "sales/impressao/TextoDaBobina.h"
#include "sales/telas/BuscaPorColuna.h"
#include "sales/telas/CartoesDeSituacao.h"
#include "sales/telas/PecasDasTelasVendas.h"
#include "registers/telas/CadastrosDosEditores.h"
#include "registers/telas/PecasDasTelas.h"
#include "registers/ServicosCadastros.h"
#include "sales/telas/JanelaImpressao.h"
#include "sales/telas/ListaDeClientes.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/RegrasRegistros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "sales/impressao/BobinaOrcamento.h"
#include "sales/impressao/FolhaOrcamento.h"
#include "sales/impressao/PdfDocumentos.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/base/PastaDoPrograma.h"
#include "ui/reports/WhatsApp.h"
#include "ui/reports/RelatorioHtml.h"
#include "sales/orcamento/ListaOrcamentos.h"
#include "sales/pedido/PedidoVenda.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/FonteDados.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include "ui/kit/Abas.h"
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

using namespace PecasVendas;

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kFalta = QStringLiteral("Falta preencher");

}  // namespace

// ------------------------------------------------------------ the editor

TfrmCadOrcamento::TfrmCadOrcamento(TDados& dados, int orcamento, bool somenteLeitura, QWidget* dono)
    : QDialog(dono), d(dados), m_somenteLeitura(somenteLeitura) {
    // Only for those who see the registers; never while only viewing.
    m_cadastros = new TCadastrosDoEditor(dados, this, Orcamento::kArea, true);
    setObjectName(QStringLiteral("frmCadOrcamento"));
    setWindowTitle(QString::fromUtf8("Lançamento de Orçamento"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Lançamento de Orçamento"),
                                QString::fromUtf8("Informe o cliente, lance os itens e finalize para fechar a proposta. F2 "
                                                  "grava sem encerrar; F3 finaliza o orçamento.")));
    auto* g = new QGridLayout;
    g->setContentsMargins(24, 8, 24, 4);
    edtCliente = Campo(this, "edtCliente", 50);
    cbVendedor = new QComboBox(this);
    cbVendedor->setObjectName(QStringLiteral("cbVendedor"));
    edtValidade = Campo(this, "edtValidade", 4);
    edtForma = Campo(this, "edtForma", 60);
    edtBarra = Campo(this, "edtBarra", 40);
    lblSituacao = new QLabel(this);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    g->addWidget(Caixa(edtCliente), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Vendedor"), this), 0, 2);
    g->addWidget(cbVendedor, 0, 3);
    g->addWidget(lblSituacao, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Forma de pagamento"), this), 1, 0);
    g->addWidget(Caixa(edtForma), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Validade (dias)"), this), 1, 2);
    g->addWidget(Caixa(edtValidade), 1, 3);
    g->addWidget(new QLabel(QString::fromUtf8("F11 · Código de barras"), this), 2, 0);
    g->addWidget(Caixa(edtBarra), 2, 1, 1, 3);
    v->addLayout(g);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdItensO"));
    // The quantity and price of a line are typed in its cells; a double-click
    // stays the product's register.
    grade->SetSomenteLeitura(m_somenteLeitura);
    grade->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grade->SetEnterComoTab(true);
    grade->SetTextoVazio(QStringLiteral("Lance os itens pelo código de barras (quantidade*código)"));
    grade->setModel(m_modelo);
    grade->SetInclusao(!m_somenteLeitura);
    // Read before the first Reler, because PrepararColunas uses it to decide whether the code
    // column can be typed in, and the product search and the free description lines depend on it
    // too.
    Tentar([&] { m_porParte = OpcoesDaEmpresa(d).PesquisaPorParte; });
    // The products offered under the description column. FiltrarProdutos refills this model, and
    // m_fonteProdutos keeps the row chosen in it.
    m_produtos = new TModeloConsulta(this);
    m_produtos->SetSomenteLeitura(true);
    m_fonteProdutos = new TFonteDados(m_produtos, this);
    // The model reports a change for typed cells and for cells filled by code alike. The flag
    // tells them apart; without it, each fill would be stored again as if the user had typed it.
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (!m_preenchendo) GravarCelula(i);
    });
    // The "+" corner adds the line at the end, as Insert and Down on the last line do.
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int primeira) {
        // The inserted row exists only in the model: m_linhas has no entry for it, so m_nova is
        // what tells it from a stored line. The starting quantity and price are written under
        // m_preenchendo so that GravarCelula does not take them for typing. The search is cleared
        // last, so a product proposed for another line cannot land in this one.
        if (m_preenchendo) return;
        m_nova = primeira;
        m_preenchendo = true;
        const Orcamento::TLinhaOrcamento l = Orcamento::LinhaNova();
        m_modelo->setData(m_modelo->index(primeira, Coluna("QTD")), QVariant::fromValue(l.Qtd));
        m_modelo->setData(m_modelo->index(primeira, Coluna("PRECO")), QVariant::fromValue(l.Preco));
        m_preenchendo = false;
        LimparBusca();
    });
    grade->installEventFilter(this);
    // Connected after setModel, since a view gets a new selection model with each model and a
    // connection to the earlier one would go silent. A change of row refreshes the grades on
    // offer; a change of cell in any direction drops the pending product proposal.
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual, const QModelIndex& anterior) {
        if (atual.row() != anterior.row()) AtualizarGrades(atual.row());
        if (atual.column() != anterior.column() || atual.row() != anterior.row()) LimparBusca();
    });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // The row being typed has no entry in m_linhas yet, so a double-click on it opens nothing.
        if (i.row() >= 0 && i.row() < static_cast<int>(m_linhas.size())) m_cadastros->AlterarProduto(m_linhas[size_t(i.row())].Produto);
    });
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 4);
    const TPaginasDoEditor paginas = CriarPaginasDoEditor(this, grade, "abasOrcamento", "memoObs", [this] { GuardarCabecalho(); });
    abasOrcamento = paginas.abas;
    paginasOrcamento = paginas.paginas;
    memoObs = paginas.memo;
    memoObs->installEventFilter(this);
    meio->addWidget(abasOrcamento);
    meio->addWidget(paginasOrcamento, 1);
    v->addLayout(meio, 1);
    edtDescPerc = Campo(this, "edtDescPerc", 8);
    edtDescValor = Campo(this, "edtDescValor", 14);
    lblSubtotal = new QLabel(this);
    lblSubtotal->setObjectName(QStringLiteral("lblSubtotal"));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    v->addLayout(CriarCartaoDeTotais({QStringLiteral("Subtotal dos itens"), QStringLiteral("Desconto %"), QStringLiteral("Desconto R$"),
                                      QString::fromUtf8("TOTAL DO ORÇAMENTO")},
                                     {lblSubtotal, Caixa(edtDescPerc), Caixa(edtDescValor), lblTotal}, this));
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    // A read-only editor only gets the exit button. F2 and F3 still reach keyPressEvent there,
    // which is why Gravar and Finalizar test the flag themselves.
    if (!m_somenteLeitura) {
        CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Gravar"), QString::fromUtf8("Grava o orçamento sem encerrar"), [this] { Gravar(); },
                           fnGravar);
        CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Finalizar"), QString::fromUtf8("Fecha o orçamento e rateia o desconto entre os itens"),
                           [this] { Finalizar(); }, fnProcessar);
        m_cadastros->CriarBotoes(barra, QStringLiteral("Abre o cadastro de produtos"), QStringLiteral("Abre o cadastro de pessoas"));
    }
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    Tentar([&] {
        // The sellers are loaded before the quote so that findData further down can match the
        // quote's seller to an entry.
        for (const auto& [codigo, nome] : PedidoVenda::Vendedores(d)) cbVendedor->addItem(nome, codigo);
        // Quotes that came without the customer's name or a line's description
        // (the sales-force app) get them from the registers before being shown.
        AjustaCamposNovos(d, QStringLiteral("orcamento"));
        // A number above zero opens that quote; zero or less creates one first and reads it back,
        // so m_orc.Codigo is already a stored number when lines are added.
        m_orc = Orcamento::LerOrcamento(d, orcamento > 0 ? orcamento : Orcamento::NovoOrcamento(d, d.idEmpresa));
    });
    edtCliente->setText(m_orc.NomeCliente);
    // vpessoa holds the name last applied to the quote. GuardarCabecalho and AplicarCliente
    // compare the field with it to know whether the customer was really changed.
    vpessoa = m_orc.NomeCliente;
    lstClientes = new TListaDeClientes(d, edtCliente, this, 150);
    lstClientes->SetConhecido(vpessoa);
    connect(lstClientes, &TListaDeClientes::Escolheu, this, [this] {
        AplicarCliente();
        focusNextChild();
    });
    connect(edtCliente, &QLineEdit::editingFinished, this, &TfrmCadOrcamento::AplicarCliente);
    edtCliente->installEventFilter(this);
    edtForma->setText(m_orc.FormaPagamento);
    memoObs->setPlainText(m_orc.Obs);
    // The notes are made read-only rather than disabled like the other fields, so a long text can
    // still be scrolled and copied while viewing.
    memoObs->setReadOnly(m_somenteLeitura);
    // Leaving the validity goes on to the items.
    connect(edtValidade, &QLineEdit::editingFinished, this, [this] {
        if (m_somenteLeitura || paginasOrcamento->currentIndex() == 0) return;
        abasOrcamento->SetIndice(0);
        paginasOrcamento->setCurrentIndex(0);
    });
    connect(edtValidade, &QLineEdit::returnPressed, this, [this] {
        if (!m_somenteLeitura) grade->setFocus();
    });
    // Zero days is shown as an empty field, and an empty field is read back as zero by
    // GuardarCabecalho.
    edtValidade->setText(m_orc.Validade > 0 ? QString::number(m_orc.Validade) : QString());
    // A seller missing from the combo gives index -1, which leaves nothing selected;
    // GuardarCabecalho reads that as seller 0.
    cbVendedor->setCurrentIndex(cbVendedor->findData(m_orc.Vendedor));
    for (QWidget* w : std::initializer_list<QWidget*>{edtCliente, cbVendedor, edtValidade, edtForma, edtBarra, edtDescPerc, edtDescValor})
        w->setEnabled(!m_somenteLeitura);
    connect(edtBarra, &QLineEdit::returnPressed, this, &TfrmCadOrcamento::LancarCodigo);
    connect(edtDescPerc, &QLineEdit::editingFinished, this, [this] {
        if (m_somenteLeitura) return;
        // Text that cannot be read as a number counts as no discount. The header has to be stored
        // before Reler, because Reler replaces both discount fields with the stored ones and would
        // otherwise throw away what was just typed.
        m_orc.Percentual = LerValorDigitado(edtDescPerc->text()).value_or(Decimal());
        Orcamento::SairDescontoPercentual(m_orc);
        GuardarCabecalho();
        Reler();
    });
    connect(edtDescValor, &QLineEdit::editingFinished, this, [this] {
        if (m_somenteLeitura) return;
        // The counterpart of the percentage handler: here the typed amount is the starting point,
        // so whichever of the two fields was left last governs the other.
        m_orc.Desconto = LerValorDigitado(edtDescValor->text()).value_or(Decimal());
        Orcamento::SairDescontoValor(m_orc);
        GuardarCabecalho();
        Reler();
    });
    InstalarFocoSublinhado(this);
    resize(1100, 680);
    // The first fill comes after the quote is read and the columns' model is connected, since
    // Reler works from m_orc.Codigo and writes the totals, the situation tag and the grid in one
    // go.
    Reler();
    (m_somenteLeitura ? static_cast<QWidget*>(grade) : edtCliente)->setFocus();
}

// Shows the quote again as it is stored. Only the subtotal, total, situation and discounts are
// taken from the fresh header; the customer, notes, validity and payment terms stay as they are in
// m_orc, so rereading after a line change does not undo header text still being typed.
void TfrmCadOrcamento::Reler() {
    const Decimal desconto = m_orc.Desconto, percentual = m_orc.Percentual;
    const Orcamento::TOrcamento lido = Orcamento::LerOrcamento(d, m_orc.Codigo);
    m_orc.Subtotal = lido.Subtotal;
    m_orc.Total = lido.Total;
    m_orc.Situacao = lido.Situacao;
    // A header read without a number means the quote was not found, and the discounts already in
    // memory are kept instead of being replaced by empty ones.
    m_orc.Desconto = lido.Codigo ? lido.Desconto : desconto;
    m_orc.Percentual = lido.Codigo ? lido.Percentual : percentual;
    // From here on, grid row r and m_linhas[r] are the same line. The cell handlers rely on this
    // pairing, so the two must be replaced together.
    m_linhas = Orcamento::LinhasDoOrcamento(d, m_orc.Codigo);
    std::vector<QVariantList> linhas;
    // A line with a free description has no product, and its code cell is left blank rather than
    // showing 0.
    for (const auto& l : m_linhas)
        linhas.push_back({l.Produto > 0 ? QVariant(l.Produto) : QVariant(), l.DescricaoExibida, QVariant::fromValue(l.Qtd), l.Unidade,
                          QVariant::fromValue(l.Preco), QVariant::fromValue(l.Total), l.NomeDaGrade, l.Localizacao});
    // The rebuilt grid holds stored lines only, so a row still being typed disappears here. Esc
    // and Del use exactly this to give up a new line: they just call Reler.
    m_nova = -1;
    m_preenchendo = true;
    MostrarLinhas(grade, m_modelo,
                  {{"FK_PRODUTO", TTipoCampo::Inteiro, "Cód.", 70},
                   {"DESCRICAO", TTipoCampo::Texto, "Pesquisar por Código ou Descrição", 420},
                   {"QTD", TTipoCampo::Decimal, "Quant.", 80},
                   {"UNIDADE", TTipoCampo::Texto, "Un.", 50},
                   {"PRECO", TTipoCampo::Decimal, "Preço", 100},
                   {"TOTAL", TTipoCampo::Decimal, "Total", 100},
                   {"GRADE", TTipoCampo::Texto, "Grade", 120},
                   {"LOCALIZACAO", TTipoCampo::Texto, "Local", 100}},
                  std::move(linhas));
    m_preenchendo = false;
    // PrepararColunas opens the grade column for typing without looking at the product, and
    // AtualizarGrades then closes it when the current product has no grades. In the opposite order
    // the column would stay open for products without any.
    PrepararColunas();
    AtualizarGrades(grade->currentIndex().row());
    AjustarColunasElasticas(grade, QStringLiteral("DESCRICAO=1"));
    edtDescPerc->setText(Dinheiro(m_orc.Percentual));
    edtDescValor->setText(Dinheiro(m_orc.Desconto));
    lblTotal->setText(Dinheiro(m_orc.Total));
    lblSubtotal->setText(Dinheiro(m_orc.Subtotal));
    lblSituacao->setText(Orcamento::NomeDaSituacao(m_orc.Situacao));
    // The colour is padded to six hexadecimal digits: 0x0D6EFD becomes 0d6efd. Without the padding
    // it would give d6efd, five digits, which is not a valid style sheet colour.
    lblSituacao->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; padding: 2px 10px; background: #%1; }")
                                   .arg(Orcamento::CorDaSituacao(m_orc.Situacao), 6, 16, QLatin1Char('0')));
}

// Copies the fields into m_orc and stores it. A false result means the header was not stored, and
// the callers that go on to save, finalise or add a row stop there.
bool TfrmCadOrcamento::GuardarCabecalho() {
    const QString nome = edtCliente->text().trimmed().toUpper();
    // A name typed and not applied yet (F2 straight from the field) is applied now.
    if (nome != vpessoa) {
        // The choice is fetched before the list is closed. When nothing was picked, code 0 goes
        // along and only the typed name is left to identify the customer.
        const auto escolhido = lstClientes->Escolhido();
        lstClientes->Fechar();
        if (nome.isEmpty()) m_orc.NomeCliente.clear();
        else Tentar([&] { Orcamento::AplicarCliente(d, m_orc, nome, escolhido ? escolhido->Codigo : 0); });
    }
    // The validity goes through toInt, so text that is not a whole number is stored as 0.
    m_orc.FormaPagamento = edtForma->text().trimmed();
    m_orc.Obs = memoObs->toPlainText();
    m_orc.Validade = edtValidade->text().trimmed().toInt();
    m_orc.Vendedor = cbVendedor->currentData().toInt();
    if (!Tentar([&] { Orcamento::GravarCabecalho(d, m_orc); })) return false;
    // vpessoa changes only after a successful store. If storing fails, the old value stays and the
    // next call applies the typed name again.
    vpessoa = m_orc.NomeCliente;
    lstClientes->SetConhecido(vpessoa);
    // The text is replaced only when it differs, because setText moves the cursor to the end and
    // forgets the undo history.
    if (edtCliente->text() != vpessoa) edtCliente->setText(vpessoa);
    return true;
}

void TfrmCadOrcamento::AplicarCliente() {
    if (m_somenteLeitura) return;
    // Picking from the list and leaving the field both end up here, often one right after the
    // other for the same name. The second call finds the name already applied and only closes the
    // list, so the header is not stored twice.
    if (edtCliente->text().trimmed().toUpper() == vpessoa) return lstClientes->Fechar();
    GuardarCabecalho();
}

void TfrmCadOrcamento::LancarCodigo() {
    if (m_somenteLeitura) return;
    const QString texto = edtBarra->text().trimmed();
    // Enter on an empty barcode field means there are no more items, and the focus moves on to the
    // discount.
    if (texto.isEmpty()) {
        edtDescPerc->setFocus();
        return;
    }
    GuardarCabecalho();
    Tentar([&] { Orcamento::LancarItemPorCodigo(d, m_orc.Codigo, texto); });
    // The field is emptied even when the item was refused; otherwise the next scan would be
    // appended to the rejected code. The focus then comes back here so that items can be scanned
    // one after another.
    edtBarra->clear();
    Reler();
    edtBarra->setFocus();
}

// Cells are addressed by field name, so the column order in Reler can change without touching the
// handlers. An unknown name gives -1, and an index built with it is invalid.
int TfrmCadOrcamento::Coluna(const char* campo) const { return int(m_modelo->Campos().indexOf(QLatin1String(campo))); }

// The columns typed in: quantity, price, the product by its description (and
// by its code unless the description itself is typed freely), the grade.
void TfrmCadOrcamento::PrepararColunas() {
    for (int i = 0; i < grade->QtdColunas(); ++i) {
        TColunaBS* c = grade->Coluna(i);
        const QString campo = c->Campo();
        c->SomenteLeitura = !(campo == QLatin1String("QTD") || campo == QLatin1String("PRECO") || campo == QLatin1String("DESCRICAO") ||
                              campo == QLatin1String("GRADE") || (campo == QLatin1String("FK_PRODUTO") && !m_porParte));
    }
    // The location travels with each row but is not shown.
    if (TColunaBS* local = grade->ColunaDoCampo(QStringLiteral("LOCALIZACAO"))) local->SetVisivel(false);
    TColunaBS* c = grade->ColunaDoCampo(QStringLiteral("DESCRICAO"));
    if (!c) return;
    // The description column opens a list fed by m_produtos. The names given here have to match
    // the fields FiltrarProdutos defines, and the product code must stay in column 0, where
    // Digitado and the choice handler read it.
    c->ListaFonte = m_fonteProdutos;
    c->ListaChave = QStringLiteral("CODIGO");
    c->ListaTexto = QStringLiteral("DESCRICAO");
    c->ListaCampos = QStringLiteral("CODIGO;DESCRICAO;QTD_ATUAL;PR_VENDA");
    c->ListaLargura = 500;
    c->ListaViva = true;
    c->OnDigitar = [this](TColunaBS*, const QString& t) { return Digitado(t); };
    // Picking a row in the list replaces the first match that Digitado had proposed. Nothing is
    // stored yet: the line takes m_proposto when the cell is committed.
    c->OnEscolha = [this](TColunaBS*) {
        const int r = m_fonteProdutos->Linha();
        if (r >= 0 && r < m_produtos->rowCount()) m_proposto = m_produtos->Valor(r, 0).toInt();
    };
}

// The letters typed in the product column filter the list; its first product
// is the one the line takes when the column is left.
QString TfrmCadOrcamento::Digitado(const QString& texto) {
    // The list is filtered before its first row is read, so the proposal belongs to the letters
    // just typed. Blank letters or an empty result propose 0, which DescricaoDigitada treats as no
    // product chosen.
    vletras = Orcamento::LetrasDaBusca(texto);
    FiltrarProdutos(vletras);
    m_proposto = !vletras.trimmed().isEmpty() && m_produtos->rowCount() > 0 ? m_produtos->Valor(0, 0).toInt() : 0;
    return vletras;
}

// Refills the product list for the given letters. If the search throws before giving a product,
// the list ends up empty, and Digitado then has nothing to propose.
void TfrmCadOrcamento::FiltrarProdutos(const QString& letras) {
    std::vector<QVariantList> linhas;
    Tentar([&] {
        for (const auto& p : Orcamento::ProdutosDaBusca(d, letras, m_porParte))
            linhas.push_back({p.Codigo, p.Descricao, QVariant::fromValue(p.QtdAtual), QVariant::fromValue(p.PrVenda)});
    });
    m_produtos->Definir({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD_ATUAL"), QStringLiteral("PR_VENDA")},
                        {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Decimal}, std::move(linhas));
    // The list's position goes back to the first product, the same one Digitado proposes, so what
    // is highlighted and what would be taken agree.
    m_fonteProdutos->IrPara(0);
}

// Forgets the letters, the proposal and the filtered list together. It runs whenever the current
// cell changes or the grid gets the focus, so letters typed in one line never choose the product
// of another.
void TfrmCadOrcamento::LimparBusca() {
    vletras.clear();
    m_proposto = 0;
    FiltrarProdutos(QString());
}

Orcamento::TLinhaOrcamento TfrmCadOrcamento::LinhaDaGrade(int linha) const {
    // With three stored lines, rows 0 to 2 come from m_linhas, while row 3 is the one being typed
    // and is built below. Only its quantity is carried over from the grid: a 5 typed before
    // choosing the product is kept when the line is stored, whereas a typed price is not.
    if (linha >= 0 && linha < static_cast<int>(m_linhas.size())) return m_linhas[size_t(linha)];
    Orcamento::TLinhaOrcamento l = Orcamento::LinhaNova();
    const QVariant q = m_modelo->Valor(linha, Coluna("QTD"));
    if (q.canConvert<Decimal>() && !q.isNull()) l.Qtd = q.value<Decimal>();
    return l;
}

// The line is looked up by its code, because its row may differ once the grid has been read again.
// If the code is not there, the current cell stays and the grid still gets the focus.
void TfrmCadOrcamento::IrParaLinha(int codigo, const char* campo) {
    for (size_t r = 0; r < m_linhas.size(); ++r)
        if (m_linhas[r].Codigo == codigo) grade->setCurrentIndex(m_modelo->index(int(r), Coluna(campo)));
    grade->setFocus();
}

// A line typed at the end of the grid; the quote is stored first.
void TfrmCadOrcamento::NovaLinha() {
    if (m_somenteLeitura) return;
    // Only one unstored row may exist at a time, as m_nova holds a single position. A second
    // request goes back to the pending row instead of adding another.
    if (m_nova >= 0) {
        grade->setCurrentIndex(m_modelo->index(m_nova, Coluna("DESCRICAO")));
        return;
    }
    if (!GuardarCabecalho()) return;
    const int linha = m_modelo->rowCount();
    // insertRow emits rowsInserted before it returns, and the handler connected in the constructor
    // sets m_nova and the starting values. By the time the current cell is moved, the new row is
    // already marked.
    if (!m_modelo->insertRow(linha)) return;
    grade->setFocus();
    grade->setCurrentIndex(m_modelo->index(linha, Coluna("DESCRICAO")));
}

// Leaving the product column: the line takes the product the letters proposed
// (a new line is stored with it); letters that found nothing make a line of
// their own only where the description is typed freely.
void TfrmCadOrcamento::DescricaoDigitada(int linha, int produto) {
    // The text and the line are both taken from the grid before Reler, which replaces the rows and
    // would lose a pending one. The search is cleared here too; the proposal survives because it
    // arrived as a parameter.
    const QString texto = Orcamento::LetrasDaBusca(m_modelo->Valor(linha, Coluna("DESCRICAO")).toString()).trimmed();
    LimparBusca();
    Orcamento::TLinhaOrcamento l = LinhaDaGrade(linha);
    int codigo = l.Codigo;
    // A proposal equal to the line's own product changes nothing, and Reler simply restores the
    // full description over the typed letters. The same happens when the letters found nothing on
    // a line that already has a product.
    if (produto > 0 && produto != l.Produto) {
        Tentar([&] { Orcamento::TrocarProduto(d, m_orc.Codigo, l, produto); });
        // A new line has code 0 until it is stored, so the code is taken again after the call. If
        // it is still 0, nothing was stored: Reler drops the row and the cursor is not moved to a
        // quantity cell.
        codigo = l.Codigo;
    } else if (produto == 0 && l.Produto == 0 && m_porParte && !texto.isEmpty()) {
        l.Descricao = texto;
        Tentar([&] { Orcamento::GravarLinha(d, m_orc.Codigo, l); });
        codigo = l.Codigo;
    }
    Reler();
    if (codigo > 0) IrParaLinha(codigo, "QTD");
}

void TfrmCadOrcamento::CodigoDigitado(int linha) {
    const int produto = m_modelo->Valor(linha, Coluna("FK_PRODUTO")).toInt();
    Orcamento::TLinhaOrcamento l = LinhaDaGrade(linha);
    // Retyping the same code stores nothing. For a new line, LinhaDaGrade brings product 0 and the
    // quantity already typed, so entering the code is what turns the row into a stored line.
    if (produto != l.Produto) Tentar([&] { Orcamento::TrocarProduto(d, m_orc.Codigo, l, produto); });
    Reler();
    if (l.Codigo > 0) IrParaLinha(l.Codigo, "QTD");
}

void TfrmCadOrcamento::GradeEscolhida(int linha) {
    // A grade belongs to a stored line; choosing one on a row that has none only shows the grid
    // again.
    if (linha < 0 || linha >= static_cast<int>(m_linhas.size())) return Reler();
    Orcamento::TLinhaOrcamento l = m_linhas[size_t(linha)];
    const QString nome = m_modelo->Valor(linha, Coluna("GRADE")).toString().trimmed();
    Tentar([&] {
        int escolhida = 0;
        // The cell holds the grade's name, and its code is found by comparing names. An empty name
        // leaves the code at 0, which is passed on as no grade. A name outside the product's
        // grades throws before TrocarGrade, so the line stays as stored and Reler puts the old
        // name back in the cell.
        for (const auto& [codigo, descricao] : Orcamento::GradesDoProduto(d, l.Produto))
            if (descricao == nome) escolhida = codigo;
        if (!nome.isEmpty() && escolhida == 0) throw Excecao(QString::fromUtf8("Escolha uma das grades do produto."));
        Orcamento::TrocarGrade(d, m_orc.Codigo, l, escolhida);
    });
    Reler();
    IrParaLinha(l.Codigo, "GRADE");
}

// The grade column offers the current line's product's rows, and only when it has some.
void TfrmCadOrcamento::AtualizarGrades(int linha) {
    TColunaBS* c = grade->ColunaDoCampo(QStringLiteral("GRADE"));
    if (!c) return;
    QStringList nomes;
    // Rows outside m_linhas, including the one being typed, and lines without a product end up
    // with an empty list, which closes the column for editing.
    if (linha >= 0 && linha < static_cast<int>(m_linhas.size()) && m_linhas[size_t(linha)].Produto > 0)
        Tentar([&] {
            for (const auto& g : Orcamento::GradesDoProduto(d, m_linhas[size_t(linha)].Produto)) nomes << g.second;
        });
    // Keys and captions are the same names, so the cell stores the name itself; GradeEscolhida
    // turns it into a code.
    c->KeyList = nomes;
    c->PickList = nomes;
    c->SomenteLeitura = m_somenteLeitura || nomes.isEmpty();
}

// What is typed in a line's cell is stored with the line's checks; a refusal
// is said and the grid shows the stored line again.
void TfrmCadOrcamento::GravarCelula(const QModelIndex& i) {
    if (m_somenteLeitura || !i.isValid()) return;
    const int linha = i.row();
    const QString campo = m_modelo->Campos().value(i.column());
    // Not inside the model's own signal: the rows are replaced. By then the
    // row must still be the line typed in (a second commit of the same cell
    // finds the grid read again).
    const int codigo = linha < static_cast<int>(m_linhas.size()) ? m_linhas[size_t(linha)].Codigo : linha == m_nova ? 0 : -1;
    // Three cases lead here: a stored row carries its own code, the pending row carries 0, and any
    // other row carries -1 and is ignored.
    if (codigo < 0) return;
    auto depois = [this, linha, codigo](std::function<void()> f) {
        // Runs on the next turn of the event loop, and not at all if the dialog is gone by then.
        // For example, the pending row 3 is committed twice: the first call stores it and Reler
        // sets m_nova to -1, so the second finds that row 3 is no longer the pending one and does
        // nothing.
        QTimer::singleShot(0, this, [this, linha, codigo, f] {
            const bool mesma = codigo == 0 ? linha == m_nova
                                           : linha < static_cast<int>(m_linhas.size()) && m_linhas[size_t(linha)].Codigo == codigo;
            if (mesma) f();
        });
    };
    // The proposal is copied now, at the commit. Moving to the next cell calls LimparBusca, which
    // sets m_proposto to 0 before the deferred call gets to run.
    if (campo == QLatin1String("DESCRICAO")) return depois([this, linha, produto = m_proposto] { DescricaoDigitada(linha, produto); });
    if (campo == QLatin1String("FK_PRODUTO")) return depois([this, linha] { CodigoDigitado(linha); });
    if (campo == QLatin1String("GRADE")) return depois([this, linha] { GradeEscolhida(linha); });
    if (campo != QLatin1String("QTD") && campo != QLatin1String("PRECO")) return;
    // A line not stored yet waits for its product.
    if (linha >= static_cast<int>(m_linhas.size())) return;
    const QVariant valor = m_modelo->Valor(linha, i.column());
    Orcamento::TLinhaOrcamento l = m_linhas[size_t(linha)];
    (campo == QLatin1String("QTD") ? l.Qtd : l.Preco) = valor.canConvert<Decimal>() ? valor.value<Decimal>() : Decimal();
    // The value is stored at once, inside the signal; only the rereading waits. After a refusal,
    // that rereading puts the stored quantity or price back in the cell.
    Tentar([&] { Orcamento::GravarLinha(d, m_orc.Codigo, l); });
    // The grid read again keeps the cell just typed.
    const bool qtd = campo == QLatin1String("QTD");
    QTimer::singleShot(0, this, [this, codigo = l.Codigo, qtd] {
        Reler();
        IrParaLinha(codigo, qtd ? "QTD" : "PRECO");
    });
}

bool TfrmCadOrcamento::eventFilter(QObject* o, QEvent* e) {
    if (o == edtCliente && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // The customer list sees each key first and may consume it. Enter never reaches the line
        // edit: it either accepts and moves on or keeps the focus, and it is consumed in both
        // cases so that keyPressEvent does not move the focus a second time.
        if (lstClientes->Tecla(tecla)) return true;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (lstClientes->AceitarEnter()) focusNextChild();
            return true;
        }
    }
    // Insert and Down add a line only while no cell is being edited; during editing, the keys
    // belong to the cell.
    if (o == grade && e->type() == QEvent::KeyPress && !grade->Editando()) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const int linha = grade->currentIndex().row();
        // An empty grid has no current row (-1) and counts as being on the last one, so Down
        // starts the first line. With three rows, only row 2 qualifies. While a row is pending,
        // Down is left to the grid, but Insert goes back to the pending row through NovaLinha.
        const bool ultima = linha < 0 || linha == m_modelo->rowCount() - 1;
        if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && ultima && m_nova < 0)) {
            NovaLinha();
            return true;
        }
    }
    if (o == grade && e->type() == QEvent::FocusIn) LimparBusca();
    // The notes are stored when the memo is left.
    if (o == memoObs && e->type() == QEvent::FocusOut && !m_somenteLeitura && memoObs->toPlainText() != m_orc.Obs) GuardarCabecalho();
    return QDialog::eventFilter(o, e);
}

void TfrmCadOrcamento::ExcluirLinha() {
    const int linha = grade->currentIndex().row();
    // A pending row has nothing in the database to delete, so it is dropped by rereading, without
    // asking for confirmation.
    if (linha >= 0 && linha == m_nova) return Reler();
    if (m_somenteLeitura || linha < 0 || linha >= static_cast<int>(m_linhas.size())) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Excluir Produto?"))) return;
    Tentar([&] { Orcamento::ExcluirLinha(d, m_orc.Codigo, m_linhas[linha].Codigo); });
    Reler();
}

void TfrmCadOrcamento::Gravar() {
    if (m_somenteLeitura) return;
    // The header is stored before the check, so a refusal for a missing field does not lose the
    // fields already filled in. The editor stays open whatever the outcome.
    if (!GuardarCabecalho()) return;
    const QString recusa = Orcamento::ConferirGravacao(m_orc);
    if (!recusa.isEmpty()) {
        Avisar(kFalta, recusa);
        return;
    }
    if (Tentar([&] { Orcamento::Salvar(d, m_orc.Codigo); }))
        InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Orçamento Salvo com Sucesso!"));
    Reler();
}

void TfrmCadOrcamento::Finalizar() {
    if (m_somenteLeitura) return;
    if (!GuardarCabecalho()) return;
    // The refusal is checked before asking, so the user is not made to confirm something that
    // cannot go ahead.
    const QString recusa = Orcamento::ConferirFinalizacao(d, m_orc);
    if (!recusa.isEmpty()) {
        Avisar(kFalta, recusa);
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que FINALIZAR ORÇAMENTO?"))) return;
    // Closes only when finalising succeeded. It goes straight to QDialog::accept, so neither the
    // question nor the Orcamento::Fechar call in reject takes place on this way out.
    if (Tentar([&] { Orcamento::Finalizar(d, m_orc.Codigo); })) QDialog::accept();
}

// Esc, the exit button and the window's close button all arrive here, because QDialog turns them
// into reject. This makes it the one place that asks before leaving and calls Orcamento::Fechar.
// The result of that call is not tested, so a failure there does not keep the dialog open.
void TfrmCadOrcamento::reject() {
    // Esc on the line being typed gives it up; the screen stays.
    if (m_nova >= 0 && grade->hasFocus()) return Reler();
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Deseja Sair da Tela?"))) return;
    Tentar([&] { Orcamento::Fechar(d, m_orc.Codigo, m_somenteLeitura); });
    QDialog::reject();
}

// The register helper is deleted before the base destructors remove the dialog's child widgets.
TfrmCadOrcamento::~TfrmCadOrcamento() { delete m_cadastros; }

void TfrmCadOrcamento::keyPressEvent(QKeyEvent* e) {
    // The register shortcuts are tried before the editor's own keys, and not at all while only
    // viewing, when their buttons do not exist either.
    if (!m_somenteLeitura && m_cadastros->Tecla(e)) return;
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    case Qt::Key_F3: Finalizar(); return;
    case Qt::Key_F11: edtBarra->setFocus(); return;
    case Qt::Key_Delete:
        // Ctrl+Del deletes nothing: only Del asks to delete the line.
        if (grade->hasFocus() && !(e->modifiers() & Qt::ControlModifier)) ExcluirLinha();
        return;
    case Qt::Key_Return:
    // Enter is handled here and not passed on, since QDialog would press its default button with
    // it. Esc has no case of its own and reaches QDialog below, which calls reject.
    case Qt::Key_Enter: return EnterComoTab();
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// Enter goes on to the next field as Tab does, never pressing a button; the
// barcode field keeps it to add its line, the grid and the notes keep theirs.
void TfrmCadOrcamento::EnterComoTab() {
    QWidget* foco = focusWidget();
    // Cell editors are children of the grid, hence the ancestor test: without it, Enter inside a
    // cell being typed would move the focus out of the grid.
    if (!foco || foco == edtBarra || foco == memoObs || foco == grade || grade->isAncestorOf(foco)) return;
    focusNextChild();
}

// ------------------------------------------------------------ the list

TfrmOrcamento::TfrmOrcamento(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmOrcamento"));
    const TDireitosTela direitos = DireitosDaTela(d, chave, QStringLiteral("frmOrcamento"));
    // The two rights are kept because hiding a button does not stop its key. The edit right covers
    // altering, cancelling and the double-click; the keys test the rights again.
    m_incluir = direitos.Incluir;
    m_editar = direitos.Editar;
    Tentar([&] { m_porParte = OpcoesDaEmpresa(d).PesquisaPorParte; });
    setWindowTitle(QString::fromUtf8("Orçamentos"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Orçamentos"),
                                QString::fromUtf8("A proposta antes da venda: imprima, mande por WhatsApp e importe no caixa. "
                                                  "Os cartões contam e filtram.")));
    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(24, 4, 24, 4);
    auto cartao = [](const char* rotulo, TCor cor) {
        return TCartaoSituacao{QLatin1String(rotulo), QString::fromUtf8("Mostra os orçamentos em ") + QLatin1String(rotulo), cor};
    };
    cartoes = new TCartoesDeSituacao(this, cards,
                                     {cartao("TODOS", 0x6C757D), cartao("ABERTO", 0x0D6EFD), cartao("FECHADO", 0x198754),
                                      cartao("CANCELADO", 0xDC3545), cartao("IMPORTADO", 0x9553DB)},
                                     [this](int i) {
                                         m_situacao = i;
                                         LogPasso(Orcamento::kArea, QString::fromUtf8("lista de orçamentos"),
                                                  QString::fromUtf8("situação ") + cartoes->FRotSit[i]->text());
                                         CarregarLista();
                                     });
    FNumSit = cartoes->FNumSit;
    v->addLayout(cards);
    auto* filtro = new QHBoxLayout;
    filtro->setContentsMargins(24, 4, 24, 4);
    edtLoc = Campo(this, "edtLoc", 35);
    edtLoc->setPlaceholderText(QString::fromUtf8("Localizar por Número..."));
    cpDataInicial = new TCampoData(this);
    cpDataFinal = new TCampoData(this);
    const QDate hoje = Relogio::Agora().date();
    // The period opens as the current month up to today: on the 17th it runs from the 1st to the
    // 17th.
    cpDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    cpDataFinal->SetData(hoje);
    filtro->addWidget(Caixa(edtLoc), 1);
    edtLoc->parentWidget()->setMinimumWidth(320);
    filtro->addWidget(CriarLupa(this, edtLoc));
    filtro->addWidget(new QLabel(QString::fromUtf8("Período"), this));
    filtro->addWidget(cpDataInicial);
    filtro->addWidget(new QLabel(QString::fromUtf8("até"), this));
    filtro->addWidget(cpDataFinal);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), this);
    filtrar->setToolTip(QStringLiteral("Aplica o período digitado"));
    filtro->addWidget(filtrar);
    connect(filtrar, &QPushButton::clicked, this, [this] {
        CarregarLista();
        edtLoc->setFocus();
    });
    v->addLayout(filtro);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdOrcamentos"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QString::fromUtf8("Nenhum orçamento no período"));
    grade->setModel(m_modelo);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 4);
    meio->addWidget(grade, 1);
    auto* rodapeLista = new QHBoxLayout;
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
    btnNovo = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Novo"), QString::fromUtf8("Abre um orçamento novo"), [this] { Novo(); },
                                 fnNovo);
    btnAlterar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Alterar"), QString::fromUtf8("Abre o orçamento selecionado para edição"),
                                    [this] { Alterar(); }, fnEditar);
    btnCancelar = CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Cancelar"), QString::fromUtf8("Cancela o orçamento selecionado"),
                                     [this] { Cancelar(); }, fnExcluir);
    btnNovo->setVisible(m_incluir);
    btnAlterar->setVisible(m_editar);
    btnCancelar->setVisible(m_editar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F6 · Imprimir"), QString::fromUtf8("Abre o quadro de impressão do orçamento"),
                       [this] { ImprimirBobina(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QStringLiteral("F7 · Visualizar"), QString::fromUtf8("Abre o orçamento sem deixar alterar"),
                       [this] { Visualizar(); }, fnConsultar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F9 · E-mail"), QString::fromUtf8("F9 · E-mail -- manda o orçamento em PDF por e-mail"),
                       [this] { Email(); }, fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F10 · WhatsApp"), QString::fromUtf8("Manda o orçamento em PDF ao cliente"),
                       [this] { WhatsApp(); }, fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    v->addWidget(barra);
    // CarregarLista reads the search column from busca, which is created further down, so the text
    // of this field must not be changed before that.
    connect(edtLoc, &QLineEdit::textChanged, this, &TfrmOrcamento::CarregarLista);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_editar) Alterar();
    });
    // The situation cell as a tag in the situation's colour ("-" grey for any other letter).
    connect(grade, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        // Column 1 holds the situation's name and the hidden column 8 its letter, from which the
        // colour comes. The white fill covers what the grid painted but leaves out the bottom
        // pixel row, where the line between rows is.
        if (i.column() != 1) return;
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        DesenharEtiquetaNaCelula(*p, r, m_modelo->Valor(i.row(), 1).toString(),
                                 Orcamento::CorDaSituacao(m_modelo->Valor(i.row(), 8).toString()));
    });
    auto por = [](const char* titulo) { return QStringLiteral("Localizar por ") + QString::fromUtf8(titulo) + QStringLiteral("..."); };
    // The entries follow the order of the columns shown by CarregarLista, because the clicked
    // column's index is sent to the query. Situation and date only show a hint, as they are
    // filtered by the cards and by the period.
    busca = new TBuscaPorColuna(grade, edtLoc, cpDataInicial,
                                {{"CODIGO", por("Número"), TBuscaPorColuna::Numero},
                                 {"SITUACAO", QString::fromUtf8("Situação: escolha nos cartões acima")},
                                 {"DATA", QStringLiteral("Data: use o período ao lado"), TBuscaPorColuna::Texto, true},
                                 {"CLIENTE", por("Cliente")},
                                 {"VENDEDOR", por("Vendedor")},
                                 {"CIDADE", por("Cidade")},
                                 {"UF", por("UF")},
                                 {"TOTAL", por("Total"), TBuscaPorColuna::Valor}},
                                [this] { CarregarLista(); }, this);
    InstalarFocoSublinhado(this);
}

void TfrmOrcamento::AjustarColunas() {
    AjustarColunasElasticas(grade, QStringLiteral("CLIENTE=60;CIDADE=25;VENDEDOR=15"));
    grade->AlinharTitulosNumericos();
}

void TfrmOrcamento::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AjustarColunas();
}

void TfrmOrcamento::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    AjustarColunas();
    // The first load waits until the screen is shown. Later shows, such as coming back to the tab,
    // only fit the columns again and keep the user's filter, order and current row.
    if (m_abriu) return;
    m_abriu = true;
    LogPasso(Orcamento::kArea, QString::fromUtf8("lista de orçamentos"), QStringLiteral("tela aberta"));
    // As a click on the number's title: ordered by number, ascending.
    busca->Clicar(0);
}

void TfrmOrcamento::CarregarLista() {
    ListaOrcamentos::TFiltro f;
    f.Empresa = d.idEmpresa;
    f.Inicio = cpDataInicial->Data();
    f.Fim = cpDataFinal->Data();
    f.Situacao = m_situacao;
    f.Texto = edtLoc->text();
    f.Coluna = busca->Indice();
    f.Descendente = busca->Descendente();
    f.PorParte = m_porParte;
    // The current quote's number is noted before the rows are replaced, so the cursor can be put
    // back on it after the refresh.
    const int atual = Atual();
    Tentar([&] {
        auto q = ListaOrcamentos::AbrirLista(d, f);
        std::vector<QVariantList> linhas;
        for (q->Primeiro(); !q->Eof(); q->Proximo())
            linhas.push_back({q->Campo("CODIGO").Valor(), Orcamento::NomeDaSituacao(q->Campo("SITUACAO").ComoTexto().trimmed()),
                              q->Campo("DATA").Valor(), q->Campo("CLIENTE").Valor(), q->Campo("VENDEDOR").Valor(),
                              q->Campo("CIDADE").Valor(), q->Campo("UF").Valor(), q->Campo("TOTAL").Valor(),
                              q->Campo("SITUACAO").ComoTexto().trimmed()});
        MostrarLinhas(grade, m_modelo,
                      {{"CODIGO", TTipoCampo::Inteiro, "Número", 80},
                       {"VIRTUAL_SITUACAO", TTipoCampo::Texto, "Situação", 110},
                       {"DATA", TTipoCampo::Data, "Data", 90},
                       {"CLIENTE", TTipoCampo::Texto, "Cliente", 487},
                       {"VENDEDOR", TTipoCampo::Texto, "Vendedor", 121},
                       {"CIDADE", TTipoCampo::Texto, "Cidade", 205},
                       {"UF", TTipoCampo::Texto, "UF", 38},
                       {"TOTAL", TTipoCampo::Decimal, "Total", 90},
                       {"SITUACAO", TTipoCampo::Texto, "", 0}},
                      std::move(linhas));
        if (auto* c = grade->ColunaDoCampo(QStringLiteral("SITUACAO"))) c->SetVisivel(false);
        AjustarColunas();
        // The first row is selected before looking for the earlier quote, so that a row is current
        // even if that quote no longer matches the filter.
        if (m_modelo->rowCount() > 0) grade->selectRow(0);
        PosicionarNaGrade(grade, m_modelo, 0, atual);
    });
    busca->MarcarOrdem();
    // The counts use the same filter as the list but come back for all five cards, so each card
    // shows its number while only one situation is listed. The footer takes the count and total of
    // the chosen card. Numbers use Brazilian grouping: 1234 is shown as 1.234.
    const ListaOrcamentos::TContadores c = ListaOrcamentos::Contar(d, f);
    for (int i = 0; i < 5; ++i) FNumSit[i]->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.Quantidade[i]));
    lbContagem->setText(ListaOrcamentos::TextoDaContagem(m_situacao, c.Quantidade[m_situacao]));
    lbTotal->setText(QStringLiteral("R$ ") + Dinheiro(c.Total[m_situacao]));
}

// Returns the number of the current quote, or 0 when no row is current. The actions treat 0 as
// nothing selected and leave.
int TfrmOrcamento::Atual() const {
    const int linha = grade->currentIndex().row();
    return linha < 0 ? 0 : m_modelo->Valor(linha, 0).toInt();
}

QString TfrmOrcamento::SituacaoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha < 0 ? QString() : m_modelo->Valor(linha, 8).toString();
}

void TfrmOrcamento::Novo() {
    Tentar([&] {
        // Number 0 makes the editor create the quote as it opens, so the list is read again
        // however the editor was closed.
        TfrmCadOrcamento tela(d, 0, false, this);
        tela.exec();
    });
    CarregarLista();
    edtLoc->setFocus();
}

void TfrmOrcamento::Visualizar() {
    const int o = Atual();
    if (o <= 0) return;
    Tentar([&] {
        // The list is not read again afterwards, because the read-only editor stores no changes to
        // the quote.
        TfrmCadOrcamento tela(d, o, true, this);
        tela.exec();
    });
}

void TfrmOrcamento::Alterar() {
    const int o = Atual();
    if (o <= 0) return;
    // The letter comes from the list as it was last read, and the same value is used for the
    // refusal, the supervisor rule and the reopening, so all three judge the same situation.
    const QString lida = SituacaoAtual();
    QString recusa = ListaOrcamentos::RecusaDaReabertura(lida);
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    // The flag lives in the shared data object and may still hold an earlier refusal, so it is set
    // to true before the rules that can take it away.
    d.vAutorizar = true;
    if (lida == QLatin1String("F")) {
        if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que deseja REABRIR ORÇAMENTO"))) return;
        if (ListaOrcamentos::PedeSupervisor(d, lida))
            d.vAutorizar = TFrmSupervisor::Autorizar(QString::fromUtf8("Reabrir um orçamento já fechado."));
    }
    if (!d.vAutorizar) return;
    // An open quote, letter A, goes straight to the editor. Any other letter that was not refused
    // has to be reopened first; if that fails, the reason is shown and the list is read again to
    // show the current situation.
    if (lida != QLatin1String("A")) {
        const ListaOrcamentos::TResultado r = ListaOrcamentos::Reabrir(d, o, lida);
        if (!r.Feito) {
            Avisar(r.Titulo, r.Texto);
            CarregarLista();
            return;
        }
    }
    Tentar([&] {
        TfrmCadOrcamento tela(d, o, false, this);
        tela.exec();
    });
    CarregarLista();
}

void TfrmOrcamento::Cancelar() {
    const int o = Atual();
    if (o <= 0) return;
    const QString lida = SituacaoAtual();
    const QString recusa = ListaOrcamentos::RecusaDoCancelamento(lida);
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    d.vAutorizar = true;
    // Here the supervisor is asked before the confirmation, so a user without authorisation never
    // gets to confirm the cancellation.
    if (ListaOrcamentos::PedeSupervisor(d, lida))
        d.vAutorizar = TFrmSupervisor::Autorizar(QString::fromUtf8("Cancelar um orçamento já fechado."));
    if (!d.vAutorizar) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que CANCELAR ORÇAMENTO?"))) return;
    ListaOrcamentos::TResultado r;
    Tentar([&] { r = ListaOrcamentos::Cancelar(d, o, lida); });
    if (r.Feito) InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Orçamento Cancelado Com Sucesso!"));
    else if (!r.Texto.isEmpty()) Avisar(r.Titulo, r.Texto);
    CarregarLista();
}

void TfrmOrcamento::ImprimirBobina() {
    const int o = Atual();
    if (o <= 0) {
        Informar(QString::fromUtf8("Impressão"), QString::fromUtf8("Selecione um orçamento na lista para imprimir."));
        return;
    }
    LogPasso(Orcamento::kArea, QString::fromUtf8("lista de orçamentos"), QString::fromUtf8("quadro de impressão"));
    // Opens the choice of format and then prints on the roll or on A4. The number is padded to
    // four digits, so quote 42 is announced as 0042.
    const int escolha =
        EscolherImpressao(QString::fromUtf8("Escolha o formato do orçamento nº %1.").arg(o, 4, 10, QLatin1Char('0')), nullptr, this);
    // After the A4 page the method does not return here but falls to the next test, which ends it
    // for anything other than the roll.
    if (escolha == TJanelaImpressao::eFolhaA4) {
        ImprimirA4();
        edtLoc->setFocus();
    }
    if (escolha != TJanelaImpressao::eBobina) return;
    if (Tentar([&] { TextoDaBobina::GravarEImprimir(d, QStringLiteral("orcamento.txt"), BobinaOrcamento::Texto(d, o)); }))
        LogInfo(Orcamento::kArea, QString::fromUtf8("lista de orçamentos"), QStringLiteral("orcamento %1 na bobina").arg(o));
}

void TfrmOrcamento::ImprimirA4() {
    const int o = Atual();
    if (o <= 0) return;
    LogPasso(Orcamento::kArea, QString::fromUtf8("impressão do orçamento"), QStringLiteral("número %1").arg(o));
    Tentar([&] {
        const FolhaOrcamento::TFolha f = FolhaOrcamento::Montar(d, o);
        auto itens = FolhaOrcamento::Itens(d, o);
        // Checked before the report is built, so a quote without items gives a message instead of
        // an empty page. The return leaves only the lambda; the focus still goes back to the
        // search field.
        if (itens->Vazia()) {
            LogAviso(Orcamento::kArea, QString::fromUtf8("impressão do orçamento"), QStringLiteral("orçamento %1 sem itens").arg(o));
            Informar(QString::fromUtf8("Impressão"), QString::fromUtf8("Este orçamento não tem itens para imprimir."));
            return;
        }
        TRelatorioHtml r(f.Titulo, f.Subtitulo);
        r.ContatoEmpresa = f.Fone;
        r.ComLogo = true;
        r.RotuloAssinatura = QStringLiteral("De acordo - assinatura do cliente");
        for (const QString& i : f.Informacoes) r.AddInfo(i);
        r.AddColuna(QStringLiteral("Item"), QStringLiteral("ITEM"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QString::fromUtf8("Cód."), QStringLiteral("FK_PRODUTO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Grade"), QStringLiteral("GRADE"), TAlinRel::raCentro, QString(), false);
        r.AddColuna(QStringLiteral("Un."), QStringLiteral("UNIDADE"), TAlinRel::raCentro, QString(), false);
        r.AddColuna(QStringLiteral("Qtd."), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
        r.AddColuna(QString::fromUtf8("Preço R$"), QStringLiteral("PRECO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        // The columns have to be declared before the rows are loaded, and the row count for the
        // log is only meaningful after that.
        r.CarregarDataset(*itens);
        LogInfo(Orcamento::kArea, QString::fromUtf8("impressão do orçamento"),
                QStringLiteral("orçamento %1 com %2 item(ns)").arg(o).arg(r.QtdLinhas()));
        r.Abrir();
    });
    edtLoc->setFocus();
}

void TfrmOrcamento::Email() {
    const int o = Atual();
    if (o <= 0) return;
    Tentar([&] {
        // The folder is created on first use; mkpath does nothing when it already exists. The file
        // name is the same for each e-mail, so the PDF is overwritten the next time.
        QDir().mkpath(PastaDoPrograma::Arquivo(QStringLiteral("Temp")));
        const QString pdf = PastaDoPrograma::Arquivo(QStringLiteral("Temp/ORCAMENTO.PDF"));
        PdfDocumentos::PdfOrcamento(d, o, pdf);
        const PdfDocumentos::TContato c = PdfDocumentos::ContatoDoOrcamento(d, o);
        TFrmEmail janela(d.Conexao, d.idEmpresa, this);
        janela.vNome = c.Fantasia;
        janela.vTipo = QStringLiteral("ORCAMENTO");
        janela.vTituloAnexo = QStringLiteral("ORCAMENTO N.%1").arg(o);
        janela.AnexaArquivo = true;
        janela.edtEmail->setText(c.EmailCliente);
        janela.EdtAssunto->setText(QStringLiteral("ORCAMENTO N.%1").arg(o));
        janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO ORCAMENTO N.%1").arg(o));
        janela.AdicionarAnexo(pdf);
        janela.exec();
    });
}

void TfrmOrcamento::WhatsApp() {
    const int o = Atual();
    if (o <= 0) return;
    Tentar([&] {
        QDir().mkpath(PastaDoPrograma::Arquivo(QStringLiteral("Temp")));
        const QString pdf = PastaDoPrograma::Arquivo(QStringLiteral("Temp/ORCAMENTO%1.pdf").arg(o));
        // A PDF left from an earlier send is removed first. Without this, the existence test below
        // could pass on the old file when the new one was not produced, and an outdated quote
        // would be sent.
        QFile::remove(pdf);
        PdfDocumentos::PdfOrcamento(d, o, pdf);
        // Without its PDF the quote is not sent at all.
        if (!QFile::exists(pdf)) return;
        const PdfDocumentos::TContato c = PdfDocumentos::ContatoDoOrcamento(d, o);
        TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar orçamento por WhatsApp"), c.Fone,
                                    QStringLiteral("Conforme solicitado, segue o orçamento."), pdf, QStringLiteral("ORCAMENTO"),
                                    c.Cliente, c.RazaoEmpresa);
    });
}

void TfrmOrcamento::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    // Without the right, the key is still consumed and nothing happens, matching the hidden
    // button.
    case Qt::Key_F2:
        if (m_incluir) Novo();
        return;
    case Qt::Key_F3:
        if (m_editar) Alterar();
        return;
    case Qt::Key_F4:
        if (m_editar) Cancelar();
        return;
    case Qt::Key_F5: CarregarLista(); return;
    case Qt::Key_F6: ImprimirBobina(); return;
    case Qt::Key_F7: Visualizar(); return;
    case Qt::Key_F9: Email(); return;
    case Qt::Key_F10: WhatsApp(); return;
    case Qt::Key_F12: cpDataInicial->setFocus(); return;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}
