// The average-ticket dashboard's figures over a real database.
#include "reports/dashboard/DashboardTicket.h"
#include "reports/LojaDeRelatorios.h"

#include <gtest/gtest.h>

namespace {
class Dashboard : public ::testing::Test, public TLojaDeRelatorios {
protected:
    Dashboard() { Empresa(1, 3); }
    QString Json(const QString& preset, QDate hoje = QDate(2026, 11, 16)) {
        TDashboardTicket d(*c, 1, QStringLiteral("LOJA & CIA <x>"));
        d.DefinirPeriodo(DefinirPeriodoDashboard(preset, {}, {}, hoje));
        return d.Json(QDateTime(hoje, QTime(10, 5)));
    }
};

TEST(PeriodoDoDashboard, PresetsEComparacaoDeMesmosDias) {
    struct { const char* preset; QDate ini, fim, iniAnt, fimAnt; const char* efetivo; } casos[] = {
        {"hoje", {2026, 11, 16}, {2026, 11, 16}, {2026, 11, 15}, {2026, 11, 15}, "hoje"},
        {"ontem", {2026, 11, 15}, {2026, 11, 15}, {2026, 11, 14}, {2026, 11, 14}, "ontem"},
        {"7d", {2026, 11, 10}, {2026, 11, 16}, {2026, 11, 3}, {2026, 11, 9}, "7d"},
        {"30d", {2026, 10, 18}, {2026, 11, 16}, {2026, 9, 18}, {2026, 10, 17}, "30d"},
        {"mes", {2026, 11, 1}, {2026, 11, 16}, {2026, 10, 16}, {2026, 10, 31}, "mes"},
        {"mesant", {2026, 10, 1}, {2026, 10, 31}, {2026, 8, 31}, {2026, 9, 30}, "mesant"},
        {"livre", {2026, 11, 1}, {2026, 11, 16}, {2026, 10, 16}, {2026, 10, 31}, "livre"},  // without dates: the month
        {"outro", {2026, 11, 1}, {2026, 11, 16}, {2026, 10, 16}, {2026, 10, 31}, "mes"},
    };
    for (const auto& k : casos) {
        const TPeriodoDashboard p = DefinirPeriodoDashboard(QString::fromLatin1(k.preset), {}, {}, QDate(2026, 11, 16));
        EXPECT_EQ(p.Ini, k.ini) << k.preset;
        EXPECT_EQ(p.Fim, k.fim) << k.preset;
        EXPECT_EQ(p.IniAnt, k.iniAnt) << k.preset;
        EXPECT_EQ(p.FimAnt, k.fimAnt) << k.preset;
    }
    EXPECT_EQ(DefinirPeriodoDashboard("livre", QDate(2026, 5, 9), QDate(2026, 5, 1), QDate(2026, 11, 16)).Ini, QDate(2026, 5, 1));
    EXPECT_EQ(PassoDaAmostra(5000), 1);
    EXPECT_EQ(PassoDaAmostra(5001), 2);
}

TEST_F(Dashboard, ResumoHorasEListasDasVendasFinalizadas) {
    Produto(1, "CAMISA", "10");
    Sql("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, EMPRESA) VALUES (7, 'ANA', 'S', 1)");
    Venda(1, 1, "2026-11-02", 1, "2", "100", "0", "10");       // a Monday
    Venda(2, 1, "2026-11-02", 1, "1", "50");
    Venda(3, 1, "2026-11-03", 1, "1.5", "30");
    Venda(4, 1, "2026-11-03", 1, "1", "999", "0", "0", "C");   // cancelled
    Venda(5, 1, "2026-10-20", 1, "1", "80");                    // comparison period
    Sql("UPDATE VENDAS_MASTER SET HORA = '09:15:00' WHERE CODIGO IN (1, 2)");
    Sql("UPDATE VENDAS_MASTER SET FK_VENDEDOR = 7, TELA = 'DELIVERY' WHERE CODIGO = 1");
    const QString j = Json("mes");
    EXPECT_TRUE(j.startsWith("{empresa:\"LOJA & CIA <x>\",ini:\"2026-11-01\",fim:\"2026-11-16\",iniAnt:\"2026-10-16\","
                             "fimAnt:\"2026-10-31\",preset:\"mes\",geradoEm:\"16\\/11\\/2026 10:05\""));
    EXPECT_TRUE(j.contains(",resumo:{qtd:3,vl:180,desc:10,dias:2,semHora:1,qtdAnt:1,vlAnt:80,itens:4.5,itensAnt:1,canc:1}"));
    EXPECT_TRUE(j.contains(",horas:[{h:9,q:2,v:150}]"));
    EXPECT_TRUE(j.contains(",mapa:[{d:1,h:9,q:2,v:150}]"));
    EXPECT_TRUE(j.contains(",semana:[{d:1,q:2,v:150},{d:2,q:1,v:30}]"));
    EXPECT_TRUE(j.contains(",dias:[{d:\"2026-11-02\",q:2,v:150},{d:\"2026-11-03\",q:1,v:30}]"));
    EXPECT_TRUE(j.contains(",tickets:[30,50,100]"));
    EXPECT_TRUE(j.contains(",formas:[]"));
    EXPECT_TRUE(j.contains(",canais:[{n:\"DELIVERY\",q:1,v:100},{n:\"PDV\",q:2,v:80}]"));
    EXPECT_TRUE(j.contains(",produtos:[{n:\"CAMISA\",q:4.5,v:180,nv:3}]"));
    EXPECT_TRUE(j.contains(",vendedores:[{n:\"ANA\",q:1,v:100},{n:\"Sem vendedor\",q:2,v:80}]}"));
}

TEST_F(Dashboard, CincoMilEUmaVendasDaoUmaAmostraDeUmaEmDuas) {
    Sql("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5001) DO BEGIN "
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (:I, '2026-11-05', :I, 'F', 1); "
        "I = I + 1; END END");
    const QString j = Json("mes");
    const int a = j.indexOf(",tickets:["), b = j.indexOf("]", a);
    const QStringList t = j.mid(a + 10, b - a - 10).split(',');
    EXPECT_EQ(t.size(), 2500);
    EXPECT_EQ(t.first(), "2");
    EXPECT_EQ(t.last(), "5000");
}
}  // namespace
