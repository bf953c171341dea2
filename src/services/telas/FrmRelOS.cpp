#include "services/telas/FrmRelOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace RelatoriosOS;

namespace {
struct TBotaoRel {
    TRelatorio relatorio;
    const char* nome;
    const char* legenda;
    const char* descricao;
};
const TBotaoRel kBotoes[] = {
    {TRelatorio::OSNoPeriodo, "btOSPeriodo", "OS no Período",
     "Todas as OS emitidas no período, com cliente, tipo, situação e totais (serviços x peças/materiais)."},
    {TRelatorio::ServicosPorTecnico, "btPorTecnico", "Serviços por Técnico",
     "Produtividade: OS atendidas, serviços lançados, horas apontadas e valor por técnico."},
    {TRelatorio::DesempenhoPorTipo, "btPorTipo", "Desempenho por Tipo de OS",
     "Quantidades por situação, dias médios de conclusão, ticket médio e faturamento por tipo."},
    {TRelatorio::ServicosMaisExecutados, "btRanking", "Serviços Mais Executados",
     "Ranking dos serviços por valor no período (lançamentos, quantidade e total)."},
    {TRelatorio::OSEmAberto, "btEmAberto", "OS em Aberto (dias)",
     "Posição ATUAL das OS abertas com dias de espera e previsão de entrega (ignora o período)."},
    {TRelatorio::ComissaoPorTecnico, "btComissao", "Comissão por Técnico",
     "Comissão por técnico no período (lançada, paga e em aberto), a partir dos títulos gerados na conclusão das OS."},
};

TAlinRel Alinhamento(char a) {
    if (a == 'R') return TAlinRel::raDireita;
    if (a == 'C') return TAlinRel::raCentro;
    return TAlinRel::raEsquerda;
}
}  // namespace

TfrmRelOS::TfrmRelOS(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRelOS"));
    setWindowTitle(QStringLiteral("Relatórios de Ordem de Serviço"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(900, 560);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Relatórios de Ordem de Serviço"),
                                    QStringLiteral("O.S. do período, produtividade e comissão por técnico, desempenho por tipo, serviços mais "
                                                   "executados e O.S. em aberto.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(16, 12, 16, 12);
    dtIni = new QDateEdit(area);
    dtFim = new QDateEdit(area);
    for (QDateEdit* e : {dtIni, dtFim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setMinimumDate(QDate(1900, 1, 1));
        e->setMaximumDate(QDate(2999, 12, 31));
    }
    dtIni->setObjectName(QStringLiteral("dtIni"));
    dtFim->setObjectName(QStringLiteral("dtFim"));
    cbSituacao = new QComboBox(area);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    cbSituacao->addItems(Situacoes());
    g->addWidget(new QLabel(QStringLiteral("Período de emissão - de"), area), 0, 0);
    g->addWidget(dtIni, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), area), 0, 2);
    g->addWidget(dtFim, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Situação (OS no Período)"), area), 0, 4);
    g->addWidget(cbSituacao, 0, 5);
    int linha = 1;
    for (const TBotaoRel& b : kBotoes) {
        const TRelatorio r = b.relatorio;
        auto* botao = CriarBotaoDaFuncao(area, QString::fromUtf8(b.legenda), QString::fromUtf8(b.descricao), [this, r] { Gerar(r); }, fnImprimir);
        botao->setObjectName(QLatin1String(b.nome));
        auto* descricao = new QLabel(QString::fromUtf8(b.descricao), area);
        descricao->setWordWrap(true);
        descricao->setStyleSheet(QStringLiteral("color: #6C757D;"));
        g->addWidget(botao, linha, 0, 1, 2);
        g->addWidget(descricao, linha, 2, 1, 4);
        ++linha;
    }
    g->setRowStretch(linha, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
}

void TfrmRelOS::showEvent(QShowEvent* e) {
    const QDate hoje = Relogio::Agora().date();
    dtIni->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtFim->setDate(hoje);
    cbSituacao->setCurrentIndex(0);
    QDialog::showEvent(e);
}

bool TfrmRelOS::Gerar(TRelatorio aRelatorio) {
    const QString razao = RazaoDaEmpresa(m_dados);
    const TDefinicao def = Definicao(aRelatorio, m_dados.idEmpresa, razao, dtIni->date(), dtFim->date(), cbSituacao->currentIndex());
    if (def.usaPeriodo) {
        const QString recusa = RecusaDoPeriodo(dtIni->date(), dtFim->date());
        if (!recusa.isEmpty()) {
            Avisar(QStringLiteral("Atenção"), recusa);
            return false;
        }
    }
    return AbrirRelatorioOS(def);
}

bool AbrirRelatorioOS(const TDefinicao& def) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    TRelatorioHtml r(def.titulo, def.subtitulo);
    for (const TColuna& c : def.colunas) r.AddColuna(c.titulo, c.campo, Alinhamento(c.alinhamento), c.formato, c.totalizar);
    r.ExecutarSQL(def.sql, def.parametros);
    if (r.QtdLinhas() == 0) {
        Avisar(QStringLiteral("Atenção"), def.vazio);
        return false;
    }
    r.Abrir();
    return true;
}
