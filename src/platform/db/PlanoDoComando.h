#pragma once
// Statements prepared and never run. Prepared in `transacao` when it is
// active, otherwise in a read-only transaction of its own; each raises
// EBancoDeDados when the statement does not prepare.
#include <QString>

class TConexao;
class TTransacao;

// The engine's plan for a statement (isc_info_sql_get_plan): how a read will
// walk its tables, so that one scanning a whole growing table is seen early.
QString PlanoDoComando(TConexao& conexao, const QString& sql, TTransacao* transacao = nullptr);

// Only prepared, then freed: what the engine loads to prepare it (the
// definitions of the tables it names) stays loaded on the attachment.
void PrepararSemRodar(TConexao& conexao, const QString& sql, TTransacao* transacao = nullptr);
