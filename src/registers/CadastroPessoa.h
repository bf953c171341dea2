#pragma once
// The person record as the person editor edits it: a new person's defaults,
// the row read and written, and the cities of a state for the city picker.
// The save checks are ConferirPessoaParaGravar (Pessoas.h).
#include "platform/base/Decimal.h"
#include "registers/Pessoas.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TDados;

struct TPessoaCompleta {
    int Codigo = 0;  // 0 while new: the code is drawn at the save
    QString Tipo;    // "FÍSICA" or "JURÍDICA"
    QString Cnpj, Ie, Isento, RegimeTributario;
    QString Razao, Fantasia, Endereco, Numero, Complemento, Bairro, Municipio, Uf, Cep;
    int CodMun = 0;
    QString Fone1, Celular1, Email1;
    Decimal Limite;
    bool Cliente = true, Fornecedor = false, Funcionario = false, Administradora = false, Ativo = true, Ccf = false;
    QString Obs;
    // The editor's further fields: price table, roles, taxes, contacts,
    // personal data and the people authorised to buy on the tab.
    int TabelaPreco = 0;  // 0: no price table
    bool ProdutorRural = false, Tecnico = false, Atendente = false, Governamental = false, RetemIss = false;
    Decimal Comissao;     // % of the technician, 0 to 100
    int TipoEnteGov = 0;  // 1 União … 6 Comitê Gestor do IBS; 0 none
    QString Fone2, Celular2, WhatsApp, Email2, Sexo, EstadoCivil, Pai, Mae, TipoRecebimento;
    QString Autorizados[3];
    QDate Nascimento, Admissao, Demissao;
    Decimal Salario;
    QByteArray Foto;  // the stored JPEG; empty: no photo
};

// The further fields' limits: commission 0 to 100 %, salary and limit not
// negative, the kind of government entity 0 to 6.
TRecusa ConferirAdicionaisDaPessoa(const TPessoaCompleta& pessoa);
// Active price tables as (code, name), "Não usa Tab. preço" (0) first.
QList<QPair<int, QString>> TabelasDePreco(TDados& dados);

// A new person: an active customer of the current company, not a contributor,
// in the company's city, registered today.
TPessoaCompleta NovaPessoa(TDados& dados);
TPessoaCompleta LerPessoa(TDados& dados, int codigo);
// The checks' view of the record (CidadeValida: a city of the table was chosen).
TPessoaEditada ParaConferir(const TPessoaCompleta& pessoa, bool cidadeValida);
// Writes the row (a new one draws its code now) and forgets the cached price
// table. Run after ConferirPessoaParaGravar let the save go on. Raises on
// database errors (nothing written then).
void GravarPessoa(TDados& dados, TPessoaCompleta& pessoa);
// Cities of a state by name, as (IBGE code, name).
QList<QPair<int, QString>> CidadesDoEstado(TDados& dados, const QString& uf);
