// A payable typed by hand: the checks in the window's order and the limits,
// the further parcels on the first one's day, the title and its parcels in
// one write, the correction of an open title, and the entry window's tip.
#include "purchases/pagar/PagarDeTeste.h"
#include "purchases/pagar/TitulosPagar.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }

TTituloPagar TituloValido(TDados& d, const QDate& vencimento, int parcelas) {
    TTituloPagar t = NovoTituloPagar(d);
    t.Emissao = QDate(2026, 1, 10);
    t.Documento = QStringLiteral("nf 123");
    t.Historico = QStringLiteral("mercadoria");
    t.Fornecedor = 60;
    t.Plano = 8;
    t.Vencimento = vencimento;
    t.Valor = D("100.00");
    t.Parcelas = parcelas;
    return t;
}

class TitulosPagar : public Pagar {
protected:
    QString Vencimentos() {
        return Texto(QStringLiteral("select list(V, ',') from (select DTVENCIMENTO V from CPAGAR order by DTVENCIMENTO)"));
    }
};

TEST_F(TitulosPagar, ParcelasCaemNoDiaDaPrimeiraOuNoUltimoDoMes) {
    struct {
        QDate vencimento;
        int parcelas;
        const char* esperado;
    } casos[] = {
        {QDate(2026, 1, 31), 5, "2026-01-31,2026-02-28,2026-03-31,2026-04-30,2026-05-31"},
        {QDate(2026, 1, 30), 4, "2026-01-30,2026-02-28,2026-03-30,2026-04-30"},
        {QDate(2028, 1, 29), 2, "2028-01-29,2028-02-28"},  // leap year: still the 28th
        {QDate(2026, 11, 15), 3, "2026-11-15,2026-12-15,2027-01-15"},
        {QDate(2026, 1, 31), 1, "2026-01-31"},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("delete from CPAGAR"));
        TTituloPagar t = TituloValido(*dados, c.vencimento, c.parcelas);
        ASSERT_TRUE(GravarTituloPagar(*dados, t).Vazia());
        EXPECT_EQ(Vencimentos(), QLatin1String(c.esperado)) << c.parcelas;
    }
    // The further parcels: same document, supplier, plan and value, emitted today, open.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPAGAR")), QStringLiteral("1"));
    TTituloPagar t = TituloValido(*dados, QDate(2026, 1, 31), 3);
    ASSERT_TRUE(GravarTituloPagar(*dados, t).Vazia());
    EXPECT_EQ(Texto(QStringLiteral("select list(distinct DOC || '|' || FKFORNECE || '|' || FK_PLANO || '|' || VALOR || '|' || "
                                   "VL_RESTANTE || '|' || SITUACAO || '|' || HISTORICO) from CPAGAR")),
              QStringLiteral("NF 123|60|8|100.00|100.00|A|MERCADORIA"));
    EXPECT_EQ(Texto(QStringLiteral("select cast(DATA as varchar(10)) from CPAGAR where CODIGO = %1").arg(t.Codigo)),
              QStringLiteral("2026-01-10"));
    EXPECT_EQ(Texto(QStringLiteral("select list(distinct DATA) from CPAGAR where CODIGO > %1").arg(t.Codigo)),
              QStringLiteral("2026-04-20"));
}

TEST_F(TitulosPagar, ConferenciasNaOrdemDaJanelaELimites) {
    struct {
        const char* nome;
        std::function<void(TTituloPagar&)> estragar;
        const char* mensagem;
    } casos[] = {
        {"sem fornecedor", [](TTituloPagar& t) { t.Fornecedor = 0; t.Documento.clear(); }, "Digite o FORNECEDOR!"},
        {"sem documento", [](TTituloPagar& t) { t.Documento = QStringLiteral("  "); t.Plano = 0; }, "Digite o DOCUMENTO!"},
        {"sem tipo de conta", [](TTituloPagar& t) { t.Plano = 0; t.Vencimento = QDate(); }, "Escolha o TIPO DE CONTA!"},
        {"sem vencimento", [](TTituloPagar& t) { t.Vencimento = QDate(); t.Valor = Decimal(); }, "Digite a DATA DE VENCIMENTO!"},
        {"valor zero", [](TTituloPagar& t) { t.Valor = Decimal(); }, "Digite o VALOR!"},
        {"valor negativo", [](TTituloPagar& t) { t.Valor = D("-5"); }, "Digite o VALOR!"},
        {"valor enorme", [](TTituloPagar& t) { t.Valor = D("1000000000"); }, "O valor vai até 999.999.999,00."},
        {"data fora", [](TTituloPagar& t) { t.Vencimento = QDate(2200, 1, 1); }, "As datas vão de 01/01/1900 a 31/12/2100."},
        {"parcelas demais", [](TTituloPagar& t) { t.Parcelas = 1001; }, "Nº Parcelas aceita de 1 a 1000."},
        {"nenhuma parcela", [](TTituloPagar& t) { t.Parcelas = 0; }, "Nº Parcelas aceita de 1 a 1000."},
        {"documento longo", [](TTituloPagar& t) { t.Documento = QString(16, QLatin1Char('9')); }, "O documento aceita até 15 letras."},
    };
    for (const auto& c : casos) {
        TTituloPagar t = TituloValido(*dados, QDate(2026, 5, 1), 2);
        c.estragar(t);
        EXPECT_EQ(GravarTituloPagar(*dados, t).Mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(t.Codigo, 0) << c.nome;
    }
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPAGAR")), QStringLiteral("0"));
}

TEST_F(TitulosPagar, TituloEParcelasNumaGravacaoSo) {
    // The fourth parcel fails on the database: neither the title nor the others stay.
    Sql(QStringLiteral("create exception EX_TESTE 'quarta parcela recusada'"));
    Sql(QStringLiteral("create trigger TRG_TESTE for CPAGAR before insert as begin if (new.DTVENCIMENTO = '2026-04-30') "
                       "then exception EX_TESTE; end"));
    TTituloPagar t = TituloValido(*dados, QDate(2026, 1, 31), 5);
    EXPECT_ANY_THROW(GravarTituloPagar(*dados, t));
    EXPECT_EQ(t.Codigo, 0);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPAGAR")), QStringLiteral("0"));
}

TEST_F(TitulosPagar, CorrecaoDeTituloAberto) {
    Sql(SqlTituloPagar(10, "200.00", "2026-05-10", 60, 77));  // a purchase's title
    Sql(SqlTituloPagar(11, "100.00", "2026-05-10"));
    Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, SITUACAO) values (1, 'F')"));
    Sql(QStringLiteral("insert into DEVOLUCAO_ABATIMENTO (CODIGO, ORIGEM, FK_DEVOLUCAO, FK_TITULO, VALOR) values (1, 'C', 1, 11, 30)"));
    TTituloPagar compra = LerTituloPagar(*dados, 10);
    compra.Valor = D("1.00");
    compra.Fornecedor = 61;
    compra.Historico = QStringLiteral("outra coisa");
    ASSERT_TRUE(GravarTituloPagar(*dados, compra).Vazia());
    EXPECT_EQ(Texto(QStringLiteral("select VALOR || '|' || FKFORNECE || '|' || HISTORICO from CPAGAR where CODIGO = 10")),
              QStringLiteral("200.00|60|OUTRA COISA"));
    TTituloPagar abatido = LerTituloPagar(*dados, 11);
    abatido.Valor = D("120.00");
    ASSERT_TRUE(GravarTituloPagar(*dados, abatido).Vazia());
    EXPECT_EQ(Texto(QStringLiteral("select VL_RESTANTE from CPAGAR where CODIGO = 11")), QStringLiteral("90.00"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPAGAR")), QStringLiteral("2")) << "correcao nao gera parcelas";
    // Paid in part on another computer since it was opened: refused.
    Sql(QStringLiteral("update CPAGAR set SITUACAO = 'P' where CODIGO = 11"));
    EXPECT_EQ(GravarTituloPagar(*dados, abatido).Mensagem,
              QString::fromUtf8("Não é permitido alterar contas baixadas Parcialmente ou Totalmente!"));
}

TEST_F(TitulosPagar, DicaDaJanela) {
    TTituloPagar t = TituloValido(*dados, QDate(2026, 1, 31), 3);
    EXPECT_EQ(DicaDoTituloPagar(t, QStringLiteral("FORNECEDORES")).Texto,
              QString::fromUtf8("3 parcelas de 100,00 (total 300,00), de 31/01/2026 a 31/03/2026. Todas em FORNECEDORES."));
    t.Parcelas = 1;
    EXPECT_EQ(DicaDoTituloPagar(t, QStringLiteral("FORNECEDORES")).Titulo, QStringLiteral("Pronto para gravar"));
    t.Plano = 0;
    EXPECT_EQ(DicaDoTituloPagar(t, QString()).Cor, QStringLiteral("#2471A3"));
    t.Vencimento = QDate(2026, 1, 5);
    EXPECT_EQ(DicaDoTituloPagar(t, QString()).Titulo, QStringLiteral("Confira as datas"));
    t.Valor = Decimal();
    EXPECT_EQ(DicaDoTituloPagar(t, QString()).Cor, QStringLiteral("#B9770E"));
}
}  // namespace
