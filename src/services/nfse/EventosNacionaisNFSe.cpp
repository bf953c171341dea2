#include "services/nfse/EventosNacionaisNFSe.h"

#include "platform/fiscal/ClienteCTe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace NacionalNFSe {

const QStringList CodigosEventoCancelamento = {QStringLiteral("101101"), QStringLiteral("105102"), QStringLiteral("105104"),
                                               QStringLiteral("305101")};

QString DescricaoEventoCancelamento(const QString& aCodigo) {
    if (aCodigo == QLatin1String("105102")) return QStringLiteral("Cancelamento de NFS-e por Substituição");
    if (aCodigo == QLatin1String("105104")) return QStringLiteral("Cancelamento de NFS-e Deferido por Análise Fiscal");
    if (aCodigo == QLatin1String("305101")) return QStringLiteral("Cancelamento de NFS-e por Ofício");
    return QStringLiteral("Cancelamento de NFS-e");
}

namespace {
bool Digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool Maiuscula(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool Alfanumerico(QChar c) { return Digito(c) || Maiuscula(c); }

// The run of letters and digits that starts at i.
QString Sequencia(const QString& t, qsizetype i) {
    qsizetype f = i;
    while (f < t.size() && Alfanumerico(t[f])) ++f;
    return t.mid(i, f - i);
}

QString DepoisDe(const QString& t, const QString& marca) {
    const qsizetype i = t.indexOf(marca);
    return i < 0 ? QString() : Sequencia(t, i + marca.size());
}
}  // namespace

bool ChaveNacionalValida(const QString& aChave) {
    if (aChave.size() != 50) return false;
    for (qsizetype i = 0; i < 50; ++i)
        if (!(i >= 9 && i <= 22 ? Alfanumerico(aChave[i]) : Digito(aChave[i]))) return false;
    return true;
}

QString ExtrairChaveNacional(const QString& aTexto) {
    if (aTexto.isEmpty()) return {};
    const QString t = aTexto.toUpper();
    QString c = t.contains(QLatin1String("ID=\"NFS")) ? DepoisDe(t, QStringLiteral("ID=\"NFS")) : DepoisDe(t, QStringLiteral("ID='NFS"));
    if (ChaveNacionalValida(c)) return c;
    c = DepoisDe(t, QStringLiteral("<CHNFSE>"));
    if (ChaveNacionalValida(c)) return c;
    for (qsizetype i = 0; i < t.size();) {
        if (!Alfanumerico(t[i])) {
            ++i;
            continue;
        }
        const QString run = Sequencia(t, i);
        if (run.size() == 50 && ChaveNacionalValida(run)) return run;
        for (qsizetype j = 0; j < run.size();) {
            qsizetype f = j;
            while (f < run.size() && Digito(run[f])) ++f;
            if (f - j == 50) return run.mid(j, 50);
            j = f > j ? f : j + 1;
        }
        i += run.size();
    }
    return {};
}

QString ValorDaTagXml(const QString& aXml, const QString& aTag) {
    const QRegularExpression re(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?%1(?:\\s[^<>]*)?>([^<]*)</(?:[A-Za-z_][\\w.-]*:)?%1\\s*>")
                                    .arg(QRegularExpression::escape(aTag)));
    const QRegularExpressionMatch m = re.match(aXml);
    if (!m.hasMatch()) return {};
    QString v = m.captured(1).trimmed();
    v.replace(QLatin1String("&lt;"), QLatin1String("<"));
    v.replace(QLatin1String("&gt;"), QLatin1String(">"));
    v.replace(QLatin1String("&quot;"), QLatin1String("\""));
    v.replace(QLatin1String("&apos;"), QLatin1String("'"));
    v.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return v;
}

QString DataHoraNacionalParaTexto(const QString& aTexto) {
    const QString& t = aTexto;
    if (t.size() < 16 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) return {};
    const QChar sep = t[10];
    if (sep != QLatin1Char('T') && sep != QLatin1Char('t') && sep != QLatin1Char(' ')) return {};
    const QDate dia = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime hora = QTime::fromString(t.mid(11, 5), QStringLiteral("HH:mm"));
    if (!dia.isValid() || !hora.isValid()) return {};
    return dia.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + hora.toString(QStringLiteral("HH:mm"));
}

QString DecodificarXmlEvento(const QString& aTexto) {
    const QString t = aTexto.trimmed();
    if (t.isEmpty()) return {};
    QByteArray bytes = t.toLatin1();
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        if (!r) return {};
        bytes = *r;
        if (bytes.startsWith("\x1f\x8b")) {
            bytes = TClienteCTe::Gunzip(bytes);
            break;
        }
        if (bytes.startsWith('<')) break;
    }
    const QString xml = QString::fromUtf8(bytes);
    return xml.contains(QLatin1Char('<')) ? xml : QString();
}

QStringList XmlsDoEnvelopeJson(const QString& aEnvelope) {
    QStringList xmls;
    const QJsonObject o = QJsonDocument::fromJson(aEnvelope.toUtf8()).object();
    const auto juntar = [&](const QJsonValue& v) {
        const QString xml = DecodificarXmlEvento(v.toString());
        if (!xml.isEmpty()) xmls << xml;
    };
    juntar(o.value(QStringLiteral("eventoXmlGZipB64")));
    for (const QJsonValue& e : o.value(QStringLiteral("eventos")).toArray()) juntar(e.toObject().value(QStringLiteral("arquivoXml")));
    return xmls;
}

bool LerEventoCancelamento(const QString& aXml, const QString& aChave, TEventoCancelamentoNacional& oEvento) {
    static const QRegularExpression kInfEvento(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?infEvento[\\s>]"));
    if (!kInfEvento.match(aXml).hasMatch()) return false;
    if (ValorDaTagXml(aXml, QStringLiteral("chNFSe")).compare(aChave, Qt::CaseInsensitive) != 0) return false;
    for (const QString& codigo : CodigosEventoCancelamento) {
        const QRegularExpression elemento(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?e%1[\\s>/]").arg(codigo));
        if (!elemento.match(aXml).hasMatch()) continue;
        oEvento.Codigo = codigo;
        oEvento.DataHora = ValorDaTagXml(aXml, QStringLiteral("dhProc"));
        if (oEvento.DataHora.isEmpty()) oEvento.DataHora = ValorDaTagXml(aXml, QStringLiteral("dhEvento"));
        oEvento.Motivo = ValorDaTagXml(aXml, QStringLiteral("xMotivo"));
        if (oEvento.Motivo.isEmpty()) oEvento.Motivo = ValorDaTagXml(aXml, QStringLiteral("xProcAdm"));
        oEvento.ChaveSubstituta = ValorDaTagXml(aXml, QStringLiteral("chSubstituta"));
        oEvento.Xml = aXml;
        return true;
    }
    return false;
}

}  // namespace NacionalNFSe
