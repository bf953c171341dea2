#pragma once
// The boleto shop: company 1 (CNPJ 12.345.678/0001-95) charging through
// Bradesco by CNAB 240 with its remittance and return folders in the test's
// folder, cash account 3, boleto receipts plan 9, payment method 4 of type
// 'B', customers 50 (CPF) and 51 (CNPJ), today 20/04/2026.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"

#include <QDir>
#include <QStringList>

inline QStringList SqlDaLojaDoBoleto(const QString& envia, const QString& recebe) {
    return {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, CNPJ, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, ID_CAIXA_GERAL, "
                           "ID_PLANO_BOLETO) values (1, 'LOJA BOLETO LTDA', '12.345.678/0001-95', 'RUA A', '10', 'CENTRO', "
                           "'BELEM', 'PA', '66010000', 3, 9)"),
            SqlPessoa(50, QStringLiteral("MARIA CLIENTE")),
            SqlPessoa(51, QStringLiteral("EMPRESA CLIENTE SA")),
            QStringLiteral("update PESSOA set CNPJ = '123.456.789-09' where CODIGO = 50"),
            QStringLiteral("update PESSOA set CNPJ = '11.222.333/0001-81' where CODIGO = 51"),
            QStringLiteral("update or insert into PLANO (CODIGO, DESCRICAO, DC) values (9, 'BOLETOS RECEBIDOS', 'C') matching (CODIGO)"),
            QStringLiteral("update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C') matching (CODIGO)"),
            QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (4, 'BOLETO', 'B', 'S') "
                           "matching (CODIGO)"),
            QStringLiteral("insert into CBR_CONFIG (ID_EMPRESA, TIPOCOBRANCA, CODBANCO, AGENCIA, AGENCIAD, CONTA, CONTADIG, "
                           "CODCEDENTE, CONVENIO, CARTEIRA, CNAB, DIRENVIA, DIRRECEBE, FORMA_REGISTRO, INSTRUCAO1, INSTRUCAO2) "
                           "values (1, ' cobBradesco ', 237, 1234, '5', '7654321', '0', '4455667', '', '09', 'CNAB 240', '%1', "
                           "'%2', 'C', '5', '123')")
                .arg(envia, recebe)};
}

// An open boleto title of `valor` with boleto number `nboleto`.
inline QString SqlTituloBoleto(int codigo, int nboleto, const char* valor, int cliente = 50) {
    return QStringLiteral("insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, DTVENCIMENTO, VALOR, DESCONTO, JUROS, VRECEBIDO, "
                          "VL_RESTANTE, SITUACAO, FKEMPRESA, TIPO, NBOLETO, REMESSA) values (%1, '2026-04-10', %2, 'BOL %3', "
                          "'2026-05-10', %4, 0, 0, 0, %4, 'A', 1, 'B', %3, 'N')")
        .arg(codigo)
        .arg(cliente)
        .arg(nboleto)
        .arg(QLatin1String(valor));
}

class LojaDoBoleto : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        QDir().mkpath(Envia());
        QDir().mkpath(Recebe());
        for (const QString& sql : SqlDaLojaDoBoleto(Envia(), Recebe())) Sql(sql);
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    QString Envia() const { return NaPasta(QStringLiteral("remessa")); }
    QString Recebe() const { return NaPasta(QStringLiteral("retorno")); }
};
