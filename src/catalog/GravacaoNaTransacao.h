#pragma once
// Where a catalogue write runs. Given the caller's transaction (which may hold
// rows the caller has not committed yet, and which the write must see and
// must not wait on), the write joins it under a savepoint: a failure undoes
// only the write's own part, and the caller commits or rolls back the rest; a
// transaction given but not open is opened and committed here. Without one,
// the write is a unit of work of its own, so it never commits, nor rolls back,
// another window's pending work on the shared connection.
#include "core/data/ExcecoesDados.h"
#include "platform/db/Transacao.h"

#include <QString>

#include <type_traits>
#include <utility>

template <class Corpo>
auto GravarNaTransacao(TConexao& conexao, TTransacao* doChamador, Corpo&& corpo) {
    using R = decltype(corpo(std::declval<TTransacao&>()));
    if (!doChamador) {
        if constexpr (std::is_void_v<R>) {
            EmTransacaoPropria(conexao, [&](TTransacao& t) { corpo(t); });
        } else {
            R r{};
            EmTransacaoPropria(conexao, [&](TTransacao& t) { r = corpo(t); });
            return r;
        }
    } else {
        doChamador->Iniciar();
        try {
            if constexpr (std::is_void_v<R>) {
                corpo(*doChamador);
                doChamador->Commit();
            } else {
                R r = corpo(*doChamador);
                doChamador->Commit();
                return r;
            }
        } catch (...) {
            try {
                doChamador->Rollback();
            } catch (...) {
                // The first failure is the one worth reporting.
            }
            throw;
        }
    }
}

// A stock write of its own, as EmTransacaoPropria, whose wait for a row that
// another computer (a till selling the product) holds ran out: it reaches the
// user as the conflict message, never as the engine's text, nothing written.
template <class Corpo>
void GravarNoEstoque(TConexao& conexao, const QString& area, const QString& assunto, Corpo&& corpo) {
    try {
        EmTransacaoPropria(conexao, std::forward<Corpo>(corpo));
    } catch (...) {
        RelancarComoConflito(area, assunto);
    }
}
