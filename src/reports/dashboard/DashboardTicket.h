#pragma once
// The average-ticket dashboard's figures: finished sales of the company over
// a period against the period just before it, by hour, weekday and day, the
// spread of the tickets, payments, channels, products and sellers. It
// writes nothing.
#include <QDate>
#include <QDateTime>
#include <QString>

class TConexao;
class TConsulta;

struct TPeriodoDashboard {
    QString Preset;
    QDate Ini, Fim, IniAnt, FimAnt;
};
// "hoje", "ontem", "7d", "30d", "mes", "mesant", "livre" (with both dates);
// anything else is "mes".
TPeriodoDashboard DefinirPeriodoDashboard(const QString& preset, const QDate& ini, const QDate& fim, const QDate& hoje);
// Every K-th ticket keeps the sample near 5000 values.
int PassoDaAmostra(int vendas);

class TDashboardTicket {
public:
    TDashboardTicket(TConexao& conexao, int empresa, QString razao) : FConexao(conexao), FEmpresa(empresa), FRazao(std::move(razao)) {}
    void DefinirPeriodo(const TPeriodoDashboard& p) { FPeriodo = p; }
    const TPeriodoDashboard& Periodo() const { return FPeriodo; }
    // Database errors reach the caller.
    QString Json(const QDateTime& agora) const;

private:
    TConsulta AbrirConsulta(const QString& sql, int passo = 0) const;
    struct TCampoJson { const char* Nome; const char* Coluna; char Tipo; };
    void EscreverLista(QString& s, const char* chave, std::initializer_list<TCampoJson> campos, const char* sql) const;

    TConexao& FConexao;
    int FEmpresa;
    QString FRazao;
    TPeriodoDashboard FPeriodo;
};
