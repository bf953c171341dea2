#pragma once
// The question a register asks when it is closed with changes not saved.

// Stay (also when the question is closed), leave dropping the changes, or
// save and leave (the default).
enum class TSaidaComAlteracoes { Continuar, Descartar, Gravar };
TSaidaComAlteracoes PerguntarAlteracoesNaoGravadas();
