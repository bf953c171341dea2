#pragma once
// Turns one sold item into one item (det) of an NF-e or NFC-e of the fiscal
// engine's model: the product group, the ICMS, ICMSUFDest, IPI, PIS, COFINS,
// impostoDevol and IBSCBS groups, the approximate-tax value and the item's
// text. ICMS, PIS, COFINS and IPI values come as stored with the sale or note
// item; the builder places them by regime, CST/CSOSN and document. It
// computes the monophasic fuel ICMS, the NFC-e relief and the IBS/CBS group.
// The caller owns the document: per item it adds a det and calls
// MontarItemFiscal (or MontarItensFiscais for all of them); after the last
// item EscreverTotaisDocumento.
#include "fiscal/rules/ItemFiscal.h"
#include "platform/fiscal/NFe.h"

#include <vector>

// Raises Excecao with a Portuguese message when the item cannot go into a
// fiscal document; the caller abandons the document.
void MontarItemFiscal(TDet& det, const TItemFiscalEntrada& E, const TContextoEmissao& C, TItemFiscalSaida& saida,
                      TTotaisItemFiscal& totais);

// Every item of a document, in the entries' order: `dets` and `saidas` are
// made anew, one for each entry, each item built by MontarItemFiscal in its
// place, the totals added in item order. The first item refused raises its
// Excecao; the items before it are built, those after it are left empty.
void MontarItensFiscais(std::vector<TDet>& dets, const std::vector<TItemFiscalEntrada>& entradas,
                        const TContextoEmissao& C, std::vector<TItemFiscalSaida>& saidas, TTotaisItemFiscal& totais);

// The document totals (ICMSTot and, with the reform, IBSCBSTot) from the items
// and the accumulator.
void EscreverTotaisDocumento(TInfNFe& nfe, const TTotaisItemFiscal& totais, const TContextoEmissao& C);
