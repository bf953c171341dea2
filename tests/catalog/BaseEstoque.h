#pragma once
// A data module on a copy of the migrated database, with small helpers to set
// up products, kits, grid rows and batches for the stock tests.
#include "catalog/DMEstoque.h"
#include "core/DadosDeTeste.h"
#include "platform/db/Consulta.h"

// A Simples Nacional company whose taxation defaults make a product that
// passes the fiscal check once it has an NCM the IBPT table knows, a brand and
// a price.
inline void LojaComTributacao(TConexao& con) {
    TConsulta(con, "update EMPRESA set CRT = 1, CSOSN = '102', CST_SAIDA = '49', CFOP = '5102', RECOLHE_FCP = 'N' where "
                   "CODIGO = 1").Executar();
    TConsulta(con, "update or insert into IBPT (CODIGO, DESCRICAO) values ('22021000', 'AGUAS') matching (CODIGO)").Executar();
    TConsulta(con, "update or insert into MARCA (CODIGO, DESCRICAO) values (1, 'MARCA') matching (CODIGO)").Executar();
}

class TesteEstoque : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA TESTE') matching (CODIGO)");
    }
    TDMEstoque Modulo() { return TDMEstoque(*dados); }

    // A product with a real balance (and a fiscal one, null unless given);
    // `mais` holds further "COLUNA=valor" pairs, values as SQL literals.
    void Produto(int codigo, const QString& real, const QString& fiscal = QStringLiteral("null"),
                 const QStringList& mais = {}) {
        QString colunas, valores;
        for (const QString& par : mais) {
            colunas += ", " + par.section('=', 0, 0);
            valores += ", " + par.section('=', 1);
        }
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, QTD_FISCAL%1) "
                           "values (%2, 1, 'P%2', 1, '2020-01-01', %3, %4%5)")
                .arg(colunas)
                .arg(codigo)
                .arg(real, fiscal, valores));
    }
    QString Real(int codigo) { return Texto(QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = %1").arg(codigo)); }
    QString Fiscal(int codigo) { return Texto(QStringLiteral("select QTD_FISCAL from PRODUTO where CODIGO = %1").arg(codigo)); }
    double RealD(int codigo) { return Real(codigo).toDouble(); }
    // A product written by SQL, completed so that it passes the fiscal check.
    void ComTributacao(int codigo) {
        Sql(QStringLiteral("update PRODUTO set NCM = '22021000', FK_MARCA = 1, UNIDADE = 'UN', CSOSN = '102', CSTS = '49', "
                           "CFOP = '5102', EFISCAL = 'S', CCLASSTRIB = '000001', CST_IBS_CBS = '000', PR_VENDA = "
                           "iif(coalesce(PR_VENDA, 0) > 0, PR_VENDA, 1) where CODIGO = %1")
                .arg(codigo));
    }
    static Decimal Q(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }
};
