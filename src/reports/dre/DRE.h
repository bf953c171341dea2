#pragma once
// The managerial income statement of one company for one period, computed on
// the accrual basis straight from the operational tables (sales, outgoing
// NF-e, NFS-e, returns, cost of goods, payables by the chart of accounts and
// interest). It writes nothing; its payload feeds the income statement panel.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TConexao;
class TConsulta;

struct TLinhaDRE {
    QString Id, Pai, Rotulo;
    Decimal Valor;
    int Nivel = 0;
    QString Classe;  // titulo, item, result
    int Sinal = 0;
};

struct TContaDRE {
    QString Grupo, Sub, Conta;
    int Qtd = 0;
    Decimal Valor;
};

class TDRE {
public:
    explicit TDRE(TConexao& conexao);

    // Database errors reach the caller.
    void Calcular(int empresa, QDate ini, QDate fim);
    // The comparison period, already calculated; it must outlive Json.
    void DefinirAnterior(const TDRE* anterior) { FAnterior = anterior; }
    // The 12-month series up to the period's end; a failure leaves no series.
    void CalcularEvolucao();
    QString Json() const;

    const QList<TLinhaDRE>& Linhas() const { return FLinhas; }
    const QStringList& Avisos() const { return FAvisos; }
    const QList<TContaDRE>& Contas() const { return FContas; }
    QDate Ini() const { return FIni; }
    QDate Fim() const { return FFim; }
    bool EhSimples() const { return FCrt == 1 || FCrt == 4; }
    QString Regime() const { return FRegime; }
    // The value of the line with that Id (0 when there is none).
    Decimal ValorDaLinha(const QString& id) const;

    Decimal ReceitaBruta() const;
    Decimal ImpostosSobreVendas() const;
    Decimal Deducoes() const;
    Decimal ReceitaLiquida() const { return ReceitaBruta() - Deducoes(); }
    Decimal CustoMercadorias() const { return FCmv + FCmvNfe - FCmvDev; }
    Decimal LucroBruto() const { return ReceitaLiquida() - CustoMercadorias(); }
    Decimal DespesasOperacionais() const { return FDopVendas + FDopAdm + FDopGerais; }
    Decimal ResultadoOperacional() const { return LucroBruto() - DespesasOperacionais(); }
    Decimal ResultadoFinanceiro() const { return (FRfi + FJurosReceb) - (FDfi + FJurosPago); }
    Decimal ResultadoAntesIR() const { return ResultadoOperacional() + ResultadoFinanceiro(); }
    Decimal ResultadoLiquido() const { return ResultadoAntesIR() - FIrp; }

private:
    TConsulta Abrir(const QString& sql) const;
    void LerEmpresa();
    void LerReceitaECusto();
    void LerDocumentosFiscais();
    void LerImpostos();
    void LerDespesas();
    void AvaliarQualidade();
    void MontarLinhas();
    void Linha(const QString& id, const QString& pai, const QString& rotulo, const Decimal& valor, int nivel,
               const QString& classe, int sinal);
    void AddContas(const QString& pai, const QString& grupo, const QString& sub, int sinal);
    void LerEvolucao();

    TConexao& FConexao;
    int FEmpresa = 0;
    QDate FIni, FFim;
    QList<TLinhaDRE> FLinhas;
    QStringList FAvisos;
    QString FRazao, FCnpj, FRegime;
    int FCrt = 0;
    int FVendaQtd = 0;
    Decimal FVendaLiq, FVendaDesc;
    int FNfeAvQtd = 0;
    Decimal FNfeAvVl, FNfeAvDesc;
    int FServQtd = 0;
    Decimal FServVl, FServDesc;
    Decimal FDevVl;
    Decimal FImpIcms, FImpPis, FImpCofins, FImpIpi, FImpSt;
    Decimal FImpPlano;
    Decimal FCmv, FCmvNfe, FCmvDev;
    int FCustoLinhas = 0, FCustoSem = 0;
    int FCustoLinhasNfe = 0, FCustoSemNfe = 0;
    Decimal FCustoVlSem;
    Decimal FDopVendas, FDopAdm, FDopGerais;
    Decimal FDfi, FRfi, FIrp;
    Decimal FSemClasse;
    int FSemClasseQtd = 0;
    Decimal FJurosPago, FJurosReceb;
    int FQNfce = 0, FQNfe = 0;
    Decimal FVNfce, FVNfe;
    int FContamN = 0;
    Decimal FContamVl;
    QStringList FDespesas;
    QStringList FEvolucao;
    QList<TContaDRE> FContas;
    const TDRE* FAnterior = nullptr;
};

// The regime text of a CRT code.
QString TextoDoRegime(int crt);
// "#,##0.00" in Brazilian Portuguese ("1.234,56").
QString ValorBrasileiro(const Decimal& v);
