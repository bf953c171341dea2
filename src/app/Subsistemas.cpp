#include "app/Subsistemas.h"
#include "app/mainwindow/CardsInicio.h"

#include "access/RegistroAcesso.h"
#include "catalog/telas/RegistroCatalogo.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "pos/telas/RegistroPDV.h"
#include "registers/telas/RegistroCadastros.h"
#include "schema/telas/RegistroEsquema.h"
#include "ui/shell/RegistroShell.h"

void RegistrarSubsistemas(TRegistroShell& registro) {
    // The home cards, until each subsystem registers its own.
    RegistrarCardsDoInicio(registro);
    RegistrarTelasEsquema(registro);
    RegistrarTelasAcesso(registro);
    RegistrarTelasCadastros(registro);
    RegistrarTelasCatalogo(registro);
    RegistrarTelasPDV(registro);
    RegistrarTelasFechamento(registro);
}

const TRegistroShell& RegistroDoPrograma() {
    static const TRegistroShell registro = [] {
        TRegistroShell r;
        RegistrarSubsistemas(r);
        return r;
    }();
    return registro;
}
