// The serial of the unit sold, asked by the till for a product that controls
// serials: chosen by scan or from the available list, refused when sold or
// out for warranty, registered at the till with a supervisor, and nothing
// enters when the cashier leaves the window without one.
#include "BaseTelaPDV.h"
#include "access/FrmSupervisor.h"
#include "access/SenhaUsuario.h"
#include "pos/telas/frmPedirSerie.h"
#include "ui/kit/Botao.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {
// Drives the till window through its serial prompt and judges the outcome by the database, the PDV
// log and the window's own texts. SetUp puts company 1 in quick mode and gives product 30 two
// available serials and one set aside. Vender is the path the tests share: it arms a handler for
// the serial window, scans the product, lets the caller act inside the window, closes it if it is
// still open and returns what was seen. Series then tells what reached the sale. Abrir must run
// before either of them, as both use the open till.
class SerieNaTela : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
        Produto(30, "CELULAR MODELO X", "900.00", "7891000100301", "SERIAL|'S'");
        // The entry dates run against the codes, so a list sorted by code would show SN001 first
        // and fail the order expected below.
        Serie(1, "SN001", "D", "2024-01-02");
        Serie(2, "SN002", "D", "2024-01-01");
        // Situation G keeps this serial out of the list although its entry date ties with the
        // earliest one.
        Serie(3, "SN003", "G", "2024-01-01");
    }
    void Serie(int codigo, const char* numero, const char* situacao, const char* entrada) {
        Sql(QStringLiteral("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO, DATA_ENTRADA) values "
                           "(%1, 30, '%2', '%3', '%4')")
                .arg(codigo)
                .arg(QLatin1String(numero), QLatin1String(situacao), QLatin1String(entrada)));
    }
    // Gives the items of the current sale as "product:serial" separated by spaces, in ITEM order.
    // The left join keeps an item without a serial, shown as "10:-", and a sale with no items
    // gives an empty text.
    QString Series() {
        return Texto(QStringLiteral("select list(D.ID_PRODUTO || ':' || coalesce(S.NUMERO_SERIE, '-'), ' ') from (select * "
                                    "from VENDAS_DETALHE where FKVENDA = %1 order by ITEM) D left join PRODUTO_SERIAL S on "
                                    "S.CODIGO = D.ID_SERIAL")
                         .arg(tela->Venda().Codigo()));
    }
    // Scans the product and runs `passos` in its serial window; the window's texts come back.
    QStringList Vender(std::function<void(TfrmPedirSerie*)> passos) {
        QStringList vistos;
        // Armed before the scan, because the handler has to act while the serial window is open.
        // Capturing vistos by reference relies on the handler running before Vender returns.
        AoAparecer(QStringLiteral("frmPedirSerie"), [passos, &vistos](QWidget* w) {
            auto* f = static_cast<TfrmPedirSerie*>(w);
            QApplication::setActiveWindow(f);
            // Column 1 holds the serial number. A row that does not exist yields an invalid index
            // and so an empty text, which is how a list of one unit reads as {"SN002", ""}.
            vistos << f->grdSeries->model()->index(0, 1).data().toString().trimmed()
                   << f->grdSeries->model()->index(1, 1).data().toString().trimmed();
            passos(f);
            // An accepted serial has already closed the window, so two texts come back; a window
            // still open adds its message and the F6 mark, making four. The size of the result
            // therefore tells acceptance from refusal. Rejecting here also keeps the test from
            // waiting on the window.
            if (f->isVisible()) {
                vistos << f->lblMensagem->text() << (f->btnCadastrar->isVisible() ? "F6" : "");
                f->reject();
            }
        });
        Digitar("7891000100301");
        Enter();
        // The handler made the serial window the active one; the till must be active again for
        // later keys and focus checks.
        QApplication::setActiveWindow(tela.get());
        return vistos;
    }
    // Selects the old text first so that a second scan in the same window replaces it instead of
    // being appended.
    static void Bipar(TfrmPedirSerie* f, const QString& serie) {
        f->edtSerie->selectAll();
        QTest::keyClicks(f->edtSerie, serie);
        QTest::keyClick(f->edtSerie, Qt::Key_Return);
    }
};

TEST_F(SerieNaTela, ASerieBipadaOuEscolhidaNaListaVaiComOItem) {
    Abrir();
    // The list shows the available units by entry date; the scan may be typed in lower case.
    EXPECT_EQ(Vender([](TfrmPedirSerie* f) { Bipar(f, "sn001"); }), (QStringList{"SN002", "SN001"}));
    EXPECT_EQ(Series(), "30:SN001");
    // Selling also moves the unit from D to V, which is what takes it off the list in the next
    // sale of the product.
    EXPECT_EQ(Texto("select SITUACAO from PRODUTO_SERIAL where CODIGO = 1"), "V");
    // Sold, it leaves the list; the arrow and Enter choose from it.
    EXPECT_EQ(Vender([](TfrmPedirSerie* f) {
                  QTest::keyClick(f->edtSerie, Qt::Key_Down);
                  QTest::keyClick(f->grdSeries, Qt::Key_Return);
              }),
              (QStringList{"SN002", ""}));
    EXPECT_EQ(Series(), "30:SN001 30:SN002");
    // The chained filters must all match the same log line, so product, serial and code are proved
    // together.
    EXPECT_EQ(LinhasDoLog("PDV").filter("serie escolhida").filter("produto 30 serie SN002 codigo 2").size(), 1);
}

TEST_F(SerieNaTela, SerieRecusadaNaoEscolheENadaEntraAoSairSemSerie) {
    // Marks SN002 as sold and, further down, ties it to an item of the sale now open, so the
    // refusal can name that sale's code.
    Sql("update PRODUTO_SERIAL set SITUACAO = 'V' where CODIGO = 2");
    Abrir();
    // An ordinary product goes in first. It supplies the item that SN002 points to, and its "10:-"
    // is the content that must stay unchanged after each refusal.
    Digitar("7891000100103");
    Enter();
    const int itemVendido = Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1").arg(tela->Venda().Codigo())).toInt();
    Sql(QStringLiteral("update PRODUTO_SERIAL set FK_VENDA_ITEM = %1 where CODIGO = 2").arg(itemVendido));
    const struct {
        const char* serie;
        const char* mensagem;
        bool f6;
    } casos[] = {
        {"SN002", "A série SN002 já foi vendida (venda %1).", false},
        {"SN003", "A série SN003 voltou como avaria ou garantia e está fora da venda. Quem libera é o cadastro de séries do "
                  "produto.",
         false},
        {"SN999", "A série SN999 não está cadastrada neste produto. Confira o número, ou cadastre com o supervisor (F6).", true},
        {"", "Bipe a série, ou escolha uma na lista e tecle Enter.", false},
    };
    // The four cases run on the same sale: if one of them let an item in, its own check of Series
    // would already show it.
    for (const auto& c : casos) {
        const QStringList vistos = Vender([&c](TfrmPedirSerie* f) { Bipar(f, QString::fromUtf8(c.serie)); });
        ASSERT_EQ(vistos.size(), 4) << c.serie;
        // The sale code fills %1 in the SN002 message; Qt leaves a text without a placeholder as
        // it is, so the other messages pass through unchanged.
        EXPECT_EQ(vistos[2], QString::fromUtf8(c.mensagem).arg(tela->Venda().Codigo())) << c.serie;
        // F6 is offered for the unknown number alone. A sold or set-aside serial is already
        // registered, and an empty scan has nothing to register.
        EXPECT_EQ(vistos[3], c.f6 ? "F6" : "") << c.serie;
        EXPECT_EQ(Series(), "10:-") << c.serie;
    }
    // Three refusals against four exits without a serial: the empty scan counts as not informed,
    // but not as refused.
    EXPECT_EQ(LinhasDoLog("PDV").filter("serie recusada").size(), 3);
    EXPECT_EQ(LinhasDoLog("PDV").filter("serie nao informada").filter("produto 30: o item nao entrou").size(), 4);
    EXPECT_TRUE(tela->EdtProdutoP->hasFocus());
}

TEST_F(SerieNaTela, SerieNovaCadastradaComOSupervisorEntraNaVenda) {
    // Frees code 7, so the supervisor inserted next does not collide with a user that may already
    // have it.
    Sql("delete from USUARIOS where CODIGO = 7");
    // The password goes in as FormaArmazenada produces it, since the supervisor window is later
    // given the plain text and has to match the two.
    Sql(QStringLiteral("insert into USUARIOS (CODIGO, LOGIN, SENHA, SUPERVISOR, ATIVO, SENHA_CASO) values (7, 'CHEFE', '%1', "
                       "'S', 'S', 'S')")
            .arg(uSenhaUsuario::FormaArmazenada(QStringLiteral("chefe"))));
    Abrir();
    // Refused by the supervisor: nothing registered, nothing sold.
    Vender([this](TfrmPedirSerie* f) {
        Bipar(f, "NOVA-77");
        // This second handler is armed from inside the first, just before F6 opens the supervisor
        // window on top of the serial window.
        AoAparecer(QStringLiteral("FrmSupervisor"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        QTest::keyClick(f->edtSerie, Qt::Key_F6);
    });
    EXPECT_EQ(Texto("select count(*) from PRODUTO_SERIAL where NUMERO_SERIE = 'NOVA-77'"), "0");
    EXPECT_EQ(LinhasDoLog("PDV").filter("cadastro de serie no caixa negado").size(), 1);
    // The same number is tried again after the denial. It can be registered now only because the
    // refused attempt left no row behind.
    Vender([this](TfrmPedirSerie* f) {
        Bipar(f, "NOVA-77");
        AoAparecer(QStringLiteral("FrmSupervisor"), [](QWidget* w) {
            auto* s = static_cast<TFrmSupervisor*>(w);
            s->cbQuem->setCurrentIndex(s->cbQuem->findText(QStringLiteral("CHEFE")));
            s->edSenha->setText(QStringLiteral("chefe"));
            QTest::keyClick(s, Qt::Key_Return);
        });
        QTest::keyClick(f->edtSerie, Qt::Key_F6);
    });
    // Registering is enough to choose the serial: the item enters the sale without a second scan
    // of NOVA-77.
    EXPECT_EQ(Series(), "30:NOVA-77");
    EXPECT_EQ(LinhasDoLog("PDV").filter("serie cadastrada no caixa").filter("produto 30 serie NOVA-77 supervisor 7").size(), 1);
}

TEST_F(SerieNaTela, NoModoNormalASerieVemAntesDaQuantidadeEDoPreco) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'N' where CODIGO = 1");
    Abrir();
    Vender([](TfrmPedirSerie* f) { Bipar(f, "SN002"); });
    // In normal mode the accepted serial is held while the till asks for the rest. The sale stays
    // empty until Enter has passed through quantity and price.
    EXPECT_EQ(Series(), "");
    EXPECT_TRUE(tela->edtQtdP->hasFocus());
    Enter(tela->edtQtdP);
    Enter(tela->edtPrecoP);
    EXPECT_EQ(Series(), "30:SN002");
}
}  // namespace
