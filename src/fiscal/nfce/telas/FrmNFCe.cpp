/*
 * Runs the NFC-e panel: a filtered list of notes with the items and tax authority status of the
 * current one, and the actions on them. The cards, search text, dates, terminal box and column
 * titles all write into one filter, m_filtro, and then reload the list through AtualizarListaNFCe.
 * The reload restores the current row, recounts the cards and refreshes what depends on the row.
 * Actions take the note's code from the grid, call the services that do the work and reload
 * afterwards. The edit right, read once during construction, decides which actions are visible,
 * and the shortcut keys obey the same test.
 */
#include "fiscal/nfce/telas/FrmNFCe.h"
#include "fiscal/nfce/telas/PecasDoPainelNFCe.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfce/AcoesPainelNFCe.h"
#include "fiscal/nfce/TransmissaoPainelNFCe.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "registers/ServicosCadastros.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/kit/Veu.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace PainelNFCe;

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kAtencao = QString::fromUtf8("Atenção");
// Brazilian number format for the totals: 1234.5 is shown as 1.234,50.
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
// QColor::fromRgb ignores the alpha bits, so a plain 0xRRGGBB value gives an opaque colour.
QColor Cor(TCor c) { return QColor::fromRgb(static_cast<QRgb>(c)); }
// Drops the "#" and reads the rest in base 16: "#0000FF" becomes 255.
TCor CorHex(const QString& hex) { return static_cast<TCor>(hex.mid(1).toUInt(nullptr, 16)); }
// Model columns: 0 CODIGO, then the eleven searchable ones, then the rest.
constexpr int kPrimeiraColuna = 1;
}  // namespace

// The index is the card's whole identity: the letter, colour, caption and hint are all looked up
// from it. The card doesn't know the panel; a click goes out through AoClicar, which the owner
// fills in.
TCartaoSituacaoNFCe::TCartaoSituacaoNFCe(int indice, QWidget* pai) : QWidget(pai), m_indice(indice) {
    setObjectName(QStringLiteral("cartao%1").arg(indice));
    setFixedSize(132, 54);
    setCursor(Qt::PointingHandCursor);
    setToolTip(DicaDaSituacao(indice));
}

void TCartaoSituacaoNFCe::DefinirNumero(int n) {
    m_numero = n;
    update();
}

void TCartaoSituacaoNFCe::Selecionar(bool s) {
    m_selecionado = s;
    update();
}

// An unselected card is filled with its full colour. The selected one swaps the roles: a toned
// fill and border, with the full colour moved to the text.
void TCartaoSituacaoNFCe::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TCor cor = CorHex(CorDaSituacaoNFCe(LetraDaSituacao(m_indice)));
    const TCor fundo = m_selecionado ? AjustarTomDaCor(cor, -80) : cor;
    const TCor borda = m_selecionado ? AjustarTomDaCor(cor, -55) : cor;
    const TCor texto = m_selecionado ? cor : CorDeTextoSobre(cor);
    p.setPen(QPen(Cor(borda), 1));
    p.setBrush(Cor(fundo));
    // One pixel less in width and height keeps the right and bottom border inside the widget: 132
    // x 54 is drawn as 131 x 53.
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
    p.setPen(Cor(texto));
    p.setFont(FonteDoTexto(18, true));
    // The 54 pixels of height are split into two bands: the number from 2 to 32 and the caption
    // from 30 to 50.
    p.drawText(rect().adjusted(0, 2, 0, -22), Qt::AlignCenter, QString::number(m_numero));
    p.setFont(FonteDoTexto(10, true));
    p.drawText(rect().adjusted(0, 30, 0, -4), Qt::AlignCenter, LegendaDaSituacao(m_indice));
}

void TCartaoSituacaoNFCe::mouseReleaseEvent(QMouseEvent*) {
    if (AoClicar) AoClicar();
}

// Builds the whole screen but loads no notes; the first load belongs to showEvent. While
// m_carregando is set, AtualizarListaNFCe returns at once, so signals raised during the building
// can't query with controls that don't exist yet.
TfrmNFCe::TfrmNFCe(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmNFCe"));
    setWindowTitle(QStringLiteral("NFC-e"));
    setFont(FonteDoTexto(12));
    // Transmitir and AbrirDetalhes are replaceable functions, so the send and the dialog can be
    // exchanged without touching the methods that call them.
    Transmitir = [this](int nota, const QString& naGrade, bool todos) {
        return TransmitirNFCeDoPainel(m_dados, nota, naGrade, todos);
    };
    AbrirDetalhes = [this](int nota) { ExibirDetalhesTecnicosNFCe(m_dados, nota, m_editar, this); };
    // A failure to read the rights is only logged and the screen still opens, with m_editar at its
    // initial value.
    try {
        Habilitacoes(dados, chave, QStringLiteral("frmNFCe"));
        m_editar = dados.eSupervisor || PodeNoBotao(dados, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("direitos da tela NFC-e"), MensagemDaExcecao(e));
    }
    m_filtro.empresa = dados.idEmpresa;
    m_filtro.porParte = OpcoesDaEmpresa(dados).PesquisaPorParte;
    const QDate hoje = Relogio::Agora().date();

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("NFC-e"),
                                    QString::fromUtf8("Emissão, cancelamento e inutilização das notas do consumidor.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    la->setSpacing(6);
    auto* cartoes = new QHBoxLayout;
    for (int i = 0; i < kSituacoes; ++i) {
        cartao[i] = new TCartaoSituacaoNFCe(i, area);
        // The index is captured by value; a reference would outlive the loop variable.
        cartao[i]->AoClicar = [this, i] { EscolherSituacao(i); };
        cartoes->addWidget(cartao[i]);
    }
    cartao[0]->Selecionar(true);
    cartoes->addStretch();
    la->addLayout(cartoes);

    auto* filtros = new QHBoxLayout;
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setClearButtonEnabled(true);
    edBusca->installEventFilter(this);
    // Each change of the text reloads the list, typing and the clear button alike.
    connect(edBusca, &QLineEdit::textChanged, this, &TfrmNFCe::AtualizarListaNFCe);
    edInicio = Nomeado(new QDateEdit(area), "edInicio");
    edFim = Nomeado(new QDateEdit(area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) {
        PrepararData(d);
        d->setFixedWidth(132);
    }
    // The period starts as the current month up to today: on 17 March it is 1 to 17 March. The
    // dates are set before the signals are connected, so this triggers no reload.
    edInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    edFim->setDate(hoje);
    connect(edInicio, &QDateEdit::dateChanged, this, &TfrmNFCe::AtualizarListaNFCe);
    connect(edFim, &QDateEdit::dateChanged, this, &TfrmNFCe::AtualizarListaNFCe);
    ckTerminal = Nomeado(new QCheckBox(area), "ckTerminal");
    // Connected to clicked, so the setChecked(false) inside AplicarTerminal doesn't cause another
    // reload.
    connect(ckTerminal, &QCheckBox::clicked, this, [this] {
        AplicarTerminal();
        AtualizarListaNFCe();
    });
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(RotuloDeLista(area, QStringLiteral("F10"), nullptr, true));
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("Emissão")));
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    filtros->addWidget(ckTerminal);
    la->addLayout(filtros);

    // Tabs "Notas" and "Itens".
    QStringList titulos{QString()};
    // The empty title already in the list belongs to column 0, the code, so searchable column c
    // sits at model column c + 1. The same offset is kPrimeiraColuna.
    for (int c = 0; c < kColunas; ++c) titulos << TituloDaColuna(c);
    titulos << QString::fromUtf8("Última msg SEFAZ");
    // Creates both tabs with their grids and models. The three callbacks bring back the change of
    // tab, the click on a title and the change of row; the returned pointers are kept because the
    // rest of the class works on them.
    const TGradesDosDocumentos g = CriarListaDosDocumentos(
        area, la, this,
        {QStringLiteral("Notas"), titulos, {1, 50, 70, 90, 0, 120, 110, 90, 90, 90, 90, 80, 100},
         QString::fromUtf8("Nenhuma nota nesta situação no período."), {QStringLiteral("Qtd."), QStringLiteral("Subtotal"), 70},
         kColunas, [this](int aba) { MostrarAba(aba); }, [this](int coluna) { EscolherColuna(coluna); }, [this] { AoMudarLinha(); }});
    abas = g.abas;
    paginas = g.paginas;
    grade = g.grade;
    m_modelo = g.modelo;
    gradeItens = g.gradeItens;
    m_itens = g.itens;
    // The recover button and the item totals are placed in the page that holds the items grid, so
    // they appear only with that tab.
    QWidget* pagItens = gradeItens->parentWidget();
    auto* rodapeItens = new QHBoxLayout;
    btRecuperarItens = CriarBotao(pagItens, QStringLiteral("Recuperar NFC-e"), QStringLiteral("Relê o XML desta nota e regrava os itens"),
                                  [this] { RecuperarItensDoXml(); }, tmContorno, ebPrimario);
    btRecuperarItens->setObjectName(QStringLiteral("btRecuperarItens"));
    btRecuperarItens->setFixedSize(160, 32);
    rodapeItens->addWidget(btRecuperarItens);
    rodapeItens->addStretch();
    lbTotalItens = ValorNoRodape(rodapeItens, pagItens, QStringLiteral("Total dos itens (sem desconto)"), "lbTotalItens");
    lbTotalNota = ValorNoRodape(rodapeItens, pagItens, QStringLiteral("Total da nota (sem desconto)"), "lbTotalNota");
    g.layoutItens->addLayout(rodapeItens);

    // The note's state strip.
    auto* estado = new QHBoxLayout;
    lbEstado = RotuloDeLista(area, QString(), "lbEstado");
    lbEstado->setMinimumWidth(200);
    estado->addWidget(lbEstado, 1);
    btDetalhes = CriarBotao(area, QString::fromUtf8("Detalhes técnicos"),
                            QString::fromUtf8("Retorno da Sefaz, tentativas e histórico desta nota"), [this] { MostrarDetalhes(); },
                            tmContorno, ebSecundario);
    btDetalhes->setObjectName(QStringLiteral("btDetalhes"));
    btDetalhes->setFixedSize(170, 30);
    estado->addWidget(btDetalhes);
    estado->addWidget(RotuloDeLista(area, QStringLiteral("Chave"), nullptr, true));
    edChave = Nomeado(new QLineEdit(area), "edChave");
    edChave->setReadOnly(true);
    edChave->setMinimumWidth(330);
    estado->addWidget(edChave);
    la->addLayout(estado);
    auto* totais = new QHBoxLayout;
    lbContagem = RotuloDeLista(area, QString(), "lbContagem");
    totais->addWidget(lbContagem);
    totais->addStretch();
    lbTotal = ValorNoRodape(totais, area, QStringLiteral("TOTAL DE NFC-E"), "lbTotal");
    la->addLayout(totais);
    caixa->addWidget(area, 1);

    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btTransmitir = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Transmitir"),
                                      QStringLiteral("Envia à Sefaz a nota gravada, em contingência, rejeitada ou em duplicidade"),
                                      [this] { TransmitirF5(); }, fnProcessar);
    btTransmitir->setObjectName(QStringLiteral("btTransmitir"));
    btCancelar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Cancelar"), QStringLiteral("Cancela por evento a nota autorizada"),
                                    [this] { CancelarF2(); }, fnCancelar);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btInutilizar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Inutilizar"),
                                      QStringLiteral("Inutiliza uma faixa de numeros que nunca virou nota"), [this] { AbrirInutilizacao(); },
                                      fnExcluir);
    btInutilizar->setObjectName(QStringLiteral("btInutilizar"));
    btRecuperar = CriarBotaoDaFuncao(rodape, QStringLiteral("Recuperar"),
                                     QString::fromUtf8("F4 · Recuperar -- busca na Sefaz a nota que ficou sem retorno aqui"),
                                     [this] { RecuperarF4(); }, fnConsultar);
    btRecuperar->setObjectName(QStringLiteral("btRecuperar"));
    auto* btImprimir = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F6 · Imprimir"),
                                          QString::fromUtf8("F6 · Imprimir -- visualiza ou imprime o DANFE da nota"),
                                          [this] { ImprimirF6(); }, fnImprimir);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btRelatorio = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F7 · Relatório"), QString::fromUtf8("F7 · Relatório da lista"),
                                     [this] { RelatorioF7(); }, fnImprimir);
    btRelatorio->setObjectName(QStringLiteral("btRelatorio"));
    auto* btEmail = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F8 · E-mail"), QString::fromUtf8("F8 · E-mail -- manda o XML e o DANFE"),
                                       [this] { EmailF8(); }, fnNeutro);
    btEmail->setObjectName(QStringLiteral("btEmail"));
    auto* btZap = CriarBotaoDaFuncao(rodape, QStringLiteral("WhatsApp"),
                                     QString::fromUtf8("Ctrl+E · WhatsApp -- manda o DANFE em PDF ao cliente"), [this] { WhatsApp(); },
                                     fnNeutro);
    btZap->setObjectName(QStringLiteral("btWhatsApp"));
    btMes = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F11 · Fechar o mês"),
                               QString::fromUtf8("F11 · Fechar o mês -- zip do XML ao contador"), [this] { AbrirFechamentoMes(); },
                               fnProcessar);
    btMes->setObjectName(QStringLiteral("btMes"));
    auto* btFechar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela de NFC-e"),
                                        [this] { close(); }, fnSair);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // Hiding is also what disables the shortcuts, since Permitido requires a visible button.
    // Printing, report, e-mail, WhatsApp and the month closing don't depend on the edit right
    // here.
    for (TBotaoBS* b : {btTransmitir, btCancelar, btInutilizar, btRecuperar}) b->setVisible(m_editar);
    btRecuperarItens->setVisible(m_editar);
    caixa->addWidget(rodape);

    // The voiding page, centred over the panel.
    pgInutilizar = new QFrame(this);
    pgInutilizar->setObjectName(QStringLiteral("pgInutilizar"));
    pgInutilizar->setFixedSize(590, 330);
    pgInutilizar->setStyleSheet(QStringLiteral("#pgInutilizar { background: white; border: 1px solid #ADB5BD; border-radius: 6px; }"));
    auto* lp = new QVBoxLayout(pgInutilizar);
    lp->addWidget(RotuloDeLista(pgInutilizar, QStringLiteral("Inutilizar NFC-e"), nullptr, true));
    auto* form = new QFormLayout;
    edAno = Nomeado(new QLineEdit(pgInutilizar), "edAno");
    edAno->setReadOnly(true);
    edModelo = Nomeado(new QLineEdit(pgInutilizar), "edModelo");
    edSerie = Nomeado(new QLineEdit(pgInutilizar), "edSerie");
    edNumInicial = Nomeado(new QLineEdit(pgInutilizar), "edNumInicial");
    edNumFinal = Nomeado(new QLineEdit(pgInutilizar), "edNumFinal");
    // At most nine digits: 999999999 still fits in an int, so the later toInt can't overflow. An
    // empty field is accepted here and becomes 0, which is left to the check made before sending.
    for (QLineEdit* e : {edNumInicial, edNumFinal})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    edJustificativa = Nomeado(new QLineEdit(pgInutilizar), "edJustificativa");
    edJustificativa->setMaxLength(255);
    form->addRow(QStringLiteral("Ano:"), edAno);
    form->addRow(QStringLiteral("Modelo:"), edModelo);
    form->addRow(QString::fromUtf8("Série:"), edSerie);
    form->addRow(QString::fromUtf8("Numeração Inicial:"), edNumInicial);
    form->addRow(QString::fromUtf8("Numeração Final:"), edNumFinal);
    form->addRow(QStringLiteral("Justificativa:"), edJustificativa);
    lp->addLayout(form);
    TPainelBS* bp = CriarRodape(pgInutilizar);
    bp->setFixedHeight(56);
    btEnviarInutilizacao = CriarBotaoDaFuncao(bp, QString::fromUtf8("F2 · Enviar"), QStringLiteral("Envia a inutilização para a Sefaz"),
                                              [this] { EnviarInutilizacao(); }, fnProcessar);
    btEnviarInutilizacao->setObjectName(QStringLiteral("btEnviarInutilizacao"));
    CriarBotaoDaFuncao(bp, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha este painel"), [this] { FecharPagina(); }, fnSair)
        ->setObjectName(QStringLiteral("btFecharInutilizacao"));
    lp->addWidget(bp);
    pgInutilizar->hide();
    CriarPaginaMes();

    // Hides the last SEFAZ message, with eleven searchable columns the one at index 1 + 11 = 12,
    // as the state strip already shows it. The code in column 0 is hidden too but stays in the
    // model, where CodigoAtual and Posicionar read it.
    grade->Coluna(kPrimeiraColuna + kColunas)->SetVisivel(false);
    grade->Coluna(0)->SetVisivel(false);
    gradeItens->Coluna(0)->SetVisivel(false);
    // From here on AtualizarListaNFCe really loads.
    m_carregando = false;
    LogPasso(kFiscal, QStringLiteral("lista NFC-e"), QStringLiteral("tela aberta"));
}

// Takes the veil away when the screen is destroyed with the voiding page still open.
TfrmNFCe::~TfrmNFCe() { ClarearFundo(m_veu); }

// Runs on every showing, so the terminal's series is read again each time. It must be known before
// EscolherColuna, because that call loads the list and the series can be part of the filter.
void TfrmNFCe::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    bool cadastrado = false;
    m_serieLocal = SerieDoTerminal(m_dados.Conexao, m_dados.nometerminal, &cadastrado);
    if (!cadastrado) Avisar(kAtencao, QString::fromUtf8("Terminal não cadastrado!"));
    AplicarTerminal();
    // As a click on the first title: the column is already the current one,
    // so the order toggles (descending on the first showing).
    EscolherColuna(m_filtro.coluna);
    edBusca->setFocus();
}

// Closes the floating page and its veil along with the panel, so that neither is left over when
// the panel goes out of sight.
void TfrmNFCe::hideEvent(QHideEvent* e) {
    FecharPagina();
    QWidget::hideEvent(e);
}

// The page has no layout to follow the window, so it is centred again here.
void TfrmNFCe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CentrarPagina();
    AjustarColunasElasticas(grade, QStringLiteral("CHAVE=55;PROTOCOLO=25;VENDEDOR=20"));
}

// Without a series there is nothing to filter by, so the box is unticked and disabled. With one
// the box is enabled and keeps the tick it had.
void TfrmNFCe::AplicarTerminal() {
    if (m_serieLocal.isEmpty()) {
        ckTerminal->setText(QString::fromUtf8("Terminal não cadastrado"));
        ckTerminal->setChecked(false);
        ckTerminal->setEnabled(false);
    } else {
        ckTerminal->setText(QString::fromUtf8("Somente deste terminal (SÉRIE ") + m_serieLocal + QLatin1Char(')'));
        ckTerminal->setEnabled(true);
    }
    // The width is fixed from the text just set, so it must be computed again whenever the text
    // changes.
    ckTerminal->setFixedWidth(ckTerminal->fontMetrics().horizontalAdvance(ckTerminal->text()) + 26);
}

// Returns 0 when there is no current row, which callers take as "no note". The row is also checked
// against the model, since an index can point past the rows that exist.
int TfrmNFCe::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

// Reads a cell of the current row by field name, so callers don't depend on the column order. No
// row or an unknown field gives an empty string, the same as an empty cell.
QString TfrmNFCe::Valor(const char* campo) const {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= m_modelo->rowCount()) return {};
    TColunaBS* c = grade->ColunaDoCampo(QLatin1String(campo));
    return c ? m_modelo->Valor(i.row(), c->Indice()).toString().trimmed() : QString();
}

// The single path that loads the list. It copies the controls into m_filtro first; the letter,
// column and order were already put there by EscolherSituacao and EscolherColuna.
void TfrmNFCe::AtualizarListaNFCe() {
    if (m_carregando || !edInicio->date().isValid() || !edFim->date().isValid()) return;
    // Taken before the loading, which replaces the rows; Posicionar uses it to go back to the same
    // note.
    const int atual = CodigoAtual();
    m_filtro.inicio = edInicio->date();
    m_filtro.fim = edFim->date();
    // The series filters only when the box is ticked and the terminal has one; an empty string
    // leaves the series out of the filter.
    m_filtro.serie = ckTerminal->isChecked() && !m_serieLocal.isEmpty() ? m_serieLocal : QString();
    m_filtro.busca = edBusca->text();
    try {
        CarregarEmLeitura(*m_modelo, m_dados.Conexao, [this](TConsulta& q) { AbrirLista(q, m_filtro); });
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("lista de NFC-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível ler as NFC-e: ") + MensagemDaExcecao(e));
    }
    Decimal total;
    // Adds up column 10 of the rows on the list in Decimal, and turns the sum into a double only
    // to format it. Moving that column in the query would change what is added.
    for (int l = 0; l < m_modelo->rowCount(); ++l) total += m_modelo->Valor(l, 10).value<Decimal>();
    lbTotal->setText(QStringLiteral("R$ ") + kBr.toString(total.ParaDouble(), 'f', 2));
    Posicionar(atual);
    ContarSituacoesNFCe();
    // Called directly because the note may land on the same row and column as before, and setting
    // an unchanged index raises no change of row. The items and the strip would then stay as they
    // were before the reload.
    AoMudarLinha();
}

// Looks for the note by its code, since its row may have changed. If it left the list, as after a
// change of situation, the first row becomes current; an empty list is left alone. The first
// visible column is used because column 0 is hidden.
void TfrmNFCe::Posicionar(int codigo) {
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 0).toInt() == codigo) return grade->setCurrentIndex(m_modelo->index(l, kPrimeiraColuna));
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, kPrimeiraColuna));
}

void TfrmNFCe::ContarSituacoesNFCe() {
    try {
        // The namespace must be written out: the method has the same name and would hide the free
        // function.
        const auto n = PainelNFCe::ContarSituacoesNFCe(m_dados.Conexao, m_filtro);
        for (int i = 0; i < kSituacoes; ++i) cartao[i]->DefinirNumero(n[i]);
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("contadores da lista de NFC-e"), MensagemDaExcecao(e));
    }
    // The count of the chosen situation is read back from its card. If the counting failed, the
    // cards and this text keep the last numbers.
    lbContagem->setText(TextoDaContagem(m_filtro.situacao, cartao[IndiceDaSituacaoNFCe(m_filtro.situacao)]->Numero()));
}

// Also the callback of the tabs, so the index is set only when it differs and a click doesn't set
// it a second time. The elastic columns are adjusted after the page is switched, for the grid now
// in view.
void TfrmNFCe::MostrarAba(int indice) {
    if (abas->Indice() != indice) abas->SetIndice(indice);
    paginas->setCurrentIndex(indice);
    if (indice == 0) AjustarColunasElasticas(grade, QStringLiteral("CHAVE=55;PROTOCOLO=25;VENDEDOR=20"));
    else AjustarColunasElasticas(gradeItens, QStringLiteral("DESCRICAO=100"));
}

// Brings everything that depends on the current row up to date: items, totals, key and state
// strip. It runs on a change of row, after a reload and after the details dialog closes. With no
// note the code is 0 and the note total and the state text are blanked.
void TfrmNFCe::AoMudarLinha() {
    const int nota = CodigoAtual();
    try {
        CarregarEmLeitura(*m_itens, m_dados.Conexao, [nota](TConsulta& q) { AbrirItens(q, nota); });
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("itens da NFC-e"), MensagemDaExcecao(e));
    }
    Decimal itens;
    // The sum of the items is shown beside the note's own TOTAL, so that a difference between
    // them, such as missing items, can be seen.
    for (int l = 0; l < m_itens->rowCount(); ++l) itens += m_itens->Valor(l, 10).value<Decimal>();
    lbTotalItens->setText(kBr.toString(itens.ParaDouble(), 'f', 2));
    lbTotalNota->setText(nota ? kBr.toString(Valor("TOTAL").toDouble(), 'f', 2) : QString());
    edChave->setText(Valor("CHAVE"));
    if (!nota) return lbEstado->setText(QString());
    const TNotaDetalhe n = LerNotaDetalhe(m_dados.Conexao, nota);
    const QString msg = n.ultimaMensagem.trimmed();
    // The message is the last value put in, so a "%1" inside it isn't replaced by another one. It
    // is cut to 80 characters for the strip, and the tooltip below has it whole.
    lbEstado->setText(QStringLiteral("Status SEFAZ: %1   Tentativas: %2   Última tentativa: %3   Última msg SEFAZ: %4")
                          .arg(n.cStat)
                          .arg(n.tentativas)
                          .arg(n.ultimaTentativa.isValid() ? n.ultimaTentativa.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString())
                          .arg(msg.isEmpty() ? QStringLiteral(" ") : msg.left(80)));
    lbEstado->setToolTip(msg);
}

// Stores the letter, not the index, because the filter and the transmission work with letters. The
// loop leaves exactly one card selected.
void TfrmNFCe::EscolherSituacao(int indice) {
    m_filtro.situacao = LetraDaSituacao(indice);
    for (int i = 0; i < kSituacoes; ++i) cartao[i]->Selecionar(i == indice);
    LogPasso(kFiscal, QStringLiteral("lista NFC-e"), QString::fromUtf8("situação ") + LegendaDaSituacao(indice));
    AtualizarListaNFCe();
}

// Choosing the current column again reverses the order; another column starts ascending. Choosing
// columns 2, 2, 5 from column 0 gives ascending, descending, ascending. The chosen column is also
// the one that the search text applies to.
void TfrmNFCe::EscolherColuna(int coluna) {
    if (coluna == m_filtro.coluna) m_filtro.descendente = !m_filtro.descendente;
    else m_filtro.descendente = false;
    m_filtro.coluna = coluna;
    for (int c = 0; c < kColunas; ++c) grade->Coluna(kPrimeiraColuna + c)->SetTitulo(TituloDaColuna(c));
    edBusca->setPlaceholderText(QStringLiteral("Pesquisar por ") + TituloDaColuna(coluna));
    AtualizarListaNFCe();
    // The issue date is searched by period, so the focus goes to the first date and not to the
    // search box.
    if (coluna == cnEmissao) edInicio->setFocus();
    else edBusca->setFocus();
}

// The test shared by buttons and shortcut keys. Each action disables its own button while it runs,
// so a key pressed meanwhile is refused here too.
bool TfrmNFCe::Permitido(TBotaoBS* b) const { return m_editar && b->isVisible() && b->isEnabled(); }

// Chooses how to tell the result of one send. In a batch a success stays silent, and other results
// appear only when marked as a warning. An error appears in both cases and is recognised by the
// title "Falha", so changing that text where it is produced changes the message shown here.
void TfrmNFCe::MostrarEnvio(const TEnvioPainelNFCe& r, bool todos) {
    if (r.mensagem.isEmpty()) return;
    if (r.sucesso) {
        if (!todos) InformarSucesso(r.titulo, r.mensagem, {}, r.observacao);
    } else if (r.titulo == QLatin1String("Falha")) {
        MostrarErro(r.titulo, r.mensagem);
    } else if (r.aviso || !todos) {
        Avisar(r.titulo, r.mensagem);
    }
}

void TfrmNFCe::TransmitirF5() {
    if (!Permitido(btTransmitir)) return;
    // Only the lists of these four letters can be sent, and a note must be selected.
    if (!QStringList{"D", "O", "G", "R"}.contains(m_filtro.situacao) || !CodigoAtual()) return;
    btTransmitir->setEnabled(false);
    const bool todos = Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Enviar Todos?"));
    QList<int> notas;
    const int linha = grade->currentIndex().row();
    // "All" means from the current row down: on row 3 of 10, rows 3 to 9 are sent, seven notes;
    // otherwise only row 3. The codes are collected before the first send, so the loop doesn't
    // depend on the grid.
    for (int l = linha; l < (todos ? m_modelo->rowCount() : linha + 1); ++l) notas << m_modelo->Valor(l, 0).toInt();
    for (const int nota : notas) {
        try {
            const TEnvioPainelNFCe r = Transmitir(nota, m_filtro.situacao, todos);
            MostrarEnvio(r, todos);
            if (r.desfecho == TEnvioPainelNFCe::Conflito && !todos) break;
        } catch (const std::exception& e) {
            MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
            // An exception ends the batch, and the notes after it are not tried. A refusal that
            // comes back as a result lets the batch go on.
            break;
        }
    }
    // One reload for the whole batch, after the last send, as the notes may have changed
    // situation.
    AtualizarListaNFCe();
    edBusca->setFocus();
    btTransmitir->setEnabled(true);
}

void TfrmNFCe::CancelarF2() {
    if (!Permitido(btCancelar) || !CodigoAtual()) return;
    // Keeps the code before the dialog opens, so the note cancelled is the one that was selected
    // when the key was pressed.
    const int nota = CodigoAtual();
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar NFC-e ") + Valor("NUMERO"), QStringLiteral("Justificativa do cancelamento"),
                    QString::fromUtf8("Diga por que a nota está sendo cancelada. A Sefaz exige no mínimo 15 caracteres, e o texto vai "
                                      "no evento de cancelamento."),
                    justificativa, 255, QString::fromUtf8("Série ") + Valor("SERIE") + QString::fromUtf8(" - o cancelamento fica registrado na Sefaz."),
                    false, AvaliarJustificativaSefaz, QStringLiteral("Enviar cancelamento")))
        return;
    // Counted without the outer spaces, as it is sent: twelve letters with four spaces around them
    // are 16 characters but count as 12 and are refused.
    if (justificativa.trimmed().size() < 15) {
        Avisar(kAtencao, QString::fromUtf8("A justificativa do cancelamento precisa de no mínimo 15 caracteres."));
        return;
    }
    btCancelar->setEnabled(false);
    try {
        TdmNFe dm(m_dados);
        const QString falha = AcoesPainelNFCe::Cancelar(m_dados, dm, nota, justificativa.trimmed());
        // A text returned here means that the note was cancelled but the sale was not undone, so
        // both messages appear. A cancellation that fails comes as an exception and skips them.
        if (!falha.isEmpty()) Avisar(QString::fromUtf8("Nota cancelada, venda não desfeita"), falha);
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Cancelamento realizado com sucesso!"));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btCancelar->setEnabled(true);
    AtualizarListaNFCe();
    edBusca->setFocus();
}

// Tells which floating page has the keyboard and must be centred. A page that is null or hidden
// counts as closed.
QFrame* TfrmNFCe::PaginaAberta() const {
    if (pgInutilizar && pgInutilizar->isVisible()) return pgInutilizar;
    if (paginaMes.pagina && paginaMes.pagina->isVisible()) return paginaMes.pagina;
    return nullptr;
}

void TfrmNFCe::CentrarPagina() {
    QFrame* pagina = PaginaAberta();
    if (!pagina) return;
    // On a panel of 1200 x 800 the voiding page of 590 x 330 goes to (305, 235).
    pagina->move((width() - pagina->width()) / 2, (height() - pagina->height()) / 2);
    // The voiding page darkens the rest of the panel.
    if (pagina == pgInutilizar) {
        // The veil receives the page's rectangle in screen coordinates. It is created on the first
        // call and only adjusted on the later ones, such as a resize.
        const QRect r(pagina->mapToGlobal(QPoint(0, 0)), pagina->size());
        if (m_veu) AjustarVeu(m_veu, r);
        else m_veu = EscurecerForm(this, r);
    }
    // Raised last, once the veil is in place, so that the page stays on top.
    pagina->raise();
}

void TfrmNFCe::AbrirInutilizacao() {
    if (!Permitido(btInutilizar)) return;
    edAno->setText(QString::number(Relogio::Agora().date().year()));
    // 65 is the fiscal document model of the NFC-e.
    edModelo->setText(QStringLiteral("65"));
    // Takes the series and number of the selected note as a starting point. With no note the
    // series falls back to the terminal's and the numbers stay empty.
    edSerie->setText(Valor("SERIE").isEmpty() ? m_serieLocal : Valor("SERIE"));
    edNumInicial->setText(Valor("NUMERO"));
    edNumFinal->setText(Valor("NUMERO"));
    edJustificativa->setText(QString::fromUtf8("QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO"));
    // Must come before CentrarPagina, which works only on a visible page.
    pgInutilizar->show();
    CentrarPagina();
    edNumInicial->setFocus();
}

// Hides both pages and removes the veil, whichever was open. ESC, the hiding of the panel and the
// sending of a voiding all come through here.
void TfrmNFCe::FecharPagina() {
    if (pgInutilizar) pgInutilizar->hide();
    if (paginaMes.pagina) paginaMes.pagina->hide();
    ClarearFundo(m_veu);
}

void TfrmNFCe::EnviarInutilizacao() {
    // The F2 key also gets here without going through the button, so the state is tested again.
    if (!pgInutilizar->isVisible() || !btEnviarInutilizacao->isEnabled()) return;
    AcoesPainelNFCe::TFaixa f;
    f.modelo = edModelo->text().trimmed();
    f.serie = edSerie->text().trimmed();
    // Empty text becomes 0; ConferirFaixa receives the range and returns the reason for refusing
    // it, or an empty string.
    f.inicial = edNumInicial->text().trimmed().toInt();
    f.final = edNumFinal->text().trimmed().toInt();
    if (const QString r = AcoesPainelNFCe::ConferirFaixa(f); !r.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), r);
        return;
    }
    // A note issued off-line went out printed with its key: it must be sent, never voided.
    const QList<int> offline = AcoesPainelNFCe::NumerosEmContingencia(m_dados, f);
    if (!offline.isEmpty()) {
        QStringList numeros;
        for (int n : offline) numeros << QString::number(n);
        Avisar(kAtencao, QString::fromUtf8("A faixa tem NFC-e emitida em contingência (número %1): ela já foi impressa com a "
                                           "chave e precisa ser transmitida (F5), não inutilizada.\r\nAjuste a faixa.")
                             .arg(numeros.join(QStringLiteral(", "))));
        return;
    }
    btEnviarInutilizacao->setEnabled(false);
    // The page and its veil leave the screen during the sending. Hiding keeps the contents of the
    // fields, which are still read below.
    FecharPagina();
    try {
        const QString cnpj = LerEmpresaDoPainel(m_dados.Conexao, m_dados.idEmpresa).cnpj;
        TdmNFe dm(m_dados);
        if (dm.Inutilizar(edJustificativa->text().trimmed(), cnpj, edAno->text(), f.modelo, f.serie, f.inicial, f.final,
                          QStringLiteral("NFCe"))) {
            // The range is marked only after Inutilizar returns true, so numbers are not recorded
            // as voided here before that answer.
            AcoesPainelNFCe::MarcarFaixaInutilizada(m_dados, f);
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Inutilizado com sucesso!"));
        }
    } catch (const EInutilizacaoNaoHomologada& e) {
        // This error brings its own title and text for the operator, and the technical message
        // goes along as detail lines.
        MostrarErro(e.Titulo, e.Texto, LinhasDe(MensagemDaExcecao(e)));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btEnviarInutilizacao->setEnabled(true);
    // The page comes back after a success as after a failure, with the same values, so the range
    // can be corrected or another one sent.
    pgInutilizar->show();
    CentrarPagina();
    AtualizarListaNFCe();
}

void TfrmNFCe::RecuperarF4() {
    if (!Permitido(btRecuperar) || m_modelo->rowCount() == 0) return;
    btRecuperar->setEnabled(false);
    const bool todos = Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Recuperar Todos?"));
    // With no current row the grid gives -1, which would start before the first note; qMax makes
    // it start at row 0.
    const int linha = qMax(0, grade->currentIndex().row());
    QList<int> notas;
    for (int l = linha; l < (todos ? m_modelo->rowCount() : linha + 1); ++l) notas << m_modelo->Valor(l, 0).toInt();
    try {
        TdmNFe dm(m_dados);
        for (const int nota : notas) {
            try {
                AcoesPainelNFCe::Recuperar(m_dados, dm, nota, todos);
            } catch (const std::exception& e) {
                // A single note passes its error to the outer handler, which shows it. In a batch
                // the error is logged with the code of the note and the next one is tried, so one
                // failure doesn't stop the rest.
                if (!todos) throw;
                LogAviso(kFiscal, QStringLiteral("recuperacao de NFC-e"), QStringLiteral("nota %1 | %2").arg(nota).arg(MensagemDaExcecao(e)));
            }
        }
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    AtualizarListaNFCe();
    edBusca->setFocus();
    btRecuperar->setEnabled(true);
}

void TfrmNFCe::RecuperarItensDoXml() {
    const int nota = CodigoAtual();
    // The button is hidden from those who can't edit, and the right is tested again here.
    if (!m_editar || !nota) return;
    try {
        const QString xml = LerNotaDoPainel(m_dados.Conexao, nota).xml;
        // The XML is read from the database, as the grid doesn't carry it. Without one there is
        // nothing to rebuild from, so it stops before any item is rewritten.
        if (xml.trimmed().isEmpty()) {
            Avisar(kAtencao, QString::fromUtf8("O XML da NFC-e não está disponível."));
            return;
        }
        AcoesPainelNFCe::RegravarItensDoXML(m_dados, nota, xml);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    AtualizarListaNFCe();
}

void TfrmNFCe::MostrarDetalhes() {
    const int nota = CodigoAtual();
    if (!nota) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione uma NFCe no grid antes."));
        return;
    }
    if (AbrirDetalhes) AbrirDetalhes(nota);
    // The dialog can force a sweep of the queue, which may change this note's status, so the strip
    // is read again when it closes. The list itself is not reloaded.
    AoMudarLinha();
}

bool TfrmNFCe::eventFilter(QObject* o, QEvent* e) {
    if (o == edBusca && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Up and Down in the search box move the current row of the grid, so the operator can type
        // and walk through the list without leaving the field.
        const int passo = k->key() == Qt::Key_Up ? -1 : k->key() == Qt::Key_Down ? 1 : 0;
        if (passo && m_modelo->rowCount() > 0) {
            // The row stops at the ends: with 10 rows, Down on row 9 stays on 9 and Up on row 0
            // stays on 0. With no current row, Down gives -1 + 1 = 0.
            const int l = qBound(0, grade->currentIndex().row() + passo, m_modelo->rowCount() - 1);
            grade->setCurrentIndex(m_modelo->index(l, kPrimeiraColuna));
            // Consumes the key so that the search box doesn't handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfrmNFCe::keyPressEvent(QKeyEvent* e) {
    // While a page is open it owns the keyboard: F2 sends the voiding instead of cancelling the
    // selected note, ESC closes the page and not the panel, and the other keys that get here do
    // nothing.
    if (QFrame* pagina = PaginaAberta()) {
        if (e->key() == Qt::Key_F2 && pagina == pgInutilizar) EnviarInutilizacao();
        else if (e->key() == Qt::Key_Escape) FecharPagina();
        return;
    }
    // Tested before the switch because it depends on Ctrl as well as on the key.
    if (e->key() == Qt::Key_E && e->modifiers().testFlag(Qt::ControlModifier)) return WhatsApp();
    switch (e->key()) {
    case Qt::Key_F6: ImprimirF6(); return;
    case Qt::Key_F7: RelatorioF7(); return;
    case Qt::Key_F8: EmailF8(); return;
    case Qt::Key_F11: AbrirFechamentoMes(); return;
    // The keys call the same methods as the buttons. Cancel, void, recover and transmit test the
    // right themselves through Permitido, so no test is needed here.
    case Qt::Key_F2: CancelarF2(); return;
    case Qt::Key_F3: AbrirInutilizacao(); return;
    case Qt::Key_F4: RecuperarF4(); return;
    case Qt::Key_F5: TransmitirF5(); return;
    case Qt::Key_F10: edBusca->setFocus(); return;
    case Qt::Key_F12: edInicio->setFocus(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}
