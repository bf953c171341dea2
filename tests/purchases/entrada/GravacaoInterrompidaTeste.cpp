// Purchase writers on a real server: killed in the middle of the write (the
// computer dies while its transaction waits on a row another computer holds)
// the server undoes the whole write; two at once both count, once each.
#include "purchases/entrada/CompraController.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FinalizacaoXml.h"
#include "purchases/entrada/LancamentoCompra.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/entrada/ParcelasCompra.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "registers/PessoaDeTeste.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
FILHO_DE_TESTE(OutroComputadorDigitaUmItem) {
    TDados d;
    ConectarOutroComputador(d);
    TItemCompra i;
    i.Compra = 500;
    i.Produto = 50;
    i.Qtd = Decimal::DeInteiro(5);
    i.VlUnitario = Decimal::DeInteiro(10);
    const TRecusa r = LancamentoCompra::GravarItem(d, i);
    ImprimirResultado(r.Vazia() ? QStringLiteral("GRAVOU") : r.Mensagem);
    return 0;
}

// A purchase typed from scratch: not stored until its first line.
TRecusa DigitarCompraNova(TDados& d, TItemCompra& i) {
    TCabecalhoCompra h = LancamentoCompra::CabecalhoNovo();
    LancamentoCompra::ConferirFornecedor(d, h, 60);
    LancamentoCompra::ConferirNota(h, QStringLiteral("88"), QStringLiteral("1"), QString());
    i.Compra = 0;
    i.Produto = 50;
    i.Qtd = Decimal::DeInteiro(3);
    i.VlUnitario = Decimal::DeInteiro(10);
    return LancamentoCompra::GravarItem(d, i, &h);
}

FILHO_DE_TESTE(OutroComputadorDigitaUmaCompraNova) {
    TDados d;
    ConectarOutroComputador(d);
    TItemCompra i;
    const TRecusa r = DigitarCompraNova(d, i);
    ImprimirResultado(r.Vazia() ? QStringLiteral("GRAVOU") : r.Mensagem);
    return 0;
}

FILHO_DE_TESTE(OutroComputadorCancelaACompra) {
    TDados d;
    ConectarOutroComputador(d);
    TCompraController(d).CancelarCompra(500, 2, QStringLiteral("nota errada"));
    ImprimirResultado(QStringLiteral("CANCELOU"));
    return 0;
}

FILHO_DE_TESTE(OutroComputadorReabreACompra) {
    TDados d;
    ConectarOutroComputador(d);
    TCompraController(d).ReabrirCompra(500, 2);
    ImprimirResultado(QStringLiteral("REABRIU"));
    return 0;
}

// The supplier's note 202, as the other computer (user 2) reads it.
QByteArray NotaDoOutroComputador() {
    TNotaDeTeste t;
    t.numero = 202;
    TItemDeTeste a, b;
    b.cProd = "B2";
    t.itens = {a, b};
    return NotaAssinada(t);
}

FILHO_DE_TESTE(OutroComputadorImportaOutraNota) {
    ConfiarNaAutoridadeDeTeste();
    TDados d;
    ConectarOutroComputador(d);
    ConferenciaXml::Importar(d, LeitorNFeCompra::Ler(NotaDoOutroComputador(), ConferenciaXml::RegrasDaEmpresa(d)));
    ImprimirResultado(QStringLiteral("IMPORTOU"));
    return 0;
}

FILHO_DE_TESTE(OutroComputadorFinalizaSuaNota) {
    TDados d;
    ConectarOutroComputador(d);
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(d);
    ImprimirResultado(f.Recusa.Vazia() ? QStringLiteral("FINALIZOU") : f.Recusa.Mensagem);
    return 0;
}

class GravacaoInterrompida : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        motor.Iniciar();
        p = CopiaMigradaNoServidor(motor);
        for (const QString& sql :
             {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA COMPRADORA', 3)"),
              SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true),
              QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 5, 'MERCEARIA', 'S')"),
              QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) values (50, 1, 'CAFE', 5, "
                             "'2026-01-01', 0)"),
              QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                             "AJUSTA_PV, EHFISCAL, LEUXML, STATUS, TOTAL, SUBTOTAL) values (500, 1, '2026-12-20', '2026-12-20', 60, "
                             "'77', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)")})
            ExecutarNoServidor(p, sql);
    }
    void Conectar(TDados& d) {
        d.Conexao.Params = p;
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
    }
    // The other computer's routine killed while it waits on the product's row this one holds.
    void MatarNoMeio(const QString& rotina, const QString& travar = QStringLiteral("update PRODUTO set DESCRICAO = DESCRICAO where CODIGO = 50")) {
        TConexao segura;
        segura.Params = p;
        segura.Conectar();
        TTransacao tr(segura);
        tr.Iniciar();
        TConsulta(segura, travar, &tr).Executar();
        QProcess outro;
        IniciarOutroComputador(outro, rotina, p);
        ASSERT_EQ(outro.state(), QProcess::Running) << "o outro computador devia estar esperando no meio da gravacao: "
                                                    << outro.readAllStandardOutput().toStdString();
        outro.kill();
        outro.waitForFinished(10000);
        tr.Rollback();
    }
    QString Estado() {
        return Valor(p, QStringLiteral("select C.STATUS || '|' || P.QTD_ATUAL || '|' || (select count(*) from CPAGAR where FK_COMPRA = 500) || "
                                       "'|' || (select count(*) from ACERTA_ESTOQUE) from COMPRA C, PRODUTO P where C.ID = 500 and P.CODIGO = 50"));
    }
    TServidorFirebird motor;
    TParametrosConexao p;
};

TEST_F(GravacaoInterrompida, ItemDigitadoMortoNoMeioNaoDeixaLinhaNemEstoque) {
    // This computer holds the product's row, so the other's write stops after its line is inserted.
    MatarNoMeio(QStringLiteral("OutroComputadorDigitaUmItem"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from COMPRA_ITENS")), QStringLiteral("0"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from ACERTA_ESTOQUE")), QStringLiteral("0"));
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = 50")), QStringLiteral("0.000000"));
    // The same line written again afterwards enters once.
    TDados d;
    Conectar(d);
    TItemCompra i;
    i.Compra = 500;
    i.Produto = 50;
    i.Qtd = Decimal::DeInteiro(5);
    i.VlUnitario = Decimal::DeInteiro(10);
    ASSERT_TRUE(LancamentoCompra::GravarItem(d, i).Vazia());
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || sum(QTD) from COMPRA_ITENS")), QStringLiteral("1|5.000000"));
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = 50")), QStringLiteral("5.000000"));
}
// The first line of a purchase typed from scratch, killed in the middle:
// neither the purchase nor its line is left; typed again, it enters once.
TEST_F(GravacaoInterrompida, CompraNovaMortaNoPrimeiroItemNaoDeixaCompra) {
    MatarNoMeio(QStringLiteral("OutroComputadorDigitaUmaCompraNova"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Valor(p, QStringLiteral("select list(ID) from COMPRA")), QStringLiteral("500"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || (select count(*) from ACERTA_ESTOQUE) from COMPRA_ITENS")),
              QStringLiteral("0|0"));
    TDados d;
    Conectar(d);
    TItemCompra i;
    ASSERT_TRUE(DigitarCompraNova(d, i).Vazia());
    EXPECT_NE(i.Compra, 500);
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || min(NR_NOTA) from COMPRA where ID <> 500")), QStringLiteral("1|88"));
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = 50")), QStringLiteral("3.000000"));
}
TEST_F(GravacaoInterrompida, CancelarEReabrirMortosNoMeioNaoMudamNada) {
    TDados d;
    Conectar(d);
    TItemCompra i;
    i.Compra = 500;
    i.Produto = 50;
    i.Qtd = Decimal::DeInteiro(4);
    i.VlUnitario = Decimal::DeInteiro(25);
    ASSERT_TRUE(LancamentoCompra::GravarItem(d, i).Vazia());
    TPlanoParcelas plano;
    PlanoDividido(500, Decimal::DeInteiro(100), 2, 30, Decimal(), QDate(2026, 12, 20), plano);
    GravarPlanoDeParcelas(d, 500, plano);
    ASSERT_EQ(Estado(), QStringLiteral("A|4.000000|2|1"));
    MatarNoMeio(QStringLiteral("OutroComputadorCancelaACompra"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Estado(), QStringLiteral("A|4.000000|2|1")) << "o cancelamento morto no meio nao tira estoque nem titulos";

    TCompraController(d).CancelarCompra(500, 1, QStringLiteral("nota errada"));
    ASSERT_EQ(Estado(), QStringLiteral("C|0.000000|0|2"));
    MatarNoMeio(QStringLiteral("OutroComputadorReabreACompra"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Estado(), QStringLiteral("C|0.000000|0|2")) << "a reabertura morta no meio nao devolve estoque";
}
TEST_F(GravacaoInterrompida, ConferenciaEFinalizacaoDoXmlMortasNoMeioGuardamONotaEmConferencia) {
    ConfiarNaAutoridadeDeTeste();
    Relogio::Congelar(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    ExecutarNoServidor(p, QStringLiteral("update EMPRESA set CNPJ = '99.888.777/0001-61', UF = 'SP' where CODIGO = 1"));
    TDados d;
    Conectar(d);
    d.idUsuario = 2;  // the other computer's user: its staged note
    ConferenciaXml::Importar(d, LeitorNFeCompra::Ler(NotaAssinada(TNotaDeTeste()), ConferenciaXml::RegrasDaEmpresa(d)));
    const QString staged = QStringLiteral("select M.NOTA_FISCAL || '|' || (select count(*) from XML_DETAIL where FK_XML_MASTER = 2) || '|' || "
                                          "(select count(*) from COMPRA where LEUXML = 'S') from XML_MASTER M where M.CODIGO = 2");
    ASSERT_EQ(Valor(p, staged), QStringLiteral("101|1|0"));
    // Reading another note: its lines of the old note go first, then the header this computer holds.
    MatarNoMeio(QStringLiteral("OutroComputadorImportaOutraNota"), QStringLiteral("update XML_MASTER set CFOP = CFOP where CODIGO = 2"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Valor(p, staged), QStringLiteral("101|1|0")) << "a nota em conferencia continua inteira";

    ExecutarNoServidor(p, QStringLiteral("update XML_DETAIL set ID_PRODUTO_LOC = 50 where FK_XML_MASTER = 2"));
    MatarNoMeio(QStringLiteral("OutroComputadorFinalizaSuaNota"));
    if (HasFatalFailure()) return;
    Relogio::Soltar();
    EXPECT_EQ(Valor(p, staged), QStringLiteral("101|1|0")) << "nenhuma compra pela metade, a conferencia fica";
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_ATUAL || '|' || (select count(*) from ACERTA_ESTOQUE) from PRODUTO where CODIGO = 50")),
              QStringLiteral("0.000000|0"));
}
// Two computers typing a line into the same purchase at the same moment:
// both lines stay, each with its own number, and the stock takes both.
TEST_F(GravacaoInterrompida, DoisComputadoresDigitamItensNaMesmaCompra) {
    TConexao segura;
    segura.Params = p;
    segura.Conectar();
    TTransacao tr(segura);
    tr.Iniciar();
    TConsulta(segura, QStringLiteral("update PRODUTO set DESCRICAO = DESCRICAO where CODIGO = 50"), &tr).Executar();
    QProcess um, outro;
    IniciarOutroComputador(um, QStringLiteral("OutroComputadorDigitaUmItem"), p);
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorDigitaUmItem"), p);
    // Both wait on the product's row; released together.
    tr.Commit();
    const QString saidas = SaidaDoOutroComputador(um) + SaidaDoOutroComputador(outro);
    EXPECT_EQ(saidas.count(QStringLiteral("RESULTADO GRAVOU")), 2) << saidas.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(distinct ITEM) || '|' || count(*) || '|' || sum(QTD) from COMPRA_ITENS where FK_COMPRA = 500")),
              QStringLiteral("2|2|10.000000"));
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = 50")), QStringLiteral("10.000000"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from ACERTA_ESTOQUE where E_S = 'E'")), QStringLiteral("2"));
}
}  // namespace
