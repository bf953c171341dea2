#include "app/VisualizadorSobDemanda.h"

#include "core/log/Log.h"
#include "ui/reports/PaginaPainel.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/Termica80.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDesktopServices>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QUrl>

// Qt Gui keeps the context every window's OpenGL context may share with; the
// embedded browser draws into textures of that context. Qt creates it at the
// application's start only when asked before the application exists, which
// is the cost this file avoids; its setter is exported, not declared publicly.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {
const QString kArea = QStringLiteral("WebView");

// The viewer prints the 80 mm roll with the program's own routines, which it
// finds in the executable: these keep them there even when nothing else in
// the program uses them.
[[gnu::used]] const void* const kRotinasDoVisualizador[] = {
    reinterpret_cast<const void*>(&DestinoDaTermica), reinterpret_cast<const void*>(&PortaDaTermica),
    reinterpret_cast<const void*>(&ImagemDoHtmlTermica), reinterpret_cast<const void*>(&EscPosDaImagem)};

void LiberarContextoCompartilhado() {
    QOpenGLContext* c = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete c;
}

// The same shared context Qt would have made at start, made now, before the
// browser's library loads and looks for it. Without OpenGL the browser draws
// in software, as it does when Qt's own attempt fails.
void PrepararContextoCompartilhado() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* c = new QOpenGLContext;
    c->setFormat(QSurfaceFormat::defaultFormat());
    if (!c->create()) {
        LogAviso(kArea, QStringLiteral("sem contexto OpenGL"), QStringLiteral("o navegador desenha sem aceleracao"));
        delete c;
        return;
    }
    qt_gl_set_global_share_context(c);
    qAddPostRoutine(LiberarContextoCompartilhado);
    // Widgets created from now on share with it, as the attribute set at start
    // would have made them; Qt only warns that it came late.
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(anterior);
}

void ExibirCarregando(const QString& caminho, const QString& titulo, const std::function<void()>& aoTermica80,
                      const QString& fone, const QString& nomeCliente) {
    if (CarregarVisualizador()) {
        GanchosRelatorio().Exibir(caminho, titulo, aoTermica80, fone, nomeCliente);
        return;
    }
    // The viewer's own fallback when the browser cannot run: the system's browser.
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}
}

namespace {
// The library replaces both panel hooks with its own when it loads; when it
// does not, the hooks say so instead of calling themselves again.
bool PainelCarregado() {
    if (!CarregarVisualizador()) return false;
    const auto& criar = GanchosPainel().CriarPagina;
    return criar && !criar.target<IPaginaPainel* (*)(QWidget*)>();
}

QString MotivoCarregando() {
    if (!QFileInfo::exists(ArquivoDoVisualizador()))
        return QStringLiteral("O visualizador nao esta instalado neste computador (falta %1).").arg(ArquivoDoVisualizador());
    if (!PainelCarregado() || !GanchosPainel().MotivoIndisponivel)
        return QStringLiteral("O visualizador nao carregou (veja o log WebView).");
    return GanchosPainel().MotivoIndisponivel();
}

IPaginaPainel* CriarCarregando(QWidget* dono) { return PainelCarregado() ? GanchosPainel().CriarPagina(dono) : nullptr; }
}  // namespace

QString ArquivoDoVisualizador() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libquintavera_visualizador.so");
}

bool CarregarVisualizador() {
    static const bool carregado = [] {
        PrepararContextoCompartilhado();
        QLibrary biblioteca(ArquivoDoVisualizador());
        // Every symbol now: a missing one fails here, not in the middle of a report.
        biblioteca.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        auto instalar = reinterpret_cast<void (*)()>(biblioteca.resolve("AreravInstalarVisualizadorHtml"));
        if (!instalar) {
            LogErro(kArea, QStringLiteral("visualizador nao carregou"), biblioteca.errorString());
            return false;
        }
        GanchosRelatorio().Exibir = nullptr;
        instalar();
        if (GanchosRelatorio().Exibir) return true;
        LogErro(kArea, QStringLiteral("visualizador nao carregou"), QStringLiteral("a biblioteca nao instalou o visualizador"));
        GanchosRelatorio().Exibir = &ExibirCarregando;
        return false;
    }();
    return carregado;
}

void InstalarVisualizadorSobDemanda() {
    GanchosRelatorio().Exibir = &ExibirCarregando;
    // The panels' pages load the viewer the same way, on the first panel.
    GanchosPainel().MotivoIndisponivel = &MotivoCarregando;
    GanchosPainel().CriarPagina = &CriarCarregando;
}
