#include "fiscal/files/telas/RegistroArquivosFiscais.h"

#include "core/data/ItensMenu.h"
#include "fiscal/files/telas/FrmContador.h"
#include "fiscal/files/telas/FrmSintegra.h"
#include "fiscal/files/telas/FrmSpedSf.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasArquivosFiscais(TRegistroShell& registro)
{
    registro.Modal(ItemMenu::MnSpedFiscal, ItemMenu::MnSpedFiscal,
                   [](const TContextoTela& c) { return new TFrmSpedSf(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnSpedContribuicoes, ItemMenu::MnSpedContribuicoes,
                   [](const TContextoTela& c) { return new TFrmSpedSP(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnSintegra, ItemMenu::MnSintegra,
                   [](const TContextoTela& c) { return new TfrmSintegra(c.dados, c.dono); });
    // Pessoas > Contador: the accountants the SPED forms and the SPED e-mail read.
    registro.Aba(ItemMenu::MnContador, ItemMenu::MnContador,
                 [](const TContextoTela& c) { return new TfrmContador(c.dados, c.chave, c.dono); });
}
