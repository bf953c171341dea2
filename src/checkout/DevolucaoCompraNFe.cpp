/*
 * Turns the lines of a purchase return into NF-e lines and closes the note's header from them. The
 * regime and state rules are read once; each purchase line is then scaled to the quantity
 * returned, given its CFOP and taxes, numbered and inserted. Totalling comes last, because it
 * reads the inserted lines back from the database to fill the header. Nothing here commits or
 * rolls back, and errors can be thrown after rows were written, so the caller's transaction has to
 * undo them.
 */
#include "checkout/DevolucaoCompraNFe.h"

#include "core/data/Dados.h"
#include "fiscal/nfe/NotaNFe.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace DevolucaoCompraNFe {
namespace {
Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
// Trimming matters: later steps test text lengths and take the last characters of a code, which
// trailing blanks would spoil.
QString Txt(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoTexto().trimmed(); }

// One purchase line being returned, as bought.
struct TItemComprado {
    int item = 0, produto = 0;
    QString cfop, cstIcm, ncm, unidade, codBarra, descricao;
    Decimal qtdDevolvida, qtd, unitario, desconto, despesa, frete, seguro, baseIcms, aliqIcms, vlIcms, baseSt, aliqSt, vlSt,
        vlIpi, basePis, aliqPis, vlPis, baseCof, aliqCof, vlCof;
    // Taken from the product's record, not the purchase. The last three are amounts per unit, used
    // only when the purchase line has no ST values.
    Decimal pstRetProduto, vicmsSubstitutoProduto, vbcstretProduto, vicmsstretProduto;
};

// The NF-e line it becomes.
struct TLinhaDevolvida {
    // itemRef 0 goes with an empty chaveRef: the line then refers to no purchase item.
    int item = 0, produto = 0, itemRef = 0;
    QString cfop, cst, csosn, ncm, unidade, codBarra, descricao, info, chaveRef;
    Decimal qtd, preco, total, desconto, outros, frete, seguro, baseIcms, aliqIcms, valorIcms, baseSt, valorSt, pstRet,
        vicmsSubstituto, basePis, aliqPis, valorPis, baseCof, aliqCof, valorCof, vipiDevol, pDevol;
};

const Decimal kCem = Decimal::DeInteiro(100);

// The defaults stand when the company has no row: crt 3 selects CST codes, any other value CSOSN.
struct TRegras {
    bool mesmoEstado = true;
    int crt = 3;
};

TRegras LerRegras(TDados& d, int fornecedor) {
    TRegras r;
    QString ufEmpresa, ufFornecedor;
    {
        TConsulta q(d.Conexao, QStringLiteral("SELECT UF, CRT FROM EMPRESA WHERE CODIGO = :E"));
        q.Param("E").ComoInteiro(d.idEmpresa);
        q.Abrir();
        if (!q.Vazia()) {
            ufEmpresa = Txt(q.Campo(0));
            r.crt = q.Campo(1).EhNulo() ? 3 : q.Campo(1).ComoInteiro();
        }
    }
    TConsulta q(d.Conexao, QStringLiteral("SELECT UF FROM PESSOA WHERE CODIGO = :CODIGO"));
    q.Param("CODIGO").ComoInteiro(fornecedor);
    q.Abrir();
    if (!q.Vazia()) ufFornecedor = Txt(q.Campo(0));
    // A supplier without a row or with a blank UF counts as in the same state, giving a CFOP that
    // starts with 5. Case is ignored, so "sp" matches "SP".
    r.mesmoEstado = ufFornecedor.isEmpty() || ufFornecedor.compare(ufEmpresa, Qt::CaseInsensitive) == 0;
    return r;
}

std::vector<TItemComprado> LerItens(TDados& d, int devolucao) {
    // The product named on the return line wins over the purchase's. A return line whose purchase
    // item is gone drops out, while one without a product record stays, with blank texts. The
    // order by purchase item also decides which line comes first and so gives the note its CFOP.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT C.ITEM, COALESCE(D.ID_PRODUTO, C.FK_PRODUTO), C.CFOP, C.CST_ICM, P.NCM, P.UNIDADE, P.CODBARRA, P.DESCRICAO, "
        "D.QTD_DEVOLVIDA, C.QTD, C.VL_UNITARIO, C.DESCONTO, C.DESPESA, C.FRETE1, C.SEGURO, C.BASE_ICMS, C.ALIQ_ICMS, "
        "C.VL_ICMS, C.BASE_ST, C.ALIQ_ST, C.VL_ST, C.VL_IPI, C.BASE_PIS, C.ALIQ_PIS, C.VL_PIS, C.BASE_COF, C.ALIQ_COF, "
        "C.VL_COF, P.PST_RET, P.VICMS_SUBSTITUTO, P.VBCSTRET, P.VICMSSTRET FROM DEVOLUCAO_COMPRA_D D JOIN COMPRA_ITENS C "
        "ON C.ID = D.FK_COMPRA_ITEM LEFT JOIN PRODUTO P ON P.CODIGO = COALESCE(D.ID_PRODUTO, C.FK_PRODUTO) WHERE "
        "D.FK_DEVOLUCAO_COMPRA_M = :D AND D.QTD_DEVOLVIDA > 0 ORDER BY C.ITEM, D.CODIGO"));
    q.Param("D").ComoInteiro(devolucao);
    q.Abrir();
    std::vector<TItemComprado> r;
    for (; !q.Eof(); q.Proximo()) {
        TItemComprado i;
        i.item = q.Campo(0).ComoInteiro();
        i.produto = q.Campo(1).ComoInteiro();
        // Filled by position: columns 2 to 7 go to these texts and 8 to 31 to the values below. A
        // column added to the SELECT must move both lists and their counts.
        QString* textos[] = {&i.cfop, &i.cstIcm, &i.ncm, &i.unidade, &i.codBarra, &i.descricao};
        for (int c = 0; c < 6; ++c) *textos[c] = Txt(q.Campo(2 + c));
        Decimal* valores[] = {&i.qtdDevolvida, &i.qtd,    &i.unitario, &i.desconto, &i.despesa, &i.frete,   &i.seguro,
                              &i.baseIcms,     &i.aliqIcms, &i.vlIcms, &i.baseSt,   &i.aliqSt,  &i.vlSt,    &i.vlIpi,
                              &i.basePis,      &i.aliqPis,  &i.vlPis,  &i.baseCof,  &i.aliqCof, &i.vlCof,   &i.pstRetProduto,
                              &i.vicmsSubstitutoProduto, &i.vbcstretProduto, &i.vicmsstretProduto};
        for (int c = 0; c < 24; ++c) *valores[c] = Dec(q.Campo(8 + c));
        r.push_back(i);
    }
    return r;
}

// The tax values and the regime's codes of one returned line.
void Tributar(const TItemComprado& i, const TRegras& regras, TLinhaDevolvida& l, const std::function<Decimal(const Decimal&)>& prop) {
    // Needs l.cfop and l.qtd already set. The endings 410 and 411 are what CFOPDevolucaoCompra
    // gives for entries 401, 403 and 406, so changing that table also changes which lines are
    // taxed as ST.
    const QString fim = l.cfop.right(3);
    const bool st = fim == QLatin1String("410") || fim == QLatin1String("411");
    if (regras.crt == 3) {
        // A code of three or more characters keeps its last two: "060" becomes "60". The ST
        // override follows, and 90 fills in only if the code is still empty.
        l.cst = i.cstIcm.size() < 3 ? i.cstIcm : i.cstIcm.right(2);
        if (st) l.cst = QStringLiteral("60");
        if (l.cst.isEmpty()) l.cst = QStringLiteral("90");
    } else {
        l.csosn = st ? QStringLiteral("500") : QStringLiteral("900");
    }
    if (st) {
        l.baseSt = prop(i.baseSt);
        l.valorSt = prop(i.vlSt);
        // Rates are copied as they are; only bases and amounts are scaled.
        l.pstRet = i.aliqSt;
        // On an ST line the purchase's ICMS goes here, and the line's own ICMS base, rate and
        // value stay zero.
        l.vicmsSubstituto = prop(i.vlIcms);
        // Both must be zero to fall back on the product; one non-zero value keeps the purchase's
        // figures. The product's amounts multiply the returned quantity instead of using the
        // proportion: 3 units at 1.25 give 3.75.
        if (l.baseSt.EhZero() && l.valorSt.EhZero()) {
            // The purchase carried no ST of its own: the product's retained ST per unit.
            l.pstRet = i.pstRetProduto;
            l.vicmsSubstituto = (i.vicmsSubstitutoProduto * l.qtd).Arredondado(2);
            l.baseSt = (i.vbcstretProduto * l.qtd).Arredondado(2);
            l.valorSt = (i.vicmsstretProduto * l.qtd).Arredondado(2);
        }
    } else {
        l.baseIcms = prop(i.baseIcms);
        l.aliqIcms = i.aliqIcms;
        l.valorIcms = prop(i.vlIcms);
    }
    l.basePis = prop(i.basePis);
    l.aliqPis = i.aliqPis;
    l.valorPis = prop(i.vlPis);
    l.baseCof = prop(i.baseCof);
    l.aliqCof = i.aliqCof;
    l.valorCof = prop(i.vlCof);
}

TLinhaDevolvida Montar(const TItemComprado& i, const TRegras& regras, const QString& chave, int compra) {
    TLinhaDevolvida l;
    l.produto = i.produto;
    l.qtd = i.qtdDevolvida;
    // The part of the purchase line going back; never more than the whole line.
    const Decimal base = i.qtd > Decimal() ? i.qtd : l.qtd;
    const bool inteira = l.qtd >= base;
    // Multiplies first and rounds once, in the division: with 4 of 10 units returned, 18.00 of
    // ICMS gives 18.00 × 4 / 10 = 7.20. A whole return keeps the purchase's amount, rounded to
    // cents. It captures l by reference, so l.qtd must be set before its first use.
    auto prop = [&](const Decimal& v) { return inteira ? v.Arredondado(2) : (v * l.qtd).Dividido(base, 2); };
    l.cfop = CFOPDevolucaoCompra(i.cfop, regras.mesmoEstado);
    l.ncm = i.ncm.left(10);
    l.unidade = i.unidade.left(3);
    l.codBarra = i.codBarra.left(14);
    l.descricao = i.descricao.left(100);
    // Rounded before multiplying, so the total agrees with the price stored on the line: 2.3456
    // becomes 2.346, and 100 units total 234.60, not 234.56.
    l.preco = i.unitario.Arredondado(3);
    l.total = (l.qtd * l.preco).Arredondado(2);
    l.vipiDevol = prop(i.vlIpi);
    l.outros = prop(i.despesa);
    l.frete = prop(i.frete);
    l.seguro = prop(i.seguro);
    // Kept between zero and the line's total, hence after l.total is known: a share of 6.00 on a
    // total of 5.00 becomes 5.00.
    l.desconto = std::max(Decimal(), std::min(prop(i.desconto), l.total));
    // Percentage of the purchase line going back: 4 of 10 gives 40.00, a whole return 100.00.
    l.pDevol = inteira ? Decimal(10000, 2) : (l.qtd * kCem).Dividido(base, 2);
    Tributar(i, regras, l, prop);
    l.info = QStringLiteral("DEV.COMPRA ") + QString::number(compra);
    if (l.vipiDevol > Decimal()) l.info += QStringLiteral(" - IPI DEVOLVIDO R$") + l.vipiDevol.ComEscala(2).ParaTexto();
    // Cut after the IPI text is appended, so the complete text stays within 100 characters.
    l.info = l.info.left(100);
    // Key and item are set together or not at all; a key of another length or an item of 0 leaves
    // the line without a reference.
    if (chave.size() == 44 && i.item > 0) {
        l.chaveRef = chave;
        l.itemRef = i.item;
    }
    return l;
}

void Inserir(TDados& d, int nota, const TLinhaDevolvida& l) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, DESCRICAO, COD_BARRA, NCM, CFOP, CST, CSOSN, UNIDADE, QTD, "
        "PRECO, TOTAL, DESCONTO, OUTROS, FRETE, SEGURO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS, BASE_ICMS_ST, VALOR_ICMS_ST, VBCSTRET, "
        "VICMSSTRET, PST_RET, VICMS_SUBSTITUTO, CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, CST_COFINS, "
        "BASE_COFINS_ICMS, ALIQ_COFINS_ICMS, VALOR_COFINS_ICMS, VIPIDEVOL, PDEVOL, EVENDA, GERA_ES, INFO_ADICIONAIS, CHAVE_REF, "
        "ITEM_REF) VALUES (:CODIGO, :FKNFE, :ITEM, :PRODUTO, :DESCRICAO, :COD_BARRA, :NCM, :CFOP, :CST, :CSOSN, :UNIDADE, :QTD, "
        ":PRECO, :TOTAL, :DESCONTO, :OUTROS, :FRETE, :SEGURO, :BASE_ICMS, :ALIQ_ICMS, :VALOR_ICMS, :BASE_ST, :VALOR_ST, "
        ":VBCSTRET, :VICMSSTRET, :PST_RET, :VICMS_SUBSTITUTO, '49', :BASE_PIS, :ALIQ_PIS, :VALOR_PIS, '49', :BASE_COF, "
        ":ALIQ_COF, :VALOR_COF, :VIPIDEVOL, :PDEVOL, 'S', 'N', :INFO, :CHAVE_REF, :ITEM_REF)"));
    q.Param("CODIGO").ComoInteiro(d.CodigoNFe(QStringLiteral("NFE_DETALHE")));
    q.Param("FKNFE").ComoInteiro(nota);
    q.Param("ITEM").ComoInteiro(l.item);
    q.Param("PRODUTO").ComoInteiro(l.produto);
    q.Param("ITEM_REF").ComoInteiro(l.itemRef);
    // The names are the statement's parameters, not its columns: INFO feeds INFO_ADICIONAIS. A
    // parameter added to the SQL needs its pair in one of these two lists or its own line above.
    const std::pair<const char*, const QString*> textos[] = {
        {"DESCRICAO", &l.descricao}, {"COD_BARRA", &l.codBarra}, {"NCM", &l.ncm},   {"CFOP", &l.cfop},
        {"CST", &l.cst},             {"CSOSN", &l.csosn},        {"UNIDADE", &l.unidade}, {"INFO", &l.info},
        {"CHAVE_REF", &l.chaveRef}};
    for (const auto& [nome, v] : textos) q.Param(nome).ComoTexto(*v);
    // baseSt and valorSt are each bound twice, so the ST columns and the retained ST columns hold
    // the same amounts; both are zero on a line without ST.
    const std::pair<const char*, const Decimal*> valores[] = {
        {"QTD", &l.qtd},           {"PRECO", &l.preco},         {"TOTAL", &l.total},         {"DESCONTO", &l.desconto},
        {"OUTROS", &l.outros},     {"FRETE", &l.frete},         {"SEGURO", &l.seguro},       {"BASE_ICMS", &l.baseIcms},
        {"ALIQ_ICMS", &l.aliqIcms}, {"VALOR_ICMS", &l.valorIcms}, {"BASE_ST", &l.baseSt},     {"VALOR_ST", &l.valorSt},
        {"VBCSTRET", &l.baseSt},   {"VICMSSTRET", &l.valorSt},  {"PST_RET", &l.pstRet},      {"VICMS_SUBSTITUTO", &l.vicmsSubstituto},
        {"BASE_PIS", &l.basePis},  {"ALIQ_PIS", &l.aliqPis},    {"VALOR_PIS", &l.valorPis},  {"BASE_COF", &l.baseCof},
        {"ALIQ_COF", &l.aliqCof},  {"VALOR_COF", &l.valorCof},  {"VIPIDEVOL", &l.vipiDevol}, {"PDEVOL", &l.pDevol}};
    for (const auto& [nome, v] : valores) q.Param(nome).ComoDecimal(*v);
    q.Executar();
}

// The note's CFOP is its first line's, which the CFOP table must know.
void AplicarCFOPDaNota(TDados& d, int nota) {
    QString cfop;
    {
        // Lines may carry different CFOPs, but the header takes one: with 5201 on item 1 and 5411
        // on item 2 it gets 5201.
        TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CFOP FROM NFE_DETALHE WHERE FKNFE = :N ORDER BY ITEM"));
        q.Param("N").ComoInteiro(nota);
        q.Abrir();
        if (!q.Vazia()) cfop = Txt(q.Campo(0));
    }
    // A note without lines, or whose first line has a blank CFOP, keeps its header as it is and
    // raises no error.
    if (cfop.isEmpty()) return;
    bool numero = false;
    const int codigo = cfop.toInt(&numero);
    bool cadastrado = false;
    // Text that is not a number skips the lookup and is refused like an unregistered code.
    if (numero) {
        TConsulta q(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM CFOP WHERE CODIGO = :C"));
        q.Param("C").ComoInteiro(codigo);
        q.Abrir();
        cadastrado = q.Campo(0).ComoInteiro() > 0;
    }
    if (!cadastrado)
        throw Excecao(QStringLiteral("CFOP ") + cfop +
                      QStringLiteral(" nao cadastrado na tabela de CFOP. Cadastre-o (menu Fiscal > CFOP) e finalize novamente."));
    TConsulta q(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET CFOP = :C WHERE CODIGO = :N"));
    q.Param("C").ComoInteiro(codigo);
    q.Param("N").ComoInteiro(nota);
    q.Executar();
}
}  // namespace

bool CompraTemChave(TDados& d, int compra, QString& chave) {
    // Cleared first, so an unknown purchase leaves no earlier key behind. A key of another length
    // is still handed back, with false as the result.
    chave.clear();
    TConsulta q(d.Conexao, QStringLiteral("SELECT CHAVE FROM COMPRA WHERE ID = :C"));
    q.Param("C").ComoInteiro(compra);
    q.Abrir();
    if (!q.Vazia()) chave = Txt(q.Campo(0));
    return chave.size() == 44;
}

QString CFOPDevolucaoCompra(const QString& cfopEntrada, bool mesmoEstado) {
    // Keyed by the last three digits, so 1101 and 2101 share an entry.
    static const std::pair<const char*, const char*> kMapa[] = {
        {"101", "201"}, {"111", "201"}, {"116", "201"}, {"120", "201"}, {"401", "410"}, {"403", "411"},
        {"406", "411"}, {"651", "660"}, {"652", "661"}, {"653", "662"}};
    const QString fim = cfopEntrada.trimmed().right(3);
    // Stands for every ending outside the table, an empty CFOP included: 1102 within the state
    // gives 5202.
    QString retorno = QStringLiteral("202");
    for (const auto& [entrada, devolucao] : kMapa)
        if (fim == QLatin1String(entrada)) retorno = QLatin1String(devolucao);
    // The first digit comes from mesmoEstado alone, never from the entry CFOP: 1403 gives 5411
    // within the state and 6411 outside.
    return (mesmoEstado ? QStringLiteral("5") : QStringLiteral("6")) + retorno;
}

int InserirItensNFeDevolucaoCompra(TDados& d, int nota, int devolucao, const QString& chave, int fornecedor, int compra) {
    const TRegras regras = LerRegras(d, fornecedor);
    int item = 0;
    for (const TItemComprado& i : LerItens(d, devolucao)) {
        // Trimmed here because Montar accepts only a key of exactly 44 characters.
        TLinhaDevolvida l = Montar(i, regras, chave.trimmed(), compra);
        // The note numbers its lines from 1 without gaps; the purchase's own item number survives
        // only in itemRef. If purchase items 2 and 5 go back, they become 1 and 2.
        l.item = ++item;
        Inserir(d, nota, l);
    }
    // Checked before totalling, when no line has been inserted yet.
    if (item == 0) throw Excecao(QStringLiteral("Nenhum item com quantidade a devolver."));
    TotalizarNFeDevolucao(d, nota);
    return item;
}

void TotalizarNFeDevolucao(TDados& d, int nota) {
    // Goes first, so a refused CFOP stops the closing before any header total is written.
    AplicarCFOPDaNota(d, nota);
    // The header's discount, freight, insurance and expenses are the lines'
    // (a later save spreads them back as they are); the other totals come from
    // the lines by the editor's own sums.
    {
        // COALESCE makes each sum 0 instead of NULL when the note has no lines.
        TConsulta q(d.Conexao, QStringLiteral(
            "UPDATE NFE_MASTER M SET DESCONTO = (SELECT COALESCE(SUM(D.DESCONTO), 0) FROM NFE_DETALHE D WHERE D.FKNFE = "
            "M.CODIGO), FRETE = (SELECT COALESCE(SUM(D.FRETE), 0) FROM NFE_DETALHE D WHERE D.FKNFE = M.CODIGO), SEGURO = (SELECT "
            "COALESCE(SUM(D.SEGURO), 0) FROM NFE_DETALHE D WHERE D.FKNFE = M.CODIGO), OUTROS = (SELECT COALESCE(SUM(D.OUTROS), 0) "
            "FROM NFE_DETALHE D WHERE D.FKNFE = M.CODIGO) WHERE M.CODIGO = :N"));
        q.Param("N").ComoInteiro(nota);
        q.Executar();
    }
    // Built only after the UPDATE has run, so anything it reads from the header already has the
    // new sums.
    TNotaNFe(d, nota).RecalcularTotais();
}
}  // namespace DevolucaoCompraNFe
