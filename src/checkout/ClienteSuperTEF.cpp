/*
 * Talks to the card-payment service over HTTPS: each operation builds a resource path and, where
 * needed, an ordered JSON body, and Chamar sends them and parses the answer. The methods ending in
 * JSON hand back the parsed object; their typed counterparts call them and turn the object into
 * records with the Ler functions. An answer that is not parseable JSON travels as an empty
 * optional and ends up as a default record or an empty list, while network failures, HTTP 500 and
 * above, and members of the wrong type raise ESuperTEF. Apart from the local CA path, which is
 * shared by the whole process, state lives in the client object, whose BaseURL and Token must be
 * set before the first call.
 */
#include "checkout/ClienteSuperTEF.h"

#include "platform/net/PedidoHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

namespace {
// An answer of the service is a small JSON object; anything larger is refused.
constexpr qint64 kLimiteResposta = 2 * 1024 * 1024;

QByteArray TextoJson(const QString& s) {
    QByteArray r("\"");
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        // Must come before the plain-character branch: an unescaped quote or backslash would end
        // or corrupt the JSON string.
        if (u == '"' || u == '\\') r += '\\', r += char(u);
        else if (u < 32 || u > 127) r += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1();
        else r += char(u);
    }
    return r + '"';
}

QByteArray ValorJson(const QJsonValue& v) {
    if (v.isString()) return TextoJson(v.toString());
    if (v.isNull() || v.isUndefined()) return "null";
    if (v.isBool()) return v.toBool() ? "true" : "false";
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go out without a decimal point, since QJsonValue holds integers and
        // doubles alike and an id must not turn into 12.0000. An amount of 10.0 is therefore sent
        // as 10.
        if (d == static_cast<double>(static_cast<qint64>(d))) return QByteArray::number(static_cast<qint64>(d));
        // Fixed notation with four decimals, never an exponent: 10.5 is sent as 10.5000, and
        // digits past the fourth are rounded away.
        return QByteArray::number(d, 'f', 4);
    }
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Shared by creation and update, so an update sends all eight members too. An argument left empty
// is sent as an empty string, not omitted; a caller changing one field has to pass the current
// values of the others.
TCorpoSuperTEF CorpoCliente(int Ativo, const QString& CNPJ_CPF, const QString& NomeEmpresa, const QString& Contato,
                            int LimitePOS, const QString& SitefEmpresa, const QString& SitefCNPJ_CPF,
                            const QString& SitefBanco) {
    return {{QStringLiteral("ativo"), Ativo},          {QStringLiteral("cnpj_cpf"), CNPJ_CPF},
            {QStringLiteral("nome_empresa"), NomeEmpresa}, {QStringLiteral("contato"), Contato},
            {QStringLiteral("limite_pos"), LimitePOS},   {QStringLiteral("sitef_empresa"), SitefEmpresa},
            {QStringLiteral("sitef_cnpj_cpf"), SitefCNPJ_CPF}, {QStringLiteral("sitef_banco"), SitefBanco}};
}

// Shared by creation and update; both send status 1, so renaming a terminal also submits that
// status.
TCorpoSuperTEF CorpoPOS(const QString& ClienteChave, const QString& Nome) {
    return {{QStringLiteral("cliente_chave"), ClienteChave}, {QStringLiteral("status"), 1}, {QStringLiteral("nome"), Nome}};
}

// A member that must be an object when present (null included).
std::optional<QJsonObject> Objeto(const QJsonObject& o, const QString& chave) {
    // Absence is tested apart from type because value() gives a non-object for a missing key as
    // well, and a missing member is acceptable while a mistyped one is not.
    if (!o.contains(chave)) return std::nullopt;
    if (!o.value(chave).isObject()) throw ESuperTEF(QStringLiteral("Tipo inválido no membro \"%1\" da resposta do SuperTEF.").arg(chave));
    return o.value(chave).toObject();
}

// Turns a page of the service's list into records, using `ler` for each item. One item that is not
// an object raises and discards the whole list, so callers never get a partial page.
template <class T>
TListaSuperTEF<T> LerLista(const std::optional<QJsonObject>& r, T (*ler)(const QJsonObject&)) {
    TListaSuperTEF<T> l;
    // No parseable answer gives an empty list with all counters at zero, the same result as an
    // empty JSON object.
    if (!r) return l;
    using namespace SuperTEF;
    l.Total = Inteiro(*r, QStringLiteral("total"));
    l.PerPage = Inteiro(*r, QStringLiteral("per_page"));
    l.CurrentPage = Inteiro(*r, QStringLiteral("current_page"));
    l.LastPage = Inteiro(*r, QStringLiteral("last_page"));
    l.ToPage = Inteiro(*r, QStringLiteral("to"));
    // A missing "data" keeps the counters already read and leaves the list empty; a "data" that is
    // null is present but not an array, so it raises.
    if (!r->contains(QStringLiteral("data"))) return l;
    if (!r->value(QStringLiteral("data")).isArray()) throw ESuperTEF(QStringLiteral("Tipo inválido no membro \"data\" da resposta do SuperTEF."));
    for (const QJsonValue& e : r->value(QStringLiteral("data")).toArray()) {
        if (!e.isObject()) throw ESuperTEF(QStringLiteral("Tipo inválido num item de \"data\" da resposta do SuperTEF."));
        l.Data << ler(e.toObject());
    }
    return l;
}

TPaymentOrder LerOrdem(const QJsonObject& o) {
    using namespace SuperTEF;
    TPaymentOrder p;
    p.PosId = Inteiro(o, QStringLiteral("pos_id"));
    p.InstallmentType = Inteiro(o, QStringLiteral("installment_type"));
    p.TransactionType = Texto(o, QStringLiteral("transaction_type"));
    p.InstallmentCount = Inteiro(o, QStringLiteral("installment_count"));
    const QJsonValue a = o.value(QStringLiteral("amount"));
    bool ok = false;
    // The amount is accepted as a JSON number or as text with a decimal point: both 12.5 and
    // "12.50" give 12.5. Missing, null or unparseable text gives 0.
    p.Amount = a.isDouble() ? a.toDouble() : a.toString().toDouble(&ok);
    p.OrderId = Texto(o, QStringLiteral("order_id"));
    p.Description = Texto(o, QStringLiteral("description"));
    return p;
}

TPaymentData LerDados(const QJsonObject& o) {
    using namespace SuperTEF;
    // Positional initialisation: the order here must follow the field order of TPaymentData.
    // Nearly all fields are QString, so swapping two of them would still compile and silently mix
    // up the values.
    return {Inteiro(o, QStringLiteral("pos_id")),
            Texto(o, QStringLiteral("id_payment")),
            Texto(o, QStringLiteral("cardholder_name")),
            Texto(o, QStringLiteral("brand")),
            Texto(o, QStringLiteral("nsu")),
            Texto(o, QStringLiteral("authorization_code")),
            Texto(o, QStringLiteral("authorization_date_time")),
            Texto(o, QStringLiteral("acquirer_banco")),
            Texto(o, QStringLiteral("acquirer_cnpj"))};
}
}  // namespace

bool SuperTEF::EnderecoSeguro(const QString& baseUrl) {
    const QUrl u(baseUrl.trimmed(), QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

namespace {
// A function-local static, so it is constructed on first use whatever the initialisation order of
// other translation units. It starts empty, meaning no local CA.
QString& CALocal() {
    static QString ca;
    return ca;
}
}  // namespace

void SuperTEF::DefinirCALocal(const QString& arquivoCAs) { CALocal() = arquivoCAs; }

QString SuperTEF::ArquivoCAsPara(const QString& url, const QString& proprio) {
    if (!proprio.isEmpty()) return proprio;
    // An empty result makes the request rely on the system's CAs. The loopback test keeps the
    // local CA from vouching for a remote host.
    return EnderecoHttpsLocal(QUrl(url.trimmed(), QUrl::StrictMode)) ? CALocal() : QString();
}

// Encodes byte by byte over UTF-8, so "é" becomes %C3%A9 and "a/b" becomes a%2Fb. "%" is itself in
// the reserved set, so text that already looks escaped is encoded again: "%2F" becomes %252F. Pass
// raw values, and only once.
QString SuperTEF::Escapar(const QString& texto) {
    static const QByteArray reservados(" !#$%&'()*+,/:;=?@[]");
    QString r;
    for (const char c : texto.toUtf8()) {
        // Through unsigned char, because a plain char may be signed and a byte above 127 would
        // then be formatted as a negative number.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126 || reservados.contains(c)) r += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else r += QLatin1Char(c);
    }
    return r;
}

// Assembled by hand because QJsonObject sorts its keys, which would lose the order of the list. An
// empty list gives {}.
QByteArray SuperTEF::CorpoJson(const TCorpoSuperTEF& membros) {
    QByteArray r("{");
    for (const auto& m : membros) {
        // A size above 1 means something follows the opening brace, so a comma is due before this
        // member.
        if (r.size() > 1) r += ',';
        r += TextoJson(m.first) + ':' + ValorJson(m.second);
    }
    return r + '}';
}

// Filters that are empty or invalid dates are left out, but pos_id and page are always present,
// with an empty value for 0. With no client, terminal 0, order "A/1", page 2 and no dates the
// result is pagamentos?pos_id=&order_id=A%2F1&page=2.
QString SuperTEF::RecursoListaPagamentos(const QString& clienteChave, int posId, const QString& orderId, int pagina,
                                         const QDate& dataInicial, const QDate& dataFinal) {
    QString r = QStringLiteral("pagamentos?");
    if (!clienteChave.isEmpty()) r += QStringLiteral("cliente_chave=") + Escapar(clienteChave) + '&';
    r += QStringLiteral("pos_id=") + (posId != 0 ? QString::number(posId) : QString()) + '&';
    if (!orderId.isEmpty()) r += QStringLiteral("order_id=") + Escapar(orderId) + '&';
    r += QStringLiteral("page=") + (pagina != 0 ? QString::number(pagina) : QString()) + '&';
    if (dataInicial.isValid()) r += QStringLiteral("data_inicial=") + dataInicial.toString(QStringLiteral("yyyy-MM-dd")) + '&';
    if (dataFinal.isValid()) r += QStringLiteral("data_final=") + dataFinal.toString(QStringLiteral("yyyy-MM-dd")) + '&';
    // Each parameter adds its own trailing "&", so the last one is removed here.
    if (r.endsWith(QLatin1Char('&'))) r.chop(1);
    return r;
}

// Tolerates a field arriving as text, number or Boolean. Objects and arrays read as empty text,
// just like a missing field.
QString SuperTEF::Texto(const QJsonObject& o, const QString& chave) {
    const QJsonValue v = o.value(chave);
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers are printed in full, so a long id does not become 1.23457e+09; fractional
        // ones keep QString's default six significant digits.
        return d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d)) : QString::number(d);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Goes through Texto, so 5, "5" and " 5 " all give 5. A fraction, a Boolean or a value beyond the
// range of int gives 0, which callers cannot tell from a real 0.
int SuperTEF::Inteiro(const QJsonObject& o, const QString& chave) {
    bool ok = false;
    const int n = Texto(o, chave).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Numbers are not accepted as truth: a JSON 1 reads as false, while "true" in any letter case
// reads as true.
bool SuperTEF::Booleano(const QJsonObject& o, const QString& chave) {
    const QJsonValue v = o.value(chave);
    return v.isBool() ? v.toBool() : (v.isString() && v.toString().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
}

TCliente SuperTEF::LerCliente(const QJsonObject& o) {
    TCliente c;
    // Read as a Boolean here, whereas the "status" of a terminal is an integer; the two readers
    // are not interchangeable.
    c.Status = Booleano(o, QStringLiteral("status"));
    c.Ativo = Inteiro(o, QStringLiteral("ativo"));
    c.CNPJ_CPF = Texto(o, QStringLiteral("cnpj_cpf"));
    c.NomeEmpresa = Texto(o, QStringLiteral("nome_empresa"));
    c.Contato = Texto(o, QStringLiteral("contato"));
    c.LimitePOS = Inteiro(o, QStringLiteral("limite_pos"));
    c.SitefEmpresa = Texto(o, QStringLiteral("sitef_empresa"));
    c.SitefCNPJ_CPF = Texto(o, QStringLiteral("sitef_cnpj_cpf"));
    c.SitefBanco = Texto(o, QStringLiteral("sitef_banco"));
    c.Chave = Texto(o, QStringLiteral("chave"));
    c.SofthouseId = Inteiro(o, QStringLiteral("softhouse_id"));
    c.UpdatedAt = Texto(o, QStringLiteral("updated_at"));
    c.CreatedAt = Texto(o, QStringLiteral("created_at"));
    c.Id = Inteiro(o, QStringLiteral("id"));
    return c;
}

TPOS SuperTEF::LerPOS(const QJsonObject& o) {
    TPOS p;
    p.Status = Inteiro(o, QStringLiteral("status"));
    p.Banco = Texto(o, QStringLiteral("banco"));
    p.Chave = Texto(o, QStringLiteral("chave"));
    p.ClienteId = Inteiro(o, QStringLiteral("cliente_id"));
    p.CreatedAt = Texto(o, QStringLiteral("created_at"));
    p.UpdatedAt = Texto(o, QStringLiteral("updated_at"));
    p.DateAtivacao = Texto(o, QStringLiteral("date_ativacao"));
    p.DeletedAt = Texto(o, QStringLiteral("deleted_at"));
    p.Id = Inteiro(o, QStringLiteral("id"));
    p.Nome = Texto(o, QStringLiteral("nome"));
    return p;
}

TPagamento SuperTEF::LerPagamento(const QJsonObject& o) {
    TPagamento p;
    p.PaymentUniqueid = Inteiro(o, QStringLiteral("payment_uniqueid"));
    p.CreatedAt = Texto(o, QStringLiteral("created_at"));
    p.PaymentStatus = Inteiro(o, QStringLiteral("payment_status"));
    p.PaymentMessage = Texto(o, QStringLiteral("payment_message"));
    // A missing order or data block leaves the default record, with zeros and empty texts. A null
    // one raises, because Objeto requires an object once the key exists.
    if (const auto ordem = Objeto(o, QStringLiteral("payment_order"))) p.PaymentOrder = LerOrdem(*ordem);
    if (const auto dados = Objeto(o, QStringLiteral("payment_data"))) p.PaymentData = LerDados(*dados);
    return p;
}

// The single path to the network for every operation. `recurso` is appended as it stands, so
// callers must have escaped any text they put in it. An empty result means the body was not
// parseable JSON, an empty body included.
std::optional<QJsonObject> TDTSuperTEF::Chamar(const QByteArray& metodo, const QString& recurso,
                                               const std::optional<TCorpoSuperTEF>& corpo) {
    // Stored before anything can fail, so the log can name the resource of a request that raised.
    m_ultimoRecurso = recurso;
    // Has to precede building the Authorization header and sending; nothing leaves the machine
    // when the address is refused.
    if (!SuperTEF::EnderecoSeguro(BaseURL))
        throw ESuperTEF(QString::fromUtf8("O endereço da API do SuperTEF precisa começar com https://: o token da loja não vai pela "
                                          "rede sem criptografia."));
    QString base = BaseURL.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    base += QLatin1Char('/');
    TPedidoHttp p;
    p.Url = QUrl(base + recurso, QUrl::StrictMode);
    p.Metodo = metodo;
    p.Cabecalhos << qMakePair(QByteArray("Authorization"), ("Bearer " + Token).toUtf8());
    // Requests without a body carry no Content-Type either.
    if (corpo) {
        p.Corpo = SuperTEF::CorpoJson(*corpo);
        p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    }
    p.ArquivoCAs = SuperTEF::ArquivoCAsPara(BaseURL, ArquivoCAs);
    p.LimiteBytes = kLimiteResposta;
    p.EsperaConexaoMs = 10000;
    p.EsperaLeituraMs = 30000;
    const TRespostaHttp r = ExecutarPedidoCurl(p);
    if (!r.ErroDeRede.isEmpty())
        throw ESuperTEF(QString::fromUtf8("Sem comunicação com o SuperTEF: ") + r.ErroDeRede);
    // Only 500 and above raises. A 4xx answer goes on to be parsed, so its JSON object reaches the
    // caller like a successful one, and the caller has to judge it by its members.
    if (r.Status >= 500) throw ESuperTEF(QStringLiteral("O SuperTEF respondeu com erro HTTP %1.").arg(r.Status));
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo, &erro);
    if (erro.error != QJsonParseError::NoError) return std::nullopt;
    // Valid JSON of another shape, such as an array, is an error rather than an empty result.
    if (!doc.isObject()) throw ESuperTEF(QString::fromUtf8("Tipo inválido: a resposta do SuperTEF não é um objeto JSON."));
    return doc.object();
}

std::optional<QJsonObject> TDTSuperTEF::CriarClienteJSON(int Ativo, const QString& CNPJ_CPF, const QString& NomeEmpresa,
                                                         const QString& Contato, int LimitePOS, const QString& SitefEmpresa,
                                                         const QString& SitefCNPJ_CPF, const QString& SitefBanco) {
    return Chamar("POST", QStringLiteral("clientes"),
                  CorpoCliente(Ativo, CNPJ_CPF, NomeEmpresa, Contato, LimitePOS, SitefEmpresa, SitefCNPJ_CPF, SitefBanco));
}

std::optional<QJsonObject> TDTSuperTEF::ListarClientesJSON() { return Chamar("GET", QStringLiteral("clientes")); }

std::optional<QJsonObject> TDTSuperTEF::DetalharClienteJSON(const QString& Chave) {
    return Chamar("GET", QStringLiteral("clientes/") + SuperTEF::Escapar(Chave));
}

std::optional<QJsonObject> TDTSuperTEF::AtualizarClienteJSON(const QString& Chave, int Ativo, const QString& CNPJ_CPF,
                                                             const QString& NomeEmpresa, const QString& Contato,
                                                             int LimitePOS, const QString& SitefEmpresa,
                                                             const QString& SitefCNPJ_CPF, const QString& SitefBanco) {
    // Escaping keeps the key within one path segment; a raw "/" would address a different
    // resource.
    return Chamar("PUT", QStringLiteral("clientes/") + SuperTEF::Escapar(Chave),
                  CorpoCliente(Ativo, CNPJ_CPF, NomeEmpresa, Contato, LimitePOS, SitefEmpresa, SitefCNPJ_CPF, SitefBanco));
}

std::optional<QJsonObject> TDTSuperTEF::CriarPOSJSON(const QString& ClienteChave, const QString& Nome) {
    return Chamar("POST", QStringLiteral("pos"), CorpoPOS(ClienteChave, Nome));
}

std::optional<QJsonObject> TDTSuperTEF::ListarPOSJSON(const QString& ClienteChave) {
    return Chamar("GET", QStringLiteral("pos?cliente_chave=") + SuperTEF::Escapar(ClienteChave));
}

std::optional<QJsonObject> TDTSuperTEF::DetalharPOSJSON(int APOSId) {
    return Chamar("GET", QStringLiteral("pos/%1").arg(APOSId));
}

std::optional<QJsonObject> TDTSuperTEF::AtualizarPOSJSON(int APOSId, const QString& ClienteChave, const QString& Nome) {
    return Chamar("PUT", QStringLiteral("pos/%1").arg(APOSId), CorpoPOS(ClienteChave, Nome));
}

std::optional<QJsonObject> TDTSuperTEF::ExcluirPOSJSON(int APOSId, const QString& ClienteChave) {
    // The terminal goes in the path and its owner's key in a body, even though this is a DELETE.
    return Chamar("DELETE", QStringLiteral("pos/%1").arg(APOSId),
                  TCorpoSuperTEF{{QStringLiteral("cliente_chave"), ClienteChave}});
}

// A failure raised from here does not prove that no payment was created: a read timeout can occur
// after the service received the request. Look the order up with ListarPagamentos before sending
// it again.
std::optional<QJsonObject> TDTSuperTEF::CriarPagamentoJSON(const QString& ClienteChave, int POSId,
                                                           const QString& TransactionType, int InstallmentCount,
                                                           int InstallmentType, double Amount, const QString& OrderID,
                                                           const QString& Description) {
    return Chamar("POST", QStringLiteral("pagamentos"),
                  TCorpoSuperTEF{{QStringLiteral("cliente_chave"), ClienteChave},
                                 {QStringLiteral("pos_id"), POSId == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(POSId)},
                                 {QStringLiteral("transaction_type"), TransactionType},
                                 {QStringLiteral("installment_count"), InstallmentCount},
                                 {QStringLiteral("installment_type"), InstallmentType},
                                 {QStringLiteral("amount"), Amount},
                                 {QStringLiteral("order_id"), OrderID},
                                 {QStringLiteral("description"), Description}});
}

std::optional<QJsonObject> TDTSuperTEF::ListarPagamentosJSON(const QString& aClienteChave, int aPOSId,
                                                             const QString& aOrderID, int aPage, const QDate& aDataInicial,
                                                             const QDate& aDataFinal) {
    return Chamar("GET", SuperTEF::RecursoListaPagamentos(aClienteChave, aPOSId, aOrderID, aPage, aDataInicial, aDataFinal));
}

std::optional<QJsonObject> TDTSuperTEF::DetalharPagamentoJSON(int UniqueId) {
    return Chamar("GET", QStringLiteral("pagamentos/by-uniqueid/%1").arg(UniqueId));
}

std::optional<QJsonObject> TDTSuperTEF::RejeitarPagamentoJSON(int UniqueId) {
    return Chamar("PUT", QStringLiteral("pagamentos/cancelar/%1").arg(UniqueId));
}

TCliente TDTSuperTEF::DetalharCliente(const QString& Chave) {
    const auto r = DetalharClienteJSON(Chave);
    // No parseable answer gives a default client, with Id 0 and an empty Chave.
    return r ? SuperTEF::LerCliente(*r) : TCliente{};
}

TListaClientes TDTSuperTEF::ListarClientes() { return LerLista(ListarClientesJSON(), &SuperTEF::LerCliente); }

TListaPOS TDTSuperTEF::ListarPOS(const QString& ClienteChave) { return LerLista(ListarPOSJSON(ClienteChave), &SuperTEF::LerPOS); }

TPOS TDTSuperTEF::DetalharPOS(int APOSId) {
    const auto r = DetalharPOSJSON(APOSId);
    return r ? SuperTEF::LerPOS(*r) : TPOS{};
}

TExcluirPOSResponse TDTSuperTEF::ExcluirPOS(int APOSId, const QString& ClienteChave) {
    const auto r = ExcluirPOSJSON(APOSId, ClienteChave);
    return r ? TExcluirPOSResponse{SuperTEF::Texto(*r, QStringLiteral("message"))} : TExcluirPOSResponse{};
}

TPagamento TDTSuperTEF::CriarPagamento(const QString& ClienteChave, int POSId, const QString& TransactionType,
                                       int InstallmentCount, int InstallmentType, double Amount, const QString& OrderID,
                                       const QString& Description) {
    const auto r = CriarPagamentoJSON(ClienteChave, POSId, TransactionType, InstallmentCount, InstallmentType, Amount,
                                      OrderID, Description);
    // The default record has PaymentUniqueid 0, so check it before using the id to query or reject
    // the payment.
    return r ? SuperTEF::LerPagamento(*r) : TPagamento{};
}

TListaPagamentos TDTSuperTEF::ListarPagamentos(const QString& aClienteChave, int aPOSId, const QString& aOrderID,
                                               int aPage, const QDate& aDataInicial, const QDate& aDataFinal) {
    return LerLista(ListarPagamentosJSON(aClienteChave, aPOSId, aOrderID, aPage, aDataInicial, aDataFinal),
                    &SuperTEF::LerPagamento);
}

TPagamento TDTSuperTEF::DetalharPagamento(int UniqueId) {
    const auto r = DetalharPagamentoJSON(UniqueId);
    return r ? SuperTEF::LerPagamento(*r) : TPagamento{};
}

TRejeitarPagamentoResponse TDTSuperTEF::RejeitarPagamento(int UniqueId) {
    const auto r = RejeitarPagamentoJSON(UniqueId);
    // Status stays false here, so an unparseable answer reads as a rejection that was not
    // confirmed.
    if (!r) return {};
    TRejeitarPagamentoResponse x{SuperTEF::Booleano(*r, QStringLiteral("status")), SuperTEF::Texto(*r, QStringLiteral("message")), {}};
    // "data" is optional: without it the message and status are still returned, next to a default
    // payment.
    if (const auto d = Objeto(*r, QStringLiteral("data"))) x.Data = SuperTEF::LerPagamento(*d);
    return x;
}
