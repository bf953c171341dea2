#include "services/telas/RegistroServicos.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "services/CardsServicos.h"
#include "services/telas/FrmConfigNFSe.h"
#include "services/telas/FrmAgendaOS.h"
#include "services/telas/FrmCadMsgOS.h"
#include "services/telas/FrmCadTipoOS.h"
#include "services/telas/FrmConsOS.h"
#include "services/telas/FrmRecorrenciaOS.h"
#include "services/telas/FrmRelOS.h"
#include "services/telas/nfse/FrmConsNFSe.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/shell/RegistroShell.h"

namespace {
void CarregarOS(const TContextoCard& c) {
    const TCardOS os = LerCardOS(c.conexao, c.empresa, c.hoje);
    c.Definir(QStringLiteral("lblOSAbertas"), TextoContagemCard(os.Abertas), {});
    c.Definir(QStringLiteral("lblOSConcluidas"), TextoContagemCard(os.Concluidas), {});
    c.Definir(QStringLiteral("lblOSFaturado"), TextoValorCard(os.VlFaturado),
              QString::number(os.Faturadas) + QStringLiteral(" O.S faturada(s) no mês"));
    c.Definir(QStringLiteral("lblOSAberto"), TextoValorCard(os.VlAberto), {});
}

void CarregarNFSe(const TContextoCard& c) {
    const TCardDocumentos d = LerCardNFSe(c.conexao, c.empresa, c.hoje);
    c.Definir(QStringLiteral("lblNfseEmitidas"), TextoContagemCard(d.Autorizadas), {});
    c.Definir(QStringLiteral("lblNfseValor"), TextoValorCard(d.Valor), {});
    c.Definir(QStringLiteral("lblNfseIss"), TextoValorCard(d.Iss), {});
    c.Pendencia(QStringLiteral("lblNfsePend"), d.Pendentes + d.Rejeitadas,
                DicaDoCard({{d.Pendentes, QStringLiteral("aguardando transmissão")}, {d.Rejeitadas, QStringLiteral("com erro")}}));
}
}  // namespace

void RegistrarTelasServicos(TRegistroShell& registro) {
    registro.Aba(ItemMenu::MnServicos, ItemMenu::MnServicos,
                 [](const TContextoTela& c) { return new TfrmConsOS(c.dados, c.dono); });
    registro.Modal(QStringLiteral("MnTiposOS"), QStringLiteral("MnTiposOS"),
                   [](const TContextoTela& c) { return new TfrmCadTipoOS(c.dados, c.dono); });
    registro.Modal(QStringLiteral("MnAgendaOS"), QStringLiteral("MnAgendaOS"),
                   [](const TContextoTela& c) { return new TfrmAgendaOS(c.dados, c.dono); });
    registro.Modal(QStringLiteral("MnRelOS"), QStringLiteral("MnRelOS"),
                   [](const TContextoTela& c) { return new TfrmRelOS(c.dados, c.dono); });
    registro.Modal(QStringLiteral("MnMsgOS"), QStringLiteral("MnMsgOS"),
                   [](const TContextoTela& c) { return new TfrmCadMsgOS(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnRecorrenciaOS, ItemMenu::MnRecorrenciaOS,
                   [](const TContextoTela& c) { return new TfrmRecorrenciaOS(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnConfigNFSe, ItemMenu::MnConfigNFSe,
                   [](const TContextoTela& c) { return new TfrmConfigNFSe(c.dados, c.dono); });
    registro.Aba(ItemMenu::MnNFSeEmitidas, ItemMenu::MnNFSeEmitidas,
                 [](const TContextoTela& c) { return new TfrmConsNFSe(c.dados, c.dono); });
    registro.Card(CardDoInicio("pnl_os", "Ordem de Serviços", "O.S", ItemMenu::MnServicos, 0xF7D9, 0xFD7E14,
                               {LinhaDoCard("lblOSAbertas", "ABERTAS"), LinhaDoCard("lblOSConcluidas", "CONCLUÍDAS"),
                                LinhaDoCard("lblOSFaturado", "FATURADO (R$)"), LinhaDoCard("lblOSAberto", "EM ABERTO (R$)")},
                               CarregarOS));
    registro.Card(CardDoInicio("pnl_nfse", "NFS-e", "NFS-e", ItemMenu::MnNFSeEmitidas, 0xF1AD, 0x0BACCE,
                               {LinhaDoCard("lblNfseEmitidas", "EMITIDAS"), LinhaDoCard("lblNfseValor", "VALOR (R$)"),
                                LinhaDoCard("lblNfseIss", "ISS (R$)"), LinhaDoCard("lblNfsePend", "PENDENTES")},
                               CarregarNFSe));
}
