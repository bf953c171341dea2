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

// From here on, each read-write transaction an attachment commits adds one
// to a variable of that attachment (a database trigger on every commit, run
// by whoever commits), so a test sees whether a path wrote at all: a commit
// that changed nothing still costs the disk its forced write.
inline void ContarEscritasConfirmadas(TConexao& c) {
    ExecutarSql(c, QStringLiteral(
                       "CREATE OR ALTER TRIGGER TG_TESTE_CONTA_ESCRITAS ON TRANSACTION COMMIT AS DECLARE N INTEGER; BEGIN "
                       "IF (EXISTS (SELECT 1 FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION "
                       "AND MON$READ_ONLY = 0)) THEN N = RDB$SET_CONTEXT('USER_SESSION', 'ESCRITAS', "
                       "COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'ESCRITAS') AS INTEGER), 0) + 1); END"));
    if (c.Transacao().Ativa()) c.Transacao().Commit();
}

// The read-write transactions `c` committed since the count began.
inline int EscritasConfirmadas(TConexao& c) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, QStringLiteral("SELECT COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'ESCRITAS') AS INTEGER), 0) FROM RDB$DATABASE"),
                &tr);
    q.Abrir();
    const int n = q.Campo(0).ComoInteiro();
    tr.Commit();
    return n;
}
