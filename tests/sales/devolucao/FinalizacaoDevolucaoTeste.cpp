// Sale and purchase returns applied and undone by the returns controller on a
// migrated database: stock, parcels, credit, cash, refund titles, the return
// NF-e draft and the boletos of abated parcels, each operation in one write
// that leaves nothing behind when it is refused or fails.
#include "checkout/DevolucaoCompraNFe.h"
#include "core/DadosDeTeste.h"
#include "core/data/ModuloBoleto.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/DevolucaoController.h"
#include "support/OutroComputador.h"

#include <QProcess>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }
const QString kChaveNFCe = QStringLiteral("15260111222333000181650010000000071000000070");

class FinalizacaoDevolucao : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, CRT, NFE_SERIE, ID_CAIXA_GERAL, ID_PLANO_CONTA_DEVOLUCAO, "
                           "COD_FPG_DINHEIRO) values (1, 'LOJA', 'PA', 3, '1', 9, 7, 1)"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(SqlPessoa(99, QStringLiteral("CONSUMIDOR")));
        Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                           "(EMPRESA, CODIGO)"));
        for (int p : {1, 11, 12}) Produto(p);
        Produto(10);
        Sql(QStringLiteral("update PRODUTO set COMPOSICAO = 'S' where CODIGO = 10"));
        for (int p : {11, 12})
            Sql(QStringLiteral("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (10, %1, 3)").arg(p));
        controle = std::make_unique<TDevolucaoController>(*dados);
    }
    void TearDown() override {
        controle.reset();
        InstalarModuloBoleto(std::make_unique<IModuloBoleto>());
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    void Produto(int codigo) {
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, NCM, UNIDADE, "
                           "CODBARRA) values (%1, 1, 'PRODUTO %1', 1, '2026-01-01', 10, 'N', '61091000', 'UN', 'SEM GTIN')")
                .arg(codigo));
    }
    // A finished sale with one line (sale item 100 + venda).
    void Venda(int venda, int produto, const char* qtd, const char* preco, const char* dinheiro = "0", const char* troco = "0") {
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, DINHEIRO, TROCO, ID_CLIENTE) values (%1, 'F', 1, "
                           "%2, %3, 50)")
                .arg(venda)
                .arg(QLatin1String(dinheiro), QLatin1String(troco)));
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values "
                           "(%1, %2, 1, %3, %4, %5, %4 * %5, 0)")
                .arg(100 + venda)
                .arg(venda)
                .arg(produto)
                .arg(QLatin1String(qtd), QLatin1String(preco)));
    }
    // An open return of the sale's line; `cliente` 0 leaves it unidentified.
    void Devolucao(int codigo, int venda, int cliente, const char* qtd, const char* total, const char* status = "REVENDA") {
        Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, FK_VENDEDOR) values "
                           "(%1, %2, %3, '2026-04-20', 'A', 1, 1)")
                .arg(codigo)
                .arg(venda)
                .arg(cliente > 0 ? QString::number(cliente) : QStringLiteral("null")));
        Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                           "PRECO, TOTAL, STATUS_RETORNO) select %1, %2, 1, ID_PRODUTO, CODIGO, QTD, %3, PRECO, %4, '%5' from "
                           "VENDAS_DETALHE where FKVENDA = %6")
                .arg(codigo * 10)
                .arg(codigo)
                .arg(QLatin1String(qtd), QLatin1String(total), QLatin1String(status))
                .arg(venda));
    }
    void Parcela(int codigo, int venda, const char* valor, const char* vencimento, const char* historico = "PARCELA",
                 const char* registro = nullptr, const char* recebido = "0") {
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, FKCLIENTE, FK_VENDA, DOC, VALOR, DESCONTO, JUROS, VRECEBIDO, VL_RESTANTE, "
                           "DTVENCIMENTO, SITUACAO, HISTORICO, TIPO, REGISTRO_STATUS, FKEMPRESA) values (%1, 50, %2, 'P%1', %3, 0, 0, "
                           "%6, %3 - %6, '%4', 'A', '%5', 'B', %7, 1)")
                .arg(codigo)
                .arg(venda)
                .arg(QLatin1String(valor), QLatin1String(vencimento), QLatin1String(historico), QLatin1String(recebido),
                     registro ? QStringLiteral("'%1'").arg(QLatin1String(registro)) : QStringLiteral("null")));
    }
    QString Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    // What a refused or failed operation must have left untouched.
    QString Rastro() {
        return Texto(QStringLiteral(
            "select (select list(SITUACAO || ':' || coalesce(FK_NFE, 0), ',') from DEVOLUCAO_MASTER) || '|' || (select "
            "list(CODIGO || '=' || VL_RESTANTE || SITUACAO, ',') from CRECEBER) || '|' || (select count(*) from CLIENTE_CREDITO) "
            "|| '|' || (select count(*) from CAIXA) || '|' || (select count(*) from ACERTA_ESTOQUE) || '|' || (select count(*) from "
            "DEVOLUCAO_ABATIMENTO) || '|' || (select count(*) from NFE_MASTER) || '|' || (select list(QTD_ATUAL, ',') from PRODUTO) "
            "from RDB$DATABASE"));
    }
    std::unique_ptr<TDevolucaoController> controle;
};

// ---------------------------------------------------------------- parcels

struct TCasoParcelas {
    const char* nome;
    const char* total;
    int cliente;
    int clientePadrao;  // 0: no default customer
    const char* erro;   // nullptr: finalises
    const char* parcelas;
    const char* credito;
};

TEST_F(FinalizacaoDevolucao, EstornaParcelaAbateDaUltimaParaAPrimeiraEOExcedenteViraCredito) {
    const TCasoParcelas casos[] = {
        {"150 sobre 100 (depois) e 80", "150", 50, 99, nullptr, "1=30.00A,2=0.00T", "0.00"},
        {"250 com cliente identificado", "250", 50, 99, nullptr, "1=0.00T,2=0.00T", "70.00"},
        {"250 com o cliente padrao", "250", 99, 99, "O destino financeiro escolhido exige CLIENTE IDENTIFICADO", nullptr, nullptr},
        {"250 sem cliente e sem padrao", "250", 0, 0,
         "Devolucao NAO finalizada (nenhum dado foi gravado): Parcelas em aberto (R$180,00) nao cobrem o valor devolvido", nullptr,
         nullptr},
    };
    for (const TCasoParcelas& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"DEVOLUCAO_DETALHE", "DEVOLUCAO_MASTER", "CRECEBER", "VENDAS_DETALHE", "VENDAS_MASTER",
                              "VENDAS_PARAMETROS", "CLIENTE_CREDITO", "DEVOLUCAO_ABATIMENTO", "ACERTA_ESTOQUE"})
            Sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        if (c.clientePadrao > 0)
            Sql(QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, %1)").arg(c.clientePadrao));
        Venda(7, 1, "5", "50");
        // A history of 50 characters: the mark still fits (it aborted the return before).
        Parcela(1, 7, "80", "2026-05-20", "PARCELA 1 DE 2 DA VENDA 7 CLIENTE MARIA DA SILVA X");
        Parcela(2, 7, "100", "2026-06-20");
        Devolucao(3, 7, c.cliente, "3", c.total);
        const QString antes = Rastro();
        const QString erro = Erro([&] {
            const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfEstornaParcela, false);
            EXPECT_EQ(r.ValorCredito, D(c.credito));
            EXPECT_TRUE(r.Resumo.contains(QStringLiteral("Abatido nas parcelas em aberto: R$"))) << r.Resumo.toStdString();
        });
        if (c.erro) {
            EXPECT_TRUE(erro.startsWith(QLatin1String(c.erro))) << erro.toStdString();
            EXPECT_EQ(Rastro(), antes) << "gravou algo";
            continue;
        }
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || '=' || VL_RESTANTE || SITUACAO, ',') from (select * from CRECEBER order "
                                       "by CODIGO)")),
                  QLatin1String(c.parcelas));
        EXPECT_EQ(Texto(QStringLiteral("select HISTORICO from CRECEBER where CODIGO = 1")),
                  QStringLiteral("PARCELA 1 DE 2 DA VENDA 7 CLIENTE MARIA DA  *DEV.3"));
        EXPECT_EQ(Texto(QStringLiteral("select HISTORICO from CRECEBER where CODIGO = 2")), QStringLiteral("PARCELA *DEV.3"));
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || TOTAL || '|' || coalesce(FK_CREDITO, 0) from DEVOLUCAO_MASTER")),
                  QStringLiteral("F|%1.00|%2").arg(QLatin1String(c.total)).arg(D(c.credito).EhZero() ? QStringLiteral("0")
                                                                                                     : Texto("select CODIGO from CLIENTE_CREDITO")));
        EXPECT_EQ(Texto(QStringLiteral("select QTD_DEVOLVIDA from VENDAS_DETALHE")), QStringLiteral("3.000"));
        // Cancelled: the parcels owe again and the credit is gone.
        const QString texto = controle->CancelarDevolucaoVenda(3);
        EXPECT_TRUE(texto.contains(QStringLiteral("Abatimento revertido nas parcelas: R$"))) << texto.toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || '=' || VL_RESTANTE || SITUACAO, ',') from (select * from CRECEBER order "
                                       "by CODIGO)")),
                  QStringLiteral("1=80.00A,2=100.00A"));
        EXPECT_TRUE(Texto(QStringLiteral("select HISTORICO from CRECEBER where CODIGO = 2")).endsWith(QLatin1String(" *CANC.3")));
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CLIENTE_CREDITO")), QStringLiteral("0"));
        EXPECT_EQ(Texto(QStringLiteral("select QTD_DEVOLVIDA from VENDAS_DETALHE")), QStringLiteral("0.000"));
    }
}

// ---------------------------------------------------------------- cash

TEST_F(FinalizacaoDevolucao, DevolveDinheiroAteODinheiroRecebidoNoCaixaGeralSemGavetaAberta) {
    Venda(7, 1, "2", "50", "100", "20");
    Devolucao(3, 7, 50, "2", "80.01");
    const QString antes = Rastro();
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfDevolveDinheiro, false); }),
              QStringLiteral("Valor devolvido maior que o valor pago em dinheiro (R$80,00)."));
    EXPECT_EQ(Rastro(), antes);
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set TOTAL = 80.004"));
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfDevolveDinheiro, false);
    EXPECT_TRUE(r.SaiuNoCaixaGeral);
    EXPECT_EQ(r.Resumo, QStringLiteral("\nValor devolvido: R$80,00\nSaida de caixa (dinheiro): R$80,00\nATENCAO: sem caixa aberto, a "
                                       "saida entrou no caixa GERAL e nao na gaveta do operador."));
    EXPECT_EQ(Texto(QStringLiteral("select SAIDA || '|' || FKCONTA || '|' || FKPLANO || '|' || TIPO_MOVIMENTO || '|' || FK_DEVOLUCAO || "
                                   "'|' || coalesce(ID_SUBCAIXA, 0) || '|' || HISTORICO from CAIXA")),
              QStringLiteral("80.00|9|7|DE|3|0|DEVOLUCAO DA VENDA No.7"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONTAS_MOVIMENTO")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1")), QStringLiteral("12"));
    // Undone: the cash rows go and the goods leave stock again.
    EXPECT_TRUE(controle->CancelarDevolucaoVenda(3).contains(QStringLiteral("Saida de caixa/gaveta da devolucao removida.")));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1")), QStringLiteral("10"));
}

TEST_F(FinalizacaoDevolucao, DevolveDinheiroComGavetaAbertaGravaOEspelhoDaGaveta) {
    Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, ID_USUARIO, LOTE, SITUACAO) values (4, 'CAIXA 1', 1, 12, 'A')"));
    Venda(7, 1, "2", "50", "100", "0");
    Devolucao(3, 7, 50, "1", "50");
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfDevolveDinheiro, false);
    EXPECT_FALSE(r.SaiuNoCaixaGeral);
    EXPECT_EQ(dados->idCaixa, 4);
    EXPECT_EQ(Texto(QStringLiteral("select ID_CONTA_CAIXA || '|' || LOTE || '|' || SAIDA || '|' || FK_DEVOLUCAO from CONTAS_MOVIMENTO")),
              QStringLiteral("4|12|50.00|3"));
    EXPECT_EQ(Texto(QStringLiteral("select ID_SUBCAIXA from CAIXA")), QStringLiteral("12"));
}

// ---------------------------------------------------------------- stock

TEST_F(FinalizacaoDevolucao, AvariadoDeUmKitVaiAoEstoqueAvariadoDosComponentes) {
    Venda(7, 10, "3", "30");
    Devolucao(3, 7, 50, "2", "60", "AVARIADO");
    controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false);
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || ':' || cast(QTD_ATUAL as integer) || '/' || coalesce(ESTOQUE_AVARIADO, 0), "
                                   "',') from (select * from PRODUTO where CODIGO in (10, 11, 12) order by CODIGO)")),
              QStringLiteral("10:10/0.000,11:10/6.000,12:10/6.000"));
    EXPECT_EQ(Texto(QStringLiteral("select list(FKPRODUTO || E_S || QTD_A || ' ' || TRANSACAO, ',') from (select * from ACERTA_ESTOQUE "
                                   "order by CODIGO)")),
              QStringLiteral("10E2.000 DEV.VENDA 3,10S2.000 PERDAS DEV.VENDA 3"));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false); }),
              QStringLiteral("Somente devolucao ABERTA pode ser finalizada."));
    controle->CancelarDevolucaoVenda(3);
    EXPECT_EQ(Texto(QStringLiteral("select list(ESTOQUE_AVARIADO, ',') from (select * from PRODUTO where CODIGO in (11, 12) order by "
                                   "CODIGO)")),
              QStringLiteral("0.000,0.000"));
    EXPECT_EQ(Erro([&] { controle->CancelarDevolucaoVenda(3); }), QStringLiteral("Devolucao ja esta CANCELADA."));
}

// ---------------------------------------------------------------- credit

TEST_F(FinalizacaoDevolucao, CreditoGastoBloqueiaOEstornoEIntactoEhRemovido) {
    Venda(7, 1, "2", "50");
    Devolucao(3, 7, 50, "2", "100");
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfGeraCredito, false);
    EXPECT_EQ(r.ValorCredito, D("100"));
    EXPECT_EQ(controle->SaldoCreditoCliente(50), D("100"));
    controle->UtilizarCreditoCliente(50, 8, D("30"), 1);
    const QString antes = Rastro();
    EXPECT_EQ(Erro([&] { controle->CancelarDevolucaoVenda(3); }),
              QStringLiteral("O credito gerado por esta devolucao (R$100,00) ja foi utilizado pelo cliente (saldo atual R$70,00). "
                             "Estorno bloqueado."));
    EXPECT_EQ(Rastro(), antes);
    Sql(QStringLiteral("delete from CLIENTE_CREDITO where TIPO = 'U'"));
    EXPECT_TRUE(controle->CancelarDevolucaoVenda(3).contains(QStringLiteral("Credito do cliente removido: R$100,00")));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CLIENTE_CREDITO")), QStringLiteral("0"));
}

TEST_F(FinalizacaoDevolucao, ReembolsoViraTituloAPagarEPagoBloqueiaOEstorno) {
    Venda(7, 1, "2", "50");
    Devolucao(3, 7, 50, "1", "50");
    controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfReembolsoCPagar, false);
    EXPECT_EQ(Texto(QStringLiteral("select FKFORNECE || '|' || DOC || '|' || VL_RESTANTE || '|' || SITUACAO || '|' || HISTORICO from "
                                   "CPAGAR")),
              QStringLiteral("50|DEV.3|50.00|A|REEMBOLSO DEVOLUCAO No.3"));
    Sql(QStringLiteral("update CPAGAR set VLPAGO = 10"));
    EXPECT_EQ(Erro([&] { controle->CancelarDevolucaoVenda(3); }),
              QStringLiteral("O titulo de reembolso desta devolucao ja foi PAGO ao cliente. Estorno bloqueado."));
}

// ---------------------------------------------------------------- refusals

TEST_F(FinalizacaoDevolucao, RecusasAntesDeGravar) {
    Venda(7, 1, "3", "10");
    Devolucao(3, 7, 0, "2", "20");
    Devolucao(4, 7, 50, "2", "20");  // with return 3 open, 4 above the 3 sold
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (5, 'A', 1)"));
    const QString antes = Rastro();
    using TD = TDestinoFinanceiroDevolucao;
    const struct {
        int devolucao;
        TD destino;
        bool nfe;
        const char* erro;
    } casos[] = {
        {9, TD::dfTrocaMercadoria, false, "Devolucao 9 nao encontrada."},
        {5, TD::dfTrocaMercadoria, false, "Devolucao sem venda de origem vinculada (rastreabilidade obrigatoria). Use o botao "
                                          "Importar Venda."},
        {4, TD::dfTrocaMercadoria, false, "Produto 1: quantidade a devolver excede o saldo devolvivel da venda."},
        {3, TD::dfGeraCredito, false, "Produto 1: quantidade a devolver excede o saldo devolvivel da venda."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(c.devolucao, c.destino, c.nfe); }), QLatin1String(c.erro));
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set QTD = 1, TOTAL = 10 where FK_DEVOLUCAO = 4"));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(3, TD::dfGeraCredito, false); }),
              QStringLiteral("Credito/Reembolso exige cliente identificado."));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(4, TD::dfTrocaMercadoria, true); }),
              QStringLiteral("Venda sem documento fiscal autorizado. Finalize sem emissao de NFe (estorno interno)."));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(4, TD::dfDevolveDinheiro, false); }),
              QStringLiteral("Venda nao foi recebida em dinheiro; use Gera Credito ou Reembolso."));
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set FK_DEVOLUCAO_ITEM = null where FK_DEVOLUCAO = 4"));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(4, TD::dfTrocaMercadoria, false); }),
              QStringLiteral("Ha item digitado sem vinculo com a venda de origem (ID_ITEM_ORIGEM). Remova-o e use o Importar Venda."));
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set QTD = 0 where FK_DEVOLUCAO = 4"));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(4, TD::dfTrocaMercadoria, false); }),
              QStringLiteral("Informe a quantidade a devolver em ao menos um item."));
    // Another write left open on the connection is never swallowed.
    dados->Transacao.Iniciar();
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoVenda(3, TD::dfTrocaMercadoria, false); }),
              QStringLiteral("Ja existe transacao ativa na conexao; feche a operacao pendente antes de finalizar a devolucao."));
    EXPECT_EQ(Erro([&] { controle->CancelarDevolucaoVenda(3); }), QStringLiteral("Ja existe transacao ativa na conexao."));
    dados->Transacao.Rollback();
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set QTD = 2, FK_DEVOLUCAO_ITEM = 107 where FK_DEVOLUCAO = 4"));
    EXPECT_EQ(Rastro(), antes);
    // An open return cancelled frees what it held of the sale line: 4's 2 stay.
    Sql(QStringLiteral("update VENDAS_DETALHE set QTD_DEVOLVIDA = 3"));
    EXPECT_EQ(controle->CancelarDevolucaoVenda(3), QStringLiteral("\nDevolucao ABERTA cancelada (nenhum efeito havia sido aplicado)."));
    EXPECT_EQ(Texto(QStringLiteral("select QTD_DEVOLVIDA from VENDAS_DETALHE")), QStringLiteral("2.000"));
}
// ---------------------------------------------------------------- NF-e of return

TEST_F(FinalizacaoDevolucao, CFOPDaDevolucaoDeVenda) {
    const struct {
        const char* venda;
        bool mesmoEstado;
        const char* proprio;  // PRODUTO.CFOP_DEVOLUCAO
        const char* esperado;
    } casos[] = {
        {"5102", true, "", "1202"},  {"5102", false, "", "2202"},     {"5405", true, "", "1411"},
        {"6101", true, "", "1201"},  {"5102", false, "1202", "2202"}, {"5102", true, "3201", "3201"},
        // An exit code on the product is not a return CFOP: the mapping applies.
        {"5102", true, "5929", "1202"}, {"5405", false, "6929", "2411"}, {"5656", true, "", "1660"},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update PRODUTO set CFOP_DEVOLUCAO = '%1' where CODIGO = 1").arg(QLatin1String(c.proprio)));
        EXPECT_EQ(controle->CFOPDevolucaoVenda(QLatin1String(c.venda), c.mesmoEstado, 1), QLatin1String(c.esperado))
            << c.venda << " " << c.proprio;
    }
    EXPECT_EQ(DevolucaoCompraNFe::CFOPDevolucaoCompra(QStringLiteral("1403"), false), QStringLiteral("6411"));
}

class NFeDaDevolucao : public FinalizacaoDevolucao {
protected:
    void SetUp() override {
        FinalizacaoDevolucao::SetUp();
        // A sale of 3.02 units whose NFC-e carried 3 (a weighed product).
        Venda(7, 1, "3.02", "10");
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, SITUACAO, CHAVE) values (70, 7, 'T', '%1')").arg(kChaveNFCe));
        Sql(QStringLiteral("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, VDESCONTO, OUTROS, CFOP, "
                           "CST, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS, CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, NCM) values "
                           "(700, 70, 1, 1, 3, 10, 30, 1, 0.10, '5102', '000', 30, 17, 5.10, '01', 29, 1.65, 0.48, '61091000')"));
        Sql(QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO) values (1202, 'DEVOLUCAO DE VENDA') matching (CODIGO)"));
    }
    QString Numeros() { return Texto(QStringLiteral("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55'")); }
};

TEST_F(NFeDaDevolucao, RascunhoProporcionalReferenciandoANFCe) {
    Devolucao(3, 7, 50, "2", "20");
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, true);
    ASSERT_GT(r.CodigoNFe, 0);
    EXPECT_TRUE(r.Resumo.endsWith(QStringLiteral("NF-e de devolucao gerada: No.%1 serie 1 (ABERTA - transmita pela tela de NFe).")
                                      .arg(r.NumeroNFe)))
        << r.Resumo.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select FINALIDADE || MOVIMENTO || SITUACAO || '|' || CFOP || '|' || ID_CLIENTE || '|' || "
                                   "CHAVE_NFE_REFERENCIADA || '|' || char_length(CNF) from NFE_MASTER where CODIGO = %1")
                        .arg(r.CodigoNFe)),
              QStringLiteral("3E1|1202|50|%1|8").arg(kChaveNFCe));
    EXPECT_EQ(Texto(QStringLiteral("select REFERENCIA from NFE_REFERENCIA where FK_NFE = %1").arg(r.CodigoNFe)), kChaveNFCe);
    // 2 of 3: every value two thirds of the source's, each rounded to cents.
    EXPECT_EQ(Texto(QStringLiteral("select CFOP || '|' || QTD || '|' || TOTAL || '|' || DESCONTO || '|' || OUTROS || '|' || BASE_ICMS || "
                                   "'|' || VALOR_ICMS || '|' || BASE_PIS_ICMS || '|' || VALOR_PIS_ICMS || '|' || ALIQ_ICMS || '|' || "
                                   "CHAVE_REF || '|' || ITEM_REF || '|' || INFO_ADICIONAIS from NFE_DETALHE where FKNFE = %1")
                        .arg(r.CodigoNFe))
                  .toStdString(),
              QStringLiteral("1202|2.000|20.000|0.67|0.07|20.00|3.40|19.33|0.32|17.00|%1|1|DEV.ITEM 1 DA VENDA 7").arg(kChaveNFCe).toStdString());
    EXPECT_EQ(Texto(QStringLiteral("select FK_NFE from DEVOLUCAO_MASTER where CODIGO = 3")), QString::number(r.CodigoNFe));
}

TEST_F(NFeDaDevolucao, MeioPorCentoAcimaDaOrigemPassaEAcimaDissoERecusado) {
    Devolucao(3, 7, 50, "3.018", "30.18");
    const QString antes = Rastro();
    const QString erro = Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, true); });
    EXPECT_EQ(erro, QStringLiteral("Devolucao NAO finalizada (nenhum dado foi gravado): Produto 1: quantidade devolvida maior que a "
                                   "do documento fiscal original."));
    EXPECT_EQ(Rastro(), antes);
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set QTD = 3.012, TOTAL = 30.12"));
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, true);
    // Capped at the source's values.
    EXPECT_EQ(Texto(QStringLiteral("select BASE_ICMS || '|' || VALOR_ICMS from NFE_DETALHE where FKNFE = %1").arg(r.CodigoNFe)),
              QStringLiteral("30.00|5.10"));
}

TEST_F(NFeDaDevolucao, FalhaNaMontagemNaoDeixaNadaEDevolveONumero) {
    Sql(QStringLiteral("delete from CFOP"));
    Devolucao(3, 7, 50, "1", "10");
    const QString antes = Rastro();
    const QString erro = Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, true); });
    EXPECT_EQ(erro, QStringLiteral("Devolucao NAO finalizada (nenhum dado foi gravado): CFOP 1202 nao cadastrado na tabela de CFOP. "
                                   "Cadastre-o (menu Fiscal > CFOP) e finalize novamente."));
    EXPECT_EQ(Rastro(), antes);
    EXPECT_EQ(Numeros(), QStringLiteral("0")) << "o numero tomado nao voltou ao contador";
    // The product missing from the source document: refused as well.
    Sql(QStringLiteral("insert into CFOP (CODIGO, DESCRICAO) values (1202, 'DEVOLUCAO DE VENDA')"));
    Sql(QStringLiteral("update NFCE_DETALHE set ID_PRODUTO = 11"));
    EXPECT_TRUE(Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, true); })
                    .contains(QStringLiteral("Produto 1 nao consta no documento fiscal original da venda 7; NFe de devolucao "
                                             "bloqueada (blindagem).")));
    // Finalised without it, the NF-e comes later.
    Sql(QStringLiteral("update NFCE_DETALHE set ID_PRODUTO = 1"));
    controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false);
    const TResultadoDevolucao r = controle->EmitirNFeDevolucaoVenda(3);
    EXPECT_GT(r.CodigoNFe, 0);
    EXPECT_EQ(Erro([&] { controle->EmitirNFeDevolucaoVenda(3); }),
              QStringLiteral("Esta devolucao ja possui NF-e vinculada. Use a opcao \"Abrir NF-e\"."));
    // Cancelled with its draft still open: the draft goes and the number is given back.
    const QString texto = controle->CancelarDevolucaoVenda(3);
    EXPECT_TRUE(texto.contains(QStringLiteral("Rascunho da NF-e excluido e o numero %1 devolvido ao contador.").arg(r.NumeroNFe)))
        << texto.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER")), QStringLiteral("0"));
}

// ---------------------------------------------------------------- boletos

// The boleto module as a test plays it: online registration on, write-offs
// answered per title, and a hook run at each write-off.
class TModuloBoletoDeTeste : public IModuloBoleto {
public:
    QList<int> recusados, baixados, registrados;
    std::function<void()> aoBaixar;
    bool GanchoRegistroOnlineAtivo() override { return true; }
    bool GanchoBaixarBoletoDoTitulo(int titulo, const QString&, const QString&, QString& oMsg) override {
        if (recusados.contains(titulo)) {
            oMsg = QStringLiteral("Banco recusou a baixa.");
            return false;
        }
        baixados << titulo;
        if (aoBaixar) aoBaixar();
        return true;
    }
    int GanchoRegistrarBoletosNovos(const QList<int>& titulos, QString&) override {
        registrados << titulos;
        return int(titulos.size());
    }
};

TEST_F(FinalizacaoDevolucao, BoletosDasParcelasAbatidas) {
    auto modulo = std::make_unique<TModuloBoletoDeTeste>();
    TModuloBoletoDeTeste* banco = modulo.get();
    InstalarModuloBoleto(std::move(modulo));
    Venda(7, 1, "5", "50");
    Parcela(1, 7, "80", "2026-05-20", "PARCELA", "R");
    Parcela(2, 7, "100", "2026-06-20", "PARCELA", "R");
    Devolucao(3, 7, 50, "3", "150");
    // The second parcel written off first (last due), the first refused.
    banco->recusados = {1};
    const QString antes = Rastro();
    const QString erro = Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfEstornaParcela, false); });
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8("O boleto da parcela P1 está registrado no banco, e a baixa dele não foi "
                                                  "confirmada:\nBanco recusou a baixa.\n\nO boleto da(s) parcela(s) P2 já foi baixado")))
        << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QString::fromUtf8("A devolução NÃO foi finalizada (nada foi gravado). Resolva no banco e finalize de "
                                                "novo, ou escolha outro destino (Gera Crédito ou Devolve Dinheiro).")));
    EXPECT_EQ(Rastro(), antes);
    // Accepted: one parcel settled, the other partly abated and without a
    // receipt gets a new boleto for its balance.
    banco->recusados.clear();
    banco->baixados.clear();
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfEstornaParcela, false);
    EXPECT_EQ(banco->baixados, (QList<int>{2, 1}));
    EXPECT_EQ(r.BoletosBaixados, 2);
    EXPECT_EQ(r.BoletosReemitir, 1);
    EXPECT_TRUE(r.Resumo.contains(QStringLiteral("Boleto(s) da(s) parcela(s) baixado(s) no banco: 2")));
    Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'B'"));
    QString msg;
    EXPECT_EQ(controle->ReemitirBoletosDaDevolucao(3, msg), 1);
    EXPECT_EQ(banco->registrados, QList<int>{1});
}

TEST_F(FinalizacaoDevolucao, ParcelasMudaramEntreOPlanoEAGravacao) {
    auto modulo = std::make_unique<TModuloBoletoDeTeste>();
    TModuloBoletoDeTeste* banco = modulo.get();
    InstalarModuloBoleto(std::move(modulo));
    Venda(7, 1, "5", "50");
    Parcela(1, 7, "80", "2026-05-20", "PARCELA", "R");
    Parcela(2, 7, "100", "2026-06-20");
    Devolucao(3, 7, 50, "3", "150");
    // Another terminal takes a receipt on the first parcel while the bank answers.
    banco->aoBaixar = [&] { Sql(QStringLiteral("update CRECEBER set VRECEBIDO = 40, VL_RESTANTE = 40, SITUACAO = 'P' where CODIGO = 1")); };
    const QString antes = Rastro();
    const QString erro = Erro([&] { controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfEstornaParcela, false); });
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8("Devolucao NAO finalizada (nenhum dado foi gravado): As parcelas da venda mudaram "
                                                  "durante a devolução (outro terminal?). Finalize de novo.")))
        << erro.toStdString();
    // The boleto written off stays written off: the message says which.
    EXPECT_TRUE(erro.endsWith(QString::fromUtf8("O boleto da(s) parcela(s) P1 já foi baixado no banco: se mudar o destino, emita outro "
                                                "pelo F7 do Contas a Receber.")))
        << erro.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from DEVOLUCAO_ABATIMENTO")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from DEVOLUCAO_MASTER")), QStringLiteral("A"));
    (void)antes;
}

TEST_F(FinalizacaoDevolucao, SemModuloDeBoletoSoAvisa) {
    Venda(7, 1, "5", "50");
    Parcela(1, 7, "80", "2026-05-20", "PARCELA", "R");
    Parcela(2, 7, "100", "2026-06-20");
    Sql(QStringLiteral("update CRECEBER set REMESSA = 'S' where CODIGO = 2"));
    Devolucao(3, 7, 50, "3", "150");
    const TResultadoDevolucao r = controle->FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfEstornaParcela, false);
    EXPECT_EQ(r.BoletosBaixados, 0);
    EXPECT_EQ(r.AvisoBoleto,
              QString::fromUtf8("\nA parcela P2 foi em remessa ao banco, e o sistema não pede baixa nem abatimento por remessa: peça ao "
                                "banco que o boleto dela cobre 0,00.\nA parcela P1 tem boleto registrado no banco pela API, e o "
                                "registro online está desligado: peça ao banco a baixa ou o abatimento dele."));
    QString msg;
    EXPECT_EQ(controle->ReemitirBoletosDaDevolucao(3, msg), 0);
    EXPECT_TRUE(msg.isEmpty());
}
}  // namespace

namespace {
// ---------------------------------------------------------------- purchase returns

class DevolucaoDeCompra : public FinalizacaoDevolucao {
protected:
    void SetUp() override {
        FinalizacaoDevolucao::SetUp();
        Sql(SqlPessoa(60, QStringLiteral("FORNECEDOR"), false, true));
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                           "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (20, 1, '2026-04-01', '2026-04-01', 60, '555', 'S', 'S', 'N', "
                           "'N', 'S', 'S', 'F')"));
        Sql(QStringLiteral("insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, VL_ITEM) "
                           "values (201, 20, 1, 1, '1102', 1, '000', 10, 100, 1000)"));
        for (const auto& [codigo, valor, vencimento] :
             {std::tuple{1, "150", "2026-05-01"}, std::tuple{2, "200", "2026-06-01"}})
            Sql(QStringLiteral("insert into CPAGAR (CODIGO, FKFORNECE, FK_COMPRA, DOC, VALOR, DESCONTO, JUROS, VLPAGO, VL_RESTANTE, "
                               "DTVENCIMENTO, SITUACAO, HISTORICO, FKEMPRESA) values (%1, 60, 20, 'NF555', %2, 0, 0, 0, %2, '%3', 'A', "
                               "'NF 555', 1)")
                    .arg(codigo)
                    .arg(QLatin1String(valor), QLatin1String(vencimento)));
        Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (5, 1, 8)"));
        Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (6, 1, 8)"));
    }
    void Devolucao(int codigo, const char* qtd) {
        Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, DATA, FK_FORNECEDOR, NUMERO_COMPRA, FK_EMPRESA, FK_USUARIO, SITUACAO) "
                           "values (%1, '2026-04-20', 60, 20, 1, 1, 'A')")
                .arg(codigo));
        Sql(QStringLiteral("insert into DEVOLUCAO_COMPRA_D (CODIGO, FK_DEVOLUCAO_COMPRA_M, ID_PRODUTO, FK_COMPRA_ITEM, QTD_COMPRADA, "
                           "QTD_DEVOLVIDA, PRECO, TOTAL) values (%1, %2, 1, 201, 10, %3, 100, %3 * 100)")
                .arg(codigo * 10)
                .arg(codigo)
                .arg(QLatin1String(qtd)));
        Sql(QStringLiteral("insert into DEVOLUCAO_COMPRA_GRADE (FK_DEVOLUCAO, FK_GRADE, FK_PRODUTO, QTD_DEVOLVIDA) values (%1, 5, 1, "
                           "%2)")
                .arg(codigo)
                .arg(QLatin1String(qtd)));
        Sql(QStringLiteral("insert into DEVOLUCAO_COMPRA_GRADE (FK_DEVOLUCAO, FK_GRADE, FK_PRODUTO, QTD_DEVOLVIDA) values (%1, 6, 1, 0)")
                .arg(codigo));
    }
    QString Pagar() {
        return Texto(QStringLiteral("select list(CODIGO || '=' || VL_RESTANTE || SITUACAO, ',') from (select * from CPAGAR order by "
                                    "CODIGO)"));
    }
};

TEST_F(DevolucaoDeCompra, AbateDaUltimaParcelaEOExcedenteViraTituloAReceber) {
    Devolucao(3, "3");
    TResultadoDevolucao r = controle->FinalizarDevolucaoCompra(3, true, false);
    EXPECT_EQ(Pagar(), QStringLiteral("1=50.00A,2=0.00T"));
    EXPECT_EQ(r.Resumo, QStringLiteral("\nValor devolvido: R$300,00\nAbatido nas parcelas em aberto do Contas a Pagar: R$300,00"));
    EXPECT_EQ(Texto(QStringLiteral("select HISTORICO from CPAGAR where CODIGO = 2")), QStringLiteral("NF 555 *DEV.C.3"));
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1")), QStringLiteral("7"));
    // The variant's stock goes down; the row left at 0 is gone.
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || '=' || QTD, ',') from (select * from PRODUTO_GRADE order by CODIGO)")),
              QStringLiteral("5=5.000,6=8.000"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from DEVOLUCAO_COMPRA_GRADE")), QStringLiteral("1"));
    EXPECT_EQ(Texto(QStringLiteral("select QTD_DEVOLVIDA from COMPRA_ITENS")), QStringLiteral("3.000"));
    const QString texto = controle->CancelarDevolucaoCompra(3);
    EXPECT_EQ(texto, QStringLiteral("\nEstoque revertido (mercadoria voltou ao vendavel).\nAbatimento revertido no Contas a Pagar: "
                                    "R$300,00"));
    EXPECT_EQ(Pagar(), QStringLiteral("1=150.00A,2=200.00A"));
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || '=' || QTD, ',') from (select * from PRODUTO_GRADE order by CODIGO)")),
              QStringLiteral("5=8.000,6=8.000"));
    EXPECT_EQ(Texto(QStringLiteral("select QTD_DEVOLVIDA from COMPRA_ITENS")), QStringLiteral("0.000"));

    Devolucao(4, "5");
    r = controle->FinalizarDevolucaoCompra(4, true, false);
    EXPECT_EQ(Pagar(), QStringLiteral("1=0.00T,2=0.00T"));
    EXPECT_EQ(r.ValorReembolso, D("150"));
    EXPECT_EQ(Texto(QStringLiteral("select FKCLIENTE || '|' || DOC || '|' || VL_RESTANTE || '|' || HISTORICO from CRECEBER")),
              QStringLiteral("60|DEV.C.4|150.00|RESSARCIMENTO DEVOLUCAO COMPRA No.4"));
    Sql(QStringLiteral("update CRECEBER set VRECEBIDO = 10"));
    EXPECT_EQ(Erro([&] { controle->CancelarDevolucaoCompra(4); }),
              QStringLiteral("O titulo a receber do fornecedor desta devolucao ja foi RECEBIDO. Estorno bloqueado."));
    EXPECT_EQ(Pagar(), QStringLiteral("1=0.00T,2=0.00T"));
}

TEST_F(DevolucaoDeCompra, RecusasENFeDoFornecedor) {
    Devolucao(3, "11");
    const QString antes = Rastro();
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoCompra(3, true, false); }),
              QStringLiteral("Produto 1: quantidade a devolver excede o saldo devolvivel da compra."));
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoCompra(8, true, false); }), QStringLiteral("Devolucao de compra 8 nao encontrada."));
    EXPECT_EQ(Rastro(), antes);
    Sql(QStringLiteral("update DEVOLUCAO_COMPRA_D set QTD_DEVOLVIDA = 2, TOTAL = 200"));
    Sql(QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO) values (5202, 'DEVOLUCAO DE COMPRA') matching (CODIGO)"));
    Sql(QStringLiteral("update PESSOA set UF = 'PA' where CODIGO = 60"));
    // Without abating: stock and the NF-e only.
    const TResultadoDevolucao r = controle->FinalizarDevolucaoCompra(3, false, true);
    EXPECT_EQ(Pagar(), QStringLiteral("1=150.00A,2=200.00A"));
    EXPECT_EQ(Texto(QStringLiteral("select FINALIDADE || MOVIMENTO || SITUACAO || '|' || CFOP || '|' || ID_CLIENTE || '|' || "
                                   "coalesce(CHAVE_NFE_REFERENCIADA, '-') from NFE_MASTER where CODIGO = %1")
                        .arg(r.CodigoNFe)),
              QStringLiteral("3S1|5202|60|-"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_REFERENCIA")), QStringLiteral("0"));
    EXPECT_TRUE(r.Resumo.contains(QStringLiteral("NF-e de devolucao gerada: No."))) << r.Resumo.toStdString();
    EXPECT_EQ(Erro([&] { controle->FinalizarDevolucaoCompra(3, false, true); }),
              QStringLiteral("Somente devolucao ABERTA pode ser finalizada."));
}
}  // namespace

namespace {
// ---------------------------------------------------------------- two terminals

FILHO_DE_TESTE(OutroTerminalFinalizaDevolucao) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        TDevolucaoController(d).FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfGeraCredito, false);
        ImprimirResultado(QStringLiteral("FINALIZOU"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

TEST(DoisTerminaisFinalizamUmaDevolucao, AoMesmoTempoUmERecusadoENadaDobra) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const QString& sql :
         {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"), SqlPessoa(50, QStringLiteral("MARIA")),
          QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S')"),
          QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO) values (1, 1, "
                         "'CAMISA', 1, '2026-01-01', 10, 'N')"),
          QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)"),
          QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values (107, "
                         "7, 1, 1, 3, 10, 30, 0)"),
          QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA) values (3, 7, 50, 'A', 1)"),
          QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                         "PRECO, TOTAL) values (30, 3, 1, 1, 107, 3, 2, 10, 20)")})
        ExecutarNoServidor(p, sql);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    QProcess a, b;
    // Both terminals start while the product's row is held here: the first
    // waits inside its write holding the return, the second reaches it.
    d.GravarAtomico(QStringLiteral("segura o produto"), [&] {
        TConsulta(d.Conexao, QStringLiteral("update PRODUTO set QTD_ATUAL = QTD_ATUAL where CODIGO = 1")).Executar();
        IniciarOutroComputador(a, QStringLiteral("OutroTerminalFinalizaDevolucao"), p);
        IniciarOutroComputador(b, QStringLiteral("OutroTerminalFinalizaDevolucao"), p);
    });
    const QString saidas = SaidaDoOutroComputador(a) + SaidaDoOutroComputador(b);
    EXPECT_EQ(saidas.count(QStringLiteral("RESULTADO FINALIZOU")), 1) << saidas.toStdString();
    EXPECT_EQ(saidas.count(QStringLiteral("RESULTADO Devolucao NAO finalizada (nenhum dado foi gravado)")) +
                  saidas.count(QStringLiteral("RESULTADO Somente devolucao ABERTA pode ser finalizada.")),
              1)
        << saidas.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select cast(QTD_ATUAL as integer) || '|' || (select count(*) from ACERTA_ESTOQUE) || '|' || "
                                      "(select sum(VALOR) from CLIENTE_CREDITO) || '|' || (select QTD_DEVOLVIDA from VENDAS_DETALHE) "
                                      "from PRODUTO")),
              QStringLiteral("12|1|20.00|2.000"));
}
}  // namespace

namespace {
FILHO_DE_TESTE(OutroTerminalEstornaDevolucao) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        ImprimirResultado(TDevolucaoController(d).CancelarDevolucaoVenda(3));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

// A till spends the credit while another terminal cancels the return that
// generated it: the cancellation reads the balance under the customer's lock
// the spending holds, so it sees the spending and is refused.
TEST(CreditoGastoDuranteOEstorno, OEstornoEsperaOGastoEERecusado) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const QString& sql :
         {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"), SqlPessoa(50, QStringLiteral("MARIA")),
          QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S')"),
          QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO) values (1, 1, "
                         "'CAMISA', 1, '2026-01-01', 10, 'N')"),
          QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)"),
          QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values (107, "
                         "7, 1, 1, 3, 50, 150, 0)"),
          QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA) values (3, 7, 50, 'A', 1)"),
          QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                         "PRECO, TOTAL) values (30, 3, 1, 1, 107, 3, 2, 50, 100)")})
        ExecutarNoServidor(p, sql);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    TDevolucaoController(d).FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfGeraCredito, false);
    QProcess outro;
    d.GravarAtomico(QStringLiteral("venda 8"), [&] {
        TDevolucaoController(d).UtilizarCreditoCliente(50, 8, Decimal(3000, 2), 1);
        IniciarOutroComputador(outro, QStringLiteral("OutroTerminalEstornaDevolucao"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Estorno NAO aplicado (nenhum dado foi gravado): O credito gerado por esta "
                                              "devolucao (R$100,00) ja foi utilizado pelo cliente (saldo atual R$70,00).")))
        << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select (select SITUACAO from DEVOLUCAO_MASTER) || '|' || sum(iif(TIPO = 'G', VALOR, -VALOR)) "
                                      "from CLIENTE_CREDITO")),
              QStringLiteral("F|70.00"));
}
}  // namespace
