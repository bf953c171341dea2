// Restaurant tables at the till: display names, the counter of the company's
// tables, opening and taking up a table, its total check, moving one table's
// orders to another, and generating tables in one write.
#include "BaseCaixa.h"
#include "pos/MesasPDV.h"

#include <gtest/gtest.h>

namespace {
class Mesas : public TesteCaixa {
protected:
    // The base SetUp must come first, because it provides dados and busca and the database that
    // Produto writes to. The item is then built on the sale, and mesas on both.
    void SetUp() override {
        TesteCaixa::SetUp();
        Produto(10, "5", "100");
        Produto(11, "7.5", "100");
        mesaVenda = std::make_unique<TVendaPDV>(*dados, TAbaPDV::Mesas);
        mesaItem = std::make_unique<TItemPDV>(*mesaVenda, *busca);
        mesas = std::make_unique<TMesasPDV>(*mesaVenda, *mesaItem);
    }
    // Destroys in the reverse order of construction, since each object was built from the ones
    // before it, and leaves the base for last because the sale was built on dados.
    void TearDown() override {
        mesas.reset();
        mesaItem.reset();
        mesaVenda.reset();
        TesteCaixa::TearDown();
    }
    // Writes the row directly and opens no sale, so situacao "O" yields an occupied table without
    // a sale, a state several tests start from. An empty nome is stored as null.
    void Mesa(int codigo, const QString& descricao, const QString& situacao = "L", const QString& nome = {}, int empresa = 1) {
        Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO, NOME, TOTAL, FK_EMPRESA) values (%1, '%2', '%3', "
                           "%4, 0, %5)")
                .arg(codigo)
                .arg(descricao, situacao, nome.isEmpty() ? QStringLiteral("null") : "'" + nome + "'")
                .arg(empresa));
    }
    // Adds a line of quantity 1, so the one valor serves as price, item value and total. It does
    // not write the sale's header, whose total stays as it was until the tested code redoes it.
    void Linha(int venda, int item, int produto, const QString& valor) {
        Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
                           "values (%1, %2, %3, 1, %4, %4, %4, 'X')")
                .arg(venda)
                .arg(produto)
                .arg(item)
                .arg(valor));
    }
    // Gives situation and name in one text, such as "O/ANA E BIA" or "L/-". The coalesce is needed
    // because joining a null in SQL would make the whole result null.
    QString Estado(int mesa) {
        return Texto(QStringLiteral("select SITUACAO || '/' || coalesce(NOME, '-') from MESAS where CODIGO = %1").arg(mesa));
    }
    // Counts just the open sales, those with SITUACAO 'X'; a cancelled one, marked 'C', does not
    // enter.
    int AbertasDaMesa(int mesa) {
        return Valor(QStringLiteral("select count(*) from VENDAS_MASTER where SITUACAO = 'X' and FK_MESA = %1").arg(mesa)).toInt();
    }
    std::unique_ptr<TVendaPDV> mesaVenda;
    std::unique_ptr<TItemPDV> mesaItem;
    std::unique_ptr<TMesasPDV> mesas;
};
}

TEST(NomeDaMesa, ComandaMesaOuDescricao) {
    struct Caso {
        int codigo;
        const char* descricao;
        const char* esperado;
    };
    // The number shown comes from the code, not from the description: code 25 with "COMANDA 7"
    // gives "COMANDA 025". A description holding "mesa" becomes MESA plus three digits, as does an
    // empty one; other texts are shown in capitals, and the last case is cut from 37 characters to
    // 30.
    const Caso casos[] = {
        {7, "Comanda 7", "COMANDA 007"},  {25, "COMANDA 7", "COMANDA 025"}, {12, "Varanda", "VARANDA"},
        {12, "", "MESA 012"},             {11, "MESA 11", "MESA 011"},      {3, "  mesa do fundo ", "MESA 003"},
        {4, "SALAO PRINCIPAL JUNTO A JANELA GRANDE", "SALAO PRINCIPAL JUNTO A JANELA"},
    };
    for (const Caso& c : casos) EXPECT_EQ(VirtualMesa(c.codigo, c.descricao), c.esperado) << c.descricao;
    EXPECT_EQ(VirtualSituacao("O"), "OCUPADA");
    EXPECT_EQ(VirtualSituacao("L"), "LIVRE");
    // An empty situation reads as free, so a row without one still gets a label.
    EXPECT_EQ(VirtualSituacao(""), "LIVRE");
}

TEST(AtualizacaoDasMesas, IntervaloECondicoes) {
    // A short interval is raised, 3 becoming 5, while 15 stays as it is. Zero and negative values
    // give 0 instead of being raised to the minimum.
    EXPECT_EQ(IntervaloDasMesas(3), 5);
    EXPECT_EQ(IntervaloDasMesas(0), 0);
    EXPECT_EQ(IntervaloDasMesas(-2), 0);
    EXPECT_EQ(IntervaloDasMesas(15), 15);
    // The first call meets each condition, and each call below changes a single argument, so a
    // failure points at one rule. Three seconds since the last key are enough; two are not.
    EXPECT_TRUE(PodeAtualizarMesas(false, true, 1, 1, 3));
    EXPECT_FALSE(PodeAtualizarMesas(true, true, 1, 1, 3)) << "uma atualizacao ja corre";
    EXPECT_FALSE(PodeAtualizarMesas(false, false, 1, 1, 3)) << "pagina de mesas fora";
    EXPECT_FALSE(PodeAtualizarMesas(false, true, 2, 1, 3)) << "dialogo aberto sobre o caixa";
    EXPECT_FALSE(PodeAtualizarMesas(false, true, 1, 1, 2)) << "teclou ha 2 segundos";
}

TEST(PilulaDaMesa, TextoEDica) {
    // With no table there is no pill to show, yet the hint still has a text explaining why.
    EXPECT_FALSE(PilulaDaMesa(std::nullopt).Visivel);
    EXPECT_EQ(PilulaDaMesa(std::nullopt).Dica, "Nenhuma mesa cadastrada neste sistema.");
    TMesa m;
    m.Codigo = 4;
    m.Situacao = "L";
    EXPECT_EQ(PilulaDaMesa(m).Texto, "LIVRE");
    m.Situacao = "O";
    EXPECT_EQ(PilulaDaMesa(m).Dica, QString::fromUtf8("Lançando nesta mesa  ·  F7 fecha a conta  ·  Ctrl+B transfere"));
    // A name replaces the opening words of the hint, but the pill's own text stays the situation.
    m.Nome = "ANA";
    EXPECT_EQ(PilulaDaMesa(m).Texto, "OCUPADA");
    EXPECT_EQ(PilulaDaMesa(m).Dica, QString::fromUtf8("ANA  ·  F7 fecha a conta  ·  Ctrl+B transfere"));
}

TEST_F(Mesas, ContadorSoDaEmpresaAtual) {
    for (int i = 1; i <= 12; ++i) Mesa(i, QStringLiteral("MESA %1").arg(i), i <= 5 ? "O" : "L");
    // Three occupied tables of company 2. If they leaked into the counter it would read 8 occupied
    // instead of 5.
    for (int i = 21; i <= 23; ++i) Mesa(i, "MESA", "O", {}, 2);
    EXPECT_EQ(TextoContaMesas(ContarMesas(*dados)), QString::fromUtf8("7 livres · 5 ocupadas"));
    EXPECT_EQ(ListarMesas(*dados).size(), 12);
    // A table of another company gets the same answer as number 999, which no company has.
    EXPECT_EQ(ConferirAberturaPorNumero(*dados, 21), TAberturaPorNumero::NaoExiste) << "mesa de outra empresa";
    EXPECT_EQ(ConferirAberturaPorNumero(*dados, 3), TAberturaPorNumero::Ocupada);
    EXPECT_EQ(ConferirAberturaPorNumero(*dados, 9), TAberturaPorNumero::Livre);
    EXPECT_EQ(ConferirAberturaPorNumero(*dados, 999), TAberturaPorNumero::NaoExiste);
}

TEST_F(Mesas, TerminalPedeNomeEIntervalo) {
    // The settings are found by the terminal's name, which is why changing nometerminal below
    // falls back to no name asked and 0 seconds.
    Sql("insert into VENDAS_TERMINAIS (NOME, PEDE_NOME_MESA, SEGUNDOS_ATUALIZA_MESAS) values ('CAIXA-01', 'S', 3)");
    const TTerminalMesas t = LerTerminalMesas(*dados);
    EXPECT_TRUE(t.PedeNome);
    // The stored 3 is read as it is; the minimum of 5 is applied by IntervaloDasMesas, not by the
    // reading.
    EXPECT_EQ(IntervaloDasMesas(t.Segundos), 5);
    dados->nometerminal = "OUTRO";
    EXPECT_FALSE(LerTerminalMesas(*dados).PedeNome);
    EXPECT_EQ(LerTerminalMesas(*dados).Segundos, 0);
}

TEST_F(Mesas, AbrirMesaLivreOcupaComNomeEAbreUmaVendaSo) {
    Mesa(4, "MESA 4");
    // The spaces around the name are trimmed before it is stored, as the state below shows.
    const int v = mesas->AbrirMesa(4, "  ANA E BIA ");
    ASSERT_GT(v, 0);
    EXPECT_EQ(Estado(4), "O/ANA E BIA");
    // Table and sale point at each other: MESAS.FK_VENDA holds the sale, and the sale's FK_MESA
    // holds the table.
    EXPECT_EQ(Valor("select FK_VENDA from MESAS where CODIGO = 4").toInt(), v);
    // The four fields are joined without separators: TIPO "R", TELA "RESTAURANTE", table 4 and
    // SITUACAO "X".
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || TELA || FK_MESA || SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(v)),
              "RRESTAURANTE4X");
    // A second till (or a double click on the occupied table) takes the same sale and keeps the name.
    TVendaPDV outra(*dados, TAbaPDV::Mesas);
    // This second set of objects uses the same connection, so it checks taking up a sale already
    // open, not two tills racing for it.
    TItemPDV outroItem(outra, *busca);
    TMesasPDV outras(outra, outroItem);
    EXPECT_EQ(outras.AbrirMesa(4, "OUTRO NOME"), v);
    EXPECT_EQ(Estado(4), "O/ANA E BIA");
    EXPECT_EQ(AbertasDaMesa(4), 1);
}

TEST_F(Mesas, AbrirMesaDeOutraEmpresaOuInexistenteRecusa) {
    Mesa(21, "MESA", "L", {}, 2);
    // Table 21 exists but belongs to company 2, and 999 does not exist; the operator reads the
    // same message for both.
    for (int numero : {21, 999}) {
        try {
            mesas->AbrirMesa(numero, {});
            // Records the failure without leaving the test, so the second number is still tried.
            ADD_FAILURE() << numero;
        } catch (const std::exception& e) {
            EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Não existe mesa com o número %1.").arg(numero));
        }
    }
    EXPECT_EQ(Estado(21), "L/-");
    EXPECT_EQ(Valor("select count(*) from VENDAS_MASTER").toInt(), 0);
    // A code of 0 means that no sale is loaded, so the refusal leaves nothing behind in memory
    // either.
    EXPECT_EQ(mesaVenda->Codigo(), 0);
}

TEST_F(Mesas, SelecionarOcupadaSemVendaCriaVendaLivreFicaSemVenda) {
    Mesa(2, "MESA 2", "O", "ZE");
    Mesa(3, "MESA 3", "L");
    // Selecting an occupied table that has no sale creates one. The second selection must return
    // that same sale, or each click would add another.
    const int v = mesas->SelecionarMesa(2);
    EXPECT_GT(v, 0);
    EXPECT_EQ(AbertasDaMesa(2), 1);
    EXPECT_EQ(mesas->SelecionarMesa(2), v);
    // Selecting a free table returns 0 and also lets go of the sale loaded before, so items cannot
    // go on to the previous table's sale.
    EXPECT_EQ(mesas->SelecionarMesa(3), 0);
    EXPECT_EQ(mesaVenda->Codigo(), 0);
    EXPECT_EQ(AbertasDaMesa(3), 0);
    Mesa(4, "MESA 4", "O");
    // Loading differs from selecting here: table 4 is occupied without a sale, just as table 2
    // was, and gets 0 instead of a new sale.
    EXPECT_EQ(mesas->CarregarMesa(4), 0) << "so carregar nunca abre venda";
    EXPECT_EQ(AbertasDaMesa(4), 0);
    EXPECT_EQ(mesas->CarregarMesa(2), v);
}

TEST_F(Mesas, TotalDaMesaRefeitoSoComMeioCentavoOuMais) {
    Mesa(6, "MESA 6");
    const int v = mesas->AbrirMesa(6, {});
    // Sets the header to 10 by hand, the figure that the items are compared with.
    Sql(QStringLiteral("update VENDAS_MASTER set SUBTOTAL = 10, TOTAL = 10 where CODIGO = %1").arg(v));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values "
                       "(%1, 10, 1, 1, 10.004, 10.004, 10, 'X')")
            .arg(v));
    // The item value of 10.004 is 0.004 from the header, below half a cent, so nothing is
    // rewritten.
    EXPECT_FALSE(mesas->ConferirTotalDaMesa(v));
    Sql(QStringLiteral("update VENDAS_DETALHE set VALOR_ITEM = 10.01, TOTAL = 10.01 where FKVENDA = %1").arg(v));
    // Now the gap is 0.01, over half a cent, so the header is redone from the items and the method
    // returns true.
    EXPECT_TRUE(mesas->ConferirTotalDaMesa(v));
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL from VENDAS_MASTER where CODIGO = %1").arg(v)), "10.01");
    // Exactly one log line, so the first check, which changed nothing, logged nothing.
    EXPECT_EQ(LinhasDoLog("PDV").filter("mesa: total refeito pelos itens").size(), 1);
}

TEST_F(Mesas, TransferirVarandaParaMesaLivreLevaTudoNumaGravacao) {
    Mesa(5, "MESA 5");
    Mesa(9, "MESA 9");
    const int origem = mesas->AbrirMesa(5, "VARANDA");
    Linha(origem, 1, 10, "5");
    Linha(origem, 2, 11, "7.5");
    // Table 9 is free, so the move has to occupy it, carry the name over and open a sale there
    // before the lines can change owner.
    mesas->TransferirMesa(5, 9);
    EXPECT_EQ(Estado(9), "O/VARANDA");
    EXPECT_EQ(Estado(5), "L/-");
    const int destino = Valor("select FK_VENDA from MESAS where CODIGO = 9").toInt();
    // After the move the sale in memory is the destination's, so the till goes on working at table
    // 9.
    EXPECT_EQ(mesaVenda->Codigo(), destino);
    // Each piece is product, item number and table. The ordering sits in the inner select because
    // list() has no order of its own. The table ending each piece must be 9, since the lines carry
    // FK_MESA too.
    EXPECT_EQ(Texto(QStringLiteral("select list(ID_PRODUTO || ':' || ITEM || ':' || FK_MESA, ' ') from (select * from "
                                   "VENDAS_DETALHE where FKVENDA = %1 order by ITEM)")
                        .arg(destino)),
              "10:1:9 11:2:9");
    // The destination's total is redone from what arrived: 5 + 7.5 = 12.50.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || TOTAL from VENDAS_MASTER where CODIGO = %1").arg(destino)), "X12.50");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(origem)), "C");
    // The lines were moved and not copied, so the cancelled origin keeps none.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = %1").arg(origem)).toInt(), 0);
    // The audit row names the origin's sale, not the destination's, and counts the 2 lines moved.
    EXPECT_EQ(Texto(QStringLiteral("select EVENTO || '|' || FK_VENDA || '|' || QTD_ITENS from AUDITORIA_PDV")),
              QStringLiteral("TRANSFERE_MESA|%1|2").arg(origem));
}

TEST_F(Mesas, JuntarMesasOcupadasDestinoGuardaNomeEItensVemDepois) {
    Mesa(1, "MESA 1");
    Mesa(2, "MESA 2");
    const int a = mesas->AbrirMesa(1, "ANA");
    Linha(a, 1, 11, "7.5");
    const int b = mesas->AbrirMesa(2, "BETO");
    Linha(b, 1, 10, "5");
    Linha(b, 2, 10, "5");
    // Both tables have an open sale, so the lines join the destination's sale and its name wins
    // over ANA.
    mesas->TransferirMesa(1, 2);
    EXPECT_EQ(Estado(2), "O/BETO");
    EXPECT_EQ(Estado(1), "L/-");
    // Table 2 already has items 1 and 2, so the line that was item 1 at table 1 becomes item 3.
    // Keeping its number would leave two lines numbered 1 in the same sale.
    EXPECT_EQ(Texto(QStringLiteral("select list(ID_PRODUTO || ':' || ITEM, ' ') from (select * from VENDAS_DETALHE where "
                                   "FKVENDA = %1 order by ITEM)")
                        .arg(b)),
              "10:1 10:2 11:3");
    EXPECT_EQ(AbertasDaMesa(2), 1);
}

TEST_F(Mesas, TransferenciaRecusadaNaoMudaNada) {
    Mesa(5, "MESA 5", "O", "VARANDA");
    Mesa(9, "MESA 9");
    Mesa(21, "MESA", "L", {}, 2);
    struct Caso {
        int origem, destino;
        const char* mensagem;
    };
    // Each pair is stopped by a different rule. Pair 5 and 21 has a valid origin but a destination
    // of another company; pair 5 and 9 has two valid tables and is stopped because table 5 is
    // occupied without a sale.
    const Caso casos[] = {
        {0, 9, "Informe a Mesa/Comanda de Origem!"},
        {5, 0, "Informe a Mesa/Comanda de Destino!"},
        {5, 5, "Origem é igual ao Desinto!"},
        {77, 9, "Mesa de Origem não Cadastrada!"},
        {5, 21, "Mesa de Destino não Cadastrada!"},
        {5, 9, "A mesa 5 não tem venda aberta para transferir."},
    };
    for (const Caso& c : casos) {
        try {
            mesas->TransferirMesa(c.origem, c.destino);
            ADD_FAILURE() << c.mensagem;
        } catch (const std::exception& e) {
            EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8(c.mensagem));
        }
    }
    // Checked once after the six refusals, so one that changed a table, opened a sale or wrote an
    // audit row would show here.
    EXPECT_EQ(Estado(5), "O/VARANDA");
    EXPECT_EQ(Estado(9), "L/-");
    EXPECT_EQ(Valor("select count(*) from VENDAS_MASTER").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from AUDITORIA_PDV").toInt(), 0);
}

TEST_F(Mesas, GerarTresDepoisDeDezNumeraOnzeATreze) {
    for (int i = 1; i <= 10; ++i) Mesa(i, QStringLiteral("MESA %1").arg(i));
    // Numbering goes on from the existing tables, and the returned list holds the new codes in
    // order.
    EXPECT_EQ(GerarMesas(*dados, 3), (QList<int>{11, 12, 13}));
    // The cast shows TOTAL as a plain 0, without decimals in the compared text.
    EXPECT_EQ(Texto("select list(CODIGO || ':' || DESCRICAO || ':' || SITUACAO || ':' || cast(TOTAL as integer) || ':' || "
                    "FK_EMPRESA, ' ') from (select * from MESAS where CODIGO > 10 order by CODIGO)"),
              "11:MESA 11:L:0:1 12:MESA 12:L:0:1 13:MESA 13:L:0:1");
    EXPECT_EQ(VirtualMesa(11, "MESA 11"), "MESA 011");
    // Asking for zero tables returns an empty list.
    EXPECT_TRUE(GerarMesas(*dados, 0).isEmpty());
}

TEST_F(Mesas, GerarFalhandoNoMeioNaoDeixaMesaNenhuma) {
    Mesa(1, "MESA 1");
    // The third new table breaks a rule of the table: the whole generation is undone.
    Sql("create trigger TESTE_MESA_RUIM for MESAS active before insert as begin if (new.CODIGO = 4) then new.DESCRICAO = "
        "null; end");
    // Table 1 exists, so the five new ones would be 2 to 6. The trigger stops number 4, when 2 and
    // 3 have already been inserted.
    EXPECT_ANY_THROW(GerarMesas(*dados, 5));
    // Only table 1 is left, so 2 and 3 were rolled back with the one that failed.
    EXPECT_EQ(Valor("select count(*) from MESAS").toInt(), 1);
}

TEST_F(Mesas, TransferenciaQueFalhaNoMeioNaoMexeEmMesaNemEmItem) {
    Mesa(5, "MESA 5");
    Mesa(9, "MESA 9");
    const int origem = mesas->AbrirMesa(5, "VARANDA");
    Linha(origem, 1, 10, "5");
    // Cancelling the origin's sale, the last step, breaks: nothing of the move stays.
    Sql("create trigger TESTE_CANCELA_RUIM for VENDAS_MASTER active before update as begin if (new.SITUACAO = 'C') then "
        "new.CODIGO = null; end");
    // The trigger nulls the sale's code when its situation becomes 'C', which makes that update
    // fail after the lines have already gone to table 9.
    EXPECT_ANY_THROW(mesas->TransferirMesa(5, 9));
    EXPECT_EQ(Estado(5), "O/VARANDA");
    EXPECT_EQ(Estado(9), "L/-");
    // The line is back in the origin's sale, and the sale opened for table 9 during the attempt is
    // gone as well.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = %1").arg(origem)).toInt(), 1);
    EXPECT_EQ(AbertasDaMesa(9), 0);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(origem)), "X");
}
