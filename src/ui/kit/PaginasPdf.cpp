/*
 * Loads the PDF module's functions into a table on first request and answers later requests from
 * that same table.
 */
#include "ui/kit/PaginasPdf.h"

#include "core/log/Log.h"
#include "platform/base/BibliotecaSobDemanda.h"

namespace {
TTabelaDaBiblioteca<TPaginasPdf> Abrir() {
    TTabelaDaBiblioteca<TPaginasPdf> a;
    TPaginasPdf& f = a.funcoes;
    a.erro = AbrirModuloDoPrograma(QStringLiteral("libquintavera_pdf.so"), QStringLiteral("mostrar PDF na tela"),
                                   {FuncaoDaBiblioteca("AreravPaginasPdf", f.Paginas),
                                    FuncaoDaBiblioteca("AreravPaginaPdf", f.Pagina),
                                    FuncaoDaBiblioteca("AreravVistaPdf", f.Vista)});
    if (!a.erro.isEmpty()) LogErro(QStringLiteral("Pdf"), QString::fromUtf8("módulo de PDF não carregou"), a.erro);
    return a;
}
}  // namespace

const TPaginasPdf* PaginasPdf(QString* erro) {
    // The static runs Abrir once, even with concurrent callers, so a failed load is logged once
    // and not retried until the program restarts.
    static const TTabelaDaBiblioteca<TPaginasPdf> aberto = Abrir();
    return aberto.Funcoes(erro);
}
