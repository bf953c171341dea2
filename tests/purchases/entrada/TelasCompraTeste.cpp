// The purchase list opened the way the main window opens it, and the whole
// entry through its windows: the supplier's XML read, one line linked and
// one registered, finalised, parcelled from the duplicatas, purchase 'F';
// then cancelled from the list.
#include "catalog/CadastroProduto.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/telas/FrmCPParcela.h"
#include "purchases/telas/FrmCancelaCompra.h"
#include "purchases/telas/FrmCadCompra.h"
#include "purchases/telas/FrmCompra.h"
#include "purchases/telas/FrmManifesto.h"
#include "registers/telas/PecasDasTelas.h"
#include "purchases/telas/FrmXml.h"
#include "purchases/telas/RegistroCompras.h"
#include "registers/PessoaDeTeste.h"
#include "support/GanchosDasTelas.h"
#include "support/TitulosDaGrade.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QFile>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

bool TestesPrecisamDeTela() { return true; }

namespace {
class TelasCompra : public CompraDeTeste {
protected:
    void SetUp() override {
        CompraDeTeste::SetUp();
        TirarJanelasInstaladas();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(": ") + p.mensagem.left(600);
            // Like Enter on the default button, unless the test names the caption to click.
            const int botao = respostas.isEmpty() ? p.padrao : int(p.botoes.indexOf(respostas.takeFirst()));
            return TRespostaDialogo{botao, textos.isEmpty() ? QString() : textos.takeFirst()};
        });
        RegistrarTelasCompras(registro);
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        TirarJanelasInstaladas();
        CompraDeTeste::TearDown();
    }
    TRegistroShell registro;
    std::unique_ptr<TfrmCompra> tela;
    QStringList dialogos, textos;
    QStringList respostas;
};

TEST_F(TelasCompra, DoXmlACompraFechadaPelasJanelas) {
    Produto(70, "ARROZ DA CASA 5KG", "", "25.00");
    Sql("insert into MARCA (CODIGO, DESCRICAO, ATIVO) values (1, 'CASA', 'S')");
    Sql("insert into IBPT (CODIGO, DESCRICAO) values ('22030000', 'CERVEJAS DE MALTE')");
    TItemDeTeste arroz;
    arroz.cProd = "AR5";
    arroz.qCom = arroz.qTrib = "4";
    arroz.vProd = "80.00";
    TItemDeTeste novo;
    novo.cProd = "FE1";
    novo.xProd = "FEIJAO CARIOCA 1KG";
    novo.qCom = novo.qTrib = "10";
    novo.vProd = "70.00";
    TNotaDeTeste t;
    t.itens = {arroz, novo};
    t.dups = {{"001", "2027-01-19", "150.00"}};
    const QString arquivo = ArtefatoCompra(QStringLiteral("pelas-janelas.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NotaAssinada(t));
    }
    const TTelaRegistrada* r = registro.Achar(ItemMenu::MnCompra);
    ASSERT_TRUE(r) << "sem linha no registro o item fica em breve";
    tela.reset(qobject_cast<TfrmCompra*>(r->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    ASSERT_TRUE(tela);
    tela->show();
    tela->PerguntarOrigem = [] { return 1; };
    int compra = 0;
    tela->AbrirXml = [&] {
        TFrmXml x(*dados, tela.get());
        x.EscolherArquivo = [&] { return arquivo; };
        x.PesquisarProduto = [](const QString&) { return 70; };
        // The operator completes the brand in the register and saves.
        x.AbrirCadastroProduto = [&](const TProdutoEmEdicao& proposto) {
            TProdutoEmEdicao p = proposto;
            p.Definir(QStringLiteral("FK_MARCA"), 1);
            p.Definir(QStringLiteral("CSTS"), QStringLiteral("49"));
            return GravarProduto(*dados, p) ? p.Codigo() : 0;
        };
        x.AbrirLancamento = [&](int c) {
            TfrmCadCompra l(*dados, c, false, &x);
            l.PedirParcelas = [&](int cc, double total, TPlanoParcelas& plano) {
                TfrmCPParcela p(*dados, cc, Decimal::DeDouble(total, 2), &l);
                p.UsarDuplicatas();
                p.Concluir();
                plano = p.Plano();
                return p.result() == QDialog::Accepted;
            };
            l.Finalizar();
        };
        x.show();
        x.Importar();
        ASSERT_EQ(x.grade->model()->rowCount(), 2);
        x.grade->setCurrentIndex(x.grade->model()->index(0, 1));
        x.Vincular();
        x.grade->setCurrentIndex(x.grade->model()->index(1, 1));
        x.cbGrupo->setCurrentIndex(0);
        x.AplicarGrupo();
        x.Cadastrar();
        EXPECT_TRUE(x.lbSemVinculo->text().endsWith(QStringLiteral(" 0"))) << x.lbSemVinculo->text().toStdString() << dialogos.join(" | ").toStdString();
        x.Finalizar();
        compra = x.CompraFinalizada();
    };
    tela->Novo();
    ASSERT_GT(compra, 0) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Col("COMPRA", "STATUS || '|' || LEUXML", QStringLiteral("ID = %1").arg(compra)), QStringLiteral("F|S"));
    EXPECT_EQ(Col("CPAGAR", "VALOR || '|' || DTVENCIMENTO", QStringLiteral("FK_COMPRA = %1").arg(compra)), QStringLiteral("150.00|2027-01-19"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 70"), QStringLiteral("4.000000"));
    EXPECT_EQ(Valor("select count(*) from PRODUTO where DESCRICAO = 'FEIJAO CARIOCA 1KG' and QTD_ATUAL = 10").toInt(), 1);
    EXPECT_EQ(Valor("select count(*) from XML_MASTER").toInt(), 0) << "a lista esvazia a conferencia";
    // The list shows it closed.
    tela->Filtrar();
    ASSERT_EQ(tela->Modelo()->rowCount(), 1);
    EXPECT_EQ(tela->Modelo()->Valor(0, 1).toString(), QStringLiteral("FECHADA"));
}

TEST_F(TelasCompra, CancelarPelaListaPedeOMotivo) {
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                       "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 60, 'FISICA', '', '', 'DISTRIB', "
                       "'DISTRIB', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')"));
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A')");
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    tela->show();
    tela->PedirMotivo = [] { return QStringLiteral("lancada em duplicidade"); };
    tela->Cancelar();
    EXPECT_EQ(Col("COMPRA", "STATUS || '|' || MOTIVO_CANCELAMENTO", "ID = 5"), QStringLiteral("C|lancada em duplicidade"))
        << dialogos.join(" | ").toStdString() << tela->Modelo()->rowCount();
    tela->Cancelar();
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Atenção: Compra já está Cancelada!"))) << dialogos.join(" | ").toStdString();
}
TEST_F(TelasCompra, CadastrarTodosPelaJanelaComGrupoEMargemDaNota) {
    Sql("update EMPRESA set LUCRO_PADRAO = 0 where CODIGO = 1");
    Sql("insert into MARCA (CODIGO, DESCRICAO, ATIVO) values (1, 'CASA', 'S')");
    Sql("insert into IBPT (CODIGO, DESCRICAO) values ('22030000', 'CERVEJAS DE MALTE')");
    TItemDeTeste a;
    a.cProd = "R2";
    a.xProd = "REFRIG COLA PET 2L CX/6";
    TItemDeTeste b = a;
    b.cProd = "T3";
    b.xProd = "AGUA TONICA 350ML";
    TItemDeTeste c = a;
    c.cProd = "S1";
    c.xProd = "SUCO UVA 1L";
    TNotaDeTeste t;
    t.itens = {a, b, c};
    const QString arquivo = ArtefatoCompra(QStringLiteral("cadastrar-todos.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NotaAssinada(t));
    }
    // Answers by the dialog's title: the description cleaning accepted, the
    // current line's group for the rest, 35% for the note.
    QStringList mensagens;
    DefinirApresentadorDialogo([this, &mensagens](const TPedidoDialogo& p) {
        dialogos << p.titulo;
        if (p.titulo == QString::fromUtf8("Atenção")) mensagens << p.mensagem;
        if (p.titulo == QString::fromUtf8("Margem de lucro da nota")) return TRespostaDialogo{p.padrao, QStringLiteral("35")};
        return TRespostaDialogo{p.padrao, QString()};
    });
    TFrmXml x(*dados);
    x.EscolherArquivo = [&] { return arquivo; };
    int completados = 0;
    x.AbrirCadastroProduto = [&](const TProdutoEmEdicao& proposto) {
        ++completados;
        TProdutoEmEdicao p = proposto;
        p.Definir(QStringLiteral("FK_MARCA"), 1);
        p.Definir(QStringLiteral("CSTS"), QStringLiteral("49"));
        return GravarProduto(*dados, p) ? p.Codigo() : 0;
    };
    x.show();
    x.Importar();
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Ajustar a descrição dos produtos"))) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Col("XML_DETAIL", "DESCRICAO_LOCAL", QStringLiteral("CODIGO = %1").arg(Linha(0))), QStringLiteral("REFRIG COLA PET 2L"));
    x.grade->setCurrentIndex(x.grade->model()->index(1, 1));
    x.cbGrupo->setCurrentIndex(0);
    x.AplicarGrupo();
    auto* botao = x.findChild<TBotaoBS*>(QStringLiteral("btnCadastrarTodos"));
    ASSERT_TRUE(botao);
    botao->Click();
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Grupo dos produtos novos"))) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(dialogos.last(), QStringLiteral("Cadastro dos produtos da nota"));
    EXPECT_TRUE(x.lbSemVinculo->text().endsWith(QStringLiteral(" 0"))) << x.lbSemVinculo->text().toStdString() << dialogos.join(" | ").toStdString()
                                                                 << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select count(*) from PRODUTO where GRUPO = 5 and MARGEM = 35").toInt(), 3);
    EXPECT_EQ(Valor("select count(*) from PRODUTO where DESCRICAO = 'REFRIG COLA PET 2L'").toInt(), 1);
    // "Desv. Todos" frees every line again.
    x.findChild<TBotaoBS*>(QStringLiteral("btnDesvincularTodos"))->Click();
    EXPECT_EQ(x.lbSemVinculo->text(), QString::fromUtf8("SEM VÍNCULO 3"));
}
TEST_F(TelasCompra, MotivoDoCancelamentoPelaJanelaDoMotivo) {
    {
        TfrmCancelaCompra j;
        j.mmMotivo->setPlainText(QStringLiteral("   "));
        EXPECT_FALSE(j.btConfirmar->isEnabled()) << "sem motivo nao cancela";
        j.mmMotivo->setPlainText(QStringLiteral("nota\nem dobro ") + QString(250, QLatin1Char('x')));
        EXPECT_EQ(j.Motivo().size(), 200);
        EXPECT_FALSE(j.Motivo().contains(QLatin1Char('\n')));
        EXPECT_EQ(j.lbContador->text(), QStringLiteral("200 de 200"));
        EXPECT_TRUE(j.btConfirmar->isEnabled());
    }
    // The list opened from the menu asks the reason in that window.
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                       "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 60, 'FISICA', '', '', 'DISTRIB', "
                       "'DISTRIB', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')"));
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A')");
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    tela->show();
    bool viu = false;
    QTimer::singleShot(200, [&] {
        auto* j = qobject_cast<TfrmCancelaCompra*>(QApplication::activeModalWidget());
        if (!j) return;
        viu = true;
        j->mmMotivo->setPlainText(QStringLiteral("lancada em duplicidade"));
        j->btConfirmar->Click();
    });
    tela->Cancelar();
    EXPECT_TRUE(viu) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Col("COMPRA", "STATUS || '|' || MOTIVO_CANCELAMENTO", "ID = 5"), QStringLiteral("C|lancada em duplicidade"));
}
// A typed purchase from the list: the entry window opens on a purchase not
// stored, its header typed there (the twelfth of many suppliers found by a
// part of its name or of its CNPJ, a part two names share refused); leaving, or asking to
// finalise, before the first line writes nothing; the first line stores the
// header as it stands on screen, and the list shows the purchase.
TEST_F(TelasCompra, CompraDigitadaDaListaNasceNoPrimeiroItem) {
    for (int f = 60; f < 72; ++f) Sql(SqlPessoa(f, QStringLiteral("FORNECEDOR %1").arg(f), false, true));
    Sql("update PESSOA set CNPJ = '12.345.678/0001-95' where CODIGO = 71");
    Produto(50, "CAFE 500G", "", "0");
    const TTelaRegistrada* r = registro.Achar(ItemMenu::MnCompra);
    ASSERT_TRUE(r);
    tela.reset(qobject_cast<TfrmCompra*>(r->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    ASSERT_TRUE(tela);
    tela->PerguntarOrigem = [] { return 4; };
    int aberta = 0;
    std::function<void(TfrmCadCompra&)> digitar;
    tela->AbrirCompra = [&](int compra, bool leitura) {
        aberta = compra;
        TfrmCadCompra c(*dados, compra, leitura);
        c.show();
        digitar(c);
        c.reject();
    };
    auto fornecedor = [](TfrmCadCompra& c, const QString& parte) {
        c.cbFornecedor->setEditText(parte);
        emit c.cbFornecedor->lineEdit()->editingFinished();
    };
    auto campo = [](QLineEdit* e, const QString& texto) {
        e->setText(texto);
        emit e->editingFinished();
    };
    digitar = [&](TfrmCadCompra& c) {
        EXPECT_EQ(c.lbSituacao->text(), QStringLiteral("NOVO"));
        EXPECT_EQ(c.edEmissao->date(), QDate(2026, 12, 20));
        EXPECT_EQ(c.edEntrada->date(), QDate(2026, 12, 20));
        fornecedor(c, QStringLiteral("fornecedor 71"));
        campo(c.edNumero, QStringLiteral("452"));
        c.Finalizar();
    };
    tela->Novo();
    EXPECT_EQ(aberta, -1);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção: Informe os itens da compra."))) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 0);

    dialogos.clear();
    digitar = [&](TfrmCadCompra& c) {
        fornecedor(c, QStringLiteral("fornecedor 7"));
        EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção: Informe o fornecedor da compra."));
        // By the CNPJ's digits, typed without its dots.
        fornecedor(c, QStringLiteral("12345678"));
        EXPECT_EQ(c.cbFornecedor->currentData().toInt(), 71);
        campo(c.edNumero, QStringLiteral("12A"));
        EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Atenção: O número da nota vai de 1 a 999999999, só com dígitos."));
        c.edNumero->setText(QStringLiteral("452"));
        campo(c.edSerie, QStringLiteral("2"));
        c.edEmissao->setDate(QDate(2026, 12, 18));
        emit c.edEmissao->editingFinished();
        campo(c.edFrete, QStringLiteral("10"));
        EXPECT_TRUE(c.lbTotal->text().contains(QStringLiteral("10,00"))) << c.lbTotal->text().toStdString();
        EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 0);
        for (const char* qtd : {"3", "2"}) {
            c.edProduto->setText(QStringLiteral("50"));
            c.edQtd->setText(QLatin1String(qtd));
            c.edUnitario->setText(QStringLiteral("10"));
            c.GravarItem();
        }
        EXPECT_GT(c.CompraAtual(), 0);
        EXPECT_EQ(c.lbSituacao->text(), QStringLiteral("ALTERANDO"));
        EXPECT_EQ(c.grade->model()->rowCount(), 2);
    };
    tela->Novo();
    EXPECT_EQ(dialogos.size(), 2) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Texto("select list(FORNECEDOR || '|' || NR_NOTA || '|' || SERIE || '|' || DTEMISSAO || '|' || DTENTRADA || '|' || TOTAL) "
                    "from COMPRA"),
              QStringLiteral("71|452|2|2026-12-18|2026-12-20|60.000000"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("5.000000"));
    EXPECT_EQ(tela->Modelo()->rowCount(), 1);
}

TEST_F(TelasCompra, CabecalhoDaCompraDigitadaFornecedorChaveEFrete) {
    // More suppliers than a list of choices holds: the field finds the twelfth.
    for (int f = 60; f < 72; ++f) Sql(SqlPessoa(f, QStringLiteral("FORNECEDOR %1").arg(f), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS, TOTAL, SUBTOTAL) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)");
    TfrmCadCompra c(*dados, 5, false);
    c.show();
    const int i = c.cbFornecedor->findData(71);
    ASSERT_GE(i, 0);
    c.cbFornecedor->setCurrentIndex(i);
    emit c.cbFornecedor->activated(i);
    EXPECT_EQ(Col("COMPRA", "FORNECEDOR", "ID = 5"), QStringLiteral("71"));
    c.edProduto->setText(QStringLiteral("50"));
    c.edQtd->setText(QStringLiteral("10"));
    c.edUnitario->setText(QStringLiteral("10"));
    c.GravarItem();
    c.edFrete->setText(QStringLiteral("10"));
    emit c.edFrete->editingFinished();
    EXPECT_EQ(Col("COMPRA", "TOTAL", "ID = 5"), QStringLiteral("110.000000")) << dialogos.join(" | ").toStdString();
    EXPECT_TRUE(c.lbTotal->text().contains(QStringLiteral("110,00"))) << c.lbTotal->text().toStdString();
    c.edChave->setText(QStringLiteral("1234"));
    emit c.edChave->editingFinished();
    EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("Chave da NFe é Inválida"))) << dialogos.join(" | ").toStdString();
    c.edMargem->setText(QStringLiteral("30"));
    EXPECT_EQ(c.lbValorVenda->text(), QStringLiteral("Valor Venda 13,0000"));
    c.rbTodos->setChecked(true);
    c.findChild<QPushButton*>(QStringLiteral("btAplicarMargem"))->click();
    EXPECT_EQ(Col("COMPRA_ITENS", "PR_VENDA", "FK_COMPRA = 5"), QStringLiteral("13.00"));
}

// The margin bar's "Gera Estoque": unticked before the first line, that line
// moves no stock, and the box is closed once the purchase has a line.
TEST_F(TelasCompra, GeraEstoqueNaBarraDaMargemAntesDoPrimeiroItem) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS, TOTAL, SUBTOTAL) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)");
    TfrmCadCompra c(*dados, 5, false);
    c.show();
    ASSERT_TRUE(c.ckGeraEstoque->isEnabled());
    ASSERT_TRUE(c.ckGeraEstoque->isChecked());
    c.ckGeraEstoque->click();
    EXPECT_EQ(Col("COMPRA", "GERA_ES", "ID = 5"), QStringLiteral("N"));
    c.edProduto->setText(QStringLiteral("50"));
    c.edQtd->setText(QStringLiteral("10"));
    c.edUnitario->setText(QStringLiteral("10"));
    c.GravarItem();
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000")) << dialogos.join(" | ").toStdString();
    EXPECT_FALSE(c.ckGeraEstoque->isEnabled());
    EXPECT_FALSE(c.ckGeraEstoque->isChecked());
}

// A product typed brings its cost as the unit price and its PIS/COFINS and
// IPI situations and rates into the line; Ctrl+Delete on the grid takes the
// selected line out once confirmed, its stock back and the totals again.
TEST_F(TelasCompra, ProdutoDigitadoTrazCustoEImpostosECtrlDeleteTiraALinha) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Produto(51, "ACUCAR 1KG", "", "0");
    Sql("update PRODUTO set PR_CUSTO = 7.25, CSTE = '50', CSTIPI = '49', ALIQ_PIS = 1.65, ALIQ_COF = 7.60 where CODIGO = 50");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS, TOTAL, SUBTOTAL) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)");
    TfrmCadCompra c(*dados, 5, false);
    c.show();
    c.edProduto->setText(QStringLiteral("50"));
    emit c.edProduto->editingFinished();
    EXPECT_EQ(c.edUnitario->text(), QStringLiteral("7,25"));
    c.edQtd->setText(QStringLiteral("2"));
    c.GravarItem();
    c.edProduto->setText(QStringLiteral("51"));
    c.edQtd->setText(QStringLiteral("4"));
    c.edUnitario->setText(QStringLiteral("3"));
    c.GravarItem();
    EXPECT_EQ(Texto("select list(FK_PRODUTO || '|' || VL_UNITARIO || '|' || coalesce(CST_PIS, '-') || '|' || coalesce(CST_COF, '-') || '|' || "
                    "coalesce(CST_IPI, '-') || '|' || ALIQ_PIS || '|' || VL_PIS || '|' || VL_COF, ' ') from (select * from COMPRA_ITENS "
                    "order by ITEM)")
                  .toStdString(),
              "50|7.250000|50|50|49|1.65|0.240000|1.100000 51|3.000000|-|-|-|0.00|0.000000|0.000000")
        << dialogos.join(" | ").toStdString();
    ASSERT_EQ(c.grade->model()->rowCount(), 2);
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("2.000000"));

    c.grade->setCurrentIndex(c.grade->model()->index(0, 0));
    QKeyEvent ctrlDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    respostas << QString::fromUtf8("Não");
    QApplication::sendEvent(c.grade, &ctrlDelete);
    EXPECT_EQ(Valor("select count(*) from COMPRA_ITENS").toInt(), 2) << dialogos.join(" | ").toStdString();
    respostas << QStringLiteral("Sim");
    QApplication::sendEvent(c.grade, &ctrlDelete);
    EXPECT_EQ(Texto("select list(FK_PRODUTO) from COMPRA_ITENS"), QStringLiteral("51")) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("0.000000"));
    EXPECT_EQ(Texto("select list(E_S || '|' || QTD_A || '|' || MOTIVO, ' ') from (select * from ACERTA_ESTOQUE where "
                    "FKPRODUTO = 50 order by CODIGO)"),
              QStringLiteral("E|2.000|Entrada da nota 9 S|2.000|Item retirado da nota 9"));
    EXPECT_EQ(Col("COMPRA", "SUBTOTAL || '|' || TOTAL_PIS", "ID = 5"), QStringLiteral("12.000000|0.000000"));
    EXPECT_EQ(c.grade->model()->rowCount(), 1);
    // A purchase closed keeps its lines.
    Sql("update COMPRA set STATUS = 'F' where ID = 5");
    dialogos.clear();
    respostas << QStringLiteral("Sim");
    c.grade->setCurrentIndex(c.grade->model()->index(0, 0));
    QApplication::sendEvent(c.grade, &ctrlDelete);
    EXPECT_EQ(Valor("select count(*) from COMPRA_ITENS").toInt(), 1);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção: Este item não pode ser excluído."))) << dialogos.join(" | ").toStdString();
}

// Enter on the grid brings the line into the fields and "Gravar item" stores
// it over: 5 to 3 takes 2 out of stock with one ledger line, a new price
// alone moves nothing; Esc on the grid gives the edit up, the window open.
TEST_F(TelasCompra, LinhaAlteradaPelaGrade) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS, TOTAL, SUBTOTAL) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)");
    TfrmCadCompra c(*dados, 5, false);
    c.show();
    c.edProduto->setText(QStringLiteral("50"));
    c.edQtd->setText(QStringLiteral("5"));
    c.edUnitario->setText(QStringLiteral("10"));
    c.GravarItem();
    auto tecla = [&](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(c.grade, &e);
    };
    auto editar = [&] {
        c.grade->setCurrentIndex(c.grade->model()->index(0, 0));
        tecla(Qt::Key_Return);
    };
    editar();
    ASSERT_GT(c.ItemEmEdicao(), 0);
    EXPECT_EQ(c.edQtd->text(), QStringLiteral("5"));
    c.edQtd->setText(QStringLiteral("3"));
    c.GravarItem();
    EXPECT_EQ(c.ItemEmEdicao(), 0);
    EXPECT_EQ(Texto("select list(QTD || '|' || VL_ITEM) from COMPRA_ITENS"), QStringLiteral("3.000000|30.000000")) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("3.000000"));
    const QString razao = QStringLiteral("select list(E_S || QTD_A, ' ') from (select * from ACERTA_ESTOQUE where FKPRODUTO = 50 order by CODIGO)");
    EXPECT_EQ(Texto(razao), QStringLiteral("E5.000 S2.000"));
    EXPECT_EQ(Col("COMPRA", "TOTAL", "ID = 5"), QStringLiteral("30.000000"));

    editar();
    c.edUnitario->setText(QStringLiteral("12"));
    c.GravarItem();
    EXPECT_EQ(Texto("select list(QTD || '|' || VL_ITEM) from COMPRA_ITENS"), QStringLiteral("3.000000|36.000000"));
    EXPECT_EQ(Texto(razao), QStringLiteral("E5.000 S2.000"));

    editar();
    ASSERT_GT(c.ItemEmEdicao(), 0);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(c.ItemEmEdicao(), 0);
    EXPECT_TRUE(c.isVisible());
    EXPECT_TRUE(c.edQtd->text().isEmpty());
    c.edProduto->setText(QStringLiteral("50"));
    c.edQtd->setText(QStringLiteral("1"));
    c.edUnitario->setText(QStringLiteral("10"));
    c.GravarItem();
    EXPECT_EQ(Valor("select count(*) from COMPRA_ITENS").toInt(), 2);
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 50"), QStringLiteral("4.000000"));
}

// Finalizar given up, at the sale-price question or in the parcels window,
// leaves the purchase open and says so in the purchases' log.
TEST_F(TelasCompra, FinalizarDesistidoFicaAbertoENoLog) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS, TOTAL, SUBTOTAL) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)");
    TfrmCadCompra c(*dados, 5, false);
    c.show();
    c.edProduto->setText(QStringLiteral("50"));
    c.edQtd->setText(QStringLiteral("2"));
    c.edUnitario->setText(QStringLiteral("10"));
    c.GravarItem();
    int parcelas = 0;
    c.PedirParcelas = [&](int, double, TPlanoParcelas&) { return ++parcelas, false; };
    c.Finalizar();
    respostas << QStringLiteral("Finalizar assim mesmo") << QStringLiteral("Sim");
    c.Finalizar();
    EXPECT_EQ(parcelas, 1) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Col("COMPRA", "STATUS", "ID = 5"), QStringLiteral("A"));
    const QString log = LinhasDoLog(QStringLiteral("Compras")).join(QLatin1Char('\n'));
    for (const char* esperado : {"abrindo o lancamento manual", "Finalizar: itens sem preco de venda", "1 item(ns)",
                                 "Finalizar cancelado pelo operador", "voltou para informar pre", "Finalizar: cancelado pelo operador",
                                 "compra=5 segue ABERTA"})
        EXPECT_TRUE(log.contains(QLatin1String(esperado))) << esperado << "\n" << log.toStdString();
}

// The entry window's seal: its text and colour by the purchase's state, a
// purchase not stored yet being "NOVO".
TEST_F(TelasCompra, SeloDoLancamentoPorSituacao) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    const struct {
        int compra;
        const char* status;
        const char* texto;
        const char* fundo;
        const char* letra;
    } casos[] = {{-1, "", "NOVO", "#0d6efd", "#ffffff"},
                 {5, "A", "ALTERANDO", "#b98900", "#212529"},
                 {6, "F", "FECHADA", "#198754", "#ffffff"},
                 {7, "C", "CANCELADA", "#dc3545", "#ffffff"}};
    for (const auto& k : casos) {
        if (k.compra > 0)
            Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                               "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (%1, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', "
                               "'N', 'N', 'N', '%2')")
                    .arg(k.compra)
                    .arg(QLatin1String(k.status)));
        TfrmCadCompra c(*dados, k.compra, false);
        EXPECT_EQ(c.lbSituacao->text(), QLatin1String(k.texto));
        const QString estilo = c.lbSituacao->styleSheet();
        EXPECT_TRUE(estilo.contains(QStringLiteral("background: %1;").arg(QLatin1String(k.fundo)))) << k.texto << " " << estilo.toStdString();
        EXPECT_TRUE(estilo.contains(QStringLiteral("color: %1;").arg(QLatin1String(k.letra)))) << k.texto << " " << estilo.toStdString();
    }
}

// The note's tax totals in the entry window: the lines' sums shown, the IPI
// typed over them goes into the total at once, a value out of range is
// refused with the field focused and nothing written; shown and locked on a
// purchase from the XML and on one not stored yet.
TEST_F(TelasCompra, TotaisDaNotaNaJanelaDoLancamento) {
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA"), false, true));
    Produto(50, "CAFE 500G", "", "0");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS, TOTAL, SUBTOTAL) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'S', 'S', 'N', 'N', 'N', 'A', 0, 0)");
    auto achar = [](TfrmCadCompra& c, const char* nome) { return c.findChild<QLineEdit*>(QLatin1String(nome)); };
    {
        TfrmCadCompra c(*dados, 5, false);
        c.show();
        ASSERT_EQ(c.edTotais.size(), 10);
        // With the totals' two lines the window still fits the shop's screen.
        EXPECT_LE(c.minimumSizeHint().width(), 1366);
        EXPECT_LE(c.minimumSizeHint().height(), 768);
        EXPECT_LE(c.frameGeometry().height(), 768);
        c.edProduto->setText(QStringLiteral("50"));
        c.edQtd->setText(QStringLiteral("10"));
        c.edUnitario->setText(QStringLiteral("10"));
        c.GravarItem();
        QLineEdit* ipi = achar(c, "edValorIpi");
        QLineEdit* baseSt = achar(c, "edBaseSt");
        ASSERT_TRUE(ipi && baseSt);
        EXPECT_EQ(baseSt->text(), FormatarValorDigitado(Decimal::DeInteiro(100)));
        EXPECT_FALSE(ipi->isReadOnly());
        ipi->setText(QStringLiteral("2,50"));
        emit ipi->editingFinished();
        EXPECT_EQ(Col("COMPRA", "TOTAL_IPI || '|' || TOTAL", "ID = 5"), QStringLiteral("2.500000|102.500000")) << dialogos.join(" | ").toStdString();
        EXPECT_TRUE(c.lbTotal->text().contains(QStringLiteral("102,50"))) << c.lbTotal->text().toStdString();
        EXPECT_EQ(c.edTotalNota->text(), QStringLiteral("102,50"));
        EXPECT_TRUE(c.edTotalNota->isReadOnly());
        dialogos.clear();
        baseSt->setText(QStringLiteral("1000000000"));
        emit baseSt->editingFinished();
        EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção: Base ST vai de 0 a 999.999.999,99.")) << dialogos.join(" | ").toStdString();
        EXPECT_EQ(c.focusWidget(), baseSt);
        EXPECT_EQ(Col("COMPRA", "BASE_ST || '|' || TOTAL_IPI || '|' || TOTAL", "ID = 5"), QStringLiteral("100.000000|2.500000|102.500000"));
    }
    Sql("update COMPRA set LEUXML = 'S', BASE_ICM = 77 where ID = 5");
    for (int compra : {5, -1}) {
        TfrmCadCompra c(*dados, compra, false);
        for (QLineEdit* e : c.edTotais) EXPECT_TRUE(e->isReadOnly()) << compra << " " << e->objectName().toStdString();
        EXPECT_EQ(achar(c, "edBaseIcms")->text(), FormatarValorDigitado(Decimal::DeInteiro(compra > 0 ? 77 : 0))) << compra;
    }
}
}  // namespace

// A finished or cancelled purchase is altered only with a supervisor's word,
// which a supervisor needs not ask; an open one never asks.
TEST_F(TelasCompra, AlterarFinalizadaOuCanceladaPedeOSupervisor) {
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                       "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 60, 'FISICA', '', '', 'DISTRIB', "
                       "'DISTRIB', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')"));
    const struct {
        const char* status;
        bool supervisor, autoriza;
        bool pede, abre;
        bool parcelaPaga = false;   // refused before anything is asked, in any state
        bool devolvida = false;     // a return of it: refused too
    } casos[] = {{"F", false, false, true, false}, {"C", false, false, true, false}, {"F", false, true, true, true},
                 {"C", true, false, false, true},  {"A", false, false, false, true},  {"A", false, false, false, false, true},
                 {"F", false, true, false, false, true}, {"A", false, false, false, false, false, true},
                 {"F", false, true, false, false, false, true}};
    int id = 10;
    for (const auto& c : casos) {
        ++id;
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, "
                           "EHFISCAL, LEUXML, STATUS) values (%1, 1, '2026-12-20', '2026-12-20', 60, '%1', 'N', 'N', 'N', 'N', 'N', 'N', '%2')")
                .arg(id)
                .arg(QLatin1String(c.status)));
        if (c.parcelaPaga)
            Sql(QStringLiteral("insert into CPAGAR (CODIGO, DATA, FKFORNECE, DOC, DTVENCIMENTO, VALOR, VLPAGO, VL_RESTANTE, SITUACAO, "
                               "FKEMPRESA, FK_COMPRA) values (%1, '2026-12-20', 60, '%1/1', '2027-01-20', 50, 20, 30, 'A', 1, %1)")
                    .arg(id));
        if (c.devolvida)
            Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, DATA, FK_FORNECEDOR, NUMERO_COMPRA, FK_EMPRESA, SITUACAO, TOTAL) "
                               "values (%1, '2026-12-21', 60, %1, 1, 'F', 0)")
                    .arg(id));
        dados->eSupervisor = c.supervisor;
        dialogos.clear();
        tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
        QStringList pedidos;
        int abertas = 0;
        tela->Autorizar = [&](const QString& motivo) {
            pedidos << motivo;
            return c.autoriza;
        };
        tela->AbrirCompra = [&](int, bool) { ++abertas; };
        tela->show();
        PosicionarNaGrade(tela->grade, tela->Modelo(), 0, id);
        tela->Alterar();
        const std::string caso = std::string(c.status) + (c.supervisor ? " supervisor" : "") + (c.autoriza ? " autorizado" : "");
        EXPECT_EQ(pedidos, c.pede ? QStringList{QString::fromUtf8("Alterar uma compra já finalizada ou cancelada.")} : QStringList()) << caso;
        EXPECT_EQ(abertas, c.abre ? 1 : 0) << caso << " " << dialogos.join(" | ").toStdString();
        if (!c.abre) EXPECT_EQ(Col("COMPRA", "STATUS", QStringLiteral("ID = %1").arg(id)), QLatin1String(c.status)) << caso;
        if (c.devolvida)
            EXPECT_TRUE(dialogos.value(0).startsWith(QString::fromUtf8("Atenção: Estorne antes a devolução desta compra (nº %1, finalizada)")
                                                          .arg(id)))
                << caso << " " << dialogos.join(" | ").toStdString();
        if (c.parcelaPaga)
            EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção: Compra não pode ser alterada!\nExistem parcelas baixadas no contas a pagar!"))
                << caso;
    }
}

// Cancelling asks the reason first; the controller's refusal (a paid parcel)
// comes after it, and an abandoned reason ends it with nothing said.
TEST_F(TelasCompra, CancelarPedeOMotivoAntesDaRecusaDoControle) {
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                       "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 60, 'FISICA', '', '', 'DISTRIB', "
                       "'DISTRIB', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')"));
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'S', 'N', 'N', 'N', 'N', 'N', 'A')");
    Sql("insert into CPAGAR (CODIGO, DATA, FKFORNECE, DOC, DTVENCIMENTO, VALOR, VLPAGO, VL_RESTANTE, SITUACAO, FKEMPRESA, FK_COMPRA) "
        "values (5, '2026-12-20', 60, '5/1', '2027-01-20', 50, 20, 30, 'A', 1, 5)");
    const struct {
        const char* motivo;
        bool recusa;
    } casos[] = {{"", false}, {"nota devolvida", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
        tela->show();
        int pedidos = 0;
        tela->PedirMotivo = [&] { return ++pedidos, QString::fromUtf8(c.motivo); };
        dialogos.clear();
        tela->Cancelar();
        EXPECT_EQ(pedidos, 1);
        if (c.recusa)
            EXPECT_TRUE(dialogos.value(0).startsWith(QString::fromUtf8("Atenção: Existe parcela JA BAIXADA no contas a pagar desta compra.")))
                << dialogos.join(" | ").toStdString();
        else
            EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
        EXPECT_EQ(Col("COMPRA", "STATUS", "ID = 5"), QStringLiteral("A"));
    }
}

// A supervisor cancels a finished purchase without being asked for a supervisor.
TEST_F(TelasCompra, SupervisorCancelaFinalizadaSemPedirAutorizacao) {
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                       "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 60, 'FISICA', '', '', 'DISTRIB', "
                       "'DISTRIB', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')"));
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS) values (5, 1, '2026-12-20', '2026-12-20', 60, '9', 'N', 'N', 'N', 'N', 'N', 'N', 'F')");
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    int pedidos = 0;
    tela->Autorizar = [&](const QString&) { return ++pedidos, false; };
    tela->PedirMotivo = [] { return QStringLiteral("nota devolvida"); };
    tela->show();
    tela->Cancelar();
    EXPECT_EQ(pedidos, 0);
    EXPECT_EQ(Col("COMPRA", "STATUS", "ID = 5"), QStringLiteral("C")) << dialogos.join(" | ").toStdString();
}

// A title click sorts by that column (again: the other way), moves the period
// to the issue date but for the entry column, and makes the search box search
// that column; the state cards count every state and pick one.
TEST_F(TelasCompra, OrdemBuscaPorColunaECartoesDeSituacao) {
    for (const auto& [codigo, nome] : {std::pair{60, "DISTRIB"}, std::pair{61, "D''AVILA"}})
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                           "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, %1, 'FISICA', '', '', '%2', "
                           "'%2', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')")
                .arg(codigo)
                .arg(QLatin1String(nome)));
    const char* const compras[] = {"21, '2026-12-10', '2026-12-10', 60, '1500', 100, 'A'", "22, '2026-12-11', '2026-11-25', 61, '1600', 250.5, 'F'",
                                   "23, '2026-12-12', '2026-12-12', 60, '2700', 50, 'C'", "24, '2026-12-13', '2026-12-13', 60, '1510', 300, ''",
                                   "25, '2026-12-14', '2026-12-14', 61, '900', 80, 'F'"};
    for (const char* c : compras)
        Sql(QStringLiteral("insert into COMPRA (ID, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, TOTAL, STATUS, EMPRESA, GERA_CP, GERA_ES, "
                           "AJUSTA_PC, AJUSTA_PV, EHFISCAL, LEUXML) values (%1, 1, 'N', 'N', 'N', 'N', 'N', 'N')")
                .arg(QLatin1String(c)));
    Sql("update COMPRA set CHAVE = '35261211222333000181550010000027001000027001' where ID = 23");
    Sql("update COMPRA set CHAVE = '41261211222333000181550010000015101000015101' where ID = 24");
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    tela->show();
    auto ids = [&] {
        QStringList r;
        for (int i = 0; i < tela->Modelo()->rowCount(); ++i) r << tela->Modelo()->Valor(i, 0).toString();
        return r.join(',');
    };
    // Opened as a click on "Número": ascending, the period on the issue date (22 left out).
    EXPECT_EQ(tela->ColunaDeOrdem(), 0);
    EXPECT_EQ(ids(), "21,23,24,25");
    const struct {
        int titulo;   // -1: the same order, only the search changes
        const char* busca;
        const char* esperado;
    } casos[] = {
        {0, "", "25,24,23,21"},          // "Número" again: descending
        {-1, "23", "23"},                // the number, equal
        {-1, "abc", "25,24,23,21"},      // letters under the number: no condition
        {3, "", "21,22,23,24,25"},       // by entry: its period
        {4, "15", "21,24"},              // the note number starting with
        {-1, "1x", "21,24,23,25"},       // not a number: every note
        {5, "D'A", "25"},                // the supplier starting with, an apostrophe searched as typed
        {6, "3526", "23"},               // the access key starting with
        {7, "100,5", "24"},              // the total, at least (a comma for the decimals)
        {-1, "abc", "23,25,21,24"},      // letters under the total: no condition
        {3, "", "21,22,23,24,25"},
    };
    for (const auto& c : casos) {
        if (c.titulo >= 0) tela->TituloClick(c.titulo);
        tela->edBusca->setText(QString::fromUtf8(c.busca));
        tela->Filtrar();
        EXPECT_EQ(ids(), QLatin1String(c.esperado)) << c.titulo << " " << c.busca;
    }
    tela->TituloClick(1);
    EXPECT_FALSE(tela->edBusca->isEnabled());
    EXPECT_FALSE(tela->edBusca->isVisible());
    EXPECT_FALSE(tela->lbF9->isVisible());
    EXPECT_EQ(tela->edBusca->placeholderText(), QString::fromUtf8("Clique no título da coluna a pesquisar"));
    EXPECT_EQ(tela->lbPeriodo->text(), QString::fromUtf8("Período (emissão)"));
    tela->TituloClick(5);
    EXPECT_TRUE(tela->edBusca->isEnabled());
    EXPECT_TRUE(tela->edBusca->isVisible());
    EXPECT_EQ(tela->edBusca->placeholderText(), QStringLiteral("Localizar por Fornecedor"));
    tela->TituloClick(3);
    EXPECT_EQ(tela->lbPeriodo->text(), QString::fromUtf8("Período (entrada)"));
    // An empty state is open; the cards count every state whichever is picked.
    EXPECT_EQ(tela->cartoes[0]->Caption(), QStringLiteral("ABERTA  2"));
    EXPECT_EQ(tela->cartoes[1]->Caption(), QStringLiteral("FECHADA  2"));
    EXPECT_EQ(tela->cartoes[2]->Caption(), QStringLiteral("CANCELADA  1"));
    EXPECT_EQ(tela->lbContagem->text(), QString::fromUtf8("5 compras no período"));
    tela->abas->setCurrentIndex(2);   // "Fechada"
    EXPECT_EQ(ids(), "22,25");
    tela->abas->setCurrentIndex(1);   // "Aberta": the empty state is not under it
    EXPECT_EQ(ids(), "21");
    tela->cartoes[2]->Click();
    EXPECT_EQ(tela->abas->currentIndex(), 3);
    EXPECT_EQ(ids(), "23");
    EXPECT_EQ(tela->cartoes[0]->Caption(), QStringLiteral("ABERTA  2"));
    EXPECT_EQ(tela->lbTotal->text(), QStringLiteral("R$ 50,00"));
}

// The state column is drawn as its coloured tag.
TEST_F(TelasCompra, SituacaoDaCompraComoEtiquetaColorida) {
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
                       "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 60, 'FISICA', '', '', 'DISTRIB', "
                       "'DISTRIB', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '1', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')"));
    const struct {
        int id;
        const char* status;
        const char* cor;
    } casos[] = {{33, "F", "#198754"}, {32, "C", "#6C757D"}, {31, "A", "#0D6EFD"}};
    for (const auto& c : casos)
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, "
                           "EHFISCAL, LEUXML, STATUS) values (%1, 1, '2026-12-%1', '2026-12-%1', 60, '%1', 'N', 'N', 'N', 'N', 'N', 'N', '%2')")
                .arg(c.id - 20)
                .arg(QLatin1String(c.status)));
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    tela->resize(1366, 700);
    tela->show();
    tela->grade->setCurrentIndex({});
    QApplication::processEvents();
    const QImage imagem = tela->grade->viewport()->grab().toImage();
    ASSERT_EQ(tela->Modelo()->rowCount(), 3);
    for (int linha = 0; linha < 3; ++linha) {
        const QRect r = tela->grade->visualRect(tela->Modelo()->index(linha, 1));
        const auto& c = casos[3 - tela->Modelo()->Valor(linha, 0).toInt() + 10];   // ids 11, 12, 13
        EXPECT_EQ(imagem.pixelColor(r.left() + 9, r.center().y()).name().toUpper(), QLatin1String(c.cor)) << c.status;
    }
}

// The chosen title is drawn bold in blue and the others plain as it changes;
// the supplier and the key share the room the other columns leave, half each,
// at any width.
TEST_F(TelasCompra, TituloDaOrdemRedesenhadoEColunasElasticas) {
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    tela->resize(1366, 700);
    tela->show();
    const QColor azul(QStringLiteral("#0D6EFD"));
    for (int coluna : {5, 0, 7}) {
        tela->TituloClick(coluna);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(PixelsDoTituloNaCor(tela->grade, c, azul) > 0, c == coluna) << "ordem " << coluna << ", titulo " << c;
    }
    for (int largura : {1366, 1100}) {
        tela->resize(largura, 700);
        QApplication::processEvents();
        const int fornecedor = tela->grade->Coluna(5)->Largura(), chave = tela->grade->Coluna(6)->Largura();
        EXPECT_LE(std::abs(fornecedor - chave), 1) << largura;
        int todas = 0;
        for (int c = 0; c < 8; ++c) todas += tela->grade->Coluna(c)->Largura();
        EXPECT_GE(todas, tela->grade->viewport()->width() - 40) << largura;
        EXPECT_LE(todas, tela->grade->viewport()->width()) << largura;
    }
}

// The received notes open only through the main window's menu item, and
// only when that item is enabled for the user; the key asked for is then
// searched in the window that item opened.
TEST_F(TelasCompra, NotasDaSefazPeloItemDoMenuComDireito) {
    const struct {
        bool temItem, habilitado;
        const char* chave;
        const char* aviso;
    } casos[] = {{false, false, "", "Notas da SEFAZ: Não foi possível abrir a tela de notas recebidas da SEFAZ."},
                 {true, false, "", "Notas da SEFAZ: Seu usuário não tem permissão para abrir as notas recebidas da SEFAZ."},
                 {true, true, "", nullptr},
                 // A short key reaches the received notes' own search, which refuses it in its words.
                 {true, true, "123",
                  "Manifesto de Documentos Fiscais: Chave inválida. Ela deve conter exatamente 44 caracteres.\r\nA chave digitada tem 3."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        QWidget principal;
        int abertas = 0;
        if (c.temItem) {
            auto* item = new QAction(&principal);
            item->setObjectName(QString(ItemMenu::MnNotasFornecedorLerXML));
            item->setEnabled(c.habilitado);
            // As the main window does: the item opens the received notes as a tab of its own.
            QObject::connect(item, &QAction::triggered, &principal, [&] {
                ++abertas;
                auto* notas = registro.Achar(ItemMenu::MnNotasFornecedorLerXML)
                                  ->fabrica(TContextoTela{*dados, ItemMenu::MnNotasFornecedorLerXML, &principal});
                notas->show();
            });
        }
        tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
        tela->setParent(&principal);
        principal.show();
        dialogos.clear();
        tela->AbrirNotasDaSefaz(QString::fromUtf8(c.chave));
        EXPECT_EQ(abertas, c.temItem && c.habilitado ? 1 : 0) << c.temItem << c.habilitado;
        EXPECT_EQ(principal.findChildren<TFrmManifesto*>().size(), abertas);
        if (c.aviso) EXPECT_EQ(dialogos.value(0), QString::fromUtf8(c.aviso)) << dialogos.value(0).toStdString();
        else EXPECT_TRUE(dialogos.isEmpty()) << dialogos.value(0).toStdString();
        tela->setParent(nullptr);
    }
}

// The list's keys: F9 to the search box (to the start date when the sort
// column has none), Up and Down in the search box move the current row,
// Enter goes on to the next control.
TEST_F(TelasCompra, TeclasDaListaDeCompras) {
    for (int id : {41, 42, 43})
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, "
                           "EHFISCAL, LEUXML, STATUS) values (%1, 1, '2026-12-%2', '2026-12-%2', 1, '%1', 'N', 'N', 'N', 'N', 'N', 'N', 'A')")
                .arg(id)
                .arg(id - 30));
    tela.reset(qobject_cast<TfrmCompra*>(registro.Achar(ItemMenu::MnCompra)->fabrica(TContextoTela{*dados, ItemMenu::MnCompra, nullptr})));
    tela->show();
    QApplication::setActiveWindow(tela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    ASSERT_EQ(tela->Modelo()->rowCount(), 3);
    tela->grade->setFocus();
    QTest::keyClick(tela->grade, Qt::Key_F9);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tela->edBusca));
    tela->grade->setCurrentIndex(tela->Modelo()->index(0, 0));
    QTest::keyClick(tela->edBusca, Qt::Key_Down);
    EXPECT_EQ(tela->CompraAtual(), 42);
    QTest::keyClick(tela->edBusca, Qt::Key_Down);
    QTest::keyClick(tela->edBusca, Qt::Key_Down);   // stays on the last
    EXPECT_EQ(tela->CompraAtual(), 43);
    QTest::keyClick(tela->edBusca, Qt::Key_Up);
    EXPECT_EQ(tela->CompraAtual(), 42);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tela->edBusca));
    QTest::keyClick(tela->edBusca, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(tela->edBusca));
    tela->TituloClick(2);   // "Dt.Emissão": no search box
    tela->grade->setFocus();
    QTest::keyClick(tela->grade, Qt::Key_F9);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tela->edInicio));
}
