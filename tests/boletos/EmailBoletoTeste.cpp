// Boletos sent to the customer by e-mail through the company's SMTP account
// (a mail server on loopback): the slips drawn here go attached, a bank link
// that is not a file goes in the body, the operator's address in lower case;
// a company without e-mail sends nothing.
#include "boletos/BoletosDeTeste.h"
#include "boletos/emissao/EmailBoleto.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "sim/smtp/SmtpSimulado.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
class EmailDoBoleto : public LojaDoBoleto {
protected:
    void SetUp() override {
        LojaDoBoleto::SetUp();
        Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, EMAILHOST, EMAILPORTA, EMAILUSER, EMAILSENHA, EMAILSSL, "
                           "EMAILTLS) values (1, '127.0.0.1', '%1', 'loja@boleto.com.br', '%2', 'N', 'N') matching (EMPRESA)")
                .arg(smtp.Porta())
                .arg(ProtegerSegredo(QStringLiteral("senha-smtp"))));
        Sql(QStringLiteral("update EMPRESA set EMAIL = 'Financeiro@Boleto.com.br' where CODIGO = 1"));
        Sql(QStringLiteral("update PESSOA set EMAIL1 = 'Maria@Cliente.com.br' where CODIGO = 50"));
        Sql(SqlTituloBoleto(10, 101, "100.00"));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p;
            return TRespostaDialogo{p.padrao, p.textoInicial};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaDoBoleto::TearDown();
    }
    QString Pdf() { return EmitirBoletos(*dados, {10}, NaPasta(QStringLiteral("pdf"))).value(0).Pdf; }
    TSmtpSimulado smtp;
    QList<TPedidoDialogo> dialogos;
};

TEST_F(EmailDoBoleto, SlipAnexadoELinkNoCorpo) {
    const QString pdf = Pdf();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    const QString link = QStringLiteral("https://banco.example/boleto/123");
    ASSERT_TRUE(EnviarBoletosPorEmail(*dados, {pdf, link}, QStringLiteral(" Outro@Cliente.com.br "), QStringLiteral("MARIA CLIENTE")));
    const QList<TSmtpSimulado::TMensagem> m = smtp.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].para, QStringList{QStringLiteral("outro@cliente.com.br")});
    EXPECT_EQ(m[0].de, QStringLiteral("loja@boleto.com.br"));
    EXPECT_EQ(m[0].Assunto(), QStringLiteral("Boleto -MARIA CLIENTE"));
    EXPECT_TRUE(m[0].dados.contains(QFileInfo(pdf).fileName().toUtf8()));
    EXPECT_TRUE(m[0].dados.contains(link.toUtf8()));
    EXPECT_TRUE(m[0].dados.contains("%PDF") || m[0].dados.contains("JVBER")) << "the slip itself goes attached";
    // No address given: the company's own.
    ASSERT_TRUE(EnviarBoletosPorEmail(*dados, {pdf}, {}, QStringLiteral("MARIA CLIENTE")));
    EXPECT_EQ(smtp.Mensagens().value(1).para, QStringList{QStringLiteral("financeiro@boleto.com.br")});
}

TEST_F(EmailDoBoleto, EmpresaSemEmailNaoEnviaEServidorRecusadoAvisa) {
    const QString pdf = Pdf();
    Sql(QStringLiteral("update EMPRESA set EMAIL = '  ' where CODIGO = 1"));
    EXPECT_FALSE(EnviarBoletosPorEmail(*dados, {pdf}, QStringLiteral("maria@cliente.com.br"), QStringLiteral("MARIA CLIENTE")));
    EXPECT_TRUE(smtp.Mensagens().isEmpty());
    Sql(QStringLiteral("update EMPRESA set EMAIL = 'financeiro@boleto.com.br' where CODIGO = 1"));
    smtp.RecusarSenha(true);
    QString erro;
    try {
        EnviarBoletosPorEmail(*dados, {pdf}, QStringLiteral("maria@cliente.com.br"), QStringLiteral("MARIA CLIENTE"));
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(smtp.Mensagens().isEmpty());
}

TEST_F(EmailDoBoleto, OperadorAceitaEOEnderecoVemDoCliente) {
    const QString pdf = Pdf();
    OferecerBoletosPorEmail(*dados, {10}, {pdf});
    ASSERT_GE(dialogos.size(), 2);
    EXPECT_EQ(dialogos[0].mensagem, QStringLiteral("Deseja enviar boleto(s) para o email do cliente?"));
    EXPECT_EQ(dialogos[1].textoInicial, QStringLiteral("Maria@Cliente.com.br"));
    ASSERT_EQ(smtp.Mensagens().size(), 1);
    EXPECT_EQ(smtp.Mensagens()[0].para, QStringList{QStringLiteral("maria@cliente.com.br")});
    EXPECT_EQ(dialogos.last().mensagem, QStringLiteral("Boleto(s) enviado(s) para maria@cliente.com.br."));
    // A company without e-mail is not asked at all.
    Sql(QStringLiteral("update EMPRESA set EMAIL = null where CODIGO = 1"));
    dialogos.clear();
    OferecerBoletosPorEmail(*dados, {10}, {pdf});
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(smtp.Mensagens().size(), 1);
}

// A bank that gives only its own PDF: the PDF goes within the message under
// its file name; a slip drawn here goes as an attachment.
TEST_F(EmailDoBoleto, PdfDoBancoVaiNoCorpoDaMensagem) {
    const QString pdf = Pdf();
    ASSERT_TRUE(EnviarBoletosPorEmail(*dados, {pdf}, QStringLiteral("maria@cliente.com.br"), QStringLiteral("MARIA CLIENTE")));
    Sql(QStringLiteral("update CBR_CONFIG set TIPOCOBRANCA = 'cobBancoAsaas', CODBANCO = 461, FORMA_REGISTRO = 'A'"));
    ASSERT_TRUE(EnviarBoletosPorEmail(*dados, {pdf}, QStringLiteral("maria@cliente.com.br"), QStringLiteral("MARIA CLIENTE")));
    const QList<TSmtpSimulado::TMensagem> m = smtp.Mensagens();
    ASSERT_EQ(m.size(), 2);
    const QByteArray nome = QFileInfo(pdf).fileName().toUtf8();
    EXPECT_TRUE(m[0].dados.contains("Content-Disposition: attachment")) << m[0].dados.left(2000).toStdString();
    EXPECT_FALSE(m[0].dados.contains("Content-Disposition: inline"));
    EXPECT_TRUE(m[1].dados.contains("Content-Disposition: inline; filename=\"" + nome + "\"")) << m[1].dados.left(2000).toStdString();
    EXPECT_TRUE(m[1].dados.contains("Content-Type: application/pdf"));
    EXPECT_FALSE(m[1].dados.contains("Content-Disposition: attachment"));
    EXPECT_TRUE(m[1].dados.contains("SEGUE EM ANEXO BOLETO DE COBRAN"));
}
}  // namespace
