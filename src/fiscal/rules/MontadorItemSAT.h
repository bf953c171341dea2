#pragma once
// One item of the SAT coupon (CF-e, model 59) from the same entry record the
// NF-e and NFC-e builder takes. The device checks every code strictly, so each
// one is checked here first and the first invalid one stops the coupon with a
// message naming the code and the product. Tax values are not recomputed.
#include "fiscal/rules/ItemFiscal.h"
#include "platform/fiscal/CFe.h"

// Raises Excecao with the Portuguese message of the first invalid code.
void MontarItemSAT(TDetCFe& det, const TItemFiscalEntrada& E, const TContextoEmissao& C);
