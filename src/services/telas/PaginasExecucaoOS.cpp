#include "services/telas/PaginasExecucaoOS.h"

#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Tema.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace ExecucaoOS;

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kAzul = QStringLiteral("#0D6EFD"), kVermelho = QStringLiteral("#DC3545"), kCinza = QStringLiteral("#DEE5E6");

QString Momento(const QDateTime& m) { return m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(); }

TBotaoBS* BotaoDaPagina(QWidget* pai, QHBoxLayout* linha, const char* nome, const QString& texto, const QString& dica,
                        std::function<void()> acao) {
    auto* b = new TBotaoBS(pai);
    b->setObjectName(QLatin1String(nome));
    b->SetCaption(texto);
    b->SetHint(dica);
    // The kit's button has no width of its own inside a layout.
    b->setFixedSize(110, 28);
    QObject::connect(b, &TBotaoBS::clicked, pai, std::move(acao));
    linha->addWidget(b);
    return b;
}

TGradeBS* GradeDaPagina(QWidget* pai, const char* nome, QStandardItemModel* m, const QString& vazio, bool somenteLeitura) {
    auto* g = new TGradeBS(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetSomenteLeitura(somenteLeitura);
    g->SetBotaoIncluir(false);
    g->SetTextoVazio(vazio);
    g->setModel(m);
    return g;
}

QStandardItemModel* Modelo(QObject* dono, const QStringList& titulos) {
    auto* m = new QStandardItemModel(0, int(titulos.size()), dono);
    m->setHorizontalHeaderLabels(titulos);
    return m;
}
}  // namespace

void DesenharGlifoDeAcao(QPainter* p, const QRect& r, char16_t glifo, const QString& cor) {
    if (!TemFonteDeIcones()) return;
    p->save();
    p->setFont(FonteDeIcones(16));
    p->setPen(QColor(cor));
    p->drawText(r, Qt::AlignCenter, QString(QChar(glifo)));
    p->restore();
}

TPaginasExecucaoOS::TPaginasExecucaoOS(TDados& dados, int os, bool somenteVer, QWidget* janela)
    : QObject(janela), m_dados(dados), m_os(os), m_somenteVer(somenteVer), m_janela(janela) {
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(m_janela, QStringLiteral("Selecione o arquivo para anexar na OS"), QString(),
                                            QStringLiteral("Todos os arquivos (*)"));
    };
    AbrirArquivo = [](const QString& caminho) { return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); };
}

QWidget* TPaginasExecucaoOS::MontarLinhaDoTempo(QWidget* pai) {
    auto* p = new QWidget(pai);
    p->setObjectName(QStringLiteral("tsLinhaDoTempo"));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    m_eventos = Modelo(this, {QStringLiteral("Data/Hora"), QStringLiteral("Evento"), QString::fromUtf8("Descrição"), QStringLiteral("De"),
                              QStringLiteral("Para"), QString::fromUtf8("Usuário")});
    dgEventos = GradeDaPagina(p, "dgEventos", m_eventos, QStringLiteral("Nenhum evento nesta O.S"), true);
    dgEventos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A display-only list: no indicator, no bold row cutting its text.
    dgEventos->SetIndicador(false);
    dgEventos->SetLinhaEmNegrito(false);
    for (const auto& [coluna, largura] : {std::pair{0, 140}, {1, 110}, {2, 340}, {3, 100}, {4, 100}, {5, 90}})
        dgEventos->Coluna(coluna)->SetLargura(largura);
    l->addWidget(dgEventos);
    RecarregarEventos();
    return p;
}

void TPaginasExecucaoOS::RecarregarEventos() {
    if (!m_eventos) return;
    m_eventos->setRowCount(0);
    for (const TEventoOS& e : EventosDaOS(m_dados, m_os))
        m_eventos->appendRow({new QStandardItem(Momento(e.dataHora)), new QStandardItem(e.tipo), new QStandardItem(e.descricao),
                              new QStandardItem(e.statusDe), new QStandardItem(e.statusPara), new QStandardItem(e.usuario)});
}

QWidget* TPaginasExecucaoOS::MontarHoras(QWidget* pai) {
    auto* p = new QWidget(pai);
    auto* lh = new QVBoxLayout(p);
    lblComissaoPrev = new QLabel(p);
    lblComissaoPrev->setObjectName(QStringLiteral("lblComissaoPrev"));
    lblComissaoPrev->setFont(FonteDoTexto(11, true));
    lh->addWidget(lblComissaoPrev);
    m_horas = Modelo(this, {QStringLiteral("Téc. (cód)"), QStringLiteral("Técnico"), QStringLiteral("Início"), QStringLiteral("Hora"),
                            QStringLiteral("Fim"), QStringLiteral("Hora"), QStringLiteral("Horas"), QStringLiteral("Observação")});
    dgHoras = GradeDaPagina(p, "dgHoras", m_horas, QStringLiteral("Nenhuma hora apontada"), m_somenteVer);
    dgHoras->SetBotaoIncluir(!m_somenteVer);
    dgHoras->Coluna(1)->SomenteLeitura = true;
    for (const auto& [coluna, largura] : {std::pair{0, 80}, {1, 200}, {2, 100}, {3, 60}, {4, 100}, {5, 60}, {6, 70}, {7, 260}})
        dgHoras->Coluna(coluna)->SetLargura(largura);
    // Every edited row is posted at once; a new row waits for its technician.
    connect(m_horas, &QStandardItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (!m_enchendoHoras) GravarLinhaDeHoras(i.row());
    });
    lh->addWidget(dgHoras);
    RecarregarHoras();
    return p;
}

void TPaginasExecucaoOS::RecarregarHoras() {
    if (!m_horas) return;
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

void TPaginasExecucaoOS::GravarLinhaDeHoras(int linha) {
    if (m_somenteVer || !m_horas || linha < 0 || linha >= m_horas->rowCount()) return;
    const auto texto = [&](int c) { return m_horas->index(linha, c).data().toString(); };
    const THorasDigitadas t{texto(0), texto(2), texto(3), texto(4), texto(5), texto(6), texto(7)};
    TApontamentoOS a;
    if (linha < m_apontamentos.size()) a = m_apontamentos[linha];
    else if (t.tecnico.trimmed().isEmpty()) return;   // a new row, still being typed
    a.os = m_os;
    QString msg;
    if (!LerHorasDigitadas(t, Relogio::Agora().date(), a, msg) || !GravarApontamento(m_dados, a, msg)) {
        Avisar(kAtencao, msg);
        if (linha < m_apontamentos.size()) QMetaObject::invokeMethod(this, [this] { RecarregarHoras(); }, Qt::QueuedConnection);
        return;
    }
    // Reloaded once the editor has let go of the cell.
    QMetaObject::invokeMethod(this, [this] { RecarregarHoras(); }, Qt::QueuedConnection);
}

QWidget* TPaginasExecucaoOS::MontarChecklist(QWidget* pai) {
    auto* p = new QWidget(pai);
    auto* l = new QVBoxLayout(p);
    auto* botoes = new QHBoxLayout;
    BotaoDaPagina(p, botoes, "btnCarregarChk", QStringLiteral("Carregar"),
                  QStringLiteral("Carregar os itens de checklist cadastrados no Tipo de O.S"), [this] { CarregarChecklist(); })
        ->setEnabled(!m_somenteVer);
    botoes->addStretch();
    l->addLayout(botoes);
    m_checklist = Modelo(this, {QStringLiteral("Item do checklist"), QStringLiteral("Resposta"), QString::fromUtf8("Observação")});
    dgChecklist = GradeDaPagina(p, "dgChecklist", m_checklist, QStringLiteral("Nenhum item de checklist nesta O.S"), m_somenteVer);
    dgChecklist->Coluna(0)->SomenteLeitura = true;
    l->addWidget(dgChecklist);
    connect(m_checklist, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) { GravarResposta(i->row()); });
    RecarregarChecklist();
    return p;
}

void TPaginasExecucaoOS::RecarregarChecklist() {
    if (!m_checklist) return;
    const QSignalBlocker quieto(m_checklist);
    m_respostas = ExecucaoOS::Checklist(m_dados, m_os);
    m_checklist->setRowCount(0);
    for (const TRespostaChecklistOS& r : m_respostas) {
        auto* item = new QStandardItem(r.item);
        item->setEditable(false);
        m_checklist->appendRow({item, new QStandardItem(r.resposta), new QStandardItem(r.observacao)});
    }
    dgChecklist->viewport()->update();
}

void TPaginasExecucaoOS::CarregarChecklist() {
    if (m_somenteVer) return;
    Avisar(kAtencao, ExecucaoOS::CarregarChecklist(m_dados, m_os));
    RecarregarChecklist();
}

void TPaginasExecucaoOS::GravarResposta(int linha) {
    if (linha < 0 || linha >= m_respostas.size()) return;
    QString msg;
    if (!GravarRespostaChecklist(m_dados, m_respostas[linha].codigo, m_checklist->item(linha, 1)->text(), m_checklist->item(linha, 2)->text(),
                                 msg))
        Avisar(kAtencao, msg);
    // The grid shows what is stored (upper-cased, or the earlier answer).
    QTimer::singleShot(0, this, [this] { RecarregarChecklist(); });
}

QWidget* TPaginasExecucaoOS::MontarAnexos(QWidget* pai) {
    auto* p = new QWidget(pai);
    auto* l = new QVBoxLayout(p);
    auto* botoes = new QHBoxLayout;
    BotaoDaPagina(p, botoes, "btnAddAnexo", QStringLiteral("Adicionar"), QStringLiteral("Anexar um arquivo a esta O.S"),
                  [this] { AdicionarAnexo(); })
        ->setEnabled(!m_somenteVer);
    BotaoDaPagina(p, botoes, "btnAbrirAnexo", QStringLiteral("Abrir"), QStringLiteral("Abrir o anexo selecionado"), [this] { AbrirAnexo(); });
    BotaoDaPagina(p, botoes, "btnExcluirAnexo", QStringLiteral("Excluir"), QStringLiteral("Remover o anexo selecionado"),
                  [this] { ExcluirAnexo(); })
        ->setEnabled(!m_somenteVer);
    botoes->addStretch();
    l->addLayout(botoes);
    m_anexos = Modelo(this, {QStringLiteral("+ Anexar"), QString::fromUtf8("Descrição"), QString::fromUtf8("Arquivo (relativo à pasta base)"),
                             QStringLiteral("Data/Hora"), QString::fromUtf8("Usuário")});
    dgAnexos = GradeDaPagina(p, "dgAnexos", m_anexos, QStringLiteral("Nenhum anexo nesta O.S"), true);
    dgAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto& [coluna, largura] : {std::pair{0, 76}, {1, 220}, {2, 320}, {3, 130}, {4, 90}}) dgAnexos->Coluna(coluna)->SetLargura(largura);
    dgAnexos->Coluna(0)->Mao = true;
    connect(dgAnexos, &TGradeBS::AoDesenharCelula, this, &TPaginasExecucaoOS::DesenharAcaoDoAnexo);
    connect(dgAnexos, &QTableView::clicked, this, &TPaginasExecucaoOS::ClicarNaAcaoDoAnexo);
    connect(dgAnexos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (coluna == 0 && !m_somenteVer) QMetaObject::invokeMethod(this, [this] { AdicionarAnexo(); }, Qt::QueuedConnection);
    });
    dgAnexos->viewport()->installEventFilter(this);
    l->addWidget(dgAnexos);
    RecarregarAnexos();
    return p;
}

void TPaginasExecucaoOS::DesenharAcaoDoAnexo(QPainter* p, const QRect& r, const QModelIndex& i) {
    if (i.column() != 0 || m_listaAnexos.isEmpty()) return;
    const int meio = r.width() / 2;
    DesenharGlifoDeAcao(p, QRect(r.left(), r.top(), meio, r.height()), 0xE7B3, kAzul);
    DesenharGlifoDeAcao(p, QRect(r.left() + meio, r.top(), r.width() - meio, r.height()), 0xE74D, m_somenteVer ? kCinza : kVermelho);
}

void TPaginasExecucaoOS::ClicarNaAcaoDoAnexo(const QModelIndex& i) {
    if (i.column() != 0 || i.row() < 0 || i.row() >= m_listaAnexos.size()) return;
    dgAnexos->setCurrentIndex(i);
    // The half under the pointer chooses: open on the left, remove on the right.
    const bool remover = m_xDoClique >= dgAnexos->visualRect(i).center().x();
    if (remover && m_somenteVer) return;
    QMetaObject::invokeMethod(this, [this, remover] { remover ? ExcluirAnexo() : AbrirAnexo(); }, Qt::QueuedConnection);
}

bool TPaginasExecucaoOS::eventFilter(QObject* o, QEvent* e) {
    if (dgAnexos && o == dgAnexos->viewport() && e->type() == QEvent::MouseButtonPress)
        m_xDoClique = static_cast<QMouseEvent*>(e)->position().toPoint().x();
    return QObject::eventFilter(o, e);
}

void TPaginasExecucaoOS::RecarregarAnexos() {
    if (!m_anexos) return;
    m_listaAnexos = Anexos(m_dados, m_os);
    m_anexos->setRowCount(0);
    for (const TAnexoOS& a : m_listaAnexos)
        m_anexos->appendRow({new QStandardItem(), new QStandardItem(a.descricao), new QStandardItem(a.arquivo),
                             new QStandardItem(Momento(a.dataHora)), new QStandardItem(a.usuario)});
    dgAnexos->viewport()->update();
}

void TPaginasExecucaoOS::AdicionarAnexo() {
    if (m_somenteVer) return;
    const QString origem = EscolherArquivo ? EscolherArquivo() : QString();
    if (origem.isEmpty()) return;
    QString msg;
    if (!AnexarArquivo(m_dados, m_os, origem, msg)) Avisar(kAtencao, msg);
    RecarregarAnexos();
}

void TPaginasExecucaoOS::AbrirAnexo() {
    const int linha = dgAnexos->currentIndex().row();
    if (linha < 0 || linha >= m_listaAnexos.size()) return;
    const QString caminho = CaminhoDoAnexo(m_dados, m_listaAnexos[linha].arquivo);
    if (!QFileInfo::exists(caminho)) {
        Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Arquivo nao encontrado: ") + caminho);
        return;
    }
    if (AbrirArquivo) AbrirArquivo(caminho);
}

void TPaginasExecucaoOS::ExcluirAnexo() {
    const int linha = dgAnexos->currentIndex().row();
    if (m_somenteVer || linha < 0 || linha >= m_listaAnexos.size()) return;
    if (!Confirmar(QStringLiteral("Confirmacao"), QStringLiteral("Excluir o anexo selecionado? (o arquivo fisico e mantido na pasta)"))) return;
    QString msg;
    if (!ExecucaoOS::ExcluirAnexo(m_dados, m_listaAnexos[linha].codigo, msg)) Avisar(kAtencao, msg);
    RecarregarAnexos();
}

QWidget* TPaginasExecucaoOS::MontarCampos(QWidget* pai) {
    auto* rolagem = new QScrollArea(pai);
    rolagem->setObjectName(QStringLiteral("sbEAV"));
    rolagem->setWidgetResizable(true);
    auto* pagina = new QWidget(rolagem);
    m_campos = CamposExtras(m_dados, m_os);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(12, 12, 12, 12);
    rolagem->setWidget(pagina);
    if (m_campos.isEmpty()) {
        g->addWidget(new QLabel(QStringLiteral("Este Tipo de OS nao tem campos extras. Cadastre em Configuracoes > Tipos de OS (aba Campos extras)."),
                                pagina),
                     0, 0);
        return rolagem;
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
    return rolagem;
}

bool TPaginasExecucaoOS::GravarCampos() {
    if (m_somenteVer || m_campos.isEmpty()) return true;
    for (int i = 0; i < m_campos.size(); ++i) {
        if (auto* lista = qobject_cast<TCampoLista*>(camposExtras[i]))
            m_campos[i].valor = lista->Texto();
        else if (auto* e = qobject_cast<QLineEdit*>(camposExtras[i]))
            m_campos[i].valor = e->text();
    }
    QString msg;
    if (!GravarCamposExtras(m_dados, m_os, m_campos, msg)) {
        Avisar(kAtencao, msg);
        return false;
    }
    return true;
}

void TPaginasExecucaoOS::RecarregarCampos() {
    if (camposExtras.isEmpty()) return;
    for (const TCampoExtraOS& c : CamposExtras(m_dados, m_os)) {
        for (int i = 0; i < m_campos.size(); ++i) {
            if (m_campos[i].id != c.id) continue;
            m_campos[i].valor = c.valor;
            if (auto* lista = qobject_cast<TCampoLista*>(camposExtras[i])) {
                lista->SetItens(c.opcoes);
                lista->SetItemIndex(std::max(0, static_cast<int>(c.opcoes.indexOf(c.valor.trimmed()))));
            } else if (auto* e = qobject_cast<QLineEdit*>(camposExtras[i])) {
                e->setText(c.valor);
            }
        }
    }
}

void TPaginasExecucaoOS::Recarregar() {
    RecarregarEventos();
    RecarregarHoras();
    RecarregarChecklist();
    RecarregarAnexos();
}
