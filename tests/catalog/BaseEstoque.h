#pragma once
// A data module on a copy of the migrated database, with small helpers to set
// up products, kits, grid rows and batches for the stock tests.
#include "catalog/DMEstoque.h"
#include "core/DadosDeTeste.h"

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
    static Decimal Q(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }
};
