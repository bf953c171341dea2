// Two tills on a real server on loopback working the same sale's discount and
// installments at once: the items always carry one whole spread, and the line
// never ends with its titles doubled.
#include "checkout/CobrancasNoFechamento.h"
#include "access/Supervisor.h"
#include "checkout/FechaVenda.h"
#include "checkout/PagamentosVenda.h"
#include "checkout/ParcelasVenda.h"
#include "checkout/SangriaSuprimento.h"
#include "checkout/RateioVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "support/LojaNoServidor.h"
#include "support/Filho.h"
#include "support/Proxy.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/watch/SentinelaConexao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <thread>
#include <gtest/gtest.h>

namespace {
constexpr int kVoltas = 25;

// The till's data module on the shop database the parent gave it.
void ConectarCaixa(TDados& dados) {
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CAIXA_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
}

// Runs the set-up statements, then makes each insert into `tabela` take about
// 15 ms, so one till's write is still open while the other checks.
void PrepararLoja(const TParametrosConexao& p, std::initializer_list<const char*> sqls, const char* tabela = nullptr) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    for (const char* sql : sqls) TConsulta(c, QString::fromLatin1(sql)).Executar();
    if (tabela)
        ExecutarScript(c, QStringLiteral("set term ^ ;\n"
                                         "create trigger TESTE_%1_LENTO for %1 before insert as\n"
                                         "  declare variable t0 timestamp;\n"
                                         "begin\n"
                                         "  t0 = cast('NOW' as timestamp);\n"
                                         "  while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 15) do t0 = t0;\n"
                                         "end^\n"
                                         "set term ; ^\ncommit;\n")
                              .arg(QString::fromLatin1(tabela)));
    c.Desconectar();
}

// Runs `passo` for 1 to kVoltas, summing what it answers; the first failure
// is printed with ERRO, the others only counted.
int SomarPassos(const std::function<int(int)>& passo, int& falhas) {
    int certos = 0;
    falhas = 0;
    for (int i = 1; i <= kVoltas; ++i) {
        try {
            certos += passo(i);
        } catch (const std::exception& e) {
            if (falhas++ == 0) std::printf("ERRO %s\n", MensagemDaExcecao(e).toUtf8().constData());
        }
    }
    return certos;
}

// The sum over the tills' outputs of the number after `marca`.
int SomaDasSaidas(const QStringList& saidas, const QString& marca) {
    int soma = 0;
    for (const QString& saida : saidas) soma += saida.section(marca, 1).section(' ', 0, 0).trimmed().toInt();
    return soma;
}

// Starts the two tills, each the child routine `rotina`, and waits for both;
// their outputs, empty for a till that did not finish.
QStringList RodarDoisCaixas(const char* rotina, const TParametrosConexao& p,
                            std::initializer_list<std::pair<const char*, QString>> mais = {}) {
    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(VariavelDoFilho(), QString::fromLatin1(rotina));
        env.insert(QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_CAIXA_NUMERO"), QString::number(i + 1));
        for (const auto& [nome, valor] : mais) env.insert(QString::fromLatin1(nome), valor);
        caixas[i].setProcessEnvironment(env);
        caixas[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caixas[i].start(QCoreApplication::applicationFilePath(), {});
    }
    QStringList saidas;
    for (QProcess& c : caixas)
        saidas << (c.waitForFinished(240000) ? QString::fromUtf8(c.readAllStandardOutput()) : QString());
    return saidas;
}
}

// One till: sets its own discount on sale 20 and spreads it, then generates
// the line's three installments, kVoltas times. Conflicts with the other till
// are expected (each is refused whole); prints the count of other failures.
FILHO_DE_TESTE(CaixaQueFecha) {
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    ConectarCaixa(dados);
    dados.idUsuario = 1;
    const int numero = qEnvironmentVariableIntValue("ARERAV_CAIXA_NUMERO");
    const QString desconto = numero == 1 ? QStringLiteral("10.00") : QStringLiteral("7.00");
    TPedidoParcelas p;
    p.vValor = Decimal(10000, 2);
    p.eOpcao = QStringLiteral("F");
    p.idVenda = 20;
    p.idForma = 1;
    p.idCliente = 1;
    p.Parcelas = 3;
    p.Intervalo = 30;
    int gerou = 0;
    for (int i = 0; i < kVoltas; ++i) {
        try {
            dados.GravarAtomico(QStringLiteral("desconto"), [&] {
                TConsulta(dados.Conexao, QStringLiteral("update VENDAS_MASTER set DESCONTO = %1 where CODIGO = 20").arg(desconto))
                    .Executar();
            });
            RatearDesconto(dados, 20);
        } catch (const std::exception&) {
        }
        try {
            if (GerarParcelas(dados, p)) ++gerou;
        } catch (const std::exception&) {
        }
    }
    std::printf("GEROU %d\n", gerou);
    std::fflush(stdout);
    return 0;
}

TEST(DoisCaixasNoFechamento, RateioInteiroEParcelasSemDobrar) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    PrepararLoja(p,
                 {"update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)",
                  "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (1, 1, "
                  "'PRODUTO 1', 1, '2020-01-01', 100, 10)",
                  "insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL) values (20, "
                  "1, 'X', 110, 0, 0, 110)",
                  "insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values "
                  "(20, 1, 1, 1, 10, 10, 10, 'X')",
                  "insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values "
                  "(20, 1, 2, 1, 33, 33, 33, 'X')",
                  "insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values "
                  "(20, 1, 3, 1, 67, 67, 67, 'X')"},
                 "CRECEBER");
    // Watches the titles while the tills work: at no moment may the line
    // have more than its three.
    std::atomic<bool> fim{false};
    std::atomic<int> maximo{0};
    std::thread vigia([&] {
        TConexao c;
        c.Params = p;
        c.Conectar();
        while (!fim) {
            TConsulta q(c, QStringLiteral("select count(*) from CRECEBER where FK_VENDA = 20"));
            q.Abrir();
            maximo = std::max(maximo.load(), q.Campo(0).ComoInteiro());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        c.Desconectar();
    });
    const QStringList saidas = RodarDoisCaixas("CaixaQueFecha", p);
    for (const QString& saida : saidas) EXPECT_TRUE(saida.contains(QStringLiteral("GEROU "))) << saida.toStdString();
    const int geradas = SomaDasSaidas(saidas, QStringLiteral("GEROU "));
    fim = true;
    vigia.join();
    EXPECT_GT(geradas, 0);
    EXPECT_EQ(maximo.load(), 3);
    // The items hold one till's whole spread, and their totals follow it.
    const QString soma = Valor(p, "select sum(VDESCONTO) from VENDAS_DETALHE where FKVENDA = 20");
    EXPECT_TRUE(soma == "10.00" || soma == "7.00") << soma.toStdString();
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_DETALHE where FKVENDA = 20 and TOTAL <> VALOR_ITEM - VDESCONTO"), "0");
    EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(VALOR) || '/' || count(distinct DOC) from CRECEBER where FK_VENDA = 20"),
              "3/100.00/3");
}

// One till opening the payment screen of sales 101 to 100 + kVoltas in turn;
// prints the lines it wrote and the failures.
FILHO_DE_TESTE(CaixaQueAbrePagamento) {
    TDados dados;
    ConectarCaixa(dados);
    dados.idUsuario = qEnvironmentVariableIntValue("ARERAV_CAIXA_NUMERO");
    int falhas = 0;
    const int linhas = SomarPassos([&](int i) { return CadastraFPG(dados, 100 + i); }, falhas);
    std::printf("LINHAS %d FALHAS %d\n", linhas, falhas);
    std::fflush(stdout);
    return 0;
}

TEST(DoisCaixasNoFechamento, AbrindoAMesmaVendaJuntosAsLinhasSaemUmaVez) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    {
        TConexao c;
        c.Params = p;
        c.Conectar();
        TConsulta(c, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)")).Executar();
        for (int i = 1; i <= kVoltas; ++i)
            TConsulta(c, QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, TOTAL) values "
                                        "(%1, 1, 'X', 10, 10)")
                             .arg(100 + i))
                .Executar();
        c.Desconectar();
    }
    const int formas = Valor(p, "select count(*) from FORMA_PAGAMENTO where ATIVO = 'S' and "
                                "upper(trim(coalesce(USAVD, ''))) <> 'N'").toInt();
    ASSERT_GT(formas, 1);
    const QStringList saidas = RodarDoisCaixas("CaixaQueAbrePagamento", p);
    for (const QString& saida : saidas) ASSERT_TRUE(saida.contains(QStringLiteral("FALHAS 0"))) << saida.toStdString();
    EXPECT_EQ(SomaDasSaidas(saidas, QStringLiteral("LINHAS ")), kVoltas * formas);
    EXPECT_EQ(Valor(p, "select count(*) || '/' || count(distinct VENDAS_MASTER || '-' || ID_FORMA) || '/' || "
                       "count(distinct CODIGO) from VENDAS_FPG"),
              QStringLiteral("%1/%1/%1").arg(kVoltas * formas));
}

namespace {
// Register 3 of operator 1, lot 41, opened with 145,00; chart entry 77.
const std::initializer_list<const char*> kCaixaComSaldo = {
    "update or insert into USUARIOS (CODIGO, LOGIN, SUPERVISOR, ATIVO) values (2, 'SUPERVISOR', 'S', 'S') matching (CODIGO)",
    "update or insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA', 9) matching (CODIGO)",
    "update or insert into CONTAS (CODIGO, EMPRESA, DESCRICAO) values (3, 1, 'CAIXA 01') matching (CODIGO)",
    "update or insert into PLANO (CODIGO, DC, DESCRICAO) values (77, 'D', 'SANGRIAS') matching (CODIGO)",
    "insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) values (-1, 3, 1, 41, "
    "0, 145, 0)",
};

// The till of operator 1 on that register, and a withdrawal of `centavos`.
TMovimentoCaixa CaixaDoOperador(TDados& dados, bool supervisor, qint64 centavos) {
    ConectarCaixa(dados);
    dados.idUsuario = 1;
    dados.idCaixa = 3;
    dados.Lote = 41;
    dados.eSupervisor = supervisor;
    TMovimentoCaixa m;
    m.Historico = QStringLiteral("DEPOSITO");
    m.Valor = Decimal(centavos, 2);
    m.Plano = 77;
    return m;
}
}

// One operator's till taking 10,00 out of the shared register kVoltas times;
// prints how many withdrawals went in.
FILHO_DE_TESTE(CaixaQueSangra) {
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    const TMovimentoCaixa m = CaixaDoOperador(dados, true, 1000);
    int falhas = 0;
    const int feitas = SomarPassos([&](int) { return GravarSangriaSuprimento(dados, m) > 0 ? 1 : 0; }, falhas);
    std::printf("FEITAS %d FALHAS %d\n", feitas, falhas);
    std::fflush(stdout);
    return 0;
}

TEST(DoisCaixasNoFechamento, SangriasJuntasNaoPassamDoSaldo) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    PrepararLoja(p, kCaixaComSaldo, "CONTAS_MOVIMENTO");
    const QStringList saidas = RodarDoisCaixas("CaixaQueSangra", p);
    for (const QString& saida : saidas) EXPECT_TRUE(saida.contains(QStringLiteral("FALHAS 0"))) << saida.toStdString();
    EXPECT_EQ(SomaDasSaidas(saidas, QStringLiteral("FEITAS ")), 14);
    EXPECT_EQ(Valor(p, "select sum(ENTRADA) - sum(SAIDA) from CONTAS_MOVIMENTO"), "5.00");
    EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(ENTRADA) from CAIXA"), "14/140.00");
}

// One operator's till taking 100,00 out of the shared register, asked by a
// supervisor: each till holds at the supervisor's question until the other
// reached it too, so both passed the balance check before either writes.
// Prints "FEITA" or "RECUSADA" with the last dialog.
FILHO_DE_TESTE(CaixaQueSangraCem) {
    QString dialogo;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogo = p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{};
    });
    TDados dados;
    const TMovimentoCaixa m = CaixaDoOperador(dados, false, 10000);
    const QDir encontro(qEnvironmentVariable("ARERAV_CAIXA_ENCONTRO"));
    const QString numero = qEnvironmentVariable("ARERAV_CAIXA_NUMERO");
    const auto autorizar = [&](TAcaoSupervisionada acao, const QString&) {
        QFile(encontro.filePath(QStringLiteral("pronto-") + numero)).open(QIODevice::WriteOnly);
        for (int i = 0; i < 3000 && encontro.entryList({QStringLiteral("pronto-*")}, QDir::Files).size() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return TAutorizacaoSupervisor::DoUsuarioLogado(dados.Conexao, 2, QStringLiteral("SUPERVISOR"), acao, QString());
    };
    try {
        const int codigo = GravarSangriaSuprimento(dados, m, autorizar);
        if (codigo > 0) std::printf("FEITA\n");
        else std::printf("RECUSADA %s\n", dialogo.toUtf8().constData());
    } catch (const std::exception& e) {
        std::printf("ERRO %s\n", MensagemDaExcecao(e).toUtf8().constData());
    }
    std::fflush(stdout);
    return 0;
}

// Two withdrawals of one register that together pass its balance: both tills
// passed the check before either wrote; the second to write is refused with
// the balance the first left, and the register never goes below zero.
TEST(DoisCaixasNoFechamento, SangriaQueJuntaPassaDoSaldoRecusaASegunda) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    PrepararLoja(p, kCaixaComSaldo);
    QTemporaryDir encontro;
    ASSERT_TRUE(encontro.isValid());
    const QStringList saidas = RodarDoisCaixas("CaixaQueSangraCem", p, {{"ARERAV_CAIXA_ENCONTRO", encontro.path()}});
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_EQ(saidas.filter(QStringLiteral("FEITA")).size(), 1) << saidas.join('|').toStdString();
    EXPECT_EQ(saidas.filter(QString::fromUtf8("RECUSADA Atenção / Saldo do caixa insuficiente!\rSaldo:45.00")).size(), 1)
        << saidas.join('|').toStdString();
    EXPECT_EQ(Valor(p, "select sum(ENTRADA) - sum(SAIDA) from CONTAS_MOVIMENTO"), "45.00");
    EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(ENTRADA) from CAIXA"), "1/100.00");
}

namespace {
// A shop with sale 70 of 30,00 for customer 33 and seller 4, paid with 30,00
// on a credit card in three installments posted in the cash book (three
// installments and three fees), at the cash register CAIXA-01.
const std::initializer_list<const char*> kVendaNoCartao = {
    "update or insert into EMPRESA (CODIGO, RAZAO, UF, LANCAR_CARTAO_CR, ID_PLANO_VENDA, ID_PLANO_TAXA_CARTAO, "
    "ID_CAIXA_GERAL) values (1, 'LOJA', 'PA', 'S', 5, 6, 9) matching (CODIGO)",
    "update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)",
    "update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, EXIBE_F6) values ('CAIXA-01', 'S', 'S') matching (NOME)",
    "insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')",
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
    "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 33, 'FISICA', '', '', 'MARIA', 'MARIA', 'RUA', "
    "'1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')",
    "delete from FORMA_PAGAMENTO",
    "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, PARCELAS, INTERVALO, TAXA) values (3, "
    "'CREDITO', 'C', 'R', 'S', 3, 30, 2.5)",
    "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (1, 1, 'PRODUTO 1', "
    "1, '2020-01-01', 100, 10)",
    "insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, ID_CLIENTE, "
    "FK_VENDEDOR) values (70, 1, 'X', 30, 0, 0, 30, 33, 4)",
    "insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values (70, 1, 1, "
    "3, 10, 30, 30, 'X')",
    "insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, FEZ_TEF) values (1, 70, 3, 'C', 30, 0, "
    "'N')",
};

void PrepararCaixaDaVenda(TDados& dados) {
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.TerminalCaixa = true;
    dados.idCaixa = 3;
    dados.Lote = 41;
}

// The customer-credit module of the posting as a stand-in that does nothing
// but run a step at its call, the last one before the posting commits.
class CreditoQueRoda : public ICreditoClienteNoFechamento {
public:
    std::function<void()> passo;
    int chamadas = 0;
    void UtilizarCreditoDaVenda(TDados&, int) override {
        ++chamadas;
        if (passo) std::exchange(passo, nullptr)();
    }
};
}

// One till concluding sale 70 kVoltas times; prints how many conclusions reached the outcome page.
FILHO_DE_TESTE(CaixaQueConclui) {
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    ConectarCaixa(dados);
    PrepararCaixaDaVenda(dados);
    int falhas = 0;
    const int concluidas = SomarPassos(
        [&](int) {
            TFechaVenda tela(dados, 70);
            tela.Reler();
            return tela.Concluir() == TConclusao::Desfecho ? 1 : 0;
        },
        falhas);
    std::printf("CONCLUIU %d FALHAS %d\n", concluidas, falhas);
    std::fflush(stdout);
    return 0;
}

// Two tills concluding the same sale at once: each conclusion undoes and
// posts the sale's money whole, so the cash book never holds two postings.
TEST(DoisCaixasNoFechamento, ConcluindoJuntosOFinanceiroSaiUmaVez) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    PrepararLoja(p, kVendaNoCartao, "CAIXA");
    std::atomic<bool> fim{false};
    std::atomic<int> maximo{0};
    std::thread vigia([&] {
        TConexao c;
        c.Params = p;
        c.Conectar();
        // Each look in a snapshot of its own: a read-committed count may mix
        // rows from before and after another till's commit.
        TOpcoesTransacao instantaneo = TOpcoesTransacao::Leitura();
        instantaneo.isolamento = TOpcoesTransacao::Isolamento::Instantaneo;
        while (!fim) {
            EmTransacaoPropria(c, [&](TTransacao& t) {
                TConsulta q(c, QStringLiteral("select count(*) from CAIXA where FKVENDA = 70"), &t);
                q.Abrir();
                maximo = std::max(maximo.load(), q.Campo(0).ComoInteiro());
            }, instantaneo);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        c.Desconectar();
    });
    const QStringList saidas = RodarDoisCaixas("CaixaQueConclui", p);
    fim = true;
    vigia.join();
    for (const QString& saida : saidas) EXPECT_TRUE(saida.contains(QStringLiteral("CONCLUIU "))) << saida.toStdString();
    EXPECT_GT(SomaDasSaidas(saidas, QStringLiteral("CONCLUIU ")), kVoltas);
    EXPECT_EQ(maximo.load(), 6);
    EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(ENTRADA) || '/' || sum(SAIDA) from CAIXA where FKVENDA = 70"),
              "6/30.00/0.75");
}

// The posting's commit reaches the server and its answer is cut: the write is
// redone after the reconnection, undoing what had gone in, so the sale ends
// with one posting; concluding again leaves it so.
namespace {
// The till on the shop (at `porta` when given), rebuilding its connection
// after the link is lost.
void ConectarComRecuperacao(TDados& dados, const TParametrosConexao& p, int porta = 0) {
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.EsperaEntreTentativasMs = 20;
    dados.Conexao.Params = p;
    if (porta > 0) dados.Conexao.Params.Definir(QStringLiteral("Port"), QString::number(porta));
    dados.Conexao.Conectar();
}

class FechamentoNoServidor : public TesteComPasta {
protected:
    using TCorpoDoCorte = std::function<void(TDados&, TFechaVenda&, const CreditoQueRoda&, const TParametrosConexao&)>;
    // Sale 70 on a real server (with `mais` run on it), the till reaching it
    // through a proxy and reconnecting after a cut; the posting's last step
    // arms the proxy, so the answer of what the till sends next (the
    // conclusion's commit) is lost. `corpo` concludes and looks.
    static void ConcluirComARespostaCortada(std::initializer_list<const char*> mais, const TCorpoDoCorte& corpo) {
        TServidorFirebird servidor;
        const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
        PrepararLoja(p, kVendaNoCartao);
        PrepararLoja(p, mais);
        TProxyTcp proxy(servidor.Porta());
        DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
        auto credito = std::make_shared<CreditoQueRoda>();
        credito->passo = [&proxy] { proxy.PerderARespostaDoProximoEnvio(); };
        DefinirCreditoClienteNoFechamento(credito);
        {
            TDados dados;
            ConectarComRecuperacao(dados, p, proxy.Porta());
            PrepararCaixaDaVenda(dados);
            TFechaVenda tela(dados, 70);
            tela.Reler();
            corpo(dados, tela, *credito, p);
            dados.Conexao.Desconectar();
        }
        DefinirCreditoClienteNoFechamento({});
        DefinirApresentadorDialogo({});
    }
};
}

TEST_F(FechamentoNoServidor, RespostaDoCommitCortadaNaoDobraOFinanceiro) {
    ConcluirComARespostaCortada({}, [](TDados& dados, TFechaVenda& tela, const CreditoQueRoda& credito,
                                       const TParametrosConexao& p) {
        EXPECT_EQ(tela.Concluir(), TConclusao::Desfecho);
        EXPECT_EQ(credito.chamadas, 2) << "a gravacao devia ser refeita depois do corte";
        EXPECT_GE(dados.FReconexoes, 1);
        EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(ENTRADA) from CAIXA where FKVENDA = 70"), "6/30.00");
        EXPECT_EQ(tela.Concluir(), TConclusao::Desfecho);
        EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(ENTRADA) from CAIXA where FKVENDA = 70"), "6/30.00");
    });
}

// The conclusion's one commit loses its answer after a check asked the
// supervisor: the write runs again after the reconnection with the answer
// already given (no one is asked twice), and the sale ends with one posting
// of its card and of its customer-account line.
TEST_F(FechamentoNoServidor, RespostaDoCommitCortadaNaoPerguntaDeNovoNemDobra) {
    const auto corpo = [](TDados& dados, TFechaVenda& tela, const CreditoQueRoda& credito, const TParametrosConexao& p) {
        QStringList pedidos;
        const auto supervisor = [&](TAcaoSupervisionada acao, const QString& motivo) {
            pedidos << motivo;
            return TAutorizacaoSupervisor::DoUsuarioLogado(dados.Conexao, 2, QStringLiteral("SUPERVISOR"), acao, motivo);
        };
        EXPECT_EQ(tela.Concluir(supervisor), TConclusao::Desfecho);
        EXPECT_EQ(credito.chamadas, 2) << "a gravacao devia ser refeita depois do corte";
        EXPECT_GE(dados.FReconexoes, 1);
        EXPECT_EQ(pedidos, QStringList{QString::fromUtf8("Concluir a venda com o cliente tendo débito em aberto.")});
        const char* postado = "select (select count(*) || '/' || sum(ENTRADA) from CAIXA where FKVENDA = 70) || ' ' || "
                              "(select count(*) || '/' || sum(SAIDA) from PESSOA_CONTA where FKVENDA = 70) from RDB$DATABASE";
        const QString uma = Valor(p, postado);
        EXPECT_EQ(uma, "6/20.00 1/10.00");
        EXPECT_EQ(tela.Concluir(supervisor), TConclusao::Desfecho);
        EXPECT_EQ(Valor(p, postado), uma);
        EXPECT_EQ(pedidos.size(), 2);
    };
    ConcluirComARespostaCortada({"update EMPRESA set PRAZO_MAXIMO = 30 where CODIGO = 1",
                                 "update or insert into USUARIOS (CODIGO, LOGIN, SUPERVISOR, ATIVO) values (2, 'SUPERVISOR', 'S', "
                                 "'S') matching (CODIGO)",
                                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (5, 'NOTINHA', "
                                 "'N', 'C', 'S')",
                                 "update VENDAS_FPG set VALOR = 20 where CODIGO = 1",
                                 "insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, FEZ_TEF) values "
                                 "(2, 70, 5, 'N', 10, 0, 'N')",
                                 "insert into PESSOA_CONTA (CODIGO, DATA_EMISSAO, DATA_VENCIMENTO, DOCUMENTO, HISTORICO, "
                                 "ENTRADA, SAIDA, FKPESSOA, FKEMPRESA, BLOQUEADO) values (900, '2020-01-01', '2020-01-01', "
                                 "'ANTIGA', 'ANTIGA', 0, 40, 33, 1, 'S')"},
                                corpo);
}

// The server process stops (SIGSTOP) while the conclusion's posting is about
// to commit: the watch frees the connection once the engine has kept quiet
// past its time-out, and the cashier hears it in Portuguese; with the server
// back, concluding again posts the sale's money once. The waiting window came
// and went around each of the two writes.
TEST_F(FechamentoNoServidor, ServidorCongeladoNaGravacaoEsperaSoltaEConcluiDeNovoSemDobrar) {
    TServidorFirebird servidor;
    TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    PrepararLoja(p, kVendaNoCartao);
    QStringList avisos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& d) {
        avisos << d.titulo + QStringLiteral(" / ") + d.mensagem;
        return TRespostaDialogo{};
    });
    const qint64 pid = servidor.Pid();
    ASSERT_GT(pid, 0);
    struct TVolta {
        qint64 pid;
        ~TVolta() { ::kill(pid, SIGCONT); }
    } volta{pid};
    auto credito = std::make_shared<CreditoQueRoda>();
    credito->passo = [&] {
        TSentinelaConexao::Tique();  // the screen's last beat before the commit hangs
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    };
    DefinirCreditoClienteNoFechamento(credito);
    {
        TDados dados;
        ConectarComRecuperacao(dados, p);
        dados.Ganchos.DefinirSoltarConexao(dados);
        TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA-01", "quintavera", "1", "127.0.0.1");
        PrepararCaixaDaVenda(dados);
        TFechaVenda tela(dados, 70);
        QStringList esperas;
        tela.Espera = [&](const QString& texto) { esperas << texto; };
        tela.Reler();
        QElapsedTimer t;
        t.start();
        QString erro;
        try {
            tela.Concluir();
            ADD_FAILURE() << "a conclusao devia falhar com o servidor parado";
        } catch (const std::exception& e) {
            erro = MensagemDaExcecao(e);
        }
        EXPECT_LT(t.elapsed(), 60000);
        EXPECT_FALSE(erro.contains(QStringLiteral("Error")) || erro.contains(QStringLiteral("connection"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("servidor"))) << erro.toStdString();
        EXPECT_EQ(esperas, (QStringList{QStringLiteral("Gravando a venda"), QString(), QStringLiteral("Gravando o financeiro da venda"),
                                        QString()}));
        ::kill(pid, SIGCONT);
        TSentinelaConexao::Encerrar();
        DefinirCreditoClienteNoFechamento({});
        dados.Conexao.Desconectar();
        dados.Conexao.Params = p;
        dados.Conexao.Conectar();
        TFechaVenda outra(dados, 70);
        outra.Reler();
        EXPECT_EQ(outra.Concluir(), TConclusao::Desfecho) << avisos.join('\n').toStdString();
        EXPECT_EQ(Valor(p, "select count(*) || '/' || sum(ENTRADA) from CAIXA where FKVENDA = 70"), "6/30.00");
        dados.Conexao.Desconectar();
    }
    DefinirApresentadorDialogo({});
}

