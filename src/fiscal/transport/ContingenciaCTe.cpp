/*
 * Sends a CT-e to the tax authority, turns the answer into one outcome, and later settles the
 * numbers whose answer never came. A send that ends without a status, or with a duplicate status,
 * is followed by a query of the key, and a confirmed authorisation goes back into both the result
 * and the component as a cteProc. Pending numbers are queried by their old key, and one found
 * authorised is cancelled by an event. The steps share the caller's component, so its loaded
 * document and emission type change along the way. The last part compares two versions of a CT-e
 * field by field.
 */
#include "fiscal/transport/ContingenciaCTe.h"

#include "core/log/Log.h"
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "fiscal/transport/OfflineCTe.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QRegularExpression>

namespace {
const QString kCTe = QStringLiteral("CTe");
// Listing the pending numbers and marking their outcome both go through this one description, so
// they act on the same document kind.
const TTabelaDFe& Tabela() { return TabelaDFe(TDocumentoFiscal::dfCTe); }

// Takes off the XML declaration, which may stand only at the very start of a document, so that the
// text can be placed inside another element.
QByteArray SemDeclaracao(const QByteArray& xml) {
    QByteArray x = xml.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return x;
}

// Letters are kept as well as digits: 12.abc.345/01de-35 becomes 12ABC34501DE35. Upper-casing
// comes first, or the expression would drop the lower-case letters.
QString CnpjLimpo(const QString& cnpj) {
    QString s = cnpj.toUpper();
    s.remove(QRegularExpression(QStringLiteral("[^0-9A-Z]")));
    return s;
}

// A CT-e text whose protocol goes in it: the CTe of a cteProc, or the CTe itself.
QByteArray SoOCTe(const QByteArray& xml) {
    // The search is case-sensitive, so it passes over the cteProc tag. With the opening tag at 100
    // and the closing one at 500, mid(100, 406) ends right after the six characters of the closing
    // tag.
    const qsizetype i = xml.indexOf("<CTe");
    const qsizetype j = xml.indexOf("</CTe>");
    return i < 0 || j < 0 ? SemDeclaracao(xml) : xml.mid(i, j + 6 - i);
}

// Fills the result for both ways an authorisation is learned, the send and the key query. The
// protocol's own status and reason win over those of the envelope, which serve only when the
// protocol has none.
void Autorizado(TComponenteCTe& comp, const TRespostaCTe& r, TResultadoEnvioDFe& res) {
    res.Desfecho = TDesfechoEnvioDFe::dvAutorizado;
    res.CStat = r.protocolo.cStat ? r.protocolo.cStat : r.cStat;
    res.XMotivo = r.protocolo.xMotivo.isEmpty() ? r.xMotivo : r.protocolo.xMotivo;
    res.Protocolo = r.protocolo.nProt.trimmed();
    res.DhRecbto = r.protocolo.dhRecbto;
    res.Xml = QString::fromUtf8(TContingenciaCTe::ComProtocolo(comp.Xml(), r.protocolo.xml));
    // A send that failed before the key query found the CT-e authorised has left its error here,
    // and a success must not carry it.
    res.Erro.clear();
    // The component now holds the cteProc. Adding a protocol again does not nest it, since
    // ComProtocolo first cuts out the CTe.
    comp.Carregar(res.Xml.toUtf8());
}

// What became of one pending number. situacao is C for cancelled, N for unknown to the authority,
// X for a case left to a person and P for not settled yet. motivo goes to the record and the log;
// linha goes to the operator and stays empty when the branch has nothing to tell.
struct TDesfecho {
    QString situacao, motivo, linha, xml, xmlEvento;
};

// Called once the query has shown the old key as authorised. Building, signing or sending the
// event may raise; cStat then stays 0, which leads to the last branch with the error text as the
// reason.
TDesfecho Cancelar(TComponenteCTe& comp, const TNumeroPendente& p, const QString& cnpj, const QString& protocolo,
                   const QString& xmlAutorizado) {
    LogPasso(kCTe, QStringLiteral("numero pendente: cancelando"), QStringLiteral("chave %1 protocolo %2").arg(p.Chave, protocolo));
    int cStat = 0;
    QString erro;
    QByteArray xmlEvento;
    try {
        const QByteArray evento = TContingenciaCTe::EventoCancelamento(
            comp, p.Chave, cnpj, protocolo, QStringLiteral("CT-e substituido por emissao em contingencia apos falha de comunicacao com a Sefaz"));
        const TContingenciaCTe::TRespostaEvento r = TContingenciaCTe::EnviarEvento(comp, evento);
        cStat = r.cStat;
        erro = r.xMotivo;
        xmlEvento = r.xmlProcEvento;
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    TDesfecho d;
    // 135, 136 and 155 are a registered event. 218 and 573 say that the CT-e is already cancelled
    // or that the event already exists, so a repeated attempt also ends as C. For those two
    // xmlEvento is empty, as EnviarEvento builds it only for the first three.
    if (cStat == 135 || cStat == 136 || cStat == 155 || cStat == 218 || cStat == 573) {
        d.situacao = QStringLiteral("C");
        d.motivo = QStringLiteral("Cancelado (cStat %1): a prestacao foi documentada pelo CT-e em contingencia.").arg(cStat);
        d.xml = xmlAutorizado;
        d.xmlEvento = QString::fromUtf8(xmlEvento);
        d.linha = QStringLiteral("CT-e %1 (série %2): tinha sido autorizado sem a resposta chegar e foi CANCELADO.").arg(p.Numero).arg(p.Serie);
    } else if (cStat == 220) {
        // Another attempt cannot succeed after the deadline, so the number goes straight to X
        // whatever its count of attempts.
        d.situacao = QStringLiteral("X");
        d.motivo = QStringLiteral("O CT-e ") + p.Chave +
                   QStringLiteral(" foi AUTORIZADO e o prazo do cancelamento (7 dias) venceu (220): procure o contador.");
        d.xml = xmlAutorizado;
    } else {
        // A failed cancellation gives up after the fifth attempt.
        d.situacao = p.Tentativas + 1 < 5 ? QStringLiteral("P") : QStringLiteral("X");
        d.motivo = QStringLiteral("Cancelamento nao registrado (cStat %1): %2").arg(cStat).arg(erro);
    }
    return d;
}

// Asks for the state of one pending key and picks its outcome. cStatConsulta hands back the status
// of the query itself, since a cancellation that follows has a status of its own.
TDesfecho ResolverUm(TComponenteCTe& comp, const TNumeroPendente& p, const QString& cnpj, int& cStatConsulta) {
    // The emission type comes from the old key and not from the component's present setting, so
    // the query goes out in the form under which the number was issued.
    const TFormaEmissao tipo = TipoEmissaoDaChave(p.Chave);
    LogPasso(kCTe, QStringLiteral("numero pendente: consultando a chave antiga"),
             QStringLiteral("numero %1 serie %2 | chave %3 | %4").arg(p.Numero).arg(p.Serie, p.Chave, NomeTipoEmissao(TDocumentoFiscal::dfCTe, tipo)));
    TContingenciaCTe::AplicarForma(comp, tipo);
    // Clears the document of the previous number. Otherwise, with no stored XML here, that other
    // text would be joined to this key's protocol below.
    comp.LimparDocumentos();
    if (!p.Xml.trimmed().isEmpty()) {
        try {
            // The parse result is not used: unreadable text raises here, before the component
            // takes it. The number is still resolved without a document, because the query needs
            // only the key.
            LerXmlSeguro(p.Xml.toUtf8());
            comp.Carregar(p.Xml.toUtf8());
        } catch (const std::exception& e) {
            LogAviso(kCTe, QStringLiteral("numero pendente: XML guardado ilegivel"), MensagemDaExcecao(e));
            comp.LimparDocumentos();
        }
    }
    QString erro, protocolo, xmlAutorizado;
    int cStat = 0;
    try {
        const TRespostaCTe r = comp.Cliente().ConsultarProtocolo(p.Chave);
        cStat = r.cStat;
        if (!r.xMotivo.isEmpty()) erro = r.xMotivo;
        protocolo = r.protocolo.nProt.trimmed();
        // Without the stored CT-e xmlAutorizado stays empty, and the cancellation still goes
        // ahead, as it needs only the key and the protocol number.
        if ((cStat == 100 || cStat == 150) && comp.TemDocumento())
            xmlAutorizado = QString::fromUtf8(TContingenciaCTe::ComProtocolo(comp.Xml(), r.protocolo.xml));
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    cStatConsulta = cStat;
    TDesfecho d;
    if (cStat == 100 || cStat == 150) {
        d = Cancelar(comp, p, cnpj, protocolo, xmlAutorizado);
    } else if (cStat == 101 || cStat == 151 || cStat == 155) {
        d.situacao = QStringLiteral("C");
        d.motivo = QStringLiteral("O CT-e ja constava cancelado na Sefaz (cStat %1).").arg(cStat);
        d.linha = QStringLiteral("CT-e %1 (série %2): já constava cancelado.").arg(p.Numero).arg(p.Serie);
    } else if (CStatDenegado(cStat)) {
        d.situacao = QStringLiteral("X");
        d.motivo = QStringLiteral("O CT-e ") + p.Chave + QStringLiteral(" consta DENEGADO na Sefaz (cStat %1): procure o contador.").arg(cStat);
    } else if (cStat == 216) {
        // The number exists at the authority under another key, so there is nothing that this key
        // could cancel.
        d.situacao = QStringLiteral("X");
        d.motivo = QStringLiteral("A Sefaz tem OUTRO CT-e com o numero %1 (serie %2), de chave diferente da %3 (216): confira na "
                                  "consulta publica de quem e o documento.").arg(p.Numero).arg(p.Serie, p.Chave);
    } else if (cStat == 217) {
        // Neither a document nor an event is needed for this key, and the caller counts N as
        // resolved.
        d.situacao = QStringLiteral("N");
        d.motivo = QStringLiteral("O CT-e nao constava na Sefaz (217): nada a regularizar, o CT-e nao tem inutilizacao.");
        d.linha = QStringLiteral("CT-e %1 (série %2): não constava na Sefaz; o número fica sem uso.").arg(p.Numero).arg(p.Serie);
    } else {
        // Also the outcome when the query raised, with cStat still 0 and the exception's text in
        // erro. Unlike a failed cancellation, it is not limited by the number of attempts.
        d.situacao = QStringLiteral("P");
        d.motivo = QStringLiteral("Consulta sem desfecho (cStat %1): %2").arg(cStat).arg(erro);
    }
    return d;
}
}  // namespace

// ConsultarAutorizador gets the status request as a lambda, which passes on only the status and
// the reason from the answer.
TStatusAutorizador TContingenciaCTe::ConsultarStatus(TComponenteCTe& comp, TFormaEmissao forma) {
    TStatusAutorizador s;
    ConsultarAutorizador(comp, TDocumentoFiscal::dfCTe, forma, s, [&](int& cStat, QString& xMotivo) {
        const TRespostaCTe r = comp.Cliente().StatusServico();
        cStat = r.cStat;
        xMotivo = r.xMotivo;
    });
    return s;
}

void TContingenciaCTe::AplicarForma(TComponenteCTe& comp, TFormaEmissao forma) {
    AplicarFormaEmissao(comp, TDocumentoFiscal::dfCTe, forma);
}

// The key alone decides the form: for an off-line key dhCont and xJust go into the rebuilt XML,
// for another they are ignored. The new text is complete before Carregar is called, so an error
// raised while signing leaves the loaded CT-e as it was.
void TContingenciaCTe::AssinarEValidar(TComponenteCTe& comp, const QDateTime& dhCont, const QString& xJust) {
    if (!comp.TemDocumento()) throw Excecao(QStringLiteral("nenhum CT-e carregado para o envio"));
    const QString chave = comp.Chave();
    if (TipoEmissaoDaChave(chave) == TFormaEmissao::teContingencia)
        comp.Carregar(MontarXmlOffline(comp.Xml(), dhCont, xJust, comp.Config().UF, comp.Config().tpAmb, comp.Certificado(),
                                       comp.Config().PathSchemas));
    else
        comp.Carregar(AssinarCTe(comp.Xml(), comp.Certificado(), comp.Config().PathSchemas));
}

// The loaded text is sent as it stands, so AssinarEValidar has to come before. Without a document
// only Erro is set. lote appears only in the log.
void TContingenciaCTe::Enviar(TComponenteCTe& comp, int lote, TResultadoEnvioDFe& res) {
    res.Limpar();
    if (!comp.TemDocumento()) {
        res.Erro = QStringLiteral("nenhum CT-e carregado para o envio");
        return;
    }
    // Taken before the send, to be compared with the key in the answer's protocol.
    const QString chave = comp.Chave();
    LogPasso(kCTe, QStringLiteral("enviar a Sefaz"), QStringLiteral("chave %1 | %2 | lote %3")
                                                         .arg(chave, NomeTipoEmissao(TDocumentoFiscal::dfCTe, comp.FormaEmissao()))
                                                         .arg(lote));
    TRespostaCTe r;
    try {
        r = comp.Cliente().Autorizar(comp.Xml());
    } catch (const std::exception& e) {
        // The empty r is then treated as an answer without a status, and the key query in the last
        // branch finds out whether the CT-e got through all the same.
        res.Erro = MensagemDaExcecao(e);
    }
    // The protocol's status decides; a batch status alone when there is none.
    const int cStat = r.temProtocolo ? r.protocolo.cStat : r.cStat;
    res.CStat = cStat;
    res.XMotivo = (r.temProtocolo ? r.protocolo.xMotivo : r.xMotivo).trimmed();
    LogInfo(kCTe, QStringLiteral("retorno Sefaz"), QStringLiteral("cStat=%1 %2 | chave %3").arg(cStat).arg(res.XMotivo, chave));
    // An approval counts only with a protocol for this very key.
    if ((cStat == 100 || cStat == 150) && r.temProtocolo && r.protocolo.chNFe == chave) {
        Autorizado(comp, r, res);
    } else if (CStatDenegado(cStat)) {
        res.Desfecho = TDesfechoEnvioDFe::dvDenegado;
        res.Protocolo = r.protocolo.nProt.trimmed();
    } else if (cStat == 204) {
        // 204 means that the document is already there. When the query shows this same key as
        // authorised, an earlier send had worked, and the result becomes authorised instead of
        // duplicate.
        if (!ConsultarChave(comp, res)) res.Desfecho = TDesfechoEnvioDFe::dvDuplicidade;
    } else if (cStat == 539) {
        // 539 is a duplicate under a different key, so querying this key would not settle it.
        res.Desfecho = TDesfechoEnvioDFe::dvDuplicidade;
    } else if (cStat != 0) {
        res.Desfecho = TDesfechoEnvioDFe::dvRecusado;
    } else if (!ConsultarChave(comp, res)) {
        // The query keeps an earlier error, so Erro still tells how the send itself failed, and
        // that text separates a lost answer from a refusal.
        res.Desfecho = ErroDeComunicacao(res.Erro) ? TDesfechoEnvioDFe::dvSemResposta : TDesfechoEnvioDFe::dvRecusado;
    }
}

// False means only that no authorisation was confirmed: a missing document, a failed query and a
// negative answer all give it.
bool TContingenciaCTe::ConsultarChave(TComponenteCTe& comp, TResultadoEnvioDFe& res) {
    if (!comp.TemDocumento()) return false;
    const QString chave = comp.Chave();
    LogPasso(kCTe, QStringLiteral("consultar a chave na Sefaz"), QStringLiteral("chave ") + chave);
    TRespostaCTe r;
    try {
        r = comp.Cliente().ConsultarProtocolo(chave);
    } catch (const std::exception& e) {
        // An error from the send is kept, since Enviar classifies the outcome by it; the query's
        // own error is then found only in the log.
        if (res.Erro.isEmpty()) res.Erro = MensagemDaExcecao(e);
        LogAviso(kCTe, QStringLiteral("consulta da chave"), QStringLiteral("chave %1 | %2").arg(chave, MensagemDaExcecao(e)));
        return false;
    }
    // Kept apart from CStat, so that the status of the send, 204 for instance, survives a query
    // that confirms nothing.
    res.ConsultaCStat = r.cStat;
    LogInfo(kCTe, QStringLiteral("consulta da chave"), QStringLiteral("chave %1 | cStat %2 %3").arg(chave).arg(r.cStat).arg(r.xMotivo));
    if ((r.cStat == 100 || r.cStat == 150) && r.temProtocolo && r.protocolo.chNFe == chave) {
        Autorizado(comp, r, res);
        LogInfo(kCTe, QStringLiteral("CT-e autorizado, recuperado pela consulta"),
                QStringLiteral("chave %1 | protocolo %2").arg(chave, res.Protocolo));
        return true;
    }
    return false;
}

// Joins the texts as they are, without parsing and writing them anew, because a rewritten CTe
// might no longer match its signature. It takes a cteProc as well as a bare CTe.
QByteArray TContingenciaCTe::ComProtocolo(const QByteArray& cte, const QByteArray& protCTe) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" +
           SoOCTe(cte) + SemDeclaracao(protCTe) + "</cteProc>";
}

// Builds the event as text and has it signed against the cancellation schema. The first two digits
// of the key, the state's code, become cOrgao: a key that starts with 35 gives 35. The
// justification is free text, so it is normalised and then escaped.
QByteArray TContingenciaCTe::EventoCancelamento(TComponenteCTe& comp, const QString& chave, const QString& cnpj,
                                                const QString& protocolo, const QString& justificativa, int sequencia) {
    // The Id takes the sequence with three digits and nSeqEvento takes it plain: 001 and 1 for the
    // first. With a 44-digit key the Id has 2 + 6 + 44 + 3 = 55 characters.
    const QString seq = QString::number(sequencia).rightJustified(3, QLatin1Char('0'));
    // The cleaned length picks the element: 11 characters go out as CPF, another length as CNPJ.
    const QString doc = CnpjLimpo(cnpj);
    const QByteArray xml =
        "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento Id=\"ID110111" + chave.toLatin1() +
        seq.toLatin1() + "\"><cOrgao>" + chave.left(2).toLatin1() + "</cOrgao><tpAmb>" +
        QByteArray::number(comp.Config().tpAmb) + "</tpAmb>" + (doc.size() == 11 ? "<CPF>" + doc.toLatin1() + "</CPF>" : "<CNPJ>" + doc.toLatin1() + "</CNPJ>") +
        "<chCTe>" + chave.toLatin1() + "</chCTe><dhEvento>" + FormatarDataHoraUTC(Relogio::Agora()).toLatin1() +
        "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>" + QByteArray::number(sequencia) +
        "</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>Cancelamento</descEvento><nProt>" +
        protocolo.toLatin1() + "</nProt><xJust>" + EscaparTextoXml(NormalizarJustificativa(justificativa), false).toUtf8() +
        "</xJust></evCancCTe></detEvento></infEvento></eventoCTe>";
    return AssinarEventoCTe(xml, comp.Certificado(), comp.Config().PathSchemas, QStringLiteral("evCancCTe_v4.00.xsd"));
}

// The status of the first event in the answer wins over that of the request, as a request can be
// accepted while its event is refused.
TContingenciaCTe::TRespostaEvento TContingenciaCTe::EnviarEvento(TComponenteCTe& comp, const QByteArray& evento) {
    const TRespostaCTe r = comp.Cliente().EnviarEvento(evento);
    TRespostaEvento e;
    e.cStat = r.eventos.empty() ? r.cStat : r.eventos.front().protocolo.cStat;
    e.xMotivo = r.eventos.empty() ? r.xMotivo : r.eventos.front().protocolo.xMotivo;
    // Only a registered event gets a procEventoCTe; for another status the text stays empty.
    if (e.cStat == 135 || e.cStat == 136 || e.cStat == 155)
        e.xmlProcEvento = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" "
                          "versao=\"4.00\">" + SemDeclaracao(evento) + SemDeclaracao(r.xml) + "</procEventoCTe>";
    return e;
}

// Takes the numbers one by one and records each outcome before the next query. The component
// serves as a work area, so a CT-e the caller had loaded is gone afterwards.
int TContingenciaCTe::ResolverNumeroPendente(TConexao& conexao, TComponenteCTe& comp, const QString& cnpjDado, QString& mensagem) {
    const QString cnpj = CnpjLimpo(cnpjDado);
    int resolvidos = 0;
    QStringList linhas;
    // The inner catch logs a number that fails and lets the rest go on; the outer one serves
    // errors outside a single number, such as a failed listing.
    try {
        for (const TNumeroPendente& p : ListarPendentes(conexao, Tabela())) {
            try {
                // A number sent less than 10 minutes ago may still be in the authority's queue.
                if (p.DataHora.secsTo(Relogio::Agora()) < 10 * 60) continue;
                int cStat = 0;
                const TDesfecho d = ResolverUm(comp, p, cnpj, cStat);
                // Stored before it is counted or told to the operator, so a number whose storing
                // raises appears neither in the count nor in mensagem.
                MarcarDesfechoPendente(conexao, Tabela(), p.Codigo, d.situacao, d.motivo, true, d.xml, d.xmlEvento);
                if (d.situacao == QLatin1String("N") || d.situacao == QLatin1String("C")) ++resolvidos;
                if (!d.linha.isEmpty()) linhas << d.linha;
                // X comes without a linha, so the operator gets this general line and the full
                // reason goes to the log below. P gives the operator no line.
                if (d.situacao == QLatin1String("X"))
                    linhas << QStringLiteral("CT-e %1 (série %2): precisa de atenção -- o motivo está no CTe.log de hoje.")
                                  .arg(p.Numero).arg(p.Serie);
                LogInfo(kCTe, QStringLiteral("numero pendente: resultado"),
                        QStringLiteral("numero %1 | documento %2 | consulta %3 | desfecho \"%4\"")
                            .arg(p.Numero).arg(p.FkDocumento).arg(cStat).arg(d.situacao));
                if (d.situacao == QLatin1String("X") || d.situacao == QLatin1String("P"))
                    LogAviso(kCTe, QStringLiteral("numero pendente: sem desfecho"), QStringLiteral("numero %1: %2").arg(p.Numero).arg(d.motivo));
            } catch (const std::exception& e) {
                LogErro(kCTe, QStringLiteral("numero pendente: falha ao resolver"),
                        QStringLiteral("numero %1: %2").arg(p.Numero).arg(MensagemDaExcecao(e)));
            }
        }
    } catch (...) {
        // The same clean-up as on the normal way out, so that the component does not stay in an
        // old number's emission type. The lines gathered so far still reach the caller.
        comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
        comp.LimparDocumentos();
        mensagem = linhas.join(QLatin1Char('\n')).trimmed();
        throw;
    }
    comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    comp.LimparDocumentos();
    mensagem = linhas.join(QLatin1Char('\n')).trimmed();
    return resolvidos;
}

namespace {
struct TComparacaoCTe {
    QStringList linhas;
    void Texto(const QString& rotulo, const QString& antes, const QString& depois) {
        if (antes != depois)
            linhas << rotulo + QStringLiteral(": era \"") + antes + QStringLiteral("\", ficou \"") + depois + QLatin1Char('"');
    }
    void Valor(const QString& rotulo, const Decimal& antes, const Decimal& depois) {
        // The sign is dropped, so a rise and a fall are measured alike. A difference up to
        // Decimal(49, 4) is passed over, and the line shows both values with two places.
        Decimal d = antes - depois;
        if (d < Decimal()) d = -d;
        if (d > Decimal(49, 4))
            linhas << rotulo + QStringLiteral(": era ") + antes.Arredondado(2).ParaTexto() + QStringLiteral(", ficou ") +
                          depois.Arredondado(2).ParaTexto();
    }
};

// The values of one CT-e text that a redone contingency XML must keep.
struct TValoresCTe {
    QString chave, dhEmi, cfop, emitente, tomador, remetente, destinatario, cst;
    Decimal vTPrest, vRec, vBC, pICMS, vICMS, vCarga;
};

// A missing element and an unreadable number both give zero, so an absent value compares equal to
// a written 0.00.
Decimal Numero(xmlNode* no, const char* nome) {
    const QString t = TextoDe(no, nome);
    return t.isEmpty() ? Decimal() : Decimal::Ler(t).value_or(Decimal());
}

// An absent party gives an empty text and a present one at least the space, so a party that
// appears or vanishes also shows as a change.
QString Parte(xmlNode* no) {
    if (!no) return {};
    const QString doc = TextoDe(no, "CNPJ").isEmpty() ? TextoDe(no, "CPF") : TextoDe(no, "CNPJ");
    return doc + QLatin1Char(' ') + TextoDe(no, "IE");
}

// Raises when infCte is missing, which the comparison turns into a message. The nodes point into
// doc, so it has to live until the values are copied out.
TValoresCTe LerValores(const QString& texto) {
    const TDocXml doc = LerXmlSeguro(texto.toUtf8());
    xmlNode* inf = BuscarXml(RaizXml(doc.get()), "infCte");
    if (!inf) throw Excecao(QStringLiteral("o XML não tem infCte"));
    TValoresCTe v;
    v.chave = AtributoXml(inf, "Id");
    xmlNode* ide = FilhoXml(inf, "ide");
    const QDateTime dh = LerDataHoraUTC(TextoDe(ide, "dhEmi"));
    // Cut to the minute in local time: 10:15:05 and 10:15:40 compare as equal, and so does the
    // same instant written with another UTC offset.
    v.dhEmi = dh.isValid() ? dh.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    v.cfop = TextoDe(ide, "CFOP");
    // A payer given in full in toma4 is compared by document and registration, otherwise by the
    // role code in toma3. The prefix keeps the two kinds from being taken for each other.
    if (xmlNode* outro = BuscarXml(ide, "toma4"); outro && !(TextoDe(outro, "CNPJ") + TextoDe(outro, "CPF")).isEmpty())
        v.tomador = QStringLiteral("outro ") + Parte(outro);
    else
        v.tomador = TextoDe(BuscarXml(ide, "toma3"), "toma");
    v.emitente = Parte(FilhoXml(inf, "emit"));
    v.remetente = Parte(FilhoXml(inf, "rem"));
    v.destinatario = Parte(FilhoXml(inf, "dest"));
    xmlNode* prest = FilhoXml(inf, "vPrest");
    v.vTPrest = Numero(prest, "vTPrest");
    v.vRec = Numero(prest, "vRec");
    if (xmlNode* icms = BuscarXml(FilhoXml(inf, "imp"), "ICMS")) {
        v.cst = TextoDe(icms, "CST");
        // With one of these groups present, the sum is simply its value. Another ICMS group leaves
        // the three values at zero and shows only through cst.
        for (const char* grupo : {"ICMS00", "ICMS20", "ICMS90"})
            if (xmlNode* g = FilhoXml(icms, grupo)) {
                v.vBC += Numero(g, "vBC");
                v.pICMS += Numero(g, "pICMS");
                v.vICMS += Numero(g, "vICMS");
            }
    }
    v.vCarga = Numero(BuscarXml(inf, "infCarga"), "vCarga");
    return v;
}
}  // namespace

// diferencas ends empty only when both texts were read and no compared field differs. Blank or
// unreadable input puts a message there, so a failed comparison cannot pass for an unchanged CT-e.
void TContingenciaCTe::CompararXmlRefeito(const QString& guardado, const QString& refeito, QString& diferencas) {
    diferencas.clear();
    try {
        if (guardado.trimmed().isEmpty() || refeito.trimmed().isEmpty()) {
            diferencas = QStringLiteral("nao foi possivel ler os dois XML para comparar");
            return;
        }
        const TValoresCTe a = LerValores(guardado), b = LerValores(refeito);
        TComparacaoCTe c;
        c.Texto(QStringLiteral("chave de acesso"), a.chave, b.chave);
        c.Texto(QStringLiteral("data de emissao"), a.dhEmi, b.dhEmi);
        c.Texto(QStringLiteral("CFOP"), a.cfop, b.cfop);
        c.Texto(QStringLiteral("emitente"), a.emitente, b.emitente);
        c.Texto(QStringLiteral("tomador"), a.tomador, b.tomador);
        c.Texto(QStringLiteral("remetente"), a.remetente, b.remetente);
        c.Texto(QStringLiteral("destinatario"), a.destinatario, b.destinatario);
        c.Valor(QStringLiteral("valor da prestacao"), a.vTPrest, b.vTPrest);
        c.Valor(QStringLiteral("valor a receber"), a.vRec, b.vRec);
        c.Texto(QStringLiteral("CST do ICMS"), a.cst, b.cst);
        c.Valor(QStringLiteral("base do ICMS"), a.vBC, b.vBC);
        c.Valor(QStringLiteral("aliquota do ICMS"), a.pICMS, b.pICMS);
        c.Valor(QStringLiteral("valor do ICMS"), a.vICMS, b.vICMS);
        c.Valor(QStringLiteral("valor da carga"), a.vCarga, b.vCarga);
        diferencas = c.linhas.join(QLatin1Char('\n')).trimmed();
    } catch (const std::exception& e) {
        diferencas = QStringLiteral("nao foi possivel comparar os dois XML: ") + MensagemDaExcecao(e);
        LogErro(kCTe, QStringLiteral("contingencia: comparar o XML refeito"), MensagemDaExcecao(e));
    }
}
