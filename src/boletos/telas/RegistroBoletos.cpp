#include "boletos/telas/RegistroBoletos.h"

#include "boletos/ModuloBoletoCBR.h"
#include "boletos/telas/FrmBoletosCnab.h"
#include "core/data/ItensMenu.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasBoletos(TRegistroShell& registro) {
    InstalarBoletos();
    registro.Modal(ItemMenu::MnBoletoRemessa, ItemMenu::MnBoletoRemessa,
                   [](const TContextoTela& c) { return new TfrmREMESSAmanutencao(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnBoletoRetorno, ItemMenu::MnBoletoRetorno,
                   [](const TContextoTela& c) { return new TfrmRETORNOmanutencao(c.dados, c.dono); });
}
