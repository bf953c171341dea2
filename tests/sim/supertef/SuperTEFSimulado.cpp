#include "SuperTEFSimulado.h"


#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {
QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QByteArray Erro(const QString& texto) { return Json({{QStringLiteral("errors"), QJsonArray{texto}}}); }

}  // namespace

TSuperTEFSimulado::TSuperTEFSimulado(const QString& token, const QString& chave)
    : TServicoHttpsDeTeste(QStringLiteral("supertef-sim-ca.pem"), false), m_token(token), m_chave(chave) {
    m_pos = {{7, QStringLiteral("POS CAIXA 1"), 1}};
    Iniciar();
}

TSuperTEFSimulado::~TSuperTEFSimulado() { Parar(); }

QString TSuperTEFSimulado::Base() const { return QStringLiteral("https://127.0.0.1:%1/api").arg(Porta()); }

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
QList<TSuperTEFSimulado::TPagamentoSimulado> TSuperTEFSimulado::Pagamentos() const {
    std::lock_guard l(m_trava);
    return m_pagamentos;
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
