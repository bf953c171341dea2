// Start-up after the data module: the database update on the server, with
// the login window showing it, then the main window.
#include "app/AbrirSistema.h"

#include "access/frmAcesso.h"
#include "app/mainwindow/frmPrincipal.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/os/SinaisDeTermino.h"
#include "schema/migrations/frmExecute.h"
#include "ui/kit/Tema.h"

#include <QApplication>

namespace {
// The engine did not run at the opening (it failed before starting): one pass
// with no window, so the main window does not open on an older schema.
void RedeDeSeguranca(TDados& dados) {
    if (dados.NaCopia() || TfrmAcesso::BancoJaAtualizado()) return;
    LogAviso(QStringLiteral("Atualizacao"), QStringLiteral("rede de seguranca"),
             QStringLiteral("o motor nao rodou na abertura - aplicando sem tela"));
    try {
        TfrmExecute passagem{TAmbienteMigracao(dados.Conexao)};
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Atualizacao"), QStringLiteral("rede de seguranca"), QString::fromUtf8(e.what()));
    }
}
}

int AbrirSistema(TDados& dados) {
    if (!dados.NaCopia()) {
        QString erro;
        if (!TfrmAcesso::AtualizarBanco(dados, erro)) {
            MostrarErro(QStringLiteral("Falha"), erro);
            return 1;
        }
    }
    if (dados.vFechaPrograma || TerminoPedido()) return 0;
    RedeDeSeguranca(dados);
    TfrmPrincipal janela(dados);
    // Unset on every way out, an exception included: a dialog shown later must
    // not take the destroyed window as its owner.
    struct TFormPrincipalDaVez {
        explicit TFormPrincipalDaVez(QWidget* w) { DefinirFormPrincipal(w); }
        ~TFormPrincipalDaVez() { DefinirFormPrincipal(nullptr); }
    } principal(&janela);
    const bool aberta = janela.Abrir();
    if (!aberta || dados.vFechaPrograma) return 0;
    // The system asked to end while the window was loading: it closes in order
    // now, since the main loop would not end on that request any more.
    if (TerminoPedido()) {
        janela.close();
        return 0;
    }
    return QApplication::exec();
}
