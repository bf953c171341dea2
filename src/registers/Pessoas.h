#pragma once
// The save checks of the person editor, in their order, and the contributor
// auto-correction. The editor runs them before it posts the shared person row.
#include "registers/Recusa.h"

#include <QString>

class TDados;

struct TPessoaEditada {
    int Codigo = 0;
    QString Tipo;       // "FÍSICA" or "JURÍDICA"
    QString Cnpj, Ie, Isento, Uf;
    QString Razao, Endereco, Numero, Bairro, Municipio, Cep, Email1, RegimeTributario;
    bool CidadeValida = false;
};

// The registration without blanks, parentheses, commas, hyphens, points and slashes.
QString IESemPontuacao(const QString& ie);
// Contributor type after the registration or the kind changed: '0' when the
// registration has a letter or digit, '2' when it is empty and the type was '0'.
QString CorrigeIE(const QString& isento, const QString& ie);

// Runs the save's checks in order and stops at the first refusal. The two
// duplicate questions ("Já existe pessoa cadastrada…") go through the dialog
// routines; "Não" comes back as a refusal with an empty text. The missing
// e-mail only warns and goes on.
TRecusa ConferirPessoaParaGravar(TDados& dados, const TPessoaEditada& pessoa);

// After a person is saved: forgets the cached customer price table (the
// products subsystem installs what forgets it; nothing while there is none).
void PessoaGravada();
