/*
 * Gathers the screens of the subsystems into one registry, built the first time it is asked for
 * and shared read-only from then on. A new subsystem joins by adding its call to the list.
 */
#include "app/Subsistemas.h"

#include "access/RegistroAcesso.h"
#include "boletos/telas/RegistroBoletos.h"
#include "catalog/telas/RegistroCatalogo.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "fiscal/files/telas/RegistroArquivosFiscais.h"
#include "fiscal/nfce/telas/RegistroNFCe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "fiscal/rules/telas/RegistroRegrasFiscais.h"
#include "fiscal/transport/telas/RegistroTransporte.h"
#include "pos/telas/RegistroPDV.h"
#include "purchases/telas/RegistroCompras.h"
#include "registers/telas/RegistroCadastros.h"
#include "reports/telas/RegistroRelatorios.h"
#include "sales/telas/RegistroVendas.h"
#include "schema/telas/RegistroEsquema.h"
#include "services/telas/RegistroServicos.h"
#include "settings/RegistroConfiguracoes.h"
#include "ui/shell/RegistroShell.h"

void RegistrarSubsistemas(TRegistroShell& registro) {
    RegistrarTelasEsquema(registro);
    RegistrarTelasAcesso(registro);
    RegistrarTelasRegrasFiscais(registro);
    RegistrarTelasCadastros(registro);
    RegistrarTelasCatalogo(registro);
    RegistrarTelasPDV(registro);
    // This call takes no registry: its effect lies outside the one being filled, so filling a
    // second registry would run it again.
    InstalarJanelasPDV();
    RegistrarTelasFechamento(registro);
    RegistrarTelasNFCe(registro);
    RegistrarTelasNFe(registro);
    RegistrarTelasVendas(registro);
    RegistrarTelasCompras(registro);
    RegistrarTelasServicos(registro);
    RegistrarTelasBoletos(registro);
    RegistrarTelasTransporte(registro);
    RegistrarTelasArquivosFiscais(registro);
    RegistrarTelasRelatorios(registro);
    RegistrarTelasConfiguracoes(registro);
}

const TRegistroShell& RegistroDoPrograma() {
    // The static is initialised once, even if two threads ask together, and the rows are added
    // before anyone receives the reference. It is returned const, so no row can be added through
    // it later.
    static const TRegistroShell registro = [] {
        TRegistroShell r;
        RegistrarSubsistemas(r);
        return r;
    }();
    return registro;
}
