#pragma once
// A supervisor's approval as the supervisor check issues it: his password
// checked against USUARIOS (the supervisor is written there first, through
// `sql`, a statement committed at once). Header only: the tests that include
// it link the access rules.
#include "access/SenhaUsuario.h"
#include "access/Supervisor.h"
#include "platform/db/Conexao.h"

#include <QString>
#include <functional>

inline TAutorizacao AutorizacaoDeTeste(TConexao& conexao, const std::function<void(const QString&)>& sql, int supervisor,
                                       TAcaoSupervisionada acao) {
    const QString login = QStringLiteral("SUPERVISOR%1").arg(supervisor);
    uSenhaUsuario::DefinirIteracoes(1000);
    sql(QStringLiteral("update or insert into USUARIOS (CODIGO, LOGIN, SENHA, SUPERVISOR, ATIVO, SENHA_CASO) "
                       "values (%1, '%2', '%3', 'S', 'S', 'S') matching (CODIGO)")
            .arg(supervisor)
            .arg(login, uSenhaUsuario::FormaArmazenada(QStringLiteral("chefe123"))));
    TAutorizacaoSupervisor check(conexao, QStringLiteral("teste"), TModoAutorizacao::maSupervisor, QStringLiteral("CAIXA"), acao);
    check.Liberar(supervisor, login, QStringLiteral("chefe123"));
    return check.Autorizacao();
}
