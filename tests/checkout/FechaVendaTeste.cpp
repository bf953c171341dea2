// The payment screen's rules: opening, the lines and the banner, discount and
// surcharge, concluding with its ordered checks and the money posted once,
// and the plain finish.
#include "VendaDeTeste.h"
#include "checkout/ConferenciasVenda.h"
#include "checkout/FechaVenda.h"
#include "checkout/LancamentoFinanceiro.h"
#include "checkout/ParcelasVenda.h"
#include "checkout/PedidoNoFechamento.h"
#include "catalog/PrecoVenda.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

class FechaVenda : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        Sql("update EMPRESA set LANCAR_CARTAO_CR = 'S', ID_PLANO_VENDA = 5, ID_PLANO_TAXA_CARTAO = 6, ID_CAIXA_GERAL = 9, "
            "HABILITA_DESCONTO_PDV = 'S', HABILITA_ACRESCIMO = 'S', UF = 'PA', TIPO = 'JURÍDICA' where CODIGO = 1");
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)");
        Sql("update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, EXIBE_F6) values ('CAIXA-01', 'S', 'S') matching (NOME)");
        Sql("insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')");
        Pessoa(33, "MARIA SOUZA");
        Sql("delete from FORMA_PAGAMENTO");
        Forma(1, "DINHEIRO", "D", "X", "D");
        Forma(2, "CHEQUE", "Q", "R", "Q", "PARCELAS = 2, INTERVALO = 30");
        Forma(3, "CREDITO", "C", "R", "C", "PARCELAS = 3, INTERVALO = 30, TAXA = 2.5");
        Venda(60, {"10.00", "10.00", "10.00"});
        Sql("update VENDAS_MASTER set ID_CLIENTE = 33, FK_VENDEDOR = 4 where CODIGO = 60");
        dados->TerminalCaixa = true;
        dados->idCaixa = 3;
        dados->Lote = 41;
        tela = std::make_unique<TFechaVenda>(*dados, 60);
    }
    void TearDown() override {
        tela.reset();
        DefinirJanelasLancamento({});
        TesteVenda::TearDown();
    }
    void Pessoa(int codigo, const char* razao) {
        // A new database already carries the final consumer (code 1).
        Sql(QStringLiteral("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, "
                           "BAIRRO, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, "
                           "%1, 'FISICA', '', '', '%2', '%2', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', "
                           "'2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)")
                .arg(codigo)
                .arg(QLatin1String(razao)));
    }
    void Forma(int codigo, const char* nome, const char* tipo, const char* geracr, const char* atalho,
               const char* mais = nullptr) {
        Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (%1, '%2', "
                           "'%3', '%4', 'S', '%5')")
                .arg(codigo)
                .arg(QLatin1String(nome), QLatin1String(tipo), QLatin1String(geracr), QLatin1String(atalho)));
        if (mais) Sql(QStringLiteral("update FORMA_PAGAMENTO set %1 where CODIGO = %2").arg(QLatin1String(mais)).arg(codigo));
    }
    QString Postado() {
        return Texto("select (select count(*) from CAIXA where FKVENDA = 60) || '/' || (select count(*) from CRECEBER "
                     "where FK_VENDA = 60) from RDB$DATABASE");
    }
    std::unique_ptr<TFechaVenda> tela;
};

// The installments window of the posting as the operator uses it: generates
// the titles at once. `durante` runs first, while the window is open.
class JanelaQueGera : public IJanelasLancamento {
public:
    std::function<void()> durante;
    bool AbrirParcelas(TDados& dados, int venda, int forma, const QString& opcao, const Decimal& valor, int cliente,
                       int vendedor, int parcelas, int intervalo) override {
        if (durante) std::exchange(durante, nullptr)();
        TPedidoParcelas p{valor, opcao, venda, forma, cliente, vendedor, parcelas, intervalo};
        const bool gerou = GerarParcelas(dados, p);
        dados.vChamaImpressao = gerou;
        return gerou;
    }
    int ContaDoDeposito(TDados&, int, int, const QString&, const Decimal&) override { return 0; }
};
}

TEST_F(FechaVenda, AbrirDuasVezesGravaAsLinhasUmaVezEComTeclas) {
    tela->Abrir();
    TFechaVenda outra(*dados, 60);
    outra.Abrir();
    EXPECT_EQ(Valor("select count(*) from VENDAS_FPG where VENDAS_MASTER = 60").toInt(), 3);
    QString teclas;
    for (const TLinhaFPG& l : outra.Linhas()) teclas += l.Tecla;
    EXPECT_EQ(teclas, "DQC");
    EXPECT_EQ(outra.IndiceDaTecla(QLatin1Char('c')), 2);
}

TEST_F(FechaVenda, AbrirCorrigeSubtotalAtrasadoEDescontoDosItens) {
    Sql("update VENDAS_MASTER set SUBTOTAL = 25, DESCONTO = null, PERCENTUAL = null where CODIGO = 60");
    Sql("update VENDAS_DETALHE set VDESCONTO = 1.5, TOTAL = 8.5 where FKVENDA = 60 and ITEM = 1");
    tela->Abrir();
    EXPECT_EQ(Texto("select SUBTOTAL || '/' || DESCONTO || '/' || PERCENTUAL || '/' || TOTAL from VENDAS_MASTER where "
                    "CODIGO = 60"),
              "30.00/1.50/5.00/28.50");
}

TEST_F(FechaVenda, CartaoAcimaDoQueFaltaRecusadoEmDinheiroViraTroco) {
    tela->Abrir();
    const TResultadoLancamento r = tela->Lancar(3, D("40.00"));
    EXPECT_EQ(r.Desfecho, TLancamentoForma::AcimaDoQueFalta);
    EXPECT_EQ(r.Cabe.ComEscala(2).ParaTexto(), "30.00");
    EXPECT_EQ(tela->Faixa().Legenda, "A RECEBER");
    tela->Lancar(1, D("50.00"));
    EXPECT_EQ(tela->Faixa().Legenda, "TROCO");
    EXPECT_EQ(tela->Faixa().Valor.ComEscala(2).ParaTexto(), "20.00");
    EXPECT_TRUE(tela->Faixa().SomenteLeitura);
}

TEST_F(FechaVenda, DescontoPorPercentualEPorValorRateadoNosItens) {
    tela->Abrir();
    ASSERT_TRUE(tela->SairPercentualDesconto(D("10")));
    EXPECT_EQ(tela->Venda().Desconto.ComEscala(2).ParaTexto(), "3.00");
    EXPECT_EQ(tela->Venda().Total.ComEscala(2).ParaTexto(), "27.00");
    ASSERT_TRUE(tela->SairValorDesconto(D("3.33")));
    EXPECT_EQ(tela->Venda().Percentual.ComEscala(2).ParaTexto(), "11.10");
    EXPECT_EQ(Texto("select sum(VDESCONTO) || '/' || sum(TOTAL) from VENDAS_DETALHE where FKVENDA = 60"), "3.33/26.67");
}

// Discount and surcharge exclude each other, on the sale and on its items, and
// the items' totals go back to their own values.
TEST_F(FechaVenda, AcrescimoLimpaODescontoDaVendaEDosItens) {
    tela->Abrir();
    tela->SairValorDesconto(D("3.00"));
    ASSERT_TRUE(tela->SairPercentualAcrescimo(D("10")));
    EXPECT_EQ(Texto("select DESCONTO || '/' || ACRESCIMO || '/' || TOTAL from VENDAS_MASTER where CODIGO = 60"),
              "0.00/3.00/33.00");
    EXPECT_EQ(Texto("select sum(VDESCONTO) || '/' || sum(ACRESCIMO) || '/' || sum(TOTAL) from VENDAS_DETALHE where "
                    "FKVENDA = 60"),
              "0.00/3.00/30.00");
    tela->SairValorDesconto(D("0"));
    tela->SairValorDesconto(D("2.00"));
    EXPECT_EQ(Texto("select DESCONTO || '/' || ACRESCIMO || '/' || TOTAL from VENDAS_MASTER where CODIGO = 60"),
              "2.00/0.00/28.00");
    EXPECT_EQ(Texto("select sum(ACRESCIMO) from VENDAS_DETALHE where FKVENDA = 60"), "0.00");
}

TEST_F(FechaVenda, CartaoAprovadoNoTEFTravaOTotalETirarPergunta) {
    tela->Abrir();
    Sql("update VENDAS_FPG set VALOR = 10, FEZ_TEF = 'S', NSU = '778' where VENDAS_MASTER = 60 and ID_FORMA = 3");
    EXPECT_FALSE(tela->SairPercentualDesconto(D("10")));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1).section(" / ", 0, 0), QString::fromUtf8("Cartão já capturado"));
    EXPECT_EQ(Texto("select DESCONTO from VENDAS_MASTER where CODIGO = 60"), "0.00");
    tela->Reler();
    respostaDialogo.botao = 0;  // "Manter"
    EXPECT_FALSE(tela->TirarPagamento(3));
    EXPECT_TRUE(dialogos.value(dialogos.size() - 1).contains("(NSU 778)"));
    respostaDialogo.botao = 1;  // "Tirar"
    EXPECT_TRUE(tela->TirarPagamento(3));
    EXPECT_EQ(Texto("select VALOR || '/' || FEZ_TEF from VENDAS_FPG where VENDAS_MASTER = 60 and ID_FORMA = 3"), "0.00/N");
}

TEST_F(FechaVenda, RefazerPagamentosComPagamentoEmDinheiroPoeOTotalNaPrimeira) {
    Sql("update EMPRESA set PAGAMENTO_DINHEIRO = 'S' where CODIGO = 1");
    tela = std::make_unique<TFechaVenda>(*dados, 60);
    tela->Abrir();
    EXPECT_EQ(Texto("select list(VALOR, ' ') from (select VALOR from VENDAS_FPG where VENDAS_MASTER = 60 order by CODIGO)"),
              "30.00 0.00 0.00");
    // A new total undoes what was posted and tells the operator.
    tela->SairValorDesconto(D("5.00"));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("O total mudou / Os pagamentos lançados foram desfeitos porque o total "
                                                 "da venda mudou.\n\nLance novamente sobre os R$ 25,00."));
}

// A clothing shop's sale brought from a service order opens with the order
// read, and with cash first its first line takes the order's products, not
// the sale's total; without an order it takes nothing, and any other shop
// ignores the order.
TEST_F(FechaVenda, LojaDeRoupaComecaPelosProdutosDaOrdemDeServico) {
    Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, DATA_TERMINO, TOTAL_PRODUTOS, TOTAL_GERAL) values (7, 1, '2026-03-02', "
        "24.50, 41.00)");
    const struct {
        const char* lojaRoupa;
        const char* os;
        const char* linhas;
        const char* ordemLida;
    } casos[] = {
        {"S", "7", "24.50 0.00 0.00", "7 2026-03-02 41.00 24.50"},
        {"S", "null", "0.00 0.00 0.00", "0  0 0"},
        {"N", "7", "30.00 0.00 0.00", "0  0 0"},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update EMPRESA set PAGAMENTO_DINHEIRO = 'S', LOJA_ROUPA = '%1' where CODIGO = 1").arg(c.lojaRoupa));
        Sql(QStringLiteral("update VENDAS_MASTER set FK_OS = %1 where CODIGO = 60").arg(c.os));
        tela = std::make_unique<TFechaVenda>(*dados, 60);
        tela->Abrir();
        const TOSDaVenda& os = tela->OS();
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4")
                      .arg(os.Codigo)
                      .arg(os.DataTermino.toString(Qt::ISODate), os.TotalGeral.ParaTexto(), os.TotalProdutos.ParaTexto()),
                  c.ordemLida)
            << c.lojaRoupa << " " << c.os;
        EXPECT_EQ(Texto("select list(VALOR, ' ') from (select VALOR from VENDAS_FPG where VENDAS_MASTER = 60 order by CODIGO)"),
                  c.linhas)
            << c.lojaRoupa << " " << c.os;
    }
}

// The ordered refusals of the conclusion; nothing is posted by any of them.
TEST_F(FechaVenda, ConclusaoRecusadaNaOrdem) {
    const struct {
        const char* preparo;
        const char* dinheiro;
        const char* cartao;
        const char* dialogo;
    } casos[] = {
        {"update VENDAS_MASTER set FK_VENDEDOR = null where CODIGO = 60", "30", "0", "Falta preencher / Selecione um vendedor!"},
        {"update VENDAS_MASTER set CPF_NOTA = '' where CODIGO = 60", "29.99", "0",
         "Atenção / Total do pagamento menor que Total da Venda!"},
        {"update VENDAS_MASTER set CPF_NOTA = '' where CODIGO = 60", "0", "40", "Atenção / Não exite troco para outras Especies!!!"},
    };
    for (const auto& c : casos) {
        Sql("update VENDAS_MASTER set FK_VENDEDOR = 4 where CODIGO = 60");
        Sql(c.preparo);
        tela->Abrir();
        Sql(QStringLiteral("update VENDAS_FPG set VALOR = %1 where VENDAS_MASTER = 60 and ID_FORMA = 1").arg(c.dinheiro));
        Sql(QStringLiteral("update VENDAS_FPG set VALOR = %1 where VENDAS_MASTER = 60 and ID_FORMA = 3").arg(c.cartao));
        EXPECT_EQ(tela->Concluir(), TConclusao::Recusada) << c.dialogo;
        EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8(c.dialogo));
        EXPECT_EQ(Postado(), "0/0") << c.dialogo;
    }
}

TEST_F(FechaVenda, DocumentoDeTrezeDigitosECLienteDoChequeSaoRecusados) {
    tela->Abrir();
    tela->Lancar(1, D("30.00"));
    tela->GravarCpfNota("1234567890123");
    try {
        tela->Concluir();
        FAIL() << "o documento devia ser recusado";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Tamanho do CPF/CNPJ Inválido!"));
    }
    EXPECT_FALSE(tela->Concluindo());
    Sql("update VENDAS_MASTER set ID_CLIENTE = 1, CPF_NOTA = '' where CODIGO = 60");
    Pessoa(1, "CONSUMIDOR FINAL");
    Sql("update VENDAS_FPG set VALOR = case ID_FORMA when 2 then 30 else 0 end where VENDAS_MASTER = 60");
    try {
        tela->Concluir();
        FAIL() << "o cheque do consumidor devia ser recusado";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), "Selecione o CLIENTE!");
    }
    EXPECT_EQ(Postado(), "0/0");
}

TEST_F(FechaVenda, DescontoAcimaDoMaximoPedeOSupervisor) {
    Sql("update EMPRESA set DESCONTO_MAXIMO = 10 where CODIGO = 1");
    tela = std::make_unique<TFechaVenda>(*dados, 60);
    tela->Abrir();
    tela->SairPercentualDesconto(D("10.5"));
    tela->Lancar(1, D("30.00"));
    QStringList pedidos;
    EXPECT_EQ(tela->Concluir(Supervisor(false, &pedidos)), TConclusao::Recusada);
    EXPECT_EQ(pedidos, QStringList{QString::fromUtf8("Dar desconto acima do máximo permitido.")});
    // A bare yes from the window is no approval: only the supervisor's own, for this excess.
    EXPECT_EQ(tela->Concluir({}), TConclusao::Recusada);
    EXPECT_EQ(tela->Concluir([&](TAcaoSupervisionada, const QString&) {
                  return AutorizacaoDeTeste(dados->Conexao, [this](const QString& s) { Sql(s); }, 90,
                                            TAcaoSupervisionada::AcrescimoNoFechamento);
              }),
              TConclusao::Recusada);
    EXPECT_EQ(Texto("select SITUACAO from VENDAS_MASTER where CODIGO = 60"), "X");
    EXPECT_EQ(tela->Concluir(Supervisor(true, &pedidos)), TConclusao::Desfecho);
    EXPECT_TRUE(LinhasDoLog("Fechamento").filter("limite da venda liberado").join('\n').contains("supervisor 90 (SUPERVISOR90)"))
        << LinhasDoLog("Fechamento").join('\n').toStdString();
}

// Concluding again (the operator back from the outcome page) undoes the
// first posting before writing it again.
TEST_F(FechaVenda, ConcluirDuasVezesLancaOFinanceiroUmaVez) {
    DefinirJanelasLancamento(std::make_shared<JanelaQueGera>());
    tela->Abrir();
    tela->Lancar(2, D("10.00"));
    tela->Lancar(3, D("10.00"));
    tela->Lancar(1, D("20.00"));
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    const QString uma = Postado();
    EXPECT_EQ(uma, "6/2");  // three card installments with their fees; two cheques
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_EQ(Postado(), uma);
    EXPECT_EQ(Texto("select TROCO || '/' || DINHEIRO from VENDAS_MASTER where CODIGO = 60"), "10.00/20.00");
    EXPECT_EQ(Texto("select TROCO from VENDAS_FPG where VENDAS_MASTER = 60 and ID_FORMA = 1"), "10.0000");
}

// The discount's shares, the cash and change and the sale's total go in as
// one write: when one of them is refused, none of them stays.
TEST_F(FechaVenda, ConclusaoQueFalhaAoGravarOTrocoNaoDeixaORateio) {
    tela->Abrir();
    ASSERT_TRUE(tela->SairPercentualDesconto(D("10")));
    tela->Lancar(1, D("30.00"));
    Sql("update VENDAS_DETALHE set VDESCONTO = 0, TOTAL = VALOR_ITEM where FKVENDA = 60");
    Sql("create exception TESTE_TROCO_RECUSADO 'troco recusado'");
    Sql("create trigger TESTE_RECUSA_TROCO for VENDAS_MASTER before update as begin if (new.DINHEIRO is distinct from "
        "old.DINHEIRO) then exception TESTE_TROCO_RECUSADO; end");
    EXPECT_ANY_THROW(tela->Concluir());
    EXPECT_EQ(Texto("select sum(VDESCONTO) || '/' || sum(TOTAL) from VENDAS_DETALHE where FKVENDA = 60"), "0.00/30.00");
    EXPECT_EQ(Postado(), "0/0");
}

// The sale of 30,00 with 10 % off (27,00) paid with 23,00 in cash and 7,00
// on the card, its items still without their shares of the discount.
void PrepararVendaComTroco(TFechaVenda& tela, const std::function<void(const QString&)>& sql) {
    tela.Abrir();
    ASSERT_TRUE(tela.SairPercentualDesconto(D("10")));
    sql("update VENDAS_FPG set VALOR = case ID_FORMA when 1 then 23 when 3 then 7 else 0 end where VENDAS_MASTER = 60");
    sql("update VENDAS_DETALHE set VDESCONTO = 0, TOTAL = VALOR_ITEM where FKVENDA = 60");
}

// A check that refuses (the supervisor saying no, the payment short) leaves
// the discount's shares, the cash and change and the total written for
// other terminals to see, and no money posted; nothing stays open.
TEST_F(FechaVenda, ConferenciaQueRecusaDeixaORateioEOTrocoGravados) {
    Sql("insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, VALOR, DTVENCIMENTO, VL_RESTANTE, SITUACAO, FKEMPRESA) values "
        "(900, '2020-01-01', 33, 'ANTIGA', 50, '2020-02-01', 50, 'A', 1)");
    const struct {
        int forma;
        const char* valor;
        const char* rateado;
        const char* dialogo;
    } casos[] = {
        {2, "10.00", "3.00/23.00/6.00", "Atenção / ATENÇÃO! Existem parcelas em atraso!"},
        {1, "0.00", "3.00/0.00/0.00", "Atenção / Total do pagamento menor que Total da Venda!"},
    };
    for (const auto& c : casos) {
        tela = std::make_unique<TFechaVenda>(*dados, 60);
        PrepararVendaComTroco(*tela, [&](const QString& sql) { Sql(sql); });
        Sql("update VENDAS_FPG set VALOR = 0 where VENDAS_MASTER = 60 and ID_FORMA = 3");
        Sql(QStringLiteral("update VENDAS_FPG set VALOR = %1 where VENDAS_MASTER = 60 and ID_FORMA = %2").arg(QLatin1String(c.valor)).arg(c.forma));
        QStringList pedidos;
        EXPECT_EQ(tela->Concluir(Supervisor(false, &pedidos)), TConclusao::Recusada) << c.dialogo;
        EXPECT_TRUE(dialogos.contains(QString::fromUtf8(c.dialogo))) << dialogos.join('\n').toStdString();
        EXPECT_FALSE(dados->Transacao.Ativa()) << c.dialogo;
        EXPECT_EQ(Texto("select (select sum(VDESCONTO) from VENDAS_DETALHE where FKVENDA = 60) || '/' || DINHEIRO || '/' || "
                        "TROCO from VENDAS_MASTER where CODIGO = 60"),
                  c.rateado)
            << c.dialogo;
        EXPECT_EQ(Postado(), "0/0") << c.dialogo;
    }
}

// A check or the money raising an error leaves the discount's shares and the
// cash and change written, the money of the failed posting undone.
TEST_F(FechaVenda, ConferenciaOuFinanceiroQueFalhaDeixaORateioEOTrocoGravados) {
    const struct {
        const char* preparo;
        const char* erro;
    } casos[] = {
        {"update VENDAS_MASTER set CPF_NOTA = '1234567890123' where CODIGO = 60", "Tamanho do CPF/CNPJ Inválido!"},
        {"create trigger TESTE_RECUSA_CAIXA for CAIXA before insert as begin exception TESTE_RECUSADO; end",
         "lancamento recusado"},
    };
    Sql("create exception TESTE_RECUSADO 'lancamento recusado'");
    for (const auto& c : casos) {
        tela = std::make_unique<TFechaVenda>(*dados, 60);
        PrepararVendaComTroco(*tela, [&](const QString& sql) { Sql(sql); });
        Sql(c.preparo);
        try {
            tela->Concluir();
            ADD_FAILURE() << "a conclusao devia falhar: " << c.erro;
        } catch (const std::exception& e) {
            EXPECT_TRUE(MensagemDaExcecao(e).contains(QString::fromUtf8(c.erro))) << MensagemDaExcecao(e).toStdString();
        }
        EXPECT_FALSE(dados->Transacao.Ativa()) << c.erro;
        EXPECT_EQ(Texto("select (select sum(VDESCONTO) from VENDAS_DETALHE where FKVENDA = 60) || '/' || DINHEIRO || '/' || "
                        "TROCO from VENDAS_MASTER where CODIGO = 60"),
                  "3.00/23.00/3.00")
            << c.erro;
        EXPECT_EQ(Texto("select (select count(*) from CAIXA where FKVENDA = 60) + (select count(*) from CONTAS_MOVIMENTO where "
                        "FKVENDA = 60) from RDB$DATABASE"),
                  "0")
            << c.erro;
        Sql("update VENDAS_MASTER set CPF_NOTA = '', DINHEIRO = 0, TROCO = 0 where CODIGO = 60");
    }
}

// A second press reaching the screen while the first conclusion has a window
// of its own open is ignored: it would undo and repost the lines already
// posted, and the first conclusion would then post the card again.
TEST_F(FechaVenda, SegundoToqueDuranteAConclusaoEIgnorado) {
    auto janela = std::make_shared<JanelaQueGera>();
    DefinirJanelasLancamento(janela);
    tela->Abrir();
    tela->Lancar(2, D("10.00"));
    tela->Lancar(3, D("20.00"));
    TConclusao segunda = TConclusao::Desfecho;
    janela->durante = [&] { segunda = tela->Concluir(); };
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_EQ(segunda, TConclusao::Recusada);
    EXPECT_EQ(Postado(), "6/2");
}

TEST_F(FechaVenda, FinalizarSemNotaFechaAVendaComSeuMovimento) {
    tela->Abrir();
    tela->Lancar(1, D("50.00"));
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_TRUE(tela->Botoes().Finalizar);
    EXPECT_FALSE(tela->Botoes().Transmitir);
    EXPECT_EQ(LinhasDaGaveta(tela->Venda().Troco), QStringList{"1 x  R$ 20"});
    respostaDialogo.botao = 0;  // "Não"
    EXPECT_FALSE(tela->Finalizar());
    EXPECT_EQ(Texto("select SITUACAO from VENDAS_MASTER where CODIGO = 60"), "X");
    respostaDialogo.botao = 1;
    ASSERT_TRUE(tela->Finalizar());
    EXPECT_TRUE(tela->vFinalizou);
    EXPECT_EQ(Texto("select SITUACAO || '/' || FLAG_NFCE || '/' || TOTAL from VENDAS_MASTER where CODIGO = 60"), "F/N/30.00");
    EXPECT_EQ(Coluna("select ID_FORMA || ':' || VALOR from VENDAS_FPG where VENDAS_MASTER = 60"), QStringList{"1:50.00"});
    EXPECT_EQ(Texto("select count(*) || '/' || sum(ENTRADA) from CONTAS_MOVIMENTO where FKVENDA = 60"), "1/30.00");
}

TEST_F(FechaVenda, ConclusaoTiraAsLinhasZeradasMenosAsDoTEF) {
    tela->Abrir();
    Sql("update VENDAS_FPG set FEZ_TEF = 'S' where VENDAS_MASTER = 60 and ID_FORMA = 3");
    tela->Lancar(1, D("50.00"));
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_EQ(Coluna("select ID_FORMA || ':' || VALOR from VENDAS_FPG where VENDAS_MASTER = 60 order by ID_FORMA"),
              (QStringList{"1:50.00", "3:0.00"}));
    // Nothing left to take away: the lines stay as they are.
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_EQ(Coluna("select ID_FORMA || ':' || VALOR from VENDAS_FPG where VENDAS_MASTER = 60 order by ID_FORMA"),
              (QStringList{"1:50.00", "3:0.00"}));
}

TEST_F(FechaVenda, NFCeSemOModuloFiscalDizDisponivelEmBreve) {
    tela->Abrir();
    EXPECT_FALSE(tela->EmitirNFCe());
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("NFC-e / Disponível em breve"));
    EXPECT_EQ(Texto("select SITUACAO from VENDAS_MASTER where CODIGO = 60"), "X");
}

TEST(Gaveta, CedulasEMoedasDoTroco) {
    EXPECT_EQ(LinhasDaGaveta(D("0.99")),
              (QStringList{"1 x  R$ 0,50", "1 x  R$ 0,25", "2 x  R$ 0,10", "4 x  R$ 0,01"}));
    EXPECT_EQ(LinhasDaGaveta(D("388.88")), (QStringList{"1 x  R$ 200", "1 x  R$ 100", "1 x  R$ 50", "1 x  R$ 20",
                                                        "1 x  R$ 10", "1 x  R$ 5"}));
}

// A customer with a price table chosen at the payment screen re-prices the
// items: the total follows, the payments start again and the operator is told.
TEST_F(FechaVenda, ClienteComTabelaReprecificaOsItens) {
    Sql("update EMPRESA set TABELA_PRECO = 'S' where CODIGO = 1");
    Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (1, 'MENOS 10', 1, 'S', -10, "
        "'P')");
    Pessoa(34, "JOAO COM TABELA");
    Sql("update PESSOA set TABELA_PRECO_PESSOA = 1 where CODIGO = 34");
    LimparCacheTabelaPreco();
    tela->Abrir();
    tela->Lancar(1, D("30.00"));
    tela->EscolherCliente(34);
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / 3 itens foram reprecificados pela tabela de preco do cliente."));
    EXPECT_EQ(Texto("select FK_TABELA || '/' || SUBTOTAL || '/' || TOTAL || '/' || NOME from VENDAS_MASTER where CODIGO = 60"),
              "1/27.00/27.00/JOAO COM TABELA");
    EXPECT_EQ(tela->Soma().Recebido.ComEscala(2).ParaTexto(), "0.00");
    LimparCacheTabelaPreco();
}

// Off a cash register the sale is left to be charged at one: the outcome page
// offers the order and the finish, and no money is posted.
TEST_F(FechaVenda, ForaDoCaixaVaiDiretoAoDesfechoSemLancar) {
    DefinirJanelasLancamento(std::make_shared<JanelaQueGera>());
    dados->TerminalCaixa = false;
    tela->Abrir();
    Sql("update VENDAS_FPG set VALOR = 30 where VENDAS_MASTER = 60 and ID_FORMA = 2");
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_FALSE(tela->Botoes().Transmitir);
    EXPECT_TRUE(tela->Botoes().Pedido);
    EXPECT_TRUE(tela->Botoes().Finalizar);
    EXPECT_EQ(Postado(), "0/0");
    EXPECT_EQ(Texto("select count(*) from PESSOA_CONTA where FKVENDA = 60"), "0");
}

// Finishing off a cash register leaves a pre-sale for a register to charge:
// stamped "G" with this till's register and lot, its totals from the items,
// and no register movement, not even one an earlier closing left behind.
TEST_F(FechaVenda, FinalizarForaDoCaixaGravaPreVendaSemMovimento) {
    dados->TerminalCaixa = false;
    dados->idCaixa = 7;
    Sql("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, HISTORICO, DATA, ENTRADA, SAIDA, FKVENDA, LOTE) "
        "values (9001, 3, 'SOBRA', current_date, 30, 0, 60, 41)");
    tela->Abrir();
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    respostaDialogo.botao = 1;
    ASSERT_TRUE(tela->Finalizar());
    EXPECT_EQ(Texto("select SITUACAO || '/' || FLAG_NFCE || '/' || TOTAL || '/' || FK_CAIXA || '/' || LOTE || '/' || "
                    "iif(DATA_EMISSAO = current_date, 'hoje', 'outro') from VENDAS_MASTER where CODIGO = 60"),
              "G/N/30.00/7/41/hoje");
    EXPECT_EQ(Texto("select count(*) from CONTAS_MOVIMENTO where FKVENDA = 60"), "0");
}

// The order module as the order printout would answer: prints when asked,
// or the operator gives up.
class PedidoDeTeste : public IPedidoNoFechamento {
public:
    bool imprime = true;
    QList<int> impressos;
    bool Disponivel(TDados&) override { return true; }
    bool Imprimir(TDados&, int venda) override {
        impressos << venda;
        return imprime;
    }
};

// The order outcome runs by itself for a terminal whose FLAG is "P" and for
// the back-office order whatever the FLAG; without the order module the page
// waits quietly, and an order the operator gives up leaves the sale open.
TEST_F(FechaVenda, PedidoAutomaticoPeloTerminalOuPeloPedido) {
    const struct {
        const char* flag;
        const char* telaPedido;
        bool modulo, imprime;
        TConclusao conclusao;
        const char* situacao;
        int impressos;
    } casos[] = {
        {"P", "N", true, true, TConclusao::Finalizada, "F", 1},
        {"", "S", true, true, TConclusao::Finalizada, "F", 1},
        {"", "", true, true, TConclusao::Desfecho, "X", 0},
        {"P", "N", true, false, TConclusao::Desfecho, "X", 1},
        {"P", "N", false, true, TConclusao::Desfecho, "X", 0},
    };
    int venda = 70;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("flag '%1' pedido '%2' modulo %3").arg(c.flag, c.telaPedido).arg(c.modulo).toStdString());
        Sql(QStringLiteral("update VENDAS_TERMINAIS set FLAG = '%1' where NOME = 'CAIXA-01'").arg(QLatin1String(c.flag)));
        auto modulo = std::make_shared<PedidoDeTeste>();
        modulo->imprime = c.imprime;
        DefinirPedidoNoFechamento(c.modulo ? modulo : nullptr);
        Venda(++venda, {"10.00", "10.00"});
        Sql(QStringLiteral("update VENDAS_MASTER set ID_CLIENTE = 33, FK_VENDEDOR = 4 where CODIGO = %1").arg(venda));
        TFechaVenda t(*dados, venda);
        t.vTelaPEDIDO = QLatin1String(c.telaPedido);
        t.Abrir();
        t.Lancar(1, D("20.00"));
        dialogos.clear();
        EXPECT_EQ(t.Concluir(), c.conclusao);
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), c.situacao);
        EXPECT_EQ(modulo->impressos.size(), c.impressos);
        EXPECT_FALSE(dialogos.contains(QString::fromUtf8("Pedido / Disponível em breve")));
    }
    DefinirPedidoNoFechamento(nullptr);
}

// "Imprimir Pedido" of the pop-up: without the order module it says so, then
// offers to finish; "Não" leaves the sale open, "Sim" closes it.
TEST_F(FechaVenda, ImprimirPedidoSemModuloOfereceFinalizar) {
    tela->Abrir();
    tela->Lancar(1, D("30.00"));
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    respostaDialogo.botao = 0;
    dialogos.clear();
    EXPECT_FALSE(tela->ImprimirPedidoEFinalizar());
    EXPECT_EQ(dialogos, (QStringList{QString::fromUtf8("Pedido / Disponível em breve"),
                                     QString::fromUtf8("Confirmação / Deseja Finalizar Pedido?")}));
    EXPECT_EQ(Texto("select SITUACAO from VENDAS_MASTER where CODIGO = 60"), "X");
    respostaDialogo.botao = 1;
    EXPECT_TRUE(tela->ImprimirPedidoEFinalizar());
    EXPECT_EQ(Texto("select SITUACAO || '/' || FLAG_NFCE from VENDAS_MASTER where CODIGO = 60"), "F/N");
}

// The back-office order never goes to the payment screen once its NFC-e
// went out; a note left pending or refused does not stop it.
TEST_F(FechaVenda, PedidoComNotaFiscalNaoVaiAoPagamento) {
    Sql("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO, FK_VENDA) values (1, 'R', 1, '65', 10, 60)");
    EXPECT_TRUE(PedidoPodeIrAoPagamento(*dados, 60));
    Sql("update NFCE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    EXPECT_FALSE(PedidoPodeIrAoPagamento(*dados, 60));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / Pedido com nota fiscal"));
}

TEST_F(FechaVenda, LegendaMostraOCreditoDoCliente) {
    const TSaldoCreditoCliente antes = SaldoCreditoCliente();
    SaldoCreditoCliente() = [](TDados&, int cliente) { return cliente == 33 ? D("12.50") : D("0"); };
    tela->Abrir();
    bool credito = false;
    EXPECT_EQ(tela->LegendaDoCliente(&credito), QString::fromUtf8("Cliente possui CRÉDITO de R$12,50 — use a forma CRÉDITO CLIENTE"));
    EXPECT_TRUE(credito);
    Sql("update VENDAS_MASTER set ID_CLIENTE = 1 where CODIGO = 60");
    tela->Reler();
    EXPECT_EQ(tela->LegendaDoCliente(&credito), QString::fromUtf8("F2 · Cliente"));
    EXPECT_FALSE(credito);
    SaldoCreditoCliente() = antes;
}

// A discount runs from nothing to the whole subtotal and a surcharge is never
// negative: anything else typed is refused with the cashier told, and neither
// the sale nor its items change.
TEST_F(FechaVenda, DescontoForaDeZeroACemPorCentoOuAcimaDoSubtotalERecusadoSemGravar) {
    tela->Abrir();
    ASSERT_TRUE(tela->SairValorDesconto(D("3.00")));
    const QString antes = Texto("select DESCONTO || '/' || PERCENTUAL || '/' || ACRESCIMO || '/' || TOTAL from "
                                "VENDAS_MASTER where CODIGO = 60");
    const QString itensAntes = Texto("select list(VDESCONTO || ':' || coalesce(ACRESCIMO, 0) || ':' || TOTAL, ' ') from "
                                     "(select * from VENDAS_DETALHE where FKVENDA = 60 order by CODIGO)");
    const struct {
        const char* campo;
        const char* valor;
    } casos[] = {{"percentual", "150"},         {"percentual", "100.01"},    {"percentual", "-10"},
                 {"percentual", "90000000000000000"}, {"valor", "30.01"},  {"valor", "-10.00"},
                 {"valor", "90000000000000000"},  {"acrescimo", "1000000000.00"}, {"acrescimo", "90000000000000000"},
                 {"acrescimo%", "3333333334"},    {"acrescimo%", "90000000000000000"},
                 {"acrescimo%", "-5"},            {"acrescimo", "-1.00"}};
    for (const auto& c : casos) {
        dialogos.clear();
        const QString campo = QLatin1String(c.campo);
        bool aceito = true;
        if (campo == "percentual") aceito = tela->SairPercentualDesconto(D(c.valor));
        else if (campo == "valor") aceito = tela->SairValorDesconto(D(c.valor));
        else if (campo == "acrescimo%") aceito = tela->SairPercentualAcrescimo(D(c.valor));
        else aceito = tela->SairValorAcrescimo(D(c.valor));
        EXPECT_FALSE(aceito) << c.campo << " " << c.valor;
        ASSERT_EQ(dialogos.size(), 1) << c.campo << " " << c.valor;
        EXPECT_TRUE(dialogos.last().startsWith(campo.startsWith("acrescimo") ? QString::fromUtf8("Acréscimo inválido / ")
                                                                             : QString::fromUtf8("Desconto inválido / ")))
            << dialogos.last().toStdString();
        EXPECT_EQ(Texto("select DESCONTO || '/' || PERCENTUAL || '/' || ACRESCIMO || '/' || TOTAL from VENDAS_MASTER "
                        "where CODIGO = 60"),
                  antes)
            << c.campo << " " << c.valor;
        EXPECT_EQ(Texto("select list(VDESCONTO || ':' || coalesce(ACRESCIMO, 0) || ':' || TOTAL, ' ') from (select * from "
                        "VENDAS_DETALHE where FKVENDA = 60 order by CODIGO)"),
                  itensAntes);
        EXPECT_EQ(tela->Venda().Desconto.ComEscala(2).ParaTexto(), "3.00");
        EXPECT_EQ(tela->Venda().Total.ComEscala(2).ParaTexto(), "27.00");
    }
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Acréscimo inválido / O acréscimo não pode ser negativo (para reduzir o "
                                                 "total, dê desconto): o valor digitado não foi aceito e a venda ficou como "
                                                 "estava."));
    // The edges are accepted: all of the subtotal, and 100 %.
    EXPECT_TRUE(tela->SairValorDesconto(D("30.00")));
    EXPECT_EQ(Texto("select TOTAL from VENDAS_MASTER where CODIGO = 60"), "0.00");
    EXPECT_TRUE(tela->SairPercentualDesconto(D("100")));
    // An amount typed with more places is taken in cents: discount and total
    // still make up the subtotal.
    EXPECT_TRUE(tela->SairValorDesconto(D("1.005")));
    EXPECT_EQ(Texto("select DESCONTO || '/' || TOTAL from VENDAS_MASTER where CODIGO = 60"), "1.01/28.99");
    EXPECT_TRUE(tela->SairValorAcrescimo(D("999999999.99")));
}

// Payments left from before (the program restarted with the screen open) are
// undone when the screen opens again: the cashier is told that, not that the
// total changed, which it did not.
TEST_F(FechaVenda, PagamentosDeAntesDesfeitosNaAberturaDizemOQueAconteceu) {
    tela->Abrir();
    tela->Lancar(1, D("10.00"));
    dialogos.clear();
    tela = std::make_unique<TFechaVenda>(*dados, 60);
    tela->Abrir();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Pagamentos desfeitos / Os pagamentos de R$ 10,00 lançados antes nesta venda "
                                                 "(a tela de pagamento foi fechada, ou o programa reiniciou) foram desfeitos; o "
                                                 "total da venda não mudou.\n\nLance novamente sobre os R$ 30,00."));
    EXPECT_EQ(Texto("select sum(VALOR) from VENDAS_FPG where VENDAS_MASTER = 60"), "0.00");
}

namespace {
// An installments window that does something else with the cheque's titles
// before saying it concluded.
class JanelaDeParcelas : public IJanelasLancamento {
public:
    std::function<bool(TDados&, const TPedidoParcelas&)> fazer;
    bool AbrirParcelas(TDados& dados, int venda, int forma, const QString& opcao, const Decimal& valor, int cliente,
                       int vendedor, int parcelas, int intervalo) override {
        const bool ok = fazer(dados, TPedidoParcelas{valor, opcao, venda, forma, cliente, vendedor, parcelas, intervalo});
        dados.vChamaImpressao = ok;
        return ok;
    }
    int ContaDoDeposito(TDados&, int, int, const QString&, const Decimal&) override { return 0; }
};
}

// The conclusion trusts the titles it generated itself while holding the sale,
// and reads them back whenever the window may have changed them: a window
// that deleted them, or said it concluded without generating any, still
// meets the posting check; generating twice leaves one set, the second
// deleting the first's.
TEST_F(FechaVenda, TitulosGeradosPelaJanelaConferidosSoQuandoNaoSeSabe) {
    const struct {
        const char* caso;
        std::function<bool(TDados&, const TPedidoParcelas&)> fazer;
        const char* erro;  // nullptr: concluded
        const char* postado;
    } casos[] = {
        {"gerou", [](TDados& d, const TPedidoParcelas& p) { return GerarParcelas(d, p); }, nullptr, "6/2"},
        {"gerou duas vezes",
         [](TDados& d, const TPedidoParcelas& p) { return GerarParcelas(d, p) && GerarParcelas(d, p); }, nullptr, "6/2"},
        {"gerou e excluiu",
         [](TDados& d, const TPedidoParcelas& p) {
             return GerarParcelas(d, p) && ExcluirParcelas(d, p.idVenda, p.eOpcao, p.idForma);
         },
         "Não foi gerado CHEQUE [CONTAS RECEBER]", "6/0"},
        {"nao gerou", [](TDados&, const TPedidoParcelas&) { return true; }, "Não foi gerado CHEQUE [CONTAS RECEBER]", "6/0"},
    };
    for (const auto& c : casos) {
        Sql("delete from CAIXA");
        Sql("delete from CRECEBER");
        auto janela = std::make_shared<JanelaDeParcelas>();
        janela->fazer = c.fazer;
        DefinirJanelasLancamento(janela);
        tela = std::make_unique<TFechaVenda>(*dados, 60);
        tela->Abrir();
        tela->Lancar(2, D("10.00"));
        tela->Lancar(3, D("20.00"));
        if (c.erro) {
            try {
                tela->Concluir();
                ADD_FAILURE() << c.caso << ": devia recusar";
            } catch (const std::exception& e) {
                EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8(c.erro)) << c.caso;
            }
        } else {
            EXPECT_EQ(tela->Concluir(), TConclusao::Desfecho) << c.caso;
        }
        // The posting commits before its check: a refused one keeps the card's rows.
        EXPECT_EQ(Postado(), c.postado) << c.caso;
    }
}

// The customer checks weigh the lines the conclusion read as it began, each
// by its kind: the account line against the company's longest term, the
// cheque against the customer's credit limit, the store-credit line against
// the default consumer. Each refuses with its own warning, nothing posted.
TEST_F(FechaVenda, ConferenciasDoClientePesamCadaLinhaPeloSeuTipo) {
    Forma(4, "FICHA", "N", "C", "F");
    Forma(5, "CREDITO CLIENTE", "X", "X", "L", "USA_CREDITO_CLIENTE = 'S'");
    Pessoa(1, "CONSUMIDOR FINAL");
    const struct {
        int forma;
        const char* preparo;
        const char* aviso;
    } casos[] = {
        {4, "update EMPRESA set PRAZO_MAXIMO = null where CODIGO = 1", "informe o Prazo Máximo da Nota!"},
        {2, "update PESSOA set LIMITE = 5 where CODIGO = 33", "VENDA À PRAZO ACIMA DO LIMITE PERMITIDO"},
        {5, "update VENDAS_MASTER set ID_CLIENTE = 1 where CODIGO = 60", "CREDITO DE CLIENTE exige cliente identificado"},
    };
    Sql("update EMPRESA set CHECA_LIMITE = 'S' where CODIGO = 1");
    for (const auto& c : casos) {
        Sql("update PESSOA set LIMITE = 1000 where CODIGO = 33");
        Sql("update EMPRESA set PRAZO_MAXIMO = 30 where CODIGO = 1");
        Sql("update VENDAS_MASTER set ID_CLIENTE = 33 where CODIGO = 60");
        Sql(QLatin1String(c.preparo));
        dialogos.clear();
        tela = std::make_unique<TFechaVenda>(*dados, 60);
        tela->Abrir();
        tela->Lancar(c.forma, D("30.00"));
        EXPECT_EQ(tela->Concluir(Supervisor(false)), TConclusao::Recusada) << c.aviso;
        EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8(c.aviso))) << dialogos.join('\n').toStdString();
        EXPECT_EQ(Postado(), "0/0") << c.aviso;
    }
}

// The posting takes the lines by kind, then by code, whatever order they were
// entered in: the store-credit installments ('F') are asked before the
// cheque's ('Q') although the cheque's line came first.
TEST_F(FechaVenda, ParcelasPedidasNaOrdemDoTipoDaLinha) {
    Forma(4, "CREDIARIO", "F", "R", "R", "PARCELAS = 2, INTERVALO = 15");
    QList<int> formas;
    auto janela = std::make_shared<JanelaDeParcelas>();
    janela->fazer = [&](TDados& d, const TPedidoParcelas& p) {
        formas << p.idForma;
        return GerarParcelas(d, p);
    };
    DefinirJanelasLancamento(janela);
    tela->Abrir();
    tela->Lancar(2, D("10.00"));
    tela->Lancar(4, D("20.00"));
    ASSERT_LT(Valor("select CODIGO from VENDAS_FPG where VENDAS_MASTER = 60 and ID_FORMA = 2").toInt(),
              Valor("select CODIGO from VENDAS_FPG where VENDAS_MASTER = 60 and ID_FORMA = 4").toInt());
    ASSERT_EQ(tela->Concluir(), TConclusao::Desfecho);
    EXPECT_EQ(formas, QList<int>({4, 2}));
    EXPECT_EQ(Postado(), "0/4");
}

// Two term methods that both make store-credit titles (crediário and boleto)
// in one sale: each line keeps its own titles, generated once or twice, and
// each window weighs only its own against its line before concluding.
TEST_F(FechaVenda, DuasFormasAPrazoDoMesmoTipoGuardamCadaUmaSeusTitulos) {
    Forma(4, "CREDIARIO", "F", "R", "R", "PARCELAS = 2, INTERVALO = 15");
    Forma(5, "BOLETO", "B", "R", "B", "PARCELAS = 3, INTERVALO = 30");
    const struct {
        const char* caso;
        int geracoes;  // how many times each window generates
    } casos[] = {{"gerou uma vez", 1}, {"gerou de novo", 2}};
    for (const auto& c : casos) {
        Sql("delete from CAIXA");
        Sql("delete from CRECEBER");
        QStringList opcoes;
        auto janela = std::make_shared<JanelaDeParcelas>();
        janela->fazer = [&](TDados& d, const TPedidoParcelas& p) {
            opcoes << p.eOpcao;
            for (int i = 0; i < c.geracoes; ++i)
                if (!GerarParcelas(d, p)) return false;
            return !ParcelasDiferemDoTotal(d, p.idVenda, p.eOpcao, p.idForma, p.vValor);
        };
        DefinirJanelasLancamento(janela);
        tela = std::make_unique<TFechaVenda>(*dados, 60);
        tela->Abrir();
        tela->Lancar(4, D("10.00"));
        tela->Lancar(5, D("20.00"));
        EXPECT_EQ(tela->Concluir(), TConclusao::Desfecho) << c.caso;
        EXPECT_EQ(opcoes, QStringList({"F", "F"})) << c.caso;
        EXPECT_EQ(Coluna("select FPG_VENDA || ':' || count(*) || ':' || sum(VALOR) || ':' || min(CARTAO) || max(CARTAO) "
                         "from CRECEBER where FK_VENDA = 60 group by FPG_VENDA order by FPG_VENDA"),
                  QStringList({"4:2:10.00:FF", "5:3:20.00:FF"}))
            << c.caso;
        EXPECT_EQ(Coluna("select DOC || '=' || VALOR from CRECEBER where FK_VENDA = 60 and FPG_VENDA = 5 order by DOC"),
                  QStringList({"60/1=6.66", "60/2=6.67", "60/3=6.67"}))
            << c.caso;
    }
}
