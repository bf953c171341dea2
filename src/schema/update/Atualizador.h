#pragma once
// The self-updater: reads the manifest versao.json of the update server (or
// of the local entry folder), checks its detached signature versao.json.sig
// against the update key of this build, downloads the newer package, checks its size,
// SHA-256 digest and ZIP structure before unpacking it into
// atualizacao/pronta, and later swaps the program files, keeping each replaced
// file as <name>.old and putting them all back when any step fails.
// Nothing downloaded is unpacked or installed before both checks passed.
#include "schema/update/Manifesto.h"
#include "schema/update/Versao.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class TConexao;

enum class TEstadoAtualizacao { eaOciosa, eaVerificando, eaSemNovidade, eaDisponivel, eaBaixando, eaConferindo, eaPronta, eaErro };

// The hooks installed at program start by the update settings unit: where the
// update address comes from and where the running version is recorded.
void DefinirProvedorEnderecoAtualizacao(std::function<QString()> provedor);
void DefinirGravadorVersao(std::function<void(const QString&)> gravador);

class TAtualizador {
public:
    // The program folder defaults to PastaDoPrograma; the running version is
    // read from the executable.
    explicit TAtualizador(const QString& pastaDoPrograma = {});
    ~TAtualizador();
    TAtualizador(const TAtualizador&) = delete;
    TAtualizador& operator=(const TAtualizador&) = delete;

    TEstadoAtualizacao Estado() const;
    TManifesto Manifesto() const;
    QString Erro() const;
    qint64 BytesBaixados() const { return FBaixado; }
    qint64 BytesTotal() const { return FTotal; }
    TVersao VersaoLocal() const;
    bool Ocupado() const;
    TConexao* ConexaoIdentidade = nullptr;
    void DefinirAoMudar(std::function<void()> aoMudar);
    std::function<void()> AoMudar() const;

    bool Configurado() const;
    QString UrlManifesto() const;

    // Start a pool task when none runs; otherwise do nothing.
    void Verificar();
    void VerificarEBaixar();
    void Baixar();
    void Cancelar() { FCancelar = true; }
    // Blocks until no background operation runs (shutdown, tests).
    void Aguardar();

    bool TemPacotePronto() const;
    TVersao VersaoPronta() const;
    int Percentual() const;
    QString DescricaoEstado() const;

    // A package waits and no check or download runs (only then may it be installed).
    bool PodeInstalar() const;
    // Drops a waiting package whose version is not above the running one (one
    // of the running version stays when it came from the local entry with
    // "reaplicar"); true when it was dropped.
    bool DescartarPacoteVencido();
    // Installs the ready package on the calling thread; refused while a check or
    // download runs and for a package that is not newer than the running version.
    bool Aplicar(QString& aErro);
    // Starts the program again about four seconds later; the caller then ends
    // the process. False (logged) when the program cannot be started.
    bool Reiniciar();
    static constexpr int EsperaReinicioMs = 4'000;
    void LimparRestos();
    void RegistrarVersaoDoTerminal();

    // The bodies of the pool tasks, runnable on the caller's thread.
    bool ChecarManifesto();
    bool BaixarPacote();
    // First step of every check; true when the check must stop here.
    bool ProcessarEntrada();

    // Reads the running version (replaced by tests).
    std::function<TVersao()> LerVersaoLocal;
    // Starts the executable without arguments, in the program folder, after
    // a pause (replaced by tests, which must not start the program).
    std::function<bool(const QString& executavel, int esperaMs, const QString& pasta)> IniciarDepois;

    QString Pasta(const QString& relativo = {}) const;
    QString Raiz() const;
    // The running program's file (replaced by tests).
    QString Executavel;
    // Limits of one answer of the update server (lowered by tests).
    int LimiteManifestoMs = 20'000;
    int LimitePacoteMs = 600'000;
    static constexpr qint64 TamanhoMaximoManifesto = 1024 * 1024;
    static constexpr qint64 TamanhoMaximoAssinatura = 1024;

private:
    void Iniciar(std::function<void()> corpo);
    void MudarEstado(TEstadoAtualizacao estado, const QString& erro = {});
    void Avisar();
    bool ConferirPacote(const QString& arquivo);
    bool PrepararPacote(const QString& arquivo);
    void DescartarEntrada(const QString& motivo, const QString& pacote);
    QString MensagemMinima(const TManifesto& m) const;
    QString UserAgent() const;
    bool Instalar(QStringList& novos, QStringList& trocados, QString& aErro);
    // The waiting folder proved again before it is installed: the signed
    // manifest kept beside it, the package's digest and every file's.
    bool ConferirPronta(QString& aErro);
    bool AplicarIdentidadeDoPacote(QString& aErro);
    void DesfazerAplicacao(const QStringList& novos, const QStringList& trocados, QString& aErro);
    bool DarModo(const QString& alvo, bool substitui, QFileDevice::Permissions modo) const;

    mutable std::mutex FTrava;
    std::condition_variable FLivre;
    TEstadoAtualizacao FEstado = TEstadoAtualizacao::eaOciosa;
    TManifesto FManifesto;
    // The manifest's bytes and signature as verified, kept with the package.
    QByteArray FManifestoBruto, FAssinaturaBruta;
    QString FErro;
    std::atomic<qint64> FBaixado{0};
    std::atomic<qint64> FTotal{0};
    int FUltimoPct = -1;
    bool FOcupado = false;
    std::atomic<bool> FCancelar{false};
    std::function<void()> FAoMudar;
    TVersao FVersaoLocal;
    QString FPasta;
};

// The single instance of the process, created on first use.
TAtualizador& Atualizador();

// "atualizacao/pronta" markers and files that are not program files.
bool EhMarcadorDoPacote(const QString& relativo);
