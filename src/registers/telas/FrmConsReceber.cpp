/*
 * Shows the titles a company has to receive, as five counting cards over a searchable grid with a
 * drawer of receipts and sale products, and starts the actions on them. The filter state lives in
 * m_filtro: card, column and order are set by their own handlers, while Filtrar copies customer,
 * text and period from the fields, reloads grid, cards and totals, and then refreshes the drawer.
 * Actions that change titles end in Atualizar, which reloads and returns to the same title. The
 * last function installs the same screen inside a modal window for the cashier, tied to a shift
 * through TurnoDoCaixa.
 */
#include "registers/telas/FrmConsReceber.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/data/ModuloBoleto.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/ServicosCadastros.h"
#include "registers/Titulos.h"
#include "registers/telas/FrmBaixaReceber.h"
#include "registers/telas/FrmCadReceber.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/WhatsApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");
const QString kEvento = QStringLiteral("contas a receber");
const QString kAtencao = QString::fromUtf8("Atenção");
// One style per card, in card order 0 to 4; Filtrar indexes it with the same number as btCartao
// and kCartoesReceber, so the three must keep the same length and order.
const TEstiloBotao kEstilos[] = {ebSecundario, ebPrimario, ebAmarelo, ebPerigo, ebSucesso};
// Counts are written with Brazilian grouping whatever the machine's locale: 1234 comes out as
// "1.234".
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);

QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }
// Drops the leading "#" and reads the rest in base 16, so "#198754" becomes the number 0x198754
// cast to TCor. The text must start with "#", or its first digit is lost.
TCor Cor(const QString& hex) { return static_cast<TCor>(hex.mid(1).toUInt(nullptr, 16)); }
}  // namespace

// Builds the whole screen in code. Widgets are filled before their signals are connected, so the
// filling triggers no query, and the first load comes at the very end, from EscolherColuna(1).
TfrmConsReceber::TfrmConsReceber(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmConsReceber"));
    setWindowTitle(QString::fromUtf8("Contas à Receber"));
    setFont(FonteDoTexto(12));
    // The windows and the authorisation are reached through these function members, so a caller
    // can replace them without touching the actions. TurnoDoCaixa is read when the lambda runs,
    // not here: the cashier's installer sets it after this constructor has returned.
    AbrirBaixa = [this](int titulo) {
        TfrmBaixaReceber d(m_dados, titulo, this);
        d.DefinirTurno(TurnoDoCaixa);
        d.exec();
    };
    AbrirLote = [this](const TLote& lote) {
        TfrmBaixaReceberLote d(m_dados, lote, this);
        d.exec();
    };
    AbrirTitulo = [this](int titulo) {
        TfrmCadReceber d(m_dados, titulo, this);
        d.exec();
    };
    Autorizar = [](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); };
    // The rights are read once, on opening. They hide buttons further down, and Novo, Alterar and
    // Excluir test them again because a key or a double click can reach those methods without the
    // button.
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmConsReceber"));
    m_filtro.Empresa = dados.idEmpresa;
    m_filtro.PorParte = OpcoesDaEmpresa(dados).PesquisaPorParte;
    // Today is taken once for the filter and is what PintarCelula measures the situation tag
    // against. The batch, the collection and the receivables position ask the clock again when
    // they run.
    m_filtro.Hoje = Relogio::Agora().date();

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Contas a Receber"),
                                    QStringLiteral("Quem deve, quanto e desde quando. Os cartões contam e filtram.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    la->setSpacing(6);
    auto* cartoes = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        btCartao[i] = new TBotaoBS(area);
        btCartao[i]->setObjectName(QStringLiteral("btCartao%1").arg(i));
        btCartao[i]->setFixedSize(180, 44);
        btCartao[i]->SetHint(QStringLiteral("Mostra as contas em ") + kCartoesReceber[i]);
        // The index is captured by value: a reference to i would dangle once the loop ends, and
        // the click comes long after it.
        connect(btCartao[i], &TBotaoBS::clicked, this, [this, i] { EscolherCartao(i); });
        cartoes->addWidget(btCartao[i]);
    }
    cartoes->addStretch();
    la->addLayout(cartoes);

    auto* filtros = new QHBoxLayout;
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setMinimumWidth(150);
    edBusca->setMaximumWidth(330);
    edBusca->installEventFilter(this);
    cbCliente = Nomeado(new QComboBox(area), "cbCliente");
    cbCliente->setMinimumWidth(160);
    cbCliente->setMaximumWidth(330);
    // Code 0 stands for every customer; the tests on ClienteEscolhido() > 0 rely on it. Being the
    // first item added, it is also the one selected on opening.
    cbCliente->addItem(QStringLiteral(" <todos os clientes>"), 0);
    for (const auto& [codigo, nome] : PessoasParaEscolha(dados, QStringLiteral("CLI = 'S' OR PARC = 'S' OR ADM = 'S'")))
        cbCliente->addItem(nome, codigo);
    lbPeriodo = RotuloDeLista(area, QString::fromUtf8("Período (vencimento)"), "lbPeriodo");
    edInicio = Nomeado(new QDateEdit(area), "edInicio");
    edFim = Nomeado(new QDateEdit(area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) {
        PrepararData(d);
        d->setFixedWidth(132);
        // The lowest date stands for "no date": the period starts open.
        d->setSpecialValueText(QStringLiteral(" "));
        // 01/01/1900 is the marker for an open end of the period. A QDateEdit at its minimum shows
        // the special text, here a blank, and Filtrar turns that same date into a null QDate.
        // Changing the minimum is fine as long as the comparison stays with minimumDate().
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDate(d->minimumDate());
    }
    // The two dates have no change signal connected, so a typed period waits for this button or
    // for whatever else next runs Filtrar, such as a card or a column click.
    auto* btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar"), QString::fromUtf8("Aplica o período digitado"),
                                         [this] {
                                             Filtrar();
                                             edBusca->setFocus();
                                         },
                                         fnConsultar);
    btFiltrar->setFixedSize(72, 32);
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(RotuloDeLista(area, QStringLiteral("F12"), nullptr, true));
    filtros->addWidget(cbCliente, 1);
    filtros->addWidget(lbPeriodo);
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    filtros->addWidget(btFiltrar);
    la->addLayout(filtros);

    m_modelo = new TModeloConsulta(this);
    // The order of kCamposReceber fixes the column numbers used all over this class: 0 the mark, 1
    // the code, 2 the situation, 8 the due date, 9 the days late, 15 the amount PodeMarcar weighs.
    // Moving a field means revisiting those numbers, the titles and the widths.
    m_modelo->Definir(kCamposReceber, {}, {});
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->horizontalHeader()->setStretchLastSection(false);
    PrepararGradeDeLista(grade, m_modelo, kTitulosReceber, {28, 60, 88, 84, 0, 76, 72, 0, 88, 50, 90, 72, 64, 84, 88, 90});
    grade->setColumnHidden(kCamposReceber.size(), true);  // the sale behind the title, read, not shown
    // The two lists pair up by position: a stored "T" is shown as "Carteira", "C" as "Cheque", and
    // so on. A new key needs its caption at the same index.
    grade->Coluna(6)->KeyList = {QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("B")};
    grade->Coluna(6)->PickList = {QStringLiteral("Carteira"), QStringLiteral("Cheque"), QString::fromUtf8("Cartão"),
                                  QStringLiteral("Boleto")};
    // These money columns are the same ones for which EscolherColuna limits the search box to
    // digits and a comma; a column added here belongs there too.
    for (int i : {10, 11, 12, 13, 15}) grade->Coluna(i)->Formato = QStringLiteral(",0.00");
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsReceber::EscolherColuna);
    connect(grade, &QAbstractItemView::clicked, this, &TfrmConsReceber::CliqueNaLinha);
    // A double click opens the title for editing, except while the list is ordered by column 0,
    // the marks.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_filtro.Coluna != 0) Alterar();
    });
    connect(grade, &TGradeBS::AoDesenharCelula, this, &TfrmConsReceber::PintarCelula);
    // The box is a child of the grid, not of a layout, and sits by fixed position over the heading
    // of the mark column: 15 pixels wide at x = 7 in a column of 28. AplicarCartao hides it
    // together with that column.
    ckTodos = Nomeado(new QCheckBox(grade), "ckTodos");
    ckTodos->setFixedSize(15, 15);
    ckTodos->move(7, 8);
    connect(ckTodos, &QCheckBox::clicked, this, &TfrmConsReceber::MarcarTodos);
    la->addWidget(grade, 1);

    auto* totais = new QHBoxLayout;
    // The drawer is created only further down; the lambda reads the member when clicked, by which
    // time it exists. Reading after the toggle matters, since LerProdutosDaVenda does nothing
    // while the drawer is hidden.
    auto* btGaveta = CriarBotao(area, QStringLiteral("Parcelas recebidas"), QStringLiteral("Mostra ou esconde os recebimentos do título"),
                                [this] { gaveta->setVisible(!gaveta->isVisible()); LerRecebimentos(); }, tmContorno, ebSecundario);
    btGaveta->setObjectName(QStringLiteral("btGaveta"));
    totais->addWidget(btGaveta);
    totais->addStretch();
    lbContagem = RotuloDeLista(area, QString(), "lbContagem");
    totais->addWidget(lbContagem);
    lbAReceber = ValorNoRodape(totais, area, QStringLiteral("A RECEBER"), "lbAReceber");
    lbRecebido = ValorNoRodape(totais, area, QStringLiteral("RECEBIDO"), "lbRecebido");
    la->addLayout(totais);

    gaveta = new QWidget(area);
    gaveta->setObjectName(QStringLiteral("gaveta"));
    auto* lgaveta = new QVBoxLayout(gaveta);
    lgaveta->setContentsMargins(0, 0, 0, 0);
    abasGaveta = new QTabWidget(gaveta);
    abasGaveta->setObjectName(QStringLiteral("abasGaveta"));
    lgaveta->addWidget(abasGaveta);
    auto* paginaRecebimentos = new QWidget(abasGaveta);
    auto* lg = new QHBoxLayout(paginaRecebimentos);
    lg->setContentsMargins(0, 4, 0, 0);
    m_recebimentos = new TModeloConsulta(this);
    // Two of these are read by position elsewhere: RecebimentoAtual takes the code from column 0
    // and Estornar the cashier's shift from column 8. The names must also match the SELECT in
    // LerRecebimentos, which is why the payment form is aliased there as FORMA_PGTO.
    m_recebimentos->Definir({QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("VALOR_PARCELA"),
                             QStringLiteral("JUROS"), QStringLiteral("DESCONTO"), QStringLiteral("VALOR_RECEBIDO"),
                             QStringLiteral("FORMA_PGTO"), QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("ID_SUBCAIXA")},
                            {}, {});
    gradeRecebimentos = new TGradeBS(paginaRecebimentos);
    gradeRecebimentos->setObjectName(QStringLiteral("gradeRecebimentos"));
    PrepararGradeDeLista(gradeRecebimentos, m_recebimentos,
                         {QStringLiteral("Nº"), QStringLiteral("Data do Pagamento"), QStringLiteral("Valor Parcela"),
                          QStringLiteral("Juros"), QStringLiteral("Desconto"), QStringLiteral("Valor Recebido"),
                          QStringLiteral("Forma de Pagamento"), QStringLiteral("Cheque"), QStringLiteral("Caixa")},
                         {60, 120, 100, 80, 80, 100, 0, 80, 60});
    gradeRecebimentos->SetTextoVazio(QString::fromUtf8("Este título ainda não teve nenhum recebimento."));
    gradeRecebimentos->setFixedHeight(130);
    connect(gradeRecebimentos, &QAbstractItemView::doubleClicked, this, &TfrmConsReceber::SegundaVia);
    lg->addWidget(gradeRecebimentos, 1);
    auto* btRecibo = CriarBotao(paginaRecebimentos, QStringLiteral("Imprimir o recibo"),
                                QString::fromUtf8("Imprime de novo o recibo da parcela selecionada (a segunda via); o duplo "
                                                  "clique na parcela faz o mesmo"),
                                [this] { SegundaVia(); }, tmContorno, ebPrimario);
    btRecibo->setObjectName(QStringLiteral("btRecibo"));
    auto* botoesGaveta = new QVBoxLayout;
    botoesGaveta->addWidget(btRecibo);
    botoesGaveta->addStretch();
    lg->addLayout(botoesGaveta);
    abasGaveta->addTab(paginaRecebimentos, QStringLiteral("Parcelas recebidas"));
    // The sale's products, read when their tab is shown.
    auto* paginaProdutos = new QWidget(abasGaveta);
    auto* lp = new QHBoxLayout(paginaProdutos);
    lp->setContentsMargins(0, 4, 0, 0);
    m_produtos = new TModeloConsulta(this);
    m_produtos->Definir({QStringLiteral("ITEM"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD"),
                         QStringLiteral("UNIDADE"), QStringLiteral("PRECO"), QStringLiteral("TOTAL")},
                        {}, {});
    gradeProdutos = new TGradeBS(paginaProdutos);
    gradeProdutos->setObjectName(QStringLiteral("gradeProdutos"));
    PrepararGradeDeLista(gradeProdutos, m_produtos,
                         {QStringLiteral("Item"), QString::fromUtf8("Código"), QStringLiteral("Produto"), QStringLiteral("Qtd."),
                          QStringLiteral("Un."), QString::fromUtf8("Preço"), QStringLiteral("Total")},
                         {50, 80, 0, 70, 50, 90, 90});
    gradeProdutos->SetTextoVazio(QString::fromUtf8("Este título não veio de uma venda."));
    gradeProdutos->setFixedHeight(130);
    lp->addWidget(gradeProdutos, 1);
    auto* btPedido = CriarBotao(paginaProdutos, QStringLiteral("Imprimir o pedido"),
                                QStringLiteral("Monta o pedido de venda que originou este título"), [this] { ImprimirPedido(); },
                                tmContorno, ebPrimario);
    btPedido->setObjectName(QStringLiteral("btPedido"));
    auto* botoesProdutos = new QVBoxLayout;
    botoesProdutos->addWidget(btPedido);
    botoesProdutos->addStretch();
    lp->addLayout(botoesProdutos);
    abasGaveta->addTab(paginaProdutos, QStringLiteral("Produtos da venda"));
    // Connected after both tabs were added, because adding the first one already changes the
    // current tab.
    connect(abasGaveta, &QTabWidget::currentChanged, this, [this] { LerProdutosDaVenda(); });
    gaveta->setVisible(false);
    la->addWidget(gaveta);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    // Builds a footer button and names it. The pointer is kept just for the buttons that other
    // methods hide, enable or test; the ones whose result is dropped below are not touched again.
    // The bar is captured as a pointer copy.
    auto botao = [barra](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TFuncaoBotao fn) {
        TBotaoBS* b = CriarBotaoDaFuncao(barra, legenda, dica, std::move(f), fn);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    btNovo = botao("btNovo", QString::fromUtf8("F2 · Novo"), QString::fromUtf8("Lança um título novo no contas a receber"),
                   [this] { Novo(); }, fnNovo);
    btAlterar = botao("btAlterar", QString::fromUtf8("F3 · Alterar"), QString::fromUtf8("Abre o título selecionado para edição"),
                      [this] { Alterar(); }, fnEditar);
    btExcluir = botao("btExcluir", QStringLiteral("Excluir"),
                      QString::fromUtf8("Exclui o título selecionado (tecla Delete na grade)"), [this] { Excluir(); }, fnExcluir);
    btBaixar = botao("btBaixar", QStringLiteral("Baixar"), QString::fromUtf8("F8 · recebe o título selecionado"),
                     [this] { Baixar(); }, fnProcessar);
    btLote = botao("btLote", QStringLiteral("Baixa em Lote"),
                   QString::fromUtf8("F9 · recebe de uma vez os títulos marcados do cliente"), [this] { BaixarEmLote(); },
                   fnProcessar);
    btEstornar = botao("btEstornar", QStringLiteral("Estornar"),
                       QString::fromUtf8("F11 · desfaz a parcela recebida que estiver selecionada na aba Parcelas"),
                       [this] { Estornar(); }, fnCancelar);
    btCarne = botao("btCarne", QString::fromUtf8("F6 · Carnê"), QString::fromUtf8("F6 · Carnê -- imprime o carnê das parcelas marcadas"),
                    [this] { Carne(); }, fnImprimir);
    btBoleto = botao("btBoleto", QStringLiteral("F7 · Boleto"),
                     QString::fromUtf8("F7 · Boleto -- gera o boleto das parcelas marcadas do cliente"),
                     [this] { Boleto(); }, fnNeutro);
    btCobranca = botao("btCobranca", QString::fromUtf8("F10 · Cobrança"),
                       QString::fromUtf8("F10 · Cobrança -- manda a cobrança dos atrasados pelo WhatsApp"), [this] { Cobrar(); },
                       fnNeutro);
    botao("btImprimir", QString::fromUtf8("F4 · Imprimir"), QString::fromUtf8("F4 · Imprimir -- o relatório da lista como ela está"),
          [this] { Imprimir(); }, fnImprimir);
    botao("btPosicao", QString::fromUtf8("Posição"),
          QString::fromUtf8("Posição de Recebíveis -- quem deve, quanto e há quantos dias, por cliente"), [this] { Posicao(); },
          fnConsultar);
    botao("btAtualizar", QString::fromUtf8("F5 · Atualizar"), QString::fromUtf8("F5 · Atualizar -- recarrega a lista"),
          [this] { Atualizar(); }, fnAtualizar);
    botao("btFechar", QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    // Hiding is more than looks: keyPressEvent lets F2, F3 and Delete through only while the
    // matching button is visible, so a missing right closes the shortcut as well.
    btNovo->setVisible(m_direitos.Incluir);
    btAlterar->setVisible(m_direitos.Editar);
    btExcluir->setVisible(m_direitos.Excluir);
    caixa->addWidget(barra);

    // A single-shot timer gathers keystrokes. Each change restarts the 250 ms, so five letters
    // typed 100 ms apart give one query, 250 ms after the last. Changes made by the code itself
    // are kept out by m_filtrando.
    m_espera = new QTimer(this);
    m_espera->setSingleShot(true);
    m_espera->setInterval(250);
    connect(m_espera, &QTimer::timeout, this, &TfrmConsReceber::Filtrar);
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        if (!m_filtrando) m_espera->start();
    });
    connect(cbCliente, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filtrando) return;
        // Runs before the reload so that the list read by Filtrar already reflects what it did. It
        // is skipped for code 0, where no single customer is chosen.
        if (ClienteEscolhido() > 0) limpaFlagCR(m_dados, ClienteEscolhido());
        Filtrar();
    });
    // This must come after the grid has its model, since setting a model on a Qt view gives it a
    // new selection model and a connection to the earlier one would be lost. The row signal is
    // used, so moving sideways in a row reads nothing again.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LerRecebimentos(); });
    // Both print panels take two callbacks that differ only in the flag: false prints the A4 page,
    // true the roll. The panel is shown by Carne or ImprimirPedido after their checks, and the
    // printing happens in these callbacks.
    pnCarne = PainelDeImpressao(this, QString::fromUtf8("Impressão | Carnê"), "pnCarne", [this] { ImprimirCarne(false); },
                                [this] { ImprimirCarne(true); });
    ckEnderecoPedido = Nomeado(new QCheckBox(QStringLiteral("Imprime Endereço do Cliente")), "ckEnderecoPedido");
    pnPedido = PainelDeImpressao(this, QString::fromUtf8("Impressão | Pedido de Venda"), "pnPedido",
                                 [this] { ImprimirPedidoDoTitulo(false); }, [this] { ImprimirPedidoDoTitulo(true); }, ckEnderecoPedido);
    // No column is chosen yet. With -1 here EscolherColuna(1) cannot take itself for a second
    // click on the same column, so the list opens in ascending order by code.
    m_filtro.Coluna = -1;
    // Sets the columns and buttons of the opening card without loading; the line after it does the
    // one load.
    AplicarCartao();
    EscolherColuna(1);
    LogPasso(kFinanceiro, kEvento, QStringLiteral("tela aberta"));
}

// The code of the title under the cursor, or 0 when there is none. The row is compared with the
// model's count because the index may be left from a longer list. Callers treat 0 as nothing
// selected.
int TfrmConsReceber::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 1).toInt() : 0;
}

int TfrmConsReceber::ClienteEscolhido() const { return CodigoEscolhido(cbCliente); }

// Same rule as CodigoAtual, for the receipts grid in the drawer: 0 when the title has no receipt.
int TfrmConsReceber::RecebimentoAtual() const {
    const QModelIndex i = gradeRecebimentos->currentIndex();
    return i.isValid() && i.row() < m_recebimentos->rowCount() ? m_recebimentos->Valor(i.row(), 0).toInt() : 0;
}

// The one place where the screen is read into m_filtro and the list is loaded. It puts the cursor
// on the first row, so a caller that wants to stay on a title must save its code before and call
// Posicionar after.
void TfrmConsReceber::Filtrar() {
    // A search still waiting on the timer is covered by this load; without the stop it would run
    // the same query again and throw the cursor back to the first row.
    m_espera->stop();
    m_filtro.Cliente = ClienteEscolhido();
    m_filtro.Busca = edBusca->text();
    // The minimum date becomes a null date, which means no limit at that end; each end is open on
    // its own.
    m_filtro.Inicio = edInicio->date() == edInicio->minimumDate() ? QDate() : edInicio->date();
    m_filtro.Fim = edFim->date() == edFim->minimumDate() ? QDate() : edFim->date();
    TConsulta q(m_dados.Conexao);
    PrepararListaReceber(q, m_filtro);
    m_modelo->Carregar(q);
    // The load brings the sale's column back into the header: it stays read, not shown.
    grade->setColumnHidden(kCamposReceber.size(), true);
    // Column 1 and not 0, so that the current cell is the code and not the mark.
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    // The cards are counted with the same filter as the list, so they follow the customer, text
    // and period as well as the chosen card.
    const TContadoresReceber c = ContadoresReceber(m_dados, m_filtro);
    for (int i = 0; i < 5; ++i) {
        btCartao[i]->SetCaption(kCartoesReceber[i] + QStringLiteral("  ") + kBr.toString(c.Quantidade[i]));
        btCartao[i]->SetEstilo(kEstilos[i]);
        // The chosen card is drawn solid and the other four soft.
        btCartao[i]->SetTom(i == m_filtro.Cartao ? tmCheio : tmSuave);
    }
    // Count and totals come from the counters of the active card, not from the rows of the grid.
    // One title gives "1 título em ..." and 1234 give "1.234 títulos em ...".
    const int n = c.Quantidade[m_filtro.Cartao];
    const QString nome = kCartoesReceber[m_filtro.Cartao].toLower();
    lbContagem->setText(n == 1 ? QString::fromUtf8("1 título em ") + nome
                               : kBr.toString(n) + QString::fromUtf8(" títulos em ") + nome);
    lbAReceber->setText(Reais(c.Saldo[m_filtro.Cartao]));
    lbRecebido->setText(Reais(c.Recebido[m_filtro.Cartao]));
    // Card 4, the received ones, borrows the colour of card 0 for the amount to receive; the other
    // cards use their own.
    const QString cor = m_filtro.Cartao == 4 ? kCoresCartoesReceber[0] : kCoresCartoesReceber[m_filtro.Cartao];
    lbAReceber->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
    // Selecting the first row may already have triggered this through the row signal. The explicit
    // call covers the empty list, which would otherwise leave the receipts and the button states
    // of the previous title.
    LerRecebimentos();
}

// Refreshes what depends on the title under the cursor: the two buttons, the receipts and, if
// showing, the sale's products. With no title it still runs, with code 0, so the old rows go away.
void TfrmConsReceber::LerRecebimentos() {
    const int titulo = CodigoAtual();
    int linha = grade->currentIndex().row();
    const QString situacao = linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 2).toString().trimmed() : QString();
    // "T" is a title fully received, with nothing left to settle, and "A" one with no receipt,
    // with nothing to undo. A partly received title keeps both buttons enabled.
    btBaixar->setEnabled(titulo > 0 && situacao != QLatin1String("T"));
    btEstornar->setEnabled(titulo > 0 && situacao != QLatin1String("A"));
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT R.CODIGO, R.DATA, R.VALOR_PARCELA, R.JUROS, R.DESCONTO, R.VALOR_RECEBIDO, "
                                                "F.DESCRICAO AS FORMA_PGTO, R.NUMERO_CHEQUE, R.ID_SUBCAIXA FROM CRRECEBIMENTO R "
                                                "LEFT JOIN FORMA_PAGAMENTO F ON F.CODIGO = R.FK_FORMA_PGTO WHERE R.FKRECEBER = :T "
                                                "ORDER BY R.CODIGO"));
    q.Param(QStringLiteral("T")) = titulo;
    m_recebimentos->Carregar(q);
    // The first receipt is selected at once, so Estornar and SegundaVia have a target without a
    // click.
    if (m_recebimentos->rowCount() > 0) gradeRecebimentos->setCurrentIndex(m_recebimentos->index(0, 0));
    LerProdutosDaVenda();
}

void TfrmConsReceber::LerProdutosDaVenda() {
    // Walking through the list costs no product query while the tab is out of sight. The tab
    // change and the drawer button both lead back here, so the skipped read is made when the page
    // is opened.
    if (!gaveta->isVisible() || abasGaveta->currentIndex() != 1) return;
    TConsulta q(m_dados.Conexao);
    PrepararProdutosDaVenda(q, CodigoAtual());
    m_produtos->Carregar(q);
}

void TfrmConsReceber::Posicionar(int codigo) { PosicionarNaGrade(grade, m_modelo, 1, codigo); }

// Reloads without losing the place: the code is saved before Filtrar moves the cursor to the first
// row. The focus then returns to the period when the list is ordered by a date column (3, 8 or
// 14), otherwise to the search box.
void TfrmConsReceber::Atualizar() {
    const int codigo = CodigoAtual();
    Filtrar();
    Posicionar(codigo);
    if (m_filtro.Coluna == 3 || m_filtro.Coluna == 8 || m_filtro.Coluna == 14) edInicio->setFocus();
    else edBusca->setFocus();
}

// Shows the columns and buttons that make sense for the active card: marks and the batch on cards
// 0 to 3, boleto and carnê on 1 to 3, collection on 3 alone, the receipt columns on 0 and 4. It
// matters for the keys too, since F6, F7, F9 and F10 do nothing while their button is hidden.
void TfrmConsReceber::AplicarCartao() {
    const int c = m_filtro.Cartao;
    grade->Coluna(0)->SetVisivel(c <= 3);
    ckTodos->setVisible(c <= 3);
    btLote->setVisible(c <= 3);
    grade->Coluna(9)->SetVisivel(c != 4);
    for (int i : {11, 12, 13, 14}) grade->Coluna(i)->SetVisivel(c == 0 || c == 4);
    btBoleto->setVisible(c >= 1 && c <= 3);
    btCarne->setVisible(c >= 1 && c <= 3);
    btCobranca->setVisible(c == 3);
}

void TfrmConsReceber::EscolherCartao(int cartao) {
    const bool recebidasAntes = m_filtro.Cartao == 4;
    m_filtro.Cartao = cartao;
    // True only when entering or leaving card 4. There the period changes from due date to receipt
    // date, so a range typed for one would filter the other wrongly; both ends are opened again.
    // Going from card 1 to card 3 keeps the period.
    if (recebidasAntes != (cartao == 4)) {
        lbPeriodo->setText(cartao == 4 ? QString::fromUtf8("Período (recebimento)") : QString::fromUtf8("Período (vencimento)"));
        edInicio->setDate(edInicio->minimumDate());
        edFim->setDate(edFim->minimumDate());
    }
    AplicarCartao();
    LogPasso(kFinanceiro, kEvento, QString::fromUtf8("situação ") + kCartoesReceber[cartao]);
    Filtrar();
}

// Chooses the column that both orders the list and is searched. The text is cleared and the
// validator swapped, because what was typed for one column may mean nothing in another, and then
// the list is reloaded.
void TfrmConsReceber::EscolherColuna(int coluna) {
    // The hidden sale column lies beyond the titles, and kTitulosReceber is indexed below with
    // this number.
    if (coluna < 0 || coluna >= kTitulosReceber.size()) return;
    // The order flips only on a repeated click. From the opening state on column 1, clicking 1
    // gives descending, 1 again ascending, and clicking 4 starts ascending. It has to be worked
    // out before m_filtro.Coluna is overwritten on the next line.
    m_filtro.Decrescente = coluna == m_filtro.Coluna && !m_filtro.Decrescente;
    m_filtro.Coluna = coluna;
    // Without the flag, clearing the text would start the timer and the list would load a second
    // time 250 ms after the load made below.
    m_filtrando = true;
    edBusca->clear();
    m_filtrando = false;
    static const QRegularExpression digitos(QStringLiteral("[0-9]*")), valor(QStringLiteral("[0-9,]*"));
    // setValidator does not delete the previous validator, and the line edit would hold each one
    // until the screen closed. Text and date columns are left with none, so they accept anything.
    delete edBusca->validator();
    if (coluna == 1) edBusca->setValidator(new QRegularExpressionValidator(digitos, edBusca));
    else if (QList<int>{10, 11, 12, 13, 15}.contains(coluna)) edBusca->setValidator(new QRegularExpressionValidator(valor, edBusca));
    DestacarColunaDaBusca(grade, coluna);
    // For date columns the narrowing is done by the period, so the hint says so and the focus goes
    // to the first date instead of the search box.
    const bool data = coluna == 3 || coluna == 8 || coluna == 14;
    edBusca->setPlaceholderText(data ? QStringLiteral("Ordenado por ") + kTitulosReceber[coluna] +
                                           QString::fromUtf8(" -- para estreitar por data, use o período ao lado")
                                     : QStringLiteral("Localizar por ") + kTitulosReceber[coluna]);
    Filtrar();
    if (data) edInicio->setFocus();
    else edBusca->setFocus();
}

// Paints over the cells of columns 0, 2 and 9; the rest stay as the grid drew them. The fills stop
// one pixel short of the bottom, leaving the last line of the cell as it was.
void TfrmConsReceber::PintarCelula(QPainter* p, const QRect& r, const QModelIndex& i) {
    if (i.row() >= m_modelo->rowCount()) return;
    const QString situacao = m_modelo->Valor(i.row(), 2).toString().trimmed();
    const QDate vencimento = m_modelo->Valor(i.row(), 8).toDate();
    if (i.column() == 0) {
        // The mark is drawn, and toggled by a click, only where the title can be marked.
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        // The value is wrapped in a nameless TCampo just to use its conversion to Decimal. This
        // test is the same as in CliqueNaLinha and MarcarTodos; if they differed, a box could show
        // and not respond, or respond without showing.
        if (!PodeMarcar(situacao, TCampo(QString(), m_modelo->Valor(i.row(), 15)).ComoDecimal())) return;
        const bool marcado = m_modelo->Valor(i.row(), 0).toString().trimmed() == QLatin1String("S");
        p->setPen(QColor(marcado ? QStringLiteral("#0D6EFD") : QStringLiteral("#6C757D")));
        p->setFont(FonteDoTexto(14));
        p->drawText(r, Qt::AlignCenter, QString(QChar(marcado ? 0x2611 : 0x2610)));
    } else if (i.column() == 2) {
        // The tag is worked out from the stored situation, the due date and today, so a title can
        // read VENCIDO although no such state is stored in column 2 for it. Whatever is not
        // received, overdue or partial is painted blue.
        const QString tag = SituacaoDoTitulo(situacao, vencimento, m_filtro.Hoje);
        const QString cor = tag == QLatin1String("RECEBIDO") ? QStringLiteral("#198754")
                            : tag == QLatin1String("VENCIDO") ? QStringLiteral("#DC3545")
                            : tag == QLatin1String("PARCIAL") ? QStringLiteral("#B98900")
                                                              : QStringLiteral("#0D6EFD");
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        DesenharEtiquetaNaCelula(*p, r, tag, Cor(cor));
    } else if (i.column() == 9) {
        const QVariant dias = m_modelo->Valor(i.row(), 9);
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        // A null delay leaves the cell blank instead of showing "0 d".
        if (dias.isNull()) return;
        // Red starts at 31 days: 30 is still amber.
        p->setPen(QColor(dias.toInt() > 30 ? QStringLiteral("#DC3545") : QStringLiteral("#B98900")));
        p->drawText(r.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(dias.toInt()) + QStringLiteral(" d"));
    }
}

// A click in the mark column toggles the title. The mark is written through MarcarTitulo and the
// list read again, so what shows is the stored state; Posicionar then brings the cursor back to
// the clicked title.
void TfrmConsReceber::CliqueNaLinha(const QModelIndex& i) {
    if (!i.isValid() || i.column() != 0 || i.row() >= m_modelo->rowCount()) return;
    const QString situacao = m_modelo->Valor(i.row(), 2).toString().trimmed();
    if (!PodeMarcar(situacao, TCampo(QString(), m_modelo->Valor(i.row(), 15)).ComoDecimal())) return;
    const bool marcado = m_modelo->Valor(i.row(), 0).toString().trimmed() == QLatin1String("S");
    const int codigo = m_modelo->Valor(i.row(), 1).toInt();
    MarcarTitulo(m_dados, codigo, !marcado);
    Filtrar();
    Posicionar(codigo);
}

void TfrmConsReceber::MarcarTodos(bool marcar) {
    for (int l = 0; l < m_modelo->rowCount(); ++l) {
        const QString situacao = m_modelo->Valor(l, 2).toString().trimmed();
        // Marking passes over the titles that cannot be marked, but unmarking reaches every listed
        // row, so a mark left on a title that no longer qualifies can still be removed. Titles
        // outside the current filter are untouched.
        if (marcar && !PodeMarcar(situacao, TCampo(QString(), m_modelo->Valor(l, 15)).ComoDecimal())) continue;
        MarcarTitulo(m_dados, m_modelo->Valor(l, 1).toInt(), marcar);
    }
    // The reload waits until the loop is over, as it replaces the very rows being walked.
    Filtrar();
}

void TfrmConsReceber::Novo() {
    if (!m_direitos.Incluir) return;
    // Code 0 opens the title window for a new entry.
    AbrirTitulo(0);
    Atualizar();
}

void TfrmConsReceber::Alterar() {
    if (!m_direitos.Editar) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    // The title is read again from the database, not from the grid, which may be older. Its own
    // rule comes before the authorisation, so nobody is asked to approve a change that would be
    // refused anyway.
    const TRecusa r = PodeAlterarTitulo(LerTituloManual(m_dados, codigo));
    if (!r.Vazia()) return MostrarRecusa(r);
    // A supervisor goes straight through. For others an empty Autorizar counts as a refusal.
    if (!m_dados.eSupervisor && !(Autorizar && Autorizar(QStringLiteral("Alterar um título em contas a receber.")))) return;
    AbrirTitulo(codigo);
    Atualizar();
}

void TfrmConsReceber::Excluir() {
    // Within a cashier's shift deletion is closed here as well as by the hidden button.
    if (!m_direitos.Excluir || TurnoDoCaixa > 0) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    try {
        const TRecusa r = PodeExcluirTitulo(m_dados, codigo);
        // The refusal is thrown so that it takes the same path to the operator as a failure in
        // ExcluirTitulo, and the list is refreshed after either. Declining the authorisation or
        // the question returns at once, without a reload.
        if (!r.Vazia()) throw Excecao(r.Mensagem);
        // Unlike Alterar, this asks for the authorisation without looking at eSupervisor first.
        if (!(Autorizar && Autorizar(QString::fromUtf8("Excluir um título em contas a receber.")))) return;
        if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que deseja excluir Lançamento?"))) return;
        ExcluirTitulo(m_dados, codigo);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsReceber::Baixar() {
    if (m_modelo->rowCount() == 0)
        return void(Avisar(QStringLiteral("Nada encontrado"), QStringLiteral("Não existem contas a serem baixadas")));
    const int linha = grade->currentIndex().row();
    // The button is disabled for a settled title, but F8 arrives here regardless of it, so the
    // situation is tested again.
    if (linha >= 0 && m_modelo->Valor(linha, 2).toString().trimmed() == QLatin1String("T"))
        return void(Avisar(kAtencao, QString::fromUtf8("Conta já baixada!")));
    try {
        AbrirBaixa(CodigoAtual());
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsReceber::BaixarEmLote() {
    // F9 calls this on any card; the button is visible only where the marks are.
    if (!btLote->isVisible()) return;
    if (ClienteEscolhido() <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione o Cliente!"));
        cbCliente->setFocus();
        return;
    }
    if (m_modelo->rowCount() == 0)
        return void(Avisar(QStringLiteral("Nada encontrado"), QStringLiteral("Não existem contas a serem baixadas")));
    TLote lote;
    // PrepararLote fills the batch for the chosen customer or says why it cannot. The shift is
    // added afterwards and is what ties the receipt to the cashier; the title window gets it
    // through DefinirTurno instead.
    const TRecusa r = PrepararLote(m_dados, ClienteEscolhido(), Relogio::Agora().date(), lote);
    if (!r.Vazia()) return MostrarRecusa(r);
    lote.Turno = TurnoDoCaixa;
    try {
        AbrirLote(lote);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsReceber::Estornar() {
    // With the drawer closed the operator could not see which receipt is meant, so it is opened
    // and read first. The method then goes on with the selected receipt, the first one unless
    // another was picked.
    if (!gaveta->isVisible()) {
        gaveta->setVisible(true);
        LerRecebimentos();
    }
    const int recebimento = RecebimentoAtual();
    if (recebimento <= 0) return;
    const int linha = gradeRecebimentos->currentIndex().row();
    // During a shift only its own receipts may be undone: in shift 12 a receipt whose ID_SUBCAIXA
    // is 11 is refused. With TurnoDoCaixa at 0 the check does not apply.
    if (TurnoDoCaixa > 0 && m_recebimentos->Valor(linha, 8).toInt() != TurnoDoCaixa)
        return void(Avisar(kAtencao, QString::fromUtf8("Recebimento não foi feita por este caixa!")));
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que deseja ESTORNAR parcela recebida?"))) return;
    try {
        EstornarRecebimento(m_dados, recebimento);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsReceber::Cobrar() {
    if (!btCobranca->isVisible()) return;
    btCobranca->setEnabled(false);
    // The guard enables the button again on every way out, an exception included.
    const auto fim = qScopeGuard([this] { btCobranca->setEnabled(true); });
    const QString empresa = OpcoesDaEmpresa(m_dados).Fantasia;
    // The collection itself is left to CobrarAtrasados; this screen supplies the debtors and two
    // functions, one that sends a piece of the message and one that tests a phone. The sender
    // hands back the result as a number and its description through erro.
    const TResumoCobranca r = CobrarAtrasados(
        DevedoresACobrar(m_dados, ClienteEscolhido(), Relogio::Agora().date()), ClienteEscolhido(),
        [&](const TDevedor& d, const QString& pedaco, QString& erro) {
            const TWhatsResultado resultado = TWhatsApp::Enviar(d.WhatsApp, pedaco, QString(), QStringLiteral("PARCELAS EM ATRASO"),
                                                               d.Fantasia, empresa);
            erro = TWhatsApp::DescreverResultado(resultado);
            return static_cast<int>(resultado);
        },
        [](const QString& fone) { return TWhatsApp::FoneValido(fone); });
    if (r.Sucesso) InformarSucesso(r.Titulo, r.Mensagem, r.Notas);
    else Avisar(r.Titulo, r.Mensagem, r.Notas);
}

void TfrmConsReceber::Imprimir() {
    // Brings in what was typed and not yet applied, so the grid, the subtitle and the report all
    // come from one filter. The report then runs the same list query again, in the order on the
    // screen.
    Filtrar();
    if (m_modelo->rowCount() == 0)
        return void(Avisar(QStringLiteral("Nada para imprimir"),
                           QString::fromUtf8("A lista está vazia. Troque o período ou o cartão e filtre de novo.")));
    LogPasso(kFinanceiro, QStringLiteral("lista de contas a receber"), QString::fromUtf8("montando o relatório"));
    const bool recebidas = m_filtro.Cartao == 4;
    QString sub = kCartoesReceber[m_filtro.Cartao] + QStringLiteral(" - ") +
                  (recebidas ? QStringLiteral("Recebimento") : QStringLiteral("Vencimento"));
    const QString de = m_filtro.Inicio.toString(QStringLiteral("dd/MM/yyyy")), ate = m_filtro.Fim.toString(QStringLiteral("dd/MM/yyyy"));
    // Three wordings for the period: both ends give "de ... a ...", the end alone "até ...", the
    // start alone "a partir de ...". With neither, nothing is added.
    if (m_filtro.Inicio.isValid() && m_filtro.Fim.isValid()) sub += QStringLiteral(" de ") + de + QStringLiteral(" a ") + ate;
    else if (m_filtro.Fim.isValid()) sub += QString::fromUtf8(" até ") + ate;
    else if (m_filtro.Inicio.isValid()) sub += QString::fromUtf8(" a partir de ") + de;
    if (m_filtro.Cliente > 0) sub += QStringLiteral(" - Cliente: ") + cbCliente->currentText();
    TRelatorioHtml rel(QStringLiteral("Contas a Receber"), sub);
    rel.AddColuna(QString::fromUtf8("Nº"), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    rel.AddColuna(QString::fromUtf8("Emissão"), QStringLiteral("DATA"), TAlinRel::raCentro, QStringLiteral("data"), false);
    rel.AddColuna(QStringLiteral("Cliente"), QStringLiteral("RAZAO"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QString::fromUtf8("Histórico"), QStringLiteral("HISTORICO"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QStringLiteral("Doc."), QStringLiteral("DOC"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QStringLiteral("Vencimento"), QStringLiteral("DTVENCIMENTO"), TAlinRel::raCentro, QStringLiteral("data"), false);
    // The last columns follow the card: received titles show the receipt date and the amount
    // received, the others the days late and the balance.
    if (recebidas) {
        rel.AddColuna(QStringLiteral("Recebido em"), QStringLiteral("DATA_RECEBIMENTO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        rel.AddColuna(QStringLiteral("Valor R$"), QStringLiteral("VALOR"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        rel.AddColuna(QStringLiteral("Vl. recebido R$"), QStringLiteral("VRECEBIDO"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    } else {
        rel.AddColuna(QStringLiteral("Atraso (dias)"), QStringLiteral("ATRASO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        rel.AddColuna(QStringLiteral("Valor R$"), QStringLiteral("VALOR"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        rel.AddColuna(QStringLiteral("Saldo R$"), QStringLiteral("VL_RESTANTE"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    }
    rel.RotuloAssinatura = QStringLiteral("Conferido por");
    TConsulta q(m_dados.Conexao);
    PrepararListaReceber(q, m_filtro);
    q.Abrir();
    rel.CarregarDataset(q);
    // The data was read a second time after the check on the grid, so it can come back empty if
    // the titles changed in between.
    if (rel.QtdLinhas() == 0)
        return void(Avisar(QStringLiteral("Nada para imprimir"), QString::fromUtf8("Nenhum título no filtro da tela.")));
    LogInfo(kFinanceiro, QStringLiteral("lista de contas a receber"),
            QString::fromUtf8("%1 título(s) em %2").arg(rel.QtdLinhas()).arg(kCartoesReceber[m_filtro.Cartao].toLower()));
    rel.Abrir();
}

// The selected title's boleto, through the boleto module.
void TfrmConsReceber::Boleto() {
    // The code is held in a local because the refresh below moves the cursor; the printing and the
    // e-mail offer must go to the title that was issued.
    const int codigo = CodigoAtual();
    if (codigo <= 0) return void(Informar(QStringLiteral("Boleto"), QString::fromUtf8("Selecione o título do qual você quer o boleto.")));
    QString mensagem;
    QStringList pdfs;
    const bool emitiu = ModuloBoleto().EmitirBoletosDosTitulos({codigo}, QStringLiteral("Financeiro"), mensagem, pdfs);
    // The list is read again before the outcome is looked at, so the screen is current even when
    // no boleto came out.
    Atualizar();
    Posicionar(codigo);
    // Nothing came out: the operator cancelled, or was already told why.
    if (!emitiu) return void(!mensagem.isEmpty() && MostrarErro(QStringLiteral("Registro Online"), mensagem));
    ModuloBoleto().ImprimirBoletos({codigo}, pdfs);
    ModuloBoleto().OferecerEnvioPorEmail({codigo}, pdfs);
}

void TfrmConsReceber::Carne() {
    if (!btCarne->isVisible()) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return void(Informar(QString::fromUtf8("Carnê"), QString::fromUtf8("Selecione o título do qual você quer o carnê.")));
    const int linha = grade->currentIndex().row();
    // Only a title with no receipt at all may go on. The row is valid here, as CodigoAtual has
    // just returned a code from it.
    if (m_modelo->Valor(linha, 2).toString().trimmed() != QLatin1String("A"))
        return void(Avisar(QString::fromUtf8("Carnê"),
                           QString::fromUtf8("Este título já tem recebimento lançado: o carnê só sai de título inteiramente "
                                             "em aberto. Estorne o recebimento antes, na aba Parcelas recebidas.")));
    Filtrar();
    // ImprimirCarne takes the title from the cursor when the panel's button is pressed, and
    // Filtrar has just moved it to the first row; without this the carnê could be that of another
    // title.
    Posicionar(codigo);
    if (m_modelo->rowCount() > 0) MostrarPainelNoCentro(pnCarne);
}

// The marked titles as the carnê: the A4 page, or the 80 mm roll.
void TfrmConsReceber::ImprimirCarne(bool bobina) {
    // The column is held at 0 or above because m_filtro.Coluna is -1 until one is chosen.
    TRelatorioHtml rel(QString::fromUtf8("Carnê"), QString::fromUtf8(" SITUAÇÃO:") + kCartoesReceber[m_filtro.Cartao] +
                                                       QStringLiteral(" | ORDENADO: ") + kTitulosReceber[std::max(0, m_filtro.Coluna)]);
    rel.Bobina = bobina;
    rel.ComLogo = true;
    const QString obs = ObservacaoDoCarne(m_dados, m_dados.idEmpresa);
    if (!obs.isEmpty()) rel.AddInfo(obs);
    rel.AddColuna(QString::fromUtf8("Nº"), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    rel.AddColuna(QStringLiteral("Cliente"), QStringLiteral("RAZAO"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QStringLiteral("Doc."), QStringLiteral("DOC"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QStringLiteral("Vencimento"), QStringLiteral("DTVENCIMENTO"), TAlinRel::raCentro, QStringLiteral("data"), false);
    rel.AddColuna(QStringLiteral("Valor R$"), QStringLiteral("VL_RESTANTE"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    rel.RotuloAssinatura = QStringLiteral("Recebido por");
    try {
        TConsulta q(m_dados.Conexao);
        PrepararCarne(m_dados, q, m_filtro, CodigoAtual());
        q.Abrir();
        rel.CarregarDataset(q);
        LogInfo(kFinanceiro, QStringLiteral("carne impresso"),
                QStringLiteral("%1 parcela(s) | %2").arg(rel.QtdLinhas()).arg(bobina ? QStringLiteral("bobina") : QStringLiteral("A4")));
        rel.Abrir();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

void TfrmConsReceber::Posicao() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so each one set must be restored; the guard does it even if
    // the report throws, which would otherwise leave the whole program with the waiting cursor.
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    EmitirPosicaoDeRecebiveis(m_dados, m_dados.idEmpresa, Relogio::Agora().date());
}

void TfrmConsReceber::ImprimirPedido() {
    const int linha = grade->currentIndex().row();
    if (linha < 0 || linha >= m_modelo->rowCount()) return;
    // The hidden column just past kCamposReceber holds the sale's code. A null converts to 0, so a
    // title without a sale lands here too.
    if (m_modelo->Valor(linha, kCamposReceber.size()).toInt() <= 0)
        return void(Informar(QStringLiteral("Sem pedido de venda"),
                             QString::fromUtf8("Este título não nasceu de uma venda: foi lançado à mão ou veio de uma O.S., de "
                                               "uma NF-e ou de uma devolução. Não há pedido de venda para imprimir.")));
    if (!ServicosVizinhos().ImprimirPedidoDoTitulo)
        return void(Informar(QStringLiteral("Pedido de Venda"), QString::fromUtf8("Disponível em breve")));
    MostrarPainelNoCentro(pnPedido);
}

void TfrmConsReceber::ImprimirPedidoDoTitulo(bool bobina) {
    const int linha = grade->currentIndex().row();
    // The row and the service are tested again: this runs from the panel's button, some time after
    // ImprimirPedido made its own checks.
    if (linha < 0 || linha >= m_modelo->rowCount() || !ServicosVizinhos().ImprimirPedidoDoTitulo) return;
    try {
        ServicosVizinhos().ImprimirPedidoDoTitulo(CodigoAtual(), m_modelo->Valor(linha, kCamposReceber.size()).toInt(),
                                                  ckEnderecoPedido->isChecked(), bobina);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

void TfrmConsReceber::SegundaVia() {
    const int recebimento = RecebimentoAtual();
    if (recebimento <= 0)
        return void(Informar(QStringLiteral("Segunda via"),
                             QString::fromUtf8("Este título ainda não teve nenhum recebimento: não há recibo para imprimir.")));
    // 0 means the receipt was not part of a batch. If the query fails, the error is only logged
    // and the value stays 0, so the single receipt is still printed.
    int lote = 0;
    try {
        TConsulta q(m_dados.Conexao, QStringLiteral("SELECT COALESCE(FKLOTE, 0) FROM CRRECEBIMENTO WHERE CODIGO = :R"));
        q.Param(QStringLiteral("R")) = recebimento;
        q.Abrir();
        lote = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
    } catch (const std::exception& e) {
        LogErro(kFinanceiro, QStringLiteral("segunda via: o lote do recebimento nao foi lido"), MensagemDaExcecao(e));
    }
    try {
        // A receipt taken in a batch reprints the paper of the whole batch, not just the selected
        // instalment.
        if (lote > 0) ImprimirReciboDeLote(m_dados, lote, true);
        else ImprimirReciboDeRecebimento(m_dados, recebimento, true);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

bool TfrmConsReceber::eventFilter(QObject* o, QEvent* e) {
    // Lets the operator move through the grid while the cursor stays in the search box. Returning
    // true keeps the key from the line edit; keys that SetaMoveNaGrade does not take go on as
    // usual.
    if (o == edBusca && e->type() == QEvent::KeyPress && SetaMoveNaGrade(static_cast<QKeyEvent*>(e), grade, 1)) return true;
    return QWidget::eventFilter(o, e);
}

// Receives the keys that the focused child left unhandled. Several actions check visibility
// themselves (F6, F9, F10), so their cases call them directly; F7 is tested here because Boleto
// does not.
void TfrmConsReceber::keyPressEvent(QKeyEvent* e) {
    // Ctrl+Delete is swallowed, so it never reaches the Delete case and its deletion.
    if (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_Delete) return;
    switch (e->key()) {
    case Qt::Key_F2: return btNovo->isVisible() ? Novo() : void();
    case Qt::Key_F3: return btAlterar->isVisible() ? Alterar() : void();
    case Qt::Key_F4: return Imprimir();
    case Qt::Key_F5: return Atualizar();
    case Qt::Key_F6: return Carne();
    case Qt::Key_F7:
        if (btBoleto->isVisible()) Boleto();
        return;
    case Qt::Key_F8: return Baixar();
    case Qt::Key_F9: return BaixarEmLote();
    case Qt::Key_F10: return Cobrar();
    case Qt::Key_F11: return Estornar();
    case Qt::Key_F12: return cbCliente->setFocus();
    case Qt::Key_Delete: return btExcluir->isVisible() ? Excluir() : void();
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

void InstalarRecebimentoNoCaixa(TDados& dados) {
    // The lambda outlives this call and keeps a bare pointer, so the data object must live as long
    // as the service may be used.
    TDados* d = &dados;
    ServicosVizinhos().ReceberContaNoCaixa = [d](int lote) {
        QDialog janela;
        janela.setWindowTitle(QString::fromUtf8("Contas à Receber"));
        auto* caixa = new QVBoxLayout(&janela);
        caixa->setContentsMargins(0, 0, 0, 0);
        auto* lista = new TfrmConsReceber(*d, ItemMenu::MnContasReceber, &janela);
        // Set after the constructor, which therefore cannot depend on it. From here on the value
        // reaches the receiving windows, limits Estornar to this shift and blocks Excluir.
        lista->TurnoDoCaixa = lote;
        lista->btExcluir->setVisible(false);
        // Closing the embedded list with Esc or its button would by itself only hide it and leave
        // an empty dialog running. With WA_DeleteOnClose, set on the next line, the close destroys
        // the list, and that ends the modal window so exec returns to the cashier.
        QObject::connect(lista, &QObject::destroyed, &janela, &QDialog::accept);
        lista->setAttribute(Qt::WA_DeleteOnClose);
        caixa->addWidget(lista);
        janela.resize(1340, 720);
        janela.exec();
    };
}
