/*
 * Carries out the payment screen's F4, from the operator's choice of destination to the drawer and
 * the printed coupon. The company's parameters choose the route: application types S and M go to
 * the SAT functions, and the others build a Sefaz client and transmit an NFC-e. Refusals return
 * Recusada after telling the operator, while a failure in transmission is shown and raised. Once
 * the sale is closed, drawer and printing errors are only logged or shown, because the fiscal
 * document already stands.
 */
#include "checkout/EmissaoNFCeDoPrograma.h"

#include "checkout/DesfechosVenda.h"
#include "checkout/EstoqueFiscalInsuficiente.h"
#include "checkout/PedidoNoFechamento.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "checkout/EmissaoNFCeVenda.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/ImpressoraTermica.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "pos/ConsultasPDV.h"
#include "pos/RegrasPagamento.h"

#include <QFile>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kFechamento = QStringLiteral("Fechamento");

QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// The defaults cover a company without a parameters row: the empty application type selects the
// NFC-e route and version 0 then fails the minimum of 3.
struct TParametrosF4 {
    QString tipoAplicativo, ambiente;
    int versaoDF = 0, clientePadrao = 0;
};
TParametrosF4 LerParametros(TConexao& c, int empresa) {
    TParametrosF4 p;
    // Reads in a short transaction of its own, committed before returning, so none stays open
    // while dialogs wait for the operator.
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, QStringLiteral("SELECT TIPO_APLICATIVO, VERSAODF, AMBIENTE, CLIENTE_PADRAO FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"),
                &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    if (!q.Vazia()) {
        // Trimmed and upper-cased because Emitir compares it with exactly "S" and "M".
        p.tipoAplicativo = q.Campo(0).ComoTexto().trimmed().toUpper();
        p.versaoDF = q.Campo(1).ComoInteiro();
        p.ambiente = q.Campo(2).ComoTexto();
        p.clientePadrao = q.Campo(3).ComoInteiro();
    }
    tr.Commit();
    return p;
}

// The consumer's document: the sale's CPF/CNPJ, or the registered customer's CNPJ.
QString DocumentoDoConsumidor(TConexao& c, int venda, int clientePadrao) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, QStringLiteral("SELECT V.CPF_NOTA, V.ID_CLIENTE, P.CNPJ FROM VENDAS_MASTER V LEFT JOIN PESSOA P ON P.CODIGO = "
                                  "V.ID_CLIENTE WHERE V.CODIGO = :V"), &tr);
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
    QString doc;
    if (!q.Vazia()) {
        doc = Digitos(q.Campo(0).ComoTexto());
        const int cliente = q.Campo(1).ComoInteiro();
        // The registered customer's document replaces the sale's only when the sale has no
        // 14-digit one and the customer is not the walk-in default. A sale with an 11-digit CPF
        // whose customer is registered with a CNPJ therefore yields 14 digits, and Emitir asks for
        // confirmation.
        if (doc.size() != 14 && !q.Campo(1).EhNulo() && cliente != clientePadrao && !q.Campo(2).EhNulo())
            doc = Digitos(q.Campo(2).ComoTexto());
    }
    tr.Commit();
    return doc;
}

struct TNotaImpressa {
    QString xml, situacao;
    Decimal fed, est, mun;
};
// Reads back what was stored, so the coupon is printed from the saved XML. The federal amount
// includes TRIB_IMP, and a record that is not found gives empty texts.
TNotaImpressa LerNotaParaImprimir(TConexao& c, int nota) {
    TNotaImpressa n;
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, QStringLiteral("SELECT XML, SITUACAO, COALESCE(TRIB_FED, 0) + COALESCE(TRIB_IMP, 0), COALESCE(TRIB_EST, 0), "
                                  "COALESCE(TRIB_MUN, 0) FROM NFCE_MASTER WHERE CODIGO = :C"), &tr);
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    if (!q.Vazia()) {
        n.xml = q.Campo(0).ComoTexto();
        n.situacao = q.Campo(1).ComoTexto().trimmed();
        n.fed = q.Campo(2).ComoDecimal();
        n.est = q.Campo(3).ComoDecimal();
        n.mun = q.Campo(4).ComoDecimal();
    }
    tr.Commit();
    return n;
}

// The kind of dialog depends on the exact title set by the emission, so changing a title there
// also changes the dialog here. An error comes first whatever its title, and an empty message
// shows nothing.
void Mostrar(const TResultadoNFCeVenda& r) {
    if (r.mensagem.isEmpty()) return;
    if (r.erro) MostrarErro(r.titulo, r.mensagem);
    else if (r.titulo == QLatin1String("Nota transmitida"))
        InformarSucesso(r.titulo, r.mensagem, {}, QStringLiteral("Protocolo gravado -- nada precisa ser reenviado."));
    else if (r.titulo == QLatin1String("Nada encontrado")) Informar(r.titulo, r.mensagem);
    else Avisar(r.titulo.isEmpty() ? QString::fromUtf8("Atenção") : r.titulo, r.mensagem);
}
}  // namespace

// Either path may be empty, and Emitir then uses the configuration's own certificate folder and CA
// file.
TEmissaoNFCeDoPrograma::TEmissaoNFCeDoPrograma(QString pastaCertificados, QString arquivoCAs)
    : m_pastaCertificados(std::move(pastaCertificados)), m_arquivoCAs(std::move(arquivoCAs)) {}

bool TEmissaoNFCeDoPrograma::Disponivel(TDados&) { return true; }

// Recusada is returned for cancelled questions, failed checks and results that leave the sale
// open; Finalizada means that the sale is closed. The checks common to both routes come before the
// split, and the NFC-e ones after it.
TDesfechoNFCe TEmissaoNFCeDoPrograma::Emitir(TDados& dados, const TPedidoNFCeNoFechamento& pedido) {
    const int venda = pedido.Venda;
    auto progresso = [&](const QString& t, int p) {
        if (pedido.Progresso) pedido.Progresso(t, p);
    };
    const TParametrosF4 par = LerParametros(dados.Conexao, dados.idEmpresa);
    const bool sat = par.tipoAplicativo == QLatin1String("S") || par.tipoAplicativo == QLatin1String("M");
    // Comes before any question, so a sale whose coupon was already issued ends here without the
    // operator choosing a destination for a new one.
    if (sat && GuardarCupomRetidoDaVenda(dados, venda)) return TDesfechoNFCe::Finalizada;
    TDestinoDocumento destino = TDestinoDocumento::ddImprimir;
    if (!PerguntarDestinoCupom(dados, venda, QStringLiteral("NFC-e"),
                               QStringLiteral("Emitir a NFC-e desta venda. O que fazer com o cupom?"), destino))
        return TDesfechoNFCe::Recusada;
    // Applies to both routes, so it has to stay above the SAT branch. An empty text lets the sale
    // go on.
    const QString bloqueio = ValidarPagamentosDaNota(dados.Conexao, venda);
    if (!bloqueio.isEmpty()) {
        LogAviso(kFechamento, QStringLiteral("transmissao barrada"), bloqueio);
        Avisar(QStringLiteral("Falta preencher"), bloqueio);
        return TDesfechoNFCe::Recusada;
    }
    if (sat) {
        // Version 3 passes; 2, or a company without parameters, is refused. The NFC-e route
        // repeats this test further down, after its question about the CNPJ.
        if (par.versaoDF < 3) {
            Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a Versão do NFCE "));
            return TDesfechoNFCe::Recusada;
        }
        return EmitirCupomSAT(dados, pedido, destino);
    }
    // Exactly 14 digits means a CNPJ; a CPF or an empty document skips the question. Answering no
    // returns before anything is built or sent.
    if (DocumentoDoConsumidor(dados.Conexao, venda, par.clientePadrao).size() == 14 &&
        !Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("O cliente desta venda é Pessoa Jurídica (CNPJ).\r\nA NFCe destina-se a consumidor final "
                                     "(pessoa física).\r\n\r\nDeseja emitir a NFCe mesmo assim?\r\n\r\nNão = voltar e usar o "
                                     "botão F7 | NFe Online para emitir NF-e (modelo 55).")))
        return TDesfechoNFCe::Recusada;
    if (par.versaoDF < 3) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a Versão do NFCE "));
        return TDesfechoNFCe::Recusada;
    }
    if (!pedido.Mensagem.trimmed().isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), pedido.Mensagem);
        return TDesfechoNFCe::Recusada;
    }
    progresso(QStringLiteral("Conferindo a venda"), 15);
    TResultadoNFCeVenda r;
    try {
        TAmbienteNFCe amb;
        // The order follows the dependencies: the certificate is opened from the configuration,
        // and the Sefaz client needs both. All of it is inside the try, so a missing certificate
        // is reported like a failed transmission.
        amb.config = ConfiguracaoNFe::ConfiguraNFe(dados.Conexao, dados.idEmpresa, QStringLiteral("NFCe"), {});
        amb.certificado = m_pastaCertificados.isEmpty() ? ConfiguracaoNFe::AbrirCertificado(amb.config)
                                                        : ConfiguracaoNFe::AbrirCertificado(amb.config, m_pastaCertificados);
        TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(amb.config);
        if (!m_arquivoCAs.isEmpty()) cc.arquivoCAs = m_arquivoCAs;
        amb.cliente = std::make_shared<TClienteSefaz>(cc, amb.certificado);
        amb.computador = NomeDoTerminal(dados);
        amb.pastaEsquemas = EsquemaFiscal::PastaEmUso(amb.config.PathSchemas);
        progresso(QStringLiteral("Montando a NFC-e"), 30);
        LogPasso(kFiscal, QStringLiteral("transmitindo a NFC-e"), QStringLiteral("venda %1 | ambiente %2").arg(venda).arg(par.ambiente));
        r = TEmissaoNFCeVenda(dados, amb).Emitir(venda);
    } catch (const std::exception& e) {
        const QString texto = MensagemDaExcecao(e);
        LogErro(kFiscal, QStringLiteral("falha ao transmitir a venda"), QStringLiteral("venda %1 | %2").arg(venda).arg(texto));
        const QString msg = QStringLiteral("Erro ao transmitir venda: ") + texto +
                            QStringLiteral("\r\n\r\nOs lancamentos financeiros foram mantidos; reimporte o pedido (F5) para "
                                           "reemitir a NFC-e.");
        Avisar(QString::fromUtf8("Atenção"), msg);
        // The operator has already seen the message; it is raised again so that the caller does
        // not take the sale as finished or merely refused.
        throw Excecao(msg);
    }
    if (r.semEstoqueFiscal) {
        // The list of products only helps the operator, so failing to show it is logged and the
        // result's own message still appears.
        try {
            MostrarEstoqueFiscalInsuficiente(dados, venda);
        } catch (const std::exception& e) {
            LogErro(kFiscal, QStringLiteral("nao listou os itens sem estoque fiscal"), MensagemDaExcecao(e));
        }
    }
    Mostrar(r);
    // Everything below is for a closed sale. An open one returns here without opening the drawer
    // or printing.
    if (!r.VendaFechada()) return TDesfechoNFCe::Recusada;
    progresso(QStringLiteral("Venda finalizada"), 100);
    // A rejected note whose sale was closed still opens the drawer, although it has no coupon to
    // print.
    if (r.desfecho == TDesfechoNFCeVenda::Rejeitada || r.ImprimeCupom()) {
        try {
            AbrirGavetaDoTerminal(dados);
        } catch (const std::exception& e) {
            LogErro(kFiscal,
                    r.desfecho == TDesfechoNFCeVenda::Contingencia ? QStringLiteral("NFC-e em contingencia: nao abriu a gaveta")
                                                                   : QStringLiteral("NFC-e autorizada: nao abriu a gaveta"),
                    MensagemDaExcecao(e));
        }
    }
    if (r.ImprimeCupom() && destino == TDestinoDocumento::ddImprimir) {
        try {
            // The result carries the record's code, so the XML, situation and taxes are read again
            // from the database.
            const TNotaImpressa n = LerNotaParaImprimir(dados.Conexao, r.nota);
            ImpressaoNFe::ImprimirNFe(dados.Conexao, dados.idEmpresa, NomeDoTerminal(dados), n.xml, n.situacao, QStringLiteral("NFCe"),
                                      n.fed, n.mun, n.est);
        } catch (const std::exception& e) {
            LogErro(kFiscal,
                    r.desfecho == TDesfechoNFCeVenda::Contingencia ? QStringLiteral("NFC-e em contingencia: o cupom nao saiu")
                                                                   : QStringLiteral("NFC-e autorizada: o cupom nao saiu"),
                    MensagemDaExcecao(e));
            // Only an authorised note gets this warning, because its text says that Sefaz
            // authorised it. In contingency the printing failure is just logged.
            if (r.desfecho == TDesfechoNFCeVenda::Autorizada)
                Avisar(QString::fromUtf8("Atenção"),
                       QString::fromUtf8("A NFC-e foi AUTORIZADA pela Sefaz e está gravada. Não emita outra nota para esta "
                                         "venda.\r\n\r\nO que falhou foi o cupom:\r\n") + MensagemDaExcecao(e));
        }
    } else if (r.ImprimeCupom() && destino == TDestinoDocumento::ddWhatsApp) {
        const QString palavra = r.desfecho == TDesfechoNFCeVenda::Contingencia ? QStringLiteral("cupom em contingencia")
                                                                               : QStringLiteral("cupom fiscal");
        // The sender is optional: a null pointer means none is installed, and then only the log
        // tells that the coupon was not sent.
        if (IWhatsAppDaVenda* zap = WhatsAppDaVenda()) zap->Enviar(dados, venda, GerarPDFDaNFCe(dados, venda), palavra);
        else LogAviso(kFiscal, QStringLiteral("cupom por WhatsApp sem o envio instalado"), QStringLiteral("venda %1").arg(venda));
    }
    return TDesfechoNFCe::Finalizada;
}

void AbrirGavetaDoTerminal(TDados& dados) {
    QString usa, porta;
    {
        // The inner block ends the query and its transaction before the printer is contacted, so a
        // slow port does not hold the database.
        TTransacao tr(dados.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(dados.Conexao, QStringLiteral("SELECT USAGAVETA, PORTA FROM VENDAS_TERMINAIS WHERE NOME = :N"), &tr);
        q.Param("N").ComoTexto(NomeDoTerminal(dados));
        q.Abrir();
        if (!q.Vazia()) {
            usa = q.Campo(0).ComoTexto().trimmed();
            porta = q.Campo(1).ComoTexto().trimmed();
        }
        tr.Commit();
    }
    // Both are required, the flag "S" and a port. A terminal without a row leaves both empty, so
    // nothing is sent.
    if (usa != QLatin1String("S") || porta.isEmpty()) return;
    static const char pulso[] = {0x1B, 0x70, 0x00, 0x19, static_cast<char>(0xFA)};
    // The size is given explicitly because the sequence contains a zero byte; read as a C string
    // it would stop after the first two bytes.
    ImpressoraTermica::Enviar(QByteArray(pulso, sizeof pulso), porta);
}

void InstalarEmissaoNFCeNoFechamento() { DefinirEmissaoNFCeNoFechamento(std::make_shared<TEmissaoNFCeDoPrograma>()); }
