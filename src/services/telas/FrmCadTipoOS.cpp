#include "services/telas/FrmCadTipoOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/AlteracoesNaoGravadas.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "services/os/TiposOS.h"
#include "services/telas/GradeEditavel.h"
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
#include <QResizeEvent>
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

const TColunasEditaveis& ColunasCampos() {
    static const TColunasEditaveis c{{"NOME", QStringLiteral("Nome (identificador)")},
                                     {"ROTULO", QString::fromUtf8("Rótulo na tela")},
                                     {"TIPO_DADO", QStringLiteral("Tipo do campo"), false, LetrasTipoDadoOS()},
                                     {"OBRIGATORIO", QString::fromUtf8("Obrigatório"), false, LetrasSimNaoOS()},
                                     {"ORDEM", QStringLiteral("Ordem")},
                                     {"LISTA_VALORES", QStringLiteral("Lista de valores (separar por ;)")},
                                     {"ATIVO", QStringLiteral("Ativo"), false, LetrasSimNaoOS()}};
    return c;
}

const TColunasEditaveis& ColunasStatus() {
    static const TColunasEditaveis c{{"CODIGO", QString::fromUtf8("Cód."), true},
                                     {"DESCRICAO", QString::fromUtf8("Descrição")},
                                     {"ORDEM", QStringLiteral("Ordem")},
                                     {"SITUACAO_ESPELHO", QStringLiteral("Funciona como"), false, LetrasEspelhoOS()},
                                     {"DE_SISTEMA", QStringLiteral("Sistema"), true, LetrasSimNaoOS()},
                                     {"ATIVO", QStringLiteral("Ativo"), false, LetrasSimNaoOS()}};
    return c;
}

const TColunasEditaveis& ColunasTransicoes() {
    static const TColunasEditaveis c{{"CODIGO", QString::fromUtf8("Cód."), true},
                                     {"FK_STATUS_DE", QString::fromUtf8("DE (cód)")},
                                     {"DESC_DE", QStringLiteral("Status DE"), true},
                                     {"FK_STATUS_PARA", QString::fromUtf8("PARA (cód)")},
                                     {"DESC_PARA", QStringLiteral("Status PARA"), true},
                                     {"EXIGE_SUPERVISOR", QStringLiteral("Exige supervisor?"), false, LetrasSimNaoOS()},
                                     {"CAMPO_OBRIGATORIO", QString::fromUtf8("Campo obrigatório")},
                                     {"EFEITO_ESTOQUE", QStringLiteral("Efeito no estoque"), false, LetrasEfeitoEstoqueOS()}};
    return c;
}

const TColunasEditaveis& ColunasChecklists() {
    static const TColunasEditaveis c{{"DESCRICAO", QStringLiteral("Checklist do tipo")},
                                     {"ATIVO", QStringLiteral("Ativo"), false, LetrasSimNaoOS()}};
    return c;
}

const TColunasEditaveis& ColunasItens() {
    static const TColunasEditaveis c{{"DESCRICAO", QStringLiteral("Item do checklist")},
                                     {"ORDEM", QStringLiteral("Ordem")},
                                     {"ATIVO", QStringLiteral("Ativo"), false, LetrasSimNaoOS()}};
    return c;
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
    m_tipos->SetSomenteLeitura(true);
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
    m_campos = ModeloEditavel(this, ColunasCampos());
    m_status = ModeloEditavel(this, ColunasStatus());
    m_trans = ModeloEditavel(this, ColunasTransicoes());
    dgCampos = GradeEditavel("dgCampos", m_campos, ColunasCampos(), QStringLiteral("Nenhum campo extra"), nullptr);
    dgStatus = GradeEditavel("dgStatus", m_status, ColunasStatus(), QStringLiteral("Nenhum status"), nullptr);
    dgTrans = GradeEditavel("dgTrans", m_trans, ColunasTransicoes(), QString::fromUtf8("Nenhuma transição"), nullptr);
    for (auto [m, gravar] : {std::pair{m_campos, &TfrmCadTipoOS::GravarLinhaCampo}, std::pair{m_status, &TfrmCadTipoOS::GravarLinhaStatus},
                             std::pair{m_trans, &TfrmCadTipoOS::GravarLinhaTransicao}})
        connect(m, &QStandardItemModel::itemChanged, this, [this, gravar](QStandardItem* i) {
            if (!m_enchendo) (this->*gravar)(i->row());
        });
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
    // A page shown again has the size of the window it last saw: its grid is
    // fitted once it gets the current one.
    connect(abas, &QTabWidget::currentChanged, this, [this] { QTimer::singleShot(0, this, [this] { EsticarColunas(); }); });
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
    const QStringList titulos = {QString::fromUtf8("Cód."), QString::fromUtf8("Descrição"), QStringLiteral("Ativo")};
    for (int c = 0; c < titulos.size(); ++c) dgTipos->Coluna(c)->SetTitulo(titulos[c]);
    if (TColunaBS* ativo = dgTipos->ColunaDoCampo(QStringLiteral("ATIVO"))) {
        ativo->KeyList = LetrasSimNaoOS().Letras;
        ativo->PickList = LetrasSimNaoOS().Textos;
    }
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
    m_lido = DoPainel();
    Detalhes();
}

void TfrmCadTipoOS::Detalhes() {
    ListarCampos(0);
    ListarStatus(0);
    ListarTransicoes(0);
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

TTipoOS TfrmCadTipoOS::DoPainel() const {
    TTipoOS t;
    t.Codigo = m_tipo;
    t.Descricao = edtDescricao->text();
    bool ok = false;
    t.ValidadeOrcamento = edtValidadeOrc->text().trimmed().toInt(&ok);
    if (!ok) t.ValidadeOrcamento = -1;
    t.Ativo = chkAtivo->isChecked();
    t.MovimentaEstoque = chkEstoque->isChecked();
    t.FaturaNFe = chkNFe->isChecked();
    t.FaturaNFSe = chkNFSe->isChecked();
    t.IniciaOrcamento = chkOrcamento->isChecked();
    t.Natureza = NaturezasDoTipoOS().value(rgNatureza->checkedId(), QStringLiteral("E"));
    t.RotuloProblema = edtRotuloProblema->text();
    t.RotuloLaudo = edtRotuloLaudo->text();
    t.RotuloObjeto = edtRotuloObjeto->text();
    t.CIndOp = m_codigosCIndOp.value(edtCindOp->ItemIndex());
    return t;
}

bool TfrmCadTipoOS::TemAlteracao() const {
    auto chave = [](const TTipoOS& t) {
        return QStringList{t.Descricao, QString::number(t.ValidadeOrcamento), QString::number(t.Ativo), QString::number(t.MovimentaEstoque),
                           QString::number(t.FaturaNFe), QString::number(t.FaturaNFSe), QString::number(t.IniciaOrcamento),
                           t.Natureza, t.RotuloProblema, t.RotuloLaudo, t.RotuloObjeto, t.CIndOp};
    };
    return chave(DoPainel()) != chave(m_lido);
}

void TfrmCadTipoOS::reject() {
    if (TemAlteracao()) {
        const TSaidaComAlteracoes r = PerguntarAlteracoesNaoGravadas();
        if (r == TSaidaComAlteracoes::Continuar) return;
        if (r == TSaidaComAlteracoes::Gravar && !Gravar()) return;
    }
    QDialog::reject();
}

bool TfrmCadTipoOS::Gravar() {
    TTipoOS t = DoPainel();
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
    // What the panel shows is what becomes the default (a type just made
    // inactive is refused).
    if (TemAlteracao() && !Gravar()) return;
    if (const QString erro = PodeSerPadraoOS(m_dados, m_tipo); !erro.isEmpty()) {
        Avisar(kAtencao, erro);
        return;
    }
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
    t.EfeitoEstoque = LetraDigitadaOS(efeito.isEmpty() ? QStringLiteral("N") : efeito, LetrasEfeitoEstoqueOS(), erro);
    if (erro.isEmpty()) erro = GravarTransicaoTipoOS(m_dados, t);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    Detalhes();
}


QWidget* TfrmCadTipoOS::MontarChecklist() {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    m_chkTpl = ModeloEditavel(this, ColunasChecklists());
    m_chkItens = ModeloEditavel(this, ColunasItens());
    auto lado = [&](TGradeBS*& grade, QStandardItemModel* m, const TColunasEditaveis& colunas, const char* nome, const QString& vazio,
                    std::initializer_list<std::tuple<QString, const char*, std::function<void()>>> botoes) {
        auto* c = new QVBoxLayout;
        grade = GradeEditavel(nome, m, colunas, vazio, w);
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
    l->addLayout(lado(dgChkTpl, m_chkTpl, ColunasChecklists(), "dgChkTpl", QStringLiteral("Nenhum checklist"),
                      {{QStringLiteral("+ Checklist"), "btnNovoChk", [this] { NovoChecklist(); }},
                       {QStringLiteral("Excluir checklist"), "btnExcluirChk", [this] { ExcluirChecklist(); }}}),
                 2);
    l->addLayout(lado(dgChkItens, m_chkItens, ColunasItens(), "dgChkItens", QStringLiteral("Nenhum item neste checklist"),
                      {{QStringLiteral("+ Item"), "btnNovoChkItem", [this] { NovoItemChecklist(); }},
                       {QStringLiteral("Excluir item"), "btnExcluirChkItem", [this] { ExcluirItemChecklist(); }}}),
                 3);
    connect(dgChkTpl->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_enchendo) ListarItens(0);
    });
    connect(m_chkTpl, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (!m_enchendo) GravarLinhaChecklist(i->row());
    });
    connect(m_chkItens, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (!m_enchendo) GravarLinhaItem(i->row());
    });
    return w;
}

int TfrmCadTipoOS::ChecklistAtual() const {
    const QModelIndex i = dgChkTpl->currentIndex();
    return i.isValid() ? CodigoNaLinha(m_chkTpl, i.row()) : 0;
}

void TfrmCadTipoOS::ListarCampos(int manter) {
    m_enchendo = true;
    auto q = m_tipo > 0 ? ListarCamposTipoOS(m_dados, m_tipo) : nullptr;
    EncherGrade(m_campos, dgCampos, q.get(), ColunasCampos(), manter);
    m_enchendo = false;
    EsticarColunas();
}

void TfrmCadTipoOS::ListarStatus(int manter) {
    m_enchendo = true;
    auto q = m_tipo > 0 ? ListarStatusTipoOS(m_dados, m_tipo) : nullptr;
    EncherGrade(m_status, dgStatus, q.get(), ColunasStatus(), manter);
    m_enchendo = false;
    EsticarColunas();
}

void TfrmCadTipoOS::ListarTransicoes(int manter) {
    m_enchendo = true;
    auto q = m_tipo > 0 ? ListarTransicoesTipoOS(m_dados, m_tipo) : nullptr;
    EncherGrade(m_trans, dgTrans, q.get(), ColunasTransicoes(), manter);
    m_enchendo = false;
    EsticarColunas();
}

void TfrmCadTipoOS::ListarChecklists(int manter) {
    m_enchendo = true;
    auto q = m_tipo > 0 ? ListarChecklistsTipoOS(m_dados, m_tipo) : nullptr;
    EncherGrade(m_chkTpl, dgChkTpl, q.get(), ColunasChecklists(), manter);
    m_enchendo = false;
    EsticarColunas();
    ListarItens(0);
}

void TfrmCadTipoOS::ListarItens(int manter) {
    m_enchendo = true;
    const int chk = ChecklistAtual();
    auto q = chk > 0 ? ListarItensChecklistTipoOS(m_dados, chk) : nullptr;
    EncherGrade(m_chkItens, dgChkItens, q.get(), ColunasItens(), manter);
    m_enchendo = false;
    EsticarColunas();
}

void TfrmCadTipoOS::EsticarColunas() {
    AjustarColunasElasticas(dgTipos, QStringLiteral("DESCRICAO=1"));
    AjustarColunasElasticas(dgCampos, QStringLiteral("NOME=2;ROTULO=2;LISTA_VALORES=3"));
    AjustarColunasElasticas(dgStatus, QStringLiteral("DESCRICAO=3;SITUACAO_ESPELHO=2"));
    AjustarColunasElasticas(dgTrans, QStringLiteral("DESC_DE=1;DESC_PARA=1"));
    AjustarColunasElasticas(dgChkTpl, QStringLiteral("DESCRICAO=1"));
    AjustarColunasElasticas(dgChkItens, QStringLiteral("DESCRICAO=1"));
}

void TfrmCadTipoOS::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The layout gives the grids their new size after this event.
    QTimer::singleShot(0, this, [this] { EsticarColunas(); });
}

void TfrmCadTipoOS::Depois(const QString& erro, std::function<void()> reler) {
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    QTimer::singleShot(0, this, std::move(reler));
}

void TfrmCadTipoOS::GravarLinhaCampo(int linha) {
    TLinhaDigitada l{m_campos, linha, {}};
    TCampoTipoOS c;
    c.Codigo = CodigoNaLinha(m_campos, linha);
    c.Tipo = m_tipo;
    c.Nome = l.Texto(QStringLiteral("NOME"));
    c.Rotulo = l.Texto(QStringLiteral("ROTULO"));
    c.TipoDado = l.Letra(QStringLiteral("TIPO_DADO"), LetrasTipoDadoOS());
    c.Obrigatorio = l.Sim(QStringLiteral("OBRIGATORIO"));
    c.Ordem = l.Ordem(QStringLiteral("ORDEM"));
    c.Lista = l.Texto(QStringLiteral("LISTA_VALORES"));
    c.Ativo = l.Ativo(QStringLiteral("ATIVO"));
    Depois(l.erro.isEmpty() ? GravarCampoTipoOS(m_dados, c) : l.erro, [this, c] { ListarCampos(c.Codigo); });
}

void TfrmCadTipoOS::GravarLinhaStatus(int linha) {
    TLinhaDigitada l{m_status, linha, {}};
    TStatusTipoOS s;
    s.Codigo = CodigoNaLinha(m_status, linha);
    s.Tipo = m_tipo;
    s.Descricao = l.Texto(QStringLiteral("DESCRICAO"));
    s.Ordem = l.Ordem(QStringLiteral("ORDEM"));
    s.Espelho = l.Letra(QStringLiteral("SITUACAO_ESPELHO"), LetrasEspelhoOS());
    s.Ativo = l.Ativo(QStringLiteral("ATIVO"));
    // The transitions show the statuses' descriptions.
    const QModelIndex atual = dgTrans->currentIndex();
    const int transicao = atual.isValid() ? CodigoNaLinha(m_trans, atual.row()) : 0;
    Depois(l.erro.isEmpty() ? GravarStatusTipoOS(m_dados, s) : l.erro, [this, s, transicao] {
        ListarStatus(s.Codigo);
        ListarTransicoes(transicao);
    });
}

void TfrmCadTipoOS::GravarLinhaTransicao(int linha) {
    TLinhaDigitada l{m_trans, linha, {}};
    TTransicaoTipoOS t;
    t.Codigo = CodigoNaLinha(m_trans, linha);
    t.Tipo = m_tipo;
    t.De = l.Codigo(QStringLiteral("FK_STATUS_DE"));
    t.Para = l.Codigo(QStringLiteral("FK_STATUS_PARA"));
    t.ExigeSupervisor = l.Sim(QStringLiteral("EXIGE_SUPERVISOR"));
    t.CampoObrigatorio = l.Texto(QStringLiteral("CAMPO_OBRIGATORIO"));
    t.EfeitoEstoque = l.Letra(QStringLiteral("EFEITO_ESTOQUE"), LetrasEfeitoEstoqueOS());
    Depois(l.erro.isEmpty() ? GravarTransicaoTipoOS(m_dados, t) : l.erro, [this, t] { ListarTransicoes(t.Codigo); });
}

void TfrmCadTipoOS::GravarLinhaChecklist(int linha) {
    TLinhaDigitada l{m_chkTpl, linha, {}};
    TChecklistTipoOS c;
    c.Codigo = CodigoNaLinha(m_chkTpl, linha);
    c.Tipo = m_tipo;
    c.Descricao = l.Texto(QStringLiteral("DESCRICAO"));
    c.Ativo = l.Ativo(QStringLiteral("ATIVO"));
    Depois(l.erro.isEmpty() ? GravarChecklistTipoOS(m_dados, c) : l.erro, [this, c] { ListarChecklists(c.Codigo); });
}

void TfrmCadTipoOS::GravarLinhaItem(int linha) {
    TLinhaDigitada l{m_chkItens, linha, {}};
    TItemChecklistTipoOS i;
    i.Codigo = CodigoNaLinha(m_chkItens, linha);
    i.Checklist = ChecklistAtual();
    i.Descricao = l.Texto(QStringLiteral("DESCRICAO"));
    i.Ordem = l.Ordem(QStringLiteral("ORDEM"));
    i.Ativo = l.Ativo(QStringLiteral("ATIVO"));
    Depois(l.erro.isEmpty() ? GravarItemChecklistTipoOS(m_dados, i) : l.erro, [this, i] { ListarItens(i.Codigo); });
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
