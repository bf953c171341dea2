// The payment-method register's save checks and the count of a method's uses.
#include "core/DadosDeTeste.h"
#include "registers/FormasPagamento.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A payment method goes through ConferirFormaParaGravar before it is saved, and the answer names
// the first rule broken together with the field to go to; an empty title means it may be saved.
// The tests start from a single stored method, cash with code 1, and change one valid new method a
// little at a time to reach each rule. The second test adds sales and cash rows that point to the
// stored method and checks how its uses are counted and described.
class FormasPagamento : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // The methods already in the database are removed, so the name and shortcut clashes below
        // can come only from the row inserted next.
        Sql(QStringLiteral("delete from FORMA_PAGAMENTO"));
        Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATALHO) values (1, 'DINHEIRO', 'D', 'X', 'a')"));
    }
    // The starting point passes each check: a name and shortcut that clash with nothing, and a
    // cheque that creates neither a receivable nor a cash entry, so no account or terms are asked.
    // Code 2 differs from the stored method's, which matters because a method is not compared with
    // itself.
    static TFormaEditada Nova() {
        TFormaEditada f;
        f.Codigo = 2;
        f.Descricao = QStringLiteral("CHEQUE PRE");
        f.Tipo = QStringLiteral("Q");
        f.GeraCR = QStringLiteral("N");
        return f;
    }
};

TEST_F(FormasPagamento, ConferenciasNaOrdem) {
    // mudar makes one case's change on a fresh method. An empty titulo and campo mean that the
    // method is accepted; otherwise campo names the field after a colon.
    struct TCaso {
        const char* nome;
        std::function<void(TFormaEditada&)> mudar;
        const char* titulo;
        const char* campo;
    };
    // Names are compared without regard to case or outer spaces, so "Dinheiro " clashes with
    // DINHEIRO, while code 1 may keep its own name. Shortcuts ignore case too, as "A" clashes with
    // the stored "a". The card that creates a receivable passes with no interval given, so the
    // rules on terms concern the cheque.
    const QList<TCaso> casos = {
        {"valida", [](TFormaEditada&) {}, "", ""},
        {"sem nome", [](TFormaEditada& f) { f.Descricao = QStringLiteral("  "); }, "Falta preencher", "Geral:DESCRICAO"},
        {"nome repetido", [](TFormaEditada& f) { f.Descricao = QStringLiteral("Dinheiro "); }, "Nome repetido", "Geral:DESCRICAO"},
        {"o proprio nome", [](TFormaEditada& f) { f.Codigo = 1; f.Descricao = QStringLiteral("DINHEIRO"); }, "", ""},
        {"sem tipo", [](TFormaEditada& f) { f.Tipo.clear(); }, "Falta escolher", "Geral:TIPO"},
        {"atalho repetido", [](TFormaEditada& f) { f.Atalho = QStringLiteral("A"); }, "Atalho repetido", "Geral:ATALHO"},
        {"cartao sem conta", [](TFormaEditada& f) { f.Tipo = QStringLiteral("C"); }, "Falta escolher", "Geral:FKCONTADESTINO"},
        {"caixa sem conta", [](TFormaEditada& f) { f.GeraCR = QStringLiteral("X"); }, "Falta escolher", "Geral:FKCONTADESTINO"},
        {"titulo de dinheiro", [](TFormaEditada& f) { f.GeraCR = QStringLiteral("R"); f.Tipo = QStringLiteral("D"); },
         "Tipo sem título", "Geral:TIPO"},
        {"titulo de cartao", [](TFormaEditada& f) { f.GeraCR = QStringLiteral("R"); f.Tipo = QStringLiteral("C"); f.ContaDestino = 3; },
         "", ""},
        {"cheque sem parcelas com intervalo", [](TFormaEditada& f) { f.GeraCR = QStringLiteral("R"); f.Intervalo = 30; }, "", ""},
        {"cheque com intervalo zero", [](TFormaEditada& f) { f.GeraCR = QStringLiteral("R"); }, "Falta preencher",
         "Prazos e parcelas:INTERVALO"},
        {"cheque com parcelas zero", [](TFormaEditada& f) {
             f.GeraCR = QStringLiteral("R");
             // The interval is filled so that the check on it passes and the one on instalments is
             // reached. An empty instalment field is accepted, but a typed zero is not.
             f.Intervalo = 30;
             f.Parcelas = QStringLiteral("0");
         }, "Falta preencher", "Prazos e parcelas:PARCELAS"},
    };
    for (const TCaso& c : casos) {
        TFormaEditada f = Nova();
        c.mudar(f);
        const TRecusa r = ConferirFormaParaGravar(*dados, f);
        EXPECT_EQ(r.Titulo, QString::fromUtf8(c.titulo)) << c.nome << " " << r.Mensagem.toStdString();
        EXPECT_EQ(r.Campo, QString::fromUtf8(c.campo)) << c.nome;
    }
    TFormaEditada f = Nova();
    f.Descricao = QStringLiteral("dinheiro");
    // The message quotes the name as it was typed, in lower case, not as the stored row has it.
    EXPECT_EQ(ConferirFormaParaGravar(*dados, f).Mensagem,
              QString::fromUtf8("Já existe outra forma de pagamento chamada \"dinheiro\". Escolha um nome diferente: o "
                                "fechamento do caixa identifica a forma pelo nome, e dois iguais duplicam o lançamento."));
}

TEST_F(FormasPagamento, UsosContadosPorTabela) {
    // The count starts at zero, so the three uses found below come from the rows inserted here.
    EXPECT_EQ(ConferirUsoDaForma(*dados, 1).Total, 0);
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 7, 1, 'D', 10)"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (2, 8, 1, 'D', 10)"));
    Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FPG) values (1, 1, 1)"));
    const TUsoDaForma uso = ConferirUsoDaForma(*dados, 1);
    EXPECT_EQ(uso.Total, 3);
    // Two sale payments and one cash row make the total of 3, with one line per table and sales
    // first.
    EXPECT_EQ(uso.Detalhes, (QStringList{QStringLiteral("2 venda(s)"), QString::fromUtf8("1 lançamento(s) no caixa")}));
    // A letter with no known destination still gets a text for the grid, and the type's letter is
    // read in either case.
    EXPECT_EQ(NomeDoDestinoNaGrade(QStringLiteral("Z")), QString::fromUtf8("(não definido)"));
    EXPECT_EQ(NomeDoTipoNaGrade(QStringLiteral("i")), QStringLiteral("PIX"));
}
}  // namespace
