// The data module's connection through a real server that stops: lost,
// released, back, checked and rebuilt when the release did not run first.
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
class ConexaoPerdida : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        InstalarRecuperacaoESentinela(dados);
        dados.Ganchos.CriarRecuperacao(dados);
        dados.Conexao.EsperaEntreTentativasMs = 10;
        dados.Conexao.Params = servidor.CriarBanco();
        dados.Conexao.Conectar();
    }
    void Consultar() { TConsulta(dados.Conexao, "select 1 from RDB$DATABASE").Abrir(); }
    // The server stops under a statement: the reconnection gives up.
    void Perder() {
        servidor.Parar();
        try {
            Consultar();
            ADD_FAILURE() << "a consulta devia falhar";
        } catch (const EBancoDeDados& e) {
            EXPECT_EQ(e.Tipo(), TTipoErroBanco::ServidorCaiu);
            EXPECT_EQ(e.Mensagem(), dados.Recuperacao->TextoDaQueda());  // the operator's words
        }
        EXPECT_FALSE(dados.Conexao.Conectado());
        EXPECT_EQ(Log("conexao com o servidor perdida"), 1);
    }
    int Log(const QString& evento) { return LinhasDoLog("Banco").filter(evento).size(); }
    TServidorFirebird servidor;
    TDados dados;
};
}

TEST_F(ConexaoPerdida, SoltaAMortaEVoltaSemRefazer) {
    Perder();
    QCoreApplication::processEvents();
    EXPECT_EQ(Log("conexao perdida: datasets e transacoes soltos da morta"), 1);
    servidor.Iniciar();
    EXPECT_NO_THROW(Consultar());  // the next statement connects again
    QCoreApplication::processEvents();
    EXPECT_EQ(Log("servidor de volta"), 1);
    EXPECT_EQ(Log("refazendo a conexao inteira"), 0);
    EXPECT_NO_THROW(Consultar());
    EXPECT_GE(Log("texto do banco (o operador viu a frase em portugues)"), 1);
}

TEST_F(ConexaoPerdida, VoltaAntesDeSoltarRefazInteira) {
    Perder();
    servidor.Iniciar();
    dados.Conexao.Conectar();  // the queued release has not run yet
    EXPECT_EQ(Log("servidor de volta antes de soltar a conexao morta"), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Log("conexao perdida: datasets e transacoes soltos da morta"), 0);
    EXPECT_EQ(Log("refazendo a conexao inteira"), 1);
    EXPECT_EQ(Log("conexao refeita"), 1);
    EXPECT_TRUE(dados.Conexao.Conectado());
    EXPECT_NO_THROW(Consultar());
}

TEST_F(ConexaoPerdida, TransacaoDoUsuarioNaoEPerturbadaPelaConferencia) {
    Perder();
    QCoreApplication::processEvents();
    servidor.Iniciar();
    dados.Conexao.Conectar();
    dados.Transacao.Iniciar();
    QCoreApplication::processEvents();  // the check finds the transaction and waits
    EXPECT_TRUE(dados.Transacao.Ativa());
    Consultar();
    EXPECT_NO_THROW(dados.Transacao.Commit());
    EXPECT_EQ(Log("refazendo a conexao inteira"), 0);
}
