// The payment screen's F4 on a SAT or MF-e terminal: the device configured
// for this computer, the sale's fiscal record (model 59), the coupon issued
// and stored, the drawer and the extract.
#include "checkout/DesfechosVenda.h"
#include "checkout/DMSat.h"
#include "checkout/EmissaoCFeVenda.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "checkout/EmissaoNFCeVenda.h"
#include "checkout/EstoqueFiscalInsuficiente.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasPDV.h"

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kFechamento = QStringLiteral("Fechamento");

// Counts the lines of one fiscal record by its code. EmitirCupomSAT refuses the sale when this is
// zero, so a record without items never reaches the device.
int ItensDoRegistro(TDados& d, int nota) {
    int n = 0;
    LeituraNFCeVenda::LerUm(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM NFCE_DETALHE WHERE FKVENDA = :C"),
                            [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); },
                            [&](TConsulta& q) { n = q.Campo(0).ComoInteiro(); });
    return n;
}

// A coupon already stored for the sale: the device must not issue another.
bool CupomJaEmitido(TDados& d, int venda) {
    bool emitido = false;
    // Only the sale's newest model 59 record decides, and 'T' is the situation GravarCFe writes
    // once an issued coupon is stored. A sale without a record, or whose last record holds another
    // situation, answers false.
    LeituraNFCeVenda::LerUm(d.Conexao,
                            QStringLiteral("SELECT FIRST 1 SITUACAO FROM NFCE_MASTER WHERE FK_VENDA = :V AND MODELO = '59' "
                                           "ORDER BY CODIGO DESC"),
                            [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
                            [&](TConsulta& q) { emitido = !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("T"); });
    return emitido;
}

// Logs and shows the failure, then returns the shown text so that the caller can raise it again.
// The exception's type has to be tested here, because the caller rethrows a plain Excecao and the
// distinction is gone after that.
QString Falha(int venda, const std::exception& e) {
    const QString texto = MensagemDaExcecao(e);
    LogErro(kFiscal, QStringLiteral("falha ao transmitir a venda"),
            QStringLiteral("venda %1 | cStat envio 0 | cStat retorno 0 | %2").arg(venda).arg(texto));
    // A coupon the device issued is the sale's document: nothing to issue again.
    const QString msg = dynamic_cast<const ECFeEmitidoSemGravar*>(&e)
                            ? texto
                            : QStringLiteral("Erro ao transmitir venda: ") + texto +
                                  QStringLiteral("\r\n\r\nOs lancamentos financeiros foram mantidos; reimporte o pedido (F5) para "
                                                 "reemitir a NFC-e.");
    Avisar(QString::fromUtf8("Atenção"), msg);
    return msg;
}

// Runs after the coupon is stored and the sale closed, outside the try of EmitirCupomSAT. For that
// reason drawer and printing errors are caught here: one that escaped would make a finished sale
// look like a failed one.
void ExtratoEGaveta(TDados& d, TDMSat& sat, const TResultadoCFe& r, TDestinoDocumento destino, int venda) {
    try {
        // The drawer comes before the tests on the destination, so it is tried for every
        // destination, including those that print nothing.
        AbrirGavetaDoTerminal(d);
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("CF-e emitido: nao abriu a gaveta"), MensagemDaExcecao(e));
    }
    if (destino == TDestinoDocumento::ddWhatsApp) {
        LogAviso(kFiscal, QStringLiteral("extrato por WhatsApp ainda nao disponivel"), QStringLiteral("venda %1").arg(venda));
        return;
    }
    if (destino != TDestinoDocumento::ddImprimir) return;
    try {
        sat.ImprimirExtrato(r.xml.toUtf8());
    } catch (const std::exception& e) {
        // The coupon is issued and stored and the sale closed: only the paper failed.
        LogErro(kFiscal, QStringLiteral("CF-e emitido: o extrato nao saiu"), MensagemDaExcecao(e));
        Avisar(QString::fromUtf8("Atenção"),
               QString::fromUtf8("O CF-e foi EMITIDO pelo SAT e está gravado. Não emita outro cupom para esta venda.\r\n\r\n"
                                 "O que falhou foi o extrato:\r\n") + MensagemDaExcecao(e));
    }
}
}  // namespace

// Answers true when the sale already has its coupon, and the F4 then ends as finalised without
// asking or sending anything.
bool GuardarCupomRetidoDaVenda(TDados& dados, int venda) {
    // Other sales' kept coupons go first, so none waits behind this one.
    GuardarCFeRetidos(dados);
    // Checked after the kept answers are stored, because one of them may belong to this very sale.
    // If sale 120 had its answer on disk, the line above marks its record 'T' and this test then
    // finds it.
    if (!CupomJaEmitido(dados, venda)) return false;
    LogInfo(kFiscal, QStringLiteral("CF-e ja emitido para a venda"), QStringLiteral("venda %1 | nada enviado").arg(venda));
    InformarSucesso(QStringLiteral("CF-e"), QString::fromUtf8("O CF-e desta venda já foi emitido pelo SAT e está gravado."), {},
                    QString::fromUtf8("Nenhum cupom novo foi enviado."));
    return true;
}

// Three ways out: Recusada when a check stops the sale and the operator has been told why, an
// Excecao whose text Falha has already shown, and Finalizada once the coupon is stored. The checks
// go from configuration to record to totals, and the device is asked to issue only after the last
// one.
TDesfechoNFCe EmitirCupomSAT(TDados& dados, const TPedidoNFCeNoFechamento& pedido, TDestinoDocumento destino) {
    const int venda = pedido.Venda;
    auto progresso = [&](const QString& t, int p) {
        // The progress callback is optional; calling an empty std::function would raise.
        if (pedido.Progresso) pedido.Progresso(t, p);
    };
    TDMSat sat(dados);
    TResultadoCFe r;
    try {
        sat.ConfiguraSAT();
        if (!pedido.Mensagem.trimmed().isEmpty()) {
            Avisar(QString::fromUtf8("Atenção"), pedido.Mensagem);
            return TDesfechoNFCe::Recusada;
        }
        progresso(QStringLiteral("Conferindo a venda"), 15);
        progresso(QStringLiteral("Montando a NFC-e"), 30);
        LogPasso(kFiscal, QStringLiteral("transmitindo a NFC-e"),
                 QStringLiteral("venda %1 | CF-e | ambiente %2").arg(venda).arg(sat.Configuracao().homologacao ? 1 : 0));
        TAmbienteNFCe amb;
        // Only the terminal name is filled in: here the NFC-e class creates and checks the fiscal
        // record, while the sending is done by TEmissaoCFeVenda.
        amb.computador = NomeDoTerminal(dados);
        TEmissaoNFCeVenda registro(dados, amb);
        // The stock query runs only for companies that control fiscal stock, thanks to the
        // short-circuit.
        if (LeituraNFCeVenda::LerEmpresa(dados.Conexao, dados.idEmpresa).estoqueFiscal && registro.ProdutosSemEstoqueFiscal(venda)) {
            MostrarEstoqueFiscalInsuficiente(dados, venda);
            Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Existem produtos sem estoque fiscal!"));
            return TDesfechoNFCe::Recusada;
        }
        int nota = 0;
        try {
            // The record must exist before the send, since the coupon is filled from it and later
            // stored on it. The inner try only adds a prefix telling which step failed; the outer
            // catch still reports the error.
            nota = registro.GerarNFCeDaVenda(venda);
        } catch (const std::exception& e) {
            throw Excecao(QStringLiteral("[Importar Pedido] ") + MensagemDaExcecao(e));
        }
        if (ItensDoRegistro(dados, nota) == 0) {
            Informar(QStringLiteral("Nada encontrado"),
                     QString::fromUtf8("Não Existe Produto Cadastrado Para Venda!\rVá na tela cadastro de produtos\r e marque a "
                                       "opção Permitir Venda"));
            return TDesfechoNFCe::Recusada;
        }
        // An empty text means that the totals agree. Any other text is the message for the
        // operator and stops the sale before the device is called.
        if (const QString total = registro.ConferirTotalDaNota(venda, nota); !total.isEmpty()) {
            LogAviso(kFechamento, QStringLiteral("transmissao barrada"), QStringLiteral("total da nota x total da venda"));
            Avisar(QString::fromUtf8("Atenção"), total);
            return TDesfechoNFCe::Recusada;
        }
        progresso(QStringLiteral("Enviando ao SAT"), 55);
        r = TEmissaoCFeVenda(dados, sat).Emitir(venda, nota);
    } catch (const std::exception& e) {
        // The operator has already seen this text when the exception leaves, so the caller
        // receives the same words that were on the screen.
        throw Excecao(Falha(venda, e));
    }
    progresso(QStringLiteral("Venda finalizada"), 100);
    ExtratoEGaveta(dados, sat, r, destino, venda);
    return TDesfechoNFCe::Finalizada;
}
