// The database's disk fills while the till sells: the cashier reads, in
// Portuguese, that the server's disk is full and the sale is kept; the item
// is not half-written, and once space comes back the sale goes on.
#include "BaseCaixa.h"
#include "core/connection/RecuperacaoDados.h"
#include "platform/base/Excecao.h"
#include "support/DiscoPequeno.h"

#include <gtest/gtest.h>

namespace {
class DiscoCheio : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Produto(10, "5.00", "100", {"CODBARRA='7891000100103'"});
        Produto(11, "7.00", "100", {"CODBARRA='7891000100110'"});
        dados->Conexao.Desconectar();
        loja = disco.Montar(NaPasta("disco"), banco->Arquivo());
        if (loja.isEmpty()) GTEST_SKIP() << "sem permissao para montar um disco pequeno (o teste roda como root)";
        dados->Conexao.Params.Definir("Database", loja);
        // The start-up's wiring of the connection's error event.
        InstalarRecuperacaoESentinela(*dados);
        dados->Ganchos.CriarRecuperacao(*dados);
        dados->Conexao.Conectar();
        venda->VendaExiste();
        ASSERT_GT(venda->Codigo(), 0);
    }
    void TearDown() override {
        TConexao::GuardaDeAnexo = {};
        item.reset();
        busca.reset();
        venda.reset();
        if (dados) dados->Conexao.Desconectar();
        disco.Desmontar();
        TesteCaixa::TearDown();
    }
    std::unique_ptr<TConexao> NaLoja() {
        auto c = std::make_unique<TConexao>();
        c->Params = dados->Conexao.Params;
        c->Conectar();
        return c;
    }
    QString Ler(const QString& sql) {
        auto c = NaLoja();
        TConsulta q(*c, sql);
        q.Abrir();
        return q.Campo(0).ComoTexto().trimmed();
    }
    void EncherODisco() { disco.Encher(*NaLoja()); }
    TDiscoPequeno disco;
    QString loja;
};
}  // namespace

TEST_F(DiscoCheio, ItemNumDiscoCheioDizEmPortuguesNadaPelaMetadeEAVendaSegue) {
    const QString estoque = Ler("select QTD_ATUAL from PRODUTO where CODIGO = 11");
    EncherODisco();
    QString mensagem;
    try {
        Passar("7891000100110");
    } catch (const Excecao& e) {
        mensagem = e.Mensagem();
    }
    ASSERT_TRUE(mensagem.startsWith(QString::fromUtf8("O disco do servidor do banco de dados está cheio"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8("a venda em andamento inclusive) continua guardado"))) << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains("No space")) << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains("I/O error")) << mensagem.toStdString();
    // The engine's text is kept for support.
    EXPECT_FALSE(LinhasDoLog("Banco").filter("No space left on device").isEmpty());

    // Space again: the sale goes on from where it was, nothing of the refused item kept.
    ASSERT_TRUE(disco.Liberar());
    const QString venda_ = QString::number(venda->Codigo());
    EXPECT_EQ(Ler("select count(*) from VENDAS_DETALHE where FKVENDA = " + venda_ + " and ID_PRODUTO = 11"), "0");
    EXPECT_EQ(Ler("select QTD_ATUAL from PRODUTO where CODIGO = 11"), estoque);
    ASSERT_EQ(Passar("7891000100110").Desfecho, TItemPDV::TDesfecho::Lancado);
    ASSERT_EQ(Passar("7891000100103").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Ler("select count(*) || '/' || sum(TOTAL) from VENDAS_DETALHE where FKVENDA = " + venda_), "2/12.00");
}
