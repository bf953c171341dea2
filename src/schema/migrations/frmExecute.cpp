/*
 * Brings a database's structure up to date by comparing the migration book with the
 * SCHEMA_MIGRACAO journal and running what is missing or changed. The constructor does the whole
 * pass: it loads the book, reads the journal, lists what is pending, takes a lock row shared by
 * the terminals, reads the journal again and applies the migrations, recording each outcome.
 * Statements run on one worker thread while the calling thread keeps events flowing, and the
 * worker's messages return through a queue guarded by m_travaFila. A database still being created
 * is filled over a connection of its own, where several statements may share one transaction.
 */
#include "schema/migrations/frmExecute.h"

#include "core/connection/ConfigConexao.h"

#include <QStringDecoder>

#include "core/data/ComandosDaAbertura.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "schema/migrations/CriacaoInicial.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/ManutencaoBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The shared default observer: a pass whose environment brings none uses this one, so m_obs always
// points at something and only its single callbacks need testing.
TObservadorMigracao TfrmExecute::Ganchos;

namespace {
// The key on ID keeps one row per migration, which later attempts overwrite. GravarMigracao cuts
// its texts to these column widths, so the two must change together.
const QString DefinicaoJournal = QStringLiteral(
    "CREATE TABLE SCHEMA_MIGRACAO (ID VARCHAR(60) NOT NULL, ORDEM INTEGER, DESCRICAO VARCHAR(200), "
    "TIPO CHAR(1), CHECKSUM VARCHAR(32), SITUACAO CHAR(1), APLICADA_EM TIMESTAMP, DURACAO_MS INTEGER, "
    "TENTATIVAS INTEGER, ERRO VARCHAR(1000), VERSAO_EXE VARCHAR(30), "
    "CONSTRAINT PK_SCHEMA_MIGRACAO PRIMARY KEY (ID))");
// DONO and DESDE only inform. What locks is an uncommitted update of the row with ID 1, made by
// TentarTrava.
const QString DefinicaoTrava = QStringLiteral(
    "CREATE TABLE SCHEMA_MIGRACAO_LOCK (ID INTEGER NOT NULL, DONO VARCHAR(120), DESDE TIMESTAMP, "
    "CONSTRAINT PK_SCHEMA_MIGRACAO_LOCK PRIMARY KEY (ID))");

// Creates a table when RDB$RELATIONS does not have it. Both the name and the
// definition are constants of this file.
QString CriarSeFaltar(const QString& tabela, const QString& definicao) {
    // The block runs the definition from inside a quoted literal, because a block cannot contain a
    // CREATE TABLE directly; each quote in it therefore has to be doubled.
    QString citada = definicao;
    citada.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral(
               "EXECUTE BLOCK AS BEGIN "
               "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = '%1')) THEN "
               "EXECUTE STATEMENT '%2'; END")
        .arg(tabela, citada);
}

// The lock table with the row the passes take. Every start finds them there;
// the statements that would create them run directly, and each of those drops
// what the connection keeps prepared, so they run only when one is missing.
bool TravaComLinha(TConexao& c) {
    // The table is tested first, since the query below could not be prepared without it.
    if (!TemTabela(c, QStringLiteral("SCHEMA_MIGRACAO_LOCK"))) return false;
    TConsulta q(c, QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1"));
    q.Abrir();
    return q.Campo(0).ComoInt64() > 0;
}

// Does nothing when no transaction is open, so it can follow work that may or may not have started
// one.
void CommitPrincipal(TConexao& c) {
    if (c.Transacao().Ativa()) c.Transacao().Commit();
}

// A book's lines, or why it could not be read (nothing found: neither).
struct TLeituraLivro {
    bool achado = false;
    QString falha;
    QStringList linhas;
};

TLeituraLivro LerLivro(const std::optional<QByteArray>& livro) {
    TLeituraLivro r;
    if (!livro) return r;
    r.achado = true;
    try {
        // A book that is not UTF-8 text cannot be read as statements.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoded text is used only to raise the error flag; the lines are cut from the raw
        // bytes below. On a failure no line is kept, so a half-read book is not applied.
        const QString texto = utf8.decode(*livro);
        if (utf8.hasError()) throw Excecao(QStringLiteral("o texto nao e UTF-8"));
        r.linhas = LinhasDoLivro(*livro);
    } catch (const std::exception& e) {
        r.linhas.clear();
        r.falha = MensagemDaExcecao(e);
    }
    return r;
}

// The book compiled into the program cannot change while it runs, and every
// pass over it (the count before the login, the start-up's own pass, the state
// report) would otherwise decompress, split and sum all of it again: that was
// half of the program's work up to the login window. Read and split once.
const TLeituraLivro& LivroEmbutidoLido() {
    static const TLeituraLivro lido = LerLivro(LivroEmbutido());
    return lido;
}

struct TLivroSeparado {
    QList<TMigracao> migracoes;
    QStringList avisos;
};

// If the split throws, the static stays uninitialised and the next call tries again; once it
// succeeds, the reference holds for the rest of the program.
const TLivroSeparado& LivroEmbutidoSeparado() {
    static const TLivroSeparado separado = [] {
        TLivroSeparado s;
        s.migracoes = SepararMigracoes(LivroEmbutidoLido().linhas, &s.avisos);
        return s;
    }();
    return separado;
}

// The file's modification time to the minute serves as the program's version in the journal and in
// the lock row. A file that is not found gives the current time instead.
QString MarcaDoExecutavel(const QString& arquivo) {
    const QFileInfo fi(arquivo);
    const QDateTime quando = fi.exists() ? fi.lastModified() : Relogio::Agora();
    return quando.toString(QStringLiteral("yyyyMMdd_HHmm"));
}

QString Texto(const std::exception& e) { return MensagemDaExcecao(e); }

// Two terminals starting together on a database without the journal both try
// to create it; the one that loses finds it made on a second try.
void ExecutarComSegundaTentativa(TConexao& c, const QString& sql) {
    // The first error is dropped and only the second reaches the caller. Repeating is possible
    // because the statements passed here test for existence before they create or insert.
    try {
        c.ExecutarDireto(sql);
    } catch (const std::exception&) {
        c.ExecutarDireto(sql);
    }
}
}

// The one worker thread of a pass: statements run on it one at a time.
struct TfrmExecute::TTrabalhador {
    // Guards the task, its error and both flags, which the worker and the calling thread share.
    std::mutex mx;
    // One condition serves both directions, a new task for the worker and a finished one for the
    // caller, hence notify_all.
    std::condition_variable cv;
    std::function<void()> tarefa;
    std::exception_ptr erro;
    bool pronto = true;
    bool fim = false;
    std::thread fio;

    TTrabalhador() {
        fio = std::thread([this] {
            std::unique_lock<std::mutex> g(mx);
            for (;;) {
                // A task already handed over when the end is requested still runs; the thread
                // leaves on the next turn, when no task is left.
                cv.wait(g, [&] { return fim || tarefa; });
                if (!tarefa) return;
                std::function<void()> t = std::move(tarefa);
                // A moved-from function has no guaranteed state. Clearing it makes the wait above
                // hold until a new task arrives.
                tarefa = nullptr;
                // The mutex is free while the task runs; otherwise the caller's 50 ms waits could
                // not take it back and its events would stop.
                g.unlock();
                std::exception_ptr e;
                try {
                    t();
                } catch (...) {
                    // An exception that left the thread function would end the program, so it is
                    // stored for NoTrabalhador to throw again in the calling thread.
                    e = std::current_exception();
                }
                g.lock();
                erro = e;
                pronto = true;
                cv.notify_all();
            }
        });
    }
    ~TTrabalhador() {
        {
            // The flag is set under the mutex so that the worker cannot miss it between testing
            // and sleeping. The join then waits for any running task.
            std::lock_guard<std::mutex> g(mx);
            fim = true;
        }
        cv.notify_all();
        fio.join();
    }
};

TAmbienteMigracao::TAmbienteMigracao(TConexao& conexao)
    : Conexao(&conexao), Computador(QSysInfo::machineHostName()) {
    // The lock's own connection follows the configuration in force, so a
    // password or address changed during the run reaches it too.
    ParametrosAtuais = [c = &conexao] {
        // A copy is brought up to date, leaving the connection's own parameters alone. The
        // function keeps a pointer to the connection given here, so that connection must outlive
        // it, and it goes on using it when m_amb.Conexao points at the creation connection.
        TParametrosConexao p = c->Params;
        AtualizarCredenciaisDaConexao(&p);
        return p;
    };
}

// ------------------------------------------------------------------ the pass

TfrmExecute::TfrmExecute(const TAmbienteMigracao& ambiente)
    : m_amb(ambiente), m_obs(ambiente.Observador ? ambiente.Observador : &Ganchos) {
    Passagem();
}

// A counting pass neither creates the control tables nor takes the lock; it stops once the pending
// list exists.
TfrmExecute::TfrmExecute(const TAmbienteMigracao& ambiente, SoContar)
    : m_amb(ambiente), m_obs(ambiente.Observador ? ambiente.Observador : &Ganchos), m_somenteContar(true) {
    Passagem();
}

// Passagem has normally released the lock already; a second release finds empty pointers and does
// nothing.
TfrmExecute::~TfrmExecute() { LiberarTrava(); }

// Runs the task on the worker and returns only when it has ended, throwing its exception again
// here. That is why tasks may capture the caller's locals by reference. A task must not call this
// method itself: the worker would wait for its own end.
void TfrmExecute::NoTrabalhador(const std::function<void()>& tarefa) {
    if (!m_trabalhador) m_trabalhador = std::make_unique<TTrabalhador>();
    TTrabalhador& t = *m_trabalhador;
    {
        std::lock_guard<std::mutex> g(t.mx);
        t.tarefa = tarefa;
        // Cleared in the same locked section that hands over the task; otherwise the wait below
        // could see the previous task's true and return at once.
        t.pronto = false;
        t.erro = nullptr;
    }
    t.cv.notify_all();
    // The calling thread keeps its events flowing while the worker runs.
    for (;;) {
        {
            std::unique_lock<std::mutex> g(t.mx);
            if (t.cv.wait_for(g, std::chrono::milliseconds(50), [&] { return t.pronto; })) break;
        }
        Bombear();
    }
    // Collects what the worker queued after the last turn of the loop, so its messages are in the
    // log before its error is thrown.
    Bombear();
    std::exception_ptr erro;
    {
        std::lock_guard<std::mutex> g(t.mx);
        erro = t.erro;
    }
    if (erro) std::rethrow_exception(erro);
}

QString TfrmExecute::Executavel() const {
    return m_amb.Executavel.isEmpty() ? PastaDoPrograma::Executavel() : m_amb.Executavel;
}

// The journal is read twice. The first reading, without the lock, lets a start with nothing to do
// end quickly; the second, after the lock is obtained, drops what another terminal applied in the
// meantime.
void TfrmExecute::Passagem() {
    m_erros = 0;
    m_avisos = 0;
    m_titulo = QStringLiteral("Atualizando estrutura do banco de dados");
    m_linhaEtapa = QStringLiteral("Etapa: 0 de 0");
    m_operacao = QStringLiteral("Preparando...");
    m_versaoExe = MarcaDoExecutavel(Executavel());
    CarregarLivro();
    try {
        // Counting assumes that the journal exists. If it does not, LerAplicadas catches the
        // failed query, switches the journal off and everything counts as pending.
        if (m_somenteContar)
            m_livroDisponivel = true;
        else
            PrepararLivro();
        QStringList avisos;
        m_migracoes = SepararLivro(avisos);
        for (const QString& a : avisos) Avisar(a, false);
        LerAplicadas();
        CalcularPendentes();
    } catch (const std::exception& e) {
        // Without a usable journal every migration that was split is taken as pending, and the
        // cleared flag also keeps outcomes from being recorded.
        Avisar(QStringLiteral("Falha preparando o livro de migracoes (%1). Aplicando tudo.").arg(Texto(e)));
        m_livroDisponivel = false;
        m_pendentes.clear();
        for (int i = 0; i < m_migracoes.size(); ++i) m_pendentes.append(i);
    }
    if (m_somenteContar) return;
    bool criar = false;
    if (m_amb.CriarBase) {
        try {
            // A failure of this test is only a warning; `criar` stays false and the pass goes on
            // as an ordinary update.
            criar = CriacaoPorConcluir(*m_amb.Conexao);
        } catch (const std::exception& e) {
            Avisar(QStringLiteral("Falha conferindo a criacao do banco (%1)").arg(Texto(e)));
        }
    }
    // The usual start ends here, before the lock and before any progress is shown.
    if (m_pendentes.isEmpty() && !criar) return;

    m_totalEtapas = static_cast<int>(m_pendentes.size());
    IniciarProgresso();
    TConexao* principal = m_amb.Conexao;
    std::unique_ptr<TConexao> daCriacao;
    try {
        if (AguardarTrava()) {
            if (criar) {
                // The whole first creation (base, book, journal) goes through a
                // connection of its own without forced writes.
                daCriacao = ConexaoDeCriacao(*principal, m_amb.ParametrosAtuais());
                // The methods called from here reach the database through m_amb.Conexao, so
                // changing this pointer moves all of their work to the creation connection.
                m_amb.Conexao = daCriacao.get();
                m_criando = true;
                CompletarCriacao();
            }
            LerAplicadas();
            CalcularPendentes();
            if (m_pendentes.isEmpty()) {
                Registrar(QStringLiteral("INFO"), QStringLiteral("O outro terminal ja aplicou tudo - nada a fazer aqui"));
            } else {
                m_totalEtapas = static_cast<int>(m_pendentes.size());
                ExecuteScript();
                // The date is stored only after a pass without errors.
                if (m_erros == 0) GravarDataAtualizacao();
            }
            if (daCriacao) {
                m_amb.Conexao = principal;
                daCriacao->Desconectar();
                daCriacao.reset();
                // A pass stopped by the disk leaves the creation to the next start.
                if (m_erroES.isEmpty()) ConcluirCriacao(*principal, m_amb.ParametrosAtuais());
            }
        }
    } catch (const std::exception& e) {
        ++m_erros;
        Registrar(QStringLiteral("ERRO"), Texto(e));
    }
    // Needed for the path where an exception skipped the restoring above: m_amb.Conexao would go
    // on pointing at a connection that is destroyed when this method ends.
    m_amb.Conexao = principal;
    if (daCriacao) daCriacao->Desconectar();
    // Released before Concluir, so other terminals do not wait while this one writes its log file.
    LiberarTrava();
    Concluir();
}

void TfrmExecute::LerLivroEmbutido() {
    // The reading keeps its own failures (a pass reports them); the split of
    // a book that cannot be split fails again, and is reported, in the pass.
    try {
        LivroEmbutidoSeparado();
    } catch (...) {
    }
}

void TfrmExecute::CarregarLivro() {
    // A book given by the environment is read anew, otherwise the cached reading is used. The
    // conditional yields a temporary whose life the reference extends, so the result holds to the
    // end of the method in both cases.
    const TLeituraLivro& leitura = m_amb.Livro ? LerLivro(m_amb.Livro) : LivroEmbutidoLido();
    if (!leitura.achado)
        Avisar(QStringLiteral("Recurso MIGRACOES nao encontrado no executavel - somente o SQL avulso da aba Atualiza sera considerado"));
    else if (!leitura.falha.isEmpty())
        Avisar(QStringLiteral("Falha lendo o recurso MIGRACOES: ") + leitura.falha);
    // A book that is absent or unreadable leaves no lines here, and the pass goes on with the
    // loose SQL alone.
    m_comandosUsuario = leitura.linhas;
    m_soOEmbutido = !m_amb.Livro;
    // Loose SQL made only of blank lines counts as none, which keeps m_soOEmbutido true and the
    // cached split usable.
    if (!m_amb.SqlAvulso.join(QString()).trimmed().isEmpty()) {
        Registrar(QStringLiteral("INFO"),
                  QStringLiteral("Aba Atualiza tem %1 linha(s) de SQL avulso - aplicadas apos as migracoes do recurso")
                      .arg(m_amb.SqlAvulso.size()));
        m_comandosUsuario += m_amb.SqlAvulso;
        m_soOEmbutido = false;
    }
}

QList<TMigracao> TfrmExecute::SepararLivro(QStringList& avisos) const {
    // The cached split belongs to the embedded text alone; any other or added line requires
    // splitting the combined text again.
    if (!m_soOEmbutido) return SepararMigracoes(m_comandosUsuario, &avisos);
    const TLivroSeparado& separado = LivroEmbutidoSeparado();
    avisos = separado.avisos;
    return separado.migracoes;
}

// The two tables are prepared separately. Without the journal the method ends at once; a failure
// of the lock table alone leaves the journal in use and the pass uncoordinated.
void TfrmExecute::PrepararLivro() {
    TConexao& c = *m_amb.Conexao;
    try {
        if (!TemTabela(c, QStringLiteral("SCHEMA_MIGRACAO")))
            ExecutarComSegundaTentativa(c, CriarSeFaltar(QStringLiteral("SCHEMA_MIGRACAO"), DefinicaoJournal));
        CommitPrincipal(c);
        m_livroDisponivel = true;
    } catch (const std::exception& e) {
        m_livroDisponivel = false;
        Avisar(QStringLiteral("Nao foi possivel preparar SCHEMA_MIGRACAO (%1). Esta rodada aplica tudo, sem registrar.").arg(Texto(e)));
        return;
    }
    try {
        if (!TravaComLinha(c)) {
            ExecutarComSegundaTentativa(c, CriarSeFaltar(QStringLiteral("SCHEMA_MIGRACAO_LOCK"), DefinicaoTrava));
            // This is a block of its own because it names the lock table, which must already exist
            // when the engine compiles it.
            ExecutarComSegundaTentativa(c, QStringLiteral(
                "EXECUTE BLOCK AS BEGIN IF (NOT EXISTS(SELECT 1 FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1)) THEN "
                "INSERT INTO SCHEMA_MIGRACAO_LOCK (ID) VALUES (1); END"));
        }
        // The lock is taken from another connection, which sees a new table and its row only after
        // this commit.
        CommitPrincipal(c);
        m_travaDisponivel = true;
    } catch (const std::exception& e) {
        m_travaDisponivel = false;
        Avisar(QStringLiteral("Trava entre instancias indisponivel (%1) - seguindo sem coordenar com outros terminais.").arg(Texto(e)));
    }
}

namespace {
// The journal is read at every start, before the login.
const TComandoDaAbertura kAplicadas{TMomentoDaAbertura::AntesDoLogin,
    "SELECT ID, SITUACAO, CHECKSUM, TENTATIVAS, APLICADA_EM, DURACAO_MS, ERRO FROM SCHEMA_MIGRACAO"};
}

// Rebuilds the map from migration ID to last outcome. With the journal switched off the map stays
// empty, and CalcularPendentes then takes every migration as pending.
void TfrmExecute::LerAplicadas() {
    m_aplicadas.clear();
    if (!m_livroDisponivel) return;
    try {
        TConsulta q(*m_amb.Conexao, kAplicadas.Texto());
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            TMigracaoAplicada a;
            const QString sit = q.Campo(QStringLiteral("SITUACAO")).ComoTexto().trimmed();
            // A row without a status is read as an error, so its migration is tried again.
            a.Situacao = sit.isEmpty() ? QChar('E') : sit[0];
            a.Checksum = q.Campo(QStringLiteral("CHECKSUM")).ComoTexto().trimmed();
            a.Tentativas = q.Campo(QStringLiteral("TENTATIVAS")).ComoInteiro();
            a.AplicadaEm = q.Campo(QStringLiteral("APLICADA_EM")).ComoDataHora();
            a.DuracaoMs = q.Campo(QStringLiteral("DURACAO_MS")).ComoInteiro();
            a.Erro = q.Campo(QStringLiteral("ERRO")).ComoTexto();
            m_aplicadas.insert(q.Campo(QStringLiteral("ID")).ComoTexto().trimmed(), a);
        }
    } catch (const std::exception& e) {
        // A failed reading switches the journal off for the rest of the pass: outcomes are no
        // longer recorded and TentarTrava answers true without a lock.
        m_livroDisponivel = false;
        Avisar(QStringLiteral("Falha lendo SCHEMA_MIGRACAO (%1)").arg(Texto(e)));
    }
}

// Stores positions in m_migracoes rather than copies, in book order, so that list must not change
// while the positions are in use. A migration absent from the journal or not marked 'O' is
// pending.
void TfrmExecute::CalcularPendentes() {
    m_pendentes.clear();
    for (int i = 0; i < m_migracoes.size(); ++i) {
        const TMigracao& m = m_migracoes[i];
        const auto it = m_aplicadas.constFind(m.ID);
        if (it == m_aplicadas.constEnd() || it->Situacao != 'O') {
            m_pendentes.append(i);
        } else if (m.Tipo == 'R') {
            // A repeatable migration with no checksum in the journal also differs here and runs
            // again, whereas for a single-run one an empty checksum means there is nothing to
            // compare and no warning.
            if (it->Checksum.compare(m.Checksum, Qt::CaseInsensitive) != 0) m_pendentes.append(i);
        } else if (!it->Checksum.isEmpty() && it->Checksum.compare(m.Checksum, Qt::CaseInsensitive) != 0 &&
                   !m_avisoEditada.contains(m.ID)) {
            // The list is computed twice in a pass; remembering the ID keeps the warning from
            // appearing twice.
            m_avisoEditada.insert(m.ID);
            Avisar(QStringLiteral("Migracao %1 foi EDITADA depois de aplicada - nao sera reaplicada. Correcao deve virar migracao nova.")
                       .arg(m.ID),
                   false);
        }
    }
}

// ------------------------------------------------------------------ the lock

bool TfrmExecute::TentarTrava() {
    // Without a journal or a lock table there is nothing to coordinate through, and the pass goes
    // on as if it held the lock.
    if (!m_livroDisponivel || !m_travaDisponivel) return true;
    try {
        if (!m_connTrava) {
            m_connTrava = std::make_unique<TConexao>();
            m_connTrava->Params = m_amb.ParametrosAtuais ? m_amb.ParametrosAtuais() : m_amb.Conexao->Params;
            // No wait: another terminal holding the row must answer at once.
            TOpcoesTransacao op;
            op.esperarTrava = false;
            m_txTrava = std::make_unique<TTransacao>(*m_connTrava, op);
        }
        // After a failed try the connection is kept, so the next tries usually need only a new
        // transaction.
        if (!m_connTrava->Conectado()) m_connTrava->Conectar();
        if (m_txTrava->Ativa()) m_txTrava->Rollback();
        m_txTrava->Iniciar();
        // The uncommitted update is the lock. It needs its own connection and transaction because
        // the main connection commits repeatedly during the pass, which would let the row go. If
        // the program dies, the engine rolls the update back and the row is free again.
        TConsulta q(*m_connTrava,
                    QStringLiteral("UPDATE SCHEMA_MIGRACAO_LOCK SET DONO = :DONO, DESDE = CURRENT_TIMESTAMP WHERE ID = 1"),
                    m_txTrava.get());
        q.Param(QStringLiteral("DONO")).ComoTexto((m_amb.Computador + QStringLiteral(" / ") + m_versaoExe).left(120));
        q.Executar();
        return true;
    } catch (const std::exception&) {
        // Any failure counts as "held by another", a failed connection included, so AguardarTrava
        // repeats it until its time runs out.
        try {
            if (m_txTrava && m_txTrava->Ativa()) m_txTrava->Rollback();
        } catch (...) {
        }
        return false;
    }
}

bool TfrmExecute::AguardarTrava() {
    // The first try is silent: when no other terminal is at work, no waiting message appears.
    if (TentarTrava()) return true;
    Registrar(QStringLiteral("INFO"), QStringLiteral("Outro terminal esta atualizando o banco - aguardando"));
    const int64_t desde = Relogio::Ticks();
    for (;;) {
        const int64_t passados = Relogio::Ticks() - desde;
        // The limit is in seconds and the clock in milliseconds: 600 becomes 600000, reported as
        // 10 min. The cast makes the product 64 bits wide.
        if (passados >= static_cast<int64_t>(m_amb.EsperaMaximaTravaS) * 1000) {
            Avisar(QStringLiteral("Desisti de esperar apos %1 min: outro terminal segue atualizando o banco. Nada foi "
                                  "aplicado aqui - sera tentado no proximo login.")
                       .arg(m_amb.EsperaMaximaTravaS / 60));
            return false;
        }
        const QString texto = QStringLiteral("Outro terminal esta atualizando o banco. Aguardando... (%1 s)")
                                  .arg(passados / 1000);
        DefinirOperacao(texto);
        if (m_obs->AoPasso) m_obs->AoPasso(0, 0, texto);
        Pausar(500);
        if (TentarTrava()) return true;
    }
}

void TfrmExecute::LiberarTrava() {
    if (m_txTrava) {
        try {
            // Committing, rather than rolling back, leaves the last holder and its time in the
            // row.
            if (m_txTrava->Ativa()) m_txTrava->Commit();
        } catch (...) {
        }
    }
    if (m_connTrava) {
        try {
            m_connTrava->Desconectar();
        } catch (...) {
        }
    }
    // The transaction was built on the connection, so it is destroyed first.
    m_txTrava.reset();
    m_connTrava.reset();
}

// ------------------------------------------------------------------ applying

void TfrmExecute::ExecuteScript() {
    // Errors of single migrations are counted further down and do not throw. What arrives here,
    // such as the stop after a disk failure, adds one more error and ends the applying, but the
    // pass still releases the lock and finishes.
    try {
        AplicarPendentes();
        AvancarProgresso(100);
        CommitPrincipal(*m_amb.Conexao);
    } catch (const std::exception& e) {
        m_executandoUsuario = false;
        ++m_erros;
        Registrar(QStringLiteral("ERRO"), QStringLiteral("ExecuteScript: ") + Texto(e));
    }
}

void TfrmExecute::AplicarPendentes() {
    if (m_pendentes.isEmpty()) return;
    Registrar(QStringLiteral("INFO"), QStringLiteral("%1 migracao(oes) pendente(s) de %2 no total (livro: %3)")
                                          .arg(m_pendentes.size())
                                          .arg(m_migracoes.size())
                                          .arg(m_livroDisponivel ? QStringLiteral("True") : QStringLiteral("False")));
    // While this is set, AoErroScript treats a failed statement as the current migration's error
    // instead of a mere warning.
    m_executandoUsuario = true;
    int k = 0;
    // A failed migration does not hold back the ones after it; only a disk failure ends the loop.
    for (int pos : m_pendentes) {
        const TMigracao& m = m_migracoes[pos];
        MostrarEtapa(++k, m.Descricao);
        const int64_t inicio = Relogio::Ticks();
        QString erro;
        bool registrada = false;
        // The order recorded is the place in the whole book, not in the pending list: if only the
        // third migration is pending, it is shown as step 1 of 1 and stored with ORDEM 3.
        const bool ok = ExecutaMigracao(m, pos + 1, inicio, erro, registrada);
        // When the journal row was committed together with the last statement, `registrada` is
        // true and writing it again is skipped.
        if (!registrada) RegistrarMigracao(m, pos + 1, erro, static_cast<int>(Relogio::Ticks() - inicio), ok);
        if (ok) {
            ++m_ok;
        } else {
            ++m_falhas;
            ++m_erros;
        }
        // Tested after the recording, so even the migration that met the disk failure gets its try
        // at a journal row.
        if (!m_erroES.isEmpty())
            throw Excecao(QStringLiteral("Falha de leitura ou gravação no arquivo do banco de dados (%1). A atualização "
                                         "parou na primeira falha: verifique o espaço livre e o disco e abra o programa de novo.")
                              .arg(m_erroES));
    }
    m_executandoUsuario = false;
    Registrar(QStringLiteral("INFO"), QStringLiteral("Migracoes aplicadas: %1 ok, %2 com erro (retentam no proximo login)")
                                          .arg(m_ok)
                                          .arg(m_falhas));
}

void TfrmExecute::RodarScript(const QString& texto) {
    // Like the script component it stands for: an error is reported and the
    // script goes on with its next statement.
    for (const QString& comando : DividirScript(texto)) {
        try {
            m_amb.Conexao->ExecutarDireto(comando);
        } catch (const EBancoDeDados& e) {
            AoErroScript(Texto(e));
            if (e.DeEntradaSaida()) {
                // The disk failed: nothing after this statement is tried.
                QMutexLocker t(&m_travaFila);
                // Only the first disk error is kept, as the later ones tend to follow from it.
                if (m_erroES.isEmpty()) m_erroES = Texto(e);
                return;
            }
        } catch (const std::exception& e) {
            AoErroScript(Texto(e));
        }
    }
}

// Called on the worker, so it only queues: the log and the observer's callbacks belong to the
// calling thread, where Bombear delivers the messages. Of several errors in one text the first
// becomes the migration's error, while all of them reach the log.
void TfrmExecute::AoErroScript(const QString& mensagem) {
    QMutexLocker t(&m_travaFila);
    if (m_executandoUsuario) {
        if (m_erroMigracao.isEmpty()) m_erroMigracao = mensagem;
        m_filaLog.append({QStringLiteral("ERRO"), QStringLiteral("SQL Usuario: ") + mensagem});
    } else {
        ++m_avisosDoWorker;
        m_filaLog.append({QStringLiteral("AVISO"), mensagem});
    }
}

QString TfrmExecute::RodarEmSegundoPlano(const QString& texto) {
    {
        QMutexLocker t(&m_travaFila);
        // Cleared before each run; otherwise the error of an earlier statement would be returned
        // for this one.
        m_erroMigracao.clear();
    }
    QString erroWorker;
    try {
        NoTrabalhador([&] {
            RodarScript(texto);
            // Each run ends with a commit, so structure made by one statement is available to the
            // next. A failure of the commit itself leaves the task as an exception.
            CommitPrincipal(*m_amb.Conexao);
        });
    } catch (const EBancoDeDados& e) {
        erroWorker = Texto(e);
        if (e.DeEntradaSaida() && m_erroES.isEmpty()) m_erroES = erroWorker;
    } catch (const std::exception& e) {
        erroWorker = Texto(e);
    } catch (...) {
        erroWorker = QStringLiteral("Falha desconhecida");
    }
    // An exception that left the task takes precedence over the error gathered by AoErroScript. An
    // empty result means that both the statements and the commit succeeded.
    if (!erroWorker.isEmpty()) return erroWorker;
    QMutexLocker t(&m_travaFila);
    return m_erroMigracao;
}

// The statements [de, ate) of a migration in one transaction, with the
// journal row when `registro` is given; nothing of them stays on a failure.
TfrmExecute::TFimDoGrupo TfrmExecute::EmUmaTransacao(const QList<TComandoMigracao>& comandos, int de, int ate,
                                                     const std::function<void(TTransacao&)>& registro,
                                                     QString* erroRegistro) {
    // True only while the journal row is being written, so the code after an exception can tell
    // that failure from one of the statements or of the commit. It is read after the worker has
    // finished the task.
    bool noRegistro = false;
    QStringList textos;
    // The range excludes its end: de = 2 and ate = 5 take the commands 2, 3 and 4. Each is split
    // again, since its text may hold more than one statement.
    for (int i = de; i < ate; ++i) textos += DividirScript(comandos[i].Texto());
    try {
        NoTrabalhador([&] {
            TConexao& c = *m_amb.Conexao;
            TTransacao tr(c);
            tr.Iniciar();
            try {
                // Rows go in blocks, fewer round trips to the server.
                ExecutarEmBlocos(c, textos, tr);
                noRegistro = static_cast<bool>(registro);
                if (registro) registro(tr);
                noRegistro = false;
                tr.Commit();
            } catch (...) {
                // Undone on the worker before the exception travels on, so nothing of the group is
                // left when the caller chooses another path.
                DesfazerEmSilencio(tr);
                throw;
            }
        });
        return TFimDoGrupo::Ok;
    } catch (const EBancoDeDados& e) {
        if (e.DeEntradaSaida() && m_erroES.isEmpty()) m_erroES = Texto(e);
        if (noRegistro && erroRegistro) *erroRegistro = Texto(e);
    } catch (const std::exception& e) {
        if (noRegistro && erroRegistro) *erroRegistro = Texto(e);
    }
    // A failure at the commit is the statements' (the engine checks some
    // structure only then): it goes back to the statement-by-statement path.
    return noRegistro ? TFimDoGrupo::FalhouRegistro : TFimDoGrupo::FalhouComando;
}

// Returns the end position of each group. Five statements with COMMITs after the second and the
// fourth give 2, 4, 5; if only the middle group changes rows, the last one joins it and the result
// is 2, 5.
QList<int> TfrmExecute::GruposDaCriacao(const TMigracao& m, const QList<TComandoMigracao>& comandos) {
    // The migration's own COMMITs cut it into groups...
    QList<int> limites;
    QStringList parte;
    int total = 0;
    // The added COMMIT closes the last piece, so a body that does not end in one needs no separate
    // treatment.
    for (const QString& l : m.Corpo + QStringList{QStringLiteral("COMMIT;")}) {
        if (!EhLinhaCommit(l)) {
            parte.append(l);
            continue;
        }
        total += static_cast<int>(QuebrarComandos(parte).size());
        // Two COMMITs with no statement between them leave the total unchanged and produce no
        // empty group.
        if (total > 0 && (limites.isEmpty() || limites.last() != total)) limites.append(total);
        parte.clear();
    }
    const int n = static_cast<int>(comandos.size());
    // The pieces must add up to the statements found in the whole body. When they do not, because
    // a cut changed how the text splits, the positions would be wrong and the whole migration
    // becomes one group.
    if (limites.isEmpty() || limites.last() != n) return {n};
    // ...and a group of structure only joins the one before: the engine
    // takes new tables, columns and indexes together in one transaction,
    // but rows written over a structure made in that same transaction are
    // refused, so a group that changes rows starts its own.
    QList<int> juntos;
    int de = 0;
    for (const int fim : limites) {
        bool temDados = false;
        for (int i = de; i < fim && !temDados; ++i) temDados = EhDeDados(comandos[i].Texto());
        if (!juntos.isEmpty() && !temDados)
            juntos.last() = fim;
        else
            juntos.append(fim);
        de = fim;
    }
    return juntos;
}

// Returns whether the migration was applied, with the reason in `erro` when it was not.
// `registrada` tells AplicarPendentes that the journal row is already committed.
bool TfrmExecute::ExecutaMigracao(const TMigracao& m, int ordem, int64_t inicio, QString& erro, bool& registrada) {
    const QList<TComandoMigracao> comandos = QuebrarComandos(m.Corpo);
    const int n = static_cast<int>(comandos.size());
    // On a new database (nothing to keep) the statements between two COMMITs
    // of the migration go in one transaction, and the last of them carries
    // the journal row: a migration is never left applied without its row nor
    // recorded without being applied. A group that fails is sent back to the
    // statement-by-statement path, which reports it as always.
    const QList<int> limites = m_criando ? GruposDaCriacao(m, comandos) : QList<int>{n};
    QString erroRegistro;
    auto registroAo = [&](int fim) -> std::function<void(TTransacao&)> {
        // Only the group that reaches the last statement carries the row; an earlier one would
        // mark as done a migration that could still fail.
        if (fim != n || !m_livroDisponivel) return {};
        return [&, this](TTransacao& tr) {
            GravarMigracao(tr, m, ordem, QString(), static_cast<int>(Relogio::Ticks() - inicio), true);
        };
    };
    // The group ran; false when its journal row could not be written (then
    // nothing of the group stays and the migration counts as failed).
    auto tentarGrupo = [&](int de, int fim) -> std::optional<bool> {
        const TFimDoGrupo r = EmUmaTransacao(comandos, de, fim, registroAo(fim), &erroRegistro);
        // An empty answer means that a statement or the commit failed and all was undone, so the
        // same statements can be run again one by one. A journal failure instead ends the
        // migration.
        if (r == TFimDoGrupo::FalhouComando) return std::nullopt;
        if (r == TFimDoGrupo::Ok) {
            registrada = fim == n && m_livroDisponivel;
            return true;
        }
        erro = QStringLiteral("Nao foi possivel registrar a migracao no livro: %1").arg(erroRegistro);
        Registrar(QStringLiteral("ERRO"), QStringLiteral("[%1] %2").arg(m.ID, erro));
        return false;
    };
    int i = 0;
    for (const int fim : limites) {
        const int deGrupo = i;
        // A single statement gains nothing from a group unless it is the last, which must take the
        // journal row along. A body without statements also comes here (0 == 0) and writes just
        // the row.
        if (m_criando && (fim - i > 1 || fim == n)) {
            if (const auto feito = tentarGrupo(i, fim)) {
                if (!*feito) return false;
                i = fim;
                continue;
            }
        }
        // After a disk failure the group is not retried one statement at a time.
        if (!m_erroES.isEmpty()) {
            erro = m_erroES;
            Registrar(QStringLiteral("ERRO"), QStringLiteral("[%1] %2").arg(m.ID, erro));
            return false;
        }
        for (; i < fim; ++i) {
            const TComandoMigracao& cmd = comandos[i];
            DefinirOperacao(n < 2 ? m.Descricao
                                  : QStringLiteral("%1  (%2/%3 - %4)").arg(m.Descricao).arg(i + 1).arg(n).arg(cmd.Descricao));
            Bombear();
            // The migration's last statement carries its journal row here too.
            if (m_criando && i == n - 1 && deGrupo < i) {
                if (const auto feito = tentarGrupo(i, n)) return *feito;
            }
            const QString bruto = RodarEmSegundoPlano(cmd.Texto());
            if (bruto.isEmpty()) continue;  // committed: it stays even if a later statement fails
            // At the format limit a retry would fail in the same way, so the message names the
            // table and where to compact, keeping the engine's text at the end.
            if (EhErroDeVersoesDemais(bruto))
                erro = QStringLiteral("a tabela %1 atingiu o limite de %2 alterações de estrutura do Firebird. Compacte o banco: "
                                      "Configurações > Comandos > Compactar o Banco. (statement %3 de %4: %5)")
                           .arg(TabelaDoErroDeVersoes(bruto))
                           .arg(LimiteVersoesDeFormato)
                           .arg(i + 1)
                           .arg(n)
                           .arg(bruto);
            else
                erro = QStringLiteral("statement %1 de %2 (%3): %4").arg(i + 1).arg(n).arg(cmd.Descricao, bruto);
            Registrar(QStringLiteral("ERRO"), QStringLiteral("[%1] %2").arg(m.ID, erro));
            return false;
        }
    }
    return true;
}

// Writes the row within the caller's transaction and does not commit, so the caller decides what
// it stands or falls with.
void TfrmExecute::GravarMigracao(TTransacao& tr, const TMigracao& m, int ordem, const QString& erro, int duracaoMs, bool ok) {
    const auto it = m_aplicadas.constFind(m.ID);
    // Counted from the journal as last read in this pass: a migration stored with 2 attempts is
    // written with 3, a new one with 1.
    const int tentativas = it == m_aplicadas.constEnd() ? 1 : it->Tentativas + 1;
    TConsulta q(*m_amb.Conexao, QStringLiteral(
                       "UPDATE OR INSERT INTO SCHEMA_MIGRACAO (ID, ORDEM, DESCRICAO, TIPO, CHECKSUM, SITUACAO, "
                       "APLICADA_EM, DURACAO_MS, TENTATIVAS, ERRO, VERSAO_EXE) VALUES (:ID, :ORDEM, :DESCRICAO, :TIPO, "
                       ":CHECKSUM, :SITUACAO, :APLICADA_EM, :DURACAO_MS, :TENTATIVAS, :ERRO, :VERSAO_EXE) MATCHING (ID)"),
                &tr);
    // Texts are cut to the widths of DefinicaoJournal, since the engine refuses a value that is
    // too long.
    q.Param(QStringLiteral("ID")).ComoTexto(m.ID.left(60));
    q.Param(QStringLiteral("ORDEM")).ComoInteiro(ordem);
    q.Param(QStringLiteral("DESCRICAO")).ComoTexto(m.Descricao.left(200));
    q.Param(QStringLiteral("TIPO")).ComoTexto(QString(m.Tipo));
    q.Param(QStringLiteral("CHECKSUM")).ComoTexto(m.Checksum);
    q.Param(QStringLiteral("SITUACAO")).ComoTexto(ok ? QStringLiteral("O") : QStringLiteral("E"));
    q.Param(QStringLiteral("APLICADA_EM")).ComoDataHora(Relogio::Agora());
    q.Param(QStringLiteral("DURACAO_MS")).ComoInteiro(duracaoMs);
    q.Param(QStringLiteral("TENTATIVAS")).ComoInteiro(tentativas);
    q.Param(QStringLiteral("ERRO")).ComoTexto(erro.left(1000));
    q.Param(QStringLiteral("VERSAO_EXE")).ComoTexto(m_versaoExe.left(30));
    q.Executar();
}

// A row that cannot be written is only a warning here. A new migration then stays out of the
// journal and is pending again at the next start.
void TfrmExecute::RegistrarMigracao(const TMigracao& m, int ordem, const QString& erro, int duracaoMs, bool ok) {
    if (!m_livroDisponivel) return;
    TConexao& c = *m_amb.Conexao;
    try {
        // Closes whatever transaction was left open, by rollback if its commit fails, so that the
        // row gets a transaction of its own.
        if (c.Transacao().Ativa()) {
            try {
                c.Transacao().Commit();
            } catch (...) {
                try { c.Transacao().Rollback(); } catch (...) {}
            }
        }
        c.Transacao().Iniciar();
        GravarMigracao(c.Transacao(), m, ordem, erro, duracaoMs, ok);
        c.Transacao().Commit();
    } catch (const std::exception& e) {
        DesfazerEmSilencio(c.Transacao());
        Avisar(QStringLiteral("Nao foi possivel registrar a migracao %1 no livro: %2").arg(m.ID, Texto(e)));
    }
}

// Stores the executable's modification time, or the current time if the file is not found. Errors
// are ignored, so they do not change the result of the update.
void TfrmExecute::GravarDataAtualizacao() {
    try {
        const QFileInfo fi(Executavel());
        TConsulta q(*m_amb.Conexao, QStringLiteral("UPDATE CONFIG SET DATA_ATUALIZACAO = :DATA"));
        q.Param(QStringLiteral("DATA")).ComoDataHora(fi.exists() ? fi.lastModified() : Relogio::Agora());
        q.Executar();
        CommitPrincipal(*m_amb.Conexao);
    } catch (...) {
    }
}

void TfrmExecute::CompletarCriacao() {
    TConexao& c = *m_amb.Conexao;
    // Another computer may have finished it while this one waited.
    const TEtapaCriacao etapa = EtapaDaCriacao(c);
    if (etapa == TEtapaCriacao::Concluida) return;
    const TParametrosConexao params = m_amb.ParametrosAtuais();

    if (etapa == TEtapaCriacao::Nova) {
        // Space is checked only for a database whose creation has not begun; a resumed one goes
        // straight on to the base.
        ConferirEspacoLivre(params);
        Registrar(QStringLiteral("INFO"), QStringLiteral("Banco novo: criando a estrutura base"));
    } else {
        Registrar(QStringLiteral("INFO"), QStringLiteral("Retomando a criacao do banco novo, interrompida antes"));
    }
    DefinirOperacao(QStringLiteral("Criando a estrutura base do banco"));
    if (m_obs->AoPasso) m_obs->AoPasso(0, 0, m_operacao);
    const QList<TArquivoEsquema> base = m_amb.Base ? *m_amb.Base : EsquemaBaseEmbutido();
    try {
        NoTrabalhador([&] { AplicarEsquemaBase(c, base, etapa, true); });
    } catch (const EBancoDeDados& e) {
        // Besides marking the disk failure, the exception is thrown again: Passagem counts it,
        // runs no migration and leaves the creation unfinished for the next start.
        if (e.DeEntradaSaida()) m_erroES = Texto(e);
        throw;
    }
}

// ------------------------------------------------------------------ run log and progress

QStringList TfrmExecute::Registro() const { return m_log; }

// With `ganchos` false the text goes only to the run log and not to the observer.
void TfrmExecute::Registrar(const QString& tipo, const QString& texto, bool ganchos) {
    m_log.append(QStringLiteral("[%1] %2 - %3").arg(Relogio::Agora().toString(QStringLiteral("HH:mm:ss")), tipo, texto));
    if (ganchos && m_obs->AoMensagem) m_obs->AoMensagem(tipo, texto);
}

// The count matters later: a pass with a single warning and no error still saves its log file.
void TfrmExecute::Avisar(const QString& texto, bool ganchos) {
    ++m_avisos;
    Registrar(QStringLiteral("AVISO"), texto, ganchos);
}

void TfrmExecute::DefinirOperacao(const QString& texto) { m_operacao = texto; }

void TfrmExecute::IniciarProgresso() {
    m_inicio = Relogio::Ticks();
    m_ultimoSegundo = 0;
    m_etapaAtual = 0;
    // A creation can start with nothing pending; at least one step keeps the divisions by this
    // total valid.
    m_totalEtapas = std::max(1, m_totalEtapas);
    m_progressoAtivo = true;
    m_titulo = QStringLiteral("Atualizando estrutura do banco de dados");
    m_linhaEtapa = QStringLiteral("Etapa: 0 de %1").arg(m_totalEtapas);
    m_operacao = QStringLiteral("Preparando...");
    m_barra = 0;
    m_tempo = QStringLiteral("Tempo decorrido: 00:00");
    if (m_obs->AoIniciar) m_obs->AoIniciar(m_totalEtapas);
    Bombear();
}

void TfrmExecute::MostrarEtapa(int k, const QString& texto) {
    m_etapaAtual = k;
    m_linhaEtapa = QStringLiteral("Etapa: %1 de %2").arg(k).arg(m_totalEtapas);
    m_operacao = texto;
    if (m_obs->AoPasso) m_obs->AoPasso(k, m_totalEtapas, texto);
    // The bar counts finished steps, so showing step 3 of 8 puts it at 25.
    m_barra = static_cast<int>(std::lround((k - 1) * 100.0 / m_totalEtapas));
    Bombear();
}

void TfrmExecute::AvancarProgresso(int parte) {
    const int total = std::max(1, m_totalEtapas);
    // Adds the done part of the current step to the steps before it: step 4 of 4 at 100 gives 75 +
    // 25. Both terms are rounded separately, so step 8 of 8 gives 88 + 13 = 101, which the limit
    // below brings to 100.
    m_barra = static_cast<int>(std::lround((m_etapaAtual - 1) * 100.0 / total) + std::lround(double(parte) / total));
    m_barra = std::clamp(m_barra, 0, 100);
}

void TfrmExecute::Bombear() {
    QList<QPair<QString, QString>> fila;
    {
        QMutexLocker t(&m_travaFila);
        // The queue is taken in one swap and delivered after the mutex is free, so an observer's
        // callback does not hold up the worker.
        fila.swap(m_filaLog);
        m_avisos += m_avisosDoWorker;
        m_avisosDoWorker = 0;
    }
    for (const auto& [tipo, texto] : fila) Registrar(tipo, texto);
    if (m_progressoAtivo) {
        const int segundos = static_cast<int>((Relogio::Ticks() - m_inicio) / 1000);
        // Callers come here many times a second; the time text and its callback change only when
        // the second does. 65 seconds are shown as 01:05.
        if (segundos != m_ultimoSegundo) {
            m_ultimoSegundo = segundos;
            m_tempo = QStringLiteral("Tempo decorrido: %1:%2")
                          .arg(segundos / 60, 2, 10, QLatin1Char('0'))
                          .arg(segundos % 60, 2, 10, QLatin1Char('0'));
            if (m_obs->AoTempo) m_obs->AoTempo(segundos, m_operacao);
        }
    }
    // Other event handlers of the program may run inside this call, in the middle of a pass.
    // Without an application object, as in a console run, it is skipped.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TfrmExecute::Pausar(int ms) {
    // A steady clock keeps the pause's length when the system time is changed. The sleeps last at
    // most 50 ms, the last one only what remains, so events are handled throughout.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < fim) {
        Bombear();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(50), fim - std::chrono::steady_clock::now()));
    }
}

void TfrmExecute::Concluir() {
    m_progressoAtivo = false;
    m_barra = 100;
    // Brings in the worker's last messages and warnings before the totals are tested and reported.
    Bombear();
    if (m_erros + m_avisos > 0) SalvarRegistro();
    // With an observer attached the outcome goes to its callback, and the closing texts below are
    // left unset.
    if (m_obs->Algum()) {
        if (m_obs->AoConcluir) m_obs->AoConcluir(m_erros, m_avisos);
        return;
    }
    if (m_erros > 0) {
        m_titulo = QStringLiteral("Atualização concluída com %1 migração(ões) com erro").arg(m_erros);
        m_operacao = QStringLiteral("Será tentado de novo no próximo login — veja os detalhes");
    } else {
        m_operacao = QStringLiteral("Concluído com sucesso");
    }
}

void TfrmExecute::SalvarRegistro() {
    try {
        const QString pasta = PastaDeLogDoDia();
        QDir().mkpath(pasta);
        const QString nome = pasta + QStringLiteral("Atualizacao_") + Relogio::Agora().toString(QStringLiteral("HHmmss")) +
                             QStringLiteral(".log");
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        for (const QString& l : m_log) f.write((l + QStringLiteral("\r\n")).toUtf8());
        // The path is kept only once the file could be opened. A log that cannot be saved does not
        // affect the pass.
        m_arquivoRegistro = nome;
    } catch (...) {
    }
}

// ------------------------------------------------------------------ counting runs

bool TfrmExecute::HaPendentes(const TAmbienteMigracao& ambiente, int& qtd) {
    TfrmExecute contagem(ambiente, SoContar{});
    // A journal that could not be read leaves every migration pending, so the number is then the
    // size of the whole book.
    qtd = contagem.m_migracoes.isEmpty() ? 0 : static_cast<int>(contagem.m_pendentes.size());
    return qtd > 0;
}

// Reports one line per migration in book order, followed by the journal rows whose ID the book no
// longer has.
QList<TLinhaEstado> TfrmExecute::LevantarEstado(const TAmbienteMigracao& ambiente) {
    TfrmExecute contagem(ambiente, SoContar{});
    const QSet<int> pendentes(contagem.m_pendentes.cbegin(), contagem.m_pendentes.cend());
    QList<TLinhaEstado> linhas;
    QSet<QString> doLivro;
    for (int i = 0; i < contagem.m_migracoes.size(); ++i) {
        const TMigracao& m = contagem.m_migracoes[i];
        doLivro.insert(m.ID);
        TLinhaEstado l;
        l.Ordem = i + 1;
        l.ID = m.ID;
        l.Descricao = m.Descricao;
        l.Tipo = m.Tipo == 'R' ? QStringLiteral("repetivel") : QStringLiteral("unica");
        const auto it = contagem.m_aplicadas.constFind(m.ID);
        if (it != contagem.m_aplicadas.constEnd()) {
            l.Tentativas = it->Tentativas;
            l.AplicadaEm = it->AplicadaEm;
            l.DuracaoMs = it->DuracaoMs;
            l.Erro = it->Erro;
            l.Situacao = it->Situacao == 'O' ? QStringLiteral("APLICADA") : QStringLiteral("ERRO");
        } else {
            l.Situacao = QStringLiteral("PENDENTE");
        }
        // A repeatable migration whose text changed is marked 'O' in the journal and is still due
        // to run. It is shown as pending, keeping the attempts and times of its last run.
        if (pendentes.contains(i) && l.Situacao == QStringLiteral("APLICADA")) l.Situacao = QStringLiteral("PENDENTE");
        linhas.append(l);
    }
    for (auto it = contagem.m_aplicadas.cbegin(); it != contagem.m_aplicadas.cend(); ++it) {
        // What remains are IDs known only to the journal. They have no place in the book, so Ordem
        // is not set for them.
        if (doLivro.contains(it.key())) continue;
        TLinhaEstado l;
        l.ID = it.key();
        l.Descricao = QStringLiteral("(nao existe mais na fonte)");
        l.Tipo = QStringLiteral("unica");
        l.Situacao = QStringLiteral("ORFA");
        l.Tentativas = it->Tentativas;
        l.AplicadaEm = it->AplicadaEm;
        l.DuracaoMs = it->DuracaoMs;
        l.Erro = it->Erro;
        linhas.append(l);
    }
    return linhas;
}
