// The CT-e 4.00 services of the simulated authority: synchronous reception
// of one gzip'ed CT-e (schema 225, signature 297, key 236, environment 252
// and state 226 of this service, emission type 570/571, SVC switched off
// 114, duplicity 204), key query (100, 101, 217), events (cancellation and
// correction letter, 135; unknown key 217), status (107, SVC switched off
// 114). The script's steps (Roteirizar) answer in place of the default, as
// for the NF-e.
#include "SefazSimulada.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <QDateTime>
#include <QUrl>
#include <algorithm>
#include <libxml/tree.h>

namespace {
const QByteArray kNsCTe = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// Puts the result in a SOAP 1.2 envelope. The service name ends the namespace of cteResultMsg, so
// it has to be spelled as in kServicosCTe. The result is inserted as it is: callers escape their
// text first.
QByteArray EnvelopeCTe(const QByteArray& resultado, const char* servico) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                      "<cteResultMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/") +
           servico + "\">" + resultado + "</cteResultMsg></soap:Body></soap:Envelope>";
}
// The offset is fixed at -03:00 whatever the zone of the machine: 15:00 UTC comes out as
// 12:00:00-03:00.
QByteArray AgoraCTe() { return QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toLatin1(); }
// Reasons may quote a schema message or the caller's SOAP action, whose <, & or quotes would
// otherwise break the answer's XML.
QByteArray EscCTe(const QString& t) { return t.toHtmlEscaped().toUtf8(); }
// Builds just the body of the fault; ResponderCTe sets HTTP 500 itself before returning it.
QByteArray FalhaCTe(const QString& motivo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
           "<soap:Text xml:lang=\"en\">" + EscCTe(motivo) + "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
}

// Ties the root element of a request to the service and operation that must come with it.
// ResponderCTe joins the last two into the expected SOAP action, ending for instance in
// CTeStatusServicoV4/cteStatusServicoCT.
struct TServicoCTeSim {
    const char* raiz;
    const char* servico;
    const char* operacao;
};
const TServicoCTeSim kServicosCTe[] = {
    {"CTe", "CTeRecepcaoSincV4", "cteRecepcao"},
    {"consSitCTe", "CTeConsultaV4", "cteConsultaCT"},
    {"consStatServCTe", "CTeStatusServicoV4", "cteStatusServicoCT"},
    {"eventoCTe", "CTeRecepcaoEventoV4", "cteRecepcaoEvento"},
    {"inutCTe", "CTeInutilizacaoV4", "cteInutilizacaoCT"},
    {"CTeOS", "CTeRecepcaoOSV4", "cteOSRecepcao"},
};

// Steps over whitespace and other text nodes. A null result is also how ResponderCTe recognises a
// body that holds compressed text instead of an element.
xmlNode* PrimeiroElemento(xmlNode* pai) {
    for (xmlNode* f = pai ? pai->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) return f;
    return nullptr;
}

// Makes a deep copy the root of a new document, so that the schema and signature checks see the
// node alone, without its SOAP envelope. The returned document owns the copy and the request's
// tree stays as it was.
TDocXml Sozinho(xmlNode* no) {
    TDocXml d(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(d.get(), xmlDocCopyNode(no, d.get(), 1));
    return d;
}

// The schema's refusals, but tpEmis 2: this authority already takes the off-line CT-e.
QStringList Erros(xmlDoc* doc, const QString& xsd) {
    QStringList e = EsquemaFiscal::Validar(doc, xsd);
    // A message is dropped when it names both the tpEmis path and the value '2'. A refusal of
    // tpEmis '9', or of another field, stays in the list.
    e.erase(std::remove_if(e.begin(), e.end(), [](const QString& x) {
                return x.contains(QLatin1String("/ide/tpEmis:")) && x.contains(QLatin1String("'2'"));
            }), e.end());
    return e;
}

// Denied CT-es get a protocol number and a protCTe like authorised ones, but RespostaCTeRecepcao
// does not store them in m_ctes.
bool CStatDenegadoSim(int c) { return c == 110 || c == 301 || c == 302 || c == 303; }

// An empty nProt or digVal leaves its element out instead of writing an empty one.
QByteArray ProtCTe(const QString& tpAmb, const QString& chave, const QString& nProt, const QString& digVal, int cStat,
                   const QString& xMotivo) {
    return "<protCTe versao=\"4.00\"><infProt><tpAmb>" + tpAmb.toLatin1() + "</tpAmb><verAplic>SIM-CTE-1.0</verAplic><chCTe>" +
           chave.toLatin1() + "</chCTe><dhRecbto>" + AgoraCTe() + "</dhRecbto>" +
           (nProt.isEmpty() ? QByteArray() : "<nProt>" + nProt.toLatin1() + "</nProt>") +
           (digVal.isEmpty() ? QByteArray() : "<digVal>" + digVal.toLatin1() + "</digVal>") + "<cStat>" +
           QByteArray::number(cStat) + "</cStat><xMotivo>" + EscCTe(xMotivo) + "</xMotivo></infProt></protCTe>";
}
}  // namespace

// Returns a copy taken under the lock, key to protocol number. A cancelled CT-e is still in it,
// because the cancellation event adds to m_ctesCancelados without removing the key here.
QHash<QString, QString> TSefazSimulada::CTeAutorizados() const {
    std::lock_guard l(m_trava);
    return m_ctes;
}

QStringList TSefazSimulada::CTeCancelados() const {
    std::lock_guard l(m_trava);
    return m_ctesCancelados.keys();
}

// Finds the request's root, records the call, then checks the SOAP action, the namespace of the
// body and the address, in that order, before handing the root to the answer for its name. Both
// espera and http are outputs: a refusal here sets http to 500 or 404, and of the answers just the
// status one receives http to change it.
QByteArray TSefazSimulada::ResponderCTe(const QString& caminho, const QString& acao, void* c, int& espera, int& http) {
    xmlNode* corpo = static_cast<xmlNode*>(c);
    xmlNode* raiz = PrimeiroElemento(corpo);
    // Declared at this level because raiz may point into it until the answer is built; a narrower
    // scope would free the tree too early.
    TDocXml descompactado;
    if (!raiz) {
        // The synchronous reception carries the CT-e gzip'ed, in base64.
        const QByteArray xml = TClienteCTe::Gunzip(QByteArray::fromBase64(TextoXml(corpo).trimmed().toLatin1()));
        // A body that cannot be parsed leaves a null root instead of an exception, so the call
        // still reaches the record below.
        try {
            descompactado = LerXmlSeguro(xml);
            raiz = RaizXml(descompactado.get());
        } catch (const std::exception&) {
            raiz = nullptr;
        }
    }
    const QString nome = NomeXml(raiz);
    {
        // Recorded before the checks, so refused calls are listed as well. The block ends the lock
        // here because the answers below take m_trava themselves.
        std::lock_guard l(m_trava);
        m_requisicoes << nome;
        m_chamadas.push_back({caminho, acao, nome});
    }
    const TServicoCTeSim* servico = nullptr;
    for (const TServicoCTeSim& s : kServicosCTe)
        if (nome == QLatin1String(s.raiz)) servico = &s;
    const QString wsdl = servico ? QStringLiteral("http://www.portalfiscal.inf.br/cte/wsdl/") + QLatin1String(servico->servico) : QString();
    // The action must be the service's namespace, a slash and the operation: consSitCTe is
    // accepted with .../cte/wsdl/CTeConsultaV4/cteConsultaCT. A root element outside the table
    // gets the same fault.
    if (!servico || acao != wsdl + '/' + QLatin1String(servico->operacao)) {
        http = 500;
        Recusou(QStringLiteral("acao SOAP desconhecida: ") + acao);
        return FalhaCTe(QStringLiteral("Unable to handle request. The action '%1' was not recognized.").arg(acao));
    }
    // A correct action is not enough: the body element must also be in the namespace of that same
    // service, compared exactly.
    const QString nsDados = QString::fromUtf8(reinterpret_cast<const char*>(corpo->ns ? corpo->ns->href : BAD_CAST ""));
    if (nsDados != wsdl) {
        http = 500;
        Recusou(QStringLiteral("cteDadosMsg fora do namespace do servico"));
        return FalhaCTe(QStringLiteral("cteDadosMsg fora do namespace do servico"));
    }
    if (!caminho.section('/', -1).toLower().contains(QString::fromLatin1(servico->servico).toLower())) {
        http = 404;
        Recusou(QStringLiteral("endereco de outro servico: ") + caminho);
        return "<html><body><h1>404 - Not Found</h1></body></html>";
    }
    if (nome == QLatin1String("CTe") || nome == QLatin1String("CTeOS")) return RespostaCTeRecepcao(raiz, espera);
    if (nome == QLatin1String("consSitCTe")) return RespostaCTeConsulta(raiz, espera);
    if (nome == QLatin1String("eventoCTe")) return RespostaCTeEvento(raiz, espera);
    if (nome == QLatin1String("inutCTe")) return RespostaCTeInutilizacao(raiz, espera);
    // The service was found in the table and the other roots have been dealt with, so what remains
    // is consStatServCTe.
    return RespostaCTeStatus(raiz, espera, http);
}

QByteArray TSefazSimulada::RespostaCTeStatus(void* r, int& espera, int& http) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    bool desligada = false;
    {
        std::lock_guard l(m_trava);
        desligada = m_papel != TPapel::Estado && !m_svcAtivada;
    }
    // A switched-off SVC answers 114 without calling ProximoPasso, so the script has no say in
    // that case. The flag is read under the lock first, and the lock is released before the step
    // is asked for.
    TPasso p = desligada ? TPasso{} : ProximoPasso(107);
    if (desligada) {
        p.cStat = 114;
        p.xMotivo = QStringLiteral("SVC desabilitada pela SEFAZ de Origem");
    }
    http = p.http;
    espera = p.segundosSemResposta;
    // A raw body replaces the whole envelope, but the HTTP code and the delay of the step are
    // already set and still apply.
    if (!p.bruto.isEmpty()) return p.bruto;
    return EnvelopeCTe("<retConsStatServCTe " + kNsCTe + " versao=\"4.00\"><tpAmb>" + TextoDe(raiz, "tpAmb").toLatin1() +
                           "</tpAmb><verAplic>SIM-CTE-1.0</verAplic><cStat>" + QByteArray::number(p.cStat) + "</cStat><xMotivo>" +
                           EscCTe(p.xMotivo.isEmpty() ? MotivoDoStatus(p.cStat) : p.xMotivo) + "</xMotivo><cUF>" +
                           TextoDe(raiz, "cUF").toLatin1() + "</cUF><dhRecbto>" + AgoraCTe() + "</dhRecbto></retConsStatServCTe>",
                       "CTeStatusServicoV4");
}

// Returns an empty string when the type is accepted, otherwise three digits, a space and the
// reason. RespostaCTeRecepcao cuts the text at those positions, so a new refusal must keep the
// format.
QString TSefazSimulada::ConferirTipoEmissaoCTe(const QString& tpEmis) const {
    std::lock_guard l(m_trava);
    if (m_papel == TPapel::Estado)
        return tpEmis == QLatin1String("7") || tpEmis == QLatin1String("8")
                   ? QStringLiteral("570 Rejeicao: Tipo de emissao 7 ou 8 so e valido nas SVC")
                   : QString();
    // Tested before the type: a switched-off SVC gives 114 even to the emission type it would
    // otherwise accept.
    if (!m_svcAtivada) return QStringLiteral("114 Rejeicao: SVC desabilitada pela SEFAZ de Origem");
    // SVC-AN authorises no CT-e: every type is another's.
    const char* proprio = m_papel == TPapel::SVCRS ? "7" : m_papel == TPapel::SVCSP ? "8" : "";
    // SVCRS takes 7 and SVCSP takes 8, so a CT-e with tpEmis 8 sent to SVCRS gets 571.
    return tpEmis != QLatin1String(proprio) ? QStringLiteral("571 Rejeicao: Tipo de emissao nao aceito por esta SVC") : QString();
}

// Runs the checks in a fixed order and keeps the first refusal. A CT-e that passes them then asks
// ProximoPasso for its outcome; a refused one does not, so the scripted step is not used up by it.
QByteArray TSefazSimulada::RespostaCTeRecepcao(void* r, int& espera) {
    xmlNode* cte = static_cast<xmlNode*>(r);
    // The CT-e OS (model 67) has its own schema, road modal (rodoOS) and answer (retCTeOS).
    const bool os = NomeXml(cte) == QLatin1String("CTeOS");
    xmlNode* inf = FilhoXml(cte, "infCte");
    // Drops the three letters CTe that stand before the key in the Id attribute.
    const QString chave = AtributoXml(inf, "Id").mid(3);
    const QString tpAmb = TextoDe(FilhoXml(inf, "ide"), "tpAmb");
    const QString tpEmis = TextoDe(FilhoXml(inf, "ide"), "tpEmis");
    TDocXml sozinho = Sozinho(cte);
    const QString pasta = m_pastaEsquemas + QStringLiteral("/cte/PL_CTe_400/");
    // Stays empty while the CT-e is acceptable. Besides schema, signature, key and origin, a
    // tpEmis other than 1 needs both dhCont and xJust, or 557 is given before the rules on who
    // accepts that type are reached.
    QString recusa;
    QStringList erros = Erros(sozinho.get(), pasta + (os ? QStringLiteral("cteOS_v4.00.xsd") : QStringLiteral("cte_v4.00.xsd")));
    // The road group is validated as a document of its own against the modal's schema, and its
    // errors join the main list. A CT-e OS without the group is an error; for an ordinary CT-e its
    // absence just skips this step.
    if (xmlNode* rodo = BuscarXml(FilhoXml(inf, "infCTeNorm"), os ? "rodoOS" : "rodo")) {
        TDocXml r2 = Sozinho(rodo);
        erros += EsquemaFiscal::Validar(r2.get(), pasta + (os ? QStringLiteral("cteModalRodoviarioOS_v4.00.xsd")
                                                              : QStringLiteral("cteModalRodoviario_v4.00.xsd")));
    } else if (os) {
        erros << QStringLiteral("/CTeOS/infCte/infCTeNorm: falta o grupo rodoOS");
    }
    const QString modelo = TextoDe(FilhoXml(inf, "ide"), "mod");
    // The order decides which code a CT-e with several faults receives. In the key, index 20
    // follows cUF, AAMM and the 14 digits of the issuer (2+4+14) and holds the model; index 34
    // follows model, serie and number (20+2+3+9) and holds tpEmis. Both must agree with the ide
    // fields.
    if (!erros.isEmpty()) recusa = QStringLiteral("225 Rejeicao: Falha no Schema XML do CTe ") + erros.first();
    else if (!AssinaturaXml::Verificar(sozinho.get())) recusa = QStringLiteral("297 Rejeicao: Assinatura difere do calculado");
    else if (!ChaveAcesso::Valida(chave) || chave.mid(34, 1) != tpEmis || chave.mid(20, 2) != modelo)
        recusa = QStringLiteral("236 Rejeicao: Chave de Acesso invalida");
    else if (const QString origem = ConferirOrigem(tpAmb, TextoDe(FilhoXml(inf, "ide"), "cUF").trimmed()); !origem.isEmpty())
        recusa = origem;
    else if (tpEmis != QLatin1String("1") && (TextoDe(FilhoXml(inf, "ide"), "dhCont").isEmpty()
                                              || TextoDe(FilhoXml(inf, "ide"), "xJust").isEmpty()))
        recusa = QStringLiteral("557 Rejeicao: A Justificativa de entrada em contingencia deve ser informada");
    else if (os && tpEmis != QLatin1String("1") && m_papel == TPapel::Estado)
        recusa = QStringLiteral("570 Rejeicao: Tipo de emissao nao aceito para o CT-e OS");
    else recusa = ConferirTipoEmissaoCTe(tpEmis);
    // Taken from the CT-e's own signature and stored on authorisation, so that a later key query
    // repeats the same digest in its protocol.
    const QString digVal = TextoDe(FilhoXml(cte, "Signature"), "DigestValue").trimmed();
    int cStat = 0;
    QString xMotivo, nProt;
    if (!recusa.isEmpty()) {
        Recusou(recusa);
        // "297 Rejeicao: Assinatura..." splits into cStat 297 and a reason starting at index 4,
        // past the space.
        cStat = recusa.left(3).toInt();
        xMotivo = recusa.mid(4);
    } else {
        bool jaTem = false;
        {
            std::lock_guard l(m_trava);
            jaTem = m_ctes.contains(chave);
        }
        // A key that is already authorised defaults to 204. This is what a client gets when it
        // sends again a CT-e whose first answer was lost.
        TPasso p = ProximoPasso(jaTem ? 204 : 100);
        espera = p.segundosSemResposta;
        // Returns before anything is recorded, so a CT-e answered with a raw body remains unknown
        // to later queries and events.
        if (!p.bruto.isEmpty()) return p.bruto;
        cStat = p.cStat;
        xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                  : cStat == 100       ? QStringLiteral("Autorizado o uso do CT-e")
                  : cStat == 204       ? QStringLiteral("Rejeicao: Duplicidade de CT-e")
                                       : QStringLiteral("Rejeicao");
        // Authorised and denied codes both use up a protocol number, but just 100 and 150 enter
        // m_ctes. A later query of a denied key therefore defaults to 217.
        if (cStat == 100 || cStat == 150 || CStatDenegadoSim(cStat)) {
            nProt = QString::number(m_protocolo++);
            std::lock_guard l(m_trava);
            if (cStat == 100 || cStat == 150) {
                m_ctes.insert(chave, nProt);
                m_ctesDigests.insert(chave, digVal);
            }
        }
        // An answer that is lost (the authority authorised it, the line went quiet).
        if (espera > 0) return {};
    }
    const QByteArray retorno = os ? "retCTeOS" : "retCTe";
    // The answer's cUF comes from the first two digits of the key, not from the ide group. The
    // protocol goes along with authorised and denied codes; a rejection carries cStat and reason
    // alone.
    return EnvelopeCTe("<" + retorno + " " + kNsCTe + " versao=\"4.00\"><tpAmb>" + tpAmb.toLatin1() + "</tpAmb><cUF>" +
                           chave.left(2).toLatin1() + "</cUF><verAplic>SIM-CTE-1.0</verAplic><cStat>" + QByteArray::number(cStat) +
                           "</cStat><xMotivo>" + EscCTe(xMotivo) + "</xMotivo>" +
                           (cStat == 100 || cStat == 150 || CStatDenegadoSim(cStat) ? ProtCTe(tpAmb, chave, nProt, digVal, cStat, xMotivo)
                                                                                  : QByteArray()) +
                           "</" + retorno + ">",
                       os ? "CTeRecepcaoOSV4" : "CTeRecepcaoSincV4");
}

QByteArray TSefazSimulada::RespostaCTeConsulta(void* r, int& espera) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    const QString chave = TextoDe(raiz, "chCTe").trimmed();
    const QString tpAmb = TextoDe(raiz, "tpAmb").trimmed();
    QString nProt, digVal;
    int padrao = 217;
    {
        std::lock_guard l(m_trava);
        // Cancellation is tested first because a cancelled key is also still in m_ctes and would
        // otherwise be reported as 100.
        if (m_ctesCancelados.contains(chave)) padrao = 101;
        else if (m_ctes.contains(chave)) padrao = 100;
        // For an unknown key both lookups give empty strings and add nothing to the tables.
        nProt = m_ctes.value(chave);
        digVal = m_ctesDigests.value(chave);
    }
    TPasso p = ProximoPasso(padrao);
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const QString xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                            : p.cStat == 100     ? QStringLiteral("Autorizado o uso do CT-e")
                            : p.cStat == 101     ? QStringLiteral("Cancelamento de CT-e homologado")
                            : p.cStat == 217     ? QStringLiteral("Rejeicao: CT-e nao consta na base de dados da SEFAZ")
                                                 : QStringLiteral("Rejeicao");
    // The script may answer 100 for a key that was not authorised here; with no protocol number to
    // show, the answer then goes without protCTe.
    const bool comProtocolo = (p.cStat == 100 || p.cStat == 101) && !nProt.isEmpty();
    // The protocol enclosed is that of the authorisation, so it says 100 even when the answer
    // around it says 101.
    return EnvelopeCTe("<retConsSitCTe " + kNsCTe + " versao=\"4.00\"><tpAmb>" + tpAmb.toLatin1() +
                           "</tpAmb><verAplic>SIM-CTE-1.0</verAplic><cStat>" + QByteArray::number(p.cStat) + "</cStat><xMotivo>" +
                           EscCTe(xMotivo) + "</xMotivo><cUF>" + chave.left(2).toLatin1() + "</cUF>" +
                           (comProtocolo ? ProtCTe(tpAmb, chave, nProt, digVal, 100, QStringLiteral("Autorizado o uso do CT-e"))
                                         : QByteArray()) +
                           "</retConsSitCTe>",
                       "CTeConsultaV4");
}

// Checks schema, signature and the state of the CT-e, then registers the event if the final code
// is 135 or 136. Registration comes last because the script can still turn an acceptable event
// into a refusal.
QByteArray TSefazSimulada::RespostaCTeEvento(void* r, int& espera) {
    xmlNode* ev = static_cast<xmlNode*>(r);
    xmlNode* inf = FilhoXml(ev, "infEvento");
    const QString chave = TextoDe(inf, "chCTe").trimmed();
    const QString tpEvento = TextoDe(inf, "tpEvento").trimmed();
    const QString tpAmb = TextoDe(inf, "tpAmb").trimmed();
    const QString seq = TextoDe(inf, "nSeqEvento").trimmed();
    TDocXml sozinho = Sozinho(ev);
    const QString pasta = m_pastaEsquemas + QStringLiteral("/cte/PL_CTe_400/");
    QStringList erros = EsquemaFiscal::Validar(sozinho.get(), pasta + QStringLiteral("eventoCTe_v4.00.xsd"));
    // Cancellation (110111) and correction letter (110110) have a schema for their detail; another
    // type is checked against the outer event schema alone.
    const QString detalhe = tpEvento == QLatin1String("110111")   ? QStringLiteral("evCancCTe_v4.00.xsd")
                            : tpEvento == QLatin1String("110110") ? QStringLiteral("evCCeCTe_v4.00.xsd")
                                                                  : QString();
    if (xmlNode* corpo = PrimeiroElemento(FilhoXml(inf, "detEvento")); corpo && !detalhe.isEmpty()) {
        TDocXml d = Sozinho(corpo);
        erros += EsquemaFiscal::Validar(d.get(), pasta + detalhe);
    }
    // 135 doubles as the mark for "no refusal so far", which the code after the checks relies on.
    int padrao = 135;
    QString motivo;
    if (!erros.isEmpty()) {
        padrao = 215;
        motivo = QStringLiteral("Rejeicao: Falha no schema XML ") + erros.first();
    } else if (!AssinaturaXml::Verificar(sozinho.get())) {
        padrao = 297;
        motivo = QStringLiteral("Rejeicao: Assinatura difere do calculado");
    } else {
        // One lock covers these lookups, so they see the tables in a single state.
        std::lock_guard l(m_trava);
        if (!m_ctes.contains(chave)) {
            padrao = 217;
            // A cancelled CT-e refuses a further cancellation even under a new nSeqEvento. Other
            // events count as repeated when the identifier made from key, type and sequence number
            // is already registered.
            motivo = QStringLiteral("Rejeicao: CT-e nao consta na base de dados da SEFAZ");
        } else if ((tpEvento == QLatin1String("110111") && m_ctesCancelados.contains(chave)) ||
                   m_eventosRegistrados.contains(IdDoEvento(chave, tpEvento, seq))) {
            padrao = 573;
            motivo = QStringLiteral("Rejeicao: Duplicidade de evento");
        }
    }
    if (!motivo.isEmpty()) Recusou(motivo);
    // A refused event takes a blank step, so the script is not consulted and a scripted step stays
    // for an event that passes the checks.
    TPasso p = padrao == 135 ? ProximoPasso(135) : TPasso{};
    if (padrao != 135) p.cStat = padrao;
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const QString nProt = p.cStat == 135 || p.cStat == 136 ? QString::number(m_protocolo++) : QString();
    // Reached after the raw answer has returned and with the final code known: an event refused by
    // the script is not registered and may be sent again with the same sequence number.
    if (!nProt.isEmpty()) {
        std::lock_guard l(m_trava);
        m_eventosRegistrados << IdDoEvento(chave, tpEvento, seq);
    }
    // This entry makes the key query default to 101 and a second cancellation fail with 573. The
    // value stored is the protocol of the event, not of the authorisation.
    if ((p.cStat == 135 || p.cStat == 136) && tpEvento == QLatin1String("110111")) {
        std::lock_guard l(m_trava);
        m_ctesCancelados.insert(chave, nProt);
    }
    const QString xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                            : p.cStat == 135     ? QStringLiteral("Evento registrado e vinculado a CT-e")
                                                 : motivo.isEmpty() ? QStringLiteral("Rejeicao") : motivo;
    return EnvelopeCTe("<retEventoCTe " + kNsCTe + " versao=\"4.00\"><infEvento><tpAmb>" + tpAmb.toLatin1() +
                           "</tpAmb><verAplic>SIM-CTE-1.0</verAplic><cOrgao>" + chave.left(2).toLatin1() + "</cOrgao><cStat>" +
                           QByteArray::number(p.cStat) + "</cStat><xMotivo>" + EscCTe(xMotivo) + "</xMotivo><chCTe>" +
                           chave.toLatin1() + "</chCTe><tpEvento>" + tpEvento.toLatin1() + "</tpEvento><nSeqEvento>" +
                           seq.toLatin1() + "</nSeqEvento><dhRegEvento>" + AgoraCTe() + "</dhRegEvento>" +
                           (nProt.isEmpty() ? QByteArray() : "<nProt>" + nProt.toLatin1() + "</nProt>") +
                           "</infEvento></retEventoCTe>",
                       "CTeRecepcaoEventoV4");
}

// Validates schema and signature and then answers 102 unless the script says otherwise. The range
// of numbers is not stored, so the same request sent twice is accepted twice by default.
QByteArray TSefazSimulada::RespostaCTeInutilizacao(void* r, int& espera) {
    xmlNode* inut = static_cast<xmlNode*>(r);
    xmlNode* inf = FilhoXml(inut, "infInut");
    TDocXml sozinho = Sozinho(inut);
    const QStringList erros =
        EsquemaFiscal::Validar(sozinho.get(), m_pastaEsquemas + QStringLiteral("/cte/PL_CTe_400/inutCTe_v4.00.xsd"));
    int padrao = 102;
    QString motivo = QStringLiteral("Inutilizacao de numero homologado");
    if (!erros.isEmpty()) {
        padrao = 215;
        motivo = QStringLiteral("Rejeicao: Falha no schema XML ") + erros.first();
    } else if (!AssinaturaXml::Verificar(sozinho.get())) {
        padrao = 297;
        motivo = QStringLiteral("Rejeicao: Assinatura difere do calculado");
    }
    if (padrao != 102) Recusou(motivo);
    // As with events, the script is consulted just for a request that passed the checks.
    TPasso p = padrao == 102 ? ProximoPasso(102) : TPasso{};
    if (padrao != 102) p.cStat = padrao;
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    // The script's own reason, when given, takes the place of the default text.
    if (!p.xMotivo.isEmpty()) motivo = p.xMotivo;
    return EnvelopeCTe("<retInutCTe " + kNsCTe + " versao=\"4.00\"><infInut><tpAmb>" + TextoDe(inf, "tpAmb").toLatin1() +
                           "</tpAmb><verAplic>SIM-CTE-1.0</verAplic><cStat>" + QByteArray::number(p.cStat) + "</cStat><xMotivo>" +
                           EscCTe(motivo) + "</xMotivo><cUF>" + TextoDe(inf, "cUF").toLatin1() + "</cUF></infInut></retInutCTe>",
                       "CTeInutilizacaoV4");
}
