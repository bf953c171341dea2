/*
 * Runs the desktop-side work that screens ask for: starting card payment (TEF), opening web
 * addresses, running outside programs, creating working folders and picking a customer. Effects
 * outside the program go mostly through two shared objects, the callables of Desktop() and the
 * services of ServicosVizinhos(). One TEF object is kept between calls: InicializaTef configures
 * it from database rows and activates it, and DescartarTef drops it. Failures reach the caller as
 * Excecao in some functions and end in a log line or message box in others.
 */
#include "core/data/ServicosDesktop.h"

#include "core/data/Dados.h"
#include "core/data/ServicosVizinhos.h"
#include "core/data/Tef.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "core/dialogs/Dialogo.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {
const QString kDesktop = QStringLiteral("Desktop");
std::unique_ptr<ITef> g_tef;

// The nested event loop keeps the screen painting during the wait, but it also lets other events
// run before the caller resumes.
void EsperarComEventos(int ms) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Without a row the text is empty and no field is read. Trimming lets a blank-padded "S  " still
// match in Sim.
QString Texto(const TConsulta& q, const QString& campo) {
    return q.Vazia() ? QString() : q.Campo(campo).ComoTexto().trimmed();
}

bool Sim(const TConsulta& q, const QString& campo) { return Texto(q, campo) == QLatin1String("S"); }

// A numeric option kept as text; the default when null or not a number.
int Opcao(const TConsulta& q, const QString& campo, int padrao) {
    // toInt gives 0 on failure, so ok is what tells a stored "0" from no number: with padrao 1,
    // "0" gives 0 and "" gives 1.
    bool ok = false;
    const int v = Texto(q, campo).toInt(&ok);
    return ok ? v : padrao;
}

// K is bound only for a valid chave, so SQL that names :K must come with one. An empty QString
// still counts as valid and is bound.
TConsulta Linha(TDados& d, const QString& sql, const QVariant& chave = {}) {
    TConsulta q(d.Conexao, sql);
    if (chave.isValid()) q.Param(QStringLiteral("K")) = chave;
    q.Abrir();
    return q;
}

// A missing row raises nothing: its texts become empty, its flags false and its options their
// defaults. The manager number comes back through gerenciador, 0 without a terminal row.
TConfiguracaoTef ConfiguracaoDoTerminal(TDados& d, const ITef& tef, int& gerenciador) {
    const TConsulta t = Linha(d, QStringLiteral("select * from VENDAS_TERMINAIS where NOME = :K"), d.nometerminal);
    const TConsulta cfg = Linha(d, QStringLiteral("select first 1 EMPRESA, CNPJ from CONFIG"));
    const TConsulta emp = Linha(d, QStringLiteral("select RAZAO, CNPJ, CODIGO from EMPRESA where CODIGO = :K"), d.idEmpresa);
    TConfiguracaoTef c;
    c.FLog = Texto(t, QStringLiteral("TEF_LOG"));
    c.FAutoAtendimento = Sim(t, QStringLiteral("TEF_TERMINAL_AUTOATENDIMENTO"));
    c.FImprimirViaReduzida = Sim(t, QStringLiteral("TEF_VIA_REDUZIDA"));
    c.FConfirmarAutomaticamente = Sim(t, QStringLiteral("TEF_CONFIRMA_TRANS_AUTO"));
    c.FSuportaDesconto = Sim(t, QStringLiteral("TEF_SUPORTA_DESCONTO"));
    c.FSuportaSaque = Sim(t, QStringLiteral("TEF_SUPORTA_SAQUE"));
    c.FSwhRazaoSocial = Texto(cfg, QStringLiteral("EMPRESA"));
    c.FSwhCNPJ = Texto(cfg, QStringLiteral("CNPJ"));
    c.FAplicacaoNome = tef.NomeDaAplicacao();
    c.FAplicacaoVersao = tef.VersaoDaAplicacao();
    c.FEstRazaoSocial = Texto(emp, QStringLiteral("RAZAO"));
    c.FEstCNPJ = Texto(emp, QStringLiteral("CNPJ"));
    c.FTermCodEmpresa = Texto(emp, QStringLiteral("CODIGO"));
    c.FTermCodFilial = c.FTermCodEmpresa;
    c.FTermCodTerminal = Texto(t, QStringLiteral("TEF_REGISTRO"));
    c.FTermPortaPinPad = QStringLiteral("AUTO");
    c.FTermServidor = Texto(t, QStringLiteral("TEF_SERVIDOR_PROD"));
    c.FQRCodeItemIndex = Opcao(t, QStringLiteral("TEF_QRCODE"), 1);
    c.FImprimeViaItemIndex = Opcao(t, QStringLiteral("TEF_VIA_CLIENTE"), 0);
    c.FTratamentoPendenteItemIndex = Opcao(t, QStringLiteral("TEF_TRANSACAO_PENDENTE"), 0);
    c.FTratamentoInicializacaoItemIndex = Opcao(t, QStringLiteral("TEF_PENDENCIA_INICIALIZACAO"), 1);
    gerenciador = t.Vazia() ? 0 : t.Campo(QStringLiteral("TEF_GERENCIADOR")).ComoInteiro();
    return c;
}
}

// Built once, on the first call, and returned by reference, so a callable replaced by one caller
// stays replaced for the later ones.
TDesktop& Desktop() {
    static TDesktop desktop = [] {
        TDesktop d;
        d.IniciarDestacado = [](const QString& programa, const QStringList& argumentos) {
            return QProcess::startDetached(programa, argumentos);
        };
        d.Esperar = EsperarComEventos;
        return d;
    }();
    return desktop;
}

ITef* TefAtual() { return g_tef.get(); }
// Destroys the object, so a pointer taken earlier from TefAtual must not be used afterwards.
void DescartarTef() { g_tef.reset(); }

bool InicializaTef(TDados& d) {
    // A started TEF is not configured again: changed terminal settings are read only once it is no
    // longer started or has been discarded.
    if (g_tef && g_tef->Iniciado()) return true;
    TServicosVizinhos& vizinhos = ServicosVizinhos();
    bool statusAberto = false;
    try {
        // An object left by a failed attempt is reused, so a retry configures it again instead of
        // creating another.
        if (!g_tef) g_tef = vizinhos.CriarTef();
        int gerenciador = 0;
        g_tef->ConfigurarTEF(ConfiguracaoDoTerminal(d, *g_tef, gerenciador));
        vizinhos.MostrarStatus(QStringLiteral("Aguarde, Iniciando o TEF... "));
        statusAberto = true;
        vizinhos.DesfazerTEFSemTerceiraPerna(g_tef->DiretorioPGWeb());
        // gerenciador was filled while the configuration was built above, so activation has to
        // come after it.
        g_tef->AtivarTEF(gerenciador);
        vizinhos.FecharStatus();
        return true;
    } catch (const std::exception& e) {
        // The failure may precede the status window, for instance in a terminal query, so it is
        // closed only if it was opened, and before the error box appears.
        if (statusAberto) vizinhos.FecharStatus();
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Falha ao inicializar o TEF Digital: ") + MensagemDaExcecao(e));
        return false;
    }
}

QString GptGestor(TDados& d, const QString& Pergunta) {
    // "containing" ignores case and looks for the whole question inside REFERENCIA. With several
    // matches and no order by, which answer comes first is not defined.
    TConsulta q(d.Conexao, QStringLiteral("select first 1 RESPOSTA from GESTOR_GPT where REFERENCIA containing :P"));
    q.Param(QStringLiteral("P")) = Pergunta;
    q.Abrir();
    if (q.Vazia()) return QString::fromUtf8("Ainda Não Tenho a resposta, mais estou trabalhando nisso.");
    return q.Campo(0).ComoTexto();
}

bool EnderecoDeNavegador(const QString& url) {
    // Text without a scheme, a file: address or an https: one without a host is refused.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    return u.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https")) && !u.host().isEmpty();
}

QString LinkDoTreinamento(TDados& dados) {
    TConsulta q(dados.Conexao, QStringLiteral("select first 1 LINK_TREINAMENTO from CONFIG"));
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

void AbrirNoNavegador(const QString& url) {
    if (!EnderecoDeNavegador(url)) {
        LogAviso(kDesktop, QStringLiteral("endereco recusado para o navegador"), url.left(200));
        throw Excecao(QString::fromUtf8("Só endereços http ou https podem ser abertos no navegador."));
    }
    TDesktop& desk = Desktop();
    // The address travels as one argument, with no shell to split it. Success means only that the
    // browser process started.
    if (!desk.IniciarDestacado(desk.Navegador, {QUrl(url.trimmed()).toString(QUrl::FullyEncoded)}))
        throw Excecao(QString::fromUtf8("Não foi possível abrir o navegador."));
}

void AbrirWhatsweb(const QString& Numero, const QString& Mensagem, const QString& URL) {
    (void)Numero;
    (void)Mensagem;
    AbrirNoNavegador(URL);
    // AbrirNoNavegador returns without waiting for the page, hence the pause before Enter. If it
    // raises, no key is pressed.
    Desktop().Esperar(2500);
    Desktop().TeclarEnter();
}

void FecharNavegador() { Desktop().FecharJanela(QStringLiteral("WhatsApp")); }

// Returns the exit code, or -1 when the program crashed; a program that cannot start raises
// instead.
int ExecutarEEsperar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    p.start();
    if (!p.waitForStarted()) throw Excecao(p.errorString());
    while (!p.waitForFinished(700)) {
        // waitForFinished also returns false for a process that has already ended, possibly
        // noticed during processEvents; without this test the loop would never stop.
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents();
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int ExecuteAndWaitEx(const QString& CommandLine) {
    // Double quotes keep spaces together: "my app" x gives the program my app and the argument x.
    QStringList partes = QProcess::splitCommand(CommandLine);
    if (partes.isEmpty()) throw Excecao(QString::fromUtf8("Linha de comando vazia."));
    const QString programa = partes.takeFirst();
    return ExecutarEEsperar(programa, partes);
}

void ExecutarPython() {
    const QString programa = QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("comparaweb/buscaweb.exe"));
    try {
        // The exit code is ignored, so only a failure to start reaches the message below.
        ExecutarEEsperar(programa, {});
    } catch (const std::exception& e) {
        LogErro(kDesktop, QStringLiteral("buscaweb nao executou"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Falha ao executar o Python."));
    }
}

void CriaPastas() {
    // Order matters: a parent such as CTe must precede CTe/PDF, because each step creates a single
    // level.
    static const char* const pastas[] = {
        "Temp",        "Sped",           "CTe",          "CTe/Enviadas", "CTe/PDF",         "CTe/Eventos",
        "CTe/Inutilizacao", "NFe/Inutilizacao", "MDFe",  "MDFe/MDFe",    "MDFe/Evento",     "MDFe/Salvar",
        "MDFe/PDF",    "CFe",            "CFe/PDF",      "CFe/Venda",    "CFe/Cancelamento", "CFe/Envio",
        "CFe/Schemas", "CFe/Remessa",    "MFe",          "MFe/Entrada",  "MFe/Saida",
    };
    const QDir base(PastaDoPrograma::Caminho());
    for (const char* pasta : pastas) {
        const QString nome = QLatin1String(pasta);
        if (base.exists(nome)) continue;
        // One level only: a folder whose parent is missing stays missing.
        const int barra = nome.lastIndexOf('/');
        // For "CTe/PDF" barra is 3, giving parent CTe and new folder PDF; for "Temp" it is -1,
        // giving the base folder and the whole name.
        QDir pai(barra < 0 ? base.path() : base.filePath(nome.left(barra)));
        if (pai.exists()) pai.mkdir(nome.mid(barra + 1));
    }
}

void ConsultaCliente(int& Codigo, QString& Razao, QString& Fantasia) {
    try {
        // The outputs are assigned only after the choice returns, so an exception there leaves the
        // caller's three values untouched.
        const TClienteEscolhido c = ServicosVizinhos().ConsultarCliente();
        Codigo = c.Codigo;
        Razao = c.Razao;
        Fantasia = c.Fantasia;
    } catch (const std::exception& e) {
        LogAviso(kDesktop, QStringLiteral("consulta de clientes"), MensagemDaExcecao(e));
    }
}

void FecharFormulario(QObject* Formulario) {
    // Deletion waits for the event loop, so a form can ask for its own closing from one of its
    // handlers.
    if (Formulario) Formulario->deleteLater();
}
