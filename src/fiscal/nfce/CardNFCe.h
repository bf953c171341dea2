#pragma once
// The month's NFC-e of the company on its home card.
#include "fiscal/nfe/CardsDocumentos.h"

TCardDocumentos LerCardNFCe(TConexao& conexao, int empresa, const QDate& hoje);
