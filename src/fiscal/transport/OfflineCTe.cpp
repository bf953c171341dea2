#include "fiscal/transport/OfflineCTe.h"

#include "core/log/Log.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/DocumentoCTe.h"
#include "platform/base/Excecao.h"
#include "platform/base/TextoAnsi.h"
#include "platform/fiscal/Assinatura.h"

QString EscaparTextoXml(const QString& texto, bool semAcentos) {
    QString s = texto.trimmed();
    if (semAcentos) s = TextoSemAcentos(s);
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return s;
}

namespace {
QString Entre(const QString& texto, const QString& abre, const QString& fecha) {
    const qsizetype i = texto.indexOf(abre);
    if (i < 0) return {};
    const qsizetype j = texto.indexOf(fecha, i + abre.size());
    return j < 0 ? QString() : texto.mid(i + abre.size(), j - i - abre.size());
}

// The QR text the document already has (its supplement dropped from the text).
QString TirarSuplemento(QString& xml) {
    const qsizetype i = xml.indexOf(QLatin1String("<infCTeSupl>"));
    if (i < 0) return {};
    const qsizetype j = xml.indexOf(QLatin1String("</infCTeSupl>"), i);
    if (j < 0) return {};
    QString qr = Entre(xml.mid(i, j - i), QStringLiteral("<qrCodCTe>"), QStringLiteral("</qrCodCTe>"));
    if (qr.startsWith(QLatin1String("<![CDATA["))) qr = qr.mid(9, qr.size() - 12);
    else qr.replace(QLatin1String("&amp;"), QLatin1String("&"));
    xml.remove(i, j + 13 - i);
    return qr;
}
}  // namespace

QByteArray MontarXmlOffline(const QByteArray& xmlSemAssinatura, const QDateTime& dhCont, const QString& xJust,
                            const QString& uf, int tpAmb, const TCertificadoA1& certificado, const QString& pastaEsquemas,
                            bool semAcentos) {
    QString xml = QString::fromUtf8(xmlSemAssinatura);
    const QString chave = Entre(xml, QStringLiteral("Id=\"CTe"), QStringLiteral("\"")).left(44);
    QString qr = TirarSuplemento(xml);
    if (!xml.contains(QLatin1String("<dhCont>"))) {
        const qsizetype emi = xml.indexOf(QLatin1String("<dhEmi>"));
        const QString fuso = emi < 0 ? QString() : xml.mid(emi + 26, 6);
        if (fuso.size() != 6 || (fuso[0] != QLatin1Char('+') && fuso[0] != QLatin1Char('-')))
            throw Excecao(QStringLiteral("CT-e off-line: sem o fuso do dhEmi no XML"));
        const QString grupo = QStringLiteral("<dhCont>") + dhCont.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + fuso +
                              QStringLiteral("</dhCont><xJust>") + EscaparTextoXml(xJust, semAcentos) + QStringLiteral("</xJust>");
        qsizetype onde = xml.indexOf(QLatin1String("</ide>"));
        if (onde < 0) throw Excecao(QStringLiteral("CT-e off-line: XML sem o grupo <ide>"));
        const qsizetype compra = xml.indexOf(QLatin1String("<gCompraGov"));
        if (compra >= 0 && compra < onde) onde = compra;
        xml.insert(onde, grupo);
    }
    if (qr.isEmpty()) qr = UrlQrCodeCTe(uf, tpAmb, chave);
    if (!qr.contains(QLatin1String("&sign=")))
        qr += QStringLiteral("&sign=") + QString::fromLatin1(certificado.AssinarSha1(chave.toLatin1()).toBase64());
    const qsizetype fim = xml.indexOf(QLatin1String("</infCte>"));
    if (fim < 0) throw Excecao(QStringLiteral("CT-e off-line: XML sem o </infCte>"));
    xml.insert(fim + 9, QStringLiteral("<infCTeSupl><qrCodCTe><![CDATA[") + qr + QStringLiteral("]]></qrCodCTe></infCTeSupl>"));
    if (!xml.trimmed().startsWith(QLatin1String("<?xml")))
        xml.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QByteArray assinado = AssinarCTe(xml.toUtf8(), certificado, pastaEsquemas);
    LogInfo(QStringLiteral("CTe"), QStringLiteral("CT-e off-line assinado com dhCont, xJust e o sign do QR Code"),
            QStringLiteral("chave ") + chave);
    return assinado;
}
