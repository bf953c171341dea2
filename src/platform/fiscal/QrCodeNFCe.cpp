#include "platform/fiscal/QrCodeNFCe.h"

#include "platform/base/BibliotecaSobDemanda.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/XmlNFe.h"

#include <QCryptographicHash>
#include <QPainter>
#include <qrencode.h>

namespace QrCodeNFCe {
namespace {
QString Sha1Hex(const QString& t) {
    return QString::fromLatin1(QCryptographicHash::hash(t.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}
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
            p += '|' + dia + '|' + vNF + '|' + tpId + '|' + id;
            if (!d.certificado)
                throw ErroAssinatura(QStringLiteral("O QR code da NFC-e em contingência precisa do certificado."));
            p += '|' + QString::fromLatin1(d.certificado->AssinarSha1(p.toUtf8()).toBase64());
        }
    } else {
        const QString id = SemZeros(d.idCSC);
        if (offline) {
            const QString digHex = QString::fromLatin1(d.digestValue.toUtf8().toHex());
            p = chave + "|2|" + amb + '|' + dia + '|' + vNF + '|' + digHex + '|' + id;
        } else {
            p = chave + "|2|" + amb + '|' + id;
        }
        p += '|' + Sha1Hex(p + d.CSC);
    }
    return d.urlConsulta + QStringLiteral("?p=") + p;
}

void Preencher(TNFe& nfe, const TDados& dados, const QString& urlChave) {
    TInfNFeSupl s;
    s.qrCode = Texto(nfe, dados);
    s.urlChave = urlChave;
    nfe.infNFeSupl = s;
}

namespace {
// libqrencode, opened the first time a QR code is drawn.
struct TBibliotecaQrencode {
    decltype(&::QRcode_encodeString) encodeString;
    decltype(&::QRcode_free) free;
};

const TBibliotecaQrencode* BibliotecaQrencode(QString* motivo = nullptr) {
    static const TTabelaDaBiblioteca<TBibliotecaQrencode> aberta = TabelaDaBiblioteca<TBibliotecaQrencode>(
        "libqrencode.so.4", QString::fromUtf8("desenhar os QR codes"), QStringLiteral("libqrencode4"), [](TBibliotecaQrencode& f) {
            return std::vector{FuncaoDaBiblioteca("QRcode_encodeString", f.encodeString), FuncaoDaBiblioteca("QRcode_free", f.free)};
        });
    return aberta.Funcoes(motivo);
}
}  // namespace

QString MotivoSemImagem() {
    QString motivo;
    return BibliotecaQrencode(&motivo) ? QString() : motivo;
}

QImage Imagem(const QString& texto, int escala) {
    const TBibliotecaQrencode* qrencode = BibliotecaQrencode();
    if (!qrencode) return {};
    const QByteArray t = texto.toUtf8();
    QRcode* q = qrencode->encodeString(t.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!q) return {};
    const int margem = 4, lado = (q->width + 2 * margem) * escala;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < q->width; ++y)
        for (int x = 0; x < q->width; ++x)
            if (q->data[y * q->width + x] & 1)
                p.fillRect((x + margem) * escala, (y + margem) * escala, escala, escala, Qt::black);
    p.end();
    qrencode->free(q);
    return img;
}
}  // namespace QrCodeNFCe
