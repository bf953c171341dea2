#include "fiscal/files/sintegra/FonteSintegraBanco.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

namespace {
// Purchases (model 55, finished) and own NF-e (authorised), by document, CFOP
// and rate, outside the series 920 of consumer notes; with :ST 1 only the
// rows with substitution (register 53).
const char* const kDocumentos =
    "SELECT 'T' EMITENTE, P.CNPJ, P.IE, P.UF, C.DTENTRADA DATA, C.MODELO, C.SERIE, C.NR_NOTA NUMERO, I.CFOP, "
    "COALESCE(I.ALIQ_ICMS, 0) ALIQ, SUM(COALESCE(I.VL_ITEM, 0) + COALESCE(I.VL_ST, 0) + COALESCE(I.VL_IPI, 0) + "
    "COALESCE(I.FRETE1, 0) + COALESCE(I.SEGURO, 0) + COALESCE(I.DESPESA, 0) - COALESCE(I.DESCONTO, 0)) TOTAL, "
    "SUM(COALESCE(I.BASE_ICMS, 0)) BASE, SUM(COALESCE(I.VL_ICMS, 0)) ICMS, SUM(COALESCE(I.BASE_ST, 0)) BASE_ST, "
    "SUM(COALESCE(I.VL_ST, 0)) VALOR_ST, '2' SITUACAO, 0 ORDEM "
    "FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID JOIN PESSOA P ON P.CODIGO = C.FORNECEDOR "
    "WHERE C.EMPRESA = :E AND C.DTENTRADA BETWEEN :I AND :F AND C.STATUS = 'F' AND C.MODELO = '55' "
    "AND COALESCE(C.SERIE, '') <> '920' AND (:ST = 0 OR (C.TOTAL_ST > 0 AND COALESCE(I.BASE_ST, 0) > 0)) "
    "GROUP BY P.CNPJ, P.IE, P.UF, C.DTENTRADA, C.MODELO, C.SERIE, C.NR_NOTA, I.CFOP, COALESCE(I.ALIQ_ICMS, 0) "
    "UNION ALL "
    "SELECT 'P', P.CNPJ, P.IE, P.UF, N.DATA_EMISSAO, N.MODELO, N.SERIE, CAST(N.NUMERO AS VARCHAR(15)), D.CFOP, "
    "COALESCE(D.ALIQ_ICMS, 0), SUM(COALESCE(D.VL_OPERACAO, 0)), SUM(COALESCE(D.BASE_ICMS, 0)), SUM(COALESCE(D.VALOR_ICMS, 0)), "
    "SUM(COALESCE(D.BASE_ICMS_ST, 0)), SUM(COALESCE(D.VALOR_ICMS_ST, 0)), N.SITUACAO, CASE F.TIPO WHEN 'E' THEN 1 ELSE 2 END "
    "FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO JOIN CFOP F ON F.CODIGO = N.CFOP "
    "LEFT JOIN PESSOA P ON P.CODIGO = N.ID_CLIENTE "
    "WHERE N.FKEMPRESA = :E AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = '2' AND F.TIPO IN ('E', 'S') "
    "AND COALESCE(N.SERIE, '') <> '920' AND (:ST = 0 OR COALESCE(D.VALOR_ICMS_ST, 0) > 0) "
    "GROUP BY P.CNPJ, P.IE, P.UF, N.DATA_EMISSAO, N.MODELO, N.SERIE, N.NUMERO, D.CFOP, COALESCE(D.ALIQ_ICMS, 0), N.SITUACAO, F.TIPO "
    "ORDER BY 17, 5, 8";

qint64 Numero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

int Modelo(const QString& texto)
{
    return texto.trimmed().toInt();
}

QString SituacaoNFe(const QString& s)
{
    if (s == QLatin1String("3")) return QStringLiteral("S");
    if (s == QLatin1String("5")) return QStringLiteral("4");
    if (s == QLatin1String("6")) return QStringLiteral("2");
    return QStringLiteral("N");
}
}

TFonteSintegraBanco::TFonteSintegraBanco(TDados& dados, int empresa, const QDate& inicio, const QDate& fim,
                                         const QDate& inventario)
    : dados_(dados), empresa_(empresa), inicio_(inicio), fim_(fim), inventario_(inventario)
{
}

void TFonteSintegraBanco::Inventario74(const Receber<TInventarioSintegra>& receber)
{
    if (!inventario_.isValid())
        return;
    TConsulta uf(dados_.Conexao, QStringLiteral("SELECT UF FROM EMPRESA WHERE CODIGO = :E"));
    uf.Param(QStringLiteral("E")) = empresa_;
    uf.Abrir();
    const QString estado = uf.Vazia() ? QString() : uf.Campo(0).ComoTexto().trimmed();
    // The stock movements of the company up to the inventory date, one row
    // per item with its signed quantity (the same as register 75 reads).
    // Only authorised NF-e move the stock.
    TConsulta q(dados_.Conexao, QStringLiteral(
        "SELECT P.CODIGO, X.SALDO, COALESCE(P.PR_CUSTO, 0) FROM (SELECT M.PRODUTO, SUM(M.QTD) SALDO FROM ("
        "SELECT I.FK_PRODUTO PRODUTO, COALESCE(I.E_MEDIO, 0) QTD FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID "
        "WHERE C.EMPRESA = :E AND C.EHFISCAL = 'S' AND C.STATUS = 'F' AND C.DTENTRADA <= :D "
        "UNION ALL SELECT D.ID_PRODUTO, COALESCE(D.QTD, 0) FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO "
        "JOIN CFOP F ON F.CODIGO = N.CFOP WHERE N.FKEMPRESA = :E AND N.MOVIMENTO = 'E' AND F.MOV_ES = 'S' "
        "AND N.SITUACAO = '2' AND N.DATA_EMISSAO < :D "
        "UNION ALL SELECT D.ID_PRODUTO, -COALESCE(D.QTD, 0) FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO "
        "WHERE N.FKEMPRESA = :E AND N.SITUACAO = 'T' AND N.DATA_EMISSAO <= :D "
        "UNION ALL SELECT D.ID_PRODUTO, -COALESCE(D.QTD, 0) FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO "
        "JOIN CFOP F ON F.CODIGO = N.CFOP WHERE N.FKEMPRESA = :E AND N.MOVIMENTO = 'S' AND F.MOV_ES = 'S' "
        "AND N.SITUACAO = '2' AND N.DATA_EMISSAO <= :D) M "
        "GROUP BY M.PRODUTO) X JOIN PRODUTO P ON P.CODIGO = X.PRODUTO WHERE X.SALDO > 0 ORDER BY P.DESCRICAO, P.CODIGO"));
    q.Param(QStringLiteral("E")) = empresa_;
    q.Param(QStringLiteral("D")).ComoData(inventario_);
    q.SobDemanda = true;
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const Decimal saldo = q.Campo(1).ComoDecimal();
        // The register holds the product's total: the balance at its cost.
        receber(TInventarioSintegra{inventario_, q.Campo(0).ComoTexto(), estado, saldo,
                                    (saldo * q.Campo(2).ComoDecimal()).Arredondado(2)});
    }
}

TEmpresaSintegra TFonteSintegraBanco::Empresa(TDados& dados, int empresa)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = empresa;
    q.Abrir();
    TEmpresaSintegra e;
    if (q.Vazia())
        return e;
    auto t = [&](const char* c) {
        const int i = q.IndiceDoCampo(QString::fromLatin1(c));
        return i < 0 ? QString() : TCampo::ComoTexto(q.Valor(i)).trimmed();
    };
    e.Cnpj = t("CNPJ");
    e.Ie = t("IE").isEmpty() ? QStringLiteral("ISENTO") : t("IE");
    e.Razao = t("RAZAO");
    e.Cidade = t("CIDADE");
    e.Uf = t("UF");
    e.Fone = t("FONE");
    e.Endereco = t("ENDERECO");
    e.Numero = t("NUMERO");
    e.Complemento = t("COMPLEMENTO");
    e.Bairro = t("BAIRRO");
    e.Cep = t("CEP");
    e.Responsavel = t("RESPONSAVEL_EMPRESA");
    return e;
}

void TFonteSintegraBanco::Documentos(bool st, const Receber<TDocumentoSintegra>& receber)
{
    TConsulta q(dados_.Conexao, QString::fromLatin1(kDocumentos));
    q.Param(QStringLiteral("ST")) = st ? 1 : 0;
    q.Param(QStringLiteral("E")) = empresa_;
    q.Param(QStringLiteral("I")).ComoData(inicio_);
    q.Param(QStringLiteral("F")).ComoData(fim_);
    q.SobDemanda = true;
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        TDocumentoSintegra d;
        d.Emitente = q.Campo(0).ComoTexto();
        d.Cnpj = q.Campo(1).ComoTexto();
        d.Ie = q.Campo(2).ComoTexto();
        d.Uf = q.Campo(3).ComoTexto();
        d.Data = q.Campo(4).ComoData();
        d.Modelo = Modelo(q.Campo(5).ComoTexto());
        d.Serie = q.Campo(6).ComoTexto().trimmed();
        d.Numero = Numero(q.Campo(7).ComoTexto());
        d.Cfop = q.Campo(8).ComoTexto().trimmed();
        d.Aliquota = q.Campo(9).ComoDecimal();
        d.Total = q.Campo(10).ComoDecimal();
        d.Situacao = d.Emitente == QLatin1String("T") ? QStringLiteral("N") : SituacaoNFe(q.Campo(15).ComoTexto());
        if (st) {
            // Register 53 takes the ST base and value.
            d.Total = q.Campo(13).ComoDecimal();
            d.Icms = q.Campo(14).ComoDecimal();
        } else {
            d.BaseIcms = q.Campo(11).ComoDecimal();
            d.Icms = q.Campo(12).ComoDecimal();
            RegistrosSintegra::AplicarRegraDoRegistro50(d, q.Campo(14).ComoDecimal());
        }
        receber(d);
    }
}

void TFonteSintegraBanco::Documentos50(const Receber<TDocumentoSintegra>& receber)
{
    Documentos(false, receber);
}

void TFonteSintegraBanco::Documentos53(const Receber<TDocumentoSintegra>& receber)
{
    Documentos(true, receber);
}

void TFonteSintegraBanco::Itens54(const Receber<TItemSintegra>& receber)
{
    TConsulta q(dados_.Conexao, QStringLiteral(
        "SELECT P.CNPJ, C.MODELO, C.SERIE, C.NR_NOTA, I.CFOP, CASE WHEN CHAR_LENGTH(TRIM(COALESCE(I.CSOSN, ''))) = 3 "
        "THEN I.CSOSN ELSE I.CST_ICM END, I.ITEM, I.FK_PRODUTO, I.QTD, I.VL_ITEM, I.DESCONTO, I.BASE_ICMS, I.BASE_ST, "
        "I.VL_ST, I.VL_IPI, I.ALIQ_ICMS, C.DTENTRADA FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID "
        "JOIN PESSOA P ON P.CODIGO = C.FORNECEDOR WHERE C.EMPRESA = :E AND C.DTENTRADA BETWEEN :I AND :F AND C.STATUS = 'F' "
        "AND C.MODELO = '55' AND COALESCE(C.SERIE, '') <> '920' "
        "UNION ALL SELECT P.CNPJ, N.MODELO, N.SERIE, CAST(N.NUMERO AS VARCHAR(15)), D.CFOP, CASE WHEN "
        "CHAR_LENGTH(TRIM(COALESCE(D.CSOSN, ''))) = 3 THEN D.CSOSN ELSE D.CST END, D.ITEM, D.ID_PRODUTO, D.QTD, "
        "D.VL_OPERACAO, D.DESCONTO, D.BASE_ICMS, D.BASE_ICMS_ST, 0, D.VALOR_IPI, D.ALIQ_ICMS, N.DATA_EMISSAO "
        "FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO JOIN CFOP F ON F.CODIGO = N.CFOP "
        "LEFT JOIN PESSOA P ON P.CODIGO = N.ID_CLIENTE WHERE N.FKEMPRESA = :E AND N.DATA_EMISSAO BETWEEN :I AND :F "
        "AND N.SITUACAO = '2' AND F.TIPO IN ('E', 'S') AND COALESCE(N.SERIE, '') <> '920' ORDER BY 17, 4, 7"));
    q.Param(QStringLiteral("E")) = empresa_;
    q.Param(QStringLiteral("I")).ComoData(inicio_);
    q.Param(QStringLiteral("F")).ComoData(fim_);
    q.SobDemanda = true;
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        TItemSintegra i;
        i.Cnpj = q.Campo(0).ComoTexto();
        i.Modelo = Modelo(q.Campo(1).ComoTexto());
        i.Serie = q.Campo(2).ComoTexto().trimmed();
        i.Numero = Numero(q.Campo(3).ComoTexto());
        i.Cfop = q.Campo(4).ComoTexto().trimmed();
        i.Cst = q.Campo(5).ComoTexto().trimmed();
        i.Item = q.Campo(6).ComoInteiro();
        i.Produto = q.Campo(7).ComoTexto();
        i.Quantidade = q.Campo(8).ComoDecimal();
        const Decimal valor = q.Campo(9).ComoDecimal();
        i.Desconto = q.Campo(10).ComoDecimal();
        i.BaseSt = q.Campo(12).ComoDecimal();
        i.Ipi = q.Campo(14).ComoDecimal();
        if (i.Cfop.mid(1, 3) == QLatin1String("102")) {
            i.Valor = valor;
            i.BaseIcms = q.Campo(11).ComoDecimal();
            i.Aliquota = q.Campo(15).ComoDecimal();
        } else {
            i.Valor = i.Cfop.startsWith(QLatin1Char('2')) ? valor : valor + q.Campo(13).ComoDecimal();
        }
        receber(i);
    }
}

void TFonteSintegraBanco::Resumos61(const Receber<TResumoDiarioSintegra>& receber)
{
    TConsulta q(dados_.Conexao, QStringLiteral(
        "SELECT N.DATA_EMISSAO, 65, N.SERIE, COALESCE(D.ALIQ_ICMS, 0), MIN(N.NUMERO), MAX(N.NUMERO), SUM(COALESCE(D.TOTAL, 0)), "
        "SUM(COALESCE(D.BASE_ICMS, 0)), SUM(COALESCE(D.VALOR_ICMS, 0)) FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO "
        "WHERE N.FKEMPRESA = :E AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = 'T' "
        "GROUP BY N.DATA_EMISSAO, N.SERIE, COALESCE(D.ALIQ_ICMS, 0) ORDER BY 1, 3, 4"));
    q.Param(QStringLiteral("E")) = empresa_;
    q.Param(QStringLiteral("I")).ComoData(inicio_);
    q.Param(QStringLiteral("F")).ComoData(fim_);
    q.SobDemanda = true;
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        receber(TResumoDiarioSintegra{q.Campo(0).ComoData(), 65, q.Campo(2).ComoTexto().trimmed(), q.Campo(4).ComoInt64(),
                                      q.Campo(5).ComoInt64(), q.Campo(6).ComoDecimal(), q.Campo(7).ComoDecimal(),
                                      q.Campo(8).ComoDecimal(), q.Campo(3).ComoDecimal()});
}

void TFonteSintegraBanco::Resumos61R(const Receber<TResumoProdutoSintegra>& receber)
{
    TConsulta q(dados_.Conexao, QStringLiteral(
        "SELECT D.ID_PRODUTO, COALESCE(D.ALIQ_ICMS, 0), SUM(COALESCE(D.QTD, 0)), SUM(COALESCE(D.VALOR_ITEM, 0)), "
        "SUM(COALESCE(D.BASE_ICMS, 0)) FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO "
        "WHERE N.FKEMPRESA = :E AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = 'T' "
        "GROUP BY D.ID_PRODUTO, COALESCE(D.ALIQ_ICMS, 0) ORDER BY 1, 2"));
    q.Param(QStringLiteral("E")) = empresa_;
    q.Param(QStringLiteral("I")).ComoData(inicio_);
    q.Param(QStringLiteral("F")).ComoData(fim_);
    q.SobDemanda = true;
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        receber(TResumoProdutoSintegra{inicio_, q.Campo(0).ComoTexto(), q.Campo(2).ComoDecimal(), q.Campo(3).ComoDecimal(),
                                       q.Campo(4).ComoDecimal(), q.Campo(1).ComoDecimal()});
}

void TFonteSintegraBanco::Produtos75(const Receber<TProdutoSintegra>& receber)
{
    // The products of the period's documents and, with the inventory, of the
    // stock's movements register 74 reads.
    TConsulta q(dados_.Conexao, QStringLiteral(
        "SELECT P.CODIGO, P.NCM, P.DESCRICAO, P.UNIDADE FROM PRODUTO P WHERE P.CODIGO IN ("
        "SELECT I.FK_PRODUTO FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID WHERE C.EMPRESA = :E "
        "AND C.DTENTRADA BETWEEN :I AND :F AND C.STATUS = 'F' AND C.MODELO = '55' "
        "UNION SELECT D.ID_PRODUTO FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO WHERE N.FKEMPRESA = :E "
        "AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = '2' "
        "UNION SELECT D.ID_PRODUTO FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO WHERE N.FKEMPRESA = :E "
        "AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = 'T' "
        "UNION SELECT M.PRODUTO FROM ("
        "SELECT I.FK_PRODUTO PRODUTO, COALESCE(I.E_MEDIO, 0) QTD FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID "
        "WHERE C.EMPRESA = :E AND C.EHFISCAL = 'S' AND C.STATUS = 'F' AND C.DTENTRADA <= :D "
        "UNION ALL SELECT D.ID_PRODUTO, COALESCE(D.QTD, 0) FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO "
        "JOIN CFOP F ON F.CODIGO = N.CFOP WHERE N.FKEMPRESA = :E AND N.MOVIMENTO = 'E' AND F.MOV_ES = 'S' "
        "AND N.SITUACAO = '2' AND N.DATA_EMISSAO < :D "
        "UNION ALL SELECT D.ID_PRODUTO, -COALESCE(D.QTD, 0) FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO "
        "WHERE N.FKEMPRESA = :E AND N.SITUACAO = 'T' AND N.DATA_EMISSAO <= :D "
        "UNION ALL SELECT D.ID_PRODUTO, -COALESCE(D.QTD, 0) FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO "
        "JOIN CFOP F ON F.CODIGO = N.CFOP WHERE N.FKEMPRESA = :E AND N.MOVIMENTO = 'S' AND F.MOV_ES = 'S' "
        "AND N.SITUACAO = '2' AND N.DATA_EMISSAO <= :D) M) ORDER BY P.CODIGO"));
    q.Param(QStringLiteral("E")) = empresa_;
    q.Param(QStringLiteral("I")).ComoData(inicio_);
    q.Param(QStringLiteral("F")).ComoData(fim_);
    // Without an inventory the date is null and the movements give nothing.
    if (inventario_.isValid())
        q.Param(QStringLiteral("D")).ComoData(inventario_);
    else
        q.Param(QStringLiteral("D")).Nulo();
    q.SobDemanda = true;
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        receber(TProdutoSintegra{inicio_, fim_, q.Campo(0).ComoTexto(), q.Campo(1).ComoTexto(), q.Campo(2).ComoTexto(),
                                 q.Campo(3).ComoTexto()});
}
