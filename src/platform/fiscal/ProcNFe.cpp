#include "platform/fiscal/ProcNFe.h"

#include "platform/fiscal/Xml.h"

#include <libxml/tree.h>

namespace ProcNFe {
namespace {
xmlNode* Exigir(xmlDoc* doc, const char* nome, const char* oQue) {
    xmlNode* no = BuscarXml(RaizXml(doc), nome);
    if (!no) throw ErroXml(QStringLiteral("%1 sem o elemento %2.").arg(QString::fromLatin1(oQue), QString::fromLatin1(nome)));
    return no;
}
}  // namespace

QByteArray Montar(const QByteArray& xmlNFe, const QByteArray& protNFe) {
    TDocXml nota = LerXmlSeguro(xmlNFe);
    TDocXml prot = LerXmlSeguro(protNFe);
    xmlNode* nfe = Exigir(nota.get(), "NFe", "A nota");
    xmlNode* protocolo = Exigir(prot.get(), "protNFe", "O protocolo");
    TDocXml proc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* raiz = xmlNewNode(nullptr, BAD_CAST "nfeProc");
    xmlNs* ns = xmlNewNs(raiz, BAD_CAST "http://www.portalfiscal.inf.br/nfe", nullptr);
    xmlSetNs(raiz, ns);
    xmlNewProp(raiz, BAD_CAST "versao", BAD_CAST "4.00");
    xmlDocSetRootElement(proc.get(), raiz);
    // Deep copies made apart from the tree declare on themselves the
    // namespaces they use, so the canonical form of infNFe (and with it the
    // signature) is unchanged. No reconciliation: hoisting a declaration to
    // the root would put it in infNFe's scope and break the digest.
    xmlAddChild(raiz, xmlDocCopyNode(nfe, proc.get(), 1));
    xmlAddChild(raiz, xmlDocCopyNode(protocolo, proc.get(), 1));
    return XmlDoDocumento(proc.get());
}

QByteArray MontarEvento(const QByteArray& envEvento, const QByteArray& retEvento) {
    TDocXml lote = LerXmlSeguro(envEvento);
    TDocXml ret = LerXmlSeguro(retEvento);
    xmlNode* evento = Exigir(lote.get(), "evento", "O lote");
    xmlNode* resposta = Exigir(ret.get(), "retEvento", "A resposta");
    TDocXml proc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* raiz = xmlNewNode(nullptr, BAD_CAST "procEventoNFe");
    xmlNs* ns = xmlNewNs(raiz, BAD_CAST "http://www.portalfiscal.inf.br/nfe", nullptr);
    xmlSetNs(raiz, ns);
    xmlNewProp(raiz, BAD_CAST "versao", BAD_CAST "1.00");
    xmlDocSetRootElement(proc.get(), raiz);
    // Copied apart, as the note above, so the event's signature holds.
    xmlAddChild(raiz, xmlDocCopyNode(evento, proc.get(), 1));
    xmlAddChild(raiz, xmlDocCopyNode(resposta, proc.get(), 1));
    return XmlDoDocumento(proc.get());
}

QByteArray MontarInutilizacao(const QByteArray& inutNFe, const QByteArray& retInutNFe) {
    TDocXml pedido = LerXmlSeguro(inutNFe);
    TDocXml ret = LerXmlSeguro(retInutNFe);
    xmlNode* inut = Exigir(pedido.get(), "inutNFe", "O pedido");
    xmlNode* resposta = Exigir(ret.get(), "retInutNFe", "A resposta");
    TDocXml proc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* raiz = xmlNewNode(nullptr, BAD_CAST "ProcInutNFe");
    xmlNs* ns = xmlNewNs(raiz, BAD_CAST "http://www.portalfiscal.inf.br/nfe", nullptr);
    xmlSetNs(raiz, ns);
    xmlNewProp(raiz, BAD_CAST "versao", BAD_CAST "4.00");
    xmlDocSetRootElement(proc.get(), raiz);
    // Copied apart, so the request's signature holds.
    xmlAddChild(raiz, xmlDocCopyNode(inut, proc.get(), 1));
    xmlAddChild(raiz, xmlDocCopyNode(resposta, proc.get(), 1));
    return XmlDoDocumento(proc.get());
}

bool EhProc(const QByteArray& xml) {
    const qsizetype i = xml.indexOf("<nfeProc");
    return i >= 0 && i < 200;
}

QByteArray Nota(const QByteArray& xml) {
    if (!EhProc(xml)) return xml;
    qsizetype inicio = xml.indexOf("<NFe ");
    if (inicio < 0) inicio = xml.indexOf("<NFe>");
    const qsizetype fim = xml.indexOf("</NFe>");
    if (inicio < 0 || fim < inicio) return xml;
    return xml.mid(inicio, fim + 6 - inicio);
}
}  // namespace ProcNFe
