#pragma once
// "DRE - Demonstração do Resultado": the income statement of the current
// company as an interactive page, with the comparison period and the last
// twelve months.
#include "reports/dre/PeriodoDRE.h"

#include <QDialog>
#include <QJsonObject>

class TDados;
class TPainelWeb;
enum class TRespostaPagina;

class TfrmRelDRE : public QDialog {
public:
    TfrmRelDRE(TDados& dados, QWidget* dono);
    void DefinirPeriodo(const QString& preset, const QDate& ini = {}, const QDate& fim = {});
    QString MontarDados();
    TRespostaPagina TratarAcao(const QJsonObject& mensagem);
    TPainelWeb* Painel() const { return FPainel; }
    const TPeriodoDRE& Periodo() const { return FPeriodo; }

private:
    TDados& FDados;
    TPeriodoDRE FPeriodo;
    TPainelWeb* FPainel;
};
