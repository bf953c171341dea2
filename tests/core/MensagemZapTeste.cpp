// The WhatsApp queue: chat ids, the seal Falador recomputes, the rows and
// their attachments on a migrated database.
#include "core/DadosDeTeste.h"
#include "core/data/MensagemZap.h"
#include "platform/base/Relogio.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <gtest/gtest.h>

namespace {
const QByteArray kChave = QByteArrayLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

TEST(SeloMensagemZap, VetoresConhecidos) {
    // Computed apart with a standard HMAC-SHA-256 over the 64-byte text key.
    EXPECT_EQ(SeloComChave(kChave, QStringLiteral("tag-de-teste"), QStringLiteral("5548999998888@c.us"),
                           QStringLiteral("Olá, pedido pronto"), QStringLiteral("2026-03-05"), QStringLiteral("14:05:09")),
              QStringLiteral("c7c1e158cee61461278761d4340ae108e59fc35dcc737a6d3e6692804fee5fb5"));
    // No build tag: the sealed text begins with a line feed.
    EXPECT_EQ(SeloComChave(kChave, QString(), QStringLiteral("5548999998888@c.us"), QStringLiteral("Oi"),
                           QStringLiteral("2026-03-05"), QStringLiteral("14:05:09")),
              QStringLiteral("4f71e757a126d52a73c0e85865cb550fae3cdcba20f57c1e2737256bb6588d9c"));
    // Blanks around the parts do not change it.
    EXPECT_EQ(SeloComChave(kChave, QString(), QStringLiteral(" 5548999998888@c.us "), QStringLiteral("  Oi \t"),
                           QStringLiteral("2026-03-05 "), QStringLiteral(" 14:05:09")),
              QStringLiteral("4f71e757a126d52a73c0e85865cb550fae3cdcba20f57c1e2737256bb6588d9c"));
}

TEST(SeloMensagemZap, MarcaDoBuildPeloTamanho) {
    EXPECT_EQ(MarcaDoBuildDe(QByteArray()), QString());
    EXPECT_EQ(MarcaDoBuildDe(QByteArray("  abc123 \r\n")), QStringLiteral("abc123"));
    EXPECT_EQ(MarcaDoBuildDe(QByteArray(4096, 'a')), QString(4096, u'a'));
    EXPECT_EQ(MarcaDoBuildDe(QByteArray(4097, 'a')), QString());
    EXPECT_EQ(MarcaDoBuildDe(QByteArray("  \n")), QString());
    // The build carries the development tag of config/dev.
    EXPECT_EQ(MarcaDoBuild(), LerTexto(ArquivoDaFonte(QStringLiteral("config/dev/falador.build"))).trimmed());
}

TEST(SeloMensagemZap, ChatIdDaFila) {
    struct Caso { const char* fone; const char* chat; };
    const Caso casos[] = {
        {"(48) 99999-8888", "5548999998888@c.us"},
        {"(48) 3222-1111", "554832221111@c.us"},
        {"48.3222.1111", "554832221111@c.us"},
        {"48/99999,8888", "5548999998888@c.us"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(ChatIdDaMensagemZap(QString::fromUtf8(k.fone)), QString::fromUtf8(k.chat)) << k.fone;
}

class FilaZap : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9, 456)));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    // The seal as Falador recomputes it from the stored row, with the build's
    // development key and tag read from their files.
    static QString SeloIndependente(const QString& fone, const QString& msg, const QString& data, const QString& hora) {
        const QByteArray chave = LerTexto(ArquivoDaFonte(QStringLiteral("config/dev/selo_zap.chave"))).trimmed().toUtf8();
        const QString marca = LerTexto(ArquivoDaFonte(QStringLiteral("config/dev/falador.build"))).trimmed();
        const QString texto = marca + "\n" + fone.trimmed() + "\n" + msg.trimmed() + "\n" + data + "\n" + hora;
        return QString::fromLatin1(
            QMessageAuthenticationCode::hash(texto.toUtf8(), chave, QCryptographicHash::Sha256).toHex());
    }
    std::unique_ptr<TConsulta> Linhas() {
        conexaoLeitura = banco->Conectar();
        auto q = std::make_unique<TConsulta>(
            *conexaoLeitura, QStringLiteral("select CODIGO, DATA, HORA, ORIGEM, MENSAGEM, MENSAGEM_PADRAO, ANEXO, FONE, "
                                            "STATUS, NOME, EMPRESA, SELO, ANEXO_ARQUIVO from MENSAGEM_ZAP order by CODIGO"));
        q->Abrir();
        return q;
    }
    QString Arquivo(const QString& nome, qint64 tamanho) {
        const QString caminho = NaPasta(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bloco(1 << 20, '\x5a');
        bloco[0] = '\x01';
        for (qint64 falta = tamanho; falta > 0; falta -= bloco.size()) f.write(bloco.constData(), qMin<qint64>(falta, bloco.size()));
        return caminho;
    }
    std::unique_ptr<TConexao> conexaoLeitura;
};

TEST_F(FilaZap, LinhaPendenteSeladaEConfirmada) {
    dados->InsereMensagemZap(QString(), QStringLiteral("(48) 99999-8888"), QStringLiteral("  Pedido 12 pronto  "),
                             QString(), QStringLiteral("Maria"), QStringLiteral("Loja Centro"), QStringLiteral("OS"));
    dados->InsereMensagemZap(QString(), QStringLiteral("(48) 3222-1111"), QStringLiteral("Boleto"), QString(),
                             QStringLiteral("José"), QStringLiteral("Loja Centro"), QStringLiteral("RELATORIO"));
    dados->InsereMensagemZap(QString(), QStringLiteral("(48) 99999-8888"), QStringLiteral("Pedido 12 pronto"), QString(),
                             QStringLiteral("Maria"), QStringLiteral("Loja Centro"), QStringLiteral("OS"));
    auto q = Linhas();  // another connection: the rows are committed
    ASSERT_EQ(q->Linhas(), 3);
    EXPECT_EQ(q->Campo("CODIGO").ComoInteiro(), 1);
    EXPECT_EQ(q->Campo("DATA").ComoData(), QDate(2026, 3, 5));
    EXPECT_EQ(q->Campo("HORA").Valor().toTime(), QTime(14, 5, 9));
    EXPECT_EQ(q->Campo("FONE").ComoTexto(), QStringLiteral("5548999998888@c.us"));
    EXPECT_EQ(q->Campo("STATUS").ComoTexto(), QStringLiteral("PENDENTES"));
    EXPECT_EQ(q->Campo("MENSAGEM").ComoTexto(), QStringLiteral("  Pedido 12 pronto  "));
    EXPECT_EQ(q->Campo("NOME").ComoTexto(), QStringLiteral("Maria"));
    EXPECT_EQ(q->Campo("EMPRESA").ComoTexto(), QStringLiteral("Loja Centro"));
    EXPECT_EQ(q->Campo("ORIGEM").ComoTexto(), QStringLiteral("OS"));
    EXPECT_EQ(q->Campo("ANEXO").ComoTexto(), QString());
    EXPECT_TRUE(q->Campo("ANEXO_ARQUIVO").EhNulo());
    const QString selo = q->Campo("SELO").ComoTexto();
    EXPECT_EQ(selo, SeloIndependente(QStringLiteral("5548999998888@c.us"), QStringLiteral("Pedido 12 pronto"),
                                     QStringLiteral("2026-03-05"), QStringLiteral("14:05:09")));
    q->Proximo();
    EXPECT_EQ(q->Campo("CODIGO").ComoInteiro(), 2);
    EXPECT_EQ(q->Campo("FONE").ComoTexto(), QStringLiteral("554832221111@c.us"));
    EXPECT_EQ(q->Campo("SELO").ComoTexto(), SeloIndependente(QStringLiteral("554832221111@c.us"), QStringLiteral("Boleto"),
                                                             QStringLiteral("2026-03-05"), QStringLiteral("14:05:09")));
    q->Proximo();
    // Same number, message and second: the same seal (the trimmed message is sealed).
    EXPECT_EQ(q->Campo("CODIGO").ComoInteiro(), 3);
    EXPECT_EQ(q->Campo("SELO").ComoTexto(), selo);
}

TEST_F(FilaZap, AnexoAteDezMegabytes) {
    struct Caso { QString anexo; bool guardado; };
    const QString limite = Arquivo(QStringLiteral("limite.pdf"), TamanhoMaximoAnexoZap);
    const QString maior = Arquivo(QStringLiteral("maior.pdf"), TamanhoMaximoAnexoZap + 1);
    const QString vazio = Arquivo(QStringLiteral("vazio.pdf"), 0);
    const Caso casos[] = {{limite, true}, {maior, false}, {vazio, false}, {NaPasta(QStringLiteral("sumiu.pdf")), false}};
    for (const Caso& k : casos)
        dados->InsereMensagemZap(k.anexo, QStringLiteral("48999998888"), QStringLiteral("Segue"), QString(),
                                 QStringLiteral("Ana"), QStringLiteral("Loja"), QStringLiteral("RELATORIO"));
    auto q = Linhas();
    ASSERT_EQ(q->Linhas(), 4);
    for (const Caso& k : casos) {
        EXPECT_EQ(q->Campo("ANEXO").ComoTexto(), k.anexo);
        if (k.guardado) {
            QFile f(k.anexo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(q->Campo("ANEXO_ARQUIVO").ComoBytes() == f.readAll()) << k.anexo.toStdString();
        } else {
            EXPECT_TRUE(q->Campo("ANEXO_ARQUIVO").EhNulo()) << k.anexo.toStdString();
        }
        q->Proximo();
    }
}

TEST_F(FilaZap, AnexoIlegivelFicaNoLogEAMensagemSegue) {
    QDir().mkpath(NaPasta(QStringLiteral("pasta.pdf")));
    dados->InsereMensagemZap(NaPasta(QStringLiteral("pasta.pdf")), QStringLiteral("48999998888"), QStringLiteral("Segue"),
                             QString(), QStringLiteral("Ana"), QStringLiteral("Loja"), QStringLiteral("RELATORIO"));
    auto q = Linhas();
    ASSERT_EQ(q->Linhas(), 1);
    EXPECT_TRUE(q->Campo("ANEXO_ARQUIVO").EhNulo());
    const QStringList log = LinhasDoLog(QStringLiteral("InsereMensagemZap"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("| erro | anexo nao foi para o banco: "))) << log[0].toStdString();
}

TEST_F(FilaZap, FalhaDoBancoNaoEnfileiraNada) {
    // MENSAGEM holds 300 characters: the post fails and nothing may be
    // committed later by the next write on the shared transaction.
    EXPECT_ANY_THROW(dados->InsereMensagemZap(QString(), QStringLiteral("48999998888"), QString(301, u'x'), QString(),
                                              QStringLiteral("Ana"), QStringLiteral("Loja"), QStringLiteral("OS")));
    EXPECT_FALSE(c->Q(QStringLiteral("qryMensagemZap")).EmEdicao());
    dados->InsereMensagemZap(QString(), QStringLiteral("48999998888"), QStringLiteral("Segunda"), QString(),
                             QStringLiteral("Ana"), QStringLiteral("Loja"), QStringLiteral("OS"));
    auto q = Linhas();
    ASSERT_EQ(q->Linhas(), 1);
    EXPECT_EQ(q->Campo("MENSAGEM").ComoTexto(), QStringLiteral("Segunda"));
}
TEST_F(FilaZap, AnexoRecusadoPeloBancoNaoDeixaMensagemPendente) {
    // Falador sends whatever is committed as pending: a row whose file the
    // database refused must not be left there to go out without it.
    Sql(QStringLiteral("create exception E_ANEXO_RECUSADO 'anexo recusado'"));
    Sql(QStringLiteral("create trigger T_ANEXO_RECUSADO for MENSAGEM_ZAP before insert or update as begin "
                       "if (new.ANEXO_ARQUIVO is not null) then exception E_ANEXO_RECUSADO; end"));
    const QString pdf = Arquivo(QStringLiteral("OS_7.pdf"), 2000);
    EXPECT_ANY_THROW(dados->InsereMensagemZap(pdf, QStringLiteral("48999998888"), QStringLiteral("Segue a OS"), QString(),
                                              QStringLiteral("Ana"), QStringLiteral("Loja"), QStringLiteral("OS")));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from MENSAGEM_ZAP")).toInt(), 0);
    // Nothing of the refused message rides along with the next one.
    dados->InsereMensagemZap(QString(), QStringLiteral("48999998888"), QStringLiteral("Segunda"), QString(),
                             QStringLiteral("Ana"), QStringLiteral("Loja"), QStringLiteral("OS"));
    auto q = Linhas();
    ASSERT_EQ(q->Linhas(), 1);
    EXPECT_EQ(q->Campo("MENSAGEM").ComoTexto(), QStringLiteral("Segunda"));
}
}  // namespace
