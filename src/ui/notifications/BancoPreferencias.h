#pragma once
// Where the per-company and per-user preferences of the notification centre
// and the visual settings live. Without a source set: the data module's
// connection, company and logged-in user (0 without them).
#include <functional>

class TConexao;

struct TBancoDasPreferencias {
    std::function<TConexao*()> conexao;
    std::function<int()> empresa;
    std::function<int()> usuario;
};
void DefinirBancoDasPreferencias(TBancoDasPreferencias banco);

// The connection; raises when there is none.
TConexao& ConexaoDasPreferencias();
int EmpresaDasPreferencias();
int UsuarioDasPreferencias();
