/*
 * Shows the services of one order in a grid and turns clicks, footer buttons and function keys
 * into starts, finishes, technician choices and hour entries. The actions on a service take the id
 * of the current row and hand it to ServicoDaLinhaOS; Recarregar then reads the list again, so the
 * grid shows what was stored and not what was asked for. The hours, extra fields, checklist and
 * attachments are built and saved by m_paginas, to which the short methods forward. m_lista and
 * the model m_servicos have to match row for row, because a row number is the only link between
 * them.
 */
#include "services/telas/FrmExecucaoOS.h"
#include "services/telas/ServicoDaLinhaOS.h"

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
// Any code other than A or F, the empty one included, reads as not started, which agrees with
// CelulaDeAcao offering "Iniciar" for the same cases.
QString Estado(const QString& s) {
    if (s == QLatin1String("A")) return QStringLiteral("Em andamento");
    if (s == QLatin1String("F")) return QStringLiteral("Concluído");
    return QStringLiteral("Não iniciado");
}
// An invalid moment gives an empty cell, so a service that has not begun or ended shows no date.
QString Momento(const QDateTime& m) { return m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(); }

// The "Concluído em" cell is the line's action: a click finishes a service in
// progress and starts any other; a finished one shows when it ended.
QStandardItem* CelulaDeAcao(const ExecucaoOS::TServicoOS& s) {
    QString texto = QStringLiteral("Iniciar");
    if (s.situacao == QLatin1String("A")) texto = QStringLiteral("Concluir");
    else if (s.situacao == QLatin1String("F")) texto = Momento(s.termino);
    // The item has no parent here; it belongs to the model once Recarregar appends it.
    auto* item = new QStandardItem(texto);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
}  // namespace

// m_paginas has to stay the first member declared in the class: EscolherArquivo, AbrirArquivo and
// camposExtras are references bound to its members, and C++ initialises members in the order of
// declaration, whatever the order written here. Moving it below them would bind the references
// through a pointer not yet set.
TfrmExecucaoOS::TfrmExecucaoOS(TDados& dados, int os, bool somenteVer, QWidget* dono)
    : QDialog(dono),
      m_paginas(new TPaginasExecucaoOS(dados, os, somenteVer, this)),
      EscolherArquivo(m_paginas->EscolherArquivo),
      AbrirArquivo(m_paginas->AbrirArquivo),
      camposExtras(m_paginas->camposExtras),
      m_dados(dados),
      m_os(os),
      m_somenteVer(somenteVer) {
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
        // A cell can be painted while the list and the model are being refilled, so the row is
        // checked against m_lista before it is read. Columns other than 4 get no colour from here.
        if (i.column() != 4 || i.row() < 0 || i.row() >= m_lista.size()) return std::nullopt;
        const QString& s = m_lista[i.row()].situacao;
        if (s == QLatin1String("A")) return TCorDaLinhaBS{0xFDF3CD, 0x946A15, true, true};
        if (s == QLatin1String("F")) return TCorDaLinhaBS{0xDCF5D8, 0x2E7C1E, true, true};
        return TCorDaLinhaBS{0xECF6FD, 0x0069D2, true, true};
    };
    // Each click in the grid arrives here, whatever the column; ClicarNaAcao does the filtering.
    connect(dgServicos, &QTableView::clicked, this, [this](const QModelIndex& i) { ClicarNaAcao(i.row(), i.column()); });
    ls->addWidget(dgServicos);
    paginas->addTab(pServicos, QStringLiteral("Serviços"));
    paginas->addTab(m_paginas->MontarHoras(paginas), QStringLiteral("Horas Trabalhadas"));
    paginas->addTab(m_paginas->MontarCampos(paginas), QStringLiteral("Campos Extras"));
    paginas->addTab(m_paginas->MontarChecklist(paginas), QStringLiteral("Checklist"));
    paginas->addTab(m_paginas->MontarAnexos(paginas), QStringLiteral("Anexos"));
    // These pointers are copied once, after the pages are built. Unlike the reference members they
    // do not follow a later change in m_paginas, so a page that replaced its grid would leave the
    // old address here.
    dgHoras = m_paginas->dgHoras;
    dgChecklist = m_paginas->dgChecklist;
    dgAnexos = m_paginas->dgAnexos;
    lblComissaoPrev = m_paginas->lblComissaoPrev;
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
    // The buttons are looked up by the object names given just above, so a renamed button would
    // stay enabled when the order is only viewed. Disabling them is the visible half of the rule:
    // the function keys do not pass through the buttons, and therefore the methods test
    // m_somenteVer again.
    if (m_somenteVer)
        for (const char* nome : {"cxAbrir", "cxFechar", "btTecnico", "btHoras", "btGravarCampos"})
            if (auto* b = findChild<QWidget*>(QLatin1String(nome))) b->setEnabled(false);
    // Comes last because it fills the model and the grid created above and asks m_paginas for the
    // hours.
    Recarregar();
}

void TfrmExecucaoOS::GravarLinhaDeHoras(int linha) { m_paginas->GravarLinhaDeHoras(linha); }
void TfrmExecucaoOS::CarregarChecklist() { m_paginas->CarregarChecklist(); }
void TfrmExecucaoOS::GravarResposta(int linha) { m_paginas->GravarResposta(linha); }
void TfrmExecucaoOS::AdicionarAnexo() { m_paginas->AdicionarAnexo(); }
void TfrmExecucaoOS::AbrirAnexo() { m_paginas->AbrirAnexo(); }
void TfrmExecucaoOS::ExcluirAnexo() { m_paginas->ExcluirAnexo(); }
// When the order is only viewed nothing is saved and the answer is still true; reject depends on
// that to let the window close.
bool TfrmExecucaoOS::GravarCampos() { return m_somenteVer || m_paginas->GravarCampos(); }

// Reads the services and the hours again and keeps the highlight where it was. Every action ends
// here, including a refused one, so the rows never rest on what the operator tried to do.
void TfrmExecucaoOS::Recarregar() {
    // Taken before the rows are removed, since emptying the model also loses the current index.
    const int atual = dgServicos->currentIndex().row();
    m_lista = ServicosDaOS(m_dados, m_os);
    m_servicos->setRowCount(0);
    // Rows are appended in the order of m_lista, which is what lets the other methods use a grid
    // row as an index into it. A technician code of 0 leaves the cell blank; code 7 shows as "7 -
    // " followed by the name.
    for (const TServicoOS& s : m_lista)
        m_servicos->appendRow({new QStandardItem(s.descricao),
                               new QStandardItem(s.tecnico > 0 ? QStringLiteral("%1 - %2").arg(s.tecnico).arg(s.nomeTecnico) : QString()),
                               new QStandardItem(Estado(s.situacao)), new QStandardItem(Momento(s.inicio)), CelulaDeAcao(s)});
    // The old row is brought into the new range: row 4 of a list that now has 3 services becomes
    // row 2, and -1, meaning no current row, becomes row 0. An empty list is left out because the
    // upper limit would be -1, below the lower one, which std::clamp does not allow.
    if (!m_lista.isEmpty()) dgServicos->setCurrentIndex(m_servicos->index(std::clamp(atual, 0, static_cast<int>(m_lista.size()) - 1), 0));
    m_paginas->RecarregarHoras();
}

void TfrmExecucaoOS::ClicarNaAcao(int linha, int coluna) {
    if (m_somenteVer || coluna != 4 || linha < 0 || linha >= m_lista.size()) return;
    // The row is made current before acting, because Iniciar and Finalizar take no row and work on
    // LinhaAtual.
    dgServicos->setCurrentIndex(m_servicos->index(linha, 0));
    if (m_lista[linha].situacao == QLatin1String("A")) Finalizar();
    else Iniciar();
}

// Gives the id stored in the service line, not the grid's row number; 0 means that no row is
// current.
int TfrmExecucaoOS::LinhaAtual() const {
    const int i = dgServicos->currentIndex().row();
    return i >= 0 && i < m_lista.size() ? m_lista[i].linha : 0;
}

void TfrmExecucaoOS::Iniciar() {
    if (m_somenteVer) return;
    ServicoDaLinhaOS::Iniciar(m_dados, LinhaAtual());
    Recarregar();
}

void TfrmExecucaoOS::Finalizar() {
    if (m_somenteVer) return;
    ServicoDaLinhaOS::Finalizar(m_dados, LinhaAtual());
    Recarregar();
}

// Without a current service the method leaves before calling the service layer, so no technician
// is asked for.
void TfrmExecucaoOS::EscolherTecnico() {
    if (m_somenteVer || LinhaAtual() <= 0) return;
    ServicoDaLinhaOS::EscolherTecnico(m_dados, LinhaAtual());
    Recarregar();
}

void TfrmExecucaoOS::LancarHoras() {
    if (m_somenteVer) return;
    QString tecnico, horas;
    // A false answer from either of the two prompts ends the method with nothing stored.
    if (!PedirTexto(QStringLiteral("Lançar horas"), QStringLiteral("Código do técnico"), QStringLiteral("Quem trabalhou nesta O.S."), tecnico, 9, {},
                    true))
        return;
    if (!PedirTexto(QStringLiteral("Lançar horas"), QStringLiteral("Horas"),
                    QStringLiteral("Ex.: 130 ou 1:30 (uma hora e meia), ou 1,5."), horas, 8))
        return;
    TApontamentoOS a;
    a.os = m_os;
    // Text that is not a number becomes 0 and goes on to GravarApontamento, whose message is shown
    // when it refuses the entry.
    a.tecnico = tecnico.trimmed().toInt();
    a.horas = LerHoras(horas);
    QString msg;
    if (!GravarApontamento(m_dados, a, msg)) Avisar(QStringLiteral("Atenção"), msg);
    Recarregar();
}

// The three keys are consumed here; the others go on to QDialog, which turns Esc into a call to
// reject.
void TfrmExecucaoOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F6: Iniciar(); return;
    case Qt::Key_F7: Finalizar(); return;
    case Qt::Key_F2: GravarCampos(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// The "ESC · Sair" button and the Esc key both end here. Closing depends on GravarCampos, so a
// false answer keeps the dialog open with what was typed still on the screen.
void TfrmExecucaoOS::reject() {
    if (GravarCampos()) QDialog::reject();
}
