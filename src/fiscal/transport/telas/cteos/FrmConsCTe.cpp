/*
 * Lists the company's CT-e OS for a period and runs the actions on the selected one. AplicarFiltro
 * is the centre: it queries, fills the grid, selects the first row and sets the buttons by that
 * row's situation. The actions run through Executar, which passes failures to ExecutarAcaoCTe and
 * lists again whatever the result. Since the new list moves the selection, an action on a document
 * takes its code before calling Executar. Rights decide which buttons are visible, the situation
 * which are enabled.
 */
#include "fiscal/transport/telas/cteos/FrmConsCTe.h"

#include "ui/reports/WhatsApp.h"

#include "fiscal/transport/telas/PainelInutilizacaoCTe.h"
#include "fiscal/transport/telas/PecasConsoleCTe.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/data/TerminalDados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/NumeracaoCTe.h"
#include "fiscal/transport/cteos/ConsoleCTeOS.h"
#include "fiscal/transport/telas/cteos/FrmCadCTeOS.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/ServicosCadastros.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kCTe = QStringLiteral("CTe");
QString Status(const TResultadoCTeOS& r) { return QStringLiteral("Status:\r\n%1-%2").arg(r.cStat).arg(r.xMotivo); }
}  // namespace

TfrmConsCTe::TfrmConsCTe(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsCTe"));
    setWindowTitle(QStringLiteral("CTe OS"));
    setFont(FonteDoTexto(12));
    // The component is built anew for each action that talks to the Sefaz. Building it can throw,
    // for instance on missing settings, so the actions call this inside Executar.
    CriarComponente = [this] {
        const TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(d.Conexao, d.idEmpresa, TModeloCTe::moCTeOS);
        return std::make_unique<TComponenteCTe>(c, TdmCTe::AbrirCertificado(c));
    };
    AbrirEditor = [this](int codigo) {
        TfrmCadCTeOS editor(d, codigo, this);
        editor.exec();
    };
    // The rights are settled before the buttons are made, because their visibility depends on them
    // below. A supervisor gets both without the button being looked up. If a call throws, the rest
    // of the block is skipped and the screen still opens.
    try {
        Habilitacoes(d, ItemMenu::MnCTEOS, QStringLiteral("frmConsCTe"));
        m_incluir = d.eSupervisor || PodeNoBotao(d, "INCLUIR");
        m_editar = d.eSupervisor || PodeNoBotao(d, "EDITAR");
        m_pesquisaPorParte = OpcoesDaEmpresa(d).PesquisaPorParte;
    } catch (const std::exception& e) {
        LogAviso(kCTe, QStringLiteral("direitos da tela CTe OS"), MensagemDaExcecao(e));
    }
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("CT-e OS"),
                                    QStringLiteral("Conhecimentos de transporte de outros serviços: emita, transmita, corrija e imprima.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* filtros = new QHBoxLayout;
    CriarPeriodoCTe(area, edInicio, edFim);
    edLocalizar = new QLineEdit(area);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setMaxLength(35);
    connect(edLocalizar, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText does not emit textEdited, so the change to capitals cannot call this handler
        // again. Typing "12a" leaves "12A" and lists once, with the corrected text, since
        // AplicarFiltro reads the box and not t.
        if (t != t.toUpper()) edLocalizar->setText(t.toUpper());
        AplicarFiltro();
    });
    btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar Período"), QStringLiteral("Lista o período"), [this] {
        AplicarFiltro();
        edLocalizar->setFocus();
    }, fnConsultar);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    filtros->addWidget(new QLabel(QStringLiteral("Período"), area));
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), area));
    filtros->addWidget(edFim);
    filtros->addWidget(btFiltrar);
    filtros->addSpacing(16);
    lbLocalizar = new QLabel(QStringLiteral("Localizar <<Número>>"), area);
    lbLocalizar->setObjectName(QStringLiteral("lbLocalizar"));
    filtros->addWidget(lbLocalizar);
    filtros->addWidget(edLocalizar, 1);
    la->addLayout(filtros);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    grade->SetDestacarOrdenada(true);
    grade->SetSoAOrdenadaEmNegrito(true);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) { OrdenarPor(secao); });
    la->addWidget(grade, 1);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Novo CT-e OS"), [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Abre o CT-e OS aberto"), [this] { Alterar(); },
                                   fnEditar);
    btTransmitir = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Transmitir"), QStringLiteral("Envia o CT-e OS à Sefaz"),
                                      [this] { Transmitir(); }, fnProcessar);
    btInutilizar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Inutilizar"), QStringLiteral("Inutiliza uma faixa de números"),
                                      [this] { PainelInutilizar(); }, fnExcluir);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Cancelar"), QStringLiteral("Cancela o CT-e OS transmitido"),
                                    [this] { Cancelar(); }, fnCancelar);
    btRecuperar = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Recuperar"), QStringLiteral("Recupera a autorização na Sefaz"),
                                     [this] { Recuperar(); }, fnAtualizar);
    btCCe = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · CCe"), QStringLiteral("Carta de correção"), [this] { PainelCCe(); }, fnEditar);
    btPdf = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Gerar PDF"), QStringLiteral("Grava o XML e o PDF do DACTE"),
                               [this] { GerarPdf(); }, fnImprimir);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Imprimir"), QStringLiteral("DACTE do CT-e OS"), [this] { Imprimir(); },
                                    fnImprimir);
    btWhats = CriarBotaoDaFuncao(rodape, QStringLiteral("F11 · Whats"), QStringLiteral("Envia o PDF do DACTE pelo WhatsApp"),
                                 [this] { Whats(); }, fnNeutro);
    btFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a lista"), [this] { close(); }, fnSair);
    const std::pair<TBotaoBS*, const char*> nomes[] = {{btNovo, "btNovo"},         {btAlterar, "btAlterar"}, {btTransmitir, "btTransmitir"},
                                                       {btInutilizar, "btInutilizar"}, {btCancelar, "btCancelar"}, {btRecuperar, "btRecuperar"},
                                                       {btCCe, "btCCe"},           {btPdf, "btPdf"},         {btImprimir, "btImprimir"},
                                                       {btWhats, "btWhats"},       {btFechar, "btFechar"}};
    for (const auto& [b, n] : nomes) b->setObjectName(QString::fromLatin1(n));
    // A missing right hides the button, which also switches its key off in keyPressEvent.
    // AplicarBotoes only enables and disables, so it cannot bring a hidden button back.
    btNovo->setVisible(m_incluir);
    for (TBotaoBS* b : {btAlterar, btCancelar, btInutilizar, btTransmitir, btRecuperar, btCCe}) b->setVisible(m_editar);
    caixa->addWidget(rodape);
    // setModel gives the grid a new selection model, so this connection has to come after it;
    // another setModel later would leave it on the old one.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AplicarBotoes(); });
    AplicarFiltro();
    edLocalizar->setFocus();
    InstalarFocoSublinhado(this);
}

TfrmConsCTe::~TfrmConsCTe() = default;

// Each showing starts over: the period goes back to the current month up to today and the list is
// read again. Shown on the 17th, it lists the 1st to the 17th, even if another period had been
// chosen before. The search text is kept.
void TfrmConsCTe::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Starts as true so that a check that throws is only logged and gives no warning about the
    // terminal.
    bool cadastrado = true;
    try {
        cadastrado = TerminalCadastrado(d);
    } catch (const std::exception& x) {
        LogErro(kCTe, QStringLiteral("terminal da tela CTe OS"), MensagemDaExcecao(x));
    }
    // The console goes on: an unknown computer only hears of it.
    if (!cadastrado) Avisar(QStringLiteral("Atenção"), QStringLiteral("Terminal não cadastrado!"));
    const QDate hoje = Relogio::Agora().date();
    edInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    edFim->setDate(hoje);
    AplicarFiltro();
    edLocalizar->setFocus();
}

// Runs on each edit of the search text, on a change of order and after each action. When
// ListarCTeOS throws, the model is not loaded and keeps the rows it had; the steps after the try
// still run on them.
void TfrmConsCTe::AplicarFiltro() {
    TFiltroConsoleCTe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.texto = edLocalizar->text();
    f.coluna = m_ordem.coluna;
    f.decrescente = m_ordem.decrescente;
    f.pesquisaPorParte = m_pesquisaPorParte;
    try {
        auto q = ListarCTeOS(d.Conexao, f);
        m_modelo->Carregar(*q);
    } catch (const std::exception& e) {
        LogErro(kCTe, QStringLiteral("lista de CT-e OS"), MensagemDaExcecao(e));
    }
    static const QStringList titulos = {"Código", "Número", "Data", "Chave", "Protocolo", "Total", "Situação", "Código da situação"};
    for (int i = 0; i < m_modelo->columnCount() && i < titulos.size(); ++i) m_modelo->setHeaderData(i, Qt::Horizontal, titulos[i]);
    // Both hidden columns are in use: 0 holds the code that CodigoAtual returns and 7 the
    // situation that SituacaoAtual returns. They must stay in the query at these positions.
    for (int i : {0, 7}) grade->setColumnHidden(i, i < m_modelo->columnCount());
    VestirColunas();
    // Column 1 is used because column 0 is hidden. The selection goes to the top after a listing,
    // not back to the document last worked on.
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    // Called directly too, because an empty list, or a first row that was already current, may
    // bring no currentRowChanged.
    AplicarBotoes();
}

// The columns take their shares of the screen's width; the sorted one shows its direction.
void TfrmConsCTe::VestirColunas() {
    // Pairs of column and percentage. On a screen 1920 wide the Chave, at 40, gets 768 and the
    // Número, at 7, gets 134 (134.4 rounded). The shares add up to 80 and are taken of the screen,
    // not of the grid's own width.
    static const std::pair<int, double> partes[] = {{1, 7}, {2, 7}, {3, 40}, {4, 9}, {5, 9}, {6, 8}};
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int largura = tela ? tela->geometry().width() : 1366;
    for (const auto& [coluna, parte] : partes)
        if (coluna < m_modelo->columnCount()) grade->setColumnWidth(coluna, qRound(largura * parte / 100.0));
    // The place in this list is the column's number in the grid, with an empty string for the
    // hidden code. OrdenarPor relies on the same order, so the two lists must change together.
    static const QStringList colunas = {QString(), QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Chave"),
                                        QStringLiteral("Protocolo"), QStringLiteral("Total"), QStringLiteral("Situação")};
    const int ordenada = int(colunas.indexOf(m_ordem.coluna));
    if (ordenada > 0) grade->horizontalHeader()->setSortIndicator(ordenada, m_ordem.decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Without a current row the answer is 0, which the actions take as nothing to do. An invalid index
// has row -1, so the first test covers it.
int TfrmConsCTe::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

// With no row the text is empty and equals neither "1" nor "2", so the buttons that depend on the
// situation are disabled on an empty list.
QString TfrmConsCTe::SituacaoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 7).toString().trimmed() : QString();
}

// "1" is an open document, which may still be edited and sent; "2" is what cancelling, the PDF and
// printing ask for. The other buttons do not depend on the situation and are left alone.
void TfrmConsCTe::AplicarBotoes() {
    const QString s = SituacaoAtual();
    btAlterar->setEnabled(s == QLatin1String("1"));
    btTransmitir->setEnabled(s == QLatin1String("1"));
    btCancelar->setEnabled(s == QLatin1String("2"));
    btPdf->setEnabled(s == QLatin1String("2"));
    btImprimir->setEnabled(s == QLatin1String("2"));
}

// A failure in f is not thrown back, so the list is read again in that case as well. This also
// sets again, by the new current row, the buttons an action had disabled. f has finished when this
// returns, so callers may capture locals by reference.
void TfrmConsCTe::Executar(const QString& acao, const std::function<void()>& f) {
    ExecutarAcaoCTe(QStringLiteral("CT-e OS"), acao, f);
    AplicarFiltro();
}

// Two runs, so that a failure to create leaves codigo at 0 and no editor opens. The document is
// created before the editor is shown, and leaving the editor with Esc does not remove it.
void TfrmConsCTe::Novo() {
    int codigo = 0;
    Executar(QStringLiteral("novo CT-e OS"), [&] { codigo = TNumeracaoCTe::CriarCTeOS(d.Conexao, d.idEmpresa, Relogio::Agora()).Codigo; });
    if (codigo > 0) Executar(QStringLiteral("editor do CT-e OS"), [&] { AbrirEditor(codigo); });
}

void TfrmConsCTe::Alterar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    // The disabled button is not enough: a double click and F3 reach this method directly.
    if (SituacaoAtual() != QLatin1String("1")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("CTe não pode ser alterado!"));
        return;
    }
    btAlterar->setEnabled(false);
    Executar(QStringLiteral("editor do CT-e OS"), [&] { AbrirEditor(codigo); });
}

void TfrmConsCTe::Transmitir() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (SituacaoAtual() != QLatin1String("1")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Cte não está Aberto!"));
        return;
    }
    Executar(QStringLiteral("transmitir CT-e OS"), [&] {
        std::unique_ptr<TComponenteCTe> comp;
        try {
            // An Excecao while building the component is answered here with a hint about the
            // settings; an exception outside that type goes on to Executar, which shows it.
            // Nothing has been sent at this point.
            comp = CriarComponente();
        } catch (const Excecao&) {
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Configure os parametros para emissão do CT-e!"));
            return;
        }
        using D = TResultadoCTeOS::TDesfecho;
        const TResultadoCTeOS r = TransmitirCTeOS(d.Conexao, *comp, codigo);
        // The list can be older than the database, so the document may turn out not to be open
        // although the test above passed; NaoAberto reports that. An outcome without a case of its
        // own is shown as a failure with its status and reason.
        switch (r.Desfecho) {
        case D::Autorizado:
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("CT-e OS autorizado."), {QStringLiteral("Protocolo ") + r.Protocolo});
            break;
        case D::JaAutorizado:
            Avisar(QStringLiteral("Atenção"), QStringLiteral("CT-e Já Transmitida!"),
                   {QStringLiteral("A Sefaz já tinha este CT-e OS autorizado: o protocolo %1 foi gravado.").arg(r.Protocolo)});
            break;
        case D::SemResposta:
            Avisar(QStringLiteral("Sefaz sem resposta"),
                   QStringLiteral("A Sefaz não respondeu. O CT-e OS ficou ABERTO com a chave gravada: transmita de novo (F4) ou "
                                  "recupere (F7) para saber se foi autorizado; ele não sai com outra chave."),
                   {r.xMotivo.left(300)});
            break;
        case D::Denegado:
            MostrarErro(QStringLiteral("CT-e OS denegado"), QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
            break;
        case D::NaoAberto:
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Cte não está Aberto!"));
            break;
        default:
            MostrarErro(QStringLiteral("Falha"), QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
        }
    });
}

void TfrmConsCTe::Cancelar() {
    const int codigo = CodigoAtual();
    // F6 comes here even when the button is disabled, so the situation is tested again; one other
    // than "2" is ignored without a message.
    if (codigo <= 0 || SituacaoAtual() != QLatin1String("2")) return;
    const TCTeOSEdicao e = LerCTeOS(d.Conexao, codigo);
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar CT-e %1").arg(e.Numero), QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que o conhecimento está sendo cancelado. A Sefaz exige no mínimo 15 caracteres, e o texto "
                                   "vai no evento de cancelamento."),
                    justificativa, 255, QStringLiteral("Série %1 - o cancelamento fica registrado na Sefaz.").arg(e.Serie), false, ValidarMotivo,
                    QStringLiteral("Enviar cancelamento")))
        return;
    // Reached only when PedirTexto returned true. The button is off while the request runs, and
    // the listing at the end of Executar sets it again.
    btCancelar->setEnabled(false);
    Executar(QStringLiteral("cancelar CT-e OS"), [&] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        const TResultadoEventoCTe r = CancelarCTeOS(d.Conexao, *comp, codigo, justificativa);
        if (r.registrado) Avisar(QStringLiteral("Atenção"), QStringLiteral("Status:\r\n%1-%2").arg(r.cStat).arg(r.xMotivo));
        else Avisar(QStringLiteral("Atenção"), QStringLiteral("Cancelamento não foi realizado!"), {QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo)});
    });
}

// Needs no selected row: the numbers belong to the company, whose series is passed to the panel.
// The panel only collects the values; Inutilizar does the sending.
void TfrmConsCTe::PainelInutilizar() {
    AbrirPainelInutilizacaoCTe(this, QStringLiteral("67"), SerieCTeDaEmpresa(d.Conexao, d.idEmpresa), false,
                               [this](int ano, int serie, int inicio, int fim, const QString& j) { Inutilizar(ano, serie, inicio, fim, j); });
}

void TfrmConsCTe::Inutilizar(int ano, int serie, int inicio, int fim, const QString& justificativa) {
    Executar(QStringLiteral("inutilizar numeracao de CT-e OS"), [&] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        const TResultadoEventoCTe r = InutilizarCTeOS(d.Conexao, *comp, d.idEmpresa, ano, serie, inicio, fim, justificativa);
        if (r.registrado) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Inutlização realizada com sucesso!"));
        else MostrarErro(QStringLiteral("Inutilização não registrada"),
                         QStringLiteral("A Sefaz não inutilizou a numeração: %1 - %2").arg(r.cStat).arg(r.xMotivo));
    });
}

// The situation is not tested: this also serves a document that was sent and got no answer, and
// that one is still open.
void TfrmConsCTe::Recuperar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Executar(QStringLiteral("recuperar CT-e OS"), [&] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        const TResultadoCTeOS r = RecuperarCTeOS(d.Conexao, *comp, codigo);
        if (r.Desfecho != TResultadoCTeOS::TDesfecho::Autorizado) {
            Avisar(QStringLiteral("Atenção"), Status(r));
            return;
        }
        // Runs before the success message: if writing the files fails, Executar shows that failure
        // instead, although the authorisation has been recovered.
        GravarDACTeOS(d.Conexao, d.idEmpresa, codigo);
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("CTe Recuperado com sucesso!"));
    });
}

// codigo is taken once, before the panel opens. Sending a letter lists again and moves the
// selection to the first row, so asking for the current code inside the callback could send the
// next letter for another CT-e. The callback refers to this method's locals and is valid only
// until this method returns.
void TfrmConsCTe::PainelCCe() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    AbrirPainelCCeCTe(this, d.Conexao, codigo, [&](const TCorrecaoCTe& k) {
        Executar(QStringLiteral("carta de correcao do CT-e OS"), [&] {
            std::unique_ptr<TComponenteCTe> comp = CriarComponente();
            const TResultadoEventoCTe r = EnviarCartaCorrecaoCTe(d.Conexao, *comp, codigo, d.idUsuario, k);
            if (r.registrado) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Carta de correção registrada na Sefaz."));
            else MostrarErro(QStringLiteral("Carta de correção não registrada"),
                             QStringLiteral("A Sefaz não registrou a carta de correção: %1 - %2").arg(r.cStat).arg(r.xMotivo));
        });
    });
}

void TfrmConsCTe::GerarPdf() {
    const int codigo = CodigoAtual();
    if (codigo <= 0 || SituacaoAtual() != QLatin1String("2")) return;
    Executar(QStringLiteral("PDF do DACTE OS"), [&] {
        const QString pdf = GravarDACTeOS(d.Conexao, d.idEmpresa, codigo);
        Informar(QStringLiteral("DACTE"), QStringLiteral("O XML e o PDF do DACTE foram gravados."), {pdf});
    });
}

void TfrmConsCTe::Imprimir() {
    const int codigo = CodigoAtual();
    if (codigo <= 0 || SituacaoAtual() != QLatin1String("2")) return;
    btImprimir->setEnabled(false);
    Executar(QStringLiteral("imprimir o DACTE OS"), [&] { ImprimirDACTeOS(d.Conexao, d.idEmpresa, codigo); });
    btImprimir->setEnabled(true);
}

// The situation is not tested here. Preparing and asking share one Executar, so if
// PrepararWhatsCTeOS throws, the failure is shown and the question never comes up.
void TfrmConsCTe::Whats() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Executar(QStringLiteral("DACTE OS para o WhatsApp"), [&] {
        const TWhatsCTeOS w = PrepararWhatsCTeOS(d.Conexao, d.idEmpresa, codigo);
        TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar CT-e por WhatsApp"), QString(), w.Mensagem, w.Pdf, QStringLiteral("CTE"),
                                    QString(), w.Empresa);
    });
}

// Clicar changes m_ordem and the label, and AplicarFiltro then reads m_ordem. With novaDecrescente
// false, a first click on Data orders it ascending and a second one descending. Data and Chave put
// the focus on the period, the others on the search box.
void TfrmConsCTe::OrdenarPor(int secao) {
    static const QStringList colunas = {QString(), QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Chave"),
                                        QStringLiteral("Protocolo"), QStringLiteral("Total"), QStringLiteral("Situação")};
    if (!m_ordem.Clicar(colunas, secao, lbLocalizar)) return;
    AplicarFiltro();
    if (m_ordem.coluna == QLatin1String("Data") || m_ordem.coluna == QLatin1String("Chave")) edInicio->setFocus();
    else edLocalizar->setFocus();
}

void TfrmConsCTe::keyPressEvent(QKeyEvent* e) {
    // The keys press their buttons even when disabled; a hidden one does nothing.
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btNovo},       {Qt::Key_F3, btAlterar},  {Qt::Key_F4, btTransmitir},
                                                {Qt::Key_F5, btInutilizar}, {Qt::Key_F6, btCancelar}, {Qt::Key_F7, btRecuperar},
                                                {Qt::Key_F8, btCCe},        {Qt::Key_F9, btPdf},      {Qt::Key_F10, btImprimir},
                                                {Qt::Key_F11, btWhats}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (!botao->isVisible()) return;
            // These five depend on the situation, so their methods are called directly and make
            // their own test. F3 on a document that is not open thus gets its warning, while F6,
            // F9 and F10 return silently. The buttons left to Click are not disabled by
            // AplicarBotoes.
            if (botao == btAlterar) Alterar();
            else if (botao == btTransmitir) Transmitir();
            else if (botao == btCancelar) Cancelar();
            else if (botao == btPdf) GerarPdf();
            else if (botao == btImprimir) Imprimir();
            else botao->Click();
            return;
        }
    if (e->key() == Qt::Key_F12) {
        edInicio->setFocus();
        return;
    }
    // Enter walks the period: first date, second date, "Filtrar Período".
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (edInicio->hasFocus() || edFim->hasFocus())) {
        // From the first date Enter goes to the second, and from there it presses the filter
        // button, which lists and moves on to the search box.
        if (edInicio->hasFocus()) edFim->setFocus();
        else btFiltrar->Click();
        return;
    }
    QWidget::keyPressEvent(e);
}
