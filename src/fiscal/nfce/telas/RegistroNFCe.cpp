#include "fiscal/nfce/telas/RegistroNFCe.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfce/CardNFCe.h"
#include "fiscal/nfce/telas/FrmImportaXML.h"
#include "fiscal/nfce/telas/FrmNFCe.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "fiscal/nfce/PainelNFCe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "ui/shell/CardsDoInicio.h"

namespace {
QString TipoAplicativo(TDados& d) {
    try {
        return PainelNFCe::LerEmpresaDoPainel(d.Conexao, d.idEmpresa).tipoAplicativo;
    } catch (const std::exception&) {
        return {};
    }
}
TFabricaTela& ConsoleSat() {
    static TFabricaTela f;
    return f;
}
}  // namespace

void DefinirConsoleSat(TFabricaTela fabrica) { ConsoleSat() = std::move(fabrica); }

void RegistrarTelasNFCe(TRegistroShell& registro) {
    // Fiscal > NFC-e: the panel of the consumer invoices; a company that
    // issues SAT coupons gets the SAT console there instead.
    registro.Aba(ItemMenu::MnNFCe, {}, [](const TContextoTela& c) -> QWidget* {
        if (TipoAplicativo(c.dados) == QLatin1String("S") && ConsoleSat()) return ConsoleSat()(c);
        return new TfrmNFCe(c.dados, c.chave, c.dono);
    });
    // Fiscal > Importar XML > Lote XML NFC-e.
    registro.Modal(ItemMenu::MnImportarNFCe, {}, [](const TContextoTela& c) { return new TfrmImportaXML(c.dados, c.dono); });
    // Fiscal > Importar XML > Lote XML NF-e (Venda).
    registro.Modal(ItemMenu::MnImportarNFeVenda, {}, [](const TContextoTela& c) {
        return new TfrmImportaXML(c.dados, c.dono, ImportacaoXmlNFCe::TLoteXml::NFe);
    });
    registro.Card(CardDoInicio("pnl_nfce", "NFC-e", "NFC-e", ItemMenu::MnNFCe, 0xF543, 0xE83E8C,
                               {LinhaDoCard("lblNfceEmitidas", "EMITIDAS"), LinhaDoCard("lblNfceValor", "VALOR (R$)"),
                                LinhaDoCard("lblNfceCont", "OFF-LINE"), LinhaDoCard("lblNfcePend", "PENDENTES"),
                                LinhaDoCard("Label45", "CERTIFICADO VENCE")},
                               [](const TContextoCard& c) {
                                   MostrarDocumentosNoCard(c, QStringLiteral("lblNfce"),
                                                           LerCardNFCe(c.conexao, c.empresa, c.hoje),
                                                           QStringLiteral("emitida(s) off-line"),
                                                           QStringLiteral("gravada(s) sem transmitir"),
                                                           QStringLiteral("rejeitada(s)"));
                               }));
}
