#pragma once
// The state's addresses printed in an NFC-e's QR code and for looking its key up.
#include <QString>

namespace EnderecosNFCe {
QString UrlQrCode(const QString& uf, int tpAmb);
QString UrlChave(const QString& uf, int tpAmb);
}  // namespace EnderecosNFCe
