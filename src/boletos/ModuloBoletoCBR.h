#pragma once
// The boleto module as the lower subsystems reach it (IModuloBoleto and the
// sale's write-off before its money is undone). Charging by CNAB file, a
// boleto lives at the bank only once a remittance took it, and its write-off
// goes by the bank's own means: the hooks let the operation go on and name
// the documents already sent. A title registered online ('R' or 'P') needs
// the bank's write-off, which this build cannot ask: the operation stops with
// the reason, so no live charge is left behind.
#include "core/data/ModuloBoleto.h"

#include <QList>
#include <QString>

class TDados;

class TModuloBoletoCBR : public IModuloBoleto {
public:
    bool GanchoBaixarBoletosDaFaturaNFe(int nfe, const QString& doc, QString& oMsg, int& oBaixados) override;
    bool GanchoBaixarBoletosDaOS(int os, QString& oMsg, QString& oEmRemessa) override;
    bool GanchoRegistroOnlineAtivo() override;
    bool GanchoBaixarBoletoDoTitulo(int titulo, const QString& modulo, const QString& doc, QString& oMsg) override;
    int GanchoRegistrarBoletosNovos(const QList<int>& titulos, QString& oMsg) override;
    bool EmitirBoletosDosTitulos(const QList<int>& titulos, QString& oMsg, QStringList& oPdfs) override;
};

// The titles of a sale / service order whose boleto is live at the bank.
QList<int> TitulosComBoletoVivo(TDados& dados, const QString& coluna, int chave);
// The documents of an order's installments already sent by CNAB remittance.
QString ParcelasDaOSEmRemessa(TDados& dados, int os);
// The sale's write-off before its money is undone.
bool BaixarBoletosOnlineDaVenda(TDados& dados, int venda, QString& oMsg);

// Installs the module and the sale's write-off for the run.
void InstalarBoletos();
