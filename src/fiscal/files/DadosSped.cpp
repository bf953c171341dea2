#include "fiscal/files/DadosSped.h"

#include "core/data/Dados.h"
#include "fiscal/files/RegrasSped.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QDir>
#include <QFile>

namespace {
// A document reduced to its digits as the stagers strip it.
QString SemPontuacao(const QString& coluna)
{
    QString e = coluna;
    for (const char* c : {" ", "(", ")", ",", "-", ".", "/"})
        e = QStringLiteral("REPLACE(%1, '%2', '')").arg(e, QString::fromLatin1(c));
    return QStringLiteral("COALESCE(%1, '')").arg(e);
}

// A text note number as the integer the work table holds (0 when it has letters).
QString NumeroDaNota(const QString& coluna)
{
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]{1,9}' THEN CAST(TRIM(%1) AS INTEGER) ELSE 0 END").arg(coluna);
}

// The unit lookup: the header's unit of that code, else its first unit.
QString Unidade(const QString& coluna)
{
    return QStringLiteral("COALESCE((SELECT MIN(U.CODIGO) FROM SPED_UNIDADE U WHERE U.FK_SPED = :S AND U.UNIDADE = %1), "
                          "(SELECT MIN(U.CODIGO) FROM SPED_UNIDADE U WHERE U.FK_SPED = :S))").arg(coluna);
}

// The PIS code of an entry as a credit code; COFINS takes the same.
QString CstDeEntrada(const QString& coluna)
{
    return QStringLiteral("CASE WHEN TRIM(%1) IN ('01','02','03','04','05','06') THEN '50' WHEN TRIM(%1) = '07' THEN '71' "
                          "WHEN TRIM(%1) = '08' THEN '74' WHEN TRIM(%1) = '09' THEN '72' WHEN TRIM(%1) = '49' THEN '99' "
                          "ELSE TRIM(%1) END").arg(coluna);
}

QString Z(const QString& coluna)
{
    return QStringLiteral("COALESCE(%1, 0)").arg(coluna);
}
}

TDadosSped::TDadosSped(TDados& dados, int codSped, int empresa, const QDate& inicio, const QDate& fim, bool simples,
                       QString pastaDoPrograma)
    : dados_(dados), codSped_(codSped), empresa_(empresa), inicio_(inicio), fim_(fim), simples_(simples),
      pasta_(std::move(pastaDoPrograma))
{
}

void TDadosSped::Executar(const QString& assunto, const QString& sql)
{
    dados_.GravarAtomico(assunto, [&] {
        QStringList nomes;
        TConsulta::TrocarParametros(sql, nomes);
        TConsulta q(dados_.Conexao, sql, &dados_.Transacao);
        for (const QString& n : nomes) {
            if (n == QLatin1String("S")) q.Param(n).ComoInteiro(codSped_);
            else if (n == QLatin1String("E")) q.Param(n).ComoInteiro(empresa_);
            else if (n == QLatin1String("I")) q.Param(n).ComoData(inicio_);
            else if (n == QLatin1String("F")) q.Param(n).ComoData(fim_);
            else if (n == QLatin1String("U")) q.Param(n).ComoInteiro(dados_.idUsuario);
        }
        q.Executar();
    });
}

void TDadosSped::ImportaParticipante()
{
    // The person's fields every one of the four sets reads.
    const QString pessoa = QStringLiteral(" AS INTEGER) COD_PART, %1 DOC, %2 IE, P.RAZAO, P.ENDERECO, P.NUMERO, P.BAIRRO, "
                                          "P.CODMUN FROM PESSOA P")
                               .arg(SemPontuacao(QStringLiteral("P.CNPJ")), SemPontuacao(QStringLiteral("P.IE")));
    const QString sql = QStringLiteral(
        "INSERT INTO SPED_PARTICIPANTES (CODIGO, COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE, COD_MUN, ENDERECO, NUMERO, "
        "COMPLEMENTO, BAIRRO, FK_SPED, FK_EMPRESA, FK_USUARIO) "
        "SELECT GEN_ID(GEN_SPED_PARTICIPANTES_ID, 1), X.COD_PART, SUBSTRING(X.RAZAO FROM 1 FOR 50), '1058', "
        "CASE WHEN CHAR_LENGTH(X.DOC) = 14 THEN X.DOC END, CASE WHEN CHAR_LENGTH(X.DOC) <> 14 THEN SUBSTRING(X.DOC FROM 1 FOR 11) END, "
        "CASE WHEN CHAR_LENGTH(X.DOC) = 14 THEN SUBSTRING(X.IE FROM 1 FOR 20) END, "
        "CASE WHEN COALESCE(X.CODMUN, 0) > 0 THEN X.CODMUN ELSE (SELECT ID_CIDADE FROM EMPRESA WHERE CODIGO = :E) END, "
        "CASE WHEN TRIM(COALESCE(X.ENDERECO, '')) = '' THEN 'SEM ENDERE?O' ELSE SUBSTRING(X.ENDERECO FROM 1 FOR 50) END, "
        "SUBSTRING(X.NUMERO FROM 1 FOR 10), '', SUBSTRING(X.BAIRRO FROM 1 FOR 40), :S, :E, :U FROM ("
        " SELECT CAST('1' || P.CODIGO%1 JOIN COMPRA C ON C.FORNECEDOR = P.CODIGO WHERE C.EMPRESA = :E "
        "   AND C.DTENTRADA BETWEEN :I AND :F AND C.STATUS = 'F' AND C.MODELO IN ('01','1B','04','55','65')"
        " UNION SELECT CAST('2' || P.CODIGO%1 JOIN NFE_MASTER N ON N.ID_CLIENTE = P.CODIGO WHERE N.FKEMPRESA = :E "
        "   AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = '2'"
        " UNION SELECT CAST('3' || P.CODIGO%1 WHERE P.ADM = 'S'"
        " UNION SELECT CAST('1' || P.CODIGO%1 JOIN NFE_MASTER N ON N.ID_CLIENTE = P.CODIGO JOIN CFOP F ON F.CODIGO = N.CFOP "
        "   WHERE N.ID_EMITENTE = :E AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = '2' AND F.TIPO = 'E'"
        ") X").arg(pessoa);
    Executar(QStringLiteral("participantes do SPED"), sql);
}

// The units of every product the run stages, sales included: a product's
// 0200 needs its inventory unit among the file's 0190 units.
void TDadosSped::ImportaUNidade(const QString& tela)
{
    Executar(QStringLiteral("unidades do SPED"), QStringLiteral(
        "INSERT INTO SPED_UNIDADE (CODIGO, UNIDADE, DESCRICAO, FK_SPED, FK_EMPRESA, FK_USUARIO) "
        "SELECT GEN_ID(GEN_SPED_UNIDADE_ID, 1), X.CODIGO, SUBSTRING(X.CODIGO || '-' || COALESCE(X.DESCRICAO, '') FROM 1 FOR 20), "
        ":S, :E, :U FROM (SELECT DISTINCT SUBSTRING(U.CODIGO FROM 1 FOR 3) CODIGO, U.DESCRICAO FROM PRODUTO P "
        "JOIN UNIDADE U ON U.CODIGO = P.UNIDADE WHERE P.CODIGO IN (%1) AND TRIM(COALESCE(U.CODIGO, '')) <> '') X")
        .arg(FontesDeProdutos(tela)));
}

QString TDadosSped::FontesDeProdutos(const QString& tela)
{
    QString fontes = QStringLiteral(
        "SELECT I.FK_PRODUTO PRODUTO FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID WHERE C.EMPRESA = :E "
        "AND C.DTENTRADA BETWEEN :I AND :F AND C.STATUS = 'F'");
    if (tela.trimmed().toUpper() != QLatin1String("P"))
        fontes += QStringLiteral(
            " UNION SELECT D.ID_PRODUTO FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO WHERE N.ID_EMITENTE = :E "
            "AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = '2'"
            " UNION SELECT D.ID_PRODUTO FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO WHERE N.ID_EMITENTE = :E "
            "AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO = 'T'");
    return fontes;
}

void TDadosSped::ImportaProduto(const QString& tela)
{
    const QString fontes = FontesDeProdutos(tela);
    // A product is staged once per header (several establishments stage in turn).
    Executar(QStringLiteral("produtos do SPED"), QStringLiteral(
        "INSERT INTO SPED_PRODUTOS (CODIGO, FK_PRODUTO, DESCRICAO, COD_BARRA, TIPO_ITEM, COD_NCM, ALIQ_ICMS, FK_UNIDADE, "
        "FK_SPED, FK_EMPRESA, FK_USUARIO) "
        "SELECT GEN_ID(GEN_SPED_PRODUTOS_ID, 1), P.CODIGO, SUBSTRING(P.DESCRICAO FROM 1 FOR 120), SUBSTRING(P.CODBARRA FROM 1 FOR 20), "
        "SUBSTRING(P.TIPO FROM 1 FOR 2), SUBSTRING(P.NCM FROM 1 FOR 10), 0, %1, :S, :E, :U "
        "FROM PRODUTO P WHERE P.CODIGO IN (%2) "
        "AND NOT EXISTS (SELECT 1 FROM SPED_PRODUTOS J WHERE J.FK_SPED = :S AND J.FK_PRODUTO = P.CODIGO)")
        .arg(Unidade(QStringLiteral("P.UNIDADE")), fontes));
}

void TDadosSped::ImportaEntradaCompra()
{
    const QString soma = QStringLiteral("(%1 + %2 + %3 + %4 - %5 + %6 + %7)")
                             .arg(Z("C.SUBTOTAL"), Z("C.FRETE"), Z("C.SEGURO"), Z("C.DESPESAS"), Z("C.DESCONTO"),
                                  Z("C.TOTAL_IPI"), Z("C.TOTAL_ST"));
    const QString resto = QStringLiteral("(CASE WHEN %1 >= %2 THEN %1 - %2 ELSE 0 END)").arg(Z("C.TOTAL"), soma);
    Executar(QStringLiteral("compras do SPED"), QStringLiteral(
        "INSERT INTO SPED_C100 (CODIGO, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, DT_DOC, DT_E_S, VL_DOC, "
        "IND_PGTO, VL_DESC, VL_MERC, IND_FRT, VL_SEGURO, VL_OUT_DA, VL_FRETE, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, "
        "VL_IPI, VL_PIS, VL_COFINS, FK_PARTICIPANTES, FK_SPED, FK_EMPRESA, TABELA, TABELA_CODIGO) "
        "SELECT GEN_ID(GEN_SPED_C100_ID, 1), '0', '1', C.MODELO, CASE WHEN C.STATUS = 'C' THEN '02' ELSE '00' END, "
        "SUBSTRING(C.SERIE FROM 1 FOR 3), %1, SUBSTRING(C.CHAVE FROM 1 FOR 50), C.DTEMISSAO, C.DTENTRADA, %2, '9', %3, %4, 2, %5, "
        "%6 + %7, %8, %9, %10, %11, %12, %13, %14, %15, CAST('1' || C.FORNECEDOR AS INTEGER), :S, :E, 'COMPRA', C.ID "
        "FROM COMPRA C WHERE C.EMPRESA = :E AND C.DTENTRADA BETWEEN :I AND :F AND C.STATUS IN ('F', 'C') "
        "AND C.MODELO IN ('01','1B','04','55','65') ORDER BY C.NR_NOTA")
        .arg(NumeroDaNota("C.NR_NOTA"), Z("C.TOTAL"), Z("C.DESCONTO"), Z("C.SUBTOTAL"), Z("C.SEGURO"), Z("C.DESPESAS"), resto,
             Z("C.FRETE"), Z("C.BASE_ICM"))
        .arg(Z("C.TOTAL_ICM"), Z("C.BASE_ST"), Z("C.TOTAL_ST"), Z("C.TOTAL_IPI"), Z("C.TOTAL_PIS"), Z("C.TOTAL_COF")));
    // Items of finished purchases only, of this company's documents (the
    // establishments of one CNPJ root stage in turn under one header). The ST value missing on an item is its
    // share of the note's ST; the note's unexplained remainder is spread over
    // the items that carry an ST base.
    const QString cst = CstDeEntrada(QStringLiteral("I.CST_PIS"));
    Executar(QStringLiteral("itens das compras do SPED"), QStringLiteral(
        "INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, DESCRICAO, QTD, VL_ITEM, VL_DESC, IND_MOV, CST_ICMS, CFOP, "
        "VL_BC_ICMS, ALIQ_ICM, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST, CST_IPI, VL_BC_IPI, ALIQ_IPI, VL_IPI, VL_BC_PIS, "
        "ALIQ_PIS_PERC, VL_PIS, VL_BC_COFINS, ALIQ_COFINS_PERC, VL_COFINS, CST_PIS, CST_COFINS, VL_OPR, FK_EMPRESA) "
        "SELECT GEN_ID(GEN_SPED_C170_ID, 1), D.CODIGO, I.FK_PRODUTO, %1, SUBSTRING(P.DESCRICAO FROM 1 FOR 120), %2, %3, %4, '0', "
        "SUBSTRING(TRIM(COALESCE(I.CST_ICM, '')) FROM 1 FOR 3), I.CFOP, %5, %6, %7, %8, %9, "
        "CASE WHEN %10 > 0 THEN %10 WHEN %11 > 0 THEN CAST(%8 * CAST(%12 AS DOUBLE PRECISION) / %11 AS NUMERIC(18, 2)) ELSE 0 END, "
        "I.CST_IPI, %13, %14, %15, %16, %17, %18, %19, %20, %21, %22, %22, "
        "%3 + %15 + %23 + %24 + %25 + %10 - %4 + CASE WHEN %8 > 0 AND %26 > 0 THEN CAST(%5 * CAST(%27 AS DOUBLE PRECISION) / %26 AS NUMERIC(18, 2)) ELSE 0 END, :E "
        "FROM COMPRA_ITENS I JOIN COMPRA C ON C.ID = I.FK_COMPRA "
        "JOIN SPED_C100 D ON D.FK_SPED = :S AND D.FK_EMPRESA = :E AND D.TABELA = 'COMPRA' AND D.TABELA_CODIGO = C.ID "
        "LEFT JOIN PRODUTO P ON P.CODIGO = I.FK_PRODUTO WHERE C.STATUS = 'F'")
        .arg(Unidade(QStringLiteral("P.UNIDADE")), Z("I.QTD"), Z("I.VL_ITEM"), Z("I.DESCONTO"), Z("I.BASE_ICMS"),
             Z("I.ALIQ_ICMS"), Z("I.VL_ICMS"), Z("I.BASE_ST"), Z("I.ALIQ_ST"))
        .arg(Z("I.VL_ST"), Z("C.BASE_ST"), Z("C.TOTAL_ST"), Z("I.BASE_IPI"), Z("I.ALIQ_IPI"), Z("I.VL_IPI"), Z("I.BASE_PIS"),
             Z("I.ALIQ_PIS"), Z("I.VL_PIS"))
        .arg(Z("I.BASE_COF"), Z("I.ALIQ_COF"), Z("I.VL_COF"), cst, Z("I.SEGURO"), Z("I.DESPESA"), Z("I.FRETE1"),
             Z("C.BASE_ICM"), resto));
    NormalizarCstDosItens();
}

void TDadosSped::ImportaEntradaNFe()
{
    NFe(true);
}

void TDadosSped::ImportaSaidaNFe()
{
    NFe(false);
}

void TDadosSped::NFe(bool entrada)
{
    // Own entry NF-e: issued by the company (ID_EMITENTE) with an entry CFOP;
    // exit NF-e: of the company (FKEMPRESA) with an exit CFOP. Situation 5
    // (voided numbers) is written as COD_SIT 05, identification only.
    const QString filtro = entrada
        ? QStringLiteral("N.ID_EMITENTE = :E AND F.TIPO = 'E' AND N.SITUACAO IN ('2', '3', '6')")
        : QStringLiteral("N.FKEMPRESA = :E AND F.TIPO = 'S' AND N.SITUACAO IN ('2', '3', '5', '6')");
    const QString tabela = entrada ? QStringLiteral("NFE_E") : QStringLiteral("NFE_S");
    Executar(QStringLiteral("notas fiscais do SPED"), QStringLiteral(
        "INSERT INTO SPED_C100 (CODIGO, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, DT_DOC, DT_E_S, VL_DOC, "
        "IND_PGTO, VL_DESC, VL_MERC, IND_FRT, VL_SEGURO, VL_OUT_DA, VL_FRETE, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, "
        "VL_IPI, VL_PIS, VL_COFINS, FK_PARTICIPANTES, FK_SPED, FK_EMPRESA, TABELA, TABELA_CODIGO) "
        "SELECT GEN_ID(GEN_SPED_C100_ID, 1), '%1', '0', '55', CASE N.SITUACAO WHEN '2' THEN '00' WHEN '3' THEN '02' "
        "WHEN '6' THEN '04' ELSE '05' END, SUBSTRING(N.SERIE FROM 1 FOR 3), N.NUMERO, SUBSTRING(N.CHAVE FROM 1 FOR 50), "
        "N.DATA_EMISSAO, N.DATA_EMISSAO, %2, '9', %3, %4, 9, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, "
        "CASE WHEN N.ID_CLIENTE IS NOT NULL THEN CAST('%15' || N.ID_CLIENTE AS INTEGER) END, :S, :E, '%16', N.CODIGO "
        "FROM NFE_MASTER N JOIN CFOP F ON F.CODIGO = N.CFOP WHERE N.DATA_EMISSAO BETWEEN :I AND :F AND %17 ORDER BY N.NUMERO")
        .arg(entrada ? "0" : "1", Z("N.TOTAL"), Z("N.DESCONTO"), Z("N.SUBTOTAL"), Z("N.SEGURO"), Z("N.DESPESAS"),
             Z("N.FRETE"), Z("N.BASEICMS"), Z("N.TOTALICMS"))
        .arg(Z("N.BASE_ST"), Z("N.TOTAL_ST"), Z("N.TOTAL_IPI"), Z("N.TOTALICMSPIS"), Z("N.TOTALICMSCOFINS"),
             entrada ? "1" : "2", tabela, filtro));
    // Items only of authorised notes: the authority rejects items of a
    // cancelled or denied note.
    const QString cst = entrada
        ? CstDeEntrada(QStringLiteral("D.CST_PIS"))
        : QStringLiteral("CASE WHEN TRIM(D.CST_PIS) IN ('01', '02') THEN '01' ELSE TRIM(D.CST_PIS) END");
    Executar(QStringLiteral("itens das notas fiscais do SPED"), QStringLiteral(
        "INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, DESCRICAO, QTD, VL_ITEM, VL_DESC, IND_MOV, CST_ICMS, CFOP, "
        "VL_BC_ICMS, ALIQ_ICM, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST, CST_IPI, VL_BC_IPI, ALIQ_IPI, VL_IPI, VL_BC_PIS, "
        "ALIQ_PIS_PERC, VL_PIS, VL_BC_COFINS, ALIQ_COFINS_PERC, VL_COFINS, CST_PIS, CST_COFINS, VL_OPR, FK_EMPRESA) "
        "SELECT GEN_ID(GEN_SPED_C170_ID, 1), C.CODIGO, D.ID_PRODUTO, %1, SUBSTRING(D.DESCRICAO FROM 1 FOR 120), %2, %3, %4, '0', "
        "SUBSTRING(TRIM(COALESCE(%18, '')) FROM 1 FOR 3), D.CFOP, %5, %6, %7, %8, %9, %10, D.CST_IPI, %11, %12, %13, %14, "
        "%15, %16, %17, %19, %20, %21, %21, %3 + %13 + %22 + %23 + %24 + %10 - %4, :E "
        "FROM NFE_DETALHE D JOIN NFE_MASTER N ON N.CODIGO = D.FKNFE "
        "JOIN SPED_C100 C ON C.FK_SPED = :S AND C.FK_EMPRESA = :E AND C.TABELA = '%25' AND C.TABELA_CODIGO = N.CODIGO WHERE N.SITUACAO = '2'")
        .arg(Unidade(QStringLiteral("D.UNIDADE")), Z("D.QTD"), Z("D.TOTAL"), Z("D.DESCONTO"), Z("D.BASE_ICMS"),
             Z("D.ALIQ_ICMS"), Z("D.VALOR_ICMS"), Z("D.BASE_ICMS_ST"), Z("D.ALIQ_ICMS_ST"))
        .arg(Z("D.VALOR_ICMS_ST"), Z("D.BASE_IPI"), Z("D.ALIQ_IPI"), Z("D.VALOR_IPI"), Z("D.BASE_PIS_ICMS"),
             Z("D.ALIQ_PIS_ICMS"), Z("D.VALOR_PIS_ICMS"), Z("D.BASE_COFINS_ICMS"),
             simples_ ? QStringLiteral("CASE WHEN CHAR_LENGTH(TRIM(COALESCE(D.CSOSN, ''))) = 3 THEN D.CSOSN ELSE D.CST END")
                      : QStringLiteral("D.CST"))
        .arg(Z("D.ALIQ_COFINS_ICMS"), Z("D.VALOR_COFINS_ICMS"), cst, Z("D.SEGURO"), Z("D.OUTROS"), Z("D.FRETE"), tabela));
    NormalizarCstDosItens();
}

void TDadosSped::ImportaSaidaNCFe()
{
    Executar(QStringLiteral("NFC-e do SPED"), QStringLiteral(
        "INSERT INTO SPED_C100 (CODIGO, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, DT_DOC, DT_E_S, VL_DOC, "
        "IND_PGTO, VL_DESC, VL_MERC, IND_FRT, VL_SEGURO, VL_OUT_DA, VL_FRETE, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, "
        "VL_IPI, VL_PIS, VL_COFINS, FK_PARTICIPANTES, FK_SPED, FK_EMPRESA, TABELA, TABELA_CODIGO) "
        "SELECT GEN_ID(GEN_SPED_C100_ID, 1), '1', '0', '65', CASE WHEN N.SITUACAO = 'C' THEN '02' ELSE '00' END, "
        "SUBSTRING(N.SERIE FROM 1 FOR 3), N.NUMERO, SUBSTRING(N.CHAVE FROM 1 FOR 50), N.DATA_EMISSAO, N.DATA_EMISSAO, %1, '9', "
        "%2, %3, 9, 0, 0, 0, %4, %5, 0, 0, 0, %6, %7, "
        "CASE WHEN N.ID_CLIENTE IS NOT NULL THEN CAST('2' || N.ID_CLIENTE AS INTEGER) END, :S, :E, 'NFCE', N.CODIGO "
        "FROM NFCE_MASTER N WHERE N.FKEMPRESA = :E AND N.DATA_EMISSAO BETWEEN :I AND :F AND N.SITUACAO IN ('T', 'C') "
        "ORDER BY N.NUMERO")
        .arg(Z("N.TOTAL"), Z("N.DESCONTO"), Z("N.SUBTOTAL"), Z("N.BASEICMS"), Z("N.TOTALICMS"), Z("N.TOTALICMSPIS"),
             Z("N.TOTALICMSCOFINS")));
    Executar(QStringLiteral("itens das NFC-e do SPED"), QStringLiteral(
        "INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, DESCRICAO, QTD, VL_ITEM, VL_DESC, IND_MOV, CST_ICMS, CFOP, "
        "VL_BC_ICMS, ALIQ_ICM, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST, CST_IPI, VL_BC_IPI, ALIQ_IPI, VL_IPI, VL_BC_PIS, "
        "ALIQ_PIS_PERC, VL_PIS, VL_BC_COFINS, ALIQ_COFINS_PERC, VL_COFINS, CST_PIS, CST_COFINS, VL_OPR, FK_EMPRESA) "
        "SELECT GEN_ID(GEN_SPED_C170_ID, 1), C.CODIGO, D.ID_PRODUTO, %1, SUBSTRING(D.DESCRICAO FROM 1 FOR 120), %2, %3, %4, '0', "
        "SUBSTRING(TRIM(COALESCE(%12, '')) FROM 1 FOR 3), D.CFOP, %5, %6, %7, 0, 0, 0, '99', 0, 0, 0, %8, %9, %10, %11, "
        "%13, %14, TRIM(D.CST_PIS), TRIM(D.CST_PIS), %15 - %4, :E "
        "FROM NFCE_DETALHE D JOIN NFCE_MASTER N ON N.CODIGO = D.FKVENDA "
        "JOIN SPED_C100 C ON C.FK_SPED = :S AND C.FK_EMPRESA = :E AND C.TABELA = 'NFCE' AND C.TABELA_CODIGO = N.CODIGO WHERE N.SITUACAO = 'T'")
        .arg(Unidade(QStringLiteral("D.UNIDADE")), Z("D.QTD"), Z("D.VALOR_ITEM"), Z("D.VDESCONTO"), Z("D.BASE_ICMS"),
             Z("D.ALIQ_ICMS"), Z("D.VALOR_ICMS"), Z("D.BASE_PIS_ICMS"), Z("D.ALIQ_PIS_ICMS"))
        .arg(Z("D.VALOR_PIS_ICMS"), Z("D.BASE_COFINS_ICMS"),
             simples_ ? QStringLiteral("CASE WHEN CHAR_LENGTH(TRIM(COALESCE(D.CSOSN, ''))) = 3 THEN D.CSOSN ELSE D.CST END")
                      : QStringLiteral("D.CST"),
             Z("D.ALIQ_COFINS_ICMS"), Z("D.VALOR_COFINS_ICMS"), Z("D.TOTAL")));
    NormalizarCstDosItens();
}

void TDadosSped::NormalizarCstDosItens()
{
    NormalizarCst(QStringLiteral("SELECT DISTINCT COALESCE(I.CST_ICMS, '') FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 "
                                 "WHERE C.FK_SPED = :S"),
                  QStringLiteral("UPDATE SPED_C170 SET CST_ICMS = :N WHERE COALESCE(CST_ICMS, '') = :B AND FK_C100 IN "
                                 "(SELECT CODIGO FROM SPED_C100 WHERE FK_SPED = :S)"));
}

void TDadosSped::NormalizarCst(const QString& distintos, const QString& trocar)
{
    // The layout's ICMS code: a handful of distinct raw codes per month, each
    // rewritten by one update in one transaction.
    TConsulta q(dados_.Conexao, distintos);
    q.Param(QStringLiteral("S")).ComoInteiro(codSped_);
    q.Abrir();
    QList<std::pair<QString, QString>> trocas;
    for (; !q.Eof(); q.Proximo()) {
        const QString bruto = q.Campo(0).ComoTexto();
        const QString normal = RegrasSped::NormalizarCstIcms(bruto, simples_);
        if (normal != bruto)
            trocas << std::pair{bruto, normal};
    }
    if (trocas.isEmpty())
        return;
    dados_.GravarAtomico(QStringLiteral("códigos de ICMS do SPED"), [&] {
        for (const auto& [bruto, normal] : trocas) {
            TConsulta u(dados_.Conexao, trocar, &dados_.Transacao);
            u.Param(QStringLiteral("N")).ComoTexto(normal);
            u.Param(QStringLiteral("B")).ComoTexto(bruto);
            u.Param(QStringLiteral("S")).ComoInteiro(codSped_);
            u.Executar();
        }
    });
}

void TDadosSped::REGC190()
{
    TConsulta neg(dados_.Conexao, QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT I.FK_C100) FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 "
        "WHERE C.FK_SPED = :S AND C.COD_MOD IN ('55', '65') AND C.COD_SIT NOT IN ('02', '03', '04', '05') AND I.VL_OPR < 0"));
    neg.Param(QStringLiteral("S")).ComoInteiro(codSped_);
    neg.Abrir();
    if (neg.Campo(0).ComoInt64() > 0)
        RegistrarDiagnostico(pasta_, QStringLiteral(
            "  [REGC190] AVISO: %1 itens com VL_OPR negativo em %2 notas. C190 zera estes valores no agregado para passar no PVA. "
            "Investigue notas via SQL: SELECT * FROM SPED_C170 WHERE FK_C100 IN (SELECT codigo FROM SPED_C100 WHERE fk_sped=%3) "
            "AND vl_opr < 0").arg(neg.Campo(0).ComoInt64()).arg(neg.Campo(1).ComoInt64()).arg(codSped_));
    auto positivo = [](const char* coluna) {
        return QStringLiteral("CASE WHEN SUM(COALESCE(I.%1, 0)) > 0 THEN SUM(COALESCE(I.%1, 0)) ELSE 0 END %1")
            .arg(QString::fromLatin1(coluna));
    };
    Executar(QStringLiteral("totais C190 do SPED"), QStringLiteral(
        "INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, "
        "VL_ICMS_ST, VL_IPI, FK_EMPRESA) SELECT GEN_ID(GEN_SPED_C190_ID, 1), X.* FROM ("
        "SELECT I.FK_C100, I.CST_ICMS, I.CFOP, COALESCE(I.ALIQ_ICM, 0) ALIQ, %1, %2, %3, %4, %5, %6, CAST(:E AS INTEGER) EMP "
        "FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.FK_SPED = :S AND C.COD_MOD IN ('55', '65') "
        "AND COALESCE(C.COD_SIT, '') NOT IN ('02', '03', '04', '05') "
        "GROUP BY I.FK_C100, I.CST_ICMS, I.CFOP, COALESCE(I.ALIQ_ICM, 0)) X")
        .arg(positivo("VL_OPR"), positivo("VL_BC_ICMS"), positivo("VL_ICMS"), positivo("VL_BC_ICMS_ST"),
             positivo("VL_ICMS_ST"), positivo("VL_IPI")));
}

void TDadosSped::ImportaInventario(const QDate& data)
{
    // The balance per product of this company's movements before the day.
    const QString saldos = QStringLiteral(
        "SELECT M.PRODUTO, SUM(M.QTD) SALDO FROM ("
        " SELECT I.FK_PRODUTO PRODUTO, COALESCE(I.QTD, 0) QTD FROM COMPRA C JOIN COMPRA_ITENS I ON I.FK_COMPRA = C.ID "
        "  WHERE C.EMPRESA = :E AND C.STATUS = 'F' AND C.EHFISCAL = 'S' AND C.DTENTRADA < :D"
        " UNION ALL SELECT D.ID_PRODUTO, COALESCE(D.QTD, 0) FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO "
        "  WHERE N.FKEMPRESA = :E AND N.SITUACAO = '2' AND N.MOVIMENTO = 'E' AND N.DATA_EMISSAO < :D"
        " UNION ALL SELECT D.ID_PRODUTO, -COALESCE(D.QTD, 0) FROM NFCE_MASTER N JOIN NFCE_DETALHE D ON D.FKVENDA = N.CODIGO "
        "  WHERE N.FKEMPRESA = :E AND N.SITUACAO = 'T' AND N.DATA_EMISSAO < :D"
        " UNION ALL SELECT D.ID_PRODUTO, -COALESCE(D.QTD, 0) FROM NFE_MASTER N JOIN NFE_DETALHE D ON D.FKNFE = N.CODIGO "
        "  WHERE N.FKEMPRESA = :E AND N.SITUACAO = '2' AND N.MOVIMENTO = 'S' AND N.DATA_EMISSAO < :D"
        ") M GROUP BY M.PRODUTO HAVING SUM(M.QTD) > 0");
    auto parametros = [&](TConsulta& q) {
        QStringList nomes;
        TConsulta::TrocarParametros(q.SQL(), nomes);
        for (const QString& n : nomes) {
            if (n == QLatin1String("S")) q.Param(n).ComoInteiro(codSped_);
            else if (n == QLatin1String("E")) q.Param(n).ComoInteiro(empresa_);
            else if (n == QLatin1String("D")) q.Param(n).ComoData(data);
            else if (n == QLatin1String("U")) q.Param(n).ComoInteiro(dados_.idUsuario);
        }
    };
    {
        TConsulta ha(dados_.Conexao, QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(saldos));
        ha.Param(QStringLiteral("E")).ComoInteiro(empresa_);
        ha.Param(QStringLiteral("D")).ComoData(data);
        ha.Abrir();
        if (ha.Campo(0).ComoInt64() == 0)
            return;
    }
    dados_.GravarAtomico(QStringLiteral("inventário do SPED"), [&] {
        auto executar = [&](const QString& sql) {
            TConsulta q(dados_.Conexao, sql, &dados_.Transacao);
            parametros(q);
            q.Executar();
        };
        executar(QStringLiteral("INSERT INTO SPED_H005 (CODIGO, DT_INVE, VL_INV, FK_SPED, FK_EMPRESA, FK_USUARIO) "
                                "VALUES (GEN_ID(GEN_SPED_H005_ID, 1), :D, 0, :S, :E, :U)"));
        executar(QStringLiteral(
            "INSERT INTO SPED_PRODUTOS (CODIGO, FK_PRODUTO, DESCRICAO, COD_BARRA, TIPO_ITEM, COD_NCM, ALIQ_ICMS, FK_UNIDADE, "
            "FK_SPED, FK_EMPRESA, FK_USUARIO) "
            "SELECT GEN_ID(GEN_SPED_PRODUTOS_ID, 1), P.CODIGO, SUBSTRING(P.DESCRICAO FROM 1 FOR 120), "
            "SUBSTRING(P.CODBARRA FROM 1 FOR 20), SUBSTRING(P.TIPO FROM 1 FOR 2), SUBSTRING(P.NCM FROM 1 FOR 10), "
            "COALESCE(P.ALIQ_ICM, 0), %1, :S, :E, :U FROM PRODUTO P JOIN (%2) X ON X.PRODUTO = P.CODIGO "
            "WHERE NOT EXISTS (SELECT 1 FROM SPED_PRODUTOS J WHERE J.FK_SPED = :S AND J.FK_PRODUTO = P.CODIGO)")
                     .arg(Unidade(QStringLiteral("P.UNIDADE")), saldos));
        // Base of the ICMS of the stock: the item's total; its value at the product's rate.
        const QString total = QStringLiteral("CAST(X.SALDO * COALESCE(P.PR_CUSTO, 0) AS NUMERIC(18, 2))");
        executar(QStringLiteral(
            "INSERT INTO SPED_H010 (CODIGO, FK_H005, FK_PRODUTO, FK_UNIDADE, QTD, VL_UNIT, VL_ITEM, IND_PROP, COD_CTA, CST_ICMS, "
            "BC_ICMS, VL_ICMS, FK_EMPRESA, FK_USUARIO) "
            "SELECT GEN_ID(GEN_SPED_H010_ID, 1), H.CODIGO, P.CODIGO, SUBSTRING(TRIM(COALESCE(P.UNIDADE, '')) FROM 1 FOR 11), "
            "CAST(X.SALDO AS NUMERIC(18, 4)), CAST(COALESCE(P.PR_CUSTO, 0) AS NUMERIC(18, 2)), %1, '0', '1', "
            "SUBSTRING(TRIM(COALESCE(%2, '')) FROM 1 FOR 3), %1, CAST(%1 * COALESCE(P.ALIQ_ICM, 0) / 100 AS NUMERIC(18, 2)), :E, :U "
            "FROM PRODUTO P JOIN (%3) X ON X.PRODUTO = P.CODIGO "
            "JOIN SPED_H005 H ON H.FK_SPED = :S AND H.FK_EMPRESA = :E ORDER BY P.DESCRICAO")
                     .arg(total, simples_ ? QStringLiteral("P.CSOSN") : QStringLiteral("P.CSTICMS"), saldos));
        executar(QStringLiteral("UPDATE SPED_H005 H SET VL_INV = (SELECT COALESCE(SUM(I.VL_ITEM), 0) FROM SPED_H010 I "
                                "WHERE I.FK_H005 = H.CODIGO) WHERE H.FK_SPED = :S AND H.FK_EMPRESA = :E"));
    });
    NormalizarCstDoInventario();
}

void TDadosSped::Importa1601(const QString& modo)
{
    const QString m = modo.trimmed().toUpper();
    if (m == QLatin1String("M")) {
        Executar(QStringLiteral("registro 1601 digitado"), QStringLiteral(
            "UPDATE SPED_1601 SET FK_SPED = :S WHERE FK_EMPRESA = :E OR FK_SPED IN (SELECT CODIGO FROM SPED WHERE FK_EMPRESA = :E)"));
        return;
    }
    const QString vendas = QStringLiteral(
        "FROM VENDAS_FPG F JOIN VENDAS_MASTER V ON V.CODIGO = F.VENDAS_MASTER WHERE V.FKEMPRESA = :E AND V.SITUACAO = 'F' "
        "AND V.DATA_EMISSAO BETWEEN :I AND :F");
    QString porParticipante;
    if (m == QLatin1String("A")) {
        // The acquirer's document matched to one person (the lowest code when several share it).
        porParticipante = QStringLiteral(
            "SELECT (SELECT MIN(P.CODIGO) FROM PESSOA P WHERE %1 = %2) PESSOA, F.VALOR %3 AND F.FEZ_TEF = 'S' "
            "AND TRIM(COALESCE(F.REDECNPJ, '')) <> ''")
            .arg(QStringLiteral("REPLACE(REPLACE(REPLACE(COALESCE(P.CNPJ, ''), '.', ''), '-', ''), '/', '')"),
                 QStringLiteral("REPLACE(REPLACE(REPLACE(TRIM(F.REDECNPJ), '.', ''), '-', ''), '/', '')"), vendas);
    } else if (m == QLatin1String("C")) {
        porParticipante = QStringLiteral(
            "SELECT CASE F.TIPO WHEN 'E' THEN C.ADM_PADRAO_CARTAO_DEB WHEN 'C' THEN C.ADM_PADRAO_CARTAO_CRE "
            "WHEN 'I' THEN C.ADM_PADRAO_PIX WHEN 'R' THEN C.ADM_PADRAO_VALE_ALI END PESSOA, F.VALOR "
            "FROM VENDAS_FPG F JOIN VENDAS_MASTER V ON V.CODIGO = F.VENDAS_MASTER JOIN SPED_CONFIG C ON C.FK_EMPRESA = :E "
            "WHERE V.FKEMPRESA = :E AND V.SITUACAO = 'F' AND V.DATA_EMISSAO BETWEEN :I AND :F");
    } else {
        return;
    }
    Executar(QStringLiteral("registro 1601 do SPED"), QStringLiteral(
        "INSERT INTO SPED_1601 (CODIGO, COD_PART_IP, TOT_VS, TOT_ISS, TOT_OUTROS, FK_SPED) "
        "SELECT GEN_ID(GEN_SPED_1601_ID, 1), '3' || X.PESSOA, X.TOTAL, 0, 0, :S FROM ("
        "SELECT Y.PESSOA, SUM(COALESCE(Y.VALOR, 0)) TOTAL FROM (%1) Y WHERE Y.PESSOA > 0 GROUP BY Y.PESSOA) X")
        .arg(porParticipante));
}

void TDadosSped::NormalizarCstDoInventario()
{
    NormalizarCst(QStringLiteral("SELECT DISTINCT COALESCE(I.CST_ICMS, '') FROM SPED_H010 I JOIN SPED_H005 H ON H.CODIGO = I.FK_H005 "
                                 "WHERE H.FK_SPED = :S"),
                  QStringLiteral("UPDATE SPED_H010 SET CST_ICMS = :N WHERE COALESCE(CST_ICMS, '') = :B AND FK_H005 IN "
                                 "(SELECT CODIGO FROM SPED_H005 WHERE FK_SPED = :S)"));
}

void TDadosSped::ImportarTudo()
{
    ImportaParticipante();
    ImportaUNidade(QStringLiteral("F"));
    ImportaProduto(QStringLiteral("F"));
    ImportaEntradaCompra();
    ImportaEntradaNFe();
    ImportaSaidaNCFe();
    ImportaSaidaNFe();
    REGC190();
}

void TDadosSped::RegistrarDiagnostico(const QString& pastaDoPrograma, const QString& linha, const QString& arquivo)
{
    if (pastaDoPrograma.isEmpty())
        return;
    const QString pasta = QDir(pastaDoPrograma).filePath(QStringLiteral("Sped"));
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(arquivo));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    f.write((Relogio::Agora().toString(QStringLiteral("hh:mm:ss")) + linha + QLatin1Char('\n')).toUtf8());
}
