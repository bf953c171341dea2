// Charging the card lines at the conclusion: what each line goes out with,
// which terminal takes it, what a refusal leaves, and that a card approved
// once is never charged again.
#include "VendaDeTeste.h"

#include "checkout/CobrancaCartoes.h"
#include "checkout/SuperTEFNoFechamento.h"
#include "checkout/TerminalCartao.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/Excecao.h"
#include "support/TefSimulado.h"

#include <deque>

namespace {
// The classic terminal: approves unless told otherwise and writes the
// transaction on the line as the real one does.
class TTerminalDeTeste : public ITerminalCartao {
public:
    // The SQL runner comes from the fixture and captures it, so this object must be uninstalled
    // before the fixture goes away.
    explicit TTerminalDeTeste(std::function<void(const QString&)> sql) : m_sql(std::move(sql)) {}
    void DefinirTotais(const Decimal&, const Decimal&) override {}
    bool AdicionarPagamento(TDados&, const QString& indice, int financiamento, int parcelas, const Decimal& valor,
                            const Decimal&, const Decimal&, int linha) override {
        // The request is noted before the refusal check, so a refused card also shows up in
        // `pedidos`. A credit of 100 in one installment reads "03|1|1|100.00".
        pedidos << QStringLiteral("%1|%2|%3|%4").arg(indice).arg(financiamento).arg(parcelas).arg(valor.ComEscala(2).ParaTexto());
        if (recusar) return false;
        m_sql(QStringLiteral("update VENDAS_FPG set FEZ_TEF = 'S', NSU = 'N%1' where CODIGO = %1").arg(linha));
        emPagamento = true;
        // The hook runs once the line is written and the transaction is pending, which lets a test
        // break something between the approval and the caller's next step.
        if (aoAprovar) aoAprovar();
        return true;
    }
    // Confirming and undoing only count the call and drop the pending flag. Neither touches
    // VENDAS_FPG, so a line that goes back to 'N' was freed by the charging code and not by this
    // double.
    void FinalizarVenda(TDados&, int) override {
        ++confirmadas;
        emPagamento = false;
    }
    void CancelarVenda(TDados&, int) override {
        ++desfeitas;
        emPagamento = false;
    }
    bool EmPagamento() const override { return emPagamento; }
    // Taking back earlier approvals makes the terminal pending again without adding to `pedidos`,
    // so a test can tell a resumed card from a newly charged one.
    void RetomarPendentes(TDados&, const QStringList& nsus) override {
        retomadas << nsus;
        emPagamento = true;
    }
    QStringList pedidos, retomadas;
    bool recusar = false, emPagamento = false;
    int confirmadas = 0, desfeitas = 0;
    std::function<void()> aoAprovar;

private:
    std::function<void(const QString&)> m_sql;
};

// The card service: each transaction answers the next scripted status.
class TSuperTEFDeTeste : public ISuperTEFNoFechamento {
public:
    explicit TSuperTEFDeTeste(std::function<void(const QString&)> sql) : m_sql(std::move(sql)) {}
    QString MotivoFalhaConfig(TDados&) override { return QStringLiteral("config incompleta"); }
    // The name is the only field filled in. Emptying `nomeEmpresa` is how a test makes the
    // configuration incomplete.
    TClienteTEF LoadClientTEF(TDados&) override {
        TClienteTEF c;
        c.NomeEmpresa = nomeEmpresa;
        return c;
    }
    // Logs the request, hands out the next id and answers the next scripted status. The id is
    // incremented first, so from 100 the first payment is 101 and the second 102, numbers the
    // tests rely on.
    int ExecutarTransacao(TDados&, const TTransacaoSuperTEF& t, int& id) override {
        pedidos << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(t.Codigo)
                       .arg(t.TipoParcela)
                       .arg(t.Parcelas)
                       .arg(t.Valor.ComEscala(2).ParaTexto(), t.Pedido);
        id = ++ultimoId;
        // The id is announced before the outcome is known. That gives the caller the chance to
        // keep it on the line, so a payment whose saving fails afterwards can still be found.
        t.AoCriar(id);
        // With no script left the answer is Pago, so tests list statuses only when one of them
        // must fail.
        const int s = statuses.empty() ? StatusSuperTEF::Pago : statuses.front();
        if (!statuses.empty()) statuses.pop_front();
        // Only paid ids are remembered. A refused one is absent here, and a later
        // `ConsultarStatus` answers Cancelado for it.
        if (s == StatusSuperTEF::Pago) pagos << id;
        return s;
    }
    bool SalvarDadosTEF(TDados&, int id, int venda, int linha) override {
        // The failure happens once and clears itself, so the first save fails and the retry in the
        // next conclusion succeeds. The line is left as it was, with FEZ_TEF still 'N'.
        if (falharSalvar) {
            falharSalvar = false;
            return false;
        }
        m_sql(QStringLiteral("update VENDAS_FPG set FEZ_TEF = 'S', CODIGOPAGAMENTO = %1 where VENDAS_MASTER = %2 and "
                                "CODIGO = %3")
                     .arg(id)
                     .arg(venda)
                     .arg(linha));
        return true;
    }
    int ConsultarStatus(TDados&, int id) override {
        consultas << id;
        // Waiting wins over paid, and an id in neither list counts as cancelled. An id therefore
        // moves from Solicitado to Cancelado once `CancelarPagamentoSolicitado` takes it out of
        // `esperando`.
        if (esperando.contains(id)) return StatusSuperTEF::Solicitado;
        return pagos.contains(id) ? StatusSuperTEF::Pago : StatusSuperTEF::Cancelado;
    }
    bool CancelarPagamentoSolicitado(TDados&, int id) override {
        canceladas << id;
        esperando.removeAll(id);
        return true;
    }
    // Answers -1 for every order and leaves the id argument alone, so no test here recovers a
    // payment through its order text.
    int PagamentoDoPedido(TDados&, const QString&, const Decimal&, int&, const QSet<int>&) override { return -1; }
    QString nomeEmpresa = QStringLiteral("LOJA");
    std::deque<int> statuses;
    QStringList pedidos;
    QList<int> pagos, consultas, esperando, canceladas;
    int ultimoId = 100;
    bool falharSalvar = false;

private:
    std::function<void(const QString&)> m_sql;
};

// Fixture for charging sale 80 with both card services replaced by doubles. SetUp installs them,
// the scripted menu and the simulated TEF factory in program-wide slots, and TearDown empties or
// restores those slots. Tests add payment lines, run the charge, then compare the database, the
// dialogs and what the doubles recorded.
class CobrancaCartoes : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        // The fixture keeps its own pointer to each double, so a test can script it and read its
        // counters while the charging code uses the same object.
        terminal = std::make_shared<TTerminalDeTeste>([this](const QString& s) { Sql(s); });
        superTef = std::make_shared<TSuperTEFDeTeste>([this](const QString& s) { Sql(s); });
        DefinirTerminalCartao(terminal);
        DefinirSuperTEFNoFechamento(superTef);
        // Every menu is logged as "title: options" and answered with the next zero-based choice.
        // When the script runs out the answer is -1, the same value a test uses for a closed
        // dialog.
        DefinirMenuTEF([this](const QString& titulo, const QStringList& opcoes, bool) {
            menus << titulo + QStringLiteral(": ") + opcoes.join(QLatin1Char(','));
            const int r = escolhas.empty() ? -1 : escolhas.front();
            if (!escolhas.empty()) escolhas.pop_front();
            return r;
        });
        DescartarTef();
        // The factory is shared by the whole process, so the original is saved for TearDown. One
        // test also puts it back early to run without a simulated terminal.
        criarTef = ServicosVizinhos().CriarTef;
        ServicosVizinhos().CriarTef = [] { return std::unique_ptr<ITef>(std::make_unique<TTefSimulado>()); };
        // Methods: SuperTEF credit (6 installments, asks the financing),
        // SuperTEF debit, classic credit, classic "A", both terminals.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_SUPERTEF, PARCELAS, TIPO_FINANCIAMENTOTEF) "
            "values (41, 'CREDITO POS', 'C', 'S', 'S', 6, 0)");
        // The 6 installments and financing 3 are set on purpose: a debit must still go out as
        // 1|1|1, which proves that these columns are ignored for it.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_SUPERTEF, PARCELAS, TIPO_FINANCIAMENTOTEF) "
            "values (42, 'DEBITO POS', 'E', 'S', 'S', 6, 3)");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_TEF, PARCELAS, TIPO_FINANCIAMENTOTEF) "
            "values (43, 'CREDITO TEF', 'C', 'S', 'S', 1, 1)");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_TEF, PARCELAS, TIPO_FINANCIAMENTOTEF) "
            "values (44, 'OUTRO TEF', 'A', 'S', 'S', 1, 1)");
        // Flagged for both services, a setup the charging code must leave uncharged instead of
        // picking one of the two.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_TEF, USA_SUPERTEF, PARCELAS, "
            "TIPO_FINANCIAMENTOTEF) values (45, 'DOIS TEFS', 'C', 'S', 'S', 'S', 1, 1)");
        Venda(80, {"100"});
    }
    void TearDown() override {
        // The doubles and the menu hold lambdas over this fixture, so they are removed before it
        // is destroyed. Left in place, a later test could call into a dead object.
        DefinirTerminalCartao({});
        DefinirSuperTEFNoFechamento({});
        DefinirMenuTEF({});
        DescartarTef();
        ServicosVizinhos().CriarTef = criarTef;
        TesteVenda::TearDown();
    }
    // Adds an uncharged payment line to sale 80. The value is pasted into the SQL without quotes,
    // so it has to be a plain number such as "40".
    void Linha(int codigo, int forma, const char* tipo, const char* valor) {
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, FEZ_TEF) values "
                           "(%1, 80, %2, '%3', %4, 'N')")
                .arg(codigo)
                .arg(forma)
                .arg(QLatin1String(tipo), QLatin1String(valor)));
    }
    // Each call uses a new `TCobrancaCartoes`, so a second conclusion cannot lean on members of
    // the first. `emitir` stands for issuing the note; by default it succeeds.
    bool Processar(std::function<bool()> emitir = [] { return true; }) {
        return TCobrancaCartoes().ProcessarTEF(*dados, 80, emitir);
    }
    // Gives each line as code:flag in code order, for example "1:S 2:N". A null flag reads as 'N'.
    QString FezTef() {
        return Coluna("select L.CODIGO || ':' || coalesce(L.FEZ_TEF, 'N') from VENDAS_FPG L where VENDAS_MASTER = 80 order by CODIGO")
            .join(QLatin1Char(' '));
    }
    std::shared_ptr<TTerminalDeTeste> terminal;
    std::shared_ptr<TSuperTEFDeTeste> superTef;
    std::deque<int> escolhas;
    QStringList menus;
    std::function<std::unique_ptr<ITef>()> criarTef;
};

// Choices are menu positions. In the third case, 1 picks "Parcelado Emissor" (installment type 3)
// and 3 picks the fourth entry, 4 installments, which gives "2|3|4". In the second case, 0 picks
// "A VISTA", which goes out as 1|1 after a single menu.
TEST_F(CobrancaCartoes, ParcelamentoEFinanciamentoDeCadaLinha) {
    const struct {
        int forma;
        const char* tipo;
        std::deque<int> escolhas;
        const char* enviado;   // code|installment type|installments|value|order
        int menus;
    } casos[] = {
        // Debit: 1, 1, 1 whatever the method says, nothing asked.
        {42, "E", {}, "1|1|1|100.00|Venda Cod. [80]", 0},
        // Credit asking the financing: "A VISTA" skips the installments.
        {41, "C", {0}, "2|1|1|100.00|Venda Cod. [80]", 1},
        // "Parcelado Emissor" offers 1 to 6 and sends installment type 3.
        {41, "C", {1, 3}, "2|3|4|100.00|Venda Cod. [80]", 2},
        // "Parcelado Estabelecimento" sends type 2; the installments dialog closed: 0.
        {41, "C", {2, -1}, "2|2|0|100.00|Venda Cod. [80]", 2},
    };
    int codigo = 0;
    for (const auto& c : casos) {
        Sql("delete from VENDAS_FPG");
        Linha(++codigo, c.forma, c.tipo, "100");
        escolhas = c.escolhas;
        // The menus and requests are cleared for each case, so the counts below belong to that
        // case alone.
        menus.clear();
        superTef->pedidos.clear();
        EXPECT_TRUE(Processar()) << c.enviado;
        EXPECT_EQ(superTef->pedidos, QStringList{QLatin1String(c.enviado)});
        EXPECT_EQ(menus.size(), c.menus) << c.enviado;
    }
    // `menus` now holds only what the last case showed: the financing menu, then the installments
    // menu. The latter has six entries because method 41 allows 6 installments.
    EXPECT_EQ(menus.value(0), QStringLiteral("Selecione o Tipo de Financiamento:  1 - A VISTA, 2 - Parcelado Emissor, 3 - "
                                              "Parcelado Estabelecimento"));
    EXPECT_EQ(menus.value(1), QStringLiteral("Selecione Quantidade de Parcelas: 1 - (1x) Parcela,2 - (2x) Parcelas,3 - (3x) "
                                              "Parcelas,4 - (4x) Parcelas,5 - (5x) Parcelas,6 - (6x) Parcelas"));
}

TEST_F(CobrancaCartoes, SegundaLinhaRecusadaSoElaECobradaDeNovo) {
    Linha(1, 42, "E", "40");
    Linha(2, 42, "E", "60");
    superTef->statuses = {StatusSuperTEF::Pago, StatusSuperTEF::Cancelado};
    EXPECT_FALSE(Processar());
    EXPECT_EQ(FezTef(), QStringLiteral("1:S 2:N"));
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Cartão não aprovado / O pagamento de R$ 60,00 no POS não foi aprovado.\n\n"
                                                   "Os cartões já aprovados nesta venda continuam aprovados. Conclua de novo "
                                                   "para cobrar o que falta, ou troque a forma desse valor."));
    superTef->pedidos.clear();
    EXPECT_TRUE(Processar());
    // The refused payment was settled with the service first, then charged anew.
    EXPECT_EQ(superTef->consultas, (QList<int>{102}));
    EXPECT_EQ(superTef->pedidos, QStringList{QStringLiteral("1|1|1|60.00|Venda Cod. [80]")});
    EXPECT_EQ(FezTef(), QStringLiteral("1:S 2:S"));
}

// Approved at the service but not saved in the sale: the next conclusion
// finds the payment by the id kept on the line and charges nothing again.
TEST_F(CobrancaCartoes, AprovadoSemSalvarNaoECobradoDeNovo) {
    Linha(1, 42, "E", "100");
    superTef->falharSalvar = true;
    EXPECT_FALSE(Processar());
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Falha / ATENÇÃO: O pagamento foi APROVADO, mas ocorreu um erro ao salvar os "
                                                   "dados na venda local. Anote o ID do pagamento: 101"));
    // The id reached the line even though saving failed, while the flag still says not approved.
    // The next conclusion depends on this pair.
    EXPECT_EQ(Coluna("select CODIGOPAGAMENTO || ':' || FEZ_TEF from VENDAS_FPG where CODIGO = 1"), QStringList{"101:N"});
    EXPECT_TRUE(Processar());
    // The requests of both runs are counted here. The second run found 101 paid and saved it, so
    // there is still just the one charge.
    EXPECT_EQ(superTef->pedidos.size(), 1);
    EXPECT_EQ(FezTef(), QStringLiteral("1:S"));
}

// Neither an unknown type nor a method flagged for both services may reach a terminal. The whole
// dialog list is compared, so an extra or missing warning fails too.
TEST_F(CobrancaCartoes, LinhasQueNenhumTerminalCobra) {
    const struct {
        int forma;
        const char* tipo;
        QStringList avisos;
    } casos[] = {
        {44, "A",
         {QString::fromUtf8("Atenção / Tipo de pagamento TEF não reconhecido: A"),
          QString::fromUtf8("Atenção / A transação TEF falhou. A finalização da venda foi interrompida.")}},
        {45, "C",
         {QString::fromUtf8("Cartão pendente / Ainda há pagamento em cartão nesta venda sem transação aprovada.\n\nConclua de "
                            "novo para cobrar, ou troque a forma desse valor. Se a forma estiver marcada para os dois TEFs "
                            "(PayGo e SuperTEF), deixe só um no cadastro da forma de pagamento.")}},
    };
    for (const auto& c : casos) {
        Sql("delete from VENDAS_FPG");
        Linha(1, c.forma, c.tipo, "100");
        dialogos.clear();
        EXPECT_FALSE(Processar());
        EXPECT_EQ(dialogos, c.avisos);
        EXPECT_EQ(FezTef(), QStringLiteral("1:N"));
    }
    // Checked after the loop because neither list is cleared in it: no case sent a request to
    // either terminal.
    EXPECT_TRUE(terminal->pedidos.isEmpty());
    EXPECT_TRUE(superTef->pedidos.isEmpty());
}

// Without a terminal the conclusion must be refused and the line left uncharged, not passed over
// as if it needed no card.
TEST_F(CobrancaCartoes, SemTerminalDeCartaoALinhaERecusada) {
    DefinirTerminalCartao({});
    ServicosVizinhos().CriarTef = criarTef;  // the program's own: no card terminal
    DescartarTef();
    Linha(1, 43, "C", "100");
    EXPECT_FALSE(Processar());
    EXPECT_EQ(dialogos.value(dialogos.size() - 1),
              QString::fromUtf8("Falha / Falha crítica ao inicializar o TEF. A operação será cancelada."));
    EXPECT_EQ(FezTef(), QStringLiteral("1:N"));
}

// The classic terminal is confirmed only after the note; a note that fails
// undoes the transactions, frees the lines and stops the conclusion.
TEST_F(CobrancaCartoes, TefClassicoConfirmadoSoDepoisDaNotaEDesfeitoQuandoElaFalha) {
    Linha(1, 43, "C", "100");
    // The explicit `bool` is needed because the lambda only throws. Its deduced return type would
    // be void, which does not convert to `std::function<bool()>`.
    EXPECT_FALSE(Processar([]() -> bool { throw Excecao(QStringLiteral("Rejeicao: CNPJ invalido")); }));
    EXPECT_EQ(terminal->desfeitas, 1);
    EXPECT_EQ(terminal->confirmadas, 0);
    // The double had set this flag to 'S' on approval, so 'N' shows that the charging code freed
    // the line after undoing the card.
    EXPECT_EQ(FezTef(), QStringLiteral("1:N"));
    EXPECT_TRUE(dialogos.value(dialogos.size() - 1).startsWith(QString::fromUtf8("Falha / A NFC-e não foi emitida: Rejeicao: CNPJ invalido")));
    int emitidas = 0;
    EXPECT_TRUE(Processar([&] { return ++emitidas > 0; }));
    EXPECT_EQ(emitidas, 1);
    EXPECT_EQ(terminal->confirmadas, 1);
    // Two equal requests: the undone card was really charged again in the second run, not taken as
    // already approved.
    EXPECT_EQ(terminal->pedidos, (QStringList{"03|1|1|100.00", "03|1|1|100.00"}));
    EXPECT_EQ(FezTef(), QStringLiteral("1:S"));
}

// The database goes away right after the terminal approved the card (the
// server lost while the approval is written): the cashier reads the
// payment's failure, not only the lost connection, and the terminal, which
// needs no database, undoes the card.
TEST_F(CobrancaCartoes, BancoQueSomeDepoisDaAprovacaoDizAFalhaEDesfazNoTerminal) {
    Linha(1, 43, "C", "100");
    terminal->aoAprovar = [this] { dados->Conexao.Desconectar(); };
    // Starts as true so that an exception leaving the call early cannot pass for the expected
    // false.
    bool cobrou = true;
    EXPECT_NO_THROW(cobrou = Processar());
    EXPECT_FALSE(cobrou);
    // Must stop the test here, since `first()` on an empty list is not allowed.
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.first().startsWith(QString::fromUtf8("Falha / Ocorreu um erro inesperado no processo de pagamento: ")))
        << dialogos.first().toStdString();
    EXPECT_EQ(terminal->desfeitas, 1);
    EXPECT_EQ(terminal->confirmadas, 0);
    // The hook dropped the connection, so it is opened again to leave the fixture as the test
    // found it.
    dados->Conexao.Conectar();
}

// A run died between the approval and the confirmation, and this start's
// treatment undid nothing: the conclusion closes on that approval, so it
// takes it back into the sale and confirms it after the note.
TEST_F(CobrancaCartoes, AprovacaoDeExecucaoAnteriorQueFicaEConfirmadaComAVenda) {
    Linha(1, 43, "C", "100");
    // Puts the line in the state left by the earlier run: approved, with NSU 1001, while the
    // terminal double has nothing pending. The charging code has to hand that NSU to
    // `RetomarPendentes` before there is anything to confirm.
    Sql("update VENDAS_FPG set FEZ_TEF = 'S', NSU = '1001' where CODIGO = 1");
    int emitidas = 0;
    EXPECT_TRUE(Processar([&] { return ++emitidas > 0; }));
    EXPECT_EQ(terminal->retomadas, QStringList{"1001"});
    EXPECT_TRUE(terminal->pedidos.isEmpty());
    EXPECT_EQ(emitidas, 1);
    EXPECT_EQ(terminal->confirmadas, 1);
    EXPECT_EQ(terminal->desfeitas, 0);
}

// The till died while payment 5001 waited at the card machine. When the
// payment screen opens again the service is asked first: paid, the line
// stands approved; still waiting, it is cancelled there and the line may be
// emptied; either way the cashier is told which.
TEST_F(CobrancaCartoes, PagamentoQueEsperavaNoPOSEConferidoAntesDeEsvaziarALinha) {
    struct Caso {
        const char* nome;
        bool pago;
        const char* linha;  // FEZ_TEF / CODIGOPAGAMENTO after
        const char* aviso;
    } casos[] = {
        {"pago", true, "S/5001", "foi pago: ele continua nesta venda."},
        {"esperando", false, "N/0", "não foi pago e não vale mais no SuperTEF: nada foi cobrado do cliente por ele."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("delete from VENDAS_FPG");
        Linha(1, 42, "E", "100");
        // A payment still in doubt looks like this: an id on the line with FEZ_TEF 'N'.
        Sql("update VENDAS_FPG set CODIGOPAGAMENTO = 5001 where CODIGO = 1");
        // Both cases share one service double, so ids from the first would change the answers in
        // the second.
        superTef->pagos.clear();
        superTef->esperando.clear();
        superTef->canceladas.clear();
        if (c.pago) superTef->pagos << 5001;
        else superTef->esperando << 5001;
        dialogos.clear();
        TCobrancaCartoes().AcertarPagamentosDeOutraExecucao(*dados, 80);
        // When paid, the line becomes "S/5001" and keeps its id. When waiting, 5001 is cancelled
        // at the service and the line returns to "N/0", ready to be emptied or charged anew.
        EXPECT_EQ(Coluna("select coalesce(FEZ_TEF, 'N') || '/' || CODIGOPAGAMENTO from VENDAS_FPG where CODIGO = 1"),
                  QStringList{QLatin1String(c.linha)});
        EXPECT_EQ(superTef->canceladas, c.pago ? QList<int>{} : QList<int>{5001});
        ASSERT_EQ(dialogos.size(), 1);
        EXPECT_TRUE(dialogos.first().startsWith(QString::fromUtf8("Pagamento no POS / O pagamento de R$ 100,00 no POS (SuperTEF 5001)")))
            << dialogos.first().toStdString();
        EXPECT_TRUE(dialogos.first().endsWith(QString::fromUtf8(c.aviso))) << dialogos.first().toStdString();
        // Settling an old payment only asks or cancels; it must not start a new charge.
        EXPECT_TRUE(superTef->pedidos.isEmpty());
    }
}

// The charge must stop before any transaction is created, with the service's own reason as the
// only dialog.
TEST_F(CobrancaCartoes, ConfiguracaoIncompletaDoSuperTEFParaSemCobrar) {
    Linha(1, 42, "E", "100");
    superTef->nomeEmpresa.clear();
    EXPECT_FALSE(Processar());
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / config incompleta")});
    EXPECT_TRUE(superTef->pedidos.isEmpty());
}
}  // namespace
