#pragma once
// The libraries only some features use (transfers, the sales-force app's
// MySQL, the print system, the camera, PDF pages) are opened the first time
// one of those features runs, not by the loader before main(): each drags
// dozens of others in, and the shop waits for all of them every time the
// program opens.
#include <QString>
#include <vector>

// One function of the library and where its address goes.
struct TFuncaoDaBiblioteca {
    const char* nome;
    void** destino;
};

// The address of a function pointer as the loader's slot for it.
template <class F>
TFuncaoDaBiblioteca FuncaoDaBiblioteca(const char* nome, F*& destino) {
    return {nome, reinterpret_cast<void**>(&destino)};
}

// Opens `soname` (kept open for the rest of the process) and fills every slot.
// Empty when all are there; otherwise the operator's text naming the library,
// what needs it (`uso`) and the package that brings it.
QString AbrirBibliotecaDoSistema(const char* soname, const QString& uso, const QString& pacote,
                                 const std::vector<TFuncaoDaBiblioteca>& funcoes);
// The same for a piece of this program installed beside the executable
// (`arquivo` is its file name there): the screens that alone need a large
// library (the camera, PDF pages) live in one so the start-up does not load it.
QString AbrirModuloDoPrograma(const QString& arquivo, const QString& uso, const std::vector<TFuncaoDaBiblioteca>& funcoes);

// A library's table of functions as opened once for the process, or why it could not be.
template <class T>
struct TTabelaDaBiblioteca {
    T funcoes{};
    QString erro;
    // The table when it opened; null otherwise, with the reason in `motivo`.
    const T* Funcoes(QString* motivo) const {
        if (erro.isEmpty()) return &funcoes;
        if (motivo) *motivo = erro;
        return nullptr;
    }
};

// The table `T` of a system library (as in AbrirBibliotecaDoSistema), its
// slots named by `espacos(T&)`.
template <class T, class Espacos>
TTabelaDaBiblioteca<T> TabelaDaBiblioteca(const char* soname, const QString& uso, const QString& pacote, Espacos espacos) {
    TTabelaDaBiblioteca<T> a;
    a.erro = AbrirBibliotecaDoSistema(soname, uso, pacote, espacos(a.funcoes));
    return a;
}
