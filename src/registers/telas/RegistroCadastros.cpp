#include "registers/telas/RegistroCadastros.h"

#include "access/central/RegistroCentral.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "registers/CardsCadastros.h"
#include "registers/InscricaoEstadual.h"
#include "registers/ListaPessoas.h"
#include "core/dialogs/Dialogo.h"
#include "ui/reports/RelatorioHtml.h"
#include "registers/telas/CentralFinanceiro.h"
#include "registers/telas/FrmCadPessoa.h"
#include "registers/telas/FrmCaixa.h"
#include "registers/telas/FrmConsReceber.h"
#include "registers/telas/FrmContas.h"
#include "registers/telas/FrmFPG.h"
#include "registers/telas/FrmFichaCliente.h"
#include "registers/telas/FrmPessoas.h"
#include "registers/telas/FrmPlano.h"
#include "registers/telas/FrmRecibo.h"
#include "registers/telas/FrmTransferencia.h"
#include "registers/telas/FrmTransportadora.h"
#include "registers/telas/FrmVendedores.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/shell/RegistroShell.h"

namespace {
void RegistrarCards(TRegistroShell& registro) {
    registro.Card(CardDoInicio("pnl_contatos", "Pessoas", "Pessoas", ItemMenu::MnContatos, 0xF0C0, 0x795548,
                               {LinhaDoCard("lblttpessoa", "ATIVOS"), LinhaDoCard("Label48", "INATIVOS")},
                               [](const TContextoCard& c) {
                                   const TCardPessoas p = LerCardPessoas(c.conexao);
                                   c.Definir(QStringLiteral("lblttpessoa"), QString::number(p.Ativas), {});
                                   c.Definir(QStringLiteral("Label48"), TextoContagemCard(p.Inativas), {});
                               }));
    registro.Card(CardDoInicio("pnl_contas_receber", "Contas a Receber", "Contas a Receber", ItemMenu::MnContasReceber, 0xE098,
                               0x12827D,
                               {LinhaDoCard("Label27", "REC. HOJE (R$)"), LinhaDoCard("Label31", "NO MÊS (R$)"),
                                LinhaDoCard("Label54", "VENCIDOS (R$)")},
                               [](const TContextoCard& c) {
                                   const TSomasDeContas s = LerCardContasReceber(c.conexao, c.empresa, c.hoje);
                                   c.Definir(QStringLiteral("Label27"), TextoValorCard(s.Hoje), {});
                                   c.Definir(QStringLiteral("Label31"), TextoValorCard(s.Mes), {});
                                   c.Definir(QStringLiteral("Label54"), TextoValorCard(s.Vencidos), {});
                               }));
}
}  // namespace

namespace {
// "Lista SPC/CCF": the people with a restriction, by name.
void EmitirListaRestricoes() {
    TRelatorioHtml r(QStringLiteral("Lista SPC/CCF"), QString::fromUtf8("Clientes no SPC e pessoas com registro no CCF"));
    r.AddColuna(QString::fromUtf8("Cód."), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    r.AddColuna(QString::fromUtf8("Razão social"), QStringLiteral("RAZAO"), TAlinRel::raEsquerda, {}, false);
    r.AddColuna(QStringLiteral("Fantasia"), QStringLiteral("FANTASIA"), TAlinRel::raEsquerda, {}, false);
    r.AddColuna(QStringLiteral("CPF/CNPJ"), QStringLiteral("CNPJ"), TAlinRel::raEsquerda, {}, false);
    r.AddColuna(QStringLiteral("Telefones"), QStringLiteral("FONES"), TAlinRel::raEsquerda, {}, false);
    r.AddColuna(QStringLiteral("SPC"), QStringLiteral("SPC"), TAlinRel::raCentro, {}, false);
    r.AddColuna(QStringLiteral("CCF"), QStringLiteral("CCF"), TAlinRel::raCentro, {}, false);
    r.ExecutarSQL(SqlListaRestricoes());
    if (r.QtdLinhas() == 0) {
        Informar(QStringLiteral("Lista SPC/CCF"), QString::fromUtf8("Nenhuma pessoa com restrição no SPC ou no CCF."));
        return;
    }
    r.Abrir();
}
}  // namespace

void RegistrarTelasCadastros(TRegistroShell& registro) {
    RegistrarCards(registro);
    registro.Comando(ItemMenu::MnListaSPCCCF, [](const TContextoTela&) { EmitirListaRestricoes(); });
    registro.Modal(ItemMenu::MnTransfConta, ItemMenu::MnTransfConta,
                   [](const TContextoTela& c) { return new TfrmTransferencia(c.dados, c.dono); });
    // The person editor has no menu item: the person list and other screens open it by its name.
    registro.Modal(TelaShell::CadastroPessoa, ItemMenu::MnPessoas,
                   [](const TContextoTela& c) { return new TfrmCadPessoa(c.dados, 0, c.dono); });
    registro.Aba(ItemMenu::MnLivroCaixa, ItemMenu::MnLivroCaixa,
                 [](const TContextoTela& c) { return new TfrmCaixa(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnContasReceber, ItemMenu::MnContasReceber,
                 [](const TContextoTela& c) { return new TfrmConsReceber(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnContatos, ItemMenu::MnPessoas,
                 [](const TContextoTela& c) { return new TfrmPessoas(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnFichadeCliente, ItemMenu::MnFichadeCliente,
                 [](const TContextoTela& c) { return new TfrmFichaCliente(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnVendedores, ItemMenu::MnVendedores,
                 [](const TContextoTela& c) { return new TfrmVendedor(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnEntregador, ItemMenu::MnEntregador,
                 [](const TContextoTela& c) { return new TfrmEntregador(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnMotorista, ItemMenu::MnMotorista,
                 [](const TContextoTela& c) { return new TfrmTransportadora(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnContas, ItemMenu::MnContas,
                 [](const TContextoTela& c) { return new TfrmContas(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnFormadePagamento, ItemMenu::MnFormadePagamento,
                 [](const TContextoTela& c) { return new TfrmFPG(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnRecibo, ItemMenu::MnRecibo,
                 [](const TContextoTela& c) { return new TfrmRecibo(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnPlanoContas, ItemMenu::MnPlanoContas,
                 [](const TContextoTela& c) { return new TfrmPlano(c.dados, c.chave, c.dono); });
}

void RegistrarPaginasCadastros(TRegistroCentral& registro) {
    registro.Pagina(TAssuntoCentral::Financeiro,
                    [](const TContextoPaginaCentral& c) { return new TfrmCentralFinanceiro(c.dono); });
    registro.ConferirInscricaoEstadual = &ConferirInscricaoEstadual;
}
