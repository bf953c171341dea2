// The till killed at the card's crash points, then started again, as child
// processes of this test wired as the program wires them at start-up, on a
// shop database served on loopback, against the card manager, the card
// service and the tax authority simulated on loopback: after the restart the
// customer is charged once, the sale holds what the network holds, and the
// cashier is told what became of the card.
#include "checkout/CobrancaCartoes.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "checkout/EmissaoNFCeNoFechamento.h"
#include "checkout/FechaVenda.h"
#include "checkout/SuperTEF.h"
#include "checkout/TerminalCartaoTef.h"
#include "checkout/telas/FrmSuperTEF.h"
#include "core/data/Dados.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "pos/ServicosPDV.h"
#include "sim/sefaz/SefazSimulada.h"
#include "sim/supertef/SuperTEFSimulado.h"
#include "sim/tef/TerminalTefSimulado.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The shop: company 1 in SP issuing NFC-e, the till CAIXA-01 with its card
// terminal, cash, a classic credit card (3) and a card-service debit card
// (4), one product with its fiscal data, and sales 70 and 71 of 30,00 each,
// open at the till.
QStringList LojaDosCartoes(const QString& tef, const QString& pastaEsquemas) {
    QStringList s = {
        "update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, UF, "
        "ID_UF, CEP, FONE, CRT, EXIBE_ESTOQUE_FISCAL, LANCAR_CARTAO_CR, ID_PLANO_VENDA, ID_PLANO_TAXA_CARTAO, ID_CAIXA_GERAL) "
        "values (1, 'LOJA DE TESTE LTDA', 'LOJA TESTE', '11.222.333/0001-81', '110.042.490.114', 'RUA DAS FLORES', '100', "
        "'CENTRO', '3550308', 'SAO PAULO', 'SP', '35', '01001000', '(11) 3333-4444', 3, 'S', 'S', 5, 6, 9) matching (CODIGO)",
        "update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO, AMBIENTE, VERSAODF, UF, IDTOKEN) values (1, 1, 1, 4, "
        "'SP', '000001') matching (EMPRESA)",
        "update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
        "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 1, 'FISICA', '', '', 'CONSUMIDOR "
        "FINAL', 'CONSUMIDOR FINAL', 'RUA', '1', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01001000', '2020-01-01', 'S', 'N', "
        "'N', 'N', 'N', 'N', 'S') matching (CODIGO)",
        "insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')",
        "delete from FORMA_PAGAMENTO",
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (1, 'DINHEIRO', 'D', 'X', 'S')",
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, PARCELAS, INTERVALO, TAXA, USA_TEF, "
        "TIPO_FINANCIAMENTOTEF) values (3, 'CREDITO TEF', 'C', 'R', 'S', 1, 30, 2, 'S', 1)",
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, PARCELAS, INTERVALO, TAXA, USA_SUPERTEF, "
        "TIPO_FINANCIAMENTOTEF) values (4, 'DEBITO POS', 'E', 'R', 'S', 1, 30, 1, 'S', 1)",
        "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, QTD_FISCAL, PR_VENDA, NCM, CFOP, "
        "UNIDADE, CSTICMS, CSTS, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, CODBARRA) values (1, 1, 'REFRIGERANTE LATA', 1, '2020-01-01', "
        "100, 100, 10, '22030000', '5102', 'UN', '000', '01', 18, 1.65, 7.6, '')",
    };
    s << QStringLiteral("update or insert into VENDAS_TERMINAIS (NOME, SERIE, EH_CAIXA, EXIBE_F4, EXIBE_F6, IMPRIME, USA_TEF, "
                        "TEF_GERENCIADOR, TEF_SERVIDOR_PROD) values ('CAIXA-01', '1', 'S', 'S', 'S', 'S', 'S', 1, '%1') "
                        "matching (NOME)")
             .arg(tef);
    s << QStringLiteral("update VENDAS_PARAMETROS set TOKEN = '%1', SENHACERTIFICADO = '%2', PATHSCHEMAS = '%3' where EMPRESA = 1")
             .arg(ProtegerSegredo(QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123")), ProtegerSegredo(QStringLiteral("pfx")),
                  pastaEsquemas);
    for (int venda : {70, 71}) {
        s << QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, "
                            "ID_CLIENTE, FK_USUARIO, FK_VENDEDOR) values (%1, 1, 'A', 30, 0, 0, 30, 1, 1, 4)")
                 .arg(venda);
        s << QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, ACRESCIMO, "
                            "TOTAL, SITUACAO) values (%1, 1, 1, 3, 10, 30, 0, 0, 30, 'A')")
                 .arg(venda);
    }
    return s;
}

void Imprimir(const QString& linha) {
    QString l = linha;
    l.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("%s\n", l.toUtf8().constData());
    std::fflush(stdout);
}

// The till: the payment screen's rules on the sale the parent names, with
// the card terminal, the card service and the NFC-e installed as the
// program's start-up installs them. It opens the sale's payment, puts what
// is due on the card method named, and concludes; every dialog goes to the
// output, answered as a cashier in a hurry would (print, yes, else the
// default). At a dialog holding ARERAV_CAIXA_PARAR_EM it says "PAROU" and
// waits there, the cashier away, for the power to go.
FILHO_DE_TESTE(CaixaQueConcluiNoCartao) {
    PastaDoPrograma::Definir(qEnvironmentVariable("ARERAV_CAIXA_PASTA"));
    DefinirApresentadorDialogo([parar = qEnvironmentVariable("ARERAV_CAIXA_PARAR_EM")](const TPedidoDialogo& d) {
        Imprimir(QStringLiteral("DIALOGO ") + d.titulo + QStringLiteral(" / ") + d.mensagem);
        if (!parar.isEmpty() && (d.titulo + d.mensagem).contains(parar)) {
            Imprimir(QStringLiteral("PAROU"));
            for (;;) QThread::sleep(60);
        }
        int botao = int(d.botoes.indexOf(QStringLiteral("Imprimir")));
        if (botao < 0) botao = int(d.botoes.indexOf(QStringLiteral("Sim")));
        return TRespostaDialogo{botao < 0 ? d.padrao : botao, {}};
    });
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CAIXA_BANCO"));
    dados.Conexao.EsperaEntreTentativasMs = 20;
    InstalarGanchoErro();
    InstalarRecuperacaoESentinela(dados);
    dados.Conexao.Conectar();
    dados.Ganchos.CriarRecuperacao(dados);
    dados.idEmpresa = dados.idUsuario = 1;
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.TerminalCaixa = true;
    dados.idCaixa = 3;
    dados.Lote = 41;
    InstalarServicosPDV(dados);
    DefinirCartoesNoFechamento(std::make_shared<TCobrancaCartoes>());
    InstalarTerminalCartaoTef();
    InstalarSuperTEFNoFechamento();
    DMSuperTEF(dados).DTUniSuperTEF.ArquivoCAs = qEnvironmentVariable("ARERAV_CAIXA_SUPERTEF_CA");
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_CAIXA_SEFAZ"));
    DefinirEmissaoNFCeNoFechamento(
        std::make_shared<TEmissaoNFCeDoPrograma>(PastaDoPrograma::Arquivo(QStringLiteral("Certificados")), qEnvironmentVariable("ARERAV_CAIXA_SEFAZ_CA")));
    try {
        TFechaVenda tela(dados, qEnvironmentVariableIntValue("ARERAV_CAIXA_VENDA"));
        tela.Abrir();
        const int forma = qEnvironmentVariableIntValue("ARERAV_CAIXA_FORMA");
        for (const TLinhaFPG& l : tela.Linhas())
            if (l.Forma != forma && !l.FezTEF && l.Valor > Decimal()) tela.TirarPagamento(l.Forma);
        if (forma > 0 && tela.Falta() > Decimal()) tela.Lancar(forma, tela.Falta());
        Imprimir(QStringLiteral("CONCLUSAO %1").arg(static_cast<int>(tela.Concluir())));
    } catch (const std::exception& e) {
        // What the program's error hook would show the cashier.
        Imprimir(QStringLiteral("ERRO ") + MensagemDaExcecao(e));
    }
    return 0;
}

class CartaoNaQueda : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        p = CopiaMigradaNoServidor(servidor);
        sefaz = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        QDir().mkpath(NaPasta("Certificados"));
        CertificadosDeTeste::Gravar(NaPasta("Certificados/loja.pfx"),
                                    CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"));
        TConexao c;
        c.Params = p;
        c.Conectar();
        for (const QString& s : LojaDosCartoes(terminal.Endereco(), NotasDeTeste::PastaEsquemas())) TConsulta(c, s).Executar();
        c.Desconectar();
    }
    void TearDown() override {
        terminal.AoReceber = nullptr;
        TesteComPasta::TearDown();
    }
    void Sql(const QString& s) { ExecutarNoServidor(p, s); }
    QString Valor(const QString& sql) { return ::Valor(p, sql); }

    // Starts the till on `venda`, paying what is due with `forma`.
    void Iniciar(QProcess& caixa, int venda, int forma, const QString& pararEm = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!pararEm.isEmpty()) env.insert(QStringLiteral("ARERAV_CAIXA_PARAR_EM"), pararEm);
        env.insert(VariavelDoFilho(), QStringLiteral("CaixaQueConcluiNoCartao"));
        env.insert(QStringLiteral("ARERAV_CAIXA_PASTA"), Pasta());
        env.insert(QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_CAIXA_VENDA"), QString::number(venda));
        env.insert(QStringLiteral("ARERAV_CAIXA_FORMA"), QString::number(forma));
        env.insert(QStringLiteral("ARERAV_CAIXA_SEFAZ"), sefaz->Base());
        env.insert(QStringLiteral("ARERAV_CAIXA_SEFAZ_CA"), sefaz->ArquivoCA());
        if (superTef) env.insert(QStringLiteral("ARERAV_CAIXA_SUPERTEF_CA"), superTef->ArquivoCA());
        for (const char* fora : {"PathPGWebLib", "PGWEB_TESTE_ROTEIRO", "PGWEB_TESTE_REGISTRO"}) env.remove(QString::fromLatin1(fora));
        caixa.setProcessEnvironment(env);
        caixa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caixa.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(caixa.waitForStarted(30000));
        pidDoCaixa = caixa.processId();
    }
    // Kills the till right now (from a simulator's thread, before it answers).
    void Derrubar() { ::kill(static_cast<pid_t>(pidDoCaixa.load()), SIGKILL); }
    // A till that runs to its end; its output.
    QString Rodar(int venda, int forma) {
        QProcess caixa;
        Iniciar(caixa, venda, forma);
        EXPECT_TRUE(caixa.waitForFinished(180000)) << "o caixa nao terminou";
        const QString saida = QString::fromUtf8(caixa.readAllStandardOutput());
        EXPECT_EQ(caixa.exitStatus(), QProcess::NormalExit) << saida.toStdString();
        return saida;
    }
    // A till killed by SIGKILL once `pronto` holds for its output so far
    // (checked every 20 ms, two minutes at most), or by a simulator through
    // Derrubar; its whole output.
    QString RodarEMatar(int venda, int forma, const std::function<bool(const QString&)>& pronto, const QString& pararEm = {}) {
        QProcess caixa;
        Iniciar(caixa, venda, forma, pararEm);
        QString saida;
        QDeadlineTimer prazo(120000);
        while (!pronto(saida) && !prazo.hasExpired() && caixa.state() == QProcess::Running) {
            caixa.waitForReadyRead(20);
            saida += QString::fromUtf8(caixa.readAllStandardOutput());
        }
        EXPECT_TRUE(pronto(saida)) << "o caixa nao chegou ao ponto da queda: " << saida.toStdString();
        if (caixa.state() == QProcess::Running) ::kill(static_cast<pid_t>(caixa.processId()), SIGKILL);
        caixa.waitForFinished(30000);
        EXPECT_EQ(caixa.exitStatus(), QProcess::CrashExit) << "o caixa terminou sozinho antes da queda";
        return saida + QString::fromUtf8(caixa.readAllStandardOutput());
    }
    static QStringList Dialogos(const QString& saida) {
        QStringList r;
        for (const QString& l : saida.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("DIALOGO "))) r << l.mid(8);
        return r;
    }
    int Recebidos(const QString& comeco) const { return int(terminal.Recebidos().filter(QRegularExpression('^' + comeco)).size()); }
    QStringList RespostasGuardadas() { return QDir(NaPasta("tef/PGWeb")).entryList({"*.tef"}, QDir::Files); }
    QStringList Log(const QString& area, const QString& evento) { return LinhasDoLog(area).filter(evento); }

    TServidorFirebird servidor;
    TParametrosConexao p;
    std::atomic<qint64> pidDoCaixa{0};
    TTerminalTefSimulado terminal;
    std::unique_ptr<TSefazSimulada> sefaz;
    std::unique_ptr<TSuperTEFSimulado> superTef;
};
}  // namespace

// The card was approved and the NFC-e closed the sale with it; the till died
// as it sent the confirmation, which never reached the manager. The next
// start of the terminal (the next sale's card) confirms that card, since the
// closed sale stands on it, and undoes nothing; the next sale is charged once.
TEST_F(CartaoNaQueda, AprovadoComAVendaFechadaPelaNFCeEConfirmadoNaVolta) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    std::atomic<bool> caiu{false};
    terminal.AoReceber = [&](const QString& pedido) {
        if (!pedido.startsWith(QLatin1String("confirmar ")) || caiu.exchange(true)) return true;
        Derrubar();
        return false;
    };
    const QString primeira = RodarEMatar(70, 3, [&](const QString&) { return caiu.load(); });
    terminal.AoReceber = nullptr;
    ASSERT_EQ(Valor("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 70"), "FS") << primeira.toStdString();
    ASSERT_EQ(terminal.Pendentes(), QStringList{"1001"});
    ASSERT_EQ(RespostasGuardadas().size(), 1);

    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    const QString volta = Rodar(71, 3);
    SCOPED_TRACE(volta.toStdString());
    EXPECT_EQ(terminal.Recebidos().filter(QRegularExpression("^(confirmar|desfazer) ")),
              (QStringList{"confirmar 1001 PWCNF_CNF_AUTO", "confirmar 1002 PWCNF_CNF_AUTO"}));
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_TRUE(RespostasGuardadas().isEmpty());
    EXPECT_EQ(Recebidos("pagar "), 2);
    // Each sale closed with its own card, its money once in the cash book.
    EXPECT_EQ(Valor("select list(VENDAS_MASTER || ':' || trim(NSU) || ':' || FEZ_TEF || ':' || VALOR, ' ') from (select * from "
                    "VENDAS_FPG where VALOR > 0 order by VENDAS_MASTER)"),
              "70:1001:S:30.00 71:1002:S:30.00");
    EXPECT_EQ(Valor("select list(CODIGO || SITUACAO, ' ') from (select * from VENDAS_MASTER order by CODIGO)"), "70F 71F");
    EXPECT_EQ(Valor("select count(*) from NFCE_MASTER where SITUACAO = 'T'"), "2");
    // The log says what happened, and nothing was freed.
    EXPECT_EQ(Log("TEF", "cartao pendente de venda fechada confirmado").filter("NSU 1001 | venda 70").size(), 1);
    EXPECT_TRUE(Log("TEF", "linhas de cartao desfeito liberadas").isEmpty());
    EXPECT_TRUE(Dialogos(volta).filter(QString::fromUtf8("Cartão desfeito")).isEmpty());
}

// With the start's treatment of pending cards off and the card network's
// library not loaded, a till died with the card approved and the NFC-e's
// question up. The restarted conclusion closes the sale on that approval and
// confirms it after the note: nothing is charged again or left pending.
TEST_F(CartaoNaQueda, SemTratamentoNaPartidaAAprovacaoDaQuedaEConfirmadaComAVenda) {
    Sql("update VENDAS_TERMINAIS set TEF_PENDENCIA_INICIALIZACAO = '0' where NOME = 'CAIXA-01'");
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    // The till stops at the note's question: the authority received nothing yet.
    const QString primeira = RodarEMatar(70, 3, [](const QString& saida) { return saida.contains(QLatin1String("PAROU")); },
                                         QStringLiteral("Emitir a NFC-e desta venda"));
    ASSERT_EQ(terminal.Pendentes(), QStringList{"1001"});
    ASSERT_EQ(RespostasGuardadas().size(), 1);
    ASSERT_EQ(Valor("select SITUACAO from VENDAS_MASTER where CODIGO = 70"), "A") << primeira.toStdString();

    const QString volta = Rodar(70, 3);
    SCOPED_TRACE(volta.toStdString());
    EXPECT_EQ(Recebidos("pagar "), 1) << "cobrado de novo";
    EXPECT_EQ(terminal.Recebidos().filter(QRegularExpression("^(confirmar|desfazer) ")), QStringList{"confirmar 1001 PWCNF_CNF_AUTO"});
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_TRUE(RespostasGuardadas().isEmpty());
    EXPECT_EQ(Valor("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 70"), "FS");
    EXPECT_EQ(Valor("select list(trim(NSU) || ':' || FEZ_TEF || ':' || VALOR, ' ') from VENDAS_FPG where VALOR > 0"), "1001:S:30.00");
}

// The till died while payment 5001 waited at the card machine. On the
// restart the payment screen asks the card service first: paid, the line
// stands and the sale closes on it; still waiting, it is cancelled at the
// service before the line is emptied, and the card is charged anew. The
// cashier is told which, and the customer pays once.
TEST_F(CartaoNaQueda, SuperTEFEsperandoNaMaquinaEConferidoNaVolta) {
    struct Caso {
        const char* nome;
        bool pago;
        const char* aviso;
        const char* linha;  // payment id:FEZ_TEF:value of the card line after the restart
        int cancelamentos, pagamentos;
    } casos[] = {
        {"pago na maquina", true, "foi pago: ele continua nesta venda.", "5001:S:30.00", 0, 1},
        {"ainda esperando", false, "não foi pago e não vale mais no SuperTEF: nada foi cobrado do cliente por ele.", "5002:S:30.00", 1, 2},
    };
    int venda = 69;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++venda;
        superTef = std::make_unique<TSuperTEFSimulado>();
        Sql(superTef->SqlDaEmpresa());
        superTef->DefinirPOS({{9, QStringLiteral("BALCAO"), 1}});
        superTef->RoteirizarPagamento({1});  // waits at the machine for good
        const QString primeira = RodarEMatar(venda, 4, [&](const QString&) {
            return superTef->Pagamentos().size() == 1 && superTef->Contar("GET", QStringLiteral("/api/pagamentos/by-uniqueid/")) >= 1;
        });
        ASSERT_EQ(Valor(QStringLiteral("select CODIGOPAGAMENTO || ':' || coalesce(FEZ_TEF, 'N') from VENDAS_FPG where "
                                       "VENDAS_MASTER = %1 and ID_FORMA = 4").arg(venda)),
                  "5001:N")
            << primeira.toStdString();
        if (c.pago) superTef->Decidir(5001, 4);

        const QString volta = Rodar(venda, 4);
        SCOPED_TRACE(volta.toStdString());
        const QStringList avisos = Dialogos(volta).filter(QStringLiteral("Pagamento no POS / "));
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos.first().contains(QStringLiteral("(SuperTEF 5001)"))) << avisos.first().toStdString();
        EXPECT_TRUE(avisos.first().endsWith(QString::fromUtf8(c.aviso))) << avisos.first().toStdString();
        // A paid card is not said to be undone.
        if (c.pago) {
            EXPECT_TRUE(Dialogos(volta).filter(QStringLiteral("foram desfeitos")).isEmpty());
        }
        EXPECT_EQ(superTef->Contar("PUT", QStringLiteral("/api/pagamentos/cancelar/")), c.cancelamentos);
        // One payment paid at the service, and it is the one the sale holds.
        const QList<TSuperTEFSimulado::TPagamentoSimulado> pagamentos = superTef->Pagamentos();
        EXPECT_EQ(pagamentos.size(), c.pagamentos);
        int pagos = 0;
        for (const auto& pg : pagamentos) pagos += pg.status == 4;
        EXPECT_EQ(pagos, 1);
        EXPECT_EQ(Valor(QStringLiteral("select list(CODIGOPAGAMENTO || ':' || FEZ_TEF || ':' || VALOR, ' ') from VENDAS_FPG "
                                       "where VENDAS_MASTER = %1 and VALOR > 0").arg(venda)),
                  QString::fromLatin1(c.linha));
        EXPECT_TRUE(volta.contains(QStringLiteral("CONCLUSAO "))) << "a conclusao nao terminou";
    }
}

namespace {
// Waits until nothing listens on `porta` of loopback any more (five seconds at most).
void EsperarPortaFechar(int porta) {
    for (int i = 0; i < 250; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool aberta = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (!aberta) return;
        ::usleep(20000);
    }
}
}  // namespace

// The database server dies while the terminal approves the card, so the
// approval cannot be written: the card is undone at the manager (which needs
// no database) and the cashier reads why the payment failed, not only that
// the connection was lost. With the server back, the sale is charged once.
TEST_F(CartaoNaQueda, ServidorMortoNaGravacaoDoCartaoDesfazEDizOPorque) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    const qint64 pidDoServidor = servidor.Pid();
    const int portaDoServidor = servidor.Porta();
    std::atomic<bool> matou{false};
    terminal.AoReceber = [&](const QString& pedido) {
        if (pedido.startsWith(QLatin1String("pagar ")) && !matou.exchange(true)) {
            ::kill(static_cast<pid_t>(pidDoServidor), SIGKILL);
            EsperarPortaFechar(portaDoServidor);
        }
        return true;
    };
    const QString caida = Rodar(70, 3);
    terminal.AoReceber = nullptr;
    SCOPED_TRACE(caida.toStdString());
    ASSERT_TRUE(matou.load());
    const QStringList falhas = Dialogos(caida).filter(QStringLiteral("Falha / Ocorreu um erro inesperado no processo de pagamento: "));
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas.first().contains(QString::fromUtf8("foi aprovado, mas não deu para gravar"))) << falhas.first().toStdString();
    EXPECT_EQ(terminal.Recebidos().filter(QRegularExpression("^(confirmar|desfazer) ")), QStringList{"desfazer 1001 PWCNF_REV_MANU_AUT"});
    EXPECT_TRUE(terminal.Pendentes().isEmpty());

    servidor.Matar();
    servidor.Iniciar();
    EXPECT_EQ(Valor("select count(*) from VENDAS_FPG where FEZ_TEF = 'S'"), "0");
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    const QString volta = Rodar(70, 3);
    SCOPED_TRACE(volta.toStdString());
    EXPECT_EQ(terminal.Recebidos().filter(QRegularExpression("^(confirmar|desfazer) ")),
              (QStringList{"desfazer 1001 PWCNF_REV_MANU_AUT", "confirmar 1002 PWCNF_CNF_AUTO"}));
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_EQ(Valor("select list(trim(NSU) || ':' || FEZ_TEF || ':' || VALOR, ' ') from VENDAS_FPG where VALOR > 0"), "1002:S:30.00");
    EXPECT_EQ(Valor("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 70"), "FS");
}
