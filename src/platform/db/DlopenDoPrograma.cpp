// The program's own dlopen, defined in the executable so that every library
// of the process (the engine's among them) reaches it before the system's.
// Each call goes on to the system's loader with the same arguments, except a
// name of the text converter library that the loader could not find (see
// BuscaDoIcu.h), which is handed over as a path that fails at once. It goes
// on by a jump, not a call: the loader reads who is asking from the return
// address, and applies that library's own search path and $ORIGIN, as if
// nothing stood in between. Linked only into the executables that want it
// (arerav_dlopen_do_programa in cmake/Arerav.cmake).
#include "platform/db/BuscaDoIcu.h"

#include <dlfcn.h>

namespace {
using TDlopen = void* (*)(const char*, int);

// The name for the loader and the loader's own dlopen, returned together (in
// two registers) to the jump below.
struct TPassagem {
    const char* nome;
    TDlopen dlopen;
};
}

extern "C" __attribute__((visibility("hidden"), used)) TPassagem arerav_passagem_do_dlopen(const char* aNome, const void* aChamador) {
    static const TDlopen sistema = reinterpret_cast<TDlopen>(::dlsym(RTLD_NEXT, "dlopen"));
    return {BuscaDoIcu::NomeParaOCarregador(aNome, aChamador), sistema};
}

#if defined(__x86_64__)
// dlopen(name, mode): the mode kept across the question, the caller's return
// address as its second argument, then a jump to the system's dlopen with
// the name it answered.
asm(R"(
    .text
    .globl dlopen
    .type dlopen, @function
dlopen:
    .cfi_startproc
    endbr64
    pushq %rsi
    .cfi_adjust_cfa_offset 8
    movq 8(%rsp), %rsi
    call arerav_passagem_do_dlopen
    movq %rax, %rdi
    popq %rsi
    .cfi_adjust_cfa_offset -8
    jmp *%rdx
    .cfi_endproc
    .size dlopen, .-dlopen
)");
#endif
