/*
 * Shows the CF-e SAT coupons of one company, filtered by period, situation tab and search text,
 * and starts the work on them: sending, cancelling, reprinting, the report and the month's
 * closing. m_filtro is the shared state: tabs, titles and fields write to it, and Localizar reads
 * the list again from it, selects the last row and lets AoMudarLinha load that coupon's items.
 * Buttons and function keys lead to the same methods, which run their work through Executar. The
 * selected coupon is known by the code in hidden column 0. Sending, cancelling and reprinting are
 * done by TConsoleSat, the month's work by FechamentoMesSat.
 */
#include "checkout/telas/FrmSat.h"
#include "fiscal/nfce/telas/PecasDoPainelNFCe.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfce/FechamentoMesNFCe.h"
#include "fiscal/nfce/telas/RegistroNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace PainelNFCe;

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kAtencao = QString::fromUtf8("Atenção");
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
// The console's ten columns are the NFC-e panel's first ten (its number the device's).
constexpr int kColunasSat = 10;
// Model column 0 holds the coupon's code and is hidden, so shown column c of the ten sits at model
// column c + 1.
constexpr int kPrimeiraColuna = 1;
// Each pair is the letter stored in m_filtro.situacao and the tab's caption. The order is the tab
// order, and LetraDaAba limits its index to these four entries, so a new pair needs that limit
// changed too.
const char* const kAbas[][2] = {{"T", "Transmitidos"}, {"G", "Gravados"}, {"O", "Contigência"}, {"C", "Cancelados"}};

// For display only: 1234.5 becomes "R$ 1.234,50". Sums are kept in Decimal and pass through double
// only here.
QString Moeda(const Decimal& v) { return QStringLiteral("R$ ") + kBr.toString(v.ParaDouble(), 'f', 2); }
}  // namespace

// An index outside the tabs is brought to the nearest one: -1 gives "T" and 7 gives "C".
QString TfrmSat::LetraDaAba(int i) { return QString::fromLatin1(kAbas[qBound(0, i, 3)][0]); }

TfrmSat::TfrmSat(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmSat"));
    setWindowTitle(QStringLiteral("CF-e SAT"));
    setFont(FonteDoTexto(12));
    m_sat = std::make_unique<TDMSat>(dados);
    // Built on *m_sat, so m_sat has to exist first.
    m_console = std::make_unique<TConsoleSat>(dados, *m_sat);
    // CancelarF2 hands this function to CancelarCupom, reading the member at the moment of the
    // cancellation.
    Autorizar = &TFrmSupervisor::AutorizarAcao;
    // A failure while reading the rights is only logged: the window still opens, and m_editar
    // keeps the value it had before.
    try {
        Habilitacoes(dados, chave, QStringLiteral("frmSat"));
        m_editar = dados.eSupervisor || PodeNoBotao(dados, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("direitos da tela CF-e SAT"), MensagemDaExcecao(e));
    }
    m_filtro.empresa = dados.idEmpresa;
    m_filtro.sat = true;
    // Has to start false: the first showEvent picks the column that is already current, and
    // EscolherColuna then flips this to true.
    m_filtro.descendente = false;
    const QDate hoje = Relogio::Agora().date();

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("CF-e SAT"),
                                    QString::fromUtf8("Envio, impressão e cancelamento dos cupons fiscais eletrônicos (SAT).")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    la->setSpacing(6);

    auto* filtros = new QHBoxLayout;
    lbBusca = RotuloDeLista(area, QString(), "lbBusca", true);
    filtros->addWidget(lbBusca);
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setMaxLength(35);
    EmMaiusculas(edBusca);
    // Lets eventFilter see the arrow keys before the search field handles them.
    edBusca->installEventFilter(this);
    // The list is read again at each change of the text, not only on Enter.
    connect(edBusca, &QLineEdit::textChanged, this, &TfrmSat::Localizar);
    filtros->addWidget(edBusca, 1);
    edInicio = Nomeado(new QDateEdit(area), "edInicio");
    edFim = Nomeado(new QDateEdit(area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) {
        PrepararData(d);
        d->setFixedWidth(132);
    }
    // The period starts as the current month so far: opened on 17 March, it runs from 1 to 17
    // March.
    edInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    edFim->setDate(hoje);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("Emissão")));
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    // The date fields' changes are not connected to Localizar here. A new period takes effect with
    // this button or with the next reload from another cause, such as typing in the search field.
    auto* btFiltrar = CriarBotao(area, QString::fromUtf8("Filtrar Período"), QString::fromUtf8("Lista os cupons do período"),
                                 [this] { Localizar(); }, tmContorno, ebPrimario);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btFiltrar->setFixedSize(140, 32);
    filtros->addWidget(btFiltrar);
    la->addLayout(filtros);

    // Thirteen titles: the hidden code, the ten shown columns and two more hidden ones. The width
    // list below has to keep the same count and order.
    QStringList titulos{QString()};
    for (int c = 0; c < kColunasSat; ++c) titulos << TituloDaColuna(c);
    titulos << QString() << QString();
    const TGradesDosDocumentos g = CriarListaDosDocumentos(
        area, la, this,
        {QStringLiteral("Vendas"), titulos, {1, 50, 70, 90, 0, 120, 110, 90, 90, 90, 90, 1, 1},
         QString::fromUtf8("Nenhum cupom nesta situação no período."), {QStringLiteral("Quantidade"), QStringLiteral("Total"), 90},
         kColunasSat, [this](int aba) { MostrarAba(aba); }, [this](int coluna) { EscolherColuna(coluna); }, [this] { AoMudarLinha(); }});
    abas = g.abas;
    paginas = g.paginas;
    grade = g.grade;
    m_modelo = g.modelo;
    gradeItens = g.gradeItens;
    m_itens = g.itens;
    // The two totals belong under the items grid, so they are created on the page that holds it.
    QWidget* pagItens = gradeItens->parentWidget();
    auto* rodapeItens = new QHBoxLayout;
    rodapeItens->addStretch();
    lbTotalCupom = ValorNoRodape(rodapeItens, pagItens, QStringLiteral("Total (Sem Desconto)>>"), "lbTotalCupom");
    lbTotalItens = ValorNoRodape(rodapeItens, pagItens, QStringLiteral("Total Items (Sem Desconto)>>"), "lbTotalItens");
    g.layoutItens->addLayout(rodapeItens);

    auto* base = new QHBoxLayout;
    abasSituacao = new TAbasBS(area);
    abasSituacao->setObjectName(QStringLiteral("abasSituacao"));
    // Captions go in with the order of kAbas, which is what lets the tab's index be turned back
    // into its letter.
    QStringList situacoes;
    for (const auto& a : kAbas) situacoes << QString::fromUtf8(a[1]);
    abasSituacao->SetItens(situacoes);
    connect(abasSituacao, &TAbasBS::OnTrocar, this, [this] {
        m_filtro.situacao = LetraDaAba(abasSituacao->Indice());
        Localizar();
    });
    base->addWidget(abasSituacao, 1);
    lbTotal = ValorNoRodape(base, area, QStringLiteral("Total"), "lbTotal");
    la->addLayout(base);
    caixa->addWidget(area, 1);

    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btCancelar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Cancelar"), QStringLiteral("Cancela o cupom no SAT (até 30 minutos)"),
                                    [this] { CancelarF2(); }, fnCancelar);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btTodos = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Enviar todos"), QStringLiteral("Envia ao SAT todos os cupons listados"),
                                 [this] { TransmitirTodosF3(); }, fnProcessar);
    btTodos->setObjectName(QStringLiteral("btTodos"));
    btTransmitir = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F4 · Enviar"), QStringLiteral("Envia ao SAT o cupom selecionado"),
                                      [this] { TransmitirF4(); }, fnProcessar);
    btTransmitir->setObjectName(QStringLiteral("btTransmitir"));
    btImprimir = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Imprimir"), QStringLiteral("Reimprime o extrato do cupom"),
                                    [this] { ImprimirF5(); }, fnImprimir);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btRelatorio = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F6 · Relatório"), QString::fromUtf8("F6 · Relatório"),
                                     [this] { RelatorioF6(); }, fnImprimir);
    btRelatorio->setObjectName(QStringLiteral("btRelatorio"));
    btMes = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F10 · Fechar o mês"), QString::fromUtf8("F10 · Fechar o mês (PDF e XML)"),
                               [this] { AbrirFechamentoMes(); }, fnProcessar);
    btMes->setObjectName(QStringLiteral("btMes"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha o console do SAT"), [this] { close(); }, fnSair)
        ->setObjectName(QStringLiteral("btFechar"));
    // Hiding also turns off F2, F3 and F4, because Executar refuses a button that is not visible.
    for (TBotaoBS* b : {btCancelar, btTodos, btTransmitir}) b->setVisible(m_editar);
    caixa->addWidget(rodape);
    CriarPaginaMes();

    grade->Coluna(0)->SetVisivel(false);
    // Hides model columns 11 and 12, the two after the ten shown (1 + 10 = 11). Hidden columns can
    // still be read from the model.
    for (int c = kPrimeiraColuna + kColunasSat; c < kPrimeiraColuna + kColunasSat + 2; ++c) grade->Coluna(c)->SetVisivel(false);
    gradeItens->Coluna(0)->SetVisivel(false);
    // Cleared last because Localizar, which returns at once while this is set, needs the date
    // fields, both grids and the total labels to exist.
    m_carregando = false;
    LogPasso(kFiscal, QStringLiteral("console SAT"), QStringLiteral("tela aberta"));
}

TfrmSat::~TfrmSat() = default;

// The month page is a child of the window placed by hand, not by the layout: resizeEvent and
// AbrirFechamentoMes centre it.
void TfrmSat::CriarPaginaMes() {
    paginaMes = CriarPaginaMesContador(
        this, {QStringLiteral("Enviar Email"), QString::fromUtf8("Grava o XML de cada cupom, a lista e o zip do mês"), 300, true,
               [this] { GerarMes(); }, [this] { EnviarMes(); }, [this] { FecharMes(); }});
}

void TfrmSat::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    bool cadastrado = false;
    // Only the flag matters here and the returned value is dropped. An unregistered terminal gets
    // a warning, but the console goes on to list its coupons.
    SerieDoTerminal(m_dados.Conexao, m_dados.nometerminal, &cadastrado);
    if (!cadastrado) Avisar(kAtencao, QString::fromUtf8("Terminal não cadastrado!"));
    // As a click on the first title: the column is already the current one,
    // so the first showing lists the highest SAT numbers first.
    EscolherColuna(m_filtro.coluna);
    // EscolherColuna puts the focus on the start date when the current column is the issue date;
    // on showing, the search field gets it in either case.
    edBusca->setFocus();
}

void TfrmSat::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Centres the month page: a window 1200 wide and a page 700 wide give x = 250. The page
    // pointer is tested because a resize may come before CriarPaginaMes.
    if (paginaMes.pagina) paginaMes.pagina->move((width() - paginaMes.pagina->width()) / 2, (height() - paginaMes.pagina->height()) / 2);
    // The same column list as in MostrarAba for the first page. Change both together, or the
    // widths will differ after a tab change.
    AjustarColunasElasticas(grade, QStringLiteral("CHAVE=60;PROTOCOLO=20;VENDEDOR=20"));
}

// Answers 0 when no valid row is selected, which the actions take as nothing to do. It reads
// column 0 of the row, whichever column the cursor is in.
int TfrmSat::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

// Copies the fields into m_filtro, reads the list and refreshes all that depends on it. After a
// read failure it still goes on, so totals and items follow whatever rows the model holds then.
void TfrmSat::Localizar() {
    // An incomplete date leaves the list and the filter as they were.
    if (m_carregando || !edInicio->date().isValid() || !edFim->date().isValid()) return;
    m_filtro.inicio = edInicio->date();
    m_filtro.fim = edFim->date();
    m_filtro.busca = edBusca->text();
    try {
        CarregarEmLeitura(*m_modelo, m_dados.Conexao, [this](TConsulta& q) { AbrirLista(q, m_filtro); });
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("lista de CF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível ler os cupons: ") + MensagemDaExcecao(e));
    }
    Decimal total;
    // Column 10 is the last of the ten shown. Only listed rows are added, so the total follows the
    // search, period and tab: rows of 10.50 and 4.25 show "R$ 14,75".
    for (int l = 0; l < m_modelo->rowCount(); ++l) total += m_modelo->Valor(l, 10).value<Decimal>();
    lbTotal->setText(Moeda(total));
    // The list opens on its last row.
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, kPrimeiraColuna));
    // Called directly because an empty list selects no row, and the items and totals of the
    // previous coupon would otherwise stay on screen.
    AoMudarLinha();
}

// Picks the column for order and search, counted from 0 without the hidden one. Choosing the
// current column again reverses the order; another column starts ascending. From column 2
// ascending, picking 2 gives descending, and then 5 gives ascending.
void TfrmSat::EscolherColuna(int coluna) {
    // Must come before m_filtro.coluna is changed, or the comparison would be true for any column.
    m_filtro.descendente = coluna == m_filtro.coluna && !m_filtro.descendente;
    m_filtro.coluna = coluna;
    // All ten titles are written again so that the ">>" mark leaves the column chosen before.
    for (int c = 0; c < kColunasSat; ++c)
        grade->Coluna(kPrimeiraColuna + c)->SetTitulo((c == coluna ? QStringLiteral(">>") : QString()) + TituloDaColuna(c));
    DestacarColunaDaBusca(grade, kPrimeiraColuna + coluna, false);
    lbBusca->setText(QStringLiteral("Localizar <<") + TituloDaColuna(coluna) + QStringLiteral(">>"));
    Localizar();
    if (coluna == cnEmissao) edInicio->setFocus();
    else edBusca->setFocus();
}

// Reads the items of the current row and shows two figures: the sum of the items and the coupon's
// own total taken from the list. Without a selected row the query runs with code 0 and the
// coupon's total is zero.
void TfrmSat::AoMudarLinha() {
    const int nota = CodigoAtual();
    Decimal itens, cupom;
    try {
        // A failure here is logged without a dialog, unlike in Localizar, so moving through the
        // rows is not interrupted by messages.
        CarregarEmLeitura(*m_itens, m_dados.Conexao, [nota](TConsulta& q) { AbrirItens(q, nota); });
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("itens do CF-e"), MensagemDaExcecao(e));
    }
    for (int l = 0; l < m_itens->rowCount(); ++l) itens += m_itens->Valor(l, 10).value<Decimal>();
    const QModelIndex i = grade->currentIndex();
    if (i.isValid() && i.row() < m_modelo->rowCount()) cupom = m_modelo->Valor(i.row(), 10).value<Decimal>();
    lbTotalItens->setText(Moeda(itens));
    lbTotalCupom->setText(Moeda(cupom));
}

void TfrmSat::MostrarAba(int indice) {
    // Set only when it differs, so a call that comes from the tab bar itself does not set the same
    // index again.
    if (abas->Indice() != indice) abas->SetIndice(indice);
    paginas->setCurrentIndex(indice);
    if (indice == 0) AjustarColunasElasticas(grade, QStringLiteral("CHAVE=60;PROTOCOLO=20;VENDEDOR=20"));
    else AjustarColunasElasticas(gradeItens, QStringLiteral("DESCRICAO=100"));
}

// In Qt isVisible is false when a parent is hidden, so the month page's buttons are available only
// while that page is shown.
bool TfrmSat::Disponivel(TBotaoBS* b) const { return b && b->isVisible() && b->isEnabled(); }

// One action of a button: the button off while it runs, its failure told.
void TfrmSat::Executar(TBotaoBS* b, const std::function<void()>& acao) {
    // Function keys arrive here without passing through the button, so this test is what stops
    // them when the button is hidden or its action is still running.
    if (!Disponivel(b)) return;
    b->setEnabled(false);
    // Lets the disabled button be painted before a long action. User input is left in the queue,
    // so no click or key can start another action at this point.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        // A return inside the action leaves only the action, so the button is enabled again below.
        // EAbort ends it with no log and no message; its handler has to stay ahead of the general
        // one.
        acao();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("console SAT"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    b->setEnabled(true);
}

void TfrmSat::TransmitirF4() {
    if (!CodigoAtual()) return;
    Executar(btTransmitir, [this] { m_console->TransmitirCupom(CodigoAtual()); });
}

void TfrmSat::TransmitirTodosF3() {
    if (!CodigoAtual()) return;
    Executar(btTodos, [this] {
        // The codes are collected before the sending starts. Every listed row goes in, not just
        // the selected one, and its situation is not tested here.
        QList<int> notas;
        for (int l = 0; l < m_modelo->rowCount(); ++l) notas << m_modelo->Valor(l, 0).toInt();
        m_console->TransmitirTodos(notas);
    });
}

void TfrmSat::CancelarF2() {
    if (!CodigoAtual()) return;
    Executar(btCancelar, [this] { m_console->CancelarCupom(CodigoAtual(), Autorizar); });
}

void TfrmSat::ImprimirF5() {
    if (!CodigoAtual()) return;
    Executar(btImprimir, [this] { m_console->ReimprimirExtrato(CodigoAtual()); });
}

// Needs no selected row, unlike the coupon actions.
void TfrmSat::RelatorioF6() {
    Executar(btRelatorio, [this] {
        TRelatorioHtml r(QStringLiteral("CF-e SAT"), edInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                                                        edFim->date().toString(QStringLiteral("dd/MM/yyyy")));
        // The report reads in its own read transaction, and the query is tied to it.
        TTransacao tr(m_dados.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(m_dados.Conexao, &tr);
        r.NovaSecao(QStringLiteral("Cupons"));
        r.AddColuna(QString::fromUtf8("Nº CF-e"), QStringLiteral("SAT_NUMERO_CFE"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QString::fromUtf8("Emissão"), QStringLiteral("DATA_EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Chave de acesso"), QStringLiteral("CHAVE"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QString::fromUtf8("Situação"), QStringLiteral("SITUACAO"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        // Takes only the company and the two dates: the search text and the situation tab do not
        // narrow the report. The column names given above have to match the fields of this query.
        FechamentoMesSat::AbrirCuponsDoMes(q, m_dados.idEmpresa, edInicio->date(), edFim->date());
        r.CarregarDataset(q);
        // The rows are already in the report by now; the query is closed before its transaction
        // ends.
        q.Fechar();
        tr.Commit();
        // With no coupon in the period nothing opens, and no message is shown.
        if (r.QtdLinhas() > 0) r.Abrir();
    });
}

void TfrmSat::AbrirFechamentoMes() {
    Executar(btMes, [this] {
        // Comes first so that a failure here is reported by Executar before the month page is
        // filled or shown.
        m_sat->ConfiguraSAT();
        // The start date alone chooses the folders; the end date plays no part here.
        const FechamentoMesSat::TPastasMes p = FechamentoMesSat::PastasDoMes(m_dados, edInicio->date());
        // An empty list, even one emptied by the search or the tab, leaves the page closed.
        if (m_modelo->rowCount() == 0) return;
        paginaMes.email->clear();
        paginaMes.email->addItems(FechamentoMesNFCe::EmailsDoContador(m_dados.Conexao));
        // Set after the list is filled, so the company's own accountant address is the one
        // proposed.
        paginaMes.email->setCurrentText(FechamentoMesNFCe::EmailDoContadorDaEmpresa(m_dados.Conexao, m_dados.idEmpresa));
        // EnviarMes reads this path back to check that the zip exists.
        paginaMes.arquivo->setText(p.zip);
        paginaMes.caminho->setText(p.mes + QLatin1Char('/'));
        paginaMes.progresso->setValue(0);
        paginaMes.status->clear();
        paginaMes.pagina->show();
        paginaMes.pagina->raise();
        paginaMes.pagina->move((width() - paginaMes.pagina->width()) / 2, (height() - paginaMes.pagina->height()) / 2);
    });
}

void TfrmSat::GerarMes() {
    const QDate inicio = edInicio->date(), fim = edFim->date();
    // Each check answers with the reason for a refusal, or an empty text to accept. Both run
    // before the loop starts, and the first reason found is shown and ends the method.
    for (const QString& recusa : {FechamentoMesNFCe::ConferirPeriodo(inicio, fim), FechamentoMesSat::ConferirPendentes(m_dados, inicio, fim)})
        if (!recusa.isEmpty()) {
            Avisar(kAtencao, recusa);
            return;
        }
    Executar(paginaMes.gerar, [this, inicio, fim] {
        // Called back as the work advances: 12 of 48 puts the bar at a quarter. Events are
        // processed so the bar is painted while this thread is busy, with user input held back.
        FechamentoMesSat::Gerar(m_dados, inicio, fim, [this](int feitos, int total) {
            paginaMes.progresso->setMaximum(total);
            paginaMes.progresso->setValue(feitos);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        Informar(QString::fromUtf8("Informação"), QString::fromUtf8("Compactação concluída!"));
    });
}

void TfrmSat::EnviarMes() {
    Executar(paginaMes.enviar, [this] {
        const QString email = paginaMes.email->currentText().trimmed();
        if (email.isEmpty()) return void(Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe E-mail do Contador!")));
        // The zip has to be there before sending, as this method does not create it.
        if (!QFile::exists(paginaMes.arquivo->text()))
            return void(Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Arquivo não existe")));
        const QDate mes = edInicio->date();
        paginaMes.status->setText(QStringLiteral("   XML SAT REF.") + mes.toString(QStringLiteral("yyyyMM")));
        const TResultadoEmail r = FechamentoMesSat::EnviarEmailContador(
            m_dados, email, mes, FechamentoMesSat::PastasDoMes(m_dados, mes), [this](const QString&, int passo) {
                paginaMes.progresso->setValue(passo);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        // Three outcomes: sent, not sent with a text to show, and not sent without a text, which
        // ends in silence.
        if (r.situacao == TResultadoEmail::Situacao::Enviado)
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("E-mail Enviado Com Sucesso!"));
        else if (!r.texto.isEmpty())
            Avisar(r.titulo.isEmpty() ? kAtencao : r.titulo, r.texto);
    });
}

// Only hides the page; the same one is filled again at the next opening.
void TfrmSat::FecharMes() { paginaMes.pagina->hide(); }

bool TfrmSat::eventFilter(QObject* o, QEvent* e) {
    // A key used to move in the grid is consumed, so the focus stays in the search field. Other
    // keys go on to the field.
    if (o == edBusca && e->type() == QEvent::KeyPress && SetaMoveNaGrade(static_cast<QKeyEvent*>(e), grade, kPrimeiraColuna))
        return true;
    return QWidget::eventFilter(o, e);
}

void TfrmSat::keyPressEvent(QKeyEvent* e) {
    // The focus may be on a child of the date field, such as its inner editor, so the field's
    // descendants count as well.
    const bool naData = edInicio->hasFocus() || edFim->hasFocus() || (QApplication::focusWidget() &&
                                                                     (edInicio->isAncestorOf(QApplication::focusWidget()) ||
                                                                      edFim->isAncestorOf(QApplication::focusWidget())));
    switch (e->key()) {
    case Qt::Key_F2: return CancelarF2();
    case Qt::Key_F3: return TransmitirTodosF3();
    case Qt::Key_F4:
        // In a date field F4 opens the calendar.
        if (naData) return QWidget::keyPressEvent(e);
        return TransmitirF4();
    case Qt::Key_F5: return ImprimirF5();
    case Qt::Key_F6: return RelatorioF6();
    case Qt::Key_F9: return edBusca->setFocus();
    case Qt::Key_F10: return AbrirFechamentoMes();
    case Qt::Key_Escape:
        // With the month page open, the first Esc closes only that page and a second one closes
        // the console.
        if (paginaMes.pagina->isVisible()) return FecharMes();
        close();
        return;
    default: QWidget::keyPressEvent(e);
    }
}

// Hands over the function that builds this window, so code that opens the console through it needs
// no knowledge of TfrmSat. It has to run before the console is first asked for.
void RegistrarConsoleSat() {
    DefinirConsoleSat([](const TContextoTela& c) -> QWidget* { return new TfrmSat(c.dados, c.chave, c.dono); });
}
