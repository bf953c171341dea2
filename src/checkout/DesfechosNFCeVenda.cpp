// What each answer of the authority does to a sale's NFC-e and to the sale:
// authorised, closed on the answer, rejected, no answer (the off-line
// contingency on a new number) or already sent.
#include "checkout/EmissaoNFCeVenda.h"
#include "checkout/DmECONF.h"

#include "catalog/DMEstoque.h"
#include "fiscal/nfce/EstoqueFiscalNFCe.h"
#include "catalog/SerieProduto.h"
#include "checkout/FechamentoVenda.h"
#include "checkout/LeituraNFCeVenda.h"
#include "checkout/VinculacaoPagamento.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfce/NumeroPendenteNFCe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/ValidacaoNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

using namespace LeituraNFCeVenda;

// An authorisation whose recording failed (the server went away) leaves the
// sale open with its note's key stored: the next F4 asks the authority for
// that key and records it then, without sending another note.
TResultadoNFCeVenda TEmissaoNFCeVenda::GravarAutorizada(int venda, int nota, const TResultadoTransmissaoNFCe& r,
                                                        const QString& xml, bool pelaConsulta) {
    // Whatever ConcluirAutorizada raises as a std::exception becomes a result here, so the caller
    // still receives the key and protocol of a note that the authority has already accepted.
    try {
        return ConcluirAutorizada(venda, nota, r, xml, pelaConsulta);
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("NFC-e AUTORIZADA - falha ao gravar o resultado"), MensagemDaExcecao(e));
        TResultadoNFCeVenda res;
        // The result is filled from `r` alone, without a query, because the server may be the very
        // thing that failed. SemDesfecho keeps the caller from taking the sale as concluded.
        res.desfecho = TDesfechoNFCeVenda::SemDesfecho;
        res.nota = nota;
        res.chave = r.Chave;
        res.cStat = r.cStat;
        res.protocolo = r.Protocolo;
        res.titulo = QString::fromUtf8("Atenção");
        res.mensagem = QString::fromUtf8("A NFC-e foi AUTORIZADA pela Sefaz, mas a gravação do resultado falhou:\r\n") +
                       MensagemDaExcecao(e) +
                       QString::fromUtf8("\r\n\r\nNão emita outra nota para esta venda: ela continua aberta. Tecle F4 de novo "
                                         "quando o servidor voltar: o sistema consulta a chave na Sefaz e conclui a venda com "
                                         "esta mesma nota.");
        return res;
    }
}

// Whether the sale is already closed, its row held until the write ends so a
// second recording of the same note waits for the first one's.
bool TEmissaoNFCeVenda::VendaFechadaTravada(int venda) {
    // WITH LOCK holds the row until the transaction ends, so this has to be called inside the
    // atomic write it protects, as ConcluirAutorizada does. A sale that is not found answers
    // false, the same as an open one.
    TConsulta q(d.Conexao, QStringLiteral("SELECT SITUACAO FROM VENDAS_MASTER WHERE CODIGO = :V WITH LOCK"));
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("F");
}

void TEmissaoNFCeVenda::ContarTentativa(int nota, int cStat, const QString& texto, bool comResposta) {
    // Records a try that did not authorise the note. Rejeitada passes `comResposta` as true, which
    // also moves the note to 'R'; SemResposta passes false, and the situation stays as it was
    // because nothing was decided about the note.
    try {
        d.GravarAtomico(QStringLiteral("tentativa da NFC-e"), [&] {
            // The counter may still be null on a first try: COALESCE turns it into 0 and the row
            // gets 1. The %1 receives a fixed piece of SQL or nothing, while the values go in as
            // parameters.
            Executar(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET ULTIMO_CSTAT = :S, ULTIMO_XMOTIVO = :M, ULTIMA_TENTATIVA = "
                                               "CURRENT_TIMESTAMP, TENTATIVAS_TRANSMISSAO = COALESCE(TENTATIVAS_TRANSMISSAO, 0) + 1%1 "
                                               "WHERE CODIGO = :C").arg(comResposta ? QStringLiteral(", SITUACAO = 'R'") : QString()),
                     [&](TConsulta& q) {
                         q.Param("S").ComoInteiro(cStat);
                         q.Param("M").ComoTexto(texto.left(1024));
                         q.Param("C").ComoInteiro(nota);
                     });
        });
    } catch (const std::exception& e) {
        // The failure is logged and not raised: the count is a record of the try, and the caller
        // still has to finish the sale.
        LogErro(kFiscal, QStringLiteral("nao gravou a trilha LOG_NFCE da rejeicao"), MensagemDaExcecao(e));
    }
}

TResultadoNFCeVenda TEmissaoNFCeVenda::ConcluirAutorizada(int venda, int nota, const TResultadoTransmissaoNFCe& r,
                                                          const QString& xml, bool pelaConsulta) {
    // Read before the write begins, so a failure to load the sale or the company changes nothing.
    const TEmpresa emp = LerEmpresa(d.Conexao, LerVenda(d.Conexao, venda).empresa);
    // The authorisation, the fiscal stock, the closed sale and its register
    // movement in one write: a crash leaves all of it or none of it, and the
    // next attempt finds the note by its key.
    bool gravou = false;
    d.GravarAtomico(QStringLiteral("NFC-e autorizada"), [&] {
        // The condition on SITUACAO makes the update harmless when repeated: a note already at 'T'
        // keeps its first protocol, XML, dates and count. No row updated is therefore not an
        // error, and the code goes on to look at the sale.
        TConsulta q(d.Conexao,
                 QStringLiteral("UPDATE NFCE_MASTER SET CHAVE = :K, PROTOCOLO = :P, XML = :X, FLAG = 'N', ABERTO = 'N', SITUACAO = 'T', "
                                "DATA_EMISSAO = CURRENT_DATE, DATA_SAIDA = CURRENT_DATE, HORA_EMISSAO = CURRENT_TIME, "
                                "HORA_SAIDA = CURRENT_TIME, FK_VENDA = :V, ULTIMO_CSTAT = :S, ULTIMO_XMOTIVO = :M, "
                                "TENTATIVAS_TRANSMISSAO = COALESCE(TENTATIVAS_TRANSMISSAO, 0) + 1, ULTIMA_TENTATIVA = CURRENT_TIMESTAMP "
                                "WHERE CODIGO = :C AND SITUACAO <> 'T'"));
        q.Param("K").ComoTexto(r.Chave);
        q.Param("P").ComoTexto(r.Protocolo.left(20));
        q.Param("X").ComoTexto(xml);
        q.Param("V").ComoInteiro(venda);
        q.Param("S").ComoInteiro(r.cStat);
        q.Param("M").ComoTexto(r.xMotivo.left(1024));
        q.Param("C").ComoInteiro(nota);
        q.Executar();
        // The sale closes with its authorised note once: a second recording
        // (an F4 after the close, or this till's answer after the queue got
        // the note authorised) moves neither the fiscal stock nor the money
        // again. The queue records the note alone, so a sale still open here
        // is closed by this recording whoever authorised the note.
        if (VendaFechadaTravada(venda)) return;
        // Reached only while the sale is open. The return above leaves just the lambda, so the
        // note's update belongs to the write even when the sale turned out to be closed, and
        // `gravou` stays false to tell the code below.
        gravou = true;
        // Called whether or not the company controls fiscal stock; the "S" or "N" passes that
        // setting on, while the mark below is written only when it does.
        TDMEstoque(d).AtualizaEstoqueFiscal(QStringLiteral("NFCE"), nota, QStringLiteral("S"),
                                            emp.estoqueFiscal ? QStringLiteral("S") : QStringLiteral("N"), true);
        // The mark that a cancellation reads to bring the items back.
        if (emp.estoqueFiscal) MarcarSaidaDoEstoqueFiscal(d, nota);
        // "S" closes the sale as one with a fiscal document; Rejeitada passes "N". It is the last
        // step of the write, so a failure here also takes back the note's update and the stock
        // movement.
        FecharVendaMaster(d, venda, QStringLiteral("S"));
    });
    // The file is written after the write has ended, so a recording that was undone leaves no XML
    // on disk as if it had been kept. A repeated recording does not write it again.
    if (gravou) GravarXmlEmDisco(r.Chave, xml);
    const TNotaLida n = LerNota(nota);
    TResultadoNFCeVenda res;
    res.desfecho = TDesfechoNFCeVenda::Autorizada;
    res.nota = nota;
    res.numero = n.numero;
    res.cStat = r.cStat;
    res.chave = r.Chave;
    res.protocolo = r.Protocolo;
    // A repeated recording still answers Autorizada with the note's data, but returns before the
    // trail and the card payment report, which would otherwise be made twice for one sale.
    if (!gravou) {
        LogInfo(kFechamento, QStringLiteral("emissao ja feita neste fechamento"),
                QStringLiteral("venda %1 | chamada repetida ignorada, sem perguntar").arg(venda));
        return res;
    }
    LogInfo(kFiscal, QStringLiteral("NFC-e AUTORIZADA"),
            QStringLiteral("cStat %1 | %2 | numero %3 | chave %4 | protocolo %5")
                .arg(r.cStat).arg(r.xMotivo.trimmed()).arg(n.numero).arg(r.Chave, r.Protocolo));
    // `pelaConsulta` changes only the wording of the trail: true when JaEnviada learned of the
    // authorisation by asking for the key, false for the answer to a send.
    m_log.RegistrarEnvio(nota, venda, QStringLiteral("ON"), pelaConsulta ? QStringLiteral("Envio confirmado pela consulta da chave")
                                                                          : QStringLiteral("Envio sincrono direto pelo PDV (sucesso)"));
    m_log.RegistrarRetorno(nota, venda, r.cStat, r.xMotivo.left(1024), r.Chave, {});
    // Card payments not made through an integrated terminal are reported
    // where the state requires it; the outcome goes to the event's own log.
    EnviarECONFDaVenda(d, venda);
    return res;
}

TResultadoNFCeVenda TEmissaoNFCeVenda::FecharComResposta(int venda, int nota, const QString& situacao,
                                                         const TResultadoTransmissaoNFCe& r, const QString& evento,
                                                         const QString& mensagem) {
    // The note's final situation and the closed sale go in one write, so neither is left without
    // the other. Unlike an authorisation, this moves no fiscal stock and leaves the stored CHAVE
    // and XML as they are.
    d.GravarAtomico(QStringLiteral("desfecho da NFC-e"), [&] {
        Executar(d.Conexao,
                 QStringLiteral("UPDATE NFCE_MASTER SET FLAG = 'N', ABERTO = 'N', SITUACAO = :S, DATA_EMISSAO = CURRENT_DATE, "
                                "DATA_SAIDA = CURRENT_DATE, HORA_EMISSAO = CURRENT_TIME, HORA_SAIDA = CURRENT_TIME, FK_VENDA = :V, "
                                "PROTOCOLO = COALESCE(:P, PROTOCOLO), ULTIMO_CSTAT = :CS, ULTIMO_XMOTIVO = :M, "
                                "TENTATIVAS_TRANSMISSAO = COALESCE(TENTATIVAS_TRANSMISSAO, 0) + 1, ULTIMA_TENTATIVA = CURRENT_TIMESTAMP "
                                "WHERE CODIGO = :C"),
                 [&](TConsulta& q) {
                     q.Param("S").ComoTexto(situacao);
                     q.Param("V").ComoInteiro(venda);
                     // Null makes COALESCE keep the protocol already stored. An empty string would
                     // count as a value and erase it.
                     if (r.Protocolo.isEmpty()) q.Param("P").Nulo();
                     else q.Param("P").ComoTexto(r.Protocolo.left(20));
                     q.Param("CS").ComoInteiro(r.cStat);
                     q.Param("M").ComoTexto(r.xMotivo.left(1024));
                     q.Param("C").ComoInteiro(nota);
                 });
        FecharVendaMaster(d, venda, QStringLiteral("S"));
    });
    // Read after the write for the note's number, which the answer `r` is not used for; the log
    // text needs it.
    const TNotaLida n = LerNota(nota);
    const QString texto = MontarRetorno(QStringLiteral("numero %1").arg(n.numero), r);
    // A cancellation is logged as a warning; the other situations closed here are logged as
    // errors.
    if (situacao == QLatin1String("C")) LogAviso(kFiscal, evento, texto);
    else LogErro(kFiscal, evento, texto);
    m_log.RegistrarEnvio(nota, venda, QStringLiteral("ON"), QStringLiteral("Tentativa de envio pelo PDV"));
    m_log.RegistrarRetorno(nota, venda, r.cStat, r.xMotivo.left(1024), r.Chave, {});
    TResultadoNFCeVenda res;
    // Any letter other than C, X or D is reported as Inutilizada, so a new situation passed to
    // this method needs its own case here.
    res.desfecho = situacao == QLatin1String("C")   ? TDesfechoNFCeVenda::Cancelada
                   : situacao == QLatin1String("X") ? TDesfechoNFCeVenda::Denegada
                   : situacao == QLatin1String("D") ? TDesfechoNFCeVenda::Duplicada
                                                    : TDesfechoNFCeVenda::Inutilizada;
    res.nota = nota;
    res.numero = n.numero;
    res.cStat = r.cStat;
    res.chave = r.Chave;
    res.titulo = QString::fromUtf8("Atenção");
    res.mensagem = MontarRetorno(mensagem, r);
    return res;
}

TResultadoNFCeVenda TEmissaoNFCeVenda::Rejeitada(int venda, int nota, const TResultadoTransmissaoNFCe& r) {
    const TMensagemSEFAZ m = TraduzirCStat(r.cStat, r.xMotivo);
    // The short text for the trail joins title and suggested action. When the translation gives
    // neither, trimming leaves it empty and the first 200 characters of the authority's own reason
    // are used.
    QString texto = (m.Titulo + QLatin1Char(' ') + m.AcaoSugerida).trimmed();
    if (texto.isEmpty()) texto = r.xMotivo.left(200);
    // Counted before the sale is closed. This call logs its own failures, so a problem in
    // recording the rejection does not keep the sale from ending.
    ContarTentativa(nota, r.cStat, texto, true);
    m_log.RegistrarEnvio(nota, venda, QStringLiteral("ON"), QStringLiteral("Tentativa de envio pelo PDV"));
    // The line is built by hand so that it carries both texts: the authority's reason in xMotivo
    // and the translated advice in mensagem.
    TLogNFCe::TLinha l;
    l.fkNfce = nota;
    l.fkVenda = venda;
    l.cStat = r.cStat;
    l.evento = QStringLiteral("RETORNO");
    l.xMotivo = r.xMotivo.left(1024);
    l.mensagem = texto;
    l.chave = r.Chave;
    m_log.Gravar(l);
    // The sale ends without a fiscal document; its note stays "R" for the panel.
    LogAviso(kFiscal, QStringLiteral("NFC-e recusada: venda fechada SEM documento fiscal"),
             QStringLiteral("venda %1 | reimporte o pedido para corrigir e reemitir").arg(venda));
    // "N" marks the sale as closed without a fiscal document, where the authorised, cancelled and
    // contingency outcomes pass "S".
    FecharVendaMaster(d, venda, QStringLiteral("N"));
    TResultadoNFCeVenda res;
    res.desfecho = TDesfechoNFCeVenda::Rejeitada;
    res.nota = nota;
    res.numero = LerNota(nota).numero;
    res.cStat = r.cStat;
    res.chave = r.Chave;
    res.titulo = QString::fromUtf8("Atenção");
    // The operator sees the full translation, description included, and the cStat; the note's row
    // and the trail got the shorter text.
    res.mensagem = QStringLiteral("NFC-e REJEITADA pela SEFAZ\r\n\r\n") + m.Titulo + QStringLiteral("\r\n") + m.Descricao +
                   QStringLiteral("\r\n") + m.AcaoSugerida + QStringLiteral("\r\n\r\ncStat %1\r\n\r\n").arg(r.cStat) +
                   QStringLiteral("Acompanhe e corrija na aba \"Rejeitadas\" do Quintavera.");
    return res;
}

QString TEmissaoNFCeVenda::MensagemSemResposta() {
    return QString::fromUtf8(
        "A SEFAZ não respondeu ao envio da NFC-e.\r\n\r\nA venda será concluída com uma NFC-e em CONTINGÊNCIA, em número "
        "novo, transmitida automaticamente quando a conexão voltar. O número da tentativa sem resposta é resolvido pelo "
        "sistema (inutilizado, ou cancelado se a SEFAZ o tiver autorizado).\r\n\r\nAcompanhe na aba \"Contingência\" do "
        "Quintavera.");
}

TResultadoNFCeVenda TEmissaoNFCeVenda::SemResposta(int venda, int nota, const TNFe& nfe, const QString& xml,
                                                   const TResultadoTransmissaoNFCe& r) {
    // The cStat is 0 because no answer came, and false leaves the note's situation alone.
    ContarTentativa(nota, 0, QStringLiteral("NFCe emitida em contingencia (sem conexao SEFAZ). Retransmissao automatica quando a "
                                            "conexao voltar."), false);
    m_log.RegistrarEnvio(nota, venda, QStringLiteral("ON"), QStringLiteral("Tentativa de envio pelo PDV"));
    TLogNFCe::TLinha l;
    l.fkNfce = nota;
    l.fkVenda = venda;
    l.evento = QStringLiteral("EXCECAO");
    l.xMotivo = QStringLiteral("Sem conexao com SEFAZ - emissao em contingencia");
    // The real cause of the failed send is kept here, up to 4000 characters, beside the fixed
    // sentence in xMotivo.
    l.mensagem = r.xMotivo.left(4000);
    m_log.Gravar(l);
    // The unanswered number is set aside; the note moves to a new number in contingency.
    const TNotaLida n = LerNota(nota);
    // The Id is "NFe" followed by the 44 digits of the key, so dropping three characters leaves
    // the key. Both it and `n`, read just above, describe the number already sent and have to be
    // taken before the renumbering.
    const QString chaveAntiga = nfe.infNFe.Id.mid(3);
    try {
        const TVenda v = LerVenda(d.Conexao, venda);
        const TTerminal term = LerTerminal(d.Conexao, m_amb.computador);
        // Reserves the next number of model 65 in the same series as the unanswered note. From
        // here on the number is taken, whether or not the steps below manage to use it.
        const int novo = TNumeracaoFiscal(d.Conexao).ProximoNumeroFiscal(QStringLiteral("65"), v.empresa, n.serie,
                                                                        term.numeracaoInicial, false);
        // Hands over the old number with its key and the XML that was sent, so that number can be
        // settled later, together with the new number and its numeric code. The new number counts
        // as used only on a true answer.
        if (TNumeroPendenteNFCe::RegistrarERenumerar(d.Conexao, nota, venda, v.empresa, n.serie, n.numero, chaveAntiga, xml, novo,
                                                     ChaveAcesso::CodigoNumerico(novo))) {
            TResultadoNFCeVenda res = Contingencia(venda, nota);
            // Contingencia can also stop with the sale open, for missing fiscal stock, a total
            // that differs or a validation error. Its own message is then kept, since the text
            // about a concluded sale would be false.
            if (res.VendaFechada()) {
                res.erro = true;
                res.titulo = QStringLiteral("Falha");
                res.mensagem = MensagemSemResposta();
            }
            // Returns in both cases: once the note has moved to the new number, falling through
            // would close the sale with the old number and key.
            return res;
        }
        // A reserved number that no note took may leave a gap in the sequence, so it is logged for
        // someone to check.
        LogErro(kFiscal, QStringLiteral("contingencia com numero novo: o numero %1 foi reservado e NAO foi usado").arg(novo),
                QStringLiteral("serie ") + n.serie + QStringLiteral(" -- confira a sequencia (inutilize se sobrar)"));
    } catch (const std::exception& e) {
        // An exception ends the attempt at a new number but not the method, which goes on to the
        // path below that keeps the number already sent.
        LogErro(kFiscal, QStringLiteral("contingencia com numero novo falhou"), MensagemDaExcecao(e));
    }
    // No new number: the sale is finished on the note already sent, which
    // keeps its number and key; the queue retransmits it.
    LogAviso(kFiscal, QStringLiteral("NFC-e entrando em contingencia"), QStringLiteral("venda %1 | tela T").arg(venda));
    // The sale is closed before the signing is tried again: ReassinarNoMesmoNumero catches its
    // errors, so a signing failure cannot keep the customer's sale open.
    d.GravarAtomico(QStringLiteral("NFC-e sem resposta no mesmo numero"), [&] { FecharVendaMaster(d, venda, QStringLiteral("S")); });
    ReassinarNoMesmoNumero(venda, nota, nfe);
    TResultadoNFCeVenda res;
    res.desfecho = TDesfechoNFCeVenda::Contingencia;
    // The number and key returned are those of the first send, as nothing on this path changes
    // them.
    res.nota = nota;
    res.numero = n.numero;
    res.chave = chaveAntiga;
    res.erro = true;
    res.titulo = QStringLiteral("Falha");
    res.mensagem = MensagemSemResposta();
    return res;
}

// The note left on its number is signed again and stored only when the
// signature is really there, so the queue never retransmits an unsigned XML
// over the one kept before the send; the trail says which it was.
void TEmissaoNFCeVenda::ReassinarNoMesmoNumero(int venda, int nota, const TNFe& enviada) {
    // The outer try covers the database and the trail. By this point the sale is closed, so a
    // failure is logged and does not reach the caller.
    try {
        QString xml;
        try {
            // A copy is signed, so the caller's note is not changed. m_assinar, when set, takes
            // the place of Assinar.
            TNFe nfe = enviada;
            xml = m_assinar ? m_assinar(nfe) : Assinar(nfe);
        } catch (const std::exception& e) {
            // A signing failure leaves `xml` empty: the stored XML is then kept, and the trail
            // below still gets its line saying the note was not signed.
            LogAviso(kFiscal, QStringLiteral("NFC-e sem resposta nao foi assinada de novo"), MensagemDaExcecao(e));
        }
        // Getting text back is not enough; the opening of the Signature element has to be in it
        // before the stored XML is replaced.
        const bool assinada = !xml.trimmed().isEmpty() && xml.contains(QLatin1String("<Signature"));
        if (assinada)
            d.GravarAtomico(QStringLiteral("XML da NFC-e sem resposta"), [&] {
                // Replaces the XML column alone; key, number and situation stay with the row.
                Executar(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET XML = :X WHERE CODIGO = :CODIGO"), [&](TConsulta& q) {
                    q.Param("X").ComoTexto(xml);
                    q.Param("CODIGO").ComoInteiro(nota);
                });
            });
        m_log.RegistrarContingencia(
            nota, venda,
            assinada ? QStringLiteral("NFCe emitida em contingencia (tpEmis=9). XML assinado localmente, aguardando retransmissao.")
                     : QStringLiteral("NFCe entrou em contingencia mas XML nao foi assinado. Use F5 manual no Quintavera."));
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("nao gravou a trilha LOG_NFCE da contingencia"), MensagemDaExcecao(e));
    }
}

TResultadoNFCeVenda TEmissaoNFCeVenda::Contingencia(int venda, int nota) {
    LogAviso(kFiscal, QStringLiteral("NFC-e entrando em contingencia"), QStringLiteral("venda %1 | tela C").arg(venda));
    TResultadoNFCeVenda res;
    res.titulo = QString::fromUtf8("Atenção");
    const TEmpresa emp = LerEmpresa(d.Conexao, LerVenda(d.Conexao, venda).empresa);
    // Checked before a note is generated, and only for companies that control fiscal stock. The
    // separate flag lets the caller tell this stop from the others without reading the message.
    if (emp.estoqueFiscal && ProdutosSemEstoqueFiscal(venda)) {
        res.mensagem = QStringLiteral("Existem produtos sem estoque fiscal!");
        res.semEstoqueFiscal = true;
        return res;
    }
    // The parameter is replaced by the code that the generation returns, and every step below
    // works on that note, including the one stored and reported at the end.
    nota = GerarNFCeDaVenda(venda);
    // An empty text means that the note and the sale agree; otherwise the text is the message for
    // the operator, and the sale stays open.
    const QString total = ConferirTotalDaNota(venda, nota);
    if (!total.isEmpty()) {
        LogAviso(kFiscal, QStringLiteral("contingencia barrada"), QStringLiteral("total da nota x total da venda"));
        res.mensagem = total;
        return res;
    }
    VincularPagamentosCE(d, venda);
    // With true the note is filled for contingency; its dhCont and xJust are stored with the row
    // further down.
    TNFe nfe = PreencherNFCe(venda, nota, true);
    // Stored off-line, no authority refuses it until the queue sends it.
    if (const QString erros = ErrosDaValidacaoNFCe(nfe); !erros.isEmpty()) {
        res.erro = true;
        res.titulo = QStringLiteral("Falha");
        res.mensagem = erros;
        return res;
    }
    QString xml, chave;
    try {
        // The key is read from the Id after the signing call, so the order of these two lines
        // matters.
        xml = Assinar(nfe);
        chave = nfe.infNFe.Id.mid(3);
        // An XML without a signature or a key that is not 44 characters long, such as the empty
        // one left by a blank Id, raises before the write starts. The catch below then reports it
        // with the sale still open.
        if (!xml.contains(QLatin1String("<Signature")) || chave.size() != 44)
            throw Excecao(QString::fromUtf8("a nota em contingência não foi assinada (chave \"%1\")").arg(chave));
        // The contingency note and the closed sale in one write.
        d.GravarAtomico(QStringLiteral("NFC-e em contingencia"), [&] {
            TConsulta q(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET CHAVE = :CH, XML = :X, FLAG_CONTINGENCIA = 'S', "
                                                  "DH_CONTINGENCIA = :DH, X_JUST = :J, SITUACAO = 'O' WHERE CODIGO = :C"));
            q.Param("CH").ComoTexto(chave);
            q.Param("X").ComoTexto(xml);
            // The date and reason come from the note that was signed, so the row tells the same as
            // the XML.
            q.Param("DH").ComoDataHora(nfe.infNFe.ide.dhCont);
            q.Param("J").ComoTexto(nfe.infNFe.ide.xJust.left(256));
            q.Param("C").ComoInteiro(nota);
            q.Executar();
            // An update that matches no row raises no error by itself. Without this check the sale
            // would close with no contingency note stored for the queue to send.
            if (q.RegistrosAfetados() != 1)
                throw Excecao(QString::fromUtf8("a NFC-e %1 não foi encontrada para gravar a contingência").arg(nota));
            FecharVendaMaster(d, venda, QStringLiteral("S"));
        });
    } catch (const std::exception& e) {
        // The log gets the actual cause; the operator gets a fixed text saying that the sale is
        // open and can be concluded again.
        LogErro(kFiscal, QStringLiteral("nao gravou a NFC-e em contingencia"), MensagemDaExcecao(e));
        res.erro = true;
        res.titulo = QStringLiteral("Falha");
        res.mensagem = QString::fromUtf8("A NFC-e em contingência não foi gravada, e o cupom não foi impresso. A venda continua "
                                         "aberta: tente concluir de novo. Se o erro continuar, procure o suporte com a pasta de logs "
                                         "do dia.");
        return res;
    }
    // The trail is written after the note and the sale are recorded, so it does not tell of a
    // contingency that was undone.
    TLogNFCe::TLinha l;
    l.fkNfce = nota;
    l.fkVenda = venda;
    l.evento = QStringLiteral("CONTINGENCIA");
    l.tipoEmissao = QStringLiteral("CT");
    l.chave = chave;
    l.mensagem = QStringLiteral("NFCe emitida em contingencia off-line (tpEmis=9, Sefaz indisponivel no F4). XML assinado gravado, "
                                "aguardando retransmissao.");
    m_log.Gravar(l);
    LogInfo(kFiscal, QStringLiteral("NFC-e em contingencia gravada"), QStringLiteral("venda %1 | nota %2 | chave %3").arg(venda).arg(nota).arg(chave));
    // Set once everything is stored. The early returns above leave the outcome at its default, and
    // SemResposta relies on VendaFechada() to tell them from this one.
    res.desfecho = TDesfechoNFCeVenda::Contingencia;
    res.nota = nota;
    res.numero = LerNota(nota).numero;
    res.chave = chave;
    // Clears the title set at the start, since success has no message of its own; SemResposta puts
    // in its own title and text when it made the call.
    res.titulo.clear();
    return res;
}

TResultadoNFCeVenda TEmissaoNFCeVenda::FecharCancelada(int venda, int nota, const TResultadoTransmissaoNFCe& r) {
    // The "C" decides three things in FecharComResposta: the note's stored situation, the warning
    // level in the log and the Cancelada outcome. The sale is closed, not reopened for another
    // note.
    return FecharComResposta(venda, nota, QStringLiteral("C"), r, QStringLiteral("NFC-e CANCELADA pela Sefaz"),
                             QString::fromUtf8("NFC-e CANCELADA pelo SEFAZ.\r\nA nota foi registrada como cancelada e não "
                                               "gerará efeitos fiscais."));
}

// A failure to write the file never hides the authorisation: it is logged.
void TEmissaoNFCeVenda::GravarXmlEmDisco(const QString& chave, const QString& xml) {
    // A blank folder setting means that no copy is kept on disk. The key becomes the file name, so
    // one that fails its check is not used.
    const QString pasta = m_amb.config.PathNFe.trimmed();
    if (pasta.isEmpty() || !ChaveAcesso::Conferida(chave)) return;
    QDir().mkpath(pasta);
    // QSaveFile writes to a temporary file and puts it in place on commit, so an interrupted write
    // does not leave a truncated XML under the final name.
    QSaveFile f(QDir(pasta).filePath(chave + QStringLiteral("-nfe.xml")));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0 || !f.commit())
        LogErro(kFiscal, QStringLiteral("NFC-e autorizada: nao gravou o XML em disco"), QDir(pasta).filePath(chave));
}

TResultadoNFCeVenda TEmissaoNFCeVenda::JaEnviada(int venda, int nota) {
    // The path for a sale whose note was sent earlier: it asks the authority about the stored key
    // instead of sending again, so one sale does not end up with two notes.
    const TNotaLida n = LerNota(nota);
    TResultadoTransmissaoNFCe c = m_transmissor.Consultar(n.chave, n.xml);
    // An answer may come without a full key. The stored one takes its place, because
    // ConcluirAutorizada writes this field over CHAVE and would otherwise replace a good key.
    if (c.Chave.size() != 44) c.Chave = n.chave;
    // The stored XML is passed on when the answer brings none, since the recording overwrites the
    // XML column with what it receives. If the sale is still open, it is closed there.
    if (c.Sucesso) return GravarAutorizada(venda, nota, c, c.XMLAssinado.isEmpty() ? n.xml : c.XMLAssinado, true);
    // A note cancelled at the authority closes the sale too; the answers that remain change
    // neither the note nor the sale.
    if (c.Desfecho == TDesfechoSefaz::Cancelada) return FecharCancelada(venda, nota, c);
    LogAviso(kFiscal, QStringLiteral("NFC-e ja enviada sem desfecho gravado"),
             QStringLiteral("venda %1 | chave %2 | consulta cStat %3").arg(venda).arg(n.chave).arg(c.cStat));
    TResultadoNFCeVenda res;
    res.desfecho = TDesfechoNFCeVenda::SemDesfecho;
    res.nota = nota;
    res.numero = n.numero;
    res.chave = n.chave;
    res.cStat = c.cStat;
    res.titulo = QString::fromUtf8("Atenção");
    // A cStat of 0 means that no answer came and shows "sem resposta"; any other shows the code
    // and the reason, as in "cStat 217 - " followed by the authority's text.
    res.mensagem = QString::fromUtf8("Esta venda já tem uma NFC-e enviada à Sefaz (chave %1), e a Sefaz ainda não a confirma como "
                                     "autorizada (%2).\r\n\r\nNão emita outra nota para esta venda: a venda continua aberta. "
                                     "Acompanhe a nota no painel de NFC-e do Quintavera e tente de novo em alguns minutos.")
                       .arg(n.chave, c.cStat ? QStringLiteral("cStat %1 - %2").arg(c.cStat).arg(c.xMotivo.trimmed())
                                             : QStringLiteral("sem resposta"));
    return res;
}
