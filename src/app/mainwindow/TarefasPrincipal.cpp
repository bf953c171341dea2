/*
 * Runs the main window's timed jobs from one repeating pulse. The arming methods and the
 * constructor store due times in clock ticks, and Pulsar compares them with the current tick and
 * starts what is due; a due time of 0 means not armed. A finished or skipped update check arms the
 * companion start, which then checks segment, running process and file before launching. The
 * internet test leaves the window's thread and shares just TEstado with it, so its answer can
 * arrive after this object is gone.
 */
#include "app/mainwindow/TarefasPrincipal.h"

#include "core/data/Rede.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>
#include <unistd.h>

const QString TTarefasPrincipal::SegmentoRestaurante = QStringLiteral("Restaurante/Lanchonete");
const QString TTarefasPrincipal::NomeCompanheiro = QStringLiteral("Servidor");

// Follows the link /proc/<pid>/exe of each numeric folder and compares the base name, so
// "Servidor" matches /opt/x/servidor but not /opt/servidor/outro.
bool ProcessoRodando(const QString& nome) {
    const QString alvo = nome.toUpper();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numero = false;
        pid.toLongLong(&numero);
        if (!numero) continue;
        const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
        char destino[4096];
        // readlink adds no terminating zero, so the returned length n must go along when the text
        // is built.
        const ssize_t n = ::readlink(link.constData(), destino, sizeof destino - 1);
        if (n <= 0) continue;  // another user's process, or gone
        QString exe = QString::fromLocal8Bit(destino, static_cast<int>(n));
        // Linux appends this suffix when the running executable's file was removed or replaced;
        // left in place, the name would no longer match.
        exe.remove(QStringLiteral(" (deleted)"));
        if (QFileInfo(exe).fileName().toUpper() == alvo) return true;
    }
    return false;
}

TTarefasPrincipal::TTarefasPrincipal(TGanchosTarefas ganchos, bool comFila, QObject* pai)
    : QObject(pai), m_g(std::move(ganchos)), m_estado(std::make_shared<TEstado>()) {
    m_estado->dono = this;
    // Without the updater wired in (tests), the check does nothing.
    if (!m_g.VerificarAtualizacao) m_g.VerificarAtualizacao = [] {};
    if (!m_g.IniciarPrograma)
        m_g.IniciarPrograma = [](const QString& p, const QStringList& a) { return QProcess::startDetached(p, a); };
    if (!m_g.TemInternet) m_g.TemInternet = IsConnectedToInternet;
    const int64_t agora = Relogio::Ticks();
    // The first periodic test comes one whole interval after construction: created at tick 1000,
    // it is due at 6000.
    m_internetEm = agora + IntervaloInternetMs;
    if (comFila) m_filaEm = agora + IntervaloFilaMs;
    connect(&m_pulso, &QTimer::timeout, this, &TTarefasPrincipal::Pulsar);
}

TTarefasPrincipal::~TTarefasPrincipal() = default;

QString TTarefasPrincipal::CaminhoCompanheiro() { return PastaDoPrograma::Arquivo(NomeCompanheiro); }

void TTarefasPrincipal::ArmarPrimeiraExibicao() { m_verificacaoEm = Relogio::Ticks() + AtePrimeiraVerificacaoMs; }

void TTarefasPrincipal::ArmarCompanheiro() { m_companheiroEm = Relogio::Ticks() + AteCompanheiroMs; }

void TTarefasPrincipal::IniciarPulso(int intervaloMs) { m_pulso.start(intervaloMs); }

void TTarefasPrincipal::Pulsar() {
    const int64_t agora = Relogio::Ticks();
    // Each one-shot is disarmed before its work, so a nested pulse never runs it twice.
    if (m_verificacaoEm != 0 && agora >= m_verificacaoEm) {
        m_verificacaoEm = 0;
        VerificarAtualizacao();
    }
    if (m_companheiroEm != 0 && agora >= m_companheiroEm) {
        m_companheiroEm = 0;
        IniciarCompanheiro();
    }
    if (agora >= m_internetEm) {
        // Counted from now and not from the missed due time, so a stall causes one run and no
        // burst: due at 5000 but noticed at 12000, the next is at 17000.
        m_internetEm = agora + IntervaloInternetMs;
        TestarInternet();
    }
    if (m_filaEm != 0 && agora >= m_filaEm) {
        m_filaEm = agora + IntervaloFilaMs;
        ForcarVarreduraFila();
    }
}

void TTarefasPrincipal::VerificarAtualizacao() {
    if (!m_g.AbertoSemServidor()) {
        try {
            m_g.VerificarAtualizacao();
        } catch (const std::exception& e) {
            LogAviso(QStringLiteral("Atualizacao"), QStringLiteral("verificacao no login"), QString::fromUtf8(e.what()));
        }
    }
    // Reached also when the check was skipped or threw a std::exception, so the companion does not
    // depend on the updater.
    ArmarCompanheiro();
}

void TTarefasPrincipal::IniciarCompanheiro() {
    try {
        if (m_g.SegmentoDaEmpresa() != SegmentoRestaurante) return;
        if (m_g.Rodando(NomeCompanheiro)) return;
        const QString caminho = CaminhoCompanheiro();
        if (!QFileInfo(caminho).isFile()) return;
        m_g.IniciarPrograma(caminho, {});
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Principal"), QStringLiteral("servidor do restaurante"), QString::fromUtf8(e.what()));
    }
}

void TTarefasPrincipal::TestarInternet() {
    // A test slower than the interval makes this turn pass; the next try comes with the next due
    // time.
    if (m_estado->emCurso) return;
    m_estado->emCurso = true;
    // The pool thread works on copies of the shared state and of the hook, because this object may
    // be destroyed while the test runs.
    auto estado = m_estado;
    auto teste = m_g.TemInternet;
    QThreadPool::globalInstance()->start([estado, teste] {
        try {
            const bool tem = teste();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [estado, tem] {
                    if (estado->dono) {
                        try {
                            estado->dono->m_g.AoSaberInternet(tem);
                        } catch (const std::exception& e) {
                            LogAviso(QStringLiteral("Principal"), QStringLiteral("teste de internet"), QString::fromUtf8(e.what()));
                        }
                    }
                    // Cleared after the answer was delivered, so a new test cannot overtake one
                    // still waiting in the event queue.
                    estado->emCurso = false;
                },
                Qt::QueuedConnection);
        } catch (...) {
            // A test that throws reports nothing, and the last known answer stays on display.
            estado->emCurso = false;
        }
    });
}

void TTarefasPrincipal::ForcarVarreduraFila() {
    if (!m_g.VarrerFilaNFCe) return;
    try {
        m_g.VarrerFilaNFCe();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Principal"), QStringLiteral("fila de retransmissao"), QString::fromUtf8(e.what()));
    }
}
