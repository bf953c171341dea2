// A sale's NFC-e record and document: NFCE_MASTER and its items written from the
// sale (kits split, taxes of each item), the total checked against the sale's,
// and the document filled from the record, the company and the payments.
#include "checkout/EmissaoNFCeVenda.h"

#include "catalog/DMEstoque.h"
#include "catalog/SerieProduto.h"
#include "checkout/EstoqueFiscalInsuficiente.h"
#include "checkout/FechamentoVenda.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/ConsultaCompartilhada.h"
#include "core/data/Formatacao.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/data/Dados.h"
#include "core/data/ItemKitFiscal.h"
#include "core/log/Log.h"
#include "fiscal/nfce/NumeroPendenteNFCe.h"
#include "fiscal/nfce/TaxaServicoNFCe.h"
#include "fiscal/nfe/CartaoNFCe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/LeiturasFiscais.h"
#include "fiscal/rules/MontadorItemFiscal.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "fiscal/rules/ValidacaoNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/HoraLegal.h"
#include "platform/fiscal/Xml.h"
#include "pos/RegrasPagamento.h"

#include <QRegularExpression>
#include <optional>

using namespace LeituraNFCeVenda;

namespace {
// Everything but digits is dropped, so "12.345-6" gives "123456" and text with no digits gives an
// empty string. PreencherNFCe reads that empty result as a consumer who gave no document.
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// A stand-alone machine's card line bound to its machine, brand and receipt
// (the payment binding of Ceará): the card group carries what was captured.
// Columns of the payment query: 0 type … 9 method, 10 brand, 11 acquirer's
// CNPJ, 12 terminal id, 13 payer's CNPJ, 14 NSU.
void CartaoVinculado(const TConsulta& q, TConexao& c, TCard& card, TDetPag& p) {
    // Value 2 declares a card captured outside the system, which is why brand, acquirer and
    // receipt have to come from the payment line itself.
    card.tpIntegra = QStringLiteral("2");
    card.tBand = CartaoNFCe::BandeiraNFCeResolvida(c, q.Campo(9).ComoInteiro(), q.Campo(10).ComoTexto().trimmed());
    card.CNPJ = SoAlfanumericoMaiusculo(q.Campo(11).ComoTexto());
    // Column 7 is REDECNPJ, used only when the acquirer's own column yields nothing.
    if (card.CNPJ.isEmpty()) card.CNPJ = SoAlfanumericoMaiusculo(q.Campo(7).ComoTexto());
    // Takes the first non-blank of the authorization code, the NSU and PGWEB_RECNUM, in that
    // order. Trimming comes before the test, so a column holding only spaces falls through to the
    // next one.
    for (const int coluna : {6, 14, 5})
        if (card.cAut.isEmpty()) card.cAut = q.Campo(coluna).ComoTexto().trimmed().left(128);
    card.idTermPag = q.Campo(12).ComoTexto().trimmed();
    const QString pagador = SoAlfanumericoMaiusculo(q.Campo(13).ComoTexto());
    // Only a 14-character value is taken as the payer's CNPJ. With any other length both CNPJPag
    // and UFPag stay unset, so the state never appears without the payer.
    if (pagador.size() == 14) {
        p.CNPJPag = pagador;
        p.UFPag = QStringLiteral("CE");
    }
}
Decimal D2(const Decimal& v) { return v.Arredondado(2); }
Decimal Pct(const Decimal& base, const Decimal& aliquota) { return (base * aliquota).Dividido(Decimal::DeInteiro(100), 6); }

// Approximate taxes of a line by its NCM (law of tax transparency).
struct TTributoAproximado {
    // Amounts in money, not rates. The federal share goes to either fed or imp, never to both.
    Decimal fed, est, mun, imp;
};
// Multiplies the item's base by the percentages of the first IBPT row found for the NCM's digits,
// each result rounded to cents. A base of 100.00 with a state rate of 18 gives est = 18.00. An NCM
// without a row leaves all four amounts at zero.
TTributoAproximado TributoAproximado(TConexao& c, const QString& ncm, const QString& cst, const Decimal& base, int produto,
                                     const QString& descricao) {
    TTributoAproximado t;
    bool achou = false;
    LerUm(c, QStringLiteral("SELECT FIRST 1 NACIONALFEDERAL, IMPORTADOSFEDERAL, ESTADUAL, MUNICIPAL FROM IBPT WHERE CODIGO = :N"),
          [&](TConsulta& q) { q.Param("N").ComoTexto(Digitos(ncm)); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              achou = true;
              auto p = [&](int i) { return D2(Pct(base, TextoParaDecimal(q.Campo(i).ComoTexto()))); };
              t.mun = p(3);
              t.est = p(2);
              // Origins 1, 2, 6 and 7 are the foreign goods, which take the IMPORTADOSFEDERAL
              // rate; the rest take NACIONALFEDERAL.
              const QString origem = OrigemDoCST(cst);
              if (origem == "1" || origem == "2" || origem == "6" || origem == "7") t.imp = p(1);
              else t.fed = p(0);
          });
    // A missing NCM is only logged. These amounts inform the consumer and are not tax due, so the
    // sale's note goes on without them.
    if (!achou)
        LogAviso(kFiscal, QStringLiteral("NCM fora da tabela IBPT: tributo aproximado do item saiu zero"),
                 QStringLiteral("produto %1 NCM %2 - %3").arg(produto).arg(ncm, descricao.left(60)));
    return t;
}

// The tax reform's IBS/CBS groups: switched on for the company, from 1 April
// 2026 in production and at once in homologation.
bool ReformaAtiva(const TEmpresa& e) {
    // The company's own switch is required in both environments; the date matters only when
    // ambiente is 0. GerarNFCeDaVenda asks this for the item rows and PreencherNFCe asks it again
    // for the document.
    return e.ativarReforma && (Relogio::Agora().date() >= QDate(2026, 4, 1) || e.ambiente != 0);
}

// One fiscal item of the note: a sale item, or a component of a split kit.
struct TItemFiscalDaVenda {
    // Zero means "none" in each of these. codigo is the sale line's own row and is used to find
    // the serial. GerarNFCeDaVenda fills this struct by position, and the neighbouring fields
    // share a type, so reordering them would compile and silently swap values.
    int codigo = 0, produto = 0, similar = 0, grade = 0, lote = 0;
    // valor is the line before desconto is taken off and outros is added; the tax base is computed
    // from the three.
    Decimal qtd, preco, valor, desconto, outros;
    QString descricao;
};

// Turns one sold line into the lines the note will carry. A product that is not to be split comes
// back unchanged as a list of one, so the caller handles both cases with the same loop.
std::vector<TItemFiscalDaVenda> ItensFiscaisDoItem(TDados& d, const TItemFiscalDaVenda& vendido) {
    if (!DeveExplodirKitFiscal(d, vendido.produto)) return {vendido};
    // The kit's value, discount and surcharge go in whole and come back distributed over the
    // components, which is what keeps the note's total equal to the sale's.
    const TItensKitFiscal partes =
        ExplodirKitFiscal(d, vendido.codigo, vendido.produto, vendido.valor, vendido.desconto, vendido.outros);
    // A kit that yields no components is written as it was sold; returning the empty list would
    // drop its value from the note.
    if (partes.empty()) return {vendido};
    std::vector<TItemFiscalDaVenda> itens;
    for (const TItemKitFiscal& k : partes) {
        // codigo, similar, grade and lote stay at zero: they belong to the kit's line, so a
        // component is written with no batch or grade and is not replaced by a similar product.
        TItemFiscalDaVenda i;
        i.produto = k.ID_PRODUTO;
        i.qtd = k.QTD;
        i.preco = k.PRECO;
        i.valor = k.VALOR_ITEM;
        i.desconto = k.VDESCONTO;
        i.outros = k.ACRESCIMO;
        // The kit's description is kept because it names the item the operator sees in the sale,
        // should the component turn out to be missing from PRODUTO.
        i.descricao = vendido.descricao;
        itens.push_back(i);
    }
    return itens;
}

// The IBS/CBS columns of an item: base net of ICMS, PIS and COFINS, the
// class and CST the database resolves for the product, the company's rates.
struct TIBSCBSDoItem {
    Decimal base, aliqIBS, valorIBS, aliqCBS, valorCBS;
    QString classe, cst;
};
// Needs the item's ICMS, PIS and COFINS already worked out in parcelas, as the base depends on
// them. The class and CST come through leituras, which the caller shares among all items of the
// note.
TIBSCBSDoItem IBSCBSDoItem(TConexao& c, TLeiturasFiscais& leituras, const TEmpresa& e, int produto,
                           const TParcelasItem& parcelas) {
    TIBSCBSDoItem r;
    r.base = BaseIBSCBS(parcelas);
    const TReformaInfo& info = leituras.Reforma(c, produto, TModeloItem::miNFCe65);
    r.classe = info.cClassTrib;
    r.cst = info.CST;
    LerAliquotasIBSCBS(e.aliqIBS, e.aliqCBS, r.aliqIBS, r.aliqCBS);
    // The IBS rate is rounded to four places before it is applied, so the stored value follows
    // from the stored rate.
    r.aliqIBS = ArredondarPar(r.aliqIBS, 4);
    r.valorIBS = D2(Pct(r.base, r.aliqIBS));
    r.valorCBS = D2(Pct(r.base, r.aliqCBS));
    return r;
}

// Computes the taxes of one fiscal item and writes its NFCE_DETALHE row. The product's fiscal data
// is read from PRODUTO at this moment, so a correction to the product takes effect when the note
// is generated again. It runs inside the atomic write of GerarNFCeDaVenda.
void InserirItemFiscal(TDados& d, TLeiturasFiscais& leituras, int nota, int numeroItem, const TItemFiscalDaVenda& it,
                       const TEmpresa& emp, bool reforma) {
    TConexao& c = d.Conexao;
    // With fiscal stock switched on, a line that has a similar product is written under that
    // product: its code, NCM, CST and rates replace those of the product sold, while the money
    // stays that of the line.
    const bool similar = emp.estoqueFiscal && it.similar > 0;
    const int produto = similar ? it.similar : it.produto;
    // The amount really charged: 100.00 less 10.00 of discount plus 5.00 of surcharge gives 95.00.
    const Decimal base = it.valor - it.desconto + it.outros;
    TConsulta p(c, QStringLiteral("SELECT CODBARRA, NCM, CFOP, CEST, TIPO, UNIDADE, CSOSN, CSTICMS, CSTS, ALIQ_ICM, "
                                  "REDUCAO_BASE, ALIQ_PIS, ALIQ_COF, PST_RET, P_FCP_ST_RET, DESCRICAO FROM PRODUTO WHERE CODIGO = :P"));
    p.Param("P").ComoInteiro(produto);
    p.Abrir();
    if (p.Vazia())
        throw Excecao(QStringLiteral("Produto codigo %1 (\"%2\") nao esta mais cadastrado. Edite ou exclua o item antes de "
                                     "emitir a NFC-e.").arg(it.produto).arg(it.descricao));
    const Decimal aliqIcm = Dec(p.Campo(9)), reducao = Dec(p.Campo(10)), aliqPis = Dec(p.Campo(11)), aliqCof = Dec(p.Campo(12));
    // CRT 1 and 4 are Simples Nacional and MEI, whose items carry no ICMS rate, base or value
    // here. CRT 2 follows the normal regime.
    const bool simples = emp.crt == 1 || emp.crt == 4;
    const Decimal cem = Decimal::DeInteiro(100);
    Decimal baseIcms, valorIcms, aliqIcms;
    if (!simples) {
        aliqIcms = aliqIcm;
        // The part of the base left after the reduction. With 33.33% the factor is 0.6667, so a
        // base of 100.00 becomes 66.67 and 18% of it is 12.0006, stored as 12.00.
        const Decimal fator = (cem - reducao).Dividido(cem, 6);
        // Without a rate the base is zero too, so the row does not show a taxed base for an item
        // that pays no ICMS.
        baseIcms = aliqIcm > Decimal() ? (reducao > Decimal() ? base * fator : base) : Decimal();
        valorIcms = Pct(base * fator, aliqIcm);
    }
    // PIS and COFINS (and IBS/CBS) leave out of their base the ICMS the note
    // shows for the item: its own ICMS group's value, with the reduction of
    // the base; nothing where the note shows none (Simples, CST 40/41/60...).
    const QString cst = CSTICMSParaEnum(UltimosDigitos(p.Campo(7).ComoTexto(), 2), false);
    // Rounded before it is subtracted, so that the PIS and COFINS base matches the ICMS amount
    // printed on the note to the cent.
    const Decimal icmsNaNota = !simples && CSTComICMSProprio(cst) ? D2(valorIcms) : Decimal();
    // For a base of 100.00 with 18.00 of ICMS this gives 82.00; PIS at 1.65% is then 1.35 and
    // COFINS at 7.60% is 6.23.
    const Decimal basePC = D2(base - icmsNaNota);
    const Decimal valorPis = D2(Pct(basePC, aliqPis)), valorCof = D2(Pct(basePC, aliqCof));
    // The approximate taxes use the full amount charged, not the base already net of ICMS.
    const TTributoAproximado trib =
        TributoAproximado(c, p.Campo(1).ComoTexto().trimmed(), p.Campo(7).ComoTexto(), base, produto, p.Campo(15).ComoTexto());
    // Stays empty while the reform is off, and that emptiness later decides between real values
    // and NULL in the IBS/CBS columns.
    std::optional<TIBSCBSDoItem> ibs;
    if (reforma) {
        TParcelasItem parcelas;
        parcelas.vProd = it.valor;
        parcelas.vOutro = it.outros;
        parcelas.vDesc = it.desconto;
        parcelas.vICMS = icmsNaNota;
        parcelas.vPIS = valorPis;
        parcelas.vCOFINS = valorCof;
        ibs = IBSCBSDoItem(c, leituras, emp, produto, parcelas);
    }
    TConsulta i(c, QStringLiteral(
                       "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, FK_LOTE, FK_GRADE, COD_BARRA, NCM, CFOP, CEST, "
                       "TIPO, UNIDADE, CSOSN, PST_RET, P_FCP_ST_RET, CST, CST_PIS, CST_COFINS, QTD, PRECO, VALOR_ITEM, VDESCONTO, "
                       "OUTROS, TOTAL, ALIQ_ICMS, P_REDUCAO_ICMS, BASE_ICMS, VALOR_ICMS, ALIQ_PIS_ICMS, BASE_PIS_ICMS, VALOR_PIS_ICMS, "
                       "ALIQ_COFINS_ICMS, BASE_COFINS_ICMS, VALOR_COFINS_ICMS, BASE_ISS, ALIQ_ISS, VALOR_ISS, TRIB_FED, TRIB_EST, "
                       "TRIB_MUN, TRIB_IMP, BASE_IBS_CBS, CCLASS_TRIB, CST_IBS_CBS, ALIQ_IBS_UF, VALOR_IBS_UF, ALIQ_IBS_MUN, "
                       "VALOR_IBS_MUN, ALIQ_CBS, VALOR_CBS, VALOR_IS, NUMERO_SERIE) VALUES (:C, :N, :P, :I, :L, :G, :CB, :NCM, :CFOP, :CEST, "
                       ":T, :U, :CSOSN, :PST, :PFCP, :CST, :CSTS, :CSTS2, :Q, :PR, :VI, :VD, :O, :TOT, :AI, :RI, :BI, :VIC, :AP, :BP, :VP, "
                       ":AC, :BC, :VC, 0, 0, 0, :TF, :TE, :TM, :TI, :BIBS, :CCL, :CSTIBS, :AIBS, :VIBS, :AMUN, :VMUN, :ACBS, "
                       ":VCBS, :VIS, :NS)"));
    i.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFCe(QStringLiteral("NFCE_DETALHE"))));
    // FKVENDA holds the CODIGO of NFCE_MASTER here, not that of the sale. The delete, the totals
    // and the reading of the items all filter by that same note code.
    i.Param("N").ComoInteiro(nota);
    i.Param("P").ComoInteiro(produto);
    i.Param("I").ComoInteiro(numeroItem);
    // Batch and grade belong to the product sold, so they are left NULL when a similar product
    // takes its place.
    if (!similar && it.lote > 0) i.Param("L").ComoInteiro(it.lote);
    else i.Param("L").Nulo();
    if (!similar && it.grade > 0) i.Param("G").ComoInteiro(it.grade);
    else i.Param("G").Nulo();
    // The serial sold on the sale's line; a kit's components carry none.
    const QString serie = TSerieProduto::SerieDoItemVenda(d, it.codigo);
    if (serie.isEmpty()) i.Param("NS").Nulo();
    else i.Param("NS").ComoTexto(serie);
    // Barcode, type and unit are cut to 14, 1 and 3 characters before they are written; the other
    // texts go as the product has them.
    i.Param("CB").ComoTexto(p.Campo(0).ComoTexto().left(14));
    i.Param("NCM").ComoTexto(p.Campo(1).ComoTexto());
    i.Param("CFOP").ComoTexto(p.Campo(2).ComoTexto());
    i.Param("CEST").ComoTexto(p.Campo(3).ComoTexto());
    i.Param("T").ComoTexto(p.Campo(4).ComoTexto().left(1));
    i.Param("U").ComoTexto(p.Campo(5).ComoTexto().left(3));
    i.Param("CSOSN").ComoTexto(p.Campo(6).ComoTexto());
    i.Param("PST").ComoDecimal(Dec(p.Campo(13)));
    i.Param("PFCP").ComoDecimal(Dec(p.Campo(14)));
    i.Param("CST").ComoTexto(p.Campo(7).ComoTexto());
    // The product has a single CST column for both contributions, so PIS and COFINS receive the
    // same code.
    i.Param("CSTS").ComoTexto(p.Campo(8).ComoTexto());
    i.Param("CSTS2").ComoTexto(p.Campo(8).ComoTexto());
    // A similar product goes as one unit priced at the whole line: 3 units at 10.00 become 1 at
    // 30.00, and quantity times price still gives VALOR_ITEM.
    i.Param("Q").ComoDecimal(similar ? Decimal::DeInteiro(1) : it.qtd);
    i.Param("PR").ComoDecimal(similar ? it.valor : it.preco);
    i.Param("VI").ComoDecimal(it.valor);
    i.Param("VD").ComoDecimal(it.desconto);
    i.Param("O").ComoDecimal(it.outros);
    // The item's own total (what the month's check adds to OUTROS).
    i.Param("TOT").ComoDecimal(it.valor - it.desconto);
    i.Param("AI").ComoDecimal(aliqIcms);
    i.Param("RI").ComoDecimal(simples ? Decimal() : reducao);
    i.Param("BI").ComoDecimal(D2(baseIcms));
    i.Param("VIC").ComoDecimal(D2(valorIcms));
    i.Param("AP").ComoDecimal(aliqPis);
    // A zero rate stores a zero base, for PIS here and for COFINS below, although basePC itself is
    // not zero.
    i.Param("BP").ComoDecimal(aliqPis > Decimal() ? basePC : Decimal());
    i.Param("VP").ComoDecimal(valorPis);
    i.Param("AC").ComoDecimal(aliqCof);
    i.Param("BC").ComoDecimal(aliqCof > Decimal() ? basePC : Decimal());
    i.Param("VC").ComoDecimal(valorCof);
    i.Param("TF").ComoDecimal(trib.fed);
    i.Param("TE").ComoDecimal(trib.est);
    i.Param("TM").ComoDecimal(trib.mun);
    i.Param("TI").ComoDecimal(trib.imp);
    if (ibs) {
        i.Param("BIBS").ComoDecimal(ibs->base);
        i.Param("CCL").ComoTexto(ibs->classe);
        i.Param("CSTIBS").ComoTexto(ibs->cst);
        i.Param("AIBS").ComoDecimal(ibs->aliqIBS);
        i.Param("VIBS").ComoDecimal(ibs->valorIBS);
        i.Param("ACBS").ComoDecimal(ibs->aliqCBS);
        i.Param("VCBS").ComoDecimal(ibs->valorCBS);
    } else {
        // With the reform off, base, class, CST and rates are NULL, meaning not applicable, while
        // the two values are zero.
        for (const char* nulo : {"BIBS", "CCL", "CSTIBS", "AIBS", "ACBS"}) i.Param(nulo).Nulo();
        i.Param("VIBS").ComoDecimal(Decimal());
        i.Param("VCBS").ComoDecimal(Decimal());
    }
    // The whole IBS goes in the state's columns; the municipal share and the IS are written as
    // zero.
    i.Param("AMUN").ComoDecimal(Decimal());
    i.Param("VMUN").ComoDecimal(Decimal());
    i.Param("VIS").ComoDecimal(Decimal());
    i.Executar();
}
}  // namespace

// Only tells whether some item lacks fiscal stock; the list itself comes from
// ItensSemEstoqueFiscal.
bool TEmissaoNFCeVenda::ProdutosSemEstoqueFiscal(int venda) {
    return !ItensSemEstoqueFiscal(d.Conexao, venda).empty();
}

// Gives the number kept on the row of a SAT sale. The terminal's starting number wins while its
// switch is on; after that it is the highest number of this series and company plus one, so 41
// gives 42. A series with no rows starts at numeracaoInicial.
int TEmissaoNFCeVenda::ReferenciaDoCupomSAT(int empresa, const QString& serie, const TTerminal& term) {
    TConexao& c = d.Conexao;
    if (term.usarNumeroInicial) {
        // The starting number serves once. The switch goes off before the number is returned,
        // otherwise each new coupon from this computer would get the same reference.
        d.GravarAtomico(QStringLiteral("numero inicial do terminal"), [&] {
            Executar(c, QStringLiteral("UPDATE VENDAS_TERMINAIS SET USAR_NUMERO_INICIAL = 'N' WHERE NOME = :N"),
                     [&](TConsulta& q) { q.Param("N").ComoTexto(m_amb.computador); });
        });
        return term.numeracaoInicial;
    }
    int maior = 0;
    LerUm(c, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM NFCE_MASTER WHERE SERIE = :S AND FKEMPRESA = :E"),
          [&](TConsulta& q) {
              q.Param("S").ComoTexto(serie);
              q.Param("E").ComoInteiro(empresa);
          },
          [&](TConsulta& q) { maior = q.Vazia() ? 0 : q.Campo(0).ComoInteiro(); });
    return maior > 0 ? maior + 1 : term.numeracaoInicial;
}

// Creates the sale's NFCE_MASTER row or reuses the latest one, rewrites its header and items from
// the sale as it stands now, and returns the row's code. It can be called again for the same sale:
// number and code are kept and the items replaced. PreencherNFCe builds the document from what is
// left here.
int TEmissaoNFCeVenda::GerarNFCeDaVenda(int venda) {
    TConexao& c = d.Conexao;
    const TVenda v = LerVenda(c, venda);
    const TEmpresa emp = LerEmpresa(c, v.empresa);
    const TTerminal term = LerTerminal(c, m_amb.computador);
    int nota = 0, numero = 0;
    QString situacao, serie = term.serie;
    // A sale may have more than one row; the highest CODIGO is the current attempt. With no row,
    // nota and numero stay at zero and situacao stays empty.
    LerUm(c, QStringLiteral("SELECT FIRST 1 CODIGO, NUMERO, SITUACAO, SERIE FROM NFCE_MASTER WHERE FK_VENDA = :V ORDER BY CODIGO DESC"),
          [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              nota = q.Campo(0).ComoInteiro();
              numero = q.Campo(1).ComoInteiro();
              situacao = q.Campo(2).ComoTexto().trimmed();
              // The row's own series replaces the terminal's, so a note retried on another
              // computer keeps number and series together.
              if (!q.Campo(3).ComoTexto().trimmed().isEmpty()) serie = q.Campo(3).ComoTexto().trimmed();
          });
    const bool sat = emp.CupomSAT();
    // A number is taken (and committed) before the row is written; it stays
    // on the row through refusals and rejections. A SAT coupon's number is
    // the device's: the row's own is only a reference of this series.
    if (sat && nota == 0) {
        numero = ReferenciaDoCupomSAT(v.empresa, serie, term);
    } else if (!sat && numero <= 0 && situacao != QLatin1String("T")) {
        // Reached when there is no row, or when the row has no number yet. A row already holding
        // number 57 skips this and is sent again as 57. A row in situation T gets no number, even
        // at zero.
        numero = TNumeracaoFiscal(c).ProximoNumeroFiscal(QStringLiteral("65"), v.empresa, serie, term.numeracaoInicial,
                                                        term.usarNumeroInicial);
        if (term.usarNumeroInicial)
            d.GravarAtomico(QStringLiteral("numero inicial do terminal"), [&] {
                Executar(c, QStringLiteral("UPDATE VENDAS_TERMINAIS SET USAR_NUMERO_INICIAL = 'N' WHERE NOME = :N"),
                         [&](TConsulta& q) { q.Param("N").ComoTexto(m_amb.computador); });
            });
    }
    // A new row takes this code, but an existing row keeps the one it has: the UPDATE below uses
    // it only where CNF is empty. The code is part of the access key, so changing it would change
    // the key.
    const QString cnf = ChaveAcesso::CodigoNumerico(numero);
    // When the service charge becomes an item of its own, this holds its data; otherwise the
    // surcharge stays in the items' OUTROS. A SAT coupon never gets the separate item.
    const std::optional<TTaxaServico> taxa =
        sat ? std::nullopt : TaxaDeServicoComoItem(emp.taxaServico, v.acrescimo, emp.produtoTaxaServico, emp.ativarReforma, emp.uf);
    const bool reforma = ReformaAtiva(emp);
    // Header, items and totals form one atomic write, so no reader finds a master whose totals
    // belong to another set of items. nota is captured by reference because a new row gets its
    // code in here.
    d.GravarAtomico(QStringLiteral("registro fiscal da venda"), [&] {
        if (nota == 0) {
            nota = static_cast<int>(d.CodigoNFCe(QStringLiteral("NFCE_MASTER")));
            Executar(c, QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, FK_VENDA, MODELO, SERIE, NUMERO, CNF, SITUACAO, FKEMPRESA, "
                                       "ID_EMITENTE) VALUES (:C, :V, :M, :S, :N, :CNF, 'O', :E, :E2)"),
                     [&](TConsulta& q) {
                         q.Param("C").ComoInteiro(nota);
                         // 59 is the fiscal model of the SAT coupon and 65 that of the NFC-e.
                         q.Param("M").ComoTexto(sat ? QStringLiteral("59") : QStringLiteral("65"));
                         q.Param("V").ComoInteiro(venda);
                         q.Param("S").ComoTexto(serie);
                         q.Param("N").ComoInteiro(numero);
                         q.Param("CNF").ComoTexto(cnf);
                         q.Param("E").ComoInteiro(v.empresa);
                         q.Param("E2").ComoInteiro(v.empresa);
                     });
        } else {
            if (situacao == QLatin1String("R"))
                LogInfo(kFiscal, QStringLiteral("NFC-e recusada volta a ser tentativa nova"),
                        QStringLiteral("venda %1 | numero %2 serie %3 | mesmo numero").arg(venda).arg(numero).arg(serie));
            // Only a row in situation R loses its key, XML and protocol and goes back to O; in
            // other situations they stay as they are. SITUACAO is assigned last, after the tests
            // that depend on it.
            Executar(c, QStringLiteral("UPDATE NFCE_MASTER SET NUMERO = :N, CNF = COALESCE(NULLIF(CNF, ''), :CNF), "
                                       "CHAVE = IIF(SITUACAO = 'R', NULL, CHAVE), XML = IIF(SITUACAO = 'R', NULL, XML), "
                                       "PROTOCOLO = IIF(SITUACAO = 'R', NULL, PROTOCOLO), "
                                       "SITUACAO = IIF(SITUACAO = 'R', 'O', SITUACAO) WHERE CODIGO = :C"),
                     [&](TConsulta& q) {
                         q.Param("N").ComoInteiro(numero);
                         q.Param("CNF").ComoTexto(cnf);
                         q.Param("C").ComoInteiro(nota);
                     });
        }
        // The rest of the header is refreshed from the sale on each call, for new and reused rows
        // alike. ID_CLIENTE is the exception: a customer already on the row is kept. The dates are
        // the database's current date, so a retry on the next day carries that day.
        Executar(c, QStringLiteral("UPDATE NFCE_MASTER SET FKEMPRESA = :E, ID_CLIENTE = COALESCE(ID_CLIENTE, :CLI), FK_USUARIO = :U, "
                                   "FK_CAIXA = :CX, FK_VENDEDOR = :VEN, CPF_NOTA = :CPF, TIPO_DESCONTO = :TD, TROCO = :TR, "
                                   "DINHEIRO = :DI, OBSERVACOES = :OBS, SERIE = :S, DATA_EMISSAO = CURRENT_DATE, "
                                   "DATA_SAIDA = CURRENT_DATE WHERE CODIGO = :C"),
                 [&](TConsulta& q) {
                     q.Param("E").ComoInteiro(v.empresa);
                     if (v.cliente > 0) q.Param("CLI").ComoInteiro(v.cliente);
                     else q.Param("CLI").Nulo();
                     q.Param("U").ComoInteiro(v.usuario);
                     q.Param("CX").ComoInteiro(v.caixa);
                     q.Param("VEN").ComoInteiro(v.vendedor);
                     q.Param("CPF").ComoTexto(v.cpf);
                     q.Param("TD").ComoTexto(v.tipoDesconto);
                     q.Param("TR").ComoDecimal(v.troco);
                     q.Param("DI").ComoDecimal(v.dinheiro);
                     q.Param("OBS").ComoTexto(v.observacoes);
                     q.Param("S").ComoTexto(serie);
                     q.Param("C").ComoInteiro(nota);
                 });
        // Without this, generating the note again would add a second set of items and double its
        // totals.
        Executar(c, QStringLiteral("DELETE FROM NFCE_DETALHE WHERE FKVENDA = :C"), [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); });

        // The fiscal items, numbered from 1: a kit split in fiscal documents
        // gives one item per component.
        std::vector<TItemFiscalDaVenda> itens;
        {
            // The LEFT JOIN keeps a line whose product was deleted. InserirItemFiscal then stops
            // with a message about it; an inner join would leave the line out without a word.
            TConsulta q(c, QStringLiteral("SELECT I.CODIGO, I.ID_PRODUTO, I.ID_PRODUTO_SIMILAR, I.FK_GRADE, I.FK_LOTE, I.QTD, I.PRECO, "
                                          "I.VALOR_ITEM, I.VDESCONTO, I.ACRESCIMO, P.DESCRICAO FROM VENDAS_DETALHE I LEFT JOIN PRODUTO P "
                                          "ON P.CODIGO = I.ID_PRODUTO WHERE I.FKVENDA = :V ORDER BY I.ITEM"));
            q.Param("V").ComoInteiro(venda);
            q.Abrir();
            // Values go in the order the struct declares its fields. When the service charge is an
            // item of its own, each line's surcharge is read as zero, or the same money would
            // count twice: 100.00 of goods with a 10.00 charge must total 110.00, not 120.00.
            for (; !q.Eof(); q.Proximo())
                itens.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                                 q.Campo(3).ComoInteiro(), q.Campo(4).ComoInteiro(), Dec(q.Campo(5)), Dec(q.Campo(6)),
                                 Dec(q.Campo(7)), Dec(q.Campo(8)), taxa ? Decimal() : Dec(q.Campo(9)),
                                 q.Campo(10).ComoTexto().trimmed()});
        }
        // Counts across sale lines and kit components: a kit of two parts followed by a plain
        // product gives 1, 2 and 3. After the loops it holds the next free number, which the
        // service charge takes.
        int numeroItem = 1;
        TLeiturasFiscais leituras;  // a product sold on several lines resolves its class once
        for (const TItemFiscalDaVenda& vendido : itens)
            for (const TItemFiscalDaVenda& it : ItensFiscaisDoItem(d, vendido))
                InserirItemFiscal(d, leituras, nota, numeroItem++, it, emp, reforma);
        // Has to come before the totals, which are summed from the rows already written.
        if (taxa) LancarTaxaDeServico(d, nota, numeroItem, v.acrescimo, *taxa, emp.produtoTaxaServico);
        SomarTotaisDaNota(c, nota);
    });
    return nota;
}

// Builds one UPDATE in which each master column is a subquery over the note's items. The two lists
// are paired by position, so a new total needs its expression and its column at the same index in
// both.
void TEmissaoNFCeVenda::SomarTotaisDaNota(TConexao& c, int nota) {
    // The master's totals are the sums of its items.
    const QStringList somas{"VALOR_ITEM", "VDESCONTO", "OUTROS", "VALOR_ITEM - VDESCONTO + OUTROS", "BASE_ICMS", "VALOR_ICMS",
                            "BASE_PIS_ICMS", "VALOR_PIS_ICMS", "BASE_COFINS_ICMS", "VALOR_COFINS_ICMS", "TRIB_MUN",
                            "TRIB_EST", "TRIB_FED", "TRIB_IMP"};
    const QStringList colunas{"SUBTOTAL", "DESCONTO", "OUTROS", "TOTAL", "BASEICMS", "TOTALICMS", "BASEICMSPIS",
                              "TOTALICMSPIS", "BASEICMSCOF", "TOTALICMSCOFINS", "TRIB_MUN", "TRIB_EST", "TRIB_FED", "TRIB_IMP"};
    QStringList sets;
    // The first pass gives SUBTOTAL = the sum of VALOR_ITEM with parameter C0, the next uses C1,
    // and so on. COALESCE turns the total of a note without items into 0 instead of NULL.
    for (int k = 0; k < somas.size(); ++k)
        sets << QStringLiteral("%1 = (SELECT COALESCE(SUM(%2), 0) FROM NFCE_DETALHE D WHERE D.FKVENDA = :C%3)")
                    .arg(colunas[k], somas[k]).arg(k);
    TConsulta t(c, QStringLiteral("UPDATE NFCE_MASTER SET %1, BASEISS = 0, TOTALISS = 0 WHERE CODIGO = :C").arg(sets.join(", ")));
    // Each subquery has its own parameter name, and all of them receive the same note code.
    for (int k = 0; k < somas.size(); ++k) t.Param(QStringLiteral("C%1").arg(k)).ComoInteiro(nota);
    t.Param("C").ComoInteiro(nota);
    t.Executar();
}

// Returns an empty text when the totals agree and the message for the operator when they do not;
// stopping the issue is up to the caller. It reads both totals again, so it must run after
// SomarTotaisDaNota.
QString TEmissaoNFCeVenda::ConferirTotalDaNota(int venda, int nota) {
    const Decimal daNota = LerNota(nota).total, daVenda = LerVenda(d.Conexao, venda).total;
    const Decimal dif = daNota - daVenda;
    // Compares the absolute difference, so a note above or below the sale is caught alike. A
    // difference equal to the tolerance already counts as a mismatch.
    if ((dif < Decimal() ? -dif : dif) < Decimal(5, 3)) return {};
    LogAviso(kFiscal, QStringLiteral("total da nota diferente do total da venda"),
             QStringLiteral("venda %1 | itens %2 | tela %3 | diferenca %4").arg(venda).arg(daNota.ParaTexto(), daVenda.ParaTexto(),
                                                                                 dif.ParaTexto()));
    return QString::fromUtf8("Os itens desta venda mudaram depois que a tela de pagamento abriu.\r\n\r\nTotal dos itens da nota: "
                             "R$ %1\r\nTotal usado no pagamento: R$ %2\r\n\r\nA nota NÃO foi enviada e o número NÃO foi gasto. "
                             "Feche esta tela, confira os itens da venda no caixa e refaça o pagamento.")
        .arg(D2(daNota).ParaTexto(), D2(daVenda).ParaTexto());
}

// Builds the document in memory from the row left by GerarNFCeDaVenda, which must have run before:
// number, code and items come from there, issuer data from the company and means of payment from
// the sale. A total that disagrees or a blocked payment ends it with an exception, so no partial
// document is returned.
TNFe TEmissaoNFCeVenda::PreencherNFCe(int venda, int nota, bool offline) {
    try {
        TConexao& c = d.Conexao;
        const TVenda v = LerVenda(c, venda);
        const TEmpresa emp = LerEmpresa(c, v.empresa);
        const TNotaLida n = LerNota(nota);
        // The issuer's legal time, whatever the computer's own zone.
        const QDateTime agora = HoraLegal::Agora(emp.uf, emp.idCidade);
        TNFe nfe;
        TIde& ide = nfe.infNFe.ide;
        ide.cUF = emp.idUf;
        ide.cNF = n.cnf;
        ide.natOp = QStringLiteral("VENDA");
        ide.mod = QStringLiteral("65");
        // The document takes the series as a plain number: "001" becomes "1", and an empty or
        // non-numeric series becomes "1" as well.
        ide.serie = QString::number(qMax(1, n.serie.toInt()));
        ide.nNF = QString::number(n.numero);
        // One reading of the clock serves the issue time, the start of contingency and the year
        // given to the tax builder, so they cannot disagree.
        ide.dhEmi = agora;
        // The fixed codes from here on describe a counter sale: outgoing, within the state, a
        // normal note, to a final consumer who is present, printed as an NFC-e receipt.
        ide.tpNF = QStringLiteral("1");
        ide.idDest = QStringLiteral("1");
        ide.cMunFG = emp.idCidade;
        ide.tpImp = QStringLiteral("4");
        // Type 9 is the NFC-e's offline contingency, and the layout then asks for the time it
        // began and a justification; in normal issue both stay out.
        ide.tpEmis = offline ? QStringLiteral("9") : QStringLiteral("1");
        if (offline) {
            ide.dhCont = agora;
            ide.xJust = QString::fromUtf8("Problema com conexão de Internet");
        }
        ide.tpAmb = QString::number(m_amb.config.tpAmb);
        ide.finNFe = QStringLiteral("1");
        ide.indFinal = QStringLiteral("1");
        ide.indPres = QStringLiteral("1");
        ide.procEmi = QStringLiteral("0");
        ide.verProc = QStringLiteral("Quintavera");
        TEmit& e = nfe.infNFe.emitente;
        e.CNPJ = Digitos(emp.cnpj);
        e.IE = Digitos(emp.ie);
        e.IM = emp.im;
        e.xNome = emp.razao;
        e.xFant = emp.fantasia;
        e.CRT = QString::number(emp.crt);
        // Filled by position in the order of the address group. 1058 is Brazil's country code.
        e.enderEmit = {emp.endereco, emp.numero, emp.complemento, emp.bairro, emp.idCidade, emp.cidade, emp.uf,
                       Digitos(emp.cep), QStringLiteral("1058"), QStringLiteral("BRASIL"), Digitos(emp.fone)};
        // The consumer: a document only when given; the walk-in customer's name when registered.
        const QString doc = Digitos(v.cpf);
        // Despite its name, v.cpf may hold either document: 14 digits go to CNPJ and any other
        // length to CPF. With no digits the whole consumer group is left out. Value 9 below marks
        // a consumer who is not an ICMS taxpayer.
        if (!doc.isEmpty()) {
            TDest dest;
            (doc.size() == 14 ? dest.CNPJ : dest.CPF) = doc;
            dest.indIEDest = QStringLiteral("9");
            nfe.infNFe.dest = dest;
        }
        // Items through the tax builder, from the note's own rows.
        TContextoEmissao ctx;
        ctx.Modelo = TModeloItem::miNFCe65;
        ctx.Conexao = &c;
        ctx.CRT = emp.crt;
        ctx.InformarGTIN = emp.informarGtin;
        // The goods are handed over at the counter, so origin and destination are the same state.
        ctx.UFEmitente = ctx.UFDestino = emp.uf;
        ctx.DestNaoContribuinte = true;
        ctx.AtivarReforma = ReformaAtiva(emp);
        ctx.AliqIBSTexto = emp.aliqIBS;
        ctx.AliqCBSTexto = emp.aliqCBS;
        ctx.AnoEmissao = agora.date().year();
        ctx.Leituras = std::make_shared<TLeiturasFiscais>();
        TTotaisItemFiscal totais;
        // The totals are cleared before the builder receives them, since EscreverTotaisDocumento
        // writes the note's totals from them.
        LimparTotaisItemFiscal(totais);
        TDefinicaoConsulta def;
        def.nome = QStringLiteral("QRYNFCE_D");
        def.sql = QStringLiteral("select d.*, p.DESCRICAO as DESCRICAO_PRODUTO from NFCE_DETALHE d left join PRODUTO p on "
                                 "p.CODIGO = d.ID_PRODUTO where d.FKVENDA = :NFE order by d.ITEM");
        // Reads through the transaction d already has open.
        TConsultaCompartilhada itens(c, d.Transacao, nullptr, def);
        itens.Param("NFE").ComoInteiro(nota);
        itens.Abrir();
        std::vector<TItemFiscalEntrada> entradas;
        // Each row is read straight into the entry just added to the list, in ITEM order, which is
        // the order the items take in the document.
        for (itens.Primeiro(); !itens.Eof(); itens.Proximo()) ItemFiscalDaNFCe(itens, entradas.emplace_back());
        itens.Fechar();
        // The readings are loaded for the whole list before any item is built, so this has to stay
        // ahead of MontarItensFiscais.
        ctx.Leituras->Carregar(ctx, entradas);
        QString msgFisco;
        std::vector<TItemFiscalSaida> saidas;
        MontarItensFiscais(nfe.infNFe.det, entradas, ctx, saidas, totais);
        // If several items bring a message, the last one stands; they are not joined.
        for (const TItemFiscalSaida& saida : saidas)
            if (!saida.MsgCST20.isEmpty()) msgFisco = saida.MsgCST20;
        // Must come before the payments, because the change is worked out from the vNF written
        // here.
        EscreverTotaisDocumento(nfe.infNFe, totais, ctx);
        nfe.infNFe.transp.modFrete = QStringLiteral("9");
        // Checked before any payment is read, so a sale altered after the payment screen opened
        // ends here with the message for the operator.
        const QString totalNota = ConferirTotalDaNota(venda, nota);
        if (!totalNota.isEmpty()) throw Excecao(totalNota);

        // Payments: the rule of each line gives its means; cash carries the money received.
        Decimal pagos;
        // Columns are read by position, here and in CartaoVinculado; a new one belongs at the end
        // of the list, or those indexes shift. Lines with no positive value are not sent as
        // payments.
        TConsulta q(c, QStringLiteral("SELECT F.TIPO, F.VALOR, F.FEZ_TEF, F.TEF_MODALIDADE, F.CODIGOPAGAMENTOPIX, F.PGWEB_RECNUM, "
                                      "F.CODIGOAUTORIZACAO, F.REDECNPJ, COALESCE(P.USA_CREDITO_CLIENTE, 'N'), F.ID_FORMA, F.BANDEIRA, "
                                      "F.CNPJ_ADQUIRENTE, F.ID_TERM_PAG, F.CNPJ_PAG, F.NSU FROM VENDAS_FPG F "
                                      "LEFT JOIN FORMA_PAGAMENTO P ON P.CODIGO = F.ID_FORMA WHERE F.VENDAS_MASTER = :V AND F.VALOR > 0 "
                                      "ORDER BY F.CODIGO"));
        q.Param("V").ComoInteiro(venda);
        q.Abrir();
        bool dinheiroLancado = false;
        const bool vinculaPagamentos = VinculacaoPagObrigatoriaCE(d);
        for (; !q.Eof(); q.Proximo()) {
            const bool tef = q.Campo(2).ComoTexto().trimmed() == QLatin1String("S");
            const QString pix = q.Campo(4).ComoTexto().trimmed();
            // The line's type, TEF data, customer credit flag and Pix code together decide the
            // means of payment, and whether a card group goes with it.
            const TRegraPagamento r = RegraDoPagamento(q.Campo(0).ComoTexto(), tef, TipoCartaoTEF(q.Campo(3).ComoTexto()),
                                                       q.Campo(8).ComoTexto().trimmed() == QLatin1String("S"), !pix.isEmpty());
            if (!r.Bloqueio.isEmpty()) throw Excecao(r.Bloqueio);
            TDetPag p;
            // The layout wants two digits, so 1 is written as "01" and 17 stays "17".
            p.tPag = QStringLiteral("%1").arg(r.TPag, 2, 10, QLatin1Char('0'));
            p.xPag = r.XPag;
            // Cash once: the sale's money received covers every cash line, change included.
            if (r.Letra == QLatin1Char('D')) {
                // Two cash lines of 30.00 and 20.00 paid with 60.00 give a single payment of
                // 60.00. Adding the second line would raise the sum of payments, and the change
                // with it.
                if (dinheiroLancado) continue;
                dinheiroLancado = true;
                // Where the sale has no money received recorded, the line's own value is used and
                // no change arises from it.
                p.vPag = D2(v.dinheiro > Decimal() ? v.dinheiro : Dec(q.Campo(1)));
            } else {
                p.vPag = D2(Dec(q.Campo(1)));
            }
            if (r.Cartao) {
                TCard card;
                // Three origins of a card: TEF, integrated with the system; a stand-alone machine
                // whose data must be bound to the payment; and a stand-alone machine without that
                // duty. Brand 99 means "others".
                if (tef) {
                    card.tpIntegra = QStringLiteral("1");
                    card.CNPJ = Digitos(q.Campo(7).ComoTexto());
                    card.tBand = QStringLiteral("99");
                    // PGWEB_RECNUM is preferred; the authorization code is used only when that is
                    // blank.
                    card.cAut = q.Campo(5).ComoTexto().trimmed();
                    if (card.cAut.isEmpty()) card.cAut = q.Campo(6).ComoTexto().trimmed();
                } else if (vinculaPagamentos) {
                    CartaoVinculado(q, c, card, p);
                } else {
                    card.tpIntegra = QStringLiteral("2");
                    card.tBand = QStringLiteral("99");
                    // Nothing was captured from the machine in this case, so the sale's code fills
                    // the authorization field.
                    card.cAut = QString::number(venda);
                }
                p.card = card;
            } else if (r.Pix && !pix.isEmpty()) {
                TCard card;
                card.tpIntegra = QStringLiteral("1");
                card.cAut = pix.left(128);
                p.card = card;
            }
            pagos += p.vPag;
            nfe.infNFe.pag.detPag.push_back(p);
        }
        const Decimal vNF = nfe.infNFe.total.ICMSTot.vNF;
        // Change is whatever the payments exceed the note by: 60.00 paid on 50.00 gives 10.00.
        // Payments equal to the note or below it give zero, never a negative change.
        const Decimal troco = pagos - vNF > Decimal(5, 3) ? D2(pagos - vNF) : Decimal();
        nfe.infNFe.pag.vTroco = troco;
        // A difference from the change recorded on the note is only logged. The document keeps the
        // figure computed here, which agrees with its own payments and total.
        const Decimal difTroco = troco - n.troco;
        if ((difTroco < Decimal() ? -difTroco : difTroco) > Decimal(5, 3))
            LogAviso(kFiscal, QStringLiteral("troco do XML difere do troco da venda"),
                     QStringLiteral("venda %1 | XML %2 | venda %3 | pagamentos %4 | nota %5")
                         .arg(venda).arg(troco.ParaTexto(), n.troco.ParaTexto(), pagos.ParaTexto(), vNF.ParaTexto()));
        TInfAdic adic;
        // The sale's remarks come first and the company's fixed text after them. Trimming the
        // joined text removes the loose line break when one of the two is empty.
        adic.infCpl = (LerVenda(c, venda).observacoes + QStringLiteral("\r\n") + emp.obs).trimmed();
        adic.infAdFisco = msgFisco;
        // The group is added only when it has some text; otherwise it stays out of the document.
        if (!adic.infCpl.isEmpty() || !adic.infAdFisco.isEmpty()) nfe.infNFe.infAdic = adic;
        return nfe;
    } catch (const std::exception& e) {
        // Failures of any step above, including the total and payment messages thrown on purpose,
        // reach the caller as one exception type with the same prefix.
        throw Excecao(QStringLiteral("Erro:") + MensagemDaExcecao(e));
    }
}
