#pragma once
// The payment-methods register ("Formas de Pagamento"): its list with the
// situation cards, the whole record as the form edits it, the save (after the
// checks of FormasPagamento), the deletion of a method never used and the
// inactivation of one that was.
#include "platform/base/Decimal.h"
#include "registers/FormasPagamento.h"

#include <QList>
#include <QPair>
#include <QString>

class TDados;

struct TFiltroFormas {
    int Situacao = 0;   // 0 all, 1 active, 2 inactive
    int Coluna = 1;     // 0 code, 1 name
    QString Busca;
    bool Decrescente = false;
};
struct TFormaListada {
    int Codigo = 0;
    QString Descricao, Tipo, GeraCR, Atalho;
    bool NaVenda = true, Ativa = true;
};
QList<TFormaListada> ListarFormas(TDados& dados, const TFiltroFormas& filtro);

struct TContagemFormas {
    int Total = 0, Ativas = 0, NaVenda = 0;
};
// One query; a failure is logged and leaves the counts at 0.
TContagemFormas ContarFormas(TDados& dados);

struct TFormaCompleta {
    int Codigo = 0;  // 0 while new
    QString Descricao, Tipo, GeraCR, Atalho;
    int ContaDestino = 0;     // 0: none
    int Administradora = 0;   // FK_PESSOA; 0: none
    QString Parcelas;         // as typed
    int Intervalo = 0, Dias = 0;
    Decimal Taxa;
    int Provedor = 0;         // 0 none, 1 PayGo Digital, 2 SuperTEF / SmartTEF
    int Financiamento = -1;   // TIPO_FINANCIAMENTOTEF; -1 none
    QString BandeiraPadrao;
    bool Ativa = true, NaVenda = true, NoFinanceiro = true;
    bool UsaCreditoCliente = false, ExigeCaptura = false, SugereCedulas = false;
};
// A new method's defaults.
TFormaCompleta NovaFormaDePagamento();
TFormaCompleta LerFormaDePagamento(TDados& dados, int codigo);
// The checks of ConferirFormaParaGravar, then the write; the customer counts
// only with destination 'R'. Raises on database errors (nothing written).
TRecusa GravarFormaDePagamento(TDados& dados, TFormaCompleta& forma);
void ExcluirFormaDePagamento(TDados& dados, int codigo);
void InativarFormaDePagamento(TDados& dados, int codigo);

// The pickers: card administrators (persons with ADM 'S') as "name | CNPJ".
QList<QPair<int, QString>> AdministradorasDeCartao(TDados& dados);
// Fiscal types and destinations as the form lists them (keys and names).
const QList<QPair<QString, QString>>& TiposDeFormaNoCadastro();
const QList<QPair<QString, QString>>& DestinosNoCadastro();
QString DicaDoDestino(const QString& geracr);
// Brand codes of the fiscal card group, by name, "" first.
const QList<QPair<QString, QString>>& BandeirasDoCartao();
// The financing items a method's type offers (0 none: the list stays off).
int FinanciamentosDoTipo(const QString& tipo, int provedor);
// Whether the card-terminal group applies to the type.
bool TipoUsaTef(const QString& tipo);
