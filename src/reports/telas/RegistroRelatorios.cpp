#include "reports/telas/RegistroRelatorios.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "reports/CardTicketMedio.h"
#include "reports/dialogos/DialogosDeRelatorio.h"
#include "reports/telas/FrmAuditoriaDRE.h"
#include "reports/telas/FrmDashboard.h"
#include "reports/telas/FrmDocumentosEmitidos.h"
#include "reports/telas/FrmParCurvaABC.h"
#include "reports/telas/FrmParRelatorio.h"
#include "reports/telas/FrmRelCurvaABC.h"
#include "reports/telas/FrmRelDRE.h"
#include "registers/telas/GanchoVendasDaPessoa.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/shell/RegistroShell.h"

namespace {
void CarregarTicket(const TContextoCard& c) {
    const TTicketMedio tk = LerTicketMedio(c.conexao, c.empresa, c.hoje);
    c.Definir(QStringLiteral("lblTicketMes"), TextoValorCard(tk.TicketMes()), {});
    c.Definir(QStringLiteral("lblTicketAnt"), TextoValorCard(tk.TicketAnt()), {});
    c.Definir(QStringLiteral("lblTicketAtend"), TextoContagemCard(tk.QtdMes), {});
    c.Definir(QStringLiteral("lblTicketVendido"), TextoValorCard(tk.VlMes), {});
}
}  // namespace

void RegistrarTelasRelatorios(TRegistroShell& registro) {
    registro.Card(CardDoInicio("pnl_ticket", "Ticket Médio", "Ticket Medio", ItemMenu::NovoDashboard1, 0xF201, 0x9553DB,
                               {LinhaDoCard("lblTicketMes", "NO MÊS (R$)"), LinhaDoCard("lblTicketAnt", "MÊS ANTERIOR (R$)"),
                                LinhaDoCard("lblTicketAtend", "ATENDIMENTOS"), LinhaDoCard("lblTicketVendido", "VENDIDO (R$)")},
                               CarregarTicket));
    registro.Modal(ItemMenu::MnRelDRE, ItemMenu::MnRelDRE,
                   [](const TContextoTela& c) { return new TfrmRelDRE(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnAuditoriaDRE, ItemMenu::MnAuditoriaDRE,
                   [](const TContextoTela& c) { return new TfrmAuditoriaDRE(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnCurvaABC, ItemMenu::MnCurvaABC,
                   [](const TContextoTela& c) { return new TfrmParCurvaABC(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnCurvaABCPainel, ItemMenu::MnCurvaABCPainel,
                   [](const TContextoTela& c) { return new TfrmRelCurvaABC(c.dados, c.dono); });
    registro.Aba(ItemMenu::DocumentosFiscaisEmitidos, ItemMenu::DocumentosFiscaisEmitidos,
                 [](const TContextoTela& c) { return new TFrmdfe(c.dados, c.dono); });
    registro.Aba(ItemMenu::NovoDashboard1, ItemMenu::NovoDashboard1,
                 [](const TContextoTela& c) { return new Tfrmdashboard(c.dados, c.dono); });
    RegistrarDialogosDeRelatorio(registro);
    // The person list's F8: the sales by customer, the person already chosen.
    GanchoVendasDaPessoa() = [](TDados& dados, int codigo, QWidget* dono) {
        const TDialogoRel* d = DialogoDoItem(QStringLiteral("MnHistoricodeVendas"));
        if (!d) return;
        TfrmParRelatorio dialogo(*d, dados, dono);
        dialogo.Escolher(QStringLiteral("cpCliente"), codigo);
        dialogo.exec();
    };
}
