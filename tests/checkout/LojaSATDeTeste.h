#pragma once
// A SAT shop for the tests of the coupon: the company, its SAT settings, the
// software house, a till whose device is the simulated one, the walk-in
// customer, one product and the payment methods; a sale of two cans; and the
// simulated device's folder, where a test scripts it and reads what it saw.
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <functional>

inline void SemearLojaSAT(const std::function<void(const QString&)>& Sql, const QString& biblioteca) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, UF, CRT, EXIBE_ESTOQUE_FISCAL) values (1, "
        "'LOJA DE TESTE LTDA', 'LOJA TESTE', '11.222.333/0001-81', '110.042.490.114', 'SP', 3, 'N') matching (CODIGO)");
    Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, VERSAODF, TIPO_APLICATIVO, CODIGO_ATIVACAO, "
        "CODIGO_VINCULACAO, CFE_VERSAO, CLIENTE_PADRAO) values (1, 1, 4, 'S', '12345678', 'SGR-SAT SISTEMA DE GESTAO', '0,08', 1) "
        "matching (EMPRESA)");
    Sql("execute block as begin if (not exists(select 1 from CONFIG)) then insert into CONFIG (VERSAO) values (1); "
        "update CONFIG set CNPJ = '16.716.114/0001-72', EMPRESA = 'SOFTWARE HOUSE'; end");
    Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, SERIE, EH_CAIXA, IMPRIME, TIPO_SAT_DLL, CAMINHO_SAT_DLL, MODELO_SAT_DLL) "
                       "values ('CAIXA-01', '1', 'S', 'N', 'satDinamico_cdecl', '%1', 'N')").arg(biblioteca));
    Sql("update or insert into PESSOA (CODIGO, RAZAO, CNPJ) values (1, 'CONSUMIDOR', '') matching (CODIGO)");
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, NCM, CFOP, UNIDADE, CSTICMS, "
        "CSTS, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, CODBARRA) values (1, 1, 'REFRIGERANTE LATA', 1, '2020-01-01', 100, 5, '22030000', "
        "'5102', 'UN', '000', '01', 18, 1.65, 7.6, '7891000100103')");
    for (const char* f : {"(1, 'DINHEIRO', 'D')", "(2, 'CARTAO CREDITO', 'C')", "(3, 'BOLETO', 'B')", "(4, 'PIX', 'P')"})
        Sql(QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values %1 matching (CODIGO)")
                .arg(QLatin1String(f)));
}

// Sale `codigo`: two cans (10,00) paid by the lines given as (type letter, value).
inline void VendaSAT(const std::function<void(const QString&)>& Sql, int codigo, const QList<QPair<QString, QString>>& linhas,
                     const QString& dinheiro = "0", const QString& cliente = "1", const QString& cpf = "") {
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, DINHEIRO, "
                       "TROCO, FK_USUARIO, ID_CLIENTE, CPF_NOTA) values (%1, 1, 'A', 10, 0, 0, 10, %2, 0, 1, %3, '%4')")
            .arg(codigo)
            .arg(dinheiro, cliente, cpf));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, ACRESCIMO, "
                       "TOTAL, SITUACAO) values (%1, 1, 1, 2, 5, 10, 0, 0, 10, 'A')").arg(codigo));
    int n = 0;
    for (const auto& [letra, valor] : linhas) {
        const int forma = letra == "D" ? 1 : letra == "C" ? 2 : letra == "B" ? 3 : 4;
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, %2, %3, '%4', %5)")
                .arg(codigo * 10 + ++n)
                .arg(codigo)
                .arg(forma)
                .arg(letra, valor));
    }
}


// A setting of the simulated device's sat.ini in `pasta` (removed when empty).
inline void DefinirNoDispositivoSAT(const QString& pasta, const QString& chave, const QString& valor) {
    QSettings ini(QDir(pasta).filePath("sat.ini"), QSettings::IniFormat);
    if (valor.isEmpty()) ini.remove(chave);
    else ini.setValue(chave, valor);
}

// The text of a file the simulated device wrote in `pasta` (empty when none).
inline QString ArquivoDoDispositivoSAT(const QString& pasta, const QString& nome) {
    QFile f(QDir(pasta).filePath(nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// How many sales the simulated device in `pasta` has issued.
inline int VendasNoDispositivoSAT(const QString& pasta) {
    return ArquivoDoDispositivoSAT(pasta, "vendas.txt").split('\n', Qt::SkipEmptyParts).size();
}
