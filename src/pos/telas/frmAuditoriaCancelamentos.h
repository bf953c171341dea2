#pragma once
// "Auditoria de Cancelamentos (PDV)": a period and five reports over the
// till's audit trail, for every register (main menu) or one shift (cash
// summary, F6).
#include "pos/RelatoriosAuditoria.h"

#include <QDialog>

class TCampoData;
class TDados;
class TBotaoBS;

class TfrmAuditoriaCancelamentos : public QDialog {
    Q_OBJECT
public:
    TfrmAuditoriaCancelamentos(TDados& dados, QWidget* dono = nullptr);

    // The shift to restrict the reports to (0: every register).
    int FLoteFiltro = 0;
    void AjustaFiltro();
    void Relatorio(TRelatorioAuditoria relatorio);

    TCampoData* dtIni = nullptr;
    TCampoData* dtFim = nullptr;
    QList<TBotaoBS*> botoes;

private:
    TDados& d;
};
