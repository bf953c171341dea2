#include "reports/telas/FrmRelCurvaABC.h"

#include "access/FrmSupervisor.h"
#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmCardex.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/Json.h"
#include "reports/dre/DRE.h"
#include "reports/dre/PeriodoDRE.h"
#include "reports/telas/PaginaCurvaABC.h"
#include "reports/telas/PainelWeb.h"
#include "ui/reports/RelatorioHtml.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Area = QStringLiteral("CurvaABC");

TConfigPainel ConfigABC() {
    TConfigPainel c;
    c.area = Area;
    c.arquivo = QStringLiteral("curvaabc.html");
    c.erroCalculo = QStringLiteral("Nao foi possivel montar a curva: ");
    c.erroRecalculo = QStringLiteral("Nao foi possivel recalcular a curva: ");
    c.eventoRecarga = QStringLiteral("recalcular");
    c.carregandoNoPedido = false;
    c.textoFalha = QStringLiteral("O painel da Curva ABC é uma página interna e precisa do componente WebView2, que não está "
                                  "disponível nesta máquina.");
    c.textoFalhaFim = QStringLiteral("O painel já foi gerado e pode ser aberto no navegador padrão pelo botão abaixo (lá os filtros e "
                                     "os botões que abrem telas do sistema não funcionam -- eles dependem da ponte com o programa).");
    return c;
}

QString Texto(const QJsonObject& m, const char* nome) {
    const QJsonValue v = m.value(QLatin1String(nome));
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
    return v.isString() ? v.toString() : QString();
}
int Inteiro(const QJsonObject& m, const char* nome, int padrao) {
    bool ok = false;
    const int v = Texto(m, nome).trimmed().toInt(&ok);
    return ok ? v : padrao;
}
}  // namespace

TfrmRelCurvaABC::TfrmRelCurvaABC(TDados& dados, QWidget* dono)
    : QDialog(dono), FDados(dados), FPainel(new TPainelWeb(ConfigABC(), this)) {
    setObjectName(QStringLiteral("TfrmRelCurvaABC"));
    setWindowTitle(QStringLiteral("Curva ABC - Giro, Margem e Estoque"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(1240, 660);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(FPainel);
    FFiltros.Empresa = dados.idEmpresa;
    FFiltros.DiasAlvo = 30;
    DefinirPeriodo(QStringLiteral("mes"));
    FPainel->Modelo = &PaginaCurvaABC;
    FPainel->MontarDados = [this] { return MontarDados(); };
    FPainel->Acao = [this](const QJsonObject& m) { return TratarAcao(m); };
    AoAbrirProduto = [this](int codigo, const QString& modo) { AbrirTelaDoProduto(codigo, modo); };
}

TfrmRelCurvaABC::~TfrmRelCurvaABC() = default;

void TfrmRelCurvaABC::DefinirPeriodo(const QString& preset, const QDate& ini, const QDate& fim) {
    const TPeriodoABC p = DefinirPeriodoABC(preset, ini, fim, Relogio::Agora().date());
    FPreset = p.Preset;
    FFiltros.Ini = p.Ini;
    FFiltros.Fim = p.Fim;
}

QString TfrmRelCurvaABC::MontarDados() {
    FCurva.reset();
    auto curva = std::make_unique<TCurvaABC>(FDados.Conexao);
    curva->Calcular(FFiltros);
    FCurva = std::move(curva);
    return FCurva->Json();
}

TRespostaPagina TfrmRelCurvaABC::TratarAcao(const QJsonObject& m) {
    const QString acao = Texto(m, "acao");
    if (acao == QLatin1String("produto")) {
        DepoisDoCallback(acao, Inteiro(m, "id", 0), Texto(m, "modo"));
    } else if (acao == QLatin1String("grade")) {
        EnviarGrade(Inteiro(m, "id", 0));
    } else if (acao == QLatin1String("previa")) {
        DepoisDoCallback(acao, Inteiro(m, "forn", -1), {});
    } else if (acao == QLatin1String("filtro")) {
        const QString preset = Texto(m, "preset");
        const QDate ini = LerDataIso(Texto(m, "ini")), fim = LerDataIso(Texto(m, "fim"));
        if (preset == QLatin1String("livre") && (!ini.isValid() || !fim.isValid())) return TRespostaPagina::Ignorar;
        FFiltros.Base = BaseDoTexto(Texto(m, "base"));
        FFiltros.Empresa = std::max(0, Inteiro(m, "emp", 0));
        FFiltros.Grupo = std::max(0, Inteiro(m, "grupo", 0));
        FFiltros.Marca = std::max(0, Inteiro(m, "marca", 0));
        FFiltros.Fornecedor = std::max(0, Inteiro(m, "forn", 0));
        const int alvo = Inteiro(m, "alvo", 30);
        FFiltros.DiasAlvo = alvo > 0 && alvo <= 3650 ? alvo : 30;
        FFiltros.SoEstoque = Inteiro(m, "estoque", 0) == 1;
        if (!preset.isEmpty()) DefinirPeriodo(preset, ini, fim);
        return TRespostaPagina::Recalcular;
    }
    return TRespostaPagina::Ignorar;
}

void TfrmRelCurvaABC::DepoisDoCallback(const QString& acao, int valor, const QString& modo) {
    QPointer<TfrmRelCurvaABC> eu(this);
    QTimer::singleShot(0, this, [eu, acao, valor, modo] {
        if (!eu) return;
        try {
            if (acao == QLatin1String("produto")) eu->AbrirProduto(valor, modo);
            else eu->PreviaCompra(valor);
        } catch (const std::exception& e) {
            LogErro(Area, QStringLiteral("acao ") + acao, QString::fromUtf8(e.what()));
        }
    });
}

void TfrmRelCurvaABC::AbrirProduto(int codigo, const QString& modo) {
    if (codigo <= 0) return;
    if (modo == QLatin1String("cadastro")) {
        // The register asks for a supervisor unless the user is one.
        if (!FDados.eSupervisor && !TFrmSupervisor::Autorizar(QStringLiteral("Abrir o cadastro do produto pelo relatório."))) return;
        LogPasso(Area, QStringLiteral("abrir cadastro do produto"), QString::number(codigo));
    } else {
        LogPasso(Area, QStringLiteral("abrir kardex"), QString::number(codigo));
    }
    AoAbrirProduto(codigo, modo == QLatin1String("cadastro") ? modo : QStringLiteral("kardex"));
}

void TfrmRelCurvaABC::AbrirTelaDoProduto(int codigo, const QString& modo) {
    const bool cadastro = modo == QLatin1String("cadastro");
    try {
        if (cadastro) {
            TFrmCadProduto frm(FDados, codigo, this);
            frm.exec();
        } else {
            TFrmCardex frm(FDados, codigo, {}, this);
            frm.exec();
        }
    } catch (const std::exception& e) {
        LogErro(Area, cadastro ? QStringLiteral("abrir cadastro") : QStringLiteral("abrir kardex"), QString::fromUtf8(e.what()));
        Avisar(QStringLiteral("Curva ABC"),
               (cadastro ? QStringLiteral("Nao foi possivel abrir o cadastro deste produto.")
                         : QStringLiteral("Nao foi possivel abrir a movimentacao deste produto.")) +
                   QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
    }
}

void TfrmRelCurvaABC::EnviarGrade(int codigo) {
    if (!FCurva || codigo <= 0 || !FPainel->Pronta()) return;
    QStringList linhas;
    try {
        TConsulta q = FCurva->CarregarGrade(codigo);
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            linhas << QStringLiteral("{t:%1,c:%2,b:%3,s:%4,vd:%5,v:%6}")
                          .arg(JsonTexto(q.Campo(QStringLiteral("TAMANHO")).ComoTexto().trimmed()),
                               JsonTexto(q.Campo(QStringLiteral("COR")).ComoTexto().trimmed()),
                               JsonTexto(q.Campo(QStringLiteral("CODBARRAS")).ComoTexto().trimmed()),
                               JsonNumero(q.Campo(QStringLiteral("SALDO")).ComoDecimal()),
                               JsonNumero(q.Campo(QStringLiteral("VENDIDO")).ComoDecimal()),
                               JsonNumero(q.Campo(QStringLiteral("VALOR")).ComoDecimal()));
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("grade do produto"), QString::number(codigo) + QStringLiteral(" | ") + QString::fromUtf8(e.what()));
    }
    FPainel->RodarScript(QStringLiteral("receberGrade(%1,[%2])").arg(codigo).arg(linhas.join(QLatin1Char(','))));
}

void TfrmRelCurvaABC::PreviaCompra(int fornecedor) {
    if (!FCurva) return;
    LogPasso(Area, QStringLiteral("previa de compra"), QString::number(fornecedor));
    const QList<TLinhaSugestao> linhas = FCurva->SugestaoCompra(fornecedor);
    if (linhas.isEmpty()) {
        Informar(QStringLiteral("Curva ABC"), QStringLiteral("Nao ha item de Curva A ou B abaixo do alvo de cobertura para este fornecedor."));
        return;
    }
    Decimal total;
    int semCusto = 0;
    for (const TLinhaSugestao& l : linhas) {
        total += l.Total;
        if (l.Custo <= Decimal()) ++semCusto;
    }
    const QString subtitulo = (fornecedor < 0 ? QStringLiteral("Todos os fornecedores") : QStringLiteral("Fornecedor: ") + linhas[0].Fornecedor) +
                              QStringLiteral("  |  base: ") + FFiltros.Ini.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                              FFiltros.Fim.toString(QStringLiteral("dd/MM/yyyy"));
    TRelatorioHtml r(QStringLiteral("Sugestão de compra (Curva ABC)"), subtitulo);
    r.AddColuna(QStringLiteral("Cód."), QStringLiteral("CODIGO"), TAlinRel::raDireita, QStringLiteral("inteiro"), false);
    r.AddColuna(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, {}, false);
    r.AddColuna(QStringLiteral("Un."), QStringLiteral("UNIDADE"), TAlinRel::raCentro, {}, false);
    r.AddColuna(QStringLiteral("Curva"), QStringLiteral("CLASSE"), TAlinRel::raCentro, {}, false);
    r.AddColuna(QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
    r.AddColuna(QStringLiteral("Mínimo"), QStringLiteral("MINIMO"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
    r.AddColuna(QStringLiteral("Cobertura (dias)"), QStringLiteral("COBERTURA"), TAlinRel::raDireita, QStringLiteral("inteiro"), false);
    r.AddColuna(QStringLiteral("Sugerido"), QStringLiteral("SUGESTAO"), TAlinRel::raDireita, QStringLiteral("qtd"), true);
    r.AddColuna(QStringLiteral("Custo un."), QStringLiteral("CUSTO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
    r.AddColuna(QStringLiteral("Total"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    r.AddInfo(QStringLiteral("Reposição para %1 dias de cobertura, no ritmo de venda do período.").arg(FCurva->DiasAlvo()));
    r.AddInfo(QStringLiteral("Total estimado da compra: R$ ") + ValorBrasileiro(total));
    if (semCusto > 0)
        r.AddInfo(QStringLiteral("%1 item(ns) desta lista estão SEM custo cadastrado e entraram com valor ZERO: o total acima está "
                                 "subestimado. Conferir o preço com o fornecedor antes de fechar o pedido.")
                      .arg(semCusto));
    r.AddInfo(QStringLiteral("Entram itens de Curva A e B cuja cobertura não alcança o alvo, ou que já bateram o estoque mínimo do "
                             "cadastro. O prazo de entrega do fornecedor NÃO entra na conta -- o cadastro não o guarda."));
    r.AddInfo(QStringLiteral("Esta é uma PRÉVIA: nada foi gravado no sistema."));
    r.RotuloAssinatura = QStringLiteral("Comprador");
    int i = 0;
    TLeituraRelatorio leitura;
    leitura.campos = {"CODIGO", "DESCRICAO", "UNIDADE", "CLASSE", "ESTOQUE", "MINIMO", "COBERTURA", "SUGESTAO", "CUSTO", "TOTAL"};
    leitura.primeiro = [&i] { i = 0; };
    leitura.eof = [&i, &linhas] { return i >= linhas.size(); };
    leitura.proximo = [&i] { ++i; };
    leitura.campo = [&i, &linhas](const QString& nome) -> TCampo {
        const TLinhaSugestao& l = linhas[i];
        const QVariant v = nome == QLatin1String("CODIGO")      ? QVariant(l.Codigo)
                           : nome == QLatin1String("DESCRICAO") ? QVariant(l.Descricao)
                           : nome == QLatin1String("UNIDADE")   ? QVariant(l.Unidade)
                           : nome == QLatin1String("CLASSE")    ? QVariant(l.Classe)
                           : nome == QLatin1String("ESTOQUE")   ? QVariant::fromValue(l.Estoque)
                           : nome == QLatin1String("MINIMO")    ? QVariant::fromValue(l.Minimo)
                           : nome == QLatin1String("COBERTURA") ? QVariant::fromValue(l.Cobertura)
                           : nome == QLatin1String("SUGESTAO")  ? QVariant::fromValue(l.Sugestao)
                           : nome == QLatin1String("CUSTO")     ? QVariant::fromValue(l.Custo)
                                                                : QVariant::fromValue(l.Total);
        return TCampo(nome, v);
    };
    r.CarregarLeitura(leitura);
    if (r.QtdLinhas() > 0) r.Abrir();
}
