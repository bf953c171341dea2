// Fiscal documents without the server: only the series this computer owns,
// the highest NFC-e number kept locally, local folders instead of network ones.
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "schema/localcopy/EstadoModoLocal.h"
#include "schema/localcopy/ModoLocal.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

using namespace ModoLocalInterno;

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
// Everything but model 55 gets the NFC-e name, so the model has to be checked first, as
// PodeEmitirSemServidor does.
QString NomeDoDocumento(const QString& modelo) {
    return modelo.trimmed() == QLatin1String("55") ? QStringLiteral("NF-e") : QStringLiteral("NFC-e");
}
}

// Gives the spellings of one series a single form, so they can be compared: "001" becomes "1",
// while "000" and an empty text both become "0". The loop stops at one character to keep that last
// zero.
QString SerieNormal(const QString& serie) {
    QString s = serie.trimmed();
    while (s.size() >= 2 && s.startsWith('0')) s.remove(0, 1);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// A path that starts with two slashes or backslashes is taken as a network path without touching
// the disk. Any other absolute path is judged by the type of the file system that holds it; an
// empty or relative one counts as local.
bool EstaNaRede(const QString& caminho) {
    const QString p = caminho.trimmed();
    if (p.isEmpty()) return false;
    if (p.startsWith(QLatin1String("\\\\")) || p.startsWith(QLatin1String("//"))) return true;
    if (!QDir::isAbsolutePath(p)) return false;
    // The nearest existing folder tells the file system the path is on.
    QFileInfo f(p);
    while (!f.exists() && f.absolutePath() != f.absoluteFilePath()) f = QFileInfo(f.absolutePath());
    // For a folder not created yet the loop above has climbed to the closest parent that exists,
    // or to the root, whose parent is itself. The type is compared as a whole word in lower case,
    // so a network type missing from the list counts as local.
    const QString tipo = QString::fromLatin1(QStorageInfo(f.absoluteFilePath()).fileSystemType()).toLower();
    static const QStringList rede = {QStringLiteral("nfs"),  QStringLiteral("nfs4"),       QStringLiteral("cifs"),
                                     QStringLiteral("smb3"), QStringLiteral("smbfs"),      QStringLiteral("fuse.sshfs"),
                                     QStringLiteral("afs"),  QStringLiteral("fuse.davfs"), QStringLiteral("davfs")};
    return rede.contains(tipo);
}

// An empty result allows the document; any text is the refusal to show. Without the server two
// computers could give out the same number, so the series must belong to this node and its counter
// must already be in the copy.
QString TModoLocal::PodeEmitirSemServidor(TConexao& conexao, int empresa, const QString& modelo, const QString& serie) {
    if (!Ativo()) return {};
    const QString m = modelo.trimmed();
    if (m != QLatin1String("65") && m != QLatin1String("55"))
        return QStringLiteral("Sem o servidor, o caixa emite só a NFC-e e a NF-e: o documento do modelo %1 fica para quando o "
                              "servidor voltar.")
            .arg(m);
    const QString documento = NomeDoDocumento(m), normal = SerieNormal(serie);
    QString dono;
    qint64 contadores = 0;
    try {
        // Owner and counter are read in the same read transaction, which is committed once both
        // values are in local variables.
        TTransacao tr(conexao, TOpcoesTransacao::Leitura());
        TConsulta q(conexao, QStringLiteral("select NO_ID from SYNC_SERIE_DONO where FKEMPRESA = :E and MODELO = :M and SERIE = :S"), &tr);
        q.Param(QStringLiteral("E")).ComoInteiro(empresa);
        q.Param(QStringLiteral("M")).ComoTexto(m);
        q.Param(QStringLiteral("S")).ComoTexto(normal);
        q.Abrir();
        if (!q.Vazia()) dono = q.Campo(0).ComoTexto().trimmed();
        TConsulta c(conexao, QStringLiteral("select count(*) from CONTADOR_FISCAL where FKEMPRESA = :E and MODELO = :M and SERIE = :S"), &tr);
        c.Param(QStringLiteral("E")).ComoInteiro(empresa);
        c.Param(QStringLiteral("M")).ComoTexto(m);
        c.Param(QStringLiteral("S")).ComoTexto(serie);
        c.Abrir();
        contadores = c.Campo(0).ComoInt64();
        tr.Commit();
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("conferir o dono da serie sem o servidor"), ClasseEMensagem(e));
        // A check that failed is a refusal, not a pass: without an answer about the owner the
        // number could collide with another computer's.
        return QStringLiteral("Sem o servidor, não deu para conferir a série da ") + documento +
               QStringLiteral(" deste caixa. Finalize a venda como pedido, ou espere o servidor voltar ") +
               QStringLiteral("para emitir a nota.") + QStringLiteral("\r\n\r\n") + MensagemDaExcecao(e);
    }
    // The default IdDoNo gives an empty text. An unknown node is refused below just like a series
    // without an owner, so two blanks never count as a match.
    const QString este = Ambiente().IdDoNo ? Ambiente().IdDoNo().trimmed() : QString();
    if (dono.isEmpty() || este.isEmpty() || dono.compare(este, Qt::CaseInsensitive) != 0)
        return QStringLiteral("Sem o servidor, só o caixa dono da série numera a %1, e a série %2 %3. Finalize a venda como "
                              "pedido, ou espere o servidor voltar para emitir a nota.")
            .arg(documento, normal,
                 dono.isEmpty() ? QStringLiteral("não tem dono (o Sincronizador a dá ao caixa que é o único a usá-la)")
                                : QStringLiteral("é de outro computador"));
    if (contadores == 0)
        return QStringLiteral("Sem o servidor, a série %1 da %2 ainda não tem a numeração na cópia deste caixa. Finalize a "
                              "venda como pedido, ou espere o servidor voltar para emitir a nota.")
            .arg(normal, documento);
    return {};
}

// Keeps the highest number per model, company and series under a key such as 65|1|3. With 120
// stored, 118 changes nothing and 121 replaces it. Errors are only logged, and the caller is not
// told.
void TModoLocal::GuardarNumeroNFCe(const QString& modelo, int numero, int empresa, const QString& serie) {
    try {
        // The test is on the computer's role and not on Ativo, so numbers are also kept while the
        // program works on the server.
        if (modelo.trimmed() != QLatin1String("65") || numero <= 0 || !EhCaixaSemServidor()) return;
        const QString arquivo = PastaDaCopia() + QStringLiteral("numeracao.ini");
        const QString chave = QStringLiteral("%1|%2|%3").arg(QStringLiteral("65")).arg(empresa).arg(serie.trimmed());
        TChaves chaves = LerSecao(arquivo, QStringLiteral("Numeracao"));
        for (auto& [k, v] : chaves) {
            if (k != chave) continue;
            // A stored value that is not a number reads as 0 and is overwritten, since numero is
            // at least 1 here.
            if (v.toLongLong() >= numero) return;
            v = QString::number(numero);
            GravarSecao(arquivo, QStringLiteral("Numeracao"), chaves);
            return;
        }
        chaves.append({chave, QString::number(numero)});
        GravarSecao(arquivo, QStringLiteral("Numeracao"), chaves);
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("numero da NFC-e nao guardado para o caixa sem servidor"), ClasseEMensagem(e));
    }
}

// An empty result covers a terminal without a row, a blank field, a series of zeros and a failed
// read; just the last one is logged.
QString TModoLocal::SerieNFeSemServidor(TConexao& conexao, const QString& computador) {
    try {
        TTransacao tr(conexao, TOpcoesTransacao::Leitura());
        TConsulta q(conexao, QStringLiteral("select trim(SERIE_NFE_SEM_SERVIDOR) from VENDAS_TERMINAIS where NOME = :N"), &tr);
        q.Param(QStringLiteral("N")).ComoTexto(computador);
        q.Abrir();
        const QString valor = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
        tr.Commit();
        if (valor.isEmpty()) return {};
        const QString normal = SerieNormal(valor);
        return normal == QLatin1String("0") ? QString() : normal;
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("serie da NF-e sem o servidor nao lida"), ClasseEMensagem(e));
        return {};
    }
}

// Swaps a network folder for one under the program's own folder while on the copy. The whole path
// is replaced by subpasta, not just its root. If the local folder cannot be created the path given
// comes back unchanged, so the caller always has a path to try.
QString TModoLocal::PastaDeXmlSemServidor(const QString& caminho, const QString& subpasta) {
    try {
        if (!Ativo() || !EstaNaRede(caminho)) return caminho;
        const QString nova = PastaDoPrograma::Arquivo(subpasta);
        if (!QDir().mkpath(nova)) throw Excecao(QStringLiteral("nao criou ") + nova);
        // The flag lives in the process state, so the swap is logged at its first use and not for
        // every document.
        if (!Estado().PastaXmlAnunciada) {
            Estado().PastaXmlAnunciada = true;
            LogAviso(kFiscal, QStringLiteral("pasta de XML na rede sem o servidor"),
                     QStringLiteral("%1 vira %2 (o XML tambem fica na nota, que sobe com ela)").arg(caminho, nova));
        }
        return nova;
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("pasta local sem o servidor"), ClasseEMensagem(e));
        return caminho;
    }
}

QString TModoLocal::PastaPdfLocal(const QString& caminho) {
    const QString r = PastaDeXmlSemServidor(caminho, QStringLiteral("NFE/PDF"));
    // An unchanged path goes back exactly as it came, with or without a final slash. Only the
    // local replacement gets one added.
    if (r == caminho || r.endsWith('/')) return r;
    return r + '/';
}
