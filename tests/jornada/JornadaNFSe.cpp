// The NFS-e console of the real program on a note of the national issuer
// simulated on this computer: opened from Fiscal > NFS-e > NFS-e Emitidas,
// F6 consults the note, F4 asks the reason and cancels it, keys only.
#include "jornada/LojaDaJornada.h"
#include "core/data/Dados.h"
#include "registers/PessoaDeTeste.h"
#include "services/OSController.h"
#include "services/nfse/DmNFSe.h"
#include "sim/nfse/NFSeNacionalSimulada.h"

namespace {
TEST_F(Jornada, NFSeConsultadaECanceladaNoConsole) {
    TNFSeNacionalSimulada nfse;
    ApontarNFSeSimulada(nfse);
    // An order concluded for a customer of the city, billed by the rules (the
    // order editor's billing comes with the order screens).
    const auto faturada = [&] {
        LojaEmiteNFSe();
        Sql(SqlPessoa(900, QStringLiteral("OFICINA DO CLIENTE")));
        Sql(QStringLiteral("update PESSOA set CNPJ = '52998224725', ENDERECO = 'RUA B', NUMERO = '20', BAIRRO = 'NAZARE', CEP = "
                           "'66035000', MUNICIPIO = 'BELEM', UF = 'PA' where CODIGO = 900"));
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (900, 1, 1, 'F', "
                           "900, 'OFICINA DO CLIENTE')"));
        Sql(QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, QTD, PRECO, TOTAL, DISCRIMINACAO, COD_SERVICO_LC116, "
                           "ALIQ_ISS) values (900, 900, 'S', 1, 250, 250, 'REVISAO DO MOTOR', '14.01', 5)"));
        ASSERT_TRUE(TDmNFSe::DefinirNacionalLocal(nfse.Base(), nfse.ArquivoCA()));
        TDmNFSe::DefinirPastaCertificados(NaPasta("Certificados"));
        TDados d;
        d.Conexao.Params = banco.Parametros();
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
        const TResultadoNFSeOS r = TOSController::FaturarServicosOS(d, 900);
        DescartarDmNFSe();
        TDmNFSe::DefinirNacionalLocal({}, {});
        TDmNFSe::DefinirPastaCertificados({});
        ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    };
    // Enter on a message, then a click on the list gives the console the keys again.
    const auto Fechar = [&](const char* oque) {
        const QString dialogo = jornada->JanelaDaVez();
        jornada->Tecla("Return");
        jornada->Esperar(oque, [&] { return jornada->JanelaDaVez() != dialogo; });
        jornada->Clicar("gridNFSe");
    };
    const auto console = [&] {
        jornada->Menu({"MnFiscal", "MnOSNFSe", "MnNFSeEmitidas"});
        jornada->Widget("gridNFSe");
        jornada->Foto("nfse-emitidas");
        jornada->Tecla("F6");
        jornada->Esperar("a resposta da consulta", [&] { return !jornada->JanelaDaVez().contains("frmPrincipal"); });
        jornada->Foto("nfse-consultada");
        Fechar("a consulta respondida");
        jornada->Tecla("F4");
        jornada->Esperar("o pedido da justificativa", [&] { return !jornada->JanelaDaVez().contains("frmPrincipal"); });
        jornada->Digitar("servico faturado em duplicidade");
        jornada->Foto("nfse-justificativa");
        jornada->Tecla("Return");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("o cancelamento registrado", [&] { return Valor("select SITUACAO from NFSE_MASTER") == "3"; }, 60000);
        jornada->Foto("nfse-cancelada");
        Fechar("o cancelamento informado");
        jornada->Tecla("Escape");
        jornada->Esperar("o console fechado", [&] { return !jornada->Existe("gridNFSe"); });
        EXPECT_EQ(Valor("select MOTIVO from NFSE_MASTER"), "CANCELADA: servico faturado em duplicidade");
        EXPECT_EQ(nfse.Notas().value(0).cancelamento, QStringLiteral("101101"));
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
