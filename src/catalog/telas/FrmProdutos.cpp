#include "catalog/telas/FrmProdutos.h"

#include "access/FrmSupervisor.h"
#include "catalog/telas/FrmBuscaWeb.h"
#include "catalog/telas/FrmCardex.h"
#include "catalog/telas/FrmMovManual.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "core/data/ItensMenu.h"
#include "catalog/CadastroProduto.h"
#include "catalog/ExportacaoEcommerce.h"
#include "catalog/FilaEtiquetas.h"
#include "catalog/telas/EtiquetasProduto.h"
#include "catalog/telas/FrmEtiquetas.h"
#include "catalog/ProdutoRepository.h"
#include "catalog/telas/FrmCadProduto.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/FormColunas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kProdutos = QStringLiteral("Produtos");
// Quiet time after the last key before the list follows what was typed.
constexpr int kEsperaDigitacaoMs = 180;

struct TColunaLista {
    const char* campo;
    const char* titulo;
    int largura;
    const char* formato = "";
};
// Stock is stored with six places; the list shows up to three, as every
// other screen that shows a balance.
constexpr const char* kQuantidade = ",0.###";
// The visible columns of the list, in order (the icon column first).
// The grid's columns in their order; the company chooses which it sees
// (F9), starting from kPadraoVisivel.
const TColunaLista kColunas[] = {
    {"EXCLUIR", "", 30},        {"ALT_SALDO", "", 30},          {"ROTINA", "", 30},
    {"TIPO_RESTAURANTE", "", 30}, {"IMPRIME_TICKET", "", 30},   {"CHATBOOT", "", 30},
    {"CODIGO", "Código", 70},   {"CODBARRA", "Cód. Barras", 120}, {"REFERENCIA", "Referência", 90},
    {"DESCRICAO", "Descrição", 320}, {"COR", "Cor", 80},        {"MEDIDAS", "Tamanho", 80},
    {"DT_CADASTRO", "Data Cad.", 90}, {"PR_VENDA", "Preço", 80}, {"QTD_ATUAL", "Estoque", 80, kQuantidade},
    {"ORDEM_TOUCH", "Touch", 60}, {"MARCA_SL", "Marca", 110},   {"GRUPO_SL", "Grupo", 110},
    {"QTD_FISCAL", "Qtd.Fiscal", 80, kQuantidade}, {"PR_CUSTO", "Custo", 80}, {"CUSTO_MEDIO", "Custo Médio", 90},
    {"PR_CUSTO_ANTERIOR", "Custo Anterior", 100}, {"MARGEM", "Margem %", 80}, {"QTD_ATACADO", "Qtd. Atacado", 90, kQuantidade},
    {"FIM_PROMOCAO", "Fim Promoção", 90}, {"DT_ULT_COMP", "Últ. Compra", 90}, {"ATIVO", "Ativo", 50},
    {"LOCALIZACAO", "Localização", 100}, {"APLICACAO", "Aplicação", 120}, {"COMPLEMENTO", "Complemento", 120},
};
const QString kGradeProdutos = QStringLiteral("PRODUTOS");

// The icon columns: glyph of the icon font, its letter when the font is
// missing, colour; the promotion column has a second look for products in
// promotion or with a wholesale quantity.
struct TIconeLista {
    const char* campo;
    ushort glifo;
    const char* letra;
    unsigned cor;
    ushort glifoAlternativo = 0;
    const char* letraAlternativa = "";
    unsigned corAlternativa = 0;
};
const TIconeLista kIcones[] = {
    {"EXCLUIR", 0xE74D, "X", 0xDC3545},
    {"ALT_SALDO", 0xE8CB, "^", 0x0D6EFD},
    {"ROTINA", 0xE8EC, "#", 0x9553DB},
    {"TIPO_RESTAURANTE", 0xE734, "-", 0xB98900, 0xE735, "*", 0x198754},
    {"IMPRIME_TICKET", 0xE81C, "H", 0x0B7CA8},
    {"CHATBOOT", 0xE774, "W", 0x495057},
};
const TIconeLista* IconeDaColuna(const QString& campo) {
    for (const TIconeLista& i : kIcones)
        if (campo == QLatin1String(i.campo)) return &i;
    return nullptr;
}
const QString kPadraoVisivel = QStringLiteral("EXCLUIR;ALT_SALDO;IMPRIME_TICKET;CODIGO;CODBARRA;REFERENCIA;DESCRICAO;"
                                              "DT_CADASTRO;PR_VENDA;QTD_ATUAL;MARCA_SL;GRUPO_SL;PR_CUSTO;ATIVO");
// Fields of the list's row that are not columns of the grid: never shown.
const QString kForaDaGrade = QStringLiteral("EMPRESA;GRUPO;FK_MARCA;ANTATU;ULTFORN");
const char* const kRotulosIcones[][2] = {{"EXCLUIR", "Excluir o produto"},
                                         {"ALT_SALDO", "Ajustar o saldo em estoque"},
                                         {"ROTINA", "Imprimir etiqueta"},
                                         {"TIPO_RESTAURANTE", "Em promoção"},
                                         {"IMPRIME_TICKET", "Histórico do produto"},
                                         {"CHATBOOT", "Consultar na web"}};

QString TituloDe(const QString& campo) {
    for (const TColunaLista& c : kColunas)
        if (campo == QLatin1String(c.campo)) return QString::fromUtf8(c.titulo);
    return campo;
}

QString Milhar(qint64 n) { return n < 0 ? QStringLiteral("-") : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

QLabel* Cartao(QWidget* pai, const char* nome, const QString& legenda, const QString& dica, QLabel*& numero) {
    auto* c = new TPainelBS(pai);
    c->setObjectName(QLatin1String(nome));
    c->SetCorFundo(clBranco);
    c->SetRaio(8);
    c->SetCorBorda(TCor(0xDEE2E6));
    c->setToolTip(dica);
    c->setFixedSize(130, 58);
    c->setCursor(Qt::PointingHandCursor);
    auto* l = new QVBoxLayout(c);
    l->setContentsMargins(12, 4, 12, 4);
    numero = new QLabel(c);
    numero->setObjectName(QLatin1String(nome) + QStringLiteral("Numero"));
    numero->setFont(FonteDoTexto(18, true));
    auto* rotulo = new QLabel(legenda, c);
    rotulo->setFont(FonteDoTexto(10, true));
    rotulo->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    l->addWidget(numero);
    l->addWidget(rotulo);
    return numero;
}
}  // namespace

TfrmProdutos::TfrmProdutos(TDados& dados, const QString& chave, QWidget* dono)
    : QWidget(dono), m_dados(dados), m_chave(chave) {
    setObjectName(QStringLiteral("frmProdutos"));
    setWindowTitle(QStringLiteral("Produtos"));
    m_filtro.Empresa = m_dados.idEmpresa;
    m_filtro.PorParte = PesquisaPorParte(m_dados, m_dados.idEmpresa);
    Montar();
    AplicarPermissoes();
    LogPasso(kProdutos, QStringLiteral("abrir tela"), QStringLiteral("chassi montado"));
    m_filtro.CampoOrdem.clear();
    Ordenar(QStringLiteral("DESCRICAO"));
}

void TfrmProdutos::Montar() {
    setFont(FonteDoTexto(12));
    resize(1180, 640);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Produtos"),
                                    QString::fromUtf8("Cadastro, preço, estoque, etiquetas e números de série.")));

    auto* filtros = new QWidget(this);
    auto* lf = new QHBoxLayout(filtros);
    lf->setContentsMargins(16, 10, 16, 6);
    const QStringList dicas = {QString::fromUtf8("Mostra só os produtos ativos"), QString::fromUtf8("Mostra só os produtos inativos"),
                               QString::fromUtf8("Mostra ativos e inativos juntos")};
    QLabel* numeros[3];
    Cartao(filtros, "pnCartaoAtivo", QStringLiteral("ATIVOS"), dicas[0], numeros[0]);
    Cartao(filtros, "pnCartaoInativo", QStringLiteral("INATIVOS"), dicas[1], numeros[1]);
    Cartao(filtros, "pnCartaoTotal", QStringLiteral("TOTAL"), dicas[2], numeros[2]);
    lblAtivos = numeros[0];
    lblInativos = numeros[1];
    lblTotal = numeros[2];
    for (int i = 0; i < 3; ++i) {
        QWidget* cartao = numeros[i]->parentWidget();
        cartao->setProperty("situacao", i);
        cartao->installEventFilter(this);
        lf->addWidget(cartao);
    }
    lf->addSpacing(16);
    edtLoc = new QLineEdit(filtros);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->setFont(FonteDoTexto(13));
    edtLoc->setMinimumWidth(320);
    edtLoc->installEventFilter(this);
    lf->addWidget(edtLoc, 1);
    m_digitacao = new QTimer(this);
    m_digitacao->setSingleShot(true);
    m_digitacao->setInterval(kEsperaDigitacaoMs);
    connect(m_digitacao, &QTimer::timeout, this, [this] {
        // While typing, a text the column cannot search yet waits for Enter.
        if (CondicaoDaBusca(m_filtro.CampoOrdem, edtLoc->text(), m_filtro.PorParte).Entendida) Pesquisar();
    });
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtLoc->cursorPosition();
        edtLoc->setText(t.toUpper());
        edtLoc->setCursorPosition(pos);
        m_digitacao->start();
    });
    auto* pesquisar = new TBotaoBS(filtros);
    pesquisar->setObjectName(QStringLiteral("btPesquisar"));
    pesquisar->SetCaption(QStringLiteral("Pesquisar"));
    pesquisar->setToolTip(QString::fromUtf8("Aplica o que está escrito na busca (ou tecle Enter)"));
    pesquisar->setFixedSize(110, 34);
    connect(pesquisar, &TBotaoBS::clicked, this, [this] { Pesquisar(); });
    auto* limpar = new TBotaoBS(filtros);
    limpar->setObjectName(QStringLiteral("btLimpar"));
    limpar->SetCaption(QStringLiteral("Limpar"));
    limpar->SetEstilo(ebSecundario);
    limpar->setToolTip(QString::fromUtf8("Apaga a busca e volta ao começo"));
    limpar->setFixedSize(90, 34);
    connect(limpar, &TBotaoBS::clicked, this, &TfrmProdutos::Limpar);
    lf->addWidget(pesquisar);
    lf->addWidget(limpar);
    caixa->addWidget(filtros);
    abasPagina = new TAbasBS(this);
    abasPagina->setObjectName(QStringLiteral("abasPagina"));
    abasPagina->SetItens({QStringLiteral("Produtos"), QStringLiteral("Seriais"), QStringLiteral("Empresas")});
    auto* faixaAbas = new QWidget(this);
    auto* lab = new QHBoxLayout(faixaAbas);
    lab->setContentsMargins(16, 0, 16, 0);
    lab->addWidget(abasPagina);
    caixa->addWidget(faixaAbas);
    connect(abasPagina, &TAbasBS::OnTrocar, this, &TfrmProdutos::TrocarPagina);

    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setSortingEnabled(false);
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    // The right button opens the column chooser, not a menu.
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this] { EscolherColunas(); });
    grade->SetTextoVazio(QStringLiteral("Nenhum produto encontrado."));
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao >= 0 && secao < m_modelo->Campos().size()) Ordenar(m_modelo->Campos()[secao]);
    });
    // The icon columns act on a single click; a double click there is not an edit.
    static const QHash<QString, void (TfrmProdutos::*)()> kAcoesDosIcones = {
        {QStringLiteral("EXCLUIR"), &TfrmProdutos::Excluir},
        {QStringLiteral("ALT_SALDO"), &TfrmProdutos::AjustarSaldo},
        {QStringLiteral("ROTINA"), &TfrmProdutos::EtiquetasDoProduto},
        {QStringLiteral("IMPRIME_TICKET"), &TfrmProdutos::HistoricoDoProduto},
        {QStringLiteral("CHATBOOT"), &TfrmProdutos::BuscarNaWeb}};
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!kAcoesDosIcones.contains(m_modelo->Campos().value(i.column()))) Alterar();
    });
    connect(grade, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        const QString campo = m_modelo->Campos().value(i.column());
        if (const auto acao = kAcoesDosIcones.value(campo)) (this->*acao)();
        if (campo == QLatin1String("ORDEM_TOUCH")) MostrarOrdemTouch(i);
    });
    // The touch order is chosen from a list over its cell and written at once.
    cbTouch = new QComboBox(grade->viewport());
    cbTouch->setObjectName(QStringLiteral("cbOrdemTouch"));
    cbTouch->addItems(OpcoesDeOrdemTouch());
    cbTouch->hide();
    connect(cbTouch, &QComboBox::activated, this, [this](int) { GravarOrdemTouchEscolhida(); });
    connect(grade, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        const TIconeLista* icone = IconeDaColuna(m_modelo->Campos().value(i.column()));
        if (!icone) return;
        bool promocao = false;
        if (QLatin1String(icone->campo) == QLatin1String("TIPO_RESTAURANTE")) {
            const QStringList campos = m_modelo->Campos();
            const Decimal atacado = TCampo(QString(), m_modelo->Valor(i.row(), campos.indexOf(QStringLiteral("QTD_ATACADO")))).ComoDecimal();
            const QDate fim = TCampo(QString(), m_modelo->Valor(i.row(), campos.indexOf(QStringLiteral("FIM_PROMOCAO")))).ComoData();
            promocao = atacado > Decimal() || (fim.isValid() && fim >= Relogio::Agora().date());
        }
        const ushort glifo = promocao ? icone->glifoAlternativo : icone->glifo;
        const char* letra = promocao ? icone->letraAlternativa : icone->letra;
        const unsigned cor = promocao ? icone->corAlternativa : icone->cor;
        p->save();
        p->setPen(QColor::fromRgb(cor));
        p->setFont(FonteDoGlifo(QString(QChar(glifo)), 12));
        p->drawText(r, Qt::AlignCenter, GlifoOuAlternativa(QString(QChar(glifo)), QLatin1String(letra)));
        p->restore();
    });
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 0, 16, 0);
    la->addWidget(grade);
    m_seriais = new TModeloConsulta(this);
    m_seriais->SetSomenteLeitura(true);
    gradeSeriais = new TGradeBS(area);
    gradeSeriais->setObjectName(QStringLiteral("gradeSeriais"));
    gradeSeriais->setSortingEnabled(false);
    gradeSeriais->SetSomenteLeitura(true);
    gradeSeriais->setModel(m_seriais);
    gradeSeriais->SetTextoVazio(QString::fromUtf8("Nenhum número de série encontrado."));
    gradeSeriais->installEventFilter(this);
    connect(gradeSeriais, &QAbstractItemView::doubleClicked, this, &TfrmProdutos::AbrirSeriesDaLinha);
    connect(gradeSeriais->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        const QString campo = m_seriais->Campos().value(secao);
        if (campo == QLatin1String("DESCRICAO") || campo == QLatin1String("NUMERO_SERIE"))
            OrdenarSeriais(campo == QLatin1String("NUMERO_SERIE"));
    });
    la->addWidget(gradeSeriais);
    m_empresas = new TModeloConsulta(this);
    m_empresas->SetSomenteLeitura(true);
    gradeEmpresas = new TGradeBS(area);
    gradeEmpresas->setObjectName(QStringLiteral("gradeEmpresas"));
    gradeEmpresas->SetSomenteLeitura(true);
    gradeEmpresas->setModel(m_empresas);
    connect(gradeEmpresas, &QAbstractItemView::doubleClicked, this, [this] { Duplicar(); });
    la->addWidget(gradeEmpresas);
    gradeSeriais->hide();
    gradeEmpresas->hide();
    caixa->addWidget(area, 1);

    auto* linha = new QWidget(this);
    auto* ll = new QHBoxLayout(linha);
    ll->setContentsMargins(16, 4, 16, 4);
    lblContagem = new QLabel(linha);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    lblOrdem = new QLabel(linha);
    lblOrdem->setObjectName(QStringLiteral("lblOrdem"));
    lblOrdem->setStyleSheet(QStringLiteral("color: #6C757D;"));
    ll->addWidget(lblContagem, 1);
    ll->addWidget(lblOrdem);
    caixa->addWidget(linha);

    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    btNovo = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Novo"), QStringLiteral("Cadastra um produto novo"),
                                [this] { Novo(); }, fnNovo);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Alterar"),
                                   QStringLiteral("Abre o cadastro do produto selecionado"), [this] { Alterar(); }, fnEditar);
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    btDuplicar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F8 · Duplicar"),
                                    QStringLiteral("Cria um produto novo a partir do selecionado"), [this] { Duplicar(); },
                                    fnProcessar);
    btDuplicar->setObjectName(QStringLiteral("btDuplicar"));
    btEtiquetas = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Etiquetas"),
                                     QString::fromUtf8("F5 · Etiquetas -- gera etiquetas dos produtos listados"),
                                     [this] { AbrirJanelaDeEtiquetas(m_dados, this); }, fnImprimir);
    btEtiquetas->setObjectName(QStringLiteral("btEtiquetas"));
    btImprimir = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F4 · Imprimir"),
                                    QStringLiteral("Imprime a lista como ela está filtrada e ordenada"), [this] { Imprimir(); },
                                    fnImprimir);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    auto* clonar = CriarBotaoDaFuncao(rodape, QStringLiteral("Clonar Geral"),
                                      QStringLiteral("Copia TODOS os produtos para outra empresa do grupo"),
                                      [this] { EscolherEmpresaEClonar(); }, fnNeutro);
    clonar->setObjectName(QStringLiteral("btClonar"));
    auto* fechar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a lista"),
                                      [this] { emit Fechar(); close(); }, fnSair);
    fechar->setObjectName(QStringLiteral("btFechar"));
    caixa->addWidget(rodape);
}

void TfrmProdutos::AplicarPermissoes() {
    try {
        Habilitacoes(m_dados, m_chave, QStringLiteral("frmProdutos"));
        m_podeIncluir = PodeNoBotao(m_dados, "INCLUIR");
        m_podeEditar = PodeNoBotao(m_dados, "EDITAR");
        m_podeExcluir = PodeNoBotao(m_dados, "EXCLUIR");
        m_podeVer = PodeNoBotao(m_dados, "VISUALIZAR");
    } catch (const std::exception& e) {
        // Without the rights read nothing is granted.
        LogAviso(kProdutos, QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
        m_podeIncluir = m_podeEditar = m_podeExcluir = m_podeVer = false;
    }
    btNovo->setVisible(m_podeIncluir);
    btAlterar->setVisible(m_podeEditar);
    btDuplicar->setEnabled(m_podeVer);
    btImprimir->setEnabled(m_podeVer);
    findChild<QWidget*>(QStringLiteral("btPesquisar"))->setEnabled(m_podeVer);
    findChild<QWidget*>(QStringLiteral("btLimpar"))->setEnabled(m_podeVer);
}

// ---------------------------------------------------------------- loading

void TfrmProdutos::Reapresentar() {
    m_filtro.Texto = edtLoc->text();
    bool limitado = false;
    m_modelo->CarregarSobDemanda(ConsultaDaLista(m_dados, m_filtro, limitado));
    const QStringList campos = m_modelo->Campos();
    for (int i = 0; i < grade->QtdColunas(); ++i) grade->Coluna(i)->SetVisivel(false);
    for (const TColunaLista& c : kColunas) {
        const int i = campos.indexOf(QLatin1String(c.campo));
        if (i < 0) continue;
        grade->Coluna(i)->SetVisivel(TGridColunas::Listado(QLatin1String(c.campo), kPadraoVisivel));
        grade->Coluna(i)->SetTitulo(QString::fromUtf8(c.titulo));
        grade->Coluna(i)->SetLargura(c.largura);
        grade->Coluna(i)->Formato = QLatin1String(c.formato);
    }
    AplicarColunas();
    AtualizarTitulos();
    const TContagemProdutos n = ContarProdutos(m_dados, m_filtro);
    lblAtivos->setText(Milhar(n.Ativos));
    lblInativos->setText(Milhar(n.Inativos));
    lblTotal->setText(Milhar(n.Total));
    lblContagem->setText(LinhaDaContagem(n.DaSituacao(m_filtro.Situacao), m_filtro.Situacao, limitado));
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, campos.indexOf(QStringLiteral("DESCRICAO"))));
}

int TfrmProdutos::Pagina() const { return abasPagina ? abasPagina->Indice() : 0; }

void TfrmProdutos::TrocarPagina() {
    const int pagina = Pagina();
    grade->setVisible(pagina == 0);
    gradeSeriais->setVisible(pagina == 1);
    gradeEmpresas->setVisible(pagina == 2);
    if (pagina == 0) Reapresentar();
    else if (pagina == 1) ReapresentarSeriais();
    else ReapresentarEmpresas();
}

void TfrmProdutos::ReapresentarSeriais() {
    m_filtroSeriais.Texto = edtLoc->text();
    m_filtroSeriais.PorParte = m_filtro.PorParte;
    m_seriais->CarregarSobDemanda(ConsultaDosSeriais(m_dados, m_filtroSeriais));
    const QStringList campos = m_seriais->Campos();
    const QString ordem = m_filtroSeriais.PorSerie ? QStringLiteral("NUMERO_SERIE") : QStringLiteral("DESCRICAO");
    static const QHash<QString, QString> kTitulos = {{"DESCRICAO", "Produto"},
                                                     {"NUMERO_SERIE", QString::fromUtf8("Número de Série")},
                                                     {"SITUACAO", QString::fromUtf8("Situação")},
                                                     {"DATA_BAIXA", "Baixado Em"},
                                                     {"DOC_SAIDA", "Documento Baixa"}};
    for (int i = 0; i < gradeSeriais->QtdColunas(); ++i) {
        const QString campo = campos.value(i);
        gradeSeriais->Coluna(i)->SetVisivel(kTitulos.contains(campo));
        gradeSeriais->Coluna(i)->SetTitulo((campo == ordem ? QStringLiteral(">>") : QString()) + kTitulos.value(campo));
    }
    lblContagem->setText(LinhaDaContagemDeSeriais(ContarSeriais(m_dados, m_filtroSeriais)));
    lblOrdem->setText(QStringLiteral("ordenado por ") + kTitulos.value(ordem) +
                      (m_filtroSeriais.Decrescente ? QStringLiteral(", decrescente") : QStringLiteral(", crescente")));
    if (m_seriais->rowCount() > 0) gradeSeriais->setCurrentIndex(m_seriais->index(0, campos.indexOf(QStringLiteral("DESCRICAO"))));
}

void TfrmProdutos::OrdenarSeriais(bool porSerie) {
    m_filtroSeriais.Decrescente = porSerie == m_filtroSeriais.PorSerie ? !m_filtroSeriais.Decrescente : false;
    m_filtroSeriais.PorSerie = porSerie;
    ReapresentarSeriais();
}

void TfrmProdutos::AbrirSeriesDaLinha() {
    const QModelIndex i = gradeSeriais->currentIndex();
    if (!i.isValid()) return;
    const int produto = m_seriais->Valor(i.row(), m_seriais->Campos().indexOf(QStringLiteral("FK_PRODUTO"))).toInt();
    if (produto <= 0) return;
    TfrmSeriesProduto::Abrir(m_dados, produto, 0, 0, this);
    ReapresentarSeriais();
}

void TfrmProdutos::ReapresentarEmpresas() {
    m_empresas->Carregar(*ConsultaDasEmpresas(m_dados));
    static const QStringList kTitulos = {QString(), QStringLiteral("CNPJ"), QStringLiteral("RAZAO"), QStringLiteral("FANTASIA")};
    for (int i = 0; i < gradeEmpresas->QtdColunas() && i < kTitulos.size(); ++i) {
        gradeEmpresas->Coluna(i)->SetVisivel(i > 0);
        gradeEmpresas->Coluna(i)->SetTitulo(kTitulos[i]);
    }
    lblContagem->setText(LinhaDaContagemDeEmpresas(m_empresas->rowCount()));
    lblOrdem->setText(QStringLiteral("escolha a empresa e clique em Clonar Geral"));
    for (int r = 0; r < m_empresas->rowCount(); ++r)
        if (m_empresas->Valor(r, 0).toInt() == m_dados.idEmpresa) gradeEmpresas->setCurrentIndex(m_empresas->index(r, 2));
}

bool TfrmProdutos::Pesquisar() {
    m_digitacao->stop();
    if (!m_podeVer) return false;
    if (Pagina() == 1) {
        ReapresentarSeriais();
        return true;
    }
    if (Pagina() == 2) return true;
    const QString texto = edtLoc->text().trimmed();
    if (!CondicaoDaBusca(m_filtro.CampoOrdem, texto, m_filtro.PorParte).Entendida) {
        const QString titulo = TituloDe(m_filtro.CampoOrdem);
        Avisar(QString::fromUtf8("Pesquisa não entendida"),
               QStringLiteral("A coluna ") + titulo + QString::fromUtf8(" procura por ") +
                   DescricaoDaBusca(TipoDaBusca(m_filtro.CampoOrdem), m_filtro.PorParte) + QStringLiteral(", e '") + texto +
                   QString::fromUtf8("' não serve.\r\n\r\nCorrija o que está escrito, ou clique no título de outra coluna "
                                     "para procurar por ela."));
        LogAviso(kProdutos, QStringLiteral("busca recusada"), m_filtro.CampoOrdem + QStringLiteral(" <- ") + texto);
        edtLoc->setFocus();
        return false;
    }
    Reapresentar();
    return true;
}

void TfrmProdutos::Limpar() {
    edtLoc->clear();
    if (Pagina() == 1) {
        m_filtroSeriais = TFiltroSeriais();
        ReapresentarSeriais();
        edtLoc->setFocus();
        return;
    }
    m_filtro.CampoOrdem.clear();
    m_filtro.Decrescente = false;
    Ordenar(QStringLiteral("DESCRICAO"));
    edtLoc->setFocus();
}

void TfrmProdutos::Ordenar(const QString& campo) {
    if (ExpressaoDaColuna(campo).isEmpty()) return;
    m_filtro.Decrescente = campo == m_filtro.CampoOrdem ? !m_filtro.Decrescente : false;
    m_filtro.CampoOrdem = campo;
    if (!CondicaoDaBusca(campo, edtLoc->text(), m_filtro.PorParte).Entendida) edtLoc->clear();
    const QString titulo = TituloDe(campo);
    const QString tipo = DescricaoDaBusca(TipoDaBusca(campo), m_filtro.PorParte);
    edtLoc->setToolTip(QStringLiteral("Localizar por ") + titulo + QStringLiteral(" (") + tipo +
                       QString::fromUtf8(") — clique no título de outra coluna para trocar"));
    edtLoc->setPlaceholderText(QStringLiteral("Buscar por ") + titulo + QStringLiteral(" e teclar Enter"));
    lblOrdem->setText(QStringLiteral("ordenado por ") + titulo +
                      (m_filtro.Decrescente ? QStringLiteral(", decrescente") : QStringLiteral(", crescente")));
    Reapresentar();
    edtLoc->setFocus();
}

void TfrmProdutos::Imprimir() {
    if (m_modelo->rowCount() == 0) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("A lista está vazia: não há o que imprimir."));
        return;
    }
    const QString ordem = m_filtro.CampoOrdem.isEmpty() ? QString::fromUtf8("Descrição") : TituloDe(m_filtro.CampoOrdem);
    const QString situacao = TituloDaSituacao(m_filtro.Situacao);
    TSomasDaLista somas;
    try {
        somas = SomasDaLista(m_dados, m_filtro);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("somas da lista impressa"), MensagemDaExcecao(e));
        somas.Produtos = m_modelo->rowCount();
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (somas.Produtos > 5000 &&
        !Confirmar(QStringLiteral("Lista longa"),
                   QStringLiteral("O filtro atual tem ") + br.toString(somas.Produtos) +
                       QString::fromUtf8(" produtos, e o documento sai com uma linha para cada um. Pode levar alguns "
                                         "segundos para abrir. Deseja continuar?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btImprimir->setEnabled(false);
    try {
        LogPasso(kProdutos, QStringLiteral("imprimir lista"),
                 situacao + QStringLiteral(" / %1 produto(s) / ordem ").arg(somas.Produtos) + ordem);
        TRelatorioHtml r(QStringLiteral("Lista de Produtos"),
                         QString::fromUtf8("Situação: ") + situacao + QString::fromUtf8("  ·  ordenado por ") + ordem);
        if (!edtLoc->text().trimmed().isEmpty())
            r.AddInfo(QStringLiteral("Pesquisa em ") + ordem + QStringLiteral(": ") + edtLoc->text().trimmed());
        r.AddInfo(QStringLiteral("Estoque a custo: R$ ") + br.toString(somas.TotalCusto, 'f', 2) +
                  QString::fromUtf8("     Estoque a preço de venda: R$ ") + br.toString(somas.TotalVenda, 'f', 2));
        r.RotuloAssinatura = QStringLiteral("Conferido por");
        r.AddColuna(QString::fromUtf8("Código"), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QString::fromUtf8("Cód. barras"), QStringLiteral("CODBARRA"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QString::fromUtf8("Referência"), QStringLiteral("REFERENCIA"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Grupo"), QStringLiteral("GRUPO_SL"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Un."), QStringLiteral("UNIDADE"), TAlinRel::raCentro, QString(), false);
        if (m_filtro.Situacao == 2)
            r.AddColuna(QString::fromUtf8("Situação"), QStringLiteral("SITUACAO"), TAlinRel::raCentro, QString(), false);
        r.AddColuna(QStringLiteral("Estoque"), QStringLiteral("QTD_ATUAL"), TAlinRel::raDireita, QStringLiteral("qtd"), true);
        r.AddColuna(QStringLiteral("Custo R$"), QStringLiteral("PR_CUSTO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
        r.AddColuna(QStringLiteral("Venda R$"), QStringLiteral("PR_VENDA"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
        auto q = ConsultaDaListaImpressa(m_dados, m_filtro);
        r.CarregarDataset(*q);
        if (r.QtdLinhas() > 0)
            r.Abrir();
        else
            Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("A consulta do relatório não trouxe nenhum produto."));
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("imprimir lista"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"),
                    QString::fromUtf8("Não foi possível gerar a lista de produtos: ") + MensagemDaExcecao(e));
    }
    QApplication::restoreOverrideCursor();
    btImprimir->setEnabled(m_podeVer);
    edtLoc->setFocus();
}

void TfrmProdutos::MostrarOrdemTouch(const QModelIndex& i) {
    m_linhaTouch = i.row();
    const QRect r = grade->visualRect(i);
    cbTouch->setGeometry(r.x() - 10, r.y() - 1, std::max(r.width() + 20, 70), r.height() + 2);
    cbTouch->setCurrentIndex(std::max(0, cbTouch->findText(m_modelo->Valor(i.row(), i.column()).toString().trimmed())));
    cbTouch->show();
    cbTouch->setFocus();
}

void TfrmProdutos::GravarOrdemTouchEscolhida() {
    const QStringList campos = m_modelo->Campos();
    const int linha = m_linhaTouch;
    cbTouch->hide();
    if (linha < 0 || linha >= m_modelo->rowCount()) return;
    const int codigo = m_modelo->Valor(linha, campos.indexOf(QStringLiteral("CODIGO"))).toInt();
    const QString ordem = cbTouch->currentText();
    try {
        GravarOrdemTouch(m_dados, codigo, ordem);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("ordem touch"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A ordem do touch não foi gravada."), {MensagemDaExcecao(e)});
        return;
    }
    // The list shows what was written without reading it again.
    m_modelo->SetSomenteLeitura(false);
    m_modelo->setData(m_modelo->index(linha, campos.indexOf(QStringLiteral("ORDEM_TOUCH"))), ordem);
    m_modelo->SetSomenteLeitura(true);
}

void TfrmProdutos::AplicarColunas() {
    TGridColunas::DefinirPadrao(kGradeProdutos, kPadraoVisivel);
    for (const auto& r : kRotulosIcones)
        TGridColunas::DefinirRotulo(kGradeProdutos, QLatin1String(r[0]), QString::fromUtf8(r[1]));
    TGridColunas::Aplicar(grade, kGradeProdutos);
    const QStringList campos = m_modelo->Campos();
    for (const QString& campo : ColunasBloqueadas().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = campos.indexOf(campo);
        if (i >= 0) grade->Coluna(i)->SetVisivel(false);
    }
}

QString TfrmProdutos::ColunasBloqueadas() const {
    return ExibeEstoqueFiscal(m_dados) ? kForaDaGrade : kForaDaGrade + QStringLiteral(";QTD_FISCAL");
}

void TfrmProdutos::EscolherColunas() {
    AbrirEscolhaDeColunas(grade, kGradeProdutos, ColunasBloqueadas());
    grade->viewport()->update();
}

void TfrmProdutos::AtualizarTitulos() {
    const QStringList campos = m_modelo->Campos();
    for (int i = 0; i < grade->QtdColunas(); ++i) {
        QString t = grade->Coluna(i)->Titulo();
        if (t.startsWith(QLatin1String(">>"))) t = t.mid(2);
        grade->Coluna(i)->SetTitulo(campos.value(i) == m_filtro.CampoOrdem ? QStringLiteral(">>") + t : t);
    }
}

void TfrmProdutos::MostrarSituacao(int situacao) {
    m_filtro.Situacao = std::clamp(situacao, 0, 2);
    Reapresentar();
}

int TfrmProdutos::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    const int col = m_modelo->Campos().indexOf(QStringLiteral("CODIGO"));
    if (!i.isValid() || col < 0 || i.row() >= m_modelo->rowCount()) return 0;
    return m_modelo->Valor(i.row(), col).toInt();
}

bool TfrmProdutos::IrParaCodigo(int codigo) {
    const int col = m_modelo->Campos().indexOf(QStringLiteral("CODIGO"));
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (m_modelo->Valor(r, col).toInt() == codigo) {
            grade->setCurrentIndex(m_modelo->index(r, m_modelo->Campos().indexOf(QStringLiteral("DESCRICAO"))));
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- actions

bool TfrmProdutos::Autorizado(const QString& motivo) {
    return m_dados.eSupervisor || TFrmSupervisor::Autorizar(motivo);
}

void TfrmProdutos::AbrirCadastro(TFrmCadProduto& cadastro) {
    const int situacao = m_filtro.Situacao;
    cadastro.exec();
    m_filtro.Situacao = situacao;
    edtLoc->clear();
    Reapresentar();
    if (cadastro.CodigoGravado() > 0) IrParaCodigo(cadastro.CodigoGravado());
    edtLoc->setFocus();
}

void TfrmProdutos::Novo() {
    if (!m_podeIncluir || !btNovo->isEnabled()) return;
    btNovo->setEnabled(false);
    try {
        TFrmCadProduto cadastro(m_dados, 0, this);
        AbrirCadastro(cadastro);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("novo produto"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btNovo->setEnabled(true);
}

void TfrmProdutos::Alterar() {
    const int codigo = CodigoAtual();
    if (!m_podeEditar || codigo <= 0 || !btAlterar->isEnabled()) return;
    if (!Autorizado(QStringLiteral("Alterar o cadastro do produto."))) return;
    btAlterar->setEnabled(false);
    try {
        TFrmCadProduto cadastro(m_dados, codigo, this);
        AbrirCadastro(cadastro);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("alterar produto"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        Reapresentar();
    }
    btAlterar->setEnabled(true);
}

void TfrmProdutos::Duplicar() {
    const int codigo = CodigoAtual();
    if (!m_podeVer || codigo <= 0) return;
    if (!Autorizado(QStringLiteral("Clonar o cadastro de um produto."))) return;
    btAlterar->setEnabled(false);
    try {
        TFrmCadProduto cadastro(m_dados, 0, this);
        cadastro.Carregar(DuplicarProduto(m_dados, codigo));
        AbrirCadastro(cadastro);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("duplicar produto"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Erro técnico ao clonar registro: ") + MensagemDaExcecao(e));
    }
    btAlterar->setEnabled(true);
}

void TfrmProdutos::Excluir() {
    const QModelIndex atual = grade->currentIndex();
    const int codigo = CodigoAtual();
    if (!m_podeExcluir || codigo <= 0) return;
    const QString descricao = m_modelo->Valor(atual.row(), m_modelo->Campos().indexOf(QStringLiteral("DESCRICAO"))).toString();
    const QString cod = QString::number(codigo);
    if (!Confirmar(QStringLiteral("Excluir produto"),
                   QStringLiteral("Excluir o produto ") + cod + QStringLiteral(" - ") + descricao +
                       QStringLiteral("?\r\nEle sai do cadastro junto com o histórico de preços e os ajustes de estoque "
                                      "dele, e não pode ser recuperado.")))
        return;
    if (!Autorizado(QStringLiteral("Excluir um produto do cadastro."))) return;
    const int linha = atual.row();
    const TDesfechoExclusao r = ExcluirProdutoDoCadastro(m_dados.Conexao, codigo, descricao);
    Reapresentar();
    if (linha > 0 && m_modelo->rowCount() > 0)
        grade->setCurrentIndex(m_modelo->index(std::min(linha, m_modelo->rowCount() - 1), atual.column()));
    if (!r.Erro.isEmpty())
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível excluir o produto %1. Nada foi apagado.").arg(cod),
                    LinhasDe(r.Erro));
    else if (!r.Aviso.isEmpty())
        Avisar(QString::fromUtf8("Atenção"), r.Aviso);
}

void TfrmProdutos::EtiquetasDoProduto() {
    const int codigo = CodigoAtual();
    QString descricao;
    Decimal saldo;
    if (codigo > 0) {
        const QModelIndex atual = grade->currentIndex();
        const QStringList campos = m_modelo->Campos();
        descricao = m_modelo->Valor(atual.row(), campos.indexOf(QStringLiteral("DESCRICAO"))).toString();
        saldo = TCampo(QString(), m_modelo->Valor(atual.row(), campos.indexOf(QStringLiteral("QTD_ATUAL")))).ComoDecimal();
    }
    IncluirEtiquetasDoProduto(m_dados, codigo, descricao, saldo);
}

void TfrmProdutos::ClonarGeral(int empresaDestino) {
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Confirma Duplicar Todos Produtos?"))) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Operação cancelada. Nenhum produto foi duplicado."));
        return;
    }
    try {
        const int n = ClonarCatalogo(m_dados, m_dados.idEmpresa, empresaDestino);
        QString nome = QString::number(empresaDestino);
        for (const TOpcao& e : OutrasEmpresas(m_dados, m_dados.idEmpresa))
            if (e.Chave.toInt() == empresaDestino) nome = e.Texto;
        Reapresentar();
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Produtos Clonados com Sucesso!\rEmpresa Atual: ") + nome,
                        {QStringLiteral("%1 produto(s) copiado(s)").arg(n)});
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("clonar produtos"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Ocorreu um erro ao tentar clonar: ") + MensagemDaExcecao(e));
    }
}

void TfrmProdutos::EscolherEmpresaEClonar() {
    // On the "Empresas" page the company chosen in its list receives the catalogue.
    if (Pagina() == 2 && gradeEmpresas->currentIndex().isValid()) {
        const int escolhida = m_empresas->Valor(gradeEmpresas->currentIndex().row(), 0).toInt();
        if (escolhida > 0 && escolhida != m_dados.idEmpresa) return ClonarGeral(escolhida);
    }
    const QList<TOpcao> empresas = OutrasEmpresas(m_dados, m_dados.idEmpresa);
    if (empresas.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione a Empresa que vai receber o(s) Produto(s)"));
        return;
    }
    QStringList botoes;
    for (const TOpcao& e : empresas) botoes << e.Texto;
    botoes << QStringLiteral("Cancelar");
    const int i = Escolher(QStringLiteral("Clonar Geral"), QStringLiteral("Selecione a Empresa que vai receber o(s) Produto(s)"),
                           botoes);
    if (i < 0 || i >= empresas.size()) return;
    ClonarGeral(empresas[i].Chave.toInt());
}

void TfrmProdutos::ExportarEcommerce() {
    const int i = Escolher(QStringLiteral("Atualizar Site (Exportar e-commerce)"), QString::fromUtf8("Opções"),
                           {QStringLiteral("Saldo"), QString::fromUtf8("Preços"), QStringLiteral("Produtos"),
                            QStringLiteral("Encerrar")});
    if (i < 0 || i > 2) return;
    try {
        const TResultadoExportacao r =
            ::ExportarEcommerce(m_dados, m_dados.idEmpresa, static_cast<TOpcaoExportacao>(i), Relogio::Agora());
        if (!r.Gerado) {
            Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Não Existem Produtos Marcados para integração Magento web"));
            return;
        }
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Exportação Encerrada !"),
               {QStringLiteral("Atualizados: %1").arg(r.Itens), r.Arquivo});
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("exportar e-commerce"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("O arquivo do e-commerce não foi gerado."), {MensagemDaExcecao(e)});
    }
}

// ---------------------------------------------------------------- keys

void TfrmProdutos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && cbTouch->isVisible()) {
        cbTouch->hide();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2: if (btNovo->isVisible() && btNovo->isEnabled()) Novo(); return;
    case Qt::Key_F3: if (btAlterar->isVisible() && btAlterar->isEnabled()) Alterar(); return;
    case Qt::Key_F8: if (btDuplicar->isEnabled()) Duplicar(); return;
    case Qt::Key_F6: edtLoc->setFocus(); return;
    case Qt::Key_F7: ExportarEcommerce(); return;
    case Qt::Key_F9: EscolherColunas(); return;
    case Qt::Key_F4: if (btImprimir->isEnabled()) Imprimir(); return;
    case Qt::Key_F5: if (btEtiquetas->isVisible() && btEtiquetas->isEnabled()) AbrirJanelaDeEtiquetas(m_dados, this); return;
    case Qt::Key_Escape: emit Fechar(); close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool TfrmProdutos::eventFilter(QObject* o, QEvent* e) {
    if (o == gradeSeriais && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            AbrirSeriesDaLinha();
            return true;
        }
    }
    if (o == edtLoc && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Pesquisar();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            const int r = grade->currentIndex().row() + (k->key() == Qt::Key_Up ? -1 : 1);
            if (r >= 0 && r < m_modelo->rowCount()) grade->setCurrentIndex(m_modelo->index(r, grade->currentIndex().column()));
            return true;
        }
        const QString t = k->text();
        if (!t.isEmpty() && !CaractereAceito(TipoDaBusca(m_filtro.CampoOrdem), t[0])) return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        const QVariant s = o->property("situacao");
        if (s.isValid()) {
            MostrarSituacao(s.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- icon columns

void TfrmProdutos::AjustarSaldo() {
    const int codigo = CodigoAtual();
    if (!m_podeEditar || codigo <= 0) return;
    if (ExibeEstoqueFiscal(m_dados)) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Não Permitido para empresas que controlam saldo Fiscal"));
        return;
    }
    if (!Autorizado(QStringLiteral("Acertar o saldo em estoque do produto."))) return;
    // The manual movement records an entry with cost, an exit, a loss or new
    // prices; the list then shows the new balance.
    TFrmMovManual movimento(m_dados, codigo, this);
    movimento.exec();
    Reapresentar();
    IrParaCodigo(codigo);
}

void TfrmProdutos::HistoricoDoProduto() {
    const QModelIndex atual = grade->currentIndex();
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    auto valor = [&](const char* campo) {
        return m_modelo->Valor(atual.row(), m_modelo->Campos().indexOf(QLatin1String(campo))).toString().trimmed();
    };
    TFrmCardex ficha(m_dados, codigo, valor("CODBARRA") + QStringLiteral(" - ") + valor("DESCRICAO"), this);
    ficha.exec();
}

void TfrmProdutos::BuscarNaWeb() {
    const QModelIndex atual = grade->currentIndex();
    if (CodigoAtual() <= 0) return;
    TFrmBuscaWeb busca(this);
    busca.edtbusca->setText(m_modelo->Valor(atual.row(), m_modelo->Campos().indexOf(QStringLiteral("DESCRICAO"))).toString());
    busca.exec();
}
