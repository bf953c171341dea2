#include "fiscal/nfce/telas/RegistroNFCe.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "fiscal/nfce/CardNFCe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "ui/shell/CardsDoInicio.h"

void RegistrarTelasNFCe(TRegistroShell& registro) {
    registro.Card(CardDoInicio("pnl_nfce", "NFC-e", "NFC-e", ItemMenu::MnNFCe, 0xF543, 0xE83E8C,
                               {LinhaDoCard("lblNfceEmitidas", "EMITIDAS"), LinhaDoCard("lblNfceValor", "VALOR (R$)"),
                                LinhaDoCard("lblNfceCont", "OFF-LINE"), LinhaDoCard("lblNfcePend", "PENDENTES"),
                                LinhaDoCard("Label45", "CERTIFICADO VENCE")},
                               [](const TContextoCard& c) {
                                   MostrarDocumentosNoCard(c, QStringLiteral("lblNfce"),
                                                           LerCardNFCe(c.dados.Conexao, c.dados.idEmpresa, c.hoje),
                                                           QStringLiteral("emitida(s) off-line"),
                                                           QStringLiteral("gravada(s) sem transmitir"),
                                                           QStringLiteral("rejeitada(s)"));
                               }));
}
