#include "services/telas/FrmCadTipoOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "services/os/TiposOS.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FonteDados.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

TGradeBS* Grade(const char* nome, TModeloConsulta* modelo, QWidget* pai, const QString& vazio) {
    auto* g = new TGradeBS(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetSomenteLeitura(true);
    g->SetBotaoIncluir(false);
    g->SetTextoVazio(vazio);
    g->setModel(modelo);
    return g;
}

// A page of the tabs: its grid and, under it, a button that adds a row.
QWidget* Pagina(TGradeBS* grade, const QString& botao, const char* nomeBotao, QObject* dono, std::function<void()> acao) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    grade->setParent(w);
    l->addWidget(grade, 1);
    auto* b = new QPushButton(botao, w);
    b->setObjectName(QLatin1String(nomeBotao));
    QObject::connect(b, &QPushButton::clicked, dono, std::move(acao));
    l->addWidget(b, 0, Qt::AlignLeft);
    return w;
}
}  // namespace

TfrmCadTipoOS::TfrmCadTipoOS(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadTipoOS"));
    setWindowTitle(QStringLiteral("Tipos de O.S."));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1100, 720);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Tipos de O.S."),
                                    QString::fromUtf8("Campos extras, status, transições e faturamento de cada tipo de ordem de "
                                                      "serviço.")));
    auto* area = new QWidget(this);
    auto* linha = new QHBoxLayout(area);
    linha->setContentsMargins(16, 8, 16, 8);
    m_tipos = new TModeloConsulta(this);
    dgTipos = Grade("dgTipos", m_tipos, area, QStringLiteral("Nenhum tipo"));
    dgTipos->setFixedWidth(300);
    linha->addWidget(dgTipos);
    auto* direita = new QVBoxLayout;
    auto* g = new QGridLayout;
    edtDescricao = new QLineEdit(area);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(60);
    edtValidadeOrc = new QLineEdit(area);
    edtValidadeOrc->setObjectName(QStringLiteral("edtValidadeOrc"));
    edtValidadeOrc->setMaxLength(4);
    edtValidadeOrc->setToolTip(QString::fromUtf8("Prazo de validade impresso no orçamento, contado da emissão"));
    auto marca = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* c = new QCheckBox(texto, area);
        c->setObjectName(QLatin1String(nome));
        c->setToolTip(dica);
        return c;
    };
    chkAtivo = marca("chkAtivo", QStringLiteral("Tipo ativo"),
                     QString::fromUtf8("Tipo inativo não aparece para novas OS e não pode ser o padrão da empresa"));
    chkEstoque = marca("chkEstoque", QString::fromUtf8("Movimenta estoque na conclusão"),
                       QString::fromUtf8("Peças/materiais da OS baixam estoque conforme o efeito configurado na aba Transições"));
    chkNFe = marca("chkNFe", QString::fromUtf8("Fatura NF-e (peças/materiais)"),
                   QString::fromUtf8("O faturamento (F8) oferece a NF-e das peças e materiais. Desmarque se a empresa fatura só o "
                                     "serviço"));
    chkNFSe = marca("chkNFSe", QString::fromUtf8("Fatura NFS-e (serviços)"),
                    QString::fromUtf8("O faturamento (F8) oferece a NFS-e dos serviços na prefeitura"));
    chkOrcamento = marca("chkOrcamento", QString::fromUtf8("OS deste tipo nasce como ORÇAMENTO"), {});
    lblPadrao = new QLabel(QString::fromUtf8("PADRÃO DA EMPRESA"), area);
    lblPadrao->setObjectName(QStringLiteral("lblPadrao"));
    lblPadrao->setStyleSheet(QStringLiteral("color: #198754; font-weight: bold;"));
    auto* btnPadrao = new QPushButton(QString::fromUtf8("Definir como padrão da empresa"), area);
    btnPadrao->setObjectName(QStringLiteral("btnPadrao"));
    connect(btnPadrao, &QPushButton::clicked, this, [this] { DefinirPadrao(); });
    g->addWidget(new QLabel(QString::fromUtf8("Descrição do Tipo"), area), 0, 0);
    g->addWidget(edtDescricao, 1, 0, 1, 2);
    g->addWidget(new QLabel(QString::fromUtf8("Validade do orç. (dias):"), area), 0, 2);
    g->addWidget(edtValidadeOrc, 1, 2);
    g->addWidget(chkAtivo, 2, 0);
    g->addWidget(chkEstoque, 2, 1);
    g->addWidget(chkOrcamento, 2, 2);
    g->addWidget(chkNFe, 3, 0);
    g->addWidget(chkNFSe, 3, 1);
    auto* natureza = new QGroupBox(QString::fromUtf8("Objeto do serviço"), area);
    natureza->setObjectName(QStringLiteral("gbNatureza"));
    natureza->setToolTip(QString::fromUtf8("O que a OS atende. \"Nenhum\" esconde a seção do objeto. KM, Ano e Placa aparecem só em "
                                           "Veículo; Imóvel usa só a descrição"));
    auto* opcoes = new QHBoxLayout(natureza);
    rgNatureza = new QButtonGroup(natureza);
    rgNatureza->setObjectName(QStringLiteral("rgNatureza"));
    const QStringList textos = {QStringLiteral("Nenhum"), QStringLiteral("Equipam."), QString::fromUtf8("Veículo"), QString::fromUtf8("Imóvel")};
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos[i], natureza);
        rgNatureza->addButton(r, i);
        opcoes->addWidget(r);
    }
    g->addWidget(natureza, 4, 0, 1, 3);
    auto rotulo = [&](const char* nome, const QString& titulo, const QString& secao, int coluna) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(40);
        e->setToolTip(QString::fromUtf8("Título da seção \"%1\" na tela da OS; vazio usa o padrão").arg(secao));
        g->addWidget(new QLabel(titulo, area), 5, coluna);
        g->addWidget(e, 6, coluna);
        return e;
    };
    edtRotuloProblema = rotulo("edtRotuloProblema", QString::fromUtf8("Rótulo Problema"), QStringLiteral("PROBLEMA / DEFEITO"), 0);
    edtRotuloLaudo = rotulo("edtRotuloLaudo", QString::fromUtf8("Rótulo Laudo"), QString::fromUtf8("LAUDO TÉCNICO"), 1);
    edtRotuloObjeto = rotulo("edtRotuloObjeto", QString::fromUtf8("Rótulo Objeto"), QString::fromUtf8("OBJETO DO SERVIÇO"), 2);
    edtCindOp = new TCampoLista(area);
    edtCindOp->setObjectName(QStringLiteral("edtCindOp"));
    edtCindOp->setFixedSize(430, 34);
    edtCindOp->SetMaxLinhas(14);
    auto* ajudaCIndOp = new QLabel(QString::fromUtf8("Na NFS-e da reforma (IBS/CBS), o cIndOp diz onde e como o serviço foi prestado: na "
                                                     "bancada da loja, no endereço do cliente... No automático vale o do NBS de cada "
                                                     "serviço (ou o da configuração da NFS-e). Escolha um só quando todo serviço deste "
                                                     "tipo for prestado do mesmo jeito."),
                                   area);
    ajudaCIndOp->setObjectName(QStringLiteral("lblAjudaCindOp"));
    ajudaCIndOp->setWordWrap(true);
    ajudaCIndOp->setStyleSheet(QStringLiteral("color: #5d6d7e;"));
    g->addWidget(new QLabel(QStringLiteral("cIndOp (reforma):"), area), 7, 0);
    g->addWidget(edtCindOp, 8, 0, 1, 2, Qt::AlignLeft);
    g->addWidget(ajudaCIndOp, 7, 2, 2, 1);
    g->addWidget(lblPadrao, 9, 0);
    g->addWidget(btnPadrao, 9, 1);
    direita->addLayout(g);
    m_campos = new TModeloConsulta(this);
    m_status = new TModeloConsulta(this);
    m_trans = new TModeloConsulta(this);
    dgCampos = Grade("dgCampos", m_campos, nullptr, QStringLiteral("Nenhum campo extra"));
    dgStatus = Grade("dgStatus", m_status, nullptr, QStringLiteral("Nenhum status"));
    dgTrans = Grade("dgTrans", m_trans, nullptr, QString::fromUtf8("Nenhuma transição"));
    abas = new QTabWidget(area);
    abas->setObjectName(QStringLiteral("abas"));
    abas->tabBar()->setObjectName(QStringLiteral("barraAbasTipos"));
    // A click on a tab keeps the keyboard there: the arrows move between the pages.
    abas->tabBar()->setFocusPolicy(Qt::StrongFocus);
    abas->addTab(Pagina(dgCampos, QStringLiteral("+ Campo extra"), "btnNovoCampo", this, [this] { NovoCampo(); }),
                 QStringLiteral("Campos extras"));
    abas->addTab(Pagina(dgStatus, QStringLiteral("+ Status"), "btnNovoStatus", this, [this] { NovoStatus(); }),
                 QStringLiteral("Status"));
    abas->addTab(Pagina(dgTrans, QString::fromUtf8("+ Transição"), "btnNovaTransicao", this, [this] { NovaTransicao(); }),
                 QString::fromUtf8("Transições"));
    abas->addTab(MontarChecklist(), QStringLiteral("Checklist"));
    direita->addWidget(abas, 1);
    linha->addLayout(direita, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Novo Tipo"), QStringLiteral("Um tipo novo"), [this] { Novo(); }, fnNovo);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Gravar"), QStringLiteral("Grava o tipo"), [this] {
        if (Gravar()) InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Configurações gravadas com sucesso!"));
    }, fnGravar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QString::fromUtf8("Relê os tipos"), [this] { Listar(m_tipo); },
                       fnAtualizar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Excluir Tipo"), QStringLiteral("Exclui o tipo com seus status e campos"),
                       [this] { Excluir(); }, fnExcluir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    connect(dgTipos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_carregando) Mostrar(CodigoDaLinha(dgTipos, m_tipos));
    });
    InstalarFocoSublinhado(this);
    Listar(0);
}

int TfrmCadTipoOS::CodigoDaLinha(TGradeBS* g, TModeloConsulta* m) const {
    const QModelIndex i = g->currentIndex();
    const int c = int(m->Campos().indexOf(QStringLiteral("CODIGO")));
    return i.isValid() && c >= 0 ? m->Valor(i.row(), c).toInt() : 0;
}

void TfrmCadTipoOS::Listar(int manter) {
    m_carregando = true;
    auto q = ListarTiposOS(m_dados);
    m_tipos->Carregar(*q);
    int linha = 0;
    for (int r = 0; r < m_tipos->rowCount(); ++r)
        if (m_tipos->Valor(r, 0).toInt() == manter) linha = r;
    if (m_tipos->rowCount() > 0) dgTipos->setCurrentIndex(m_tipos->index(linha, 0));
    m_carregando = false;
    Mostrar(CodigoDaLinha(dgTipos, m_tipos));
}

void TfrmCadTipoOS::Mostrar(int tipo) {
    const TTipoOS t = tipo > 0 ? LerTipoOS(m_dados, tipo) : TTipoOS{};
    m_tipo = t.Codigo;
    edtDescricao->setText(t.Descricao);
    edtValidadeOrc->setText(QString::number(t.ValidadeOrcamento));
    chkAtivo->setChecked(t.Ativo);
    chkEstoque->setChecked(t.MovimentaEstoque);
    chkNFe->setChecked(t.FaturaNFe);
    chkNFSe->setChecked(t.FaturaNFSe);
    chkOrcamento->setChecked(t.IniciaOrcamento);
    const int natureza = int(NaturezasDoTipoOS().indexOf(t.Natureza));
    if (auto* b = rgNatureza->button(natureza < 0 ? 1 : natureza)) b->setChecked(true);
    edtRotuloProblema->setText(t.RotuloProblema);
    edtRotuloLaudo->setText(t.RotuloLaudo);
    edtRotuloObjeto->setText(t.RotuloObjeto);
    MostrarCIndOp(t.CIndOp);
    lblPadrao->setVisible(m_tipo > 0 && m_tipo == TipoPadraoDaEmpresaOS(m_dados));
    Detalhes();
}

void TfrmCadTipoOS::Detalhes() {
    auto campos = ListarCamposTipoOS(m_dados, m_tipo);
    m_campos->Carregar(*campos);
    auto status = ListarStatusTipoOS(m_dados, m_tipo);
    m_status->Carregar(*status);
    auto trans = ListarTransicoesTipoOS(m_dados, m_tipo);
    m_trans->Carregar(*trans);
    AjustarColunasElasticas(dgStatus, QStringLiteral("DESCRICAO=3;SITUACAO_ESPELHO=2"));
    AjustarColunasElasticas(dgTrans, QStringLiteral("DESC_DE=1;DESC_PARA=1"));
    AjustarColunasElasticas(dgCampos, QStringLiteral("NOME=2;ROTULO=2;LISTA_VALORES=3"));
    ListarChecklists(0);
}

void TfrmCadTipoOS::MostrarCIndOp(const QString& codigo) {
    m_codigosCIndOp.clear();
    QStringList textos;
    for (const TOpcaoCIndOp& o : OpcoesCIndOpDoTipo()) {
        m_codigosCIndOp << o.Codigo;
        textos << o.Texto;
    }
    // A code the list no longer has stays as the type holds it.
    if (!m_codigosCIndOp.contains(codigo)) {
        m_codigosCIndOp << codigo;
        textos << codigo + QStringLiteral(" - (fora da tabela)");
    }
    edtCindOp->SetItens(textos);
    edtCindOp->SetItemIndex(int(m_codigosCIndOp.indexOf(codigo)));
}

void TfrmCadTipoOS::Novo() {
    if (m_tipo > 0 && !Gravar()) return;
    Mostrar(0);
    edtDescricao->setFocus();
}

bool TfrmCadTipoOS::Gravar() {
    TTipoOS t = m_tipo > 0 ? LerTipoOS(m_dados, m_tipo) : TTipoOS{};
    t.Descricao = edtDescricao->text();
    bool ok = false;
    t.ValidadeOrcamento = edtValidadeOrc->text().trimmed().toInt(&ok);
    if (!ok) t.ValidadeOrcamento = -1;
    t.Ativo = chkAtivo->isChecked();
    t.MovimentaEstoque = chkEstoque->isChecked();
    t.FaturaNFe = chkNFe->isChecked();
    t.FaturaNFSe = chkNFSe->isChecked();
    t.IniciaOrcamento = chkOrcamento->isChecked();
    t.Natureza = NaturezasDoTipoOS().value(rgNatureza->checkedId(), t.Natureza);
    t.RotuloProblema = edtRotuloProblema->text();
    t.RotuloLaudo = edtRotuloLaudo->text();
    t.RotuloObjeto = edtRotuloObjeto->text();
    t.CIndOp = m_codigosCIndOp.value(edtCindOp->ItemIndex());
    const QString erro = GravarTipoOS(m_dados, t);
    if (!erro.isEmpty()) {
        Avisar(kAtencao, erro);
        return false;
    }
    Listar(t.Codigo);
    return true;
}

void TfrmCadTipoOS::Excluir() {
    if (m_tipo <= 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QStringLiteral("Excluir o Tipo de OS \"") + edtDescricao->text() +
                       QString::fromUtf8("\"?\r\nOs status, transições, campos extras e checklists do tipo serão apagados juntos.")))
        return;
    const QString erro = ExcluirTipoOS(m_dados, m_tipo);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    Listar(0);
}

void TfrmCadTipoOS::DefinirPadrao() {
    if (m_tipo <= 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Definir \"") + edtDescricao->text() +
                                                         QString::fromUtf8("\" como o Tipo de OS padrão da empresa?\r\nToda OS nova "
                                                                           "nascerá com este tipo.")))
        return;
    const QString erro = DefinirTipoPadraoOS(m_dados, m_tipo);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    Mostrar(m_tipo);
}

void TfrmCadTipoOS::NovoCampo() {
    if (m_tipo <= 0) return;
    TCampoTipoOS c;
    c.Tipo = m_tipo;
    if (!PedirTexto(QStringLiteral("Campo extra"), QStringLiteral("Nome (identificador)"), QStringLiteral("Nome do campo:"), c.Nome, 60))
        return;
    PedirTexto(QStringLiteral("Campo extra"), QString::fromUtf8("Rótulo na tela"), QString::fromUtf8("Rótulo (vazio = o nome):"),
               c.Rotulo, 60);
    c.Obrigatorio = Confirmar(QStringLiteral("Campo extra"), QString::fromUtf8("O campo é obrigatório para concluir a OS?"));
    const QString erro = GravarCampoTipoOS(m_dados, c);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    Detalhes();
}

void TfrmCadTipoOS::NovoStatus() {
    if (m_tipo <= 0) return;
    TStatusTipoOS s;
    s.Tipo = m_tipo;
    if (!PedirTexto(QStringLiteral("Status"), QString::fromUtf8("Descrição do status"), QString::fromUtf8("Descrição:"), s.Descricao, 40))
        return;
    QString letra;
    if (!PedirTexto(QStringLiteral("Status"), QStringLiteral("Funciona como"),
                    QString::fromUtf8("O=Orçamento, A=Em aberto, F=Concluída, C=Cancelada, I=Faturada:"), letra, 1))
        return;
    s.Espelho = letra;
    const QString erro = GravarStatusTipoOS(m_dados, s);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    Detalhes();
}

void TfrmCadTipoOS::NovaTransicao() {
    if (m_tipo <= 0) return;
    QString de, para, efeito;
    if (!PedirTexto(QString::fromUtf8("Transição"), QStringLiteral("DE (cód)"), QString::fromUtf8("Código do status de origem:"), de, 9,
                    {}, true) ||
        !PedirTexto(QString::fromUtf8("Transição"), QStringLiteral("PARA (cód)"), QString::fromUtf8("Código do status de destino:"),
                    para, 9, {}, true))
        return;
    PedirTexto(QString::fromUtf8("Transição"), QStringLiteral("Efeito no estoque"),
               QString::fromUtf8("Não movimenta, Baixa estoque ou Estorna (devolve):"), efeito, 20);
    QString erro;
    TTransicaoTipoOS t;
    t.Tipo = m_tipo;
    t.De = de.toInt();
    t.Para = para.toInt();
    t.EfeitoEstoque = LetraDigitadaOS(efeito.isEmpty() ? QStringLiteral("N") : efeito, {"N", "B", "E"},
                                      {QString::fromUtf8("Não movimenta"), QStringLiteral("Baixa estoque"),
                                       QStringLiteral("Estorna (devolve)")},
                                      QStringLiteral("Efeito no estoque"), erro);
    if (erro.isEmpty()) erro = GravarTransicaoTipoOS(m_dados, t);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    Detalhes();
}

namespace {
QString TextoSimNao(bool v) { return v ? QStringLiteral("Sim") : QString::fromUtf8("Não"); }

// A row of an in-place grid: its cells' texts, the code kept in the first.
QList<QStandardItem*> LinhaDeGrade(int codigo, const QStringList& textos) {
    QList<QStandardItem*> r;
    for (const QString& t : textos) r << new QStandardItem(t);
    r.first()->setData(codigo, Qt::UserRole);
    return r;
}

QStandardItemModel* ModeloEditavel(QObject* dono, const QStringList& titulos) {
    auto* m = new QStandardItemModel(0, int(titulos.size()), dono);
    m->setHorizontalHeaderLabels(titulos);
    m->setHeaderData(0, Qt::Horizontal, QStringLiteral("DESCRICAO"), RoleNomeDoCampo);
    return m;
}

// A grid edited in place, under its buttons.
TGradeBS* GradeEditavel(const char* nome, QStandardItemModel* m, const QString& vazio, QWidget* pai) {
    auto* g = new TGradeBS(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetBotaoIncluir(false);
    g->SetTextoVazio(vazio);
    g->setModel(m);
    // The first column is found by its field for the stretching, shown by its title.
    g->Coluna(0)->SetTitulo(m->headerData(0, Qt::Horizontal).toString());
    return g;
}

int CodigoNaLinha(const QStandardItemModel* m, int linha) {
    const QStandardItem* i = m->item(linha, 0);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

int LinhaDoCodigo(const QStandardItemModel* m, int codigo) {
    for (int r = 0; r < m->rowCount(); ++r)
        if (CodigoNaLinha(m, r) == codigo) return r;
    return m->rowCount() > 0 ? 0 : -1;
}
}  // namespace

QWidget* TfrmCadTipoOS::MontarChecklist() {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    m_chkTpl = ModeloEditavel(this, {QStringLiteral("Checklist do tipo"), QStringLiteral("Ativo")});
    m_chkItens = ModeloEditavel(this, {QStringLiteral("Item do checklist"), QStringLiteral("Ordem"), QStringLiteral("Ativo")});
    auto lado = [&](TGradeBS*& grade, QStandardItemModel* m, const char* nome, const QString& vazio,
                    std::initializer_list<std::tuple<QString, const char*, std::function<void()>>> botoes) {
        auto* c = new QVBoxLayout;
        grade = GradeEditavel(nome, m, vazio, w);
        c->addWidget(grade, 1);
        auto* b = new QHBoxLayout;
        for (const auto& [texto, nomeBotao, acao] : botoes) {
            auto* p = new QPushButton(texto, w);
            p->setObjectName(QLatin1String(nomeBotao));
            connect(p, &QPushButton::clicked, this, acao);
            b->addWidget(p);
        }
        b->addStretch();
        c->addLayout(b);
        return c;
    };
    l->addLayout(lado(dgChkTpl, m_chkTpl, "dgChkTpl", QStringLiteral("Nenhum checklist"),
                      {{QStringLiteral("+ Checklist"), "btnNovoChk", [this] { NovoChecklist(); }},
                       {QStringLiteral("Excluir checklist"), "btnExcluirChk", [this] { ExcluirChecklist(); }}}),
                 2);
    l->addLayout(lado(dgChkItens, m_chkItens, "dgChkItens", QStringLiteral("Nenhum item neste checklist"),
                      {{QStringLiteral("+ Item"), "btnNovoChkItem", [this] { NovoItemChecklist(); }},
                       {QStringLiteral("Excluir item"), "btnExcluirChkItem", [this] { ExcluirItemChecklist(); }}}),
                 3);
    connect(dgChkTpl->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_enchendoChk) ListarItens(0);
    });
    connect(m_chkTpl, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (!m_enchendoChk) GravarLinhaChecklist(i->row());
    });
    connect(m_chkItens, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (!m_enchendoChk) GravarLinhaItem(i->row());
    });
    return w;
}

int TfrmCadTipoOS::ChecklistAtual() const {
    const QModelIndex i = dgChkTpl->currentIndex();
    return i.isValid() ? CodigoNaLinha(m_chkTpl, i.row()) : 0;
}

void TfrmCadTipoOS::ListarChecklists(int manter) {
    m_enchendoChk = true;
    m_chkTpl->setRowCount(0);
    if (m_tipo > 0) {
        auto q = ListarChecklistsTipoOS(m_dados, m_tipo);
        for (; !q->Eof(); q->Proximo())
            m_chkTpl->appendRow(LinhaDeGrade(q->Campo("CODIGO").ComoInteiro(),
                                             {q->Campo("DESCRICAO").ComoTexto().trimmed(),
                                              TextoSimNao(q->Campo("ATIVO").ComoTexto().trimmed() != QLatin1String("N"))}));
    }
    const int linha = LinhaDoCodigo(m_chkTpl, manter);
    if (linha >= 0) dgChkTpl->setCurrentIndex(m_chkTpl->index(linha, 0));
    m_enchendoChk = false;
    AjustarColunasElasticas(dgChkTpl, QStringLiteral("DESCRICAO=1"));
    ListarItens(0);
}

void TfrmCadTipoOS::ListarItens(int manter) {
    m_enchendoChk = true;
    m_chkItens->setRowCount(0);
    if (const int chk = ChecklistAtual(); chk > 0) {
        auto q = ListarItensChecklistTipoOS(m_dados, chk);
        for (; !q->Eof(); q->Proximo())
            m_chkItens->appendRow(LinhaDeGrade(q->Campo("CODIGO").ComoInteiro(),
                                               {q->Campo("DESCRICAO").ComoTexto().trimmed(), q->Campo("ORDEM").ComoTexto().trimmed(),
                                                TextoSimNao(q->Campo("ATIVO").ComoTexto().trimmed() != QLatin1String("N"))}));
    }
    const int linha = LinhaDoCodigo(m_chkItens, manter);
    if (linha >= 0) dgChkItens->setCurrentIndex(m_chkItens->index(linha, 0));
    m_enchendoChk = false;
    AjustarColunasElasticas(dgChkItens, QStringLiteral("DESCRICAO=1"));
}

void TfrmCadTipoOS::GravarLinhaChecklist(int linha) {
    TChecklistTipoOS c;
    c.Codigo = CodigoNaLinha(m_chkTpl, linha);
    c.Tipo = m_tipo;
    c.Descricao = m_chkTpl->item(linha, 0)->text();
    QString erro;
    c.Ativo = SimNaoDigitadoOS(m_chkTpl->item(linha, 1)->text(), erro) != QLatin1String("N");
    if (erro.isEmpty()) erro = GravarChecklistTipoOS(m_dados, c);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    // The grid shows what is stored; rebuilt once the cell's edit is over.
    QTimer::singleShot(0, this, [this, c] { ListarChecklists(c.Codigo); });
}

void TfrmCadTipoOS::GravarLinhaItem(int linha) {
    TItemChecklistTipoOS i;
    i.Codigo = CodigoNaLinha(m_chkItens, linha);
    i.Checklist = ChecklistAtual();
    i.Descricao = m_chkItens->item(linha, 0)->text();
    QString erro;
    const QString ordem = m_chkItens->item(linha, 1)->text().trimmed();
    bool ok = true;
    i.Ordem = ordem.isEmpty() ? 0 : ordem.toInt(&ok);
    if (!ok) erro = QStringLiteral("A ordem do item vai de 0 a 99999.");
    if (erro.isEmpty()) i.Ativo = SimNaoDigitadoOS(m_chkItens->item(linha, 2)->text(), erro) != QLatin1String("N");
    if (erro.isEmpty()) erro = GravarItemChecklistTipoOS(m_dados, i);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    QTimer::singleShot(0, this, [this, i] { ListarItens(i.Codigo); });
}

void TfrmCadTipoOS::NovoChecklist() {
    if (m_tipo <= 0) return;
    TChecklistTipoOS c;
    c.Tipo = m_tipo;
    if (!PedirTexto(QStringLiteral("Checklist"), QStringLiteral("Checklist do tipo"), QString::fromUtf8("Descrição:"), c.Descricao, 80))
        return;
    const QString erro = GravarChecklistTipoOS(m_dados, c);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    ListarChecklists(c.Codigo);
}

void TfrmCadTipoOS::ExcluirChecklist() {
    const int chk = ChecklistAtual();
    if (chk <= 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Excluir o checklist \"") +
                                                         m_chkTpl->item(dgChkTpl->currentIndex().row(), 0)->text() +
                                                         QStringLiteral("\" com os seus itens?")))
        return;
    const QString erro = ExcluirChecklistTipoOS(m_dados, chk);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    ListarChecklists(erro.isEmpty() ? 0 : chk);
}

void TfrmCadTipoOS::NovoItemChecklist() {
    TItemChecklistTipoOS i;
    i.Checklist = ChecklistAtual();
    if (i.Checklist <= 0) {
        Avisar(kAtencao, QStringLiteral("Cadastre/selecione um checklist primeiro!"));
        return;
    }
    if (!PedirTexto(QStringLiteral("Checklist"), QStringLiteral("Item do checklist"), QString::fromUtf8("Descrição:"), i.Descricao, 120))
        return;
    // After the last one, so a new question goes to the end of the list.
    i.Ordem = 1;
    for (int r = 0; r < m_chkItens->rowCount(); ++r) i.Ordem = std::max(i.Ordem, m_chkItens->item(r, 1)->text().toInt() + 1);
    const QString erro = GravarItemChecklistTipoOS(m_dados, i);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    ListarItens(i.Codigo);
}

void TfrmCadTipoOS::ExcluirItemChecklist() {
    const QModelIndex atual = dgChkItens->currentIndex();
    const int item = atual.isValid() ? CodigoNaLinha(m_chkItens, atual.row()) : 0;
    if (item <= 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QStringLiteral("Excluir o item \"") + m_chkItens->item(atual.row(), 0)->text() + QStringLiteral("\"?")))
        return;
    const QString erro = ExcluirItemChecklistTipoOS(m_dados, item);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    ListarItens(erro.isEmpty() ? 0 : item);
}

void TfrmCadTipoOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F4:
        if (Gravar()) InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Configurações gravadas com sucesso!"));
        return;
    case Qt::Key_F5: Listar(m_tipo); return;
    default: QDialog::keyPressEvent(e);
    }
}
