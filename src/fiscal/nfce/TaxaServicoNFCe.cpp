/*
 * Turns a sale's service fee into an NFC-e item in two steps. TaxaDeServicoComoItem first decides
 * whether the fee may be an item and returns the fiscal codes for it. The caller then hands those
 * codes to LancarTaxaDeServico, which reads the fee product and inserts the row through the
 * connection in TDados. No state is kept between the two calls, so both must get the same
 * surcharge and product.
 */
#include "fiscal/nfce/TaxaServicoNFCe.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/rules/RegrasCFOPNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
// A null column becomes the default Decimal, which the comparisons below use as zero.
Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
Decimal D2(const Decimal& v) { return v.Arredondado(2); }
// Multiplies before dividing and keeps six decimals, so cents are rounded once, by the caller's
// D2.
Decimal Pct(const Decimal& base, const Decimal& aliquota) { return (base * aliquota).Dividido(Decimal::DeInteiro(100), 6); }
}  // namespace

std::optional<TTaxaServico> TaxaDeServicoComoItem(bool ligada, const Decimal& acrescimo, int produto, bool reforma,
                                                  const QString& uf) {
    // A fee switched off, or a zero or negative surcharge, is the normal case and leaves no log
    // entry.
    if (!ligada || !(acrescimo > Decimal())) return std::nullopt;
    TTaxaServico t;
    // The state lookup fills the three codes in t and runs last, so it is skipped without a
    // product or under the reform.
    if (produto >= 1 && !reforma && ExcecaoCFOP5949DaUF(uf, t.cfop, t.cst, t.csosn)) return t;
    LogAviso(kFiscal, QStringLiteral("taxa de servico ligada mas nao aplicada"),
             QStringLiteral("UF %1, modelo 65, produto %2, reforma %3 -- segue rateado")
                 .arg(uf)
                 .arg(produto)
                 .arg(reforma ? QStringLiteral("True") : QStringLiteral("False")));
    return std::nullopt;
}

void LancarTaxaDeServico(TDados& d, int nota, int numeroItem, const Decimal& acrescimo, const TTaxaServico& t, int produto) {
    // Rounding comes before the test: a surcharge of 0.004 becomes 0.00 and writes no row.
    const Decimal taxa = D2(acrescimo);
    if (!(taxa > Decimal())) return;
    // Campo(n) below reads by position, so the order of these columns must not change on its own.
    TConsulta p(d.Conexao, QStringLiteral("SELECT CODIGO, NCM, UNIDADE, TIPO, CSTS, ALIQ_PIS, ALIQ_COF, CODBARRA FROM PRODUTO "
                                          "WHERE CODIGO = :COD"));
    p.Param("COD").ComoInteiro(produto);
    p.Abrir();
    // Throwing here, before the insert, leaves no fee row behind.
    if (p.Vazia())
        throw Excecao(QStringLiteral("O produto %1, configurado como Taxa de Servico, nao existe mais. Corrija em Configuracoes > "
                                     "Central de Configuracoes > Vendas e caixa > Delivery e mesas, ou desligue a taxa de servico "
                                     "ali.").arg(produto));
    const QString ncm = p.Campo(1).ComoTexto().trimmed();
    const Decimal aliqPis = Dec(p.Campo(5)), aliqCof = Dec(p.Campo(6));
    // Quantity is fixed at 1, so price, item value and total are all the fee. ICMS, ISS, discount
    // and the approximate taxes are literal zeros.
    TConsulta i(d.Conexao, QStringLiteral(
                               "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, COD_BARRA, NCM, CFOP, CST, CSOSN, CST_PIS, "
                               "CST_COFINS, TIPO, UNIDADE, QTD, PRECO, VALOR_ITEM, TOTAL, VDESCONTO, OUTROS, ALIQ_ICMS, "
                               "P_REDUCAO_ICMS, BASE_ICMS, VALOR_ICMS, ALIQ_PIS_ICMS, BASE_PIS_ICMS, VALOR_PIS_ICMS, ALIQ_COFINS_ICMS, "
                               "BASE_COFINS_ICMS, VALOR_COFINS_ICMS, BASE_ISS, ALIQ_ISS, VALOR_ISS, TRIB_FED, TRIB_EST, TRIB_MUN, "
                               "TRIB_IMP, VALOR_IBS_UF, VALOR_CBS) VALUES (:C, :N, :P, :I, :CB, :NCM, :CFOP, :CST, :CSOSN, :CSTS, "
                               ":CSTS2, :T, :U, 1, :V, :V2, :V3, 0, 0, 0, 0, 0, 0, :AP, :BP, :VP, :AC, :BC, :VC, 0, 0, 0, 0, 0, 0, 0, "
                               "0, 0)"));
    i.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFCe(QStringLiteral("NFCE_DETALHE"))));
    i.Param("N").ComoInteiro(nota);
    i.Param("P").ComoInteiro(produto);
    i.Param("I").ComoInteiro(numeroItem);
    i.Param("CB").ComoTexto(p.Campo(7).ComoTexto().left(14));
    i.Param("NCM").ComoTexto(ncm.isEmpty() ? QStringLiteral("00") : ncm);
    i.Param("CFOP").ComoTexto(t.cfop);
    i.Param("CST").ComoTexto(t.cst);
    i.Param("CSOSN").ComoTexto(t.csosn);
    // The product has a single code for both contributions, so PIS and COFINS get the same value.
    i.Param("CSTS").ComoTexto(p.Campo(4).ComoTexto());
    i.Param("CSTS2").ComoTexto(p.Campo(4).ComoTexto());
    i.Param("T").ComoTexto(p.Campo(3).ComoTexto().left(1));
    i.Param("U").ComoTexto(p.Campo(2).ComoTexto().left(3));
    for (const char* v : {"V", "V2", "V3"}) i.Param(v).ComoDecimal(taxa);
    i.Param("AP").ComoDecimal(aliqPis);
    // The base is zero when the rate is zero or null, which keeps it in step with the amount. A
    // fee of 20.00 at 1.65 gives base 20.00 and value 0.33.
    i.Param("BP").ComoDecimal(aliqPis > Decimal() ? taxa : Decimal());
    i.Param("VP").ComoDecimal(D2(Pct(taxa, aliqPis)));
    i.Param("AC").ComoDecimal(aliqCof);
    i.Param("BC").ComoDecimal(aliqCof > Decimal() ? taxa : Decimal());
    i.Param("VC").ComoDecimal(D2(Pct(taxa, aliqCof)));
    i.Executar();
    LogInfo(kFiscal, QStringLiteral("taxa de servico lancada na NFC-e"),
            QStringLiteral("item %1, CFOP %2, CST %3 / CSOSN %4, valor %5").arg(numeroItem).arg(t.cfop, t.cst, t.csosn, taxa.ParaTexto()));
}
