#pragma once
// The printed ABC curve: the products ranked by their point-of-sale sales in
// a period, each with its cumulative share (stored with two decimals) and the
// class decided on that stored share. Each print writes its ranking under its
// own run number in one transaction, so computers printing at once never mix
// their rows.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

class TConexao;
class TConsulta;

// 'A' up to 80 %, 'B' up to 95 %, 'C' above.
QChar ClasseDaCurvaClassica(const Decimal& percentual);
// "PERÍODO DE dd/mm/aaaa ATÉ dd/mm/aaaa", or "TODOS" without a period.
QString ParametroDaCurvaClassica(bool comPeriodo, const QDate& ini, const QDate& fim);

class TCurvaABCClassica {
public:
    explicit TCurvaABCClassica(TConexao& conexao) : FConexao(conexao) {}
    // Ranks the sales of the company (0: every company) between the dates and
    // writes the run's rows; answers the run number and how many rows it holds.
    int Gerar(int empresa, const QDate& ini, const QDate& fim);
    int Execucao() const { return FExecucao; }
    int Linhas() const { return FLinhas; }
    // The run's rows with the product's description: by class, then total descending.
    TConsulta Ler() const;
    // The run's rows go once the report is written.
    void Descartar();

private:
    TConexao& FConexao;
    int FExecucao = 0;
    int FLinhas = 0;
};

// The companies of the look-up, "<todas as empresas>" (0) first.
std::vector<std::pair<int, QString>> EmpresasDaCurvaClassica(TConexao& conexao);
