#include "ui/reports/visualizador/VisualizadorHtml.h"
#include "ui/reports/PaginaPainel.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "core/dialogs/Dialogo.h"
#include "core/data/Rede.h"
#include "platform/os/Dispositivos.h"
#include "platform/base/Relogio.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/Termica80.h"
#include "ui/reports/WhatsApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <utility>

namespace {
const QString kArea = QStringLiteral("WebView");
const QString kCaptionPadrao = QString::fromUtf8("Visualizar Relatório");
const QString kTituloZap = QStringLiteral("Enviar por WhatsApp");
// Page messages reach the window as console lines carrying this mark.
const QString kMarcaMensagem = QStringLiteral("arerav-webview:");

// The embedded browser shares its graphics contexts with the application;
// the attribute must be set before the application object exists. Loaded
// later, into a running program, the loader has set up that context already.
[[maybe_unused]] const bool kContextosCompartilhados = [] {
    if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The page's scripts talk to the window through window.chrome.webview.postMessage.
const char* const kPonte =
    "(function(){var c=window.chrome=window.chrome||{};if(!c.webview)c.webview={postMessage:function(m){"
    "console.info(\"arerav-webview:\"+String(m));}};})();";

QString PdfAoLado(const QString& html) {
    const QFileInfo f(html);
    return f.absolutePath() + u'/' + f.completeBaseName() + QStringLiteral(".pdf");
}

QString RazaoDaEmpresa() {
    TDados* dados = TDados::Atual();
    if (!dados || !dados->Consultas) return {};
    TConsultaCompartilhada& q = dados->Consultas->qryEmpresa;
    if (!q.Ativa() || q.Eof() || !q.TemCampo(QStringLiteral("RAZAO"))) return {};
    return q.Campo(QStringLiteral("RAZAO")).ComoTexto().trimmed();
}

bool EnderecoExterno(const QUrl& url) {
    const QString esquema = url.scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

// One profile for the run, its data in the user's local data folder. Freed
// before the browser engine shuts down (post routines run newest first).
QWebEngineProfile* Perfil() {
    static QWebEngineProfile* perfil = [] {
        auto* p = new QWebEngineProfile(QStringLiteral("DEZArerav.WebView2"));
        const QString pasta = TfrmVisualizadorHtml::PastaDeDados();
        QDir().mkpath(pasta);
        p->setPersistentStoragePath(pasta);
        p->setCachePath(pasta + QStringLiteral("/cache"));
        qAddPostRoutine([] { delete perfil; perfil = nullptr; });
        return p;
    }();
    return perfil;
}
}  // namespace

// Refuses every request of the page that is neither the report file nor data:.
class TFiltroRequisicoes : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    QUrl Arquivo;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!VisualizadorHtml::EnderecoPermitido(info.requestUrl(), Arquivo)) info.block(true);
    }
};

class TPaginaRelatorio : public QWebEnginePage {
public:
    TPaginaRelatorio(QObject* dono) : QWebEnginePage(Perfil(), dono), FFiltro(this) {
        setUrlRequestInterceptor(&FFiltro);
        // A local report never reaches outside addresses, whatever it links to.
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        QWebEngineScript ponte;
        ponte.setName(QStringLiteral("ponte"));
        ponte.setSourceCode(QString::fromLatin1(kPonte));
        ponte.setInjectionPoint(QWebEngineScript::DocumentCreation);
        ponte.setWorldId(QWebEngineScript::MainWorld);
        ponte.setRunsOnSubFrames(false);
        scripts().insert(ponte);
    }
    void DefinirArquivo(const QUrl& url) { FFiltro.Arquivo = url; }
    std::function<void(const QString&)> AoMensagem;
    // A page only turned into a PDF hands nothing to the system's browser.
    bool SoPdf = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool) override {
        if (VisualizadorHtml::EnderecoPermitido(url, FFiltro.Arquivo)) return true;
        if (!SoPdf && tipo == NavigationTypeLinkClicked && EnderecoExterno(url)) {
            LogInfo(kArea, QStringLiteral("link aberto no navegador"), url.toString());
            TfrmVisualizadorHtml::AbrirNoSistema()(url);
        } else {
            LogAviso(kArea, QStringLiteral("navegacao recusada"), url.toString());
        }
        return false;
    }
    // Only lines written by the bridge itself are messages: a plain console
    // line of the page with the same mark is not.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& mensagem, int,
                                  const QString& fonte) override {
        if (!mensagem.startsWith(kMarcaMensagem) || !AoMensagem) return;
        if (fonte != QLatin1String("userscript:ponte")) return;
        AoMensagem(mensagem.mid(kMarcaMensagem.size()));
    }

private:
    TFiltroRequisicoes FFiltro;
};

namespace VisualizadorHtml {
QSizeF PaginaTermica80Pol(int alturaPx) {
    const int px = alturaPx < 1 ? 1200 : alturaPx;
    return {3.1496062992125986, qMax(3.0, px / 96.0 + 0.6)};
}

bool EnderecoPermitido(const QUrl& url, const QUrl& arquivo) {
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) return true;
    return url.isLocalFile() && arquivo.isLocalFile() &&
           url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == arquivo.adjusted(QUrl::RemoveFragment);
}
}  // namespace VisualizadorHtml

TfrmVisualizadorHtml::TfrmVisualizadorHtml(QWidget* parent) : QDialog(parent) {
    FTique.start();
    setWindowTitle(kCaptionPadrao);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(1100, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FNavegador = new QWebEngineView(this);
    FNavegador->setObjectName(QStringLiteral("EdgeBrowser1"));
    FPagina = new TPaginaRelatorio(FNavegador);
    FPagina->AoMensagem = [this](const QString& m) { MensagemDaPagina(m); };
    FNavegador->setPage(FPagina);
    layout->addWidget(FNavegador);
    connect(FPagina, &QWebEnginePage::loadStarted, this, [this] {
        if (FMsCriacao < 0) FMsCriacao = FTique.elapsed();
    });
    connect(FPagina, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
        if (!VisualizadorHtml::EnderecoPermitido(info.url(), QUrl::fromLocalFile(FArquivo))) return;
        if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus && !FMotivo.isEmpty()) return;
        FMotivo = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
                      ? QString()
                      : QStringLiteral("a pagina nao carregou (WebErrorStatus %1)").arg(info.errorCode());
        NavegacaoConcluida(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    connect(FPagina, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString& arquivo, bool ok) {
        FGerandoPdf = false;
        if (FFormatoPdf == TFormatoPdf::fp80mm) RodarScript(QStringLiteral("if(typeof modo==\"function\")modo(\"a4\")"));
        const bool pronto = ok && QFileInfo::exists(arquivo);
        if (FAoPdf) std::exchange(FAoPdf, {})(pronto);
        emit PdfConcluido(pronto, arquivo);
    });
    connect(FPagina, &QWebEnginePage::printRequested, this, [this] { ImprimirPeloSistema(TFormatoPdf::fpA4); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

TfrmVisualizadorHtml::~TfrmVisualizadorHtml() {
    // The page goes before the profile it belongs to.
    delete FNavegador;
}

QString TfrmVisualizadorHtml::PastaDeDados() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath();
    return base + QStringLiteral("/DEZArerav.WebView2");
}

std::function<void(const QUrl&)>& TfrmVisualizadorHtml::AbrirNoSistema() {
    static std::function<void(const QUrl&)> abrir = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return abrir;
}

TfrmVisualizadorHtml::TEscolherDestino& TfrmVisualizadorHtml::EscolherDestino() {
    static TEscolherDestino escolher = [](QWidget* dono, const QString& titulo, const QString& sugestao, const QString& filtro) {
        return QFileDialog::getSaveFileName(dono, titulo, sugestao, filtro);
    };
    return escolher;
}

QString TfrmVisualizadorHtml::MotivoIndisponivel() {
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return QStringLiteral("O visualizador precisa da tela: este processo nao tem janelas.");
        QString processo = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
        if (processo.isEmpty())
            processo = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
        if (!QFileInfo(processo).isExecutable())
            return QStringLiteral("O navegador embutido nao esta instalado neste computador (falta %1).").arg(processo);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("pre-voo inconclusivo"), QString::fromUtf8(e.what()));
    }
    return {};
}

void TfrmVisualizadorHtml::Exibir(const QString& aArquivo, const QString& aTitulo,
                                  const std::function<void()>& aAoTermica80, const QString& aFoneSugestao,
                                  const QString& aNomeCliente) {
    const QString motivo = MotivoIndisponivel();
    if (!motivo.isEmpty()) {
        LogAviso(kArea, QStringLiteral("nao disponivel"), motivo + QStringLiteral(" -- abrindo no navegador"));
        AbrirNoSistema()(QUrl::fromLocalFile(aArquivo));
        return;
    }
    TfrmVisualizadorHtml frm(QApplication::activeWindow());
    frm.Carregar(aArquivo, aTitulo, aAoTermica80, aFoneSugestao, aNomeCliente);
    frm.exec();
    if (frm.FFalhou) {
        LogErro(kArea, QStringLiteral("caiu para o navegador"), frm.FMotivo);
        AbrirNoSistema()(QUrl::fromLocalFile(aArquivo));
    } else {
        LogInfo(kArea, QStringLiteral("exibido no WebView2"),
                QStringLiteral("criacao em %1 ms | %2").arg(frm.FMsCriacao).arg(QFileInfo(aArquivo).fileName()));
    }
}

bool TfrmVisualizadorHtml::GerarPdf(const QString& aArquivoHtml, const QString& aTitulo, QString& oArquivoPdf,
                                    QString& oMotivo, TFormatoPdf aFormato) {
    oArquivoPdf.clear();
    oMotivo.clear();
    const QString motivo = MotivoIndisponivel();
    if (!motivo.isEmpty()) {
        oMotivo = motivo;
        LogAviso(kArea, QStringLiteral("PDF sem tela indisponivel"), motivo);
        return false;
    }
    if (!QFileInfo::exists(aArquivoHtml)) {
        oMotivo = QStringLiteral("o HTML nao existe: ") + aArquivoHtml;
        return false;
    }
    QElapsedTimer inicio;
    inicio.start();
    TfrmVisualizadorHtml frm(QApplication::activeWindow());
    frm.FSoPdf = true;
    frm.FPagina->SoPdf = true;
    frm.FFormatoPdf = aFormato;
    frm.FPdfDestino = PdfAoLado(aArquivoHtml);
    QFile::remove(frm.FPdfDestino);
    frm.FTextoEspera = QStringLiteral("Gerando o PDF da ") + aTitulo + QStringLiteral("...");
    frm.resize(460, 96);
    frm.FTempoLimite = new QTimer(&frm);
    frm.FTempoLimite->setSingleShot(true);
    connect(frm.FTempoLimite, &QTimer::timeout, &frm,
            [&frm] { frm.Falhar(QStringLiteral("o WebView2 nao devolveu o PDF em 30 s")); });
    frm.FTempoLimite->start(30000);
    frm.FArquivo = QFileInfo(aArquivoHtml).absoluteFilePath();
    frm.setWindowTitle(QStringLiteral("Gerando o PDF..."));
    frm.FTituloBase = frm.windowTitle();
    frm.IniciarNavegacao();
    frm.exec();
    if (frm.FPdfOk && QFileInfo::exists(frm.FPdfDestino)) {
        oArquivoPdf = frm.FPdfDestino;
        LogInfo(kArea, QStringLiteral("PDF gerado sem tela"),
                QStringLiteral("%1 ms | %2").arg(inicio.elapsed()).arg(QFileInfo(oArquivoPdf).fileName()));
        return true;
    }
    oMotivo = frm.FMotivo.isEmpty() ? QStringLiteral("cancelado antes de o PDF ficar pronto") : frm.FMotivo;
    LogAviso(kArea, QStringLiteral("PDF sem tela falhou"),
             oMotivo + QStringLiteral(" | ") + QFileInfo(aArquivoHtml).fileName());
    return false;
}

void TfrmVisualizadorHtml::Carregar(const QString& aArquivo, const QString& aTitulo,
                                    const std::function<void()>& aAoTermica80, const QString& aFoneSugestao,
                                    const QString& aNomeCliente) {
    FArquivo = QFileInfo(aArquivo).absoluteFilePath();
    FAoTermica80 = aAoTermica80;
    FFoneSugestao = aFoneSugestao;
    FNomeCliente = aNomeCliente;
    setWindowTitle(aTitulo.trimmed().isEmpty() ? kCaptionPadrao : aTitulo);
    FTituloBase = windowTitle();
    IniciarNavegacao();
}

void TfrmVisualizadorHtml::IniciarNavegacao() {
    MostrarEspera();
    try {
        const QUrl url = QUrl::fromLocalFile(FArquivo);
        FPagina->DefinirArquivo(url);
        FPagina->setUrl(url);
    } catch (const std::exception& e) {
        Falhar(QStringLiteral("excecao ao iniciar: ") + QString::fromUtf8(e.what()));
    }
}

void TfrmVisualizadorHtml::NavegacaoConcluida(bool ok) {
    if (!FSoPdf) EsconderEspera();
    emit Carregou(ok);
    if (!FSoPdf || FGerandoPdf || FPdfOk) return;
    if (!ok) {
        Falhar(FMotivo);
        return;
    }
    ImprimirPdf(FPdfDestino, FFormatoPdf, [this](bool pronto) {
        if (!pronto) {
            Falhar(QStringLiteral("o PrintToPdf terminou sem o arquivo (ok=False)"));
            return;
        }
        FPdfOk = true;
        if (FTempoLimite) FTempoLimite->stop();
        accept();
    });
}

void TfrmVisualizadorHtml::ImprimirPdf(const QString& aDestino, TFormatoPdf aFormato,
                                       const std::function<void(bool ok)>& pronto) {
    FAoPdf = pronto;
    FGerandoPdf = true;
    FFormatoPdf = aFormato;
    if (aFormato == TFormatoPdf::fpA4) {
        FPagina->printToPdf(aDestino, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        return;
    }
    // The roll is as long as the page: switch to the 80 mm layout and measure it.
    QPointer<TfrmVisualizadorHtml> eu(this);
    FPagina->runJavaScript(
        QStringLiteral("(function(){if(typeof modo==\"function\")modo(\"80\");return document.body.scrollHeight;})()"),
        [eu, aDestino](const QVariant& altura) {
            if (!eu) return;
            const QSizeF pagina = VisualizadorHtml::PaginaTermica80Pol(altura.toString().trimmed().toInt());
            const QPageSize tamanho(pagina, QPageSize::Inch, QStringLiteral("80mm"), QPageSize::ExactMatch);
            eu->FPagina->printToPdf(aDestino, QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF()));
        });
}

void TfrmVisualizadorHtml::MensagemDaPagina(const QString& aMensagem) {
    if (aMensagem == QLatin1String("termica80")) {
        if (FAoTermica80) {
            FAoTermica80();
            return;
        }
        ImprimirTermica80();
    } else if (aMensagem == QLatin1String("whatsapp")) {
        EnviarPorWhatsApp();
    } else if (const auto formato = aMensagem.startsWith(QLatin1String("exportar:"))
                                        ? ExportacaoRelatorio::DoCodigo(aMensagem.mid(9))
                                        : std::nullopt) {
        Exportar(*formato);
    } else {
        LogAviso(kArea, QStringLiteral("mensagem ignorada"), aMensagem.left(80));
    }
}

void TfrmVisualizadorHtml::EnviarPorWhatsApp() {
    if (FGerandoPdf) return;
    const QString pdf = PdfAoLado(FArquivo);
    setWindowTitle(FTituloBase + QStringLiteral("  -  gerando PDF..."));
    ImprimirPdf(pdf, TFormatoPdf::fpA4, [this, pdf](bool ok) {
        setWindowTitle(FTituloBase);
        if (!ok) {
            Avisar(kTituloZap, QStringLiteral("Nao foi possivel gerar o PDF do relatorio."));
            return;
        }
        TWhatsApp::PerguntarEEnviar(kTituloZap, FFoneSugestao, FTituloBase, pdf, QStringLiteral("RELATORIO"),
                                    FNomeCliente, RazaoDaEmpresa());
    });
}

void TfrmVisualizadorHtml::Exportar(TFormatoExportacao aFormato) {
    if (FGerandoPdf || FSoPdf) return;
    const QString sugestao = ExportacaoRelatorio::NomeSugerido(QFileInfo(FArquivo).absolutePath(), FTituloBase, aFormato,
                                                               Relogio::Agora());
    const QString escolhido = EscolherDestino()(this, QStringLiteral("Salvar como ") + ExportacaoRelatorio::Rotulo(aFormato),
                                                sugestao, ExportacaoRelatorio::Filtro(aFormato));
    // The keys go back to the report (Esc closes it), whatever the window
    // manager does when the dialog goes.
    activateWindow();
    FNavegador->setFocus();
    if (escolhido.trimmed().isEmpty()) return;
    const QString caminho = QFileInfo(ExportacaoRelatorio::ComExtensao(escolhido, aFormato)).absoluteFilePath();
    setWindowTitle(FTituloBase + QStringLiteral("  -  salvando..."));
    if (aFormato == TFormatoExportacao::PDF) {
        ExportarPdf(caminho);
        return;
    }
    QPointer<TfrmVisualizadorHtml> eu(this);
    FPagina->runJavaScript(
        QStringLiteral("(function(){var e=document.getElementById(\"dados-exportacao\");return e?e.textContent:\"\";})()"),
        [eu, aFormato, caminho](const QVariant& dados) {
            if (eu) eu->GravarExportacao(aFormato, caminho, dados.toString());
        });
}

// The browser writes the PDF under a temporary name beside the chosen one; it
// takes the chosen name only once complete, so a failure leaves no half file
// (and any older file as it was).
void TfrmVisualizadorHtml::ExportarPdf(const QString& aCaminho) {
    const QString temporario = ExportacaoRelatorio::TemporarioAoLado(aCaminho);
    ImprimirPdf(temporario, TFormatoPdf::fpA4, [this, aCaminho, temporario](bool ok) {
        QString motivo;
        if (!ok) QFile::remove(temporario);
        if (ok && !ExportacaoRelatorio::PorNoLugar(temporario, aCaminho, motivo))
            ok = false;
        ConcluirExportacao(ok, aCaminho,
                           ok ? QString()
                              : motivo.isEmpty() ? QStringLiteral("Não foi possível gerar o PDF do relatório.")
                                                 : QStringLiteral("Não foi possível gravar o PDF %1: %2")
                                                       .arg(QDir::toNativeSeparators(aCaminho), motivo));
    });
}

void TfrmVisualizadorHtml::GravarExportacao(TFormatoExportacao aFormato, const QString& aCaminho, const QString& aDados) {
    const std::optional<TDocumentoExportado> doc = ExportacaoRelatorio::DoJson(aDados.toUtf8());
    if (!doc) {
        ConcluirExportacao(false, aCaminho, QStringLiteral("Este relatório não traz as tabelas para salvar neste formato."));
        return;
    }
    QString erro;
    const bool ok = ExportacaoRelatorio::Gravar(*doc, aFormato, aCaminho, erro);
    ConcluirExportacao(ok, aCaminho, erro);
}

void TfrmVisualizadorHtml::ConcluirExportacao(bool ok, const QString& aCaminho, const QString& aErro) {
    if (ok) {
        setWindowTitle(FTituloBase + QStringLiteral("  |  Salvo em ") + QDir::toNativeSeparators(aCaminho));
        LogInfo(kArea, QStringLiteral("relatorio salvo"), QFileInfo(aCaminho).fileName());
    } else {
        setWindowTitle(FTituloBase);
        LogAviso(kArea, QStringLiteral("relatorio nao salvo"), aErro);
        Avisar(QStringLiteral("Salvar relatório"), aErro);
    }
    emit Exportado(ok, aCaminho);
}

void TfrmVisualizadorHtml::ImprimirPeloSistema(TFormatoPdf aFormato) {
    if (FGerandoPdf || FSoPdf) return;
    const QFileInfo html(FArquivo);
    const QString pdf = html.absolutePath() + u'/' + html.completeBaseName() +
                        (aFormato == TFormatoPdf::fp80mm ? QStringLiteral("-80mm.pdf") : QStringLiteral(".pdf"));
    setWindowTitle(FTituloBase + QStringLiteral("  -  gerando PDF..."));
    ImprimirPdf(pdf, aFormato, [this, pdf](bool ok) {
        setWindowTitle(FTituloBase);
        if (!ok) {
            Avisar(QStringLiteral("Imprimir"), QStringLiteral("Nao foi possivel gerar o PDF do relatorio."));
            return;
        }
        LogInfo(kArea, QStringLiteral("impressao pelo sistema"), QFileInfo(pdf).fileName());
        AbrirNoSistema()(QUrl::fromLocalFile(pdf));
    });
}

void TfrmVisualizadorHtml::RodarScript(const QString& script) { FPagina->runJavaScript(script); }

void TfrmVisualizadorHtml::ImprimirTermica80() {
    if (FGerandoPdf || FSoPdf || !FImpressoraUsada.isEmpty()) return;
    TDados* dados = TDados::Atual();
    const QString computador = dados && !dados->nometerminal.trimmed().isEmpty() ? dados->nometerminal : Getcomputer();
    const QString porta = dados ? PortaDaTermica(dados->Conexao, computador) : QString();
    const TDestinoTermica destino = DestinoDaTermica(porta, ImpressorasInstaladas(), DispositivoDaFila);
    if (destino.Tipo == TDestinoTermica::Nenhum) {
        ImprimirPeloSistema(TFormatoPdf::fp80mm);
        return;
    }
    if (destino.GravaArquivo) {
        LogInfo(kArea, QStringLiteral("termica 80mm pelo dialogo: a fila do terminal grava arquivo"), destino.Nome);
        ImprimirPeloSistema(TFormatoPdf::fp80mm);
        return;
    }
    FImpressoraUsada = destino.Nome;
    setWindowTitle(FTituloBase + QStringLiteral("  |  Imprimindo em ") + destino.Nome + QStringLiteral("..."));
    QPointer<TfrmVisualizadorHtml> eu(this);
    if (destino.Tipo == TDestinoTermica::Fila) {
        const QFileInfo html(FArquivo);
        const QString pdf = html.absolutePath() + u'/' + html.completeBaseName() + QStringLiteral("-80mm.pdf");
        ImprimirPdf(pdf, TFormatoPdf::fp80mm, [eu, pdf](bool ok) {
            if (!eu) return;
            QString erro = QStringLiteral("o PDF do rolo nao foi gerado");
            const TResultadoImpressao r = ok ? ImprimirNaFila(eu->FImpressoraUsada, pdf, eu->FTituloBase, {{"print-scaling", "none"}}, erro)
                                             : TResultadoImpressao::riFalhou;
            eu->ConcluirImpressao(r, erro);
        });
        return;
    }
    // Raw ESC/POS: the report's own content in its 80 mm layout, drawn at the roll's width.
    FPagina->runJavaScript(
        QStringLiteral("(function(){if(typeof modo==\"function\")modo(\"80\");var c=document.body.cloneNode(true);"
                       "c.querySelectorAll('script,style,.no-print,.loader').forEach(function(e){e.remove();});"
                       "if(typeof modo==\"function\")modo(\"a4\");return c.innerHTML;})()"),
        [eu](const QVariant& conteudo) {
            if (!eu) return;
            QString erro;
            const QByteArray bytes = EscPosDaImagem(ImagemDoHtmlTermica(conteudo.toString()));
            eu->ConcluirImpressao(EnviarBruto(eu->FImpressoraUsada, bytes, erro), erro);
        });
}

void TfrmVisualizadorHtml::ConcluirImpressao(TResultadoImpressao resultado, const QString& erro) {
    const QString impressora = std::exchange(FImpressoraUsada, QString());
    switch (resultado) {
    case TResultadoImpressao::riEnviado:
        setWindowTitle(FTituloBase + QStringLiteral("  |  Enviado para ") + impressora);
        LogInfo(kArea, QStringLiteral("termica 80mm sem dialogo"), impressora + QStringLiteral(" | ") + QFileInfo(FArquivo).fileName());
        break;
    case TResultadoImpressao::riIndisponivel:
        setWindowTitle(FTituloBase);
        LogAviso(kArea, QStringLiteral("impressora indisponivel"), impressora + QStringLiteral(" | ") + erro);
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Impressora \"") + impressora +
                                              QStringLiteral("\" indisponível (desligada/offline?). Confira em Configurações > Central de "
                                                             "Configurações > Este computador > Impressoras, ou imprima pelo diálogo."));
        break;
    case TResultadoImpressao::riFalhou:
        setWindowTitle(FTituloBase);
        LogAviso(kArea, QStringLiteral("impressao silenciosa falhou - abrindo o dialogo"),
                 QStringLiteral("impressora ") + impressora + QStringLiteral(" | ") + erro);
        ImprimirPeloSistema(TFormatoPdf::fp80mm);
        break;
    }
}

void TfrmVisualizadorHtml::Falhar(const QString& motivo) {
    if (FTempoLimite) FTempoLimite->stop();
    FMotivo = motivo;
    FFalhou = true;
    EsconderEspera();
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TfrmVisualizadorHtml::MostrarEspera() {
    if (!FEspera) {
        FEspera = new QWidget(this);
        FEspera->setAutoFillBackground(true);
        QPalette branco = FEspera->palette();
        branco.setColor(QPalette::Window, Qt::white);
        FEspera->setPalette(branco);
        auto* caixa = new QWidget(FEspera);
        caixa->setObjectName(QStringLiteral("caixa"));
        caixa->setFixedSize(420, 56);
        FRotuloEspera = new QLabel(caixa);
        FRotuloEspera->setGeometry(0, 0, 420, 24);
        FRotuloEspera->setAlignment(Qt::AlignCenter);
        FRotuloEspera->setFont(QFont(QStringLiteral("Segoe UI"), 10));
        FRotuloEspera->setStyleSheet(QStringLiteral("color:#5D6D7E;background:transparent"));
        auto* barra = new QProgressBar(caixa);
        barra->setRange(0, 0);
        barra->setTextVisible(false);
        barra->setGeometry(70, 24 + 8, 420 - 140, 6);
    }
    const QString caption = windowTitle().trimmed();
    FRotuloEspera->setText(!FTextoEspera.isEmpty() ? FTextoEspera
                           : caption.isEmpty()     ? QStringLiteral("Carregando o documento...")
                                                   : QStringLiteral("Carregando ") + caption + QStringLiteral("..."));
    FEspera->setGeometry(rect());
    FEspera->raise();
    FEspera->show();
}

void TfrmVisualizadorHtml::EsconderEspera() {
    if (FEspera) FEspera->hide();
}

void TfrmVisualizadorHtml::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!FEspera) return;
    FEspera->setGeometry(rect());
    if (auto* caixa = FEspera->findChild<QWidget*>(QStringLiteral("caixa")))
        caixa->move((width() - caixa->width()) / 2, (height() - caixa->height()) / 2);
}

namespace {
// An analytic panel's page: the report page's bridge and request filter, in
// a browser the panel's host owns.
class TPaginaPainelWeb : public IPaginaPainel {
public:
    explicit TPaginaPainelWeb(QWidget* dono) : FNavegador(new QWebEngineView(dono)), FPagina(new TPaginaRelatorio(FNavegador)) {
        FPagina->SoPdf = true;  // a panel hands no link to the system's browser
        FPagina->AoMensagem = [this](const QString& m) {
            if (AoMensagem) AoMensagem(m);
        };
        FNavegador->setPage(FPagina);
        QObject::connect(FPagina, &QWebEnginePage::loadingChanged, FNavegador, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
            const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
            if (AoNavegar) AoNavegar(ok, ok ? 0 : info.errorCode());
        });
    }
    QWidget* Widget() override { return FNavegador; }
    void Navegar(const QUrl& endereco) override {
        FPagina->DefinirArquivo(endereco);
        FNavegador->load(endereco);
    }
    void RodarScript(const QString& script) override { FPagina->runJavaScript(script); }

private:
    QWebEngineView* FNavegador;
    TPaginaRelatorio* FPagina;
};
}  // namespace

void InstalarVisualizadorHtml() {
    GanchosRelatorio().Exibir = &TfrmVisualizadorHtml::Exibir;
    GanchosRelatorio().GerarPdf = [](const QString& html, const QString& titulo, QString& pdf, QString& motivo) {
        return TfrmVisualizadorHtml::GerarPdf(html, titulo, pdf, motivo);
    };
    GanchosPainel().MotivoIndisponivel = &TfrmVisualizadorHtml::MotivoIndisponivel;
    GanchosPainel().CriarPagina = [](QWidget* dono) -> IPaginaPainel* {
        // The browser widget belongs to `dono`; the page object goes with it.
        auto* pagina = new TPaginaPainelWeb(dono);
        QObject::connect(pagina->Widget(), &QObject::destroyed, [pagina] { delete pagina; });
        return pagina;
    };
}

// The entry the program looks up when it loads this library on the first report.
extern "C" Q_DECL_EXPORT void AreravInstalarVisualizadorHtml() {
    InstalarVisualizadorHtml();
}
