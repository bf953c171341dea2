#pragma once
// The one password check of the system. A user's password is stored as a
// salted slow digest (PBKDF2-HMAC-SHA256); values written by older
// installations (the reversible scramble, or the text itself) are still
// accepted and rewritten in the current form the first time they match.
#include <QString>
#include <chrono>
#include <functional>

class TConexao;

namespace uSenhaUsuario {
// Stored form of a password text (a new random salt each call).
QString FormaArmazenada(const QString& texto);
// True when the stored value is in the current (digest) form.
bool EhFormaAtual(const QString& armazenada);
// Compares a candidate text with a stored value by the rule of its form;
// `formaAntiga` tells that the match was against an older form.
bool Corresponde(const QString& armazenada, const QString& candidato, bool& formaAntiga);
// The check: exact text first, then the upper-case text unless the row is
// marked case-sensitive (SENHA_CASO = 'S'); an older value that matched is
// rewritten in the current form. `enquantoDeriva`, when given, runs on the
// caller's thread while the exact text's digest is derived on a thread of its
// own (the derivation is the slow part and needs neither the caller's thread
// nor the database); the result is the same with or without it. It must not
// rely on the check's outcome: nothing it does may show or apply anything of
// the user (a refused password leaves only what it prepared).
bool Confere(TConexao& conexao, int codigo, const QString& armazenada, const QString& digitada,
             const std::function<void()>& enquantoDeriva = {});
// How long the last Confere of this process spent comparing the typed text
// (and its upper-case retry) with the stored value: the derivation's own
// share of that login, for the start-up measurements to take apart. Only a
// duration: nothing of the texts or of the stored value.
std::chrono::nanoseconds DuracaoDaUltimaDerivacao();

// After each connection: every row still in an older form (the text itself
// on a row whose ECAIXA is not "C", or the older scramble) gets the current
// form and ECAIXA "C", one commit per row. Returns how many were converted;
// failures are logged per row.
int ConverterSenhasAntigas(TConexao& conexao);

// Iterations of new digests (tests lower it; stored values carry their own).
int IteracoesPadrao();
void DefinirIteracoes(int n);
}

class TDados;
// The start-up hands ConverterSenhasAntigas to the data module, which runs it
// after every connection.
void InstalarConversaoDeSenhas(TDados& dados);

// SENHA_CASO = 'S' for the user and commit; failures are logged, never raised.
void MarcarSenhaSensivelAoCaso(TConexao& conexao, int codigo);
