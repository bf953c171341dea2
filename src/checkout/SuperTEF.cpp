/*
 * Creates, follows, cancels and lists card payments at the SuperTEF service and copies their data
 * onto the VENDAS_FPG lines. The settings come from EMPRESA; LoadClientTEF then fetches the client
 * record, whose key AddPagamento needs, and the returned payment id drives GetPaymentStatus and
 * finally SalvarDadosTEF. Some requests go through DTUniSuperTEF and others through PedidoDireto,
 * both with the same address and token. FUltimaConsulta remembers when each payment was last asked
 * about, to space the polling. DMSuperTEF keeps one module at a time, tied to one TDados.
 */
#include "checkout/SuperTEF.h"

#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/data/ServicosDesktop.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/net/PedidoHttp.h"
#include "pos/ConsultasDoCaixa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <memory>

namespace {
const QString kArea = QStringLiteral("Fechamento");
// Smallest gap between two spaced detail queries of the same payment, in milliseconds.
constexpr qint64 kIntervaloConsultaMs = 4500;
// Ceiling of 2 MiB for the reply to a direct request.
constexpr qint64 kLimiteResposta = 2 * 1024 * 1024;

using SuperTEF::Inteiro;
using SuperTEF::Texto;

QJsonObject Membro(const QJsonObject& o, const QString& chave) { return o.value(chave).toObject(); }

bool TemObjeto(const QJsonObject& o, const QString& chave) { return o.value(chave).isObject(); }

// An amount that cannot be parsed becomes zero instead of an error. Readable ones are brought to
// four decimals.
Decimal LerValor(const QJsonObject& o, const QString& chave) {
    const std::optional<Decimal> d = Decimal::Ler(Texto(o, chave).trimmed());
    return d ? d->ComEscala(4) : Decimal();
}

// A member the client record cannot go without.
QJsonValue Exigido(const QJsonObject& o, const QString& chave) {
    // Tests presence only: a member that is there with a JSON null passes.
    if (!o.contains(chave)) throw ESuperTEF(QStringLiteral("A resposta do SuperTEF não trouxe \"%1\".").arg(chave));
    return o.value(chave);
}

QString Cortado(const QString& s, int largura) { return s.left(largura); }

// Reads the day-first form and ignores whatever follows the first 10 characters, such as a time.
// Text in another form gives an invalid QDateTime. LerDataHora handles the year-first timestamps.
QDateTime LerData(const QJsonValue& v) {
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
}  // namespace

TDMSuperTEF::TDMSuperTEF(TDados& dados) : m_dados(dados) { RecarregarConfig(); }

// Reads the three settings afresh, so a change made in the configuration screen takes effect
// without a restart.
void TDMSuperTEF::RecarregarConfig() {
    TConsulta q(m_dados.Conexao, QStringLiteral("select SUPER_TEF_BASEURL, SUPER_TEF_TOKEN, SUPER_TEF_CLIENTKEY from EMPRESA "
                                                "where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(m_dados.idEmpresa);
    q.Abrir();
    // Without a company row the values already in memory stay as they are.
    if (q.Vazia()) return;
    FBaseURL = q.Campo(0).ComoTexto().trimmed();
    // An empty result here or for the client key makes ConfigCompleta answer false, so no request
    // goes out with a blank credential.
    FToken = LerSegredoOuVazio(q.Campo(1).ComoTexto(), QStringLiteral("EMPRESA.SUPER_TEF_TOKEN"), kArea).trimmed();
    FKeyClient = LerSegredoOuVazio(q.Campo(2).ComoTexto(), QStringLiteral("EMPRESA.SUPER_TEF_CLIENTKEY"), kArea).trimmed();
    // DTUniSuperTEF holds its own copy of address and token; without these two lines it would go
    // on using the old ones after a change.
    DTUniSuperTEF.BaseURL = FBaseURL;
    DTUniSuperTEF.Token = FToken;
}

// Goes from the most specific cause to the most general: blank fields, then an address that is not
// accepted, then a service that did not answer. It returns a text even when the settings are
// complete, so call it only after something has failed. It also reloads the settings the next
// requests will use.
QString TDMSuperTEF::MotivoFalhaConfig() {
    RecarregarConfig();
    QStringList faltam;
    if (FBaseURL.isEmpty()) faltam << QStringLiteral("URL API TEF");
    if (FToken.isEmpty()) faltam << QStringLiteral("Token da API");
    if (FKeyClient.isEmpty()) faltam << QStringLiteral("Chave do Cliente");
    if (!faltam.isEmpty())
        return QStringLiteral("Configuracao do SuperTEF incompleta.\nFalta preencher: ") + faltam.join(QStringLiteral(", ")) +
               QStringLiteral(".\n\nConfiguracoes > Central de Configuracoes > Financeiro > Cartao e TEF.");
    if (!SuperTEF::EnderecoSeguro(FBaseURL))
        return QString::fromUtf8("O endereço da API do SuperTEF (URL API TEF) precisa começar com https://: o token da loja não "
                                 "vai pela rede sem criptografia.\n\nConfiguracoes > Central de Configuracoes > Financeiro > "
                                 "Cartao e TEF.");
    return QStringLiteral("O SuperTEF nao respondeu com os dados do cliente.\nConfira a URL, o token e a chave em Configuracoes > "
                          "Central de Configuracoes > Financeiro > Cartao e TEF, e a conexao com a internet.");
}

// Judges the values in memory and does not read the database; a caller that needs current settings
// runs RecarregarConfig first.
bool TDMSuperTEF::ConfigCompleta() const {
    return SuperTEF::EnderecoSeguro(FBaseURL) && !FToken.isEmpty() && !FKeyClient.isEmpty();
}

// Incomplete settings return quietly with `cliente` untouched, while a missing or incomplete reply
// raises. The record is built in a local and assigned only once the required members are
// confirmed, so a bad reply keeps the previous ClienteTEF.
void TDMSuperTEF::LoadClientTEF(TClienteTEF& cliente) {
    RecarregarConfig();
    if (!ConfigCompleta()) return;
    const std::optional<QJsonObject> r = DTUniSuperTEF.DetalharClienteJSON(FKeyClient);
    if (!r) throw ESuperTEF(QString::fromUtf8("O SuperTEF não devolveu os dados do cliente."));
    // Members read below but not listed here, created_at and the sitef ones, are optional.
    for (const char* chave : {"id", "status", "ativo", "chave", "cnpj_cpf", "nome_empresa", "contato", "limite_pos"})
        Exigido(*r, QLatin1String(chave));
    TClienteTEF c;
    c.Id = Inteiro(*r, QStringLiteral("id"));
    c.Status = SuperTEF::Booleano(*r, QStringLiteral("status"));
    c.Ativo = Inteiro(*r, QStringLiteral("ativo"));
    c.Chave = Texto(*r, QStringLiteral("chave"));
    c.CNPJ_CPF = Texto(*r, QStringLiteral("cnpj_cpf"));
    c.NomeEmpresa = Texto(*r, QStringLiteral("nome_empresa"));
    c.Contato = Texto(*r, QStringLiteral("contato"));
    c.LimitePOS = Inteiro(*r, QStringLiteral("limite_pos"));
    c.CreatedAt = LerData(r->value(QStringLiteral("created_at")));
    c.SitefEmpresa = Texto(*r, QStringLiteral("sitef_empresa"));
    c.SitefCnpjCpf = Texto(*r, QStringLiteral("sitef_cnpj_cpf"));
    c.SitefBanco = Texto(*r, QStringLiteral("sitef_banco"));
    ClienteTEF = c;
    Desktop().Esperar(100);
    // Has to follow the assignment above, which replaced the whole record including its terminals,
    // and precede the copy to the caller, which would otherwise receive an empty POS list.
    LoadClientPOS();
    cliente = ClienteTEF;
}

bool TDMSuperTEF::LoadClientPOS() {
    if (!ConfigCompleta()) return false;
    const std::optional<QJsonObject> r = DTUniSuperTEF.ListarPOSJSON(FKeyClient);
    if (!r) throw ESuperTEF(QString::fromUtf8("O SuperTEF não devolveu os terminais (POS) da loja."));
    // Cleared only once a reply has arrived, so a failed request leaves the known terminals in
    // place.
    ClienteTEF.POS.clear();
    for (const QJsonValue& e : r->value(QStringLiteral("data")).toArray()) {
        const QJsonObject o = e.toObject();
        TPosDispositivo p;
        for (const char* chave : {"id", "status", "cliente_id", "chave", "nome"}) Exigido(o, QLatin1String(chave));
        p.Id = Inteiro(o, QStringLiteral("id"));
        p.Status = Inteiro(o, QStringLiteral("status"));
        p.ClienteId = Inteiro(o, QStringLiteral("cliente_id"));
        p.Chave = Texto(o, QStringLiteral("chave"));
        p.Nome = Texto(o, QStringLiteral("nome"));
        p.CreatedAt = LerDataHora(o.value(QStringLiteral("created_at")));
        p.UpdatedAt = LerDataHora(o.value(QStringLiteral("updated_at")));
        p.DataAtivacao = LerDataHora(o.value(QStringLiteral("date_ativacao")));
        p.Banco = Texto(o, QStringLiteral("banco"));
        ClienteTEF.POS << p;
    }
    return false;
}

QString TDMSuperTEF::CAs() const { return SuperTEF::ArquivoCAsPara(FBaseURL, DTUniSuperTEF.ArquivoCAs); }

QString TDMSuperTEF::UrlDireta(const QString& caminho) const {
    // The paths passed in start with a slash, so every trailing slash of the configured address is
    // dropped: one ending in "/v1//" plus "/pagamentos" becomes "/v1/pagamentos".
    QString base = FBaseURL;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + caminho;
}

namespace {
// Sends one authenticated request and returns the raw outcome. Callers have to look at both
// ErroDeRede and Status, since a refusal by the server is not a network error.
TRespostaHttp PedidoDireto(const QString& url, const QByteArray& metodo, const QString& token, const QByteArray& corpo,
                           const QString& arquivoCAs) {
    TPedidoHttp p;
    // Strict parsing makes a malformed address invalid; the default mode would try to repair it
    // and could send the request somewhere else.
    p.Url = QUrl(url, QUrl::StrictMode);
    p.Metodo = metodo;
    p.Corpo = corpo;
    p.Cabecalhos << qMakePair(QByteArray("Authorization"), ("Bearer " + token).toUtf8())
                 << qMakePair(QByteArray("Accept"), QByteArray("application/json"));
    // Only the POST here carries a body; the PUT and GET calls pass an empty one.
    if (metodo == "POST") p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8"));
    p.ArquivoCAs = arquivoCAs;
    p.LimiteBytes = kLimiteResposta;
    p.EsperaConexaoMs = 10000;
    p.EsperaLeituraMs = 30000;
    return ExecutarPedidoCurl(p);
}

bool Sucesso(const TRespostaHttp& r) { return r.ErroDeRede.isEmpty() && r.Status >= 200 && r.Status <= 299; }
}  // namespace

// Needs the client key that LoadClientTEF stored. Failures of the request come back as nullopt
// after being logged, not as exceptions. A nullopt does not prove that no payment exists: the
// connection may drop after the service accepted the request, and PagamentoDoPedido can look the
// order up afterwards.
std::optional<QJsonObject> TDMSuperTEF::AddPagamento(int pos, int codigo, int tipoParcela, int parcelas,
                                                     const Decimal& valor, const QString& pedido,
                                                     const QString& descricao, bool imprimir) {
    if (!ConfigCompleta() || ClienteTEF.Chave.isEmpty()) return std::nullopt;
    // The transaction type goes as text, while the terminal, the installments and the amount go as
    // JSON numbers.
    const QByteArray corpo = SuperTEF::CorpoJson({{QStringLiteral("cliente_chave"), ClienteTEF.Chave},
                                                  {QStringLiteral("pos_id"), pos},
                                                  {QStringLiteral("transaction_type"), QString::number(codigo)},
                                                  {QStringLiteral("installment_count"), parcelas},
                                                  {QStringLiteral("installment_type"), tipoParcela},
                                                  {QStringLiteral("amount"), valor.ParaDouble()},
                                                  {QStringLiteral("order_id"), pedido},
                                                  {QStringLiteral("description"), descricao},
                                                  {QStringLiteral("print_receipt"), imprimir}});
    try {
        const TRespostaHttp r = PedidoDireto(UrlDireta(QStringLiteral("/pagamentos")), "POST", FToken, corpo, CAs());
        if (!r.ErroDeRede.isEmpty()) throw ESuperTEF(r.ErroDeRede);
        if (r.Status < 200 || r.Status > 299) {
            // Only the first 300 characters of the reply go to the log.
            LogErro(kArea, QStringLiteral("SuperTEF recusou o pagamento"),
                    QStringLiteral("HTTP %1 | %2").arg(r.Status).arg(QString::fromUtf8(r.Corpo).left(300)));
            return std::nullopt;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo);
        if (!doc.isObject()) throw ESuperTEF(QStringLiteral("resposta sem JSON"));
        const QJsonObject o = doc.object();
        // The id is checked here because AddPagamento_RetornaID later converts it without a test
        // of its own. A reply without an id is still returned, and that method turns it into -1.
        if (o.contains(QStringLiteral("payment_uniqueid"))) {
            bool ok = false;
            Texto(o, QStringLiteral("payment_uniqueid")).toInt(&ok);
            if (!ok) throw ESuperTEF(QStringLiteral("payment_uniqueid nao e inteiro"));
        }
        return o;
    } catch (const std::exception& e) {
        // The exceptions thrown in the block above land here as well, so each of those causes is
        // logged once and ends as nullopt.
        LogErro(kArea, QStringLiteral("SuperTEF falha ao criar pagamento"), MensagemDaExcecao(e));
        return std::nullopt;
    }
}

int TDMSuperTEF::AddPagamento_RetornaID(int pos, int codigo, int tipoParcela, int parcelas, const Decimal& valor,
                                        const QString& pedido, const QString& descricao, bool imprimir) {
    // A new payment starts with no remembered failure, so its first failed query is logged even
    // when the reason equals the last one of the previous payment.
    FUltimaFalhaConsulta.clear();
    const auto r = AddPagamento(pos, codigo, tipoParcela, parcelas, valor, pedido, descricao, imprimir);
    if (!r || !r->contains(QStringLiteral("payment_uniqueid"))) return -1;
    return Inteiro(*r, QStringLiteral("payment_uniqueid"));
}

// Waits only for what is left of the interval: asked at tick 10000 and now at 12000, it waits
// 10000 + 4500 - 12000 = 2500 ms. A payment not asked about before goes ahead at once, and
// different payments do not delay each other.
void TDMSuperTEF::AguardarIntervaloConsulta(int PayUniqueID) {
    if (!FUltimaConsulta.contains(PayUniqueID)) return;
    const qint64 falta = FUltimaConsulta.value(PayUniqueID) + kIntervaloConsultaMs - Relogio::Ticks();
    if (falta > 0) Desktop().Esperar(static_cast<int>(falta));
}

std::optional<QJsonObject> TDMSuperTEF::GetPaymentDetail(int PayUniqueID, bool AEsperarIntervalo) {
    if (AEsperarIntervalo) AguardarIntervaloConsulta(PayUniqueID);
    // The destructor notes the time when the method ends, also when the request throws. The
    // interval therefore counts from the end of the last query, and a slow or failing server is
    // not asked again immediately.
    struct TMarca {
        QHash<int, qint64>& mapa;
        int id;
        ~TMarca() { mapa[id] = Relogio::Ticks(); }
    } marca{FUltimaConsulta, PayUniqueID};
    return DTUniSuperTEF.DetalharPagamentoJSON(PayUniqueID);
}

// Polling repeats the same failure every few seconds, so only a change of reason is logged.
// GetPaymentStatus clears the reason on recovery, which lets a later failure with the same text be
// logged again.
void TDMSuperTEF::RegistrarFalha(int id, const QString& motivo) {
    if (motivo == FUltimaFalhaConsulta) return;
    FUltimaFalhaConsulta = motivo;
    LogErro(kArea, QStringLiteral("SuperTEF consulta falhou"), QStringLiteral("pagamento %1 | %2").arg(id).arg(motivo));
}

// A query that fails or brings nothing conclusive answers Solicitado, so a dropped connection is
// not taken for a refusal while the customer may still be paying. The exception is a
// payment_status that is not a number, which raises.
int TDMSuperTEF::GetPaymentStatus(int PayUniqueID) {
    std::optional<QJsonObject> r;
    try {
        r = GetPaymentDetail(PayUniqueID, true);
    } catch (const std::exception& e) {
        RegistrarFalha(PayUniqueID, MensagemDaExcecao(e));
        return StatusSuperTEF::Solicitado;
    }
    if (!r) {
        RegistrarFalha(PayUniqueID, QStringLiteral("o servidor nao devolveu resposta"));
        return StatusSuperTEF::Solicitado;
    }
    // Logs the recovery once, on the first reply after a failure.
    if (!FUltimaFalhaConsulta.isEmpty()) {
        LogInfo(kArea, QStringLiteral("SuperTEF consulta voltou"), QStringLiteral("pagamento %1").arg(PayUniqueID));
        FUltimaFalhaConsulta.clear();
    }
    if (r->contains(QStringLiteral("payment_status"))) {
        bool ok = false;
        const int status = Texto(*r, QStringLiteral("payment_status")).toInt(&ok);
        if (!ok) throw ESuperTEF(QStringLiteral("O SuperTEF devolveu um status de pagamento que não é número."));
        // These three are returned as received; for other values the message text decides below.
        if (status == 1 || status == 4 || status == 5) return status;
        const QString msg = Texto(*r, QStringLiteral("payment_message")).trimmed();
        if (msg.compare(QLatin1String("Pago"), Qt::CaseInsensitive) == 0) return StatusSuperTEF::Pago;
        // The whole message must match, ignoring case: "CANCELADO" counts as cancelled, while
        // "Cancelado pelo banco" matches nothing and stays Solicitado.
        for (const char* recusa : {"Cancelado/erro", "Cancelado", "Recusado"})
            if (msg.compare(QLatin1String(recusa), Qt::CaseInsensitive) == 0) return StatusSuperTEF::Cancelado;
        return StatusSuperTEF::Solicitado;
    }
    const QJsonArray erros = r->value(QStringLiteral("errors")).toArray();
    if (erros.isEmpty()) return StatusSuperTEF::Solicitado;
    // The errors may arrive as a list of texts or as a list of lists; in both cases the first text
    // is taken.
    const QJsonValue primeiro = erros.first().isArray() ? erros.first().toArray().first() : erros.first();
    return primeiro.toString().contains(QLatin1String("Pagamento nao encontrado")) ? StatusSuperTEF::NaoEncontrado
                                                                                      : StatusSuperTEF::Solicitado;
}

// Three outcomes: true when the service accepted the cancellation, false when it refused or the
// request could not be made, and an exception when the network failed, since then nobody knows
// whether the payment was cancelled. The client key is not part of this request, hence no
// ConfigCompleta.
bool TDMSuperTEF::CancelarPagamentoSolicitado(int PayUniqueID) {
    if (PayUniqueID <= 0 || !SuperTEF::EnderecoSeguro(FBaseURL) || FToken.isEmpty()) return false;
    const TRespostaHttp r = PedidoDireto(UrlDireta(QStringLiteral("/pagamentos/cancelar/%1").arg(PayUniqueID)), "PUT", FToken,
                                         QByteArray(), CAs());
    if (!r.ErroDeRede.isEmpty()) throw ESuperTEF(QString::fromUtf8("Sem comunicação com o SuperTEF: ") + r.ErroDeRede);
    return Sucesso(r);
}

// Returns one page as the service sent it; the caller follows last_page. Incomplete settings give
// nullopt, while network, HTTP and format errors raise, so an empty list can be told from a failed
// query.
std::optional<QJsonObject> TDMSuperTEF::ListarPagamentosPeriodoJSON(const QDate& ADataInicial, const QDate& ADataFinal,
                                                                    int APage, const QString& AOrderID, int APosID) {
    RecarregarConfig();
    if (!ConfigCompleta()) return std::nullopt;
    // The key is percent-encoded because a character such as & or + in it would otherwise change
    // the query.
    QString caminho = QStringLiteral("/pagamentos?cliente_chave=") + QString::fromLatin1(QUrl::toPercentEncoding(FKeyClient)) +
                      QStringLiteral("&page=%1&data_inicial=%2&data_final=%3")
                          .arg(APage)
                          .arg(ADataInicial.toString(QStringLiteral("yyyy-MM-dd")), ADataFinal.toString(QStringLiteral("yyyy-MM-dd")));
    // A blank order or a terminal of 0 leaves that filter out of the request.
    if (!AOrderID.trimmed().isEmpty()) caminho += QStringLiteral("&order_id=") + QString::fromLatin1(QUrl::toPercentEncoding(AOrderID));
    if (APosID > 0) caminho += QStringLiteral("&pos_id=%1").arg(APosID);
    const TRespostaHttp r = PedidoDireto(UrlDireta(caminho), "GET", FToken, QByteArray(), CAs());
    if (!r.ErroDeRede.isEmpty()) throw ESuperTEF(QString::fromUtf8("Sem comunicação com o SuperTEF: ") + r.ErroDeRede);
    if (!Sucesso(r)) throw ESuperTEF(QStringLiteral("Falha ao consultar pagamentos SuperTEF. HTTP %1 - %2").arg(r.Status).arg(QString::fromUtf8(r.Corpo).left(200)));
    const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo);
    if (!doc.isObject()) throw ESuperTEF(QString::fromUtf8("Tipo inválido: a lista de pagamentos do SuperTEF não é um objeto JSON."));
    return doc.object();
}

// Writes the payment's card data into the payment lines: the line given, or
// (venda 0) every line that references the payment. Rows updated.
int TDMSuperTEF::GravarPagamento(const QJsonObject& p, int id, int venda, int linha) {
    const QJsonObject dados = Membro(p, QStringLiteral("payment_data")), ordem = Membro(p, QStringLiteral("payment_order"));
    int n = 0;
    m_dados.GravarAtomico(QStringLiteral("pagamento SuperTEF %1").arg(id), [&] {
        // The WHERE depends on venda. Above 0, :ID only sets CODIGOPAGAMENTO on the given line,
        // which links the line to the payment; with 0, the same :ID also selects the lines already
        // linked to it.
        TConsulta q(m_dados.Conexao,
                    QStringLiteral("update VENDAS_FPG set NSU = :NSU, REDE = :REDE, REDECNPJ = :REDECNPJ, BANDEIRA = :BANDEIRA, "
                                   "CODIGOAUTORIZACAO = :AUT, DONOCARTAO = :DONO, PARCELAS = :PARCELAS, VALORPAGAMENTO = :VALOR, "
                                   "TIPO_TEF = :TIPO, CODIGOPAGAMENTO = :ID, TEF_STATUS = :STATUS, DT_TEF = :DT, "
                                   "DT_TEF_AUTORIZADO = :DTA, FEZ_TEF = 'S' where %1")
                        .arg(venda > 0 ? QStringLiteral("VENDAS_MASTER = :V and CODIGO = :L") : QStringLiteral("CODIGOPAGAMENTO = :ID")));
        // The texts are cut before binding because Firebird raises an error for a text longer than
        // its column, and one long name would then lose the whole update.
        q.Param(QStringLiteral("NSU")).ComoTexto(Cortado(Texto(dados, QStringLiteral("nsu")), 50));
        q.Param(QStringLiteral("REDE")).ComoTexto(Cortado(Texto(dados, QStringLiteral("acquirer_banco")), 50));
        q.Param(QStringLiteral("REDECNPJ")).ComoTexto(Cortado(Texto(dados, QStringLiteral("acquirer_cnpj")), 50));
        q.Param(QStringLiteral("BANDEIRA")).ComoTexto(Cortado(Texto(dados, QStringLiteral("brand")), 50));
        q.Param(QStringLiteral("AUT")).ComoTexto(Cortado(Texto(dados, QStringLiteral("authorization_code")), 60));
        q.Param(QStringLiteral("DONO")).ComoTexto(Cortado(Texto(dados, QStringLiteral("cardholder_name")), 100));
        q.Param(QStringLiteral("PARCELAS")).ComoInteiro(Inteiro(ordem, QStringLiteral("installment_count")));
        q.Param(QStringLiteral("VALOR")).ComoDecimal(LerValor(ordem, QStringLiteral("amount")));
        q.Param(QStringLiteral("TIPO")).ComoTexto(Cortado(Texto(ordem, QStringLiteral("transaction_type")), 1));
        q.Param(QStringLiteral("ID")).ComoInteiro(id);
        q.Param(QStringLiteral("STATUS")).ComoTexto(Cortado(Texto(p, QStringLiteral("payment_message")), 100));
        const QDateTime dt = LerDataHora(p.value(QStringLiteral("created_at"))),
                        dta = LerDataHora(dados.value(QStringLiteral("authorization_date_time")));
        // A missing or unreadable timestamp is stored as NULL.
        if (dt.isValid()) q.Param(QStringLiteral("DT")).ComoDataHora(dt);
        else q.Param(QStringLiteral("DT")).Nulo();
        if (dta.isValid()) q.Param(QStringLiteral("DTA")).ComoDataHora(dta);
        else q.Param(QStringLiteral("DTA")).Nulo();
        // These two parameters exist only in the first form of the WHERE.
        if (venda > 0) {
            q.Param(QStringLiteral("V")).ComoInteiro(venda);
            q.Param(QStringLiteral("L")).ComoInteiro(linha);
        }
        q.Executar();
        // Has to be read after Executar; 0 means that no line matched.
        n = q.RegistrosAfetados();
    });
    return n;
}

// Refreshes lines that already reference a payment; it does not link new ones. The result counts
// payments, not rows, so one payment on two lines adds 1. Each payment is its own atomic write, so
// those already saved remain if a later page raises.
int TDMSuperTEF::SincronizarPagamentosPeriodo(const QDate& ADataInicial, const QDate& ADataFinal) {
    if (!ConfigCompleta()) return 0;
    int contados = 0, ultima = 1;
    for (int pagina = 1; pagina <= ultima; ++pagina) {
        const auto r = ListarPagamentosPeriodoJSON(ADataInicial, ADataFinal, pagina, QString(), 0);
        if (!r) break;
        // The first reply tells how many pages there are, and each later one updates it. The floor
        // of 1 covers an unusable last_page and ends the loop after the current page.
        ultima = qMax(1, Inteiro(*r, QStringLiteral("last_page")));
        for (const QJsonValue& e : r->value(QStringLiteral("data")).toArray()) {
            if (!e.isObject()) continue;
            const QJsonObject p = e.toObject();
            const int id = Inteiro(p, QStringLiteral("payment_uniqueid"));
            if (id > 0 && GravarPagamento(p, id, 0, 0) > 0) ++contados;
        }
    }
    return contados;
}

// Links a sale's payment line to the payment and fills in its card data. Pass a sale above 0:
// otherwise GravarPagamento selects by payment code and ignores the line. False means that nothing
// was updated.
bool TDMSuperTEF::SalvarDadosTEF(int AUniqueIDPagamento, int AVendasMasterID, int AVendasFpgCodigo) {
    const auto r = GetPaymentDetail(AUniqueIDPagamento, true);
    // Both objects must be present, or the update would write blanks over the line's card data.
    if (!r || !TemObjeto(*r, QStringLiteral("payment_data")) || !TemObjeto(*r, QStringLiteral("payment_order"))) return false;
    return GravarPagamento(*r, AUniqueIDPagamento, AVendasMasterID, AVendasFpgCodigo) > 0;
}

// Builds a short line such as "NSU 123 BRAND AUT 456 3x"; the installments appear only from 2 up.
// Empty when the service did not send both parts of the payment.
QString TDMSuperTEF::ResumoPagamentoTEF(int PayUniqueID) {
    const auto r = GetPaymentDetail(PayUniqueID, true);
    if (!r || !TemObjeto(*r, QStringLiteral("payment_data")) || !TemObjeto(*r, QStringLiteral("payment_order"))) return {};
    const QJsonObject d = Membro(*r, QStringLiteral("payment_data")), o = Membro(*r, QStringLiteral("payment_order"));
    QString s = (QStringLiteral("NSU ") + Texto(d, QStringLiteral("nsu")) + ' ' + Texto(d, QStringLiteral("brand")) +
                 QStringLiteral(" AUT ") + Texto(d, QStringLiteral("authorization_code")))
                    .trimmed();
    const int parcelas = Inteiro(o, QStringLiteral("installment_count"));
    if (parcelas > 1) s += QStringLiteral(" %1x").arg(parcelas);
    return s;
}

// Looks for a payment the service already holds for this order and amount but no sale line has
// taken. Answers -1 with status 0 when there is none. A Pago payment wins over others; among those
// not paid, the last one listed is returned.
int TDMSuperTEF::PagamentoDoPedido(const QString& pedido, const Decimal& valor, int& status, const QSet<int>& jaUsados) {
    status = 0;
    int achado = -1;
    const QDate hoje = Relogio::Agora().date();
    for (int pagina = 1, ultima = 1; pagina <= ultima; ++pagina) {
        // Starts from yesterday, so an order sent just before midnight is still found just after
        // it.
        const auto r = ListarPagamentosPeriodoJSON(hoje.addDays(-1), hoje, pagina, pedido, 0);
        // Raised because -1 would tell the caller that the order has no payment, when the service
        // was not even asked.
        if (!r) throw ESuperTEF(QString::fromUtf8("O SuperTEF não está configurado."));
        ultima = qMax(1, Inteiro(*r, QStringLiteral("last_page")));
        for (const QJsonValue& e : r->value(QStringLiteral("data")).toArray()) {
            const QJsonObject p = e.toObject();
            const int id = Inteiro(p, QStringLiteral("payment_uniqueid"));
            const int s = Inteiro(p, QStringLiteral("payment_status"));
            const Decimal diferenca = LerValor(Membro(p, QStringLiteral("payment_order")), QStringLiteral("amount")) - valor;
            // The order id is compared again although the request already filters by it, so a
            // looser match on the server cannot bring in another order. Amounts may differ by up
            // to Decimal(5, 3) either way.
            if (id <= 0 || jaUsados.contains(id) || Texto(Membro(p, QStringLiteral("payment_order")), QStringLiteral("order_id")) != pedido ||
                diferenca > Decimal(5, 3) || -diferenca > Decimal(5, 3) || (s != 1 && s != 4))
                continue;
            // A payment already written on any line belongs to that sale. jaUsados rules out those
            // the caller knows about in addition to the table.
            TConsulta q(m_dados.Conexao, QStringLiteral("select count(*) from VENDAS_FPG where CODIGOPAGAMENTO = :ID"));
            q.Param(QStringLiteral("ID")).ComoInteiro(id);
            q.Abrir();
            if (q.Campo(0).ComoInteiro() > 0 || (achado > 0 && status == StatusSuperTEF::Pago)) continue;
            achado = id;
            status = s;
        }
    }
    return achado;
}

// Brings "yyyy-MM-ddTHH:mm:ss.000000Z" and "yyyy-MM-dd HH:mm:ss" to the same form by dropping the
// T, the fraction and the Z. Text that still does not fit, such as a date alone, gives an invalid
// QDateTime, and so does a value that is not a string.
QDateTime TDMSuperTEF::LerDataHora(const QJsonValue& v) {
    QString s = v.isString() ? v.toString().trimmed() : QString();
    if (s.isEmpty()) return {};
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    const int ponto = s.indexOf(QLatin1Char('.'));
    if (ponto >= 0) s.truncate(ponto);
    s.remove(QLatin1Char('Z'));
    const QDateTime d = QDateTime::fromString(s.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d.isValid() ? d : QDateTime();
}

namespace {
// Owns the single module. As a static inside a function it is created at first use, not at program
// start.
std::unique_ptr<TDMSuperTEF>& Modulo() {
    static std::unique_ptr<TDMSuperTEF> modulo;
    return modulo;
}
// The TDados the current module was built for, kept only to compare addresses and not owned.
TDados*& ModuloDe() {
    static TDados* de = nullptr;
    return de;
}
}  // namespace

// Builds the module at first use and again when another TDados comes in. The reference is valid
// until the next change of TDados or DescartarDMSuperTEF, so ask for it each time instead of
// storing it. The new module is built before the old one goes, so if its constructor raises, the
// previous pair stays as it was.
TDMSuperTEF& DMSuperTEF(TDados& dados) {
    if (!Modulo() || ModuloDe() != &dados) {
        Modulo() = std::make_unique<TDMSuperTEF>(dados);
        ModuloDe() = &dados;
    }
    return *Modulo();
}

// Call it before the TDados goes away, since the module works on it. The next DMSuperTEF then
// builds a new module, which reads the settings again.
void DescartarDMSuperTEF() {
    Modulo().reset();
    ModuloDe() = nullptr;
}

namespace {
// The till's query of the service's payments, over this run's module.
class TConsultaSuperTEFDoModulo : public IConsultaSuperTEF {
public:
    void SincronizarPagamentosPeriodo(TDados& dados, const QDate& de, const QDate& ate) override {
        TDMSuperTEF& modulo = DMSuperTEF(dados);
        // Checked here because the module answers 0 for incomplete settings, which would look like
        // a period without payments.
        if (!modulo.ConfigCompleta()) throw Excecao(modulo.MotivoFalhaConfig());
        modulo.SincronizarPagamentosPeriodo(de, ate);
    }
    // The operator moves along the rows: the detail is asked at once, not
    // spaced like the status polling of a payment in progress.
    QJsonObject GetPaymentDetail(TDados& dados, qint64 idPagamento) override {
        TDMSuperTEF& modulo = DMSuperTEF(dados);
        const std::optional<QJsonObject> r = modulo.GetPaymentDetail(static_cast<int>(idPagamento), false);
        // A missing reply becomes an exception because this interface returns a plain object, and
        // an empty one would pass for a payment without data.
        if (!r) throw Excecao(QStringLiteral("o SuperTEF nao devolveu o pagamento %1").arg(idPagamento));
        return *r;
    }
};
}  // namespace

// Registers the object only; the module itself is built at the first query, with the TDados that
// query brings.
void InstalarConsultaSuperTEF() { DefinirConsultaSuperTEF(std::make_shared<TConsultaSuperTEFDoModulo>()); }
