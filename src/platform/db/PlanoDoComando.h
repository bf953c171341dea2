#pragma once
// The engine's plan for a statement (isc_info_sql_get_plan), prepared in a
// read-only transaction of its own and never run: how a read will walk its
// tables, so that one scanning a whole growing table is seen early.
#include <QString>

class TConexao;

// Raises EBancoDeDados when the statement does not prepare.
QString PlanoDoComando(TConexao& conexao, const QString& sql);
