#include "app/Inicio.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/ConsultaDeChaveFiscal.h"
#include "fiscal/nfe/telas/FrmVisualizarDanfe.h"
#include "platform/fiscal/StatusFiscal.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/ProvedoresPix.h"
#include "checkout/ClienteSuperTEF.h"
#include "services/nfse/DmNFSe.h"
#include "registers/telas/FrmCadPessoaRapido.h"
#include "registers/telas/FrmConsCliente.h"
#include "registers/telas/FrmConsReceber.h"
#include "registers/ServicosCadastros.h"

#include "access/FrmSupervisor.h"
#include "access/frmAcesso.h"
#include "access/SenhaUsuario.h"

#include "app/AbrirSistema.h"

#include "core/connection/ArquivoConexao.h"
#include "core/connection/EntregaConexao.h"
#include "core/connection/InstanciaUnica.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/AnexoAntecipado.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "core/log/Rastro.h"
#include "core/data/ExcecoesDados.h"
#include "platform/db/ErroBanco.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/boleto/ApiBanco.h"
#include "platform/db/MotorFirebird.h"
#include "platform/os/SinaisDeTermino.h"
#include "pos/telas/DialogosTef.h"
#include "pos/ServicosPDV.h"
#include "schema/localcopy/GanchosModoLocal.h"
#include "schema/localcopy/Sincronizador.h"
#include "schema/migrations/frmExecute.h"
#include "schema/update/Atualizador.h"
#include "schema/update/AtualizadorConfig.h"
#include "core/dialogs/Dialogo.h"
#include "core/dialogs/RoteiroDialogos.h"
#include "ui/kit/Aplicacao.h"
#include "ui/kit/Espera.h"
#include "ui/kit/FormDialogo.h"
#include "ui/kit/Tema.h"
#include "app/mainwindow/frmPrincipal.h"
#include "app/SondaDeTeste.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "ui/reports/EsperaRelatorio.h"
#include "app/VisualizadorSobDemanda.h"
#include "sales/devolucao/DevolucaoController.h"

#include <QApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <thread>

namespace {
QStringList Argumentos(int argc, char** argv) {
    QStringList a;
    for (int i = 0; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
    return a;
}

// A test of the whole program points the homologation notes at the tax
// authority it simulates on this computer (QUINTAVERA_SEFAZ_HOMOLOGACAO, with
// its CA in QUINTAVERA_SEFAZ_CA), and the CT-e's contingency authorisers at
// theirs (QUINTAVERA_SEFAZ_HOMOLOGACAO_SVCRS, _SVCSP, under the same CA);
// anything but a loopback address is refused.
void InstalarHomologacaoLocal() {
    const QString base = qEnvironmentVariable("QUINTAVERA_SEFAZ_HOMOLOGACAO");
    if (!base.isEmpty()) {
        if (EnderecosSefaz::DefinirHomologacaoLocal(base, qEnvironmentVariable("QUINTAVERA_SEFAZ_CA")))
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("homologacao local"), base);
        else
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("homologacao local recusada"), base);
    }
    for (const QString svc : {QStringLiteral("SVCRS"), QStringLiteral("SVCSP")}) {
        const QString baseSvc = qEnvironmentVariable(("QUINTAVERA_SEFAZ_HOMOLOGACAO_" + svc).toLatin1().constData());
        if (baseSvc.isEmpty()) continue;
        const bool aceita = EnderecosCTe::DefinirHomologacaoLocalDoAutorizador(svc, baseSvc);
        LogAviso(QStringLiteral("Fiscal"), aceita ? "homologacao local " + svc : "homologacao local recusada " + svc, baseSvc);
    }
}

// The same for the PIX providers in homologation (QUINTAVERA_PSP_HOMOLOGACAO,
// its CA in QUINTAVERA_PSP_CA): only a loopback address is taken.
void InstalarPspLocal() {
    const QString base = qEnvironmentVariable("QUINTAVERA_PSP_HOMOLOGACAO");
    if (base.isEmpty()) return;
    const bool aceito = ProvedoresPix::DefinirHomologacaoLocal(base, qEnvironmentVariable("QUINTAVERA_PSP_CA"));
    LogAviso(QStringLiteral("PIX"), aceito ? QStringLiteral("homologacao local") : QStringLiteral("homologacao local recusada"), base);
}

// The card service's CA when it is simulated on this computer
// (QUINTAVERA_SUPERTEF_CA): its address stays the company's setting, and the
// CA is trusted only while that address is an https one on loopback.
void InstalarSuperTEFLocal() {
    const QString ca = qEnvironmentVariable("QUINTAVERA_SUPERTEF_CA");
    if (ca.isEmpty()) return;
    SuperTEF::DefinirCALocal(ca);
    LogAviso(QStringLiteral("SuperTEF"), QStringLiteral("CA local"), ca);
}

// The same for the national NFS-e issuer (QUINTAVERA_NFSE_NACIONAL, its CA in
// QUINTAVERA_NFSE_CA): only a loopback https address is taken, so no note
// leaves this computer while it is set.
// QUINTAVERA_NFSE_IPM does the same for the IPM cities' web service (its CA
// in QUINTAVERA_NFSE_IPM_CA), QUINTAVERA_NFSE_ISSNET for the ISSNet cities'
// (QUINTAVERA_NFSE_ISSNET_CA).
void InstalarNFSeLocal() {
    const QString base = qEnvironmentVariable("QUINTAVERA_NFSE_NACIONAL");
    if (!base.isEmpty()) {
        const bool aceito = TDmNFSe::DefinirNacionalLocal(base, qEnvironmentVariable("QUINTAVERA_NFSE_CA"));
        LogAviso(QStringLiteral("NFSe"), aceito ? QStringLiteral("emissor nacional local") : QStringLiteral("emissor nacional local recusado"),
                 base);
    }
    const QString ipm = qEnvironmentVariable("QUINTAVERA_NFSE_IPM");
    if (!ipm.isEmpty()) {
        const bool aceito = TDmNFSe::DefinirMunicipalLocal(ipm, qEnvironmentVariable("QUINTAVERA_NFSE_IPM_CA"));
        LogAviso(QStringLiteral("NFSe"), aceito ? QStringLiteral("provedor IPM local") : QStringLiteral("provedor IPM local recusado"), ipm);
    }
    const QString issnet = qEnvironmentVariable("QUINTAVERA_NFSE_ISSNET");
    if (!issnet.isEmpty()) {
        const bool aceito = TDmNFSe::DefinirISSNetLocal(issnet, qEnvironmentVariable("QUINTAVERA_NFSE_ISSNET_CA"));
        LogAviso(QStringLiteral("NFSe"), aceito ? QStringLiteral("provedor ISSNet local") : QStringLiteral("provedor ISSNet local recusado"),
                 issnet);
    }
}

// The same for the banks' boleto interfaces in homologation
// (QUINTAVERA_BANCO_HOMOLOGACAO, its CA in QUINTAVERA_BANCO_CA): only a
// loopback https address is taken.
void InstalarBancoLocal() {
    const QString base = qEnvironmentVariable("QUINTAVERA_BANCO_HOMOLOGACAO");
    if (base.isEmpty()) return;
    const bool aceito = boleto::TClienteApiBanco::DefinirBancoLocal(base, qEnvironmentVariable("QUINTAVERA_BANCO_CA"));
    LogAviso(QStringLiteral("Boleto"), aceito ? QStringLiteral("homologacao local") : QStringLiteral("homologacao local recusada"), base);
}

// The screen's accessibility bridge connects to the desktop's session bus at
// the first text a window shows. Without a bus named in the environment the
// bus library first tries to launch one (a process started and waited for):
// made here, beside the engine's attach, the connection is found ready by the
// login window. Platforms without a screen a person reads have no bridge.
void LigarBarramentoDaSessaoAoLado(std::jthread& fio) {
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal")) return;
    fio = std::jthread([] { (void)QDBusConnection::sessionBus().isConnected(); });
}

QString NomeDoExecutavel() { return QFileInfo(PastaDoPrograma::Executavel()).fileName(); }

int AbrirComODados(TAplicacao& app, TDados& dados, TInstanciaUnica& instancia, int argc, char** argv);

// What the operator reads when the start-up stops on an error no step caught.
// The engine's own text (English) stays in the log line.
QString TextoDaFalhaNaAbertura(const std::exception& e) {
    const QString fim = QStringLiteral("\r\n\r\nO sistema será fechado. O detalhe técnico ficou no log (pasta logs).");
    if (dynamic_cast<const EServidorSemResposta*>(&e))
        return static_cast<const Excecao&>(e).Mensagem() + fim;
    if (const auto* b = dynamic_cast<const EBancoDeDados*>(&e)) {
        if (b->Tipo() == TTipoErroBanco::ServidorCaiu || b->TemCodigo(CodigoFb::ConnectReject))
            return QStringLiteral("O sistema perdeu a conexão com o banco de dados durante a abertura: a rede ou o "
                                  "computador do servidor não está respondendo.\r\n\r\nConfira a rede (e a VPN, se "
                                  "houver) e abra o sistema de novo.") + fim;
        if (b->DeEntradaSaida())
            return QStringLiteral("O banco de dados não pôde ser lido ou gravado no disco durante a abertura (disco "
                                  "cheio, disco com defeito ou arquivo sem permissão).") + fim;
        return QStringLiteral("O banco de dados respondeu com um erro durante a abertura do sistema: ele pode estar "
                              "incompleto (uma atualização interrompida) ou danificado.\r\n\r\nAbra o sistema de novo; "
                              "se o erro continuar, faça a verificação do banco, restaure um backup ou contate o "
                              "suporte.") + fim;
    }
    if (const auto* x = dynamic_cast<const Excecao*>(&e); x && !x->Mensagem().trimmed().isEmpty())
        return x->Mensagem() + fim;
    return QStringLiteral("Ocorreu uma falha inesperada durante a abertura do sistema.") + fim;
}

// The start-up's last guard: the error is logged with its class and text and
// shown through the dialog routines; the program then ends in order.
int FalhaNaAbertura(const std::exception& e) {
    try {
        LogErro(QStringLiteral("Sistema"), QStringLiteral("falha na abertura"),
                ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
        RastrearExcecao(QStringLiteral("abertura"), e);
        MostrarErro(QStringLiteral("Falha"), TextoDaFalhaNaAbertura(e));
    } catch (...) {
    }
    return 1;
}

// The system asked the program to end (logout, shutdown). The windows close in
// order where they can: the main window records the terminal as it leaves.
// quit() alone does nothing before the main loop runs (the login window, the
// start-up's own windows) and a window may refuse it, so every loop still
// running then ends too, a modal dialog's included.
void EncerrarPorSinal() {
    LogPasso(QStringLiteral("Sistema"), QStringLiteral("termino pedido pelo sistema"),
             QStringLiteral("fechando as janelas"));
    QCoreApplication::quit();
    QCoreApplication::exit(0);
}

int InicioComum(int argc, char** argv) {
    // Start-up work that needs neither the database nor the screen's thread
    // runs beside the work that does, on threads joined on every way out (a
    // step that needs a result first waits for it: each is made once per run).
    // The shop database is attached while Qt starts (taken by the data module
    // only when its parameters end up the same).
    TAnexoAntecipado antecipado(PastaDoPrograma::Caminho());
    // The migration book is read and split while Qt starts and the engine attaches.
    const std::jthread livro([] { TfrmExecute::LerLivroEmbutido(); });
    TAplicacao app(argc, argv);
    // The icon font (the main window's shortcuts and cards) is registered
    // while the engine attaches; the font database is safe from any thread.
    const std::jthread icones([] { CarregarIconesERP(); });
    std::jthread barramento;
    LigarBarramentoDaSessaoAoLado(barramento);
    app.setApplicationVersion(QStringLiteral(ARERAV_VERSAO));
    LigarTemaAoLog();
    InstalarGanchoErro();
    if (!InstalarRoteiroDoAmbiente()) InstalarJanelaDeDialogo();
    InstalarEsperaDoRelatorio();
    InstalarVisualizadorSobDemanda();
    InstalarStatusDosServicos();
    InstalarSondaDeTeste(&app);
    InstalarHomologacaoLocal();
    InstalarPspLocal();
    InstalarSuperTEFLocal();
    InstalarNFSeLocal();
    InstalarBancoLocal();
    if (const QString problema = ProblemaDeGravacaoNaPasta(); !problema.isEmpty())
        Avisar(QStringLiteral("Atenção"), problema);
    for (const QString& aviso : AvisosDaRaizFirebird())
        LogAviso(QStringLiteral("Banco"), QStringLiteral("raiz do motor"), aviso);

    TInstanciaUnica instancia;
    if (!instancia.Adquirir(NomeDoExecutavel())) {
        MostrarDialogo(TTipoDialogo::tdAviso, QFileInfo(NomeDoExecutavel()).completeBaseName(),
                       QStringLiteral("O sistema já está em execução."), {QStringLiteral("OK")});
        return 0;
    }

    TDados dados;
    dados.AnexoAntecipado = &antecipado;
    try {
        return AbrirComODados(app, dados, instancia, argc, argv);
    } catch (const std::exception& e) {
        return FalhaNaAbertura(e);
    } catch (...) {
        return FalhaNaAbertura(Excecao(QString()));
    }
}

int AbrirComODados(TAplicacao& app, TDados& dados, TInstanciaUnica& instancia, int argc, char** argv) {
    InstalarRecuperacaoESentinela(dados);
    InstalarConsultasCompartilhadas(dados);
    InstalarServicosDeCadastros(dados);
    // The customer look-up of every screen is the "Consulta de Clientes" picker.
    InstalarConsultaDeClientes(dados);
    InstalarCadastroRapidoDeCliente(dados);
    InstalarRecebimentoNoCaixa(dados);
    // A sale paid with store credit spends it in the customer's ledger.
    InstalarCreditoClienteDoLivro();
    // Receivables count what finalised sale returns abated from them.
    InstalarAbatimentoDeDevolucaoVenda();
    // The till's quick return finishes through the returns controller.
    InstalarControladorDevolucaoPDV(dados);
    InstalarServicosPDV(dados);
    InstalarDialogosTef(dados);
    InstalarModoLocal(dados, Argumentos(argc, argv).mid(1), &instancia, JanelaDeStatusPorTexto());
    InstalarGanchosDaJanela(dados);
    // A number sent without an answer goes back only when the authority does not know the note.
    ConsultaDeChaveFiscal::Instalar(dados);
    // The terminal panel shows this computer's certificate and its expiry.
    ConfiguracaoNFe::InstalarLeitorDoTerminal(dados);
    // A terminal set to preview sees the NFC-e receipt before it prints.
    InstalarVisualizadorDanfe();
    // The tax authority's requests and the e-mails of notes show in the status window.
    StatusFiscal::DefinirAoMudar(JanelaDeStatusPorTexto());
    const TSupervisorNaCopia supervisorNaCopia;
    InstalarConversaoDeSenhas(dados);
    // Built while the database is still being attached beside it; destroyed
    // here when the start-up ends before the login took it.
    TfrmAcesso::MontarAntecipada();
    const struct TLoginAntecipado {
        ~TLoginAntecipado() { TfrmAcesso::DescartarAntecipada(); }
    } loginAntecipado;
    dados.DataModuleCreate();
    if (dados.vFechaPrograma) return 0;
    // On the copy the book is only counted: a copy that lacks blocks does not open.
    if (dados.NaCopia()) ConferirCopiaDesatualizada(dados);
    if (dados.vFechaPrograma) return 0;
    IniciarSincronizadorDoPapel(dados.Conexao, dados.nometerminal);
    InstalarTerminoPorSinal(&app, [] { EncerrarPorSinal(); });
    // An update that brings a reseller identity applies it on the server only.
    InstalarAtualizadorConfig();
    Atualizador().ConexaoIdentidade = dados.NaCopia() ? nullptr : &dados.Conexao;

    const int codigo = AbrirSistema(dados);
    RemoverAtualizadorConfig();
    return codigo;
}
}

int ExecutarPrograma(int argc, char** argv) {
    BloquearSinaisDeTermino();
    // Module-initialisation wirings: the private engine root and the compiled key.
    PrepararRaizFirebird();
    InstalarChaveCompilada();
    const QStringList argumentos = Argumentos(argc, argv);
    if (ModoEntregaConexao(argumentos)) {
        QCoreApplication app(argc, argv);
        return EntregarConexao();
    }
    return InicioComum(argc, argv);
}
