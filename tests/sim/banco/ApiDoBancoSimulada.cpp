#include "sim/banco/ApiDoBancoSimulada.h"

#include "platform/base/Relogio.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>

namespace {
bool Eh(const QString& tipo, const char* nome) { return tipo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; }

QString TextoDe(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 2);
    return {};
}
QJsonValue Em(const QJsonObject& o, std::initializer_list<const char*> caminho) {
    QJsonValue v = o;
    for (const char* n : caminho) v = v.toObject().value(QLatin1String(n));
    return v;
}
QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}
int NumeroDoBanco(const QString& tipo) {
    if (Eh(tipo, "cobBancoC6")) return 336;
    if (Eh(tipo, "cobBancoInter")) return 77;
    if (Eh(tipo, "cobBTGPactual")) return 208;
    if (Eh(tipo, "cobBancoCora")) return 403;
    return 461;
}
}  // namespace

TApiDoBancoSimulada::TApiDoBancoSimulada(const QString& tipo, const QString& clientId, const QString& secret, const QString& chaveApi)
    : TServicoHttpsDeTeste(QStringLiteral("banco-ca.pem"), !Eh(tipo, "cobBancoAsaas")),
      m_tipo(tipo),
      m_clientId(clientId),
      m_secret(secret),
      m_chaveApi(chaveApi) {
    Iniciar();
}

TApiDoBancoSimulada::~TApiDoBancoSimulada() { Parar(); }

QString TApiDoBancoSimulada::Base() const { return QStringLiteral("https://127.0.0.1:%1").arg(Porta()); }

void TApiDoBancoSimulada::RoteirizarInclusoes(std::deque<TRoteiro> r) {
    std::lock_guard l(m_trava);
    m_inclusoesRoteiro = std::move(r);
}
void TApiDoBancoSimulada::RoteirizarBaixas(std::deque<TRoteiro> r) {
    std::lock_guard l(m_trava);
    m_baixasRoteiro = std::move(r);
}
void TApiDoBancoSimulada::DefinirAtrasoDaRespostaPerdida(int ms) {
    std::lock_guard l(m_trava);
    m_atrasoPerdida = ms;
}
void TApiDoBancoSimulada::PdfEmHtml(bool html) {
    std::lock_guard l(m_trava);
    m_pdfHtml = html;
}
void TApiDoBancoSimulada::ExpirarTokens() {
    std::lock_guard l(m_trava);
    m_tokens.clear();
}
QList<TApiDoBancoSimulada::TCobranca> TApiDoBancoSimulada::Cobrancas() const {
    std::lock_guard l(m_trava);
    return m_cobrancas;
}
int TApiDoBancoSimulada::TokensEmitidos() const {
    std::lock_guard l(m_trava);
    return m_emitidos;
}
int TApiDoBancoSimulada::Inclusoes() const {
    std::lock_guard l(m_trava);
    return m_inclusoes;
}

TApiDoBancoSimulada::TRoteiro TApiDoBancoSimulada::Proximo(std::deque<TRoteiro>& r) {
    if (r.empty()) return TRoteiro::Confirmar;
    const TRoteiro x = r.front();
    r.pop_front();
    return x;
}

QByteArray TApiDoBancoSimulada::Erro(int& http, int codigo, const QString& campo, const QString& mensagem) const {
    http = codigo;
    QJsonObject o;
    if (Eh(m_tipo, "cobBancoInter")) {
        o = {{QStringLiteral("title"), QStringLiteral("Requisição inválida")},
             {QStringLiteral("detail"), mensagem},
             {QStringLiteral("violacoes"), QJsonArray{QJsonObject{{QStringLiteral("razao"), mensagem}, {QStringLiteral("propriedade"), campo}}}}};
    } else if (Eh(m_tipo, "cobBancoAsaas")) {
        o = {{QStringLiteral("errors"), QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("invalid_") + campo},
                                                                {QStringLiteral("description"), mensagem}}}}};
    } else {
        o = {{QStringLiteral("code"), QString::number(codigo)},
             {QStringLiteral("message"), mensagem},
             {QStringLiteral("errors"), QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("VALIDATION")},
                                                                {QStringLiteral("message"), mensagem},
                                                                {QStringLiteral("field"), campo}}}}};
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray TApiDoBancoSimulada::Token(const TPedido& p, int& http) {
    const QUrlQuery f(QString::fromUtf8(p.corpo));
    const bool cora = Eh(m_tipo, "cobBancoCora");
    if (f.queryItemValue(QStringLiteral("grant_type")) != QLatin1String("client_credentials") ||
        f.queryItemValue(QStringLiteral("client_id"), QUrl::FullyDecoded) != m_clientId ||
        (!cora && f.queryItemValue(QStringLiteral("client_secret"), QUrl::FullyDecoded) != m_secret)) {
        http = 401;
        return R"({"error":"invalid_client"})";
    }
    const QString token = QStringLiteral("tk-%1").arg(++m_emitidos);
    m_tokens << token;
    return QJsonDocument(QJsonObject{{QStringLiteral("access_token"), token}, {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                     {QStringLiteral("expires_in"), 3600}})
        .toJson(QJsonDocument::Compact);
}

bool TApiDoBancoSimulada::Autorizado(const TPedido& p) const {
    if (Eh(m_tipo, "cobBancoAsaas")) return p.cabecalhos.value("access_token") == m_chaveApi.toUtf8();
    const QByteArray a = p.cabecalhos.value("authorization");
    return a.startsWith("Bearer ") && m_tokens.contains(QString::fromUtf8(a.mid(7)));
}

QJsonObject TApiDoBancoSimulada::Descricao(const TCobranca& c) const {
    const QString pdf = Base() + QStringLiteral("/pdf/") + c.id;
    const double valor = c.valor.ParaDouble();
    const QString venc = c.vencimento.toString(QStringLiteral("yyyy-MM-dd"));
    if (Eh(m_tipo, "cobBancoInter"))
        return {{QStringLiteral("cobranca"), QJsonObject{{QStringLiteral("codigoSolicitacao"), c.id}, {QStringLiteral("seuNumero"), c.seuNumero},
                                                         {QStringLiteral("situacao"), c.situacao}, {QStringLiteral("valorNominal"), valor},
                                                         {QStringLiteral("dataVencimento"), venc}}},
                {QStringLiteral("boleto"), QJsonObject{{QStringLiteral("nossoNumero"), c.nossoNumero},
                                                       {QStringLiteral("codigoBarras"), c.codigoBarras},
                                                       {QStringLiteral("linhaDigitavel"), c.linha}}},
                {QStringLiteral("pix"), QJsonObject{{QStringLiteral("pixCopiaECola"), QStringLiteral("00020126PIX") + c.id}}}};
    if (Eh(m_tipo, "cobBancoC6"))
        return {{QStringLiteral("id"), c.id}, {QStringLiteral("external_reference_id"), c.seuNumero}, {QStringLiteral("amount"), valor},
                {QStringLiteral("due_date"), venc}, {QStringLiteral("our_number"), c.nossoNumero}, {QStringLiteral("bar_code"), c.codigoBarras},
                {QStringLiteral("digitable_line"), c.linha}, {QStringLiteral("status"), c.situacao}};
    if (Eh(m_tipo, "cobBTGPactual"))
        return {{QStringLiteral("bankSlipId"), c.id}, {QStringLiteral("yourNumber"), c.seuNumero}, {QStringLiteral("ourNumber"), c.nossoNumero},
                {QStringLiteral("barCode"), c.codigoBarras}, {QStringLiteral("digitableLine"), c.linha}, {QStringLiteral("amount"), valor},
                {QStringLiteral("dueDate"), venc}, {QStringLiteral("status"), c.situacao}};
    if (Eh(m_tipo, "cobBancoCora"))
        return {{QStringLiteral("id"), c.id}, {QStringLiteral("code"), c.seuNumero}, {QStringLiteral("status"), c.situacao},
                {QStringLiteral("payment_options"),
                 QJsonObject{{QStringLiteral("bank_slip"), QJsonObject{{QStringLiteral("our_number"), c.nossoNumero},
                                                                       {QStringLiteral("barcode"), c.codigoBarras},
                                                                       {QStringLiteral("digitable"), c.linha},
                                                                       {QStringLiteral("url"), pdf}}}}}};
    return {{QStringLiteral("id"), c.id}, {QStringLiteral("externalReference"), c.seuNumero}, {QStringLiteral("value"), valor},
            {QStringLiteral("dueDate"), venc}, {QStringLiteral("nossoNumero"), c.nossoNumero}, {QStringLiteral("bankSlipUrl"), pdf},
            {QStringLiteral("status"), c.situacao}};
}

QByteArray TApiDoBancoSimulada::Incluir(const TPedido& p, int& http) {
    const QJsonObject o = QJsonDocument::fromJson(p.corpo).object();
    TCobranca c;
    QJsonValue valor;
    if (Eh(m_tipo, "cobBancoInter")) {
        c.seuNumero = TextoDe(o.value(QLatin1String("seuNumero")));
        valor = o.value(QLatin1String("valorNominal"));
        c.vencimento = QDate::fromString(TextoDe(o.value(QLatin1String("dataVencimento"))), Qt::ISODate);
        c.documento = TextoDe(Em(o, {"pagador", "cpfCnpj"}));
        c.nome = TextoDe(Em(o, {"pagador", "nome"}));
    } else if (Eh(m_tipo, "cobBancoC6")) {
        c.seuNumero = TextoDe(o.value(QLatin1String("external_reference_id")));
        valor = o.value(QLatin1String("amount"));
        c.vencimento = QDate::fromString(TextoDe(o.value(QLatin1String("due_date"))), Qt::ISODate);
        c.documento = TextoDe(Em(o, {"payer", "tax_id"}));
        c.nome = TextoDe(Em(o, {"payer", "name"}));
    } else if (Eh(m_tipo, "cobBTGPactual")) {
        c.seuNumero = TextoDe(o.value(QLatin1String("yourNumber")));
        valor = o.value(QLatin1String("amount"));
        c.vencimento = QDate::fromString(TextoDe(o.value(QLatin1String("dueDate"))), Qt::ISODate);
        c.documento = TextoDe(Em(o, {"payer", "taxId"}));
        c.nome = TextoDe(Em(o, {"payer", "name"}));
    } else if (Eh(m_tipo, "cobBancoCora")) {
        const QString chave = QString::fromUtf8(p.cabecalhos.value("idempotency-key"));
        if (chave.isEmpty()) return Erro(http, 400, QStringLiteral("Idempotency-Key"), QStringLiteral("Idempotency-Key is required"));
        c.seuNumero = TextoDe(o.value(QLatin1String("code")));
        const QJsonValue centavos = o.value(QLatin1String("services")).toArray().at(0).toObject().value(QLatin1String("amount"));
        if (centavos.isDouble() && centavos.toDouble() == std::floor(centavos.toDouble())) valor = centavos.toDouble() / 100.0;
        c.vencimento = QDate::fromString(TextoDe(Em(o, {"payment_terms", "due_date"})), Qt::ISODate);
        c.documento = TextoDe(Em(o, {"customer", "document", "identity"}));
        c.nome = TextoDe(Em(o, {"customer", "name"}));
        // The same key gives back the invoice it made the first time.
        for (const TCobranca& x : m_cobrancas)
            if (x.seuNumero == c.seuNumero && x.situacao != QLatin1String("CANCELLED")) return QJsonDocument(Descricao(x)).toJson();
    } else {
        c.seuNumero = TextoDe(o.value(QLatin1String("externalReference")));
        valor = o.value(QLatin1String("value"));
        c.vencimento = QDate::fromString(TextoDe(o.value(QLatin1String("dueDate"))), Qt::ISODate);
        const QString cliente = TextoDe(o.value(QLatin1String("customer")));
        c.documento = m_clientes.key(cliente);
        c.nome = c.documento.isEmpty() ? QString() : QStringLiteral("cliente ") + cliente;
        if (c.documento.isEmpty()) return Erro(http, 400, QStringLiteral("customer"), QStringLiteral("Cliente inexistente."));
    }
    if (c.seuNumero.isEmpty() || c.seuNumero.size() > 15)
        return Erro(http, 400, QStringLiteral("seuNumero"), QStringLiteral("número do documento ausente ou longo demais"));
    if (c.nome.trimmed().isEmpty()) return Erro(http, 400, QStringLiteral("nome"), QStringLiteral("nome do pagador ausente"));
    const int digitos = Digitos(c.documento).size();
    if (Digitos(c.documento) != c.documento || (digitos != 11 && digitos != 14))
        return Erro(http, 400, QStringLiteral("cpfCnpj"), QStringLiteral("CPF/CNPJ do pagador inválido"));
    if (!c.vencimento.isValid() || c.vencimento < Relogio::Agora().date())
        return Erro(http, 400, QStringLiteral("dataVencimento"), QStringLiteral("data de vencimento inválida"));
    const double v = valor.toDouble(-1);
    if (!valor.isDouble() || v <= 0 || std::fabs(v * 100 - std::round(v * 100)) > 1e-6)
        return Erro(http, 400, QStringLiteral("valor"), QStringLiteral("valor inválido"));
    for (const TCobranca& x : m_cobrancas)
        if (x.seuNumero == c.seuNumero && x.situacao != QLatin1String("CANCELADO") && x.situacao != QLatin1String("CANCELLED"))
            return Erro(http, 409, QStringLiteral("seuNumero"), QStringLiteral("já existe cobrança com este número"));
    const TRoteiro roteiro = Proximo(m_inclusoesRoteiro);
    if (roteiro == TRoteiro::Rejeitar) return Erro(http, 400, QStringLiteral("pagador"), QStringLiteral("pagador recusado pelo banco"));
    if (roteiro == TRoteiro::Erro500) return Erro(http, 500, {}, QStringLiteral("erro interno"));
    ++m_inclusoes;
    c.valor = Decimal(std::llround(v * 100), 2);
    const int n = m_cobrancas.size() + 1;
    c.id = Eh(m_tipo, "cobBancoAsaas") ? QStringLiteral("pay_%1").arg(n) : QStringLiteral("c0b-%1-%2").arg(n).arg(c.seuNumero);
    c.nossoNumero = QStringLiteral("%1").arg(90000 + n, Eh(m_tipo, "cobBancoC6") ? 10 : 11, 10, QLatin1Char('0'));
    c.codigoBarras = boleto::MontarCodigoBarras(NumeroDoBanco(m_tipo), c.vencimento, c.valor.Mantissa(), CampoLivre(c.nossoNumero));
    c.linha = boleto::LinhaDigitavel(c.codigoBarras);
    if (Eh(m_tipo, "cobBancoCora")) c.situacao = QStringLiteral("OPEN");
    if (Eh(m_tipo, "cobBancoAsaas")) c.situacao = QStringLiteral("PENDING");
    m_cobrancas << c;
    if (roteiro == TRoteiro::PerderResposta) AtrasarEstaResposta(m_atrasoPerdida);
    if (Eh(m_tipo, "cobBancoInter")) return QJsonDocument(QJsonObject{{QStringLiteral("codigoSolicitacao"), c.id}}).toJson();
    if (Eh(m_tipo, "cobBTGPactual")) return QJsonDocument(QJsonArray{Descricao(c)}).toJson();
    if (Eh(m_tipo, "cobBancoC6")) http = 201;
    return QJsonDocument(Descricao(c)).toJson();
}

// The free field as the bank lays it out for the beneficiary's account:
// Inter agency, wallet, beneficiary code, number; C6 beneficiary code,
// number, wallet and "3" (issued by the bank); the others the number alone.
QString TApiDoBancoSimulada::CampoLivre(const QString& nosso) const {
    const auto z = [](const QString& t, int n) { return t.rightJustified(n, QLatin1Char('0')); };
    if (Eh(m_tipo, "cobBancoInter")) return z(m_agencia, 4) + z(m_carteira, 3) + z(m_cedente, 7) + z(nosso, 11);
    if (Eh(m_tipo, "cobBancoC6")) return z(m_cedente, 12) + z(nosso, 10) + z(m_carteira, 2) + QLatin1Char('3');
    return z(nosso, 25);
}

void TApiDoBancoSimulada::DefinirContaDoCedente(const QString& agencia, const QString& carteira, const QString& cedente) {
    std::lock_guard l(m_trava);
    m_agencia = agencia;
    m_carteira = carteira;
    m_cedente = cedente;
}

QByteArray TApiDoBancoSimulada::Baixar(const QString& id, int& http) {
    TCobranca* c = nullptr;
    for (TCobranca& x : m_cobrancas)
        if (x.id == id || (Eh(m_tipo, "cobBancoInter") && x.nossoNumero == id) || (Eh(m_tipo, "cobBancoC6") && x.seuNumero == id)) c = &x;
    if (!c) return Erro(http, 404, QStringLiteral("id"), QStringLiteral("cobrança não encontrada"));
    const TRoteiro roteiro = Proximo(m_baixasRoteiro);
    if (roteiro == TRoteiro::Rejeitar) return Erro(http, 422, QStringLiteral("situacao"), QStringLiteral("cobrança não pode ser cancelada"));
    if (roteiro == TRoteiro::Erro500) return Erro(http, 500, {}, QStringLiteral("erro interno"));
    c->situacao = Eh(m_tipo, "cobBancoInter") ? QStringLiteral("CANCELADO") : QStringLiteral("CANCELLED");
    if (roteiro == TRoteiro::PerderResposta) AtrasarEstaResposta(m_atrasoPerdida);
    if (Eh(m_tipo, "cobBancoInter")) http = 202;
    else if (Eh(m_tipo, "cobBancoC6") || Eh(m_tipo, "cobBancoCora")) http = 204;
    if (http == 202 || http == 204) return {};
    if (Eh(m_tipo, "cobBancoAsaas")) return QJsonDocument(QJsonObject{{QStringLiteral("deleted"), true}, {QStringLiteral("id"), c->id}}).toJson();
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), QStringLiteral("CANCELED")}}).toJson();
}

QByteArray TApiDoBancoSimulada::Listar(const QString& seuNumero) const {
    QJsonArray itens;
    for (const TCobranca& c : m_cobrancas)
        if (c.seuNumero == seuNumero) itens << Descricao(c);
    if (Eh(m_tipo, "cobBTGPactual")) return QJsonDocument(itens).toJson();
    const char* lista = Eh(m_tipo, "cobBancoInter") ? "cobrancas" : Eh(m_tipo, "cobBancoAsaas") ? "data" : "items";
    return QJsonDocument(QJsonObject{{QLatin1String(lista), itens}}).toJson();
}

QByteArray TApiDoBancoSimulada::Responder(const TPedido& p, int& http) {
    const QString c = QUrl::fromPercentEncoding(p.caminho.toUtf8());
    const QUrlQuery q(p.consulta);
    if (c.startsWith(QLatin1String("/pdf/"))) {
        if (m_pdfHtml) return "<html><body>Entre no painel</body></html>";
        return "%PDF-1.4\n% boleto " + c.mid(5).toUtf8() + "\n%%EOF\n";
    }
    const QString token = Eh(m_tipo, "cobBancoC6") ? QStringLiteral("/v1/auth/") : Eh(m_tipo, "cobBancoInter") ? QStringLiteral("/oauth/v2/token")
                          : Eh(m_tipo, "cobBTGPactual") ? QStringLiteral("/oauth2/token") : QStringLiteral("/token");
    if (!Eh(m_tipo, "cobBancoAsaas") && c == token && p.metodo == "POST") return Token(p, http);
    if (!Autorizado(p)) {
        http = 401;
        return R"({"error":"unauthorized"})";
    }
    if (Eh(m_tipo, "cobBancoInter")) {
        const QString raiz = QStringLiteral("/cobranca/v3/cobrancas");
        if (c == raiz && p.metodo == "POST") return Incluir(p, http);
        if (c == raiz && p.metodo == "GET") return Listar(q.queryItemValue(QStringLiteral("seuNumero")));
        if (c.startsWith(raiz + QLatin1Char('/')) && c.endsWith(QLatin1String("/cancelar")) && p.metodo == "POST")
            return Baixar(c.mid(raiz.size() + 1).chopped(9), http);
        if (c.startsWith(raiz + QLatin1Char('/')) && p.metodo == "GET") {
            for (const TCobranca& x : m_cobrancas)
                if (x.id == c.mid(raiz.size() + 1)) return QJsonDocument(Descricao(x)).toJson();
            return Erro(http, 404, QStringLiteral("codigoSolicitacao"), QStringLiteral("cobrança não encontrada"));
        }
    } else if (Eh(m_tipo, "cobBancoC6")) {
        const QString raiz = QStringLiteral("/v1/bank_slips/");
        if (c == raiz && p.metodo == "POST") return Incluir(p, http);
        if (c == raiz && p.metodo == "GET") return Listar(q.queryItemValue(QStringLiteral("external_reference_id")));
        if (c.startsWith(raiz) && c.endsWith(QLatin1String("/cancel")) && p.metodo == "PUT") return Baixar(c.mid(raiz.size()).chopped(7), http);
    } else if (Eh(m_tipo, "cobBTGPactual")) {
        const QString raiz = QStringLiteral("/v1/bank-slips");
        if (c == raiz && p.metodo == "POST") return Incluir(p, http);
        if (c == raiz && p.metodo == "GET") return Listar(q.queryItemValue(QStringLiteral("yourNumber")));
        if (c.startsWith(raiz + QLatin1Char('/')) && c.endsWith(QLatin1String("/cancel")) && p.metodo == "POST")
            return Baixar(c.mid(raiz.size() + 1).chopped(7), http);
    } else if (Eh(m_tipo, "cobBancoCora")) {
        const QString raiz = QStringLiteral("/v2/invoices/");
        if (c == raiz && p.metodo == "POST") return Incluir(p, http);
        if (c == raiz && p.metodo == "GET") return Listar(q.queryItemValue(QStringLiteral("search")));
        if (c.startsWith(raiz) && p.metodo == "DELETE") return Baixar(c.mid(raiz.size()), http);
    } else {
        if (c == QLatin1String("/v3/customers") && p.metodo == "GET") {
            const QString id = m_clientes.value(q.queryItemValue(QStringLiteral("cpfCnpj")));
            QJsonArray dados;
            if (!id.isEmpty()) dados << QJsonObject{{QStringLiteral("id"), id}};
            return QJsonDocument(QJsonObject{{QStringLiteral("data"), dados}}).toJson();
        }
        if (c == QLatin1String("/v3/customers") && p.metodo == "POST") {
            const QJsonObject o = QJsonDocument::fromJson(p.corpo).object();
            const QString doc = TextoDe(o.value(QLatin1String("cpfCnpj")));
            if (TextoDe(o.value(QLatin1String("name"))).isEmpty() || (doc.size() != 11 && doc.size() != 14))
                return Erro(http, 400, QStringLiteral("cpfCnpj"), QStringLiteral("CPF/CNPJ inválido"));
            const QString id = QStringLiteral("cus_%1").arg(m_clientes.size() + 1);
            m_clientes.insert(doc, id);
            return QJsonDocument(QJsonObject{{QStringLiteral("id"), id}}).toJson();
        }
        if (c == QLatin1String("/v3/payments") && p.metodo == "POST") return Incluir(p, http);
        if (c == QLatin1String("/v3/payments") && p.metodo == "GET") return Listar(q.queryItemValue(QStringLiteral("externalReference")));
        if (c.startsWith(QLatin1String("/v3/payments/")) && p.metodo == "DELETE") return Baixar(c.mid(13), http);
    }
    return Erro(http, 404, QStringLiteral("caminho"), QStringLiteral("recurso não encontrado: ") + c);
}
