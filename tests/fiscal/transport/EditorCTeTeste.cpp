// The rules of the road CT-e editor on a real database: the header written
// only on an open CT-e and only with sound values, the ICMS value, what a
// transmission needs first, the items, the insurers and the import of one
// of the company's own NF-e by number.
#include "LojaCTe.h"

#include "fiscal/transport/EditorCTe.h"
#include "fiscal/transport/ImportacaoNFeCTe.h"
#include "platform/base/Excecao.h"

#include <functional>

namespace {
class EditorCTe : public LojaCTe {
protected:
    // The text goes straight into the select, so callers can pass an expression as well as a
    // column name. Joining columns with '|' compares several values at once, but in SQL a single
    // null makes the whole joined text null.
    QString Coluna(const char* c) {
        return Valor(QStringLiteral("select %1 from CTE_MASTER where CODIGO = %2").arg(QLatin1String(c)).arg(cte.Codigo));
    }
    // Runs an action and returns the message of its refusal, or an empty string if it was
    // accepted. Only Excecao is caught; another kind of exception escapes and fails the test.
    QString Recusa(const std::function<void()>& f) {
        try {
            f();
        } catch (const Excecao& e) {
            return e.Mensagem();
        }
        return {};
    }
    // A note issued by the company to a customer, with two lines of two products.
    void NotaPropria(int numero, const char* pesoB) {
        // Matching on CODIGO makes this repeatable: a second note in the same test updates
        // customer 900 instead of adding another, which the search by CNPJ relies on.
        Sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
            "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 900, 'JURÍDICA', '45.987.654/0001-05', "
            "'1234567890', 'ATACADO SERRANO LTDA', 'SERRANO', 'RUA SINIMBU', '55', 'CENTRO', 4305108, 'CAXIAS DO SUL', 'RS', "
            "'95020000', CURRENT_DATE, 'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)");
        // The number also serves as the primary key, so the lines below can use it as FKNFE. TOTAL
        // is the sum of both lines, 40 + 440 = 480.
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, FKEMPRESA, CHAVE, ID_CLIENTE, ID_TRANSPORTADOR, PESOB, TOTAL, "
                           "SITUACAO) values (%1, %1, 1, '%2', 900, 0, %3, 480, '2')").arg(numero).arg(ChaveNFe(numero)).arg(QLatin1String(pesoB)));
        Sql(QStringLiteral("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, DESCRICAO, QTD, PRECO, TOTAL) values "
                           "(%1, %2, 1, 1, 'PARAFUSO', 10, 4, 40)").arg(numero * 10 + 1).arg(numero));
        // Item 2 has the larger quantity, 400 against 10, so choosing the first line as the main
        // product would be noticed. Line codes are numero * 10 plus the item: note 501 gets 5011
        // and 5012.
        Sql(QStringLiteral("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, DESCRICAO, QTD, PRECO, TOTAL) values "
                           "(%1, %2, 2, 2, 'ARRUELA', 400, 1.10, 440)").arg(numero * 10 + 2).arg(numero));
    }
};
}  // namespace

TEST_F(EditorCTe, CabecalhoComValorRuimERecusadoSemGravarNada) {
    // A header that is known to be sound. Every case starts from a copy of it with one field
    // spoiled, so the message can only come from that field.
    const TCabecalhoCTe lido = LerCabecalhoCTe(*con, cte.Codigo);
    const QString antes = Coluna("CFOP || '|' || VALOR_SERVICO || '|' || CST_ICMS || '|' || DATA");
    // Many values sit just past a limit: a rate of 100.01, a text of 2001 characters, a key of 43
    // digits. The second key case has 44 characters, but the last is an Arabic-Indic digit, which
    // Unicode counts as a digit and the key must not accept. The lower-case "rs" shows that the
    // state isn't converted to capitals first.
    const std::vector<std::pair<const char*, std::function<void(TCabecalhoCTe&)>>> casos = {
        {"Valor do Serviço não pode ser negativo.", [](TCabecalhoCTe& h) { h.ValorServico = Decimal(-1, 0); }},
        {"Valor da Carga grande demais.", [](TCabecalhoCTe& h) { h.ValorCarga = Decimal(1000000000000000LL, 0); }},
        {"Alíquota entre 0 e 100.", [](TCabecalhoCTe& h) { h.Aliquota = Decimal(10001, 2); }},
        {"CST do ICMS inválido: use 00, 20, 40, 41, 51, 60, 90 ou 99.", [](TCabecalhoCTe& h) { h.Cst = "10"; }},
        {"A chave referenciada tem 44 dígitos.", [](TCabecalhoCTe& h) { h.ChaveReferenciada = QString(43, '1'); }},
        {"A chave referenciada tem 44 dígitos.", [](TCabecalhoCTe& h) { h.ChaveReferenciada = QString(43, '1') + QChar(0x0661); }},
        {"Informe a chave do CT-e complementado (Chave Referenciada).", [](TCabecalhoCTe& h) { h.Finalidade = 1; }},
        {"Data de Emissão fora do intervalo aceito.", [](TCabecalhoCTe& h) { h.Data = QDate(1999, 12, 31); }},
        {"A Data de Entrega não pode ser anterior à Data de Emissão.", [](TCabecalhoCTe& h) { h.DataEntrega = h.Data.addDays(-1); }},
        {"Informações do Fisco: no máximo 2000 caracteres.", [](TCabecalhoCTe& h) { h.ObsFisco = QString(2001, 'x'); }},
        {"UF de destino inválida.", [](TCabecalhoCTe& h) { h.UFFim = "rs"; }},
        {"O tomador do serviço é o remetente ou o destinatário.", [](TCabecalhoCTe& h) { h.Tomador = "4"; }},
        {"CFOP inválido.", [](TCabecalhoCTe& h) { h.Cfop = 99999; }},
    };
    for (const auto& [mensagem, estragar] : casos) {
        TCabecalhoCTe h = lido;
        estragar(h);
        EXPECT_EQ(Recusa([&] { GravarCabecalhoCTe(*con, h); }), QString::fromUtf8(mensagem));
    }
    // Four columns are compared with the copy taken before the loop, so a refusal that came after
    // a partial write would show here.
    EXPECT_EQ(Coluna("CFOP || '|' || VALOR_SERVICO || '|' || CST_ICMS || '|' || DATA"), antes);
}

TEST_F(EditorCTe, ValorDoIcmsSoComCst00Ou99) {
    TCabecalhoCTe h = LerCabecalhoCTe(*con, cte.Codigo);
    h.Base = Decimal(100, 0);
    h.Aliquota = Decimal(12, 0);
    // The first entry is spelled std::pair because the element type is deduced from it; the braced
    // entries after it have no type of their own. With base 100 and rate 12 the value is 12.00 for
    // CST 00 and 99, and 0.00 for 20 and 41 although base and rate are filled in.
    for (const auto& [cst, valor] : {std::pair{"00", "12.00"}, {"99", "12.00"}, {"20", "0.00"}, {"41", "0.00"}}) {
        h.Cst = cst;
        h.ValorIcms = Decimal(777, 0);   // whatever the screen showed
        GravarCabecalhoCTe(*con, h);
        // The value read back is the computed one, so the 777 sent in ValorIcms has been ignored.
        EXPECT_EQ(Coluna("VALOR_ICMS"), valor) << cst;
    }
    // Halves to even: 10.125 rounds to 10.12, 10.135 to 10.14.
    h.Cst = "00";
    // 84.375 at 12 % is exactly 10.125, a tie. Rounding halves up would give 10.13, so this base
    // tells the two rules apart.
    h.Base = Decimal(84375, 3);
    GravarCabecalhoCTe(*con, h);
    EXPECT_EQ(Coluna("VALOR_ICMS"), "10.12");
}

TEST_F(EditorCTe, CabecalhoGravadoVoltaIgual) {
    TCabecalhoCTe h = LerCabecalhoCTe(*con, cte.Codigo);
    h.Tomador = "1";
    h.DocumentoAvulso = true;
    h.ObsFisco = "Carga lacrada";
    // Counted from the header's own date, since a delivery before the issue date is refused.
    h.DataEntrega = h.Data.addDays(2);
    h.Metragem = "2";
    // 12505 with three decimals is 12.505; the third decimal has to survive the round trip.
    h.Qtd = Decimal(12505, 3);
    GravarCabecalhoCTe(*con, h);
    // Read into a second variable, so the assertions look at what the database returned and not at
    // what was sent.
    const TCabecalhoCTe l = LerCabecalhoCTe(*con, cte.Codigo);
    EXPECT_EQ(l.Tomador, "1");
    EXPECT_TRUE(l.DocumentoAvulso);
    EXPECT_EQ(l.ObsFisco, "Carga lacrada");
    EXPECT_EQ(l.DataEntrega, h.Data.addDays(2));
    EXPECT_EQ(l.Metragem, "2");
    EXPECT_EQ(l.Qtd.ParaTexto(), "12.505");
    // The flag is a bool in the header but the letter S in the column.
    EXPECT_EQ(Coluna("DOCUMENTO"), "S");
}

TEST_F(EditorCTe, SoUmCTeAbertoEGravado) {
    // The situation is set directly in the table, so no transmission is needed to reach a closed
    // CT-e.
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'T' where CODIGO = %1").arg(cte.Codigo));
    TCabecalhoCTe h = LerCabecalhoCTe(*con, cte.Codigo);
    h.ValorServico = Decimal(1, 0);
    const QString aberto = "Só um CT-e ABERTO pode ser alterado.";
    EXPECT_EQ(Recusa([&] { GravarCabecalhoCTe(*con, h); }), aberto);
    // A blank item is accepted on an open CT-e, as the item test shows, so this refusal comes from
    // the situation and not from the content.
    EXPECT_EQ(Recusa([&] { IncluirItemCTe(*con, cte.Codigo, TItemEditorCTe{}); }), aberto);
    // Uses the code of an item that exists, so the refusal can't be mistaken for a missing row.
    EXPECT_EQ(Recusa([&] { ExcluirItemCTe(*con, cte.Codigo, ItensDoCTe(*con, cte.Codigo).front().Codigo); }), aberto);
    EXPECT_EQ(Recusa([&] { IncluirSeguradoraCTe(*con, cte.Codigo, TSeguradoraCTe{}); }), aberto);
    // Besides the messages, the data must be untouched: the service value keeps the fixture's
    // 1500.00 and the two items are still there.
    EXPECT_EQ(Coluna("VALOR_SERVICO"), "1500.00");
    EXPECT_EQ(ItensDoCTe(*con, cte.Codigo).size(), 2u);
}

TEST_F(EditorCTe, FaltaParaTransmitirNaOrdemDoEditor) {
    // The fixture starts complete, and an empty text means nothing is missing.
    EXPECT_EQ(FaltaParaTransmitir(*con, cte.Codigo), "");
    // Four things are taken away at once and then given back one at a time. Each message therefore
    // shows which check comes first: plate, CST, measure, items. Reordering the checks breaks this
    // test.
    Sql(QStringLiteral("update CTE_MASTER set FK_VEICULO = null, CST_ICMS = null, METRAGEM = null where CODIGO = %1").arg(cte.Codigo));
    Sql(QStringLiteral("delete from CTE_DETALHE where FK_CTE_MASTER = %1").arg(cte.Codigo));
    EXPECT_EQ(FaltaParaTransmitir(*con, cte.Codigo), "Informe a Placa");
    Sql(QStringLiteral("update CTE_MASTER set FK_VEICULO = 'ABC1D23' where CODIGO = %1").arg(cte.Codigo));
    EXPECT_EQ(FaltaParaTransmitir(*con, cte.Codigo), "Informe o CST");
    Sql(QStringLiteral("update CTE_MASTER set CST_ICMS = '41' where CODIGO = %1").arg(cte.Codigo));
    EXPECT_EQ(FaltaParaTransmitir(*con, cte.Codigo), "Informe a Metragem");
    // '0' counts as informed; only the missing value was refused.
    Sql(QStringLiteral("update CTE_MASTER set METRAGEM = '0' where CODIGO = %1").arg(cte.Codigo));
    EXPECT_EQ(FaltaParaTransmitir(*con, cte.Codigo), "Informe os itens da NF-e");
}

TEST_F(EditorCTe, SituacaoAbreAsPartesDaTela) {
    struct Caso {
        const char* situacao;
        bool gravar, transmitir, imprimir;
    };
    for (const Caso& c : {Caso{"A", true, true, false}, Caso{"O", false, true, true}, Caso{"T", false, false, true},
                          Caso{"C", false, false, false}, Caso{"D", false, false, false}, Caso{"I", false, false, false}}) {
        const TSituacaoEditorCTe s = SituacaoDoEditor(c.situacao);
        EXPECT_EQ(s.Gravar, c.gravar) << c.situacao;
        // Editavel and Importar are expected to go together with Gravar, so one column of the
        // table serves all three.
        EXPECT_EQ(s.Editavel, c.gravar) << c.situacao;
        EXPECT_EQ(s.Importar, c.gravar) << c.situacao;
        EXPECT_EQ(s.Transmitir, c.transmitir) << c.situacao;
        EXPECT_EQ(s.Imprimir, c.imprimir) << c.situacao;
    }
}

TEST_F(EditorCTe, ItemPedeCfopAtivoDeSaidaETotalizaQtdVezesPreco) {
    // With CFOP 5353 inactive even a blank item is refused, and the count below confirms that no
    // half-filled row stays behind.
    Sql("update CFOP set ATIVO = 'N' where CODIGO = 5353");
    EXPECT_EQ(Recusa([&] { IncluirItemCTe(*con, cte.Codigo, TItemEditorCTe{}); }), "CFOP não encontrado!");
    EXPECT_EQ(ItensDoCTe(*con, cte.Codigo).size(), 2u);
    // Made active again, or the insertion below would be refused in the same way.
    Sql("update CFOP set ATIVO = 'S' where CODIGO = 5353");
    const int codigo = IncluirItemCTe(*con, cte.Codigo, TItemEditorCTe{});
    // The new item is expected at the end of the list, and the later calls to back() depend on
    // that order.
    TItemEditorCTe novo = ItensDoCTe(*con, cte.Codigo).back();
    EXPECT_EQ(novo.Codigo, codigo);
    EXPECT_EQ(novo.Preco.ParaTexto(), "0.00");
    EXPECT_EQ(novo.Qtd.ParaTexto(), "1.000");
    novo.Preco = Decimal(1250, 2);
    novo.Qtd = Decimal(3, 0);
    novo.Descricao = "Declaração de conteúdo";
    // The test never sets Total. The 37.50 read back is worked out when saving, as 12.50 × 3.
    AlterarItemCTe(*con, cte.Codigo, novo);
    EXPECT_EQ(ItensDoCTe(*con, cte.Codigo).back().Total.ParaTexto(), "37.50");
    // An item of another CT-e is not reached through this one.
    const TCTeNovo outro = TNumeracaoCTe::CriarCTe(*con, 1, QDate::currentDate());
    EXPECT_EQ(Recusa([&] { AlterarItemCTe(*con, outro.Codigo, novo); }), "O item não pertence a este CT-e.");
    // Unlike the change above, deleting through the wrong CT-e raises nothing. It simply removes
    // no row, so the count stays at 3.
    ExcluirItemCTe(*con, outro.Codigo, novo.Codigo);
    EXPECT_EQ(ItensDoCTe(*con, cte.Codigo).size(), 3u);
    // In the last case the message speaks of the total, so price and quantity each pass their own
    // check and only their product, close to 10 to the 18th, is too large.
    const std::vector<std::pair<const char*, std::function<void(TItemEditorCTe&)>>> ruins = {
        {"Preço não pode ser negativo.", [](TItemEditorCTe& i) { i.Preco = Decimal(-1, 2); }},
        {"A chave do documento tem 44 dígitos.", [](TItemEditorCTe& i) { i.Chave = "4326"; }},
        {"Descrição: no máximo 100 caracteres.", [](TItemEditorCTe& i) { i.Descricao = QString(101, 'a'); }},
        {"Total do item grande demais.", [](TItemEditorCTe& i) { i.Preco = Decimal(999999999, 0); i.Qtd = Decimal(999999999, 0); }},
    };
    for (const auto& [mensagem, estragar] : ruins) {
        TItemEditorCTe i = novo;
        estragar(i);
        EXPECT_EQ(Recusa([&] { AlterarItemCTe(*con, cte.Codigo, i); }), QString::fromUtf8(mensagem));
    }
    // The refused changes left the stored item as it was.
    EXPECT_EQ(ItensDoCTe(*con, cte.Codigo).back().Total.ParaTexto(), "37.50");
    ExcluirItemCTe(*con, cte.Codigo, novo.Codigo);
    EXPECT_EQ(ItensDoCTe(*con, cte.Codigo).size(), 2u);
}

TEST_F(EditorCTe, SeguradoraSoComResponsavelConhecido) {
    TSeguradoraCTe s;
    s.Nome = "SEGURADORA GAUCHA";
    s.Valor = Decimal(25000, 0);
    s.Apolice = "AP-1";
    // Responsavel isn't set before this call, so the value a new TSeguradoraCTe carries has to be
    // accepted.
    const int codigo = IncluirSeguradoraCTe(*con, cte.Codigo, s);
    // The struct has to receive the generated code, as it is the only thing that tells the change
    // below which insurer is meant.
    s.Codigo = codigo;
    s.Responsavel = "Tomador de Serviço";
    AlterarSeguradoraCTe(*con, cte.Codigo, s);
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(SeguradorasDoCTe(*con, cte.Codigo).size(), 1u);
    EXPECT_EQ(SeguradorasDoCTe(*con, cte.Codigo).front().Responsavel, "Tomador de Serviço");
    // Only the two texts named in the message are accepted; free text is refused.
    s.Responsavel = "Outro";
    EXPECT_EQ(Recusa([&] { AlterarSeguradoraCTe(*con, cte.Codigo, s); }), "Responsável: Emitente do CT-e ou Tomador de Serviço.");
    ExcluirSeguradoraCTe(*con, cte.Codigo, codigo);
    EXPECT_TRUE(SeguradorasDoCTe(*con, cte.Codigo).empty());
}

TEST_F(EditorCTe, ReboquesDoCavaloPelaPlaca) {
    Sql("insert into VEICULOS_REBOQUE (CODIGO, PLACA_CAVALO, PLACA) values (GEN_ID(GEN_VEICULOS_REBOQUE_ID, 1), 'ABC1D23', 'REB1A11')");
    Sql("insert into VEICULOS_REBOQUE (CODIGO, PLACA_CAVALO, PLACA) values (GEN_ID(GEN_VEICULOS_REBOQUE_ID, 1), 'ABC1D23', 'REB2B22')");
    // A trailer of another tractor, which must not show up in the result.
    Sql("insert into VEICULOS_REBOQUE (CODIGO, PLACA_CAVALO, PLACA) values (GEN_ID(GEN_VEICULOS_REBOQUE_ID, 1), 'XYZ9Z99', 'REB3C33')");
    // The plate is found whatever its case, and the trailers come in a fixed order.
    EXPECT_EQ(ReboquesDoCavalo(*con, "abc1d23"), (QStringList{"REB1A11", "REB2B22"}));
    // The % is taken literally. If the search treated it as a pattern, this would return both
    // trailers of ABC1D23.
    EXPECT_TRUE(ReboquesDoCavalo(*con, "ABC1D2%").isEmpty());
}

TEST_F(EditorCTe, ImportarPorNumeroCriaODestinatarioEReceberSegueAAliquota) {
    NotaPropria(501, "812.5");
    // The spaces around the number are ignored. The item written takes its name and price from the
    // main product, its quantity from the gross weight (812.500) and its total from the note
    // (480.00). The total is therefore not quantity times price, which would be 893.75.
    const TImportacaoNFe r = ImportarNFePorNumero(*con, cte.Codigo, 1, 1, " 501 ");
    EXPECT_FALSE(r.jaCadastrada);
    EXPECT_FALSE(r.semPeso);
    // No recipient with this CNPJ was there, so one is created from the note's customer, with city
    // and kind of person copied.
    EXPECT_EQ(Valor(QStringLiteral("select NOME || '|' || CNPJ || '|' || CIDADE || '|' || PESSOA from CTE_DESTINATARIO where CODIGO = %1")
                        .arg(r.destinatario)),
              "ATACADO SERRANO LTDA|45.987.654/0001-05|CAXIAS DO SUL|JURÍDICA");
    // The main product is the one of the largest quantity, at its price.
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO || '|' || PRECO || '|' || QTD || '|' || TOTAL || '|' || CHAVE from CTE_DETALHE "
                                   "where FK_CTE_MASTER = %1 and NUMERO = 501").arg(cte.Codigo)),
              "ARRUELA|1.10|812.500|480.00|" + ChaveNFe(501));
    // The fixture's two items (12000 + 13000) and this note; the rate 12 makes RECEBIDO follow the cargo.
    EXPECT_EQ(Coluna("VALOR_CARGA || '|' || RECEBIDO || '|' || trim(METRAGEM) || '|' || FK_DESTINATARIO || '|' || UFFIM"),
              QStringLiteral("25480.00|25480.00|1|%1|RS").arg(r.destinatario));
    // Without a rate RECEBIDO stays 0.
    Sql(QStringLiteral("update CTE_MASTER set ALIQUOTA_ICMS = 0 where CODIGO = %1").arg(cte.Codigo));
    // A note without gross weight is still imported, only flagged by semPeso. The cargo grows by
    // its total, 25480 + 480 = 25960, while RECEBIDO drops to 0.00 because the rate is now 0.
    NotaPropria(502, "0");
    const TImportacaoNFe s = ImportarNFePorNumero(*con, cte.Codigo, 1, 1, "502");
    EXPECT_TRUE(s.semPeso);
    EXPECT_EQ(s.destinatario, r.destinatario);   // found by its CNPJ
    EXPECT_EQ(Coluna("VALOR_CARGA || '|' || RECEBIDO"), "25960.00|0.00");
}

TEST_F(EditorCTe, ImportarPorNumeroAvisaNotaJaLevadaERecusaOResto) {
    NotaPropria(601, "10");
    const TCTeNovo outro = TNumeracaoCTe::CriarCTe(*con, 1, QDate::currentDate());
    // Puts the key of note 601 on a second CT-e, which the next statement marks as T, so the note
    // has already been carried when it is imported here.
    Sql(QStringLiteral("insert into CTE_DETALHE (CODIGO, FK_CTE_MASTER, CHAVE) values (GEN_ID(GEN_CTE_DETALHE_ID, 1), %1, '%2')")
            .arg(outro.Codigo).arg(ChaveNFe(601)));
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'T' where CODIGO = %1").arg(outro.Codigo));
    // A note already carried is reported in the result and not refused with an exception.
    EXPECT_TRUE(ImportarNFePorNumero(*con, cte.Codigo, 1, 1, "601").jaCadastrada);
    // Counted after the import above, so whatever that call wrote is part of the baseline. The
    // count covers the whole table and would reveal a row added to either CT-e.
    const QString itens = Valor("select count(*) from CTE_DETALHE");
    // Blank, unknown and malformed numbers each get their own message. 1234567890 would fit in a
    // 32-bit integer, so it is the limit of nine digits that refuses it. The last entry is 12 in
    // Arabic-Indic digits, which must not pass as a number.
    for (const auto& [numero, mensagem] : {std::pair{"", "Digite o número da Nota"},
                                           {"999", "Nota não foi encontrada ou não foi gerada por este emitente!"},
                                           {"-5", "O número da Nota tem só dígitos (até 9)."},
                                           {"1234567890", "O número da Nota tem só dígitos (até 9)."},
                                           {"١٢", "O número da Nota tem só dígitos (até 9)."}})
        EXPECT_EQ(Recusa([&] { ImportarNFePorNumero(*con, cte.Codigo, 1, 1, QString::fromUtf8(numero)); }), QString::fromUtf8(mensagem))
            << numero;
    // Another company's note is not this company's.
    EXPECT_EQ(Recusa([&] { ImportarNFePorNumero(*con, cte.Codigo, 2, 1, "601"); }),
              "Nota não foi encontrada ou não foi gerada por este emitente!");
    // None of the refusals, including the one for the other company, left an item behind.
    EXPECT_EQ(Valor("select count(*) from CTE_DETALHE"), itens);
}
