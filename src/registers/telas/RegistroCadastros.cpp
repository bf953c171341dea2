#include "registers/telas/RegistroCadastros.h"

#include "core/data/ItensMenu.h"
#include "registers/telas/FrmCaixa.h"
#include "registers/telas/FrmTransferencia.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasCadastros(TRegistroShell& registro) {
    registro.Modal(ItemMenu::MnTransfConta, ItemMenu::MnTransfConta,
                   [](const TContextoTela& c) { return new TfrmTransferencia(c.dados, c.dono); });
    registro.Aba(ItemMenu::MnLivroCaixa, ItemMenu::MnLivroCaixa,
                 [](const TContextoTela& c) { return new TfrmCaixa(c.dados, c.chave, c.dono); });
}
