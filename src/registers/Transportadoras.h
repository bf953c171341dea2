#pragma once
// Carriers (TRANSPORTADORA) of the company and their drivers
// (TRANSPORTADORA_MOTORISTA): the list, a new carrier's defaults, the save
// checks in their order, and the drivers typed beside the carrier.
#include "registers/CadastrosFinanceiros.h"

#include <functional>
#include <QList>
#include <QString>

class TConsulta;
class TDados;

struct TTransportadora {
    int Codigo = 0;  // 0 while new
    QString Pessoa;  // "FÍSICA" or "JURÍDICA"
    QString Cnpj, Ie, Nome, Apelido, Endereco, Numero, Bairro, Cidade, Uf, Cep;
    int CodCidade = 0;
};
TTransportadora NovaTransportadora(TDados& dados);
TTransportadora LerTransportadora(TDados& dados, int codigo);
// The checks, each a refusal naming its field ("PESSOA", "CNPJ", "NOME",
// "ENDERECO", "BAIRRO", "CIDADE", "UF"); a document that fails its check digits
// or a state registration that fails its state's rule is refused too. Then the
// row (a new one draws its code now and belongs to the company, active).
// `antesDeConfirmar` runs inside the write, its rows written and not yet
// committed (a test's second computer starts there).
TRecusa GravarTransportadora(TDados& dados, TTransportadora& transportadora,
                             const std::function<void()>& antesDeConfirmar = {});

struct TMotorista {
    int Codigo = 0;
    QString Nome, Cpf;
};
QList<TMotorista> MotoristasDe(TDados& dados, int transportadora);
// A driver of a saved carrier: a name, and a CPF of 11 digits that passes its check.
TRecusa GravarMotorista(TDados& dados, int transportadora, TMotorista& motorista,
                        const std::function<void()>& antesDeConfirmar = {});
void ExcluirMotorista(TDados& dados, int motorista);
