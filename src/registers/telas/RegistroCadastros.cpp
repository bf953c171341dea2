#include "registers/telas/RegistroCadastros.h"

#include "core/data/ItensMenu.h"
#include "registers/telas/FrmCadPessoa.h"
#include "registers/telas/FrmCaixa.h"
#include "registers/telas/FrmContas.h"
#include "registers/telas/FrmFPG.h"
#include "registers/telas/FrmPlano.h"
#include "registers/telas/FrmRecibo.h"
#include "registers/telas/FrmTransferencia.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasCadastros(TRegistroShell& registro) {
    registro.Modal(ItemMenu::MnTransfConta, ItemMenu::MnTransfConta,
                   [](const TContextoTela& c) { return new TfrmTransferencia(c.dados, c.dono); });
    // The person editor has no menu item: the person list and other screens open it by its name.
    registro.Modal(TelaShell::CadastroPessoa, ItemMenu::MnPessoas,
                   [](const TContextoTela& c) { return new TfrmCadPessoa(c.dados, 0, c.dono); });
    registro.Aba(ItemMenu::MnLivroCaixa, ItemMenu::MnLivroCaixa,
                 [](const TContextoTela& c) { return new TfrmCaixa(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnContas, ItemMenu::MnContas,
                 [](const TContextoTela& c) { return new TfrmContas(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnFormadePagamento, ItemMenu::MnFormadePagamento,
                 [](const TContextoTela& c) { return new TfrmFPG(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnRecibo, ItemMenu::MnRecibo,
                 [](const TContextoTela& c) { return new TfrmRecibo(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnPlanoContas, ItemMenu::MnPlanoContas,
                 [](const TContextoTela& c) { return new TfrmPlano(c.dados, c.chave, c.dono); });
}
