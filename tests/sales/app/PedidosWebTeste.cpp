// The sales-force app's exchange against a real MariaDB server on loopback
// and the shop's Firebird database: the customers and orders pulled, the
// registers pushed, and the app's credentials read from the configuration.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/app/AppTeste.h"

#include "core/data/Segredos.h"
#include "platform/base/Excecao.h"
#include "sales/app/DadosWeb.h"
#include "sales/app/PedidosWeb.h"
#include "sales/app/SincronizacaoApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace AppForcaVendas;

namespace {
class PedidosWeb : public TesteLojaDoPedido {
protected:
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        app.Conectar(AppDeTeste::Parametros());
        AppDeTeste::RecriarTabelas(app);
        Sql("update or insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, ATIVO) "
            "values (2, 1, 'AGUA 500ML', 1, '2020-01-01', 50, 2.5, 'S') matching (CODIGO)");
    }
    int Cliente(const QString& cnpj, const QString& razao, const QVariant& local = {}) {
        return AppDeTeste::Cliente(app, cnpj, razao, local);
    }
    int Pedido(int cliente, const QStringList& linhas) { return AppDeTeste::Pedido(app, cliente, linhas); }
    QString NoApp(const QString& sql, const QVariantList& p = {}) { return AppDeTeste::Um(app, sql, p); }
    TResultadoBaixa Baixar() {
        TResultadoBaixa r;
        BaixarClientes(*dados, app, r);
        BaixarPedidos(*dados, app, r);
        return r;
    }
    QString Quote(int pedidoApp, const char* colunas) {
        return Texto(QStringLiteral("select %1 from ORCAMENTO where CODIGO_WEB = %2").arg(QLatin1String(colunas)).arg(pedidoApp));
    }
    QString Itens(int pedidoApp) {
        return Texto(QStringLiteral("select list(X, ';') from (select I.ITEM || ':' || I.FK_PRODUTO || ':' || I.QTD || ':' || "
                                    "I.PRECO || ':' || I.TOTAL as X from ORCAMENTO_ITEM I join ORCAMENTO O on O.CODIGO = "
                                    "I.FK_ORCAMENTO where O.CODIGO_WEB = %1 order by I.ITEM)").arg(pedidoApp));
    }
    TConexaoMySQL app;
};
}  // namespace

TEST(DocumentoDoApp, FormatadoPeloNumeroDeDigitos) {
    const struct {
        const char* recebido;
        const char* esperado;
    } casos[] = {{"", "00000000000000"},
                 {"   ", "00000000000000"},
                 {"12345678901", "123.456.789-01"},
                 {"12345678000199", "12.345.678/0001-99"},
                 {"00000000000", "000.000.000-00"}};
    for (const auto& c : casos) EXPECT_EQ(FormatarDocumento(QLatin1String(c.recebido)), QLatin1String(c.esperado)) << c.recebido;
}

TEST_F(PedidosWeb, ConexaoPelaConfiguracaoCifradaQuandoOServidorOfereceTLS) {
    Sql("delete from CONFIG");
    Sql(QStringLiteral("insert into CONFIG (VERSAO, SERVIDOR_APP, DATABASE_APP, USUARIO_APP, SENHA_APP) values (1, '127.0.0.1:%1', '%2', '%3', '%4')")
            .arg(AppDeTeste::Servidor().Porta())
            .arg(ProtegerSegredo(AppDeTeste::kBanco), ProtegerSegredo(AppDeTeste::kUsuario), ProtegerSegredo(AppDeTeste::kSenha)));
    ASSERT_EQ(Texto("select count(*) from CONFIG where SERVIDOR_APP is not null"), "1");
    TDadosWeb web(*dados);
    web.Reconectar();
    EXPECT_TRUE(web.ConexaoAPP.Conectada());
    EXPECT_FALSE(web.ConexaoAPP.Cifra().isEmpty());
    EXPECT_EQ(AppDeTeste::Um(web.ConexaoAPP, QStringLiteral("select count(*) from orcamento")), "0");

    // A wrong password is the server's refusal in the shop's words, the password nowhere in it.
    Sql(QStringLiteral("update CONFIG set SENHA_APP = '%1'").arg(ProtegerSegredo(QStringLiteral("outra-senha"))));
    try {
        web.Reconectar();
        FAIL() << "conectou com a senha errada";
    } catch (const Excecao& e) {
        const QString m = MensagemDeFalha(e);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Erro de conexão com o banco de dados do servidor o servidor recusou o usuário ou "
                                                "a senha [1045]")))
            << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("outra-senha")));
    }
    EXPECT_FALSE(web.ConexaoAPP.Conectada());
}

TEST_F(PedidosWeb, ClientesDoAppViramPessoasComDocumentoFormatadoENumeroSN) {
    const int cpf = Cliente(QStringLiteral("12345678901"), QStringLiteral("ANA DO APP"));
    const int cnpj = Cliente(QStringLiteral("12345678000199"), QStringLiteral("BAR DO APP LTDA"), 0);
    Cliente(QStringLiteral("98765432100"), QStringLiteral("JA LIGADO"), 5);
    const TResultadoBaixa r = Baixar();
    EXPECT_EQ(r.Clientes, 2);
    EXPECT_TRUE(r.Recusados.isEmpty()) << r.Recusados.join(u'|').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select CNPJ || '|' || NUMERO || '|' || RAZAO || '|' || EMPRESA || '|' || CLI || ATIVO || "
                                   "ISENTO || FORN || '|' || CELULAR1 || '|' || MUNICIPIO || '|' || CODMUN from PESSOA where "
                                   "CODIGO_WEB = %1").arg(cpf)),
              "123.456.789-01|SN|ANA DO APP|1|SS2N|11999990000|SAO PAULO|3550308");
    EXPECT_EQ(Texto(QStringLiteral("select CNPJ from PESSOA where CODIGO_WEB = %1").arg(cnpj)), "12.345.678/0001-99");
    EXPECT_EQ(NoApp(QStringLiteral("select codigolocal from pessoa where codigo = ?"), {cpf}),
              Texto(QStringLiteral("select CODIGO from PESSOA where CODIGO_WEB = %1").arg(cpf)));
    EXPECT_EQ(Texto("select count(*) from PESSOA where RAZAO = 'JA LIGADO'"), "0");

    // Nothing new in the app: the second pull writes nothing.
    const QString pessoas = Texto("select count(*) from PESSOA");
    EXPECT_EQ(Baixar().Clientes, 0);
    EXPECT_EQ(Texto("select count(*) from PESSOA"), pessoas);
}

TEST_F(PedidosWeb, ClienteCujoVinculoSePerdeuNaoViraSegundaPessoa) {
    const int web = Cliente(QStringLiteral("12345678901"), QStringLiteral("ANA DO APP"));
    Baixar();
    const QString pessoa = Texto(QStringLiteral("select CODIGO from PESSOA where CODIGO_WEB = %1").arg(web));
    // The link written to the app was lost (the app was restored, the update failed).
    app.Executar(QStringLiteral("update pessoa set codigolocal = null where codigo = ?"), {web});
    EXPECT_EQ(Baixar().Clientes, 1);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA where CODIGO_WEB = %1").arg(web)), "1");
    EXPECT_EQ(NoApp(QStringLiteral("select codigolocal from pessoa where codigo = ?"), {web}), pessoa);
}

TEST_F(PedidosWeb, ClienteComDadosRecusadosFicaDeForaEOsOutrosEntram) {
    const struct {
        const char* cnpj;
        const char* razao;
        const char* motivo;
    } casos[] = {{"123.456.789-01", "PONTUADO", "CPF/CNPJ inválido"},
                 {"12345", "CURTO", "CPF/CNPJ inválido"},
                 {"１２３４５６７８９０１", "DIGITOS LARGOS", "CPF/CNPJ inválido"}};
    for (const auto& c : casos) Cliente(QString::fromUtf8(c.cnpj), QLatin1String(c.razao));
    const int bom = Cliente(QString(), QStringLiteral("SEM DOCUMENTO"));
    const TResultadoBaixa r = Baixar();
    EXPECT_EQ(r.Clientes, 1);
    ASSERT_EQ(r.Recusados.size(), 3) << r.Recusados.join(u'|').toStdString();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.Recusados[i].contains(QString::fromUtf8(casos[i].motivo))) << r.Recusados[i].toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select CNPJ from PESSOA where CODIGO_WEB = %1").arg(bom)), "00000000000000");
    EXPECT_EQ(NoApp(QStringLiteral("select count(*) from pessoa where codigolocal is null")), "3");
}

TEST_F(PedidosWeb, PedidoViraOrcamentoAbertoEOAppFicaComBSoDepois) {
    Pessoa(40, "BAR DO ZE");
    Sql("update PESSOA set CNPJ = '12.345.678/0001-99', ENDERECO = 'RUA A', NUMERO = '10', MUNICIPIO = 'CAMPINAS', BAIRRO = "
        "'VILA', UF = 'SP', CEP = '13000000' where CODIGO = 40");
    const int comDoc = Pedido(Cliente(QStringLiteral("12345678000199"), QStringLiteral("BAR DO ZE"), 40), {"1:2:10.00", "2:3.5:2.50"});
    const int semDoc = Pedido(Cliente(QString(), QStringLiteral("BALCAO"), 99), {"2:1:2.50"});
    TResultadoBaixa r;
    std::vector<std::pair<int, QString>> vistos;
    BaixarPedidos(*dados, app, r, {{}, [&](int pedido, int) {
                                        // The quote is committed before the app hears of it.
                                        vistos.push_back({pedido, NoApp(QStringLiteral("select situacao from orcamento where codigo = ?"), {pedido})});
                                    }});
    EXPECT_EQ(r.Pedidos, 2);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].second, "A");
    EXPECT_EQ(Quote(comDoc, "SITUACAO || '|' || CLIENTE || '|' || FK_CLIENTE || '|' || CNPJ || '|' || ENDERECO || '|' || NUMERO || "
                            "'|' || CIDADE || '|' || UF || '|' || CEP || '|' || FKVENDEDOR || '|' || FORMA_PAGAMENTO || '|' || "
                            "DATA || '|' || SUBTOTAL || '|' || TOTAL || '|' || FKEMPRESA"),
              "A|BAR DO ZE|40|12.345.678/0001-99|RUA A|10|CAMPINAS|SP|13000000|2|BOLETO 30 DIAS|2026-12-20|28.75|28.75|1");
    EXPECT_EQ(Itens(comDoc), "1:1:2.000:10.00:20.00;2:2:3.500:2.50:8.75");
    EXPECT_EQ(Quote(semDoc, "CLIENTE || '|' || FK_CLIENTE || '|' || coalesce(ENDERECO, 'vazio') || '|' || CNPJ"),
              "CONSUMIDOR FINAL|1|vazio|00000000000000");
    for (int p : {comDoc, semDoc}) {
        EXPECT_EQ(NoApp(QStringLiteral("select situacao from orcamento where codigo = ?"), {p}), "B");
        EXPECT_EQ(NoApp(QStringLiteral("select codigolocal from orcamento where codigo = ?"), {p}), Quote(p, "CODIGO"));
    }

    // A second pull finds nothing waiting.
    TResultadoBaixa segunda;
    BaixarPedidos(*dados, app, segunda);
    EXPECT_EQ(segunda.Pedidos, 0);
    EXPECT_EQ(Texto("select count(*) from ORCAMENTO where CODIGO_WEB is not null"), "2");
}

TEST_F(PedidosWeb, PedidoDeVoltaEmAVaiParaOMesmoOrcamentoComItensTrocados) {
    const int p = Pedido(Cliente(QString(), QStringLiteral("BALCAO"), 99), {"1:1:10.00", "2:1:2.50"});
    Baixar();
    const QString orcamento = Quote(p, "CODIGO");
    app.Executar(QStringLiteral("delete from orcamento_item where fk_orcamento = ?"), {p});
    app.Executar(QStringLiteral("insert into orcamento_item (fk_orcamento, fk_produto, qtd, preco, total) values (?, 2, 4, 2.5, 10)"), {p});
    app.Executar(QStringLiteral("update orcamento set situacao = 'A' where codigo = ?"), {p});
    Baixar();
    EXPECT_EQ(Quote(p, "CODIGO"), orcamento);
    EXPECT_EQ(Itens(p), "1:2:4.000:2.50:10.00");
    // The mark lost after the quote was committed (codigolocal never reached the app): the same quote again.
    app.Executar(QStringLiteral("update orcamento set situacao = 'A', codigolocal = null where codigo = ?"), {p});
    Baixar();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from ORCAMENTO where CODIGO_WEB = %1").arg(p)), "1");
    EXPECT_EQ(Itens(p), "1:2:4.000:2.50:10.00");
}

TEST_F(PedidosWeb, ItemRecusadoDeixaOPedidoEmASemOrcamentoEOsAnterioresBaixados) {
    const int cliente = Cliente(QString(), QStringLiteral("BALCAO"), 99);
    const struct {
        const char* item;
        const char* motivo;
    } casos[] = {{"999:1:1.00", "item 1: o produto 999 não existe no cadastro."},
                 {"1:-1:1.00", "item 1: quantidade inválida (-1.000)."},
                 {"1:0:1.00", "item 1: quantidade inválida (0.000)."},
                 {"1:1:-5.00", "item 1: preco negativo."},
                 {"1:1:9999999999999.00", "item 1: preco acima do limite."}};
    for (const auto& c : casos) {
        const int bom = Pedido(cliente, {"1:1:10.00"});
        const int ruim = Pedido(cliente, {"2:1:2.50"});
        const QStringList i = QString::fromLatin1(c.item).split(u':');
        app.Executar(QStringLiteral("insert into orcamento_item (fk_orcamento, fk_produto, qtd, preco, total) values (?, ?, ?, ?, ?)"),
                     {ruim, i[0], i[1], i[2], i[2]});
        try {
            Baixar();
            ADD_FAILURE() << "baixou " << c.item;
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Pedido %1 do aplicativo, item 2").arg(ruim) +
                                        QString::fromUtf8(c.motivo).mid(QStringLiteral("item 1").size()))
                << e.Mensagem().toStdString();
        }
        EXPECT_EQ(NoApp(QStringLiteral("select situacao from orcamento where codigo = ?"), {bom}), "B") << c.item;
        EXPECT_EQ(NoApp(QStringLiteral("select situacao from orcamento where codigo = ?"), {ruim}), "A") << c.item;
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from ORCAMENTO where CODIGO_WEB = %1").arg(ruim)), "0") << c.item;
        app.Executar(QStringLiteral("update orcamento set situacao = 'X' where codigo = ?"), {ruim});
    }
}

TEST_F(PedidosWeb, PedidoComDataForaDoIntervaloERecusado) {
    const int p = AppDeTeste::Pedido(app, Cliente(QString(), QStringLiteral("BALCAO"), 99), {"1:1:10.00"},
                                      QStringLiteral("2199-01-01"));
    try {
        Baixar();
        ADD_FAILURE() << "baixou";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Pedido %1 do aplicativo: data inválida (2199-01-01).").arg(p));
    }
    EXPECT_EQ(NoApp(QStringLiteral("select situacao from orcamento where codigo = ?"), {p}), "A");
}

TEST_F(PedidosWeb, ListaDosPedidosAguardandoPorData) {
    const int c = Cliente(QString(), QStringLiteral("MARIA"), 99);
    const int segundo = AppDeTeste::Pedido(app, c, {"1:1:10.00"}, QStringLiteral("2026-12-21"));
    const int primeiro = AppDeTeste::Pedido(app, c, {"1:2:10.00"}, QStringLiteral("2026-12-01"));
    const int baixado = AppDeTeste::Pedido(app, c, {"1:1:10.00"});
    app.Executar(QStringLiteral("update orcamento set situacao = 'B' where codigo = ?"), {baixado});
    const std::vector<TPedidoApp> l = PedidosAguardando(app);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Codigo, primeiro);
    EXPECT_EQ(l[0].Data, QDate(2026, 12, 1));
    EXPECT_EQ(l[0].Cliente, "MARIA");
    EXPECT_EQ(l[0].Total, Decimal(2000, 2));
    EXPECT_EQ(l[1].Codigo, segundo);
}

// With the authorities' file in the program folder the app's server is
// verified: its own authority lets the connection through, another one is
// refused in the shop's words, nothing of the library's English in it.
TEST_F(PedidosWeb, ServidorDoAppVerificadoPeloArquivoDaAutoridade) {
    Sql("delete from CONFIG");
    Sql(QStringLiteral("insert into CONFIG (VERSAO, SERVIDOR_APP, DATABASE_APP, USUARIO_APP, SENHA_APP) values (1, '127.0.0.1:%1', '%2', '%3', '%4')")
            .arg(AppDeTeste::Servidor().Porta())
            .arg(ProtegerSegredo(AppDeTeste::kBanco), ProtegerSegredo(AppDeTeste::kUsuario), ProtegerSegredo(AppDeTeste::kSenha)));
    QTemporaryDir outra;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Outra Autoridade",
                                              "-keyout", outra.filePath("ca.key"), "-out", outra.filePath("ca.crt")});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    QDir().mkpath(QFileInfo(TDadosWeb::ArquivoDaAutoridade()).path());
    const struct {
        QString autoridade;
        bool conecta;
    } casos[] = {{AppDeTeste::Servidor().ArquivoCA(), true}, {outra.filePath("ca.crt"), false}};
    for (const auto& c : casos) {
        QFile::remove(TDadosWeb::ArquivoDaAutoridade());
        ASSERT_TRUE(QFile::copy(c.autoridade, TDadosWeb::ArquivoDaAutoridade()));
        EXPECT_EQ(TDadosWeb::ParametrosDaConfiguracao(*dados).arquivoCA, TDadosWeb::ArquivoDaAutoridade());
        TDadosWeb web(*dados);
        QString erro;
        try {
            web.Reconectar();
        } catch (const Excecao& e) {
            erro = e.Mensagem();
        }
        EXPECT_EQ(web.ConexaoAPP.Conectada(), c.conecta) << erro.toStdString();
        if (c.conecta) {
            EXPECT_FALSE(web.ConexaoAPP.Cifra().isEmpty());
        } else {
            EXPECT_TRUE(erro.startsWith(QString::fromUtf8("A conexão com o servidor 127.0.0.1 foi recusada: não foi possível confirmar"))) << erro.toStdString();
            EXPECT_FALSE(erro.contains(QStringLiteral("SSL"), Qt::CaseInsensitive)) << erro.toStdString();
            EXPECT_FALSE(web.ConexaoAPP.ErroOriginal().isEmpty());
        }
    }
    QFile::remove(TDadosWeb::ArquivoDaAutoridade());
}
