// The PIX institutions' credentials as the configuration centre saves them:
// an expiry that is not a number of seconds, or a field longer than its
// column, is refused in Portuguese with nothing written.
#include "core/DadosDeTeste.h"
#include "registers/PixPSP.h"

#include <gtest/gtest.h>

namespace {
// Saves PIX credentials through TPixPSP::Gravar and reads the row back with SQL, so the stored
// state is checked as well as the exception. One valid save first puts a known row under CODIGO 1.
// Every bad case then starts from fresh good credentials, spoils one field, and must throw with a
// given piece of text while that row stays as it was. The first save has to come before the cases,
// because the comparison after each of them expects its values.
class PixPSPTeste : public TesteComDados {};

TCredenciaisPix Credenciais() {
    TCredenciaisPix c;
    c.codigo = 1;
    c.clientId = QStringLiteral("cliente-pix");
    c.clientSecret = QStringLiteral("segredo-pix");
    c.chavePix = QStringLiteral("11222333000181");
    return c;
}
}  // namespace

TEST_F(PixPSPTeste, ExpiracaoEComprimentosRecusadosSemGravar) {
    TPixPSP pix(*dados);
    TCredenciaisPix boa = Credenciais();
    // The blanks around the number must be dropped on the way in, since the row is read back as
    // exactly 600.
    boa.expiracaoSeg = QStringLiteral(" 600 ");
    pix.Gravar(boa);
    ASSERT_EQ(Texto("select EXPIRACAO_SEG || '/' || CLIENT_ID from PIX_PSP_CONFIG where CODIGO = 1"), "600/cliente-pix");

    const struct {
        const char* nome;
        std::function<void(TCredenciaisPix&)> mudar;
        const char* mensagem;
    } casos[] = {
        {"expiracao com letras", [](TCredenciaisPix& c) { c.expiracaoSeg = QStringLiteral("1h"); }, "A expiração da cobrança deve ser"},
        {"expiracao zero", [](TCredenciaisPix& c) { c.expiracaoSeg = QStringLiteral("0"); }, "de 1 a 604800 (7 dias)"},
        {"expiracao negativa", [](TCredenciaisPix& c) { c.expiracaoSeg = QStringLiteral("-60"); }, "de 1 a 604800 (7 dias)"},
        {"expiracao enorme", [](TCredenciaisPix& c) { c.expiracaoSeg = QStringLiteral("99999999999"); }, "de 1 a 604800 (7 dias)"},
        {"expiracao decimal", [](TCredenciaisPix& c) { c.expiracaoSeg = QStringLiteral("60,5"); }, "número inteiro de segundos"},
        {"chave longa", [](TCredenciaisPix& c) { c.chavePix = QString(81, QLatin1Char('k')); }, "O campo Chave PIX é longo demais (até 80 caracteres)."},
        {"client id longo", [](TCredenciaisPix& c) { c.clientId = QString(251, QLatin1Char('i')); }, "O campo Client ID é longo demais"},
        {"segredo longo", [](TCredenciaisPix& c) { c.clientSecret = QString(700, QLatin1Char('s')); },
         "O campo Client Secret é longo demais para ser guardado."},
        {"caminho do pfx longo", [](TCredenciaisPix& c) { c.arqPfx = QString(251, QLatin1Char('p')); }, "O campo Arquivo PFX é longo demais"},
    };
    for (const auto& caso : casos) {
        TCredenciaisPix c = Credenciais();
        // A client id unlike the stored one makes even a partial write by a refused save visible
        // in the comparison below. The case is applied afterwards and may replace it.
        c.clientId = QStringLiteral("outro-cliente");
        caso.mudar(c);
        try {
            pix.Gravar(c);
            ADD_FAILURE() << caso.nome << ": gravou";
        } catch (const std::exception& e) {
            // Looks for a fragment, so the wording around it may change without breaking the case.
            EXPECT_TRUE(MensagemDaExcecao(e).contains(QString::fromUtf8(caso.mensagem))) << caso.nome << ": "
                                                                                         << MensagemDaExcecao(e).toStdString();
        }
        EXPECT_EQ(Texto("select EXPIRACAO_SEG || '/' || CLIENT_ID from PIX_PSP_CONFIG where CODIGO = 1"), "600/cliente-pix")
            << caso.nome << ": nada gravado";
    }
    // An empty expiry is the default hour.
    boa.expiracaoSeg.clear();
    // This save goes over the existing row and must replace the 600 there, not leave it because
    // the field came empty.
    pix.Gravar(boa);
    EXPECT_EQ(Texto("select EXPIRACAO_SEG from PIX_PSP_CONFIG where CODIGO = 1"), "3600");
}
