// The sale return editor window: a sale imported, a quantity above the one
// sold refused with the line untouched, the return finalised with credit
// through the returns controller and its receipt offered; in view mode the
// keys that store, finalise or identify do nothing.
#include "core/DadosDeTeste.h"
#include "core/data/ModuloBoleto.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/telas/FrmCadDevolucao.h"
#include "sales/telas/FrmCadDevolucaoCompra.h"
#include "sales/telas/FrmTrocaPDV.h"
#include "ui/grid/Grade.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class TelaCadDevolucao : public TesteComDados {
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
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            const QString resposta = respondeNao.contains(p.titulo) ? QString::fromUtf8("Não") : QStringLiteral("Sim");
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(resposta))), {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    QStringList dialogos;
    QStringList respondeNao;  // titles of the questions answered "Não"
};

TEST_F(TelaCadDevolucao, ImportaQuantidadesEFinalizaComCredito) {
    TfrmCadDevolucao tela(*dados, TfrmCadDevolucao::TModo::Novo, 0);
    tela.show();
    ASSERT_GT(tela.Codigo(), 0);
    EXPECT_EQ(tela.lbSituacao->text(), QStringLiteral("ABERTO"));
    QTest::keyClicks(tela.edtVenda, QStringLiteral("7"));
    QTest::mouseClick(tela.btnImportar, Qt::LeftButton);
    ASSERT_EQ(tela.grade->model()->rowCount(), 1);
    EXPECT_EQ(tela.lbCliente->text(), QStringLiteral("MARIA"));
    // The fields typed in are on show, wide enough to click and read.
    for (QWidget* campo : {static_cast<QWidget*>(tela.edtVenda), static_cast<QWidget*>(tela.edtQtd)}) {
        EXPECT_FALSE(campo->visibleRegion().isEmpty()) << campo->objectName().toStdString();
        EXPECT_GE(campo->width(), 80) << campo->objectName().toStdString();
    }
    tela.edtQtd->setText(QStringLiteral("4"));
    QTest::keyClick(tela.edtQtd, Qt::Key_Return);
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Erro | Quantidade Devolvida não pode ser maior que Quantidade"));
    EXPECT_EQ(tela.lbTotal->text(), QStringLiteral("0,00"));
    tela.edtQtd->setText(QStringLiteral("2"));
    QTest::keyClick(tela.edtQtd, Qt::Key_Return);
    EXPECT_EQ(tela.lbTotal->text(), QStringLiteral("20,00"));
    EXPECT_EQ(Valor(QStringLiteral("select cast(QTD_DEVOLVIDA as integer) from VENDAS_DETALHE where CODIGO = 107")).toInt(), 2);
    dialogos.clear();
    QTest::keyClick(&tela, Qt::Key_F3);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Falta preencher | Selecione o Tipo de Devolução!"));
    tela.cbTipo->setCurrentText(QStringLiteral("GERA CREDITO"));
    dialogos.clear();
    QTest::keyClick(&tela, Qt::Key_F3);
    ASSERT_GE(dialogos.size(), 3) << dialogos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Confirmação | Tem certeza que FINALIZAR DEVOLUÇÃO?"));
    EXPECT_TRUE(dialogos.value(1).startsWith(QString::fromUtf8("Pronto | Devolução finalizada com sucesso!")))
        << dialogos.value(1).toStdString();
    EXPECT_EQ(dialogos.value(2), QString::fromUtf8("Comprovante | Imprimir o comprovante da devolução?"));
    EXPECT_EQ(tela.result(), int(QDialog::Accepted));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || ':' || TIPO_DEVOLUCAO from DEVOLUCAO_MASTER")), QStringLiteral("F:GERA CREDITO"));
    EXPECT_EQ(TDevolucaoController(*dados).SaldoCreditoCliente(50).ComEscala(2).ParaTexto(), QStringLiteral("20.00"));
}

// The bank as the boleto module answers: every write-off confirmed (the
// title's boleto then is written off), new boletos registered, and the slips
// printed or refused with the reason.
class TBancoDosBoletos : public IModuloBoleto {
public:
    std::function<void(int titulo)> aoBaixar;
    QList<int> registrados, impressos;
    QString recusa;
    bool GanchoRegistroOnlineAtivo() override { return true; }
    bool GanchoBaixarBoletoDoTitulo(int titulo, const QString&, const QString&, QString&) override {
        aoBaixar(titulo);
        return true;
    }
    int GanchoRegistrarBoletosNovos(const QList<int>& titulos, QString&) override {
        registrados << titulos;
        return int(titulos.size());
    }
    bool ImprimirBoletosRegistrados(const QList<int>& titulos, const QString& modulo, QString& oMsg, QStringList& oPdfs) override {
        EXPECT_EQ(modulo, QStringLiteral("Devolucao"));
        oMsg = recusa;
        if (!recusa.isEmpty()) return false;
        impressos << titulos;
        oPdfs = {QStringLiteral("Boleto_1.pdf")};
        return true;
    }
};

// Finalised over an open parcel whose boleto lives at the bank: the boleto
// is written off, a new one registered for the balance, and the operator is
// asked to print it for the customer.
TEST_F(TelaCadDevolucao, BoletoNovoDaParcelaAbatidaImpressoParaOCliente) {
    struct Caso {
        const char* nome;
        bool imprimir;
        QString recusa;
        QList<int> impressos;
        QString aviso;
    };
    const QString pergunta = QString::fromUtf8("Boleto novo | 1 boleto(s) novo(s) registrado(s) no banco com o saldo da parcela.\n"
                                               "Imprimir agora para entregar ao cliente?");
    const Caso casos[] = {
        {"imprime", true, {}, {1}, {}},
        {"nao imprime", false, {}, {}, {}},
        {"o boleto nao sai", true, QStringLiteral("Não saiu para imprimir:\r\nTítulo P1: o banco não tem boleto registrado dele."), {},
         QString::fromUtf8("Boleto novo | Não saiu para imprimir:\r\nTítulo P1: o banco não tem boleto registrado dele.\n\nO boleto "
                           "está registrado no banco: imprima pelo F7 do Contas a Receber.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(QStringLiteral("delete from DEVOLUCAO_ABATIMENTO"));
        Sql(QStringLiteral("delete from DEVOLUCAO_DETALHE"));
        Sql(QStringLiteral("delete from DEVOLUCAO_MASTER"));
        Sql(QStringLiteral("delete from CRECEBER"));
        Sql(QStringLiteral("update VENDAS_DETALHE set QTD_DEVOLVIDA = 0"));
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, FKCLIENTE, FK_VENDA, DOC, VALOR, DESCONTO, JUROS, VRECEBIDO, VL_RESTANTE, "
                           "DTVENCIMENTO, SITUACAO, HISTORICO, TIPO, REGISTRO_STATUS, FKEMPRESA) values (1, 50, 7, 'P1', 80, 0, 0, 0, "
                           "80, '2026-05-20', 'A', 'PARCELA', 'B', 'R', 1)"));
        auto modulo = std::make_unique<TBancoDosBoletos>();
        TBancoDosBoletos* banco = modulo.get();
        banco->aoBaixar = [this](int titulo) {
            Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'B' where CODIGO = %1").arg(titulo));
        };
        InstalarModuloBoleto(std::move(modulo));
        respondeNao = c.imprimir ? QStringList{QStringLiteral("Comprovante")}
                                 : QStringList{QStringLiteral("Comprovante"), QStringLiteral("Boleto novo")};
        banco->recusa = c.recusa;
        TfrmCadDevolucao tela(*dados, TfrmCadDevolucao::TModo::Novo, 0);
        tela.show();
        QTest::keyClicks(tela.edtVenda, QStringLiteral("7"));
        QTest::mouseClick(tela.btnImportar, Qt::LeftButton);
        tela.edtQtd->setText(QStringLiteral("2"));
        QTest::keyClick(tela.edtQtd, Qt::Key_Return);
        tela.cbTipo->setCurrentText(QStringLiteral("ESTORNA PARCELA"));
        dialogos.clear();
        QTest::keyClick(&tela, Qt::Key_F3);
        EXPECT_EQ(tela.result(), int(QDialog::Accepted)) << dialogos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(banco->registrados, QList<int>{1});
        const qsizetype i = dialogos.indexOf(pergunta);
        ASSERT_GE(i, 0) << dialogos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(banco->impressos, c.impressos);
        // After the question: the refusal when there is one, then the receipt's question.
        EXPECT_EQ(dialogos.value(i + 1), c.aviso.isEmpty() ? QString::fromUtf8("Comprovante | Imprimir o comprovante da devolução?")
                                                           : c.aviso);
        EXPECT_EQ(Texto(QStringLiteral("select VL_RESTANTE from CRECEBER where CODIGO = 1")), QStringLiteral("60.00"));
        tela.close();
    }
    InstalarModuloBoleto(nullptr);
}

TEST_F(TelaCadDevolucao, PesqProdutoAchaAVendaPeloProdutoEImporta) {
    Sql(QStringLiteral("update VENDAS_MASTER set DATA_EMISSAO = '2026-04-08', DATA_SAIDA = '2026-04-08' where CODIGO = 7"));
    Sql(QStringLiteral("update VENDAS_DETALHE set SITUACAO = 'F' where CODIGO = 107"));
    TfrmCadDevolucao tela(*dados, TfrmCadDevolucao::TModo::Novo, 0);
    tela.show();
    int produtos = -1, vendas = -1;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* troca = qobject_cast<TfrmTrocaPDV*>(QApplication::activeModalWidget());
        if (!troca) return;
        t.stop();
        QTest::keyClick(troca, Qt::Key_F12);
        QTest::keyClicks(troca->edtProdutoP, QStringLiteral("cami"));
        EXPECT_EQ(troca->edtProdutoP->text(), QStringLiteral("CAMI"));
        produtos = troca->grdProdutos->model()->rowCount();
        vendas = troca->grdHistorico->model()->rowCount();
        // Enter on the product list does nothing; on the history row it imports the sale.
        troca->grdProdutos->setFocus();
        QTest::keyClick(troca->grdProdutos, Qt::Key_Return);
        EXPECT_TRUE(troca->isVisible());
        troca->grdHistorico->setFocus();
        QTest::keyClick(troca->grdHistorico, Qt::Key_Return);
    });
    t.start(20);
    QTest::mouseClick(tela.btnPesqProduto, Qt::LeftButton);
    t.stop();
    EXPECT_EQ(produtos, 1);
    EXPECT_EQ(vendas, 1);
    EXPECT_EQ(tela.edtVenda->text(), QStringLiteral("7"));
    ASSERT_EQ(tela.grade->model()->rowCount(), 1);
    EXPECT_EQ(tela.lbCliente->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO_ITEM = 107")).toInt(), 1);
}

TEST_F(TelaCadDevolucao, VisualizarNaoGravaNaoFinalizaNemIdentifica) {
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, TIPO_DEVOLUCAO) values "
                       "(3, 7, 50, '2026-04-20', 'A', 1, 'GERA CREDITO')"));
    Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                       "PRECO, TOTAL) values (30, 3, 1, 1, 107, 3, 2, 10, 20)"));
    TfrmCadDevolucao tela(*dados, TfrmCadDevolucao::TModo::Visualizar, 3);
    tela.show();
    EXPECT_EQ(tela.grade->model()->rowCount(), 1);
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F8}) QTest::keyClick(&tela, k);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(tela.edtQtd->isEnabled());
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from DEVOLUCAO_MASTER where CODIGO = 3")), QStringLiteral("A"));
}

TEST_F(TelaCadDevolucao, DevolucaoDeCompraSemNotaAbateAsParcelas) {
    Sql(SqlPessoa(60, QStringLiteral("FORNECEDOR"), false, true));
    Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                       "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (20, 1, '2026-04-01', '2026-04-01', 60, '555', 'S', 'S', 'N', "
                       "'N', 'S', 'S', 'F')"));
    Sql(QStringLiteral("insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, VL_ITEM) "
                       "values (201, 20, 1, 1, '1102', 1, '000', 10, 100, 1000)"));
    Sql(QStringLiteral("insert into CPAGAR (CODIGO, FKFORNECE, FK_COMPRA, DOC, VALOR, DESCONTO, JUROS, VLPAGO, VL_RESTANTE, "
                       "DTVENCIMENTO, SITUACAO, HISTORICO, FKEMPRESA) values (1, 60, 20, 'NF555', 500, 0, 0, 0, 500, '2026-05-01', "
                       "'A', 'NF 555', 1)"));
    // No NF-e of return; the payables abated.
    DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
        const bool nao = p.titulo == QString::fromUtf8("Devolução Fiscal");
        return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(nao ? QString::fromUtf8("Não")
                                                                                             : QStringLiteral("Sim")))),
                                {}};
    });
    TfrmCadDevolucaoCompra tela(*dados, TfrmCadDevolucaoCompra::TModo::Novo, 0);
    tela.show();
    QTest::keyClicks(tela.edtCompra, QStringLiteral("20"));
    QTest::keyClick(tela.edtCompra, Qt::Key_Return);
    ASSERT_EQ(tela.grade->model()->rowCount(), 1);
    EXPECT_EQ(tela.lbFornecedor->text(), QStringLiteral("FORNECEDOR"));
    tela.edtQtd->setText(QStringLiteral("2"));
    QTest::keyClick(tela.edtQtd, Qt::Key_Return);
    EXPECT_EQ(tela.lbTotal->text(), QStringLiteral("200,00"));
    QTest::keyClick(&tela, Qt::Key_F3);
    EXPECT_EQ(tela.result(), int(QDialog::Accepted)) << dialogos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || ':' || coalesce(FK_NFE, 0) from DEVOLUCA_COMPRA_M")), QStringLiteral("F:0"));
    EXPECT_EQ(Texto(QStringLiteral("select VL_RESTANTE from CPAGAR")), QStringLiteral("300.00"));
}
}  // namespace
