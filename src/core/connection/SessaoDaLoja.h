#pragma once
// The published-connection context of a database session: rules inside the
// database read which connection file this session came in with.
#include <QString>

class TConexao;

// Sets USER_SESSION.CONEXAO_LOJA to the Id (or "BANCO.INI" when empty).
void DefinirConexaoDaSessao(TConexao& conexao, const QString& id);
