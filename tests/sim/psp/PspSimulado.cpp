#include "sim/psp/PspSimulado.h"

#include "checkout/PixEstatico.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The API's problem body (RFC 7807, as the standard PIX API answers).
QByteArray Problema(int& http, int codigo, const QString& tipo, const QString& titulo, const QString& detalhe) {
    http = codigo;
    return Json({{QStringLiteral("type"), QStringLiteral("https://pix.bcb.gov.br/api/v2/error/") + tipo},
                 {QStringLiteral("title"), titulo},
                 {QStringLiteral("status"), codigo},
                 {QStringLiteral("detail"), detalhe}});
}

QString Campo(const QString& id, const QString& valor) { return id + QStringLiteral("%1").arg(valor.size(), 2, 10, QChar('0')) + valor; }

// A dynamic BR Code: the payload's location instead of a key.
QString CodigoDinamico(const QString& location, const QString& valor) {
    QString s = Campo(QStringLiteral("00"), QStringLiteral("01")) + Campo(QStringLiteral("01"), QStringLiteral("12")) +
                Campo(QStringLiteral("26"), Campo(QStringLiteral("00"), QStringLiteral("br.gov.bcb.pix")) + Campo(QStringLiteral("25"), location)) +
                Campo(QStringLiteral("52"), QStringLiteral("0000")) + Campo(QStringLiteral("53"), QStringLiteral("986")) +
                Campo(QStringLiteral("54"), valor) + Campo(QStringLiteral("58"), QStringLiteral("BR")) +
                Campo(QStringLiteral("59"), QStringLiteral("LOJA TESTE")) + Campo(QStringLiteral("60"), QStringLiteral("BELEM")) +
                Campo(QStringLiteral("62"), Campo(QStringLiteral("05"), QStringLiteral("***"))) + QStringLiteral("6304");
    return s + CRC16BRCode(s.toLatin1());
}

bool SoDigitos(const QString& s, int n) { return s.size() == n && QRegularExpression(QStringLiteral("^\\d+$")).match(s).hasMatch(); }
}  // namespace

TPspSimulado::TPspSimulado(const QString& clientId, const QString& secret)
    : TServicoHttpsDeTeste(QStringLiteral("psp-sim-ca.pem"), true), m_clientId(clientId), m_secret(secret) {
    Iniciar();
}

TPspSimulado::~TPspSimulado() { Parar(); }

QString TPspSimulado::Base() const { return QStringLiteral("https://127.0.0.1:%1/api/v2").arg(Porta()); }
QString TPspSimulado::UrlToken() const { return QStringLiteral("https://127.0.0.1:%1/oauth/token").arg(Porta()); }

void TPspSimulado::RoteirizarCobranca(const std::deque<QString>& statuses, bool semE2E) {
    std::lock_guard l(m_trava);
    m_roteiros.emplace_back(statuses, semE2E);
}
void TPspSimulado::Pagar(const QString& txid) {
    std::lock_guard l(m_trava);
    for (TCobranca& c : m_cobrancas)
        if (c.txid == txid) c.roteiro = {QStringLiteral("CONCLUIDA")};
}
void TPspSimulado::Remover(const QString& txid) {
    std::lock_guard l(m_trava);
    for (TCobranca& c : m_cobrancas)
        if (c.txid == txid) c.roteiro = {QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR")};
}
void TPspSimulado::RecusarProximaDevolucao() {
    std::lock_guard l(m_trava);
    m_recusarDevolucao = true;
}
void TPspSimulado::AdicionarRecebido(const QString& e2eid, const QString& valor, const QString& pagador) {
    std::lock_guard l(m_trava);
    m_avulsos << QJsonObject{{QStringLiteral("endToEndId"), e2eid}, {QStringLiteral("valor"), valor},
                             {QStringLiteral("horario"), QStringLiteral("2026-12-18T10:30:00.000Z")},
                             {QStringLiteral("infoPagador"), pagador}};
}
QList<TPspSimulado::TCobranca> TPspSimulado::Cobrancas() const {
    std::lock_guard l(m_trava);
    return m_cobrancas;
}
QList<TPspSimulado::TDevolucao> TPspSimulado::Devolucoes() const {
    std::lock_guard l(m_trava);
    return m_devolucoes;
}
int TPspSimulado::TokensEmitidos() const {
    std::lock_guard l(m_trava);
    return static_cast<int>(m_tokens.size());
}

QByteArray TPspSimulado::Token(const TPedido& p, int& http) {
    const QByteArray esperado = "Basic " + (m_clientId + QLatin1Char(':') + m_secret).toUtf8().toBase64();
    const QUrlQuery corpo(QString::fromUtf8(p.corpo));
    if (p.cabecalhos.value("authorization") != esperado ||
        corpo.queryItemValue(QStringLiteral("grant_type")) != QLatin1String("client_credentials")) {
        http = 401;
        return Json({{QStringLiteral("error"), QStringLiteral("invalid_client")}});
    }
    const QString token = QStringLiteral("tok-%1").arg(m_tokens.size() + 1);
    m_tokens << token;
    return Json({{QStringLiteral("access_token"), token}, {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                 {QStringLiteral("expires_in"), 3600}, {QStringLiteral("scope"), corpo.queryItemValue(QStringLiteral("scope"))}});
}

QJsonObject TPspSimulado::PixDe(const TCobranca& c) const {
    return {{QStringLiteral("endToEndId"), c.e2eid}, {QStringLiteral("txid"), c.txid}, {QStringLiteral("valor"), c.valor},
            {QStringLiteral("horario"), QStringLiteral("2026-12-18T10:20:31.000Z")},
            {QStringLiteral("infoPagador"), c.devedor.value(QStringLiteral("nome")).toString()}};
}

QJsonObject TPspSimulado::Cobranca(const TCobranca& c) const {
    const QString location = QStringLiteral("pix.simulado.test/qr/v2/%1").arg(c.txid);
    QJsonObject o{{QStringLiteral("calendario"), QJsonObject{{QStringLiteral("criacao"), QStringLiteral("2026-12-18T10:20:30.000Z")},
                                                             {QStringLiteral("expiracao"), c.expiracao}}},
                  {QStringLiteral("txid"), c.txid},
                  {QStringLiteral("revisao"), 0},
                  {QStringLiteral("location"), location},
                  {QStringLiteral("loc"), QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("location"), location},
                                                      {QStringLiteral("tipoCob"), QStringLiteral("cob")}}},
                  {QStringLiteral("status"), c.status},
                  {QStringLiteral("valor"), QJsonObject{{QStringLiteral("original"), c.valor}}},
                  {QStringLiteral("chave"), c.chave},
                  {QStringLiteral("solicitacaoPagador"), c.solicitacao},
                  {QStringLiteral("pixCopiaECola"), CodigoDinamico(location, c.valor)}};
    if (!c.devedor.isEmpty()) o.insert(QStringLiteral("devedor"), c.devedor);
    if (c.status == QLatin1String("CONCLUIDA")) {
        QJsonObject pix = PixDe(c);
        if (c.semE2E) pix.remove(QStringLiteral("endToEndId"));
        o.insert(QStringLiteral("pix"), QJsonArray{pix});
    }
    return o;
}

QByteArray TPspSimulado::CriarCobranca(const TPedido& p, int& http) {
    const QJsonObject b = QJsonDocument::fromJson(p.corpo).object();
    const QString valor = b.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString();
    const int expiracao = b.value(QStringLiteral("calendario")).toObject().value(QStringLiteral("expiracao")).toInt(-1);
    const QString chave = b.value(QStringLiteral("chave")).toString();
    const QString texto = b.value(QStringLiteral("solicitacaoPagador")).toString();
    if (chave.isEmpty()) return Problema(http, 400, QStringLiteral("CobOperacaoInvalida"), QString::fromUtf8("Cobrança inválida."), QStringLiteral("A chave e obrigatoria."));
    if (!QRegularExpression(QStringLiteral("^\\d{1,10}\\.\\d{2}$")).match(valor).hasMatch() || valor.toDouble() <= 0)
        return Problema(http, 400, QStringLiteral("CobOperacaoInvalida"), QString::fromUtf8("Cobrança inválida."),
                        QStringLiteral("O campo valor.original nao respeita o schema."));
    if (expiracao <= 0 || texto.size() > 140)
        return Problema(http, 400, QStringLiteral("CobOperacaoInvalida"), QString::fromUtf8("Cobrança inválida."),
                        QStringLiteral("Calendario ou solicitacaoPagador fora do schema."));
    const QJsonObject devedor = b.value(QStringLiteral("devedor")).toObject();
    if (b.contains(QStringLiteral("devedor"))) {
        const QString cpf = devedor.value(QStringLiteral("cpf")).toString(), cnpj = devedor.value(QStringLiteral("cnpj")).toString();
        const bool doc = (!cpf.isEmpty() && SoDigitos(cpf, 11)) != (!cnpj.isEmpty() && SoDigitos(cnpj, 14));
        if (!doc || devedor.value(QStringLiteral("nome")).toString().trimmed().isEmpty() ||
            devedor.value(QStringLiteral("nome")).toString().size() > 200)
            return Problema(http, 400, QStringLiteral("CobOperacaoInvalida"), QString::fromUtf8("Cobrança inválida."),
                            QStringLiteral("O devedor precisa de CPF ou CNPJ e nome."));
    }
    TCobranca c;
    c.txid = QStringLiteral("SIMTX%1").arg(++m_proxima, 26, 10, QChar('0'));
    c.e2eid = QStringLiteral("E00000000202612181020%1").arg(m_proxima, 11, 10, QChar('0'));
    c.chave = chave;
    c.valor = valor;
    c.solicitacao = texto;
    c.devedor = devedor;
    c.expiracao = expiracao;
    if (!m_roteiros.empty()) {
        c.roteiro = m_roteiros.front().first;
        c.semE2E = m_roteiros.front().second;
        m_roteiros.pop_front();
    }
    m_cobrancas << c;
    http = 201;
    return Json(Cobranca(c));
}

QByteArray TPspSimulado::Devolver(const QString& e2eid, const QString& id, const TPedido& p, int& http) {
    if (!QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{1,35}$")).match(id).hasMatch())
        return Problema(http, 400, QStringLiteral("DevolucaoInvalida"), QString::fromUtf8("Devolução inválida."), QStringLiteral("id fora do padrao."));
    if (std::exchange(m_recusarDevolucao, false))
        return Problema(http, 400, QStringLiteral("DevolucaoNegada"), QString::fromUtf8("Devolução negada."),
                        QStringLiteral("Saldo insuficiente para a devolucao."));
    for (const TDevolucao& d : m_devolucoes)
        if (d.id == id) {
            http = 201;
            return Json({{QStringLiteral("id"), d.id}, {QStringLiteral("valor"), d.valor}, {QStringLiteral("status"), d.status}});
        }
    const QString valor = QJsonDocument::fromJson(p.corpo).object().value(QStringLiteral("valor")).toString();
    for (const TCobranca& c : m_cobrancas) {
        if (c.e2eid != e2eid || c.status != QLatin1String("CONCLUIDA")) continue;
        if (valor.toDouble() <= 0 || valor.toDouble() > c.valor.toDouble() + 0.001)
            return Problema(http, 400, QStringLiteral("DevolucaoInvalida"), QString::fromUtf8("Devolução inválida."),
                            QStringLiteral("Valor maior que o PIX."));
        m_devolucoes << TDevolucao{e2eid, id, valor, QStringLiteral("EM_PROCESSAMENTO")};
        http = 201;
        return Json({{QStringLiteral("id"), id}, {QStringLiteral("rtrId"), QStringLiteral("D") + e2eid.mid(1)},
                     {QStringLiteral("valor"), valor}, {QStringLiteral("status"), QStringLiteral("EM_PROCESSAMENTO")}});
    }
    return Problema(http, 404, QStringLiteral("PixNaoEncontrado"), QString::fromUtf8("Pix não encontrado."),
                    QStringLiteral("Nenhum PIX com esse endToEndId."));
}

QByteArray TPspSimulado::Recebidos(const TPedido& p) {
    const QUrlQuery q(p.consulta);
    const int porPagina = q.queryItemValue(QStringLiteral("paginacao.itensPorPagina")).toInt();
    QJsonArray pix;
    for (const TCobranca& c : m_cobrancas)
        if (c.status == QLatin1String("CONCLUIDA")) pix << PixDe(c);
    for (const QJsonObject& a : m_avulsos) pix << a;
    QJsonArray pagina;
    for (int i = 0; i < pix.size() && (porPagina <= 0 || i < porPagina); ++i) pagina << pix[i];
    return Json({{QStringLiteral("parametros"),
                  QJsonObject{{QStringLiteral("inicio"), q.queryItemValue(QStringLiteral("inicio"), QUrl::FullyDecoded)},
                              {QStringLiteral("fim"), q.queryItemValue(QStringLiteral("fim"), QUrl::FullyDecoded)},
                              {QStringLiteral("paginacao"), QJsonObject{{QStringLiteral("paginaAtual"), 0},
                                                                        {QStringLiteral("itensPorPagina"), porPagina},
                                                                        {QStringLiteral("quantidadeTotalDeItens"), pix.size()}}}}},
                 {QStringLiteral("pix"), pagina}});
}

QByteArray TPspSimulado::Responder(const TPedido& p, int& http) {
    const QString caminho = QUrl::fromPercentEncoding(p.caminho.toLatin1());
    if (p.metodo == "POST" && caminho == QLatin1String("/oauth/token")) return Token(p, http);
    const QByteArray bearer = p.cabecalhos.value("authorization");
    if (!bearer.startsWith("Bearer ") || !m_tokens.contains(QString::fromUtf8(bearer.mid(7))))
        return Problema(http, 401, QStringLiteral("AcessoNegado"), QStringLiteral("Acesso negado."), QStringLiteral("Token ausente ou invalido."));
    if (p.metodo == "POST" && caminho == QLatin1String("/api/v2/cob")) return CriarCobranca(p, http);
    const QString cob = QStringLiteral("/api/v2/cob/");
    if (p.metodo == "GET" && caminho.startsWith(cob)) {
        for (TCobranca& c : m_cobrancas) {
            if (c.txid != caminho.mid(cob.size())) continue;
            if (!c.roteiro.empty()) {
                c.status = c.roteiro.front();
                if (c.roteiro.size() > 1) c.roteiro.pop_front();
            }
            return Json(Cobranca(c));
        }
        return Problema(http, 404, QStringLiteral("CobNaoEncontrado"), QString::fromUtf8("Cobrança não encontrada."),
                        QStringLiteral("Nenhuma cobranca com esse txid."));
    }
    static const QRegularExpression devolucao(QStringLiteral("^/api/v2/pix/([^/]+)/devolucao/([^/]+)$"));
    if (const QRegularExpressionMatch m = devolucao.match(caminho); p.metodo == "PUT" && m.hasMatch())
        return Devolver(m.captured(1), m.captured(2), p, http);
    if (p.metodo == "GET" && caminho == QLatin1String("/api/v2/pix")) return Recebidos(p);
    return Problema(http, 404, QStringLiteral("NaoEncontrado"), QString::fromUtf8("Recurso não encontrado."), caminho);
}
