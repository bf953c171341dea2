#include "fiscal/rules/telas/FrmRepasseNCM.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/ClassificacaoTributaria.h"
#include "fiscal/rules/NCMResolverService.h"
#include "fiscal/rules/telas/BotaoNoCorpo.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Espera.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QProgressBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kMarcado = QStringLiteral("S"), kDesmarcado = QStringLiteral("N");

void CarregarLista(QComboBox* cb, TConexao& c, const QString& sql, const QString& primeiro) {
    cb->addItem(primeiro, 0);
    TConsulta q(c, sql);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) cb->addItem(q.Campo(1).ComoTexto().trimmed(), q.Campo(0).ComoInteiro());
}

QLineEdit* SoDigitos(QLineEdit* e, int maximo) {
    e->setMaxLength(maximo);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}
}  // namespace

TFrmRepasseNCM::TFrmRepasseNCM(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("FrmRepasseNCM"));
    setWindowTitle(QStringLiteral("Repasse de NCM por Grupo"));
    setFont(FonteDoTexto(10));
    resize(1340, 700);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Repasse de NCM por Grupo"),
                                    QString::fromUtf8("Ajuste em massa do NCM e da tributação dos produtos: filtre e pesquise, marque "
                                                      "os produtos na grade e aplique o ajuste da aba.")));
    auto* filtros = new QWidget(this);
    auto* g = new QGridLayout(filtros);
    g->setContentsMargins(12, 6, 12, 4);
    cbGrupo = new QComboBox(filtros);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    CarregarLista(cbGrupo, m_dados.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY CODIGO"),
                  QStringLiteral("<todos os grupos>"));
    cbMarca = new QComboBox(filtros);
    cbMarca->setObjectName(QStringLiteral("cbMarca"));
    CarregarLista(cbMarca, m_dados.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO FROM MARCA ORDER BY CODIGO"),
                  QStringLiteral("<todas as marcas>"));
    edDescricao = new QLineEdit(filtros);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(300);
    edFiltroNCM = SoDigitos(new QLineEdit(filtros), 10);
    edFiltroNCM->setObjectName(QStringLiteral("edFiltroNCM"));
    edFiltroCFOP = SoDigitos(new QLineEdit(filtros), 4);
    edFiltroCFOP->setObjectName(QStringLiteral("edFiltroCFOP"));
    cbEstoque = new QComboBox(filtros);
    cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
    cbEstoque->addItems({QStringLiteral("ATUAL"), QStringLiteral("NEGATIVO"), QStringLiteral("ZERADO"), QStringLiteral("TODOS")});
    cbStatus = new QComboBox(filtros);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("ATIVO"), QStringLiteral("INATIVO")});
    const QList<QPair<QString, QWidget*>> campos = {{QStringLiteral("Grupo"), cbGrupo},   {QStringLiteral("Marca"), cbMarca},
                                                    {QString::fromUtf8("Descrição"), edDescricao}, {QStringLiteral("NCM"), edFiltroNCM},
                                                    {QStringLiteral("CFOP"), edFiltroCFOP}, {QStringLiteral("Estoque"), cbEstoque},
                                                    {QStringLiteral("Status"), cbStatus}};
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, filtros), 0, i);
        g->addWidget(campos[i].second, 1, i);
    }
    g->setColumnStretch(2, 2);
    auto* pesquisar = BotaoNoCorpo(filtros, QString::fromUtf8("F5 · Pesquisar"), QStringLiteral("Lista os produtos dos filtros"),
                                   [this] { Pesquisar(); });
    pesquisar->setObjectName(QStringLiteral("btPesquisar"));
    g->addWidget(pesquisar, 1, campos.size());
    caixa->addWidget(filtros);

    chkTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    connect(chkTodos, &QCheckBox::clicked, this, [this](bool todos) {
        m_marcados.clear();
        if (todos)
            for (int c : Listados()) m_marcados.insert(c);
        DesenharMarcas();
    });
    auto* linhaTodos = new QHBoxLayout;
    linhaTodos->setContentsMargins(12, 0, 12, 0);
    linhaTodos->addWidget(chkTodos);
    caixa->addLayout(linhaTodos);
    m_modelo = new TModeloConsulta(this);
    // Only the mark column is changed in the grid (by the kit's check box,
    // a click or Space); the product columns are written by the tabs.
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grade"));

    grade->setModel(m_modelo);
    // The rows are the products listed: none is added here.
    grade->SetInclusao(false);
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& de, const QModelIndex& ate) {
        if (m_desenhando || de.column() != 0) return;
        // A mark belongs to the product code, not to the grid position.
        for (int r = de.row(); r <= ate.row(); ++r) {
            const int codigo = m_modelo->Valor(r, 1).toInt();
            if (m_modelo->Valor(r, 0).toString() == kMarcado) m_marcados.insert(codigo);
            else m_marcados.remove(codigo);
        }
    });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& agora) {
        // The classification chosen for the row left is written now.
        GravarClassificacaoPendente();
        MostrarClassificacao(agora.row());
    });
    caixa->addWidget(grade, 1);

    auto* abas = new TAbasBS(this);
    abas->SetItens({QStringLiteral("ICMS | Ajustes"), QStringLiteral("PIS/COFINS"), QString::fromUtf8("NCMs inválidos"),
                    QStringLiteral("IBS / CBS")});
    caixa->addWidget(abas);
    paginas = new QTabWidget(this);
    paginas->tabBar()->hide();
    paginas->addTab(MontarICMS(), QStringLiteral("ICMS | Ajustes"));
    paginas->addTab(MontarPisCofins(), QStringLiteral("PIS/COFINS"));
    paginas->addTab(MontarInvalidos(), QString::fromUtf8("NCMs inválidos"));
    paginas->addTab(MontarIBSCBS(), QStringLiteral("IBS / CBS"));
    paginas->setMaximumHeight(170);
    abas->SetPageControl(paginas);
    caixa->addWidget(paginas);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setTextVisible(true);
    pbProgresso->setFixedHeight(14);
    pbProgresso->setValue(0);
    caixa->addWidget(pbProgresso);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
    AtualizarCEST();
}

QWidget* TFrmRepasseNCM::MontarICMS() {
    auto* p = new QWidget(paginas);
    auto* g = new QGridLayout(p);
    chkTributacao = new QCheckBox(QString::fromUtf8("Tributação"), p);
    chkTributacao->setObjectName(QStringLiteral("chkTributacao"));
    cbSituacao = new QComboBox(p);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    cbSituacao->addItems({QStringLiteral("T - Tributado"), QString::fromUtf8("F - Substituição Tributária"), QStringLiteral("I - Isento"),
                          QString::fromUtf8("N - Não Tributado")});
    g->addWidget(chkTributacao, 0, 0);
    g->addWidget(cbSituacao, 0, 1);
    chkCFOP = new QCheckBox(QStringLiteral("CFOP"), p);
    chkNCM = new QCheckBox(QStringLiteral("NCM"), p);
    chkCST = new QCheckBox(QStringLiteral("CST"), p);
    chkCSOSN = new QCheckBox(QStringLiteral("CSOSN"), p);
    edCFOP = SoDigitos(new QLineEdit(p), 4);
    edNCM = SoDigitos(new QLineEdit(p), 8);
    edCST = SoDigitos(new QLineEdit(p), 3);
    edCSOSN = SoDigitos(new QLineEdit(p), 3);
    edCEST = SoDigitos(new QLineEdit(p), 7);
    edCEST->setPlaceholderText(QStringLiteral("Obrigatorio"));
    const QList<std::tuple<QCheckBox*, QLineEdit*, const char*>> opcoes = {
        {chkCFOP, edCFOP, "CFOP"}, {chkNCM, edNCM, "NCM"}, {chkCST, edCST, "CST"}, {chkCSOSN, edCSOSN, "CSOSN"}};
    int coluna = 2;
    for (const auto& [chk, ed, nome] : opcoes) {
        chk->setObjectName(QStringLiteral("chk") + QLatin1String(nome));
        ed->setObjectName(QStringLiteral("ed") + QLatin1String(nome));
        g->addWidget(chk, 0, coluna);
        g->addWidget(ed, 1, coluna++);
        connect(chk, &QCheckBox::toggled, this, [this] { AtualizarCEST(); });
        connect(ed, &QLineEdit::textChanged, this, [this] { AtualizarCEST(); });
    }
    connect(chkCFOP, &QCheckBox::toggled, this, [this](bool ligado) {
        if (ligado) return;
        chkCST->setChecked(false);
        edCFOP->clear();
        edCST->clear();
    });
    connect(edCFOP, &QLineEdit::editingFinished, this, [this] {
        const QString cst = edCFOP->text() == QLatin1String("5102") ? QStringLiteral("041")
                            : edCFOP->text() == QLatin1String("5405") ? QStringLiteral("060") : QString();
        if (cst.isEmpty()) return;
        chkCST->setChecked(true);
        edCST->setText(cst);
    });
    edCEST->setObjectName(QStringLiteral("edCEST"));
    g->addWidget(new QLabel(QStringLiteral("CEST"), p), 0, coluna);
    g->addWidget(edCEST, 1, coluna);
    auto* ajustar = BotaoNoCorpo(p, QString::fromUtf8("F8 · Ajustar Opções"), QStringLiteral("Aplica as opções aos marcados"),
                                 [this] { AjustarOpcoes(); }, ebSucesso);
    ajustar->setObjectName(QStringLiteral("btAjustarOpcoes"));
    auto* auto_ = BotaoNoCorpo(p, QStringLiteral("Auto NCM Grupo"), QStringLiteral("Grava o NCM do grupo nos produtos sem NCM"),
                               [this] { AutoNCM(); }, ebInfo);
    auto_->setObjectName(QStringLiteral("btAutoNCM"));
    auto* ia = BotaoNoCorpo(p, QStringLiteral("Atualizar Usando I.A."), QString::fromUtf8("Sugere o NCM pela descrição"),
                            [this] { NCMPorIA(); }, ebRoxo);
    ia->setObjectName(QStringLiteral("btIA"));
    g->addWidget(ajustar, 2, 0, 1, 2);
    g->addWidget(auto_, 2, 2, 1, 2);
    g->addWidget(ia, 2, 4, 1, 2);
    return p;
}

QWidget* TFrmRepasseNCM::MontarPisCofins() {
    auto* p = new QWidget(paginas);
    auto* g = new QGridLayout(p);
    chkCSTE = new QCheckBox(QStringLiteral("CST de entrada"), p);
    chkCSTE->setObjectName(QStringLiteral("chkCSTE"));
    chkCSTS = new QCheckBox(QString::fromUtf8("CST de saída"), p);
    chkCSTS->setObjectName(QStringLiteral("chkCSTS"));
    edCSTE = SoDigitos(new QLineEdit(p), 2);
    edCSTE->setObjectName(QStringLiteral("edCSTE"));
    edCSTS = SoDigitos(new QLineEdit(p), 2);
    edCSTS->setObjectName(QStringLiteral("edCSTS"));
    edCSTE->setEnabled(false);
    edCSTS->setEnabled(false);
    connect(chkCSTE, &QCheckBox::toggled, edCSTE, &QLineEdit::setEnabled);
    connect(chkCSTS, &QCheckBox::toggled, edCSTS, &QLineEdit::setEnabled);
    edPIS = new QLineEdit(p);
    edPIS->setObjectName(QStringLiteral("edPIS"));
    edCOFINS = new QLineEdit(p);
    edCOFINS->setObjectName(QStringLiteral("edCOFINS"));
    cbOrigem = new QComboBox(p);
    cbOrigem->setObjectName(QStringLiteral("cbOrigem"));
    cbOrigem->addItems({QString::fromUtf8("0 - Nacional, exceto códigos 3 a 5"), QString::fromUtf8("1 - Estrangeira – Importação direta"),
                        QString::fromUtf8("2 - Estrangeira – Adquirida no mercado interno"),
                        QString::fromUtf8("3 - Nacional, com conteúdo de importação superior a 40%"),
                        QString::fromUtf8("4 - Nacional, produção pelos processos produtivos básicos"),
                        QString::fromUtf8("5 - Nacional, com conteúdo de importação inferior ou igual a 40%"),
                        QString::fromUtf8("6 - Estrangeira – Importação direta, sem similar nacional"),
                        QString::fromUtf8("7 - Estrangeira – Adquirida no mercado interno, sem similar nacional")});
    cbOrigem->setCurrentIndex(-1);
    g->addWidget(chkCSTE, 0, 0);
    g->addWidget(edCSTE, 1, 0);
    g->addWidget(chkCSTS, 0, 1);
    g->addWidget(edCSTS, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("% PIS"), p), 0, 2);
    g->addWidget(edPIS, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("% COFINS"), p), 0, 3);
    g->addWidget(edCOFINS, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Origem"), p), 0, 4);
    g->addWidget(cbOrigem, 1, 4);
    auto* ajustar = BotaoNoCorpo(p, QString::fromUtf8("F9 · Ajustar"), QStringLiteral("Aplica aos marcados"), [this] { AjustarPisCofins(); },
                                 ebSucesso);
    ajustar->setObjectName(QStringLiteral("btAjustarPisCofins"));
    g->addWidget(ajustar, 2, 0, 1, 2);
    return p;
}

QWidget* TFrmRepasseNCM::MontarInvalidos() {
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    auto* nota = new QLabel(QString::fromUtf8("A rotina procura o NCM dos produtos na tabela IBPT local. Atualize a tabela com "
                                              "regularidade, com o download do site público do IBPT (Fiscal > Tabelas Fiscais > IBPT)."),
                            p);
    nota->setWordWrap(true);
    l->addWidget(nota);
    auto* linha = new QHBoxLayout;
    lblTotal = new QLabel(QStringLiteral("Total Itens Encontrados: 000"), p);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    linha->addWidget(lblTotal);
    auto* selecionar = BotaoNoCorpo(p, QString::fromUtf8("Selecionar Inválidos"), QStringLiteral("Lista os produtos de NCM fora da IBPT"),
                                    [this] { SelecionarInvalidos(); }, ebAviso);
    selecionar->setObjectName(QStringLiteral("btSelecionarInvalidos"));
    auto* relatorio = BotaoNoCorpo(p, QString::fromUtf8("Gerar Relatório"), QStringLiteral("Abre a página dos produtos listados"),
                                   [this] { GerarRelatorio(); }, ebInfo);
    relatorio->setObjectName(QStringLiteral("btGerarRelatorio"));
    linha->addWidget(selecionar);
    linha->addWidget(relatorio);
    linha->addStretch(1);
    l->addLayout(linha);
    return p;
}

QWidget* TFrmRepasseNCM::MontarIBSCBS() {
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    auto* cartao = new QGroupBox(QStringLiteral("IBS e CBS"), p);
    auto* g = new QGridLayout(cartao);
    try {
        m_classificacoes = ClassificacoesOficiais(m_dados.Conexao);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Produtos"), QStringLiteral("repasse NCM: lista de classificacoes"), MensagemDaExcecao(e));
    }
    const QStringList rotulos = {QString::fromUtf8("Cód. Class. Trib."), QString::fromUtf8("Nome da classificação tributária"),
                                 QString::fromUtf8("Descrição da classificação tributária")};
    const char* nomes[] = {"cbClassTrib", "cbNomeClassTrib", "cbDescClassTrib"};
    for (int i = 0; i < 3; ++i) {
        auto* cb = new QComboBox(cartao);
        cb->setObjectName(QLatin1String(nomes[i]));
        for (const TClassificacaoOficial& c : m_classificacoes)
            cb->addItem(i == 0 ? c.Codigo : i == 1 ? c.Nome : c.DescricaoCST, c.Codigo);
        cb->setCurrentIndex(-1);
        cb->setEnabled(false);
        cb->setMinimumContentsLength(i == 0 ? 8 : 30);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(cb, &QComboBox::activated, this, [this](int indice) { EscolherClassificacao(indice); });
        g->addWidget(new QLabel(rotulos[i], cartao), 0, i);
        g->addWidget(cb, 1, i);
        cbClassificacao[i] = cb;
    }
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 3);
    l->addWidget(cartao);
    l->addStretch(1);
    return p;
}

void TFrmRepasseNCM::MostrarClassificacao(int linha) {
    const int coluna = m_modelo->Campos().indexOf(QStringLiteral("CCLASSTRIB"));
    const bool temLinha = linha >= 0 && linha < m_modelo->rowCount() && coluna >= 0;
    const QString codigo = temLinha ? m_modelo->Valor(linha, coluna).toString().trimmed() : QString();
    for (QComboBox* cb : cbClassificacao) {
        cb->setEnabled(temLinha);
        cb->setCurrentIndex(codigo.isEmpty() ? -1 : cb->findData(codigo));
    }
}

void TFrmRepasseNCM::EscolherClassificacao(int indice) {
    const int linha = grade->currentIndex().row();
    if (indice < 0 || indice >= m_classificacoes.size() || linha < 0 || linha >= m_modelo->rowCount()) return;
    const TClassificacaoOficial& c = m_classificacoes[indice];
    for (QComboBox* cb : cbClassificacao) cb->setCurrentIndex(indice);
    const QList<QPair<const char*, QString>> celulas = {
        {"CCLASSTRIB", c.Codigo}, {"NOME_CCLASSTRIB", c.Nome}, {"DESCR_CST_IBSCBS", c.DescricaoCST}};
    for (const auto& [campo, valor] : celulas)
        m_modelo->setData(m_modelo->index(linha, m_modelo->Campos().indexOf(QLatin1String(campo))), valor, Qt::EditRole);
    m_classificacaoPendente = {m_modelo->Valor(linha, 1).toInt(), c.Codigo};
}

bool TFrmRepasseNCM::GravarClassificacaoPendente() {
    if (m_classificacaoPendente.first <= 0) return true;
    const auto [produto, codigo] = m_classificacaoPendente;
    m_classificacaoPendente = {0, QString()};
    try {
        GravarClassificacaoDoProduto(m_dados.Conexao, produto, codigo);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Produtos"), QStringLiteral("repasse NCM: classificacao nao gravada"),
                QStringLiteral("produto %1 | ").arg(produto) + MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"),
                    QString::fromUtf8("A classificação do produto %1 não foi gravada: o produto continua como estava.").arg(produto),
                    {MensagemDaExcecao(e)});
        return false;
    }
    return true;
}

QList<int> TFrmRepasseNCM::Listados() const {
    QList<int> r;
    for (int i = 0; i < m_modelo->rowCount(); ++i) r << m_modelo->Valor(i, 1).toInt();
    return r;
}

void TFrmRepasseNCM::Mostrar(TConsulta& q) {
    m_marcados.clear();
    chkTodos->setChecked(false);
    QStringList campos = {QString()};
    QList<TTipoCampo> tipos = {TTipoCampo::Texto};
    for (const QString& n : q.NomesDosCampos()) {
        campos << n;
        tipos << TTipoCampo::Texto;
    }
    std::vector<QVariantList> linhas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        QVariantList l{kDesmarcado};
        for (int i = 0; i < campos.size() - 1; ++i) l << q.Campo(i).Valor();
        linhas.push_back(l);
    }
    m_modelo->Definir(campos, tipos, std::move(linhas));
    static const QHash<QString, QString> titulos = {
        {QStringLiteral("CODIGO"), QString::fromUtf8("Código")},
        {QStringLiteral("CODBARRA"), QString::fromUtf8("Cód. Barra")},
        {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição")},
        {QStringLiteral("QTD_ATUAL"), QStringLiteral("Estoque")},
        {QStringLiteral("PR_VENDA"), QStringLiteral("Pcr. Venda")},
        {QStringLiteral("UNIDADE"), QStringLiteral("Unid.")},
        {QStringLiteral("NCM"), QStringLiteral("NCM")},
        {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
        {QStringLiteral("CEST"), QStringLiteral("CEST")},
        {QStringLiteral("CSTICMS"), QStringLiteral("ICMS")},
        {QStringLiteral("CSTE"), QStringLiteral("Cst E")},
        {QStringLiteral("CSTS"), QStringLiteral("Cst S")},
        {QStringLiteral("SITUACAO_TRIBUTARIA"), QStringLiteral("Sit. T")},
        {QStringLiteral("CSOSN"), QStringLiteral("CSON")},
        {QStringLiteral("ORIGEM"), QStringLiteral("Origem")},
        {QStringLiteral("ALIQ_PIS"), QStringLiteral("% Pis")},
        {QStringLiteral("ALIQ_COF"), QStringLiteral("% Cof.")},
        {QStringLiteral("CCLASSTRIB"), QStringLiteral("Cod. Class. Trib.")},
        {QStringLiteral("NOME_CCLASSTRIB"), QString::fromUtf8("Nome Classificação Tributária")},
        {QStringLiteral("DESCR_CST_IBSCBS"), QString::fromUtf8("Desc. Classificação Tributária")}};
    for (int i = 1; i < grade->QtdColunas(); ++i) {
        const QString campo = m_modelo->Campos().value(i);
        grade->Coluna(i)->SetTitulo(titulos.value(campo));
        grade->Coluna(i)->SetVisivel(titulos.contains(campo));
        grade->Coluna(i)->SomenteLeitura = true;
    }
    grade->Coluna(0)->SetTitulo(QString());
    grade->Coluna(0)->Checkbox = true;
    grade->Coluna(0)->SetLargura(28);
    grade->Coluna(3)->SetLargura(320);
    DesenharMarcas();
    MostrarClassificacao(grade->currentIndex().row());
}

void TFrmRepasseNCM::DesenharMarcas() {
    m_desenhando = true;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        m_modelo->setData(m_modelo->index(i, 0), m_marcados.contains(m_modelo->Valor(i, 1).toInt()) ? kMarcado : kDesmarcado,
                          Qt::EditRole);
    m_desenhando = false;
    grade->viewport()->update();
}

void TFrmRepasseNCM::Marcar(int linha) {
    if (linha < 0 || linha >= m_modelo->rowCount()) return;
    const int codigo = m_modelo->Valor(linha, 1).toInt();
    if (!m_marcados.remove(codigo)) m_marcados.insert(codigo);
    DesenharMarcas();
}

void TFrmRepasseNCM::Pesquisar() {
    GravarClassificacaoPendente();
    TFiltroRepasse f;
    f.Grupo = cbGrupo->currentData().toInt();
    f.Marca = cbMarca->currentData().toInt();
    f.Descricao = edDescricao->text();
    f.NCM = edFiltroNCM->text();
    f.CFOP = edFiltroCFOP->text();
    f.Estoque = cbEstoque->currentText();
    f.Ativos = cbStatus->currentIndex() == 0;
    auto q = ListarRepasse(m_dados.Conexao, f);
    Mostrar(*q);
}

void TFrmRepasseNCM::AtualizarCEST() {
    const TExigenciaCEST e =
        ExigenciaDoCEST(chkCFOP->isChecked(), edCFOP->text(), chkCST->isChecked(), edCST->text(), chkCSOSN->isChecked(), edCSOSN->text());
    edCEST->setEnabled(e.Exigido || e.Permitido);
}

void TFrmRepasseNCM::IniciarProgresso() {
    pbProgresso->setRange(0, qMax(1, QuantosMarcados(Listados(), m_marcados)));
    pbProgresso->setValue(0);
}

void TFrmRepasseNCM::Avancar(int feitos) {
    pbProgresso->setValue(feitos);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmRepasseNCM::Resultado(const TResultadoRepasse& r) {
    if (r.Recusado()) {
        Avisar(r.Titulo, r.Mensagem);
        return;
    }
    Pesquisar();
    Avisar(kAtencao, r.Atualizados > 0 ? QStringLiteral("Foram atualizado .... %1 itens.").arg(r.Atualizados)
                                       : QStringLiteral("Nenhum Produto foi atualizado ! "));
}

void TFrmRepasseNCM::AjustarOpcoes() {
    if (m_modelo->rowCount() == 0) return;
    TOpcoesICMS o;
    o.Tributacao = chkTributacao->isChecked();
    o.Situacao = cbSituacao->currentIndex();
    o.CFOPLigado = chkCFOP->isChecked();
    o.NCMLigado = chkNCM->isChecked();
    o.CSTLigado = chkCST->isChecked();
    o.CSOSNLigado = chkCSOSN->isChecked();
    o.CFOP = edCFOP->text();
    o.NCM = edNCM->text();
    o.CST = edCST->text();
    o.CSOSN = edCSOSN->text();
    o.CEST = edCEST->isEnabled() ? edCEST->text() : QString();
    IniciarProgresso();
    Resultado(AjustarOpcoesICMS(m_dados.Conexao, Listados(), m_marcados, o, [this](int n) { Avancar(n); }));
}

void TFrmRepasseNCM::AjustarPisCofins() {
    if (m_modelo->rowCount() == 0) return;
    TOpcoesPisCofins o;
    o.CSTELigado = chkCSTE->isChecked();
    o.CSTSLigado = chkCSTS->isChecked();
    o.CSTE = edCSTE->text();
    o.CSTS = edCSTS->text();
    o.Origem = cbOrigem->currentIndex();
    o.AliqPIS = edPIS->text();
    o.AliqCOF = edCOFINS->text();
    IniciarProgresso();
    Resultado(::AjustarPisCofins(m_dados.Conexao, Listados(), m_marcados, o, [this](int n) { Avancar(n); }));
}

void TFrmRepasseNCM::AutoNCM() {
    const QString titulo = QStringLiteral("Auto NCM Grupo");
    if (m_modelo->rowCount() == 0) {
        Avisar(titulo, QStringLiteral("Pesquise os produtos antes."));
        return;
    }
    if (cbGrupo->currentData().toInt() == 0) {
        Avisar(titulo, QStringLiteral("Escolha o grupo no filtro e pesquise: a rotina procura o nome do grupo na tabela IBPT."));
        return;
    }
    const QString nome = cbGrupo->currentText().trimmed().toUpper();
    if (!::Confirmar(QString::fromUtf8("Confirmação"),
                     QString::fromUtf8("Esta rotina grava o NCM nos produtos da lista com NCM em branco, buscando o nome do grupo "
                                       "\"%1\" na tabela IBPT. Serviços ficam de fora.\n\nConfirma a execução?")
                         .arg(nome)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TResultadoAutoNCM r = AutoNCMGrupo(m_dados.Conexao, Listados(), nome);
    QApplication::restoreOverrideCursor();
    if (r.NCM.isEmpty()) {
        Avisar(titulo, QString::fromUtf8("Nenhum NCM da tabela IBPT tem \"%1\" na descrição: nada foi gravado.").arg(nome));
        return;
    }
    Pesquisar();
    QString texto = QString::fromUtf8("NCM %1 (grupo \"%2\") gravado em %3 produto(s) de NCM em branco.").arg(r.NCM, nome).arg(r.Gravados);
    if (r.Servicos > 0) texto += QString::fromUtf8(" %1 serviço(s) ficaram de fora.").arg(r.Servicos);
    InformarSucesso(titulo, texto);
}

void TFrmRepasseNCM::NCMPorIA() {
    if (!::Confirmar(QString::fromUtf8("Confirmação"),
                     QString::fromUtf8("Esta rotina altera todos os NCMs em branco, buscando pela nomenclatura.Este processo leva "
                                       "vários minutos, Confirma a execução ?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList log = NCMPorSugestao(m_dados.Conexao, Listados(), NCMResolver());
    QApplication::restoreOverrideCursor();
    LogInfo(QStringLiteral("Produtos"), QStringLiteral("repasse NCM: NCM pela sugestao"), QStringLiteral("%1 produto(s) consultado(s)").arg(log.size()));
    Pesquisar();
}

void TFrmRepasseNCM::SelecionarInvalidos() {
    GravarClassificacaoPendente();
    std::unique_ptr<TConsulta> q;
    {
        TfrmStatus status;
        status.ShowStatus(QStringLiteral("Procurando os produtos de NCM fora da tabela IBPT"), 0, true);
        q = ListarNCMInvalidos(m_dados.Conexao);
        status.CloseStatus();
    }
    Mostrar(*q);
    lblTotal->setText(QStringLiteral("Total Itens Encontrados: %1").arg(m_modelo->rowCount()));
}

void TFrmRepasseNCM::GerarRelatorio() {
    QList<QStringList> linhas;
    const int ncm = m_modelo->Campos().indexOf(QStringLiteral("NCM"));
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        linhas << QStringList{m_modelo->Valor(i, 1).toString(), m_modelo->Valor(i, 2).toString(), m_modelo->Valor(i, 3).toString(),
                              m_modelo->Valor(i, ncm).toString()};
    TConsulta e(m_dados.Conexao, QStringLiteral("SELECT RAZAO FROM EMPRESA WHERE CODIGO = :E"));
    e.Param(QStringLiteral("E")) = m_dados.idEmpresa;
    e.Abrir();
    const QString html = HtmlNCMInvalido(e.Vazia() ? QString() : e.Campo(0).ComoTexto().trimmed(),
                                         Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), linhas, lblTotal->text());
    const QString caminho = GravarHtmlNCMInvalido(html);
    LogInfo(QStringLiteral("Produtos"), QStringLiteral("repasse NCM: relatorio de NCM invalido"), caminho);
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

void TFrmRepasseNCM::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F5: Pesquisar(); return;
    case Qt::Key_F8: if (paginas->currentIndex() == 0) AjustarOpcoes(); return;
    case Qt::Key_F9: if (paginas->currentIndex() == 1) AjustarPisCofins(); return;
    case Qt::Key_Escape: close(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TFrmRepasseNCM::closeEvent(QCloseEvent* e) {
    GravarClassificacaoPendente();
    QDialog::closeEvent(e);
}
