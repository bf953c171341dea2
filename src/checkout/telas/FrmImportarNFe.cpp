/*
 * Brings existing documents into an NF-e: quotes, sales, purchase and sale returns, service
 * orders, web orders and NFC-e. Each button or function key goes through Rodar, which hands the
 * typed number to a fetch; Aplicar then imports the origin found or tells why there is none. With
 * no number, quotes, sales and service orders open a picker, while the others ask for one. The
 * pickers share a base that keeps code and mark in the first two model columns, and their
 * subclasses set up the grid before loading it. The caller learns the result from Importou() once
 * the window closes.
 */
#include "checkout/telas/FrmImportarNFe.h"

#include "checkout/ImportacaoNFe.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ImportacaoNFe;

namespace {
const QString kNFe = QStringLiteral("NFe");
const QString kEvento = QStringLiteral("importar para a NF-e");
// Gives totals the Brazilian form, as in "1.234,50" for 1234.5.
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
// Builds the refusal for a fetch that returns nothing. The text is decoded as UTF-8 because the
// messages carry accents.
TRecusaImportacao NadaEncontrado(const char* texto) { return {QStringLiteral("Nada encontrado"), QString::fromUtf8(texto)}; }
}  // namespace

// Only builds the window; nothing is read from the database until a button or key starts an
// import.
TfrmImportarNFe::TfrmImportarNFe(TDados& dados, TNotaNFe& nota, QWidget* dono) : QDialog(dono), m_dados(dados), m_nota(nota) {
    LogPasso(kNFe, kEvento, QStringLiteral("montando a tela"));
    setObjectName(QStringLiteral("frmImportarNFe"));
    setWindowTitle(QStringLiteral("Importar para a NF-e"));
    setFont(FonteDoTexto(12));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(CriarCabecalho(this, QStringLiteral("Importar para a NF-e"), QStringLiteral("De onde importar")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 8);
    corpo->addWidget(RotuloDeLista(this, QString::fromUtf8("Número do documento"), nullptr, true));
    edNumero = Nomeado(new QLineEdit(this), "edNumero");
    // Digits only, nine at most, so the largest number, 999999999, still fits an int and the
    // toInt() calls can't overflow. An empty box is accepted because it is how the lists are
    // opened.
    edNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edNumero));
    corpo->addWidget(edNumero);
    corpo->addWidget(RotuloDeLista(this, QString::fromUtf8("Em branco, Orçamento, Venda e Ordem de serviço abrem a lista.")));
    l->addLayout(corpo, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    // Ties a caption and a hint to one of the import methods, the same ones keyPressEvent calls,
    // so mouse and keyboard take the same path.
    auto botao = [&](const char* legenda, const char* dica, void (TfrmImportarNFe::*acao)()) {
        return CriarBotaoDaFuncao(rodape, QString::fromUtf8(legenda), QString::fromUtf8(dica), [this, acao] { (this->*acao)(); }, fnNeutro);
    };
    btOrcamento = botao("F2 · Orçamento", "Importa orçamentos fechados", &TfrmImportarNFe::ImportarOrcamento);
    btVenda = botao("F3 · Venda", "Importa vendas fechadas", &TfrmImportarNFe::ImportarVenda);
    btDevolucaoCompra = botao("F4 · Devolução de compra", "Traz os itens de uma devolução de compra. Exige o número.",
                              &TfrmImportarNFe::ImportarDevolucaoCompra);
    btDevolucaoVenda = botao("F5 · Devolução de venda", "Traz os itens de uma devolução de venda. Exige o número.",
                             &TfrmImportarNFe::ImportarDevolucaoVenda);
    btOrdemServico = botao("F6 · Ordem de serviço", "Importa ordens de serviço fechadas", &TfrmImportarNFe::ImportarOrdemServico);
    btPedidoWeb = botao("F7 · Pedido web", "Importa um pedido web fechado. Exige o número.", &TfrmImportarNFe::ImportarPedidoWeb);
    btNFCe = botao("F8 · NFC-e", "Complementa uma NFC-e transmitida", &TfrmImportarNFe::ImportarNFCe);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha sem importar"), [this] { reject(); }, fnSair);
    l->addWidget(rodape);
    resize(1340, 260);
    LogPasso(kNFe, kEvento, QStringLiteral("tela aberta"));
}

// One button's run: disabled while it runs, its step logged with the typed
// number, the import's failure told.
void TfrmImportarNFe::Rodar(TBotaoBS* b, const QString& palavra, const std::function<void(const QString&)>& acao) {
    // A function key calls the import even when its button is disabled, so this check is what
    // stops the same import from starting again while its own dialogs are open.
    if (!b->isEnabled()) return;
    b->setEnabled(false);
    const QString numero = edNumero->text().trimmed();
    LogPasso(kNFe, kEvento, palavra + numero);
    try {
        // A refusal is handled inside the action by Aplicar; only exceptions reach the handler
        // below, which logs and shows them and leaves the window open for another try.
        acao(numero);
    } catch (const std::exception& e) {
        LogErro(kNFe, kEvento, MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    // Reached after success, refusal and failure alike, so a button doesn't stay disabled after an
    // error.
    b->setEnabled(true);
}

// The last step of the imports. An empty origin means there is nothing to import: the refusal is
// shown as a warning or as plain information, according to its flag, and the window stays open.
void TfrmImportarNFe::Aplicar(const std::optional<TOrigemNFe>& o, const TRecusaImportacao& recusa) {
    if (!o) {
        recusa.aviso ? Avisar(recusa.titulo, recusa.texto) : Informar(recusa.titulo, recusa.texto);
        return;
    }
    Importar(m_dados, m_nota, *o);
    // Set only after Importar returns. If it throws, Rodar tells the error and Importou() keeps
    // saying that nothing was imported.
    m_importou = true;
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Importação realizada com sucesso!"));
    accept();
}

namespace {
// The codes marked in a picker; empty when it was left without importing.
template <class TLista, class... A>
QList<int> Escolher(QWidget* dono, TDados& d, A... a) {
    // The extra arguments go between the data and the owner, which fits both pickers: one takes
    // the kind of list, the other takes nothing more. Leaving with Escape gives an empty list, and
    // ImportarF3 doesn't accept without marks, so callers can read an empty result as "left
    // without choosing".
    TLista lista(d, a..., dono);
    return lista.exec() == QDialog::Accepted ? lista.Marcadas() : QList<int>();
}
}  // namespace

void TfrmImportarNFe::ImportarOrcamento() {
    Rodar(btOrcamento, QString::fromUtf8("orçamento "), [this](const QString& numero) {
        // A typed number skips the list and fetches that one quote.
        if (!numero.isEmpty()) return Aplicar(DoOrcamento(m_dados, numero.toInt()), NadaEncontrado("Orçamento não encontrado!"));
        const QList<int> marcados = Escolher<TfrmListaImport>(this, m_dados, TListaImportacao::Orcamentos);
        // Leaving the list without marks ends quietly, with no "not found" message.
        if (!marcados.isEmpty()) Aplicar(DosOrcamentos(m_dados, marcados), NadaEncontrado("Orçamento não encontrado!"));
    });
}

void TfrmImportarNFe::ImportarVenda() {
    Rodar(btVenda, QStringLiteral("venda "), [this](const QString& numero) {
        // A typed number becomes a list of one, so 123 turns into {123} and both ways share the
        // same fetch and the same refusal.
        const QList<int> vendas = numero.isEmpty() ? Escolher<TfrmListaPedidoImpNFe>(this, m_dados) : QList<int>{numero.toInt()};
        if (!vendas.isEmpty()) Aplicar(DasVendas(m_dados, vendas), NadaEncontrado("Venda não está Fechada ou não existe!"));
    });
}

void TfrmImportarNFe::ImportarOrdemServico() {
    Rodar(btOrdemServico, QStringLiteral("O.S. "), [this](const QString& numero) {
        const bool daLista = numero.isEmpty();
        const QList<int> ordens =
            daLista ? Escolher<TfrmListaImport>(this, m_dados, TListaImportacao::OrdensServico) : QList<int>{numero.toInt()};
        // The fetch is also told whether the orders were marked in the list or typed as a number.
        if (!ordens.isEmpty()) Aplicar(DasOrdensServico(m_dados, ordens, daLista), NadaEncontrado("O. S. não encontrada!"));
    });
}

void TfrmImportarNFe::ImportarPedidoWeb() {
    Rodar(btPedidoWeb, QStringLiteral("pedido web "), [this](const QString& numero) {
        // There is no list for web orders, so a blank number is refused before any query. The cast
        // to void lets the lambda leave in one statement.
        if (numero.isEmpty()) return void(Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Digite o número do Pedido Web")));
        Aplicar(DoPedidoWeb(m_dados, numero.toInt()), NadaEncontrado("Pedido Web não encontrada!"));
    });
}

// Needs two keys, the number from the box and a series asked for here, because the fetch takes
// both.
void TfrmImportarNFe::ImportarNFCe() {
    Rodar(btNFCe, QStringLiteral("NFC-e "), [this](const QString& numero) {
        if (numero.isEmpty()) return void(Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Digite o número da NFC-e.")));
        QString serie;
        // Cancelling the question ends the import without a message.
        if (!PedirTexto(QStringLiteral("Serie NFCe"), {}, QStringLiteral("Digite a Serie da NFCe."), serie, 10)) return;
        // ConferirSerieNFCe answers with the text of the problem, and an empty text means the
        // series passed. It checks the trimmed series, the same form that is used in the fetch.
        if (const QString r = ConferirSerieNFCe(serie.trimmed()); !r.isEmpty()) return void(Avisar(QStringLiteral("Falta preencher"), r));
        Aplicar(DaNFCe(m_dados, numero.toInt(), serie.trimmed()), NadaEncontrado("NFCe não está Transmitida ou não existe!"));
    });
}

void TfrmImportarNFe::ImportarDevolucaoCompra() {
    Rodar(btDevolucaoCompra, QString::fromUtf8("devolução de compra "), [this](const QString& numero) {
        if (numero.isEmpty())
            return void(Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Digite o número da Devolução de Compra")));
        // Here the refusal comes from the fetch, which receives it to fill in, rather than from
        // one fixed message. Aplicar reads it only when no origin came back.
        TRecusaImportacao recusa;
        const auto o = DaDevolucaoCompra(m_dados, numero.toInt(), recusa);
        Aplicar(o, recusa);
    });
}

void TfrmImportarNFe::ImportarDevolucaoVenda() {
    Rodar(btDevolucaoVenda, QString::fromUtf8("devolução de venda "), [this](const QString& numero) {
        if (numero.isEmpty())
            return void(Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Digite o número da Devolução de Venda")));
        // Same arrangement as the purchase return: the fetch is given the refusal, and Aplicar
        // shows it if the origin is empty.
        TRecusaImportacao recusa;
        const auto o = DaDevolucaoVenda(m_dados, numero.toInt(), recusa);
        Aplicar(o, recusa);
    });
}

// Mirrors the captions on the buttons. Escape isn't listed because QDialog already rejects on it.
void TfrmImportarNFe::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return ImportarOrcamento();
    case Qt::Key_F3: return ImportarVenda();
    case Qt::Key_F4: return ImportarDevolucaoCompra();
    case Qt::Key_F5: return ImportarDevolucaoVenda();
    case Qt::Key_F6: return ImportarOrdemServico();
    case Qt::Key_F7: return ImportarPedidoWeb();
    case Qt::Key_F8: return ImportarNFCe();
    default: QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- the pickers' common part
TListaParaImportar::TListaParaImportar(TDados& dados, const QString& titulo, const QString& subtitulo, QWidget* dono)
    : QDialog(dono), m_dados(dados) {
    // Builds the parts common to the pickers but loads nothing. The columns, the query and the
    // footer's words belong to the subclasses, and a base constructor can't reach their overrides,
    // so each subclass calls MontarGrade and then Filtrar itself.
    setWindowTitle(titulo);
    setFont(FonteDoTexto(12));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(CriarCabecalho(this, titulo, subtitulo));
    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(16, 8, 16, 8);
    m_filtros = new QHBoxLayout;
    // The period starts as the current month up to today: opened on the 17th, it runs from the 1st
    // to the 17th.
    const QDate hoje = Relogio::Agora().date();
    edInicio = Nomeado(new QDateEdit(QDate(hoje.year(), hoje.month(), 1), this), "edInicio");
    edFim = Nomeado(new QDateEdit(hoje, this), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) PrepararData(d);
    m_filtros->addWidget(edInicio);
    m_filtros->addWidget(RotuloDeLista(this, QString::fromUtf8("até")));
    m_filtros->addWidget(edFim);
    auto* btFiltrar = CriarBotao(this, QStringLiteral("Filtrar"), QStringLiteral("Lista os documentos do período"), [this] { Filtrar(); },
                                 tmContorno, ebPrimario);
    btFiltrar->setFixedSize(100, 32);
    m_filtros->addWidget(btFiltrar);
    m_corpo->addLayout(m_filtros);
    m_modelo = new TModeloConsulta(this);
    abas = new TAbasBS(this);
    abas->setObjectName(QStringLiteral("abas"));
    // Hidden by default; the sales picker fills and shows the tabs, while the other one keeps a
    // single page.
    abas->hide();
    m_corpo->addWidget(abas);
    m_paginas = new QStackedWidget(this);
    grade = new TGradeBS(m_paginas);
    grade->setObjectName(QStringLiteral("grade"));
    m_paginas->addWidget(grade);
    // The tab's position is used directly as the page's position, so pages must be added in the
    // same order as the tabs. The main grid is page 0.
    connect(abas, &TAbasBS::OnTrocar, this, [this] { m_paginas->setCurrentIndex(abas->Indice()); });
    m_corpo->addWidget(m_paginas, 1);
    lbRodape = RotuloDeLista(this, QString(), "lbRodape", true);
    m_corpo->addWidget(lbRodape);
    l->addLayout(m_corpo, 1);
    // Kept in a member so that a subclass can add its own buttons to the footer.
    m_rodape = CriarRodape(this);
    m_rodape->setFixedHeight(64);
    TPainelBS* rodape = m_rodape;
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Importar"), QStringLiteral("Importa os documentos marcados"), [this] { ImportarF3(); },
                       fnProcessar);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Cancelar"), QStringLiteral("Fecha sem importar"), [this] { reject(); }, fnSair);
    l->addWidget(rodape);
    resize(1100, 640);
}

// Fields, titles and widths match by position. Code and mark must come first, in columns 0 and 1,
// because Marcar and Marcadas read them there; colunaTotal tells Contar which column to add up.
void TListaParaImportar::MontarGrade(const QStringList& campos, const QStringList& titulos, const std::vector<int>& larguras,
                                     int colunaTotal) {
    m_colunaTotal = colunaTotal;
    m_modelo->Definir(campos, {}, {});
    PrepararGradeDeLista(grade, m_modelo, titulos, larguras);
}

// Runs the query given by the subclass into the model. The count is refreshed even after a
// failure, so the footer agrees with what the model holds.
void TListaParaImportar::Carregar(const std::function<void(TConsulta&)>& abrir) {
    try {
        CarregarEmLeitura(*m_modelo, m_dados.Conexao, abrir);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    Contar();
}

// Turns a row's mark on or off by writing "X" or an empty text in column 1. Rows outside the model
// are ignored, then the footer is brought up to date.
void TListaParaImportar::Marcar(int linha) {
    if (linha < 0 || linha >= m_modelo->rowCount()) return;
    const QModelIndex i = m_modelo->index(linha, 1);
    m_modelo->setData(i, m_modelo->Valor(linha, 1).toString() == QLatin1String("X") ? QString() : QStringLiteral("X"));
    Contar();
}

// Collects the codes of the marked rows. They are sorted so that the import order doesn't depend
// on how the grid was sorted or marked: rows 30, 12 and 25 come back as 12, 25, 30.
QList<int> TListaParaImportar::Marcadas() const {
    QList<int> r;
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 1).toString() == QLatin1String("X")) r << m_modelo->Valor(l, 0).toInt();
    std::sort(r.begin(), r.end());
    return r;
}

// Counts and adds up by going through the whole model again, so no running total can drift from
// the marks. With rows of 100.00 and 50.50 marked among others, the footer gets 2 and "150,50".
void TListaParaImportar::Contar() {
    Decimal total;
    int marcadas = 0;
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 1).toString() == QLatin1String("X")) {
            ++marcadas;
            total += m_modelo->Valor(l, m_colunaTotal).value<Decimal>();
        }
    // The subclass chooses the wording; the conversion to double serves only the displayed text.
    lbRodape->setText(Rodape(m_modelo->rowCount(), marcadas, kBr.toString(total.ParaDouble(), 'f', 2)));
}

// Closes with success only if something is marked; otherwise the subclass's message is shown and
// the list stays open.
void TListaParaImportar::ImportarF3() {
    if (Marcadas().isEmpty()) return void(Avisar(QString::fromUtf8("Atenção"), SemMarca()));
    accept();
}

// F4 leaves the list just as Escape does, and F5 repeats the search for the period.
void TListaParaImportar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) return ImportarF3();
    if (e->key() == Qt::Key_Escape) return reject();
    if (e->key() == Qt::Key_F4) return reject();
    if (e->key() == Qt::Key_F5) return Filtrar();
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- sales picker
namespace {
// The model's columns: CODIGO, X, DATA_EMISSAO, CLIENTE, CAIXA, VENDEDOR, TOTAL.
const QStringList kTitulosVendas = {QString::fromUtf8("Número"), QStringLiteral("X"),        QStringLiteral("Data"), QStringLiteral("Clientes"),
                                    QStringLiteral("Caixa"),       QStringLiteral("Vendedor"), QStringLiteral("Total")};
// Position of DATA_EMISSAO in the model. OrdenarPor uses it to switch off the text search.
constexpr int kColunaData = 2;
}  // namespace

TfrmListaPedidoImpNFe::TfrmListaPedidoImpNFe(TDados& dados, QWidget* dono)
    : TListaParaImportar(dados, QStringLiteral("Importar vendas para a NF-e"), QString::fromUtf8("Marque as vendas com um duplo clique."),
                         dono) {
    setObjectName(QStringLiteral("frmListaPedidoImpNFe"));
    edBusca = Nomeado(new QLineEdit(this), "edBusca");
    // Placed ahead of the dates, taking the row's spare width.
    m_filtros->insertWidget(0, edBusca, 1);
    MontarGrade({QStringLiteral("CODIGO"), QStringLiteral("X"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("CLIENTE"),
                 QStringLiteral("CAIXA"), QStringLiteral("VENDEDOR"), QStringLiteral("TOTAL")},
                kTitulosVendas, {80, 30, 100, 0, 140, 140, 100}, 6);
    // Here a double click on any column marks the sale; a single click just makes it current,
    // which loads its items and payments.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Marcar(i.row()); });
    MontarAbas();
    // The list sorts as the titles say, searched by the sorted column.
    grade->setSortingEnabled(false);
    // Sorting by header is done by OrdenarPor instead of the view, so the arrow and the clickable
    // titles have to be turned on by hand.
    grade->SetDestacarOrdenada(true);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    grade->horizontalHeader()->setSectionsClickable(true);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { OrdenarPor(c); });
    connect(edBusca, &QLineEdit::returnPressed, this, [this] { Filtrar(); });
    // No column has this number, so the OrdenarPor(0) below can't be taken for a second click and
    // starts in ascending order. It must run before Filtrar, which uses the column for both the
    // search and the sort.
    m_coluna = -1;
    OrdenarPor(0);
    Filtrar();
}

// Changes the order of the rows already loaded and the column the search box refers to. It doesn't
// query again; the new search column counts from the next Filtrar.
void TfrmListaPedidoImpNFe::OrdenarPor(int coluna) {
    // The mark's column sorts by number; a second click on the sorted title turns the order.
    coluna = coluna == 1 ? 0 : coluna;
    // From code ascending, another click on the code gives descending, and a click on the total
    // then starts ascending again. A click on the mark's title counts as one on the code.
    m_ordem = coluna == m_coluna && m_ordem == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_coluna = coluna;
    grade->horizontalHeader()->setSortIndicator(m_coluna, m_ordem);
    Modelo()->sort(m_coluna, m_ordem);
    edBusca->setPlaceholderText(QStringLiteral("Localizar por ") + kTitulosVendas.value(m_coluna));
    // The period alone filters the dates.
    edBusca->setEnabled(m_coluna != kColunaData);
    // Filtrar sends the box's text even when the box is disabled, so text left there would still
    // go into the search.
    if (m_coluna == kColunaData) edBusca->clear();
}

// Reads the sales for the period, the company and the search text, then restores the chosen order.
void TfrmListaPedidoImpNFe::Filtrar() {
    TFiltroVendas f;
    f.empresa = m_dados.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    // The filter numbers the columns without the mark, so those after it move down by one: code
    // stays 0, date goes from 2 to 1 and total from 6 to 5.
    f.coluna = m_coluna == 0 ? 0 : m_coluna - 1;
    f.busca = edBusca->text();
    Carregar([&](TConsulta& q) { AbrirVendasFechadas(q, f); });
    // Freshly loaded rows come in the query's order, so the order shown in the header is applied
    // again.
    Modelo()->sort(m_coluna, m_ordem);
}

// "Itens" and "Forma de Pagamento": the current sale's live lines and its payments.
void TfrmListaPedidoImpNFe::MontarAbas() {
    // Sales, items, payments: the same order in which the pages enter the stack, as the base
    // switches pages by tab position.
    abas->SetItens({QStringLiteral("Vendas"), QStringLiteral("Itens"), QStringLiteral("Forma de Pagamento")});
    abas->show();
    m_itens = new TModeloConsulta(this);
    m_itens->Definir({QStringLiteral("ITEM"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD"),
                      QStringLiteral("PRECO"), QStringLiteral("TOTAL")},
                     {}, {});
    gradeItens = new TGradeBS(m_paginas);
    gradeItens->setObjectName(QStringLiteral("gradeItens"));
    PrepararGradeDeLista(gradeItens, m_itens,
                         {QStringLiteral("Item"), QString::fromUtf8("Cód."), QString::fromUtf8("Descrição"), QStringLiteral("Qtd."),
                          QString::fromUtf8("Preço"), QStringLiteral("Total")},
                         {50, 70, 0, 90, 100, 100});
    m_paginas->addWidget(gradeItens);
    m_pagamentos = new TModeloConsulta(this);
    m_pagamentos->Definir({QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")}, {}, {});
    gradePagamentos = new TGradeBS(m_paginas);
    gradePagamentos->setObjectName(QStringLiteral("gradePagamentos"));
    PrepararGradeDeLista(gradePagamentos, m_pagamentos, {QStringLiteral("Forma de pagamento"), QStringLiteral("Valor")}, {0, 120});
    m_paginas->addWidget(gradePagamentos);
    // The view has a selection model only once it has a model, so this must come after
    // MontarGrade.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostrarVendaAtual(); });
}

// Follows the current row and fills the two side tabs with that sale.
void TfrmListaPedidoImpNFe::MostrarVendaAtual() {
    const QModelIndex i = grade->currentIndex();
    // With no valid row the code is 0 and both queries still run, so the tabs are reloaded rather
    // than left on the sale shown before.
    const int venda = i.isValid() && i.row() < Modelo()->rowCount() ? Modelo()->Valor(i.row(), 0).toInt() : 0;
    try {
        // Items and payments share one try, so if the items fail the payments aren't read either.
        // The failure is only logged, which keeps a dialog from popping up at each move between
        // rows.
        CarregarEmLeitura(*m_itens, m_dados.Conexao, [venda](TConsulta& q) { AbrirItensDaVenda(q, venda); });
        CarregarEmLeitura(*m_pagamentos, m_dados.Conexao, [venda](TConsulta& q) { AbrirPagamentosDaVenda(q, venda); });
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("itens da venda para importar"), MensagemDaExcecao(e));
    }
}

void TfrmListaPedidoImpNFe::keyPressEvent(QKeyEvent* e) {
    // F5 searches again from the box.
    if (e->key() == Qt::Key_F5) edBusca->setFocus();
    TListaParaImportar::keyPressEvent(e);
}

// For example, 40 rows with 2 marked and a total of "150,50" read "40 venda(s)  ·  2 marcada(s)
// R$ 150,50".
QString TfrmListaPedidoImpNFe::Rodape(int linhas, int marcadas, const QString& total) const {
    return QString::fromUtf8("%1 venda(s)  ·  %2 marcada(s)    R$ %3").arg(linhas).arg(marcadas).arg(total);
}

QString TfrmListaPedidoImpNFe::SemMarca() const { return QStringLiteral("Nenhuma Venda Selecionada!"); }

// ---------------------------------------------------------------- quotes and service orders picker
TfrmListaImport::TfrmListaImport(TDados& dados, TListaImportacao lista, QWidget* dono)
    : TListaParaImportar(dados,
                         lista == TListaImportacao::Orcamentos ? QString::fromUtf8("Importar orçamento")
                                                                : QString::fromUtf8("Importar ordem de serviço"),
                         QString::fromUtf8("Listar Importação"), dono),
      m_lista(lista) {
    setObjectName(QStringLiteral("frmListaImport"));
    // The total is column 4 here, against 6 in the sales picker, because this list has no cashier
    // or seller.
    MontarGrade({QStringLiteral("CODIGO"), QStringLiteral("X"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"), QStringLiteral("TOTAL")},
                {QString::fromUtf8("Código"), QStringLiteral("X"), QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Total")},
                {80, 30, 100, 0, 120}, 4);
    // Only a click on the mark's own column toggles it; a click elsewhere just selects the row.
    connect(grade, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == 1) Marcar(i.row());
    });
    CriarBotaoDaFuncao(m_rodape, QString::fromUtf8("F5 · Atualizar"), QStringLiteral("Lista de novo"), [this] { Filtrar(); },
                       fnNeutro);
    // Comes last because loading ends in Contar, which needs the columns and the total's position
    // to be set.
    Filtrar();
}

// The same query call serves quotes and service orders, told apart by m_lista. Since the
// constructor runs this, an empty period is announced before the list itself appears.
void TfrmListaImport::Filtrar() {
    const bool orcamentos = m_lista == TListaImportacao::Orcamentos;
    LogPasso(kNFe, QStringLiteral("listar para importar"), QStringLiteral("tag ") + (orcamentos ? QStringLiteral("2") : QStringLiteral("6")));
    Carregar([&](TConsulta& q) { AbrirDocumentosFechados(q, m_lista, edInicio->date(), edFim->date()); });
    if (Modelo()->rowCount() == 0)
        Informar(QStringLiteral("Nada encontrado"),
                 orcamentos ? QString::fromUtf8("Nenhuma Orçamento encontrada!") : QString::fromUtf8("Nenhuma O. S. encontrada!"));
}

QString TfrmListaImport::Rodape(int linhas, int marcadas, const QString& total) const {
    return QString::fromUtf8("%1 encontrado(s)  ·  %2 marcado(s)    R$ %3").arg(linhas).arg(marcadas).arg(total);
}

QString TfrmListaImport::SemMarca() const { return QString::fromUtf8("Nenhuma O.S. selecionada."); }

// Hands the NF-e side a function that opens this window, so it can start an import without knowing
// the class. It has to be called before that function is needed.
void RegistrarImportacaoNFe() {
    DefinirImportacaoNFe([](TDados& dados, TNotaNFe& nota, QWidget* dono) {
        // Lives on the stack for the length of the modal run, so Importou() can still be read
        // after the window closes. It is true only when an import finished, not merely because the
        // window was opened.
        TfrmImportarNFe janela(dados, nota, dono);
        janela.exec();
        return janela.Importou();
    });
}
