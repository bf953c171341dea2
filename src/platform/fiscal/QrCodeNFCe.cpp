/*
 * Builds the address an NFC-e's QR code carries and draws that address as an image. The text
 * starts as the access key, version and environment joined by '|', and a note with tpEmis 9
 * (offline) adds the day, the total and more. The last field closes the text: a hash in version 2,
 * a certificate signature in version 3 offline, none in version 3 online. Field order is part of
 * the result, because both closings are computed over the text built so far.
 */
#include "platform/fiscal/QrCodeNFCe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/MatrizQrCode.h"
#include "platform/fiscal/XmlNFe.h"

#include <QCryptographicHash>
#include <QPainter>

namespace QrCodeNFCe {
namespace {
QString Sha1Hex(const QString& t) {
    return QString::fromLatin1(QCryptographicHash::hash(t.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}
// Strips leading zeros but keeps the last character: "000001" gives "1" and "000" gives "0".
QString SemZeros(const QString& id) {
    QString s = id.trimmed();
    while (s.size() > 1 && s.startsWith('0')) s.remove(0, 1);
    return s;
}
}  // namespace

QString Texto(const TNFe& nfe, const TDados& d) {
    const TIde& ide = nfe.infNFe.ide;
    const QString chave = nfe.infNFe.Id.mid(3);
    const QString amb = ide.tpAmb;
    const bool offline = ide.tpEmis == QLatin1String("9");
    const QString dia = ide.dhEmi.toString(QStringLiteral("dd"));
    const QString vNF = FormatarDecimal(nfe.infNFe.total.ICMSTot.vNF, 2, 2);
    QString p;
    if (d.versao >= 3) {
        p = chave + "|3|" + amb;
        if (offline) {
            QString tpId, id;
            if (nfe.infNFe.dest) {
                const TDest& dest = *nfe.infNFe.dest;
                if (!dest.CNPJ.isEmpty()) { tpId = "1"; id = dest.CNPJ; }
                else if (!dest.CPF.isEmpty()) { tpId = "2"; id = dest.CPF; }
                else if (dest.idEstrangeiro && !dest.idEstrangeiro->isEmpty()) { tpId = "3"; id = *dest.idEstrangeiro; }
            }
            // Without a recipient the last two fields stay empty but keep their separators, as in
            // "|05|10.00||".
            p += '|' + dia + '|' + vNF + '|' + tpId + '|' + id;
            if (!d.certificado)
                throw ErroAssinatura(QStringLiteral("O QR code da NFC-e em contingência precisa do certificado."));
            // The signature covers p as it stood before this '|' was added.
            p += '|' + QString::fromLatin1(d.certificado->AssinarSha1(p.toUtf8()).toBase64());
        }
    } else {
        const QString id = SemZeros(d.idCSC);
        if (offline) {
            // The hex is of the base64 characters, not of the decoded digest: "A" becomes "41", so
            // 28 characters become 56.
            const QString digHex = QString::fromLatin1(d.digestValue.toUtf8().toHex());
            p = chave + "|2|" + amb + '|' + dia + '|' + vNF + '|' + digHex + '|' + id;
        } else {
            p = chave + "|2|" + amb + '|' + id;
        }
        // CSC enters the hash right after the text, with no separator, and is not written into the
        // address.
        p += '|' + Sha1Hex(p + d.CSC);
    }
    return d.urlConsulta + QStringLiteral("?p=") + p;
}

void Preencher(TNFe& nfe, const TDados& dados, const QString& urlChave) {
    TInfNFeSupl s;
    // Texto runs before nfe is touched, so an exception from it leaves the note as it was.
    s.qrCode = Texto(nfe, dados);
    s.urlChave = urlChave;
    nfe.infNFeSupl = s;
}

QString MotivoSemImagem() { return MotivoSemQrCode(); }

QImage Imagem(const QString& texto, int escala) {
    const TMatrizQrCode q = MatrizQrCode(texto.toUtf8(), TNivelQrCode::M);
    if (q.lado == 0) return {};
    // The margin counts on both sides: 25 modules at scale 4 give (25 + 8) * 4 = 132 pixels.
    const int margem = 4, lado = (q.lado + 2 * margem) * escala;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < q.lado; ++y)
        for (int x = 0; x < q.lado; ++x)
            if (q.Escuro(y, x)) p.fillRect((x + margem) * escala, (y + margem) * escala, escala, escala, Qt::black);
    p.end();
    return img;
}
}  // namespace QrCodeNFCe
