// A library that asks the loader for a library itself, with a run path of
// its own: what the engine's libraries do when they look for the text
// converter. The loader must search for the name as it would for this
// library, not for whoever stands between it and the loader.
#include <dlfcn.h>

// Called, not jumped to: the loader must see this library as the caller.
extern "C" __attribute__((visibility("default"), optimize("no-optimize-sibling-calls"))) void* AreravAbrirComoABiblioteca(const char* nome, int modo) {
    return dlopen(nome, modo);
}
