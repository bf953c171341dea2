#include "platform/os/BibliotecaCups.h"

#include "platform/base/BibliotecaSobDemanda.h"

namespace {
TTabelaDaBiblioteca<TBibliotecaCups> Abrir() {
    TTabelaDaBiblioteca<TBibliotecaCups> a;
    TBibliotecaCups& f = a.funcoes;
    a.erro = AbrirBibliotecaDoSistema(
        "libcups.so.2", QStringLiteral("imprimir nas impressoras deste computador"), QStringLiteral("libcups2"),
        {FuncaoDaBiblioteca("cupsGetDests2", f.GetDests2), FuncaoDaBiblioteca("cupsGetDest", f.GetDest),
         FuncaoDaBiblioteca("cupsGetOption", f.GetOption), FuncaoDaBiblioteca("cupsFreeDests", f.FreeDests),
         FuncaoDaBiblioteca("cupsAddOption", f.AddOption), FuncaoDaBiblioteca("cupsFreeOptions", f.FreeOptions),
         FuncaoDaBiblioteca("cupsPrintFile", f.PrintFile), FuncaoDaBiblioteca("cupsLastError", f.LastError),
         FuncaoDaBiblioteca("cupsLastErrorString", f.LastErrorString)});
    return a;
}
}  // namespace

const TBibliotecaCups* BibliotecaCups(QString* erro) {
    static const TTabelaDaBiblioteca<TBibliotecaCups> aberta = Abrir();
    return aberta.Funcoes(erro);
}
