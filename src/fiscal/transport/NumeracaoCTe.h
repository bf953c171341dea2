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
class TTransacao;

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
    // A new CT-e OS row (model 67, situation '1', service type 5, insurance
    // responsible 0, TAF and state registration empty, money columns 0, the
    // time of creation) numbered on the same counter: the series' numbers are
    // shared by both models, so after road CT-e 41 the next CT-e OS is 42.
    static TCTeNovo CriarCTeOS(TConexao& conexao, int empresa, const QDateTime& agora);
    // Holds the series' counter row in `tr` (two computers queue on it) so a
    // number typed by hand is checked and written while nobody numbers.
    static void SegurarSerie(TConexao& conexao, TTransacao& tr, int empresa, const QString& serie);
    // Runs after the counter row is held and before the row is inserted
    // (a test stops the program right there). Empty in the program.
    static void DefinirAntesDeGravar(std::function<void()> f);
};
