/*
 * Registers, cancels and looks up boletos through the banks' web APIs and downloads their PDFs.
 * The billing type picks the bank; Incluir, Baixar and Consultar each describe a request in that
 * bank's own paths and field names as a TEnvio and hand it to Enviar. Enviar gets a token through
 * Token where the bank uses one, sends the request, and turns the reply into a TRespostaApi with
 * LerErros or LerBoleto. Tokens are shared by the clients of the process behind one mutex.
 * DefinirBancoLocal has to run before a client is constructed, since the constructor copies its
 * settings. BaixarPdf stands apart: it uses no token and reports failure by throwing.
 */
#include "platform/fiscal/boleto/ApiBanco.h"

#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/net/PedidoHttp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <chrono>
#include <functional>
#include <mutex>

namespace boleto {
namespace {
using Relogio = std::chrono::steady_clock;

// Nenhum is a billing type without an online API; Enviar answers it with a 400 of its own before
// anything is sent. A new bank needs a value here and a case in BancoApi, EnderecosDo, LerBoleto,
// Incluir, Baixar and Consultar.
enum class TBancoApi { Nenhum, C6, Inter, Btg, Cora, Asaas };

// Spaces around the type and its letter case do not matter: " CobBancoC6 " gives C6. The text is
// lowered before comparing, so a literal added here must be in lower case or it will not match.
TBancoApi BancoApi(const QString& tipo) {
    const QString t = tipo.trimmed().toLower();
    if (t == QLatin1String("cobbancoc6")) return TBancoApi::C6;
    if (t == QLatin1String("cobbancointer")) return TBancoApi::Inter;
    if (t == QLatin1String("cobbtgpactual")) return TBancoApi::Btg;
    if (t == QLatin1String("cobbancocora")) return TBancoApi::Cora;
    if (t == QLatin1String("cobbancoasaas")) return TBancoApi::Asaas;
    return TBancoApi::Nenhum;
}

// The bases carry no trailing slash because the paths appended to them begin with one.
struct TEnderecos {
    const char* producao;
    const char* homologacao;
    const char* token;  // path of the OAuth token (empty: the API key in a header)
};

TEnderecos EnderecosDo(TBancoApi b) {
    switch (b) {
    case TBancoApi::C6: return {"https://baas-api.c6bank.info", "https://baas-api-sandbox.c6bank.info", "/v1/auth/"};
    case TBancoApi::Inter: return {"https://cdpj.partners.bancointer.com.br", "https://cdpj-sandbox.partners.uatinter.co", "/oauth/v2/token"};
    case TBancoApi::Btg: return {"https://api.empresas.btgpactual.com", "https://api.sandbox.empresas.btgpactual.com", "/oauth2/token"};
    case TBancoApi::Cora: return {"https://matls-clients.api.cora.com.br", "https://matls-clients.api.stage.cora.com.br", "/token"};
    case TBancoApi::Asaas: return {"https://api.asaas.com", "https://sandbox.asaas.com/api", ""};
    case TBancoApi::Nenhum: break;
    }
    return {"", "", ""};
}

struct TLocal {
    QString base, cas;
    int esperaConexao = 15000, esperaResposta = 30000;
};
TLocal& Local() {
    static TLocal l;
    return l;
}

// Tokens live as long as the bank said, for the whole run, per account.
struct TToken {
    QString valor;
    // Measured on the steady clock, so a change of the machine's date or time neither revives nor
    // ends a token.
    Relogio::time_point vale;
};
// Held for each look at or change of Tokens(). It is not recursive, so Token must not be called
// while holding it.
std::mutex& TravaTokens() {
    static std::mutex m;
    return m;
}
// Keyed by base address and client id joined with "|", so the same client id in production and in
// homologation keeps two separate tokens.
QHash<QString, TToken>& Tokens() {
    static QHash<QString, TToken> t;
    return t;
}

// Banks send some values as text and others as numbers, so both become text here. A whole number
// loses its decimals and another gets two places: 12345 gives "12345" and 10.5 gives "10.50".
// Null, booleans, objects and missing keys give an empty string, which callers test to try another
// field.
QString Texto(const QJsonValue& v) {
    if (v.isString()) return v.toString().trimmed();
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', v.toDouble() == qRound64(v.toDouble()) ? 0 : 2);
    return {};
}
// Walks down nested objects by name. A missing step turns into an empty object, so the walk goes
// on and ends in an empty string instead of failing.
QString Caminho(const QJsonObject& o, std::initializer_list<const char*> nomes) {
    QJsonValue v = o;
    for (const char* n : nomes) v = v.toObject().value(QLatin1String(n));
    return Texto(v);
}
// Keeps ASCII digits alone, so a punctuated document or postal code goes out bare: "01310-100"
// gives "01310100".
QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}
QString Dinheiro(const Decimal& v) { return v.Arredondado(2).ParaTexto(); }
// A JSON number rounded to two places while still a Decimal, so that binary floating point enters
// only at the last conversion.
QJsonValue Numero(const Decimal& v) { return QJsonValue(v.Arredondado(2).ParaDouble()); }
// A CNPJ has 14 digits and a CPF 11; a document of any other length than 14 counts as a natural
// person.
bool PessoaJuridica(const TTituloApi& t) { return Digitos(t.SacadoDocumento).size() == 14; }

// The bank's description of a refusal: the problem's title and detail, and
// each violation or error as a rejection.
void LerErros(const QJsonValue& v, TRespostaApi& r) {
    // Some replies wrap the problem in an array, of which the first element is read. An empty
    // array or another kind of value gives an empty object, and with it empty texts.
    const QJsonObject o = v.isArray() ? v.toArray().at(0).toObject() : v.toObject();
    r.CodigoRetorno = Texto(o.value(QLatin1String("code")));
    // The problem's own code is preferred; without one, the status named in the body takes its
    // place.
    if (r.CodigoRetorno.isEmpty()) r.CodigoRetorno = Texto(o.value(QLatin1String("status")));
    QString msg = Texto(o.value(QLatin1String("title")));
    const QString detalhe = Texto(o.value(QLatin1String("detail")));
    // Title "Invalid" with detail "due date" gives "Invalid due date"; the trim removes the
    // leading space when there is a detail but no title.
    if (!detalhe.isEmpty()) msg = (msg + QLatin1Char(' ') + detalhe).trimmed();
    if (msg.isEmpty()) msg = Texto(o.value(QLatin1String("message")));
    r.MensagemRetorno = msg;
    // The two list names belong to different banks' layouts, and so do the alternative keys below:
    // the first one that holds text wins. Entries are added to the rejections already in r, not
    // put in their place.
    for (const char* lista : {"violacoes", "errors"}) {
        for (const QJsonValue& e : o.value(QLatin1String(lista)).toArray()) {
            const QJsonObject x = e.toObject();
            TRejeicaoApi j;
            j.Campo = Texto(x.value(QLatin1String("propriedade")));
            if (j.Campo.isEmpty()) j.Campo = Texto(x.value(QLatin1String("field")));
            j.Codigo = Texto(x.value(QLatin1String("code")));
            j.Mensagem = Texto(x.value(QLatin1String("razao")));
            if (j.Mensagem.isEmpty()) j.Mensagem = Texto(x.value(QLatin1String("message")));
            if (j.Mensagem.isEmpty()) j.Mensagem = Texto(x.value(QLatin1String("description")));
            j.Valor = Texto(x.value(QLatin1String("valor")));
            r.Rejeicoes << j;
        }
    }
}

// One boleto as each bank describes it.
void LerBoleto(TBancoApi b, const QJsonObject& o, TRespostaApi& r) {
    // Fills only the identifying fields of r; Http, Json and Encontrado are left to the caller. A
    // key missing from o gives an empty text, so an object that is not a boleto passes through
    // without failing.
    switch (b) {
    case TBancoApi::Inter:
        r.Id = Caminho(o, {"cobranca", "codigoSolicitacao"});
        // The answer to a registration has the code at the top level, while a boleto read back has
        // it inside "cobranca".
        if (r.Id.isEmpty()) r.Id = Texto(o.value(QLatin1String("codigoSolicitacao")));
        r.NossoNumero = Caminho(o, {"boleto", "nossoNumero"});
        r.CodigoBarras = Caminho(o, {"boleto", "codigoBarras"});
        r.Linha = Caminho(o, {"boleto", "linhaDigitavel"});
        r.TituloSeuNumero = Caminho(o, {"cobranca", "seuNumero"});
        break;
    case TBancoApi::C6:
        r.Id = Texto(o.value(QLatin1String("id")));
        r.NossoNumero = Texto(o.value(QLatin1String("our_number")));
        r.CodigoBarras = Texto(o.value(QLatin1String("bar_code")));
        r.Linha = Texto(o.value(QLatin1String("digitable_line")));
        r.TituloSeuNumero = r.TituloNossoNumeroCorrespondente = Texto(o.value(QLatin1String("external_reference_id")));
        break;
    case TBancoApi::Btg:
        r.Id = Texto(o.value(QLatin1String("bankSlipId")));
        r.NossoNumero = Texto(o.value(QLatin1String("ourNumber")));
        r.CodigoBarras = Texto(o.value(QLatin1String("barCode")));
        r.Linha = Texto(o.value(QLatin1String("digitableLine")));
        // The bank's own number of the title is what its write-off names.
        r.TituloSeuNumero = r.Id;
        break;
    case TBancoApi::Cora:
        r.Id = Texto(o.value(QLatin1String("id")));
        r.NossoNumero = Caminho(o, {"payment_options", "bank_slip", "our_number"});
        r.CodigoBarras = Caminho(o, {"payment_options", "bank_slip", "barcode"});
        r.Linha = Caminho(o, {"payment_options", "bank_slip", "digitable"});
        r.Url = Caminho(o, {"payment_options", "bank_slip", "url"});
        r.TituloSeuNumero = Texto(o.value(QLatin1String("code")));
        break;
    case TBancoApi::Asaas:
        r.Id = Texto(o.value(QLatin1String("id")));
        r.NossoNumero = Texto(o.value(QLatin1String("nossoNumero")));
        r.Url = Texto(o.value(QLatin1String("bankSlipUrl")));
        r.TituloSeuNumero = Texto(o.value(QLatin1String("externalReference")));
        break;
    case TBancoApi::Nenhum: break;
    }
    // The Titulo fields repeat what was read above, so this has to come after the switch.
    r.TituloNossoNumero = r.NossoNumero;
    r.TituloCodigoBarras = r.CodigoBarras;
    r.TituloLinha = r.Linha;
}

// The banks want the same address under different key names, which the caller passes in. The
// district is not among them; Inter's branch adds it on its own.
QJsonObject Endereco(const TTituloApi& t, const char* rua, const char* numero, const char* cidade, const char* uf, const char* cep) {
    return {{QLatin1String(rua), t.SacadoEndereco}, {QLatin1String(numero), t.SacadoNumero}, {QLatin1String(cidade), t.SacadoCidade},
            {QLatin1String(uf), t.SacadoUF}, {QLatin1String(cep), Digitos(t.SacadoCep)}};
}
}  // namespace

// One request before it is sent: the path is relative to the client's base address, and a null
// corpo means no body and no Content-Type header.
struct TClienteApiBanco::TEnvio {
    QByteArray metodo;
    QString caminho;
    QUrlQuery consulta;
    QJsonDocument corpo;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
};

bool ApiDoBancoDisponivel(const QString& tipo) { return BancoApi(tipo) != TBancoApi::Nenhum; }

TClienteApiBanco::TClienteApiBanco(TConexaoApi c) : m_c(std::move(c)) {
    const TEnderecos e = EnderecosDo(BancoApi(m_c.TipoCobranca));
    m_base = QLatin1String(m_c.Homologacao ? e.homologacao : e.producao);
    // The local bank replaces homologation only; a production client keeps the real address
    // whatever is set. Its CA file and waits come with it, overriding those of the connection.
    if (m_c.Homologacao && !Local().base.isEmpty()) {
        m_base = Local().base;
        m_cas = Local().cas;
        m_c.EsperaConexaoMs = Local().esperaConexao;
        m_c.EsperaRespostaMs = Local().esperaResposta;
    }
}

bool TClienteApiBanco::DefinirBancoLocal(const QString& base, const QString& arquivoCAs, int esperaConexaoMs, int esperaRespostaMs) {
    // An empty base switches the local bank off and brings the default waits back. Clients already
    // constructed keep the address they copied.
    if (base.isEmpty()) {
        Local() = {};
        return true;
    }
    const QUrl url(base, QUrl::StrictMode);
    // A refused address leaves the previous setting in force.
    if (!EnderecoHttpsLocal(url)) return false;
    Local() = {base, arquivoCAs, esperaConexaoMs, esperaRespostaMs};
    return true;
}

namespace {
void AplicarTls(const TConexaoApi& c, const QString& cas, TPedidoHttp& p) {
    p.ArquivoCAs = cas;
    p.EsperaConexaoMs = c.EsperaConexaoMs;
    p.EsperaLeituraMs = c.EsperaRespostaMs;
    // The client certificate comes from a PFX file or from a PEM pair, and the PFX wins when both
    // are configured. With neither, the request carries no client certificate.
    if (!c.ArqPfx.trimmed().isEmpty()) {
        QFile f(c.ArqPfx.trimmed());
        if (f.open(QIODevice::ReadOnly)) p.CertificadoPfx = f.readAll();
        p.SenhaPfx = c.SenhaPfx.toUtf8();
    } else if (!c.ArqCrt.trimmed().isEmpty()) {
        p.ArquivoCertificadoPem = c.ArqCrt.trimmed();
        p.ArquivoChavePem = c.ArqKey.trimmed();
    }
}

// Http 0 tells a network failure apart from a refusal, which carries the bank's HTTP status. The
// network error's text becomes the message, with a fixed one when it is empty.
void SemResposta(const TRespostaHttp& h, TRespostaApi& r) {
    r.Http = 0;
    r.CodigoRetorno.clear();
    r.MensagemRetorno = h.ErroDeRede.isEmpty() ? QStringLiteral("sem resposta do banco") : h.ErroDeRede;
    r.Origem = h.ClasseDoErro;
}
}  // namespace

// Makes sure Tokens() holds a usable token for this account, and returns true as well when the
// bank has no token path. The token itself is not returned: Enviar reads it from the table under
// the same key. On false, falha already says why.
bool TClienteApiBanco::Token(TRespostaApi& falha) {
    const TBancoApi b = BancoApi(m_c.TipoCobranca);
    const TEnderecos e = EnderecosDo(b);
    if (!*e.token) return true;
    const QString chave = m_base + QLatin1Char('|') + m_c.ClientId;
    {
        // The lock covers the lookup alone and is released before the request, so a slow bank does
        // not hold up other accounts. Two threads may then both ask for a token; the one stored
        // last stays.
        std::lock_guard l(TravaTokens());
        const auto i = Tokens().constFind(chave);
        if (i != Tokens().constEnd() && Relogio::now() < i->vale) return true;
    }
    TPedidoHttp p;
    p.Url = QUrl(m_base + QLatin1String(e.token), QUrl::StrictMode);
    p.Metodo = "POST";
    QUrlQuery f;
    f.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("client_credentials"));
    f.addQueryItem(QStringLiteral("client_id"), m_c.ClientId);
    // Cora takes the client certificate and the client id alone.
    if (b != TBancoApi::Cora) f.addQueryItem(QStringLiteral("client_secret"), m_c.ClientSecret);
    if (!m_c.Escopo.isEmpty()) f.addQueryItem(QStringLiteral("scope"), m_c.Escopo);
    // Fully encoded because this is a form body: a "&" inside the secret would otherwise end its
    // field.
    p.Corpo = f.query(QUrl::FullyEncoded).toUtf8();
    p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    AplicarTls(m_c, m_cas, p);
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    if (!h.Respondeu()) {
        SemResposta(h, falha);
        return false;
    }
    const QJsonObject o = QJsonDocument::fromJson(h.Corpo).object();
    const QString token = Texto(o.value(QLatin1String("access_token")));
    // A 200 without an access token is a failure too; storing it would send an empty Bearer later.
    if (h.Status != 200 || token.isEmpty()) {
        falha.Http = h.Status;
        LerErros(QJsonDocument::fromJson(h.Corpo).object(), falha);
        if (falha.MensagemRetorno.isEmpty())
            falha.MensagemRetorno = QString::fromUtf8("O banco recusou a autenticação (HTTP %1): confira o Client ID, o "
                                                      "Client Secret e o certificado.").arg(h.Status);
        // The refusal is also added as a rejection under "autenticacao", so a caller that lists
        // rejections shows it with the HTTP status as its code.
        falha.Rejeicoes << TRejeicaoApi{QStringLiteral("autenticacao"), QString::number(h.Status), {}, falha.MensagemRetorno, {}, {}};
        falha.Json = QString::fromUtf8(h.Corpo);
        return false;
    }
    // Seconds; a missing or non-numeric lifetime counts as 300. The entry ends 30 seconds early so
    // that a token does not run out on its way: 3600 is kept for 3570. A lifetime of 20 gives 0,
    // not a negative span: the request at hand still uses the token, and the next one asks for
    // another.
    const int validade = o.value(QLatin1String("expires_in")).toInt(300);
    std::lock_guard l(TravaTokens());
    Tokens()[chave] = {token, Relogio::now() + std::chrono::seconds(qMax(0, validade - 30))};
    return true;
}

namespace {
// Adds one line per call to the log: time, method, path, HTTP status, and the bank's code and
// messages. The query, headers and body are not written. A log that cannot be opened is skipped
// silently, so logging does not stop a registration.
void AnotarNoLog(const QString& arquivo, const QByteArray& metodo, const QString& caminho, const TRespostaApi& r) {
    if (arquivo.isEmpty()) return;
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::Append)) return;
    // Collapsing white space keeps a message with line breaks on one line of the log.
    QString resposta = (r.CodigoRetorno + QLatin1Char(' ') + r.MensagemRetorno).simplified();
    for (const TRejeicaoApi& j : r.Rejeicoes) resposta += QStringLiteral(" [") + (j.Codigo + QLatin1Char(' ') + j.Mensagem).simplified() + QLatin1Char(']');
    // The leading :: is needed: inside this namespace Relogio alone is the steady clock, which has
    // no calendar time.
    const QString linha = ::Relogio::Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" | ") +
                          QString::fromLatin1(metodo) + QLatin1Char(' ') + caminho + QStringLiteral(" | HTTP %1 | ").arg(r.Http) +
                          resposta.trimmed() + QLatin1Char('\n');
    f.write(linha.toUtf8());
}

// Runs its action when the scope ends, whichever way.
struct TAoSair {
    std::function<void()> acao;
    // This also runs while an exception unwinds, and a destructor is noexcept by default, so an
    // action that throws would end the process. A copy of the object would run the action a second
    // time.
    ~TAoSair() { acao(); }
};
}  // namespace

// Sends one request and gives back the reply as a TRespostaApi. Refusals and network failures are
// told in the result, not thrown.
TRespostaApi TClienteApiBanco::Enviar(const TEnvio& envio) {
    TRespostaApi r;
    // Declared after r, so r still exists when the line is written. It covers every return below
    // and logs once per call, not once per attempt.
    const TAoSair anotar{[&] { AnotarNoLog(m_c.ArquivoDeLog, envio.metodo, envio.caminho, r); }};
    const TBancoApi b = BancoApi(m_c.TipoCobranca);
    if (b == TBancoApi::Nenhum) {
        r.MensagemRetorno = QString::fromUtf8("O registro online não está disponível para este banco.");
        r.Rejeicoes << TRejeicaoApi{{}, {}, {}, r.MensagemRetorno, {}, {}};
        r.Http = 400;
        return r;
    }
    const QString chave = m_base + QLatin1Char('|') + m_c.ClientId;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        // Asked again on each attempt: the second finds the entry removed and fetches a new token.
        // A failure has already been described in r.
        if (!Token(r)) return r;
        TPedidoHttp p;
        QUrl url(m_base + envio.caminho, QUrl::StrictMode);
        if (!envio.consulta.isEmpty()) url.setQuery(envio.consulta);
        p.Url = url;
        p.Metodo = envio.metodo;
        if (!envio.corpo.isNull()) {
            p.Corpo = envio.corpo.toJson(QJsonDocument::Compact);
            p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
        }
        p.Cabecalhos << envio.cabecalhos;
        // Asaas takes the account's API key in its own header; the others take the token that
        // Token left in the table.
        if (b == TBancoApi::Asaas) {
            p.Cabecalhos << qMakePair(QByteArray("access_token"), m_c.KeyUser.toUtf8());
        } else {
            std::lock_guard l(TravaTokens());
            p.Cabecalhos << qMakePair(QByteArray("Authorization"), ("Bearer " + Tokens().value(chave).valor).toUtf8());
        }
        AplicarTls(m_c, m_cas, p);
        const TRespostaHttp h = ExecutarPedidoCurl(p);
        if (!h.Respondeu()) {
            SemResposta(h, r);
            return r;
        }
        // Only the first 401 is retried; a second one goes on to be reported as the bank's
        // refusal. Asaas is left out because its fixed key has nothing to renew.
        if (h.Status == 401 && b != TBancoApi::Asaas && tentativa == 0) {
            // The token ended before its time: one new token, one more try.
            std::lock_guard l(TravaTokens());
            // Without this, Token would find the entry still within its time and the retry would
            // carry the refused token again. The guard is released by the continue, before Token
            // takes the same mutex.
            Tokens().remove(chave);
            continue;
        }
        r.Http = h.Status;
        // The whole body is kept because Incluir and Consultar parse it again for lists, which
        // LerBoleto does not go through.
        r.Json = QString::fromUtf8(h.Corpo);
        const QJsonDocument doc = QJsonDocument::fromJson(h.Corpo);
        if (h.Status < 200 || h.Status > 299) {
            LerErros(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), r);
            // A refusal leaves here with at least one rejection, even when the body is empty or
            // not JSON: a bare 500 gives the code "500" and the text "HTTP 500".
            if (r.Rejeicoes.isEmpty())
                r.Rejeicoes << TRejeicaoApi{{}, QString::number(h.Status), {}, r.MensagemRetorno.isEmpty()
                                                                                  ? QStringLiteral("HTTP %1").arg(h.Status)
                                                                                  : r.MensagemRetorno, {}, {}};
            return r;
        }
        // LerBoleto runs on every accepted reply, whatever was asked. For an Asaas customer it
        // puts the customer's id in r.Id, which Incluir relies on.
        const QJsonObject o = doc.isArray() ? doc.array().at(0).toObject() : doc.object();
        LerBoleto(b, o, r);
        return r;
    }
    return r;
}

namespace {
// Cora's payment terms: the due date, and the fine and monthly interest rates.
QJsonObject TermosCora(const TTituloApi& t, const QString& vencimento) {
    // The fine and the interest are added only when above zero; otherwise their keys are left out,
    // not sent as 0.
    QJsonObject o{{QLatin1String("due_date"), vencimento}};
    if (t.PercMulta > Decimal()) o[QLatin1String("fine")] = QJsonObject{{QLatin1String("rate"), Numero(t.PercMulta)}};
    if (t.PercJurosMes > Decimal()) o[QLatin1String("interest")] = QJsonObject{{QLatin1String("rate"), Numero(t.PercJurosMes)}};
    return o;
}
}  // namespace

// Registers the title and gives back the boleto as the bank describes it. C6, Btg and Cora take
// one request; Inter and Asaas need more, and a failed step before the registration ends the call
// with that step's answer.
TRespostaApi TClienteApiBanco::Incluir(const TTituloApi& t) {
    const TBancoApi b = BancoApi(m_c.TipoCobranca);
    TEnvio e;
    e.metodo = "POST";
    const QString vencimento = t.Vencimento.toString(QStringLiteral("yyyy-MM-dd"));
    const QString doc = Digitos(t.SacadoDocumento);
    switch (b) {
    case TBancoApi::Inter: {
        e.caminho = QStringLiteral("/cobranca/v3/cobrancas");
        QJsonObject pagador = Endereco(t, "endereco", "numero", "cidade", "uf", "cep");
        pagador[QLatin1String("cpfCnpj")] = doc;
        pagador[QLatin1String("tipoPessoa")] = PessoaJuridica(t) ? QStringLiteral("JURIDICA") : QStringLiteral("FISICA");
        pagador[QLatin1String("nome")] = t.SacadoNome;
        pagador[QLatin1String("bairro")] = t.SacadoBairro;
        QJsonObject corpo{{QLatin1String("seuNumero"), t.SeuNumero},
                          {QLatin1String("valorNominal"), Numero(t.Valor)},
                          {QLatin1String("dataVencimento"), vencimento},
                          {QLatin1String("numDiasAgenda"), 0},
                          {QLatin1String("pagador"), pagador}};
        if (t.PercMulta > Decimal())
            corpo[QLatin1String("multa")] = QJsonObject{{QLatin1String("codigo"), QStringLiteral("PERCENTUAL")},
                                                        {QLatin1String("taxa"), Numero(t.PercMulta)}};
        if (t.PercJurosMes > Decimal())
            corpo[QLatin1String("mora")] = QJsonObject{{QLatin1String("codigo"), QStringLiteral("TAXAMENSAL")},
                                                       {QLatin1String("taxa"), Numero(t.PercJurosMes)}};
        e.corpo = QJsonDocument(corpo);
        TRespostaApi r = Enviar(e);
        // Without the code there is nothing to read back, so the first answer goes out as it came.
        if (!r.Confirmado() || r.Id.isEmpty()) return r;
        // The bank answers the request's code; the boleto itself is read back.
        TEnvio g;
        g.metodo = "GET";
        g.caminho = QStringLiteral("/cobranca/v3/cobrancas/") + r.Id;
        TRespostaApi lida = Enviar(g);
        // The registration has been accepted by now, so failing to read it back is not reported as
        // a failure: the caller gets the first answer, with the Id but without the bar code.
        if (!lida.Confirmado()) return r;
        // The caller asked for a registration, so it sees the status of the POST and not that of
        // the GET.
        lida.Http = r.Http;
        return lida;
    }
    case TBancoApi::C6: {
        e.caminho = QStringLiteral("/v1/bank_slips/");
        QJsonObject pagador{{QLatin1String("name"), t.SacadoNome}, {QLatin1String("tax_id"), doc},
                            {QLatin1String("email"), t.SacadoEmail},
                            {QLatin1String("address"), Endereco(t, "street", "number", "city", "state", "zip_code")}};
        e.corpo = QJsonDocument(QJsonObject{{QLatin1String("external_reference_id"), t.SeuNumero},
                                            {QLatin1String("amount"), Numero(t.Valor)},
                                            {QLatin1String("due_date"), vencimento},
                                            {QLatin1String("instructions"), QJsonArray{t.Mensagem}},
                                            {QLatin1String("payer"), pagador}});
        break;
    }
    case TBancoApi::Btg: {
        e.caminho = QStringLiteral("/v1/bank-slips");
        QJsonObject pagador{{QLatin1String("name"), t.SacadoNome}, {QLatin1String("taxId"), doc},
                            {QLatin1String("address"), Endereco(t, "street", "number", "city", "state", "zipCode")}};
        e.corpo = QJsonDocument(QJsonObject{{QLatin1String("yourNumber"), t.SeuNumero}, {QLatin1String("amount"), Numero(t.Valor)},
                                            {QLatin1String("dueDate"), vencimento}, {QLatin1String("payer"), pagador}});
        break;
    }
    case TBancoApi::Cora: {
        e.caminho = QStringLiteral("/v2/invoices/");
        // The bank takes a repeated request with the same key as the first one.
        e.cabecalhos << qMakePair(QByteArray("Idempotency-Key"), (QStringLiteral("boleto-") + t.SeuNumero).toUtf8());
        QJsonObject cliente{{QLatin1String("name"), t.SacadoNome},
                            {QLatin1String("email"), t.SacadoEmail},
                            {QLatin1String("document"), QJsonObject{{QLatin1String("identity"), doc},
                                                                    {QLatin1String("type"), PessoaJuridica(t) ? QStringLiteral("CNPJ")
                                                                                                              : QStringLiteral("CPF")}}},
                            {QLatin1String("address"), Endereco(t, "street", "number", "city", "state", "zip_code")}};
        // Unlike the other banks' decimal value, the amount here is an integer, the mantissa of
        // the value rounded to two places: 150.75 goes as 15075.
        e.corpo = QJsonDocument(QJsonObject{
            {QLatin1String("code"), t.SeuNumero},
            {QLatin1String("customer"), cliente},
            {QLatin1String("services"), QJsonArray{QJsonObject{{QLatin1String("name"), QStringLiteral("Boleto ") + t.SeuNumero},
                                                               {QLatin1String("amount"), qint64(t.Valor.Arredondado(2).Mantissa())}}}},
            {QLatin1String("payment_terms"), TermosCora(t, vencimento)},
            {QLatin1String("payment_forms"), QJsonArray{QStringLiteral("BANK_SLIP")}}});
        break;
    }
    case TBancoApi::Asaas: {
        // The payer is a customer of the account first.
        TEnvio c;
        c.metodo = "GET";
        c.caminho = QStringLiteral("/v3/customers");
        c.consulta.addQueryItem(QStringLiteral("cpfCnpj"), doc);
        TRespostaApi achado = Enviar(c);
        if (!achado.Confirmado()) return achado;
        // The search answers a list under "data"; the first customer with this document is used.
        // An empty list gives an empty id, and the customer is then created.
        QString cliente = Caminho(QJsonDocument::fromJson(achado.Json.toUtf8()).object().value(QLatin1String("data")).toArray().at(0).toObject(),
                                  {"id"});
        if (cliente.isEmpty()) {
            TEnvio n;
            n.metodo = "POST";
            n.caminho = QStringLiteral("/v3/customers");
            n.corpo = QJsonDocument(QJsonObject{{QLatin1String("name"), t.SacadoNome}, {QLatin1String("cpfCnpj"), doc},
                                                {QLatin1String("email"), t.SacadoEmail}});
            TRespostaApi novo = Enviar(n);
            // Without a customer id there is nobody to bill, so the payment is not attempted.
            if (!novo.Confirmado()) return novo;
            cliente = novo.Id;
        }
        e.caminho = QStringLiteral("/v3/payments");
        QJsonObject corpo{{QLatin1String("customer"), cliente},
                          {QLatin1String("billingType"), QStringLiteral("BOLETO")},
                          {QLatin1String("value"), Numero(t.Valor)},
                          {QLatin1String("dueDate"), vencimento},
                          {QLatin1String("externalReference"), t.SeuNumero},
                          {QLatin1String("description"), t.Mensagem}};
        // Asaas takes the fine as a percent and the interest as a monthly rate.
        if (t.PercMulta > Decimal()) corpo[QLatin1String("fine")] = QJsonObject{{QLatin1String("value"), Numero(t.PercMulta)}};
        if (t.PercJurosMes > Decimal())
            corpo[QLatin1String("interest")] = QJsonObject{{QLatin1String("value"), Numero(t.PercJurosMes)}};
        e.corpo = QJsonDocument(corpo);
        break;
    }
    case TBancoApi::Nenhum: break;
    }
    return Enviar(e);
}

// Cancels the boleto at the bank. The path is built from NossoNumero, so the caller must have put
// there the identifier the bank's API expects.
TRespostaApi TClienteApiBanco::Baixar(const TTituloApi& t) {
    TEnvio e;
    const QString id = t.NossoNumero;
    switch (BancoApi(m_c.TipoCobranca)) {
    case TBancoApi::Inter:
        e.metodo = "POST";
        e.caminho = QStringLiteral("/cobranca/v3/cobrancas/") + id + QStringLiteral("/cancelar");
        e.corpo = QJsonDocument(QJsonObject{{QLatin1String("motivoCancelamento"), QStringLiteral("APEDIDODOCLIENTE")}});
        break;
    case TBancoApi::C6:
        // C6 gets no body: corpo stays null and Enviar then leaves Content-Type out as well.
        e.metodo = "PUT";
        e.caminho = QStringLiteral("/v1/bank_slips/") + id + QStringLiteral("/cancel");
        break;
    case TBancoApi::Btg:
        // The kept identifier carries its leading "/" (see AplicarIdDaCobranca).
        e.metodo = "POST";
        e.caminho = QStringLiteral("/v1/bank-slips") + id + QStringLiteral("/cancel");
        break;
    case TBancoApi::Cora:
        e.metodo = "DELETE";
        e.caminho = QStringLiteral("/v2/invoices/") + id;
        break;
    case TBancoApi::Asaas:
        e.metodo = "DELETE";
        e.caminho = QStringLiteral("/v3/payments/") + id;
        break;
    case TBancoApi::Nenhum: break;
    }
    return Enviar(e);
}

// Looks for a registration by SeuNumero. Encontrado is true only when a boleto still standing was
// found; a search that comes back empty is not an error and gives a result holding just the HTTP
// status.
TRespostaApi TClienteApiBanco::Consultar(const TTituloApi& t) {
    TEnvio e;
    e.metodo = "GET";
    // The key under which the bank's reply holds its list. Btg sets none, as its reply is read as
    // an array at the top level.
    const char* lista = "";
    switch (BancoApi(m_c.TipoCobranca)) {
    case TBancoApi::Inter:
        e.caminho = QStringLiteral("/cobranca/v3/cobrancas");
        e.consulta.addQueryItem(QStringLiteral("seuNumero"), t.SeuNumero);
        lista = "cobrancas";
        break;
    case TBancoApi::C6:
        e.caminho = QStringLiteral("/v1/bank_slips/");
        e.consulta.addQueryItem(QStringLiteral("external_reference_id"), t.SeuNumero);
        lista = "items";
        break;
    case TBancoApi::Btg:
        e.caminho = QStringLiteral("/v1/bank-slips");
        e.consulta.addQueryItem(QStringLiteral("yourNumber"), t.SeuNumero);
        break;
    case TBancoApi::Cora:
        e.caminho = QStringLiteral("/v2/invoices/");
        e.consulta.addQueryItem(QStringLiteral("search"), t.SeuNumero);
        lista = "items";
        break;
    case TBancoApi::Asaas:
        e.caminho = QStringLiteral("/v3/payments");
        e.consulta.addQueryItem(QStringLiteral("externalReference"), t.SeuNumero);
        lista = "data";
        break;
    case TBancoApi::Nenhum: break;
    }
    TRespostaApi r = Enviar(e);
    if (!r.Confirmado()) return r;
    // Parsed again from the kept text because Enviar read the reply as a single boleto, while the
    // search needs the whole list.
    const QJsonDocument doc = QJsonDocument::fromJson(r.Json.toUtf8());
    const QJsonArray itens = *lista ? doc.object().value(QLatin1String(lista)).toArray() : doc.array();
    TRespostaApi achado;
    achado.Http = r.Http;
    // A boleto the bank already cancelled does not stand for the registration.
    for (const QJsonValue& v : itens) {
        const QJsonObject o = v.toObject();
        // Inter has the state inside "cobranca" and the others at the top level; a missing one is
        // empty, so joining them gives whichever exists. Testing for "CANCEL" covers CANCELADO,
        // CANCELED and CANCELLED alike.
        const QString situacao = (Caminho(o, {"cobranca", "situacao"}) + Texto(o.value(QLatin1String("status")))).toUpper();
        if (situacao.contains(QLatin1String("CANCEL")) || situacao == QLatin1String("DELETED")) continue;
        // The first boleto not skipped wins, and the loop ends there; later ones with the same
        // number are not looked at.
        LerBoleto(BancoApi(m_c.TipoCobranca), o, achado);
        // Only the chosen boleto's own object is kept, not the whole page of results.
        achado.Json = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        achado.Encontrado = true;
        break;
    }
    return achado;
}

// Fetches the PDF from the link the bank gave, with no token and no client certificate. There is
// no TRespostaApi to carry an error here, so failures are thrown as Excecao.
QByteArray TClienteApiBanco::BaixarPdf(const QString& link) {
    TPedidoHttp p;
    p.Url = QUrl(link, QUrl::StrictMode);
    p.EsperaConexaoMs = 15000;
    p.EsperaLeituraMs = 30000;
    const QUrl u(link);
    // The local CA file and waits apply only when the link itself points to this machine.
    // QHostAddress understands numeric addresses alone, so the name localhost does not count as
    // loopback here.
    if (!Local().base.isEmpty() && QHostAddress(u.host()).isLoopback()) {
        p.ArquivoCAs = Local().cas;
        p.EsperaConexaoMs = Local().esperaConexao;
        p.EsperaLeituraMs = Local().esperaResposta;
    }
    // The link may lead to the document through another address; without this, the redirect's own
    // status would be taken as a failure.
    p.SeguirRedirecionamentos = true;
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    if (h.Status != 200)
        throw Excecao(QString::fromUtf8("O banco respondeu %1 (%2) ao pedir o PDF do boleto.")
                          .arg(h.Status)
                          .arg(h.Respondeu() ? QStringLiteral("HTTP %1").arg(h.Status) : h.ErroDeRede));
    // A page with status 200 can still be an error or login page, so the body must begin with the
    // PDF signature before it is handed over as the boleto.
    if (!h.Corpo.startsWith("%PDF")) throw Excecao(QString::fromUtf8("O banco não devolveu um PDF no link do boleto."));
    return h.Corpo;
}

}  // namespace boleto
