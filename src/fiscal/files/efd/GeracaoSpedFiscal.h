#pragma once
// One run of the EFD ICMS/IPI ("SPED Fiscal") for a company and month, as the
// form starts it: the MEI is dispensed, the header is held (a second computer
// on the same month is told so), a month already generated is regenerated
// only when the user confirms, the run's work rows are emptied and staged,
// the file written and checked, and the month's credit balance stored.
#include "fiscal/files/PreValidacaoSped.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class TDados;

struct TPedidoSpedFiscal {
    int Empresa = 0;
    int Contador = 0;
    int Usuario = 0;
    QDate Inicio, Fim;
    bool Substituto = false;
    QString Recibo;   // EFD-Contribuições: the receipt of the file a substitute replaces
    bool SemMovimento = false;
    // SPED Fiscal: the stock at the start of DataInventario in block H.
    bool Inventario = false;
    QDate DataInventario;
    int MotivoInventario = 1;   // 1..5
    QString PastaDoPrograma;
    // Shows the pre-validation findings; true to generate anyway. Without it
    // the findings are only logged and the run goes on.
    std::function<bool(const QList<TInconsistencia>&)> MostrarPendencias;
};

struct TResultadoSpedFiscal {
    bool Gerado = false;
    QString Caminho;
    // Why the run ended without a file (shown by the form), empty when it did not.
    QString Titulo, Mensagem;
};

class TDadosSped;

namespace GeracaoSpedFiscal {
// Each log line as "hh:mm:ss  texto", also appended to Sped/sped_diag.log.
using TRegistro = std::function<void(const QString&)>;
// The documents of the period staged for one establishment, each step logged: both
// EFD runs stage the same way.
void ImportarDocumentos(TDadosSped& stager, const TRegistro& registrar);
TResultadoSpedFiscal Gerar(TDados& dados, const TPedidoSpedFiscal& pedido, const TRegistro& registrar);
// The steps a run logs at most (the progress bar's maximum): 21, one more
// with the inventory, two more with register 1601, ten fewer without movement.
int MaximoDePassos(bool inventario, bool tem1601, bool semMovimento);

// The pickers of the form: accountants (code, name) and the company's name.
QList<QPair<int, QString>> Contadores(TDados& dados);
QString NomeDaEmpresa(TDados& dados, int empresa);
QString NomeDoArquivo(TDados& dados, int empresa, const QDate& inicio);
// The staged month's findings: true to write the file. A validator that
// fails asks whether to go on without it ("Deseja gerar o <arquivo> mesmo assim?").
bool PreValidar(TDados& dados, const TPedidoSpedFiscal& pedido, int sped, const QString& arquivo, const TRegistro& registrar);
// The findings as the pre-validation window lists them, with the total.
QString TextoDasPendencias(const QList<TInconsistencia>& pendencias);
}
