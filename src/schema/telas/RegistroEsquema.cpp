/*
 * Connects the database subsystem's menu items to their actions and windows. RegistrarTelasEsquema
 * only stores lambdas in the shell's registry; each one runs later with the context of that
 * moment. Those given to Comando do their work directly, and those given to Modal return a new
 * window for the shell to run. AtualizarTabelasECampos is also callable on its own and reports the
 * outcome of one migration pass.
 */
#include "schema/telas/RegistroEsquema.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/data/Rede.h"
#include "core/data/RegrasRegistros.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "schema/telas/FormAtualizacao.h"
#include "schema/telas/FormCompactar.h"
#include "schema/telas/FormPainelTerminais.h"
#include "schema/telas/FormScript.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/telas/FrmCorrecoes.h"
#include "schema/telas/RelatorioEstado.h"
#include "schema/telas/JanelaMigracao.h"
#include "ui/notifications/FormNovidades.h"
#include "ui/reports/WhatsApp.h"
#include "ui/shell/RegistroShell.h"

#include <QCoreApplication>

void AtualizarTabelasECampos(const TAmbienteMigracao& ambiente, QWidget* dono) {
    // The window blocks until the pass is over, so the count is final here, and any number above 0
    // gives the warning instead of the success message.
    const int pendentes = RodarMigracaoComJanela(ambiente, dono);
    if (pendentes > 0) {
        LogAviso(QStringLiteral("Principal"), QStringLiteral("Atualiza Tabelas e Campos terminou com pendencia"),
                 QStringLiteral("%1 atualizacao(oes) do banco pendente(s)").arg(pendentes));
        Avisar(QStringLiteral("Atualização incompleta"),
               QStringLiteral("%1 atualização(ões) do banco não foram concluídas e serão tentadas de novo na próxima abertura do sistema.")
                       .arg(pendentes) +
                   QStringLiteral("\r\n\r\nVeja quais são e o erro de cada uma em Configurações > Comandos > Estado do Banco (Migrações)."));
    } else {
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Comandos executados com sucesso!"));
    }
}

void RegistrarTelasEsquema(TRegistroShell& registro) {
    registro.Comando(ItemMenu::MnTabelasCampos, [](const TContextoTela& c) {
        AtualizarTabelasECampos(TAmbienteMigracao(c.dados.Conexao), c.dono);
    });
    registro.Comando(ItemMenu::MnCompactarBanco, [](const TContextoTela& c) {
        // After a compaction the main connection stays closed: the program ends.
        if (!AbrirCompactarBanco(c.dados.Conexao, Getcomputer(), {}, c.dono)) return;
        // The flag is raised before quit, so it is already set when the event loop ends.
        c.dados.vFechaPrograma = true;
        QCoreApplication::quit();
    });
    registro.Comando(ItemMenu::MnAtualiza, [](const TContextoTela& c) { AbrirAtualizacao(Atualizador(), c.dono); });
    registro.Comando(ItemMenu::MnAjustaCampos, [](const TContextoTela& c) {
        for (const char* tela : {"orcamento", "nfe", "os", "compra"}) AjustaCamposNovos(c.dados, QLatin1String(tela));
    });
    registro.Comando(ItemMenu::MnNovidadesVersao, [](const TContextoTela& c) { MostrarNovidadesDaVersao(c.dono); });
    registro.Comando(ItemMenu::MnWhatsApp, [](const TContextoTela&) { TWhatsApp::IniciarServidor(); });
    registro.Comando(ItemMenu::MnTeinamentos, [](const TContextoTela& c) {
        const QString link = LinkDoTreinamento(c.dados);
        // The link comes from configuration, so it is checked before being handed to the browser;
        // one that fails gets a message on where to set it.
        if (!EnderecoDeNavegador(link)) {
            Avisar(QString::fromUtf8("Vídeos de Treinamento"),
                   QString::fromUtf8("O endereço dos vídeos de treinamento não está configurado (Central de Configurações > "
                                     "Sistema)."));
            return;
        }
        AbrirNoNavegador(link);
    });
    registro.Comando(ItemMenu::MnEstadoBanco,
                     [](const TContextoTela& c) { MostrarEstadoDoBanco(TAmbienteMigracao(c.dados.Conexao)); });
    registro.Modal(ItemMenu::MnExecuteScript, ItemMenu::MnExecuteScript, [](const TContextoTela& c) {
        // The callbacks below keep this pointer and not the context, which is only an argument of
        // this call. The data object must therefore outlive the window. As they read through the
        // pointer, the supervisor flag is the one in force when the window asks, not when it
        // opened.
        TDados* dados = &c.dados;
        // Scripts are for supervisors only, whatever the permission rows say.
        return new TfrmScript(
            dados->Conexao, [dados] { return dados->eSupervisor; },
            [dados, dono = c.dono] { return BackupDoScript(*dados, dono); }, c.dono);
    });
    registro.Modal(ItemMenu::MnPainelTerminais, ItemMenu::MnPainelTerminais, [](const TContextoTela& c) {
        TDados* dados = &c.dados;
        TfrmPainelTerminais::TSessao sessao;
        sessao.usuario = dados->idUsuario;
        // Unlike in the script window, user and supervisor flag are copied here and stay as they
        // were at opening.
        sessao.supervisor = dados->eSupervisor;
        // The program-wide supervisor window; the id is the one that authorised.
        sessao.autorizarSupervisor = [dados](const QString& motivo) {
            const auto& autorizar = TModoLocal::Ambiente().AutorizarSupervisor;
            // Gives 0 when no authorisation function is installed or when it refuses. The id is
            // read only after the function has returned true.
            return autorizar && autorizar(motivo) ? dados->idSupervisorAutorizou : 0;
        };
        return new TfrmPainelTerminais(dados->Conexao, std::move(sessao), c.dono);
    });
    registro.Modal(ItemMenu::MnListaCorrecoes, {},
                   [](const TContextoTela& c) { return new TfrmCorrecoes(PastaDoPrograma::Caminho(), c.dono); });
}
