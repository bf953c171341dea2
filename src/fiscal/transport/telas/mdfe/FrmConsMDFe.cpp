#include "fiscal/transport/telas/mdfe/FrmConsMDFe.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "registers/ServicosCadastros.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/NumeracaoMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmCadMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmEncerrarMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/WhatsApp.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kMDFe = QStringLiteral("MDFe");
// Columns of ListarMDFe shown, and each one's share of the grid's width.
const std::pair<int, double> kColunas[] = {{1, 0.065}, {3, 0.055}, {4, 0.65}, {5, 0.09}, {7, 0.10}};
}  // namespace

TfrmConsMDFe::TfrmConsMDFe(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsMDFe"));
    setWindowTitle(QStringLiteral("Manifesto de Transporte Eletrônico - MDFe"));
    setFont(FonteDoTexto(12));
    CriarComponente = [this] { return TDmMDFe::ConfiguraMDFe(d.Conexao, d.idEmpresa); };
    try {
        Habilitacoes(d, ItemMenu::MnMDFe, QStringLiteral("frmConsMDFe"));
        m_incluir = d.eSupervisor || PodeNoBotao(d, "INCLUIR");
        m_editar = d.eSupervisor || PodeNoBotao(d, "EDITAR");
        m_pesquisaPorParte = OpcoesDaEmpresa(d).PesquisaPorParte;
    } catch (const std::exception& e) {
        LogAviso(kMDFe, QStringLiteral("direitos da tela MDFe"), MensagemDaExcecao(e));
    }
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("MDF-e"),
                                    QStringLiteral("Manifestos de documentos fiscais: emita, encerre, registre eventos e imprima.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* filtros = new QHBoxLayout;
    edInicio = new QDateEdit(area);
    edFim = new QDateEdit(area);
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edFim->setObjectName(QStringLiteral("edFim"));
    for (QDateEdit* e : {edInicio, edFim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setFixedWidth(132);
    }
    btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar Período"), QStringLiteral("Lista os manifestos criados no período"), [this] {
        AplicarFiltro();
        edLocalizar->setFocus();
    }, fnConsultar);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    edLocalizar = new QLineEdit(area);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setMaxLength(35);
    connect(edLocalizar, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) edLocalizar->setText(t.toUpper());
        AplicarFiltro();
    });
    filtros->addWidget(new QLabel(QStringLiteral("F12 · Período"), area));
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
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abas"));
    // A click leaves the focus on the tabs, so the arrows walk them.
    abas->setFocusPolicy(Qt::StrongFocus);
    for (const QString& a : AbasDoConsoleMDFe()) abas->addTab(a);
    connect(abas, &QTabBar::currentChanged, this, [this] {
        HabilitarBotoes();
        AplicarFiltro();
    });
    la->addWidget(abas);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    grade->SetDestacarOrdenada(true);
    grade->SetSoAOrdenadaEmNegrito(true);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) { OrdenarPor(secao); });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (btAlterar->isEnabled()) Alterar(CodigoAtual());
    });
    la->addWidget(grade, 1);
    auto* linhaChave = new QHBoxLayout;
    edChaveAtual = new QLineEdit(area);
    edChaveAtual->setObjectName(QStringLiteral("edChaveAtual"));
    edChaveAtual->setReadOnly(true);
    linhaChave->addWidget(new QLabel(QStringLiteral("Chave"), area));
    linhaChave->addWidget(edChaveAtual, 1);
    la->addLayout(linhaChave);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    // Inside a layout the footer keeps its own height.
    rodape->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Novo MDF-e, numerado na série do MDF-e"), [this] { Novo(); },
                                fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Abre o manifesto aberto ou em contingência"),
                                   [this] { Alterar(CodigoAtual()); }, fnEditar);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Cancelar"), QStringLiteral("Cancela o manifesto"), [this] { Cancelar(); },
                                    fnCancelar);
    btRecuperar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Recuperar"), QStringLiteral("Consulta o manifesto na Sefaz e acerta a situação"),
                                     [this] { Recuperar(); }, fnAtualizar);
    btEncerrar = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Encerrar"), QStringLiteral("Os MDF-e não encerrados na Sefaz"),
                                    [this] { Encerrar(); }, fnProcessar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Imprimir"), QStringLiteral("O DAMDFE em PDF"), [this] { Imprimir(); }, fnImprimir);
    btEventos = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Eventos"), QStringLiteral("Condutor, DF-e, encerramento e pagamento"),
                                   [this] { Eventos(); }, fnEditar);
    btRelatorio = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Relatório"), QStringLiteral("Lista dos manifestos emitidos no período"),
                                     [this] { Relatorio(); }, fnImprimir);
    btEnviar = CriarBotaoDaFuncao(rodape, QStringLiteral("F11 · Enviar"), QStringLiteral("O DAMDFE por WhatsApp"), [this] { Enviar(); }, fnNeutro);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a lista"), [this] { close(); }, fnSair);
    const std::pair<TBotaoBS*, const char*> nomes[] = {{btNovo, "btNovo"},         {btAlterar, "btAlterar"},   {btCancelar, "btCancelar"},
                                                       {btRecuperar, "btRecuperar"}, {btEncerrar, "btEncerrar"}, {btImprimir, "btImprimir"},
                                                       {btEventos, "btEventos"},   {btRelatorio, "btRelatorio"}, {btEnviar, "btEnviar"}};
    for (const auto& [b, nome] : nomes) b->setObjectName(QLatin1String(nome));
    caixa->addWidget(rodape);
    const QDate hoje = Relogio::Agora().date();
    edInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    edFim->setDate(hoje);
    HabilitarBotoes();
    AplicarFiltro();
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { MostrarChaveAtual(); });
}

void TfrmConsMDFe::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    const QDate hoje = Relogio::Agora().date();
    edInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    edFim->setDate(hoje);
    AplicarFiltro();
    AjustarColunas();
    edLocalizar->setFocus();
    HabilitarBotoes();
    int antigos = 0;
    try {
        antigos = MDFeTransmitidosSemEncerrar(d.Conexao, d.idEmpresa, hoje);
    } catch (const std::exception& ex) {
        LogErro(kMDFe, QStringLiteral("MDF-e transmitidos sem encerrar"), MensagemDaExcecao(ex));
    }
    // After the window is on screen, so the warning stands over it.
    if (antigos > 0)
        QTimer::singleShot(0, this, [antigos] {
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Atencao: existem %1 MDFe(s) Transmitido(s) ha mais de 30 dias sem encerramento.\r\n"
                                                             "Encerre o quanto antes para evitar multas em fiscalizacao.").arg(antigos));
        });
}

void TfrmConsMDFe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AjustarColunas();
}

void TfrmConsMDFe::AjustarColunas() {
    const int largura = grade->viewport()->width();
    for (int i = 0; i < m_modelo->columnCount(); ++i) grade->setColumnHidden(i, true);
    for (const auto& [coluna, parte] : kColunas) {
        if (coluna >= m_modelo->columnCount()) continue;
        grade->setColumnHidden(coluna, false);
        grade->setColumnWidth(coluna, int(largura * parte));
    }
}

void TfrmConsMDFe::HabilitarBotoes() {
    const TBotoesConsoleMDFe b = BotoesDoConsoleMDFe(m_incluir, m_editar, abas->currentIndex());
    btNovo->setEnabled(b.Novo);
    btAlterar->setEnabled(b.Alterar);
    btCancelar->setEnabled(b.Cancelar);
    btRecuperar->setEnabled(b.Recuperar);
    btEncerrar->setEnabled(b.Encerrar);
    btImprimir->setEnabled(b.Imprimir);
    btEventos->setEnabled(b.Eventos);
    btRelatorio->setEnabled(b.Relatorio);
    btEnviar->setEnabled(b.Enviar);
}

void TfrmConsMDFe::AplicarFiltro() {
    TFiltroConsoleMDFe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.texto = edLocalizar->text();
    f.coluna = m_ordem.coluna;
    f.decrescente = m_ordem.decrescente;
    f.pesquisaPorParte = m_pesquisaPorParte;
    f.situacao = SituacaoDaAbaMDFe(abas->currentIndex());
    const int atual = CodigoAtual();
    try {
        auto q = ListarMDFe(d.Conexao, f);
        m_modelo->Carregar(*q);
    } catch (const std::exception& e) {
        LogErro(kMDFe, QStringLiteral("lista de MDF-e"), MensagemDaExcecao(e));
    }
    static const QStringList titulos = {"Código", "Número", "Série", "Data", "Chave", "Protocolo", "Placa", "Valor Carga", "Situação"};
    for (int i = 0; i < m_modelo->columnCount() && i < titulos.size(); ++i) m_modelo->setHeaderData(i, Qt::Horizontal, titulos[i]);
    const int ordenada = int(titulos.indexOf(m_ordem.coluna));
    if (ordenada > 0) grade->horizontalHeader()->setSortIndicator(ordenada, m_ordem.decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
    AjustarColunas();
    // The manifest that was current stays so; otherwise the last one.
    int linha = m_modelo->rowCount() - 1;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        if (atual > 0 && m_modelo->Valor(i, 0).toInt() == atual) linha = i;
    if (linha >= 0) grade->setCurrentIndex(m_modelo->index(linha, 1));
    MostrarChaveAtual();
}

void TfrmConsMDFe::OrdenarPor(int secao) {
    static const QStringList colunas = {QString(), QStringLiteral("Número"), QString(), QStringLiteral("Data"), QStringLiteral("Chave"),
                                        QStringLiteral("Protocolo"), QString(), QStringLiteral("Valor Carga")};
    if (!m_ordem.Clicar(colunas, secao, lbLocalizar)) return;
    AplicarFiltro();
    if (m_ordem.coluna == QLatin1String("Data") || m_ordem.coluna == QLatin1String("Chave")) edInicio->setFocus();
    else edLocalizar->setFocus();
}

void TfrmConsMDFe::MostrarChaveAtual() {
    const int linha = grade->currentIndex().row();
    edChaveAtual->setText(linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 4).toString().trimmed() : QString());
}

int TfrmConsMDFe::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

QString TfrmConsMDFe::SituacaoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 8).toString().trimmed().toUpper() : QString();
}

void TfrmConsMDFe::Tentar(const QString& oque, const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& e) {
        LogErro(kMDFe, oque, MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("MDF-e"), MensagemDaExcecao(e));
    }
}

void TfrmConsMDFe::Novo() {
    Tentar(QStringLiteral("novo MDF-e"), [&] {
        const TMDFeNovo n = TNumeracaoMDFe::CriarMDFe(d.Conexao, d.idEmpresa, Relogio::Agora().date());
        abas->setCurrentIndex(1);   // "Aberto"
        Alterar(n.Codigo);
    });
}

void TfrmConsMDFe::Alterar(int codigo) {
    if (codigo <= 0) return;
    const QString s = SituacaoAtual();
    if (CodigoAtual() == codigo && s != QLatin1String("A") && s != QLatin1String("O")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Não é possivel alterar MDFe!"));
        return;
    }
    TfrmCadMDFe editor(d, codigo, this);
    editor.CriarComponente = CriarComponente;
    editor.exec();
    AplicarFiltro();
    HabilitarBotoes();
}

void TfrmConsMDFe::Imprimir() {
    const QString s = SituacaoAtual();
    if (s != QLatin1String("T") && s != QLatin1String("O")) return;
    try {
        const QString pdf = ImprimirDAMDFE(d.Conexao, CodigoAtual(), TPastaDoDAMDFE::PastaDoMes);
        if (!pdf.isEmpty()) Informar(QStringLiteral("DAMDFE"), QStringLiteral("O DAMDFE foi gravado em ") + pdf);
    } catch (const std::exception& e) {
        LogErro(kMDFe, QStringLiteral("imprimir o DAMDFE"), MensagemDaExcecao(e));
        Avisar(QStringLiteral("DAMDFE"), QStringLiteral("O DAMDFE não foi impresso: ") + MensagemDaExcecao(e));
    }
}

void TfrmConsMDFe::Encerrar() {
    TfrmEncerrar f(d, this);
    f.CriarComponente = CriarComponente;
    f.exec();
    AplicarFiltro();
}

void TfrmConsMDFe::Cancelar() {
    const int codigo = CodigoAtual();
    const QString s = SituacaoAtual();
    if (codigo <= 0 || (s != QLatin1String("A") && s != QLatin1String("T"))) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem Certeza de que Deseja Cancelar MDFe?"))) return;
    QString justificativa;
    if (s == QLatin1String("T") && EmitidoHaMaisDe24Horas(d.Conexao, codigo, Relogio::Agora()) &&
        !Confirmar(QStringLiteral("Atenção"), QStringLiteral("Este MDFe foi emitido ha mais de 24 horas.\r\nA SEFAZ rejeita cancelamento apos "
                                                             "esse prazo (cStat 220 ou similar).\r\n\r\nTentar mesmo assim?")))
        return;
    // An open manifest is asked too: a send left without an answer may have been authorised, and then it goes by event.
    const int linha = grade->currentIndex().row();
    if (!PedirTexto(QStringLiteral("Cancelar MDF-e ") + m_modelo->Valor(linha, 1).toString(), QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que o manifesto está sendo cancelado. A Sefaz exige no mínimo 15 caracteres, e o texto vai no "
                                   "evento de cancelamento."),
                    justificativa, 255,
                    QStringLiteral("Série ") + m_modelo->Valor(linha, 2).toString().trimmed() +
                        QStringLiteral(" - o cancelamento fica registrado na Sefaz."),
                    false, AvaliarJustificativaSefaz, QStringLiteral("Enviar cancelamento")))
        return;
    Tentar(QStringLiteral("cancelar MDF-e"), [&] {
        const auto r = CancelarMDFe(d.Conexao, CriarComponente(), codigo, justificativa.trimmed(), d.idUsuario);
        InformarSucesso(QStringLiteral("Pronto"), r == TDesfechoCancelamentoMDFe::Local ? QStringLiteral("MDFe cancelado (não tinha chegado à Sefaz).")
                                                                                        : QStringLiteral("MDFe cancelado com sucesso!"));
    });
    AplicarFiltro();
}

void TfrmConsMDFe::Recuperar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Tentar(QStringLiteral("recuperar MDF-e"), [&] {
        const TRecuperacaoMDFe r = RecuperarMDFe(d.Conexao, CriarComponente(), codigo);
        if (r.Situacao == QLatin1String("C"))
            Informar(QStringLiteral("Consulta na Sefaz"), QStringLiteral("Este MDF-e está CANCELADO na Sefaz.\r\nA situação foi atualizada no sistema."));
        else if (r.Situacao == QLatin1String("E"))
            Informar(QStringLiteral("Consulta na Sefaz"), QStringLiteral("Este MDF-e já está ENCERRADO na Sefaz.\r\nA situação foi atualizada no sistema."));
        else if (r.Situacao.isEmpty())
            Avisar(QStringLiteral("Consulta na Sefaz"),
                   QStringLiteral("A Sefaz respondeu %1 - %2.").arg(r.cStat).arg(r.Motivo) + QStringLiteral("\r\nNada foi alterado no sistema."));
    });
    AplicarFiltro();
}

void TfrmConsMDFe::Relatorio() {
    if (m_modelo->rowCount() == 0) return;
    btRelatorio->setEnabled(false);
    Tentar(QStringLiteral("relatorio de MDF-e"), [&] {
        const QDate inicio = edInicio->date(), fim = edFim->date();
        auto q = ListarRelatorioMDFe(d.Conexao, d.idEmpresa, inicio, fim);
        const QString ini = inicio.toString(QStringLiteral("dd/MM/yyyy")), fi = fim.toString(QStringLiteral("dd/MM/yyyy"));
        if (q->Vazia()) {
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Nenhum MDFe Transmitido/Encerrado/Cancelado/Duplicado no periodo ") + ini +
                                                  QStringLiteral(" a ") + fi + QStringLiteral("."));
            return;
        }
        TRelatorioHtml r(QStringLiteral("Lista de MDF-e"), QStringLiteral("%1 a %2").arg(ini, fi));
        r.AddColuna(QStringLiteral("Situação"), QStringLiteral("SITUACAO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Número"), QStringLiteral("NUMERO"), TAlinRel::raDireita, QString(), false);
        r.AddColuna(QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Chave"), QStringLiteral("CHAVE"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Total"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        r.CarregarDataset(*q);
        r.Abrir();
    });
    btRelatorio->setEnabled(true);
}

void TfrmConsMDFe::Enviar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Tentar(QStringLiteral("DAMDFE para o WhatsApp"), [&] {
        const TWhatsMDFe w = PrepararWhatsMDFe(d.Conexao, codigo);
        // A manifest without its XML has no DAMDFE to send.
        if (w.Pdf.isEmpty()) return;
        TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar MDF-e por WhatsApp"), QString(), w.Mensagem, w.Pdf, QStringLiteral("MDFE"), QString(),
                                    w.Empresa);
    });
}

void TfrmConsMDFe::Eventos() {
    if (!btEventos->isEnabled()) return;
    if (!FMenuEventos) {
        FMenuEventos = new QMenu(this);
        FMenuEventos->setObjectName(QStringLiteral("FMenuEventos"));
        connect(FMenuEventos, &QMenu::aboutToHide, this, [this] { m_menuFechado.start(); });
    }
    // The click that closed the menu must not open it again.
    if (m_menuFechado.isValid() && m_menuFechado.elapsed() < 300) return;
    FMenuEventos->clear();
    const QString s = m_modelo->rowCount() > 0 ? SituacaoAtual() : QString();
    const struct {
        const char *texto, *nome;
        TEventoMenuMDFe evento;
        void (TfrmConsMDFe::*acao)();
        bool separar;
    } itens[] = {
        {"Incluir Condutor (110114)        Shift+F2", "acIncluirCondutor", TEventoMenuMDFe::IncluirCondutor, &TfrmConsMDFe::ExecIncluirCondutor, false},
        {"Incluir DF-e em MDF-e (110115)   Shift+F3", "acIncluirDFe", TEventoMenuMDFe::IncluirDFe, &TfrmConsMDFe::ExecIncluirDFe, true},
        {"Cancelar Encerramento (110113)   Shift+F4", "acCancelarEncerramento", TEventoMenuMDFe::CancelarEncerramento,
         &TfrmConsMDFe::ExecCancelarEncerramento, true},
        {"Pagamento da Operação (110116)   Shift+F5", "acPagtoOperacao", TEventoMenuMDFe::PagtoOperacao, &TfrmConsMDFe::ExecPagtoOperacao, false},
        {"Alteração do Pagamento (110117)   Shift+F6", "acAlteracaoPagto", TEventoMenuMDFe::AlteracaoPagto, &TfrmConsMDFe::ExecAlteracaoPagto,
         false},
    };
    for (const auto& i : itens) {
        QAction* a = FMenuEventos->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(QLatin1String(i.nome));
        a->setEnabled(EventoDoMenuHabilitado(i.evento, s));
        const auto acao = i.acao;
        // Queued: the menu closes before the first dialog opens.
        connect(a, &QAction::triggered, this, [this, acao] { QTimer::singleShot(0, this, [this, acao] { (this->*acao)(); }); });
        if (i.separar) FMenuEventos->addSeparator();
    }
    AdicionarPendentes();
    const QSize tamanho = FMenuEventos->sizeHint();
    FMenuEventos->popup(btEventos->mapToGlobal(QPoint(0, -tamanho.height())));
}

// An event sent and never answered reaches the operator here: it goes again as it was, with its sequence.
void TfrmConsMDFe::AdicionarPendentes() {
    const int codigo = m_modelo->rowCount() > 0 ? CodigoAtual() : 0;
    if (codigo <= 0) return;
    std::vector<TEventoPendenteMDFe> pendentes;
    Tentar(QStringLiteral("eventos pendentes do MDF-e"), [&] { pendentes = EventosPendentesMDFe(d.Conexao, codigo); });
    if (!pendentes.empty()) FMenuEventos->addSeparator();
    for (const TEventoPendenteMDFe& p : pendentes) {
        QAction* a = FMenuEventos->addAction(QStringLiteral("Reenviar pendente: %1 (%2), sequência %3")
                                                 .arg(NomeDoEventoMDFe(p.Tipo)).arg(p.Tipo).arg(p.Sequencia));
        a->setObjectName(QStringLiteral("acReenviarPendente%1").arg(p.Tipo));
        connect(a, &QAction::triggered, this, [this, tipo = p.Tipo] { QTimer::singleShot(0, this, [this, tipo] { ExecReenviarPendente(tipo); }); });
    }
}

void TfrmConsMDFe::ExecReenviarPendente(int tipo) {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Tentar(QStringLiteral("reenviar evento pendente do MDF-e"), [&] {
        if (ReenviarEventoPendenteMDFe(d.Conexao, CriarComponente(), codigo, tipo, d.idUsuario))
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Evento %1 registrado na Sefaz.").arg(NomeDoEventoMDFe(tipo)));
        else
            Avisar(QStringLiteral("Atenção"), QStringLiteral("A Sefaz não registrou o evento %1. Ele foi descartado: envie-o de novo pelo menu.")
                                                  .arg(NomeDoEventoMDFe(tipo)));
    });
    // A cancellation or a closing registered moves the manifest to its tab.
    AplicarFiltro();
}

void TfrmConsMDFe::ExecIncluirCondutor() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (SituacaoAtual() != QLatin1String("T")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Apenas MDFe Transmitido aceita inclusão de condutor."));
        return;
    }
    QString nome, cpf;
    if (!PedirTexto(QStringLiteral("Incluir condutor"), QStringLiteral("Nome do condutor"), QStringLiteral("Quem passa a dirigir neste manifesto."),
                    nome, 60, {}, false, {}, QStringLiteral("Continuar")) ||
        nome.trimmed().isEmpty())
        return;
    if (!PedirTexto(QStringLiteral("Incluir condutor"), QStringLiteral("CPF do condutor"), QStringLiteral("Somente números, os 11 dígitos do CPF."),
                    cpf, 11, {}, true, [](const QString& t, TEstadoCampo& e) { ValidarCPFCNPJ(t, e, true); }, QStringLiteral("Incluir condutor")))
        return;
    Tentar(QStringLiteral("incluir condutor no MDF-e"), [&] {
        IncluirCondutorMDFe(d.Conexao, CriarComponente(), codigo, nome.trimmed(), cpf, d.idUsuario);
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Condutor incluído com sucesso!"));
    });
}

void TfrmConsMDFe::ExecIncluirDFe() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (SituacaoAtual() != QLatin1String("T")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Apenas MDFe Transmitido aceita inclusão de DFe."));
        return;
    }
    QString chaves;
    if (!PedirTexto(QStringLiteral("Incluir DF-e no manifesto"), QStringLiteral("Chaves das notas"),
                    QStringLiteral("Cole as chaves separadas por vírgula. Cada uma tem 44 dígitos."), chaves, 900, {}, false, ValidarChaves,
                    QStringLiteral("Incluir")))
        return;
    Tentar(QStringLiteral("incluir DF-e no MDF-e"), [&] {
        IncluirDFeMDFe(d.Conexao, CriarComponente(), codigo, SepararChaves(chaves), d.idUsuario);
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("DFe(s) incluído(s) com sucesso!"));
    });
}

void TfrmConsMDFe::ExecCancelarEncerramento() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (SituacaoAtual() != QLatin1String("E")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Apenas MDFe Encerrado pode ter o encerramento cancelado."));
        return;
    }
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar o encerramento"), QStringLiteral("Justificativa do cancelamento do encerramento"),
                    QStringLiteral("Diga por que o encerramento deste manifesto está sendo desfeito. A Sefaz exige no mínimo 15 caracteres."),
                    justificativa, 255,
                    QStringLiteral("MDF-e ") + m_modelo->Valor(grade->currentIndex().row(), 1).toString() +
                        QStringLiteral(" - o encerramento deixa de valer."),
                    false, AvaliarJustificativaSefaz, QStringLiteral("Enviar cancelamento")))
        return;
    Tentar(QStringLiteral("cancelar o encerramento do MDF-e"), [&] {
        if (!CancelarEncerramentoMDFe(d.Conexao, CriarComponente(), codigo, justificativa, d.idUsuario))
            Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Protocolo de encerramento não encontrado em mdfe_eventos."));
    });
}

void TfrmConsMDFe::ExecPagtoOperacao() { EnviarPagamento(false); }

void TfrmConsMDFe::ExecAlteracaoPagto() { EnviarPagamento(true); }

void TfrmConsMDFe::EnviarPagamento(bool alteracao) {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (SituacaoAtual() != QLatin1String("T")) {
        Avisar(QStringLiteral("Atenção"), alteracao ? QStringLiteral("Apenas MDFe Transmitido aceita alteração de pagto.")
                                                    : QStringLiteral("Apenas MDFe Transmitido aceita pagto de operação."));
        return;
    }
    try {
        ConferirPagamentoMDFe(d.Conexao, codigo, alteracao);
    } catch (const Excecao& e) {
        Avisar(QStringLiteral("Atenção"), e.Mensagem());
        return;
    }
    TPedidoPagamentoMDFe p;
    p.Alteracao = alteracao;
    if (!PedirPagamento(p)) return;
    Tentar(QStringLiteral("pagamento do MDF-e"), [&] {
        EnviarPagamentoMDFe(d.Conexao, CriarComponente(), codigo, p, d.idUsuario);
        InformarSucesso(QStringLiteral("Pronto"), alteracao ? QStringLiteral("Alteração de Pagto registrada com sucesso!")
                                                            : QStringLiteral("Pagto Operação registrado com sucesso!"));
    });
}

bool TfrmConsMDFe::PedirPagamento(TPedidoPagamentoMDFe& p) {
    const QString titulo = p.Alteracao ? QStringLiteral("Alteração Pagto") : QStringLiteral("Pagto Operação");
    QString componente = QStringLiteral("1");
    if (!PedirTexto(titulo, QStringLiteral("Nome do responsável"), QStringLiteral("Quem responde pelo pagamento desta operação de transporte."),
                    p.Nome, 60, {}, false, {}, QStringLiteral("Continuar")) ||
        p.Nome.trimmed().isEmpty())
        return false;
    if (!PedirTexto(titulo, QStringLiteral("CPF ou CNPJ do responsável"), QStringLiteral("Somente números: 11 do CPF ou 14 do CNPJ."),
                    p.CpfCnpj, 14, {}, true, [](const QString& t, TEstadoCampo& e) { ValidarCPFCNPJ(t, e, false); }, QStringLiteral("Continuar")))
        return false;
    if (!PedirValor(titulo, p.Alteracao ? QStringLiteral("Novo valor do contrato") : QStringLiteral("Valor do contrato"),
                    p.Alteracao ? QStringLiteral("Valor que passa a valer para o transporte.") : QStringLiteral("Valor total contratado do transporte."),
                    p.Contrato, QStringLiteral("R$")))
        return false;
    p.IndPag = Escolher(titulo, QStringLiteral("Como este transporte é pago?"), {QStringLiteral("À vista"), QStringLiteral("A prazo")});
    if (p.IndPag < 0) return false;
    if (!p.Alteracao) {
        const int alto = Escolher(titulo, QStringLiteral("O contratante é de alto desempenho?"), {QStringLiteral("Não"), QStringLiteral("Sim")});
        if (alto < 0) return false;
        p.AltoDesempenho = alto == 1;
    }
    if (!PedirTexto(titulo, QStringLiteral("Componente do pagamento"), QStringLiteral("Código do componente na tabela do MDF-e."), componente, 2,
                    QStringLiteral("O vale-pedágio é o 01."), true, ValidarCodigoComponente, QStringLiteral("Continuar")))
        return false;
    p.Componente = componente;
    if (!PedirValor(titulo, p.Alteracao ? QStringLiteral("Novo valor do componente") : QStringLiteral("Valor do componente"),
                    QStringLiteral("Quanto do contrato corresponde ao componente escolhido."), p.ValorComponente, QStringLiteral("R$")))
        return false;
    if (!PedirTexto(titulo, QStringLiteral("Descrição do componente"), QStringLiteral("Como este componente aparece no evento."), p.Descricao, 60))
        return false;
    // The layout requires where it is paid: a PIX key, or bank and branch.
    if (!PedirTexto(titulo, QStringLiteral("Chave PIX do recebedor"), QStringLiteral("Deixe vazio para informar banco e agência."), p.Pix, 60))
        return false;
    if (p.Pix.trimmed().isEmpty() &&
        (!PedirTexto(titulo, QStringLiteral("Banco"), QStringLiteral("Código do banco (3 a 5 números)."), p.Banco, 5, {}, true) ||
         !PedirTexto(titulo, QStringLiteral("Agência"), QStringLiteral("Número da agência."), p.Agencia, 10)))
        return false;
    return true;
}

void TfrmConsMDFe::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & Qt::ShiftModifier) {
        const std::pair<int, void (TfrmConsMDFe::*)()> eventos[] = {{Qt::Key_F2, &TfrmConsMDFe::ExecIncluirCondutor},
                                                                     {Qt::Key_F3, &TfrmConsMDFe::ExecIncluirDFe},
                                                                     {Qt::Key_F4, &TfrmConsMDFe::ExecCancelarEncerramento},
                                                                     {Qt::Key_F5, &TfrmConsMDFe::ExecPagtoOperacao},
                                                                     {Qt::Key_F6, &TfrmConsMDFe::ExecAlteracaoPagto}};
        for (const auto& [tecla, acao] : eventos)
            if (e->key() == tecla) {
                if (btEventos->isEnabled()) (this->*acao)();
                return;
            }
    }
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btNovo},       {Qt::Key_F3, btAlterar},  {Qt::Key_F4, btCancelar},
                                                {Qt::Key_F6, btRecuperar},  {Qt::Key_F7, btEncerrar}, {Qt::Key_F8, btImprimir},
                                                {Qt::Key_F9, btEventos},    {Qt::Key_F10, btRelatorio}, {Qt::Key_F11, btEnviar}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    if (e->key() == Qt::Key_F12) {
        edInicio->setFocus();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (edInicio->hasFocus() || edFim->hasFocus())) {
        if (edInicio->hasFocus()) edFim->setFocus();
        else btFiltrar->Click();
        return;
    }
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && edLocalizar->hasFocus() && m_modelo->rowCount() > 0) {
        const int linha = qBound(0, grade->currentIndex().row() + (e->key() == Qt::Key_Up ? -1 : 1), m_modelo->rowCount() - 1);
        grade->setCurrentIndex(m_modelo->index(linha, 1));
        return;
    }
    QWidget::keyPressEvent(e);
}
