// The stock adjustment window, opened by its menu items from the program's
// registry, and the serials window of a product.
#include "catalog/BaseEstoque.h"
#include "catalog/SerieProduto.h"
#include "catalog/telas/FrmAcerta.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "catalog/telas/RegistroCatalogo.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The screen tests of this suite draw widgets.
bool TestesPrecisamDeTela() { return true; }

namespace {
class TelaEstoque : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " | " + p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(resposta))), {}};
        });
        // The user may insert on both adjustment screens.
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO) values (1, 'ESTOQUISTA', 'S') matching (CODIGO)");
        for (const char* tela : {"MnAcerta", "MnAjustaEstoqueFiscal"}) {
            Sql(QStringLiteral("insert into TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) select coalesce(max(CODIGO), 0) + 1, "
                               "'%1', 1, 0, '%1', 'S' from TELAS where not exists (select 1 from TELAS where TELA = '%1')")
                    .arg(QLatin1String(tela)));
            Sql(QStringLiteral("merge into PEMISSOES p using (select CODIGO from TELAS where TELA = '%1') t "
                               "on p.FKUSUARIO = 1 and p.FKTELA = t.CODIGO when matched then update set INCLUIR = 'S' "
                               "when not matched then insert (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR) "
                               "values (1, t.CODIGO, 'S', 'S', 'S', 'S')")
                    .arg(QLatin1String(tela)));
        }
        RegistrarTelasCatalogo(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        GanchosRelatorio().Exibir = {};
        Relogio::Soltar();
        TesteEstoque::TearDown();
    }
    std::unique_ptr<TfrmAcerta> Abrir(QLatin1String item) {
        const TTelaRegistrada* t = registro.Achar(item);
        EXPECT_NE(t, nullptr);
        EXPECT_EQ(t->forma, TFormaTela::Modal);
        return std::unique_ptr<TfrmAcerta>(qobject_cast<TfrmAcerta*>(t->fabrica(TContextoTela{*dados, item, nullptr})));
    }
    static QString ComoTexto(const QVariant& v) {
        return v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>() ? QuantidadeDoAjuste(v.value<Decimal>())
                                                                                          : v.toString();
    }
    static QStringList Coluna(TModeloConsulta* m, const char* campo) {
        const int c = m->Campos().indexOf(QLatin1String(campo));
        QStringList v;
        for (int i = 0; i < m->rowCount(); ++i) v << ComoTexto(m->Valor(i, c));
        return v;
    }
    TRegistroShell registro;
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

TEST_F(TelaEstoque, AjusteRealListaSoOEixoRealEGravaPeloTeclado) {
    Produto(1, "10", "10");
    Sql("update PRODUTO set DESCRICAO = 'CANETA' where CODIGO = 1");
    TEntradaAjuste fiscal{0, 1, QStringLiteral("Furto / extravio"), QStringLiteral("S"), Q("1"), false};
    ASSERT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Fiscal).Gravar(fiscal).Vazia());
    auto tela = Abrir(ItemMenu::MnAcerta);
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->windowTitle(), "Ajuste de Estoque");
    EXPECT_EQ(tela->modelo->rowCount(), 0) << "a lista real nao mostra o ajuste fiscal";
    EXPECT_EQ(tela->edDe->date(), QDate(2026, 6, 1));
    tela->show();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_FALSE(tela->NaLista());
    tela->edProduto->setText("1");
    QTest::keyClick(tela->edProduto, Qt::Key_Return);
    EXPECT_EQ(tela->lblProduto->text(), "CANETA");
    tela->chkContado->setChecked(true);
    EXPECT_EQ(tela->cbMotivo->currentText(), "Contagem / inventário");
    tela->edQuantidade->setText("7");
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(tela->NaLista());
    EXPECT_EQ(RealD(1), 7);
    EXPECT_EQ(Coluna(tela->modelo, "MOTIVO"), QStringList{"Contagem / inventário"});
    EXPECT_EQ(Coluna(tela->modelo, "QTD"), QStringList{"-3"});   // counted 7 of 10: an exit of 3
    EXPECT_EQ(tela->grade->Coluna(tela->modelo->Campos().indexOf("DATA"))->Titulo(), ">>Data");
}

TEST_F(TelaEstoque, AjusteFiscalRecusaSaidaMaiorQueOSaldoFiscal) {
    Produto(2, "10", "1");
    auto tela = Abrir(ItemMenu::MnAjustaEstoqueFiscal);
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->windowTitle(), "Ajuste de Estoque Fiscal");
    tela->Novo();
    tela->edProduto->setText("2");
    tela->EscolherProduto();
    tela->cbMotivo->setCurrentText("Furto / extravio");
    tela->cbTipo->setCurrentIndex(1);
    tela->edQuantidade->setText("2");
    tela->Gravar();
    EXPECT_EQ(dialogos, QStringList{"Atenção | Quantidade de saída não pode ser maior que o estoque FISCAL atual deste "
                                    "produto, que é de 1."});
    EXPECT_FALSE(tela->NaLista()) << "a entrada fica para corrigir";
    EXPECT_EQ(Fiscal(2).toDouble(), 1);
}

// F5 reloads and comes back to the entry the user was on; another screen
// opens the window on a new entry for its product.
TEST_F(TelaEstoque, AtualizarVoltaAoMesmoAjusteEOutraTelaAbreNoProduto) {
    Produto(1, "10");
    Produto(2, "10");
    for (int p : {1, 2, 1}) {
        TEntradaAjuste e{0, p, QStringLiteral("Furto / extravio"), QStringLiteral("S"), Q("1"), false};
        ASSERT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e).Vazia());
    }
    auto tela = Abrir(ItemMenu::MnAcerta);
    tela->show();
    tela->grade->setCurrentIndex(tela->modelo->index(2, 1));
    const QVariant codigo = tela->modelo->Valor(2, 0);
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(tela->modelo->Valor(tela->grade->currentIndex().row(), 0), codigo);
    tela->Localiza_prodC(2);
    EXPECT_FALSE(tela->NaLista());
    EXPECT_EQ(tela->lblProduto->text(), "P2");
    EXPECT_EQ(tela->lblSaldo->text(), "Saldo atual: 9");
}

// An exit reads as one beside the entries: its quantity carries the minus sign.
TEST_F(TelaEstoque, SaidaNaListaComOSinal) {
    Produto(1, "10");
    for (const char* es : {"E", "S"}) {
        TEntradaAjuste e{0, 1, QString::fromUtf8("Contagem / inventário"), QString::fromLatin1(es), Q("2"), false};
        const auto r = TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e);
        ASSERT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    }
    auto tela = Abrir(ItemMenu::MnAcerta);
    const int qtd = tela->modelo->Campos().indexOf("QTD"), es = tela->modelo->Campos().indexOf("E_S");
    QStringList linhas;
    for (int i = 0; i < tela->modelo->rowCount(); ++i)
        linhas << ComoTexto(tela->modelo->Valor(i, es)) + ' ' + ComoTexto(tela->modelo->Valor(i, qtd));
    linhas.sort();
    EXPECT_EQ(linhas.join(" | "), "E 2 | S -2");
}

TEST_F(TelaEstoque, SemDireitoDeIncluirNaoHaNovo) {
    Sql("update PEMISSOES set INCLUIR = 'N' where FKUSUARIO = 1");
    auto tela = Abrir(ItemMenu::MnAcerta);
    tela->show();
    EXPECT_FALSE(tela->btNovo->isVisible());
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(tela->NaLista()) << "F2 nao abre a entrada sem o direito";
}

// Clicking a title orders by it (again: the other way) and searches by it;
// the list comes a packet at a time.
TEST_F(TelaEstoque, TituloOrdenaEBuscaPelaColunaEListaChegaAosPoucos) {
    Produto(1, "0");
    Sql("execute block as declare i integer = 0; begin while (i < 1500) do begin "
        "insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, QTD_F, TRANSACAO, MOTIVO) "
        "values (100000 + :i, 1, '2026-06-10', 'E', 1 + mod(:i, 7), 0, 'AJUSTE INVENTARIO', "
        "iif(:i = 5, 'Furto / extravio', 'Contagem / inventário')); i = i + 1; end end");
    auto tela = Abrir(ItemMenu::MnAcerta);
    ASSERT_TRUE(tela);
    EXPECT_GT(tela->modelo->rowCount(), 0);
    EXPECT_LT(tela->modelo->rowCount(), 1500) << "a primeira tela nao le o diario inteiro";
    const int qtd = tela->modelo->Campos().indexOf("QTD");
    tela->OrdenarPor(qtd);
    EXPECT_EQ(tela->lblBusca->text(), "F6 | Localizar <<Qtd. Ajust.>>");
    EXPECT_EQ(ComoTexto(tela->modelo->Valor(0, qtd)), "1");
    tela->OrdenarPor(qtd);
    EXPECT_EQ(ComoTexto(tela->modelo->Valor(0, qtd)), "7") << "o mesmo titulo inverte a ordem";
    tela->OrdenarPor(tela->modelo->Campos().indexOf("MOTIVO"));
    tela->edBusca->setText("furto");
    EXPECT_EQ(tela->modelo->rowCount(), 1);
}

TEST_F(TelaEstoque, ImprimeOsAjustesDaListaComOPeriodoEOFiltro) {
    Produto(1, "10");
    Sql("update PRODUTO set DESCRICAO = 'CANETA' where CODIGO = 1");
    TEntradaAjuste e{0, 1, QStringLiteral("Furto / extravio"), QStringLiteral("S"), Q("2"), false};
    ASSERT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e).Vazia());
    QString caminho, titulo;
    GanchosRelatorio().Exibir = [&](const QString& c, const QString& t, const std::function<void()>&, const QString&,
                                    const QString&) {
        caminho = c;
        titulo = t;
    };
    auto tela = Abrir(ItemMenu::MnAcerta);
    tela->OrdenarPor(tela->modelo->Campos().indexOf("MOTIVO"));
    tela->edBusca->setText("furto");
    tela->show();
    QTest::keyClick(tela.get(), Qt::Key_F4);
    ASSERT_FALSE(caminho.isEmpty());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("ACERTA ESTOQUE"));
    EXPECT_TRUE(html.contains("PERÍODO DE 01/06/2026 ATÉ 15/06/2026 | FILTRO:furto"));
    EXPECT_TRUE(html.contains("CANETA"));
    EXPECT_TRUE(html.contains("QUANTIDADE FISCAL"));
}

// ---------------------------------------------------------------- serials

TEST_F(TelaEstoque, SeriesBipadasUmaAposAOutraNaCompra) {
    Produto(1, "3", "null", {"SERIAL='S'"});
    Sql("update PRODUTO set DESCRICAO = 'CELULAR' where CODIGO = 1");
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
        "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 9, 'JURIDICA', '', '', 'FORNECEDOR', 'RUA', '1', "
        "'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')");
    Sql("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
        "LEUXML, STATUS) values (40, 1, '2026-06-15', '2026-06-15', 9, 'N', 'S', 'N', 'N', 'N', 'N', 'A')");
    TfrmSeriesProduto tela(*dados, 1, 40, 2);
    tela.show();
    EXPECT_EQ(tela.findChild<TCabecalhoBS*>()->Subtitulo(), "1 · CELULAR");
    EXPECT_EQ(tela.lblContagem->text(), "0 disponível(is) · estoque 3 · desta compra: 0 de 2");
    EXPECT_TRUE(tela.lblContagem->styleSheet().contains("220, 53, 69")) << "faltam series para o saldo";
    QTest::keyClicks(tela.edtNova, "sn-1");
    EXPECT_EQ(tela.edtNova->text(), "SN-1");
    QTest::keyClick(tela.edtNova, Qt::Key_Return);
    EXPECT_EQ(tela.lblRetorno->text(), "Série SN-1 cadastrada.");
    EXPECT_TRUE(tela.edtNova->text().isEmpty());
    QTest::keyClicks(tela.edtNova, "SN-1");
    QTest::keyClick(tela.edtNova, Qt::Key_Return);
    EXPECT_EQ(tela.lblRetorno->text(), "A série SN-1 já está cadastrada neste produto (disponível).");
    EXPECT_EQ(tela.edtNova->selectedText(), "SN-1");
    QTest::keyClick(tela.edtNova, Qt::Key_Backspace);
    EXPECT_TRUE(tela.lblRetorno->text().isEmpty()) << "digitar limpa o retorno";
    tela.edtNova->setText("SN-2");
    QTest::keyClick(tela.edtNova, Qt::Key_Return);
    EXPECT_EQ(tela.lblContagem->text(), "2 disponível(is) · estoque 3 · desta compra: 2 de 2");
    EXPECT_EQ(Texto("select list(NUMERO_SERIE || ':' || FK_COMPRA, ';') from PRODUTO_SERIAL"), "SN-1:40;SN-2:40");
    EXPECT_TRUE(tela.isVisible()) << "Enter nunca fecha a janela";
}

TEST_F(TelaEstoque, SeriesExcluirELiberarPelaLista) {
    using namespace TSerieProduto;
    Produto(1, "1", "null", {"SERIAL='S'"});
    const int vendida = CadastrarSerie(*dados, 1, "B", 0);
    const int livre = CadastrarSerie(*dados, 1, "A", 0);
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (70, 'A', 1)");
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, ID_SERIAL) values (1, 70, 1, 1, %1)")
            .arg(vendida));
    DevolverSerieDoItem(*dados, 1, true);  // back as damaged: "G"
    TfrmSeriesProduto tela(*dados, 1, 0, 0);
    tela.show();
    auto* m = qobject_cast<TModeloConsulta*>(tela.grade->model());
    EXPECT_EQ(Coluna(m, "NUMERO_SERIE"), (QStringList{"A", "B"})) << "disponiveis primeiro, depois garantia";
    EXPECT_EQ(Coluna(m, "SITUACAO"), (QStringList{"Disponível", "Garantia ou avaria"}));
    EXPECT_EQ(Coluna(m, "VENDA"), (QStringList{"", "70"}));
    EXPECT_EQ(tela.lblContagem->text(), "1 disponível(is) · estoque 1");
    tela.grade->setCurrentIndex(m->index(1, 1));
    QTest::keyClick(&tela, Qt::Key_F4);
    EXPECT_EQ(tela.lblRetorno->text(), "Série B liberada para venda.");
    EXPECT_EQ(ConsultarSeriePorCodigo(*dados, vendida).Situacao, TSituacaoSerie::ssDisponivel);
    resposta = QStringLiteral("Não");
    tela.grade->setCurrentIndex(m->index(0, 1));
    QTest::keyClick(&tela, Qt::Key_F3);
    EXPECT_EQ(dialogos.value(0), "Excluir série | Excluir a série A deste produto?");
    EXPECT_EQ(ConsultarSeriePorCodigo(*dados, livre).Situacao, TSituacaoSerie::ssDisponivel) << "Nao nao exclui";
    resposta = QStringLiteral("Excluir");
    QTest::keyClick(&tela, Qt::Key_F3);
    EXPECT_EQ(tela.lblRetorno->text(), "Série A excluída.");
    EXPECT_EQ(ConsultarSeriePorCodigo(*dados, livre).Codigo, 0);
    // The serial that went through a sale stays in the history.
    tela.grade->setCurrentIndex(m->index(0, 1));
    QTest::keyClick(&tela, Qt::Key_F3);
    EXPECT_EQ(tela.lblRetorno->text(), "A série B já passou por venda e fica no histórico: ela não pode ser excluída.");
}
}  // namespace
