// The payment screen's F7: the NF-e written from the sale (header and items in
// one write), its checks and numbering, the sale's open note reopened instead
// of a second number, and the sale closed only when the editor concluded it.
#include "checkout/FechaVenda.h"
#include "checkout/NFeDaVenda.h"
#include "checkout/NFeNoFechamento.h"
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "schema/localcopy/ModoLocal.h"

#include <gtest/gtest.h>

namespace {
// The editor as the tests drive it: it leaves the note in the situation given.
class TRevisaoDeTeste : public IRevisaoNFe {
public:
    explicit TRevisaoDeTeste(std::function<void(int)> aoRevisar) : m_aoRevisar(std::move(aoRevisar)) {}
    // The callback runs before the question is asked, so the answer reflects what it wrote to the
    // note's row. A callback that does nothing leaves the note open and the result false.
    bool AbrirNFeParaRevisao(TDados& dados, int nota) override {
        ++aberturas;
        m_aoRevisar(nota);
        return NFeDaVenda::NotaConcluida(dados, nota);
    }
    void AbrirCadastroDoCliente(TDados&, int) override { ++cadastros; }
    int aberturas = 0, cadastros = 0;

private:
    // Must hold a callable, since it is called without a check and an empty std::function throws.
    std::function<void(int)> m_aoRevisar;
};

// Each test writes a sale, installs an editor, presses F7 and then looks at the tables and at the
// dialogs collected on the way. The editor and the dialog presenter are set through free
// functions, outside the fixture, so TearDown has to take them back.
class NFeDaVendaTeste : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // Series 1 with the initial number switched off is the starting point from which the first
        // note gets number 1.
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, CNPJ, IE, UF, CRT, NFE_SERIE, N_INICIAL_NFE, USAR_NUMERO_INICIAL) "
            "values (1, 'LOJA DE TESTE LTDA', '11222333000181', '110042490114', 'SP', 3, 1, 1, 'N') matching (CODIGO)");
        // This makes person 1 the default customer, which the refusal of a sale to the walk-in
        // consumer depends on.
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)");
        // People with every column the register requires: the walk-in consumer,
        // a complete company customer and one whose CNPJ lacks a digit.
        Pessoa(1, "FISICA", "CONSUMIDOR", "", "");
        Pessoa(2, "JURIDICA", "CLIENTE COMPLETO LTDA", "11.444.777/0001-61", "110042490114");
        Pessoa(3, "JURIDICA", "CNPJ CURTO", "1144477700016", "ISENTO");
        // The products carry CFOP 5405 and are not kits. The header of the note is expected with
        // 5102, so the two levels can be told apart.
        for (int p : {1, 11, 12, 13})
            Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, NCM, CFOP, "
                               "UNIDADE, CSTICMS, CSTS, ALIQ_ICM, COMPOSICAO, EXPLODIR_NF, TIPO) values (%1, 1, 'ITEM %1', 1, "
                               "'2020-01-01', 100, 5, '22030000', '5405', 'UN', '000', '01', 18, 'N', 'N', 'p')").arg(p));
        Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)");
        Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (2, 'DEBITO', 'E') matching (CODIGO)");
        dados->TerminalCaixa = true;
        // Each dialog is kept as "title / message" and answered with 1. The lambda holds this, so
        // it must not stay installed after the fixture is gone.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{1, {}};   // "Sim" to every question
        });
    }
    void TearDown() override {
        DefinirRevisaoNFe({});
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // razao fills both RAZAO and FANTASIA, and the address is a valid one, so a case that needs an
    // incomplete person has to spoil it afterwards. An existing person with the same code is
    // overwritten.
    void Pessoa(int codigo, const char* tipo, const char* razao, const char* cnpj, const char* ie) {
        Sql(QStringLiteral("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, RAZAO, FANTASIA, CNPJ, IE, ISENTO, ENDERECO, NUMERO, "
                           "BAIRRO, CEP, MUNICIPIO, UF, CODMUN, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, %1, '%2', "
                           "'%3', '%3', '%4', '%5', '0', 'RUA A', '10', 'CENTRO', '01001000', 'SAO PAULO', 'SP', 3550308, '2020-01-01', "
                           "'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)")
                .arg(codigo)
                .arg(QLatin1String(tipo), QLatin1String(razao), QLatin1String(cnpj), QLatin1String(ie)));
    }
    // Sale `codigo` of customer `cliente`: one item of product 1 (10,00) paid in cash.
    void Venda(int codigo, int cliente) {
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, TROCO, "
                           "FK_USUARIO, ID_CLIENTE) values (%1, 1, 'A', 10, 0, 0, 10, 0, 1, %2)").arg(codigo).arg(cliente));
        // The line takes the sale's own code as its CODIGO, and so does the payment below. Other
        // rows can then point at the line by the sale's number, as the kit test does with 620.
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, "
                           "ACRESCIMO, TOTAL, SITUACAO) values (%1, %1, 1, 1, 2, 5, 10, 0, 0, 10, 'A')").arg(codigo));
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, %1, 1, 'D', 10)")
                .arg(codigo));
    }
    // Each press builds a new TFechaVenda, so what a second press knows about the first comes from
    // outside that object, such as the database.
    bool F7(int venda) {
        TFechaVenda fecha(*dados, venda);
        return fecha.EmitirNFe();
    }
    // Newest note first, should the sale have more than one.
    QString Nota(int venda, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFE_MASTER where FKVENDA = %2 order by CODIGO desc").arg(expr).arg(venda));
    }
    // Grows through the whole test; clear it before a press whose messages are checked on their
    // own.
    QStringList dialogos;
};
}  // namespace

TEST_F(NFeDaVendaTeste, ClienteCompletoGravaANotaComSeusItens) {
    Venda(601, 2);
    auto revisao = std::make_shared<TRevisaoDeTeste>([](int) {});
    DefinirRevisaoNFe(revisao);
    // The editor callback changes nothing, so the note stays in situation 1 and F7 reports that
    // the sale was not concluded.
    EXPECT_FALSE(F7(601)) << "o editor deixou a nota aberta";
    EXPECT_EQ(revisao->aberturas, 1) << dialogos.join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(Nota(601, "SITUACAO || '/' || MODELO || '/' || SERIE || '/' || NUMERO"), "1/55/1/1");
    // The cash payment 'D' appears as TPPAG 1 with TPINTEGRA 0, and the total is the sale's 10.00.
    EXPECT_EQ(Nota(601, "CFOP || '/' || CONSUMIDOR_FINAL || '/' || TPPAG || '/' || TPINTEGRA || '/' || TOTAL"),
              "5102/N/1/0/10.00");
    EXPECT_EQ(Texto("select list(D.ITEM || ':' || D.CFOP || ':' || D.TIPO || ':' || cast(D.QTD as integer), ' ') from NFE_DETALHE D "
                    "join NFE_MASTER M on M.CODIGO = D.FKNFE where M.FKVENDA = 601"),
              "1:5405:P:2");
    // An open note must leave the sale as it was: situation still 'A' and FLAG_NFE null or 'N',
    // hence "AN".
    EXPECT_EQ(Texto("select SITUACAO || coalesce(FLAG_NFE, 'N') from VENDAS_MASTER where CODIGO = 601"), "AN");
}

// Leaving the editor with the note open and pressing F7 again reopens the
// same note: no second number, one note for the sale.
TEST_F(NFeDaVendaTeste, F7DeNovoReabreANotaAbertaDaVenda) {
    Venda(602, 2);
    auto revisao = std::make_shared<TRevisaoDeTeste>([](int) {});
    DefinirRevisaoNFe(revisao);
    F7(602);
    // Code and number are compared together, so neither a new row nor a renumbering of the same
    // row would pass.
    const QString primeira = Nota(602, "CODIGO || '/' || NUMERO");
    F7(602);
    EXPECT_EQ(Nota(602, "CODIGO || '/' || NUMERO"), primeira);
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where FKVENDA = 602"), "1");
    // Reopening must not import the sale's line a second time.
    EXPECT_EQ(Texto("select count(*) from NFE_DETALHE D join NFE_MASTER M on M.CODIGO = D.FKNFE where M.FKVENDA = 602"), "1");
    // Transmitted in the editor: the sale is marked with its note and closed.
    DefinirRevisaoNFe(std::make_shared<TRevisaoDeTeste>(
        [this](int nota) { Sql(QStringLiteral("update NFE_MASTER set SITUACAO = '2' where CODIGO = %1").arg(nota)); }));
    EXPECT_TRUE(F7(602));
    // "FSST" reads as situation F, FLAG_NFE S, FLAG_NFCE S, and T when FK_NFE points at the sale's
    // note.
    EXPECT_EQ(Texto("select SITUACAO || FLAG_NFE || FLAG_NFCE || iif(FK_NFE = (select max(CODIGO) from NFE_MASTER where FKVENDA = 602), 'T', 'N') "
                    "from VENDAS_MASTER where CODIGO = 602"),
              "FSST");
}

// What each sale or company writes, or refuses, case by case.
TEST_F(NFeDaVendaTeste, ChecagensENumeracaoPorCaso) {
    DefinirRevisaoNFe(std::make_shared<TRevisaoDeTeste>([](int) {}));
    // A case with "=>" expects a note and compares the SQL expression on the left with the value
    // on the right. Without it, the text must appear in a dialog and no note may exist. In "500N"
    // the 500 is the note's number and N shows that the company's initial number flag was switched
    // off again.
    struct Caso {
        const char* nome;
        int cliente;
        // Runs after the sale is written and before F7, so it can alter the sale, the customer or
        // the company.
        std::function<void(int venda)> preparar;
        QString esperado;   // a dialog text, or "expression=>value" of the note
    } casos[] = {
        {"CNPJ de 13 digitos", 3, [](int) {}, "Falta preencher / Para emitir NFe (modelo 55)"},
        {"consumidor padrao", 1, [](int) {}, "Falta preencher / Para emitir NFe (modelo 55)"},
        {"cadastro incompleto", 2, [this](int) { Sql("update PESSOA set CEP = '0100', BAIRRO = '' where CODIGO = 2"); },
         "• Bairro obrigatório\r\n• CEP inválido (deve ter 8 dígitos)"},
        {"venda com NFC-e", 2, [this](int v) { Sql(QStringLiteral("update VENDAS_MASTER set FLAG_NFCE = 'S' where CODIGO = %1").arg(v)); },
         "Esta venda já possui NFCe emitida."},
        {"numero inicial livre", 2, [this](int) { Sql("update EMPRESA set USAR_NUMERO_INICIAL = 'S', N_INICIAL_NFE = 500"); },
         "NUMERO || (select USAR_NUMERO_INICIAL from EMPRESA where CODIGO = 1)=>500N"},
        {"numero inicial usado", 2, [this](int) {
             Sql("update EMPRESA set USAR_NUMERO_INICIAL = 'S', N_INICIAL_NFE = 500");
             // Note 9999 already holds number 500 in series 1, which makes the configured initial
             // number collide.
             Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, SITUACAO) values (9999, 500, '1', 1, '2')");
         },
         "O Numero Inicial da NFe (500) ja existe na serie 1."},
        {"sem serie", 2, [this](int) { Sql("update EMPRESA set NFE_SERIE = 0"); }, "Configure a Série da NF-e"},
        {"maior pagamento debito por TEF", 2, [this](int v) {
             // Cash drops to 3 and the debit payment adds 7, so the total stays 10 and the debit
             // is the largest. Its data gives 4, 1, A1B2 and the CNPJ with digits only, joined as
             // 41A1B201027058000191.
             Sql(QStringLiteral("update VENDAS_FPG set VALOR = 3 where VENDAS_MASTER = %1").arg(v));
             Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, FEZ_TEF, TEF_MODALIDADE, "
                                "CODIGOAUTORIZACAO, REDECNPJ, BANDEIRA) values (%1, %2, 2, 'E', 7, 'S', 'D', 'A1B2', "
                                "'01.027.058/0001-91', 'VISA')").arg(v * 10).arg(v));
         },
         "TPPAG || TPINTEGRA || NUMERO_AUTORIZACAO || CNPJ_CARTAO=>41A1B201027058000191"},
    };
    int venda = 610;
    for (const Caso& c : casos) {
        // Sales run from 611 to 618, one per case, so the notes counted for a sale belong to its
        // own case.
        ++venda;
        // The next three statements undo what earlier cases changed in the company, note 9999 and
        // person 2. N_INICIAL_NFE may stay at 500, as the flag 'N' puts it out of use. A new case
        // that alters anything else shared needs its own reset here.
        Sql("update EMPRESA set NFE_SERIE = 1, USAR_NUMERO_INICIAL = 'N'");
        Sql("delete from NFE_MASTER where CODIGO = 9999");
        Sql("update PESSOA set CEP = '01001000', BAIRRO = 'CENTRO' where CODIGO = 2");
        Venda(venda, c.cliente);
        c.preparar(venda);
        // Without this, a message from an earlier case could satisfy the search below.
        dialogos.clear();
        F7(venda);
        if (c.esperado.contains(QStringLiteral("=>"))) {
            const QString expr = c.esperado.section(QStringLiteral("=>"), 0, 0), valor = c.esperado.section(QStringLiteral("=>"), 1);
            EXPECT_EQ(Nota(venda, expr), valor) << c.nome << '\n' << dialogos.join('\n').toStdString();
        } else {
            // A substring is enough, so the expected text may cover just the title, the start of
            // the message or some lines of a longer list.
            EXPECT_TRUE(dialogos.join('\n').contains(c.esperado)) << c.nome << '\n' << dialogos.join('\n').toStdString();
            EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where FKVENDA = %1").arg(venda)), "0") << c.nome;
        }
    }
}

// A kit split for fiscal documents: one row per component, numbered on,
// without batch, grid or serial.
TEST_F(NFeDaVendaTeste, KitEmTresComponentes) {
    DefinirRevisaoNFe(std::make_shared<TRevisaoDeTeste>([](int) {}));
    // Both flags are set here, since SetUp creates product 1 with COMPOSICAO and EXPLODIR_NF at
    // 'N'.
    Sql("update PRODUTO set COMPOSICAO = 'S', EXPLODIR_NF = 'S' where CODIGO = 1");
    Venda(620, 2);
    int n = 0;
    for (int p : {11, 12, 13}) {
        Sql(QStringLiteral("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, %1, 1, 1)").arg(p));
        // 620 is the code of the sale's line, equal to the sale's number because Venda writes them
        // alike. The sale must exist before its components are added.
        Sql(QStringLiteral("insert into VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) values (%1, 620, %2, 2)")
                .arg(++n)
                .arg(p));
    }
    F7(620);
    // "2:12:00-" is item 2, product 12, no batch, no grid and no serial number; nulls are replaced
    // because joining a null would make the whole text null.
    EXPECT_EQ(Texto("select list(D.ITEM || ':' || D.ID_PRODUTO || ':' || coalesce(D.FK_LOTE, 0) || coalesce(D.FK_GRADE, 0) || "
                    "coalesce(D.NUMERO_SERIE, '-'), ' ') from (select D.* from NFE_DETALHE D join NFE_MASTER M on M.CODIGO = "
                    "D.FKNFE where M.FKVENDA = 620 order by D.ITEM) D"),
              "1:11:00- 2:12:00- 3:13:00-")
        << dialogos.join('\n').toStdString();
}

// A cancelled line ('C') was not sold: the note carries only the others, and a
// sale whose lines are all cancelled gets no note at all.
TEST_F(NFeDaVendaTeste, LinhaCanceladaFicaForaDaNota) {
    DefinirRevisaoNFe(std::make_shared<TRevisaoDeTeste>([](int) {}));
    Venda(630, 2);
    // The cancelled line is item 2 with product 11, so it would show up as "2:11" if it were
    // imported.
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, ACRESCIMO, TOTAL, SITUACAO) "
        "values (6301, 630, 11, 2, 1, 5, 5, 0, 0, 5, 'C')");
    F7(630);
    EXPECT_EQ(Texto("select list(D.ITEM || ':' || D.ID_PRODUTO, ' ') from NFE_DETALHE D join NFE_MASTER M on M.CODIGO = D.FKNFE "
                    "where M.FKVENDA = 630"),
              "1:1")
        << dialogos.join('\n').toStdString();

    Venda(631, 2);
    // Cancelling the only line leaves the sale with a row but nothing sold, a different state from
    // a sale without lines.
    Sql("update VENDAS_DETALHE set SITUACAO = 'C' where FKVENDA = 631");
    dialogos.clear();
    F7(631);
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("Não há itens na venda para importar para a NFe.")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where FKVENDA = 631"), "0");
}

// On the local copy the note takes this computer's series without the
// server; a computer without one is refused with its own text, nothing written.
TEST_F(NFeDaVendaTeste, CopiaLocalSemSerieDeNFeRecusaSemGravar) {
    DefinirRevisaoNFe(std::make_shared<TRevisaoDeTeste>([](int) {}));
    // The mode is static state shared by the whole process, so it is reset before the local
    // program is registered and the choice is made.
    TModoLocal::Reiniciar();
    TModoLocal::RegistrarPrograma({QStringLiteral("/local")});
    // Stops the test if local mode was not taken, since the checks below would then exercise the
    // server path.
    ASSERT_TRUE(TModoLocal::Decidir());
    // The destructor resets the mode when the test ends, also after a failed check, so later tests
    // do not run on the local copy.
    struct TVoltaAoServidor {
        ~TVoltaAoServidor() { TModoLocal::Reiniciar(); }
    } volta;
    Venda(640, 2);
    F7(640);
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("Erro ao preparar NFe: Sem o servidor, este caixa não tem série de "
                                                               "NF-e. Emita a NFC-e com o CPF ou o CNPJ do cliente")))
        << dialogos.join('\n').toStdString();
    // The refusal must come before anything is stored: no note exists, and the sale below is still
    // open and unmarked.
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where FKVENDA = 640"), "0");
    EXPECT_EQ(Texto("select SITUACAO || coalesce(FLAG_NFE, 'N') from VENDAS_MASTER where CODIGO = 640"), "AN");
}
