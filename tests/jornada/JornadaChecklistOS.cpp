// The shop's reception checklist through the real program: made in the order
// types window from the menu (a checklist and two questions, typed in its
// Checklist tab), then loaded into an open order from its execution window,
// reached from the orders' list.
#include "jornada/LojaDaJornada.h"

namespace {
TEST_F(Jornada, ChecklistDoTipoNaOrdem) {
    const auto checklist = [&] {
        jornada->Menu({"MnOS", "MnOSConfig", "MnTiposOS"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCadTipoOS"));
        jornada->Clicar("barraAbasTipos");
        for (int i = 0; i < 4; ++i) jornada->Tecla("Right");   // the last tab, "Checklist"
        jornada->Clicar("btnNovoChk");
        jornada->Esperar("a descricao do checklist", [&] { return !jornada->JanelaDaVez().contains("frmCadTipoOS"); });
        jornada->Digitar("RECEPCAO");
        jornada->Tecla("Return");
        jornada->Esperar("o checklist gravado", [&] { return Valor("select count(*) from OS_CHECKLIST_TEMPLATE where FK_OS_TIPO = 1") == "1"; });
        for (const char* pergunta : {"LIGA?", "TELA TRINCADA?"}) {
            ASSERT_TRUE(jornada->EsperarJanela("frmCadTipoOS"));
            jornada->Clicar("btnNovoChkItem");
            jornada->Esperar("a pergunta", [&] { return !jornada->JanelaDaVez().contains("frmCadTipoOS"); });
            jornada->Digitar(pergunta);
            jornada->Tecla("Return");
            jornada->Esperar("a pergunta gravada", [&] {
                return Valor(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM I join OS_CHECKLIST_TEMPLATE T on T.CODIGO = "
                                     "I.FK_TEMPLATE where T.FK_OS_TIPO = 1 and I.DESCRICAO = '%1'")
                                 .arg(pergunta)) == "1";
            });
        }
        ASSERT_TRUE(jornada->EsperarJanela("frmCadTipoOS"));
        jornada->Foto("checklist-do-tipo");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select max(T) || '|' || list(P, ',') from (select T.DESCRICAO T, I.DESCRICAO || '=' || I.ORDEM P from "
                        "OS_CHECKLIST_TEMPLATE T join OS_CHECKLIST_TEMPLATE_ITEM I on I.FK_TEMPLATE = T.CODIGO where T.FK_OS_TIPO = 1 "
                        "order by I.ORDEM)"),
                  "RECEPCAO|LIGA?=1,TELA TRINCADA?=2");
    };
    const auto naOrdem = [&] {
        auto c = banco.Conectar();
        TConsulta(*c, QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME, DATA_EMISSAO, TOTAL_GERAL) "
                                     "values (1, 1, 1, 'A', 'CLIENTE DA OFICINA', current_date, 0)"))
            .Executar();
        c.reset();
        jornada->Menu({"MnOS", "MnServicos"});
        jornada->Esperar("a lista de O.S", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("1 O.S no período"); });
        jornada->Clicar("edtLoc");
        jornada->Tecla("F3");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Clicar("btnExecucao");
        ASSERT_TRUE(jornada->EsperarJanela("frmExecucaoOS"));
        jornada->Clicar("barraAbasExecucao");
        for (int i = 0; i < 5; ++i) jornada->Tecla("Left");
        for (int i = 0; i < 3; ++i) jornada->Tecla("Right");   // "Checklist"
        jornada->Clicar("btnCarregarChk");
        jornada->Esperar("as perguntas na O.S", [&] { return Valor("select count(*) from OS_CHECKLIST_RESP where FK_OS = 1") == "2"; });
        jornada->Foto("checklist-carregado");
        jornada->ClicarBotao("Entendi");   // "2 item(ns) de checklist carregado(s)!"
        ASSERT_TRUE(jornada->EsperarJanela("frmExecucaoOS"));
        EXPECT_EQ(Valor("select list(I.DESCRICAO, ',') from (select I.DESCRICAO from OS_CHECKLIST_RESP R join "
                        "OS_CHECKLIST_TEMPLATE_ITEM I on I.CODIGO = R.FK_TEMPLATE_ITEM order by I.ORDEM) I"),
                  "LIGA?,TELA TRINCADA?");
    };
    const std::vector<std::function<void()>> etapas = {[&] { PrimeiraExecucao(); }, [&] { Entrar(); }, checklist, naOrdem};
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
    }
}
}  // namespace
