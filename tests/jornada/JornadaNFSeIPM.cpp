// An NFS-e of an IPM city through the real program: the shop in Parauapebas
// types its web-service login and chooses production on the NFS-e
// configuration, the city's web service simulated on this computer and
// processing the note later; the order's services billed leave the record
// pending with the city's code, F6 on the "NFS-e Emitidas" console brings the
// authorised note in, and F9 shows its DANFSE page. A second order billed
// while the city's gateway fails leaves a record the city cannot be asked
// about: the console deletes it only once the user, told that a note may
// exist there, insists.
#include "jornada/LojaDaJornada.h"
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "registers/PessoaDeTeste.h"
#include "services/OSController.h"
#include "services/nfse/DmNFSe.h"
#include "sim/nfse/NFSeIPMSimulada.h"

namespace {
TEST_F(Jornada, NFSeDeCidadeIPMAutorizadaPeloConsoleComDanfse) {
    const QString cnpj = QStringLiteral("11222333000181");
    TNFSeIPMSimulada ipm(cnpj, QStringLiteral("senha do portal"), cnpj, QStringLiteral("123456"));
    ipm.ReceberSemNumero(true);
    jornada->Ambiente("QUINTAVERA_NFSE_IPM", ipm.Base());
    jornada->Ambiente("QUINTAVERA_NFSE_IPM_CA", ipm.ArquivoCA());
    // An order's services billed by the rules, on a connection of the test's own.
    const auto Faturar = [&](int os) {
        EXPECT_TRUE(TDmNFSe::DefinirMunicipalLocal(ipm.Base(), ipm.ArquivoCA()));
        TDados d;
        d.Conexao.Params = banco.Parametros();
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
        const TResultadoNFSeOS r = TOSController::FaturarServicosOS(d, os);
        DescartarDmNFSe();
        TDmNFSe::DefinirMunicipalLocal({}, {});
        return r;
    };
    // The shop moved to an IPM city, with its municipal registration; a
    // customer there and an order concluded for them.
    const auto mudou = [&] {
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505502, 'PARAUAPEBAS', 15, 'PA') "
                           "matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set CIDADE = 'PARAUAPEBAS', IM = '123456', CRT = '3', ATIVAR_REFORMA = FALSE where CODIGO = 1"));
        Sql(SqlPessoa(900, QStringLiteral("OFICINA DO CLIENTE")));
        Sql(QStringLiteral("update PESSOA set CNPJ = '52998224725', ENDERECO = 'RUA B', NUMERO = '20', BAIRRO = 'CENTRO', CEP = "
                           "'68515000', MUNICIPIO = 'PARAUAPEBAS', UF = 'PA' where CODIGO = 900"));
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (900, 1, 1, 'F', "
                           "900, 'OFICINA DO CLIENTE')"));
        Sql(QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, QTD, PRECO, TOTAL, DISCRIMINACAO, COD_SERVICO_LC116, "
                           "ALIQ_ISS) values (900, 900, 'S', 1, 250, 250, 'REVISAO DO MOTOR', '14.01', 5)"));
    };
    // Fiscal > NFS-e > Config. NFS-e: the provider found by the city, the
    // portal's login typed, production chosen (an empty setting shows
    // homologation), F2 saves and "F4 · Testar" tests the configuration.
    const auto configurada = [&] {
        jornada->Menu({"MnFiscal", "MnOSNFSe", "MnConfigNFSe"});
        ASSERT_TRUE(jornada->EsperarJanela("frmConfigNFSe"));
        EXPECT_EQ(jornada->Texto("cbAmbiente"), QString::fromUtf8("Homologação"));
        jornada->Preencher("edtUser", cnpj);
        jornada->Preencher("edtSenha", QStringLiteral("senha do portal"));
        jornada->Escolher("cbAmbiente", QString::fromUtf8("Produção"));
        jornada->Foto("config-nfse");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Entendi");   // "Configuracao NFS-e gravada."
        EXPECT_EQ(Valor("select NFSE_AMBIENTE || '|' || NFSE_WS_USER from EMPRESA where CODIGO = 1"), "0|" + cnpj);
        const QString senha = Valor("select NFSE_WS_SENHA from EMPRESA where CODIGO = 1");
        EXPECT_TRUE(EhSegredoProtegido(senha)) << senha.toStdString();
        EXPECT_EQ(LerSegredo(senha, QStringLiteral("NFSE_WS_SENHA")), QStringLiteral("senha do portal"));
        // F4 in a list field opens its list: the test goes by its button.
        jornada->Clicar("btnTestar");
        jornada->Foto("config-nfse-testada");
        jornada->ClicarBotao("Entendi");   // "Configuracao OK." and the provider in force
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    };
    // The order's services billed by the rules (the order editor's billing
    // has a journey of its own): the city takes the note later.
    const auto faturada = [&] {
        const TResultadoNFSeOS r = Faturar(900);
        EXPECT_EQ(r.Pendentes, 1) << r.Mensagem.toStdString();
        EXPECT_EQ(Valor("select SITUACAO from NFSE_MASTER"), "1");
    };
    const auto Fechar = [&](const char* oque) {
        const QString dialogo = jornada->JanelaDaVez();
        jornada->Tecla("Return");
        jornada->Esperar(oque, [&] { return jornada->JanelaDaVez() != dialogo; });
        jornada->Clicar("gridNFSe");
    };
    const auto console = [&] {
        jornada->Menu({"MnFiscal", "MnOSNFSe", "MnNFSeEmitidas"});
        jornada->Widget("gridNFSe");
        jornada->Foto("nfse-ipm-pendente");
        jornada->Tecla("F6");
        jornada->Esperar("a nota trazida pela consulta", [&] { return Valor("select SITUACAO from NFSE_MASTER") == "2"; }, 60000);
        jornada->Foto("nfse-ipm-autorizada");
        Fechar("a consulta informada");
        EXPECT_EQ(Valor("select NUMERO_NFSE from NFSE_MASTER"), ipm.Notas().value(0).numero);
        jornada->Tecla("F9");
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        // The viewer's waiting box goes once the page is drawn.
        jornada->Esperar("a pagina do DANFSE", [&] { return !jornada->Existe("caixa"); }, 60000);
        jornada->Foto("danfse-ipm");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Clicar("gridNFSe");
        jornada->Tecla("Escape");
        jornada->Esperar("o console fechado", [&] { return !jornada->Existe("gridNFSe"); });
    };
    // Order 901's billing meets the city's gateway down: the record is
    // refused with no answer, and the city finds IPM notes only by number or code.
    const auto exclusao = [&] {
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (901, 1, 1, 'F', "
                           "900, 'OFICINA DO CLIENTE')"));
        Sql(QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, QTD, PRECO, TOTAL, DISCRIMINACAO, COD_SERVICO_LC116, "
                           "ALIQ_ISS) values (901, 901, 'S', 1, 90, 90, 'TROCA DE OLEO', '14.01', 5)"));
        ipm.ResponderBruto(502, "<html><head><title>502 Bad Gateway</title></head></html>");
        const TResultadoNFSeOS r = Faturar(901);
        ipm.ResponderBruto(0, {});
        ASSERT_EQ(r.SemResposta, 1) << r.Mensagem.toStdString();
        const QString situacao = QStringLiteral("select SITUACAO from NFSE_MASTER where FK_OS = 901");
        ASSERT_EQ(Valor(situacao), "4");
        jornada->Menu({"MnFiscal", "MnOSNFSe", "MnNFSeEmitidas"});
        jornada->Widget("gridNFSe");
        // The question of the delete, then the risk's: no question left once it is answered.
        const auto excluir = [&](const char* escolha) {
            jornada->Clicar("btExcluirNfse");
            jornada->ClicarBotao("Sim");
            jornada->ClicarBotao(QString::fromUtf8(escolha));
            jornada->Esperar("a pergunta respondida", [&] { return !jornada->Perguntar("ESTADO").contains("modal"); });
        };
        excluir("Não excluir");
        EXPECT_EQ(Valor(situacao), "4");
        excluir("Excluir mesmo assim");
        jornada->Esperar("o registro excluido", [&] { return Valor(situacao).isEmpty(); });
        EXPECT_TRUE(jornada->Log("NFSe").contains(QStringLiteral("registro enviado excluido sem consulta, risco confirmado pelo usuario")));
        EXPECT_EQ(Valor("select SITUACAO from NFSE_MASTER where FK_OS = 900"), "2");
        jornada->Foto("nfse-sem-resposta-excluida");
        jornada->Clicar("gridNFSe");
        jornada->Tecla("Escape");
        jornada->Esperar("o console fechado", [&] { return !jornada->Existe("gridNFSe"); });
    };
    const std::vector<std::function<void()>> etapas = {[&] { PrimeiraExecucao(); }, mudou, [&] { Entrar(); }, configurada, faturada, console,
                                                       exclusao};
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
    }
}
}  // namespace
