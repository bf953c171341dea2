// What the audit screen shows beside its corrections: the likely cause of an
// unreal cost, the tab captions, the summary line and the lists themselves.
#include "reports/dre/ListasAuditoriaDRE.h"
#include "platform/base/Relogio.h"
#include "reports/LojaDeRelatorios.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

TEST(ListasAuditoriaDRE, CausaEFatorDoCustoIrreal) {
    struct Caso { const char* custo; const char* preco; const char* razao; const char* causa; const char* fator; };
    const Caso casos[] = {
        {"1480", "15", "98.7", "Casa decimal (dividir por 100)", "100"},
        {"1575", "15", "105", "Casa decimal (dividir por 100)", "100"},
        {"1590", "15", "106", "Fator de embalagem?", ""},
        {"15000", "15", "1000", "Casa decimal (dividir por 1000)", "1000"},
        {"200", "15", "13.3", "Fator de embalagem?", ""},
    };
    for (const Caso& c : casos) {
        const Decimal razao = RazaoCustoPreco(D(c.custo), D(c.preco));
        EXPECT_EQ(razao, D(c.razao)) << c.custo;
        EXPECT_EQ(CausaDoCustoIrreal(razao), QString::fromUtf8(c.causa)) << c.custo;
        EXPECT_EQ(FatorDaCausa(CausaDoCustoIrreal(razao)), QString::fromLatin1(c.fator)) << c.custo;
    }
}

TEST(ListasAuditoriaDRE, LegendasDasAbasEGrupoPreSelecionado) {
    EXPECT_EQ(LegendaDaAba(TAbaAuditoria::Devolucoes, 3), QStringLiteral("1 · Devoluções (3)"));
    EXPECT_EQ(LegendaDaAba(TAbaAuditoria::NfceOrfas, 0), QStringLiteral("7 · NFC-e (0)"));
    EXPECT_EQ(LegendaDaAba(TAbaAuditoria::VendasVazias, 2, 2), QStringLiteral("6 · Vendas vazias (2)"));
    EXPECT_EQ(LegendaDaAba(TAbaAuditoria::VendasVazias, 1, 3), QStringLiteral("6 · Vendas vazias (1 de 3)"));
    EXPECT_EQ(GruposDaAuditoria()[GrupoPreSelecionado("C")].Grupo, QStringLiteral("REC"));
    EXPECT_EQ(GruposDaAuditoria()[GrupoPreSelecionado("D")].Subgrupo, QStringLiteral("ADMINISTRATIVAS"));
    EXPECT_EQ(GrupoPreSelecionado(""), -1);
    EXPECT_EQ(GruposDaAuditoria().size(), 10);
}

TEST(ListasAuditoriaDRE, ResumoDeixaDeForaAbasZeradasEContaAsNaoAbertas) {
    const QList<bool> nenhuma(7, false);
    EXPECT_EQ(TextoDoResumo(nenhuma, QList<Decimal>(7)),
              QStringLiteral("Nada pendente no que foi conferido até agora.   ·   7 aba(s) ainda não conferida(s) — abra cada uma para "
                             "conferir."));
    QList<bool> carregadas{true, true, false, false, true, true, true};
    QList<Decimal> valores{D("1234.5"), Decimal(), D("9"), Decimal(), D("80"), D("5"), D("12.3")};
    EXPECT_EQ(TextoDoResumo(carregadas, valores),
              QStringLiteral("1.234,50 em devolução lançada como despesa   ·   80,00 de CMV inflado por custo irreal   ·   "
                             "12,30 em NFC-e de venda cancelada   ·   2 aba(s) ainda não conferida(s) — abra cada uma para conferir."));
    EXPECT_EQ(TextoDoResumo(QList<bool>(7, true), QList<Decimal>(7)), QStringLiteral("Nada pendente no que foi conferido até agora."));
}

class ListasDaAuditoria : public ::testing::Test, public TLojaDeRelatorios {
protected:
    ListasDaAuditoria() {
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(15, 30)));
        Empresa(1, 3);
    }
    ~ListasDaAuditoria() override { Relogio::Soltar(); }
    TListaAuditoria Lista(TAbaAuditoria a) { return LerListaAuditoria(*c, 1, a); }
};

TEST_F(ListasDaAuditoria, VendasVaziasBloqueadasVemDepoisComOMotivo) {
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA, TELA) VALUES (1, '2026-11-02', 0, 'F', 1, 'PDV')");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (2, '2026-11-01', 0, 'F', 1)");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (3, '2026-11-05', 0, 'F', 1)");
    Sql("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, SITUACAO) VALUES (1, 3, 1, 0, 'F')");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (4, '2026-11-05', 0, 'F', 2)");
    const TListaAuditoria l = Lista(TAbaAuditoria::VendasVazias);
    ASSERT_EQ(l.Linhas.size(), 3u);
    EXPECT_EQ(l.Corrigiveis(), 2);
    EXPECT_EQ(l.Linhas[0].Textos.join('|'), QStringLiteral("SIM||02/11/2026|1|PDV||0,00"));
    EXPECT_EQ(l.Linhas[1].Chave, 2);
    EXPECT_EQ(l.Linhas[2].Textos.mid(0, 4).join('|'), QStringLiteral("NAO|tem forma de pagamento|05/11/2026|3"));
}

TEST_F(ListasDaAuditoria, TitulosSemContaComFornecedorESugestao) {
    Plano(901, "ENERGIA", "DOP", "GERAIS");
    Sql("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
        "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) VALUES (1, 8, 'FORNECEDOR', '1', '', 'LUZ SA', 'LUZ', 'R', '1', 'B', 1, "
        "'M', 'PA', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')");
    Pagar(1, 1, "2026-10-03", "100", 0);
    Pagamento(1, 1, 1, "2026-10-20", 901, "0");
    Pagar(2, 1, "2026-11-03", "40", 0);
    Pagar(3, 1, "2026-11-04", "60", 0);
    Sql("UPDATE CPAGAR SET FKFORNECE = 8 WHERE CODIGO IN (1, 2)");
    const TListaAuditoria l = Lista(TAbaAuditoria::Titulos);
    ASSERT_EQ(l.Linhas.size(), 2u);  // the title paid with an account is not listed
    EXPECT_EQ(l.Linhas[0].Nome, QStringLiteral("(sem fornecedor)"));
    EXPECT_EQ(l.Linhas[1].Fornecedor, 8);
    EXPECT_EQ(l.Linhas[1].Textos.join('|'), QStringLiteral("03/11/2026|2||LUZ SA||40,00|ENERGIA"));
}

TEST_F(ListasDaAuditoria, CustoIrrealPeloCMVInfladoDoAno) {
    Produto(1, "CAFE", "1480", "1", 1, 0, "0", "15");
    Produto(2, "CAIXA", "200", "1", 1, 0, "0", "15");
    Produto(3, "CERTO", "10", "1", 1, 0, "0", "15");
    Venda(1, 1, "2026-03-01", 2, "2", "30");
    Venda(2, 1, "2025-12-31", 1, "9", "135");  // before the year: not counted
    const TListaAuditoria l = Lista(TAbaAuditoria::CustoIrreal);
    ASSERT_EQ(l.Linhas.size(), 2u);
    EXPECT_EQ(l.Linhas[0].Textos.join('|'), QStringLiteral("2|CAIXA|UN|200,00|15,00|13,3|Fator de embalagem?|0,00|2|400,00"));
    EXPECT_EQ(l.Linhas[1].Textos.join('|'), QStringLiteral("1|CAFE|UN|1.480,00|15,00|98,7|Casa decimal (dividir por 100)|0,00|0|0,00"));
}
}  // namespace
