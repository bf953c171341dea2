#include "services/telas/FrmAgendaOS.h"

#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "core/dialogs/Dialogo.h"
#include "services/os/EdicaoOS.h"
#include "services/os/RelatoriosOS.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmRelOS.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum class TLinhaAgenda { Atrasada, Hoje, Encerrada, Outra };

// A booking not concluded nor invoiced is late before today and due today on
// it; the letter is the order's SITUACAO.
TLinhaAgenda ClasseDaLinha(const QString& sit, const QDate& data, const QDate& hoje) {
    if (sit == QLatin1String("F") || sit == QLatin1String("I")) return TLinhaAgenda::Encerrada;
    if (data < hoje) return TLinhaAgenda::Atrasada;
    if (data == hoje) return TLinhaAgenda::Hoje;
    return TLinhaAgenda::Outra;
}

// Caption, width and alignment of each column shown, by field.
struct TColunaAgenda {
    const char* campo;
    const char* titulo;
    int largura;
    Qt::Alignment alinhamento;
};
const TColunaAgenda kColunas[] = {
    {"DATA_AGENDADA", "Data", 80, Qt::AlignHCenter},      {"HORA", "Hora", 52, Qt::AlignHCenter},
    {"OS", "O.S", 55, Qt::AlignHCenter},                  {"TECNICO", "Técnico", 170, Qt::AlignLeft},
    {"CLIENTE", "Cliente", 240, Qt::AlignLeft},           {"OBJETO", "Objeto / Serviço", 250, Qt::AlignLeft},
    {"STATUS", "Status", 130, Qt::AlignLeft},             {"SITUACAO_TXT", "Situação", 95, Qt::AlignHCenter},
    {"TOTAL", "Total", 90, Qt::AlignRight},
};
}  // namespace

TLargurasAgenda LargurasDaAgenda(int larguraCliente, int larguraGrade, bool indicador, const QList<int>& outras) {
    int w = (larguraCliente <= 50 ? larguraGrade : larguraCliente) - 22 - (indicador ? 11 : 0);
    for (const int l : outras) w -= l + 1;
    w = std::max(w - 3, 360);
    TLargurasAgenda r;
    r.Tecnico = 2 * w / 8;
    r.Cliente = 3 * w / 8;
    r.Objeto = w - r.Tecnico - r.Cliente;
    return r;
}

TfrmAgendaOS::TfrmAgendaOS(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmAgendaOS"));
    setWindowTitle(QString::fromUtf8("Agenda de Técnicos"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1250, 640);
    m_enchendo = true;
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Agenda de Técnicos"),
                                    QString::fromUtf8("As ordens de serviço agendadas para cada técnico no período.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 16, 8);
    auto* filtros = new QHBoxLayout;
    cbTecnico = new QComboBox(area);
    cbTecnico->setObjectName(QStringLiteral("cbTecnico"));
    cbTecnico->addItem(QStringLiteral("Todos os tecnicos"));
    m_tecnicos << 0;
    for (const TTecnicoOS& t : TecnicosOS(dados)) {
        cbTecnico->addItem(t.Nome);
        m_tecnicos << t.Codigo;
    }
    const QDate hoje = Relogio::Agora().date();
    cpDe = new QDateEdit(hoje, area);
    cpDe->setObjectName(QStringLiteral("cpDe"));
    cpAte = new QDateEdit(hoje.addDays(6), area);
    cpAte->setObjectName(QStringLiteral("cpAte"));
    for (QDateEdit* e : {cpDe, cpAte}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        connect(e, &QDateEdit::dateChanged, this, [this] { CarregarAgenda(); });
    }
    chkPendentes = new QCheckBox(QString::fromUtf8("Somente não concluídas"), area);
    chkPendentes->setObjectName(QStringLiteral("chkPendentes"));
    connect(chkPendentes, &QCheckBox::toggled, this, [this] { CarregarAgenda(); });
    connect(cbTecnico, &QComboBox::currentIndexChanged, this, [this] { CarregarAgenda(); });
    auto preset = [&](const QString& texto, std::function<void()> f) {
        auto* b = new QPushButton(texto, area);
        connect(b, &QPushButton::clicked, this, std::move(f));
        filtros->addWidget(b);
    };
    filtros->addWidget(cbTecnico);
    filtros->addWidget(cpDe);
    filtros->addWidget(cpAte);
    filtros->addWidget(chkPendentes);
    preset(QStringLiteral("Hoje"), [this] {
        const QDate h = Relogio::Agora().date();
        Periodo(h, h);
    });
    preset(QStringLiteral("Semana"), [this] {
        const QDate h = Relogio::Agora().date();
        Periodo(h, h.addDays(6));
    });
    preset(QString::fromUtf8("Mês"), [this] {
        const QDate h = Relogio::Agora().date();
        Periodo(QDate(h.year(), h.month(), 1), QDate(h.year(), h.month(), h.daysInMonth()));
    });
    filtros->addStretch();
    col->addLayout(filtros);
    col->addWidget(new QLabel(QString::fromUtf8("Vermelho = ATRASADA  |  Azul = HOJE  |  Cinza = concluída/faturada  |  duplo clique "
                                                "abre a O.S"),
                              area));
    lblResumo = new QLabel(area);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setAlignment(Qt::AlignRight);
    col->addWidget(lblResumo);
    m_modelo = new TModeloConsulta(this);
    dgAgenda = new TGradeBS(area);
    dgAgenda->setObjectName(QStringLiteral("dgAgenda"));
    dgAgenda->SetSomenteLeitura(true);
    dgAgenda->SetBotaoIncluir(false);
    dgAgenda->SetTextoVazio(QStringLiteral("Nenhuma O.S agendada no período"));
    dgAgenda->setModel(m_modelo);
    dgAgenda->OnCorDaLinha = [this](const QModelIndex& i) -> std::optional<TCorDaLinhaBS> {
        if (m_cSit < 0 || m_cData < 0) return std::nullopt;
        switch (ClasseDaLinha(m_modelo->Valor(i.row(), m_cSit).toString().trimmed(), m_modelo->Valor(i.row(), m_cData).toDate(),
                              Relogio::Agora().date())) {
        case TLinhaAgenda::Atrasada: return TCorDaLinhaBS{0xFFE6E6, 0xDB4444, true};
        case TLinhaAgenda::Hoje: return TCorDaLinhaBS{0xE6F2FC, 0x003399, true};
        case TLinhaAgenda::Encerrada: return TCorDaLinhaBS{0xF4F4F4, 0x909090, false};
        case TLinhaAgenda::Outra: break;
        }
        return std::nullopt;
    };
    connect(dgAgenda, &QAbstractItemView::doubleClicked, this, [this] { AbrirOS(); });
    col->addWidget(dgAgenda, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Abrir O.S"), QStringLiteral("Mostra a O.S selecionada"), [this] { AbrirOS(); },
                       fnConsultar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Imprimir"), QStringLiteral("Imprime a agenda do período"), [this] { Imprimir(); },
                       fnImprimir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QStringLiteral("Recarrega a agenda"), [this] { CarregarAgenda(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    InstalarFocoSublinhado(this);
    m_enchendo = false;
    CarregarAgenda();
}

void TfrmAgendaOS::Periodo(const QDate& de, const QDate& ate) {
    m_enchendo = true;
    cpDe->setDate(de);
    cpAte->setDate(ate);
    m_enchendo = false;
    CarregarAgenda();
}

void TfrmAgendaOS::CarregarAgenda() {
    if (m_enchendo) return;
    if (cpDe->date() > cpAte->date()) {
        cpAte->setDate(cpDe->date());
        return;
    }
    auto q = ConsultarAgendaOS(m_dados, Filtro());
    m_modelo->Carregar(*q);
    const QStringList campos = m_modelo->Campos();
    m_cData = int(campos.indexOf(QStringLiteral("DATA_AGENDADA")));
    m_cSit = int(campos.indexOf(QStringLiteral("SIT")));
    const int cTot = int(campos.indexOf(QStringLiteral("TOTAL")));
    const QDate hoje = Relogio::Agora().date();
    m_atrasadas = m_hoje = 0;
    Decimal soma(0, 2);
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        soma += TCampo::ComoDecimal(m_modelo->Valor(r, cTot));
        const TLinhaAgenda c =
            ClasseDaLinha(m_modelo->Valor(r, m_cSit).toString().trimmed(), m_modelo->Valor(r, m_cData).toDate(), hoje);
        if (c == TLinhaAgenda::Atrasada) ++m_atrasadas;
        else if (c == TLinhaAgenda::Hoje) ++m_hoje;
    }
    for (int i = 0; i < dgAgenda->QtdColunas(); ++i) {
        const TColunaAgenda* achada = nullptr;
        for (const TColunaAgenda& k : kColunas)
            if (campos.value(i) == QLatin1String(k.campo)) achada = &k;
        TColunaBS* c = dgAgenda->Coluna(i);
        c->SetVisivel(achada != nullptr);
        if (!achada) continue;
        c->SetTitulo(QString::fromUtf8(achada->titulo));
        c->SetLargura(achada->largura);
        c->SetAlinhamento(achada->alinhamento);
    }
    AjustarColunas();
    lblResumo->setText(QStringLiteral("%1 agendamento(s)   |   %2 atrasado(s)   |   %3 para hoje   |   R$ ")
                           .arg(m_modelo->rowCount())
                           .arg(m_atrasadas)
                           .arg(m_hoje) +
                       MoedaComMilhar(soma));
    lblResumo->setStyleSheet(m_atrasadas > 0 ? QStringLiteral("color: #DB4444;") : QString());
}

void TfrmAgendaOS::AbrirOS() {
    const QModelIndex i = dgAgenda->currentIndex();
    const int c = int(m_modelo->Campos().indexOf(QStringLiteral("OS")));
    if (!i.isValid() || c < 0) return;
    TfrmCadOS editor(m_dados, m_modelo->Valor(i.row(), c).toInt(), TModoCadOS::Visualizacao, this);
    editor.exec();
}

TFiltroAgendaOS TfrmAgendaOS::Filtro() const {
    TFiltroAgendaOS f;
    f.Empresa = m_dados.idEmpresa;
    f.De = cpDe->date();
    f.Ate = cpAte->date();
    f.Tecnico = m_tecnicos.value(std::max(0, cbTecnico->currentIndex()));
    f.SoNaoConcluidas = chkPendentes->isChecked();
    return f;
}

void TfrmAgendaOS::AjustarColunas() {
    if (dgAgenda->QtdColunas() == 0) return;
    QList<int> outras;
    TColunaBS *tec = nullptr, *cli = nullptr, *obj = nullptr;
    for (int i = 0; i < dgAgenda->QtdColunas(); ++i) {
        TColunaBS* c = dgAgenda->Coluna(i);
        if (!c->Visivel()) continue;
        if (c->Campo() == QLatin1String("TECNICO")) tec = c;
        else if (c->Campo() == QLatin1String("CLIENTE")) cli = c;
        else if (c->Campo() == QLatin1String("OBJETO")) obj = c;
        else outras << c->Largura();
    }
    if (!tec || !cli || !obj) return;
    const TLargurasAgenda l = LargurasDaAgenda(dgAgenda->viewport()->width(), dgAgenda->width(), dgAgenda->Indicador(), outras);
    tec->SetLargura(l.Tecnico);
    cli->SetLargura(l.Cliente);
    obj->SetLargura(l.Objeto);
}

void TfrmAgendaOS::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    AjustarColunas();
}

bool TfrmAgendaOS::Imprimir() {
    const QString recusa = RelatoriosOS::RecusaDaAgenda(cpDe->date(), cpAte->date());
    if (!recusa.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), recusa);
        return false;
    }
    return AbrirRelatorioOS(RelatoriosOS::DefinicaoAgenda(Filtro(), cbTecnico->currentText()));
}

void TfrmAgendaOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F4: Imprimir(); return;
    case Qt::Key_F2: AbrirOS(); return;
    case Qt::Key_F5: CarregarAgenda(); return;
    default: QDialog::keyPressEvent(e);
    }
}
