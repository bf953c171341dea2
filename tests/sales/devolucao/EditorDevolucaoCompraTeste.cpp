// The purchase return editor's rules on a migrated database: a finalised
// purchase imported (again appends a second set), quantities per line with
// the purchase lines' returned totals following, one variant row per variant
// returned, so finalising takes the variant stock down and cancelling puts it
// back.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/EditorDevolucaoCompra.h"

#include <gtest/gtest.h>

namespace {
using namespace EditorDevolucaoCompra;

class EditorDeDevolucaoCompra : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, CRT, NFE_SERIE) values (1, 'LOJA', 'PA', 3, '1')"));
        Sql(SqlPessoa(60, QStringLiteral("FORNECEDOR"), false, true));
        Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                           "(EMPRESA, CODIGO)"));
        for (int p : {1, 2})
            Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, NCM, UNIDADE, "
                               "CODBARRA) values (%1, 1, 'PRODUTO %1', 1, '2026-01-01', 20, 'N', '61091000', 'UN', 'SEM GTIN')")
                    .arg(p));
        for (const auto& [id, status] : {std::pair{20, "F"}, std::pair{21, "A"}})
            Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                               "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (%1, 1, '2026-04-01', '2026-04-01', 60, '555', 'S', 'S', "
                               "'N', 'N', 'S', 'S', '%2')")
                    .arg(id)
                    .arg(QLatin1String(status)));
        // Product 1 in two variants (5 and 6), product 2 without.
        const char* const itens[] = {"(201, 20, 1, 1, 1, 5, 10, 100, 1000)", "(202, 20, 1, 2, 1, 6, 4, 100, 400)",
                                     "(203, 20, 1, 3, 2, null, 2, 7.5, 15)", "(211, 21, 1, 1, 2, null, 1, 1, 1)"};
        for (const char* i : itens)
            Sql(QStringLiteral("insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, FK_PRODUTO, FK_GRADE_PRODUTO, QTD, VL_UNITARIO, "
                               "VL_ITEM, CFOP, CST_ICM) values ") +
                QLatin1String(i).chopped(1) + QStringLiteral(", '1102', '000')"));
        Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (5, 1, 8)"));
        Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (6, 1, 8)"));
        editor = std::make_unique<TEditor>(*dados);
    }
    void TearDown() override {
        editor.reset();
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    int Linha(int devolucao, int itemCompra, int copia = 0) {
        for (const TLinha& l : editor->Linhas(devolucao))
            if (l.ItemCompra == itemCompra && copia-- == 0) return l.Codigo;
        return 0;
    }
    std::string Lista(const char* sql) { return Texto(QLatin1String(sql)).toStdString(); }
    std::string Devolvidas() {
        return Lista("select list(ID || '=' || cast(coalesce(QTD_DEVOLVIDA, 0) as integer), ',') from (select * from COMPRA_ITENS "
                     "where FK_COMPRA = 20 order by ID)");
    }
    std::string Grades() {
        return Lista("select list(FK_GRADE || ':' || cast(QTD_DEVOLVIDA as integer), ',') from (select * from DEVOLUCAO_COMPRA_GRADE "
                     "order by FK_DEVOLUCAO, FK_GRADE)");
    }
    std::string Estoque() {
        return Lista("select list(CODIGO || '=' || cast(QTD as integer), ',') from (select * from PRODUTO_GRADE order by CODIGO)");
    }
    QString Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    std::unique_ptr<TEditor> editor;
};

TEST_F(EditorDeDevolucaoCompra, QuantidadesDasLinhasEUmaLinhaDeGradePorVariante) {
    // Another open return already holds 3 of item 201.
    const int outra = editor->Nova();
    EXPECT_FALSE(editor->ImportarCompra(outra, QStringLiteral("20")));
    editor->GravarLinha(Linha(outra, 201), QStringLiteral("3"));
    EXPECT_EQ(Devolvidas(), "201=3,202=0,203=0");

    const int dev = editor->Nova();
    EXPECT_FALSE(editor->ImportarCompra(dev, QStringLiteral("20")));
    const TCabecalho c = editor->Cabecalho(dev);
    EXPECT_EQ(c.Fornecedor, 60);
    EXPECT_EQ(c.Compra, 20);
    ASSERT_EQ(editor->Linhas(dev).size(), 3u);
    EXPECT_EQ(editor->Linhas(dev)[0].QtdComprada.ComEscala(0).ParaTexto(), QStringLiteral("7"));
    EXPECT_EQ(Erro([&] { editor->GravarLinha(Linha(dev, 201), QStringLiteral("8")); }),
              QString::fromUtf8("Quantidade Devolvida não pode ser miaor que Quantidade"));
    EXPECT_EQ(Erro([&] { editor->GravarLinha(Linha(dev, 201), QStringLiteral("-1")); }),
              QString::fromUtf8("Quantidade Devolvida inválida: digite um número (ex.: 2 ou 1,5)."));
    editor->GravarLinha(Linha(dev, 201), QStringLiteral("4"));
    editor->GravarLinha(Linha(dev, 202), QStringLiteral("1"));
    editor->GravarLinha(Linha(dev, 203), QStringLiteral("2"));
    EXPECT_EQ(Devolvidas(), "201=7,202=1,203=2");
    EXPECT_EQ(editor->Cabecalho(dev).Total.ComEscala(2).ParaTexto(), QStringLiteral("515.00"));
    // Importing again appends a second set at 0 of what is still returnable.
    editor->ImportarCompra(dev, QStringLiteral("20"));
    EXPECT_EQ(editor->Linhas(dev).size(), 5u);  // item 203 is wholly returned now
    editor->GravarLinha(Linha(dev, 201, 1), QStringLiteral("1"));
    EXPECT_EQ(Grades(), "5:3,5:5,6:1");
    EXPECT_EQ(Devolvidas(), "201=8,202=1,203=2");
    editor->ExcluirLinha(Linha(dev, 201, 1));
    EXPECT_EQ(Grades(), "5:3,5:4,6:1");
    EXPECT_EQ(Devolvidas(), "201=7,202=1,203=2");

    // The other return dropped: this one finalises and the variants go down and back.
    editor->ExcluirLinha(Linha(outra, 201));
    EXPECT_EQ(Devolvidas(), "201=4,202=1,203=2");
    TDevolucaoController controle(*dados);
    const TResultadoDevolucao r = controle.FinalizarDevolucaoCompra(dev, false, false);
    EXPECT_EQ(Estoque(), "5=4,6=7");
    EXPECT_EQ(Lista("select list(CODIGO || '=' || cast(QTD_ATUAL as integer), ',') from PRODUTO"), "1=15,2=18");
    const TComprovante t = editor->Comprovante(dev, r);
    EXPECT_EQ(t.Subtitulo, QStringLiteral("Fornecedor: FORNECEDOR  |  Compra Nº 20"));
    EXPECT_TRUE(t.Infos.isEmpty()) << t.Infos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Erro([&] { editor->GravarLinha(Linha(dev, 201), QStringLiteral("1")); }),
              QString::fromUtf8("Somente devolução ABERTA pode ser alterada."));
    controle.CancelarDevolucaoCompra(dev);
    EXPECT_EQ(Estoque(), "5=8,6=8");
    EXPECT_EQ(Devolvidas(), "201=0,202=0,203=0");
}

TEST_F(EditorDeDevolucaoCompra, ImportacaoRecusadaNaoGravaNada) {
    Sql(QStringLiteral("update COMPRA_ITENS set QTD_DEVOLVIDA = QTD where FK_COMPRA = 20"));
    const int dev = editor->Nova();
    const struct {
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {" ", "Digite o número da Compra"},
        {"21", "Compra não encontrada ou não está  Finalizada!"},
        {"404", "Compra não encontrada ou não está  Finalizada!"},
        {"2x", "Compra não encontrada ou não está  Finalizada!"},
        {"\u0662\u0660", "Compra não encontrada ou não está  Finalizada!"},
        {"20", "Compra já foi devolvida integralmente!"},
    };
    for (const auto& c : casos) EXPECT_EQ(editor->ImportarCompra(dev, QString::fromUtf8(c.texto)).Texto, QString::fromUtf8(c.mensagem));
    EXPECT_TRUE(editor->Linhas(dev).empty());
    EXPECT_EQ(editor->GravarCabecalho(dev, QString(), QDate(2026, 4, 20)).Texto, QString::fromUtf8("Informe os Itens da Devolução!"));
    EXPECT_EQ(editor->ConferirFinalizacao(dev).Texto, QString::fromUtf8("Informe os Itens da Devolução!"));
}
}  // namespace
