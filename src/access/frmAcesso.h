#pragma once
// The login window with its three faces: the start-up database update
// (driven by the migration engine's observers), the login, and the timed
// loading steps shown while the main window prepares itself.
#include "access/LoginAcesso.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TBotaoBS;
class TCampoLista;
class TDados;
struct TObservadorMigracao;

enum class TModoPainel { mpAbertura, mpAtualizacao, mpFalhou };

class TConexao;
// The database windows the failed-update face opens: F9 the database-state
// report, F10 the compaction after a table reached the format limit (true
// when the database was compacted: the program then ends). The start-up
// wires them; unset, the keys do nothing.
struct TJanelasDoBancoNoLogin {
    std::function<void(TConexao&)> EstadoDoBanco;
    std::function<bool(TConexao&, const QString& explicacao)> Compactar;
};
TJanelasDoBancoNoLogin& JanelasDoBancoNoLogin();

class TfrmAcesso : public QDialog {
    Q_OBJECT
public:
    // `lerDados` false: the database may still lack its tables (start-up update);
    // CarregarDados runs once it has them.
    explicit TfrmAcesso(QWidget* owner = nullptr, bool lerDados = true);
    void CarregarDados();
    ~TfrmAcesso() override;

    // Start-up on the server: the base schema when the database is empty, the
    // pending migrations with this window showing their progress, then the
    // reseller identity. False only when the identity failed (`erro`).
    static bool AtualizarBanco(TDados& dados, QString& erro);
    static bool BancoJaAtualizado();
    static TfrmAcesso* TomarAntecipada();
    // The login window's widgets are built while the start-up still waits
    // for the shop database (nothing is read yet): the update and the login
    // take this window, and the login reads its lists when it takes it.
    static void MontarAntecipada();
    // The window built ahead that neither took (the start-up ended first).
    static void DescartarAntecipada();

    void PrepararParaLogin();
    // Queued once on the user-interface thread after the window's next paint.
    void AposPrimeiroDesenho(std::function<void()> passo) { FAposPrimeiroDesenho = std::move(passo); }
    // Work run on this thread while a login's password is being checked
    // (each login attempt): it must not depend on the password's outcome.
    void DuranteAConferencia(std::function<void()> trabalho) { FDuranteAConferencia = std::move(trabalho); }
    void EtapaCarregamento(int n);
    void DetalheCarregamento(const QString& texto);
    void EncerrarCarregamento();
    bool Carregando() const { return m_carga.Ativo(); }
    TModoPainel Modo() const { return FModo; }

    // Observer handlers of the migration engine.
    void IniciarAtualizacao();
    void MigIniciar(int total);
    void MigPasso(int indice, int total, const QString& nome);
    void MigMensagem(const QString& tipo, const QString& texto);
    void MigConcluir(int erros, int avisos);
    void MigTempo(int segundos, const QString& operacao);
    TObservadorMigracao Observador();

    const QStringList& Falhas() const { return FMigFalhas; }
    const TCarregamento& Carga() const { return m_carga; }
    QString TextoDosAtalhos() const;
    // The table named by the format-limit failure of this pass (empty: none).
    const QString& TabelaNoLimite() const { return FMigTabelaLimite; }
    static bool CompactadoNoLogin();

    TCampoLista* FCbUsuario = nullptr;
    TCampoLista* FCbEmpresa = nullptr;
    QLineEdit* edtsenha = nullptr;

    // Up on the login face, the user not entering yet.
    bool EsperandoUsuario() const { return isVisible() && FModo == TModoPainel::mpAbertura && !FEntrando && !m_carga.Ativo(); }

public slots:
    void Entrar();
    void Sair();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Montar();
    void MontarFrasesDaMarca();
    QWidget* m_marca = nullptr;
    void CarregarListas();
    void MostrarPainel(bool progresso);
    void Repintar(bool processar);
    void RepintarCarregamento(bool processar);
    QString TextoServidor() const;
    void PintarAtualizacao(QPainter& p, const QRect& r);
    void PintarCarregamento(QPainter& p, const QRect& r);
    static int AlturaDaEtapa(int n);
    static QRect LinhaDoDetalhe(int n, int largura);
    void AquecerFaceDeCarregamento();

    TDados& m_dados;
    bool fechar = false;
    bool FEntrando = false;
    bool FPerguntandoSaida = false;
    bool FEsperaConfirmar = false;
    TModoPainel FModo = TModoPainel::mpAbertura;
    int FMigTotal = 0, FMigAtual = 0, FMigSegundos = 0, FMigErros = 0, FMigAvisos = 0;
    QString FMigNome, FTitulo, FSubtitulo, FPastaLog;
    QStringList FMigFalhas;
    bool FMigCompactar = false;
    QString FMigTabelaLimite;
    void AbrirEstadoDoBanco();
    void AbrirCompactacao();
    int64_t FUltimoPinta = 0;
    TCarregamento m_carga;
    std::function<void()> FAposPrimeiroDesenho;
    std::function<void()> FDuranteAConferencia;
    bool FFaceAquecida = false;
    bool FFacePintadaFora = false;
    bool FDadosCarregados = false;
    QList<int> m_codUsuarios, m_codEmpresas;   // the code of each item of the two lists
    QWidget* m_login = nullptr;     // the login controls
    QWidget* m_progresso = nullptr; // paint area of the update and loading faces
};
