// The service orders' recurrence contracts from the menu: on the first day a
// contract is typed from an existing order, saved and asked to generate.
#include "jornada/LojaDaJornada.h"

namespace {
TEST_F(Jornada, ContratoDeRecorrenciaPeloMenu) {
    const auto contrato = [&] {
        auto c = banco.Conectar();
        TConsulta(*c, QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, NOME, TOTAL_GERAL) values (1, 1, 'A', "
                           "'CLIENTE DA OFICINA', 150)")).Executar();
        c.reset();
        jornada->Menu({"MnOS", "MnRecorrenciaOS"});
        ASSERT_TRUE(jornada->EsperarJanela("frmRecorrenciaOS"));
        jornada->Tecla("F2");
        jornada->Preencher("edtDescricao", "PREVENTIVA MENSAL");
        jornada->Preencher("edtModelo", "1");
        jornada->Esperar("o resumo da OS modelo", [&] { return jornada->Texto("lblModeloInfo").startsWith("Modelo: CLIENTE DA OFICINA"); });
        jornada->Foto("contrato-de-recorrencia");
        jornada->Tecla("F4");
        jornada->Esperar("o contrato gravado", [&] { return Valor("select count(*) from OS_RECORRENCIA") == "1"; });
        jornada->Tecla("Return");
        jornada->Esperar("a tela de volta", [&] { return jornada->JanelaDaVez().contains("frmRecorrenciaOS"); });
        // Its first generation is 30 days away: nothing is due yet.
        jornada->Tecla("F6");
        jornada->Esperar("a resposta da geracao", [&] { return !jornada->JanelaDaVez().contains("frmRecorrenciaOS"); });
        jornada->Foto("nada-a-gerar");
        jornada->Tecla("Return");
        jornada->Esperar("a tela de volta", [&] { return jornada->JanelaDaVez().contains("frmRecorrenciaOS"); });
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select DESCRICAO || '|' || FK_OS_MODELO || '|' || PERIODICIDADE_DIAS || '|' || ATIVO from OS_RECORRENCIA"),
                  "PREVENTIVA MENSAL|1|30|S");
        EXPECT_EQ(Valor("select count(*) from OS_MASTER"), "1");
    };
    const std::vector<std::function<void()>> etapas = {[&] { PrimeiraExecucao(); }, [&] { Entrar(); }, contrato};
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
    }
}
}  // namespace
