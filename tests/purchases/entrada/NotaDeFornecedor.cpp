#include "purchases/entrada/NotaDeFornecedor.h"

#include "purchases/entrada/ConferenciaXml.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/fiscal/CertificadosDeTeste.h"

#include <QDir>

void ConfiarNaAutoridadeDeTeste() {
    QDir().mkpath(ConfiguracaoNFe::PastaDeRaizes());
    CertificadosDeTeste::Gravar(ConfiguracaoNFe::PastaDeRaizes() + "/ac.pem", CertificadosDeTeste::CaPem());
}

void CompraDeTeste::SetUp() {
    TesteComDados::SetUp();
    ConfiarNaAutoridadeDeTeste();
    Relogio::Congelar(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA COMPRADORA', 3)"));
    Sql(QStringLiteral("update EMPRESA set CNPJ = '99.888.777/0001-61', UF = 'SP', CRT = 3, NT_COMPRA_IMP_CUSTO = 'N', LUCRO_PADRAO = 30, "
                       "CUSTEIO_BONIFICACAO = 'D' where CODIGO = 1"));
    Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 5, 'MERCEARIA', 'S') matching (EMPRESA, CODIGO)"));
    Sql(QStringLiteral("update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)"));
}

void CompraDeTeste::Produto(int codigo, const QString& descricao, const QString& barra, const char* venda, const char* margem) {
    Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, CODBARRA, PR_VENDA, MARGEM, QTD_ATUAL, UNIDADE) "
                       "values (%1, 1, '%2', 5, '2026-01-01', '%3', %4, %5, 0, 'UN')")
            .arg(codigo)
            .arg(descricao, barra, QLatin1String(venda), QLatin1String(margem)));
}

void CompraDeTeste::Importar(const QByteArray& xml) {
    TRegrasDaLeitura regras = ConferenciaXml::RegrasDaEmpresa(*dados);
    ConferenciaXml::Importar(*dados, LeitorNFeCompra::Ler(xml, regras));
}

int CompraDeTeste::Linha(int n) {
    return Valor(QStringLiteral("select CODIGO from XML_DETAIL where FK_XML_MASTER = 1 order by CODIGO rows %1 to %1").arg(n + 1)).toInt();
}

QString CompraDeTeste::Col(const QString& tabela, const QString& coluna, const QString& onde) {
    return Texto(QStringLiteral("select %1 from %2 where %3").arg(coluna, tabela, onde));
}
