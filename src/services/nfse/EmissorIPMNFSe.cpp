// The IPM municipal layout: the note written as the city's XML, posted as a
// form's file with the web-service login, and the city's answer read back
// (its messages, and the note once issued).
#include "services/nfse/EmissorNFSe.h"

#include "core/data/Formatacao.h"
#include "platform/fiscal/Xml.h"
#include "platform/net/PedidoHttp.h"

#include <QRandomGenerator>
#include <QUrl>
#include <functional>
#include <QXmlStreamWriter>

namespace {
const QString kCodigoSemResposta = QStringLiteral("X999");
const QString kSucesso = QStringLiteral("00001");

// Amounts as the city writes them: two decimals after a comma, no thousands.
QString Valor2(double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString Digitos(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString Tag(const QString& xml, const QString& tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(abre);
    if (i < 0) return {};
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), i);
    return f < 0 ? QString() : xml.mid(i + abre.size(), f - i - abre.size()).trimmed();
}

void Elemento(QXmlStreamWriter& w, const char* nome, const QString& valor) { w.writeTextElement(QLatin1String(nome), valor); }

TRespostaNFSe SemResposta(const QString& descricao, const QByteArray& corpo) {
    TRespostaNFSe r;
    r.Envelope = QString::fromUtf8(corpo);
    r.Erros << TErroNFSe{kCodigoSemResposta, descricao};
    return r;
}

TRespostaNFSe NaoSuportado() {
    TRespostaNFSe r;
    r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("Este provedor não tem esta operação.")};
    return r;
}

// The answer's text: the city declares ISO-8859-1 or UTF-8.
QString TextoDaResposta(const QByteArray& corpo) {
    const QByteArray inicio = corpo.left(120).toUpper();
    return inicio.contains("ISO-8859-1") ? QString::fromLatin1(corpo) : QString::fromUtf8(corpo);
}

QByteArray Pesquisa(const std::function<void(QXmlStreamWriter&)>& campos) {
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("nfse"));
    w.writeStartElement(QStringLiteral("pesquisa"));
    campos(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return texto;
}
}  // namespace

TRespostaNFSe IEmissorNFSe::ConsultarNumero(const QString&, const QString&, const QString&) { return NaoSuportado(); }
TRespostaNFSe IEmissorNFSe::ConsultarCodigo(const QString&) { return NaoSuportado(); }
TRespostaNFSe IEmissorNFSe::CancelarMunicipal(const TCancelamentoNFSe&) { return NaoSuportado(); }

TEmissorIPMNFSe::TEmissorIPMNFSe(QString aBase, QString aUsuario, QString aSenha, QString aArquivoCAs)
    : m_base(std::move(aBase)), m_usuario(std::move(aUsuario)), m_senha(std::move(aSenha)), m_arquivoCAs(std::move(aArquivoCAs)) {}

QString TEmissorIPMNFSe::IdentificadorDPS(const TNotaNFSe& aNota) const {
    return QStringLiteral("RPS%1-%2").arg(aNota.serie.trimmed()).arg(aNota.rps);
}

QByteArray TEmissorIPMNFSe::MontarXml(const TNotaNFSe& n) {
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("nfse"));
    if (n.homologacao) Elemento(w, "nfse_teste", QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("rps"));
    Elemento(w, "nro_recibo_provisorio", QString::number(n.rps));
    Elemento(w, "serie_recibo_provisorio", n.serie.trimmed());
    Elemento(w, "data_emissao_recibo_provisorio", n.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    Elemento(w, "hora_emissao_recibo_provisorio", n.emissao.toString(QStringLiteral("HH:mm:ss")));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("nf"));
    Elemento(w, "valor_total", Valor2(n.valorServicos));
    Elemento(w, "valor_desconto", Valor2(0));
    Elemento(w, "valor_ir", Valor2(0));
    Elemento(w, "valor_inss", Valor2(0));
    Elemento(w, "valor_contribuicao_social", Valor2(0));
    Elemento(w, "valor_rps", Valor2(0));
    Elemento(w, "valor_pis", Valor2(0));
    Elemento(w, "valor_cofins", Valor2(0));
    if (n.opSimpNac == 3 && n.pTotTribSN > 0) {
        Elemento(w, "pTotTribSN", Valor2(n.pTotTribSN));
    } else if (n.comTributos) {
        Elemento(w, "pTotTribFed", Valor2(n.pTotTribFed));
        Elemento(w, "pTotTribEst", Valor2(n.pTotTribEst));
        Elemento(w, "pTotTribMun", Valor2(n.pTotTribMun));
    }
    Elemento(w, "observacao", QString());
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("prestador"));
    Elemento(w, "cpfcnpj", SoAlfanumericoMaiusculo(n.cnpjPrestador));
    Elemento(w, "cidade", QString::number(n.municipioPrestador));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("tomador"));
    const QString doc = SoAlfanumericoMaiusculo(n.docTomador);
    Elemento(w, "tipo", doc.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"));
    Elemento(w, "cpfcnpj", doc);
    Elemento(w, "nome_razao_social", n.nomeTomador.trimmed());
    Elemento(w, "logradouro", n.logradouroTomador.trimmed());
    Elemento(w, "numero_residencia", n.numeroTomador.trimmed());
    Elemento(w, "bairro", n.bairroTomador.trimmed());
    Elemento(w, "cidade", QString::number(n.municipioTomador));
    Elemento(w, "cep", Digitos(n.cepTomador));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("itens"));
    w.writeStartElement(QStringLiteral("lista"));
    Elemento(w, "tributa_municipio_prestador", QStringLiteral("S"));
    Elemento(w, "codigo_local_prestacao_servico", QString::number(n.municipioPrestacao));
    Elemento(w, "unidade_codigo", QStringLiteral("1"));
    Elemento(w, "unidade_quantidade", QStringLiteral("1"));
    Elemento(w, "unidade_valor_unitario", Valor2(n.valorServicos));
    Elemento(w, "codigo_item_lista_servico", Digitos(n.cTribNac));
    if (!n.nbs.isEmpty()) Elemento(w, "codigo_nbs", Digitos(n.nbs));
    Elemento(w, "descritivo", n.discriminacao.left(2000));
    Elemento(w, "aliquota_item_lista_servico", Valor2(n.aliquota));
    Elemento(w, "situacao_tributaria", n.issRetido ? QStringLiteral("1") : QStringLiteral("0"));
    Elemento(w, "valor_tributavel", Valor2(n.valorServicos));
    Elemento(w, "valor_deducao", Valor2(0));
    Elemento(w, "valor_issrf", Valor2(n.issRetido ? n.valorIss : 0));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return texto;
}

TRespostaNFSe TEmissorIPMNFSe::LerResposta(const QByteArray& aCorpo) {
    TRespostaNFSe r;
    const QString xml = TextoDaResposta(aCorpo);
    r.Envelope = xml;
    if (!xml.contains(QLatin1String("<retorno"))) return SemResposta(xml.left(4000), aCorpo);
    bool viuSucesso = false;
    for (qsizetype i = xml.indexOf(QLatin1String("<codigo>")); i >= 0; i = xml.indexOf(QLatin1String("<codigo>"), i + 1)) {
        const qsizetype f = xml.indexOf(QLatin1String("</codigo>"), i);
        if (f < 0) break;
        const QString linha = xml.mid(i + 8, f - i - 8).trimmed();
        const qsizetype traco = linha.indexOf(QLatin1String(" - "));
        const QString codigo = (traco < 0 ? linha : linha.left(traco)).trimmed();
        if (codigo == kSucesso)
            viuSucesso = true;
        else
            r.Erros << TErroNFSe{codigo, traco < 0 ? QString() : linha.mid(traco + 3).trimmed()};
    }
    r.Sucesso = viuSucesso && r.Erros.isEmpty();
    if (!r.Sucesso) return r;
    r.NumeroNota = Tag(xml, QStringLiteral("numero_nfse"));
    r.CodigoVerificacao = Tag(xml, QStringLiteral("cod_verificador_autenticidade"));
    r.Link = Tag(xml, QStringLiteral("link_nfse")).replace(QLatin1String("&amp;"), QLatin1String("&"));
    r.ChaveNotaNacional = Tag(xml, QStringLiteral("chave_acesso_nfse_nacional"));
    if (r.NumeroNota.isEmpty())
        r.Protocolo = r.CodigoVerificacao;   // received for later processing: the code is what the city finds it by
    else
        r.XmlNFSe = xml;
    return r;
}

TRespostaNFSe TEmissorIPMNFSe::Postar(const QByteArray& aXml) {
    const QByteArray fronteira = "----quintavera" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    TPedidoHttp p;
    p.Url = QUrl(m_base);
    p.Metodo = "POST";
    p.ArquivoCAs = m_arquivoCAs;
    p.SoTls12 = true;
    p.EsperaConexaoMs = 15000;
    p.EsperaLeituraMs = 30000;
    p.LimiteBytes = LimiteXmlExterno;
    p.Cabecalhos << qMakePair(QByteArray("Authorization"), "Basic " + (m_usuario + QLatin1Char(':') + m_senha).toUtf8().toBase64());
    p.Cabecalhos << qMakePair(QByteArray("Content-Type"), "multipart/form-data; boundary=" + fronteira);
    p.Corpo = "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"nfse.xml\"\r\nContent-Type: text/xml\r\n\r\n" +
              aXml + "\r\n--" + fronteira + "--\r\n";
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    if (!h.Respondeu()) return SemResposta(h.ErroDeRede.isEmpty() ? QStringLiteral("O serviço não respondeu.") : h.ErroDeRede, h.Corpo);
    TRespostaNFSe r = LerResposta(h.Corpo);
    if (h.Status >= 300 && r.Erros.isEmpty()) {
        r.Sucesso = false;
        r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("HTTP %1").arg(h.Status)};
    }
    return r;
}

TRespostaNFSe TEmissorIPMNFSe::Emitir(const TNotaNFSe& aNota, int) {
    const QByteArray xml = MontarXml(aNota);
    TRespostaNFSe r = Postar(xml);
    r.XmlEnviado = QString::fromUtf8(xml);
    return r;
}

TRespostaNFSe TEmissorIPMNFSe::ConsultarNumero(const QString& aNumero, const QString& aSerie, const QString& aIM) {
    return Postar(Pesquisa([&](QXmlStreamWriter& w) {
        Elemento(w, "numero", aNumero.trimmed());
        Elemento(w, "serie", aSerie.trimmed().isEmpty() ? QStringLiteral("1") : aSerie.trimmed());
        Elemento(w, "cadastro", aIM.trimmed());
    }));
}

TRespostaNFSe TEmissorIPMNFSe::ConsultarCodigo(const QString& aCodigo) {
    return Postar(Pesquisa([&](QXmlStreamWriter& w) { Elemento(w, "codigo_autenticidade", aCodigo.trimmed()); }));
}

TRespostaNFSe TEmissorIPMNFSe::CancelarMunicipal(const TCancelamentoNFSe& c) {
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("nfse"));
    w.writeStartElement(QStringLiteral("nf"));
    Elemento(w, "numero", c.numero.trimmed());
    Elemento(w, "serie_nfse", c.serieNota.trimmed().isEmpty() ? QStringLiteral("1") : c.serieNota.trimmed());
    Elemento(w, "situacao", QStringLiteral("C"));
    Elemento(w, "observacao", c.motivo.trimmed());
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("prestador"));
    Elemento(w, "cpfcnpj", SoAlfanumericoMaiusculo(c.cnpjPrestador));
    Elemento(w, "cidade", QString::number(c.municipio));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    TRespostaNFSe r = Postar(texto);
    r.XmlEnviado = QString::fromUtf8(texto);
    if (r.Sucesso) r.XmlNFSe = r.Envelope;
    return r;
}

// The national operations have no IPM counterpart.
TNotaDaDPS TEmissorIPMNFSe::ConsultarDPS(const QString&) {
    TNotaDaDPS r;
    r.mensagem = QStringLiteral("O IPM não consulta a NFS-e pelo RPS.");
    return r;
}

TConsultaNacional TEmissorIPMNFSe::ConsultarNota(const QString&) {
    TConsultaNacional r;
    r.mensagem = QStringLiteral("O IPM não consulta a NFS-e pela chave nacional.");
    return r;
}

TConsultaNacional TEmissorIPMNFSe::ConsultarEvento(const QString&, const QString&) { return ConsultarNota({}); }

TRespostaNFSe TEmissorIPMNFSe::Cancelar(const QString&, const QString&, bool, const QString&) {
    TRespostaNFSe r;
    r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("O IPM cancela pelo número da NFS-e, não pela chave.")};
    return r;
}
