#include "schema/migrations/CriacaoInicial.h"

#include "core/data/ComandosDaAbertura.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"

#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <QStorageInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QString Area = QStringLiteral("Banco");
const QString MarcaEstrutura = QStringLiteral("CRIACAO INICIAL: ESTRUTURA");
const QString MarcaDados = QStringLiteral("CRIACAO INICIAL: DADOS INICIAIS");

void Marcar(TConexao& c, TTransacao& tr, const QString& marca) {
    TConsulta q(c, QStringLiteral("UPDATE OR INSERT INTO SCHEMA_MIGRACAO_LOCK (ID, DONO, DESDE) "
                                  "VALUES (0, :DONO, CURRENT_TIMESTAMP) MATCHING (ID)"),
                &tr);
    q.Param(QStringLiteral("DONO")).ComoTexto(marca);
    q.Executar();
}

// One step of the base in one transaction: the statements of every file
// that `deDados` selects, then the mark; all of it or nothing. They go in
// blocks first; a step whose blocks fail runs again statement by statement,
// which names the file of the failing one.
void AplicarEtapa(TConexao& c, const QList<TArquivoEsquema>& arquivos, bool deDados, const QString& marca) {
    QList<QPair<QString, QStringList>> porArquivo;
    for (const TArquivoEsquema& a : arquivos) {
        QStringList daqui;
        for (const QString& comando : DividirScript(QString::fromUtf8(a.Texto)))
            if (EhDeDados(comando) == deDados) daqui.append(comando);
        porArquivo.append({a.Nome, daqui});
    }
    for (const bool emBlocos : {true, false}) {
        TTransacao tr(c);
        tr.Iniciar();
        QString arquivo;
        try {
            if (emBlocos) {
                QStringList todos;
                for (const auto& [nome, comandos] : porArquivo) todos += comandos;
                ExecutarEmBlocos(c, todos, tr);
            } else {
                for (const auto& [nome, comandos] : porArquivo) {
                    arquivo = nome;
                    for (const QString& comando : comandos) c.ExecutarDireto(comando, tr);
                }
            }
            arquivo = arquivos.isEmpty() ? QString() : arquivos.last().Nome;
            if (!marca.isEmpty()) Marcar(c, tr, marca);
            tr.Commit();
            return;
        } catch (const std::exception& e) {
            DesfazerEmSilencio(tr);
            if (emBlocos) continue;
            const QString texto = QStringLiteral("Falha criando o esquema base em %1: %2").arg(arquivo, MensagemDaExcecao(e));
            LogErro(Area, QStringLiteral("esquema base falhou"), texto);
            if (const auto* b = dynamic_cast<const EBancoDeDados*>(&e)) {
                // The engine's own error goes on: the caller tells a disk that
                // failed from a statement that did.
                EBancoDeDados erro(texto, b->Codigos(), b->SqlState());
                throw erro;
            }
            throw Excecao(texto);
        }
    }
}

bool Embutido(const TParametrosConexao& p) { return p.Valor(QStringLiteral("Server")).trimmed().isEmpty(); }
}

// Rows change data; everything else changes structure. One pattern,
// compiled once: the creation asks this of every statement of the base and
// of the book.
bool EhDeDados(const QString& comando) {
    static const QRegularExpression re(
        QStringLiteral("^(?:\\s*(?:--[^\\n]*\\n|/\\*.*?\\*/))*\\s*(?:INSERT|UPDATE|DELETE|MERGE)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(comando).hasMatch();
}

namespace {
// Limits that keep a block well inside what the engine compiles at once.
constexpr int ComandosPorBloco = 64;
constexpr qsizetype CaracteresPorBloco = 32 * 1024;
}

void ExecutarEmBlocos(TConexao& c, const QStringList& comandos, TTransacao& tr) {
    QStringList bloco;
    qsizetype tamanho = 0;
    auto enviar = [&] {
        if (bloco.size() == 1) {
            c.ExecutarDireto(bloco.first(), tr);
        } else if (!bloco.isEmpty()) {
            // The terminator on a line of its own: a statement may end in a
            // comment.
            c.ExecutarDireto(QStringLiteral("EXECUTE BLOCK AS\nBEGIN\n") + bloco.join(QStringLiteral("\n;\n")) +
                                 QStringLiteral("\n;\nEND"),
                             tr);
        }
        bloco.clear();
        tamanho = 0;
    };
    for (const QString& comando : comandos) {
        // Structure runs on its own: the engine makes it visible to what
        // follows only at the end of its own statement.
        if (!EhDeDados(comando)) {
            enviar();
            c.ExecutarDireto(comando, tr);
            continue;
        }
        if (bloco.size() == ComandosPorBloco || tamanho + comando.size() > CaracteresPorBloco) enviar();
        bloco.append(comando);
        tamanho += comando.size();
    }
    enviar();
}

bool TemTabela(TConexao& c, const QString& nome) {
    TConsulta q(c, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"));
    q.Param(QStringLiteral("N")).ComoTexto(nome);
    q.Abrir();
    return q.Campo(0).ComoInt64() > 0;
}

namespace {
// Every start asks at which stage the database's creation is.
const TComandoDaAbertura kMarcaDaCriacao{TMomentoDaAbertura::AntesDoLogin, "SELECT DONO FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 0"};
}

TEtapaCriacao EtapaDaCriacao(TConexao& c) {
    if (TemTabela(c, QStringLiteral("SCHEMA_MIGRACAO_LOCK"))) {
        TConsulta q(c, kMarcaDaCriacao.Texto());
        q.Abrir();
        if (!q.Eof()) {
            const QString marca = q.Campo(0).ComoTexto().trimmed();
            return marca == MarcaDados ? TEtapaCriacao::DadosIniciais : TEtapaCriacao::Estrutura;
        }
    }
    // Asked at every start, several times: one table of the program is enough
    // to tell a finished database from a new one, no need to count them all.
    TConsulta q(c, QStringLiteral("SELECT FIRST 1 1 FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                  "AND RDB$RELATION_NAME NOT IN ('SCHEMA_MIGRACAO', 'SCHEMA_MIGRACAO_LOCK')"));
    q.Abrir();
    return q.Vazia() ? TEtapaCriacao::Nova : TEtapaCriacao::Concluida;
}

void AplicarEsquemaBase(TConexao& c, const QList<TArquivoEsquema>& arquivos, TEtapaCriacao desde, bool marcar) {
    if (desde == TEtapaCriacao::Nova)
        AplicarEtapa(c, arquivos, false, marcar ? MarcaEstrutura : QString());
    if (desde == TEtapaCriacao::Nova || desde == TEtapaCriacao::Estrutura)
        AplicarEtapa(c, arquivos, true, marcar ? MarcaDados : QString());
}

std::function<qint64(const QString&)>& LeitorDeEspacoLivre() {
    static std::function<qint64(const QString&)> leitor = [](const QString& pasta) {
        QStorageInfo info(pasta);
        return info.isValid() ? info.bytesAvailable() : qint64(-1);
    };
    return leitor;
}

void ConferirEspacoLivre(const TParametrosConexao& params) {
    if (!Embutido(params)) return;
    const QString pasta = QFileInfo(params.Valor(QStringLiteral("Database")).trimmed()).absolutePath();
    const qint64 livre = LeitorDeEspacoLivre()(pasta);
    if (livre < 0) return;  // unknown: the engine's own error will tell
    const qint64 livreMb = livre / (1024 * 1024);
    if (livreMb >= EspacoParaCriarMb) return;
    const QString texto =
        QStringLiteral("Não há espaço livre suficiente para criar o banco de dados na pasta %1: são necessários "
                       "%2 MB e há %3 MB livres. Libere espaço no disco e abra o programa de novo.")
            .arg(pasta)
            .arg(EspacoParaCriarMb)
            .arg(livreMb);
    LogErro(Area, QStringLiteral("sem espaco para criar o banco"), QStringLiteral("%1: %2 MB livres").arg(pasta).arg(livreMb));
    throw Excecao(texto);
}

namespace {
// The server never flushes a file whose forced writes are off (on this
// system it leaves that to the kernel), so the creation turns them off only
// when it can flush the file itself: the server runs on this computer and
// the path names a file this process can read.
bool ArquivoAoAlcance(const TParametrosConexao& p) {
    if (Embutido(p)) return true;
    const QString servidor = p.Valor(QStringLiteral("Server")).trimmed().toLower();
    if (servidor != QLatin1String("127.0.0.1") && servidor != QLatin1String("localhost") && servidor != QLatin1String("::1"))
        return false;
    const QFileInfo arquivo(p.Valor(QStringLiteral("Database")).trimmed());
    return arquivo.isAbsolute() && arquivo.isFile() && arquivo.isReadable();
}

// No attachment of another process has the file open. The engine shows every
// attachment only to the file's owner, who is also the only one allowed to
// change forced writes: anyone else fails that change and keeps them on.
bool SemOutrosProcessos(TConexao& principal) {
    TConsulta q(principal, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                          "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                          "AND MON$SERVER_PID <> :PID AND COALESCE(MON$REMOTE_PID, 0) <> :PID"));
    q.Param(QStringLiteral("PID")).ComoInteiro(::getpid());
    q.Abrir();
    return q.Campo(0).ComoInt64() == 0;
}

// Everything written while forced writes were off reaches the disk.
void GravarNoDisco(const TParametrosConexao& params) {
    const QByteArray arquivo = params.Valor(QStringLiteral("Database")).trimmed().toLocal8Bit();
    const int fd = ::open(arquivo.constData(), O_RDONLY | O_CLOEXEC);
    const int r = fd >= 0 ? ::fsync(fd) : -1;
    const int erro = errno;
    if (fd >= 0) ::close(fd);
    if (r != 0)
        throw Excecao(QStringLiteral("Falha gravando o banco de dados novo no disco (%1). Verifique o disco e abra o programa de novo.")
                          .arg(QString::fromLocal8Bit(strerror(erro))));
}
}

std::unique_ptr<TConexao> ConexaoDeCriacao(TConexao& principal, const TParametrosConexao& params) {
    auto c = std::make_unique<TConexao>();
    c->Params = params;
    bool sozinho = false;
    if (ArquivoAoAlcance(params)) {
        try {
            sozinho = SemOutrosProcessos(principal);
        } catch (const std::exception& e) {
            LogAviso(Area, QStringLiteral("escrita forcada mantida na criacao"), MensagemDaExcecao(e));
        }
    }
    if (sozinho) {
        c->Params.Definir(QStringLiteral("ForcedWrites"), QStringLiteral("0"));
        try {
            c->Conectar();
            return c;
        } catch (const std::exception& e) {
            LogAviso(Area, QStringLiteral("escrita forcada mantida na criacao"), MensagemDaExcecao(e));
        }
        c = std::make_unique<TConexao>();
        c->Params = params;
    }
    c->Conectar();
    return c;
}

bool EscritaForcadaDesligada(TConexao& c) { return !c.EscritaForcadaLigada(); }

void ConcluirCriacao(TConexao& c, const TParametrosConexao& params) {
    // The embedded engine of each process keeps its own idea of the setting,
    // so there it is always set; a server has one, and changing it asks the
    // file's owner, so it is set only when this creation turned it off.
    if (Embutido(params) || EscritaForcadaDesligada(c)) {
        TConexao::DefinirEscritaForcada(params, true);
        // What was written without forced writes reaches the disk before
        // the creation counts as finished.
        GravarNoDisco(params);
    }
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, QStringLiteral("DELETE FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 0"), &tr);
        q.Executar();
    });
    LogPasso(Area, QStringLiteral("criacao do banco concluida"), QStringLiteral("escrita forcada ligada"));
}
