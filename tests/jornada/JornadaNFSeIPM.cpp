// An NFS-e of an IPM city through the real program: the shop in Parauapebas
// with its web-service login, the city's web service simulated on this
// computer and processing the note later; the order's services billed leave
// the record pending with the city's code, F6 on the "NFS-e Emitidas"
// console brings the authorised note in, and F9 shows its DANFSE page.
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
    // The shop moved to an IPM city, its login stored; an order concluded and
    // billed by the rules (the order editor's billing has a journey of its own).
    const auto faturada = [&] {
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505502, 'PARAUAPEBAS', 15, 'PA') "
                           "matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set CIDADE = 'PARAUAPEBAS', IM = '123456', CRT = '3', NFSE_AMBIENTE = '0', NFSE_PROVEDOR = "
                           "'IPM', NFSE_WS_USER = '%1', NFSE_WS_SENHA = '%2', ATIVAR_REFORMA = FALSE where CODIGO = 1")
                .arg(cnpj, ProtegerSegredo(QStringLiteral("senha do portal"))));
        Sql(SqlPessoa(900, QStringLiteral("OFICINA DO CLIENTE")));
        Sql(QStringLiteral("update PESSOA set CNPJ = '52998224725', ENDERECO = 'RUA B', NUMERO = '20', BAIRRO = 'CENTRO', CEP = "
                           "'68515000', MUNICIPIO = 'PARAUAPEBAS', UF = 'PA' where CODIGO = 900"));
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (900, 1, 1, 'F', "
                           "900, 'OFICINA DO CLIENTE')"));
        Sql(QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, QTD, PRECO, TOTAL, DISCRIMINACAO, COD_SERVICO_LC116, "
                           "ALIQ_ISS) values (900, 900, 'S', 1, 250, 250, 'REVISAO DO MOTOR', '14.01', 5)"));
        ASSERT_TRUE(TDmNFSe::DefinirMunicipalLocal(ipm.Base(), ipm.ArquivoCA()));
        TDados d;
        d.Conexao.Params = banco.Parametros();
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
        const TResultadoNFSeOS r = TOSController::FaturarServicosOS(d, 900);
        DescartarDmNFSe();
        TDmNFSe::DefinirMunicipalLocal({}, {});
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
    const std::vector<std::function<void()>> etapas = {[&] { PrimeiraExecucao(); }, faturada, [&] { Entrar(); }, console};
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
    }
}
}  // namespace
