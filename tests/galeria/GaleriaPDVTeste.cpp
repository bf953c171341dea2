// The till drawn into the gallery at the two screen sizes it is laid out for:
// empty, with items, and with the description search open.
#include "galeria/CabeNaTela.h"
#include "pos_telas/BaseTelaPDV.h"
#include "pos/ServicosPDV.h"
#include "pos/ComponenteTef.h"
#include "pos/telas/DialogosTef.h"
#include "pos/telas/FormMotivo.h"
#include "pos/telas/FrmBuscaPreco.h"
#include "pos/telas/FrmConsultaTransacoesSuperTEF.h"
#include "pos/telas/FrmMesas.h"
#include "pos/telas/frmAuditoriaCancelamentos.h"
#include "pos/telas/frmDevolucaoPDV.h"
#include "pos/telas/frmImportar.h"
#include "pos/telas/frmImportarPDV.h"
#include "pos/telas/frmReimprimir.h"
#include "pos/telas/frmReimprimirPedido.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
QString PastaDaGaleriaPDV() {
    QString p = QString::fromLocal8Bit(qgetenv("ARERAV_GALERIA"));
    if (p.isEmpty()) p = QStringLiteral(ARERAV_BIN_DIR "/../artefatos/galeria/telas");
    QDir().mkpath(p);
    return QDir::cleanPath(p) + '/';
}

class GaleriaPDV : public TesteTelaPDV, public ::testing::WithParamInterface<QSize> {
protected:
    void Salvar(const QString& nome) {
        QApplication::processEvents();
        const QSize t = GetParam();
        const QPixmap px = tela->grab();
        ASSERT_FALSE(px.isNull());
        EXPECT_EQ(px.size(), t);
        EXPECT_TRUE(px.save(PastaDaGaleriaPDV() + QStringLiteral("pdv-%1-%2x%3.png").arg(nome).arg(t.width()).arg(t.height())));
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
    EXPECT_TRUE(px.save(PastaDaGaleriaPDV() + QStringLiteral("pdv-motivo.png")));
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

// The till's smaller windows: each fits the 1366x768 screen with every button
// inside it, and goes to the gallery.
TEST_F(TesteTelaPDV, GaleriaDasJanelasDoCaixa) {
    Abrir();
    const auto salvar = [](QWidget* w) {
        w->show();
        QApplication::processEvents();
        CabeNaTela(w, w->objectName());
        const QPixmap px = w->grab();
        ASSERT_FALSE(px.isNull()) << w->objectName().toStdString();
        EXPECT_TRUE(px.save(PastaDaGaleriaPDV() + QStringLiteral("pdv-janela-%1.png").arg(w->objectName())));
        w->close();
    };
    TfrmMesas mesas(*dados);
    salvar(&mesas);
    TFrmBuscaPreco preco(*dados);
    salvar(&preco);
    TfrmConsultaTransacoesSuperTEF supertef(*dados);
    salvar(&supertef);
    TfrmAuditoriaCancelamentos auditoria(*dados);
    salvar(&auditoria);
    TfrmDevolucaoPDV devolucao(*dados);
    salvar(&devolucao);
    TfrmImportarPDV importar(*dados, tela->Venda());
    salvar(&importar);
    for (TListaImportacao lista : {TListaImportacao::Pedido, TListaImportacao::Orcamento, TListaImportacao::PreVenda}) {
        TfrmImportar janela(*dados, tela->Venda(), lista);
        janela.setObjectName(janela.objectName() + QString::number(static_cast<int>(lista)));
        salvar(&janela);
    }
    TfrmReimprimir nfce(*dados);
    salvar(&nfce);
    TfrmReimprimirPedido pedido(*dados);
    salvar(&pedido);
    TFormExibeMensagem mensagem;
    mensagem.SetMensagem(QStringLiteral("INSIRA OU PASSE O CARTAO"));
    salvar(&mensagem);
    TFormMenuTEF menu;
    menu.Preencher(QStringLiteral("PARCELAMENTO"), {QStringLiteral("1 - A VISTA"), QStringLiteral("2 - PARCELADO")}, 0, true);
    salvar(&menu);
    TFormObtemCampo campo;
    salvar(&campo);
    // The terminal's progress window, as the installed operator shows it: the
    // operator's and the customer's messages and a QR code; gone at the end.
    InstalarDialogosTef(*dados);
    const std::shared_ptr<IOperadorTef> operador = OperadorTef();
    operador->Mensagem(QStringLiteral("INSIRA OU PASSE O CARTAO"), QStringLiteral("operador"), -1);
    operador->Mensagem(QStringLiteral("DIGITE A SENHA"), QStringLiteral("cliente"), -1);
    operador->QRCode(QStringLiteral("00020101021226860014br.gov.bcb.pix"));
    QWidget* progresso = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmTef") && w->isVisible()) progresso = w;
    ASSERT_NE(progresso, nullptr);
    CabeNaTela(progresso, progresso->objectName());
    EXPECT_TRUE(progresso->grab().save(PastaDaGaleriaPDV() + QStringLiteral("pdv-janela-FrmTef.png")));
    operador->Terminou();
    EXPECT_FALSE(progresso->isVisible());
    DefinirOperadorTef({});
}
