/*
 * Seeds the database opened by TesteEstoque with the rows that the NF-e tests share. Most rows go
 * in as update or insert, so they replace what is already there, while the products are first
 * created by Produto and then given their tax data. Derived fixtures call this SetUp first and
 * change single columns afterwards.
 */
#pragma once
// A normal-regime shop in SP whose NF-e stock moves on save, with a customer
// (5), the nature 5102, the ICMS table of SP and MG, and two products of 10.00
// whose NCM the IBPT table knows.
#include "catalog/BaseEstoque.h"

class TesteLojaNFe : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Sql("update EMPRESA set UF = 'SP', CRT = 3, RECOLHE_FCP = 'N', BAIXAR_ESTOQUE_NFE = 'S' where CODIGO = 1");
        // With 'N' the stock moves when the note is saved; tests of the per-line regime switch it
        // to 'S'.
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, GERA_FI_ES) values (1, 'N') matching (EMPRESA)");
        Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5102, 'VENDA', 'S', 'I', "
            "'S') matching (CODIGO)");
        Sql("update or insert into IBPT (CODIGO, DESCRICAO, NACIONALFEDERAL, ESTADUAL) values ('22021000', 'AGUAS', "
            "'10,5', '18') matching (CODIGO)");
        Sql("update or insert into TABELA_ICMS (ORIGEM, SP, MG) values ('SP', 18, 12) matching (ORIGEM)");
        Sql("update or insert into TABELA_ICMS (ORIGEM, SP, MG) values ('MG', 12, 18) matching (ORIGEM)");
        Cliente(5, "SP");
        for (int p : {1, 2}) {
            Produto(p, "100");
            // The product code becomes the thirteenth digit: product 1 gets 7890000000001.
            Sql(QStringLiteral("update PRODUTO set NCM = '22021000', PR_VENDA = 10, CSTICMS = '000', ALIQ_ICM = 18, "
                               "CODBARRA = '789000000000%1' where CODIGO = %1").arg(p));
        }
    }
    // Matches on CODIGO, so calling it again rewrites the same person: Cliente(5, "MG") moves
    // customer 5 to another state.
    void Cliente(int codigo, const char* uf) {
        Sql(QStringLiteral("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, "
                           "NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, "
                           "ATIVO, ISENTO) values (1, %1, 'JURIDICA', '11222333000181', '', 'MERCADO BOM', 'BOM', "
                           "'RUA', '1', 'CENTRO', 1, 'X', '%2', '01000000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', "
                           "'N', 'S', '2') matching (CODIGO)")
                .arg(codigo)
                .arg(QLatin1String(uf)));
    }
};
