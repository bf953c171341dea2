/*
 * Opens libcurl at run time, fills a table with the functions the clients use and shares that one
 * table with the whole process.
 */
#include "platform/net/BibliotecaCurl.h"

#include "platform/base/BibliotecaSobDemanda.h"

namespace {
// Each pair ties an exported name to the field that receives its address. A function added to
// `TBibliotecaCurl` needs its pair here too, or its pointer is not filled in.
TTabelaDaBiblioteca<TBibliotecaCurl> Abrir() {
    TTabelaDaBiblioteca<TBibliotecaCurl> a = TabelaDaBiblioteca<TBibliotecaCurl>(
        "libcurl.so.4", QStringLiteral("falar com a SEFAZ, enviar e-mails e consultar serviços na internet"),
        QStringLiteral("libcurl4"), [](TBibliotecaCurl& f) {
            return std::vector{
                FuncaoDaBiblioteca("curl_global_init", f.global_init), FuncaoDaBiblioteca("curl_easy_init", f.easy_init),
                FuncaoDaBiblioteca("curl_easy_setopt", f.easy_setopt), FuncaoDaBiblioteca("curl_easy_perform", f.easy_perform),
                FuncaoDaBiblioteca("curl_easy_getinfo", f.easy_getinfo), FuncaoDaBiblioteca("curl_easy_cleanup", f.easy_cleanup),
                FuncaoDaBiblioteca("curl_slist_append", f.slist_append),
                FuncaoDaBiblioteca("curl_slist_free_all", f.slist_free_all), FuncaoDaBiblioteca("curl_mime_init", f.mime_init),
                FuncaoDaBiblioteca("curl_mime_addpart", f.mime_addpart), FuncaoDaBiblioteca("curl_mime_data", f.mime_data),
                FuncaoDaBiblioteca("curl_mime_filedata", f.mime_filedata), FuncaoDaBiblioteca("curl_mime_type", f.mime_type),
                FuncaoDaBiblioteca("curl_mime_encoder", f.mime_encoder),
                FuncaoDaBiblioteca("curl_mime_headers", f.mime_headers), FuncaoDaBiblioteca("curl_mime_free", f.mime_free)};
        });
    // Once, before any transfer, as the library asks (it is not safe beside another thread's transfer).
    if (a.erro.isEmpty()) a.funcoes.global_init(CURL_GLOBAL_DEFAULT);
    return a;
}
}  // namespace

const TBibliotecaCurl* BibliotecaCurl(QString* erro) {
    // The first call runs `Abrir`, and threads arriving meanwhile wait for it, which keeps the
    // global initialisation single. A failure is kept as well: later calls report it again without
    // another attempt to open the library.
    static const TTabelaDaBiblioteca<TBibliotecaCurl> aberta = Abrir();
    return aberta.Funcoes(erro);
}
