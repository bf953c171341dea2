/*
 * Brings the program folder's connection files in line with the one publication held in
 * CONEXAO_LOJA. ConferirConexaoPublicada reads the Ids of Conexao.dat and Conexao.novo, compares
 * them with the published Id and, by its situation, lets AplicarVigente replace Conexao.dat or
 * AplicarPreparada stage Conexao.novo. Both download through BaixarConexaoPublicada, which checks
 * the bytes before they reach the disk. The TDistribuicaoConexao passed along gathers the
 * resulting state and the log text, and a repeated call with nothing new changes no file.
 */
#include "core/connection/DistribuicaoConexao.h"

#include "core/connection/GravacaoSegura.h"
#include "platform/crypto/Cifra.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Empty stands for both a missing file and one that does not read. A damaged Conexao.dat therefore
// differs from the published Id and gets replaced. Only the Id is needed, so the password is wiped
// at once.
QString IdQueAbre(const QString& caminho) {
    if (!QFileInfo::exists(caminho)) return {};
    TConfigConexao c = LerArquivoDeConfig(caminho);
    ZerarMemoria(c.Senha);
    return c.Leitura == TLeituraArquivo::laOk ? c.Id : QString();
}

struct TPastaDaLoja {
    QString dat;
    QString novo;
    explicit TPastaDaLoja(const QString& pasta)
        : dat(QDir(pasta).filePath(QStringLiteral("Conexao.dat"))),
          novo(QDir(pasta).filePath(QStringLiteral("Conexao.novo"))) {}
    bool TemNovo() const { return QFileInfo::exists(novo); }
    void ApagarNovo() const { QFile::remove(novo); }
};

// Publication in force: the folder ends up with it as Conexao.dat.
void AplicarVigente(TConexao& conexao, const QString& pasta, const QString& publicada, TDistribuicaoConexao& r) {
    const TPastaDaLoja arquivos(pasta);
    if (r.Vigente == publicada) {
        // Asks the disk and not r.Pendente, which is also empty when a Conexao.novo exists but
        // does not read; that leftover has to go too.
        if (arquivos.TemNovo()) {
            arquivos.ApagarNovo();
            r.Pendente.clear();
            r.Evento = QStringLiteral("conexao preparada antiga apagada da pasta");
        }
        return;
    }
    // The file was staged during the prepared phase, so moving it is enough. A computer that
    // missed that phase, say with Vigente "A", Pendente empty and "B" published, downloads it in
    // the other branch.
    if (r.Pendente == publicada) {
        QString erro;
        if (!PromoverConexaoNova(pasta, &erro)) {
            r.Evento = QStringLiteral("a conexao nova vale, e o Conexao.novo nao virou o Conexao.dat: ") + erro;
            return;
        }
    } else {
        QByteArray bytes;
        if (!BaixarConexaoPublicada(conexao, publicada, bytes, r.Evento)) return;
        // Conexao.dat is written before the staged file is removed: a failed write raises and
        // leaves Conexao.novo in place.
        GravarArquivoSeguro(arquivos.dat, bytes);
        if (arquivos.TemNovo()) arquivos.ApagarNovo();
    }
    r.Promoveu = true;
    // Read back from the folder, so this has to follow the replacement; earlier it would return
    // the old settings.
    r.NovaVigente = LerConfigConexao(pasta);
    r.Vigente = publicada;
    r.Pendente.clear();
    r.Evento = QStringLiteral("a conexao nova da loja passou a valer neste computador (") + publicada + ')';
}

// Publication prepared: staged as Conexao.novo until it is in force.
void AplicarPreparada(TConexao& conexao, const QString& pasta, const QString& publicada, TDistribuicaoConexao& r) {
    // Already staged or already in force: without this test every check would download and write
    // the same file again.
    if (r.Vigente == publicada || r.Pendente == publicada) return;
    QByteArray bytes;
    if (!BaixarConexaoPublicada(conexao, publicada, bytes, r.Evento)) return;
    GravarArquivoSeguro(TPastaDaLoja(pasta).novo, bytes);
    r.Pendente = publicada;
    r.Evento = QStringLiteral("conexao nova preparada recebida (") + publicada +
               QStringLiteral("): vale quando a senha for trocada no servidor");
}
}

bool ExisteConexaoLoja(TConexao& conexao) {
    TConsulta q(conexao, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'CONEXAO_LOJA'"));
    q.Abrir();
    // A count returns one row even when nothing matches, so no test for an empty result is needed.
    return q.Campo(0).ComoInt64() > 0;
}

bool BaixarConexaoPublicada(TConexao& conexao, const QString& id, QByteArray& bytes, QString& erro) {
    bytes.clear();
    erro.clear();
    // The Id is asked for again because the row may have been republished since the caller read
    // it; no row then means it changed, and the next check can pick up the new one.
    TConsulta q(conexao, QStringLiteral("select ARQUIVO from CONEXAO_LOJA where ID = 1 and IMPRESSAO = :I"));
    q.Param(QStringLiteral("I")).ComoTexto(id);
    q.Abrir();
    if (q.Vazia()) {
        erro = QStringLiteral("a conexao publicada mudou no meio da conferencia");
        return false;
    }
    const QByteArray arquivo = q.Campo(0).ComoBytes();
    TConteudoConexao conteudo;
    QString impressaoArquivo;
    const TLeituraArquivo leitura = LerConteudoConexao(ChaveDaConexaoDoPrograma(), arquivo, conteudo, impressaoArquivo);
    // Copied before Apagar clears the deciphered content, as the comparison further down still
    // needs it.
    const QString idDoArquivo = conteudo.Id;
    conteudo.Apagar();
    if (leitura != TLeituraArquivo::laOk) {
        erro = QStringLiteral("a conexao publicada nao abre com a chave deste programa (leitura %1, chave do arquivo %2, "
                              "deste programa %3)")
                   .arg(QString::number(int(leitura)), impressaoArquivo, ImpressaoDaChaveDoPrograma());
        return false;
    }
    if (idDoArquivo != id) {
        erro = QStringLiteral("o arquivo publicado nao e o que a linha diz (") + idDoArquivo + ')';
        return false;
    }
    // Filled only after both checks pass, so on false the caller holds an empty array and a
    // reason.
    bytes = arquivo;
    return true;
}

TDistribuicaoConexao ConferirConexaoPublicada(TConexao& conexao, const QString& pasta) {
    TDistribuicaoConexao r;
    const TPastaDaLoja arquivos(pasta);
    // The folder's state is filled in before the table is read, so the early returns below still
    // report it.
    r.Vigente = IdQueAbre(arquivos.dat);
    r.Pendente = IdQueAbre(arquivos.novo);

    TConsulta q(conexao, QStringLiteral("select IMPRESSAO, SITUACAO from CONEXAO_LOJA where ID = 1"));
    q.Abrir();
    if (q.Vazia()) return r;
    const QString publicada = q.Campo(0).ComoTexto().trimmed();
    const QString situacao = q.Campo(1).ComoTexto().trimmed().toUpper();
    if (publicada.isEmpty()) return r;

    // Tested only once something is known to be published, so a program without the key logs this
    // only when it matters. Without the key the file could not be checked.
    if (!TemChaveDaConexao()) {
        r.Evento = QStringLiteral("a loja publicou a conexao nova, e este programa foi compilado sem a chave: ele nao a "
                                  "recebe");
        return r;
    }
    // A situation other than V or P leaves the folder as it is, with no event.
    if (situacao == u"V") AplicarVigente(conexao, pasta, publicada, r);
    else if (situacao == u"P") AplicarPreparada(conexao, pasta, publicada, r);
    return r;
}
