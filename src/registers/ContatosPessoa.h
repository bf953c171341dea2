#pragma once
// What the person editor keeps beside the person: the contact history
// (PESSOA_CONTATO, newest first) and the sizes, colours and models the
// customer usually buys (TAM_ESPECIAL, by size). Both belong to a saved person.
#include "registers/Recusa.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TDados;

struct TContatoPessoa {
    int Codigo = 0;  // 0 while new: the code is drawn at the save
    int Pessoa = 0;
    QDateTime DataHora;  // when it was recorded
    QDate Retorno;       // when to call back (may be empty)
    QString Titulo;      // "Motivo do Contato"
    QString Motivo;      // "Descrição do Contato"
    int Usuario = 0, Empresa = 0;
    QString NomePessoa;  // read only
};

// A new contact of `pessoa`, recorded now by the logged user in the active company.
TContatoPessoa NovoContato(TDados& dados, int pessoa);
QList<TContatoPessoa> ContatosDaPessoa(TDados& dados, int pessoa);
// A contact of a saved person with a reason; a new one draws its code now.
TRecusa GravarContato(TDados& dados, TContatoPessoa& contato);
void ExcluirContato(TDados& dados, int codigo);

struct TTamanhoEspecial {
    QString Tamanho, Modelo, Cor, Observacao;
};
// The pickers' items: sizes "44" to "53", the models and the colours.
const QStringList& TamanhosOferecidos();
const QStringList& ModelosOferecidos();
const QStringList& CoresOferecidas();

QList<TTamanhoEspecial> TamanhosDaPessoa(TDados& dados, int pessoa);
// A size and a model are required ("TAMANHO", "MODELO_PREF"); `anterior`, when
// given, is the row being altered (size and model are its key). A second row
// with the same size and model is refused.
TRecusa GravarTamanho(TDados& dados, int pessoa, const TTamanhoEspecial& tamanho, const TTamanhoEspecial* anterior = nullptr);
void ExcluirTamanho(TDados& dados, int pessoa, const TTamanhoEspecial& tamanho);
