#pragma once
// The stages of goods in from the supplier's NF-e through the real program:
// the note's file read from the purchase list, its items linked or
// registered, the purchase finalised and parcelled, its payable settled.
#include "jornada/LojaDaJornada.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "platform/fiscal/CertificadosDeTeste.h"

#include <QDate>
#include <QDir>
#include <QFile>

class JornadaCompraXml : public Jornada {
protected:
    // The file dialog is the program's modal window before the display has
    // given it the keyboard: the name is typed once its field has the focus,
    // and Enter pressed once the field holds the whole name.
    // The supplier's signed note, kept under the artefacts in a file of this
    // test's own: each test program signs with an authority of its own, so
    // two journeys side by side writing one file would each read the other's
    // note, signed by an authority its installation does not trust.
    QString NotaDaJornada(const TNotaDeTeste& t, const QString& base) {
        const QString nome = base + QLatin1Char('-') +
                             QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".xml");
        NotaAssinada(t, nome);
        return ArtefatoCompra(nome);
    }
    void EscolherArquivo(const QString& arquivo) {
        ASSERT_TRUE(jornada->EsperarJanela("QFileDialog"));
        jornada->Preencher("fileNameEdit", arquivo);
        jornada->Tecla("Return");
    }
    void LerONotaDoFornecedor() {
        TItemDeTeste agua;
        agua.cProd = "AG500";
        agua.xProd = "AGUA MINERAL 500ML";
        agua.cEAN = "7891000100103";
        agua.NCM = "22021000";
        agua.CFOP = "6102";
        agua.qCom = agua.qTrib = "12";
        agua.vProd = "18.00";
        TItemDeTeste feijao;
        feijao.cProd = "FJ1";
        feijao.xProd = "FEIJAO CARIOCA 1KG";
        feijao.NCM = "19053100";
        feijao.CFOP = "6102";
        feijao.qCom = feijao.qTrib = "10";
        feijao.vProd = "70.00";
        TNotaDeTeste t;
        t.cnpjEmitente = QStringLiteral("99888777000161");
        t.destinatario = QStringLiteral("11222333000181");
        t.itens = {agua, feijao};
        t.dups = {{"001", QDate::currentDate().toString(Qt::ISODate), "88.00"}};
        // The shop's installation trusts the test authority that signed the supplier's note.
        const QString raizes = QDir(Pasta()).filePath(QStringLiteral("Certificados/Raizes"));
        QDir().mkpath(raizes);
        CertificadosDeTeste::Gravar(raizes + "/ac.pem", CertificadosDeTeste::CaPem());
        const QString arquivo = NotaDaJornada(t, QStringLiteral("jornada-compra"));
        jornada->Menu({"MnCompras", "MnCompra"});
        jornada->Widget("cxNovo");
        jornada->Foto("compras");
        jornada->Clicar("cxNovo");
        jornada->ClicarBotao("Arquivo XML");
        EscolherArquivo(arquivo);
        // Reading, checking the signature and linking: slow on a busy machine.
        jornada->Esperar("o vinculo pelo codigo de barras", [&] { return jornada->Texto("titulo") == "Itens vinculados automaticamente"; },
                         120000);
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmXml"));
        jornada->Foto("xml-da-compra");
        EXPECT_EQ(Valor("select count(*) from XML_DETAIL where ID_PRODUTO_LOC is not null"), "1");
    }
    void CadastrarOSegundo() {
        jornada->Clicar("DBGridEh1");
        jornada->Tecla("Down");
        jornada->Escolher("cbGrupo", "DIVERSOS");
        jornada->Clicar("btGrupoNaLinha");
        jornada->Clicar("btnCadastrar");
        ASSERT_TRUE(jornada->EsperarJanela("FrmCadProduto"));
        jornada->Escolher("cbFK_MARCA", "DIVERSOS");
        // The company has no default profit: the operator gives the price.
        jornada->Preencher("edPR_VENDA", "9,90");
        jornada->Foto("produto-da-nota");
        jornada->Clicar("btGravar");
        jornada->Esperar("o produto gravado", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmXml"));
        jornada->Esperar("os dois vinculados", [&] { return jornada->Texto("lbSemVinculo") == QString::fromUtf8("SEM VÍNCULO 0"); });
    }
    void Finalizar() {
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCompra"));
        jornada->Foto("lancamento-da-compra");
        jornada->Tecla("F3");
        QString pergunta;
        jornada->Esperar("a pergunta de finalizar", [&] {
            pergunta = jornada->Texto("titulo");
            return pergunta == QString::fromUtf8("Produto sem preço de venda") || pergunta == QString::fromUtf8("Confirmação");
        });
        if (pergunta != QString::fromUtf8("Confirmação")) jornada->ClicarBotao("Finalizar assim mesmo");
        jornada->ClicarBotao("Sim");
        // The parcels window offers the note's duplicata as it opens.
        jornada->Esperar("as duplicatas da nota", [&] { return jornada->Texto("titulo") == "Duplicatas da nota"; });
        jornada->ClicarBotao("Usar os vencimentos");
        ASSERT_TRUE(jornada->EsperarJanela("frmCPParcela"));
        jornada->Foto("parcelas-da-compra");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("a compra fechada", [&] { return Valor("select STATUS from COMPRA") == "F"; });
        EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from CPAGAR where FK_COMPRA is not null"), "1:88.00");
        EXPECT_EQ(Valor("select list(cast(QTD_ATUAL as integer), ' ') from (select QTD_ATUAL from PRODUTO order by CODIGO)"), "22 10 10");
    }
    // A note of two items no product of the shop names, read from the list.
    void LerUmaNotaDeItensNovos() {
        TItemDeTeste cafe;
        cafe.cProd = "CF5";
        cafe.xProd = "CAFE TORRADO 500G";
        cafe.NCM = "19053100";
        cafe.CFOP = "6102";
        cafe.qCom = cafe.qTrib = "6";
        cafe.vProd = "60.00";
        TItemDeTeste cha = cafe;
        cha.cProd = "CH1";
        cha.xProd = "CHA MATE 250G";
        cha.vProd = "30.00";
        cha.NCM = "22021000";
        TNotaDeTeste t;
        t.numero = 305;
        t.cnpjEmitente = QStringLiteral("99888777000161");
        t.destinatario = QStringLiteral("11222333000181");
        t.itens = {cafe, cha};
        const QString raizes = QDir(Pasta()).filePath(QStringLiteral("Certificados/Raizes"));
        QDir().mkpath(raizes);
        CertificadosDeTeste::Gravar(raizes + "/ac.pem", CertificadosDeTeste::CaPem());
        const QString arquivo = NotaDaJornada(t, QStringLiteral("jornada-cadastrar-todos"));
        jornada->Menu({"MnCompras", "MnCompra"});
        jornada->Widget("cxNovo");
        jornada->Clicar("cxNovo");
        jornada->ClicarBotao("Arquivo XML");
        EscolherArquivo(arquivo);
        ASSERT_TRUE(jornada->EsperarJanela("FrmXml"));
        jornada->Esperar("os dois itens sem vinculo", [&] { return jornada->Texto("lbSemVinculo") == QString::fromUtf8("SEM VÍNCULO 2"); });
    }
    // "Cad. Todos": the first line's group offered to the other, the note's
    // profit typed once, each product completed with its brand in the register.
    void CadastrarTodos() {
        jornada->Clicar("DBGridEh1");
        jornada->Escolher("cbGrupo", "DIVERSOS");
        jornada->Clicar("btGrupoNaLinha");
        jornada->Clicar("btnCadastrarTodos");
        // The other line's group may come from a product of the same NCM; else the current line's is offered.
        QString titulo;
        jornada->Esperar("o grupo para os demais ou a margem", [&] {
            titulo = jornada->Texto("titulo");
            return titulo == "Grupo dos produtos novos" || titulo == "Margem de lucro da nota";
        });
        if (titulo == "Grupo dos produtos novos") jornada->ClicarBotao("Aplicar a todos");
        jornada->Esperar("a margem da nota", [&] { return jornada->Texto("titulo") == "Margem de lucro da nota"; });
        // Typed once the question's field has the keyboard, like the file name.
        jornada->Preencher("campo", "30");
        jornada->Tecla("Return");
        for (int produto = 0; produto < 2; ++produto) {
            jornada->Esperar("o que falta no produto", [&] { return jornada->Texto("titulo") == QString::fromUtf8("Atenção"); });
            jornada->ClicarBotao("Entendi");
            ASSERT_TRUE(jornada->EsperarJanela("FrmCadProduto"));
            jornada->Escolher("cbFK_MARCA", "DIVERSOS");
            jornada->Clicar("btGravar");
            jornada->Esperar("o produto gravado", [&] { return jornada->Texto("titulo") == "Pronto"; });
            jornada->ClicarBotao("Entendi");
        }
        jornada->Esperar("o resumo do cadastro", [&] { return jornada->Texto("titulo") == "Cadastro dos produtos da nota"; });
        jornada->Foto("cadastrar-todos");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmXml"));
        jornada->Esperar("os dois vinculados", [&] { return jornada->Texto("lbSemVinculo") == QString::fromUtf8("SEM VÍNCULO 0"); });
        EXPECT_EQ(Valor("select count(*) || ':' || min(MARGEM) from PRODUTO where DESCRICAO in ('CAFE TORRADO 500G', 'CHA MATE 250G')"),
                  "2:30.00");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    // A second note of the same supplier typed by hand: F2, "Digitar à mão",
    // the entry window on a purchase not stored yet; F3 before any line is
    // refused and writes nothing; the supplier found by a part of its name,
    // the note's number and series typed, one line stored (which stores the
    // purchase), finalised without payables.
    void DigitarUmaCompra() {
        const QString antes = Valor("select count(*) from COMPRA");
        const QString produto = Valor("select min(CODIGO) from PRODUTO");
        const QString estoque = Valor(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = %1").arg(produto));
        jornada->Menu({"MnCompras", "MnCompra"});
        jornada->Widget("cxNovo");
        jornada->Clicar("cxNovo");
        jornada->ClicarBotao(QString::fromUtf8("Digitar à mão"));
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCompra"));
        EXPECT_EQ(jornada->Texto("lbSituacao"), QStringLiteral("NOVO"));
        jornada->Tecla("F3");
        jornada->Esperar("a recusa sem itens", [&] { return jornada->Texto("mensagem") == QStringLiteral("Informe os itens da compra."); });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCompra"));
        EXPECT_EQ(Valor("select count(*) from COMPRA"), antes);
        jornada->Clicar("cbFornecedor");
        jornada->Digitar("ATACADO");
        jornada->Tecla("Tab");
        jornada->Esperar("o fornecedor escolhido", [&] { return jornada->Texto("cbFornecedor").startsWith("ATACADO FORNECEDOR LTDA"); });
        jornada->Preencher("edNumero", "4521");
        jornada->Preencher("edSerie", "2");
        jornada->Preencher("edProduto", produto);
        jornada->Preencher("edQtd", "6");
        jornada->Preencher("edUnitario", "1,50");
        jornada->Preencher("edVenda", "2,50");
        jornada->Marcar("ckGerarFinanceiro", false);
        jornada->Foto("compra-digitada");
        jornada->Clicar("btGravarItem");
        jornada->Esperar("a compra gravada com o item", [&] { return Valor("select count(*) from COMPRA_ITENS where FK_COMPRA = "
                                                                           "(select max(ID) from COMPRA)") == "1"; });
        EXPECT_EQ(Valor("select NR_NOTA || '|' || SERIE || '|' || STATUS || '|' || LEUXML || '|' || cast(TOTAL as numeric(15,2)) from COMPRA "
                        "where ID = (select max(ID) from COMPRA)"),
                  "4521|2|A|N|9.00");
        jornada->Esperar("a situacao da compra", [&] { return jornada->Texto("lbSituacao") == QStringLiteral("ALTERANDO"); });
        // The note's IPI typed over the lines' sum goes into the total.
        jornada->Preencher("edValorIpi", "1,50");
        jornada->Tecla("Tab");
        jornada->Esperar("o IPI digitado no total", [&] {
            return Valor("select cast(TOTAL_IPI as numeric(15,2)) || '|' || cast(TOTAL as numeric(15,2)) from COMPRA "
                         "where ID = (select max(ID) from COMPRA)") == "1.50|10.50";
        });
        jornada->Tecla("F3");
        jornada->Esperar("a confirmacao", [&] { return jornada->Texto("mensagem") == QStringLiteral("Tem certeza que FINALIZAR COMPRA?"); });
        jornada->ClicarBotao("Sim");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("a compra digitada fechada", [&] { return Valor("select STATUS from COMPRA where ID = (select max(ID) from COMPRA)") == "F"; });
        EXPECT_EQ(Valor(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = %1").arg(produto)),
                  QString::number(estoque.toInt() + 6));
        EXPECT_EQ(Valor("select count(*) from CPAGAR where FK_COMPRA = (select max(ID) from COMPRA)"), "0");
        jornada->Foto("compra-digitada-na-lista");
    }
    void PagarOTitulo() {
        jornada->Menu({"MnFinanceiro", "MnContasPagar"});
        jornada->Widget("btBaixar");
        jornada->Clicar("btBaixar");
        ASSERT_TRUE(jornada->EsperarJanela("frmBaixaPagar"));
        jornada->Escolher("cbPlano", "COMPRA DE MERCADORIAS");
        jornada->Preencher("edPago", "88,00");
        jornada->Tecla("F5");
        jornada->Esperar("a baixa gravada", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Foto("titulo-da-compra-pago");
    }
};
