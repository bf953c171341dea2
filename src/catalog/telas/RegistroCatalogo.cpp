#include "catalog/telas/RegistroCatalogo.h"

#include "catalog/telas/FrmProdutos.h"
#include "core/data/ItensMenu.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasCatalogo(TRegistroShell& registro) {
    registro.Aba(ItemMenu::MnProdutos, ItemMenu::MnProdutos,
                 [](const TContextoTela& c) { return new TfrmProdutos(c.dados, c.chave, c.dono); });
}
