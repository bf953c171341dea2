#pragma once
// The embedded engine looks for the text converter library (ICU) by asking
// the loader for every version it knows, one after another, each name twice:
// about 470 names on this system before it reaches the one Qt has already loaded.
// Every name the loader cannot find costs it a whole search (its cache mapped
// and unmapped, each folder of the path probed), and those searches were the
// larger half of the first connection to the database. These routines tell,
// for one name asked of the loader, whether the loader could find it at all,
// so the program's own `dlopen` (DlopenDoPrograma.cpp) answers at once for
// the names that are not there and hands every other call on unchanged.
#include <link.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace BuscaDoIcu {
// A bare name (no folder) of an ICU library: "libicuuc.so.52", "libicui18n.so.7_2".
bool NomeDeIcu(std::string_view aNome);
// What the loader could find for a bare ICU name, kept for the process: the
// loader's cache (`aCache`, the system's unless a test names another) and the
// folders' ICU files are read once; the loaded objects and each caller's
// folders again whenever a library was loaded or unloaded.
class TOfertaDoCarregador {
public:
    explicit TOfertaDoCarregador(std::string aCache = "/etc/ld.so.cache") : m_arquivoDoCache(std::move(aCache)) {}
    // Whether a loaded library answers to `aNome` (its file or its soname),
    // the cache lists it, or a folder of the search of the library at
    // `aChamador` holds it. True also when that cannot be told (the address
    // is in no library, the loader does not give its folders).
    bool PodeAchar(std::string_view aNome, const void* aChamador);

private:
    using TNomes = std::set<std::string, std::less<>>;
    void Atualizar();
    const TNomes& NaPasta(const std::string& aPasta);

    std::mutex m_trava;
    std::string m_arquivoDoCache;
    unsigned long long m_geracao = 0;
    bool m_geracaoLida = false;
    bool m_cacheLido = false;
    TNomes m_carregadas, m_cache;
    std::map<link_map*, std::vector<std::string>> m_pastasDoChamador;
    std::map<std::string, const TNomes*, std::less<>> m_pastas;
    std::map<std::pair<unsigned long, unsigned long>, std::unique_ptr<TNomes>> m_porPasta;  // by device and inode
};

// What the loader is handed for `aNome` asked at `aChamador`: the name itself,
// or, for an ICU name that no loaded library answers to and that is neither in
// the loader's cache nor in a folder of the caller's search, a path that
// cannot exist, so the loader fails at once with its own error text (a
// library installed while the program runs is seen by its next start).
const char* NomeParaOCarregador(const char* aNome, const void* aChamador);
}
