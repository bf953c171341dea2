#pragma once
// The charging configuration of the current company (CBR_CONFIG with the
// company's register) as every boleto operation applies it, and the value a
// title's boleto charges.
#include "platform/base/Decimal.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "platform/fiscal/boleto/Cnab.h"

#include <QString>

class TDados;

struct TConfigCobranca {
    int Empresa = 0;
    QString TipoCobranca;
    int CodBanco = 0;
    boleto::TLayoutCnab Layout = boleto::TLayoutCnab::Cnab240;
    boleto::TContaBoleto Conta;  // the bank is the charging type's
    QString EspecieDoc, Moeda, Aceite, LocalPagamento, Instrucao1, Instrucao2;
    int NumeroBoleto = 0;
    QString DirEnvia, DirRecebe;
    bool Online = false;
    bool Homologacao = false;
    QString VersaoApi;
    bool Pix = false;
    int LayoutImpressao = 0;
    // Charged when paid late (0: none): fine percent, monthly interest rate,
    // protest after that many calendar days.
    Decimal PercMulta, PercJurosMes;
    int DiasProtesto = 0;
    // The beneficiary from the company's register.
    QString RazaoSocial, CnpjCpf, Endereco, Complemento, Bairro, Cidade, UF, Cep, Telefone;
    bool PessoaJuridica() const { return CnpjCpf.size() > 11; }
    boleto::TCedenteCnab Cedente() const;
};

// The row as stored (no checks); false when the company has none.
bool LerConfigCobranca(TDados& dados, TConfigCobranca& config);
// The configuration as the boleto engine takes it: raises "Configuração da
// cobrança não foi efetuada, favor corrigir." without a row, the unknown
// charging type's message, and (charging by CNAB file) a missing return or
// remittance folder.
TConfigCobranca ConfigurarBoleto(TDados& dados);
// True when the company's row exists and registers online ('A').
bool RegistroOnlineAtivo(TDados& dados);
// What the boleto of title `titulo` worth `valor` charges: the value less the
// sale returns' abatement, when both that and what remains pass half a centavo.
Decimal ValorDoBoleto(TDados& dados, int titulo, const Decimal& valor);
