// The rows of the return lists: company, period, state tab, the search
// column with its typed text (refused when it does not read) and the order.
#include "core/DadosDeTeste.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/ImpressaoDevolucao.h"
#include "sales/devolucao/ListaDevolucoes.h"
#include "ui/reports/RelatorioFr3.h"
#include "ui/reports/RelatorioHtml.h"

#include <gtest/gtest.h>

namespace {
using namespace ListaDevolucoes;

class ListaDeDevolucoes : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, PESQUISA_POR_PARTE) values (1, 'LOJA', 'N')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA SOUZA")));
        Sql(SqlPessoa(51, QStringLiteral("ANA MARIA")));
        const char* const linhas[] = {"(1, 7, 50, '2026-04-02', 'A', 1, 'GERA CREDITO', 30)",
                                      "(2, 8, 51, '2026-04-03', 'F', 1, 'DEVOLVE DINHEIRO', 10.50)",
                                      "(3, 9, 50, '2026-04-04', 'C', 1, 'TROCA MERCADORIA', 5)",
                                      "(4, 9, 50, '2026-04-04', 'F', 2, 'TROCA MERCADORIA', 99)",   // another company
                                      "(5, 9, 50, '2026-03-31', 'F', 1, 'TROCA MERCADORIA', 99)"};  // before the period
        for (const char* l : linhas)
            Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, TIPO_DEVOLUCAO, "
                               "TOTAL) values ") +
                QLatin1String(l));
    }
    QString Codigos(TFiltro f) {
        f.empresa = 1;
        f.inicio = QDate(2026, 4, 1);
        f.fim = QDate(2026, 4, 30);
        const TLinhas r = Ler(*dados, TTipo::Venda, f);
        QStringList c;
        for (const QVariantList& l : r.linhas) c << l.at(0).toString();
        return c.join(QLatin1Char(',')) + QStringLiteral(" = ") + r.total.ComEscala(2).ParaTexto();
    }
};

TEST_F(ListaDeDevolucoes, AbasBuscaEOrdem) {
    const struct {
        int coluna;
        bool desc;
        const char* texto;
        int aba;
        const char* esperado;
    } casos[] = {
        {0, false, "", 0, "1,2,3 = 45.50"},  {0, true, "", 0, "3,2,1 = 45.50"},   {0, false, "", 1, "1 = 30.00"},
        {0, false, "", 2, "2 = 10.50"},      {0, false, "2", 0, "2 = 10.50"},     {1, false, "9", 0, "3 = 5.00"},
        {3, false, "maria", 0, "1,3 = 35.00"}, {3, true, "", 0, "1,3,2 = 45.50"}, {6, false, "10,5", 0, "2,1 = 40.50"},
        {5, false, "DEV", 0, "2 = 10.50"},
    };
    for (const auto& c : casos) {
        TFiltro f;
        f.coluna = c.coluna;
        f.decrescente = c.desc;
        f.texto = QLatin1String(c.texto);
        f.aba = c.aba;
        EXPECT_EQ(Codigos(f).toStdString(), c.esperado) << c.coluna << " '" << c.texto << "'";
    }
    // Matching anywhere in the name when the company says so.
    Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = 'S'"));
    TFiltro f;
    f.coluna = 3;
    f.texto = QStringLiteral("maria");
    EXPECT_EQ(Codigos(f).toStdString(), "2,1,3 = 45.50");
}

TEST_F(ListaDeDevolucoes, TextoQueNaoLePeloTipoDaColunaERecusado) {
    for (const auto& [coluna, texto] : {std::pair{0, "12a"}, {0, "-3"}, {1, "\u0661\u0662"}, {0, "99999999999"}, {6, "dez"}}) {
        TFiltro f;
        f.coluna = coluna;
        f.texto = QString::fromUtf8(texto);
        try {
            Codigos(f);
            ADD_FAILURE() << texto;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Digite"))) << e.what();
        }
    }
    TFiltro f;
    f.empresa = 1;
    f.inicio = QDate(2026, 5, 1);
    f.fim = QDate(2026, 4, 1);
    EXPECT_THROW(Ler(*dados, TTipo::Venda, f), std::exception);
    EXPECT_EQ(RecusaDaAlteracao(QStringLiteral("F")), QString::fromUtf8("Devolução FINALIZADA não pode ser alterada!"));
    EXPECT_TRUE(RecusaDaAlteracao(QStringLiteral("C")).isEmpty());
    EXPECT_EQ(RecusaDaImpressao(QStringLiteral("A")), QString::fromUtf8("Só é permitido a impressão de Devolução Fechada!"));
}
}  // namespace

#include "sales/devolucao/IdentificaCliente.h"

namespace {
TEST_F(ListaDeDevolucoes, IdentificacaoPorCPFOuNomeECadastroExpresso) {
    Sql(QStringLiteral("update EMPRESA set UF = 'PA', ID_CIDADE = 1505502, CIDADE = 'PARAUAPEBAS'"));
    Sql(QStringLiteral("update PESSOA set CNPJ = '123.456.789-09' where CODIGO = 51"));
    Sql(QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 50)"));
    using namespace IdentificaCliente;
    EXPECT_EQ(Buscar(*dados, QStringLiteral("maria")).size(), 1) << "o consumidor padrao nao entra";
    EXPECT_EQ(Buscar(*dados, QStringLiteral("123.456.789-09")).value(0).Codigo, 51);
    const struct {
        const char* nome;
        const char* cpf;
        const char* mensagem;
    } recusas[] = {{"AB", "529.982.247-25", "Informe o nome completo do cliente."},
                   {"JOAO DA SILVA", "111.111.111-11", "CPF inválido. Confira os dígitos."},
                   {"JOAO DA SILVA", "529.982.247-2", "CPF inválido. Confira os dígitos."}};
    const QString pessoas = Texto(QStringLiteral("select count(*) from PESSOA"));
    for (const auto& c : recusas) {
        const TCadastro r = CadastrarExpresso(*dados, QString::fromUtf8(c.nome), QString::fromUtf8(c.cpf), {});
        EXPECT_EQ(r.Codigo, 0);
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA")), pessoas) << "recusado e gravou";
    const TCadastro novo = CadastrarExpresso(*dados, QStringLiteral(" joao da silva "), QStringLiteral("52998224725"),
                                             QStringLiteral("(94) 99999-0000"));
    ASSERT_GT(novo.Codigo, 51);
    EXPECT_EQ(novo.Nome, QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(Texto(QStringLiteral("select RAZAO || '|' || CNPJ || '|' || FONE1 || '|' || UF || '|' || CODMUN || '|' || REFERENCIA || "
                                   "'|' || CLI || ATIVO || ISENTO from PESSOA where CODIGO = %1")
                        .arg(novo.Codigo)),
              QStringLiteral("JOAO DA SILVA|529.982.247-25|94999990000|PA|1505502|%1|SS2").arg(novo.Codigo));
    // The same CPF again: the person already registered is used.
    const TCadastro de_novo = CadastrarExpresso(*dados, QStringLiteral("OUTRO NOME"), QStringLiteral("529.982.247-25"), {});
    EXPECT_TRUE(de_novo.Existente);
    EXPECT_EQ(de_novo.Codigo, novo.Codigo);
    EXPECT_EQ(de_novo.Mensagem,
              QString::fromUtf8("Este CPF já está cadastrado para \"JOAO DA SILVA\". Usando o cadastro existente."));
}

// The purchase return's page: supplier and purchase in place of customer,
// seller and sale; only a finalised return of this company prints.
TEST_F(ListaDeDevolucoes, DevolucaoDeCompraImpressaComFornecedorECompra) {
    RegistrarLayout(ImpressaoDevolucao::kRelDevolucaoCompra, [] { return TDefinicaoLayout{}; });
    Sql(SqlPessoa(60, QStringLiteral("DISTRIBUIDORA NORTE"), false, true));
    Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                       "(EMPRESA, CODIGO)"));
    Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, UNIDADE) values (1, 1, "
                       "'AGUA MINERAL', 1, '2026-01-01', 10, 'N', 'CX')"));
    for (const char* m : {"(20, '2026-04-05', 60, 555, 1, 'F', 'AVARIA NO TRANSPORTE', 3)", "(21, '2026-04-06', 60, 556, 1, 'A', '', 0)",
                          "(22, '2026-04-06', 60, 557, 2, 'F', '', 0)"})
        Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, DATA, FK_FORNECEDOR, NUMERO_COMPRA, FK_EMPRESA, SITUACAO, OBSERVACAO, "
                           "TOTAL) values ") +
            QLatin1String(m));
    Sql(QStringLiteral("insert into DEVOLUCAO_COMPRA_D (CODIGO, FK_DEVOLUCAO_COMPRA_M, ID_PRODUTO, QTD_COMPRADA, QTD_DEVOLVIDA, PRECO, "
                       "TOTAL) values (200, 20, 1, 12, 2, 1.50, 3)"));
    const QString pagina = ImpressaoDevolucao::Montar(*dados, TTipo::Compra, 20, false)->Documento();
    for (const QString& texto : {QString::fromUtf8("Devolução de Mercadoria nº 20"), QStringLiteral("FORNECEDOR: DISTRIBUIDORA NORTE"),
                                 QString::fromUtf8("COMPRA nº: 555"), QStringLiteral("AGUA MINERAL"), QStringLiteral("CX"),
                                 QString::fromUtf8("Observações: AVARIA NO TRANSPORTE"), QStringLiteral("ASSINATURA")})
        EXPECT_TRUE(pagina.contains(texto)) << texto.toStdString();
    EXPECT_FALSE(pagina.contains(QStringLiteral("VENDEDOR")));
    const auto erro = [&](int codigo) {
        try {
            ImpressaoDevolucao::Montar(*dados, TTipo::Compra, codigo, false);
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return QString();
    };
    EXPECT_EQ(erro(21), QString::fromUtf8("Só é permitido a impressão de Devolução Fechada!"));
    EXPECT_EQ(erro(22), QString::fromUtf8("Devolução nº 22 não encontrada nesta empresa."));
    RemoverLayout(ImpressaoDevolucao::kRelDevolucaoCompra);
    EXPECT_EQ(erro(20), QString::fromUtf8("Relatório não encontrado: RelDevolucaoCompra.fr3"));
}
}  // namespace
