// Imports into the till's sale on one computer: a quote or pre-sale that
// brings no line leaves the sale as it was; lines left out or cut are named;
// a finished sale of a closed shift stays where it is; the pre-sale list
// filters by the number's start.
#include "BaseCaixa.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/CancelamentoPDV.h"
#include "pos/ImportacaoPDV.h"

#include <gtest/gtest.h>

namespace {
class ImportacaoPDV : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Sql("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = 'S' where CODIGO = 1");
        Produto(10, "5.00", "100");
        Produto(11, "4.00", "2");
        Produto(12, "3.00", "0");
        Produto(13, "900.00", "5", {"SERIAL='S'"});
        venda->VendaExiste();
    }
    QString Cabecalho() {
        return Texto(QStringLiteral("select coalesce(OBSERVACOES, '') || '|' || coalesce(ID_CLIENTE, 0) || '|' || coalesce(SUBTOTAL, 0) || "
                                    "'|' || coalesce(DESCONTO, 0) || '|' || coalesce(TOTAL, 0) || '|' || coalesce(FKORCAMENTO, 0) || "
                                    "'|' || coalesce(FK_PRE_VENDA, 0) from VENDAS_MASTER where CODIGO = %1")
                         .arg(venda->Codigo()));
    }
    void PreVenda(int codigo, const QString& desconto, const QStringList& itens) {
        Sql(QStringLiteral("insert into PRE_VENDA_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, ID_CLIENTE, DESCONTO, TOTAL) values (%1, "
                           "current_date, 'F', 0, %2, 0)").arg(codigo).arg(desconto));
        int n = 0;
        for (const QString& i : itens) {
            ++n;
            Sql(QStringLiteral("insert into PRE_VENDA_DETALHE (CODIGO, FK_RUVUDARO, ITEM, ID_PRODUTO, QTD, PRECO, SITUACAO) values "
                               "(%1, %2, %3, %4, 'F')").arg(codigo * 10 + n).arg(codigo).arg(n).arg(i));
        }
    }
    void Orcamento(int codigo, const QString& desconto, const QStringList& itens) {
        Sql(QStringLiteral("insert into ORCAMENTO (CODIGO, DATA, SITUACAO, FK_CLIENTE, DESCONTO, TOTAL, OBS) values (%1, current_date, "
                           "'F', 0, %2, 0, 'RETIRA AMANHA')").arg(codigo).arg(desconto));
        int n = 0;
        for (const QString& i : itens) {
            ++n;
            Sql(QStringLiteral("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, DESCONTO) values "
                               "(%1, %2, %3, %4, 0)").arg(codigo * 10 + n).arg(codigo).arg(n).arg(i));
        }
    }
};
}

// Only lines that cannot come (serial, no stock): every one is named, then
// "nothing to import", and the sale, the stock and the document stay as they were.
TEST_F(ImportacaoPDV, DocumentoSemLinhaPossivelNaoMexeNaVenda) {
    const QString antes = Cabecalho();
    Orcamento(120, "5", {"13, 1, 900", "12, 1, 3"});
    PreVenda(7, "5", {"13, 1, 900", "12, 2, 3"});
    EXPECT_FALSE(ImportarOrcamento(*dados, *venda, 120));
    EXPECT_FALSE(ImportarPreVenda(*dados, *venda, 7));
    const QString nada = QString::fromUtf8("Atenção / Sem produtos para serem importados.\r\nImportação não efetuada.");
    EXPECT_EQ(dialogos.filter(nada).size(), 2) << dialogos.join(" ; ").toStdString();
    EXPECT_EQ(dialogos.filter(QString::fromUtf8("Número de série / Ficaram de fora da importação os itens que controlam número de "
                                                "série: PRODUTO 13.")).size(), 2);
    EXPECT_EQ(dialogos.filter(QStringLiteral("Produto: PRODUTO 12")).size(), 2);
    EXPECT_EQ(Cabecalho(), antes);
    EXPECT_EQ(LinhasDaVenda(), 0);
    EXPECT_EQ(Texto("select (select SITUACAO from ORCAMENTO where CODIGO = 120) || (select SITUACAO from PRE_VENDA_MASTER where "
                    "CODIGO = 7) from RDB$DATABASE"), "FF");
}

// With negative stock blocked, a pre-sale line above the stock comes in cut
// to it and is named; the sale is linked to the pre-sale, which is taken.
TEST_F(ImportacaoPDV, PreVendaCortaAoEstoqueEDizOQueCortou) {
    PreVenda(8, "1", {"10, 2, 5", "11, 3, 4", "12, 1, 3"});
    ASSERT_TRUE(ImportarPreVenda(*dados, *venda, 8));
    EXPECT_EQ(Texto(QStringLiteral("select list(ID_PRODUTO || 'x' || cast(QTD as integer), ' ') from (select ID_PRODUTO, QTD from "
                                   "VENDAS_DETALHE where FKVENDA = %1 order by ITEM)").arg(venda->Codigo())),
              "10x2 11x2");
    EXPECT_EQ(Cabecalho(), QString::fromUtf8("Pré-venda: 8|1|18.00|1.00|17.00|0|8"));
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção / Produto: PRODUTO 11\r\nEstoque Atual: 2,00\r\nQuantidade na Pré-venda: "
                                                    "3,00\r\nEntrou na venda com a quantidade que há em estoque.")))
        << dialogos.join(" ; ").toStdString();
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção / Produto: PRODUTO 12\r\nEstoque Atual: 0,00\r\nQuantidade na Pré-venda: "
                                                    "1,00\r\nFicou fora da venda: não tem estoque.")));
    EXPECT_EQ(Texto("select SITUACAO from PRE_VENDA_MASTER where CODIGO = 8"), "I");
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 11"), "0");
    // Cancelling the sale puts the pre-sale back on the import list.
    CancelarVendaPDV(*venda, TAutorizacao(), QStringLiteral("desistiu"));
    EXPECT_EQ(Texto("select SITUACAO from PRE_VENDA_MASTER where CODIGO = 8"), "F");
}

TEST_F(ImportacaoPDV, OrcamentoNumaVendaComItensERecusado) {
    ASSERT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    Orcamento(121, "0", {"10, 1, 5"});
    EXPECT_FALSE(ImportarOrcamento(*dados, *venda, 121));
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Atenção! Não é possível importar ORÇAMENTO.\r\n+ Venda atual possui ITENS "
                                                 "cadastrados!"));
    EXPECT_EQ(LinhasDaVenda(), 1);
}

// A finished sale of a closed shift stays put (its money is that closing's);
// one of the open shift, or a held sale of an earlier shift, comes back.
struct TPedidoDeVolta {
    const char* nome;
    const char* situacao;
    int lote;
    bool volta;
};

class PedidoDeVolta : public ImportacaoPDV, public ::testing::WithParamInterface<TPedidoDeVolta> {};

TEST_P(PedidoDeVolta, SoVoltaOQueNaoEDeCaixaFechado) {
    const TPedidoDeVolta& caso = GetParam();
    Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, LOTE, ID_USUARIO) values (3, 'CAIXA 3', 'S', 'A', 41, 1)");
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, TOTAL, SUBTOTAL, LOTE, FKEMPRESA) values (900, "
                       "current_date, '%1', 10, 10, %2, 1)").arg(QLatin1String(caso.situacao)).arg(caso.lote));
    Sql("insert into CAIXA (CODIGO, EMPRESA, FKCONTA, EMISSAO, ENTRADA, SAIDA, FKVENDA) values (901, 1, 3, current_date, 10, 0, 900)");
    bool voltou = false;
    try {
        voltou = ImportarPedido(*dados, *venda, 900);
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8("já foi fechado (lote 40)"))) << e.Mensagem().toStdString();
    }
    EXPECT_EQ(voltou, caso.volta);
    EXPECT_EQ(Texto("select SITUACAO || '|' || LOTE || '|' || (select count(*) from CAIXA where FKVENDA = 900) from VENDAS_MASTER "
                    "where CODIGO = 900"),
              caso.volta ? QStringLiteral("X|41|0") : QStringLiteral("%1|%2|1").arg(QLatin1String(caso.situacao)).arg(caso.lote));
}

INSTANTIATE_TEST_SUITE_P(Casos, PedidoDeVolta,
                         ::testing::Values(TPedidoDeVolta{"FinalizadaDeCaixaFechado", "F", 40, false},
                                           TPedidoDeVolta{"FinalizadaDoCaixaAberto", "F", 41, true},
                                           TPedidoDeVolta{"EmEsperaDeOutroTurno", "G", 40, true},
                                           TPedidoDeVolta{"FinalizadaForaDeTurno", "F", 0, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// "12" lists 12, 120 and 1234, not 13 nor an imported one.
TEST_F(ImportacaoPDV, ListaDePreVendasPeloInicioDoNumero) {
    for (int codigo : {12, 120, 1234, 13}) PreVenda(codigo, "0", {});
    Sql("insert into PRE_VENDA_MASTER (CODIGO, DATA_EMISSAO, SITUACAO) values (125, current_date, 'I')");
    TConsulta q(dados->Conexao);
    PrepararListaImportacao(*dados, TListaImportacao::PreVenda, QStringLiteral("12"), QDate::currentDate(), QDate::currentDate(), q);
    q.Abrir();
    QStringList codigos;
    for (; !q.Eof(); q.Proximo()) codigos << q.Campo(0).ComoTexto();
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"12", "120", "1234"}));
}

// The badge of each sale of the list by its situation, its notes and its NFC-e.
TEST(SeloDaVendaImportada, PelaSituacaoObservacoesENota) {
    struct Caso {
        const char* situacao;
        const char* observacoes;
        int nfce;
        const char* selo;
    };
    for (const Caso& c : {Caso{"C", "", 0, "CANCELADA"}, Caso{" f ", "", 57, "NFCe EMITIDA"}, Caso{"F", "", 0, "FINALIZADA"},
                          Caso{"X", "venda em espera pdv", 0, "EM USO"}, Caso{"X", "", 0, "RESERVADA"},
                          Caso{"G", "ESPERA PDV 3", 0, "EM ESPERA"}, Caso{"G", "", 0, "GRAVADA"}, Caso{"I", "", 0, ""}}) {
        SCOPED_TRACE(c.situacao);
        EXPECT_EQ(SeloDaVenda(QString::fromLatin1(c.situacao), QString::fromLatin1(c.observacoes), c.nfce).toStdString(), c.selo);
    }
}

// A quote's or pre-sale's line of a size/colour row takes that row's stock
// out as a keyed line does; cancelling the sale gives back just what left.
TEST_F(ImportacaoPDV, LinhaDeGradeBaixaAGradeECancelarDevolveSoIsso) {
    Produto(20, "10.00", "10", {"GRADE='S'"});
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, QTD, PRECO) values (201, 20, 'M', 6, 10)");
    const auto grade = [this] { return Texto("select cast(QTD as integer) from PRODUTO_GRADE where CODIGO = 201"); };
    Orcamento(130, "0", {});
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, DESCONTO, FK_GRADE) values "
        "(1301, 130, 1, 20, 2, 10, 0, 201)");
    ASSERT_TRUE(ImportarOrcamento(*dados, *venda, 130));
    EXPECT_EQ(grade(), "4");
    CancelarVendaPDV(*venda, TAutorizacao(), QStringLiteral("desistiu"));
    EXPECT_EQ(grade(), "6");
    venda->VendaExiste();
    PreVenda(31, "0", {});
    Sql("insert into PRE_VENDA_DETALHE (CODIGO, FK_RUVUDARO, ITEM, ID_PRODUTO, QTD, PRECO, SITUACAO, FK_GRADE) values "
        "(311, 31, 1, 20, 3, 10, 'F', 201)");
    ASSERT_TRUE(ImportarPreVenda(*dados, *venda, 31));
    EXPECT_EQ(grade(), "3");
}

// A quote line without quantity (or a negative one) is not copied: it would
// sell nothing, or give stock and money back.
TEST_F(ImportacaoPDV, LinhaDeOrcamentoSemQuantidadeFicaDeFora) {
    Orcamento(131, "0", {"10, 0, 5", "10, -2, 5", "10, 1, 5"});
    ASSERT_TRUE(ImportarOrcamento(*dados, *venda, 131));
    EXPECT_EQ(Texto(QStringLiteral("select list(cast(QTD as integer), ' ') from VENDAS_DETALHE where FKVENDA = %1").arg(venda->Codigo())),
              "1");
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 10"), "99");
}

// The number filter takes whole numbers of up to 9 digits; anything else is
// refused in Portuguese before the list is read.
TEST_F(ImportacaoPDV, NumeroDoFiltroSoComAlgarismos) {
    for (const QString& numero : {QStringLiteral("1234567890"), QStringLiteral("12a"), QStringLiteral("1_"), QString(300, '9')}) {
        for (TListaImportacao lista : {TListaImportacao::Pedido, TListaImportacao::Orcamento, TListaImportacao::PreVenda}) {
            SCOPED_TRACE(numero.left(12).toStdString());
            TConsulta q(dados->Conexao);
            try {
                PrepararListaImportacao(*dados, lista, numero, QDate::currentDate(), QDate::currentDate(), q);
                ADD_FAILURE() << "aceito";
            } catch (const Excecao& e) {
                EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Digite só os algarismos do número do documento (até 9)."));
            }
        }
    }
    TConsulta q(dados->Conexao);
    PrepararListaImportacao(*dados, TListaImportacao::Orcamento, QStringLiteral(" 123456789 "), QDate::currentDate(),
                            QDate::currentDate(), q);
    EXPECT_NO_THROW(q.Abrir());
}
