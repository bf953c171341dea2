#pragma once
// The EFD-Contribuições file of one run's header, written from the staged
// work tables (completed by the run's preparation of the PIS/COFINS columns)
// straight into the writer's temporary file, block by block; the file takes
// its name in the program's Sped folder only when complete and checked.
//
// The incidence of the settings (COD_INC_TRIB) shapes the file: cumulative
// ("2") declares its revenue in block F (F500 cash / F550 accrual) and block
// 1 (1900) with block C empty; non-cumulative ("1") declares the documents in
// block C and takes the entries' credits in block M; any other value writes
// block C and both sets of debt fields without credits.
#include <QDate>
#include <QString>
#include <functional>

class TDados;

struct TPedidoEfdContribuicoes {
    int Empresa = 0;
    int Contador = 0;
    int Sped = 0;   // SPED.CODIGO of the run
    QDate Inicio, Fim;
    bool Substituto = false;
    QString Recibo;   // the receipt of the file a substitute replaces
    bool SemMovimento = false;
    QString PastaDoPrograma;
    // The run's log: one line before each block.
    std::function<void(const QString&)> Registrar;
};

struct TResultadoEfdContribuicoes {
    QString Caminho;
    qint64 Linhas = 0;   // lines of the file, 9999 included
};

namespace GeracaoEfdContribuicoes {
// Throws TErroArquivoFiscal when the file cannot be written or fails our own
// check (the previous file of the month stays); database errors propagate.
TResultadoEfdContribuicoes Gerar(TDados& dados, const TPedidoEfdContribuicoes& pedido);

// The PIS/COFINS columns of the header's staged items completed for the
// file: the COFINS code from the PIS one, the exits of CST 01/02/05 without
// a rate taxed at the company's rates of the period (non-cumulative or
// cumulative pair), and the revenue nature codes (product, default per CST,
// else "999"). One transaction; the nature codes in a second one whose
// failure only leaves them empty.
void PrepararDados(TDados& dados, int sped, int empresa, const QDate& inicio);
}
