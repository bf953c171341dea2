// Two computers taking money for one order on a real Firebird server on
// loopback: together they never pass its balance, and a server that dies in
// the middle of a receipt leaves none of its rows.
#include "platform/base/Decimal.h"
#include "services/OSController.h"
#include "services/os/EdicaoOS.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
const char* const kLoja[] = {
    "insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CRT, NFE_SERIE) values (1, 'OFICINA', 'OFICINA', 'PA', '1', '1')",
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
    "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 50, 'FISICA', '52998224725', '', 'MARIA', 'MARIA', 'RUA', "
    "'1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')",
    "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)",
    "insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')",
    "insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (8, 'CAIXA 02', 41, 2, 'A')",
    "insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, FKEMPRESA, DATA, TIPO, VALOR) values (900, 50, 1, current_date, 'G', 500)",
    "insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, TOTAL_GERAL) values (1, 1, 1, 'F', 50, "
    "'MARIA', 100)",
};

struct Loja {
    TServidorFirebird motor;
    TParametrosConexao p;
    TDados d;
    Loja() {
        motor.Iniciar();
        p = CopiaMigradaNoServidor(motor);
        for (const char* sql : kLoja) ExecutarNoServidor(p, QLatin1String(sql));
        d.Conexao.Params = p;
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
        d.idCaixa = 7;
        d.Lote = 40;
    }
};

void CaixaDoOutro(TDados& d) {
    ConectarOutroComputador(d);
    d.idCaixa = 8;
    d.Lote = 41;
}

FILHO_DE_TESTE(OutroComputadorRecebe80) {
    TDados d;
    CaixaDoOutro(d);
    QString msg;
    const bool ok = TOSController::ReceberOS(d, 1, *Decimal::Ler(QStringLiteral("80")), 1, {}, 0, msg);
    ImprimirResultado(ok ? QStringLiteral("RECEBIDO") : msg);
    return 0;
}

// This computer receives 80 of 100 and holds its write open; the other one
// asks for 80 too, has read the old balance, and waits on the order row.
TEST(DoisComputadoresRecebimentoOS, DoisRecebimentosAcimaDoSaldoUmRecusado) {
    Loja loja;
    QProcess outro;
    loja.d.Transacao.Iniciar();
    QString msg;
    ASSERT_TRUE(TOSController::ReceberOS(loja.d, 1, *Decimal::Ler(QStringLiteral("80")), 1, {}, 0, msg)) << msg.toStdString();
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorRecebe80"), loja.p);
    loja.d.Transacao.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Valor maior que o saldo pendente da OS (20,00)."))) << saida.toStdString();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) || '|' || sum(VALOR) from OS_PAGAMENTO")), "1|80.00");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) from CAIXA")), "1");
}

FILHO_DE_TESTE(OutroComputadorParcela) {
    TDados d;
    CaixaDoOutro(d);
    QString msg;
    const bool ok = TOSController::GerarParcelasOS(d, 1, 2, QDate(2027, 1, 10), 30, msg);
    ImprimirResultado(ok ? QStringLiteral("PARCELADO") : msg);
    return 0;
}

// A receipt held open here and installments there: the installments wait
// and then cover only what is left.
TEST(DoisComputadoresRecebimentoOS, ParcelasDepoisDeUmRecebimentoParcelamOResto) {
    Loja loja;
    QProcess outro;
    loja.d.Transacao.Iniciar();
    QString msg;
    ASSERT_TRUE(TOSController::ReceberOS(loja.d, 1, *Decimal::Ler(QStringLiteral("60")), 1, {}, 0, msg)) << msg.toStdString();
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorParcela"), loja.p);
    loja.d.Transacao.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO PARCELADO"))) << saida.toStdString();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select list(VALOR, ' ') from (select VALOR from CRECEBER order by CODIGO)")),
              "20.00 20.00");
}

FILHO_DE_TESTE(OutroComputadorEstornaOPrimeiroPagamento) {
    TDados d;
    CaixaDoOutro(d);
    QString msg;
    const int pagamento = Valor(d.Conexao.Params, QStringLiteral("select min(CODIGO) from OS_PAGAMENTO")).toInt();
    const bool ok = TOSController::EstornarPagamentoOS(d, pagamento, msg);
    ImprimirResultado(ok ? QStringLiteral("ESTORNADO") : msg);
    return 0;
}

// The same payment refunded on two computers at once (the editor's finance
// page of each showing it active): one outflow, the other refused.
TEST(DoisComputadoresRecebimentoOS, MesmoPagamentoEstornadoEmDoisComputadoresSaiUmaVez) {
    Loja loja;
    QProcess outro;
    QString msg;
    int pagamento = 0;
    ASSERT_TRUE(TOSController::ReceberOS(loja.d, 1, *Decimal::Ler(QStringLiteral("40")), 1, {}, 0, msg, &pagamento))
        << msg.toStdString();
    loja.d.Transacao.Iniciar();
    ASSERT_TRUE(TOSController::EstornarPagamentoOS(loja.d, pagamento, msg)) << msg.toStdString();
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorEstornaOPrimeiroPagamento"), loja.p);
    loja.d.Transacao.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Este pagamento ja esta estornado."))) << saida.toStdString();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select count(*) || '|' || sum(SAIDA) from CAIXA where SAIDA > 0")), "1|40.00");
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select SITUACAO from OS_PAGAMENTO")), "E");
}

FILHO_DE_TESTE(OutroComputadorRecebeComCredito) {
    TDados d;
    CaixaDoOutro(d);
    QString msg;
    const bool ok = TOSController::ReceberOS(d, 1, *Decimal::Ler(QStringLiteral("30")), 1, {}, 50, msg);
    ImprimirResultado(ok ? QStringLiteral("RECEBIDO") : msg);
    return 0;
}

// The server dies while a receipt paid with credit has written its cash rows
// and waits on the customer another computer holds: after it comes back none
// of the receipt is there.
TEST(DoisComputadoresRecebimentoOS, ServidorMortoNoMeioDoRecebimentoNaoDeixaMetade) {
    Loja loja;
    loja.d.Conexao.Desconectar();
    {
        TConexao outra;
        outra.Params = loja.p;
        outra.Conectar();
        TTransacao tr(outra);
        tr.Iniciar();
        TConsulta(outra, QStringLiteral("update PESSOA set RAZAO = RAZAO where CODIGO = 50"), &tr).Executar();
        QProcess filho;
        IniciarOutroComputador(filho, QStringLiteral("OutroComputadorRecebeComCredito"), loja.p);
        loja.motor.Matar();
        const QString saida = SaidaDoOutroComputador(filho);
        EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Falha ao registrar o recebimento: "))) << saida.toStdString();
        tr.Descartar();
    }
    loja.motor.Iniciar();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select (select count(*) from CAIXA) || '|' || (select count(*) from CONTAS_MOVIMENTO) "
                                           "|| '|' || (select count(*) from OS_PAGAMENTO) || '|' || (select count(*) from "
                                           "CLIENTE_CREDITO) from RDB$DATABASE")),
              "0|0|0|1");
}
}  // namespace

namespace {
FILHO_DE_TESTE(OutroComputadorGravaCabecalho) {
    TDados d;
    ConectarOutroComputador(d);
    TCabecalhoOS c = LerCabecalhoOS(d, 1);
    c.Descricao = QStringLiteral("IMPRESSORA");
    const QString erro = GravarCabecalhoOS(d, c);
    ImprimirResultado(erro.isEmpty() ? QStringLiteral("GRAVADO") : erro);
    return 0;
}

// This computer bills the order's parts and holds its write; the other one
// saves the header it read before: the note's link and the situation stay.
TEST(DoisComputadoresRecebimentoOS, CabecalhoGravadoDuranteOFaturamentoMantemANota) {
    Loja loja;
    for (const char* sql : {"insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, CFOP, UNIDADE) values "
                            "(10, 1, 'PECA', 1, '2026-01-01', 10, '5102', 'UN')",
                            "update or insert into CFOP (CODIGO, DESCRICAO) values (5102, 'VENDA') matching (CODIGO)",
                            "insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, FK_PRODUTO, QTD, PRECO, TOTAL, DISCRIMINACAO) "
                            "values (1, 1, 'P', 10, 1, 100, 100, 'PECA')"})
        ExecutarNoServidor(loja.p, QLatin1String(sql));
    QProcess outro;
    loja.d.Transacao.Iniciar();
    const TResultadoFaturamentoOS r = TOSController::FaturarPecasOS(loja.d, 1);
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorGravaCabecalho"), loja.p);
    loja.d.Transacao.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO GRAVADO"))) << saida.toStdString();
    EXPECT_EQ(Valor(loja.p, QStringLiteral("select FK_NFE || '|' || DESCRICAO || '|' || SITUACAO from OS_MASTER where CODIGO = 1")),
              QStringLiteral("%1|IMPRESSORA|F").arg(r.CodigoNFe));
}
}  // namespace
