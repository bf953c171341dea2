// The money of a concluded sale by the methods' destination letters: card
// rows in the cash book, receivable titles, customer account, exchange and
// voucher, the change on the first cash line, and the final check.
#include "VendaDeTeste.h"
#include "checkout/LancamentoFinanceiro.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

class Lancamento : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        Sql("update EMPRESA set LANCAR_CARTAO_CR = 'S', ID_PLANO_VENDA = 5, ID_PLANO_TAXA_CARTAO = 6, ID_CAIXA_GERAL = 9 "
            "where CODIGO = 1");
        Sql("delete from FORMA_PAGAMENTO");
        Forma(1, "DINHEIRO", "D", "X");
        Forma(2, "CREDITO", "C", "R", "PARCELAS = 3, INTERVALO = 30, TAXA = 2.5");
        Forma(3, "DEBITO", "E", "R", "PARCELAS = 0, DIAS = 1, TAXA = 0, FKCONTADESTINO = 8");
        Forma(4, "CHEQUE", "Q", "R", "PARCELAS = 2, INTERVALO = 30");
        Forma(5, "VALE", "P", "T");
        Forma(6, "TROCA", "T", "T");
        Forma(7, "FICHA", "N", "C");
        Forma(8, "DINHEIRO 2", "D", "X");
        Forma(9, "CREDIARIO", "F", "R", "PARCELAS = 2, INTERVALO = 15");
        Venda(50, {"80.00"});
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
            "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 33, 'FISICA', '', '', 'CLIENTE 33', "
            "'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')");
        Sql("update VENDAS_MASTER set ID_CLIENTE = 33 where CODIGO = 50");
    }
    void Forma(int codigo, const char* nome, const char* tipo, const char* geracr, const char* mais = nullptr) {
        Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (%1, '%2', '%3', "
                           "'%4', 'S')")
                .arg(codigo)
                .arg(QLatin1String(nome), QLatin1String(tipo), QLatin1String(geracr)));
        if (mais) Sql(QStringLiteral("update FORMA_PAGAMENTO set %1 where CODIGO = %2").arg(QLatin1String(mais)).arg(codigo));
    }
    void Linha(int codigo, int forma, const char* tipo, const char* valor) {
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, FEZ_TEF) values "
                           "(%1, 50, %2, '%3', %4, 0, 'N')")
                .arg(codigo)
                .arg(forma)
                .arg(QLatin1String(tipo), QLatin1String(valor)));
    }
    QString Dia(int dias) { return Relogio::Agora().date().addDays(dias).toString(Qt::ISODate); }
};
}

TEST(ParcelasDoCartao, ValorETaxaComORestoNaUltima) {
    auto texto = [](const std::vector<TParcelaCartao>& p) {
        QStringList t;
        for (const TParcelaCartao& x : p) t << x.Valor.ParaTexto() + "+" + x.Taxa.ParaTexto();
        return t.join(' ');
    };
    EXPECT_EQ(texto(ParcelasDoCartao(D("100.00"), 3, D("2.5"))), "33.33+0.83 33.33+0.83 33.34+0.84");
    EXPECT_EQ(texto(ParcelasDoCartao(D("50.00"), 0, D("0"))), "50.00+0.00");
}

TEST_F(Lancamento, CartaoDeCreditoEmTresComTaxaEDebitoParaAmanha) {
    Linha(1, 2, "C", "100.00");
    Linha(2, 3, "E", "50.00");
    LancarFinanceiro(*dados, 50);
    const QString h = QString::fromUtf8("VENDA Nº50 - ");
    EXPECT_EQ(Coluna("select EMISSAO || ' ' || TIPO_MOVIMENTO || ' ' || ENTRADA || ' ' || SAIDA || ' ' || FKPLANO || ' ' || "
                     "FKCONTA || ' ' || coalesce(FK_CARTAO, 0) || ' ' || FPG || ' ' || ECARTAO || ' ' || DOC || ' ' || "
                     "FKVENDA || ' ' || HISTORICO from CAIXA order by FPG, EMISSAO, TIPO_MOVIMENTO"),
              QStringList({Dia(30) + " CC 33.33 0.00 5 9 2 2 C 50 50 " + h + "CREDITO",
                           Dia(30) + " TC 0.00 0.83 6 9 0 2 C 50 50 " + h + QString::fromUtf8("TAXA CARTÃO"),
                           Dia(60) + " CC 33.33 0.00 5 9 2 2 C 50 50 " + h + "CREDITO",
                           Dia(60) + " TC 0.00 0.83 6 9 0 2 C 50 50 " + h + QString::fromUtf8("TAXA CARTÃO"),
                           Dia(90) + " CC 33.34 0.00 5 9 2 2 C 50 50 " + h + "CREDITO",
                           Dia(90) + " TC 0.00 0.84 6 9 0 2 C 50 50 " + h + QString::fromUtf8("TAXA CARTÃO"),
                           Dia(1) + " CD 50.00 0.00 5 8 0 3 D 50 50 " + h + QString::fromUtf8("CARTÃO DE DÉBITO")}));
    EXPECT_TRUE(ConferirLancamentoFinanceiro(*dados, 50));
}

TEST_F(Lancamento, TrocaEValeEntramUmaVezPorVenda) {
    Linha(1, 5, "P", "10.00");
    Linha(2, 6, "T", "5.00");
    LancarFinanceiro(*dados, 50);
    EXPECT_EQ(Texto("select TOTAL_TROCA from VENDAS_MASTER where CODIGO = 50"), "15.00");
    EXPECT_EQ(Valor("select count(*) from AUDITORIA_PDV").toInt(), 1);
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("Venda paga com troca/vale").size(), 1);
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("venda 50: R$15,00").size(), 1);
}

TEST_F(Lancamento, TrocoVaiSoParaAPrimeiraLinhaEmDinheiro) {
    Linha(1, 1, "D", "100.00");
    Linha(2, 8, "D", "10.00");
    Sql("update VENDAS_FPG set TROCO = 7 where CODIGO = 2");
    const TDinheiroETroco dt = DinheiroETroco(SomaPagamentos(*dados, 50));
    EXPECT_EQ(dt.Dinheiro.ComEscala(2).ParaTexto() + "/" + dt.Troco.ComEscala(2).ParaTexto(), "110.00/30.00");
    GravarTrocoNaLinhaDinheiro(*dados, 50, dt.Troco);
    EXPECT_EQ(Coluna("select TROCO from VENDAS_FPG where VENDAS_MASTER = 50 order by CODIGO").join(' '), "30.0000 0.0000");
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("venda 50 | troco 30.00 | linha 1 | linhas gravadas 2").size(), 1);
}

TEST_F(Lancamento, TitulosFichaEConferenciaDeTodasAsLinhas) {
    Linha(1, 2, "C", "30.00");
    Linha(2, 4, "Q", "20.00");
    Linha(3, 7, "N", "10.00");
    Linha(4, 9, "F", "20.00");
    LancarFinanceiro(*dados, 50);
    EXPECT_EQ(Coluna("select CARTAO || TIPO || ' ' || VALOR || ' ' || FKCLIENTE || ' ' || DTVENCIMENTO from CRECEBER "
                     "order by CARTAO, DTVENCIMENTO"),
              QStringList({"FT 10.00 33 " + Dia(15), "FT 10.00 33 " + Dia(30), "QC 10.00 33 " + Dia(30),
                           "QC 10.00 33 " + Dia(60)}));
    EXPECT_EQ(Texto("select FKPESSOA || ' ' || SAIDA || ' ' || ENTRADA || ' ' || DOCUMENTO || ' ' || BLOQUEADO || ' ' || "
                    "HISTORICO from PESSOA_CONTA where FKVENDA = 50"),
              QString::fromUtf8("33 10.00 0.00 50 S REF.A VENDA Nº50"));
    EXPECT_TRUE(ConferirLancamentoFinanceiro(*dados, 50));
    // The cheque's titles gone: the card line before it, posted to the cash
    // book, does not end the check.
    Sql("delete from CRECEBER where CARTAO = 'Q'");
    try {
        ConferirLancamentoFinanceiro(*dados, 50);
        FAIL() << "devia recusar";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Não foi gerado CHEQUE [CONTAS RECEBER]"));
    }
    Sql("delete from PESSOA_CONTA");
    Sql("delete from VENDAS_FPG where CODIGO = 2");
    try {
        ConferirLancamentoFinanceiro(*dados, 50);
        FAIL() << "devia recusar";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Não foi gerado FICHA [FICHA CLIENTE]"));
    }
}

// The sale's cash and change from its lines against its total of 80,00: the
// change only with cash among the lines, below 0 when they fall short (the
// conclusion then refuses, with the change as it stands written).
TEST(DinheiroETroco, TrocoSoComDinheiroENegativoQuandoFalta) {
    const struct {
        const char *recebido, *dinheiro, *esperado;
    } casos[] = {{"110.00", "110.00", "110.00/30.00"}, {"110.00", "0.00", "0.00/0.00"},
                 {"100.00", "20.00", "20.00/20.00"},   {"70.00", "70.00", "70.00/-10.00"},
                 {"80.00", "80.00", "80.00/0.00"}};
    for (const auto& c : casos) {
        const TDinheiroETroco dt = DinheiroETroco({D("80.00"), D(c.recebido), D(c.dinheiro)});
        EXPECT_EQ(dt.Dinheiro.ComEscala(2).ParaTexto() + "/" + dt.Troco.ComEscala(2).ParaTexto(), c.esperado)
            << c.recebido << " " << c.dinheiro;
    }
}
