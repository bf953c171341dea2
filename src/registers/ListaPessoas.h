#pragma once
// The person list's rules that touch the database beyond the list itself:
// the counter customer created when the first view is empty, and the deletion
// of a person that nothing of the company's history points to.
#include "registers/Recusa.h"

#include <QStringList>
#include <functional>

class TDados;

// When no active customer is registered, creates "CONSUMIDOR FINAL" (check
// and creation in one write, the company's row locked, so two computers
// opening the list at once create it once). True when it was created.
// `antesDeCriar` runs with the lock held, just before the row is written (lets
// a test play the other computer).
bool GarantirConsumidorFinal(TDados& dados, const std::function<void()>& antesDeCriar = {});

// The names of the records that point to the person ("venda", "compra", …),
// in their fixed order. A table or column the database does not have is
// skipped (logged); any other failure of a check raises: a check that could
// not be made never counts as "no link".
QStringList VinculosDaPessoa(TDados& dados, int codigo);

// Code 1 and a person with links are refused with their messages; otherwise
// the row is deleted (a foreign key the checks did not know refuses too).
// The confirmation and the supervisor come before, at the screen.
TRecusa ExcluirPessoa(TDados& dados, int codigo);

class TConsulta;

// The list: columns of kCamposPessoas, by the search column (0 code, 1 name,
// 2 trade name, 3 tax id, 4 state registration, 5 street, 6 city, 7 state,
// 8 receiving type), the role tab (0 customers, 1 employees, 2 suppliers,
// 3 administrators, 4 partners, 5 all) and the situation (0 active, 1
// inactive, 2 all). Typed values are parameters.
extern const QStringList kCamposPessoas;
extern const QStringList kTitulosPessoas;
extern const QStringList kAbasPessoas;
struct TFiltroPessoas {
    int Coluna = 1;
    bool Decrescente = false;
    QString Busca;
    int Aba = 0;
    int Situacao = 0;
    bool PorParte = false;
};
void PrepararListaPessoas(TConsulta& consulta, const TFiltroPessoas& filtro);
struct TContagemPessoas {
    int Total = -1, Ativas = -1, Inativas = -1;  // -1: the count failed
};
TContagemPessoas ContarPessoas(TDados& dados, const TFiltroPessoas& filtro);

// The customers marked at the credit bureau (SPC) and the people with a
// returned-cheque record (CCF), by name: the "Lista SPC/CCF" report's query.
QString SqlListaRestricoes();
