/*
 * Writes the connection settings, password included, to standard output for a parent process that
 * proves to be the Falador executable beside this program. EntregarConexao checks the parent
 * through /proc, reads the configuration in the folder, and sends a "vigente" section plus a
 * "pendente" one when a staged file reads. The exit code tells the parent how it ended, and the
 * log records each outcome except a missing Conexao.dat.
 */
#include "core/connection/EntregaConexao.h"

#include "core/connection/ConfigConexao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/ParametrosConexao.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <unistd.h>

namespace {
const QString kConexao = QStringLiteral("Conexao");

// The parent's pid from /proc/self/stat (the command name may hold spaces
// and parentheses, so fields are counted after the last ')').
pid_t PidDoPai() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return getppid();
    const QByteArray s = f.readAll();
    const int fim = s.lastIndexOf(')');
    // Skipping ") " leaves the state first and the parent's pid second: "12 (a b) S 77 12" gives
    // "S", "77", "12", so campos[1] is 77.
    const QList<QByteArray> campos = s.mid(fim + 2).split(' ');
    return campos.size() > 1 ? static_cast<pid_t>(campos[1].toInt()) : getppid();
}

// Resolves links and ".." so that two spellings of one file compare equal. canonicalFilePath is
// empty for a file that does not exist, hence the absolute path instead.
QString Expandido(const QString& caminho) {
    const QString canonico = QFileInfo(caminho).canonicalFilePath();
    return canonico.isEmpty() ? QFileInfo(caminho).absoluteFilePath() : canonico;
}
}

bool ModoEntregaConexao(const QStringList& argumentos) {
    for (int i = 1; i < argumentos.size(); ++i) {
        QString a = argumentos[i].trimmed();
        // One leading sign is dropped, so "/Conexao-Falador" and the bare word match, while
        // "--conexao-falador" keeps a dash and does not.
        if (a.startsWith('-') || a.startsWith('/')) a = a.mid(1);
        if (a.compare(QStringLiteral("conexao-falador"), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString ExeDoProcessoPai() {
    const QString link = QStringLiteral("/proc/%1/exe").arg(PidDoPai());
    return QFileInfo(link).symLinkTarget();
}

void EscreverNaSaidaPadrao(const QString& texto) {
    QByteArray bytes = texto.toUtf8();
    qsizetype feitos = 0;
    while (feitos < bytes.size()) {
        // A pipe may take only part of the bytes, so writing resumes at feitos until all are out
        // or a write fails.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + feitos, static_cast<size_t>(bytes.size() - feitos));
        if (n <= 0) break;
        feitos += n;
    }
    // Clears this function's UTF-8 copy only; the caller's text is separate, which is why
    // EntregarConexao overwrites its own afterwards.
    std::memset(bytes.data(), 0, static_cast<size_t>(bytes.size()));
}

void AcrescentarSecaoConexao(QStringList& linhas, const QString& secao, const TConfigConexao& config) {
    TParametrosConexao p;
    config.AplicarEm(p);
    linhas << '[' + secao + ']' << QStringLiteral("Id=") + config.Id;
    for (const auto& item : p.Itens()) linhas << item.first + '=' + item.second;
}

int EntregarConexao() {
    try {
        const QString pasta = PastaDoPrograma::Caminho();
        // Joined without a separator, so the folder path has to end in one.
        const QString esperado = Expandido(pasta + QStringLiteral("Falador/Falador"));
        const QString pai = ExeDoProcessoPai();
        // Linux paths are case-sensitive: only that very file is the sibling.
        if (pai.isEmpty() || Expandido(pai) != esperado) {
            LogAviso(kConexao, QStringLiteral("conexao para o Falador recusada"),
                     QStringLiteral("pedida por \"") + pai + QStringLiteral("\", e so o ") + esperado + QStringLiteral(" recebe"));
            return 3;
        }
        // Needed before LerConfigConexao, which would otherwise fall back to Banco.ini and hand
        // over settings that did not come from Conexao.dat.
        if (!QFileInfo::exists(pasta + QStringLiteral("Conexao.dat"))) return 2;
        const TConfigConexao vigente = LerConfigConexao(pasta);
        if (vigente.Leitura != TLeituraArquivo::laOk) {
            const QString explicacao = TextoDaLeitura(vigente);
            // The parent receives the explanation in place of the sections, and code 4 tells the
            // two apart.
            EscreverNaSaidaPadrao(explicacao + QStringLiteral("\r\n"));
            LogAviso(kConexao, QStringLiteral("conexao para o Falador"), QStringLiteral("o Conexao.dat nao abre: ") + explicacao);
            return 4;
        }
        QStringList linhas;
        AcrescentarSecaoConexao(linhas, QStringLiteral("vigente"), vigente);
        TConfigConexao pendente;
        if (LerConexaoNova(pasta, pendente)) AcrescentarSecaoConexao(linhas, QStringLiteral("pendente"), pendente);
        QString texto = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        EscreverNaSaidaPadrao(texto);
        texto.fill(QChar(0));
        LogInfo(kConexao, QStringLiteral("conexao entregue ao Falador"), vigente.Id);
        return 0;
    } catch (const std::exception& e) {
        LogErro(kConexao, QStringLiteral("conexao para o Falador"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
        return 4;
    }
}
