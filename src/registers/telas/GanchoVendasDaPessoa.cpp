/*
 * Keeps one shared hook, empty until assigned, and returns it by reference.
 */
#include "registers/telas/GanchoVendasDaPessoa.h"

TGanchoVendasDaPessoa& GanchoVendasDaPessoa() {
    static TGanchoVendasDaPessoa gancho;
    return gancho;
}
