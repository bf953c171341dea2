/*
 * Takes the updater through its whole path against a local HTTPS simulator: reading the manifest
 * and its signature, downloading, unpacking into atualizacao/pronta, and swapping files in the
 * program folder. The state moves with those steps, and a test asserts it together with the files
 * on disk, since a refusal has to leave the program folder as it was. Packages also arrive through
 * atualizacao/entrada, which joins the same path at the ready folder. Version parsing, manifest
 * rules and redirects are tested first without a network. Installing depends on an earlier check
 * and download, so most tests call ChecarManifesto, BaixarPacote and Aplicar in that order.
 */
#include "Fixtures.h"

#include "platform/crypto/Resumo.h"
#include "schema/update/Atualizador.h"
#include "schema/update/ClienteAtualizacao.h"
#include "schema/update/Manifesto.h"
#include "schema/update/SituacaoAtualizacao.h"
#include "schema/localcopy/ModoLocal.h"
#include "core/dialogs/Dialogo.h"
#include "schema/update/TravaAplicacao.h"
#include "sim/atualizacao/ServidorAtualizacao.h"
#include "support/AssinaturaDeTeste.h"
#include "support/BancoMigrado.h"
#include "support/CifraDeTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace {
using TEntradas = QList<QPair<QString, QByteArray>>;

QString Hex(const QByteArray& dados) { return QString::fromLatin1(Sha256(dados).toHex()); }

// Builds a manifest that matches the given package in size and hash. Fields in extra are applied
// last, so they can add to the defaults or replace them. Equal arguments give the same bytes,
// which lets a signature be made from a second call.
QString Manifesto(const QString& versao, const QByteArray& pacote, const QJsonObject& extra = {}) {
    QJsonObject o{{"versao", versao}, {"arquivo", "pacote.zip"}, {"tamanho", pacote.size()}, {"sha256", Hex(pacote)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
    return QString::fromUtf8(QJsonDocument(o).toJson());
}

// Gives each test a program folder with two old files, a simulator and an updater. The address and
// the local version are plain members, so a test can change the situation between two calls.
class Atualizacao : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        // The simulator shows its own certificate, which no system authority has issued. Without
        // adding it here each HTTPS request to it would fail.
        TClienteAtualizacao::DefinirAutoridadesExtras({TServidorAtualizacaoSim::Certificado()});
        // The address is read when the updater asks for it, not now, so assigning endereco later
        // is enough. LerVersaoLocal below works the same way with local.
        DefinirProvedorEnderecoAtualizacao([this] { return endereco; });
        at = std::make_unique<TAtualizador>(Pasta());
        at->LerVersaoLocal = [this] { return local; };
        GravarTexto(NaPasta("quintavera.bin"), "programa 4.2");
        GravarTexto(NaPasta("leiame.txt"), "leia 4.2");
    }
    void TearDown() override {
        // The updater goes before the address provider, which captures this fixture.
        at.reset();
        DefinirProvedorEnderecoAtualizacao({});
        TesteComPasta::TearDown();
    }
    // Publishes a package and its manifest on the simulator; the configured
    // address is the folder.
    QByteArray Publicar(const QString& versao, const TEntradas& entradas, const QJsonObject& extra = {}) {
        const QByteArray zip = CriarZip(entradas);
        sim.Servir("/pub/pacote.zip", zip);
        sim.ServirManifesto("/pub/versao.json", Manifesto(versao, zip, extra).toUtf8());
        // The address has no file name; the updater has to add versao.json to it by itself.
        endereco = sim.Base() + "pub";
        return zip;
    }
    // Two entries replace installed files and lib/extra.so is new, in a folder that does not exist
    // yet. Undoing an installation has to treat the two kinds differently: restore the first and
    // remove the second.
    static TEntradas Novos() {
        return {{"quintavera.bin", "programa 4.3"}, {"leiame.txt", "leia 4.3"}, {"lib/extra.so", "biblioteca"}};
    }
    QStringList Pronta() const {
        QStringList l = QDir(NaPasta("atualizacao/pronta")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        l.sort();
        return l;
    }
    // Looks for leftovers as well as for contents: a .old file or the new library would show that
    // a swap had begun and was not fully undone.
    void ProgramaIntocado() {
        EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.2");
        EXPECT_EQ(LerTexto(NaPasta("leiame.txt")), "leia 4.2");
        EXPECT_FALSE(QFile::exists(NaPasta("quintavera.bin.old")));
        EXPECT_FALSE(QFile::exists(NaPasta("lib/extra.so")));
    }

    // Declared before the updater and so destroyed after it, which keeps the server there for as
    // long as the updater may still talk to it.
    TServidorAtualizacaoSim sim;
    QString endereco;
    TVersao local = TVersao::DoTexto("4.2.0.15");
    std::unique_ptr<TAtualizador> at;
};
}

// Pins how loosely a version text is read and how strictly it is compared.
TEST(Versao, LeituraEComparacao) {
    struct Caso {
        const char* texto;
        const char* completa;
    };
    // Surrounding spaces and a leading v are dropped, missing parts count as 0 and a fifth part is
    // ignored. A part that is not a plain number becomes 0, so 4.x.1 reads as 4.0.1.0. Parts are
    // capped at 65535.
    const Caso casos[] = {
        {"4.2.1.77", "4.2.1.77"}, {" v4.2.1 ", "4.2.1.0"}, {"V4.2", "4.2.0.0"}, {"", "0.0.0.0"},
        {"4.x.1", "4.0.1.0"},     {"70000.1.2.3", "65535.1.2.3"}, {"4.2.1.9.9", "4.2.1.9"}, {"-3.1", "0.1.0.0"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TVersao::DoTexto(c.texto).Completa(), c.completa) << c.texto;

    struct Ordem {
        const char* a;
        const char* b;
        int sinal;
    };
    const Ordem ordens[] = {
        {"v4.2.1", "4.2.1", 0},   {"4.2.1.1", "4.2.1.900", 0}, {"4.2.10", "4.2.9", 1},
        {"4.10.0", "4.9.99", 1},  {"3.99.99", "4.0.0", -1},    {"4.2", "4.2.0.5", 0},
    };
    for (const Ordem& o : ordens) {
        const int r = TVersao::DoTexto(o.a).Compare(TVersao::DoTexto(o.b));
        // Reduces the result to its sign, because Compare may answer with a number other than 1 or
        // -1.
        EXPECT_EQ((r > 0) - (r < 0), o.sinal) << o.a << " x " << o.b;
    }
    EXPECT_TRUE(TVersao::DoTexto("0.0.0.12").Vazia());
    EXPECT_EQ(TVersao::DoTexto("4.2.1.7").Texto(), "4.2.1");
}

TEST(Versao, EnderecoDoManifesto) {
    // An address that already ends in .json, in whatever case, is kept. A last segment that is
    // another file, such as quintavera.exe, is replaced by versao.json, and a segment without an
    // extension is taken as a folder. A text without a slash gives an empty result.
    const std::pair<const char*, const char*> casos[] = {
        {"https://upd.example/arerav", "https://upd.example/arerav/versao.json"},
        {"https://upd.example/arerav/", "https://upd.example/arerav/versao.json"},
        {"https://upd.example/arerav/quintavera.exe", "https://upd.example/arerav/versao.json"},
        {"https://upd.example/arerav/canal.JSON", "https://upd.example/arerav/canal.JSON"},
        {"https://upd.example", "https://upd.example/versao.json"},
        {" upd.example/pub ", "upd.example/pub/versao.json"},
        {"semBarra", ""},
        {"   ", ""},
    };
    for (const auto& [u, esperado] : casos) EXPECT_EQ(UrlManifestoDe(u), esperado) << u;
}

TEST(Versao, ManifestoRecusadoAntesDeBaixar) {
    const QString sha(64, 'a');
    struct Caso {
        QJsonObject o;
        QString erro;
    };
    // A manifest that passes the rules. The cases below spoil one field each, so the error text
    // belongs to that field.
    const QJsonObject bom{{"versao", "4.3.0"}, {"arquivo", "p.zip"}, {"tamanho", 10}, {"sha256", sha}};
    // Copies the good manifest and changes one key. An undefined value removes the key, which
    // separates a missing size from a size of 0; both get the same message.
    auto com = [&](const char* k, const QJsonValue& v) {
        QJsonObject o = bom;
        if (v.isUndefined()) o.remove(k);
        else o[k] = v;
        return o;
    };
    const Caso casos[] = {
        {com("versao", "0.0.0.4"), "O manifesto não traz o número da versão."},
        {com("arquivo", "  "), "O manifesto não diz qual arquivo baixar."},
        {com("tamanho", 0), "O manifesto não traz o tamanho do pacote. Gere a atualização de novo pela ferramenta de publicação."},
        {com("tamanho", QJsonValue::Undefined), "O manifesto não traz o tamanho do pacote. Gere a atualização de novo pela ferramenta de publicação."},
        {com("sha256", QString(63, 'a')), "O manifesto não traz o sha256 do pacote (ou ele está torto). Gere a atualização de novo pela ferramenta de publicação."},
        {com("sha256", QString(63, 'a') + "g"), "O manifesto não traz o sha256 do pacote (ou ele está torto). Gere a atualização de novo pela ferramenta de publicação."},
        {com("arquivo", "ftp://outro/p.zip"), "Não consegui montar o endereço do pacote."},
    };
    for (const Caso& c : casos) {
        TManifesto m;
        QString erro;
        EXPECT_FALSE(LerManifesto(QString::fromUtf8(QJsonDocument(c.o).toJson()), "https://u.example/pub/versao.json", m, erro));
        EXPECT_EQ(erro, c.erro);
        // A refused manifest must not look read, or a caller could go on to download from it.
        EXPECT_FALSE(m.Lido);
    }
    TManifesto m;
    QString erro;
    EXPECT_FALSE(LerManifesto("[1]", "https://u/x", m, erro));
    EXPECT_EQ(erro, "O servidor respondeu, mas o conteúdo não é um manifesto válido.");
    // Spaces around the hash are trimmed and capitals are lowered, so later comparisons can use
    // one form.
    ASSERT_TRUE(LerManifesto(QString::fromUtf8(QJsonDocument(com("sha256", " " + QString(64, 'A') + " ")).toJson()),
                             "https://u.example/pub/versao.json", m, erro));
    // The package name is resolved against the manifest's folder: p.zip beside /pub/versao.json
    // becomes /pub/p.zip.
    EXPECT_EQ(m.UrlPacote, "https://u.example/pub/p.zip");
    EXPECT_EQ(m.Sha256, QString(64, 'a'));
    // The optional fields are missing from this manifest, and missing means off.
    EXPECT_FALSE(m.Obrigatoria || m.Identidade || m.Reaplicar);
    EXPECT_TRUE(m.Minima.Vazia());
}

TEST(Versao, Redirecionamentos) {
    struct Caso {
        const char* atual;
        const char* destino;
        const char* saida;  // nullptr: refused with `erro`
        const char* erro;
    };
    // The targets cover the forms a Location header can take. One starting with // takes the
    // current scheme, one starting with / keeps host and port, and a bare name replaces the last
    // segment. Going from https to http is refused, as is another scheme.
    const Caso casos[] = {
        {"https://a.example/p/v.json", "https://b.example/x.json", "https://b.example/x.json", ""},
        {"https://a.example/p/v.json", "//c.example/y", "https://c.example/y", ""},
        {"https://a.example:8443/p/v.json", "/raiz/z.json", "https://a.example:8443/raiz/z.json", ""},
        {"https://a.example/p/v.json", "w.json", "https://a.example/p/w.json", ""},
        {"https://a.example", "w.json", "https://a.example/w.json", ""},
        {"https://a.example/p/v.json", "", nullptr, "O servidor mandou redirecionar, mas não disse para onde."},
        {"https://a.example/p/v.json", "ftp://a.example/v.json", nullptr,
         "O servidor redirecionou para um endereço que não é http/https: ftp://a.example/v.json"},
        {"https://a.example/p/v.json", "http://a.example/v.json", nullptr,
         "O servidor de atualizações redirecionou de https para http (http://a.example/v.json). Recusado: por http o "
         "pacote pode ser trocado no caminho."},
        {"a.example/p", "x", nullptr, "Endereço de atualização inválido: a.example/p"},
    };
    for (const Caso& c : casos) {
        QString saida, erro;
        const bool ok = ResolverRedirecionamento(c.atual, c.destino, saida, erro);
        EXPECT_EQ(ok, c.saida != nullptr) << c.destino;
        if (c.saida) EXPECT_EQ(saida, c.saida);
        else EXPECT_EQ(erro, c.erro);
    }
}

// Walks the whole path once without a failure: check, download, install, and the removal of
// leftovers at a later time.
TEST_F(Atualizacao, PacoteBomBaixadoConferidoEInstaladoComOsAntigosGuardados) {
    Publicar("4.3.0", Novos(), {{"notas", "  Nova tela de caixa  "}, {"obrigatoria", true}});
    ASSERT_TRUE(at->ChecarManifesto()) << at->Erro().toStdString();
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaDisponivel);
    EXPECT_EQ(at->DescricaoEstado(), "Versão 4.3.0 disponível.");
    EXPECT_EQ(at->Manifesto().Notas, "Nova tela de caixa");
    EXPECT_TRUE(at->Manifesto().Obrigatoria);
    // The signature is fetched right after the manifest. The package is not requested during the
    // check.
    EXPECT_EQ(sim.Pedidos(), (QStringList{"/pub/versao.json", "/pub/versao.json.sig"}));
    EXPECT_TRUE(sim.UltimoAgente().startsWith("DEZArerav/4.2.0.15 (")) << sim.UltimoAgente().toStdString();

    ASSERT_TRUE(at->BaixarPacote()) << at->Erro().toStdString();
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaPronta);
    EXPECT_EQ(at->Percentual(), 100);
    EXPECT_TRUE(at->TemPacotePronto());
    EXPECT_EQ(at->VersaoPronta().Completa(), "4.3.0.0");
    EXPECT_EQ(at->DescricaoEstado(), "Versão 4.3.0 pronta para instalar.");
    // The partial file is gone once its contents have been unpacked into the ready folder.
    EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/baixando.part")));
    ProgramaIntocado();  // nothing changes before the installation

    // A new check that finds the same version goes straight to ready.
    EXPECT_FALSE(at->ChecarManifesto());
    // The check returned false although a newer version exists, because true means there is
    // something to download. The package is already here.
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaPronta);

    QString erro;
    ASSERT_TRUE(at->Aplicar(erro)) << erro.toStdString();
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.3");
    EXPECT_EQ(LerTexto(NaPasta("lib/extra.so")), "biblioteca");
    // The replaced files stay beside the new ones under .old until LimparRestos runs, so a later
    // failure in the same installation could still restore them.
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin.old")), "programa 4.2");
    EXPECT_EQ(LerTexto(NaPasta("leiame.txt.old")), "leia 4.2");
    EXPECT_FALSE(QDir(NaPasta("atualizacao/pronta")).exists());
    EXPECT_FALSE(at->TemPacotePronto());
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaOciosa);

    GravarTexto(NaPasta("antigo.exea"), "x");
    // Removes the .old and .exea files and leaves the program itself alone. The folder for local
    // deliveries exists afterwards.
    at->LimparRestos();
    EXPECT_FALSE(QFile::exists(NaPasta("quintavera.bin.old")));
    EXPECT_FALSE(QFile::exists(NaPasta("antigo.exea")));
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.3");
    EXPECT_TRUE(QDir(NaPasta("atualizacao/entrada")).exists());
}

// Runs check and download as one background task. Three requests in total show that the second
// call started nothing of its own.
TEST_F(Atualizacao, VerificarEBaixarRodaNaFilaDeTarefas) {
    Publicar("4.3.0", Novos());
    at->VerificarEBaixar();
    at->VerificarEBaixar();  // ignored while the first runs
    at->Aguardar();
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaPronta) << at->Erro().toStdString();
    EXPECT_FALSE(at->Ocupado());
    EXPECT_EQ(sim.Pedidos(), (QStringList{"/pub/versao.json", "/pub/versao.json.sig", "/pub/pacote.zip"}));
}

TEST_F(Atualizacao, TamanhoOuAssinaturaErradosNaoAplicamNada) {
    // Keeps the real package so the manifest can be wrong about it in one respect at a time: one
    // byte too long, or the right length with the hash of other data.
    const QByteArray zip = CriarZip(Novos());
    struct Caso {
        qint64 tamanho;
        QString sha;
        QString erro;
    };
    const Caso casos[] = {
        {zip.size() + 1, Hex(zip),
         QStringLiteral("O pacote chegou incompleto (%1 de %2 bytes). Vou tentar de novo na próxima abertura.")
             .arg(zip.size())
             .arg(zip.size() + 1)},
        {zip.size(), Hex("outro pacote"),
         "O pacote baixado não confere com a assinatura publicada. Nada foi alterado no sistema."},
    };
    for (const Caso& c : casos) {
        sim.Servir("/pub/pacote.zip", zip);
        sim.ServirManifesto("/pub/versao.json",
                   QJsonDocument(QJsonObject{{"versao", "4.3.0"}, {"arquivo", "pacote.zip"}, {"tamanho", c.tamanho}, {"sha256", c.sha}})
                       .toJson());
        endereco = sim.Base() + "pub/";
        // The manifest is well formed and signed, so the check accepts it. The mismatch can come
        // to light after the download.
        ASSERT_TRUE(at->ChecarManifesto());
        EXPECT_FALSE(at->BaixarPacote());
        EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaErro);
        EXPECT_EQ(at->Erro(), c.erro);
        EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/baixando.part")));
        EXPECT_FALSE(QDir(NaPasta("atualizacao/pronta")).exists());
        EXPECT_FALSE(at->TemPacotePronto());
        QString erro;
        EXPECT_FALSE(at->Aplicar(erro));
        // The failed download leaves nothing that Aplicar could take up; it reports a missing
        // package, not the download error.
        EXPECT_EQ(erro, "Não há pacote conferido para instalar.");
        ProgramaIntocado();
    }
    // The log holds both hashes, which tells a wrong manifest from a damaged download.
    EXPECT_TRUE(LinhasDoLog("Atualizacao").filter("sha256 divergente").filter("esperado " + Hex("outro pacote") + " | obtido " + Hex(zip)).size() == 1);
}

TEST_F(Atualizacao, PacoteQueNaoEZipOuQueSaiDaPastaERecusado) {
    // Every entry name that could leave the folder or mean a drive or another
    // separator: a parent step, an absolute path, a backslash, a colon.
    QList<QByteArray> pacotes{QByteArray("isto nao e um zip")};
    // Each archive starts with the harmless entry ok.txt. Refusing the whole package, instead of
    // skipping the bad entry, is what keeps the ready folder from existing afterwards.
    for (const char* nome : {"../fora.txt", "/tmp/fora.txt", "pasta\\..\\..\\fora.txt", "C:fora.txt"})
        pacotes << CriarZip(TEntradas{{"ok.txt", "a"}, {nome, "invasor"}});
    for (const QByteArray& pacote : pacotes) {
        sim.Servir("/pub/pacote.zip", pacote);
        sim.ServirManifesto("/pub/versao.json", Manifesto("4.3.0", pacote).toUtf8());
        // This time the address names the manifest file itself, the form that is used without
        // change.
        endereco = sim.Base() + "pub/versao.json";
        ASSERT_TRUE(at->ChecarManifesto());
        EXPECT_FALSE(at->BaixarPacote());
        EXPECT_EQ(at->Erro(), "O arquivo baixado não é um pacote válido.");
        EXPECT_FALSE(at->TemPacotePronto());
        // This is where ../fora.txt would land when resolved from atualizacao/pronta.
        EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/fora.txt")));
        EXPECT_FALSE(QDir(NaPasta("atualizacao/pronta")).exists());
    }
}

// The installed version is 4.2.0.15. A server version that is equal in the first three numbers or
// older brings no news, and a minimum above the installed version is an error, not silence.
TEST_F(Atualizacao, VersaoMinimaEVersaoSemNovidade) {
    struct Caso {
        const char* servidor;
        const char* minima;
        TEstadoAtualizacao estado;
        QString erro;
    };
    const Caso casos[] = {
        {"4.2.0.99", "", TEstadoAtualizacao::eaSemNovidade, ""},  // differs only in build
        {"4.1.9", "", TEstadoAtualizacao::eaSemNovidade, ""},
        {"4.3.0", "4.2.0", TEstadoAtualizacao::eaDisponivel, ""},
        {"5.0.0", "4.5.0", TEstadoAtualizacao::eaErro,
         "A versão 5.0.0 exige que o sistema esteja pelo menos na 4.5.0 (aqui está na 4.2.0). Atualize pelo instalador completo."},
    };
    for (const Caso& c : casos) {
        Publicar(c.servidor, Novos(), {{"minima", c.minima}});
        // The result is true for the one case in which a download can follow.
        EXPECT_EQ(at->ChecarManifesto(), c.estado == TEstadoAtualizacao::eaDisponivel) << c.servidor;
        EXPECT_EQ(at->Estado(), c.estado) << c.servidor;
        EXPECT_EQ(at->Erro(), c.erro);
    }
    // The decision rests on the manifest alone; the package is not fetched, not even for the
    // version that is available.
    EXPECT_EQ(sim.Pedidos().filter("pacote.zip").size(), 0);
}

TEST_F(Atualizacao, EnderecoHttpERedirecionamentosRuinsNaoBaixam) {
    // A second simulator without TLS. Its list of requests shows whether the updater contacted it
    // at all.
    TServidorAtualizacaoSim simples(false);
    simples.Servir("/pub/versao.json", "{}");
    endereco = simples.Base() + "pub/";
    EXPECT_FALSE(at->ChecarManifesto());
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaErro);
    // The address is refused before a connection is made, so the plain server has seen nothing.
    EXPECT_TRUE(simples.Pedidos().isEmpty());
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("endereco sem https").size(), 1);

    // https to http is refused on the first hop.
    sim.Redirecionar("/pub/versao.json", simples.Base() + "pub/versao.json");
    endereco = sim.Base() + "pub/";
    EXPECT_FALSE(at->ChecarManifesto());
    EXPECT_TRUE(at->Erro().contains("redirecionou de https para http")) << at->Erro().toStdString();
    // The redirect to the plain server was turned down without being followed.
    EXPECT_TRUE(simples.Pedidos().isEmpty());

    // Five hops are followed, the sixth is too many.
    const QByteArray zip = CriarZip(Novos());
    // Builds the chain r0 to r5, which has five hops. Starting at /r0.json adds one before it and
    // makes six, which is too many. Starting at /c.json joins at /r1 and reaches /r5 in exactly
    // five.
    for (int i = 0; i < 5; ++i) sim.Redirecionar(QStringLiteral("/r%1").arg(i), QStringLiteral("/r%1").arg(i + 1));
    sim.Servir("/r5", Manifesto("4.3.0", zip).toUtf8());
    endereco = sim.Base() + "r0.json";
    sim.Redirecionar("/r0.json", "/r0");
    EXPECT_FALSE(at->ChecarManifesto());
    EXPECT_EQ(at->Erro(), "Não consegui falar com o servidor de atualizações. O servidor de atualizações redirecionou demais.");
    sim.Redirecionar("/c.json", "/r1");
    // The signature is looked up beside the configured address, /c.json.sig, and not beside the
    // page the redirects end at. It has to be made from the same bytes that /r5 serves.
    sim.Servir("/c.json.sig", AssinarManifesto(Manifesto("4.3.0", zip).toUtf8()));
    endereco = sim.Base() + "c.json";
    EXPECT_TRUE(at->ChecarManifesto()) << at->Erro().toStdString();

    sim.Servir("/pub/versao.json", "nao", 500);
    endereco = sim.Base() + "pub";
    EXPECT_FALSE(at->ChecarManifesto());
    // An HTTP error code is reported as a failure to reach the server, with the code in the text.
    EXPECT_EQ(at->Erro(), "Não consegui falar com o servidor de atualizações. O servidor respondeu 500 (Status).");
}

// Makes the installation fail after one file has been swapped, and checks that the swapped file is
// put back.
TEST_F(Atualizacao, FalhaNoMeioDaTrocaDevolveOsArquivosAntigos) {
    Publicar("4.3.0", Novos());
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote());
    // leiame.txt goes first and is swapped; quintavera.bin then cannot be
    // cleared because a folder sits where its .old goes.
    QDir().mkpath(NaPasta("quintavera.bin.old"));
    // The file inside keeps the folder from being removed as an empty one, so the path needed for
    // the backup stays blocked.
    GravarTexto(NaPasta("quintavera.bin.old/preso"), "x");
    QString erro;
    EXPECT_FALSE(at->Aplicar(erro));
    EXPECT_EQ(erro, "Não consegui limpar quintavera.bin.old. Feche o sistema em todos os terminais e tente de novo.");
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.2");
    EXPECT_EQ(LerTexto(NaPasta("leiame.txt")), "leia 4.2");
    EXPECT_FALSE(QFile::exists(NaPasta("leiame.txt.old")));
    EXPECT_FALSE(QFile::exists(NaPasta("lib/extra.so")));
    // One file had been swapped when the failure came, and that one was restored. quintavera.bin
    // had not been touched and is not counted.
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("aplicar desfeito").filter("1 arquivo(s) restaurado(s) de 1 trocado(s)").size(), 1);
    // The package went back to the ready folder and installs once the obstacle is gone.
    EXPECT_TRUE(at->TemPacotePronto());
    // Clears the obstacle. No new download is made before the second Aplicar, so the package must
    // have survived the first attempt.
    QDir(NaPasta("quintavera.bin.old")).removeRecursively();
    ASSERT_TRUE(at->Aplicar(erro)) << erro.toStdString();
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.3");
}

TEST_F(Atualizacao, OutroProcessoInstalandoSegura) {
    Publicar("4.3.0", Novos());
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote());
    // flock locks belong to the open file: a second descriptor of this process conflicts like another process.
    TTravaAplicacao outro(Pasta());
    QString erro;
    // Aplicar does not wait for the lock to be released; it fails at once with a message the
    // operator can act on.
    EXPECT_FALSE(at->Aplicar(erro));
    EXPECT_EQ(erro, "Outro terminal deste micro está instalando a atualização agora.");
    ProgramaIntocado();
}

// Covers a package that must carry an identity file. It is refused when the file is missing, and
// otherwise installed with the file left in the program folder.
TEST_F(Atualizacao, IdentidadeNaCopiaFicaParaAAberturaNoServidor) {
    TEntradas entradas = Novos();
    entradas << qMakePair(QStringLiteral("identidade-revenda.json"), QByteArray("{\"formato\":1}"));
    // The manifest announces an identity that the package does not contain, so the refusal comes
    // at the download and not at the installation.
    Publicar("4.3.0", {{"quintavera.bin", "programa 4.3"}}, {{"identidade", true}});
    ASSERT_TRUE(at->ChecarManifesto());
    EXPECT_FALSE(at->BaixarPacote());
    EXPECT_EQ(at->Erro(), "O pacote nao trouxe a identidade obrigatoria.");
    EXPECT_FALSE(at->TemPacotePronto());

    Publicar("4.3.0", entradas, {{"identidade", true}});
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote()) << at->Erro().toStdString();
    // The demand is kept as a marker in the ready folder, so that the installation can enforce it
    // as well.
    EXPECT_TRUE(QFile::exists(NaPasta("atualizacao/pronta/_identidade.obrigatoria")));
    QString erro;
    // No ConexaoIdentidade is set here, so the identity is not written to a database. The
    // installation still succeeds and the file stays in the folder, as the next check shows.
    ASSERT_TRUE(at->Aplicar(erro)) << erro.toStdString();
    EXPECT_EQ(LerTexto(NaPasta("identidade-revenda.json")), "{\"formato\":1}");
    // The two marker files belong to the ready folder and are not copied into the program folder.
    EXPECT_FALSE(QFile::exists(NaPasta("_identidade.obrigatoria")));
    EXPECT_FALSE(QFile::exists(NaPasta("_pacote.ok")));
}

TEST_F(Atualizacao, EntradaLocalRespeitaReaplicar) {
    struct Caso {
        const char* versao;
        bool reaplicar;
        bool pronta;
    };
    // Against the installed 4.2.0, an equal version needs reaplicar, an older one is discarded
    // even with it, and a newer one passes without it.
    const Caso casos[] = {{"4.2.0", false, false}, {"4.1.0", true, false}, {"4.2.0", true, true}, {"4.4.0", false, true}};
    for (const Caso& c : casos) {
        // A package left by the earlier case would make TemPacotePronto true for the wrong reason.
        QDir(NaPasta("atualizacao/pronta")).removeRecursively();
        QDir().mkpath(NaPasta("atualizacao/entrada"));
        const QByteArray zip = CriarZip(Novos());
        QFile f(NaPasta("atualizacao/entrada/pacote.zip"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zip);
        // Closing flushes the package to disk before ProcessarEntrada reads it from there.
        f.close();
        GravarTexto(NaPasta("atualizacao/entrada/versao.json"), Manifesto(c.versao, zip, {{"reaplicar", c.reaplicar}}));
        // Signed after the manifest is in its final form, because the signature covers the bytes
        // of the file.
        AssinarArquivo(NaPasta("atualizacao/entrada/versao.json"));
        EXPECT_EQ(at->ProcessarEntrada(), c.pronta) << c.versao;
        EXPECT_EQ(at->TemPacotePronto(), c.pronta) << c.versao;
        // Consumed or discarded, the entry is gone either way.
        EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/entrada/versao.json")));
        EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/entrada/pacote.zip")));
    }
    // A manifest whose package has not arrived yet stays for a later check.
    GravarTexto(NaPasta("atualizacao/entrada/versao.json"), Manifesto("4.5.0", "x"));
    AssinarArquivo(NaPasta("atualizacao/entrada/versao.json"));
    // The manifest is signed but its package is absent. That is taken as a delivery still under
    // way, so the manifest is not discarded.
    EXPECT_FALSE(at->ProcessarEntrada());
    EXPECT_TRUE(QFile::exists(NaPasta("atualizacao/entrada/versao.json")));
}

// Cancels from inside a progress notice, the way an operator would, and then downloads the same
// package again.
TEST_F(Atualizacao, AvisosChegamNaLinhaDaTelaECancelarParaODownload) {
    QByteArray grande(4 * 1024 * 1024, Qt::Uninitialized);
    // Random data hardly compresses, so the archive stays near 4 MB and the download lasts long
    // enough to be interrupted. The fixed seed gives the same content on each run.
    QRandomGenerator gerador(7);
    gerador.fillRange(reinterpret_cast<quint32*>(grande.data()), grande.size() / 4);
    const QByteArray zip = Publicar("4.3.0", {{"quintavera.bin", grande}});
    ASSERT_TRUE(at->ChecarManifesto());
    // Dripped, so the operator's cancel lands mid-way however loaded the machine is.
    sim.Gotejar("/pub/pacote.zip", zip, 5);
    bool foraDaLinha = false;
    int avisos = 0;
    at->DefinirAoMudar([&] {
        ++avisos;
        // The notices are meant for a window, and Qt widgets may be touched from the application's
        // main thread only.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) foraDaLinha = true;
        // Waits for the first bytes, so the cancel falls inside the transfer and not before it.
        if (at->Estado() == TEstadoAtualizacao::eaBaixando && at->BytesBaixados() > 0) at->Cancelar();
    });
    EXPECT_FALSE(at->BaixarPacote());
    EXPECT_GT(avisos, 0);
    EXPECT_FALSE(foraDaLinha);
    // Cancelling is not an error: the state goes back to available and the manifest is kept, so
    // BaixarPacote can be called again without a new check.
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaDisponivel);
    EXPECT_LT(at->BytesBaixados(), at->BytesTotal());
    EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/baixando.part")));
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("cancelado pelo operador").size(), 1);

    // Removes the notice function, which would otherwise cancel the second download too.
    at->DefinirAoMudar({});
    sim.Servir("/pub/pacote.zip", zip);
    EXPECT_TRUE(at->BaixarPacote()) << at->Erro().toStdString();
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaPronta);
}

// Lets the installation fail at its last step, after the files have been swapped, because the
// database refuses the identity.
TEST_F(Atualizacao, IdentidadeRecusadaNoServidorDesfazATroca) {
    TBancoMigrado banco;
    auto con = banco.Conectar();
    // With a connection set, Aplicar also stores the identity and not just the file. The updater
    // holds a plain pointer, so con must stay alive through the call.
    at->ConexaoIdentidade = con.get();
    TEntradas entradas = Novos();
    // The earlier identity test uses format 1; this one has format 2, which the store refuses as
    // invalid.
    entradas << qMakePair(QStringLiteral("identidade-revenda.json"), QByteArray("{\"formato\":2}"));
    Publicar("4.3.0", entradas, {{"identidade", true}});
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote()) << at->Erro().toStdString();
    QString erro;
    EXPECT_FALSE(at->Aplicar(erro));
    EXPECT_EQ(erro, "Nao foi possivel gravar a identidade: Formato de identidade invalido.");
    ProgramaIntocado();
    EXPECT_FALSE(QFile::exists(NaPasta("leiame.txt.old")));
    EXPECT_FALSE(QFile::exists(NaPasta("identidade-revenda.json")));
    // Two files had predecessors, quintavera.bin and leiame.txt, and both were restored. The
    // library and the identity file were new, so they are removed and not counted here.
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("2 arquivo(s) restaurado(s) de 2 trocado(s)").size(), 1);
    // The package itself is put back too, and the installation can be tried again.
    EXPECT_TRUE(at->TemPacotePronto());
}

TEST_F(Atualizacao, CertificadoNaoConfiavelNaoEAceito) {
    Publicar("4.3.0", Novos());
    // Takes back the certificate SetUp added, so the connection to the same simulator fails in the
    // TLS handshake.
    TClienteAtualizacao::DefinirAutoridadesExtras({});
    EXPECT_FALSE(at->ChecarManifesto());
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaErro);
    EXPECT_TRUE(at->Erro().startsWith("Não consegui falar com o servidor de atualizações. ")) << at->Erro().toStdString();
    // No manifest was read, so there is nothing a download could start from.
    EXPECT_FALSE(at->Manifesto().Lido);
}

// A waiting package is installed only when it is newer than the running
// program: a check that finds nothing newer drops an older one, and an older
// one never replaces a newer program.
TEST_F(Atualizacao, PacoteQueNaoEMaisNovoNuncaEInstalado) {
    Publicar("4.3.0", Novos());
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote()) << at->Erro().toStdString();
    // Meanwhile the full installer brought 4.4.0.
    local = TVersao::DoTexto("4.4.0.1");
    QString erro;
    // The version is compared again at the installation, not just at the check, since the program
    // may have changed while the package waited.
    EXPECT_FALSE(at->Aplicar(erro));
    EXPECT_EQ(erro, "A versão 4.3.0 que estava baixada não é mais nova que a instalada (4.4.0): o pacote foi descartado.");
    ProgramaIntocado();
    EXPECT_FALSE(at->TemPacotePronto());

    // The same package waiting while the program already is 4.3.0: the check
    // that finds the server at 4.3.0 drops it.
    local = TVersao::DoTexto("4.2.0.15");
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote());
    local = TVersao::DoTexto("4.3.0.2");
    // Finding nothing newer on the server is also the moment at which the outdated package is
    // dropped.
    EXPECT_FALSE(at->ChecarManifesto());
    EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaSemNovidade);
    EXPECT_FALSE(at->TemPacotePronto());
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("pacote 4.3.0 nao e mais novo que o instalado 4.3.0").size(), 1);

    // A package of the running version from the local entry with "reaplicar" stays.
    QDir().mkpath(NaPasta("atualizacao/entrada"));
    const QByteArray zip = CriarZip(Novos());
    QFile f(NaPasta("atualizacao/entrada/pacote.zip"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
    f.close();
    // The package has the same three numbers as the running program. Without reaplicar it would be
    // discarded like the one above.
    GravarTexto(NaPasta("atualizacao/entrada/versao.json"), Manifesto("4.3.0", zip, {{"reaplicar", true}}));
    AssinarArquivo(NaPasta("atualizacao/entrada/versao.json"));
    ASSERT_TRUE(at->ProcessarEntrada());
    // The removal of leftovers applies the same version test and has to honour reaplicar, or the
    // package would vanish before it could be installed.
    at->LimparRestos();
    ASSERT_TRUE(at->TemPacotePronto());
    ASSERT_TRUE(at->Aplicar(erro)) << erro.toStdString();
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.3");
}

// Each new file takes the mode of the file it replaces (the ZIP carries none
// worth keeping) and the program itself stays executable: after the update the
// new program starts.
TEST_F(Atualizacao, ProgramaNovoFicaExecutavelEParte) {
    const QString programa = NaPasta("quintavera.bin");
    // Sets mode 755 on the program, while leiame.txt gets 600 below. Two different modes show that
    // each new file follows its own predecessor and not a common default.
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(NaPasta("leiame.txt"), QFile::ReadOwner | QFile::WriteOwner);
    // The updater looks after the program it is told to restart; without this it would not be the
    // file in the test folder.
    at->Executavel = programa;
    // The new program is a script that writes 4.3 to the path in its first argument, so running it
    // proves that it starts.
    Publicar("4.3.0", {{"quintavera.bin", "#!/bin/sh\necho 4.3 > \"$1\"\n"}, {"leiame.txt", "leia 4.3"}});
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote()) << at->Erro().toStdString();
    QString erro;
    ASSERT_TRUE(at->Aplicar(erro)) << erro.toStdString();
    EXPECT_TRUE(QFileInfo(programa).isExecutable());
    // The mask drops Qt's bits for the current user, which depend on who runs the test, and keeps
    // those of owner, group and others.
    EXPECT_EQ(QFileInfo(NaPasta("leiame.txt")).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QProcess::execute(programa, {NaPasta("iniciou")}), 0);
    EXPECT_EQ(LerTexto(NaPasta("iniciou")).trimmed(), "4.3");

    // The restart starts that program; one that cannot be started is reported.
    QStringList iniciados;
    at->IniciarDepois = [&](const QString& exe, int, const QString&) {
        iniciados << exe;
        return true;
    };
    EXPECT_TRUE(at->Reiniciar());
    EXPECT_EQ(iniciados, QStringList{programa});
    // Takes the execute permission away. Reiniciar then fails before calling IniciarDepois, which
    // is why the list still has one entry.
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(at->Reiniciar());
    EXPECT_EQ(iniciados.size(), 1);
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("reiniciar").filter("nao consegui iniciar").size(), 1);
}

// Nothing is installed while a check or a download runs, and a download never
// empties the waiting folder under an installation of another process.
TEST_F(Atualizacao, InstalacaoRecusadaEnquantoBaixa) {
    Publicar("4.3.0", Novos());
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote());
    {
        // Holds the lock as another process would, until the end of the block.
        TTravaAplicacao outro(Pasta());
        const QByteArray zip = CriarZip(Novos());
        sim.Servir("/pub/pacote.zip", zip);
        sim.ServirManifesto("/pub/versao.json", Manifesto("4.4.0", zip).toUtf8());
        // Reading the manifest needs no lock and succeeds. The download does need it, because it
        // replaces the contents of the ready folder.
        ASSERT_TRUE(at->ChecarManifesto());
        EXPECT_FALSE(at->BaixarPacote());
        EXPECT_EQ(at->Erro(), "Outro terminal deste micro está instalando a atualização agora.");
        EXPECT_EQ(at->VersaoPronta().Texto(), "4.3.0");  // the waiting folder was left alone
    }
    // A download that takes its time: the installation waits for it to end.
    const QByteArray zip = CriarZip(Novos());
    // Sent slowly, so the download is still running when Aplicar is called below.
    sim.Gotejar("/pub/pacote.zip", zip, 20);
    sim.ServirManifesto("/pub/versao.json", Manifesto("4.4.0", zip).toUtf8());
    at->VerificarEBaixar();
    QElapsedTimer t;
    t.start();
    while (at->Estado() != TEstadoAtualizacao::eaBaixando && t.elapsed() < 10000) QThread::msleep(5);
    // The wait before this ends when the download starts, or after 10 s. If it ended for the
    // second reason, this line may fail here and not further down with a misleading error.
    ASSERT_TRUE(at->Ocupado());
    EXPECT_FALSE(at->PodeInstalar());
    QString erro;
    // A package, 4.3.0, is ready at this point. The refusal comes from the running download, not
    // from a lack of something to install.
    EXPECT_FALSE(at->Aplicar(erro));
    EXPECT_EQ(erro, "O sistema ainda está procurando ou baixando a atualização. Espere terminar e instale de novo.");
    ProgramaIntocado();
    // Cancel first and then wait, or the background task would run on while the fixture is torn
    // down.
    at->Cancelar();
    at->Aguardar();
}

// The manifest is read up to a fixed size and the package up to the size the
// manifest states, each within its time: a server that sends too much or
// drips forever ends in a clear error, with nothing left on disk.
TEST_F(Atualizacao, DownloadsTemTetoDeTamanhoEDeTempo) {
    // Two MiB of spaces followed by {} is still valid JSON, so the limit of 1,048,576 bytes is
    // what refuses it and not the parser.
    sim.Servir("/pub/versao.json", QByteArray(2 * 1024 * 1024, ' ') + "{}");
    endereco = sim.Base() + "pub";
    EXPECT_FALSE(at->ChecarManifesto());
    EXPECT_EQ(at->Erro(), "Não consegui falar com o servidor de atualizações. o servidor mandou mais do que os 1048576 bytes "
                          "esperados");

    // Tells whether the task ended by itself within 15 s. The answer is taken before Cancelar,
    // which would end it in either case, and waiting afterwards keeps a stuck task from running
    // into the next step.
    auto baixar = [&] {
        at->VerificarEBaixar();
        QElapsedTimer t;
        t.start();
        while (at->Ocupado() && t.elapsed() < 15000) QThread::msleep(10);
        const bool terminou = !at->Ocupado();
        at->Cancelar();
        at->Aguardar();
        return terminou;
    };
    const QByteArray zip = CriarZip(Novos());
    sim.ServirManifesto("/pub/versao.json", Manifesto("4.3.0", zip).toUtf8());
    // Sends without end. The manifest states the size of the package, so the download is cut off
    // as soon as more than that arrives.
    sim.Gotejar("/pub/pacote.zip", zip, 1, true);
    ASSERT_TRUE(baixar()) << "o download sem fim nao parou";
    EXPECT_EQ(at->Erro(), QStringLiteral("Falhou ao baixar a atualização: o servidor mandou mais do que os %1 bytes esperados")
                              .arg(zip.size()));
    EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/baixando.part")));

    // Lowers the time limit to one second, so a slow transfer runs into it without holding the
    // test up.
    at->LimitePacoteMs = 1000;
    sim.Gotejar("/pub/pacote.zip", zip, 100);
    ASSERT_TRUE(baixar()) << "o download gotejado nao parou";
    EXPECT_EQ(at->Erro(), "Falhou ao baixar a atualização: o servidor não terminou de mandar em 1 segundos");
    EXPECT_FALSE(QFile::exists(NaPasta("atualizacao/baixando.part")));
    ProgramaIntocado();
}

// The update window: "Instalar" stays off while a check or download runs, and
// a computer on its copy after an outage never swaps the executable.
TEST_F(Atualizacao, JanelaNaoInstalaOcupadaNemNaCopiaDepoisDaQueda) {
    // A bare snapshot shows the effect of Ocupado alone on the button; the rest of the test goes
    // through a real package.
    TInstantaneoAtualizador i;
    i.Pronta = true;
    i.Ocupado = true;
    EXPECT_FALSE(MontarSituacao(i, false).Instalar);
    i.Ocupado = false;
    EXPECT_TRUE(MontarSituacao(i, false).Instalar);

    Publicar("4.3.0", Novos());
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote());
    QDir().mkpath(NaPasta("Copia"));
    GravarTexto(NaPasta("Copia/COPIA.FDB"), "x");
    GravarTexto(NaPasta("Copia/copia.ini"), "[Copia]\r\nPAPEL=C\r\nPERFIL=CAIXA\r\n");
    // With the copy's files in place and /local registered, the decision falls on the copy. That
    // is the situation in which a swap is refused.
    TModoLocal::RegistrarPrograma({"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    QList<TPedidoDialogo> pedidos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        pedidos << p;
        // Answers 1 to each dialog, so the question about installing is accepted and the refusal
        // has to come from the installation itself.
        return TRespostaDialogo{1, {}};
    });
    int encerrou = 0;
    EXPECT_FALSE(InstalarPelaTela(*at, [&] { ++encerrou; }));
    // The presenter refers to the local list pedidos and is removed as soon as the call is over.
    DefinirApresentadorDialogo({});
    // The decision to work on the copy is shared by the process, and later tests would otherwise
    // inherit it.
    TModoLocal::Reiniciar();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].titulo, "Não foi possível instalar");
    EXPECT_EQ(encerrou, 0);
    ProgramaIntocado();
    // Refused, not discarded: the package stays ready, and the log says it is left for the next
    // closing of the program.
    EXPECT_TRUE(at->TemPacotePronto());
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("versao nova fica para o proximo fechamento").size(), 1);
}

// Whoever answers at the update address (or drops files in the local entry)
// decides nothing: a manifest counts only with the signature of this build's
// update key, and nothing is fetched or installed without it.
TEST_F(Atualizacao, ManifestoSemAssinaturaDaChaveDoSistemaNaoInstalaNada) {
    using TAssinatura = TServidorAtualizacaoSim::TAssinatura;
    // Two packages with the same version and different contents: one this build would accept and
    // one it must not.
    const QByteArray legitimo = CriarZip(Novos());
    const QByteArray invasor = CriarZip({{"quintavera.bin", "programa do invasor"}});
    struct Caso {
        TAssinatura assinatura;
        QString erro;
    };
    const Caso casos[] = {
        {TAssinatura::Adulterada, MensagemAssinaturaRecusada()},
        {TAssinatura::OutraChave, MensagemAssinaturaRecusada()},
        {TAssinatura::Ausente, MensagemAssinaturaAusente()},
    };
    for (const Caso& c : casos) {
        // The invader's package matches the manifest served: only the signature stops it.
        sim.Servir("/pub/pacote.zip", invasor);
        sim.ServirManifesto("/pub/versao.json", Manifesto("4.3.0", invasor).toUtf8(), c.assinatura,
                            Manifesto("4.3.0", legitimo).toUtf8());
        endereco = sim.Base() + "pub";
        EXPECT_FALSE(at->ChecarManifesto());
        EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaErro);
        EXPECT_EQ(at->Erro(), c.erro);
        // A manifest without a valid signature is not kept, although its contents are well formed.
        // BaixarPacote therefore has nothing to work from and fails as well.
        EXPECT_FALSE(at->Manifesto().Lido);
        EXPECT_FALSE(at->BaixarPacote());
        EXPECT_FALSE(at->TemPacotePronto());
        QString erro;
        EXPECT_FALSE(at->Aplicar(erro));
        ProgramaIntocado();
    }
    // Over the three cases the package was not requested once: the signature decides before
    // anything else is fetched.
    EXPECT_TRUE(sim.Pedidos().filter("pacote.zip").isEmpty());
    // A missing signature is logged as refused too, although its message to the operator differs.
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("assinatura recusada").size(), 3);
}

TEST_F(Atualizacao, EntradaLocalSemAssinaturaValidaEDescartada) {
    const QByteArray zip = CriarZip(Novos());
    const QByteArray manifesto = Manifesto("4.3.0", zip).toUtf8();
    struct Caso {
        const char* nome;
        QByteArray assinatura;  // empty: no file
        QString erro;
    };
    // Covers no signature, one made with another key, one that is valid for a different manifest,
    // and one that cannot be decoded.
    const Caso casos[] = {
        {"sem assinatura", {}, MensagemAssinaturaAusente()},
        {"outra chave", AssinarComOutraChave(manifesto), MensagemAssinaturaRecusada()},
        {"de outro manifesto", AssinarManifesto(Manifesto("4.3.0", "outro").toUtf8()), MensagemAssinaturaRecusada()},
        {"ilegivel", "nao e base64 !", MensagemAssinaturaRecusada()},
    };
    for (const Caso& c : casos) {
        QDir().mkpath(NaPasta("atualizacao/entrada"));
        GravarBytes(NaPasta("atualizacao/entrada/pacote.zip"), zip);
        GravarBytes(NaPasta("atualizacao/entrada/versao.json"), manifesto);
        // An empty value stands for a delivery without a signature file, so the file is not
        // written at all.
        if (!c.assinatura.isEmpty()) GravarBytes(NaPasta("atualizacao/entrada/versao.json.sig"), c.assinatura);
        // The result is true although the manifest is refused. A caller has to look at Estado or
        // TemPacotePronto to learn whether a package is ready.
        EXPECT_TRUE(at->ProcessarEntrada()) << c.nome;
        EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaErro) << c.nome;
        EXPECT_EQ(at->Erro(), c.erro) << c.nome;
        EXPECT_FALSE(at->TemPacotePronto()) << c.nome;
        // The package goes together with the manifest and the signature, so the same refused
        // delivery is not met again at the next check.
        EXPECT_TRUE(QDir(NaPasta("atualizacao/entrada")).isEmpty()) << c.nome;
        ProgramaIntocado();
    }
}

// The files that hold this computer's connection and keys are the
// installation's: a package that brings one is refused whole.
TEST_F(Atualizacao, PacoteQueTrocariaConexaoOuChavesERecusado) {
    GravarTexto(NaPasta("Conexao.dat"), "conexao da loja");
    GravarTexto(NaPasta("segredos.chave"), "chave da loja");
    // The names mix upper and lower case because the comparison ignores it: conexao.NOVO and
    // BANCO.INI are caught as well. The message repeats the name as the package spells it.
    for (const char* protegido : {"Conexao.dat", "conexao.NOVO", "segredos.chave", "BANCO.INI"}) {
        TEntradas entradas = Novos();
        entradas << qMakePair(QString::fromLatin1(protegido), QByteArray("do pacote"));
        Publicar("4.3.0", entradas);
        ASSERT_TRUE(at->ChecarManifesto()) << at->Erro().toStdString();
        // The manifest is signed and the hash fits; the name of one entry is enough to refuse the
        // package, including its ordinary files.
        EXPECT_FALSE(at->BaixarPacote()) << protegido;
        EXPECT_EQ(at->Estado(), TEstadoAtualizacao::eaErro);
        EXPECT_TRUE(at->Erro().startsWith(QStringLiteral("O pacote traria o arquivo %1,").arg(protegido))) << at->Erro().toStdString();
        EXPECT_FALSE(at->TemPacotePronto());
        EXPECT_FALSE(QDir(NaPasta("atualizacao/pronta")).exists());
        ProgramaIntocado();
        EXPECT_EQ(LerTexto(NaPasta("Conexao.dat")), "conexao da loja");
        EXPECT_EQ(LerTexto(NaPasta("segredos.chave")), "chave da loja");
        // Banco.ini did not exist before, so the rule also covers creating such a file and not
        // just replacing one.
        EXPECT_FALSE(QFile::exists(NaPasta("Banco.ini")));
    }
    // A ready folder left by an older version of the updater is refused at the installation too.
    QDir().mkpath(NaPasta("atualizacao/pronta"));
    GravarTexto(NaPasta("atualizacao/pronta/_pacote.ok"), "4.3.0.0");
    GravarTexto(NaPasta("atualizacao/pronta/quintavera.bin"), "programa 4.3");
    GravarTexto(NaPasta("atualizacao/pronta/Conexao.dat"), "conexao do pacote");
    QString erro;
    EXPECT_FALSE(at->Aplicar(erro));
    // This folder has no signed manifest either, yet the message names the protected file. The
    // names are therefore checked before the contents are proved.
    EXPECT_TRUE(erro.startsWith("O pacote traria o arquivo Conexao.dat,")) << erro.toStdString();
    ProgramaIntocado();
    EXPECT_EQ(LerTexto(NaPasta("Conexao.dat")), "conexao da loja");
}

// What waits in atualizacao/pronta is proved again at install: a folder
// planted there without the signed manifest, or a verified one with a file
// changed or added since, is not installed (and is dropped); the verified
// download as it came still installs.
TEST_F(Atualizacao, PastaProntaPlantadaOuAlteradaNaoEInstalada) {
    QDir().mkpath(NaPasta("atualizacao/pronta"));
    GravarTexto(NaPasta("atualizacao/pronta/quintavera.bin"), "programa plantado");
    // The version marker says that the folder is complete, but it does not prove where the
    // contents came from.
    GravarTexto(NaPasta("atualizacao/pronta/_pacote.ok"), "4.3.0.0");
    QString erro;
    EXPECT_FALSE(at->Aplicar(erro));
    EXPECT_TRUE(erro.contains(QString::fromUtf8("não confere com a atualização assinada"))) << erro.toStdString();
    ProgramaIntocado();
    EXPECT_FALSE(at->TemPacotePronto());

    // One case changes a file the package contains and the other adds one it does not contain.
    // Checking the listed files alone would miss the second.
    const struct {
        const char* caso;
        const char* arquivo;
        const char* conteudo;
    } casos[] = {{"arquivo trocado", "quintavera.bin", "programa trocado"}, {"arquivo a mais", "lib/mal.so", "intruso"}};
    for (const auto& c : casos) {
        Publicar("4.3.0", Novos());
        ASSERT_TRUE(at->ChecarManifesto()) << c.caso;
        ASSERT_TRUE(at->BaixarPacote()) << c.caso << at->Erro().toStdString();
        // Written after the download was verified, so the check made at that time cannot notice
        // it. Aplicar has to compare the folder again.
        GravarTexto(NaPasta(QStringLiteral("atualizacao/pronta/") + c.arquivo), c.conteudo);
        EXPECT_FALSE(at->Aplicar(erro)) << c.caso;
        ProgramaIntocado();
        EXPECT_FALSE(QFile::exists(NaPasta("lib/mal.so"))) << c.caso;
    }
    // The same steps without the alteration succeed, which shows that the refusals above came from
    // the changed files and not from the setup.
    Publicar("4.3.0", Novos());
    ASSERT_TRUE(at->ChecarManifesto());
    ASSERT_TRUE(at->BaixarPacote());
    ASSERT_TRUE(at->Aplicar(erro)) << erro.toStdString();
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa 4.3");
}
