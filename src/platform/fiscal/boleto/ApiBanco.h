#pragma once
// The web interfaces of the banks that register boletos online (C6 Bank,
// Banco Inter, BTG Pactual, Cora, Asaas): one client per bank account that
// includes a boleto, writes one off by the bank's charge identifier (or the
// nosso número), and finds one by the document number this system gave it.
// It authenticates with OAuth client credentials over mutual TLS (Asaas: its
// API key in a header), keeps the token until it expires and asks a new one
// when the bank turns it down early. It never raises: every failure comes
// back in the reply (HTTP 0 when the bank did not answer). Secrets are never
// logged.
#include "platform/base/Decimal.h"
#include "platform/fiscal/boleto/BancosBoleto.h"

#include <QDate>
#include <QList>
#include <QString>

namespace boleto {

struct TRejeicaoApi {
    QString Campo, Codigo, Versao, Mensagem, Ocorrencia, Valor;
};

// What the bank answered about one slip.
struct TRespostaApi {
    int Http = 0;  // 0: no answer (no connection, time-out, TLS refused)
    QString CodigoRetorno, MensagemRetorno, Origem;
    QList<TRejeicaoApi> Rejeicoes;
    // The boleto as the bank identified it.
    QString CodigoBarras, Linha, NossoNumero, Url, Id, UrlPdf;
    // The title as the bank returned it.
    QString TituloNossoNumero, TituloCodigoBarras, TituloLinha, TituloSeuNumero, TituloNossoNumeroCorrespondente;
    QString Json;  // the bank's reply as it came
    bool Encontrado = false;  // a look-up found the boleto at the bank
    // Confirmed: a 2xx answer without rejections.
    bool Confirmado() const { return Rejeicoes.isEmpty() && Http >= 200 && Http <= 299; }
};

// One slip as the bank's interface takes it.
struct TTituloApi {
    QString SeuNumero;    // this system's document number (the receivable's boleto number)
    QString NossoNumero;  // "0" when the bank numbers; a write-off's charge identifier
    QDate Vencimento, DataDocumento;
    Decimal Valor;
    QString SacadoNome, SacadoDocumento, SacadoEndereco, SacadoNumero, SacadoBairro, SacadoCidade, SacadoUF, SacadoCep,
        SacadoEmail;
    QString Mensagem;
    // Charged when paid late (0: none): fine percent, monthly interest rate.
    Decimal PercMulta, PercJurosMes;
};

// The account and credentials of the company at its bank.
struct TConexaoApi {
    QString TipoCobranca, Versao, Escopo;
    bool Homologacao = false;
    QString ClientId, ClientSecret, KeyUser;
    QString ArqCrt, ArqKey, ArqPfx, SenhaPfx;
    bool Pix = false;
    TContaBoleto Conta;
    int EsperaConexaoMs = 15000, EsperaRespostaMs = 30000;
    // The account's own log of calls (method, path, answer; never a header,
    // a body or a token); empty for none.
    QString ArquivoDeLog;
};

// True for the five banks whose interface this client speaks.
bool ApiDoBancoDisponivel(const QString& tipoCobranca);

class TClienteApiBanco {
public:
    explicit TClienteApiBanco(TConexaoApi conexao);

    TRespostaApi Incluir(const TTituloApi& titulo);
    // `titulo.NossoNumero` holds what the bank writes off by.
    TRespostaApi Baixar(const TTituloApi& titulo);
    // The boleto of `titulo.SeuNumero` at the bank; `Encontrado` false when
    // the bank has none.
    TRespostaApi Consultar(const TTituloApi& titulo);
    // An HTTP GET of the bank's PDF link (15 s to connect, 30 s to answer,
    // redirects followed). Raises "O banco respondeu %d (%s) ao pedir o PDF do
    // boleto." or "O banco não devolveu um PDF no link do boleto.".
    static QByteArray BaixarPdf(const QString& link);

    // Tests and the demo point the homologation of every bank at a simulated
    // one on this computer (https on a loopback address only; anything else is
    // refused and false), with its own waits. An empty base goes back to the
    // banks' own.
    static bool DefinirBancoLocal(const QString& base, const QString& arquivoCAs, int esperaConexaoMs = 15000,
                                  int esperaRespostaMs = 30000);

private:
    struct TEnvio;
    TRespostaApi Enviar(const TEnvio& envio);
    bool Token(TRespostaApi& falha);

    TConexaoApi m_c;
    QString m_base, m_cas;
};

}  // namespace boleto
