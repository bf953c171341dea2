// The icon columns of the product list, clicked in the list window: the
// stock adjustment of the product, its stock card and its web search.
#include "app/Subsistemas.h"
#include "catalog/BuscaWeb.h"
#include "catalog/telas/FrmAcerta.h"
#include "catalog/telas/FrmBuscaWeb.h"
#include "catalog/telas/FrmCardex.h"
#include "catalog/telas/FrmMovManual.h"
#include "ui/kit/Botao.h"
#include "catalog/telas/FrmProdutos.h"
#include "catalog/telas/QuandoAbrir.h"
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Abas.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class IconesDaLista : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, EXIBE_ESTOQUE_FISCAL) values (1, 'LOJA TESTE', 'N') matching (CODIGO)");
        Sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'ROUPAS', 'S') matching (EMPRESA, CODIGO)");
        Sql("update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)");
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'S', 'S') matching (CODIGO)");
        for (const char* tela : {"MnProdutos", "MnAcerta"})
            if (Texto(QStringLiteral("select count(*) from TELAS where TELA = '%1'").arg(tela)) == "0")
                Sql(QStringLiteral("insert into TELAS (CODIGO, TELA, NOME) values ((select coalesce(max(CODIGO), 0) + 1 "
                                   "from TELAS), '%1', '%1')").arg(tela));
        AjustaPermissoes(*dados);
        dados->eSupervisor = true;
        dados->vUsuario = QStringLiteral("GERENTE");
        Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, ATIVO, CODBARRA) "
            "values (1, 1, 'CAMISA POLO AZUL', 1, 'UN', '2020-01-01', 10, 'S', '7891000100103')");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{std::max(0, int(p.botoes.indexOf(QStringLiteral("Sim")))), {}};
        });
        RegistrarSubsistemas(registro);
    }
    void TearDown() override {
        lista.reset();
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    void AbrirLista() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnProdutos);
        ASSERT_NE(t, nullptr);
        lista.reset(qobject_cast<TfrmProdutos*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnProdutos, nullptr})));
        ASSERT_TRUE(lista);
        lista->show();
    }
    void Clicar(const char* coluna) {
        const int col = lista->Modelo()->Campos().indexOf(QLatin1String(coluna));
        ASSERT_TRUE(lista->grade->Coluna(col)->Visivel()) << coluna;
        const QModelIndex i = lista->Modelo()->index(0, col);
        lista->grade->scrollTo(i);
        QTest::mouseClick(lista->grade->viewport(), Qt::LeftButton, {}, lista->grade->visualRect(i).center());
    }
    QString Estoque() {
        return TCampo(QString(), lista->Modelo()->Valor(0, lista->Modelo()->Campos().indexOf("QTD_ATUAL"))).ComoDecimal().ParaTexto();
    }

    TRegistroShell registro;
    std::unique_ptr<TfrmProdutos> lista;
    QStringList dialogos;
};

// The stock column opens the manual movement on the row's product; an entry
// recorded there shows in the list at once and on the product's stock card.
TEST_F(IconesDaLista, SaldoPeloIconeAbreAMovimentacaoEAEntradaVaiAFicha) {
    Sql("update PRODUTO set PR_CUSTO = 2, PR_VENDA = 5 where CODIGO = 1");
    AbrirLista();
    bool abriu = false;
    QuandoAbrir<TFrmMovManual>([](TFrmMovManual* m) {
        EXPECT_EQ(m->findChild<QLabel*>("Label5")->text(), "CAMISA POLO AZUL");
        EXPECT_EQ(m->findChild<QLabel*>("edtsaldo")->text(), "10,00");
        EXPECT_EQ(m->Edit1->text(), "0");
        EXPECT_EQ(m->Edit2->text(), "5,00");
        EXPECT_FALSE(m->Edit2->isEnabled()) << "o preco de venda so no acerto de preco";
        QTest::mouseClick(m->FBtOper[0], Qt::LeftButton);
        EXPECT_EQ(m->Edit3->text(), "ENTRADA MANUAL CAD.PRODUTO");
        m->Edit1->setText("4");
        EXPECT_EQ(m->lblFinal->text(), "14,00");
        m->Edit4->setText("3,50");
        QTest::keyClick(m, Qt::Key_F2);
        EXPECT_FALSE(m->isVisible()) << "gravou e fechou";
    }, &abriu);
    Clicar("ALT_SALDO");
    EXPECT_TRUE(abriu);
    EXPECT_EQ(Texto("select QTD_ATUAL from PRODUTO where CODIGO = 1"), "14.000000");
    EXPECT_EQ(Estoque().toDouble(), 14.0);
    bool ficha = false;
    QuandoAbrir<TFrmCardex>([](TFrmCardex* f) {
        EXPECT_EQ(f->abas->Itens().value(1), "Entrada Manual");
        EXPECT_EQ(f->Ficha().Listas[1].Linhas.size(), 1u);
        EXPECT_EQ(f->Ficha().Resumos[1], QString::fromUtf8("Entrada manual   ·   1 lançamento   ·   Estoque 4   ·   Contábil 0"));
        f->reject();
    }, &ficha);
    Clicar("IMPRIME_TICKET");
    EXPECT_TRUE(ficha);
}

// Without the right to edit, or in a company that keeps a fiscal balance,
// the stock column opens nothing and changes nothing.
TEST_F(IconesDaLista, SaldoPeloIconeRecusadoSemDireitoOuComSaldoFiscal) {
    struct TCaso {
        const char* nome;
        const char* sql;
        QStringList avisos;
    };
    const TCaso casos[] = {
        {"saldo fiscal", "update EMPRESA set EXIBE_ESTOQUE_FISCAL = 'S' where CODIGO = 1",
         {"Atenção / Não Permitido para empresas que controlam saldo Fiscal"}},
        {"sem editar", "update PEMISSOES set EDITAR = 'N' where FKUSUARIO = 1", {}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("update EMPRESA set EXIBE_ESTOQUE_FISCAL = 'N' where CODIGO = 1");
        Sql("update PEMISSOES set EDITAR = 'S' where FKUSUARIO = 1");
        Sql(QString::fromLatin1(c.sql));
        dialogos.clear();
        AbrirLista();
        bool abriu = false;
        QPointer<QTimer> espera = QuandoAbrir<TFrmMovManual>([](TFrmMovManual* a) { a->reject(); }, &abriu);
        Clicar("ALT_SALDO");
        QTest::qWait(100);
        EXPECT_FALSE(abriu);
        EXPECT_EQ(dialogos, c.avisos);
        EXPECT_EQ(Texto("select QTD_ATUAL from PRODUTO where CODIGO = 1"), "10.000000");
        if (espera) espera->deleteLater();
        lista.reset();
    }
}

// The history column shows the product's stock card: each list with its
// summary, the header cards and totals; a card click goes to its list.
TEST_F(IconesDaLista, HistoricoPeloIconeMostraAFichaDoProduto) {
    Sql("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S, TRANSACAO) values "
        "(1, 1, '2026-01-02', 5, 0, 'E', 'ENTRADA MANUAL CAD.PRODUTO')");
    Sql("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S, TRANSACAO) values "
        "(2, 1, '2026-01-03', 2, 0, 'S', 'PERDAS/DISCARTES')");
    Sql("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S, TRANSACAO) values "
        "(3, 1, '2026-01-04', 1.5, 0, 'S', 'SAIDA MANUAL CAD.PRODUTO')");
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, DATA_EMISSAO) values (1, 'F', 1, '2026-01-05')");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, VALOR_ITEM, TOTAL) values (1, 1, 1, 1, 3, 4.5, 13.5)");
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, DATA_EMISSAO) values (2, 'C', 1, '2026-01-05')");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, VALOR_ITEM, TOTAL) values (2, 2, 1, 1, 9, 4.5, 40.5)");
    Sql("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, DATA_EMISSAO) values (1, 10, 'T', '2026-01-05')");
    Sql("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, DATA_EMISSAO) values (2, 11, 'O', '2026-01-05')");
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, TOTAL) values (1, 1, 1, 3, 4.5, 13.5)");
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, TOTAL) values (2, 2, 1, 1, 4.5, 4.5)");
    AbrirLista();
    bool abriu = false;
    QuandoAbrir<TFrmCardex>([](TFrmCardex* f) {
        EXPECT_EQ(f->LBLNomeProd->text(), QString::fromUtf8("7891000100103 - CAMISA POLO AZUL   ·   Estoque atual 10"));
        const auto& r = f->Ficha().Resumos;
        EXPECT_EQ(r[0], QString::fromUtf8("Entrada por XML   ·   0 lançamentos   ·   Qtd 0   ·   R$ 0,00"));
        EXPECT_EQ(r[1], QString::fromUtf8("Entrada manual   ·   1 lançamento   ·   Estoque 5   ·   Contábil 0"));
        EXPECT_EQ(r[2], QString::fromUtf8("Saídas pelo PDV   ·   1 lançamento   ·   Qtd 3   ·   R$ 13,50"));
        EXPECT_EQ(r[4], QString::fromUtf8("Saídas por NFC-e   ·   2 lançamentos   ·   Qtd 4   ·   Transmitida 3   ·   R$ 18,00"));
        EXPECT_EQ(r[5], QString::fromUtf8("Saída manual   ·   1 lançamento   ·   Estoque 1,5   ·   Contábil 0"));
        EXPECT_EQ(r[6], QString::fromUtf8("Perdas e descartes   ·   1 lançamento   ·   Qtd 2"));
        EXPECT_EQ(f->lblVendas->text(), "VENDAS\n3");
        EXPECT_EQ(f->lblPerdas->text(), "PERDAS\n2");
        EXPECT_EQ(f->lblValorTotal2->text(), "R$ 31,50");
        QTest::mouseClick(f->lblPerdas, Qt::LeftButton);
        EXPECT_EQ(f->abas->Indice(), 6);
        EXPECT_EQ(f->lblSecao->text(), r[6]);
        QTest::keyClick(f, Qt::Key_F7);
        f->reject();
    }, &abriu);
    QString impresso;
    GanchosRelatorio().Exibir = [&impresso](const QString& caminho, const QString&, const std::function<void()>&,
                                            const QString&, const QString&) { impresso = LerTexto(caminho); };
    Clicar("IMPRIME_TICKET");
    GanchosRelatorio().Exibir = {};
    EXPECT_TRUE(abriu);
    for (const char* trecho : {"Histórico de Movimentação", "Perdas e descartes", "PERDAS/DISCARTES", "Venda 1", "NFC-e 11",
                               "Contingência", "13,50"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(trecho))) << trecho;
}

// A product without movement: every list empty, the cards at zero, and
// nothing to print.
TEST_F(IconesDaLista, FichaSemMovimentoNaoImprime) {
    TFrmCardex f(*dados, 1, "Produto");
    EXPECT_EQ(f.LBLNomeProd->text(), QString::fromUtf8("7891000100103 - CAMISA POLO AZUL   ·   Estoque atual 10"));
    for (const QString& resumo : f.Ficha().Resumos) EXPECT_TRUE(resumo.contains(QString::fromUtf8("   ·   0 lançamentos"))) << resumo.toStdString();
    EXPECT_EQ(f.lblCompras->text(), "COMPRAS\n0");
    EXPECT_EQ(f.lblValorTotal1->text(), "R$ 0,00");
    f.GerarRelatorioHTML();
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Sem movimento / Este produto ainda não tem movimento para imprimir.")});
}

// The web column opens the search with the product's description; the
// chosen site's address goes to the browser and the window closes. A blank
// text does nothing and the window stays.
TEST_F(IconesDaLista, BuscaNaWebPeloIcone) {
    Sql("update or insert into GRID_COLUNA_CONFIG (FK_EMPRESA, GRID, CAMPO, VISIVEL) values (1, 'PRODUTOS', 'CHATBOOT', "
        "'S') matching (FK_EMPRESA, GRID, CAMPO)");
    QStringList abertos;
    const auto antes = Desktop().IniciarDestacado;
    Desktop().IniciarDestacado = [&abertos](const QString&, const QStringList& argumentos) {
        abertos << argumentos;
        return true;
    };
    AbrirLista();
    bool abriu = false;
    QuandoAbrir<TFrmBuscaWeb>([&abertos](TFrmBuscaWeb* b) {
        EXPECT_EQ(b->edtbusca->text(), "CAMISA POLO AZUL");
        EXPECT_EQ(b->cmbSite->currentIndex(), 0);
        const QString texto = b->edtbusca->text();
        b->edtbusca->setText("   ");
        b->Buscar();
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(abertos.isEmpty());
        b->edtbusca->setText(texto);
        b->cmbSite->setCurrentIndex(SitesDaBuscaWeb().indexOf("Mercado Livre"));
        b->Buscar();
        EXPECT_FALSE(b->isVisible());
    }, &abriu);
    Clicar("CHATBOOT");
    Desktop().IniciarDestacado = antes;
    EXPECT_TRUE(abriu);
    EXPECT_EQ(abertos, QStringList{"https://lista.mercadolivre.com.br/CAMISA-POLO-AZUL"});
}

TEST(BuscaWeb, EnderecoDeCadaSite) {
    struct TCaso {
        const char* site;
        QString texto, endereco;
    };
    const TCaso casos[] = {
        {"Google Shopping", "CAMISA POLO AZUL", "https://www.google.com.br/search?q=CAMISA+POLO+AZUL&tbm=shop"},
        {"Mercado Livre", " CAMISA POLO", "https://lista.mercadolivre.com.br/-CAMISA-POLO"},
        {"Ponto Frio", "TV 50", "https://www.pontofrio.com.br/TV-50/b"},
        {"Ali-Express", "CAPA", "https://pt.aliexpress.com/wholesale?catId=0&SearchText=CAPA"},
        // A text that would start another part of the address stays search text.
        {"Amazon Brasil", "C&A 100% /X?#", "https://www.amazon.com.br/s?k=C%26A+100%25+%2FX%3F%23"},
        // Accented letters go percent-encoded as UTF-8.
        {"Mercado Livre", QString::fromUtf8("CAFÉ AÇÚCAR"), "https://lista.mercadolivre.com.br/CAF%C3%89-A%C3%87%C3%9ACAR"},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(EnderecoDaBuscaWeb(SitesDaBuscaWeb().indexOf(QLatin1String(c.site)), c.texto), c.endereco) << c.site;
    EXPECT_EQ(SitesDaBuscaWeb().size(), 15);
    EXPECT_TRUE(EnderecoDaBuscaWeb(15, "X").isEmpty());
}
}  // namespace

// Stock is stored with six places; the list shows the balances with three,
// whole units and weighed ones alike, and its sign.
TEST_F(IconesDaLista, SaldosDaListaComTresCasas) {
    Sql("update EMPRESA set EXIBE_ESTOQUE_FISCAL = 'S' where CODIGO = 1");
    const struct {
        const char* atual;
        const char* fiscal;
        const char* atacado;
        const char* visto;   // QTD_ATUAL | QTD_FISCAL | QTD_ATACADO as drawn
    } casos[] = {{"10", "0", "12", "10,000 | 0,000 | 12,000"},
                 {"1.234567", "0.5", "0.25", "1,235 | 0,500 | 0,250"},
                 {"-2.5", "1234.5", "1000", "-2,500 | 1.234,500 | 1.000,000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.visto);
        Sql(QStringLiteral("update PRODUTO set QTD_ATUAL = %1, QTD_FISCAL = %2, QTD_ATACADO = %3 where CODIGO = 1")
                .arg(QLatin1String(c.atual), QLatin1String(c.fiscal), QLatin1String(c.atacado)));
        AbrirLista();
        QStringList vistos;
        for (const char* campo : {"QTD_ATUAL", "QTD_FISCAL", "QTD_ATACADO"}) {
            const int col = lista->Modelo()->Campos().indexOf(QLatin1String(campo));
            ASSERT_GE(col, 0) << campo;
            const QVariant v = lista->Modelo()->index(0, col).data(Qt::EditRole);
            vistos << TextoDeExibicao(v, TipoDoValor(v), lista->grade->Coluna(col)->Formato);
        }
        EXPECT_EQ(vistos.join(QStringLiteral(" | ")), QString::fromUtf8(c.visto));
    }
}
