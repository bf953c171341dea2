// The sales-force app's exchange through the real program, against a MariaDB
// server this test starts on loopback: the products pushed from Vendas >
// Força de Venda > Sincronizar, then an order taken in the app listed and
// pulled from Pedidos, which leaves it as an open quote.
#include "jornada/LojaDaJornada.h"
#include "core/data/Segredos.h"
#include "sales/app/AppTeste.h"

namespace {
class JornadaPedidoWeb : public Jornada {
protected:
    void AppConfigurado() {
        app.Conectar(AppDeTeste::Parametros());
        AppDeTeste::RecriarTabelas(app);
        Sql(QStringLiteral("update CONFIG set SERVIDOR_APP = '127.0.0.1:%1', DATABASE_APP = '%2', USUARIO_APP = '%3', SENHA_APP = '%4'")
                .arg(AppDeTeste::Servidor().Porta())
                .arg(ProtegerSegredo(AppDeTeste::kBanco), ProtegerSegredo(AppDeTeste::kUsuario),
                     ProtegerSegredo(AppDeTeste::kSenha)));
        ASSERT_EQ(Valor("select count(*) from CONFIG where SERVIDOR_APP is not null"), "1");
    }
    // Enter on the message, back to the window behind it.
    void FecharMensagem(const char* oque) {
        jornada->Esperar(oque, [&] { return !jornada->JanelaDaVez().contains("frmPrincipal"); });
        const QString dialogo = jornada->JanelaDaVez();
        jornada->Foto(QString::fromLatin1(oque).replace(u' ', u'-'));
        jornada->Tecla("Return");
        jornada->Esperar("a mensagem fechada", [&] { return jornada->JanelaDaVez() != dialogo; });
    }
    void Sincronizar() {
        jornada->Menu({"MnVendas", "MnForcaVenda", "MnSincronizar"});
        jornada->Widget("chkProdutos");
        jornada->Clicar("chkProdutos");
        jornada->Foto("sincronizar");
        jornada->Tecla("F2");
        FecharMensagem("sincronizacao concluida");
        EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select group_concat(concat(descricao, ':', pr_venda) order by codigo) from produto")),
                  "AGUA MINERAL 500ML:2.50,BISCOITO MAIZENA 200G:4.90");
    }
    void PedidoDoApp() {
        const QString agua = Valor("select CODIGO from PRODUTO where CODBARRA = '7891000100103'");
        pedido = AppDeTeste::Pedido(app, AppDeTeste::Cliente(app, QString(), QStringLiteral("BALCAO"), 99),
                                    {agua + QStringLiteral(":4:2.50")});
        jornada->Menu({"MnVendas", "MnForcaVenda", "MnPedidosWeb"});
        jornada->Widget("grdPedidosWeb");
        jornada->Clicar("grdPedidosWeb");
        jornada->Tecla("F5");
        jornada->Esperar("o pedido do app na lista",
                         [&] { return jornada->Texto("lbSituacao") == QStringLiteral("1 pedido(s) aguardando no aplicativo."); });
        jornada->Foto("pedidos-web");
        jornada->Tecla("F2");
        FecharMensagem("pedidos baixados");
        jornada->Esperar("a lista vazia",
                         [&] { return jornada->Texto("lbSituacao") == QStringLiteral("0 pedido(s) aguardando no aplicativo."); });
        EXPECT_EQ(Valor(QStringLiteral("select SITUACAO || '/' || CLIENTE || '/' || TOTAL from ORCAMENTO where CODIGO_WEB = %1").arg(pedido)),
                  "A/CONSUMIDOR FINAL/10.00");
        EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select situacao from orcamento where codigo = ?"), {pedido}), "B");
    }
    TConexaoMySQL app;
    int pedido = 0;
};
}  // namespace

TEST_F(JornadaPedidoWeb, ProdutosEnviadosEPedidoDoAppViraOrcamento) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },         [&] { Configurar(); },   [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },       [&] { AppConfigurado(); }, [&] { Sincronizar(); },
        [&] { PedidoDoApp(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
}
