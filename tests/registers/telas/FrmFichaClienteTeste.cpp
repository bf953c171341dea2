// The customer ledger screen at work: its cards count and filter by kind, the
// emission column searches the period with the previous balance, the footer
// closes the balance, and a row that a sale wrote is not altered here.
#include "registers/telas/FrmFichaCliente.h"
#include "core/data/ItensMenu.h"
#include "registers/PessoaDeTeste.h"
#include "registers/telas/TelaFinanceira.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
class FichaCliente : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(SqlPessoa(51, QStringLiteral("JOSE")));
        const char* linhas[] = {
            "(1, 50, '2026-05-20', 'DEBITO ANTIGO', 0, 30, null, 1)",
            "(2, 50, '2026-06-02', 'COMPRA CADERNO', 0, 100, null, 1)",
            "(3, 50, '2026-06-05', 'PAGOU PARTE', 40, 0, null, 1)",
            "(4, 51, '2026-06-08', 'VENDA 77', 0, 25.50, 77, 1)",
            "(5, 51, '2026-06-09', 'OUTRA LOJA', 0, 999, null, 2)",
        };
        for (const char* l : linhas)
            Sql(QStringLiteral("insert into PESSOA_CONTA (CODIGO, FKPESSOA, DATA_EMISSAO, HISTORICO, ENTRADA, SAIDA, FKVENDA, "
                               "FKEMPRESA) values ") + QLatin1String(l));
        Direitos(ItemMenu::MnFichadeCliente, "S", "S", "S");
        tela.reset(Abrir<TfrmFichaCliente>(ItemMenu::MnFichadeCliente));
        ASSERT_TRUE(tela);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        TelaFinanceira::TearDown();
    }
    QString Codigos() const {
        QStringList r;
        for (int i = 0; i < tela->Modelo()->rowCount(); ++i) r << tela->Modelo()->Valor(i, 0).toString();
        return r.join(' ');
    }
    QString Rodape() const {
        return tela->lbContagem->text() + " | " + tela->lbAnterior->text() + " | " + tela->lbEntrada->text() + " | " +
               tela->lbSaida->text() + " | " + tela->lbSaldo->text();
    }
    std::unique_ptr<TfrmFichaCliente> tela;
};
}  // namespace

TEST_F(FichaCliente, CartoesContamEFiltramEORodapeFechaOSaldo) {
    const struct {
        int cartao;
        const char* codigos;
        const char* rodape;
    } casos[] = {
        {0, "1 2 3 4", "4 lançamentos em todos | -- | 40,00 | 155,50 | -115,50"},
        {1, "3", "1 lançamento em entradas | -- | 40,00 | 0,00 | 40,00"},
        {2, "1 2 4", "3 lançamentos em saídas | -- | 0,00 | 155,50 | -155,50"},
    };
    for (const auto& c : casos) {
        tela->EscolherCartao(c.cartao);
        EXPECT_EQ(Codigos().toStdString(), c.codigos) << c.cartao;
        EXPECT_EQ(Rodape().toStdString(), c.rodape) << c.cartao;
    }
    // The cards count for every kind whichever one is current.
    EXPECT_TRUE(tela->btCartao[0]->Caption().contains("4")) << tela->btCartao[0]->Caption().toStdString();
    EXPECT_TRUE(tela->btCartao[1]->Caption().contains("1"));
    EXPECT_TRUE(tela->btCartao[2]->Caption().contains("3"));
}

TEST_F(FichaCliente, EmissaoBuscaOPeriodoComOSaldoAnterior) {
    tela->EscolherColuna(1);
    EXPECT_TRUE(tela->edInicio->isEnabled());
    tela->edInicio->setDate(QDate(2026, 6, 1));
    tela->edFim->setDate(QDate(2026, 6, 30));
    tela->Filtrar();
    EXPECT_EQ(Codigos(), "2 3 4");
    // Before the period: the 30,00 debit of May.
    EXPECT_EQ(Rodape().toStdString(), "3 lançamentos em todos | -30,00 | 40,00 | 125,50 | -115,50");
    // Another column: no previous balance, the period off.
    tela->EscolherColuna(2);
    EXPECT_FALSE(tela->edInicio->isEnabled());
    QTest::keyClicks(tela->edBusca, "JO");
    EXPECT_EQ(Codigos(), "4");
    EXPECT_TRUE(Rodape().contains(" | -- | "));
}

TEST_F(FichaCliente, LancamentoDaVendaNaoSeAlteraPorAqui) {
    int aberto = -1;
    tela->AbrirLancamento = [&](int codigo, bool) { aberto = codigo; };
    dados->eSupervisor = true;
    tela->grade->setCurrentIndex(tela->Modelo()->index(3, 0));
    ASSERT_EQ(tela->CodigoAtual(), 4);
    dialogos.clear();
    tela->Alterar();
    EXPECT_EQ(aberto, -1);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Falta preencher / Lançamento gerado pela VENDA Nº77")))
        << dialogos[0].toStdString();
    tela->grade->setCurrentIndex(tela->Modelo()->index(1, 0));
    tela->Alterar();
    EXPECT_EQ(aberto, 2);
}
