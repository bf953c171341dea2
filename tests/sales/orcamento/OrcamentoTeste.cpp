// The quote editor and the quote list without their windows: lines from the
// barcode field and the grid, the discount spread, and the list's reopen and
// cancel that change a quote only from the state read.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/orcamento/ListaOrcamentos.h"
#include "sales/orcamento/Orcamento.h"
#include "sales/impressao/BobinaOrcamento.h"
#include "sales/impressao/FolhaOrcamento.h"

#include <QFile>
#include <functional>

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

// A quote cancelled (here, or by another computer after the editor read it)
// takes no change: each write is refused with the same text and nothing of
// the quote or its lines moves.
TEST_F(Orcamentos, OrcamentoCanceladoRecusaCadaGravacao) {
    const int o = Novo();
    Linha(o, "5");
    Orcamento::TLinhaOrcamento existente = Orcamento::LinhasDoOrcamento(*dados, o).front();
    Orcamento::TOrcamento cab = Orcamento::LerOrcamento(*dados, o);
    ASSERT_TRUE(ListaOrcamentos::Cancelar(*dados, o, QStringLiteral("A")).Feito);
    const auto estado = [&] {
        return Texto(QStringLiteral("select SITUACAO || '|' || coalesce(CLIENTE, '') || '|' || SUBTOTAL || '|' || DESCONTO || "
                                    "'|' || (select list(QTD || 'x' || PRECO || '-' || coalesce(DESCONTO, 0), ';') from "
                                    "ORCAMENTO_ITEM where FK_ORCAMENTO = O.CODIGO) from ORCAMENTO O where CODIGO = %1").arg(o));
    };
    const QString antes = estado();
    EXPECT_EQ(antes, "C||5.00|0.00|1.000x5.00-0.00");
    const std::vector<std::pair<const char*, std::function<void()>>> gravacoes = {
        {"linha nova", [&] { Linha(o, "7"); }},
        {"linha alterada", [&] {
             Orcamento::TLinhaOrcamento l = existente;
             l.Qtd = D("9");
             Orcamento::GravarLinha(*dados, o, l);
         }},
        {"linha excluida", [&] { Orcamento::ExcluirLinha(*dados, o, existente.Codigo); }},
        {"codigo de barras", [&] { Orcamento::LancarItemPorCodigo(*dados, o, QStringLiteral("7890000000001")); }},
        {"produto trocado", [&] {
             Orcamento::TLinhaOrcamento l = existente;
             Orcamento::TrocarProduto(*dados, o, l, 1);
         }},
        {"cabecalho", [&] {
             Orcamento::TOrcamento c = cab;
             c.NomeCliente = QStringLiteral("MARIA");
             c.Desconto = D("1");
             Orcamento::GravarCabecalho(*dados, c);
         }},
        {"rateio", [&] { Orcamento::Salvar(*dados, o); }},
    };
    for (const auto& [nome, gravar] : gravacoes) {
        try {
            gravar();
            ADD_FAILURE() << nome << ": gravou num orcamento cancelado";
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), Orcamento::kCancelado) << nome;
        }
        EXPECT_EQ(estado(), antes) << nome;
    }
    EXPECT_THROW(Orcamento::GravarLinha(*dados, 999999, existente), Excecao) << "orcamento que nao existe";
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

// Each card counts the rows the list shows under that card, for a search on
// every column (the seller's name too, which only that search joins).
TEST_F(Orcamentos, ContadoresContamOQueAListaMostra) {
    Sql("update or insert into VENDEDORES (CODIGO, NOME, ATIVO) values (3, 'ANA', 'S') matching (CODIGO)");
    for (int i = 0; i < 4; ++i) Novo();
    Sql("update ORCAMENTO set CLIENTE = 'MARIA', CIDADE = 'SANTOS', UF = 'SP', TOTAL = 10, DATA = '2026-06-10'");
    Sql("update ORCAMENTO set SITUACAO = 'F', FKVENDEDOR = 3, TOTAL = 30 where CODIGO = (select max(CODIGO) from ORCAMENTO)");
    Sql("update ORCAMENTO set SITUACAO = 'C', CIDADE = 'SAO VICENTE' where CODIGO = (select min(CODIGO) from ORCAMENTO)");
    ListaOrcamentos::TFiltro f;
    f.Empresa = 1;
    f.Inicio = QDate(2026, 6, 1);
    f.Fim = QDate(2026, 6, 30);
    struct Caso {
        int coluna;
        const char* texto;
        int todos;
    };
    for (const Caso& c : {Caso{0, "", 4}, Caso{4, "AN", 1}, Caso{4, "JO", 3}, Caso{3, "MAR", 4}, Caso{5, "SANTOS", 3},
                          Caso{6, "SP", 4}, Caso{7, "20", 1}, Caso{7, "vinte", 4}}) {
        f.Coluna = c.coluna;
        f.Texto = QLatin1String(c.texto);
        f.Situacao = 0;
        const ListaOrcamentos::TContadores n = ListaOrcamentos::Contar(*dados, f);
        EXPECT_EQ(n.Quantidade[0], c.todos) << c.coluna << " " << c.texto;
        for (int card = 0; card < 5; ++card) {
            f.Situacao = card;
            EXPECT_EQ(n.Quantidade[size_t(card)], ListaOrcamentos::AbrirLista(*dados, f)->Linhas()) << c.coluna << " " << c.texto << " card " << card;
        }
    }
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

// The grid's product column: the letters typed find the active products by
// code, by the beginning of the description or anywhere in it (by the
// company's setting), never by a wildcard the user typed.
TEST_F(Orcamentos, ProdutosDasLetrasDigitadasNaGrade) {
    Produto(2, "5", "null", {"ATIVO='S'", "PR_VENDA=4"});
    Sql("update PRODUTO set DESCRICAO = 'COLA ZERO' where CODIGO = 2");
    Produto(3, "5", "null", {"ATIVO='S'", "PR_VENDA=3"});
    Sql("update PRODUTO set DESCRICAO = 'AGUA COM GAS' where CODIGO = 3");
    Produto(4, "5", "null", {"ATIVO='N'", "PR_VENDA=3"});
    Sql("update PRODUTO set DESCRICAO = 'COLA VELHA' where CODIGO = 4");
    struct Caso {
        const char* digitado;
        bool porParte;
        const char* codigos;
    };
    const Caso casos[] = {
        {"cola", false, "1,2"},   // the beginning, in upper case; the inactive one left out
        {"LATA", false, ""},
        {"LATA", true, "1"},
        {"COM", true, "3"},
        {"3", false, "3"},        // digits only: the code
        {"4", true, ""},          // inactive
        {"99999999999", true, ""},
        {"%", true, ""},          // a typed wildcard is a character searched for
        {"C_LA", false, ""},      // "_" is not kept: "CLA" begins no description
    };
    for (const Caso& c : casos) {
        const QString letras = Orcamento::LetrasDaBusca(QString::fromLatin1(c.digitado));
        QStringList achados;
        for (const auto& p : Orcamento::ProdutosDaBusca(*dados, letras, c.porParte)) achados << QString::number(p.Codigo);
        EXPECT_EQ(achados.join(','), QString::fromLatin1(c.codigos)) << c.digitado << " " << c.porParte;
    }
    EXPECT_EQ(Orcamento::LetrasDaBusca(QStringLiteral("a\"b'c,d<e>f\\g^h_i`j|k~l")), "ABCDEFGHIJKL");
    EXPECT_EQ(Orcamento::LetrasDaBusca(QString(150, QLatin1Char('x'))).size(), 100);
}

// A line typed in the grid takes its product's description and the price of
// its quantity; changing the product of a stored line drops the old grade;
// a grade of the product brings its own price; nothing is stored for a code
// of no active product or a grade of another product.
TEST_F(Orcamentos, ProdutoEGradeDaLinhaDaGrade) {
    Produto(2, "5", "null", {"ATIVO='S'", "PR_VENDA=4", "UNIDADE='CX'"});
    Sql("update PRODUTO set DESCRICAO = 'COLA ZERO' where CODIGO = 2");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO) values (10, 2, 'AZUL P', 5.50)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO, TAMANHO, COR) values (11, 2, 'VERDE G', 0, ' G', 'VERDE ')");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO) values (12, 1, 'OUTRA', 9)");
    const int o = Novo();
    auto linha = [&] {
        return Texto(QStringLiteral("select FK_PRODUTO || '|' || DESCRICAO || '|' || QTD || 'x' || PRECO || '=' || TOTAL || '|' || "
                                    "coalesce(FK_GRADE, 0) from ORCAMENTO_ITEM where FK_ORCAMENTO = %1").arg(o));
    };
    Orcamento::TLinhaOrcamento l = Orcamento::LinhaNova();
    l.Qtd = D("3");
    Orcamento::TrocarProduto(*dados, o, l, 1);
    EXPECT_EQ(linha(), "1|COLA LATA|3.000x8.00=24.00|0") << "o preço de atacado a partir de 3";
    Orcamento::TrocarGrade(*dados, o, l, 12);
    Orcamento::TrocarProduto(*dados, o, l, 2);
    EXPECT_EQ(linha(), "2|COLA ZERO|3.000x4.00=12.00|0");
    Orcamento::TrocarGrade(*dados, o, l, 10);
    EXPECT_EQ(linha(), "2|COLA ZERO|3.000x5.50=16.50|10");
    Orcamento::TrocarGrade(*dados, o, l, 11);
    EXPECT_EQ(linha(), "2|COLA ZERO|3.000x5.50=16.50|11") << "grade sem preço mantém o da linha";
    for (const auto& [grade, produto] : std::vector<std::pair<int, int>>{{12, 0}, {0, 99}, {0, -1}}) {
        Orcamento::TLinhaOrcamento copia = l;
        EXPECT_THROW(produto ? Orcamento::TrocarProduto(*dados, o, copia, produto) : Orcamento::TrocarGrade(*dados, o, copia, grade),
                     Excecao) << grade << " " << produto;
        EXPECT_EQ(linha(), "2|COLA ZERO|3.000x5.50=16.50|11");
    }
    const auto linhas = Orcamento::LinhasDoOrcamento(*dados, o);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].Unidade, "CX");
    EXPECT_EQ(linhas[0].NomeDaGrade, "VERDE G");
    EXPECT_EQ(linhas[0].Descricao, "COLA ZERO") << "a grade nunca entra na descricao gravada";
    EXPECT_EQ(linhas[0].DescricaoExibida, "COLA ZERO - G VERDE");
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL from ORCAMENTO where CODIGO = %1").arg(o)), "16.50");
}
