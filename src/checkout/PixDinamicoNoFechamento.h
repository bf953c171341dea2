#pragma once
// The dynamic PIX of a sale at the conclusion of its payment. What the
// provider already received for the sale (its 'CONCLUIDA' charges) is never
// charged again, whatever screen or run charged it; a charge the sale left
// 'ATIVA' is first settled with the provider: paid, it counts; removed or
// expired, it is closed; still payable, the window shows it again instead of
// creating a second one; unreadable, nothing new is charged.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>

class TDados;

// A charge of the sale still waiting for payment, shown again by the window.
struct TCobrancaPendente {
    int CodigoPix = 0;
    QString TxId, BRCode;
    Decimal Valor;
    int SegRestantes = 0;
    bool Existe() const { return CodigoPix > 0; }
};

// What the dynamic window is asked: the amount still to collect, the sale,
// the provider, the charge's description, the payer (empty without a valid
// document) and a pending charge to resume. Answers whether the whole amount
// was received.
struct TPedidoPixDinamico {
    Decimal Valor;
    int Venda = 0, Banco = 0;
    QString Descricao, Nome, Doc;
    TCobrancaPendente Pendente;
};
using TJanelaPixDinamico = std::function<bool(TDados& dados, const TPedidoPixDinamico& pedido)>;

// Charges what of `total` the sale's concluded charges do not cover. True
// when the sale's PIX is whole; raises the provider's configuration message
// when it is not valid, or when a pending charge cannot be settled.
bool ReceberPixDinamicoDaVenda(TDados& dados, int venda, const Decimal& total, const TJanelaPixDinamico& janela);

// Settles the sale's 'ATIVA' charges with the provider; answers the one still
// payable, if any. Raises when one cannot be read.
TCobrancaPendente AcertarCobrancasDaVenda(TDados& dados, int venda);

// One 'ATIVA' charge asked of its own provider: paid, it is concluded and its
// reference bound to the sale's PIX lines (never a card line); removed, its
// status is kept; with `expirar`, one past its expiry becomes 'EXPIRADA';
// still payable, it fills `pendente` (when given and still empty).
enum class TAcertoPix { Paga, Removida, Ativa, Expirada, Falhou };
struct TLinhaPix;
TAcertoPix AcertarCobrancaPix(TDados& dados, const TLinhaPix& linha, bool expirar, TCobrancaPendente* pendente, QString* erro);

// The reconciliation: every 'ATIVA' charge of the period asked of its provider.
struct TResumoAcertoPix {
    int Consultadas = 0, Confirmadas = 0, Ativas = 0, Removidas = 0, Falhas = 0;
};
TResumoAcertoPix AcertarAtivasDoPeriodo(TDados& dados, const QDate& de, const QDate& ate);
