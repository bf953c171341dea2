#include "SuperTEFSimulado.h"

#include "platform/fiscal/CertificadosDeTeste.h"
#include "support/EscutaLocal.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>
#include <csignal>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <unistd.h>

namespace {
QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QByteArray Erro(const QString& texto) { return Json({{QStringLiteral("errors"), QJsonArray{texto}}}); }

QByteArray TextoHttp(int http) {
    switch (http) {
    case 200: return "OK";
    case 201: return "Created";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    default: return "Error";
    }
}
}  // namespace

TSuperTEFSimulado::TSuperTEFSimulado(const QString& token, const QString& chave) : m_token(token), m_chave(chave) {
    m_pos = {{7, QStringLiteral("POS CAIXA 1"), 1}};
    m_arquivoCa = CertificadosDeTeste::Gravar(m_pastaCa.filePath(QStringLiteral("supertef-sim-ca.pem")), CertificadosDeTeste::CaPem());
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    const QByteArray cert = CertificadosDeTeste::ServidorCertPem(), chavePem = CertificadosDeTeste::ServidorChavePem();
    BIO* b = BIO_new_mem_buf(cert.constData(), static_cast<int>(cert.size()));
    X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    b = BIO_new_mem_buf(chavePem.constData(), static_cast<int>(chavePem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    SSL_CTX_use_certificate(ctx, x);
    SSL_CTX_use_PrivateKey(ctx, k);
    X509_free(x);
    EVP_PKEY_free(k);
    m_ctx = ctx;
    m_socket = AbrirEscutaLocal(8, m_porta);
    ::signal(SIGPIPE, SIG_IGN);
    m_thread = std::thread([this] { Laco(); });
}

TSuperTEFSimulado::~TSuperTEFSimulado() {
    m_parar = true;
    if (m_thread.joinable()) m_thread.join();
    ::close(m_socket);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
}

QString TSuperTEFSimulado::Base() const { return QStringLiteral("https://127.0.0.1:%1/api").arg(m_porta); }

void TSuperTEFSimulado::DefinirPOS(const QList<TPOSSimulado>& pos) {
    std::lock_guard l(m_trava);
    m_pos = pos;
}
void TSuperTEFSimulado::RoteirizarPagamento(const std::deque<int>& statuses) {
    std::lock_guard l(m_trava);
    m_roteiros.push_back(statuses);
}
void TSuperTEFSimulado::RecusarProximaCriacao(const QByteArray& corpo) {
    std::lock_guard l(m_trava);
    m_recusa = corpo;
}
void TSuperTEFSimulado::PerderProximaCriacao() {
    std::lock_guard l(m_trava);
    m_perderCriacao = true;
}
void TSuperTEFSimulado::AtrasarProxima(int ms) {
    std::lock_guard l(m_trava);
    m_atraso = ms;
}
void TSuperTEFSimulado::ResponderBruto(int http, const QByteArray& corpo) {
    std::lock_guard l(m_trava);
    m_httpBruto = http;
    m_bruto = corpo;
}
void TSuperTEFSimulado::RecusarCancelamentos(bool recusar) {
    std::lock_guard l(m_trava);
    m_recusarCancelamento = recusar;
}
void TSuperTEFSimulado::Decidir(int id, int status) {
    std::lock_guard l(m_trava);
    for (TPagamentoSimulado& p : m_pagamentos)
        if (p.id == id) p.roteiro = {status};
}
void TSuperTEFSimulado::FalharConsulta(int n) {
    std::lock_guard l(m_trava);
    m_falharConsulta = n;
}
void TSuperTEFSimulado::DefinirPorPagina(int n) {
    std::lock_guard l(m_trava);
    m_porPagina = n;
}
QList<TSuperTEFSimulado::TPedido> TSuperTEFSimulado::Pedidos() const {
    std::lock_guard l(m_trava);
    return m_pedidos;
}
int TSuperTEFSimulado::Contar(const QByteArray& metodo, const QString& prefixo) const {
    std::lock_guard l(m_trava);
    int n = 0;
    for (const TPedido& p : m_pedidos) n += p.metodo == metodo && p.caminho.startsWith(prefixo);
    return n;
}
QList<TSuperTEFSimulado::TPagamentoSimulado> TSuperTEFSimulado::Pagamentos() const {
    std::lock_guard l(m_trava);
    return m_pagamentos;
}

void TSuperTEFSimulado::Laco() {
    AtenderAteParar(m_socket, m_parar, [this](int fd) {
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) Atender(ssl);
        SSL_free(ssl);
    });
}

void TSuperTEFSimulado::Atender(void* s) {
    SSL* ssl = static_cast<SSL*>(s);
    QByteArray req;
    char buf[16384];
    qsizetype fimCab = -1, tamanho = 0;
    for (;;) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return;
        req.append(buf, n);
        if (fimCab < 0 && (fimCab = req.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray cab = req.left(fimCab).toLower();
            const qsizetype i = cab.indexOf("content-length:");
            tamanho = i < 0 ? 0 : cab.mid(i + 15, cab.indexOf("\r\n", i) - i - 15).trimmed().toLongLong();
        }
        if (fimCab >= 0 && req.size() >= fimCab + 4 + tamanho) break;
    }
    const QList<QByteArray> linhas = req.left(fimCab).split('\n');
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    TPedido p;
    p.metodo = inicio.value(0);
    const QByteArray alvo = inicio.value(1);
    const qsizetype q = alvo.indexOf('?');
    p.caminho = QString::fromLatin1(q < 0 ? alvo : alvo.left(q));
    p.consulta = q < 0 ? QString() : QString::fromLatin1(alvo.mid(q + 1));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype d = linhas[i].indexOf(':');
        if (d > 0) p.cabecalhos.insert(linhas[i].left(d).trimmed().toLower(), linhas[i].mid(d + 1).trimmed());
    }
    p.corpo = req.mid(fimCab + 4, tamanho);
    int atraso = 0, http = 200;
    QByteArray corpo;
    {
        std::lock_guard l(m_trava);
        m_pedidos << p;
        atraso = std::exchange(m_atraso, 0);
        if (m_httpBruto) {
            http = std::exchange(m_httpBruto, 0);
            corpo = std::exchange(m_bruto, {});
        } else {
            corpo = Responder(p, http);
        }
    }
    for (int i = 0; i < atraso / 10 && !m_parar; ++i) usleep(10000);
    const QByteArray resp = "HTTP/1.1 " + QByteArray::number(http) + ' ' + TextoHttp(http) +
                            "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(corpo.size()) +
                            "\r\nConnection: close\r\n\r\n" + corpo;
    SSL_write(ssl, resp.constData(), static_cast<int>(resp.size()));
    SSL_shutdown(ssl);
}

QJsonObject TSuperTEFSimulado::Pagamento(const TPagamentoSimulado& p) const {
    QJsonObject o{{QStringLiteral("payment_uniqueid"), p.id},
                  {QStringLiteral("created_at"), p.criadoEm},
                  {QStringLiteral("payment_status"), p.status},
                  {QStringLiteral("payment_message"), p.mensagem},
                  {QStringLiteral("payment_order"),
                   QJsonObject{{QStringLiteral("installment_count"), p.pedido.value(QStringLiteral("installment_count"))},
                               {QStringLiteral("amount"), p.pedido.value(QStringLiteral("amount"))},
                               {QStringLiteral("transaction_type"), p.pedido.value(QStringLiteral("transaction_type"))},
                               {QStringLiteral("order_id"), p.pedido.value(QStringLiteral("order_id"))}}}};
    if (p.status == 4)
        o.insert(QStringLiteral("payment_data"),
                 QJsonObject{{QStringLiteral("nsu"), QStringLiteral("NSU%1").arg(p.id)},
                             {QStringLiteral("brand"), QStringLiteral("VISA")},
                             {QStringLiteral("authorization_code"), QStringLiteral("A%1").arg(p.id)},
                             {QStringLiteral("acquirer_banco"), QStringLiteral("REDE")},
                             {QStringLiteral("acquirer_cnpj"), QStringLiteral("01425787000104")},
                             {QStringLiteral("cardholder_name"), QStringLiteral("MARIA SILVA")},
                             {QStringLiteral("authorization_date_time"), QStringLiteral("2026-12-18T10:20:31.000000Z")}});
    return o;
}

QByteArray TSuperTEFSimulado::Responder(const TPedido& p, int& http) {
    if (p.cabecalhos.value("authorization") != "Bearer " + m_token.toUtf8()) {
        http = 401;
        return Json({{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}});
    }
    const QString caminho = QUrl::fromPercentEncoding(p.caminho.toLatin1());
    const QUrlQuery consulta(p.consulta);
    const auto chaveDaConsulta = [&] { return consulta.queryItemValue(QStringLiteral("cliente_chave"), QUrl::FullyDecoded); };
    if (p.metodo == "GET" && caminho == QStringLiteral("/api/clientes/") + m_chave) {
        return Json({{QStringLiteral("id"), 31}, {QStringLiteral("status"), true}, {QStringLiteral("ativo"), 1},
                     {QStringLiteral("chave"), m_chave}, {QStringLiteral("cnpj_cpf"), QStringLiteral("11222333000181")},
                     {QStringLiteral("nome_empresa"), QStringLiteral("LOJA TESTE")}, {QStringLiteral("contato"), QStringLiteral("ANA")},
                     {QStringLiteral("limite_pos"), 5}, {QStringLiteral("created_at"), QStringLiteral("01/02/2026")},
                     {QStringLiteral("sitef_empresa"), QJsonValue::Null}});
    }
    if (p.metodo == "GET" && caminho.startsWith(QStringLiteral("/api/clientes/"))) {
        http = 404;
        return Erro(QStringLiteral("Cliente nao encontrado"));
    }
    if (p.metodo == "GET" && caminho == QStringLiteral("/api/pos")) {
        QJsonArray dados;
        if (chaveDaConsulta() == m_chave)
            for (const TPOSSimulado& t : m_pos)
                dados << QJsonObject{{QStringLiteral("id"), t.id}, {QStringLiteral("status"), t.status}, {QStringLiteral("cliente_id"), 31},
                                     {QStringLiteral("chave"), QStringLiteral("P%1").arg(t.id)}, {QStringLiteral("nome"), t.nome},
                                     {QStringLiteral("created_at"), QStringLiteral("2026-01-02T03:04:05.000000Z")},
                                     {QStringLiteral("updated_at"), QStringLiteral("2026-01-02T03:04:05Z")},
                                     {QStringLiteral("date_ativacao"), QJsonValue::Null}, {QStringLiteral("banco"), QJsonValue::Null}};
        return Json({{QStringLiteral("data"), dados}});
    }
    if (p.metodo == "POST" && caminho == QStringLiteral("/api/pagamentos")) {
        if (!m_recusa.isEmpty()) {
            http = 422;
            return std::exchange(m_recusa, {});
        }
        const QJsonObject b = QJsonDocument::fromJson(p.corpo).object();
        bool posOk = false;
        for (const TPOSSimulado& t : m_pos) posOk |= t.id == b.value(QStringLiteral("pos_id")).toInt(-1);
        const QString tipo = b.value(QStringLiteral("transaction_type")).toString();
        if (b.value(QStringLiteral("cliente_chave")).toString() != m_chave || !posOk || b.value(QStringLiteral("amount")).toDouble() <= 0 ||
            !QStringList{"1", "2", "3", "4"}.contains(tipo)) {
            http = 422;
            return Json({{QStringLiteral("errors"), QJsonArray{QStringLiteral("Dados do pagamento invalidos")}}});
        }
        TPagamentoSimulado pg;
        pg.id = ++m_proximoId;
        pg.pedido = b;
        pg.roteiro = m_roteiros.empty() ? std::deque<int>{1, 4} : m_roteiros.front();
        if (!m_roteiros.empty()) m_roteiros.pop_front();
        pg.criadoEm = QStringLiteral("2026-12-18T10:20:30.000000Z");
        m_pagamentos << pg;
        http = 201;
        if (std::exchange(m_perderCriacao, false)) return "<html>Gateway Timeout</html>";
        return Json(Pagamento(pg));
    }
    const QString porId = QStringLiteral("/api/pagamentos/by-uniqueid/"), cancelar = QStringLiteral("/api/pagamentos/cancelar/");
    if ((p.metodo == "GET" && caminho.startsWith(porId)) || (p.metodo == "PUT" && caminho.startsWith(cancelar))) {
        const bool consulta = p.metodo == "GET";
        const int id = caminho.mid((consulta ? porId : cancelar).size()).toInt();
        if (consulta && m_falharConsulta > 0 && --m_falharConsulta == 0) {
            http = 503;
            return Erro(QStringLiteral("Servico indisponivel"));
        }
        for (TPagamentoSimulado& pg : m_pagamentos) {
            if (pg.id != id) continue;
            if (consulta) {
                if (!pg.roteiro.empty()) {
                    pg.status = pg.roteiro.front();
                    if (pg.roteiro.size() > 1) pg.roteiro.pop_front();
                }
                pg.mensagem = pg.status == 4 ? QStringLiteral("Pago") : pg.status == 5 ? QStringLiteral("Recusado") : QStringLiteral("Solicitado");
                return Json(Pagamento(pg));
            }
            if (m_recusarCancelamento || pg.status != 1) {
                http = 422;
                return Erro(QStringLiteral("Pagamento nao pode ser cancelado"));
            }
            pg.status = 5;
            pg.roteiro = {5};
            pg.mensagem = QStringLiteral("Cancelado");
            return Json({{QStringLiteral("status"), true}, {QStringLiteral("message"), QStringLiteral("Cancelado")}});
        }
        http = 404;
        return Erro(QStringLiteral("Pagamento nao encontrado na base"));
    }
    if (p.metodo == "GET" && caminho == QStringLiteral("/api/pagamentos")) {
        const int pagina = qMax(1, consulta.queryItemValue(QStringLiteral("page")).toInt());
        const QString pedido = consulta.queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded);
        QList<TPagamentoSimulado> escolhidos;
        for (const TPagamentoSimulado& pg : m_pagamentos)
            if (pedido.isEmpty() || pg.pedido.value(QStringLiteral("order_id")).toString() == pedido) escolhidos << pg;
        const int ultima = qMax(1, static_cast<int>((escolhidos.size() + m_porPagina - 1) / m_porPagina));
        QJsonArray dados;
        for (int i = (pagina - 1) * m_porPagina; i < qMin(static_cast<int>(escolhidos.size()), pagina * m_porPagina); ++i)
            dados << Pagamento(escolhidos[i]);
        return Json({{QStringLiteral("current_page"), pagina}, {QStringLiteral("last_page"), ultima}, {QStringLiteral("data"), dados}});
    }
    http = 404;
    return Erro(QStringLiteral("Recurso desconhecido"));
}
