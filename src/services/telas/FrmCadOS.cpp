#include "services/telas/FrmCadOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "registers/telas/CadastrosDosEditores.h"
#include "services/OSController.h"
#include "services/os/ExecucaoOS.h"
#include "services/os/ReceberOSFormas.h"
#include "services/telas/FaturarOSInterativo.h"
#include "services/telas/FrmExecucaoOS.h"
#include "services/telas/FrmGradeOS.h"
#include "services/telas/FrmReceberOS.h"
#include "services/telas/FrmWhatsOS.h"
#include "services/telas/ServicoDaLinhaOS.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/FonteDados.h"
#include "ui/kit/ListaDeClientesBS.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
// The line grid's columns shown on the services tab only.
constexpr int kColTecnico = 5, kColConcluido = 6, kColGarantia = 7;
// The line grid's columns by the line's fields (empty: not typed).
const char* const kCamposDaLinha[] = {"FK_PRODUTO", "DISCRIMINACAO", "QTD", "PRECO", "TOTAL", "", "", "GARANTIA_DIAS"};
QString RS(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }

QLabel* Rotulo(const QString& texto, QWidget* pai, bool negrito = true) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteDoTexto(11, negrito));
    return l;
}

// A section's caption: the type's own label, upper-cased, or the standard one.
QString TituloDaSecao(const QString& rotulo, const char* padrao) {
    return rotulo.trimmed().isEmpty() ? QString::fromUtf8(padrao) : rotulo.trimmed().toUpper();
}

// "45200", or "45200,50" with its fraction, as the box reads it back.
QString TextoDoKm(const Decimal& km) {
    QString t = MoedaComMilhar(km).remove(QLatin1Char('.'));
    if (t.endsWith(QLatin1String(",00"))) t.chop(3);
    return t;
}

// A list's columns named by their fields (the elastic widths go by them), titled.
QStandardItemModel* ModeloDaLista(QObject* dono, const QList<std::pair<const char*, const char*>>& colunas) {
    auto* m = new QStandardItemModel(0, int(colunas.size()), dono);
    for (int i = 0; i < colunas.size(); ++i) {
        m->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(colunas[i].second), Qt::DisplayRole);
        m->setHeaderData(i, Qt::Horizontal, QLatin1String(colunas[i].first), RoleNomeDoCampo);
    }
    return m;
}

void TitularColunas(TGradeBS* g) {
    for (int i = 0; i < g->QtdColunas(); ++i) g->Coluna(i)->SetTitulo(g->model()->headerData(i, Qt::Horizontal).toString());
}

QStandardItem* ItemADireita(const QString& texto) {
    auto* i = new QStandardItem(texto);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QString NomeDaSituacao(const QString& s) {
    if (s == SituacaoOS::Orcamento) return QString::fromUtf8("ORÇAMENTO");
    if (s == SituacaoOS::Concluida) return QString::fromUtf8("CONCLUÍDA");
    if (s == SituacaoOS::Faturada) return QStringLiteral("FATURADA");
    if (s == SituacaoOS::Cancelada) return QStringLiteral("CANCELADA");
    return QStringLiteral("EM ABERTO");
}
}  // namespace

TfrmCadOS::TfrmCadOS(TDados& dados, int os, TModoCadOS modo, QWidget* dono)
    : QDialog(dono),
      m_dados(dados),
      m_os(os),
      m_modo(modo),
      m_cadastros(new TCadastrosDoEditor(dados, this, QStringLiteral("OS"), true, TeclasDosCadastrosDaOS())) {
    // A product registered now is picked by its barcode at once; a person
    // may be the customer (the list is read as typed) or the attendant.
    m_cadastros->AoFecharProduto = [this] { CarregarLinhas(); };
    m_cadastros->AoFecharPessoa = [this] { RecarregarListasDePessoas(); };
    setObjectName(QStringLiteral("frmCadOS"));
    setWindowTitle(QString::fromUtf8("Ordem de Serviço"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1280, 720);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("O.S ") + QString::number(os),
                                    QString::fromUtf8("Cliente, equipamento, serviços e peças da ordem de serviço.")));
    auto* corpo = new QWidget(this);
    auto* linha = new QHBoxLayout(corpo);
    linha->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(corpo);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 8, 4);
    MontarCabecalho(area);
    MontarItens(area);
    PageControl1 = new QTabWidget(area);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setObjectName(QStringLiteral("abasPaginas"));
    PageControl1->setFixedHeight(190);
    m_paginas = new TPaginasExecucaoOS(dados, os, modo == TModoCadOS::Visualizacao, this);
    PageControl1->addTab(m_paginas->MontarLinhaDoTempo(PageControl1), QStringLiteral("Linha do Tempo"));
    PageControl1->addTab(MontarFinanceiro(PageControl1), QStringLiteral("Financeiro"));
    PageControl1->addTab(m_paginas->MontarHoras(PageControl1), QStringLiteral("Horas Trabalhadas"));
    PageControl1->addTab(m_paginas->MontarChecklist(PageControl1), QStringLiteral("Checklist"));
    PageControl1->addTab(m_paginas->MontarAnexos(PageControl1), QStringLiteral("Anexos"));
    PageControl1->addTab(m_paginas->MontarCampos(PageControl1), QStringLiteral("Campos Extras"));
    memObs->setParent(PageControl1);
    PageControl1->addTab(memObs, QString::fromUtf8("Observações"));
    // The money of the order is what the editor is opened for most.
    PageControl1->setCurrentIndex(1);
    col->addWidget(PageControl1);
    linha->addWidget(area, 1);
    linha->addWidget(MontarObjeto(corpo));
    caixa->addWidget(corpo, 1);
    MontarRodape();
    InstalarFocoSublinhado(this);
    RecarregarOS();
}

TfrmCadOS::~TfrmCadOS() { delete m_cadastros; }

QLineEdit* TfrmCadOS::CampoDoCabecalho(QWidget* pai, const char* nome, int max) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(max);
    connect(e, &QLineEdit::textEdited, this, [this] {
        if (!m_carregando) m_editado = true;
    });
    return e;
}

QPlainTextEdit* TfrmCadOS::MemoDoCabecalho(QWidget* pai, const char* nome) {
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    connect(m, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_carregando) m_editado = true;
    });
    return m;
}

void TfrmCadOS::MontarCabecalho(QWidget* area) {
    auto* g = new QGridLayout;
    auto campo = [&](const char* nome, int max) { return CampoDoCabecalho(area, nome, max); };
    edtCliente = campo("edtCliente", 9);
    edtCliente->setToolTip(QString::fromUtf8("Código do cliente; vazio para um cliente de passagem (digite só o nome)"));
    edtNome = campo("edtNome", 50);
    edtNome->setPlaceholderText(QString::fromUtf8("Cliente | Razão Social ou CNPJ"));
    edtFone = campo("edtFone", 14);
    edtDocumento = campo("edtDocumento", 20);
    const auto data = [&](const char* nome) {
        QLineEdit* e = campo(nome, 10);
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        return e;
    };
    const auto hora = [&](const char* nome) {
        QLineEdit* e = campo(nome, 5);
        e->setInputMask(QStringLiteral("99:99;_"));
        return e;
    };
    edtDataInicio = data("edtDataInicio");
    edtHoraInicio = hora("edtHoraInicio");
    edtPrevisao = data("edtPrevisao");
    edtDataTermino = data("edtDataTermino");
    edtHoraTermino = hora("edtHoraTermino");
    lstClientes = new TListaDeClientesBS(edtNome, this, [this](const QString& nome) {
        QList<TClienteDaListaBS> r;
        for (const TClienteDaOS& c : ClientesParaOS(m_dados, nome)) r << TClienteDaListaBS{c.Codigo, c.Razao, c.Cnpj};
        return r;
    });
    lstClientes->SetAncora(edtNome);
    connect(lstClientes, &TListaDeClientesBS::Escolheu, this, [this] {
        if (const auto c = lstClientes->Escolhido()) AplicarCliente(c->Codigo);
        lstClientes->Fechar();
    });
    edtNome->installEventFilter(this);
    edtTecnicoAgenda = campo("edtTecnicoAgenda", 9);
    edtDataAgenda = campo("edtDataAgenda", 10);
    edtHoraAgenda = campo("edtHoraAgenda", 5);
    const QString dicaAgenda = QString::fromUtf8("Compromisso de atendimento (agenda do técnico) - NÃO define comissão.\nA comissão vem da coluna "
                                                 "Técnico da linha de serviço.");
    for (QLineEdit* e : {edtTecnicoAgenda, edtDataAgenda, edtHoraAgenda}) e->setToolTip(dicaAgenda);
    edtDataAgenda->setPlaceholderText(QStringLiteral("ex.: 2307"));
    edtHoraAgenda->setPlaceholderText(QStringLiteral("ex.: 830"));
    connect(edtDataAgenda, &QLineEdit::editingFinished, this, [this] {
        if (!edtDataAgenda->isModified()) return;
        edtDataAgenda->setModified(false);
        QDate data;
        QString erro;
        if (!LerDataAgendaOS(edtDataAgenda->text(), Relogio::Agora().date(), data, erro)) {
            Avisar(kAtencao, erro);
            return;
        }
        edtDataAgenda->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    });
    connect(edtHoraAgenda, &QLineEdit::editingFinished, this, [this] {
        if (!edtHoraAgenda->isModified()) return;
        edtHoraAgenda->setModified(false);
        QTime hora;
        QString erro;
        if (!LerHoraAgendaOS(edtHoraAgenda->text(), hora, erro)) {
            Avisar(kAtencao, erro);
            return;
        }
        edtHoraAgenda->setText(hora.isValid() ? hora.toString(QStringLiteral("HH:mm")) : QString());
        ConferirConflitoAgenda();
    });
    memObs = MemoDoCabecalho(area, "memObs");
    cpAtendente = new TCampoLista(area);
    cpAtendente->setObjectName(QStringLiteral("cpAtendente"));
    cpAtendente->SetHint(QString::fromUtf8("Quem atendeu o cliente e abriu a O.S"));
    cpAtendente->setFixedHeight(30);
    connect(cpAtendente, &TCampoLista::OnTrocar, this, [this] {
        if (!m_carregando) m_editado = true;
    });
    lblTipo = Rotulo(QStringLiteral("Tipo: GERAL"), area, false);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    connect(edtCliente, &QLineEdit::editingFinished, this, [this] {
        if (!m_editado || !edtCliente->isModified()) return;
        edtCliente->setModified(false);
        const int codigo = edtCliente->text().trimmed().toInt();
        if (ClienteDaOS(m_dados, codigo).Codigo > 0) AplicarCliente(codigo);
    });
    lblSituacao = Rotulo({}, area);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    g->addWidget(Rotulo(QStringLiteral("Cliente (código)"), area), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Nome"), area), 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Fone"), area), 0, 2);
    g->addWidget(Rotulo(QStringLiteral("Documento"), area), 0, 3);
    g->addWidget(Rotulo(QStringLiteral("Atendente"), area), 0, 4);
    g->addWidget(Rotulo(QString::fromUtf8("Situação"), area), 0, 5);
    g->addWidget(edtCliente, 1, 0);
    g->addWidget(edtNome, 1, 1);
    g->addWidget(edtFone, 1, 2);
    g->addWidget(edtDocumento, 1, 3);
    g->addWidget(cpAtendente, 1, 4);
    g->addWidget(lblSituacao, 1, 5);
    g->addWidget(lblTipo, 2, 0);
    g->addWidget(Rotulo(QStringLiteral("Agendado para (técnico)"), area), 2, 1);
    g->addWidget(Rotulo(QString::fromUtf8("Início"), area), 2, 2);
    g->addWidget(Rotulo(QString::fromUtf8("Previsão"), area), 2, 3);
    g->addWidget(Rotulo(QString::fromUtf8("Término"), area), 2, 4);
    const auto juntos = [](std::initializer_list<QLineEdit*> caixas) {
        auto* l = new QHBoxLayout;
        for (QLineEdit* e : caixas) l->addWidget(e);
        return l;
    };
    g->addLayout(juntos({edtTecnicoAgenda, edtDataAgenda, edtHoraAgenda}), 3, 1);
    g->addLayout(juntos({edtDataInicio, edtHoraInicio}), 3, 2);
    g->addWidget(edtPrevisao, 3, 3);
    g->addLayout(juntos({edtDataTermino, edtHoraTermino}), 3, 4);
    for (QLineEdit* e : {edtHoraInicio, edtHoraTermino, edtHoraAgenda}) e->setFixedWidth(56);
    for (QLineEdit* e : {edtDataInicio, edtPrevisao, edtDataTermino, edtDataAgenda}) e->setFixedWidth(96);
    edtCliente->setFixedWidth(96);
    edtTecnicoAgenda->setFixedWidth(60);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(4, 1);
    static_cast<QVBoxLayout*>(area->layout())->addLayout(g);
}

QWidget* TfrmCadOS::MontarObjeto(QWidget* pai) {
    auto* painel = new QWidget(pai);
    painel->setObjectName(QStringLiteral("pnObjeto"));
    painel->setFixedWidth(300);
    auto* col = new QVBoxLayout(painel);
    col->setContentsMargins(8, 8, 16, 4);
    lblTituloObjeto = Rotulo(QString::fromUtf8("OBJETO DO SERVIÇO"), painel);
    lblTituloObjeto->setObjectName(QStringLiteral("lblTituloObjeto"));
    col->addWidget(lblTituloObjeto);
    edtDescricao = CampoDoCabecalho(painel, "edtDescricao", 60);
    edtMarca = CampoDoCabecalho(painel, "edtMarca", 30);
    edtModelo = CampoDoCabecalho(painel, "edtModelo", 30);
    edtKm = CampoDoCabecalho(painel, "edtKm", 12);
    edtSerie = CampoDoCabecalho(painel, "edtSerie", 30);
    edtAno = CampoDoCabecalho(painel, "edtAno", 4);
    edtPlaca = CampoDoCabecalho(painel, "edtPlaca", 8);
    const std::pair<const char*, QLineEdit*> campos[] = {{"Descrição", edtDescricao}, {"Marca", edtMarca}, {"Modelo", edtModelo},
                                                         {"KM", edtKm},               {"Nº Série", edtSerie}, {"Ano", edtAno},
                                                         {"Placa", edtPlaca}};
    for (int i = 0; i < 7; ++i) {
        auto* c = new QWidget(painel);
        auto* l = new QVBoxLayout(c);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(Rotulo(QString::fromUtf8(campos[i].first), c, false));
        l->addWidget(campos[i].second);
        m_caixasObjeto[i] = c;
    }
    m_gradeObjeto = new QGridLayout;
    m_gradeObjeto->setColumnStretch(0, 3);
    m_gradeObjeto->setColumnStretch(1, 2);
    m_gradeObjeto->setColumnStretch(2, 2);
    col->addLayout(m_gradeObjeto);
    lblTituloProblema = Rotulo(QStringLiteral("PROBLEMA / DEFEITO"), painel);
    lblTituloProblema->setObjectName(QStringLiteral("lblTituloProblema"));
    memProblema = MemoDoCabecalho(painel, "memProblema");
    lblTituloLaudo = Rotulo(QString::fromUtf8("LAUDO TÉCNICO"), painel);
    lblTituloLaudo->setObjectName(QStringLiteral("lblTituloLaudo"));
    memLaudo = MemoDoCabecalho(painel, "memLaudo");
    col->addWidget(lblTituloProblema);
    col->addWidget(memProblema, 1);
    col->addWidget(lblTituloLaudo);
    col->addWidget(memLaudo, 1);
    DisporObjeto();
    return painel;
}

void TfrmCadOS::DisporObjeto() {
    for (QWidget* c : m_caixasObjeto) {
        m_gradeObjeto->removeWidget(c);
        c->hide();
    }
    enum { Descricao, Marca, Modelo, Km, Serie, Ano, Placa };
    auto por = [this](int caixa, int linha, int coluna, int largura = 1) {
        m_gradeObjeto->addWidget(m_caixasObjeto[caixa], linha, coluna, 1, largura);
        m_caixasObjeto[caixa]->show();
    };
    lblTituloObjeto->setVisible(m_natureza != QLatin1String("N"));
    if (m_natureza == QLatin1String("N")) return;
    por(Descricao, 0, 0, 3);
    if (m_natureza == QLatin1String("I")) return;
    if (m_natureza == QLatin1String("V")) {
        for (int c : {Marca, Modelo, Km}) por(c, 1, c - Marca);
        for (int c : {Serie, Ano, Placa}) por(c, 2, c - Serie);
        return;
    }
    por(Marca, 1, 0);
    por(Modelo, 1, 1, 2);
    por(Serie, 2, 0, 3);
}

void TfrmCadOS::AplicarTipo() {
    if (m_cab.Codigo == m_tipoAplicadoOS && m_cab.Tipo == m_tipoAplicadoTipo) return;
    m_tipoAplicadoOS = m_cab.Codigo;
    m_tipoAplicadoTipo = m_cab.Tipo;
    const TTipoNaTelaOS t = LerTipoNaTelaOS(m_dados, m_cab.Tipo);
    // A type that is gone keeps the layout on screen.
    if (!t.Achou) {
        lblTipo->setText(QStringLiteral("Tipo: GERAL"));
        return;
    }
    lblTipo->setText(QStringLiteral("Tipo: ") + t.Descricao);
    lblTituloObjeto->setText(TituloDaSecao(t.RotuloObjeto, "OBJETO DO SERVIÇO"));
    lblTituloProblema->setText(TituloDaSecao(t.RotuloProblema, "PROBLEMA / DEFEITO"));
    lblTituloLaudo->setText(TituloDaSecao(t.RotuloLaudo, "LAUDO TÉCNICO"));
    m_natureza = t.Natureza == QLatin1String("N") || t.Natureza == QLatin1String("V") || t.Natureza == QLatin1String("I")
                     ? t.Natureza
                     : QStringLiteral("E");
    DisporObjeto();
}

void TfrmCadOS::CarregarAtendentes() {
    m_atendentes = {0};
    QStringList nomes{QString()};
    for (const TTecnicoOS& a : AtendentesOS(m_dados)) {
        m_atendentes << a.Codigo;
        nomes << a.Nome;
    }
    // An attendant taken off the list since stays on the order.
    if (m_cab.Atendente > 0 && !m_atendentes.contains(m_cab.Atendente)) {
        m_atendentes << m_cab.Atendente;
        nomes << NomeDoClienteOS(m_dados, m_cab.Atendente);
    }
    cpAtendente->SetItens(nomes);
    cpAtendente->SetItemIndex(int(std::max<qsizetype>(0, m_atendentes.indexOf(m_cab.Atendente))));
}

QWidget* TfrmCadOS::MontarFinanceiro(QWidget* pai) {
    auto* pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("tsFinanceiro"));
    auto* linha = new QHBoxLayout(pagina);
    linha->setContentsMargins(2, 2, 2, 2);
    auto* esquerda = new QVBoxLayout;
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(Rotulo(QStringLiteral("Recebimentos da OS"), pagina));
    titulo->addStretch();
    btnEstornarPagto = new TBotaoBS(pagina);
    btnEstornarPagto->setObjectName(QStringLiteral("btnEstornarPagto"));
    btnEstornarPagto->SetCaption(QStringLiteral("Estornar"));
    btnEstornarPagto->SetHint(QStringLiteral("Estornar o pagamento selecionado (pede supervisor)"));
    btnEstornarPagto->setFixedSize(110, 28);
    connect(btnEstornarPagto, &TBotaoBS::clicked, this, [this] { EstornarPagamento(); });
    titulo->addWidget(btnEstornarPagto);
    esquerda->addLayout(titulo);
    m_pagtos = ModeloDaLista(this, {{"ACAO", ""},
                                    {"DATA", "Data"},
                                    {"TIPO_DESC", "Tipo"},
                                    {"FORMA", "Forma"},
                                    {"VALOR", "Valor R$"},
                                    {"USUARIO", "Usuário"},
                                    {"SIT_DESC", "Situação"}});
    dgPagtos = new TGradeBS(pagina);
    dgPagtos->setObjectName(QStringLiteral("dgPagtos"));
    dgPagtos->SetSomenteLeitura(true);
    dgPagtos->SetBotaoIncluir(false);
    dgPagtos->SetTextoVazio(QStringLiteral("Nenhum recebimento nesta O.S"));
    dgPagtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgPagtos->setModel(m_pagtos);
    dgPagtos->SetIndicador(false);
    dgPagtos->SetLinhaEmNegrito(false);
    TitularColunas(dgPagtos);
    for (const auto& [coluna, largura] : {std::pair{0, 30}, {1, 84}, {2, 108}, {3, 100}, {4, 84}, {5, 60}, {6, 90}})
        dgPagtos->Coluna(coluna)->SetLargura(largura);
    dgPagtos->Coluna(0)->Mao = true;
    connect(dgPagtos, &TGradeBS::AoDesenharCelula, this, &TfrmCadOS::DesenharAcaoDoPagamento);
    // The action runs once the click has been handled by the grid.
    connect(dgPagtos, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0 || i.row() >= m_listaPagtos.size() || !PodeEstornar()) return;
        dgPagtos->setCurrentIndex(i);
        QMetaObject::invokeMethod(this, [this] { EstornarPagamento(); }, Qt::QueuedConnection);
    });
    dgPagtos->viewport()->installEventFilter(this);
    esquerda->addWidget(dgPagtos, 1);
    linha->addLayout(esquerda, 16);
    auto* direita = new QVBoxLayout;
    direita->addWidget(Rotulo(QStringLiteral("Parcelas no contas a receber"), pagina));
    m_parcelas = ModeloDaLista(this, {{"DOC", "Doc"}, {"DTVENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}, {"SIT_DESC", "Situação"}});
    dgParcelas = new TGradeBS(pagina);
    dgParcelas->setObjectName(QStringLiteral("dgParcelas"));
    dgParcelas->SetSomenteLeitura(true);
    dgParcelas->SetBotaoIncluir(false);
    dgParcelas->SetTextoVazio(QStringLiteral("Nenhuma parcela no contas a receber"));
    dgParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgParcelas->setModel(m_parcelas);
    dgParcelas->SetIndicador(false);
    dgParcelas->SetLinhaEmNegrito(false);
    TitularColunas(dgParcelas);
    for (const auto& [coluna, largura] : {std::pair{0, 90}, {1, 96}, {2, 80}, {3, 82}}) dgParcelas->Coluna(coluna)->SetLargura(largura);
    dgParcelas->viewport()->installEventFilter(this);
    direita->addWidget(dgParcelas, 1);
    linha->addLayout(direita, 11);
    return pagina;
}

void TfrmCadOS::AjustarColunasDaTela() {
    // The situation keeps room for "ESTORNADO"; the form takes the rest.
    AjustarColunasElasticas(dgPagtos, QStringLiteral("FORMA=1"));
    AjustarColunasElasticas(dgParcelas, QStringLiteral("DOC=1"));
}

bool TfrmCadOS::eventFilter(QObject* o, QEvent* e) {
    if (o == edtNome && FiltrarNome(e)) return true;
    if (o == dgItens && e->type() == QEvent::KeyPress && !dgItens->Editando()) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const int linha = dgItens->currentIndex().row();
        if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && linha == m_linhas->rowCount() - 1 && m_nova < 0)) {
            NovaLinha();
            return true;
        }
        // Del (Ctrl or not) is the window's question, never the grid's own edit.
        if (tecla == Qt::Key_Delete) {
            ExcluirLinha();
            return true;
        }
    }
    // The finance lists share their width again whenever their own width changes.
    if (e->type() == QEvent::Resize && (o == dgPagtos->viewport() || o == dgParcelas->viewport())) AjustarColunasDaTela();
    return QDialog::eventFilter(o, e);
}

bool TfrmCadOS::PodeEstornar() const { return m_modo != TModoCadOS::Visualizacao; }

void TfrmCadOS::DesenharAcaoDoPagamento(QPainter* p, const QRect& r, const QModelIndex& i) {
    if (i.column() != 0 || m_listaPagtos.isEmpty() || !TemFonteDeIcones()) return;
    p->save();
    p->setFont(FonteDeIcones(16));
    p->setPen(QColor(PodeEstornar() ? QStringLiteral("#DC3545") : QStringLiteral("#DEE5E6")));
    p->drawText(r, Qt::AlignCenter, QString(QChar(0xE74D)));
    p->restore();
}

void TfrmCadOS::CarregarFinanceiro() {
    const int atual = std::max(0, dgPagtos->currentIndex().row());
    m_listaPagtos = PagamentosDaOS(m_dados, m_os);
    m_pagtos->setRowCount(0);
    for (const TPagamentoDaOS& g : m_listaPagtos)
        m_pagtos->appendRow({new QStandardItem(), new QStandardItem(g.Data.toString(QStringLiteral("dd/MM/yyyy"))),
                             new QStandardItem(g.Tipo), new QStandardItem(g.Forma), ItemADireita(RS(g.Valor)),
                             new QStandardItem(g.Usuario), new QStandardItem(g.Situacao)});
    // The list stays on the same row (the first at opening), as "Estornar" acts on it.
    if (!m_listaPagtos.isEmpty())
        dgPagtos->setCurrentIndex(m_pagtos->index(std::min(atual, int(m_listaPagtos.size()) - 1), 1));
    m_parcelas->setRowCount(0);
    for (const TParcelaDaOS& c : ParcelasDaOS(m_dados, m_os))
        m_parcelas->appendRow({new QStandardItem(c.Doc), new QStandardItem(c.Vencimento.toString(QStringLiteral("dd/MM/yyyy"))),
                               ItemADireita(RS(c.Valor)), new QStandardItem(c.Situacao)});
}

void TfrmCadOS::EstornarPagamento() {
    const int i = dgPagtos->currentIndex().row();
    if (!PodeEstornar() || i < 0 || i >= m_listaPagtos.size()) return;
    const TPagamentoDaOS g = m_listaPagtos[i];
    if (g.Situacao != QLatin1String("ATIVO")) {
        Avisar(kAtencao, QStringLiteral("Este pagamento ja esta estornado."));
        return;
    }
    if (!SupervisorAutorizouOS(m_dados, QString::fromUtf8("Estornar um pagamento já lançado nesta O.S."))) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QStringLiteral("Estornar o pagamento de R$ ") + MoedaComMilhar(g.Valor) + QString::fromUtf8(" (saída de estorno no caixa)?")))
        return;
    QString msg;
    const bool ok = TOSController::EstornarPagamentoOS(m_dados, g.Codigo, msg);
    // Reversed meanwhile on another computer, the row shows it now.
    CarregarFinanceiro();
    if (!ok) {
        Avisar(kAtencao, msg);
        return;
    }
    Avisar(kAtencao, QStringLiteral("Pagamento estornado."));
    // The header boxes keep what is being typed; the money summary and the
    // timeline, which now carries the refund, are read again.
    MostrarTotais();
    m_paginas->RecarregarEventos();
    if (g.Observacao.contains(QLatin1String("TEF POS")))
        Avisar(QStringLiteral("Estorno TEF"),
               QString::fromUtf8("O estorno foi registrado no SISTEMA. O cancelamento na ADQUIRENTE não é automático: se for devolver ao "
                                 "cliente, cancele também no portal da adquirente ou na maquininha."));
    else if (g.Observacao.startsWith(QLatin1String("PIX")))
        Avisar(QStringLiteral("Estorno PIX"),
               QString::fromUtf8("O estorno foi registrado no SISTEMA. Para DEVOLVER o valor ao cliente use Financeiro > PIX - "
                                 "Conciliação e Devolução."));
}

void TfrmCadOS::MontarItens(QWidget* area) {
    auto* col = static_cast<QVBoxLayout*>(area->layout());
    auto* faixa = new QHBoxLayout;
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abasItens"));
    abas->addTab(QString::fromUtf8("Serviços"));
    abas->addTab(QString::fromUtf8("Peças"));
    abas->addTab(QStringLiteral("Materiais"));
    connect(abas, &QTabBar::currentChanged, this, [this] { CarregarLinhas(); });
    edtProduto = new QLineEdit(area);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setMaxLength(40);
    edtProduto->setPlaceholderText(QString::fromUtf8("F11 · Código de barras"));
    edtProduto->setToolTip(QStringLiteral("Quantidade*código, ou só o código; Enter lança o item. Del exclui o item da grade."));
    connect(edtProduto, &QLineEdit::returnPressed, this, [this] { LancarCodigoDeBarras(); });
    faixa->addWidget(abas);
    faixa->addStretch();
    for (const char* dica : {"Ctrl+Del exclui item", "F6/F7 · Inicia/Conclui o serviço da linha."}) {
        auto* l = Rotulo(QString::fromUtf8(dica), area, false);
        l->setStyleSheet(QStringLiteral("color: #6C757D"));
        faixa->addWidget(l);
        faixa->addSpacing(12);
    }
    faixa->addWidget(edtProduto);
    col->addLayout(faixa);
    m_linhas = new QStandardItemModel(0, 8, this);
    m_linhas->setHorizontalHeaderLabels({QString::fromUtf8("Cód."), QString::fromUtf8("Pesquisar por Código ou Descrição"),
                                         QStringLiteral("Qtd."), QString::fromUtf8("Preço"), QStringLiteral("Total"),
                                         QString::fromUtf8("Técnico"), QString::fromUtf8("Concluído Em"), QStringLiteral("Gar. (Dias)")});
    for (int c = 0; c < 8; ++c)
        if (*kCamposDaLinha[c]) m_linhas->setHeaderData(c, Qt::Horizontal, QLatin1String(kCamposDaLinha[c]), RoleNomeDoCampo);
    dgItens = new TGradeBS(area);
    dgItens->setObjectName(QStringLiteral("dgItens"));
    // Lines are typed in their cells: Enter goes on to the next cell; a new
    // line comes from Insert or Down on the last line.
    dgItens->SetSomenteLeitura(m_modo == TModoCadOS::Visualizacao);
    dgItens->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    dgItens->SetEnterComoTab(true);
    dgItens->SetInclusao(false);
    dgItens->SetBotaoIncluir(false);
    dgItens->SetTextoVazio(QStringLiteral("Nenhum item nesta aba"));
    dgItens->setModel(m_linhas);
    for (int c = 0; c < 8; ++c) dgItens->Coluna(c)->SetTitulo(m_linhas->headerData(c, Qt::Horizontal).toString());
    dgItens->installEventFilter(this);
    m_porParte = PesquisaPorParteOS(m_dados);
    m_produtos = new TModeloConsulta(this);
    m_produtos->SetSomenteLeitura(true);
    m_fonteProdutos = new TFonteDados(m_produtos, this);
    // Reading the grid again is not done inside the model's own signal.
    connect(m_linhas, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (m_enchendo || !i.isValid()) return;
        QTimer::singleShot(0, this, [this, linha = i.row(), coluna = i.column(), texto = i.data().toString()] {
            GravarCelula(linha, coluna, texto);
        });
    });
    dgItens->Coluna(kColConcluido)->SetAlinhamento(Qt::AlignHCenter);
    // A service line's "Concluído Em" is its action: amber to finish, green
    // once finished (its date), blue to start.
    dgItens->OnCorDaLinha = [this](const QModelIndex& i) -> std::optional<TCorDaLinhaBS> {
        if (i.column() != kColConcluido || Aba() != QLatin1String("S") || i.row() < 0 || i.row() >= m_lista.size()) return std::nullopt;
        const QString s = m_servicos.value(m_lista[i.row()].Codigo).situacao;
        if (s == QLatin1String("A")) return TCorDaLinhaBS{0xFDF3CD, 0x946A15, true, true};
        if (s == QLatin1String("F")) return TCorDaLinhaBS{0xDCF5D8, 0x2E7C1E, true, true};
        return TCorDaLinhaBS{0xECF6FD, 0x0069D2, true, true};
    };
    connect(dgItens, &QTableView::clicked, this, [this](const QModelIndex& i) { ClicarNaLinha(i.row(), i.column()); });
    // The technician of a service line is typed in its cell (a double click
    // asks for the code): the one who logs the hours and earns the commission.
    connect(dgItens, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() == kColTecnico) EscolherTecnicoDaLinha(i.row());
    });
    connect(dgItens->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { HabilitarServicoDaLinha(); });
    // F6/F7 are gated by these; the keys are the way to them.
    cxAbrir = new QWidget(this);
    cxAbrir->setObjectName(QStringLiteral("cxAbrir"));
    cxFechar = new QWidget(this);
    cxFechar->setObjectName(QStringLiteral("cxFechar"));
    for (QWidget* w : {cxAbrir, cxFechar}) w->hide();
    col->addWidget(dgItens, 1);
    auto* totais = new QHBoxLayout;
    lblServicos = Rotulo({}, area);
    lblServicos->setObjectName(QStringLiteral("lblServicos"));
    lblPecas = Rotulo({}, area);
    lblPecas->setObjectName(QStringLiteral("lblPecas"));
    lblMateriais = Rotulo({}, area);
    lblMateriais->setObjectName(QStringLiteral("lblMateriais"));
    lblTotal = Rotulo({}, area);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(FonteDoTexto(14, true));
    lblFinanceiro = Rotulo({}, area, false);
    lblFinanceiro->setObjectName(QStringLiteral("lblFinanceiro"));
    // Each kind's discount as a percentage and as a value; leaving either
    // one stores it and gives the other.
    const auto caixa = [area](const char* nome, const char* dica) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QLatin1String(nome));
        e->setPlaceholderText(QString::fromUtf8(dica));
        e->setMaxLength(12);
        e->setFixedWidth(64);
        return e;
    };
    edtDescServicos = caixa("edtDescServicos", "Desc. serviços %");
    edtVlDescServicos = caixa("edtVlDescServicos", "Desc. serviços R$");
    edtDescPecas = caixa("edtDescPecas", "Desc. peças %");
    edtVlDescPecas = caixa("edtVlDescPecas", "Desc. peças R$");
    edtDescMateriais = caixa("edtDescMateriais", "Desc. materiais %");
    edtVlDescMateriais = caixa("edtVlDescMateriais", "Desc. materiais R$");
    // The boxes are narrow: the placeholder says only the unit, the hint the whole.
    for (QLineEdit* e : {edtDescServicos, edtVlDescServicos, edtDescPecas, edtVlDescPecas, edtDescMateriais, edtVlDescMateriais}) {
        e->setToolTip(e->placeholderText());
        e->setPlaceholderText(e->placeholderText().endsWith(QLatin1Char('%')) ? QStringLiteral("Desc. %") : QStringLiteral("Desc. R$"));
    }
    for (QLineEdit* e : {edtDescServicos, edtDescPecas, edtDescMateriais}) e->setMaxLength(6);
    const struct {
        QLineEdit* campo;
        const char* tipo;
        bool percentual;
    } descontos[] = {{edtDescServicos, "S", true},  {edtVlDescServicos, "S", false}, {edtDescPecas, "P", true},
                     {edtVlDescPecas, "P", false},  {edtDescMateriais, "M", true},   {edtVlDescMateriais, "M", false}};
    for (const auto& x : descontos)
        connect(x.campo, &QLineEdit::editingFinished, this,
                [this, campo = x.campo, tipo = QLatin1String(x.tipo), p = x.percentual] { AplicarDesconto(campo, tipo, p); });
    // The kinds' totals, each over its discount pair.
    const struct {
        QLabel* total;
        QLineEdit *perc, *valor;
    } tipos[] = {{lblServicos, edtDescServicos, edtVlDescServicos},
                 {lblPecas, edtDescPecas, edtVlDescPecas},
                 {lblMateriais, edtDescMateriais, edtVlDescMateriais}};
    for (const auto& t : tipos) {
        auto* bloco = new QVBoxLayout;
        bloco->setSpacing(2);
        bloco->addWidget(t.total);
        auto* par = new QHBoxLayout;
        par->setSpacing(4);
        par->addWidget(t.perc);
        par->addWidget(t.valor);
        bloco->addLayout(par);
        totais->addLayout(bloco);
        totais->addSpacing(8);
    }
    totais->addStretch();
    totais->addWidget(lblFinanceiro);
    totais->addWidget(lblTotal);
    col->addLayout(totais);
}

void TfrmCadOS::MontarRodape() {
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Gravar"), QStringLiteral("Grava a O.S sem encerrar"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("cxGravar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Finalizar OS"), QStringLiteral("Conclui a O.S, lança a comissão e registra o evento"),
                       [this] { Finalizar(); }, fnProcessar)
        ->setObjectName(QStringLiteral("btnFinalizar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("Execução"), QStringLiteral("Serviços iniciados e concluídos, horas e campos extras"),
                       [this] { AbrirExecucao(); }, fnEditar)
        ->setObjectName(QStringLiteral("btnExecucao"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F8 · Faturar NF-e"), QStringLiteral("Gera a NF-e das peças e a NFS-e dos serviços"),
                       [this] { Faturar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btnFaturar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F9 · Receber"), QStringLiteral("Lança o recebimento da O.S"), [this] { Receber(); },
                       fnNovo)
        ->setObjectName(QStringLiteral("btnReceber"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("Ctrl+W · Whats"), QStringLiteral("Manda a O.S ao cliente pelo WhatsApp"),
                       [this] { EnviarWhats(); }, fnNovo)
        ->setObjectName(QStringLiteral("cxWhats"));
    m_cadastros->CriarBotoes(barra, QStringLiteral("Abre o cadastro de produtos"), QStringLiteral("Abre o cadastro de pessoas"));
    m_cadastros->btnProdutos->setObjectName(QStringLiteral("cxProdutos"));
    m_cadastros->btnPessoas->setObjectName(QStringLiteral("cxPessoas"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); },
                       fnSair);
    barra->setFixedHeight(64);
    layout()->addWidget(barra);
}

QString TfrmCadOS::Aba() const {
    static const QString tipos[] = {QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("M")};
    return tipos[std::clamp(abas->currentIndex(), 0, 2)];
}

void TfrmCadOS::RecarregarOS() {
    m_carregando = true;
    m_cab = LerCabecalhoOS(m_dados, m_os);
    edtCliente->setText(m_cab.Cliente > 0 ? QString::number(m_cab.Cliente) : QString());
    edtNome->setText(m_cab.Nome);
    lstClientes->SetConhecido(m_cab.Nome);
    lstClientes->Fechar();
    edtFone->setText(m_cab.Fone);
    edtDocumento->setText(m_cab.Documento);
    const auto data = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    const auto hora = [](const QTime& h) { return h.isValid() ? h.toString(QStringLiteral("HH:mm")) : QString(); };
    edtDataInicio->setText(data(m_cab.DataInicio));
    edtHoraInicio->setText(hora(m_cab.HoraInicio));
    edtPrevisao->setText(data(m_cab.Previsao));
    edtDataTermino->setText(data(m_cab.DataTermino));
    edtHoraTermino->setText(hora(m_cab.HoraTermino));
    edtDescricao->setText(m_cab.Descricao);
    edtSerie->setText(m_cab.NumeroSerie);
    edtMarca->setText(m_cab.Marca);
    edtModelo->setText(m_cab.Modelo);
    edtAno->setText(m_cab.Ano > 0 ? QString::number(m_cab.Ano) : QString());
    edtKm->setText(m_cab.Km ? TextoDoKm(*m_cab.Km) : QString());
    edtPlaca->setText(m_cab.Placa);
    memProblema->setPlainText(m_cab.Problema);
    memLaudo->setPlainText(m_cab.Laudo);
    memObs->setPlainText(m_cab.Observacao);
    CarregarAtendentes();
    edtTecnicoAgenda->setText(m_cab.TecnicoAgenda > 0 ? QString::number(m_cab.TecnicoAgenda) : QString());
    edtDataAgenda->setText(m_cab.DataAgendada.isValid() ? m_cab.DataAgendada.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edtHoraAgenda->setText(m_cab.HoraAgendada.isValid() ? m_cab.HoraAgendada.toString(QStringLiteral("HH:mm")) : QString());
    lblSituacao->setText(NomeDaSituacao(m_cab.Situacao));
    AplicarTipo();
    m_editado = false;
    m_carregando = false;
    CarregarLinhas();
    CarregarFinanceiro();
    if (m_paginas) m_paginas->Recarregar();
    Habilitar();
}

void TfrmCadOS::Habilitar() {
    const bool ver = m_modo == TModoCadOS::Visualizacao;
    const bool aberta = m_cab.Situacao == SituacaoOS::Aberta || m_cab.Situacao == SituacaoOS::Orcamento;
    for (QWidget* w : std::initializer_list<QWidget*>{edtCliente, edtNome, edtFone, edtDocumento, edtDataInicio, edtHoraInicio, edtPrevisao,
                                                      edtDataTermino, edtHoraTermino, cpAtendente, edtDescricao, edtSerie, edtMarca,
                                                      edtModelo, edtAno, edtKm, edtPlaca, memProblema, memLaudo, memObs})
        w->setEnabled(!ver && m_cab.Situacao != SituacaoOS::Cancelada);
    btnEstornarPagto->setEnabled(PodeEstornar());
    for (QWidget* w : std::initializer_list<QWidget*>{edtProduto, edtDescServicos, edtDescPecas, edtVlDescServicos, edtVlDescPecas,
                                                      edtDescMateriais, edtVlDescMateriais})
        w->setEnabled(!ver && aberta);
    if (auto* b = findChild<TBotaoBS*>(QStringLiteral("btnFinalizar"))) {
        b->setEnabled(!ver);
        b->SetCaption(m_cab.Situacao == SituacaoOS::Orcamento ? QString::fromUtf8("F3 · Aprovar")
                                                              : QString::fromUtf8("F3 · Finalizar OS"));
    }
    if (auto* b = findChild<QWidget*>(QStringLiteral("cxGravar"))) b->setEnabled(!ver);
    // F8 only while something of a concluded order is still to be billed.
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnFaturar")))
        b->setVisible(!ver && m_cab.Situacao == SituacaoOS::Concluida && TOSController::FaturamentoPendente(m_dados, m_os));
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnReceber")))
        b->setVisible(!ver && m_cab.Situacao != SituacaoOS::Cancelada && m_cab.Situacao != SituacaoOS::Orcamento);
}

namespace {
// A line's cell as the grid shows it; a cell left with this text was not changed.
QString TextoDaCelulaDaLinha(const TLinhaOS& l, int coluna) {
    switch (coluna) {
    case 0: return l.Produto > 0 ? QString::number(l.Produto) : QString();
    case 1: return l.Descricao;
    case 2: return MoedaComMilhar(l.Qtd.Arredondado(2));
    case 3: return RS(l.Preco);
    case 4: return RS(l.Total);
    case kColGarantia: return l.Garantia > 0 ? QString::number(l.Garantia) : QString();
    default: return {};
    }
}
}  // namespace

void TfrmCadOS::CarregarLinhas() {
    const QModelIndex antes = dgItens->currentIndex();
    const int atual = antes.row();
    const int colunaAtual = antes.isValid() ? antes.column() : 1;
    const bool servicos = Aba() == QLatin1String("S");
    m_lista = LinhasDaOS(m_dados, m_os, Aba());
    m_servicos.clear();
    if (servicos)
        for (const ExecucaoOS::TServicoOS& s : ExecucaoOS::ServicosDaOS(m_dados, m_os)) m_servicos.insert(s.linha, s);
    m_enchendo = true;
    m_nova = -1;
    m_linhas->setRowCount(0);
    for (const TLinhaOS& l : m_lista) {
        const ExecucaoOS::TServicoOS s = m_servicos.value(l.Codigo);
        QString acao = QStringLiteral("Iniciar");
        if (s.situacao == QLatin1String("A")) acao = QStringLiteral("Concluir");
        else if (s.situacao == QLatin1String("F")) acao = s.termino.date().toString(QStringLiteral("dd/MM/yyyy"));
        QList<QStandardItem*> itens;
        for (int c = 0; c < 8; ++c) itens << new QStandardItem(TextoDaCelulaDaLinha(l, c));
        itens[kColTecnico]->setText(servicos ? s.nomeTecnico : QString());
        itens[kColConcluido]->setText(servicos ? acao : QString());
        for (int i = 2; i < 5; ++i) itens[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        itens[kColGarantia]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        itens[kColConcluido]->setTextAlignment(Qt::AlignCenter);
        m_linhas->appendRow(itens);
    }
    m_enchendo = false;
    if (dgItens->QtdColunas() >= 8) {
        dgItens->Coluna(0)->SetLargura(70);
        dgItens->Coluna(1)->SetLargura(servicos ? 250 : 520);
        for (int c : {2, 3, 4}) dgItens->Coluna(c)->SetLargura(c == 2 ? 70 : 100);
        dgItens->Coluna(kColTecnico)->SetVisivel(servicos);
        dgItens->Coluna(kColConcluido)->SetVisivel(servicos);
        dgItens->Coluna(kColTecnico)->SetLargura(125);
        dgItens->Coluna(kColConcluido)->SetLargura(110);
        dgItens->Coluna(kColGarantia)->SetLargura(80);
        dgItens->Coluna(kColConcluido)->Mao = servicos && m_modo != TModoCadOS::Visualizacao;
        PrepararColunas();
    }
    // The grid stays on the line (and cell) acted on: F6/F7 act on the current one.
    if (!m_lista.isEmpty())
        dgItens->setCurrentIndex(m_linhas->index(std::clamp(atual, 0, int(m_lista.size()) - 1), colunaAtual));
    HabilitarServicoDaLinha();
    MostrarTotais();
}

void TfrmCadOS::PrepararColunas() {
    const bool materiais = Aba() == QLatin1String("M");
    const bool ver = m_modo == TModoCadOS::Visualizacao;
    for (int c = 0; c < dgItens->QtdColunas(); ++c) dgItens->Coluna(c)->SomenteLeitura = ver || !*kCamposDaLinha[c] || c == 4;
    // Searching by a part of the description leaves the code to the list.
    dgItens->Coluna(0)->SomenteLeitura = ver || (m_porParte && !materiais);
    TColunaBS* d = dgItens->Coluna(1);
    d->ListaViva = !materiais;
    d->ListaFonte = materiais ? nullptr : m_fonteProdutos;
    d->ListaChave = QStringLiteral("CODIGO");
    d->ListaTexto = QStringLiteral("DESCRICAO");
    d->ListaCampos = QStringLiteral("CODIGO;DESCRICAO;QTD_ATUAL;PR_VENDA");
    d->ListaLargura = 500;
    d->OnDigitar = [this](TColunaBS*, const QString& t) { return DigitadoNaDescricao(t); };
    d->OnEscolha = [this](TColunaBS*) {
        const int r = m_fonteProdutos->Linha();
        if (r >= 0 && r < m_produtos->rowCount()) m_proposto = m_produtos->Valor(r, 0).toInt();
    };
}

QString TfrmCadOS::DigitadoNaDescricao(const QString& texto) {
    const QString letras = LetrasDaBuscaOS(texto);
    std::vector<QVariantList> linhas;
    for (const TProdutoDaLinhaOS& p : ProdutosParaLinhaOS(m_dados, Aba(), letras))
        linhas.push_back({p.Codigo, p.Descricao, QVariant::fromValue(p.Estoque), QVariant::fromValue(p.Preco)});
    m_produtos->Definir({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD_ATUAL"), QStringLiteral("PR_VENDA")},
                        {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Decimal}, std::move(linhas));
    m_fonteProdutos->IrPara(0);
    m_proposto = !letras.trimmed().isEmpty() && m_produtos->rowCount() > 0 ? m_produtos->Valor(0, 0).toInt() : 0;
    return letras;
}

void TfrmCadOS::NovaLinha() {
    if (m_modo == TModoCadOS::Visualizacao) return;
    const int coluna = Aba() == QLatin1String("M") || m_porParte ? 1 : 0;
    if (m_nova >= 0) {
        dgItens->setCurrentIndex(m_linhas->index(m_nova, coluna));
        return;
    }
    if (!GravarCabecalho()) return;
    const QString recusa = RecusaDeNovaLinhaOS(m_cab.Situacao);
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    m_enchendo = true;
    QList<QStandardItem*> vazia;
    for (int c = 0; c < 8; ++c) vazia << new QStandardItem;
    vazia[2]->setText(QStringLiteral("1,00"));
    m_linhas->appendRow(vazia);
    m_enchendo = false;
    m_nova = m_linhas->rowCount() - 1;
    m_proposto = 0;
    dgItens->setFocus();
    dgItens->setCurrentIndex(m_linhas->index(m_nova, coluna));
}

void TfrmCadOS::GravarCelula(int linha, int coluna, const QString& texto) {
    if (m_modo == TModoCadOS::Visualizacao || coluna < 0 || coluna >= 8 || !*kCamposDaLinha[coluna]) return;
    const bool nova = linha == m_nova && linha >= m_lista.size();
    if (!nova && (linha < 0 || linha >= m_lista.size())) return;
    // A second commit of the same cell finds the grid read again.
    if (!nova && m_linhas->index(linha, coluna).data().toString() != texto) return;
    const QString aba = Aba();
    const QString campo = QLatin1String(kCamposDaLinha[coluna]);
    int codigo = nova ? 0 : m_lista[linha].Codigo;
    TRecusaLinhaOS r;
    if (coluna == 1 && aba != QLatin1String("M")) {
        // The description column picks a product: the one the letters found.
        const int produto = m_proposto;
        m_proposto = 0;
        if (produto <= 0 || (!nova && produto == m_lista[linha].Produto)) {
            if (!nova) CarregarLinhas();
            return;
        }
        r = nova ? IncluirLinhaOS(m_dados, m_os, aba, produto, Decimal(1, 0))
                 : AlterarCelulaDaLinhaOS(m_dados, m_os, codigo, QStringLiteral("FK_PRODUTO"), QString::number(produto));
    } else if (nova) {
        if (texto.trimmed().isEmpty() || coluna > 1) return;  // the line waits for its code or text
        // Letters typed in the window are capitals.
        r = IncluirLinhaDigitadaOS(m_dados, m_os, aba, campo, texto.toUpper());
    } else {
        if (texto == TextoDaCelulaDaLinha(m_lista[linha], coluna)) return;
        QString t = coluna == 1 ? texto.toUpper() : texto;
        if (coluna == 3) t.remove(QStringLiteral("R$"));
        r = AlterarCelulaDaLinhaOS(m_dados, m_os, codigo, campo, t.trimmed());
    }
    if (!r.Vazia()) Avisar(r.Titulo, r.Mensagem);
    else EscolherGradeDoItem(nova ? UltimaLinhaOS(m_dados, m_os) : codigo);
    const int antes = int(m_lista.size());
    CarregarLinhas();
    // The typing goes on in the grid (the cell's editor went with the rows read again).
    dgItens->setFocus();
    // A line just stored goes on to its quantity; a refused one is shown as stored.
    if (nova && r.Vazia() && m_lista.size() > antes) dgItens->setCurrentIndex(m_linhas->index(int(m_lista.size()) - 1, 2));
    else if (!nova)
        for (int i = 0; i < m_lista.size(); ++i)
            if (m_lista[i].Codigo == codigo) dgItens->setCurrentIndex(m_linhas->index(i, coluna));
}

const ExecucaoOS::TServicoOS* TfrmCadOS::ServicoAtual() const {
    const int i = dgItens->currentIndex().row();
    if (Aba() != QLatin1String("S") || i < 0 || i >= m_lista.size()) return nullptr;
    const auto it = m_servicos.constFind(m_lista[i].Codigo);
    return it == m_servicos.constEnd() ? nullptr : &*it;
}

void TfrmCadOS::HabilitarServicoDaLinha() {
    if (!cxAbrir) return;
    const ExecucaoOS::TServicoOS* s = m_modo == TModoCadOS::Visualizacao ? nullptr : ServicoAtual();
    cxAbrir->setEnabled(s && s->situacao != QLatin1String("A"));
    cxFechar->setEnabled(s && s->situacao == QLatin1String("A"));
}

void TfrmCadOS::IniciarServico() {
    const ExecucaoOS::TServicoOS* s = ServicoAtual();
    if (!s || !cxAbrir->isEnabled()) return;
    ServicoDaLinhaOS::Iniciar(m_dados, s->linha);
    // The line's state, the timeline's step and the technician's hours row.
    CarregarLinhas();
    m_paginas->RecarregarEventos();
    m_paginas->RecarregarHoras();
}

void TfrmCadOS::FinalizarServico() {
    const ExecucaoOS::TServicoOS* s = ServicoAtual();
    if (!s || !cxFechar->isEnabled()) return;
    ServicoDaLinhaOS::Finalizar(m_dados, s->linha);
    // The line's state, the timeline's step and the technician's hours row.
    CarregarLinhas();
    m_paginas->RecarregarEventos();
    m_paginas->RecarregarHoras();
}

void TfrmCadOS::ClicarNaLinha(int linha, int coluna) {
    if (coluna != kColConcluido || Aba() != QLatin1String("S") || linha < 0 || linha >= m_lista.size() ||
        m_modo == TModoCadOS::Visualizacao)
        return;
    dgItens->setCurrentIndex(m_linhas->index(linha, 1));
    const ExecucaoOS::TServicoOS* s = ServicoAtual();
    if (s && s->situacao == QLatin1String("A"))
        FinalizarServico();
    else
        IniciarServico();
}

void TfrmCadOS::EscolherTecnicoDaLinha(int linha) {
    if (Aba() != QLatin1String("S") || linha < 0 || linha >= m_lista.size() || m_modo == TModoCadOS::Visualizacao) return;
    dgItens->setCurrentIndex(m_linhas->index(linha, 1));
    if (ServicoDaLinhaOS::EscolherTecnico(m_dados, m_lista[linha].Codigo)) {
        CarregarLinhas();
        m_paginas->RecarregarHoras();
    }
}

void TfrmCadOS::RecarregarListasDePessoas() {
    const int escolhido = m_atendentes.value(cpAtendente->ItemIndex(), 0);
    const bool carregando = m_carregando;
    m_carregando = true;
    CarregarAtendentes();
    const qsizetype i = m_atendentes.indexOf(escolhido);
    if (i >= 0) cpAtendente->SetItemIndex(int(i));
    m_carregando = carregando;
}

void TfrmCadOS::MostrarTotais() {
    const TTotaisOS t = LerTotaisOS(m_dados, m_os);
    lblServicos->setText(QString::fromUtf8("Serviços: ") + RS(t.TotalServicos));
    lblPecas->setText(QString::fromUtf8("Peças: ") + RS(t.TotalPecas));
    lblMateriais->setText(QStringLiteral("Materiais: ") + RS(t.TotalMateriais));
    lblTotal->setText(QStringLiteral("Total: ") + RS(t.TotalGeral));
    const TResumoReceberOS r = LerResumoReceberOS(m_dados, m_os);
    lblFinanceiro->setText(QStringLiteral("Recebido: ") + RS(r.Recebido) + QStringLiteral("  Pendente: ") + RS(r.Pendente));
}

bool TfrmCadOS::GravarCabecalho() {
    if (!m_editado || m_modo == TModoCadOS::Visualizacao) return true;
    TCabecalhoOS c = m_cab;
    bool ok = false;
    c.Cliente = edtCliente->text().trimmed().isEmpty() ? 0 : edtCliente->text().trimmed().toInt(&ok);
    if (!edtCliente->text().trimmed().isEmpty() && (!ok || c.Cliente <= 0)) {
        Avisar(kAtencao, QString::fromUtf8("Código de cliente inválido."));
        edtCliente->setFocus();
        return false;
    }
    c.Nome = edtNome->text();
    c.Fone = edtFone->text();
    c.Documento = edtDocumento->text();
    c.Atendente = m_atendentes.value(cpAtendente->ItemIndex(), 0);
    c.Descricao = edtDescricao->text();
    c.NumeroSerie = edtSerie->text();
    c.Marca = edtMarca->text();
    c.Modelo = edtModelo->text();
    c.Problema = memProblema->toPlainText();
    c.Laudo = memLaudo->toPlainText();
    c.Observacao = memObs->toPlainText();
    QString erro;
    if (!LerObjetoDigitadoOS(edtAno->text(), edtKm->text(), edtPlaca->text(), c, erro)) {
        Avisar(kAtencao, erro);
        return false;
    }
    if (!LerAgenda(c) || !LerDatas(c)) return false;
    erro = GravarCabecalhoOS(m_dados, c);
    if (!erro.isEmpty()) {
        Avisar(kAtencao, erro);
        return false;
    }
    RecarregarOS();
    return true;
}

bool TfrmCadOS::LerAgenda(TCabecalhoOS& c) {
    QString erro;
    const QString tecnico = edtTecnicoAgenda->text().trimmed();
    bool ok = true;
    c.TecnicoAgenda = tecnico.isEmpty() ? 0 : tecnico.toInt(&ok);
    if (!ok || c.TecnicoAgenda < 0) {
        Avisar(kAtencao, QString::fromUtf8("Código do técnico da agenda inválido."));
        edtTecnicoAgenda->setFocus();
        return false;
    }
    // A date already shown as dd/MM/yyyy reads back as DDMMYYYY.
    if (!LerDataAgendaOS(edtDataAgenda->text(), Relogio::Agora().date(), c.DataAgendada, erro)) {
        Avisar(kAtencao, erro);
        edtDataAgenda->setFocus();
        return false;
    }
    if (!LerHoraAgendaOS(edtHoraAgenda->text(), c.HoraAgendada, erro)) {
        Avisar(kAtencao, erro);
        edtHoraAgenda->setFocus();
        return false;
    }
    return true;
}

bool TfrmCadOS::LerDatas(TCabecalhoOS& c) {
    QString erro;
    const struct {
        QLineEdit* caixa;
        const char* campo;
        QDate* data;
        QTime* hora;
    } caixas[] = {{edtDataInicio, "Início", &c.DataInicio, nullptr},  {edtHoraInicio, "Início", nullptr, &c.HoraInicio},
                  {edtPrevisao, "Previsão", &c.Previsao, nullptr},    {edtDataTermino, "Término", &c.DataTermino, nullptr},
                  {edtHoraTermino, "Término", nullptr, &c.HoraTermino}};
    for (const auto& k : caixas) {
        const QString campo = QString::fromUtf8(k.campo);
        const bool ok = k.data ? LerDataDaTelaOS(k.caixa->text(), campo, *k.data, erro) : LerHoraDaTelaOS(k.caixa->text(), campo, *k.hora, erro);
        if (!ok) {
            Avisar(kAtencao, erro);
            k.caixa->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmCadOS::AplicarCliente(int cliente) {
    const TClienteDaOS c = ClienteDaOS(m_dados, cliente);
    if (c.Codigo <= 0) return;
    edtCliente->setText(QString::number(c.Codigo));
    edtNome->setText(c.Razao.left(50));
    edtDocumento->setText(c.Ie.left(20));
    edtFone->setText(c.Fone.left(14));
    lstClientes->SetConhecido(edtNome->text());
    m_editado = true;
    const QString aviso = AvisoDeGarantiaOS(m_dados, c.Codigo, m_os, Relogio::Agora().date());
    if (!aviso.isEmpty()) Informar(QStringLiteral("Retorno em garantia"), aviso);
}

bool TfrmCadOS::FiltrarNome(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (!lstClientes->isVisible()) return false;
            const auto c = lstClientes->Escolhido();
            lstClientes->Fechar();
            if (c) AplicarCliente(c->Codigo);
            return true;
        }
        return lstClientes->Tecla(tecla);
    }
    // Leaving the box takes the list's current customer.
    if (e->type() == QEvent::FocusOut && lstClientes->isVisible()) {
        const auto c = lstClientes->Escolhido();
        lstClientes->Fechar();
        if (c) AplicarCliente(c->Codigo);
    }
    return false;
}

void TfrmCadOS::ConferirConflitoAgenda() {
    QString erro, conflito;
    QDate data;
    QTime hora;
    const int tecnico = edtTecnicoAgenda->text().trimmed().toInt();
    if (!LerDataAgendaOS(edtDataAgenda->text(), Relogio::Agora().date(), data, erro) || !LerHoraAgendaOS(edtHoraAgenda->text(), hora, erro))
        return;
    if (tecnico <= 0 || !data.isValid() || !hora.isValid()) return;
    if (TOSController::ConflitoAgenda(m_dados, m_os, tecnico, data, hora, conflito))
        Avisar(QStringLiteral("Agenda"), QStringLiteral("Atenção: ") + conflito);
}

void TfrmCadOS::LancarCodigoDeBarras() {
    const QString texto = edtProduto->text().trimmed();
    if (texto.isEmpty()) return;
    if (!GravarCabecalho()) return;
    const TRecusaLinhaOS r = LancarPorCodigoDeBarrasOS(m_dados, m_os, Aba(), texto);
    if (!r.Vazia()) {
        Avisar(r.Titulo, r.Mensagem);
        return;
    }
    EscolherGradeDoItem(UltimaLinhaOS(m_dados, m_os));
    edtProduto->clear();
    CarregarLinhas();
    if (m_linhas->rowCount() > 0) dgItens->setCurrentIndex(m_linhas->index(m_linhas->rowCount() - 1, 1));
    edtProduto->setFocus();
}

void TfrmCadOS::ExcluirLinha() {
    const int i = dgItens->currentIndex().row();
    if (i < 0 || i >= m_lista.size() || m_modo == TModoCadOS::Visualizacao) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Excluir Item?"))) return;
    const TRecusaLinhaOS r = ExcluirLinhaOS(m_dados, m_os, m_lista[i].Codigo);
    if (!r.Vazia()) Avisar(r.Titulo, r.Mensagem);
    CarregarLinhas();
}

void TfrmCadOS::AplicarDesconto(QLineEdit* campo, const QString& tipo, bool percentual) {
    if (m_carregando || !campo->isModified()) return;
    campo->setModified(false);
    const Decimal valor = ValorDigitadoOS(campo->text());
    const QString erro = AplicarDescontoOS(m_dados, m_os, tipo, valor, percentual);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    MostrarTotais();
}

bool TfrmCadOS::AprovarOrcamento() {
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QStringLiteral("APROVAR o orçamento %1?\r\nA OS entra em execução (EM ABERTO).").arg(m_os)))
        return false;
    const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, m_os, SituacaoOS::Aberta, false);
    if (!r.Sucesso) {
        Avisar(kAtencao, r.Mensagem);
        return false;
    }
    RecarregarOS();
    Avisar(kAtencao, QString::fromUtf8("Orçamento aprovado! A OS está EM ABERTO para execução."));
    OferecerWhatsOS(m_dados, m_os, QStringLiteral("APROVACAO"), QStringLiteral("Confirmar a aprovação ao cliente por WhatsApp?"), this);
    return true;
}

void TfrmCadOS::AbrirExecucao() {
    // The window opened shows what this one's pages hold, and this one
    // shows afterwards what that one saved.
    if (!GravarCabecalho() || !m_paginas->GravarCampos()) return;
    TfrmExecucaoOS f(m_dados, m_os, m_modo == TModoCadOS::Visualizacao, this);
    f.exec();
    m_paginas->RecarregarCampos();
    RecarregarOS();
}

void TfrmCadOS::Gravar() {
    if (m_modo == TModoCadOS::Visualizacao) return;
    if (m_editado) {
        if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja salvar OS?"))) return;
        if (!GravarCabecalho()) return;
    }
    if (!m_paginas->GravarCampos()) return;
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("OS salva com sucesso!"));
}

void TfrmCadOS::Finalizar() {
    if (m_modo == TModoCadOS::Visualizacao) return;
    // One run at a time: the button comes back whatever the run ends in.
    auto* botao = findChild<QWidget*>(QStringLiteral("btnFinalizar"));
    if (botao && !botao->isEnabled()) return;
    if (botao) botao->setEnabled(false);
    const auto fim = qScopeGuard([this, botao] {
        if (botao) botao->setEnabled(m_modo != TModoCadOS::Visualizacao);
    });
    if (!GravarCabecalho()) return;
    if (m_cab.Situacao == SituacaoOS::Faturada) {
        Avisar(QString::fromUtf8("O.S. já faturada"), QString::fromUtf8("Esta O.S. já foi concluída e faturada: não há o que "
                                                                        "finalizar.\r\n\r\nServiço ou peça nova vai em uma nova O.S."));
        return;
    }
    if (LinhasDaOS(m_dados, m_os, QStringLiteral("S")).isEmpty() && LinhasDaOS(m_dados, m_os, QStringLiteral("P")).isEmpty() &&
        LinhasDaOS(m_dados, m_os, QStringLiteral("M")).isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe os Itens da OS!"));
        return;
    }
    if (m_cab.Situacao == SituacaoOS::Orcamento) {
        AprovarOrcamento();
        return;
    }
    if (!ConfirmarPendenciasDaConclusao()) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que FINALIZAR OS?"))) return;
    if (!MarcarTermino()) return;
    // The required extra fields are checked on what is stored: what was typed goes first.
    if (!m_paginas->GravarCampos()) return;
    TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, m_os, SituacaoOS::Concluida, false);
    if (!r.Sucesso && r.FaltouSupervisor &&
        SupervisorAutorizouOS(m_dados, QString::fromUtf8("Concluir a Ordem de Serviço.")))
        r = TOSController::MudarStatusPorEspelho(m_dados, m_os, SituacaoOS::Concluida, true);
    if (!r.Sucesso) {
        // The required extra fields speak of the tab this editor calls "Campos Extras".
        Avisar(kAtencao, QString(r.Mensagem).replace(QStringLiteral("(aba Campos Extras da OS) antes de concluir!"),
                                                     QStringLiteral("(aba Campos Extras) antes de finalizar!")));
        return;
    }
    RecarregarOS();
    OferecerWhatsOS(m_dados, m_os, QStringLiteral("CONCLUSAO"), QStringLiteral("Avisar o cliente por WhatsApp que a OS está pronta?"),
                    this);
    if (TOSController::FaturamentoPendente(m_dados, m_os) &&
        Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("OS concluida com sucesso.\r\nDeseja FATURAR agora (NF-e / NFS-e)?")))
        Faturar();
}

bool TfrmCadOS::ConfirmarPendenciasDaConclusao() {
    const ExecucaoOS::TPendenciasConclusaoOS p = ExecucaoOS::PendenciasDaConclusao(m_dados, m_os);
    if (p.emExecucao > 0 &&
        !Confirmar(QString::fromUtf8("Serviços em execução"),
                   QString::fromUtf8("%1 serviço(s) iniciado(s) e ainda NÃO finalizado(s) (F7).\r\nConcluir a OS mesmo assim?").arg(p.emExecucao)))
        return false;
    if (p.semTecnico > 0 &&
        !Confirmar(QString::fromUtf8("Comissão"),
                   QString::fromUtf8("%1 serviço(s) sem técnico atribuído não gerarão comissão.\r\nConcluir mesmo assim?").arg(p.semTecnico)))
        return false;
    if (!p.tecnicosSemComissao.isEmpty() &&
        !Confirmar(QString::fromUtf8("Comissão"),
                   QString::fromUtf8("Técnico(s) sem % de comissão no cadastro: ") + p.tecnicosSemComissao +
                       QString::fromUtf8(".\r\nA comissão deles sairá R$ 0,00 - configure o campo Comissão no cadastro de "
                                         "Pessoas.\r\nConcluir mesmo assim?")))
        return false;
    return true;
}

bool TfrmCadOS::MarcarTermino() {
    // The end is the moment the order is concluded, written with the rest of
    // the header so a refusal further on keeps it (and the screen shows it).
    const QDateTime agora = Relogio::Agora();
    edtDataTermino->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    edtHoraTermino->setText(agora.time().toString(QStringLiteral("HH:mm")));
    m_editado = true;
    return GravarCabecalho();
}

bool TfrmCadOS::BotaoAoAlcance(const QString& nome) const {
    const auto* b = findChild<QWidget*>(nome);
    return b && b->isEnabled() && !b->isHidden();
}

void TfrmCadOS::Faturar() {
    if (m_editado) {
        Avisar(kAtencao, QStringLiteral("Grave a OS antes de faturar."));
        return;
    }
    auto* b = findChild<QWidget*>(QStringLiteral("btnFaturar"));
    if (b) b->setEnabled(false);
    try {
        FaturarOSInterativo(m_dados, m_os, this);
    } catch (...) {
        if (b) b->setEnabled(true);
        RecarregarOS();
        throw;
    }
    if (b) b->setEnabled(true);
    RecarregarOS();
}

void TfrmCadOS::Receber() {
    if (m_editado) {
        Avisar(kAtencao, QStringLiteral("Grave a OS antes de receber."));
        return;
    }
    if (AbrirReceberOS(m_dados, m_os, this)) RecarregarOS();
}

void TfrmCadOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    case Qt::Key_F3: Finalizar(); return;
    case Qt::Key_F4:
    case Qt::Key_F5:
        m_cadastros->Tecla(e);
        return;
    case Qt::Key_F6: IniciarServico(); return;
    case Qt::Key_F7: FinalizarServico(); return;
    // F8 and F9 do what their buttons do, only while the buttons are there to press.
    case Qt::Key_F8:
        if (BotaoAoAlcance(QStringLiteral("btnFaturar"))) Faturar();
        return;
    case Qt::Key_F9:
        if (BotaoAoAlcance(QStringLiteral("btnReceber"))) Receber();
        return;
    case Qt::Key_F11: edtProduto->setFocus(); return;
    case Qt::Key_W:
        if (e->modifiers() & Qt::ControlModifier) {
            EnviarWhats();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (dgItens->hasFocus()) {
            ExcluirLinha();
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCadOS::EscolherGradeDoItem(int item) {
    const std::optional<TLinhaOS> l = LinhaDaOS(m_dados, m_os, item);
    if (!l || GradesDaLinhaOS(m_dados, l->Produto).isEmpty()) return;
    TFrmGradeOS f(this);
    f.AbreGrade(m_dados, l->Produto);
    f.exec();
    if (f.idGrade <= 0) return;
    const TRecusaLinhaOS r = AplicarGradeNaLinhaOS(m_dados, m_os, item, f.idGrade);
    if (!r.Vazia()) Avisar(r.Titulo, r.Mensagem);
}

void TfrmCadOS::EnviarWhats() {
    if (GravarCabecalho()) AbrirWhatsOS(m_dados, m_os, {}, this);
}

void TfrmCadOS::reject() {
    // Leaving keeps what was typed, the extra fields included.
    if (!GravarCabecalho() || !m_paginas->GravarCampos()) return;
    // A new order left without anything is given back.
    if (m_modo == TModoCadOS::Inclusao) TOSController::ExcluirOSSeVazia(m_dados, m_os);
    QDialog::reject();
}
