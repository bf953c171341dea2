// The services of a service order billed as NFS-e.
#include "services/OSController.h"

TResultadoNFSeOS TOSController::FaturarServicosOS(TDados&, int) {
    TResultadoNFSeOS r;
    r.Mensagem = QString::fromUtf8("A emissão de NFS-e ainda não está disponível neste programa.");
    return r;
}
