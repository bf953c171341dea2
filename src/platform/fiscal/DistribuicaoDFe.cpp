/*
 * Asks the tax authority for the documents issued against a taxpayer and reads the answer. A
 * request is built by sequence number or by access key, and Consultar wraps it in a SOAP envelope,
 * posts it and hands the reply to Ler. Ler takes the status and the sequence numbers, then unpacks
 * each docZip with Descompactar and has Conferir check it and pull out the summary fields. A reply
 * without a usable result raises an error, while a document whose content fails the check stays in
 * the list with its error text.
 */
#include "platform/fiscal/DistribuicaoDFe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"
#include "platform/fiscal/StatusFiscal.h"

#include <QRegularExpression>
#include <libxml/tree.h>
#include <zlib.h>

namespace DistribuicaoDFe {
namespace {
const QByteArray kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// Punctuation is dropped and letters are kept in upper case, since a CNPJ may contain them. The
// length then picks the tag: 123.456.789-09 leaves 11 characters and goes out as CPF, any other
// length as CNPJ.
QByteArray Interessado(const QString& documento) {
    QString d = documento;
    d.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    d = d.toUpper();
    const QByteArray tag = d.size() == 11 ? "CPF" : "CNPJ";
    return "<" + tag + ">" + d.toLatin1() + "</" + tag + ">";
}

// Leaves distDFeInt open: the two request builders append their own query and close it. An
// environment other than 1 is sent as 2, so production is reached only when asked for explicitly.
QByteArray Cabecalho(int tpAmb, const QString& cUFAutor, const QString& documento) {
    return "<distDFeInt " + kNs + " versao=\"1.01\"><tpAmb>" + QByteArray::number(tpAmb == 1 ? 1 : 2) +
           "</tpAmb><cUFAutor>" + cUFAutor.trimmed().toLatin1() + "</cUFAutor>" + Interessado(documento);
}

// Never returns, which lets Ler go on after a check without a return of its own. The detail is cut
// to 300 characters because it can come from the remote answer.
[[noreturn]] void SemResultado(const QString& detalhe) {
    throw ErroComunicacaoSefaz(
        QStringLiteral("Erro ao obter resposta do webservice: a SEFAZ respondeu sem o resultado esperado (%1)")
            .arg(detalhe.left(300)),
        true);
}

// The summary's fields, and the document checked against its own schema.
void Conferir(TDocumentoDFe& d, const QString& pastaEsquemas) {
    // Fills d in place. Its valido becomes true only after the type and schema checks, and only a
    // summary (resNFe) has its fields copied.
    TDocXml doc = LerXmlSeguro(d.xml, LimiteDocumento);
    xmlNode* raiz = RaizXml(doc.get());
    const QString nome = NomeXml(raiz);
    const char* xsd = nome == QLatin1String("resNFe")    ? "resNFe_v1.01.xsd"
                      : nome == QLatin1String("nfeProc") ? "procNFe_v4.00.xsd"
                                                         : nullptr;
    // The announced schema and the real root element must agree in both directions: a document
    // announced as a summary with nfeProc inside fails, and so does a summary announced as
    // something else. An event is neither on both sides and passes on to the next test.
    if (d.EhResumoNFe() != (nome == QLatin1String("resNFe")) || d.EhProcNFe() != (nome == QLatin1String("nfeProc"))) {
        d.erro = QStringLiteral("o documento %1 nao e o que o schema %2 anuncia").arg(nome, d.schema);
        return;
    }
    if (!xsd) return;   // events and other documents are only counted
    // Without a schema folder this check is skipped and the document counts as valid on its type
    // alone.
    if (!pastaEsquemas.isEmpty()) {
        const QStringList erros =
            EsquemaFiscal::Validar(doc.get(), EsquemaFiscal::ArquivoNFe(pastaEsquemas, EsquemaFiscal::PacoteReforma, xsd));
        if (!erros.isEmpty()) {
            d.erro = erros.first();
            return;
        }
    }
    d.valido = true;
    if (nome != QLatin1String("resNFe")) return;
    // The fields are read without further tests. CNPJ takes the issuer's CPF when there is no
    // CNPJ. The situation is stored one lower than in the layout, so 1, 2, 3 become 0, 1, 2, and a
    // missing or unreadable one becomes -1.
    d.chDFe = TextoXml(FilhoXml(raiz, "chNFe")).trimmed();
    d.CNPJ = TextoXml(FilhoXml(raiz, "CNPJ")).trimmed();
    if (d.CNPJ.isEmpty()) d.CNPJ = TextoXml(FilhoXml(raiz, "CPF")).trimmed();
    d.xNome = TextoXml(FilhoXml(raiz, "xNome")).trimmed();
    d.IE = TextoXml(FilhoXml(raiz, "IE")).trimmed();
    d.vNF = TextoXml(FilhoXml(raiz, "vNF")).trimmed();
    d.dhEmi = LerDataHoraUTC(TextoXml(FilhoXml(raiz, "dhEmi")));
    // The layout's 1 authorised, 2 denied, 3 cancelled.
    d.cSitDFe = TextoXml(FilhoXml(raiz, "cSitNFe")).trimmed().toInt() - 1;
}
}  // namespace

QString Wsdl() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe"); }
QString Acao() { return Wsdl() + QStringLiteral("/nfeDistDFeInteresse"); }

QByteArray PedidoPorNSU(int tpAmb, const QString& cUFAutor, const QString& documento, qint64 ultNSU) {
    // The layout wants 15 digits, so 1234 goes out as 000000000001234. A negative number is sent
    // as zero.
    return Cabecalho(tpAmb, cUFAutor, documento) + "<distNSU><ultNSU>" +
           QByteArray::number(std::max<qint64>(0, ultNSU)).rightJustified(15, '0') + "</ultNSU></distNSU></distDFeInt>";
}

QByteArray PedidoPorChave(int tpAmb, const QString& cUFAutor, const QString& documento, const QString& chave) {
    return Cabecalho(tpAmb, cUFAutor, documento) + "<consChNFe><chNFe>" + chave.trimmed().toLatin1() +
           "</chNFe></consChNFe></distDFeInt>";
}

// Returns the unpacked bytes or raises ErroXml. The z_stream has no destructor, so each way out
// after inflateInit2 calls inflateEnd first; a new exit must do the same.
QByteArray Descompactar(const QByteArray& base64, qsizetype limite) {
    const auto b = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!b) throw ErroXml(QStringLiteral("Documento da SEFAZ fora do formato: o docZip não é base64."));
    const QByteArray& zip = *b;
    z_stream z{};
    // 16 + MAX_WBITS: a gzip stream, as the layout says.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw ErroXml(QStringLiteral("Não foi possível abrir o docZip."));
    // zlib takes a non-const pointer here but only reads the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData()));
    z.avail_in = static_cast<uInt>(zip.size());
    QByteArray saida;
    char bloco[16384];
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) {
            inflateEnd(&z);
            throw ErroXml(QStringLiteral("Documento da SEFAZ fora do formato: o docZip não é um gzip inteiro."));
        }
        saida.append(bloco, static_cast<qsizetype>(sizeof bloco - z.avail_out));
        // Checked after each block, so a small archive that expands enormously is stopped at most
        // 16 KB past the limit rather than filling the memory.
        if (saida.size() > limite) {
            inflateEnd(&z);
            throw ErroXml(QStringLiteral("Documento da SEFAZ grande demais: passa de %1 bytes descompactado.").arg(limite));
        }
        // All input is used, the block was not filled and the end mark has not come: the data was
        // cut. A full block is no such sign, because zlib may still hold output for the next
        // round.
        if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw ErroXml(QStringLiteral("Documento da SEFAZ fora do formato: o docZip veio cortado."));
        }
    }
    inflateEnd(&z);
    return saida;
}

TRetornoDistribuicao Ler(const QByteArray& resposta, const QString& pastaEsquemas) {
    TDocXml doc;
    try {
        doc = LerXmlSeguro(resposta);
    } catch (const ErroXml& e) {
        SemResultado(e.Mensagem());
    }
    xmlNode* raiz = RaizXml(doc.get());
    // A SOAP fault is looked for first so that its own text reaches the user, instead of the plain
    // notice that the result is missing.
    if (xmlNode* falha = BuscarXml(raiz, "Fault")) SemResultado(QStringLiteral("SOAP Fault: ") + TextoDe(falha, "Text").trimmed());
    xmlNode* ret = BuscarXml(raiz, "retDistDFeInt");
    if (!ret) SemResultado(QStringLiteral("sem retDistDFeInt"));
    TRetornoDistribuicao r;
    bool numero = false;
    r.cStat = TextoXml(FilhoXml(ret, "cStat")).trimmed().toInt(&numero);
    // The flag tells a missing or non-numeric status from a real number; toInt alone would give 0
    // for both.
    if (!numero) SemResultado(QStringLiteral("sem cStat em retDistDFeInt"));
    r.xMotivo = TextoXml(FilhoXml(ret, "xMotivo")).trimmed();
    r.ultNSU = TextoXml(FilhoXml(ret, "ultNSU")).trimmed();
    r.maxNSU = TextoXml(FilhoXml(ret, "maxNSU")).trimmed();
    r.xml = XmlDoNo(doc.get(), ret);
    // Starts at the first docZip and walks its siblings, which can include white space and other
    // nodes, hence the test on each. With no batch in the answer the list stays empty.
    for (xmlNode* n = FilhoXml(FilhoXml(ret, "loteDistDFeInt"), "docZip"); n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || NomeXml(n) != QLatin1String("docZip")) continue;
        TDocumentoDFe d;
        d.NSU = AtributoXml(n, "NSU").trimmed();
        d.schema = AtributoXml(n, "schema").trimmed();
        // Outside the try on purpose of scope: a docZip that cannot be unpacked raises out of Ler
        // and ends the whole reading, while an error in the unpacked XML is caught below and marks
        // only that document.
        d.xml = Descompactar(TextoXml(n).toLatin1());
        try {
            Conferir(d, pastaEsquemas);
        } catch (const ErroXml& e) {
            // Conferir may already have set valido before a later read raised, so it is taken back
            // here.
            d.valido = false;
            d.erro = e.Mensagem();
        }
        r.documentos.push_back(std::move(d));
    }
    return r;
}

TRetornoDistribuicao Consultar(const QByteArray& pedido, const TConfigClienteSefaz& config, const TCertificadoA1& certificado,
                               const QString& pastaEsquemas) {
    const StatusFiscal::TEtapa etapa(QStringLiteral("Consultando a distribuição de documentos..."));
    const QString url = EnderecosSefaz::EnderecoDistribuicao(config.tpAmb);
    if (url.isEmpty()) throw Excecao(QStringLiteral("Não há endereço da SEFAZ para a distribuição de documentos."));
    // The request is inserted as it is, as XML and not as escaped text. It must be a bare
    // distDFeInt element without an XML declaration, since the envelope opens with its own.
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Body><nfeDistDFeInteresse xmlns=\"" + Wsdl().toUtf8() + "\"><nfeDadosMsg>" + pedido +
        "</nfeDadosMsg></nfeDistDFeInteresse></soap12:Body></soap12:Envelope>";
    return Ler(PostarSoapSefaz(url, Acao(), envelope, certificado, config), pastaEsquemas);
}
}  // namespace DistribuicaoDFe
