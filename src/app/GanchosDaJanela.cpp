// The main window's hooks bound to the local-copy controller and the
// notification bell (called once by the start-up).
#include "access/frmAcesso.h"
#include "catalog/FichaEstoque.h"
#include "core/data/Dados.h"
#include "core/data/Rede.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "checkout/DmPix.h"
#include "checkout/EmissaoCFeVenda.h"
#include "checkout/MontagemNFCePainel.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "checkout/telas/PedidoDoPrograma.h"
#include "checkout/telas/PedidoDoTitulo.h"
#include "checkout/telas/RevisaoNFeDoPrograma.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/nfce/FilaNFCeDoPrograma.h"
#include "schema/telas/FormCompactar.h"
#include "schema/telas/RelatorioEstado.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/update/Atualizador.h"
#include "app/mainwindow/IndicadoresServidor.h"
#include "app/VersaoNaJanela.h"
#include "app/mainwindow/frmPrincipal.h"
#include "pos/ConsultasPDV.h"
#include "ui/notifications/NotificacaoUI.h"

void InstalarGanchosDaJanela(TDados& dados) {
    TGanchosCopia& g = GanchosCopia();
    g.NaCopia = [] { return TModoLocal::Ativo(); };
    g.PapelDaCopia = [] { return TModoLocal::PapelDaCopia(); };
    g.SempreNaCopia = [] { return TModoLocal::SempreNaCopia(); };
    g.PodeAbrirNaCopia = [](QString& recusa) { return TModoLocal::PodeAbrirNaCopia(recusa); };
    g.Reabrir = [](bool naCopia) { return TModoLocal::Reabrir(naCopia); };
    TDados* d = &dados;
    g.PodeVoltarAoServidor = [d] {
        QString motivo;
        return TModoLocal::PodeVoltarAoServidor(&d->Conexao, motivo);
    };
    g.PedirVoltaAoServidor = [d] { TModoLocal::PedirVoltaAoServidor(d->Conexao); };
    g.ReabrirPeloServidor = [](QString& mensagem) { return TModoLocal::ReabrirPeloServidor(mensagem); };
    GanchosPrincipal().VerificarAtualizacao = [] { Atualizador().VerificarEBaixar(); };
    GanchosPrincipal().InstalarSino = [](QWidget* dono, QWidget* barra) { TNotificacaoUI::Instalar(dono, barra); };
    // The NFC-e retransmission queue of the logged company, on the main window's 5-minute timer.
    GanchosPrincipal().VarrerFilaNFCe = [d] {
        GuardarCFeRetidos(*d);
        FilaNFCeDoPrograma::Varrer(*d);
    };
    // A SAT coupon issued in a run that ended before storing it is stored at the next one;
    // an NF-e number an ended run took without saving its note is left pending for voiding.
    GanchosPrincipal().GuardarDocumentosRetidos = [](TDados& dados) {
        try {
            TNumeracaoFiscal(dados.Conexao).ConferirNumerosReservados();
        } catch (const std::exception& e) {
            LogErro(QStringLiteral("Fiscal"), QStringLiteral("numeros de NF-e reservados nao conferidos"), MensagemDaExcecao(e));
        }
        GuardarCFeRetidos(dados);
    };
    // The payment screen's F4 emits the sale's NFC-e.
    InstalarEmissaoNFCeNoFechamento();
    // The NFC-e panel's F5 rebuilds a stored note the way the sale closing builds it.
    InstalarMontadorNFCePainel();
    // Its F5 (and a terminal set to print orders) ends the sale with the order.
    InstalarPedidoNoFechamento();
    // The receivables console prints the order of a title's sale.
    InstalarPedidoDoTitulo(dados);
    // Its F7 writes the sale's NF-e and opens the editor on it.
    InstalarRevisaoNFe();
    // A cancelled sale's concluded PIX may be refunded to the payer at once.
    InstalarDevolucaoPixDoCancelamento(dados);
    InstalarVersaoNaJanela(dados);
    InstalarJanelasDoBancoNoLogin();
    // The stock card's F6 prints the row's stored note on this computer's printer.
    ImpressaoDaFicha() = [d](const QString& xml, const QString& situacao, const QString& tipo) {
        ImpressaoNFe::ImprimirNFe(d->Conexao, d->idEmpresa, NomeDoTerminal(*d), xml, situacao, tipo, Decimal(), Decimal(), Decimal());
    };
}

void InstalarJanelasDoBancoNoLogin() {
    JanelasDoBancoNoLogin().EstadoDoBanco = [](TConexao& c) { MostrarEstadoDoBanco(TAmbienteMigracao(c)); };
    JanelasDoBancoNoLogin().Compactar = [](TConexao& c, const QString& explicacao) {
        return AbrirCompactarBanco(c, Getcomputer(), explicacao, nullptr);
    };
}
