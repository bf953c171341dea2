#pragma once
// The company's accountants (table CONTADOR): the one chosen on a SPED form
// fills register 0100, and the office CNPJ is read by the NF-e of Bahia.
#include "registers/CadastrosFinanceiros.h"
#include "registers/Recusa.h"

#include <QList>
#include <QPair>
#include <QString>

class TConsulta;
class TDados;

struct TContadorEditado {
    int Codigo = 0;   // 0 while new
    QString Nome, Cpf, Cnpj, Crc, Cep, Endereco, Numero, Bairro, Email, Fone, Uf;
    int CodMun = 0;
};

// CODIGO, NOME of the company's accountants; columns 0 code, 1 name.
void PrepararListaContadores(TConsulta& consulta, const TFiltroCadastro& filtro, int empresa);
TContadorEditado LerContador(TDados& dados, int codigo);
// Refuses a blank name, a CPF without 11 digits and an office CNPJ neither
// empty nor of 14 characters; a new accountant belongs to the current company.
TRecusa GravarContador(TDados& dados, TContadorEditado& contador);
// The municipalities for the picker: code and "description - UF".
QList<QPair<int, QString>> CidadesDoContador(TDados& dados);
