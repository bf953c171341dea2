// Opening of the back office on a migrated database: from the data module's
// creation to the main window shown with its menu (the login step answered
// at once), and the memory the process holds then. And the real program as a
// whole process: the user's whole wait from exec to a usable main window in
// front, the login typed the instant its window is ready (the main window the
// program builds meanwhile is inside the wait) and checked at the stored
// digest's default cost, on an empty database and on one with 1,000,000
// sales, against a trivial Qt window built as its own small executable
// (janela_trivial) that attaches to the same database, reads one row and
// paints, the two in turns on the same virtual display. Reported as p50 and
// p99 of each and their ratios, with the password derivation's share beside
// and the ratio with it taken out, and the attachments the program holds and
// the pages they wrote by then.
#include "access/frmAcesso.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/MotorFirebird.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "app/mainwindow/frmPrincipal.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/TelaVirtual.h"
#include "Razoes.h"
#include "TecladoVirtual.h"
#include "access/SenhaUsuario.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>
#include <functional>
#include <map>
#include <memory>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
long RssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A program folder whose Banco.ini points at a migrated database with a company and a user.
struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        const QString banco = dir.filePath(QStringLiteral("loja.fdb"));
        TParametrosConexao p;
        p.Definir(QStringLiteral("Database"), banco);
        p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        TConexao::CriarBanco(p);
        TConexao c;
        c.Params = p;
        c.Conectar();
        PrepararEsquemaCompleto(c);
        TConsulta(c, QStringLiteral("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO) VALUES (1, 'LOJA', 'LOJA LTDA')")).Executar();
        TConsulta(c, QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR) VALUES (1, 'DONO', 'x', 'S', 'S')")).Executar();
        c.Desconectar();
        QFile ini(dir.filePath(QStringLiteral("Banco.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[BD]\nIP=\nPath=" + banco.toUtf8() + "\nUSER=SYSDBA\n");
        PastaDoPrograma::Definir(dir.path());
    }
};

void AberturaAteAJanelaPrincipal(benchmark::State& state) {
    static Pasta pasta;
    long rss = 0;
    for (auto _ : state) {
        TDados dados;
        InstalarConsultasCompartilhadas(dados);
        dados.DataModuleCreate();
        if (dados.vFechaPrograma) {
            state.SkipWithError("o banco nao abriu");
            break;
        }
        QString erro;
        TfrmAcesso::AtualizarBanco(dados, erro);
        TfrmPrincipal janela(dados);
        janela.GarantirSaida = [] {};
        janela.FazerLoginPasso = [&dados](TfrmPrincipal&) {
            dados.idUsuario = 1;
            dados.vUsuario = QStringLiteral("DONO");
            dados.idEmpresa = 1;
            return false;
        };
        if (!janela.Abrir()) state.SkipWithError("a janela principal nao abriu");
        QApplication::processEvents();
        rss = RssKb();
        state.PauseTiming();
        janela.hide();
        state.ResumeTiming();
    }
    state.counters["memoria_kb"] = static_cast<double>(rss);
}
BENCHMARK(AberturaAteAJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---------------------------------------------------------------- the whole process

// A program folder on a migrated database with the company and a supervisor
// who logs in with a password, and `vendas` finished sales of the company
// spread over three years up to today (the month card and the day's list
// read them at the opening).
struct TLojaDoProcesso {
    TBancoMigrado banco;
    QTemporaryDir dir;
    QString pasta;
    explicit TLojaDoProcesso(int vendas) {
        pasta = dir.path() + '/';
        QDir().mkpath(pasta + "run");
        QFile(pasta + "run").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto c = banco.Conectar();
        TConsulta(*c, QStringLiteral("update or insert into EMPRESA (CODIGO, FANTASIA, RAZAO) values (1, 'LOJA', 'LOJA LTDA') "
                                     "matching (CODIGO)"))
            .Executar();
        TConsulta u(*c, QStringLiteral("insert into USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR, SENHA_CASO) values (1, "
                                       "'DONO', :S, 'S', 'S', 'S')"));
        // The stored digest at the default cost a user's password has: the
        // derivation is part of the user's wait (its share is reported apart).
        u.Param(QStringLiteral("S")).ComoTexto(uSenhaUsuario::FormaArmazenada(kSenha));
        u.Executar();
        if (vendas > 0)
            TConsulta(*c, QStringLiteral("execute block as declare v integer = 1; begin while (v <= %1) do begin "
                                         "insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, TOTAL, "
                                         "DATA_EMISSAO, DATA_SAIDA) values (:v, 'F', 1, 'PDV', 9, 99, "
                                         "dateadd(-mod(:v, 1095) day to current_date), dateadd(-mod(:v, 1095) day to "
                                         "current_date)); v = v + 1; end end")
                                .arg(vendas))
                .Executar();
        c->Desconectar();
        QFile ini(pasta + "Banco.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write("[BD]\nIP=\nPath=" + banco.Arquivo().toUtf8() + "\nUSER=SYSDBA\n");
    }
    static inline const QString kSenha = QStringLiteral("Abertura#2026");
};

// One question to the program's test socket; empty while it does not answer.
QJsonObject Perguntar(const QString& socket, const QString& comando) {
    QLocalSocket s;
    s.connectToServer(socket);
    if (!s.waitForConnected(200)) return {};
    s.write(comando.toUtf8() + '\n');
    s.flush();
    for (int i = 0; i < 100 && !s.canReadLine(); ++i) s.waitForReadyRead(50);
    return s.canReadLine() ? QJsonDocument::fromJson(s.readLine()).object() : QJsonObject();
}

// Whether the window of that name is the one in front (without a window
// manager: the only one shown).
bool NaFrente(const QString& socket, const QString& nome) {
    const QJsonObject e = Perguntar(socket, QStringLiteral("ESTADO"));
    for (const char* chave : {"modal", "ativa"})
        if (e.contains(QLatin1String(chave))) return e[QLatin1String(chave)].toObject()["nome"].toString() == nome;
    const QJsonArray todas = e["janelas"].toArray();
    return todas.size() == 1 && todas[0].toObject()["nome"].toString() == nome;
}

bool EsperarAte(const std::function<bool()>& pronto, int ms = 120000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (pronto()) return true;
        QThread::msleep(5);
    }
    return false;
}

// The keys of the timed login, typed into the window that has the focus on
// the virtual display; through the helper program only where the X test
// extension cannot be reached from here.
TTecladoVirtual& Teclado(const TTelaVirtual& tela) {
    static TTecladoVirtual teclado(tela.Display());
    static const bool avisado = teclado.Valido() || std::fprintf(stderr, "sem a extensao de teste do X: teclas pelo xdotool\n");
    (void)avisado;
    return teclado;
}

void Digitar(const TTelaVirtual& tela, const QString& texto) {
    if (!Teclado(tela).Valido() || !Teclado(tela).Digitar(texto)) tela.Xdotool({"type", "--delay", "1", "--", texto});
}

void Enter(const TTelaVirtual& tela) {
    if (!Teclado(tela).Valido() || !Teclado(tela).Enter()) tela.Xdotool({"key", "Return"});
}

// The real program from exec to its main window in front, in milliseconds:
// the user's whole wait when the login is typed the instant its window is
// ready (each field at once; the main window the program builds meanwhile is in
// the wait). The phases split it at the moment the first key was sent. -1 when a step never came.
struct TFases {
    std::vector<double> ateLogin, doLoginAPrincipal;
    std::vector<double> anexos, paginasGravadas;
    // The derivation each round's program says its login ran (ms); empty for
    // a program that does not tell it.
    std::vector<double> derivacaoDoPrograma;
};

// The program's attachments to the shop's database once its main window is
// in front (the server watch's own included; an embedded attachment carries
// no process id, and nothing else is attached then), and the pages they wrote
// since they were made, from the engine's monitoring tables read on an
// attachment of this process. ABERTURA_ANEXOS=1 lists each on the error output.
void AnexosDoProcesso(const TLojaDoProcesso& loja, TFases& fases) {
    auto c = loja.banco.Conectar();
    TConsulta q(*c, QStringLiteral("select a.MON$ATTACHMENT_ID, i.MON$PAGE_READS, i.MON$PAGE_WRITES, r.MON$RECORD_INSERTS, "
                                   "r.MON$RECORD_UPDATES from MON$ATTACHMENTS a "
                                   "join MON$IO_STATS i on i.MON$STAT_ID = a.MON$STAT_ID "
                                   "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                                   "where a.MON$ATTACHMENT_ID <> current_connection and coalesce(a.MON$SYSTEM_FLAG, 0) = 0 "
                                   "order by a.MON$ATTACHMENT_ID"));
    q.Abrir();
    double gravadas = 0;
    int n = 0;
    for (; !q.Eof(); q.Proximo(), ++n) {
        gravadas += double(q.Campo(2).ComoInt64());
        if (qEnvironmentVariableIsSet("ABERTURA_ANEXOS"))
            std::fprintf(stderr, "anexo %lld: paginas lidas %lld gravadas %lld, linhas inseridas %lld alteradas %lld\n",
                         (long long)q.Campo(0).ComoInt64(), (long long)q.Campo(1).ComoInt64(), (long long)q.Campo(2).ComoInt64(),
                         (long long)q.Campo(3).ComoInt64(), (long long)q.Campo(4).ComoInt64());
    }
    fases.anexos.push_back(n);
    fases.paginasGravadas.push_back(gravadas);
}

double ProgramaAteAJanelaPrincipal(const TTelaVirtual& tela, const TLojaDoProcesso& loja, TFases& fases) {
    const QString socket = loja.pasta + "sonda";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUINTAVERA_PASTA", loja.pasta);
    env.insert("QUINTAVERA_SONDA", socket);
    env.insert("XDG_RUNTIME_DIR", loja.pasta + "run");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", tela.Display());
    env.remove("QUINTAVERA_ROTEIRO_DIALOGOS");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(ExecutavelQuintavera(), {});
    double ms = -1;
    if (EsperarAte([&] { return Perguntar(socket, QStringLiteral("ACHAR FCbUsuario")).value("achou").toBool(); })) {
        const qint64 pronto = t.nsecsElapsed();
        // As fast as the login takes keys: each field's whole text at once,
        // each Enter once the field shows what was typed, the password once
        // its field holds the focus (the waits are the program's, as a
        // user's would be). Typed from this process, so that no helper
        // program's start-up falls inside the program's side.
        const auto foco = [&] { return Perguntar(socket, QStringLiteral("ESTADO"))["foco"].toObject(); };
        Digitar(tela, QStringLiteral("DONO"));
        EsperarAte([&] { return foco()["texto"].toString() == QLatin1String("DONO"); }, 10000);
        Enter(tela);
        EsperarAte([&] { return foco()["nome"].toString() == QLatin1String("edtsenha"); }, 10000);
        Digitar(tela, TLojaDoProcesso::kSenha);
        EsperarAte([&] { return foco()["texto"].toString().size() == TLojaDoProcesso::kSenha.size(); }, 10000);
        Enter(tela);
        if (EsperarAte([&] { return NaFrente(socket, QStringLiteral("frmPrincipal")); }, 60000)) {
            ms = double(t.nsecsElapsed()) / 1e6;
            fases.ateLogin.push_back(double(pronto) / 1e6);
            fases.doLoginAPrincipal.push_back(ms - double(pronto) / 1e6);
            const QJsonObject derivacao = Perguntar(socket, QStringLiteral("DERIVACAO"));
            if (derivacao.contains(QLatin1String("ms"))) fases.derivacaoDoPrograma.push_back(derivacao["ms"].toDouble());
            AnexosDoProcesso(loja, fases);
        } else {
            std::fprintf(stderr, "a janela principal nao veio: %s\n",
                         QJsonDocument(Perguntar(socket, QStringLiteral("ESTADO"))).toJson(QJsonDocument::Compact).constData());
        }
    } else {
        std::fprintf(stderr, "a janela de login nao veio\n");
    }
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return ms;
}

// The trivial window's process from exec to its first paint, attached to
// `banco` and its company's row read (none: no database, the display's warm-up).
double JanelaTrivial(const TTelaVirtual& tela, const QString& banco = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", tela.Display());
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationDirPath() + "/janela_trivial", banco.isEmpty() ? QStringList() : QStringList{banco});
    double ms = -1;
    while (p.waitForReadyRead(30000))
        if (p.readAllStandardOutput().contains("pintada")) {
            ms = double(t.nsecsElapsed()) / 1e6;
            break;
        }
    p.waitForFinished(10000);
    return ms;
}

// The virtual display the processes open their windows on; null without Xvfb.
// The display is new to this run, and its first client pays for setting it
// up: one trivial window opens on it, untimed, before any timed one.
const TTelaVirtual* Tela() {
    static TTelaVirtual tela;
    static const bool comTela = tela.Iniciar(1366, 768) && JanelaTrivial(tela) >= 0;
    return comTela ? &tela : nullptr;
}

// One shop of each size for the whole run. The program's first opening on a
// database does once-in-its-life work (this computer's identity enrolled, the
// screens and the user's permissions registered, the stored password brought
// to the current form) that no later opening repeats: it is made once here,
// untimed by the rounds, and reported on its own (`primeira_abertura_ms`), so
// that the rounds time the opening a shop sees every morning.
struct TLojaAberta {
    std::unique_ptr<TLojaDoProcesso> loja;
    double primeiraAbertura = -1;
};

const TLojaAberta& LojaAberta(int vendas) {
    static std::map<int, TLojaAberta> lojas;
    TLojaAberta& l = lojas[vendas];
    if (!l.loja) {
        l.loja = std::make_unique<TLojaDoProcesso>(vendas);
        TFases descartadas;
        if (Tela()) l.primeiraAbertura = ProgramaAteAJanelaPrincipal(*Tela(), *l.loja, descartadas);
    }
    return l;
}

const TLojaDoProcesso& Loja(int vendas) { return *LojaAberta(vendas).loja; }

// The password's check at the cost a user's stored digest has by default, in
// milliseconds (the median of three): the part of a real login that the opening above leaves out.
double DerivacaoDaSenhaMs() {
    const QString armazenada = uSenhaUsuario::FormaArmazenada(TLojaDoProcesso::kSenha);
    bool antiga = false;
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i)
        ms.push_back(Microssegundos([&] {
                         benchmark::DoNotOptimize(uSenhaUsuario::Corresponde(armazenada, TLojaDoProcesso::kSenha, antiga));
                     }) /
                     1000.0);
    return Percentil(ms, 0.5);
}

// Empty database (0) and a shop with 1,000,000 sales, each against the
// trivial window in the same run, the two taking turns at going first.
void ProcessoInteiroContraJanelaTrivial(benchmark::State& state) {
    if (!Tela()) {
        state.SkipWithError("sem Xvfb ou xdotool");
        return;
    }
    const TTelaVirtual& tela = *Tela();
    const TLojaDoProcesso& loja = Loja(static_cast<int>(state.range(0)));
    std::vector<double> programa, trivial, derivacoes;
    TFases fases;
    int n = 0;
    for (auto _ : state) {
        EmTurnos(
            n, [&] { programa.push_back(ProgramaAteAJanelaPrincipal(tela, loja, fases)); },
            [&] { trivial.push_back(JanelaTrivial(tela, loja.banco.Arquivo())); });
        // Beside each pair, so that it is timed under the load the pair had.
        derivacoes.push_back(DerivacaoDaSenhaMs());
    }
    if (std::count(programa.begin(), programa.end(), -1.0) + std::count(trivial.begin(), trivial.end(), -1.0) > 0) {
        state.SkipWithError("um processo nao chegou a janela");
        return;
    }
    ContarRazoes(state, programa, trivial);  // milliseconds
    // Where the program's time goes: up to the login window, and from the
    // login's Enter (the password's key derivation included) to the main window.
    state.counters["ate_login_p50"] = Percentil(fases.ateLogin, 0.5);
    state.counters["login_a_principal_p50"] = Percentil(fases.doLoginAPrincipal, 0.5);
    const double derivacao = Percentil(derivacoes, 0.5);
    state.counters["derivacao_da_senha_ms"] = derivacao;
    // The program's wait with the password's derivation (the protection it
    // keeps) taken out, over the same trivial window. The goal's figure takes
    // out, from each round, the derivation that round's program ran (it varies
    // from login to login more than the rest of the wait); the one with the
    // derivation timed here beside the pairs stays for comparison, and is the
    // only one for a program that does not tell its own.
    const auto razoesSem = [&](const char* nome, const std::function<double(size_t)>& derivacaoDaRodada) {
        std::vector<double> semDerivacao;
        for (size_t i = 0; i < programa.size(); ++i) semDerivacao.push_back(programa[i] - derivacaoDaRodada(i));
        state.counters[std::string(nome) + "_p50"] = Percentil(semDerivacao, 0.5) / Percentil(trivial, 0.5);
        state.counters[std::string(nome) + "_p99"] = Percentil(semDerivacao, 0.99) / Percentil(trivial, 0.99);
    };
    razoesSem("razao_sem_derivacao_da_bancada", [&](size_t) { return derivacao; });
    if (fases.derivacaoDoPrograma.size() == programa.size()) {
        razoesSem("razao_sem_derivacao", [&](size_t i) { return fases.derivacaoDoPrograma[i]; });
        state.counters["derivacao_do_programa_p50"] = Percentil(fases.derivacaoDoPrograma, 0.5);
        state.counters["derivacao_do_programa_p99"] = Percentil(fases.derivacaoDoPrograma, 0.99);
    }
    state.counters["anexos_max"] = *std::max_element(fases.anexos.begin(), fases.anexos.end());
    state.counters["paginas_gravadas_p50"] = Percentil(fases.paginasGravadas, 0.5);
    state.counters["primeira_abertura_ms"] = LojaAberta(static_cast<int>(state.range(0))).primeiraAbertura;
}
BENCHMARK(ProcessoInteiroContraJanelaTrivial)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The program on a shop with 1,000,000 sales against the same program on an
// empty one, the two in turns: the opening must follow the work, not the history.
void ProcessoCom1000000VendasContraVazio(benchmark::State& state) {
    if (!Tela()) {
        state.SkipWithError("sem Xvfb ou xdotool");
        return;
    }
    const TLojaDoProcesso& grande = Loja(1000000);
    const TLojaDoProcesso& vazia = Loja(0);
    std::vector<double> naGrande, naVazia;
    TFases fases;
    int n = 0;
    for (auto _ : state)
        EmTurnos(
            n, [&] { naGrande.push_back(ProgramaAteAJanelaPrincipal(*Tela(), grande, fases)); },
            [&] { naVazia.push_back(ProgramaAteAJanelaPrincipal(*Tela(), vazia, fases)); });
    if (std::count(naGrande.begin(), naGrande.end(), -1.0) + std::count(naVazia.begin(), naVazia.end(), -1.0) > 0) {
        state.SkipWithError("um processo nao chegou a janela");
        return;
    }
    ContarRazoes(state, naGrande, naVazia);  // milliseconds: 1,000,000 sales over none
}
BENCHMARK(ProcessoCom1000000VendasContraVazio)->Unit(benchmark::kMillisecond)->Iterations(10);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepararRaizFirebird();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
