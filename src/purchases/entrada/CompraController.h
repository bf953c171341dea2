#pragma once
// Undoing a purchase: cancelling it (stock out, cost and price back, unpaid
// titles and cash rows removed, state 'C') and reopening it for editing, each
// in one transaction, with the checks that guard them; and the one routine
// every purchase path uses to write a stock-ledger line.
#include "platform/base/Decimal.h"

#include <QString>

class TDados;

struct TResultadoCompra {
    int Itens = 0;
    Decimal QtdEstornada;
    int TitulosApagados = 0;
    int MovimentosCaixa = 0;
    int ProdutosComPrecoRestaurado = 0;
    QString Resumo;
    void Clear() { *this = TResultadoCompra(); }
};

class TCompraController {
public:
    explicit TCompraController(TDados& dados) : d(dados) {}

    bool PodeCancelar(int aCompra, QString& aMotivo);
    bool PodeAlterar(int aCompra, QString& aMotivo);
    // Raise Excecao with the reason when refused or when a step fails
    // (nothing then changed).
    TResultadoCompra CancelarCompra(int aCompra, int aUsuario, const QString& aMotivo);
    TResultadoCompra ReabrirCompra(int aCompra, int aUsuario);

    // One ACERTA_ESTOQUE row in the transaction open on the data module; a
    // failure raises, so the stock it documents is undone with it.
    static void GravarKardex(TDados& dados, int aProduto, const QString& aES, const Decimal& aQtd, const QString& aTransacao,
                             const QString& aMotivo);
    // Stock of the product (goods only) and of its grade row (products with grade).
    static void SomarEstoqueProduto(TDados& dados, int produto, const Decimal& qtd);
    static void SomarEstoqueGrade(TDados& dados, int grade, const Decimal& qtd);

private:
    bool TemParcelaBaixada(int compra);
    QString ListarDevolucoesAtivas(int compra);
    bool DevolucaoImpede(int compra, bool paraCancelar, QString& motivo);
    void MovimentarEstoque(int compra, int sinal, TResultadoCompra& r, const QString& motivo, const QString& transacao);
    TDados& d;
};
