// "Enviar Sped" of the main menu through the command the program registers:
// the e-mail window comes filled for the company's accountant and the month,
// and sends the attached file through the company's account.
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "sim/smtp/SmtpSimulado.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class EnvioSped : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'LOJA TESTE LTDA', 'LOJA TESTE') "
            "matching (CODIGO)");
        Sql("delete from VENDAS_PARAMETROS where EMPRESA = 1");
        Sql(QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA, EMAILHOST, EMAILPORTA, EMAILUSER, EMAILSENHA, "
                           "EMAILSSL, EMAILTLS) values (1, '127.0.0.1', '%1', 'loja@teste.com.br', '%2', 'N', 'N')")
                .arg(sink.Porta())
                .arg(ProtegerSegredo("senha-smtp")));
        Sql("delete from CONTADOR");
        Sql("insert into CONTADOR (CODIGO, NOME, EMAIL, FK_EMPRESA) values (1, 'OUTRO ESCRITORIO', "
            "'outro@contas.com', 2)");
        Sql("insert into CONTADOR (CODIGO, NOME, EMAIL, FK_EMPRESA) values (2, 'ESCRITORIO', "
            "'Contador@Escritorio.COM', 1)");
        Relogio::Congelar(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + ": " + p.mensagem;
            return TRespostaDialogo{p.padrao, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& sql) {
        auto outra = banco.Conectar();
        TConsulta(*outra, sql).Executar();
    }
    TBancoMigrado banco;
    TDados dados;
    TSmtpSimulado sink;
    QStringList dialogos;
};
}  // namespace

TEST_F(EnvioSped, MenuAbreAJanelaParaOContadorEEnviaOArquivo) {
    TRegistroShell registro;
    RegistrarTelasNFe(registro);
    const TTelaRegistrada* t = registro.Achar("MnEnviarSped");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->forma, TFormaTela::Comando);

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("SPED-122026.txt");
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write("|0000|017|0|01122026|31122026|LOJA TESTE LTDA|");
    }
    QStringList vistos;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* janela = qobject_cast<TFrmEmail*>(w);
            if (!janela || !janela->isVisible()) continue;
            vistos << janela->vNome << janela->vTipo << janela->edtEmail->text() << janela->EdtAssunto->text()
                   << janela->edtMensagem->toPlainText();
            janela->AdicionarAnexo(arquivo);
            if (!janela->Enviar()) janela->reject();
        }
    });
    t->executar(TContextoTela{dados, "MnEnviarSped", nullptr});

    EXPECT_EQ(vistos, (QStringList{"LOJA TESTE", "SPED", "contador@escritorio.com", "SPED GERADO EM 122026",
                                   "SEGUE EM ANEXO SPED GERADO EM 122026"}));
    ASSERT_EQ(sink.Mensagens().size(), 1) << dialogos.join('\n').toStdString();
    EXPECT_EQ(sink.Mensagens()[0].para, QStringList{"contador@escritorio.com"});
    EXPECT_EQ(sink.Mensagens()[0].Assunto(), "SPED GERADO EM 122026");
    EXPECT_TRUE(sink.Mensagens()[0].dados.contains("SPED-122026.txt"));
    EXPECT_EQ(dialogos.last(), "Pronto: E-mail Enviado com Sucesso!");
}
