// After the draft: the parcels (split, the note's duplicatas, the bonus that
// explains a smaller duplicata, settled titles kept), a line typed by hand
// with its stock, finalising into 'F', and cancelling.
#include "purchases/entrada/CompraController.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FinalizacaoXml.h"
#include "purchases/entrada/LancamentoCompra.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/entrada/ParcelasCompra.h"
#include "core/data/Validacao.h"
#include "registers/PessoaDeTeste.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

class Compra_ : public CompraDeTeste {
protected:
    // A typed purchase 500 of supplier 60 with product 50 (stock 0).
    int CompraDigitada(const char* total = "100.00") {
        Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
        Produto(50, "CAFE 500G", "", "0");
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                           "AJUSTA_PV, EHFISCAL, LEUXML, STATUS, TOTAL, SUBTOTAL) values (500, 1, '2026-12-20', '2026-12-20', 60, "
                           "'77', 'S', 'S', 'S', 'N', 'N', 'N', 'A', %1, %1)")
                .arg(QLatin1String(total)));
        return 500;
    }
    QString Titulos(int compra) {
        return Texto(QStringLiteral("select list(VALOR || '@' || DTVENCIMENTO, ' ') from (select VALOR, DTVENCIMENTO from CPAGAR "
                                    "where FK_COMPRA = %1 order by DOC)").arg(compra));
    }
};

TEST_F(Compra_, CemEmTresParcelasOCentavoNaPrimeira) {
    const int compra = CompraDigitada();
    TPlanoParcelas plano;
    ASSERT_TRUE(PlanoDividido(compra, D("100.00"), 3, 30, Decimal(), QDate(2026, 12, 20), plano).Vazia());
    ASSERT_TRUE(ConferirPlano(*dados, compra, D("100.00"), plano).Vazia());
    GravarPlanoDeParcelas(*dados, compra, plano);
    EXPECT_EQ(Titulos(compra), QStringLiteral("33.34@2027-01-19 33.33@2027-02-18 33.33@2027-03-20"));
    // Keys from the generator, above any key typed before.
    Sql("insert into CPAGAR (CODIGO, DATA, FKFORNECE, DOC, DTVENCIMENTO, VALOR, VLPAGO, VL_RESTANTE, SITUACAO, FKEMPRESA) "
        "values (9000, '2026-01-01', 60, 'X', '2026-01-01', 1, 0, 1, 'A', 1)");
    GravarPlanoDeParcelas(*dados, compra, plano);
    EXPECT_GT(Valor(QStringLiteral("select min(CODIGO) from CPAGAR where FK_COMPRA = %1").arg(compra)).toInt(), 9000);
    TPlanoParcelas ruim;
    EXPECT_FALSE(PlanoDividido(compra, D("100.00"), 0, 30, Decimal(), QDate(2026, 12, 20), ruim).Vazia());
    EXPECT_FALSE(PlanoDividido(compra, D("100.00"), 2, 0, Decimal(), QDate(2026, 12, 20), ruim).Vazia());
    EXPECT_FALSE(PlanoDividido(compra, D("100.00"), 2, 30, D("-1"), QDate(2026, 12, 20), ruim).Vazia());
}

TEST_F(Compra_, TituloComBaixaFicaQuandoAsParcelasSaoRefeitas) {
    const int compra = CompraDigitada();
    TPlanoParcelas plano;
    PlanoDividido(compra, D("100.00"), 2, 30, Decimal(), QDate(2026, 12, 20), plano);
    GravarPlanoDeParcelas(*dados, compra, plano);
    const int pago = Valor(QStringLiteral("select min(CODIGO) from CPAGAR where FK_COMPRA = %1").arg(compra)).toInt();
    Sql(QStringLiteral("update CPAGAR set VLPAGO = 50, SITUACAO = 'T' where CODIGO = %1").arg(pago));
    int mantidos = 0;
    GravarPlanoDeParcelas(*dados, compra, plano, &mantidos);
    EXPECT_EQ(mantidos, 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CPAGAR where FK_COMPRA = %1").arg(compra)).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CPAGAR where CODIGO = %1").arg(pago)).toInt(), 1);
}

TEST_F(Compra_, DuplicataMenorExplicadaPelaBonificacao) {
    Produto(60, "BISCOITO");
    Produto(61, "BISCOITO BRINDE");
    TItemDeTeste pago;
    pago.cProd = "BI";
    pago.qCom = pago.qTrib = "1";
    pago.vProd = "637.35";
    TItemDeTeste brinde = pago;
    brinde.cProd = "BB";
    brinde.vProd = "72.06";
    brinde.CFOP = "5910";
    TNotaDeTeste t;
    t.itens = {pago, brinde};
    t.dups = {{"001", "2027-01-19", "637.35"}};
    Importar(NotaAssinada(t, QStringLiteral("duplicata-menor-bonificacao.xml")));
    ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 60);
    ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(1), 61);
    const int compra = FinalizacaoXml::Finalizar(*dados).Compra;
    const TPropostaDuplicatas p = PropostaDasDuplicatas(*dados, compra, D("709.41"));
    EXPECT_EQ(p.Titulo, QString::fromUtf8("A duplicata é menor que a nota — e está certa"));
    const TPlanoParcelas plano = PlanoDasDuplicatas(*dados, compra, p.Duplicatas);
    EXPECT_TRUE(ConferirPlano(*dados, compra, D("709.41"), plano).Vazia());
    GravarPlanoDeParcelas(*dados, compra, plano);
    EXPECT_EQ(Col("CPAGAR", "DOC || '|' || VALOR || '|' || DTVENCIMENTO || '|' || HISTORICO", QStringLiteral("FK_COMPRA = %1").arg(compra)),
              QStringLiteral("101/1|637.35|2027-01-19|NF 101 parc.1/1 (001)"));
    EXPECT_EQ(Col("COMPRA", "LEU_DUPLICATA", QStringLiteral("ID = %1").arg(compra)), QStringLiteral("S"));
}

TEST_F(Compra_, DuplicataComVencimentoImpossivelFicaSemData) {
    const QByteArray xml = "<nfeProc><NFe><infNFe><cobr><dup><nDup>1</nDup><dVenc>2027-02-30</dVenc><vDup>10.00</vDup></dup>"
                           "<dup><nDup>2</nDup><dVenc>2027-03-01</dVenc><vDup>0.00</vDup></dup></cobr></infNFe></NFe></nfeProc>";
    const QList<TDuplicataNF> dups = LerDuplicatas(xml);
    ASSERT_EQ(dups.size(), 1);
    EXPECT_FALSE(dups[0].Vencimento.isValid());
    QString msg;
    EXPECT_FALSE(ConferirDuplicatas(ResumirDuplicatas(dups), msg, D("10.02")));
    EXPECT_TRUE(ConferirDuplicatas(ResumirDuplicatas(dups), msg, D("10.01")));
}

TEST_F(Compra_, ItemDigitadoMoveEstoqueEKardexPelaDiferenca) {
    const int compra = CompraDigitada();
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("10000");
    i.VlUnitario = D("1");
    EXPECT_EQ(LancamentoCompra::GravarItem(*dados, i).Mensagem, QStringLiteral("Quantidade maior que o permitido!"));
    for (const char* q : {"-1"}) {
        i.Qtd = D(q);
        EXPECT_FALSE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    }
    EXPECT_EQ(Valor("select count(*) from COMPRA_ITENS").toInt(), 0);
    i.Qtd = D("5");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    i.Qtd = D("3");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("3.000000"));
    EXPECT_EQ(Texto("select list(E_S || QTD_A, ' ') from ACERTA_ESTOQUE where FKPRODUTO = 50"), QStringLiteral("E5.000 S2.000"));
    i.VlUnitario = D("2");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    EXPECT_EQ(Valor("select count(*) from ACERTA_ESTOQUE").toInt(), 2) << "so o preco mudou";
}

TEST_F(Compra_, FinalizarComFinanceiroETotalZeroFechaSemParcelas) {
    const int compra = CompraDigitada("0");
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("1");
    i.VlUnitario = D("0");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    TOpcoesFinalizacao o;
    o.GerarFinanceiro = true;
    ASSERT_TRUE(LancamentoCompra::Finalizar(*dados, compra, o).Vazia());
    EXPECT_EQ(Col("COMPRA", "STATUS || '|' || FK_USUARIO_FINALIZACAO", QStringLiteral("ID = %1").arg(compra)), QStringLiteral("F|1"));
    EXPECT_EQ(Valor("select count(*) from CPAGAR").toInt(), 0);
}

TEST_F(Compra_, FinalizarGravaParcelasCustoEPrecoNumaSoEscrita) {
    const int compra = CompraDigitada();
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("10");
    i.VlUnitario = D("10");
    i.PrVenda = D("15.00");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    TOpcoesFinalizacao o;
    EXPECT_EQ(LancamentoCompra::Finalizar(*dados, compra, o).Mensagem, QStringLiteral("Gere as parcelas antes de concluir."));
    EXPECT_EQ(Col("COMPRA", "STATUS", QStringLiteral("ID = %1").arg(compra)), QStringLiteral("A"));
    PlanoDividido(compra, D("100.00"), 1, 30, Decimal(), QDate(2026, 12, 20), o.Plano);
    TResultadoFinalizacao r;
    ASSERT_TRUE(LancamentoCompra::Finalizar(*dados, compra, o, &r).Vazia());
    EXPECT_EQ(Col("COMPRA", "STATUS", QStringLiteral("ID = %1").arg(compra)), QStringLiteral("F"));
    EXPECT_EQ(Titulos(compra), QStringLiteral("100.00@2027-01-19"));
    EXPECT_EQ(Col("PRODUTO", "PR_CUSTO || '|' || PR_VENDA", "CODIGO = 50"), QStringLiteral("10.00|15.00"));
}

TEST_F(Compra_, CancelarComTituloPagoNaoMudaNada) {
    const int compra = CompraDigitada();
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("4");
    i.VlUnitario = D("25");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    TPlanoParcelas plano;
    PlanoDividido(compra, D("100.00"), 2, 30, Decimal(), QDate(2026, 12, 20), plano);
    GravarPlanoDeParcelas(*dados, compra, plano);
    const int titulo = Valor(QStringLiteral("select min(CODIGO) from CPAGAR where FK_COMPRA = %1").arg(compra)).toInt();
    Sql(QStringLiteral("update CPAGAR set VLPAGO = 10, SITUACAO = 'P' where CODIGO = %1").arg(titulo));
    TCompraController c(*dados);
    try {
        c.CancelarCompra(compra, 1, QStringLiteral("nota errada"));
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Existe parcela JA BAIXADA"))) << e.Mensagem().toStdString();
    }
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("4.000000"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CPAGAR where FK_COMPRA = %1").arg(compra)).toInt(), 2);

    Sql(QStringLiteral("update CPAGAR set VLPAGO = 0, SITUACAO = 'A' where CODIGO = %1").arg(titulo));
    const TResultadoCompra r = c.CancelarCompra(compra, 1, QStringLiteral("nota errada"));
    EXPECT_EQ(r.Itens, 1);
    EXPECT_EQ(Col("COMPRA", "STATUS || '|' || MOTIVO_CANCELAMENTO", QStringLiteral("ID = %1").arg(compra)), QStringLiteral("C|nota errada"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CPAGAR where FK_COMPRA = %1").arg(compra)).toInt(), 0);
    EXPECT_EQ(Texto("select list(E_S || QTD_A, ' ') from ACERTA_ESTOQUE where FKPRODUTO = 50"), QStringLiteral("E4.000 S4.000"));
}

TEST_F(Compra_, LinhaSemEstoqueNaoVoltaNoCancelamento) {
    const int compra = CompraDigitada();
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("4");
    i.VlUnitario = D("25");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    Sql("update COMPRA_ITENS set GERA_ES = 'N'");
    const TResultadoCompra r = TCompraController(*dados).CancelarCompra(compra, 1, QStringLiteral("teste"));
    EXPECT_EQ(r.Itens, 0);
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("4.000000"));
}
TEST_F(Compra_, ChaveDigitadaDaModeloSerieENumero) {
    const int compra = CompraDigitada();
    const QString chave43 = QStringLiteral("3526121122233300018155001000004321112345678");
    const QString chave = chave43 + QString::number(DigitoDaChave(chave43));
    // Typed with dots and spaces, as copied from a DANFE.
    QString digitada;
    for (int i = 0; i < chave.size(); i += 4) digitada += chave.mid(i, 4) + (i % 8 ? QStringLiteral(" ") : QStringLiteral("."));
    ASSERT_TRUE(LancamentoCompra::DefinirChave(*dados, compra, digitada).Vazia());
    EXPECT_EQ(Col("COMPRA", "CHAVE || '|' || MODELO || '|' || SERIE || '|' || NR_NOTA", "ID = 500"), chave + QStringLiteral("|55|001|4321"));
    // Refused, nothing changes: wrong check digit, a letter after the 18th character, no state 99, month 13, short.
    QString letra = chave43;
    letra[30] = QLatin1Char('A');
    const QString estado = QStringLiteral("99") + chave43.mid(2), mes = chave43.left(4) + QStringLiteral("13") + chave43.mid(6);
    for (const QString& ruim : {chave43 + QString::number((DigitoDaChave(chave43) + 1) % 10), letra + QString::number(DigitoDaChave(letra)),
                                estado + QString::number(DigitoDaChave(estado)), mes + QString::number(DigitoDaChave(mes)), chave.left(40)}) {
        const TRecusa r = LancamentoCompra::DefinirChave(*dados, compra, ruim);
        EXPECT_EQ(r.Mensagem, QString::fromUtf8("Chave da NFe é Inválida")) << ruim.toStdString();
    }
    EXPECT_EQ(Col("COMPRA", "CHAVE", "ID = 500"), chave);
    Sql("update COMPRA set LEUXML = 'S' where ID = 500");
    EXPECT_FALSE(LancamentoCompra::DefinirChave(*dados, compra, QString()).Vazia()) << "a compra do XML tem a chave da nota";
}

TEST_F(Compra_, FreteDoCabecalhoEntraNoTotalENaoNoCustoDaLinha) {
    const int compra = CompraDigitada("0");
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("10");
    i.VlUnitario = D("10.00");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    ASSERT_TRUE(LancamentoCompra::DefinirDespesas(*dados, compra, {D("10"), D("2"), D("3"), D("5")}).Vazia());
    EXPECT_EQ(Col("COMPRA", "SUBTOTAL || '|' || TOTAL", "ID = 500"), QStringLiteral("100.000000|110.000000"));
    EXPECT_EQ(Col("COMPRA_ITENS", "VL_ITEM || '|' || FRETE1", "FK_COMPRA = 500"), QStringLiteral("100.000000|0.000000"));
    for (const char* ruim : {"-1", "1000000"})
        EXPECT_FALSE(LancamentoCompra::DefinirDespesas(*dados, compra, {D(ruim), {}, {}, {}}).Vazia()) << ruim;
    EXPECT_EQ(Col("COMPRA", "TOTAL", "ID = 500"), QStringLiteral("110.000000"));

    // "Aplicar Margem": 30% over the unit price, on every line.
    ASSERT_TRUE(LancamentoCompra::AplicarMargem(*dados, compra, 0, D("30")).Vazia());
    EXPECT_EQ(Col("COMPRA_ITENS", "PR_VENDA", "FK_COMPRA = 500"), QStringLiteral("13.00"));
    EXPECT_FALSE(LancamentoCompra::AplicarMargem(*dados, compra, 0, D("-5")).Vazia());
    Sql("delete from COMPRA_ITENS");
    EXPECT_EQ(LancamentoCompra::AplicarMargem(*dados, compra, 0, D("30")).Mensagem, QString::fromUtf8("Esta compra não tem itens."));
}
}  // namespace

// "Gera Estoque" off before the first line: the lines typed after it move no
// stock; with a line in, the choice no longer changes.
TEST_F(Compra_, GeraEstoqueSoMudaAntesDoPrimeiroItem) {
    const int compra = CompraDigitada();
    ASSERT_TRUE(LancamentoCompra::DefinirGeraEstoque(*dados, compra, false).Vazia());
    EXPECT_EQ(Col("COMPRA", "GERA_ES", "ID = 500"), QStringLiteral("N"));
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("4");
    i.VlUnitario = D("25");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i).Vazia());
    EXPECT_EQ(Col("COMPRA_ITENS", "GERA_ES", "FK_COMPRA = 500"), QStringLiteral("N"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000"));
    EXPECT_EQ(Valor("select count(*) from ACERTA_ESTOQUE").toInt(), 0);
    EXPECT_EQ(LancamentoCompra::DefinirGeraEstoque(*dados, compra, true).Mensagem,
              QString::fromUtf8("A compra já tem itens: \"Gera Estoque\" só muda antes do primeiro item."));
    EXPECT_EQ(Col("COMPRA", "GERA_ES", "ID = 500"), QStringLiteral("N"));
    Sql("update COMPRA set STATUS = 'F' where ID = 500");
    EXPECT_EQ(LancamentoCompra::DefinirGeraEstoque(*dados, compra, true).Mensagem, QString::fromUtf8("A compra não está aberta."));
    EXPECT_EQ(LancamentoCompra::DefinirGeraEstoque(*dados, 999, true).Mensagem, QString::fromUtf8("Compra 999 não existe."));
}

// A typed purchase that is not stored yet: its header held apart until the
// first line, which stores both in one write; a refused line, or a header
// without a supplier, leaves no purchase behind.
TEST_F(Compra_, CompraNovaSoEGravadaComOPrimeiroItem) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    TCabecalhoCompra h = LancamentoCompra::CabecalhoNovo();
    EXPECT_EQ(h.DtEmissao, QDate(2026, 12, 20));
    EXPECT_EQ(h.DtEntrada, QDate(2026, 12, 20));
    ASSERT_TRUE(LancamentoCompra::ConferirNota(h, QStringLiteral("000452"), QStringLiteral("1"), QStringLiteral("55")).Vazia());
    EXPECT_EQ(h.NrNota, QStringLiteral("452"));
    ASSERT_TRUE(LancamentoCompra::ConferirDatas(h, QDate(2026, 12, 18), QDate(2026, 12, 19)).Vazia());
    ASSERT_TRUE(LancamentoCompra::ConferirDespesas(h, {D("10"), {}, {}, D("4")}).Vazia());
    TItemCompra i;
    i.Produto = 50;
    i.Qtd = D("6");
    i.VlUnitario = D("5");
    EXPECT_EQ(LancamentoCompra::GravarItem(*dados, i, &h).Mensagem, QStringLiteral("Informe o fornecedor da compra."));
    ASSERT_TRUE(LancamentoCompra::ConferirFornecedor(*dados, h, 60).Vazia());
    TItemCompra demais = i;
    demais.Qtd = D("10000");
    EXPECT_EQ(LancamentoCompra::GravarItem(*dados, demais, &h).Mensagem, QStringLiteral("Quantidade maior que o permitido!"));
    EXPECT_EQ(demais.Compra, 0);
    // Nor is there anything to finalise.
    EXPECT_EQ(LancamentoCompra::Finalizar(*dados, -1, {}).Mensagem, QStringLiteral("Informe os itens da compra."));
    EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 0);

    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i, &h).Vazia());
    ASSERT_GT(i.Compra, 0);
    const QString onde = QStringLiteral("ID = %1").arg(i.Compra);
    EXPECT_EQ(Col("COMPRA", "FORNECEDOR || '|' || NR_NOTA || '|' || SERIE || '|' || MODELO || '|' || DTEMISSAO || '|' || DTENTRADA || '|' || "
                            "STATUS || '|' || LEUXML || '|' || GERA_ES",
                  onde),
              QStringLiteral("60|452|1|55|2026-12-18|2026-12-19|A|N|S"));
    EXPECT_EQ(Col("COMPRA", "SUBTOTAL || '|' || TOTAL", onde), QStringLiteral("30.000000|36.000000"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("6.000000"));
    EXPECT_EQ(Texto("select list(E_S || QTD_A || ' ' || MOTIVO, ';') from ACERTA_ESTOQUE"), QStringLiteral("E6.000 Entrada da nota 452"));
    // The next line goes to that purchase.
    TItemCompra j = i;
    j.Id = 0;
    j.Qtd = D("2");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, j).Vazia());
    EXPECT_EQ(j.Compra, i.Compra);
    EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 1);
    EXPECT_EQ(Col("COMPRA", "TOTAL", onde), QStringLiteral("46.000000"));
}

// "Gera Estoque" chosen on a purchase not stored yet goes in with its header.
TEST_F(Compra_, CompraNovaSemGerarEstoque) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    TCabecalhoCompra h = LancamentoCompra::CabecalhoNovo();
    ASSERT_TRUE(LancamentoCompra::ConferirFornecedor(*dados, h, 60).Vazia());
    h.GeraEstoque = false;
    TItemCompra i;
    i.Produto = 50;
    i.Qtd = D("6");
    i.VlUnitario = D("5");
    ASSERT_TRUE(LancamentoCompra::GravarItem(*dados, i, &h).Vazia());
    EXPECT_EQ(Col("COMPRA", "GERA_ES", QStringLiteral("ID = %1").arg(i.Compra)), QStringLiteral("N"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000"));
}

// The first line failing in the database after the header went in: the
// write is undone whole, no purchase without its line is left.
TEST_F(Compra_, CompraNovaComItemQueFalhaNaoFicaGravada) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Sql("create exception E_ITEM_RECUSADO 'item recusado pelo banco'");
    Sql("create trigger T_ITEM_RECUSADO for COMPRA_ITENS before insert as begin exception E_ITEM_RECUSADO; end");
    TCabecalhoCompra h = LancamentoCompra::CabecalhoNovo();
    ASSERT_TRUE(LancamentoCompra::ConferirFornecedor(*dados, h, 60).Vazia());
    TItemCompra i;
    i.Produto = 50;
    i.Qtd = D("6");
    i.VlUnitario = D("5");
    EXPECT_ANY_THROW(LancamentoCompra::GravarItem(*dados, i, &h));
    EXPECT_EQ(i.Compra, 0);
    EXPECT_EQ(i.Id, 0);
    EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 0);
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000"));
    EXPECT_EQ(Valor("select count(*) from ACERTA_ESTOQUE").toInt(), 0);
}

// Bad header input is refused at the rules, each with its message and
// field, the header left as it was; and a header holding it, handed to the
// first line as it is, writes nothing.
TEST_F(Compra_, CabecalhoDigitadoRecusaEntradaRuim) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Sql(SqlPessoa(61, QStringLiteral("SO CLIENTE"), true, false));
    Produto(50, "CAFE 500G", "", "0");
    using namespace LancamentoCompra;
    const QString numeroRuim = QString::fromUtf8("O número da nota vai de 1 a 999999999, só com dígitos.");
    const QString serieRuim = QString::fromUtf8("A série da nota tem até 3 letras ou dígitos.");
    const QString datas = QString::fromUtf8("As datas da compra vão de 01/01/2000 até hoje.");
    const QString fornecedor = QStringLiteral("Informe o fornecedor da compra.");
    const QString despesas = QString::fromUtf8("Frete, seguro, outras despesas e desconto vão de 0 a 999.999,00.");
    auto nota = [](const char* n, const char* s = "1", const char* m = "55") {
        return [=](TCabecalhoCompra& h) { return ConferirNota(h, QString::fromUtf8(n), QString::fromUtf8(s), QString::fromUtf8(m)); };
    };
    auto dias = [](QDate e, QDate t) { return [=](TCabecalhoCompra& h) { return ConferirDatas(h, e, t); }; };
    auto forn = [this](int f) { return [this, f](TCabecalhoCompra& h) { return ConferirFornecedor(*dados, h, f); }; };
    auto frete = [](const char* v) { return [=](TCabecalhoCompra& h) { return ConferirDespesas(h, {D(v), {}, {}, {}}); }; };
    const QDate hoje(2026, 12, 20);
    const struct {
        const char* oque;
        std::function<TRecusa(TCabecalhoCompra&)> conferir;
        QString mensagem, campo;
    } casos[] = {
        {"letra no numero", nota("12A"), numeroRuim, "NR_NOTA"},
        {"digitos largos", nota("１２３"), numeroRuim, "NR_NOTA"},
        {"digitos arabicos", nota("٣٤"), numeroRuim, "NR_NOTA"},
        {"dez digitos", nota("1234567890"), numeroRuim, "NR_NOTA"},
        {"zero", nota("000"), numeroRuim, "NR_NOTA"},
        {"negativo", nota("-5"), numeroRuim, "NR_NOTA"},
        {"serie longa", nota("1", "ABCD"), serieRuim, "SERIE"},
        {"serie com barra", nota("1", "1/2"), serieRuim, "SERIE"},
        {"serie acentuada", nota("1", "É"), serieRuim, "SERIE"},
        {"modelo longo", nota("1", "1", "555"), QString::fromUtf8("O modelo da nota tem até 2 letras ou dígitos."), "MODELO"},
        {"emissao futura", dias(hoje.addDays(1), hoje), datas, "DTEMISSAO"},
        {"entrada futura", dias(hoje, hoje.addDays(1)), datas, "DTENTRADA"},
        {"emissao antiga", dias(QDate(1999, 12, 31), hoje), datas, "DTEMISSAO"},
        {"sem data", dias(QDate(), hoje), QString::fromUtf8("Informe as datas de emissão e de entrada."), "DTEMISSAO"},
        {"emitida depois da entrada", dias(hoje, hoje.addDays(-1)), QString::fromUtf8("A nota não pode ter sido emitida depois da entrada."),
         "DTEMISSAO"},
        {"sem fornecedor", forn(0), fornecedor, "FORNECEDOR"},
        {"cliente nao e fornecedor", forn(61), fornecedor, "FORNECEDOR"},
        {"fornecedor inexistente", forn(999), fornecedor, "FORNECEDOR"},
        {"frete negativo", frete("-1"), despesas, ""},
        {"frete enorme", frete("1000000"), despesas, ""},
    };
    TCabecalhoCompra bom = CabecalhoNovo();
    ASSERT_TRUE(ConferirFornecedor(*dados, bom, 60).Vazia());
    ASSERT_TRUE(ConferirNota(bom, QStringLiteral("77"), QStringLiteral("1"), QStringLiteral("55")).Vazia());
    for (const auto& caso : casos) {
        TCabecalhoCompra h = bom;
        const TRecusa r = caso.conferir(h);
        EXPECT_EQ(r.Mensagem, caso.mensagem) << caso.oque;
        EXPECT_EQ(r.Campo, caso.campo) << caso.oque;
        EXPECT_EQ(QStringList({QString::number(h.Fornecedor), h.NrNota, h.Serie, h.Modelo, h.DtEmissao.toString(Qt::ISODate),
                               h.DtEntrada.toString(Qt::ISODate), h.Despesas.Frete.ParaTexto()}),
                  QStringList({"60", "77", "1", "55", "2026-12-20", "2026-12-20", Decimal().ParaTexto()}))
            << caso.oque;
    }
    // Handed over without being checked, the same values stop the first line.
    const QString chave43 = QStringLiteral("3526121122233300018155001000004321112345678");
    const std::function<void(TCabecalhoCompra&)> cruas[] = {
        [](TCabecalhoCompra& h) { h.NrNota = QStringLiteral("12A"); },
        [&](TCabecalhoCompra& h) { h.DtEmissao = hoje.addDays(1); },
        [](TCabecalhoCompra& h) { h.Fornecedor = 61; },
        [&](TCabecalhoCompra& h) { h.Chave = chave43 + QString::number((DigitoDaChave(chave43) + 1) % 10); },
        [](TCabecalhoCompra& h) { h.Despesas.Desconto = D("-3"); },
    };
    for (const auto& estragar : cruas) {
        TCabecalhoCompra h = bom;
        estragar(h);
        TItemCompra i;
        i.Produto = 50;
        i.Qtd = D("1");
        i.VlUnitario = D("5");
        EXPECT_FALSE(GravarItem(*dados, i, &h).Vazia());
        EXPECT_EQ(i.Compra, 0);
    }
    EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 0);
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000"));
}

// Number, series, model and dates of a stored typed purchase change at
// once, by the same checks; refused, the row keeps what it had.
TEST_F(Compra_, NotaEDatasDaCompraGuardadaMudamNaHora) {
    const int compra = CompraDigitada();
    using namespace LancamentoCompra;
    ASSERT_TRUE(DefinirNota(*dados, compra, QStringLiteral("0981"), QStringLiteral("u"), QStringLiteral("1a")).Vazia());
    ASSERT_TRUE(DefinirDatas(*dados, compra, QDate(2026, 12, 10), QDate(2026, 12, 15)).Vazia());
    const QString cabecalho = QStringLiteral("NR_NOTA || '|' || SERIE || '|' || MODELO || '|' || DTEMISSAO || '|' || DTENTRADA");
    EXPECT_EQ(Col("COMPRA", cabecalho, "ID = 500"), QStringLiteral("981|U|1A|2026-12-10|2026-12-15"));
    EXPECT_FALSE(DefinirNota(*dados, compra, QStringLiteral("98x"), QString(), QString()).Vazia());
    EXPECT_FALSE(DefinirDatas(*dados, compra, QDate(2026, 12, 16), QDate(2026, 12, 15)).Vazia());
    EXPECT_EQ(Col("COMPRA", cabecalho, "ID = 500"), QStringLiteral("981|U|1A|2026-12-10|2026-12-15"));
    Sql("update COMPRA set STATUS = 'F' where ID = 500");
    EXPECT_EQ(DefinirNota(*dados, compra, QStringLiteral("5"), QString(), QString()).Mensagem, QString::fromUtf8("A compra não está aberta."));
    EXPECT_EQ(Col("COMPRA", "NR_NOTA", "ID = 500"), QStringLiteral("981"));
}

// The note's tax totals of a typed purchase: each stored line sets all ten
// to the lines' sums; typed over, they stay while the header's other parts
// change, and TOTAL follows the IPI typed (never the ST); bad input is
// refused naming its field, with the row as it was; the next line sets the
// sums again.
TEST_F(Compra_, TotaisDaNotaDasLinhasEDigitados) {
    const int compra = CompraDigitada("0");
    using namespace LancamentoCompra;
    TItemCompra i;
    i.Compra = compra;
    i.Produto = 50;
    i.Qtd = D("10");
    i.VlUnitario = D("10.00");
    i.AliqIcms = D("18");
    i.AliqIpi = D("10");
    i.AliqSt = D("5");
    i.AliqPis = D("1.65");
    i.AliqCof = D("7.6");
    ASSERT_TRUE(GravarItem(*dados, i).Vazia());
    const QString totais = QStringLiteral("cast(BASE_ICM as numeric(15,2)) || ' ' || cast(TOTAL_ICM as numeric(15,2)) || ' ' || "
                                          "cast(BASE_ST as numeric(15,2)) || ' ' || cast(TOTAL_ST as numeric(15,2)) || ' ' || "
                                          "cast(BASE_IPI as numeric(15,2)) || ' ' || cast(TOTAL_IPI as numeric(15,2)) || ' ' || "
                                          "cast(BASE_PIS as numeric(15,2)) || ' ' || cast(TOTAL_PIS as numeric(15,2)) || ' ' || "
                                          "cast(BASE_COF as numeric(15,2)) || ' ' || cast(TOTAL_COF as numeric(15,2)) || ' | ' || "
                                          "cast(SUBTOTAL as numeric(15,2)) || ' ' || cast(TOTAL as numeric(15,2))");
    EXPECT_EQ(Col("COMPRA", totais, "ID = 500"), QStringLiteral("100.00 18.00 100.00 5.00 100.00 10.00 100.00 1.65 100.00 7.60 | 100.00 110.00"));

    TTotaisDaCompra t = TotaisDaCompra(Compra(*dados, compra));
    t.Ipi = D("12.50");
    t.BaseIcms = D("90");
    t.St = D("7");
    ASSERT_TRUE(DefinirTotais(*dados, compra, t).Vazia());
    EXPECT_EQ(Col("COMPRA", totais, "ID = 500"), QStringLiteral("90.00 18.00 100.00 7.00 100.00 12.50 100.00 1.65 100.00 7.60 | 100.00 112.50"));
    // Freight typed afterwards keeps the totals typed.
    ASSERT_TRUE(DefinirDespesas(*dados, compra, {D("5"), {}, {}, {}}).Vazia());
    const QString digitados = QStringLiteral("90.00 18.00 100.00 7.00 100.00 12.50 100.00 1.65 100.00 7.60 | 100.00 117.50");
    EXPECT_EQ(Col("COMPRA", totais, "ID = 500"), digitados);

    const struct {
        Decimal TTotaisDaCompra::*membro;
        const char* valor;
        const char* mensagem;
        const char* campo;
    } ruins[] = {{&TTotaisDaCompra::Ipi, "-0.01", "Valor IPI vai de 0 a 999.999.999,99.", "TOTAL_IPI"},
                 {&TTotaisDaCompra::BaseSt, "1000000000", "Base ST vai de 0 a 999.999.999,99.", "BASE_ST"},
                 {&TTotaisDaCompra::Cof, "999999999.995", "Valor COFINS vai de 0 a 999.999.999,99.", "TOTAL_COF"},
                 {&TTotaisDaCompra::BasePis, "-100", "Base PIS vai de 0 a 999.999.999,99.", "BASE_PIS"}};
    for (const auto& r : ruins) {
        TTotaisDaCompra ruim = t;
        ruim.*r.membro = D(r.valor);
        const TRecusa recusa = DefinirTotais(*dados, compra, ruim);
        EXPECT_EQ(recusa.Mensagem, QString::fromUtf8(r.mensagem)) << r.valor;
        EXPECT_EQ(recusa.Campo, QLatin1String(r.campo)) << r.valor;
        EXPECT_EQ(Col("COMPRA", totais, "ID = 500"), digitados) << r.valor;
    }
    TCabecalhoCompra novo = CabecalhoNovo();
    EXPECT_FALSE(ConferirTotais(novo, {D("-1")}).Vazia());
    EXPECT_TRUE(novo.Totais.BaseIcms.EhZero());

    // A second line: the sums again, the typed values gone.
    i.Id = 0;
    i.Qtd = D("1");
    ASSERT_TRUE(GravarItem(*dados, i).Vazia());
    EXPECT_EQ(Col("COMPRA", totais, "ID = 500"), QStringLiteral("110.00 19.80 110.00 5.50 110.00 11.00 110.00 1.82 110.00 8.36 | 110.00 126.00"));

    // Neither a purchase from the XML nor a finalised one takes typed totals.
    for (const char* muda : {"LEUXML = 'S'", "STATUS = 'F'"}) {
        Sql(QStringLiteral("update COMPRA set LEUXML = 'N', STATUS = 'A' where ID = 500"));
        Sql(QStringLiteral("update COMPRA set %1 where ID = 500").arg(QLatin1String(muda)));
        EXPECT_FALSE(DefinirTotais(*dados, compra, t).Vazia()) << muda;
        EXPECT_EQ(Col("COMPRA", "cast(TOTAL_IPI as numeric(15,2))", "ID = 500"), QStringLiteral("11.00")) << muda;
    }
}
