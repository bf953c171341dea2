#pragma once
// The number of a new road CT-e. The header row is inserted with its number
// in the same short transaction that holds the series' counter row
// (CONTADOR_FISCAL, model 57): two computers queue on that row, and a
// program that dies in between leaves neither a used number nor a gap. The
// number is the next one after the counter, the highest CT-e of the series
// and the highest number kept pending (DFE_NUMERO_PENDENTE); a series with
// none of them starts at the parameters' CTE_NUMERO.
#include <QDate>
#include <QString>
#include <functional>

class TConexao;

struct TCTeNovo {
    int Codigo = 0, Numero = 0;
    QString Serie;
};

class TNumeracaoCTe {
public:
    // The new row (situation 'A', model 57, type "CTE", today, taker '0',
    // finality 0, cargo unit '0', quantity 1, money columns 0) in the
    // series VENDAS_PARAMETROS.CTE_SERIE of the company. Raises with
    // "Cadaste o numero de Série do CTe" when the company has no series.
    static TCTeNovo CriarCTe(TConexao& conexao, int empresa, const QDate& hoje);
    // Runs after the counter row is held and before the row is inserted
    // (a test stops the program right there). Empty in the program.
    static void DefinirAntesDeGravar(std::function<void()> f);
};
