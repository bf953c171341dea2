#pragma once
// What the "Receber da OS" window works with before it calls ReceberOS: the
// payment forms it offers, the order's money summary, how a typed value is
// read, the totals panel and which amount of each row is recorded once the
// change has been taken from the cash rows.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
#include <vector>

class TDados;

struct TFormaRecebimentoOS {
    int Codigo = 0;
    QString Descricao, Tipo;  // Tipo: FORMA_PAGAMENTO.TIPO, trimmed
    bool UsaCredito = false, UsaTef = false, UsaSTef = false;
    int TefFinanciamento = 0, TefParcelas = 1;
    bool Dinheiro() const { return Tipo == QLatin1String("D"); }
};
// Active forms offered to the sale screen, by description.
QList<TFormaRecebimentoOS> FormasDeRecebimentoOS(TDados& d);

struct TResumoReceberOS {
    Decimal Total, Recebido, Parcelado, Pendente;
    int Cliente = 0;
};
TResumoReceberOS LerResumoReceberOS(TDados& d, int os);

// "1.234,56", "1234.56", "1234,56": a decimal; 0 when unreadable or negative.
Decimal ValorDigitadoOS(const QString& texto);

struct TTotaisReceberOS {
    Decimal Informado, Dinheiro, Credito, Excesso;
    bool TemExcesso() const;
    bool TrocoCoberto() const;  // the excess is covered by the cash rows
};
TTotaisReceberOS TotaisReceberOS(const QList<TFormaRecebimentoOS>& formas, const std::vector<Decimal>& valores,
                                 const Decimal& pendente);

// The amount recorded for each row: the change is taken from the cash rows in
// order (a cash row the change swallows is not recorded: 0).
std::vector<Decimal> ValoresAGravarOS(const QList<TFormaRecebimentoOS>& formas, const std::vector<Decimal>& valores,
                                      const Decimal& pendente);

// The operator's open register (CONTAS of the user in 'A'); sets idCaixa and
// Lote when there is one.
bool ConferirCaixaAbertoOS(TDados& d);
// The company's default customer (VENDAS_PARAMETROS.CLIENTE_PADRAO).
int ClientePadraoOS(TDados& d);
Decimal SaldoCreditoDoClienteOS(TDados& d, int cliente);
