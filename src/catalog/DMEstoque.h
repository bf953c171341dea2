#pragma once
// TDMEstoque: every stock movement of the system goes through here, so the
// rules on axes, directions, kits, services, grid rows and batches live in one
// place. Balances move by relative updates ("qtd = qtd + :q") in the caller's
// transaction, never by writing a value read earlier: two tills selling the
// same product at once both count.
//
// Codes: aMovimento "E" adds, "S" subtracts; aTipo "R" is the real balance
// (QTD_ATUAL), "F" the fiscal one (QTD_FISCAL); aSemCommit false commits after
// each statement, true leaves the commit to the caller. Other codes move
// nothing. A negative balance is never refused here: the selling screens
// refuse it beforehand when the company asks them to.
#include "platform/base/Decimal.h"

#include <QString>
#include <vector>

class TDados;
class TTransacao;

// One NF-e item, or one stock-out record row, to be given back.
struct TItemEstornoNFe {
    int Produto = 0;
    int Grade = 0;   // grid row, 0 = none
    Decimal Qtd;
    QString EVenda;  // "S": the item came from another document
    QString GeraESNota;  // the note's GERA_ES ("N": the note does not move stock)
    int Nota = 0;
    int Lote = 0;    // batch, 0 = none
    QString GeraESLinha; // the line's GERA_ES in the per-line regime ("N": the line moved nothing)
};
using TItensEstornoNFe = std::vector<TItemEstornoNFe>;

// True when the item's stock belongs to its origin document (EVENDA "S" on a
// note whose GERA_ES is "N"): the NF-e leaves it alone.
bool ItemNFeComEstoqueDaOrigem(const QString& aEVenda, const QString& aGeraES);

class TDMEstoque {
public:
    explicit TDMEstoque(TDados& dados) : d(dados) {}
    // The balance moves (AtualizaEstoque, IniciarSaldoFiscal) are written in
    // `transacao`, whose owner commits: a write with a unit of work of its own.
    TDMEstoque(TDados& dados, TTransacao& transacao) : d(dados), m_transacao(&transacao) {}

    // Moves the product's balance on one axis by aQuantidade - aQuantidade_Anterior.
    void AtualizaEstoque(int aProduto, const Decimal& aQuantidade, const Decimal& aQuantidade_Anterior,
                         const QString& aMovimento, const QString& aTipo, bool aSemCommit);
    // Moves every component of a kit that is not manufactured.
    void AtualizaComposicao(int aProduto, const Decimal& aQuantidade, const Decimal& aQuantidade_Anterior,
                            const QString& aMovimento, const QString& aTipo, bool aSemCommit);
    // Moves one grid row; sets its price when aPreco > 0.
    void AtualizaGrade(int aProduto, int aGrade, const Decimal& aQuantidade, const QString& aMovimento,
                       const Decimal& aPreco, bool aSemCommit);
    void AtualizaLote(int aProduto, int aLote, const Decimal& aQuantidade, const QString& aMovimento, bool aSemCommit);
    // A batch by a signed quantity, never committing.
    void MoverLoteComoEstoque(int aProduto, int aLote, const Decimal& aQtdEstoque);
    // The batch to take from (first expired, first out), 0 when none.
    int LoteFEFO(int aProduto, bool aSomenteValidos);
    // The fiscal axis for every item of an NFC-e ("NFCE") or NF-e ("NFE").
    // `aSemCommit`: the caller's write (a fiscal outcome) commits the moves with its own rows.
    void AtualizaEstoqueFiscal(const QString& aTabela, int aCodigo, const QString& aMovimento, const QString& aFiscal,
                               bool aSemCommit = false);
    // A null fiscal balance becomes zero (no commit).
    void IniciarSaldoFiscal(int aProduto);
    // One ACERTA_ESTOQUE journal entry; moves no balance.
    void InsereProdutoFabricado(int aProduto, const QString& aSituacao, const Decimal& aQtd_A, const Decimal& aQtd_F,
                                const QString& aTransacao, int aFabrica);

    // What the NF-e editor's save took out of stock, per note.
    TItensEstornoNFe BaixadoDaNFe(int aNota);
    void GravarBaixadoNFe(int aNota, const TItensEstornoNFe& aBaixado);
    TItensEstornoNFe LotesBaixadosDaNFe(int aNota);
    void GravarLotesBaixadosNFe(int aNota, const TItensEstornoNFe& aBaixado);
    // What must be given back when the note goes, by the company's regime.
    TItensEstornoNFe ItensNFeParaEstorno(int aNota);
    // Gives the items' stock back; all or nothing.
    void EstornarItensNFe(const TItensEstornoNFe& aItens, const QString& aMovimentoDaNota, int aFkVenda);

private:
    void Executar(class TConsulta& q, int produto);
    void CommitarSePedido(bool aSemCommit);
    bool RegimeGeraFiEs();
    bool BaixaNaGravacao();
    void EstornarGeraFiEs(const TItensEstornoNFe& aItens, const QString& aMovimentoDaNota);
    void EstornarBaixado(const TItensEstornoNFe& aItens, const QString& aMovimentoDaNota);
    TDados& d;
    TTransacao* m_transacao = nullptr;  // null: the connection's transaction
};

// The stock module of this run, over the data module of the process.
TDMEstoque DMEstoque();
