#include "ui/notifications/BancoPreferencias.h"

#include "core/data/Dados.h"

#include <stdexcept>

namespace {
TBancoDasPreferencias g_banco;
}

void DefinirBancoDasPreferencias(TBancoDasPreferencias banco) { g_banco = std::move(banco); }

TConexao& ConexaoDasPreferencias() {
    TConexao* c = nullptr;
    if (g_banco.conexao) c = g_banco.conexao();
    else if (TDados* d = TDados::Atual()) c = &d->Conexao;
    if (!c) throw std::runtime_error("sem conexao com o banco de dados");
    return *c;
}

int EmpresaDasPreferencias() {
    if (g_banco.empresa) return g_banco.empresa();
    TDados* d = TDados::Atual();
    return d ? d->idEmpresa : 0;
}

int UsuarioDasPreferencias() {
    if (g_banco.usuario) return g_banco.usuario();
    TDados* d = TDados::Atual();
    return d ? d->idUsuario : 0;
}
