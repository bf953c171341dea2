#include "catalog/telas/RegistroCatalogo.h"

#include "catalog/telas/FrmAcerta.h"
#include "core/data/ItensMenu.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasCatalogo(TRegistroShell& registro) {
    // The adjustment window opens on the real balance (Tag 1) or the fiscal one (Tag 2).
    registro.Modal(ItemMenu::MnAcerta, ItemMenu::MnAcerta, [](const TContextoTela& c) {
        return new TfrmAcerta(c.dados, TEixoAjuste::Real, c.chave, c.dono);
    });
    registro.Modal(ItemMenu::MnAjustaEstoqueFiscal, ItemMenu::MnAjustaEstoqueFiscal, [](const TContextoTela& c) {
        return new TfrmAcerta(c.dados, TEixoAjuste::Fiscal, c.chave, c.dono);
    });
}
