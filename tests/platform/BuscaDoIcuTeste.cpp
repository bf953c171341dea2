// The program's own dlopen: the names of the text converter library that the
// loader cannot find fail at once; every other name (and an ICU name the
// system does have) goes to the loader as its caller asked it, so the engine
// still attaches and still converts text with the ICU of the process.
#include "platform/db/BuscaDoIcu.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>
#include <string>

namespace {
using TAbrir = void* (*)(const char*, int);

// The stand-in library that asks the loader itself, on its own run path.
struct TChamadora {
    void* handle = ::dlopen(ARERAV_CHAMADORA_DA_BUSCA, RTLD_NOW | RTLD_LOCAL);
    TAbrir abrir = handle ? reinterpret_cast<TAbrir>(::dlsym(handle, "AreravAbrirComoABiblioteca")) : nullptr;
    ~TChamadora() {
        if (handle) ::dlclose(handle);
    }
};

// The file the loader took for a handle, with its links resolved.
QString Arquivo(void* handle) {
    link_map* mapa = nullptr;
    if (!handle || ::dlinfo(handle, RTLD_DI_LINKMAP, &mapa) != 0 || !mapa) return {};
    return QFileInfo(QString::fromLocal8Bit(mapa->l_name)).canonicalFilePath();
}

QString NaPastaDe(const char* pasta, const char* arquivo) { return QFileInfo(QDir(pasta).filePath(arquivo)).canonicalFilePath(); }

// The ICU library Qt brought into this process ("" when it has none).
std::string IcuDoProcesso() {
    std::string nome;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* n) {
            const std::string caminho = info->dlpi_name ? info->dlpi_name : "";
            const std::string arquivo = caminho.substr(caminho.rfind('/') + 1);
            if (arquivo.rfind("libicuuc.so.", 0) != 0) return 0;
            *static_cast<std::string*>(n) = arquivo;
            return 1;
        },
        &nome);
    return nome;
}

std::string Erro() {
    const char* e = ::dlerror();
    return e ? e : "";
}
}

TEST(BuscaDoIcu, SoONomeSemPastaDeUmaBibliotecaDoIcuEDaBusca) {
    const struct {
        const char* nome;
        bool icu;
    } casos[] = {{"libicuuc.so.52", true},  {"libicui18n.so.7_2", true}, {"libicuuc.so", true},
                 {"/usr/lib/libicuuc.so.52", false}, {"./libicuuc.so.52", false}, {"libz.so.1", false},
                 {"libicu", false},                 {"icuuc.so.52", false},       {"", false}};
    for (const auto& c : casos) EXPECT_EQ(BuscaDoIcu::NomeDeIcu(c.nome), c.icu) << c.nome;
}

// A name of another version than the one in the process, found nowhere, is
// refused with the loader's own error text, without a search: the loader was
// handed a path that cannot exist.
TEST(BuscaDoIcu, VersaoQueOSistemaNaoTemFalhaNaHoraComOTextoDoCarregador) {
    TChamadora chamadora;
    ASSERT_TRUE(chamadora.abrir) << Erro();
    for (const char* nome : {"libicuuc.so.4_19", "libicuuc.so.52", "libicui18n.so.98"}) {
        ::dlerror();
        EXPECT_EQ(chamadora.abrir(nome, RTLD_NOW), nullptr) << nome;
        const std::string erro = Erro();
        EXPECT_NE(erro.find(std::string("/dev/null/") + nome), std::string::npos) << erro;
        EXPECT_NE(erro.find("cannot open shared object file"), std::string::npos) << erro;
        // The same from the executable's own code.
        EXPECT_EQ(::dlopen(nome, RTLD_NOW), nullptr) << nome;
        EXPECT_NE(Erro().find("/dev/null/"), std::string::npos) << nome;
    }
}

// What the loader would find is handed to it as the caller asked: searched on
// the caller's own run path and $ORIGIN (the executable has neither), an ICU
// name the caller's folders hold included, the process's ICU the same
// library, a plain name of the system the same file.
TEST(BuscaDoIcu, OQueOCarregadorAchariaEBuscadoComoOChamadorPediu) {
    TChamadora chamadora;
    ASSERT_TRUE(chamadora.abrir) << Erro();
    const std::string icu = IcuDoProcesso();
    ASSERT_FALSE(icu.empty()) << "Qt sem o ICU neste processo";
    void* doSistema = ::dlopen("libz.so.1", RTLD_NOW);
    void* icuDoProcesso = ::dlopen(icu.c_str(), RTLD_NOW);
    const struct {
        std::string nome;
        QString arquivo;
    } casos[] = {
        {"libalvo_da_busca.so.1", NaPastaDe(ARERAV_PASTA_ALVO_DA_BUSCA, "libalvo_da_busca.so.1")},
        {"$ORIGIN/../alvo_da_busca/libalvo_da_busca.so.1", NaPastaDe(ARERAV_PASTA_ALVO_DA_BUSCA, "libalvo_da_busca.so.1")},
        {"libicuuc.so.99", NaPastaDe(ARERAV_PASTA_ICU_DA_BUSCA, "libicuuc.so.99")},
        {icu, Arquivo(icuDoProcesso)},
        {"libz.so.1", Arquivo(doSistema)},
    };
    for (const auto& c : casos) {
        ASSERT_FALSE(c.arquivo.isEmpty()) << c.nome;
        void* h = chamadora.abrir(c.nome.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_EQ(Arquivo(h), c.arquivo) << c.nome << ": " << Erro();
        if (h) ::dlclose(h);
    }
    // The stand-ins are on the caller's path only: not on the executable's.
    EXPECT_EQ(::dlopen("libalvo_da_busca.so.1", RTLD_NOW), nullptr);
    ::dlclose(icuDoProcesso);
    ::dlclose(doSistema);
}

// A library already loaded answers to its name wherever its file is, as the
// loader would answer; once it is gone, the name is not found again.
TEST(BuscaDoIcu, IcuJaCarregadoDeOutraPastaAtendePeloNome) {
    const QByteArray arquivo = QFile::encodeName(NaPastaDe(ARERAV_PASTA_ICU_DA_BUSCA, "libicuuc.so.99"));
    void* porCaminho = ::dlopen(arquivo.constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(porCaminho) << Erro();
    void* peloNome = ::dlopen("libicuuc.so.99", RTLD_NOW | RTLD_LOCAL);
    EXPECT_EQ(peloNome, porCaminho) << Erro();
    if (peloNome) ::dlclose(peloNome);
    ::dlclose(porCaminho);
    ::dlerror();
    EXPECT_EQ(::dlopen("libicuuc.so.99", RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_NE(Erro().find("/dev/null/libicuuc.so.99"), std::string::npos);
}

// A name the loader's cache lists is handed on even where no folder of the
// search holds it (the cache also covers the folders of ld.so.conf).
class BuscaDoIcuNaPasta : public TesteComPasta {};

TEST_F(BuscaDoIcuNaPasta, NomeDoCacheDoCarregadorVaiAoCarregador) {
    const QByteArray cache = QByteArray("glibc-ld.so.cache1.1\x03\0\0\0", 24) + "libicuuc.so.67" + '\0' +
                             "/usr/local/lib/libicuuc.so.67" + '\0' + "libz.so.1" + '\0' + "/usr/local/lib/libicui18n.so.67";
    QFile f(NaPasta("ld.so.cache"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cache);
    f.close();
    BuscaDoIcu::TOfertaDoCarregador oferta(QFile::encodeName(NaPasta("ld.so.cache")).toStdString());
    const void* aqui = reinterpret_cast<const void*>(&IcuDoProcesso);
    EXPECT_TRUE(oferta.PodeAchar("libicuuc.so.67", aqui));
    EXPECT_TRUE(oferta.PodeAchar("libicui18n.so.67", aqui));
    EXPECT_FALSE(oferta.PodeAchar("libicuuc.so.66", aqui));
    // The system's folders are still searched: the ICU files there are found.
    EXPECT_TRUE(oferta.PodeAchar(IcuDoProcesso(), aqui));
    // An address in no library cannot be told: the loader decides.
    EXPECT_TRUE(oferta.PodeAchar("libicuuc.so.66", reinterpret_cast<const void*>(16)));
}

// The engine attaches with the ICU of the process and still converts and
// compares accented text as before (upper and lower case of UTF-8 text, a
// Unicode collation that ignores case and accents).
TEST(BuscaDoIcu, MotorAnexaEConverteTextoAcentuadoComOIcuDoProcesso) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    TConsulta q(*c, QStringLiteral("select upper(_utf8 'ação é ñ ü'), lower(_utf8 'AÇÃO É Ñ Ü'), "
                                   "case when _utf8 'AÇÃO' collate unicode_ci_ai = _utf8 'acao' then 1 else 0 end, "
                                   "case when _utf8 'ação' collate unicode_ci = _utf8 'AÇÃO' then 1 else 0 end "
                                   "from rdb$database"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), QStringLiteral("AÇÃO É Ñ Ü"));
    EXPECT_EQ(q.Campo(1).ComoTexto(), QStringLiteral("ação é ñ ü"));
    EXPECT_EQ(q.Campo(2).ComoInteiro(), 1);
    EXPECT_EQ(q.Campo(3).ComoInteiro(), 1);
}
