// The diagnosis against the errors a real Firebird engine gives (embedded and
// a server on loopback), not only against codes written by hand.
#include "core/connection/DiagnosticoConexao.h"
#include "platform/db/Conexao.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <gtest/gtest.h>

namespace {
TConfigConexao ConfigDe(const TParametrosConexao& p) {
    TConfigConexao c;
    c.Arquivo = QStringLiteral("/p/Banco.ini");
    c.Origem = TOrigemConexao::ocBancoIni;
    c.Servidor = p.Valor("Server");
    c.Porta = p.Valor("Port").toInt();
    c.Banco = p.Valor("Database");
    c.Usuario = p.Valor("User_Name");
    c.Senha = p.Valor("Password");
    return c;
}

// Connects with the parameters and returns the diagnosis of the failure.
QString DiagnosticoAoConectar(const TParametrosConexao& p, bool* senhaRecusada = nullptr) {
    TConexao con;
    con.Params = p;
    try {
        con.Conectar();
    } catch (const std::exception& e) {
        if (senhaRecusada) *senhaRecusada = EhSenhaRecusada(e);
        return DiagnosticoFalhaConexao(e, ConfigDe(p));
    }
    ADD_FAILURE() << "conectou";
    return {};
}
}

TEST(DiagnosticoComMotor, BancoEmbutidoQueNaoExisteOuNaoEhBanco) {
    QTemporaryDir dir;
    TBancoTemporario modelo;
    TParametrosConexao p = modelo.Parametros();
    p.Definir("Database", dir.path() + "/nao-existe.fdb");
    EXPECT_EQ(DiagnosticoAoConectar(p),
              QStringLiteral("Este computador não tem o banco \"%1\": o Banco.ini aponta para um arquivo daqui. Se o "
                             "banco fica em outro computador, informe o servidor (IP) no Banco.ini.")
                  .arg(dir.path() + "/nao-existe.fdb"));

    const QString texto = dir.path() + "/texto.fdb";
    GravarTexto(texto, QString(20000, 'x'));
    p.Definir("Database", texto);
    EXPECT_EQ(DiagnosticoAoConectar(p),
              QStringLiteral("O arquivo \"%1\" não é um banco do Firebird. Confira o banco no Banco.ini.").arg(texto));
}

TEST(DiagnosticoComMotor, ServidorRecusaSenhaEBancoQueFalta) {
    TServidorFirebird srv;
    TParametrosConexao p = srv.CriarBanco();
    p.Definir("Password", "errada");
    bool recusada = false;
    EXPECT_EQ(DiagnosticoAoConectar(p, &recusada),
              QStringLiteral("O servidor recusou o usuário ou a senha que este computador usa para entrar no banco "
                             "(Banco.ini). Se a conexão desta loja foi protegida, copie o Conexao.dat de outro "
                             "computador da loja para a pasta do sistema; senão, chame o técnico."));
    EXPECT_TRUE(recusada);

    p.Definir("Password", SenhaDeTeste());
    p.Definir("Database", srv.Pasta() + "/sumiu.fdb");
    EXPECT_EQ(DiagnosticoAoConectar(p, &recusada),
              QStringLiteral("O servidor 127.0.0.1 não achou o banco \"%1\": esse caminho ou apelido não existe nele. "
                             "Confira o banco no Banco.ini; se o arquivo se perdeu, restaure um backup.")
                  .arg(srv.Pasta() + "/sumiu.fdb"));
    EXPECT_FALSE(recusada);
}

TEST(DiagnosticoComMotor, ServidorQueNaoAtendeNaPorta) {
    TBancoTemporario modelo;
    TParametrosConexao p = modelo.Parametros();
    const int porta = PortaLivre();
    p.Definir("Server", "127.0.0.1");
    p.Definir("Port", QString::number(porta));
    EXPECT_EQ(DiagnosticoAoConectar(p),
              QStringLiteral("O Firebird não está rodando neste computador (porta %1): o serviço dele está parado. "
                             "Chame o técnico.")
                  .arg(porta));
}
