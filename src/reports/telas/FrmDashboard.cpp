#include "reports/telas/FrmDashboard.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "reports/dre/PeriodoDRE.h"
#include "reports/telas/PainelWeb.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
TConfigPainel ConfigDashboard() {
    TConfigPainel c;
    c.area = QStringLiteral("Dashboard");
    c.arquivo = QStringLiteral("dashboard_ticket.html");
    c.erroCalculo = QStringLiteral("Nao foi possivel montar o painel:\n\n");
    c.erroRecalculo = c.erroCalculo;
    c.eventoRecarga = QStringLiteral("trocar periodo");
    c.carregandoNoPedido = false;
    c.tituloAviso = QStringLiteral("Dashboard");
    c.textoFalha = QStringLiteral("O painel do Ticket Médio é uma página interna e precisa do componente WebView2, que não está "
                                  "disponível nesta máquina.");
    c.textoFalhaFim = QStringLiteral("O painel já foi gerado e pode ser aberto no navegador padrão pelo botão abaixo.");
    return c;
}

QString RazaoAtual(TDados& dados) {
    if (!dados.Consultas) return {};
    TConsultaCompartilhada& q = dados.Consultas->qryEmpresa;
    if (!q.Ativa() || q.Eof() || !q.TemCampo(QStringLiteral("RAZAO"))) return {};
    return q.Campo(QStringLiteral("RAZAO")).ComoTexto().trimmed();
}
}  // namespace

Tfrmdashboard::Tfrmdashboard(TDados& dados, QWidget* dono) : QWidget(dono), FDados(dados), FPainel(new TPainelWeb(ConfigDashboard(), this)) {
    setObjectName(QStringLiteral("Tfrmdashboard"));
    setWindowTitle(QStringLiteral("Ticket Médio"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(FPainel);
    FPeriodo = DefinirPeriodoDashboard(QStringLiteral("mes"), {}, {}, Relogio::Agora().date());
    FPainel->Modelo = &PaginaDashboard;
    FPainel->MontarDados = [this] { return MontarDados(); };
    FPainel->Acao = [this](const QJsonObject& m) { return TratarAcao(m); };
}

QString Tfrmdashboard::MontarDados() {
    TDashboardTicket d(FDados.Conexao, FDados.idEmpresa, RazaoAtual(FDados));
    d.DefinirPeriodo(FPeriodo);
    return d.Json(Relogio::Agora());
}

TRespostaPagina Tfrmdashboard::TratarAcao(const QJsonObject& m) {
    const QString acao = m.value(QLatin1String("acao")).toString();
    if (acao == QLatin1String("sair")) {
        QTimer::singleShot(0, this, [this] { close(); });
        return TRespostaPagina::Ignorar;
    }
    if (acao == QLatin1String("atualizar")) return TRespostaPagina::Recalcular;
    if (acao != QLatin1String("periodo")) return TRespostaPagina::Ignorar;
    QDate ini = LerDataIso(m.value(QLatin1String("ini")).toString()), fim = LerDataIso(m.value(QLatin1String("fim")).toString());
    if (!ini.isValid() || !fim.isValid()) ini = fim = QDate();
    FPeriodo = DefinirPeriodoDashboard(m.value(QLatin1String("preset")).toString(), ini, fim, Relogio::Agora().date());
    return TRespostaPagina::Recalcular;
}
