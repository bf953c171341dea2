// The NF-e editor's F6 without its window: closed sales (their discounts
// added, cancelled lines left out), an authorised NFC-e (complementary, CFOP
// by state, its key referred to once) and a quote become the open note's
// content in one write, through the editor's own line rules.
#include "checkout/DevolucaoCompraNFe.h"
#include "checkout/ImportacaoNFe.h"
#include "checkout/LojaImportacaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <gtest/gtest.h>

using namespace ImportacaoNFe;

namespace {
using ImportacaoParaNFe = TesteImportacaoNFe;
using DevolucaoParaNFe = TesteDevolucaoNFe;
}  // namespace


// Two marked sales with discounts 5,00 and 7,50: the note's discount is
// 12,50, its items are both sales' live lines (a line cancelled during the
// sale stays out) replacing what the note had, and the stock stays with the sales.
TEST_F(ImportacaoParaNFe, DuasVendasSomamODescontoSemAsLinhasCanceladas) {
    Venda(101, "5", {{1, 2, 10, "F"}, {2, 1, 10, "C"}});
    Venda(102, "7.5", {{2, 3, 10, "F"}});
    TNotaNFe nota = NotaAberta();
    const auto primeira = DasVendas(*dados, {101});
    ASSERT_TRUE(primeira);
    Importar(*dados, nota, *primeira);
    EXPECT_EQ(Itens(nota), "1x2");
    const auto o = DasVendas(*dados, {101, 102});
    ASSERT_TRUE(o);
    Importar(*dados, nota, *o);
    EXPECT_EQ(Itens(nota), "1x2,2x3") << "a segunda importacao substitui a primeira";
    EXPECT_EQ(Nota(nota, "cast(DESCONTO as numeric(18,2))"), "12.50");
    EXPECT_EQ(Nota(nota, "GERA_ES || FK_VENDEDOR || ID_CLIENTE"), "N35");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_DETALHE where FKNFE = %1 and EVENDA = 'S'").arg(nota.Cabecalho().CODIGO)),
              "2");
    EXPECT_EQ(nota.Linhas().size(), 2u);
    EXPECT_FALSE(DasVendas(*dados, {999})) << "venda inexistente";
    Venda(103, "0", {{1, 1, 10, "F"}}, "A");
    EXPECT_FALSE(DasVendas(*dados, {103})) << "venda aberta";
    // The picker lists the closed sales; a typed text is a value, never SQL.
    const struct {
        int coluna;
        const char* busca;
        const char* vendas;
    } casos[] = {{2, "MERC", "101,102"}, {0, "102", "102"}, {0, "1 or 1=1", ""}, {5, "100", "101,102"}, {5, "abc", ""}};
    for (const auto& c : casos) {
        TTransacao tr(dados->Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(dados->Conexao, &tr);
        AbrirVendasFechadas(q, {1, {2026, 12, 1}, {2026, 12, 31}, c.coluna, QString::fromLatin1(c.busca)});
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto();
        EXPECT_EQ(r.join(','), QString::fromLatin1(c.vendas)) << c.busca;
        q.Fechar();
        tr.Commit();
    }
}

// A failure half-way (the second line's NCM missing from the IBPT table)
// leaves the note as it was: its lines, header and discount untouched.
TEST_F(ImportacaoParaNFe, FalhaNoMeioDeixaANotaComoEstava) {
    Venda(111, "0", {{1, 1, 10, "F"}});
    Venda(112, "4", {{1, 3, 10, "F"}, {2, 1, 10, "F"}});
    Sql("update PRODUTO set NCM = '99999999' where CODIGO = 2");
    TNotaNFe nota = NotaAberta();
    Importar(*dados, nota, *DasVendas(*dados, {111}));
    ASSERT_EQ(Itens(nota), "1x1");
    EXPECT_THROW(Importar(*dados, nota, *DasVendas(*dados, {112})), std::exception);
    EXPECT_EQ(Itens(nota), "1x1");
    EXPECT_EQ(Nota(nota, "cast(DESCONTO as numeric(18,2))"), "0.00");
    EXPECT_EQ(nota.Linhas().size(), 1u);
}

// An authorised NFC-e: complementary note, CFOP 5929 within the state (6929
// outside), its key referred to once however often it is imported, and the
// note's own customer kept. A series that is not digits is refused.
TEST_F(ImportacaoParaNFe, NFCeComplementarComAChaveReferidaUmaVez) {
    const QString chave = QStringLiteral("35261211222333000181650010000000451000000451");
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TOTAL, DESCONTO, ID_CLIENTE, "
                       "CHAVE) values (45, 45, '1', '65', 1, 'T', 20, 1, 9, '%1')").arg(chave));
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values (451, 45, 1, 2, 2, 10, 20)");
    EXPECT_FALSE(ConferirSerieNFCe("1A").isEmpty());
    EXPECT_TRUE(ConferirSerieNFCe("").isEmpty());
    // Longer than a series is kept: refused at the rule, the database never asked.
    EXPECT_FALSE(ConferirSerieNFCe("12345678901").isEmpty());
    EXPECT_NO_THROW(EXPECT_FALSE(DaNFCe(*dados, 45, "12345678901")));
    EXPECT_FALSE(DaNFCe(*dados, 45, "")) << "serie vazia nao acha nada";
    EXPECT_FALSE(DaNFCe(*dados, 46, "1"));
    // A SAT coupon of the same number and series is not an NFC-e to refer to.
    Sql("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TOTAL) values (47, 46, '1', '59', 1, 'T', 5)");
    EXPECT_FALSE(DaNFCe(*dados, 46, "1")) << "cupom SAT entrou como NFC-e";
    TNotaNFe nota = NotaAberta();
    for (int vez = 0; vez < 2; ++vez) {
        const auto o = DaNFCe(*dados, 45, "1");
        ASSERT_TRUE(o);
        Importar(*dados, nota, *o);
    }
    EXPECT_EQ(Nota(nota, "FINALIDADE || '|' || CFOP || '|' || ID_CLIENTE"), "1|5929|5");
    EXPECT_EQ(Itens(nota), "2x2");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || max(REFERENCIA) from NFE_REFERENCIA where FK_NFE = %1")
                        .arg(nota.Cabecalho().CODIGO)),
              "1|" + chave);
    Cliente(5, "MG");
    Importar(*dados, nota, *DaNFCe(*dados, 45, "1"));
    EXPECT_EQ(Nota(nota, "CFOP"), "6929");
}

// A closed quote: its salesperson and customer, saving moves stock again.
TEST_F(ImportacaoParaNFe, OrcamentoFechadoBaixaEstoqueNoGravar) {
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, FKVENDEDOR, FK_CLIENTE) values (7, 'F', 4, 5)");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO) values (71, 7, 1, 1, 4, 10)");
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, FK_CLIENTE) values (8, 'A', 5)");
    EXPECT_FALSE(DoOrcamento(*dados, 8));
    TNotaNFe nota = NotaAberta();
    Importar(*dados, nota, *DoOrcamento(*dados, 7));
    EXPECT_EQ(Itens(nota), "1x4");
    EXPECT_EQ(Nota(nota, "coalesce(GERA_ES, '-') || FK_VENDEDOR"), "-4");
}

// ---------------------------------------------------------------- returns

// A sale return whose sale lines are items 3 and 5: with the sale's NF-e
// holding the product at 3 and 5, each line refers to its own item; with the
// product elsewhere, both to its first item. The note becomes a return entry
// of the default salesperson without discount, stock left with the return,
// referring to the origin's key alone; a line with nothing returned stays out.
TEST_F(DevolucaoParaNFe, DevolucaoDeVendaReferidaAoItemDaOrigem) {
    const struct {
        QList<int> produtosDaOrigem;
        const char* refs;
    } casos[] = {{{2, 2, 1, 2, 1}, "3,5"}, {{2, 1, 2, 1, 2}, "2,2"}};
    for (const auto& c : casos) {
        Sql("update VENDAS_MASTER set FK_NFE = null where CODIGO = 201");
        Sql("delete from NFE_DETALHE where FKNFE = 77");
        Sql("delete from NFE_MASTER where CODIGO = 77");
        NFeDaVenda(c.produtosDaOrigem);
        TNotaNFe nota = NotaComReferencia();
        TRecusaImportacao recusa;
        const auto o = DaDevolucaoVenda(*dados, 301, recusa);
        ASSERT_TRUE(o);
        Importar(*dados, nota, *o);
        EXPECT_EQ(Itens(nota), "1x2,1x1");
        EXPECT_EQ(Refs(nota), QLatin1String(c.refs));
        EXPECT_EQ(Referencias(nota), kChaveNFe) << "a referencia antiga sai, fica so a chave da origem";
        EXPECT_EQ(Nota(nota, "FINALIDADE || MOVIMENTO || FK_VENDEDOR || GERA_ES || ID_CLIENTE || '|' || cast(DESCONTO as numeric(18,2))"),
                  "3E1N5|0.00");
    }
}

// A sale whose NF-e was cancelled but whose NFC-e was authorised refers to
// the NFC-e; without any authorised document the note has no reference.
TEST_F(DevolucaoParaNFe, SemNFeAutorizadaValeANFCeOuNenhuma) {
    NFeDaVenda({1, 1, 1, 1, 1}, "3");
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, SITUACAO, FK_VENDA, CHAVE) values "
                       "(88, 88, '1', 1, 'T', 201, '%1')").arg(kChaveNFCe));
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values (881, 88, 1, 2, 1, 10, 10)");
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values (882, 88, 2, 1, 2, 10, 20)");
    TNotaNFe nota = NotaComReferencia();
    TRecusaImportacao recusa;
    Importar(*dados, nota, *DaDevolucaoVenda(*dados, 301, recusa));
    EXPECT_EQ(Referencias(nota), kChaveNFCe);
    EXPECT_EQ(Refs(nota), "2,2");
    Sql("update NFCE_MASTER set SITUACAO = 'C' where CODIGO = 88");
    TNotaNFe outra = NotaComReferencia();
    Importar(*dados, outra, *DaDevolucaoVenda(*dados, 301, recusa));
    EXPECT_EQ(Refs(outra), "0,0");
    EXPECT_EQ(Referencias(outra), "ANTIGA") << "sem origem utilizavel a nota fica sem a referencia da origem";
}

// A return missing, open, of another company or already with its NF-e is
// refused before anything on the note changes.
TEST_F(DevolucaoParaNFe, DevolucaoRecusadaNaoMexeNaNota) {
    Sql("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA) values (302, 201, 5, 'A', 1)");
    Sql("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA) values (303, 201, 5, 'F', 2)");
    Sql("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA, FK_NFE) values (304, 201, 5, 'F', 1, 9)");
    Sql("insert into DEVOLUCA_COMPRA_M (CODIGO, FK_FORNECEDOR, NUMERO_COMPRA, SITUACAO, FK_EMPRESA, FK_NFE) values (305, 5, 1, 'F', 1, 9)");
    const struct {
        int codigo;
        bool compra;
        const char* texto;
        bool aviso;
    } casos[] = {{999, false, "Devolução de Venda não está Fechada ou não existe!", false},
                 {302, false, "Devolução de Venda não está Fechada ou não existe!", false},
                 {303, false, "Devolução de Venda não está Fechada ou não existe!", false},
                 {304, false, "Esta devolucao ja possui NF-e vinculada (gerada na finalizacao). Emissao manual bloqueada.", true},
                 {999, true, "Devolução de Compra não está Fechada ou não existe!", false},
                 {305, true, "Esta devolucao ja possui NF-e vinculada (gerada na finalizacao). Emissao manual bloqueada.", true}};
    for (const auto& c : casos) {
        TRecusaImportacao recusa;
        const auto o = c.compra ? DaDevolucaoCompra(*dados, c.codigo, recusa) : DaDevolucaoVenda(*dados, c.codigo, recusa);
        EXPECT_FALSE(o) << c.codigo;
        EXPECT_EQ(recusa.texto, QString::fromUtf8(c.texto)) << c.codigo;
        EXPECT_EQ(recusa.aviso, c.aviso) << c.codigo;
    }
}

// ---------------------------------------------------------------- purchase returns
namespace {
class DevolucaoDeCompraParaNFe : public ImportacaoParaNFe {
protected:
    // Purchase 40 from supplier 6 (MG): item 1 of product 1, 3 units at 10,00
    // with ICMS 3,00 on 30,00, discount 1,00, freight 0,30, IPI 1,50 (CFOP
    // 1102); item 2 of product 2 under ST (CFOP 1403), ST 6,00 on 45,00.
    // Return 401 sends back 2 of item 1 and 1 of item 2.
    void SetUp() override {
        ImportacaoParaNFe::SetUp();
        Cliente(6, "MG");
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, CHAVE, GERA_CP, GERA_ES, AJUSTA_PC, "
                           "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (40, 1, '2026-12-01', '2026-12-01', 6, '123', '%1', 'N', 'N', "
                           "'N', 'N', 'S', 'S', 'F')").arg(kChaveCompra));
        Sql("insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, VL_ITEM, DESCONTO, "
            "FRETE1, BASE_ICMS, ALIQ_ICMS, VL_ICMS, VL_IPI) values (41, 40, 1, 1, '1102', 1, '000', 3, 10, 30, 1, 0.30, 30, 10, 3, 1.5)");
        Sql("insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, VL_ITEM, BASE_ST, "
            "ALIQ_ST, VL_ST, VL_ICMS) values (42, 40, 1, 2, '1403', 2, '060', 3, 10, 30, 45, 18, 6, 1.8)");
        Sql("insert into DEVOLUCA_COMPRA_M (CODIGO, FK_FORNECEDOR, NUMERO_COMPRA, SITUACAO, FK_EMPRESA) values (401, 6, 40, 'F', 1)");
        Sql("insert into DEVOLUCAO_COMPRA_D (CODIGO, FK_DEVOLUCAO_COMPRA_M, ID_PRODUTO, FK_COMPRA_ITEM, QTD_DEVOLVIDA, PRECO) values "
            "(4011, 401, 1, 41, 2, 10)");
        Sql("insert into DEVOLUCAO_COMPRA_D (CODIGO, FK_DEVOLUCAO_COMPRA_M, ID_PRODUTO, FK_COMPRA_ITEM, QTD_DEVOLVIDA, PRECO) values "
            "(4012, 401, 2, 42, 1, 10)");
    }
    void CFOPs() {
        for (int c : {6202, 6411})
            Sql(QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (%1, 'DEVOLUCAO', 'S', 'E', "
                               "'S') matching (CODIGO)").arg(c));
    }
    const QString kChaveCompra = QStringLiteral("31261299888777000166550010000001231000001231");
};
}  // namespace

TEST(CFOPDaDevolucaoDeCompra, PorEstadoEOperacaoDeEntrada) {
    const struct {
        const char* entrada;
        bool mesmoEstado;
        const char* devolucao;
    } casos[] = {{"1102", true, "5202"}, {"2102", false, "6202"}, {"1101", true, "5201"}, {"2120", false, "6201"},
                 {"1403", false, "6411"}, {"1406", true, "5411"}, {"1401", true, "5410"}, {"1651", true, "5660"},
                 {"1652", true, "5661"},  {"1653", false, "6662"}, {" 1949 ", true, "5202"}};
    for (const auto& c : casos)
        EXPECT_EQ(DevolucaoCompraNFe::CFOPDevolucaoCompra(QString::fromLatin1(c.entrada), c.mesmoEstado), QLatin1String(c.devolucao))
            << c.entrada;
}

// Two thirds of a purchase line and one third of an ST line go back to a
// supplier of another state: each value in proportion, the return CFOPs 6202
// and 6411 (ST: no own ICMS, the ST values carried), the purchase's key and
// items as reference, the note an exit without payment whose CFOP is its
// first line's and whose totals are its lines'.
TEST_F(DevolucaoDeCompraParaNFe, ItensProporcionaisComACFOPDeDevolucao) {
    CFOPs();
    TNotaNFe nota = NotaAberta();
    TRecusaImportacao recusa;
    const auto o = DaDevolucaoCompra(*dados, 401, recusa);
    ASSERT_TRUE(o);
    EXPECT_EQ(*o->cfop, 6202);
    Importar(*dados, nota, *o);
    EXPECT_EQ(Texto(QStringLiteral("select list(l, ' ; ') from (select CFOP || ' ' || coalesce(CST, '') || ' ' || cast(QTD as integer) "
                                   "|| ' ' || TOTAL || ' ' || DESCONTO || ' ' || FRETE || ' ' || BASE_ICMS || ' ' || VALOR_ICMS || ' ' "
                                   "|| BASE_ICMS_ST || ' ' || VALOR_ICMS_ST || ' ' || VIPIDEVOL || ' ' || PDEVOL || ' ' || CHAVE_REF "
                                   "|| ' ' || ITEM_REF as l from NFE_DETALHE where FKNFE = %1 order by ITEM)")
                        .arg(nota.Cabecalho().CODIGO)),
              "6202 00 2 20.000 0.67 0.20 20.00 2.00 0.00 0.00 1.00 66.67 " + kChaveCompra + " 1 ; "
              "6411 60 1 10.000 0.00 0.00 0.00 0.00 15.00 2.00 0.00 33.33 " + kChaveCompra + " 2");
    EXPECT_EQ(Nota(nota, "FINALIDADE || MOVIMENTO || FK_VENDEDOR || GERA_ES || ID_CLIENTE || '|' || CFOP || '|' || INDPAG || '|' || TPPAG"),
              "3S1N6|6202|3|15");
    // Subtotal 30,00 − discount 0,67 + freight 0,20 + returned IPI 1,00 (the
    // ST retained before is not the note's own).
    EXPECT_EQ(Nota(nota, "SUBTOTAL || ' ' || DESCONTO || ' ' || FRETE || ' ' || TOTAL"), "30.00 0.67 0.20 30.53");
    EXPECT_EQ(Texto(QStringLiteral("select list(REFERENCIA) from NFE_REFERENCIA where FK_NFE = %1").arg(nota.Cabecalho().CODIGO)),
              kChaveCompra);
}

// The first line's CFOP missing from the table, or nothing to return, is
// refused and the note stays as it was; a purchase without key gives lines
// without reference.
TEST_F(DevolucaoDeCompraParaNFe, RecusadaNaoDeixaNadaESemChaveSemReferencia) {
    Sql(QStringLiteral("delete from CFOP where CODIGO in (6202, 6411)"));   // the shop took them off its table
    TNotaNFe nota = NotaAberta();
    TRecusaImportacao recusa;
    try {
        Importar(*dados, nota, *DaDevolucaoCompra(*dados, 401, recusa));
        ADD_FAILURE() << "CFOP fora da tabela";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e).toStdString(),
                  "CFOP 6202 nao cadastrado na tabela de CFOP. Cadastre-o (menu Fiscal > CFOP) e finalize novamente.");
    }
    EXPECT_EQ(Nota(nota, "FINALIDADE || coalesce(MOVIMENTO, '-') || '|' || CFOP"), "0S|5102");
    EXPECT_EQ(Itens(nota), "");
    CFOPs();
    Sql("update DEVOLUCAO_COMPRA_D set QTD_DEVOLVIDA = 0 where FK_DEVOLUCAO_COMPRA_M = 401");
    EXPECT_THROW(Importar(*dados, nota, *DaDevolucaoCompra(*dados, 401, recusa)), std::exception);
    EXPECT_EQ(Nota(nota, "FINALIDADE"), "0");
    Sql("update DEVOLUCAO_COMPRA_D set QTD_DEVOLVIDA = 1 where FK_DEVOLUCAO_COMPRA_M = 401");
    Sql("update COMPRA set CHAVE = null where ID = 40");
    Importar(*dados, nota, *DaDevolucaoCompra(*dados, 401, recusa));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || max(coalesce(CHAVE_REF, '')) || max(ITEM_REF) from NFE_DETALHE where FKNFE = "
                                   "%1").arg(nota.Cabecalho().CODIGO)),
              "2|0");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_REFERENCIA where FK_NFE = %1").arg(nota.Cabecalho().CODIGO)), "0");
}

// Service orders marked in the picker are invoiced with the import and leave
// the note's stock regime alone; one taken by its number stays as it was and
// keeps the stock with it. A web order moves the stock on save.
TEST_F(ImportacaoParaNFe, OrdensDeServicoEPedidoWeb) {
    for (int os : {61, 62})
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, SITUACAO, FK_ATENDENDE, FK_CLIENTE, DATA_INICIO, TOTAL_GERAL) values "
                           "(%1, 'F', 4, 5, '2026-12-05', 10)").arg(os));
    Sql("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, FK_PRODUTO, QTD, PRECO, TOTAL) values (611, 61, 1, 1, 10, 10)");
    Sql("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, FK_PRODUTO, QTD, PRECO, TOTAL) values (621, 62, 2, 2, 10, 20)");
    TNotaNFe nota = NotaAberta();
    Sql(QStringLiteral("update NFE_MASTER set GERA_ES = 'S' where CODIGO = %1").arg(nota.Cabecalho().CODIGO));
    Importar(*dados, nota, *DasOrdensServico(*dados, {61, 62}, true));
    EXPECT_EQ(Itens(nota), "1x1,2x2");
    EXPECT_EQ(Nota(nota, "GERA_ES || FK_VENDEDOR"), "S4");
    EXPECT_EQ(Texto("select list(SITUACAO) from (select SITUACAO from OS_MASTER order by CODIGO)"), "I,I");
    EXPECT_FALSE(DasOrdensServico(*dados, {61}, false)) << "ja faturada";
    Sql("update OS_MASTER set SITUACAO = 'F' where CODIGO = 61");
    Importar(*dados, nota, *DasOrdensServico(*dados, {61}, false));
    EXPECT_EQ(Texto("select SITUACAO from OS_MASTER where CODIGO = 61"), "F");
    EXPECT_EQ(Nota(nota, "GERA_ES"), "N");
    Sql("insert into PEDIDO_WEB (CODIGO, SITUACAO, FK_VENDEDOR, FK_CLIENTE) values (71, 'F', 3, 5)");
    Sql("insert into PEDIDO_WEB_ITEM (CODIGO, FK_PEDIDO, FK_PRODUTO, QTD, PRECO) values (711, 71, 2, 3, 10)");
    EXPECT_FALSE(DoPedidoWeb(*dados, 72));
    Importar(*dados, nota, *DoPedidoWeb(*dados, 71));
    EXPECT_EQ(Itens(nota), "2x3");
    EXPECT_EQ(Nota(nota, "coalesce(GERA_ES, '-') || FK_VENDEDOR"), "-3");
}

// An order whose parts another NF-e already bills (linked by the order's own
// billing) is not billed again by an import: nothing of the note changes.
TEST_F(ImportacaoParaNFe, OrdemJaLigadaAOutraNFeNaoEntra) {
    Sql("insert into OS_MASTER (CODIGO, SITUACAO, FK_ATENDENDE, FK_CLIENTE, FK_NFE, TOTAL_GERAL) values (63, 'F', 4, 5, 999, 10)");
    Sql("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, FK_PRODUTO, QTD, PRECO, TOTAL) values (631, 63, 1, 1, 10, 10)");
    TNotaNFe nota = NotaAberta();
    const QString antes = Itens(nota);
    for (bool daLista : {true, false}) {
        EXPECT_THROW(Importar(*dados, nota, *DasOrdensServico(*dados, {63}, daLista)), Excecao);
        EXPECT_EQ(Itens(nota), antes);
        EXPECT_EQ(Texto("select SITUACAO || FK_NFE from OS_MASTER where CODIGO = 63"), "F999");
    }
    // Free of its note, the order is taken and linked to this one.
    Sql("update OS_MASTER set FK_NFE = null where CODIGO = 63");
    Importar(*dados, nota, *DasOrdensServico(*dados, {63}, true));
    EXPECT_EQ(Texto("select SITUACAO || FK_NFE from OS_MASTER where CODIGO = 63"),
              QStringLiteral("I%1").arg(nota.Cabecalho().CODIGO));
}
