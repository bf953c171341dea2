#pragma once
// The shop of the NFC-e tests of the sale closing and of the NFC-e panel: the
// company, its parameters, the till and a product, this computer's fiscal
// component pointed at the simulated authority, and a cash sale.
#include "checkout/EmissaoNFCeVenda.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"

#include <functional>

// The shop of these tests: the company, its parameters, the till and a product.
inline void SemearLoja(const std::function<void(const QString&)>& Sql) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, UF, "
        "ID_UF, CEP, FONE, CRT, EXIBE_ESTOQUE_FISCAL) values (1, 'LOJA DE TESTE LTDA', 'LOJA TESTE', '11.222.333/0001-81', "
        "'110.042.490.114', 'RUA DAS FLORES', '100', 'CENTRO', '3550308', 'SAO PAULO', 'SP', '35', '01001000', "
        "'(11) 3333-4444', 3, 'S') matching (CODIGO)");
    Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, VERSAODF) values (1, 1, 4) matching (EMPRESA)");
    Sql("insert into VENDAS_TERMINAIS (NOME, SERIE, EH_CAIXA) values ('CAIXA-01', '1', 'S')");
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, QTD_FISCAL, PR_VENDA, NCM, CFOP, "
        "UNIDADE, CSTICMS, CSTS, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, CODBARRA) values (1, 1, 'REFRIGERANTE LATA', 1, '2020-01-01', "
        "100, 10, 4.25, '22030000', '5102', 'UN', '000', '01', 18, 1.65, 7.6, '')");
    Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)");
}

// This computer's fiscal component, pointed at the simulated authority.
inline QByteArray PfxDaLoja() { return CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"); }

inline TAmbienteNFCe AmbienteDeTeste(const QString& arquivoCA, const QByteArray& pfx = PfxDaLoja(), int limiteSegundos = 2) {
    TAmbienteNFCe amb;
    amb.certificado = TCertificadoA1::DeBytes(pfx, "pfx");
    TConfigClienteSefaz cc;
    cc.uf = "SP";
    cc.modelo = "65";
    cc.arquivoCAs = arquivoCA;
    cc.limiteSegundos = limiteSegundos;
    amb.cliente = std::make_shared<TClienteSefaz>(cc, amb.certificado);
    amb.config.UF = "SP";
    amb.config.tpAmb = 2;
    amb.config.IdCSC = "000001";
    amb.config.CSC = "0123456789ABCDEF0123456789ABCDEF0123";
    amb.computador = "CAIXA-01";
    amb.pastaEsquemas = NotasDeTeste::PastaEsquemas();
    return amb;
}

// Sale `codigo`: two cans (8,50) paid with 10,00 in cash.
inline void VendaDeTeste(const std::function<void(const QString&)>& Sql, int codigo) {
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, "
                       "DINHEIRO, TROCO, FK_USUARIO) values (%1, 1, 'A', 8.50, 0, 0, 8.50, 10, 1.50, 1)").arg(codigo));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, ACRESCIMO, "
                       "TOTAL, SITUACAO) values (%1, 1, 1, 2, 4.25, 8.50, 0, 0, 8.50, 'A')").arg(codigo));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, %1, 1, 'D', 8.50)")
            .arg(codigo));
}

