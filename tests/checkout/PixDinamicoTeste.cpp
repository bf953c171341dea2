// The PIX module against the simulated provider (standard API, OAuth, mutual
// TLS) and the dynamic charge of a sale at the conclusion: what is charged,
// what is never charged twice, and what a provider that does not answer stops.
#include "VendaDeTeste.h"

#include "checkout/ClientePix.h"
#include "checkout/CobrancaPix.h"
#include "checkout/DmPix.h"
#include "checkout/PixDinamicoNoFechamento.h"
#include "checkout/RegistroPix.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "sim/psp/PspNaLoja.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>

namespace {
// Drives the PIX module against a provider simulated inside the test: creating, querying,
// refunding and listing charges through DmPix, then the conclusion of sale 70 through
// ReceberPixDinamicoDaVenda with a lambda in place of the window. The fixture freezes the clock,
// writes the provider's configuration into the test database and keeps in pedidos what the window
// was asked, so a test can tell a charge that was requested from one that was already settled.
// Local rows and provider charges are separate records, and several cases leave them in
// disagreement on purpose. Further down, two child processes charge at once on a server database,
// and the choice of provider address is checked without a fixture.
class PixDinamico : public TesteVenda {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, because the configuration and the inserts
        // below work through the database and the dados it holds.
        TesteVenda::SetUp();
        // With the clock stopped, a charge of 3600 seconds stays within its time however slowly
        // the test runs; it expires when a test advances the clock itself.
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        psp = std::make_unique<TPspSimulado>();
        PspNaLoja::Configurar(*dados, *psp, Pasta());
        // Both forms have TIPO 'I' and differ in USA_SUPERTEF: 31 is the one charged dynamically,
        // 32 goes through the TEF and must not receive the reference of a dynamic PIX.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_SUPERTEF) values (32, 'PIX NO POS', 'I', 'S', 'S')");
        Venda(70, {"100"});
    }
    void TearDown() override {
        // The configuration is undone while the provider it points to still exists; only then is
        // the provider destroyed.
        PspNaLoja::Desfazer();
        psp.reset();
        Relogio::Soltar();
        TesteVenda::TearDown();
    }
    TDmPix& Pix() { return DmPix(*dados); }
    QString Criar(const char* valor, const QString& doc = {}) {
        // Provider 1 is selected on every call, so a test need not have done it. A failed creation
        // marks the test as failed but still returns, with whatever txid holds.
        Pix().ConfigurarPSP(1);
        QString txid, brcode, erro;
        EXPECT_TRUE(Pix().CriarCobranca(*Decimal::Ler(QLatin1String(valor)), QStringLiteral("Referente a Venda Num: 70"),
                                        QStringLiteral("MARIA"), doc, txid, brcode, erro))
            << erro.toStdString();
        return txid;
    }
    // The window of the conclusion stand-in: what it was asked; pays what it was asked.
    TJanelaPixDinamico Janela(bool paga) {
        // The lambda keeps the fixture's pointer, so it must not outlive the test. Each request
        // becomes value|document|name|pending txid: "60.00|||" is 60.00 with no document, no name
        // and no open charge.
        return [this, paga](TDados& d, const TPedidoPixDinamico& p) {
            pedidos << p.Valor.ParaTexto() + '|' + p.Doc + '|' + p.Nome + '|' + (p.Pendente.Existe() ? p.Pendente.TxId : QString());
            // Stands for a window closed without payment: no row is written, and the sale keeps
            // just what it had before.
            if (!paga) return false;
            // The row has to exist before it can be paid, since RegistrarPagamento takes the code
            // returned here. The ids follow the number of requests, TX1 and E2E1 for the first,
            // and the provider is not called.
            const int codigo = RegistroPix::RegistrarCobrancaGerada(d, p.Venda, QStringLiteral("TX%1").arg(pedidos.size()),
                                                                    QStringLiteral("GERENCIANET/EFI"), p.Valor);
            RegistroPix::RegistrarPagamento(d, codigo, p.Venda, QStringLiteral("E2E%1").arg(pedidos.size()), {});
            return true;
        };
    }
    std::unique_ptr<TPspSimulado> psp;
    QStringList pedidos;
};

TEST_F(PixDinamico, CobrancaConsultaEDevolucaoPeloProvedor) {
    // The document goes in with its punctuation and must reach the provider as digits,
    // 52998224725, under "cpf".
    const QString txid = Criar("10.50", QStringLiteral("529.982.247-25"));
    ASSERT_EQ(psp->Cobrancas().size(), 1);
    const TPspSimulado::TCobranca c = psp->Cobrancas()[0];
    EXPECT_EQ(c.valor, QStringLiteral("10.50"));
    EXPECT_EQ(c.chave, QStringLiteral("11222333000181"));
    EXPECT_EQ(c.expiracao, 3600);
    EXPECT_EQ(c.devedor.value(QStringLiteral("cpf")).toString(), QStringLiteral("52998224725"));
    EXPECT_EQ(c.devedor.value(QStringLiteral("nome")).toString(), QStringLiteral("MARIA"));
    QString status, e2eid, erro;
    ASSERT_TRUE(Pix().ConsultarCobranca(txid, status, e2eid, erro));
    EXPECT_EQ(status, QStringLiteral("ATIVA"));
    // The customer pays at the provider without the module being told. The next query must bring
    // both the new status and the e2eid, which the refund below needs as its key.
    psp->Pagar(txid);
    ASSERT_TRUE(Pix().ConsultarCobranca(txid, status, e2eid, erro));
    EXPECT_EQ(status, QStringLiteral("CONCLUIDA"));
    ASSERT_FALSE(e2eid.isEmpty());
    // Decimal(1050, 2) is 1050 with two decimal places, 10.50, the full amount charged.
    // IdDevolucao(7) gives DEV7, an id derived from a number, so the same number names the same
    // refund.
    EXPECT_TRUE(Pix().EstornarPix(e2eid, Decimal(1050, 2), TDmPix::IdDevolucao(7), erro)) << erro.toStdString();
    ASSERT_EQ(psp->Devolucoes().size(), 1);
    EXPECT_EQ(psp->Devolucoes()[0].id, QStringLiteral("DEV7"));
    // One creation, two queries and one refund have gone out by now, all on the same token.
    EXPECT_EQ(psp->TokensEmitidos(), 1) << "o token vale até expirar";
    // The log may tell what was asked, but neither the access token nor the client secret may
    // appear in any of its lines.
    for (const QString& l : LinhasDoLog(QStringLiteral("LogPIX")))
        EXPECT_FALSE(l.contains(QStringLiteral("tok-")) || l.contains(QStringLiteral("segredo-pix"))) << l.toStdString();
}

TEST_F(PixDinamico, DevedorSoComDocumentoETextoCortado) {
    // A null campo marks the case without a document. There the whole "devedor" object must be
    // missing, although a name was given: a name alone does not identify a payer.
    const struct {
        const char* doc;
        const char* campo;
    } casos[] = {{"52998224725", "cpf"}, {"11.222.333/0001-81", "cnpj"}, {"", nullptr}};
    for (const auto& caso : casos) {
        TCobrancaPedida p;
        // Decimal(130, 2) is 1.30 and must go out as text with its final zero, not as the number
        // 1.3.
        p.Valor = Decimal(130, 2);
        p.DocDevedor = QLatin1String(caso.doc);
        // The spaces around the name must be gone in the body, and the 200 characters of the
        // request text below must be cut to 140.
        p.NomeDevedor = QStringLiteral(" ANA ");
        p.Solicitacao = QString(200, QLatin1Char('x'));
        const QJsonObject o = QJsonDocument::fromJson(TClientePix::CorpoCobranca(p)).object();
        EXPECT_EQ(o.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString(), QStringLiteral("1.30"));
        EXPECT_EQ(o.value(QStringLiteral("solicitacaoPagador")).toString().size(), 140);
        if (!caso.campo) {
            EXPECT_FALSE(o.contains(QStringLiteral("devedor")));
            continue;
        }
        EXPECT_FALSE(o.value(QStringLiteral("devedor")).toObject().value(QLatin1String(caso.campo)).toString().isEmpty()) << caso.doc;
        EXPECT_EQ(o.value(QStringLiteral("devedor")).toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("ANA"));
    }
}

TEST_F(PixDinamico, ConfiguracaoDeCadaProvedor) {
    QString msg;
    // The key is removed from the company and from the provider's row, so provider 5 has nowhere
    // left to take one from.
    Sql("update EMPRESA set CHAVE_PIX = null where CODIGO = 1");
    Sql("update PIX_PSP_CONFIG set CHAVE_PIX = null where CODIGO = 5");
    EXPECT_FALSE(Pix().ConfiguracaoValida(5, msg));
    EXPECT_EQ(msg, QStringLiteral("Informe a Chave PIX estatica em \"Configurar credenciais\"."));
    EXPECT_FALSE(Pix().ConfiguracaoValida(6, msg));
    EXPECT_EQ(msg, QStringLiteral("O Mercado Pago so gera PIX em PRODUCAO - nao funciona em homologacao/teste.\n\nEm Configuracoes > "
                                  "Central de Configuracoes > Financeiro > PIX, defina o Ambiente da API como \"Producao\" e use as "
                                  "credenciais de producao do Mercado Pago."));
    EXPECT_FALSE(Pix().ConfiguracaoValida(16, msg));
    EXPECT_EQ(msg, QStringLiteral("API PIX 16 nao suportada pelo fluxo dinamico."));
    // Provider 1 passes here so that the refusal after the next update can come from that update
    // alone. ConfiguracaoValida sees the change without a new ConfigurarPSP, so it reads the table
    // when asked.
    EXPECT_TRUE(Pix().ConfiguracaoValida(1, msg)) << msg.toStdString();
    Sql("update PIX_PSP_CONFIG set ARQ_PFX = null, EXPIRACAO_SEG = 0 where CODIGO = 1");
    EXPECT_FALSE(Pix().ConfiguracaoValida(1, msg));
    EXPECT_EQ(msg, QStringLiteral("GerenciaNet/Efi exige certificado: preencha ARQ_PFX (e SENHA_PFX) na tabela PIX_PSP_CONFIG (codigo 1)."));
    // The expiry stored as 0 is not used as it stands: a charge would be born expired, so 3600
    // seconds take its place.
    EXPECT_EQ(Pix().ExpiracaoSeg(), 3600);
    EXPECT_FALSE(Pix().ConfiguracaoValida(8, msg));
    EXPECT_EQ(msg, QStringLiteral("Preencha Client ID e Client Secret de SICREDI (botao Configurar credenciais)."));
    // The name is matched in spite of lower case and a trailing space, and 0 is a valid code here,
    // not a failure. An unknown name falls back to the company's provider, 1.
    EXPECT_EQ(Pix().CodigoPSPPorNome(QStringLiteral("banco do brasil ")), 0);
    EXPECT_EQ(Pix().CodigoPSPPorNome(QStringLiteral("OUTRO")), 1) << "o provedor da empresa";
}

// The shop's certificate is what the provider's mutual TLS asks; the
// credentials are what its token asks. Neither missing charges anything.
TEST_F(PixDinamico, SemCertificadoOuComSegredoErradoNadaECobrado) {
    Sql("update PIX_PSP_CONFIG set ARQ_PFX = null where CODIGO = 1");
    // Under code 1 a missing certificate is already refused by ConfiguracaoValida. The same
    // credentials stored under code 7 get as far as the connection, so what is tested is the TLS
    // refusal, reported as a lack of communication.
    TCredenciaisPix itau = TPixPSP(*dados).Carregar(1);
    itau.codigo = 7;
    TPixPSP(*dados).Gravar(itau);
    Pix().ConfigurarPSP(7);
    QString txid, brcode, erro;
    EXPECT_FALSE(Pix().CriarCobranca(Decimal(100, 2), {}, {}, {}, txid, brcode, erro));
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8("Sem comunicação com o PSP"))) << erro.toStdString();
    // The full configuration is restored before the secret is spoiled, so the second failure has
    // one cause: the connection is accepted and the token request gets HTTP 401. ConfigurarPSP
    // comes after Gravar so that the stored secret is the one in use.
    PspNaLoja::Configurar(*dados, *psp, Pasta());
    TCredenciaisPix c = TPixPSP(*dados).Carregar(1);
    c.clientSecret = QStringLiteral("errado");
    TPixPSP(*dados).Gravar(c);
    Pix().ConfigurarPSP(1);
    EXPECT_FALSE(Pix().CriarCobranca(Decimal(100, 2), {}, {}, {}, txid, brcode, erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O PSP recusou as credenciais (HTTP 401)"))) << erro.toStdString();
    EXPECT_TRUE(psp->Cobrancas().isEmpty());
}

TEST_F(PixDinamico, RecusaDoProvedorComTituloEDetalheEIdentificadorEscapado) {
    Pix().ConfigurarPSP(1);
    QString txid, brcode, erro, status, e2e;
    // A default Decimal is zero and gets the module's own message. The refusal after it comes from
    // the provider, whose title and detail are joined into one sentence.
    EXPECT_FALSE(Pix().CriarCobranca(Decimal(), {}, {}, {}, txid, brcode, erro));
    EXPECT_EQ(erro, QStringLiteral("Valor da cobranca deve ser maior que zero."));
    Sql("update PIX_PSP_CONFIG set CHAVE_PIX = null where CODIGO = 1");
    Pix().ConfigurarPSP(1);
    EXPECT_FALSE(Pix().CriarCobranca(Decimal(100, 2), {}, {}, {}, txid, brcode, erro));
    EXPECT_EQ(erro, QString::fromUtf8("Cobrança inválida. A chave e obrigatoria."));
    // An id from outside never becomes another path of the API.
    EXPECT_FALSE(Pix().ConsultarCobranca(QStringLiteral("../pix?x=1"), status, e2e, erro));
    // The slash, the question mark and the equals sign are escaped, so "../pix?x=1" becomes
    // "..%2Fpix%3Fx%3D1", a single segment under /cob with no query of its own.
    EXPECT_EQ(psp->Pedidos().last().caminho, QStringLiteral("/api/v2/cob/..%2Fpix%3Fx%3D1"));
    // A refund is addressed by its e2eid. Without one the module answers with its own message.
    EXPECT_FALSE(Pix().EstornarPix(QString(), Decimal(100, 2), QStringLiteral("DEV1"), erro));
    EXPECT_EQ(erro, QStringLiteral("endToEndId (e2eid) vazio - somente PIX dinamico confirmado pode ser devolvido."));
}

TEST_F(PixDinamico, ListaDosRecebidosNoProvedor) {
    psp->AdicionarRecebido(QStringLiteral("E123"), QStringLiteral("12.34"), QStringLiteral("JOSE"));
    Pix().ConfigurarPSP(1);
    QList<TPixRecebido> pix;
    QString erro;
    ASSERT_TRUE(Pix().ConsultarRecebidos(QDate(2026, 12, 11), QDate(2026, 12, 18), pix, erro)) << erro.toStdString();
    ASSERT_EQ(pix.size(), 1);
    EXPECT_EQ(pix[0].Valor.ComEscala(2).ParaTexto(), QStringLiteral("12.34"));
    EXPECT_EQ(pix[0].Pagador, QStringLiteral("JOSE"));
    const QString consulta = psp->Pedidos().last().consulta;
    // Pages count from 0 and hold 100 items. With a single PIX received the first page is also the
    // last, so the last request recorded is the one to inspect.
    EXPECT_TRUE(consulta.contains(QStringLiteral("paginacao.paginaAtual=0"))) << consulta.toStdString();
    EXPECT_TRUE(consulta.contains(QStringLiteral("paginacao.itensPorPagina=100")));
}

// 40 already concluded (another screen, another run): the next conclusion asks only 60.
TEST_F(PixDinamico, ConcluidoAntesNaoECobradoDeNovo) {
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 70, 31, 'I', 100)");
    // The payer is put together from two places: the document from the sale's CPF_NOTA, the name
    // from PESSOA through ID_CLIENTE. The request must carry the digits and the name without outer
    // spaces.
    Sql("update VENDAS_MASTER set CPF_NOTA = '529.982.247-25', ID_CLIENTE = 1 where CODIGO = 70");
    Sql("update or insert into PESSOA (CODIGO, RAZAO) values (1, ' MARIA SILVA ') matching (CODIGO)");
    const int primeiro = RegistroPix::RegistrarCobrancaGerada(*dados, 70, QStringLiteral("TXA"), QStringLiteral("GERENCIANET/EFI"), Decimal(40, 0));
    RegistroPix::RegistrarPagamento(*dados, primeiro, 70, QStringLiteral("E2EA"), {});
    // Of 100, 40 are concluded, so the window is asked for 60 and records them as paid. The second
    // call finds 40 + 60 = 100 and returns true without opening it.
    EXPECT_TRUE(ReceberPixDinamicoDaVenda(*dados, 70, Decimal(100, 0), Janela(true)));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("60.00|52998224725|MARIA SILVA|")});
    EXPECT_TRUE(ReceberPixDinamicoDaVenda(*dados, 70, Decimal(100, 0), Janela(true)));
    EXPECT_EQ(pedidos.size(), 1) << "tudo recebido: nenhuma janela";
    // The payment line holds one reference although two PIX paid it, and the first, E2EA, is not
    // replaced by the E2E1 of the second.
    EXPECT_EQ(Valor("select CODIGOPAGAMENTOPIX from VENDAS_FPG where CODIGO = 1").toString(), QStringLiteral("E2EA"));
}

// A charge left 'ATIVA' by a closed window is settled with the provider first.
TEST_F(PixDinamico, CobrancaAtivaAcertadaAntesDeQualquerNova) {
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 70, 31, 'I', 100)");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (2, 70, 32, 'I', 0)");
    // The declaration runs from left to right, so paga is created first and is Cobrancas()[0] in
    // the checks below.
    const QString paga = Criar("40.00"), aberta = Criar("30.00");
    const int p1 = RegistroPix::RegistrarCobrancaGerada(*dados, 70, paga, QStringLiteral("GERENCIANET/EFI"), Decimal(40, 0));
    const int p2 = RegistroPix::RegistrarCobrancaGerada(*dados, 70, aberta, QStringLiteral("GERENCIANET/EFI"), Decimal(30, 0));
    // Paid at the provider alone: the local row is still open, and the conclusion can learn of the
    // payment just by asking.
    psp->Pagar(paga);
    // The result is false because the window pays nothing, yet the settlement of the first charge
    // must remain stored. That leaves 100 - 40 = 60 to receive, and the open charge of 30 travels
    // along as the pending one instead of being subtracted.
    EXPECT_FALSE(ReceberPixDinamicoDaVenda(*dados, 70, Decimal(100, 0), Janela(false)));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("60.00|||") + aberta}) << "a cobranca aberta volta na janela, nenhuma nova";
    EXPECT_EQ(Valor(QStringLiteral("select STATUS || E2EID from PIX where CODIGO = %1").arg(p1)).toString(),
              QStringLiteral("CONCLUIDA") + psp->Cobrancas()[0].e2eid);
    EXPECT_EQ(Valor("select CODIGOPAGAMENTOPIX from VENDAS_FPG where CODIGO = 1").toString(), psp->Cobrancas()[0].e2eid);
    EXPECT_TRUE(Valor("select CODIGOPAGAMENTOPIX from VENDAS_FPG where CODIGO = 2").isNull()) << "linha de TEF nao leva a referencia";
    // Past its expiry the open one is closed and the whole rest asked anew.
    Relogio::Avancar(3601 * 1000LL);
    pedidos.clear();
    EXPECT_FALSE(ReceberPixDinamicoDaVenda(*dados, 70, Decimal(100, 0), Janela(false)));
    // The empty last field shows that the expired charge is no longer offered. The amount is still
    // 60.00, since the 30 of that charge were never received.
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("60.00|||")});
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from PIX where CODIGO = %1").arg(p2)).toString(), QStringLiteral("EXPIRADA"));
}

TEST_F(PixDinamico, ProvedorQueNaoRespondeSobreAPendenteNaoDeixaCobrarDeNovo) {
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 70, 31, 'I', 100)");
    const QString aberta = Criar("100.00");
    RegistroPix::RegistrarCobrancaGerada(*dados, 70, aberta, QStringLiteral("GERENCIANET/EFI"), Decimal(100, 0));
    // A 503 with an HTML body says nothing about the charge, so whether the customer has paid is
    // unknown. Charging again could take the money twice.
    psp->ResponderBruto(503, "<html>indisponivel</html>");
    try {
        // Janela(true) would pay if it were opened, so an empty pedidos proves that the stop came
        // before it. The unknown state is thrown rather than returned as false, which is what a
        // closed window gives.
        ReceberPixDinamicoDaVenda(*dados, 70, Decimal(100, 0), Janela(true));
        ADD_FAILURE() << "sem resposta sobre a pendente nada se cobra";
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8("Nada foi cobrado de novo"))) << e.Mensagem().toStdString();
    }
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_EQ(psp->Cobrancas().size(), 1);
}

TEST_F(PixDinamico, ConfiguracaoInvalidaParaAConclusaoComSuaMensagem) {
    // API_PIX_BANCO chooses the company's provider, and 8 has no credentials in this database.
    Sql("update EMPRESA set API_PIX_BANCO = 8 where CODIGO = 1");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 70, 31, 'I', 100)");
    // The first function would accept a static PIX and the second leads to the dynamic flow. The
    // message must pass through ReceberPIX to the caller unchanged, and the cause must be logged
    // once.
    TCobrancaPix cobranca([](TDados&, const TPedidoPixEstatico&) { return true; },
                          [this](TDados& d, int venda, const Decimal& total) { return ReceberPixDinamicoDaVenda(d, venda, total, Janela(true)); });
    try {
        cobranca.ReceberPIX(*dados, 70);
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Preencha Client ID e Client Secret de SICREDI (botao Configurar credenciais)."));
    }
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Fechamento")).filter(QStringLiteral("PIX sem configuracao valida")).size(), 1);
}

// Two concluded PIX of a cancelled sale, the second refused by the provider.
TEST_F(PixDinamico, DevolucaoOferecidaDepoisDoCancelamento) {
    const QString a = Criar("40.00"), b = Criar("60.00");
    psp->Pagar(a);
    psp->Pagar(b);
    QString s, e2eA, e2eB, erro;
    // Querying after the payment is how the e2eid of each charge is obtained; the local rows need
    // it to be refundable later.
    Pix().ConsultarCobranca(a, s, e2eA, erro);
    Pix().ConsultarCobranca(b, s, e2eB, erro);
    const int pa = RegistroPix::RegistrarCobrancaGerada(*dados, 70, a, QStringLiteral("GERENCIANET/EFI"), Decimal(40, 0));
    const int pb = RegistroPix::RegistrarCobrancaGerada(*dados, 70, b, QStringLiteral("GERENCIANET/EFI"), Decimal(60, 0));
    RegistroPix::RegistrarPagamento(*dados, pa, 70, e2eA, a);
    RegistroPix::RegistrarPagamento(*dados, pb, 70, e2eB, b);
    respostaDialogo.botao = 1;  // "Sim"
    Pix().OferecerDevolucaoVenda(71);  // a sale without PIX: nothing asked
    EXPECT_TRUE(dialogos.isEmpty());
    // The provider refuses the second refund.
    psp->RecusarProximaDevolucao();
    // As the program installs it at start-up, the till's cancellation reaches the module.
    InstalarDevolucaoPixDoCancelamento(*dados);
    ServicosVizinhos().OferecerDevolucaoPix(70);
    // The installed function works on this test's dados. Replacing it with one that does nothing
    // keeps a later cancellation from reaching an object that is gone.
    ServicosVizinhos().OferecerDevolucaoPix = [](int) {};
    // The first dialog is the question, with 40 + 60 = 100,00; the second sums up the outcome, so
    // one refusal does not hide the refund that succeeded.
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[0].contains(QStringLiteral("A venda 70 possui R$ 100,00 recebido(s) via PIX.")));
    EXPECT_EQ(dialogos[1], QString::fromUtf8("Atenção / 1 devolucao(oes) solicitada(s), 1 falha(s). Acompanhe em Financeiro > PIX - "
                                             "Conciliacao e Devolucao (detalhes no LogPIX.txt)."));
    // A refused refund leaves its row CONCLUIDA, since the money is still with the shop. The row
    // of 60.00 alone becomes DEVOLVIDA, and its code forms the refund id.
    EXPECT_EQ(Coluna("select STATUS from PIX order by CODIGO"), (QStringList{"CONCLUIDA", "DEVOLVIDA"}));
    ASSERT_EQ(psp->Devolucoes().size(), 1);
    EXPECT_EQ(psp->Devolucoes()[0].id, QStringLiteral("DEV%1").arg(pb));
}
}  // namespace

namespace {
// A till concluding the PIX of its sales (the codes in ARERAV_PIX_VENDAS) at
// the simulated provider, on the server copy: each charge created at the
// provider, recorded and, as the provider confirms it, concluded.
FILHO_DE_TESTE(CaixaQueCobraPix) {
    // A child process shares no memory with the test, so the provider's address, its CA, the
    // database and the sales come through the environment. The address must be set before the
    // first charge.
    ProvedoresPix::DefinirHomologacaoLocal(qEnvironmentVariable("ARERAV_PIX_PSP"), qEnvironmentVariable("ARERAV_PIX_CA"));
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_PIX_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = dados.idUsuario = 1;
    const TJanelaPixDinamico janela = [](TDados& d, const TPedidoPixDinamico& p) {
        QString txid, brcode, erro;
        if (!DmPix(d).CriarCobranca(p.Valor, p.Descricao, p.Nome, p.Doc, txid, brcode, erro)) {
            std::fprintf(stderr, "cobranca: %s\n", qPrintable(erro));
            return false;
        }
        const int codigo = RegistroPix::RegistrarCobrancaGerada(d, p.Venda, txid, TDmPix::NomePSP(p.Banco), p.Valor);
        // The e2eid is built from the txid, so it is as distinct as the charge itself.
        RegistroPix::RegistrarPagamento(d, codigo, p.Venda, QStringLiteral("E2E") + txid, txid);
        return true;
    };
    // Becomes the exit code, which the parent expects to be 0. A sale not received and a sale that
    // throws count alike, and neither keeps the remaining sales from being tried.
    int falhas = 0;
    for (const QString& v : qEnvironmentVariable("ARERAV_PIX_VENDAS").split(',')) {
        try {
            if (!ReceberPixDinamicoDaVenda(dados, v.toInt(), Decimal(2500, 2), janela)) ++falhas;
        } catch (const std::exception& e) {
            ++falhas;
            std::fprintf(stderr, "venda %s: %s\n", qPrintable(v), qPrintable(MensagemDaExcecao(e)));
        }
    }
    return falhas;
}

// A folder is enough here: the database is a copy on the server, not the one TesteVenda prepares.
class PixDoisCaixas : public TesteComPasta {};
}  // namespace

// Two tills charging their sales' PIX at the same moment on one server:
// every charge row takes a key of its own and no write waits on the other.
TEST_F(PixDoisCaixas, ChavesDistintasComDoisCaixasAoMesmoTempo) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    auto sql = [&](const QString& s) { ExecutarNoServidor(p, s); };
    sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA TESTE') matching (CODIGO)");
    sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')");
    QStringList vendas[2];
    for (int i = 0; i < 40; ++i) {
        const int venda = 3000 + i;
        sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, TOTAL) values (%1, 1, 'X', 25, 25)").arg(venda));
        sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, %1, 31, 'I', 25)").arg(venda));
        // Sales 3000 to 3039 are dealt alternately, 20 to each till. The tills never share a sale,
        // so what they compete for is the PIX table and its keys.
        vendas[i % 2] << QString::number(venda);
    }
    TPspSimulado psp;
    {
        // This connection lives just for the block: the configuration is written before the tills
        // start and read it.
        TDados dados;
        dados.Conexao.Params = p;
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        PspNaLoja::Configurar(dados, psp, Pasta());
    }
    QProcess caixas[2];
    // Both tills are started before either is waited for; waiting inside this loop would run them
    // one after the other and test nothing.
    for (int c = 0; c < 2; ++c)
        IniciarFilho(caixas[c], "CaixaQueCobraPix",
                     {{"ARERAV_PIX_BANCO", p.ComoTexto()}, {"ARERAV_PIX_PSP", psp.Base()}, {"ARERAV_PIX_CA", psp.ArquivoCA()},
                      {"ARERAV_PIX_VENDAS", vendas[c].join(',')}, {"QUINTAVERA_PASTA", Pasta()}});
    for (QProcess& c : caixas) {
        // The wait is limited to five minutes per till, so two writes blocking each other end in a
        // failure instead of a hanging test.
        ASSERT_TRUE(c.waitForFinished(300000));
        EXPECT_EQ(c.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c.exitCode(), 0);
    }
    PspNaLoja::Desfazer();
    // The three counts cover different faults: a charge not concluded lowers the first, a repeated
    // key the second, and a sale charged twice in place of another the third.
    EXPECT_EQ(Valor(p, "select count(*) || '/' || count(distinct CODIGO) || '/' || count(distinct FK_VENDA) from PIX where STATUS = "
                       "'CONCLUIDA'"),
              "40/40/40");
    EXPECT_EQ(psp.Cobrancas().size(), 40);
}

namespace {
// Homologation may point at a provider on this computer; production never
// moves, and only a loopback https address is taken.
TEST(ProvedoresPixLocais, SoLoopbackESoEmHomologacao) {
    // Each refused address breaks one condition: a host that is not loopback, http instead of
    // https, and a private network address, which is still another computer.
    const struct {
        const char* base;
        bool aceito;
    } casos[] = {{"https://127.0.0.1:8443/api/v2", true},
                 {"https://pix.example.com/api/v2", false},
                 {"http://127.0.0.1:8443/api/v2", false},
                 {"https://10.0.0.5/api/v2", false}};
    for (const auto& c : casos) EXPECT_EQ(ProvedoresPix::DefinirHomologacaoLocal(QLatin1String(c.base), {}), c.aceito) << c.base;
    // The token address is not configured: it is derived from the base, keeping host and port and
    // replacing the API path with /oauth/token.
    ASSERT_TRUE(ProvedoresPix::DefinirHomologacaoLocal(QStringLiteral("https://127.0.0.1:8443/api/v2"), QStringLiteral("/tmp/ca.pem")));
    EXPECT_EQ(ProvedoresPix::Endereco(1, false).Base, QStringLiteral("https://127.0.0.1:8443/api/v2"));
    EXPECT_EQ(ProvedoresPix::Endereco(1, false).UrlToken, QStringLiteral("https://127.0.0.1:8443/oauth/token"));
    // The local address is still set at this point, yet asking for production ignores it.
    EXPECT_EQ(ProvedoresPix::Endereco(1, true).Base, QStringLiteral("https://pix.api.efipay.com.br/v2"));
    EXPECT_EQ(ProvedoresPix::Endereco(6, false).Base, QStringLiteral("https://api.mercadopago.com")) << "so producao";
    EXPECT_FALSE(ProvedoresPix::Endereco(5, false).Conhecido) << "o estatico nao tem API";
    // The setting belongs to the process, not to the test, so it is cleared here. An empty address
    // brings back the provider's own homologation address.
    ProvedoresPix::DefinirHomologacaoLocal({}, {});
    EXPECT_EQ(ProvedoresPix::Endereco(1, false).Base, QStringLiteral("https://pix-h.api.efipay.com.br/v2"));
}
}  // namespace
