#pragma once
// The migration engine: one pass brings the database up to the schema this
// executable expects by applying the migrations of the book that the journal
// SCHEMA_MIGRACAO does not show as applied. Terminals take turns through the
// row lock of SCHEMA_MIGRACAO_LOCK. The statements run on one worker thread
// of the pass while the calling thread keeps pumping its events, so the
// window that shows the progress (through the observer hooks) stays painted.
// A pass asked to create the base finishes, under the same lock, the first
// creation of a new database wherever a cut start left it.
#include "platform/db/ParametrosConexao.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/LivroMigracoes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TConexao;
class TTransacao;

// Progress hooks of a pass; any of them may be absent.
struct TObservadorMigracao {
    std::function<void(int total)> AoIniciar;
    // A migration starts (step from 1), or one attempt at the lock (0, 0, waiting text).
    std::function<void(int passo, int total, const QString& texto)> AoPasso;
    // A run-log line marked for the hooks: kind "INFO", "AVISO" or "ERRO".
    std::function<void(const QString& tipo, const QString& texto)> AoMensagem;
    std::function<void(int erros, int avisos)> AoConcluir;
    // Every second of the applying phase, the wait for the lock included.
    std::function<void(int segundos, const QString& operacao)> AoTempo;

    bool Algum() const { return AoIniciar || AoPasso || AoMensagem || AoConcluir || AoTempo; }
};

// One journal row as read back.
struct TMigracaoAplicada {
    QChar Situacao = 'E';
    QString Checksum;
    int Tentativas = 0;
    QDateTime AplicadaEm;
    int DuracaoMs = 0;
    QString Erro;
};

// One line of the state list of the database-state report.
struct TLinhaEstado {
    int Ordem = 0;          // position in the book from 1; 0 for a row no longer in the book
    QString ID;
    QString Descricao;
    QString Tipo;           // "unica" or "repetivel"
    QString Situacao;       // "APLICADA", "ERRO", "PENDENTE" or "ORFA"
    QDateTime AplicadaEm;
    int DuracaoMs = 0;
    int Tentativas = 0;
    QString Erro;
};

// What a pass needs from the running program.
struct TAmbienteMigracao {
    explicit TAmbienteMigracao(TConexao& conexao);
    TConexao* Conexao;                                    // the main connection
    QString Computador;                                   // this computer's name
    // The main connection's parameters brought up to date with the
    // configuration in force (the lock opens its own connection with them).
    std::function<TParametrosConexao()> ParametrosAtuais;
    std::optional<QByteArray> Livro;                      // default: the embedded book
    QStringList SqlAvulso;                                // ad-hoc SQL applied after the book
    QString Executavel;                                   // default: the running executable
    const TObservadorMigracao* Observador = nullptr;      // default: the class-level hooks
    int EsperaMaximaTravaS = 600;
    // Make or finish the first creation of a new database (the start-up).
    bool CriarBase = false;
    std::optional<QList<TArquivoEsquema>> Base;           // default: the embedded base
};

class TfrmExecute {
public:
    // Runs one whole pass (read the book, prepare the journal, compute what is
    // pending, take the lock, apply, record, report).
    explicit TfrmExecute(const TAmbienteMigracao& ambiente);
    ~TfrmExecute();
    TfrmExecute(const TfrmExecute&) = delete;
    TfrmExecute& operator=(const TfrmExecute&) = delete;

    // Class-level hooks installed by the login window around a pass.
    static TObservadorMigracao Ganchos;
    static bool TemObservador() { return Ganchos.Algum(); }

    // Reads and splits the book compiled into the program, as every pass
    // does once per run; it needs no database, so the start-up runs it on a
    // thread of its own beside Qt's start and the engine's attach. Safe from
    // any thread: a pass that comes first waits for it and finds it done.
    static void LerLivroEmbutido();
    // Counts the pending migrations without applying or creating anything.
    static bool HaPendentes(const TAmbienteMigracao& ambiente, int& qtd);
    // State of every migration of the book, then the journal rows no longer in it.
    static QList<TLinhaEstado> LevantarEstado(const TAmbienteMigracao& ambiente);

    // Applies the pending migrations, advances the bar to the end, commits.
    void ExecuteScript();

    int Erros() const { return m_erros; }
    int Avisos() const { return m_avisos; }
    int AplicadasOk() const { return m_ok; }
    int ComErro() const { return m_falhas; }
    const QList<TMigracao>& Migracoes() const { return m_migracoes; }
    const QList<int>& Pendentes() const { return m_pendentes; }
    bool LivroDisponivel() const { return m_livroDisponivel; }
    bool TravaDisponivel() const { return m_travaDisponivel; }
    const QString& VersaoExe() const { return m_versaoExe; }
    // The run log of the pass ("[hh:nn:ss] TIPO - texto").
    QStringList Registro() const;
    // The run log file saved when the pass had errors or warnings ("" otherwise).
    const QString& ArquivoDoRegistro() const { return m_arquivoRegistro; }

    // What the progress window shows.
    QString Titulo() const { return m_titulo; }
    QString LinhaEtapa() const { return m_linhaEtapa; }
    QString Operacao() const { return m_operacao; }
    int Barra() const { return m_barra; }
    QString TempoDecorrido() const { return m_tempo; }

private:
    struct SoContar {};
    TfrmExecute(const TAmbienteMigracao& ambiente, SoContar);
    void Passagem();
    void CarregarLivro();
    // The book's migrations (the embedded book's split once per run).
    QList<TMigracao> SepararLivro(QStringList& avisos) const;
    void PrepararLivro();
    void LerAplicadas();
    void CalcularPendentes();
    bool TentarTrava();
    bool AguardarTrava();
    void LiberarTrava();
    void AplicarPendentes();
    // `registrada`: the journal row went in with the migration's last
    // statements (a new database), so there is none left to write.
    bool ExecutaMigracao(const TMigracao& m, int ordem, int64_t inicio, QString& erro, bool& registrada);
    // How a group of statements run in one transaction ended.
    enum class TFimDoGrupo { Ok, FalhouComando, FalhouRegistro };
    // `registro`, when given, writes the journal row in the same transaction.
    TFimDoGrupo EmUmaTransacao(const QList<TComandoMigracao>& comandos, int de, int ate,
                               const std::function<void(TTransacao&)>& registro = {}, QString* erroRegistro = nullptr);
    // The groups between COMMITs of a migration, merged where they may share a
    // transaction: the ends of each run of statements.
    static QList<int> GruposDaCriacao(const TMigracao& m, const QList<TComandoMigracao>& comandos);
    void GravarMigracao(TTransacao& tr, const TMigracao& m, int ordem, const QString& erro, int duracaoMs, bool ok);
    // Runs one statement on a worker thread; the error text, empty on success.
    QString RodarEmSegundoPlano(const QString& texto);
    void RegistrarMigracao(const TMigracao& m, int ordem, const QString& erro, int duracaoMs, bool ok);
    void GravarDataAtualizacao();
    void CompletarCriacao();
    // Runs `tarefa` on the pass's worker thread while this one pumps events;
    // its exception comes back here.
    void NoTrabalhador(const std::function<void()>& tarefa);
    void RodarScript(const QString& texto);
    void AoErroScript(const QString& mensagem);

    void Registrar(const QString& tipo, const QString& texto, bool ganchos = true);
    void Avisar(const QString& texto, bool ganchos = true);
    void IniciarProgresso();
    void MostrarEtapa(int k, const QString& texto);
    void AvancarProgresso(int parte);
    void DefinirOperacao(const QString& texto);
    void Concluir();
    void SalvarRegistro();
    void Bombear();
    void Pausar(int ms);
    QString Executavel() const;

    TAmbienteMigracao m_amb;
    const TObservadorMigracao* m_obs;
    bool m_somenteContar = false;
    bool m_criando = false;  // the first creation of a new database is running

    int64_t m_inicio = 0;
    int m_ultimoSegundo = -1;
    int m_etapaAtual = 0;
    int m_totalEtapas = 0;
    QStringList m_log;
    int m_erros = 0;
    int m_avisos = 0;
    int m_ok = 0;
    int m_falhas = 0;
    bool m_progressoAtivo = false;
    QStringList m_comandosUsuario;
    // The lines are the embedded book's alone (no other book, no ad-hoc SQL).
    bool m_soOEmbutido = false;
    bool m_executandoUsuario = false;
    QList<TMigracao> m_migracoes;
    QHash<QString, TMigracaoAplicada> m_aplicadas;
    QList<int> m_pendentes;
    QString m_erroMigracao;
    QSet<QString> m_avisoEditada;
    bool m_livroDisponivel = false;
    bool m_travaDisponivel = false;
    QString m_versaoExe;
    std::unique_ptr<TConexao> m_connTrava;
    std::unique_ptr<TTransacao> m_txTrava;
    QString m_arquivoRegistro;
    struct TTrabalhador;
    std::unique_ptr<TTrabalhador> m_trabalhador;
    // The first input/output error of the database file: the pass stops there.
    QString m_erroES;

    QString m_titulo;
    QString m_linhaEtapa;
    QString m_operacao;
    int m_barra = 0;
    QString m_tempo = QStringLiteral("Tempo decorrido: 00:00");

    // Script errors and their log lines come from the worker thread and are
    // handed to the pass's own thread.
    QMutex m_travaFila;
    QList<QPair<QString, QString>> m_filaLog;
    int m_avisosDoWorker = 0;
};
