#pragma once
// Colours of action buttons: the table of known actions by label, the
// default look of a button's function and the rule that keeps two filled
// action buttons side by side from sharing a colour. Plain functions.
#include "ui/kit/Tema.h"

#include <QList>
#include <QString>

struct TAcaoConhecida {
    QString rotulo;
    TEstiloBotao estilo;
    TTomBotao tom;
};
const QList<TAcaoConhecida>& AcoesConhecidas();

// "F2 · Gravar" -> "Gravar"; an empty caption takes the hint before "--";
// nothing left gives "sem rotulo".
QString RotuloDaAcao(const QString& legenda, const QString& dica);

struct TEstiloDaAcao {
    bool achou = false;
    TEstiloBotao estilo = ebNeutro;
    TTomBotao tom = tmCheio;
};
TEstiloDaAcao EstiloDaAcao(const QString& legenda, const QString& dica);

// Colour of a filled action (tone tmCheio, style other than secondary and
// neutral); clNenhuma when the caption has none.
TCor CorDaAcaoDoRotulo(const QString& legenda, const QString& dica);

// The ten palette colours of the distinct-colour rule and their candidates.
bool EhCorDaRegraDistinta(TCor cor);
QList<TCor> CandidatasDe(TCor cor);
// Colours given to a row of action buttons ordered left to right, whose own
// action colours are `acoes`: a repeated colour takes an alternative.
QList<TCor> CoresDistintas(const QList<TCor>& acoes);

TEstiloBotao EstiloDaFuncao(TFuncaoBotao f);
TTomBotao TomDaFuncao(TFuncaoBotao f, bool contorno);
