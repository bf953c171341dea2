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
#include "pos/ComponenteTef.h"
#include "pos/ServicosPDV.h"
#include "pos/telas/DialogosTef.h"
#include "pos/telas/FrmConsultaTransacoesSuperTEF.h"
#include "pos/telas/FrmMesas.h"
#include "pos/telas/frmImportar.h"
#include "pos/telas/frmImportarPDV.h"
#include "pos/telas/frmReimprimirPedido.h"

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
        Fotografar(&janela, nome);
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

// The tables register, the card-service query, the imports, the order
// reprint and the card terminal's dialogs; the terminal's progress window as
// the installed operator shows it (both panels and a QR code), gone at the end.
TEST_F(GaleriaJanelasDoCaixa, MesasImportacaoReimpressaoDoPedidoECartao) {
    Abrir();
    TfrmMesas mesas(*dados);
    Salvar(mesas, "pdv-cadastro-de-mesas");
    TfrmConsultaTransacoesSuperTEF supertef(*dados);
    Salvar(supertef, "pdv-consulta-supertef");
    TfrmImportarPDV importar(*dados, tela->Venda());
    Salvar(importar, "pdv-importar");
    for (TListaImportacao lista : {TListaImportacao::Pedido, TListaImportacao::Orcamento, TListaImportacao::PreVenda}) {
        TfrmImportar janela(*dados, tela->Venda(), lista);
        Salvar(janela, QStringLiteral("pdv-importar-lista-%1").arg(static_cast<int>(lista)));
    }
    TfrmReimprimirPedido pedido(*dados);
    Salvar(pedido, "pdv-reimpressao-do-pedido");
    TFormExibeMensagem mensagem;
    mensagem.SetMensagem(QStringLiteral("INSIRA OU PASSE O CARTAO"));
    Salvar(mensagem, "pdv-tef-mensagem");
    TFormMenuTEF menu;
    menu.Preencher(QStringLiteral("PARCELAMENTO"), {QStringLiteral("1 - A VISTA"), QStringLiteral("2 - PARCELADO")}, 0, true);
    Salvar(menu, "pdv-tef-menu");
    TFormObtemCampo campo;
    Salvar(campo, "pdv-tef-campo");
    InstalarDialogosTef(*dados);
    const std::shared_ptr<IOperadorTef> operador = OperadorTef();
    operador->Mensagem(QStringLiteral("INSIRA OU PASSE O CARTAO"), QStringLiteral("operador"), -1);
    operador->Mensagem(QStringLiteral("DIGITE A SENHA"), QStringLiteral("cliente"), -1);
    operador->QRCode(QStringLiteral("00020101021226860014br.gov.bcb.pix"));
    QWidget* progresso = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmTef") && w->isVisible()) progresso = w;
    ASSERT_NE(progresso, nullptr);
    CabeNaTela(progresso, QStringLiteral("pdv-tef-progresso"));
    EXPECT_TRUE(progresso->grab().save(PastaDaGaleria() + QStringLiteral("pdv-tef-progresso.png")));
    operador->Terminou();
    EXPECT_FALSE(progresso->isVisible());
    DefinirOperadorTef({});
}
