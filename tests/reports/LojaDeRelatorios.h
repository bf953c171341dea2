#pragma once
// A migrated database with one shop's movement written row by row, for the
// tests of the income statement and the ABC curve.
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"

#include <QString>
#include <memory>

class TLojaDeRelatorios {
public:
    TLojaDeRelatorios() : c(banco.Conectar()) {}
    void Sql(const QString& sql) { ExecutarSql(*c, sql); }
    void Empresa(int codigo, int crt, const QString& razao = QStringLiteral("LOJA TESTE LTDA")) {
        Sql(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, CRT) VALUES (%1, '%2', '%2', ' 11222333000181 ', %3)")
                .arg(codigo).arg(razao).arg(crt));
    }
    void Produto(int codigo, const QString& descricao, const QString& custo, const QString& estoque = QStringLiteral("0"),
                 int grupo = 1, int fornecedor = 0, const QString& minimo = QStringLiteral("0"),
                 const QString& venda = QStringLiteral("0")) {
        Sql(QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, QTD_ATUAL, "
                           "QTD_MIN, PR_VENDA, ULTFORN, ATIVO) VALUES (%1, 1, '%2', %3, 'UN', '2020-01-01', %4, %5, %6, %7, %8, 'S')")
                .arg(codigo).arg(descricao).arg(grupo).arg(custo, estoque, minimo, venda).arg(fornecedor));
    }
    // A finished sale of one line (its own cost may be 0: the register's is used).
    void Venda(int codigo, int empresa, const QString& data, int produto, const QString& qtd, const QString& total,
               const QString& custoLinha = QStringLiteral("0"), const QString& desconto = QStringLiteral("0"),
               const QString& situacao = QStringLiteral("F"), int os = 0) {
        Sql(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, DESCONTO, SITUACAO, FKEMPRESA, FK_OS) "
                           "VALUES (%1, '%2', '%2', %3, %4, '%5', %6, %7)")
                .arg(codigo).arg(data, total, desconto, situacao).arg(empresa).arg(os));
        Sql(QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, PR_CUSTO, SITUACAO) "
                           "VALUES (%1, %1, %2, %3, %4, %5, 'F')")
                .arg(codigo).arg(produto).arg(qtd, total, custoLinha));
    }
    void Nfe(int codigo, int empresa, const QString& data, int produto, const QString& qtd, const QString& total, int venda = 0,
             const QString& situacao = QStringLiteral("2"), const QString& movimento = QStringLiteral("S"),
             const QString& finalidade = QStringLiteral("1"), const QString& icms = QStringLiteral("0"),
             const QString& ipi = QStringLiteral("0")) {
        Sql(QStringLiteral("INSERT INTO NFE_MASTER (CODIGO, FKEMPRESA, DATA_EMISSAO, TOTAL, DESCONTO, SITUACAO, MOVIMENTO, FINALIDADE, "
                           "FKVENDA, MODELO, SERIE, NUMERO) VALUES (%1, %2, '%3', %4, 0, '%5', '%6', '%7', %8, 55, 1, %1)")
                .arg(codigo).arg(empresa).arg(data, total, situacao, movimento, finalidade).arg(venda));
        Sql(QStringLiteral("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, TOTAL, VALOR_ICMS, VALOR_IPI, VALOR_PIS_ICMS, "
                           "VALOR_COFINS_ICMS, VALOR_ICMS_ST) VALUES (%1, %1, %2, %3, %4, %5, %6, 0, 0, 7)")
                .arg(codigo).arg(produto).arg(qtd, total, icms, ipi));
    }
    void Devolucao(int codigo, int empresa, const QString& data, int produto, const QString& qtd, const QString& total) {
        Sql(QStringLiteral("INSERT INTO DEVOLUCAO_MASTER (CODIGO, DATA, SITUACAO, FKEMPRESA, TOTAL) VALUES (%1, '%2', 'F', %3, %4)")
                .arg(codigo).arg(data).arg(empresa).arg(total));
        Sql(QStringLiteral("INSERT INTO DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_PRODUTO, QTD, TOTAL) VALUES (%1, %1, %2, %3, %4)")
                .arg(codigo).arg(produto).arg(qtd, total));
    }
    void Plano(int codigo, const QString& descricao, const QString& grupo, const QString& sub) {
        Sql(QStringLiteral("INSERT INTO PLANO (CODIGO, DESCRICAO, DC, GRUPO_DRE, SUBGRUPO_DRE) VALUES (%1, '%2', 'D', %3, %4)")
                .arg(codigo).arg(descricao, grupo.isEmpty() ? QStringLiteral("NULL") : "'" + grupo + "'",
                                 sub.isEmpty() ? QStringLiteral("NULL") : "'" + sub + "'"));
    }
    void Pagar(int codigo, int empresa, const QString& data, const QString& valor, int plano) {
        Sql(QStringLiteral("INSERT INTO CPAGAR (CODIGO, DATA, VALOR, FKEMPRESA, FK_PLANO) VALUES (%1, '%2', %3, %4, %5)")
                .arg(codigo).arg(data, valor).arg(empresa).arg(plano));
    }
    void Pagamento(int codigo, int titulo, int empresa, const QString& data, int plano, const QString& juros) {
        Sql(QStringLiteral("INSERT INTO CPPAGAMENTO (CODIGO, FKPAGAR, DATA, FKPLANO, FKKEMPRESA, JUROS) VALUES (%1, %2, '%3', %4, %5, %6)")
                .arg(codigo).arg(titulo).arg(data).arg(plano).arg(empresa).arg(juros));
    }
    void Nfse(int codigo, int empresa, const QString& data, const QString& valor, int os) {
        Sql(QStringLiteral("INSERT INTO NFSE_MASTER (CODIGO, FKEMPRESA, DATA_EMISSAO, VALOR_SERVICOS, VALOR_DESCONTO, SITUACAO, FK_OS) "
                           "VALUES (%1, %2, '%3', %4, 0, '2', %5)")
                .arg(codigo).arg(empresa).arg(data, valor).arg(os));
    }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> c;
};
