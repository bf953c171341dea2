#pragma once
// The till's quick customer registration: the few fields needed to bill and
// deliver, the checks in their order and the save; and the address a
// postal-code answer fills, shared with the person editor.
#include "access/Empresas.h"
#include "registers/Recusa.h"

#include <QString>

class TDados;

struct TPessoaRapida {
    int Codigo = 0;      // 0 while new
    int Provisorio = 0;  // the code shown while a new one is typed
    QString Nome, Apelido, Endereco, Numero, Complemento, Bairro, Cep, Municipio, Uf, Celular;
    int CodMun = 0;
    int Empresa = 0;
};
// A new customer of the current company, in its state and city, with the
// mobile number the cashier typed.
TPessoaRapida NovaPessoaRapida(TDados& dados, const QString& celular);
TPessoaRapida LerPessoaRapida(TDados& dados, int codigo);
// The name asked about when another person has exactly the same one (the
// question goes through the dialog routines; "Não" comes back as an
// interrupted refusal), then the required fields, then the write (a new row
// draws its final code now).
TRecusa GravarPessoaRapida(TDados& dados, TPessoaRapida& pessoa);

// The fields a postal-code answer fills, upper-cased; the city code is the
// one the cities table gives for the city and state when `pelaTabela`, else
// the answer's own IBGE code (0 when it is not a number).
struct TEnderecoPreenchido {
    QString Endereco, Bairro, Municipio, Uf;
    int CodMun = 0;
};
TEnderecoPreenchido EnderecoDoCep(TDados& dados, const TEnderecoCep& endereco, bool pelaTabela);
