#include "platform/fiscal/EmissaoNFe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QCryptographicHash>
#include <libxml/tree.h>

namespace EmissaoNFe {
namespace {
void PreencherCSRT(TInfRespTec& r, const TOpcoes& opcoes, const QString& chave) {
    const int id = opcoes.idCSRT > 0 ? opcoes.idCSRT : r.idCSRT.toInt();
    if (id > 0 && !opcoes.csrt.isEmpty()) {
        r.idCSRT = QStringLiteral("%1").arg(id, 2, 10, QChar('0'));
        r.hashCSRT = HashCSRT(opcoes.csrt, chave);
    } else if (r.hashCSRT.isEmpty()) {
        r.idCSRT.clear();
    }
}
}  // namespace

QString HashCSRT(const QString& csrt, const QString& chave) {
    return QString::fromLatin1(
        QCryptographicHash::hash((csrt + chave).toUtf8(), QCryptographicHash::Sha1).toBase64());
}

TDocXml MontarAssinada(TNFe& nfe, const TCertificadoA1& certificado, const TOpcoes& opcoes) {
    if (nfe.infNFe.Id.isEmpty()) ChaveAcesso::Preencher(nfe);
    if (nfe.infNFe.infRespTec) PreencherCSRT(*nfe.infNFe.infRespTec, opcoes, nfe.infNFe.Id.mid(3));
    const bool nfce = nfe.infNFe.ide.mod == QLatin1String("65") && opcoes.qrCode;
    // Offline version 2 hashes the signature's digest: that QR code comes after signing.
    const bool qrDepois = nfce && opcoes.qrCode->versao < 3 && nfe.infNFe.ide.tpEmis == QLatin1String("9");
    if (nfce && !qrDepois) QrCodeNFCe::Preencher(nfe, *opcoes.qrCode, opcoes.urlChave);
    TDocXml doc = MontarXmlNFe(nfe);
    // The schema is checked while the signature is computed; a note that
    // fails it is never signed.
    AssinaturaXml::Assinar(doc.get(), nfe.infNFe.Id, certificado,
                           [&] { EsquemaFiscal::ExigirValido(doc.get(), opcoes.arquivoXsd, false); });
    if (qrDepois) {
        QrCodeNFCe::TDados d = *opcoes.qrCode;
        d.digestValue = AssinaturaXml::DigestValue(doc.get());
        QrCodeNFCe::Preencher(nfe, d, opcoes.urlChave);
        // infNFeSupl sits between infNFe and Signature.
        xmlNode* raiz = xmlDocGetRootElement(doc.get());
        xmlNode* assinatura = FilhoXml(raiz, "Signature");
        xmlNode* supl = xmlNewNode(raiz->ns, BAD_CAST "infNFeSupl");
        xmlNewTextChild(supl, raiz->ns, BAD_CAST "qrCode", BAD_CAST nfe.infNFeSupl->qrCode.toUtf8().constData());
        xmlNewTextChild(supl, raiz->ns, BAD_CAST "urlChave", BAD_CAST nfe.infNFeSupl->urlChave.toUtf8().constData());
        xmlAddPrevSibling(assinatura, supl);
    }
    return doc;
}
}  // namespace EmissaoNFe
