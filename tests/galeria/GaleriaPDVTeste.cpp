// The till drawn into the gallery at the two screen sizes it is laid out for:
// empty, with items, and with the description search open.
#include "galeria/CabeNaTela.h"
#include "pos_telas/BaseTelaPDV.h"
#include "access/FrmSupervisor.h"
#include "checkout/telas/FrmSuprimento_Sangria.h"
#include "pos/telas/FormMotivo.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "pos/telas/FrmAbreCaixa.h"
#include "pos/telas/FrmBuscaPreco.h"
#include "pos/telas/frmAuditoriaCancelamentos.h"
#include "pos/telas/frmDevolucaoPDV.h"
#include "pos/telas/frmPesquisa.h"
#include "registers/telas/FrmTransferencia.h"
#include "pos/telas/FrmRemoveProduto.h"
#include "pos/telas/frmAlteraPrecoItem.h"
#include "pos/telas/frmReimprimir.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
class GaleriaPDV : public TesteTelaPDV, public ::testing::WithParamInterface<QSize> {
protected:
    void Salvar(const QString& nome) {
        QApplication::processEvents();
        const QSize t = GetParam();
        const QPixmap px = tela->grab();
        ASSERT_FALSE(px.isNull());
        EXPECT_EQ(px.size(), t);
        CabeNaTela(tela.get(), "pdv-" + nome);
        EXPECT_TRUE(px.save(PastaDaGaleria() + QStringLiteral("pdv-%1-%2x%3.png").arg(nome).arg(t.width()).arg(t.height())));
    }
};
}

TEST_P(GaleriaPDV, VazioComItensEComBusca) {
    Sql("update EMPRESA set EXIBE_RESUMO_CAIXA = 'S', DESCONTO_ITEM_PDV = 'S' where CODIGO = 1");
    Produto(13, "CAFE EXTRA FORTE 250G", "8.75", "7891000100134");
    Produto(14, "CAFE DESCAFEINADO 250G", "11.40", "7891000100141");
    dados->vUsuario = QStringLiteral("GERENTE");
    Abrir();
    tela->setGeometry(QRect(QPoint(0, 0), GetParam()));
    QApplication::processEvents();
    Salvar("vazio");
    for (const char* codigo : {"7891000100103", "7891000100127", "7891000100110"}) {
        Digitar(codigo);
        Enter();
        Enter(tela->edtQtdP);
        Enter(tela->edtPrecoP);
    }
    Salvar("com-itens");
    Digitar("CAFE");
    QTest::qWait(450);
    ASSERT_TRUE(tela->DBGridBuscaP->isVisible());
    Salvar("busca");
}

INSTANTIATE_TEST_SUITE_P(Telas, GaleriaPDV, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const auto& info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

// The reason window of the till's audited actions, with a reason chosen and its detail.
TEST(GaleriaMotivo, JanelaDoMotivo) {
    TFormMotivo janela(QStringLiteral("Cancelamento de cupom"), QStringLiteral("Informe o motivo do cancelamento desta venda:"));
    janela.cbMotivo->setCurrentIndex(4);
    janela.edtDetalhe->setText(QStringLiteral("etiqueta da gôndola antiga"));
    janela.show();
    QApplication::processEvents();
    const QPixmap px = janela.grab();
    ASSERT_FALSE(px.isNull());
    EXPECT_EQ(px.size(), QSize(470, 374));
    CabeNaTela(&janela, "pdv-motivo");
    EXPECT_TRUE(px.save(PastaDaGaleria() + QStringLiteral("pdv-motivo.png")));
}

// The tables and delivery pages of the till, and the small windows they open.
TEST_P(GaleriaPDV, MesasEDelivery) {
    Sql("update VENDAS_TERMINAIS set PDV = 'S', RESTAURANTE = 'S', DELIVERY = 'S', SEGUNDOS_ATUALIZA_MESAS = 0 where NOME = "
        "'CAIXA-01'");
    for (int m = 1; m <= 24; ++m)
        Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO, NOME, TOTAL, FK_EMPRESA) values (%1, 'MESA %1', '%2', "
                           "%3, 0, 1)")
                .arg(m)
                .arg(m % 3 == 0 ? "O" : "L", m == 6 ? "'FAMILIA SOUZA'" : "null"));
    Abrir();
    tela->setGeometry(QRect(QPoint(0, 0), GetParam()));
    Salvar("delivery");
    tela->TrocarModo(1);
    tela->imgLivreDblClick(4);
    Digitar("7891000100103");
    Enter();
    Enter(tela->edtQtdP);
    Enter(tela->edtPrecoP);
    Salvar("mesas");
    tela->TrocarModo(0);
    Salvar("mesas-caixa");
}

// The till's small windows of a first day: opening the register, a
// withdrawal and a supply, the NFC-e reprint, a supervisor's approval,
// removing a line by its barcode and changing a line's price.
class GaleriaJanelasDoCaixa : public TesteTelaPDV {
protected:
    void Salvar(QWidget& janela, const QString& nome) {
        janela.show();
        QApplication::processEvents();
        CabeNaTela(&janela, nome);
        const QPixmap px = janela.grab();
        ASSERT_FALSE(px.isNull()) << nome.toStdString();
        EXPECT_TRUE(px.save(PastaDaGaleria() + nome + ".png")) << nome.toStdString();
        janela.hide();
    }
};

TEST_F(GaleriaJanelasDoCaixa, AberturaSangriaReimpressaoESupervisor) {
    Sql("update CONTAS set SITUACAO = 'F' where CODIGO = 3");
    {
        TfrmAbreCaixa abertura(*dados);
        abertura.edtValor->setText(QStringLiteral("100,00"));
        Salvar(abertura, "pdv-abertura");
    }
    Sql("update CONTAS set SITUACAO = 'A' where CODIGO = 3");
    for (const auto& [tipo, nome, historico] :
         {std::tuple{1, "pdv-sangria", "SANGRIA DO MEIO DIA"}, std::tuple{2, "pdv-suprimento", "TROCO DA MANHA"}}) {
        TFrmSuprimento_Sangria janela(*dados, tipo);
        janela.edtHistorico->setText(QString::fromLatin1(historico));
        janela.edtValor->setText(QStringLiteral("50,00"));
        Salvar(janela, nome);
    }
    TfrmReimprimir reimpressao(*dados);
    Salvar(reimpressao, "pdv-reimpressao");
    TFrmSupervisor supervisor(nullptr, QStringLiteral("Cancelar o item 2 da venda"));
    Salvar(supervisor, "pdv-supervisor");
    TFrmRemoveProduto remover([](const QString&) { return true; });
    Salvar(remover, "pdv-remover-item");
    TfrmAlteraPrecoItem preco(Decimal(490, 2));
    Salvar(preco, "pdv-alterar-preco");
}

// The searches and back-office windows the till's menus open.
TEST_F(GaleriaJanelasDoCaixa, PesquisasDevolucaoAuditoriaTransferenciaEEmail) {
    TFrmBuscaPreco preco(*dados);
    Salvar(preco, "pdv-consulta-de-preco");
    TfrmPesquisaProduto pesquisa(*dados);
    Salvar(pesquisa, "pdv-pesquisa-detalhada");
    TfrmPesquisa vendas(*dados);
    Salvar(vendas, "pdv-pesquisa-de-vendas");
    TfrmDevolucaoPDV devolucao(*dados);
    Salvar(devolucao, "pdv-devolucao");
    TfrmAuditoriaCancelamentos auditoria(*dados);
    Salvar(auditoria, "pdv-auditoria-de-cancelamentos");
    TfrmTransferencia transferencia(*dados);
    Salvar(transferencia, "transferencia-entre-contas");
    TFrmEmail email(dados->Conexao, 1);
    Salvar(email, "email-do-documento");
}
