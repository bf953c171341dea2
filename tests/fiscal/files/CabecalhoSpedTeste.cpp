// The run's header: one per company and period, held while the run lasts,
// its work rows emptied by header, the credit balance carried to next month.
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/SpedApuracao.h"
#include "fiscal/files/SpedConfig.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

TPedidoCabecalhoSped Pedido(int empresa, int mes = 3)
{
    TPedidoCabecalhoSped p;
    p.Empresa = empresa;
    p.Inicio = QDate(2024, mes, 1);
    p.Fim = p.Inicio.addDays(p.Inicio.daysInMonth() - 1);
    p.Contador = 1;
    p.Usuario = 1;
    return p;
}

void Executar(TDados& d, const QString& sql)
{
    TConsulta(d.Conexao, sql).Executar();
}

QString Valor(TDados& d, const QString& sql)
{
    TConsulta q(d.Conexao, sql);
    q.Abrir();
    return q.Campo(0).ComoTexto();
}

// One staged document with an item and an analytic row under the header.
void Documento(TDados& d, int sped, int codigo, const char* codSit, const char* cfop, const char* icms)
{
    Executar(d, QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, COD_SIT, COD_MOD, IND_OPER) "
                               "VALUES (%1, %2, '%3', '55', '1')").arg(codigo).arg(sped).arg(codSit));
    Executar(d, QStringLiteral("INSERT INTO SPED_C170 (CODIGO, FK_C100, CFOP) VALUES (%1, %1, '%2')").arg(codigo).arg(cfop));
    Executar(d, QStringLiteral("INSERT INTO SPED_C190 (CODIGO, FK_C100, CFOP, VL_ICMS) VALUES (%1, %1, '%2', %3)")
                    .arg(codigo).arg(cfop).arg(icms));
    Executar(d, QStringLiteral("INSERT INTO SPED_PARTICIPANTES (CODIGO, FK_SPED, COD_PART) VALUES (%1, %2, 157)")
                    .arg(codigo).arg(sped));
}

class CabecalhoSped : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
    }
};
}

TEST_F(CabecalhoSped, DuasEmpresasNoMesmoMesCadaUmaSoComAsSuasLinhas)
{
    int a, b;
    {
        TCabecalhoSped ca(dados, Pedido(1));
        TCabecalhoSped cb(dados, Pedido(2));
        a = ca.Codigo();
        b = cb.Codigo();
        ASSERT_NE(a, b);
        Documento(dados, a, 10, "00", "5102", "100");
        Documento(dados, b, 20, "00", "5102", "200");
        ca.ApagaRegistro(false);
        ca.Abandonar();
        cb.Abandonar();
    }
    for (const char* t : {"SPED_C100", "SPED_C170", "SPED_C190", "SPED_PARTICIPANTES"})
        EXPECT_EQ(Valor(dados, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), "1") << t;
    EXPECT_EQ(Valor(dados, "SELECT FK_SPED FROM SPED_C100"), QString::number(b));
    // The same company and period finds its header again.
    TCabecalhoSped de_novo(dados, Pedido(1));
    EXPECT_EQ(de_novo.Codigo(), a);
    EXPECT_TRUE(de_novo.JaExistia());
    EXPECT_EQ(Valor(dados, "SELECT COUNT(*) FROM SPED"), "2");
}

TEST_F(CabecalhoSped, ORegistro1601DigitadoSobreviveAoNovoMes)
{
    TCabecalhoSped c(dados, Pedido(1));
    Executar(dados, QStringLiteral("INSERT INTO SPED_1601 (CODIGO, FK_SPED, COD_PART_IP) VALUES (1, %1, '31')").arg(c.Codigo()));
    TLinhaSpedConfig config;
    config.IndCart = "S";
    config.Config1601 = "M";
    c.ApagaRegistro(TSpedConfig::Apaga1601(config));
    EXPECT_EQ(Valor(dados, "SELECT COUNT(*) FROM SPED_1601"), "1");
    config.Config1601 = "A";
    c.ApagaRegistro(TSpedConfig::Apaga1601(config));
    EXPECT_EQ(Valor(dados, "SELECT COUNT(*) FROM SPED_1601"), "0");
}

TEST_F(CabecalhoSped, SaldoCredorDoMesPassaAoMesSeguinte)
{
    {
        TCabecalhoSped fevereiro(dados, Pedido(1, 2));
        // Debits 1000, credits 1200, previous balance 100: 300 carried.
        TE110Totais t;
        t.Debitos = D("1000");
        t.Creditos = D("1200");
        t.SaldoCredorAnt = D("100");
        fevereiro.Encerrar(TSpedApuracao::CalcularE110(t).VlSldCredorTransportar);
    }
    EXPECT_EQ(TCabecalhoSped::ObterSaldoCredorAnterior(dados, 1, QDate(2024, 3, 1)), D("300"));
    EXPECT_EQ(TCabecalhoSped::ObterSaldoCredorAnterior(dados, 2, QDate(2024, 3, 1)), D("0"));
    EXPECT_EQ(TCabecalhoSped::ObterSaldoCredorAnterior(dados, 1, QDate(2024, 4, 1)), D("0"));
    // January reads the previous December.
    TPedidoCabecalhoSped dezembro = Pedido(1);
    dezembro.Inicio = QDate(2023, 12, 1);
    dezembro.Fim = QDate(2023, 12, 31);
    TCabecalhoSped(dados, dezembro).Encerrar(D("55.5"));
    EXPECT_EQ(TCabecalhoSped::ObterSaldoCredorAnterior(dados, 1, QDate(2024, 1, 1)), D("55.5"));
}

TEST_F(CabecalhoSped, TotaisDoIcmsIgnoramNotasCanceladasEContamAjustes)
{
    TCabecalhoSped c(dados, Pedido(1));
    Documento(dados, c.Codigo(), 1, "00", "5102", "1000");
    Documento(dados, c.Codigo(), 2, "02", "5102", "999");
    Documento(dados, c.Codigo(), 3, "05", "5102", "999");
    Documento(dados, c.Codigo(), 4, "00", "1102", "400");
    Executar(dados, QStringLiteral("INSERT INTO SPED_AJUSTES (CODIGO, FK_SPED, REG, COD_AJ_APUR, VL_AJ) "
                                   "VALUES (1, %1, 'E111', 'SP040001', 700)").arg(c.Codigo()));
    const TE110Totais t = TSpedApuracao::ObterTotaisICMS(dados, c.Codigo());
    EXPECT_EQ(t.Debitos, D("1000"));
    EXPECT_EQ(t.Creditos, D("400"));
    EXPECT_EQ(t.TotDeducoes, D("700"));
    const TE110Saldos s = TSpedApuracao::CalcularE110(t);
    EXPECT_EQ(s.VlSldApurado, D("600"));
    EXPECT_EQ(s.VlIcmsRecolher, D("0"));
}

TEST_F(CabecalhoSped, PeriodoInvalidoRecusadoSemGravar)
{
    TPedidoCabecalhoSped p = Pedido(1);
    const std::pair<QDate, QDate> periodos[] = {
        {QDate(2024, 3, 31), QDate(2024, 3, 1)}, {QDate(), QDate(2024, 3, 1)},
        {QDate(2024, 3, 1), QDate(2024, 4, 30)}, {QDate(1999, 3, 1), QDate(1999, 3, 31)},
    };
    for (const auto& [ini, fim] : periodos) {
        p.Inicio = ini;
        p.Fim = fim;
        EXPECT_THROW(TCabecalhoSped(dados, p), std::invalid_argument) << ini.toString().toStdString();
    }
    EXPECT_EQ(Valor(dados, "SELECT COUNT(*) FROM SPED"), "0");
}

TEST_F(CabecalhoSped, ConfiguracaoAliquotasEEstabelecimentos)
{
    Executar(dados, "UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, CNPJ) VALUES (1, 'MATRIZ', '12.345.678/0001-90') MATCHING (CODIGO)");
    Executar(dados, "UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, CNPJ) VALUES (2, 'OUTRA', '99.999.999/0001-91') MATCHING (CODIGO)");
    Executar(dados, "UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, CNPJ) VALUES (3, 'FILIAL', '12.345.678/0002-71') MATCHING (CODIGO)");
    EXPECT_EQ(TSpedConfig::ListaEstabelecimentos(dados, 1), (QList<int>{1, 3}));
    EXPECT_EQ(TSpedConfig::ListaEstabelecimentos(dados, 77), (QList<int>{77}));

    EXPECT_FALSE(TSpedConfig::Ler(dados, 1).Existe);
    Executar(dados, "INSERT INTO SPED_CONFIG (FK_EMPRESA, COD_REGIME_TRIBUTARIO, IND_REG_CUM) VALUES (1, 'p', '1')");
    const TLinhaSpedConfig c = TSpedConfig::Ler(dados, 1);
    EXPECT_TRUE(c.Existe);
    EXPECT_EQ(TSpedConfig::ObterRegime(c), TSpedRegime::srLucroPresumidoCaixa);

    EXPECT_EQ(TSpedConfig::ObterAliquotas(dados, 5, QDate(2024, 3, 1)).AliqPisNaoCumulativo, D("1.65"));
    Executar(dados, "INSERT INTO SPED_CONFIG_ALIQ (CODIGO, FK_EMPRESA, ALIQ_PIS_NC, ALIQ_COFINS_NC, ALIQ_PIS_CUM, ALIQ_COFINS_CUM, VIGENCIA_INI) "
                    "VALUES (101, 5, 2, 8, 1, 4, '2024-01-01')");
    Executar(dados, "INSERT INTO SPED_CONFIG_ALIQ (CODIGO, FK_EMPRESA, ALIQ_PIS_NC, ALIQ_COFINS_NC, ALIQ_PIS_CUM, ALIQ_COFINS_CUM, VIGENCIA_INI) "
                    "VALUES (102, 5, 3, 9, 1, 4, '2024-03-01')");
    EXPECT_EQ(TSpedConfig::ObterAliquotas(dados, 5, QDate(2024, 2, 1)).AliqPisNaoCumulativo, D("2"));
    EXPECT_EQ(TSpedConfig::ObterAliquotas(dados, 5, QDate(2024, 3, 15)).AliqPisNaoCumulativo, D("3"));
    EXPECT_EQ(TSpedConfig::ObterAliquotas(dados, 5, QDate(2023, 12, 1)).AliqCofinsNaoCumulativo, D("7.6"));
}

namespace {
// The other computer: holds the header of company 1, March 2024, until its
// input closes.
FILHO_DE_TESTE(ComputadorQueGeraOSped) {
    TDados dados;
    dados.Conexao.Params = CopiaNoServidorDoAmbiente("ARERAV_SPED_BANCO", "ARERAV_SPED_PORTA");
    dados.Conexao.Conectar();
    TCabecalhoSped cabecalho(dados, Pedido(1));
    std::printf("GERANDO %d\n", cabecalho.Codigo());
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);
    cabecalho.Encerrar(Decimal(0, 2));
    return 0;
}
}

TEST(CabecalhoSpedDoisComputadores, MesmaEmpresaEPeriodoRecusaOSegundoOutraEmpresaSegue)
{
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("ComputadorQueGeraOSped"),
                 {{"ARERAV_SPED_BANCO", p.Valor(QStringLiteral("Database"))},
                  {"ARERAV_SPED_PORTA", QString::number(servidor.Porta())}});
    ASSERT_TRUE(outro.waitForReadyRead(60000));
    const QString saida = QString::fromUtf8(outro.readLine());
    ASSERT_TRUE(saida.startsWith("GERANDO ")) << saida.toStdString();

    TDados dados;
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    EXPECT_THROW(TCabecalhoSped(dados, Pedido(1)), ESpedEmUso);
    {
        TCabecalhoSped outraEmpresa(dados, Pedido(2));
        EXPECT_GT(outraEmpresa.Codigo(), 0);
    }
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(60000));
    EXPECT_EQ(outro.exitCode(), 0);
    TCabecalhoSped depois(dados, Pedido(1));
    EXPECT_EQ(QString::number(depois.Codigo()), saida.mid(8).trimmed());
}
