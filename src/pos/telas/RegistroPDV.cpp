#include "pos/telas/RegistroPDV.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/data/TerminalDados.h"
#include "pos/telas/FrmPDV.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasPDV(TRegistroShell& registro) {
    registro.Modal(ItemMenu::MnPDV, ItemMenu::MnPDV, [](const TContextoTela& c) -> QWidget* {
        // The terminal's screen kind is read again before each opening.
        ChecaPDV(c.dados);
        return new TFrmPDV(c.dados, c.dono);
    });
}
