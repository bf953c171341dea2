/*
 * Builds a private root folder for the embedded Firebird engine, points the FIREBIRD variable at
 * it and hands out the client library's interfaces. MestreFirebird is the gate: it runs
 * PrepararRaizFirebird before asking for the master interface, and the utility and provider calls
 * go through it. The preparation tries candidate folders in turn; PrepararRaizPrivada checks a
 * folder's kind, owner and mode, clears foreign entries, then adds links and settings. Refusals
 * and repairs collect in g_avisos, and the chosen folder stays in g_raiz.
 */
#include "platform/db/MotorFirebird.h"

#include "platform/base/PastaDoPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <dlfcn.h>
#include <firebird/Interface.h>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::once_flag g_uma;
QString g_raiz;
QStringList g_avisos;

// Names that must be links into the system's Firebird folder; kArquivos holds those that must be
// regular files. Entries under other names are judged by owner alone.
const char* const kLigacoes[] = {"plugins", "intl", "plugins.conf", "firebird.msg"};
const char* const kArquivos[] = {"firebird.conf", "databases.conf"};
const QByteArray kConf = "# Root of this program's embedded engine.\n"
                         "ServerMode = SuperClassic\n";

void GravarSeMudou(const QString& caminho, const QByteArray& conteudo) {
    // Nothing is written when the bytes already match. Otherwise QSaveFile swaps the whole file in
    // at commit, so another process reading it meets the old text or the new one, not a
    // half-written file.
    QFile atual(caminho);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo) return;
    QSaveFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(conteudo);
        f.commit();
    }
}

// A folder goes with what it holds (links inside are removed, never followed).
bool Remover(const QByteArray& caminho, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return QDir(QFile::decodeName(caminho)).removeRecursively();
    return ::unlink(caminho.constData()) == 0;
}

// Every entry of the root is this user's, and the engine's links point at the
// system's files: anything planted by someone else (a plugin folder, a link
// elsewhere) goes before the engine can load it.
bool LimparEntradas(const QString& pasta, const QString& sistema, QString& motivo) {
    // Hidden and System bring in dot files, sockets and links whose target is gone, which a plain
    // listing leaves out.
    const QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        const QByteArray caminho = QFile::encodeName(pasta + '/' + nome);
        struct stat st {};
        // lstat looks at the link itself: stat would give the owner of the system's file, usually
        // root, and the program's own links would count as foreign. An entry gone since the
        // listing is skipped.
        if (::lstat(caminho.constData(), &st) != 0) continue;
        bool estranha = st.st_uid != ::geteuid();
        for (const char* ligacao : kLigacoes)
            if (nome == QLatin1String(ligacao))
                estranha = estranha || !S_ISLNK(st.st_mode) ||
                           QFile::symLinkTarget(QString::fromLocal8Bit(caminho)) !=
                               QFileInfo(sistema + '/' + nome).absoluteFilePath();
        for (const char* arquivo : kArquivos)
            if (nome == QLatin1String(arquivo)) estranha = estranha || !S_ISREG(st.st_mode);
        if (!estranha) continue;
        // One entry that cannot be removed refuses the whole folder, and PrepararRaizFirebird
        // moves on to its next candidate.
        if (!Remover(caminho, st)) {
            motivo = QStringLiteral("%1 tem %2, que nao pode ser removido").arg(pasta, nome);
            return false;
        }
        g_avisos << QStringLiteral("raiz do motor %1: removido %2 (de outro usuario ou fora do lugar)").arg(pasta, nome);
    }
    return true;
}
}

bool PrepararRaizPrivada(const QString& aPasta, QString& aMotivo) {
    const QByteArray pasta = QFile::encodeName(aPasta);
    // EEXIST is no failure: a folder left by an earlier run is reused, once the checks below
    // accept it.
    if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST) {
        aMotivo = QStringLiteral("%1 nao pode ser criada (%2)").arg(aPasta, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::lstat(pasta.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        aMotivo = QStringLiteral("%1 nao e uma pasta (um link ou um arquivo esta no lugar)").arg(aPasta);
        return false;
    }
    // Owner and mode are settled before the entries are examined; in a folder still open to
    // others, new entries could appear after the clearing.
    if (st.st_uid != ::geteuid()) {
        aMotivo = QStringLiteral("%1 pertence a outro usuario (uid %2)").arg(aPasta).arg(st.st_uid);
        return false;
    }
    // The mask keeps the group and other bits: 0755 gives 055, so the folder is closed to 0700,
    // while 0700 gives 0 and is left alone. The notice below prints the mode read before the
    // chmod, here 755.
    if ((st.st_mode & 077) != 0) {
        if (::chmod(pasta.constData(), 0700) != 0) {
            aMotivo = QStringLiteral("%1 esta aberta a outros usuarios e nao pode ser fechada").arg(aPasta);
            return false;
        }
        g_avisos << QStringLiteral("raiz do motor %1: estava aberta a outros usuarios (modo %2), fechada para o dono")
                        .arg(aPasta)
                        .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    }
    const QString sistema = PastaFirebirdDoSistema();
    if (!LimparEntradas(aPasta, sistema, aMotivo)) return false;
    // Links that survived LimparEntradas already point at the system's files, so just the absent
    // ones are made, including those removed a moment ago.
    for (const char* nome : kLigacoes) {
        const QString link = aPasta + '/' + QLatin1String(nome);
        if (!QFileInfo(link).isSymLink()) QFile::link(sistema + '/' + QLatin1String(nome), link);
    }
    GravarSeMudou(aPasta + QStringLiteral("/firebird.conf"), kConf);
    GravarSeMudou(aPasta + QStringLiteral("/databases.conf"), QByteArray());
    return true;
}

QStringList AvisosDaRaizFirebird() { return g_avisos; }

QString PastaFirebirdDoSistema() {
    const QString candidatas[] = {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                                  QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"),
                                  QStringLiteral("/usr/lib/firebird/3.0"), QStringLiteral("/opt/firebird")};
    // The first candidate with a "plugins" entry wins. When none has one, the first path is
    // returned all the same, so callers get a path that may not exist.
    for (const QString& c : candidatas)
        if (QFileInfo::exists(c + QStringLiteral("/plugins"))) return c;
    return candidatas[0];
}

// Candidates, in order: the user's runtime folder, the program folder, and a
// new folder of unpredictable name under the temporary folder.
void PrepararRaizFirebird() {
    // The flag makes concurrent first callers wait until the root is chosen and FIREBIRD is set.
    std::call_once(g_uma, [] {
        QStringList candidatas;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // An unset, relative or missing runtime folder is passed over, and the program folder
        // becomes the first candidate.
        if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
            candidatas << QDir(runtime).filePath(QStringLiteral("quintavera-firebird"));
        candidatas << PastaDoPrograma::Arquivo(QStringLiteral("motor-firebird"));
        QString raiz;
        for (const QString& c : candidatas) {
            QString motivo;
            if (PrepararRaizPrivada(c, motivo)) {
                raiz = c;
                break;
            }
            g_avisos << QStringLiteral("raiz do motor recusada: ") + motivo;
        }
        if (raiz.isEmpty()) {
            // mkdtemp writes the real name over the XXXXXX, so it needs this writable buffer, and
            // `modelo` names the new folder afterwards. An empty `motivo` below means that mkdtemp
            // itself failed.
            QByteArray modelo = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quintavera-firebird-XXXXXX"));
            QString motivo;
            if (::mkdtemp(modelo.data()) && PrepararRaizPrivada(QFile::decodeName(modelo), motivo))
                raiz = QFile::decodeName(modelo);
            else
                g_avisos << QStringLiteral("raiz do motor recusada: ") +
                                (motivo.isEmpty() ? QStringLiteral("pasta temporaria nao criada") : motivo);
        }
        // Without any private root the engine runs from the system's own.
        if (!raiz.isEmpty()) qputenv("FIREBIRD", QFile::encodeName(raiz));
        g_raiz = raiz;
    });
}

QString RaizFirebird() { return g_raiz; }

Firebird::IMaster* MestreFirebird() {
    // Must stay ahead of the static below: the client library has to find FIREBIRD already set
    // when it is first used.
    PrepararRaizFirebird();
    static Firebird::IMaster* mestre = Firebird::fb_get_master_interface();
    return mestre;
}

Firebird::IUtil* UtilFirebird() { return MestreFirebird()->getUtilInterface(); }

Firebird::IProvider* ProvedorFirebird() { return MestreFirebird()->getDispatcher(); }

QString CaminhoDoClienteFirebird() {
    Dl_info info{};
    // dladdr finds the loaded module that holds this function's address; canonicalFilePath then
    // resolves links such as a versioned library name.
    if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    return {};
}
