#include "app/Subsistemas.h"

#include "access/RegistroAcesso.h"
#include "schema/telas/RegistroEsquema.h"
#include "ui/shell/RegistroShell.h"

void RegistrarSubsistemas(TRegistroShell& registro) {
    RegistrarTelasEsquema(registro);
    RegistrarTelasAcesso(registro);
}

const TRegistroShell& RegistroDoPrograma() {
    static const TRegistroShell registro = [] {
        TRegistroShell r;
        RegistrarSubsistemas(r);
        return r;
    }();
    return registro;
}
