#include "registers/telas/FrmFPG.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/LivroCaixa.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kCadastros = QStringLiteral("Cadastros");
const QString kEvento = QStringLiteral("Formas de pagamento");
const QStringList kSituacoes{QStringLiteral("TODAS"), QStringLiteral("ATIVAS"), QStringLiteral("INATIVAS")};
const QStringList kCampos{QStringLiteral("CODIGO"), QStringLiteral("NOME"),    QStringLiteral("TIPO"),    QStringLiteral("DESTINO"),
                          QStringLiteral("ATALHO"), QStringLiteral("NAVENDA"), QStringLiteral("SITUACAO")};
const QStringList kTitulos{QString::fromUtf8("Código"), QStringLiteral("Nome"), QStringLiteral("Tipo de pagamento"),
                           QStringLiteral("Destino do dinheiro"), QStringLiteral("Atalho"), QStringLiteral("Na venda"),
                           QString::fromUtf8("Situação")};
const QStringList kProvedores{QStringLiteral("Nenhum (sem TEF)"), QStringLiteral("PayGo Digital"), QStringLiteral("SuperTEF / SmartTEF")};
const QStringList kFinanciamentos{QString::fromUtf8("Não Definido (Perguntar)"), QStringLiteral("A VISTA"),
                                  QStringLiteral("Parcelado Emissor"), QStringLiteral("Parcelado Estabelecimento"),
                                  QString::fromUtf8("Pré Datado"), QString::fromUtf8("Crédito Emissor")};

QString Aspas(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

QWidget* Grupo(QWidget* pai, QGridLayout*& grade) {
    auto* w = new QWidget(pai);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(16, 12, 16, 8);
    grade = new QGridLayout;
    grade->setHorizontalSpacing(16);
    grade->setVerticalSpacing(6);
    v->addLayout(grade);
    v->addStretch(1);
    return w;
}

void Celula(QGridLayout* g, int linha, int coluna, const QString& legenda, QWidget* w, int colunas = 1) {
    CampoNaGrade(g, linha, coluna, legenda, w, colunas);
}

QValidator* SoDigitos(QObject* dono) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), dono);
}
}  // namespace

TfrmFPG::TfrmFPG(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmFPG"));
    setWindowTitle(QStringLiteral("Formas de Pagamento"));
    setFont(FonteDoTexto(12));
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmFPG"));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Como o cliente paga: o tipo que sai no cupom, para onde vai o dinheiro "
                                                      "e onde cada forma é oferecida.")));
    m_paginas = new QStackedWidget(this);
    caixa->addWidget(m_paginas, 1);
    m_paginas->addWidget(MontarLista());
    m_paginas->addWidget(MontarFormulario());
    m_filtro.Coluna = -1;
    EscolherColuna(1);
}

QWidget* TfrmFPG::MontarLista() {
    auto* pagina = new QWidget(m_paginas);
    auto* lp = new QVBoxLayout(pagina);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(0);
    auto* area = new QWidget(pagina);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 10, 16, 6);
    auto* cartoes = new QHBoxLayout;
    const TEstiloBotao estilos[] = {ebPrimario, ebSucesso, ebSecundario};
    for (int i = 0; i < 3; ++i) {
        btCartao[i] = new TBotaoBS(area);
        btCartao[i]->setObjectName(QStringLiteral("btCartao%1").arg(i));
        btCartao[i]->SetEstilo(estilos[i]);
        btCartao[i]->setFixedSize(170, 44);
        connect(btCartao[i], &TBotaoBS::clicked, this, [this, i] { EscolherSituacao(i); });
        cartoes->addWidget(btCartao[i]);
    }
    cartoes->addStretch();
    la->addLayout(cartoes);
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    la->addWidget(edBusca);
    m_modelo = new TModeloConsulta(this);
    m_modelo->Definir(kCampos, {}, {});
    grade = Nomeado(new TGradeBS(area), "grade");
    PrepararGradeDeLista(grade, m_modelo, kTitulos, {80, 0, 170, 170, 70, 90, 100});
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmFPG::EscolherColuna);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmFPG::Alterar);
    la->addWidget(grade, 1);
    lbResumo = Nomeado(new QLabel(area), "lbResumo");
    lbResumo->setStyleSheet(QStringLiteral("color: #6C757D;"));
    la->addWidget(lbResumo);
    lp->addWidget(area, 1);
    auto* barra = CriarRodape(pagina);
    barra->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Nova forma"), QStringLiteral("Cadastra uma forma de pagamento"),
                                [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Alterar"), QStringLiteral("Altera a forma da linha"),
                                   [this] { Alterar(); }, fnEditar);
    btExcluir = CriarBotaoDaFuncao(barra, QStringLiteral("Excluir"), QStringLiteral("Exclui ou inativa a forma da linha"),
                                   [this] { Excluir(); }, fnExcluir);
    CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Imprimir"), QStringLiteral("Imprime a lista"), [this] { Imprimir(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Atualizar"), QStringLiteral("Lê a lista de novo"), [this] { Listar(); }, fnAtualizar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    btNovo->setVisible(m_direitos.Incluir);
    btAlterar->setVisible(m_direitos.Editar);
    btExcluir->setVisible(m_direitos.Excluir);
    lp->addWidget(barra);
    connect(edBusca, &QLineEdit::textChanged, this, &TfrmFPG::Listar);
    return pagina;
}

QWidget* TfrmFPG::MontarFormulario() {
    auto* pagina = new QWidget(m_paginas);
    auto* lp = new QVBoxLayout(pagina);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(0);
    auto* faixa = new TAbasBS(pagina);
    faixa->SetEstilo(eaSublinha);
    faixa->setFixedHeight(40);
    lp->addWidget(faixa);
    abas = Nomeado(new QTabWidget(pagina), "abas");
    lp->addWidget(abas, 1);

    QGridLayout* g = nullptr;
    auto* geral = Grupo(abas, g);
    edNome = Nomeado(new QLineEdit, "edNome");
    edNome->setMaxLength(30);
    cbTipo = Nomeado(new QComboBox, "cbTipo");
    cbTipo->addItem(QString(), QString());
    for (const auto& [k, n] : TiposDeFormaNoCadastro()) cbTipo->addItem(n, k);
    lbDicaTipo = Nomeado(new QLabel, "lbDicaTipo");
    cbDestino = Nomeado(new QComboBox, "cbDestino");
    for (const auto& [k, n] : DestinosNoCadastro()) cbDestino->addItem(n, k);
    lbDicaDestino = Nomeado(new QLabel, "lbDicaDestino");
    for (QLabel* l : {lbDicaTipo, lbDicaDestino}) {
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: #6C757D;"));
    }
    cbConta = Nomeado(new QComboBox, "cbConta");
    cbAtalho = Nomeado(new QComboBox, "cbAtalho");
    cbAtalho->addItem(QStringLiteral("(sem atalho)"), QString());
    for (char c = 'A'; c <= 'Z'; ++c) cbAtalho->addItem(QString(QLatin1Char(c)), QString(QLatin1Char(c)));
    ckAtiva = Nomeado(new QCheckBox(QStringLiteral("Forma ativa (desmarcada, ela some do caixa e do financeiro)")), "ckAtiva");
    ckNaVenda = Nomeado(new QCheckBox(QStringLiteral("No fechamento da venda")), "ckNaVenda");
    ckNoFinanceiro = Nomeado(new QCheckBox(QString::fromUtf8("Nas baixas e no livro caixa")), "ckNoFinanceiro");
    ckCreditoCliente = Nomeado(new QCheckBox(QString::fromUtf8("Consome o crédito do cliente")), "ckCreditoCliente");
    ckCedulas = Nomeado(new QCheckBox(QString::fromUtf8("Sugere cédulas no caixa")), "ckCedulas");
    ckCaptura = Nomeado(new QCheckBox(QString::fromUtf8("Exige a maquininha, a bandeira e a autorização (sem TEF)")), "ckCaptura");
    Celula(g, 0, 0, QStringLiteral("Nome"), edNome, 2);
    Celula(g, 1, 0, QStringLiteral("Tipo de pagamento"), cbTipo);
    g->addWidget(lbDicaTipo, 1, 1);
    Celula(g, 2, 0, QStringLiteral("Destino do dinheiro"), cbDestino);
    g->addWidget(lbDicaDestino, 2, 1);
    Celula(g, 3, 0, QStringLiteral("Conta de destino"), cbConta);
    Celula(g, 3, 1, QStringLiteral("Atalho no caixa"), cbAtalho);
    g->addWidget(ckAtiva, 4, 0, 1, 2);
    auto* onde = new QLabel(QStringLiteral("Onde esta forma aparece"));
    onde->setFont(FonteDoTexto(11, true));
    g->addWidget(onde, 5, 0, 1, 2);
    g->addWidget(ckNaVenda, 6, 0);
    g->addWidget(ckNoFinanceiro, 6, 1);
    g->addWidget(ckCreditoCliente, 7, 0);
    g->addWidget(ckCedulas, 7, 1);
    g->addWidget(ckCaptura, 8, 0, 1, 2);
    abas->addTab(geral, QStringLiteral("Geral"));

    auto* prazos = Grupo(abas, g);
    edTaxa = Nomeado(new QLineEdit, "edTaxa");
    AceitarSoValor(edTaxa);
    edDias = Nomeado(new QLineEdit, "edDias");
    edParcelas = Nomeado(new QLineEdit, "edParcelas");
    edIntervalo = Nomeado(new QLineEdit, "edIntervalo");
    for (QLineEdit* e : {edDias, edParcelas, edIntervalo}) e->setValidator(SoDigitos(e));
    cbAdministradora = Nomeado(new QComboBox, "cbAdministradora");
    Celula(g, 0, 0, QStringLiteral("Taxa da operadora (%)"), edTaxa);
    Celula(g, 0, 1, QStringLiteral("Dias para o dinheiro entrar"), edDias);
    Celula(g, 1, 0, QString::fromUtf8("Parcelas (máximo)"), edParcelas);
    Celula(g, 1, 1, QStringLiteral("Intervalo entre parcelas (dias)"), edIntervalo);
    Celula(g, 2, 0, QStringLiteral("Administradora do cartão"), cbAdministradora, 2);
    abas->addTab(prazos, QStringLiteral("Prazos e parcelas"));

    auto* cartao = Grupo(abas, g);
    cbBandeira = Nomeado(new QComboBox, "cbBandeira");
    for (const auto& [k, n] : BandeirasDoCartao()) cbBandeira->addItem(n, k);
    cbProvedor = Nomeado(new QComboBox, "cbProvedor");
    cbProvedor->addItems(kProvedores);
    cbFinanciamento = Nomeado(new QComboBox, "cbFinanciamento");
    Celula(g, 0, 0, QString::fromUtf8("Bandeira padrão"), cbBandeira);
    Celula(g, 1, 0, QStringLiteral("Provedor do TEF"), cbProvedor);
    Celula(g, 1, 1, QStringLiteral("Financiamento"), cbFinanciamento);
    abas->addTab(cartao, QString::fromUtf8("Cartão e TEF"));
    faixa->SetPageControl(abas);

    auto* barra = CriarRodape(pagina);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava a forma e volta à lista"), [this] { Gravar(); },
                       fnGravar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Cancelar"), QStringLiteral("Volta à lista sem gravar"), [this] { Cancelar(); },
                       fnCancelar);
    lp->addWidget(barra);

    for (QComboBox* c : {cbTipo, cbDestino, cbProvedor})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { AplicarRegras(); });
    connect(ckAtiva, &QCheckBox::toggled, this, [this] { AplicarRegras(); });
    return pagina;
}

bool TfrmFPG::NoFormulario() const { return m_paginas->currentIndex() == 1; }

int TfrmFPG::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

void TfrmFPG::Listar() {
    const int atual = CodigoAtual();
    m_filtro.Busca = edBusca->text();
    std::vector<QVariantList> linhas;
    for (const TFormaListada& f : ListarFormas(m_dados, m_filtro))
        linhas.push_back({f.Codigo, f.Descricao, NomeDoTipoNaGrade(f.Tipo), NomeDoDestinoNaGrade(f.GeraCR), f.Atalho,
                          f.NaVenda ? QStringLiteral("SIM") : QString::fromUtf8("NÃO"),
                          f.Ativa ? QStringLiteral("ATIVA") : QStringLiteral("INATIVA")});
    m_modelo->Definir(kCampos, {}, std::move(linhas));
    grade->setCurrentIndex(m_modelo->index(0, 0));
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 0).toInt() == atual) grade->setCurrentIndex(m_modelo->index(l, 0));
    const TContagemFormas c = ContarFormas(m_dados);
    const int contagens[] = {c.Total, c.Ativas, c.Total - c.Ativas};
    for (int i = 0; i < 3; ++i) {
        btCartao[i]->SetCaption(kSituacoes[i] + QStringLiteral("  ") + QString::number(contagens[i]));
        btCartao[i]->SetTom(i == m_filtro.Situacao ? tmCheio : tmContorno);
    }
    lbResumo->setText(QString::fromUtf8("%1 forma(s) cadastrada(s)   ·   %2 ativa(s)   ·   %3 oferecida(s) no fechamento da venda")
                          .arg(c.Total)
                          .arg(c.Ativas)
                          .arg(c.NaVenda));
}

void TfrmFPG::EscolherSituacao(int situacao) {
    m_filtro.Situacao = situacao;
    Listar();
}

void TfrmFPG::EscolherColuna(int coluna) {
    if (coluna != 0 && coluna != 1) return;
    m_filtro.Decrescente = coluna == m_filtro.Coluna && !m_filtro.Decrescente;
    m_filtro.Coluna = coluna;
    const QSignalBlocker quieto(edBusca);
    edBusca->clear();
    delete edBusca->validator();
    if (coluna == 0) edBusca->setValidator(SoDigitos(edBusca));
    edBusca->setPlaceholderText(QStringLiteral("F6 · Localizar por ") + kTitulos[coluna]);
    for (int i = 0; i < 2; ++i) {
        QFont f = grade->horizontalHeader()->font();
        f.setBold(i == coluna);
        m_modelo->setHeaderData(i, Qt::Horizontal, f, Qt::FontRole);
    }
    Listar();
}

// The form follows the method being edited: behaviour controls only while it
// is active, the card group only for card-like types, the financing items the
// type offers, the card administrator only for titles.
void TfrmFPG::AplicarRegras() {
    const bool ativa = ckAtiva->isChecked();
    const QString tipo = cbTipo->currentData().toString();
    const QString destino = cbDestino->currentData().toString();
    for (QWidget* w : std::initializer_list<QWidget*>{cbTipo, cbDestino, cbConta, cbAtalho, cbBandeira, edTaxa, edDias, edParcelas,
                                                      edIntervalo, ckNaVenda, ckNoFinanceiro, ckCreditoCliente, ckCedulas, ckCaptura})
        w->setEnabled(ativa);
    lbDicaTipo->setText(tipo.isEmpty() ? QString::fromUtf8("Escolha o tipo: é ele que vira o pagamento do cupom fiscal.")
                                       : QString::fromUtf8("Sai no cupom como este tipo de pagamento. Trocar aqui não muda nota já emitida."));
    lbDicaDestino->setText(DicaDoDestino(destino));
    const bool tef = ativa && TipoUsaTef(tipo);
    cbProvedor->setEnabled(tef);
    const int itens = tef ? FinanciamentosDoTipo(tipo, cbProvedor->currentIndex()) : 0;
    const int atual = cbFinanciamento->currentIndex();
    {
        const QSignalBlocker quieto(cbFinanciamento);
        cbFinanciamento->clear();
        for (int i = 0; i < itens; ++i) cbFinanciamento->addItem(kFinanciamentos[i]);
        cbFinanciamento->setCurrentIndex(itens == 0 ? -1 : (atual >= 0 && atual < itens ? atual : 0));
    }
    cbFinanciamento->setEnabled(itens > 0);
    const bool titulo = ativa && destino == QLatin1String("R");
    cbAdministradora->setEnabled(titulo);
    cbAdministradora->setToolTip(titulo ? QString::fromUtf8("Em cartão, o título sai no nome dela, e não no do cliente da venda.")
                                        : QString::fromUtf8("Só vale quando o destino é o contas a receber."));
}

void TfrmFPG::Preencher(const TFormaCompleta& f) {
    m_preenchendo = true;
    m_forma = f;
    cbConta->clear();
    cbConta->addItem(QStringLiteral("(nenhuma)"), 0);
    for (const auto& [codigo, nome] : ContasParaLancamento(m_dados)) cbConta->addItem(nome, codigo);
    cbAdministradora->clear();
    cbAdministradora->addItem(QStringLiteral("(nenhum)"), 0);
    for (const auto& [codigo, nome] : AdministradorasDeCartao(m_dados)) cbAdministradora->addItem(nome, codigo);
    edNome->setText(f.Descricao);
    cbTipo->setCurrentIndex(std::max(0, cbTipo->findData(f.Tipo)));
    cbDestino->setCurrentIndex(cbDestino->findData(f.GeraCR));
    cbConta->setCurrentIndex(std::max(0, cbConta->findData(f.ContaDestino)));
    cbAtalho->setCurrentIndex(std::max(0, cbAtalho->findData(f.Atalho.toUpper())));
    cbAdministradora->setCurrentIndex(std::max(0, cbAdministradora->findData(f.Administradora)));
    ckAtiva->setChecked(f.Ativa);
    ckNaVenda->setChecked(f.NaVenda);
    ckNoFinanceiro->setChecked(f.NoFinanceiro);
    ckCreditoCliente->setChecked(f.UsaCreditoCliente);
    ckCedulas->setChecked(f.SugereCedulas);
    ckCaptura->setChecked(f.ExigeCaptura);
    MostrarValor(edTaxa, f.Taxa);
    edDias->setText(QString::number(f.Dias));
    edParcelas->setText(f.Parcelas);
    edIntervalo->setText(QString::number(f.Intervalo));
    cbBandeira->setCurrentIndex(std::max(0, cbBandeira->findData(f.BandeiraPadrao)));
    cbProvedor->setCurrentIndex(f.Provedor);
    AplicarRegras();
    if (f.Financiamento >= 0 && f.Financiamento < cbFinanciamento->count()) cbFinanciamento->setCurrentIndex(f.Financiamento);
    m_preenchendo = false;
    abas->setCurrentIndex(0);
    m_paginas->setCurrentIndex(1);
    edNome->setFocus();
}

void TfrmFPG::Novo() {
    if (NoFormulario() || !m_direitos.Incluir) return;
    LogPasso(kCadastros, kEvento, QStringLiteral("nova forma"));
    Preencher(NovaFormaDePagamento());
}

void TfrmFPG::Alterar() {
    if (NoFormulario() || !m_direitos.Editar) return;
    const int codigo = CodigoAtual();
    if (codigo == 0) {
        Informar(QStringLiteral("Nada selecionado"), QStringLiteral("Escolha na lista a forma de pagamento que deseja alterar."));
        return;
    }
    LogPasso(kCadastros, kEvento, QStringLiteral("alterando %1").arg(codigo));
    Preencher(LerFormaDePagamento(m_dados, codigo));
}

void TfrmFPG::Focar(const QString& campo) {
    const QString aba = campo.section(QLatin1Char(':'), 0, 0), nome = campo.section(QLatin1Char(':'), 1);
    abas->setCurrentIndex(aba == QLatin1String("Prazos e parcelas") ? 1 : 0);
    QWidget* w = edNome;
    if (nome == QLatin1String("TIPO")) w = cbTipo;
    else if (nome == QLatin1String("ATALHO")) w = cbAtalho;
    else if (nome == QLatin1String("FKCONTADESTINO")) w = cbConta;
    else if (nome == QLatin1String("PARCELAS")) w = edParcelas;
    else if (nome == QLatin1String("INTERVALO")) w = edIntervalo;
    w->setFocus();
}

void TfrmFPG::Gravar() {
    if (!NoFormulario()) return;
    TFormaCompleta f = m_forma;
    f.Descricao = edNome->text();
    f.Tipo = cbTipo->currentData().toString();
    f.GeraCR = cbDestino->currentData().toString();
    f.ContaDestino = cbConta->currentData().toInt();
    f.Atalho = cbAtalho->currentData().toString();
    f.Administradora = cbAdministradora->isEnabled() ? cbAdministradora->currentData().toInt() : 0;
    f.Taxa = ValorDoCampo(edTaxa);
    f.Dias = edDias->text().toInt();
    f.Parcelas = edParcelas->text();
    f.Intervalo = edIntervalo->text().toInt();
    f.BandeiraPadrao = cbBandeira->currentData().toString();
    f.Provedor = cbProvedor->isEnabled() ? cbProvedor->currentIndex() : 0;
    f.Financiamento = cbFinanciamento->isEnabled() ? cbFinanciamento->currentIndex() : -1;
    f.Ativa = ckAtiva->isChecked();
    f.NaVenda = ckNaVenda->isChecked();
    f.NoFinanceiro = ckNoFinanceiro->isChecked();
    f.UsaCreditoCliente = ckCreditoCliente->isChecked();
    f.SugereCedulas = ckCedulas->isChecked();
    f.ExigeCaptura = ckCaptura->isChecked();
    TRecusa r;
    try {
        r = GravarFormaDePagamento(m_dados, f);
    } catch (const std::exception& e) {
        LogErro(kCadastros, QStringLiteral("gravar forma de pagamento"), MensagemDaExcecao(e));
        MostrarErro(QString::fromUtf8("Não foi possível gravar"),
                    QString::fromUtf8("A forma de pagamento não pôde ser gravada.\r\n\r\n") + MensagemDaExcecao(e));
        return;
    }
    if (!r.Vazia()) {
        Avisar(r.Titulo, r.Mensagem);
        Focar(r.Campo);
        return;
    }
    m_forma = f;
    m_paginas->setCurrentIndex(0);
    Listar();
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 0).toInt() == f.Codigo) grade->setCurrentIndex(m_modelo->index(l, 0));
    edBusca->setFocus();
}

void TfrmFPG::Cancelar() {
    if (!NoFormulario()) return;
    if (!Confirmar(QString::fromUtf8("Descartar as alterações"),
                   QString::fromUtf8("O que foi digitado nesta forma de pagamento será perdido. Deseja sair mesmo assim?"), {}, {},
                   QStringLiteral("Descartar"), QStringLiteral("Continuar editando"), true))
        return;
    m_paginas->setCurrentIndex(0);
    edBusca->setFocus();
}

void TfrmFPG::Excluir() {
    if (NoFormulario() || !m_direitos.Excluir) return;
    const int codigo = CodigoAtual();
    if (codigo == 0) {
        Informar(QStringLiteral("Nada selecionado"), QStringLiteral("Escolha na lista a forma de pagamento que deseja excluir."));
        return;
    }
    const TFormaCompleta f = LerFormaDePagamento(m_dados, codigo);
    const QString nome = Aspas(f.Descricao);
    LogPasso(kCadastros, kEvento, QStringLiteral("pre-voo da exclusao de %1").arg(codigo));
    TUsoDaForma uso;
    try {
        uso = ConferirUsoDaForma(m_dados, codigo);
    } catch (const std::exception& e) {
        LogErro(kCadastros, QStringLiteral("pre-voo da exclusao"), MensagemDaExcecao(e));
        MostrarErro(QString::fromUtf8("Não deu para conferir"),
                    QString::fromUtf8("Não foi possível conferir se esta forma de pagamento já foi usada, e por isso ela não "
                                      "será excluída.\r\n\r\n") + MensagemDaExcecao(e));
        return;
    }
    try {
        if (uso.Total == 0) {
            if (!Confirmar(QStringLiteral("Excluir a forma de pagamento"),
                           QStringLiteral("A forma ") + nome +
                               QString::fromUtf8(" nunca foi usada em venda, caixa, título ou orçamento, e por isso pode ser "
                                                 "excluída de vez.\r\n\r\nDeseja excluir?"),
                           {}, {}, QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true))
                return;
            ExcluirFormaDePagamento(m_dados, codigo);
            LogInfo(kCadastros, kEvento, QStringLiteral("excluida %1 - %2").arg(codigo).arg(f.Descricao));
            Listar();
            InformarSucesso(QString::fromUtf8("Forma excluída"), QStringLiteral("A forma ") + nome + QStringLiteral(" saiu do cadastro."));
            return;
        }
        LogAviso(kCadastros, kEvento, QStringLiteral("exclusao recusada: %1 uso(s) na forma %2").arg(uso.Total).arg(codigo));
        const QString usada = QStringLiteral("A forma ") + nome + QString::fromUtf8(" não pode ser excluída porque já aparece no histórico.");
        if (!f.Ativa) {
            Informar(QString::fromUtf8("Esta forma já foi usada"),
                     usada + QString::fromUtf8(" Ela já está inativa, e por isso não é mais oferecida em lugar nenhum."),
                     uso.Detalhes);
            return;
        }
        if (!Confirmar(QString::fromUtf8("Esta forma já foi usada"),
                       usada + QString::fromUtf8(" Apagar a linha deixaria esses registros sem forma de pagamento, e o fechamento "
                                                 "de caixa daqueles dias deixaria de bater.\r\n\r\nDeseja INATIVAR a forma? Ela "
                                                 "some do caixa e do financeiro, e o histórico continua inteiro."),
                       uso.Detalhes, {}, QStringLiteral("Inativar"), QString::fromUtf8("Deixar como está")))
            return;
        InativarFormaDePagamento(m_dados, codigo);
        LogInfo(kCadastros, kEvento, QStringLiteral("inativada %1 - %2").arg(codigo).arg(f.Descricao));
        Listar();
        InformarSucesso(QStringLiteral("Forma inativada"),
                        QStringLiteral("A forma ") + nome + QString::fromUtf8(" deixou de ser oferecida. O histórico dela continua onde estava."));
    } catch (const std::exception& e) {
        LogErro(kCadastros, uso.Total == 0 ? QStringLiteral("excluir forma") : QStringLiteral("inativar forma"), MensagemDaExcecao(e));
        MostrarErro(uso.Total == 0 ? QString::fromUtf8("Não foi possível excluir") : QString::fromUtf8("Não foi possível inativar"),
                    MensagemDaExcecao(e));
    }
}

void TfrmFPG::Imprimir() {
    if (m_modelo->rowCount() == 0) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Não há formas de pagamento para imprimir com o filtro atual."));
        return;
    }
    TRelatorioHtml rel(windowTitle(), kSituacoes[m_filtro.Situacao]);
    for (int i = 0; i < kCampos.size(); ++i)
        rel.AddColuna(kTitulos[i], kCampos[i], i == 0 ? TAlinRel::raDireita : TAlinRel::raEsquerda,
                      i == 0 ? QStringLiteral("inteiro") : QString(), false);
    // The rows as the list shows them (grid names), in its order.
    int linha = 0;
    TLeituraRelatorio leitura;
    leitura.campos = kCampos;
    leitura.primeiro = [&linha] { linha = 0; };
    leitura.eof = [&linha, this] { return linha >= m_modelo->rowCount(); };
    leitura.proximo = [&linha] { ++linha; };
    leitura.campo = [&linha, this](const QString& campo) { return TCampo(campo, m_modelo->Valor(linha, kCampos.indexOf(campo))); };
    rel.CarregarLeitura(leitura);
    rel.Abrir();
}

void TfrmFPG::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_Delete) return;
    const int k = e->key();
    if (NoFormulario()) {
        if (k == Qt::Key_F2 || k == Qt::Key_F5) Gravar();
        else if (k == Qt::Key_Escape) Cancelar();
        else if (k == Qt::Key_Return || k == Qt::Key_Enter) focusNextChild();
        else QWidget::keyPressEvent(e);
        return;
    }
    if (k == Qt::Key_F2) Novo();
    else if (k == Qt::Key_F3) Alterar();
    else if (k == Qt::Key_F4) Imprimir();
    else if (k == Qt::Key_F5) Listar();
    else if (k == Qt::Key_F6) edBusca->setFocus();
    else if (k == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}
