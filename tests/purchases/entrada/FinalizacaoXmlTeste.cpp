// Finalising the staged note: the checks, the draft purchase with its lines,
// their stock and ledger rows in one write, the ST retained per stock unit,
// the rebuilt draft, and two computers finalising the same note at once.
#include "core/data/ConsultaCompartilhada.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FinalizacaoXml.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
class FinalizacaoXml_ : public CompraDeTeste {
protected:
    // A note of one line of 10 boxes of 12 at 100.00, linked to product 40.
    void NotaDeCaixas(int numero = 101) {
        Produto(40, "SUCO UVA 1L", "", "1.50");
        TItemDeTeste cx;
        cx.cProd = "SU1";
        cx.xProd = "SUCO UVA 1L";
        cx.uCom = "CX";
        cx.uTrib = "UN";
        cx.qCom = "10";
        cx.qTrib = "120";
        cx.vProd = "100.00";
        TNotaDeTeste t;
        t.numero = numero;
        t.itens = {cx};
        Importar(NotaAssinada(t, QStringLiteral("caixas-de-12.xml")));
        ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 40).Vazia());
    }
};

TEST_F(FinalizacaoXml_, DezCaixasDeDozeEntramComoCentoEVinteUnidades) {
    NotaDeCaixas();
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(*dados);
    ASSERT_TRUE(f.Recusa.Vazia()) << f.Recusa.Mensagem.toStdString();
    EXPECT_EQ(Col("COMPRA", "STATUS || '|' || LEUXML || '|' || NR_NOTA || '|' || char_length(CHAVE)", QStringLiteral("ID = %1").arg(f.Compra)),
              QStringLiteral("A|S|101|44"));
    EXPECT_EQ(Col("COMPRA_ITENS", "QTD || '|' || E_MEDIO || '|' || VL_UNITARIO || '|' || CFOP", QStringLiteral("FK_COMPRA = %1").arg(f.Compra)),
              QStringLiteral("120.000000|120.000|0.833333|1102"));
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 40"), QStringLiteral("120.000000"));
    EXPECT_EQ(Col("ACERTA_ESTOQUE", "E_S || '|' || QTD_A || '|' || TRANSACAO", "FKPRODUTO = 40"),
              QStringLiteral("E|120.000|COMPRA %1").arg(f.Compra));
    // The supplier's link is learned with the factor.
    EXPECT_EQ(Col("XMLPRODUTO", "ID_PRODUTO_LOCAL || '|' || QTD_S", "ID_PRODUTO_FORN = 'SU1'"), QStringLiteral("40|12.00"));
}

TEST_F(FinalizacaoXml_, RefinalizarRefazORascunhoSemDobrarOEstoque) {
    NotaDeCaixas();
    const int compra = FinalizacaoXml::Finalizar(*dados).Compra;
    const TFinalizacaoXml de_novo = FinalizacaoXml::Finalizar(*dados);
    ASSERT_TRUE(de_novo.Recusa.Vazia());
    EXPECT_EQ(de_novo.Compra, compra);
    EXPECT_EQ(Col("PRODUTO", "QTD_ATUAL", "CODIGO = 40"), QStringLiteral("120.000000"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from ACERTA_ESTOQUE where TRANSACAO = 'REPROC.COMPRA %1' and E_S = 'S'").arg(compra)).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from COMPRA_ITENS where FK_COMPRA = %1").arg(compra)).toInt(), 1);
}

TEST_F(FinalizacaoXml_, RecusasNaoGravamNada) {
    Importar(NotaAssinada(TNotaDeTeste()));
    EXPECT_EQ(FinalizacaoXml::Finalizar(*dados).Recusa.Mensagem,
              QString::fromUtf8("Ainda há itens sem produto vinculado. Vincule ou cadastre todos antes de finalizar a nota."));
    Produto(41, "ARROZ TIPO 1 5KG");
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 41).Vazia());
    Sql("update XML_MASTER set CFOP = ' ' where CODIGO = 1");
    EXPECT_EQ(FinalizacaoXml::Finalizar(*dados).Recusa.Mensagem, QStringLiteral("Informe o CFOP de entrada antes de finalizar."));
    Sql("update XML_MASTER set CFOP = '1102' where CODIGO = 1");
    const int fornecedor = Valor("select ID_FORNECEDOR from XML_MASTER where CODIGO = 1").toInt();
    Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, SERIE, GERA_CP, GERA_ES, AJUSTA_PC, "
                       "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (900, 1, '2026-12-01', '2026-12-01', %1, '101', '7', 'S', 'S', "
                       "'S', 'S', 'N', 'N', 'F')")
            .arg(fornecedor));
    EXPECT_EQ(FinalizacaoXml::Finalizar(*dados).Recusa.Mensagem,
              QString::fromUtf8("Já existe uma compra lançada com este número de nota para este fornecedor."));
    EXPECT_EQ(Valor("select count(*) from COMPRA").toInt(), 1);
    EXPECT_EQ(Valor("select count(*) from ACERTA_ESTOQUE").toInt(), 0);
}

TEST_F(FinalizacaoXml_, IcmsStRetidoPorUnidadeVaiAoProduto) {
    Produto(42, "REFRIGERANTE LATA");
    TItemDeTeste st;
    st.cProd = "RL";
    st.xProd = "REFRIGERANTE LATA";
    st.qCom = st.qTrib = "24";
    st.vProd = "48.00";
    st.CFOP = "5405";
    st.icms = TItemDeTeste::Icms::St60;
    TNotaDeTeste t;
    t.itens = {st};
    Importar(NotaAssinada(t, QStringLiteral("st-retido.xml")));
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 42).Vazia());
    ASSERT_TRUE(FinalizacaoXml::Finalizar(*dados).Recusa.Vazia());
    EXPECT_EQ(Col("PRODUTO", "VICMSSTRET || '|' || PST_RET", "CODIGO = 42"), QStringLiteral("0.42|18.00"));
    EXPECT_EQ(Col("COMPRA_ITENS", "CFOP", "FK_PRODUTO = 42"), QStringLiteral("1403"));
}

// A factor stored through the shared item dataset (which follows the total
// but not the cost) is caught at finalising: the line is computed again with
// it, so the purchase does not carry 144 units at the cost of one in 24.
TEST_F(FinalizacaoXml_, FatorGravadoSemContaEAcertadoAoFinalizar) {
    Produto(42, "REFRIGERANTE LATA");
    TItemDeTeste un;
    un.cProd = "RL";
    un.xProd = "REFRIGERANTE LATA";
    un.qCom = un.qTrib = "24";
    un.vProd = "48.00";
    TNotaDeTeste t;
    t.itens = {un};
    Importar(NotaAssinada(t, QStringLiteral("fator-sem-conta.xml")));
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, Linha(0), 42).Vazia());
    ASSERT_EQ(Col("XML_DETAIL", "PRECO_CUSTO || '|' || QUANT_S || '|' || FATOR_RECALCULADO", "CODIGO = " + QString::number(Linha(0))),
              QStringLiteral("2.00|1.0000|1.0000"));
    TConsultaCompartilhada& itens = c->Q(QStringLiteral("QryXmlDetail"));
    itens.Param(QStringLiteral("MASTER")) = dados->idUsuario;
    itens.Param(QStringLiteral("ID")) = dados->idEmpresa;
    itens.Abrir();
    ASSERT_TRUE(itens.Localizar(QStringLiteral("CODIGO"), Linha(0)));
    itens.Editar();
    itens.Definir(QStringLiteral("QUANT_S"), QVariant::fromValue(Decimal::DeInteiro(6)));
    itens.Postar();
    itens.Fechar();
    ASSERT_EQ(Col("XML_DETAIL", "QTD_TOTAL || '|' || PRECO_CUSTO", "CODIGO = " + QString::number(Linha(0))), QStringLiteral("144.00|2.00"));
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(*dados);
    ASSERT_TRUE(f.Recusa.Vazia()) << f.Recusa.Mensagem.toStdString();
    EXPECT_EQ(Col("COMPRA_ITENS", "cast(QTD as integer) || '|' || PRECO_CUSTO", QStringLiteral("FK_COMPRA = %1").arg(f.Compra)),
              QStringLiteral("144|0.330000"));
    EXPECT_EQ(Col("XML_DETAIL", "UND_S || '|' || FATOR_RECALCULADO", "CODIGO = " + QString::number(Linha(0))), QStringLiteral("UN|6.0000"));
}

// Once the note's purchase is finalised, no review write changes the staged
// note: each is refused with the same message and the lines stay as launched.
TEST_F(FinalizacaoXml_, NotaDeCompraFinalizadaNaoSeAlteraMais) {
    NotaDeCaixas();
    Produto(41, "SUCO UVA 1L CX");
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(*dados);
    ASSERT_TRUE(f.Recusa.Vazia()) << f.Recusa.Mensagem.toStdString();
    Sql(QStringLiteral("update COMPRA set STATUS = 'F' where ID = %1").arg(f.Compra));
    const QString nota = QStringLiteral("select list(CODIGO || ':' || coalesce(ID_PRODUTO_LOC, 0) || ':' || PR_VENDA || ':' || "
                                        "PR_MARGEM || ':' || QUANT_S || ':' || coalesce(FK_GRUPO, 0) || ':' || coalesce(CFOP, '')) "
                                        "from XML_DETAIL");
    const QString cabecalho = QStringLiteral("select CFOP || ':' || DATA_ENTRADA from XML_MASTER where CODIGO = 1");
    const QString antes = Valor(nota).toString(), cabecalhoAntes = Valor(cabecalho).toString();
    const QString recusada = QString::fromUtf8("A compra desta nota já foi finalizada: a conferência não pode mais ser alterada.");
    const int linha = Linha(0);
    TRecusa todas;
    const QList<QPair<const char*, std::function<TRecusa()>>> escritas{
        {"desvincular", [&] { return ConferenciaXml::DesvincularLinha(*dados, linha); }},
        {"desvincular todas",
         [&] {
             ConferenciaXml::DesvincularTodas(*dados, &todas);
             return todas;
         }},
        {"vincular", [&] { return ConferenciaXml::VincularLinhaAoProduto(*dados, linha, 41); }},
        {"preco de venda", [&] { return ConferenciaXml::AlterarLinha(*dados, linha, QStringLiteral("PR_VENDA"), QStringLiteral("9,99")); }},
        {"fator", [&] { return ConferenciaXml::AlterarLinha(*dados, linha, QStringLiteral("QUANT_S"), QStringLiteral("6")); }},
        {"margem em todas", [&] { return ConferenciaXml::AplicarEmTodasAsLinhas(*dados, QStringLiteral("PR_MARGEM"), Decimal::DeInteiro(50)); }},
        {"CFOP da nota", [&] { return ConferenciaXml::AlterarMaster(*dados, QStringLiteral("CFOP"), QStringLiteral("2102")); }},
        {"entrada da nota", [&] { return ConferenciaXml::AlterarMaster(*dados, QStringLiteral("DATA_ENTRADA"), QDate(2026, 12, 1)); }},
        {"cadastrar produto da linha", [&] { return ConferenciaXml::PodeCadastrar(*dados, linha); }}};
    for (const auto& [nome, escrever] : escritas) EXPECT_EQ(escrever().Mensagem, recusada) << nome;
    EXPECT_EQ(ConferenciaXml::CopiarCfopParaItens(*dados), 0);
    EXPECT_EQ(Valor(nota).toString(), antes);
    EXPECT_EQ(Valor(cabecalho).toString(), cabecalhoAntes);
    EXPECT_EQ(Col("XMLPRODUTO", "list(ID_PRODUTO_LOCAL)", "ID_PRODUTO_FORN = 'SU1'"), QStringLiteral("40"));
}

FILHO_DE_TESTE(OutroComputadorFinalizaANota) {
    TDados d;
    ConectarOutroComputador(d);
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(d);
    ImprimirResultado(f.Recusa.Vazia() ? QStringLiteral("COMPRA %1").arg(f.Compra) : f.Recusa.Mensagem);
    return 0;
}

class DoisComputadoresFinalizamANota : public TesteComPasta {};

TEST_F(DoisComputadoresFinalizamANota, UmaCompraEOEstoqueUmaVez) {
    ConfiarNaAutoridadeDeTeste();
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    Relogio::Congelar(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    for (const char* sql : {"insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA COMPRADORA', 3)",
                            "update EMPRESA set CNPJ = '99.888.777/0001-61', UF = 'SP' where CODIGO = 1",
                            "insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 5, 'MERCEARIA', 'S')",
                            "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) values (40, 1, "
                            "'ARROZ', 5, '2026-01-01', 0)"})
        ExecutarNoServidor(p, QString::fromLatin1(sql));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    const QByteArray xml = NotaAssinada(TNotaDeTeste(), QStringLiteral("dois-computadores.xml"));
    for (int usuario : {2, 1}) {
        d.idUsuario = usuario;
        ConferenciaXml::Importar(d, LeitorNFeCompra::Ler(xml, ConferenciaXml::RegrasDaEmpresa(d)));
        ExecutarNoServidor(p, QStringLiteral("update XML_DETAIL set ID_PRODUTO_LOC = 40 where FK_XML_MASTER = %1").arg(usuario));
    }
    QProcess outro;
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(d, 0, [&] {
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorFinalizaANota"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    Relogio::Soltar();
    ASSERT_TRUE(f.Recusa.Vazia()) << f.Recusa.Mensagem.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO COMPRA %1").arg(f.Compra))) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from COMPRA")), QStringLiteral("1"));
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = 40")), QStringLiteral("10.000000"));
}
}  // namespace

namespace {
FILHO_DE_TESTE(OutroComputadorVinculaOItem) {
    TDados d;
    ConectarOutroComputador(d);
    const int linha = ConferenciaXml::Linhas(d).value(0).value(QStringLiteral("CODIGO")).toInt();
    const TRecusa r = ConferenciaXml::VincularLinhaAoProduto(d, linha, 41);
    ImprimirResultado(r.Vazia() ? QStringLiteral("VINCULADO %1").arg(linha) : r.Mensagem);
    return 0;
}

// The same user's note open on two computers: one finalises while the other
// links the item to another product. The purchase is built from the note as
// it stands once the finalising holds the supplier: the new product gets the
// stock, the old one none, and the supplier's link learns the new product.
TEST_F(DoisComputadoresFinalizamANota, VinculoGravadoDuranteAFinalizacaoEntraNaCompra) {
    ConfiarNaAutoridadeDeTeste();
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    Relogio::Congelar(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    for (const char* sql : {"insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA COMPRADORA', 3)",
                            "update EMPRESA set CNPJ = '99.888.777/0001-61', UF = 'SP' where CODIGO = 1",
                            "insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 5, 'MERCEARIA', 'S')",
                            "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) values (40, 1, "
                            "'ARROZ', 5, '2026-01-01', 0)",
                            "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) values (41, 1, "
                            "'ARROZ TIPO 1 5KG', 5, '2026-01-01', 0)"})
        ExecutarNoServidor(p, QString::fromLatin1(sql));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 2;
    const QByteArray xml = NotaAssinada(TNotaDeTeste(), QStringLiteral("vinculo-durante-a-finalizacao.xml"));
    ConferenciaXml::Importar(d, LeitorNFeCompra::Ler(xml, ConferenciaXml::RegrasDaEmpresa(d)));
    ExecutarNoServidor(p, QStringLiteral("update XML_DETAIL set ID_PRODUTO_LOC = 40 where FK_XML_MASTER = 2"));
    QProcess outro;
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(d, 0, [&] {
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorVinculaOItem"), p);
    });
    // The link waits for no lock of the finalising: the other computer is done already.
    const QString saida = outro.state() == QProcess::NotRunning ? QString::fromUtf8(outro.readAllStandardOutput())
                                                                : SaidaDoOutroComputador(outro);
    Relogio::Soltar();
    ASSERT_TRUE(f.Recusa.Vazia()) << f.Recusa.Mensagem.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO VINCULADO"))) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select list(FK_PRODUTO) from COMPRA_ITENS where FK_COMPRA = %1").arg(f.Compra)),
              QStringLiteral("41"));
    EXPECT_EQ(Valor(p, QStringLiteral("select list(CODIGO || ':' || cast(QTD_ATUAL as integer), ' ') from (select CODIGO, QTD_ATUAL "
                                      "from PRODUTO order by CODIGO)")),
              QStringLiteral("40:0 41:10"));
    EXPECT_EQ(Valor(p, QStringLiteral("select list(distinct ID_PRODUTO_LOCAL) from XMLPRODUTO")), QStringLiteral("41"));
}
}  // namespace

namespace {
FILHO_DE_TESTE(OutroComputadorDesvinculaOItem) {
    TDados d;
    ConectarOutroComputador(d);
    const int linha = ConferenciaXml::Linhas(d).value(0).value(QStringLiteral("CODIGO")).toInt();
    const TRecusa r = ConferenciaXml::DesvincularLinha(d, linha);
    ImprimirResultado(r.Vazia() ? QStringLiteral("DESVINCULADO %1").arg(linha) : r.Mensagem);
    return 0;
}

// The note of user 2 staged on a loopback server, its one line linked to
// product 40 (ARROZ); the server's connection for the test's own reads.
TParametrosConexao NotaVinculadaNoServidor(TServidorFirebird& motor, TDados& d, const QString& arquivo) {
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql : {"insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA COMPRADORA', 3)",
                            "update EMPRESA set CNPJ = '99.888.777/0001-61', UF = 'SP' where CODIGO = 1",
                            "insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 5, 'MERCEARIA', 'S')",
                            "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) values (40, 1, "
                            "'ARROZ', 5, '2026-01-01', 0)"})
        ExecutarNoServidor(p, QString::fromLatin1(sql));
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 2;
    const QByteArray xml = NotaAssinada(TNotaDeTeste(), arquivo);
    ConferenciaXml::Importar(d, LeitorNFeCompra::Ler(xml, ConferenciaXml::RegrasDaEmpresa(d)));
    ExecutarNoServidor(p, QStringLiteral("update XML_DETAIL set ID_PRODUTO_LOC = 40 where FK_XML_MASTER = 2"));
    return p;
}

// The same note open on two computers: one finalises, the other unlinks the
// line after the finalising checked that every line is linked. The purchase
// is built from the lines it checked (product 40 gets the stock) and the
// unlink waits for it, instead of a purchase line without a product.
TEST_F(DoisComputadoresFinalizamANota, DesvinculoEntreAConferenciaEALeituraEsperaAFinalizacao) {
    ConfiarNaAutoridadeDeTeste();
    TServidorFirebird motor;
    motor.Iniciar();
    Relogio::Congelar(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    TDados d;
    const TParametrosConexao p = NotaVinculadaNoServidor(motor, d, QStringLiteral("desvinculo-durante-a-finalizacao.xml"));
    QProcess outro;
    TFinalizacaoXml f;
    try {
        f = FinalizacaoXml::Finalizar(d, 0, {}, [&] { IniciarOutroComputador(outro, QStringLiteral("OutroComputadorDesvinculaOItem"), p); });
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a finalizacao falhou: " << e.what();
    }
    // Without the note held, the unlink is over before the finalising reads the lines.
    const QString saida = outro.state() == QProcess::NotRunning ? QString::fromUtf8(outro.readAllStandardOutput())
                                                                : SaidaDoOutroComputador(outro);
    Relogio::Soltar();
    ASSERT_TRUE(f.Recusa.Vazia()) << f.Recusa.Mensagem.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO DESVINCULADO"))) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select list(coalesce(FK_PRODUTO, 0)) from COMPRA_ITENS where FK_COMPRA = %1").arg(f.Compra)),
              QStringLiteral("40"));
    EXPECT_EQ(Valor(p, QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 40")), QStringLiteral("10"));
    EXPECT_EQ(Valor(p, QStringLiteral("select list(ID_PRODUTO_LOCAL) from XMLPRODUTO")), QString());
    // The unlink took its turn after the finalising: the staged line is loose now.
    EXPECT_EQ(Valor(p, QStringLiteral("select coalesce(ID_PRODUTO_LOC, 0) from XML_DETAIL where FK_XML_MASTER = 2")), QStringLiteral("0"));
}
}  // namespace
