/*
 * Lists the ECONF events of a period and lets the operator send one again or cancel it. Atualizar
 * loads m_linhas from the filters and fills the grid in the same order, and Selecionada turns the
 * current grid row back into an entry of that vector. Both actions take the selected entry, call
 * DmECONF, show its result and then reload. The reload replaces m_linhas, so a pointer from
 * Selecionada must not be used after it.
 */
#include "checkout/telas/FrmConcFinanceira.h"

#include "checkout/telas/ListaDoPeriodo.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QString::fromUtf8("Conciliação Financeira (ECONF)");
}  // namespace

TfrmConcFinanceira::TfrmConcFinanceira(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConcFinanceira"));
    setWindowTitle(kTitulo);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, kTitulo,
                                QString::fromUtf8("Eventos dos pagamentos em cartão sem TEF integrado, enviados à Sefaz.")));
    TFiltroDoPeriodo filtro;
    // Fills filtro with the controls it creates, so the three members can be taken only after this
    // call. The chosen status text goes unchanged to ListarConcFinanceira, which ties these labels
    // to the values that query understands.
    auto* filtros = CriarFiltroDoPeriodo(this, 30,
                                         {QStringLiteral("Todos"), QStringLiteral("PENDENTE"), QStringLiteral("REGISTRADO"),
                                          QStringLiteral("REJEITADO"), QStringLiteral("ERRO"), QStringLiteral("CANCELADO")},
                                         {QStringLiteral("De"), QString::fromUtf8("Até"), QStringLiteral("Status")}, filtro);
    edDe = filtro.De;
    edAte = filtro.Ate;
    cbStatus = filtro.Status;
    v->addLayout(filtros);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdConcFinanceira"));
    // Read only, because the events change only through the two actions and a reload.
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QStringLiteral("Nenhum evento no período"));
    grade->setModel(m_modelo);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 8);
    meio->addWidget(grade, 1);
    v->addLayout(meio, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Atualizar"), QString::fromUtf8("Lista os eventos do período"), [this] { Atualizar(); },
                       fnProcessar)
        ->setObjectName(QStringLiteral("btnAtualizar"));
    CriarBotaoDaFuncao(barra, QStringLiteral("Reenviar ECONF"), QString::fromUtf8("Envia de novo o evento da venda escolhida"),
                       [this] { Reenviar(); }, fnProcessar)
        ->setObjectName(QStringLiteral("btnReenviar"));
    CriarBotaoDaFuncao(barra, QStringLiteral("Cancelar ECONF"), QString::fromUtf8("Cancela o evento registrado escolhido"),
                       [this] { Cancelar(); }, fnExcluir)
        ->setObjectName(QStringLiteral("btnCancelar"));
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QString(), [this] { close(); }, fnSair)
        ->setObjectName(QStringLiteral("btnFechar"));
    v->addWidget(barra);
    InstalarFocoSublinhado(this);
}

void TfrmConcFinanceira::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Loads on each show event, so a window that was hidden and comes back doesn't keep an old
    // list.
    Atualizar();
}

void TfrmConcFinanceira::Atualizar() {
    // Kept as a member besides the grid's own rows, because the actions need the sale, code and
    // status of the chosen entry in their own types.
    m_linhas = ListarConcFinanceira(d, edDe->Data(), edAte->Data(), cbStatus->Texto());
    std::vector<QVariantList> linhas;
    for (const TLinhaConcFinanceira& l : m_linhas)
        linhas.push_back({l.Codigo, l.Venda, l.Chave, l.Sequencia, l.TextoTipo, l.Status, l.CodStatus, l.Protocolo, l.Mensagem,
                          l.Evento, l.Registro});
    // These eleven columns describe the values pushed above by position. A column added, removed
    // or moved here needs the same change in that list, or values appear under the wrong title and
    // type.
    MostrarLinhas(grade, m_modelo,
                  {{"CODIGO", TTipoCampo::Inteiro, "Código", 70},
                   {"FK_VENDA", TTipoCampo::Inteiro, "Venda", 70},
                   {"CHAVE_NFE", TTipoCampo::Texto, "Chave da NFC-e", 300},
                   {"N_SEQ_EVENTO", TTipoCampo::Inteiro, "Seq.", 50},
                   {"TIPO_EVENTO", TTipoCampo::Texto, "Evento", 140},
                   {"STATUS", TTipoCampo::Texto, "Status", 100},
                   {"COD_STATUS", TTipoCampo::Inteiro, "cStat", 60},
                   {"PROTOCOLO", TTipoCampo::Texto, "Protocolo", 130},
                   {"MENSAGEM", TTipoCampo::Texto, "Mensagem", 260},
                   {"DT_EVENTO", TTipoCampo::DataHora, "Criado em", 130},
                   {"DT_REGISTRO", TTipoCampo::DataHora, "Resposta em", 130}},
                  std::move(linhas));
    // Gives the actions a row to work on from the start. With an empty list nothing is selected
    // and both of them return at once.
    if (!m_linhas.empty()) grade->selectRow(0);
}

const TLinhaConcFinanceira* TfrmConcFinanceira::Selecionada() const {
    const int linha = grade->currentIndex().row();
    // The test covers an index of -1, when no row is current, and a row beyond the loaded entries.
    // The result points into m_linhas and is null when there is no such entry.
    return linha >= 0 && linha < static_cast<int>(m_linhas.size()) ? &m_linhas[linha] : nullptr;
}

void TfrmConcFinanceira::Reenviar() {
    const TLinhaConcFinanceira* l = Selecionada();
    if (!l) return;
    TResultadoECONF r;
    {
        // The inner block ends ocupado before a message box opens, so the busy state covers just
        // the call and not the wait for the operator.
        TOcupado ocupado;
        // Sending goes by the sale number, while cancelling below goes by the event's own code.
        DmECONF(d).EnviarECONF(l->Venda, r);
    }
    if (r.Ok) Avisar(QString::fromUtf8("Atenção"), QStringLiteral("ECONF enviado. ") + r.Mensagem);
    else MostrarErro(QStringLiteral("Falha"), QStringLiteral("Falha no ECONF: ") + r.Mensagem + QStringLiteral(" ") + r.Erro);
    // Done after a failure too, since the attempt may have changed the status or the message of
    // the event.
    Atualizar();
}

void TfrmConcFinanceira::Cancelar() {
    const TLinhaConcFinanceira* l = Selecionada();
    if (!l) return;
    // Compared with the exact stored text and checked before the question, so the operator is not
    // asked to confirm something that would then be refused.
    if (l->Status != QLatin1String("REGISTRADO")) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("So e possivel cancelar um ECONF com status REGISTRADO."));
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Cancelar o ECONF selecionado?"))) return;
    TResultadoECONF r;
    {
        TOcupado ocupado;
        DmECONF(d).CancelarECONF(l->Codigo, r);
    }
    // The result's own message follows the fixed text in both cases; a failure adds the error
    // detail as well.
    if (r.Ok) Avisar(QString::fromUtf8("Atenção"), QStringLiteral("ECONF cancelado. ") + r.Mensagem);
    else MostrarErro(QStringLiteral("Falha"), QStringLiteral("Falha ao cancelar: ") + r.Mensagem + QStringLiteral(" ") + r.Erro);
    Atualizar();
}
