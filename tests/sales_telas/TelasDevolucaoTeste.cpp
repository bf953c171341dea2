// The sale return list through its window: a finalised return cannot be
// changed, and its cancellation asks a supervisor unless the user is one,
// then undoes it through the returns controller.
#include "access/FrmSupervisor.h"
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/telas/FrmIdentificaCliente.h"
#include "sales/telas/TelasDevolucao.h"
#include "ui/grid/Grade.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class TelaDevolucao : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S')"));
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO) values (1, 1, "
                           "'CAMISA', 1, '2026-01-01', 10, 'N')"));
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)"));
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values "
                           "(107, 7, 1, 1, 3, 10, 30, 0)"));
        Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA) values (3, 7, 50, "
                           "'2026-04-20', 'A', 1)"));
        Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                           "PRECO, TOTAL) values (30, 3, 1, 1, 107, 3, 2, 10, 20)"));
        TDevolucaoController(*dados).FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfGeraCredito, false);
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(QStringLiteral("Sim")))), {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    QStringList dialogos;
};

TEST_F(TelaDevolucao, AlterarFinalizadaRecusadoEEstornoPedeSupervisor) {
    TfrmDevolucao lista(*dados);
    lista.resize(1366, 700);
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    EXPECT_EQ(lista.lbTotal->text(), QStringLiteral("20,00"));
    lista.grade->selectRow(0);
    QTest::keyClick(&lista, Qt::Key_F3);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção | Devolução FINALIZADA não pode ser alterada!"));

    // Not a supervisor: the supervisor's window comes up; closed, nothing changes.
    dados->eSupervisor = false;
    bool pediu = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* s = qobject_cast<TFrmSupervisor*>(QApplication::activeModalWidget())) {
            pediu = true;
            s->reject();
        }
    });
    t.start(20);
    lista.Estornar();
    t.stop();
    EXPECT_TRUE(pediu);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from DEVOLUCAO_MASTER")), QStringLiteral("F"));

    dados->eSupervisor = true;
    lista.Estornar();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from DEVOLUCAO_MASTER")), QStringLiteral("C"));
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Pronto | Devolução cancelada/estornada com sucesso!\nEstoque revertido.")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO")), QStringLiteral("10"));
}

TEST_F(TelaDevolucao, IdentificacaoPeloCPFSugeridoEscolheComF2) {
    Sql(QStringLiteral("update PESSOA set CNPJ = '529.982.247-25' where CODIGO = 50"));
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* tela = qobject_cast<TfrmIdentificaCliente*>(QApplication::activeModalWidget())) {
            t.stop();
            QTest::keyClick(tela, Qt::Key_F2);
        }
    });
    t.start(20);
    int codigo = 0;
    QString nome;
    EXPECT_TRUE(TfrmIdentificaCliente::Executar(*dados, QStringLiteral("52998224725"), codigo, nome));
    EXPECT_EQ(codigo, 50);
    EXPECT_EQ(nome, QStringLiteral("MARIA"));
}
}  // namespace
