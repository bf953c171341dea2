/*
 * Creates, queries and refunds PIX charges through the payment provider chosen for the company.
 * ConfigurarPSP must run first: it joins the company's row with the provider's credentials and
 * builds the client, PIX key and expiry that the later calls share. Charge, query and refund calls
 * return false with a message in erro, while a failed configuration raises an exception. Refunding
 * a stored row selects that row's provider, requests the refund and then marks the row, and a hook
 * offers this when a sale is cancelled.
 */
#include "checkout/DmPix.h"

#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "checkout/RegistroPix.h"
#include "registers/PixPSP.h"

#include <QFile>
#include <QLocale>

namespace {
const QString kAreaPix = QStringLiteral("LogPIX");

struct TEmpresaPix {
    bool producao = true;
    int banco = 0;
    QString chavePix, clientIdBB, secretBB, appKeyBB, chaveBB, tokenMP;
};

// Raises when the company row is missing. The three secret columns pass through LerSegredoOuVazio,
// while the other texts are just trimmed.
TEmpresaPix LerEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT API_PIX_AMBIENTE, API_PIX_BANCO, CHAVE_PIX, CLIENTID_BB, CLIENTSECRET_BB, APPKEY_BB, "
                                          "CHAVE_PIX_BB, ACCESSTOKEN_MERCADOPAGO FROM EMPRESA WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("Cadastro da EMPRESA nao encontrado."));
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    TEmpresaPix e;
    // Null and 0 both mean production; any other number selects the test environment.
    e.producao = q.Campo(0).EhNulo() || q.Campo(0).ComoInteiro() == 0;
    e.banco = q.Campo(1).EhNulo() ? 0 : q.Campo(1).ComoInteiro();
    e.chavePix = t(2);
    e.clientIdBB = t(3);
    e.secretBB = LerSegredoOuVazio(t(4), QStringLiteral("CLIENTSECRET_BB"), kAreaPix);
    e.appKeyBB = LerSegredoOuVazio(t(5), QStringLiteral("APPKEY_BB"), kAreaPix);
    e.chaveBB = t(6);
    e.tokenMP = LerSegredoOuVazio(t(7), QStringLiteral("ACCESSTOKEN_MERCADOPAGO"), kAreaPix);
    return e;
}

// Returns the first text that is not blank, trimmed: "  " and " abc " give "abc". If both are
// blank the result is empty.
QString OuEntao(const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b.trimmed() : a.trimmed(); }

// The shop's certificate for mutual TLS: a PFX (and its password) or a PEM pair.
void AplicarCertificado(const TCredenciaisPix& c, TConexaoPix& conexao) {
    // The PFX and the PEM pair are handled independently. The PFX is read here and handed over as
    // bytes with its password, while the PEM fields are handed over as the configured text.
    if (!c.arqPfx.trimmed().isEmpty()) {
        QFile f(c.arqPfx.trimmed());
        if (!f.open(QIODevice::ReadOnly))
            throw Excecao(QString::fromUtf8("Não foi possível ler o certificado PFX do PIX: ") + c.arqPfx.trimmed());
        conexao.Pfx = f.readAll();
        conexao.SenhaPfx = c.senhaPfx.toUtf8();
    }
    if (!c.arqCertificado.trimmed().isEmpty()) conexao.CertificadoPem = c.arqCertificado.trimmed();
    if (!c.arqChavePrivada.trimmed().isEmpty()) conexao.ChavePem = c.arqChavePrivada.trimmed();
}

// Looks just at whether a path is filled in; a PFX that cannot be read is detected in
// AplicarCertificado.
bool TemCertificado(const TCredenciaisPix& c) { return !c.arqPfx.trimmed().isEmpty() || !c.arqCertificado.trimmed().isEmpty(); }

QString MensagemMercadoPago() {
    return QStringLiteral("O Mercado Pago so gera PIX em PRODUCAO - nao funciona em homologacao/teste.\n\n"
                          "Em Configuracoes > Central de Configuracoes > Financeiro > PIX, defina o Ambiente da API como "
                          "\"Producao\" e use as credenciais de producao do Mercado Pago.");
}

// For display, with Brazilian separators: 1234.5 becomes "R$ 1.234,50". It goes through a double,
// so it should not feed a calculation.
QString Reais(const Decimal& v) {
    return QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2);
}

// The credentials of `banco` as the configuration uses them (company fallbacks applied).
TCredenciaisPix Credenciais(TDados& d, int banco, const TEmpresaPix& e) {
    // The provider's own configuration comes first, and the company's columns fill just the fields
    // left blank. Bank 0 has fallbacks for four fields and bank 6 for its token; other banks use
    // their configuration as it is.
    TCredenciaisPix c = TPixPSP(d).Carregar(banco);
    if (banco == 0) {
        c.clientId = OuEntao(c.clientId, e.clientIdBB);
        c.clientSecret = OuEntao(c.clientSecret, e.secretBB);
        c.developerKey = OuEntao(c.developerKey, e.appKeyBB);
        c.chavePix = OuEntao(c.chavePix, e.chaveBB);
    }
    if (banco == 6) c.accessToken = OuEntao(c.accessToken, e.tokenMP);
    return c;
}

// What each provider needs before a charge: the first missing item's message.
QString FaltaNoProvedor(int banco, const TCredenciaisPix& c) {
    // An empty result means nothing is missing. Checks run in order and stop at the first gap, so
    // the user is told about one item at a time.
    const auto vazio = [](const QString& s) { return s.trimmed().isEmpty(); };
    const bool cliente = !vazio(c.clientId) && !vazio(c.clientSecret);
    const QString nome = TDmPix::NomePSP(banco);
    switch (banco) {
    case 0:
        if (!cliente) return QStringLiteral("Informe Client ID e Client Secret do Banco do Brasil (Configurar credenciais, em Central de Configuracoes > Financeiro > PIX).");
        if (vazio(c.developerKey)) return QStringLiteral("Informe a Application Key (APPKEY) do Banco do Brasil.");
        if (vazio(c.chavePix)) return QStringLiteral("Informe a Chave PIX do Banco do Brasil.");
        return {};
    case 1:
        if (!cliente) return QStringLiteral("Preencha CLIENT_ID e CLIENT_SECRET na tabela PIX_PSP_CONFIG (codigo 1 - GerenciaNet/Efi).");
        if (!TemCertificado(c)) return QStringLiteral("GerenciaNet/Efi exige certificado: preencha ARQ_PFX (e SENHA_PFX) na tabela PIX_PSP_CONFIG (codigo 1).");
        if (vazio(c.chavePix)) return QStringLiteral("Preencha CHAVE_PIX na PIX_PSP_CONFIG (codigo 1).");
        return {};
    case 2:
        if (!cliente) return QStringLiteral("Preencha CLIENT_ID e CLIENT_SECRET na tabela PIX_PSP_CONFIG (codigo 2 - Santander).");
        if (!TemCertificado(c)) return QStringLiteral("Santander exige certificado: preencha ARQ_PFX ou ARQ_CERTIFICADO/ARQ_CHAVE_PRIVADA na PIX_PSP_CONFIG (codigo 2).");
        if (vazio(c.chavePix)) return QStringLiteral("Preencha CHAVE_PIX na PIX_PSP_CONFIG (codigo 2).");
        return {};
    case 3:
        // This provider is checked for the client ID and the PIX key; a blank secret is not
        // reported here.
        if (vazio(c.clientId)) return QStringLiteral("Preencha CLIENT_ID na tabela PIX_PSP_CONFIG (codigo 3 - Sicoob).");
        if (vazio(c.chavePix)) return QStringLiteral("Preencha CHAVE_PIX na PIX_PSP_CONFIG (codigo 3).");
        return {};
    case 4:
        if (!cliente) return QStringLiteral("Preencha CLIENT_ID e CLIENT_SECRET na tabela PIX_PSP_CONFIG (codigo 4 - Bradesco).");
        if (vazio(c.chavePix)) return QStringLiteral("Preencha CHAVE_PIX na PIX_PSP_CONFIG (codigo 4).");
        return {};
    case 6:
        // The access token is the one item required here, and no PIX key is asked for.
        return vazio(c.accessToken) ? QStringLiteral("Informe o Access Token do Mercado Pago (botao Configurar credenciais).") : QString();
    case 15:
        return !cliente || vazio(c.accessToken)
                   ? QStringLiteral("Preencha Client ID, Secret Key e Access Key do Shipay (botao Configurar credenciais).")
                   : QString();
    default:
        // Covers the banks without a case of their own. Codes with no known address do not get
        // this far, because Vincular raises for them first.
        if (!cliente) return QStringLiteral("Preencha Client ID e Client Secret de ") + nome + QStringLiteral(" (botao Configurar credenciais).");
        if (vazio(c.chavePix)) return QStringLiteral("Preencha a Chave PIX de ") + nome + QStringLiteral(".");
        return {};
    }
}

// One static pointer shared by DmPix and DescartarDmPix, so that the second can drop what the
// first created.
std::unique_ptr<TDmPix>& Instancia() {
    static std::unique_ptr<TDmPix> m;
    return m;
}
}  // namespace

void GravarLogPix(const QString& texto) { LogInfo(kAreaPix, QStringLiteral("PIX"), texto); }

// The instance keeps the TDados of the call that created it. Later calls return that same instance
// whatever they pass, until DescartarDmPix removes it.
TDmPix& DmPix(TDados& dados) {
    std::unique_ptr<TDmPix>& m = Instancia();
    if (!m) m = std::make_unique<TDmPix>(dados);
    return *m;
}
// References obtained from DmPix end here. The next call builds a module without a client, so
// ConfigurarPSP has to run again before any charge.
void DescartarDmPix() { Instancia().reset(); }

QString TDmPix::NomePSP(int banco) { return TPixPSP::NomePSP(banco); }

int TDmPix::BancoDaEmpresa() { return LerEmpresa(d).banco; }

// Tries codes 0 to 15 against the trimmed, upper-cased name. A name that matches none of them
// falls back to the company's current bank.
int TDmPix::CodigoPSPPorNome(const QString& nome) {
    const QString n = nome.trimmed().toUpper();
    for (int i = 0; i < 16; ++i)
        if (NomePSP(i) == n) return i;
    return BancoDaEmpresa();
}

void TDmPix::ConfigurarPSP(int banco) { Vincular(banco); }

// Checks and loads everything before replacing the client and FBancoAtual at the end. An exception
// on the way leaves the previous provider in place, so a caller must not go on to charge or refund
// after one. The credentials are returned so that ConfiguracaoValida can check them without a
// second load.
TCredenciaisPix TDmPix::Vincular(int banco) {
    FExpiracaoSeg = 3600;
    const TEmpresaPix e = LerEmpresa(d);
    const TEnderecoPix endereco = ProvedoresPix::Endereco(banco, e.producao);
    // Static PIX has no charge to create through an API, so it is refused here along with any bank
    // without a known address.
    if (banco == TPixPSP::kPixEstatico || !endereco.Conhecido)
        throw Excecao(QStringLiteral("API PIX %1 nao suportada pelo fluxo dinamico.").arg(banco));
    if (banco == 6 && !e.producao) throw Excecao(MensagemMercadoPago());
    const TCredenciaisPix c = Credenciais(d, banco, e);
    bool ok = false;
    const int expiracao = c.expiracaoSeg.trimmed().toInt(&ok);
    // Accepts whole numbers from 1 upwards: "900" gives 900, while blank text, "abc", "0" and "-5"
    // give 3600.
    FExpiracaoSeg = ok && expiracao >= 1 ? expiracao : 3600;
    TConexaoPix conexao;
    conexao.Endereco = endereco;
    conexao.ClientId = c.clientId.trimmed();
    conexao.ClientSecret = c.clientSecret.trimmed();
    conexao.TokenFixo = c.accessToken.trimmed();
    conexao.ChaveApp = c.developerKey.trimmed();
    // Banks 6 and 15 connect without a client certificate, so a PFX path left in their
    // configuration is not even opened.
    if (banco != 6 && banco != 15) AplicarCertificado(c, conexao);
    m_chavePix = c.chavePix.trimmed();
    m_cliente = std::make_unique<TClientePix>(std::move(conexao));
    FBancoAtual = banco;
    return c;
}

// Also has an effect: for a dynamic provider it goes through Vincular, so that bank stays selected
// after the check. Exceptions become the message.
bool TDmPix::ConfiguracaoValida(int banco, QString& msg) {
    msg.clear();
    try {
        // Handled apart because Vincular raises for static PIX. A key in either the company row or
        // the provider configuration is enough.
        if (banco == TPixPSP::kPixEstatico) {
            const TEmpresaPix e = LerEmpresa(d);
            if (OuEntao(e.chavePix, TPixPSP(d).Carregar(banco).chavePix).isEmpty())
                msg = QStringLiteral("Informe a Chave PIX estatica em \"Configurar credenciais\".");
            return msg.isEmpty();
        }
        msg = FaltaNoProvedor(banco, Vincular(banco));
    } catch (const std::exception& e) {
        msg = MensagemDaExcecao(e);
    }
    return msg.isEmpty();
}

bool TDmPix::Configurado(QString& erro) const {
    if (FBancoAtual >= 0 && m_cliente) return true;
    erro = QStringLiteral("PSP nao configurado (chame ConfigurarPSP antes).");
    return false;
}

// Uses the provider last set by ConfigurarPSP. The outputs are cleared first, so values of an
// earlier charge do not survive a failure.
bool TDmPix::CriarCobranca(const Decimal& valor, const QString& descricao, const QString& nomeDevedor, const QString& docDevedor,
                           QString& txid, QString& brcode, QString& erro) {
    txid.clear();
    brcode.clear();
    erro.clear();
    if (!Configurado(erro)) return false;
    if (valor <= Decimal()) {
        erro = QStringLiteral("Valor da cobranca deve ser maior que zero.");
        return false;
    }
    TCobrancaPedida p;
    p.Valor = valor;
    p.Chave = m_chavePix;
    p.ExpiracaoSeg = FExpiracaoSeg;
    p.Solicitacao = descricao.left(140);
    // The debtor goes into the request only with a document; a name given without one is dropped.
    if (!docDevedor.trimmed().isEmpty()) {
        p.DocDevedor = docDevedor.trimmed();
        p.NomeDevedor = nomeDevedor.trimmed().left(200);
    }
    TEstadoCobranca c;
    if (!m_cliente->CriarCobranca(p, c, erro)) return false;
    txid = c.TxId;
    brcode = c.BRCode;
    // A charge is usable only with both its identifier and its code. When one is missing the call
    // fails, but the other may already be filled in, so callers must go by the return value.
    if (!txid.isEmpty() && !brcode.isEmpty()) return true;
    erro = QStringLiteral("PSP nao retornou txid/BRCode da cobranca.");
    return false;
}

// The outputs are written only after a successful query. brcode is optional and may be null.
bool TDmPix::ConsultarCobranca(const QString& txid, QString& status, QString& e2eid, QString& erro, QString* brcode) {
    status.clear();
    e2eid.clear();
    erro.clear();
    if (txid.trimmed().isEmpty()) {
        erro = QStringLiteral("TxId vazio.");
        return false;
    }
    if (!Configurado(erro)) return false;
    TEstadoCobranca c;
    if (!m_cliente->ConsultarCobranca(txid, c, erro)) return false;
    status = c.Status;
    e2eid = c.E2EId;
    if (brcode) *brcode = c.BRCode;
    return true;
}

// Checks the provider, the payment identifier and the amount before contacting the provider. True
// means the refund request was accepted by the client call; the status it gave is written to the
// log and not returned.
bool TDmPix::EstornarPix(const QString& e2eid, const Decimal& valor, const QString& idDevolucao, QString& erro) {
    erro.clear();
    if (!Configurado(erro)) return false;
    if (e2eid.trimmed().isEmpty()) {
        erro = QStringLiteral("endToEndId (e2eid) vazio - somente PIX dinamico confirmado pode ser devolvido.");
        return false;
    }
    if (valor <= Decimal()) {
        erro = QStringLiteral("Valor da devolucao deve ser maior que zero.");
        return false;
    }
    QString status;
    if (!m_cliente->SolicitarDevolucao(e2eid.trimmed(), idDevolucao.trimmed(), valor, status, erro)) return false;
    GravarLogPix(QStringLiteral("Devolucao solicitada e2eid=%1 id=%2 valor=%3 status=%4")
                     .arg(e2eid.trimmed(), idDevolucao.trimmed(), valor.ComEscala(2).ParaTexto(), status));
    return true;
}

bool TDmPix::ConsultarRecebidos(const QDate& de, const QDate& ate, QList<TPixRecebido>& pix, QString& erro) {
    if (!Configurado(erro)) return false;
    // Covers whole days, from midnight of the first date to 23:59:59 of the last, so passing the
    // same date twice covers that day.
    return m_cliente->ConsultarRecebidos(QDateTime(de, QTime(0, 0)), QDateTime(ate, QTime(23, 59, 59)), 0, 100, pix, erro);
}

// Failures are logged and not raised, because the refund has already been requested by then.
// Raising would make DevolverLinha look failed and invite a second attempt.
void TDmPix::MarcarPixDevolvido(int codigoPix) {
    try {
        RegistroPix::MarcarDevolvido(d, codigoPix);
    } catch (const std::exception& e) {
        GravarLogPix(QStringLiteral("MarcarPixDevolvido: ") + MensagemDaExcecao(e));
    }
}

bool TDmPix::DevolverLinha(const TLinhaPix& l, QString& erro) {
    // Selects the provider that took this payment, which may differ from the company's current
    // one, and leaves it selected afterwards. It raises if that provider cannot be configured, so
    // callers need a handler.
    ConfigurarPSP(CodigoPSPPorNome(l.PSP));
    if (!EstornarPix(l.E2EId, l.Valor, IdDevolucao(l.Codigo), erro)) return false;
    // Marked only after the request succeeded, so a failed refund leaves the row as it was.
    MarcarPixDevolvido(l.Codigo);
    return true;
}

void InstalarDevolucaoPixDoCancelamento(TDados& dados) {
    TDados* d = &dados;
    // The hook stores a pointer, so dados must outlive it. The module is looked up on each call,
    // which keeps the hook valid after DescartarDmPix.
    ServicosVizinhos().OferecerDevolucaoPix = [d](int venda) { DmPix(*d).OferecerDevolucaoVenda(venda); };
}

void TDmPix::OferecerDevolucaoVenda(int venda) {
    try {
        QList<TLinhaPix> linhas;
        Decimal total;
        for (const TLinhaPix& l : RegistroPix::DaVenda(d, venda, QStringLiteral("CONCLUIDA")))
            if (!l.E2EId.isEmpty()) {
                linhas << l;
                total += l.Valor;
            }
        if (linhas.isEmpty()) return;
        if (!Confirmar(QString::fromUtf8("Confirmação"),
                       QStringLiteral("A venda %1 possui %2 recebido(s) via PIX.\nDeseja DEVOLVER o(s) PIX ao pagador agora?\n"
                                      "(Tambem pode ser feito depois em Financeiro > PIX - Conciliacao e Devolucao)")
                           .arg(venda)
                           .arg(Reais(total))))
            return;
        int feitas = 0, falhas = 0;
        for (const TLinhaPix& l : linhas) {
            // Each row has its own handler, so one failure does not stop the remaining refunds. A
            // false return and an exception both count as a failure.
            try {
                QString erro;
                if (DevolverLinha(l, erro)) {
                    ++feitas;
                } else {
                    ++falhas;
                    GravarLogPix(QStringLiteral("Falha devolucao pix codigo=%1: %2").arg(l.Codigo).arg(erro));
                }
            } catch (const std::exception& e) {
                ++falhas;
                GravarLogPix(QStringLiteral("Falha devolucao: ") + MensagemDaExcecao(e));
            }
        }
        // With three rows and one failure the notice reads 2 requested, then 1 failed with
        // directions to follow it up; without failures the second part is left out.
        QString aviso = QStringLiteral("%1 devolucao(oes) solicitada(s)").arg(feitas);
        if (falhas > 0)
            aviso += QStringLiteral(", %1 falha(s). Acompanhe em Financeiro > PIX - Conciliacao e Devolucao (detalhes no LogPIX.txt).").arg(falhas);
        Avisar(QString::fromUtf8("Atenção"), aviso);
    } catch (const std::exception& e) {
        // Failures outside the single refunds, such as reading the sale's rows, end here so that
        // they do not interrupt the cancellation that called the hook.
        GravarLogPix(QStringLiteral("OferecerDevolucaoVenda: ") + MensagemDaExcecao(e));
    }
}
