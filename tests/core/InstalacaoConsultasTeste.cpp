// What the start-up gets from InstalarConsultasCompartilhadas: the first
// queries opened, the system name and the program-wide mail account.
#include "core/DadosDeTeste.h"
#include "core/data/TerminalDados.h"

#include <gtest/gtest.h>

namespace {
// Runs the start-up hooks and the mail account loading against a test database. Each test writes
// its settings rows, calls the loading code and reads the result from the shared data object c.
// Secrets go through a replaced reader, so both a readable and an unreadable password can be
// tried.
class InstalacaoConsultas : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // Stands in for the real reader: "ruim" throws, and other values lose their first three
        // characters, so "#P:segredo" gives "segredo".
        c->Segredos.Ler = [](const QString& v, const QString&) -> QString {
            if (v == QLatin1String("ruim")) throw std::runtime_error("ilegivel");
            return v.mid(3);
        };
    }
    // Deletes before inserting, so the row just written is the only one to load. The placeholders
    // are numbered by argument, not by place in the SQL: the password is %4 but comes before %2
    // and %3.
    void Parametros(const QString& porta, const QString& ssl, const QString& tls, const QString& senha) {
        Sql(QStringLiteral("delete from VENDAS_PARAMETROS"));
        Sql(QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA, EMAILHOST, EMAILPORTA, EMAILUSER, EMAILSENHA, "
                           "EMAILSSL, EMAILTLS) values (1, 'smtp.loja', '%1', 'Loja@Exemplo', '%4', '%2', '%3')")
                .arg(porta, ssl, tls, senha));
    }
};

TEST_F(InstalacaoConsultas, GanchosDaPartidaAbremConsultasEAplicamONome) {
    Sql(QStringLiteral("delete from CONFIG"));
    Sql(QStringLiteral("insert into CONFIG (VERSAO, TITULO_SISTEMA) values (500, 'Loja Nova')"));
    // Must come first: it installs the hooks that the next lines call.
    InstalarConsultasCompartilhadas(*dados);
    dados->Ganchos.AbrirConsultasIniciais(*dados);
    EXPECT_TRUE(c->qryEmpresa.Ativa());
    EXPECT_TRUE(c->qryParametro.Ativa());
    dados->Ganchos.AplicaNomeDoSistema(*dados);
    EXPECT_EQ(TituloDoSistema(), QStringLiteral("Loja Nova"));
    EXPECT_EQ(dados->Ganchos.IpLocal(), GetLocalIP());
}

TEST_F(InstalacaoConsultas, ContaDeEmailPelaSegurancaEPorta) {
    struct Caso { const char* porta; const char* ssl; const char* tls; bool comSsl; bool comTls; };
    // With both flags on, the port decides: 465 takes SSL and 587 takes TLS, never both. With both
    // off, neither is used.
    const Caso casos[] = {{"465", "S", "S", true, false},
                          {"587", "S", "S", false, true},
                          {"465", "S", "N", true, false},
                          {"25", "N", "N", false, false}};
    for (const Caso& k : casos) {
        Parametros(QLatin1String(k.porta), QLatin1String(k.ssl), QLatin1String(k.tls), QStringLiteral("#P:segredo"));
        CarregarEmailDoSistema(*dados);
        EXPECT_EQ(c->Email.SSL, k.comSsl) << k.porta << k.ssl << k.tls;
        EXPECT_EQ(c->Email.TLS, k.comTls) << k.porta << k.ssl << k.tls;
    }
    // These read what the last case loaded, hence port 25. The user was stored as Loja@Exemplo and
    // comes out in lower case.
    EXPECT_EQ(c->Email.usuario, QStringLiteral("loja@exemplo"));
    EXPECT_EQ(c->Email.Senha, QStringLiteral("segredo"));
    EXPECT_EQ(c->Email.servidor, QStringLiteral("smtp.loja"));
    EXPECT_EQ(c->Email.porta, 25);

    // A password that cannot be read does not stop the loading: it stays empty, the rest of the
    // account is filled in and the log gets a line.
    Parametros(QStringLiteral("587"), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("ruim"));
    CarregarEmailDoSistema(*dados);
    EXPECT_EQ(c->Email.Senha, QString());
    EXPECT_EQ(c->Email.servidor, QStringLiteral("smtp.loja"));
    // Stops the test here if the log is empty, since last() needs at least one line.
    ASSERT_FALSE(LinhasDoLog(QStringLiteral("Configuracao")).isEmpty());
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("Configuracao")).last().contains(QStringLiteral("senha do e-mail ilegivel")));
}
}
