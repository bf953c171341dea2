#include "sim/nfse/NFSeNacionalSimulada.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/Xml.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
const QString kNs = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");

QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QByteArray Erros(int& http, const QList<std::pair<QString, QString>>& erros) {
    http = 400;
    QJsonArray a;
    for (const auto& [codigo, descricao] : erros)
        a.append(QJsonObject{{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Descricao"), descricao}});
    return Json({{QStringLiteral("erros"), a}});
}

QString Texto(xmlNode* raiz, const char* nome) { return TextoDe(raiz, nome).trimmed(); }

bool Casa(const QString& valor, const char* padrao) {
    return QRegularExpression(QLatin1String(padrao)).match(valor).hasMatch();
}

// The first element of the layout that is missing or out of its pattern; empty when none.
QString ForaDoLeiaute(xmlNode* inf) {
    const struct {
        const char* nome;
        const char* padrao;
    } campos[] = {
        {"tpAmb", "^[12]$"}, {"dhEmi", "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[-+]\\d{2}:\\d{2}$"},
        {"verAplic", "^.{1,20}$"}, {"serie", "^\\d{1,5}$"}, {"nDPS", "^[1-9]\\d{0,14}$"}, {"dCompet", "^\\d{4}-\\d{2}-\\d{2}$"},
        {"cLocEmi", "^\\d{7}$"}, {"opSimpNac", "^[123]$"}, {"xNome", "^.{1,300}$"}, {"cMun", "^\\d{7}$"},
        {"CEP", "^\\d{8}$"}, {"xLgr", "^.{1,255}$"}, {"nro", "^.{1,60}$"}, {"xBairro", "^.{1,60}$"},
        {"cLocPrestacao", "^\\d{7}$"}, {"cTribNac", "^\\d{6}$"}, {"xDescServ", "^.{1,2000}$"},
        {"vServ", "^\\d{1,13}\\.\\d{2}$"}, {"tribISSQN", "^[1-4]$"}, {"tpRetISSQN", "^[123]$"},
    };
    for (const auto& c : campos)
        if (!Casa(Texto(inf, c.nome), c.padrao)) return QLatin1String(c.nome);
    xmlNode* toma = BuscarXml(inf, "toma");
    if (!toma || (!Casa(Texto(toma, "CPF"), "^\\d{11}$") && !Casa(Texto(toma, "CNPJ"), "^[0-9A-Z]{12}\\d{2}$")))
        return QStringLiteral("toma");
    const QString aliq = Texto(inf, "pAliq");
    if (!aliq.isEmpty() && !Casa(aliq, "^\\d{1,2}\\.\\d{2}$")) return QStringLiteral("pAliq");
    return {};
}
}  // namespace

TNFSeNacionalSimulada::TNFSeNacionalSimulada() : TServicoHttpsDeTeste(QStringLiteral("nfse-sim-ca.pem"), true) { Iniciar(); }

TNFSeNacionalSimulada::~TNFSeNacionalSimulada() { Parar(); }

QString TNFSeNacionalSimulada::Base() const { return QStringLiteral("https://127.0.0.1:%1/SefinNacional").arg(Porta()); }

void TNFSeNacionalSimulada::Guardar(bool& campo, bool valor) {
    std::lock_guard<std::mutex> l(m_trava);
    campo = valor;
}

void TNFSeNacionalSimulada::ResponderEventos(int http, const QByteArray& corpo) {
    std::lock_guard l(m_trava);
    m_httpEventos = http;
    m_corpoEventos = corpo;
}

void TNFSeNacionalSimulada::PerderProximaResposta() { Guardar(m_perder, true); }

void TNFSeNacionalSimulada::Registrar(const QString& idDps) {
    std::lock_guard<std::mutex> l(m_trava);
    Emitir(idDps, {});
}

QList<TNFSeNacionalSimulada::TNota> TNFSeNacionalSimulada::Notas() const {
    std::lock_guard<std::mutex> l(m_trava);
    return m_notas;
}

QStringList TNFSeNacionalSimulada::Recebidas() const {
    std::lock_guard<std::mutex> l(m_trava);
    return m_recebidas;
}

TNFSeNacionalSimulada::TNota TNFSeNacionalSimulada::Emitir(const QString& idDps, const QString& dps) {
    TNota n;
    n.idDps = idDps;
    n.numero = QString::number(m_notas.size() + 1);
    // City 7, environment 1, registration type 1, registration 14, number 13, year-month 4, code 9, check digit 1.
    const QString municipio = idDps.mid(3, 7), inscricao = idDps.mid(11, 14);
    n.chave = municipio + QStringLiteral("2") + idDps.mid(10, 1) + inscricao + n.numero.rightJustified(13, QLatin1Char('0')) +
              QStringLiteral("2612") + QString::number(100000000 + m_notas.size()).right(9) + QStringLiteral("7");
    n.dps = dps;
    m_notas << n;
    return n;
}

void TNFSeNacionalSimulada::CancelarForaDoSistema(const QString& chave, const QString& codigo, const QString& motivo) {
    std::lock_guard<std::mutex> l(m_trava);
    for (TNota& n : m_notas)
        if (n.chave == chave) {
            n.cancelamento = codigo;
            n.motivoCancelamento = motivo;
        }
}

QByteArray TNFSeNacionalSimulada::Evento(const TNota& n) const {
    const QString xml = QStringLiteral("<evento versao=\"1.01\" xmlns=\"%1\"><infEvento Id=\"EVT%2%3001\"><verAplic>SefinNac</verAplic>"
                                       "<dhProc>2026-12-20T10:30:00-03:00</dhProc><nSeqEvento>1</nSeqEvento><pedRegEvento><infPedReg>"
                                       "<chNFSe>%2</chNFSe><e%3><xDesc>Cancelamento de NFS-e</xDesc><cMotivo>1</cMotivo><xMotivo>%4"
                                       "</xMotivo></e%3></infPedReg></pedRegEvento></infEvento></evento>")
                            .arg(kNs, n.chave, n.cancelamento, n.motivoCancelamento.toHtmlEscaped());
    return TClienteCTe::Gzip(xml.toUtf8()).toBase64();
}

QByteArray TNFSeNacionalSimulada::ReceberEvento(const QString& chave, const TPedido& p, int& http) {
    const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
    const QByteArray gz = QByteArray::fromBase64(corpo.value(QStringLiteral("pedidoRegistroEventoXmlGZipB64")).toString().toLatin1());
    const QByteArray pedido = gz.isEmpty() ? QByteArray() : TClienteCTe::Gunzip(gz);
    if (pedido.isEmpty()) return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: pedido ausente.")}});
    m_recebidas << QString::fromUtf8(pedido);
    TDocXml doc;
    try {
        doc = LerXmlSeguro(pedido);
    } catch (const std::exception&) {
        return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: XML mal formado.")}});
    }
    xmlNode* inf = FilhoXml(RaizXml(doc.get()), "infPedReg");
    const QString id = inf ? AtributoXml(inf, "Id") : QString();
    QFile arquivo(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/%1.xml").arg(id));
    if (arquivo.open(QIODevice::WriteOnly)) arquivo.write(pedido);
    QString erro;
    if (!inf || !AssinaturaXml::Verificar(doc.get(), &erro))
        return Erros(http, {{QStringLiteral("E0714"), QStringLiteral("Assinatura inválida: ") + erro}});
    if (Texto(inf, "chNFSe") != chave || id != QStringLiteral("PRE") + chave + QStringLiteral("101101001") || !BuscarXml(inf, "e101101"))
        return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: pedido de cancelamento.")}});
    const QString motivo = Texto(inf, "xMotivo");
    if (motivo.size() < 15 || motivo.size() > 255)
        return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: elemento xMotivo.")}});
    for (TNota& n : m_notas)
        if (n.chave == chave) {
            if (!n.cancelamento.isEmpty())
                return Erros(http, {{QStringLiteral("E0840"), QStringLiteral("NFS-e já cancelada.")}});
            n.cancelamento = QStringLiteral("101101");
            n.motivoCancelamento = motivo;
            http = 201;
            return Json({{QStringLiteral("eventoXmlGZipB64"), QString::fromLatin1(Evento(n))}});
        }
    return Erros(http, {{QStringLiteral("E0810"), QStringLiteral("NFS-e não encontrada.")}});
}

QByteArray TNFSeNacionalSimulada::Responder(const TPedido& p, int& http) {
    const QString raiz = QStringLiteral("/SefinNacional");
    if (p.metodo == "POST" && p.caminho == raiz + QStringLiteral("/nfse")) return Receber(p, http);
    static const QRegularExpression kEvento(QStringLiteral("^/SefinNacional/nfse/([0-9A-Z]{50})/eventos(?:/(\\d{6})/1)?$"));
    const QRegularExpressionMatch ev = kEvento.match(p.caminho);
    if (ev.hasMatch()) {
        if (p.metodo == "POST" && ev.captured(2).isEmpty()) return ReceberEvento(ev.captured(1), p, http);
        if (m_httpEventos > 0) {
            http = m_httpEventos;
            return m_corpoEventos;
        }
        for (const TNota& n : m_notas)
            if (n.chave == ev.captured(1) && !n.cancelamento.isEmpty() && n.cancelamento == ev.captured(2)) {
                if (!m_eventosEmLista) return Json({{QStringLiteral("eventoXmlGZipB64"), QString::fromLatin1(Evento(n))}});
                const QByteArray xml = TClienteCTe::Gunzip(QByteArray::fromBase64(Evento(n)));
                return Json({{QStringLiteral("eventos"), QJsonArray{QJsonObject{{QStringLiteral("arquivoXml"), QString::fromLatin1(xml.toBase64())}}}}});
            }
        http = 404;
        return Json({{QStringLiteral("erros"), QJsonArray{QJsonObject{{QStringLiteral("Codigo"), QStringLiteral("E404")},
                                                                      {QStringLiteral("Descricao"), QStringLiteral("Evento não encontrado")}}}}});
    }
    if (p.metodo == "GET" && p.caminho.startsWith(raiz + QStringLiteral("/dps/"))) {
        const QString id = p.caminho.mid(raiz.size() + 5);
        for (const TNota& n : m_notas)
            if (n.idDps == id) return Json({{QStringLiteral("idDps"), id}, {QStringLiteral("chaveAcesso"), n.chave}});
        http = 404;
        return Json({{QStringLiteral("erros"), QJsonArray{QJsonObject{{QStringLiteral("Codigo"), QStringLiteral("E404")},
                                                                      {QStringLiteral("Descricao"), QStringLiteral("DPS não encontrada")}}}}});
    }
    if (p.metodo == "GET" && p.caminho.startsWith(raiz + QStringLiteral("/nfse/"))) {
        const QString chave = p.caminho.mid(raiz.size() + 6);
        for (const TNota& n : m_notas)
            if (n.chave == chave) {
                const QString xml = QStringLiteral("<NFSe versao=\"1.01\" xmlns=\"%1\"><infNFSe Id=\"NFS%2\"><nNFSe>%3</nNFSe>"
                                                   "<nDFSe>%4</nDFSe><cStat>100</cStat>%5</infNFSe></NFSe>")
                                        .arg(kNs, n.chave, n.numero, n.numero.rightJustified(8, QLatin1Char('0')),
                                             QString(n.dps).remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>\\s*"))));
                return Json({{QStringLiteral("chaveAcesso"), n.chave},
                             {QStringLiteral("nfseXmlGZipB64"),
                              QString::fromLatin1(TClienteCTe::Gzip(xml.toUtf8()).toBase64())}});
            }
        http = 404;
        return Json({});
    }
    http = 404;
    return Json({});
}

QByteArray TNFSeNacionalSimulada::Receber(const TPedido& p, int& http) {
    const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
    const QByteArray gz = QByteArray::fromBase64(corpo.value(QStringLiteral("dpsXmlGZipB64")).toString().toLatin1());
    const QByteArray dps = gz.isEmpty() ? QByteArray() : TClienteCTe::Gunzip(gz);
    if (dps.isEmpty()) return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: DPS ausente ou corrompida.")}});
    m_recebidas << QString::fromUtf8(dps);
    QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse"));
    TDocXml doc;
    try {
        doc = LerXmlSeguro(dps);
    } catch (const std::exception&) {
        return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: XML mal formado.")}});
    }
    xmlNode* r = RaizXml(doc.get());
    xmlNode* inf = FilhoXml(r, "infDPS");
    if (NomeXml(r) != QLatin1String("DPS") || !r->ns || QString::fromUtf8(reinterpret_cast<const char*>(r->ns->href)) != kNs ||
        AtributoXml(r, "versao") != QLatin1String("1.01") || !inf)
        return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: raiz DPS 1.01 esperada.")}});
    const QString id = AtributoXml(inf, "Id");
    QFile arquivo(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/%1-%2.xml").arg(id).arg(m_recebidas.size()));
    if (arquivo.open(QIODevice::WriteOnly)) arquivo.write(dps);
    QString erro;
    if (!AssinaturaXml::Verificar(doc.get(), &erro))
        return Erros(http, {{QStringLiteral("E0714"), QStringLiteral("Assinatura inválida: ") + erro}});
    const QString campo = ForaDoLeiaute(inf);
    if (!campo.isEmpty()) return Erros(http, {{QStringLiteral("E1235"), QStringLiteral("Falha no esquema: elemento %1.").arg(campo)}});
    xmlNode* prest = BuscarXml(inf, "prest");
    const QString cnpj = Texto(prest, "CNPJ");
    const QString esperado = QStringLiteral("DPS") + Texto(inf, "cLocEmi") + QStringLiteral("2") + cnpj +
                             Texto(inf, "serie").rightJustified(5, QLatin1Char('0')) + Texto(inf, "nDPS").rightJustified(15, QLatin1Char('0'));
    if (cnpj.size() != 14 || id != esperado)
        return Erros(http, {{QStringLiteral("E0004"), QStringLiteral("Id da DPS não confere com o conteúdo (%1).").arg(esperado)}});
    for (const TNota& n : m_notas)
        if (n.idDps == id)
            return Erros(http, {{QStringLiteral("E0014"), QStringLiteral("Já existe NFS-e para o Id da DPS informado.")}});
    const bool comAliquota = !Texto(inf, "pAliq").isEmpty(), comIM = !Texto(prest, "IM").isEmpty();
    if (m_recusarAliquota && comAliquota)
        return Erros(http, {{QStringLiteral("E0600"), QStringLiteral("Não é permitido informar a alíquota do ISSQN para este contribuinte.")}});
    if (m_exigirAliquota && !comAliquota)
        return Erros(http, {{QStringLiteral("E0619"), QStringLiteral("A alíquota do ISSQN é obrigatória para o município.")}});
    if (m_recusarIM && comIM)
        return Erros(http, {{QStringLiteral("E0120"), QStringLiteral("Inscrição municipal do prestador não cadastrada no município.")}});
    if (m_exigirIM)
        return Erros(http, {{QStringLiteral("E0116"), QStringLiteral("Inscrição municipal do prestador obrigatória.")}});
    const TNota n = Emitir(id, QString::fromUtf8(dps));
    if (m_perder) {
        m_perder = false;
        http = 502;
        return "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";
    }
    http = 201;
    const QString xml = QStringLiteral("<NFSe versao=\"1.01\" xmlns=\"%1\"><infNFSe Id=\"NFS%2\"><nNFSe>%3</nNFSe><nDFSe>%4</nDFSe>"
                                       "<cStat>100</cStat>%5</infNFSe></NFSe>")
                            .arg(kNs, n.chave, n.numero, n.numero.rightJustified(8, QLatin1Char('0')),
                                 QString::fromUtf8(dps).remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>\\s*"))));
    QFile nfse(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/NFS%1.xml").arg(n.chave));
    if (nfse.open(QIODevice::WriteOnly)) nfse.write(xml.toUtf8());
    return Json({{QStringLiteral("tipoAmbiente"), Texto(inf, "tpAmb").toInt()},
                 {QStringLiteral("idDps"), id},
                 {QStringLiteral("chaveAcesso"), n.chave},
                 {QStringLiteral("nfseXmlGZipB64"), QString::fromLatin1(TClienteCTe::Gzip(xml.toUtf8()).toBase64())}});
}
