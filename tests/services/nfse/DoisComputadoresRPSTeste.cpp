// Two computers on one real Firebird server on loopback taking RPS numbers of
// the same series at once: each number is handed out once.
#include "services/nfse/DmNFSe.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QStringList CinquentaRPS(TDados& d) {
    TDmNFSe nfse(d);
    QStringList numeros;
    for (int i = 0; i < 50; ++i) numeros << QString::number(nfse.ProximoNumeroRPS());
    return numeros;
}
}  // namespace

FILHO_DE_TESTE(OutroComputadorTomaRPS) {
    TDados d;
    ConectarOutroComputador(d);
    d.idEmpresa = 1;
    ImprimirResultado(CinquentaRPS(d).join(QLatin1Char(',')));
    return 0;
}

TEST(DoisComputadoresRPS, CinquentaCadaUmCemDiferentes) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    ExecutarNoServidor(p, QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CRT) values (1, 'OFICINA', "
                                         "'OFICINA', 'PA', '1')"));
    // A record already in the series and no counter row: both computers race to create it.
    ExecutarNoServidor(p, QStringLiteral("insert into NFSE_MASTER (CODIGO, FKEMPRESA, NUMERO_RPS, SERIE_RPS, SITUACAO) "
                                         "values (1, 1, 7, '1', '4')"));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("OutroComputadorTomaRPS"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    const QStringList meus = CinquentaRPS(d);
    const QString saida = SaidaDoOutroComputador(outro);
    const int inicio = saida.indexOf(QStringLiteral("RESULTADO "));
    ASSERT_GE(inicio, 0) << saida.toStdString();
    const QStringList dele = saida.mid(inicio + 10).trimmed().split(QLatin1Char(','));
    QSet<QString> todos(meus.begin(), meus.end());
    for (const QString& n : dele) todos.insert(n);
    EXPECT_EQ(dele.size(), 50);
    EXPECT_EQ(todos.size(), 100);
    EXPECT_FALSE(todos.contains(QStringLiteral("7")));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || max(ULTIMO_NUMERO) from CONTADOR_FISCAL where MODELO = "
                                      "'RPS' and FKEMPRESA = 1")),
              "1|107");
}
