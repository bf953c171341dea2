#include "core/log/Log.h"
#include "core/log/VigiaDoCaminho.h"

#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_travaLog;
std::mutex g_travaContexto;
int g_usuario = 0;
int g_empresa = 0;
QString g_computador;
QString g_referencia;

const char* TextoDoNivel(NivelLog n) {
    switch (n) {
    case NivelLog::Passo: return "PASSO";
    case NivelLog::Info: return "INFO ";
    case NivelLog::Aviso: return "AVISO";
    case NivelLog::Erro: return "ERRO ";
    }
    return "INFO ";
}

QString PastaDeLogs() { return PastaDoPrograma::Arquivo(QStringLiteral("logs/")); }

// A log that cannot be written is said once on the standard error, not at every line.
std::atomic<bool> g_falhaDita{false};

void DizerFalhaUmaVez(const QString& texto) {
    if (g_falhaDita.exchange(true)) return;
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString TextoDaFalhaDoLog(const QString& arquivo) {
    return QStringLiteral("O log do sistema não pode ser gravado em %1: confira se a pasta do sistema e a pasta logs "
                          "existem e podem ser gravadas por este usuário. Enquanto isso o sistema funciona sem log.")
        .arg(arquivo);
}

QString NomeDaArea(const QString& area) {
    QString a = area.trimmed();
    a.replace(' ', '_');
    return a.isEmpty() ? QStringLiteral("Sistema") : a;
}

// `v` in exactly `largura` decimal digits, zeros in front (the calendar's
// fields: never negative, never wider).
char* Digitos(char* p, int v, int largura) {
    for (int i = largura - 1; i >= 0; --i, v /= 10) p[i] = char('0' + v % 10);
    return p + largura;
}

// `v` in decimal, as printf's %d writes it.
char* Inteiro(char* p, int v) {
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    if (v < 0) *p++ = '-';
    char inverso[10];
    int n = 0;
    do inverso[n++] = char('0' + u % 10);
    while ((u /= 10) != 0);
    while (n > 0) *p++ = inverso[--n];
    return p;
}

char* Texto(char* p, const char* t) {
    while (*t) *p++ = *t++;
    return p;
}

bool SoEspacos(const QString& t) {
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isSpace(); });
}

// The line in the bytes it is written as, built once: its start (the local
// time "yyyy-MM-dd HH:mm:ss.zzz", the level and the ids) written digit by
// digit, with no zone lookup (see Relogio::HoraLocal) nor format to parse,
// then the texts, each converted once.
QByteArray MontarLinha(const Relogio::THoraLocal& hora, NivelLog nivel, const QString& evento, const QString& texto) {
    int usuario, empresa;
    QString computador, referencia;
    {
        std::lock_guard<std::mutex> t(g_travaContexto);
        usuario = g_usuario;
        empresa = g_empresa;
        computador = g_computador;
        referencia = g_referencia;
    }
    char inicio[64];  // 23 + 7 + 4 + 11 + 3 + 11 at most
    char* p = inicio;
    const int ms = hora.msDoDia;
    p = Digitos(p, hora.dia.year(), 4);
    *p++ = '-';
    p = Digitos(p, hora.dia.month(), 2);
    *p++ = '-';
    p = Digitos(p, hora.dia.day(), 2);
    *p++ = ' ';
    p = Digitos(p, ms / 3'600'000, 2);
    *p++ = ':';
    p = Digitos(p, ms / 60'000 % 60, 2);
    *p++ = ':';
    p = Digitos(p, ms / 1000 % 60, 2);
    *p++ = '.';
    p = Digitos(p, ms % 1000, 3);
    p = Texto(p, " [");
    p = Texto(p, TextoDoNivel(nivel));
    p = Inteiro(Texto(p, "] u="), usuario);
    p = Inteiro(Texto(p, " e="), empresa);
    const int n = int(p - inicio);
    QByteArray linha;
    linha.reserve(n + 3 * (computador.size() + referencia.size() + evento.size() + texto.size()) + 16);
    linha.append(inicio, n);
    if (!computador.isEmpty()) linha.append(" t=").append(computador.toUtf8());
    if (!referencia.isEmpty()) linha.append(" r=").append(referencia.toUtf8());
    linha.append(" | ").append(LimparTextoDeLog(evento).toUtf8());
    if (!SoEspacos(texto)) linha.append(" | ").append(LimparTextoDeLog(texto).toUtf8());
    linha.append("\r\n");
    return linha;
}

// An area's file for the day, resolved once: the program logs from
// everywhere (connection events included) and the same few areas come back
// at every line. A new day or another program folder resolves it again.
struct TArquivoDaArea {
    QString pasta;
    QDate dia;
    QString arquivo;
    bool modoConferido = false;
};
std::mutex g_travaArquivos;
QHash<QString, TArquivoDaArea> g_arquivos;

// Log lines name users, customers and amounts: files 0600 in folders 0700,
// whatever the process's umask or the mode an older version left.
constexpr QFileDevice::Permissions kSoDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void SoDoDono(const QString& caminho, mode_t modo) {
    struct stat st {};
    const QByteArray nativo = QFile::encodeName(caminho);
    if (::stat(nativo.constData(), &st) == 0 && (st.st_mode & 07777) != modo) ::chmod(nativo.constData(), modo);
}

void CriarPastaDoLog(const QString& pasta) {
    QDir().mkpath(pasta);
    SoDoDono(PastaDeLogs(), 0700);
    SoDoDono(pasta, 0700);
}

QString ArquivoDoDia(const QString& area, const QDate& dia) {
    const QString pasta = PastaDeLogs();
    std::lock_guard<std::mutex> t(g_travaArquivos);
    TArquivoDaArea& a = g_arquivos[area];
    if (a.dia != dia || a.pasta != pasta) {
        a = {pasta, dia, pasta + dia.toString(QStringLiteral("yyyy-MM-dd")) + '/' + NomeDaArea(area) + QStringLiteral(".log")};
    }
    return a.arquivo;
}

// Once per area and day, after its first line: a file or folder an older
// version (or another program) left open to others is closed again.
void ConferirModoUmaVez(const QString& area) {
    std::lock_guard<std::mutex> t(g_travaArquivos);
    TArquivoDaArea& a = g_arquivos[area];
    if (a.modoConferido || a.arquivo.isEmpty()) return;
    a.modoConferido = true;
    SoDoDono(a.arquivo, 0600);
    CriarPastaDoLog(QFileInfo(a.arquivo).absolutePath());
}

// Opens for appending (a new file readable by the program's user alone); the
// day's folder is made only when the open fails (the first line of an area
// each day, or a folder someone removed).
bool AbrirParaAcrescentar(QFile& f) {
    if (f.open(QIODevice::Append | QIODevice::WriteOnly, kSoDoDono)) return true;
    CriarPastaDoLog(QFileInfo(f.fileName()).absolutePath());
    return f.open(QIODevice::Append | QIODevice::WriteOnly, kSoDoDono);
}

// An area's file stays open between lines (one per area, under the log's
// lock): every line is still one write of its own on a descriptor opened for
// appending, in the file before the call returns, as a per-line open and
// close left it; what is saved is the open and close. A line always goes to
// the file the path names now: when someone moved the file aside (another
// program's rotation), removed or replaced it, or moved or removed a folder
// of its path, the file is opened again. Which of these happened is told by
// the kernel (`TVigiaDoCaminho`), so a line asks only that; where it cannot
// tell, every line asks the path which file it names.
struct TArquivoAberto {
    int fd = -1;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    bool vigiado = false;
    // Watched files only: the size at the end of this program's last line
    // (another writer's lines since then count at its next line).
    qint64 tamanho = 0;
};
QHash<QString, TArquivoAberto> g_abertos;
// Never destroyed: a thread may still log while the program ends, and the
// kernel lets the queue go with the process.
TVigiaDoCaminho& g_vigia = *new TVigiaDoCaminho;

void Fechar(TArquivoAberto& a) {
    if (a.fd >= 0) ::close(a.fd);
    a = {};
}

// Something watched changed: the watches are gone, so every watched file is
// opened again (and watched anew) at its next line.
void FecharOsVigiadosSeAlgoMudou() {
    if (!g_vigia.AlgoMudou()) return;
    for (TArquivoAberto& a : g_abertos)
        if (a.vigiado) Fechar(a);
}

bool Abrir(const QString& arquivo, TArquivoAberto& a) {
    Fechar(a);
    const QByteArray nativo = QFile::encodeName(arquivo);
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(nativo.constData(), flags, 0600);
    if (fd < 0) {
        CriarPastaDoLog(QFileInfo(arquivo).absolutePath());
        fd = ::open(nativo.constData(), flags, 0600);
    }
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    a = {fd, st.st_dev, st.st_ino, g_vigia.Vigiar(nativo, fd), st.st_size};
    return true;
}

// The open file the path names now, with its size; opened again when the
// path names another file or none.
bool ArquivoDaVez(const QString& arquivo, TArquivoAberto& a, qint64& tamanho) {
    if (a.fd >= 0 && a.vigiado) {
        tamanho = a.tamanho;
        return true;
    }
    struct stat st {};
    const QByteArray nativo = QFile::encodeName(arquivo);
    const bool existe = ::stat(nativo.constData(), &st) == 0;
    if (a.fd >= 0 && existe && st.st_dev == a.dispositivo && st.st_ino == a.inode) {
        tamanho = st.st_size;
        return true;
    }
    if (!Abrir(arquivo, a)) return false;
    tamanho = a.tamanho;
    return true;
}

// A file past the limit is moved aside and the line starts a new one. A
// failed rename only sends the line to the large file.
bool GirarSeGrande(const QString& arquivo, TArquivoAberto& a, qint64 tamanho) {
    if (tamanho <= TamanhoMaximoLog) return true;
    const QString novo = arquivo.left(arquivo.size() - 4) + '_' +
                         Relogio::Agora().toString(QStringLiteral("HHmmss")) + QStringLiteral(".log");
    if (!QFile::rename(arquivo, novo)) return true;
    return Abrir(arquivo, a);
}

bool EscreverTudo(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 falta = bytes.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        falta -= n;
    }
    return true;
}

// Called under the log's lock.
bool Acrescentar(const QString& arquivo, const QByteArray& bytes) {
    TArquivoAberto& a = g_abertos[arquivo];
    qint64 tamanho = 0;
    if (!ArquivoDaVez(arquivo, a, tamanho) || !GirarSeGrande(arquivo, a, tamanho)) {
        Fechar(a);
        return false;
    }
    if (EscreverTudo(a.fd, bytes)) {
        if (a.vigiado) {
            // Appending leaves the offset at the file's end.
            const off_t fim = ::lseek(a.fd, 0, SEEK_CUR);
            a.tamanho = fim >= 0 ? fim : a.tamanho + bytes.size();
        }
        return true;
    }
    Fechar(a);  // the next attempt opens it again
    return false;
}

// A new day (or another program folder) names other files: the ones open
// before are let go.
void FecharOsDeOutrasPastas(const QString& pastaDoDia) {
    for (auto i = g_abertos.begin(); i != g_abertos.end();) {
        if (i.key().startsWith(pastaDoDia)) {
            ++i;
            continue;
        }
        Fechar(i.value());
        i = g_abertos.erase(i);
    }
}
}

QString LimparTextoDeLog(const QString& texto) {
    // Most texts have none of these: they go as they are, uncopied.
    const auto quebra = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'); };
    if (std::none_of(texto.cbegin(), texto.cend(), quebra)) return texto;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    t.replace('\n', QStringLiteral(" / "));
    t.replace('\r', QStringLiteral(" / "));
    t.replace('\t', ' ');
    return t;
}

QString PastaDeLogDoDia() {
    return PastaDeLogs() + Relogio::Agora().toString(QStringLiteral("yyyy-MM-dd")) + '/';
}

QString ArquivoDeLog(const QString& area) { return ArquivoDoDia(area, Relogio::HoraLocal().dia); }

void EscreverLinhaLog(NivelLog nivel, const QString& area, const QString& evento, const QString& texto) {
    try {
        const Relogio::THoraLocal hora = Relogio::HoraLocal();
        const QString arquivo = ArquivoDoDia(area, hora.dia);
        const QByteArray bytes = MontarLinha(hora, nivel, evento, texto);
        std::lock_guard<std::mutex> t(g_travaLog);
        FecharOsDeOutrasPastas(arquivo.left(arquivo.lastIndexOf('/') + 1));
        FecharOsVigiadosSeAlgoMudou();
        for (int tentativa = 1; tentativa <= 5; ++tentativa) {
            if (Acrescentar(arquivo, bytes)) {
                ConferirModoUmaVez(area);
                return;
            }
            if (tentativa < 5) QThread::msleep(static_cast<unsigned long>(tentativa * 10));
        }
        DizerFalhaUmaVez(TextoDaFalhaDoLog(arquivo));
    } catch (...) {
        // The log never fails its caller.
    }
}

void LogPasso(const QString& a, const QString& e, const QString& t) { EscreverLinhaLog(NivelLog::Passo, a, e, t); }
void LogInfo(const QString& a, const QString& e, const QString& t) { EscreverLinhaLog(NivelLog::Info, a, e, t); }
void LogAviso(const QString& a, const QString& e, const QString& t) { EscreverLinhaLog(NivelLog::Aviso, a, e, t); }
void LogErro(const QString& a, const QString& e, const QString& t) { EscreverLinhaLog(NivelLog::Erro, a, e, t); }

QDateTime LogInicio(const QString& area, const QString& evento) {
    const QDateTime inicio = Relogio::Agora();
    LogPasso(area, evento + QStringLiteral(" (inicio)"));
    return inicio;
}

void LogFim(const QString& area, const QString& evento, const QString& texto, const QDateTime& inicio) {
    const qint64 ms = inicio.msecsTo(Relogio::Agora());
    QString t = QStringLiteral("%1 ms").arg(ms);
    if (!texto.trimmed().isEmpty()) t += QStringLiteral(" | ") + texto;
    LogPasso(area, evento + QStringLiteral(" (fim)"), t);
}

void DefinirContextoLog(int idUsuario, int idEmpresa, const QString& computador) {
    std::lock_guard<std::mutex> t(g_travaContexto);
    g_usuario = idUsuario;
    g_empresa = idEmpresa;
    g_computador = computador;
}

void DefinirReferenciaLog(const QString& referencia) {
    std::lock_guard<std::mutex> t(g_travaContexto);
    g_referencia = referencia.trimmed();
}

void LogCabecalhoSessao(const QString& versao) {
    LogInfo(QStringLiteral("Sessao"), QStringLiteral("sistema aberto"),
            QStringLiteral("versao %1 | exe %2").arg(versao, PastaDoPrograma::Executavel()));
}

bool SepararNomeDeLogAntigo(const QString& nome, NomeDeLogAntigo& saida) {
    const QStringList partes = nome.split('_');
    for (int i = 0; i < partes.size(); ++i) {
        const QString& p = partes[i];
        if (p.size() != 8) continue;
        const QDate d = QDate::fromString(p, QStringLiteral("yyyyMMdd"));
        if (!d.isValid()) continue;
        if (i == 0) return false;  // nothing before the date: not an area file
        saida.area = partes.mid(0, i).join('_');
        saida.data = d;
        saida.resto = partes.mid(i + 1).join('_');
        return true;
    }
    return false;
}

namespace {
void MoverLogsAntigos(const QDir& logs) {
    const QFileInfoList arquivos = logs.entryInfoList({QStringLiteral("*.log")}, QDir::Files);
    for (const QFileInfo& f : arquivos) {
        try {
            NomeDeLogAntigo n;
            if (!SepararNomeDeLogAntigo(f.completeBaseName(), n)) continue;
            const QString pasta = logs.absolutePath() + '/' + n.data.toString(QStringLiteral("yyyy-MM-dd"));
            CriarPastaDoLog(pasta);
            const QString base = pasta + '/' + n.area + (n.resto.isEmpty() ? QString() : '_' + n.resto);
            QString destino = base + QStringLiteral(".log");
            if (QFileInfo::exists(destino))
                destino = base + '_' + Relogio::Agora().toString(QStringLiteral("HHmmsszzz")) + QStringLiteral(".log");
            QFile::rename(f.absoluteFilePath(), destino);
        } catch (...) {
        }
    }
}

void ApagarDiasVelhos(const QDir& logs, int dias) {
    const QDate hoje = Relogio::Agora().date();
    for (const QFileInfo& d : logs.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        try {
            const QString nome = d.fileName();
            if (nome.size() != 10 || nome[4] != '-' || nome[7] != '-') continue;
            const QDate data = QDate::fromString(nome, QStringLiteral("yyyy-MM-dd"));
            if (!data.isValid()) continue;
            if (data.daysTo(hoje) > dias) QDir(d.absoluteFilePath()).removeRecursively();
        } catch (...) {
        }
    }
}
}

void OrganizarLogs(int dias) {
    try {
        const QDir logs(PastaDeLogs());
        if (!logs.exists()) return;
        MoverLogsAntigos(logs);
        if (dias > 0) ApagarDiasVelhos(logs, dias);
    } catch (...) {
    }
}

QString ProblemaDeGravacaoNaPasta() {
    const QString pasta = PastaDoPrograma::Caminho();
    QTemporaryFile teste(pasta + QStringLiteral(".gravacao-XXXXXX"));
    if (!teste.open())
        return QStringLiteral("A pasta do sistema (%1) não pode ser gravada por este usuário: sem ela o sistema funciona "
                              "sem log e este computador ganha uma identidade nova a cada abertura. Peça ao suporte "
                              "para liberar a gravação nessa pasta.")
            .arg(pasta);
    const QString arquivo = ArquivoDeLog(QStringLiteral("Sessao"));
    QFile log(arquivo);
    if (!AbrirParaAcrescentar(log)) {
        DizerFalhaUmaVez(TextoDaFalhaDoLog(arquivo));
        return TextoDaFalhaDoLog(arquivo);
    }
    return {};
}
