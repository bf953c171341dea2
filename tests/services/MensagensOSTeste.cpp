// The customer's WhatsApp texts: placeholders filled whatever their case, the
// phone chosen, and the record of a message that leaves the caller's pending
// write alone.
#include "services/OSDeTeste.h"
#include "services/os/MensagensOS.h"

namespace {
class MensagensOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        OS(7);
        Sql(QStringLiteral("update OS_MASTER set TOTAL_GERAL = 1234.5, DESCRICAO = 'NOTEBOOK', MARCA = 'ACME', DATA_EMISSAO = "
                           "'2026-05-10' where CODIGO = 7"));
        Sql(QStringLiteral("update EMPRESA set FANTASIA = 'OFICINA DO ZE' where CODIGO = 1"));
    }
};

TEST_F(MensagensOS, MarcasPreenchidasSemDiferencaDeCaixa) {
    Sql(QStringLiteral("update OS_MSG_TEMPLATE set TEXTO = '{cliente}: OS {os} ({OBJETO}) R$ {Total} ate {VALIDADE}, entrega "
                       "{PREVISAO} - {EMPRESA} {OS}' where EVENTO = 'CONCLUSAO'"));
    EXPECT_EQ(TOSController::MontarMensagemOS(*dados, 7, QStringLiteral("CONCLUSAO")),
              "MARIA: OS 7 (NOTEBOOK ACME) R$ 1.234,50 ate 09/06/2026, entrega a combinar - OFICINA DO ZE 7");
    Sql(QStringLiteral("update OS_MSG_TEMPLATE set ATIVO = 'N' where EVENTO = 'CONCLUSAO'"));
    EXPECT_EQ(TOSController::MontarMensagemOS(*dados, 7, QStringLiteral("CONCLUSAO")), QString());
    EXPECT_EQ(TOSController::MontarMensagemOS(*dados, 99, QStringLiteral("ORCAMENTO")), QString());
}

TEST_F(MensagensOS, PrimeiroTelefoneComDDD) {
    Sql(QStringLiteral("update PESSOA set CELULAR1 = '9999-1234', CELULAR2 = '(91)98888-7777', FONE1 = '' where CODIGO = 50"));
    EXPECT_EQ(TOSController::TelefoneClienteOS(*dados, 7), "91988887777");
    Sql(QStringLiteral("update OS_MASTER set FONE1 = '(91) 3333-4444' where CODIGO = 7"));
    EXPECT_EQ(TOSController::TelefoneClienteOS(*dados, 7), "9133334444");
}

TEST_F(MensagensOS, RegistroDoEnvioNaoGravaAEdicaoPendente) {
    dados->Transacao.Iniciar();
    TConsulta(dados->Conexao, QStringLiteral("update OS_MASTER set DESCRICAO = 'EDITANDO' where CODIGO = 7")).Executar();
    RegistrarWhatsOS(*dados, 7, QStringLiteral("CONCLUSAO"), QStringLiteral("91988887777"));
    dados->Transacao.Rollback();
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from OS_MASTER where CODIGO = 7")), "NOTEBOOK");
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from OS_EVENTO where TIPO = 'WHATSAPP'")),
              QString::fromUtf8("Mensagem ao cliente (CONCLUSAO) pelo Falador no número 91988887777"));
}
}  // namespace
