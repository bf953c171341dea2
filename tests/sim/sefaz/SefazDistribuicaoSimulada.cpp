// The national DF-e distribution of the simulated authority, and the checks
// of the recipient's manifest events.
#include "SefazSimulada.h"

#include "ConferenciaSefazSimulada.h"

#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <QDateTime>
#include <libxml/tree.h>
#include <zlib.h>

namespace {
const QString kWsdlDist = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe");
QByteArray Esc(const QString& t) { return t.toHtmlEscaped().toUtf8(); }
QByteArray Agora() { return QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toLatin1(); }
// NSUs travel with 15 digits: 42 becomes 000000000000042.
QByteArray Nsu(qint64 n) { return QByteArray::number(n).rightJustified(15, '0'); }

QByteArray Falha(const QString& motivo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
           "<soap:Text xml:lang=\"en\">" + Esc(motivo) + "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
}

// The reason is escaped here, so callers pass it plain, whereas lote must already be finished
// docZip elements. An empty lote leaves out the loteDistDFeInt element altogether.
QByteArray Resposta(int tpAmb, int cStat, const QString& motivo, qint64 ult, qint64 max, const QByteArray& lote) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><nfeDistDFeInteresseResponse xmlns=\"" + kWsdlDist.toLatin1() + "\"><nfeDistDFeInteresseResult>"
           "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>" + QByteArray::number(tpAmb) +
           "</tpAmb><verAplic>SIM-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + Esc(motivo) +
           "</xMotivo><dhResp>" + Agora() + "</dhResp><ultNSU>" + Nsu(ult) + "</ultNSU><maxNSU>" + Nsu(max) + "</maxNSU>" +
           (lote.isEmpty() ? QByteArray() : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") +
           "</retDistDFeInt></nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse></soap:Body></soap:Envelope>";
}

xmlNode* Primeiro(xmlNode* pai) {
    xmlNode* n = pai ? pai->children : nullptr;
    while (n && n->type != XML_ELEMENT_NODE) n = n->next;
    return n;
}
}  // namespace

// Returns the base64 of the gzip'ed XML, the form a docZip element carries.
QByteArray TSefazSimulada::Compactar(const QByteArray& xml) {
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own zlib
    // format.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sized from deflateBound so that the single Z_FINISH call has room for the whole output; the
    // buffer is cut to total_out afterwards.
    QByteArray saida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(xml.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.constData()));
    z.avail_in = static_cast<uInt>(xml.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return saida.toBase64();
}

// Builds the summary of a note from its own fields and its authorisation protocol: issuer, dates
// and total come from infNFe, while digest, receipt time and protocol number come from infProt.
// The caller gives the situation code, which is not in the note.
QByteArray TSefazSimulada::ResumoDe(const QByteArray& procNFe, int cSitNFe) {
    TDocXml doc = LerXmlSeguro(procNFe);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* inf = BuscarXml(raiz, "infNFe");
    xmlNode* emitente = FilhoXml(inf, "emit");
    xmlNode* prot = BuscarXml(raiz, "infProt");
    const QString chave = AtributoXml(inf, "Id").mid(3);
    const QString cnpj = TextoXml(FilhoXml(emitente, "CNPJ")).trimmed();
    // An issuer without a CNPJ is identified by the CPF, in the element of that name.
    const QByteArray doc1 = cnpj.isEmpty() ? "<CPF>" + TextoXml(FilhoXml(emitente, "CPF")).trimmed().toLatin1() + "</CPF>"
                                           : "<CNPJ>" + cnpj.toLatin1() + "</CNPJ>";
    return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + chave.toLatin1() + "</chNFe>" + doc1 +
           "<xNome>" + Esc(TextoXml(FilhoXml(emitente, "xNome")).trimmed()) + "</xNome><IE>" +
           TextoXml(FilhoXml(emitente, "IE")).trimmed().toLatin1() + "</IE><dhEmi>" +
           TextoDe(FilhoXml(inf, "ide"), "dhEmi").trimmed().toLatin1() + "</dhEmi><tpNF>" +
           TextoDe(FilhoXml(inf, "ide"), "tpNF").trimmed().toLatin1() + "</tpNF><vNF>" +
           TextoDe(BuscarXml(inf, "ICMSTot"), "vNF").trimmed().toLatin1() + "</vNF><digVal>" +
           TextoDe(prot, "digVal").trimmed().toLatin1() + "</digVal><dhRecbto>" + TextoDe(prot, "dhRecbto").trimmed().toLatin1() +
           "</dhRecbto><nProt>" + TextoDe(prot, "nProt").trimmed().toLatin1() + "</nProt><cSitNFe>" +
           QByteArray::number(cSitNFe) + "</cSitNFe></resNFe>";
}

// Appends the document n times to the recipient's sequence and returns its highest NSU. Numbers
// start at 1 for each CNPJ and have no gaps, so NSU k sits at index k-1; the NSU query indexes the
// vector on that basis, so entries must not be removed or reordered.
qint64 TSefazSimulada::Distribuir(const QString& cnpj, const QString& schema, const QByteArray& xml, int n) {
    std::lock_guard l(m_trava);
    std::vector<TDocDistribuido>& seq = m_distribuidos[cnpj];
    QString chave;
    // Just summaries get a key; documents of other schemas are stored without one and are reached
    // by NSU, not by a query for the key.
    if (schema.startsWith(QLatin1String("resNFe"))) {
        TDocXml d = LerXmlSeguro(xml);
        chave = TextoDe(RaizXml(d.get()), "chNFe").trimmed();
    }
    for (int i = 0; i < n; ++i) seq.push_back({static_cast<qint64>(seq.size()) + 1, schema, chave, xml});
    return static_cast<qint64>(seq.size());
}

// Queues the summary for the recipient and keeps the full note aside in m_procs, from where a
// query by key hands it over once the recipient has manifested.
qint64 TSefazSimulada::EmitirParaDestinatario(const QString& cnpj, const QByteArray& procNFe, int cSitNFe) {
    const QByteArray resumo = ResumoDe(procNFe, cSitNFe);
    TDocXml d = LerXmlSeguro(resumo);
    const QString chave = TextoDe(RaizXml(d.get()), "chNFe").trimmed();
    {
        // The lock ends with this block because Distribuir takes m_trava itself.
        std::lock_guard l(m_trava);
        m_procs.insert(chave, procNFe);
        m_destinos.insert(chave, cnpj);
    }
    return Distribuir(cnpj, QStringLiteral("resNFe_v1.01.xsd"), resumo);
}

void TSefazSimulada::DefinirDocumentosPorResposta(int porResposta) {
    std::lock_guard l(m_trava);
    m_porResposta = porResposta;
}

// Steps are used in the order given, one per distribution request that passes the schema.
void TSefazSimulada::RoteirizarDistribuicao(const TPasso& passo) {
    std::lock_guard l(m_trava);
    m_roteiroDistribuicao.push_back(passo);
}

QList<QByteArray> TSefazSimulada::PedidosDeDistribuicao() const {
    std::lock_guard l(m_trava);
    return m_pedidosDistribuicao;
}

QHash<QString, QStringList> TSefazSimulada::Manifestacoes() const {
    std::lock_guard l(m_trava);
    return m_manifestacoes;
}

QList<QByteArray> TSefazSimulada::EventosDoDestinatario() const {
    std::lock_guard l(m_trava);
    return m_eventosDestinatario;
}

// Returns an empty string when the event is acceptable, otherwise the code, a space and the
// reason. It just checks: the manifestation is not recorded here.
QString TSefazSimulada::ConferirEventoDoDestinatario(void* r) {
    xmlNode* inf = BuscarXml(static_cast<xmlNode*>(r), "infEvento");
    if (TextoXml(FilhoXml(inf, "cOrgao")).trimmed() != QLatin1String("91"))
        return QStringLiteral("489 Rejeicao: Evento do destinatario deve ser enviado ao Ambiente Nacional (cOrgao 91)");
    const QString chave = TextoXml(FilhoXml(inf, "chNFe")).trimmed();
    const QString autor = TextoXml(FilhoXml(inf, "CNPJ")).trimmed();
    const QString tipo = TextoXml(FilhoXml(inf, "tpEvento")).trimmed();
    std::lock_guard l(m_trava);
    // The author must be the CNPJ the note was issued to. For an unknown key the lookup gives an
    // empty string, so an event with its author filled in gets 494 as well.
    if (m_destinos.value(chave) != autor) return QStringLiteral("494 Rejeicao: Chave de Acesso inexistente para o destinatario");
    // Repetition is judged by event type: after 210210 the same key still accepts 210200, but not
    // a second 210210.
    if (m_manifestacoes.value(chave).contains(tipo)) return QStringLiteral("573 Rejeicao: Duplicidade de evento");
    return {};
}

// Checks action, address and schema in that order, then lets a scripted step answer, and otherwise
// serves a query by key or by last NSU from the recipient's sequence.
QByteArray TSefazSimulada::ResponderDistribuicao(const QString& caminho, const QString& acao, void* c, int& espera, int& http) {
    xmlNode* raiz = Primeiro(FilhoXml(static_cast<xmlNode*>(c), "nfeDadosMsg"));
    const QString nome = NomeXml(raiz);
    {
        std::lock_guard l(m_trava);
        m_requisicoes << nome;
        m_chamadas.push_back({caminho, acao, nome});
    }
    if (acao != kWsdlDist + QStringLiteral("/nfeDistDFeInteresse") || nome != QLatin1String("distDFeInt")) {
        http = 500;
        Recusou(QStringLiteral("acao SOAP desconhecida: ") + acao);
        return Falha(QStringLiteral("Unable to handle request. The action '%1' was not recognized.").arg(acao));
    }
    if (!caminho.section('/', -1).toLower().contains(QLatin1String("nfedistribuicaodfe"))) {
        http = 404;
        Recusou(QStringLiteral("endereco de outro servico: ") + caminho);
        return "<html><body><h1>404 - Not Found</h1></body></html>";
    }
    // The request is copied into a document of its own so that it can be logged and validated
    // without the SOAP envelope.
    TDocXml sozinho(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(sozinho.get(), xmlDocCopyNode(raiz, sozinho.get(), 1));
    const int tpAmb = TextoDe(raiz, "tpAmb").trimmed().toInt();
    {
        // Logged before validation, so requests refused by the schema appear too; those with a
        // wrong action or address have already returned.
        std::lock_guard l(m_trava);
        m_pedidosDistribuicao << XmlDoDocumento(sozinho.get(), true);
    }
    const QStringList erros = ConferenciaSefazSimulada::ValidarNoEsquemaOficial(
        sozinho.get(), EsquemaFiscal::ArquivoNFe(m_pastaEsquemas, EsquemaFiscal::PacoteReforma, "distDFeInt_v1.01.xsd"));
    if (!erros.isEmpty()) {
        Recusou(QStringLiteral("215 ") + erros.first());
        return Resposta(tpAmb, 215, QStringLiteral("Rejeicao: Falha no schema XML ") + erros.first(), 0, 0, {});
    }
    TPasso p;
    bool roteirizado = false;
    {
        // The step is taken out under the lock and answered after it is released. It replaces both
        // kinds of query, reports ultNSU and maxNSU as 0 and leaves the record of quiet periods
        // untouched.
        std::lock_guard l(m_trava);
        if (!m_roteiroDistribuicao.empty()) {
            p = m_roteiroDistribuicao.front();
            m_roteiroDistribuicao.pop_front();
            roteirizado = true;
        }
    }
    if (roteirizado) {
        espera = p.segundosSemResposta;
        http = p.http;
        if (!p.bruto.isEmpty()) return p.bruto;
        return Resposta(tpAmb, p.cStat, p.xMotivo.isEmpty() ? QStringLiteral("Rejeicao %1").arg(p.cStat) : p.xMotivo, 0, 0, {});
    }
    const QString cnpj = TextoDe(raiz, "CNPJ").trimmed().isEmpty() ? TextoDe(raiz, "CPF").trimmed() : TextoDe(raiz, "CNPJ").trimmed();
    // Held until the return, because seq and the entries read from it are references into
    // m_distribuidos, which Distribuir may enlarge from another thread.
    std::lock_guard l(m_trava);
    const std::vector<TDocDistribuido>& seq = m_distribuidos[cnpj];
    const qint64 max = static_cast<qint64>(seq.size());
    auto doc = [](const TDocDistribuido& d, const QByteArray& xml, const QString& schema) {
        return "<docZip NSU=\"" + Nsu(d.nsu) + "\" schema=\"" + schema.toLatin1() + "\">" + Compactar(xml) + "</docZip>";
    };
    if (xmlNode* porChave = FilhoXml(raiz, "consChNFe")) {
        const QString chave = TextoDe(porChave, "chNFe").trimmed();
        for (const TDocDistribuido& d : seq) {
            if (d.chave != chave) continue;
            const QStringList feitas = m_manifestacoes.value(chave);
            // The full note is released once 210210 or 210200 is recorded for the key. Until then
            // the query gives the stored summary again, under the same NSU in both cases.
            const bool liberada = feitas.contains(QStringLiteral("210210")) || feitas.contains(QStringLiteral("210200"));
            const QByteArray lote = liberada && m_procs.contains(chave)
                                        ? doc(d, m_procs.value(chave), QStringLiteral("procNFe_v4.00.xsd"))
                                        : doc(d, d.xml, d.schema);
            return Resposta(tpAmb, 138, QStringLiteral("Documento localizado"), d.nsu, max, lote);
        }
        return Resposta(tpAmb, 137, QStringLiteral("Nenhum documento localizado"), 0, max, {});
    }
    const qint64 ult = TextoDe(raiz, "ultNSU").trimmed().toLongLong();
    // An NSU equal to max is valid and means the client is up to date; with max 5, asking from 6
    // gets 589.
    if (ult > max) return Resposta(tpAmb, 589, QStringLiteral("Rejeicao: Numero do NSU informado superior ao maior NSU da base de dados do Ambiente Nacional"), ult, max, {});
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    // For an hour (3600 * 1000 ms) after an answer with nothing new, NSU queries of this CNPJ get
    // 656. The test comes before the search for documents, so it applies even if one has arrived
    // meanwhile. Queries by key returned earlier and are not limited.
    if (m_semNovidadeDesde.contains(cnpj) && agora - m_semNovidadeDesde.value(cnpj) < 3600 * 1000)
        return Resposta(tpAmb, 656, QStringLiteral("Rejeicao: Consumo Indevido"), ult, max, {});
    if (ult >= max) {
        // Starts the hour, or starts it over when an earlier one has run out. The 656 answers do
        // not pass here, so they do not prolong it.
        m_semNovidadeDesde.insert(cnpj, agora);
        return Resposta(tpAmb, 137, QStringLiteral("Nenhum documento localizado"), max, max, {});
    }
    QByteArray lote;
    qint64 ultimo = ult;
    // The last NSU seen is also the index of the next document. With ult 2, a limit of 3 and max
    // 10, indexes 2 to 4 give NSUs 3 to 5, and ultNSU goes back as 5 for the client to continue
    // from.
    for (qint64 i = ult; i < max && i < ult + m_porResposta; ++i) {
        const TDocDistribuido& d = seq[static_cast<size_t>(i)];
        lote += doc(d, d.xml, d.schema);
        ultimo = d.nsu;
    }
    return Resposta(tpAmb, 138, QStringLiteral("Documento localizado"), ultimo, max, lote);
}
