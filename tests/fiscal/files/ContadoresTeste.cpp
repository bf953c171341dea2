// The accountants register: the checks of CPF and office CNPJ, the company's
// list, and the screen the menu opens.
#include "fiscal/files/Contadores.h"
#include "fiscal/files/telas/FrmContador.h"
#include "fiscal/files/telas/RegistroArquivosFiscais.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"
#include "ui/shell/RegistroShell.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
class Contadores : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 7;
    }
    QString V(const QString& sql)
    {
        TConsulta q(dados.Conexao, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    }
};
}

TEST_F(Contadores, RecusasDoCpfEDoCnpjSemGravar)
{
    struct Caso {
        const char *nome, *cpf, *cnpj, *campo, *mensagem;
    };
    const Caso casos[] = {
        {" ", "12345678909", "", "NOME", "Digite o Nome!"},
        {"ANA", "", "", "CPF", "Digite o CPF do contador (11 dígitos)!"},
        {"ANA", "123.456.78", "", "CPF", "CPF do contador deve ter 11 dígitos. Digitado: \"12345678\" (8 dígitos)."},
        {"ANA", "1234567890١", "", "CPF", "CPF do contador deve ter 11 dígitos. Digitado: \"1234567890١\" (11 dígitos)."},
        {"ANA", "12345678909", "12345678/0001", "CNPJ",
         "O CNPJ do escritório tem de ter 14 caracteres, sem pontuação, ou ficar em branco. Digitado: \"123456780001\" (12 caracteres)."},
    };
    for (const Caso& c : casos) {
        TContadorEditado e;
        e.Nome = QString::fromUtf8(c.nome);
        e.Cpf = QString::fromUtf8(c.cpf);
        e.Cnpj = QString::fromUtf8(c.cnpj);
        const TRecusa r = GravarContador(dados, e);
        EXPECT_EQ(r.Mensagem.toStdString(), std::string(c.mensagem));
        EXPECT_EQ(r.Campo, QString::fromLatin1(c.campo));
    }
    EXPECT_EQ(V("SELECT COUNT(*) FROM CONTADOR"), "0");
}

TEST_F(Contadores, GravaComCnpjEmBrancoNaEmpresaAtualEAlteraSemTrocarDeEmpresa)
{
    TContadorEditado e;
    e.Nome = "JOSE DA SILVA";
    e.Cpf = "123.456.789-09";
    TRecusa r = GravarContador(dados, e);
    ASSERT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    EXPECT_GT(e.Codigo, 0);
    EXPECT_EQ(V("SELECT CPF || '|' || COALESCE(CNPJ, '') || '|' || FK_EMPRESA || '|' || FK_USUARIO FROM CONTADOR"), "12345678909||1|7");
    dados.idEmpresa = 2;
    e.Cnpj = "12.345.678/0001-90";
    r = GravarContador(dados, e);
    ASSERT_TRUE(r.Vazia());
    EXPECT_EQ(V("SELECT CNPJ || '|' || FK_EMPRESA FROM CONTADOR"), "12345678000190|1");
    EXPECT_EQ(LerContador(dados, e.Codigo).Nome, QStringLiteral("JOSE DA SILVA"));
    // The list is the company's.
    TConsulta q(dados.Conexao);
    PrepararListaContadores(q, TFiltroCadastro{}, 2);
    q.Abrir();
    EXPECT_TRUE(q.Vazia());
    TConsulta q1(dados.Conexao);
    PrepararListaContadores(q1, TFiltroCadastro{1, QStringLiteral("JOSE"), false, false}, 1);
    q1.Abrir();
    EXPECT_EQ(q1.Linhas(), 1);
}

TEST_F(Contadores, OMenuPessoasContadorAbreOCadastro)
{
    TRegistroShell registro;
    RegistrarTelasArquivosFiscais(registro);
    const TTelaRegistrada* tela = registro.Achar(ItemMenu::MnContador);
    ASSERT_NE(tela, nullptr);
    std::unique_ptr<QWidget> janela(tela->fabrica(TContextoTela{dados, ItemMenu::MnContador, nullptr}));
    auto* form = qobject_cast<TfrmContador*>(janela.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edCpf->maxLength(), 11);
    EXPECT_EQ(form->edCnpj->maxLength(), 14);
}
