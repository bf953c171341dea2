#include "reports/telas/FrmRelDRE.h"

#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "reports/dre/DRE.h"
#include "reports/telas/PaginaDRE.h"
#include "reports/telas/PainelWeb.h"

#include <QVBoxLayout>

namespace {
TConfigPainel ConfigDRE() {
    TConfigPainel c;
    c.area = QStringLiteral("DRE");
    c.arquivo = QStringLiteral("dre.html");
    c.erroCalculo = QStringLiteral("Nao foi possivel calcular a DRE: ");
    c.erroRecalculo = QStringLiteral("Nao foi possivel recalcular a DRE: ");
    c.textoFalha = QStringLiteral("O painel da DRE é uma página interna e precisa do componente WebView2, que não está disponível "
                                  "nesta máquina.");
    c.textoFalhaFim = QStringLiteral("O relatório já foi gerado e pode ser aberto no navegador padrão pelo botão abaixo.");
    return c;
}
}  // namespace

TfrmRelDRE::TfrmRelDRE(TDados& dados, QWidget* dono) : QDialog(dono), FDados(dados), FPainel(new TPainelWeb(ConfigDRE(), this)) {
    setObjectName(QStringLiteral("TfrmRelDRE"));
    setWindowTitle(QStringLiteral("DRE - Demonstração do Resultado"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(1180, 640);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(FPainel);
    FPainel->Modelo = &PaginaDRE;
    FPainel->MontarDados = [this] { return MontarDados(); };
    FPainel->Acao = [this](const QJsonObject& m) { return TratarAcao(m); };
    DefinirPeriodo(QStringLiteral("mes"));
}

void TfrmRelDRE::DefinirPeriodo(const QString& preset, const QDate& ini, const QDate& fim) {
    FPeriodo = DefinirPeriodoDRE(preset, ini, fim, Relogio::Agora().date());
}

QString TfrmRelDRE::MontarDados() {
    TDRE anterior(FDados.Conexao), atual(FDados.Conexao);
    anterior.Calcular(FDados.idEmpresa, FPeriodo.IniAnt, FPeriodo.FimAnt);
    atual.Calcular(FDados.idEmpresa, FPeriodo.Ini, FPeriodo.Fim);
    atual.CalcularEvolucao();
    atual.DefinirAnterior(&anterior);
    return atual.Json();
}

TRespostaPagina TfrmRelDRE::TratarAcao(const QJsonObject& m) {
    auto texto = [&m](const char* nome) { return m.value(QLatin1String(nome)).toString(); };
    if (texto("acao") != QLatin1String("periodo")) return TRespostaPagina::Ignorar;
    const QString preset = texto("preset");
    if (preset == QLatin1String("livre")) {
        const QDate ini = LerDataIso(texto("ini")), fim = LerDataIso(texto("fim"));
        if (!ini.isValid() || !fim.isValid()) return TRespostaPagina::Ignorar;
        DefinirPeriodo(preset, ini, fim);
    } else {
        DefinirPeriodo(preset);
    }
    return TRespostaPagina::Recalcular;
}
