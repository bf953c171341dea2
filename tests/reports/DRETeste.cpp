// The income statement over a real database: lines, accounts, regime,
// warnings, series and payload.
#include "reports/Json.h"
#include "reports/dre/DRE.h"
#include "platform/base/Relogio.h"
#include "reports/LojaDeRelatorios.h"

#include <gtest/gtest.h>

namespace {
const QDate Ini(2026, 11, 1), Fim(2026, 11, 30);

class DRE : public ::testing::Test, public TLojaDeRelatorios {
protected:
    DRE() { Relogio::Congelar(QDateTime(QDate(2026, 12, 10), QTime(10, 0))); }
    ~DRE() override { Relogio::Soltar(); }
    std::unique_ptr<TDRE> Calcular(int empresa = 1, QDate ini = Ini, QDate fim = Fim) {
        auto d = std::make_unique<TDRE>(*c);
        d->Calcular(empresa, ini, fim);
        return d;
    }
    static QString V(const TDRE& d, const char* id) { return JsonNumero(d.ValorDaLinha(QString::fromLatin1(id))); }
};

TEST(JsonDoPainel, TextosNumerosEDatasSaemComoOPainelLe) {
    struct { QString entrada, saida; } textos[] = {
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"l1\nl2\r\t", "\"l1\\nl2\\r\\t\""},
        {QString::fromUtf8("café"), "\"caf\\u00E9\""},
        {"<b>x</b>", "\"<b>x<\\/b>\""},
        {"c:\\x", "\"c:\\\\x\""},
        {QString(QChar(0x01)) + QChar(0x08) + QChar(0x0C), "\"\\u0001\\b\\f\""},
        {QString::fromUtf8("€"), "\"\\u20AC\""},
    };
    for (const auto& t : textos) EXPECT_EQ(JsonTexto(t.entrada), t.saida) << t.entrada.toStdString();
    struct { Decimal v; const char* s; } numeros[] = {
        {Decimal(12345, 1), "1234.5"}, {Decimal(), "0"}, {Decimal(-1234, 2), "-12.34"},
        {Decimal(-1, 3), "0"}, {Decimal(100000, 3), "100"}, {Decimal(12345, 3), "12.35"}, {Decimal(-12345, 3), "-12.35"},
    };
    for (const auto& n : numeros) EXPECT_EQ(JsonNumero(n.v), QString::fromLatin1(n.s));
    EXPECT_EQ(JsonNumero(1234.5), "1234.5");
    EXPECT_EQ(JsonData(QDate(2026, 3, 5)), "\"2026-03-05\"");
}

TEST_F(DRE, PeriodoSemMovimentoDaZeroEmTodasAsLinhas) {
    Empresa(1, 3);
    auto d = Calcular();
    ASSERT_FALSE(d->Linhas().isEmpty());
    for (const TLinhaDRE& l : d->Linhas()) EXPECT_TRUE(l.Valor.EhZero()) << l.Id.toStdString();
    const QString j = d->Json();
    EXPECT_EQ(j.count(QStringLiteral("av:0,")) + j.count(QStringLiteral("av:0}")), d->Linhas().size());
    EXPECT_TRUE(j.contains(QStringLiteral("cmvPct:0,margemBrutaPct:0,despesaPct:0,resultadoPct:0")));
    EXPECT_TRUE(j.contains(QStringLiteral("cobertura:0}")));
    EXPECT_TRUE(j.contains(QStringLiteral("avisos:[]")));
    for (const char* k : {"iniAnt", "fimAnt", "ant:", "antFaturamento", "antResultado", "antCmvPct", "antMargemPct", "evolucao"})
        EXPECT_FALSE(j.contains(QString::fromLatin1(k))) << k;
    EXPECT_TRUE(j.startsWith(QStringLiteral("{empresa:\"LOJA TESTE LTDA\",cnpj:\"11222333000181\",regime:\"Regime Normal\",crt:3,"
                                            "simples:false,ini:\"2026-11-01\",fim:\"2026-11-30\",dre:[")));
}

// Sales with their own, the register's and no cost; standalone and sale NF-e;
// a return; an NFS-e whose service order was sold; payables per group.
TEST_F(DRE, ReceitaCustoEDespesasSaemDasTabelasDaLoja) {
    Empresa(1, 3);
    Empresa(2, 3, QStringLiteral("OUTRA"));
    Produto(1, "CAMISA", "10");
    Produto(2, "CALCA", "0");
    Venda(1, 1, "2026-11-05", 1, "2", "100", "12", "5");   // own cost 12 -> 24
    Venda(2, 1, "2026-11-06", 1, "1", "50");               // register's 10
    Venda(3, 1, "2026-11-07", 2, "1", "30");               // no cost
    Venda(4, 1, "2026-11-08", 1, "1", "999", "0", "0", "C");  // cancelled
    Venda(5, 2, "2026-11-08", 1, "1", "777");              // other company
    Venda(6, 1, "2026-12-01", 1, "1", "888");              // after the period
    Venda(7, 1, "2026-11-10", 1, "1", "40", "0", "0", "F", 9);  // sale of service order 9
    Nfe(10, 1, "2026-11-11", 1, "3", "300", 0, "2", "S", "1", "20", "4");
    Nfe(11, 1, "2026-11-11", 1, "1", "100", 2);            // from a sale: not revenue again
    Nfe(12, 1, "2026-11-11", 1, "1", "500", 0, "2", "S", "3");  // return NF-e
    Nfe(13, 1, "2026-11-11", 1, "1", "600", 0, "2", "E");  // incoming
    Devolucao(20, 1, "2026-11-12", 1, "1", "50");
    Nfse(30, 1, "2026-11-10", "70", 9);                    // counted through sale 7
    Nfse(31, 1, "2026-11-10", "80", 0);
    Plano(901, "ENERGIA", "DOP", "GERAIS");
    Plano(902, "COMISSOES", "DOP", "VENDAS");
    Plano(903, "ALUGUEL", "DOP", "");
    Plano(904, "TARIFAS", "DFI", "");
    Plano(905, "COMPRA MERCADORIA", "NAO", "");
    Pagar(1, 1, "2026-11-03", "120", 901);
    Pagar(2, 1, "2026-11-03", "30", 902);
    Pagar(3, 1, "2026-11-03", "200", 903);
    Pagar(4, 1, "2026-11-03", "15", 904);
    Pagar(5, 1, "2026-11-03", "5000", 905);
    Pagamento(1, 1, 1, "2026-11-20", 901, "2.5");
    auto d = Calcular();
    EXPECT_EQ(V(*d, "RB1"), "225");    // 100+5 + 50 + 30 + 40
    EXPECT_EQ(V(*d, "RB2"), "300");
    EXPECT_EQ(V(*d, "RB3"), "80");
    EXPECT_EQ(V(*d, "RB"), "605");
    EXPECT_EQ(V(*d, "DED1"), "50");
    EXPECT_EQ(V(*d, "DED2"), "5");
    EXPECT_EQ(V(*d, "DED3A"), "20");   // ICMS of the two outgoing NF-e
    EXPECT_EQ(V(*d, "DED3D"), "4");
    EXPECT_EQ(V(*d, "DED3"), "24");    // ICMS-ST never deducted
    EXPECT_EQ(V(*d, "CMV1"), "44");    // 24 + 10 + 0 + 10
    EXPECT_EQ(V(*d, "CMV2"), "30");
    EXPECT_EQ(V(*d, "CMV3"), "-10");
    EXPECT_EQ(V(*d, "CMV"), "64");
    EXPECT_EQ(V(*d, "LB"), "462");     // 605 - 79 - 64
    EXPECT_EQ(V(*d, "DOPG"), "120");
    EXPECT_EQ(V(*d, "DOPV"), "30");
    EXPECT_EQ(V(*d, "DOPA"), "200");
    EXPECT_EQ(V(*d, "DOPA~ALUGUEL"), "200");
    EXPECT_EQ(V(*d, "RF2"), "17.5");
    EXPECT_EQ(V(*d, "RF2~juros"), "2.5");
    EXPECT_EQ(V(*d, "RES"), "94.5");   // 462 - 350 - 17.5
    const QString j = d->Json();
    EXPECT_TRUE(j.contains(QStringLiteral("canais:[{c:0,n:\"Balc\\u00E3o \\/ PDV\",q:4,v:225,cmv:44}")));
    EXPECT_TRUE(j.contains(QStringLiteral("fiscal:{qNfce:0,vNfce:0,qNfe:2,vNfe:400,total:400,cobertura:66.12}")));
    EXPECT_TRUE(j.contains(QStringLiteral("qualidade:{itens:5,itensSemCusto:1,receitaSemCusto:30,")));
    EXPECT_FALSE(j.contains(QStringLiteral("COMPRA MERCADORIA")));
    // One line of five without cost is 20 %: the warning says so in Portuguese figures.
    ASSERT_FALSE(d->Avisos().isEmpty());
    EXPECT_TRUE(d->Avisos().join('\n').contains(QString::fromUtf8("atencao|20,0% dos itens vendidos não têm custo cadastrado (30,00 de receita)")));
}

TEST_F(DRE, ORegimeDecideQualImpostoEDeduzido) {
    struct { int crt; bool simples; const char* ded3; const char* regime; } casos[] = {
        {1, true, "60", "Simples Nacional"}, {4, true, "60", "MEI"},
        {2, false, "20", "Simples Nacional - excesso de sublimite"}, {3, false, "20", "Regime Normal"}, {0, false, "20", nullptr},
    };
    Produto(1, "CAMISA", "10");
    Nfe(10, 1, "2026-11-11", 1, "1", "300", 0, "2", "S", "1", "20");
    Plano(906, "DAS", "DED", "");
    Pagar(1, 1, "2026-11-03", "60", 906);
    for (const auto& k : casos) {
        Sql("DELETE FROM EMPRESA");
        Empresa(1, k.crt);
        auto d = Calcular();
        EXPECT_EQ(d->EhSimples(), k.simples) << k.crt;
        EXPECT_EQ(V(*d, "DED3"), k.ded3) << k.crt;
        EXPECT_EQ(d->Regime(), k.regime ? QString::fromUtf8(k.regime) : QString::fromUtf8("Regime não informado"));
        EXPECT_EQ(d->Avisos().join('\n').contains(QString::fromUtf8("info|Empresa no ")), k.simples) << k.crt;
    }
}

TEST_F(DRE, TituloSemContaTomaAMenorDosPagamentosOuFicaForaDaDre) {
    Empresa(1, 3);
    Plano(901, "ENERGIA", "DOP", "GERAIS");
    Plano(902, "COMISSOES", "DOP", "VENDAS");
    Plano(907, "SEM GRUPO", "", "");
    Pagar(1, 1, "2026-11-03", "100", 0);
    Pagamento(1, 1, 1, "2026-11-20", 902, "0");
    Pagamento(2, 1, 1, "2026-11-21", 901, "0");
    Pagamento(3, 1, 1, "2026-11-21", 0, "0");
    Pagar(2, 1, "2026-11-04", "40", 0);      // no account anywhere
    Pagar(3, 1, "2026-11-04", "2", 907);     // an account without group
    auto d = Calcular();
    EXPECT_EQ(V(*d, "DOPG"), "100");
    EXPECT_EQ(V(*d, "DOPV"), "0");
    EXPECT_EQ(V(*d, "DOP"), "100");
    const QString j = d->Json();
    EXPECT_TRUE(j.contains(QStringLiteral("despesaSemClasse:42,despesaSemClasseQtd:2")));
    EXPECT_TRUE(j.contains(QStringLiteral("{g:\"SEM\",s:\"\",n:\"Sem classifica\\u00E7\\u00E3o\",q:1,v:40}")));
    EXPECT_TRUE(d->Avisos().join('\n').contains(QString::fromUtf8("atencao|2 título(s) a pagar, somando 42,00, estão sem conta")));
}

TEST_F(DRE, OitoContasDaoSeisLinhasEOutras) {
    Empresa(1, 3);
    for (int i = 1; i <= 8; ++i) {
        Plano(900 + i, QStringLiteral("CONTA %1").arg(i), "DOP", "ADMINISTRATIVAS");
        Pagar(i, 1, "2026-11-03", QString::number(i * 10), 900 + i);
    }
    auto d = Calcular();
    QStringList filhas;
    for (const TLinhaDRE& l : d->Linhas())
        if (l.Pai == QLatin1String("DOPA")) filhas << l.Rotulo + '=' + JsonNumero(l.Valor);
    EXPECT_EQ(filhas, QStringList({"CONTA 8=80", "CONTA 7=70", "CONTA 6=60", "CONTA 5=50", "CONTA 4=40", "CONTA 3=30",
                                   "Outras 2 contas=30"}));
    EXPECT_EQ(V(*d, "DOPA~outras"), "30");
}

TEST_F(DRE, InicioDepoisDoFimETrocadoEAnteriorEntraNoPayload) {
    Empresa(1, 3);
    Produto(1, "CAMISA", "10");
    Venda(1, 1, "2026-11-05", 1, "1", "100");
    Venda(2, 1, "2026-10-05", 1, "1", "50");
    auto d = Calcular(1, Fim, Ini);
    EXPECT_EQ(d->Ini(), Ini);
    EXPECT_EQ(V(*d, "RB"), "100");
    auto ant = Calcular(1, QDate(2026, 10, 1), QDate(2026, 10, 31));
    d->DefinirAnterior(ant.get());
    const QString j = d->Json();
    EXPECT_TRUE(j.contains(QStringLiteral("iniAnt:\"2026-10-01\",fimAnt:\"2026-10-31\"")));
    EXPECT_TRUE(j.contains(QStringLiteral("{id:\"RB\",pai:\"\",rot:\"RECEITA BRUTA DE VENDAS E SERVI\\u00C7OS\",vl:100,nv:0,"
                                          "cls:\"titulo\",sn:1,av:100,ant:50}")));
    EXPECT_TRUE(j.contains(QStringLiteral("antFaturamento:50,antResultado:40,antCmvPct:20,antMargemPct:80")));
}

TEST_F(DRE, SerieDeDozeMesesNaoContaDuasVezesOServicoVendido) {
    Empresa(1, 3);
    Produto(1, "CAMISA", "10");
    Venda(1, 1, "2026-11-05", 1, "1", "100", "0", "0", "F", 9);
    Nfse(30, 1, "2026-11-10", "70", 9);
    Venda(2, 1, "2025-12-02", 1, "1", "60");
    Venda(3, 1, "2025-11-30", 1, "1", "999");  // before the twelve months
    auto d = Calcular();
    d->CalcularEvolucao();
    EXPECT_EQ(d->Ini(), Ini);
    const QString j = d->Json();
    EXPECT_TRUE(j.contains(QStringLiteral("evolucao:[{m:\"2025-12\",v:60,r:50},")));
    EXPECT_TRUE(j.contains(QStringLiteral("{m:\"2026-11\",v:100,r:90}]")));
    EXPECT_EQ(j.count(QStringLiteral("{m:")), 12);
}

TEST_F(DRE, DevolucaoLancadaEmDespesaEPeriodoAntigoViramAvisos) {
    Empresa(1, 3);
    Plano(901, "ENERGIA", "DOP", "GERAIS");
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKPLANO, HISTORICO, SAIDA, EMPRESA) VALUES (1, '2026-08-10', 901, 'devolucao venda 5', 1234.5, 1)");
    auto d = Calcular(1, QDate(2026, 8, 1), QDate(2026, 8, 31));
    const QString a = d->Avisos().join('\n');
    EXPECT_TRUE(a.contains(QString::fromUtf8("alerta|1 lançamento(s) de devolução, somando 1.234,50, estão gravados")));
    EXPECT_TRUE(a.contains(QString::fromUtf8("info|Período antigo")));
}
}  // namespace

#include "reports/dre/PeriodoDRE.h"

namespace {
TEST(PeriodoDoPainelDRE, PresetsEPeriodoDeComparacao) {
    struct { const char* preset; QDate hoje, ini, fim, iniAnt, fimAnt; const char* efetivo; } casos[] = {
        {"mes", {2026, 11, 20}, {2026, 11, 1}, {2026, 11, 20}, {2026, 10, 12}, {2026, 10, 31}, "mes"},
        {"mesant", {2024, 3, 15}, {2024, 2, 1}, {2024, 2, 29}, {2024, 1, 3}, {2024, 1, 31}, "mesant"},
        {"mesant", {2025, 3, 15}, {2025, 2, 1}, {2025, 2, 28}, {2025, 1, 4}, {2025, 1, 31}, "mesant"},
        {"trim", {2026, 1, 10}, {2025, 11, 1}, {2026, 1, 10}, {2025, 8, 22}, {2025, 10, 31}, "trim"},
        {"anoant", {2025, 6, 1}, {2024, 1, 1}, {2024, 12, 31}, {2022, 12, 31}, {2023, 12, 31}, "anoant"},
        {"xyz", {2026, 11, 20}, {2026, 11, 1}, {2026, 11, 20}, {2026, 10, 12}, {2026, 10, 31}, "mes"},
    };
    for (const auto& k : casos) {
        const TPeriodoDRE p = DefinirPeriodoDRE(QString::fromLatin1(k.preset), {}, {}, k.hoje);
        EXPECT_EQ(p.Ini, k.ini) << k.preset;
        EXPECT_EQ(p.Fim, k.fim) << k.preset;
        EXPECT_EQ(p.IniAnt, k.iniAnt) << k.preset;
        EXPECT_EQ(p.FimAnt, k.fimAnt) << k.preset;
        EXPECT_EQ(p.Preset, k.efetivo);
    }
    EXPECT_EQ(DefinirPeriodoDRE("livre", QDate(2026, 5, 9), QDate(2026, 5, 1), QDate(2026, 11, 20)).Ini, QDate(2026, 5, 1));
    EXPECT_EQ(DefinirPeriodoDRE("livre", QDate(2026, 5, 9), {}, QDate(2026, 11, 20)).Ini, QDate(2026, 11, 1));
    EXPECT_EQ(LerDataIso("2026-02-28"), QDate(2026, 2, 28));
    for (const char* t : {"2026-02-30", "2026-2-28", "", "２０２６-02-28", "abcd-ef-gh"}) EXPECT_FALSE(LerDataIso(QString::fromUtf8(t)).isValid()) << t;
}
}  // namespace
