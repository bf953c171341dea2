#include "purchases/telas/RegistroCompras.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "purchases/CardContasPagar.h"
#include "purchases/telas/FrmCancelaCompra.h"
#include "purchases/telas/FrmCompra.h"
#include "purchases/telas/FrmConsPagar.h"
#include "purchases/telas/FrmManifesto.h"
#include "purchases/telas/FrmImportaCompra.h"
#include "purchases/remessa/RemessaContador.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/shell/RegistroShell.h"

void RegistrarTelasCompras(TRegistroShell& registro) {
    // The accountant's contact and the month's hand-off of the purchase list and the NF-e console.
    InstalarRemessaContador();
    registro.Card(CardDoInicio("pnl_contas_pagar", "Contas a Pagar", "Contas a Pagar", ItemMenu::MnContasPagar, 0xE097, 0xDC3545,
                               {LinhaDoCard("Label30", "HOJE (R$)"), LinhaDoCard("Label34", "NO MÊS (R$)"),
                                LinhaDoCard("Label53", "VENCIDOS (R$)")},
                               [](const TContextoCard& c) {
                                   const TSomasDeContas s = LerCardContasPagar(c.conexao, c.empresa, c.hoje);
                                   c.Definir(QStringLiteral("Label30"), TextoValorCard(s.Hoje), {});
                                   c.Definir(QStringLiteral("Label34"), TextoValorCard(s.Mes), {});
                                   c.Definir(QStringLiteral("Label53"), TextoValorCard(s.Vencidos), {});
                               }));
    // The menu item, the home card and the bell's payables notices open the list.
    registro.Aba(ItemMenu::MnContasPagar, ItemMenu::MnContasPagar,
                 [](const TContextoTela& c) { return new TfrmConsPagar(c.dados, c.chave, c.dono); });
    // The purchase list: the only way into the supplier-XML entry and the purchase editor.
    registro.Aba(ItemMenu::MnCompra, ItemMenu::MnCompra, [](const TContextoTela& c) {
        auto* lista = new TfrmCompra(c.dados, c.chave, c.dono);
        // The reason is asked in the cancel dialog, which says what cancelling undoes.
        lista->PedirMotivo = [lista] {
            QString motivo;
            return TfrmCancelaCompra::Pedir(motivo, lista) ? motivo : QString();
        };
        return lista;
    });
    // The NF-e issued against the company's CNPJ: fetched, manifested, made purchases.
    registro.Aba(ItemMenu::MnNotasFornecedorLerXML, ItemMenu::MnNotasFornecedorLerXML,
                 [](const TContextoTela& c) { return new TFrmManifesto(c.dados, c.chave, c.dono); });
    // A folder of suppliers' XML recorded as finished purchases.
    registro.Modal(ItemMenu::MnImportaXMLCo, {}, [](const TContextoTela& c) { return new TfrmImportaCompra(c.dados, c.dono); });
}
