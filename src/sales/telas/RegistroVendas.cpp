#include "sales/telas/RegistroVendas.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "sales/CardsVendas.h"
#include "sales/devolucao/ImpressaoDevolucao.h"
#include "sales/impressao/PdfDocumentos.h"
#include "sales/telas/TelasApp.h"
#include "pos/DevolucaoPDV.h"
#include "sales/telas/FrmIdentificaCliente.h"
#include "sales/telas/TelasDevolucao.h"
#include "sales/telas/TelasOrcamento.h"
#include "sales/telas/TelasPedido.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/reports/RelatorioFr3.h"
#include "ui/shell/RegistroShell.h"

namespace {
void CarregarVendas(const TContextoCard& c) {
    const TCardVendas v = LerCardVendas(c.conexao, c.empresa, c.hoje);
    c.Definir(QStringLiteral("lblVendasFiscal"), TextoValorCard(v.Fiscal), {});
    c.Definir(QStringLiteral("lblVendasNFiscal"), TextoValorCard(v.NaoFiscal()), {});
    c.Definir(QStringLiteral("lblVendasDesc"), TextoValorCard(v.Desconto), {});
    c.Definir(QStringLiteral("lblVendasCanc"), TextoContagemCard(v.Canceladas), {});
}

void CarregarOrcamentos(const TContextoCard& c) {
    const TCardOrcamentos o = LerCardOrcamentos(c.conexao, c.empresa, c.hoje);
    c.Definir(QStringLiteral("Label10"), TextoContagemCard(o.Abertos), {});
    c.Definir(QStringLiteral("Label13"), TextoContagemCard(o.Fechados), {});
    c.Definir(QStringLiteral("Label14"), TextoContagemCard(o.Vencidos), {});
}
}  // namespace

void RegistrarTelasVendas(TRegistroShell& registro) {
    registro.Aba(ItemMenu::MnListadeVendas, ItemMenu::MnListadeVendas,
                 [](const TContextoTela& c) { return new TfrmPedidoVenda(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnOrcamento, ItemMenu::MnOrcamento,
                 [](const TContextoTela& c) { return new TfrmOrcamento(c.dados, c.chave, c.dono); });
    // The sales-force app's exchange: its waiting orders pulled into quotes, the registers pushed to it.
    registro.Aba(ItemMenu::MnPedidosWeb, ItemMenu::MnPedidosWeb,
                 [](const TContextoTela& c) { return new TFrmPedidoWeb(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnSincronizar, ItemMenu::MnSincronizar,
                 [](const TContextoTela& c) { return new TFrmSincronizar(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnDevolucaodeVenda, ItemMenu::MnDevolucaodeVenda,
                 [](const TContextoTela& c) { return new TfrmDevolucao(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnDevolucaodeCompra, ItemMenu::MnDevolucaodeCompra,
                 [](const TContextoTela& c) { return new TfrmDevolucaoCompra(c.dados, c.chave, c.dono); });
    // The till's quick return identifies its customer with the returns' window.
    DefinirIdentificacaoClienteDevolucao([](const QString& cpf) {
        int codigo = 0;
        QString nome;
        TDados* dados = TDados::Atual();
        return dados && TfrmIdentificaCliente::Executar(*dados, cpf, codigo, nome) ? codigo : 0;
    });
    // The quote's and the order's PDFs are drawn by the program's own layouts of these templates.
    for (const QString& modelo : {PdfDocumentos::kRelOrcamento, PdfDocumentos::kRelPedidoVenda, PdfDocumentos::kRelPedidoVendaEntrega})
        registro.Layout(modelo, [] { return TDefinicaoLayout{}; });
    // The printed returns are the program's own HTML layouts of these templates.
    for (const QString& modelo : {ImpressaoDevolucao::kRelDevolucao, ImpressaoDevolucao::kRelDevolucao80mm,
                                  ImpressaoDevolucao::kRelDevolucaoCompra})
        registro.Layout(modelo, [] { return TDefinicaoLayout{}; });
    registro.Card(CardDoInicio("pnl_vendas", "Vendas", "Vendas", ItemMenu::MnListadeVendas, 0xF290, 0x198754,
                               {LinhaDoCard("lblVendasFiscal", "FISCAL (R$)"), LinhaDoCard("lblVendasNFiscal", "NÃO FISCAL (R$)"),
                                LinhaDoCard("lblVendasDesc", "DESCONTOS (R$)"), LinhaDoCard("lblVendasCanc", "CANCELADAS")},
                               CarregarVendas));
    registro.Card(CardDoInicio("pnl_orcamento", "Orçamentos", "Orcamentos", ItemMenu::MnOrcamento, 0xF56C, 0x0D6EFD,
                               {LinhaDoCard("Label10", "ABERTOS"), LinhaDoCard("Label13", "FECHADOS"), LinhaDoCard("Label14", "VENCIDOS")},
                               CarregarOrcamentos));
}
