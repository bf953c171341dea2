/*
 * Finds, proves, stages and installs program updates, delivered by a server or dropped in a local
 * entry folder. A check runs on a pool thread, one at a time, and a package it accepts is
 * extracted to "atualizacao/pronta/" beside its signed manifest, with a version marker written
 * last. Aplicar proves that folder again, moves its files over the program's own while keeping the
 * old ones as ".old", and undoes the moves if a step fails. State, error and manifest are shared
 * under FTrava, and work on the ready folder is done under TTravaAplicacao, which keeps out other
 * processes of the same computer.
 */
#include "schema/update/Atualizador.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "schema/update/ClienteAtualizacao.h"
#include "schema/update/IdentidadeRevenda.h"
#include "schema/update/Pacote.h"
#include "schema/update/TravaAplicacao.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ctime>
#include <unistd.h>

namespace {
const QString kArea = QStringLiteral("Atualizacao");
// Holds the full version of the ready package. PrepararPacote writes it after the other steps have
// passed, so a folder without it, or with a blank one, does not count as ready.
const QString kMarcaPacote = QStringLiteral("_pacote.ok");
// Left when the manifest demands an identity file, so that Aplicar can refuse the folder if that
// file has gone missing since the extraction.
const QString kMarcaIdentidade = QStringLiteral("_identidade.obrigatoria");
// Listed among the markers so that it is not installed like a program file:
// AplicarIdentidadeDoPacote handles it on its own.
const QString kIdentidade = QStringLiteral("identidade-revenda.json");
// A package of the running version, taken from the local entry with "reaplicar".
const QString kMarcaReaplicar = QStringLiteral("_reaplicar.ok");
// The signed manifest, its signature and the package it names, kept in the
// waiting folder so that the installation (maybe by another process, at
// close) proves the folder again instead of trusting whatever is there.
const QString kManifestoGuardado = QStringLiteral("_versao.json");
const QString kAssinaturaGuardada = QStringLiteral("_versao.json.sig");
const QString kPacoteGuardado = QStringLiteral("_pacote.zip");

// Guards the two hooks below. They are copied out under it and called after it is released, so a
// slow hook, or one that sets a hook itself, does not block on this mutex.
QMutex g_travaGanchos;
std::function<QString()> g_provedorEndereco;
std::function<void(const QString&)> g_gravadorVersao;

// A file that cannot be opened gives an empty text, the same as an empty file; a caller that must
// tell the two apart passes erro. A leading byte order mark is removed, since it would become part
// of the first value read.
QString LerTextoUtf8(const QString& caminho, QString* erro = nullptr) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = f.errorString();
        return {};
    }
    QString t = QString::fromUtf8(f.readAll());
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    return t;
}

bool GravarTextoUtf8(const QString& caminho, const QString& texto) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) >= 0;
}

// The digest comes as lowercase hexadecimal, so the value it is compared with must be lowercase
// too. A file that cannot be opened gives an empty text, which a caller must not take for a match.
QString Sha256DoArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

// The last part of a manifest's "arquivo" (either separator).
QString NomeFinal(const QString& arquivo) {
    // The later of the two separators wins: "pkg/a.zip" gives 3 and the name "a.zip". With no
    // separator both searches give -1 and mid(0) returns the whole text.
    const int i = std::max(arquivo.lastIndexOf(QLatin1Char('/')), arquivo.lastIndexOf(QLatin1Char('\\')));
    return arquivo.mid(i + 1);
}

// Package files, relative to the ready folder, sorted so that an
// installation and its undo always go in the same order.
QStringList ArquivosDoPacote(const QString& pronta) {
    QStringList lista;
    QDirIterator it(pronta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir raiz(pronta);
    while (it.hasNext()) {
        const QString rel = raiz.relativeFilePath(it.next());
        // The markers are matched against the whole relative path, so only those at the top of the
        // folder are left out; a file of the same name in a subfolder is still listed.
        if (!EhMarcadorDoPacote(rel)) lista << rel;
    }
    lista.sort();
    return lista;
}

// A child of its own session waits and then becomes the program: no shell,
// the path is an argument list. Between fork and exec only async-signal-safe calls.
bool IniciarProgramaDepois(const QString& executavel, int esperaMs, const QString& pasta) {
    // The paths, the argument list and the wait are built before the fork, because allocating
    // memory in the child of a process with several threads could hang on a lock held by a thread
    // that does not exist there.
    const QByteArray exe = QFile::encodeName(executavel);
    const QByteArray dir = QFile::encodeName(pasta);
    char* const argv[] = {const_cast<char*>(exe.constData()), nullptr};
    // Splits milliseconds into seconds and nanoseconds, as nanosleep wants the second field below
    // one billion: 1500 ms becomes 1 s and 500,000,000 ns.
    const timespec espera{esperaMs / 1000, (esperaMs % 1000) * 1'000'000L};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        if (::chdir(dir.constData()) != 0) ::_exit(126);
        ::nanosleep(&espera, nullptr);
        ::execv(exe.constData(), argv);
        ::_exit(127);
    }
    // True means only that the child was created. A failed chdir or exec ends the child with 126
    // or 127, and this process does not look at that code.
    return pid > 0;
}

// exists() follows links and is false for a link whose target is gone. The second test counts such
// a link as present, so Instalar moves it aside instead of finding the name taken.
bool Existe(const QString& caminho) { return QFileInfo(caminho).exists() || QFileInfo(caminho).isSymLink(); }

// Files that hold this computer's connection and keys: written by the
// installation, never by an update (a package could otherwise point every
// computer at another database or take the keys of stored secrets).
const QStringList kNuncaTrocados{QStringLiteral("Conexao.dat"), QStringLiteral("Conexao.novo"),
                                 QStringLiteral("segredos.chave"), QStringLiteral("Banco.ini")};

// Returns the name as the package spells it, for the message, or an empty text when there is none.
// The case is ignored, so "CONEXAO.DAT" is caught as well, and the whole relative path is
// compared.
QString ArquivoProtegidoNoPacote(const QStringList& arquivos) {
    for (const QString& rel : arquivos)
        for (const QString& protegido : kNuncaTrocados)
            if (rel.compare(protegido, Qt::CaseInsensitive) == 0) return rel;
    return {};
}

QString MensagemArquivoProtegido(const QString& nome) {
    return QStringLiteral("O pacote traria o arquivo %1, que guarda a conexão ou as chaves deste computador e nunca é "
                          "trocado por uma atualização. Pacote recusado: nada foi alterado no sistema.")
        .arg(nome);
}

QByteArray LerBytes(const QString& caminho, QString* erro = nullptr) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = f.errorString();
        return {};
    }
    return f.readAll();
}
}

// Tells the ready folder's own files from the program files of the package. A new marker must be
// added here too: otherwise ArquivosDoPacote would install it in the program folder and
// DigestosDaPasta would see it as a difference from the package.
bool EhMarcadorDoPacote(const QString& relativo) {
    return relativo.compare(kMarcaPacote, Qt::CaseInsensitive) == 0 ||
           relativo.compare(kMarcaReaplicar, Qt::CaseInsensitive) == 0 ||
           relativo.compare(kMarcaIdentidade, Qt::CaseInsensitive) == 0 ||
           relativo.compare(kManifestoGuardado, Qt::CaseInsensitive) == 0 ||
           relativo.compare(kAssinaturaGuardada, Qt::CaseInsensitive) == 0 ||
           relativo.compare(kPacoteGuardado, Qt::CaseInsensitive) == 0 ||
           relativo.compare(kIdentidade, Qt::CaseInsensitive) == 0;
}

void DefinirProvedorEnderecoAtualizacao(std::function<QString()> provedor) {
    QMutexLocker l(&g_travaGanchos);
    g_provedorEndereco = std::move(provedor);
}

void DefinirGravadorVersao(std::function<void(const QString&)> gravador) {
    QMutexLocker l(&g_travaGanchos);
    g_gravadorVersao = std::move(gravador);
}

// Created at the first call and destroyed when the process ends, at which point the destructor
// waits for a check or download still running.
TAtualizador& Atualizador() {
    static TAtualizador instancia;
    return instancia;
}

TAtualizador::TAtualizador(const QString& pastaDoPrograma) : FPasta(pastaDoPrograma) {
    // Raiz() is joined to relative names by plain concatenation, so a folder given without its
    // final slash would yield "appatualizacao" instead of "app/atualizacao". An empty folder stays
    // empty, because that is how Raiz() knows to use the program's own.
    if (!FPasta.isEmpty() && !FPasta.endsWith(QLatin1Char('/'))) FPasta += QLatin1Char('/');
    Executavel = PastaDoPrograma::Executavel();
    LerVersaoLocal = [] { return TVersao::DoArquivo(PastaDoPrograma::Executavel()); };
    FVersaoLocal = LerVersaoLocal();
    IniciarDepois = IniciarProgramaDepois;
}

// The pool's task holds a bare pointer to this object, so destruction waits for the busy flag to
// fall. Setting FCancelar first makes a running download stop at its next progress report, and
// clearing FAoMudar stops later changes from reaching a screen that may be closing.
TAtualizador::~TAtualizador() {
    FCancelar = true;
    std::unique_lock l(FTrava);
    FAoMudar = nullptr;
    FLivre.wait(l, [this] { return !FOcupado; });
}

// Without a folder of its own, the program folder in force.
QString TAtualizador::Raiz() const { return FPasta.isEmpty() ? PastaDoPrograma::Caminho() : FPasta; }

QString TAtualizador::Pasta(const QString& relativo) const { return Raiz() + relativo; }

TEstadoAtualizacao TAtualizador::Estado() const {
    std::lock_guard l(FTrava);
    return FEstado;
}

TManifesto TAtualizador::Manifesto() const {
    std::lock_guard l(FTrava);
    return FManifesto;
}

QString TAtualizador::Erro() const {
    std::lock_guard l(FTrava);
    return FErro;
}

TVersao TAtualizador::VersaoLocal() const {
    std::lock_guard l(FTrava);
    return FVersaoLocal;
}

bool TAtualizador::Ocupado() const {
    std::lock_guard l(FTrava);
    return FOcupado;
}

void TAtualizador::DefinirAoMudar(std::function<void()> aoMudar) {
    std::lock_guard l(FTrava);
    FAoMudar = std::move(aoMudar);
}

std::function<void()> TAtualizador::AoMudar() const {
    std::lock_guard l(FTrava);
    return FAoMudar;
}

bool TAtualizador::Configurado() const { return !UrlManifesto().isEmpty(); }

// An empty result means "not configured": no provider, an empty address or a provider that threw.
// The last case is logged and goes no further, so Configurado() can be called without handling
// exceptions.
QString TAtualizador::UrlManifesto() const {
    std::function<QString()> provedor;
    {
        QMutexLocker l(&g_travaGanchos);
        provedor = g_provedorEndereco;
    }
    if (!provedor) return {};
    try {
        return UrlManifestoDe(provedor());
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("ler url"), MensagemDaExcecao(e));
        return {};
    }
}

// Testing and setting FOcupado under one lock lets a single task run. A request made meanwhile is
// dropped, not queued, and the caller is not told.
void TAtualizador::Iniciar(std::function<void()> corpo) {
    {
        std::lock_guard l(FTrava);
        if (FOcupado) return;
        FOcupado = true;
    }
    QThreadPool::globalInstance()->start([this, corpo = std::move(corpo)] {
        try {
            corpo();
        } catch (const std::exception& e) {
            // An exception must not leave a pool thread, so it ends here as the error state with
            // its message.
            MudarEstado(TEstadoAtualizacao::eaErro, MensagemDaExcecao(e));
        } catch (...) {
            MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("Falha desconhecida na atualização."));
        }
        {
            // The flag falls before the final notice. The notice sent with eaPronta comes while
            // the task is still busy, when PodeInstalar() is false; this later one lets the screen
            // ask again and find it true.
            std::lock_guard l(FTrava);
            FOcupado = false;
        }
        FLivre.notify_all();
        Avisar();
    });
}

void TAtualizador::Verificar() {
    Iniciar([this] { ChecarManifesto(); });
}

void TAtualizador::VerificarEBaixar() {
    Iniciar([this] {
        // ChecarManifesto is true only for a newer version that still has to be fetched, so a
        // package already waiting is not downloaded twice.
        if (ChecarManifesto()) BaixarPacote();
    });
}

void TAtualizador::Baixar() {
    Iniciar([this] { BaixarPacote(); });
}

void TAtualizador::Aguardar() {
    std::unique_lock l(FTrava);
    FLivre.wait(l, [this] { return !FOcupado; });
}

// State and error change together under the lock, so an earlier failure does not linger beside a
// new state. The lock is released before Avisar, which takes it again to read the callback.
void TAtualizador::MudarEstado(TEstadoAtualizacao estado, const QString& erro) {
    {
        std::lock_guard l(FTrava);
        FEstado = estado;
        FErro = erro;
    }
    if (!erro.isEmpty()) LogErro(kArea, QStringLiteral("falhou"), erro);
    Avisar();
}

void TAtualizador::Avisar() {
    // Works on a copy, so the callback can be replaced while a notice is still queued. What it
    // throws is swallowed, and with no application object it runs at once on the calling thread.
    const std::function<void()> cb = AoMudar();
    if (!cb) return;
    auto chamar = [cb] {
        try {
            cb();
        } catch (...) {
        }
    };
    // The callback always runs on the user-interface thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, chamar, Qt::QueuedConnection);
    else
        chamar();
}

bool TAtualizador::TemPacotePronto() const {
    return !LerTextoUtf8(Pasta(QStringLiteral("atualizacao/pronta/") + kMarcaPacote)).trimmed().isEmpty();
}

// Reads the marker on disk and not the manifest in memory, because the package may have been
// prepared by an earlier run or by another process.
TVersao TAtualizador::VersaoPronta() const {
    return TVersao::DoTexto(LerTextoUtf8(Pasta(QStringLiteral("atualizacao/pronta/") + kMarcaPacote)));
}

int TAtualizador::Percentual() const {
    // Both counters are copied once, so the test for zero and the division use the same total even
    // if the download changes it in between. 512 of 1000 bytes gives 51; a total still unknown
    // gives 0, and receiving more than announced stays at 100.
    const qint64 total = FTotal, baixado = FBaixado;
    if (total <= 0) return 0;
    return static_cast<int>(std::min<qint64>(100, std::llround(baixado * 100.0 / total)));
}

QString TAtualizador::DescricaoEstado() const {
    const TManifesto m = Manifesto();
    switch (Estado()) {
    case TEstadoAtualizacao::eaVerificando: return QStringLiteral("Procurando atualização...");
    case TEstadoAtualizacao::eaSemNovidade: return QStringLiteral("O sistema está na versão mais recente.");
    case TEstadoAtualizacao::eaDisponivel: return QStringLiteral("Versão ") + m.Versao.Texto() + QStringLiteral(" disponível.");
    case TEstadoAtualizacao::eaBaixando:
        return QStringLiteral("Baixando a versão %1... %2%").arg(m.Versao.Texto()).arg(Percentual());
    case TEstadoAtualizacao::eaConferindo: return QStringLiteral("Conferindo o pacote...");
    case TEstadoAtualizacao::eaPronta:
        // The version comes from the ready folder's marker, since no manifest may have been read
        // in this run.
        return QStringLiteral("Versão ") + VersaoPronta().Texto() + QStringLiteral(" pronta para instalar.");
    case TEstadoAtualizacao::eaErro: return Erro();
    case TEstadoAtualizacao::eaOciosa: break;
    }
    return {};
}

QString TAtualizador::UserAgent() const {
    return QStringLiteral("DEZArerav/") + VersaoLocal().Completa() + QStringLiteral(" (") +
           QFileInfo(PastaDoPrograma::Executavel()).fileName() + QLatin1Char(')');
}

QString TAtualizador::MensagemMinima(const TManifesto& m) const {
    return QStringLiteral("A versão ") + m.Versao.Texto() + QStringLiteral(" exige que o sistema esteja ") +
           QStringLiteral("pelo menos na ") + m.Minima.Texto() + QStringLiteral(" (aqui está na ") +
           VersaoLocal().Texto() + QStringLiteral("). Atualize pelo instalador completo.");
}

// Removing the manifest is what ends the entry, because ProcessarEntrada starts by looking for it.
// An empty pacote leaves the package file alone, for callers that have no name they can use as a
// path.
void TAtualizador::DescartarEntrada(const QString& motivo, const QString& pacote) {
    LogAviso(kArea, QStringLiteral("entrada descartada"), motivo);
    QFile::remove(Pasta(QStringLiteral("atualizacao/entrada/versao.json")));
    QFile::remove(Pasta(QStringLiteral("atualizacao/entrada/versao.json.sig")));
    if (!pacote.isEmpty()) QFile::remove(pacote);
}

// True means the check ends here, whether the package was staged, refused, or left to another
// process holding the lock. False lets ChecarManifesto go on to the server: no entry, an
// unreadable one, one whose package is not there yet, or one that is not newer than the installed
// version.
bool TAtualizador::ProcessarEntrada() {
    const QString manifesto = Pasta(QStringLiteral("atualizacao/entrada/versao.json"));
    if (!QFile::exists(manifesto)) return false;
    // The lock object lives until the method returns, covering both the reading of the entry and
    // the refilling of the ready folder.
    std::optional<TTravaAplicacao> trava;
    try {
        trava.emplace(Raiz());
    } catch (const std::exception&) {
        return true;  // another process of this computer is installing
    }
    LogPasso(kArea, QStringLiteral("entrada local"), manifesto);
    QString erro;
    const QByteArray bruto = LerBytes(manifesto, &erro);
    if (!erro.isEmpty()) {
        DescartarEntrada(QStringLiteral("nao consegui ler o manifesto: ") + erro, {});
        return false;
    }
    TManifesto m;
    if (!LerManifesto(QString::fromUtf8(bruto), {}, m, erro)) {
        DescartarEntrada(erro, {});
        return false;
    }
    // Only the last part of the package's address is used, since the file is expected beside the
    // manifest whatever folder the manifest names. The manifest is parsed before its signature is
    // checked just to obtain this name for the cleanup below.
    const QString nome = NomeFinal(m.UrlPacote);
    const QString pacote = Pasta(QStringLiteral("atualizacao/entrada/")) + nome;
    // Whoever can drop files here is not trusted more than the network.
    const QString assinatura = UrlAssinaturaDe(manifesto);
    const bool temAssinatura = QFileInfo(assinatura).isFile();
    if (!temAssinatura || !AssinaturaDoManifestoConfere(bruto, LerBytes(assinatura))) {
        LogErro(kArea, QStringLiteral("assinatura recusada"),
                temAssinatura ? QStringLiteral("entrada local: a assinatura nao confere") : QStringLiteral("entrada local: sem versao.json.sig"));
        // The name still comes from an unproved manifest here, so it becomes a path to delete only
        // if NomeDeEntradaSeguro accepts it; otherwise the package file stays where it is.
        DescartarEntrada(QStringLiteral("manifesto sem assinatura valida"),
                         NomeDeEntradaSeguro(nome) ? pacote : QString());
        QFile::remove(assinatura);
        MudarEstado(TEstadoAtualizacao::eaErro, temAssinatura ? MensagemAssinaturaRecusada() : MensagemAssinaturaAusente());
        return true;
    }
    // The entry is left in place, so a package still being copied into the folder can be picked up
    // by a later check.
    if (!NomeDeEntradaSeguro(nome) || !QFileInfo(pacote).isFile()) {
        LogAviso(kArea, QStringLiteral("entrada incompleta"), QStringLiteral("falta ") + nome);
        return false;
    }
    {
        std::lock_guard l(FTrava);
        // Read from the executable again, because another process may have installed an update
        // since this one started.
        FVersaoLocal = LerVersaoLocal();
    }
    const TVersao local = VersaoLocal();
    const int cmp = m.Versao.Compare(local);
    // With 2.0 installed, a 1.9 package is refused even if it asks to be reapplied, and a 2.0
    // package passes only when Reaplicar is set.
    if (cmp < 0 || (cmp == 0 && !m.Reaplicar)) {
        DescartarEntrada(QStringLiteral("pacote %1 nao e mais novo que o instalado %2").arg(m.Versao.Texto(), local.Texto()),
                         pacote);
        return false;
    }
    // The entry is kept in this case, so the message returns at each check until the installed
    // version reaches the minimum or the files are replaced.
    if (!m.Minima.Vazia() && local.Compare(m.Minima) < 0) {
        MudarEstado(TEstadoAtualizacao::eaErro, MensagemMinima(m));
        return true;
    }
    {
        std::lock_guard l(FTrava);
        // Must come before PrepararPacote: the size and digest it checks are read from FManifesto,
        // and the raw bytes and signature are what it stores in the ready folder.
        FManifesto = m;
        FManifestoBruto = bruto;
        FAssinaturaBruta = LerBytes(assinatura);
    }
    FBaixado = m.Tamanho;
    FTotal = m.Tamanho;
    // Emptied first, so that files left by another version do not mix with the ones about to be
    // extracted.
    QDir(Pasta(QStringLiteral("atualizacao/pronta"))).removeRecursively();
    if (PrepararPacote(pacote)) {
        // Without this marker DescartarPacoteVencido would see a package equal to the installed
        // version and delete it before it could be installed.
        if (cmp == 0) GravarTextoUtf8(Pasta(QStringLiteral("atualizacao/pronta/")) + kMarcaReaplicar, QStringLiteral("1"));
        DescartarEntrada(QStringLiteral("consumida - versao ") + m.Versao.Texto() + QStringLiteral(" foi para a fila"), pacote);
        LogInfo(kArea, QStringLiteral("entrada local"), QStringLiteral("versao ") + m.Versao.Texto() + QStringLiteral(" pronta para instalar"));
    } else {
        DescartarEntrada(QStringLiteral("pacote recusado na conferencia"), pacote);
    }
    return true;
}

bool TAtualizador::ChecarManifesto() {
    {
        std::lock_guard l(FTrava);
        FVersaoLocal = LerVersaoLocal();
    }
    // The local entry goes before the server, and when it settles the matter its state, ready or
    // error, must not be overwritten by the server check.
    if (ProcessarEntrada()) return false;
    DescartarPacoteVencido();
    const QString url = UrlManifesto();
    if (url.isEmpty()) {
        MudarEstado(TEstadoAtualizacao::eaOciosa);
        LogPasso(kArea, QStringLiteral("verificar"), QStringLiteral("sem URL configurada - nada a fazer"));
        return false;
    }
    MudarEstado(TEstadoAtualizacao::eaVerificando);
    LogPasso(kArea, QStringLiteral("verificar"), url);
    // The manifest is accepted over https only. Plain http earns an extra line in the log and then
    // the same refusal as any other address.
    if (!EhHttps(url)) {
        if (EhHttp(url))
            LogAviso(kArea, QStringLiteral("endereco sem https"),
                     QStringLiteral("o manifesto vem por http - troque o endereco de atualizacao para https"));
        MudarEstado(TEstadoAtualizacao::eaErro,
                    QStringLiteral("O endereço de atualização precisa começar com https://. Corrija-o em Configurações > "
                                   "Central de Configurações > Sistema > Atualização e conexões."));
        return false;
    }
    QByteArray bruto, assinatura;
    QString erro;
    try {
        bruto = TClienteAtualizacao(UserAgent()).BaixarTexto(url, LimiteManifestoMs, TamanhoMaximoManifesto);
    } catch (const std::exception& e) {
        MudarEstado(TEstadoAtualizacao::eaErro,
                    QStringLiteral("Não consegui falar com o servidor de atualizações. ") + MensagemDaExcecao(e));
        return false;
    }
    // The manifest names the package and its digest: nothing it says counts
    // before its signature is checked against this build's update key.
    try {
        assinatura = TClienteAtualizacao(UserAgent()).BaixarTexto(UrlAssinaturaDe(url), LimiteManifestoMs, TamanhoMaximoAssinatura);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("assinatura recusada"), UrlAssinaturaDe(url) + QStringLiteral(": ") + MensagemDaExcecao(e));
        MudarEstado(TEstadoAtualizacao::eaErro, MensagemAssinaturaAusente());
        return false;
    }
    // The check runs on the bytes as received, before they are decoded to text, because decoding
    // and encoding again could change them. For the same reason the raw bytes, not the parsed
    // fields, are kept for the ready folder.
    if (!AssinaturaDoManifestoConfere(bruto, assinatura)) {
        LogErro(kArea, QStringLiteral("assinatura recusada"), url + QStringLiteral(": a assinatura nao confere"));
        MudarEstado(TEstadoAtualizacao::eaErro, MensagemAssinaturaRecusada());
        return false;
    }
    TManifesto m;
    if (!LerManifesto(QString::fromUtf8(bruto), url, m, erro)) {
        MudarEstado(TEstadoAtualizacao::eaErro, erro);
        return false;
    }
    {
        std::lock_guard l(FTrava);
        FManifesto = m;
        FManifestoBruto = bruto;
        FAssinaturaBruta = assinatura;
    }
    const TVersao local = VersaoLocal();
    LogInfo(kArea, QStringLiteral("manifesto"),
            QStringLiteral("servidor %1 | local %2 | minima %3 | obrigatoria %4")
                .arg(m.Versao.Texto(), local.Texto(), m.Minima.Texto(), m.Obrigatoria ? QStringLiteral("S") : QStringLiteral("N")));
    // Reaplicar is not looked at here: an equal version coming from the server is no news, and
    // reapplying is possible only through the local entry.
    if (m.Versao.Compare(local) <= 0) {
        MudarEstado(TEstadoAtualizacao::eaSemNovidade);
        return false;
    }
    if (!m.Minima.Vazia() && local.Compare(m.Minima) < 0) {
        MudarEstado(TEstadoAtualizacao::eaErro, MensagemMinima(m));
        return false;
    }
    // A package of this same version left ready by an earlier run is offered again without a
    // download. If the ready one is of another version the check goes on, and BaixarPacote empties
    // the folder before fetching.
    if (TemPacotePronto() && VersaoPronta().Compare(m.Versao) == 0) {
        MudarEstado(TEstadoAtualizacao::eaPronta);
        return false;
    }
    MudarEstado(TEstadoAtualizacao::eaDisponivel);
    return true;
}

bool TAtualizador::BaixarPacote() {
    const TManifesto m = Manifesto();
    // With no manifest read there is no address, size or digest to work with, so it returns
    // without touching the state.
    if (!m.Lido) return false;
    FCancelar = false;
    FBaixado = 0;
    FTotal = m.Tamanho;
    // No real percentage is -1, so the first progress report differs from it and is announced even
    // at 0%.
    FUltimoPct = -1;
    const QDateTime inicio = LogInicio(kArea, QStringLiteral("baixar ") + m.Versao.Texto());
    const QString parte = Pasta(QStringLiteral("atualizacao/baixando.part"));
    // The waiting folder is emptied and filled again only under the install
    // lock: never under an installation running in another process.
    std::optional<TTravaAplicacao> trava;
    try {
        trava.emplace(Raiz());
    } catch (const std::exception&) {
        MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("Outro terminal deste micro está instalando a atualização agora."));
        return false;
    }
    try {
        QDir().mkpath(Pasta(QStringLiteral("atualizacao")));
        // The old marker goes together with the folder, so from here until PrepararPacote succeeds
        // there is nothing that Aplicar would accept.
        QDir(Pasta(QStringLiteral("atualizacao/pronta"))).removeRecursively();
        QFile::remove(parte);
        MudarEstado(TEstadoAtualizacao::eaBaixando);
        if (EhHttp(m.UrlPacote))
            LogAviso(kArea, QStringLiteral("endereco sem https"),
                     QStringLiteral("o pacote vem por http - quem o protege e o sha256 do manifesto"));
        const bool completo = TClienteAtualizacao(UserAgent()).BaixarArquivo(
            m.UrlPacote, parte, LimitePacoteMs, m.Tamanho, [this](qint64 recebidos, qint64 total) {
                FBaixado = recebidos;
                // A server that does not announce the size leaves the total taken from the
                // manifest, and the percentage keeps working.
                if (total > 0) FTotal = total;
                // Returning false stops the transfer, and BaixarArquivo then reports it as not
                // complete.
                if (FCancelar) return false;
                const int pct = Percentual();
                // Notifies when the whole percentage changes and not at each block received, so
                // the interface queue is not flooded.
                if (pct != FUltimoPct) {
                    FUltimoPct = pct;
                    Avisar();
                }
                return true;
            });
        if (!completo) {
            QFile::remove(parte);
            // Cancelling is not an error: the version goes back to being available, and since the
            // manifest is still in memory Baixar can start it again.
            MudarEstado(TEstadoAtualizacao::eaDisponivel);
            LogPasso(kArea, QStringLiteral("baixar"), QStringLiteral("cancelado pelo operador"));
            return false;
        }
        const bool ok = PrepararPacote(parte);
        // The partial file can go in either case, because PrepararPacote keeps its own copy of the
        // archive in the ready folder.
        QFile::remove(parte);
        if (ok) LogFim(kArea, QStringLiteral("baixar ") + m.Versao.Texto(), QStringLiteral("pacote conferido e extraido"), inicio);
        return ok;
    } catch (const std::exception& e) {
        MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("Falhou ao baixar a atualização: ") + MensagemDaExcecao(e));
        QDir(Pasta(QStringLiteral("atualizacao/pronta"))).removeRecursively();
        QFile::remove(parte);
        return false;
    }
}

// Compares the file with the manifest in memory, cheapest test first: presence, size, digest, then
// the ZIP structure. A failed test sets the error state itself, so callers just stop.
bool TAtualizador::ConferirPacote(const QString& arquivo) {
    const TManifesto m = Manifesto();
    const QFileInfo info(arquivo);
    if (!info.isFile()) {
        MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("O pacote baixado sumiu antes de ser conferido."));
        return false;
    }
    if (info.size() != m.Tamanho) {
        MudarEstado(TEstadoAtualizacao::eaErro,
                    QStringLiteral("O pacote chegou incompleto (%1 de %2 bytes). Vou tentar de novo na próxima abertura.")
                        .arg(info.size())
                        .arg(m.Tamanho));
        return false;
    }
    MudarEstado(TEstadoAtualizacao::eaConferindo);
    const QString obtido = Sha256DoArquivo(arquivo);
    // An empty expected digest is refused explicitly, since Sha256DoArquivo also returns an empty
    // text for a file it cannot open and the two would compare equal.
    if (m.Sha256.isEmpty() || obtido != m.Sha256) {
        LogErro(kArea, QStringLiteral("sha256 divergente"), QStringLiteral("esperado ") + m.Sha256 + QStringLiteral(" | obtido ") + obtido);
        MudarEstado(TEstadoAtualizacao::eaErro,
                    QStringLiteral("O pacote baixado não confere com a assinatura publicada. Nada foi alterado no sistema."));
        return false;
    }
    if (!ZipValido(arquivo)) {
        MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("O arquivo baixado não é um pacote válido."));
        return false;
    }
    return true;
}

// Turns a proved archive into a ready folder. A failure after the extraction begins removes the
// whole folder, so what remains is either complete with its marker or gone. The callers hold the
// install lock and have already emptied the folder.
bool TAtualizador::PrepararPacote(const QString& arquivo) {
    if (!ConferirPacote(arquivo)) return false;
    const TManifesto m = Manifesto();
    const QString pronta = Pasta(QStringLiteral("atualizacao/pronta/"));
    QString erro;
    if (!QDir().mkpath(pronta) || !ExtrairZip(arquivo, pronta, erro)) {
        LogErro(kArea, QStringLiteral("extrair"), erro);
        QDir(pronta).removeRecursively();
        MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("O arquivo baixado não é um pacote válido."));
        return false;
    }
    // Checked at this point so that such a package is turned down before it is offered; Aplicar
    // and Instalar repeat the check because the folder may wait on disk for a long time.
    const QString protegido = ArquivoProtegidoNoPacote(ArquivosDoPacote(pronta));
    if (!protegido.isEmpty()) {
        QDir(pronta).removeRecursively();
        LogErro(kArea, QStringLiteral("arquivo protegido"), QStringLiteral("o pacote traz ") + protegido);
        MudarEstado(TEstadoAtualizacao::eaErro, MensagemArquivoProtegido(protegido));
        return false;
    }
    if (m.Identidade) {
        if (!QFile::exists(pronta + kIdentidade)) {
            QDir(pronta).removeRecursively();
            MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("O pacote nao trouxe a identidade obrigatoria."));
            return false;
        }
        GravarTextoUtf8(pronta + kMarcaIdentidade, QStringLiteral("1"));
    }
    QByteArray bruto, assinatura;
    {
        // Copied under the lock and written to disk after it, so readers of the state do not wait
        // for the disk.
        std::lock_guard l(FTrava);
        bruto = FManifestoBruto;
        assinatura = FAssinaturaBruta;
    }
    QFile manifesto(pronta + kManifestoGuardado), sig(pronta + kAssinaturaGuardada);
    if (!manifesto.open(QIODevice::WriteOnly) || manifesto.write(bruto) != bruto.size() || !sig.open(QIODevice::WriteOnly) ||
        sig.write(assinatura) != assinatura.size() || !QFile::copy(arquivo, pronta + kPacoteGuardado)) {
        QDir(pronta).removeRecursively();
        MudarEstado(TEstadoAtualizacao::eaErro, QStringLiteral("Não consegui guardar o pacote conferido na pasta de atualização."));
        return false;
    }
    // Last step on purpose: TemPacotePronto looks only at this marker, so written earlier it would
    // present a half-filled folder as ready.
    GravarTextoUtf8(pronta + kMarcaPacote, m.Versao.Completa());
    MudarEstado(TEstadoAtualizacao::eaPronta);
    return true;
}

bool TAtualizador::PodeInstalar() const { return TemPacotePronto() && !Ocupado(); }

// True only when a waiting package was really removed. A typical case is another terminal having
// installed 2.1 already: ready and local are both 2.1, there is no reapply marker, and the folder
// goes. It takes the install lock itself, so the callers here call it without holding that lock.
bool TAtualizador::DescartarPacoteVencido() {
    if (!TemPacotePronto()) return false;
    const TVersao pronta = VersaoPronta();
    // Asks the executable directly instead of using the stored version, which may date from before
    // another process installed an update.
    const TVersao local = LerVersaoLocal();
    const int cmp = pronta.Compare(local);
    const bool reaplicar = QFile::exists(Pasta(QStringLiteral("atualizacao/pronta/")) + kMarcaReaplicar);
    if (cmp > 0 || (cmp == 0 && reaplicar)) return false;
    try {
        TTravaAplicacao trava(Raiz());
        QDir(Pasta(QStringLiteral("atualizacao/pronta"))).removeRecursively();
    } catch (const std::exception&) {
        return false;  // another process is installing: it decides
    }
    LogAviso(kArea, QStringLiteral("pacote descartado"),
             QStringLiteral("pacote %1 nao e mais novo que o instalado %2").arg(pronta.Texto(), local.Texto()));
    return true;
}

// Installs the ready package in this order: drop a stale one, take the lock, refuse missing
// identity or protected files, prove the folder, move the files, apply the identity. False comes
// with the reason in aErro. The new program runs only after a restart, which is left to Reiniciar.
bool TAtualizador::Aplicar(QString& aErro) {
    if (Ocupado()) {
        aErro = QStringLiteral("O sistema ainda está procurando ou baixando a atualização. Espere terminar e instale de novo.");
        return false;
    }
    if (TemPacotePronto()) {
        // Kept before the discard, because the marker it is read from disappears with the folder
        // and the message still needs the version.
        const TVersao pronta = VersaoPronta();
        if (DescartarPacoteVencido()) {
            aErro = QStringLiteral("A versão %1 que estava baixada não é mais nova que a instalada (%2): o pacote foi "
                                   "descartado.")
                        .arg(pronta.Texto(), LerVersaoLocal().Texto());
            return false;
        }
    }
    if (!TemPacotePronto()) {
        aErro = QStringLiteral("Não há pacote conferido para instalar.");
        return false;
    }
    const QString versao = VersaoPronta().Texto();
    const QDateTime inicio = LogInicio(kArea, QStringLiteral("aplicar ") + versao);
    std::optional<TTravaAplicacao> trava;
    try {
        trava.emplace(Raiz());
    } catch (const std::exception&) {
        aErro = QStringLiteral("Outro terminal deste micro está instalando a atualização agora.");
        LogAviso(kArea, QStringLiteral("aplicar"), aErro);
        return false;
    }
    const QString pronta = Pasta(QStringLiteral("atualizacao/pronta/"));
    if (QFile::exists(pronta + kMarcaIdentidade) && !QFile::exists(pronta + kIdentidade)) {
        aErro = QStringLiteral("Falta a identidade obrigatoria do pacote. Entregue a atualizacao novamente.");
        return false;
    }
    // A file this computer keeps for itself is named first: the clearest reason.
    if (const QString protegido = ArquivoProtegidoNoPacote(ArquivosDoPacote(pronta)); !protegido.isEmpty()) {
        aErro = MensagemArquivoProtegido(protegido);
        LogErro(kArea, QStringLiteral("aplicar recusado"), aErro);
        return false;
    }
    // A folder that fails this proof is deleted, as trying again would fail the same way. The two
    // refusals above leave the folder as it was.
    if (!ConferirPronta(aErro)) {
        LogErro(kArea, QStringLiteral("aplicar recusado"), aErro);
        QDir(pronta).removeRecursively();
        return false;
    }
    QStringList novos, trocados;
    // The identity goes last because DesfazerAplicacao restores files and not the database; it is
    // applied only once the files are all in place. If either step fails, the two lists tell the
    // undo how far the installation got.
    if (!Instalar(novos, trocados, aErro) || !AplicarIdentidadeDoPacote(aErro)) {
        DesfazerAplicacao(novos, trocados, aErro);
        LogErro(kArea, QStringLiteral("aplicar"), aErro);
        return false;
    }
    QDir(pronta).removeRecursively();
    LogFim(kArea, QStringLiteral("aplicar ") + versao, QStringLiteral("%1 arquivo(s) trocado(s)").arg(novos.size()), inicio);
    MudarEstado(TEstadoAtualizacao::eaOciosa);
    return true;
}

namespace {
// The files of a folder to compare with the package: the program files and
// the identity file, not the waiting folder's own markers.
QMap<QString, QString> DigestosDaPasta(const QString& pasta) {
    QMap<QString, QString> r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir raiz(pasta);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString rel = raiz.relativeFilePath(caminho);
        // The identity file is compared although it counts as a marker, because it comes from the
        // package; the other markers exist only in the ready folder and would make the comparison
        // fail.
        if (EhMarcadorDoPacote(rel) && rel.compare(kIdentidade, Qt::CaseInsensitive) != 0) continue;
        r.insert(rel, Sha256DoArquivo(caminho));
    }
    return r;
}
}  // namespace

// Relies on what is on disk and not on the manifest in memory, which may be empty or belong to
// another check. The chain is signature, manifest, stored archive, extracted files, and each link
// is proved by the one before it.
bool TAtualizador::ConferirPronta(QString& aErro) {
    const QString pronta = Pasta(QStringLiteral("atualizacao/pronta/"));
    const QString recusa = QStringLiteral("O pacote que esperava para instalar não confere com a atualização assinada: foi "
                                          "descartado e nada foi alterado no sistema. Baixe a atualização de novo.");
    const QByteArray bruto = LerBytes(pronta + kManifestoGuardado);
    TManifesto m;
    QString erro;
    // The signature is tested before the manifest is parsed, and a missing file arrives as empty
    // bytes. The version must also match the marker, since the marker is what the screens and the
    // log announce.
    if (bruto.isEmpty() || !AssinaturaDoManifestoConfere(bruto, LerBytes(pronta + kAssinaturaGuardada)) ||
        !LerManifesto(QString::fromUtf8(bruto), {}, m, erro) || m.Versao.Compare(VersaoPronta()) != 0) {
        LogErro(kArea, QStringLiteral("pacote pronto recusado"), QStringLiteral("sem o manifesto assinado da versao ") +
                                                                   VersaoPronta().Texto());
        aErro = recusa;
        return false;
    }
    const QString pacote = pronta + kPacoteGuardado;
    // The stored archive has to match the signed size and digest before its contents can serve as
    // the reference for the loose files.
    if (QFileInfo(pacote).size() != m.Tamanho || Sha256DoArquivo(pacote) != m.Sha256 || !ZipValido(pacote)) {
        LogErro(kArea, QStringLiteral("pacote pronto recusado"), QStringLiteral("o pacote guardado nao confere com o manifesto"));
        aErro = recusa;
        return false;
    }
    // Every file waiting is the package's own, unchanged, and none is missing.
    const QString conferencia = Pasta(QStringLiteral("atualizacao/conferencia/"));
    QDir(conferencia).removeRecursively();
    const bool extraiu = QDir().mkpath(conferencia) && ExtrairZip(pacote, conferencia, erro);
    // Comparing the two maps covers both paths and digests, so a file that was added, removed or
    // altered makes them differ.
    const bool iguais = extraiu && DigestosDaPasta(conferencia) == DigestosDaPasta(pronta);
    // Removed before the result is examined, so neither outcome leaves a second copy of the
    // package on disk.
    QDir(conferencia).removeRecursively();
    if (!iguais) {
        LogErro(kArea, QStringLiteral("pacote pronto recusado"), QStringLiteral("os arquivos da pasta pronta diferem do pacote"));
        aErro = recusa;
        return false;
    }
    return true;
}

// Replaces each file by two renames: "app" becomes "app.old", then the waiting "app" takes its
// place. The lists grow right after each rename succeeds, so at any failure they describe exactly
// what DesfazerAplicacao has to reverse. The caller must pass them empty and hold the install
// lock.
bool TAtualizador::Instalar(QStringList& novos, QStringList& trocados, QString& aErro) {
    const QString pronta = Pasta(QStringLiteral("atualizacao/pronta/"));
    const QStringList arquivos = ArquivosDoPacote(pronta);
    const QString protegido = ArquivoProtegidoNoPacote(arquivos);
    if (!protegido.isEmpty()) {
        aErro = MensagemArquivoProtegido(protegido);
        return false;
    }
    for (const QString& rel : arquivos) {
        const QString alvo = Raiz() + rel;
        if (!QDir().mkpath(QFileInfo(alvo).absolutePath())) {
            aErro = QStringLiteral("Falhou ao instalar ") + rel + QStringLiteral(": não consegui criar a pasta.");
            return false;
        }
        const bool substitui = Existe(alvo);
        // Read before the rename below, since afterwards there is no file under this name to ask.
        // For a file that did not exist the value is not used.
        const QFileDevice::Permissions modo = QFileInfo(alvo).permissions();
        if (substitui) {
            const QString velho = alvo + QStringLiteral(".old");
            // QFile::rename does not overwrite, so a ".old" left by an earlier update has to go
            // first. If it cannot be removed, this target has not been touched yet.
            if (Existe(velho) && !QFile::remove(velho)) {
                aErro = QStringLiteral("Não consegui limpar ") + rel + QStringLiteral(".old") +
                        QStringLiteral(". Feche o sistema em todos os terminais e ") + QStringLiteral("tente de novo.");
                return false;
            }
            // Renaming keeps the old contents intact for the undo and for processes still running
            // from that file, which writing over it would not.
            if (!QFile::rename(alvo, velho)) {
                aErro = QStringLiteral("Não consegui liberar ") + rel + QStringLiteral(". Verifique se ele está aberto em outro programa.");
                return false;
            }
            trocados << rel;
        }
        QFile origem(pronta + rel);
        if (!origem.rename(alvo)) {
            aErro = QStringLiteral("Falhou ao instalar ") + rel + QStringLiteral(": ") + origem.errorString();
            return false;
        }
        // Recorded before the permissions are set, so a file that fails in DarModo is also taken
        // back by the undo.
        novos << rel;
        if (!DarModo(alvo, substitui, modo)) {
            aErro = QStringLiteral("Falhou ao instalar ") + rel + QStringLiteral(": não consegui dar as permissões do arquivo.");
            return false;
        }
    }
    return true;
}

bool TAtualizador::AplicarIdentidadeDoPacote(QString& aErro) {
    const QString arquivo = Pasta(QStringLiteral("atualizacao/pronta/")) + kIdentidade;
    // No identity file is a success: packages may come without one, and Aplicar has already
    // refused a folder where it was mandatory and missing.
    if (!QFile::exists(arquivo)) return true;
    if (!ConexaoIdentidade) {
        const QString destino = Raiz() + kIdentidade;
        // QFile::copy does not overwrite, so an identity left pending by an earlier update must be
        // removed for the newer one to take its place.
        QFile::remove(destino);
        QFile f(arquivo);
        if (!f.copy(destino)) {
            aErro = QStringLiteral("Falhou ao guardar a identidade pendente: ") + f.errorString();
            return false;
        }
        LogInfo(kArea, QStringLiteral("identidade pendente"),
                QStringLiteral("o programa esta na copia do banco: a identidade entra na primeira abertura pelo servidor"));
        return true;
    }
    try {
        QString erro;
        const QString texto = LerTextoUtf8(arquivo, &erro);
        // Thrown so that a read failure leaves through the same handler as a failure of the
        // database.
        if (!erro.isEmpty()) throw Excecao(erro);
        if (!AplicarIdentidade(*ConexaoIdentidade, texto, aErro)) return false;
    } catch (const std::exception& e) {
        aErro = MensagemDaExcecao(e);
        return false;
    }
    return true;
}

// Reverses Instalar from its lists. The new files leave first, because a ".old" cannot be renamed
// back while its name is taken. They return to the ready folder, which is then whole again and can
// pass ConferirPronta at the next attempt.
void TAtualizador::DesfazerAplicacao(const QStringList& novos, const QStringList& trocados, QString& aErro) {
    const QString pronta = Pasta(QStringLiteral("atualizacao/pronta/"));
    for (auto it = novos.crbegin(); it != novos.crend(); ++it) {
        QFile novo(Raiz() + *it);
        if (!novo.exists()) continue;
        QDir().mkpath(QFileInfo(pronta + *it).absolutePath());
        if (!novo.rename(pronta + *it))
            LogErro(kArea, QStringLiteral("desfazer"), QStringLiteral("o novo ") + *it + QStringLiteral(" nao saiu: ") + novo.errorString());
    }
    QStringList pendentes;
    for (auto it = trocados.crbegin(); it != trocados.crend(); ++it) {
        const QString alvo = Raiz() + *it;
        QFile velho(alvo + QStringLiteral(".old"));
        // With the ".old" present it must go back, and a failure makes it pending. With it absent,
        // the file is pending only if nothing is left under the original name either.
        if (velho.exists()) {
            if (!velho.rename(alvo)) pendentes << *it + QStringLiteral(" (") + velho.errorString() + QLatin1Char(')');
        } else if (!Existe(alvo)) {
            pendentes << *it + QStringLiteral(" (o ") + QStringLiteral(".old") + QStringLiteral(" sumiu)");
        }
    }
    if (pendentes.isEmpty()) {
        LogAviso(kArea, QStringLiteral("aplicar desfeito"),
                 QStringLiteral("%1 arquivo(s) restaurado(s) de %2 trocado(s)").arg(trocados.size()).arg(trocados.size()));
        return;
    }
    LogErro(kArea, QStringLiteral("aplicar desfeito com pendencias"),
            QStringLiteral("%1 restaurado(s), %2 NAO voltaram: %3")
                .arg(trocados.size() - pendentes.size())
                .arg(pendentes.size())
                .arg(pendentes.join(QStringLiteral(", "))));
    // Added to the error that caused the undo, so the user sees both the reason and the files left
    // behind. With 5 replaced and 1 pending, the log tells of 4 restored and this text names the
    // one that was not.
    aErro += QStringLiteral("\n\nAtenção: %1 arquivo(s) não voltaram à versão anterior (%2). Os originais continuam na pasta do "
                            "sistema com a extensão %3 -- não apague esses arquivos e fale com o suporte antes de abrir o "
                            "sistema de novo.")
                 .arg(pendentes.size())
                 .arg(pendentes.join(QStringLiteral(", ")), QStringLiteral(".old"));
}

// A new file takes the mode of the file it replaces (a ZIP made elsewhere
// carries none); the program itself always stays executable.
bool TAtualizador::DarModo(const QString& alvo, bool substitui, QFileDevice::Permissions modo) const {
    // A replacement takes the mode saved by Instalar; a file with no predecessor keeps the one it
    // was extracted with.
    QFileDevice::Permissions novo = substitui ? modo : QFileInfo(alvo).permissions();
    // Absolute paths are compared, because the target and Executavel may be written differently.
    // Without the added bits, an executable whose saved mode lacked them could not be started by
    // Reiniciar.
    if (QFileInfo(alvo).absoluteFilePath() == QFileInfo(Executavel).absoluteFilePath())
        novo |= QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::ExeOther;
    // A mode that is already right counts as success with no call, so setPermissions cannot fail
    // where nothing had to change.
    return novo == QFileInfo(alvo).permissions() || QFile::setPermissions(alvo, novo);
}

// Only starts the new process, which waits EsperaReinicioMs before becoming the program; closing
// this one is up to the caller. The executable bit is tested beforehand, because a failed exec in
// the child would not be reported back.
bool TAtualizador::Reiniciar() {
    const QString exe = Executavel;
    if (!QFileInfo(exe).isExecutable() || !IniciarDepois(exe, EsperaReinicioMs, Raiz())) {
        LogErro(kArea, QStringLiteral("reiniciar"), QStringLiteral("nao consegui iniciar ") + exe);
        return false;
    }
    LogInfo(kArea, QStringLiteral("reiniciar"), exe);
    return true;
}

void TAtualizador::LimparRestos() {
    try {
        // Created here so that whoever delivers a package by hand finds the folder waiting.
        QDir().mkpath(Pasta(QStringLiteral("atualizacao/entrada")));
        DescartarPacoteVencido();
        const QDir pasta(Raiz());
        // The ".old" files are what the undo needs, so they outlive the installation and are
        // removed by this later call. One that cannot be deleted is passed over without an error
        // and tried again next time.
        for (const QString& nome : pasta.entryList({QStringLiteral("*.old")}, QDir::Files | QDir::Hidden))
            if (QFile::remove(pasta.filePath(nome))) LogPasso(kArea, QStringLiteral("faxina"), QStringLiteral("removido ") + nome);
        // A partial download is not resumed, so what an interrupted run left behind is of no use.
        QFile::remove(Pasta(QStringLiteral("atualizacao/baixando.part")));
        for (const QString& nome : pasta.entryList({QStringLiteral("*.exea")}, QDir::Files | QDir::Hidden))
            if (QFile::remove(pasta.filePath(nome)))
                LogPasso(kArea, QStringLiteral("faxina"), QStringLiteral("removido legado ") + nome);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("faxina"), MensagemDaExcecao(e));
    }
}

// Hands the recorder the executable's name and full version, such as "app 2.1.0". With no recorder
// set it does nothing, and a failure is only logged, so the program goes on without the record.
void TAtualizador::RegistrarVersaoDoTerminal() {
    std::function<void(const QString&)> gravador;
    {
        QMutexLocker l(&g_travaGanchos);
        gravador = g_gravadorVersao;
    }
    if (!gravador) return;
    try {
        const QString texto = QFileInfo(PastaDoPrograma::Executavel()).fileName() + QLatin1Char(' ') + VersaoLocal().Completa();
        // Cut to 40 characters, so a long executable name can push the end of the version out of
        // the text.
        gravador(texto.left(40));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("registrar versao"), MensagemDaExcecao(e));
    }
}
