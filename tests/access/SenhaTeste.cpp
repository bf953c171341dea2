// The password check: the digest form, the case mark and the older forms
// rewritten once they match.
#include "BaseAcesso.h"

#include "core/connection/RecuperacaoDados.h"

#include "access/AtrasoLogin.h"
#include "core/data/Embaralhamento.h"
#include "access/LoginAcesso.h"
#include "platform/base/Relogio.h"
#include "../ui/Roteiro.h"
#include "support/Filho.h"
#include "support/SqlDeTeste.h"

#include <QProcess>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

using namespace uSenhaUsuario;

namespace {
// The cost of new digests is a global of the process: each test of the form
// sets the one it needs, and the one in force before comes back after it.
class SenhaForma : public ::testing::Test {
protected:
    void SetUp() override { m_custo = IteracoesPadrao(); }
    void TearDown() override { DefinirIteracoes(m_custo); }

private:
    int m_custo = 0;
};

// A fresh program, where no test lowered anything: the cost it starts with.
FILHO_DE_TESTE(CustoDaSenhaNaPartida) {
    std::printf("CUSTO %d\n", IteracoesPadrao());
    std::fflush(stdout);
    return 0;
}
}  // namespace

TEST_F(SenhaForma, DigestoSalgadoQueSoConfereComOTexto) {
    DefinirIteracoes(1000);
    const QString a = FormaArmazenada("Segredo1"), b = FormaArmazenada("Segredo1");
    EXPECT_TRUE(a.startsWith("$pbkdf2-sha256$1000$"));
    EXPECT_NE(a, b) << "cada gravacao leva um sal novo";
    EXPECT_FALSE(a.contains("Segredo1"));
    bool antiga = true;
    EXPECT_TRUE(Corresponde(a, "Segredo1", antiga));
    EXPECT_FALSE(antiga);
    EXPECT_FALSE(Corresponde(a, "segredo1", antiga));
    EXPECT_FALSE(Corresponde(a, "Segredo1 ", antiga));
}

TEST_F(SenhaForma, SenhaNovaLevaOCustoDeProducao) {
    // The program starts with the production cost...
    QProcess filho;
    IniciarFilho(filho, QStringLiteral("CustoDaSenhaNaPartida"), {});
    ASSERT_TRUE(filho.waitForFinished(60000));
    EXPECT_EQ(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), QStringLiteral("CUSTO 600000"));
    // ...and a new password made at it carries it.
    DefinirIteracoes(600000);
    const QString forma = FormaArmazenada("Segredo1");
    EXPECT_TRUE(forma.startsWith("$pbkdf2-sha256$600000$")) << forma.toStdString();
    bool antiga = true;
    EXPECT_TRUE(Corresponde(forma, "Segredo1", antiga));
}

TEST_F(SenhaForma, ValoresAdulteradosNuncaConferem) {
    DefinirIteracoes(1000);
    const QString boa = FormaArmazenada("x");
    QStringList partes = boa.split('$');   // "", pbkdf2-sha256, it, sal, resumo
    const struct { const char* caso; QString valor; } casos[] = {
        {"iteracoes acima do teto", QString("$pbkdf2-sha256$99999999$%1$%2").arg(partes[3], partes[4])},
        {"iteracoes abaixo do minimo", QString("$pbkdf2-sha256$1$%1$%2").arg(partes[3], partes[4])},
        {"resumo cortado", QString("$pbkdf2-sha256$1000$%1$%2").arg(partes[3], partes[4].left(10))},
        {"sal curto", QString("$pbkdf2-sha256$1000$YWJj$%1").arg(partes[4])},
        {"partes a menos", QString("$pbkdf2-sha256$1000$%1").arg(partes[3])},
        {"vazio", QString()},
    };
    for (const auto& c : casos) {
        bool antiga = false;
        EXPECT_FALSE(Corresponde(c.valor, "x", antiga)) << c.caso;
    }
}

class Senha : public BaseAcesso {};

TEST_F(Senha, TextoGuardadoComoEstaNuncaAbre) {
    // A row never converted holds the text itself; a scrambled row holds the
    // scramble. Typing what is stored opens neither: only the check by the
    // rule of the form does, and the connection converts them first.
    Usuario(7, "ANA", "abc123", "N", "S", "S");
    Usuario(8, "BIA", Crypt("C", "Xyz"), "N", "S", "S");
    EXPECT_FALSE(Confere(C(), 8, SenhaDe(8), Crypt("C", "Xyz")));
    EXPECT_FALSE(Confere(C(), 7, SenhaDe(7), "abc123")) << "o texto guardado nao e comparado como esta";
}

TEST_F(Senha, ConexaoConverteTodaFormaAntigaUmaLinhaPorVez) {
    Usuario(7, "ANA", "abc123", "N", "S", "S");                 // never converted: ECAIXA empty
    Usuario(8, "BIA", Crypt("C", "Xyz"), "N", "S", "S");
    Sql("UPDATE USUARIOS SET ECAIXA = 'C' WHERE CODIGO = 8");  // the older scramble
    Usuario(9, "CAIO", FormaArmazenada("ja"), "N", "S", "S");
    Sql("UPDATE USUARIOS SET ECAIXA = 'C' WHERE CODIGO = 9");
    Usuario(10, "DIA", "", "N", "S", "S");
    const QString atual9 = SenhaDe(9);
    // The start-up's wiring: the conversion runs after the connection.
    dados->Conexao.Desconectar();
    InstalarRecuperacaoESentinela(*dados);
    InstalarConversaoDeSenhas(*dados);
    dados->Ganchos.CriarRecuperacao(*dados);
    dados->Conexao.Conectar();
    EXPECT_TRUE(EhFormaAtual(SenhaDe(7))) << SenhaDe(7).toStdString();
    EXPECT_TRUE(EhFormaAtual(SenhaDe(8))) << SenhaDe(8).toStdString();
    EXPECT_EQ(SenhaDe(9), atual9) << "a forma atual fica como esta";
    EXPECT_EQ(SenhaDe(10), "") << "sem senha continua sem senha";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS WHERE ECAIXA = 'C'"), "4");
    EXPECT_TRUE(Confere(C(), 7, SenhaDe(7), "abc123"));
    EXPECT_TRUE(Confere(C(), 8, SenhaDe(8), "Xyz"));
    EXPECT_FALSE(Confere(C(), 10, SenhaDe(10), ""));
    TConexao::GuardaDeAnexo = {};
}

TEST_F(Senha, EmbaralhadaPeloCryptAntigoTambemEConvertida) {
    Usuario(8, "BIA", Crypt("C", "Xyz"), "N", "S", "S");
    EXPECT_FALSE(Confere(C(), 8, SenhaDe(8), "xyz"));
    EXPECT_TRUE(EhFormaAtual(SenhaDe(8)) == false);
    EXPECT_TRUE(Confere(C(), 8, SenhaDe(8), "Xyz"));
    EXPECT_TRUE(EhFormaAtual(SenhaDe(8)));
    EXPECT_TRUE(Confere(C(), 8, SenhaDe(8), "Xyz"));
}

// One check of a table: the stored value, the user's case mark, the text
// typed and whether it enters.
struct TCasoDeConferencia {
    const char* caso;
    QString armazenada;
    const char* marcaDoCaso;
    const char* digitada;
    bool entra;
};

// The work the login hands to the check runs once, on the caller's thread,
// whatever the stored form, and the check decides as it does without it: a
// work that fails changes nothing either.
TEST_F(Senha, TrabalhoDuranteADerivacaoNaoMudaAConferencia) {
    const TCasoDeConferencia casos[] = {
        {"digesto com o texto exato", FormaArmazenada("Segredo1"), "S", "Segredo1", true},
        {"digesto com outro texto", FormaArmazenada("Segredo1"), "S", "segredo1", false},
        {"digesto de maiusculas sem marca", FormaArmazenada("ABC"), "N", "abc", true},
        {"digesto de maiusculas com marca", FormaArmazenada("ABC"), "S", "abc", false},
        {"embaralhada antiga", Crypt("C", "Xyz"), "S", "Xyz", true},
        {"embaralhada antiga errada", Crypt("C", "Xyz"), "S", "xyz", false},
        {"sem senha", QString(), "S", "", false},
    };
    int codigo = 20;
    for (const auto& c : casos) {
        for (const bool falha : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (falha ? " | trabalho que falha" : ""));
            const int semTrabalho = ++codigo, comTrabalho = ++codigo;
            Usuario(semTrabalho, QString("SEM%1").arg(semTrabalho), c.armazenada, "N", "S", c.marcaDoCaso);
            Usuario(comTrabalho, QString("COM%1").arg(comTrabalho), c.armazenada, "N", "S", c.marcaDoCaso);
            int vezes = 0;
            bool noMesmoFio = true;
            const auto chamador = std::this_thread::get_id();
            const bool esperado = Confere(C(), semTrabalho, SenhaDe(semTrabalho), c.digitada);
            const bool obtido = Confere(C(), comTrabalho, SenhaDe(comTrabalho), c.digitada, [&] {
                ++vezes;
                noMesmoFio = std::this_thread::get_id() == chamador;
                if (falha) throw std::runtime_error("preparo falhou");
            });
            EXPECT_EQ(esperado, c.entra);
            EXPECT_EQ(obtido, c.entra);
            EXPECT_EQ(vezes, 1);
            EXPECT_TRUE(noMesmoFio);
            EXPECT_EQ(EhFormaAtual(SenhaDe(comTrabalho)), EhFormaAtual(SenhaDe(semTrabalho)))
                << "a forma antiga que conferiu e regravada do mesmo jeito";
        }
    }
}

// The duration the check tells is that check's own: never above the time
// the call took, never a slower check's before it, and it counts the
// upper-case retry's second comparison too.
TEST_F(Senha, DuracaoDaDerivacaoEADaPropriaConferencia) {
    const int custo = IteracoesPadrao();
    DefinirIteracoes(2'000'000);
    const QString lenta = FormaArmazenada("Lenta#1");
    DefinirIteracoes(1000);
    const TCasoDeConferencia casos[] = {
        {"digesto lento", lenta, "S", "Lenta#1", true},
        {"digesto rapido logo depois", FormaArmazenada("Rapida#1"), "S", "Rapida#1", true},
        {"digesto lento de novo", lenta, "S", "Lenta#1", true},
        {"rapido com a volta em maiusculas", FormaArmazenada("RAPIDA"), "N", "rapida", true},
        {"rapido recusado", FormaArmazenada("Rapida#1"), "N", "outra", false},
        {"embaralhada antiga", Crypt("C", "Xyz"), "S", "Xyz", true},
    };
    DefinirIteracoes(custo);
    int codigo = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Usuario(++codigo, QString("D%1").arg(codigo), c.armazenada, "N", "S", c.marcaDoCaso);
        const QString armazenada = SenhaDe(codigo);
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(Confere(C(), codigo, armazenada, c.digitada, [] {}), c.entra);
        const auto chamada = std::chrono::steady_clock::now() - inicio;
        const auto dita = DuracaoDaUltimaDerivacao();
        EXPECT_GT(dita.count(), 0);
        EXPECT_LE(dita, chamada) << "a duracao dita e de outra conferencia";
    }
}

TEST_F(Senha, AntigaSemMarcaGuardadaEmMaiusculasAbreComQualquerCaixa) {
    Usuario(9, "CAIO", Crypt("C", "ABC"), "N", "S", "N");
    EXPECT_TRUE(Confere(C(), 9, SenhaDe(9), "abc"));
    // Rewritten from the text that matched: the upper-case one.
    EXPECT_TRUE(Confere(C(), 9, SenhaDe(9), "aBc"));
    bool antiga = true;
    EXPECT_TRUE(Corresponde(SenhaDe(9), "ABC", antiga));
    EXPECT_FALSE(antiga);
}

TEST_F(Senha, MarcaDoCasoDecideSeMaiusculasAbrem) {
    DefinirIteracoes(1000);
    // An unmarked row was made from the upper-case text: any case opens it.
    Usuario(1, "SEM MARCA", FormaArmazenada("SENHA"), "N", "S", "N");
    Usuario(2, "COM MARCA", FormaArmazenada("Senha"), "N", "S", "S");
    EXPECT_TRUE(Confere(C(), 1, SenhaDe(1), "senha"));
    EXPECT_TRUE(Confere(C(), 1, SenhaDe(1), "SeNhA"));
    EXPECT_TRUE(Confere(C(), 2, SenhaDe(2), "Senha"));
    EXPECT_FALSE(Confere(C(), 2, SenhaDe(2), "senha"));
    MarcarSenhaSensivelAoCaso(C(), 1);
    EXPECT_EQ(Valor("SELECT SENHA_CASO FROM USUARIOS WHERE CODIGO = 1"), "S");
    EXPECT_FALSE(Confere(C(), 1, SenhaDe(1), "senha"));
}

TEST(AtrasoLoginRegra, EsperaDobraDepoisDasFalhasLivresAteOTeto) {
    const struct { int falhas; int64_t ms; } casos[] = {{0, 0}, {2, 0}, {3, 1000}, {4, 2000}, {6, 8000}, {12, 300000}, {40, 300000}};
    for (const auto& c : casos) EXPECT_EQ(TAtrasoLogin::EsperaDepoisDe(c.falhas), c.ms) << c.falhas;
}

class Login : public BaseAcesso {
protected:
    void SetUp() override {
        BaseAcesso::SetUp();
        TAtrasoLogin::DoProcesso() = TAtrasoLogin();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        Usuario(1, "CAIXA", FormaArmazenada("certa"), "S");
        Sql("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO) VALUES (1, 'LOJA', 'LOJA LTDA')");
        Sql("INSERT INTO VENDAS_TERMINAIS (NOME, LOGADO) VALUES ('CAIXA-TESTE', 'N')");
    }
    void TearDown() override {
        Relogio::Soltar();
        BaseAcesso::TearDown();
    }
};

TEST_F(Login, SenhasErradasSeguidasFazemOLoginEsperarMesmoComASenhaCerta) {
    Roteiro roteiro;
    TLoginAcesso login(*dados);
    for (int i = 0; i < TAtrasoLogin::FalhasLivres; ++i)
        EXPECT_EQ(login.Entrar("CAIXA", "errada", 1), TDesfechoLogin::SenhaIncorreta);
    EXPECT_EQ(roteiro.pedidos.last().mensagem, "Senha incorreta!");
    EXPECT_EQ(login.Entrar("CAIXA", "certa", 1), TDesfechoLogin::Aguardar);
    EXPECT_TRUE(roteiro.pedidos.last().mensagem.startsWith("Muitas senhas erradas seguidas para este usuário. Aguarde 1 segundo(s)"));
    Relogio::Avancar(999);
    EXPECT_EQ(login.Entrar("CAIXA", "certa", 1), TDesfechoLogin::Aguardar);
    Relogio::Avancar(1);
    EXPECT_EQ(login.Entrar("CAIXA", "errada", 1), TDesfechoLogin::SenhaIncorreta);
    EXPECT_EQ(TAtrasoLogin::DoProcesso().EsperaRestanteMs(C(), "CAIXA"), 2000);
    Relogio::Avancar(2000);
    EXPECT_EQ(login.Entrar("CAIXA", "certa", 1), TDesfechoLogin::Entrou);
    EXPECT_EQ(TAtrasoLogin::DoProcesso().Falhas(C(), "CAIXA"), 0);
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Acesso")).contains("| login em espera | usuario CAIXA | 3 senha(s) errada(s) seguida(s) | espera 1 s"));
}

TEST_F(Login, EntrarPreencheOUsuarioEMarcaOTerminalLogado) {
    Roteiro roteiro;
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::Entrou);
    EXPECT_EQ(dados->idUsuario, 1);
    EXPECT_EQ(dados->vUsuario, "CAIXA");
    EXPECT_EQ(dados->idEmpresa, 1);
    EXPECT_TRUE(dados->eSupervisor);
    EXPECT_EQ(Valor("SELECT LOGADO FROM VENDAS_TERMINAIS WHERE NOME = 'CAIXA-TESTE'"), "S");
    EXPECT_TRUE(roteiro.pedidos.isEmpty());
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Acesso")).contains("| Login | usuario CAIXA"));
}

// The usual login, with no wrong password behind it and this computer
// already marked logged, commits nothing; after wrong passwords the right one
// still clears their count.
TEST_F(Login, EntradaSemFalhasNaoGravaEDepoisDeFalhasZeraAContagem) {
    Sql("UPDATE VENDAS_TERMINAIS SET LOGADO = 'S'");
    ContarEscritasConfirmadas(C());
    Roteiro roteiro;
    const int antes = EscritasConfirmadas(C());
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::Entrou);
    EXPECT_EQ(EscritasConfirmadas(C()), antes);

    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "errada", 1), TDesfechoLogin::SenhaIncorreta);
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "errada", 1), TDesfechoLogin::SenhaIncorreta);
    EXPECT_EQ(Valor("SELECT FALHAS FROM ACESSO_TENTATIVAS WHERE LOGIN = 'CAIXA'"), "2");
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::Entrou);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ACESSO_TENTATIVAS"), "0");
    EXPECT_EQ(TAtrasoLogin::DoProcesso().Falhas(C(), "CAIXA"), 0);
}

TEST_F(Login, FaltasERecusasComSuasMensagens) {
    Roteiro roteiro;
    TLoginAcesso login(*dados);
    EXPECT_EQ(login.Entrar("", "x", 1), TDesfechoLogin::Falta);
    EXPECT_EQ(roteiro.pedidos.last().mensagem, "Informe o usuário");
    EXPECT_EQ(login.Entrar("NINGUEM", "x", 1), TDesfechoLogin::NaoEncontrado);
    EXPECT_EQ(roteiro.pedidos.last().titulo, "Nada encontrado");
    EXPECT_EQ(roteiro.pedidos.last().mensagem, "Usuário não encontrado!");
}

TEST_F(Login, ComputadorSemCadastroEncerraOPrograma) {
    Sql("DELETE FROM VENDAS_TERMINAIS");
    Roteiro roteiro;
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::TerminalAusente);
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Atenção");
    EXPECT_EQ(roteiro.pedidos[0].mensagem, "Terminal não cadastrado!\r\nAcesse o quintavera para realizar o cadastro do terminal");
    EXPECT_TRUE(dados->vFechaPrograma);
}

TEST_F(Login, EtapasDoCarregamentoMedemELembramAAberturaAnterior) {
    TCarregamento c;
    c.Iniciar(LerAberturaAnterior("CAIXA-TESTE"));
    EXPECT_EQ(c.Anterior(), 0);
    EXPECT_EQ(c.EtapaAtual(), 2);
    EXPECT_DOUBLE_EQ(c.Fracao(), 0.25 + 0.12);
    Relogio::Avancar(400);
    c.Etapa(3);
    Relogio::Avancar(5200);
    c.Etapa(4);
    Relogio::Avancar(100);
    EXPECT_EQ(c.Encerrar(), QStringList{"Empresa, terminal e avisos"});
    EXPECT_EQ(c.Duracao(2), 400);
    EXPECT_EQ(c.TotalMs(), 5700);
    GravarAbertura("CAIXA-TESTE", static_cast<int>(c.TotalMs()));
    EXPECT_EQ(LerAberturaAnterior("CAIXA-TESTE"), 5700);
    EXPECT_EQ(LerAberturaAnterior("OUTRO"), 0);
    const QString log = LerTexto(ArquivoDeLog("Acesso"));
    EXPECT_TRUE(log.contains("| carregamento | etapa 2 Permissoes e menus do usuario | 400 ms"));
    EXPECT_TRUE(log.contains("| abertura lenta | Empresa, terminal e avisos | 5200 ms"));
    EXPECT_TRUE(log.contains("| carregamento | abertura completa | 5700 ms"));
}

// The opening's time is stored off the window's thread; the next login (a
// change of user in the same program) still reads the last one stored.
TEST_F(Login, TempoDaAberturaGravadoAoLadoELidoNaProxima) {
    GravarAberturaAoLado("CAIXA-TESTE", 5700);
    EXPECT_EQ(LerAberturaAnterior("CAIXA-TESTE"), 5700);
    GravarAberturaAoLado("CAIXA-TESTE", 812);
    GravarAberturaAoLado("OUTRO", 90);
    EXPECT_EQ(LerAberturaAnterior("CAIXA-TESTE"), 812);
    EXPECT_EQ(LerAberturaAnterior("OUTRO"), 90);
}

TEST(Fone, FormatosPeloNumeroDeDigitos) {
    EXPECT_EQ(FormatarFone("11987654321"), "(11) 98765-4321");
    EXPECT_EQ(FormatarFone("1132654321"), "(11) 3265-4321");
    EXPECT_EQ(FormatarFone("(11) 3265"), "(11) 3265");
    EXPECT_EQ(FormatarFone("123"), "123");
}

// The count of wrong passwords survives closing the program: six wrong, a
// restart (nothing kept in memory), a seventh try still waits, and longer.
TEST_F(Login, EsperaSobreviveAoReinicioDoPrograma) {
    Roteiro roteiro;
    for (int i = 0; i < 6; ++i) {
        TLoginAcesso(*dados).Entrar("CAIXA", "errada", 1);
        Relogio::Avancar(TAtrasoLogin::EsperaDepoisDe(i + 1));
    }
    EXPECT_EQ(Valor("SELECT FALHAS FROM ACESSO_TENTATIVAS WHERE LOGIN = 'CAIXA'"), "6");
    // The restart: another data module on the same database, the process's memory empty.
    TAtrasoLogin::DoProcesso() = TAtrasoLogin();
    dados.reset();
    dados = std::make_unique<TDados>();
    dados->Conexao.Params = banco->Parametros();
    dados->Conexao.Conectar();
    dados->nometerminal = QStringLiteral("CAIXA-TESTE");
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "errada", 1), TDesfechoLogin::SenhaIncorreta);
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::Aguardar);
    EXPECT_EQ(TAtrasoLogin::DoProcesso().EsperaRestanteMs(C(), "caixa "), TAtrasoLogin::EsperaDepoisDe(7));
    Relogio::Avancar(TAtrasoLogin::EsperaDepoisDe(7));
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::Entrou);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ACESSO_TENTATIVAS"), "0");
}

// A database that refuses the write (a local copy in consult mode answers so)
// keeps the count in this program's memory, and says so in the log.
TEST_F(Login, BaseQueRecusaAGravacaoGuardaAsFalhasNaMemoria) {
    Sql("CREATE EXCEPTION EX_COPIA_TESTE 'SYNC_SEM_SERVIDOR: a copia nao aceita gravar nesta sessao'");
    Sql("CREATE TRIGGER TG_COPIA_TESTE FOR ACESSO_TENTATIVAS BEFORE INSERT OR UPDATE OR DELETE AS BEGIN EXCEPTION EX_COPIA_TESTE; END");
    Roteiro roteiro;
    for (int i = 0; i < TAtrasoLogin::FalhasLivres; ++i) TLoginAcesso(*dados).Entrar("CAIXA", "errada", 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ACESSO_TENTATIVAS"), "0");
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("CAIXA", "certa", 1), TDesfechoLogin::Aguardar);
    EXPECT_EQ(LinhasDoLog("Acesso").filter("a base recusou a falha de CAIXA: fica na memoria deste programa").size(), 3);
}

// An inactive user, or one inactivated while the window was open: the rules
// refuse him even with the right password.
TEST_F(Login, UsuarioInativoNaoEntra) {
    Roteiro roteiro;
    Usuario(2, "ANTIGO", FormaArmazenada("certa"), "N", "N");
    EXPECT_EQ(TLoginAcesso(*dados).Entrar("ANTIGO", "certa", 1), TDesfechoLogin::Inativo);
    EXPECT_EQ(roteiro.pedidos.last().mensagem, "Este usuário está inativo. Peça ao supervisor para reativá-lo.");
    // Listed as active when the window opened, inactivated before the password was typed.
    TLoginAcesso login(*dados);
    EXPECT_EQ(login.Usuarios().size(), 1);
    Sql("UPDATE USUARIOS SET ATIVO = 'N' WHERE CODIGO = 1");
    EXPECT_EQ(login.Entrar("CAIXA", "certa", 1), TDesfechoLogin::Inativo);
    EXPECT_EQ(dados->idUsuario, 0);
}
