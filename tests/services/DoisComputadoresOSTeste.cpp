// Two computers on one real Firebird server on loopback: order numbers taken
// at once never repeat, a recurrence contract due on both is generated once,
// and an order billed on both gets one NF-e.
#include "services/OSController.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {
const char* const kLoja[] = {
    "insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CRT, NFE_SERIE) values (1, 'OFICINA', 'OFICINA', 'PA', '1', '1')",
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
    "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 50, 'FISICA', '52998224725', '', 'MARIA', 'MARIA', 'RUA', "
    "'1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')",
    "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, CFOP, UNIDADE) values (10, 1, 'PECA', 1, "
    "'2026-01-01', 10, '5102', 'UN')",
    "update or insert into CFOP (CODIGO, DESCRICAO) values (5102, 'VENDA') matching (CODIGO)",
    "insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (1, 1, 1, 'F', 50, 'MARIA')",
    "insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, FK_PRODUTO, QTD, PRECO, TOTAL) values (1, 1, 'P', 10, 1, 30, 30)",
    "insert into OS_RECORRENCIA (CODIGO, FK_OS_MODELO, DESCRICAO, PERIODICIDADE_DIAS, PROXIMA_DATA) values (1, 1, 'A', 30, "
    "current_date)",
    "insert into OS_RECORRENCIA (CODIGO, FK_OS_MODELO, DESCRICAO, PERIODICIDADE_DIAS, PROXIMA_DATA) values (2, 1, 'B', 7, "
    "current_date - 3)",
};

struct LojaNoServidor {
    TServidorFirebird motor;
    TParametrosConexao p;
    TDados d;
    LojaNoServidor() {
        motor.Iniciar();
        p = CopiaMigradaNoServidor(motor);
        for (const char* sql : kLoja) ExecutarNoServidor(p, QLatin1String(sql));
        d.Conexao.Params = p;
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
    }
};

QStringList CemNumeros(TDados& d) {
    QStringList numeros;
    for (int i = 0; i < 100; ++i) numeros << QString::number(TOSController::ProximoNumeroOS(d));
    return numeros;
}

FILHO_DE_TESTE(OutroComputadorNumera) {
    TDados d;
    ConectarOutroComputador(d);
    ImprimirResultado(CemNumeros(d).join(QLatin1Char(',')));
    return 0;
}

TEST(DoisComputadoresOS, CemNumerosCadaUmDuzentosDiferentes) {
    LojaNoServidor loja;
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("OutroComputadorNumera"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), loja.p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), loja.p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    const QStringList meus = CemNumeros(loja.d);
    const QString saida = SaidaDoOutroComputador(outro);
    const int inicio = saida.indexOf(QStringLiteral("RESULTADO "));
    ASSERT_GE(inicio, 0) << saida.toStdString();
    const QStringList dele = saida.mid(inicio + 10).trimmed().split(QLatin1Char(','));
    QSet<QString> todos(meus.begin(), meus.end());
    for (const QString& n : dele) todos.insert(n);
    EXPECT_EQ(dele.size(), 100);
    EXPECT_EQ(todos.size(), 200);
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) || '|' || max(ULTIMO_NUMERO) from CONTADOR_FISCAL where MODELO = "
                                           "'OS'")),
              "1|201");
}

FILHO_DE_TESTE(OutroComputadorGeraRecorrentes) {
    TDados d;
    ConectarOutroComputador(d);
    int geradas = 0;
    QString msg;
    const bool ok = TOSController::GerarOSRecorrentes(d, geradas, msg);
    ImprimirResultado(QStringLiteral("%1 %2 %3").arg(ok ? "OK" : "FALHA").arg(geradas).arg(msg.trimmed()));
    return 0;
}

TEST(DoisComputadoresOS, ContratoVencidoGeradoUmaSoVez) {
    LojaNoServidor loja;
    QProcess outro;
    // This computer generates inside a transaction it still holds: the other
    // one starts meanwhile and meets the contracts it claimed.
    loja.d.Transacao.Iniciar();
    int geradas = 0;
    QString msg;
    EXPECT_TRUE(TOSController::GerarOSRecorrentes(loja.d, geradas, msg)) << msg.toStdString();
    EXPECT_EQ(geradas, 2);
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorGeraRecorrentes"), loja.p);
    loja.d.Transacao.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO OK 0"))) << saida.toStdString();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) from OS_MASTER")), "3");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) from OS_RECORRENCIA where PROXIMA_DATA > current_date and "
                                           "FK_ULTIMA_OS is not null")),
              "2");
}

FILHO_DE_TESTE(OutroComputadorFatura) {
    TDados d;
    ConectarOutroComputador(d);
    const TResultadoFaturamentoOS r = TOSController::FaturarPecasOS(d, 1);
    ImprimirResultado(r.Mensagem);
    return 0;
}

TEST(DoisComputadoresOS, OrdemFaturadaNosDoisTemUmaNFe) {
    LojaNoServidor loja;
    QProcess outro;
    loja.d.Transacao.Iniciar();
    const TResultadoFaturamentoOS meu = TOSController::FaturarPecasOS(loja.d, 1);
    ASSERT_TRUE(meu.Sucesso) << meu.Mensagem.toStdString();
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorFatura"), loja.p);
    loja.d.Transacao.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Esta OS ja possui NF-e gerada (codigo %1)").arg(meu.CodigoNFe)))
        << saida.toStdString();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) from NFE_MASTER")), "1");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select FK_NFE from OS_MASTER where CODIGO = 1")), QString::number(meu.CodigoNFe));
}
FILHO_DE_TESTE(OutroComputadorConclui) {
    TDados d;
    ConectarOutroComputador(d);
    const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(d, 2, QStringLiteral("F"), false);
    ImprimirResultado(r.Sucesso ? QStringLiteral("CONCLUIDA") : r.Mensagem);
    return 0;
}

// The server dies while a conclusion has lowered one part and waits on the
// other's product: after it comes back nothing of the move is there.
TEST(DoisComputadoresOS, ServidorMortoNoMeioDaConclusaoNaoDeixaMetade) {
    LojaNoServidor loja;
    for (const char* sql :
         {"insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) values (11, 1, 'OUTRA', 1, "
          "'2026-01-01', 10)",
          "insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME) values (2, 1, 1, 'A', 'MARIA')",
          "insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, FK_PRODUTO, QTD, PRECO, TOTAL) values (21, 2, 'P', 10, 2, 5, 10)",
          "insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, FK_PRODUTO, QTD, PRECO, TOTAL) values (22, 2, 'P', 11, 3, 5, 15)"})
        ExecutarNoServidor(loja.p, QLatin1String(sql));
    loja.d.Conexao.Desconectar();
    {
        // Another computer holds the second product's row.
        TConexao outra;
        outra.Params = loja.p;
        outra.Conectar();
        TTransacao tr(outra);
        tr.Iniciar();
        TConsulta(outra, QStringLiteral("update PRODUTO set QTD_ATUAL = QTD_ATUAL where CODIGO = 11"), &tr).Executar();
        QProcess filho;
        IniciarOutroComputador(filho, QStringLiteral("OutroComputadorConclui"), loja.p);
        loja.motor.Matar();
        const QString saida = SaidaDoOutroComputador(filho);
        EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Falha na transicao de status: "))) << saida.toStdString();
        tr.Descartar();
    }
    loja.motor.Iniciar();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select list(cast(QTD_ATUAL as integer), ' ') from (select QTD_ATUAL from PRODUTO "
                                           "order by CODIGO)")),
              "10 10");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select SITUACAO || '|' || coalesce(FK_STATUS, 0) from OS_MASTER where CODIGO = 2")),
              "A|0");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) from OS_DETALHE where ESTOQUE_BAIXADO = 'S'")), "0");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) from OS_EVENTO")), "0");
}
}  // namespace
