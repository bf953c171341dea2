#include "ui/reports/EsperaRelatorio.h"

#include "ui/kit/Espera.h"
#include "ui/reports/RelatorioHtml.h"

#include <QPointer>

namespace {
// One window for however many builders are assembling at once.
QPointer<TfrmStatus> g_janela;
int g_abertas = 0;
}  // namespace

void InstalarEsperaDoRelatorio() {
    GanchosRelatorio().AbrirEspera = [](const QString& texto) {
        ++g_abertas;
        if (!g_janela) g_janela = new TfrmStatus();
        g_janela->ShowStatus(texto, 0, false);
    };
    GanchosRelatorio().FecharEspera = [] {
        if (g_abertas > 0) --g_abertas;
        if (g_abertas > 0 || !g_janela) return;
        g_janela->CloseStatus();
        g_janela->deleteLater();
        g_janela = nullptr;
    };
}
