/*
 * Carries NF-e and NFC-e requests to the tax authorities and judges what comes back. A client
 * method builds the message, Chamar finds the address in a table built into the program,
 * PostarSoapSefaz posts the envelope with the client certificate, and RespostaSefaz::Ler turns the
 * XML into plain fields. JulgamentoSefaz is a separate step for the caller: it compares those
 * fields with the note that was sent before it grants an outcome. The table is loaded once and
 * then only read, while the bases that redirect requests can change at run time and are guarded by
 * travaBase.
 */
#include "platform/fiscal/ClienteSefaz.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/StatusFiscal.h"
#include "platform/fiscal/XmlNFe.h"
#include "platform/net/BibliotecaCurl.h"
#include "platform/net/ErroCurl.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QHash>
#include <QUrl>
#include <QMutexLocker>
#include <QUrl>
#include <libxml/tree.h>
#include <array>
#include <map>

// The resource's initialiser lives in the global namespace.
static void IniciarTabelaDeEnderecos() { Q_INIT_RESOURCE(enderecos); }

namespace EnderecosSefaz {
namespace {
// Guards the four strings and maps below, which may be set by one thread while another is sending.
// QMutex is not recursive, so a function that holds it must not call BaseHomologacaoLocal or
// CAHomologacaoLocal.
QMutex travaBase;
QString baseDeTeste;
QHash<QString, QString> basesPorAutorizador;
QString baseHomologacaoLocal, caHomologacaoLocal;

constexpr int kServicos = 6;   // the columns of a SERVICO line, in TServicoSefaz order

// The two-part state code and the authorisers of one state: nfe for any model but 65, nfce for
// model 65, svc for contingency. The authoriser names are the keys used in TTabela::servicos.
struct TUf {
    QString codigo, nfe, nfce, svc;
};
// Each map comes from one kind of line in the table file. The int in the keys is 1 for production
// or 2 for homologation, and the lookups below turn every tpAmb other than 1 into 2.
struct TTabela {
    // [authority][model][tpAmb] -> the six addresses
    std::map<std::tuple<QString, QString, int>, std::array<QString, kServicos>> servicos;
    std::map<QString, TUf> ufs;
    std::map<std::pair<QString, int>, std::pair<QString, QString>> consultaNFCe;   // (uf, tpAmb) -> (qrCode, urlChave)
    std::map<std::pair<QString, int>, QString> cadastro;                          // (uf, tpAmb) -> CadConsultaCadastro4
    std::map<int, QString> distribuicao;                                          // tpAmb -> NFeDistribuicaoDFe
};

// The table is data: the official lists, kept in one file with their source
// and date, built into the program. A line that does not fit stops the
// program at its first use, so a bad edit never sends a note elsewhere.
const TTabela& Tabela() {
    // Built once, at the first call, and C++ makes other threads wait until it is ready. If the
    // lambda throws, the static stays unbuilt and the next call tries again, so a bad table keeps
    // raising the error.
    static const TTabela t = [] {
        // Registers the resource before the file is opened; Qt needs this explicit call when the
        // resource is linked in from a static library.
        IniciarTabelaDeEnderecos();
        QFile f(QStringLiteral(":/fiscal/EnderecosSefaz.txt"));
        if (!f.open(QIODevice::ReadOnly)) throw Excecao(QStringLiteral("Tabela de enderecos da SEFAZ ausente do programa."));
        TTabela tab;
        int n = 0;
        for (const QByteArray& bruta : f.readAll().split('\n')) {
            // Blank and comment lines are counted too, so the number in the error message is the
            // line seen in an editor.
            ++n;
            const QString linha = QString::fromUtf8(bruta).trimmed();
            if (linha.isEmpty() || linha.startsWith('#')) continue;
            const QStringList c = linha.split('|');
            // A "-" in the file means that there is no such address and is stored as an empty
            // string, which the callers take as "service not offered".
            auto campo = [&](int i) { return c.value(i).trimmed() == QLatin1String("-") ? QString() : c.value(i).trimmed(); };
            // Each kind of line is accepted only with its exact number of fields; a SERVICO line
            // has 4 + 6 = 10: the word, authority, model, tpAmb and six addresses. Key fields are
            // stored untrimmed, so they must have no spaces round them, and states must be in
            // capitals because the lookups capitalise theirs. A repeated key silently replaces the
            // earlier line.
            if (c[0] == QLatin1String("SERVICO") && c.size() == 4 + kServicos) {
                std::array<QString, kServicos> e;
                for (int i = 0; i < kServicos; ++i) e[static_cast<size_t>(i)] = campo(4 + i);
                tab.servicos[{c[1], c[2], c[3].toInt()}] = e;
            } else if (c[0] == QLatin1String("UF") && c.size() == 6) {
                tab.ufs[c[1]] = {c[2], c[3], c[4], c[5]};
            } else if (c[0] == QLatin1String("CADASTRO") && c.size() == 4) {
                tab.cadastro[{c[1], c[2].toInt()}] = campo(3);
            } else if (c[0] == QLatin1String("DISTRIBUICAO") && c.size() == 3) {
                tab.distribuicao[c[1].toInt()] = campo(2);
            } else if (c[0] == QLatin1String("QRCODE") && c.size() == 5) {
                tab.consultaNFCe[{c[1], c[2].toInt()}] = {campo(3), campo(4)};
            } else {
                throw Excecao(QStringLiteral("Tabela de enderecos da SEFAZ com a linha %1 fora do formato.").arg(n));
            }
        }
        return tab;
    }();
    return t;
}

// The pointer leads into the static table, so it stays valid until the program ends. Null means
// that the state is not in the table; case and outer spaces in uf do not matter.
const TUf* DaUf(const QString& uf) {
    const auto i = Tabela().ufs.find(uf.trimmed().toUpper());
    return i == Tabela().ufs.end() ? nullptr : &i->second;
}
}  // namespace

// The address of a service of one authoriser ("SP", "SVRS", "SVCAN", "AN"...).
QString EnderecoDoAutorizador(const QString& aut, const QString& mod, int tpAmb, TServicoSefaz servico);

// Any model other than "65" gets the NF-e authoriser. An unknown state gives an empty string
// rather than an error.
QString Autorizador(const QString& uf, const QString& modelo) {
    const TUf* u = DaUf(uf);
    if (!u) return {};
    return modelo.trimmed() == QLatin1String("65") ? u->nfce : u->nfe;
}

QString CodigoUF(const QString& uf) {
    const TUf* u = DaUf(uf);
    return u ? u->codigo : QString();
}

// Goes from the state to its authoriser and from there to the address. An empty result means that
// the state, the authoriser or the service is missing from the table; Chamar turns that into an
// exception before anything is sent.
QString Endereco(const QString& uf, const QString& modelo, int tpAmb, TServicoSefaz servico, bool contingencia) {
    const TUf* u = DaUf(uf);
    if (!u) return {};
    // Contingency (SVC) is the NF-e's only; the NFC-e goes off-line instead.
    const QString aut = contingencia ? u->svc : Autorizador(uf, modelo);
    const QString mod = contingencia ? QStringLiteral("55") : modelo.trimmed();
    return EnderecoDoAutorizador(aut, mod, tpAmb, servico);
}

// The national environment is filed in the table as one more authoriser, "AN", with its addresses
// under model 55.
QString EnderecoNacional(int tpAmb, TServicoSefaz servico) {
    return EnderecoDoAutorizador(QStringLiteral("AN"), QStringLiteral("55"), tpAmb, servico);
}

namespace {
// The address as configured: a test's simulator or the local homologation
// stands in for the authority's host, the path kept.
QString NaBaseConfigurada(const QString& aut, int tpAmb, const QString& url) {
    // The order is the rule: a base for this one authoriser, then the general test base, then the
    // local homologation, then the real address. The first two apply in production as well; the
    // third is barred when tpAmb is 1. An empty address stays empty, so a base never makes up a
    // service that the table lacks.
    QMutexLocker l(&travaBase);
    if (url.isEmpty()) return url;
    if (basesPorAutorizador.contains(aut)) return basesPorAutorizador.value(aut) + QUrl(url).path();
    if (!baseDeTeste.isEmpty()) return baseDeTeste + QUrl(url).path();
    if (tpAmb != 1 && !baseHomologacaoLocal.isEmpty()) return baseHomologacaoLocal + QUrl(url).path();
    return url;
}
}  // namespace

QString EnderecoDoAutorizador(const QString& aut, const QString& mod, int tpAmb, TServicoSefaz servico) {
    // The registry query is kept per state in the CADASTRO lines, outside the six columns. This
    // return also keeps its enum value from being used as an index into the array of six.
    if (servico == TServicoSefaz::ConsultaCadastro) return {};
    const auto i = Tabela().servicos.find({aut, mod, tpAmb == 1 ? 1 : 2});
    if (i == Tabela().servicos.end()) return {};
    return NaBaseConfigurada(aut, tpAmb, i->second[static_cast<size_t>(servico)]);
}

// The state's own abbreviation serves as the authoriser name here, so a base set for that name
// redirects this query too.
QString EnderecoConsultaCadastro(const QString& uf, int tpAmb) {
    const QString sigla = uf.trimmed().toUpper();
    const auto i = Tabela().cadastro.find({sigla, tpAmb == 1 ? 1 : 2});
    if (i == Tabela().cadastro.end()) return {};
    return NaBaseConfigurada(sigla, tpAmb, i->second);
}

QString EnderecoDistribuicao(int tpAmb) {
    const auto i = Tabela().distribuicao.find(tpAmb == 1 ? 1 : 2);
    if (i == Tabela().distribuicao.end()) return {};
    return NaBaseConfigurada(QStringLiteral("AN"), tpAmb, i->second);
}

// Takes the first half of the pair from the QRCODE line and UrlChave the second. Neither passes
// through NaBaseConfigurada, so these are the table's addresses even while a test or local base is
// set.
QString UrlQrCode(const QString& uf, int tpAmb) {
    const auto i = Tabela().consultaNFCe.find({uf.trimmed().toUpper(), tpAmb == 1 ? 1 : 2});
    return i == Tabela().consultaNFCe.end() ? QString() : i->second.first;
}

QString UrlChave(const QString& uf, int tpAmb) {
    const auto i = Tabela().consultaNFCe.find({uf.trimmed().toUpper(), tpAmb == 1 ? 1 : 2});
    return i == Tabela().consultaNFCe.end() ? QString() : i->second.second;
}

void DefinirBaseDeTeste(const QString& base) {
    QMutexLocker l(&travaBase);
    baseDeTeste = base;
}

// An empty base removes the entry instead of storing it: NaBaseConfigurada tests for the key
// alone, so a stored empty base would leave just the path as the address.
void DefinirBaseDeTesteDoAutorizador(const QString& autorizador, const QString& base) {
    QMutexLocker l(&travaBase);
    if (base.isEmpty()) basesPorAutorizador.remove(autorizador);
    else basesPorAutorizador.insert(autorizador, base);
}

bool BaseLocalAceita(const QString& base) {
    const QUrl url(base);
    return url.scheme() == QLatin1String("https") && url.host() == QLatin1String("127.0.0.1") && url.port() > 0;
}

// Base and CA file change together under one lock. A refused base clears both, so a failed call
// also drops a local homologation that was set earlier and requests go to the authority again.
bool DefinirHomologacaoLocal(const QString& base, const QString& arquivoCA) {
    const bool local = BaseLocalAceita(base);
    QMutexLocker l(&travaBase);
    baseHomologacaoLocal = local ? base : QString();
    caHomologacaoLocal = local ? arquivoCA : QString();
    return local;
}

QString BaseHomologacaoLocal() {
    QMutexLocker l(&travaBase);
    return baseHomologacaoLocal;
}

QString CAHomologacaoLocal() {
    QMutexLocker l(&travaBase);
    return caHomologacaoLocal;
}

// Besides being part of the SOAP action, this string is the namespace of nfeDadosMsg in Envelope,
// so the two always agree for a service.
QString Wsdl(TServicoSefaz s) {
    const QString b = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/");
    switch (s) {
    case TServicoSefaz::Autorizacao: return b + "NFeAutorizacao4";
    case TServicoSefaz::RetAutorizacao: return b + "NFeRetAutorizacao4";
    case TServicoSefaz::ConsultaProtocolo: return b + "NFeConsultaProtocolo4";
    case TServicoSefaz::StatusServico: return b + "NFeStatusServico4";
    case TServicoSefaz::RecepcaoEvento: return b + "NFeRecepcaoEvento4";
    case TServicoSefaz::Inutilizacao: return b + "NFeInutilizacao4";
    case TServicoSefaz::ConsultaCadastro: return b + "CadConsultaCadastro4";
    }
    return b;
}

QString Operacao(TServicoSefaz s) {
    switch (s) {
    case TServicoSefaz::Autorizacao: return QStringLiteral("nfeAutorizacaoLote");
    case TServicoSefaz::RetAutorizacao: return QStringLiteral("nfeRetAutorizacaoLote");
    case TServicoSefaz::ConsultaProtocolo: return QStringLiteral("nfeConsultaNF");
    case TServicoSefaz::StatusServico: return QStringLiteral("nfeStatusServicoNF");
    case TServicoSefaz::RecepcaoEvento: return QStringLiteral("nfeRecepcaoEvento");
    case TServicoSefaz::Inutilizacao: return QStringLiteral("nfeInutilizacaoNF");
    case TServicoSefaz::ConsultaCadastro: return QStringLiteral("consultaCadastro");
    }
    return {};
}

// Joins both names with a slash: for StatusServico the action ends in
// NFeStatusServico4/nfeStatusServicoNF.
QString Acao(TServicoSefaz s) { return Wsdl(s) + '/' + Operacao(s); }
}  // namespace EnderecosSefaz

// ---------------------------------------------------------------- answers
namespace RespostaSefaz {
namespace {
// Serves notes, events and voidings alike: inf holds the fields, and externo is the element whose
// XML is kept whole. A missing or unreadable cStat becomes 0 here, which the judgement never takes
// as an authorisation.
void LerProtocolo(xmlNode* inf, xmlNode* externo, xmlDoc* doc, TProtocoloSefaz& p) {
    p.cStat = TextoXml(FilhoXml(inf, "cStat")).toInt();
    p.xMotivo = TextoXml(FilhoXml(inf, "xMotivo"));
    p.chNFe = TextoXml(FilhoXml(inf, "chNFe")).trimmed();
    p.nProt = TextoXml(FilhoXml(inf, "nProt")).trimmed();
    p.digVal = TextoXml(FilhoXml(inf, "digVal")).trimmed();
    p.tpAmb = TextoXml(FilhoXml(inf, "tpAmb")).trimmed();
    p.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRecbto")));
    // Events carry their date in dhRegEvento, so it is tried only when dhRecbto gave nothing.
    if (p.dhRecbto.isNull()) p.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRegEvento")));
    p.xml = XmlDoNo(doc, externo);
}

// The flag is true because an answer did arrive: the authority may have acted on the request even
// though its reply cannot be read.
[[noreturn]] void SemResultado(const QString& detalhe) {
    throw ErroComunicacaoSefaz(
        QStringLiteral("Erro ao obter resposta do webservice: a SEFAZ respondeu sem o resultado esperado%1")
            .arg(detalhe.isEmpty() ? QString() : QStringLiteral(" (") + detalhe.left(300) + ')'),
        true);
}

// Every retEvento under `no`, at any depth (a batch's answers, or the
// events of a note in a key query).
void LerEventos(xmlNode* no, xmlDoc* doc, std::vector<TRespostaSefaz::TEvento>& eventos) {
    // Calls itself for every element that is not a retEvento and does not descend into one that
    // is. The results keep the order of the document, which matters where the first or the last
    // one is chosen.
    for (xmlNode* f = no ? no->children : nullptr; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE) continue;
        if (NomeXml(f) == QLatin1String("retEvento")) {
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

// Either returns an answer with a numeric status or throws ErroComunicacaoSefaz. It only reads:
// whether the answer belongs to the note that was sent is left to JulgamentoSefaz.
TRespostaSefaz Ler(const QByteArray& resposta) {
    TDocXml doc;
    try {
        doc = LerXmlSeguro(resposta);
    } catch (const ErroXml& e) {
        // Not XML, cut short, an HTML page: no answer can be read from it.
        SemResultado(e.Mensagem());
    }
    xmlNode* raiz = RaizXml(doc.get());
    // SOAP 1.2 puts the reason in Text and SOAP 1.1 in faultstring, so the second is the fallback.
    // The Fault is checked first because it comes in place of a result.
    if (xmlNode* falha = BuscarXml(raiz, "Fault"))
        SemResultado(QStringLiteral("SOAP Fault: ") +
                     (TextoDe(falha, "Text").trimmed().isEmpty() ? TextoDe(falha, "faultstring").trimmed()
                                                                 : TextoDe(falha, "Text").trimmed()));
    static const char* resultados[] = {"retEnviNFe", "retConsReciNFe", "retConsSitNFe", "retConsStatServ",
                                       "retEnvEvento", "retInutNFe", "retConsCad"};
    xmlNode* ret = nullptr;
    // Stops at the first name in the list that is present, leaving that element in ret. If none is
    // found, ret ends as null and the text of the body, if there is some, goes into the error.
    for (const char* r : resultados)
        if ((ret = BuscarXml(raiz, r))) break;
    if (!ret) SemResultado(TextoDe(raiz, "Text").trimmed());
    TRespostaSefaz r;
    r.raiz = NomeXml(ret);
    // The status of the request is the cStat directly under the result
    // (infInut of a voiding).
    xmlNode* status = FilhoXml(ret, "cStat") ? ret : FilhoXml(ret, "infInut") ? FilhoXml(ret, "infInut") : FilhoXml(ret, "infCons");
    // The status may sit in the result itself, in infInut or in infCons. From here on, status is
    // the element that holds it and ret the outer one, and the two differ only for the nested
    // forms.
    if (!status || !FilhoXml(status, "cStat")) SemResultado(QStringLiteral("sem cStat em ") + r.raiz);
    bool numero = false;
    // A cStat that is not a number is an error here, since reading it as 0 would pass for a real
    // answer.
    r.cStat = TextoXml(FilhoXml(status, "cStat")).trimmed().toInt(&numero);
    if (!numero) SemResultado(QStringLiteral("cStat ilegivel em ") + r.raiz);
    r.xMotivo = TextoXml(FilhoXml(status, "xMotivo"));
    r.cUF = TextoXml(FilhoXml(status, "cUF"));
    r.tpAmb = TextoXml(FilhoXml(status, "tpAmb")).trimmed();
    r.verAplic = TextoXml(FilhoXml(status, "verAplic"));
    r.chNFe = TextoXml(FilhoXml(ret, "chNFe")).trimmed();
    r.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(status, "dhRecbto")));
    r.nRec = TextoXml(FilhoXml(ret, "nRec")).trimmed();
    // The receipt number may stand directly under the result or inside infRec with the average
    // time tMed. When infRec is there, its number replaces the one read just above.
    if (xmlNode* infRec = FilhoXml(ret, "infRec")) {
        r.nRec = TextoXml(FilhoXml(infRec, "nRec")).trimmed();
        r.tMed = TextoXml(FilhoXml(infRec, "tMed")).toInt();
    }
    r.xml = XmlDoNo(doc.get(), ret);
    LerEventos(ret, doc.get(), r.eventos);
    if (NomeXml(ret) == QLatin1String("retConsCad"))
        for (xmlNode* n = status->children; n; n = n->next) {
            if (NomeXml(n) != QLatin1String("infCad")) continue;
            TRespostaSefaz::TCadastro c;
            c.IE = TextoXml(FilhoXml(n, "IE")).trimmed();
            c.CNPJ = TextoXml(FilhoXml(n, "CNPJ")).trimmed();
            c.CPF = TextoXml(FilhoXml(n, "CPF")).trimmed();
            c.UF = TextoXml(FilhoXml(n, "UF")).trimmed();
            c.xNome = TextoXml(FilhoXml(n, "xNome")).trimmed();
            c.xRegApur = TextoXml(FilhoXml(n, "xRegApur")).trimmed();
            c.cSit = TextoXml(FilhoXml(n, "cSit")).trimmed().toInt();
            r.cadastros.push_back(c);
        }
    // The order decides which protocol represents the answer: the note's, then the first event's,
    // then that of a voiding. A key query for a cancelled note may hold both a protNFe and events;
    // the note's is then put in protocolo and the cancellation stays in eventos, where Consulta
    // looks for it.
    if (xmlNode* prot = BuscarXml(ret, "protNFe")) {
        r.temProtocolo = true;
        LerProtocolo(FilhoXml(prot, "infProt"), prot, doc.get(), r.protocolo);
    } else if (!r.eventos.empty()) {
        r.temProtocolo = true;
        r.protocolo = r.eventos.front().protocolo;
    } else if (status != ret && TextoXml(FilhoXml(status, "nProt")).size() > 0) {
        // A voiding carries its protocol in infInut itself.
        r.temProtocolo = true;
        LerProtocolo(status, ret, doc.get(), r.protocolo);
    }
    return r;
}
}  // namespace RespostaSefaz

// Collects from the signed XML what an answer must match. The Id attribute is the key with "NFe"
// in front, so dropping 3 characters leaves the 44 digits. The digest comes from the note's own
// Signature. Invalid XML raises ErroXml from LerXmlSeguro, which is not caught here.
TNotaEnviada TNotaEnviada::DoXml(const QByteArray& xml) {
    TNotaEnviada n;
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* nfe = BuscarXml(RaizXml(doc.get()), "NFe");
    xmlNode* inf = FilhoXml(nfe, "infNFe");
    n.chave = AtributoXml(inf, "Id").mid(3);
    n.digVal = TextoDe(FilhoXml(nfe, "Signature"), "DigestValue").trimmed();
    n.tpAmb = TextoDe(FilhoXml(inf, "ide"), "tpAmb").toInt();
    return n;
}

// ---------------------------------------------------------------- judgement
namespace JulgamentoSefaz {
namespace {
bool Denegacao(int c) { return c == 110 || c == 301 || c == 302 || c == 303; }
bool Cancelamento(int c) { return c == 101 || c == 151 || c == 155; }

// The way every judgement declines to decide: desfecho keeps its default and divergencia gives the
// reason. The status and message are still filled in, so the caller can show what the authority
// said.
TJulgamentoSefaz Sem(const QString& porque, int cStat = 0, const QString& xMotivo = {}) {
    TJulgamentoSefaz j;
    j.divergencia = porque;
    j.cStat = cStat;
    j.xMotivo = xMotivo;
    return j;
}

// What in the protocol is not the note's: empty when it is the note's.
// The digest is compared only when both are known and `exigirDigest`.
QString Diferencas(const TProtocoloSefaz& p, const TNotaEnviada& n, bool exigirDigest) {
    QStringList d;
    // All differences are gathered, not just the first, so the message shows the full picture. A
    // note with tpAmb 0 skips the environment test. A protocol without tpAmb does not match: its
    // empty text counts as 0, which differs from 1 or 2.
    if (p.chNFe != n.chave) d << QStringLiteral("chave %1 (enviada %2)").arg(p.chNFe, n.chave);
    if (n.tpAmb > 0 && p.tpAmb.toInt() != n.tpAmb)
        d << QStringLiteral("ambiente %1 (enviado %2)").arg(p.tpAmb).arg(n.tpAmb);
    if (exigirDigest && p.digVal != n.digVal)
        d << QStringLiteral("digVal %1 (assinatura %2)").arg(p.digVal, n.digVal);
    return d.join(QStringLiteral("; "));
}

// A protNFe for the note: authorised, denied, duplicate or refused.
TJulgamentoSefaz DoProtocolo(const TProtocoloSefaz& p, const TNotaEnviada& n) {
    const bool autoriza = StatusAutoriza(p.cStat);
    // The digest is demanded only of an authorisation, because that is what ties the protocol to
    // the exact content signed; key and environment are demanded of every status. An authorisation
    // without digVal fails this test when the note's digest is known.
    const QString dif = Diferencas(p, n, autoriza && !n.digVal.isEmpty());
    if (!dif.isEmpty()) return Sem(QStringLiteral("protocolo de outra nota: ") + dif, p.cStat, p.xMotivo);
    TJulgamentoSefaz j;
    j.cStat = p.cStat;
    j.xMotivo = p.xMotivo;
    j.protocolo = p;
    if (autoriza) {
        // The number and date of the protocol are part of the proof of authorisation, so a 100
        // that lacks either one is left undecided rather than accepted.
        if (p.nProt.isEmpty()) return Sem(QStringLiteral("autorizacao sem nProt"), p.cStat, p.xMotivo);
        if (!p.dhRecbto.isValid()) return Sem(QStringLiteral("autorizacao sem dhRecbto"), p.cStat, p.xMotivo);
        j.desfecho = TDesfechoSefaz::Autorizada;
    } else if (Denegacao(p.cStat)) {
        j.desfecho = TDesfechoSefaz::Denegada;
    } else if (p.cStat == 204 || p.cStat == 539) {
        // These codes are not a verdict on the note: Autorizacao reads 103, 104 and 105 as states
        // of a batch, and 0 is what LerProtocolo leaves when cStat is missing. Without this branch
        // they would fall through to Rejeitada.
        j.desfecho = TDesfechoSefaz::Duplicidade;
    } else if (p.cStat == 103 || p.cStat == 104 || p.cStat == 105 || p.cStat == 0) {
        return Sem(QStringLiteral("protocolo com cStat %1").arg(p.cStat), p.cStat, p.xMotivo);
    } else {
        j.desfecho = TDesfechoSefaz::Rejeitada;
    }
    return j;
}
}  // namespace

// The single test for "authorised", used for batches, queries and protocols alike; a code added
// here takes effect in all three.
bool StatusAutoriza(int cStat) { return cStat == 100 || cStat == 120 || cStat == 150; }

// Judges the answer to a submission or to a receipt query. The checks narrow step by step: the
// right kind of answer, the right environment, still in process, then the protocol, and the batch
// status only as a last resort.
TJulgamentoSefaz Autorizacao(const TRespostaSefaz& r, const TNotaEnviada& n) {
    if (r.raiz != QLatin1String("retEnviNFe") && r.raiz != QLatin1String("retConsReciNFe"))
        return Sem(QStringLiteral("resposta %1 a um envio").arg(r.raiz), r.cStat, r.xMotivo);
    // An answer without tpAmb passes this point; DoProtocolo still checks the environment stated
    // in the protocol itself.
    if (n.tpAmb > 0 && !r.tpAmb.isEmpty() && r.tpAmb.toInt() != n.tpAmb)
        return Sem(QStringLiteral("lote do ambiente %1 (enviado %2)").arg(r.tpAmb).arg(n.tpAmb), r.cStat, r.xMotivo);
    // Still being processed, so the caller must ask again with nRec. Without that number there is
    // nothing to ask with, and the judgement stays undecided.
    if (r.cStat == 103 || r.cStat == 105) {
        if (r.nRec.isEmpty()) return Sem(QStringLiteral("lote %1 sem nRec").arg(r.cStat), r.cStat, r.xMotivo);
        TJulgamentoSefaz j;
        j.desfecho = TDesfechoSefaz::EmProcessamento;
        j.cStat = r.cStat;
        j.xMotivo = r.xMotivo;
        j.nRec = r.nRec;
        j.tMed = r.tMed;
        return j;
    }
    // The protocol outranks the batch: a batch 104 whose protocol says 100 ends as Autorizada, and
    // the same batch with a protocol 204 ends as Duplicidade.
    if (r.temProtocolo && !r.protocolo.chNFe.isEmpty()) return DoProtocolo(r.protocolo, n);
    // No protocol: a status of the batch alone never authorises. A refused
    // batch (schema, signature, consumption) is a rejection of the note.
    if (StatusAutoriza(r.cStat) || r.cStat == 104 || r.cStat == 106 || r.cStat == 0)
        return Sem(QStringLiteral("lote %1 sem protNFe").arg(r.cStat), r.cStat, r.xMotivo);
    // Reached only with a status that speaks for the note without a protocol: 301 gives Denegada,
    // 539 gives Duplicidade, and a code outside these lists gives Rejeitada.
    TJulgamentoSefaz j;
    j.desfecho = Denegacao(r.cStat) ? TDesfechoSefaz::Denegada
                 : (r.cStat == 204 || r.cStat == 539) ? TDesfechoSefaz::Duplicidade
                                                       : TDesfechoSefaz::Rejeitada;
    j.cStat = r.cStat;
    j.xMotivo = r.xMotivo;
    return j;
}

// Judges a query by key. Unlike Autorizacao, it may find the note cancelled or not found, and it
// holds the key in the answer against the one asked for.
TJulgamentoSefaz Consulta(const TRespostaSefaz& r, const TNotaEnviada& n) {
    if (r.raiz != QLatin1String("retConsSitNFe"))
        return Sem(QStringLiteral("resposta %1 a uma consulta").arg(r.raiz), r.cStat, r.xMotivo);
    if (n.tpAmb > 0 && !r.tpAmb.isEmpty() && r.tpAmb.toInt() != n.tpAmb)
        return Sem(QStringLiteral("consulta do ambiente %1 (enviado %2)").arg(r.tpAmb).arg(n.tpAmb), r.cStat, r.xMotivo);
    if (!r.chNFe.isEmpty() && r.chNFe != n.chave)
        return Sem(QStringLiteral("consulta da chave %1 (pedida %2)").arg(r.chNFe, n.chave), r.cStat, r.xMotivo);
    TJulgamentoSefaz j;
    j.cStat = r.cStat;
    j.xMotivo = r.xMotivo;
    // A query status of 100 is not enough: the protocol inside must pass DoProtocolo on its own.
    // What is returned is the protocol's judgement, so cStat and message are the protocol's, not
    // the query's.
    if (StatusAutoriza(r.cStat)) {
        if (!r.temProtocolo || r.protocolo.chNFe.isEmpty())
            return Sem(QStringLiteral("consulta %1 sem protNFe").arg(r.cStat), r.cStat, r.xMotivo);
        TJulgamentoSefaz p = DoProtocolo(r.protocolo, n);
        if (!p.Autorizada())
            return Sem(QStringLiteral("consulta %1 com protocolo %2 %3").arg(r.cStat).arg(p.cStat).arg(p.divergencia),
                       r.cStat, r.xMotivo);
        return p;
    }
    if (Cancelamento(r.cStat)) {
        // Cancelled: the note's own authorisation inside does not make it
        // authorised; the cancellation event's protocol is the one kept.
        j.desfecho = TDesfechoSefaz::Cancelada;
        // The original authorisation goes into protocoloNota, apart from the cancellation, so the
        // caller can tell the two protocols apart.
        if (r.temProtocolo && r.protocolo.chNFe == n.chave) j.protocoloNota = r.protocolo;
        // Only events of this key, of the two types listed and with a registered status count. The
        // loop does not stop at a match, so with several the last in document order wins; with
        // none, protocolo stays empty while the outcome is still Cancelada.
        for (const TRespostaSefaz::TEvento& e : r.eventos)
            if (e.protocolo.chNFe == n.chave && (e.tpEvento == QLatin1String("110111") || e.tpEvento == QLatin1String("110112")) &&
                (e.protocolo.cStat == 135 || e.protocolo.cStat == 136 || e.protocolo.cStat == 155))
                j.protocolo = e.protocolo;
        return j;
    }
    if (Denegacao(r.cStat)) {
        j.desfecho = TDesfechoSefaz::Denegada;
        if (r.temProtocolo && r.protocolo.chNFe == n.chave) j.protocolo = r.protocolo;
        return j;
    }
    // Only 217 says that the note is unknown to the authority. It is kept apart from Rejeitada
    // because a caller may act differently on a note that never arrived.
    j.desfecho = r.cStat == 217 ? TDesfechoSefaz::NaoEncontrada : TDesfechoSefaz::Rejeitada;
    return j;
}

// Finds the one retEvento that answers the event sent and judges it; the status of the batch is
// used only when there is none.
TJulgamentoSefaz Evento(const TRespostaSefaz& r, const QString& chave, const QString& tpEvento, int nSeqEvento,
                        int tpAmb) {
    if (r.raiz != QLatin1String("retEnvEvento"))
        return Sem(QStringLiteral("resposta %1 a um evento").arg(r.raiz), r.cStat, r.xMotivo);
    for (const TRespostaSefaz::TEvento& e : r.eventos) {
        // The key must match, while type and sequence rule an event out only when the answer
        // states them. So a retEvento without nSeqEvento, read as 0, is still accepted for
        // sequence 2, but one that states 1 is passed over.
        if (e.protocolo.chNFe != chave) continue;
        if (!e.tpEvento.isEmpty() && e.tpEvento != tpEvento) continue;
        if (e.nSeqEvento > 0 && e.nSeqEvento != nSeqEvento) continue;
        // The event is ours but belongs to the other environment, so the search ends undecided
        // instead of going on to a later event. A tpAmb of 0 turns the test off.
        if (tpAmb > 0 && e.protocolo.tpAmb.toInt() != tpAmb)
            return Sem(QStringLiteral("evento do ambiente %1 (enviado %2)").arg(e.protocolo.tpAmb).arg(tpAmb),
                       e.protocolo.cStat, e.protocolo.xMotivo);
        TJulgamentoSefaz j;
        j.cStat = e.protocolo.cStat;
        j.xMotivo = e.protocolo.xMotivo;
        j.protocolo = e.protocolo;
        // The same three codes that Consulta accepts for a cancellation. A registered event
        // without nProt is left undecided, since there is no number to prove it.
        const bool registrado = j.cStat == 135 || j.cStat == 136 || j.cStat == 155;
        if (registrado && e.protocolo.nProt.isEmpty()) return Sem(QStringLiteral("evento registrado sem nProt"), j.cStat, j.xMotivo);
        j.desfecho = registrado ? TDesfechoSefaz::EventoRegistrado : TDesfechoSefaz::Rejeitada;
        return j;
    }
    // No answer for this event: a processed batch (128) alone says nothing
    // of it; a refused batch refused it.
    if (r.cStat == 128 || r.cStat == 0 || r.cStat == 135 || r.cStat == 136 || r.cStat == 155)
        return Sem(QStringLiteral("lote %1 sem retEvento desta chave e sequencia").arg(r.cStat), r.cStat, r.xMotivo);
    // The remaining codes refuse the batch as a whole, and so this event with it.
    TJulgamentoSefaz j;
    j.desfecho = TDesfechoSefaz::Rejeitada;
    j.cStat = r.cStat;
    j.xMotivo = r.xMotivo;
    return j;
}
}  // namespace JulgamentoSefaz

// ---------------------------------------------------------------- client
namespace {
// Called by libcurl for each block received, with u pointing to the answer's buffer. Returning
// fewer bytes than were given makes libcurl stop with CURLE_WRITE_ERROR, which PostarSoapSefaz
// reports as an answer over the limit. The test comes before the append, so the buffer never grows
// past LimiteXmlExterno.
size_t Receber(char* p, size_t t, size_t n, void* u) {
    auto* b = static_cast<QByteArray*>(u);
    if (b->size() + static_cast<qsizetype>(t * n) > LimiteXmlExterno) return 0;   // refused: too big
    b->append(p, static_cast<qsizetype>(t * n));
    return t * n;
}

QByteArray SemDeclaracao(const QByteArray& xml) {
    QByteArray x = xml.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return x;
}
}  // namespace

TClienteSefaz::TClienteSefaz(TConfigClienteSefaz config, std::shared_ptr<TCertificadoA1> certificado)
    : m_config(std::move(config)), m_certificado(std::move(certificado)) {}

// The data must be a single XML element; its declaration is removed because one in the middle of
// the envelope would make the request ill-formed. Everything inside the element goes out byte for
// byte, so its signature still holds.
QByteArray TClienteSefaz::Envelope(TServicoSefaz servico, const QByteArray& dados) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
           "<nfeDadosMsg xmlns=\"" + EnderecosSefaz::Wsdl(servico).toUtf8() + "\">" +
           SemDeclaracao(dados) + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

namespace {
// The status window's text for a request (the kind of event decides it for events).
QString TextoDoStatus(TServicoSefaz servico, const QByteArray& dados) {
    switch (servico) {
    case TServicoSefaz::Autorizacao: return QStringLiteral("Enviando dados da NFe...");
    case TServicoSefaz::RetAutorizacao: return QStringLiteral("Consultando o recibo do lote...");
    case TServicoSefaz::ConsultaProtocolo: return QStringLiteral("Consultando NFe...");
    case TServicoSefaz::StatusServico: return QStringLiteral("Verificando Status do servico...");
    case TServicoSefaz::Inutilizacao: return QStringLiteral("Enviando pedido de Inutilização...");
    case TServicoSefaz::ConsultaCadastro: return QStringLiteral("Consultando Cadastro...");
    case TServicoSefaz::RecepcaoEvento:
        // The tag is searched for as plain text, so an event written with spaces inside it gets
        // the general text. Only the message shown depends on this, not the request.
        if (dados.contains("<tpEvento>110111</tpEvento>")) return QStringLiteral("Enviando cancelamento de NFe...");
        if (dados.contains("<tpEvento>110110</tpEvento>")) return QStringLiteral("Enviando Carta de Correção...");
        return QStringLiteral("Enviando Evento...");
    }
    return {};
}
}  // namespace

// The one path by which the client's methods reach the network. The address comes from the state's
// registry, the national environment or the state's authoriser, in that order of choice;
// ufCadastro matters only for the registry query. Beyond the address, m_config also supplies the
// time limit, CA file and proxy.
TRespostaSefaz TClienteSefaz::Chamar(TServicoSefaz servico, const QByteArray& dados, const QString& ufCadastro) {
    const StatusFiscal::TEtapa etapa(TextoDoStatus(servico, dados));
    const QString url = servico == TServicoSefaz::ConsultaCadastro ? EnderecosSefaz::EnderecoConsultaCadastro(ufCadastro, m_config.tpAmb)
                        : m_config.ambienteNacional
                            ? EnderecosSefaz::EnderecoNacional(m_config.tpAmb, servico)
                            : EnderecosSefaz::Endereco(m_config.uf, m_config.modelo, m_config.tpAmb, servico,
                                                       m_config.contingencia);
    if (url.isEmpty())
        throw Excecao(QStringLiteral("Não há endereço da SEFAZ para a UF %1 neste serviço.")
                          .arg(servico == TServicoSefaz::ConsultaCadastro ? ufCadastro : m_config.uf));
    return RespostaSefaz::Ler(PostarSoapSefaz(url, EnderecosSefaz::Acao(servico), Envelope(servico, dados), *m_certificado,
                                              m_config));
}

// Posts one request and returns the raw body, or throws. The boolean of ErroComunicacaoSefaz tells
// whether the request may have reached the authority: false means it was certainly not delivered,
// true means the caller must find out, for instance by a query, before sending again.
QByteArray PostarSoapSefaz(const QString& url, const QString& acaoSoap, const QByteArray& corpo,
                           const TCertificadoA1& certificado, const TConfigClienteSefaz& config) {
    QString semBiblioteca;
    const TBibliotecaCurl* f = BibliotecaCurl(&semBiblioteca);
    if (!f) throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: %1").arg(semBiblioteca), false);
    const QByteArray acao = "Content-Type: application/soap+xml; charset=utf-8; action=\"" + acaoSoap.toUtf8() + "\"";
    CURL* c = f->easy_init();
    curl_slist* cab = f->slist_append(nullptr, acao.constData());
    QByteArray resposta;
    // These locals own the bytes handed to libcurl and live until the function returns. The local
    // homologation's CA is used only when no CA file is configured and the environment is not
    // production.
    const QByteArray u = url.toUtf8(), pfx = certificado.Pkcs12(), senha = certificado.Senha().toUtf8(),
                     cas = (config.arquivoCAs.isEmpty() && config.tpAmb != 1 ? EnderecosSefaz::CAHomologacaoLocal()
                                                                                  : config.arquivoCAs)
                               .toUtf8();
    // CURL_BLOB_COPY makes libcurl keep its own copy of the certificate, so the const_cast does
    // not lead to a write into pfx.
    curl_blob blob{const_cast<char*>(pfx.constData()), static_cast<size_t>(pfx.size()), CURL_BLOB_COPY};
    f->easy_setopt(c, CURLOPT_URL, u.constData());
    f->easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy the data given by CURLOPT_POSTFIELDS, so corpo must stay unchanged
    // until easy_perform returns. The explicit size keeps it from measuring the text up to a zero
    // byte.
    f->easy_setopt(c, CURLOPT_POSTFIELDS, corpo.constData());
    f->easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(corpo.size()));
    f->easy_setopt(c, CURLOPT_HTTPHEADER, cab);
    f->easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
    f->easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    f->easy_setopt(c, CURLOPT_KEYPASSWD, senha.constData());
    // With no CA file, libcurl falls back on its default set of authorities; the server's
    // certificate is still verified.
    if (!cas.isEmpty()) f->easy_setopt(c, CURLOPT_CAINFO, cas.constData());
    // This value is the minimum, so later TLS versions are allowed too. The next option limits the
    // transfer to https, which keeps the document from going out in clear.
    f->easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    f->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // Stops libcurl from using signals for its timeouts, which is needed in a program with several
    // threads.
    f->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Connecting may take 15 seconds at most and never more than the whole limit: 30 gives 15 to
    // connect and 30 in all, while 10 gives 10 for both.
    f->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(qMin(config.limiteSegundos, 15)));
    f->easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(config.limiteSegundos));
    f->easy_setopt(c, CURLOPT_WRITEFUNCTION, Receber);
    f->easy_setopt(c, CURLOPT_WRITEDATA, &resposta);
    QByteArray proxy, proxyUsuario;
    if (!config.proxyHost.trimmed().isEmpty()) {
        proxy = (config.proxyHost.trimmed() + ':' + config.proxyPorta.trimmed()).toUtf8();
        f->easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        if (!config.proxyUsuario.isEmpty()) {
            proxyUsuario = (config.proxyUsuario + ':' + config.proxySenha).toUtf8();
            f->easy_setopt(c, CURLOPT_PROXYUSERPWD, proxyUsuario.constData());
        }
    }
    const CURLcode r = f->easy_perform(c);
    long http = 0;
    // The HTTP code must be read before easy_cleanup frees the handle. The header list is freed
    // only after easy_perform, since libcurl uses it during the transfer and does not copy it.
    f->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &http);
    f->slist_free_all(cab);
    f->easy_cleanup(c);
    // The request may have been processed before the time ran out, hence the true flag. This code
    // and the next get their own messages; the other failures share the general one below.
    if (r == CURLE_OPERATION_TIMEDOUT)
        throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: Connection time out "
                                                  "(%1 s sem resposta de %2)").arg(config.limiteSegundos).arg(url),
                                   true);
    if (r == CURLE_WRITE_ERROR)
        throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: a resposta passou do "
                                                  "limite de %1 bytes e foi recusada.").arg(LimiteXmlExterno),
                                   true);
    if (r != CURLE_OK) {
        // These failures happen before the request body is sent: no address found, no connection,
        // or no TLS session. A code not listed here counts as possibly delivered, so one should be
        // added only when it proves that nothing was sent.
        const bool naoEnviou = r == CURLE_COULDNT_CONNECT || r == CURLE_COULDNT_RESOLVE_HOST ||
                               r == CURLE_COULDNT_RESOLVE_PROXY || r == CURLE_SSL_CONNECT_ERROR ||
                               r == CURLE_PEER_FAILED_VERIFICATION || r == CURLE_SSL_CERTPROBLEM;
        throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: %1 (%2)")
                                       .arg(TextoDoErroCurl(r), url),
                                   !naoEnviou);
    }
    if (resposta.isEmpty())
        throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: resposta vazia "
                                                  "(HTTP %1)").arg(http), true);
    // SOAP sends a Fault with an HTTP error status, so a body that mentions Fault is handed on and
    // RespostaSefaz::Ler can report the authority's own reason. Other bodies with 300 or more are
    // error pages, of which only the code is kept.
    if (http >= 300 && !resposta.contains("Fault"))
        throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: HTTP %1 de %2").arg(http).arg(url),
                                   true);
    return resposta;
}

// Sends one note in a batch of one and asks for a synchronous answer with indSinc 1. The authority
// may still reply with a receipt only, in which case Autorizacao gives EmProcessamento and
// ConsultarRecibo continues with its nRec. The declaration is removed here because Envelope looks
// only at the start of the batch.
TRespostaSefaz TClienteSefaz::Autorizar(const QByteArray& xmlNFeAssinada, qint64 idLote) {
    const QByteArray lote = "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>" +
                            QByteArray::number(idLote) + "</idLote><indSinc>1</indSinc>" +
                            SemDeclaracao(xmlNFeAssinada) + "</enviNFe>";
    return Chamar(TServicoSefaz::Autorizacao, lote);
}

TRespostaSefaz TClienteSefaz::ConsultarProtocolo(const QString& chave) {
    const QByteArray c = "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" +
                         QByteArray::number(m_config.tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" +
                         chave.toLatin1() + "</chNFe></consSitNFe>";
    return Chamar(TServicoSefaz::ConsultaProtocolo, c);
}

// The message needs the state's numeric code, which comes from the table. An unknown state leaves
// cUF empty, but Chamar then finds no address for it either, unless the national environment is in
// use.
TRespostaSefaz TClienteSefaz::StatusServico() {
    const QByteArray c = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" +
                         QByteArray::number(m_config.tpAmb) + "</tpAmb><cUF>" +
                         EnderecosSefaz::CodigoUF(m_config.uf).toLatin1() + "</cUF><xServ>STATUS</xServ></consStatServ>";
    return Chamar(TServicoSefaz::StatusServico, c);
}

// Takes the nRec of an answer still in process; the reply is judged by Autorizacao, which accepts
// retConsReciNFe as well.
TRespostaSefaz TClienteSefaz::ConsultarRecibo(const QString& nRec) {
    const QByteArray c = "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" +
                         QByteArray::number(m_config.tpAmb) + "</tpAmb><nRec>" + nRec.trimmed().toLatin1() +
                         "</nRec></consReciNFe>";
    return Chamar(TServicoSefaz::RetAutorizacao, c);
}

// The XML must already be the whole event batch with its events signed, as nothing is wrapped
// round it but the envelope. JulgamentoSefaz::Evento judges the answer.
TRespostaSefaz TClienteSefaz::EnviarEvento(const QByteArray& xmlEnvEvento) {
    return Chamar(TServicoSefaz::RecepcaoEvento, xmlEnvEvento);
}

TRespostaSefaz TClienteSefaz::Inutilizar(const QByteArray& xmlInutNFeAssinado) {
    return Chamar(TServicoSefaz::Inutilizacao, xmlInutNFeAssinado);
}

TRespostaSefaz TClienteSefaz::ConsultarCadastro(const QString& uf, const QString& documento) {
    // Punctuation is removed before the length is measured: 123.456.789-09 leaves 11 digits and
    // goes as CPF, 12.345.678/0001-95 leaves 14 and goes as CNPJ.
    QString digitos = documento;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QByteArray tag = digitos.size() < 12 ? "CPF" : "CNPJ";
    // The same cleaned abbreviation goes into the message and picks the address, so the question
    // and the authority asked are of one state, which may differ from the client's own.
    const QString sigla = uf.trimmed().toUpper();
    const QByteArray c = "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>" +
                         sigla.toLatin1() + "</UF><" + tag + ">" + digitos.toLatin1() + "</" + tag + "></infCons></ConsCad>";
    return Chamar(TServicoSefaz::ConsultaCadastro, c, sigla);
}
