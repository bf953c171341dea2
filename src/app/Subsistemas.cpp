#include "app/Subsistemas.h"

#include "access/RegistroAcesso.h"
#include "registers/telas/RegistroCadastros.h"
#include "pos/telas/RegistroPDV.h"
#include "schema/telas/RegistroEsquema.h"
#include "ui/shell/RegistroShell.h"

void RegistrarSubsistemas(TRegistroShell& registro) {
    RegistrarTelasEsquema(registro);
    RegistrarTelasAcesso(registro);
    RegistrarTelasCadastros(registro);
    RegistrarTelasPDV(registro);
}

const TRegistroShell& RegistroDoPrograma() {
    static const TRegistroShell registro = [] {
        TRegistroShell r;
        RegistrarSubsistemas(r);
        return r;
    }();
    return registro;
}
