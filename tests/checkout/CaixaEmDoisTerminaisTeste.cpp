// One register worked from two terminals (two processes) on a real server on
// loopback: a closing never closes a shift another terminal opened after it,
// and a sale concluded after another terminal closed its register stays open,
// with no money in the closed shift.
#include "checkout/FechaVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/CaixaPDV.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// The shop: register 1 open for operator 1 in shift 41, and sale 60 of that
// register (one item of 10.00, customer and salesperson set) ready to be paid
// in cash.
TParametrosConexao LojaComCaixaAberto(TServidorFirebird& servidor) {
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    for (const char* sql :
         {"update or insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL, ID_PLANO_VENDA, UF) values (1, 'LOJA', 9, 5, 'PA') "
          "matching (CODIGO)",
          "update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)",
          "update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, EXIBE_F6) values ('CAIXA-01', 'S', 'S') matching (NOME)",
          "insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')",
          "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
          "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 33, 'FISICA', '', '', 'MARIA SOUZA', "
          "'MARIA SOUZA', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', "
          "'N', 'N', 'N', 'S')",
          "delete from FORMA_PAGAMENTO",
          "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (1, 'DINHEIRO', 'D', 'X', "
          "'S', 'D')",
          "delete from CONTAS",
          "insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO, LOTE, ID_USUARIO, DATA_ABERTURA) values (1, "
          "'CAIXA 01', 'S', 'A', 'S', 41, 1, current_date)",
          "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (10, 1, "
          "'CAFE 500G', 1, '2020-01-01', 100, 10)",
          "insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TIPO, TELA, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, "
          "ID_CLIENTE, FK_VENDEDOR, FK_CAIXA, LOTE, FK_USUARIO) values (60, 1, 'X', 'V', 'PDV', 10, 0, 0, 10, 33, 4, 1, 41, 1)",
          "insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values (60, 10, "
          "1, 1, 10, 10, 10, 'X')"})
        ExecutarNoServidor(p, QString::fromLatin1(sql));
    return p;
}

// A terminal of register 1 working in shift 41 for operator 1.
void TerminalDoCaixa(TDados& dados, const TParametrosConexao& p) {
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.idCaixa = 1;
    dados.Lote = 41;
    dados.TerminalCaixa = true;
    dados.tela = QStringLiteral("PDV");
}

void TerminalDoFilho(TDados& dados) {
    DefinirApresentadorDialogo([](const TPedidoDialogo& p) { return TRespostaDialogo{qMax(0, p.padrao), {}}; });
    TerminalDoCaixa(dados, TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CAIXA_BANCO")));
}

void IniciarTerminal(QProcess& processo, const char* rotina, const TParametrosConexao& p) {
    IniciarFilho(processo, QString::fromLatin1(rotina), {{QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto()}});
}

// Reads the child's output until it holds `marca` (or the child ends).
QString EsperarSaida(QProcess& processo, const QString& marca) {
    QString saida;
    while (!saida.contains(marca) && processo.state() != QProcess::NotRunning) {
        processo.waitForReadyRead(200);
        saida += QString::fromUtf8(processo.readAllStandardOutput());
    }
    return saida;
}
}

// The other terminal closes shift 41 and another operator opens the register
// again; prints the new shift.
FILHO_DE_TESTE(TerminalQueFechaEReabre) {
    TDados dados;
    TerminalDoFilho(dados);
    const bool fechou = FecharCaixaPDV(dados, 0);
    dados.idUsuario = 2;
    const TAberturaCaixa aberto = AbrirCaixaPDV(dados, TCaixaParaAbrir{1, QStringLiteral("CAIXA 01")}, QStringLiteral("0"));
    std::printf("FECHOU %d ABRIU %d LOTE %d\n", fechou, aberto == TAberturaCaixa::Aberto, dados.Lote);
    std::fflush(stdout);
    return 0;
}

TEST(CaixaEmDoisTerminais, FechamentoAtrasadoNaoFechaOTurnoQueOutroTerminalAbriuDepois) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaComCaixaAberto(servidor);
    TDados dados;
    TerminalDoCaixa(dados, p);
    QProcess outro;
    IniciarTerminal(outro, "TerminalQueFechaEReabre", p);
    ASSERT_TRUE(outro.waitForFinished(60000));
    const QString saida = QString::fromUtf8(outro.readAllStandardOutput());
    ASSERT_TRUE(saida.contains(QStringLiteral("FECHOU 1 ABRIU 1 LOTE "))) << saida.toStdString();
    const QString lote = saida.section(QStringLiteral("LOTE "), 1).trimmed();
    // This terminal still works on shift 41: its closing finds it closed.
    EXPECT_FALSE(FecharCaixaPDV(dados, 0));
    EXPECT_EQ(Valor(p, "select SITUACAO || '/' || LOTE || '/' || ID_USUARIO from CONTAS where CODIGO = 1"),
              QStringLiteral("A/%1/2").arg(lote));
    dados.Conexao.Desconectar();
}

// The other terminal has sale 60 on its payment screen, paid in cash, and
// concludes it (F6, no fiscal document) when the test says so; prints the
// outcome.
FILHO_DE_TESTE(TerminalQueConclui) {
    TDados dados;
    TerminalDoFilho(dados);
    TFechaVenda tela(dados, 60);
    tela.Abrir();
    tela.Lancar(1, Decimal::DeInteiro(10));
    std::printf("PRONTA\n");
    std::fflush(stdout);
    char linha[16];
    if (!std::fgets(linha, sizeof linha, stdin)) return 1;
    try {
        const bool fechou = tela.Concluir() == TConclusao::Desfecho && tela.Finalizar();
        std::printf("CONCLUIU %d\n", fechou);
    } catch (const std::exception& e) {
        std::printf("RECUSADA %s\n", MensagemDaExcecao(e).toUtf8().constData());
    }
    std::fflush(stdout);
    return 0;
}

TEST(CaixaEmDoisTerminais, VendaConcluidaDepoisDoFechamentoFicaAbertaESemDinheiroNoTurnoFechado) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaComCaixaAberto(servidor);
    TDados dados;
    TerminalDoCaixa(dados, p);
    QProcess outro;
    IniciarTerminal(outro, "TerminalQueConclui", p);
    ASSERT_TRUE(EsperarSaida(outro, QStringLiteral("PRONTA")).contains(QStringLiteral("PRONTA")));
    ASSERT_TRUE(FecharCaixaPDV(dados, 0));
    outro.write("\n");
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(60000));
    const QString saida = QString::fromUtf8(outro.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QString::fromUtf8("RECUSADA Este caixa foi fechado em outro terminal: a venda não foi "
                                                 "concluída e continua aberta.")))
        << saida.toStdString();
    EXPECT_EQ(Valor(p, "select SITUACAO from VENDAS_MASTER where CODIGO = 60"), "X");
    EXPECT_EQ(Valor(p, "select (select count(*) from CONTAS_MOVIMENTO where FKVENDA = 60) || '/' || (select count(*) from "
                       "CAIXA where FKVENDA = 60) || '/' || (select count(*) from CRECEBER where FK_VENDA = 60) from RDB$DATABASE"),
              "0/0/0");
    EXPECT_EQ(Valor(p, "select SITUACAO || '/' || LOTE from CONTAS where CODIGO = 1"), "F/0");
    dados.Conexao.Desconectar();
}
