/*
 * Plugs the transport screens into the shell: each menu item gets a factory that builds its screen
 * from the context the shell passes in, and the DACTE generator is handed over as a callback. No
 * window is built by the registration itself; the lambdas capture nothing, so they hold no
 * reference that could expire once this function has returned.
 */
#include "fiscal/transport/telas/RegistroTransporte.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "fiscal/transport/DacteCTe.h"
#include "fiscal/transport/TransmissaoCTe.h"
#include "fiscal/transport/telas/FrmCadastrosTransporte.h"
#include "fiscal/transport/telas/FrmConsCTeRodo.h"
#include "fiscal/transport/telas/cteos/FrmConsCTe.h"
#include "fiscal/transport/telas/mdfe/FrmConsMDFe.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasTransporte(TRegistroShell& registro) {
    // An authorised or off-line CT-e gets its DACTE PDF in the CT-e PDF folder.
    DefinirImpressaoDACTe([](const QByteArray& xml, const QString& pasta) { GerarDACTe(xml, pasta); });
    registro.Aba(ItemMenu::MnCTE, ItemMenu::MnCTE, [](const TContextoTela& c) { return new TfrmConsCTe_Rodo(c.dados, c.dono); });
    registro.Aba(ItemMenu::MnCTEOS, ItemMenu::MnCTEOS, [](const TContextoTela& c) { return new TfrmConsCTe(c.dados, c.dono); });
    registro.Aba(ItemMenu::MnMDFe, ItemMenu::MnMDFe, [](const TContextoTela& c) { return new TfrmConsMDFe(c.dados, c.dono); });
    // The four registers the transport documents point to.
    registro.Modal(ItemMenu::MnVeiculos, ItemMenu::MnVeiculos, [](const TContextoTela& c) { return new TfrmVeiculos(c.dados, c.chave, c.dono); });
    // The four registers also take the context's key, which the three tab screens above are built
    // without.
    registro.Modal(ItemMenu::MnTomador, ItemMenu::MnTomador, [](const TContextoTela& c) { return new TfrmTomador(c.dados, c.chave, c.dono); });
    registro.Modal(ItemMenu::MnDestinatario, ItemMenu::MnDestinatario,
                   [](const TContextoTela& c) { return new TfrmDestinatario(c.dados, c.chave, c.dono); });
    registro.Modal(ItemMenu::MnRemetente, ItemMenu::MnRemetente,
                   [](const TContextoTela& c) { return new TfrmRemetente(c.dados, c.chave, c.dono); });
}
