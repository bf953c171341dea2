#pragma once
// The page of an analytic panel inside the embedded browser, as the panel
// hosts see it. The browser lives in the viewer library, loaded on first
// use; the hosts reach it only through this interface and its hook, so a
// host builds and is tested without the browser.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

class IPaginaPainel {
public:
    virtual ~IPaginaPainel() = default;
    // The browser's widget, owned by the host's widget given at creation.
    virtual QWidget* Widget() = 0;
    virtual void Navegar(const QUrl& endereco) = 0;
    // Runs a script in the page without waiting for it.
    virtual void RodarScript(const QString& script) = 0;
    // The navigation's outcome (status: the engine's error code, 0 on success).
    std::function<void(bool ok, int status)> AoNavegar;
    // A text the page posted through window.chrome.webview.postMessage.
    std::function<void(const QString& mensagem)> AoMensagem;
};

struct TGanchosPainel {
    // Empty when the browser can run here; otherwise the reason.
    std::function<QString()> MotivoIndisponivel;
    // A page inside `dono`; null when the browser could not be had.
    std::function<IPaginaPainel*(QWidget* dono)> CriarPagina;
};
TGanchosPainel& GanchosPainel();
