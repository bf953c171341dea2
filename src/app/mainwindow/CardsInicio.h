#pragma once
// The figures of the home cards, read with bound parameters for the current
// company, and how they are written on the cards.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TConexao;

// The five counter cards (people, products, quotes, payables, receivables).
struct TContadoresInicio {
    int PessoasAtivas = 0, PessoasInativas = 0;
    int ProdutosAtivos = 0, ProdutosInativos = 0;
    int OrcamentosAbertos = 0, OrcamentosFechados = 0, OrcamentosVencidos = 0;
    Decimal PagarHoje, PagarMes, PagarVencidos;
    Decimal ReceberHoje, ReceberMes, ReceberVencidos;
};
// Raises on a database failure (the refresh ends and the caller hears of it).
TContadoresInicio LerContadoresInicio(TConexao& conexao, int empresa, const QDate& hoje);

// The average-ticket card: finished sales of this and of last month.
struct TTicketMedio {
    int QtdMes = 0, QtdAnt = 0;
    Decimal VlMes, VlAnt;
    Decimal TicketMes() const;
    Decimal TicketAnt() const;
};
TTicketMedio LerTicketMedio(TConexao& conexao, int empresa, const QDate& hoje);

// The service-order card: this month's orders of the company.
struct TCardOS {
    int Abertas = 0, Concluidas = 0, Faturadas = 0;
    Decimal VlFaturado, VlAberto;
};
TCardOS LerCardOS(TConexao& conexao, int empresa, const QDate& hoje);

// "0000" (at least four digits) and "####0.00" with a decimal comma.
QString TextoContagemCard(int n);
QString TextoValorCard(const Decimal& v);
// A card hint from its parts (count, text): the counted ones joined by " · ",
// or "Nada pendente no mês".
QString DicaDoCard(const QList<QPair<int, QString>>& partes);

// Glyph and accent colour (RGB) of a card by its panel name (case ignored);
// false with an empty glyph and #6C757D when the name is not a card.
bool IdentidadeDoCard(const QString& painel, QString& glifo, unsigned& cor);
// The menu item whose command a card's click runs (empty when unknown).
QString ItemDoCard(const QString& painel);

// The month's sales: finished total and discounts, cancelled count, and the
// finished total of sales with an authorised NFC-e or NF-e (each sale once).
struct TCardVendas {
    Decimal Total, Desconto, Fiscal;
    int Canceladas = 0;
    Decimal NaoFiscal() const { return Total - Fiscal; }
};
TCardVendas LerCardVendas(TConexao& conexao, int empresa, const QDate& hoje);

// A fiscal document card of the month.
struct TCardDocumentos {
    int Autorizadas = 0, Contingencia = 0, Pendentes = 0, Rejeitadas = 0;
    Decimal Valor, Iss;
};
TCardDocumentos LerCardNFCe(TConexao& conexao, int empresa, const QDate& hoje);
TCardDocumentos LerCardNFe(TConexao& conexao, int empresa, const QDate& hoje);
TCardDocumentos LerCardNFSe(TConexao& conexao, int empresa, const QDate& hoje);

class TRegistroShell;
// The twelve cards of the home tab as rows of the shell's registry, each with
// its loader (until their subsystems register their own).
void RegistrarCardsDoInicio(TRegistroShell& registro);
