/*
 * Resets item and totals records by whole assignment and names the model for class look-ups.
 */
#include "fiscal/rules/ItemFiscal.h"

void LimparItemFiscalEntrada(TItemFiscalEntrada& entrada) {
    // Not every default is zero: MotDesOrdinal goes back to -1.
    entrada = TItemFiscalEntrada{};
    entrada.ModBCST = 4;
}

void LimparTotaisItemFiscal(TTotaisItemFiscal& totais) { totais = TTotaisItemFiscal{}; }

QString TextoModeloReforma(TModeloItem modelo) {
    return modelo == TModeloItem::miNFe55 ? QStringLiteral("NFe") : QStringLiteral("NFCe");
}
