/*
 * Builds note items from entry records and test database rows, then checks the resulting XML
 * structures, the running totals and the messages of refused items. An entry and a context go into
 * the builder, which fills a TDet and adds to a totals record; once the items are built,
 * EscreverTotaisDocumento turns those sums into the note's totals. The larger tests go on to
 * payment, access key and XML, in that order, and validate the result against the schema. Product
 * rows are shared by the suite, so tests that need special ones add them under other codes or
 * restore what they change.
 */
#include "BancoFiscalDeTeste.h"
#include "fiscal/rules/LeiturasFiscais.h"
#include "fiscal/rules/MontadorItemFiscal.h"
#include "fiscal/rules/RegrasCFOPNFCe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace BancoFiscalDeTeste;

namespace {
QString T(const Decimal& d) { return d.ParaTexto(); }
// An absent value prints as a dash, so a failed comparison tells a field left out from one written
// as zero.
QString T(const TValor& d) { return d ? d->ParaTexto() : QStringLiteral("-"); }

// Issuer and destination are both SP, so the 18 % that the suite stores for SP in TABELA_ICMS is
// the rate that applies. Tests that need another year, purpose or set of reads change their own
// copy. The connection is borrowed from g_con and must stay open while the context is in use.
TContextoEmissao Contexto(TModeloItem modelo, bool reforma = true) {
    TContextoEmissao c;
    c.Modelo = modelo;
    c.Conexao = g_con.get();
    c.CRT = 3;
    c.UFEmitente = c.UFDestino = c.UFClienteST = QStringLiteral("SP");
    c.AtivarReforma = reforma;
    c.AnoEmissao = 2026;
    return c;
}

// The NCM and CFOP carry dots on purpose, as a user may have typed them; the document gets the
// bare digits, 5102 for 5.102. The price, item value and total are equal because the quantity is
// 1. A test that raises Qtd afterwards leaves those three as they were.
TItemFiscalEntrada Entrada(int item, int produto, const char* cst, const char* valor) {
    TItemFiscalEntrada e;
    // Clearing comes first, since it would wipe fields filled before it. Tests then set just the
    // taxes they are about.
    LimparItemFiscalEntrada(e);
    e.Item = item;
    e.IdProduto = produto;
    e.Descricao = QStringLiteral("PRODUTO %1").arg(produto);
    e.NCM = QStringLiteral("2203.00.00");
    e.CFOP = QStringLiteral("5.102");
    e.Unidade = QStringLiteral("UN");
    e.Qtd = Dec("1");
    e.Preco = e.ValorItem = e.TotalItem = Dec(valor);
    e.CST = QString::fromLatin1(cst);
    e.CSOSN = QStringLiteral("102");
    e.CST_PIS = e.CST_COFINS = QStringLiteral("99");
    return e;
}

// The totals belong to the caller and keep adding up over successive calls, while the builder's
// other output is dropped. A refused item leaves by exception, so no TDet comes back.
TDet Montar(const TItemFiscalEntrada& e, const TContextoEmissao& c, TTotaisItemFiscal& t) {
    TDet det;
    TItemFiscalSaida s;
    MontarItemFiscal(det, e, c, s, t);
    return det;
}

// Gives the text of the Excecao that f throws, or an empty string when it throws none, so an empty
// result means the item was accepted. Exceptions of other types pass through and fail the test.
QString Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const Excecao& e) {
        return e.Mensagem();
    }
    return {};
}
} // namespace

class MontadorItemFiscal : public TesteComPasta {
protected:
    static void SetUpTestSuite() {
        Abrir();
        Classe("200034", "60", "1", "1");
        Classe("510001", "0", "1", "1");
        Classe("220001", "0", "1", "1", "NULL", "IND_GTRIB_REGULAR = 1");
        Classe("620001", "0", "1", "1");
        Produto(1, "", "NCM_NBS = '99999999'");
        Produto(2, "200034");
        Produto(3, "510001");
        Produto(4, "220001");
        Produto(5, "620001");  // fuel class on a product that is not fuel
        // A fuel product whose own CSTICMS is set; the gas test below sells it.
        Produto(6, "", "NCM_NBS = '99999999', COMBUSTIVEL = 'S', ANP = '210203001', CSTICMS = '060', ORIGEM = '0'");
        Produto(7, "", "NCM_NBS = '99999999', SERVICO = 'S'");
        Produto(8, "", "NCM_NBS = '99999999', COD_BENEFICIO = 'SP000001', MOTIVO_DESONERACAO = '8'");
        // The destination column is the one named SP, so this is the rate inside the state.
        Sql("UPDATE OR INSERT INTO TABELA_ICMS (ORIGEM, SP) VALUES ('SP', 18)");
    }
    static void TearDownTestSuite() { Fechar(); }
};

// The first digit of the stored CST is the origin, so 045 is origin 0 and CST 45. The NFC-e takes
// it and writes it in the ICMS40 group; the NF-e refuses it with a message that names the product
// and where to correct it. Code 0.99 is refused on the NFC-e as well.
TEST_F(MontadorItemFiscal, CST045SoNaNFCe) {
    TTotaisItemFiscal t;
    const TDet d = Montar(Entrada(1, 1, "045", "10.00"), Contexto(TModeloItem::miNFCe65), t);
    EXPECT_EQ(d.imposto.ICMS.CST, "45");
    EXPECT_EQ(d.imposto.ICMS.grupo, TGrupoICMS::ICMS40);
    EXPECT_EQ(Mensagem([&] { Montar(Entrada(1, 1, "045", "10.00"), Contexto(TModeloItem::miNFe55), t); }),
              "CST do ICMS \"045\" invalido no produto \"1 - PRODUTO 1\".\r\nCorrija em Estoque > Produtos > aba "
              "Tributario > ICMS. O CST tem origem + tributacao (ex.: 000 = origem 0, CST 00).");
    EXPECT_FALSE(Mensagem([&] { Montar(Entrada(1, 1, "0.99", "10.00"), Contexto(TModeloItem::miNFCe65), t); })
                     .isEmpty());
}

// A document reads each of its products once and keeps what it read for its
// own items alone: a product edited while the note is built leaves the note
// as it began, and the next note sees the product as it is then. Without the
// document's reads every item reads the product afresh.
TEST_F(MontadorItemFiscal, CadaDocumentoLeSeusProdutosUmaVez) {
    Produto(20, "200034", "COD_BENEFICIO = 'SP000020'");
    Produto(21, "", "NCM_NBS = '99999999', COD_BENEFICIO = 'SP000021'");
    // cBenef and cClassTrib of each item, product 20 edited after the first.
    const auto documento = [](const QList<int>& produtos, bool comLeituras) {
        auto c = Contexto(TModeloItem::miNFCe65);
        // The reads start empty and are filled as items ask for products, not loaded ahead. The
        // object lives in this call's context, so the next document starts with a new one.
        if (comLeituras) c.Leituras = std::make_shared<TLeiturasFiscais>();
        TTotaisItemFiscal t;
        LimparTotaisItemFiscal(t);
        QStringList r;
        for (int i = 0; i < produtos.size(); ++i) {
            const TDet d = Montar(Entrada(i + 1, produtos[i], "000", "10.00"), c, t);
            r << d.prod.cBenef + '/' + d.imposto.IBSCBS->cClassTrib;
            // The edit comes after the first item, so what matters is whether product 20 had
            // already been read by then.
            if (i == 0) Sql("UPDATE PRODUTO SET COD_BENEFICIO = 'SP000099', CCLASSTRIB = '510001' WHERE CODIGO = 20");
        }
        // Put back before the next run, which expects to begin with the registered values.
        Sql("UPDATE PRODUTO SET COD_BENEFICIO = 'SP000020', CCLASSTRIB = '200034' WHERE CODIGO = 20");
        return r;
    };
    EXPECT_EQ(documento({20, 21, 20}, true), QStringList({"SP000020/200034", "SP000021/000001", "SP000020/200034"}));
    // Here product 21 comes first, so product 20 is read only after the edit and goes out with the
    // new values, even with the document's reads in place.
    EXPECT_EQ(documento({21, 20}, true), QStringList({"SP000021/000001", "SP000099/510001"}));
    EXPECT_EQ(documento({20, 21, 20}, false), QStringList({"SP000020/200034", "SP000021/000001", "SP000099/510001"}));
}

// A note's reads take the fuel group's columns apart, for its fuel products
// alone: a fuel product among ordinary ones still gets every field of its
// group from the database, as its item built alone does.
TEST_F(MontadorItemFiscal, CombustivelEntreProdutosComunsTemSeuGrupoInteiro) {
    Produto(30, "", "NCM_NBS = '27111910', COMBUSTIVEL = 'S', ANP = '210203001', CSTICMS = '061', ORIGEM = '0', "
                    "GLP = 60.5, GNN = 30.25, GNI = 9.25, PESO_LIQ = 13.5, PBIO = 2.5, ADREMICMSRET = 1.2571, "
                    "FATOR_CONV_TRIBUTAVEL = 13, UNIDADE_TRIBUTAVEL = 'KG', DESCRICAO = 'GAS LIQUEFEITO'");
    Produto(31, "", "NCM_NBS = '27101921', COMBUSTIVEL = 'S', ANP = '820101034', CSTICMS = '053', ORIGEM = '0', "
                    "PBIO = 14, ADREMICMSRET = 1.1959, FATOR_CONV_TRIBUTAVEL = 2, UNIDADE_TRIBUTAVEL = 'M3', "
                    "PERC_DIF_MONO = 33.33, DESCRICAO = 'OLEO DIESEL B S10'");
    const QList<int> produtos{1, 2, 30, 3, 4, 7, 8, 1, 2, 3, 4, 31, 7};  // two slices, a fuel product in each
    std::vector<TItemFiscalEntrada> itens;
    for (int i = 0; i < produtos.size(); ++i) itens.push_back(Entrada(i + 1, produtos[i], "000", "100.00"));
    // The note's items with the note's reads, and each built alone.
    const auto nota = [&](bool comLeituras) {
        TNFe nfe = NotasDeTeste::NFeCompleta(78);
        auto c = Contexto(TModeloItem::miNFe55);
        if (comLeituras) {
            c.Leituras = std::make_shared<TLeiturasFiscais>();
            // Loads the products of the whole note before any item is built; without this call
            // they would be read one at a time as the items ask for them.
            c.Leituras->Carregar(c, itens);
        }
        TTotaisItemFiscal t;
        LimparTotaisItemFiscal(t);
        std::vector<TItemFiscalSaida> saidas;
        MontarItensFiscais(nfe.infNFe.det, itens, c, saidas, t);
        EscreverTotaisDocumento(nfe.infNFe, t, c);
        return nfe;
    };
    const TNFe juntos = nota(true);
    TNFe sozinhos = nota(false);
    // The two notes are created separately, so their identification could differ for reasons that
    // have nothing to do with the items. With key and ide copied, a difference in the XML can come
    // only from what the reads gave.
    sozinhos.infNFe.Id = juntos.infNFe.Id;  // the same key for both
    sozinhos.infNFe.ide = juntos.infNFe.ide;
    EXPECT_EQ(XmlNFe(juntos).toStdString(), XmlNFe(sozinhos).toStdString());
    // Positions follow the list of products above: index 2 is product 30 and index 11 is product
    // 31.
    const TDet& glp = juntos.infNFe.det[2];
    ASSERT_TRUE(glp.prod.comb);
    EXPECT_EQ(glp.prod.comb->cProdANP, "210203001");
    EXPECT_EQ(T(glp.prod.comb->pGLP), "60.5000");
    EXPECT_EQ(T(glp.prod.comb->vPart), "13.5000");
    EXPECT_EQ(T(glp.imposto.ICMS.adRemICMSRet), "1.2571");
    EXPECT_EQ(glp.prod.uTrib, "KG");
    const TDet& diesel = juntos.infNFe.det[11];
    ASSERT_TRUE(diesel.prod.comb);
    EXPECT_EQ(diesel.prod.comb->descANP, "OLEO DIESEL B S10");
    EXPECT_EQ(T(diesel.imposto.ICMS.pDif), "33.33");
    // One unit sold times a conversion factor of 2, expressed in the product's taxable unit M3.
    EXPECT_EQ(T(diesel.prod.qTrib), "2.0000");
    EXPECT_EQ(diesel.prod.uTrib, "M3");
    EXPECT_FALSE(juntos.infNFe.det[0].prod.comb);
}

// The product's origin goes to the item's ICMS group as its digit, in both
// documents; one the document does not know goes as 0 (national).
TEST_F(MontadorItemFiscal, OrigemDoProdutoNoGrupoDoICMS) {
    // The origin is pasted into the SQL as it stands, so the text NULL becomes a real null in the
    // column. Both that and the unknown 9 must come out as 0.
    const struct {
        int produto;
        const char *origem, *digito;
    } casos[] = {{40, "0", "0"}, {41, "3", "3"}, {42, "8", "8"}, {43, "9", "0"}, {44, "NULL", "0"}, {45, "1", "1"}};
    for (const auto& caso : casos) {
        Produto(caso.produto, "", QStringLiteral("NCM_NBS = '99999999', ORIGEM = %1").arg(caso.origem));
        for (TModeloItem modelo : {TModeloItem::miNFCe65, TModeloItem::miNFe55}) {
            TTotaisItemFiscal t;
            LimparTotaisItemFiscal(t);
            const TDet d = Montar(Entrada(1, caso.produto, "000", "10.00"), Contexto(modelo), t);
            EXPECT_EQ(d.imposto.ICMS.orig, caso.digito) << caso.origem << " modelo " << int(modelo);
        }
    }
}

// The item's number and the product's code go out as their digits, from
// one digit to the largest number an item or a product can have.
TEST_F(MontadorItemFiscal, NumerosDoItemEDoProduto) {
    // 2147483647 is the largest 32-bit signed integer. The suite registers neither of the two
    // large product codes, so these cases also show that an item is built for a product without a
    // row.
    const struct {
        int item, produto;
        const char *nItem, *cProd;
    } casos[] = {{1, 1, "1", "1"}, {9, 2, "9", "2"}, {10, 3, "10", "3"}, {990, 4, "990", "4"},
                 {123456789, 2147483647, "123456789", "2147483647"}, {1000000000, 1000000000, "1000000000", "1000000000"}};
    for (const auto& caso : casos) {
        TTotaisItemFiscal t;
        LimparTotaisItemFiscal(t);
        const TDet d = Montar(Entrada(caso.item, caso.produto, "000", "10.00"), Contexto(TModeloItem::miNFCe65), t);
        EXPECT_EQ(d.nItem, caso.nItem);
        EXPECT_EQ(d.prod.cProd, caso.cProd);
    }
}

TEST_F(MontadorItemFiscal, ValorNegativoParaODocumento) {
    TTotaisItemFiscal t;
    auto e = Entrada(1, 1, "000", "10.00");
    e.Desconto = Dec("-0.50");
    EXPECT_TRUE(Mensagem([&] { Montar(e, Contexto(TModeloItem::miNFe55), t); })
                    .startsWith("O campo vDesc (Desconto) do item ficou NEGATIVO (-0,50)"));
    // The discount returns to zero so that the freight is the only negative field left and the
    // second message must be about it.
    e.Desconto = Dec("0");
    e.Frete = Dec("-1");
    EXPECT_TRUE(Mensagem([&] { Montar(e, Contexto(TModeloItem::miNFe55), t); })
                    .startsWith("O campo vFrete (Frete) do item ficou NEGATIVO"));
}

// The first item holds codes valid for a sale, and they go out unchanged even though no tax values
// accompany them; PIS 04 also selects the NT group.
TEST_F(MontadorItemFiscal, IPIEPISGuardadosValidosSaemComoEstao) {
    TTotaisItemFiscal t;
    auto e = Entrada(1, 1, "000", "100.00");
    e.CST_IPI = QStringLiteral("99");
    e.CST_PIS = QStringLiteral("04");
    e.CST_COFINS = QStringLiteral("06");
    TDet d = Montar(e, Contexto(TModeloItem::miNFe55), t);
    ASSERT_TRUE(d.imposto.IPI);
    EXPECT_EQ(d.imposto.IPI->CST, "99");
    EXPECT_EQ(d.imposto.PIS->CST, "04");
    EXPECT_EQ(d.imposto.PIS->grupo, TGrupoPISCOFINS::NT);
    EXPECT_EQ(d.imposto.COFINS->CST, "06");
    // A stored code that is no exit CST still follows the values.
    e.CST_IPI = QStringLiteral("01");
    e.CST_PIS = QStringLiteral("50");
    e.ValorPIS = Dec("1.65");
    // With no IPI value the code becomes 53, not taxed; a PIS value of 1.65 turns the purchase
    // code 50 into 01.
    d = Montar(e, Contexto(TModeloItem::miNFe55), t);
    EXPECT_EQ(d.imposto.IPI->CST, "53");
    EXPECT_FALSE(d.imposto.IPI->tributado);
    EXPECT_EQ(d.imposto.PIS->CST, "01");
}

TEST_F(MontadorItemFiscal, DevolucaoETransferenciaSemTributosAproximados) {
    TTotaisItemFiscal t;
    auto c = Contexto(TModeloItem::miNFe55);
    c.Finalidade = QStringLiteral("3");
    auto e = Entrada(3, 1, "000", "100.00");
    e.TribFed = Dec("10.00");
    e.VIPIDevol = Dec("5.00");
    // IPI returned without a returned percentage is refused; the same item passes once the
    // percentage is 100.
    e.PDevol = Dec("0");
    EXPECT_TRUE(Mensagem([&] { Montar(e, c, t); }).startsWith("O item 3 (\"1 - PRODUTO 1\") tem IPI devolvido de R$ 5,00"));
    e.PDevol = Dec("100");
    TDet d = Montar(e, c, t);
    ASSERT_TRUE(d.impostoDevol);
    EXPECT_EQ(T(d.impostoDevol->vIPIDevol), "5.00");
    EXPECT_TRUE(d.infAdProd.startsWith("DEVOLUCAO DE MERCADORIA"));
    EXPECT_EQ(T(d.imposto.vTotTrib), "0.00");
    // The refused attempt used this same totals record, and the sum is still 5.00, so that item
    // left nothing behind in it.
    EXPECT_EQ(T(t.VIPIDevol), "5.00");
    e.CFOP = QStringLiteral("5152");
    // This context is new and does not carry purpose 3. The transfer CFOP 5152 alone is enough to
    // bring the approximate taxes to zero, although TribFed still holds 10.00.
    d = Montar(e, Contexto(TModeloItem::miNFe55), t);
    EXPECT_EQ(T(d.imposto.vTotTrib), "0.00");
}

TEST_F(MontadorItemFiscal, ServicoSemNCMESerie) {
    TTotaisItemFiscal t;
    auto e = Entrada(1, 7, "000", "10.00");
    e.NCM.clear();
    e.NumeroSerie = QStringLiteral(" ABC123 ");
    TDet d = Montar(e, Contexto(TModeloItem::miNFCe65), t);
    // A service without an NCM goes out with the code 00. The serial number loses its outer blanks
    // before it reaches the additional text.
    EXPECT_EQ(d.prod.NCM, "00");
    EXPECT_EQ(d.infAdProd, "Numero de serie: ABC123");
    EXPECT_EQ(d.prod.CFOP, "5102");
}

// The name on the note carries the product's measures, or the grid's size and
// colour when the line sold a grid; nothing when there is neither.
TEST_F(MontadorItemFiscal, NomeComMedidasOuGrade) {
    Produto(9, "", "MEDIDAS = ' 2L '");
    Sql("UPDATE OR INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) VALUES (91, 9, 'G', 'AZUL') MATCHING (CODIGO)");
    // Grid 0 means the line sold no grid. Grid 91 belongs to product 9, which also has measures,
    // so the second case shows that size and colour take their place instead of being added to
    // them.
    struct {
        int produto, grade;
        const char* nome;
    } casos[] = {{9, 0, "PRODUTO 9 - 2L"}, {9, 91, "PRODUTO 9 - G AZUL"}, {1, 0, "PRODUTO 1"}};
    for (const auto& c : casos) {
        TTotaisItemFiscal t;
        auto e = Entrada(1, c.produto, "000", "10.00");
        e.FkGrade = c.grade;
        EXPECT_EQ(Montar(e, Contexto(TModeloItem::miNFCe65), t).prod.xProd, c.nome) << c.produto << '/' << c.grade;
    }
}

TEST_F(MontadorItemFiscal, GLPNaNFCeEClasseDeCombustivelSemGrupo) {
    TTotaisItemFiscal t;
    auto e = Entrada(1, 6, "060", "110.00");
    e.Qtd = Dec("13");
    TDet d = Montar(e, Contexto(TModeloItem::miNFCe65), t);
    EXPECT_EQ(d.imposto.ICMS.grupo, TGrupoICMS::ICMS61);
    // The whole 13 units count here: 16.34 is about 1.257 for each. The entry's CST 060 does not
    // decide the group, since a fuel product of this kind goes to ICMS61.
    EXPECT_EQ(T(d.imposto.ICMS.vICMSMonoRet), "16.34");
    EXPECT_EQ(d.prod.comb->cProdANP, "210203001");
    EXPECT_EQ(T(t.VICMSMonoRet), "16.34");
    // The class of product 5 asks for monophasic fuel taxation, but the product is not marked as
    // fuel, so the item is refused instead of going out without its fuel group.
    EXPECT_TRUE(Mensagem([&] { Montar(Entrada(1, 5, "000", "10.00"), Contexto(TModeloItem::miNFe55), t); })
                    .startsWith("O produto \"5 - PRODUTO 5\" tem a classificação tributária 620001"));
}

TEST_F(MontadorItemFiscal, DesoneracaoNaNFCeECST510SemTotais) {
    TTotaisItemFiscal t;
    TDet d = Montar(Entrada(1, 8, "040", "100.00"), Contexto(TModeloItem::miNFCe65), t);
    // The tax is taken as contained in the price without exemption: 100.00 / (1 - 0.18) = 121.95,
    // and 18 % of that is 21.95. A plain 18 % of 100.00 would give 18.00.
    EXPECT_EQ(T(d.imposto.ICMS.vICMSDeson), "21.95");
    // The product stores 8 and the document gets 9: the stored number is not the code that is
    // written.
    EXPECT_EQ(d.imposto.ICMS.motDesICMS, "9");
    EXPECT_EQ(T(t.VICMSDeson), "21.95");
    // A second record keeps the exempted item out of the check that a CST 510 item on an NFC-e
    // adds neither base nor IBS.
    TTotaisItemFiscal t2;
    d = Montar(Entrada(1, 3, "000", "100.00"), Contexto(TModeloItem::miNFCe65), t2);
    EXPECT_EQ(d.imposto.IBSCBS->CST, "510");
    EXPECT_FALSE(d.imposto.IBSCBS->gIBSCBS);
    EXPECT_TRUE(t2.VBCIBSCBS.EhZero());
    EXPECT_TRUE(t2.VIBS.EhZero());
}

// 200 items of mixed CSTs: the document totals are the sum of the item groups
// to the cent, and the written note passes the official schema.
TEST_F(MontadorItemFiscal, NotaDe200ItensTotalizaEValidaNoEsquema) {
    TNFe nfe = NotasDeTeste::NFeCompleta(77);
    // The ready-made note brings items, billing and totals of its own. They are removed so that
    // what is checked below comes from the builder.
    nfe.infNFe.det.clear();
    nfe.infNFe.cobr.reset();
    nfe.infNFe.total = TTotal{};
    auto c = Contexto(TModeloItem::miNFe55);
    c.InfAdProdAtivo = true;
    TTotaisItemFiscal t;
    LimparTotaisItemFiscal(t);
    const char* csts[] = {"000", "020", "040", "060", "010", "090", "051", "041", "070"};
    // Products cycle by 4 and CSTs by 9. The two have no common factor, so 200 items go through
    // the 36 pairs of product and CST, more than five times over.
    for (int i = 1; i <= 200; ++i) {
        // Varied amounts with uneven cents, so that rounding is really exercised: item 1 is 10.37
        // and item 100 is 66.00. The cents are padded to two digits, or 5 cents would read as 50.
        const QString valor = QStringLiteral("%1.%2").arg(3 + i * 7 % 91).arg(i * 37 % 100, 2, 10, QChar('0'));
        auto e = Entrada(i, 1 + i % 4, csts[i % 9], qPrintable(valor));
        e.Qtd = Dec("2");
        const Decimal v = e.ValorItem;
        // These three CSTs carry no ICMS of the item's own, so their base, rate and value stay
        // cleared.
        if (e.CST != "040" && e.CST != "041" && e.CST != "060") {
            e.BaseICMS = v;
            e.AliqICMS = Dec("18");
            e.ValorICMS = ValorPorAliquota(e.AliqICMS, v);
        }
        if (e.CST == "020" || e.CST == "070") e.ReducaoBase = Dec("10");
        if (e.CST == "051") e.PIcmsDeferido = Dec("33.33");
        if (e.CST == "010" || e.CST == "070") {
            // The ST base uses a margin of 40 %, and the same 40 is then recorded as the informed
            // MVA, so the entry agrees with its own values.
            e.BaseICMSST = CalcularBaseST(4, e.Qtd, Dec("0"), Dec("0"), Dec("40"), v);
            e.ValorICMSST = ValorICMSST(e.ValorICMS, Dec("18"), e.BaseICMSST);
            e.MVAInformado = true;
            e.MVA = Dec("40");
        }
        if (e.CST == "040") {
            e.VICMSDeson = ArredondarAfastando(v * Dec("0.18"), 2);
            e.MotDesOrdinal = 8;
            // Both outcomes occur: CST 040 falls on items 2, 11, 20 and so on, and just the even
            // ones take the exempted tax off the note. Item 2 is 17.74, with 3.19 exempted.
            e.DeduzDeson = i % 2 == 0;
        }
        if (i % 3 == 0) e.Desconto = Dec("0.37");
        if (i % 5 == 0) e.Frete = Dec("1.10");
        // Three IPI situations are mixed: taxed at 5 %, CST 99 without a value, and entries with
        // no IPI code at all.
        if (i % 7 == 0) {
            e.CST_IPI = QStringLiteral("50");
            e.AliqIPI = Dec("5");
            e.BaseIPI = v;
            e.ValorIPI = ValorPorAliquota(e.AliqIPI, v);
        } else if (i % 7 == 1) {
            e.CST_IPI = QStringLiteral("99");
        }
        e.CST_PIS = e.CST_COFINS = i % 4 == 0 ? QStringLiteral("04") : QStringLiteral("01");
        if (i % 4 != 0) {
            e.BasePIS = e.BaseCOFINS = v;
            e.AliqPIS = Dec("1.65");
            e.AliqCOFINS = Dec("7.6");
            e.ValorPIS = ValorPorAliquota(e.AliqPIS, v);
            e.ValorCOFINS = ValorPorAliquota(e.AliqCOFINS, v);
        }
        e.TribFed = Dec("0.51");
        // The item is added first and built in place. The reference from back() serves this one
        // call, because the next push_back may move the items in memory.
        nfe.infNFe.det.push_back(TDet{});
        TItemFiscalSaida s;
        MontarItemFiscal(nfe.infNFe.det.back(), e, c, s, t);
    }
    // Runs after the loop, since it writes the sums that the builder collected in t item by item.
    EscreverTotaisDocumento(nfe.infNFe, t, c);

    // Sums taken straight from the items.
    Decimal vProd, vDesc, vFrete, vBC, vICMS, vST, vBCST, vIPI, vPIS, vCOFINS, vDeson, vDesonDeduzido, vTotTrib;
    Decimal vBCIBS, vIBSUF, vCBS;
    for (const TDet& d : nfe.infNFe.det) {
        const TImposto& i = d.imposto;
        vProd += d.prod.vProd;
        // Optional fields are absent on many items and count as zero here, whereas PIS and COFINS
        // are read directly, because an item of this note must have both groups.
        vDesc += d.prod.vDesc.value_or(Decimal());
        vFrete += d.prod.vFrete.value_or(Decimal());
        vBC += i.ICMS.vBC.value_or(Decimal());
        vICMS += i.ICMS.vICMS.value_or(Decimal());
        vST += i.ICMS.vICMSST.value_or(Decimal());
        vBCST += i.ICMS.vBCST.value_or(Decimal());
        vDeson += i.ICMS.vICMSDeson.value_or(Decimal());
        // Kept apart from the full exempted sum: the ICMS total shows the whole of it, but only
        // the items marked for deduction lower the value of the note.
        if (i.ICMS.indDeduzDeson == "1") vDesonDeduzido += *i.ICMS.vICMSDeson;
        if (i.IPI) vIPI += i.IPI->vIPI.value_or(Decimal());
        vPIS += i.PIS->valor.value_or(Decimal());
        vCOFINS += i.COFINS->valor.value_or(Decimal());
        vTotTrib += i.vTotTrib.value_or(Decimal());
        if (i.IBSCBS && i.IBSCBS->gIBSCBS) {
            vBCIBS += i.IBSCBS->gIBSCBS->vBC;
            vIBSUF += i.IBSCBS->gIBSCBS->gIBSUF.valor;
            vCBS += i.IBSCBS->gIBSCBS->gCBS.valor;
        }
    }
    const TICMSTot& tot = nfe.infNFe.total.ICMSTot;
    EXPECT_EQ(tot.vProd, vProd);
    EXPECT_EQ(tot.vDesc, vDesc);
    EXPECT_EQ(tot.vFrete, vFrete);
    EXPECT_EQ(tot.vBC, vBC);
    EXPECT_EQ(tot.vICMS, vICMS);
    EXPECT_EQ(tot.vST, vST);
    EXPECT_EQ(tot.vBCST, vBCST);
    EXPECT_EQ(tot.vIPI, vIPI);
    EXPECT_EQ(tot.vPIS, vPIS);
    EXPECT_EQ(tot.vCOFINS, vCOFINS);
    EXPECT_EQ(tot.vICMSDeson, vDeson);
    EXPECT_EQ(*tot.vTotTrib, vTotTrib);
    // PIS, COFINS and the ICMS itself are not added, being part of the prices already; ST, freight
    // and IPI come on top.
    EXPECT_EQ(tot.vNF, vProd - vDesc - vDesonDeduzido + vST + vFrete + vIPI);
    // Guards against a hollow success: if no item had exempted ICMS or ST, the equalities above
    // would compare zero with zero.
    EXPECT_FALSE(vDeson.EhZero());
    EXPECT_FALSE(vST.EhZero());
    const TIBSCBSTot& ibs = *nfe.infNFe.total.IBSCBSTot;
    EXPECT_EQ(ibs.vBCIBSCBS, vBCIBS);
    EXPECT_EQ(ibs.gIBS->gIBSUF.valor, vIBSUF);
    EXPECT_EQ(ibs.gCBS->vCBS, vCBS);
    EXPECT_FALSE(ibs.gIBS->gIBSUF.vDif.EhZero());  // the 510 items

    // The payment in the ready-made note belongs to its former total, so it is set to the new vNF.
    // This and the access key must be in place before the XML is written.
    nfe.infNFe.pag.detPag.front().vPag = tot.vNF;
    ChaveAcesso::Preencher(nfe);
    const QByteArray xml = XmlNFe(nfe);
    QFile f(NotasDeTeste::Artefato(QStringLiteral("nfe_200_itens_montador.xml")));
    // The file is a copy for inspection; if it cannot be opened, the test goes on with the XML in
    // memory.
    if (f.open(QIODevice::WriteOnly)) f.write(xml);
    // The pointer frees the libxml2 document on leaving the test, including an early exit through
    // ASSERT_TRUE.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, 0),
                                                   xmlFreeDoc);
    ASSERT_TRUE(doc);
    const QStringList erros =
        EsquemaFiscal::Validar(doc.get(), EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas()), false);
    EXPECT_TRUE(erros.isEmpty()) << qPrintable(erros.join('\n'));

    // The same builder for an NFC-e: the CFOP rules see its items.
    std::vector<TNFe> notas{NotasDeTeste::NFCeSimples()};
    // CFOPs starting with 6 are for sales to another state; the message has to name the item, its
    // product and the refused code.
    notas.front().infNFe.det.front().prod.CFOP = QStringLiteral("6102");
    QString msgs;
    EXPECT_FALSE(ValidarCFOPNFCe(notas, msgs));
    EXPECT_TRUE(msgs.startsWith("Item 1 (PRODUTO DE TESTE 1): CFOP 6102 nao e aceito em NFC-e. Aceitos:"));
}

// A diesel item of 2027 on an NF-e: monophasic ICMS (CST 02), the fuel group
// with its origin and the monophasic IBS/CBS group, all through the schema.
TEST_F(MontadorItemFiscal, CombustivelMonofasicoEm2027PassaNoEsquema) {
    TNFe nfe = NotasDeTeste::NFeCompleta(78);
    nfe.infNFe.det.clear();
    nfe.infNFe.cobr.reset();
    nfe.infNFe.total = TTotal{};
    // The figures below come from this row and 10 units: ICMS 10 x 1.12 = 11.20, and a CBS
    // quantity of 10 x 2 = 20 at 0.30, which makes 6.00. The product's CSTICMS 002 prevails over
    // the 000 of the entry.
    Produto(9, "620001", "QTD_BC_MONO = 2, AD_REM_IBS_UF = 0.1000, AD_REM_CBS = 0.3000, NCM_NBS = '27101259', COMBUSTIVEL = 'S', ANP = '320102001', CSTICMS = '002', ADREMICMSRET = 1.12, ORIGEM = '0'");
    auto c = Contexto(TModeloItem::miNFe55);
    // The year has to be 2027 or later: in 2026 this class gives no monophasic IBS/CBS group, and
    // the check for it below would fail.
    c.AnoEmissao = 2027;
    TTotaisItemFiscal t;
    auto e = Entrada(1, 9, "000", "100.00");
    nfe.infNFe.det.push_back(TDet{});
    TItemFiscalSaida s;
    e.Qtd = Dec("10");
    MontarItemFiscal(nfe.infNFe.det.back(), e, c, s, t);
    EscreverTotaisDocumento(nfe.infNFe, t, c);
    const TDet& d = nfe.infNFe.det.back();
    EXPECT_EQ(d.imposto.ICMS.grupo, TGrupoICMS::ICMS02);
    EXPECT_EQ(T(d.imposto.ICMS.vICMSMono), "11.20");
    // Both levels are optional, so they are confirmed before the next line reads through them.
    ASSERT_TRUE(d.imposto.IBSCBS && d.imposto.IBSCBS->gIBSCBSMono);
    EXPECT_EQ(T(d.imposto.IBSCBS->gIBSCBSMono->vTotCBSMonoItem), "6.00");  // 20 x 0.30, ad rem
    EXPECT_EQ(d.prod.comb->origComb.size(), 1u);
    EXPECT_EQ(T(*nfe.infNFe.total.ICMSTot.vICMSMono), "11.20");
    // The total has just been rewritten, so the payment must follow it here too, before the key
    // and the XML.
    nfe.infNFe.pag.detPag.front().vPag = nfe.infNFe.total.ICMSTot.vNF;
    ChaveAcesso::Preencher(nfe);
    const QByteArray xml = XmlNFe(nfe);
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, 0),
                                                   xmlFreeDoc);
    const QStringList erros =
        EsquemaFiscal::Validar(doc.get(), EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas()), false);
    EXPECT_TRUE(erros.isEmpty()) << qPrintable(erros.join('\n'));
}
