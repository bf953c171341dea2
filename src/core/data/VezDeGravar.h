#pragma once
// Writers that must not overlap between computers (a new product's checks and
// number, a purchase of the XML folder import) take turns on one row of
// TRAVA_CADASTRO: the row is updated in the writer's own transaction and held
// until its commit, so a second computer waits there and then sees what the
// first one wrote.
#include <QString>

class TConexao;
class TTransacao;

// Takes the turn named `nome` in `tr` (the row is created on first use).
void TomarVez(TConexao& c, TTransacao& tr, const QString& nome);
