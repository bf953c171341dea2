#pragma once
// The EFD ICMS/IPI file of one run's header, written from the staged work
// tables block by block as the rows are read (documents a page at a time),
// straight into the writer's temporary file; the file takes its name in the
// program's Sped folder only when complete and checked.
#include "fiscal/files/SpedApuracao.h"

#include <QDate>
#include <QString>
#include <functional>

class TDados;

struct TPedidoEfdIcms {
    int Empresa = 0;
    int Contador = 0;
    int Sped = 0;   // SPED.CODIGO of the run
    QDate Inicio, Fim;
    bool Substituto = false;
    bool SemMovimento = false;
    bool Inventario = false;
    QDate DataInventario;
    int MotivoInventario = 1;   // 1..5
    QString PastaDoPrograma;
    // The run's log (warnings of the assessment).
    std::function<void(const QString&)> Registrar;
    // The run's progress: one line as each block starts and when the file is saved.
    std::function<void(const QString&)> Passo;
};

struct TResultadoEfdIcms {
    QString Caminho;
    TE110Saldos E110;
};

namespace GeracaoEfdIcms {
// Throws TErroArquivoFiscal when the file cannot be written or fails our own
// check (the previous file of the month stays); database errors propagate.
TResultadoEfdIcms Gerar(TDados& dados, const TPedidoEfdIcms& pedido);
}
