/*
 * Sends CT-e requests to the tax authority over SOAP and turns the answers into TRespostaCTe. The
 * request methods all end in Chamar, which resolves the URL, wraps the data with Envelope, posts
 * it with the certificate and hands the reply to RespostaCTe::Ler. Authorisations are compressed
 * and base64-encoded first; queries, events and number voiding travel as plain XML. The simulator
 * bases are process-wide state behind one mutex and are read at each address lookup, so a change
 * takes effect from the next call.
 */
#include "platform/fiscal/ClienteCTe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/StatusFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QHash>
#include <QUrl>
#include <libxml/tree.h>
#include <mutex>
#include <zlib.h>

namespace {
// Indexed by the numeric value of TServicoCTe, so the order must follow the enum, as must the
// etapas table in Chamar.
const char* kServicos[] = {"CTeRecepcaoSincV4", "CTeConsultaV4", "CTeStatusServicoV4", "CTeRecepcaoEventoV4",
                           "CTeInutilizacaoV4", "CTeRecepcaoOSV4"};

// One lock covers the three base stores below. It is not recursive, so code that holds it must not
// call another function that takes it.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}
QString& BaseDeTeste() {
    static QString b;
    return b;
}
QHash<QString, QString>& BasesDosAutorizadores() {
    static QHash<QString, QString> b;
    return b;
}

// Consulted by NaBase only when tpAmb is not 1, so these entries cannot redirect production
// traffic.
QHash<QString, QString>& BasesLocaisDosAutorizadores() {
    static QHash<QString, QString> b;
    return b;
}

QString Servico(TServicoCTe s) { return QString::fromLatin1(kServicos[static_cast<int>(s)]); }

// The table of the authorisers that hold their own CT-e services.
QString EnderecoDoAutorizador(const QString& aut, int tpAmb, TServicoCTe s) {
    // An authoriser with no row here gets an empty URL, which NaBase returns unchanged and Chamar
    // turns into an Excecao before anything is sent.
    const QString svc = Servico(s);
    if (aut == QLatin1String("SVRS"))
        return (tpAmb == 1 ? QStringLiteral("https://cte.svrs.rs.gov.br/ws/") : QStringLiteral("https://cte-homologacao.svrs.rs.gov.br/ws/")) +
               svc + '/' + svc + QStringLiteral(".asmx");
    if (aut == QLatin1String("SP"))
        return (tpAmb == 1 ? QStringLiteral("https://nfe.fazenda.sp.gov.br/CTeWS/WS/")
                           : QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/")) + svc + QStringLiteral(".asmx");
    return {};
}

// A test's simulator, or for homologation the authority (and its SVC) the
// program's own journey simulates on this computer, stands in for the
// authority's host.
QString NaBase(const QString& autorizador, int tpAmb, const QString& url) {
    std::lock_guard l(Trava());
    // The authoriser's own entry wins over the general test base. value() falls back only when the
    // key is absent, which is why DefinirBaseDeTesteDoAutorizador removes an entry instead of
    // storing an empty one.
    QString base = BasesDosAutorizadores().value(autorizador, BaseDeTeste());
    if (base.isEmpty() && tpAmb != 1) base = BasesLocaisDosAutorizadores().value(autorizador, EnderecosSefaz::BaseHomologacaoLocal());
    if (base.isEmpty() || url.isEmpty()) return url;
    // Only the path of the real URL survives, so a simulator has to serve the same paths as the
    // authority. The path begins with a slash, so the base should not end with one.
    return base + QUrl(url).path();
}

// Reads the fields from inf but stores the whole of externo as XML, so whatever surrounds inf in
// that element is kept too. The CT-e key goes into chNFe, the key field of the protocol type.
void LerProtocolo(xmlNode* inf, xmlNode* externo, xmlDoc* doc, TProtocoloSefaz& p) {
    p.cStat = TextoXml(FilhoXml(inf, "cStat")).toInt();
    p.xMotivo = TextoXml(FilhoXml(inf, "xMotivo"));
    p.chNFe = TextoXml(FilhoXml(inf, "chCTe")).trimmed();
    p.nProt = TextoXml(FilhoXml(inf, "nProt")).trimmed();
    p.digVal = TextoXml(FilhoXml(inf, "digVal")).trimmed();
    p.tpAmb = TextoXml(FilhoXml(inf, "tpAmb")).trimmed();
    p.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRecbto")));
    // Event results carry their time in dhRegEvento, so it is tried when dhRecbto yields no date.
    if (p.dhRecbto.isNull()) p.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRegEvento")));
    p.xml = XmlDoNo(doc, externo);
}

// Unusable answers end here as ErroComunicacaoSefaz, which keeps them apart from a rejection,
// where the authority did return a cStat.
[[noreturn]] void SemResultado(const QString& detalhe) {
    throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: a SEFAZ respondeu sem o resultado esperado (%1)")
                                   .arg(detalhe.left(300)), true);
}

// Walks the tree depth first and adds events in document order, which Ler relies on when it takes
// the first one. It does not look for further events inside a retEventoCTe; a null node adds
// nothing.
void LerEventos(xmlNode* no, xmlDoc* doc, std::vector<TRespostaSefaz::TEvento>& eventos) {
    for (xmlNode* f = no ? no->children : nullptr; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE) continue;
        if (NomeXml(f) == QLatin1String("retEventoCTe")) {
            xmlNode* inf = FilhoXml(f, "infEvento");
            TRespostaSefaz::TEvento e;
            LerProtocolo(inf, f, doc, e.protocolo);
            e.tpEvento = TextoXml(FilhoXml(inf, "tpEvento")).trimmed();
            e.nSeqEvento = TextoXml(FilhoXml(inf, "nSeqEvento")).toInt();
            eventos.push_back(e);
        } else {
            LerEventos(f, doc, eventos);
        }
    }
}
}  // namespace

namespace EnderecosCTe {
QString Autorizador(const QString& uf) {
    static const QStringList proprios = {"SP", "MG", "MS", "MT", "PR"};
    return proprios.contains(uf.toUpper()) ? uf.toUpper() : QStringLiteral("SVRS");
}

// A contingency service given in svc overrides the state: uf "MG" with svc "SVCRS" uses the SVRS
// addresses. The base is still looked up under "SVCRS", so a simulator can replace the contingency
// service without touching the normal SVRS one.
QString Endereco(const QString& uf, int tpAmb, TServicoCTe servico, const QString& svc) {
    const QString aut = svc == QLatin1String("SVCRS") ? QStringLiteral("SVRS")
                        : svc == QLatin1String("SVCSP") ? QStringLiteral("SP")
                                                        : Autorizador(uf);
    return NaBase(svc.isEmpty() ? aut : svc, tpAmb, EnderecoDoAutorizador(aut, tpAmb, servico));
}

void DefinirBaseDeTeste(const QString& base) {
    std::lock_guard l(Trava());
    BaseDeTeste() = base;
    // Clearing the general base also drops the per-authoriser ones, so a single call with an empty
    // text undoes the whole test setup. Setting a non-empty base leaves them in place.
    if (base.isEmpty()) BasesDosAutorizadores().clear();
}

void DefinirBaseDeTesteDoAutorizador(const QString& autorizador, const QString& base) {
    std::lock_guard l(Trava());
    if (base.isEmpty()) BasesDosAutorizadores().remove(autorizador);
    else BasesDosAutorizadores().insert(autorizador, base);
}

// Accepts just the two contingency names, and only with a base that BaseLocalAceita approves. A
// refused call also removes the entry stored earlier for that name, so false means no local base
// of its own remains.
bool DefinirHomologacaoLocalDoAutorizador(const QString& autorizador, const QString& base) {
    const bool svc = autorizador == QLatin1String("SVCRS") || autorizador == QLatin1String("SVCSP");
    const bool aceita = svc && EnderecosSefaz::BaseLocalAceita(base);
    std::lock_guard l(Trava());
    if (aceita) BasesLocaisDosAutorizadores().insert(autorizador, base);
    else BasesLocaisDosAutorizadores().remove(autorizador);
    return aceita;
}

QString Wsdl(TServicoCTe s) { return QStringLiteral("http://www.portalfiscal.inf.br/cte/wsdl/") + Servico(s); }

// Chamar appends this name to the Wsdl address to form the SOAP action.
QString Operacao(TServicoCTe s) {
    switch (s) {
    case TServicoCTe::RecepcaoSinc: return QStringLiteral("cteRecepcao");
    case TServicoCTe::Consulta: return QStringLiteral("cteConsultaCT");
    case TServicoCTe::StatusServico: return QStringLiteral("cteStatusServicoCT");
    case TServicoCTe::RecepcaoEvento: return QStringLiteral("cteRecepcaoEvento");
    case TServicoCTe::Inutilizacao: return QStringLiteral("cteInutilizacaoCT");
    case TServicoCTe::RecepcaoOS: return QStringLiteral("cteOSRecepcao");
    }
    return {};
}
}  // namespace EnderecosCTe

namespace RespostaCTe {
// Returns only when a known result element with a numeric cStat was found; otherwise it throws
// through SemResultado. A rejection by the authority is a normal return, to be judged by cStat.
TRespostaCTe Ler(const QByteArray& resposta) {
    TDocXml doc;
    try {
        doc = LerXmlSeguro(resposta);
    } catch (const ErroXml& e) {
        SemResultado(e.Mensagem());
    }
    xmlNode* raiz = RaizXml(doc.get());
    // A fault is checked first so that its own text reaches the error message instead of a generic
    // missing result.
    if (xmlNode* falha = BuscarXml(raiz, "Fault")) SemResultado(QStringLiteral("SOAP Fault: ") + TextoDe(falha, "Text").trimmed());
    static const char* resultados[] = {"retCTe", "retCTeOS", "retConsSitCTe", "retConsStatServCTe", "retEventoCTe", "retInutCTe"};
    xmlNode* ret = nullptr;
    // The order matters: a query answer can contain retEventoCTe elements, so retConsSitCTe has to
    // be found before them for the query's own status to be read.
    for (const char* r : resultados)
        if ((ret = BuscarXml(raiz, r))) break;
    if (!ret) SemResultado(QStringLiteral("sem resultado"));
    TRespostaCTe r;
    r.raiz = NomeXml(ret);
    // The status sits directly in the result for most services, but inside infEvento for an event
    // and infInut for number voiding.
    xmlNode* status = FilhoXml(ret, "cStat") ? ret : FilhoXml(ret, "infEvento") ? FilhoXml(ret, "infEvento") : FilhoXml(ret, "infInut");
    if (!status || !FilhoXml(status, "cStat")) SemResultado(QStringLiteral("sem cStat em ") + r.raiz);
    bool numero = false;
    r.cStat = TextoXml(FilhoXml(status, "cStat")).trimmed().toInt(&numero);
    // Without this check unreadable text would pass as status 0.
    if (!numero) SemResultado(QStringLiteral("cStat ilegivel em ") + r.raiz);
    r.xMotivo = TextoXml(FilhoXml(status, "xMotivo"));
    r.tpAmb = TextoXml(FilhoXml(status, "tpAmb")).trimmed();
    r.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(status, "dhRecbto")));
    r.xml = XmlDoNo(doc.get(), ret);
    // Here the result is itself the event. LerEventos examines only the descendants of the node it
    // gets, so it would miss this one.
    if (r.raiz == QLatin1String("retEventoCTe")) {
        TRespostaSefaz::TEvento e;
        LerProtocolo(status, ret, doc.get(), e.protocolo);
        e.tpEvento = TextoXml(FilhoXml(status, "tpEvento")).trimmed();
        e.nSeqEvento = TextoXml(FilhoXml(status, "nSeqEvento")).toInt();
        r.eventos.push_back(e);
    } else {
        LerEventos(ret, doc.get(), r.eventos);
    }
    // The authorisation protocol takes precedence and the first event serves only in its absence.
    // A query that returns protCTe and a cancellation thus has the authorisation in protocolo and
    // the cancellation in eventos.
    if (xmlNode* prot = BuscarXml(ret, "protCTe")) {
        r.temProtocolo = true;
        LerProtocolo(FilhoXml(prot, "infProt"), prot, doc.get(), r.protocolo);
    } else if (!r.eventos.empty()) {
        r.temProtocolo = true;
        r.protocolo = r.eventos.front().protocolo;
    }
    return r;
}
}  // namespace RespostaCTe

// Chamar dereferences the certificate without a check, so it must not be null when a request is
// made.
TClienteCTe::TClienteCTe(TConfigClienteCTe config, std::shared_ptr<TCertificadoA1> certificado)
    : m_config(std::move(config)), m_certificado(std::move(certificado)) {}

QByteArray TClienteCTe::Gzip(const QByteArray& dados) {
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own format.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Excecao(QStringLiteral("Não foi possível compactar o CT-e."));
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can complete and
    // no output loop is needed.
    QByteArray saida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dados.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // The state is released before the result is tested, so the throwing path does not leak it.
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw Excecao(QStringLiteral("Não foi possível compactar o CT-e."));
    saida.resize(static_cast<qsizetype>(z.total_out));
    return saida;
}

// Returns an empty array for corrupt, truncated or oversized input alike; adding 32 to the window
// bits lets zlib detect a gzip or zlib header by itself.
QByteArray TClienteCTe::Gunzip(const QByteArray& dados) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
    QByteArray saida;
    char bloco[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        // Input that ends early makes no further progress and gives Z_BUF_ERROR, which leaves the
        // loop and discards the partial output.
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) break;
        saida.append(bloco, static_cast<qsizetype>(sizeof bloco - z.avail_out));
        // Checked after each block, so a small input that expands enormously overshoots the limit
        // by at most 16384 bytes. Setting r matters when this was the last block, as Z_STREAM_END
        // would otherwise return the data.
        if (saida.size() > LimiteXmlExterno) { r = Z_DATA_ERROR; break; }
    }
    inflateEnd(&z);
    return r == Z_STREAM_END ? saida : QByteArray();
}

QByteArray TClienteCTe::Envelope(TServicoCTe servico, const QByteArray& dados) {
    QByteArray x = dados.trimmed();
    // An XML declaration is allowed only at the start of a document, so it must go before the data
    // is nested in the body. Base64 data passes through unchanged.
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
           "<cteDadosMsg xmlns=\"" + EnderecosCTe::Wsdl(servico).toUtf8() + "\">" + x +
           "</cteDadosMsg></soap12:Body></soap12:Envelope>";
}

TRespostaCTe TClienteCTe::Chamar(TServicoCTe servico, const QByteArray& dados) {
    // The cancellation text can be recognised by a plain search because events arrive here
    // uncompressed.
    const char* etapas[] = {"Enviando dados do CTe...", "Consultando CTe...", "Verificando Status do servico...",
                                   dados.contains("<tpEvento>110111</tpEvento>") ? "Enviando cancelamento de CTe..."
                                                                                 : "Enviando Evento...",
                                   "Enviando pedido de Inutilização...", "Enviando dados do CTe OS..."};
    // A named local, so the stage lasts until the answer has been read or an exception leaves the
    // method.
    const StatusFiscal::TEtapa etapa(QString::fromUtf8(etapas[static_cast<int>(servico)]));
    const QString url = EnderecosCTe::Endereco(m_config.uf, m_config.tpAmb, servico, m_config.svc);
    if (url.isEmpty())
        throw Excecao(QStringLiteral("Não há endereço da SEFAZ para o CT-e da UF %1 neste serviço.").arg(m_config.uf));
    TConfigClienteSefaz c;
    c.uf = m_config.uf;
    c.tpAmb = m_config.tpAmb;
    c.limiteSegundos = m_config.limiteSegundos;
    c.arquivoCAs = m_config.arquivoCAs;
    const QString acao = EnderecosCTe::Wsdl(servico) + '/' + EnderecosCTe::Operacao(servico);
    return RespostaCTe::Ler(PostarSoapSefaz(url, acao, Envelope(servico, dados), *m_certificado, c));
}

TRespostaCTe TClienteCTe::Autorizar(const QByteArray& xml) {
    QByteArray x = xml.trimmed();
    // The declaration has to be removed before compression, since Envelope sees only base64
    // afterwards and cannot strip it.
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return Chamar(TServicoCTe::RecepcaoSinc, Gzip(x).toBase64());
}

TRespostaCTe TClienteCTe::AutorizarOS(const QByteArray& xml) {
    QByteArray x = xml.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return Chamar(TServicoCTe::RecepcaoOS, Gzip(x).toBase64());
}

// The tpAmb written in the message is the one that selects the address, so the two cannot
// disagree.
TRespostaCTe TClienteCTe::ConsultarProtocolo(const QString& chave) {
    return Chamar(TServicoCTe::Consulta, "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>" +
                                             QByteArray::number(m_config.tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" +
                                             chave.toLatin1() + "</chCTe></consSitCTe>");
}

// cUF comes from the configured state even when svc routes the request to a contingency service.
TRespostaCTe TClienteCTe::StatusServico() {
    return Chamar(TServicoCTe::StatusServico, "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>" +
                                                  QByteArray::number(m_config.tpAmb) + "</tpAmb><cUF>" +
                                                  EnderecosSefaz::CodigoUF(m_config.uf).toLatin1() +
                                                  "</cUF><xServ>STATUS</xServ></consStatServCTe>");
}

// Events and number voiding skip Gzip; Envelope removes their XML declaration if there is one.
TRespostaCTe TClienteCTe::EnviarEvento(const QByteArray& xml) { return Chamar(TServicoCTe::RecepcaoEvento, xml); }
TRespostaCTe TClienteCTe::Inutilizar(const QByteArray& xml) { return Chamar(TServicoCTe::Inutilizacao, xml); }
