#include "fiscal/transport/telas/RegistroTransporte.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "fiscal/transport/telas/FrmConsCTeRodo.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasTransporte(TRegistroShell& registro) {
    registro.Aba(ItemMenu::MnCTE, ItemMenu::MnCTE, [](const TContextoTela& c) { return new TfrmConsCTe_Rodo(c.dados, c.dono); });
}
