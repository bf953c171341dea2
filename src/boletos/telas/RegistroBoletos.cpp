#include "boletos/telas/RegistroBoletos.h"

#include "boletos/ModuloBoletoCBR.h"
#include "boletos/telas/FrmBoletosCnab.h"
#include "boletos/telas/FrmCBRconfig.h"
#include "boletos/telas/FrmGerenciadorConsulta.h"
#include "boletos/telas/FrmVisualizarBoletos.h"
#include "core/data/ItensMenu.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasBoletos(TRegistroShell& registro) {
    InstalarBoletos();
    InstalarVisualizadorDeBoletos();
    registro.Modal(ItemMenu::MnBoletoConfig, ItemMenu::MnBoletoConfig,
                   [](const TContextoTela& c) { return new TfrmCBRconfig(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnBoletoRemessa, ItemMenu::MnBoletoRemessa,
                   [](const TContextoTela& c) { return new TfrmREMESSAmanutencao(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnBoletoRetorno, ItemMenu::MnBoletoRetorno,
                   [](const TContextoTela& c) { return new TfrmRETORNOmanutencao(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnBoletoGerenciador, ItemMenu::MnBoletoGerenciador,
                   [](const TContextoTela& c) { return new TfrmGERENCIADORconsulta(c.dados, c.dono); });
}
