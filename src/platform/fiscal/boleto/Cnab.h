#pragma once
// CNAB files of the FEBRABAN standard: the remittance (240: header, batch
// header, segments P and Q per title, batch and file trailers; 400: header,
// one detail per title, trailer) and the reading of the bank's return (240:
// segments T and U; 400: one detail per occurrence). Lines are ASCII (no
// accents), fixed width, CR LF between them.
#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace boleto {

enum class TLayoutCnab { Cnab240, Cnab400 };

struct TCedenteCnab {
    int Banco = 0;
    QString NomeBanco, Nome, CnpjCpf;
    QString Agencia, AgenciaDigito, Conta, ContaDigito, Convenio, CodigoCedente, Carteira;
    QString Modalidade;  // Banco do Brasil: the wallet's variation
};

struct TSacadoCnab {
    QString Nome, CnpjCpf, Logradouro, Numero, Bairro, Cidade, UF, Cep;
};

struct TTituloRemessa {
    QString NossoNumero, NumeroDocumento, SeuNumero, EspecieDoc;
    QDate Vencimento, DataDocumento;
    Decimal Valor;
    QString Instrucao1, Instrucao2;  // two digits each
    TSacadoCnab Sacado;
    // Charged when paid late: the fine percent and the monthly interest rate
    // from the day after the due date, and the protest after that many
    // calendar days (0 for none of each).
    Decimal PercMulta, PercJurosMes;
    int DiasProtesto = 0;
};

// The remittance's bytes. Raises on a field that does not fit or a payer
// document of neither 11 nor 14 digits.
// True for the banks whose own 400-column remittance layout is written here
// (Bradesco, Itaú, Banco do Brasil); another bank's CNAB 400 is refused
// rather than written in a layout it would reject.
bool Remessa400DoBanco(int banco);
// The refusal for such a bank, naming it and the layout to choose instead.
QString MensagemSemRemessa400(int banco);
QByteArray EscreverRemessa(TLayoutCnab layout, const TCedenteCnab& cedente, int sequencia, const QDateTime& geracao,
                           const QList<TTituloRemessa>& titulos);
// The file's name in the remittance folder.
QString NomeDaRemessa(int banco, int sequencia);

// The occurrence kinds of a return, by the names the receivables rules use.
// Their order is the ordinal stored beside the name.
const QStringList& TiposDeOcorrencia();
// The kind of a bank's two-digit movement code (same meaning in both layouts
// of the banks known here) and its description.
QString TipoDaOcorrencia(const QString& codigo);
QString DescricaoDaOcorrencia(const QString& codigo);

struct TOcorrenciaRetorno {
    QString NossoNumero, NumeroDocumento, SeuNumero, Codigo, Tipo, Descricao;
    Decimal ValorDocumento, ValorPago, ValorRecebido, ValorMoraJuros, ValorOutrosCreditos, ValorDesconto, ValorAbatimento,
        ValorDespesaCobranca;
    QDate Vencimento, DataOcorrencia, DataCredito;
    QStringList Motivos;
    QString BancoLiquidacao, AgenciaLiquidacao, Origem, FormaPagamento;
    int Ordinal() const { return TiposDeOcorrencia().indexOf(Tipo); }
};

struct TArquivoRetorno {
    TLayoutCnab Layout = TLayoutCnab::Cnab240;
    int Banco = 0;
    QDate DataArquivo;
    int NumeroArquivo = 0;
    QList<TOcorrenciaRetorno> Titulos;
};

// Reads a return file (the layout from its line width). Raises with a
// Portuguese message naming the line on anything malformed.
TArquivoRetorno LerRetorno(const QByteArray& conteudo);

// Fixed-width line building, shared with whoever writes these layouts.
class TLinhaCnab {
public:
    explicit TLinhaCnab(int largura) : m_(largura, QLatin1Char(' ')) {}
    // Text left-aligned, cut to `tamanho`; positions are 1-based as the layouts.
    TLinhaCnab& Texto(int inicio, int tamanho, const QString& valor);
    // Digits right-aligned with zeros; raises when they do not fit.
    TLinhaCnab& Numero(int inicio, int tamanho, const QString& digitos, const char* campo = "Campo");
    TLinhaCnab& Numero(int inicio, int tamanho, qint64 valor, const char* campo = "Campo");
    // Money in cents, right-aligned with zeros.
    TLinhaCnab& Valor(int inicio, int tamanho, const Decimal& valor, const char* campo = "Valor");
    // DDMMAAAA (8) or DDMMAA (6); an invalid date gives zeros.
    TLinhaCnab& Data(int inicio, int tamanho, const QDate& data);
    const QString& Linha() const { return m_; }

private:
    QString m_;
};

}  // namespace boleto
