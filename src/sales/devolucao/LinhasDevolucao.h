#pragma once
// The line store both return editors share: a line's returned quantity (or
// its deletion), the return's total and the origin line's returned quantity
// go in one write, so a refusal, a conflict with another terminal or a
// process killed halfway leaves the line, the total and the origin as they
// were.
#include "platform/base/Decimal.h"

#include <QString>
#include <functional>

class TConsulta;
class TDados;

namespace LinhasDevolucao {
// Where a kind of return keeps its lines, and what follows a change of them.
struct TTabelas {
    const char* cabecalho;       // the returns' table
    const char* linhas;          // their lines' table
    const char* chave;           // the line's column naming its return
    const char* origem;          // the line's column naming the origin line
    const char* qtdOrigem;       // the quantity the origin line had left
    const char* qtd;             // the returned quantity
    int casasDoTotal;            // decimals the line's total is kept with
    // The origin line's returned quantity, recomputed (inside the write).
    std::function<void(TDados&, int origem)> recalcularOrigem;
    // After the total, inside the write (the purchase's variant rows).
    std::function<void(TDados&, int devolucao)> depoisDoTotal;
    // The refusal of a quantity above the origin's (each editor words its own).
    const char* acimaDaOrigem;
};

// Stores `qtd` on line `linha` of an open return (with `status` in
// STATUS_RETORNO when not empty). Raises "Item da devolução não encontrado.",
// "Somente devolução ABERTA pode ser alterada." or the kind's `acimaDaOrigem`,
// and the database's refusals, with nothing written.
void GravarQtd(TDados& dados, const TTabelas& t, int linha, const Decimal& qtd, const QString& status);
// Deletes line `linha` of an open return; a line already gone does nothing.
void Excluir(TDados& dados, const TTabelas& t, int linha);
// The return's total from its lines (then `depoisDoTotal`), in its own write
// or inside the caller's.
void AtualizarTotal(TDados& dados, const TTabelas& t, int devolucao);
}  // namespace LinhasDevolucao
