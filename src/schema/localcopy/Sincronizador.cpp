#include "schema/localcopy/Sincronizador.h"
#include "schema/migrations/CriacaoInicial.h"

#include "core/connection/ArquivoConexao.h"
#include "core/connection/InstanciaUnica.h"
#include "core/data/ComandosDaAbertura.h"
#include "core/log/Log.h"
#include "platform/base/EntradasDeCompilacao.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/crypto/Resumo.h"
#include "platform/db/Consulta.h"
#include "platform/db/Conexao.h"
#include "platform/db/Transacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kArea = QStringLiteral("Sincronizador");
// Label the first engine password is derived over; the synchronizer uses the same.
const QString kRotuloMotor = QStringLiteral("motor da copia local deste caixa");

QString PastaDeTravas() { return TInstanciaUnica::PastaDeTravas() + '/'; }

QString SemSeparador(QString pasta) {
    while (pasta.size() > 1 && (pasta.endsWith('/') || pasta.endsWith('\\'))) pasta.chop(1);
    return pasta;
}

// Exec value of a desktop entry: the path quoted with the characters the Exec
// syntax reserves escaped, then escaped again as a string value.
QString ExecDaEntrada(const QString& caminho) {
    QString e = caminho;
    e.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\"")).replace('`', QLatin1String("\\`"))
        .replace('$', QLatin1String("\\$"));
    e = '"' + e.replace('%', QLatin1String("%%")) + '"';
    return e.replace('\\', QLatin1String("\\\\"));
}

// A path with a control character would add lines of its own to the entry.
bool CaminhoLimpo(const QString& caminho) {
    for (const QChar c : caminho)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

QString TextoDaEntrada(const QString& executavel) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Sincronizador\nExec=") + ExecDaEntrada(executavel) +
           QStringLiteral("\nPath=") + QString(QFileInfo(executavel).absolutePath()).replace('\\', QLatin1String("\\\\")) +
           QStringLiteral("\nX-GNOME-Autostart-enabled=true\nNoDisplay=true\n");
}
}

QString HashDaPasta(const QString& pasta, bool comSeparador) {
    QString p = SemSeparador(pasta);
    if (comSeparador) p += '/';
    return QString::fromLatin1(Md5(p.toUpper().toUtf8()).toHex());
}

QString ArquivoDeTravaNomeada(const QString& nome) { return PastaDeTravas() + nome + QStringLiteral(".lock"); }

QString ArquivoDeTravaDoSincronizador(const QString& pasta) {
    return ArquivoDeTravaNomeada(QStringLiteral("Sincronizador_") + HashDaPasta(pasta));
}

QString FilaDeAcordarSincronizador(const QString& pasta) {
    return PastaDeTravas() + QStringLiteral("Sincronizador_acordar_") + HashDaPasta(pasta);
}

QString ArquivoDeAutoinicio(const QString& pasta) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/Sincronizador_") + HashDaPasta(pasta, true).left(8) +
           QStringLiteral(".desktop");
}

QString ExecutavelDoSincronizador(const QString& pasta) { return SemSeparador(pasta) + QStringLiteral("/Sincronizador"); }

bool SincronizadorAberto(const QString& pasta) { return TravaPresa(ArquivoDeTravaDoSincronizador(pasta)); }

bool TravaPresa(const QString& arquivo) {
    const int fd = TInstanciaUnica::AbrirArquivoDeTrava(arquivo, false);
    if (fd < 0) return false;
    const bool preso = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops a shared lock taken just now
    return preso;
}

void AcordarSincronizador(const QString& pasta) {
    const QByteArray caminho = FilaDeAcordarSincronizador(pasta).toLocal8Bit();
    // Non-blocking: without a reader the open fails and there is nothing to wake.
    const int fd = ::open(caminho.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && st.st_uid == ::getuid()) {
        const char um = '1';
        [[maybe_unused]] const ssize_t n = ::write(fd, &um, 1);
    }
    ::close(fd);
}

bool AbrirSincronizador(const QString& pasta, const QString& motivo) {
    const QString exe = ExecutavelDoSincronizador(pasta);
    if (!QFileInfo(exe).isFile()) return false;
    if (SincronizadorAberto(pasta)) return true;
    QProcess p;
    p.setProgram(exe);
    p.setArguments({});
    p.setWorkingDirectory(QFileInfo(exe).absolutePath());
    // It lives on its own: it must not hold this program's terminal or pipes.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (p.startDetached(&pid)) {
        LogInfo(kArea, motivo, exe);
        return true;
    }
    LogErro(kArea, QStringLiteral("nao abriu"), exe + QStringLiteral(": ") + p.errorString());
    return false;
}

void SubirComOWindows(const QString& executavel, bool ligar) {
    const QString entrada = ArquivoDeAutoinicio(QFileInfo(executavel).absolutePath());
    QFile atual(entrada);
    if (!ligar) {
        if (atual.exists() && atual.remove()) LogInfo(kArea, QStringLiteral("nao sobe mais com o Windows"), entrada);
        return;
    }
    if (!CaminhoLimpo(executavel)) return;
    const QString texto = TextoDaEntrada(executavel);
    if (atual.open(QIODevice::ReadOnly) && QString::fromUtf8(atual.readAll()) == texto) return;
    atual.close();
    if (!QDir().mkpath(QFileInfo(entrada).absolutePath())) return;
    QSaveFile f(entrada);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(texto.toUtf8());
    if (f.commit()) LogInfo(kArea, QStringLiteral("sobe com o Windows"), '"' + executavel + '"');
}

namespace {
// The role of this computer's local copy is read at every start, before the login.
const TComandoDaAbertura kPapelDaCopia{TMomentoDaAbertura::AntesDoLogin,
    "select PAPEL_SEM_SERVIDOR from VENDAS_TERMINAIS where NOME = :N"};
}

void IniciarSincronizadorDoPapel(TConexao& conexao, const QString& computador) {
    try {
        // Before a new database has its schema no computer has a role yet.
        if (CriacaoPorConcluir(conexao)) return;
        // In the connection's read-only transaction the opening already
        // holds: a transaction of its own would cost the engine one more
        // synchronous write of the database header.
        TConsulta q(conexao, kPapelDaCopia.Texto());
        q.Param(QStringLiteral("N")).ComoTexto(computador);
        q.Abrir();
        const QString papel = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed().toUpper();
        if (papel != QLatin1String("C") && papel != QLatin1String("Q")) return;
        const QString pasta = PastaDoPrograma::Caminho();
        const QString exe = ExecutavelDoSincronizador(pasta);
        if (QFileInfo(exe).isFile()) {
            SubirComOWindows(exe, true);
            AbrirSincronizador(pasta, QStringLiteral("aberto pelo login"));
        } else {
            LogAviso(kArea, QStringLiteral("papel sem servidor sem o programa"),
                     QStringLiteral("o computador e ") + (papel == QLatin1String("C") ? "caixa" : "consulta") +
                         QStringLiteral(" sem servidor e falta ") + exe);
        }
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("conferir o papel do computador"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
}

namespace {
QString SenhaDerivada(const QString& pasta) {
    if (!TemChaveDaConexao() || !QFileInfo::exists(SemSeparador(pasta) + QStringLiteral("/Conexao.dat"))) return {};
    return DerivarSenhaDaChave(kRotuloMotor);
}
}

QString SenhaDaCopia(const QString& pasta) {
    const QString derivada = SenhaDerivada(pasta);
    return derivada.isEmpty() ? EntradasDeCompilacao::SenhaPadraoFirebird() : derivada;
}

QString SenhaDoMotorDaCopia(const QString& pasta) {
    const QString derivada = SenhaDerivada(pasta);
    if (!derivada.isEmpty()) return EntradasDeCompilacao::SenhaPadraoFirebird();
    // The first was the factory password: the other is the derived one, when there is one.
    const QString outra = TemChaveDaConexao() ? DerivarSenhaDaChave(kRotuloMotor) : QString();
    return outra.isEmpty() ? EntradasDeCompilacao::SenhaPadraoFirebird() : outra;
}
