// The screen registry TELAS and the menu rights, on the migrated database.
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "app/mainwindow/RegistroTelas.h"

class Registro : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        c = banco.Conectar();
    }
    QString Valor(const QString& sql) {
        TConsulta q(*c, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    }
    void Sql(const QString& sql) { TConsulta(*c, sql).Executar(); }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> c;
};

TEST_F(Registro, UmaLinhaPorItemDoMenuComNivelEPai) {
    const QList<TItemTela> itens = ItensPorNivel(ArvoreMenuPrincipal());
    InsereTela(*c, itens);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TELAS").toInt(), itens.size());
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT TELA) FROM TELAS").toInt(), itens.size());
    EXPECT_EQ(Valor("SELECT NIVEL || '/' || PAI || '/' || NOME FROM TELAS WHERE TELA = 'MnInventarioporCSOSN'"),
              "2/1/Inventario por CSOSN / CST");
    EXPECT_EQ(Valor("SELECT NIVEL || '/' || PAI FROM TELAS WHERE TELA = 'MnAcesso'"), "0/8");
    // Nothing changed: a second pass writes nothing.
    const TResultadoRegistro r = InsereTela(*c, itens);
    EXPECT_EQ(r.novas + r.atualizadas, 0);
}

TEST_F(Registro, SoAcentoNaoAtualizaMasMudarDeMenuAtualizaOPai) {
    QList<TItemTela> itens = ItensPorNivel(ArvoreMenuPrincipal());
    InsereTela(*c, itens);
    for (TItemTela& i : itens) {
        if (i.nome == "MnUsuarios") i.caption = "Usuarios";       // accents only
        if (i.nome == "MnContatos") i.pai = 5;                    // moved to another top menu
    }
    const TResultadoRegistro r = InsereTela(*c, itens);
    EXPECT_EQ(r.atualizadas, 1);
    EXPECT_EQ(r.novas, 0);
    EXPECT_EQ(Valor("SELECT PAI FROM TELAS WHERE TELA = 'MnContatos'"), "5");
}

TEST_F(Registro, ConflitoComOutroTerminalTentaDeNovoEDesisteSoNaDecimaSegunda) {
    const QList<TItemTela> itens = ItensPorNivel(ArvoreMenuPrincipal());
    InsereTela(*c, itens);
    QList<TItemTela> mudado = itens;
    mudado[0].caption = "Pessoas e Contatos";
    // Another connection holds the row being updated.
    auto outra = banco.Conectar();
    TTransacao tr(*outra);
    tr.Iniciar();
    TConsulta(*outra, "UPDATE TELAS SET FLAG = 'S' WHERE TELA = 'MnPessoas'", &tr).Executar();
    QList<int> esperas;
    const TResultadoRegistro r = InsereTela(*c, mudado, [&](int ms) { esperas << ms; });
    EXPECT_TRUE(r.desistiu);
    EXPECT_EQ(r.conflitos, TentativasDoRegistro);
    EXPECT_EQ(esperas.size(), TentativasDoRegistro - 1);
    for (int ms : esperas) EXPECT_TRUE(ms >= 10 && ms < 50) << ms;
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Acesso")).contains("as 12 tentativas esbarraram nele; o login segue"));
    tr.Rollback();
    EXPECT_EQ(InsereTela(*c, mudado).atualizadas, 1);
}

TEST_F(Registro, AjustaMenuApagaTelasQueSairamMasGuardaAsSemFlag) {
    const QList<TItemTela> itens = ItensPorNivel(ArvoreMenuPrincipal());
    InsereTela(*c, itens);
    Sql("INSERT INTO TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) VALUES (9001, 'MnVelha', 1, 0, 'Velha', 'S')");
    Sql("INSERT INTO TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) VALUES (9002, 'MnDaMigracao', 1, 0, 'Migracao', NULL)");
    AjustaMenu(*c, itens);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TELAS WHERE TELA = 'MnVelha'"), "0");
    EXPECT_EQ(Valor("SELECT FLAG FROM TELAS WHERE TELA = 'MnDaMigracao'"), "S");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TELAS WHERE FLAG <> 'S'"), "0");
}

TEST_F(Registro, AjustaMenuGravaMesmoComUmaTransacaoAbertaNaConexao) {
    const QList<TItemTela> itens = ItensPorNivel(ArvoreMenuPrincipal());
    InsereTela(*c, itens);
    Sql("INSERT INTO TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) VALUES (9001, 'MnVelha', 1, 0, 'Velha', 'S')");
    c->Transacao().Iniciar();  // a screen left the connection's transaction open
    AjustaMenu(*c, itens);
    auto outra = banco.Conectar();
    TConsulta q(*outra, "SELECT COUNT(*) FROM TELAS WHERE TELA = 'MnVelha' OR FLAG <> 'S'");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 0) << "cada passo confirma o que fez";
    c->Transacao().Rollback();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TELAS WHERE TELA = 'MnVelha'"), "0");
}

TEST(DireitosMenu, EstadoPorNivelELinhaDeDireito) {
    const QHash<QString, QString> d{{"MnVendas", "S"}, {"MnFinanceiro", "N"}, {"MnPDV", "S"}, {"MnOrcamento", "N"}};
    const struct { const char* nome; int nivel; bool visivel, habilitado; } casos[] = {
        {"MnVendas", 0, true, true}, {"MnFinanceiro", 0, false, true}, {"MnFiscal", 0, false, true},
        {"MnPDV", 1, true, true}, {"MnOrcamento", 1, true, false}, {"MnDelivery", 2, true, false},
    };
    for (const auto& c : casos) {
        const TEstadoItem e = EstadoPelosDireitos({c.nome, "x", c.nivel, 0, false}, {}, d);
        EXPECT_EQ(e.visivel, c.visivel) << c.nome;
        EXPECT_EQ(e.habilitado, c.habilitado) << c.nome;
    }
}

TEST(DireitosMenu, TirarAcentosSoTrocaOsDaTabela) {
    EXPECT_EQ(TirarAcentos("Lançar Ajuste de Estoque Fiscal — Ü"), "Lancar Ajuste de Estoque Fiscal — U");
}

TEST(ModoLocal, SubmenuSemItemPermitidoSomeComOsItens) {
    QHash<QString, TEstadoItem> estado;
    for (const TItemTela& i : ItensPorNivel(ArvoreMenuPrincipal())) estado.insert(i.nome, {true, true});
    estado["MnNFe"] = {true, false};   // no right: stays as the rights left it
    FiltrarModoLocal(ArvoreMenuPrincipal(), ItensPermitidosNaCopia(TPapelLocal::Caixa), estado);
    EXPECT_TRUE(estado["MnPDV"].visivel);
    EXPECT_TRUE(estado["MnVendas"].visivel);
    EXPECT_FALSE(estado["MnOrcamento"].visivel);
    EXPECT_FALSE(estado["MnFinanceiro"].visivel) << "nenhum item do Financeiro e do caixa";
    EXPECT_FALSE(estado["MnBoleto"].visivel);
    EXPECT_FALSE(estado["MnBoletoRemessa"].habilitado);
    EXPECT_TRUE(estado["MnFiscal"].visivel) << "MnNFe continua visivel, so desabilitado";
    EXPECT_FALSE(estado["MnNFe"].habilitado);
    EXPECT_FALSE(estado["MnRelatorios"].visivel);
}
