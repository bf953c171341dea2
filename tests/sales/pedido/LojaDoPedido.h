/*
 * Prepares the database before each test by layering this shop over the one TesteEstoque builds,
 * whose SetUp must run first. Derived fixtures call this SetUp before adding rows of their own,
 * then use Pessoa for more customers and Achar to find products as the entry field does.
 */
#pragma once
// A shop for the back-office order and quote tests: company 1 with the
// consumer 5 and the default seller 2, user 1 without a seller of its own,
// and product 1 (barcode 7890000000001, 100 in stock, 10.00, wholesale 8.00
// from 3 units).
#include "catalog/BaseEstoque.h"
#include "fiscal/nfe/LancamentoRapidoNFe.h"

class TesteLojaDoPedido : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        // A plain update, unlike the statements after it: company 1 must already exist or these
        // settings are lost.
        Sql("update EMPRESA set PESQUISA_POR_PARTE = 'N', CHECA_ESTOQUE_FISCAL = 'S', BLOQUEAR_ESTOQUE_NEGATIVO = 'N', "
            "DESCONTO_PROD_PROMO = 'N' where CODIGO = 1");
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO, VENDEDOR_PADRAO) values (1, 5, 2) "
            "matching (EMPRESA)");
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, FK_VENDEDOR) values (1, 'CAIXA', null) matching (CODIGO)");
        Sql("update or insert into VENDEDORES (CODIGO, NOME, ATIVO) values (2, 'JOAO', 'S') matching (CODIGO)");
        Pessoa(5, "CONSUMIDOR FINAL");
        Produto(1, "100", "null", {"PR_VENDA=10", "PRECO_ATACADO=8", "QTD_ATACADO=3", "CODBARRA='7890000000001'",
                                   "ATIVO='S'", "UNIDADE='UN'"});
        Sql("update PRODUTO set DESCRICAO = 'COLA LATA' where CODIGO = 1");
    }
    // Writes a customer, replacing one that has the same code. The name goes into the SQL text as
    // it is, for both RAZAO and FANTASIA, so it can't contain an apostrophe.
    void Pessoa(int codigo, const char* razao) {
        Sql(QStringLiteral("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, "
                           "NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, "
                           "ATIVO, ISENTO, FONE1, CELULAR1) values (1, %1, 'FISICA', '', '', '%2', '%2', 'RUA', '1', "
                           "'CENTRO', 1, 'X', 'SP', '01000000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S', '2', "
                           "'1133334444', '') matching (CODIGO)")
                .arg(codigo)
                .arg(QLatin1String(razao)));
    }
    // Gives the first match, or an empty product when nothing matches.
    TProdutoBuscaNFe Achar(const QString& termo) {
        const auto r = PesquisarPorCodigo(*dados, 1, LerConfigLancamentoNFe(*dados, 1), termo);
        return r.empty() ? TProdutoBuscaNFe{} : r.front();
    }
    static Decimal D(const char* v) { return Q(v); }
};
