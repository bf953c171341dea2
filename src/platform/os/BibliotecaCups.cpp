/*
 * Resolves the libcups functions the program prints with and hands them out as a table of
 * pointers. The table is built on the first call and kept for the life of the process.
 */
#include "platform/os/BibliotecaCups.h"

#include "platform/base/BibliotecaSobDemanda.h"

const TBibliotecaCups* BibliotecaCups(QString* erro) {
    // A local static is initialised once even if two threads arrive together; only the error text
    // is asked for anew on each call.
    static const TTabelaDaBiblioteca<TBibliotecaCups> aberta = TabelaDaBiblioteca<TBibliotecaCups>(
        "libcups.so.2", QStringLiteral("imprimir nas impressoras deste computador"), QStringLiteral("libcups2"),
        [](TBibliotecaCups& f) {
            // Each C name must stand beside its own member, since the name alone decides which
            // function the pointer gets.
            return std::vector{FuncaoDaBiblioteca("cupsGetDests2", f.GetDests2), FuncaoDaBiblioteca("cupsGetDest", f.GetDest),
                               FuncaoDaBiblioteca("cupsGetOption", f.GetOption), FuncaoDaBiblioteca("cupsFreeDests", f.FreeDests),
                               FuncaoDaBiblioteca("cupsAddOption", f.AddOption),
                               FuncaoDaBiblioteca("cupsFreeOptions", f.FreeOptions),
                               FuncaoDaBiblioteca("cupsPrintFile", f.PrintFile), FuncaoDaBiblioteca("cupsLastError", f.LastError),
                               FuncaoDaBiblioteca("cupsLastErrorString", f.LastErrorString)};
        });
    return aberta.Funcoes(erro);
}
