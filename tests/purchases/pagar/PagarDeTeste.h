#pragma once
// The payables' shop: company 1 paying from account 3, supplier 60 (and 61),
// expense plan 8, payment method 1 of type 'D', today 20/04/2026.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"

#include <QStringList>

inline QStringList SqlDaLojaDoPagar() {
    return {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA', 3)"),
            SqlPessoa(60, QStringLiteral("DISTRIBUIDORA SUL"), false, true),
            SqlPessoa(61, QStringLiteral("ATACADO O''BRIEN"), false, true),
            QStringLiteral("update or insert into PLANO (CODIGO, DESCRICAO, DC) values (8, 'FORNECEDORES', 'D') matching (CODIGO)"),
            QStringLiteral("update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C') matching (CODIGO)"),
            QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)")};
}

// An open title of `valor` due on `vencimento` (yyyy-mm-dd) for the supplier.
inline QString SqlTituloPagar(int codigo, const char* valor, const char* vencimento, int fornecedor = 60, int compra = 0) {
    return QStringLiteral("insert into CPAGAR (CODIGO, DATA, FKFORNECE, DOC, DTVENCIMENTO, HISTORICO, VALOR, DESCONTO, JUROS, "
                          "VLPAGO, VL_RESTANTE, SITUACAO, FKEMPRESA, FK_PLANO, FK_COMPRA, FLAG) values (%1, '2026-04-01', %2, "
                          "'NF %1', '%3', 'MERCADORIA', %4, 0, 0, 0, %4, 'A', 1, 8, %5, 'N')")
        .arg(codigo)
        .arg(fornecedor)
        .arg(QLatin1String(vencimento), QLatin1String(valor))
        .arg(compra > 0 ? QString::number(compra) : QStringLiteral("null"));
}

class Pagar : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        for (const QString& sql : SqlDaLojaDoPagar()) Sql(sql);
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    QDate Hoje() const { return QDate(2026, 4, 20); }
};
