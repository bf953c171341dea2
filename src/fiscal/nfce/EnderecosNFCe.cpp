/*
 * Picks the fixed NFC-e addresses by state and environment. Both functions choose alike: "SP" has
 * its own hosts and other values of uf share one pair, while tpAmb 1 gives the production address
 * and another number the homologation one.
 */
#include "fiscal/nfce/EnderecosNFCe.h"

namespace EnderecosNFCe {
QString UrlQrCode(const QString& uf, int tpAmb) {
    if (uf == QLatin1String("SP"))
        return tpAmb == 1 ? QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode")
                          : QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode");
    // The comparison is exact, so "sp" in lower case also lands here.
    return tpAmb == 1 ? QStringLiteral("https://www.sefazvirtual.fazenda.gov.br/nfce/qrcode")
                      : QStringLiteral("https://hom.sefazvirtual.fazenda.gov.br/nfce/qrcode");
}
QString UrlChave(const QString& uf, int tpAmb) {
    if (uf == QLatin1String("SP"))
        return tpAmb == 1 ? QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta")
                          : QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    return tpAmb == 1 ? QStringLiteral("https://www.sefazvirtual.fazenda.gov.br/nfce/consulta")
                      : QStringLiteral("https://hom.sefazvirtual.fazenda.gov.br/nfce/consulta");
}
}  // namespace EnderecosNFCe
