/*
 * Takes one sale from the service status query to a single outcome. Emitir may leave early, for
 * contingency, a refusal or a note that already exists; otherwise it prepares the note's row,
 * fills the document and hands it to Transmitir, which signs, stores, sends and picks the closing
 * method from the answer. The NFCE_MASTER row ties separate attempts together: its SITUACAO and
 * CHAVE tell a later call whether a note was authorised or already signed for sending. Refusals
 * come back as a result with a text, while failures are thrown with a prefix naming the stage.
 */
#include "checkout/EmissaoNFCeVenda.h"

#include "catalog/DMEstoque.h"
#include "catalog/SerieProduto.h"
#include "checkout/EstoqueFiscalInsuficiente.h"
#include "checkout/FechamentoVenda.h"
#include "checkout/LeituraNFCeVenda.h"
#include "checkout/VinculacaoPagamento.h"
#include "core/data/Dados.h"
#include "core/data/ItemKitFiscal.h"
#include "core/log/Log.h"
#include "fiscal/nfce/TaxaServicoNFCe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/ValidacaoNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <QRegularExpression>
#include <optional>

using namespace LeituraNFCeVenda;

// `ambiente` is moved from first, so the log and the transmitter read m_amb instead. This relies
// on m_amb being declared before both in the class, since members are initialised in declaration
// order.
TEmissaoNFCeVenda::TEmissaoNFCeVenda(TDados& dados, TAmbienteNFCe ambiente)
    : d(dados), m_amb(std::move(ambiente)), m_log(dados.Conexao, dados.idUsuario, m_amb.computador),
      m_transmissor(m_amb.cliente) {}

// Matches by substring on the upper-cased text, so a marker added here must be in upper case:
// "Connection reset" is found through "CONNECTION".
bool TEmissaoNFCeVenda::SemRespostaSefaz(const QString& texto) {
    static const char* marcas[] = {"12007", "12002", "12029", "12030", "12031", "12152", "10060", "10061",
                                   "TIMED OUT", "TIMEOUT", "SOCKET ERROR", "CONNECTION", "SSL", "GATEWAY", "HOST",
                                   "NOME DO SERVIDOR"};
    const QString t = texto.toUpper();
    for (const char* m : marcas)
        if (t.contains(QLatin1String(m))) return true;
    return false;
}

// Fields are read by position, so the column order of the SELECT must stay in step with the
// indexes. When no row is found the fields keep their initial values.
TEmissaoNFCeVenda::TNotaLida TEmissaoNFCeVenda::LerNota(int nota) {
    TNotaLida n;
    LerUm(d.Conexao, QStringLiteral("SELECT CODIGO, NUMERO, SERIE, CHAVE, XML, SITUACAO, CNF, TOTAL, TROCO FROM NFCE_MASTER WHERE CODIGO = :C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              n.codigo = nota;
              n.numero = q.Campo(1).ComoInteiro();
              n.serie = q.Campo(2).ComoTexto().trimmed();
              n.chave = q.Campo(3).ComoTexto().trimmed();
              n.xml = q.Campo(4).ComoTexto();
              n.situacao = q.Campo(5).ComoTexto().trimmed();
              n.cnf = q.Campo(6).ComoTexto().trimmed();
              n.total = Dec(q.Campo(7));
              n.troco = Dec(q.Campo(8));
          });
    return n;
}
QString TEmissaoNFCeVenda::Assinar(TNFe& nfe) {
    QrCodeNFCe::TDados qr;
    // Only two QR versions are produced: a configured 3 or more gives 3, and anything lower, 0
    // included, gives 2.
    qr.versao = m_amb.config.VersaoQRCode >= 3 ? 3 : 2;
    qr.idCSC = m_amb.config.IdCSC;
    qr.CSC = m_amb.config.CSC;
    qr.certificado = m_amb.certificado.get();
    qr.urlConsulta = EnderecosSefaz::UrlQrCode(m_amb.config.UF, m_amb.config.tpAmb);
    EmissaoNFe::TOpcoes op;
    op.arquivoXsd = EsquemaFiscal::ArquivoNFe(m_amb.pastaEsquemas);
    // `op` points at the local `qr`, which in turn points at the certificate owned by m_amb; both
    // must outlive the MontarAssinada call below.
    op.qrCode = &qr;
    op.urlChave = EnderecosSefaz::UrlChave(m_amb.config.UF, m_amb.config.tpAmb);
    return QString::fromUtf8(EmissaoNFe::MontarAssinada(nfe, *m_amb.certificado, op));
}

QString TEmissaoNFCeVenda::MontarRetorno(const QString& texto, const TResultadoTransmissaoNFCe& r) const {
    QString s = texto.trimmed();
    // A cStat of 0 means there is no numbered answer to quote, so the text stays alone. With 204
    // the operator also reads "Retorno SEFAZ: 204 - " and the reason.
    if (r.cStat) s += QStringLiteral("\r\n\r\nRetorno SEFAZ: %1 - %2").arg(r.cStat).arg(r.xMotivo.trimmed());
    return s;
}

TResultadoNFCeVenda TEmissaoNFCeVenda::Emitir(int venda) {
    TResultadoNFCeVenda res;
    res.titulo = QString::fromUtf8("Atenção");
    const TResultadoTransmissaoNFCe status = m_transmissor.StatusServico();
    // 107 is the authority's "service in operation". Any other value, 0 for no answer included,
    // goes to contingency; the 0 passed as note says that this call has prepared none.
    if (status.cStat != 107) {
        LogAviso(kFiscal, QStringLiteral("Sefaz sem resposta na consulta de status"),
                 QStringLiteral("venda %1 | %2").arg(venda).arg(status.cStat ? QStringLiteral("cStat %1 - %2").arg(status.cStat).arg(status.xMotivo)
                                                                            : status.xMotivo));
        return Contingencia(venda, 0);
    }
    const TEmpresa emp = LerEmpresa(d.Conexao, LerVenda(d.Conexao, venda).empresa);
    // Checked before GerarNFCeDaVenda, so this refusal creates and numbers no note. `res` still
    // has its default outcome, Recusada, which leaves the sale open.
    if (emp.estoqueFiscal && ProdutosSemEstoqueFiscal(venda)) {
        res.mensagem = QStringLiteral("Existem produtos sem estoque fiscal!");
        res.semEstoqueFiscal = true;
        return res;
    }
    int nota = 0;
    TResultadoTransmissaoNFCe gravada;
    // Rebuilds an authority answer from the newest row in situation "T", so that GravarAutorizada
    // can be used as if the answer had just arrived. Sucesso is set by hand because "T" already
    // stands for it.
    LerUm(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, CHAVE, PROTOCOLO, ULTIMO_CSTAT, ULTIMO_XMOTIVO FROM NFCE_MASTER "
                                    "WHERE FK_VENDA = :V AND SITUACAO = 'T' ORDER BY CODIGO DESC"),
          [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              nota = q.Campo(0).ComoInteiro();
              gravada.Sucesso = true;
              gravada.Chave = q.Campo(1).ComoTexto().trimmed();
              gravada.Protocolo = q.Campo(2).ComoTexto().trimmed();
              gravada.cStat = q.Campo(3).ComoInteiro();
              gravada.xMotivo = q.Campo(4).ComoTexto();
          });
    // The sale already has its authorised note: nothing is emitted again. It
    // is recorded at the till once (the queue may have got it authorised
    // while this till waited for its answer, and closes no sale).
    if (nota > 0) {
        TResultadoNFCeVenda r = GravarAutorizada(venda, nota, gravada, LerNota(nota).xml, true);
        if (r.desfecho == TDesfechoNFCeVenda::Autorizada) r.titulo.clear();
        return r;
    }
    try {
        nota = GerarNFCeDaVenda(venda);
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("[Importar Pedido] ") + MensagemDaExcecao(e));
    }
    // Transmitir stores the key before it sends, so a full 44-character key found here comes from
    // an attempt that got at least that far.
    const TNotaLida n = LerNota(nota);
    // A note already sent for this sale, whose outcome was never recorded: the
    // authority is asked what became of it instead of sending anything.
    if (n.chave.size() == 44) return JaEnviada(venda, nota);
    int itens = 0;
    // In NFCE_DETALHE the column FKVENDA is matched with the note's code, not with the sale's:
    // binding `venda` here would count the wrong items.
    LerUm(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM NFCE_DETALHE WHERE FKVENDA = :C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); }, [&](TConsulta& q) { itens = q.Campo(0).ComoInteiro(); });
    if (itens == 0) {
        res.titulo = QStringLiteral("Nada encontrado");
        res.mensagem = QString::fromUtf8("Não Existe Produto Cadastrado Para Venda!\rVá na tela cadastro de produtos\r e marque a "
                                         "opção Permitir Venda");
        return res;
    }
    // An empty text means the totals agree. Any other text is shown as it is and stops the
    // emission before the document is built.
    const QString total = ConferirTotalDaNota(venda, nota);
    if (!total.isEmpty()) {
        LogAviso(kFechamento, QStringLiteral("transmissao barrada"), QStringLiteral("total da nota x total da venda"));
        res.mensagem = total;
        return res;
    }
    TNFe nfe;
    try {
        VincularPagamentosCE(d, venda);
        // `false` asks for a normal on-line note. Both calls share one prefix, so a failure in
        // either is reported as "[Gerar NFCe]".
        nfe = PreencherNFCe(venda, nota, false);
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("[Gerar NFCe] ") + MensagemDaExcecao(e));
    }
    // One clear message per item whose CFOP an NFC-e does not take (the
    // state's exceptions kept), instead of the authority's rejection.
    if (const QString erros = ErrosDaValidacaoNFCe(nfe); !erros.isEmpty()) {
        res.erro = true;
        res.titulo = QStringLiteral("Falha");
        res.mensagem = erros;
        return res;
    }
    try {
        // If this throws after the key was written, the row still holds it, which is what lets a
        // later attempt ask about the note rather than send another.
        return Transmitir(venda, nota, nfe);
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("[Enviar/Gravar NFCe] ") + MensagemDaExcecao(e));
    }
}

// Signs, stores, sends once and closes on the answer. Duplicates are settled first, then the
// listed codes; an unanswered send is followed by a query on the key before contingency is
// considered.
TResultadoNFCeVenda TEmissaoNFCeVenda::Transmitir(int venda, int nota, TNFe& nfe) {
    const QString xml = Assinar(nfe);
    // The Id is "NFe" followed by the 44-digit key, so dropping 3 of its 47 characters leaves the
    // key.
    const QString chave = nfe.infNFe.Id.mid(3);
    // The note is traceable before it leaves: its key and signed XML stored.
    d.GravarAtomico(QStringLiteral("chave da NFC-e"), [&] {
        Executar(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET CHAVE = :K, XML = :X WHERE CODIGO = :C"), [&](TConsulta& q) {
            q.Param("K").ComoTexto(chave);
            q.Param("X").ComoTexto(xml);
            q.Param("C").ComoInteiro(nota);
        });
    });
    LogPasso(kFiscal, QStringLiteral("enviando a NFC-e para a Sefaz"), QStringLiteral("chave ") + chave);
    TResultadoTransmissaoNFCe r = m_transmissor.Enviar(xml, QStringLiteral("1"));
    // An answer without a complete key, such as a dropped connection, takes the key just sent, so
    // the closing methods have one to work with.
    if (r.Chave.size() != 44) r.Chave = chave;
    // Authorised: what is kept is the nfeProc (the note with its protocol).
    if (r.Sucesso) return GravarAutorizada(venda, nota, r, r.XMLAssinado, false);
    // Fills `saida` even when it returns false: the callers then look at its Desfecho, because a
    // note that is not authorised may turn out to be cancelled.
    auto consultar = [&](TResultadoTransmissaoNFCe& saida) {
        LogPasso(kFiscal, QStringLiteral("envio sem resposta - consultando a chave"), chave);
        saida = m_transmissor.Consultar(chave, xml);
        if (!saida.Sucesso)
            LogInfo(kFiscal, QStringLiteral("consulta de recuperacao sem autorizacao"),
                    QStringLiteral("cStat=%1 %2").arg(saida.cStat).arg(saida.xMotivo));
        return saida.Sucesso;
    };
    // 204 and 539 are the authority's duplicate codes. The text is tested too for answers with
    // cStat 0, and this must come before the switch, where 0 would be handled as no answer.
    const bool duplicidade = r.cStat == 204 || r.cStat == 539 ||
                             (r.cStat == 0 && r.xMotivo.toUpper().contains(QLatin1String("DUPLICIDADE")));
    TResultadoTransmissaoNFCe c;
    if (duplicidade) {
        if (consultar(c)) return GravarAutorizada(venda, nota, c, c.XMLAssinado, true);
        if (c.Desfecho == TDesfechoSefaz::Cancelada) return FecharCancelada(venda, nota, c);
        // Reached when the query shows neither an authorised nor a cancelled note. The sending's
        // answer `r` is recorded, not the query's `c`, since it is the one that reports the
        // duplicate.
        return FecharComResposta(venda, nota, QStringLiteral("D"), r, QStringLiteral("NFC-e em DUPLICIDADE na Sefaz"),
                                 QString::fromUtf8("NFC-e em DUPLICIDADE no SEFAZ.\r\nA numeração já foi utilizada e autorizada em "
                                                   "outra emissão.\r\nConsulte a chave da nota no portal da SEFAZ antes de reemitir."));
    }
    // Each group closes the sale under its own SITUACAO letter: "X" for denied use, "I" for a
    // voided number.
    switch (r.cStat) {
    case 101:
        return FecharCancelada(venda, nota, r);
    case 110: case 301: case 302: case 303:
        return FecharComResposta(venda, nota, QStringLiteral("X"), r, QStringLiteral("uso DENEGADO pela Sefaz"),
                                 QString::fromUtf8("Uso DENEGADO pelo SEFAZ.\r\nO CNPJ/CPF do emitente ou destinatário pode estar "
                                                   "com pendências fiscais.\r\nVerifique a situação cadastral antes de tentar nova "
                                                   "emissão."));
    case 206: case 563:
        return FecharComResposta(venda, nota, QStringLiteral("I"), r, QStringLiteral("numeracao da NFC-e INUTILIZADA pela Sefaz"),
                                 QString::fromUtf8("Numeração da NFC-e INUTILIZADA pelo SEFAZ.\r\nA venda foi fechada e a numeração "
                                                   "não poderá mais ser reaproveitada."));
    case 0:
        // No answer: the note may have arrived; the key query decides.
        if (consultar(c)) {
            TResultadoNFCeVenda res = GravarAutorizada(venda, nota, c, c.XMLAssinado, true);
            // GravarAutorizada can end in another outcome; its own title and message are then
            // kept, as the text below would announce an authorisation.
            if (res.desfecho != TDesfechoNFCeVenda::Autorizada) return res;
            res.titulo = QStringLiteral("Nota transmitida");
            res.mensagem = QStringLiteral("O envio caiu no meio do caminho, mas a consulta confirmou: a NFC-e foi autorizada pela "
                                          "Sefaz.");
            return res;
        }
        // Cancelled (the top-level status of the query): stored as such, with
        // the cancellation's protocol; never as authorised.
        if (c.Desfecho == TDesfechoSefaz::Cancelada) return FecharCancelada(venda, nota, c);
        // Reached only when the sending had no answer and the query proved neither authorisation
        // nor cancellation. Example: a timeout gives cStat 0, the query fails as well, and the
        // sale goes on to the no-answer path.
        return SemResposta(venda, nota, nfe, xml, r);
    default:
        // Any other numbered answer is a rejection; 225, a schema failure, has no case of its own
        // and ends here.
        return Rejeitada(venda, nota, r);
    }
}
