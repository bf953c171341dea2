// The national NFS-e issuer: the DPS written from the note, signed, sent
// gzip'ed in JSON over mutual TLS, and its answer read back.
#include "services/nfse/EmissorNFSe.h"
#include "services/nfse/EventosNacionaisNFSe.h"

#include "core/data/Formatacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/Xml.h"
#include "platform/net/PedidoHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {
const QString kNamespace = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");
const QString kCodigoSemResposta = QStringLiteral("X999");

QString Valor2(double v) { return QString::number(v, 'f', 2); }

QString Digitos(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

// The value of a simple tag of the national note (first occurrence).
QString Tag(const QString& xml, const QString& tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(abre);
    if (i < 0) return {};
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), i);
    if (f < 0) return {};
    return xml.mid(i + abre.size(), f - i - abre.size()).trimmed();
}

void Elemento(QXmlStreamWriter& w, const char* nome, const QString& valor) {
    w.writeTextElement(QLatin1String(nome), valor);
}

void Prestador(QXmlStreamWriter& w, const TNotaNFSe& n) {
    w.writeStartElement(QStringLiteral("prest"));
    Elemento(w, "CNPJ", SoAlfanumericoMaiusculo(n.cnpjPrestador));
    if (!n.imPrestador.trimmed().isEmpty()) Elemento(w, "IM", n.imPrestador.trimmed());
    w.writeStartElement(QStringLiteral("regTrib"));
    Elemento(w, "opSimpNac", QString::number(n.opSimpNac));
    if (n.opSimpNac == 3 && n.regApTribSN > 0) Elemento(w, "regApTribSN", QString::number(n.regApTribSN));
    Elemento(w, "regEspTrib", QStringLiteral("0"));
    w.writeEndElement();
    w.writeEndElement();
}

void Tomador(QXmlStreamWriter& w, const TNotaNFSe& n) {
    w.writeStartElement(QStringLiteral("toma"));
    const QString doc = SoAlfanumericoMaiusculo(n.docTomador);
    Elemento(w, doc.size() == 11 ? "CPF" : "CNPJ", doc);
    Elemento(w, "xNome", n.nomeTomador.trimmed());
    w.writeStartElement(QStringLiteral("end"));
    w.writeStartElement(QStringLiteral("endNac"));
    Elemento(w, "cMun", QString::number(n.municipioTomador));
    Elemento(w, "CEP", Digitos(n.cepTomador));
    w.writeEndElement();
    Elemento(w, "xLgr", n.logradouroTomador.trimmed());
    Elemento(w, "nro", n.numeroTomador.trimmed());
    Elemento(w, "xBairro", n.bairroTomador.trimmed());
    w.writeEndElement();
    w.writeEndElement();
}

void Servico(QXmlStreamWriter& w, const TNotaNFSe& n) {
    w.writeStartElement(QStringLiteral("serv"));
    w.writeStartElement(QStringLiteral("locPrest"));
    Elemento(w, "cLocPrestacao", QString::number(n.municipioPrestacao));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("cServ"));
    Elemento(w, "cTribNac", CodigoTributacaoNacional(n.cTribNac));
    if (!n.cTribMun.trimmed().isEmpty()) Elemento(w, "cTribMun", n.cTribMun.trimmed());
    Elemento(w, "xDescServ", n.discriminacao.left(2000));
    if (!n.nbs.isEmpty()) Elemento(w, "cNBS", n.nbs);
    w.writeEndElement();
    w.writeEndElement();
}

void Valores(QXmlStreamWriter& w, const TNotaNFSe& n) {
    w.writeStartElement(QStringLiteral("valores"));
    w.writeStartElement(QStringLiteral("vServPrest"));
    Elemento(w, "vServ", Valor2(n.valorServicos));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("trib"));
    w.writeStartElement(QStringLiteral("tribMun"));
    Elemento(w, "tribISSQN", QStringLiteral("1"));
    Elemento(w, "tpRetISSQN", n.issRetido ? QStringLiteral("2") : QStringLiteral("1"));
    if (n.pAliq > 0) Elemento(w, "pAliq", Valor2(n.pAliq));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("totTrib"));
    if (n.opSimpNac == 3 && n.pTotTribSN > 0) {
        Elemento(w, "pTotTribSN", Valor2(n.pTotTribSN));
    } else if (n.opSimpNac == 1 && n.comTributos) {
        w.writeStartElement(QStringLiteral("pTotTrib"));
        Elemento(w, "pTotTribFed", Valor2(n.pTotTribFed));
        Elemento(w, "pTotTribEst", Valor2(n.pTotTribEst));
        Elemento(w, "pTotTribMun", Valor2(n.pTotTribMun));
        w.writeEndElement();
    } else {
        Elemento(w, "indTotTrib", QStringLiteral("0"));
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

void IBSCBS(QXmlStreamWriter& w, const TNotaNFSe& n) {
    if (!n.grupoIBSCBS) return;
    w.writeStartElement(QStringLiteral("IBSCBS"));
    Elemento(w, "finNFSe", QStringLiteral("0"));
    Elemento(w, "indFinal", QStringLiteral("0"));
    Elemento(w, "cIndOp", n.cIndOp);
    w.writeStartElement(QStringLiteral("valores"));
    w.writeStartElement(QStringLiteral("trib"));
    w.writeStartElement(QStringLiteral("gIBSCBS"));
    if (!n.cst.isEmpty()) Elemento(w, "CST", n.cst);
    Elemento(w, "cClassTrib", n.cClassTrib);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

TRespostaNFSe SemResposta(const QString& descricao, const QByteArray& corpo) {
    TRespostaNFSe r;
    r.Envelope = QString::fromUtf8(corpo);
    r.Erros << TErroNFSe{kCodigoSemResposta, descricao};
    return r;
}

TPedidoHttp Pedido(const QString& url, const TCertificadoA1& cert, const QString& cas) {
    TPedidoHttp p;
    p.Url = QUrl(url);
    p.ArquivoCAs = cas;
    p.CertificadoPfx = cert.Pkcs12();
    p.SenhaPfx = cert.Senha().toUtf8();
    p.SoTls12 = true;
    p.EsperaConexaoMs = 15000;
    p.EsperaLeituraMs = 30000;
    p.LimiteBytes = LimiteXmlExterno;
    p.Cabecalhos << qMakePair(QByteArray("Accept"), QByteArray("application/json"));
    return p;
}

QString XmlDoGzipBase64(const QJsonValue& v) {
    const QByteArray gz = QByteArray::fromBase64(v.toString().toLatin1());
    return gz.isEmpty() ? QString() : QString::fromUtf8(TClienteCTe::Gunzip(gz));
}

// The errors of a refusal: the API writes them as "erros" (or "Erros"),
// each with its code and description.
QList<TErroNFSe> ErrosDoJson(const QJsonObject& o) {
    QList<TErroNFSe> lista;
    QJsonArray erros = o.value(QStringLiteral("erros")).toArray();
    if (erros.isEmpty()) erros = o.value(QStringLiteral("Erros")).toArray();
    for (const QJsonValue& v : erros) {
        const QJsonObject e = v.toObject();
        QString codigo = e.value(QStringLiteral("Codigo")).toString();
        if (codigo.isEmpty()) codigo = e.value(QStringLiteral("codigo")).toString();
        QString descricao = e.value(QStringLiteral("Descricao")).toString();
        if (descricao.isEmpty()) descricao = e.value(QStringLiteral("descricao")).toString();
        lista << TErroNFSe{codigo.trimmed(), descricao};
    }
    return lista;
}
}  // namespace

QString CodigoTributacaoNacional(const QString& aLC116) {
    QString d = Digitos(aLC116);
    if (d.size() % 2 == 1) d.prepend(QLatin1Char('0'));
    if (d.size() == 4) d += QStringLiteral("01");
    return d;
}

TEmissorNacionalNFSe::TEmissorNacionalNFSe(QString aBase, std::shared_ptr<TCertificadoA1> aCertificado, QString aArquivoCAs)
    : m_base(std::move(aBase)), m_arquivoCAs(std::move(aArquivoCAs)), m_certificado(std::move(aCertificado)) {
    while (m_base.endsWith(QLatin1Char('/'))) m_base.chop(1);
}

QString TEmissorNacionalNFSe::IdentificadorDPS(const TNotaNFSe& n) const {
    const QString doc = SoAlfanumericoMaiusculo(n.cnpjPrestador);
    const QString tipo = doc.size() == 11 ? QStringLiteral("1") : QStringLiteral("2");
    return QStringLiteral("DPS") + QString::number(n.municipioPrestador).rightJustified(7, QLatin1Char('0')) + tipo +
           doc.rightJustified(14, QLatin1Char('0')) + Digitos(n.serie).rightJustified(5, QLatin1Char('0')) +
           QString::number(n.rps).rightJustified(15, QLatin1Char('0'));
}

QByteArray TEmissorNacionalNFSe::MontarDPS(const TNotaNFSe& n) const {
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("DPS"));
    w.writeDefaultNamespace(kNamespace);
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.01"));
    w.writeStartElement(QStringLiteral("infDPS"));
    const QString id = IdentificadorDPS(n);
    w.writeAttribute(QStringLiteral("Id"), id);
    Elemento(w, "tpAmb", n.homologacao ? QStringLiteral("2") : QStringLiteral("1"));
    Elemento(w, "dhEmi", n.emissao.toOffsetFromUtc(n.emissao.offsetFromUtc()).toString(Qt::ISODate));
    Elemento(w, "verAplic", n.verAplic.left(20));
    Elemento(w, "serie", Digitos(n.serie));
    Elemento(w, "nDPS", QString::number(n.rps));
    Elemento(w, "dCompet", n.emissao.date().toString(Qt::ISODate));
    Elemento(w, "tpEmit", QStringLiteral("1"));
    Elemento(w, "cLocEmi", QString::number(n.municipioPrestador));
    Prestador(w, n);
    Tomador(w, n);
    Servico(w, n);
    Valores(w, n);
    IBSCBS(w, n);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    TDocXml doc = LerXmlSeguro(texto);
    AssinaturaXml::Assinar(doc.get(), id, *m_certificado);
    return XmlDoDocumento(doc.get());
}

TRespostaNFSe TEmissorNacionalNFSe::Emitir(const TNotaNFSe& aNota, int) {
    const QByteArray dps = MontarDPS(aNota);
    TPedidoHttp p = Pedido(m_base + QStringLiteral("/nfse"), *m_certificado, m_arquivoCAs);
    p.Metodo = "POST";
    p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    QJsonObject corpo;
    corpo.insert(QStringLiteral("dpsXmlGZipB64"), QString::fromLatin1(TClienteCTe::Gzip(dps).toBase64()));
    p.Corpo = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    TRespostaNFSe r;
    if (!h.Respondeu()) {
        r = SemResposta(h.ErroDeRede.isEmpty() ? QStringLiteral("O serviço não respondeu.") : h.ErroDeRede, h.Corpo);
    } else {
        QJsonParseError erro{};
        const QJsonDocument j = QJsonDocument::fromJson(h.Corpo, &erro);
        if (erro.error != QJsonParseError::NoError || !j.isObject()) {
            // A page or anything else than the API's JSON: the service did not answer.
            r = SemResposta(QString::fromUtf8(h.Corpo.left(4000)), h.Corpo);
        } else {
            const QJsonObject o = j.object();
            r.Envelope = QString::fromUtf8(h.Corpo);
            r.Erros = ErrosDoJson(o);
            if (h.Status >= 200 && h.Status < 300 && r.Erros.isEmpty()) {
                r.Sucesso = true;
                r.ChaveNotaNacional = o.value(QStringLiteral("chaveAcesso")).toString();
                r.XmlNFSe = XmlDoGzipBase64(o.value(QStringLiteral("nfseXmlGZipB64")));
                r.NumeroNota = Tag(r.XmlNFSe, QStringLiteral("nNFSe"));
                r.CodigoVerificacao = Tag(r.XmlNFSe, QStringLiteral("nDFSe"));
                r.Protocolo = o.value(QStringLiteral("idDps")).toString();
            } else if (r.Erros.isEmpty()) {
                r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("HTTP %1").arg(h.Status)};
            }
        }
    }
    r.XmlEnviado = QString::fromUtf8(dps);
    return r;
}

TNotaDaDPS TEmissorNacionalNFSe::ConsultarDPS(const QString& aIdDps) {
    TNotaDaDPS r;
    static const QRegularExpression kId(QStringLiteral("^DPS[0-9A-Z]{42}$"));
    if (!kId.match(aIdDps).hasMatch()) {
        r.mensagem = QStringLiteral("Identificador de DPS inválido.");
        return r;
    }
    TPedidoHttp p = Pedido(m_base + QStringLiteral("/dps/") + aIdDps, *m_certificado, m_arquivoCAs);
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    if (h.Respondeu() && h.Status == 404) {
        r.situacao = TNotaDaDPS::Situacao::Inexistente;
        r.mensagem = QStringLiteral("O ambiente nacional não tem NFS-e para esta DPS.");
        return r;
    }
    const QJsonObject o = QJsonDocument::fromJson(h.Corpo).object();
    r.chave = o.value(QStringLiteral("chaveAcesso")).toString();
    if (!h.Respondeu() || h.Status != 200 || r.chave.isEmpty()) {
        r.mensagem = QStringLiteral("O ambiente nacional não respondeu a consulta da DPS.");
        return r;
    }
    const TRespostaHttp nota = ExecutarPedidoCurl(Pedido(m_base + QStringLiteral("/nfse/") + r.chave, *m_certificado, m_arquivoCAs));
    r.xml = XmlDoGzipBase64(QJsonDocument::fromJson(nota.Corpo).object().value(QStringLiteral("nfseXmlGZipB64")));
    r.numero = Tag(r.xml, QStringLiteral("nNFSe"));
    r.codigoVerificacao = Tag(r.xml, QStringLiteral("nDFSe"));
    if (!nota.Respondeu() || r.numero.isEmpty()) {
        r.mensagem = QStringLiteral("O ambiente nacional não devolveu a NFS-e da DPS.");
        return r;
    }
    r.situacao = TNotaDaDPS::Situacao::Achada;
    return r;
}

QString TEmissorNacionalNFSe::ExtrairChaveNacional(const QString& aXml) { return NacionalNFSe::ExtrairChaveNacional(aXml); }

namespace {
bool ChaveValida(const QString& chave) {
    static const QRegularExpression kChave(QStringLiteral("^[0-9A-Z]{50}$"));
    return kChave.match(chave).hasMatch();
}

TConsultaNacional Consulta(const TRespostaHttp& h, const char* campo, const QString& semNada) {
    TConsultaNacional r;
    r.envelope = h.Respondeu() ? QString::fromUtf8(h.Corpo) : QString();
    r.json = r.envelope.trimmed().startsWith(QLatin1Char('{'));
    if (h.Respondeu() && h.Status == 404) {
        r.situacao = TConsultaNacional::Situacao::Inexistente;
        r.erros = QStringLiteral("HTTP: 404");
        return r;
    }
    const QJsonObject o = QJsonDocument::fromJson(h.Corpo).object();
    r.xml = XmlDoGzipBase64(o.value(QLatin1String(campo)));
    for (const TErroNFSe& e : ErrosDoJson(o)) r.erros += e.Codigo + QStringLiteral(" - ") + RepararUtf8ComoAnsi(e.Descricao) + QStringLiteral("\r\n");
    if (!h.Respondeu())
        r.erros = h.ErroDeRede.isEmpty() ? QStringLiteral("O ambiente nacional não respondeu.") : h.ErroDeRede;
    else if (r.erros.isEmpty() && h.Status != 200)
        r.erros = QStringLiteral("HTTP: %1").arg(h.Status);
    if (!h.Respondeu() || h.Status != 200 || r.xml.isEmpty()) {
        r.mensagem = !r.erros.isEmpty() ? r.erros.trimmed() : semNada;
        r.xml.clear();
        return r;
    }
    r.situacao = TConsultaNacional::Situacao::Achada;
    return r;
}
}  // namespace

TConsultaNacional TEmissorNacionalNFSe::ConsultarNota(const QString& aChave) {
    if (!ChaveValida(aChave)) return {TConsultaNacional::Situacao::SemResposta, {}, QStringLiteral("Chave nacional inválida.")};
    return Consulta(ExecutarPedidoCurl(Pedido(m_base + QStringLiteral("/nfse/") + aChave, *m_certificado, m_arquivoCAs)),
                    "nfseXmlGZipB64", QStringLiteral("O ambiente nacional nao devolveu a nota."));
}

TConsultaNacional TEmissorNacionalNFSe::ConsultarEvento(const QString& aChave, const QString& aCodigo) {
    static const QRegularExpression kCodigo(QStringLiteral("^\\d{6}$"));
    if (!ChaveValida(aChave) || !kCodigo.match(aCodigo).hasMatch())
        return {TConsultaNacional::Situacao::SemResposta, {}, QStringLiteral("Chave nacional inválida.")};
    return Consulta(ExecutarPedidoCurl(Pedido(m_base + QStringLiteral("/nfse/%1/eventos/%2/1").arg(aChave, aCodigo), *m_certificado,
                                              m_arquivoCAs)),
                    "eventoXmlGZipB64", QStringLiteral("O ambiente nacional nao devolveu o evento."));
}

QByteArray TEmissorNacionalNFSe::MontarPedidoCancelamento(const QString& aChave, const QString& aMotivo, bool aHomologacao,
                                                          const QString& aCnpj) const {
    const QString id = QStringLiteral("PRE") + aChave + QStringLiteral("101101001");
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("pedRegEvento"));
    w.writeDefaultNamespace(kNamespace);
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.01"));
    w.writeStartElement(QStringLiteral("infPedReg"));
    w.writeAttribute(QStringLiteral("Id"), id);
    Elemento(w, "tpAmb", aHomologacao ? QStringLiteral("2") : QStringLiteral("1"));
    Elemento(w, "verAplic", QStringLiteral("Quintavera"));
    const QDateTime agora = QDateTime::currentDateTime();
    Elemento(w, "dhEvento", agora.toOffsetFromUtc(agora.offsetFromUtc()).toString(Qt::ISODate));
    Elemento(w, "CNPJAutor", SoAlfanumericoMaiusculo(aCnpj));
    Elemento(w, "chNFSe", aChave);
    Elemento(w, "nPedRegEvento", QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("e101101"));
    Elemento(w, "xDesc", QStringLiteral("Cancelamento de NFS-e"));
    Elemento(w, "cMotivo", QStringLiteral("1"));
    Elemento(w, "xMotivo", aMotivo.trimmed().left(255));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    TDocXml doc = LerXmlSeguro(texto);
    AssinaturaXml::Assinar(doc.get(), id, *m_certificado);
    return XmlDoDocumento(doc.get());
}

TRespostaNFSe TEmissorNacionalNFSe::Cancelar(const QString& aChave, const QString& aMotivo, bool aHomologacao, const QString& aCnpj) {
    TRespostaNFSe r;
    if (!ChaveValida(aChave)) {
        r.Erros << TErroNFSe{QStringLiteral("E0000"), QStringLiteral("Chave nacional inválida.")};
        return r;
    }
    const QByteArray pedido = MontarPedidoCancelamento(aChave, aMotivo, aHomologacao, aCnpj);
    TPedidoHttp p = Pedido(m_base + QStringLiteral("/nfse/%1/eventos").arg(aChave), *m_certificado, m_arquivoCAs);
    p.Metodo = "POST";
    p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    QJsonObject corpo;
    corpo.insert(QStringLiteral("pedidoRegistroEventoXmlGZipB64"), QString::fromLatin1(TClienteCTe::Gzip(pedido).toBase64()));
    p.Corpo = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    r.XmlEnviado = QString::fromUtf8(pedido);
    if (!h.Respondeu()) return SemResposta(h.ErroDeRede, h.Corpo);
    const QJsonObject o = QJsonDocument::fromJson(h.Corpo).object();
    r.Envelope = QString::fromUtf8(h.Corpo);
    r.Erros = ErrosDoJson(o);
    r.XmlNFSe = XmlDoGzipBase64(o.value(QStringLiteral("eventoXmlGZipB64")));
    r.Sucesso = h.Status >= 200 && h.Status < 300 && r.Erros.isEmpty() && !r.XmlNFSe.isEmpty();
    if (!r.Sucesso && r.Erros.isEmpty()) r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("HTTP %1").arg(h.Status)};
    r.XmlEnviado = QString::fromUtf8(pedido);
    return r;
}
