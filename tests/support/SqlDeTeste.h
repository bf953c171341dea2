#pragma once
// Plain statements for a test's set-up and checks on a connection it holds.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QString>

// Runs `sql` in the connection's default transaction.
inline void ExecutarSql(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Executar();
}

// The first column of `sql`'s first row as text (empty when there is no
// row), read in a transaction of its own so it sees only committed work.
inline QString ValorConfirmado(TConexao& c, const QString& sql) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, sql, &tr);
    q.Abrir();
    const QString v = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    tr.Commit();
    return v;
}
