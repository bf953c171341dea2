#pragma once
// The parcels of a purchase: the duplicatas of its NF-e, the split of a total
// into parcels, the checks of "Concluir" and the one write that replaces the
// purchase's unsettled titles and cash row by the plan. Titles with any
// settlement are never touched.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;

struct TDuplicataNF {
    QString Numero;
    QDate Vencimento;  // null when absent or impossible
    Decimal Valor;
};

struct TResultadoDuplicatas {
    int Quantidade = 0;
    Decimal Total;
    QDate PrimeiroVencimento, UltimoVencimento;
};

// The note's cobr/dup read through the safe XML reader; only values above 0.
QList<TDuplicataNF> LerDuplicatas(const QByteArray& xml);
TResultadoDuplicatas ResumirDuplicatas(const QList<TDuplicataNF>& duplicatas);
bool ConferirDuplicatas(const TResultadoDuplicatas& resumo, QString& mensagem, const Decimal& totalNota);

// What the purchase's non-onerous lines add up to (value, ST, IPI, freight,
// insurance, expenses); 0 on a failure.
Decimal BonificacaoDaCompra(TDados& dados, int compra);
bool ParcelaTemBaixa(TDados& dados, int titulo);

struct TParcelaCompra {
    QString Documento, Historico;
    QDate Vencimento;
    Decimal Valor;
};
struct TPlanoParcelas {
    QList<TParcelaCompra> Parcelas;
    Decimal Entrada;  // down payment in cash
    bool DasDuplicatas = false;
};

// The question the parcels window asks when it opens on a purchase without
// titles: empty title when the note has no duplicata.
struct TPropostaDuplicatas {
    QList<TDuplicataNF> Duplicatas;
    TResultadoDuplicatas Resumo;
    QString Titulo, Mensagem, Nota, BotaoSim;
};
TPropostaDuplicatas PropostaDasDuplicatas(TDados& dados, int compra, const Decimal& valor);
TPlanoParcelas PlanoDasDuplicatas(TDados& dados, int compra, const QList<TDuplicataNF>& duplicatas);

// "F2 · Gerar": N parcels of total/N every `intervalo` days from `hoje`, the
// rounding difference on the first; refusals with the window's texts.
TRecusa PlanoDividido(int compra, const Decimal& total, int parcelas, int intervalo, const Decimal& entrada,
                      const QDate& hoje, TPlanoParcelas& plano);

struct TTituloDaCompra {
    int Codigo = 0;
    QString Documento;
    QDate Vencimento;
    Decimal Valor;
    bool ComBaixa = false;
};
QList<TTituloDaCompra> TitulosDaCompra(TDados& dados, int compra);

// "F5 · Concluir"'s check of the plan against the total to parcel.
TRecusa ConferirPlano(TDados& dados, int compra, const Decimal& total, const TPlanoParcelas& plano);
// The write: unsettled titles and the purchase's cash rows out, the plan's
// titles and down payment in, in one transaction. Gives the titles written;
// `mantidos` the settled ones kept.
int GravarPlanoDeParcelas(TDados& dados, int compra, const TPlanoParcelas& plano, int* mantidos = nullptr);
// The same inside a write already open (the purchase's finalisation).
int GravarPlanoNaTransacao(TDados& dados, int compra, const TPlanoParcelas& plano, int* mantidos = nullptr);
