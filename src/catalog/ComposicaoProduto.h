#pragma once
// The components of a kit (PRODUTO_COMPOSICAO): a component is an active
// product that is neither the kit nor a kit itself, with a quantity above
// zero. The kit's cost follows its components and its price follows its
// margin; a component and the kit's cost and price are written together.
#include "platform/base/Decimal.h"

class TDados;
class TTransacao;

// Writes (inserts or replaces) one component with the component's current
// sale price and cost; raises with the register's message when refused.
// Given a transaction, the writes join it and its owner commits; otherwise
// they are a unit of work of their own, committed here.
void GravarComponenteKit(TDados& dados, int kit, int componente, const Decimal& quantidade,
                         TTransacao* transacao = nullptr);
void ExcluirComponenteKit(TDados& dados, int kit, int componente, TTransacao* transacao = nullptr);
