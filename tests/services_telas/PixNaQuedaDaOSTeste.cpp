// The computer taking an order's money by PIX at the provider is killed
// right after the PIX window closed paid (the amount split in two charges),
// before the order's payments were written, on a shop database served on
// loopback, against the PIX provider simulated on loopback: the next receipt
// of the order, on another computer, records both PIX once, each with its
// own end-to-end id.
#include "catalog/telas/QuandoAbrir.h"
#include "checkout/DmPix.h"
#include "checkout/ProvedoresPix.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "services/os/CartaoOS.h"
#include "services/telas/FrmReceberOS.h"
#include "sim/psp/PspNaLoja.h"
#include "support/OutroComputador.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Two processes share the shop seeded here: the child uses till 8, the parent resumes the receipt
// as user 1. The child takes 50 and 30 in the PIX window, prints a marker and sleeps inside the
// window's callback; the parent waits for the marker and kills it there. The simulated provider
// runs in the parent, so its charges outlive the child and RetomarCartoesPendentesOS can settle
// them from the pending rows.
const char* const kLoja[] = {
    "insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ) values (1, 'OFICINA', 'OFICINA', '11222333000181')",
    "delete from FORMA_PAGAMENTO",
    "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')",
    "insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')",
    "insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (8, 'CAIXA 02', 41, 2, 'A')",
    "insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME, TOTAL_GERAL) values (1, 1, 1, 'F', 'MARIA', 80)",
};

// One charge of `valor` generated and driven until the provider says paid.
void CobrarEsperarPago(TfrmPixDinamico* j, const char* valor) {
    j->edtValor->setText(QLatin1String(valor));
    QTest::keyClick(j->edtValor, Qt::Key_Return);
    const int antes = j->Concluidos.size();
    // Each charge is given at most ten ticks of one second, and Concluidos growing past its
    // earlier size marks it as paid.
    for (int i = 0; i < 10 && j->Concluidos.size() == antes; ++i) {
        Relogio::Avancar(1000);
        j->AoTique();
    }
}

FILHO_DE_TESTE(CaixaDaOSCaiNoPix) {
    TDados d;
    ConectarOutroComputador(d);
    // Till 8 and lot 41 match the second CONTAS row of the seed.
    d.idCaixa = 8;
    d.Lote = 41;
    Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    ProvedoresPix::DefinirHomologacaoLocal(qEnvironmentVariable("ARERAV_PSP_BASE"), qEnvironmentVariable("ARERAV_PSP_CA"));
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{0, {}}; });
    QuandoAbrir<TfrmPixDinamico>([](TfrmPixDinamico* j) {
        CobrarEsperarPago(j, "50");
        CobrarEsperarPago(j, "30");
        // A window still open means the charges did not conclude; without the marker the parent's
        // wait runs out and its check fails.
        if (j->isVisible()) return;
        // The window closed paid: the power goes before the order's write.
        std::printf("PAGO %lld\n", static_cast<long long>(j->Concluidos.size()));
        // Output to a pipe is buffered, so without the flush the marker would stay in this process
        // while it sleeps.
        std::fflush(stdout);
        // Not returning keeps Confirmar from going on to write OS_PAGAMENTO, so the kill lands
        // between the two steps.
        for (;;) QThread::sleep(60);
    });
    TfrmReceberOS f(d, 1);
    f.DefinirValor(0, QStringLiteral("80"));
    f.Confirmar();
    ImprimirResultado(QStringLiteral("SEM QUEDA"));
    return 0;
}

TEST(PixNaQuedaDaOS, PagoNaQuedaEGravadoUmaVezNoProximoRecebimento) {
    TPspSimulado psp;
    // One scripted answer for each of the two charges, so the provider reports them paid without a
    // call to Pagar.
    psp.RoteirizarCobranca({QStringLiteral("CONCLUIDA")});
    psp.RoteirizarCobranca({QStringLiteral("CONCLUIDA")});
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql : kLoja) ExecutarNoServidor(p, QLatin1String(sql));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QTemporaryDir pasta;
    PspNaLoja::Configurar(d, psp, pasta.path() + QLatin1Char('/'));

    // Set before the child starts, because it reads both values from the environment it inherits.
    qputenv("ARERAV_PSP_BASE", psp.Base().toUtf8());
    qputenv("ARERAV_PSP_CA", psp.ArquivoCA().toUtf8());
    QProcess outro;
    IniciarOutroComputador(outro, QStringLiteral("CaixaDaOSCaiNoPix"), p);
    QString saida;
    for (QDeadlineTimer prazo(60000); !saida.contains(QStringLiteral("PAGO")) && !prazo.hasExpired();) {
        outro.waitForReadyRead(500);
        saida += QString::fromUtf8(outro.readAllStandardOutput());
    }
    ASSERT_TRUE(saida.contains(QStringLiteral("PAGO 2"))) << saida.toStdString();
    // The kill lets no cleanup run in the child, and waiting for its end means the tables are read
    // only once it can write nothing more.
    outro.kill();
    outro.waitForFinished(10000);
    ASSERT_EQ(psp.Cobrancas().size(), 2);
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from OS_PAGAMENTO")), "0");
    // The charges survived as pending rows: 50 + 30 gives 2|80.00, with no payment written yet.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || sum(VALOR) from OS_COBRANCA_PENDENTE where FK_PIX > 0")),
              "2|80.00");

    // The child froze the clock of its own process only; this one is set to five minutes after the
    // charges.
    Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 5)));
    const QString e1 = psp.Cobrancas().at(0).e2eid, e2 = psp.Cobrancas().at(1).e2eid;
    EXPECT_EQ(RetomarCartoesPendentesOS(d, 1),
              (QStringList{QString::fromUtf8("PIX recebido antes (%1) registrado agora na OS: R$ 50,00.").arg(e1),
                           QString::fromUtf8("PIX recebido antes (%1) registrado agora na OS: R$ 30,00.").arg(e2)}));
    // The second call must find nothing, since the first one cleared the pending rows as it
    // recorded them.
    EXPECT_TRUE(RetomarCartoesPendentesOS(d, 1).isEmpty());
    EXPECT_EQ(Valor(p, QStringLiteral("select list(OBSERVACAO || '=' || VALOR, ';') from (select OBSERVACAO, VALOR from "
                                      "OS_PAGAMENTO order by CODIGO)")),
              QStringLiteral("PIX %1=50.00;PIX %2=30.00").arg(e1, e2));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from OS_COBRANCA_PENDENTE")), "0");
    // 50 + 30 fits the open balance of 80 exactly, so neither PIX is given back.
    EXPECT_TRUE(psp.Devolucoes().isEmpty());
    PspNaLoja::Desfazer();
    Relogio::Soltar();
}
}  // namespace
