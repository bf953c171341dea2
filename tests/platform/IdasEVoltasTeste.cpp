// Round trips of the till's unit of work over a real server, counted by a
// loopback proxy between the program and the server: read a product by its
// barcode, insert a sale line and a stock movement, commit.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "support/Banco.h"
#include "support/Proxy.h"

#include <gtest/gtest.h>

namespace {
// Runs one sale in its own transaction. linha becomes the primary key of both inserted rows, so
// each call on the same database needs a new number.
void UnidadeDoCaixa(TConexao& c, int linha) {
    TTransacao& tr = c.Transacao();
    tr.Iniciar();
    TConsulta p(c, "select CODIGO, PRECO from PRODUTO where CODBARRA = :B");
    // Builds the same 13 characters as the script that fills PRODUTO: 4 gives "7890000000004". The
    // remainder keeps the number within the 50 products, so 50 reads product 0 again.
    p.Param("B").ComoTexto(QStringLiteral("789%1").arg(linha % 50, 10, 10, QLatin1Char('0')));
    p.Abrir();
    ASSERT_FALSE(p.Eof());
    TConsulta i(c, "insert into VENDA_ITEM (CODIGO, PRODUTO, QTD, PRECO) values (:C, :P, 1, :V)");
    i.Param("C").ComoInteiro(linha);
    i.Param("P").ComoInteiro(p.Campo(0).ComoInt64());
    i.Param("V").ComoDecimal(p.Campo(1).ComoDecimal());
    i.Executar();
    TConsulta m(c, "insert into MOV_ESTOQUE (CODIGO, PRODUTO, QTD) values (:C, :P, -1)");
    m.Param("C").ComoInteiro(linha);
    // The query is still on its first row, so the product code is read from it again without
    // another select.
    m.Param("P").ComoInteiro(p.Campo(0).ComoInt64());
    m.Executar();
    tr.Commit();
}
}

TEST(IdasEVoltas, UnidadeDoCaixaEmNoMaximoSeisIdasEVoltas) {
    TServidorFirebird servidor;
    TParametrosConexao p = servidor.CriarBanco();
    {
        // The tables are filled over a direct connection, before the proxy exists, so none of this
        // traffic is counted.
        TConexao c;
        c.Params = p;
        c.Conectar();
        ExecutarScript(c, "create table PRODUTO (CODIGO integer not null primary key, CODBARRA varchar(20), PRECO numeric(15,2));"
                          "create unique index UQ_PRODUTO_CODBARRA on PRODUTO (CODBARRA);"
                          "create table VENDA_ITEM (CODIGO integer not null primary key, PRODUTO integer, QTD numeric(15,3), PRECO numeric(15,2));"
                          "create table MOV_ESTOQUE (CODIGO integer not null primary key, PRODUTO integer, QTD numeric(15,3));"
                          "set term ^ ;\nexecute block as declare i integer = 0; begin while (i < 50) do begin "
                          "insert into PRODUTO values (:i + 1, '789' || lpad(:i, 10, '0'), 9.90); i = i + 1; end end^\nset term ; ^\n");
    }
    TProxyTcp proxy(servidor.Porta());
    // From here on the connection goes through the proxy, which passes it on to the server's own
    // port.
    p.Definir("Port", QString::number(proxy.Porta()));
    TConexao c;
    c.Params = p;
    c.Conectar();
    for (int i = 1; i <= 3; ++i) UnidadeDoCaixa(c, i);  // statements prepared once
    // Taken after connecting and after three warm-up units, so that neither the login nor the
    // first preparation weighs on the average.
    const long antes = proxy.IdasEVoltas();
    constexpr int Unidades = 20;
    for (int i = 4; i < 4 + Unidades; ++i) UnidadeDoCaixa(c, i);
    const double porUnidade = double(proxy.IdasEVoltas() - antes) / Unidades;
    RecordProperty("idas_e_voltas_por_unidade", QString::number(porUnidade).toStdString());
    std::printf("idas e voltas por unidade do caixa: %.2f\n", porUnidade);
    // The limit is on the average: 120 trips over 20 units pass at 6.0, while 121 give 6.05 and
    // fail.
    EXPECT_LE(porUnidade, 6.0);
}
