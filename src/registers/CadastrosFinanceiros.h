#pragma once
// The list and save rules of the finance registers that are plain lists with
// one form: the accounts (CONTAS), the chart of accounts (PLANO), the
// salespeople (VENDEDORES) and the delivery people (ENTREGADOR).
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QString>
#include <QStringList>
#include <optional>

class TConsulta;
class TDados;

// What a register's list shows: the search column with its typed text, the
// order, and whether a name is found by text inside it.
struct TFiltroCadastro {
    int Coluna = 0;
    QString Busca;
    bool Decrescente = false;
    bool PorParte = false;
};

// The search condition and order of a register's list; typed values go as parameters.
struct TColunaBusca {
    const char* coluna;
    // Inicio: the start, whatever PorParte says; Sem: the column only orders.
    enum { Numero, Texto, Igual, Inicio, Sem } tipo;
};
// The list's statement: `select` filtered by the search column and ordered by
// it. `fixo`: a condition every row of the list meets (the company's), besides the search.
void MontarLista(TConsulta& consulta, const QString& select, const QList<TColunaBusca>& colunas,
                 const TFiltroCadastro& filtro, const QString& fixo = {});

// ---- accounts
// CODIGO, DESCRICAO, TIPO, SITUACAO ("ABERTO", "FECHADO" or empty), USUARIO
// (the last user's login). Columns: 0 code, 1 description, 2 type.
void PrepararListaContas(TConsulta& consulta, const TFiltroCadastro& filtro);

struct TContaEditada {
    int Codigo = 0;  // 0 while new
    QString Descricao;
    QString Tipo;    // 'B', 'X', 'S', 'C'
    std::optional<bool> Ativo;  // untouched: kept as it was (null on a new account)
};
// The account with code 1 is the general cash: it is never altered by hand.
TRecusa PodeAlterarConta(int codigo);
TContaEditada LerConta(TDados& dados, int codigo);
// An empty name is refused; the name is stored upper-cased, a new account
// takes its code and the current company.
TRecusa GravarConta(TDados& dados, TContaEditada& conta);
// Kinds of account, in the order of the form's list: names and keys.
const QStringList& NomesDosTiposDeConta();
const QStringList& ChavesDosTiposDeConta();

// ---- chart of accounts
// CODIGO, DESCRICAO, DC. Columns: 0 code, 1 description, 2 type (DC).
void PrepararListaPlano(TConsulta& consulta, const TFiltroCadastro& filtro);

struct TPlanoEditado {
    int Codigo = 0;
    QString ContaCompleta, Dc, Descricao, GrupoDre, SubgrupoDre;
};
TPlanoEditado LerPlano(TDados& dados, int codigo);
TRecusa GravarPlano(TDados& dados, TPlanoEditado& plano);
// The income-statement groups and subgroups as the form lists them: keys and captions.
const QStringList& ChavesDosGruposDre();
const QStringList& NomesDosGruposDre();
const QStringList& ChavesDosSubgruposDre();
const QStringList& NomesDosSubgruposDre();

// ---- salespeople (of the company) and delivery people (of every company)
// CODIGO, NOME, ATIVO ('S' when empty), CMA, CMP. Columns: 0 code, 1 name (by its start).
void PrepararListaVendedores(TConsulta& consulta, const TFiltroCadastro& filtro, int empresa);
struct TVendedorEditado {
    int Codigo = 0;  // 0 while new
    QString Nome;
    bool Ativo = true;
    Decimal Cma, Cmp;  // commission % on cash and on term sales, 0 to 100
};
TVendedorEditado LerVendedor(TDados& dados, int codigo);
// "Digite o Nome!" for a blank name; a new one takes its code and the company.
TRecusa GravarVendedor(TDados& dados, TVendedorEditado& vendedor);
// Raises "Não foi possível excluir o vendedor!" and the database's reason.
void ExcluirVendedor(TDados& dados, int codigo);
// CODIGO, NOME. Columns: 0 code, 1 name (inside it with PorParte).
void PrepararListaEntregadores(TConsulta& consulta, const TFiltroCadastro& filtro);
QString LerEntregador(TDados& dados, int codigo);
TRecusa GravarEntregador(TDados& dados, int& codigo, const QString& nome);

// ---- carriers (of the company)
// CODIGO, NOME, APELIDO, CNPJ, IE, CIDADE, UF by the search column (0 code,
// 1 name, 2 nickname, 3 tax id, 4 IE, 5 city, 6 state); `situacao` 0 all,
// 1 active, 2 inactive.
void PrepararListaTransportadoras(TConsulta& consulta, const TFiltroCadastro& filtro, int empresa, int situacao);
