// The payment screen drawn into the gallery at the two screen sizes the till
// is laid out for: the payment page with a card paid, and the outcome page.
#include "app/Subsistemas.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "galeria/CabeNaTela.h"
#include "pos_telas/BaseTelaPDV.h"

#include <QDir>
#include <QPixmap>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {
class GaleriaFechaVenda : public TesteTelaPDV, public ::testing::WithParamInterface<QSize> {
protected:
    void Salvar(QWidget* w, const QString& nome) {
        QApplication::processEvents();
        const QSize t = GetParam();
        const QPixmap px = w->grab();
        ASSERT_FALSE(px.isNull());
        CabeNaTela(w, "fpg-" + nome);
        EXPECT_TRUE(px.save(PastaDaGaleria() + QStringLiteral("fpg-%1-%2x%3.png").arg(nome).arg(t.width()).arg(t.height())));
    }
};
}

TEST_P(GaleriaFechaVenda, PagamentoEDesfecho) {
    Sql("update EMPRESA set HABILITA_DESCONTO_PDV = 'S', HABILITA_ACRESCIMO = 'S', CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Sql("insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')");
    Sql("update VENDAS_PARAMETROS set VENDEDOR_PADRAO = 4 where EMPRESA = 1");
    Sql("update VENDAS_TERMINAIS set EXIBE_F6 = 'S' where NOME = 'CAIXA-01'");
    Sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
        "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 1, 'FISICA', '', '', "
        "'CONSUMIDOR FINAL', 'CONSUMIDOR FINAL', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', "
        "'2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)");
    Sql("delete from FORMA_PAGAMENTO");
    const char* formas[][4] = {{"1", "DINHEIRO", "D", "D"}, {"2", "CARTAO CREDITO", "C", "C"}, {"3", "CARTAO DEBITO", "E", "E"},
                               {"4", "PIX", "I", "P"},       {"5", "CREDIARIO", "F", "R"},      {"6", "VALE ALIMENTACAO", "R", "V"}};
    for (const auto& f : formas)
        Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (%1, '%2', '%3', "
                           "'X', 'S', '%4')").arg(f[0], f[1], f[2], f[3]));
    RegistrarSubsistemas(registro);
    Abrir();
    for (const char* barra : {"7891000100103", "7891000100110", "7891000100127"}) {
        Digitar(QString::fromLatin1(barra));
        Enter();
    }
    bool viu = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmFechaVenda*>(w); f && f->isVisible()) {
                viu = true;
                f->setGeometry(QRect(QPoint(0, 0), GetParam()));
                QApplication::processEvents();
                QTest::keyClicks(f->edtValorPgto, "10,00");
                QTest::keyClick(f->edtValorPgto, Qt::Key_C);
                Salvar(f, "pagamento");
                QTest::keyClicks(f->edtValorPgto, "20");
                QTest::keyClick(f->edtValorPgto, Qt::Key_D);
                QTest::keyClick(f->edtValorPgto, Qt::Key_Return);
                EXPECT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
                Salvar(f, "desfecho");
                f->FSairSemPerguntar = true;
                f->close();
                return;
            }
    });
    Tecla(Qt::Key_F7);
    EXPECT_TRUE(viu) << dialogos.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Telas, GaleriaFechaVenda, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const auto& info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });
