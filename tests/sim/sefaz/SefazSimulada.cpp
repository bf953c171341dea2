#include "SefazSimulada.h"

#include "ConferenciaSefazSimulada.h"

#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "core/data/Validacao.h"
#include "registers/InscricaoEstadual.h"
#include "sim/https/HttpsDeTeste.h"
#include "support/EscutaLocal.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrlQuery>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <arpa/inet.h>
#include <csignal>
#include <libxml/tree.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QByteArray Envelope(const QByteArray& resultado, const char* servico) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                      "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
           servico + "\">" + resultado + "</nfeResultMsg></soap:Body></soap:Envelope>";
}
QByteArray Agora() {
    return QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toLatin1();
}
QByteArray Esc(const QString& t) { return t.toHtmlEscaped().toUtf8(); }
QByteArray Num(qint64 n) { return QByteArray::number(n); }
const QByteArray kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// What each request must carry to reach its operation: the SOAP 1.2 action,
// the namespace of nfeDadosMsg and a word of the service's address.
struct TServico {
    const char* raiz;
    const char* wsdl;
    const char* operacao;
    const char* caminho;   // lower-case piece of the address's last segment
};
const TServico kServicos[] = {
    {"enviNFe", "NFeAutorizacao4", "nfeAutorizacaoLote", "autorizacao4"},
    {"consReciNFe", "NFeRetAutorizacao4", "nfeRetAutorizacaoLote", "retautorizacao4"},
    {"consSitNFe", "NFeConsultaProtocolo4", "nfeConsultaNF", "consulta"},
    {"consStatServ", "NFeStatusServico4", "nfeStatusServicoNF", "statusservico4"},
    {"envEvento", "NFeRecepcaoEvento4", "nfeRecepcaoEvento", "recepcaoevento4"},
    {"inutNFe", "NFeInutilizacao4", "nfeInutilizacaoNF", "inutilizacao4"},
    {"ConsCad", "CadConsultaCadastro4", "consultaCadastro", "cadconsultacadastro4"},
};
const QString kWsdl = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/");

QByteArray Falha(const QString& motivo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
           "<soap:Text xml:lang=\"en\">" + Esc(motivo) + "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
}

// The HTTP status of the step being answered (each request has its thread).
thread_local int t_httpDoPasso = 200;
// Seconds the current request's step waits before its answer leaves.
thread_local int t_atrasoDoPasso = 0;

// The states' IBGE codes, as the authority's own registry has them.
QString CodigoDaUF(const QString& uf) {
    static const QHash<QString, QString> codigos = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"}};
    return codigos.value(uf.trimmed().toUpper());
}

// The schema file of the reform package, validated by libxml2 itself.
QStringList ErrosDoEsquema(xmlDoc* doc, const QString& pasta, const char* pacote, const char* xsd) {
    return ConferenciaSefazSimulada::ValidarNoEsquemaOficial(doc, EsquemaFiscal::ArquivoNFe(pasta, pacote, xsd));
}

QString OutroAmbiente(const QString& tpAmb) { return tpAmb == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"); }
}  // namespace

TSefazSimulada::TSefazSimulada(const QString& pastaEsquemas) : m_pastaEsquemas(pastaEsquemas) {
    m_cscs.insert(QString::fromLatin1(IdCSCDeTeste), QString::fromLatin1(CSCDeTeste));
    m_arquivoCa = CertificadosDeTeste::Gravar(m_pastaCa.filePath(QStringLiteral("sefaz-sim-ca.pem")),
                                              CertificadosDeTeste::CaPem());
    // Mutual TLS: no client certificate of the CA, no conversation.
    m_ctx = HttpsDeTeste::CriarContexto(true);

    m_socket = AbrirEscutaLocal(8, m_porta);
    // A client that gave up on a held answer must not kill the test process.
    ::signal(SIGPIPE, SIG_IGN);
    m_thread = std::thread([this] { Laco(); });
}

TSefazSimulada::~TSefazSimulada() {
    m_parar = true;
    if (m_thread.joinable()) m_thread.join();
    for (std::thread& t : m_atendimentos) t.join();
    ::close(m_socket);
    HttpsDeTeste::LiberarContexto(m_ctx);
}

void TSefazSimulada::DefinirPapel(TPapel papel, bool ativada) {
    std::lock_guard l(m_trava);
    m_papel = papel;
    m_svcAtivada = ativada;
}

QStringList TSefazSimulada::EPECs() const {
    std::lock_guard l(m_trava);
    return m_epecs;
}

QString TSefazSimulada::ConferirTipoEmissao(const QString& tpEmis, const QString& chave) const {
    std::lock_guard l(m_trava);
    if (m_papel == TPapel::Estado) {
        if (tpEmis == QLatin1String("6") || tpEmis == QLatin1String("7"))
            return QStringLiteral("570 Rejeicao: Tipo de Emissao 3, 6 ou 7 so e valido nas contingencias SCAN/SVC");
        if (tpEmis == QLatin1String("4") && !m_epecs.contains(chave))
            return QStringLiteral("468 Rejeicao: NF-e com Tipo Emissao = 4, sem EPEC correspondente");
        return {};
    }
    if (!m_svcAtivada) return QStringLiteral("114 Rejeicao: SVC desabilitada pela SEFAZ de Origem");
    // SVC-SP authorises no NF-e: every type is another's.
    const QString proprio = m_papel == TPapel::SVCAN ? QStringLiteral("6") : m_papel == TPapel::SVCRS ? QStringLiteral("7") : QString();
    if (proprio.isEmpty() || tpEmis != proprio)
        return QStringLiteral("571 Rejeicao: O tpEmis informado diferente de 3 para SCAN, ou 6 ou 7 para SVC");
    return {};
}

QString TSefazSimulada::MotivoDoStatus(int cStat) {
    switch (cStat) {
    case 108: return QStringLiteral("Servico Paralisado Momentaneamente (curto prazo)");
    case 109: return QStringLiteral("Servico Paralisado sem Previsao");
    case 114: return QStringLiteral("SVC desabilitada pela SEFAZ de Origem");
    default: return QStringLiteral("Servico em Operacao");
    }
}

QString TSefazSimulada::IdDoEvento(const QString& chave, const QString& tipo, const QString& seq) {
    // "01" and "1" are the same sequence number.
    return chave.trimmed() + QLatin1Char('|') + tipo.trimmed() + QLatin1Char('|') + QString::number(seq.trimmed().toInt());
}

bool TSefazSimulada::EventoJaRegistrado(const QString& chave, const QString& tipo, const QString& seq) const {
    std::lock_guard l(m_trava);
    // A scripted answer is the authority's own word for this request.
    if (!m_roteiro.empty()) return false;
    return m_eventosRegistrados.contains(IdDoEvento(chave, tipo, seq));
}

void TSefazSimulada::DefinirAmbiente(int tpAmb) {
    std::lock_guard l(m_trava);
    m_ambiente = tpAmb;
}

void TSefazSimulada::DefinirUFs(const QStringList& siglas) {
    std::lock_guard l(m_trava);
    m_codigosUF.clear();
    for (const QString& uf : siglas) m_codigosUF << CodigoDaUF(uf);
}

QString TSefazSimulada::ConferirOrigem(const QString& tpAmb, const QString& cUF) const {
    std::lock_guard l(m_trava);
    if (m_ambiente != 0 && tpAmb.trimmed() != QString::number(m_ambiente))
        return QStringLiteral("252 Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
    if (!cUF.isEmpty() && !m_codigosUF.isEmpty() && !m_codigosUF.contains(cUF.trimmed()))
        return QStringLiteral("226 Rejeicao: Codigo da UF do Emitente diverge da UF autorizadora");
    return {};
}

void TSefazSimulada::DefinirCSC(const QString& idCSC, const QString& csc) {
    std::lock_guard l(m_trava);
    m_cscs.insert(idCSC, csc);
}
void TSefazSimulada::Roteirizar(const TPasso& passo) {
    std::lock_guard l(m_trava);
    m_roteiro.push_back(passo);
}
QHash<QString, QString> TSefazSimulada::Autorizadas() const {
    std::lock_guard l(m_trava);
    return m_autorizadas;
}
void TSefazSimulada::Cancelar(const QString& chave) {
    std::lock_guard l(m_trava);
    m_canceladas.insert(chave, QString::number(++m_protocolo));
}
QStringList TSefazSimulada::Requisicoes() const {
    std::lock_guard l(m_trava);
    return m_requisicoes;
}
std::vector<TSefazSimulada::TChamada> TSefazSimulada::Chamadas() const {
    std::lock_guard l(m_trava);
    return m_chamadas;
}
QString TSefazSimulada::UltimoErro() const {
    std::lock_guard l(m_trava);
    return m_ultimoErro;
}
QString TSefazSimulada::UltimoQrCode() const {
    std::lock_guard l(m_trava);
    return m_ultimoQr;
}
void TSefazSimulada::Recusou(const QString& motivo) {
    std::lock_guard l(m_trava);
    m_ultimoErro = motivo;
}

TSefazSimulada::TPasso TSefazSimulada::ProximoPasso(int padrao) {
    std::lock_guard l(m_trava);
    TPasso p;
    p.cStat = padrao;
    if (!m_roteiro.empty()) {
        p = m_roteiro.front();
        m_roteiro.pop_front();
    }
    t_httpDoPasso = p.http;
    t_atrasoDoPasso = p.segundosAntesDaResposta;
    return p;
}

void TSefazSimulada::Laco() {
    // Each connection on a thread of its own: an authority holding one answer
    // still answers the next request (a key query after a lost answer).
    AtenderAteParar(m_socket, m_parar, [this](int c) {
        const int fd = ::dup(c);
        if (fd < 0) return;
        std::lock_guard l(m_trava);
        m_atendimentos.emplace_back([this, fd] {
            SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1) Atender(ssl);
            SSL_free(ssl);
            ::close(fd);
        });
    });
}

void TSefazSimulada::Atender(void* s) {
    SSL* ssl = static_cast<SSL*>(s);
    QByteArray cabecalho, requisicao;
    if (!HttpsDeTeste::LerBruto(ssl, cabecalho, requisicao)) return;
    int espera = 0, http = 200;
    t_atrasoDoPasso = 0;
    const QByteArray corpo = Responder(cabecalho, requisicao, espera, http);
    // A slow authority: the answer comes, late.
    for (int i = 0; i < t_atrasoDoPasso * 10 && !m_parar; ++i) usleep(100000);
    if (espera > 0) {
        // Holds the line without answering, as an authority that went quiet.
        for (int i = 0; i < espera * 10 && !m_parar; ++i) usleep(100000);
        return;
    }
    const QByteArray texto = http == 200 ? "OK" : http == 404 ? "Not Found" : "Internal Server Error";
    const QByteArray resp = "HTTP/1.1 " + Num(http) + ' ' + texto +
                            "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                            Num(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
    SSL_write(ssl, resp.constData(), static_cast<int>(resp.size()));
    SSL_shutdown(ssl);
}

QByteArray TSefazSimulada::Responder(const QByteArray& cabecalho, const QByteArray& requisicao, int& espera, int& http) {
    // The request line's path and the action of the Content-Type.
    const QList<QByteArray> linhas = cabecalho.split('\n');
    const QList<QByteArray> pedido = linhas.value(0).trimmed().split(' ');
    const QString caminho = QString::fromLatin1(pedido.value(1));
    QString acao;
    for (const QByteArray& l : linhas) {
        if (!l.toLower().startsWith("content-type:")) continue;
        const qsizetype i = l.indexOf("action=\"");
        if (i >= 0) acao = QString::fromLatin1(l.mid(i + 8, l.indexOf('"', i + 8) - i - 8));
    }
    TDocXml doc;
    try {
        doc = LerXmlSeguro(requisicao);
    } catch (const std::exception& e) {
        http = 500;
        return Falha(QString::fromUtf8(e.what()));
    }
    if (xmlNode* cte = BuscarXml(RaizXml(doc.get()), "cteDadosMsg")) return ResponderCTe(caminho, acao, cte, espera, http);
    if (xmlNode* mdfe = BuscarXml(RaizXml(doc.get()), "mdfeDadosMsg")) return ResponderMDFe(caminho, acao, mdfe, espera, http);
    if (xmlNode* dist = BuscarXml(RaizXml(doc.get()), "nfeDistDFeInteresse"))
        return ResponderDistribuicao(caminho, acao, dist, espera, http);
    xmlNode* corpo = BuscarXml(RaizXml(doc.get()), "nfeDadosMsg");
    xmlNode* raiz = corpo ? corpo->children : nullptr;
    while (raiz && raiz->type != XML_ELEMENT_NODE) raiz = raiz->next;
    const QString nome = NomeXml(raiz);
    {
        std::lock_guard l(m_trava);
        m_requisicoes << nome;
        m_chamadas.push_back({caminho, acao, nome});
    }
    const TServico* servico = nullptr;
    for (const TServico& sv : kServicos)
        if (nome == QLatin1String(sv.raiz)) servico = &sv;
    if (!servico || acao != kWsdl + QLatin1String(servico->wsdl) + '/' + QLatin1String(servico->operacao)) {
        http = 500;
        Recusou(QStringLiteral("acao SOAP desconhecida: ") + acao);
        return Falha(QStringLiteral("Unable to handle request. The action '%1' was not recognized.").arg(acao));
    }
    const QString nsDados = QString::fromUtf8(reinterpret_cast<const char*>(corpo->ns ? corpo->ns->href : BAD_CAST ""));
    if (nsDados != kWsdl + QLatin1String(servico->wsdl)) {
        http = 500;
        Recusou(QStringLiteral("nfeDadosMsg fora do namespace do servico"));
        return Falha(QStringLiteral("nfeDadosMsg fora do namespace do servico"));
    }
    const QString ultimo = caminho.section('/', -1).toLower();
    const bool caminhoCerto = ultimo.contains(QLatin1String(servico->caminho)) &&
                              (QLatin1String(servico->raiz) != QLatin1String("enviNFe") || !ultimo.contains("retautorizacao"));
    if (!caminhoCerto) {
        http = 404;
        Recusou(QStringLiteral("endereco de outro servico: ") + caminho);
        return "<html><body><h1>404 - Not Found</h1></body></html>";
    }
    t_httpDoPasso = 200;
    QByteArray resposta;
    if (nome == QLatin1String("enviNFe")) resposta = RespostaAutorizacao(raiz, espera);
    else if (nome == QLatin1String("consReciNFe")) resposta = RespostaRecibo(raiz, espera);
    else if (nome == QLatin1String("consSitNFe")) resposta = RespostaConsulta(raiz, espera);
    else if (nome == QLatin1String("envEvento")) resposta = RespostaEvento(raiz, espera);
    else if (nome == QLatin1String("inutNFe")) resposta = RespostaInutilizacao(raiz, espera);
    else if (nome == QLatin1String("ConsCad")) resposta = RespostaCadastro(raiz, espera);
    if (!resposta.isEmpty()) {
        http = t_httpDoPasso;
        return resposta;
    }
    bool desligada = false;
    {
        std::lock_guard l(m_trava);
        desligada = m_papel != TPapel::Estado && !m_svcAtivada;
    }
    TPasso p = desligada ? TPasso{} : ProximoPasso(107);
    if (desligada) {
        p.cStat = 114;
        p.xMotivo = QStringLiteral("SVC desabilitada pela SEFAZ de Origem");
    }
    http = p.http;
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    return Envelope("<retConsStatServ " + kNs + " versao=\"4.00\"><tpAmb>" + TextoDe(raiz, "tpAmb").toLatin1() +
                        "</tpAmb><verAplic>SIM-1.0</verAplic><cStat>" + Num(p.cStat) + "</cStat><xMotivo>" +
                        Esc(p.xMotivo.isEmpty() ? MotivoDoStatus(p.cStat) : p.xMotivo) + "</xMotivo><cUF>" +
                        TextoDe(raiz, "cUF").toLatin1() + "</cUF><dhRecbto>" + Agora() + "</dhRecbto></retConsStatServ>",
                    "NFeStatusServico4");
}
QString TSefazSimulada::ConferirNota(void* n) {
    xmlNode* nfe = static_cast<xmlNode*>(n);
    xmlNode* inf = FilhoXml(nfe, "infNFe");
    xmlNode* emitente = FilhoXml(inf, "emit");
    const QString cnpj = TextoXml(FilhoXml(emitente, "CNPJ"));
    if (!cnpj.isEmpty() && !CnpjValido(cnpj)) return QStringLiteral("207 Rejeicao: CNPJ do emitente invalido");
    const QString uf = TextoDe(FilhoXml(emitente, "enderEmit"), "UF");
    if (!ConferirInscricaoEstadual(TextoXml(FilhoXml(emitente, "IE")), uf).isEmpty())
        return QStringLiteral("209 Rejeicao: IE do emitente invalida");
    xmlNode* ide = FilhoXml(inf, "ide");
    if (TextoXml(FilhoXml(ide, "mod")) != QLatin1String("65")) return {};
    xmlNode* supl = FilhoXml(nfe, "infNFeSupl");
    const QString qr = TextoXml(FilhoXml(supl, "qrCode")).trimmed();
    {
        std::lock_guard l(m_trava);
        m_ultimoQr = qr;
    }
    if (!supl || qr.isEmpty()) return QStringLiteral("394 Rejeicao: Nota Fiscal sem a informacao do QR-Code");
    // Version 2: the last field is the SHA-1 of the others followed by the
    // shop's CSC, whose id is the field before it.
    const QString p = QUrlQuery(QUrl(qr).query()).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
    const QStringList campos = p.split('|');
    if (campos.size() < 5 || campos.value(0) != AtributoXml(inf, "Id").mid(3))
        return QStringLiteral("464 Rejeicao: Codigo de Hash no QR-Code difere do calculado");
    if (campos.value(1) != QLatin1String("2")) return {};
    QString id = campos.value(campos.size() - 2), csc;
    {
        std::lock_guard l(m_trava);
        for (auto i = m_cscs.cbegin(); i != m_cscs.cend(); ++i)
            if (QString(i.key()).remove(QRegularExpression("^0+")) == id) csc = i.value();
    }
    const QString semHash = campos.mid(0, campos.size() - 1).join('|');
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((semHash + csc).toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    if (csc.isEmpty() || hash != campos.last().toUpper())
        return QStringLiteral("464 Rejeicao: Codigo de Hash no QR-Code difere do calculado");
    return {};
}

QByteArray TSefazSimulada::ProtocoloDe(const TNotaRecebida& nota, const TPasso& p) {
    const bool autoriza = p.cStat == 100 || p.cStat == 120 || p.cStat == 150;
    const bool alheia = !p.chaveAlheia.isEmpty() || p.digestAlheio || p.ambienteAlheio || p.semNProt;
    QByteArray prot;
    if (autoriza || p.cStat == 110 || p.cStat == 301 || p.cStat == 302) {
        prot = Num(++m_protocolo);
        // An answer that is not the note's leaves the note unknown here.
        if (autoriza && !alheia) {
            std::lock_guard l(m_trava);
            m_autorizadas.insert(nota.chave, QString::fromLatin1(prot));
            m_digests.insert(nota.chave, nota.digVal);
        } else if (!autoriza && !alheia) {
            std::lock_guard l(m_trava);
            m_denegadas.insert(nota.chave, QString::fromLatin1(prot));
            m_digests.insert(nota.chave, nota.digVal);
        }
    }
    QString motivo = p.xMotivo;
    if (motivo.isEmpty())
        motivo = p.cStat == 150    ? QStringLiteral("Autorizado o uso da NF-e, autorizacao fora de prazo")
                 : autoriza        ? QStringLiteral("Autorizado o uso da NF-e")
                 : !prot.isEmpty() ? QStringLiteral("Uso Denegado")
                 : p.cStat == 204  ? QStringLiteral("Rejeicao: Duplicidade de NF-e")
                 : p.cStat == 205  ? QStringLiteral("Rejeicao: NF-e esta denegada na base de dados da SEFAZ")
                 : p.cStat == 539  ? "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso [chNFe:" + p.chaveDivergente + "]"
                                   : QStringLiteral("Rejeicao %1").arg(p.cStat);
    if (autoriza && !alheia && AntesDeResponder) AntesDeResponder();
    const QString chave = p.chaveAlheia.isEmpty() ? nota.chave : p.chaveAlheia;
    const QString amb = p.ambienteAlheio ? OutroAmbiente(nota.tpAmb) : nota.tpAmb;
    const QString dig = p.digestAlheio ? QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=") : nota.digVal;
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>" + amb.toLatin1() + "</tpAmb><verAplic>SIM-1.0</verAplic><chNFe>" +
           chave.toLatin1() + "</chNFe><dhRecbto>" + Agora() + "</dhRecbto>" +
           (prot.isEmpty() || p.semNProt ? QByteArray() : "<nProt>" + prot + "</nProt>") + "<digVal>" + dig.toLatin1() +
           "</digVal><cStat>" + Num(p.cStat) + "</cStat><xMotivo>" + Esc(motivo) + "</xMotivo></infProt></protNFe>";
}

QByteArray TSefazSimulada::RespostaAutorizacao(void* r, int& espera) {
    xmlNode* lote = static_cast<xmlNode*>(r);
    xmlNode* nfe = BuscarXml(lote, "NFe");
    xmlNode* inf = BuscarXml(nfe, "infNFe");
    TNotaRecebida nota;
    nota.chave = AtributoXml(inf, "Id").mid(3);
    nota.digVal = TextoDe(FilhoXml(nfe, "Signature"), "DigestValue").trimmed();
    nota.tpAmb = TextoDe(FilhoXml(inf, "ide"), "tpAmb").trimmed();
    const QByteArray amb = nota.tpAmb.toLatin1();
    auto lote_ = [&](int cStat, const QString& motivo, const QByteArray& resto) {
        return Envelope("<retEnviNFe " + kNs + " versao=\"4.00\"><tpAmb>" + amb + "</tpAmb><verAplic>SIM-1.0</verAplic><cStat>" +
                            Num(cStat) + "</cStat><xMotivo>" + Esc(motivo) + "</xMotivo><cUF>" +
                            nota.chave.left(2).toLatin1() + "</cUF><dhRecbto>" + Agora() + "</dhRecbto>" + resto +
                            "</retEnviNFe>",
                        "NFeAutorizacao4");
    };
    auto rejeitar = [&](int cStat, const QString& motivo) {
        Recusou(motivo);
        return lote_(cStat, motivo, {});
    };
    // The batch as a document of its own, for the schema and the signature.
    TDocXml sozinho(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(sozinho.get(), xmlDocCopyNode(lote, sozinho.get(), 1));
    const QStringList erros = ErrosDoEsquema(sozinho.get(), m_pastaEsquemas, EsquemaFiscal::PacoteReforma, "enviNFe_v4.00.xsd");
    if (!erros.isEmpty()) return rejeitar(225, "Rejeicao: Falha no Schema XML do lote de NFe " + erros.first());
    QString erroAss;
    if (!AssinaturaXml::Verificar(sozinho.get(), &erroAss)) return rejeitar(297, "Rejeicao: Assinatura difere do calculado");
    xmlNode* ide = FilhoXml(inf, "ide");
    if (const QString recusa = ConferirOrigem(nota.tpAmb, TextoDe(ide, "cUF").trimmed()); !recusa.isEmpty())
        return rejeitar(recusa.left(3).toInt(), recusa.mid(4));
    if (!ChaveAcesso::Valida(nota.chave)) return rejeitar(236, "Rejeicao: Chave de Acesso com digito verificador invalido");
    if (const QString recusa = ConferirNota(nfe); !recusa.isEmpty()) return rejeitar(recusa.left(3).toInt(), recusa.mid(4));
    if (ConferenciaSefazSimulada::ChaveDosCampos(inf) != nota.chave)
        return rejeitar(502, QStringLiteral("Rejeicao: Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos "
                                            "campos correspondentes"));
    // The issuer's CNPJ base must be the one of the certificate that signed the note.
    const QString cnpjEmitente = TextoDe(FilhoXml(inf, "emit"), "CNPJ").trimmed();
    const QString cnpjCertificado = ConferenciaSefazSimulada::CnpjDoCertificado(nfe);
    if (!cnpjEmitente.isEmpty() && cnpjCertificado.left(8) != cnpjEmitente.left(8))
        return rejeitar(213, QStringLiteral("Rejeicao: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital"));
    if (const QString recusa = ConferirTipoEmissao(TextoDe(FilhoXml(inf, "ide"), "tpEmis").trimmed(), nota.chave);
        !recusa.isEmpty())
        return rejeitar(recusa.left(3).toInt(), recusa.mid(4));
    {
        std::lock_guard l(m_trava);
        m_recebidas.insert(nota.chave, nota.digVal);
    }

    QString jaAutorizada;
    bool jaDenegada = false;
    {
        std::lock_guard l(m_trava);
        jaAutorizada = m_autorizadas.value(nota.chave);
        jaDenegada = m_denegadas.contains(nota.chave);
    }
    // A key the authority already authorised is a duplicate, and one it
    // denied stays denied, as the real one answers.
    TPasso p = ProximoPasso(jaDenegada ? 205 : jaAutorizada.isEmpty() ? 100 : 204);
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    if (p.cStat == 103) {
        // Received: the result is asked for by the receipt.
        const QByteArray nRec = Num(++m_recibo);
        {
            std::lock_guard l(m_trava);
            m_lotes.insert(QString::fromLatin1(nRec), nota);
        }
        return lote_(103, QStringLiteral("Lote recebido com sucesso"),
                     "<infRec><nRec>" + nRec + "</nRec><tMed>" + Num(p.tMed) + "</tMed></infRec>");
    }
    if (p.cStat == 204 && p.xMotivo.isEmpty() && !jaAutorizada.isEmpty())
        p.xMotivo = QStringLiteral("Rejeicao: Duplicidade de NF-e [nProt:%1]").arg(jaAutorizada);
    if (p.semProtocolo) return lote_(p.cStat, p.xMotivo.isEmpty() ? QStringLiteral("Autorizado o uso da NF-e") : p.xMotivo, {});
    return lote_(104, QStringLiteral("Lote processado"), ProtocoloDe(nota, p));
}

QByteArray TSefazSimulada::RespostaRecibo(void* r, int& espera) {
    xmlNode* cons = static_cast<xmlNode*>(r);
    const QString nRec = TextoDe(cons, "nRec").trimmed();
    TNotaRecebida nota;
    bool existe = false, jaAutorizada = false;
    {
        std::lock_guard l(m_trava);
        existe = m_lotes.contains(nRec);
        nota = m_lotes.value(nRec);
        jaAutorizada = m_autorizadas.contains(nota.chave);
    }
    const QByteArray amb = TextoDe(cons, "tpAmb").toLatin1();
    auto resposta = [&](int cStat, const QString& motivo, const QByteArray& resto) {
        return Envelope("<retConsReciNFe " + kNs + " versao=\"4.00\"><tpAmb>" + amb + "</tpAmb><verAplic>SIM-1.0</verAplic><nRec>" +
                            nRec.toLatin1() + "</nRec><cStat>" + Num(cStat) + "</cStat><xMotivo>" + Esc(motivo) +
                            "</xMotivo><cUF>35</cUF><dhRecbto>" + Agora() + "</dhRecbto>" + resto + "</retConsReciNFe>",
                        "NFeRetAutorizacao4");
    };
    if (!existe) return resposta(106, QStringLiteral("Rejeicao: Lote nao localizado"), {});
    TPasso p = ProximoPasso(jaAutorizada ? 204 : 100);
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    if (p.cStat == 105) return resposta(105, QStringLiteral("Lote em processamento"), {});
    {
        std::lock_guard l(m_trava);
        m_lotes.remove(nRec);
    }
    if (p.semProtocolo) return resposta(p.cStat, p.xMotivo, {});
    return resposta(104, QStringLiteral("Lote processado"), ProtocoloDe(nota, p));
}

QByteArray TSefazSimulada::RespostaConsulta(void* r, int& espera) {
    xmlNode* cons = static_cast<xmlNode*>(r);
    const QString chave = TextoDe(cons, "chNFe");
    const QString tpAmb = TextoDe(cons, "tpAmb").trimmed();
    QString prot, dig, cancelamento, denegacao;
    {
        std::lock_guard l(m_trava);
        prot = m_autorizadas.value(chave);
        dig = m_digests.value(chave);
        cancelamento = m_canceladas.value(chave);
        denegacao = m_denegadas.value(chave);
    }
    const QString fora = ConferirOrigem(tpAmb, {});
    TPasso p = !fora.isEmpty()        ? TPasso{}
               : !denegacao.isEmpty() ? ProximoPasso(302)
                                      : ProximoPasso(prot.isEmpty() ? 217 : cancelamento.isEmpty() ? 100 : 101);
    if (!fora.isEmpty()) {
        Recusou(fora);
        p.cStat = fora.left(3).toInt();
        p.xMotivo = fora.mid(4);
    }
    espera = p.segundosSemResposta;
    // A query scripted to find the key denied: the authority holds the
    // denial of the note it received, with its protocol.
    const bool denegada = p.cStat == 110 || p.cStat == 301 || p.cStat == 302 || p.cStat == 303;
    if (denegada && denegacao.isEmpty()) {
        std::lock_guard l(m_trava);
        dig = m_recebidas.value(chave);
        if (!dig.isEmpty()) {
            denegacao = QString::number(++m_protocolo);
            m_denegadas.insert(chave, denegacao);
            m_digests.insert(chave, dig);
        }
    }
    if (denegada && !denegacao.isEmpty()) {
        std::lock_guard l(m_trava);
        dig = m_digests.value(chave);
    }
    // A query scripted to find the key authorised: from then on the authority
    // holds it, with a protocol and the digest of the note it received.
    if ((p.cStat == 100 || p.cStat == 150) && prot.isEmpty()) {
        std::lock_guard l(m_trava);
        dig = m_recebidas.value(chave);
        if (!dig.isEmpty()) {
            prot = QString::number(++m_protocolo);
            m_autorizadas.insert(chave, prot);
            m_digests.insert(chave, dig);
        }
    }
    if (!p.bruto.isEmpty()) return p.bruto;
    // A cancelled note is answered with its authorisation and the
    // cancellation event, as the authority keeps them.
    const bool cancelada = (p.cStat == 101 || p.cStat == 151 || p.cStat == 155) && !prot.isEmpty();
    if (cancelada && cancelamento.isEmpty()) cancelamento = QString::number(++m_protocolo);
    const bool comProtocolo = !prot.isEmpty() && !p.semProtocolo && (p.cStat == 100 || p.cStat == 150 || cancelada);
    const QString chaveResp = p.chaveAlheia.isEmpty() ? chave : p.chaveAlheia;
    const QString amb = p.ambienteAlheio ? OutroAmbiente(tpAmb) : tpAmb;
    const QString motivo = !p.xMotivo.isEmpty() ? p.xMotivo
                           : p.cStat == 100     ? QStringLiteral("Autorizado o uso da NF-e")
                           : cancelada          ? QStringLiteral("Cancelamento de NF-e homologado")
                           : denegada           ? QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatario")
                           : p.cStat == 217     ? QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ")
                                                : QStringLiteral("Rejeicao %1").arg(p.cStat);
    QByteArray r2 = "<retConsSitNFe " + kNs + " versao=\"4.00\"><tpAmb>" + amb.toLatin1() +
                    "</tpAmb><verAplic>SIM-1.0</verAplic><cStat>" + Num(p.cStat) + "</cStat><xMotivo>" + Esc(motivo) +
                    "</xMotivo><cUF>" + chave.left(2).toLatin1() + "</cUF><dhRecbto>" + Agora() + "</dhRecbto><chNFe>" +
                    chaveResp.toLatin1() + "</chNFe>";
    if (comProtocolo)
        r2 += "<protNFe versao=\"4.00\"><infProt><tpAmb>" + amb.toLatin1() + "</tpAmb><verAplic>SIM-1.0</verAplic><chNFe>" +
              chaveResp.toLatin1() + "</chNFe><dhRecbto>" + Agora() + "</dhRecbto>" +
              (p.semNProt ? QByteArray() : "<nProt>" + prot.toLatin1() + "</nProt>") + "<digVal>" +
              (p.digestAlheio ? QByteArray("AAAAAAAAAAAAAAAAAAAAAAAAAAA=") : dig.toLatin1()) +
              "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    if (denegada && !denegacao.isEmpty() && !p.semProtocolo)
        r2 += "<protNFe versao=\"4.00\"><infProt><tpAmb>" + amb.toLatin1() + "</tpAmb><verAplic>SIM-1.0</verAplic><chNFe>" +
              chaveResp.toLatin1() + "</chNFe><dhRecbto>" + Agora() + "</dhRecbto><nProt>" + denegacao.toLatin1() +
              "</nProt><digVal>" + dig.toLatin1() + "</digVal><cStat>" + Num(p.cStat) + "</cStat><xMotivo>" + Esc(motivo) +
              "</xMotivo></infProt></protNFe>";
    if (cancelada)
        r2 += "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + chave.toLatin1() +
              "01\"><cOrgao>" + chave.left(2).toLatin1() + "</cOrgao><tpAmb>" + tpAmb.toLatin1() +
              "</tpAmb><chNFe>" + chave.toLatin1() + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
              "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>" + tpAmb.toLatin1() +
              "</tpAmb><verAplic>SIM-1.0</verAplic><cOrgao>" + chave.left(2).toLatin1() +
              "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + chave.toLatin1() +
              "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>" + Agora() +
              "</dhRegEvento><nProt>" + cancelamento.toLatin1() + "</nProt></infEvento></retEvento></procEventoNFe>";
    return Envelope(r2 + "</retConsSitNFe>", "NFeConsultaProtocolo4");
}

QByteArray TSefazSimulada::RespostaEvento(void* r, int& espera) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    // The batch's schema is the one of its kind of event; each event is signed.
    const QString tipo = TextoDe(raiz, "tpEvento");
    const bool doDestinatario = tipo.startsWith(QLatin1String("2102"));
    const char* xsd = doDestinatario                    ? "envConfRecebto_v1.00.xsd"
                      : tipo == QLatin1String("110110") ? "envCCe_v1.00.xsd"
                      : tipo == QLatin1String("110112") ? "envEventoCancSubst_v1.00.xsd"
                      : tipo == QLatin1String("110750") ? "envEventoEConf_v1.00.xsd"
                      : tipo == QLatin1String("110751") ? "envEventoCancEConf_v1.00.xsd"
                      : tipo == QLatin1String("110140") ? "envEPEC_v1.00.xsd"
                                                        : "envEventoCancNFe_v1.00.xsd";
    const QByteArray amb = TextoDe(raiz, "tpAmb").toLatin1();
    const QByteArray orgao = doDestinatario ? QByteArray("91") : QByteArray("35");
    if (doDestinatario) {
        std::lock_guard l(m_trava);
        m_eventosDestinatario << XmlDoNo(raiz->doc, raiz);
    }
    auto lote = [&](int cStat, const QString& motivo, const QByteArray& resto) {
        return Envelope("<retEnvEvento " + kNs + " versao=\"1.00\"><idLote>1</idLote><tpAmb>" + amb +
                            "</tpAmb><verAplic>SIM-1.0</verAplic><cOrgao>" + orgao + "</cOrgao><cStat>" + Num(cStat) + "</cStat><xMotivo>" +
                            Esc(motivo) + "</xMotivo>" + resto + "</retEnvEvento>",
                        "NFeRecepcaoEvento4");
    };
    QString recusa = Conferir(raiz, xsd);
    if (recusa.isEmpty()) recusa = ConferirOrigem(QString::fromLatin1(amb), {});
    if (recusa.isEmpty()) recusa = ConferirAutorDoEvento(raiz);
    if (!recusa.isEmpty()) {
        Recusou(recusa);
        return lote(recusa.left(3).toInt(), recusa.mid(4), {});
    }
    // The recipient's refusals and a repeated event are event results inside a processed batch.
    QString recusaDoEvento = doDestinatario ? ConferirEventoDoDestinatario(raiz) : QString();
    if (recusaDoEvento.isEmpty() && EventoJaRegistrado(TextoDe(raiz, "chNFe"), tipo, TextoDe(raiz, "nSeqEvento")))
        recusaDoEvento = QStringLiteral("573 Rejeicao: Duplicidade de Evento");
    TPasso p = recusaDoEvento.isEmpty() ? ProximoPasso(135) : TPasso{};
    if (!recusaDoEvento.isEmpty()) {
        Recusou(recusaDoEvento);
        p.cStat = recusaDoEvento.left(3).toInt();
        p.xMotivo = recusaDoEvento.mid(4);
    }
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    if (p.semProtocolo) return lote(128, QStringLiteral("Lote de Evento Processado"), {});
    const QString chave = TextoDe(raiz, "chNFe");
    const bool registra = p.cStat == 135 || p.cStat == 136 || p.cStat == 155;
    const QByteArray prot = registra ? Num(++m_protocolo) : QByteArray();
    if (registra && tipo == QLatin1String("110111") && p.chaveAlheia.isEmpty()) {
        std::lock_guard l(m_trava);
        m_canceladas.insert(chave, QString::fromLatin1(prot));
    }
    if (registra && tipo == QLatin1String("110140") && p.chaveAlheia.isEmpty()) {
        std::lock_guard l(m_trava);
        m_epecs << chave;
    }
    if (registra && p.chaveAlheia.isEmpty()) {
        std::lock_guard l(m_trava);
        m_eventosRegistrados << IdDoEvento(chave, tipo, TextoDe(raiz, "nSeqEvento"));
    }
    if (registra && doDestinatario && p.chaveAlheia.isEmpty()) {
        std::lock_guard l(m_trava);
        m_manifestacoes[chave] << tipo;
    }
    const QString chaveResp = p.chaveAlheia.isEmpty() ? chave : p.chaveAlheia;
    const QString motivoEvento = !p.xMotivo.isEmpty() ? p.xMotivo
                                 : registra        ? QStringLiteral("Evento registrado e vinculado a NF-e")
                                                   : QStringLiteral("Rejeicao %1").arg(p.cStat);
    const QByteArray ambResp = p.ambienteAlheio ? OutroAmbiente(QString::fromLatin1(amb)).toLatin1() : amb;
    return lote(128, QStringLiteral("Lote de Evento Processado"),
                "<retEvento versao=\"1.00\"><infEvento><tpAmb>" + ambResp + "</tpAmb><verAplic>SIM-1.0</verAplic>"
                "<cOrgao>" + orgao + "</cOrgao><cStat>" + Num(p.cStat) + "</cStat><xMotivo>" + Esc(motivoEvento) + "</xMotivo><chNFe>" +
                    chaveResp.toLatin1() + "</chNFe><tpEvento>" + tipo.toLatin1() + "</tpEvento><nSeqEvento>" +
                    TextoDe(raiz, "nSeqEvento").toLatin1() + "</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento>" +
                    (prot.isEmpty() || p.semNProt ? QByteArray() : "<nProt>" + prot + "</nProt>") +
                    "</infEvento></retEvento>");
}

QByteArray TSefazSimulada::RespostaInutilizacao(void* r, int& espera) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    xmlNode* inf = FilhoXml(raiz, "infInut");
    QString recusa = Conferir(raiz, "inutNFe_v4.00.xsd");
    if (recusa.isEmpty()) recusa = ConferirOrigem(TextoDe(inf, "tpAmb"), TextoDe(inf, "cUF").trimmed());
    if (recusa.isEmpty() && ConferenciaSefazSimulada::CnpjDoCertificado(raiz).left(8) != TextoDe(inf, "CNPJ").trimmed().left(8))
        recusa = QStringLiteral("213 Rejeicao: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital");
    if (!recusa.isEmpty()) Recusou(recusa);
    TPasso p;
    if (recusa.isEmpty()) p = ProximoPasso(102);
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const int cStat = recusa.isEmpty() ? p.cStat : recusa.left(3).toInt();
    const QString motivo = !recusa.isEmpty()   ? recusa.mid(4)
                           : !p.xMotivo.isEmpty() ? p.xMotivo
                           : cStat == 102        ? QStringLiteral("Inutilizacao de numero homologado")
                                                 : QStringLiteral("Rejeicao %1").arg(cStat);
    // The answer repeats the request's fields (unless scripted as another request's).
    QByteArray campos;
    for (const char* c : {"ano", "CNPJ", "mod", "serie", "nNFIni", "nNFFin"})
        campos += QByteArray("<") + c + ">" + p.camposTrocados.value(c, TextoDe(inf, c)).toLatin1() + "</" + c + ">";
    return Envelope("<retInutNFe " + kNs + " versao=\"4.00\"><infInut><tpAmb>" + TextoDe(inf, "tpAmb").toLatin1() +
                        "</tpAmb><verAplic>SIM-1.0</verAplic><cStat>" + Num(cStat) + "</cStat><xMotivo>" + Esc(motivo) +
                        "</xMotivo><cUF>" + p.camposTrocados.value("cUF", TextoDe(inf, "cUF")).toLatin1() + "</cUF>" + campos +
                        "<dhRecbto>" + Agora() + "</dhRecbto>" +
                        (cStat == 102 ? "<nProt>" + Num(++m_protocolo) + "</nProt>" : QByteArray()) +
                        "</infInut></retInutNFe>",
                    "NFeInutilizacao4");
}

void TSefazSimulada::Cadastrar(const QString& documento, const TContribuinte& c) {
    std::lock_guard l(m_trava);
    m_contribuintes[(documento.size() == 11 ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:")) + documento].push_back(c);
}

// The state's registry: the request checked against consCad (unsigned, of
// the previous package), the registrations of the document asked, or 259.
QByteArray TSefazSimulada::RespostaCadastro(void* r, int& espera) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    TDocXml sozinho(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(sozinho.get(), xmlDocCopyNode(raiz, sozinho.get(), 1));
    const QStringList erros = ErrosDoEsquema(sozinho.get(), m_pastaEsquemas, EsquemaFiscal::PacoteAnterior, "consCad_v2.00.xsd");
    xmlNode* inf = FilhoXml(raiz, "infCons");
    const QString uf = TextoDe(inf, "UF");
    const bool cpf = FilhoXml(inf, "CPF") != nullptr;
    const QString documento = cpf ? TextoDe(inf, "CPF") : TextoDe(inf, "CNPJ");
    std::vector<TContribuinte> achados;
    {
        std::lock_guard l(m_trava);
        achados = m_contribuintes.value((cpf ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:")) + documento);
    }
    TPasso p = ProximoPasso(achados.empty() ? 259 : 111);
    if (!erros.isEmpty()) {
        Recusou(erros.first());
        p.cStat = 215;
        p.xMotivo = QStringLiteral("Rejeicao: Falha no schema XML ") + erros.first();
    }
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const QByteArray tag = cpf ? "CPF" : "CNPJ";
    QByteArray cadastros;
    if (p.cStat == 111)
        for (const TContribuinte& c : achados)
            cadastros += "<infCad><IE>" + c.IE.toLatin1() + "</IE><" + tag + ">" + documento.toLatin1() + "</" + tag + "><UF>" +
                         uf.toLatin1() + "</UF><cSit>" + Num(c.cSit) + "</cSit><indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe>"
                         "<xNome>" + Esc(c.xNome) + "</xNome><xRegApur>" + Esc(c.xRegApur) + "</xRegApur></infCad>";
    const QString motivo = !p.xMotivo.isEmpty() ? p.xMotivo
                           : p.cStat == 111     ? QStringLiteral("Consulta cadastro com uma ocorrencia")
                                                : QStringLiteral("Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF");
    return Envelope("<retConsCad " + kNs + " versao=\"2.00\"><infCons><verAplic>SIM-1.0</verAplic><cStat>" + Num(p.cStat) +
                        "</cStat><xMotivo>" + Esc(motivo) + "</xMotivo><UF>" + uf.toLatin1() + "</UF><" + tag + ">" +
                        documento.toLatin1() + "</" + tag + "><dhCons>" + Agora() + "</dhCons><cUF>35</cUF>" + cadastros +
                        "</infCons></retConsCad>",
                    "CadConsultaCadastro4");
}

QString TSefazSimulada::Conferir(void* r, const char* xsd) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    TDocXml sozinho(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(sozinho.get(), xmlDocCopyNode(raiz, sozinho.get(), 1));
    QString recusa;
    const QStringList erros = ErrosDoEsquema(sozinho.get(), m_pastaEsquemas, EsquemaFiscal::PacoteReforma, xsd);
    if (!erros.isEmpty())
        recusa = "215 Rejeicao: Falha no schema XML " + erros.first();
    else if (!AssinaturaXml::Verificar(sozinho.get()))
        recusa = QStringLiteral("297 Rejeicao: Assinatura difere do calculado");
    if (!recusa.isEmpty()) Recusou(recusa);
    return recusa;
}

// An issuer's event (cancellation, correction letter, cancellation by
// substitution) about a note the authority does not hold (494), or whose
// author is not the note's issuer (574). The other kinds (EPEC, the card
// reconciliation) keep the checks of their own steps.
QString TSefazSimulada::ConferirAutorDoEvento(void* r) {
    xmlNode* inf = BuscarXml(static_cast<xmlNode*>(r), "infEvento");
    const QString chave = TextoDe(inf, "chNFe").trimmed();
    static const QStringList doEmitente = {QStringLiteral("110110"), QStringLiteral("110111"), QStringLiteral("110112")};
    if (!doEmitente.contains(TextoDe(inf, "tpEvento").trimmed())) return {};
    {
        std::lock_guard l(m_trava);
        if (!m_autorizadas.contains(chave) && !m_denegadas.contains(chave))
            return QStringLiteral("494 Rejeicao: Chave de Acesso inexistente");
    }
    QString autor = TextoDe(inf, "CNPJ").trimmed();
    if (autor.isEmpty()) autor = TextoDe(inf, "CPF").trimmed();
    if (autor.rightJustified(14, '0') != chave.mid(6, 14))
        return QStringLiteral("574 Rejeicao: O autor do evento diverge do emissor da NF-e");
    return {};
}
