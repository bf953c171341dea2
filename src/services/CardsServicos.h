#pragma once
// The home cards' figures of service orders and service invoices (NFS-e).
#include "fiscal/nfe/CardsDocumentos.h"

// This month's orders of the company.
struct TCardOS {
    int Abertas = 0, Concluidas = 0, Faturadas = 0;
    Decimal VlFaturado, VlAberto;
};
TCardOS LerCardOS(TConexao& conexao, int empresa, const QDate& hoje);

TCardDocumentos LerCardNFSe(TConexao& conexao, int empresa, const QDate& hoje);
