#include "reports/telas/PainelWeb.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "reports/Json.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/reports/PaginaPainel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TPainelWeb::TPainelWeb(TConfigPainel config, QWidget* dono) : QWidget(dono), FConfig(std::move(config)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TPainelWeb::~TPainelWeb() = default;

std::function<void(const QUrl&)>& TPainelWeb::AbrirNoSistema() {
    static std::function<void(const QUrl&)> abrir = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return abrir;
}

QString TPainelWeb::EscreverPagina(const QString& modelo, const QString& payload) {
    QString pagina = modelo;
    pagina.replace(QLatin1String("<!--DADOS-->"),
                   QStringLiteral("<script>window.__DADOS__ = ") + (payload.isEmpty() ? QStringLiteral("null") : payload) +
                       QStringLiteral(";</script>"));
    return pagina;
}

QUrl TPainelWeb::EnderecoDaPagina(const QString& caminho) {
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/')).replace(QLatin1Char(' '), QLatin1String("%20"));
    if (!c.startsWith(QLatin1Char('/'))) c.prepend(QLatin1Char('/'));
    return QUrl(QStringLiteral("file://") + c, QUrl::TolerantMode);
}

void TPainelWeb::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (FIniciado) return;
    Iniciar();
    // The embedded browser takes a moment to come up and leaves the panel's
    // window behind the main one: the window the user just opened is brought
    // forward, with the keys (Esc) going to it.
    QTimer::singleShot(0, this, [this] {
        window()->raise();
        window()->activateWindow();
        setFocus();
    });
}

QString TPainelWeb::GravarPagina(const QString& payload) {
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("Relatorio/html/"));
    QDir().mkpath(pasta);
    const QString caminho = pasta + FConfig.arquivo;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("não foi possível gravar %1: %2").arg(caminho, f.errorString()).toStdString());
    f.write("\xEF\xBB\xBF");
    f.write(EscreverPagina(Modelo ? Modelo() : QString(), payload).toUtf8());
    f.close();
    FComDados = payload != QLatin1String("null") && !payload.isEmpty();
    return caminho;
}

void TPainelWeb::Iniciar() {
    if (FIniciado) return;
    FIniciado = true;
    LogPasso(FConfig.area, QStringLiteral("abrir painel"));
    try {
        const auto& g = GanchosPainel();
        const QString motivo = g.MotivoIndisponivel ? g.MotivoIndisponivel() : QStringLiteral("O navegador embutido não foi instalado.");
        if (!motivo.isEmpty() || !g.CriarPagina) {
            FArquivo = GravarPagina(MontarDados());
            MostrarFalha(motivo.isEmpty() ? QStringLiteral("O navegador embutido não foi instalado.") : motivo);
            return;
        }
        FArquivo = GravarPagina(QStringLiteral("null"));
        FPagina = g.CriarPagina(this);
        if (!FPagina) {
            MostrarFalha(QStringLiteral("O navegador embutido não iniciou."));
            return;
        }
        layout()->addWidget(FPagina->Widget());
        FPagina->AoNavegar = [this](bool ok, int status) { Navegou(ok, status); };
        FPagina->AoMensagem = [this](const QString& m) { TratarMensagem(m); };
        FTimerDados = new QTimer(this);
        FTimerDados->setSingleShot(true);
        FTimerDados->setInterval(150);
        connect(FTimerDados, &QTimer::timeout, this, [this] { CarregarDados(); });
        FPagina->Navegar(EnderecoDaPagina(FArquivo));
    } catch (const std::exception& e) {
        LogErro(FConfig.area, QStringLiteral("abrir painel"), QString::fromUtf8(e.what()));
        MostrarFalha(QString::fromUtf8(e.what()));
    }
}

void TPainelWeb::Navegou(bool ok, int status) {
    FPronta = ok;
    if (ok) {
        if (!FCarregou && FTimerDados) FTimerDados->start();
        return;
    }
    LogAviso(FConfig.area, QStringLiteral("navegacao falhou"), QString::number(status));
    MostrarFalha(QStringLiteral("A pagina do painel nao carregou (erro %1).").arg(status));
}

void TPainelWeb::RodarScript(const QString& script) {
    if (FPagina && FPronta) FPagina->RodarScript(script);
}

void TPainelWeb::CarregarDados() {
    if (FTimerDados) FTimerDados->stop();
    if (FCarregou) return;
    FCarregou = true;
    const QDateTime inicio = LogInicio(FConfig.area, QStringLiteral("carregar dados"));
    try {
        const QString payload = MontarDados();
        GravarPagina(payload);
        RodarScript(QStringLiteral("aplicarDados(") + payload + QLatin1Char(')'));
    } catch (const std::exception& e) {
        LogErro(FConfig.area, QStringLiteral("carregar dados"), QString::fromUtf8(e.what()));
        Falhou(FConfig.erroCalculo, QString::fromUtf8(e.what()));
    }
    LogFim(FConfig.area, QStringLiteral("carregar dados"), {}, inicio);
}

void TPainelWeb::TratarMensagem(const QString& texto) {
    try {
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
        if (!doc.isObject()) throw std::runtime_error("mensagem que nao e um objeto JSON");
        if (!Acao || Acao(doc.object()) != TRespostaPagina::Recalcular) return;
        // A request before the first load takes its place.
        if (FTimerDados) FTimerDados->stop();
        FCarregou = true;
        if (FConfig.carregandoNoPedido) RodarScript(QStringLiteral("mostrarCarregando()"));
        Recarregar();
    } catch (const std::exception& e) {
        LogErro(FConfig.area, QStringLiteral("mensagem da pagina"), QString::fromUtf8(e.what()) + QStringLiteral(" | ") + texto);
    }
}

void TPainelWeb::Recarregar() {
    try {
        const QString payload = MontarDados();
        GravarPagina(payload);
        RodarScript(QStringLiteral("aplicarDados(") + payload + QLatin1Char(')'));
    } catch (const std::exception& e) {
        LogErro(FConfig.area, FConfig.eventoRecarga, QString::fromUtf8(e.what()));
        Falhou(FConfig.erroRecalculo, QString::fromUtf8(e.what()));
    }
}

void TPainelWeb::Falhou(const QString& prefixo, const QString& mensagem) {
    if (FConfig.tituloAviso.isEmpty()) {
        RodarScript(QStringLiteral("alert(") + JsonTexto(prefixo + mensagem) + QLatin1Char(')'));
        return;
    }
    RodarScript(QStringLiteral("document.body.classList.remove(\"carregando\")"));
    Avisar(FConfig.tituloAviso, prefixo + mensagem);
}

void TPainelWeb::MostrarFalha(const QString& motivo) {
    if (FPainelFalha) return;
    LogAviso(FConfig.area, QStringLiteral("sem WebView2"), motivo);
    if (FPagina) FPagina->Widget()->hide();
    // The file must hold the data before the user opens it elsewhere.
    if (!FComDados) {
        try {
            FArquivo = GravarPagina(MontarDados());
        } catch (const std::exception& e) {
            LogErro(FConfig.area, QStringLiteral("gravar pagina"), QString::fromUtf8(e.what()));
        }
    }
    FPainelFalha = new QWidget(this);
    FPainelFalha->setObjectName(QStringLiteral("PainelFalha"));
    auto* v = new QVBoxLayout(FPainelFalha);
    v->setContentsMargins(40, 40, 40, 10);
    auto* rotulo = new QLabel(FConfig.textoFalha + QStringLiteral("\n\nMotivo: ") + motivo + QStringLiteral("\n\n") + FConfig.textoFalhaFim,
                              FPainelFalha);
    rotulo->setObjectName(QStringLiteral("lblFalha"));
    rotulo->setWordWrap(true);
    rotulo->setTextFormat(Qt::PlainText);
    QFont f = rotulo->font();
    f.setPointSize(10);
    rotulo->setFont(f);
    v->addWidget(rotulo);
    v->addSpacing(16);
    auto* botao = CriarBotao(FPainelFalha, QStringLiteral("Abrir no navegador"), {}, [this] { AbrirNoNavegador(); }, tmCheio, ebPrimario);
    botao->setObjectName(QStringLiteral("btnAbrirNavegador"));
    botao->setFixedSize(240, 34);
    v->addWidget(botao, 0, Qt::AlignLeft);
    v->addStretch();
    layout()->addWidget(FPainelFalha);
}

void TPainelWeb::AbrirNoNavegador() {
    if (!FArquivo.isEmpty()) AbrirNoSistema()(QUrl::fromLocalFile(FArquivo));
}
