// The owner's reports over the shop's first sales, through the real program:
// the income statement panel, the ABC curve and the average-ticket dashboard
// opened from the menu, each page receiving its figures.
#include "jornada/LojaDaJornada.h"

namespace {
class JornadaRelatorios : public Jornada {
protected:
    // A product and three finished sales of this month, with cost.
    void VendasDoMes() {
        const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'GERAL', 'S') MATCHING (EMPRESA, CODIGO)");
        Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, QTD_ATUAL, ATIVO) "
            "VALUES (901, 1, 'CAFE 500G', 1, 'UN', '2020-01-01', 8, 15, 12, 'S')");
        for (int i = 1; i <= 3; ++i) {
            Sql(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, TOTAL, DESCONTO, SITUACAO, FKEMPRESA) "
                               "VALUES (%1, '%2', '%2', '10:00:00', %3, 0, 'F', 1)")
                    .arg(900 + i).arg(hoje).arg(15 * i));
            Sql(QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, PR_CUSTO, SITUACAO) "
                               "VALUES (%1, %1, 901, %2, %3, 8, 'F')")
                    .arg(900 + i).arg(i).arg(15 * i));
        }
    }
    void Painel(const QStringList& menu, const QString& janela, const QString& area, const QString& evento, const QString& foto,
                bool modal) {
        jornada->Menu(menu);
        if (modal) ASSERT_TRUE(jornada->EsperarJanela(janela, 60000));
        jornada->Esperar("os dados do painel " + area, [&] { return jornada->Log(area).contains(evento); }, 90000);
        jornada->Foto(foto);
        if (modal) {
            jornada->Tecla("Escape");
            ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        }
    }
};

TEST_F(JornadaRelatorios, DonoVeResultadoCurvaETicket) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); },
        [&] { VendasDoMes(); },
        [&] { Entrar(); },
        [&] { Painel({"MnRelatorios", "Financeiro1", "MnRelDRE"}, "TfrmRelDRE", "DRE", "DRE montada", "dre", true); },
        [&] { Painel({"MnRelatorios", "Produtos1", "MnCurvaABCPainel"}, "TfrmRelCurvaABC", "CurvaABC", "curva montada", "curva-abc", true); },
        [&] { Painel({"MnRelatorios", "Vendas1", "NovoDashboard1"}, {}, "Dashboard", "carregar dados", "ticket-medio", false); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    // The statement of this month read the three sales: 90 of revenue, 48 of cost.
    EXPECT_TRUE(jornada->Log("DRE").contains("receita=90,00 cmv=48,00"));
    EXPECT_TRUE(jornada->Log("CurvaABC").contains("itens=1 A=1 B=0 C=0 sem giro=0 base=fat"));
    EXPECT_EQ(jornada->Erros(), QStringList());
}
}  // namespace
