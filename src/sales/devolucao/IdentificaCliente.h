#pragma once
// Who is returning goods bought as the default consumer: registered persons
// found by CPF/CNPJ or name, or a person registered on the spot with name, CPF
// and phone (the quick registration).
#include <QList>
#include <QString>

class TDados;

namespace IdentificaCliente {
struct TPessoa {
    int Codigo = 0;
    QString Nome, Documento, Fone;
};
// The first 100 active persons other than the default consumer: with 11 or
// more digits in the text, those whose CPF/CNPJ has those digits; otherwise
// those whose name contains the text. By name.
QList<TPessoa> Buscar(TDados& dados, const QString& texto);

// What the quick registration did: a person chosen (new or already holding
// the CPF), or a refusal with its title and text (nothing written then).
struct TCadastro {
    int Codigo = 0;
    QString Nome;
    bool Existente = false;
    QString Titulo, Mensagem;  // refusal or the message to show
};
TCadastro CadastrarExpresso(TDados& dados, const QString& nome, const QString& cpf, const QString& fone);
}  // namespace IdentificaCliente
