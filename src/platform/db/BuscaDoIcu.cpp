#include "platform/db/BuscaDoIcu.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// Everything here runs inside the process's dlopen, before the system's: it
// uses the C library and the loader's queries only, never Qt or anything that
// could itself open a library.
namespace BuscaDoIcu {
namespace {
using TNomes = std::set<std::string, std::less<>>;

constexpr std::string_view kPrefixo = "libicu";
// A folder below a device: the loader's one open there fails at once.
constexpr char kLugarQueNaoExiste[] = "/dev/null/";

std::string_view NomeDoArquivo(std::string_view caminho) {
    const auto barra = caminho.rfind('/');
    return barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
}

std::string LerArquivo(const char* caminho) {
    std::string conteudo;
    const int fd = ::open(caminho, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return conteudo;
    char bloco[16384];
    for (ssize_t n; (n = ::read(fd, bloco, sizeof bloco)) > 0;) conteudo.append(bloco, size_t(n));
    ::close(fd);
    return conteudo;
}

// The ICU library names a loader cache lists, from the cache's bytes: every
// string of it that names one, alone or at the end of a path.
std::vector<std::string> NomesNoCache(std::string_view aConteudo) {
    std::vector<std::string> nomes;
    for (size_t achado = aConteudo.find(kPrefixo); achado != std::string_view::npos; achado = aConteudo.find(kPrefixo, achado + 1)) {
        const size_t inicio = aConteudo.rfind('\0', achado);
        const size_t fim = aConteudo.find('\0', achado);
        const std::string_view texto =
            aConteudo.substr(inicio == std::string_view::npos ? 0 : inicio + 1,
                             (fim == std::string_view::npos ? aConteudo.size() : fim) - (inicio == std::string_view::npos ? 0 : inicio + 1));
        if (const std::string_view nome = NomeDoArquivo(texto); NomeDeIcu(nome)) nomes.emplace_back(nome);
    }
    return nomes;
}

// The ICU library names of the files in a folder (none when it is missing).
std::vector<std::string> NomesNaPasta(const std::string& aPasta) {
    std::vector<std::string> nomes;
    DIR* d = ::opendir(aPasta.c_str());
    if (!d) return nomes;
    while (const dirent* e = ::readdir(d))
        if (NomeDeIcu(e->d_name)) nomes.emplace_back(e->d_name);
    ::closedir(d);
    return nomes;
}

// The soname of a loaded object, read from its dynamic section.
std::string_view Soname(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
        ElfW(Addr) tabela = 0;
        ElfW(Xword) soname = 0;
        bool temSoname = false;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr); d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_STRTAB) tabela = d->d_un.d_ptr;
            if (d->d_tag == DT_SONAME) {
                soname = d->d_un.d_val;
                temSoname = true;
            }
        }
        if (!temSoname || tabela == 0) return {};
        // The loader rewrites the section's addresses in place where it can
        // write it; elsewhere (the kernel's object) they are still offsets.
        if (tabela < info.dlpi_addr) tabela += info.dlpi_addr;
        return reinterpret_cast<const char*>(tabela + soname);
    }
    return {};
}

int AcharGeracao(dl_phdr_info* info, size_t, void* geracao) {
    *static_cast<unsigned long long*>(geracao) = info->dlpi_adds * 1000003ull + info->dlpi_subs;
    return 1;  // the counters are the same on every object: the first is enough
}

// An ICU name a loaded object answers to: the name of its file or its soname.
int ColherCarregadas(dl_phdr_info* info, size_t, void* nomes) {
    auto& n = *static_cast<TNomes*>(nomes);
    if (info->dlpi_name && NomeDeIcu(NomeDoArquivo(info->dlpi_name))) n.emplace(NomeDoArquivo(info->dlpi_name));
    if (const std::string_view s = Soname(*info); NomeDeIcu(s)) n.emplace(s);
    return 0;
}

std::vector<std::string> PastasDoMapa(link_map* mapa) {
    Dl_serinfo tamanho{};
    if (::dlinfo(mapa, RTLD_DI_SERINFOSIZE, &tamanho) != 0) {
        ::dlerror();  // this question's failure is not the caller's
        return {};
    }
    std::unique_ptr<Dl_serinfo, decltype(&std::free)> lista(static_cast<Dl_serinfo*>(std::malloc(tamanho.dls_size)), &std::free);
    if (!lista) return {};
    *lista = tamanho;
    if (::dlinfo(mapa, RTLD_DI_SERINFO, lista.get()) != 0) {
        ::dlerror();
        return {};
    }
    std::vector<std::string> pastas;
    for (unsigned i = 0; i < lista->dls_cnt; ++i) pastas.emplace_back(lista->dls_serpath[i].dls_name);
    return pastas;
}

// The library holding an address (dladdr's symbol search is left out where
// the loader can say it without one).
link_map* MapaDoChamador(const void* chamador) {
#if defined(DLFO_EH_SEGMENT_TYPE)
    dl_find_object objeto{};
    return ::_dl_find_object(const_cast<void*>(chamador), &objeto) == 0 ? objeto.dlfo_link_map : nullptr;
#else
    Dl_info info{};
    link_map* mapa = nullptr;
    if (::dladdr1(chamador, &info, reinterpret_cast<void**>(&mapa), RTLD_DL_LINKMAP) == 0) return nullptr;
    return mapa;
#endif
}

bool Contem(const TNomes& nomes, std::string_view nome) { return nomes.find(nome) != nomes.end(); }

TOfertaDoCarregador& Oferta() {
    static auto* oferta = new TOfertaDoCarregador;  // never destroyed: libraries are opened until the very end
    return *oferta;
}
}

bool TOfertaDoCarregador::PodeAchar(std::string_view aNome, const void* aChamador) {
    std::lock_guard<std::mutex> trava(m_trava);
    Atualizar();
    if (Contem(m_carregadas, aNome)) return true;
    if (!m_cacheLido) {
        for (std::string& n : NomesNoCache(LerArquivo(m_arquivoDoCache.c_str()))) m_cache.emplace(std::move(n));
        m_cacheLido = true;
    }
    if (Contem(m_cache, aNome)) return true;
    link_map* mapa = MapaDoChamador(aChamador);
    if (!mapa) return true;
    auto pastas = m_pastasDoChamador.find(mapa);
    if (pastas == m_pastasDoChamador.end()) pastas = m_pastasDoChamador.emplace(mapa, PastasDoMapa(mapa)).first;
    if (pastas->second.empty()) return true;
    for (const std::string& pasta : pastas->second)
        if (Contem(NaPasta(pasta), aNome)) return true;
    return false;
}

void TOfertaDoCarregador::Atualizar() {
    unsigned long long geracao = 0;
    ::dl_iterate_phdr(AcharGeracao, &geracao);
    if (geracao == m_geracao && m_geracaoLida) return;
    m_carregadas.clear();
    ::dl_iterate_phdr(ColherCarregadas, &m_carregadas);
    m_pastasDoChamador.clear();
    m_geracao = geracao;
    m_geracaoLida = true;
}

// A folder is read once however many names reach it (/lib/x86_64-linux-gnu
// and /usr/lib/x86_64-linux-gnu are one folder on this system, and a large one).
const TOfertaDoCarregador::TNomes& TOfertaDoCarregador::NaPasta(const std::string& aPasta) {
    auto p = m_pastas.find(aPasta);
    if (p != m_pastas.end()) return *p->second;
    static const TNomes kNenhum;
    struct stat st {};
    const TNomes* nomes = &kNenhum;
    if (::stat(aPasta.c_str(), &st) == 0) {
        auto& lidos = m_porPasta[{st.st_dev, st.st_ino}];
        if (!lidos) {
            const std::vector<std::string> achados = NomesNaPasta(aPasta);
            lidos = std::make_unique<TNomes>(achados.begin(), achados.end());
        }
        nomes = lidos.get();
    }
    m_pastas.emplace(aPasta, nomes);
    return *nomes;
}

bool NomeDeIcu(std::string_view aNome) {
    return aNome.substr(0, kPrefixo.size()) == kPrefixo && aNome.find('/') == std::string_view::npos &&
           aNome.find(".so") != std::string_view::npos;
}

const char* NomeParaOCarregador(const char* aNome, const void* aChamador) {
    if (!aNome || !NomeDeIcu(aNome) || Oferta().PodeAchar(aNome, aChamador)) return aNome;
    thread_local char caminho[512];
    const int n = std::snprintf(caminho, sizeof caminho, "%s%s", kLugarQueNaoExiste, aNome);
    return n > 0 && size_t(n) < sizeof caminho ? caminho : aNome;
}
}
