/*
 * Builds the signed XML requests for NF-e events (a batch of them under envEvento) and for voiding
 * a range of numbers (inutNFe). Both namespaces work the same way: Montar lays out the tree, and
 * MontarAssinado checks it against the schema that ArquivoEsquema picks and signs it by the value
 * of Id. Id is computed once for the attribute and again for the signature, so both calls need the
 * same unchanged input. Failures leave as exceptions, ErroEsquema among them, before a document is
 * returned.
 */
#include "platform/fiscal/EventoNFe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <libxml/tree.h>

namespace {
// An empty value writes no element at all, so optional fields need no test in the callers. The
// null namespace makes the child take its parent's, and xmlNewTextChild escapes characters such as
// & in free text, which xmlNewChild would not. Elements come out in the order of the calls, which
// has to stay the schema's order.
void Texto(xmlNode* pai, const char* tag, const QString& valor) {
    if (!valor.isEmpty()) xmlNewTextChild(pai, nullptr, BAD_CAST tag, BAD_CAST valor.toUtf8().constData());
}

// `no` receives the root, which belongs to the returned document: it is valid only while that
// document lives and must not be freed apart.
TDocXml NovoDocumento(const char* raiz, const char* versao, xmlNode** no) {
    TDocXml doc(xmlNewDoc(BAD_CAST "1.0"));
    *no = xmlNewNode(nullptr, BAD_CAST raiz);
    // Set on the root before any child exists, because children created with a null namespace copy
    // it from their parent; without it the whole tree would be in no namespace and fail the
    // schema.
    xmlSetNs(*no, xmlNewNs(*no, BAD_CAST NamespaceNFe, nullptr));
    xmlNewProp(*no, BAD_CAST "versao", BAD_CAST versao);
    xmlDocSetRootElement(doc.get(), *no);
    return doc;
}

// Kept in plain ASCII because Detalhe reads it with fromLatin1: an accented letter saved here as
// UTF-8 would come out as two wrong characters.
const char* kCondicaoDeUso =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// Adds detEvento, the part that differs by type. Every type starts with descEvento; the switch
// then appends its own fields in schema order.
void Detalhe(xmlNode* infEvento, const TEventoNFe& e) {
    xmlNode* det = xmlNewChild(infEvento, nullptr, BAD_CAST "detEvento", nullptr);
    xmlNewProp(det, BAD_CAST "versao", BAD_CAST "1.00");
    Texto(det, "descEvento", EventoNFe::Descricao(e.tipo));
    switch (e.tipo) {
        case TTipoEventoNFe::Cancelamento:
            Texto(det, "nProt", e.nProt);
            Texto(det, "xJust", e.xJust.trimmed());
            break;
        case TTipoEventoNFe::CancelamentoPorSubstituicao:
            // The issuing body defaults to the state code that opens the access key: a key
            // starting with 35 gives 35.
            Texto(det, "cOrgaoAutor", e.cOrgaoAutor.isEmpty() ? e.chNFe.left(2) : e.cOrgaoAutor);
            Texto(det, "tpAutor", QStringLiteral("1"));
            Texto(det, "verAplic", e.verAplic);
            Texto(det, "nProt", e.nProt);
            Texto(det, "xJust", e.xJust.trimmed());
            Texto(det, "chNFeRef", e.chNFeRef);
            break;
        case TTipoEventoNFe::CartaCorrecao:
            Texto(det, "xCorrecao", e.xCorrecao.trimmed());
            Texto(det, "xCondUso", QString::fromLatin1(kCondicaoDeUso));
            break;
        case TTipoEventoNFe::ConciliacaoFinanceira:
            Texto(det, "verAplic", e.verAplic);
            for (const TPagamentoConciliacao& p : e.detPag) {
                xmlNode* pag = xmlNewChild(det, nullptr, BAD_CAST "detPag", nullptr);
                Texto(pag, "tPag", p.tPag);
                Texto(pag, "vPag", p.vPag.Arredondado(2).ParaTexto());
                Texto(pag, "dPag", p.dPag.toString(QStringLiteral("yyyy-MM-dd")));
                // CNPJPag governs the rest of the group: without it the payment ends at dPag, and
                // UFPag, CNPJIF, tBand and cAut are left out even when filled.
                if (p.CNPJPag.isEmpty()) continue;
                Texto(pag, "CNPJPag", p.CNPJPag);
                Texto(pag, "UFPag", p.UFPag);
                Texto(pag, "CNPJIF", p.CNPJIF);
                Texto(pag, "tBand", p.tBand);
                Texto(pag, "cAut", p.cAut);
            }
            break;
        case TTipoEventoNFe::CancelamentoConciliacao:
            Texto(det, "verAplic", e.verAplic);
            Texto(det, "nProtEvento", e.nProtEvento);
            break;
        case TTipoEventoNFe::OperacaoNaoRealizada:
            Texto(det, "xJust", e.xJust.trimmed());
            break;
        // These three carry nothing beyond descEvento.
        case TTipoEventoNFe::ConfirmacaoOperacao:
        case TTipoEventoNFe::CienciaEmissao:
        case TTipoEventoNFe::DesconhecimentoOperacao:
            break;
        case TTipoEventoNFe::EPEC: {
            Texto(det, "cOrgaoAutor", e.cOrgaoAutor.isEmpty() ? e.chNFe.left(2) : e.cOrgaoAutor);
            Texto(det, "tpAutor", QStringLiteral("1"));
            Texto(det, "verAplic", e.verAplic);
            Texto(det, "dhEmi", FormatarDataHoraUTC(e.epec.dhEmi));
            Texto(det, "tpNF", e.epec.tpNF);
            Texto(det, "IE", e.epec.IE);
            xmlNode* dest = xmlNewChild(det, nullptr, BAD_CAST "dest", nullptr);
            Texto(dest, "UF", e.epec.UFDest);
            // Exactly one identification is written, CNPJ before CPF. The last resort bypasses
            // Texto on purpose of its result: an empty idEstrangeiro still leaves its element,
            // where Texto would write none.
            if (!e.epec.CNPJDest.isEmpty()) Texto(dest, "CNPJ", e.epec.CNPJDest);
            else if (!e.epec.CPFDest.isEmpty()) Texto(dest, "CPF", e.epec.CPFDest);
            else xmlNewTextChild(dest, nullptr, BAD_CAST "idEstrangeiro", BAD_CAST e.epec.idEstrangeiro.toUtf8().constData());
            Texto(dest, "IE", e.epec.IEDest);
            Texto(dest, "vNF", e.epec.vNF);
            Texto(dest, "vICMS", e.epec.vICMS);
            Texto(dest, "vST", e.epec.vST);
            break;
        }
    }
}
}  // namespace

namespace EventoNFe {

// Type, key and a sequence padded to two digits: type 210200 with sequence 1 gives ID210200, the
// key, then 01. Two events equal in all three would share an Id, and the signature finds its
// element by it.
QString Id(const TEventoNFe& e) {
    return QStringLiteral("ID%1%2%3").arg(static_cast<int>(e.tipo)).arg(e.chNFe).arg(e.nSeqEvento, 2, 10, QChar('0'));
}

QString Descricao(TTipoEventoNFe tipo) {
    switch (tipo) {
        case TTipoEventoNFe::CartaCorrecao: return QStringLiteral("Carta de Correcao");
        case TTipoEventoNFe::Cancelamento: return QStringLiteral("Cancelamento");
        case TTipoEventoNFe::CancelamentoPorSubstituicao: return QStringLiteral("Cancelamento por substituicao");
        case TTipoEventoNFe::ConciliacaoFinanceira: return QStringLiteral("ECONF");
        case TTipoEventoNFe::CancelamentoConciliacao: return QString::fromUtf8("Cancelamento Conciliação Financeira");
        case TTipoEventoNFe::EPEC: return QStringLiteral("EPEC");
        case TTipoEventoNFe::ConfirmacaoOperacao: return QStringLiteral("Confirmacao da Operacao");
        case TTipoEventoNFe::CienciaEmissao: return QStringLiteral("Ciencia da Operacao");
        case TTipoEventoNFe::DesconhecimentoOperacao: return QStringLiteral("Desconhecimento da Operacao");
        case TTipoEventoNFe::OperacaoNaoRealizada: return QStringLiteral("Operacao nao Realizada");
    }
    // Reached only by a value outside the enum; Texto then leaves descEvento out.
    return {};
}

// Judged by the numeric code, both ends included, so a new type numbered within the range also
// takes the recipient's schema in ArquivoEsquema.
bool EhDoDestinatario(TTipoEventoNFe tipo) {
    const int t = static_cast<int>(tipo);
    return t >= 210200 && t <= 210240;
}

// The last name is the fallback, not a test: a type added to the enum without a branch here would
// be checked against the substitution schema.
QString ArquivoEsquema(const QString& pastaEsquemas, TTipoEventoNFe tipo) {
    const char* xsd = EhDoDestinatario(tipo)                            ? "envConfRecebto_v1.00.xsd"
                      : tipo == TTipoEventoNFe::CartaCorrecao             ? "envCCe_v1.00.xsd"
                      : tipo == TTipoEventoNFe::Cancelamento            ? "envEventoCancNFe_v1.00.xsd"
                      : tipo == TTipoEventoNFe::ConciliacaoFinanceira   ? "envEventoEConf_v1.00.xsd"
                      : tipo == TTipoEventoNFe::CancelamentoConciliacao ? "envEventoCancEConf_v1.00.xsd"
                      : tipo == TTipoEventoNFe::EPEC                    ? "envEPEC_v1.00.xsd"
                                                                        : "envEventoCancSubst_v1.00.xsd";
    return EsquemaFiscal::ArquivoNFe(pastaEsquemas, EsquemaFiscal::PacoteReforma, xsd);
}

TDocXml Montar(const std::vector<TEventoNFe>& eventos, qint64 idLote) {
    xmlNode* raiz = nullptr;
    TDocXml doc = NovoDocumento("envEvento", "1.00", &raiz);
    Texto(raiz, "idLote", QString::number(idLote));
    for (const TEventoNFe& e : eventos) {
        xmlNode* evento = xmlNewChild(raiz, nullptr, BAD_CAST "evento", nullptr);
        xmlNewProp(evento, BAD_CAST "versao", BAD_CAST "1.00");
        xmlNode* inf = xmlNewChild(evento, nullptr, BAD_CAST "infEvento", nullptr);
        xmlNewProp(inf, BAD_CAST "Id", BAD_CAST Id(e).toUtf8().constData());
        Texto(inf, "cOrgao", e.cOrgao.isEmpty() ? e.chNFe.left(2) : e.cOrgao);
        Texto(inf, "tpAmb", QString::number(e.tpAmb));
        Texto(inf, "CNPJ", e.CNPJ);
        // CPF is written only when there is no CNPJ, so the two never appear together.
        if (e.CNPJ.isEmpty()) Texto(inf, "CPF", e.CPF);
        Texto(inf, "chNFe", e.chNFe);
        // Without a valid dhEvento the moment of building is used; it is not stored in the event,
        // so building again gives another time.
        Texto(inf, "dhEvento", FormatarDataHoraUTC(e.dhEvento.isValid() ? e.dhEvento : QDateTime::currentDateTime()));
        Texto(inf, "tpEvento", QString::number(static_cast<int>(e.tipo)));
        Texto(inf, "nSeqEvento", QString::number(e.nSeqEvento));
        Texto(inf, "verEvento", QStringLiteral("1.00"));
        Detalhe(inf, e);
    }
    return doc;
}

TDocXml MontarAssinado(const std::vector<TEventoNFe>& eventos, qint64 idLote, const TCertificadoA1& certificado,
                       const QString& pastaEsquemas) {
    // Must come before front() below, which needs at least one event.
    if (eventos.empty()) throw ErroXml(QStringLiteral("Não há evento a enviar."));
    TDocXml doc = Montar(eventos, idLote);
    // The first event's type picks the schema for the whole batch, so a batch should hold a single
    // type. The check runs before signing, with false because no evento has its Signature yet.
    EsquemaFiscal::ExigirValido(doc.get(), ArquivoEsquema(pastaEsquemas, eventos.front().tipo), false);
    for (const TEventoNFe& e : eventos) AssinaturaXml::Assinar(doc.get(), Id(e), certificado);
    return doc;
}
}  // namespace EventoNFe

namespace InutilizacaoNFe {

// Fixed widths keep the parts apart: year 2025, series 1 and numbers 10 to 12 give 25 after cUF,
// then CNPJ and mod, then 001, 000000010 and 000000012. The remainder by 100 accepts the year as
// 2025 or 25.
QString Id(const TInutilizacaoNFe& i) {
    return QStringLiteral("ID%1%2%3%4%5%6%7")
        .arg(i.cUF)
        .arg(i.ano % 100, 2, 10, QChar('0'))
        .arg(i.CNPJ)
        .arg(i.mod)
        .arg(i.serie, 3, 10, QChar('0'))
        .arg(i.nNFIni, 9, 10, QChar('0'))
        .arg(i.nNFFin, 9, 10, QChar('0'));
}

QString ArquivoEsquema(const QString& pastaEsquemas) {
    return EsquemaFiscal::ArquivoNFe(pastaEsquemas, EsquemaFiscal::PacoteReforma, "inutNFe_v4.00.xsd");
}

TDocXml Montar(const TInutilizacaoNFe& i) {
    xmlNode* raiz = nullptr;
    TDocXml doc = NovoDocumento("inutNFe", "4.00", &raiz);
    xmlNode* inf = xmlNewChild(raiz, nullptr, BAD_CAST "infInut", nullptr);
    xmlNewProp(inf, BAD_CAST "Id", BAD_CAST Id(i).toUtf8().constData());
    Texto(inf, "tpAmb", QString::number(i.tpAmb));
    Texto(inf, "xServ", QStringLiteral("INUTILIZAR"));
    Texto(inf, "cUF", i.cUF);
    Texto(inf, "ano", QStringLiteral("%1").arg(i.ano % 100, 2, 10, QChar('0')));
    Texto(inf, "CNPJ", i.CNPJ);
    Texto(inf, "mod", i.mod);
    // Series and numbers go unpadded here, unlike in Id: series 1 is 1 in the element and 001 in
    // the Id. Series 0 is still written, as its text is not empty.
    Texto(inf, "serie", QString::number(i.serie));
    Texto(inf, "nNFIni", QString::number(i.nNFIni));
    Texto(inf, "nNFFin", QString::number(i.nNFFin));
    Texto(inf, "xJust", i.xJust.trimmed());
    return doc;
}

TDocXml MontarAssinado(const TInutilizacaoNFe& i, const TCertificadoA1& certificado, const QString& pastaEsquemas) {
    TDocXml doc = Montar(i);
    // Checked while still unsigned, so a request the schema refuses throws ErroEsquema and is
    // never signed.
    EsquemaFiscal::ExigirValido(doc.get(), ArquivoEsquema(pastaEsquemas), false);
    AssinaturaXml::Assinar(doc.get(), Id(i), certificado);
    return doc;
}
}  // namespace InutilizacaoNFe
