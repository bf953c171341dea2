// Saving the charging configuration: a new row's defaults, the checks in
// their order, and the interface's secret stored protected (in no column or
// log in clear).
#include "boletos/EdicaoConfigCobranca.h"
#include "boletos/BoletosDeTeste.h"
#include "platform/base/Excecao.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {
class EdicaoConfig : public LojaDoBoleto {
protected:
    QString Falha(const TEdicaoConfigCobranca& e) {
        try {
            GravarConfigCobranca(*dados, e);
        } catch (const std::exception& x) {
            return MensagemDaExcecao(x);
        }
        return {};
    }
};

TEST_F(EdicaoConfig, LinhaNovaComOsPadroes) {
    Sql(QStringLiteral("delete from CBR_CONFIG"));
    const TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    EXPECT_TRUE(e.Nova);
    EXPECT_EQ(e.Cnab, QStringLiteral("CNAB 240"));
    EXPECT_EQ(e.FormaRegistro, QStringLiteral("C"));
    EXPECT_TRUE(e.DirEnvia.endsWith(QStringLiteral("Boleto/Remessa")));
    EXPECT_EQ(e.LocalPagamento, QStringLiteral("PAGAR EM QUALQUER BANCO OU NAS CASAS LOTERICAS"));
    TEdicaoConfigCobranca b = e;
    b.TipoCobranca = QStringLiteral("cobItau");
    b.Agencia = QStringLiteral("57");
    b.Conta = QStringLiteral("12345");
    EXPECT_EQ(Falha(b), QString());
    EXPECT_EQ(Texto(QStringLiteral("select TIPOCOBRANCA || '|' || CODBANCO || '|' || AGENCIA || '|' || FORMA_REGISTRO from CBR_CONFIG")),
              QStringLiteral("cobItau|341|57|C"));
}

TEST_F(EdicaoConfig, RecusasNaOrdem) {
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    struct {
        std::function<void(TEdicaoConfigCobranca&)> mudar;
        const char* mensagem;
    } casos[] = {
        {[](TEdicaoConfigCobranca& c) { c.TipoCobranca = QStringLiteral("cobBancoDaLua"); },
         "Este tipo de cobrança ainda não tem o banco implementado no componente de boletos: o boleto sairia sem como ser "
         "pago.\r\nEscolha o tipo pelo número do banco (para o Sisprime, o 084, por CNAB)."},
        {[](TEdicaoConfigCobranca& c) { c.TipoCobranca = QStringLiteral("cobBancoCora"); c.FormaRegistro = QStringLiteral("C"); },
         "Este banco só registra boleto pela API.\r\nNa aba Registro Online / PIX, escolha a Forma de registro \"API - Registro "
         "Online\"."},
        {[](TEdicaoConfigCobranca& c) { c.TipoCobranca = QStringLiteral("cobBancoAsaas"); c.FormaRegistro = QStringLiteral("A"); },
         "Informe a chave de API do Asaas no campo Key User para utilizar o registro online."},
        {[](TEdicaoConfigCobranca& c) { c.TipoCobranca = QStringLiteral("cobBancoDoBrasil"); c.FormaRegistro = QStringLiteral("A"); },
         "O banco selecionado não possui registro online via API no ACBr.\r\nSelecione uma instituição marcada com [CNAB+API] ou "
         "utilize a forma CNAB."},
        {[](TEdicaoConfigCobranca& c) { c.Agencia = QString::fromUtf8("١٢"); }, "A agência tem até 4 dígitos."},
        {[](TEdicaoConfigCobranca& c) { c.Agencia = QStringLiteral("12345"); }, "A agência tem até 4 dígitos."},
        {[](TEdicaoConfigCobranca& c) { c.NumeroBoleto = -1; }, "A numeração inicial vai de 0 a 999.999.999."},
        {[](TEdicaoConfigCobranca& c) { c.Conta = QString(16, QLatin1Char('1')); }, "Um dos campos passa do tamanho que cabe na configuração."},
    };
    for (const auto& c : casos) {
        TEdicaoConfigCobranca x = e;
        c.mudar(x);
        EXPECT_EQ(Falha(x), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Texto(QStringLiteral("select trim(TIPOCOBRANCA) || AGENCIA from CBR_CONFIG")), QStringLiteral("cobBradesco1234"));
}

TEST_F(EdicaoConfig, SegredoGuardadoProtegido) {
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    e.TipoCobranca = QStringLiteral("cobBancoInter");
    e.FormaRegistro = QStringLiteral("A");
    e.ClientId = QStringLiteral("cliente-1");
    e.NovoClientSecret = QStringLiteral("abc123");
    ASSERT_EQ(Falha(e), QString());
    const QString guardado = Texto(QStringLiteral("select WS_CLIENT_SECRET from CBR_CONFIG"));
    EXPECT_FALSE(guardado.isEmpty());
    EXPECT_FALSE(guardado.contains(QStringLiteral("abc123")));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CBR_CONFIG where TIPOCOBRANCA || CODBANCO || AGENCIA || CONTA || CODCEDENTE || "
                                   "coalesce(WS_CLIENT_ID, '') || coalesce(WS_CLIENT_SECRET, '') || coalesce(WS_KEY_USER, '') "
                                   "containing 'abc123'")),
              QStringLiteral("0"));
    // The window gets it back masked, and a save without retyping keeps it.
    const TEdicaoConfigCobranca lida = LerEdicaoConfigCobranca(*dados);
    EXPECT_TRUE(lida.TemClientSecret);
    EXPECT_TRUE(lida.NovoClientSecret.isEmpty());
    ASSERT_EQ(Falha(lida), QString());
    EXPECT_EQ(Texto(QStringLiteral("select WS_CLIENT_SECRET from CBR_CONFIG")), guardado);
    QDirIterator it(Pasta(), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!it.fileInfo().isFile() || !f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains("abc123")) << it.filePath().toStdString();
    }
}
}  // namespace
