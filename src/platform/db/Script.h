#pragma once
// SQL scripts: statements separated by the terminator, which "SET TERM"
// changes (so stored routines with inner semicolons run whole). Each statement
// runs and commits on its own; "COMMIT" statements are accepted and need no
// action.
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;

// The statements of a script, without terminators, comments kept; SET TERM,
// COMMIT, SET AUTODDL, SET SQL DIALECT and SET NAMES are consumed.
QStringList DividirScript(const QString& script);

// Runs every statement; `aoExecutar` (optional) is told the index and text of
// each before it runs. The first failure raises and stops the script.
void ExecutarScript(TConexao& conexao, const QString& script,
                    const std::function<void(int, const QString&)>& aoExecutar = {});
