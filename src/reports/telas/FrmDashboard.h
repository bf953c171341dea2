#pragma once
// "Ticket Médio": the average ticket of the current company by hour, weekday
// and day against the days before, as a page in a tab of the main window.
#include "reports/dashboard/DashboardTicket.h"

#include <QJsonObject>
#include <QWidget>

class TDados;
class TPainelWeb;
enum class TRespostaPagina;

class Tfrmdashboard : public QWidget {
public:
    Tfrmdashboard(TDados& dados, QWidget* dono);
    QString MontarDados();
    TRespostaPagina TratarAcao(const QJsonObject& mensagem);
    TPainelWeb* Painel() const { return FPainel; }
    const TPeriodoDashboard& Periodo() const { return FPeriodo; }

private:
    TDados& FDados;
    TPeriodoDashboard FPeriodo;
    TPainelWeb* FPainel;
};

QString PaginaDashboard();
