#pragma once
// The records that distort the income statement, subject by subject, and
// their corrections. A correction changes only classification, cost or
// cancellation columns, never money already moved; each runs in its own
// transaction and repeats its selection condition, so a list out of date
// cannot overwrite what was fixed meanwhile.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

class TConexao;

struct TContagemAuditoria {
    int Qtd = 0;
    Decimal Valor;
};

class TAuditorDRE {
public:
    TAuditorDRE(TConexao& conexao, int empresa) : FConexao(conexao), FEmpresa(empresa) {}
    // 1 January of this year to today.
    static void PeriodoPadrao(QDate& ini, QDate& fim);

    TContagemAuditoria ContarDevolucoes() const;
    TContagemAuditoria ContarTitulos() const;
    TContagemAuditoria ContarProdutos() const;
    TContagemAuditoria ContarContas() const;
    TContagemAuditoria ContarCustoIrreal() const;
    TContagemAuditoria ContarNfceOrfas() const;
    // The lowest account whose description starts with "DEVOLU" (0: none).
    int ContaDestinoDevolucao() const;

    // Each raises, with nothing written, when it cannot be done.
    int CorrigirDevolucoes();
    bool ClassificarTitulo(int titulo, int conta);
    int ClassificarPorFornecedor(int fornecedor, int conta);
    bool GravarCustoProduto(int produto, const Decimal& custo);
    // The company's products without cost take their latest purchase's unit value.
    int AplicarCustosSugeridos();
    bool ClassificarConta(int conta, const QString& grupo, const QString& subgrupo);
    bool CorrigirCustoProduto(int produto, const Decimal& custo);
    int CancelarVendasVazias();

private:
    TContagemAuditoria Contar(const QString& sql) const;
    int Escrever(const QString& evento, const QString& sql, const std::function<void(class TConsulta&)>& parametros);

    TConexao& FConexao;
    int FEmpresa;
};
