// The status machine of service orders on a migrated database: the seeded
// type, stock moved by the transitions (kits included), supervisor and
// required-column refusals, approval, commission in the same write, and the
// guards that undo the whole move when one of its writes fails.
#include "services/OSDeTeste.h"

namespace {
class StatusOS : public LojaComOS {};

TEST_F(StatusOS, TipoGeralSemeadoESemearSoUmaVez) {
    EXPECT_EQ(Texto("select count(*) from OS_STATUS where FK_OS_TIPO = 1"), "5");
    EXPECT_EQ(Texto("select count(*) from OS_STATUS_TRANSICAO where FK_OS_TIPO = 1"), "7");
    Sql("insert into OS_TIPO (CODIGO, DESCRICAO) values (50, 'NOVO')");
    TOSController::SemearStatusPadrao(*dados, 50);
    TOSController::SemearStatusPadrao(*dados, 50);
    EXPECT_EQ(Texto("select count(*) || '/' || sum(case when DE_SISTEMA = 'S' then 1 else 0 end) from OS_STATUS where "
                    "FK_OS_TIPO = 50"),
              "5/5");
    EXPECT_EQ(Texto("select count(*) from OS_STATUS_TRANSICAO where FK_OS_TIPO = 50"), "7");
    EXPECT_EQ(Texto("select list(EXIGE_SUPERVISOR || EFEITO_ESTOQUE, ',') from (select T.EXIGE_SUPERVISOR, T.EFEITO_ESTOQUE "
                    "from OS_STATUS_TRANSICAO T where T.FK_OS_TIPO = 50 order by T.CODIGO)"),
              "NB,SE,NN,SE,NN,NN,NN");
    EXPECT_EQ(TOSController::EspelhoInicialDoTipo(*dados, 50), "A");
    Sql("update OS_TIPO set INICIA_ORCAMENTO = 'S' where CODIGO = 50");
    EXPECT_EQ(TOSController::EspelhoInicialDoTipo(*dados, 50), "O");
    // A company whose default type was deactivated starts orders in type 1.
    Sql("update EMPRESA set FK_OS_TIPO_PADRAO = 50 where CODIGO = 1");
    EXPECT_EQ(TOSController::TipoOSPadraoDaEmpresa(*dados), 50);
    Sql("update OS_TIPO set ATIVO = 'N' where CODIGO = 50");
    EXPECT_EQ(TOSController::TipoOSPadraoDaEmpresa(*dados), 1);
}

TEST_F(StatusOS, ConcluirBaixaUmaVezReabrirDevolveComSupervisor) {
    Produto(10, "10");
    OS(1);
    Item(1, 1, "P", 10, "2", "50");
    Item(2, 1, "M", 10, "0", "1");  // quantity 0: marked, nothing moves
    Item(3, 1, "S", 10, "1", "80"); // a service line never moves stock
    ASSERT_TRUE(Mudar(1, "F").Sucesso);
    EXPECT_EQ(Estoque(10), "8.000");
    EXPECT_EQ(Texto("select list(ESTOQUE_BAIXADO, '') from (select ESTOQUE_BAIXADO from OS_DETALHE order by CODIGO)"), "SSN");
    // Asking for the same situation again succeeds and moves nothing.
    const TResultadoTransicaoOS denovo = Mudar(1, "F");
    EXPECT_TRUE(denovo.Sucesso);
    EXPECT_EQ(Estoque(10), "8.000");

    const TResultadoTransicaoOS sem = Mudar(1, "A");
    EXPECT_FALSE(sem.Sucesso);
    EXPECT_TRUE(sem.FaltouSupervisor);
    EXPECT_EQ(sem.Mensagem, "A transicao para \"ABERTA\" exige autorizacao do supervisor.");
    EXPECT_EQ(Estoque(10), "8.000");
    ASSERT_TRUE(Mudar(1, "A", true).Sucesso);
    EXPECT_EQ(Estoque(10), "10.000");
    EXPECT_EQ(Texto("select count(*) from OS_DETALHE where ESTOQUE_BAIXADO = 'S'"), "0");
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where FK_OS = 1 and TIPO = 'STATUS'"), "2");
    // No way out of an open order straight to invoiced.
    EXPECT_EQ(Mudar(1, "I").Mensagem, "Transicao de \"ABERTA\" para \"FATURADA\" nao permitida para este Tipo de OS.");
    EXPECT_TRUE(Mudar(1, "X").Mensagem.startsWith("Situacao de destino invalida"));
    EXPECT_EQ(Mudar(999, "F").Mensagem, "OS nao encontrada!");
}

TEST_F(StatusOS, KitBaixaComponentesPeloFatorEGradePelaQuantidade) {
    Produto(20, "0");
    Produto(21, "100");
    Produto(22, "100");
    Sql("update PRODUTO set COMPOSICAO = 'S' where CODIGO = 20");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (20, 21, 3)");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (20, 22, 0.5)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (7, 20, 9)");
    OS(1);
    Item(1, 1, "P", 20, "2", "10");
    Sql("update OS_DETALHE set FK_GRADE = 7 where CODIGO = 1");
    ASSERT_TRUE(Mudar(1, "F").Sucesso);
    EXPECT_EQ(Estoque(20), "0.000");
    EXPECT_EQ(Estoque(21), "94.000");
    EXPECT_EQ(Estoque(22), "99.000");
    EXPECT_EQ(Texto("select cast(QTD as numeric(18,3)) from PRODUTO_GRADE where CODIGO = 7"), "7.000");
}

TEST_F(StatusOS, CampoObrigatorioDaTransicao) {
    struct Caso {
        const char* campo;
        bool recusa;
    };
    const Caso casos[] = {{"laudo", true}, {"-", false}, {" ", false}, {"NAO_E_COLUNA", false}, {"LAUDO; DROP", false}};
    int os = 0;
    for (const Caso& c : casos) {
        ++os;
        OS(os);
        Sql(QStringLiteral("update OS_STATUS_TRANSICAO set CAMPO_OBRIGATORIO = '%1' where FK_OS_TIPO = 1 and FK_STATUS_DE = 1 "
                           "and FK_STATUS_PARA = 2")
                .arg(QLatin1String(c.campo)));
        const TResultadoTransicaoOS r = Mudar(os, "F");
        EXPECT_EQ(r.Sucesso, !c.recusa) << c.campo;
        if (c.recusa) EXPECT_EQ(r.Mensagem, "Preencha o campo LAUDO da OS antes da transicao para \"CONCLUIDA\".");
    }
}

TEST_F(StatusOS, CampoExtraObrigatorioAntesDeConcluir) {
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, ROTULO, OBRIGATORIO) values (900, 1, 'ESTADO_TELA', 'Estado da "
        "tela', 'S')");
    OS(1);
    EXPECT_EQ(Mudar(1, "F").Mensagem, "Preencha o campo \"Estado da tela\" (aba Campos Extras da OS) antes de concluir!");
    TOSController::SalvarValorEAV(*dados, 1, 900, "L", "   ");  // blank does not count as filled
    EXPECT_FALSE(Mudar(1, "F").Sucesso);
    TOSController::SalvarValorEAV(*dados, 1, 900, "L", "Intacta");
    EXPECT_TRUE(Mudar(1, "F").Sucesso);
}

TEST_F(StatusOS, AprovarOrcamentoGravaAprovacaoEImportacaoLegadaGanhaAjuste) {
    OS(1, "O");
    ASSERT_TRUE(Mudar(1, "A").Sucesso);
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where FK_OS = 1 and TIPO = 'APROVACAO' and DESCRICAO = 'Orcamento aprovado'"),
              "1");
    EXPECT_EQ(Texto("select FK_USUARIO_APROVACAO || '|' || iif(DATA_APROVACAO is null, 'sem', 'com') from OS_MASTER"), "1|com");
    // The NF-e import sets 'I' directly and leaves the status behind.
    OS(2, "F");
    Sql("update OS_MASTER set FK_STATUS = 2 where CODIGO = 2");
    Sql("update OS_MASTER set SITUACAO = 'I' where CODIGO = 2");
    Sql("insert into OS_STATUS_TRANSICAO (CODIGO, FK_OS_TIPO, FK_STATUS_DE, FK_STATUS_PARA) values (90, 1, 4, 3)");
    ASSERT_TRUE(Mudar(2, "C").Sucesso);
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where FK_OS = 2 and TIPO = 'AJUSTE'"), "1");
}

TEST_F(StatusOS, ComissaoLancadaNaConclusaoUmaSoDepoisDeReabrir) {
    OS(1);
    Item(1, 1, "S", 0, "1", "200", 60);
    Item(2, 1, "S", 0, "2", "50", 61);
    Sql("update OS_MASTER set SUBTOTAL_SERVICOS = 300, TOTAL_SERVICOS = 270 where CODIGO = 1");
    ASSERT_TRUE(Mudar(1, "F").Sucesso);
    const char* pagar = "select list(FKFORNECE || ':' || VALOR || ':' || DOC, ' ') from (select * from CPAGAR order by FKFORNECE)";
    EXPECT_EQ(Texto(pagar), "60:18.00:OSCOM1 61:4.50:OSCOM1");
    EXPECT_EQ(Texto("select DESCRICAO from OS_EVENTO where TIPO = 'FINANCEIRO'"), "Comissao de tecnicos lancada: R$ 22,50");
    ASSERT_TRUE(Mudar(1, "A", true).Sucesso);
    EXPECT_EQ(Texto("select count(*) from CPAGAR"), "0");
    ASSERT_TRUE(Mudar(1, "F").Sucesso);
    EXPECT_EQ(Texto(pagar), "60:18.00:OSCOM1 61:4.50:OSCOM1");
    // Paid: reopening is refused before anything is written, even authorised.
    Sql("update CPAGAR set VLPAGO = 18 where FKFORNECE = 60");
    const TResultadoTransicaoOS r = Mudar(1, "A", true);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_TRUE(r.Mensagem.startsWith("Esta OS tem comissao de tecnico ja paga no Contas a Pagar."));
    EXPECT_EQ(Situacao(1), "F");
}

// A write of the move that fails undoes all of it: stock, situation, events.
TEST_F(StatusOS, FalhaNaComissaoOuNoEventoDesfazATransicao) {
    struct Caso {
        const char* tabela;
    };
    // The connection keeps its statements prepared: each table is refused
    // before this connection first writes it.
    const Caso casos[] = {{"OS_EVENTO"}, {"CPAGAR"}};
    Sql("create exception EX_TESTE_OS 'recusado pelo teste'");
    int os = 0;
    for (const Caso& c : casos) {
        ++os;
        Produto(os * 10, "10");
        OS(os);
        Item(os * 10, os, "P", os * 10, "2", "10");
        Item(os * 10 + 1, os, "S", 0, "1", "100", 60);
        Sql(QStringLiteral("create trigger TRG_TESTE_%1 for %1 before insert as begin exception EX_TESTE_OS; end")
                .arg(QLatin1String(c.tabela)));
        const TResultadoTransicaoOS r = Mudar(os, "F");
        Sql(QStringLiteral("drop trigger TRG_TESTE_%1").arg(QLatin1String(c.tabela)));
        EXPECT_FALSE(r.Sucesso) << c.tabela;
        EXPECT_TRUE(r.Mensagem.startsWith("Falha na transicao de status: ")) << r.Mensagem.toStdString();
        EXPECT_EQ(Situacao(os), "A");
        EXPECT_EQ(Estoque(os * 10), "10.000");
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_EVENTO where FK_OS = %1").arg(os)), "0");
        EXPECT_EQ(Texto("select count(*) from CPAGAR"), "0");
        EXPECT_FALSE(dados->Transacao.Ativa());
    }
}

TEST_F(StatusOS, ConflitoDeAgendaDentroDeUmaHora) {
    OS(1);
    Sql("update OS_MASTER set FK_TECNICO_AGENDA = 60, DATA_AGENDADA = '2026-05-04', HORA_AGENDADA = '10:59' where CODIGO = 1");
    struct Caso {
        int tecnico;
        QDate data;
        QTime hora;
        bool conflito;
    };
    const QDate dia(2026, 5, 4);
    const Caso casos[] = {{60, dia, QTime(10, 0), true},   {60, dia, QTime(11, 58), true}, {60, dia, QTime(11, 59), false},
                          {60, dia, QTime(9, 59), false},  {61, dia, QTime(10, 30), false}, {60, dia.addDays(1), QTime(11, 0), false},
                          {0, dia, QTime(11, 0), false}};
    for (const Caso& c : casos) {
        QString msg;
        EXPECT_EQ(TOSController::ConflitoAgenda(*dados, 2, c.tecnico, c.data, c.hora, msg), c.conflito) << c.hora.toString().toStdString();
        if (c.conflito) EXPECT_EQ(msg, "Este tecnico ja tem a OS 1 (MARIA) agendada em 04/05/2026 proximo a este horario.");
    }
    QString msg;
    EXPECT_FALSE(TOSController::ConflitoAgenda(*dados, 1, 60, dia, QTime(10, 0), msg));  // the order itself
    Sql("update OS_MASTER set HORA_AGENDADA = '10:00' where CODIGO = 1");
    EXPECT_TRUE(TOSController::ConflitoAgenda(*dados, 2, 60, dia, QTime(10, 59), msg));
    EXPECT_FALSE(TOSController::ConflitoAgenda(*dados, 2, 60, dia, QTime(11, 0), msg));
    Sql("update OS_MASTER set SITUACAO = 'F' where CODIGO = 1");
    EXPECT_FALSE(TOSController::ConflitoAgenda(*dados, 2, 60, dia, QTime(10, 0), msg));
}
}  // namespace
