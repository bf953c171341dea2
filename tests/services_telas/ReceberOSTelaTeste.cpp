// The "Receber da OS" window on a real database: cash with change records
// the pending amount, a form paid later is refused, installments go to the
// receivables, and a closed register records nothing when the user says no.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "registers/PessoaDeTeste.h"
#include "services/telas/FrmReceberOS.h"

#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
class TelaReceberOS : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')");
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (2, 'FIADO', 'F')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (3, 'TRANSFERENCIA', 'T')");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, TOTAL_GERAL) values (1, 1, 1, "
            "'F', 50, 'MARIA', 80)");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{resposta, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // Rows by description: DINHEIRO 0, FIADO 1, TRANSFERENCIA 2.
    QStringList dialogos;
    int resposta = 1;
};

TEST_F(TelaReceberOS, DinheiroComTrocoGravaOPendente) {
    TfrmReceberOS f(*dados, 1);
    f.show();
    EXPECT_LE(f.height(), 768);
    EXPECT_EQ(f.lblPendente->text(), "Pendente: R$ 80,00");
    f.DefinirValor(0, QStringLiteral("100"));
    EXPECT_EQ(f.lblTroco->text(), "TROCO (dinheiro): R$ 20,00");
    f.Confirmar();
    EXPECT_EQ(dialogos, QStringList({QString::fromUtf8("Troco / Troco em dinheiro: R$ 20,00.\r\nConfirmar o recebimento?"),
                                     QString::fromUtf8("Atenção / Recebimento registrado no caixa.")}));
    EXPECT_TRUE(f.Fez());
    EXPECT_EQ(Texto("select VALOR || ';' || TIPO from OS_PAGAMENTO"), "80.00;R");
    EXPECT_EQ(dados->idCaixa, 7);
    EXPECT_EQ(dados->Lote, 40);
}

TEST_F(TelaReceberOS, RecusasAntesDeGravar) {
    TfrmReceberOS f(*dados, 1);
    f.show();
    f.DefinirValor(1, QStringLiteral("10"));
    f.Confirmar();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Receber / A forma \"FIADO\" é a prazo"))) << dialogos[0].toStdString();
    f.DefinirValor(1, {});
    f.DefinirValor(2, QStringLiteral("90"));
    f.Confirmar();
    EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Receber / O total informado (R$ 90,00) passa do pendente (R$ 80,00) e o "
                                                    "excedente não está em DINHEIRO.\r\nSó existe troco de DINHEIRO."));
    Sql("update CONTAS set SITUACAO = 'F'");
    resposta = 0;
    f.DefinirValor(2, QStringLiteral("50"));
    f.Confirmar();
    EXPECT_TRUE(dialogos.value(2).startsWith(QString::fromUtf8("Caixa fechado / O caixa do operador está FECHADO.")));
    EXPECT_FALSE(f.Fez());
    EXPECT_EQ(Texto("select count(*) from OS_PAGAMENTO"), "0");
}

TEST_F(TelaReceberOS, APrazoParcelaOSaldo) {
    TfrmReceberOS f(*dados, 1);
    f.show();
    f.rbAPrazo->setChecked(true);
    f.Confirmar();
    EXPECT_EQ(dialogos, QStringList({QString::fromUtf8("Atenção / Parcela(s) gerada(s) no contas a receber.")}));
    EXPECT_TRUE(f.Fez());
    EXPECT_EQ(Texto("select DOC || ';' || VALOR from CRECEBER"), "OS1/01;80.00");
}
}  // namespace
