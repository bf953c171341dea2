/*
 * Turns database rows of products, NFC-e items and batches into plain records, and makes the small
 * decisions taken over them: barcode text, CST fallbacks, refusal messages and the tax summary.
 * The product read goes by position: two name tables feed the SELECT list, and matching enums
 * index the row, so a reader looks up one name per group and counts on from it. The item and fuel
 * groups can be read apart or together. The database is only queried here. A negative amount or a
 * missing data module raises Excecao, while a batch that is not found just leaves the trace empty.
 */
#include "fiscal/rules/RegrasItemFiscal.h"

#include "core/data/ConsultaCompartilhada.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "fiscal/rules/GrupoCombustivel.h"
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFiscal = QStringLiteral("Fiscal");

// The values are read in place: a product's row is many fields.
int InteiroDoTexto(const QVariant& valor) {
    // An integer column is taken as it is: its text read back gives the same
    // number, at the cost of a conversion of each row's value.
    if (valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::Short) return valor.toInt();
    // Text that is not a whole number reads as 0, so "abc" and "1.5" both give 0, while " 41 "
    // gives 41 after the trim. A caller cannot tell a stored 0 from unreadable text.
    bool ok = false;
    const int v = TCampo::ComoTexto(valor).trimmed().toInt(&ok);
    return ok ? v : 0;
}
// A NULL column becomes a zero amount, so callers can compare and add without a null test; a
// stored zero and a NULL look the same afterwards.
Decimal DecimalDe(const QVariant& valor) { return TCampo::EhNulo(valor) ? Decimal(0, 2) : TCampo::ComoDecimal(valor); }
Decimal DecimalDe(const TCampo& c) { return DecimalDe(c.Valor()); }
} // namespace

namespace {
// The product's tax columns every item uses, in the order every read of them
// selects them.
enum TColunaProduto { cpBeneficio, cpOrigem, cpMotivoDesoneracao, cpCombustivel, cpCSTICMS, cpServico, cpMedidas, cpQuantas };
// The names must stand in the order of TColunaProduto, because each enumerator is the distance
// from the first column: cpCSTICMS is 4 and reads the fifth name. A new column needs an enumerator
// before cpQuantas and a name at the same place; with a name too few, the last entry would be a
// null pointer.
const char* const kColunasProduto[cpQuantas] = {"COD_BENEFICIO", "ORIGEM",  "MOTIVO_DESONERACAO", "COMBUSTIVEL",
                                                 "CSTICMS",       "SERVICO", "MEDIDAS"};
// Those only a fuel product's group uses, likewise.
enum TColunaCombustivel {
    // Counted from 0, so ccQuantas comes to 11, the size of the name table below. Moving one
    // enumerator without its name would fill fields from the wrong column with no error.
    ccANP, ccPBio, ccGLP, ccGNN, ccGNI, ccPesoLiq, ccDescricao, ccAdRemICMSRet, ccFatorConv, ccUnidadeTrib, ccPercDifMono,
    ccQuantas
};
const char* const kColunasCombustivel[ccQuantas] = {
    "ANP", "PBIO", "GLP", "GNN", "GNI", "PESO_LIQ", "DESCRICAO", "ADREMICMSRET", "FATOR_CONV_TRIBUTAVEL",
    "UNIDADE_TRIBUTAVEL", "PERC_DIF_MONO"};

// The array comes by reference, so its length is part of the type and the loop covers the whole
// table. Names A and B give "A, B".
template <size_t N>
QString Juntas(const char* const (&nomes)[N]) {
    QStringList lista;
    for (const char* nome : nomes) lista << QLatin1String(nome);
    return lista.join(QStringLiteral(", "));
}
} // namespace

// Joined on the first call and kept, since the tables are constant. The item columns come first,
// then the fuel ones.
const QString& ColunasProdutoFiscal() {
    static const QString colunas = ColunasDoItemFiscal() + QStringLiteral(", ") + ColunasDoCombustivelFiscal();
    return colunas;
}

const QString& ColunasDoItemFiscal() {
    static const QString colunas = Juntas(kColunasProduto);
    return colunas;
}

const QString& ColunasDoCombustivelFiscal() {
    static const QString colunas = Juntas(kColunasCombustivel);
    return colunas;
}

// The result is an offset into the row, so a query may select other columns before or after the
// group, provided the group itself stays unbroken and in order.
int PrimeiraColunaProdutoFiscal(const TConsulta& q) { return q.IndiceDoCampo(QLatin1String(kColunasProduto[0])); }

int PrimeiraColunaCombustivelFiscal(const TConsulta& q) {
    return q.IndiceDoCampo(QLatin1String(kColunasCombustivel[0]));
}

// Looks up two names for each row. A loop over many rows should find the places once and call the
// overload that takes them.
TProdutoFiscalInfo ProdutoFiscalDaLinha(const TConsulta& q) {
    TProdutoFiscalInfo P = ProdutoFiscalDaLinha(q, PrimeiraColunaProdutoFiscal(q));
    CombustivelFiscalDaLinha(q, PrimeiraColunaCombustivelFiscal(q), P);
    return P;
}

TProdutoFiscalInfo ProdutoFiscalDaLinha(const TConsulta& q, int primeira) {
    // The first column is found by its name, the rest by their place after
    // it (a query without them raises at the first).
    auto c = [&q, primeira](TColunaProduto coluna) -> const QVariant& { return q.Valor(primeira + coluna); };
    TProdutoFiscalInfo P;
    // Marked here because a record is built only from a row at hand; this flag is what tells it
    // from the record of an unknown product.
    P.Achou = true;
    P.CodBeneficio = TCampo::ComoTexto(c(cpBeneficio)).trimmed();
    P.Origem = InteiroDoTexto(c(cpOrigem));
    P.MotivoDesoneracao = InteiroDoTexto(c(cpMotivoDesoneracao));
    // Only a capital S counts as yes; "s", "N" or a blank column give false.
    P.Combustivel = TCampo::ComoTexto(c(cpCombustivel)).trimmed() == QLatin1String("S");
    P.CSTICMS = TCampo::ComoTexto(c(cpCSTICMS)).trimmed();
    P.Servico = TCampo::ComoTexto(c(cpServico)).trimmed() == QLatin1String("S");
    // Kept with its blanks, unlike the other texts of this group.
    P.Medidas = TCampo::ComoTexto(c(cpMedidas));
    return P;
}

// Touches only the fuel fields of P, so it runs after the item read on the same record, or not at
// all for a product that is not fuel.
void CombustivelFiscalDaLinha(const TConsulta& q, int primeira, TProdutoFiscalInfo& P) {
    auto c = [&q, primeira](TColunaCombustivel coluna) -> const QVariant& { return q.Valor(primeira + coluna); };
    P.ANP = InteiroDoTexto(c(ccANP));
    P.PBio = DecimalDe(c(ccPBio));
    P.GLP = DecimalDe(c(ccGLP));
    P.GNN = DecimalDe(c(ccGNN));
    P.GNI = DecimalDe(c(ccGNI));
    P.PesoLiq = DecimalDe(c(ccPesoLiq));
    P.Descricao = TCampo::ComoTexto(c(ccDescricao));
    // The one rate brought to a fixed scale, four places; the other decimals of the group stay as
    // DecimalDe returns them.
    P.AdRemICMSRet = DecimalDe(c(ccAdRemICMSRet)).ComEscala(4);
    P.FatorConvTributavel = DecimalDe(c(ccFatorConv));
    P.UnidadeTributavel = TCampo::ComoTexto(c(ccUnidadeTrib));
    P.PercDifMono = DecimalDe(c(ccPercDifMono));
}

TProdutoFiscalInfo LerProdutoFiscal(TConexao& conexao, int produto) {
    static const QString sql = QStringLiteral("SELECT %1 FROM PRODUTO WHERE CODIGO = :CODIGO").arg(ColunasProdutoFiscal());
    auto q = NovaConsultaFiscal(conexao, sql);
    q->Param(QStringLiteral("CODIGO")) = produto;
    q->Abrir();
    // An unknown code gives a default record, not an exception, and the row reader is not called
    // because there is no current row to read.
    return q->Vazia() ? TProdutoFiscalInfo{} : ProdutoFiscalDaLinha(*q);
}

void ItemFiscalDaNFCe(const TConsultaCompartilhada& qry, TItemFiscalEntrada& E) {
    // Cleared first so one record can serve a loop of rows: FkGrade and FkLote are set only when
    // their column has a value, and would otherwise keep the previous item's.
    LimparItemFiscalEntrada(E);
    auto c = [&qry](const char* nome) { return qry.Campo(QLatin1String(nome)); };
    auto d = [&c](const char* nome) { return DecimalDe(c(nome)); };
    E.Item = c("ITEM").ComoInteiro();
    E.IdProduto = c("ID_PRODUTO").ComoInteiro();
    // The description sold with the item; a row without one takes the product's.
    E.Descricao = c("DESCRICAO").ComoTexto();
    // The fallback column is tested for first, since not every query that feeds this record has to
    // select it.
    if (E.Descricao.trimmed().isEmpty() && qry.TemCampo(QStringLiteral("DESCRICAO_PRODUTO")))
        E.Descricao = c("DESCRICAO_PRODUTO").ComoTexto();
    if (!c("FK_GRADE").EhNulo()) E.FkGrade = c("FK_GRADE").ComoInteiro();
    if (!c("FK_LOTE").EhNulo()) E.FkLote = c("FK_LOTE").ComoInteiro();
    E.CodBarra = c("COD_BARRA").ComoTexto();
    E.NCM = c("NCM").ComoTexto();
    E.CEST = c("CEST").ComoTexto();
    E.CFOP = c("CFOP").ComoTexto();
    E.Unidade = c("UNIDADE").ComoTexto();
    E.Qtd = d("QTD");
    E.Preco = d("PRECO");
    E.ValorItem = d("VALOR_ITEM");
    E.Desconto = d("VDESCONTO");
    E.Outros = d("OUTROS");
    E.TotalItem = d("TOTAL");
    E.CST = c("CST").ComoTexto();
    E.CSOSN = c("CSOSN").ComoTexto();
    E.BaseICMS = d("BASE_ICMS");
    E.AliqICMS = d("ALIQ_ICMS");
    E.ValorICMS = d("VALOR_ICMS");
    // The reduction the base was computed with goes to the document with it.
    E.ReducaoBase = d("P_REDUCAO_ICMS");
    E.CST_PIS = c("CST_PIS").ComoTexto();
    E.CST_COFINS = c("CST_COFINS").ComoTexto();
    // These row columns end in _ICMS but hold the PIS and COFINS figures of the item.
    E.BasePIS = d("BASE_PIS_ICMS");
    E.AliqPIS = d("ALIQ_PIS_ICMS");
    E.ValorPIS = d("VALOR_PIS_ICMS");
    E.BaseCOFINS = d("BASE_COFINS_ICMS");
    E.AliqCOFINS = d("ALIQ_COFINS_ICMS");
    E.ValorCOFINS = d("VALOR_COFINS_ICMS");
    E.TribFed = d("TRIB_FED");
    E.TribImp = d("TRIB_IMP");
    E.TribEst = d("TRIB_EST");
    E.TribMun = d("TRIB_MUN");
    E.BaseICMSST = d("VBCSTRET");
    E.PstRet = d("PST_RET");
    E.VIcmsSubstituto = d("VICMS_SUBSTITUTO");
    E.ValorICMSST = d("VICMSSTRET");
    E.VBCFCPSTRet = d("VBCFCPSTRET");
    E.PFCPSTRet = d("P_FCP_ST_RET");
    E.VFCPSTRet = d("VALOR_FCP_ST_RET");
    E.NumeroSerie = c("NUMERO_SERIE").ComoTexto();
}

void ItemFiscalDaNFCe(TItemFiscalEntrada& entrada) {
    TDados* dados = TDados::Atual();
    // Raised before the entry is cleared, so on this failure the record keeps what it had.
    if (!dados) throw Excecao(QStringLiteral("Modulo de dados nao criado."));
    ItemFiscalDaNFCe(ConsultasDe(*dados).Q(QStringLiteral("QRYNFCE_D")), entrada);
}

// Model 59 gets the stored barcode untouched and ignores informarGTIN; the other two models go
// through GTINParaXML, which receives the flag.
QString GTINDoItem(TModeloItem modelo, const QString& codBarra, bool informarGTIN) {
    switch (modelo) {
    case TModeloItem::miCFe59:
        return codBarra;
    case TModeloItem::miNFCe65:
    case TModeloItem::miNFe55:
        break;
    }
    return GTINParaXML(codBarra, informarGTIN);
}

Decimal ValorNaoNegativo(const QString& rotulo, int produto, const Decimal& valor) {
    // Zero passes: 0.00 is returned, -0.01 goes on to the refusal. Returning the value lets a
    // caller wrap the check around an assignment.
    if (!(valor < Decimal())) return valor;
    LogErro(kFiscal, QStringLiteral("valor negativo barrado antes do XML"),
            QStringLiteral("%1 = %2, produto %3").arg(rotulo, valor.ComEscala(2).ParaTexto()).arg(produto));
    throw Excecao(QStringLiteral("O campo %1 ficou NEGATIVO (%2) e documento fiscal nao aceita valor negativo.\r\n\r\n"
                                 "Confira o desconto, o acrescimo e a tabela de preco desta venda antes de emitir.")
                      .arg(rotulo, FormatarNumeroBR(valor, 2)));
}

QString MensagemCSTInvalido(const TItemFiscalEntrada& E) {
    return QStringLiteral("CST do ICMS \"%1\" invalido no produto \"%2 - %3\".\r\nCorrija em Estoque > Produtos > aba "
                          "Tributario > ICMS. O CST tem origem + tributacao (ex.: 000 = origem 0, CST 00).")
        .arg(E.CST)
        .arg(E.IdProduto)
        .arg(E.Descricao);
}

QString MensagemPercentualDevolvido(const TItemFiscalEntrada& E) {
    // The percentage is set to two places and given a decimal comma, so 12.5 shows as 12,50, in
    // line with the range named in the text.
    return QStringLiteral("O item %1 (\"%2 - %3\") tem IPI devolvido de R$ %4, mas o percentual devolvido está em %5. "
                          "Informe o percentual da mercadoria devolvida (de 0,01 a 100) no campo Devolvido (%), na "
                          "aba Impostos / Outros do item.")
        .arg(E.Item)
        .arg(E.IdProduto)
        .arg(E.Descricao, FormatarNumeroBR(E.VIPIDevol, 2), QString(E.PDevol.ComEscala(2).ParaTexto()).replace('.', ','));
}

QString MensagemClasseDeCombustivel(int produto, const QString& descricao, const QString& classe) {
    return QStringLiteral(
               "O produto \"%1 - %2\" tem a classificação tributária %3, que é de combustível, mas não está cadastrado "
               "como combustível com o código ANP. A NT 2025.002 (regra LA01-30, rejeição 1106) exige o grupo de "
               "combustível na nota para essa classificação.\r\n\r\nSe o produto é combustível: em Estoque > "
               "Produtos, marque Combustível (aba Complementar > Parâmetros) e informe o código ANP (aba Setorial > "
               "Combustível).\r\nSe não é: corrija a classificação tributária (aba Tributação > Reforma Tributária > "
               "Classificação).")
        .arg(produto)
        .arg(descricao, classe);
}

QString CSTPisCofinsNFe(const QString& armazenado, const Decimal& valor) {
    if (armazenado.trimmed().isEmpty()) return {};
    // The PIS table also serves COFINS. For a code it refuses, the amount decides: 3.50 gives 01
    // and 0.00 gives 07.
    const QString aceito = CSTAceito(TImpostoCST::PIS, armazenado);
    if (!aceito.isEmpty()) return aceito;
    return valor > Decimal() ? QStringLiteral("01") : QStringLiteral("07");
}

QString CSTPisCofinsNFCe(const QString& armazenado) {
    // There is no early exit for a blank code as in the NF-e version: it is looked up like the
    // others, and an empty answer becomes 99.
    const QString aceito = CSTAceito(TImpostoCST::PIS, armazenado);
    return aceito.isEmpty() ? QStringLiteral("99") : aceito;
}

QString CSTIPINFe(const QString& armazenado, const Decimal& aliquota) {
    if (armazenado.trimmed().isEmpty()) return {};
    const QString aceito = CSTAceito(TImpostoCST::IPI, armazenado);
    if (!aceito.isEmpty()) return aceito;
    // Here the rate decides, not the tax amount: a refused code with 5% gives 50, with 0% gives
    // 53.
    return aliquota > Decimal() ? QStringLiteral("50") : QStringLiteral("53");
}

TRastroLote LerRastroDoLote(TConexao& conexao, int produto, int lote) {
    TRastroLote r;
    // Zero or less means the item has no batch, so no query runs and no warning is logged.
    if (lote <= 0) return r;
    auto q = NovaConsultaFiscal(conexao, QStringLiteral("SELECT NUMERO_LOTE, DT_FABRICACAO, DT_VALIDADE FROM "
                                                        "ESTOQUE_LOTE WHERE CODIGO = :LOTE AND FK_PRODUTO = :PRODUTO"));
    q->Param(QStringLiteral("LOTE")) = lote;
    q->Param(QStringLiteral("PRODUTO")) = produto;
    q->Abrir();
    if (q->Vazia()) {
        // Only a warning, as the document can go out without the trace.
        LogAviso(kFiscal, QStringLiteral("rastro nao emitido: o lote nao e deste produto"),
                 QStringLiteral("produto %1, lote %2").arg(produto).arg(lote));
        return r;
    }
    const QString numero = q->Campo(0).ComoTexto().trimmed();
    // A batch row with a blank number counts as no trace, and its dates are not read.
    if (numero.isEmpty()) return r;
    r.Presente = true;
    // Cut to the 20 characters the NF-e layout allows for nLote.
    r.nLote = numero.left(20);
    // A NULL date leaves the QDate invalid, which is how a caller sees that it is absent.
    if (!q->Campo(1).EhNulo()) r.dFab = q->Campo(1).ComoData();
    if (!q->Campo(2).EhNulo()) r.dVal = q->Campo(2).ComoData();
    return r;
}

QString Anexar(const QString& texto, const QString& mais) {
    return texto.trimmed().isEmpty() ? mais : texto + ' ' + mais;
}

QString ResumoTributos(const TContextoEmissao& C, const QString& cst, const QString& cClassTrib, const Decimal& vIBS,
                       const Decimal& vCBS, const Decimal& vIS, const Decimal& vIBSMono, const Decimal& vCBSMono,
                       const Decimal& vTotTrib) {
    QString s = QStringLiteral("CST:") + cst;
    if (C.AtivarReforma) {
        s += QStringLiteral(" cTrib:") + cClassTrib;
        // The ordinary and the single-phase amounts exclude each other in the text: the ordinary
        // pair wins when its sum is above zero, and IS appears only next to it.
        if (vIBS + vCBS > Decimal()) {
            s += QStringLiteral(" IBS:%1 CBS:%2").arg(FormatarMoedaBR(vIBS), FormatarMoedaBR(vCBS));
            if (vIS > Decimal()) s += QStringLiteral(" IS:%1").arg(FormatarMoedaBR(vIS));
        } else if (vIBSMono + vCBSMono > Decimal()) {
            s += QStringLiteral(" IBS Mono:%1 CBS Mono:%2").arg(FormatarMoedaBR(vIBSMono), FormatarMoedaBR(vCBSMono));
        }
    }
    // Outside the reform block, so the approximate tax shows with the reform switched off too.
    if (vTotTrib > Decimal()) s += QStringLiteral(" Trib.Aprox:%1").arg(FormatarMoedaBR(vTotTrib));
    return s;
}
