// The payables list opened the way the main window opens it, with its entry
// and settlement windows driven by their keys: a title in three parcels, one
// settled, the payment reversed; the batch refusals; the rights.
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "purchases/CardContasPagar.h"
#include "purchases/pagar/PagarDeTeste.h"
#include "purchases/telas/FrmBaixaPagar.h"
#include "purchases/telas/FrmCadPagar.h"
#include "purchases/telas/FrmConsPagar.h"
#include "purchases/telas/RegistroCompras.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The windows need a QApplication.
bool TestesPrecisamDeTela() { return true; }

// The main window as the list sees it: its home counters read again on call.
class TDonoComPainel : public QWidget {
    Q_OBJECT
public:
    explicit TDonoComPainel(TConexao& conexao) : m_conexao(conexao) {}
    Q_INVOKABLE void carrega_painel() {
        ++leituras;
        vencidos = LerCardContasPagar(m_conexao, 1, QDate(2026, 4, 20)).Vencidos;
    }
    int leituras = 0;
    Decimal vencidos;

private:
    TConexao& m_conexao;
};

namespace {
class TelasPagar : public Pagar {
protected:
    void SetUp() override {
        Pagar::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const int botao = respostas.isEmpty() ? (p.botoes.size() > 1 ? 1 : 0) : respostas.takeFirst();
            return TRespostaDialogo{botao, QString()};
        });
        RegistrarTelasCompras(registro);
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        Pagar::TearDown();
    }
    void AbrirTela() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnContasPagar);
        ASSERT_TRUE(t) << "sem linha no registro o item fica em breve";
        tela.reset(qobject_cast<TfrmConsPagar*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnContasPagar, nullptr})));
        ASSERT_TRUE(tela);
        tela->show();
        // The whole year, so titles due later than today show.
        tela->edInicio->setDate(QDate(2026, 1, 1));
        tela->edFim->setDate(QDate(2026, 12, 31));
        tela->Filtrar();
    }
    QString Codigos() const {
        QStringList c;
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l) c << tela->Modelo()->Valor(l, 1).toString();
        return c.join(',');
    }
    void IrPara(int codigo) {
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l)
            if (tela->Modelo()->Valor(l, 1).toInt() == codigo) tela->grade->setCurrentIndex(tela->Modelo()->index(l, 1));
        ASSERT_EQ(tela->CodigoAtual(), codigo);
    }
    TRegistroShell registro;
    std::unique_ptr<TfrmConsPagar> tela;
    QStringList dialogos;
    QList<int> respostas;  // buttons to press, in order (then the last: "Sim")
};

TEST_F(TelasPagar, TresParcelasUmaPagaEEstornada) {
    AbrirTela();
    EXPECT_EQ(Codigos(), QString());
    tela->AbrirTitulo = [this](int titulo) {
        TfrmCadPagar cad(*dados, titulo, tela.get());
        cad.show();
        cad.edDocumento->setText(QStringLiteral("nf 77"));
        cad.cbFornecedor->setCurrentIndex(cad.cbFornecedor->findData(60));
        cad.cbPlano->setCurrentIndex(cad.cbPlano->findData(8));
        cad.edVencimento->setDate(QDate(2026, 4, 30));
        cad.edValor->setText(QStringLiteral("150,00"));
        cad.SpinEdit1->setValue(3);
        EXPECT_EQ(cad.lbDicaTitulo->text(), QString::fromUtf8("Serão gerados 3 títulos"));
        QTest::keyClick(&cad, Qt::Key_F5);
        EXPECT_EQ(cad.result(), QDialog::Accepted) << dialogos.join('\n').toStdString();
    };
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_EQ(tela->Modelo()->rowCount(), 3);
    EXPECT_TRUE(tela->btCartao[0]->Caption().endsWith(QStringLiteral("3")));
    const int primeiro = tela->Modelo()->Valor(0, 1).toInt();
    tela->AbrirBaixa = [this](int titulo) {
        TfrmBaixaPagar baixa(*dados, titulo, tela.get());
        baixa.show();
        baixa.cbPlano->setCurrentIndex(baixa.cbPlano->findData(8));
        EXPECT_EQ(baixa.edAPagar->text(), QStringLiteral("150,00"));
        baixa.edPago->setText(QStringLiteral("100,00"));
        EXPECT_EQ(baixa.lbDicaTitulo->text(), QStringLiteral("Baixa PARCIAL"));
        QTest::keyClick(&baixa, Qt::Key_F5);
        EXPECT_EQ(baixa.result(), QDialog::Accepted);
    };
    IrPara(primeiro);
    QTest::keyClick(tela.get(), Qt::Key_F7);
    EXPECT_TRUE(dialogos.last().endsWith(QString::fromUtf8("Baixa de título efetuada com sucesso!")));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || VL_RESTANTE from CPAGAR where CODIGO = %1").arg(primeiro)),
              QStringLiteral("P|50.00"));
    EXPECT_EQ(Texto(QStringLiteral("select sum(SAIDA) from CAIXA where TIPO_MOVIMENTO = 'PA'")), QStringLiteral("100.00"));
    IrPara(primeiro);
    respostas = {1};  // "Sim"
    QTest::keyClick(tela.get(), Qt::Key_F11);
    EXPECT_TRUE(dialogos.last().endsWith(QString::fromUtf8("Estorno de título efetuado com sucesso!"))) << dialogos.join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || VL_RESTANTE from CPAGAR where CODIGO = %1").arg(primeiro)),
              QStringLiteral("A|150.00"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("0"));
}

TEST_F(TelasPagar, LoteAlteracaoEExclusaoRecusados) {
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    Sql(SqlTituloPagar(11, "100.00", "2026-04-11", 60, 9));
    AbrirTela();
    EXPECT_EQ(Codigos(), QStringLiteral("10,11"));
    QTest::keyClick(tela.get(), Qt::Key_F8);
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falta preencher / Selecione o fornecedor!"));
    tela->cbFornecedor->setCurrentIndex(tela->cbFornecedor->findData(60));
    for (int l = 0; l < tela->Modelo()->rowCount(); ++l)
        if (tela->Modelo()->Valor(l, 1).toInt() == 10) {
            const QRect r = tela->grade->visualRect(tela->Modelo()->index(l, 0));
            QTest::mouseClick(tela->grade->viewport(), Qt::LeftButton, {}, r.center());
        }
    ASSERT_EQ(Texto(QStringLiteral("select FLAG from CPAGAR where CODIGO = 10")), QStringLiteral("S"));
    QTest::keyClick(tela.get(), Qt::Key_F8);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Não é possivel fazer baixa em lote para apenas um registro!\nFaça a "
                                                 "baixa individual!"));
    IrPara(11);
    QTest::keyClick(tela.get(), Qt::Key_Delete);
    EXPECT_TRUE(dialogos.last().contains(QStringLiteral("Lançamento do Contas a Pagar foi feito pela compra!")));
    Sql(QStringLiteral("update CPAGAR set SITUACAO = 'P' where CODIGO = 10"));
    tela->Filtrar();
    IrPara(10);
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_TRUE(dialogos.last().endsWith(QString::fromUtf8("Não é permitido alterar contas baixadas Parcialmente ou Totalmente!")));
    // Paid titles: no marks and no batch.
    tela->EscolherCartao(kCartaoPagas);
    EXPECT_FALSE(tela->btLote->isVisible());
    EXPECT_EQ(tela->lbPeriodo->text(), QString::fromUtf8("Período (pagamento)"));
}
}  // namespace

// Esc closes the list and the main window reads its home counters again: the
// overdue card no longer counts the title paid while the list was open.
TEST_F(TelasPagar, FecharAListaRecarregaOsCardsDaJanelaPrincipal) {
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    TDonoComPainel dono(dados->Conexao);
    const TTelaRegistrada* t = registro.Achar(ItemMenu::MnContasPagar);
    ASSERT_TRUE(t);
    auto* lista = qobject_cast<TfrmConsPagar*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnContasPagar, &dono}));
    ASSERT_TRUE(lista);
    dono.show();
    lista->show();
    lista->AbrirBaixa = [&](int titulo) {
        TfrmBaixaPagar baixa(*dados, titulo, lista);
        baixa.show();
        baixa.cbPlano->setCurrentIndex(baixa.cbPlano->findData(8));
        baixa.edPago->setText(QStringLiteral("100,00"));
        QTest::keyClick(&baixa, Qt::Key_F5);
        EXPECT_EQ(baixa.result(), QDialog::Accepted);
    };
    lista->edInicio->setDate(QDate(2026, 1, 1));
    lista->edFim->setDate(QDate(2026, 12, 31));
    lista->Filtrar();
    lista->grade->setCurrentIndex(lista->Modelo()->index(0, 1));
    ASSERT_EQ(lista->CodigoAtual(), 10);
    QTest::keyClick(lista, Qt::Key_F7);
    ASSERT_EQ(Texto(QStringLiteral("select SITUACAO from CPAGAR where CODIGO = 10")), QStringLiteral("T")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(dono.leituras, 0);
    QTest::keyClick(lista, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(dono.leituras, 1);
    EXPECT_EQ(dono.vencidos.ComEscala(2).ParaTexto(), QStringLiteral("0.00"));
    delete lista;
}

#include "TelasPagarTeste.moc"
