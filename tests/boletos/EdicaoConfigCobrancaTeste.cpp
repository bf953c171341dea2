// Saving the charging configuration: a new row's defaults, the checks in
// their order, and the interface's secret stored protected (in no column or
// log in clear).
#include "boletos/EdicaoConfigCobranca.h"
#include "boletos/BoletosDeTeste.h"
#include "core/data/Segredos.h"
#include "platform/base/Excecao.h"

#include <QDir>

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
        {[](TEdicaoConfigCobranca& c) {
             c.TipoCobranca = QStringLiteral("cobBradesco");
             c.FormaRegistro = QStringLiteral("A");
             c.ClientId = QStringLiteral("cliente-1");
         },
         "O registro online pelo banco 237 - BRADESCO não é feito por este sistema: ele fala só com a API do C6 Bank, do Banco Inter, "
         "do BTG Pactual, da Cora e do Asaas.\r\nPara este banco, utilize a forma de registro \"CNAB - Remessa/Retorno\"."},
        {[](TEdicaoConfigCobranca& c) {
             c.TipoCobranca = QStringLiteral("cobBancoInter");
             c.Cnab = QStringLiteral("CNAB 400");
         },
         "A remessa CNAB 400 do banco 077 - BANCO INTER não é gerada por este sistema: o layout de 400 posições deste banco não "
         "está disponível aqui, e um arquivo em outro layout seria recusado pelo banco.\r\nEscolha o layout CNAB 240 em "
         "Financeiro > Boleto > Configuração."},
        {[](TEdicaoConfigCobranca& c) { c.Agencia = QString::fromUtf8("١٢"); }, "A agência tem até 4 dígitos."},
        {[](TEdicaoConfigCobranca& c) { c.Agencia = QStringLiteral("12345"); }, "A agência tem até 4 dígitos."},
        {[](TEdicaoConfigCobranca& c) { c.NumeroBoleto = -1; }, "A numeração inicial vai de 0 a 999.999.999."},
        {[](TEdicaoConfigCobranca& c) { c.Conta = QString(16, QLatin1Char('1')); }, "Um dos campos passa do tamanho que cabe na configuração."},
        {[](TEdicaoConfigCobranca& c) { c.LayoutImpressao = 11; }, "O layout de impressão vai de 0 (Padrão) a 10 (Carnê A5)."},
        {[](TEdicaoConfigCobranca& c) { c.LayoutImpressao = -1; }, "O layout de impressão vai de 0 (Padrão) a 10 (Carnê A5)."},
        {[](TEdicaoConfigCobranca& c) { c.Scope = QString(501, QLatin1Char('s')); }, "Um dos campos passa do tamanho que cabe na configuração."},
        {[](TEdicaoConfigCobranca& c) { c.PixTipoChave = 6; }, "O tipo da chave PIX é Nenhuma, E-mail, CPF, CNPJ, Celular ou Aleatória."},
        {[](TEdicaoConfigCobranca& c) { c.PixTipoChave = 1; c.PixChave = QStringLiteral("  "); }, "Informe a chave PIX do tipo escolhido."},
        {[](TEdicaoConfigCobranca& c) { c.PixTipoChave = 5; c.PixChave = QString(101, QLatin1Char('a')); },
         "Um dos campos passa do tamanho que cabe na configuração."},
        {[](TEdicaoConfigCobranca& c) { c.EspecieDoc = QStringLiteral("DMIX"); }, "A espécie do documento tem até 3 caracteres (vazia, sai DM)."},
        {[](TEdicaoConfigCobranca& c) { c.Moeda = QString(11, QLatin1Char('R')); }, "A moeda tem até 10 caracteres."},
        {[](TEdicaoConfigCobranca& c) { c.Aceite = QString::fromUtf8("SIMSIMSIMSÍ"); },
         "O aceite tem até 10 caracteres (começando por S, o boleto sai aceito)."},
        {[](TEdicaoConfigCobranca& c) { c.VersaoApi = QStringLiteral("V2.0.0.0.01"); },
         "A versão da API tem até 10 caracteres (vazia, a versão padrão do banco)."},
        {[](TEdicaoConfigCobranca& c) { c.DirRecebeBkp = QLatin1Char('/') + QString(300, QLatin1Char('b')); },
         "O diretório de backup do recebimento passa de 300 caracteres."},
    };
    for (const auto& c : casos) {
        TEdicaoConfigCobranca x = e;
        c.mudar(x);
        EXPECT_EQ(Falha(x), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Texto(QStringLiteral("select trim(TIPOCOBRANCA) || AGENCIA from CBR_CONFIG")), QStringLiteral("cobBradesco1234"));
}

// The whole list of charging types is offered, but a type the boleto engine
// cannot serve (a bank it does not draw, or no bank number at all) is refused
// whatever the form, with the row left as it was; the served ones save with
// their bank's number.
TEST_F(EdicaoConfig, TipoForaDoMotorRecusadoSemGravar) {
    const TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    const QString semBanco = QString::fromUtf8(
        "Este tipo de cobrança ainda não tem o banco implementado no componente de boletos: o boleto sairia sem como ser "
        "pago.\r\nEscolha o tipo pelo número do banco (para o Sisprime, o 084, por CNAB).");
    const QString linha = QStringLiteral("select trim(TIPOCOBRANCA) || '|' || CODBANCO || '|' || FORMA_REGISTRO from CBR_CONFIG");
    struct {
        const char* tipo;
        const char* forma;
        const char* gravado;  // empty: refused
    } casos[] = {
        {"cobSantander", "C", ""},       // [CNAB+API], by file
        {"cobBancoSicoob", "A", ""},     // [CNAB+API], online with credentials
        {"cobHSBC", "C", ""},            // [CNAB]
        {"cobBancoSisprime", "C", ""},   // no bank number
        {"cobPenseBankAPI", "A", ""},    // an interface, but no bank number
        {"cobBancoDoBrasil", "C", "cobBancoDoBrasil|1|C"},
        {"cobBancoInter", "A", "cobBancoInter|77|A"},
    };
    for (const auto& c : casos) {
        TEdicaoConfigCobranca x = e;
        x.TipoCobranca = QLatin1String(c.tipo);
        x.FormaRegistro = QLatin1String(c.forma);
        x.ClientId = QStringLiteral("cliente-1");
        const QString antes = Texto(linha);
        const QString falha = Falha(x);
        if (*c.gravado) {
            EXPECT_EQ(falha, QString()) << c.tipo;
            EXPECT_EQ(Texto(linha), QLatin1String(c.gravado)) << c.tipo;
        } else {
            EXPECT_EQ(falha, semBanco) << c.tipo;
            EXPECT_EQ(Texto(linha), antes) << c.tipo;
        }
    }
}

// The slip's document kind, currency and acceptance, the interface version
// and the backup folder: stored trimmed in their columns and read back.
TEST_F(EdicaoConfig, EspecieMoedaAceiteVersaoEBackup) {
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    e.EspecieDoc = QStringLiteral(" DS ");
    e.Moeda = QStringLiteral("R$");
    e.Aceite = QStringLiteral("SIM");
    e.VersaoApi = QStringLiteral(" V2 ");
    e.DirRecebeBkp = QStringLiteral("/loja/Boleto/Backup");
    ASSERT_EQ(Falha(e), QString());
    EXPECT_EQ(Texto(QStringLiteral("select ESPECIEDOC || '|' || COBMOEDA || '|' || COBACEITE || '|' || WS_VERSAO_DF || '|' || "
                                   "DIRRECEBEBKP from CBR_CONFIG")),
              QStringLiteral("DS |R$|SIM|V2|/loja/Boleto/Backup"));
    const TEdicaoConfigCobranca lida = LerEdicaoConfigCobranca(*dados);
    EXPECT_EQ(QStringList({lida.EspecieDoc, lida.Moeda, lida.Aceite, lida.VersaoApi, lida.DirRecebeBkp}),
              QStringList({QStringLiteral("DS"), QStringLiteral("R$"), QStringLiteral("SIM"), QStringLiteral("V2"),
                           QStringLiteral("/loja/Boleto/Backup")}));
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

// The Asaas key, the client certificate's password and the environment typed
// in the window: the secrets stored protected and kept when not retyped; the
// certificate file must exist and have its password.
TEST_F(EdicaoConfig, ChaveDoAsaasCertificadoEAmbiente) {
    const QString pfx = QDir(Pasta()).filePath(QStringLiteral("cliente.pfx"));
    GravarTexto(pfx, QStringLiteral("pfx"));
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    e.TipoCobranca = QStringLiteral("cobBancoAsaas");
    e.FormaRegistro = QStringLiteral("A");
    e.NovaKeyUser = QStringLiteral("chave-asaas-abc123");
    e.ArqPfx = pfx;
    e.NovaSenhaPfx = QStringLiteral("senha-pfx-xyz");
    e.Ambiente = 1;
    ASSERT_EQ(Falha(e), QString());
    const QString linha = QStringLiteral("select WS_AMBIENTE || '|' || WS_ARQ_PFX || '|' || WS_KEY_USER || '|' || WS_SENHA_PFX from CBR_CONFIG");
    const QString guardada = Texto(linha);
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("1|") + pfx + QStringLiteral("|$AR1$"))) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains(QStringLiteral("abc123")));
    EXPECT_FALSE(guardada.contains(QStringLiteral("xyz")));
    EXPECT_EQ(LerSegredo(Texto(QStringLiteral("select WS_KEY_USER from CBR_CONFIG")), QStringLiteral("WS_KEY_USER")),
              QStringLiteral("chave-asaas-abc123"));
    EXPECT_EQ(LerSegredo(Texto(QStringLiteral("select WS_SENHA_PFX from CBR_CONFIG")), QStringLiteral("WS_SENHA_PFX")),
              QStringLiteral("senha-pfx-xyz"));
    // Read back masked; saved again without retyping, nothing changes.
    const TEdicaoConfigCobranca lida = LerEdicaoConfigCobranca(*dados);
    EXPECT_EQ(lida.Ambiente, 1);
    EXPECT_EQ(lida.KeyUser, QStringLiteral("********"));
    EXPECT_TRUE(lida.TemSenhaPfx);
    EXPECT_TRUE(lida.NovaKeyUser.isEmpty() && lida.NovaSenhaPfx.isEmpty());
    ASSERT_EQ(Falha(lida), QString());
    EXPECT_EQ(Texto(linha), guardada);

    struct {
        std::function<void(TEdicaoConfigCobranca&)> mudar;
        QString mensagem;
    } casos[] = {
        {[](TEdicaoConfigCobranca& c) { c.Ambiente = 2; }, QString::fromUtf8("O ambiente é Produção ou Homologação.")},
        {[&](TEdicaoConfigCobranca& c) { c.ArqPfx = pfx + QStringLiteral(".falta"); },
         QString::fromUtf8("O certificado PFX não foi encontrado:\r\n") + pfx + QStringLiteral(".falta")},
        {[](TEdicaoConfigCobranca& c) { c.TemSenhaPfx = false; }, QString::fromUtf8("Informe a senha do certificado PFX.")},
        {[](TEdicaoConfigCobranca& c) { c.NovaSenhaPfx = QString(61, QLatin1Char('s')); },
         QString::fromUtf8("A senha do PFX tem até 60 caracteres.")},
        {[](TEdicaoConfigCobranca& c) { c.NovaKeyUser = QString(101, QChar(0x00E7)); },
         QString::fromUtf8("O Client Secret e a Key User têm até 200 caracteres.")},
    };
    for (const auto& c : casos) {
        TEdicaoConfigCobranca x = lida;
        c.mudar(x);
        EXPECT_EQ(Falha(x), c.mensagem);
    }
    EXPECT_EQ(Texto(linha), guardada);
}
}  // namespace

// The client certificate and its private key as separate files, the scope the
// bank asks for and the printed layout: saved and read back; a certificate or
// key that is not there is refused with nothing written.
TEST_F(EdicaoConfig, CertificadoChaveScopeELayout) {
    const QString crt = QDir(Pasta()).filePath(QStringLiteral("cliente.crt")), key = QDir(Pasta()).filePath(QStringLiteral("cliente.key"));
    GravarTexto(crt, QStringLiteral("crt"));
    GravarTexto(key, QStringLiteral("key"));
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    EXPECT_EQ(e.LayoutImpressao, 0);
    e.TipoCobranca = QStringLiteral("cobBancoInter");
    e.FormaRegistro = QStringLiteral("A");
    e.ArqCrt = crt;
    e.ArqKey = key;
    e.Scope = QStringLiteral("boleto-cobranca.read boleto-cobranca.write");
    e.LayoutImpressao = 9;
    e.Pix = true;
    e.PixTipoChave = 3;
    e.PixChave = QStringLiteral(" 12345678000195 ");
    ASSERT_EQ(Falha(e), QString());
    EXPECT_EQ(Texto(QStringLiteral("select PIX_INDICADOR || '|' || PIX_TIPO_CHAVE || '|' || PIX_CHAVE from CBR_CONFIG")),
              QStringLiteral("S|3|12345678000195"));
    const QString linha = QStringLiteral("select WS_ARQ_CRT || '|' || WS_ARQ_KEY || '|' || WS_SCOPE || '|' || LAYOUT_IMPRESSAO from CBR_CONFIG");
    EXPECT_EQ(Texto(linha), crt + QLatin1Char('|') + key + QStringLiteral("|boleto-cobranca.read boleto-cobranca.write|9"));
    const TEdicaoConfigCobranca lida = LerEdicaoConfigCobranca(*dados);
    EXPECT_EQ(lida.ArqCrt, crt);
    EXPECT_EQ(lida.ArqKey, key);
    EXPECT_EQ(lida.Scope, e.Scope);
    EXPECT_EQ(lida.LayoutImpressao, 9);
    EXPECT_TRUE(lida.Pix);
    EXPECT_EQ(lida.PixTipoChave, 3);
    EXPECT_EQ(lida.PixChave, QStringLiteral("12345678000195"));
    const QString guardada = Texto(linha);
    struct {
        std::function<void(TEdicaoConfigCobranca&)> mudar;
        QString mensagem;
    } casos[] = {
        {[&](TEdicaoConfigCobranca& c) { c.ArqCrt = crt + QStringLiteral(".falta"); },
         QString::fromUtf8("O certificado público não foi encontrado:\r\n") + crt + QStringLiteral(".falta")},
        {[&](TEdicaoConfigCobranca& c) { c.ArqKey = key + QStringLiteral(".falta"); },
         QString::fromUtf8("A chave privada não foi encontrada:\r\n") + key + QStringLiteral(".falta")},
    };
    for (const auto& c : casos) {
        TEdicaoConfigCobranca x = lida;
        x.LayoutImpressao = 3;
        c.mudar(x);
        EXPECT_EQ(Falha(x), c.mensagem);
        EXPECT_EQ(Texto(linha), guardada);
    }
}
