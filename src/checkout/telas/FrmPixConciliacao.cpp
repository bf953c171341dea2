/*
 * Shows the PIX charges of a period in one tab and what the payment provider says it received in
 * the other, and lets the user settle open charges or refund a paid one. Both tabs and the
 * settlement read the same two date fields, while the status choice filters just the system's own
 * list. CarregarCobrancas fills m_linhas and the grid together, and the refund finds its charge
 * through the grid's current row. Settling and refunding change stored charges, so both end by
 * reading the list again.
 */
#include "checkout/telas/FrmPixConciliacao.h"

#include "checkout/DmPix.h"
#include "checkout/PixDinamicoNoFechamento.h"
#include "checkout/telas/FrmFechaVendaApoio.h"
#include "checkout/telas/ListaDoPeriodo.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QString::fromUtf8("PIX - Conciliação e Devolução");
const QString kAtencao = QString::fromUtf8("Atenção");

QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + ApoioFechaVenda::Moeda(v); }

TGradeBS* Grade(QWidget* pai, const char* nome, TModeloConsulta* modelo, const QString& vazio) {
    auto* g = new TGradeBS(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetSomenteLeitura(true);
    g->SetTextoVazio(vazio);
    g->setModel(modelo);
    return g;
}
}  // namespace

TfrmPixConciliacao::TfrmPixConciliacao(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmPixConciliacao"));
    setWindowTitle(kTitulo);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, kTitulo, QString::fromUtf8("Os PIX recebidos no período, a conferência com o banco e a devolução.")));
    TFiltroDoPeriodo filtro;
    // Creates the period and status fields and returns them through filtro; the members below are
    // just pointers to them, kept for the queries.
    auto* filtros = CriarFiltroDoPeriodo(this, 7,
                                         {QStringLiteral("TODOS"), QStringLiteral("ATIVA"), QStringLiteral("CONCLUIDA"),
                                          QStringLiteral("DEVOLVIDA"), QStringLiteral("EXPIRADA"), QStringLiteral("REMOVIDA")},
                                         {QStringLiteral("De:"), QStringLiteral("Ate:"), QStringLiteral("Status:")}, filtro);
    edDe = filtro.De;
    edAte = filtro.Ate;
    cbStatus = filtro.Status;
    v->addLayout(filtros);
    m_modeloPix = new TModeloConsulta(this);
    m_modeloPSP = new TModeloConsulta(this);
    abas = new TAbasBS(this);
    abas->setObjectName(QStringLiteral("abas"));
    paginas = new QTabWidget(this);
    auto* pgPix = new QWidget(paginas);
    auto* lp = new QVBoxLayout(pgPix);
    grdPix = Grade(pgPix, "grdPix", m_modeloPix, QStringLiteral("Nenhuma cobranca no periodo"));
    lblResumo = new QLabel(pgPix);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lp->addWidget(grdPix, 1);
    lp->addWidget(lblResumo);
    auto* pgPSP = new QWidget(paginas);
    auto* lq = new QVBoxLayout(pgPSP);
    lblAvisoPSP = new QLabel(QStringLiteral("  Use o botao \"PIX recebidos no PSP\" para carregar."), pgPSP);
    lblAvisoPSP->setObjectName(QStringLiteral("lblAvisoPSP"));
    grdPSP = Grade(pgPSP, "grdPSP", m_modeloPSP, QStringLiteral("Nenhum PIX carregado"));
    lq->addWidget(lblAvisoPSP);
    lq->addWidget(grdPSP, 1);
    // The order of these two calls fixes the tab indexes: 0 for the system's charges and 1 for the
    // provider's, which CarregarRecebidos opens by number.
    paginas->addTab(pgPix, QStringLiteral("Cobrancas geradas (sistema)"));
    paginas->addTab(pgPSP, QStringLiteral("PIX recebidos no PSP"));
    abas->SetPageControl(paginas);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 8);
    meio->addWidget(abas);
    meio->addWidget(paginas, 1);
    v->addLayout(meio, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btnAtualizar = CriarBotaoDaFuncao(barra, QStringLiteral("Atualizar lista"), QString::fromUtf8("Lista as cobranças do período"),
                                      [this] { CarregarCobrancas(); }, fnProcessar);
    btnConsultarAtivas = CriarBotaoDaFuncao(barra, QStringLiteral("Consultar ATIVAs no PSP"),
                                            QString::fromUtf8("Pergunta ao banco pelas cobranças ainda abertas"),
                                            [this] { ConsultarAtivas(); }, fnProcessar);
    btnDevolver = CriarBotaoDaFuncao(barra, QStringLiteral("Devolver PIX selecionado"), QString::fromUtf8("Devolve o PIX ao pagador"),
                                     [this] { DevolverSelecionado(); }, fnExcluir);
    btnRecebidos = CriarBotaoDaFuncao(barra, QStringLiteral("PIX recebidos no PSP"), QString::fromUtf8("O que o banco recebeu no período"),
                                      [this] { CarregarRecebidos(); }, fnConsultar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Fechar"), QString(), [this] { close(); }, fnSair)->setObjectName(QStringLiteral("btnFechar"));
    v->addWidget(barra);
    InstalarFocoSublinhado(this);
}

void TfrmPixConciliacao::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Runs on every show event and not just the first, so the list is fresh each time the window
    // appears again.
    CarregarCobrancas();
}

void TfrmPixConciliacao::CarregarCobrancas() {
    const QList<TLinhaPix> lidas = RegistroPix::Listar(d, edDe->Data(), edAte->Data(), cbStatus->Texto());
    // Kept in the order the grid receives its rows, because Selecionada uses the grid's row number
    // as an index into this vector. This replaces the old contents, so pointers obtained from
    // Selecionada before this line are no longer valid.
    m_linhas.assign(lidas.begin(), lidas.end());
    std::vector<QVariantList> linhas;
    Decimal total;
    for (const TLinhaPix& l : m_linhas) {
        linhas.push_back({l.Codigo, l.DataHora, l.Venda, QVariant::fromValue(l.Valor.ComEscala(2)), l.Status, l.PSP, l.TxId, l.E2EId,
                          l.DataHoraPago.isValid() ? QVariant(l.DataHoraPago) : QVariant()});
        total += l.Valor;
    }
    MostrarLinhas(grdPix, m_modeloPix,
                  {{"CODIGO", TTipoCampo::Inteiro, "Código", 60},
                   {"DATAHORA", TTipoCampo::DataHora, "Data/Hora", 130},
                   {"VENDA", TTipoCampo::Inteiro, "Venda", 60},
                   {"VALOR", TTipoCampo::Decimal, "Valor", 90},
                   {"STATUS", TTipoCampo::Texto, "Status", 120},
                   {"PSP", TTipoCampo::Texto, "PSP", 120},
                   {"TXID", TTipoCampo::Texto, "TXID", 230},
                   {"E2EID", TTipoCampo::Texto, "E2EID", 230},
                   {"DATAHORA_PAGO", TTipoCampo::DataHora, "Pago em", 130}},
                  std::move(linhas));
    lblResumo->setText(QStringLiteral("%1 cobranca(s) no periodo - total %2").arg(m_linhas.size()).arg(Reais(total)));
    // Reloading puts the selection back on the first row, so after a refund or a settlement the
    // current row may be a different charge from the one just handled.
    if (!m_linhas.empty()) grdPix->selectRow(0);
}

const TLinhaPix* TfrmPixConciliacao::Selecionada() const {
    // With no current cell the index is invalid and its row is -1, which the range check below
    // turns into nullptr. The pointer returned points into m_linhas and lasts until the next
    // CarregarCobrancas.
    const int linha = grdPix->currentIndex().row();
    return linha >= 0 && linha < static_cast<int>(m_linhas.size()) ? &m_linhas[linha] : nullptr;
}

void TfrmPixConciliacao::ConsultarAtivas() {
    TResumoAcertoPix r;
    {
        // The guard lives in its own block so that it is released before any of the messages below
        // opens.
        TOcupado ocupado(btnConsultarAtivas);
        r = AcertarAtivasDoPeriodo(d, edDe->Data(), edAte->Data());
    }
    // Nothing was asked of the provider, so no status changed and the list is left as it is.
    if (r.Consultadas == 0) {
        Avisar(kAtencao, QStringLiteral("Nenhuma cobranca ATIVA no periodo para consultar."));
        return;
    }
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Consulta concluida:\n%1 pagamento(s) confirmado(s) (CONCLUIDA)\n%2 ainda "
                                                             "ATIVA(s)\n%3 removida(s)\n%4 falha(s) de consulta")
                                                  .arg(r.Confirmadas)
                                                  .arg(r.Ativas)
                                                  .arg(r.Removidas)
                                                  .arg(r.Falhas));
    // Confirmed and removed charges have a new status by now; if the filter is on ATIVA they drop
    // out of the list here.
    CarregarCobrancas();
}

void TfrmPixConciliacao::DevolverSelecionado() {
    const TLinhaPix* s = Selecionada();
    if (!s) return;
    // A copy, not the pointer: the dialogs below run their own event loop, and a reload of the
    // list meanwhile would leave the pointer dangling. The refund then acts on the same charge the
    // user confirmed.
    const TLinhaPix l = *s;
    // The status is checked before the identifier, so an open or expired charge gets this message
    // and not the one about the missing e2eid.
    if (l.Status != QLatin1String("CONCLUIDA")) {
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Somente PIX com status CONCLUIDA pode ser devolvido."));
        return;
    }
    if (l.E2EId.isEmpty()) {
        Avisar(kAtencao, QStringLiteral("Este registro nao possui endToEndId (e2eid). Use \"Consultar ATIVAs no PSP\" para atualiza-lo antes."));
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Devolver o PIX de %1 da venda %2?\nA devolucao e enviada ao PSP e nao "
                                                                    "pode ser desfeita.")
                                                         .arg(Reais(l.Valor))
                                                         .arg(l.Venda)))
        return;
    QString erro;
    // Stays false when the call throws, so a refusal returned in erro and an exception both end in
    // the same error message below.
    bool feito = false;
    try {
        TOcupado ocupado(btnDevolver);
        feito = DmPix(d).DevolverLinha(l, erro);
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    if (feito) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Devolucao solicitada ao PSP com sucesso."));
    else MostrarErro(QStringLiteral("PIX"), QStringLiteral("Falha na devolucao:\n") + erro);
    // Runs after a failure too, so that the grid shows the status as it is stored now and not as
    // it was before the attempt.
    CarregarCobrancas();
}

void TfrmPixConciliacao::CarregarRecebidos() {
    QList<TPixRecebido> pix;
    QString erro;
    bool ok = false;
    TDmPix& m = DmPix(d);
    // Declared outside the try because the notice at the end still needs it to name the provider.
    int banco = 0;
    try {
        TOcupado ocupado(btnRecebidos);
        banco = m.BancoDaEmpresa();
        // The provider has to be configured for the company's bank before it is queried. If either
        // step throws, ok stays false and the failure is reported below.
        m.ConfigurarPSP(banco);
        ok = m.ConsultarRecebidos(edDe->Data(), edAte->Data(), pix, erro);
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    if (!ok) {
        MostrarErro(QStringLiteral("PIX"), QStringLiteral("Falha ao consultar PIX recebidos:\n") + erro.trimmed());
        // Leaves before the grid is touched, so the result of an earlier successful query stays
        // visible, along with its notice.
        return;
    }
    std::vector<QVariantList> linhas;
    for (const TPixRecebido& p : pix)
        linhas.push_back({p.E2EId, p.TxId, QVariant::fromValue(p.Valor.ComEscala(2)), p.Horario, p.Pagador});
    MostrarLinhas(grdPSP, m_modeloPSP,
                  {{"E2EID", TTipoCampo::Texto, "E2EID", 240},
                   {"TXID", TTipoCampo::Texto, "TXID", 230},
                   {"VALOR", TTipoCampo::Decimal, "Valor", 90},
                   {"HORARIO", TTipoCampo::DataHora, "Horário", 130},
                   {"PAGADOR", TTipoCampo::Texto, "Pagador", 260}},
                  std::move(linhas));
    // A count of 100 or more is taken as a possibly full first page: 42 payments are reported with
    // the provider's name, while exactly 100 give the notice that more may exist.
    lblAvisoPSP->setText(pix.size() < 100 ? QStringLiteral("%1 PIX recebidos no PSP %2.").arg(pix.size()).arg(TDmPix::NomePSP(banco))
                                          : QStringLiteral("%1 PIX recebidos (pagina 1 - podem existir mais registros no PSP).").arg(pix.size()));
    // Brings the provider's tab forward, since the button can be pressed while the other one is
    // showing.
    abas->SetIndice(1);
}
