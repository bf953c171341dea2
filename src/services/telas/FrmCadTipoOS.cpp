#include "services/telas/FrmCadTipoOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "services/os/TiposOS.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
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
    resize(1100, 680);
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
    g->addWidget(lblPadrao, 5, 0);
    g->addWidget(btnPadrao, 5, 1);
    direita->addLayout(g);
    m_campos = new TModeloConsulta(this);
    m_status = new TModeloConsulta(this);
    m_trans = new TModeloConsulta(this);
    dgCampos = Grade("dgCampos", m_campos, nullptr, QStringLiteral("Nenhum campo extra"));
    dgStatus = Grade("dgStatus", m_status, nullptr, QStringLiteral("Nenhum status"));
    dgTrans = Grade("dgTrans", m_trans, nullptr, QString::fromUtf8("Nenhuma transição"));
    abas = new QTabWidget(area);
    abas->setObjectName(QStringLiteral("abas"));
    abas->addTab(Pagina(dgCampos, QStringLiteral("+ Campo extra"), "btnNovoCampo", this, [this] { NovoCampo(); }),
                 QStringLiteral("Campos extras"));
    abas->addTab(Pagina(dgStatus, QStringLiteral("+ Status"), "btnNovoStatus", this, [this] { NovoStatus(); }),
                 QStringLiteral("Status"));
    abas->addTab(Pagina(dgTrans, QString::fromUtf8("+ Transição"), "btnNovaTransicao", this, [this] { NovaTransicao(); }),
                 QString::fromUtf8("Transições"));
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
