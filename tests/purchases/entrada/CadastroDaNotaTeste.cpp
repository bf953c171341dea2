// The products of a supplier's note registered all at once and kept tidy:
// groups from the supplier's history or the NCM, the lines whose product
// exists linked or registered as the operator chose, the package marker taken
// out of the descriptions with the shop's own vocabulary, the unit of the
// products created in the note aligned, orphan links and "Desv. Todos".
#include "purchases/entrada/CadastroDaNota.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FatorEmbalagem.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/entrada/TextosCompras.h"

#include "core/dialogs/Dialogo.h"

#include <gtest/gtest.h>

namespace {
// Imports signed test notes into a database, runs the bulk operations on their lines and reads the
// tables back. Most tests follow one path: Item builds the note's lines, Importar stores them, SQL
// sets the groups or links the case needs, and a CadastroDaNota or ConferenciaXml call does the
// work. Completando stands in for the operator at the register window, and dialogos keeps what the
// register said. The dialog presenter and the packaging vocabulary live outside the fixture, so
// TearDown resets both.
class CadastroDaNota_ : public CompraDeTeste {
protected:
    void SetUp() override {
        CompraDeTeste::SetUp();
        // The register's own questions are answered like Enter on the default button.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            // The texts are kept, cut to 300 characters, so that a failed assertion can print why
            // the register stopped and a test can look for a given complaint.
            dialogos << p.titulo + QStringLiteral(": ") + p.mensagem.left(300);
            return TRespostaDialogo{p.padrao, QString()};
        });
        Sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 6, 'BEBIDAS', 'S') matching (EMPRESA, CODIGO)");
        Sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 7, 'LIMPEZA', 'S') matching (EMPRESA, CODIGO)");
        // This is the NCM that Item gives a line by default.
        Sql("insert into IBPT (CODIGO, DESCRICAO) values ('22030000', 'CERVEJAS DE MALTE')");
        // Completando assigns brand 1, so that brand has to exist before a product is completed.
        Sql("insert into MARCA (CODIGO, DESCRICAO, ATIVO) values (1, 'CASA', 'S')");
    }
    void TearDown() override {
        // The presenter captures this fixture; left in place, it would be called after the fixture
        // is destroyed.
        DefinirApresentadorDialogo({});
        DefinirVocabularioEmbalagem({}, {});
        CompraDeTeste::TearDown();
    }
    // The operator completes, in the register window, the brand and the output CST the register asks for.
    TPerguntasDoCadastro Completando() {
        TPerguntasDoCadastro p;
        p.CompletarNoCadastro = [this](const TProdutoEmEdicao& proposto) {
            // Counts the calls, not the saved products, so it grows even when GravarProduto fails.
            ++completados;
            TProdutoEmEdicao c = proposto;
            c.Definir(QStringLiteral("FK_MARCA"), 1);
            c.Definir(QStringLiteral("CSTS"), QStringLiteral("49"));
            // The caller receives the new product's code, or 0 when it was not saved;
            // CadastrarTodos takes 0 as the operator giving up.
            return GravarProduto(*dados, c) ? c.Codigo() : 0;
        };
        return p;
    }
    int completados = 0;
    // Reads the supplier from note 1, so a note must have been imported before this is called.
    int Fornecedor() { return Valor("select ID_FORNECEDOR from XML_MASTER where CODIGO = 1").toInt(); }
    // Takes any SQL expression over the line's columns, not just a name. Empty links are read with
    // coalesce so that they compare as "0". The index n counts lines from zero.
    QString DaLinha(int n, const char* colunas) { return Col("XML_DETAIL", QLatin1String(colunas), QStringLiteral("CODIGO = %1").arg(Linha(n))); }
    // The default barcode is SEM GTIN, so a line is not linked to a product by barcode at import
    // unless a test passes a real one.
    static TItemDeTeste Item(const char* cProd, const char* xProd, const char* ncm = "22030000", const char* barra = "SEM GTIN") {
        TItemDeTeste i;
        i.cProd = QLatin1String(cProd);
        i.xProd = QString::fromUtf8(xProd);
        i.NCM = QLatin1String(ncm);
        i.cEAN = QLatin1String(barra);
        return i;
    }
    QStringList dialogos;
};

TEST_F(CadastroDaNota_, GruposPeloFornecedorPeloNcmEOResto) {
    // Products 40 and 41 share the NCM and the registration date and differ in group, so the
    // higher code decides which is the newest: group 7 and not 5.
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, NCM, QTD_ATUAL) values (40, 1, 'VELHO', 5, '2026-01-01', '34011190', 0)");
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, NCM, QTD_ATUAL) values (41, 1, 'NOVO', 7, '2026-01-01', '34011190', 0)");
    TNotaDeTeste t;
    t.itens = {Item("HIST", "CERVEJA LATA 350ML"), Item("SAB", "SABONETE 90G", "34011190"), Item("X", "COISA SEM HISTORIA", "00")};
    Importar(NotaAssinada(t));
    // The link carries group 6 while its product 40 is in group 5, which shows that the group
    // recorded for the supplier's code is the one used.
    Sql(QStringLiteral("insert into XMLPRODUTO (FKEMPRESA, ID_FORNECEDOR, ID_PRODUTO_LOCAL, ID_PRODUTO_FORN, FK_GRUPO) "
                       "values (1, %1, 40, 'HIST', 6)").arg(Fornecedor()));
    // Starts at a value no count can have, so the check below proves that the call filled it in.
    int restantes = -1;
    // The lines found are HIST by the supplier's link and SAB by the NCM. The third has neither
    // history nor a matching NCM and is the one remaining.
    EXPECT_EQ(CadastroDaNota::ResolverGruposFaltantes(*dados, &restantes), 2);
    EXPECT_EQ(restantes, 1);
    EXPECT_EQ(DaLinha(0, "FK_GRUPO") + DaLinha(1, "FK_GRUPO") + DaLinha(2, "coalesce(FK_GRUPO, 0)"), QStringLiteral("670"))
        << "o de-para do fornecedor, depois o produto mais novo do mesmo NCM";
    EXPECT_EQ(CadastroDaNota::AplicarGrupoEmTodosSemGrupo(*dados, 5), 1);
    EXPECT_EQ(DaLinha(0, "FK_GRUPO") + DaLinha(1, "FK_GRUPO") + DaLinha(2, "FK_GRUPO"), QStringLiteral("675")) << "so os que estavam sem grupo";
    EXPECT_EQ(CadastroDaNota::AplicarGrupoEmTodosSemGrupo(*dados, 999), 0) << "grupo que nao existe nao entra";
}

TEST_F(CadastroDaNota_, CadastrarTodosSegueAEscolhaParaOProdutoQueJaExiste) {
    struct Caso {
        TEscolhaExistente escolha;
        bool vincularEste;
        bool vinculaAoExistente;
    };
    // The first two cases give VincularEste the opposite answer on purpose: a choice made for the
    // whole note must prevail over it. Just DecidirItemAItem follows the answer, once with yes and
    // once with no.
    for (const Caso c : {Caso{TEscolhaExistente::VincularTodos, false, true}, Caso{TEscolhaExistente::CadastrarNovos, true, false},
                         Caso{TEscolhaExistente::DecidirItemAItem, true, true}, Caso{TEscolhaExistente::DecidirItemAItem, false, false}}) {
        // Clears what the previous round created; otherwise its products and links would match the
        // new note's lines and change the counts.
        Sql("delete from XMLPRODUTO");
        Sql("delete from PRODUTO");
        Produto(20, "CERVEJA DA CASA", "7891234567895", "6.00");
        TNotaDeTeste t;
        t.itens = {Item("EXI", "CERVEJA PILSEN 600ML"), Item("N1", "REFRIGERANTE GUARANA 2L"), Item("N2", "AGUA TONICA 350ML"),
                   Item("SG", "SEM GRUPO NENHUM", "00")};
        Importar(NotaAssinada(t));
        // The supplier's description is the one of product 20, so the first line names it.
        Sql(QStringLiteral("update XML_DETAIL set DESCRICAO_LOCAL = 'CERVEJA DA CASA' where CODIGO = %1").arg(Linha(0)));
        // The fourth line is left without a group, which must keep it out of the register without
        // stopping the others.
        for (int i = 0; i < 3; ++i) Sql(QStringLiteral("update XML_DETAIL set FK_GRUPO = 6 where CODIGO = %1").arg(Linha(i)));
        int perguntas = 0;
        TPerguntasDoCadastro p = Completando();
        p.QuandoJaExiste = [&] {
            ++perguntas;
            return c.escolha;
        };
        p.VincularEste = [&](const QString& descricao) {
            EXPECT_EQ(descricao, QStringLiteral("CERVEJA DA CASA"));
            return c.vincularEste;
        };
        const TResumoCadastro r = CadastroDaNota::CadastrarTodos(*dados, p);
        ASSERT_FALSE(r.Parou) << dialogos.join(" | ").toStdString();
        // The general question is put once for the whole note, even when the choice is to decide
        // item by item.
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(r.Vinculados, c.vinculaAoExistente ? 1 : 0);
        // Three lines have a group: linking the first leaves two to register, otherwise all three
        // become products.
        EXPECT_EQ(r.Cadastrados, c.vinculaAoExistente ? 2 : 3);
        EXPECT_EQ(r.SemGrupo, 1);
        EXPECT_TRUE(r.Lista.contains(QStringLiteral("sem grupo: SEM GRUPO NENHUM"))) << r.Lista.join(" | ").toStdString();
        EXPECT_EQ(DaLinha(0, "ID_PRODUTO_LOC") == QLatin1String("20"), c.vinculaAoExistente);
        // A line skipped for lack of a group is not linked to anything either.
        EXPECT_EQ(DaLinha(3, "coalesce(ID_PRODUTO_LOC, 0)"), QStringLiteral("0"));
        // The new products carry the line's data, no stock yet (the purchase brings it) and minimum 2.
        EXPECT_EQ(Col("PRODUTO", "GRUPO || '|' || QTD_ATUAL || '|' || QTD_MIN || '|' || NCM || '|' || ULTFORN",
                      QStringLiteral("CODIGO = %1").arg(DaLinha(1, "ID_PRODUTO_LOC"))),
                  QStringLiteral("6|0.000000|2.000000|22030000|%1").arg(Fornecedor()));
        // Criados holds the codes of new products and leaves out a line that was linked to an
        // existing one.
        EXPECT_EQ(r.Criados.size(), r.Cadastrados);
    }
}

TEST_F(CadastroDaNota_, MargemDaNotaQuandoAEmpresaNaoTemLucroPadrao) {
    Sql("update EMPRESA set LUCRO_PADRAO = 0 where CODIGO = 1");
    TNotaDeTeste t;
    t.itens = {Item("N1", "REFRIGERANTE GUARANA 2L")};
    Importar(NotaAssinada(t));
    Sql("update XML_DETAIL set FK_GRUPO = 6");
    EXPECT_FALSE(CadastroDaNota::EmpresaTemLucroPadrao(*dados));
    // The operator types 35 for the whole note: 10 units for 100.00 sell at 13.50.
    ASSERT_TRUE(ConferenciaXml::AplicarEmTodasAsLinhas(*dados, QStringLiteral("PR_SUGESTAO"), *Decimal::Ler(QLatin1String("35"))).Vazia());
    const TResumoCadastro r = CadastroDaNota::CadastrarTodos(*dados, Completando());
    ASSERT_EQ(r.Cadastrados, 1) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(r.SemPreco, 0);
    EXPECT_EQ(Col("PRODUTO", "MARGEM || '|' || PR_VENDA", QStringLiteral("CODIGO = %1").arg(r.Criados[0])), QStringLiteral("35.00|13.50"));
    // The arguments are registered, linked, without price and without group, in that order; a
    // single line without group takes the singular sentence.
    EXPECT_EQ(TextosCompras::TextoResumoCadastro(1, 0, 1, 1),
              QString::fromUtf8("Produtos cadastrados:\t\t1\r\nVinculados a produto existente:\t0\r\nCadastrados sem preço de venda:\t1\r\n\r\n"
                                "1 item não foi cadastrado por não ter grupo informado."));
}

TEST_F(CadastroDaNota_, ProdutoRecusadoENaoCompletadoParaOCadastroSemPerderOsAnteriores) {
    TNotaDeTeste t;
    t.itens = {Item("N1", "REFRIGERANTE GUARANA 2L"), Item("N2", "AGUA TONICA 350ML"), Item("N3", "SUCO DE UVA 1L")};
    Importar(NotaAssinada(t));
    Sql("update XML_DETAIL set FK_GRUPO = 6");
    TPerguntasDoCadastro p = Completando();
    // Keeps the original answer under another name, because the replacement below still calls it
    // for the first product.
    const auto completar = p.CompletarNoCadastro;
    // The first product is completed; the operator leaves the register on the second.
    p.CompletarNoCadastro = [&](const TProdutoEmEdicao& proposto) { return completados == 0 ? completar(proposto) : (++completados, 0); };
    const TResumoCadastro r = CadastroDaNota::CadastrarTodos(*dados, p);
    EXPECT_TRUE(r.Parou);
    EXPECT_EQ(r.Cadastrados, 1);
    EXPECT_TRUE(dialogos.join(" | ").contains(QString::fromUtf8("Marca é obrigatória"))) << "o cadastro diz o que falta";
    EXPECT_GT(DaLinha(0, "coalesce(ID_PRODUTO_LOC, 0)").toInt(), 0);
    EXPECT_EQ(DaLinha(1, "coalesce(ID_PRODUTO_LOC, 0)") + DaLinha(2, "coalesce(ID_PRODUTO_LOC, 0)"), QStringLiteral("00"));
    // The stop does not undo what was done: the first product stays registered and linked, and the
    // other two leave no trace in the table.
    EXPECT_EQ(Valor("select count(*) from PRODUTO").toInt(), 1);
}

TEST_F(CadastroDaNota_, DescricaoSemMarcadorComOVocabularioDaLoja) {
    Produto(20, "CERVEJA PILSEN 600ML CX/0024/UN", "", "6.00");
    Produto(21, "TONICA DA CASA", "", "4.00");
    TNotaDeTeste t;
    t.itens = {Item("R", "REFRIG COLA PET 2L CX/6"), Item("C", "CERVEJA PILSEN 600ML CX/0024/UN"), Item("T", "AGUA TONICA 350ML CX/0012/UN"),
               Item("G", "SUCO UVA 1L ENGR/0006/UN")};
    Importar(NotaAssinada(t));
    // Line 1 is linked to a product still named as the supplier sent it; line 2 to one the shop renamed.
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(1), 20).Vazia());
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(2), 21).Vazia());
    // The vocabulary has to be loaded from the database before suggestions are asked for, as they
    // depend on the words in force.
    CadastroDaNota::CarregarVocabularioEmbalagem(*dados);
    QList<TSugestaoDescricao> s = CadastroDaNota::SugestoesDeDescricao(*dados, {});
    // Two of the four lines qualify. The tonic is left out because the shop gave its product
    // another name, and the juice because ENGR is not yet a known word.
    ASSERT_EQ(s.size(), 2) << CadastroDaNota::ListaDasSugestoes(s).join(" | ").toStdString();
    EXPECT_EQ(s[0].Depois, QStringLiteral("REFRIG COLA PET 2L"));
    EXPECT_FALSE(s[0].JaCadastrado);
    EXPECT_EQ(s[1].Depois, QStringLiteral("CERVEJA PILSEN 600ML"));
    EXPECT_TRUE(s[1].JaCadastrado);
    // The star marks a suggestion that would also rename a product already registered.
    EXPECT_TRUE(CadastroDaNota::ListaDasSugestoes(s)[1].startsWith(QString::fromUtf8("★ CERVEJA PILSEN 600ML CX/0024/UN")));

    // A transport word of the shop's own joins the vocabulary when the window shows.
    Sql("insert into EMBALAGEM_TERMO (TERMO, TIPO, ATIVO) values ('ENGR', 'T', 'S')");
    // Inserting the term is not enough: the words in use change when the vocabulary is loaded
    // again.
    CadastroDaNota::CarregarVocabularioEmbalagem(*dados);
    s = CadastroDaNota::SugestoesDeDescricao(*dados, {});
    ASSERT_EQ(s.size(), 3) << CadastroDaNota::ListaDasSugestoes(s).join(" | ").toStdString();
    EXPECT_EQ(s[2].Depois, QStringLiteral("SUCO UVA 1L"));

    CadastroDaNota::AjustarDescricoes(*dados, s, false);
    // The cleaned text goes to the local description, while the supplier's own text is kept as it
    // came in the note.
    EXPECT_EQ(DaLinha(0, "DESCRICAO_LOCAL") + "|" + DaLinha(0, "DESCRICAO_FORNECEDOR"), QStringLiteral("REFRIG COLA PET 2L|REFRIG COLA PET 2L CX/6"));
    EXPECT_EQ(Col("PRODUTO", "DESCRICAO", "CODIGO = 20"), QStringLiteral("CERVEJA PILSEN 600ML"));
    // The shop's own name survives even though the line linked to this product carried a marker.
    EXPECT_EQ(Col("PRODUTO", "DESCRICAO", "CODIGO = 21"), QStringLiteral("TONICA DA CASA"));
    // Running it again finds nothing, so the adjustment can be repeated without cutting the names
    // further.
    EXPECT_TRUE(CadastroDaNota::SugestoesDeDescricao(*dados, {}).isEmpty());
}

TEST_F(CadastroDaNota_, UnidadeDoProdutoCriadoNaNotaAcompanhaALinha) {
    TNotaDeTeste t;
    t.itens = {Item("N1", "REFRIGERANTE GUARANA 2L"), Item("N2", "AGUA TONICA 350ML")};
    Importar(NotaAssinada(t));
    Sql("update XML_DETAIL set FK_GRUPO = 6");
    const TResumoCadastro r = CadastroDaNota::CadastrarTodos(*dados, Completando());
    ASSERT_EQ(r.Criados.size(), 2) << dialogos.join(" | ").toStdString();
    Sql("update or insert into UNIDADE (CODIGO, DESCRICAO) values ('CX', 'CAIXA') matching (CODIGO)");
    // Puts both new products out of step with their lines, which are in UN.
    Sql("update PRODUTO set UNIDADE = 'CX'");
    // Only the first code is passed, so the second product has to keep CX although its line
    // differs too.
    EXPECT_EQ(CadastroDaNota::AlinharUnidadeDosProdutosCriados(*dados, {r.Criados[0]}), 1);
    EXPECT_EQ(Col("PRODUTO", "UNIDADE", QStringLiteral("CODIGO = %1").arg(r.Criados[0])), QStringLiteral("UN"));
    EXPECT_EQ(Col("PRODUTO", "UNIDADE", QStringLiteral("CODIGO = %1").arg(r.Criados[1])), QStringLiteral("CX")) << "so os criados nesta nota";
}

TEST_F(CadastroDaNota_, VinculosOrfaosEDesvincularTodos) {
    Produto(20, "CERVEJA DA CASA", "7891234567895");
    Produto(21, "TONICA DA CASA", "7891234567896");
    TNotaDeTeste t;
    // Both lines carry the barcodes of products 20 and 21, so the import itself links them, as the
    // assertion after it confirms.
    t.itens = {Item("C", "CERVEJA", "22030000", "7891234567895"), Item("T", "TONICA", "22030000", "7891234567896")};
    Importar(NotaAssinada(t));
    ASSERT_EQ(DaLinha(0, "ID_PRODUTO_LOC") + DaLinha(1, "ID_PRODUTO_LOC"), QStringLiteral("2021"));
    Sql(QStringLiteral("insert into XMLPRODUTO (FKEMPRESA, ID_FORNECEDOR, ID_PRODUTO_LOCAL, ID_PRODUTO_FORN) values (1, %1, 20, 'C')")
            .arg(Fornecedor()));
    // A link of the same supplier for a code that is not in this note, to show how far the
    // unlinking reaches.
    Sql(QStringLiteral("insert into XMLPRODUTO (FKEMPRESA, ID_FORNECEDOR, ID_PRODUTO_LOCAL, ID_PRODUTO_FORN) values (1, %1, 20, 'OUTRO')")
            .arg(Fornecedor()));
    // The same product and supplier code under another supplier, which must not be touched.
    Sql(QStringLiteral("insert into XMLPRODUTO (FKEMPRESA, ID_FORNECEDOR, ID_PRODUTO_LOCAL, ID_PRODUTO_FORN) values (1, %1, 20, 'C')")
            .arg(Fornecedor() + 1000));
    Sql("delete from PRODUTO where CODIGO = 21");
    EXPECT_EQ(ConferenciaXml::SoltarVinculosOrfaos(*dados), 1);
    EXPECT_EQ(DaLinha(0, "ID_PRODUTO_LOC") + "|" + DaLinha(1, "coalesce(ID_PRODUTO_LOC, 0)"), QStringLiteral("20|0"));
    EXPECT_EQ(ConferenciaXml::DesvincularTodas(*dados), 1);
    EXPECT_EQ(DaLinha(0, "coalesce(ID_PRODUTO_LOC, 0)"), QStringLiteral("0"));
    // Unlinking removes both of this supplier's links to product 20, including OUTRO, which no
    // line of the note uses; otherwise the next import could link the product again.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from XMLPRODUTO where ID_FORNECEDOR = %1").arg(Fornecedor())).toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from XMLPRODUTO").toInt(), 1) << "os de-para do outro fornecedor ficam";
}

TEST_F(CadastroDaNota_, GradeDoProdutoVinculado) {
    Produto(20, "CAMISETA BASICA");
    Produto(21, "CALCA");
    Sql("update PRODUTO set GRADE = 'S' where CODIGO in (20, 21)");
    // Inserted before M AZUL and listed after it: the choices come ordered by description, not by
    // code.
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO) values (1, 20, 'P AZUL', 30)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO) values (2, 20, 'M AZUL', 32)");
    // A variation of another product. It must not appear among those of product 20 and is used
    // below as an invalid choice.
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO) values (3, 21, '40', 50)");
    const QList<TGradeDoProduto> g = CadastroDaNota::GradesParaEscolher(*dados, 20);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0].Descricao + "|" + g[1].Descricao, QStringLiteral("M AZUL|P AZUL"));
    // With this company setting there is nothing to choose, even for a product that has
    // variations.
    Sql("update EMPRESA set NAO_ATUALIZA_GRADE = 'S' where CODIGO = 1");
    EXPECT_TRUE(CadastroDaNota::GradesParaEscolher(*dados, 20).isEmpty());

    TNotaDeTeste t;
    Importar(NotaAssinada(t));
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 20).Vazia());
    // Variation 3 belongs to product 21 while the line is linked to 20, so the call has to leave
    // the field empty.
    CadastroDaNota::DefinirGradeDaLinha(*dados, Linha(0), 3);
    EXPECT_EQ(DaLinha(0, "coalesce(FK_GRADE_PRODUTO, 0)"), QStringLiteral("0")) << "grade de outro produto nao entra";
    CadastroDaNota::DefinirGradeDaLinha(*dados, Linha(0), 2);
    EXPECT_EQ(DaLinha(0, "FK_GRADE_PRODUTO"), QStringLiteral("2"));
}

TEST_F(CadastroDaNota_, PrecoDigitadoNoCadastroVaiParaALinha) {
    Produto(20, "CERVEJA DA CASA", "", "13.00");
    TNotaDeTeste t;
    Importar(NotaAssinada(t));
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 20).Vazia());
    // Differs from the line's 13.00 by less than a cent, so it is not a new price and nothing is
    // brought over.
    Sql("update PRODUTO set PR_VENDA = 13.004 where CODIGO = 20");
    EXPECT_FALSE(ConferenciaXml::TrazerPrecoDoCadastro(*dados, Linha(0), 20));
    Sql("update PRODUTO set PR_VENDA = 15.00 where CODIGO = 20");
    EXPECT_TRUE(ConferenciaXml::TrazerPrecoDoCadastro(*dados, Linha(0), 20));
    // 10 units for 100.00: cost 10.00, so 15.00 is 50% over it.
    EXPECT_EQ(DaLinha(0, "PR_VENDA || '|' || PR_SUGESTAO"), QStringLiteral("15.00|50.00"));
}

TEST_F(CadastroDaNota_, CoresDasLinhas) {
    // Builds a line with the same unit on both sides and an entry quantity of 1, so the cases
    // differ just in what is passed in.
    auto linha = [](const char* und, const char* quantS, const char* flag, int produto, const char* checar) {
        return TLinha{{"UND_E", QLatin1String(und)}, {"UND_S", QLatin1String(und)}, {"QUANT_E", QVariant::fromValue(*Decimal::Ler(QLatin1String("1")))},
                      {"QUANT_S", QVariant::fromValue(*Decimal::Ler(QLatin1String(quantS)))}, {"DESCRICAO_LOCAL", QStringLiteral("AGUA 500ML")},
                      {"PRECO_E", QVariant::fromValue(*Decimal::Ler(QLatin1String("24.00")))}, {"FLAG", QLatin1String(flag)},
                      {"ID_PRODUTO_LOC", produto}, {"CHECAR", QLatin1String(checar)}};
    };
    // Has the outgoing quantity and flag of the suggested-factor case, plus a supplier code that
    // is in the list of bonus codes given below.
    TLinha doRateio = linha("UN", "12", "F", 9, "N");
    doRateio.insert("ID_PRODUTO_FOR", QStringLiteral("BONIF1"));
    const QList<TCorDaLinha> c = ConferenciaXml::CoresDasLinhas(
        {linha("CX", "1", "", 0, "S"), linha("UN", "12", "F", 0, "S"), linha("UN", "1", "", 9, "S"), linha("UN", "1", "", 9, "N"), doRateio},
        {QStringLiteral("BONIF1")});
    ASSERT_EQ(c.size(), 5);
    // Background and text colours are decided apart: the bonus batch sets the background, while
    // the text is the same blue as c[3], which also has product 9 and CHECAR N.
    EXPECT_EQ(c[4].Fundo + "|" + c[4].Texto, QStringLiteral("#D1E7DD|#0D6EFD")) << "o lote do rateio vem antes do fator sugerido";
    // A CX that goes out as one CX gets the package background; with no product linked, the text
    // colour stays empty even with CHECAR S.
    EXPECT_EQ(c[0].Fundo + "|" + c[0].Texto, QStringLiteral("#FFF3CD|"));
    EXPECT_EQ(c[1].Fundo + "|" + c[1].Texto, QStringLiteral("#CFF4FC|"));
    // For a linked line CHECAR picks the text colour, red for S and blue for N, and an ordinary
    // unit has no background.
    EXPECT_EQ(c[2].Fundo + "|" + c[2].Texto, QStringLiteral("|#DC3545"));
    EXPECT_EQ(c[3].Fundo + "|" + c[3].Texto, QStringLiteral("|#0D6EFD"));
}
}  // namespace
