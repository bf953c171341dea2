#include "services/telas/FrmExecucaoOS.h"

#include "platform/base/Relogio.h"

#include "ui/kit/Botao.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QTimer>
#include <QFileInfo>
#include <QUrl>
#include <QDesktopServices>
#include <QFileDialog>
#include <QVBoxLayout>

using namespace ExecucaoOS;

namespace {
QString Estado(const QString& s) {
    if (s == QLatin1String("A")) return QStringLiteral("Em andamento");
    if (s == QLatin1String("F")) return QStringLiteral("Concluído");
    return QStringLiteral("Não iniciado");
}
QString Momento(const QDateTime& m) { return m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(); }

// The "Concluído em" cell is the line's action: a click finishes a service in
// progress and starts any other; a finished one shows when it ended.
QStandardItem* CelulaDeAcao(const ExecucaoOS::TServicoOS& s) {
    QString texto = QStringLiteral("Iniciar");
    if (s.situacao == QLatin1String("A")) texto = QStringLiteral("Concluir");
    else if (s.situacao == QLatin1String("F")) texto = Momento(s.termino);
    auto* item = new QStandardItem(texto);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
}  // namespace

TfrmExecucaoOS::TfrmExecucaoOS(TDados& dados, int os, bool somenteVer, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_os(os), m_somenteVer(somenteVer) {
    setObjectName(QStringLiteral("frmExecucaoOS"));
    setWindowTitle(QStringLiteral("Execução da O.S ") + QString::number(os));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1000, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Execução da O.S ") + QString::number(os),
                                    QStringLiteral("Serviços iniciados e concluídos, horas dos técnicos e campos extras.")));
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("pgExecucao"));
    paginas->tabBar()->setObjectName(QStringLiteral("barraAbasExecucao"));
    // A click on a tab keeps the keyboard there: the arrows move between the pages.
    paginas->tabBar()->setFocusPolicy(Qt::StrongFocus);
    // Services.
    auto* pServicos = new QWidget(paginas);
    auto* ls = new QVBoxLayout(pServicos);
    m_servicos = new QStandardItemModel(0, 5, this);
    m_servicos->setHorizontalHeaderLabels({QStringLiteral("Serviço"), QStringLiteral("Técnico"), QStringLiteral("Situação"),
                                           QStringLiteral("Iniciado em"), QStringLiteral("Concluído em")});
    dgServicos = new TGradeBS(pServicos);
    dgServicos->setObjectName(QStringLiteral("dgServicos"));
    dgServicos->SetSomenteLeitura(true);
    dgServicos->SetBotaoIncluir(false);
    dgServicos->SetTextoVazio(QStringLiteral("Nenhum serviço nesta O.S"));
    dgServicos->setModel(m_servicos);
    dgServicos->Coluna(4)->SetAlinhamento(Qt::AlignHCenter);
    // Only where a click acts: viewing an order, the cell is plain text.
    dgServicos->Coluna(4)->Mao = !m_somenteVer;
    // The action cell: amber to finish, green once finished, blue to start.
    dgServicos->OnCorDaLinha = [this](const QModelIndex& i) -> std::optional<TCorDaLinhaBS> {
        if (i.column() != 4 || i.row() < 0 || i.row() >= m_lista.size()) return std::nullopt;
        const QString& s = m_lista[i.row()].situacao;
        if (s == QLatin1String("A")) return TCorDaLinhaBS{0xFDF3CD, 0x946A15, true, true};
        if (s == QLatin1String("F")) return TCorDaLinhaBS{0xDCF5D8, 0x2E7C1E, true, true};
        return TCorDaLinhaBS{0xECF6FD, 0x0069D2, true, true};
    };
    connect(dgServicos, &QTableView::clicked, this, [this](const QModelIndex& i) { ClicarNaAcao(i.row(), i.column()); });
    ls->addWidget(dgServicos);
    paginas->addTab(pServicos, QStringLiteral("Serviços"));
    // Hours.
    auto* pHoras = new QWidget(paginas);
    auto* lh = new QVBoxLayout(pHoras);
    lblComissaoPrev = new QLabel(pHoras);
    lblComissaoPrev->setObjectName(QStringLiteral("lblComissaoPrev"));
    lblComissaoPrev->setFont(FonteDoTexto(11, true));
    lh->addWidget(lblComissaoPrev);
    m_horas = new QStandardItemModel(0, 8, this);
    m_horas->setHorizontalHeaderLabels({QStringLiteral("Téc. (cód)"), QStringLiteral("Técnico"), QStringLiteral("Início"), QStringLiteral("Hora"),
                                        QStringLiteral("Fim"), QStringLiteral("Hora"), QStringLiteral("Horas"), QStringLiteral("Observação")});
    dgHoras = new TGradeBS(pHoras);
    dgHoras->setObjectName(QStringLiteral("dgHoras"));
    dgHoras->SetSomenteLeitura(m_somenteVer);
    dgHoras->SetBotaoIncluir(!m_somenteVer);
    dgHoras->SetTextoVazio(QStringLiteral("Nenhuma hora apontada"));
    dgHoras->setModel(m_horas);
    dgHoras->Coluna(1)->SomenteLeitura = true;
    for (const auto& [coluna, largura] : {std::pair{0, 80}, {1, 200}, {2, 100}, {3, 60}, {4, 100}, {5, 60}, {6, 70}, {7, 260}})
        dgHoras->Coluna(coluna)->SetLargura(largura);
    // Every edited row is posted at once; a new row waits for its technician.
    connect(m_horas, &QStandardItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (!m_enchendoHoras) GravarLinhaDeHoras(i.row());
    });
    lh->addWidget(dgHoras);
    paginas->addTab(pHoras, QStringLiteral("Horas Trabalhadas"));
    // Extra fields.
    auto* rolagem = new QScrollArea(paginas);
    rolagem->setObjectName(QStringLiteral("sbEAV"));
    rolagem->setWidgetResizable(true);
    auto* pCampos = new QWidget(rolagem);
    MontarCampos(pCampos);
    rolagem->setWidget(pCampos);
    paginas->addTab(rolagem, QStringLiteral("Campos Extras"));
    paginas->addTab(MontarChecklist(), QStringLiteral("Checklist"));
    paginas->addTab(MontarAnexos(), QStringLiteral("Anexos"));
    caixa->addWidget(paginas, 1);

    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QStringLiteral("F6 · Iniciar"), QStringLiteral("Inicia (ou reinicia) o serviço selecionado"), [this] { Iniciar(); },
                       fnProcessar)
        ->setObjectName(QStringLiteral("cxAbrir"));
    CriarBotaoDaFuncao(barra, QStringLiteral("F7 · Concluir"), QStringLiteral("Conclui o serviço em andamento"), [this] { Finalizar(); },
                       fnGravar)
        ->setObjectName(QStringLiteral("cxFechar"));
    CriarBotaoDaFuncao(barra, QStringLiteral("Técnico"), QStringLiteral("Escolhe o técnico do serviço selecionado"),
                       [this] { EscolherTecnico(); }, fnEditar)
        ->setObjectName(QStringLiteral("btTecnico"));
    CriarBotaoDaFuncao(barra, QStringLiteral("Lançar horas"), QStringLiteral("Aponta horas de um técnico nesta O.S"), [this] { LancarHoras(); },
                       fnNovo)
        ->setObjectName(QStringLiteral("btHoras"));
    CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava os campos extras"), [this] { GravarCampos(); }, fnGravar)
        ->setObjectName(QStringLiteral("btGravarCampos"));
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    if (m_somenteVer)
        for (const char* nome : {"cxAbrir", "cxFechar", "btTecnico", "btHoras", "btGravarCampos"})
            if (auto* b = findChild<QWidget*>(QLatin1String(nome))) b->setEnabled(false);
    if (m_somenteVer)
        for (const char* nome : {"btnCarregarChk", "btnAddAnexo", "btnExcluirAnexo"})
            if (auto* b = findChild<QWidget*>(QLatin1String(nome))) b->setEnabled(false);
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o arquivo para anexar na OS"), QString(),
                                            QStringLiteral("Todos os arquivos (*)"));
    };
    AbrirArquivo = [](const QString& caminho) { return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); };
    Recarregar();
    RecarregarChecklist();
    RecarregarAnexos();
}

namespace {
TBotaoBS* BotaoDaPagina(QWidget* pai, QHBoxLayout* linha, const char* nome, const QString& texto, const QString& dica,
                        std::function<void()> acao) {
    auto* b = new TBotaoBS(pai);
    b->setObjectName(QLatin1String(nome));
    b->SetCaption(texto);
    b->SetHint(dica);
    // The kit's button has no size of its own: without one the layout gives it none.
    b->setFixedSize(120, 30);
    QObject::connect(b, &TBotaoBS::clicked, pai, std::move(acao));
    linha->addWidget(b);
    return b;
}
}  // namespace

QWidget* TfrmExecucaoOS::MontarChecklist() {
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    auto* botoes = new QHBoxLayout;
    BotaoDaPagina(p, botoes, "btnCarregarChk", QStringLiteral("Carregar"),
                  QStringLiteral("Carregar os itens de checklist cadastrados no Tipo de O.S"), [this] { CarregarChecklist(); });
    botoes->addStretch();
    l->addLayout(botoes);
    m_checklist = new QStandardItemModel(0, 3, this);
    m_checklist->setHorizontalHeaderLabels(
        {QStringLiteral("Item do checklist"), QStringLiteral("Resposta"), QString::fromUtf8("Observação")});
    dgChecklist = new TGradeBS(p);
    dgChecklist->setObjectName(QStringLiteral("dgChecklist"));
    dgChecklist->SetBotaoIncluir(false);
    dgChecklist->SetTextoVazio(QStringLiteral("Nenhum item de checklist nesta O.S"));
    dgChecklist->setModel(m_checklist);
    dgChecklist->Coluna(0)->SomenteLeitura = true;
    if (m_somenteVer) dgChecklist->SetSomenteLeitura(true);
    l->addWidget(dgChecklist);
    connect(m_checklist, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) { GravarResposta(i->row()); });
    return p;
}

QWidget* TfrmExecucaoOS::MontarAnexos() {
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    auto* botoes = new QHBoxLayout;
    BotaoDaPagina(p, botoes, "btnAddAnexo", QStringLiteral("Adicionar"), QStringLiteral("Anexar um arquivo a esta O.S"),
                  [this] { AdicionarAnexo(); });
    BotaoDaPagina(p, botoes, "btnAbrirAnexo", QStringLiteral("Abrir"), QStringLiteral("Abrir o anexo selecionado"),
                  [this] { AbrirAnexo(); });
    BotaoDaPagina(p, botoes, "btnExcluirAnexo", QStringLiteral("Excluir"), QStringLiteral("Remover o anexo selecionado"),
                  [this] { ExcluirAnexo(); });
    botoes->addStretch();
    l->addLayout(botoes);
    m_anexos = new QStandardItemModel(0, 4, this);
    m_anexos->setHorizontalHeaderLabels({QString::fromUtf8("Descrição"), QString::fromUtf8("Arquivo (relativo à pasta base)"),
                                         QStringLiteral("Data/Hora"), QString::fromUtf8("Usuário")});
    dgAnexos = new TGradeBS(p);
    dgAnexos->setObjectName(QStringLiteral("dgAnexos"));
    dgAnexos->SetSomenteLeitura(true);
    dgAnexos->SetBotaoIncluir(false);
    dgAnexos->SetTextoVazio(QStringLiteral("Nenhum anexo nesta O.S"));
    dgAnexos->setModel(m_anexos);
    l->addWidget(dgAnexos);
    return p;
}

void TfrmExecucaoOS::RecarregarChecklist() {
    const QSignalBlocker quieto(m_checklist);
    m_respostas = ExecucaoOS::Checklist(m_dados, m_os);
    m_checklist->setRowCount(0);
    for (const ExecucaoOS::TRespostaChecklistOS& r : m_respostas) {
        auto* item = new QStandardItem(r.item);
        item->setEditable(false);
        m_checklist->appendRow({item, new QStandardItem(r.resposta), new QStandardItem(r.observacao)});
    }
    dgChecklist->viewport()->update();
}

void TfrmExecucaoOS::CarregarChecklist() {
    Avisar(QString::fromUtf8("Atenção"), ExecucaoOS::CarregarChecklist(m_dados, m_os));
    RecarregarChecklist();
}

void TfrmExecucaoOS::GravarResposta(int linha) {
    if (linha < 0 || linha >= m_respostas.size()) return;
    QString msg;
    if (!ExecucaoOS::GravarRespostaChecklist(m_dados, m_respostas[linha].codigo, m_checklist->item(linha, 1)->text(),
                                             m_checklist->item(linha, 2)->text(), msg))
        Avisar(QString::fromUtf8("Atenção"), msg);
    // The grid shows what is stored (upper-cased, or the earlier answer).
    QTimer::singleShot(0, this, [this] { RecarregarChecklist(); });
}

void TfrmExecucaoOS::RecarregarAnexos() {
    m_listaAnexos = ExecucaoOS::Anexos(m_dados, m_os);
    m_anexos->setRowCount(0);
    for (const ExecucaoOS::TAnexoOS& a : m_listaAnexos)
        m_anexos->appendRow({new QStandardItem(a.descricao), new QStandardItem(a.arquivo),
                             new QStandardItem(Momento(a.dataHora)), new QStandardItem(a.usuario)});
    dgAnexos->viewport()->update();
}

void TfrmExecucaoOS::AdicionarAnexo() {
    const QString origem = EscolherArquivo ? EscolherArquivo() : QString();
    if (origem.isEmpty()) return;
    QString msg;
    if (!ExecucaoOS::AnexarArquivo(m_dados, m_os, origem, msg)) Avisar(QString::fromUtf8("Atenção"), msg);
    RecarregarAnexos();
}

void TfrmExecucaoOS::AbrirAnexo() {
    const int linha = dgAnexos->currentIndex().row();
    if (linha < 0 || linha >= m_listaAnexos.size()) return;
    const QString caminho = ExecucaoOS::CaminhoDoAnexo(m_dados, m_listaAnexos[linha].arquivo);
    if (!QFileInfo::exists(caminho)) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Arquivo não encontrado: ") + caminho);
        return;
    }
    if (AbrirArquivo) AbrirArquivo(caminho);
}

void TfrmExecucaoOS::ExcluirAnexo() {
    const int linha = dgAnexos->currentIndex().row();
    if (linha < 0 || linha >= m_listaAnexos.size()) return;
    if (!::Confirmar(QStringLiteral("Confirmacao"), QStringLiteral("Excluir o anexo selecionado? (o arquivo fisico e mantido na pasta)")))
        return;
    QString msg;
    if (!ExecucaoOS::ExcluirAnexo(m_dados, m_listaAnexos[linha].codigo, msg)) Avisar(QString::fromUtf8("Atenção"), msg);
    RecarregarAnexos();
}

void TfrmExecucaoOS::MontarCampos(QWidget* pagina) {
    m_campos = CamposExtras(m_dados, m_os);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(12, 12, 12, 12);
    if (m_campos.isEmpty()) {
        g->addWidget(new QLabel(QStringLiteral("Este Tipo de OS nao tem campos extras. Cadastre em Configuracoes > Tipos de OS (aba Campos extras)."),
                                pagina),
                     0, 0);
        return;
    }
    for (int n = 0; n < m_campos.size(); ++n) {
        const TCampoExtraOS& c = m_campos[n];
        auto* rotulo = new QLabel(c.rotulo + (c.obrigatorio ? QStringLiteral(" *") : QString()), pagina);
        rotulo->setStyleSheet(QStringLiteral("color: #6C757D;"));
        rotulo->setFont(FonteDoTexto(10));
        QWidget* controle = nullptr;
        if (c.tipoDado == QLatin1String("L")) {
            auto* lista = new TCampoLista(pagina);
            lista->SetItens(c.opcoes);
            lista->SetItemIndex(std::max(0, static_cast<int>(c.opcoes.indexOf(c.valor.trimmed()))));
            lista->setFixedWidth(398);
            controle = lista;
        } else {
            auto* e = new QLineEdit(c.valor, pagina);
            e->setMaxLength(200);
            e->setFixedWidth(c.tipoDado == QLatin1String("C") ? 390 : 140);
            controle = e;
        }
        controle->setObjectName(QStringLiteral("eav_%1").arg(c.id));
        controle->setEnabled(!m_somenteVer);
        camposExtras << controle;
        const int linha = n / 3, coluna = n % 3;
        g->addWidget(rotulo, linha * 2, coluna);
        g->addWidget(controle, linha * 2 + 1, coluna);
    }
    g->setRowStretch(static_cast<int>(m_campos.size() + 2) / 3 * 2, 1);
}

void TfrmExecucaoOS::Recarregar() {
    const int atual = dgServicos->currentIndex().row();
    m_lista = ServicosDaOS(m_dados, m_os);
    m_servicos->setRowCount(0);
    for (const TServicoOS& s : m_lista)
        m_servicos->appendRow({new QStandardItem(s.descricao),
                               new QStandardItem(s.tecnico > 0 ? QStringLiteral("%1 - %2").arg(s.tecnico).arg(s.nomeTecnico) : QString()),
                               new QStandardItem(Estado(s.situacao)), new QStandardItem(Momento(s.inicio)), CelulaDeAcao(s)});
    if (!m_lista.isEmpty()) dgServicos->setCurrentIndex(m_servicos->index(std::clamp(atual, 0, static_cast<int>(m_lista.size()) - 1), 0));
    const int horaAtual = dgHoras->currentIndex().row();
    m_enchendoHoras = true;
    m_horas->setRowCount(0);
    m_apontamentos = Apontamentos(m_dados, m_os);
    const auto data = [](const QDateTime& m) { return m.isValid() ? m.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    const auto hora = [](const QDateTime& m) { return m.isValid() ? m.time().toString(QStringLiteral("HH:mm")) : QString(); };
    for (const TApontamentoOS& a : m_apontamentos)
        m_horas->appendRow({new QStandardItem(QString::number(a.tecnico)), new QStandardItem(a.nomeTecnico), new QStandardItem(data(a.inicio)),
                            new QStandardItem(hora(a.inicio)), new QStandardItem(data(a.fim)), new QStandardItem(hora(a.fim)),
                            new QStandardItem(MostrarHoras(a.horas)), new QStandardItem(a.observacao)});
    m_enchendoHoras = false;
    if (!m_apontamentos.isEmpty())
        dgHoras->setCurrentIndex(m_horas->index(std::clamp(horaAtual, 0, static_cast<int>(m_apontamentos.size()) - 1), 0));
    lblComissaoPrev->setText(TextoComissaoPrevista(m_dados, m_os));
}

void TfrmExecucaoOS::GravarLinhaDeHoras(int linha) {
    if (m_somenteVer || linha < 0 || linha >= m_horas->rowCount()) return;
    const auto texto = [&](int c) { return m_horas->index(linha, c).data().toString(); };
    const THorasDigitadas t{texto(0), texto(2), texto(3), texto(4), texto(5), texto(6), texto(7)};
    TApontamentoOS a;
    if (linha < m_apontamentos.size()) a = m_apontamentos[linha];
    else if (t.tecnico.trimmed().isEmpty()) return;   // a new row, still being typed
    a.os = m_os;
    QString msg;
    if (!LerHorasDigitadas(t, Relogio::Agora().date(), a, msg) || !GravarApontamento(m_dados, a, msg)) {
        Avisar(QStringLiteral("Atenção"), msg);
        if (linha < m_apontamentos.size()) QMetaObject::invokeMethod(this, [this] { Recarregar(); }, Qt::QueuedConnection);
        return;
    }
    // Reloaded once the editor has let go of the cell.
    QMetaObject::invokeMethod(this, [this] { Recarregar(); }, Qt::QueuedConnection);
}

void TfrmExecucaoOS::ClicarNaAcao(int linha, int coluna) {
    if (m_somenteVer || coluna != 4 || linha < 0 || linha >= m_lista.size()) return;
    dgServicos->setCurrentIndex(m_servicos->index(linha, 0));
    if (m_lista[linha].situacao == QLatin1String("A")) Finalizar();
    else Iniciar();
}

int TfrmExecucaoOS::LinhaAtual() const {
    const int i = dgServicos->currentIndex().row();
    return i >= 0 && i < m_lista.size() ? m_lista[i].linha : 0;
}

void TfrmExecucaoOS::Iniciar() {
    const int linha = LinhaAtual();
    if (m_somenteVer || linha <= 0) return;
    const QString sit = SituacaoDoServico(m_dados, linha);
    if (!LinhaTemTecnico(m_dados, linha)) {
        Avisar(QStringLiteral("Iniciar serviço"), QStringLiteral("Escolha o TÉCNICO da linha antes de iniciar o serviço.\r\nÉ ele quem aponta as "
                                                                 "horas e recebe a comissão · preencha a coluna Técnico do grid."));
        return;
    }
    if (sit == QLatin1String("A")) return;
    if (!Confirmar(QStringLiteral("Confirmação"), sit == QLatin1String("F") ? QStringLiteral("Tem certeza que Reiniciar Serviço?")
                                                                            : QStringLiteral("Tem certeza que Iniciar Serviço?")))
        return;
    QString msg;
    const bool ok = IniciarServico(m_dados, linha, msg);
    Recarregar();
    if (ok)
        InformarSucesso(QStringLiteral("Pronto"), msg);
    else
        Avisar(QStringLiteral("Atenção"), msg);
}

void TfrmExecucaoOS::Finalizar() {
    const int linha = LinhaAtual();
    if (m_somenteVer || linha <= 0 || SituacaoDoServico(m_dados, linha) != QLatin1String("A")) return;
    if (!LinhaTemTecnico(m_dados, linha) &&
        !Confirmar(QStringLiteral("Técnico"), QStringLiteral("Este serviço está SEM TÉCNICO e não vai gerar comissão.\r\nFinalizar mesmo assim? "
                                                             "(Não = voltar e escolher na coluna Técnico)")))
        return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem certeza que Finalizar Serviço?"))) return;
    QString msg;
    const bool ok = FinalizarServico(m_dados, linha, msg);
    Recarregar();
    if (ok)
        InformarSucesso(QStringLiteral("Pronto"), msg);
    else
        Avisar(QStringLiteral("Atenção"), msg);
}

void TfrmExecucaoOS::EscolherTecnico() {
    const int linha = LinhaAtual();
    if (m_somenteVer || linha <= 0) return;
    QString codigo;
    if (!PedirTexto(QStringLiteral("Técnico do serviço"), QStringLiteral("Código do técnico"),
                    QStringLiteral("O técnico aponta as horas e recebe a comissão deste serviço. Vazio tira o técnico."), codigo, 9, {}, true))
        return;
    QString msg;
    if (!DefinirTecnicoDaLinha(m_dados, linha, codigo.trimmed().toInt(), msg)) Avisar(QStringLiteral("Atenção"), msg);
    Recarregar();
}

void TfrmExecucaoOS::LancarHoras() {
    if (m_somenteVer) return;
    QString tecnico, horas;
    if (!PedirTexto(QStringLiteral("Lançar horas"), QStringLiteral("Código do técnico"), QStringLiteral("Quem trabalhou nesta O.S."), tecnico, 9, {},
                    true))
        return;
    if (!PedirTexto(QStringLiteral("Lançar horas"), QStringLiteral("Horas"),
                    QStringLiteral("Ex.: 130 ou 1:30 (uma hora e meia), ou 1,5."), horas, 8))
        return;
    TApontamentoOS a;
    a.os = m_os;
    a.tecnico = tecnico.trimmed().toInt();
    a.horas = LerHoras(horas);
    QString msg;
    if (!GravarApontamento(m_dados, a, msg)) Avisar(QStringLiteral("Atenção"), msg);
    Recarregar();
}

bool TfrmExecucaoOS::GravarCampos() {
    if (m_somenteVer || m_campos.isEmpty()) return true;
    for (int i = 0; i < m_campos.size(); ++i) {
        if (auto* lista = qobject_cast<TCampoLista*>(camposExtras[i]))
            m_campos[i].valor = lista->Texto();
        else if (auto* e = qobject_cast<QLineEdit*>(camposExtras[i]))
            m_campos[i].valor = e->text();
    }
    QString msg;
    if (!GravarCamposExtras(m_dados, m_os, m_campos, msg)) {
        Avisar(QStringLiteral("Atenção"), msg);
        return false;
    }
    return true;
}

void TfrmExecucaoOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F6: Iniciar(); return;
    case Qt::Key_F7: Finalizar(); return;
    case Qt::Key_F2: GravarCampos(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void TfrmExecucaoOS::reject() {
    if (GravarCampos()) QDialog::reject();
}
