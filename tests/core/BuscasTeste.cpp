#include "core/data/Buscas.h"
#include "core/data/Segredos.h"
#include "core/data/XmlDeCompra.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "core/dialogs/Dialogo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// One database with the program's whole schema for the whole suite; each test
// reads the rows the suite adds.
std::unique_ptr<TBancoMigrado> g_banco;
std::unique_ptr<TConexao> g_con;

void Executar(const QString& sql, const QVariantMap& params = {}) {
    TConsulta q(*g_con, sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.Param(it.key()) = it.value();
    q.Executar();
}

void InserirPessoa(int codigo, const QString& razao, const QString& email, const QString& referencia,
                   const QString& cnpj = QStringLiteral("52998224725")) {
    Executar("UPDATE OR INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, "
             "CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, EMAIL1, REFERENCIA) "
             "VALUES (1, :C, 'FISICA', :CNPJ, '', :R, :R, 'Rua', '1', 'Centro', 3550308, 'SAO PAULO', 'SP', "
             "'01001000', CURRENT_DATE, 'S', 'N', 'N', 'N', 'N', 'N', 'S', :E, :REF)",
             {{"C", codigo}, {"CNPJ", cnpj}, {"R", razao}, {"E", email}, {"REF", referencia}});
}

void InserirProduto(int codigo, const QString& descricao, const QString& barra, const QString& medidas) {
    Executar("UPDATE OR INSERT INTO PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, CODBARRA, MEDIDAS) "
             "VALUES (1, :C, :D, 1, CURRENT_DATE, :B, :M)",
             {{"C", codigo}, {"D", descricao}, {"B", barra}, {"M", medidas}});
}
}

class Buscas : public TesteComPasta {
protected:
    static void SetUpTestSuite() {
        g_banco = std::make_unique<TBancoMigrado>();
        g_con = g_banco->Conectar();
        InserirPessoa(1, "MARIA DA SILVA", "maria@exemplo.com.br", "1001");
        InserirPessoa(2, "RAPIDO", "", "1002", "000.000.000-00");
        InserirProduto(10, "CAMISETA", "7891000315507", " G ");
        InserirProduto(11, "BERMUDA", "", "");
        Executar("UPDATE OR INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) VALUES (1, 10, ' M ', ' AZUL ')");
        Executar("UPDATE OR INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) VALUES (2, 10, ' GG ', NULL)");
        Executar("UPDATE OR INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) VALUES (3, 10, '', '  ')");
        Executar("UPDATE OR INSERT INTO PLANO (CODIGO, DC) VALUES (900005, 'D')");
        Executar("UPDATE OR INSERT INTO CFOP (CODIGO, TIPO, OPERACAO) VALUES (5102, 'S', 'V')");
        Executar("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (3550308, 'SAO PAULO', 'SP')");
        Executar("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (3304557, 'RIO DE JANEIRO', 'RJ')");
        Executar("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (3509502, '  CAMPINAS ', 'SP')");
        Executar("UPDATE OR INSERT INTO TABELA_ICMS (ORIGEM, SP, RJ, P_I, T_O, MG) VALUES ('SP', 18, 12, 7, 7.5, NULL)");
        Executar("UPDATE OR INSERT INTO NFE_MASTER (CODIGO, SITUACAO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 'T', 41, '1', 1)");
        Executar("UPDATE OR INSERT INTO NFE_MASTER (CODIGO, SITUACAO, NUMERO, SERIE, FKEMPRESA) VALUES (2, 'T', 7, '2', 1)");
        Executar("UPDATE OR INSERT INTO NFE_MASTER (CODIGO, SITUACAO, NUMERO, SERIE, FKEMPRESA) VALUES (3, 'T', 99, '1', 2)");
        Executar("UPDATE OR INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) VALUES (100, 'F', 1)");
        Executar("UPDATE OR INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) VALUES (101, 'X', 1)");
        Executar("UPDATE OR INSERT INTO VENDAS_PARAMETROS (EMPRESA) VALUES (1)");
    }
    static void TearDownTestSuite() {
        g_con.reset();
        g_banco.reset();
    }
    TConexao& C() { return *g_con; }
};

TEST_F(Buscas, PessoasPorCodigoEReferencia) {
    EXPECT_EQ(PegaNomePessoa(C(), 1), "MARIA DA SILVA");
    EXPECT_EQ(PegaNomePessoa(C(), 999), "");
    EXPECT_EQ(buscaemailPessoa(C(), 1), "maria@exemplo.com.br");
    EXPECT_EQ(buscacodigoPessoa(C(), " 1002 "), 2);
    EXPECT_EQ(buscacodigoPessoa(C(), "1003"), 0);
    EXPECT_EQ(buscacodigoPessoa(C(), "1001' OR '1'='1"), 0);
    EXPECT_EQ(buscacodigoPessoa(C(), ""), 0);
}

TEST_F(Buscas, ProdutosEGrade) {
    EXPECT_EQ(BuscaDescricaoProduto(C(), 10), "CAMISETA");
    EXPECT_EQ(BuscaDescricaoProduto(C(), 99), "");
    EXPECT_EQ(BuscaDescricaoProdutoBarra(C(), "7891000315507"), "CAMISETA");
    EXPECT_EQ(BuscaDescricaoProdutoBarra(C(), "789"), "");
    EXPECT_EQ(buscacodigoProduto(C(), "SELECT CODIGO FROM PRODUTO WHERE CODBARRA = :BARRA", "7891000315507"), 10);
    try {
        buscacodigoProduto(C(), "SELECT CODIGO FROM PRODUTO WHERE CODBARRA = :BARRA", "000");
        FAIL() << "sem erro";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Produto não encontrado!");
    }
    struct Caso { int produto; int grade; const char* sufixo; };
    const Caso casos[] = {{0, 1, " - M AZUL"}, {0, 2, " - GG"}, {0, 3, ""}, {0, 99, ""},
                          {10, 0, " - G"},     {11, 0, ""},     {0, 0, ""}, {10, 1, " - M AZUL"}};
    for (const auto& c : casos)
        EXPECT_EQ(SufixoGrade(C(), c.produto, c.grade), QString::fromLatin1(c.sufixo)) << c.produto << "/" << c.grade;
    EXPECT_EQ(GradeGetText(C(), "CAMISETA", 1, true), "CAMISETA - M AZUL");
    EXPECT_EQ(GradeGetText(C(), "CAMISETA", 1, false), "CAMISETA");
    EXPECT_EQ(GradeGetText(C(), "CAMISETA", 0, true), "CAMISETA");
}

TEST_F(Buscas, PlanoECfop) {
    EXPECT_TRUE(BuscaPlanoConta(C(), 900005));
    EXPECT_FALSE(BuscaPlanoConta(C(), 900006));
    EXPECT_EQ(BuscarCFOP(C(), " 5102 "), "SIM");
    // 5108 is in no table (the national one has it only for operations out of the state).
    for (const char* t : {"5108", "0", "-5102", "51O2", ""}) EXPECT_EQ(BuscarCFOP(C(), t), "NAO") << t;
    QString tipo = "x", operacao = "y";
    ASSERT_TRUE(DadosCFOP(C(), "5102", tipo, operacao));
    EXPECT_EQ(tipo, "S");
    EXPECT_EQ(operacao, "V");
    EXPECT_FALSE(DadosCFOP(C(), "abc", tipo, operacao));
    EXPECT_TRUE(tipo.isEmpty() && operacao.isEmpty());
}

TEST_F(Buscas, IcmsSoAceitaAsSiglasDosEstados) {
    EXPECT_EQ(BuscaIcms(C(), "", "SP", "SP").ParaTexto(), "18.00");
    EXPECT_EQ(BuscaIcms(C(), "", "SP", " rj ").ParaTexto(), "12.00");
    EXPECT_EQ(BuscaIcms(C(), "", "SP", "PI").ParaTexto(), "7.00");
    EXPECT_EQ(BuscaIcms(C(), "", "SP", "TO").ParaTexto(), "7.50");
    EXPECT_TRUE(BuscaIcms(C(), "", "SP", "MG").EhZero());  // no rate filled in
    EXPECT_TRUE(BuscaIcms(C(), "", "XX", "SP").EhZero());  // no row of that origin
    EXPECT_EQ(SiglasDasUFs().size(), 27);
    // A column name is never taken from the caller's text.
    for (const char* destino : {"ORIGEM", "P_I", "SP FROM RDB$DATABASE --", "", "EX"})
        EXPECT_THROW(BuscaIcms(C(), "", "SP", destino), Excecao) << destino;
}

TEST_F(Buscas, CodigoIbgeExatoDepoisSemCaixa) {
    EXPECT_EQ(BuscaCodigoIbge(C(), "SAO PAULO", "SP"), 3550308);
    EXPECT_EQ(BuscaCodigoIbge(C(), "sao paulo", "SP"), 3550308);
    EXPECT_EQ(BuscaCodigoIbge(C(), " Campinas  ", "SP"), 3509502);
    EXPECT_EQ(BuscaCodigoIbge(C(), "SÃO PAULO", "SP"), 0);
    EXPECT_EQ(BuscaCodigoIbge(C(), "sao paulo", "RJ"), 0);
}

TEST_F(Buscas, NumeroDaNotaEVendaFinalizada) {
    EXPECT_EQ(GeraNumeroNFe(C(), 1, "1"), 41);
    EXPECT_EQ(GeraNumeroNFe(C(), 1, "2"), 7);
    EXPECT_EQ(GeraNumeroNFe(C(), 2, "2"), 0);
    EXPECT_TRUE(VerificaCodigoVenda(C(), 100));
    EXPECT_FALSE(VerificaCodigoVenda(C(), 101));
    EXPECT_FALSE(VerificaCodigoVenda(C(), 102));
}

TEST_F(Buscas, CadastroRapidoETransacaoAberta) {
    C().Transacao().Iniciar();
    limpacadrapido(C());
    ConfirmarTransacaoAberta(C());
    EXPECT_FALSE(C().Transacao().Ativa());
    TConsulta q(C(), "SELECT CNPJ FROM PESSOA WHERE CODIGO = :C");
    q.Param("C") = 2;
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "");
    q.Param("C") = 1;
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "52998224725");
    ConfirmarTransacaoAberta(C());  // nothing open: nothing to do
}

TEST_F(Buscas, XmlDeCompraNaPastaDoEmitenteEDoMes) {
    const QString chave = "3524 0511.2223-3300 0181 5500 1000 0012 3410 0001 2343";
    const QString esperado = NaPasta("Xml_Compra/11222333000181/202405/"
                                     "35240511222333000181550010000012341000012343-entNFe.xml");
    EXPECT_EQ(CaminhoXmlDeCompra(C(), 1, chave), esperado);
    const QString caminho = GravarXmlDeCompra(C(), 1, "<nfeProc>\n<NFe/>\r\n</nfeProc>", chave);
    ASSERT_EQ(caminho, esperado);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF<nfeProc>\r\n<NFe/>\r\n</nfeProc>\r\n"));

    EXPECT_EQ(CaminhoXmlDeCompra(C(), 1, "123"), "");
    EXPECT_EQ(GravarXmlDeCompra(C(), 1, "   ", chave), "");
    EXPECT_EQ(GravarXmlDeCompra(C(), 1, "<x/>", "3524"), "");

    const QString base = NaPasta("xml entrada");
    Executar("UPDATE VENDAS_PARAMETROS SET PATHXMLENTRADA = :P WHERE EMPRESA = 1", {{"P", "  " + base + "  "}});
    EXPECT_EQ(CaminhoXmlDeCompra(C(), 1, "35240512abc34501de35550010000012341000012344"),
              base + "/12ABC34501DE35/202405/35240512ABC34501DE35550010000012341000012344-entNFe.xml");
    EXPECT_TRUE(QDir(base + "/12ABC34501DE35/202405").exists());
    Executar("UPDATE VENDAS_PARAMETROS SET PATHXMLENTRADA = 'compras' WHERE EMPRESA = 1");
    EXPECT_EQ(CaminhoXmlDeCompra(C(), 1, chave), NaPasta("compras/11222333000181/202405/"
                                                         "35240511222333000181550010000012341000012343-entNFe.xml"));
    Executar("UPDATE VENDAS_PARAMETROS SET PATHXMLENTRADA = NULL WHERE EMPRESA = 1");
}

// Either way of writing (waiting on the disk or not) replaces the file
// whole with the same bytes, readable by the shop, and leaves nothing beside it.
TEST_F(Buscas, XmlDeCompraSubstituidoInteiroComOuSemEsperarODisco) {
    const QString chave = "35240511222333000181550010000012341000012343";
    for (const bool esperar : {true, false}) {
        for (const char* xml : {"<nfeProc>primeira</nfeProc>", "<nfeProc>segunda</nfeProc>"}) {
            const QString caminho = GravarXmlDeCompra(C(), 1, QLatin1String(xml), chave, esperar);
            ASSERT_FALSE(caminho.isEmpty()) << esperar;
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + xml + "\r\n") << esperar;
            EXPECT_TRUE(f.permissions() & QFileDevice::ReadOther) << esperar;
            EXPECT_EQ(QFileInfo(caminho).dir().entryList(QDir::Files), QStringList{QFileInfo(caminho).fileName()}) << esperar;
        }
    }
}

TEST_F(Buscas, SegredoEmClaroGravadoProtegidoNaColunaAlargada) {
    Executar("UPDATE VENDAS_PARAMETROS SET SENHACERTIFICADO = 'senha-do-pfx-antiga' WHERE EMPRESA = 1");
    auto ler = [&] {
        TConsulta q(C(), "SELECT SENHACERTIFICADO FROM VENDAS_PARAMETROS WHERE EMPRESA = 1");
        q.Abrir();
        return q.Campo(0).ComoTexto();
    };
    EXPECT_EQ(LerSegredo(ler(), "SENHACERTIFICADO"), "senha-do-pfx-antiga");
    // The next save writes the stored form, which fits the column.
    Executar("UPDATE VENDAS_PARAMETROS SET SENHACERTIFICADO = :S WHERE EMPRESA = 1",
             {{"S", SegredoParaGravar(ler(), "SENHACERTIFICADO")}});
    EXPECT_TRUE(EhSegredoProtegido(ler()));
    EXPECT_NE(ler(), "senha-do-pfx-antiga");
    EXPECT_EQ(LerSegredo(ler(), "SENHACERTIFICADO"), "senha-do-pfx-antiga");
}

TEST_F(Buscas, SenhaAcentuadaDoTamanhoDaTelaCabeProtegida) {
    // The longest passwords the screens accept, every letter accented.
    struct Caso { const char* tabela; const char* coluna; const char* chave; int caracteres; };
    const Caso casos[] = {{"VENDAS_PARAMETROS", "SENHACERTIFICADO", "EMPRESA", 35},
                          {"VENDAS_PARAMETROS", "EMAILSENHA", "EMPRESA", 100},
                          {"VENDAS_PARAMETROS", "PROXY_SENHA", "EMPRESA", 50}};
    for (const auto& c : casos) {
        const QString senha(c.caracteres, QChar(0x00E7));
        Executar(QStringLiteral("UPDATE %1 SET %2 = :S WHERE %3 = 1").arg(c.tabela, c.coluna, c.chave),
                 {{"S", ProtegerSegredo(senha)}});
        TConsulta q(C(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(c.coluna, c.tabela, c.chave));
        q.Abrir();
        EXPECT_EQ(LerSegredo(q.Campo(0).ComoTexto(), c.coluna), senha) << c.coluna;
    }
}

TEST_F(Buscas, PerguntaSimNaoERegistroDeErro) {
    TPedidoDialogo visto;
    QString resposta = "Sim";
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        visto = p;
        return TRespostaDialogo{int(p.botoes.indexOf(resposta)), {}};
    });
    EXPECT_TRUE(ConfirmarSimNao("  ", "Apagar?"));
    EXPECT_EQ(visto.titulo, "Confirmar");
    EXPECT_EQ(visto.mensagem, "Apagar?");
    ASSERT_EQ(visto.botoes.size(), 2);
    EXPECT_TRUE(visto.botoes.contains("Não"));
    EXPECT_EQ(visto.botoes.value(visto.padrao), "Sim");
    EXPECT_FALSE(visto.perigo);
    resposta = "Não";
    EXPECT_FALSE(ConfirmarSimNao("Excluir", "Apagar?"));
    EXPECT_EQ(visto.titulo, "Excluir");
    DefinirApresentadorDialogo({});

    EXPECT_TRUE(RegistrarErro("Estoque", "saldo negativo"));
    EXPECT_TRUE(LinhasDoLog("Estoque").last().endsWith("| erro | saldo negativo"));
    EXPECT_TRUE(LinhasDoLog("Estoque").last().contains("[ERRO ]"));
}
