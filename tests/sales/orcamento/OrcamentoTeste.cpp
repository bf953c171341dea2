// The quote editor and the quote list without their windows: lines from the
// barcode field and the grid, the discount spread, and the list's reopen and
// cancel that change a quote only from the state read.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/orcamento/ListaOrcamentos.h"
#include "sales/orcamento/Orcamento.h"
#include "sales/impressao/BobinaOrcamento.h"
#include "sales/impressao/FolhaOrcamento.h"

#include <QFile>

#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <gtest/gtest.h>

namespace {
class Orcamentos : public TesteLojaDoPedido {
protected:
    int Novo() { return Orcamento::NovoOrcamento(*dados, 1); }
    QString Linhas(int o) {
        return Texto(QStringLiteral("select list(QTD || 'x' || PRECO || '=' || TOTAL || '-' || coalesce(DESCONTO, 0), ';') "
                                    "from (select * from ORCAMENTO_ITEM where FK_ORCAMENTO = %1 order by ITEM)").arg(o));
    }
    void Linha(int o, const char* total) {
        Orcamento::TLinhaOrcamento l;
        l.Produto = 1;
        l.Descricao = QStringLiteral("COLA LATA");
        l.Qtd = D("1");
        l.Preco = D(total);
        Orcamento::GravarLinha(*dados, o, l);
    }
};
}  // namespace

TEST_F(Orcamentos, DescontoRateadoComRestoNaMaiorLinha) {
    const int o = Novo();
    for (const char* t : {"33.33", "33.33", "33.34"}) Linha(o, t);
    Orcamento::TOrcamento cab = Orcamento::LerOrcamento(*dados, o);
    EXPECT_EQ(cab.Subtotal, D("100.00"));
    cab.NomeCliente = QStringLiteral("MARIA");
    cab.Desconto = D("10.00");
    Orcamento::SairDescontoValor(cab);
    EXPECT_EQ(cab.Percentual, D("10.00"));
    Orcamento::GravarCabecalho(*dados, cab);
    Orcamento::Salvar(*dados, o);
    EXPECT_EQ(Texto(QStringLiteral("select list(DESCONTO, ';') from (select DESCONTO from ORCAMENTO_ITEM where "
                                   "FK_ORCAMENTO = %1 order by ITEM)").arg(o)),
              "3.33;3.33;3.34");
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from ORCAMENTO where CODIGO = %1").arg(o)), "90.00");
}

TEST_F(Orcamentos, RateioSemSubtotalDaZeroEmCadaLinha) {
    const int o = Novo();
    Linha(o, "0");
    Linha(o, "0");
    Sql(QStringLiteral("update ORCAMENTO set DESCONTO = 5 where CODIGO = %1").arg(o));
    EXPECT_NO_THROW(Orcamento::RatearDesconto(*dados, o));
    EXPECT_EQ(Texto(QStringLiteral("select list(DESCONTO, ';') from ORCAMENTO_ITEM where FK_ORCAMENTO = %1").arg(o)),
              "0.00;0.00");
}

TEST_F(Orcamentos, EmbalagemPeloCodigoAuxiliarEPeloCodigoDeBarras) {
    Sql("insert into EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, QUANTIDADE, PRECO, ATIVO) values (1, ' cx12', 1, 12, 30, null)");
    Sql("insert into EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, QUANTIDADE, PRECO, ATIVO) values (2, 'VELHA', 1, 6, 20, 'N')");
    const int o = Novo();
    Orcamento::LancarItemPorCodigo(*dados, o, QStringLiteral("2*CX12"));
    EXPECT_EQ(Linhas(o), "24.000x2.50=60.00-0.00");
    Orcamento::TEmbalagemAchada e;
    EXPECT_FALSE(Orcamento::BuscarEmbalagem(*dados, QStringLiteral("VELHA"), e)) << "embalagem inativa";
    EXPECT_FALSE(Orcamento::BuscarEmbalagem(*dados, QStringLiteral("12345678901234567"), e)) << "17 caracteres";
    // Not a package: the barcode, at the product's price for the quantity (wholesale from 3).
    Orcamento::LancarItemPorCodigo(*dados, o, QStringLiteral("3*7890000000001"));
    EXPECT_EQ(Linhas(o), "24.000x2.50=60.00-0.00;3.000x8.00=24.00-0.00");
    try {
        Orcamento::LancarItemPorCodigo(*dados, o, QStringLiteral("NADA"));
        ADD_FAILURE() << "sem produto";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Produto não encontrado!"));
    }
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL from ORCAMENTO where CODIGO = %1").arg(o)), "84.00");
}

TEST_F(Orcamentos, ConferenciasDaLinhaEDoCabecalho) {
    struct Caso {
        const char *qtd, *preco, *esperado;
    };
    for (const Caso& c : {Caso{"0", "0", ""}, Caso{"99999", "1", ""}, Caso{"100000", "1", "Quantidade maior que o permitido!"},
                          Caso{"-1", "1", "Quantidade Inválida!"}, Caso{"1", "-1", "Valor Inválido!"},
                          Caso{"1", "1000000", "Valor maior que o permitido!"}}) {
        Orcamento::TLinhaOrcamento l;
        l.Descricao = QStringLiteral("X");
        l.Qtd = D(c.qtd);
        l.Preco = D(c.preco);
        EXPECT_EQ(Orcamento::ConferirLinha(l), QString::fromUtf8(c.esperado)) << c.qtd << " x " << c.preco;
    }
    const int o = Novo();
    Orcamento::TOrcamento cab = Orcamento::LerOrcamento(*dados, o);
    EXPECT_EQ(cab.Vendedor, 2) << "vendedor padrao";
    cab.Vendedor = 0;
    EXPECT_EQ(Orcamento::ConferirFinalizacao(*dados, cab), QString::fromUtf8("Informe os Itens do Orçamento!"));
    Linha(o, "5");
    EXPECT_EQ(Orcamento::ConferirFinalizacao(*dados, cab), "Informe o Vendedor!");
    cab.Vendedor = 2;
    EXPECT_EQ(Orcamento::ConferirFinalizacao(*dados, cab), "Informe o Cliente!");
    cab.NomeCliente = QString(51, 'A');
    EXPECT_THROW(Orcamento::GravarCabecalho(*dados, cab), Excecao);
    cab.NomeCliente = QStringLiteral("MARIA");
    cab.Celular = QString::fromUtf8("１１９");  // full-width digits are no phone
    EXPECT_EQ(Orcamento::ConferirCabecalho(cab), QString::fromUtf8("Telefone inválido!"));
    cab.Celular.clear();
    Orcamento::GravarCabecalho(*dados, cab);
    Orcamento::Finalizar(*dados, o);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from ORCAMENTO where CODIGO = %1").arg(o)), "F");

    const int vazio = Novo();
    EXPECT_FALSE(Orcamento::Fechar(*dados, vazio, true)) << "so visto, nada se apaga";
    EXPECT_TRUE(Orcamento::Fechar(*dados, vazio, false));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from ORCAMENTO where CODIGO = %1").arg(vazio)), "0");
}

TEST_F(Orcamentos, ReabrirECancelarSoDoEstadoLido) {
    const int o = Novo();
    Sql(QStringLiteral("update ORCAMENTO set SITUACAO = 'F' where CODIGO = %1").arg(o));
    // A till took it after the list was read.
    Sql(QStringLiteral("update ORCAMENTO set SITUACAO = 'I' where CODIGO = %1").arg(o));
    ListaOrcamentos::TResultado r = ListaOrcamentos::Reabrir(*dados, o, QStringLiteral("F"));
    EXPECT_FALSE(r.Feito);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from ORCAMENTO where CODIGO = %1").arg(o)), "I");
    r = ListaOrcamentos::Reabrir(*dados, o, QStringLiteral("I"));
    EXPECT_FALSE(r.Feito) << "importado nao volta a aberto";
    EXPECT_EQ(r.Texto, QString::fromUtf8("Orçamento já importado no caixa não pode ser Alterado!"));
    EXPECT_TRUE(ListaOrcamentos::Cancelar(*dados, o, QStringLiteral("I")).Feito);
    EXPECT_EQ(ListaOrcamentos::Cancelar(*dados, o, QStringLiteral("C")).Texto,
              QString::fromUtf8("Orçamento já está CANCELADO!"));
    EXPECT_EQ(ListaOrcamentos::Reabrir(*dados, o, QStringLiteral("C")).Texto,
              QString::fromUtf8("Orçamento Cancelado não pode ser Alterado!"));
}

TEST_F(Orcamentos, ListaFiltraEConta) {
    for (int i = 0; i < 3; ++i) Novo();
    Sql("update ORCAMENTO set CLIENTE = 'MARIA SOUZA', CIDADE = 'SANTOS', TOTAL = 10, DATA = '2026-06-10'");
    Sql("update ORCAMENTO set SITUACAO = 'F', CLIENTE = 'JOSE', TOTAL = 25 where CODIGO = (select max(CODIGO) from ORCAMENTO)");
    ListaOrcamentos::TFiltro f;
    f.Empresa = 1;
    f.Inicio = QDate(2026, 6, 1);
    f.Fim = QDate(2026, 6, 30);
    const auto linhas = [&] {
        auto q = ListaOrcamentos::AbrirLista(*dados, f);
        return q->Linhas();
    };
    EXPECT_EQ(linhas(), 3);
    f.Coluna = 3;
    f.Texto = QStringLiteral("SOUZA");
    EXPECT_EQ(linhas(), 0) << "sem busca por parte, pelo inicio";
    f.PorParte = true;
    EXPECT_EQ(linhas(), 2);
    f.Texto = QStringLiteral("%' or '1'='1");
    EXPECT_EQ(linhas(), 0) << "o texto digitado so chega como valor";
    f.Coluna = 7;
    f.Texto = QStringLiteral("20,5");
    EXPECT_EQ(linhas(), 1);
    f.Texto.clear();
    f.Situacao = 2;
    EXPECT_EQ(linhas(), 1);
    const ListaOrcamentos::TContadores c = ListaOrcamentos::Contar(*dados, f);
    EXPECT_EQ(c.Quantidade[0], 3);
    EXPECT_EQ(c.Quantidade[1], 2);
    EXPECT_DOUBLE_EQ(c.Total[2], 25.0);
    EXPECT_EQ(ListaOrcamentos::TextoDaContagem(0, 0), QString::fromUtf8("0 orçamentos em todos"));
    EXPECT_EQ(ListaOrcamentos::TextoDaContagem(1, 1), QString::fromUtf8("1 orçamento em aberto"));
}

TEST_F(Orcamentos, BobinaDoOrcamentoNoArquivo) {
    Sql("update EMPRESA set FANTASIA = 'LOJA BOA', ENDERECO = 'RUA A', NUMERO = '10' where CODIGO = 1");
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, SUBTOTAL, DESCONTO, TOTAL, FKEMPRESA, FKVENDEDOR, OBS) "
        "values (0, 'F', '2026-06-10', 'MARIA', 1234.5, 0, 1234.5, 1, 2, 'linha 1' || ascii_char(13) || ascii_char(10) || "
        "'linha 2')");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, TOTAL) values (1, 0, 1, 1, 2.5, "
        "493.8, 1234.5)");
    const QStringList l = BobinaOrcamento::Texto(*dados, 0);
    ASSERT_GT(l.size(), 20);
    EXPECT_EQ(l[0], "<N>LOJA BOA</n>");
    EXPECT_EQ(l[5], QString::fromUtf8("<N><ce>*** ORÇAMENTO No. 0000 ***</CE></n>"));
    EXPECT_EQ(l[12], "Vendedor:JOAO");
    EXPECT_EQ(l[16], "<C> 1    COLA LATA                 2,5   493.80   1234.50 </C>");
    EXPECT_EQ(l[18], " SUBTOTAL.:    1,234.50");
    EXPECT_TRUE(l.contains("linha 1") && l.contains("linha 2"));
    EXPECT_EQ(l.last(), "</corte>");
    QFile f(BobinaOrcamento::Gravar(l));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<N>LOJA BOA</n>\r\n"));
}

TEST_F(Orcamentos, FolhaA4SoComAsPartesPreenchidas) {
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, ENDERECO, BAIRRO, UF, CELULAR, VALIDADE, SUBTOTAL, "
        "DESCONTO, TOTAL, FKEMPRESA, FKVENDEDOR, OBS) values (12, 'A', '2026-06-10', 'MARIA', 'RUA B', 'CENTRO', 'SP', "
        "'11988887777', 10, 100, 10, 90, 1, 2, 'a' || ascii_char(13) || ascii_char(10) || 'b ')");
    const FolhaOrcamento::TFolha f = FolhaOrcamento::Montar(*dados, 12);
    EXPECT_EQ(f.Titulo, QString::fromUtf8("Orçamento Nº 0012"));
    EXPECT_EQ(f.Subtitulo, QString::fromUtf8("Cliente: MARIA   |   Emissão: 10/06/2026   |   Situação: ABERTO"));
    EXPECT_EQ(f.Informacoes,
              QStringList({QString::fromUtf8("Endereço: RUA B - CENTRO/SP"), QStringLiteral("Celular: 11988887777"),
                           QStringLiteral("Vendedor: JOAO"), QString::fromUtf8("Validade da proposta: 10 dia(s), até 20/06/2026"),
                           QString::fromUtf8("Observação: a b"),
                           QString::fromUtf8("Subtotal: R$ 100,00   |   Desconto: R$ 10,00   |   TOTAL DO ORÇAMENTO: R$ 90,00")}));
}
