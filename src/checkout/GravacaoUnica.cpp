/*
 * Joins an enclosing write only while its transaction is active; otherwise opens its own.
 */
#include "checkout/GravacaoUnica.h"

#include "core/data/Dados.h"

void GravarUmComando(TDados& dados, const QString& assunto, const std::function<void()>& comando) {
    if (dados.FBlocoAtomico > 0 && dados.Transacao.Ativa()) comando();
    else dados.GravarAtomico(assunto, comando);
}
